#pragma once
// The file check: merges the module scripts into one tree on the caller's thread, then a
// worker thread reduces it file by file and turns the result into download entries. The end
// of the worker is handed to the service's event loop, where exactly one of OnDone and
// OnError follows, unless the check was cancelled first.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "update/service/ProgramCollection.h"
#include "update/service/ServiceEventLoop.h"
#include "update/service/UpdateServiceUtils.h"

namespace korvant {

class TFileManager {
 public:
  using TNotifyEvent = std::function<void(TFileManager& aSender)>;

  TFileManager(TUpdateFileList& aFiles, TProgramCollection& aDLCSPrograms, TServiceEventLoop& aLoop);
  ~TFileManager();
  TFileManager(const TFileManager&) = delete;
  TFileManager& operator=(const TFileManager&) = delete;

  // False when it could not start (busy, or the merge failed); a script that is not
  // well-formed raises (logged) and the check does not start.
  bool CheckFiles();
  // Stops a running check without any event.
  void Cancel();

  bool Busy() const { return fBusy; }
  std::uint32_t FilesDone() const;
  std::uint32_t FilesTotal() const;
  void SetOnDone(TNotifyEvent aEvent) { fOnDone = std::move(aEvent); }
  void SetOnError(TNotifyEvent aEvent) { fOnError = std::move(aEvent); }

  // One item's download entries (a folder's files in order); stops when aStop is requested.
  static void CollectUpdateFiles(const TStructItem* aItem, TUpdateFileList& aFiles, const std::stop_token& aStop);

 private:
  // What the worker and the end notification share; the notification checks Owner, which
  // FreeThread clears, so a forgotten worker ends without an event.
  struct TCheckState {
    std::mutex Lock;
    TFileManager* Owner = nullptr;
    TUpdateFileList Files;
    bool ErrorException = false;
  };

  bool DLCSMerge();
  static bool DLCSReduce(TProgramCollection& aPrograms);
  static void Execute(const std::shared_ptr<TCheckState>& aState, TProgramCollection& aPrograms,
                      TServiceEventLoop& aLoop, const std::stop_token& aStop);
  void OnThreadTerminate(TCheckState& aState);
  template <class TState>
  friend void PostThreadTerminate(TServiceEventLoop& aLoop, std::shared_ptr<TState> aState);
  void FreeThread();

  TUpdateFileList& fFiles;
  TProgramCollection& fDLCSPrograms;
  TServiceEventLoop& fLoop;
  std::shared_ptr<TCheckState> fState;
  std::jthread fThread;
  std::atomic<bool> fBusy{false};
  TNotifyEvent fOnDone;
  TNotifyEvent fOnError;
};

}  // namespace korvant
