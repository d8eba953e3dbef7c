#pragma once
// The two logs of the update service: the service log (method entry and exit, decisions,
// errors) and the files log (the files a check or installation handled), both UTF-8 text with
// CR LF line ends in the update log folder.
//
// Only a program that calls Log_Init logs: the service does so when its controller is created.
// The helper and the client make the same calls without it, and those write nothing.
// Logging never raises: a log that cannot be written must not stop an update.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <string_view>

namespace korvant {

inline constexpr const char* cFileName_ServiceLog = "update.service.log";
inline constexpr const char* cFileName_FilesLog = "update.log";

// A log larger than this is trimmed at the next Log_Init; trimming drops this many lines.
inline constexpr std::uintmax_t cLogTrimSize = 10'485'760;
inline constexpr int cLogTrimLines = 20000;

// Builds both paths in the update log folder of the update configuration, creates the folder
// and trims each log that has grown too large (defined with the configuration).
void Log_Init();
// The same in the given folder (the configuration's folder is passed by Log_Init).
// aGroup: the update group, which may read the logs (0640); without one they are 0600.
void Log_InitIn(const std::filesystem::path& aLogDir, std::optional<unsigned> aGroup = std::nullopt);
// Forgets both paths: logging writes nothing again (program end, tests).
void Log_Done();

// One line in the service log; with aWithPrefix it starts with the local date and time, ":",
// a tab, "(" thread id ")" and a tab.
void Log_Write(std::string_view aText, bool aWithPrefix = true);
// An error block: "--" on a line of its own, then the text.
void Log_Error(std::string_view aText);
// One line in the files log.
void Log_Files(std::string_view aText);
// Drops the first cLogTrimLines lines and rewrites the rest with a byte-order mark.
// Returns false when the file could not be rewritten (the old file is then unchanged).
bool Log_TrimFile(const std::filesystem::path& aFileName);

// The paths in force; empty before Log_Init.
std::filesystem::path Log_ServiceLogFile();
std::filesystem::path Log_FilesLogFile();

// The entering ("+" name) and leaving ("-" name) lines of an operation.
class TLogScope {
 public:
  explicit TLogScope(std::string aName) : fName(std::move(aName)) { Log_Write("+" + fName); }
  ~TLogScope() { Log_Write("-" + fName); }
  TLogScope(const TLogScope&) = delete;
  TLogScope& operator=(const TLogScope&) = delete;

 private:
  std::string fName;
};

// "ClassName: message" of an exception, the form every caught error is logged in.
std::string ExceptionText(const std::exception& e);

// Lets one line of a kind through per interval and counts the ones held back, so that a flood
// of the same event writes a line a minute instead of a line an event.
class TLogRateLimit {
 public:
  explicit TLogRateLimit(std::chrono::seconds aInterval = std::chrono::seconds(60)) : fInterval(aInterval) {}
  // True when a line may be written now; aHeldBack is how many were held back before it.
  bool Allow(std::size_t& aHeldBack);

 private:
  std::chrono::seconds fInterval;
  std::chrono::steady_clock::time_point fLast{};
  bool fAny = false;
  std::size_t fHeldBack = 0;
};

// The most characters of a text from outside (a datagram) that go into one log line.
inline constexpr std::size_t cLogOutsideTextLimit = 256;
// aText as a log may show it: at most aLimit bytes, control characters replaced; a cut text
// says how long it was.
std::string Log_Capped(std::string_view aText, std::size_t aLimit = cLogOutsideTextLimit);

}  // namespace korvant
