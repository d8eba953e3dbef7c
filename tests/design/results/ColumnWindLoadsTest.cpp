#include <gtest/gtest.h>

#include <cmath>

#include "design/results/ColumnCalcWindLoads.h"
#include "design/model/LengthValues.h"
#include "tests/design/PositionBuilders.h"

namespace korvant {
namespace {

struct TWindCase {
  TWindZoneType Zone;
  TTerrainCategoryType Category;
  double Reduction;
  double FootAboveGroundM;
  double ColumnLengthMm;
  double JointMm;
};

// A column position: the fixture outline is the column's section, its plate thickness the
// column's length.
std::unique_ptr<TAnchorParameterPosition> WindColumn(const TWindCase& aCase, double aXmm, double aYmm,
                                                     TAnchorPlateShape aShape = TAnchorPlateShape::apsViereck) {
  auto position = designtest::DefaultPosition();
  auto& fixture = position->FFixture;
  fixture.FShape = aShape;
  fixture.FOutline.clear();
  fixture.FOutline.New(-aXmm / 2, -aYmm / 2);
  fixture.FOutline.New(aXmm / 2, -aYmm / 2);
  fixture.FOutline.New(aXmm / 2, aYmm / 2);
  fixture.FOutline.New(-aXmm / 2, aYmm / 2);
  fixture.FPlateThickness = Millimetres(aCase.ColumnLengthMm);
  fixture.FMountingDistance = Millimetres(aCase.JointMm);
  auto& wind = position->FLoad.FWind;
  wind.FConsider = true;
  wind.FZone = aCase.Zone;
  wind.FCategory = aCase.Category;
  wind.FReductionFactor = aCase.Reduction;
  wind.FHeightAboveGround = TLengthRecord_Large(aCase.FootAboveGroundM, TLengthUnit_Large::lu_m);
  return position;
}

// Zone 2 inland, a 4 m column of 400 × 400 mm at ground level: every strip lies below 7 m, so
// q_p = 1.5 · 0.5 · 1.25 · 25² / 1000 = 0.5859375 kN/m² over the whole height.
// λ = 2 · 4 / 0.4 = 20, ψ_λ = 0.1177 · ln 20 + 0.4184 = 0.770998; c_f,0(1) = 2.146.
// V = 0.5859375 · 4 · 0.4 · 2.146 · 0.770998 = 1.551151 kN, M = V · 2 m (+ V · joint).
TEST(ColumnWindLoads, SquareColumnBelowTheFirstProfileStepByHand) {
  for (double joint : {0.0, 50.0}) {
    auto position = WindColumn({TWindZoneType::WZ2, TTerrainCategoryType::Inland, 1.0, 0.0, 4000.0, joint}, 400, 400);
    TWindLoadsColumnRect wind(*position);
    wind.CalcWindLoads();
    EXPECT_NEAR(wind.Qb(), 0.390625, 1e-12);
    EXPECT_NEAR(wind.PeakPressure(3.0), 0.5859375, 1e-12);
    EXPECT_NEAR(wind.LambdaX, 20.0, 1e-12);
    EXPECT_NEAR(wind.PsiLambdaX, 0.7709976886, 1e-9);
    EXPECT_NEAR(wind.Cf0X, 2.146, 1e-12);
    EXPECT_DOUBLE_EQ(wind.Cf0X, wind.Cf0Y);
    const double v = 1.5511509747;
    EXPECT_NEAR(wind.Vxk, v, 1e-9) << "100 strips, not 101";
    EXPECT_NEAR(wind.Vyk, v, 1e-9);
    EXPECT_NEAR(wind.Myk, v * (2.0 + joint / 1000.0), 1e-9);
    EXPECT_NEAR(wind.Mxk, -v * (2.0 + joint / 1000.0), 1e-9);
    EXPECT_NEAR(wind.ArefX, 0.4 * 4.0, 1e-12);
  }
}

// Zone 3 inland, 600 × 300 mm, 4 m long, foot 5 m above ground, 30 mm joint: the strips cross
// the 7 m step of the profile. λx = 26.67, λy = 13.33; c_f,x = c_f,0(2) · ψ = 1.329955,
// c_f,y = c_f,0(0.5) · ψ = 1.658163. Reference: the strip sum worked out separately.
TEST(ColumnWindLoads, RectangularColumnAcrossTheProfileStep) {
  auto position = WindColumn({TWindZoneType::WZ3, TTerrainCategoryType::Inland, 1.0, 5.0, 4000.0, 30.0}, 600, 300);
  TWindLoadsColumnRect wind(*position);
  wind.CalcWindLoads();
  EXPECT_NEAR(wind.CfX, 1.3299551042, 1e-9);
  EXPECT_NEAR(wind.CfY, 1.6581631575, 1e-9);
  EXPECT_NEAR(wind.Vxk, 1.1563102635, 1e-9);
  EXPECT_NEAR(wind.Vyk, 2.8833320338, 1e-9);
  EXPECT_NEAR(wind.Mxk, -5.9377147355, 1e-9);
  EXPECT_NEAR(wind.Myk, 2.3812174284, 1e-9);
  // The strips take the pressure at their top: a little above the exact integral
  // ∫q dz = 2.896747 kN/m over the column, never below it.
  const double exact = 2.8967468758 * 0.3 * wind.CfX;
  EXPECT_GT(wind.Vxk, exact);
  EXPECT_LT(wind.Vxk, exact * 1.001);
}

// Diameter 400 mm, same wind as the square column: v = √(2 · 585.9375 / 1.25) = 30.62 m/s,
// Re = 816 497; c_f,0 = max(0.11 / 0.8165^1.4, 1.2 + 0.18 · lg(0.005) / (1 + 0.4 · lg 0.8165))
// = 0.770695; λ = 10, ψ = 0.699262.
TEST(ColumnWindLoads, CircularColumnByHand) {
  auto position = WindColumn({TWindZoneType::WZ2, TTerrainCategoryType::Inland, 1.0, 0.0, 4000.0, 0.0}, 400, 400,
                             TAnchorPlateShape::apsKreis);
  auto wind = CreateWindLoadsColumn(*position);
  auto* circle = dynamic_cast<TWindLoadsColumnCirc*>(wind.get());
  ASSERT_NE(circle, nullptr);
  circle->CalcWindLoads();
  EXPECT_NEAR(circle->Reynold, 816496.58093, 1e-4);
  EXPECT_NEAR(circle->Cf, 0.5389182412, 1e-9);
  EXPECT_NEAR(circle->Vk, 0.5052358511, 1e-9);
  EXPECT_NEAR(circle->Mk, 1.0104717023, 1e-9);
}

TEST(ColumnWindLoads, NorthSeaIslandsIgnoreTheZoneAndTheReductionScalesEveryPressure) {
  auto position = WindColumn({TWindZoneType::WZ1, TTerrainCategoryType::NorthIsland, 0.5, 0.0, 2000.0, 0.0}, 400, 400);
  TWindLoadsColumnRect wind(*position);
  wind.CalcWindLoads();
  EXPECT_NEAR(wind.PeakPressure(1.0), 0.55, 1e-12);
  EXPECT_NEAR(wind.PeakPressure(2.0), 0.55, 1e-12);
  EXPECT_NEAR(wind.Vxk, 0.55 * 2.0 * 0.4 * wind.CfX, 1e-12);
}

TEST(ColumnWindLoads, NoZoneOrNoCategoryGivesNoWind) {
  for (auto [zone, category] : {std::pair{TWindZoneType::None, TTerrainCategoryType::Inland},
                                std::pair{TWindZoneType::WZ2, TTerrainCategoryType::None}}) {
    auto position = WindColumn({zone, category, 1.0, 0.0, 4000.0, 0.0}, 400, 400);
    TWindLoadsColumnRect wind(*position);
    wind.CalcWindLoads();
    EXPECT_EQ(wind.Vxk, 0.0);
    EXPECT_EQ(wind.Myk, 0.0);
  }
}

// The fits of the standard's curves outside their range take the value at the nearer limit.
TEST(ColumnWindLoads, CoefficientFitsAtAndBeyondTheirLimits) {
  struct TRow {
    double Ratio, Cf0;
  };
  for (const TRow& row : {TRow{0.05, 2.0}, TRow{0.1, 2.0}, TRow{0.2, 2.0}, TRow{0.5, 0.3193 * std::log(0.5) + 2.5139},
                          TRow{1.0, 2.146}, TRow{10.0, -0.1443 * std::log(10.0) + 1.2322},
                          TRow{20.0, -0.1443 * std::log(10.0) + 1.2322}})
    EXPECT_NEAR(windloads::RectangleForceCoefficient(row.Ratio), row.Cf0, 1e-12) << row.Ratio;
  EXPECT_NEAR(windloads::PsiLambda(1.0), 0.0435 * std::log(2.0) + 0.5991, 1e-12);
  EXPECT_NEAR(windloads::PsiLambda(10.0), 0.0435 * std::log(10.0) + 0.5991, 1e-12);
  EXPECT_NEAR(windloads::PsiLambda(100.0), 0.1177 * std::log(70.0) + 0.4184, 1e-12);
  // Slenderness of tall members: the reduction of λ between 15 and 50 m, and the cap of 70.
  EXPECT_NEAR(windloads::EffectiveSlenderness(32.5, 1.0, false), (2.0 - 17.5 * 0.6 / 35.0) * 32.5, 1e-12);
  EXPECT_NEAR(windloads::EffectiveSlenderness(60.0, 2.0, true), 0.7 * 30.0, 1e-12);
  EXPECT_EQ(windloads::EffectiveSlenderness(14.0, 0.1, false), 70.0);
  // Above 50 m the upper profile; the profiles end at 300 m.
  const double qb = 0.5;
  EXPECT_NEAR(windloads::PeakVelocityPressure(TTerrainCategoryType::CoastalBalticIsland, qb, 100.0),
              2.6 * qb * std::pow(10.0, 0.19), 1e-12);
  EXPECT_NEAR(windloads::PeakVelocityPressure(TTerrainCategoryType::Inland, qb, 300.0),
              2.1 * qb * std::pow(30.0, 0.24), 1e-12);
  EXPECT_THROW(windloads::PeakVelocityPressure(TTerrainCategoryType::Inland, qb, 300.5), EWindLoadError);
}

TEST(ColumnWindLoads, AColumnWithoutExtentCatchesNoWind) {
  for (auto [x, y] : {std::pair{0.0, 400.0}, {400.0, 0.0}, {0.0, 0.0}}) {
    auto position = WindColumn({TWindZoneType::WZ2, TTerrainCategoryType::Inland, 1.0, 0.0, 4000.0, 0.0}, x, y);
    TWindLoadsColumnRect wind(*position);
    wind.CalcWindLoads();
    EXPECT_EQ(wind.Vxk, 0.0);
    EXPECT_EQ(wind.Vyk, 0.0);
    EXPECT_EQ(wind.Mxk, 0.0);
    EXPECT_EQ(wind.Myk, 0.0);
  }
  auto position = WindColumn({TWindZoneType::WZ2, TTerrainCategoryType::Inland, 1.0, 0.0, 4000.0, 0.0}, 0, 0,
                             TAnchorPlateShape::apsKreis);
  TWindLoadsColumnCirc circle(*position);
  circle.CalcWindLoads();
  EXPECT_EQ(circle.Vk, 0.0);
  EXPECT_EQ(circle.Mk, 0.0);
}

}  // namespace
}  // namespace korvant
