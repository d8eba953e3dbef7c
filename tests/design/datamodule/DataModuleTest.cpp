// The data modules: the change-tag rules and the order of the change queue, and the central data
// module on the sample catalogue: start-up with and without a project file, the current column
// shoe and anchor, the derived cover and bars, the lap and anchor lengths and the fire table.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "design/datamodule/CustomDataModule.h"
#include "design/anchor/LocalPlausibilityEN1992_4Ex.h"
#include "persist/KorvantUtils.h"
#include "persist/TempFolder.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

TEST(DataModuleTags, ChangeTagTable) {
  const struct {
    std::int32_t Tag;
    bool Changed, Holes, Outline, Report;
  } rows[] = {
      {0, false, true, false, false},     {1, false, false, false, false},   {1000, false, true, false, false},
      {1001, true, false, false, false},  {1021, false, false, false, false}, {1999, true, false, false, false},
      {2000, true, false, true, false},   {2002, true, false, true, false},  {2003, true, false, false, false},
      {4003, true, false, false, false},  {4004, true, false, true, false},  {4015, true, false, true, false},
      {4016, true, false, false, false},  {5004, true, true, false, false},  {5999, true, false, false, false},
      {6000, false, false, false, true},  {6009, false, false, false, true}, {6010, true, false, false, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Tag);
    EXPECT_EQ(Tdm::MarksProjectChanged(r.Tag), r.Changed);
    EXPECT_EQ(Tdm::RebuildsHoles(r.Tag), r.Holes);
    EXPECT_EQ(Tdm::RebuildsBaseOutline(r.Tag), r.Outline);
    EXPECT_EQ(Tdm::IsReportTag(r.Tag), r.Report);
  }
}

TEST(DataModuleTags, ATagReportedFromTheHandlerRunsAfterTheCurrentOne) {
  TTempFolder temp("korvant-dm");
  TPlatformFoldersScope folders(TPlatformFolders::BelowRoot(temp.Root));
  TdmKorvant dm((temp.Root / "none.db").string());
  EXPECT_EQ(dm.SkinName(), "KorvantSkin");
  std::vector<std::int32_t> handled;
  int depth = 0, deepest = 0;
  dm.SetOnParameterChange([&](std::int32_t aTag) {
    deepest = std::max(deepest, ++depth);
    handled.push_back(aTag);
    if (aTag == 1) {
      dm.AddParameterChange(2);
      dm.AddParameterChange(2);  // a tag already waiting is queued again
    }
    --depth;
  });
  dm.AddParameterChange(1);
  EXPECT_EQ(handled, (std::vector<std::int32_t>{1, 2, 2}));
  EXPECT_EQ(deepest, 1);
}

// The modulus factor follows the fitted polynomial up to its minimum and stays there above it;
// the polynomial itself rises again behind the minimum. Hand values, term by term from the sixth
// power down to the constant:
//   20 °C:  1.28e-10 − 2.56e-8 + 1.6e-6 − 8e-6 − 0.0016 + 0.002 + 1.0056 = 1.005993574528
//   400 °C: 0.008192 − 0.08192 + 0.256 − 0.064 − 0.64 + 0.04 + 1.0056 = 0.523872
//   500 °C: 0.03125 − 0.25 + 0.625 − 0.125 − 1 + 0.05 + 1.0056 = 0.33685
//   800 °C: 0.524288 − 2.62144 + 4.096 − 0.512 − 2.56 + 0.08 + 1.0056 = 0.012448
// The minimum: the derivative 1.2e-17 T^5 − 4e-14 T^4 + 4e-11 T^3 − 3e-9 T^2 − 8e-6 T + 1e-4
// changes sign between 828 °C (−5.05e-6) and 829 °C (+1.62e-6); at 828.757 °C the polynomial is
// 0.0096882. Beyond it the polynomial would give 1.062882 − 4.72392 + 6.561 − 0.729 − 3.24 + 0.09
// + 1.0056 = 0.026562 at 900 °C, 0.439008 at 1200 °C and 1298602 at 10000 °C, the temperature of a
// position without an applying fire row.
TEST(DataModuleFire, FactorPolynomialUpToItsMinimum) {
  struct TFireFactorCase {
    double Temperature, Expected, Tolerance;
  };
  for (const TFireFactorCase& c : {TFireFactorCase{0, 1.0056, 1e-12},
                                   {20, 1.005993574528, 1e-12},
                                   {400, 0.523872, 1e-12},
                                   {500, 0.33685, 1e-12},
                                   {800, 0.012448, 1e-12},
                                   {828.757, 0.0096882, 5e-8},
                                   {900, 0.0096882, 5e-8},
                                   {1200, 0.0096882, 5e-8},
                                   {10000, 0.0096882, 5e-8}}) {
    SCOPED_TRACE(c.Temperature);
    EXPECT_NEAR(Tdm::FireFactorE(c.Temperature), c.Expected, c.Tolerance);
  }
  // It never rises with the temperature over the range of fire temperatures.
  for (double t = 20; t < 10000; t += 0.5) ASSERT_LE(Tdm::FireFactorE(t + 0.5), Tdm::FireFactorE(t)) << t;
}

#ifdef KORVANT_SAMPLE_DB

class DataModule : public ::testing::Test {
 protected:
  std::unique_ptr<Tdm> Start(const std::vector<std::string>& aArguments = {}) {
    return std::make_unique<Tdm>(aArguments, KORVANT_SAMPLE_DB);
  }
  fs::path File(const std::string& aName) const { return FTemp.Root / aName; }

  TTempFolder FTemp{"korvant-dm"};
  TPlatformFoldersScope FFolders{TPlatformFolders::BelowRoot(FTemp.Root)};
};

TEST_F(DataModule, StartsWithANewProjectAndDerivesACompleteDefaultPosition) {
  auto dm = Start();
  EXPECT_EQ(dm->Project().FPositions.Count(), 1);
  EXPECT_EQ(dm->ProjectFilePath(), "");
  EXPECT_FALSE(dm->ProjectChanged());
  EXPECT_EQ(dm->StartupMessage(), "");
  // The shoes are read, the current anchor waits for the first tag.
  EXPECT_EQ(dm->CurrentAnchor(), nullptr);

  dm->NotifyChange(1000);
  EXPECT_FALSE(dm->ProjectChanged());
  TAnchorParameterPosition& position = *dm->CurrentPosition();
  // Default shoe 3 of the sample: M24, minimum edge distance 70 mm, standard joint 50 mm,
  // front bar 16 mm: edge distance 40 + 8 = 48 mm, corner distance 50 + 16 = 66 mm.
  const TDbColumnShoe* shoe = dm->CurrentColumnShoe();
  ASSERT_NE(shoe, nullptr);
  EXPECT_EQ(shoe->Id(), 3);
  EXPECT_EQ(dm->StdMountingDistance(), 50);
  EXPECT_EQ(dm->MinAnchorEdgeDistance(), 70);
  EXPECT_EQ(position.FProduct.FSize, 24);
  ASSERT_NE(dm->CurrentAnchor(), nullptr);
  EXPECT_EQ(dm->CurrentAnchor()->Durchmesser, "M24");
  EXPECT_TRUE(dm->CurrentAnchor()->IsBetonGerissen());
  EXPECT_EQ(dm->CurrentAnchorByFamilyList()->First(), dm->CurrentAnchor());
  EXPECT_EQ(dm->CurrentAnchorByMaterialList(), dm->CurrentAnchorByFamilyList());

  // Four shoes on the 400 mm column, 70 mm in from the outline: holes at ±130 mm.
  const auto& holes = position.FFixture.FHoles;
  ASSERT_EQ(holes.Count(), 4);
  EXPECT_DOUBLE_EQ(holes[0]->Fx, -130);
  EXPECT_DOUBLE_EQ(holes[0]->Fy, -130);
  // Cover: corner distance 66 + smaller hole edge distance 0 − stirrup 10 = 56 mm.
  EXPECT_DOUBLE_EQ(InMm(position.FFixture.FReinforcement.FCover), 56);
  // Bars: offset 28/2 − 70 + 66 = 10 mm outwards from each hole along its angle's signs
  // (the first hole points at 45°, inwards, so its bar moves to (−120, −120)).
  const auto& bars = position.FFixture.FReinforcement.FBars;
  ASSERT_EQ(bars.Count(), 4);
  EXPECT_DOUBLE_EQ(bars[0]->Fx, -120);
  EXPECT_DOUBLE_EQ(bars[0]->Fy, -120);
}

TEST_F(DataModule, WithoutAShoeTheDefaultsApplyAndNothingIsDereferenced) {
  auto dm = Start();
  TAnchorParameterPosition& position = *dm->CurrentPosition();
  dm->NotifyChange(1000);
  const double cover = InMm(position.FFixture.FReinforcement.FCover);
  position.FProduct.FColumnShoeId = 999;  // not in the catalogue
  dm->NotifyChange(5004);
  EXPECT_TRUE(dm->ProjectChanged());
  EXPECT_EQ(dm->CurrentColumnShoe(), nullptr);
  EXPECT_EQ(dm->StdMountingDistance(), 50);
  EXPECT_EQ(dm->MinMountingDistance(), 0);
  EXPECT_EQ(dm->MinAnchorEdgeDistance(), 0);
  EXPECT_EQ(InMm(dm->GetSelectedOverlapLength()), 0);
  EXPECT_EQ(dm->GetFireTemperature(), 10000);
  EXPECT_EQ(dm->GetFireFactor(), 0);
  EXPECT_EQ(InMm(position.FFixture.FReinforcement.FCover), cover);  // kept without a shoe

  // A project without a current position: every tag is taken, no anchor is current.
  dm->Project().FPositions.Clear();
  EXPECT_EQ(dm->CurrentPosition(), nullptr);
  for (std::int32_t tag : {0, 1000, 2000, 4004, 5004, 6001, 1234}) dm->NotifyChange(tag);
  EXPECT_EQ(dm->CurrentAnchor(), nullptr);
  EXPECT_EQ(dm->CurrentColumnShoe(), nullptr);  // the last cached shoe: none
  EXPECT_EQ(InMm(dm->GetSelectedAnchorLength()), 0);
}

TEST_F(DataModule, TwoShoesGiveSixBarsCounterClockwise) {
  auto dm = Start();
  TAnchorParameterPosition& position = *dm->CurrentPosition();
  // Two shoes side by side (two hole columns) and one above the other (one hole column).
  for (int columns : {2, 1}) {
    SCOPED_TRACE(columns);
    // The two-shoe layout sets them side by side; a free layout takes one column of two.
    if (columns == 2) {
      position.FFixture.SetLayout(TAnchorGroupLayout::agl_2);
    } else {
      position.FFixture.SetLayout(TAnchorGroupLayout::agl_Custom);
      position.FFixture.SetHoleCountX(1);
    }
    dm->NotifyChange(5004);
    ASSERT_EQ(position.FFixture.FHoleCountX, columns);
    ASSERT_EQ(position.FFixture.FHoles.Count(), 2);
    const auto& bars = position.FFixture.FReinforcement.FBars;
    ASSERT_EQ(bars.Count(), 6);
    // Walking the bars in order encloses the section counter-clockwise: positive area.
    double twiceArea = 0;
    for (int i = 0; i < 6; ++i) {
      const auto& a = *bars[i];
      const auto& b = *bars[(i + 1) % 6];
      twiceArea += a.Fx * b.Fy - b.Fx * a.Fy;
    }
    EXPECT_GT(twiceArea, 0);
  }
}

// A column lap of aLength mm (the shoe's anchor bar) in the load case; returns its item.
TNachweisOverlapJointItem& SetColumnLap(TColumnCalcResultS1& aLoadCase, double aLength) {
  auto* lap = aLoadCase.ColumnReinforcement.New<TNachweisOverlapJointColumn>();
  TNachweisOverlapJointItem* item = lap->FList.Add(std::make_unique<TNachweisOverlapJointItem>());
  item->FL0_AnchorBar = Millimetres(aLength);
  return *item;
}

TEST_F(DataModule, LapLengthAndReport) {
  auto dm = Start();
  dm->NotifyChange(1000);
  // Shoe 3: lap length 50 × 16 = 800 mm.
  EXPECT_EQ(InMm(dm->GetSelectedOverlapLength()), 800);
  EXPECT_FALSE(dm->ReportEnabled());
  TColumnCalcResultItem* item = dm->Result().ResultList.New();
  TColumnCalcResultS1* loadCase = item->ColumnResultListS1.New();
  TNachweisOverlapJointItem& lap = SetColumnLap(*loadCase, 950);
  EXPECT_EQ(InMm(dm->GetSelectedOverlapLength()), 950);
  lap.FL0_AnchorBar = Millimetres(600);
  EXPECT_EQ(InMm(dm->GetSelectedOverlapLength()), 800);
  EXPECT_TRUE(dm->ReportEnabled());
  // A bolt proof above 105 % blocks the report; an error of the run blocks it as well.
  loadCase->ColumnShoeProofs.New<TNachweisBolzen>()->FUtilisation = 106;
  EXPECT_FALSE(dm->ReportEnabled());
  loadCase->ColumnShoeProofs.clear();
  EXPECT_TRUE(dm->ReportEnabled());
  dm->Result().GlobalPlausibilities.AddError("stop");
  EXPECT_FALSE(dm->ReportEnabled());
}

TEST_F(DataModule, FireTableOfTheCurrentShoe) {
  auto dm = Start();
  TAnchorParameterPosition& position = *dm->CurrentPosition();
  dm->NotifyChange(1000);
  // R90 on the 400 mm column: the shoe's rows for 250, 300 and 400 mm apply (540, 470, 400 °C);
  // the smallest temperature counts.
  EXPECT_EQ(dm->GetFireTemperature(), 400);
  EXPECT_NEAR(dm->GetFireFactorE(), 0.523872, 1e-12);
  // A 280 mm column reaches only the 250 mm row.
  position.FFixture.SetOutline(280, 280, false);
  EXPECT_EQ(dm->GetFireTemperature(), 540);
  // No row of the class: the temperature that stops the column checks.
  position.FLoad.FFire.FResistanceClass = TFireResistanceClassType::R240;
  EXPECT_EQ(dm->GetFireTemperature(), 10000);
  EXPECT_EQ(dm->GetFireFactor(), 0);
  EXPECT_NEAR(dm->GetFireFactorE(), 0.0096882, 5e-8);  // the polynomial's minimum, not its 1298602
  // The column-shoe checks read the same current values.
  const TColumnShoeCheckInputs inputs = TColumnShoeCheckInputs::FromDataModule(*dm);
  EXPECT_EQ(inputs.Position, &position);
  EXPECT_EQ(inputs.Shoe, dm->CurrentColumnShoe());
  EXPECT_EQ(inputs.FireFactor, 0);
}

TEST_F(DataModule, StartUpFromTheCommandLine) {
  TColumnParameterProject saved;
  saved.Init();
  saved.FName = "From file";
  saved.SaveToFile(File("good.kvl").string());
  {
    auto dm = Start({File("good.kvl").string()});
    EXPECT_EQ(dm->Project().FName, "From file");
    EXPECT_EQ(dm->ProjectFilePath(), File("good.kvl").string());
    EXPECT_EQ(dm->StartupMessage(), "");
  }
  {
    auto dm = Start({File("missing.kvl").string()});
    EXPECT_EQ(dm->Project().FPositions.Count(), 1);
    EXPECT_EQ(dm->ProjectFilePath(), "");
    EXPECT_EQ(dm->StartupMessage(), "");
  }
  // A file with data this version does not know opens, and the start-up message names it.
  std::ofstream(File("newer.kvl"), std::ios::binary)
      << R"({"AppName":"Column","FName":"Newer","FShareLink":"x","FPositions":{"@Items":[{"FName":"p",)"
         R"("@Type":"Anchor.Parameter.Position.TAnchorParameterPosition"}]}})";
  {
    auto dm = Start({File("newer.kvl").string()});
    EXPECT_EQ(dm->Project().FName, "Newer");
    EXPECT_EQ(dm->ProjectFilePath(), File("newer.kvl").string());
    EXPECT_NE(dm->StartupMessage().find("does not know: FShareLink;"), std::string::npos) << dm->StartupMessage();
  }
  // Damaged and foreign files: a new project, and the reason.
  for (const char* text : {"{\"AppName\":\"Column\",", "{\"AppName\":\"Beam\"}"}) {
    std::ofstream(File("bad.kvl"), std::ios::binary) << text;
    auto dm = Start({File("bad.kvl").string()});
    EXPECT_EQ(dm->Project().FPositions.Count(), 1);
    EXPECT_EQ(dm->Project().FCurrentPositionIndex, 0);
    EXPECT_EQ(dm->ProjectFilePath(), "");
    EXPECT_NE(dm->StartupMessage(), "");
  }
}

TEST_F(DataModule, AnchorLengthOfBondedAndHeadedAnchors) {
  auto dm = Start();
  TAnchorParameterPosition& position = *dm->CurrentPosition();
  position.FProduct.FFamilyId = 2;  // the bonded rods of the sample
  dm->NotifyChange(1000);
  const TDuebel_EN1992_4Mechanical* anchor = dm->CurrentAnchor();
  ASSERT_NE(anchor, nullptr);
  ASSERT_EQ(anchor->Familie()->Krafteinleitung, TKrafteinleitungType::Verbundanker);
  const TDuebelArtikel& article = *anchor->DuebelArtikel->First();
  const double l = article.l, washer = article.HoeheUScheibe;
  ASSERT_GT(l - washer, 35);
  // Without a column result the article's length.
  EXPECT_EQ(InMm(dm->GetSelectedAnchorLength()), l);
  // The free length reaches through the 35 mm cover into a lap of 0 mm and fits the 650 mm
  // member (35 + free <= 650): the article's length.
  TColumnCalcResultItem* item = dm->Result().ResultList.New();
  EXPECT_EQ(InMm(dm->GetSelectedAnchorLength()), l);
  // A lap of 2000 mm is beyond the free length: washer height + 35 + 2000.
  TColumnCalcResultS1* loadCase = item->ColumnResultListS1.New();
  auto* baseLap = loadCase->ColumnReinforcement.New<TNachweisOverlapJointBase>();
  baseLap->FList.Add(std::make_unique<TNachweisOverlapJointItem>())->FL0_AnchorBar = Millimetres(2000);
  EXPECT_EQ(InMm(dm->GetSelectedAnchorLength()), washer + 2035);
  // A member too thin for the free length: the same shortened length.
  baseLap->FList.front()->FL0_AnchorBar = Millimetres(0);
  position.FBase.FThickness = Millimetres(l - washer + 34);
  EXPECT_EQ(InMm(dm->GetSelectedAnchorLength()), washer + 35);
  // Headed bolts always take the article's length.
  position.FProduct.FFamilyId = 1;
  dm->NotifyChange(1000);
  ASSERT_NE(dm->CurrentAnchor(), nullptr);
  EXPECT_EQ(InMm(dm->GetSelectedAnchorLength()), dm->CurrentAnchor()->DuebelArtikel->First()->l);
}

TEST_F(DataModule, TheDataModuleAnswersThePositionInputsWhileItLives) {
  {
    auto dm = Start();
    dm->NotifyChange(1000);
    EXPECT_EQ(&PositionContext(), static_cast<const IPositionContext*>(dm.get()));
    EXPECT_EQ(PositionContext().MinAnchorEdgeDistance(), 70);
  }
  EXPECT_EQ(PositionContext().MinAnchorEdgeDistance(), 0);
}

#endif  // KORVANT_SAMPLE_DB

}  // namespace
}  // namespace korvant
