/*
 * Declares thin Qt adapters, so that the controller can show a tray icon, windows and dialogs
 * without naming a widget class. The tray adapter keeps its icon and menu for its whole life and
 * needs Connect once the controller exists, since until then clicks lead nowhere. The UI adapter
 * keeps no state: it builds a window or dialog per call.
 */
#pragma once
// The program's tray icon (QSystemTrayIcon with its menu) and the Qt windows and dialogs
// behind the controller's interfaces.

#include <QMenu>
#include <QSystemTrayIcon>

#include "update/client/UpdateClientController.h"

namespace korvant {

class TQtTrayIcon final : public IUpdateTrayIcon {
 public:
  TQtTrayIcon();
  // Clicks, balloon clicks and the menu's items call the controller.
  void Connect(TUpdateClientController& aController);
  void SetVisible(bool aVisible) override { fIcon.setVisible(aVisible); }
  bool IsVisible() const override { return fIcon.isVisible(); }
  void SetTexts(const std::string& aCaption, const std::string& aShow, const std::string& aOptions,
                const std::string& aExit) override;
  void SetOptionsEnabled(bool aEnabled) override { fOptions->setEnabled(aEnabled); }
  void ShowBalloon(const std::string& aHeading, const std::string& aText, TBalloonFlags aFlags,
                   int aTimeoutMs) override;
  QIcon Icon() const { return fIcon.icon(); }

 private:
  QSystemTrayIcon fIcon;
  QMenu fMenu;
  // The four actions are created in the constructor and owned by fMenu, so they are valid in every
  // later call and must not be deleted here.
  QAction* fCaption = nullptr;
  QAction* fShow = nullptr;
  QAction* fOptions = nullptr;
  QAction* fExit = nullptr;
};

class TQtClientUi final : public IUpdateClientUi {
 public:
  std::unique_ptr<IUpdateClientWindow> CreateMainWindow(TUpdateClientController& aController) override;
  std::unique_ptr<IUpdateOptionsWindow> CreateOptionsWindow(TUpdateClientController& aController) override;
  bool AskInstallQuestion() override;
  TCloseAppsResult ShowCloseApps(const TAppInfoList& aApps) override;
  void BringToFront() override;
  void ShowInformation(const std::string& aText) override;
  void Quit() override;
};

}  // namespace korvant
