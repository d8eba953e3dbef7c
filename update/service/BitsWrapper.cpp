/*
 * Wraps the transfer engine in small objects for the manager, its jobs, their files and their
 * errors, and passes the engine's events to a subscriber. The wrappers hold the engine plus an
 * identifier, an index or an error record, so job and file data is read from the engine at each
 * call. Engine results mostly go through Check, which stores the code and, on failure, builds a
 * message and may throw, depending on the object's exception setting. A subscriber registers one
 * callback object with its jobs; the engine calls that object, which wraps the job and runs the
 * matching event. Code that must not be interrupted by an exception turns the setting off first
 * and often restores it afterwards.
 */
#include "update/service/BitsWrapper.h"

#include <fmt/format.h>

#include <cstring>

#include "update/common/UpdateUtils.h"

namespace korvant {

namespace {

// This is a plain pointer, so in a concatenation the other operand has to be a std::string; two
// literals cannot be added.
const char* const cCrLf = "\r\n";

// Cuts blanks, tabs and line ends at both sides. For " ab\r\n" the first kept index is 1 and the
// last is 2, so the length is 2 - 1 + 1 = 2.
std::string TrimmedText(const std::string& aText) {
  const auto first = aText.find_first_not_of(" \t\r\n");
  // Text of blanks only becomes empty. Without this exit, substr would get npos as its start and
  // throw.
  if (first == std::string::npos) return {};
  return aText.substr(first, aText.find_last_not_of(" \t\r\n") - first + 1);
}

// Byte counts in log lines show the signed value of their low 32 bits.
std::int32_t Low32(std::uint64_t aValue) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(aValue)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TBITSBase

void TBITSBase::SetLastResult(HRESULT aLastResult) {
  // A failure code leaves the previous message in place until SetLasError replaces it; only S_OK
  // clears it.
  fLastResult = aLastResult;
  if (aLastResult == S_OK) fLastErrorMessage.clear();
}

// Builds the message from fLastResult, so SetLastResult has to run first. With a message the text
// is "message", a line break, then "Class.Method(): Call (code, description)"; without one it
// starts at the class name. The text is stored before the throw, so it can still be read from the
// object after the exception is caught.
void TBITSBase::SetLasError(const std::string& aMethodName, const std::string& aCallName, const std::string& aMessage,
                            bool aForceException) {
  std::string message = TrimmedText(aMessage);
  if (!message.empty()) message += cCrLf;
  const std::string description = TTransferEngine::ErrorDescription(fLastResult);
  fLastErrorMessage =
      fmt::format("{}{}.{}(): {} ({}, {})", message, ClassName(), aMethodName, aCallName, fLastResult, description);
  if (fRaiseExceptions || aForceException) throw EBITSException(fLastErrorMessage);
}

// The common exit for engine calls. Only S_OK counts as success; any other code, even a
// non-negative one, is recorded as a failure. The false return is reached only while exceptions
// are off, so callers have to be ready for both a false result and an EBITSException.
bool TBITSBase::Check(HRESULT aResult, const char* aMethodName, const char* aCallName) {
  SetLastResult(aResult);
  if (aResult == S_OK) return true;
  SetLasError(aMethodName, aCallName, {}, false);
  return false;
}

// ---------------------------------------------------------------------------------------------
// TBITSManager

TBITSManager::TBITSManager(const std::string& aStoreDir) : TBITSBase(nullptr) {
  try {
    // The base starts with a null engine and gets the real one here. An empty folder name selects
    // the engine's default store.
    SetManager(TTransferEngine::Open(aStoreDir.empty() ? TTransferEngine::DefaultStoreDir() : aStoreDir));
  } catch (const std::exception&) {
    SetLastResult(E_STORE_UNAVAILABLE);
    // The last argument forces the throw whatever the exception setting, so a failed open ends the
    // constructor and leaves no manager without an engine. The text of the caught exception is not
    // carried over.
    SetLasError("Create", "OpenJobStore", "Konnte keine Verbindung zu BITS herstellen", true);
  }
}

// The engine fills in the identifier, and the returned wrapper is built from engine and identifier
// alone. The manager's exception setting is not handed on to it.
IBITSJob TBITSManager::CreateJob(const std::string& aName) {
  TGUID guid;
  if (!Check(GetManager()->CreateJob(aName, guid), "CreateJob", "CreateJob")) return nullptr;
  return std::make_shared<TBITSJob>(GetManager(), guid);
}

// The engine is asked first, so an unknown identifier gives null or an exception here instead of a
// wrapper whose later calls fail.
IBITSJob TBITSManager::GetJob(const TGUID& aGUID) {
  if (!Check(GetManager()->GetJob(aGUID), "GetJob", "GetJob")) return nullptr;
  return std::make_shared<TBITSJob>(GetManager(), aGUID);
}

TBITSJobEnum TBITSManager::GetEnumerator() {
  // The identifiers are a snapshot: jobs created later do not show up, and a job that ended
  // meanwhile still gets a wrapper. The lambda shares ownership of list and engine, so the
  // enumerator may outlive this manager.
  auto jobs = std::make_shared<std::vector<TGUID>>(GetManager()->EnumJobs());
  return TBITSJobEnum(jobs->size(), [engine = GetManager(), jobs](std::size_t aIndex) {
    return std::make_shared<TBITSJob>(engine, (*jobs)[aIndex]);
  });
}

// ---------------------------------------------------------------------------------------------
// TBITSJob

TBITSFileEnum TBITSJob::GetEnumerator() {
  std::vector<BG_FILE_INFO> files;
  // A list that cannot be read is enumerated as empty. Check is bypassed on purpose of the count:
  // nothing is thrown and the job's last result stays as it was.
  const std::size_t count = GetManager()->GetFiles(fJob, files) == S_OK ? files.size() : 0;
  return TBITSFileEnum(count, [engine = GetManager(), job = fJob](std::size_t aIndex) {
    // The file wrapper gets only its position in the job's list and looks up names and progress
    // when asked.
    return std::make_shared<TBITSFile>(engine, job, aIndex);
  });
}

bool TBITSJob::AddFile(const std::string& aRemoteURL, const std::string& aLocalName) {
  return Check(GetManager()->AddFileSet(fJob, {BG_FILE_INFO{aRemoteURL, aLocalName}}), "AddFile", "AddFile");
}

bool TBITSJob::AddFiles(const TBITSFileList& aFiles) {
  // An empty list is refused before the engine is asked, so this false leaves the last result and
  // message unchanged and never throws.
  if (aFiles.Count() == 0) return false;
  std::vector<BG_FILE_INFO> infos;
  for (const TBITSFileItem& item : aFiles.Items()) infos.push_back({item.RemoteName, item.LocaleName});
  // All files go to the engine in one call, so there is a single result for the whole set.
  return Check(GetManager()->AddFileSet(fJob, infos), "AddFiles", "AddFileSet");
}

// The wrapper keeps no job state of its own. Whether a change is allowed in the current state is
// decided by the engine, and a refusal comes back through Check.
bool TBITSJob::Resume() { return Check(GetManager()->Resume(fJob), "Resume", "Resume"); }
bool TBITSJob::Suspend() { return Check(GetManager()->Suspend(fJob), "Suspend", "Suspend"); }
bool TBITSJob::Complete() { return Check(GetManager()->Complete(fJob), "Complete", "Complete"); }
bool TBITSJob::Cancel() { return Check(GetManager()->Cancel(fJob), "Cancel", "Cancel"); }

std::uint32_t TBITSJob::GetTotalFileCount() {
  std::vector<BG_FILE_INFO> files;
  return GetManager()->GetFiles(fJob, files) == S_OK ? static_cast<std::uint32_t>(files.size()) : 0;
}

// Counts by asking each file for its progress. A file whose progress cannot be read counts as not
// completed, and no engine failure is thrown from here.
std::uint32_t TBITSJob::GetCompletedFileCount() {
  std::uint32_t count = 0;
  for (auto files = GetEnumerator(); files.MoveNext();)
    if (files.Current()->GetIsFileTransfered()) ++count;
  return count;
}

// Compares two counts, so a job with no files gives 0 == 0 and counts as done.
bool TBITSJob::AllFilesDone() { return GetTotalFileCount() == GetCompletedFileCount(); }

std::string TBITSJob::GetLogString() {
  // The caller's setting is saved and put back at the end. The last result and message are not:
  // they afterwards belong to the reads made here.
  const bool raise = GetRaiseExceptions();
  SetRaiseExceptions(false);  // a part that cannot be read is left out
  std::string text;
  std::string name;
  if (GetDisplayName(name)) text += name + " ";
  TGUID guid;
  if (GetID(guid)) text += "(" + guid.ToString() + ") ";
  std::string description;
  if (GetDescription(description)) text += description;
  BG_JOB_TYPE type{};
  BG_JOB_STATE state{};
  BG_JOB_PRIORITY priority{};
  text += cCrLf;
  std::string line;
  if (GetType(type)) line += "Type: " + std::to_string(static_cast<int>(type)) + ", ";
  if (GetState(state)) line += "State: " + std::to_string(static_cast<int>(state)) + ", ";
  if (GetPriority(priority)) line += "Priority: " + std::to_string(static_cast<int>(priority));
  text += line;
  BG_JOB_TIMES times;
  if (GetTimes(times))
    text += cCrLf + fmt::format("Created: {},  Modified: {}", TUpdateUtils::DateTimeToStr(times.CreationTime),
                                TUpdateUtils::DateTimeToStr(times.ModificationTime));
  // With the 32-bit form used below, 3000000000 bytes are logged as -1294967296, so these numbers
  // suit only the log and must not be parsed back.
  BG_JOB_PROGRESS progress;
  if (GetProgress(progress))
    text += cCrLf + fmt::format("Bytes: {} / {}, Files: {} / {}", Low32(progress.BytesTransferred),
                                Low32(progress.BytesTotal), progress.FilesTransferred, progress.FilesTotal);
  SetRaiseExceptions(raise);
  return text;
}

bool TBITSJob::GetID(TGUID& aGUID) {
  // The identifier is known without asking the engine, also for a job that has ended.
  SetLastResult(S_OK);
  aGUID = fJob;
  return true;
}

bool TBITSJob::GetType(BG_JOB_TYPE& aType) {
  BG_JOB_STATE state;
  // The state itself is not used; reading it only proves that the engine still knows the job. If
  // so, the type is always download, otherwise aType is left untouched.
  if (!Check(GetManager()->GetState(fJob, state), "GetType", "GetType")) return false;
  aType = BG_JOB_TYPE::BG_JOB_TYPE_DOWNLOAD;
  return true;
}

// The plain getters and setters pass fJob to the engine and its answer to Check, which gets the
// method name for the message.
bool TBITSJob::GetState(BG_JOB_STATE& aState) { return Check(GetManager()->GetState(fJob, aState), "GetState", "GetState"); }
bool TBITSJob::GetTimes(BG_JOB_TIMES& aTimes) { return Check(GetManager()->GetTimes(fJob, aTimes), "GetTimes", "GetTimes"); }
bool TBITSJob::GetProgress(BG_JOB_PROGRESS& aProgress) {
  return Check(GetManager()->GetProgress(fJob, aProgress), "GetProgress", "GetProgress");
}

// Gives null, or throws, when the engine reports no error record for the job. Otherwise the record
// is handed to the wrapper, which answers from it later.
IBITSError TBITSJob::GetError() {
  TTransferError error;
  if (!Check(GetManager()->GetError(fJob, error), "GetError", "GetError")) return nullptr;
  return std::make_shared<TBITSError>(GetManager(), fJob, error);
}

bool TBITSJob::GetDisplayName(std::string& aName) {
  return Check(GetManager()->GetDisplayName(fJob, aName), "GetDisplayName", "GetDisplayName");
}
bool TBITSJob::SetDisplayName(const std::string& aName) {
  return Check(GetManager()->SetDisplayName(fJob, aName), "SetDisplayName", "SetDisplayName");
}
bool TBITSJob::GetDescription(std::string& aText) {
  return Check(GetManager()->GetDescription(fJob, aText), "GetDescription", "GetDescription");
}
bool TBITSJob::SetDescription(const std::string& aText) {
  return Check(GetManager()->SetDescription(fJob, aText), "SetDescription", "SetDescription");
}
bool TBITSJob::GetNotifyInterface(std::shared_ptr<ITransferCallback>& aCallback) {
  return Check(GetManager()->GetNotifyInterface(fJob, aCallback), "GetNotifyInterface", "GetNotifyInterface");
}
// A null callback is a valid argument and ends the notification; Unsubscribe relies on this.
bool TBITSJob::SetNotifyInterface(std::shared_ptr<ITransferCallback> aCallback) {
  return Check(GetManager()->SetNotifyInterface(fJob, std::move(aCallback)), "SetNotifyInterface",
               "SetNotifyInterface");
}
bool TBITSJob::GetNotifyFlags(std::uint32_t& aFlags) {
  return Check(GetManager()->GetNotifyFlags(fJob, aFlags), "GetNotifyFlags", "GetNotifyFlags");
}
bool TBITSJob::SetNotifyFlags(std::uint32_t aFlags) {
  return Check(GetManager()->SetNotifyFlags(fJob, aFlags), "SetNotifyFlags", "SetNotifyFlags");
}
bool TBITSJob::GetPriority(BG_JOB_PRIORITY& aPriority) {
  return Check(GetManager()->GetPriority(fJob, aPriority), "GetPriority", "GetPriority");
}
bool TBITSJob::SetPriority(BG_JOB_PRIORITY aPriority) {
  return Check(GetManager()->SetPriority(fJob, aPriority), "SetPriority", "SetPriority");
}
bool TBITSJob::GetMinimumRetryDelay(std::uint32_t& aSeconds) {
  return Check(GetManager()->GetMinimumRetryDelay(fJob, aSeconds), "GetMinimumRetryDelay", "GetMinimumRetryDelay");
}
bool TBITSJob::SetMinimumRetryDelay(std::uint32_t aSeconds) {
  return Check(GetManager()->SetMinimumRetryDelay(fJob, aSeconds), "SetMinimumRetryDelay", "SetMinimumRetryDelay");
}
bool TBITSJob::GetNoProgressTimeout(std::uint32_t& aSeconds) {
  return Check(GetManager()->GetNoProgressTimeout(fJob, aSeconds), "GetNoProgressTimeout", "GetNoProgressTimeout");
}
bool TBITSJob::SetNoProgressTimeout(std::uint32_t aSeconds) {
  return Check(GetManager()->SetNoProgressTimeout(fJob, aSeconds), "SetNoProgressTimeout", "SetNoProgressTimeout");
}
bool TBITSJob::GetProxySettings(BG_JOB_PROXY_USAGE& aProxyUsage, std::string& aProxyList,
                                std::string& aProxyBypassList) {
  return Check(GetManager()->GetProxySettings(fJob, aProxyUsage, aProxyList, aProxyBypassList), "GetProxySettings",
               "GetProxySettings");
}
// The three overloads differ in which lists they pass on: a list the caller did not give arrives
// as a null pointer, which the engine can tell from an empty string.
bool TBITSJob::SetProxySettings(BG_JOB_PROXY_USAGE aProxyUsage, const std::string& aProxyList,
                                const std::string& aProxyBypassList) {
  return Internal_SetProxySettings(aProxyUsage, &aProxyList, &aProxyBypassList);
}
bool TBITSJob::SetProxySettings(BG_JOB_PROXY_USAGE aProxyUsage, const std::string& aProxyList) {
  return Internal_SetProxySettings(aProxyUsage, &aProxyList, nullptr);
}
bool TBITSJob::SetProxySettings(BG_JOB_PROXY_USAGE aProxyUsage) {
  return Internal_SetProxySettings(aProxyUsage, nullptr, nullptr);
}
// The pointers refer to the caller's strings and are used only for the duration of this call.
bool TBITSJob::Internal_SetProxySettings(BG_JOB_PROXY_USAGE aProxyUsage, const std::string* aProxyList,
                                         const std::string* aProxyBypassList) {
  return Check(GetManager()->SetProxySettings(fJob, aProxyUsage, aProxyList, aProxyBypassList),
               "Internal_SetProxySettings", "SetProxySettings");
}
bool TBITSJob::RemoveCredentials(BG_AUTH_TARGET aTarget, BG_AUTH_SCHEME aScheme) {
  return Check(GetManager()->RemoveCredentials(fJob, aTarget, aScheme), "RemoveCredentials", "RemoveCredentials");
}
bool TBITSJob::SetCredentials(const BG_AUTH_CREDENTIALS& aCredentials) {
  return Check(GetManager()->SetCredentials(fJob, aCredentials), "SetCredentials", "SetCredentials");
}

// ---------------------------------------------------------------------------------------------
// TBITSFile

bool TBITSFile::GetInfo(BG_FILE_INFO& aInfo, const char* aMethodName, const char* aCallName) {
  // Reads the job's whole list anew for each question and picks one entry. The caller passes its
  // own method name, so that the error message names the public method and not this helper.
  std::vector<BG_FILE_INFO> files;
  HRESULT result = GetManager()->GetFiles(fJob, files);
  // Has to come before the access below, which does no range check of its own. In a list of 3
  // files, index 3 becomes E_INVALIDARG.
  if (result == S_OK && fIndex >= files.size()) result = E_INVALIDARG;
  if (!Check(result, aMethodName, aCallName)) return false;
  aInfo = files[fIndex];
  return true;
}

bool TBITSFile::GetRemoteName(std::string& aName) {
  // Reading into a local record keeps aName unchanged on failure, so a caller's empty string stays
  // empty.
  BG_FILE_INFO info;
  if (!GetInfo(info, "GetRemoteName", "GetRemoteName")) return false;
  aName = info.RemoteName;
  return true;
}

bool TBITSFile::GetLocalName(std::string& aName) {
  BG_FILE_INFO info;
  if (!GetInfo(info, "GetLocalName", "GetLocalName")) return false;
  aName = info.LocalName;
  return true;
}

bool TBITSFile::GetProgress(BG_FILE_PROGRESS& aProgress) {
  return Check(GetManager()->GetFileProgress(fJob, fIndex, aProgress), "GetProgress", "GetProgress");
}

bool TBITSFile::GetIsFileTransfered() {
  BG_FILE_PROGRESS progress;
  const bool raise = GetRaiseExceptions();
  // An unreadable progress simply means "not transferred", so the failure must not turn into an
  // exception.
  SetRaiseExceptions(false);
  const bool read = GetProgress(progress);
  SetRaiseExceptions(raise);
  // An unknown total never counts as finished, whatever has arrived. With a known total, 500 of
  // 500 is done, 499 of 500 is not, and a file of 0 bytes is done at 0 of 0.
  return read && progress.BytesTotal != BG_SIZE_UNKNOWN && progress.BytesTransferred == progress.BytesTotal;
}

std::string TBITSFile::GetLogString(bool aExcludeProgress) {
  const bool raise = GetRaiseExceptions();
  // As in the job's log text, a part that cannot be read is left out, and the last result is that
  // of the last read.
  SetRaiseExceptions(false);
  std::string text;
  std::string name;
  if (GetRemoteName(name)) text += "RemoteName: " + name;
  if (GetLocalName(name)) text += cCrLf + std::string("LocalName: ") + name;
  BG_FILE_PROGRESS progress;
  if (!aExcludeProgress && GetProgress(progress))
    text += cCrLf + fmt::format("Bytes: {} / {}", Low32(progress.BytesTransferred), Low32(progress.BytesTotal));
  SetRaiseExceptions(raise);
  return text;
}

// ---------------------------------------------------------------------------------------------
// TBITSError

bool TBITSError::GetError(BG_ERROR_CONTEXT& aContext, HRESULT& aErrorCode) {
  // The answer comes from the stored record and cannot fail, so any earlier failure on this object
  // is cleared.
  SetLastResult(S_OK);
  aContext = fError.Context;
  aErrorCode = fError.Code;
  return true;
}

IBITSFile TBITSError::GetFile() {
  // Tests whether an index is present, not its value, so index 0, the first file, is found.
  // Without an index the failure goes through Check and throws if exceptions are on; a caller that
  // wants a null result has to turn them off.
  if (!fError.FileIndex) {
    Check(BG_E_FILE_NOT_AVAILABLE, "GetFile", "GetFile");
    return nullptr;
  }
  SetLastResult(S_OK);
  return std::make_shared<TBITSFile>(GetManager(), fJob, *fError.FileIndex);
}

bool TBITSError::GetErrorDescription(std::string& aText) {
  SetLastResult(S_OK);
  aText = TTransferEngine::ErrorDescription(fError.Code);
  // The engine's general text for the code comes first; the detail of this particular error
  // follows after a space, if there is one.
  if (!fError.Description.empty()) aText += " " + fError.Description;
  return true;
}

bool TBITSError::GetErrorContextDescription(std::string& aText) {
  SetLastResult(S_OK);
  switch (fError.Context) {
    case BG_ERROR_CONTEXT::BG_ERROR_CONTEXT_LOCAL_FILE: aText = "The error occurred while processing the local file."; break;
    case BG_ERROR_CONTEXT::BG_ERROR_CONTEXT_REMOTE_FILE: aText = "The error occurred while processing the remote file."; break;
    case BG_ERROR_CONTEXT::BG_ERROR_CONTEXT_GENERAL_TRANSPORT: aText = "The error occurred in the transport layer."; break;
    // Also gives aText a value for contexts without a text of their own.
    default: aText = "The error context is unknown."; break;
  }
  return true;
}

bool TBITSError::GetProtocol(std::string& aText) {
  SetLastResult(S_OK);
  aText = fError.Protocol;
  return true;
}

std::string TBITSError::GetLogString() {
  std::string description;
  GetErrorDescription(description);
  std::string context;
  GetErrorContextDescription(context);
  return "Error: " + std::to_string(fError.Code) + " " + description + cCrLf + "ErrorContext: " + context;
}

// Collects code, context and, if known, the file names into one text and always leaves by throwing
// it. The text goes straight into the exception and is not stored as the last error message.
void TBITSError::RaiseException() {
  // Needed because GetFile below would otherwise throw its own error for a job-wide failure, and
  // the real one would be lost. The setting stays off afterwards.
  SetRaiseExceptions(false);
  std::string description;
  GetErrorDescription(description);
  std::string context;
  GetErrorContextDescription(context);
  std::string text = fmt::format("\tError: {}, {}", fError.Code, description) + cCrLf;
  text += fmt::format("\tContext: {}", context) + cCrLf;
  if (IBITSFile file = GetFile()) {
    // The file wrapper has a setting of its own. With it off, a name that cannot be read is shown
    // empty and the report still goes out.
    file->SetRaiseExceptions(false);
    std::string remote, local;
    file->GetRemoteName(remote);
    file->GetLocalName(local);
    text += std::string("-- File") + cCrLf;
    text += fmt::format("\tRemoteName: {}", remote) + cCrLf;
    text += fmt::format("\tLocalName: {}", local) + cCrLf;
  }
  throw EBITSException(text);
}

// ---------------------------------------------------------------------------------------------
// TBITSsubscriber

// What the engine calls: it wraps the job (and the error) and hands them to the subscriber's
// events. The subscriber detaches it when it goes, so no call reaches a freed subscriber.
class TBITSsubscriber::TBITSCallback : public ITransferCallback {
 public:
  TBITSCallback(TBITSsubscriber* aSubscriber, std::weak_ptr<TTransferEngine> aEngine)
      : fSubscriber(aSubscriber), fEngine(std::move(aEngine)) {}

  // Waits for an event running on another thread, so once it returns no handler is active there.
  // The caller must therefore not hold a lock that such a handler needs. Detaching is final:
  // nothing in this class sets the subscriber again.
  void Detach() {
    std::lock_guard lock(fLock);
    fSubscriber = nullptr;
  }

  void JobTransferred(const TGUID& aJob) override {
    Dispatch([&](TBITSsubscriber& s, const std::shared_ptr<TTransferEngine>& e) {
      // An event without a handler is skipped. The handler gets a fresh job wrapper, not the one
      // kept in the subscriber's list.
      if (s.OnJobTransferred) s.OnJobTransferred(std::make_shared<TBITSJob>(e, aJob));
    });
  }
  void JobError(const TGUID& aJob, const TTransferError& aError) override {
    Dispatch([&](TBITSsubscriber& s, const std::shared_ptr<TTransferEngine>& e) {
      if (s.OnJobError) s.OnJobError(std::make_shared<TBITSJob>(e, aJob), std::make_shared<TBITSError>(e, aJob, aError));
    });
  }
  void JobModification(const TGUID& aJob) override {
    Dispatch([&](TBITSsubscriber& s, const std::shared_ptr<TTransferEngine>& e) {
      if (s.OnJobModification) s.OnJobModification(std::make_shared<TBITSJob>(e, aJob));
    });
  }

 private:
  // Recursive, because a handler runs with the lock held and may itself stop the handlers or cause
  // another event on the same thread.
  std::recursive_mutex fLock;
  TBITSsubscriber* fSubscriber;
  std::weak_ptr<TTransferEngine> fEngine;  // not owned: the engine holds this callback

  // The one path for all events. Holding the lock during the handler keeps the subscriber from
  // being detached halfway and lets events run one at a time, so a slow handler delays the next
  // event.
  template <class F>
  void Dispatch(F&& aCall) {
    std::lock_guard lock(fLock);
    // Keeps the engine alive until the handler returns. If the engine is already gone, the event
    // is dropped.
    auto engine = fEngine.lock();
    if (fSubscriber == nullptr || !engine) return;
    // No exception goes back into the engine.
    try {
      aCall(*fSubscriber, engine);
    } catch (...) {
    }
  }
};

// The callback is made from the member, because the parameter has been moved away by then.
// fManager must therefore be declared before fCallback in the class, and the manager passed in
// must not be null.
TBITSsubscriber::TBITSsubscriber(IBITSManager aManager)
    : fManager(std::move(aManager)), fCallback(std::make_shared<TBITSCallback>(this, fManager->GetManager())) {}

TBITSsubscriber::~TBITSsubscriber() { StopHandlers(); }

// Only cuts the way to the events. The jobs are neither cancelled nor completed, and the list of
// subscribed jobs stays as it is.
void TBITSsubscriber::StopHandlers() { fCallback->Detach(); }

TBITSSubscriberResults TBITSsubscriber::Subscribe(const IBITSJob& aJob, std::uint32_t aNotifyFlags) {
  TGUID guid;
  // A null job gives the same result as one whose identifier cannot be read.
  if (!aJob || !aJob->GetID(guid)) return {TBITSSubscriberResult::srBITSError};
  return Subscribe(guid, aNotifyFlags);
}

TBITSSubscriberResults TBITSsubscriber::Subscribe(const TGUID& aGUID, std::uint32_t aNotifyFlags) {
  using enum TBITSSubscriberResult;
  TBITSSubscriberResults result;
  {
    std::lock_guard lock(fJobsLock);
    // Only a note for the caller: the subscription goes on, so a repeated call can return this
    // flag together with srSuccess. The lock ends with the block and is not held during the engine
    // calls.
    if (fJobs.count(aGUID.ToString()) != 0) result.Include(srJobAlreadySubscribed);
  }
  const bool raise = fManager->GetRaiseExceptions();
  // A missing job has to come back as a flag, not as an exception, even when the manager is set to
  // throw.
  fManager->SetRaiseExceptions(false);
  IBITSJob job = fManager->GetJob(aGUID);
  fManager->SetRaiseExceptions(raise);
  if (fManager->GetLastResult() != S_OK) result.Include(srBITSError);
  // Adds to the general flag, so an unknown job returns both srBITSError and srJobNotFound.
  if (fManager->GetLastResult() == BG_E_NOT_FOUND) result.Include(srJobNotFound);
  if (!job) return result;
  const auto refused = [&] {
    result.Include(srBITSError);
    if (job->GetLastResult() == BG_E_INVALID_STATE) result.Include(srJobNotSubscribable);
    return result;
  };
  // The flags go first, so they are already in force when the callback is registered.
  if (!job->SetNotifyFlags(aNotifyFlags)) return refused();
  if (!job->SetNotifyInterface(fCallback)) return refused();
  std::lock_guard lock(fJobsLock);
  // Listed only after the engine accepted both settings. A repeated subscription replaces the
  // earlier wrapper under the same key.
  fJobs[aGUID.ToString()] = job;
  result.Include(srSuccess);
  return result;
}

TBITSSubscriberResults TBITSsubscriber::Unsubscribe(const IBITSJob& aJob) {
  TGUID guid;
  if (!aJob || !aJob->GetID(guid)) return {TBITSSubscriberResult::srBITSError};
  return Unsubscribe(guid);
}

TBITSSubscriberResults TBITSsubscriber::Unsubscribe(const TGUID& aGUID) {
  IBITSJob job;
  {
    std::lock_guard lock(fJobsLock);
    const auto found = fJobs.find(aGUID.ToString());
    if (found == fJobs.end()) return {TBITSSubscriberResult::srJobNotSubscribed};
    // The copy keeps the wrapper alive after the erase, so that the engine can be called without
    // the lock.
    job = found->second;
    fJobs.erase(found);
  }
  job->SetRaiseExceptions(false);
  // The job has already left the list, so after srBITSError a second call returns
  // srJobNotSubscribed.
  if (!job->SetNotifyInterface(nullptr)) return {TBITSSubscriberResult::srBITSError};
  return {TBITSSubscriberResult::srSuccess};
}

// Returns a copy of the list made under the lock. Callers can then talk to the engine, or
// unsubscribe jobs, while they loop; the wrappers themselves are shared.
std::vector<IBITSJob> TBITSsubscriber::Jobs() {
  std::lock_guard lock(fJobsLock);
  std::vector<IBITSJob> jobs;
  for (const auto& [key, job] : fJobs) jobs.push_back(job);
  return jobs;
}

std::uint32_t TBITSsubscriber::GetCompletedFileCount() {
  std::uint32_t sum = 0;
  for (const IBITSJob& job : Jobs()) sum += job->GetCompletedFileCount();
  return sum;
}

std::uint32_t TBITSsubscriber::GetTotalFileCount() {
  std::uint32_t sum = 0;
  for (const IBITSJob& job : Jobs()) sum += job->GetTotalFileCount();
  return sum;
}

// Adds up over the jobs still subscribed; with none left, 0 == 0 gives true.
bool TBITSsubscriber::AllFilesDone() { return GetTotalFileCount() == GetCompletedFileCount(); }

std::int64_t TBITSsubscriber::GetBytesDownloaded() {
  std::int64_t sum = 0;
  for (const IBITSJob& job : Jobs()) {
    BG_JOB_PROGRESS progress;
    const bool raise = job->GetRaiseExceptions();
    // The wrapper is shared with other users of the list, so its setting is put back after the
    // read. A job that cannot be read adds nothing.
    job->SetRaiseExceptions(false);
    if (job->GetProgress(progress)) sum += static_cast<std::int64_t>(progress.BytesTransferred);
    job->SetRaiseExceptions(raise);
  }
  return sum;
}

std::int64_t TBITSsubscriber::GetTotalBytes() {
  std::int64_t sum = 0;
  for (const IBITSJob& job : Jobs()) {
    BG_JOB_PROGRESS progress;
    const bool raise = job->GetRaiseExceptions();
    job->SetRaiseExceptions(false);
    // Unknown sizes are left out, so the sum can be below the bytes received: with one job at 100
    // of 100 and another at 40 of unknown, this gives 100 while GetBytesDownloaded gives 140.
    if (job->GetProgress(progress) && progress.BytesTotal != BG_SIZE_UNKNOWN)
      sum += static_cast<std::int64_t>(progress.BytesTotal);
    job->SetRaiseExceptions(raise);
  }
  return sum;
}

void TBITSsubscriber::DefaultOnJobTransferred(const IBITSJob& aJob) {
  aJob->SetRaiseExceptions(false);
  // Unsubscribing first keeps the completion from sending events to this subscriber. With
  // exceptions off, Complete is tried even if this step fails.
  Unsubscribe(aJob);
  aJob->Complete();
}

void TBITSsubscriber::DefaultOnJobError(const IBITSJob& aJob, const IBITSError& aError) {
  aJob->SetRaiseExceptions(false);
  Unsubscribe(aJob);
  aJob->Cancel();
  // Has to be last, because it always throws; the job is unsubscribed and cancelled by then. When
  // this runs inside an event, the exception ends in Dispatch.
  aError->RaiseException();
}

}  // namespace korvant
