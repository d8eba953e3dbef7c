#pragma once
// The service side of the update system: owns the message node over which the client talks to
// the service, the update manager that does the work and the user's update settings; keeps the
// status the client sees; runs one step of the run loop at a time, arms the delayed automatic
// file check, checks at intervals whether a scheduled check is due, starts checks, downloads
// and installs, turns their ends into messages to the client and dispatches the client's
// commands.
//
// Everything runs on the one thread of the service's event loop: the run steps, the signals
// of the host, the delayed check and the completions of the workers. The delayed check is a
// due time on the update clock (UpdateNow), looked at in every run step, so tests move it with
// TUpdateClockScope.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ValueTypes.h"
#include "update/common/IPCNode.h"
#include "update/common/UpdateLog.h"
#include "update/common/UpdateSettings.h"
#include "update/common/UpdateState.h"
#include "update/service/ServiceEventLoop.h"
#include "update/service/UpdateManagerIntf.h"

namespace korvant {

// Whether a client may select this update channel: at most cMaxUpdateChannelName bytes, no
// control characters (the empty name is the default channel).
bool IsAcceptableChannelName(std::string_view aName);

class TdmUpdateServiceController {
 public:
  using TManagerFactory = std::function<std::unique_ptr<IUpdateManager>(TServiceEventLoop& aLoop)>;

  // The delay of the automatic file check after a start, and the least time between two
  // evaluations of the schedule.
  static constexpr double cDelaySeconds = 180.0;
  static constexpr double cIntervalCheckSeconds = 14400.0;

  // aInitLogs: prepare the logs of the update configuration (the daemon); tests keep theirs.
  TdmUpdateServiceController(TServiceEventLoop& aLoop, TManagerFactory aManagerFactory, bool aInitLogs = true);
  ~TdmUpdateServiceController();
  TdmUpdateServiceController(const TdmUpdateServiceController&) = delete;
  TdmUpdateServiceController& operator=(const TdmUpdateServiceController&) = delete;

  void ServiceStart(bool& aStarted);
  void ServiceContinue(bool& aContinued);
  void ServiceStop(bool& aStopped);
  void ServicePause(bool& aPaused);
  // One step of the run loop; true when messages were handled (the next step follows soon).
  bool Execute();
  // One received message (run steps call it in arrival order).
  void HandleMessage(const TIPCMessage& aMessage);

  TUpdateStatus CurrentStatus() const { return fCurrentStatus; }
  bool DelayTimerEnabled() const { return fDelayDue.Value > 0; }
  bool AutoStartDownload() const { return fAutoStartDownload; }
  const TUpdateSettings& Settings() const { return fSettings; }
  IUpdateManager* Manager() const { return fManager.get(); }

 private:
  void DataModuleCreate(bool aInitLogs);
  void LogEnvironment();
  void Init();
  void Cleanup();
  void AutoStart();
  void EnableAutoStartTimer();
  void DisableDelayTimer() { fDelayDue = TDateTime{}; }
  void tmrDelayTimer();
  void CheckIntervalTimer();
  // Gives up a file check that ran longer than the configured limit.
  void CheckFileCheckLimit();
  void Start_FileCheck();
  void Start_Download();
  void Start_Install();
  // The shared steps of the three starts.
  void StartJob(const char* aName, TUpdateStatus aStatus, const std::function<bool()>& aStart);
  void CancelAll();
  bool IsAutoDownloadAllowed() const;
  void DoOnFileCHeck_Done(bool aError, bool aCanDownload, bool aCanInstall);
  void DoOnDownload_Done(bool aError, bool aCanInstall, bool aMustDownloadAgain);
  void DoOnResumedDownload_Done(bool aError, bool aCanInstall, bool aMustDownloadAgain);
  void DoOnInstall_Done(bool aError);
  void Signal_Progress();
  void Signal_Error(TUpdateError aErrorType, const std::string& aAdditionalInfo);
  void Signal_ClientNeedsUpdate(const std::string& aClientTempPath);
  void Stats_Upload();
  void SetUpdateChannel(const std::string& aName);
  void SetFeatures(const std::string& aJson, bool aAdd);
  void ExecuteSpecialAction(const std::string& aClassName);
  void Send(std::int32_t aMessageType);
  void SendText(std::int32_t aMessageType, const std::string& aText);
  // Runs an entry point; an exception is logged as "Class: message" and goes no further.
  void Guarded(const std::function<void()>& aCall);

  TServiceEventLoop& fLoop;
  TLogRateLimit fUnknownMessageLog;
  TDateTime fFileCheckStarted;
  TManagerFactory fManagerFactory;
  TDateTime fDelayDue;  // 0: the delayed check is not armed
  std::vector<TIPCMessage> fMessages;
  TUpdateStatus fCurrentStatus = TUpdateStatus::usIdle;
  std::unique_ptr<TUpdateIPCNode> fIPCNode;
  // The client socket of the user whose command started the running job: where the job's
  // progress and outcome go. A command's direct answers go to its own sender.
  std::string fJobOwner;
  std::unique_ptr<IUpdateManager> fManager;
  TUpdateSettings fSettings;
  bool fAutoStartDownload = false;
  TDateTime fLastIntervalCheck;
  bool fCleanedUp = true;
  std::shared_ptr<std::atomic<bool>> fIsUploadingStats = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace korvant
