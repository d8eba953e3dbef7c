/*
 * Checks how a position is turned into the load cases of a column calculation: mounting cases in
 * S1, final cases in S2 and fire cases in their own list. One builder supplies a column without
 * user loads, and each test adds the wind, loads or shape it needs before the cases are created.
 * In S1 the two self-weight cases come first, followed by wind cases or the user's mounting loads,
 * and the tests rely on that order when they index the list. Expected wind forces are taken from
 * the wind object stored in the result, so these tests cover factors, signs and names rather than
 * the wind calculation itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/FormatSettings.h"
#include "design/column/ColumnCalcLoadCases.h"
#include "design/model/LengthValues.h"
#include "tests/design/ColumnBuilders.h"

namespace korvant {
namespace {

// A 400 × 400 mm column, 3 m long (G_k = −12 kN), standing on the ground, wind zone 2 inland.
std::unique_ptr<TAnchorParameterPosition> LoadCaseColumn(bool aWind, bool aCircle = false) {
  auto position = aCircle ? designtest::CircularColumn(400) : designtest::RectangularColumn(400, 400);
  // The plate thickness is the column length. The self-weight follows as 0.4 · 0.4 · 3 m³ · 25
  // kN/m³ = 12 kN.
  position->FFixture.FPlateThickness = Millimetres(3000);
  // The lists are emptied so that the counts in the tests depend only on loads they add
  // themselves.
  position->FLoad.FValuesMounting.clear();
  position->FLoad.FValuesFinal.clear();
  position->FLoad.FFire.FValues.clear();
  TWindLoad& wind = position->FLoad.FWind;
  wind.FConsider = aWind;
  wind.FZone = TWindZoneType::WZ2;
  wind.FCategory = TTerrainCategoryType::Inland;
  wind.FReductionFactor = 1.0;
  position->FDesignStandard = TDesignStandardType::EN1992_DEU;
  return position;
}

double Kn(const TForceRecord& aValue) { return aValue.GetValueIn(TForceUnit::fu_kN); }
double Knm(const TMomentRecord& aValue) { return aValue.GetValueIn(TMomentUnit::mu_kNm); }

TEST(ColumnLoadCases, SelfWeightCasesWithoutWind) {
  // Either condition alone must suppress the wind: not considered under the German annex, or
  // considered without that annex.
  for (const auto& [wind, standard] : {std::pair{false, TDesignStandardType::EN1992_DEU}, {true, TDesignStandardType::EN1992_Pure}}) {
    auto position = LoadCaseColumn(wind);
    position->FDesignStandard = standard;
    TColumnCalcResultItem item;
    CreateLoadCases(item, *position);
    ASSERT_EQ(item.ColumnResultListS1.size(), 2u);
    EXPECT_EQ(item.Windloads, nullptr);
    EXPECT_EQ(item.ColumnResultListS1[0]->Loads.FName, "1.00 * G_k");
    EXPECT_NEAR(Kn(item.ColumnResultListS1[0]->Loads.FForceZ), -12, 1e-12);
    EXPECT_EQ(item.ColumnResultListS1[1]->Loads.FName, "1.35 * G_k");
    // 1.35 · 12 = 16.2 kN; downward forces are negative.
    EXPECT_NEAR(Kn(item.ColumnResultListS1[1]->Loads.FForceZ), -16.2, 1e-12);
    EXPECT_EQ(item.ColumnResultListS1[1]->LoadDirection, TLoadDirection::diall);
    EXPECT_TRUE(item.ColumnResultListS2.empty());
    EXPECT_TRUE(item.ColumnResultListFire.empty());
  }
}

TEST(ColumnLoadCases, TwoColumnShoesGetNoMountingCase) {
  auto position = LoadCaseColumn(true);
  position->FFixture.FLayout = TAnchorGroupLayout::agl_2;
  // A user mounting load is present on purpose: with two shoes even this one must not become a
  // case, while the final load below still does.
  position->FLoad.FValuesMounting.New(TLoadingType::static_quasiStatic, TLoadType::design, 1, 0, -5, 0, 0, 0, 1);
  position->FLoad.FValuesFinal.New(TLoadingType::static_quasiStatic, TLoadType::design, 0, 0, -50, 0, 0, 0, 1);
  TColumnCalcResultItem item;
  CreateLoadCases(item, *position);
  EXPECT_TRUE(item.ColumnResultListS1.empty());
  EXPECT_EQ(item.ColumnResultListS2.size(), 1u);
}

TEST(ColumnLoadCases, RectangularWindGivesEightCases) {
  auto position = LoadCaseColumn(true);
  TColumnCalcResultItem item;
  CreateLoadCasesMounting(item, *position);
  // Two self-weight cases plus 2 signs · 2 self-weight factors · 2 axes = 10.
  ASSERT_EQ(item.ColumnResultListS1.size(), 10u);
  const auto* wind = dynamic_cast<const TWindLoadsColumnRect*>(item.Windloads.get());
  ASSERT_NE(wind, nullptr);
  // With a wind force of zero the sign checks below would pass for either sign.
  ASSERT_GT(wind->Vxk, 0);
  // The order is part of the expectation: the axis changes fastest, then the self-weight factor,
  // then the sign of the wind.
  struct {
    const char* Name;
    double Gamma, Sign;
    bool X;
  } const expected[] = {
      {"1.00 * G_k + 1.50 * Q_xk", 1.0, 1, true},   {"1.00 * G_k + 1.50 * Q_yk", 1.0, 1, false},
      {"1.35 * G_k + 1.50 * Q_xk", 1.35, 1, true},  {"1.35 * G_k + 1.50 * Q_yk", 1.35, 1, false},
      {"1.00 * G_k - 1.50 * Q_xk", 1.0, -1, true},  {"1.00 * G_k - 1.50 * Q_yk", 1.0, -1, false},
      {"1.35 * G_k - 1.50 * Q_xk", 1.35, -1, true}, {"1.35 * G_k - 1.50 * Q_yk", 1.35, -1, false}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    // The offset of 2 skips the self-weight cases.
    const TLoad& l = item.ColumnResultListS1[i + 2]->Loads;
    const auto& e = expected[i];
    EXPECT_EQ(l.FName, e.Name);
    EXPECT_NEAR(Kn(l.FForceZ), -12 * e.Gamma, 1e-12) << i;
    // Wind along x brings a force in x and a moment about y, wind along y the other pair; the
    // components of the other axis must stay zero.
    EXPECT_NEAR(Kn(l.FForceX), e.X ? e.Sign * 1.5 * wind->Vxk : 0, 1e-12) << i;
    EXPECT_NEAR(Knm(l.FMomentY), e.X ? e.Sign * 1.5 * wind->Myk : 0, 1e-12) << i;
    EXPECT_NEAR(Kn(l.FForceY), e.X ? 0 : e.Sign * 1.5 * wind->Vyk, 1e-12) << i;
    EXPECT_NEAR(Knm(l.FMomentX), e.X ? 0 : e.Sign * 1.5 * wind->Mxk, 1e-12) << i;
    EXPECT_EQ(item.ColumnResultListS1[i + 2]->LoadDirection, e.X ? TLoadDirection::dix : TLoadDirection::diy) << i;
  }
  // German separators in the names; the next build replaces the wind object.
  TFormatSettingsScope german(TFormatSettings::German());
  TColumnCalcResultItem second;
  CreateLoadCasesMounting(second, *position);
  // Index 6 is 2 self-weight cases plus the 4 cases with positive wind, hence the first with a
  // minus sign.
  EXPECT_EQ(second.ColumnResultListS1[6]->Loads.FName, "1,00 * G_k - 1,50 * Q_xk");
}

// The names the calculation makes are shown in the number settings of the window or report that
// shows them, not in those the calculation ran in; the user's own load cases keep their names.
TEST(ColumnLoadCases, TheMadeNamesAreWrittenInTheSettingsTheyAreShownIn) {
  auto position = LoadCaseColumn(true);
  TColumnCalcResultItem item;
  {
    // The inner block ends the English settings before the names are read again, so the German
    // text below cannot come from the build.
    TFormatSettingsScope english(TFormatSettings::English());
    CreateLoadCasesMounting(item, *position);
  }
  ASSERT_GE(item.ColumnResultListS1.size(), 7u);
  const TColumnCalcResultS1& wind = *item.ColumnResultListS1[6];
  EXPECT_EQ(wind.Loads.FName, "1.00 * G_k - 1.50 * Q_xk");
  {
    TFormatSettingsScope german(TFormatSettings::German());
    EXPECT_EQ(item.ColumnResultListS1[1]->DisplayName(), "1,35 * G_k");
    EXPECT_EQ(wind.DisplayName(), "1,00 * G_k - 1,50 * Q_xk");
    TColumnCalcResultS1 own;
    // This name was not made by the calculation, so its point must survive the German settings.
    own.Loads.FName = "LF 1.5";
    EXPECT_EQ(own.DisplayName(), "LF 1.5");
  }
  // Going back to English shows that the German display did not overwrite the name in the case.
  TFormatSettingsScope english(TFormatSettings::English());
  EXPECT_EQ(wind.DisplayName(), "1.00 * G_k - 1.50 * Q_xk");
}

TEST(ColumnLoadCases, CircularWindTurnsAroundInStepsOfTheBolts) {
  auto position = LoadCaseColumn(true, true);
  // Four bolts at the corners; the expected wind directions are then 45° apart, eight in a full
  // turn.
  designtest::SetCornerHoles(*position, 100, 100);
  TColumnCalcResultItem item;
  CreateLoadCasesMounting(item, *position);
  // Two self-weight cases, then 8 directions with 2 self-weight factors each.
  ASSERT_EQ(item.ColumnResultListS1.size(), 2u + 16u);
  const auto* wind = dynamic_cast<const TWindLoadsColumnCirc*>(item.Windloads.get());
  ASSERT_NE(wind, nullptr);
  for (int i = 0; i < 8; ++i) {
    const double phi = std::numbers::pi * i / 4;
    for (int g = 0; g < 2; ++g) {
      // Both factors of a direction are neighbours: direction 1 (45°) with factor 1.35 is at 2 + 2
      // · 1 + 1 = 5, the case named at the end of the test.
      const TCustomColumnCalcResult& r = *item.ColumnResultListS1[static_cast<std::size_t>(2 + 2 * i + g)];
      const double gamma = g == 0 ? 1.0 : 1.35;
      EXPECT_EQ(r.Loads.FName, Format("%.2f * G_k + 1.50 * Q_k (%.1f°)", {gamma, 45.0 * i}));
      // The round section gives π/4 · 0.4² · 3 · 25 = 3π, about 9.42 kN.
      EXPECT_NEAR(Kn(r.Loads.FForceZ), -3 * std::numbers::pi * gamma, 1e-9);
      EXPECT_NEAR(Kn(r.Loads.FForceX), 1.5 * std::cos(phi) * wind->Vk, 1e-12);
      EXPECT_NEAR(Kn(r.Loads.FForceY), 1.5 * std::sin(phi) * wind->Vk, 1e-12);
      EXPECT_NEAR(Knm(r.Loads.FMomentY), 1.5 * std::cos(phi) * wind->Mk, 1e-12);
      // With z pointing up, a push towards +y tips the column about the negative x axis, hence the
      // minus; a push towards +x turns it about +y.
      EXPECT_NEAR(Knm(r.Loads.FMomentX), -1.5 * std::sin(phi) * wind->Mk, 1e-12);
      EXPECT_EQ(r.LoadDirection, TLoadDirection::diall);
    }
  }
  EXPECT_EQ(item.ColumnResultListS1[2]->Loads.FName, "1.00 * G_k + 1.50 * Q_k (0.0°)");
  EXPECT_EQ(item.ColumnResultListS1[5]->Loads.FName, "1.35 * G_k + 1.50 * Q_k (45.0°)");
}

TEST(ColumnLoadCases, UserLoadsSkipZerosAndTakeTheirDirection) {
  auto position = LoadCaseColumn(false);
  TLoadList& mounting = position->FLoad.FValuesMounting;
  // A load with all components zero must be dropped without leaving an empty case.
  mounting.New(TLoadingType::static_quasiStatic, TLoadType::design, 0, 0, 0, 0, 0, 0, 1);
  mounting.New(TLoadingType::static_quasiStatic, TLoadType::design, 0, 0, -20, 0, 0, 0, 1);
  // The name identifies the surviving load in the result list.
  mounting.back()->FName = "M";
  struct {
    double Vx, Vy;
    TLoadDirection Direction;
  } const finals[] = {{5, 0, TLoadDirection::dix},    {-5, 0, TLoadDirection::dix}, {0, 3, TLoadDirection::diy},
                      {0, -3, TLoadDirection::diy},   {4, 4, TLoadDirection::diall}, {0, 0, TLoadDirection::diall},
                      {1e6, 1, TLoadDirection::dix},  {1, 1e6, TLoadDirection::diy}};
  for (const auto& f : finals)
    position->FLoad.FValuesFinal.New(TLoadingType::static_quasiStatic, TLoadType::design, f.Vx, f.Vy, -1, 0, 0, 0, 1);
  // One more zero load after the real ones: the S2 count must still equal the number of rows.
  position->FLoad.FValuesFinal.New(TLoadingType::static_quasiStatic, TLoadType::design, 0, 0, 0, 0, 0, 0, 1);
  position->FLoad.FFire.FValues.New(TLoadingType::fire, TLoadType::design, 0, 2, -3, 0, 0, 0, 1);
  position->FLoad.FFire.FValues.New(TLoadingType::fire, TLoadType::design, 0, 0, 0, 0, 0, 0, 1);

  TColumnCalcResultItem item;
  CreateLoadCases(item, *position);
  // Two self-weight cases and the single non-zero mounting load.
  ASSERT_EQ(item.ColumnResultListS1.size(), 3u);
  EXPECT_EQ(item.ColumnResultListS1[2]->Loads.FName, "M");
  EXPECT_EQ(Kn(item.ColumnResultListS1[2]->Loads.FForceZ), -20);
  EXPECT_EQ(item.ColumnResultListS1[2]->LoadDirection, TLoadDirection::diall);
  ASSERT_EQ(item.ColumnResultListS2.size(), std::size(finals));
  for (std::size_t i = 0; i < std::size(finals); ++i)
    EXPECT_EQ(item.ColumnResultListS2[i]->LoadDirection, finals[i].Direction) << i;
  // The zero fire load is skipped too, and the remaining one has only a y component.
  ASSERT_EQ(item.ColumnResultListFire.size(), 1u);
  EXPECT_EQ(item.ColumnResultListFire[0]->LoadDirection, TLoadDirection::diy);
}

TEST(ColumnLoadCases, OtherShapesCarryNoSelfWeight) {
  auto position = LoadCaseColumn(true);
  // For an octagon both self-weight cases are still created, but with zero force, and no wind
  // object is made although wind is switched on.
  position->FFixture.FShape = TAnchorPlateShape::apsAchteck;
  TColumnCalcResultItem item;
  CreateLoadCasesMounting(item, *position);
  ASSERT_EQ(item.ColumnResultListS1.size(), 2u);
  EXPECT_EQ(Kn(item.ColumnResultListS1[1]->Loads.FForceZ), 0);
  EXPECT_EQ(item.Windloads, nullptr);
}

}  // namespace
}  // namespace korvant
