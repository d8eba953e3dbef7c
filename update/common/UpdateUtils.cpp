/*
 * Helpers for the updater on Linux: text forms of dates, sizes and versions, file facts, process
 * lookup and launch, and the joining and cleaning of paths and URLs. The functions are largely
 * independent and report failure through their result, such as false, -1, an empty string or
 * nullopt. Process checks read /proc and share one state reader, so a zombie counts as not running
 * in both the instance count and the check by process number. Path and URL functions work on the
 * text alone and never look at the disk or the network.
 */
#include "update/common/UpdateUtils.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <fstream>
#include <random>
#include <thread>

#include <fmt/format.h>

#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "persist/xPersConvert.h"

namespace korvant {

namespace fs = std::filesystem;

// An empty path stays empty; a slash added to it would turn a relative path into one from the
// root.
std::string IncludeTrailingDelimiter(std::string_view aPath) {
  std::string s(aPath);
  if (!s.empty() && s.back() != '/') s.push_back('/');
  return s;
}

std::string TUpdateUtils::DateTimeToStr(TDateTime aDateTime) {
  const TDateTimeParts p = DecodeDateTime(aDateTime.Value);
  std::string text = fmt::format("{:04d}-{:02d}-{:02d}", p.Year, p.Month, p.Day);
  // Milliseconds alone also bring up the time part, though they are not printed: 5 ms past
  // midnight shows as 00:00:00.
  if (p.Hour != 0 || p.Minute != 0 || p.Second != 0 || p.MilliSecond != 0)
    text += fmt::format(" {:02d}:{:02d}:{:02d}", p.Hour, p.Minute, p.Second);
  return text;
}

std::string TUpdateUtils::FormatFileSize(std::int64_t aSizeInBytes, bool aLongFormat) {
  const double b = static_cast<double>(aSizeInBytes);
  const double k = b / 1024, m = k / 1024, g = m / 1024;
  std::string text;
  // Two decimals below 10 of a unit, one below 100, none above: 1536 bytes are 1.5 KB and take the
  // two-decimal branch. GB is the largest unit.
  if (k < 1) text = FormatFixed(b, 0, true) + " Bytes";
  else if (k < 10) text = FormatFixed(k, 2, true) + " KB";
  else if (k < 100) text = FormatFixed(k, 1, true) + " KB";
  else if (m < 1) text = FormatFixed(k, 0, true) + " KB";
  else if (m < 10) text = FormatFixed(m, 2, true) + " MB";
  else if (m < 100) text = FormatFixed(m, 1, true) + " MB";
  else if (g < 1) text = FormatFixed(m, 0, true) + " MB";
  else if (g < 10) text = FormatFixed(g, 2, true) + " GB";
  else if (g < 100) text = FormatFixed(g, 1, true) + " GB";
  else text = FormatFixed(g, 0, true) + " GB";
  if (aLongFormat) text += " (" + FormatFixed(b, 0, true) + " Bytes)";
  return text;
}

// An exception while reading counts as "no version", the same as a file without a version note;
// aVersion is cleared beforehand, so no old value survives a failure.
bool TUpdateUtils::GetFileVersion(const std::string& aFileName, TFileVersion& aVersion) {
  aVersion.Clear();
  try {
    if (const auto v = ReadVersionNote(aFileName)) {
      aVersion = *v;
      return true;
    }
  } catch (...) {
  }
  return false;
}

std::string TUpdateUtils::GetFileVersion_AsString(const std::string& aFileName) {
  TFileVersion v;
  return GetFileVersion(aFileName, v) ? v.AsString() : std::string();
}

int TUpdateUtils::CompareFileVersion(const TFileVersion& aLeft, const TFileVersion& aRight) {
  const std::int32_t l[4] = {aLeft.Major, aLeft.Minor, aLeft.Release, aLeft.Build};
  const std::int32_t r[4] = {aRight.Major, aRight.Minor, aRight.Release, aRight.Build};
  for (int i = 0; i < 4; ++i)
    if (l[i] != r[i]) return l[i] < r[i] ? -1 : 1;
  return 0;
}

std::int64_t TUpdateUtils::GetFileSize(const std::string& aFileName) {
  struct stat st {};
  // -1 tells a file that cannot be queried from an empty one, which gives 0.
  if (::stat(aFileName.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

namespace {

std::int32_t DosDateTime(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  if (local.tm_year < 80) return (1 << 5 | 1) << 16;  // DOS dates start in 1980
  // Packs local time as year since 1980, month, day, then hour, minute and half seconds.
  // 2024-03-15 14:30:10 gives date 44<<9 | 3<<5 | 15 = 22639 and time 14<<11 | 30<<5 | 5 = 29637;
  // an odd second is rounded down. From 2044 on the top bit is set and the result is negative.
  const std::uint32_t date = ((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday;
  const std::uint32_t time = (local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2);
  return static_cast<std::int32_t>(date << 16 | time);
}

}  // namespace

bool TUpdateUtils::GetFileInfo(const std::string& aFileName, TSearchRec& aSearchRec) {
  struct stat st {};
  // Links are followed, and a directory or device is refused; aSearchRec is then left untouched.
  if (::stat(aFileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  aSearchRec.Name = fs::path(aFileName).filename().string();
  aSearchRec.Size = static_cast<std::int64_t>(st.st_size);
  aSearchRec.Time = DosDateTime(st.st_mtime);
  const bool readOnly = (st.st_mode & S_IWUSR) == 0;
  // Windows attribute bits in the low word (read-only 0x01, archive 0x20), our full file mode
  // in the high word.
  aSearchRec.Attr = static_cast<std::int32_t>((static_cast<std::uint32_t>(st.st_mode & 0xFFFF) << 16) |
                                              (readOnly ? 0x21u : 0x20u));
  return true;
}

std::string TUpdateUtils::GetDirectoryName(std::string_view aDirectoryPath) {
  std::string s(aDirectoryPath);
  // Without this a trailing slash would leave an empty last part: "/opt/app/" gives "app". A path
  // without a slash is returned whole.
  if (!s.empty() && s.back() == '/') s.pop_back();
  const auto pos = s.rfind('/');
  return pos == std::string::npos ? s : s.substr(pos + 1);
}

namespace {

// The state letter of /proc/<pid>/stat ('R', 'S', 'Z', …); what follows the last ')' of the
// name field, so names with blanks or parentheses do not confuse it.
char ProcessState(const fs::path& procDir) {
  std::ifstream in(procDir / "stat");
  std::string line;
  // A process that has ended has no stat file; the '\0' makes the callers treat it as not running.
  if (!std::getline(in, line)) return '\0';
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '\0';
}

}  // namespace

bool TUpdateUtils::IsAppRunning(const std::string& aExePath) { return CountAppInstances(aExePath, 1) > 0; }

// Counts live processes whose executable is exactly this file. The scan stops at aLimit; zero or a
// negative limit counts them all.
int TUpdateUtils::CountAppInstances(const std::string& aExePath, int aLimit) {
  const std::string longPath = GetLongPathName(aExePath);
  const std::string name = fs::path(longPath).filename().string();
  if (longPath.empty() || name.empty()) return 0;
  int count = 0;
  std::error_code ec;
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string pid = it->path().filename().string();
    // Process folders have purely numeric names; the rest of /proc is skipped.
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code linkError;
    std::string exe = fs::read_symlink(it->path() / "exe", linkError).string();
    if (linkError) continue;  // another user's process: not ours to judge, as the query fails
    // A program replaced on disk while it runs shows its old path marked as deleted.
    static constexpr std::string_view deleted = " (deleted)";
    if (exe.size() > deleted.size() && exe.ends_with(deleted)) exe.resize(exe.size() - deleted.size());
    // Paths compare exactly: the file system tells "Prog" from "prog".
    if (exe != longPath) continue;
    const char state = ProcessState(it->path());
    // The order matters: count rises just for a live process, and the limit is tested after that.
    if (state != 'Z' && state != 'X' && state != '\0' && ++count >= aLimit && aLimit > 0) break;
  }
  return count;
}

// Tells whether some live process has this number now; the system may reuse the number after the
// original program ends.
bool TUpdateUtils::IsProcessAlive(int aPid) {
  if (aPid <= 0) return false;
  const char state = ProcessState(fs::path("/proc") / std::to_string(aPid));
  return state != 'Z' && state != 'X' && state != '\0';
}

// Returns the process number, or -1 with errno set. The child still belongs to the caller, who has
// to wait for it or it stays a zombie after its end; SpawnDetachedAndReap does that itself.
int TUpdateUtils::SpawnDetached(const std::vector<std::string>& aArgv) {
  if (aArgv.empty() || aArgv[0].empty()) {
    errno = EINVAL;
    return -1;
  }
  std::vector<char*> argv;
  // The pointers refer to the strings in aArgv, which outlive the spawn call; the null entry after
  // them ends the list.
  for (const std::string& arg : aArgv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  // A new session: a signal to the caller's group (or its end) does not reach the program.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // Blocked and ignored signals would otherwise be inherited across exec, so the program starts
  // with none blocked and all at their default action.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error instead of setting errno; it is copied after the cleanup calls
  // so that they cannot overwrite it.
  if (rc != 0) {
    errno = rc;
    return -1;
  }
  return pid;
}

int TUpdateUtils::SpawnDetachedAndReap(const std::vector<std::string>& aArgv) {
  const int pid = SpawnDetached(aArgv);
  if (pid > 0)
    std::thread([pid] {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  return pid;
}

bool TUpdateUtils::DeleteDirectory(const std::string& aPath) {
  std::error_code ec;
  // With a trailing slash, a link to a directory would be resolved to its target and pass the
  // directory test below.
  std::string path = aPath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // True means that nothing exists at the path afterwards. A file or a link is not removed and
  // gives false; a missing path gives true.
  if (path.empty() || !fs::is_directory(fs::symlink_status(path, ec))) return !fs::exists(fs::symlink_status(path, ec));
  // A failure can leave the tree partly deleted.
  fs::remove_all(path, ec);
  return !ec;
}

bool TUpdateUtils::GetBoolFromBuffer(const std::vector<std::uint8_t>& aBuffer) {
  return !aBuffer.empty() && aBuffer[0] != 0;
}

std::string TUpdateUtils::GetStringFromBuffer(const std::vector<std::uint8_t>& aBuffer) {
  std::u16string units;
  // Byte pairs are UTF-16 units with the low byte first; an odd last byte is ignored, so 41 00 42
  // gives "A".
  for (std::size_t i = 0; i + 1 < aBuffer.size(); i += 2)
    units.push_back(static_cast<char16_t>(aBuffer[i] | (aBuffer[i + 1] << 8)));
  return Utf16ToUtf8(units);
}

std::string TUpdateUtils::CorrectUrl(std::string_view aUrl, bool aIncludeSlash) {
  std::string s(aUrl);
  // Empty text stays empty instead of becoming "/".
  if (s.empty()) return s;
  if (aIncludeSlash && s.back() != '/') s.push_back('/');
  if (!aIncludeSlash && s.back() == '/') s.pop_back();
  return s;
}

bool TUpdateUtils::IsAbsoluteUrl(std::string_view aUrl) {
  const auto scheme = aUrl.find("://");
  if (scheme == std::string_view::npos || scheme == 0) return false;
  // A slash before "://" means that the scheme belongs to a later part, as in a relative URL
  // carrying another one in its query.
  return aUrl.substr(0, scheme).find('/') == std::string_view::npos;
}

bool TUpdateUtils::IsRelativeUrlFromRoot(std::string_view aUrl) { return !aUrl.empty() && aUrl[0] == '/'; }

bool TUpdateUtils::IsAbsolutePath(std::string_view aPath) { return !aPath.empty() && aPath[0] == '/'; }

bool TUpdateUtils::IsRelativePathFromRoot(std::string_view aPath) { return !aPath.empty() && aPath[0] == '/'; }

std::string TUpdateUtils::GetUrl(std::string_view aMainUrl, std::string_view aPath, bool aIsFile) {
  // A main URL without a scheme gets http. aPath is appended unchanged after the slash, so a
  // leading slash of its own would be doubled.
  std::string base = IsAbsoluteUrl(aMainUrl) ? CorrectUrl(aMainUrl, true) : "http://" + CorrectUrl(aMainUrl, true);
  base.append(aPath);
  return CorrectUrl(base, !aIsFile);
}

std::string TUpdateUtils::MakePathAbsolute(std::string_view aBasePath, std::string_view aPath) {
  if (aPath.empty() || IsAbsolutePath(aPath)) return std::string(aPath);
  const std::string joined = IncludeTrailingDelimiter(aBasePath) + std::string(aPath);
  // Resolves dots in the text without following links: "/opt/app" with "../x/y" gives "/opt/x/y".
  std::string result = fs::path(joined).lexically_normal().string();
  // A result too long for the system leaves the path as it was given.
  if (result.size() >= PATH_MAX) return std::string(aPath);
  return result;
}

std::string TUpdateUtils::MakePathRelative(std::string_view aBasePath, std::string_view aPath) {
  if (aPath.empty()) return {};
  const fs::path relative = fs::path(aPath).lexically_normal().lexically_relative(fs::path(aBasePath).lexically_normal());
  // "/opt/x" against "/opt/app" gives "../x". No relative form exists between an absolute and a
  // relative path; the input is then returned unchanged.
  return relative.empty() ? std::string(aPath) : relative.string();
}

std::string TUpdateUtils::GetUrlWithCacheBusting(std::string_view aUrl) {
  // One generator per thread needs no lock.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  const std::uint64_t high = random(), low = random();
  // Adds 32 hex digits as the query, so aUrl must not already have one.
  return std::string(aUrl) + "?" + fmt::format("{:016x}{:016x}", high, low);
}

std::optional<unsigned> SystemGroupId(const std::string& aGroupName) {
  if (aGroupName.empty()) return std::nullopt;
  std::vector<char> buffer(16384);
  group entry{};
  group* found = nullptr;
  int error = 0;
  // A group with many members may need a larger buffer than the first guess.
  while ((error = ::getgrnam_r(aGroupName.c_str(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
         buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  // A lookup error, a missing group and an entry too large for the 1 MiB buffer limit all give
  // nullopt.
  if (error != 0 || found == nullptr) return std::nullopt;
  return static_cast<unsigned>(found->gr_gid);
}

}  // namespace korvant

namespace korvant {

std::string WithoutUrlUserInfo(std::string_view aText) {
  std::string result;
  result.reserve(aText.size());
  std::size_t pos = 0;
  for (;;) {
    const std::size_t scheme = aText.find("://", pos);
    if (scheme == std::string_view::npos) break;
    const std::size_t start = scheme + 3;
    // The authority ends at the path, query or fragment, or where the URL ends in the text.
    std::size_t end = start;
    while (end < aText.size() && std::string_view("/?#\\ \t\r\n\"'<>").find(aText[end]) == std::string_view::npos)
      ++end;
    // The last '@' counts, so a password that contains one is dropped whole; an '@' in the path
    // lies beyond end and stays.
    const std::size_t at = aText.substr(start, end - start).rfind('@');
    result.append(aText, pos, start - pos);
    // The search goes on behind the user part, or right after "://" when there is none, so pos
    // always advances and the loop ends.
    pos = at == std::string_view::npos ? start : start + at + 1;
  }
  result.append(aText, pos, std::string_view::npos);
  return result;
}

}  // namespace korvant
