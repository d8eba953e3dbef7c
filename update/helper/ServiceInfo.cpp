/*
 * Keeps a tab-separated list of services in one file and combines it with a service's state record
 * and process to answer questions and make changes. Errors found so far stay in fErrors; a method
 * names the ones it can work with through ErrorsExcept and refuses while others remain. Start,
 * Stop and Uninstall then check rights and registry before they spawn or signal a process, and
 * WaitFor polls for the outcome. Registry entries are not cached, so a change by another process
 * is seen at the next lookup.
 */
#include "update/helper/ServiceInfo.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "core/TextUtils.h"
#include "persist/KorvantUtils.h"
#include "update/common/Mailslot.h"
#include "update/common/ServiceStateFile.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateUtils.h"

namespace korvant {

namespace fs = std::filesystem;

namespace {

// A missing or unreadable file gives an empty list, since getline fails at once; callers cannot
// tell that from a registry without services.
std::vector<TServiceEntry> ReadRegistry() {
  std::vector<TServiceEntry> entries;
  std::ifstream in(TServiceRegistry::FileName(), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const auto first = line.find('\t');
    // Without a first tab, second becomes npos as well, so the one test below skips lines with no
    // tab and lines with a single tab.
    const auto second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (second == std::string::npos) continue;
    // For "upd", tab, "/opt/upd", tab, "1" the tabs are at 3 and 12: the name is substr(0, 3), the
    // path substr(4, 8) and the flag starts at 13. A flag other than exactly "1" reads as false.
    entries.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1) == "1"});
  }
  return entries;
}

// Rewrites the whole file under a temporary name and renames it, so a reader finds either the old
// list or the new one. An error from create_directories is not tested by itself: the stream then
// fails to open and the flush reports it.
bool WriteRegistry(const std::vector<TServiceEntry>& aEntries) {
  const fs::path file = TServiceRegistry::FileName();
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const fs::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    for (const TServiceEntry& e : aEntries) out << e.Name << '\t' << e.ExePath << '\t' << (e.AutoStart ? '1' : '0') << '\n';
    // Catches a failed open as well as a failed write, because the stream keeps its failed state.
    // The block closes the file before it is renamed.
    if (!out.flush()) return false;
  }
  // Users read it: the client asks whether the service is installed.
  ::chmod(temp.c_str(), 0644);
  fs::rename(temp, file, ec);
  return !ec;
}

// A name fit for the registry line and the state file name.
bool IsPlainName(const std::string& aName) {
  // A tab would shift the fields of the line, a line break would start another entry, and a slash,
  // "." or ".." would not be a plain file name. Spaces are allowed.
  return aName.find_first_of("\t\n\r/") == std::string::npos && aName != "." && aName != "..";
}

}  // namespace

// ---- registry

std::string TServiceRegistry::FileName() {
  return (CurrentPlatformFolders().MachineDataHome / "KORVANT" / "services").string();
}

std::optional<TServiceEntry> TServiceRegistry::Find(const std::string& aName) {
  for (TServiceEntry& e : ReadRegistry())
    if (e.Name == aName) return e;
  return std::nullopt;
}

// Dropping entries of the same name first keeps names unique; a replaced service moves to the end
// of the list.
bool TServiceRegistry::Add(const TServiceEntry& aEntry) {
  std::vector<TServiceEntry> entries = ReadRegistry();
  std::erase_if(entries, [&](const TServiceEntry& e) { return e.Name == aEntry.Name; });
  entries.push_back(aEntry);
  return WriteRegistry(entries);
}

// Also succeeds when the name was not listed; the file is rewritten either way.
bool TServiceRegistry::Remove(const std::string& aName) {
  std::vector<TServiceEntry> entries = ReadRegistry();
  std::erase_if(entries, [&](const TServiceEntry& e) { return e.Name == aName; });
  return WriteRegistry(entries);
}

bool HasServiceAdminRights() {
  TSenderCredentials self{::getpid(), ::geteuid(), ::getegid()};
  // With size 0 getgroups only returns the count. The second call fills the list and its result
  // sets the final size, with a failure (-1) turned into an empty list.
  const int count = ::getgroups(0, nullptr);
  std::vector<gid_t> groups(count > 0 ? static_cast<std::size_t>(count) : 0);
  if (count > 0) groups.resize(static_cast<std::size_t>(std::max(0, ::getgroups(count, groups.data()))));
  const auto group = SystemGroupId(UpdateConfig().UpdateGroup());
  return IsAdmittedToService(self, 0, group ? std::optional<gid_t>(*group) : std::nullopt, groups);
}

// ---- information

TServiceInfo::TServiceInfo(std::string aServiceName) : fName(std::move(aServiceName)) {
  fRaiseExceptions = false;
  if (Trim(fName).empty() || !IsPlainName(fName)) fErrors.Include(TServiceError::seInvalidName);
  // Called for its effect on fErrors, not its answer: it sets or clears seNotInstalled. A bad name
  // skips the lookup.
  if (fErrors.IsEmpty()) IsInstalled();
}

// Gives the errors that still stand in the way; an empty result means the caller may go on. With
// seNotInstalled and seFileNotFound set and only the first tolerated, seFileNotFound remains.
// fErrors itself is unchanged. An enumerator absent from the loop's list could not be tolerated.
TServiceErrors TServiceInfo::ErrorsExcept(const TServiceErrors& aTolerated) const {
  TServiceErrors rest = fErrors;
  for (TServiceError e : {TServiceError::seInvalidName, TServiceError::seNotInstalled, TServiceError::seFileNotFound})
    if (aTolerated.Contains(e)) rest.Exclude(e);
  return rest;
}

bool TServiceInfo::Fail(int aCode, const char* aMethod, const char* aFunction) {
  HandleAPIError(aCode, aMethod, aFunction);
  return false;
}

// Brings seNotInstalled in line with the registry on each call. With an invalid name the registry
// is not asked, and the answer is false with seNotInstalled set.
bool TServiceInfo::IsInstalled() {
  bool installed = false;
  if (ErrorsExcept({TServiceError::seNotInstalled, TServiceError::seFileNotFound}).IsEmpty()) {
    installed = TServiceRegistry::Find(fName).has_value();
    if (!installed) Fail(ENOENT, "IsInstalled", "OpenService");
  }
  if (installed) fErrors.Exclude(TServiceError::seNotInstalled);
  else fErrors.Include(TServiceError::seNotInstalled);
  return installed;
}

bool TServiceInfo::GetStatus(TServiceStatus& aStatus) {
  if (!ErrorsExcept({TServiceError::seFileNotFound}).IsEmpty()) return false;
  if (!TServiceRegistry::Find(fName)) return Fail(ENOENT, "GetStatus", "OpenService");
  const auto record = ReadServiceState(fName);
  // A registered service without a state record counts as stopped, with process id 0; that is a
  // successful answer, not an error.
  aStatus.CurrentState = record ? record->StateCode : SERVICE_STOPPED;
  aStatus.ProcessId = record ? record->Pid : 0;
  return true;
}

int TServiceInfo::GetStateCode() {
  TServiceStatus status;
  return GetStatus(status) ? status.CurrentState : -1;
}

bool TServiceInfo::IsRunning() { return GetStateCode() == SERVICE_RUNNING; }

TServiceState TServiceInfo::GetState() {
  const TServiceErrors errors = ErrorsExcept({TServiceError::seFileNotFound});
  // seNotInstalled takes precedence over an invalid name. An object built with a bad name first
  // answers ssUnknown, and after a call of IsInstalled, which adds seNotInstalled, ssNotInstalled.
  if (!errors.IsEmpty())
    return errors.Contains(TServiceError::seNotInstalled) ? TServiceState::ssNotInstalled : TServiceState::ssUnknown;
  switch (GetStateCode()) {
    case -1:
    case 0: return TServiceState::ssError;
    case SERVICE_STOPPED: return TServiceState::ssStopped;
    case SERVICE_START_PENDING: return TServiceState::ssStartPending;
    case SERVICE_STOP_PENDING: return TServiceState::ssStopPending;
    case SERVICE_RUNNING: return TServiceState::ssRunning;
    case SERVICE_CONTINUE_PENDING: return TServiceState::ssContinuePending;
    case SERVICE_PAUSE_PENDING: return TServiceState::ssPausePending;
    case SERVICE_PAUSED: return TServiceState::ssPaused;
    default: return TServiceState::ssUnknown;
  }
}

std::string TServiceInfo::GetStateString() { return ServiceStateToString(GetState()); }

std::string TServiceInfo::ServiceStateToString(TServiceState aState) {
  switch (aState) {
    case TServiceState::ssUnknown: return "UNKNOWN";
    case TServiceState::ssError: return "ERROR";
    case TServiceState::ssNotInstalled: return "NOT INSTALLED";
    case TServiceState::ssStopped: return "SERVICE_STOPPED";
    case TServiceState::ssStartPending: return "SERVICE_START_PENDING";
    case TServiceState::ssStopPending: return "SERVICE_STOP_PENDING";
    case TServiceState::ssRunning: return "SERVICE_RUNNING";
    case TServiceState::ssContinuePending: return "SERVICE_CONTINUE_PENDING";
    case TServiceState::ssPausePending: return "SERVICE_PAUSE_PENDING";
    case TServiceState::ssPaused: return "SERVICE_PAUSED";
  }
  // Reached only by a value outside the enumeration, since the switch covers its members.
  return "N/A";
}

// ---- administration

TServiceAdmin::TServiceAdmin(std::string aServiceName, std::string aExePath)
    : TServiceInfo(std::move(aServiceName)), fExePath(std::move(aExePath)) {
  std::error_code ec;
  // A folder at that path counts as not found too. The error blocks Install, while ReplaceExe
  // tolerates it and clears it once a program is in place.
  if (!fs::is_regular_file(fExePath, ec)) fErrors.Include(TServiceError::seFileNotFound);
}

// Only registers the program, marked for automatic start; it does not start it. An existing entry
// of this name is replaced.
bool TServiceAdmin::Install() {
  if (!ErrorsExcept({TServiceError::seNotInstalled}).IsEmpty()) return false;
  if (!HasServiceAdminRights()) return Fail(EPERM, "Install", "OpenSCManager");
  if (!TServiceRegistry::Add({fName, fExePath, true})) return Fail(errno != 0 ? errno : EIO, "Install", "CreateService");
  fErrors.Exclude(TServiceError::seNotInstalled);
  return true;
}

// Looks every 50 ms on the steady clock, so changes of the system time do not stretch or shorten
// the wait. A limit of zero answers false without a look.
bool TServiceAdmin::WaitFor(int aTarget, pid_t aPid) {
  const auto end = std::chrono::steady_clock::now() + fWaitLimit;
  while (std::chrono::steady_clock::now() < end) {
    const auto record = ReadServiceState(fName);
    // Stopped is judged by the process alone: a record may already say stopped while the program
    // is still running.
    if (aTarget == SERVICE_STOPPED) {
      if (!TUpdateUtils::IsProcessAlive(aPid)) return true;
    } else {
      if (record && record->StateCode == aTarget) return true;
      // The started process ended before it reported: it will not come up.
      if (!TUpdateUtils::IsProcessAlive(aPid)) return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool TServiceAdmin::Start() {
  if (!ErrorsExcept({TServiceError::seFileNotFound}).IsEmpty()) return false;
  if (!HasServiceAdminRights()) return Fail(EPERM, "Start", "OpenSCManager");
  const auto entry = TServiceRegistry::Find(fName);
  if (!entry) return Fail(ENOENT, "Start", "OpenService");
  // A running service refuses the start request.
  if (ReadServiceState(fName)) return Fail(EALREADY, "Start", "ServiceStatus");
  // Starts the path from the registry entry, which need not equal fExePath.
  const int pid = TUpdateUtils::SpawnDetached({entry->ExePath});
  if (pid < 0) return Fail(errno, "Start", "ServiceStatus");
  // An early end of the process and a real timeout are both recorded as ETIMEDOUT. A process that
  // is merely slow is left running, so the caller has to deal with it.
  if (!WaitFor(SERVICE_RUNNING, pid)) return Fail(ETIMEDOUT, "Start", "ServiceStatus");
  return true;
}

bool TServiceAdmin::Stop() {
  if (!ErrorsExcept({TServiceError::seFileNotFound}).IsEmpty()) return false;
  if (!HasServiceAdminRights()) return Fail(EPERM, "Stop", "OpenSCManager");
  const auto entry = TServiceRegistry::Find(fName);
  if (!entry) return Fail(ENOENT, "Stop", "OpenService");
  const auto record = ReadServiceState(fName);
  // Only the registered program holding the instance lock is signalled: a stale record may
  // name any other process.
  if (!record || !IsProcessOfExecutable(record->Pid, entry->ExePath)) return Fail(ESRCH, "Stop", "ControlService");
  // SIGTERM only asks the program to end and nothing stronger follows; after a timeout the process
  // may still be alive.
  if (::kill(record->Pid, SIGTERM) != 0) return Fail(errno, "Stop", "ControlService");
  if (!WaitFor(SERVICE_STOPPED, record->Pid)) return Fail(ETIMEDOUT, "Stop", "ServiceStatus");
  return true;
}

bool TServiceAdmin::Uninstall() {
  if (!ErrorsExcept({TServiceError::seFileNotFound}).IsEmpty()) return false;
  if (!HasServiceAdminRights()) return Fail(EPERM, "Uninstall", "OpenSCManager");
  const auto entry = TServiceRegistry::Find(fName);
  if (!entry) return Fail(ENOENT, "Uninstall", "OpenService");
  // Unlike in Stop, a service that is not running is no failure here: the signal is skipped and
  // the entry removed.
  if (const auto record = ReadServiceState(fName); record && IsProcessOfExecutable(record->Pid, entry->ExePath)) {
    if (::kill(record->Pid, SIGTERM) != 0) return Fail(errno, "Uninstall", "ControlService");
    if (!WaitFor(SERVICE_STOPPED, record->Pid)) return Fail(ETIMEDOUT, "Uninstall", "ControlService");
  }
  // The entry goes only after the process has ended, so a failed stop leaves the service
  // registered. The executable stays on disk.
  if (!TServiceRegistry::Remove(fName)) return Fail(EIO, "Uninstall", "DeleteService");
  fErrors.Include(TServiceError::seNotInstalled);
  return true;
}

// Tolerates a service that is not installed and a missing executable, so it also serves a first
// installation.
bool TServiceAdmin::ReplaceExe(const std::string& aCopyFromLocation) {
  if (!ErrorsExcept({TServiceError::seNotInstalled, TServiceError::seFileNotFound}).IsEmpty()) return false;
  if (IsInstalled() && IsRunning()) {
    if (!Stop()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  std::error_code ec;
  // The new program goes beside the old one under a temporary name, then the old one becomes
  // the backup and the new one takes its name: the executable is never missing or half-written.
  const std::string staged = fExePath + ".new";
  // The source may lie on another file system, where a rename would fail; the copy in the target's
  // own folder can be renamed over it.
  fs::copy_file(aCopyFromLocation, staged, fs::copy_options::overwrite_existing, ec);
  if (ec) return Fail(ec.value(), "ReplaceExe", "CopyFile");
  fs::permissions(staged, fs::perms(0755), ec);
  if (fs::exists(fExePath, ec)) {
    // link refuses an existing name, so an older backup has to go first.
    fs::remove(BackupPath(), ec);
    // The hard link gives the old file a second name. The rename below only redirects fExePath, so
    // the backup keeps the old content. Where linking fails, a copy is made instead.
    if (::link(fExePath.c_str(), BackupPath().c_str()) != 0) {
      fs::copy_file(fExePath, BackupPath(), fs::copy_options::overwrite_existing, ec);
      if (ec) return Fail(ec.value(), "ReplaceExe", "CopyFile");
    }
  }
  fs::rename(staged, fExePath, ec);
  if (ec) {
    fs::remove(staged, ec);
    return Fail(ec.value(), "ReplaceExe", "MoveFile");
  }
  // Without this an Install on the same object would still be refused.
  fErrors.Exclude(TServiceError::seFileNotFound);
  return true;
}

// The backup is moved, not copied, so a second call finds none and answers false. A missing backup
// records no error.
bool TServiceAdmin::RestoreBackup() {
  std::error_code ec;
  if (!fs::exists(BackupPath(), ec)) return false;
  fs::rename(BackupPath(), fExePath, ec);
  if (ec) return Fail(ec.value(), "RestoreBackup", "MoveFile");
  return true;
}

void TServiceAdmin::DropBackup() {
  std::error_code ec;
  fs::remove(BackupPath(), ec);
}

}  // namespace korvant
