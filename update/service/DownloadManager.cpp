/*
 * Runs one download at a time: Download picks a direct or an engine worker, StartThread gives it a
 * copy of the records, and OnThreadTerminate takes the results back and informs the owner through
 * Fire. At shutdown Save records an engine job of type jtDownload, which ResumePreviousDownload
 * finds again through Load. fLock guards fBusy, fThread and the handlers and is taken before
 * fFiles.Monitor(). It has to be recursive, because OnThreadTerminate calls TryBitsDownload while
 * holding it, and it must be free whenever Detach waits for a worker's notification.
 */
#include "update/service/DownloadManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "persist/PersistFile.h"
#include "persist/xPers.h"
#include "persist/xPersBackendJson.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateLog.h"
#include "update/service/BITSDownloadThread.h"
#include "update/service/DirectDownloadThread.h"

namespace korvant {

namespace fs = std::filesystem;

namespace {

using enum TUpdateFileStatus;

const char* BoolText(bool aValue) { return aValue ? "True" : "False"; }

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened raises, and Save
// and Load catch that.
std::string ReadText(const std::string& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read " + aFile);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The record in the indented form of the resume file.
std::string ResumeRecordText(const TBitsJob& aJob) {
  TPersist persist;
  std::unique_ptr<TPersistValue> node = persist.FromRecord(&aJob, TypeOf<TBitsJob>(), nullptr);
  return TPersist_Json::PrintValue(node.get(), psoPrettyPrint);
}

// Reads the GUID of the resume file; raises when the file is there but cannot be read.
TGUID ReadResumeGuid(const std::string& aFile) {
  const std::string text = ReadText(aFile);
  return TBitsJob::Create(text).Guid;
}

// Runs aCall with a manager of the service's job store; the errors are logged under aPrefix.
template <class F>
void WithManager(const std::string& aPrefix, F&& aCall) {
  // The TBITSManager constructor raises when the store cannot be opened, so it stands inside the
  // guard. aCall then does not run and the caller keeps its preset result, for example false in
  // JobExists.
  try {
    TBITSManager manager;
    aCall(manager);
  } catch (const std::exception& e) {
    Log_Error(aPrefix + ExceptionText(e));
  } catch (...) {
    Log_Error(aPrefix + "Untyped Exception");
  }
}

}  // namespace

TDownloadManager::TDownloadManager(TUpdateFileList& aFiles, TServiceEventLoop* aLoop)
    : fFiles(aFiles), fLoop(aLoop) {}

// Clearing fAlive first disarms events that are already posted to the loop; FreeThread then cuts
// the worker's way back into this object.
TDownloadManager::~TDownloadManager() {
  *fAlive = false;
  FreeThread();
}

void TDownloadManager::SetOnDone(TNotifyEvent aEvent) {
  // OnThreadTerminate copies the handler into its event, so a handler set later does not change an
  // event that is already on its way.
  std::lock_guard lock(fLock);
  fOnDone = std::move(aEvent);
}

void TDownloadManager::SetOnError(TOnUpdateError aEvent) {
  std::lock_guard lock(fLock);
  fOnError = std::move(aEvent);
}

void TDownloadManager::Fire(std::function<void()> aEvent) {
  // Without a loop the event runs in the calling thread, before Fire returns.
  if (fLoop == nullptr) {
    aEvent();
    return;
  }
  // The closure owns a share of the flag and can test it after the manager is gone. The done event
  // captures this, so it must not run then.
  fLoop->Post([alive = fAlive, event = std::move(aEvent)] {
    if (*alive) event();
  });
}

TDownloadManagerFactory EngineDownloadManagerFactory() {
  return [](TUpdateFileList& aFiles, TServiceEventLoop& aLoop) -> std::unique_ptr<IDownloadManager> {
    return std::make_unique<TDownloadManager>(aFiles, &aLoop);
  };
}

std::string TDownloadManager::ResumeFileName() {
  return (fs::path(UpdateConfig().Paths().UpdateConfigDir) / TCustomUpdateConfig::FileName_LastBitsJob()).string();
}

// ---------------------------------------------------------------------------------------------
// Properties

std::shared_ptr<TDownloadThread> TDownloadManager::CurrentThread() const {
  // Null when no download runs, which makes the four progress getters below answer 0.
  std::lock_guard lock(fLock);
  return fBusy ? fThread : nullptr;
}

bool TDownloadManager::Foreground() const {
  std::lock_guard lock(fLock);
  return fForeground;
}

void TDownloadManager::SetForeground(bool aValue) {
  std::lock_guard lock(fLock);
  fForeground = aValue;
  // Reaches a running worker too, but does not change its kind: the choice between direct and
  // engine is made in Download.
  if (fThread) fThread->Foreground = aValue;
}

TJobType TDownloadManager::JobType() const {
  std::lock_guard lock(fLock);
  return fJobType;
}

bool TDownloadManager::Busy() const {
  std::lock_guard lock(fLock);
  return fBusy;
}

// The thread object stays alive while it is read, even when it ends meanwhile.
std::int32_t TDownloadManager::FilesDone() const {
  const auto thread = CurrentThread();
  return thread ? thread->FilesDone() : 0;
}
std::int32_t TDownloadManager::FilesTotal() const {
  const auto thread = CurrentThread();
  return thread ? thread->FilesTotal() : 0;
}
std::int64_t TDownloadManager::BytesDone() const {
  const auto thread = CurrentThread();
  return thread ? thread->BytesDone() : 0;
}
std::int64_t TDownloadManager::BytesTotal() const {
  const auto thread = CurrentThread();
  return thread ? thread->BytesTotal() : 0;
}

// ---------------------------------------------------------------------------------------------
// Starting

std::int32_t TDownloadManager::MarkForDownload(const TUpdateFileStatusSet& aStatusSet) {
  // The callers hold fFiles.Monitor(). With the set {fsCheck_NeedsUpdate} and three records of
  // which two have that status, those two become active and the result is 2; the third keeps its
  // status.
  std::int32_t count = 0;
  for (TUpdateFile& file : fFiles) {
    if (!aStatusSet.Contains(file.Status)) continue;
    file.Status = fsDownload_Active;
    ++count;
  }
  return count;
}

void TDownloadManager::StartThread(const std::shared_ptr<TDownloadThread>& aThread) {
  // Everything is handed over before Start, because the worker may read it at once. The callers
  // hold fLock, so even a worker that ends immediately waits in OnThreadTerminate until the start
  // is complete.
  aThread->SetOnTerminate([this](TDownloadThread& aEnded) { OnThreadTerminate(aEnded); });
  aThread->JobType = fJobType;
  // The cast assigns only the vector part of the list object. From here on the worker changes its
  // own copy, and fFiles sees none of it before takeRecords.
  static_cast<std::vector<TUpdateFile>&>(aThread->Files()) = fFiles;
  aThread->SetFilesTotal(fFilesTotal);
  aThread->SetBytesTotal(fBytesTotal);
  aThread->Foreground = fForeground;
  fThread = aThread;
  aThread->Start(aThread);  // frees itself when it has ended and nobody holds it
}

void TDownloadManager::Download(std::int64_t aBytesTotal, TJobType aJobType, const std::string& aJobName,
                                const std::string& aJobDescription) {
  TLogScope scope("TDownloadManager.Download");
  std::lock_guard lock(fLock);
  // A call during a running download is dropped without an event, and its arguments are not kept.
  if (fBusy) return;
  Log_Write("\tDownload " + std::string(50, '-'));
  Log_Write(std::string("\tForeground = ") + BoolText(fForeground));
  Log_Write(std::string("\tTryDirectDownload = ") + BoolText(fTryDirectDownload));
  fBusy = true;
  fJobType = aJobType;
  fBytesTotal = aBytesTotal;
  fJobName = aJobName;
  fJobDescription = aJobDescription;
  std::lock_guard files(fFiles.Monitor());
  // A count of 0 still starts a worker, so the owner hears of the end in the usual way.
  fFilesTotal = MarkForDownload({fsCheck_NeedsUpdate});
  if (fForeground && fTryDirectDownload)
    StartThread(std::make_shared<TDirectDownloadThread>());
  else
    StartThread(std::make_shared<TBITSDownloadThread_New>(fJobName, fJobDescription));
}

void TDownloadManager::TryBitsDownload() {
  TLogScope scope("TDownloadManager.TryBitsDownload");
  std::lock_guard lock(fLock);
  // OnThreadTerminate clears fBusy before it calls this; otherwise the fallback would stop here.
  // Job name, description and fBytesTotal are still those given to Download.
  if (fBusy) return;
  fBusy = true;
  std::lock_guard files(fFiles.Monitor());
  // The direct thread's results were not taken over: the engine fetches every record again.
  fFilesTotal = MarkForDownload({fsCheck_NeedsUpdate, fsDownload_Active, fsDownload_Error});
  // If the direct worker finished two of three files, all three are still fsDownload_Active in
  // fFiles, so this worker starts with a total of 3.
  StartThread(std::make_shared<TBITSDownloadThread_New>(fJobName, fJobDescription));
}

// ---------------------------------------------------------------------------------------------
// The end of a worker

void TDownloadManager::OnThreadTerminate(TDownloadThread& aThread) {
  TLogScope scope("TDownloadManager.OnThreadTerminate");
  std::function<void()> event;
  {
    std::unique_lock lock(fLock);
    if (fThread.get() != &aThread) return;  // detached meanwhile
    // Keeps the worker alive to the end of this block, since the branches below release fThread
    // while the object is still in use.
    const std::shared_ptr<TDownloadThread> thread = fThread;
    fBusy = false;
    try {
      const TUpdateError errorType = thread->ErrorType();
      const bool direct = dynamic_cast<TDirectDownloadThread*>(thread.get()) != nullptr;
      const auto takeRecords = [&] {
        std::lock_guard files(fFiles.Monitor());
        static_cast<std::vector<TUpdateFile>&>(fFiles) = thread->Files();
      };
      if (errorType == TUpdateError::ueNone) {
        Log_Write("\tThread terminated: ueNone");
        takeRecords();
        fThread.reset();
        event = [this, onDone = fOnDone] {
          if (onDone) onDone(*this);
        };
      } else {
        if (errorType == TUpdateError::ueExceptionInThread)
          Log_Write("\tThread terminated: Error ueExceptionInThread");
        else
          Log_Write("\tThread terminated: Error " + TUpdateServiceUtils::UpdateErrorToString(errorType));
        if (direct) {
          Log_Write("\tDirect Download failed");
          // The direct test comes first, so an exception in the direct worker leads here as well.
          // With the flag off, a following Download goes straight to the engine. No event is set:
          // the owner hears only how the engine worker ends.
          fTryDirectDownload = false;
          thread->Cancel_KeepFiles();
          fThread.reset();
          TryBitsDownload();
        } else if (errorType == TUpdateError::ueExceptionInThread) {
          // After an exception the worker's records are not taken over and fFiles stays as it was.
          // The owner gets ueUnknown with an empty text.
          thread->Cancel();
          fThread.reset();
          event = [onError = fOnError] {
            if (onError) onError(TUpdateError::ueUnknown, {});
          };
        } else {
          // An ordinary failure still brings the records back, so the owner can see from each
          // status which files arrived and which failed.
          takeRecords();
          const std::string info = thread->ErrorInfo();
          fThread.reset();
          event = [onError = fOnError, errorType, info] {
            if (onError) onError(errorType, info);
          };
        }
      }
    } catch (const std::exception& e) {
      Log_Error("Error accessing fThread: " + ExceptionText(e));
      fThread.reset();
      // Even when handling the end fails the owner gets an event; without it, it would wait for a
      // result that never comes.
      event = [onError = fOnError] {
        if (onError) onError(TUpdateError::ueUnknown, {});
      };
    }
  }
  // Outside the lock: the owner may discard this manager in its handler.
  if (event) Fire(std::move(event));
}

// ---------------------------------------------------------------------------------------------
// Cancelling

std::shared_ptr<TDownloadThread> TDownloadManager::TakeThread() {
  std::lock_guard lock(fLock);
  // Emptying fThread under the lock settles who deals with the worker: an OnThreadTerminate that
  // gets the lock later finds another pointer there and returns.
  return std::exchange(fThread, nullptr);
}

// Call it without fLock. The notification it waits for may itself be waiting for fLock in
// OnThreadTerminate, and then neither could go on.
void TDownloadManager::Detach(const std::shared_ptr<TDownloadThread>& aThread) {
  // Waits for an end notification that is running, so none reaches us afterwards.
  if (aThread) aThread->SetOnTerminate(nullptr);
}

void TDownloadManager::FreeThread() {
  const auto thread = TakeThread();
  if (!thread) return;
  Detach(thread);
  thread->Terminate();
}

void TDownloadManager::Cancel_User() {
  TLogScope scope("TDownloadManager.Cancel_User");
  std::shared_ptr<TDownloadThread> thread;
  {
    std::lock_guard lock(fLock);
    if (!fBusy || !fThread) return;
    // Cleared at once, so a new download can start while the cancelled worker is still winding
    // down. After Detach the owner gets no event for the cancelled one.
    fBusy = false;
    thread = std::exchange(fThread, nullptr);
  }
  Detach(thread);
  // Only a request: the worker deletes its files itself when it sees the flag, a direct worker
  // between two files.
  thread->Canceled = true;
}

void TDownloadManager::Cancel_KeepFiles() {
  TLogScope scope("TDownloadManager.Cancel_KeepFiles");
  std::shared_ptr<TDownloadThread> thread;
  {
    std::lock_guard lock(fLock);
    if (!fBusy || !fThread) return;
    fBusy = false;
    thread = std::exchange(fThread, nullptr);
  }
  Detach(thread);
  thread->Canceled_KeepFiles = true;
}

void TDownloadManager::Cancel_Shutdown() {
  TLogScope scope("TDownloadManager.Cancel_Shutdown");
  std::unique_lock lock(fLock);
  if (!fBusy) {
    Log_Write("\tNo download in progress");
    return;
  }
  // Only a job of type jtDownload is kept over a shutdown; any other type is cancelled below.
  if (fJobType == TJobType::jtDownload) {
    Log_Write("\tJob will be resumed on next start");
    if (dynamic_cast<TDirectDownloadThread*>(fThread.get()) != nullptr) {
      const auto thread = std::exchange(fThread, nullptr);
      lock.unlock();
      Detach(thread);
      thread->Canceled_KeepFiles = true;
    } else {
      // Save reads the job's GUID from fThread, so it has to run under fLock and before FreeThread
      // empties that pointer.
      Save();
      lock.unlock();
      FreeThread();  // the job stays in the store and goes on at the next start
    }
    return;
  }
  Log_Write("\tJob canceled");
  const auto thread = std::exchange(fThread, nullptr);
  lock.unlock();
  if (!thread) return;
  Detach(thread);
  thread->Canceled = true;
}

// ---------------------------------------------------------------------------------------------
// The resume file

void TDownloadManager::Save() {
  TLogScope scope("TDownloadManager.Save");
  try {
    const std::string file = ResumeFileName();
    std::error_code ec;
    if (fs::exists(file, ec)) {
      TGUID previous;
      try {
        previous = ReadResumeGuid(file);
      } catch (const std::exception& e) {
        Log_Error(ExceptionText(e));
      }
      // The file holds a single GUID. Once it is replaced nothing would name the earlier job any
      // more, so that job is cancelled first.
      if (!previous.IsEmpty()) CancelJob(previous);
      fs::remove(file, ec);
    }
    // With a direct worker, or none, the cast gives null: the old record is gone and no new one is
    // written.
    if (const auto* thread = dynamic_cast<TBITSDownloadThread*>(fThread.get())) {
      TBitsJob job;
      job.Guid = thread->JobGUID();
      SaveBytesToFileAtomic(file, ResumeRecordText(job));
    }
  } catch (const std::exception& e) {
    Log_Error(ExceptionText(e));
  }
}

bool TDownloadManager::Load(TGUID& aGUID, TDateTime& aCreationDate) {
  TLogScope scope("TDownloadManager.Load");
  const std::string file = ResumeFileName();
  std::error_code ec;
  if (!fs::exists(file, ec)) return false;
  try {
    aGUID = ReadResumeGuid(file);
  } catch (const std::exception& e) {
    Log_Error(ExceptionText(e));
    // An unreadable file stays where it is; the next Save logs it again and removes it.
    return false;
  }
  bool found = false;
  if (!aGUID.IsEmpty()) {
    aCreationDate = GetJobCreationDate(aGUID);
    // GetJobCreationDate leaves the date untouched when the store does not know the job or cannot
    // be opened, so 0 means there is nothing to resume.
    found = aCreationDate.Value != 0;
  }
  // The record is used up whether the job was found or not. If it stayed, the next Save would read
  // it as an earlier job and cancel the very download that is resumed now.
  fs::remove(file, ec);
  return found;
}

void TDownloadManager::ResumePreviousDownload(bool& aPreviousJob, bool& aJobResumed) {
  TLogScope scope("TDownloadManager.ResumePreviousDownload");
  // The two answers together: false and false when no job was found, true and false when an
  // expired one was only completed, true and true when a worker now continues it.
  aPreviousJob = false;
  aJobResumed = false;
  std::lock_guard lock(fLock);
  if (fBusy) return;
  fBusy = true;
  fJobType = TJobType::jtDownload;
  TGUID guid;
  TDateTime created;
  bool found = Load(guid, created);
  // A job the store kept but no resume record names (the process was killed before it could
  // write one) never runs beside a new job: a download job is adopted when nothing else is
  // resumed, every other job is cancelled.
  AdoptOrCancelStoredJobs(found, guid, created);
  if (found) {
    aPreviousJob = true;
    if (TUpdateServiceUtils::IsBITSJobExpired(created)) {
      // What was fully transferred stays; nothing is resumed.
      CompleteJob(guid);
    } else {
      // StartThread is not used, so neither fFiles nor the totals are passed on. When this worker
      // ends, takeRecords replaces fFiles with the records the worker holds by then.
      const auto thread = std::make_shared<TBITSDownloadThread_Resumed>(guid);
      thread->SetOnTerminate([this](TDownloadThread& aEnded) { OnThreadTerminate(aEnded); });
      thread->JobType = fJobType;
      thread->Foreground = fForeground;
      fThread = thread;
      thread->Start(thread);
      aJobResumed = true;
    }
  }
  // Without a running worker no end notification would ever clear the flag, and every later
  // Download would be dropped.
  if (!aJobResumed) fBusy = false;
}

void TDownloadManager::AdoptOrCancelStoredJobs(bool& aFound, TGUID& aGUID, TDateTime& aCreated) {
  TLogScope scope("TDownloadManager.AdoptOrCancelStoredJobs");
  WithManager("TDownloadManager.AdoptOrCancelStoredJobs: Error ", [&](TBITSManager& aManager) {
    // The download job's name up to its date.
    std::string downloadName = TCustomUpdateConfig::FormatBitsJobName(cDownloadJobName, TDateTime{});
    // Cuts behind the last " (", so a name like "Name (date)" leaves "Name (". Keeping the bracket
    // stops a longer name with the same beginning from matching. The format must contain " (":
    // otherwise npos + 2 wraps around to 1 and a single character would be left as the prefix.
    downloadName.resize(downloadName.rfind(" (") + 2);
    std::vector<IBITSJob> others;
    IBITSJob adopted;
    BG_JOB_TIMES adoptedTimes{};
    TBITSJobEnum jobs = aManager.GetEnumerator();
    while (jobs.MoveNext()) {
      IBITSJob job = jobs.Current();
      // The job that Load found is neither compared nor cancelled.
      if (aFound && job->GetJob() == aGUID) continue;
      std::string name;
      BG_JOB_TIMES times{};
      // A job whose name or times cannot be read cannot be judged, so it goes to the others and is
      // cancelled.
      const bool known = job->GetDisplayName(name) && job->GetTimes(times);
      // The newest unexpired download job wins. With creation values 10, 12 and 11 the first is
      // adopted, the second replaces it and sends it to the others, and the third goes there
      // directly. On equal values the earlier one in the list stays.
      if (!aFound && known && name.rfind(downloadName, 0) == 0 &&
          !TUpdateServiceUtils::IsBITSJobExpired(times.CreationTime) &&
          (!adopted || times.CreationTime.Value > adoptedTimes.CreationTime.Value)) {
        if (adopted) others.push_back(adopted);
        adopted = job;
        adoptedTimes = times;
      } else {
        others.push_back(job);
      }
    }
    // Nothing is cancelled until the whole list has been looked at, so an exception during the
    // scan leaves the jobs and the three output values unchanged.
    for (const IBITSJob& job : others) {
      Log_Write("\tStored job cancelled: " + job->GetJob().ToString());
      job->Cancel();
    }
    if (adopted) {
      Log_Write("\tStored job adopted: " + adopted->GetJob().ToString());
      // Set only after the scan, because the loop reads aFound as "Load found a job" and would
      // stop comparing candidates if it changed earlier.
      aFound = true;
      aGUID = adopted->GetJob();
      aCreated = adoptedTimes.CreationTime;
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Class operations

void TDownloadManager::CancelJob(const TGUID& aJobGUID) {
  TLogScope scope("TDownloadManager.CancelJob");
  WithManager("TDownloadManager.CancelJob: Error", [&](TBITSManager& aManager) {
    // An unknown GUID gives a null job and nothing happens. The result of Cancel is not passed on
    // to the caller.
    if (IBITSJob job = aManager.GetJob(aJobGUID)) job->Cancel();
  });
}

void TDownloadManager::CompleteJob(const TGUID& aJobGUID) {
  TLogScope scope("TDownloadManager.CompleteJob");
  WithManager("TDownloadManager.CompleteJob: Error ", [&](TBITSManager& aManager) {
    // Complete counts a partial completion as a failure. Its answer is dropped here, because an
    // expired job is expected to be incomplete.
    if (IBITSJob job = aManager.GetJob(aJobGUID)) job->Complete();
  });
}

// Also false when the store cannot be opened, so false alone does not prove that the job is gone.
bool TDownloadManager::JobExists(const TGUID& aJobGUID) {
  TLogScope scope("TDownloadManager.JobExists");
  bool exists = false;
  WithManager("TDownloadManager.JobExists: Error ",
              [&](TBITSManager& aManager) { exists = aManager.GetJob(aJobGUID) != nullptr; });
  return exists;
}

TDateTime TDownloadManager::GetJobCreationDate(const TGUID& aJobGUID) {
  TLogScope scope("TDownloadManager.GetJobCreationDate");
  TDateTime created;
  WithManager("TDownloadManager.GetJobCreationDate: Error ", [&](TBITSManager& aManager) {
    BG_JOB_TIMES times;
    if (IBITSJob job = aManager.GetJob(aJobGUID); job && job->GetTimes(times)) created = times.CreationTime;
  });
  return created;
}

}  // namespace korvant
