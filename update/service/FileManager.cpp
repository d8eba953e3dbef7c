/*
 * Turns the module scripts into the list of files to download. CheckFiles merges the scripts while
 * the caller waits; a worker then reduces the merged tree and gathers entries in a TCheckState,
 * from which OnThreadTerminate copies them into the shared list. fBusy spans the run from the
 * merge to the end notification or Cancel, and gates the progress counters. FreeThread cuts the
 * worker off and waits for it, because the worker uses the collection by reference.
 */
#include "update/service/FileManager.h"

#include "core/FormatText.h"
#include "update/common/UpdateLog.h"

namespace korvant {

TFileManager::TFileManager(TUpdateFileList& aFiles, TProgramCollection& aDLCSPrograms, TServiceEventLoop& aLoop)
    : fFiles(aFiles), fDLCSPrograms(aDLCSPrograms), fLoop(aLoop) {}

TFileManager::~TFileManager() { FreeThread(); }

std::uint32_t TFileManager::FilesDone() const {
  return fBusy ? static_cast<std::uint32_t>(fDLCSPrograms.FileCount().FilesDone()) : 0;
}

std::uint32_t TFileManager::FilesTotal() const {
  return fBusy ? static_cast<std::uint32_t>(fDLCSPrograms.FileCount().FilesTotal()) : 0;
}

bool TFileManager::CheckFiles() {
  TLogScope scope("TFileManager.CheckFiles");
  if (fBusy) {
    Log_Write("\tError: Busy");
    return false;
  }
  Log_Write("\tCheckFiles " + std::string(50, '-'));
  // Set before the merge, so each way out that starts no worker has to clear it again, or later
  // calls would be refused as busy.
  fBusy = true;
  try {
    if (!DLCSMerge()) {
      Log_Write("\tDLCSMerge failed");
      fBusy = false;
      return false;
    }
  } catch (...) {
    fBusy = false;
    throw;
  }
  FreeThread();
  fState = std::make_shared<TCheckState>();
  fState->Owner = this;
  // The lambda does not capture this: it shares the state by shared_ptr, which stays valid after
  // fState is reset, and holds the collection and the loop by reference, so both must outlive the
  // worker.
  fThread = std::jthread([state = fState, &programs = fDLCSPrograms, &loop = fLoop](std::stop_token aStop) {
    Execute(state, programs, loop, aStop);
  });
  return true;
}

bool TFileManager::DLCSMerge() {
  TLogScope scope("TFileManager.DLCSMerge");
  fDLCSPrograms.BeginWrite();
  try {
    bool sound = true;
    for (TProgramItem* module : fDLCSPrograms) {
      if (!module->Items().LoadFromFile(module->FileName))
        Log_Write(Format("\tLoadFromFile UpdateScript failed: %s", {module->FileName}));
      // Every module is checked, so the log names every rejected entry at once.
      if (!fDLCSPrograms.CheckScript(*module)) sound = false;
    }
    bool merged = false;
    // Merge must report as many modules as the collection holds: with three modules and a result
    // of 2, nothing is cleared and CheckFiles returns false. After a rejected entry Merge is not
    // called at all.
    if (sound && fDLCSPrograms.Merge() == static_cast<int>(fDLCSPrograms.Count())) {
      fDLCSPrograms.Clear();
      fDLCSPrograms.FileCount().Reset();
      fDLCSPrograms.FileCount().SetFilesTotal(fDLCSPrograms.CountMergedFiles());
      merged = true;
    }
    fDLCSPrograms.EndWrite();
    return merged;
  } catch (const std::exception& e) {
    fDLCSPrograms.EndWrite();
    Log_Error(ExceptionText(e));
    throw;
  }
}

bool TFileManager::DLCSReduce(TProgramCollection& aPrograms) {
  TLogScope scope("TFileManager.TCheckThread.DLCSReduce");
  aPrograms.BeginWrite();
  // Ends the write on the early returns and on a throw alike; Execute begins its read only after
  // this function has returned.
  struct TEnd {
    TProgramCollection& p;
    ~TEnd() { p.EndWrite(); }
  } end{aPrograms};
  try {
    if (!aPrograms.Reduce()) {
      Log_Write("\tReduce failed");
      return false;
    }
    aPrograms.MergedItems().CleanRedundantObjects();
    if (!aPrograms.CollectFiles()) {
      Log_Write("\tCollectFiles failed");
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    Log_Error(ExceptionText(e));
    throw;
  }
}

void TFileManager::CollectUpdateFiles(const TStructItem* aItem, TUpdateFileList& aFiles, const std::stop_token& aStop) {
  if (aItem == nullptr || aStop.stop_requested()) return;
  if (aItem->IsDirectory && aItem->Dir() != nullptr) {
    for (const TStructItem* child : aItem->Dir()->Items()) {
      if (aStop.stop_requested()) return;
      CollectUpdateFiles(child, aFiles, aStop);
    }
    return;
  }
  // An item with Inst() is listed with that object's Target and SourceFile; without it Name is
  // used, together with PName or, lacking FileInfo(), an empty text.
  if (aItem->Inst() != nullptr)
    aFiles.push_back(TUpdateFile::Create(aItem->Url, aItem->Inst()->Target, aItem->Inst()->SourceFile,
                                         TUpdateFileStatus::fsCheck_NeedsUpdate));
  else
    aFiles.push_back(TUpdateFile::Create(aItem->Url, aItem->Name,
                                         aItem->FileInfo() != nullptr ? aItem->FileInfo()->PName : std::string(),
                                         TUpdateFileStatus::fsCheck_NeedsUpdate));
}

void TFileManager::Execute(const std::shared_ptr<TCheckState>& aState, TProgramCollection& aPrograms,
                           TServiceEventLoop& aLoop, const std::stop_token& aStop) {
  {
    TLogScope scope("TFileManager.TCheckThread.Execute");
    try {
      if (DLCSReduce(aPrograms)) {
        Log_Write("\tDLCSReduce: Success");
        aPrograms.BeginRead();
        struct TEnd {
          TProgramCollection& p;
          ~TEnd() { p.EndRead(); }
        } end{aPrograms};
        for (const TStructItem* item : aPrograms.FilesToDownload()) {
          if (aStop.stop_requested()) break;
          CollectUpdateFiles(item, aState->Files, aStop);
        }
      }
    } catch (const std::exception& e) {
      aState->ErrorException = true;
      Log_Error("TFileManager.TCheckThread.Execute: Error " + ExceptionText(e));
    } catch (...) {
      aState->ErrorException = true;
      Log_Error("TFileManager.TCheckThread.Execute: Error Untyped Exception");
    }
  }
  // After a stop the entries may be incomplete, so no end is posted for them.
  if (aStop.stop_requested()) return;
  PostThreadTerminate(aLoop, aState);
}

void TFileManager::OnThreadTerminate(TCheckState& aState) {
  TLogScope scope("TFileManager.OnThreadTerminate");
  // Cleared before the events, and the thread is freed before them too, so a handler can call
  // CheckFiles again at once.
  fBusy = false;
  try {
    if (aState.ErrorException) {
      Log_Write("\tThread terminated: Error Exception");
      FreeThread();
      if (fOnError) fOnError(*this);
      return;
    }
    Log_Write("\tThread terminated: Success");
    {
      // Code that takes the monitor never sees the list between clear and insert; the lock is
      // released before OnDone runs.
      std::lock_guard lock(fFiles.Monitor());
      fFiles.clear();
      fFiles.insert(fFiles.begin(), aState.Files.begin(), aState.Files.end());
    }
    FreeThread();
    if (fOnDone) fOnDone(*this);
  } catch (const std::exception& e) {
    Log_Error("Error accessing fThread: " + ExceptionText(e));
    if (fOnError) fOnError(*this);
  }
}

void TFileManager::Cancel() {
  TLogScope scope("TFileManager.Cancel");
  if (!fBusy) return;
  fBusy = false;
  // The flag has to be set before the waits, as it is what makes a running reduction end early.
  fDLCSPrograms.SetCancelReduce(true);
  fDLCSPrograms.WaitFor();
  FreeThread();
}

void TFileManager::FreeThread() {
  if (fState) {
    std::lock_guard lock(fState->Lock);
    // Done before the stop and the join, so an end that the worker has already posted finds no
    // owner.
    fState->Owner = nullptr;
  }
  if (fThread.joinable()) {
    fThread.request_stop();
    // The worker holds references to the collection: it is waited for, which is short once
    // the reduction has seen the cancel request.
    if (fThread.get_id() != std::this_thread::get_id()) fThread.join();
    else fThread.detach();
  }
  fState.reset();
}

}  // namespace korvant
