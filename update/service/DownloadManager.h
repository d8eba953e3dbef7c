#pragma once
// Runs one download operation of the update service: marks the records to fetch, starts the
// direct download (foreground, while allowed) or an engine job, takes the results back into the
// shared file list, falls back from direct to the engine, and cancels in three ways. The GUID of
// an unfinished module download survives a service stop in "update.resume.json".

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/ValueTypes.h"
#include "update/service/DownloadManagerIntf.h"
#include "update/service/UpdateServiceUtils.h"

namespace korvant {

class TDownloadThread;

class TDownloadManager : public IDownloadManager {
 public:
  // aFiles is the update manager's list; it must outlive the manager. With aLoop the events
  // arrive on that loop, else on the worker's thread.
  explicit TDownloadManager(TUpdateFileList& aFiles, TServiceEventLoop* aLoop = nullptr);
  // Detaches a running worker; no event follows.
  ~TDownloadManager() override;
  TDownloadManager(const TDownloadManager&) = delete;
  TDownloadManager& operator=(const TDownloadManager&) = delete;

  // Ignored while busy.
  void Download(std::int64_t aBytesTotal, TJobType aJobType, const std::string& aJobName,
                const std::string& aJobDescription) override;
  void ResumePreviousDownload(bool& aPreviousJob, bool& aJobResumed) override;
  void Cancel_User() override;
  void Cancel_KeepFiles() override;
  void Cancel_Shutdown() override;

  // Operations on any engine job; they log their failures and never raise.
  static void CancelJob(const TGUID& aJobGUID);
  static void CompleteJob(const TGUID& aJobGUID);
  static bool JobExists(const TGUID& aJobGUID);
  // The job's creation time; 0 when it is not found.
  static TDateTime GetJobCreationDate(const TGUID& aJobGUID);
  static std::string ResumeFileName();

  bool Foreground() const override;
  void SetForeground(bool aValue) override;
  TJobType JobType() const override;
  bool Busy() const;
  std::int32_t FilesDone() const override;
  std::int32_t FilesTotal() const override;
  std::int64_t BytesDone() const override;
  std::int64_t BytesTotal() const override;
  // Neither follows a cancel.
  void SetOnDone(TNotifyEvent aEvent) override;
  void SetOnError(TOnUpdateError aEvent) override;

 private:
  TUpdateFileList& fFiles;
  TServiceEventLoop* fLoop;
  std::shared_ptr<std::atomic<bool>> fAlive = std::make_shared<std::atomic<bool>>(true);
  TNotifyEvent fOnDone;
  TOnUpdateError fOnError;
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
  // Every stored job but the one resumed (aGUID when aFound) is cancelled; without a resumed one
  // the newest unexpired download job is adopted (aFound, aGUID, aCreated set).
  static void AdoptOrCancelStoredJobs(bool& aFound, TGUID& aGUID, TDateTime& aCreated);
  void FreeThread();
  void Save();
  bool Load(TGUID& aGUID, TDateTime& aCreationDate);
  std::shared_ptr<TDownloadThread> CurrentThread() const;
  // Runs the event on the loop (or here), unless the manager has gone by then.
  void Fire(std::function<void()> aEvent);
};

// Makes the engine's download manager of one operation; its events arrive on aLoop.
TDownloadManagerFactory EngineDownloadManagerFactory();

}  // namespace korvant
