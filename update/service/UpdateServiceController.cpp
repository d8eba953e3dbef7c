/*
 * Turns client commands, timers and job completions into file checks, downloads and installs, and
 * reports the results to the clients. Init must run first: it builds the message node, then the
 * manager with its events, and may resume an earlier download. After that Execute runs one step at
 * a time, and the three starts pass through StartJob, which refuses a job while the manager is
 * busy. Each completion handler returns the status to idle, sends the outcome and may start the
 * next job. Cleanup takes manager and node down again, so code that can run afterwards has to test
 * both pointers.
 */
#include "update/service/UpdateServiceController.h"

#include <sys/utsname.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "persist/KorvantUtils.h"
#include "update/common/UpdateClock.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateLog.h"
#include "update/common/UpdateUtils.h"
#include "update/service/InstallJournal.h"

namespace korvant {

namespace fs = std::filesystem;

namespace {

// TDateTime values count in days, so seconds are divided by this before they are added to or
// compared with one.
constexpr double cSecondsPerDay = 86400.0;
const std::string cPrefix = "TdmUpdateServiceController.";

// Takes the first "model name" line and returns the trimmed text after its colon, so "model name :
// X" gives "X". An unreadable file or one without such a line gives an empty string, and
// LogEnvironment then leaves the CPU line out.
std::string ProcessorName() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("model name", 0) == 0)
      if (const auto colon = line.find(':'); colon != std::string::npos) return std::string(Trim(line.substr(colon + 1)));
  return "";
}

}  // namespace

TdmUpdateServiceController::TdmUpdateServiceController(TServiceEventLoop& aLoop, TManagerFactory aManagerFactory,
                                                       bool aInitLogs)
    : fLoop(aLoop), fManagerFactory(std::move(aManagerFactory)) {
  DataModuleCreate(aInitLogs);
}

TdmUpdateServiceController::~TdmUpdateServiceController() {
  TLogScope scope(cPrefix + "Destroy");
  // Disarmed here as well because Cleanup returns at once when a stop or pause has already cleaned
  // up.
  DisableDelayTimer();
  Cleanup();
}

// The caller sees a normal return even after a failure: the rest of the passed function is skipped
// and nothing but the log tells. A caller that needs the result must look at the state left
// behind, as ServiceStart does with the node.
void TdmUpdateServiceController::Guarded(const std::function<void()>& aCall) {
  try {
    aCall();
  } catch (const std::exception& e) {
    Log_Error(ExceptionText(e));
  } catch (...) {
    Log_Error("Exception: unknown");
  }
}

void TdmUpdateServiceController::DataModuleCreate(bool aInitLogs) {
  Guarded([&] {
    DisableDelayTimer();
    // Has to come before the first write below, so that those lines go to the prepared logs.
    if (aInitLogs) Log_Init();
    Log_Write("", false);
    Log_Write(std::string(100, '*') + "\r\n", false);
    Log_Write(std::string(100, '*') + "\r\n", false);
    TLogScope scope(cPrefix + "DataModuleCreate");
    // The pair of lines around the hook shows in the log whether it returned: a "+" without its
    // "-" means it hung or threw.
    Log_Write("+UpdateConfig.Hook_ServiceCreated");
    UpdateConfig().Hook_ServiceCreated();
    Log_Write("-UpdateConfig.Hook_ServiceCreated");
    LogEnvironment();
  });
}

void TdmUpdateServiceController::LogEnvironment() {
  const TCustomUpdateConfig& config = UpdateConfig();
  const std::string exe = CurrentPlatformFolders().ExecutableFile.string();
  Log_Write("\t" + exe + " v" + TUpdateUtils::GetFileVersion_AsString(exe));
  Log_Write("\t" + config.File_UpdateClient() + " v" + TUpdateUtils::GetFileVersion_AsString(config.File_UpdateClient()));
  Log_Write("\tInstallDir = " + config.Paths().InstallDir);
  Log_Write("\tUpdateVersion = " + config.UpdateVersion().AsString());
  // The feed address may contain a user name and password, which must not reach the log.
  Log_Write("\tUpdateFeed = " + WithoutUrlUserInfo(config.UpdateFeed()));
  utsname os{};
  if (::uname(&os) == 0) Log_Write(std::string("\tOS = ") + os.sysname + " " + os.release + " " + os.version);
  if (const std::string cpu = ProcessorName(); !cpu.empty()) Log_Write("\tCPU = " + cpu);
}

// ---- life cycle

void TdmUpdateServiceController::ServiceStart(bool& aStarted) {
  TLogScope scope(cPrefix + "Start");
  // Init swallows its exceptions, so success is judged by whether a receiving node exists.
  Init();
  // A service that cannot receive is no service: a second instance or a foreign file holds
  // the socket's name.
  aStarted = fIPCNode && fIPCNode->Receiving();
}

void TdmUpdateServiceController::ServiceContinue(bool& aContinued) {
  TLogScope scope(cPrefix + "Continue");
  Init();
  aContinued = true;
}

void TdmUpdateServiceController::ServiceStop(bool& aStopped) {
  TLogScope scope(cPrefix + "Stop");
  Cleanup();
  aStopped = true;
}

void TdmUpdateServiceController::ServicePause(bool& aPaused) {
  TLogScope scope(cPrefix + "Pause");
  // A pause releases as much as a stop does. ServiceContinue therefore goes through the whole of
  // Init and gets a new node, new settings and a new manager.
  Cleanup();
  aPaused = true;
}

// The order matters: recovery comes before a manager exists that could start new work, the node
// before the manager whose events send through it, and AutoStart last because it uses both. An
// exception abandons the steps that follow it.
void TdmUpdateServiceController::Init() {
  TLogScope scope(cPrefix + "Init");
  Guarded([&] {
    // Init after Init (a continue without a pause) must not leave two nodes on one socket.
    Cleanup();
    // Repeated although Cleanup does it, since Cleanup does nothing when the controller is already
    // cleaned up, as it is before the first Init.
    DisableDelayTimer();
    fMessages.clear();
    fSettings = TUpdateSettings::Load();
    // Settings written by older versions may carry the feed's password in a file everyone reads.
    UpdateConfig().MoveFeedCredentials();
    fCurrentStatus = TUpdateStatus::usIdle;
    fLastIntervalCheck = TDateTime{};
    fCleanedUp = false;
    fIsUploadingStats->store(false);
    // An installation the process did not live to finish is undone before anything else.
    TInstallJournal(TInstallJournal::DefaultBackupDir()).RecoverPending();
    const TCustomUpdateConfig& config = UpdateConfig();
    fIPCNode = std::make_unique<TUpdateIPCNode>(config.Mailslot_ServerName_Service(), true);
    if (!fIPCNode->Receiving())
      Log_Write("\tService socket not opened: " + fIPCNode->LastErrorMessage() + " (" +
                std::to_string(fIPCNode->LastError()) + ")");
    // The folder of the clients' own folders belongs to the service; until a command arrives,
    // what a job reports goes to the service user's own client.
    if (!PrepareSharedMailslotFolder(config.Mailslot_ClientsFolderEntry(), config.UpdateGroup()))
      Log_Write("\tClients' socket folder not prepared");
    fJobOwner = config.Mailslot_ServerName_Client();
    fIPCNode->SetDefaultRecipient(fJobOwner);
    // Completion handlers send several messages in a row and start further jobs; a client that is
    // gone must not break them off halfway. Receive errors do throw, and the guard in Execute logs
    // them.
    fIPCNode->SetRaiseExceptionsOnSend(false);
    fIPCNode->SetRaiseExceptionsOnReceive(true);
    fManager = fManagerFactory(fLoop);
    // The manager's events are guarded one by one, so an exception while signalling does not
    // unwind into the manager's own code.
    fManager->SetOnProgressTotal([this] { Guarded([&] { Signal_Progress(); }); });
    fManager->SetOnError([this](TUpdateError aType, const std::string& aInfo) {
      Guarded([&] { Signal_Error(aType, aInfo); });
    });
    fManager->SetOnClientNeedsUpdate([this](const std::string& aPath) { Guarded([&] { Signal_ClientNeedsUpdate(aPath); }); });
    AutoStart();
  });
}

void TdmUpdateServiceController::Cleanup() {
  if (fCleanedUp) return;
  TLogScope scope(cPrefix + "Cleanup");
  // Set before the work, so that a nested call returns at once.
  fCleanedUp = true;
  Guarded([&] {
    DisableDelayTimer();
    fMessages.clear();
    // The manager saves the state (and what a running download needs to resume) as it goes.
    std::unique_ptr<IUpdateManager> manager = std::move(fManager);
    // The manager goes before the node, so a signal it raises while being destroyed still finds a
    // node to send through. The member is already empty by then, which is why Signal_Progress
    // tests it.
    manager.reset();
    std::unique_ptr<TUpdateIPCNode> node = std::move(fIPCNode);
    node.reset();
  });
}

// One step runs the due delayed check, then the file check limit, then the waiting messages.
// Without a node or manager, that is after Cleanup, it does nothing and returns false.
bool TdmUpdateServiceController::Execute() {
  bool handled = false;
  Guarded([&] {
    if (!fIPCNode || !fManager) return;
    if (DelayTimerEnabled() && UpdateNow().Value >= fDelayDue.Value) tmrDelayTimer();
    CheckFileCheckLimit();
    fMessages.clear();
    if (fIPCNode->GetMessages(fMessages)) {
      // A command may end the service's work (Cleanup clears the list): take them out first.
      std::vector<TIPCMessage> messages = std::move(fMessages);
      fMessages.clear();
      for (const TIPCMessage& message : messages) {
        // An earlier message of this batch may have led to Cleanup; the remaining ones are then
        // dropped.
        if (!fIPCNode) break;
        // A command's answers go to the socket of the user the kernel names as its sender, never
        // to a name the datagram carries. Setting the recipient also lets replies that failed
        // before no longer stop the ones that follow.
        if (!message.SenderUid) continue;
        fIPCNode->SetDefaultRecipient(UpdateConfig().Mailslot_ServerName_ClientOf(*message.SenderUid));
        HandleMessage(message);
        // StartJob may have made this sender the job owner in the meantime. Reading fJobOwner only
        // now sends later progress to the new owner, while a command that started nothing leaves
        // the old one in place.
        if (fIPCNode) fIPCNode->SetDefaultRecipient(fJobOwner);
      }
      handled = true;
    } else {
      // The schedule is looked at only in steps without messages, so waiting commands go first.
      CheckIntervalTimer();
    }
  });
  return handled;
}

// ---- automatic checks

void TdmUpdateServiceController::CheckIntervalTimer() {
  if (DelayTimerEnabled() || fCurrentStatus != TUpdateStatus::usIdle ||
      fSettings.AllowCheckForUpdates != TSettings_AllowCheckForUpdates::acAutoOnSystemStart)
    return;
  // After Init the value is 0 and is seeded with the last update check, so a restart soon after a
  // check does not evaluate the schedule at once.
  if (fLastIntervalCheck.Value == 0) fLastIntervalCheck = UpdateConfig().LastUpdateCheck();
  const TDateTime now = UpdateNow();
  // 14400 / 86400 is one sixth of a day: after an evaluation at 08:00 the next one comes after
  // 12:00. The time is moved on even when no check is due, which keeps the settings from being
  // asked in every step.
  if (now.Value > fLastIntervalCheck.Value + cIntervalCheckSeconds / cSecondsPerDay) {
    fLastIntervalCheck = now;
    if (fSettings.CheckForUpdatesIntervalExpired()) {
      Log_Write("\tCheckForUpdates Interval triggered");
      Start_FileCheck();
    }
  }
}

void TdmUpdateServiceController::CheckFileCheckLimit() {
  // The start time is not cleared when a check ends normally, so the status is what tells a
  // running check from an old one.
  if (fCurrentStatus != TUpdateStatus::usFileChecking || fFileCheckStarted.Value == 0) return;
  const int limit = UpdateConfig().FileCheckTimeoutSeconds();
  // The difference in days is turned back into seconds. With a limit of 600, a check running for
  // 599 seconds goes on and one running for 601 is given up.
  if ((UpdateNow().Value - fFileCheckStarted.Value) * cSecondsPerDay <= limit) return;
  // A feed or proxy that never answers must not hold the service: the check is given up, and
  // the next command finds the service free.
  TLogScope scope(cPrefix + "CheckFileCheckLimit");
  Log_Write("\tFile check given up after " + std::to_string(limit) + " seconds");
  fFileCheckStarted = TDateTime{};
  // The schedule waits its evaluation period before it tries again.
  fLastIntervalCheck = UpdateNow();
  // Removed before the cancel, so that the cancelled check cannot also reach DoOnFileCHeck_Done
  // and report its end a second time.
  fManager->SetOnFileCheck_Done(nullptr);
  fManager->Cancel_User();
  fCurrentStatus = TUpdateStatus::usIdle;
  Signal_Progress();
  Send(MSG_Error_FileCheck);
}

void TdmUpdateServiceController::AutoStart() {
  TLogScope scope(cPrefix + "AutoStart");
  bool previousJob = false;
  bool resumed = false;
  // An earlier download takes precedence over the saved state and the schedule, which are looked
  // at only when there was none.
  fManager->TryResumePreviousDownload(previousJob, resumed);
  if (previousJob) {
    Log_Write("\tInformation about previous Job found");
    if (resumed) {
      Log_Write("\tPrevious job resumed");
      fCurrentStatus = TUpdateStatus::usDownloading;
      // A resumed download gets its own handler, because its end leads to a new file check and not
      // straight to an installation offer.
      fManager->SetOnDownload_Done([this](bool aError, bool aCanInstall, bool aMustDownloadAgain) {
        Guarded([&] { DoOnResumedDownload_Done(aError, aCanInstall, aMustDownloadAgain); });
      });
    } else {
      Log_Write("\tPrevious job not resumed");
      Log_Write("\tDelayed auto FileCheck enabled (Resume)");
      // Makes the delayed check go on to the download by itself, through IsAutoDownloadAllowed,
      // since the interrupted job had already been started once.
      fAutoStartDownload = true;
      EnableAutoStartTimer();
    }
    return;
  }
  TUpdateState state;
  TUpdateState::Load(state);
  // A finished check with a download or installation still open is repeated after the delay,
  // whatever the user's schedule says.
  if (state.FileCheck().IsFinished() &&
      (state.CanDownload() || state.Download().IsStarted() || state.CanInstall() || state.Install().IsStarted())) {
    Log_Write("\tDelayed auto FileCheck enabled (Resume)");
    EnableAutoStartTimer();
  } else if (fSettings.AllowCheckForUpdates == TSettings_AllowCheckForUpdates::acAutoOnSystemStart &&
             fSettings.CheckForUpdatesIntervalExpired()) {
    Log_Write("\tDelayed auto FileCheck enabled (Interval)");
    EnableAutoStartTimer();
  }
}

void TdmUpdateServiceController::EnableAutoStartTimer() {
  TLogScope scope(cPrefix + "EnableAutoStartTimer");
  // 180 / 86400 is about 0.00208 days: armed at 12:00:00, the check starts in the first run step
  // at or after 12:03:00. Arming again replaces the due time.
  fDelayDue = TDateTime{UpdateNow().Value + cDelaySeconds / cSecondsPerDay};
}

void TdmUpdateServiceController::tmrDelayTimer() {
  TLogScope scope(cPrefix + "tmrDelayTimer");
  DisableDelayTimer();
  Start_FileCheck();
}

// ---- starts

void TdmUpdateServiceController::StartJob(const char* aName, TUpdateStatus aStatus, const std::function<bool()>& aStart) {
  TLogScope scope(cPrefix + aName);
  // Any start request, even one refused as busy, drops the pending automatic check.
  DisableDelayTimer();
  // The manager is asked and not fCurrentStatus, because it stays busy while the client and the
  // daemon are being replaced after an installation. The refusal goes to the asking client and
  // leaves fJobOwner with the running job.
  if (fManager->IsBusy()) {
    Log_Write("\tError: Busy");
    Send(MSG_Error_Busy);
    return;
  }
  // Set before aStart, so that events raised during the start already carry the new status, and a
  // job that ends inside aStart is not marked as running afterwards.
  fCurrentStatus = aStatus;
  // A job started by a command reports to that command's sender, one started by the service's
  // timers to whom the last job reported.
  fJobOwner = fIPCNode->DefaultRecipient();
  if (!aStart()) {
    Log_Write("\tError: Could not start");
    fCurrentStatus = TUpdateStatus::usIdle;
    Send(MSG_Error_Busy);
  }
  Signal_Progress();
}

void TdmUpdateServiceController::Start_FileCheck() {
  StartJob("Start_FileCheck", TUpdateStatus::usFileChecking, [this] {
    Stats_Upload();
    fManager->SetOnFileCheck_Done([this](bool aError, bool aCanDownload, bool aCanInstall) {
      Guarded([&] { DoOnFileCHeck_Done(aError, aCanDownload, aCanInstall); });
    });
    // Taken before the start so that CheckFileCheckLimit measures this check and not the previous
    // one.
    fFileCheckStarted = UpdateNow();
    return fManager->FileCheck_Start();
  });
}

void TdmUpdateServiceController::Start_Download() {
  StartJob("Start_Download", TUpdateStatus::usDownloading, [this] {
    fManager->SetOnDownload_Done([this](bool aError, bool aCanInstall, bool aMustDownloadAgain) {
      Guarded([&] { DoOnDownload_Done(aError, aCanInstall, aMustDownloadAgain); });
    });
    return fManager->Download_Start();
  });
}

void TdmUpdateServiceController::Start_Install() {
  StartJob("Start_Install", TUpdateStatus::usInstalling, [this] {
    fManager->SetOnInstall_Done([this](bool aError) { Guarded([&] { DoOnInstall_Done(aError); }); });
    return fManager->Install_Start();
  });
}

void TdmUpdateServiceController::CancelAll() {
  TLogScope scope(cPrefix + "CancelAll");
  fManager->Cancel_User();
  // Set directly, without waiting for a completion event of the cancelled job.
  fCurrentStatus = TUpdateStatus::usIdle;
}

bool TdmUpdateServiceController::IsAutoDownloadAllowed() const {
  return fAutoStartDownload || fSettings.AllowDownload == TSettings_AllowDownload::adAutoAlways;
}

// ---- completions

void TdmUpdateServiceController::DoOnFileCHeck_Done(bool aError, bool aCanDownload, bool aCanInstall) {
  TLogScope scope(cPrefix + "DoOnFileCHeck_Done");
  // The manager fires events through a copy, so a handler can clear its own event while it runs.
  fManager->SetOnFileCheck_Done(nullptr);
  Log_Write(aError ? "\tError" : "\tSuccess");
  fCurrentStatus = TUpdateStatus::usIdle;
  Signal_Progress();
  if (aError) {
    Send(MSG_Error_FileCheck);
    return;
  }
  Send(MSG_Complete_FileCheck);
  // A download comes before an installation: when both are possible, only the download is
  // announced, and the installation is offered once the download has ended.
  if (aCanDownload) {
    Log_Write("\tUpdateDownloadable");
    Send(MSG_UpdateDownloadable);
    if (IsAutoDownloadAllowed()) Start_Download();
  } else if (aCanInstall) {
    Log_Write("\tUpdateInstallable");
    Send(MSG_UpdateInstallable);
  } else {
    Log_Write("\tNoUpdateDownloadable");
    Send(MSG_NoUpdateDownloadable);
  }
}

void TdmUpdateServiceController::DoOnDownload_Done(bool aError, bool aCanInstall, bool aMustDownloadAgain) {
  TLogScope scope(cPrefix + "DoOnDownload_Done");
  fManager->SetOnDownload_Done(nullptr);
  Log_Write(aError ? "\tError" : "\tSuccess");
  fCurrentStatus = TUpdateStatus::usIdle;
  if (aError) {
    Signal_Progress();
    Send(MSG_Error_Download);
  } else if (aCanInstall) {
    Log_Write("\tUpdateInstallable");
    Signal_Progress();
    Send(MSG_Complete_Download);
    Send(MSG_UpdateInstallable);
  } else if (aMustDownloadAgain) {
    Log_Write("\tMustDownloadAgain");
    // The files have to be fetched once more: the new file check finds them downloadable, and this
    // flag lets it start the download without asking. Progress is not signalled in this branch
    // because StartJob does it.
    fAutoStartDownload = true;
    Start_FileCheck();
  } else {
    Log_Write("\tNoUpdateInstallable");
    Signal_Progress();
  }
}

void TdmUpdateServiceController::DoOnResumedDownload_Done(bool aError, bool /*aCanInstall*/, bool /*aMustDownloadAgain*/) {
  TLogScope scope(cPrefix + "DoOnResumedDownload_Done");
  fManager->SetOnDownload_Done(nullptr);
  Log_Write(aError ? "\tError" : "\tSuccess");
  fCurrentStatus = TUpdateStatus::usIdle;
  Signal_Progress();
  if (aError) Send(MSG_Error_Download);
  else Start_FileCheck();
}

void TdmUpdateServiceController::DoOnInstall_Done(bool aError) {
  TLogScope scope(cPrefix + "DoOnInstall_Done");
  fManager->SetOnInstall_Done(nullptr);
  Log_Write(aError ? "\tError" : "\tSuccess");
  fCurrentStatus = TUpdateStatus::usIdle;
  Signal_Progress();
  Send(aError ? MSG_Error_Install : MSG_Complete_Install);
}

// ---- signals

void TdmUpdateServiceController::Send(std::int32_t aMessageType) {
  if (fIPCNode) fIPCNode->Send(aMessageType);
}

void TdmUpdateServiceController::SendText(std::int32_t aMessageType, const std::string& aText) {
  if (fIPCNode) fIPCNode->SendText(fIPCNode->DefaultRecipient(), aMessageType, aText);
}

void TdmUpdateServiceController::Signal_Progress() {
  // Cleanup empties the member before it destroys the manager, so a late progress event ends here.
  if (!fManager) return;
  SendText(MSG_Progress, fManager->GetProgress(fCurrentStatus).SaveToJson(false));
}

void TdmUpdateServiceController::Signal_Error(TUpdateError aErrorType, const std::string& aAdditionalInfo) {
  TLogScope scope(cPrefix + "Signal_Error");
  std::int32_t message = 0;
  switch (aErrorType) {
    case TUpdateError::ueNoInternetConnection: message = MSG_Error_NoInternetConnection; break;
    case TUpdateError::ueBITSUnavailabe: message = MSG_Error_BITSUnavailabe; break;
    case TUpdateError::ueBITSVersion: message = MSG_Error_BITSVersion; break;
    case TUpdateError::ueNotFound: message = MSG_Error_NotFound; break;
    case TUpdateError::ueProxyAuthRequired: message = MSG_Error_ProxyAuthRequired; break;
    case TUpdateError::ueMetaManifestError: message = MSG_Error_MetaManifest; break;
    // Other error types have no message of their own and are not passed on; the end of a failed
    // job is reported by its completion handler.
    default: return;
  }
  SendText(message, aAdditionalInfo);
}

void TdmUpdateServiceController::Signal_ClientNeedsUpdate(const std::string& aClientTempPath) {
  TLogScope scope(cPrefix + "Signal_ClientNeedsUpdate");
  SendText(MSG_ClientNeedsUpdate, aClientTempPath);
}

void TdmUpdateServiceController::Stats_Upload() {
  TLogScope scope(cPrefix + "Stats_Upload");
  if (!UpdateConfig().Stats_IsUploadEnabled()) {
    Log_Write("\tHasStatsSupport = false");
    return;
  }
  // Reading and setting the flag in one atomic step lets only one upload run at a time. The thread
  // holds its own share of the flag, so it may outlive the controller.
  if (fIsUploadingStats->exchange(true)) {
    Log_Write("\tfIsUploadingStats = true");
    return;
  }
  // The upload does not hold up the file check; it touches nothing but its flag and the log.
  std::thread([flag = fIsUploadingStats] {
    TLogScope threadScope(cPrefix + "Stats_Upload Thread");
    // An exception leaving a detached thread would end the whole process.
    try {
      Log_Write(UpdateConfig().Stats_Upload() ? "\tStats_Upload Success" : "\tStats_Upload Error");
    } catch (...) {
    }
    // Placed after the try block so that a failed upload releases the flag too; otherwise later
    // uploads would be skipped until the next Init.
    flag->store(false);
  }).detach();
}

}  // namespace korvant
