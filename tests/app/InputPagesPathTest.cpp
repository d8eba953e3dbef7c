// The engineer's path through the input pages in the program's main window: a new Nd typed into
// the final-load grid in kN reaches the model, marks the project changed and runs the
// calculation once; pasting text that is no list of load cases shows the message and keeps
// every load. The four pages are grabbed in English and German into the test output.
#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "app/pages/ColumnFormLoad.h"
#include "app/shell/ColumnParts.h"
#include "core/FormatSettings.h"
#include "design/results/ColumnCalcResult.h"
#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

using apptest::SampleProject;
using apptest::ShowActive;
using apptest::TestOutput;
using apptest::TShellFixture;

// The real calculation, counting its runs.
class TCountingInputCalc : public IColumnCalculation {
 public:
  TCountingInputCalc(Tdm& aDm, int& aRuns) : FCalc(aDm), FRuns(aRuns) {}
  void NotifyChange(std::int32_t aTag) override {
    ++FRuns;
    FCalc.NotifyChange(aTag);
  }

 private:
  TColumnCalcRunner FCalc;
  int& FRuns;
};

TEST(InputPagesPath, TypedNdReachesTheCalculationAndAStrayPasteChangesNothing) {
  TShellFixture shell;
  int runs = 0;
  TShellParts parts;
  parts.Calc = [&runs](Tdm& aDm) { return std::make_unique<TCountingInputCalc>(aDm, runs); };
  shell.Open({shell.Installation.CopyProject("column_headed_studs.kvl").string()}, std::move(parts));
  TfrmColumnMain& window = *shell.Window;
  ShowActive(window);
  window.rbMain().SetActiveTab(window.rtLoad);
  auto* loads = dynamic_cast<TfrmColumnLoad*>(window.RibbonPages()[4]);
  ASSERT_NE(loads, nullptr);
  Tdm& dm = *shell.Dm;
  ASSERT_FALSE(dm.ProjectChanged());
  TLoadList& final = dm.CurrentPosition()->FLoad.FValuesFinal;
  ASSERT_EQ(final.size(), 2u);
  const double upliftNd = final[1]->FForceZ.GetValueIn(TForceUnit::fu_kN);

  // The decisive proofs as the result panel lists them.
  auto proofs = [&dm] {
    std::string text;
    TProofInfoList list;
    if (dm.CurrentColumnResult()) dm.CurrentColumnResult()->GetProofInfo(list, *dm.CurrentPosition());
    for (const auto& proof : list) text += proof->ProofClassName + " " + std::to_string(proof->Utilisation) + "\n";
    return text;
  };
  const std::string before = proofs();
  ASSERT_FALSE(before.empty());
  runs = 0;
  loads->grdLoadValuesFinal->Model()->item(0, 2)->setText("-1750.5");
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(final[0]->FForceZ.GetValueIn(TForceUnit::fu_kN), -1750.5);
  EXPECT_TRUE(dm.ProjectChanged());
  EXPECT_EQ(runs, 1);
  EXPECT_NE(proofs(), before);
  EXPECT_EQ(loads->grdLoadValuesFinal->Model()->item(0, 2)->text(), "-1750.50");

  loads->grdLoadValuesFinal->setFocus();
  QApplication::processEvents();
  QGuiApplication::clipboard()->setText("abc");
  runs = 0;
  loads->miPasteLoadCases->trigger();
  ASSERT_EQ(shell.Scripted.Errors.size(), 1u);
  EXPECT_EQ(shell.Scripted.Errors[0].first.substr(0, 33), "The clipboard holds no load cases");
  ASSERT_EQ(final.size(), 2u);
  EXPECT_DOUBLE_EQ(final[0]->FForceZ.GetValueIn(TForceUnit::fu_kN), -1750.5);
  EXPECT_DOUBLE_EQ(final[1]->FForceZ.GetValueIn(TForceUnit::fu_kN), upliftNd);
  EXPECT_EQ(final[0]->FName, "Final compression");
  EXPECT_EQ(runs, 0);
  shell.Dm->SetProjectChanged(false);
}

TEST(InputPagesPath, PagesGrabbedInEnglishAndGerman) {
  TShellFixture shell;
  shell.Open({shell.Installation.CopyProject("column_headed_studs.kvl").string()});
  TfrmColumnMain& window = *shell.Window;
  ShowActive(window);
  window.resize(1400, 420);
  for (const auto& [language, suffix] : {std::pair{LANG_ENGLISH_UK, "en"}, std::pair{LANG_GERMAN, "de"}}) {
    window.LanguageClick(language);
    for (TRibbonTab* tab : {&window.rtBase, &window.rtFixture, &window.rtLoad, &window.rtFire}) {
      window.rbMain().SetActiveTab(*tab);
      QApplication::processEvents();
      const QImage picture = window.grab().toImage();
      EXPECT_TRUE(picture.save(
          QString::fromStdString((TestOutput() / ("input-" + tab->Name() + "-" + suffix + ".png")).string())));
    }
  }
  window.LanguageClick(LANG_ENGLISH_UK);
  EXPECT_FALSE(shell.Dm->ProjectChanged());
}

}  // namespace
}  // namespace korvant
