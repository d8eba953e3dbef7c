#pragma once
// The two modal dialogs of the install confirmation: the question whether to install now
// (Yes is the default, Escape answers No), and the list of programs that must be closed first,
// which looks again every five seconds and closes itself with OK once none of them runs.

#include <QDialog>
#include <QIcon>

#include "update/client/ClientConfig.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace korvant {

class TUpdateInstallForm final : public QDialog {
 public:
  explicit TUpdateInstallForm(QWidget* aParent = nullptr);
  QPushButton* YesButton() const { return fYes; }
  QPushButton* NoButton() const { return fNo; }

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  QPushButton* fYes = nullptr;
  QPushButton* fNo = nullptr;
};

// The icon of a program: the Icon of a .desktop file whose Exec names the executable, else the
// theme icon of the executable's name, else the application's icon.
QIcon ProgramIcon(const std::string& aExePath);

class TUpdateCloseAppsForm final : public QDialog {
 public:
  static constexpr int cRefreshMs = 5000;

  explicit TUpdateCloseAppsForm(QWidget* aParent = nullptr);
  // Not owned; set before showing.
  void SetAppInfoList(const TAppInfoList* aList) { fAppInfoList = aList; }
  // A Continue click and each tick: OK when no listed program runs, else the list anew.
  void Refresh();
  void UpdateRunningApps();
  QListWidget* Apps() const { return fApps; }
  QTimer* RefreshTimer() const { return fRefresh; }
  QPushButton* ContinueButton() const { return fContinue; }

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void hideEvent(QHideEvent* aEvent) override;

 private:
  const TAppInfoList* fAppInfoList = nullptr;
  QListWidget* fApps = nullptr;
  QTimer* fRefresh = nullptr;
  QPushButton* fContinue = nullptr;
};

}  // namespace korvant
