/*
 * Runs the update client between the user, the tray icon and the update service. FormCreate builds
 * the service link fInterop, on which the timers and commands depend, and FormDestroy releases it.
 * Commands go out through fInterop; the service's answers come back through its notifier or this
 * class's UpdateStatus, which picks the window's page from the reported action and decides whether
 * progress is polled. The main window is created on first use, so code that must not create it
 * tests fClientForm instead.
 */
#include "update/client/UpdateClientController.h"

#include <sys/stat.h>

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>
#include <QLocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/FormatText.h"
#include "persist/xResStringUtils.h"
#include "update/client/ClientTexts.h"
#include "update/client/ProxyLookup.h"
#include "update/client/SupportMail.h"
#include "update/client/UpdateNotifier.h"
#include "update/common/UpdateClock.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateUtils.h"
#include "persist/KorvantUtils.h"

namespace korvant {

namespace fs = std::filesystem;

namespace {

std::string ControllerText(const TResStringRec* aKey) { return LoadResString(aKey); }

// Day counts start on 30 December 1899; the fraction is the time of day.
QDateTime QDateTimeOfDayCount(TDateTime aValue) {
  // floor splits off the day, and the fraction is rounded to milliseconds: 45000.25 is day 45000,
  // 15 March 2023, plus 21600000 ms, so 06:00. Rounding keeps a binary fraction just below a whole
  // second from showing the second before.
  const double days = std::floor(aValue.Value);
  const auto msecs = static_cast<qint64>(std::llround((aValue.Value - days) * 86400000.0));
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
  return QDateTime(date, QTime(0, 0)).addMSecs(msecs);
}

}  // namespace

TUpdateClientController::TUpdateClientController(IUpdateTrayIcon& aTray, IUpdateClientUi& aUi,
                                                 TUpdateClientOptions aOptions)
    : fTray(aTray), fUi(aUi), fOptions(std::move(aOptions)) {
  fQueryProgress.setInterval(cQueryProgressInterval);
  fQueryStatus.setInterval(cQueryStatusInterval);
  fSpecialActions.setInterval(cSpecialActionsInterval);
  fHandleCmdLine.setInterval(cHandleCmdLineInterval);
  connect(&fQueryProgress, &QTimer::timeout, this, [this] { OnQueryProgress(); });
  connect(&fQueryStatus, &QTimer::timeout, this, [this] { OnQueryStatus(); });
  connect(&fSpecialActions, &QTimer::timeout, this, [this] { OnSpecialActions(); });
  connect(&fHandleCmdLine, &QTimer::timeout, this, [this] { OnHandleCmdLine(); });
}

TUpdateClientController::~TUpdateClientController() { FormDestroy(); }

// The order matters: the texts are switched before LoadResStrings hands them to the tray, and the
// interop exists before UpdateTrayIcon and Proxy_AutoDetect, which use it. The icon stays hidden
// until its rule has been read from the settings.
void TUpdateClientController::FormCreate() {
  fQueryProgress.stop();
  fQueryStatus.stop();
  fSpecialActions.stop();
  fHandleCmdLine.stop();
  UpdateClientConfig().GetRes_ChangeResStrings();
  fClientForm.reset();
  fOptionsForm.reset();
  fStartedByUser = IsStartedByUser(fOptions.Parameters);
  fInstallConfirmPending = false;
  LoadResStrings();
  fTray.SetVisible(false);
  fInterop = std::make_unique<TUpdateServiceInterop>(std::make_unique<TUpdateNotifier>(*this), *this,
                                                     fOptions.ServiceRunning);
  fInterop->SetCheckRetryDelay(fOptions.CheckRetryDelay);
  fInterop->SetMessagePollInterval(fOptions.MessagePollInterval);
  fInterop->CheckServiceAvailable();
  fTrayVisible = fInterop->Settings().TrayVisible;
  fHandleCmdLine.start();
  UpdateTrayIcon();
  if (fStartedByUser) ShowClient();
  Proxy_AutoDetect();
}

// Timers stop first because their handlers reach for fInterop, and the windows go before it
// because they were given this controller and may still call it while closing. Each step can be
// repeated, so the destructor may run this again.
void TUpdateClientController::FormDestroy() {
  fQueryStatus.stop();
  fQueryProgress.stop();
  fSpecialActions.stop();
  fHandleCmdLine.stop();
  fClientForm.reset();
  fOptionsForm.reset();
  fInterop.reset();
}

void TUpdateClientController::LoadResStrings() {
  const std::string caption = UpdateClientConfig().ClientCaption();
  fTray.SetTexts(caption, ControllerText(&TResUpdate::Act_Show), ControllerText(&TResUpdate::Caption_Options),
                 ControllerText(&TResUpdate::Act_Exit));
}

void TUpdateClientController::SetTrayVisible(TSettings_TrayVisible aValue) {
  if (aValue == fTrayVisible) return;
  fTrayVisible = aValue;
  UpdateTrayIcon();
}

IUpdateClientWindow& TUpdateClientController::MainForm() {
  if (!fClientForm) fClientForm = fUi.CreateMainWindow(*this);
  return *fClientForm;
}

// ---- timers

void TUpdateClientController::OnHandleCmdLine() {
  // Stopped first, which makes the repeating timer fire once: a handler that opens a dialog with
  // its own event loop would otherwise be entered again.
  fHandleCmdLine.stop();
  HandleCommandLineParams(*this, fOptions.Parameters);
}

void TUpdateClientController::OnQueryStatus() {
  fInterop->CheckServiceAvailable();
  if (fClientForm) fClientForm->Update_Overview();
}

void TUpdateClientController::OnQueryProgress() {
  fInterop->Query_State();
  fInterop->Query_Progress();
}

void TUpdateClientController::OnSpecialActions() {
  if (!UpdateConfig().SpecialActions_IsEnabled()) return;
  for (const TSpecialActionClass& action : UpdateConfig().SpecialActions_GetActionsToExecute())
    fInterop->ExecuteSpecialAction(action);
}

void TUpdateClientController::Client_OnShow() {
  fQueryStatus.start();
  if (UpdateConfig().SpecialActions_IsEnabled()) fSpecialActions.start();
  fInterop->Set_DownloadForeground(true);
  MainForm().Update_Overview();
  UpdateStatus();
}

void TUpdateClientController::Client_OnHide() {
  fQueryStatus.stop();
  fQueryProgress.stop();
  fSpecialActions.stop();
  // The check covers a hide notice that arrives while no interop exists, as before FormCreate or
  // after FormDestroy.
  if (fInterop) fInterop->Set_DownloadForeground(false);
}

// ---- showing

// No optional-features window exists in this build: nothing is shown.
void TUpdateClientController::ShowOptionalFeatures() {
  if (fOptions.Trace) fOptions.Trace("ShowOptionalFeatures");
}

void TUpdateClientController::ShowClient() {
  if (fOptions.Trace) fOptions.Trace("ShowClient");
  // The language the design program chose reaches the running client here; when its
  // configuration cannot be read, the texts stay as they are.
  bool reload = false;
  try {
    reload = UpdateClientConfig().GetRes_UpdateCurrentLanguage();
    if (reload) UpdateClientConfig().GetRes_ChangeResStrings();
  } catch (const std::exception&) {
    // Needed when the second call throws: reload is already true by then, and the windows would
    // reload texts that may not have been exchanged.
    reload = false;
  }
  if (reload) {
    LoadResStrings();
    if (fClientForm) fClientForm->LoadResStrings();
    if (fOptionsForm) fOptionsForm->LoadResStrings();
  }
  // An open options window keeps its place: ShowOptions hid the main window for it, and showing
  // that here would put both on screen.
  if (!(fOptionsForm && fOptionsForm->IsVisible())) MainForm().Show();
  fUi.BringToFront();
}

void TUpdateClientController::ShowOptions() {
  // restore remembers whether the main window was visible: it is handed to the options window, and
  // if none could be created the main window is shown again at once.
  const bool restore = fClientForm && fClientForm->IsVisible();
  if (restore) fClientForm->Hide();
  if (!fOptionsForm) fOptionsForm = fUi.CreateOptionsWindow(*this);
  if (!fOptionsForm) {
    if (restore) fClientForm->Show();
    return;
  }
  fOptionsForm->SetRestoreClientForm(restore);
  fOptionsForm->Show();
  fUi.BringToFront();
}

void TUpdateClientController::Exit() {
  fTray.SetVisible(false);
  if (fClientForm) fClientForm->Hide();
  if (fOptionsForm) fOptionsForm->Hide();
  fUi.Quit();
}

void TUpdateClientController::EnableOptions(bool aEnable) {
  fOptionsEnabled = aEnable;
  fTray.SetOptionsEnabled(aEnable);
  MainForm().EnableOptions(aEnable);
}

// Leaves the error page explicitly, because UpdateStatus keeps that page for as long as the
// reported action is idle.
void TUpdateClientController::RecoverFromTransientError() { MainForm().SetActivePage(TClientPage::cpStart); }

void TUpdateClientController::BalloonHint(const std::string& aHeading, const std::string& aText,
                                          TBalloonFlags aFlags) {
  fTray.ShowBalloon(aHeading, aText, aFlags, cBalloonTimeoutMs);
}

void TUpdateClientController::Client_SetErrorText(const std::string& aErrorText) { MainForm().SetErrorText(aErrorText); }

void TUpdateClientController::Client_ShowSuccess() {
  MainForm().SetActivePage(TClientPage::cpSuccess);
  MainForm().Update_Success();
}

// ---- status

bool TUpdateClientController::TrayIconShown(TSettings_TrayVisible aRule, const TUpdateState& aState,
                                            const TUpdateProgress& aProgress) {
  const TUpdateStatus action = aProgress.CurrentAction;
  switch (aRule) {
    case TSettings_TrayVisible::tvAlways: return true;
    case TSettings_TrayVisible::tvOnActivity: return action != TUpdateStatus::usIdle;
    // Shows the icon only between actions: with a download possible but not started, usIdle shows
    // it and usDownloading hides it, since nothing then waits for the user.
    case TSettings_TrayVisible::tvOnUserInteractionRequired:
      return action == TUpdateStatus::usIdle && ((aState.CanDownload() && !aState.Download().IsStarted()) ||
                                                 (aState.CanInstall() && !aState.Install().IsStarted()));
    case TSettings_TrayVisible::tvOnError:
      return action == TUpdateStatus::usError || action == TUpdateStatus::usErrorTransient;
    case TSettings_TrayVisible::tvNever: return false;
  }
  // Reached only by a value outside the enumeration; the icon is then shown rather than hidden.
  return true;
}

void TUpdateClientController::UpdateTrayIcon() {
  fTray.SetVisible(TrayIconShown(fTrayVisible, fInterop->State(), fInterop->Progress()));
}

void TUpdateClientController::UpdateStatus() {
  UpdateTrayIcon();
  if (!MainWindowVisible()) return;
  // Polling is stopped on each pass that gets here and started again only by a branch that still
  // has something to count, so it ends by itself when the action does.
  fQueryProgress.stop();
  const TUpdateProgress& progress = fInterop->Progress();
  const TClientPage page = fClientForm->ActivePage();
  // A result stays on screen once the service is back to idle; without this, the default branch
  // would replace it with the start page before the user could read it. The next action that is
  // not idle moves on.
  if ((page == TClientPage::cpError || page == TClientPage::cpSuccess) && progress.CurrentAction == TUpdateStatus::usIdle)
    return;
  switch (progress.CurrentAction) {
    case TUpdateStatus::usFileChecking:
      if (progress.FilesTotal > 0) fQueryProgress.start();
      fClientForm->SetActivePage(TClientPage::cpFileCheck);
      fClientForm->UpdateProgress_FileCheck();
      break;
    case TUpdateStatus::usDownloading:
      if (progress.BytesTotal > 0 || progress.FilesTotal > 0) fQueryProgress.start();
      fClientForm->SetActivePage(TClientPage::cpDownload);
      fClientForm->UpdateProgress_Download();
      break;
    case TUpdateStatus::usInstalling:
      if (progress.FilesTotal != progress.FilesDone) fQueryProgress.start();
      fClientForm->SetActivePage(TClientPage::cpInstall);
      fClientForm->UpdateProgress_Install();
      break;
    case TUpdateStatus::usError:
    case TUpdateStatus::usErrorTransient:
      fClientForm->EnableButtons();
      fClientForm->SetActivePage(TClientPage::cpError);
      break;
    default:
      fClientForm->EnableButtons();
      fClientForm->Update_Start();
      fClientForm->SetActivePage(TClientPage::cpStart);
      break;
  }
}

// ---- commands

void TUpdateClientController::FileCheck_Start() {
  MainForm().ResetProgress();
  MainForm().SetActivePage(TClientPage::cpFileCheck);
  fInterop->SetCriticalError(false);
  fInterop->Start_FileCheck();
  fInterop->CheckServiceAvailable();
}

void TUpdateClientController::DownloadOrInstall_Start() {
  MainForm().ResetProgress();
  // A download comes before an install when both are possible. CheckRunningApps is asked only in
  // the install case because it can open a dialog; if the user cancels there, no install is
  // started and the page stays.
  if (fInterop->State().CanDownload()) {
    MainForm().SetActivePage(TClientPage::cpDownload);
    fInterop->Start_DownloadForeground();
  } else if (fInterop->State().CanInstall() && CheckRunningApps()) {
    MainForm().SetActivePage(TClientPage::cpInstall);
    fInterop->Start_Install();
  }
  fInterop->CheckServiceAvailable();
}

void TUpdateClientController::Cancel_All() {
  fInterop->Cancel_All();
  fInterop->CheckServiceAvailable();
}

void TUpdateClientController::SetUpdateChannel(const std::string& aUpdateChannelName) {
  // The running action is cancelled before the channel changes, and the new check starts last so
  // that it runs with the new channel; SetOptionalFeatures keeps the same order for its lists.
  Cancel_All();
  fInterop->Set_UpdateChannel(aUpdateChannelName);
  FileCheck_Start();
}

void TUpdateClientController::SetOptionalFeatures(const TFeatureList& aFeaturesToAdd,
                                                  const TFeatureList& aFeaturesToRemove) {
  Cancel_All();
  fInterop->Set_FeaturesToAdd(aFeaturesToAdd);
  fInterop->Set_FeaturesToRemove(aFeaturesToRemove);
  FileCheck_Start();
}

// fInstallConfirmPending keeps one question open at a time: a call that arrives while the install
// question or the running-apps dialog is up returns false without a second dialog. True means
// Start_Install was called.
bool TUpdateClientController::AskInstall() {
  if (fInstallConfirmPending) return false;
  fInstallConfirmPending = true;
  bool result = false;
  try {
    if (fUi.AskInstallQuestion() && CheckRunningApps()) {
      fInterop->Start_Install();
      result = true;
    }
  } catch (...) {
    // Without this reset an exception would leave the flag set, and later calls would return false
    // without asking.
    fInstallConfirmPending = false;
    throw;
  }
  fInstallConfirmPending = false;
  return result;
}

bool TUpdateClientController::CheckRunningApps() {
  // Each pass a fresh list: OK means the dialog saw none of them run any more.
  for (;;) {
    TAppInfoList apps;
    UpdateClientConfig().FillAppInfoList(apps);
    if (!apps.HasRunningApps()) return true;
    // carOk goes round again because a program may have been started since the dialog looked;
    // carOther goes ahead although programs still run.
    switch (fUi.ShowCloseApps(apps)) {
      case TCloseAppsResult::carOk: continue;
      case TCloseAppsResult::carCancel: return false;
      case TCloseAppsResult::carOther: return true;
    }
  }
}

// Blocks the calling thread; on the main thread no timer or service message is handled meanwhile.
void TUpdateClientController::Sleep(std::chrono::milliseconds aDuration) { std::this_thread::sleep_for(aDuration); }

// ---- dates

std::string TUpdateClientController::FormatUpdateDate(TDateTime aValue, TDateTime aNow) {
  const QDateTime when = QDateTimeOfDayCount(aValue);
  const QDate today = QDateTimeOfDayCount(aNow).date();
  const QLocale locale = QLocale::system();
  const std::string time = locale.toString(when.time(), QLocale::ShortFormat).toStdString();
  // Counts calendar days, not spans of 24 hours: a check at 23:50 read at 00:10 is one day back
  // and shows as yesterday.
  const qint64 days = when.date().daysTo(today);
  if (days == 0) return ControllerText(&TResUpdate::Caption_Today) + ", " + time;
  if (days == 1) return ControllerText(&TResUpdate::Caption_Yesterday) + ", " + time;
  // The translated format holds one "%d"; it is filled here, never handed to printf.
  QString daysAgo = QString::fromStdString(ControllerText(&TResUpdate::Caption_DaysAgo));
  const qsizetype at = daysAgo.indexOf(QStringLiteral("%d"));
  if (at >= 0) daysAgo.replace(at, 2, QString::number(days));
  return locale.toString(when.date(), QLocale::ShortFormat).toStdString() + ", " + time + " (" +
         daysAgo.toStdString() + ")";
}

void TUpdateClientController::GetUpdateDates(std::string& aLastCheck, std::string& aLastInstall) const {
  // One reading of the clock serves both dates, so midnight passing between them cannot make them
  // disagree. A stored value of exactly 0 stands for never.
  const TDateTime now = UpdateNow();
  const auto text = [now](TDateTime aValue) {
    return aValue.Value == 0 ? ControllerText(&TResUpdate::Caption_Never) : FormatUpdateDate(aValue, now);
  };
  aLastCheck = text(UpdateConfig().LastUpdateCheck());
  aLastInstall = text(UpdateConfig().LastUpdateInstall());
}

bool TUpdateClientController::OpenPath(const std::string& aPath) {
  if (fOptions.OpenPath) return fOptions.OpenPath(aPath);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(aPath)));
}

void TUpdateClientController::ShowLogFolder() {
  const std::string folder = UpdateConfig().Dir_UpdateLog();
  if (OpenPath(folder)) return;
  // No file manager took the folder: the path is what the user can still go to by hand.
  fUi.ShowInformation(Format(ControllerText(&TResUpdate::Info_LogFolder), {folder}));
}

// ---- self-update

void TUpdateClientController::Install_ClientNeedsUpdate(const std::string& aClientTempPath) {
  // Only a regular file (the interop admitted its place below the download folder).
  struct stat st{};
  // lstat looks at the link itself, so a symbolic link to a regular file is refused too.
  if (aClientTempPath.empty() || lstat(aClientTempPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  std::error_code error;
  const fs::path ownPath = CurrentPlatformFolders().ExecutableFile;
  // Resolves symbolic links so the helper gets the program's real place; if that fails, the path
  // goes along unresolved.
  const fs::path longOwnPath = fs::weakly_canonical(ownPath, error);
  std::vector<std::string> argv = {UpdateConfig().File_UpdateHelper(), "-client",
                                   (error ? ownPath : longOwnPath).string(), aClientTempPath};
  if (fStartedByUser) argv.emplace_back("-user");
  // A failed start is not detected: the client ends anyway, so that the service can replace it.
  if (fOptions.Spawn)
    fOptions.Spawn(argv);
  else
    TUpdateUtils::SpawnDetached(argv);
  Exit();
}

// ---- proxy detection

TProxySettings TUpdateClientController::Proxy_ApplyAutoDetect(const TProxySettings& aProxySettings) const {
  TProxySettings result = aProxySettings;
  if (result.Manual) return result;
  const TProxyData proxy = GetProxyForUrl(UpdateConfig().Url_UpdateFeed());
  // The old automatic values are cleared before the lookup result is used, so a proxy that has
  // gone away leaves an empty address and port 0, and Proxy_AutoDetect then sees a difference to
  // send.
  result.Auto_Address.clear();
  result.Auto_Port = 0;
  if (proxy.ExplicitProxy()) {
    std::string server = proxy.GetExplicitProxyServerByProtocol("http");
    if (server.empty()) server = proxy.GetExplicitProxyServerByProtocol("https");
    TProxyData::SplitProxyAddress(server, result.Auto_Address, result.Auto_Port);
  }
  return result;
}

bool TUpdateClientController::Proxy_AutoDetect() {
  // An unreadable record is unknown: sending one built from the reset record would overwrite
  // the manual proxy the user set.
  const std::optional<TProxySettings> stored = TUpdateSettings::TryLoadProxySettings();
  if (!stored) return false;
  const TProxySettings detected = Proxy_ApplyAutoDetect(*stored);
  if (detected.Equals(*stored)) return false;
  fInterop->Set_ProxySettings(detected);
  return true;
}

// ---- support mail

bool TUpdateClientController::IsEmailSupportAvailable() const {
  std::string address, name, subject, content;
  if (!UpdateClientConfig().GetSupportRequestInfo(address, name, subject, content) || !IsPlainMailAddress(address))
    return false;
  // The handler lookup is kept in fMailHandler, a negative one included, because it may start a
  // process and block for up to three seconds. The address is checked anew on each call.
  if (!fMailHandler) {
    if (fOptions.MailHandlerAvailable) {
      fMailHandler = fOptions.MailHandlerAvailable();
    } else {
      QProcess query;
      query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                               QStringLiteral("message/rfc822")});
      // The order of the tests counts: the exit status and output mean something only after the
      // process has finished. A missing xdg-mime fails the first test and counts as no handler.
      fMailHandler = query.waitForFinished(3000) && query.exitStatus() == QProcess::NormalExit &&
                     query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
    }
  }
  return *fMailHandler;
}

namespace {

// A log's bytes when it exists and we may read it (the update group may).
std::optional<std::string> ReadableLog(const fs::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  if (!in) return std::nullopt;
  // An empty log comes back as an empty text, not as nullopt: copying no bytes marks the output
  // stream as failed, while in.bad reports read errors only.
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

}  // namespace

std::string TUpdateClientController::StartEmailSupport(const std::string& aErrorText) {
  TSupportMail mail;
  std::string content;
  if (!UpdateClientConfig().GetSupportRequestInfo(mail.RecipientAddress, mail.RecipientName, mail.Subject, content) ||
      !IsPlainMailAddress(mail.RecipientAddress))
    return {};
  mail.Body = content + "\r\n\r\n\r\n--\r\n" + aErrorText;
  const fs::path logFolder = UpdateConfig().Dir_UpdateLog();
  for (const std::string& name : {TCustomUpdateConfig::FileName_FilesLog(), TCustomUpdateConfig::FileName_ServiceLog()})
    if (std::optional<std::string> log = ReadableLog(logFolder / name))
      mail.Attachments.push_back({name, "text/plain", std::move(*log)});
  // fClientForm is tested rather than MainForm called, so asking for support does not create a
  // window just to take its picture.
  if (fClientForm) {
    std::string picture = fClientForm->PictureJpeg();
    if (!picture.empty()) mail.Attachments.push_back({"window.jpg", "image/jpeg", std::move(picture)});
  }
  const fs::path parent =
      fOptions.MailFolder.empty() ? fs::path(QDir::tempPath().toStdString()) : fs::path(fOptions.MailFolder);
  // Raises when the file cannot be written. The path is returned below even if no program opened
  // it, so the caller can still name the file.
  const fs::path file = WriteSupportMail(mail, parent);
  // No handler took it: the log folder is what the user can still send by hand.
  if (!OpenPath(file.string())) ShowLogFolder();
  return file.string();
}

}  // namespace korvant
