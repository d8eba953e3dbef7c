#pragma once
// Questions about one installed service and the changes the update helper makes to it.
//
// Platform stand-in for the service control manager: a small registry of installed services
// (name, executable, started at boot) in the machine data folder, the daemon's pid and state
// file for its state, a detached start of the executable and SIGTERM to stop it. Changes need
// administration rights (root or the update group), checked, never assumed. Failures are
// recorded in the error fields and raise only when RaiseExceptions is on.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

#include "core/EnumSet.h"
#include "update/common/WinAPIConsumer.h"

namespace korvant {

enum class TServiceError { seInvalidName, seNotInstalled, seFileNotFound };
using TServiceErrors = TSet<TServiceError>;

enum class TServiceState {
  ssUnknown,
  ssError,
  ssNotInstalled,
  ssStopped,
  ssStartPending,
  ssStopPending,
  ssRunning,
  ssContinuePending,
  ssPausePending,
  ssPaused
};

// What the service manager knows of one service.
struct TServiceStatus {
  int CurrentState = 0;
  pid_t ProcessId = 0;
};

// The registry of installed services.
struct TServiceEntry {
  std::string Name;
  std::string ExePath;
  bool AutoStart = true;
};

class TServiceRegistry {
 public:
  TServiceRegistry() = delete;
  // "<machine data folder>/KORVANT/services", one line "name TAB executable TAB 0|1" each.
  static std::string FileName();
  static std::optional<TServiceEntry> Find(const std::string& aName);
  // Adds or replaces the entry; false when the file cannot be written.
  static bool Add(const TServiceEntry& aEntry);
  static bool Remove(const std::string& aName);
};

// Whether the calling process may change services: root, or a member of the update group.
bool HasServiceAdminRights();

class TServiceInfo : public TWinAPIConsumerPublic {
 public:
  explicit TServiceInfo(std::string aServiceName);

  const std::string& Name() const { return fName; }
  TServiceErrors ErrorState() const { return fErrors; }

  bool GetStatus(TServiceStatus& aStatus);
  // The state code (1 to 7), or -1 when the status cannot be read.
  int GetStateCode();
  TServiceState GetState();
  std::string GetStateString();
  bool IsInstalled();
  bool IsRunning();
  static std::string ServiceStateToString(TServiceState aState);
  std::string ClassName() const override { return "TServiceInfo"; }

 protected:
  TServiceErrors ErrorsExcept(const TServiceErrors& aTolerated) const;
  // Records aCode as the failure of (method, function) and answers false.
  bool Fail(int aCode, const char* aMethod, const char* aFunction);

  std::string fName;
  TServiceErrors fErrors;
};

class TServiceAdmin : public TServiceInfo {
 public:
  TServiceAdmin(std::string aServiceName, std::string aExePath);

  const std::string& ExePath() const { return fExePath; }
  // Start, Stop and Uninstall wait for the service at most this long (60 s unless changed).
  void SetWaitLimit(std::chrono::milliseconds aLimit) { fWaitLimit = aLimit; }

  bool Install();
  bool Uninstall();
  bool Start();
  bool Stop();
  // Stops a running service, keeps the executable as a backup beside it and puts the new one
  // in place (never half-written); the backup stays until DropBackup or RestoreBackup.
  bool ReplaceExe(const std::string& aCopyFromLocation);
  bool RestoreBackup();
  void DropBackup();
  std::string BackupPath() const { return fExePath + ".previous"; }
  std::string ClassName() const override { return "TServiceAdmin"; }

 private:
  // Waits until the state is aTarget (or, for stopped, the process is gone); false at the limit.
  bool WaitFor(int aTarget, pid_t aPid);

  std::string fExePath;
  std::chrono::milliseconds fWaitLimit{60000};
};

}  // namespace korvant
