#pragma once
// The options window: when to look for updates, how often, whether to download automatically
// and when to show the tray icon, and the manual proxy. Each showing reads both settings files
// afresh; OK hands what changed to the service, which stores it (the client never writes them).
// A proxy file that exists but cannot be read leaves the proxy page disabled: nothing is known
// about the stored proxy, so nothing is sent that could overwrite it.

#include <QWidget>
#include <optional>

#include "update/client/UpdateClientController.h"
#include "update/common/ProxySettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace korvant {

class TUpdateOptionsForm final : public QWidget, public IUpdateOptionsWindow {
 public:
  explicit TUpdateOptionsForm(TUpdateClientController& aController);
  ~TUpdateOptionsForm() override;

  // IUpdateOptionsWindow
  bool IsVisible() const override { return isVisible(); }
  void Show() override;
  void Hide() override { hide(); }
  void SetRestoreClientForm(bool aRestore) override { fRestoreClientForm = aRestore; }
  void LoadResStrings() override;
  bool RestoreClientForm() const { return fRestoreClientForm; }

  void LoadPages();
  void SavePages();
  void UpdateSettingsControls();
  void UpdateProxyControls();
  void btnOKClick();
  void btnCancelClick();

  // The controls, for the tests and the pictures.
  QTabWidget* Pages() const { return fPages; }
  QComboBox* AllowCheckForUpdates() const { return fAllowCheck; }
  QComboBox* IntervalCheckForUpdates() const { return fInterval; }
  QComboBox* AllowDownload() const { return fAllowDownload; }
  QComboBox* TrayVisible() const { return fTrayVisible; }
  QCheckBox* ProxyManual() const { return fProxyManual; }
  QLineEdit* ProxyAddress() const { return fProxyAddress; }
  QSpinBox* ProxyPort() const { return fProxyPort; }
  QCheckBox* UseProxyAuth() const { return fUseProxyAuth; }
  QLineEdit* ProxyUser() const { return fProxyUser; }
  QLineEdit* ProxyPassword() const { return fProxyPassword; }
  // Whether the stored proxy record could be read at the last showing.
  bool ProxyKnown() const { return fStoredProxy.has_value(); }
  // Selects the item carrying aValue, the first item when none does.
  static void SelectValue(QComboBox* aCombo, int aValue);

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void hideEvent(QHideEvent* aEvent) override;
  void closeEvent(QCloseEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void LoadSettingsPage();
  void LoadProxyPage();
  void SaveSettingsPage();
  void SaveProxyPage();
  TProxySettings ProxyFromControls() const;

  TUpdateClientController& fController;
  bool fRestoreClientForm = false;
  std::optional<TProxySettings> fStoredProxy;
  int fStoredPort = 0;
  int fShownPort = 1;
  QTabWidget* fPages = nullptr;
  QWidget* fSettingsPage = nullptr;
  QWidget* fProxyPage = nullptr;
  QLabel* fAllowCheckLabel = nullptr;
  QLabel* fIntervalLabel = nullptr;
  QLabel* fAllowDownloadLabel = nullptr;
  QLabel* fTrayVisibleLabel = nullptr;
  QComboBox* fAllowCheck = nullptr;
  QComboBox* fInterval = nullptr;
  QComboBox* fAllowDownload = nullptr;
  QComboBox* fTrayVisible = nullptr;
  QCheckBox* fProxyManual = nullptr;
  QLabel* fProxyAddressLabel = nullptr;
  QLineEdit* fProxyAddress = nullptr;
  QLabel* fProxyPortLabel = nullptr;
  QSpinBox* fProxyPort = nullptr;
  QCheckBox* fUseProxyAuth = nullptr;
  QLabel* fProxyUserLabel = nullptr;
  QLineEdit* fProxyUser = nullptr;
  QLabel* fProxyPasswordLabel = nullptr;
  QLineEdit* fProxyPassword = nullptr;
  QPushButton* fOK = nullptr;
  QPushButton* fCancel = nullptr;
};

}  // namespace korvant
