#pragma once
// The update daemon's pid and state file: "<runtime folder>/KORVANT/<service name>.pid", one
// line "<pid> <state code>". The daemon writes it when its state changes and removes it when
// it ends; the helper and the client read it to learn whether the service runs. It stays
// readable by every user (0644): the client decides from it whether to talk to the service.
//
// Platform stand-in for the status the service control manager keeps of a service.

#include <sys/types.h>

#include <optional>
#include <string>

namespace korvant {

// State codes of a service, as the service control manager numbers them.
inline constexpr int SERVICE_STOPPED = 1;
inline constexpr int SERVICE_START_PENDING = 2;
inline constexpr int SERVICE_STOP_PENDING = 3;
inline constexpr int SERVICE_RUNNING = 4;
inline constexpr int SERVICE_CONTINUE_PENDING = 5;
inline constexpr int SERVICE_PAUSE_PENDING = 6;
inline constexpr int SERVICE_PAUSED = 7;

struct TServiceStateRecord {
  pid_t Pid = 0;
  int StateCode = 0;
};

std::string ServiceStateFile(const std::string& aServiceName);
std::string ServiceLockFile(const std::string& aServiceName);

// The daemon's instance lock, held from Acquire until destruction.
class TServiceInstanceLock {
 public:
  TServiceInstanceLock() = default;
  ~TServiceInstanceLock();
  TServiceInstanceLock(const TServiceInstanceLock&) = delete;
  TServiceInstanceLock& operator=(const TServiceInstanceLock&) = delete;
  // False when another process holds it (or the file cannot be opened).
  bool Acquire(const std::string& aServiceName);

 private:
  int fHandle = -1;
};

// Whether some process holds the instance lock (a non-blocking try fails); nullopt when the
// caller may not open it (only the service's user may).
std::optional<bool> IsServiceLockHeld(const std::string& aServiceName);
// Whether process aPid runs aExePath: /proc/<pid>/exe is that file, or, for a script, the
// script's interpreter with aExePath as its script argument.
bool IsProcessOfExecutable(pid_t aPid, const std::string& aExePath);
// Writes the calling process's pid with the code, atomically; false when it cannot be written.
bool WriteServiceState(const std::string& aServiceName, int aStateCode);
// The record of a live process; nullopt when the file is missing, malformed, names a process
// that has ended, or nobody holds the instance lock (a daemon killed without clean-up).
std::optional<TServiceStateRecord> ReadServiceState(const std::string& aServiceName);
// Removes the file when it names the calling process.
void RemoveServiceState(const std::string& aServiceName);

}  // namespace korvant
