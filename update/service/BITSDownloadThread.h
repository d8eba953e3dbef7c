#pragma once
// The download workers on the transfer engine: one puts every file marked for download into a
// new job and waits for it; the other reattaches, after a service restart, to the job an
// earlier run left behind. Both report per-file results in their own copy of the file list.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "update/service/BitsWrapper.h"
#include "update/service/DownloadThread.h"

namespace korvant {

class TBITSDownloadThread : public TDownloadThread {
 public:
  // A file-check job that received no byte in this time is given up.
  static constexpr double cFileCheckTimeoutSeconds = 180;

  ~TBITSDownloadThread() override;

  // Cancels every subscribed job (the engine deletes their temporary files).
  void Cancel() override;
  // Completes every subscribed job, so every fully transferred file is kept.
  void Cancel_KeepFiles() override;

  TGUID JobGUID() const;
  // The job folder; the service's when empty (tests use their own).
  std::string StoreDir;

 protected:
  TBITSDownloadThread() = default;

  // Opens the engine and the subscriber; false when the run cannot go on (error type set).
  bool OpenManager();
  void WaitForJob(const IBITSJob& aJob);
  void Complete(const IBITSJob& aJob);
  void OnJobTransferred(const IBITSJob& aJob);
  void OnJobError(const IBITSJob& aJob, const IBITSError& aError);
  void ProxySetup(const IBITSJob& aJob);
  void SetPriority(const IBITSJob& aJob, bool aForeground);
  virtual void UpdateFileStatus(const IBITSJob& aJob) = 0;
  void SetJobGUID(const TGUID& aGUID);

  IBITSManager fManager;
  std::unique_ptr<TBITSsubscriber> fSubscriber;
  TDateTime fJobStarted;
  // Guards the file records, which the engine's worker changes while the loop polls.
  std::mutex fFilesLock;
  // One job is completed or failed once, whether the engine or the polling loop gets there first.
  std::recursive_mutex fJobsLock;

 private:
  mutable std::mutex fGuidLock;
  TGUID fJobGUID;
  void EndWhenNoJobLeft();
};

class TBITSDownloadThread_New : public TBITSDownloadThread {
 public:
  TBITSDownloadThread_New(std::string aJobName, std::string aJobDescription)
      : fJobName(std::move(aJobName)), fJobDescription(std::move(aJobDescription)) {}
  ~TBITSDownloadThread_New() override { WaitFor(); }

  void Execute() override;

 protected:
  void UpdateFileStatus(const IBITSJob& aJob) override;

 private:
  std::string fJobName;
  std::string fJobDescription;
};

class TBITSDownloadThread_Resumed : public TBITSDownloadThread {
 public:
  explicit TBITSDownloadThread_Resumed(const TGUID& aJobGUID) { SetJobGUID(aJobGUID); }
  ~TBITSDownloadThread_Resumed() override { WaitFor(); }

  void Execute() override;

 protected:
  void UpdateFileStatus(const IBITSJob& aJob) override;
};

}  // namespace korvant
