/*
 * Builds the update window's widgets once and afterwards refreshes them from what the controller
 * reports. Data flows one way: an Update method reads progress, state or settings through
 * Interop() and writes them into labels and bars. Command clicks flow the other way through
 * Clicked, which disables the sender, runs a controller method and leaves re-enabling to
 * EnableButtons or Update_Start. A page's number is at once its slot in fPages, its index in
 * fStack and its place in the icon table, so these orders must stay equal. LoadResStrings puts
 * default texts back, so the Update methods have to run after it.
 */
#include "update/client/UpdateMainForm.h"

#include <iostream>

#include <QBuffer>
#include <QCloseEvent>
#include <QImage>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "app/widgets/LinkLabel.h"
#include "persist/xResStringUtils.h"
#include "update/client/ClientMark.h"
#include "update/client/ClientTexts.h"
#include "update/common/UpdateConfig.h"

namespace korvant {

namespace {

std::string FormText(const TResStringRec* aKey) { return LoadResString(aKey); }
QString FormQText(const TResStringRec* aKey) { return QString::fromStdString(LoadResString(aKey)); }

// Fixed texts outside the string resources: LoadResStrings writes the first one again, but its
// wording does not follow the language.
constexpr const char* cInstalledVersion = "Installierte Version";
constexpr const char* cPreviousVersion = "Vorherige Version";
const QColor cLineColor(0xBC, 0xBC, 0xBF);  // 12565948 as BGR
const QColor cLinkColor(0x00, 0x66, 0xCC);  // 13395456 as BGR
const QColor cLinkHover(0x33, 0x99, 0xFF);  // 16750899 as BGR

QLabel* WrappingLabel(QWidget* aParent) {
  auto* label = new QLabel(aParent);
  // QLabel's default format guesses, and would render text that looks like HTML as rich text;
  // plain text shows every character as it came.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

TQJXLinkLabel* MakeLink(QWidget* aParent) {
  auto* link = new TQJXLinkLabel(aParent);
  link->SetFontColor(cLinkColor);
  link->SetHoverColor(cLinkHover);
  link->setCursor(Qt::PointingHandCursor);
  return link;
}

QFrame* MakeLine(QWidget* aParent) {
  auto* line = new QFrame(aParent);
  line->setFixedHeight(1);
  // Without the fill flag a child widget does not paint its own Window colour, and the line would
  // stay invisible.
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, cLineColor);
  line->setPalette(palette);
  return line;
}

// Rounds halves away from zero, within an int.
int RoundedKilobytes(std::int64_t aBytes) {
  // 1536 bytes are 1.5 KB and give 2; 1400 bytes are about 1.37 KB and give 1.
  const double kb = std::round(static_cast<double>(aBytes) / 1024.0);
  // The cap comes before the cast because converting a double beyond int's range is undefined.
  // Only the upper end is checked, so callers must pass zero or more.
  return kb > 2147483647.0 ? 2147483647 : static_cast<int>(kb);
}

// Needs FilesTotal to be at least 0, as std::clamp is undefined when its lower bound exceeds the
// upper one. The callers handle totals of zero or less before they come here.
TProgressBarValues FilesBar(const TUpdateProgress& aProgress) {
  const int total = aProgress.FilesTotal;
  return {total, std::clamp(aProgress.FilesDone, 0, total)};
}

}  // namespace

// Replaces one placeholder per value, left to right. "%d of %d" with {3, 10} becomes "3 of 10".
// Values left over when the placeholders run out are dropped, and placeholders without a value
// stay in the text as they are.
std::string FormatCounts(const std::string& aFormat, std::initializer_list<long long> aValues) {
  QString text = QString::fromStdString(aFormat);
  qsizetype from = 0;
  for (const long long value : aValues) {
    const qsizetype at = text.indexOf(QStringLiteral("%d"), from);
    if (at < 0) break;
    const QString number = QString::number(value);
    text.replace(at, 2, number);
    // The search goes on behind the inserted digits, whose length may differ from the two
    // characters they replaced.
    from = at + number.size();
  }
  return text.toStdString();
}

// Picks the unit in order of preference: bytes when their total is known, else files, else an
// empty bar with no label. The file counts lead the label in both of the first two cases.
void DownloadProgressOf(const TUpdateProgress& aProgress, TProgressBarValues& aBar, std::string& aLabel) {
  const std::string files =
      FormatCounts(FormText(&TResUpdate::Download_Progress), {aProgress.FilesDone, aProgress.FilesTotal});
  if (aProgress.BytesTotal > 0) {
    // Kilobytes keep 64-bit sizes within the bar's int range.
    const int total = RoundedKilobytes(aProgress.BytesTotal);
    // A negative count becomes 0 before rounding, and a count above the total stops at the total.
    // With 3,000,000 bytes in all and 1,500,000 done, total is 2930 and done 1465; as 2930 exceeds
    // 1024 the suffix is in MB, 1.43 of 2.86 with a point as separator.
    const int done = std::clamp(RoundedKilobytes(std::max<std::int64_t>(aProgress.BytesDone, 0)), 0, total);
    aBar = {total, done};
    const QLocale locale;
    const QString suffix =
        total > 1024 ? QStringLiteral(" (%1 / %2 MB)")
                           .arg(locale.toString(done / 1024.0, 'f', 2), locale.toString(total / 1024.0, 'f', 2))
                     : QStringLiteral(" (%1 / %2 KB)").arg(locale.toString(static_cast<double>(done), 'f', 0), locale.toString(static_cast<double>(total), 'f', 0));
    aLabel = files + suffix.toStdString();
  } else if (aProgress.FilesTotal <= 0) {
    // Neither total is known, so the bar runs as a marquee and the label must not keep an older
    // count.
    aBar = {};
    aLabel.clear();
  } else {
    aBar = FilesBar(aProgress);
    aLabel = files;
  }
}

// Creates the widgets first and fills them last, because the methods called at the end dereference
// the labels, links and bars of all pages. The controller is held by reference, must outlive the
// window and must already answer queries here.
TUpdateMainForm::TUpdateMainForm(TUpdateClientController& aController) : fController(aController) {
  setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // The height is shared out in full: 70 for the band, two lines of 1 and 140 for the overview
  // leave 204 pixels for the pages. Taller page content needs one of these numbers changed.
  setFixedSize(594, 416);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The top band: the suite's mark and the program's name.
  auto* top = new QWidget(this);
  top->setFixedHeight(70);
  auto* band = new QHBoxLayout(top);
  // The mark's 56 pixels plus 7 above and 7 below fill the band's 70 exactly.
  band->setContentsMargins(cBandMarkLeft, cBandMarkTop, 16, cBandMarkTop);
  band->setSpacing(12);
  auto* mark = new QLabel(top);
  mark->setObjectName("BandMark");
  mark->setFixedSize(cBandMarkSize, cBandMarkSize);
  mark->setPixmap(ClientBandMark(devicePixelRatioF()));
  band->addWidget(mark);
  auto* name = new QLabel(QString::fromStdString(UpdateClientConfig().ClientCaption()), top);
  QFont nameFont = name->font();
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.5);
  nameFont.setBold(true);
  name->setFont(nameFont);
  name->setStyleSheet("color: #1f5fa8;");
  band->addWidget(name, 1);
  layout->addWidget(top);
  layout->addWidget(MakeLine(this));

  fStack = new QStackedWidget(this);
  // fStack has to exist already, since MakePage adds each sheet to it. The ascending loop is what
  // makes the stack index equal to the page number, on which ActivePage and SetActivePage rely.
  for (int i = 0; i < 6; ++i) fPages[static_cast<std::size_t>(i)] = MakePage(static_cast<TClientPage>(i), fStack);
  layout->addWidget(fStack, 1);
  layout->addWidget(MakeLine(this));

  auto* overview = new QWidget(this);
  overview->setFixedHeight(140);
  auto* grid = new QGridLayout(overview);
  grid->setContentsMargins(16, 8, 16, 8);
  const auto boldLabel = [overview] {
    QLabel* label = WrappingLabel(overview);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
  };
  fChannelLabel = boldLabel();
  fChannelLabel->hide();  // the source row is switched off in this build
  fLastCheckLabel = boldLabel();
  fLastCheck = WrappingLabel(overview);
  fLastInstallLabel = boldLabel();
  fLastInstall = WrappingLabel(overview);
  fTimestampLabel = boldLabel();
  fTimestamp = WrappingLabel(overview);
  fAutoUpdatesIcon = new QLabel(overview);
  fAutoUpdates = boldLabel();
  grid->addWidget(fLastCheckLabel, 0, 0);
  grid->addWidget(fLastCheck, 0, 1);
  grid->addWidget(fLastInstallLabel, 1, 0);
  grid->addWidget(fLastInstall, 1, 1);
  grid->addWidget(fTimestampLabel, 2, 0);
  grid->addWidget(fTimestamp, 2, 1);
  auto* autoRow = new QHBoxLayout;
  autoRow->addWidget(fAutoUpdatesIcon);
  autoRow->addWidget(fAutoUpdates, 1);
  // Icon and text span both columns, so the long sentence is not squeezed into the label column.
  grid->addLayout(autoRow, 3, 0, 1, 2);
  fOptions = MakeLink(overview);
  fOptions->OnClick = [this] { fController.ShowOptions(); };
  grid->addWidget(fOptions, 4, 1, Qt::AlignRight);
  grid->setColumnMinimumWidth(0, 230);
  grid->setColumnStretch(1, 1);
  layout->addWidget(overview);

  // The order matters: LoadResStrings writes "never" into the date rows and clears the version,
  // then Update_Overview fills in the real values. Update_Start comes after ResetProgress because
  // both write the start page's info text, and the state-dependent one has to win.
  LoadResStrings();
  ResetProgress();
  Update_Overview();
  Update_Start();
  SetActivePage(TClientPage::cpStart);
}

// There is nothing to delete by hand: the widgets hang below this window in Qt's parent tree and
// go with it.
TUpdateMainForm::~TUpdateMainForm() = default;

// Gives each page a caption row and an info label, then adds the controls of its kind. Bar and
// Progress stay null except on the file check, download and install pages, so code that takes an
// arbitrary page has to test them. Controls needed later are also kept in members.
TUpdateMainForm::TPage TUpdateMainForm::MakePage(TClientPage aPage, QWidget* aParent) {
  TPage page;
  page.Sheet = new QWidget(aParent);
  auto* layout = new QVBoxLayout(page.Sheet);
  layout->setContentsMargins(16, 12, 16, 12);
  auto* captionRow = new QHBoxLayout;
  page.Caption = WrappingLabel(page.Sheet);
  QFont font = page.Caption->font();
  font.setPixelSize(16);
  page.Caption->setFont(font);
  captionRow->addWidget(page.Caption, 1);
  auto* picture = new QLabel(page.Sheet);
  // Indexed by the page number, so a page that is added or moved needs its icon at the same
  // position.
  const QStyle::StandardPixmap icons[] = {QStyle::SP_BrowserReload, QStyle::SP_FileDialogContentsView,
                                          QStyle::SP_ArrowDown,      QStyle::SP_DialogApplyButton,
                                          QStyle::SP_MessageBoxCritical, QStyle::SP_DialogYesButton};
  picture->setPixmap(style()->standardIcon(icons[static_cast<int>(aPage)]).pixmap(32, 32));
  captionRow->addWidget(picture);
  layout->addLayout(captionRow);
  page.Info = WrappingLabel(page.Sheet);
  layout->addWidget(page.Info);
  // Captures page by reference, which holds only because the lambda is used within this call. The
  // click handlers below outlive it and therefore capture this and plain pointers by value.
  const auto button = [&page, layout](int aWidth) {
    auto* b = new QPushButton(page.Sheet);
    b->setFixedSize(aWidth, 25);
    layout->addWidget(b);
    return b;
  };
  switch (aPage) {
    case TClientPage::cpStart:
      fStartCheck = button(175);
      fStartCheck->setObjectName("btnStart_Check");
      fStartDoIt = button(175);
      fStartDoIt->setObjectName("btnStart_DoIt");
      fStartCheckLink = MakeLink(page.Sheet);
      layout->addWidget(fStartCheckLink);
      connect(fStartCheck, &QPushButton::clicked, this, [this] { Clicked(fStartCheck, &TUpdateClientController::FileCheck_Start); });
      connect(fStartDoIt, &QPushButton::clicked, this,
              [this] { Clicked(fStartDoIt, &TUpdateClientController::DownloadOrInstall_Start); });
      fStartCheckLink->OnClick = [this] { Clicked(fStartCheckLink, &TUpdateClientController::FileCheck_Start); };
      break;
    case TClientPage::cpFileCheck:
    case TClientPage::cpDownload:
    case TClientPage::cpInstall: {
      page.Bar = new QProgressBar(page.Sheet);
      page.Bar->setFixedHeight(21);
      page.Bar->setTextVisible(false);
      layout->addWidget(page.Bar);
      page.Progress = WrappingLabel(page.Sheet);
      layout->addWidget(page.Progress);
      // Installing offers no Cancel button. The break leaves the switch, so the stretch and the
      // stack insertion below still happen.
      if (aPage == TClientPage::cpInstall) break;
      QPushButton* cancel = button(75);
      cancel->setObjectName(aPage == TClientPage::cpFileCheck ? "btnFileCheck_Cancel" : "btnDownload_Cancel");
      (aPage == TClientPage::cpFileCheck ? fFileCheckCancel : fDownloadCancel) = cancel;
      connect(cancel, &QPushButton::clicked, this, [this, cancel] { Clicked(cancel, &TUpdateClientController::Cancel_All); });
      break;
    }
    case TClientPage::cpError:
      fErrorSupport = MakeLink(page.Sheet);
      // Goes past Clicked, so the link stays enabled and can be used repeatedly.
      fErrorSupport->OnClick = [this] { SupportClick(); };
      layout->addWidget(fErrorSupport);
      fErrorCheck = MakeLink(page.Sheet);
      fErrorCheck->OnClick = [this] { Clicked(fErrorCheck, &TUpdateClientController::FileCheck_Start); };
      layout->addWidget(fErrorCheck);
      break;
    case TClientPage::cpSuccess:
      fSuccessCheck = MakeLink(page.Sheet);
      fSuccessCheck->OnClick = [this] { Clicked(fSuccessCheck, &TUpdateClientController::FileCheck_Start); };
      layout->addWidget(fSuccessCheck);
      break;
  }
  // Takes up the spare height, which keeps the controls together at the top of the sheet.
  layout->addStretch(1);
  fStack->addWidget(page.Sheet);
  return page;
}

// A command: the control disables itself; nothing escapes into the event loop.
void TUpdateMainForm::Clicked(QWidget* aSender, void (TUpdateClientController::*aCommand)()) {
  // Disabled before the command runs, so a second click cannot send it again meanwhile. After a
  // command that does not throw, the control stays disabled until another call enables it.
  aSender->setEnabled(false);
  try {
    (fController.*aCommand)();
  } catch (const std::exception& e) {
    // The command failed before the service could answer: the buttons come back, and the reason
    // goes to the error stream, which the desktop session keeps in the user's journal.
    std::cerr << "KORVANT.Update: " << e.what() << '\n';
    EnableButtons();
  }
}

// Asks for e-mail support at the time of the click instead of remembering the answer behind the
// link's text. The error text is taken from the label, so the request carries just what the user
// sees.
void TUpdateMainForm::SupportClick() {
  try {
    if (fController.IsEmailSupportAvailable())
      fController.StartEmailSupport(Page(TClientPage::cpError).Info->text().toStdString());
    else
      fController.ShowLogFolder();
  } catch (const std::exception&) {
    // No exception leaves the click: the log folder is the fallback.
    fController.ShowLogFolder();
  }
}

// Returns the raw bytes of a JPEG in a string, not text, or an empty string when grabbing or
// encoding fails. The cast is needed because QWidget::grab is not const.
std::string TUpdateMainForm::PictureJpeg() const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const QImage picture = const_cast<TUpdateMainForm*>(this)->grab().toImage();
  if (picture.isNull() || !picture.save(&buffer, "JPG", 90)) return {};
  return bytes.toStdString();
}

// For a window that is already visible show() changes nothing, and the other two calls bring it to
// the front. Otherwise show() also leads to showEvent and so to the controller.
void TUpdateMainForm::Show() {
  show();
  raise();
  activateWindow();
}

TClientPage TUpdateMainForm::ActivePage() const { return static_cast<TClientPage>(fStack->currentIndex()); }

void TUpdateMainForm::SetActivePage(TClientPage aPage) {
  const int index = static_cast<int>(aPage);
  // A number without a page is ignored rather than passed on, and choosing the current page again
  // does nothing.
  if (index < 0 || index >= fStack->count() || index == fStack->currentIndex()) return;
  fStack->setCurrentIndex(index);
}

// Can run again after a language change, but it also resets what depends on state: the start
// caption, both dates, the version and the automatic-update text. Update_Overview and Update_Start
// must follow to restore them. The text of fStartDoIt is not set here, as it depends on whether to
// download or install.
void TUpdateMainForm::LoadResStrings() {
  const QString caption = QString::fromStdString(UpdateClientConfig().ClientCaption());
  setWindowTitle(caption);
  Page(TClientPage::cpStart).Caption->setText(caption);
  Page(TClientPage::cpStart).Info->setText(FormQText(&TResUpdate::Caption_Start));
  fStartCheck->setText(FormQText(&TResUpdate::Caption_CheckForUpdates));
  for (TQJXLinkLabel* link : {fStartCheckLink, fSuccessCheck, fErrorCheck})
    link->setText(FormQText(&TResUpdate::Caption_CheckForUpdatesAgain));
  Page(TClientPage::cpFileCheck).Caption->setText(FormQText(&TResUpdate::FileCheck_InProgress));
  Page(TClientPage::cpDownload).Caption->setText(FormQText(&TResUpdate::Download_InProgress));
  Page(TClientPage::cpInstall).Caption->setText(FormQText(&TResUpdate::Install_InProgress));
  fFileCheckCancel->setText(FormQText(&TResUpdate::Dialog_Cancel));
  fDownloadCancel->setText(FormQText(&TResUpdate::Dialog_Cancel));
  Page(TClientPage::cpSuccess).Caption->setText(FormQText(&TResUpdate::Install_Done));
  Page(TClientPage::cpSuccess).Info->setText(FormQText(&TResUpdate::Install_DoneLong));
  Page(TClientPage::cpError).Caption->setText(FormQText(&TResUpdate::Caption_Error));
  Page(TClientPage::cpError).Info->setText(FormQText(&TResUpdate::Error_Intro));
  fErrorSupport->setText(fController.IsEmailSupportAvailable() ? FormQText(&TResUpdate::Error_SupportRequest)
                                                               : FormQText(&TResUpdate::Error_ShowLogs));
  fLastCheckLabel->setText(FormQText(&TResUpdate::Caption_LastUpdateCheck) + ":");
  fLastInstallLabel->setText(FormQText(&TResUpdate::Caption_LastUpdateInstalled) + ":");
  fLastCheck->setText(FormQText(&TResUpdate::Caption_Never));
  fLastInstall->setText(FormQText(&TResUpdate::Caption_Never));
  fTimestampLabel->setText(QString::fromUtf8(cInstalledVersion) + ":");
  fTimestamp->clear();
  fAutoUpdates->clear();
  fOptions->setText(FormQText(&TResUpdate::Caption_Options));
  fChannelLabel->setText(FormQText(&TResUpdate::Caption_Channel) + ":");
}

void TUpdateMainForm::SetBar(QProgressBar* aBar, TProgressBarValues aValues) {
  // A range of 0 to 0 is Qt's busy indicator. Negative maxima end up there too, and the position
  // is then left alone because it has no meaning.
  aBar->setRange(0, std::max(aValues.Maximum, 0));
  if (aValues.Maximum > 0) aBar->setValue(aValues.Position);
}

// Returns the three progress pages to an empty marquee and removes the last error message, so a
// new run does not start with old values. Captions and the success page are left as they are.
void TUpdateMainForm::ResetProgress() {
  Page(TClientPage::cpStart).Info->setText(FormQText(&TResUpdate::Caption_Start));
  for (TClientPage p : {TClientPage::cpFileCheck, TClientPage::cpDownload, TClientPage::cpInstall}) {
    Page(p).Info->clear();
    Page(p).Progress->clear();
    SetBar(Page(p).Bar, {});
  }
  Page(TClientPage::cpError).Info->setText(FormQText(&TResUpdate::Error_Intro));
}

// Until the number of files is known the page shows phase 1 with a marquee. With 50 of 200 files
// done it shows phase 2, a range of 200 and position 50.
void TUpdateMainForm::UpdateProgress_FileCheck() {
  const TUpdateProgress& progress = fController.Interop().Progress();
  const TPage& page = Page(TClientPage::cpFileCheck);
  if (progress.FilesTotal <= 0) {
    SetBar(page.Bar, {});
    page.Info->setText(FormQText(&TResUpdate::FileCheck_Phase1));
    page.Progress->clear();
    return;
  }
  SetBar(page.Bar, FilesBar(progress));
  page.Info->setText(FormQText(&TResUpdate::FileCheck_Phase2));
  page.Progress->setText(QString::fromStdString(
      FormatCounts(FormText(&TResUpdate::FileCheck_Progress), {progress.FilesDone, progress.FilesTotal})));
}

void TUpdateMainForm::UpdateProgress_Install() {
  const TUpdateProgress& progress = fController.Interop().Progress();
  const TPage& page = Page(TClientPage::cpInstall);
  // Unlike the file check, a finished count also means the marquee here: 4 of 5 files is phase 1
  // with the bar at 4, while 5 of 5 is phase 2, where no count is left to show.
  if (progress.FilesTotal <= 0 || progress.FilesDone >= progress.FilesTotal) {
    SetBar(page.Bar, {});
    page.Info->setText(FormQText(&TResUpdate::Install_Phase2));
    page.Progress->clear();
    return;
  }
  SetBar(page.Bar, FilesBar(progress));
  page.Info->setText(FormQText(&TResUpdate::Install_Phase1));
  page.Progress->setText(QString::fromStdString(
      FormatCounts(FormText(&TResUpdate::Install_Progress), {progress.FilesDone, progress.FilesTotal})));
}

void TUpdateMainForm::UpdateProgress_Download() {
  TProgressBarValues bar;
  std::string label;
  DownloadProgressOf(fController.Interop().Progress(), bar, label);
  SetBar(Page(TClientPage::cpDownload).Bar, bar);
  Page(TClientPage::cpDownload).Progress->setText(QString::fromStdString(label));
}

void TUpdateMainForm::EnableButtons() {
  // The list's type is spelled out because buttons and link labels have different pointer types,
  // from which no common one could be deduced. fStartDoIt is not among them; Update_Start enables
  // it.
  for (QWidget* w : std::initializer_list<QWidget*>{fStartCheck, fStartCheckLink, fSuccessCheck, fErrorCheck,
                                                    fFileCheckCancel, fDownloadCancel})
    w->setEnabled(true);
}

// Shows either the action button with the small check link, or the large check button alone. Each
// branch sets all three controls, so the result does not depend on what was shown before.
void TUpdateMainForm::Update_Start() {
  const TUpdateState& state = fController.Interop().State();
  const TPage& page = Page(TClientPage::cpStart);
  const bool download = state.CanDownload();
  // Downloading takes precedence if both are possible; the texts below follow the same flag.
  if (download || state.CanInstall()) {
    page.Caption->setText(FormQText(&TResUpdate::Caption_UpdatesAvailable));
    page.Info->setText(download ? FormQText(&TResUpdate::Download_CanDownload) : FormQText(&TResUpdate::Install_CanInstall));
    fStartDoIt->setText(download ? FormQText(&TResUpdate::Download_DoIt) : FormQText(&TResUpdate::Install_DoIt));
    // Clicked has disabled the button if it was used before, so a new offer has to enable it
    // again.
    fStartDoIt->setEnabled(true);
    fStartDoIt->show();
    fStartCheck->hide();
    fStartCheckLink->show();
    return;
  }
  // "No update" is claimed only on the strength of a finished check that has not expired.
  // Otherwise the page falls back to the neutral invitation to check.
  if (state.FileCheck().IsFinishedAndNotExpired()) {
    page.Caption->setText(FormQText(&TResUpdate::Caption_NoUpdate));
    page.Info->setText(FormQText(&TResUpdate::Caption_UpToDate));
  } else {
    page.Caption->setText(QString::fromStdString(UpdateClientConfig().ClientCaption()));
    page.Info->setText(FormQText(&TResUpdate::Caption_Start));
  }
  fStartDoIt->hide();
  fStartCheck->show();
  fStartCheckLink->hide();
}

void TUpdateMainForm::Update_Success() {
  const std::string ts = UpdateConfig().UpdateTimestamp();
  const std::string prev = UpdateConfig().UpdateTimestampPrev();
  // The previous version is mentioned only if it is known and differs. With "B" now and "A"
  // before, the added line reads "Installierte Version: B, Vorherige Version: A"; with "B" twice
  // it names only the installed one, and with both empty no line is added.
  const bool prevCounts = !prev.empty() && prev != ts;
  std::string text = FormText(&TResUpdate::Install_DoneLong);
  if (!ts.empty() || prevCounts) text += "\n";
  if (!ts.empty()) text += std::string(cInstalledVersion) + ": " + ts + (prevCounts ? ", " : "");
  if (prevCounts) text += std::string(cPreviousVersion) + ": " + prev;
  Page(TClientPage::cpSuccess).Info->setText(QString::fromStdString(text));
}

void TUpdateMainForm::Update_Overview() {
  std::string lastCheck, lastInstall;
  fController.GetUpdateDates(lastCheck, lastInstall);
  fLastCheck->setText(QString::fromStdString(lastCheck));
  fLastInstall->setText(QString::fromStdString(lastInstall));
  const std::string ts = UpdateConfig().UpdateTimestamp();
  // A dash stands for an unknown version, so the row does not look unfilled.
  fTimestamp->setText(QString::fromStdString(ts.empty() ? "-" : ts));
  const bool enabled = fController.Interop().Settings().AutoUpdateEnabled();
  fAutoUpdates->setText(enabled ? FormQText(&TResUpdate::Caption_AutoUpdateEnabled)
                                : FormQText(&TResUpdate::Caption_AutoUpdateDisabled));
  fAutoUpdatesIcon->setPixmap(
      style()->standardIcon(enabled ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton).pixmap(16, 16));
  const TUpdateStatus action = fController.Interop().Progress().CurrentAction;
  // Both error statuses hide the automatic-update row; the next call with another status brings it
  // back.
  const bool rows = action != TUpdateStatus::usError && action != TUpdateStatus::usErrorTransient;
  fAutoUpdates->setVisible(rows);
  fAutoUpdatesIcon->setVisible(rows);
}

// The text stays until ResetProgress or LoadResStrings puts the introductory sentence back.
void TUpdateMainForm::SetErrorText(const std::string& aText) {
  Page(TClientPage::cpError).Info->setText(QString::fromStdString(aText));
}

void TUpdateMainForm::EnableOptions(bool aEnable) { fOptions->setEnabled(aEnable); }

TProgressBarValues TUpdateMainForm::ProgressBar(TClientPage aPage) const {
  const QProgressBar* bar = Page(aPage).Bar;
  // A page without a bar and a marquee both give {0, 0}. The position is read only with a real
  // range, because QProgressBar may hold a value below its minimum otherwise.
  return bar ? TProgressBarValues{bar->maximum(), bar->maximum() > 0 ? bar->value() : 0} : TProgressBarValues{};
}
std::string TUpdateMainForm::ProgressLabel(TClientPage aPage) const {
  return Page(aPage).Progress ? Page(aPage).Progress->text().toStdString() : std::string();
}
std::string TUpdateMainForm::InfoText(TClientPage aPage) const { return Page(aPage).Info->text().toStdString(); }
std::string TUpdateMainForm::Timestamp() const { return fTimestamp->text().toStdString(); }
std::string TUpdateMainForm::SupportLinkText() const { return fErrorSupport->text().toStdString(); }

// The base class handles the event first, then the controller learns that the window is open;
// hideEvent mirrors this.
void TUpdateMainForm::showEvent(QShowEvent* aEvent) {
  QWidget::showEvent(aEvent);
  fController.Client_OnShow();
}

void TUpdateMainForm::hideEvent(QHideEvent* aEvent) {
  QWidget::hideEvent(aEvent);
  fController.Client_OnHide();
}

// Closing hides: the client keeps running in the tray.
void TUpdateMainForm::closeEvent(QCloseEvent* aEvent) {
  // Ignoring the event keeps Qt from closing the window itself. hide() then leads to hideEvent, so
  // the controller is told just as with any other hiding.
  aEvent->ignore();
  hide();
}

}  // namespace korvant
