/*
 * Builds a PDF report, shows it in a viewer, and lets the user page, zoom, save and print it.
 * Rebuild clears the old document, runs the report's Print on a worker thread behind a modal
 * progress window, then loads the bytes through FBuffer into FDocument and waits until it is
 * ready. PageCount is 0 unless a document is ready, and the page, save and print actions rest on
 * that. The column page adds options for three load states, which its editor writes straight into
 * the project's report settings; a change notification withdraws the shown report.
 */
#include "app/pages/ReportPage.h"

#include <QApplication>
#include <QEventLoop>
#include <QBuffer>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/framework/DialogSeam.h"
#include "app/framework/ResText.h"
#include "app/framework/Ribbon.h"
#include "app/framework/ShellGuard.h"
#include "app/framework/dxtexts/DevExpressLanguageHelper.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterProject.h"
#include "design/model/ColumnParameterReport.h"
#include "design/results/ColumnCalcResult.h"
#include "persist/PersistFile.h"

namespace korvant {

namespace {

QString RText(const char* aKey) { return QString::fromStdString(ResText(aKey)); }

constexpr int cLeftColumnWidth = 250;
// Each state owns three consecutive tags: 6001 + 3 * state for the check box, plus 1 for the radio
// group, plus 2 for the check list. StateOfTag and NotifyChange take tags apart by this layout, so
// the step of 3 must stay the same everywhere.
constexpr std::int32_t cTagFirstOption = 6001;
// How long the viewer may take to open a finished report before it counts as not created.
constexpr int cDocumentLoadLimitMs = 10000;

// A file name made of the project's name: path separators become blanks.
std::string PdfFileName(std::string aName) {
  // Only '/' is replaced, so "A/B" becomes "A B.pdf".
  std::replace(aName.begin(), aName.end(), '/', ' ');
  // An empty name would give a bare ".pdf", and "." or ".." would give a name of dots only; all
  // three become "Report.pdf".
  if (aName.empty() || aName == "." || aName == "..") aName = "Report";
  return aName + ".pdf";
}

// The members are references into the report settings, so assigning to one changes the report
// itself, even through a const TStateSettings. An object of this type must not outlive the report
// it was made from.
struct TStateSettings {
  bool& Show;
  TShowLoadCaseType& Type;
  std::vector<int>& List;
};

// Any state other than 0 and 1 ends up at the fire settings, -1 included, so callers holding a tag
// must reject a negative state first.
TStateSettings StateSettings(TColumnParameterReport& aReport, int aState) {
  switch (aState) {
    case 0: return {aReport.FShowMounting, aReport.FShowMountingType, aReport.FShowMountingList};
    case 1: return {aReport.FShowFinal, aReport.FShowFinalType, aReport.FShowFinalList};
    default: return {aReport.FShowFire, aReport.FShowFireType, aReport.FShowFireList};
  }
}

// The state of an option tag (6001-6009): 0 mounting, 1 final, 2 fire; -1 for other tags.
int StateOfTag(std::int32_t aTag) {
  // Integer division groups the tags by three: 6005 gives (6005 - 6001) / 3 = 1, the final state,
  // and 6009 gives 8 / 3 = 2.
  return aTag >= cTagFirstOption && aTag <= cTagFirstOption + 8 ? (aTag - cTagFirstOption) / 3 : -1;
}

// The load cases of a state in the current result: count and decisive index.
std::pair<int, int> StateLoadCases(const Tdm& aDm, int aState) {
  const TColumnCalcResultItem* result = aDm.CurrentColumnResult();
  // Without a result the count of 0 hides the state's option group and leaves its check list
  // empty; the index -1 matches no row.
  if (!result) return {0, -1};
  switch (aState) {
    case 0: return {static_cast<int>(result->ColumnResultListS1.size()), result->ColumnResultListS1.GetDecisiveLoadCaseIndex()};
    case 1: return {static_cast<int>(result->ColumnResultListS2.size()), result->ColumnResultListS2.GetDecisiveLoadCaseIndex()};
    default:
      return {static_cast<int>(result->ColumnResultListFire.size()), result->ColumnResultListFire.GetDecisiveLoadCaseIndex()};
  }
}

// The name comes from the position's loads while the index comes from the calculated result. The
// two lists are separate, so an index outside the loads yields an empty name instead of an access
// past the end.
std::string LoadCaseName(const Tdm& aDm, int aState, int aIndex) {
  const TAnchorParameterPosition* position = aDm.CurrentPosition();
  if (!position) return {};
  const TLoadList& list = aState == 0 ? position->FLoad.FValuesMounting
                          : aState == 1 ? position->FLoad.FValuesFinal
                                        : position->FLoad.FFire.FValues;
  if (aIndex < 0 || aIndex >= static_cast<int>(list.size())) return {};
  std::string name = list[static_cast<std::size_t>(aIndex)]->FName;
  // Only names of the mounting state lose their underscores: "a_b" is shown as "ab".
  if (aState == 0) std::erase(name, '_');
  return name;
}

// The load-case types of the option groups in their order, with their captions.
std::array<std::pair<TShowLoadCaseType, QString>, 3> LoadCaseTypeCaptions() {
  // The array order is the order of the radio buttons. The enum value, not the position, becomes
  // the button's id, which CaptionOptions later uses to find the button again.
  return {std::pair{TShowLoadCaseType::All, RText("TResAnchor.AllLoadCases")},
          std::pair{TShowLoadCaseType::Decisive, RText("TResAnchor.DecisiveLoadCase")},
          std::pair{TShowLoadCaseType::Selected, RText("TResAnchor.CustomLoadCases") + ":"}};
}

// "LF 2: name" of a state's check list.
QString LoadCaseItemText(const Tdm& aDm, int aState, int aIndex) {
  // Indices count from 0 but the shown number from 1, so index 1 appears as 2.
  return QString::fromStdString(ResFormat("TResAnchor.LoadCaseShort", "%s %d: %s",
                                          {ResText("TResAnchor.LoadCaseShort"), aIndex + 1,
                                           LoadCaseName(aDm, aState, aIndex)}));
}

}  // namespace

// ---- progress window ------------------------------------------------------------------------

TfrmKorvantProgress::TfrmKorvantProgress()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblStatus(new QLabel(this)),
      pbProgress(new QProgressBar(this)) {
  setObjectName("frmKorvantProgress");
  setFixedSize(336, 82);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblStatus);
  layout->addWidget(pbProgress);
  pbProgress->setTextVisible(false);
  SetProgressMarquee(true);
  connect(pbProgress, &QProgressBar::valueChanged, this, [this] { tbpProgress.SetProgress(BarFraction()); });
}

// The busy bar has the range 0 to 0, so the span is tested before dividing and the fraction is
// then 0. With a range of 0 to 100 and a value of 25 the result is 0.25.
double TfrmKorvantProgress::BarFraction() const {
  const int span = pbProgress->maximum() - pbProgress->minimum();
  return span > 0 ? double(pbProgress->value() - pbProgress->minimum()) / span : 0.0;
}

void TfrmKorvantProgress::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  tbpProgress.SetProgress(BarFraction());
  tbpProgress.SetActive(true);
}

void TfrmKorvantProgress::hideEvent(QHideEvent* aEvent) {
  tbpProgress.SetActive(false);
  QDialog::hideEvent(aEvent);
}

void TfrmKorvantProgress::SetLabelCaption(const std::string& aText) { lblStatus->setText(QString::fromStdString(aText)); }

void TfrmKorvantProgress::SetProgressMarquee(bool aMarquee) {
  // A range of 0 … 0 is Qt's busy bar.
  pbProgress->setRange(0, aMarquee ? 0 : 100);
  // Changing the range need not emit valueChanged, so the fraction is passed on here explicitly.
  tbpProgress.SetProgress(BarFraction());
}

// ---- the generic report page ----------------------------------------------------------------

TfrmKorvantReport::TfrmKorvantReport(IColumnReport& aReport, Tdm& aDm)
    : OpenFile([](const std::string& aPath) {
        // Default for opening a saved file; btnSaveClick tests whether the function is set before
        // calling it.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(aPath)));
      }),
      ExecPrintDialog([](QPrinter& aPrinter, QWidget* aParent) {
        // Default for asking the user about the printer; false means cancelled. btnPrintClick
        // calls the function without testing it, so it must stay set.
        QPrintDialog dialog(&aPrinter, aParent);
        return dialog.exec() == QDialog::Accepted;
      }),
      FReport(aReport),
      FDm(aDm),
      FBuffer(new QBuffer(this)) {
  setObjectName("frmKorvantReport");
  auto* columns = new QHBoxLayout;
  lgMain()->addLayout(columns, 1);
  FLeft = new QWidget(lcMain());
  FLeft->setFixedWidth(cLeftColumnWidth);
  auto* left = new QVBoxLayout(FLeft);
  left->setContentsMargins(0, 0, 0, 0);
  btnPrint = new QPushButton(KorvantImage(imgPrint), {}, FLeft);
  btnSave = new QPushButton(KorvantImage(imgSave), {}, FLeft);
  left->addWidget(btnPrint);
  left->addWidget(btnSave);
  columns->addWidget(FLeft);

  auto* right = new QVBoxLayout;
  auto* bar = new QHBoxLayout;
  auto tool = [&](QStyle::StandardPixmap aIcon) {
    auto* button = new QToolButton(lcMain());
    button->setIcon(style()->standardIcon(aIcon));
    bar->addWidget(button);
    return button;
  };
  // Calling tool also appends the button to the bar, and a braced list is evaluated from left to
  // right. The last two slots stay null until the page field and its caption are in the bar, which
  // puts the forward buttons behind them.
  btnPage = {tool(QStyle::SP_MediaSkipBackward), tool(QStyle::SP_ArrowLeft), nullptr, nullptr};
  edtPageNo = new TCurrencyEdit(lcMain());
  edtPageNo->setFixedWidth(48);
  edtPageNo->setAlignment(Qt::AlignCenter);
  TCustomEditors::SetIntegerProperties(edtPageNo->Properties(), 1, 0, true, true);
  edtPageNo->UpdateText();
  bar->addWidget(edtPageNo);
  liPageNo = new QLabel(lcMain());
  bar->addWidget(liPageNo);
  btnPage[2] = tool(QStyle::SP_ArrowRight);
  btnPage[3] = tool(QStyle::SP_MediaSkipForward);
  bar->addSpacing(12);
  btnZoom = {tool(QStyle::SP_TitleBarNormalButton), tool(QStyle::SP_TitleBarMaxButton),
             tool(QStyle::SP_ToolBarHorizontalExtensionButton)};
  tbZoomPercent = new QSlider(Qt::Horizontal, lcMain());
  tbZoomPercent->setRange(10, 400);
  tbZoomPercent->setFixedWidth(100);
  bar->addWidget(tbZoomPercent);
  liZoomPercent = new QLabel(lcMain());
  liZoomPercent->setMinimumWidth(QFontMetrics(liZoomPercent->font()).horizontalAdvance("0000 %"));
  bar->addWidget(liZoomPercent);
  bar->addStretch(1);
  right->addLayout(bar);

  FDocument = new QPdfDocument(this);
  PDFViewer = new QPdfView(lcMain());
  PDFViewer->setObjectName("PDFViewer");
  PDFViewer->setDocument(FDocument);
  PDFViewer->setPageMode(QPdfView::PageMode::MultiPage);
  PDFViewer->setZoomMode(QPdfView::ZoomMode::FitInView);
  PDFViewer->setContextMenuPolicy(Qt::PreventContextMenu);
  right->addWidget(PDFViewer, 1);
  columns->addLayout(right, 1);

  QPdfPageNavigator* navigator = PDFViewer->pageNavigator();
  // Wraps a page calculation into a click handler. The calculation runs at the click, not here,
  // and its result is clamped: with 5 pages, "next" on index 4 asks for 5 and stays at 4. The test
  // for pages comes first because std::clamp needs a lower bound that is not above the upper one.
  auto go = [this, navigator](std::function<int()> aPage) {
    return [this, navigator, aPage] {
      if (PageCount() > 0) navigator->jump(std::clamp(aPage(), 0, PageCount() - 1), {}, navigator->currentZoom());
    };
  };
  connect(btnPage[0], &QToolButton::clicked, this, go([] { return 0; }));
  connect(btnPage[1], &QToolButton::clicked, this, go([this] { return CurrentPage() - 1; }));
  connect(btnPage[2], &QToolButton::clicked, this, go([this] { return CurrentPage() + 1; }));
  connect(btnPage[3], &QToolButton::clicked, this, go([this] { return PageCount() - 1; }));
  connect(btnZoom[0], &QToolButton::clicked, this, [this] {
    PDFViewer->setZoomMode(QPdfView::ZoomMode::Custom);
    PDFViewer->setZoomFactor(1.0);
  });
  connect(btnZoom[1], &QToolButton::clicked, this, [this] { PDFViewer->setZoomMode(QPdfView::ZoomMode::FitInView); });
  connect(btnZoom[2], &QToolButton::clicked, this, [this] { PDFViewer->setZoomMode(QPdfView::ZoomMode::FitToWidth); });
  connect(navigator, &QPdfPageNavigator::currentPageChanged, this, [this](int aPage) {
    // The navigator counts pages from 0 and the field from 1. The field's signals are held back
    // while it merely follows the view.
    const QSignalBlocker quiet(edtPageNo);
    edtPageNo->SetValue(aPage + 1);
  });
  connect(PDFViewer, &QPdfView::zoomFactorChanged, this, [this] { ZoomChanged(); });
  connect(tbZoomPercent, &QSlider::valueChanged, this, [this](int aPercent) {
    // The slider sets a factor of its own, so a fit mode has to be left first; otherwise the view
    // would go on choosing the factor itself.
    PDFViewer->setZoomMode(QPdfView::ZoomMode::Custom);
    PDFViewer->setZoomFactor(aPercent / 100.0);
  });
  connect(edtPageNo, &QLineEdit::editingFinished, this, [this] { SetPageNo(edtPageNo->text()); });
  connect(btnSave, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { btnSaveClick(); }); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { btnPrintClick(); }); });
  ZoomChanged();
  ClearDocument();
}

// The view lets go of the document before it is closed, and the document is closed while the
// buffer it reads from still exists. Both are child objects that are deleted only after this body
// has run.
TfrmKorvantReport::~TfrmKorvantReport() {
  PDFViewer->setDocument(nullptr);
  FDocument->close();
}

// A document that is loading, failed or closed counts as having no pages, so callers can use 0 as
// the test for "nothing to show".
int TfrmKorvantReport::PageCount() const {
  return FDocument->status() == QPdfDocument::Status::Ready ? FDocument->pageCount() : 0;
}

int TfrmKorvantReport::CurrentPage() const { return PDFViewer->pageNavigator()->currentPage(); }

void TfrmKorvantReport::ZoomChanged() {
  const int percent = static_cast<int>(std::lround(PDFViewer->zoomFactor() * 100));
  liZoomPercent->setText(QString::fromStdString(Format("%d %%", {percent})));
  // Without the blocker, setValue would reach the slider's handler, which switches to a custom
  // zoom and so ends a fit mode just chosen. The slider also holds only 10 to 400: at a factor of
  // 0.05 the label shows 5 % while the slider stands at 10.
  const QSignalBlocker quiet(tbZoomPercent);
  tbZoomPercent->setValue(percent);
}

void TfrmKorvantReport::ShowPageCaption() {
  const std::string of = ResText("TResCommon.&Of");
  const int count = PageCount();
  liPageNo->setText(QString::fromStdString(count > 0 ? Format("%s %d", {of, count}) : Format("%s -", {of})));
}

// The document is closed before the buffer it reads from. The buffer must be closed before
// setData, because QBuffer ignores new data while it is open; Rebuild relies on finding it closed.
void TfrmKorvantReport::ClearDocument() {
  FDocument->close();
  FBuffer->close();
  FShownBytes.clear();
  FBuffer->setData(QByteArray());
  btnPrint->setEnabled(false);
  btnSave->setEnabled(false);
  edtPageNo->Properties().MaxValue = 0;
  {
    const QSignalBlocker quiet(edtPageNo);
    edtPageNo->clear();
  }
  ShowPageCaption();
}

void TfrmKorvantReport::NotifyChange(std::int32_t /*aTag*/) { ClearDocument(); }

void TfrmKorvantReport::LoadResStrings() {
  btnSave->setText(RText("TResCommon.Save"));
  btnPrint->setText(RText("TResCommon.Print"));
  // The viewer's own controls speak with the toolkit's texts; a tip shows no accelerator mark.
  auto tip = [](QToolButton* aButton, const char* aIdentifier) {
    aButton->setToolTip(QString::fromStdString(DxResourceString(aIdentifier)).remove('&'));
  };
  tip(btnPage[0], "sdxPDFViewerActionGoToFirstPageHint");
  tip(btnPage[1], "sdxPDFViewerActionGoToPrevPageHint");
  tip(btnPage[2], "sdxPDFViewerActionGoToNextPageHint");
  tip(btnPage[3], "sdxPDFViewerActionGoToLastPageHint");
  tip(btnZoom[0], "sdxPDFViewerActionZoomActualSizeCaption");
  tip(btnZoom[1], "sdxPDFViewerActionZoomToPageLevelCaption");
  tip(btnZoom[2], "sdxPDFViewerActionZoomFitWidthCaption");
  ShowPageCaption();
  FReport.LoadResStrings();
}

void TfrmKorvantReport::Rebuild() {
  // The build waits in an event loop of its own; a second request meanwhile has nothing to add.
  if (FBuilding) return;
  FBuilding = true;
  // Resets the flag on every way out of Rebuild, the early return and exceptions included. It
  // lives until the function ends, so a request that arrives while the error message is open is
  // still turned away.
  struct TBuildingEnd {
    bool& Building;
    ~TBuildingEnd() { Building = false; }
  } end{FBuilding};
  ClearDocument();
  std::string error;
  {
    // The inner block ends the life of the progress window before an error message is shown, so
    // the modal window does not stand in its way.
    auto progress = std::make_unique<TfrmKorvantProgress>();
    progress->setWindowTitle(RText("TResCommon.ProjectReport"));
    progress->SetLabelCaption(ResText("TResCommon.CreatingReport"));
    // Application-modal: while the report is built no edit reaches the position it reads.
    progress->setWindowModality(Qt::ApplicationModal);
    progress->show();
    const std::optional<QByteArray> bytes = BuildOffTheUIThread(error);
    if (bytes) {
      FShownBytes = *bytes;
      // The order matters: the data is set while the buffer is closed, then the buffer is opened,
      // and only then can the document read from it. FBuffer must stay open as long as the
      // document is shown.
      FBuffer->setData(FShownBytes);
      FBuffer->open(QIODevice::ReadOnly);
      FDocument->load(FBuffer);
      WaitForDocument();
    }
  }
  // The error text alone is not enough. An exception of an unknown type leaves it empty, and so
  // does a document that cannot be read or exceeds the time limit; in these cases the status is
  // not Ready.
  if (!error.empty() || FDocument->status() != QPdfDocument::Status::Ready) {
    ClearDocument();
    Dialogs().ShowError(this, ResText("TResCommon.ReportNotCreated"), error);
    return;
  }
  // ClearDocument left the limit at 0, so it is raised to the real page count before page 1 is
  // entered.
  edtPageNo->Properties().MaxValue = PageCount();
  edtPageNo->SetValue(1);
  PDFViewer->pageNavigator()->jump(0, {}, PDFViewer->pageNavigator()->currentZoom());
  ShowPageCaption();
  btnSave->setEnabled(PageCount() > 0);
  btnPrint->setEnabled(PageCount() > 0);
}

// Runs the report's Print on its own thread and returns the bytes, or nullopt with the exception's
// text in aError. An exception must not leave the thread function, so it is caught there and
// carried over as data. An exception not derived from std::exception gives nullopt and leaves
// aError unchanged.
std::optional<QByteArray> TfrmKorvantReport::BuildOffTheUIThread(std::string& aError) {
  // The worker writes only these; the thread's end, delivered to this thread as a queued signal,
  // hands them over.
  struct TOutcome {
    QByteArray Bytes;
    std::string Error;
    bool Failed = false;
  };
  auto outcome = std::make_shared<TOutcome>();
  IColumnReport& report = FReport;
  std::unique_ptr<QThread> worker(QThread::create([&report, outcome] {
    try {
      outcome->Bytes = report.Print();
    } catch (const std::exception& e) {
      outcome->Failed = true;
      outcome->Error = e.what();
    } catch (...) {
      outcome->Failed = true;
    }
  }));
  QEventLoop wait;
  // Connected before the start so that a very short build cannot finish unnoticed. The queued
  // delivery matters too: if the worker ends before exec is entered, the quit waits in the event
  // queue and still ends the loop.
  connect(worker.get(), &QThread::finished, &wait, &QEventLoop::quit, Qt::QueuedConnection);
  worker->start();
  // The window repaints and the progress shows while the worker builds; input is held by the
  // modal progress window.
  wait.exec(QEventLoop::ExcludeUserInputEvents);
  // The finished signal is emitted while the thread is still winding down. Waiting here makes sure
  // it has stopped before the outcome is read and before the QThread is destroyed, which is fatal
  // for a running thread.
  worker->wait();
  if (outcome->Failed) {
    aError = outcome->Error;
    return std::nullopt;
  }
  return std::move(outcome->Bytes);
}

// Returns at once if loading is already over. Otherwise it waits until the status leaves Loading
// or 10000 ms have passed; after a timeout the status is still Loading, which Rebuild treats as a
// failure.
void TfrmKorvantReport::WaitForDocument() {
  if (FDocument->status() != QPdfDocument::Status::Loading) return;
  QEventLoop wait;
  const QMetaObject::Connection changed =
      connect(FDocument, &QPdfDocument::statusChanged, &wait, [&wait](QPdfDocument::Status aStatus) {
        if (aStatus != QPdfDocument::Status::Loading) wait.quit();
      });
  // The loop is the timer's context object, so a timer still pending when the function returns is
  // dropped with it and never touches a dead loop.
  QTimer::singleShot(cDocumentLoadLimitMs, &wait, &QEventLoop::quit);
  wait.exec(QEventLoop::ExcludeUserInputEvents);
  disconnect(changed);
}

// Checks the typed text against a copy of the field's properties, whose upper limit is at least 1
// even without a document. The resulting number is written back to the field and passed on less
// one: page 3 jumps to index 2.
void TfrmKorvantReport::SetPageNo(const QString& aText) {
  QVariant value = aText;
  bool error = false;
  TCurrencyProperties properties = edtPageNo->Properties();
  properties.MaxValue = std::max(1, PageCount());
  TCustomEditors::CurrencyEditValidate(properties, value, error);
  const int page = static_cast<int>(value.toDouble());
  edtPageNo->SetValue(page);
  if (PageCount() > 0)
    PDFViewer->pageNavigator()->jump(page - 1, {}, PDFViewer->pageNavigator()->currentZoom());
}

// Writes the bytes held by the report object, not the viewer's copy. Nothing happens without
// bytes, without a shown document, or when the file dialog is cancelled.
void TfrmKorvantReport::btnSaveClick() {
  const QByteArray& bytes = FReport.PDFStream();
  if (bytes.isEmpty() || PageCount() == 0) return;
  const std::optional<std::string> file =
      Dialogs().SaveFile(this, ResText("TResCommon.PDFFiles") + "|*.pdf", PdfFileName(FDm.Project().Name()), "pdf");
  if (!file) return;
  // The whole file or none: a failed write leaves no partial file behind.
  SaveBytesToFileAtomic(*file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  std::error_code error;
  // The overload with an error code reports a failing check as false instead of throwing, so the
  // file is then just not opened.
  if (std::filesystem::exists(*file, error) && OpenFile) OpenFile(*file);
}

void TfrmKorvantReport::btnPrintClick() {
  if (PageCount() == 0) return;
  QPrinter printer(QPrinter::HighResolution);
  if (!ExecPrintDialog(printer, this)) return;
  PrintTo(printer);
}

// Returns the number of pages sent, 0 without a document, and throws if painting on the printer
// cannot begin. Pages are drawn as images, not as vector content.
int TfrmKorvantReport::PrintTo(QPrinter& aPrinter) {
  const int count = PageCount();
  if (count == 0) return 0;
  QPainter painter;
  if (!painter.begin(&aPrinter)) throw std::runtime_error("The printer could not be started.");
  const QRect area = aPrinter.pageLayout().paintRectPixels(aPrinter.resolution());
  for (int i = 0; i < count; ++i) {
    // Starting the painter already opens the first page; a newPage before index 0 would put an
    // empty sheet in front.
    if (i > 0) aPrinter.newPage();
    const QSizeF points = FDocument->pagePointSize(i);
    // The page is fitted into the printable area with its proportions kept. A page of 595 x 842
    // points in an area of 4760 x 6800 pixels is scaled by 8, the smaller ratio, to 4760 x 6736.
    QSize size = points.scaled(area.size(), Qt::KeepAspectRatio).toSize();
    // Rendering at the printer's full resolution costs much memory; 200 dpi are plenty.
    const double dpi = std::min(200.0, aPrinter.resolution() * 1.0);
    // A point is 1/72 inch, so 595 x 842 points at 200 dpi give an image of 1653 x 2339 pixels.
    // drawImage then stretches it to the target size.
    const QSize rendered = (points * dpi / 72.0).toSize();
    const QImage image = FDocument->render(i, rendered);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
  }
  painter.end();
  return count;
}

// ---- report options -------------------------------------------------------------------------

TColumnEditorReport::TColumnEditorReport(Tdm& aDm) : TKorvantEditor(aDm), FDm(aDm) {}

void TColumnEditorReport::CxCheckBoxClick(QObject* aSender) {
  // The base handler runs first because CurrentTag is read afterwards to find the state; the order
  // must stay. The radio group handler below follows the same pattern.
  TKorvantEditor::CxCheckBoxClick(aSender);
  const int state = StateOfTag(CurrentTag());
  auto* box = dynamic_cast<QCheckBox*>(aSender);
  if (state < 0 || !box) return;
  TStateSettings settings = StateSettings(FDm.Report(), state);
  // Changed is called only for a real difference, so setting the same value again does not
  // announce a change.
  if (settings.Show == box->isChecked()) return;
  settings.Show = box->isChecked();
  Changed();
}

void TColumnEditorReport::RadioGroupValueChanged(TRadioGroup* aGroup) {
  TKorvantEditor::RadioGroupValueChanged(aGroup);
  const int state = StateOfTag(CurrentTag());
  // A negative value stands for no selected button and must not be cast to a load case type.
  if (state < 0 || aGroup->Value() < 0) return;
  TStateSettings settings = StateSettings(FDm.Report(), state);
  const auto type = static_cast<TShowLoadCaseType>(aGroup->Value());
  if (settings.Type == type) return;
  settings.Type = type;
  Changed();
}

// Called from the page's itemChanged connection, so it announces the list's tag itself before
// reading CurrentTag. Checked rows are collected from top to bottom, which keeps the indices
// ascending and makes the plain comparison with the stored list meaningful.
void TColumnEditorReport::CheckListChanged(QListWidget* aList) {
  ControlChanged(ControlTag(aList));
  const int state = StateOfTag(CurrentTag());
  if (state < 0) return;
  std::vector<int> checked;
  for (int i = 0; i < aList->count(); ++i)
    if (aList->item(i)->checkState() == Qt::Checked) checked.push_back(aList->item(i)->data(Qt::UserRole).toInt());
  TStateSettings settings = StateSettings(FDm.Report(), state);
  if (settings.List == checked) return;
  settings.List = checked;
  Changed();
}

TfrmColumnReport::TfrmColumnReport(IColumnReport& aReport, Tdm& aDm)
    : TfrmKorvantReport(aReport, aDm), FEditor(std::make_unique<TColumnEditorReport>(aDm)) {
  setObjectName("frmColumnReport");
  // The cast holds because the base constructor gives the left column a QVBoxLayout; a change of
  // the layout type there would have to be followed here.
  auto* left = static_cast<QVBoxLayout*>(LeftColumn()->layout());
  btnGeneratePrintout = new QPushButton(KorvantImage(imgPrint), {}, LeftColumn());
  btnGeneratePrintout->setObjectName("btnGeneratePrintout");
  // The base class has already placed its print and save buttons, so positions 0 and 1 put the
  // create button and the blocked reason above them.
  left->insertWidget(0, btnGeneratePrintout);
  liBlockedReason = new QLabel(LeftColumn());
  liBlockedReason->setObjectName("liBlockedReason");
  liBlockedReason->setWordWrap(true);
  liBlockedReason->setStyleSheet("color: #b00000;");
  liBlockedReason->hide();
  left->insertWidget(1, liBlockedReason);
  liPrintHeader = new QLabel(LeftColumn());
  QFont bold = liPrintHeader->font();
  bold.setBold(true);
  liPrintHeader->setFont(bold);
  left->addSpacing(8);
  left->addWidget(liPrintHeader);
  for (int s = 0; s < 3; ++s) {
    TStateControls& state = States[static_cast<std::size_t>(s)];
    state.Group = new QGroupBox(LeftColumn());
    auto* layout = new QVBoxLayout(state.Group);
    auto* head = new QHBoxLayout;
    state.CheckBox = new QCheckBox(state.Group);
    state.Caption = new QLabel(state.Group);
    // A long caption ("Przypadki obciążeń, stan montażowy") takes a second line in the column.
    state.Caption->setWordWrap(true);
    head->addWidget(state.CheckBox);
    head->addWidget(state.Caption, 1);
    layout->addLayout(head);
    state.RadioGroup = new TRadioGroup(state.Group);
    layout->addWidget(state.RadioGroup);
    state.CheckList = new QListWidget(state.Group);
    state.CheckList->setMaximumHeight(110);
    layout->addWidget(state.CheckList);
    left->addWidget(state.Group);
    // Check box and radio group get their tags later in InitEditors; the check list gets its tag
    // and its connection here. For the final state, s = 1, the tag is 6001 + 3 + 2 = 6006.
    SetControlTag(state.CheckList, cTagFirstOption + 3 * s + 2);
    connect(state.CheckList, &QListWidget::itemChanged, this, [this, list = state.CheckList] {
      RunGuarded(this, [&] { FEditor->CheckListChanged(list); });
    });
    state.RadioGroup->hide();
    state.CheckList->hide();
  }
  left->addStretch(1);
  connect(btnGeneratePrintout, &QPushButton::clicked, this,
          [this] { RunGuarded(this, [this] { actGeneratePrintoutExecute(); }); });
  FEditor->OnGetWindowHandle = [this] { return window(); };
  UpdateVisibilities();
}

TfrmColumnReport::~TfrmColumnReport() = default;

// Fills the group with its signals blocked, gives it its tag and then sets the stored type
// silently, so that preparing the control does not count as a user's choice.
void TfrmColumnReport::InitLoadCaseType(TRadioGroup* aGroup, std::int32_t aTag, TShowLoadCaseType aType) {
  {
    const QSignalBlocker quiet(aGroup->Group());
    aGroup->Clear();
    for (const auto& [type, caption] : LoadCaseTypeCaptions()) aGroup->AddItem(caption, static_cast<int>(type));
  }
  FEditor->InitCxRadioGroup(aGroup, aTag);
  TCustomEditors::SilentSetRadioGroup(aGroup, static_cast<int>(aType));
}

// Rebuilds the rows from the current result and resets the state's selection to the decisive case;
// earlier ticks are lost. With 3 load cases and decisive index 1, row 1 is ticked and locked and
// the stored list becomes {1}.
void TfrmColumnReport::FillCheckList(int aState) {
  QListWidget* list = States[static_cast<std::size_t>(aState)].CheckList;
  // Setting an item's data, flags or check state emits itemChanged, which would store half-filled
  // selections through CheckListChanged.
  const QSignalBlocker quiet(list);
  list->clear();
  const auto [count, decisive] = StateLoadCases(Dm(), aState);
  for (int i = 0; i < count; ++i) {
    auto* item = new QListWidgetItem(LoadCaseItemText(Dm(), aState, i), list);
    item->setData(Qt::UserRole, i);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(Qt::Unchecked);
    if (i == decisive) {
      // The decisive case is always in the report.
      item->setCheckState(Qt::Checked);
      // Leaving out ItemIsEnabled keeps the user from removing the tick, so CheckListChanged finds
      // this row checked each time.
      item->setFlags(Qt::ItemIsUserCheckable);
    }
  }
  StateSettings(Dm().Report(), aState).List = decisive >= 0 ? std::vector<int>{decisive} : std::vector<int>{};
}

// Brings the controls into line with the report settings. Show and type are taken from the
// settings, but the selected load cases are not: FillCheckList overwrites them with the decisive
// one.
void TfrmColumnReport::InitEditors() {
  for (int s = 0; s < 3; ++s) {
    TStateControls& state = States[static_cast<std::size_t>(s)];
    const TStateSettings settings = StateSettings(Dm().Report(), s);
    FEditor->InitCxCheckBox(state.CheckBox, cTagFirstOption + 3 * s);
    TCustomEditors::SilentCheck_Box(state.CheckBox, settings.Show);
    InitLoadCaseType(state.RadioGroup, cTagFirstOption + 3 * s + 1, settings.Type);
    FillCheckList(s);
  }
  UpdateVisibilities();
}

// Each level needs the one above it: the group needs load cases, the radio buttons also need the
// ticked box, and the list also needs the type Selected. With load cases but no tick, only the box
// and its caption are seen.
void TfrmColumnReport::UpdateVisibilities() {
  for (int s = 0; s < 3; ++s) {
    TStateControls& state = States[static_cast<std::size_t>(s)];
    const TStateSettings settings = StateSettings(Dm().Report(), s);
    const bool group = StateLoadCases(Dm(), s).first > 0;
    const bool radio = group && settings.Show;
    const bool list = radio && settings.Type == TShowLoadCaseType::Selected;
    state.Group->setVisible(group);
    state.RadioGroup->setVisible(radio);
    state.CheckList->setVisible(list);
  }
}

void TfrmColumnReport::NotifyChange(std::int32_t aTag) {
  TfrmKorvantReport::NotifyChange(aTag);
  const int state = StateOfTag(aTag);
  // A remainder of 1 marks the radio group's tag, as in (6005 - 6001) % 3 = 1. Switching to
  // Selected therefore starts again from the decisive case, while ticks in the list, with
  // remainder 2, leave the rows alone.
  if (state >= 0 && (aTag - cTagFirstOption) % 3 == 1 &&
      StateSettings(Dm().Report(), state).Type == TShowLoadCaseType::Selected)
    FillCheckList(state);
  UpdateVisibilities();
  btnGeneratePrintout->setEnabled(Dm().ReportEnabled());
  ShowBlockedReason();
}

void TfrmColumnReport::ShowBlockedReason() {
  const std::string reason = Dm().ReportBlockedReason();
  liBlockedReason->setText(QString::fromStdString(reason));
  liBlockedReason->setVisible(!reason.empty());
}

void TfrmColumnReport::LoadResStrings() {
  TfrmKorvantReport::LoadResStrings();
  liPrintHeader->setText(RText("TResCommon.Content") + ":");
  States[0].Caption->setText(RText("TResColumn.LoadCasesMountingState"));
  States[1].Caption->setText(RText("TResColumn.LoadCasesFinalState"));
  States[2].Caption->setText(RText("TResColumn.LoadCasesFireCase"));
  btnGeneratePrintout->setText(RText("TResCommon.CreateReport"));
  CaptionOptions();
  ShowBlockedReason();
  // A shown report speaks the old language: the change that follows withdraws it, and it is made
  // again in the new language once that change has been dispatched.
  if (ReportShown())
    QTimer::singleShot(0, this, [this] {
      RunGuarded(this, [this] {
        // The conditions are tested when the timer fires, because the state may have changed
        // since. If the report is still shown, a build is already running or the report is
        // blocked, nothing is created.
        if (!ReportShown() && !Building() && Dm().ReportEnabled()) actGeneratePrintoutExecute();
      });
    });
}

void TfrmColumnReport::CaptionOptions() {
  for (int s = 0; s < 3; ++s) {
    TStateControls& state = States[static_cast<std::size_t>(s)];
    // The radio buttons exist only once InitEditors has filled the group, so a lookup by id may
    // find nothing before that.
    for (const auto& [type, caption] : LoadCaseTypeCaptions())
      if (QAbstractButton* item = state.RadioGroup->Group()->button(static_cast<int>(type))) item->setText(caption);
    // Changing a row's text emits itemChanged as a tick does; the blocker keeps a new caption from
    // being handled as a new selection.
    const QSignalBlocker quiet(state.CheckList);
    for (int i = 0; i < state.CheckList->count(); ++i) {
      QListWidgetItem* item = state.CheckList->item(i);
      item->setText(LoadCaseItemText(Dm(), s, item->data(Qt::UserRole).toInt()));
    }
  }
}

void TfrmColumnReport::actGeneratePrintoutExecute() {
  Rebuild();
  // The button stays disabled after the build until the next NotifyChange sets it again from
  // ReportEnabled.
  btnGeneratePrintout->setEnabled(false);
}

}  // namespace korvant
