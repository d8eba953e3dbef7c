#pragma once
// The window the user opens from the tray: six pages (start, file check, download, install,
// error, success) on a stacked widget and below them the overview of the last check, the last
// install, the installed version and whether updates run automatically. The controller picks
// the page and fills the progress; buttons and links call the controller back. Every text the
// service sent is shown as plain text.

#include <QWidget>
#include <array>
#include <string>

#include "update/client/UpdateClientController.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace korvant {

class TQJXLinkLabel;

// A progress bar's range and position; a maximum of 0 is the marquee.
struct TProgressBarValues {
  int Maximum = 0;
  int Position = 0;
  bool operator==(const TProgressBarValues&) const = default;
};

// The download page's bar (kilobytes, or files without a byte total) and label. Negative
// totals give the marquee, done above total counts as total; the suffixes " (%.2f / %.2f MB)"
// and " (%.0f / %.0f KB)" use the process-wide decimal separator and are not translated.
void DownloadProgressOf(const TUpdateProgress& aProgress, TProgressBarValues& aBar, std::string& aLabel);
// Fills the "%d" of a translated format in order; the format is never handed to printf.
std::string FormatCounts(const std::string& aFormat, std::initializer_list<long long> aValues);

class TUpdateMainForm final : public QWidget, public IUpdateClientWindow {
 public:
  // Where the mark sits in the 70-pixel top band.
  static constexpr int cBandMarkLeft = 12;
  static constexpr int cBandMarkTop = 7;
  static constexpr int cBandMarkSize = 56;

  explicit TUpdateMainForm(TUpdateClientController& aController);
  ~TUpdateMainForm() override;

  // IUpdateClientWindow
  bool IsVisible() const override { return isVisible(); }
  void Show() override;
  void Hide() override { hide(); }
  TClientPage ActivePage() const override;
  void SetActivePage(TClientPage aPage) override;
  void ResetProgress() override;
  void UpdateProgress_FileCheck() override;
  void UpdateProgress_Download() override;
  void UpdateProgress_Install() override;
  void EnableButtons() override;
  void Update_Start() override;
  void Update_Success() override;
  void Update_Overview() override;
  void SetErrorText(const std::string& aText) override;
  void EnableOptions(bool aEnable) override;
  void LoadResStrings() override;
  std::string PictureJpeg() const override;

  // For the tests and the pictures.
  TProgressBarValues ProgressBar(TClientPage aPage) const;
  std::string ProgressLabel(TClientPage aPage) const;
  std::string InfoText(TClientPage aPage) const;
  std::string Timestamp() const;
  std::string SupportLinkText() const;
  // A click on the error page's support link.
  void SupportClick();

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void hideEvent(QHideEvent* aEvent) override;
  void closeEvent(QCloseEvent* aEvent) override;

 private:
  struct TPage {
    QWidget* Sheet = nullptr;
    QLabel* Caption = nullptr;
    QLabel* Info = nullptr;
    QProgressBar* Bar = nullptr;
    QLabel* Progress = nullptr;
  };
  TPage MakePage(TClientPage aPage, QWidget* aParent);
  const TPage& Page(TClientPage aPage) const { return fPages[static_cast<std::size_t>(aPage)]; }
  static void SetBar(QProgressBar* aBar, TProgressBarValues aValues);
  void Clicked(QWidget* aSender, void (TUpdateClientController::*aCommand)());

  TUpdateClientController& fController;
  QStackedWidget* fStack = nullptr;
  std::array<TPage, 6> fPages{};
  QPushButton* fStartCheck = nullptr;
  QPushButton* fStartDoIt = nullptr;
  TQJXLinkLabel* fStartCheckLink = nullptr;
  QPushButton* fFileCheckCancel = nullptr;
  QPushButton* fDownloadCancel = nullptr;
  TQJXLinkLabel* fErrorSupport = nullptr;
  TQJXLinkLabel* fErrorCheck = nullptr;
  TQJXLinkLabel* fSuccessCheck = nullptr;
  QLabel* fChannelLabel = nullptr;
  QLabel* fLastCheckLabel = nullptr;
  QLabel* fLastCheck = nullptr;
  QLabel* fLastInstallLabel = nullptr;
  QLabel* fLastInstall = nullptr;
  QLabel* fTimestampLabel = nullptr;
  QLabel* fTimestamp = nullptr;
  QLabel* fAutoUpdatesIcon = nullptr;
  QLabel* fAutoUpdates = nullptr;
  TQJXLinkLabel* fOptions = nullptr;
};

}  // namespace korvant
