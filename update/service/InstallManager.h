#pragma once
// One installation of downloaded files: a worker thread unpacks every file of the install list
// beside its target, swaps it in through the install journal, reads every installed file back
// against its script entry, and keeps the run only when all of it holds; otherwise the journal
// puts the old files back. The service's and the client's own executables are left out and
// reported in the metadata, since the running programs cannot be replaced here. Afterwards the
// optional features that were added or removed run their setup or clean-up actions.
//
// The end of the worker is handed to the service's event loop, where exactly one of OnDone and
// OnError follows, unless the installation was cancelled first.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "update/common/UpdateFeatures.h"
#include "update/service/InstallJournal.h"
#include "update/service/ProgramCollection.h"
#include "update/service/ServiceEventLoop.h"
#include "update/service/UpdateServiceUtils.h"

namespace korvant {

struct TInstallMetaData {
  bool ClientNeedsUpdate = false;
  bool ServiceNeedsUpdate = false;
  std::string ClientTempPathPacked;
  std::string ClientDestPath;
  std::string ServiceTempPathPacked;
  std::string ServiceDestPath;

  void Init() { *this = {}; }
};

class TInstallManager {
 public:
  using TNotifyEvent = std::function<void(TInstallManager& aSender)>;

  TInstallManager(TUpdateFileList& aFiles, TProgramCollection& aDLCSPrograms, TServiceEventLoop& aLoop);
  ~TInstallManager();
  TInstallManager(const TInstallManager&) = delete;
  TInstallManager& operator=(const TInstallManager&) = delete;

  // Starts a run; ignored while busy.
  void Install();
  // Stops waiting for the run: no event follows. The worker finishes its run (a half-done
  // installation is never left behind) and is waited for.
  void Cancel();

  bool Busy() const { return fBusy; }
  std::int32_t FilesDone() const;
  std::int32_t FilesTotal() const;
  const TInstallMetaData& InstallMetaData() const { return fInstallMetaData; }
  bool Success() const { return fSuccess; }
  // What a successful run records in the configuration (its install time is the run's end).
  void SetCommitRecord(const TInstallCommitRecord& aRecord) { fCommitRecord = aRecord; }
  void SetOnDone(TNotifyEvent aEvent) { fOnDone = std::move(aEvent); }
  void SetOnError(TNotifyEvent aEvent) { fOnError = std::move(aEvent); }

  // The path a setup action may delete: a relative target taken from the installation folder,
  // the folder above the last name resolved without leaving it; empty for anything outside
  // the installation folder (or the folder itself).
  static std::string ConfinedActionTarget(const std::string& aTarget);
  // Runs one setup or clean-up action of an optional feature; false when it failed.
  static bool PerformSetupAction(const TSetupAction& aAction);

  class TInstallThread;

 private:
  struct TInstallState;

  void OnThreadTerminate(TInstallState& aState);
  template <class TState>
  friend void PostThreadTerminate(TServiceEventLoop& aLoop, std::shared_ptr<TState> aState);
  void FreeThread();

  TUpdateFileList& fFiles;
  TProgramCollection& fDLCSPrograms;
  TServiceEventLoop& fLoop;
  std::shared_ptr<TInstallState> fState;
  std::jthread fThread;
  std::atomic<bool> fBusy{false};
  TInstallMetaData fInstallMetaData;
  TInstallCommitRecord fCommitRecord;
  bool fSuccess = false;
  TNotifyEvent fOnDone;
  TNotifyEvent fOnError;
};

}  // namespace korvant
