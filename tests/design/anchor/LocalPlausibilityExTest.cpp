// The column-shoe variant of the EN 1992-4 local checks: the shoe's spacing sets, its edge
// distance, the fire factor, the member thickness with the bottom cover, and the inherited
// checks it narrows. One bench: a member of 1000 × 1000 mm, the 400 × 400 mm column as the
// plate, the headed test anchor (h_min 140 mm at h_ef 70 mm).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "design/results/CalcResult.h"
#include "design/anchor/LocalPlausibilityEN1992_4Ex.h"
#include "design/proofs/NachweisClassesEdge.h"
#include "design/proofs/NachweisClassesSteel.h"
#include "design/results/PlausibilityMessages.h"
#include "persist/TranslationProvider.h"
#include "tests/design/CalcAnchorBuilders.h"
#include "tests/design/ColumnBuilders.h"
#include "tests/design/LanguageScope.h"

namespace korvant {
namespace {

struct TShoeCheckBench {
  TShoeCheckBench() : Catalogue(MakeTestHeadedAnchor()), Position(designtest::RectangularColumn(400, 400)) {
    TCalcParameterMember& member = Input.FGeometry.FMember;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1000.0, 0.0}, {1000.0, 1000.0}, {0.0, 1000.0}})
      member.FPoints.NewPoint(x, y);
    for (int i = 0; i < 4; ++i) member.FEdges.New(i, (i + 1) % 4, true);
    member.FThickness = 300;
    TCalcParameterAnchorPlate& plate = Input.FGeometry.FAnchorPlate;
    for (const auto& [x, y] : {std::pair{300.0, 300.0}, {700.0, 300.0}, {700.0, 700.0}, {300.0, 700.0}})
      plate.FPoints.NewPoint(x, y);
    plate.FThickness = 20;
    Input.FConcrete.FTyp = TBetonType::btGerissen;
    Input.FConcrete.FFck = 20;
    Input.FShortTimeTemperature = 20;
    Input.FLongTimeTemperature = 20;
    Result.fHefNutzerdefiniert = TLengthRecord(70, TLengthUnit::lu_mm);
    Position->FBase.FReinforcement.FCoverBottom = Millimetres(40);
    Inputs.Position = Position.get();
    Inputs.FireFactor = 0.6;
    SetBolts(2, 2, 200, 200);
  }

  // nx × ny bolts at the spacings sx, sy, centred in the column.
  void SetBolts(int nx, int ny, double sx, double sy) {
    Position->FFixture.FHoleCountX = nx;
    Position->FFixture.FHoleCountY = ny;
    auto& points = Input.FGeometry.FAnchorGroup.FPoints;
    points.clear();
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i)
        points.NewPoint(500 + (i - (nx - 1) / 2.0) * sx, 500 + (j - (ny - 1) / 2.0) * sy, false, 0);
  }
  TLastfallResult& LoadCase() {
    if (Result.FLastkombinationen.Count() == 0) Result.FLastkombinationen.NewLastkombination();
    return *Result.FLastkombinationen[0].LastfallResult();
  }

  void RunChecks() {
    Result.FCustomDuebel = &Catalogue->Anchor;
    Inputs.Shoe = Shoe.get();
    TEN1992_4LocalPlausibilitiesEx checks(Input, nullptr, Inputs);
    checks.CheckBeforCalc(Result);
    checks.CheckAfterCalc(Result);
  }
  std::vector<std::pair<TSeverityType, std::string>> Messages(const std::string& aKeyText) const {
    std::vector<std::pair<TSeverityType, std::string>> found;
    for (const auto& item : Result.FPlausibilityList.FItems)
      if (item->FText.find(aKeyText) != std::string::npos) found.emplace_back(item->FSeverity, item->FText);
    return found;
  }
  bool Has(TDuebelPlausibilityType aType) const { return Result.FPlausibilityList.HasType(aType); }

  std::unique_ptr<TTestCatalogueAnchor> Catalogue;
  std::unique_ptr<TAnchorParameterPosition> Position;
  std::unique_ptr<TDbColumnShoe> Shoe = designtest::ColumnShoe(100);
  TColumnShoeCheckInputs Inputs;
  TCalcParameterEN1992_4 Input;
  TDuebelResult Result;
};

std::string ShoeSpacingText(const std::string& s, const std::string& e) {
  return Format(GetResText("TResColumn.ColumnShoeSpacingTooSmall"), {s, e});
}

// Set 1: geometric 100 mm, approved 150 mm; four bolts at the corners of a square of side s.
// The message text comes from the language, so the test gives one in which the spacing and the
// limit stand apart: without a text for the key every message would read the same.
TEST(LocalPlausibilityEx, SpacingAgainstTheShoeSetsWithHalfAMillimetre) {
  designtest::TLanguageScope language(R"({"TResColumn": {"ColumnShoeSpacingTooSmall": "spacing %s below %s"}})");
  ASSERT_EQ(ShoeSpacingText("165 mm", "180 mm"), "spacing 165 mm below 180 mm");
  struct {
    double s;
    int Errors, Warnings;
  } const rows[] = {{99.6, 0, 1}, {99.4, 1, 0}, {149.4, 0, 1}, {149.6, 0, 0}, {200, 0, 0}};
  for (const auto& row : rows) {
    TShoeCheckBench bench;
    bench.Shoe = designtest::ColumnShoe(100, 24, 0, {100, 150, 0, 0, 0, 0});
    bench.SetBolts(2, 2, row.s, row.s);
    bench.RunChecks();
    const auto found = bench.Messages("spacing ");
    int errors = 0, warnings = 0;
    for (const auto& [severity, text] : found) {
      errors += severity == TSeverityType::Error;
      warnings += severity == TSeverityType::Warning;
      // The message names the spacing and the limit it undercuts: the geometric minimum (100 mm)
      // for the error, the approved one (150 mm) for the warning.
      EXPECT_EQ(text, "spacing " + Millimetres(row.s).AsString(true, true, false) + " below " +
                          (severity == TSeverityType::Error ? "100 mm" : "150 mm"))
          << row.s;
    }
    EXPECT_EQ(errors, row.Errors) << row.s;
    EXPECT_EQ(warnings, row.Warnings) << row.s;
  }
}

TEST(LocalPlausibilityEx, RowsOfBoltsTakeSetTwoOrThree) {
  // Set 2: 80/90, set 3: 120/130 (geometric/approved), set 1 would fail everything (500/500).
  const designtest::TShoeSpacings sets{500, 500, 80, 90, 120, 130};
  struct {
    int nx, ny;
    double sx, sy;
    bool Circle;
    std::vector<TSeverityType> Expected;
  } const rows[] = {
      // 3 in x at 100 (< 120 of set 3: error), 2 in y at 85 (< 90 − 0.5 of set 2: warning).
      {3, 2, 100, 85, false, {TSeverityType::Error, TSeverityType::Warning}},
      {3, 2, 125, 95, false, {TSeverityType::Warning}},
      {2, 3, 95, 125, false, {TSeverityType::Warning}},
      {2, 1, 85, 0, false, {TSeverityType::Warning}},
      // A circle compares every bolt with set 1 only.
      {3, 2, 125, 95, true, {TSeverityType::Error}},
  };
  for (const auto& row : rows) {
    TShoeCheckBench bench;
    bench.Shoe = designtest::ColumnShoe(100, 24, 0, sets);
    if (row.Circle) bench.Position->FFixture.FShape = TAnchorPlateShape::apsKreis;
    bench.SetBolts(row.nx, row.ny, row.sx, row.sy);
    bench.RunChecks();
    std::vector<TSeverityType> severities;
    for (const auto& [severity, text] : bench.Messages(ShoeSpacingText("", "").substr(0, 10))) severities.push_back(severity);
    EXPECT_EQ(severities, row.Expected) << row.nx << " × " << row.ny;
  }
}

TEST(LocalPlausibilityEx, EdgeDistanceAndFireFactor) {
  // Bolts 200 mm apart in the 400 mm column: 100 mm from its sides.
  const std::string edgeText = GetResText("TResColumn.ColumnShoeEdgeSpacingTooSmall").substr(0, 10);
  for (const auto& [minimum, error] : {std::pair{100.4, false}, {100.6, true}}) {
    TShoeCheckBench bench;
    bench.Shoe = designtest::ColumnShoe(100, 24, minimum);
    bench.RunChecks();
    EXPECT_EQ(bench.Messages(edgeText).size(), error ? 1u : 0u) << minimum;
  }
  const std::string fireText = GetResText("TResColumn.ColumnDimensionTooSmallForFire");
  for (const auto& [fire, factor, error] : {std::tuple{true, 0.0, true}, {true, 0.5, false}, {false, 0.0, false}}) {
    TShoeCheckBench bench;
    bench.Position->FLoad.FFire.FValues.clear();
    if (fire) bench.Position->FLoad.FFire.FValues.New(TLoadingType::fire, TLoadType::design, 0, 0, -10, 0, 0, 0, 1);
    bench.Inputs.FireFactor = factor;
    bench.RunChecks();
    const auto found = bench.Messages(fireText);
    ASSERT_EQ(found.size(), error ? 1u : 0u);
    if (error) {
      EXPECT_EQ(found[0].first, TSeverityType::Error);
    }
  }
}

// Required thickness = bottom cover + h_min − 35 = 40 + 140 − 35 = 145 mm.
TEST(LocalPlausibilityEx, MemberThicknessCountsTheBottomCover) {
  struct {
    double h, Cover;
    bool Error;
  } const rows[] = {{144.9, 40, true}, {145, 40, false}, {120, 0, false}, {104.9, 0, true}};
  for (const auto& row : rows) {
    TShoeCheckBench bench;
    bench.Input.FGeometry.FMember.FThickness = row.h;
    bench.Position->FBase.FReinforcement.FCoverBottom = Millimetres(row.Cover);
    bench.RunChecks();
    EXPECT_EQ(bench.Has(TDuebelPlausibilityType::ptAnchorHmin), row.Error) << row.h;
    if (!row.Error) continue;
    const double required = row.Cover + 140 - 35;
    for (const auto& message : bench.Result.FPlausibilityList.FItems) {
      if (message->FType != TDuebelPlausibilityType::ptAnchorHmin) continue;
      // h first, then the required thickness, in the text and in the values.
      EXPECT_EQ(message->FText, Format(PlausibilityText(60270), {PlausibilityLengthText(row.h), PlausibilityLengthText(required)}));
      EXPECT_EQ(message->FSeverity, TSeverityType::Error);
      EXPECT_EQ(message->FValues.size(), 2u);
    }
  }
}

TEST(LocalPlausibilityEx, NarrowedInheritedChecks) {
  // A tension of 100 kN: 100 / 1.4 > 60 kN asks for hanger reinforcement.
  auto addTension = [](TShoeCheckBench& b) { b.LoadCase().FSchnittkraftList.Add()->Add()->FN = 100; };
  // Three bolts in a row are no default layout, so a near edge asks for the strict condition.
  auto addEdge = [](TShoeCheckBench& b) {
    b.SetBolts(3, 1, 100, 0);
    auto* proof = b.LoadCase().FBetonkantenNachweise.AddNew<TCustomNachweisBetonkantenbruch>();
    proof->Fc1 = 100;
    proof->Fdnom = 12;
    proof->Fhef = 70;
  };
  {
    TShoeCheckBench bench;
    addTension(bench);
    addEdge(bench);
    bench.LoadCase().FNachweise.AddNew<TCustomNachweisStahlVersagenVH>()->FNachweisGefuehrt = true;
    bench.RunChecks();
    EXPECT_TRUE(bench.Has(TDuebelPlausibilityType::ptHangerReinforcementRequired));
    EXPECT_TRUE(bench.Has(TDuebelPlausibilityType::ptStrictEdgeCondition));
    // Stand-off edge distances do not concern a grouted shoe.
    EXPECT_FALSE(bench.Has(TDuebelPlausibilityType::ptAbstandsmontageAmRand));
  }
  {
    TShoeCheckBench bench;
    bench.Position->FBase.FReinforcement.FStirrupCount = 2;
    addTension(bench);
    bench.RunChecks();
    EXPECT_FALSE(bench.Has(TDuebelPlausibilityType::ptHangerReinforcementRequired));
  }
  {
    TShoeCheckBench bench;
    bench.Inputs.Krafteinleitung = TKrafteinleitungType::Verbundanker;
    addTension(bench);
    addEdge(bench);
    bench.RunChecks();
    EXPECT_FALSE(bench.Has(TDuebelPlausibilityType::ptHangerReinforcementRequired));
    EXPECT_FALSE(bench.Has(TDuebelPlausibilityType::ptStrictEdgeCondition));
  }
}

}  // namespace
}  // namespace korvant
