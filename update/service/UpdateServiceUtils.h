#pragma once
// The service's shared types and small tools: the file entries one transfer carries between
// the update manager, the file check, the download manager and the installer; the statuses,
// job types and errors; the identifier of a transfer job; and the texts, the job expiry rule,
// folder creation, the download folder's removal and the file-list log.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumNames.h"
#include "core/EnumSet.h"
#include "core/ValueTypes.h"
#include "persist/PersistDeclare.h"

namespace korvant {

class TZlibHandler;

#define KORVANT_UPDATE_FILE_STATUS(X)                                                           \
  X(fsNA) X(fsCheck_NeedsUpdate) X(fsDownload_Active) X(fsDownload_Complete) X(fsDownload_Error) \
  X(fsInstall_Active) X(fsInstall_Complete) X(fsInstall_Error) X(fsInstall_ErrorUncompress)
KORVANT_DEFINE_ENUM(TUpdateFileStatus, std::uint8_t, KORVANT_UPDATE_FILE_STATUS);
using TUpdateFileStatusSet = TSet<TUpdateFileStatus>;

#define KORVANT_JOB_TYPE(X) X(jtUnknown) X(jtMetaManifest) X(jtFileCheck) X(jtDownload)
KORVANT_DEFINE_ENUM(TJobType, std::uint8_t, KORVANT_JOB_TYPE);

#define KORVANT_UPDATE_ERROR(X)                                                         \
  X(ueNone) X(ueUnknown) X(ueNoInternetConnection) X(ueBITSUnavailabe) X(ueBITSVersion) \
  X(ueNotFound) X(ueProxyAuthRequired) X(ueMetaManifestError) X(ueExceptionInThread)
KORVANT_DEFINE_ENUM(TUpdateError, std::uint8_t, KORVANT_UPDATE_ERROR);

using TOnUpdateError = std::function<void(TUpdateError aErrorType, const std::string& aAdditionalInfo)>;

struct TUpdateFile {
  std::string RemoteURL;  // where it comes from
  std::string LocalFile;  // where it finally belongs
  std::string TempFile;   // where the transfer writes it (the packed file in the download folder)
  TUpdateFileStatus Status = TUpdateFileStatus::fsNA;

  static TUpdateFile Create(std::string aRemoteURL, std::string aLocalFile, std::string aTempFile,
                            TUpdateFileStatus aStatus);
  // The status text, three tabs and LocalFile.
  std::string ToString() const;
};

class TUpdateFileList : public std::vector<TUpdateFile> {
 public:
  // Taken by whoever hands the list across threads; copies share it.
  std::mutex& Monitor() const { return *fMonitor; }

  std::size_t GetCount(TUpdateFileStatus aStatus) const;
  std::size_t GetCount(const TUpdateFileStatusSet& aStatusSet) const;
  // Unpacks every transferred entry into its LocalFile and deletes the packed file; false when
  // any entry failed to unpack (those are marked and the others still handled).
  bool UnCompress(TZlibHandler& aZlibHandler);

 private:
  std::shared_ptr<std::mutex> fMonitor = std::make_shared<std::mutex>();
};

struct TBitsJob {
  TGUID Guid;

  static TBitsJob Create(std::string_view aJson);
  // Reset first; a text that is a JSON object then fills the record.
  void LoadFromJson(std::string_view aJson);
  void Reset() { Guid = TGUID{}; }
  std::string SaveToJson() const;
};
KORVANT_PERSIST_RECORD(UpdateServiceUtils, TBitsJob, Guid);

class TUpdateServiceUtils {
 public:
  TUpdateServiceUtils() = delete;

  // Removes the update download folder with everything in it.
  static void DeleteTempFiles();
  static std::string FileStatusToString(TUpdateFileStatus aFileStatus);
  static std::string UpdateErrorToString(TUpdateError aUpdateError);
  // A job created more than 36 hours before now.
  static bool IsBITSJobExpired(TDateTime aCreationTime);
  // Never raises: a folder that cannot be made is logged and answers false.
  static bool ForceDirectories(const std::string& aPath);
  // One block in the files log: a rule, the time, the count and the heading, a rule, and one
  // line per entry.
  static void LogFiles(const TUpdateFileList& aFiles, std::string_view aHeading);
};

}  // namespace korvant
