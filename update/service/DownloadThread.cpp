#include "update/service/DownloadThread.h"

#include "update/common/UpdateLog.h"

namespace korvant {

TDownloadThread::~TDownloadThread() {
  WaitFor();
  // A thread that frees itself ends right after this destructor, on its own thread.
  if (fThread.joinable()) fThread.detach();
}

void TDownloadThread::SetOnTerminate(std::function<void(TDownloadThread&)> aOnTerminate) {
  std::lock_guard lock(fTerminateLock);
  fOnTerminate = std::move(aOnTerminate);
}

void TDownloadThread::Start(std::shared_ptr<TDownloadThread> aKeepAlive) {
  fThread = std::thread([this, keepAlive = std::move(aKeepAlive)]() mutable {
    // Nothing may leave the worker: an escaped exception would end the whole service.
    try {
      if (!Terminated()) Execute();
    } catch (const std::exception& e) {
      Log_Error(ExceptionText(e));
    } catch (...) {
      Log_Error("Untyped Exception");
    }
    fFinished = true;
    {
      std::lock_guard lock(fTerminateLock);
      try {
        if (fOnTerminate) fOnTerminate(*this);
      } catch (const std::exception& e) {
        Log_Error(ExceptionText(e));
      } catch (...) {
        Log_Error("Untyped Exception");
      }
    }
    keepAlive.reset();  // may free this object: nothing of it is touched afterwards
  });
}

void TDownloadThread::WaitFor() {
  if (fThread.joinable() && fThread.get_id() != std::this_thread::get_id()) fThread.join();
}

TUpdateError TDownloadThread::ErrorType() const {
  std::lock_guard lock(fErrorLock);
  return fErrorType;
}

std::string TDownloadThread::ErrorInfo() const {
  std::lock_guard lock(fErrorLock);
  return fErrorInfo;
}

void TDownloadThread::SetErrorType(TUpdateError aErrorType) {
  std::lock_guard lock(fErrorLock);
  fErrorType = aErrorType;
}

void TDownloadThread::SetErrorInfo(std::string aErrorInfo) {
  std::lock_guard lock(fErrorLock);
  fErrorInfo = std::move(aErrorInfo);
}

void TDownloadThread::SetBytesDone(std::int64_t aValue) {
  std::int64_t current = fBytesDone.load();
  while (current != aValue && !fBytesDone.compare_exchange_weak(current, aValue)) {
  }
}

}  // namespace korvant
