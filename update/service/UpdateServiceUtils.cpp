/*
 * Moves downloaded files to their final place and supplies the texts, job record, expiry test and
 * logging around a transfer. A list entry carries its own status: UnCompress picks the entries
 * whose status says they were transferred, unpacks them beside the packed file, renames the result
 * over the target and writes the outcome back into the entry. The transfer job's identifier
 * travels as JSON through TBitsJob, and LogFiles prints entries with the same status texts that
 * ToString uses.
 */
#include "update/service/UpdateServiceUtils.h"

#include <filesystem>

#include <fmt/format.h>

#include "core/DateTimeUtils.h"
#include "core/FormatText.h"
#include "persist/xPers.h"
#include "persist/xPersBackendJson.h"
#include "update/common/UpdateClock.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateLog.h"
#include "update/common/UpdateUtils.h"
#include "update/common/ZlibHandler.h"

namespace korvant {

namespace fs = std::filesystem;

// The braces fill the fields in their declared order; three are strings, so reordering them in the
// struct would still compile but mix up the paths.
TUpdateFile TUpdateFile::Create(std::string aRemoteURL, std::string aLocalFile, std::string aTempFile,
                                TUpdateFileStatus aStatus) {
  return {std::move(aRemoteURL), std::move(aLocalFile), std::move(aTempFile), aStatus};
}

std::string TUpdateFile::ToString() const {
  return TUpdateServiceUtils::FileStatusToString(Status) + "\t\t\t" + LocalFile;
}

std::size_t TUpdateFileList::GetCount(TUpdateFileStatus aStatus) const {
  std::size_t count = 0;
  for (const TUpdateFile& file : *this)
    if (file.Status == aStatus) ++count;
  return count;
}

std::size_t TUpdateFileList::GetCount(const TUpdateFileStatusSet& aStatusSet) const {
  std::size_t count = 0;
  for (const TUpdateFile& file : *this)
    if (aStatusSet.Contains(file.Status)) ++count;
  return count;
}

bool TUpdateFileList::UnCompress(TZlibHandler& aZlibHandler) {
  bool result = true;
  for (TUpdateFile& file : *this) {
    const bool transferred = file.Status == TUpdateFileStatus::fsDownload_Complete ||
                             file.Status == TUpdateFileStatus::fsInstall_Active;
    // Equal paths mean the transfer wrote straight to the target. Such an entry must be skipped,
    // or the removal at the end of the loop would delete the installed file.
    if (!transferred || file.LocalFile == file.TempFile) continue;
    aZlibHandler.SetInput(file.TempFile);
    aZlibHandler.SetOutput(IncludeTrailingDelimiter(fs::path(file.TempFile).parent_path().string()));
    std::string unpacked;
    const TZlibResult unpackResult = aZlibHandler.UnCompress(unpacked);
    if (unpackResult != TZlibResult::zrOK) {
      file.Status = TUpdateFileStatus::fsInstall_ErrorUncompress;
      Log_Write("\t" + Format("UnCompress failed: %s, %s",
                              {TZlibHandler::ZLibResultToString(unpackResult), file.LocalFile}));
      result = false;
    } else if (unpacked == file.LocalFile) {
      file.Status = TUpdateFileStatus::fsInstall_Complete;
    } else {
      // Renamed over the old file in one step: it is never missing in between.
      std::error_code ec;
      fs::rename(unpacked, file.LocalFile, ec);
      // The status is taken from ec before the cleanup below overwrites it. A failed rename shows
      // up just here, as fsInstall_Error; the method's result turns false for unpack failures
      // alone.
      file.Status = ec ? TUpdateFileStatus::fsInstall_Error : TUpdateFileStatus::fsInstall_Complete;
      if (ec) fs::remove(unpacked, ec);
    }
    std::error_code ec;
    // The packed file goes whatever the outcome, so another attempt needs a new download.
    fs::remove(file.TempFile, ec);
  }
  return result;
}

TBitsJob TBitsJob::Create(std::string_view aJson) {
  TBitsJob job;
  job.LoadFromJson(aJson);
  return job;
}

void TBitsJob::LoadFromJson(std::string_view aJson) {
  Reset();
  if (aJson.empty()) return;
  TPersist persist;
  std::unique_ptr<TPersistValue_Object> root = TPersist_Json().TryParseJsonObject(aJson, &persist);
  if (!root) return;
  TBitsJob loaded;
  // Read into a separate record and copied only on success, so a failed conversion leaves the
  // reset value and not a half-filled job.
  if (persist.TryToRecord(root.get(), TypeOf<TBitsJob>(), nullptr, &loaded)) *this = loaded;
}

std::string TBitsJob::SaveToJson() const {
  TPersist persist;
  std::unique_ptr<TPersistValue> node = persist.FromRecord(this, TypeOf<TBitsJob>(), nullptr);
  return TPersist_Json::PrintValue(node.get(), psoCompact);
}

void TUpdateServiceUtils::DeleteTempFiles() { TUpdateUtils::DeleteDirectory(UpdateConfig().Paths().UpdateDownloadDir); }

std::string TUpdateServiceUtils::FileStatusToString(TUpdateFileStatus aFileStatus) {
  // The name without its "fs" prefix; a failed unpack has no text of its own.
  if (aFileStatus == TUpdateFileStatus::fsInstall_ErrorUncompress) return {};
  const std::string_view name = EnumToName(aFileStatus);
  // "fsDownload_Active" becomes "Download_Active". An empty name is passed through, because
  // substr(2) on it would raise std::out_of_range.
  return std::string(name.empty() ? name : name.substr(2));
}

std::string TUpdateServiceUtils::UpdateErrorToString(TUpdateError aUpdateError) {
  switch (aUpdateError) {
    case TUpdateError::ueNone: return "No Error";
    case TUpdateError::ueUnknown: return "Unknown Error";
    case TUpdateError::ueNoInternetConnection: return "No Internet Connection";
    case TUpdateError::ueBITSUnavailabe: return "BITS Unavailabe";
    case TUpdateError::ueBITSVersion: return "Wrong BITS Version";
    case TUpdateError::ueNotFound: return "HTTP 404 Not Found";
    case TUpdateError::ueProxyAuthRequired: return "HTTP 407 Proxy Auth Required";
    case TUpdateError::ueMetaManifestError: return "Meta Manifest Error";
    case TUpdateError::ueExceptionInThread: return "Exception in Thread";
  }
  // Reached for a value outside the enumeration; the switch has no default, so compilers can warn
  // when a new error lacks a text.
  return {};
}

// The times count days, hence the factor 86400. An age of 1.5 days gives exactly 129600 and is not
// yet expired; 1.6 days gives 138240 and is. A creation time in the future gives a negative age
// and never expires.
bool TUpdateServiceUtils::IsBITSJobExpired(TDateTime aCreationTime) {
  constexpr double cExpirySeconds = 129600;
  return (UpdateNow().Value - aCreationTime.Value) * 86400.0 > cExpirySeconds;
}

bool TUpdateServiceUtils::ForceDirectories(const std::string& aPath) {
  std::error_code ec;
  if (fs::is_directory(aPath, ec)) return true;
  try {
    fs::create_directories(aPath);
    return true;
  } catch (const std::exception& e) {
    // Another thread or process may have made the folder since the first test, which still counts
    // as success.
    if (fs::is_directory(aPath, ec)) return true;
    Log_Write("\tDirectory doesn't exist and couldn't be created: " + aPath);
    Log_Error(ExceptionText(e));
    return false;
  }
}

void TUpdateServiceUtils::LogFiles(const TUpdateFileList& aFiles, std::string_view aHeading) {
  // Parentheses matter: with braces this would be a two-character string instead of 50 dashes.
  const std::string rule(50, '-');
  const TDateTimeParts p = DecodeDateTime(UpdateNow().Value);
  const std::string now =
      fmt::format("{:04d}-{:02d}-{:02d} {:02d}:{:02d}:{:02d}", p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second);
  std::string block = rule + "\r\n" + now + "\t(" +
                      std::to_string(aFiles.size()) + ")\t" + std::string(aHeading) + "\r\n" + rule;
  // Each entry brings its own leading line break, so the block ends without one, and an empty list
  // ends at the second rule.
  for (const TUpdateFile& file : aFiles) block += "\r\n\t" + file.ToString();
  Log_Files(block);
}

}  // namespace korvant
