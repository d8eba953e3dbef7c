/*
 * Turns service events into tray balloons and error texts. The error methods choose a message and
 * two flags and go through ShowError, which hands the full text to the controller and then asks
 * for a short balloon; good news goes straight to Notify. fErrorShown limits error balloons to one
 * until better news arrives, and fTransientError remembers whether ServiceAvailable has something
 * to recover from.
 */
#include "update/client/UpdateNotifier.h"

#include "persist/xResStringUtils.h"
#include "update/client/ClientConfig.h"
#include "update/client/ClientTexts.h"
#include "update/client/UpdateClientController.h"

namespace korvant {

namespace {

std::string NotifierText(const TResStringRec* aKey) { return LoadResString(aKey); }

// The not-found message has no key of its own.
constexpr const char* cNotFoundText = "Die Datei wurde nicht gefunden.";

}  // namespace

// Introduction and optional critical sentence share the first paragraph; after a blank line follow
// the message and, if there is any, the detail on its own line.
std::string TUpdateNotifier::ErrorText(const std::string& aMessage, const std::string& aInfo, bool aCritical) {
  std::string text = NotifierText(&TResUpdate::Error_Intro);
  if (aCritical) text += " " + NotifierText(&TResUpdate::Error_Critical);
  text += "\r\n\r\n" + aMessage;
  if (!aInfo.empty()) text += "\r\n" + aInfo;
  return text;
}

void TUpdateNotifier::ShowError(const std::string& aMessage, const std::string& aInfo, bool aCritical,
                                bool aTransient) {
  // Overwritten by each error, so a lasting one that follows a transient one cancels the automatic
  // recovery.
  fTransientError = aTransient;
  fController.Client_SetErrorText(ErrorText(aMessage, aInfo, aCritical));
  if (aCritical) fController.Interop().SetCriticalError(true);
  ShowErrorBalloon();
}

void TUpdateNotifier::ShowErrorBalloon() {
  // Only the balloon is held back: ShowError has already passed on the newer text.
  if (fErrorShown) return;
  fErrorShown = true;
  Notify(UpdateClientConfig().ClientCaption(),
         NotifierText(&TResUpdate::TrayHint_Error) + " " + NotifierText(&TResUpdate::TrayHint_ClickForMore),
         TBalloonFlags::bfError);
}

void TUpdateNotifier::Notify(const std::string& aHeading, const std::string& aText, TBalloonFlags aFlags) {
  // A hidden icon shows no balloon, now or later.
  if (fController.TrayIconVisible()) fController.BalloonHint(aHeading, aText, aFlags);
  // News other than an error allows the next error balloon again, even if the icon was hidden, but
  // not while a critical error stands.
  if (aFlags != TBalloonFlags::bfError && !fController.Interop().CriticalError()) fErrorShown = false;
}

void TUpdateNotifier::Error_ServiceUnavailable() {
  ShowError(NotifierText(&TResUpdate::Error_ServiceUnavailable), {}, false, true);
  // The options stay disabled until ServiceAvailable enables them.
  fController.EnableOptions(false);
}
void TUpdateNotifier::Error_BITSUnavailabe() {
  ShowError(NotifierText(&TResUpdate::Error_BITSUnavailabe), {}, true, false);
}
void TUpdateNotifier::Error_BITSVersion() { ShowError(NotifierText(&TResUpdate::Error_BITSVersion), {}, true, false); }
void TUpdateNotifier::Error_NoInternetConnection() {
  ShowError(NotifierText(&TResUpdate::Error_NoInternetConnection), {}, false, false);
}
void TUpdateNotifier::Error_NotFound(const std::string& aText) { ShowError(cNotFoundText, aText, false, false); }
void TUpdateNotifier::Error_ProxyAuthRequired(const std::string& aText) {
  ShowError(NotifierText(&TResUpdate::Error_ProxyAuthRequired), aText, true, false);
}
void TUpdateNotifier::Error_FileCheck(const std::string& aText) {
  ShowError(NotifierText(&TResUpdate::Error_FileCheck), aText, false, false);
}
void TUpdateNotifier::Error_Download(const std::string& aText) {
  ShowError(NotifierText(&TResUpdate::Error_Download), aText, false, false);
}
void TUpdateNotifier::Error_Install(const std::string& aText) {
  ShowError(NotifierText(&TResUpdate::Error_Install), aText, false, false);
}

void TUpdateNotifier::UpdateDownloadable() {
  // The state is queried before the check below, so it is requested even when no balloon follows.
  fController.Interop().Query_State();
  // Only downloads that wait for the user's request are announced.
  if (fController.Interop().Settings().AllowDownload != TSettings_AllowDownload::adOnRequest) return;
  Notify(NotifierText(&TResUpdate::TrayHead_UpdateAvailable),
         NotifierText(&TResUpdate::Download_CanDownload) + " " + NotifierText(&TResUpdate::TrayHint_ClickForMore),
         TBalloonFlags::bfInfo);
}

void TUpdateNotifier::UpdateInstallable() {
  fController.Interop().Query_State();
  Notify(NotifierText(&TResUpdate::TrayHead_UpdateAvailable),
         NotifierText(&TResUpdate::Install_CanInstall) + " " + NotifierText(&TResUpdate::TrayHint_ClickForMore),
         TBalloonFlags::bfInfo);
}

void TUpdateNotifier::Complete_Install() {
  Notify(NotifierText(&TResUpdate::Install_Done), NotifierText(&TResUpdate::Install_DoneLong), TBalloonFlags::bfInfo);
  fController.Client_ShowSuccess();
}

void TUpdateNotifier::ServiceAvailable() {
  fController.EnableOptions(true);
  if (fTransientError) {
    // Cleared before the call, so that a transient error raised during recovery is not wiped out
    // afterwards.
    fTransientError = false;
    fController.RecoverFromTransientError();
  }
}

}  // namespace korvant
