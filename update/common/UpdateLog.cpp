#include "update/common/UpdateLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cxxabi.h>
#include <algorithm>
#include <fstream>
#include <mutex>
#include <optional>
#include <typeinfo>

#include "persist/PersistFile.h"
#include "update/common/UpdateClock.h"
#include "update/common/UpdateUtils.h"

namespace korvant {

namespace fs = std::filesystem;

namespace {

// Re-entrant: a failing prefix is written with Log_Error while the lock is held.
std::recursive_mutex& LogLock() {
  static std::recursive_mutex m;
  return m;
}

struct TLogPaths {
  fs::path ServiceLog;
  fs::path FilesLog;
  std::optional<unsigned> Group;  // the update group: the logs are readable by it, nobody else
};

// 0640 with the update group, 0600 without: logs name paths, hosts and errors of the machine.
unsigned LogFileMode(const std::optional<unsigned>& aGroup) { return aGroup ? 0640 : 0600; }

TLogPaths& Paths() {
  static TLogPaths paths;
  return paths;
}

void TrimIfTooLarge(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (!ec && size > cLogTrimSize) Log_TrimFile(file);
}

// A log of an earlier version or made by hand gets the log's mode and group.
void SecureLogFile(int aHandle, const struct stat& aInfo, const std::optional<unsigned>& aGroup) {
  if (aGroup && aInfo.st_gid != *aGroup && ::geteuid() == 0)
    (void)::fchown(aHandle, static_cast<uid_t>(-1), static_cast<gid_t>(*aGroup));
  if ((aInfo.st_mode & 07777) != LogFileMode(aGroup)) (void)::fchmod(aHandle, LogFileMode(aGroup));
}

// Appends and trims the file as soon as it passes the trim size: a log never grows without
// bound while the service runs.
void AppendTo(const fs::path& file, std::string_view bytes) noexcept {
  if (file.empty()) return;
  try {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0) SecureLogFile(fd, info, Paths().Group);
    // No log line carries the user information of a URL, whatever wrote it.
    const std::string text = WithoutUrlUserInfo(bytes);
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool large = written && ::fstat(fd, &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > cLogTrimSize;
    ::close(fd);
    if (large) Log_TrimFile(file);
  } catch (...) {
    // A log that cannot be written is lost; the work it describes goes on.
  }
}

}  // namespace

bool TLogRateLimit::Allow(std::size_t& aHeldBack) {
  const auto now = std::chrono::steady_clock::now();
  if (fAny && now - fLast < fInterval) {
    ++fHeldBack;
    return false;
  }
  fAny = true;
  fLast = now;
  aHeldBack = fHeldBack;
  fHeldBack = 0;
  return true;
}

std::string Log_Capped(std::string_view aText, std::size_t aLimit) {
  std::size_t limit = std::min(aText.size(), aLimit);
  // Never end inside a UTF-8 sequence.
  while (limit > 0 && limit < aText.size() && (static_cast<unsigned char>(aText[limit]) & 0xC0) == 0x80) --limit;
  std::string text;
  text.reserve(limit + 32);
  for (std::size_t i = 0; i < limit; ++i) {
    const unsigned char c = static_cast<unsigned char>(aText[i]);
    // One line per entry: line breaks and other control characters of outside text are shown,
    // not written.
    text += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  }
  if (limit < aText.size()) text += "... (" + std::to_string(aText.size()) + " bytes)";
  return text;
}

std::string ExceptionText(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
  std::free(demangled);
  if (const auto pos = name.rfind("::"); pos != std::string::npos) name.erase(0, pos + 2);
  return name + ": " + e.what();
}

void Log_InitIn(const fs::path& aLogDir, std::optional<unsigned> aGroup) {
  std::lock_guard lock(LogLock());
  TLogPaths& p = Paths();
  p.ServiceLog = aLogDir / cFileName_ServiceLog;
  p.FilesLog = aLogDir / cFileName_FilesLog;
  p.Group = aGroup;
  std::error_code ec;
  fs::create_directories(aLogDir, ec);
  TrimIfTooLarge(p.ServiceLog);
  TrimIfTooLarge(p.FilesLog);
}

void Log_Done() {
  std::lock_guard lock(LogLock());
  Paths() = TLogPaths{};
}

fs::path Log_ServiceLogFile() {
  std::lock_guard lock(LogLock());
  return Paths().ServiceLog;
}

fs::path Log_FilesLogFile() {
  std::lock_guard lock(LogLock());
  return Paths().FilesLog;
}

void Log_Write(std::string_view aText, bool aWithPrefix) {
  std::lock_guard lock(LogLock());
  if (Paths().ServiceLog.empty()) return;
  std::string line;
  if (aWithPrefix) {
    try {
      line = TUpdateUtils::DateTimeToStr(UpdateNow());
      line += ":\t(";
      line += std::to_string(static_cast<long>(::syscall(SYS_gettid)));
      line += ")\t";
    } catch (const std::exception& e) {
      Log_Error(ExceptionText(e));
    }
  }
  line.append(aText);
  line += "\r\n";
  AppendTo(Paths().ServiceLog, line);
}

void Log_Error(std::string_view aText) {
  std::lock_guard lock(LogLock());
  if (Paths().ServiceLog.empty()) return;
  std::string block = "--\r\n";
  block.append(aText);
  block += "\r\n";
  AppendTo(Paths().ServiceLog, block);
}

void Log_Files(std::string_view aText) {
  fs::path file;
  {
    std::lock_guard lock(LogLock());
    file = Paths().FilesLog;
  }
  std::string line(aText);
  line += "\r\n";
  AppendTo(file, line);
}

bool Log_TrimFile(const fs::path& aFileName) {
  try {
    std::string text = LoadStringFromFile(aFileName);
    // Line ends as a text list reads them: CR LF, LF or CR; a final line end adds no line.
    std::size_t pos = 0;
    int dropped = 0;
    while (dropped < cLogTrimLines && pos < text.size()) {
      const std::size_t end = text.find_first_of("\r\n", pos);
      if (end == std::string::npos) {
        pos = text.size();
      } else {
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
      }
      ++dropped;
    }
    std::string kept = "\xEF\xBB\xBF";
    for (std::size_t i = pos; i < text.size();) {
      const std::size_t end = text.find_first_of("\r\n", i);
      kept.append(text, i, (end == std::string::npos ? text.size() : end) - i);
      kept += "\r\n";
      if (end == std::string::npos) break;
      i = end + 1;
      if (text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
    }
    std::optional<unsigned> group;
    {
      std::lock_guard lock(LogLock());
      group = Paths().Group;
    }
    SaveBytesToFileAtomic(aFileName, kept, LogFileMode(group), group && ::geteuid() == 0 ? group : std::nullopt);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace korvant
