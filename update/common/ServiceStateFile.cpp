#include "update/common/ServiceStateFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <charconv>
#include <filesystem>
#include <fstream>

#include "persist/KorvantUtils.h"
#include "update/common/UpdateUtils.h"

namespace korvant {

namespace fs = std::filesystem;

std::string ServiceStateFile(const std::string& aServiceName) {
  return (CurrentPlatformFolders().RuntimeHome / "KORVANT" / (aServiceName + ".pid")).string();
}

std::string ServiceLockFile(const std::string& aServiceName) {
  return (CurrentPlatformFolders().RuntimeHome / "KORVANT" / (aServiceName + ".lock")).string();
}

TServiceInstanceLock::~TServiceInstanceLock() {
  if (fHandle >= 0) ::close(fHandle);
}

bool TServiceInstanceLock::Acquire(const std::string& aServiceName) {
  const fs::path file = ServiceLockFile(aServiceName);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Only the service's user may open the lock (0600): nobody else can hold it to keep the
  // daemon from starting. A lock file somebody else made is replaced.
  if (fHandle < 0) fHandle = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  struct stat info {};
  if (fHandle >= 0 && ::fstat(fHandle, &info) == 0 && info.st_uid != ::geteuid()) {
    ::close(fHandle);
    ::unlink(file.c_str());
    fHandle = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  }
  if (fHandle < 0) return false;
  (void)::fchmod(fHandle, 0600);
  // A reader's probe holds the lock shared for a moment: a few tries tell it from a daemon.
  for (int i = 0; i < 20; ++i) {
    if (::flock(fHandle, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::close(fHandle);
  fHandle = -1;
  return false;
}

std::optional<bool> IsServiceLockHeld(const std::string& aServiceName) {
  const int handle = ::open(ServiceLockFile(aServiceName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (handle < 0 && errno == EACCES) return std::nullopt;
  if (handle < 0) return false;
  const bool held = ::flock(handle, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(handle);  // also drops the shared lock of the try
  return held;
}

namespace {

fs::path CanonicalOrEmpty(const fs::path& aPath) {
  std::error_code ec;
  fs::path result = fs::canonical(aPath, ec);
  return ec ? fs::path() : result;
}

// The interpreter named by a script's "#!" line; empty for anything else.
fs::path ScriptInterpreter(const std::string& aExePath) {
  std::ifstream in(aExePath, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line) || line.rfind("#!", 0) != 0) return {};
  const std::size_t start = line.find_first_not_of(" \t", 2);
  if (start == std::string::npos) return {};
  return line.substr(start, line.find_first_of(" \t\r", start) - start);
}

}  // namespace

bool IsProcessOfExecutable(pid_t aPid, const std::string& aExePath) {
  if (aPid <= 0) return false;
  const fs::path proc = fs::path("/proc") / std::to_string(aPid);
  const fs::path wanted = CanonicalOrEmpty(aExePath);
  std::error_code ec;
  const fs::path running = fs::read_symlink(proc / "exe", ec);
  if (ec || wanted.empty()) return false;
  if (running == wanted) return true;
  const fs::path interpreter = CanonicalOrEmpty(ScriptInterpreter(aExePath));
  if (interpreter.empty() || CanonicalOrEmpty(running) != interpreter) return false;
  // The kernel runs a script as "<interpreter> [option] <script path> ...".
  std::ifstream in(proc / "cmdline", std::ios::binary);
  std::string argument;
  for (int i = 0; i < 3 && std::getline(in, argument, '\0'); ++i)
    if (i > 0 && CanonicalOrEmpty(argument) == wanted) return true;
  return false;
}

bool WriteServiceState(const std::string& aServiceName, int aStateCode) {
  const fs::path file = ServiceStateFile(aServiceName);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const fs::path temp = file.string() + ".tmp";
  // Written fresh, never through whatever else may lie at the temporary name.
  ::unlink(temp.c_str());
  const int handle = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (handle < 0) return false;
  const std::string line = std::to_string(::getpid()) + ' ' + std::to_string(aStateCode) + '\n';
  const bool written = ::write(handle, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::fchmod(handle, 0644);
  ::close(handle);
  if (!written) return false;
  fs::rename(temp, file, ec);
  return !ec;
}

std::optional<TServiceStateRecord> ReadServiceState(const std::string& aServiceName) {
  std::ifstream in(ServiceStateFile(aServiceName), std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  const auto blank = line.find(' ');
  if (blank == std::string::npos) return std::nullopt;
  TServiceStateRecord record;
  const char* end = line.data() + line.size();
  if (std::from_chars(line.data(), line.data() + blank, record.Pid).ec != std::errc() ||
      std::from_chars(line.data() + blank + 1, end, record.StateCode).ec != std::errc())
    return std::nullopt;
  if (record.StateCode < SERVICE_STOPPED || record.StateCode > SERVICE_PAUSED) return std::nullopt;
  // A reader that may not open the lock (not the service's user) has the pid's life to go by.
  if (!TUpdateUtils::IsProcessAlive(record.Pid) || !IsServiceLockHeld(aServiceName).value_or(true))
    return std::nullopt;
  return record;
}

void RemoveServiceState(const std::string& aServiceName) {
  const auto record = ReadServiceState(aServiceName);
  if (record && record->Pid != ::getpid()) return;
  std::error_code ec;
  fs::remove(ServiceStateFile(aServiceName), ec);
}

}  // namespace korvant
