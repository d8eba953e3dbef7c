#pragma once
// Runs one download operation of the update service: marks the records to fetch, starts the
// direct download (foreground, while allowed) or an engine job, takes the results back into the
// shared file list, falls back from direct to the engine, and cancels in three ways. The GUID of
// an unfinished module download survives a service stop in "update.resume.json".

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/ValueTypes.h"
#include "update/service/UpdateServiceUtils.h"

namespace korvant {

class TDownloadThread;

class TDownloadManager {
 public:
  // aFiles is the update manager's list; it must outlive the manager.
  explicit TDownloadManager(TUpdateFileList& aFiles);
  // Detaches a running worker; no event follows.
  ~TDownloadManager();
  TDownloadManager(const TDownloadManager&) = delete;
  TDownloadManager& operator=(const TDownloadManager&) = delete;

  // Ignored while busy.
  void Download(std::int64_t aBytesTotal, TJobType aJobType, const std::string& aJobName,
                const std::string& aJobDescription);
  void ResumePreviousDownload(bool& aPreviousJob, bool& aJobResumed);
  void Cancel_User();
  void Cancel_KeepFiles();
  void Cancel_Shutdown();

  // Operations on any engine job; they log their failures and never raise.
  static void CancelJob(const TGUID& aJobGUID);
  static void CompleteJob(const TGUID& aJobGUID);
  static bool JobExists(const TGUID& aJobGUID);
  // The job's creation time; 0 when it is not found.
  static TDateTime GetJobCreationDate(const TGUID& aJobGUID);
  static std::string ResumeFileName();

  bool Foreground() const;
  void SetForeground(bool aValue);
  TJobType JobType() const;
  bool Busy() const;
  std::int32_t FilesDone() const;
  std::int32_t FilesTotal() const;
  std::int64_t BytesDone() const;
  std::int64_t BytesTotal() const;

  // Called on the worker's thread after it ended; neither follows a cancel.
  std::function<void(TDownloadManager& aSender)> OnDone;
  TOnUpdateError OnError;

 private:
  TUpdateFileList& fFiles;
  mutable std::recursive_mutex fLock;  // the busy flag and the thread reference
  std::shared_ptr<TDownloadThread> fThread;
  bool fBusy = false;
  bool fForeground = false;
  bool fTryDirectDownload = true;
  TJobType fJobType = TJobType::jtUnknown;
  std::int64_t fBytesTotal = 0;
  std::int32_t fFilesTotal = 0;
  std::string fJobName;
  std::string fJobDescription;

  std::int32_t MarkForDownload(const TUpdateFileStatusSet& aStatusSet);
  void StartThread(const std::shared_ptr<TDownloadThread>& aThread);
  void TryBitsDownload();
  void OnThreadTerminate(TDownloadThread& aThread);
  // Takes the thread out under the lock; the caller detaches it outside the lock.
  std::shared_ptr<TDownloadThread> TakeThread();
  static void Detach(const std::shared_ptr<TDownloadThread>& aThread);
  void FreeThread();
  void Save();
  bool Load(TGUID& aGUID, TDateTime& aCreationDate);
  std::shared_ptr<TDownloadThread> CurrentThread() const;
};

}  // namespace korvant
