#pragma once
// What the update manager asks of a download manager: one transfer operation on the shared
// file list, the resume of a transfer left by the last run, three ways to cancel, progress,
// and the end events. The download manager implements it; the update manager creates one per
// operation through a factory, so that either can be exercised on its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "update/service/ServiceEventLoop.h"
#include "update/service/UpdateServiceUtils.h"

namespace korvant {

// The name of the update's download job (the check's jobs have names of their own).
inline constexpr const char* cDownloadJobName = "Download";

class IDownloadManager {
 public:
  using TNotifyEvent = std::function<void(IDownloadManager& aSender)>;

  virtual ~IDownloadManager() = default;

  virtual void Download(std::int64_t aBytesTotal, TJobType aJobType, const std::string& aJobName,
                        const std::string& aJobDescription) = 0;
  virtual void ResumePreviousDownload(bool& aPreviousJob, bool& aJobResumed) = 0;
  // No event follows any of the three.
  virtual void Cancel_User() = 0;
  virtual void Cancel_KeepFiles() = 0;
  virtual void Cancel_Shutdown() = 0;

  virtual bool Foreground() const = 0;
  virtual void SetForeground(bool aValue) = 0;
  virtual TJobType JobType() const = 0;
  virtual std::int32_t FilesDone() const = 0;
  virtual std::int32_t FilesTotal() const = 0;
  virtual std::int64_t BytesDone() const = 0;
  virtual std::int64_t BytesTotal() const = 0;
  // Events arrive on the service's event loop.
  virtual void SetOnDone(TNotifyEvent aEvent) = 0;
  virtual void SetOnError(TOnUpdateError aEvent) = 0;
};

// Makes the download manager of one operation on aFiles.
using TDownloadManagerFactory =
    std::function<std::unique_ptr<IDownloadManager>(TUpdateFileList& aFiles, TServiceEventLoop& aLoop)>;

}  // namespace korvant
