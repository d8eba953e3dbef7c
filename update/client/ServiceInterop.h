#pragma once
// The client's side of the conversation with the update service: its datagram node, a thread
// that collects the service's datagrams and hands them to the Qt main thread, the latest
// progress and state the service reported, and the client's copy of the settings. One method
// per command; every service message becomes a call of the notifier or the controller.
//
// Service messages are untrusted: the node admits only datagrams from the service's user (root
// or the owner of the service's program folder); a payload that does not parse is dropped and
// the last state kept; a new client path is used only for a regular file (no symlink) below the
// download folder.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "update/common/IPCNode.h"
#include "update/common/ProxySettings.h"
#include "update/common/UpdateFeatures.h"
#include "update/common/UpdateSettings.h"
#include "update/common/UpdateState.h"

namespace korvant {

// The user-visible reactions; the client's notifier overrides what it shows.
class TUpdateNotifier {
 public:
  virtual ~TUpdateNotifier() = default;
  virtual void Complete_FileCheck() {}
  virtual void Complete_Download() {}
  virtual void Complete_Install() {}
  virtual void UpdateDownloadable() {}
  virtual void NoUpdateDownloadable() {}
  virtual void UpdateInstallable() {}
  virtual void ServiceAvailable() {}
  virtual void Error_Busy() {}
  virtual void Error_FileCheck(const std::string& /*aText*/) {}
  virtual void Error_Download(const std::string& /*aText*/) {}
  virtual void Error_Install(const std::string& /*aText*/) {}
  virtual void Error_NoInternetConnection() {}
  virtual void Error_BITSUnavailabe() {}
  virtual void Error_BITSVersion() {}
  virtual void Error_ProxyAuthRequired(const std::string& /*aText*/) {}
  virtual void Error_NotFound(const std::string& /*aText*/) {}
  virtual void Error_ServiceUnavailable() {}
};

// What the interop calls on the client's controller.
class IUpdateInteropController {
 public:
  virtual ~IUpdateInteropController() = default;
  virtual void UpdateStatus() = 0;
  virtual void Install_ClientNeedsUpdate(const std::string& aClientTempPath) = 0;
  // True when new proxy settings were found and sent.
  virtual bool Proxy_AutoDetect() = 0;
};

class TUpdateServiceInterop {
 public:
  // Whether the service's daemon runs (TServiceInfo::IsRunning by default).
  using TServiceRunningProbe = std::function<bool()>;

  // aNotifier is owned; aController must outlive the interop. Must be created on the thread
  // that runs the Qt event loop (the main thread), where the messages are handled.
  TUpdateServiceInterop(std::unique_ptr<TUpdateNotifier> aNotifier, IUpdateInteropController& aController,
                        TServiceRunningProbe aServiceRunning = {});
  // Ends the check thread (promptly: its waits are interruptible) and the message thread
  // before anything they use is freed.
  ~TUpdateServiceInterop();
  TUpdateServiceInterop(const TUpdateServiceInterop&) = delete;
  TUpdateServiceInterop& operator=(const TUpdateServiceInterop&) = delete;

  TUpdateNotifier& Notify() { return *fNotify; }
  bool CriticalError() const { return fCriticalError; }
  void SetCriticalError(bool aValue) { fCriticalError = aValue; }
  const TUpdateState& State() const { return fState; }
  const TUpdateProgress& Progress() const { return fProgress; }
  const TUpdateSettings& Settings() const { return fSettings; }
  void SetSettings(const TUpdateSettings& aSettings) { fSettings = aSettings; }
  // False when the client's own socket could not be bound (another user's client holds it):
  // the client then runs without a service link.
  bool NodeStarted() const { return fNodeStarted; }

  void Query_State();
  void Query_Progress();
  void Set_Settings(const TUpdateSettings& aSettings);
  void Set_ProxySettings(const TProxySettings& aProxySettings);
  void Set_DownloadForeground(bool aForeground);
  void Set_UpdateChannel(const std::string& aUpdateChannelName);
  void Set_FeaturesToAdd(const TFeatureList& aFeatures);
  void Set_FeaturesToRemove(const TFeatureList& aFeatures);
  void ExecuteSpecialAction(const TSpecialActionClass& aAction);
  void Start_FileCheck();
  void Start_DownloadForeground();
  void Start_Install();
  void Cancel_All();

  // The daemon runs and its socket takes a connection (and our own node is bound).
  bool IsServiceAvailable() const;
  // Available: state and progress are asked for. Otherwise one background check (never two)
  // tries cCheckTries times, fCheckRetryDelay apart, and reports on the main thread.
  void CheckServiceAvailable();
  bool CheckRunning() const;
  void SetCheckRetryDelay(std::chrono::milliseconds aDelay) { fCheckRetryDelay = aDelay; }
  void SetMessagePollInterval(std::chrono::milliseconds aInterval) { fPollInterval = aInterval; }

  // Handles the messages handed over so far (main thread); also run by the queued call.
  void HandleMessages();
  // Acts on one message as HandleMessages does (the fuzz target's entry).
  void HandleMessage(const TIPCMessage& aMessage);

  static constexpr int cCheckTries = 3;

 private:
  void MessageThreadRun();
  void CheckThreadRun();
  void DoCheckServiceDone(bool aAvailable);
  void DoServiceAvailable();
  void DoNoInternetConnection();
  void SetError();
  bool IsClientUpdateFile(const std::string& aPath) const;
  void SendCommand(std::int32_t aMessageType);

  std::unique_ptr<TUpdateIPCNode> fIPCNode;
  bool fNodeStarted = false;
  std::unique_ptr<TUpdateNotifier> fNotify;
  IUpdateInteropController& fController;
  TServiceRunningProbe fServiceRunning;
  std::string fServiceSocketName;

  bool fProxyDetected = false;
  bool fCriticalError = false;
  TUpdateState fState;
  TUpdateProgress fProgress;
  TUpdateSettings fSettings;

  // Hand-over between the message thread and the main thread.
  std::mutex fMessagesLock;
  std::vector<TIPCMessage> fMessages;
  std::chrono::milliseconds fPollInterval{100};

  // Ends both threads' waits.
  std::mutex fStopLock;
  std::condition_variable fStopSignal;
  bool fStopping = false;
  std::thread fMessageThread;

  std::chrono::milliseconds fCheckRetryDelay{5000};
  std::thread fCheckThread;
  std::atomic<bool> fCheckRunning{false};
  // Tells queued calls whether the interop still exists.
  std::shared_ptr<TUpdateServiceInterop*> fAlive;
};

}  // namespace korvant
