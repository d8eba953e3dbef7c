/*
 * Runs a download job on a thread of its own: it opens a manager and a subscriber, creates or
 * looks up the job, sets the proxy, subscribes and then polls in WaitForJob. A job ends through
 * the subscriber's events or through the polling loop; Complete and OnJobError then settle the
 * file records and terminate the thread once no job is left. fJobsLock serialises these endings
 * and fFilesLock guards the records; where both are needed, fJobsLock is taken first, and new code
 * must keep that order.
 */
#include "update/service/BITSDownloadThread.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "update/common/UpdateClock.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateLog.h"
#include "update/common/UpdateSettings.h"
#include "update/common/UpdateUtils.h"

namespace korvant {

namespace fs = std::filesystem;

namespace {

using enum TUpdateFileStatus;
// Handlers are wanted only for the end of a job; progress is polled in WaitForJob.
constexpr std::uint32_t cJobNotifyFlags = BG_NOTIFY_JOB_TRANSFERRED | BG_NOTIFY_JOB_ERROR;

// Empty text counts as blank too, because the search then finds nothing.
bool BitsBlank(const std::string& aText) { return aText.find_first_not_of(" \t\r\n") == std::string::npos; }

// The characters are overwritten first, since clear only resets the length and may leave them in
// the buffer. Other copies of the text are not touched.
void ZeroText(std::string& aText) {
  std::fill(aText.begin(), aText.end(), '\0');
  aText.clear();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TBITSDownloadThread

TBITSDownloadThread::~TBITSDownloadThread() {
  // Execute uses the subscriber and the manager, so the thread must have ended before either is
  // released.
  WaitFor();
  try {
    // Carries out a cancellation that was set after the loop's last look. Cancel rethrows, and an
    // exception must not leave a destructor.
    if (Canceled && fSubscriber) Cancel();
  } catch (const std::exception& e) {
    Log_Error(ExceptionText(e));
  }
  // A handler still running on the engine's worker reads fSubscriber: it must have ended before
  // the pointer is cleared (reset clears it before the subscriber's own destructor waits).
  if (fSubscriber) fSubscriber->StopHandlers();
  fSubscriber.reset();
  fManager.reset();
}

// Returns a copy made under the lock, so the id can be asked for while Execute stores it.
TGUID TBITSDownloadThread::JobGUID() const {
  std::lock_guard lock(fGuidLock);
  return fJobGUID;
}

void TBITSDownloadThread::SetJobGUID(const TGUID& aGUID) {
  std::lock_guard lock(fGuidLock);
  fJobGUID = aGUID;
}

// On false the error type is already set, and the Execute methods simply return.
bool TBITSDownloadThread::OpenManager() {
  try {
    fManager = std::make_shared<TBITSManager>(StoreDir);
  } catch (const EBITSException& e) {
    SetErrorType(TUpdateError::ueBITSUnavailabe);
    Log_Error(std::string("EBITSException: ") + e.what());
    return false;
  }
  fManager->SetRaiseExceptions(true);
  // A negative HRESULT means failure; the manager can exist and still be unusable.
  if (fManager->GetLastResult() < 0) {
    SetErrorType(TUpdateError::ueBITSUnavailabe);
    return false;
  }
  // The handlers capture this, which is why the destructor stops them before the object goes away.
  fSubscriber = std::make_unique<TBITSsubscriber>(fManager);
  fSubscriber->OnJobTransferred = [this](const IBITSJob& aJob) { OnJobTransferred(aJob); };
  fSubscriber->OnJobError = [this](const IBITSJob& aJob, const IBITSError& aError) { OnJobError(aJob, aError); };
  return true;
}

void TBITSDownloadThread::SetPriority(const IBITSJob& aJob, bool aForeground) {
  // A job may end between two looks at it (its last file arrived and it was completed): that
  // job has no priority left to set, and its end is no error.
  const bool raise = aJob->GetRaiseExceptions();
  aJob->SetRaiseExceptions(false);
  if (!aJob->SetPriority(aForeground ? BG_JOB_PRIORITY::BG_JOB_PRIORITY_FOREGROUND
                                     : BG_JOB_PRIORITY::BG_JOB_PRIORITY_NORMAL))
    Log_Write("\tPriority not set: " + aJob->GetLastErrorMessage());
  aJob->SetRaiseExceptions(raise);
}

// Looks every 100 ms until the thread is terminated or a cancellation is carried out. The normal
// end comes from EndWhenNoJobLeft, which may run on the engine's worker.
void TBITSDownloadThread::WaitForJob(const IBITSJob& aJob) {
  TLogScope scope("TBITSDownloadThread.WaitForJob");
  // Remembers the value last applied, so the priority is set only on a change; Execute has already
  // set the first one.
  bool foreground = Foreground;
  while (!Terminated()) {
    if (Canceled) {
      Cancel();
      break;
    }
    if (Canceled_KeepFiles) {
      Cancel_KeepFiles();
      break;
    }
    if (Foreground != foreground) {
      Log_Write("\tForeground changed");
      foreground = Foreground;
      SetPriority(aJob, foreground);
    }
    // Once the job is gone from the table its sums are 0: the last values stay.
    if (!fSubscriber->Jobs().empty()) {
      SetFilesDone(static_cast<std::int32_t>(fSubscriber->GetCompletedFileCount()));
      SetBytesDone(fSubscriber->GetBytesDownloaded());
    }
    BG_JOB_PROGRESS progress;
    const bool raise = aJob->GetRaiseExceptions();
    // The job may already have ended, which here is no error: GetProgress then answers false and
    // the timeout test is skipped. The job's former setting is put back afterwards.
    aJob->SetRaiseExceptions(false);
    const bool known = aJob->GetProgress(progress);
    aJob->SetRaiseExceptions(raise);
    // UpdateNow counts in days, so the difference times 86400 gives seconds: 0.001 days are 86.4
    // seconds. Only a file check that has not received a single byte can time out; larger
    // downloads may wait.
    if (known && progress.BytesTransferred == 0 && JobType == TJobType::jtFileCheck &&
        (UpdateNow().Value - fJobStarted.Value) * 86400.0 > cFileCheckTimeoutSeconds) {
      SetErrorType(TUpdateError::ueNoInternetConnection);
      SetErrorInfo("Timeout after " + std::to_string(static_cast<int>(cFileCheckTimeoutSeconds)) + " seconds");
      Log_Write("\t" + ErrorInfo());
      // Settles the job as it stands, so files not transferred become fsDownload_Error.
      Complete(aJob);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

void TBITSDownloadThread::EndWhenNoJobLeft() {
  if (!fSubscriber->Jobs().empty()) return;
  Log_Write("\tAll jobs done");
  // Ends WaitForJob at its next test of Terminated, after at most one pause.
  Terminate();
}

void TBITSDownloadThread::Complete(const IBITSJob& aJob) {
  TLogScope scope("TBITSDownloadThread.Complete");
  // The engine's notification and the polling loop may both get here for one job.
  std::lock_guard lock(fJobsLock);
  const auto jobs = fSubscriber->Jobs();
  // Jobs are compared by id, not by interface pointer. One that is no longer subscribed has been
  // dealt with, so a late second caller leaves here without touching the records.
  const bool subscribed = std::any_of(jobs.begin(), jobs.end(), [&](const IBITSJob& j) { return j->GetJob() == aJob->GetJob(); });
  if (!subscribed) return;
  try {
    // Taken before UpdateFileStatus changes anything. With records error, active, active it holds
    // false, true, true, and the check below leaves the first alone. The inner block frees
    // fFilesLock, which UpdateFileStatus takes itself.
    std::vector<bool> open;  // the records this job may decide
    {
      std::lock_guard files(fFilesLock);
      for (const TUpdateFile& file : Files()) open.push_back(file.Status == fsDownload_Active);
    }
    UpdateFileStatus(aJob);
    fSubscriber->DefaultOnJobTransferred(aJob);
    // A record counts as complete only when its file really took its place.
    std::lock_guard files(fFilesLock);
    for (std::size_t i = 0; i < Files().size(); ++i) {
      TUpdateFile& file = Files()[i];
      std::error_code ec;
      // An index beyond open belongs to a record that UpdateFileStatus has just appended, as the
      // resumed thread does: with 0 records before and 2 after, both are checked.
      if ((i >= open.size() || open[i]) && file.Status == fsDownload_Complete && !fs::exists(file.TempFile, ec))
        file.Status = fsDownload_Error;
    }
  } catch (const std::exception& e) {
    Log_Error(ExceptionText(e));
    throw;
  }
  EndWhenNoJobLeft();
}

void TBITSDownloadThread::OnJobTransferred(const IBITSJob& aJob) {
  TLogScope scope("TBITSDownloadThread.OnJobTransferred");
  Complete(aJob);
}

void TBITSDownloadThread::OnJobError(const IBITSJob& aJob, const IBITSError& aError) {
  TLogScope scope("TBITSDownloadThread.OnJobError");
  std::lock_guard lock(fJobsLock);
  // The general error comes first; the codes 404 and 407 replace it below with a more exact one.
  SetErrorType(TUpdateError::ueUnknown);
  try {
    // Logging must not throw here, or the job would be neither cancelled nor unsubscribed.
    aJob->SetRaiseExceptions(false);
    Log_Error(aJob->GetLogString());
    aError->SetRaiseExceptions(false);
    Log_Error(aError->GetLogString());
    if (IBITSFile file = aError->GetFile()) {
      SetErrorInfo(file->GetLogString(true));
      Log_Error(file->GetLogString(false));
    }
  } catch (const std::exception& e) {
    Log_Error(ExceptionText(e));
  }
  BG_ERROR_CONTEXT context;
  HRESULT code = S_OK;
  if (aError->GetError(context, code)) {
    if (code == BG_E_HTTP_ERROR_404) SetErrorType(TUpdateError::ueNotFound);
    if (code == BG_E_HTTP_ERROR_407) SetErrorType(TUpdateError::ueProxyAuthRequired);
  }
  // The records are settled while the job can still list its files; only then is it cancelled and
  // unsubscribed.
  UpdateFileStatus(aJob);
  aJob->Cancel();
  fSubscriber->Unsubscribe(aJob);
  EndWhenNoJobLeft();
}

void TBITSDownloadThread::Cancel() {
  TLogScope scope("TBITSDownloadThread.Cancel");
  std::lock_guard lock(fJobsLock);
  if (!fSubscriber) return;
  try {
    for (const IBITSJob& job : fSubscriber->Jobs()) {
      // A failed Cancel then throws before Unsubscribe, so that job stays subscribed. The
      // exception is logged and passed on. File records are not changed here.
      job->SetRaiseExceptions(true);
      job->Cancel();
      fSubscriber->Unsubscribe(job);
    }
  } catch (const std::exception& e) {
    Log_Error(ExceptionText(e));
    throw;
  }
}

// Ends the jobs through Complete, so files that have arrived are kept and the others become
// errors. fJobsLock is not taken here because Complete takes it for each job.
void TBITSDownloadThread::Cancel_KeepFiles() {
  TLogScope scope("TBITSDownloadThread.Cancel_KeepFiles");
  if (!fSubscriber) return;
  for (const IBITSJob& job : fSubscriber->Jobs()) {
    if (Terminated()) break;
    Complete(job);
  }
}

// Picks one of three ways: the manual proxy, the automatic one or the engine's own detection.
// Manual with a blank address falls through to detection, even when Auto_Address is filled.
void TBITSDownloadThread::ProxySetup(const IBITSJob& aJob) {
  TProxySettings proxy = TUpdateSettings::LoadProxySettings();
  using enum BG_AUTH_SCHEME;
  const auto setCredentials = [&](BG_AUTH_SCHEME aScheme, const std::optional<std::string>& aUser,
                                  const std::optional<std::string>& aPassword) {
    // The struct holds its own copies of name and password, so these are overwritten after the
    // call; the originals in proxy are still needed by the loop below.
    BG_AUTH_CREDENTIALS credentials{BG_AUTH_TARGET::BG_AUTH_TARGET_PROXY, aScheme, aUser, aPassword};
    aJob->SetCredentials(credentials);
    if (credentials.UserName) ZeroText(*credentials.UserName);
    if (credentials.Password) ZeroText(*credentials.Password);
  };
  if (proxy.Manual && !BitsBlank(proxy.Manual_Address)) {
    const std::string server = proxy.GetManualProxyServer();
    aJob->SetProxySettings(BG_JOB_PROXY_USAGE::BG_JOB_PROXY_USAGE_OVERRIDE, server);
    Log_Write("\tBG_JOB_PROXY_USAGE_OVERRIDE (Manual): " + server);
    setCredentials(BG_AUTH_SCHEME_NTLM, std::nullopt, std::nullopt);
    setCredentials(BG_AUTH_SCHEME_NEGOTIATE, std::nullopt, std::nullopt);
    if (proxy.Manual_Auth) {
      Log_Write("\tManual_Auth = 1");
      const bool both = !BitsBlank(proxy.Manual_Username) && !BitsBlank(proxy.Manual_Password);
      for (BG_AUTH_SCHEME scheme : {BG_AUTH_SCHEME_BASIC, BG_AUTH_SCHEME_DIGEST, BG_AUTH_SCHEME_NTLM,
                                    BG_AUTH_SCHEME_NEGOTIATE, BG_AUTH_SCHEME_PASSPORT}) {
        // With a name but a blank password both is false, and only NTLM and Negotiate are set;
        // with both filled all five schemes are. For those two this replaces the empty credentials
        // set above.
        const bool always = scheme == BG_AUTH_SCHEME_NTLM || scheme == BG_AUTH_SCHEME_NEGOTIATE;
        if (always || both) setCredentials(scheme, proxy.Manual_Username, proxy.Manual_Password);
      }
    }
  } else if (!proxy.Manual && !BitsBlank(proxy.Auto_Address)) {
    const std::string server = proxy.GetAutoProxyServer();
    aJob->SetProxySettings(BG_JOB_PROXY_USAGE::BG_JOB_PROXY_USAGE_OVERRIDE, server);
    Log_Write("\tBG_JOB_PROXY_USAGE_OVERRIDE (Auto): " + server);
    setCredentials(BG_AUTH_SCHEME_NTLM, std::nullopt, std::nullopt);
    setCredentials(BG_AUTH_SCHEME_NEGOTIATE, std::nullopt, std::nullopt);
  } else {
    aJob->SetProxySettings(BG_JOB_PROXY_USAGE::BG_JOB_PROXY_USAGE_AUTODETECT);
    Log_Write("\tBG_JOB_PROXY_USAGE_AUTODETECT");
  }
  // Comes last because the loop above still reads these two.
  ZeroText(proxy.Manual_Username);
  ZeroText(proxy.Manual_Password);
}

// ---------------------------------------------------------------------------------------------
// A new job

void TBITSDownloadThread_New::Execute() {
  if (Terminated()) return;
  TLogScope scope("TBITSDownloadThread_New.Execute");
  try {
    if (!OpenManager()) return;
    // With nothing to fetch the thread ends without a job and without an error.
    if (Files().GetCount(fsDownload_Active) == 0) return;
    const std::string name = TCustomUpdateConfig::FormatBitsJobName(fJobName, UpdateNow());
    IBITSJob job = fManager->CreateJob(name);
    if (!job) {
      Log_Write("\tCould not create BITS job");
      Log_Error(fManager->GetLastErrorMessage());
      SetErrorType(TUpdateError::ueUnknown);
      return;
    }
    // From here a failing job call throws into the handlers below, which is why the following
    // results are not tested.
    job->SetRaiseExceptions(true);
    Log_Write("\tBITS job created");
    SetJobGUID(job->GetJob());
    job->SetDescription(fJobDescription);
    SetPriority(job, Foreground);
    ProxySetup(job);
    TBITSFileList list;
    {
      std::lock_guard lock(fFilesLock);
      for (TUpdateFile& file : Files()) {
        if (file.Status != fsDownload_Active) continue;
        std::string url = file.RemoteURL;
        // Only the requested address changes; the record keeps its RemoteURL. UpdateFileStatus
        // finds the record again by TempFile.
        if (UpdateConfig().UseCacheBusting()) url = TUpdateUtils::GetUrlWithCacheBusting(url);
        const std::string folder = fs::path(file.TempFile).parent_path().string();
        if (TUpdateServiceUtils::ForceDirectories(folder)) {
          list.AddFile(url, file.TempFile);
        } else {
          // One folder that cannot be made costs only this file; the rest are still added to the
          // job.
          file.Status = fsDownload_Error;
          Log_Write("\tError ForceDirectories: " + folder);
        }
      }
    }
    job->AddFiles(list);
    Log_Write("\t" + job->GetLogString());
    // Subscribed before Resume, as a short job could otherwise end before its handlers are
    // attached.
    fSubscriber->Subscribe(job, cJobNotifyFlags);
    // The file check timeout in WaitForJob counts from here.
    fJobStarted = UpdateNow();
    job->Resume();
    WaitForJob(job);
  } catch (const std::exception& e) {
    SetErrorType(TUpdateError::ueExceptionInThread);
    Log_Error("TBITSDownloadThread_New.Execute: Error " + ExceptionText(e));
  } catch (...) {
    SetErrorType(TUpdateError::ueExceptionInThread);
    Log_Error("TBITSDownloadThread_New.Execute: Error Untyped Exception");
  }
}

void TBITSDownloadThread_New::UpdateFileStatus(const IBITSJob& aJob) {
  if (!aJob) {
    Log_Write("\taJob = nil");
    return;
  }
  std::lock_guard lock(fFilesLock);
  for (auto files = aJob->GetEnumerator(); files.MoveNext();) {
    IBITSFile file = files.Current();
    std::string localName;
    if (!file->GetLocalName(localName)) continue;
    for (TUpdateFile& record : Files()) {
      // Only active records are settled, so an earlier result is not overwritten. If two records
      // share a TempFile, the job's first such file settles the first record and the next file the
      // second.
      if (record.Status != fsDownload_Active || record.TempFile != localName) continue;
      // A file not transferred by now counts as failed; the timeout and Cancel_KeepFiles rely on
      // this.
      record.Status = file->GetIsFileTransfered() ? fsDownload_Complete : fsDownload_Error;
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// A job left behind by an earlier run

void TBITSDownloadThread_Resumed::Execute() {
  if (Terminated()) return;
  TLogScope scope("TBITSDownloadThread_Resumed.Execute");
  try {
    if (!OpenManager()) return;
    // The id must have been set before the thread runs; it is the only link to the earlier job.
    IBITSJob job = fManager->GetJob(JobGUID());
    if (!job) {
      Log_Write("\tCould not find BITS job");
      Log_Error(fManager->GetLastErrorMessage());
      SetErrorType(TUpdateError::ueUnknown);
      return;
    }
    job->SetRaiseExceptions(true);
    Log_Write("\tBITS job resumed");
    // Credentials never outlive the process: they come from the current proxy file.
    ProxySetup(job);
    fSubscriber->Subscribe(job, cJobNotifyFlags);
    // If everything arrived earlier, the job is completed directly and WaitForJob is never
    // entered.
    if (fSubscriber->AllFilesDone()) {
      Log_Write("\t" + job->GetLogString());
      OnJobTransferred(job);
      return;
    }
    // The totals come from the subscriber, so they can be read only after Subscribe.
    SetFilesTotal(static_cast<std::int32_t>(fSubscriber->GetTotalFileCount()));
    SetBytesTotal(fSubscriber->GetTotalBytes());
    SetPriority(job, Foreground);
    Log_Write("\t" + job->GetLogString());
    // Counts from this run, not from the job's creation; otherwise an old job could time out at
    // once.
    fJobStarted = UpdateNow();
    WaitForJob(job);
  } catch (const std::exception& e) {
    SetErrorType(TUpdateError::ueExceptionInThread);
    Log_Error("TBITSDownloadThread_Resumed.Execute: Error " + ExceptionText(e));
  } catch (...) {
    SetErrorType(TUpdateError::ueExceptionInThread);
    Log_Error("TBITSDownloadThread_Resumed.Execute: Error Untyped Exception");
  }
}

// Nothing is left of the earlier run's records, so they are built from the job's own file list and
// appended instead of matched. A file without a readable remote or local name gets no record.
void TBITSDownloadThread_Resumed::UpdateFileStatus(const IBITSJob& aJob) {
  if (!aJob) {
    Log_Write("\taJob = nil");
    return;
  }
  std::lock_guard lock(fFilesLock);
  for (auto files = aJob->GetEnumerator(); files.MoveNext();) {
    IBITSFile file = files.Current();
    std::string remote, local;
    if (!file->GetRemoteName(remote) || !file->GetLocalName(local)) continue;
    Files().push_back(TUpdateFile::Create(remote, local, local,
                                          file->GetIsFileTransfered() ? fsDownload_Complete : fsDownload_Error));
  }
}

}  // namespace korvant
