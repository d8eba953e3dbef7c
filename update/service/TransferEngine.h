#pragma once
// Stands in for the Windows background transfer service: download jobs on libcurl with one
// worker thread, kept as records in a folder of the service so that a job outlives the process
// and continues its files with HTTP Range after a restart. While no process holds the engine
// open, nothing transfers. Each file is written under a temporary name beside its local name;
// only Complete moves fully transferred files to their local names.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/ValueTypes.h"

namespace korvant {

// Result codes with the values callers compare against.
using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT BG_S_PARTIAL_COMPLETE = 0x00200017;
inline constexpr HRESULT BG_E_NOT_FOUND = static_cast<HRESULT>(0x80200001);
inline constexpr HRESULT BG_E_INVALID_STATE = static_cast<HRESULT>(0x80200002);
inline constexpr HRESULT BG_E_EMPTY = static_cast<HRESULT>(0x80200003);
inline constexpr HRESULT BG_E_FILE_NOT_AVAILABLE = static_cast<HRESULT>(0x80200004);
inline constexpr HRESULT BG_E_ERROR_INFORMATION_UNAVAILABLE = static_cast<HRESULT>(0x8020000F);
inline constexpr HRESULT BG_E_NETWORK_DISCONNECTED = static_cast<HRESULT>(0x80200010);
inline constexpr HRESULT BG_E_HTTP_ERROR_BASE = static_cast<HRESULT>(0x80190000);  // + HTTP status
inline constexpr HRESULT BG_E_HTTP_ERROR_404 = static_cast<HRESULT>(0x80190194);
inline constexpr HRESULT BG_E_HTTP_ERROR_407 = static_cast<HRESULT>(0x80190197);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005);
inline constexpr HRESULT E_FILE_TOO_LARGE = static_cast<HRESULT>(0x800700DF);
inline constexpr HRESULT E_CERTIFICATE = static_cast<HRESULT>(0x80072F8F);
inline constexpr HRESULT E_STORE_UNAVAILABLE = static_cast<HRESULT>(0x80070422);
inline constexpr std::uint64_t BG_SIZE_UNKNOWN = ~std::uint64_t{0};

inline constexpr std::uint32_t BG_NOTIFY_JOB_TRANSFERRED = 1;
inline constexpr std::uint32_t BG_NOTIFY_JOB_ERROR = 2;
inline constexpr std::uint32_t BG_NOTIFY_DISABLE = 4;
inline constexpr std::uint32_t BG_NOTIFY_JOB_MODIFICATION = 8;

enum class BG_JOB_TYPE : std::int32_t { BG_JOB_TYPE_DOWNLOAD = 0 };
enum class BG_JOB_STATE : std::int32_t {
  BG_JOB_STATE_QUEUED = 0,
  BG_JOB_STATE_CONNECTING,
  BG_JOB_STATE_TRANSFERRING,
  BG_JOB_STATE_SUSPENDED,
  BG_JOB_STATE_ERROR,
  BG_JOB_STATE_TRANSIENT_ERROR,
  BG_JOB_STATE_TRANSFERRED,
  BG_JOB_STATE_ACKNOWLEDGED,
  BG_JOB_STATE_CANCELLED
};
enum class BG_JOB_PRIORITY : std::int32_t {
  BG_JOB_PRIORITY_FOREGROUND = 0,
  BG_JOB_PRIORITY_HIGH,
  BG_JOB_PRIORITY_NORMAL,
  BG_JOB_PRIORITY_LOW
};
enum class BG_JOB_PROXY_USAGE : std::int32_t {
  BG_JOB_PROXY_USAGE_PRECONFIG = 0,
  BG_JOB_PROXY_USAGE_NO_PROXY,
  BG_JOB_PROXY_USAGE_OVERRIDE,
  BG_JOB_PROXY_USAGE_AUTODETECT
};
enum class BG_AUTH_TARGET : std::int32_t { BG_AUTH_TARGET_SERVER = 1, BG_AUTH_TARGET_PROXY };
enum class BG_AUTH_SCHEME : std::int32_t {
  BG_AUTH_SCHEME_BASIC = 1,
  BG_AUTH_SCHEME_DIGEST,
  BG_AUTH_SCHEME_NTLM,
  BG_AUTH_SCHEME_NEGOTIATE,
  BG_AUTH_SCHEME_PASSPORT
};
enum class BG_ERROR_CONTEXT : std::int32_t {
  BG_ERROR_CONTEXT_NONE = 0,
  BG_ERROR_CONTEXT_UNKNOWN,
  BG_ERROR_CONTEXT_GENERAL_QUEUE_MANAGER,
  BG_ERROR_CONTEXT_QUEUE_MANAGER_NOTIFICATION,
  BG_ERROR_CONTEXT_LOCAL_FILE,
  BG_ERROR_CONTEXT_REMOTE_FILE,
  BG_ERROR_CONTEXT_GENERAL_TRANSPORT,
  BG_ERROR_CONTEXT_REMOTE_APPLICATION
};

struct BG_JOB_PROGRESS {
  std::uint64_t BytesTotal = 0;  // BG_SIZE_UNKNOWN while a file's size is unknown
  std::uint64_t BytesTransferred = 0;
  std::uint32_t FilesTotal = 0;
  std::uint32_t FilesTransferred = 0;
};
struct BG_JOB_TIMES {  // local time of the update programs' clock
  TDateTime CreationTime;
  TDateTime ModificationTime;
  TDateTime TransferCompletionTime;
};
struct BG_FILE_PROGRESS {
  std::uint64_t BytesTotal = BG_SIZE_UNKNOWN;
  std::uint64_t BytesTransferred = 0;
  bool Completed = false;
};
struct BG_FILE_INFO {
  std::string RemoteName;
  std::string LocalName;
};
struct BG_AUTH_CREDENTIALS {
  BG_AUTH_TARGET Target = BG_AUTH_TARGET::BG_AUTH_TARGET_PROXY;
  BG_AUTH_SCHEME Scheme = BG_AUTH_SCHEME::BG_AUTH_SCHEME_BASIC;
  std::optional<std::string> UserName;  // empty optional: the service's own logon
  std::optional<std::string> Password;
};

// The error of a job in ERROR or TRANSIENT_ERROR.
struct TTransferError {
  HRESULT Code = S_OK;
  BG_ERROR_CONTEXT Context = BG_ERROR_CONTEXT::BG_ERROR_CONTEXT_NONE;
  std::optional<std::size_t> FileIndex;  // the file it concerns
  std::string Description;               // what went wrong, in the transport's words
  std::string Protocol;                  // "http" or "https"
};

// Told about a job's end on the engine's worker thread.
class ITransferCallback {
 public:
  virtual ~ITransferCallback() = default;
  virtual void JobTransferred(const TGUID& aJob) = 0;
  virtual void JobError(const TGUID& aJob, const TTransferError& aError) = 0;
  virtual void JobModification(const TGUID& aJob) = 0;
};

// Limits of every transfer and the defaults of new jobs (tests shorten them).
struct TTransferLimits {
  std::chrono::seconds ConnectTimeout{30};
  std::chrono::seconds StallLimit{60};
  std::uint32_t MinimumRetryDelay = 600;      // seconds after a transient error
  std::uint32_t NoProgressTimeout = 1209600;  // 14 days without progress end a job in error
  std::chrono::milliseconds Poll{100};        // how often the worker looks at retry times
};

class TTransferEngine : public std::enable_shared_from_this<TTransferEngine> {
 public:
  // The engine of a job folder; one per folder and process, made on first use. Raises
  // std::runtime_error when the folder cannot be made or read.
  static std::shared_ptr<TTransferEngine> Open(const std::string& aStoreDir);
  // Whether a process user holds the engine of that folder open.
  static bool IsOpen(const std::string& aStoreDir);
  // The service's job folder below the update configuration folder.
  static std::string DefaultStoreDir();
  // Limits that engines opened from now on take.
  static void SetDefaultLimits(const TTransferLimits& aLimits);
  static TTransferLimits DefaultLimits();

  ~TTransferEngine();
  TTransferEngine(const TTransferEngine&) = delete;
  TTransferEngine& operator=(const TTransferEngine&) = delete;

  const std::string& StoreDir() const { return fStoreDir; }
  // The temporary name a file is transferred under.
  static std::string PartFileName(const std::string& aLocalName);

  HRESULT CreateJob(const std::string& aDisplayName, TGUID& aGuid);
  HRESULT GetJob(const TGUID& aGuid) const;  // S_OK or BG_E_NOT_FOUND
  std::vector<TGUID> EnumJobs() const;

  HRESULT AddFileSet(const TGUID& aJob, const std::vector<BG_FILE_INFO>& aFiles);
  HRESULT GetFiles(const TGUID& aJob, std::vector<BG_FILE_INFO>& aFiles) const;
  HRESULT GetFileProgress(const TGUID& aJob, std::size_t aIndex, BG_FILE_PROGRESS& aProgress) const;
  HRESULT Resume(const TGUID& aJob);
  HRESULT Suspend(const TGUID& aJob);
  // Moves the fully transferred files to their local names and drops the others; a job with
  // files left behind answers BG_S_PARTIAL_COMPLETE.
  HRESULT Complete(const TGUID& aJob);
  // Ends the job and deletes its temporary files.
  HRESULT Cancel(const TGUID& aJob);

  HRESULT GetState(const TGUID& aJob, BG_JOB_STATE& aState) const;
  HRESULT GetTimes(const TGUID& aJob, BG_JOB_TIMES& aTimes) const;
  HRESULT GetProgress(const TGUID& aJob, BG_JOB_PROGRESS& aProgress) const;
  HRESULT GetError(const TGUID& aJob, TTransferError& aError) const;
  HRESULT GetDisplayName(const TGUID& aJob, std::string& aName) const;
  HRESULT SetDisplayName(const TGUID& aJob, const std::string& aName);
  HRESULT GetDescription(const TGUID& aJob, std::string& aText) const;
  HRESULT SetDescription(const TGUID& aJob, const std::string& aText);
  HRESULT GetPriority(const TGUID& aJob, BG_JOB_PRIORITY& aPriority) const;
  HRESULT SetPriority(const TGUID& aJob, BG_JOB_PRIORITY aPriority);
  HRESULT GetNotifyFlags(const TGUID& aJob, std::uint32_t& aFlags) const;
  HRESULT SetNotifyFlags(const TGUID& aJob, std::uint32_t aFlags);
  HRESULT GetNotifyInterface(const TGUID& aJob, std::shared_ptr<ITransferCallback>& aCallback) const;
  HRESULT SetNotifyInterface(const TGUID& aJob, std::shared_ptr<ITransferCallback> aCallback);
  HRESULT GetMinimumRetryDelay(const TGUID& aJob, std::uint32_t& aSeconds) const;
  HRESULT SetMinimumRetryDelay(const TGUID& aJob, std::uint32_t aSeconds);
  HRESULT GetNoProgressTimeout(const TGUID& aJob, std::uint32_t& aSeconds) const;
  HRESULT SetNoProgressTimeout(const TGUID& aJob, std::uint32_t aSeconds);
  HRESULT GetProxySettings(const TGUID& aJob, BG_JOB_PROXY_USAGE& aUsage, std::string& aProxyList,
                           std::string& aBypassList) const;
  HRESULT SetProxySettings(const TGUID& aJob, BG_JOB_PROXY_USAGE aUsage, const std::string* aProxyList,
                           const std::string* aBypassList);
  // Credentials stay in memory only: a job continued after a restart takes them anew.
  HRESULT SetCredentials(const TGUID& aJob, const BG_AUTH_CREDENTIALS& aCredentials);
  HRESULT RemoveCredentials(const TGUID& aJob, BG_AUTH_TARGET aTarget, BG_AUTH_SCHEME aScheme);

  // A text for a result code.
  static std::string ErrorDescription(HRESULT aResult);

 private:
  struct TFile;
  struct TJob;
  struct TAttempt;

  explicit TTransferEngine(std::string aStoreDir, TTransferLimits aLimits);
  void LoadJobs();
  void SaveJob(const TJob& aJob) const;  // under fLock
  void DropJobRecord(const TJob& aJob) const;
  TJob* Find(const TGUID& aGuid);
  const TJob* Find(const TGUID& aGuid) const;
  HRESULT Touch(TJob& aJob);
  // Stops the worker's transfer of that job and waits until it has let go of it.
  void StopTransfer(std::unique_lock<std::mutex>& aLock, const TGUID& aGuid);

  void Run();
  // Stops the worker; called when the last user lets go.
  void Close();
  TJob* NextJob();
  void TransferJob(std::unique_lock<std::mutex>& aLock, TJob& aJob);
  bool TransferFile(std::unique_lock<std::mutex>& aLock, TJob& aJob, std::size_t aIndex);
  void Notify(const TGUID& aGuid, bool aTransferred, const TTransferError& aError,
              std::shared_ptr<ITransferCallback> aCallback);
  // The notification owed to a late registration, sent only while aCallback is still the job's.
  void NotifyIfStillRegistered(const TGUID& aGuid, const std::shared_ptr<ITransferCallback>& aCallback);

  std::string fStoreDir;
  TTransferLimits fLimits;
  mutable std::mutex fLock;
  std::condition_variable fWake;
  std::map<std::string, std::unique_ptr<TJob>> fJobs;  // by GUID text
  std::string fActive;                                   // GUID text of the job in transfer
  std::set<std::string> fHeld;                           // jobs a caller is taking from the worker
  std::atomic<bool> fAbort{false};                       // ends the transfer in progress
  bool fStop = false;
  std::deque<std::function<void()>> fPending;  // notifications the worker makes next
  std::thread fWorker;
};

}  // namespace korvant
