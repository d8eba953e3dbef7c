// The engineer's path through the main window on the sample catalogue, with the scripted
// dialogs only: open a project, raise a load until a proof fails and lower it again, change shoe
// and anchor, save, start anew and open again, create and save the report; and the same from a
// new project. After every step the result and message panels show what the run decided.
#include <QFile>
#include <QPdfDocument>
#include <QProcess>
#include <QPushButton>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "app/editors/AnchorEditorProduct.h"
#include "app/pages/ColumnFormLoad.h"
#include "app/pages/ColumnProduct.h"
#include "app/pages/ColumnStandard.h"
#include "app/pages/LoadGrid.h"
#include "app/pages/ReportPage.h"
#include "design/model/LengthValues.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ResultPanelSupport.h"

namespace korvant {
namespace {

using namespace apptest;

std::string SessionFileBytes(const fs::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string SessionToolOutput(const QString& aProgram, const QStringList& aArguments) {
  QProcess process;
  process.start(aProgram, aArguments);
  process.waitForFinished(30000);
  return process.readAllStandardOutput().toStdString();
}

struct TSession : ::testing::Test {
  TShellFixture Shell;
  TfrmColumnMain& Window() { return *Shell.Window; }
  Tdm& Dm() { return *Shell.Dm; }
  TfrmColumnResult& Results() { return dynamic_cast<TfrmColumnResult&>(Window().FormResult()); }
  TfrmColumnProduct& Products() { return dynamic_cast<TfrmColumnProduct&>(*Window().RibbonPages()[3]); }
  // The message page is a hidden top-level widget whose layout the window hosts.
  const TfrmColumnMessage& Messages() {
    for (QWidget* widget : QApplication::allWidgets())
      if (auto* panel = dynamic_cast<TfrmColumnMessage*>(widget)) return *panel;
    throw std::logic_error("no message panel");
  }
  // The panels show the current run; the messages are those of the run, most severe first.
  void ExpectPanelsShowTheRun() {
    ExpectPanelShows(Results(), Dm());
    std::size_t count = Dm().Result().GlobalPlausibilities.FItems.size();
    if (const TColumnCalcResultItem* result = Dm().CurrentColumnResult()) count += result->LocalPlausibilities.FItems.size();
    count += Dm().ProjectNotes().size();
    EXPECT_EQ(MessageTexts(Messages()).size(), count);
  }
  bool ShowsError() {
    const QStandardItemModel& model = Messages().Model();
    return model.rowCount() > 0 && model.item(0, 0)->data(Qt::UserRole).toInt() >= static_cast<int>(TSeverityType::Error);
  }
  // The final bars' largest position and the reddest colour among them.
  bool AnyFinalBarFailed() {
    for (const auto& line : TfrmColumnResult::Lines(Results().nbgFinalControl))
      if (line.Bar && line.Bar->value() == 100 && line.Bar->palette().color(QPalette::Highlight) == QColor(255, 0, 0))
        return true;
    return false;
  }
  // The user's pick of a gallery item (the refresh it causes may renew the gallery's items).
  static void Pick(TRibbonGallery& aGallery, std::int32_t aItemTag) {
    QAction* picked = nullptr;
    for (QAction* item : aGallery.Groups().front()->Items)
      if (ControlTag(item) == aItemTag) picked = item;
    ASSERT_NE(picked, nullptr) << aItemTag;
    picked->trigger();
  }
  TfrmColumnLoad& Loads() { return dynamic_cast<TfrmColumnLoad&>(*Window().RibbonPages()[4]); }
  // Nd of the current final load typed into the loads page's grid.
  void SetNd(double aKiloNewton) {
    const int row = Dm().CurrentPosition()->FLoad.FCurrentLoadFinalIndex;
    Loads().grdLoadValuesFinal->Model()->item(row, 2)->setText(QString::fromStdString(FormatFixed(aKiloNewton, 2)));
    QApplication::processEvents();
    ASSERT_DOUBLE_EQ(Dm().CurrentPosition()->FLoad.CurrentLoadFinal()->FForceZ.GetValueIn(TForceUnit::fu_kN), aKiloNewton);
  }
  void Grab(const std::string& aName) {
    QApplication::processEvents();
    EXPECT_TRUE(Window().grab().save(QString::fromStdString((TestOutput() / (aName + ".png")).string())));
  }
  void CreateAndCheckReport(const std::string& aName, const std::string& aNd) {
    // As the engineer reaches it: through the enabled Print item.
    EXPECT_TRUE(Window().btnPrint->isEnabled());
    TfrmColumnReport& report = Window().FormReport();
    report.OpenFile = [](const std::string&) {};
    Window().btnPrintClick();
    report.actGeneratePrintoutExecute();
    ASSERT_TRUE(report.ReportShown());
    const fs::path file = Shell.Installation.Root() / "out" / (aName + ".pdf");
    Shell.Scripted.Files = {file.string()};
    report.btnSave->click();
    QPdfDocument document;
    document.load(QString::fromStdString(file.string()));
    ASSERT_EQ(document.status(), QPdfDocument::Status::Ready);
    const std::string text = SessionToolOutput("pdftotext", {QString::fromStdString(file.string()), "-"});
    EXPECT_NE(text.find(Dm().Project().Name()), std::string::npos) << text;
    EXPECT_NE(text.find(Dm().CurrentPosition()->Name()), std::string::npos) << text;
    EXPECT_NE(text.find(aNd), std::string::npos) << text;
    const fs::path pages = TestOutput() / ("session-" + aName);
    SessionToolOutput("pdftoppm", {"-r", "60", "-png", QString::fromStdString(file.string()), QString::fromStdString(pages.string())});
    Window().rbvMain().Close();
  }
};

TEST_F(TSession, FromASampleProjectToTheReport) {
  {
    TKorvantRegistry registry;
    registry.SetWindowWidth(1280);
    registry.SetWindowHeight(800);
  }
  // The headed-stud sample without its uplift case (which fails by design), so that it starts
  // with every proof holding.
  const fs::path project = Shell.Installation.Root() / "projects" / "session.kvl";
  fs::create_directories(project.parent_path());
  fs::copy_file(fs::path(__FILE__).parent_path() / "data" / "session_headed_studs.kvl", project);
  Shell.Open({project.string()});
  Window().show();
  // 1. The sample's result.
  ExpectPanelsShowTheRun();
  Grab("session-opened");

  // 2. Nd raised on the loads page until a proof fails, then back.
  const double nd = Dm().CurrentPosition()->FLoad.CurrentLoadFinal()->FForceZ.GetValueIn(TForceUnit::fu_kN);
  ASSERT_TRUE(Window().btnPrint->isEnabled());
  ASSERT_FALSE(ShowsError());
  double raised = nd;
  for (int i = 0; i < 12 && !AnyFinalBarFailed(); ++i) SetNd(raised *= 2);
  ASSERT_TRUE(AnyFinalBarFailed()) << raised;
  ExpectPanelsShowTheRun();
  EXPECT_TRUE(ShowsError());
  EXPECT_FALSE(Window().btnPrint->isEnabled());
  Grab("session-failed");
  SetNd(nd);
  ExpectPanelsShowTheRun();
  EXPECT_FALSE(AnyFinalBarFailed());
  EXPECT_FALSE(ShowsError());
  EXPECT_TRUE(Window().btnPrint->isEnabled());

  // 3. Another shoe and another anchor family on the product page: the bars follow the new run.
  const auto before = ExpectedBars(Dm());
  Pick(*Products().galShoeSize, 2);
  ASSERT_EQ(Dm().CurrentPosition()->FProduct.FColumnShoeId, 2);
  Pick(*Products().galAnchorFamily, 3);
  ASSERT_EQ(Dm().CurrentPosition()->FProduct.FFamilyId, 3);
  ExpectPanelsShowTheRun();
  EXPECT_NE(ExpectedBars(Dm()), before);
  EXPECT_TRUE(Window().btnPrint->isEnabled()) << (MessageTexts(Messages()).empty() ? "" : MessageTexts(Messages()).front());
  SetNd(nd * 1.5);

  // 4. Save As, New (asks, as the project changed after the save), Open: saving again gives
  // the same bytes.
  const fs::path saved = Shell.Installation.Root() / "saved" / "session.kvl";
  fs::create_directories(saved.parent_path());
  Shell.Scripted.Files = {saved.string()};
  ASSERT_TRUE(Window().btnProjectSaveAsClick());
  SetNd(nd * 1.25);
  Shell.Scripted.Answers = {TMsgAnswer::No};
  Window().btnProjectNewClick();
  EXPECT_EQ(Shell.Scripted.Questions, 1);
  Shell.Scripted.Files = {saved.string()};
  Window().btnProjectOpenClick();
  ASSERT_EQ(Dm().ProjectFilePath(), saved.string());
  EXPECT_DOUBLE_EQ(Dm().CurrentPosition()->FLoad.CurrentLoadFinal()->FForceZ.GetValueIn(TForceUnit::fu_kN), nd * 1.5);
  ExpectPanelsShowTheRun();
  const fs::path again = Shell.Installation.Root() / "saved" / "again.kvl";
  Shell.Scripted.Files = {again.string()};
  ASSERT_TRUE(Window().btnProjectSaveAsClick());
  EXPECT_EQ(SessionFileBytes(again), SessionFileBytes(saved));

  // 5. The report with the changed Nd.
  CreateAndCheckReport("report", FormatShortest(nd * 1.5));
  Grab("session-main");
  EXPECT_TRUE(Shell.Scripted.Errors.empty());

  // In German the pages and panels speak German; the bars are those of the same run.
  Window().LanguageClick(LANG_GERMAN);
  ExpectPanelsShowTheRun();
  for (TRibbonTab* tab : {&Window().rtProduct, &Window().rtProductInfo, &Window().rtStart}) {
    Window().rbMain().SetActiveTab(*tab);
    Grab("session-de-" + tab->Name());
  }
  Window().rbMain().SetActiveTab(Window().rtProductInfo);
  Window().LanguageClick(LANG_ENGLISH_UK);
  Grab("session-en-rtProductInfo");
}

// A new project: the design standard, shoe, anchor family and a final load set on their pages
// (column and base member keep the new project's 400 × 400 mm column and its foundation); the
// panels show its run.
TEST_F(TSession, FromANewProject) {
  Shell.Open();
  ShowActive(Window());
  TAnchorParameterPosition& position = *Dm().CurrentPosition();
  // The standard decides whether the loads page shows the wind.
  auto& standard = dynamic_cast<TfrmColumnStandard&>(*Window().RibbonPages()[0]);
  Pick(standard.galStandard(), static_cast<int>(TDesignStandardType::EN1992_Pure));
  EXPECT_TRUE(Loads().barWind->Hidden());
  Pick(standard.galStandard(), static_cast<int>(TDesignStandardType::EN1992_DEU));
  EXPECT_EQ(position.FDesignStandard, TDesignStandardType::EN1992_DEU);
  EXPECT_FALSE(Loads().barWind->Hidden());
  Pick(*Products().galShoeSize, 3);
  Pick(*Products().galAnchorFamily, 1);
  ASSERT_EQ(position.FProduct.FColumnShoeId, 3);
  ASSERT_NE(Dm().CurrentAnchor(), nullptr);
  SetNd(-800);
  ASSERT_NE(Dm().CurrentColumnResult(), nullptr);
  ExpectPanelsShowTheRun();
  CreateAndCheckReport("new-project", FormatShortest(-800));
}

}  // namespace
}  // namespace korvant
