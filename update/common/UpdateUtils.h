#pragma once
// Stateless helpers of the update programs: file versions and sizes, URL joining and cache
// busting, path rules, whether a program runs, folder deletion, mailslot payload decoding and
// the date-time text of logs and job names.
//
// Platform stand-ins: the version resource is our version note (FileVersion.h); the process
// snapshot is /proc; the shell's delete is std::filesystem::remove_all (never follows links);
// long and short path names are the same on Linux. Paths follow POSIX rules: "/" starts an
// absolute path.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ValueTypes.h"
#include "update/common/FileVersion.h"

namespace korvant {

// What a directory search reports of one file.
struct TSearchRec {
  std::string Name;      // without folder
  std::int64_t Size = 0;
  std::int32_t Time = 0;  // last write, DOS date (high word) and time (low word), local time
  std::int32_t Attr = 0;  // see FileAttributes in ZlibHandler.h
};

class TUpdateUtils {
 public:
  TUpdateUtils() = delete;

  // "yyyy-mm-dd hh:nn:ss", independent of the user's settings; exactly midnight gives the date.
  static std::string DateTimeToStr(TDateTime aDateTime);
  // "1,536 Bytes", "1.50 KB", … in the process-wide number format; with aLongFormat followed by
  // " (" bytes " Bytes)".
  static std::string FormatFileSize(std::int64_t aSizeInBytes, bool aLongFormat);
  static bool GetFileVersion(const std::string& aFileName, TFileVersion& aVersion);
  static std::string GetFileVersion_AsString(const std::string& aFileName);
  static int CompareFileVersion(const TFileVersion& aLeft, const TFileVersion& aRight);
  // −1 when the file cannot be examined.
  static std::int64_t GetFileSize(const std::string& aFileName);
  // False when the name is missing or not a file.
  static bool GetFileInfo(const std::string& aFileName, TSearchRec& aSearchRec);
  static std::string GetDirectoryName(std::string_view aDirectoryPath);
  // Linux has no short names: the path itself.
  static std::string GetLongPathName(const std::string& aPathName) { return aPathName; }
  // Whether a live process runs the program at this path.
  static bool IsAppRunning(const std::string& aExePath);
  // The running processes whose executable is exactly aExePath (a process whose executable
  // cannot be read counts as no match); stops at aLimit when it is above 0.
  static int CountAppInstances(const std::string& aExePath, int aLimit = 0);
  // Whether the process lives (a zombie does not).
  static bool IsProcessAlive(int aPid);
  // Starts a program from an argument vector (no shell) in a session of its own, its standard
  // streams on /dev/null, so that it outlives the caller; the pid, or -1 with errno set.
  static int SpawnDetached(const std::vector<std::string>& aArgv);
  // SpawnDetached for a caller that does not wait for the program: a thread of the caller's
  // waits for its end, so that no finished child stays behind as a zombie. The pid, or -1.
  static int SpawnDetachedAndReap(const std::vector<std::string>& aArgv);
  // True when the folder is gone afterwards (also when it never existed).
  static bool DeleteDirectory(const std::string& aPath);
  static bool GetBoolFromBuffer(const std::vector<std::uint8_t>& aBuffer);
  // UTF-16 little-endian code units without terminator, as UTF-8; an odd last byte is ignored.
  static std::string GetStringFromBuffer(const std::vector<std::uint8_t>& aBuffer);
  static std::string CorrectUrl(std::string_view aUrl, bool aIncludeSlash);
  static bool IsAbsoluteUrl(std::string_view aUrl);
  static bool IsRelativeUrlFromRoot(std::string_view aUrl);
  static bool IsAbsolutePath(std::string_view aPath);
  static bool IsRelativePathFromRoot(std::string_view aPath);
  static std::string GetUrl(std::string_view aMainUrl, std::string_view aPath, bool aIsFile);
  static std::string MakePathAbsolute(std::string_view aBasePath, std::string_view aPath);
  static std::string MakePathRelative(std::string_view aBasePath, std::string_view aPath);
  static std::string GetUrlWithCacheBusting(std::string_view aUrl);
};

// A path with exactly one trailing "/", and an empty path left empty (never the root).
std::string IncludeTrailingDelimiter(std::string_view aPath);

// The id of the named system group; nullopt for an empty name or a group that does not exist.
std::optional<unsigned> SystemGroupId(const std::string& aGroupName);
// aText with the user information ("user:password@") of every URL in it removed:
// "DDL Error: http://user:pass@host/a" becomes "DDL Error: http://host/a".
std::string WithoutUrlUserInfo(std::string_view aText);

}  // namespace korvant
