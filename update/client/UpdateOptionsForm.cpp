/*
 * Builds the two-page options window and moves values between its controls, the stored settings
 * and the controller. LoadResStrings fills the combo boxes with texts and enum values, so it has
 * to run before LoadPages can select anything by value. Each show event then reloads both pages,
 * which throws away edits left from a cancelled showing. OK saves and hides, while Cancel and the
 * close box only hide; all three end in hideEvent, which may bring the client window back.
 * fStoredProxy, fStoredPort and fShownPort carry over from loading to saving, to tell whether the
 * proxy record was readable and the port untouched.
 */
#include "update/client/UpdateOptionsForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "persist/xResStringUtils.h"
#include "update/client/ClientTexts.h"
#include "update/common/UpdateSettings.h"

namespace korvant {

namespace {

QString OptionsText(const TResStringRec* aKey) { return QString::fromStdString(LoadResString(aKey)); }

// One combo box entry. The enum value travels as the item's data, so the order of a list is
// independent of the enum's numbering. Text points to the resource record, and the string is
// looked up at each fill.
struct TComboItem {
  const TResStringRec* Text;
  int Value;
};

template <typename E>
constexpr int ValueOf(E aValue) {
  return static_cast<int>(aValue);
}

// The item lists in the order the user reads them.
using AC = TSettings_AllowCheckForUpdates;
using IC = TSettings_IntervalCheckForUpdates;
using AD = TSettings_AllowDownload;
using TV = TSettings_TrayVisible;
const TComboItem cAllowCheckItems[] = {
    {&TResUpdate::Caption_AllowCheckForUpdates_OnRequest, ValueOf(AC::acOnRequest)},
    {&TResUpdate::Caption_AllowCheckForUpdates_AutoOnProgramStart, ValueOf(AC::acAutoOnProgramStart)},
    {&TResUpdate::Caption_AllowCheckForUpdates_AutoOnSystemStart, ValueOf(AC::acAutoOnSystemStart)},
};
const TComboItem cIntervalItems[] = {
    {&TResUpdate::Caption_IntervalCheckForUpdates_Always, ValueOf(IC::icAlways)},
    {&TResUpdate::Caption_IntervalCheckForUpdates_Daily, ValueOf(IC::icDaily)},
    {&TResUpdate::Caption_IntervalCheckForUpdates_Weekly, ValueOf(IC::icWeekly)},
    {&TResUpdate::Caption_IntervalCheckForUpdates_Monthly, ValueOf(IC::icMonthly)},
};
const TComboItem cAllowDownloadItems[] = {
    {&TResUpdate::Caption_AllowDownload_OnRequest, ValueOf(AD::adOnRequest)},
    {&TResUpdate::Caption_AllowDownload_AutoAlways, ValueOf(AD::adAutoAlways)},
};
const TComboItem cTrayVisibleItems[] = {
    {&TResUpdate::Caption_TrayVisible_Always, ValueOf(TV::tvAlways)},
    {&TResUpdate::Caption_TrayVisible_OnActivity, ValueOf(TV::tvOnActivity)},
    {&TResUpdate::Caption_TrayVisible_OnUserInteractionRequired, ValueOf(TV::tvOnUserInteractionRequired)},
    {&TResUpdate::Caption_TrayVisible_OnError, ValueOf(TV::tvOnError)},
    {&TResUpdate::Caption_TrayVisible_Never, ValueOf(TV::tvNever)},
};

template <std::size_t N>
void FillCombo(QComboBox* aCombo, const TComboItem (&aItems)[N]) {
  // Keeps the selected row across a refill, since clear() drops it. A combo box that was still
  // empty reports -1 and starts on row 0.
  const int selected = aCombo->currentIndex();
  aCombo->clear();
  for (const TComboItem& item : aItems) aCombo->addItem(OptionsText(item.Text), item.Value);
  aCombo->setCurrentIndex(selected < 0 ? 0 : selected);
}

// The inverse of ValueOf. With nothing selected the data is invalid and toInt() gives 0, so the
// callers rely on FillCombo and SelectValue leaving a row selected.
template <typename E>
E SelectedValue(const QComboBox* aCombo) {
  return static_cast<E>(aCombo->currentData().toInt());
}

}  // namespace

TUpdateOptionsForm::TUpdateOptionsForm(TUpdateClientController& aController) : fController(aController) {
  setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
  resize(534, 291);
  setMinimumSize(534, 291);

  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  layout->addWidget(fPages, 1);

  fSettingsPage = new QWidget(fPages);
  auto* settings = new QFormLayout(fSettingsPage);
  settings->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Takes the pointers by reference because it creates the widgets and stores them in the members
  // passed in.
  const auto settingsRow = [&](QLabel*& aLabel, QComboBox*& aCombo) {
    aLabel = new QLabel(fSettingsPage);
    aLabel->setFixedWidth(250);
    aCombo = new QComboBox(fSettingsPage);
    settings->addRow(aLabel, aCombo);
  };
  settingsRow(fAllowCheckLabel, fAllowCheck);
  settingsRow(fIntervalLabel, fInterval);
  settingsRow(fAllowDownloadLabel, fAllowDownload);
  settingsRow(fTrayVisibleLabel, fTrayVisible);
  // The tabs get their titles in LoadResStrings, which addresses them by index: settings is 0 and
  // proxy is 1, so the order of the addTab calls matters.
  fPages->addTab(fSettingsPage, QString());

  fProxyPage = new QWidget(fPages);
  auto* proxy = new QFormLayout(fProxyPage);
  fProxyManual = new QCheckBox(fProxyPage);
  proxy->addRow(fProxyManual);
  fProxyAddressLabel = new QLabel(fProxyPage);
  fProxyAddress = new QLineEdit(fProxyPage);
  proxy->addRow(fProxyAddressLabel, fProxyAddress);
  fProxyPortLabel = new QLabel(fProxyPage);
  fProxyPort = new QSpinBox(fProxyPage);
  fProxyPort->setRange(1, 65535);
  fProxyPort->setValue(1);
  proxy->addRow(fProxyPortLabel, fProxyPort);
  fUseProxyAuth = new QCheckBox(fProxyPage);
  proxy->addRow(fUseProxyAuth);
  fProxyUserLabel = new QLabel(fProxyPage);
  fProxyUser = new QLineEdit(fProxyPage);
  proxy->addRow(fProxyUserLabel, fProxyUser);
  fProxyPasswordLabel = new QLabel(fProxyPage);
  fProxyPassword = new QLineEdit(fProxyPage);
  fProxyPassword->setEchoMode(QLineEdit::Password);
  proxy->addRow(fProxyPasswordLabel, fProxyPassword);
  fPages->addTab(fProxyPage, QString());

  auto* bottom = new QHBoxLayout();
  bottom->addStretch(1);
  fOK = new QPushButton(this);
  fOK->setDefault(true);
  fCancel = new QPushButton(this);
  bottom->addWidget(fOK);
  bottom->addWidget(fCancel);
  layout->addLayout(bottom);

  connect(fOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(fCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  // These signals also fire when code changes a control, so loading and refilling run the update
  // methods too. The connections are made only after every control those methods touch exists.
  connect(fAllowCheck, &QComboBox::currentIndexChanged, this, [this] { UpdateSettingsControls(); });
  connect(fProxyManual, &QCheckBox::toggled, this, [this] { UpdateProxyControls(); });
  connect(fUseProxyAuth, &QCheckBox::toggled, this, [this] { UpdateProxyControls(); });
  for (QWidget* control : std::initializer_list<QWidget*>{fProxyManual, fProxyAddress, fProxyPort, fUseProxyAuth,
                                                          fProxyUser, fProxyPassword})
    control->installEventFilter(this);

  LoadResStrings();
  LoadPages();
}

TUpdateOptionsForm::~TUpdateOptionsForm() = default;

void TUpdateOptionsForm::SelectValue(QComboBox* aCombo, int aValue) {
  // findData gives -1 for a value without an item. Passing that on would leave nothing selected,
  // so the first item is chosen, and OK then sends that item's value.
  const int index = aCombo->findData(aValue);
  aCombo->setCurrentIndex(index < 0 ? 0 : index);
}

// Can run again on a window in use: combo boxes keep their rows, and the typed proxy values are
// not touched.
void TUpdateOptionsForm::LoadResStrings() {
  // Both parts go into one arg call, so a "%2" inside the client caption would stay as text and
  // not be replaced.
  setWindowTitle(QStringLiteral("%1 - %2").arg(QString::fromStdString(UpdateClientConfig().ClientCaption()),
                                               OptionsText(&TResUpdate::Caption_Options)));
  fPages->setTabText(0, OptionsText(&TResUpdate::Caption_Settings));
  fPages->setTabText(1, OptionsText(&TResUpdate::Caption_ProxySettings));
  fAllowCheckLabel->setText(OptionsText(&TResUpdate::Caption_AllowCheckForUpdates));
  fIntervalLabel->setText(OptionsText(&TResUpdate::Caption_IntervalCheckForUpdates));
  fAllowDownloadLabel->setText(OptionsText(&TResUpdate::Caption_AllowDownload));
  fTrayVisibleLabel->setText(OptionsText(&TResUpdate::Caption_TrayVisible));
  FillCombo(fAllowCheck, cAllowCheckItems);
  FillCombo(fInterval, cIntervalItems);
  FillCombo(fAllowDownload, cAllowDownloadItems);
  FillCombo(fTrayVisible, cTrayVisibleItems);
  fProxyManual->setText(OptionsText(&TResUpdate::Caption_ProxyManual));
  fProxyAddressLabel->setText(OptionsText(&TResUpdate::Caption_ProxyAddress));
  fProxyPortLabel->setText(OptionsText(&TResUpdate::Caption_ProxyPort));
  fUseProxyAuth->setText(OptionsText(&TResUpdate::Caption_UseProxyAuth));
  fProxyUserLabel->setText(OptionsText(&TResUpdate::Caption_ProxyUsername));
  fProxyPasswordLabel->setText(OptionsText(&TResUpdate::Caption_ProxyPassword));
  fOK->setText(OptionsText(&TResUpdate::Dialog_OK));
  fCancel->setText(OptionsText(&TResUpdate::Dialog_Cancel));
}

// show() on a window that is already visible sends no show event, so edits in progress are not
// reloaded; the window is just brought to the front.
void TUpdateOptionsForm::Show() {
  show();
  raise();
  activateWindow();
}

void TUpdateOptionsForm::showEvent(QShowEvent* aEvent) {
  QWidget::showEvent(aEvent);
  fPages->setCurrentWidget(fSettingsPage);
  LoadPages();
}

void TUpdateOptionsForm::hideEvent(QHideEvent* aEvent) {
  QWidget::hideEvent(aEvent);
  // The flag is not cleared here; it holds for later hides until SetRestoreClientForm changes it.
  if (fRestoreClientForm) fController.ShowClient();
}

// The close box hides without saving.
void TUpdateOptionsForm::closeEvent(QCloseEvent* aEvent) {
  // Refusing the event stops Qt from carrying on with the close; hide() then takes the same path
  // as Cancel.
  aEvent->ignore();
  hide();
}

// Enter in a proxy control moves on to the next control.
bool TUpdateOptionsForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Acts on the release, so the press still reaches the control. Key_Return is the main key and
  // Key_Enter the one on the keypad.
  if (aEvent->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Disabled controls are skipped: with authentication off, the user and password fields are
      // never stops on the way.
      focusNextChild();
      return true;
    }
  }
  return QWidget::eventFilter(aWatched, aEvent);
}

void TUpdateOptionsForm::btnOKClick() {
  // Saving comes before hiding, because hide() can already show the client window through
  // hideEvent.
  SavePages();
  hide();
}

void TUpdateOptionsForm::btnCancelClick() { hide(); }

void TUpdateOptionsForm::LoadPages() {
  LoadSettingsPage();
  LoadProxyPage();
}

// Besides filling the page, this passes the stored settings to the interop object and the tray, so
// a mere showing applies them in the client. Set_Settings is called only when saving.
void TUpdateOptionsForm::LoadSettingsPage() {
  const TUpdateSettings settings = TUpdateSettings::Load();
  fController.Interop().SetSettings(settings);
  SelectValue(fAllowCheck, ValueOf(settings.AllowCheckForUpdates));
  SelectValue(fInterval, ValueOf(settings.IntervalCheckForUpdates));
  SelectValue(fAllowDownload, ValueOf(settings.AllowDownload));
  SelectValue(fTrayVisible, ValueOf(settings.TrayVisible));
  // Needed even with the signal connected: selecting the row that is already current emits no
  // change.
  UpdateSettingsControls();
  fController.SetTrayVisible(settings.TrayVisible);
}

void TUpdateOptionsForm::LoadProxyPage() {
  fStoredProxy = TUpdateSettings::TryLoadProxySettings();
  // An unreadable record shows default values, on a page that is disabled below.
  const TProxySettings proxy = fStoredProxy.value_or(TProxySettings{});
  fProxyManual->setChecked(proxy.Manual);
  fProxyAddress->setText(QString::fromStdString(proxy.Manual_Address));
  fProxyPort->setValue(proxy.Manual_Port);  // clamped into 1..65535
  fStoredPort = proxy.Manual_Port;
  // Remembers the number as displayed. A stored port 0 shows as 1, giving fStoredPort 0 and
  // fShownPort 1; if the box still says 1 on OK, ProxyFromControls returns 0.
  fShownPort = fProxyPort->value();
  fUseProxyAuth->setChecked(proxy.Manual_Auth);
  fProxyUser->setText(QString::fromStdString(proxy.Manual_Username));
  fProxyPassword->setText(QString::fromStdString(proxy.Manual_Password));
  // Disabling the page disables its children whatever UpdateProxyControls sets on them afterwards.
  fProxyPage->setEnabled(fStoredProxy.has_value());
  UpdateProxyControls();
}

void TUpdateOptionsForm::UpdateSettingsControls() {
  // The interval matters only for automatic checks. On request it is greyed out, but its selection
  // stays and is still saved.
  const bool automatic = SelectedValue<AC>(fAllowCheck) != AC::acOnRequest;
  fIntervalLabel->setEnabled(automatic);
  fInterval->setEnabled(automatic);
}

void TUpdateOptionsForm::UpdateProxyControls() {
  const bool manual = fProxyManual->isChecked();
  // Authentication depends on both boxes: with the manual proxy off, the login fields are disabled
  // even if fUseProxyAuth is still checked.
  const bool auth = manual && fUseProxyAuth->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{fProxyAddressLabel, fProxyAddress, fProxyPortLabel,
                                                          fProxyPort, fUseProxyAuth})
    control->setEnabled(manual);
  for (QWidget* control :
       std::initializer_list<QWidget*>{fProxyUserLabel, fProxyUser, fProxyPasswordLabel, fProxyPassword})
    control->setEnabled(auth);
}

void TUpdateOptionsForm::SavePages() {
  SaveProxyPage();
  SaveSettingsPage();
}

// Reads disabled controls as well, so switching the manual proxy off keeps the address and login
// in the record.
TProxySettings TUpdateOptionsForm::ProxyFromControls() const {
  TProxySettings proxy;
  proxy.Manual = fProxyManual->isChecked();
  proxy.Manual_Address = fProxyAddress->text().toStdString();
  // A stored port outside 1..65535 shows clamped; untouched, it stays what it was, so that
  // opening and confirming the options changes nothing.
  proxy.Manual_Port = fProxyPort->value() == fShownPort ? fStoredPort : fProxyPort->value();
  proxy.Manual_Auth = fUseProxyAuth->isChecked();
  proxy.Manual_Username = fProxyUser->text().toStdString();
  proxy.Manual_Password = fProxyPassword->text().toStdString();
  return proxy;  // the automatic part empty: detected afresh below
}

void TUpdateOptionsForm::SaveProxyPage() {
  // The record shown came from the last showing; what is stored now decides.
  const std::optional<TProxySettings> stored = TUpdateSettings::TryLoadProxySettings();
  // Both readings must have succeeded. If the one at showing failed, the controls hold defaults
  // and not the user's proxy.
  if (!stored || !fStoredProxy) return;
  const TProxySettings proxy = ProxyFromControls();
  // Compared before Proxy_ApplyAutoDetect, so an unchanged page neither runs the detection nor
  // sends anything.
  if (proxy.Equals(*stored)) return;
  fController.Interop().Set_ProxySettings(fController.Proxy_ApplyAutoDetect(proxy));
}

// Unlike the proxy page, this sends the settings on every OK, changed or not, and applies the tray
// choice at once.
void TUpdateOptionsForm::SaveSettingsPage() {
  TUpdateSettings settings;
  settings.AllowCheckForUpdates = SelectedValue<AC>(fAllowCheck);
  settings.IntervalCheckForUpdates = SelectedValue<IC>(fInterval);
  settings.AllowDownload = SelectedValue<AD>(fAllowDownload);
  settings.TrayVisible = SelectedValue<TV>(fTrayVisible);
  fController.Interop().SetSettings(settings);
  fController.Interop().Set_Settings(settings);
  fController.SetTrayVisible(settings.TrayVisible);
}

}  // namespace korvant
