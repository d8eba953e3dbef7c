/*
 * Downloads the files of persistent jobs over HTTP, on one worker thread per store folder. Clients
 * create a job, add files and resume it; the worker picks the most urgent queued job, fetches its
 * files into part files and reports the end through the job's callback. Complete then gives the
 * part files their real names, while Cancel deletes them. fLock guards the jobs and is released
 * during downloads and callbacks, so methods that change a job's files first halt its transfer
 * through StopTransfer. Jobs are kept as JSON records in the store folder, from which LoadJobs
 * rebuilds the queue after a restart.
 */
#include "update/service/TransferEngine.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "persist/PersistFile.h"
#include "update/common/UpdateClock.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateLog.h"
#include "update/common/HttpTransfer.h"

namespace korvant {

namespace fs = std::filesystem;

namespace {

// Passport and unknown schemes map to 0, which TransferFile takes as the sign to skip the
// credentials. The other results are ORed together there.
std::uint32_t ProxySchemeOf(BG_AUTH_SCHEME aScheme) {
  switch (aScheme) {
    case BG_AUTH_SCHEME::BG_AUTH_SCHEME_BASIC: return THttpProxy::psBasic;
    case BG_AUTH_SCHEME::BG_AUTH_SCHEME_DIGEST: return THttpProxy::psDigest;
    case BG_AUTH_SCHEME::BG_AUTH_SCHEME_NTLM: return THttpProxy::psNTLM;
    case BG_AUTH_SCHEME::BG_AUTH_SCHEME_NEGOTIATE: return THttpProxy::psNegotiate;
    case BG_AUTH_SCHEME::BG_AUTH_SCHEME_PASSPORT: break;
  }
  return 0;
}


using enum BG_JOB_STATE;

const char* const cJobRecordExt = ".job";

// Guards both the registry and the default limits below. Statics inside functions are built on
// first use, so calls during the start-up of other static objects find them ready.
std::mutex& EngineRegistryLock() {
  static std::mutex lock;
  return lock;
}
// Weak pointers, so that the registry does not keep an engine running. An expired entry stays
// until the same folder is opened again.
std::map<std::string, std::weak_ptr<TTransferEngine>>& EngineRegistry() {
  static std::map<std::string, std::weak_ptr<TTransferEngine>> registry;
  return registry;
}
TTransferLimits& DefaultLimitsStore() {
  static TTransferLimits limits;
  return limits;
}

// Random GUID with the fixed bits of version 4 and its variant: low bits 0xABC in D3 become
// 0x4ABC, and a first D4 byte of 0xFF becomes 0xBF. The generator is shared between threads, so it
// has a lock of its own.
TGUID NewGuid() {
  static std::mutex lock;
  static std::mt19937_64 random{std::random_device{}()};
  std::lock_guard guard(lock);
  const std::uint64_t high = random();
  const std::uint64_t low = random();
  TGUID guid;
  guid.D1 = static_cast<std::uint32_t>(high >> 32);
  guid.D2 = static_cast<std::uint16_t>(high >> 16);
  guid.D3 = static_cast<std::uint16_t>((high & 0x0FFF) | 0x4000);  // version 4
  for (int i = 0; i < 8; ++i) guid.D4[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(low >> (56 - 8 * i));
  guid.D4[0] = static_cast<std::uint8_t>((guid.D4[0] & 0x3F) | 0x80);
  return guid;
}

// TDateTime counts days: a difference of 0.5 gives 43200 seconds. The result is negative when
// aLater lies before aEarlier.
double SecondsBetween(TDateTime aEarlier, TDateTime aLater) { return (aLater.Value - aEarlier.Value) * 86400.0; }

TDateTime AddSeconds(TDateTime aTime, double aSeconds) { return TDateTime{aTime.Value + aSeconds / 86400.0}; }

// A missing or unreadable file counts as 0 bytes, so callers cannot tell it from an empty one.
std::uint64_t FileSizeOr0(const std::string& aPath) {
  std::error_code ec;
  const auto size = fs::file_size(aPath, ec);
  return ec ? 0 : static_cast<std::uint64_t>(size);
}

void RemoveQuietly(const std::string& aPath) {
  std::error_code ec;
  fs::remove(aPath, ec);
}

// States in which the worker is busy with the job or will come back to it by itself. Suspended,
// failed and finished jobs wait for the client.
bool Active(BG_JOB_STATE aState) {
  return aState == BG_JOB_STATE_QUEUED || aState == BG_JOB_STATE_CONNECTING || aState == BG_JOB_STATE_TRANSFERRING ||
         aState == BG_JOB_STATE_TRANSIENT_ERROR;
}

}  // namespace

// One file of a job. Its bytes collect in a part file beside LocalName until Complete renames it.
struct TTransferEngine::TFile {
  std::string RemoteName;
  std::string LocalName;
  std::uint64_t BytesTotal = BG_SIZE_UNKNOWN;
  std::uint64_t BytesTransferred = 0;
  std::string Validator;  // ETag or Last-Modified of the bytes in the part file

  // An unknown size never counts as done, so a new file with 0 bytes is still fetched, while a
  // file announced as empty (0 of 0) is complete.
  bool Transferred() const { return BytesTotal != BG_SIZE_UNKNOWN && BytesTransferred == BytesTotal; }
};

// A job with its settings and files. Callback, Credentials, RetryAt and LastProgress live in
// memory only, so after a restart the client has to register and set its credentials again.
struct TTransferEngine::TJob {
  TGUID Guid;
  std::string DisplayName;
  std::string Description;
  // A new job is not picked up until Resume queues it.
  BG_JOB_STATE State = BG_JOB_STATE_SUSPENDED;
  BG_JOB_PRIORITY Priority = BG_JOB_PRIORITY::BG_JOB_PRIORITY_NORMAL;
  std::uint32_t NotifyFlags = BG_NOTIFY_JOB_TRANSFERRED | BG_NOTIFY_JOB_ERROR;
  std::shared_ptr<ITransferCallback> Callback;
  // This and the next value are seconds: 10 minutes and 14 days. CreateJob replaces them with the
  // engine's limits.
  std::uint32_t MinimumRetryDelay = 600;
  std::uint32_t NoProgressTimeout = 1209600;
  BG_JOB_PROXY_USAGE ProxyUsage = BG_JOB_PROXY_USAGE::BG_JOB_PROXY_USAGE_PRECONFIG;
  std::string ProxyList;
  std::string BypassList;
  std::vector<BG_AUTH_CREDENTIALS> Credentials;
  BG_JOB_TIMES Times;
  std::vector<TFile> Files;
  std::optional<TTransferError> Error;
  // Meaningful only in the transient error state: the earliest time for the next attempt.
  TDateTime RetryAt;
  // Time of the last received bytes, or of the creation, Resume or loading of the job; the
  // no-progress limit counts from here.
  TDateTime LastProgress;

  // Ended jobs stay in fJobs under their GUID, so job pointers held across a wait remain valid.
  // Their state can still be asked for, but changes are refused.
  bool Gone() const { return State == BG_JOB_STATE_ACKNOWLEDGED || State == BG_JOB_STATE_CANCELLED; }
};

// ---------------------------------------------------------------------------------------------
// Opening and the job records

std::shared_ptr<TTransferEngine> TTransferEngine::Open(const std::string& aStoreDir) {
  // Different spellings of one folder must give one engine, or two workers would share its
  // records: /a/b/../jobs and /a/jobs get the same key. Symbolic links are not resolved.
  const std::string key = fs::absolute(aStoreDir).lexically_normal().string();
  std::lock_guard guard(EngineRegistryLock());
  if (auto engine = EngineRegistry()[key].lock()) return engine;
  // The limits are read directly because DefaultLimits would lock the same mutex a second time.
  std::shared_ptr<TTransferEngine> engine(new TTransferEngine(key, DefaultLimitsStore()));
  // Loaded before the worker starts, so nobody else can reach fJobs yet and fLock is not needed.
  engine->LoadJobs();
  // The worker keeps the engine alive until it has left its loop.
  engine->fWorker = std::thread([engine] { engine->Run(); });
  // Users hold the engine through one handle: when the last user lets go, the engine stops, as
  // the transfers of a stopped service do.
  struct THandle {
    explicit THandle(std::shared_ptr<TTransferEngine> aEngine) : Engine(std::move(aEngine)) {}
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() { Engine->Close(); }
    std::shared_ptr<TTransferEngine> Engine;
  };
  const auto handle = std::make_shared<THandle>(engine);
  // An aliasing pointer: it points to the engine but counts references to the handle. The worker's
  // own reference to the engine therefore does not delay Close when the last user lets go.
  std::shared_ptr<TTransferEngine> user(handle, engine.get());
  // The registry watches the users' handle, not the engine, so the entry expires with the last
  // user even while the worker is still ending.
  EngineRegistry()[key] = user;
  return user;
}

// Uses find rather than the index operator, so that asking does not create an entry.
bool TTransferEngine::IsOpen(const std::string& aStoreDir) {
  const std::string key = fs::absolute(aStoreDir).lexically_normal().string();
  std::lock_guard guard(EngineRegistryLock());
  const auto found = EngineRegistry().find(key);
  return found != EngineRegistry().end() && !found->second.expired();
}

// Stops the worker and aborts a running download, whose part file stays on disk for the next
// start. The caller blocks until the worker has ended, except on the worker's own thread, where
// joining would deadlock.
void TTransferEngine::Close() {
  {
    std::lock_guard lock(fLock);
    fStop = true;
    fAbort = true;
  }
  fWake.notify_all();
  if (!fWorker.joinable()) return;
  if (fWorker.get_id() == std::this_thread::get_id())
    fWorker.detach();  // a notification let go of the last handle: the worker ends right after it
  else
    fWorker.join();
}

// The worker's loop. Queued notifications go before transfers. fLock is held except during waits,
// queued calls and the unlocked phases of TransferJob, which returns with it locked again.
void TTransferEngine::Run() {
  std::unique_lock lock(fLock);
  while (!fStop) {
    if (!fPending.empty()) {
      auto call = std::move(fPending.front());
      fPending.pop_front();
      // The queued call takes fLock itself, and a client's handler may call back into the engine.
      lock.unlock();
      call();
      lock.lock();
      continue;
    }
    TJob* job = NextJob();
    if (job == nullptr) {
      // Bounded by Poll because nobody signals when a retry time is reached; NextJob has to look
      // again.
      fWake.wait_for(lock, fLimits.Poll);
      continue;
    }
    TransferJob(lock, *job);
  }
}

std::string TTransferEngine::DefaultStoreDir() {
  return (fs::path(UpdateConfig().Paths().UpdateConfigDir) / "Jobs").string();
}

// Applies to engines opened afterwards; a running one keeps the limits it was built with.
void TTransferEngine::SetDefaultLimits(const TTransferLimits& aLimits) {
  std::lock_guard guard(EngineRegistryLock());
  DefaultLimitsStore() = aLimits;
}

TTransferLimits TTransferEngine::DefaultLimits() {
  std::lock_guard guard(EngineRegistryLock());
  return DefaultLimitsStore();
}

// A folder that cannot be created or given its permissions throws, and Open then hands out no
// engine.
TTransferEngine::TTransferEngine(std::string aStoreDir, TTransferLimits aLimits)
    : fStoreDir(std::move(aStoreDir)), fLimits(aLimits) {
  fs::create_directories(fStoreDir);
  // The records name URLs and folders of the service: nobody else reads them.
  fs::permissions(fStoreDir, fs::perms::owner_all, fs::perm_options::replace);
}

// Destroying a std::thread that is still joinable would terminate the process, hence the detach.
TTransferEngine::~TTransferEngine() {
  if (fWorker.joinable()) fWorker.detach();  // only when the worker itself let go last
}

std::string TTransferEngine::PartFileName(const std::string& aLocalName) { return aLocalName + ".part"; }

// Rebuilds fJobs from the records. A record that cannot be parsed or lacks a field is logged and
// skipped with its file left in place, and the other jobs still load.
void TTransferEngine::LoadJobs() {
  for (const auto& entry : fs::directory_iterator(fStoreDir)) {
    if (entry.path().extension() != cJobRecordExt) continue;
    try {
      std::ifstream in(entry.path(), std::ios::binary);
      const nlohmann::json record = nlohmann::json::parse(in);
      auto job = std::make_unique<TJob>();
      const auto guid = TGUID::FromString(record.at("Guid").get<std::string>());
      if (!guid) throw std::runtime_error("no GUID");
      job->Guid = *guid;
      job->DisplayName = record.at("DisplayName").get<std::string>();
      job->Description = record.at("Description").get<std::string>();
      job->State = static_cast<BG_JOB_STATE>(record.at("State").get<int>());
      job->Priority = static_cast<BG_JOB_PRIORITY>(record.at("Priority").get<int>());
      job->NotifyFlags = record.at("NotifyFlags").get<std::uint32_t>();
      job->MinimumRetryDelay = record.at("MinimumRetryDelay").get<std::uint32_t>();
      job->NoProgressTimeout = record.at("NoProgressTimeout").get<std::uint32_t>();
      job->ProxyUsage = static_cast<BG_JOB_PROXY_USAGE>(record.at("ProxyUsage").get<int>());
      job->ProxyList = record.at("ProxyList").get<std::string>();
      job->BypassList = record.at("BypassList").get<std::string>();
      job->Times.CreationTime.Value = record.at("CreationTime").get<double>();
      job->Times.ModificationTime.Value = record.at("ModificationTime").get<double>();
      job->Times.TransferCompletionTime.Value = record.at("TransferCompletionTime").get<double>();
      for (const auto& item : record.at("Files")) {
        TFile file;
        file.RemoteName = item.at("RemoteName").get<std::string>();
        file.LocalName = item.at("LocalName").get<std::string>();
        file.BytesTotal = item.at("BytesTotal").get<std::uint64_t>();
        file.Validator = item.at("Validator").get<std::string>();
        // What reached the disk counts, whatever the record last said.
        const std::uint64_t onDisk = FileSizeOr0(PartFileName(file.LocalName));
        // With 1000 bytes announced and 400 on disk the file stands at 400. With an unknown size
        // there is nothing to measure against, and it stands at 0.
        file.BytesTransferred = file.BytesTotal == BG_SIZE_UNKNOWN ? 0 : std::min(onDisk, file.BytesTotal);
        job->Files.push_back(std::move(file));
      }
      if (record.contains("ErrorCode")) {
        TTransferError error;
        error.Code = record.at("ErrorCode").get<HRESULT>();
        error.Context = static_cast<BG_ERROR_CONTEXT>(record.at("ErrorContext").get<int>());
        // SaveJob writes -1 for an error that belongs to no file.
        if (record.at("ErrorFile").get<int>() >= 0) error.FileIndex = record.at("ErrorFile").get<std::size_t>();
        error.Description = record.at("ErrorDescription").get<std::string>();
        job->Error = error;
      }
      // A transfer the last process left off goes on.
      if (Active(job->State)) job->State = BG_JOB_STATE_QUEUED;
      // Time during which the service was down does not count as lack of progress.
      job->LastProgress = UpdateNow();
      fJobs[job->Guid.ToString()] = std::move(job);
    } catch (const std::exception& e) {
      Log_Error("Transfer job record " + entry.path().string() + " could not be read: " + ExceptionText(e));
    }
  }
}

// Writes the whole record of the job; call with fLock held. A failed write is only logged, and the
// job goes on in memory.
void TTransferEngine::SaveJob(const TJob& aJob) const {
  nlohmann::json record;
  record["Guid"] = aJob.Guid.ToString();
  record["DisplayName"] = aJob.DisplayName;
  record["Description"] = aJob.Description;
  record["State"] = static_cast<int>(aJob.State);
  record["Priority"] = static_cast<int>(aJob.Priority);
  record["NotifyFlags"] = aJob.NotifyFlags;
  record["MinimumRetryDelay"] = aJob.MinimumRetryDelay;
  record["NoProgressTimeout"] = aJob.NoProgressTimeout;
  record["ProxyUsage"] = static_cast<int>(aJob.ProxyUsage);
  record["ProxyList"] = aJob.ProxyList;
  record["BypassList"] = aJob.BypassList;
  record["CreationTime"] = aJob.Times.CreationTime.Value;
  record["ModificationTime"] = aJob.Times.ModificationTime.Value;
  record["TransferCompletionTime"] = aJob.Times.TransferCompletionTime.Value;
  record["Files"] = nlohmann::json::array();
  for (const TFile& file : aJob.Files)
    record["Files"].push_back({{"RemoteName", file.RemoteName},
                               {"LocalName", file.LocalName},
                               {"BytesTotal", file.BytesTotal},
                               {"Validator", file.Validator}});
  if (aJob.Error) {
    record["ErrorCode"] = aJob.Error->Code;
    record["ErrorContext"] = static_cast<int>(aJob.Error->Context);
    record["ErrorFile"] = aJob.Error->FileIndex ? static_cast<int>(*aJob.Error->FileIndex) : -1;
    record["ErrorDescription"] = aJob.Error->Description;
  }
  // Credentials are never written: they stay in memory only.
  try {
    // dump stands inside the try block because it throws on text that is not valid UTF-8.
    SaveBytesToFileAtomic(fs::path(fStoreDir) / (aJob.Guid.ToString() + cJobRecordExt), record.dump(1), 0600u);
  } catch (const std::exception& e) {
    Log_Error("Transfer job record could not be written: " + ExceptionText(e));
  }
}

// Without its record the job does not come back after a restart. A record that is already gone is
// no error.
void TTransferEngine::DropJobRecord(const TJob& aJob) const {
  RemoveQuietly((fs::path(fStoreDir) / (aJob.Guid.ToString() + cJobRecordExt)).string());
}

// Call with fLock held. It also finds completed and cancelled jobs; callers check Gone where that
// matters.
TTransferEngine::TJob* TTransferEngine::Find(const TGUID& aGuid) {
  const auto found = fJobs.find(aGuid.ToString());
  return found == fJobs.end() ? nullptr : found->second.get();
}

const TTransferEngine::TJob* TTransferEngine::Find(const TGUID& aGuid) const {
  const auto found = fJobs.find(aGuid.ToString());
  return found == fJobs.end() ? nullptr : found->second.get();
}

// Stamps and stores a change. The answer is S_OK even when the record could not be written.
HRESULT TTransferEngine::Touch(TJob& aJob) {
  aJob.Times.ModificationTime = UpdateNow();
  SaveJob(aJob);
  return S_OK;
}

// Waits until the worker has left the job, so that the caller may change its file list or part
// files. It returns with the lock held, but the lock was open during the wait, so state read
// earlier may have changed. On the worker's own thread it returns at once, since waiting for
// itself would never end.
void TTransferEngine::StopTransfer(std::unique_lock<std::mutex>& aLock, const TGUID& aGuid) {
  const std::string key = aGuid.ToString();
  if (fActive != key || fWorker.get_id() == std::this_thread::get_id()) return;
  // Held back, or the worker would take the job up again before this caller gets the lock.
  fHeld.insert(key);
  fAbort = true;
  // The abort flag reaches the running download through OnAbort; TransferJob then clears fActive
  // and signals fWake.
  fWake.wait(aLock, [&] { return fActive != key; });
  fHeld.erase(key);
}

// ---------------------------------------------------------------------------------------------
// Jobs

#define KORVANT_JOB_OR_RETURN(aGuid)                  \
  TJob* job = Find(aGuid);                            \
  if (job == nullptr) return BG_E_NOT_FOUND;          \
  static_cast<void>(job)

// Declares `job` in the calling method and returns from that method when the job is unknown or has
// ended. Use it once per scope and after taking fLock.
#define KORVANT_LIVE_JOB_OR_RETURN(aGuid)     \
  KORVANT_JOB_OR_RETURN(aGuid);               \
  if (job->Gone()) return BG_E_INVALID_STATE

// The job starts suspended and without files, but its record is written at once, so it already
// survives a restart.
HRESULT TTransferEngine::CreateJob(const std::string& aDisplayName, TGUID& aGuid) {
  std::lock_guard lock(fLock);
  auto job = std::make_unique<TJob>();
  job->Guid = NewGuid();
  job->DisplayName = aDisplayName;
  job->MinimumRetryDelay = fLimits.MinimumRetryDelay;
  job->NoProgressTimeout = fLimits.NoProgressTimeout;
  job->Times.CreationTime = job->Times.ModificationTime = job->LastProgress = UpdateNow();
  aGuid = job->Guid;
  SaveJob(*job);
  fJobs[aGuid.ToString()] = std::move(job);
  return S_OK;
}

// An ended job counts as not found here, whereas GetState and GetFiles still answer for it.
HRESULT TTransferEngine::GetJob(const TGUID& aGuid) const {
  std::lock_guard lock(fLock);
  const TJob* job = Find(aGuid);
  return job == nullptr || job->Gone() ? BG_E_NOT_FOUND : S_OK;
}

std::vector<TGUID> TTransferEngine::EnumJobs() const {
  std::lock_guard lock(fLock);
  std::vector<TGUID> result;
  for (const auto& [key, job] : fJobs)
    if (!job->Gone()) result.push_back(job->Guid);
  return result;
}

// Adds all the files or none: the names are checked before the first is stored. A suspended or
// failed job keeps its state and still needs Resume.
HRESULT TTransferEngine::AddFileSet(const TGUID& aJob, const std::vector<BG_FILE_INFO>& aFiles) {
  std::unique_lock lock(fLock);
  KORVANT_LIVE_JOB_OR_RETURN(aJob);
  if (job->State == BG_JOB_STATE_TRANSFERRED) return BG_E_INVALID_STATE;
  for (const BG_FILE_INFO& info : aFiles)
    if (info.RemoteName.empty() || info.LocalName.empty()) return E_INVALIDARG;
  // The worker holds a reference into Files while it downloads, and push_back could move the
  // elements away from under it.
  StopTransfer(lock, aJob);
  for (const BG_FILE_INFO& info : aFiles) job->Files.push_back(TFile{info.RemoteName, info.LocalName, BG_SIZE_UNKNOWN, 0, {}});
  if (Active(job->State)) job->State = BG_JOB_STATE_QUEUED;
  fWake.notify_all();
  return Touch(*job);
}

HRESULT TTransferEngine::GetFiles(const TGUID& aJob, std::vector<BG_FILE_INFO>& aFiles) const {
  std::lock_guard lock(fLock);
  const TJob* job = Find(aJob);
  if (job == nullptr) return BG_E_NOT_FOUND;
  aFiles.clear();
  for (const TFile& file : job->Files) aFiles.push_back({file.RemoteName, file.LocalName});
  return S_OK;
}

HRESULT TTransferEngine::GetFileProgress(const TGUID& aJob, std::size_t aIndex, BG_FILE_PROGRESS& aProgress) const {
  std::lock_guard lock(fLock);
  const TJob* job = Find(aJob);
  if (job == nullptr) return BG_E_NOT_FOUND;
  if (aIndex >= job->Files.size()) return E_INVALIDARG;
  const TFile& file = job->Files[aIndex];
  aProgress = {file.BytesTotal, file.BytesTransferred, file.Transferred()};
  return S_OK;
}

// Queues a suspended or failed job, also cutting short the wait for a retry, and gives it a fresh
// no-progress period. A job that is already queued, running or transferred keeps its state.
HRESULT TTransferEngine::Resume(const TGUID& aJob) {
  std::lock_guard lock(fLock);
  KORVANT_LIVE_JOB_OR_RETURN(aJob);
  if (job->Files.empty()) return BG_E_EMPTY;
  if (job->State == BG_JOB_STATE_SUSPENDED || job->State == BG_JOB_STATE_ERROR ||
      job->State == BG_JOB_STATE_TRANSIENT_ERROR) {
    job->State = BG_JOB_STATE_QUEUED;
    job->Error.reset();
    job->LastProgress = UpdateNow();
  }
  // A foreground job does not wait for a background one to finish its file.
  if (!fActive.empty() && fActive != aJob.ToString() && fJobs[fActive]->Priority > job->Priority) fAbort = true;
  fWake.notify_all();
  return Touch(*job);
}

HRESULT TTransferEngine::Suspend(const TGUID& aJob) {
  std::unique_lock lock(fLock);
  KORVANT_LIVE_JOB_OR_RETURN(aJob);
  StopTransfer(lock, aJob);
  // The last file may have finished while StopTransfer waited. Such a job stays transferred, so
  // that its end is not lost.
  if (job->State != BG_JOB_STATE_TRANSFERRED) job->State = BG_JOB_STATE_SUSPENDED;
  return Touch(*job);
}

// Ends the job in whatever live state it is and keeps the files that are whole. The part files of
// the others are deleted, and the answer is then BG_S_PARTIAL_COMPLETE.
HRESULT TTransferEngine::Complete(const TGUID& aJob) {
  std::unique_lock lock(fLock);
  KORVANT_LIVE_JOB_OR_RETURN(aJob);
  StopTransfer(lock, aJob);
  bool all = true;
  for (TFile& file : job->Files) {
    const std::string part = PartFileName(file.LocalName);
    // Only a part file of exactly the announced size ever takes the local name.
    if (file.Transferred() && FileSizeOr0(part) == file.BytesTotal) {
      std::error_code ec;
      // On POSIX systems this replaces an existing file of the local name.
      fs::rename(part, file.LocalName, ec);
      if (!ec) continue;
      Log_Error("Transfer job: " + part + " could not be renamed: " + ec.message());
    }
    all = false;
    RemoveQuietly(part);
  }
  job->State = BG_JOB_STATE_ACKNOWLEDGED;
  // With no callback left, a notification still in the queue finds no match in
  // NotifyIfStillRegistered and is dropped.
  job->Callback.reset();
  DropJobRecord(*job);
  return all ? S_OK : BG_S_PARTIAL_COMPLETE;
}

HRESULT TTransferEngine::Cancel(const TGUID& aJob) {
  std::unique_lock lock(fLock);
  KORVANT_LIVE_JOB_OR_RETURN(aJob);
  StopTransfer(lock, aJob);
  // Deletes part files only; a file that already stands under its local name is not touched.
  for (const TFile& file : job->Files) RemoveQuietly(PartFileName(file.LocalName));
  job->State = BG_JOB_STATE_CANCELLED;
  job->Callback.reset();
  DropJobRecord(*job);
  return S_OK;
}

HRESULT TTransferEngine::GetState(const TGUID& aJob, BG_JOB_STATE& aState) const {
  std::lock_guard lock(fLock);
  const TJob* job = Find(aJob);
  if (job == nullptr) return BG_E_NOT_FOUND;
  aState = job->State;
  return S_OK;
}

HRESULT TTransferEngine::GetTimes(const TGUID& aJob, BG_JOB_TIMES& aTimes) const {
  std::lock_guard lock(fLock);
  const TJob* job = Find(aJob);
  if (job == nullptr) return BG_E_NOT_FOUND;
  aTimes = job->Times;
  return S_OK;
}

HRESULT TTransferEngine::GetProgress(const TGUID& aJob, BG_JOB_PROGRESS& aProgress) const {
  std::lock_guard lock(fLock);
  const TJob* job = Find(aJob);
  if (job == nullptr) return BG_E_NOT_FOUND;
  aProgress = BG_JOB_PROGRESS{0, 0, static_cast<std::uint32_t>(job->Files.size()), 0};
  for (const TFile& file : job->Files) {
    // One file of unknown size makes the job's total unknown.
    if (file.BytesTotal == BG_SIZE_UNKNOWN || aProgress.BytesTotal == BG_SIZE_UNKNOWN)
      aProgress.BytesTotal = BG_SIZE_UNKNOWN;
    else
      aProgress.BytesTotal += file.BytesTotal;
    // Counted even when the total is unknown, so a client can still show the received bytes.
    aProgress.BytesTransferred += file.BytesTransferred;
    if (file.Transferred()) ++aProgress.FilesTransferred;
  }
  return S_OK;
}

HRESULT TTransferEngine::GetError(const TGUID& aJob, TTransferError& aError) const {
  std::lock_guard lock(fLock);
  const TJob* job = Find(aJob);
  if (job == nullptr) return BG_E_NOT_FOUND;
  if (!job->Error) return BG_E_ERROR_INFORMATION_UNAVAILABLE;
  aError = *job->Error;
  return S_OK;
}

// Generates a getter that copies one member under the lock. It also answers for ended jobs.
#define KORVANT_JOB_GETTER(aName, aType, aMember)                        \
  HRESULT TTransferEngine::aName(const TGUID& aJob, aType& aValue) const { \
    std::lock_guard lock(fLock);                                         \
    const TJob* job = Find(aJob);                                        \
    if (job == nullptr) return BG_E_NOT_FOUND;                           \
    aValue = job->aMember;                                               \
    return S_OK;                                                         \
  }
// Generates a setter that refuses ended jobs and stores the record through Touch.
#define KORVANT_JOB_SETTER(aName, aType, aMember)                    \
  HRESULT TTransferEngine::aName(const TGUID& aJob, aType aValue) { \
    std::lock_guard lock(fLock);                                     \
    KORVANT_LIVE_JOB_OR_RETURN(aJob);                                \
    job->aMember = aValue;                                           \
    return Touch(*job);                                              \
  }

// Priority and Callback have only their getters here. Their setters are written out below, because
// they may also have to interrupt the worker or queue a notification.
KORVANT_JOB_GETTER(GetDisplayName, std::string, DisplayName)
KORVANT_JOB_SETTER(SetDisplayName, const std::string&, DisplayName)
KORVANT_JOB_GETTER(GetDescription, std::string, Description)
KORVANT_JOB_SETTER(SetDescription, const std::string&, Description)
KORVANT_JOB_GETTER(GetPriority, BG_JOB_PRIORITY, Priority)
KORVANT_JOB_GETTER(GetNotifyFlags, std::uint32_t, NotifyFlags)
KORVANT_JOB_SETTER(SetNotifyFlags, std::uint32_t, NotifyFlags)
KORVANT_JOB_GETTER(GetNotifyInterface, std::shared_ptr<ITransferCallback>, Callback)
KORVANT_JOB_GETTER(GetMinimumRetryDelay, std::uint32_t, MinimumRetryDelay)
KORVANT_JOB_SETTER(SetMinimumRetryDelay, std::uint32_t, MinimumRetryDelay)
KORVANT_JOB_GETTER(GetNoProgressTimeout, std::uint32_t, NoProgressTimeout)
KORVANT_JOB_SETTER(SetNoProgressTimeout, std::uint32_t, NoProgressTimeout)

HRESULT TTransferEngine::SetPriority(const TGUID& aJob, BG_JOB_PRIORITY aPriority) {
  std::lock_guard lock(fLock);
  KORVANT_LIVE_JOB_OR_RETURN(aJob);
  job->Priority = aPriority;
  if (!fActive.empty() && fActive != aJob.ToString() && job->State == BG_JOB_STATE_QUEUED &&
      fJobs[fActive]->Priority > aPriority)
    fAbort = true;  // the worker puts the other job back and takes this one
  return Touch(*job);
}

HRESULT TTransferEngine::SetNotifyInterface(const TGUID& aJob, std::shared_ptr<ITransferCallback> aCallback) {
  std::lock_guard lock(fLock);
  KORVANT_LIVE_JOB_OR_RETURN(aJob);
  // A null callback ends the registration.
  job->Callback = std::move(aCallback);
  // Who registers for a job that has already ended hears about it at once.
  const bool transferred = job->State == BG_JOB_STATE_TRANSFERRED;
  if (job->Callback && (transferred || job->State == BG_JOB_STATE_ERROR) &&
      (job->NotifyFlags & BG_NOTIFY_DISABLE) == 0 &&
      (job->NotifyFlags & (transferred ? BG_NOTIFY_JOB_TRANSFERRED : BG_NOTIFY_JOB_ERROR)) != 0) {
    // Handed to the worker rather than called here: fLock is held, and a handler that calls back
    // into the engine would deadlock.
    fPending.push_back([this, guid = job->Guid, callback = job->Callback] { NotifyIfStillRegistered(guid, callback); });
    fWake.notify_all();
  }
  return S_OK;
}

// Checks again what SetNotifyInterface saw, since the job may have been resumed or given another
// callback or other flags in between, and then calls the handler without the lock.
void TTransferEngine::NotifyIfStillRegistered(const TGUID& aGuid, const std::shared_ptr<ITransferCallback>& aCallback) {
  bool transferred = false;
  TTransferError error;
  {
    // The client may have let go of the job (or completed it) before the worker got here: a
    // handler called after its unsubscription would run against a client that is going away.
    std::lock_guard lock(fLock);
    const TJob* job = Find(aGuid);
    if (job == nullptr || job->Callback != aCallback) return;
    transferred = job->State == BG_JOB_STATE_TRANSFERRED;
    if (!transferred && job->State != BG_JOB_STATE_ERROR) return;
    if ((job->NotifyFlags & BG_NOTIFY_DISABLE) != 0 ||
        (job->NotifyFlags & (transferred ? BG_NOTIFY_JOB_TRANSFERRED : BG_NOTIFY_JOB_ERROR)) == 0)
      return;
    // Copied under the lock, as the job's error may change once it is released.
    error = job->Error.value_or(TTransferError{});
  }
  Notify(aGuid, transferred, error, aCallback);
}

HRESULT TTransferEngine::GetProxySettings(const TGUID& aJob, BG_JOB_PROXY_USAGE& aUsage, std::string& aProxyList,
                                          std::string& aBypassList) const {
  std::lock_guard lock(fLock);
  const TJob* job = Find(aJob);
  if (job == nullptr) return BG_E_NOT_FOUND;
  aUsage = job->ProxyUsage;
  aProxyList = job->ProxyList;
  aBypassList = job->BypassList;
  return S_OK;
}

HRESULT TTransferEngine::SetProxySettings(const TGUID& aJob, BG_JOB_PROXY_USAGE aUsage, const std::string* aProxyList,
                                          const std::string* aBypassList) {
  std::lock_guard lock(fLock);
  KORVANT_LIVE_JOB_OR_RETURN(aJob);
  // An override needs a proxy; the other usages take none.
  const bool override = aUsage == BG_JOB_PROXY_USAGE::BG_JOB_PROXY_USAGE_OVERRIDE;
  // Refuses an override with a null or empty list, and a filled list with any other usage. An
  // empty list with another usage passes as none.
  if (override != (aProxyList != nullptr && !aProxyList->empty())) return E_INVALIDARG;
  job->ProxyUsage = aUsage;
  job->ProxyList = aProxyList ? *aProxyList : std::string();
  job->BypassList = aBypassList ? *aBypassList : std::string();
  return Touch(*job);
}

// Keeps one entry per target and scheme: a new one replaces the old. No record is saved because
// credentials are not part of it, and a running attempt goes on with the copy it started with.
HRESULT TTransferEngine::SetCredentials(const TGUID& aJob, const BG_AUTH_CREDENTIALS& aCredentials) {
  std::lock_guard lock(fLock);
  KORVANT_LIVE_JOB_OR_RETURN(aJob);
  auto& list = job->Credentials;
  std::erase_if(list, [&](const BG_AUTH_CREDENTIALS& c) {
    return c.Target == aCredentials.Target && c.Scheme == aCredentials.Scheme;
  });
  list.push_back(aCredentials);
  return S_OK;
}

HRESULT TTransferEngine::RemoveCredentials(const TGUID& aJob, BG_AUTH_TARGET aTarget, BG_AUTH_SCHEME aScheme) {
  std::lock_guard lock(fLock);
  KORVANT_LIVE_JOB_OR_RETURN(aJob);
  std::erase_if(job->Credentials,
                [&](const BG_AUTH_CREDENTIALS& c) { return c.Target == aTarget && c.Scheme == aScheme; });
  return S_OK;
}

std::string TTransferEngine::ErrorDescription(HRESULT aResult) {
  switch (aResult) {
    case S_OK: return "The operation completed successfully.";
    case BG_S_PARTIAL_COMPLETE: return "Some of the job's files were not transferred and were deleted.";
    case BG_E_NOT_FOUND: return "The requested job was not found.";
    case BG_E_INVALID_STATE: return "The requested action is not allowed in the current job state.";
    case BG_E_EMPTY: return "There are no files attached to this job.";
    case BG_E_FILE_NOT_AVAILABLE: return "No file is available because no URL generated an error.";
    case BG_E_ERROR_INFORMATION_UNAVAILABLE: return "Error information is only available in an error state.";
    case BG_E_NETWORK_DISCONNECTED: return "The server could not be reached or the connection was lost.";
    case BG_E_HTTP_ERROR_404: return "The requested URL does not exist on the server.";
    case BG_E_HTTP_ERROR_407: return "Proxy authentication is required.";
    case E_INVALIDARG: return "One or more arguments are invalid.";
    case E_ACCESSDENIED: return "The URL is not one the service downloads from.";
    case E_FILE_TOO_LARGE: return "The file is larger than the service accepts.";
    case E_CERTIFICATE: return "The server's certificate could not be verified.";
    case E_STORE_UNAVAILABLE: return "The transfer job store could not be opened.";
    default: break;
  }
  // HTTP failures are coded as the base plus the status, so the upper half identifies the range
  // and the lower half is the status: base + 503 reads as status 503.
  if ((static_cast<std::uint32_t>(aResult) & 0xFFFF0000u) == static_cast<std::uint32_t>(BG_E_HTTP_ERROR_BASE))
    return "The server answered with HTTP status " + std::to_string(aResult & 0xFFFF) + ".";
  return "Unknown error.";
}

#undef KORVANT_JOB_GETTER
#undef KORVANT_JOB_SETTER

// ---------------------------------------------------------------------------------------------
// The worker

TTransferEngine::TJob* TTransferEngine::NextJob() {
  const TDateTime now = UpdateNow();
  TJob* best = nullptr;
  // The lowest priority value wins, and among equals the oldest job. Jobs held back by
  // StopTransfer or without files are passed over.
  for (auto& [key, job] : fJobs) {
    // A retry that has come due turns into an ordinary queued job, even if another job is chosen
    // this time.
    if (job->State == BG_JOB_STATE_TRANSIENT_ERROR && SecondsBetween(job->RetryAt, now) >= 0) {
      job->State = BG_JOB_STATE_QUEUED;
      SaveJob(*job);
    }
    if (job->State != BG_JOB_STATE_QUEUED || job->Files.empty() || fHeld.count(key) != 0) continue;
    if (best == nullptr || job->Priority < best->Priority ||
        (job->Priority == best->Priority && job->Times.CreationTime.Value < best->Times.CreationTime.Value))
      best = job.get();
  }
  return best;
}

// Fetches the job's remaining files in order; entered and left with the lock held. The first file
// that fails ends the round, and files already whole are skipped in the next one.
void TTransferEngine::TransferJob(std::unique_lock<std::mutex>& aLock, TJob& aJob) {
  fActive = aJob.Guid.ToString();
  fAbort = false;
  bool done = true;
  bool failed = false;
  for (std::size_t i = 0; i < aJob.Files.size() && !fStop; ++i) {
    if (aJob.Files[i].Transferred()) continue;
    if (!TransferFile(aLock, aJob, i)) {
      done = false;
      // A transient error does not count as failed: the client hears nothing and the job waits for
      // its retry.
      failed = aJob.State == BG_JOB_STATE_ERROR;
      break;
    }
  }
  // Taken and cleared before fActive is released, so that the request does not hit the next job.
  const bool aborted = fAbort.exchange(false);
  fActive.clear();
  fWake.notify_all();
  // Whoever stopped the transfer (suspend, cancel, complete, a more urgent job, the end of the
  // process) has set the state it wants; a job put aside for another waits in the queue.
  if (aborted && !done) {
    if (Active(aJob.State)) aJob.State = BG_JOB_STATE_QUEUED;
    return;
  }
  if (done && !fStop) {
    aJob.State = BG_JOB_STATE_TRANSFERRED;
    aJob.Times.TransferCompletionTime = UpdateNow();
    Touch(aJob);
  }
  const bool notify = (done || failed) && aJob.Callback && (aJob.NotifyFlags & BG_NOTIFY_DISABLE) == 0 &&
                      (aJob.NotifyFlags & (done ? BG_NOTIFY_JOB_TRANSFERRED : BG_NOTIFY_JOB_ERROR)) != 0;
  if (!notify) return;
  // Copies for the handler, because another thread may change the job once the lock is open.
  const TGUID guid = aJob.Guid;
  const TTransferError error = aJob.Error.value_or(TTransferError{});
  auto callback = aJob.Callback;
  // The handler may call Complete or Suspend from here; as fActive is already cleared,
  // StopTransfer does not wait.
  aLock.unlock();
  Notify(guid, done, error, std::move(callback));
  aLock.lock();
}

// Runs on the worker without fLock, so no transfer of this engine proceeds until the handler
// returns.
void TTransferEngine::Notify(const TGUID& aGuid, bool aTransferred, const TTransferError& aError,
                             std::shared_ptr<ITransferCallback> aCallback) {
  // A handler's failure must not end the worker.
  try {
    if (aTransferred)
      aCallback->JobTransferred(aGuid);
    else
      aCallback->JobError(aGuid, aError);
  } catch (const std::exception& e) {
    Log_Error("Transfer job notification: " + ExceptionText(e));
  } catch (...) {
    Log_Error("Transfer job notification: Untyped Exception");
  }
}

// One attempt at one file; false when the job did not get the file (its state tells why).
bool TTransferEngine::TransferFile(std::unique_lock<std::mutex>& aLock, TJob& aJob, std::size_t aIndex) {
  // The reference outlives the unlocked phase below, which works because AddFileSet halts the
  // transfer before it touches Files.
  TFile& file = aJob.Files[aIndex];
  const std::string part = PartFileName(file.LocalName);
  THttpResume resume;
  // Bytes whose version cannot be named again are not continued.
  resume.Offset = file.Validator.empty() ? 0 : static_cast<std::int64_t>(FileSizeOr0(part));
  // If-Range lets the server send the rest only while its file is still the same version;
  // otherwise it sends the whole file with status 200.
  resume.IfRange = file.Validator;
  if (resume.Offset == 0) file.BytesTransferred = 0;
  // Copies for the unlocked phase, during which setters may change the job's fields.
  const std::string url = file.RemoteName;
  const BG_JOB_PROXY_USAGE usage = aJob.ProxyUsage;
  const std::string proxyList = aJob.ProxyList;
  std::vector<BG_AUTH_CREDENTIALS> credentials = aJob.Credentials;
  aJob.State = BG_JOB_STATE_CONNECTING;
  aLock.unlock();

  TTransferError error;
  error.FileIndex = aIndex;
  error.Protocol = url.rfind("https:", 0) == 0 ? "https" : "http";
  bool transient = false;
  bool partial = false;  // true once a 206 continues the stored bytes
  std::uint64_t total = BG_SIZE_UNKNOWN;
  std::int64_t received = 0;
  try {
    std::error_code ec;
    fs::create_directories(fs::path(part).parent_path(), ec);
    THttpTransfer http;
    http.ConnectTimeout = fLimits.ConnectTimeout;
    http.StallLimit = fLimits.StallLimit;
    // fAbort is atomic, so the running transfer can ask without taking the lock.
    http.OnAbort = [this] { return fAbort.load(); };
    if (usage == BG_JOB_PROXY_USAGE::BG_JOB_PROXY_USAGE_OVERRIDE) {
      THttpProxy proxy;
      proxy.Address = proxyList;
      // Every proxy scheme the job has credentials for is offered; Passport has no
      // counterpart outside Windows and is left out.
      for (BG_AUTH_CREDENTIALS& c : credentials) {
        if (c.Target != BG_AUTH_TARGET::BG_AUTH_TARGET_PROXY || !c.UserName || !c.Password) continue;
        const std::uint32_t scheme = ProxySchemeOf(c.Scheme);
        if (scheme == 0) continue;
        proxy.Auth = true;
        proxy.Schemes |= scheme;
        // The proxy carries one user name and password for its schemes, so with several matching
        // entries those of the last one apply.
        proxy.Username = *c.UserName;
        proxy.Password = *c.Password;
      }
      http.SetProxy(std::move(proxy));
    } else {
      http.ClearProxy();
    }
    // Works on this attempt's copies; the job keeps its own credentials for the next file or
    // retry.
    for (BG_AUTH_CREDENTIALS& c : credentials) {
      if (c.UserName) std::fill(c.UserName->begin(), c.UserName->end(), '\0');
      if (c.Password) std::fill(c.Password->begin(), c.Password->end(), '\0');
    }
    // Called while the worker does not hold fLock, hence the lock inside. With 400 bytes stored
    // and 1000 announced, a 206 sets 400 of 1000, while a 200 means the whole body comes again and
    // the count restarts at 0.
    http.OnHeaders = [&](const THttpResponse& aResponse) {
      // Redirects and error answers do not describe the file, so they must not overwrite its size
      // and validator.
      if (aResponse.ResponseCode >= 300) return;
      partial = aResponse.ResponseCode == 206;
      const std::int64_t size = partial ? aResponse.RangeTotal : aResponse.ContentLength;
      // A negative length stands for one that the server did not announce.
      total = size >= 0 ? static_cast<std::uint64_t>(size) : BG_SIZE_UNKNOWN;
      std::lock_guard lock(fLock);
      file.BytesTotal = total;
      file.BytesTransferred = partial ? static_cast<std::uint64_t>(resume.Offset) : 0;
      // With neither header the validator is empty, and a broken download starts over instead of
      // continuing.
      file.Validator = !aResponse.ETag.empty() ? aResponse.ETag : aResponse.LastModified;
      aJob.State = BG_JOB_STATE_TRANSFERRING;
      SaveJob(aJob);  // the validator is on disk before the first byte is
    };
    // aBytes counts this response only: 250 bytes after a 206 at offset 400 make 650. The time
    // noted here restarts the no-progress period.
    http.OnWork = [&](std::int64_t aBytes, const THttpResponse&) {
      received = aBytes;
      std::lock_guard lock(fLock);
      file.BytesTransferred = (partial ? static_cast<std::uint64_t>(resume.Offset) : 0) + static_cast<std::uint64_t>(aBytes);
      aJob.LastProgress = UpdateNow();
    };
    http.Resume(url, part, resume);
    // Stays locked on success, as TransferJob expects the lock back.
    aLock.lock();
    // The size on disk decides whether the file is whole, not the count of received bytes.
    const std::uint64_t onDisk = FileSizeOr0(part);
    // A body without a length ends where it ends; a known one must have arrived whole.
    if (file.BytesTotal == BG_SIZE_UNKNOWN) file.BytesTotal = onDisk;
    file.BytesTransferred = onDisk;
    if (onDisk != file.BytesTotal) throw EHttpTransferError("The part file holds " + std::to_string(onDisk) + " of " +
                                                            std::to_string(file.BytesTotal) + " bytes");
    aJob.LastProgress = UpdateNow();
    static_cast<void>(received);
    return true;
  } catch (const EHttpAborted&) {
    // An abort is neither an error nor a new state: the part file stays for a later attempt, and
    // TransferJob settles the state.
    if (!aLock.owns_lock()) aLock.lock();
    return false;
  } catch (const EHttpProtocolError& e) {
    const auto status = e.ErrorCode();
    // A 404 becomes the base plus 404, the form that ErrorDescription takes apart.
    error.Code = static_cast<HRESULT>(static_cast<std::uint32_t>(BG_E_HTTP_ERROR_BASE) + static_cast<std::uint32_t>(status));
    error.Context = BG_ERROR_CONTEXT::BG_ERROR_CONTEXT_REMOTE_FILE;
    error.Description = e.what();
    // Server errors may pass, and a 416 is cured by starting over. Other statuses, such as 404,
    // put the job into the error state at once.
    transient = status >= 500 || status == 416;
    if (status == 416) {  // the stored bytes do not fit the server's file any more
      RemoveQuietly(part);
      std::lock_guard lock(fLock);
      // Without a validator the next attempt begins at offset 0 and asks for the whole file.
      file.Validator.clear();
      file.BytesTransferred = 0;
    }
  } catch (const EHttpRefusedUrl& e) {
    // Not transient: asking for the same URL again would not help. The size and certificate
    // failures below are final in the same way.
    error.Code = E_ACCESSDENIED;
    error.Context = BG_ERROR_CONTEXT::BG_ERROR_CONTEXT_REMOTE_FILE;
    error.Description = e.what();
  } catch (const EHttpTooLarge& e) {
    error.Code = E_FILE_TOO_LARGE;
    error.Context = BG_ERROR_CONTEXT::BG_ERROR_CONTEXT_REMOTE_FILE;
    error.Description = e.what();
    // Frees the space; if the job is resumed, the file starts from nothing.
    RemoveQuietly(part);
  } catch (const EHttpCertificateError& e) {
    error.Code = E_CERTIFICATE;
    error.Context = BG_ERROR_CONTEXT::BG_ERROR_CONTEXT_GENERAL_TRANSPORT;
    error.Description = e.what();
  } catch (const std::exception& e) {
    // Whatever has no handler of its own above counts as a lost connection and may be retried.
    error.Code = BG_E_NETWORK_DISCONNECTED;
    error.Context = BG_ERROR_CONTEXT::BG_ERROR_CONTEXT_GENERAL_TRANSPORT;
    error.Description = e.what();
    transient = true;
  }
  // The lock is usually open here, but the size check in the try block throws while holding it.
  if (!aLock.owns_lock()) aLock.lock();
  if (fAbort) return false;  // stopped from outside while the attempt failed
  const TDateTime now = UpdateNow();
  // With a delay of 600 and a limit of 1209600, a transient failure leads to another attempt after
  // 10 minutes as long as the last progress is less than 14 days old; after that the job ends in
  // error. A limit of 0 makes the first failure final.
  if (transient && SecondsBetween(aJob.LastProgress, now) < aJob.NoProgressTimeout) {
    aJob.State = BG_JOB_STATE_TRANSIENT_ERROR;
    aJob.RetryAt = AddSeconds(now, aJob.MinimumRetryDelay);
  } else {
    aJob.State = BG_JOB_STATE_ERROR;
  }
  aJob.Error = error;
  // State and error reach the record, but the retry time does not: after a restart LoadJobs queues
  // a waiting job at once.
  Touch(aJob);
  return false;
}

}  // namespace korvant
