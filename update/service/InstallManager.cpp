/*
 * Installs downloaded packages on a worker thread and hands the outcome back to the object that
 * started the run. Install copies the commit values into a shared state and starts the worker,
 * which journals each swap, verifies the result on disk and either writes a commit record or rolls
 * everything back. The end notification then brings control to OnThreadTerminate, which finishes
 * the committed journal, publishes the file records and raises the done or error event. The
 * running service and update client are not swapped here; their paths are collected for the
 * self-update. Setup actions of optional features run after the swaps and may only touch paths
 * below the installation folder.
 */
#include "update/service/InstallManager.h"

#include <filesystem>

#include "core/FormatText.h"
#include "core/TextUtils.h"
#include "persist/KorvantUtils.h"
#include "update/common/CalcStreamCRC.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateClock.h"
#include "update/common/UpdateLog.h"
#include "update/common/UpdateUtils.h"
#include "update/service/InstallJournal.h"

namespace korvant {

namespace fs = std::filesystem;

// What the worker and the end notification share; the notification checks Owner, which
// FreeThread clears, so a forgotten worker ends without an event.
struct TInstallManager::TInstallState {
  // Guards Owner, which FreeThread clears while the worker may still be running.
  std::mutex Lock;
  TInstallManager* Owner = nullptr;
  TUpdateFileList Files;
  TInstallMetaData InstallMetaData;
  TInstallCommitRecord CommitRecord;
  bool Success = false;
  bool ErrorException = false;
};

// The run itself, on the worker thread.
class TInstallManager::TInstallThread {
 public:
  TInstallThread(TInstallState& aState, TProgramCollection& aDLCSPrograms)
      : fState(aState), fDLCSPrograms(aDLCSPrograms) {}

  void Execute();

 private:
  struct TInstalled {
    // Index into fState.Files, not a pointer, so it stays valid while the list grows.
    std::size_t Record;
    TStructItem* Item;
  };

  bool DLCSInstall();
  // Unpacks one item beside its target and swaps it in; false with the record marked.
  bool InstallOne(TStructItem* aItem, TUpdateFile& aRecord, TInstallJournal& aJournal);
  // Every installed file read back against its script entry: size, checksum, version note.
  bool VerifyInstalled(const std::vector<TInstalled>& aInstalled);
  void UpdateOptionalFeatureStatus();

  TInstallState& fState;
  TProgramCollection& fDLCSPrograms;
};

namespace {

// The unpacked file waits under this name beside its target until it is swapped in.
std::string StagedName(const std::string& aTarget) {
  // "/opt/app/tool" becomes "/opt/app/.tool.install". Staying in the target's folder matters
  // because the journal's Replace puts the staged file in place with a plain rename, which does
  // not work across file systems.
  const fs::path target(aTarget);
  return (target.parent_path() / ("." + target.filename().string() + ".install")).string();
}

// Only for the log; a code without a name here gives an empty text.
std::string InstallErrorName(TPackedFileResult aCode) {
  if (aCode == pfrNoEngine) return "E_POINTER";
  if (aCode == pfrFileNotFound) return "STG_E_FILENOTFOUND";
  if (aCode == pfrAccessDenied) return "STG_E_ACCESSDENIED";
  return "";
}

}  // namespace

// ---- the worker

void TInstallManager::TInstallThread::Execute() {
  // An exception that left the thread function would terminate the process, so both handlers turn
  // it into ErrorException, which OnThreadTerminate reads to choose the error event.
  try {
    if (DLCSInstall()) {
      Log_Write("\tDLCSInstall: Success");
      // The packed files of a new client or service are still needed by the self-update.
      if (!fState.InstallMetaData.ClientNeedsUpdate && !fState.InstallMetaData.ServiceNeedsUpdate)
        TUpdateServiceUtils::DeleteTempFiles();
      fState.Success = true;
    } else {
      Log_Write("\tDLCSInstall: Failure");
    }
  } catch (const std::exception& e) {
    fState.ErrorException = true;
    Log_Error("TInstallManager.TInstallThread.Execute: Error " + ExceptionText(e));
  } catch (...) {
    fState.ErrorException = true;
    Log_Error("TInstallManager.TInstallThread.Execute: Error Untyped Exception");
  }
}

bool TInstallManager::TInstallThread::DLCSInstall() {
  TLogScope scope("TInstallManager.TInstallThread.DLCSInstall");
  const std::string servicePath = TUpdateUtils::GetLongPathName(CurrentPlatformFolders().ExecutableFile.string());
  const std::string clientPath = TUpdateUtils::GetLongPathName(UpdateConfig().File_UpdateClient());
  Log_Write("\tUpdateServicePath = " + servicePath);
  Log_Write("\tUpdateClientPath = " + clientPath);

  // The object lives only for this call, but its journal is on disk in the default folder, so
  // OnThreadTerminate can finish the same run through a second object.
  TInstallJournal journal(TInstallJournal::DefaultBackupDir());
  // A run that died half way is undone before anything new is swapped in.
  journal.RecoverPending();

  bool result = true;
  std::vector<TInstalled> installed;
  // Has to be paired with EndWrite by hand on both ways out: after the try block and in the catch
  // handler.
  fDLCSPrograms.BeginWrite();
  try {
    // Deletions go through the journal too: Remove moves the path into the backups, so a rollback
    // can bring it back.
    if (!fDLCSPrograms.HandleDeleteMe([&journal](const std::string& aPath) { return journal.Remove(aPath); }))
      result = false;
    for (TStructItem* item : fDLCSPrograms.FilesToInstall()) {
      const TInstallInfo* inst = item->Inst();
      const std::string target = inst != nullptr ? inst->Target : std::string();
      const std::string source = inst != nullptr ? inst->SourceFile : std::string();
      if (!target.empty()) {
        const std::string longTarget = TUpdateUtils::GetLongPathName(target);
        // Both sides went through GetLongPathName, so the same file is not missed over a different
        // spelling. A match is only noted for the self-update, and continue skips the swap and the
        // file record.
        if (SameTextAscii(longTarget, servicePath)) {
          fState.InstallMetaData.ServiceNeedsUpdate = true;
          fState.InstallMetaData.ServiceTempPathPacked = source;
          fState.InstallMetaData.ServiceDestPath = longTarget;
          Log_Write("\tServiceNeedsUpdate");
          continue;
        }
        if (SameTextAscii(longTarget, clientPath)) {
          fState.InstallMetaData.ClientNeedsUpdate = true;
          fState.InstallMetaData.ClientTempPathPacked = source;
          fState.InstallMetaData.ClientDestPath = longTarget;
          Log_Write("\tClientNeedsUpdate");
          continue;
        }
      }
      // The loop goes on after a failure so that the remaining items still get a record, marked as
      // an error.
      TUpdateFile record = TUpdateFile::Create(item->Url, target, source, TUpdateFileStatus::fsInstall_Active);
      if (!result) {
        // After a failure nothing more is swapped in: the run is rolled back anyway.
        record.Status = TUpdateFileStatus::fsInstall_Error;
      } else if (InstallOne(item, record, journal)) {
        // Taken before the push_back below, so size() is the index this record is about to get:
        // with two records present, 2 is stored and the record becomes Files[2].
        installed.push_back({fState.Files.size(), item});
      } else {
        result = false;
      }
      fState.Files.push_back(record);
      fDLCSPrograms.FileCount().IncFilesDone();
    }
    // Must come before the commit record: once that line is on disk, a restart finishes the run
    // instead of undoing it.
    if (result && !VerifyInstalled(installed)) result = false;
    if (result) {
      TInstallCommitRecord record = fState.CommitRecord;
      record.InstallTime = UpdateNow();
      if (!journal.WriteCommitRecord(record)) {
        Log_Write("\tError: the commit record could not be written");
        result = false;
      }
    }
    if (result) {
      // The journal stays with its record until the values are recorded on the service's
      // thread (OnThreadTerminate); a process killed before that is finished at its next start.
      // The packed files go only now: a rolled-back run can be installed again without a new
      // download.
      std::error_code ec;
      for (const TInstalled& done : installed) fs::remove(done.Item->Inst()->SourceFile, ec);
    } else {
      // Files that were swapped in correctly are gone again after this, so their records change
      // from complete to error. The item that failed is not in the installed list and keeps its
      // more exact status.
      journal.Rollback();
      for (const TInstalled& done : installed) fState.Files[done.Record].Status = TUpdateFileStatus::fsInstall_Error;
    }
  } catch (...) {
    // Swaps made before the exception are undone while the write hold is still in place; the
    // rethrow then reaches Execute, which sets ErrorException.
    journal.Rollback();
    fDLCSPrograms.EndWrite();
    throw;
  }
  fDLCSPrograms.EndWrite();
  UpdateOptionalFeatureStatus();
  return result;
}

// Works in the order stage, unpack, replace. It never undoes a swap itself: on false the caller
// rolls back the whole journal.
bool TInstallManager::TInstallThread::InstallOne(TStructItem* aItem, TUpdateFile& aRecord, TInstallJournal& aJournal) {
  const std::string target = aRecord.LocalFile;
  const std::string staged = target.empty() ? std::string() : StagedName(target);
  std::error_code ec;
  if (!staged.empty()) {
    fs::create_directories(fs::path(target).parent_path(), ec);
    // Journaled before the file exists, so a process that dies while unpacking leaves a name to
    // clean up. After a successful swap the staged name is gone, and undoing this entry simply
    // finds nothing to remove.
    if (!aJournal.Stage(staged)) {
      aRecord.Status = TUpdateFileStatus::fsInstall_Error;
      Log_Write(Format("\tInstallDownload Error: %s, %s", {std::string("STG_E_ACCESSDENIED"), target}));
      return false;
    }
  }
  std::string outputFile;
  TZlibResult unpackResult = TZlibResult::zrOK;
  const TPackedFileResult code = fDLCSPrograms.InstallFileTo(aItem, staged, outputFile, unpackResult);
  // An item without a target counts as failed whatever the unpacker returned, because there is
  // nowhere to swap it in.
  if (code < 0 || staged.empty()) {
    // The record should show the real target, not the temporary staged name.
    if (!outputFile.empty()) aRecord.LocalFile = outputFile == staged ? target : outputFile;
    aRecord.Status = unpackResult != TZlibResult::zrOK ? TUpdateFileStatus::fsInstall_ErrorUncompress
                                                       : TUpdateFileStatus::fsInstall_Error;
    Log_Write(Format("\tInstallDownload Error: %s, %s", {InstallErrorName(code), target}));
    fs::remove(staged, ec);
    return false;
  }
  if (!aJournal.Replace(staged, target)) {
    aRecord.Status = TUpdateFileStatus::fsInstall_Error;
    Log_Write(Format("\tInstallDownload Error: %s, %s", {std::string("STG_E_ACCESSDENIED"), target}));
    // Only the staged file is dropped here. Replace may already have moved the old target into the
    // backups; the caller's Rollback puts it back.
    fs::remove(staged, ec);
    return false;
  }
  aRecord.Status = TUpdateFileStatus::fsInstall_Complete;
  return true;
}

// Stops at the first file that does not match, since one mismatch is enough to roll back the run.
bool TInstallManager::TInstallThread::VerifyInstalled(const std::vector<TInstalled>& aInstalled) {
  TCalcStreamCRC crc;
  for (const TInstalled& done : aInstalled) {
    const TFileInfo* info = done.Item->FileInfo();
    const std::string& target = done.Item->Inst()->Target;
    if (info == nullptr) continue;
    // A script entry without size or checksum (-1, 0x7FFFFFFF) leaves that check to the unpacker.
    bool sound = info->Size < 0 || TUpdateUtils::GetFileSize(target) == info->Size;
    std::uint32_t fileCrc = 0;
    // The checksum is read only when the size already fits. The cast compares bit patterns, so a
    // stored -1 matches a computed 0xFFFFFFFF.
    if (sound && info->CRC != 0x7FFFFFFF)
      sound = crc.GetFileCrc(target, fileCrc) && fileCrc == static_cast<std::uint32_t>(info->CRC);
    if (sound && !info->Version().IsEmpty()) {
      TFileVersion version;
      sound = TUpdateUtils::GetFileVersion(target, version) && TUpdateUtils::CompareFileVersion(version, info->Version()) == 0;
    }
    if (!sound) {
      Log_Write("\tVerify Error: " + target);
      return false;
    }
  }
  return true;
}

void TInstallManager::TInstallThread::UpdateOptionalFeatureStatus() {
  TLogScope scope("TInstallManager.TInstallThread.UpdateOptionalFeatureStatus");
  const TCustomUpdateConfig& config = UpdateConfig();
  // Shared by both lists: aAdd picks setup or cleanup actions and the status written. A list that
  // cannot be loaded is skipped.
  const auto apply = [&config](const std::string& aFile, bool aAdd) {
    TFeatureList features;
    if (!features.LoadFromFile(aFile)) return;
    for (const TFeature* feature : features) {
      Log_Write((aAdd ? "\tAdded " : "\tRemoved ") + feature->Name);
      for (const TSetupAction* action : aAdd ? feature->SetupActions() : feature->CleanupActions())
        PerformSetupAction(*action);
      config.SetOptionalFeatureInstalled(*feature, aAdd);
    }
    // Removing the list keeps a later run from applying the same features again.
    Log_Write("\tDeleting " + aFile);
    std::error_code ec;
    fs::remove(aFile, ec);
  };
  apply(config.File_FeaturesToAdd(), true);
  apply(config.File_FeaturesToRemove(), false);
}

// ---- setup actions

std::string TInstallManager::ConfinedActionTarget(const std::string& aTarget) {
  // Returns the resolved path, or an empty string as refusal. With root "/opt/app", "data/cache/"
  // gives "/opt/app/data/cache", while "../etc/x" and the root itself are refused.
  if (aTarget.empty()) return "";
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(UpdateConfig().Paths().InstallDir, ec);
  if (ec || root.empty()) return "";
  fs::path path(aTarget);
  if (path.is_relative()) path = root / path;
  path = path.lexically_normal();
  // A trailing "/" names the folder itself.
  if (!path.has_filename()) path = path.parent_path();
  const fs::path name = path.filename();
  if (name.empty() || name == "." || name == "..") return "";
  // The folders above are resolved (links included); the last name itself is never followed.
  const fs::path full = fs::weakly_canonical(path.parent_path(), ec) / name;
  if (ec) return "";
  // Both paths are resolved by now, so a comparison by components is enough. "/opt/app2" yields
  // "../app2" and is refused, though a plain prefix test would accept it; a folder named "..data"
  // passes, because only a whole ".." component counts.
  const fs::path relative = full.lexically_relative(root);
  if (relative.empty() || relative == "." || *relative.begin() == "..") return "";
  return full.string();
}

bool TInstallManager::PerformSetupAction(const TSetupAction& aAction) {
  Log_Write("\tAction: " + aAction.GetLogString());
  bool result = false;
  // Calls without an error code, such as fs::remove(path), may throw; the handler turns that into
  // a logged false, so one failing action does not stop the ones after it.
  try {
    const auto confined = [&aAction]() {
      const std::string path = ConfinedActionTarget(aAction.Target);
      if (path.empty()) Log_Write("\tRefused: target outside the installation folder: " + aAction.Target);
      return path;
    };
    std::error_code ec;
    switch (aAction.Typ) {
      case TSetupActionType::None: result = true; break;
      case TSetupActionType::DeleteFile: {
        if (aAction.Target.empty()) break;
        const std::string path = confined();
        if (path.empty()) break;
        // Looks at the link itself, so a dangling link still counts as present and is removed. A
        // missing file is a success, as the wanted state is already there.
        const fs::file_status status = fs::symlink_status(path, ec);
        if (!fs::exists(status)) result = true;
        else if (fs::is_directory(status)) result = false;
        else result = fs::remove(path);
        break;
      }
      case TSetupActionType::DeleteFolder: {
        if (aAction.Target.empty()) break;
        const std::string path = confined();
        if (path.empty()) break;
        const fs::file_status status = fs::symlink_status(path, ec);
        if (!fs::exists(status)) result = true;
        else if (fs::is_symlink(status)) result = fs::remove(path);  // the link, never its target
        else result = TUpdateUtils::DeleteDirectory(path);
        break;
      }
      case TSetupActionType::DeleteRegistryValue:
        throw std::runtime_error("Setup Action DeleteRegistryValue is not implemented");
      case TSetupActionType::DeleteRegistryKey:
        throw std::runtime_error("Setup Action DeleteRegistryKey is not implemented");
      case TSetupActionType::SetRegistryValue:
        throw std::runtime_error("Setup Action SetRegistryValue is not implemented");
      default: Log_Write("\tUnknown action type"); break;
    }
  } catch (const std::exception& e) {
    Log_Error("TInstallManager.TInstallThread.PerformSetupAction: Error " + ExceptionText(e));
    result = false;
  }
  Log_Write(result ? "\tResult = true" : "\tResult = false");
  return result;
}

// ---- the manager

TInstallManager::TInstallManager(TUpdateFileList& aFiles, TProgramCollection& aDLCSPrograms, TServiceEventLoop& aLoop)
    : fFiles(aFiles), fDLCSPrograms(aDLCSPrograms), fLoop(aLoop) {}

// Waits for a running worker, which holds references to the collection and the loop.
TInstallManager::~TInstallManager() { FreeThread(); }

std::int32_t TInstallManager::FilesDone() const { return fBusy ? fDLCSPrograms.FileCount().FilesDone() : 0; }
std::int32_t TInstallManager::FilesTotal() const { return fBusy ? fDLCSPrograms.FileCount().FilesTotal() : 0; }

void TInstallManager::Install() {
  TLogScope scope("TInstallManager.Install");
  if (fBusy) return;
  Log_Write("\tInstall " + std::string(50, '-'));
  fBusy = true;
  FreeThread();
  // Released again before the thread starts, because the worker takes the collection for writing.
  fDLCSPrograms.BeginRead();
  fDLCSPrograms.FileCount().Reset();
  fDLCSPrograms.FileCount().SetFilesTotal(static_cast<std::int32_t>(fDLCSPrograms.FilesToInstall().size()));
  fDLCSPrograms.EndRead();
  fState = std::make_shared<TInstallState>();
  fState->Owner = this;
  fState->CommitRecord = fCommitRecord;
  // The captured shared_ptr keeps the state alive after FreeThread resets fState. The notification
  // is posted last, when the run is complete.
  fThread = std::jthread([state = fState, &programs = fDLCSPrograms, &loop = fLoop] {
    {
      TLogScope scope("TInstallManager.TInstallThread.Execute");
      TInstallThread(*state, programs).Execute();
    }
    PostThreadTerminate(loop, state);
  });
}

void TInstallManager::OnThreadTerminate(TInstallState& aState) {
  TLogScope scope("TInstallManager.OnThreadTerminate");
  fBusy = false;
  try {
    if (aState.ErrorException) {
      Log_Write("\tThread terminated: Error Exception");
      FreeThread();
      if (fOnError) fOnError(*this);
      return;
    }
    Log_Write("\tThread terminated: Success");
    fInstallMetaData = aState.InstallMetaData;
    fSuccess = aState.Success;
    // Here the new version reaches the configuration, after which journal and backups are dropped.
    if (fSuccess) TInstallJournal(TInstallJournal::DefaultBackupDir()).FinishCommitted();
    {
      std::lock_guard lock(fFiles.Monitor());
      fFiles.clear();
      fFiles.insert(fFiles.begin(), aState.Files.begin(), aState.Files.end());
    }
    // Done before the event, so a handler that calls Install finds no old thread or state.
    FreeThread();
    if (fOnDone) fOnDone(*this);
  } catch (const std::exception& e) {
    Log_Error("Error accessing fThread: " + ExceptionText(e));
    if (fOnError) fOnError(*this);
  }
}

// Does not abort the run: FreeThread blocks until the worker is through, and no event follows. If
// that run still committed, its journal stays and the next RecoverPending records it.
void TInstallManager::Cancel() {
  TLogScope scope("TInstallManager.Cancel");
  if (!fBusy) return;
  fBusy = false;
  fSuccess = false;
  FreeThread();
}

void TInstallManager::FreeThread() {
  if (fState) {
    // The lock ends with this block, before the join and before the state that contains the mutex
    // is released.
    std::lock_guard lock(fState->Lock);
    fState->Owner = nullptr;
  }
  // A thread cannot join itself, so a call made on the worker detaches it instead.
  if (fThread.joinable()) {
    fThread.request_stop();
    // The worker holds the collection: it is waited for, and it always finishes its run so
    // that no installation is left half done.
    if (fThread.get_id() != std::this_thread::get_id()) fThread.join();
    else fThread.detach();
  }
  fState.reset();
}

}  // namespace korvant
