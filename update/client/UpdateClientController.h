#pragma once
// The client's controller: never shown itself, it owns the service interop, the tray icon, the
// four timers, the main window and the options window. It turns the service's state and
// progress into the main window's page and the tray icon's visibility, carries the user's
// commands to the service and runs the install confirmation with the check for programs that
// must be closed. Windows, the tray and the modal dialogs sit behind the interfaces below, so
// that the controller runs off-screen against scripted fakes.

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ValueTypes.h"
#include "update/client/ClientConfig.h"
#include "update/client/ClientStartup.h"
#include "update/client/ServiceInterop.h"

namespace korvant {

class TUpdateClientController;

// The icon kind of a tray balloon.
enum class TBalloonFlags { bfNone, bfInfo, bfWarning, bfError };

// The tray icon with its menu (caption, show, options, exit). The program wraps
// QSystemTrayIcon; a click on the icon, a balloon or a menu item calls the controller.
class IUpdateTrayIcon {
 public:
  virtual ~IUpdateTrayIcon() = default;
  virtual void SetVisible(bool aVisible) = 0;
  virtual bool IsVisible() const = 0;
  // The hint and the menu's disabled first item show aCaption.
  virtual void SetTexts(const std::string& aCaption, const std::string& aShow, const std::string& aOptions,
                        const std::string& aExit) = 0;
  virtual void SetOptionsEnabled(bool aEnabled) = 0;
  virtual void ShowBalloon(const std::string& aHeading, const std::string& aText, TBalloonFlags aFlags,
                           int aTimeoutMs) = 0;
};

// The main window's pages.
enum class TClientPage { cpStart, cpFileCheck, cpDownload, cpInstall, cpError, cpSuccess };

// What the controller needs of the main window.
class IUpdateClientWindow {
 public:
  virtual ~IUpdateClientWindow() = default;
  virtual bool IsVisible() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual TClientPage ActivePage() const = 0;
  virtual void SetActivePage(TClientPage aPage) = 0;
  virtual void ResetProgress() = 0;
  virtual void UpdateProgress_FileCheck() = 0;
  virtual void UpdateProgress_Download() = 0;
  virtual void UpdateProgress_Install() = 0;
  virtual void EnableButtons() = 0;
  virtual void Update_Start() = 0;
  virtual void Update_Success() = 0;
  virtual void Update_Overview() = 0;
  // Plain text: the service's texts are shown as they are, never as rich text.
  virtual void SetErrorText(const std::string& aText) = 0;
  virtual void EnableOptions(bool aEnable) = 0;
  virtual void LoadResStrings() = 0;
  // The window as currently painted, as JPEG bytes; empty when it has no picture.
  virtual std::string PictureJpeg() const { return {}; }
};

// What the controller needs of the options window.
class IUpdateOptionsWindow {
 public:
  virtual ~IUpdateOptionsWindow() = default;
  virtual bool IsVisible() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // When set, hiding the options shows the main window again.
  virtual void SetRestoreClientForm(bool aRestore) = 0;
  virtual void LoadResStrings() = 0;
};

enum class TCloseAppsResult { carOk, carCancel, carOther };

// The windows' factory and the modal dialogs; the program's is the Qt one, tests script it.
class IUpdateClientUi {
 public:
  virtual ~IUpdateClientUi() = default;
  virtual std::unique_ptr<IUpdateClientWindow> CreateMainWindow(TUpdateClientController& aController) = 0;
  virtual std::unique_ptr<IUpdateOptionsWindow> CreateOptionsWindow(TUpdateClientController& aController) = 0;
  // The install question, modal; true for Yes.
  virtual bool AskInstallQuestion() = 0;
  // The close-programs dialog, modal, for the listed programs.
  virtual TCloseAppsResult ShowCloseApps(const TAppInfoList& aApps) = 0;
  virtual void BringToFront() = 0;
  // A message with an OK button, modal.
  virtual void ShowInformation(const std::string& aText) = 0;
  // Ends the application's event loop.
  virtual void Quit() = 0;
};

struct TUpdateClientOptions {
  // The client's own parameters (argv[1..]).
  std::vector<std::string> Parameters;
  // Whether the service's daemon runs; empty: the real probe.
  TUpdateServiceInterop::TServiceRunningProbe ServiceRunning;
  std::chrono::milliseconds CheckRetryDelay{5000};
  std::chrono::milliseconds MessagePollInterval{100};
  // Told the name of each show request and command-line reaction (the program prints them).
  std::function<void(const char*)> Trace;
  // Starts the update helper detached from an argument vector; empty: TUpdateUtils::SpawnDetached.
  std::function<int(const std::vector<std::string>&)> Spawn;
  // Whether the desktop names a handler for message/rfc822; empty: asks xdg-mime.
  std::function<bool()> MailHandlerAvailable;
  // Opens a file or folder with the desktop's handler; empty: QDesktopServices.
  std::function<bool(const std::string&)> OpenPath;
  // Where the support mail's private folder is made; empty: the temporary folder.
  std::string MailFolder;
};

class TUpdateClientController final : public QObject, public IClientCommandHost, public IUpdateInteropController {
 public:
  static constexpr int cBalloonTimeoutMs = 3000;
  static constexpr std::chrono::milliseconds cQueryProgressInterval{250};
  static constexpr std::chrono::milliseconds cQueryStatusInterval{1000};
  static constexpr std::chrono::milliseconds cSpecialActionsInterval{10000};
  static constexpr std::chrono::milliseconds cHandleCmdLineInterval{1000};

  TUpdateClientController(IUpdateTrayIcon& aTray, IUpdateClientUi& aUi, TUpdateClientOptions aOptions);
  ~TUpdateClientController() override;
  TUpdateClientController(const TUpdateClientController&) = delete;
  TUpdateClientController& operator=(const TUpdateClientController&) = delete;

  // The start in its fixed order: texts, tray hidden, interop and its check, the tray rule,
  // the command-line timer, the tray icon, the main window when started by the user.
  void FormCreate();
  void FormDestroy();

  TUpdateServiceInterop& Interop() { return *fInterop; }
  const TUpdateServiceInterop& Interop() const { return *fInterop; }
  IUpdateClientWindow* ClientForm() { return fClientForm.get(); }
  IUpdateOptionsWindow* OptionsForm() { return fOptionsForm.get(); }
  TSettings_TrayVisible TrayVisible() const { return fTrayVisible; }
  void SetTrayVisible(TSettings_TrayVisible aValue);
  bool TrayIconVisible() const { return fTray.IsVisible(); }
  bool StartedByUser() const { return fStartedByUser; }
  bool OptionsEnabled() const { return fOptionsEnabled; }

  // The three user commands of the main window.
  void FileCheck_Start();
  void DownloadOrInstall_Start();
  void Cancel_All();
  void SetUpdateChannel(const std::string& aUpdateChannelName);
  void SetOptionalFeatures(const TFeatureList& aFeaturesToAdd, const TFeatureList& aFeaturesToRemove);

  void ShowOptions();
  void Exit();
  void EnableOptions(bool aEnable);
  void RecoverFromTransientError();
  void BalloonHint(const std::string& aHeading, const std::string& aText, TBalloonFlags aFlags);
  // The texts of the last file check and the last install.
  void GetUpdateDates(std::string& aLastCheck, std::string& aLastInstall) const;
  // x is a day count; aNow the local time now.
  static std::string FormatUpdateDate(TDateTime aValue, TDateTime aNow);
  // Support information is given (with a plain address) and the desktop has a mail handler;
  // otherwise the error page offers the log folder.
  bool IsEmailSupportAvailable() const;
  // Prepares the support mail (logs and the main window's picture attached) and opens it with
  // the desktop's mail handler; the mail's path, "" when no mail was made.
  std::string StartEmailSupport(const std::string& aErrorText);
  // Opens the service's log folder with the desktop's file manager.
  void ShowLogFolder();
  // The given settings with the automatic part filled from the system's proxy for the feed;
  // unchanged when the manual proxy is on.
  TProxySettings Proxy_ApplyAutoDetect(const TProxySettings& aProxySettings) const;
  void Client_SetErrorText(const std::string& aErrorText);
  void Client_ShowSuccess();
  void Client_OnShow();
  void Client_OnHide();
  void UpdateTrayIcon();
  // Whether the tray rule shows the icon for the given state and progress.
  static bool TrayIconShown(TSettings_TrayVisible aRule, const TUpdateState& aState, const TUpdateProgress& aProgress);
  bool CheckRunningApps();
  void LoadResStrings();

  // IClientCommandHost
  TUpdateStatus CurrentAction() const override { return fInterop->Progress().CurrentAction; }
  bool CanInstall() const override { return fInterop->State().CanInstall(); }
  TUpdateSettings Settings() const override { return fInterop->Settings(); }
  bool MainWindowVisible() const override { return fClientForm && fClientForm->IsVisible(); }
  bool AskInstall() override;
  void ShowClient() override;
  void Start_FileCheck() override { FileCheck_Start(); }
  void ShowOptionalFeatures() override;
  void Sleep(std::chrono::milliseconds aDuration) override;
  void SetStartedByUser(bool aValue) override { fStartedByUser = aValue; }

  // IUpdateInteropController
  void UpdateStatus() override;
  void Install_ClientNeedsUpdate(const std::string& aClientTempPath) override;
  bool Proxy_AutoDetect() override;

  QTimer& QueryProgressTimer() { return fQueryProgress; }
  QTimer& QueryStatusTimer() { return fQueryStatus; }
  QTimer& SpecialActionsTimer() { return fSpecialActions; }
  QTimer& HandleCmdLineTimer() { return fHandleCmdLine; }

 private:
  IUpdateClientWindow& MainForm();
  bool OpenPath(const std::string& aPath);
  void OnQueryStatus();
  void OnQueryProgress();
  void OnSpecialActions();
  void OnHandleCmdLine();

  IUpdateTrayIcon& fTray;
  IUpdateClientUi& fUi;
  TUpdateClientOptions fOptions;
  std::unique_ptr<TUpdateServiceInterop> fInterop;
  std::unique_ptr<IUpdateClientWindow> fClientForm;
  std::unique_ptr<IUpdateOptionsWindow> fOptionsForm;
  bool fStartedByUser = false;
  bool fInstallConfirmPending = false;
  bool fOptionsEnabled = true;
  mutable std::optional<bool> fMailHandler;
  TSettings_TrayVisible fTrayVisible = TSettings_TrayVisible::tvAlways;
  QTimer fQueryProgress;
  QTimer fQueryStatus;
  QTimer fSpecialActions;
  QTimer fHandleCmdLine;
};

}  // namespace korvant
