/*
 * Takes an update through three stages, check, download and install, as a chain of events on the
 * service loop. The check fetches the meta manifest, turns the modules of the chosen channel into
 * program items, fetches and unpacks their scripts, and has a file manager work out what to
 * download and install. Those results stay in the program collection, while the CanDownload and
 * CanInstall flags of fState open the later stages. fBusy lets one stage run at a time, and the
 * worker of a finished step is cancelled and handed to the loop for deletion before the next one
 * is made. An install may end in a self-update of the client and then the service, and fBusy stays
 * set until that is over.
 */
#include "update/service/UpdateManager.h"

#include <filesystem>

#include "core/FormatText.h"
#include "core/TextUtils.h"
#include "update/common/UpdateClock.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateLog.h"
#include "update/common/UpdateManifest.h"
#include "update/common/UpdateSettings.h"
#include "update/common/UpdateUtils.h"

namespace korvant {

namespace fs = std::filesystem;

namespace {

// The collection's lock for one block.
struct TWriteLock {
  explicit TWriteLock(TProgramCollection& aPrograms) : Programs(aPrograms) { Programs.BeginWrite(); }
  ~TWriteLock() { Programs.EndWrite(); }
  TProgramCollection& Programs;
};
// The read counterpart: the destructor ends the read on early returns and exceptions too.
struct TReadLock {
  explicit TReadLock(TProgramCollection& aPrograms) : Programs(aPrograms) { Programs.BeginRead(); }
  ~TReadLock() { Programs.EndRead(); }
  TProgramCollection& Programs;
};

// Gives the log a readable name for a result code. A code without a case, success included, comes
// out as UNKNOWN.
std::string PackedResultName(TPackedFileResult aCode) {
  switch (aCode) {
    case pfrNoEngine: return "E_POINTER";
    case pfrInvalidFunction: return "STG_E_INVALIDFUNCTION";
    case pfrFileNotFound: return "STG_E_FILENOTFOUND";
    case pfrAccessDenied: return "STG_E_ACCESSDENIED";
    case pfrNoItem: return "STG_E_INVALIDPOINTER";
    case pfrSeekError: return "STG_E_SEEKERROR";
    case pfrReadFault: return "STG_E_READFAULT";
    case pfrInvalidItem: return "STG_E_INVALIDPARAMETER";
    case pfrInvalidHeader: return "STG_E_INVALIDHEADER";
    case pfrIncomplete: return "STG_E_INCOMPLETE";
    default: return "UNKNOWN";
  }
}

const char* TrueFalseText(bool aValue) { return aValue ? "True" : "False"; }

// Fires an event through a copy: the handler may clear or replace it.
template <class E, class... A>
void Fire(const E& aEvent, A&&... aArgs) {
  // The copy is also the test for an event that nobody has set, which is skipped.
  if (E copy = aEvent) copy(std::forward<A>(aArgs)...);
}

}  // namespace

// ---- base

TDLSetupManager::TDLSetupManager() { CreateDLCSPrograms(); }
TDLSetupManager::~TDLSetupManager() = default;

// Puts a new collection in place of the old one, so item pointers and references into the old one
// go stale. ResetPrograms is therefore called after FreeManagers has cancelled the workers. The
// new collection borrows fCrc and fZip, which belong to this object.
void TDLSetupManager::CreateDLCSPrograms() {
  fDLCSPrograms = std::make_unique<TProgramCollection>();
  TWriteLock lock(*fDLCSPrograms);
  fDLCSPrograms->SetCrc(&fCrc);
  fDLCSPrograms->SetZip(&fZip);
}

// True means that the items were examined, not that they are all good: the damaged ones are left
// in FilesToDownload, where Download_DownloadDone looks to decide on another round. False means
// that the files could not be collected.
bool TDLSetupManager::VerifyFiles() {
  TWriteLock lock(*fDLCSPrograms);
  Log_Write("+TDLSetupManager.VerifyFiles");
  bool result = false;
  if (!fDLCSPrograms->CollectFiles()) {
    Log_Write("\tCollectFiles failed");
  } else {
    // Emptied first, so that afterwards the list holds just what this pass wants fetched again.
    fDLCSPrograms->FilesToDownload().clear();
    for (TStructItem* item : fDLCSPrograms->FilesToInstall()) {
      const TPackedFileResult code = fDLCSPrograms->VerifyDownloadedFile(item);
      if (code >= 0) continue;
      Log_Write(Format("\tError: %s, %s", {PackedResultName(code), item->Inst() ? item->Inst()->SourceFile : ""}));
      // A package too short for its header is as damaged as one whose data is cut: fetched again.
      if (code == pfrIncomplete || code == pfrInvalidHeader) fDLCSPrograms->FilesToDownload().push_back(item);
    }
    result = true;
  }
  Log_Write("-TDLSetupManager.VerifyFiles");
  return result;
}

void TDLSetupManager::SetLastUpdateCheck() {
  TLogScope scope("TDLSetupManager.SetLastUpdateCheck");
  const TDateTime now = UpdateNow();
  Log_Write("\t" + TUpdateUtils::DateTimeToStr(now));
  UpdateConfig().SetLastUpdateCheck(now);
}

// ---- manager

TUpdateManager::TUpdateManager(TServiceEventLoop& aLoop, TDownloadManagerFactory aDownloadManagerFactory)
    : fLoop(aLoop), fDownloadManagerFactory(std::move(aDownloadManagerFactory)) {}

// The three done events are cleared first, so that the teardown cannot report the end of a stage.
// fDestroying makes Dispose free the workers at once instead of posting them to the loop.
// Exceptions are caught because one that leaves a destructor ends the process.
TUpdateManager::~TUpdateManager() {
  fDestroying = true;
  fOnFileCheck_Done = nullptr;
  fOnDownload_Done = nullptr;
  fOnInstall_Done = nullptr;
  try {
    Cancel_Shutdown();
    TUpdateState::Save(fState);
  } catch (const std::exception& e) {
    Log_Error(ExceptionText(e));
  }
}

std::string TUpdateManager::File_MetaManifest() const {
  return UpdateConfig().Paths().UpdateDownloadDir + UpdateConfig().FileName_MetaManifest();
}

void TUpdateManager::NotifyError(TUpdateError aErrorType, const std::string& aAdditionalInfo) {
  Fire(fOnError, aErrorType, aAdditionalInfo);
}

// The manager works directly on fFiles, so the list must be filled before a job starts. The caller
// still has to set both events before it calls Download or ResumePreviousDownload.
std::unique_ptr<IDownloadManager> TUpdateManager::MakeDownloadManager(bool aForeground) {
  std::unique_ptr<IDownloadManager> manager = fDownloadManagerFactory(fFiles, fLoop);
  manager->SetForeground(aForeground);
  return manager;
}

template <class T>
void TUpdateManager::Dispose(std::unique_ptr<T> aWorker) {
  // A worker's end event calls in here while the worker's own code is still on the stack: it
  // goes after the event has returned. The manager's own end frees them at once.
  if (fDestroying) return;
  // The closure does nothing; the worker dies with it. The shared_ptr keeps the closure copyable,
  // which a captured unique_ptr would not.
  fLoop.Post([worker = std::shared_ptr<T>(std::move(aWorker))] {});
}

// Each worker is moved out of its member before the cancel, so code reached from the cancel finds
// the member empty. The cancel has to come before Dispose, because the object may live on until
// the loop gets to it. With no workers only the file count is reset. Callers must copy what they
// need from a worker before this call.
void TUpdateManager::FreeManagers() {
  if (fFileManager) {
    std::unique_ptr<TFileManager> m = std::move(fFileManager);
    m->Cancel();
    Dispose(std::move(m));
  }
  if (fDownloadManager) {
    std::unique_ptr<IDownloadManager> m = std::move(fDownloadManager);
    m->Cancel_User();
    Dispose(std::move(m));
  }
  if (fInstallManager) {
    std::unique_ptr<TInstallManager> m = std::move(fInstallManager);
    m->Cancel();
    Dispose(std::move(m));
  }
  fDLCSPrograms->FileCount().Reset();
}

// fFiles is emptied in place because workers are given a reference to it, while the program
// collection is replaced as a whole.
void TUpdateManager::ResetPrograms() {
  {
    std::lock_guard lock(fFiles.Monitor());
    fFiles.clear();
  }
  CreateDLCSPrograms();
}

// The value is kept even when nothing is being downloaded, and Download_Start uses it for its next
// job. Jobs of the check are passed over: they are created in the foreground and stay there.
void TUpdateManager::SetForegroundDownload(bool aValue) {
  if (aValue == fForegroundDownload) return;
  fForegroundDownload = aValue;
  if (fDownloadManager && fDownloadManager->JobType() != TJobType::jtMetaManifest &&
      fDownloadManager->JobType() != TJobType::jtFileCheck)
    fDownloadManager->SetForeground(aValue);
}

// The counts come from the worker of the stage asked for. If that worker does not exist, or the
// status is another one, they keep the defaults of TUpdateProgress. Byte counts are filled in for
// a download alone.
TUpdateProgress TUpdateManager::GetProgress(TUpdateStatus aCurrentStatus) {
  TUpdateProgress progress;
  progress.CurrentAction = aCurrentStatus;
  switch (aCurrentStatus) {
    case TUpdateStatus::usFileChecking:
      if (fFileManager) {
        progress.FilesDone = static_cast<std::int32_t>(fFileManager->FilesDone());
        progress.FilesTotal = static_cast<std::int32_t>(fFileManager->FilesTotal());
      }
      break;
    case TUpdateStatus::usDownloading:
      if (fDownloadManager) {
        progress.FilesDone = fDownloadManager->FilesDone();
        progress.FilesTotal = fDownloadManager->FilesTotal();
        progress.BytesDone = fDownloadManager->BytesDone();
        progress.BytesTotal = fDownloadManager->BytesTotal();
      }
      break;
    case TUpdateStatus::usInstalling:
      if (fInstallManager) {
        progress.FilesDone = fInstallManager->FilesDone();
        progress.FilesTotal = fInstallManager->FilesTotal();
      }
      break;
    default: break;
  }
  return progress;
}

// ---- file check

bool TUpdateManager::FileCheck_Start() {
  // A refusal leaves the running stage untouched. A true result means just that the manifest
  // download was started; the outcome arrives later through the events.
  if (fBusy) {
    Log_Write("TUpdateManager.FileCheck_Start: fBusy = true");
    return false;
  }
  fBusy = true;
  fState.Reset();
  fState.FileCheck().Start();
  FreeManagers();
  ResetPrograms();
  fEulaVersion = 0;
  fUpdateVersion.Clear();
  fUpdateTimeStamp.clear();
  {
    std::lock_guard lock(fFiles.Monitor());
    // Target and packed path are the same here, because the manifest is read as it arrives, with
    // no unpacking step after the download.
    fFiles.push_back(TUpdateFile::Create(UpdateConfig().Url_UpdateFeed(), File_MetaManifest(), File_MetaManifest(),
                                         TUpdateFileStatus::fsCheck_NeedsUpdate));
  }
  fDownloadManager = MakeDownloadManager(true);
  fDownloadManager->SetOnDone([this](IDownloadManager&) { FileCheck_MetaManifestDownloadDone(); });
  fDownloadManager->SetOnError(
      [this](TUpdateError aType, const std::string& aInfo) { FileCheck_MetaManifestDownloadError(aType, aInfo); });
  fDownloadManager->Download(0, TJobType::jtMetaManifest, "MetaManifest", "");
  return true;
}

// Rebuilds the collection from the manifest on disk. An item gets just its name and the script
// name from the manifest; FileCheck_MetaManifestDownloadDone later derives the url and the local
// path from that. An unreadable manifest, no usable channel, no module left after filtering, or an
// exception gives false.
bool TUpdateManager::AddDLCSPrograms() {
  TWriteLock lock(*fDLCSPrograms);
  TLogScope scope("TUpdateManager.AddDLCSPrograms");
  try {
    fDLCSPrograms->Clear();
    TUpdateMetaManifest manifest;
    if (!manifest.LoadFromFile(File_MetaManifest())) {
      Log_Write("\tError Loading Meta Manifest: " + File_MetaManifest());
      return false;
    }
    Log_Write("\tSuccess Loading Meta Manifest: " + manifest.Name + " " + File_MetaManifest());
    const TCustomUpdateConfig& config = UpdateConfig();
    const TUpdateChannel* channel = config.GetUpdateChannel(&manifest);
    if (channel == nullptr) {
      Log_Write("\tError No Channel");
      return false;
    }
    Log_Write("\tUsing Channel: " + channel->GetDescription());
    const std::string feed = config.UpdateFeed();
    // With a feed ending in "base" and a SubPath of "beta", the main url ends in "base/beta"; with
    // an empty SubPath it is the feed itself.
    fDLCSPrograms->SetMainUrl(channel->SubPath.empty() ? feed : IncludeTrailingDelimiter(feed) + channel->SubPath);
    for (const TUpdateModule* module : channel->Modules()) {
      if (!config.ShouldUpdateModule(&manifest, channel, module)) {
        Log_Write("\tSkipping Module: " + module->GetDescription());
        continue;
      }
      Log_Write("\tIncluding Module: " + module->GetDescription());
      bool duplicate = false;
      // The first module to name a script wins. Case is ignored, so "Core.txt" followed by
      // "core.txt" gives one item.
      for (const TProgramItem* item : *fDLCSPrograms)
        if (SameTextAscii(item->FileName, module->ManifestFile)) duplicate = true;
      if (duplicate) {
        Log_Write("\tSkipping Module Duplicate: " + module->GetDescription());
        continue;
      }
      TProgramItem* item = fDLCSPrograms->Add();
      item->Name = module->Name;
      item->FileName = module->ManifestFile;
    }
    // A channel whose modules were all skipped fails the check instead of passing as up to date.
    // The version fields below are therefore set only when there is something to check.
    if (fDLCSPrograms->Count() == 0) return false;
    fEulaVersion = channel->EulaVersion;
    fUpdateVersion = channel->Version;
    fUpdateTimeStamp = channel->Timestamp;
    Log_Write("\tEulaVersion " + std::to_string(fEulaVersion));
    Log_Write("\tVersion " + fUpdateVersion.AsString());
    Log_Write("\tTimestamp " + fUpdateTimeStamp);
    return true;
  } catch (const std::exception& e) {
    Log_Error(ExceptionText(e));
    return false;
  }
}

// Common end of a failed check. fBusy is cleared before the event fires, so the handler may start
// a new check at once. The event's arguments are failure, something to download and something to
// install. Callers that have an error code report it after this returns.
void TUpdateManager::FileCheck_Fail() {
  FreeManagers();
  ResetPrograms();
  fState.FileCheck().Finish(false);
  fBusy = false;
  Fire(fOnFileCheck_Done, true, false, false);
}

// Second step of the check. The manifest's entry has to leave fFiles before the scripts are
// listed, or the next job would carry it along. Then the collection is filled, and each item gets
// one entry in fFiles for its packed script.
void TUpdateManager::FileCheck_MetaManifestDownloadDone() {
  Log_Write("\tTUpdateManager.FileCheck_MetaManifestDownloadDone: Download (Success)");
  FreeManagers();
  ResetPrograms();
  const std::string downloadDir = UpdateConfig().Paths().UpdateDownloadDir;
  if (!AddDLCSPrograms() || !TUpdateServiceUtils::ForceDirectories(downloadDir)) {
    fState.FileCheck().Finish(false);
    fBusy = false;
    Fire(fOnFileCheck_Done, true, false, false);
    NotifyError(TUpdateError::ueMetaManifestError, "");
    return;
  }
  {
    // Where both locks are needed, the collection is locked first and the file list second.
    TWriteLock lock(*fDLCSPrograms);
    std::lock_guard files(fFiles.Monitor());
    for (TProgramItem* item : *fDLCSPrograms) {
      // For "sub/core.txt" the url is made from "sub/core.zml", the target is the download folder
      // plus "sub/core.txt", and the packed file lies beside it as "sub/core.zml". The url must be
      // built before FileName becomes a local path. A script already called "core.zml" is stored
      // packed as "core.zml.zml".
      const std::string remotePath = fs::path(item->FileName).replace_extension(".zml").string();
      const std::string remoteUrl = fDLCSPrograms->GetUrl(remotePath, true);
      item->FileName = downloadDir + item->FileName;
      std::string packed = fs::path(item->FileName).replace_extension(".zml").string();
      // A script named like its packed form would be unpacked onto itself and then deleted.
      if (packed == item->FileName) packed += ".zml";
      fFiles.push_back(TUpdateFile::Create(remoteUrl, item->FileName, packed, TUpdateFileStatus::fsCheck_NeedsUpdate));
    }
  }
  fDownloadManager = MakeDownloadManager(true);
  fDownloadManager->SetOnDone([this](IDownloadManager&) { FileCheck_DownloadDone(); });
  fDownloadManager->SetOnError(
      [this](TUpdateError aType, const std::string& aInfo) { FileCheck_DownloadError(aType, aInfo); });
  fDownloadManager->Download(0, TJobType::jtFileCheck, "FileCheck", "");
}

void TUpdateManager::FileCheck_MetaManifestDownloadError(TUpdateError aErrorType, const std::string& aAdditionalInfo) {
  Log_Write("\tTUpdateManager.FileCheck_MetaManifestDownloadError: Download (Error)");
  TUpdateServiceUtils::LogFiles(fFiles, "TUpdateManager.FileCheck_MetaManifestDownloadError: Download (Error)");
  FileCheck_Fail();
  NotifyError(aErrorType, aAdditionalInfo);
}

// Third step of the check: the scripts are unpacked and the file manager compares against them.
// Failures here go through FileCheck_Fail without a call to NotifyError, so the handler learns of
// them from the first argument of the done event.
void TUpdateManager::FileCheck_DownloadDone() {
  Log_Write("\tTUpdateManager.FileCheck_DownloadDone: Download (Success)");
  bool unpacked = false;
  {
    std::lock_guard lock(fFiles.Monitor());
    unpacked = fFiles.UnCompress(fZip);
  }
  if (!unpacked) {
    Log_Write("\tTUpdateManager.FileCheck_DownloadDone: UnCompress (Error)");
    TUpdateServiceUtils::LogFiles(fFiles, "TUpdateManager.FileCheck_DownloadDone: UnCompress (Error)");
    FileCheck_Fail();
    return;
  }
  Log_Write("\tTUpdateManager.FileCheck_DownloadDone: UnCompress (Success)");
  FreeManagers();
  {
    // The script entries are finished with, and the file manager is given the same list, so it
    // must start out empty.
    std::lock_guard lock(fFiles.Monitor());
    fFiles.clear();
  }
  fFileManager = std::make_unique<TFileManager>(fFiles, *fDLCSPrograms, fLoop);
  fFileManager->SetOnDone([this](TFileManager&) { FileCheck_FileCheckDone(); });
  fFileManager->SetOnError([this](TFileManager&) { FileCheck_FileCheckError(); });
  bool started = false;
  // CheckFiles can refuse by returning false or by throwing; both leave started false and end in
  // FileCheck_Fail. Once it has started, one of the two events set above ends the check.
  try {
    started = fFileManager->CheckFiles();
  } catch (const std::exception& e) {
    Log_Error(ExceptionText(e));
  }
  if (started) {
    Fire(fOnProgressTotal);
    return;
  }
  FileCheck_Fail();
}

void TUpdateManager::FileCheck_DownloadError(TUpdateError aErrorType, const std::string& aAdditionalInfo) {
  Log_Write("\tTUpdateManager.FileCheck_DownloadError: Download (Error)");
  TUpdateServiceUtils::LogFiles(fFiles, "TUpdateManager.FileCheck_DownloadError: Download (Error)");
  FileCheck_Fail();
  NotifyError(aErrorType, aAdditionalInfo);
}

// Successful end of the check. Unlike the failure path it does not call ResetPrograms, because
// Download_Start and Install_Start work from the lists in this collection.
void TUpdateManager::FileCheck_FileCheckDone() {
  Log_Write("\tTUpdateManager.FileCheck_FileCheckDone: FileCheck (Success)");
  if (!fFiles.empty()) TUpdateServiceUtils::LogFiles(fFiles, "TUpdateManager.FileCheck_FileCheckDone: FileCheck (Success)");
  std::size_t downloads = 0, installs = 0;
  {
    // The sizes are copied out so that the lock is not held while workers are freed and the
    // handler runs.
    TReadLock lock(*fDLCSPrograms);
    downloads = fDLCSPrograms->FilesToDownload().size();
    installs = fDLCSPrograms->FilesToInstall().size();
  }
  if (downloads == 0 && installs == 0) TUpdateServiceUtils::DeleteTempFiles();
  SetLastUpdateCheck();
  FreeManagers();
  fState.SetCanDownload(downloads > 0);
  // Pending optional features open the install stage even when no package is waiting, so
  // CanInstall can be true with installs at 0.
  fState.SetCanInstall(installs > 0 || UpdateConfig().ApplyOptionalFeaturesPending());
  fState.FileCheck().Finish(true);
  fBusy = false;
  Fire(fOnFileCheck_Done, false, downloads > 0, installs > 0);
}

void TUpdateManager::FileCheck_FileCheckError() {
  Log_Write("\tTUpdateManager.FileCheck_FileCheckError: FileCheck (Error)");
  TUpdateServiceUtils::LogFiles(fFiles, "TUpdateManager.FileCheck_FileCheckError: FileCheck (Error)");
  FileCheck_Fail();
}

// ---- download

bool TUpdateManager::Download_Start() {
  // Needs a finished check that found something to download. CanDownload is used up by the start,
  // so a second call is refused until the flag is set again, as UpdateProxySettings does for its
  // restart.
  if (fBusy) {
    Log_Write("TUpdateManager.Download_Start: fBusy = true");
    return false;
  }
  if (!fState.CanDownload()) {
    Log_Write("TUpdateManager.Download_Start: fState.CanDownload = false");
    return false;
  }
  fBusy = true;
  fState.SetCanDownload(false);
  fState.Download().Start();
  FreeManagers();
  bool result = false;
  std::int64_t packedSize = 0;
  {
    TReadLock lock(*fDLCSPrograms);
    result = !fDLCSPrograms->FilesToDownload().empty();
    packedSize = fDLCSPrograms->PackedSize();
  }
  // An empty download list raises no event: the stage is reset, fBusy falls back to false, and the
  // caller sees the false result.
  if (result) {
    fDownloadManager = MakeDownloadManager(fForegroundDownload);
    fDownloadManager->SetOnDone([this](IDownloadManager&) { Download_DownloadDone(); });
    fDownloadManager->SetOnError(
        [this](TUpdateError aType, const std::string& aInfo) { Download_DownloadError(aType, aInfo); });
    fDownloadManager->Download(packedSize, TJobType::jtDownload, cDownloadJobName, "");
  } else {
    fState.Download().Reset();
  }
  fBusy = result;
  return result;
}

void TUpdateManager::Download_DownloadDone() {
  Log_Write("\tTUpdateManager.Download_DownloadDone: Download (Success)");
  if (!fFiles.empty()) TUpdateServiceUtils::LogFiles(fFiles, "TUpdateManager.Download_DownloadDone: Download (Success)");
  FreeManagers();
  {
    std::lock_guard lock(fFiles.Monitor());
    fFiles.clear();
  }
  // When the files cannot be collected, the lists are dropped with the collection, so a new check
  // has to come before another download.
  if (!VerifyFiles()) {
    Log_Write("\tVerifyFiles = false");
    ResetPrograms();
    fState.Download().Finish(false);
    fBusy = false;
    Fire(fOnDownload_Done, true, false, false);
    return;
  }
  Log_Write("\tVerifyFiles = true");
  fState.Download().Finish(true);
  fBusy = false;
  bool missing = false;
  {
    TReadLock lock(*fDLCSPrograms);
    missing = !fDLCSPrograms->FilesToDownload().empty();
  }
  // Counts the rounds that left damaged packages. From 0, the first three such rounds give 1, 2
  // and 3 and report that the download must be repeated; the fourth gives 4, which sets the
  // counter back to 0, drops the collection and reports failure.
  if (missing) ++fDownloadRetries;
  Log_Write(std::string("\tMustDownloadAgain = ") + TrueFalseText(missing));
  Log_Write("\tDownloadRetries = " + std::to_string(fDownloadRetries));
  if (fDownloadRetries <= 3) {
    if (!fOnDownload_Done) Log_Write("\tNo OnDownload_Done handler");
    // Here the second argument says that an install can follow and the third that another download
    // is needed, so after a good round they are true and false.
    Fire(fOnDownload_Done, false, !missing, missing);
    return;
  }
  fDownloadRetries = 0;
  ResetPrograms();
  Log_Write("\tToo many DownloadRetries");
  if (!fOnDownload_Done) Log_Write("\tNo OnDownload_Done handler");
  Fire(fOnDownload_Done, true, false, false);
}

// Without a connection nothing is torn down: the manager, the lists and fBusy stay as they are,
// and just the error is reported. Any other error ends the stage, and the done event fires before
// the error event.
void TUpdateManager::Download_DownloadError(TUpdateError aErrorType, const std::string& aAdditionalInfo) {
  TUpdateServiceUtils::LogFiles(fFiles, "TUpdateManager.Download_DownloadError: Download (Error)");
  if (aErrorType != TUpdateError::ueNoInternetConnection) {
    FreeManagers();
    ResetPrograms();
    fState.Download().Finish(false);
    fBusy = false;
    Fire(fOnDownload_Done, true, false, false);
  }
  NotifyError(aErrorType, aAdditionalInfo);
}

// Both flags are outputs that the download manager fills in. fBusy is set before the call, so a
// stage started from inside it would be refused, and afterwards it follows aJobResumed. When
// nothing was resumed, the manager is retired and whatever the attempt put into the lists is
// discarded. The manager for a build without an engine sets both flags to false and so takes that
// path.
void TUpdateManager::TryResumePreviousDownload(bool& aPreviousJob, bool& aJobResumed) {
  aPreviousJob = false;
  aJobResumed = false;
  FreeManagers();
  ResetPrograms();
  fBusy = true;
  fDownloadManager = MakeDownloadManager(fForegroundDownload);
  fDownloadManager->SetOnDone([this](IDownloadManager&) { Download_ResumedDownloadDone(); });
  fDownloadManager->SetOnError(
      [this](TUpdateError aType, const std::string& aInfo) { Download_DownloadError(aType, aInfo); });
  fDownloadManager->ResumePreviousDownload(aPreviousJob, aJobResumed);
  fBusy = aJobResumed;
  if (!aJobResumed) {
    FreeManagers();
    ResetPrograms();
  }
}

void TUpdateManager::Download_ResumedDownloadDone() {
  Log_Write("\tTUpdateManager.Download_ResumedDownloadDone: Download (Success)");
  if (!fFiles.empty())
    TUpdateServiceUtils::LogFiles(fFiles, "TUpdateManager.Download_ResumedDownloadDone: Download (Success)");
  FreeManagers();
  ResetPrograms();
  fState.Download().Finish(true);
  fBusy = false;
  Fire(fOnDownload_Done, false, true, false);
}

// Stops the workers and returns to idle without firing a done event. The exception is a
// self-update waiting for the client, recognised by a non-zero timer id: fState and fBusy then
// stay for SelfUpdate_End to finish. That wait works from fSelfUpdate and fClientUnpacked, so
// emptying the lists here does not disturb it.
void TUpdateManager::Cancel_User() {
  FreeManagers();
  ResetPrograms();
  if (fClientTimer != 0) {
    // The self-update is never cut short: the old client keeps running, nothing half-done.
    return;
  }
  fState.Reset();
  fBusy = false;
}

// Stops just the transfer; the file list and the collection survive for a later start. Entries
// caught in transfer or in error go back to needing an update, and entries with another status
// keep it. Without a download manager the call changes nothing, fBusy included.
void TUpdateManager::Cancel_KeepFiles() {
  if (!fDownloadManager) return;
  std::unique_ptr<IDownloadManager> m = std::move(fDownloadManager);
  m->Cancel_KeepFiles();
  Dispose(std::move(m));
  fState.Download().Reset();
  fBusy = false;
  std::lock_guard lock(fFiles.Monitor());
  for (TUpdateFile& f : fFiles)
    if (f.Status == TUpdateFileStatus::fsDownload_Active || f.Status == TUpdateFileStatus::fsDownload_Error)
      f.Status = TUpdateFileStatus::fsCheck_NeedsUpdate;
}

// A package download gets its own shutdown cancel, so this has to run before FreeManagers, which
// would use the user cancel. fState is left alone, unlike in Cancel_User, so the destructor saves
// the stage as it stood.
void TUpdateManager::Cancel_Shutdown() {
  if (fDownloadManager && fDownloadManager->JobType() == TJobType::jtDownload) {
    std::unique_ptr<IDownloadManager> m = std::move(fDownloadManager);
    m->Cancel_Shutdown();
    Dispose(std::move(m));
  }
  // The timer's closure holds this, so it must be gone before the object is.
  if (fClientTimer != 0) {
    fLoop.KillTimer(fClientTimer);
    fClientTimer = 0;
  }
  FreeManagers();
  ResetPrograms();
  fBusy = false;
}

// The settings are saved first, so that a download restarted below begins under them. What happens
// next depends on the job that is running; with no download manager, saving is all there is to do.
void TUpdateManager::UpdateProxySettings(const TProxySettings& aProxySettings) {
  TUpdateSettings::SaveProxySettings(aProxySettings);
  if (!fDownloadManager) return;
  switch (fDownloadManager->JobType()) {
    case TJobType::jtMetaManifest:
    // The check is dropped without a done event and has to be started anew.
    case TJobType::jtFileCheck: {
      std::unique_ptr<IDownloadManager> m = std::move(fDownloadManager);
      m->Cancel_User();
      Dispose(std::move(m));
      fState.FileCheck().Reset();
      fBusy = false;
      break;
    }
    case TJobType::jtDownload:
      // The download goes on under the new settings, keeping what it fetched; only when it
      // cannot start again does the download end with an error.
      Cancel_KeepFiles();
      // The first start used up CanDownload, and Download_Start would refuse without it.
      // Cancel_KeepFiles has already cleared fBusy.
      fState.SetCanDownload(true);
      if (!Download_Start()) {
        fBusy = false;
        Download_DownloadError(TUpdateError::ueUnknown, "");
      }
      break;
    // Covers the remaining job types, such as a manager whose type is still jtUnknown.
    default: {
      std::unique_ptr<IDownloadManager> m = std::move(fDownloadManager);
      m->Cancel_User();
      Dispose(std::move(m));
      fState.Reset();
      fBusy = false;
      break;
    }
  }
}

// ---- install

bool TUpdateManager::Install_Start() {
  if (fBusy) {
    Log_Write("TUpdateManager.Install_Start: fBusy = true");
    return false;
  }
  if (!fState.CanInstall()) {
    Log_Write("TUpdateManager.Install_Start: fState.CanInstall = false");
    return false;
  }
  fBusy = true;
  fState.SetCanInstall(false);
  fState.Install().Start();
  // Only the workers and the file list are cleared. The collection must stay, because its
  // FilesToInstall list is what the install works from.
  FreeManagers();
  {
    std::lock_guard lock(fFiles.Monitor());
    fFiles.clear();
  }
  fInstallManager = std::make_unique<TInstallManager>(fFiles, *fDLCSPrograms, fLoop);
  // These values were read from the channel in AddDLCSPrograms. They have to be handed over before
  // Install, since the run itself records them when it ends.
  TInstallCommitRecord record;
  record.EulaVersion = fEulaVersion;
  record.UpdateVersion = fUpdateVersion;
  record.UpdateTimestamp = fUpdateTimeStamp;
  fInstallManager->SetCommitRecord(record);
  fInstallManager->SetOnDone([this](TInstallManager&) { Install_InstallDone(); });
  fInstallManager->SetOnError([this](TInstallManager&) { Install_InstallError(); });
  fInstallManager->Install();
  return true;
}

void TUpdateManager::Install_InstallDone() {
  // Both results are copied before FreeManagers empties fInstallManager. This event can also carry
  // a failed run, so Success decides what follows.
  const TInstallMetaData meta = fInstallManager->InstallMetaData();
  bool success = fInstallManager->Success();
  if (success) {
    Log_Write("\tTUpdateManager.Install_InstallDone: Install (Success)");
    TUpdateServiceUtils::LogFiles(fFiles, "TUpdateManager.Install_InstallDone: Install (Success)");
    // The install time, EULA version, update version and timestamp were recorded from the
    // journal's commit record as the run ended.
  } else {
    Log_Write("\tTUpdateManager.Install_InstallDone: Install (Error)");
    TUpdateServiceUtils::LogFiles(fFiles, "TUpdateManager.Install_InstallDone: Install (Error)");
  }
  FreeManagers();
  // The program collection is renewed, but the download folder keeps the new programs.
  ResetPrograms();
  fState.Install().Finish(success);
  fSelfUpdate = meta;
  // Starts as the result of the install and turns false when the client update fails. If the
  // install succeeds but the client never closes, for example, the service package is left alone
  // and SelfUpdate_End still clears fBusy.
  fSelfUpdateOk = success;
  // Busy until the replacements have ended.
  Fire(fOnInstall_Done, !success);
  if (success && meta.ClientNeedsUpdate) {
    if (!Install_UpdateClient_Begin(meta.ClientTempPathPacked)) {
      Log_Write("\tInstall_UpdateClient failed");
      fSelfUpdateOk = false;
    } else {
      return;  // the one-second steps go on
    }
  }
  SelfUpdate_Service();
}

// No self-update follows on this path, so fBusy is cleared here, before the event, and the handler
// may start a new stage.
void TUpdateManager::Install_InstallError() {
  Log_Write("\tTUpdateManager.Install_InstallError: Install (Error)");
  TUpdateServiceUtils::LogFiles(fFiles, "TUpdateManager.Install_InstallError: Install (Error)");
  FreeManagers();
  ResetPrograms();
  fState.Install().Finish(false);
  fBusy = false;
  Fire(fOnInstall_Done, true);
}

// Unpacks into the folder of the packed file and returns the resulting path through aUnpackedFile.
// The packed file is removed whether or not that worked, so a failed unpacking cannot be repeated
// from it. A failed removal does not change the result.
bool TUpdateManager::UnpackFile(const std::string& aPackedFile, std::string& aUnpackedFile) {
  Log_Write("\tUnpacking: " + aPackedFile);
  TZlibHandler zip;
  zip.SetInput(aPackedFile);
  zip.SetOutput(IncludeTrailingDelimiter(fs::path(aPackedFile).parent_path().string()));
  const TZlibResult result = zip.UnCompress(aUnpackedFile);
  if (result != TZlibResult::zrOK) Log_Write("\tError: " + TZlibHandler::ZLibResultToString(result));
  else Log_Write("\tSuccess: Unpacked to " + aUnpackedFile);
  std::error_code ec;
  fs::remove(aPackedFile, ec);
  return result == TZlibResult::zrOK;
}

// Unpacks the new client, tells the running one where it lies, and leaves the wait to the timer.
// True means that the wait has begun and that the steps will reach SelfUpdate_Service; on false
// the caller has to go there itself.
bool TUpdateManager::Install_UpdateClient_Begin(const std::string& aClientTempPathPacked) {
  Log_Write("+TUpdateManager.Install_UpdateClient");
  Log_Write("\tClientTempPathPacked = " + aClientTempPathPacked);
  Log_Write("\tClientDestPath = " + fSelfUpdate.ClientDestPath);
  if (!UnpackFile(aClientTempPathPacked, fClientUnpacked)) {
    Log_Write("-TUpdateManager.Install_UpdateClient");
    return false;
  }
  const std::string path = TUpdateUtils::GetLongPathName(fClientUnpacked);
  Log_Write("\tSending ClientNeedsUpdate (" + path + ")");
  Fire(fOnClientNeedsUpdate, path);
  fClientSteps = 0;
  // The wait runs in steps of the loop, so the service keeps answering meanwhile.
  fClientTimer = fLoop.SetTimer(1000, [this] { Install_UpdateClient_Step(); });
  return true;
}

// Runs once a second until the client has closed or the limit is reached. The count goes up before
// the test, so with a limit of 3 the third step that still finds the client running gives up. Both
// endings kill the timer and zero its id before they move on, because Cancel_User reads a non-zero
// id as a wait in progress.
void TUpdateManager::Install_UpdateClient_Step() {
  if (TUpdateUtils::IsAppRunning(fSelfUpdate.ClientDestPath)) {
    if (++fClientSteps < cClientCloseSteps) return;
    Log_Write("\tError: Timeout while waiting for Update Client to close");
    fLoop.KillTimer(fClientTimer);
    fClientTimer = 0;
    Log_Write("-TUpdateManager.Install_UpdateClient");
    Log_Write("\tInstall_UpdateClient failed");
    fSelfUpdateOk = false;
    SelfUpdate_Service();
    return;
  }
  fLoop.KillTimer(fClientTimer);
  fClientTimer = 0;
  Log_Write("\tUpdateClient closed");
  const bool ok = Install_UpdateClient_Replace();
  Log_Write("-TUpdateManager.Install_UpdateClient");
  if (!ok) {
    Log_Write("\tInstall_UpdateClient failed");
    fSelfUpdateOk = false;
  }
  SelfUpdate_Service();
}

// Swaps the client by renaming within its own folder. For a target "app" the new file is first
// copied to "app.new", the old one moves to "app.previous", and then "app.new" becomes "app". The
// slow copy thus never writes to the live file.
bool TUpdateManager::Install_UpdateClient_Replace() {
  const std::string& dest = fSelfUpdate.ClientDestPath;
  const std::string staged = dest + ".new";
  const std::string backup = dest + ".previous";
  std::error_code ec;
  fs::copy_file(fClientUnpacked, staged, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::permissions(staged, fs::perms(0755), ec);
  std::uint32_t wanted = 0, got = 0;
  // The old client stays as a backup until the new one is in place and reads back the same.
  bool ok = !ec && fCrc.GetFileCrc(fClientUnpacked, wanted);
  // With no client at the target yet there is nothing to back up, and the swap goes straight to
  // the second rename.
  if (ok && fs::exists(dest)) {
    fs::remove(backup, ec);
    fs::rename(dest, backup, ec);
    ok = !ec;
  }
  if (ok) {
    fs::rename(staged, dest, ec);
    // The checksum is taken again at the final path and compared with that of the unpacked file,
    // so a bad copy is noticed while the old client can still be put back.
    ok = !ec && fCrc.GetFileCrc(dest, got) && got == wanted;
  }
  if (!ok) {
    // A checksum that cannot be read or does not match leaves ec clear, so EIO stands for it in
    // the log.
    const int code = ec ? ec.value() : EIO;
    Log_Write("\tCopyFile Error " + std::to_string(code) + " " + SystemErrorText(code));
    fs::remove(staged, ec);
    // The rename replaces a new client that failed its check with the old one.
    if (fs::exists(backup)) fs::rename(backup, dest, ec);
    return false;
  }
  Log_Write("\tCopyFile Success");
  // The new client has been read back by now, so the backup is no longer needed.
  fs::remove(backup, ec);
  if (fs::remove(fClientUnpacked, ec)) {
    Log_Write("\tDeleteFile Success");
    return true;
  }
  Log_Write("\tDeleteFile Error " + std::to_string(ec.value()) + " " + ec.message());
  return false;
}

// Every self-update path ends here, including an install that had nothing to replace. The service
// comes after the client because its helper stops this daemon. SelfUpdate_End runs whatever the
// outcome; without it fBusy would stay set and later starts would be refused.
void TUpdateManager::SelfUpdate_Service() {
  if (fSelfUpdateOk && fSelfUpdate.ServiceNeedsUpdate &&
      !Install_UpdateService(fSelfUpdate.ServiceTempPathPacked, fSelfUpdate.ServiceDestPath))
    Log_Write("\tInstall_UpdateService failed");
  SelfUpdate_End();
}

void TUpdateManager::SelfUpdate_End() {
  fSelfUpdate.Init();
  fClientUnpacked.clear();
  fBusy = false;
}

// True means that the helper was started, not that the service has been replaced: the helper does
// that on its own afterwards. False comes from a failed unpacking, a missing helper or a failed
// start, and the running service is then left as it is.
bool TUpdateManager::Install_UpdateService(const std::string& aServiceTempPathPacked, const std::string& aServiceDestPath) {
  TLogScope scope("TUpdateManager.Install_UpdateService");
  Log_Write("\tServiceTempPathPacked = " + aServiceTempPathPacked);
  Log_Write("\tServiceDestPath = " + aServiceDestPath);
  std::string unpacked;
  if (!UnpackFile(aServiceTempPathPacked, unpacked)) return false;
  const std::string servicePath = TUpdateUtils::GetLongPathName(unpacked);
  const std::string helper = TUpdateUtils::GetLongPathName(UpdateConfig().File_UpdateHelper());
  Log_Write("\tServiceTempPath = " + servicePath);
  Log_Write("\tUpdateUpdaterPath = " + helper);
  std::error_code ec;
  if (!fs::is_regular_file(helper, ec)) {
    Log_Write("\tError: File not found");
    return false;
  }
  Log_Write("\tStarting " + helper);
  // Its own session: the helper stops this daemon and must outlive it.
  if (TUpdateUtils::SpawnDetached({helper, "-service", UpdateConfig().ServiceName(), aServiceDestPath, servicePath}) < 0) {
    Log_Write("\tError: " + SystemErrorText(errno));
    return false;
  }
  return true;
}

}  // namespace korvant
