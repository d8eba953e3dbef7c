// The result and message panels on the data module's column result: what each bar shows
// (value, text, colour) for hand-built results and for a real run, when bars are left out, the
// group captions, and the order of the messages.
#include <QLabel>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QToolBox>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "app/pages/ColumnMessage.h"
#include "app/pages/ColumnResult.h"
#include "core/FormatSettings.h"
#include "design/results/ColumnUtils.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ResultPanelSupport.h"

namespace korvant {
namespace {

using apptest::SampleProject;
using apptest::TInstallation;

constexpr double cInf = std::numeric_limits<double>::infinity();

struct TBarCase {
  double Value;
  const char* Text;
  QColor Color;
  int Position;
};

// Colours by hand from green (0) over yellow (50) to red (100): below 50 red = trunc(255·v/50),
// from 50 on green = trunc(255·(1 − (v − 50)/50)).
TEST(ResultBars, ValueTextColourAndPosition) {
  apptest::RequireApplication();
  const TBarCase cases[] = {
      {50, "50.0 %", QColor(255, 255, 0), 50},    // yellow
      {25, "25.0 %", QColor(127, 255, 0), 25},    // 255·0.5 = 127.5 → 127
      {75, "75.0 %", QColor(255, 127, 0), 75},    // 255·0.5 → 127
      {0, "0.0 %", QColor(0, 255, 0), 0},
      {99.96, "100.0 %", QColor(255, 0, 0), 99},  // passed: the bar is not full although the text rounds
      {120, "120.0 %", QColor(255, 0, 0), 100},   // red and full
      {cInf, "\u221E", QColor(255, 0, 0), 100},
      {std::nan(""), "\u221E", QColor(255, 0, 0), 100},  // never shown as a number
  };
  TInstallation installation;
  Tdm dm({}, installation.Db().string());
  TfrmColumnResult panel(dm);
  QWidget group;
  new QVBoxLayout(&group);
  for (const TBarCase& c : cases) {
    QProgressBar* bar = panel.AddResultBar(&group, "proof", c.Value);
    EXPECT_EQ(bar->text().toStdString(), c.Text) << c.Value;
    EXPECT_EQ(bar->value(), c.Position) << c.Value;
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->palette().color(QPalette::Highlight), c.Color) << c.Value;
  }
  const TFormatSettingsScope german(TFormatSettings::German());
  EXPECT_EQ(TfrmColumnResult::BarText(120).toStdString(), "120,0 %");
}

// A data module on a sample project whose column result the tests build by hand.
struct TResultPanelFixture : ::testing::Test {
  TInstallation Installation;
  Tdm Dm{{SampleProject("column_headed_studs.kvl").string()}, Installation.Db().string()};
  TfrmColumnResult Panel{Dm};

  TAnchorParameterPosition& Position() { return *Dm.CurrentPosition(); }
  TColumnCalcResultItem& NewResult() {
    Dm.Result().ResultList.Clear();
    return *Dm.Result().ResultList.New();
  }
  using TLine = std::pair<std::string, std::string>;  // caption, bar text ("" for a text line)
  std::vector<TLine> Shown(QWidget* aGroup) {
    Panel.FillResults();
    std::vector<TLine> lines;
    for (const auto& line : TfrmColumnResult::Lines(aGroup))
      lines.emplace_back(line.Caption->text().toStdString(), line.Bar ? line.Bar->text().toStdString() : "");
    return lines;
  }
  std::string Caption(int aPage) { return Panel.nbResult->itemText(aPage).toStdString(); }
};

TEST_F(TResultPanelFixture, WithoutResultBothGroupsSayNotAvailable) {
  Dm.Result().ResultList.Clear();
  const std::vector<TLine> none = {{"Calculation result not available", ""}};
  EXPECT_EQ(Shown(Panel.nbgFinalControl), none);
  EXPECT_EQ(Shown(Panel.nbgMountingControl), none);
  EXPECT_EQ(Caption(0), "Final state");
  EXPECT_EQ(Caption(1), "Mounting state");
  EXPECT_TRUE(Panel.nbResult->widget(0)->isAncestorOf(Panel.nbgFinalControl));  // final first
}

TEST_F(TResultPanelFixture, SafetyFactorFireAndBendingBarsOnlyWhereTheyApply) {
  TColumnCalcResultItem& result = NewResult();
  // Final: one case with safety factors 2 and 4 → 10000/2/101 = 49.50 %, 10000/4/101 = 24.75 %.
  auto& s2 = *result.ColumnResultListS2.New();
  s2.SaftyFactor = 2;
  s2.SaftyFactorJoint = 4;
  Position().FLoad.CurrentLoadFinal()->FForceZ.SetValueAndUnit(-100, TForceUnit::fu_kN);
  Position().FLoad.FFire.FValues.SetValuesType(TLoadsType::design);  // all zero: no fire bar
  // Mounting: column bending 0 (no bar), joint bending 42 %.
  auto& s1 = *result.ColumnResultListS1.New();
  s1.BendingResultJoint.Utilisation = 42;
  const std::vector<TLine> final = {{"Safety factor column", "49.5 %"}, {"Safety factor joint", "24.8 %"}};
  EXPECT_EQ(Shown(Panel.nbgFinalControl), final);
  EXPECT_EQ(Shown(Panel.nbgMountingControl), (std::vector<TLine>{{"Bending design of the joint", "42.0 %"}}));
  // The hints give the safety factors themselves, as the report prints them, and 1/SF:
  // 1/2 = 50.0 %, 1/4 = 25.0 %.
  const std::vector<TfrmColumnResult::TResultLine> lines = TfrmColumnResult::Lines(Panel.nbgFinalControl);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Bar->toolTip().toStdString(),
            "Safety factor SF = 2.00; 1/SF = 50.0 %. The bar shows 100 % / (1.01 · SF).");
  EXPECT_EQ(lines[1].Bar->toolTip().toStdString(),
            "Safety factor SF = 4.00; 1/SF = 25.0 %. The bar shows 100 % / (1.01 · SF).");
  EXPECT_EQ(lines[1].Caption->toolTip(), lines[1].Bar->toolTip());
  // The first case is decisive in both groups.
  EXPECT_EQ(Caption(0), "Final state (LC 1)");
  EXPECT_EQ(Caption(1), "Mounting state (LC 1)");

  // An all-zero final load: no safety-factor bars.
  TLoad& load = *Position().FLoad.CurrentLoadFinal();
  for (auto* force : {&load.FForceX, &load.FForceY, &load.FForceZ}) force->SetValueAndUnit(0, TForceUnit::fu_kN);
  for (auto* moment : {&load.FMomentX, &load.FMomentY, &load.FMomentZ}) moment->SetValueAndUnit(0, TMomentUnit::mu_kNm);
  ASSERT_TRUE(load.IsZero());
  EXPECT_EQ(Shown(Panel.nbgFinalControl), (std::vector<TLine>{{"Calculation result not available", ""}}));

  // No final case: the safety factor is +∞ and shows 0; a fire load without fire cases shows 0.
  result.ColumnResultListS2.Clear();
  Position().FLoad.CurrentLoadFinal()->FForceZ.SetValueAndUnit(-100, TForceUnit::fu_kN);
  Position().FLoad.FFire.FValues[0]->FForceZ.SetValueAndUnit(-50, TForceUnit::fu_kN);
  const std::vector<TLine> noCase = {{"Safety factor column", "0.0 %"},
                                     {"Safety factor joint", "0.0 %"},
                                     {"Bending design joint under fire", "0.0 %"}};
  EXPECT_EQ(Shown(Panel.nbgFinalControl), noCase);
  EXPECT_EQ(Caption(0), "Final state");
}

// A real run: every bar is a decisive proof of the result, in its order, with its utilisation.
TEST_F(TResultPanelFixture, BarsAreTheDesignResultsOfARun) {
  apptest::TShellFixture shell;
  shell.Open({SampleProject("column_headed_studs.kvl").string()});
  auto& panel = dynamic_cast<TfrmColumnResult&>(shell.Window->FormResult());
  ASSERT_NE(shell.Dm->CurrentColumnResult(), nullptr);
  apptest::ExpectPanelShows(panel, *shell.Dm);
  QWidget* host = panel.lcMain();
  host->resize(260, 700);
  EXPECT_TRUE(host->grab().save(QString::fromStdString((apptest::TestOutput() / "result-panel.png").string())));
}

// ---- messages -------------------------------------------------------------------------------

struct TMessagePanelFixture : ::testing::Test {
  TInstallation Installation;
  Tdm Dm{{}, Installation.Db().string()};
  TfrmColumnMessage Panel{Dm};

  std::vector<std::pair<int, std::string>> Rows() {
    Panel.NotifyChange(0);
    std::vector<std::pair<int, std::string>> rows;
    const QStandardItemModel& model = Panel.Model();
    for (int r = 0; r < model.rowCount(); ++r)
      rows.emplace_back(model.item(r, 0)->data(Qt::UserRole).toInt(), model.item(r, 1)->text().toStdString());
    return rows;
  }
};

TEST_F(TMessagePanelFixture, EmptyShowsNoRows) {
  Dm.Result().GlobalPlausibilities.FItems.clear();
  Dm.Result().ResultList.Clear();
  EXPECT_TRUE(Rows().empty());
}

TEST_F(TMessagePanelFixture, MostSevereFirstGlobalBeforeLocalAmongEquals) {
  using S = TSeverityType;
  auto& global = Dm.Result().GlobalPlausibilities;
  global.FItems.clear();
  Dm.Result().ResultList.Clear();
  global.AddItem(S::Warning, "global warning b");
  global.AddItem(S::Error, "global error");
  global.AddItem(S::Warning, "global warning a");
  // Without a current result only the global messages.
  EXPECT_EQ(Rows(), (std::vector<std::pair<int, std::string>>{
                        {3, "global error"}, {2, "global warning b"}, {2, "global warning a"}}));
  auto& local = Dm.Result().ResultList.New()->LocalPlausibilities;
  local.AddItem(S::Note, "local note");
  local.AddItem(S::Warning, "local warning");
  local.AddItem(S::Fatal, "local fatal");
  EXPECT_EQ(Rows(), (std::vector<std::pair<int, std::string>>{{4, "local fatal"},
                                                              {3, "global error"},
                                                              {2, "global warning b"},
                                                              {2, "global warning a"},
                                                              {2, "local warning"},
                                                              {0, "local note"}}));
  // Each row has its severity's symbol.
  for (int r = 0; r < Panel.Model().rowCount(); ++r) EXPECT_FALSE(Panel.Model().item(r, 0)->icon().isNull());
  QWidget* host = Panel.lcMain();
  host->resize(400, 160);
  EXPECT_TRUE(host->grab().save(QString::fromStdString((apptest::TestOutput() / "message-panel.png").string())));
}

}  // namespace
}  // namespace korvant
