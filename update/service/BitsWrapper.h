#pragma once
// The service's thin object layer over the transfer engine: the manager, jobs, files, job
// errors and the subscriber that hears about finished and failed jobs. Every failing engine call
// becomes one uniform error text and, on request, an EBITSException.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "core/EnumSet.h"
#include "update/service/TransferEngine.h"

namespace korvant {

class EBITSException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TBITSJob;
class TBITSFile;
class TBITSError;
using IBITSJob = std::shared_ptr<TBITSJob>;
using IBITSFile = std::shared_ptr<TBITSFile>;
using IBITSError = std::shared_ptr<TBITSError>;

// The state every wrapper object shares: the engine, the last result and its message.
class TBITSBase {
 public:
  explicit TBITSBase(std::shared_ptr<TTransferEngine> aManager) : fManager(std::move(aManager)) {}
  virtual ~TBITSBase() = default;

  const std::shared_ptr<TTransferEngine>& GetManager() const { return fManager; }
  void SetManager(std::shared_ptr<TTransferEngine> aManager) { fManager = std::move(aManager); }
  HRESULT GetLastResult() const { return fLastResult; }
  // A result of 0 clears the message.
  void SetLastResult(HRESULT aLastResult);
  std::uint32_t GetLangID() const { return fLangID; }
  bool GetRaiseExceptions() const { return fRaiseExceptions; }
  void SetRaiseExceptions(bool aValue) { fRaiseExceptions = aValue; }
  const std::string& GetLastErrorMessage() const { return fLastErrorMessage; }
  // Builds LastErrorMessage from the last result; raises when asked to or when RaiseExceptions.
  void SetLasError(const std::string& aMethodName, const std::string& aCallName, const std::string& aMessage,
                   bool aForceException);

 protected:
  virtual const char* ClassName() const = 0;
  // Stores aResult; anything but 0 is a failure with an error text (and maybe an exception).
  bool Check(HRESULT aResult, const char* aMethodName, const char* aCallName);

 private:
  std::shared_ptr<TTransferEngine> fManager;
  bool fRaiseExceptions = false;
  HRESULT fLastResult = S_OK;
  std::string fLastErrorMessage;
  std::uint32_t fLangID = 0x0409;
};

struct TBITSFileItem {
  std::string RemoteName;  // the URL
  std::string LocaleName;  // the local file path
};

class TBITSFileList {
 public:
  void AddFile(const std::string& aRemoteName, const std::string& aLocaleName) {
    fItems.push_back({aRemoteName, aLocaleName});
  }
  const std::vector<TBITSFileItem>& Items() const { return fItems; }
  std::size_t Count() const { return fItems.size(); }

 private:
  std::vector<TBITSFileItem> fItems;
};

// Steps through a snapshot of the engine's jobs or a job's files; Current is read once per MoveNext.
template <class TItem>
class TBITSEnum {
 public:
  TBITSEnum(std::size_t aCount, std::function<TItem(std::size_t)> aMake) : fCount(aCount), fMake(std::move(aMake)) {}
  bool MoveNext() { return ++fIndex < static_cast<std::int64_t>(fCount); }
  TItem Current() const { return fMake(static_cast<std::size_t>(fIndex)); }
  std::size_t Count() const { return fCount; }

 private:
  std::int64_t fIndex = -1;
  std::size_t fCount = 0;
  std::function<TItem(std::size_t)> fMake;
};
using TBITSJobEnum = TBITSEnum<IBITSJob>;
using TBITSFileEnum = TBITSEnum<IBITSFile>;

class TBITSManager : public TBITSBase {
 public:
  // Opens the job store (the service's by default); raises EBITSException with
  // "Konnte keine Verbindung zu BITS herstellen" when it cannot be opened.
  explicit TBITSManager(const std::string& aStoreDir = {});

  IBITSJob CreateJob(const std::string& aName);
  IBITSJob GetJob(const TGUID& aGUID);
  TBITSJobEnum GetEnumerator();

 protected:
  const char* ClassName() const override { return "TBITSManager"; }
};
using IBITSManager = std::shared_ptr<TBITSManager>;

class TBITSJob : public TBITSBase {
 public:
  TBITSJob(std::shared_ptr<TTransferEngine> aManager, const TGUID& aJob) : TBITSBase(std::move(aManager)), fJob(aJob) {}

  TBITSFileEnum GetEnumerator();
  bool AddFile(const std::string& aRemoteURL, const std::string& aLocalName);
  // An empty list answers false at once, without touching LastResult.
  bool AddFiles(const TBITSFileList& aFiles);
  bool Resume();
  bool Suspend();
  // Any result but 0 is a failure, a partial completion included.
  bool Complete();
  bool Cancel();
  // Never raise; 0 when the files cannot be read.
  std::uint32_t GetCompletedFileCount();
  std::uint32_t GetTotalFileCount();
  bool AllFilesDone();
  std::string GetLogString();
  bool GetID(TGUID& aGUID);
  bool GetType(BG_JOB_TYPE& aType);
  bool GetState(BG_JOB_STATE& aState);
  bool GetTimes(BG_JOB_TIMES& aTimes);
  bool GetProgress(BG_JOB_PROGRESS& aProgress);
  IBITSError GetError();
  bool GetDisplayName(std::string& aName);
  bool SetDisplayName(const std::string& aName);
  bool GetDescription(std::string& aText);
  bool SetDescription(const std::string& aText);
  bool GetNotifyInterface(std::shared_ptr<ITransferCallback>& aCallback);
  bool SetNotifyInterface(std::shared_ptr<ITransferCallback> aCallback);
  bool GetNotifyFlags(std::uint32_t& aFlags);
  bool SetNotifyFlags(std::uint32_t aFlags);
  bool GetPriority(BG_JOB_PRIORITY& aPriority);
  bool SetPriority(BG_JOB_PRIORITY aPriority);
  bool GetMinimumRetryDelay(std::uint32_t& aSeconds);
  bool SetMinimumRetryDelay(std::uint32_t aSeconds);
  bool GetNoProgressTimeout(std::uint32_t& aSeconds);
  bool SetNoProgressTimeout(std::uint32_t aSeconds);
  bool GetProxySettings(BG_JOB_PROXY_USAGE& aProxyUsage, std::string& aProxyList, std::string& aProxyBypassList);
  bool SetProxySettings(BG_JOB_PROXY_USAGE aProxyUsage, const std::string& aProxyList,
                        const std::string& aProxyBypassList);
  bool SetProxySettings(BG_JOB_PROXY_USAGE aProxyUsage, const std::string& aProxyList);
  bool SetProxySettings(BG_JOB_PROXY_USAGE aProxyUsage);
  bool RemoveCredentials(BG_AUTH_TARGET aTarget, BG_AUTH_SCHEME aScheme);
  bool SetCredentials(const BG_AUTH_CREDENTIALS& aCredentials);
  const TGUID& GetJob() const { return fJob; }

 protected:
  const char* ClassName() const override { return "TBITSJob"; }

 private:
  TGUID fJob;
  bool Internal_SetProxySettings(BG_JOB_PROXY_USAGE aProxyUsage, const std::string* aProxyList,
                                 const std::string* aProxyBypassList);
};

class TBITSFile : public TBITSBase {
 public:
  TBITSFile(std::shared_ptr<TTransferEngine> aManager, const TGUID& aJob, std::size_t aIndex)
      : TBITSBase(std::move(aManager)), fJob(aJob), fIndex(aIndex) {}

  // A file of unknown size never counts as transferred.
  bool GetIsFileTransfered();
  std::string GetLogString(bool aExcludeProgress);
  bool GetRemoteName(std::string& aName);
  bool GetLocalName(std::string& aName);
  bool GetProgress(BG_FILE_PROGRESS& aProgress);
  std::size_t GetFile() const { return fIndex; }

 protected:
  const char* ClassName() const override { return "TBITSFile"; }

 private:
  TGUID fJob;
  std::size_t fIndex;
  bool GetInfo(BG_FILE_INFO& aInfo, const char* aMethodName, const char* aCallName);
};

class TBITSError : public TBITSBase {
 public:
  TBITSError(std::shared_ptr<TTransferEngine> aManager, const TGUID& aJob, TTransferError aError)
      : TBITSBase(std::move(aManager)), fJob(aJob), fError(std::move(aError)) {}

  [[noreturn]] void RaiseException();
  std::string GetLogString();
  bool GetError(BG_ERROR_CONTEXT& aContext, HRESULT& aErrorCode);
  IBITSFile GetFile();
  bool GetErrorDescription(std::string& aText);
  bool GetErrorContextDescription(std::string& aText);
  bool GetProtocol(std::string& aText);
  const TTransferError& GetIError() const { return fError; }

 protected:
  const char* ClassName() const override { return "TBITSError"; }

 private:
  TGUID fJob;
  TTransferError fError;
};

#define KORVANT_BITS_SUBSCRIBER_RESULT(X) \
  X(srSuccess) X(srBITSError) X(srJobNotFound) X(srJobNotSubscribed) X(srJobAlreadySubscribed) X(srJobNotSubscribable)
KORVANT_DEFINE_ENUM(TBITSSubscriberResult, std::uint8_t, KORVANT_BITS_SUBSCRIBER_RESULT);
using TBITSSubscriberResults = TSet<TBITSSubscriberResult>;

using TOnJobNotify = std::function<void(const IBITSJob& aJob)>;
using TOnJobErrorNotify = std::function<void(const IBITSJob& aJob, const IBITSError& aError)>;

// The jobs whose end a client wants to hear about. The engine's worker calls the handlers; the
// job table and its sums are guarded by a lock of their own.
class TBITSsubscriber {
 public:
  explicit TBITSsubscriber(IBITSManager aManager);
  // Waits for a handler that is running; does not unsubscribe the jobs at the engine.
  ~TBITSsubscriber();
  // Waits for a handler that is running; no handler runs after it. An owner whose handlers
  // use its own members calls it before those members go.
  void StopHandlers();
  TBITSsubscriber(const TBITSsubscriber&) = delete;
  TBITSsubscriber& operator=(const TBITSsubscriber&) = delete;

  TBITSSubscriberResults Subscribe(const IBITSJob& aJob, std::uint32_t aNotifyFlags);
  TBITSSubscriberResults Subscribe(const TGUID& aGUID, std::uint32_t aNotifyFlags);
  TBITSSubscriberResults Unsubscribe(const IBITSJob& aJob);
  TBITSSubscriberResults Unsubscribe(const TGUID& aGUID);

  std::uint32_t GetCompletedFileCount();
  std::uint32_t GetTotalFileCount();
  bool AllFilesDone();
  std::int64_t GetBytesDownloaded();
  std::int64_t GetTotalBytes();  // jobs of unknown size are left out
  std::vector<IBITSJob> Jobs();

  void DefaultOnJobTransferred(const IBITSJob& aJob);
  [[noreturn]] void DefaultOnJobError(const IBITSJob& aJob, const IBITSError& aError);

  // Set before the first Subscribe.
  TOnJobNotify OnJobTransferred;
  TOnJobErrorNotify OnJobError;
  TOnJobNotify OnJobModification;

  class TBITSCallback;

 private:
  IBITSManager fManager;
  std::mutex fJobsLock;
  std::map<std::string, IBITSJob> fJobs;  // by GUID text
  std::shared_ptr<TBITSCallback> fCallback;
};

}  // namespace korvant
