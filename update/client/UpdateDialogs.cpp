/*
 * Builds the two modal questions that come before an install and finds icons for the programs that
 * stand in its way. The install question is a plain yes or no. The close-programs dialog polls
 * instead: while it is visible, a timer calls Refresh, which redraws the list as long as something
 * still runs and accepts the dialog once nothing does, so the user can simply close the programs
 * and wait. ProgramIcon supplies the list's pictures.
 */
#include "update/client/UpdateDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "persist/xResStringUtils.h"
#include "update/client/ClientTexts.h"

namespace korvant {

namespace {

QString DialogText(const TResStringRec* aKey) { return QString::fromStdString(LoadResString(aKey)); }

void MakeWhite(QWidget* aWidget) {
  aWidget->setAutoFillBackground(true);
  QPalette palette = aWidget->palette();
  palette.setColor(QPalette::Window, Qt::white);
  aWidget->setPalette(palette);
}

QLabel* DialogLabel(QWidget* aParent) {
  auto* label = new QLabel(aParent);
  // Left to itself, QLabel guesses the format and would render a text that looks like HTML as rich
  // text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

// The Icon entry of a .desktop file whose Exec starts with the executable's path.
QString DesktopIconOf(const QString& aExePath) {
  for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files)) {
      QFile file(dir.filePath(name));
      if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
      QString exec, icon;
      bool inEntry = false;
      while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Other groups, such as desktop actions, can have Exec and Icon lines of their own;
        // without this flag they would overwrite the main entry's values.
        if (line.startsWith('[')) inEntry = line == QStringLiteral("[Desktop Entry]");
        else if (inEntry && line.startsWith(QStringLiteral("Exec="))) exec = line.mid(5);
        else if (inEntry && line.startsWith(QStringLiteral("Icon="))) icon = line.mid(5);
      }
      // The arguments are cut off at the first space, but a quoted path may contain spaces itself.
      // For "/opt/My App/run" %u the first cut gives "/opt/My with its opening quote, so the text
      // between the quotes is taken instead: /opt/My App/run.
      QString program = exec.section(' ', 0, 0);
      if (program.startsWith('"')) program = exec.section('"', 1, 1);
      // The comparison is exact, so an Exec line with a bare command name does not match a full
      // path. The first matching file with an icon ends the search.
      if (!icon.isEmpty() && program == aExePath) return icon;
    }
  }
  return {};
}

}  // namespace

// Tries the sources from the most to the least specific: the program's desktop entry, a theme icon
// named after the executable, this application's window icon, and last the style's computer icon.
QIcon ProgramIcon(const std::string& aExePath) {
  const QString exe = QString::fromStdString(aExePath);
  const QString entry = DesktopIconOf(exe);
  if (!entry.isEmpty()) {
    // An Icon entry holds either an absolute file path or a name to look up in the icon theme.
    const QIcon icon = QFileInfo(entry).isAbsolute() ? QIcon(entry) : QIcon::fromTheme(entry);
    if (!icon.isNull()) return icon;
  }
  // Theme icon names are usually lower case: /opt/tools/Viewer is looked up as "viewer".
  const QIcon themed = QIcon::fromTheme(QFileInfo(exe).fileName().toLower());
  if (!themed.isNull()) return themed;
  const QIcon own = QApplication::windowIcon();
  return own.isNull() ? QApplication::style()->standardIcon(QStyle::SP_ComputerIcon) : own;
}

TUpdateInstallForm::TUpdateInstallForm(QWidget* aParent) : QDialog(aParent) {
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  setMinimumSize(500, 200);
  resize(500, 200);
  MakeWhite(this);
  setWindowTitle(QString::fromStdString(UpdateClientConfig().ClientCaption()));
  auto* layout = new QVBoxLayout(this);
  auto* caption = DialogLabel(this);
  QFont font = caption->font();
  font.setPixelSize(16);
  caption->setFont(font);
  QPalette palette = caption->palette();
  palette.setColor(QPalette::WindowText, QColor(0x00, 0x32, 0xBC));  // 12333824 as BGR
  caption->setPalette(palette);
  caption->setText(DialogText(&TResUpdate::Caption_UpdatesAvailable));
  layout->addWidget(caption);
  auto* text = DialogLabel(this);
  text->setText(DialogText(&TResUpdate::Install_CanInstall) + "\r\n\r\n" + DialogText(&TResUpdate::Install_Confirm));
  layout->addWidget(text, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  fYes = new QPushButton(DialogText(&TResUpdate::Dialog_Yes), this);
  fNo = new QPushButton(DialogText(&TResUpdate::Dialog_No), this);
  fYes->setDefault(true);
  fYes->setAutoDefault(true);
  // An auto-default button becomes the default when it gets the focus; switching that off for No
  // keeps Enter bound to Yes.
  fNo->setAutoDefault(false);
  buttons->addWidget(fYes);
  buttons->addWidget(fNo);
  layout->addLayout(buttons);
  // Escape rejects the dialog: No; so does the close box.
  connect(fYes, &QPushButton::clicked, this, &QDialog::accept);
  connect(fNo, &QPushButton::clicked, this, &QDialog::reject);
}

// The dialog may be opened without a parent window to keep it in front, so it raises and activates
// itself each time it is shown.
void TUpdateInstallForm::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  raise();
  activateWindow();
  fYes->setFocus();
}

TUpdateCloseAppsForm::TUpdateCloseAppsForm(QWidget* aParent) : QDialog(aParent) {
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  setMinimumSize(500, 300);
  resize(500, 300);
  MakeWhite(this);
  setWindowTitle(QString::fromStdString(UpdateClientConfig().ClientCaption()));
  auto* layout = new QVBoxLayout(this);
  auto* intro = DialogLabel(this);
  QFont font = intro->font();
  font.setPixelSize(13);
  font.setBold(true);
  intro->setFont(font);
  intro->setText(DialogText(&TResUpdate::Install_ClosePrograms2));
  layout->addWidget(intro);
  fApps = new QListWidget(this);
  fApps->setIconSize(QSize(32, 32));
  fApps->setSelectionMode(QAbstractItemView::NoSelection);
  layout->addWidget(fApps, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  fContinue = new QPushButton(DialogText(&TResUpdate::Caption_Continue), this);
  fContinue->setDefault(true);
  auto* cancel = new QPushButton(DialogText(&TResUpdate::Dialog_Cancel), this);
  cancel->setAutoDefault(false);
  buttons->addWidget(fContinue);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  fRefresh = new QTimer(this);
  fRefresh->setInterval(cRefreshMs);
  connect(fRefresh, &QTimer::timeout, this, [this] { Refresh(); });
  // Continue does not accept directly; it runs the same check as the timer, so it cannot get past
  // a program that is still running.
  connect(fContinue, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Accepting is the only way on to the install, and it needs an empty set of running programs or no
// list at all. Otherwise the list is rebuilt and the dialog stays open.
void TUpdateCloseAppsForm::Refresh() {
  if (fAppInfoList && fAppInfoList->HasRunningApps()) UpdateRunningApps();
  else accept();
}

void TUpdateCloseAppsForm::UpdateRunningApps() {
  // The list widget owns its items, so clear() also deletes those of the previous round.
  fApps->clear();
  if (!fAppInfoList) return;
  for (const TAppInfo& app : fAppInfoList->GetRunningApps())
    fApps->addItem(new QListWidgetItem(ProgramIcon(app.ExePath), QString::fromStdString(app.DisplayName)));
}

void TUpdateCloseAppsForm::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  // Filled at once, as the first timer tick comes only after a full interval.
  UpdateRunningApps();
  fRefresh->start();
}

void TUpdateCloseAppsForm::hideEvent(QHideEvent* aEvent) {
  // Accepting and rejecting both hide the dialog, so the polling ends here whichever way it
  // closes.
  fRefresh->stop();
  QDialog::hideEvent(aEvent);
}

}  // namespace korvant
