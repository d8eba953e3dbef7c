/*
 * Connects the client to the update service: commands go out through fIPCNode, and the answers
 * come back as notifier calls, controller calls and changes to fProgress and fState. A message
 * thread polls the node, appends what it finds to fMessages under fMessagesLock and queues
 * HandleMessages on the Qt main thread, where the messages are acted on. When the service does not
 * answer at once, a second thread repeats the check and queues its result the same way. Both
 * threads watch fStopping under fStopLock, and the destructor joins them before the members they
 * use go away.
 */
#include "update/client/ServiceInterop.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <filesystem>

#include "persist/xPersBackendJson.h"
#include "persist/xPersistence.h"
#include "update/client/ClientConfig.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateUtils.h"
#include "update/helper/ServiceInfo.h"

namespace fs = std::filesystem;

namespace korvant {

namespace {

// Runs aCall on the main thread unless the interop is gone by then.
void QueueOnMainThread(const std::shared_ptr<TUpdateServiceInterop*>& aAlive,
                       std::function<void(TUpdateServiceInterop&)> aCall) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return;
  // Only a weak reference travels with the queued call. Once the destructor has reset fAlive,
  // lock() returns nothing and the call is skipped instead of reaching a destroyed object.
  std::weak_ptr<TUpdateServiceInterop*> weak = aAlive;
  QMetaObject::invokeMethod(
      app,
      [weak, call = std::move(aCall)] {
        if (auto alive = weak.lock()) call(**alive);
      },
      Qt::QueuedConnection);
}

// Parses into a throwaway object, so a text can be refused before fProgress or fState is touched.
// An exception from the parser counts as "not an object".
bool IsJsonObject(const std::string& aText) {
  TPersist persist;
  try {
    return TPersist_Json().TryParseJsonObject(aText, &persist) != nullptr;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

TUpdateServiceInterop::TUpdateServiceInterop(std::unique_ptr<TUpdateNotifier> aNotifier,
                                             IUpdateInteropController& aController,
                                             TServiceRunningProbe aServiceRunning)
    : fNotify(aNotifier ? std::move(aNotifier) : std::make_unique<TUpdateNotifier>()),
      fController(aController),
      fServiceRunning(std::move(aServiceRunning)),
      fAlive(std::make_shared<TUpdateServiceInterop*>(this)) {
  const TCustomUpdateConfig& config = UpdateConfig();
  fServiceSocketName = config.Mailslot_ServerName_Service();
  if (!fServiceRunning) {
    // Used when the caller passes no probe. The name is captured by value because the probe runs
    // later, also on the check thread.
    fServiceRunning = [name = config.ServiceName()] {
      TServiceInfo info(name);
      info.SetRaiseExceptions(false);
      return info.IsRunning();
    };
  }
  // The client's node admits only the service's user.
  fIPCNode = std::make_unique<TUpdateIPCNode>(config.Mailslot_ServerName_Client(), false);
  fNodeStarted = fIPCNode->LastError() == 0;
  fIPCNode->SetDefaultRecipient(fServiceSocketName);
  fIPCNode->SetRaiseExceptionsOnSend(false);
  fIPCNode->SetRaiseExceptionsOnReceive(false);
  // A failed send looks whether the service's socket still answers. If not, sending is switched
  // off and the user is told; DoServiceAvailable switches it on again.
  fIPCNode->SetOnSendError([this](TUpdateIPCNode& aNode) {
    aNode.SetSendMessages(TUpdateIPCNode::CheckForServer(aNode.DefaultRecipient()));
    if (!aNode.SendMessages()) fNotify->Error_ServiceUnavailable();
  });
  fState.Reset();
  fProgress.Reset();
  fSettings = TUpdateSettings::Load();
  // Started last, because the thread uses the node, fAlive and the stop members as soon as it
  // runs.
  fMessageThread = std::thread([this] { MessageThreadRun(); });
}

TUpdateServiceInterop::~TUpdateServiceInterop() {
  {
    std::lock_guard lock(fStopLock);
    // Set under the lock so that a thread between testing fStopping and going to sleep cannot miss
    // the signal and sleep through its whole delay.
    fStopping = true;
  }
  fStopSignal.notify_all();
  if (fCheckThread.joinable()) fCheckThread.join();
  if (fMessageThread.joinable()) fMessageThread.join();
  fAlive.reset();  // queued calls that have not run yet do nothing
}

void TUpdateServiceInterop::MessageThreadRun() {
  std::vector<TIPCMessage> collected;
  for (;;) {
    {
      std::unique_lock lock(fStopLock);
      if (fStopping) return;
    }
    fIPCNode->GetMessages(collected);
    if (collected.empty()) {
      std::unique_lock lock(fStopLock);
      // An idle pass sleeps for fPollInterval, but a stop wakes it early, so the destructor's join
      // does not have to wait out the interval.
      fStopSignal.wait_for(lock, fPollInterval, [this] { return fStopping; });
      continue;
    }
    // Never wait for the main thread: keep the messages and try again on the next pass.
    std::unique_lock handOver(fMessagesLock, std::try_to_lock);
    if (!handOver.owns_lock()) {
      std::this_thread::yield();
      continue;
    }
    for (TIPCMessage& m : collected) fMessages.push_back(std::move(m));
    handOver.unlock();
    collected.clear();
    QueueOnMainThread(fAlive, [](TUpdateServiceInterop& aInterop) { aInterop.HandleMessages(); });
  }
}

void TUpdateServiceInterop::HandleMessages() {
  std::vector<TIPCMessage> messages;
  {
    std::lock_guard lock(fMessagesLock);
    // Takes the whole batch and frees the lock before any handler runs, so the message thread can
    // go on delivering. If two calls were queued, the first may take everything and the second
    // then finds an empty list and does nothing.
    messages.swap(fMessages);
  }
  for (const TIPCMessage& m : messages) {
    HandleMessage(m);
    // An error is shown at once, because a later message of the same batch may replace it. With a
    // download error followed by a progress message, waiting for the update after the loop would
    // show just the progress.
    if (fProgress.CurrentAction == TUpdateStatus::usError || fProgress.CurrentAction == TUpdateStatus::usErrorTransient)
      fController.UpdateStatus();
  }
  if (!messages.empty()) fController.UpdateStatus();
}

void TUpdateServiceInterop::SetError() { fProgress.CurrentAction = TUpdateStatus::usError; }

bool TUpdateServiceInterop::IsClientUpdateFile(const std::string& aPath) const {
  if (aPath.empty()) return false;
  const fs::path path = fs::path(aPath).lexically_normal();
  if (!path.is_absolute()) return false;
  const fs::path folder = fs::path(UpdateConfig().Dir_UpdateDownload()).lexically_normal();
  // Both paths are normalized first, so ".." cannot hide in the middle: with the folder /a/dl, the
  // path /a/dl/../x becomes /a/x, its relative form is ../x, and it is refused. The folder itself
  // gives "." and is refused too.
  const fs::path relative = path.lexically_relative(folder);
  if (relative.empty() || *relative.begin() == ".." || relative == ".") return false;
  struct stat st{};
  // lstat does not follow a link in the last component, so a symlink is refused here even when it
  // points to a regular file.
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // No symlinked folder on the way either.
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  const fs::path realFolder = fs::canonical(folder, ec);
  if (ec) return false;
  const fs::path realRelative = real.lexically_relative(realFolder);
  return !realRelative.empty() && *realRelative.begin() != "..";
}

void TUpdateServiceInterop::HandleMessage(const TIPCMessage& aMessage) {
  const auto text = [&aMessage] { return TUpdateUtils::GetStringFromBuffer(aMessage.Data); };
  switch (aMessage.MessageType) {
    case MSG_Complete_FileCheck: fNotify->Complete_FileCheck(); break;
    case MSG_Complete_Download: fNotify->Complete_Download(); break;
    case MSG_Complete_Install:
      fNotify->Complete_Install();
      // Counterpart of ReleaseFileHandles in Start_Install: the files are taken up again once the
      // service reports the install complete.
      UpdateClientConfig().ReloadFileHandles();
      UpdateConfig().Hook_InstallDoneShown();
      break;
    case MSG_UpdateDownloadable: fNotify->UpdateDownloadable(); break;
    case MSG_NoUpdateDownloadable: fNotify->NoUpdateDownloadable(); break;
    case MSG_UpdateInstallable: fNotify->UpdateInstallable(); break;
    case MSG_ClientNeedsUpdate: {
      const std::string path = text();
      // A path that fails the check is dropped without a notice or a change of status.
      if (IsClientUpdateFile(path)) fController.Install_ClientNeedsUpdate(path);
      break;
    }
    case MSG_Progress: {
      const std::string json = text();
      if (!IsJsonObject(json)) break;  // the last progress stays
      fProgress = TUpdateProgress::Create(json);
      // While fCriticalError is set, an idle report must not wipe the error from the display, so
      // idle is turned back into usError. Other actions are shown as reported.
      if (fCriticalError && fProgress.CurrentAction == TUpdateStatus::usIdle) SetError();
      break;
    }
    case MSG_State: {
      const std::string json = text();
      if (!IsJsonObject(json)) break;  // the last state stays
      fState.LoadFromJson(json);
      fController.UpdateStatus();
      break;
    }
    case MSG_Error_Busy: fNotify->Error_Busy(); break;
    case MSG_Error_FileCheck:
    case MSG_Error_MetaManifest:
      fNotify->Error_FileCheck(text());
      SetError();
      break;
    case MSG_Error_Download:
      fNotify->Error_Download(text());
      SetError();
      break;
    case MSG_Error_Install:
      fNotify->Error_Install(text());
      SetError();
      break;
    case MSG_Error_NoInternetConnection: DoNoInternetConnection(); break;
    case MSG_Error_BITSUnavailabe:
      fNotify->Error_BITSUnavailabe();
      SetError();
      break;
    case MSG_Error_BITSVersion:
      fNotify->Error_BITSVersion();
      SetError();
      break;
    case MSG_Error_ProxyAuthRequired:
      fNotify->Error_ProxyAuthRequired(text());
      SetError();
      break;
    case MSG_Error_NotFound:
      fNotify->Error_NotFound(text());
      SetError();
      break;
    default: break;
  }
}

void TUpdateServiceInterop::DoNoInternetConnection() {
  fNotify->Error_NoInternetConnection();
  SetError();
  fController.UpdateStatus();
  if (fProxyDetected) return;
  // Set before the new check is started. If that check ends without a connection too, the next
  // report stops at the test above instead of detecting and checking in an endless circle.
  fProxyDetected = true;
  if (fController.Proxy_AutoDetect()) Start_FileCheck();
}

// A command without data, through the typed send (empty payload) like every other command.
void TUpdateServiceInterop::SendCommand(std::int32_t aMessageType) { fIPCNode->SendText(aMessageType, ""); }

void TUpdateServiceInterop::Query_State() { SendCommand(MSG_Query_State); }
void TUpdateServiceInterop::Query_Progress() { SendCommand(MSG_Query_Progress); }

void TUpdateServiceInterop::Set_Settings(const TUpdateSettings& aSettings) {
  fIPCNode->SendText(MSG_Set_Settings, aSettings.SaveToJson(false));
}

void TUpdateServiceInterop::Set_ProxySettings(const TProxySettings& aProxySettings) {
  fIPCNode->SendText(MSG_Set_ProxySettings, aProxySettings.SaveToJson(false));
}

void TUpdateServiceInterop::Set_DownloadForeground(bool aForeground) {
  fIPCNode->SendBool(MSG_Set_DownloadForeground, aForeground);
}

void TUpdateServiceInterop::Set_UpdateChannel(const std::string& aUpdateChannelName) {
  fIPCNode->SendText(MSG_Set_UpdateChannel, aUpdateChannelName);
}

void TUpdateServiceInterop::Set_FeaturesToAdd(const TFeatureList& aFeatures) {
  fIPCNode->SendText(MSG_Set_FeaturesToAdd, aFeatures.SaveToJson());
}

void TUpdateServiceInterop::Set_FeaturesToRemove(const TFeatureList& aFeatures) {
  fIPCNode->SendText(MSG_Set_FeaturesToRemove, aFeatures.SaveToJson());
}

void TUpdateServiceInterop::ExecuteSpecialAction(const TSpecialActionClass& aAction) {
  fIPCNode->SendText(MSG_ExecuteSpecialAction, aAction.QualifiedName);
}

void TUpdateServiceInterop::Start_FileCheck() {
  SendCommand(MSG_Start_FileCheck);
  // The queries follow the command so that fState and fProgress can be refreshed from the answers,
  // which arrive later through HandleMessage. Nothing here waits for them.
  Query_State();
  Query_Progress();
}

void TUpdateServiceInterop::Start_DownloadForeground() {
  SendCommand(MSG_Start_DownloadForeground);
  Query_State();
  Query_Progress();
}

void TUpdateServiceInterop::Start_Install() {
  // Has to come before the command, so that the client has let go of its files when the service
  // starts to install.
  UpdateClientConfig().ReleaseFileHandles();
  SendCommand(MSG_Start_Install);
  Query_State();
  Query_Progress();
}

void TUpdateServiceInterop::Cancel_All() {
  SendCommand(MSG_Cancel_All);
  Query_State();
  Query_Progress();
}

bool TUpdateServiceInterop::IsServiceAvailable() const {
  // Evaluated left to right: without a started node neither the service probe nor the socket is
  // tried.
  return fNodeStarted && fServiceRunning() && TUpdateIPCNode::CheckForServer(fServiceSocketName);
}

bool TUpdateServiceInterop::CheckRunning() const { return fCheckRunning; }

void TUpdateServiceInterop::CheckServiceAvailable() {
  if (IsServiceAvailable()) {
    DoServiceAvailable();
    return;
  }
  // One check at a time. The flag stays set until DoCheckServiceDone has run on the main thread,
  // so calls made in between add no second thread.
  if (fCheckRunning) return;
  // An ended thread stays joinable until it is joined, and assigning a new one over it would
  // terminate the process.
  if (fCheckThread.joinable()) fCheckThread.join();  // the last check has ended
  fCheckRunning = true;
  fCheckThread = std::thread([this] { CheckThreadRun(); });
}

void TUpdateServiceInterop::CheckThreadRun() {
  bool available = false;
  for (int attempt = 0; attempt < cCheckTries && !available; ++attempt) {
    {
      std::lock_guard lock(fStopLock);
      if (fStopping) return;
    }
    available = IsServiceAvailable();
    if (available) break;
    std::unique_lock lock(fStopLock);
    // True means the interop is being destroyed, so the thread leaves without queueing a result.
    // The delay also follows the last failed try, so three tries would mean three waits before the
    // failure is reported.
    if (fStopSignal.wait_for(lock, fCheckRetryDelay, [this] { return fStopping; })) return;
  }
  QueueOnMainThread(fAlive, [available](TUpdateServiceInterop& aInterop) { aInterop.DoCheckServiceDone(available); });
}

void TUpdateServiceInterop::DoCheckServiceDone(bool aAvailable) {
  fCheckRunning = false;
  if (aAvailable) {
    DoServiceAvailable();
    return;
  }
  // Transient, unlike the usError of SetError: DoServiceAvailable puts this one back to idle when
  // the service returns, while a usError stays until another message changes it.
  fProgress.CurrentAction = TUpdateStatus::usErrorTransient;
  fNotify->Error_ServiceUnavailable();
  fController.UpdateStatus();
}

void TUpdateServiceInterop::DoServiceAvailable() {
  fIPCNode->SetSendMessages(true);  // a send error may have stopped them while it was away
  if (fProgress.CurrentAction == TUpdateStatus::usErrorTransient) fProgress.CurrentAction = TUpdateStatus::usIdle;
  // Asks anew, since what is held here may be out of date after the time without the service.
  Query_State();
  Query_Progress();
  fNotify->ServiceAvailable();
}

}  // namespace korvant
