/*
 * Turns tray clicks and menu choices into controller calls, and the controller's requests into Qt
 * balloons, windows and modal dialogs. The tray object has to exist first, because the
 * controller's constructor takes a reference to it; Connect then binds the signals to that
 * controller. The two window factories pass ownership to the caller. The dialogs live on the stack
 * for a single exec(), which blocks until the user has answered, and the two questions reduce that
 * answer to a bool or a TCloseAppsResult.
 */
#include "update/client/UpdateClientUi.h"

#include <QApplication>
#include <QMessageBox>

#include "update/client/ClientConfig.h"
#include "update/client/ClientMark.h"
#include "update/client/UpdateDialogs.h"
#include "update/client/UpdateMainForm.h"
#include "update/client/UpdateOptionsForm.h"

namespace korvant {

TQtTrayIcon::TQtTrayIcon() {
  // The tray shows nothing without an icon: the client's own, never the application's default.
  fIcon.setIcon(ClientIcon());
  fCaption = fMenu.addAction(QString());
  // A disabled entry works as the menu's heading: it shows the caption but cannot be triggered.
  fCaption->setEnabled(false);
  fShow = fMenu.addAction(QString());
  fOptions = fMenu.addAction(QString());
  fExit = fMenu.addAction(QString());
  fMenu.setDefaultAction(fShow);
  // setContextMenu does not take ownership, so fMenu has to live as long as the icon uses it.
  fIcon.setContextMenu(&fMenu);
}

// The controller is the context object of each connection, so Qt drops them when it is destroyed
// and no lambda runs on a dangling pointer. A second call would connect everything again and run
// each handler twice.
void TQtTrayIcon::Connect(TUpdateClientController& aController) {
  TUpdateClientController* c = &aController;
  QObject::connect(fShow, &QAction::triggered, c, [c] { c->ShowClient(); });
  QObject::connect(fOptions, &QAction::triggered, c, [c] { c->ShowOptions(); });
  QObject::connect(fExit, &QAction::triggered, c, [c] { c->Exit(); });
  QObject::connect(&fIcon, &QSystemTrayIcon::messageClicked, c, [c] { c->ShowClient(); });
  QObject::connect(&fIcon, &QSystemTrayIcon::activated, c, [c](QSystemTrayIcon::ActivationReason aReason) {
    // Other activation reasons, such as Context when the menu is requested, must not open the
    // window as well.
    if (aReason == QSystemTrayIcon::Trigger) c->ShowClient();
  });
}

void TQtTrayIcon::SetTexts(const std::string& aCaption, const std::string& aShow, const std::string& aOptions,
                           const std::string& aExit) {
  fIcon.setToolTip(QString::fromStdString(aCaption));
  fCaption->setText(QString::fromStdString(aCaption));
  fShow->setText(QString::fromStdString(aShow));
  fOptions->setText(QString::fromStdString(aOptions));
  fExit->setText(QString::fromStdString(aExit));
}

void TQtTrayIcon::ShowBalloon(const std::string& aHeading, const std::string& aText, TBalloonFlags aFlags,
                              int aTimeoutMs) {
  QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::NoIcon;
  switch (aFlags) {
    case TBalloonFlags::bfNone: break;
    case TBalloonFlags::bfInfo: icon = QSystemTrayIcon::Information; break;
    case TBalloonFlags::bfWarning: icon = QSystemTrayIcon::Warning; break;
    case TBalloonFlags::bfError: icon = QSystemTrayIcon::Critical; break;
  }
  fIcon.showMessage(QString::fromStdString(aHeading), QString::fromStdString(aText), icon, aTimeoutMs);
}

std::unique_ptr<IUpdateClientWindow> TQtClientUi::CreateMainWindow(TUpdateClientController& aController) {
  auto window = std::make_unique<TUpdateMainForm>(aController);
  window->setWindowIcon(ClientIcon());
  return window;
}

std::unique_ptr<IUpdateOptionsWindow> TQtClientUi::CreateOptionsWindow(TUpdateClientController& aController) {
  auto window = std::make_unique<TUpdateOptionsForm>(aController);
  window->setWindowIcon(ClientIcon());
  return window;
}

bool TQtClientUi::AskInstallQuestion() {
  TUpdateInstallForm form;
  // Only the Yes button accepts, so No, Escape and the close box all give false.
  return form.exec() == QDialog::Accepted;
}

TCloseAppsResult TQtClientUi::ShowCloseApps(const TAppInfoList& aApps) {
  TUpdateCloseAppsForm form;
  // The form gets a pointer to the caller's list, which stays valid because exec() returns before
  // this method does.
  form.SetAppInfoList(&aApps);
  return form.exec() == QDialog::Accepted ? TCloseAppsResult::carOk : TCloseAppsResult::carCancel;
}

void TQtClientUi::ShowInformation(const std::string& aText) {
  QMessageBox box(QMessageBox::Information, QString::fromStdString(UpdateClientConfig().ClientCaption()),
                  QString::fromStdString(aText), QMessageBox::Ok);
  // The path may be selected and copied.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  box.exec();
}

void TQtClientUi::BringToFront() {
  // activeWindow() is null while none of the program's own windows has the focus; nothing is
  // raised then.
  if (QWidget* window = QApplication::activeWindow()) window->raise();
}

void TQtClientUi::Quit() { QApplication::quit(); }

}  // namespace korvant
