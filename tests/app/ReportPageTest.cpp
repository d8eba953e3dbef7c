// The Print page in the main window on the sample project: nothing shown before create, any tag
// empties the view, page numbers clamp, the options' visibility and selection rules, save and
// print, a failing build, and a changed load reaching the saved PDF.
#include <QBuffer>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QListWidget>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfView>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "app/shell/ColumnParts.h"
#include "app/pages/ReportPage.h"
#include "app/framework/ResText.h"
#include "app/framework/dxtexts/DevExpressLanguageHelper.h"
#include "design/model/AnchorParameterProject.h"
#include "design/model/ColumnParameterReport.h"
#include "persist/TempFolder.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ResultPanelSupport.h"
#include "app/pages/ColumnMessage.h"
#include <QLabel>

namespace korvant {
namespace {

namespace fs = std::filesystem;
using apptest::SampleProject;
using apptest::TestOutput;

struct TReportPage : ::testing::Test, apptest::TShellFixture {
  std::vector<std::string> Opened;
  // The page is tested with the report's text and pages; its pictures (drawn on Mesa, slow under
  // the sanitizers) are left out here and tested with the report and on the user's path.
  void OpenSample(TShellParts aParts = {}, const std::string& aName = "column_headed_studs.kvl") {
    if (!aParts.Report)
      aParts.Report = [](Tdm& aDm) { return std::make_unique<TColumnReportPart>(aDm, nullptr, false); };
    Open({SampleProject(aName).string()}, std::move(aParts));
    Window->resize(1280, 820);
    Window->show();
    Window->btnPrintClick();
    Page().OpenFile = [this](const std::string& aPath) { Opened.push_back(aPath); };
  }
  TfrmColumnReport& Page() { return Window->FormReport(); }
  void Grab(const std::string& aName) {
    // The viewer renders its pages on a worker thread.
    for (int i = 0; i < 40; ++i) {
      QApplication::processEvents();
      QThread::msleep(25);
    }
    Window->grab().save(QString::fromStdString((TestOutput() / aName).string()));
  }
};

int PdfPages(const fs::path& aFile) {
  QPdfDocument document;
  document.load(QString::fromStdString(aFile.string()));
  return document.status() == QPdfDocument::Status::Ready ? document.pageCount() : -1;
}

TEST_F(TReportPage, CreateShowsTheReportAndAnyTagWithdrawsIt) {
  // A project whose proofs all hold, so that a report is possible.
  OpenSample({}, "column_displacement_controlled.kvl");
  ASSERT_TRUE(Dm->ReportEnabled());
  EXPECT_FALSE(Page().ReportShown());
  EXPECT_FALSE(Page().btnSave->isEnabled());
  EXPECT_TRUE(Page().btnGeneratePrintout->isEnabled());
  Grab("print-page-before-create.png");
  Page().btnGeneratePrintout->click();
  EXPECT_TRUE(Page().ReportShown());
  EXPECT_TRUE(Page().btnSave->isEnabled());
  EXPECT_FALSE(Page().btnGeneratePrintout->isEnabled());
  Grab("print-page-after-create.png");
  for (const std::int32_t tag : {4004, 6001, 1}) {
    Page().btnGeneratePrintout->click();
    ASSERT_TRUE(Page().ReportShown());
    Dm->AddParameterChange(tag);
    EXPECT_FALSE(Page().ReportShown()) << tag;
    EXPECT_FALSE(Page().btnSave->isEnabled()) << tag;
    EXPECT_TRUE(Page().btnGeneratePrintout->isEnabled()) << tag;
  }
}

// The headed-stud sample as opened: the final uplift (load case 2, V_y = 10 kN) lifts the whole
// joint, friction carries none of its shear and the shear transfer stands at +∞. The report is
// withheld; the Print page, the greyed command's tip and the Messages panel say why.
TEST_F(TReportPage, AWithheldReportSaysWhyOnThePrintPageAndInTheMessages) {
  OpenSample();
  ASSERT_FALSE(Dm->ReportEnabled());
  EXPECT_FALSE(Page().btnGeneratePrintout->isEnabled());
  const std::string reason = "No report: Shear transfer exceeds 105 % (Final state, load case 2).";
  EXPECT_FALSE(Page().liBlockedReason->isHidden());
  EXPECT_EQ(Page().liBlockedReason->text().toStdString(), reason);
  EXPECT_EQ(Window->btnPrint->toolTip().toStdString(), reason);
  const TfrmColumnMessage* messages = nullptr;
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* panel = dynamic_cast<TfrmColumnMessage*>(widget)) messages = panel;
  ASSERT_NE(messages, nullptr);
  EXPECT_EQ(apptest::MessageTexts(*messages),
            std::vector<std::string>{"The utilisation in the final state exceeds 100 % (Shear transfer, load case 2)"});
  // Without the uplift's shear every proof holds: the reason goes and the report may be created.
  Dm->CurrentPosition()->FLoad.FValuesFinal[1]->FForceY = TForceRecord(0, TForceUnit::fu_kN);
  Dm->AddParameterChange(3000);
  ASSERT_TRUE(Dm->ReportEnabled());
  EXPECT_TRUE(Page().btnGeneratePrintout->isEnabled());
  EXPECT_TRUE(Page().liBlockedReason->isHidden());
  EXPECT_TRUE(apptest::MessageTexts(*messages).empty());
}

// Each sample on the user's path: opened, a final load raised by 1 %, then either the report is
// created or the Print page and the Messages panel say why it is withheld.
TEST_F(TReportPage, EachSampleReportsOrSaysWhyNot) {
  struct TCase {
    const char* Sample;
    const char* Reason;   // empty: the report is created
    const char* Message;  // the message naming the failed proof and its load case
  };
  for (const TCase& c :
       {TCase{"column_headed_studs.kvl", "No report: Shear transfer exceeds 105 % (Final state, load case 2).",
              "The utilisation in the final state exceeds 100 % (Shear transfer, load case 2)"},
        TCase{"column_anchor_bars.kvl", "", ""},
        TCase{"column_bonded_rod.kvl", "", ""},
        TCase{"column_displacement_controlled.kvl", "", ""}}) {
    SCOPED_TRACE(c.Sample);
    OpenSample({}, c.Sample);
    TForceRecord& force = Dm->CurrentPosition()->FLoad.FValuesFinal[0]->FForceZ;
    force = TForceRecord(force.GetValueIn(TForceUnit::fu_kN) * 1.01, TForceUnit::fu_kN);
    Dm->AddParameterChange(3000);
    EXPECT_EQ(Dm->ReportEnabled(), std::string(c.Reason).empty());
    EXPECT_EQ(Page().liBlockedReason->text().toStdString(), c.Reason);
    EXPECT_EQ(Page().liBlockedReason->isHidden(), std::string(c.Reason).empty());
    if (std::string(c.Reason).empty()) {
      Page().btnGeneratePrintout->click();
      EXPECT_TRUE(Page().ReportShown());
    } else {
      EXPECT_FALSE(Page().btnGeneratePrintout->isEnabled());
      const TfrmColumnMessage* messages = nullptr;
      for (QWidget* widget : QApplication::allWidgets())
        if (auto* panel = dynamic_cast<TfrmColumnMessage*>(widget))
          messages = panel;
      ASSERT_NE(messages, nullptr);
      const std::vector<std::string> texts = apptest::MessageTexts(*messages);
      EXPECT_NE(std::find(texts.begin(), texts.end(), c.Message), texts.end()) << ::testing::PrintToString(texts);
    }
  }
}

TEST_F(TReportPage, ViewerControlsSpeakTheToolkitTexts) {
  OpenSample();
  TDevExpressLanguageHelper::SetDxResourceStringsByLCID(1031);
  Page().LoadResStrings();
  EXPECT_EQ(Page().btnPage[0]->toolTip().toStdString(), "Erste Seite");
  EXPECT_EQ(Page().btnZoom[0]->toolTip().toStdString(), "Originalgröße");  // without the accelerator mark
  TDevExpressLanguageHelper::SetDxResourceStringsByLCID(2057);
  Page().LoadResStrings();
  EXPECT_EQ(Page().btnPage[3]->toolTip().toStdString(), "Last page");
  EXPECT_EQ(Page().btnZoom[2]->toolTip().toStdString(), "Fit width");
}

TEST_F(TReportPage, PageNumbersClampToTheDocument) {
  OpenSample();
  Page().actGeneratePrintoutExecute();
  const int count = Page().PageCount();
  ASSERT_GE(count, 1);
  struct Case { const char* typed; int page; };
  for (const Case c : {Case{"0", 1}, Case{"999", count}, Case{"x", 1}, Case{"1", 1}}) {
    Page().SetPageNo(c.typed);
    EXPECT_DOUBLE_EQ(Page().edtPageNo->Value(), c.page) << c.typed;
    EXPECT_EQ(Page().CurrentPage(), c.page - 1) << c.typed;
  }
}

TEST_F(TReportPage, OptionsFollowTheResultAndKeepTheDecisiveCaseOnce) {
  OpenSample();
  const TColumnCalcResultItem* result = Dm->CurrentColumnResult();
  ASSERT_NE(result, nullptr);
  // With fire load cases the fire group shows; without them it is hidden.
  EXPECT_FALSE(result->ColumnResultListFire.empty());
  EXPECT_FALSE(Page().States[2].Group->isHidden());
  for (auto& load : Dm->CurrentPosition()->FLoad.FFire.FValues)
    for (TForceRecord* force : {&load->FForceX, &load->FForceY, &load->FForceZ})
      force->SetValueAndUnit(0, TForceUnit::fu_kN);
  for (auto& load : Dm->CurrentPosition()->FLoad.FFire.FValues)
    for (TMomentRecord* moment : {&load->FMomentX, &load->FMomentY, &load->FMomentZ})
      moment->SetValueAndUnit(0, TMomentRecord::GetGlobalUnit());
  Dm->AddParameterChange(3201);
  result = Dm->CurrentColumnResult();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->ColumnResultListFire.empty());
  EXPECT_TRUE(Page().States[2].Group->isHidden());
  EXPECT_FALSE(Page().States[1].Group->isHidden());
  EXPECT_FALSE(Page().States[1].RadioGroup->isHidden());
  EXPECT_TRUE(Page().States[1].CheckList->isHidden());

  // Selected: the list shows every final case, the decisive one checked and fixed.
  TRadioGroup* types = Page().States[1].RadioGroup;
  ASSERT_EQ(types->Count(), 3);
  types->Item(2)->click();
  EXPECT_EQ(Dm->Report().FShowFinalType, TShowLoadCaseType::Selected);
  QListWidget* list = Page().States[1].CheckList;
  EXPECT_FALSE(list->isHidden());
  const int decisive = result->ColumnResultListS2.GetDecisiveLoadCaseIndex();
  ASSERT_EQ(list->count(), static_cast<int>(result->ColumnResultListS2.size()));
  ASSERT_GE(decisive, 0);
  QListWidgetItem* fixed = list->item(decisive);
  EXPECT_EQ(fixed->checkState(), Qt::Checked);
  EXPECT_FALSE(fixed->flags() & Qt::ItemIsEnabled);
  EXPECT_TRUE(fixed->text().startsWith(QString("LC %1: ").arg(decisive + 1))) << fixed->text().toStdString();
  EXPECT_EQ(Dm->Report().FShowFinalList, std::vector<int>{decisive});

  // Opening the page twice keeps the decisive case once.
  Window->btnPrintClick();
  Window->btnPrintClick();
  EXPECT_EQ(Dm->Report().FShowFinalList, std::vector<int>{decisive});

  // Unticking the state hides its radio group; the setting follows.
  Page().States[1].CheckBox->click();
  EXPECT_FALSE(Dm->Report().FShowFinal);
  EXPECT_TRUE(Page().States[1].RadioGroup->isHidden());
}

TEST_F(TReportPage, SaveWritesAWholePdfAndPrintingGivesTheSamePages) {
  OpenSample();
  Page().actGeneratePrintoutExecute();
  const fs::path file = Installation.Root() / "out" / "report.pdf";
  Scripted.Files = {file.string()};
  Page().btnSave->click();
  ASSERT_EQ(Scripted.Proposed.size(), 1u);
  EXPECT_EQ(Scripted.Proposed[0], Dm->Project().Name() + ".pdf");
  EXPECT_EQ(PdfPages(file), Page().PageCount());
  EXPECT_EQ(Opened, std::vector<std::string>{file.string()});

  QPrinter printer(QPrinter::HighResolution);
  const fs::path printed = Installation.Root() / "out" / "printed.pdf";
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(printed.string()));
  Page().ExecPrintDialog = [](QPrinter&, QWidget*) { return true; };
  EXPECT_EQ(Page().PrintTo(printer), Page().PageCount());
  EXPECT_EQ(PdfPages(printed), Page().PageCount());

  // A save that cannot be written (its folder is a file) shows its error and writes nothing.
  const fs::path blocker = Installation.Root() / "out" / "not a folder";
  std::ofstream(blocker) << "x";
  Scripted.Files = {(blocker / "report.pdf").string()};
  Page().btnSave->click();
  EXPECT_EQ(Scripted.Errors.size(), 1u);
  EXPECT_EQ(fs::file_size(blocker), 1u);
  EXPECT_EQ(Opened.size(), 1u);
}

// A report that cannot be printed.
struct TFailingReport : IColumnReport {
  QByteArray Empty;
  const QByteArray& Print() override { throw std::runtime_error("the report's images are missing"); }
  const QByteArray& PDFStream() const override { return Empty; }
  void LoadResStrings() override {}
};

TEST_F(TReportPage, AFailingBuildShowsItsErrorAndLeavesTheViewEmpty) {
  TShellParts parts;
  parts.Report = [](Tdm&) { return std::make_unique<TFailingReport>(); };
  OpenSample(std::move(parts));
  Page().actGeneratePrintoutExecute();
  ASSERT_EQ(Scripted.Errors.size(), 1u);
  EXPECT_EQ(Scripted.Errors[0].first, ResText("TResCommon.ReportNotCreated"));
  EXPECT_EQ(Scripted.Errors[0].second, "the report's images are missing");
  EXPECT_FALSE(Page().ReportShown());
  EXPECT_FALSE(Page().btnSave->isEnabled());
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(dynamic_cast<TfrmKorvantProgress*>(w)) << "progress left";
}

// A small PDF of aPages empty pages, as a report's bytes.
QByteArray SmallPdf(int aPages) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  QPainter painter(&writer);
  for (int i = 1; i < aPages; ++i) writer.newPage();
  painter.end();
  return bytes;
}

// A report that notes where and how it is built: the thread, and whether the window's thread
// ran its events meanwhile (it waits for that, for at most five seconds).
struct TProbeReport : IColumnReport {
  QByteArray Bytes;
  std::atomic<bool> WindowThreadRan{false};
  std::atomic<int> Prints{0};
  std::atomic<QThread*> BuiltOn{nullptr};
  const QByteArray& Print() override {
    ++Prints;
    BuiltOn = QThread::currentThread();
    for (int i = 0; i < 500 && !WindowThreadRan; ++i) QThread::msleep(10);
    return Bytes;
  }
  const QByteArray& PDFStream() const override { return Bytes; }
  void LoadResStrings() override {}
};

// The report is built on a worker thread while the window's thread keeps running its events
// behind the application-modal progress window; a second create meanwhile starts nothing; the
// PDF handed back is shown.
TEST_F(TReportPage, TheReportIsBuiltOffTheWindowThreadBehindTheModalProgress) {
  TProbeReport* probe = nullptr;
  TShellParts parts;
  parts.Report = [&probe](Tdm&) {
    auto report = std::make_unique<TProbeReport>();
    report->Bytes = SmallPdf(3);
    probe = report.get();
    return report;
  };
  OpenSample(std::move(parts));
  ASSERT_NE(probe, nullptr);
  bool progressModal = false;
  bool modalShown = false;
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (probe->Prints == 0 || probe->WindowThreadRan) return;
    QWidget* modal = QApplication::activeModalWidget();
    progressModal = dynamic_cast<TfrmKorvantProgress*>(modal) != nullptr;
    modalShown = modal != nullptr && modal->isVisible();
    Page().actGeneratePrintoutExecute();
    probe->WindowThreadRan = true;
  });
  tick.start();
  Page().actGeneratePrintoutExecute();
  tick.stop();
  EXPECT_NE(probe->BuiltOn.load(), QThread::currentThread());
  EXPECT_TRUE(probe->WindowThreadRan);
  EXPECT_TRUE(progressModal);
  EXPECT_TRUE(modalShown);
  EXPECT_EQ(probe->Prints, 1);
  EXPECT_FALSE(Page().Building());
  EXPECT_EQ(Page().PageCount(), 3);
  EXPECT_TRUE(Scripted.Errors.empty());
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(dynamic_cast<TfrmKorvantProgress*>(w)) << "progress left";
}

// Bytes the viewer cannot open: "report not created", the view stays empty.
TEST_F(TReportPage, BytesTheViewerCannotOpenShowReportNotCreated) {
  TShellParts parts;
  parts.Report = [](Tdm&) {
    auto report = std::make_unique<TProbeReport>();
    report->Bytes = "%PDF-1.4 this is no document";
    report->WindowThreadRan = true;
    return report;
  };
  OpenSample(std::move(parts));
  Page().actGeneratePrintoutExecute();
  ASSERT_EQ(Scripted.Errors.size(), 1u);
  EXPECT_EQ(Scripted.Errors[0].first, ResText("TResCommon.ReportNotCreated"));
  EXPECT_FALSE(Page().ReportShown());
  EXPECT_FALSE(Page().btnSave->isEnabled());
  EXPECT_FALSE(Page().Building());
}

TEST_F(TReportPage, AChangedLoadReachesTheSavedReport) {
  // A sample whose proofs all hold, so that the report shows its load cases.
  OpenSample({}, "column_displacement_controlled.kvl");
  const auto text = [&](const std::string& aName) {
    const fs::path file = Installation.Root() / "out" / aName;
    Scripted.Files = {file.string()};
    Page().actGeneratePrintoutExecute();
    Page().btnSave->click();
    QProcess process;
    process.start("pdftotext", {QString::fromStdString(file.string()), "-"});
    process.waitForFinished(20000);
    return process.readAllStandardOutput().toStdString();
  };
  const std::string before = text("before.pdf");
  EXPECT_NE(before.find(Dm->Project().Name()), std::string::npos) << before;
  Dm->CurrentPosition()->FLoad.FValuesFinal[0]->FForceZ.SetValueAndUnit(-654.5, TForceUnit::fu_kN);
  Dm->AddParameterChange(3000);
  const std::string after = text("after.pdf");
  // The overview of the final load cases and the proofs of the case show the new force.
  EXPECT_NE(after.find("-654.5"), std::string::npos) << after;
  EXPECT_EQ(before.find("-654.5"), std::string::npos);
}

// A language change while a report is shown: the report is made again in the new language once
// the change has been dispatched. No page of the old report, no page count "-" and no option
// caption of the old language stays.
// The options' captions show whole in every language: the Polish ones are wider than the column.
TEST_F(TReportPage, TheOptionCaptionsShowWholeInEachLanguage) {
  OpenSample({}, "column_displacement_controlled.kvl");
  for (const int language : {2057, 1031, 1045}) {
    SCOPED_TRACE(language);
    Window->LanguageClick(language);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    for (const auto& state : Page().States) {
      const QLabel& caption = *state.Caption;
      const QString text = caption.text();
      ASSERT_FALSE(text.isEmpty());
      const QFontMetrics metrics(caption.font());
      const QRect room = caption.contentsRect();
      const QRect needed =
          metrics.boundingRect(QRect(0, 0, room.width(), 10000), caption.wordWrap() ? Qt::TextWordWrap : 0, text);
      EXPECT_LE(needed.width(), room.width()) << text.toStdString();
      EXPECT_LE(needed.height(), room.height()) << text.toStdString();
    }
  }
  Grab("print-page-polish.png");
}

TEST_F(TReportPage, ALanguageChangeMakesTheShownReportAgainInTheNewLanguage) {
  OpenSample({}, "column_displacement_controlled.kvl");
  Page().btnGeneratePrintout->click();
  ASSERT_TRUE(Page().ReportShown());
  const QString english = Page().FDocument->getAllText(0).text();
  Grab("print-page-before-language.png");
  Window->LanguageClick(1031);
  for (int i = 0; i < 200 && !Page().ReportShown(); ++i) QApplication::processEvents();
  Grab("print-page-after-language.png");
  ASSERT_TRUE(Page().ReportShown());
  const QString german = Page().FDocument->getAllText(0).text();
  // The footer of the first page, as the report's language writes it.
  EXPECT_TRUE(english.contains("Page 1 of"));
  EXPECT_TRUE(german.contains("Seite 1 von"));
  EXPECT_FALSE(german.contains("Page 1 of"));
  EXPECT_EQ(Page().liPageNo->text().toStdString(), ResText("TResCommon.&Of") + " " + std::to_string(Page().PageCount()));
  EXPECT_EQ(ResText("TResCommon.&Of"), "von");
  EXPECT_FALSE(Page().btnGeneratePrintout->isEnabled());
  for (const auto& state : Page().States) {
    ASSERT_EQ(state.RadioGroup->Count(), 3);
    EXPECT_EQ(state.RadioGroup->Item(0)->text().toStdString(), ResText("TResAnchor.AllLoadCases"));
    EXPECT_EQ(state.RadioGroup->Item(1)->text().toStdString(), ResText("TResAnchor.DecisiveLoadCase"));
    EXPECT_EQ(state.RadioGroup->Item(2)->text().toStdString(), ResText("TResAnchor.CustomLoadCases") + ":");
    for (int i = 0; i < state.CheckList->count(); ++i)
      EXPECT_EQ(state.CheckList->item(i)->text().toStdString().rfind(ResText("TResAnchor.LoadCaseShort") + " ", 0), 0u);
  }
  EXPECT_NE(ResText("TResAnchor.AllLoadCases"), "All load cases");
}

}  // namespace
}  // namespace korvant
