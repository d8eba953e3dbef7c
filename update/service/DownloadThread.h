#pragma once
// The common base of the service's download workers: the thread's own copy of the file
// records, its job type, the error of the whole run, the cancel requests of the download
// manager and the progress counters the manager reads from other threads.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "update/service/UpdateServiceUtils.h"

namespace korvant {

class TDownloadThread {
 public:
  TDownloadThread() = default;
  // Waits for a running worker: the object outlives everything its thread reads.
  virtual ~TDownloadThread();
  TDownloadThread(const TDownloadThread&) = delete;
  TDownloadThread& operator=(const TDownloadThread&) = delete;

  // Runs Execute on a thread of its own, then the end notification (on that thread). With
  // aKeepAlive the thread owns itself until it has ended and frees itself then.
  void Start(std::shared_ptr<TDownloadThread> aKeepAlive = nullptr);
  // Blocks until the worker has ended; nothing happens when it never started.
  void WaitFor();
  bool Finished() const { return fFinished; }
  // Asks the worker to end; Execute does nothing when it is set before it runs.
  void Terminate() { fTerminated = true; }
  bool Terminated() const { return fTerminated; }

  virtual void Execute() = 0;
  virtual void Cancel() = 0;
  virtual void Cancel_KeepFiles() = 0;

  // Set before Start; read after the end.
  TUpdateFileList& Files() { return fFiles; }
  const TUpdateFileList& Files() const { return fFiles; }
  TJobType JobType = TJobType::jtUnknown;
  // Written by the manager at any time.
  std::atomic<bool> Foreground{false};
  // The end notification; clearing it waits for one that is running, so a detached owner hears
  // nothing more after the call.
  void SetOnTerminate(std::function<void(TDownloadThread&)> aOnTerminate);

  // Written by the manager at any time, read by the worker.
  std::atomic<bool> Canceled{false};
  std::atomic<bool> Canceled_KeepFiles{false};

  std::int32_t FilesDone() const { return fFilesDone; }
  std::int32_t FilesTotal() const { return fFilesTotal; }
  std::int64_t BytesDone() const { return fBytesDone; }
  std::int64_t BytesTotal() const { return fBytesTotal; }
  void SetFilesTotal(std::int32_t aValue) { fFilesTotal = aValue; }
  void SetBytesTotal(std::int64_t aValue) { fBytesTotal = aValue; }

  TUpdateError ErrorType() const;
  std::string ErrorInfo() const;

 protected:
  void SetErrorType(TUpdateError aErrorType);
  void SetErrorInfo(std::string aErrorInfo);
  void SetFilesDone(std::int32_t aValue) { fFilesDone = aValue; }
  // Stored only when it changed, so readers see each value once.
  void SetBytesDone(std::int64_t aValue);

 private:
  TUpdateFileList fFiles;
  mutable std::mutex fErrorLock;
  TUpdateError fErrorType = TUpdateError::ueNone;
  std::string fErrorInfo;
  std::atomic<std::int32_t> fFilesDone{0};
  std::atomic<std::int32_t> fFilesTotal{0};
  std::atomic<std::int64_t> fBytesDone{0};
  std::atomic<std::int64_t> fBytesTotal{0};
  std::atomic<bool> fTerminated{false};
  std::atomic<bool> fFinished{false};
  std::recursive_mutex fTerminateLock;  // the handler may clear itself
  std::function<void(TDownloadThread&)> fOnTerminate;
  std::thread fThread;
};

}  // namespace korvant
