/*
 * Stands in for a transfer engine: a Download call moves no bytes and posts the error event to the
 * service loop instead. The manager and the posted closure share a heap flag, which a cancel or
 * the destructor clears to silence an event still queued.
 */
#include "update/service/UnavailableDownloadManager.h"

#include "update/common/UpdateLog.h"

namespace korvant {

namespace {

class TUnavailableDownloadManager : public IDownloadManager {
 public:
  explicit TUnavailableDownloadManager(TServiceEventLoop& aLoop) : fLoop(aLoop) {}
  // A queued closure holds its own reference to the flag, so it can read false after this object
  // is gone.
  ~TUnavailableDownloadManager() override { *fAlive = false; }

  void Download(std::int64_t, TJobType aJobType, const std::string&, const std::string&) override {
    fJobType = aJobType;
    Log_Write("\tNo download engine in this build");
    fLoop.Post([this, alive = fAlive] {
      if (!*alive) return;
      // Called through a copy, since the handler may replace or clear fOnError while it runs.
      if (auto e = fOnError) e(TUpdateError::ueUnknown, "");
    });
  }
  void ResumePreviousDownload(bool& aPreviousJob, bool& aJobResumed) override { aPreviousJob = aJobResumed = false; }
  // Nothing sets the flag back to true, so a new job after a cancel needs a new manager.
  void Cancel_User() override { *fAlive = false; }
  void Cancel_KeepFiles() override { *fAlive = false; }
  void Cancel_Shutdown() override { *fAlive = false; }
  bool Foreground() const override { return fForeground; }
  void SetForeground(bool aValue) override { fForeground = aValue; }
  TJobType JobType() const override { return fJobType; }
  std::int32_t FilesDone() const override { return 0; }
  std::int32_t FilesTotal() const override { return 0; }
  std::int64_t BytesDone() const override { return 0; }
  std::int64_t BytesTotal() const override { return 0; }
  void SetOnDone(TNotifyEvent aEvent) override { fOnDone = std::move(aEvent); }
  void SetOnError(TOnUpdateError aEvent) override { fOnError = std::move(aEvent); }

 private:
  TServiceEventLoop& fLoop;
  std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
  TJobType fJobType = TJobType::jtUnknown;
  bool fForeground = false;
  TNotifyEvent fOnDone;
  TOnUpdateError fOnError;
};

}  // namespace

TDownloadManagerFactory UnavailableDownloadManagerFactory() {
  return [](TUpdateFileList&, TServiceEventLoop& aLoop) -> std::unique_ptr<IDownloadManager> {
    return std::make_unique<TUnavailableDownloadManager>(aLoop);
  };
}

}  // namespace korvant
