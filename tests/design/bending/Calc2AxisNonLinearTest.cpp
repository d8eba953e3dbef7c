// The biaxial solver against hand-calculated sections: axial limits, a uniaxial strain state,
// symmetry of biaxial results and the step rules.
#include <gtest/gtest.h>

#include <cmath>

#include "design/bending/Calc2AxisNonLinear.h"
#include "tests/design/BendingFibreIntegrator.h"

namespace korvant {
namespace {

using bending::TCalc2AxisNonLinear;

constexpr double kSolverFcd = 17e6;             // C30/37, alpha_cc 0.85: Pa
constexpr double kSolverFyd = 500e6 / 1.15;     // B500: Pa
constexpr double kSolverBar = 3.14159265358979e-4;  // one bar of 20 mm: m²

// 400 x 400 mm, bars of 20 mm at (+-150, +-150) mm; ideally plastic steel unless aHardening.
void SolverColumn(TCalc2AxisNonLinear& aCalc, bool aConcrete = true, bool aHardening = false) {
  aCalc.Concrete().InitValues(kSolverFcd, 0.002, 0.0035, 0.0);
  if (aConcrete) aCalc.PlattenPoints() = TPolygon({{-0.2, -0.2}, {0.2, -0.2}, {0.2, 0.2}, {-0.2, 0.2}});
  for (const auto& [x, y] : {std::pair{0.15, 0.15}, {-0.15, 0.15}, {-0.15, -0.15}, {0.15, -0.15}}) {
    bending::TSteelItem& item = aCalc.SteelItemList().Add();
    item.CrossSection = kSolverBar;
    item.Position = {x, y};
    item.Steel().InitValues(200000e6, kSolverFyd, aHardening ? 525e6 / 1.15 : kSolverFyd, 0.025, 500 / 1.15);
  }
}

TEST(BendingSolver, AxialLimitsByHand) {
  // f_cd (A_c - A_s) + A_s f_yd = 2698.6 + 546.4 = 3245.0 kN.
  const double limit = kSolverFcd * (0.16 - 4 * kSolverBar) + 4 * kSolverBar * kSolverFyd;
  EXPECT_NEAR(limit, 3245.0e3, 0.1e3);
  struct TAxialCase {
    bool Concrete;
    double Limit;  // N, positive in tension
  };
  for (const TAxialCase& c : {TAxialCase{true, -limit}, TAxialCase{false, 4 * kSolverBar * kSolverFyd}}) {
    for (const double factor : {0.995, 1.005}) {
      SCOPED_TRACE(::testing::Message() << "concrete " << c.Concrete << ", factor " << factor);
      TCalc2AxisNonLinear calc;
      SolverColumn(calc, c.Concrete);
      calc.KraftInput = {factor * c.Limit, 0.0, 0.0};
      const bool ok = calc.Calc();
      EXPECT_EQ(ok, factor < 1.0);
      if (!ok) continue;
      const bending::TBendingResults2D& r = calc.KraftResults();
      EXPECT_NEAR(r.SummeResult.N, factor * c.Limit, 1.0);
      EXPECT_NEAR(r.SummeResult.Mx, 0.0, 10.0);
      EXPECT_NEAR(r.SummeResult.My, 0.0, 10.0);
      if (!c.Concrete) {
        EXPECT_EQ(r.BewehrungDruckResult.N, 0.0);
        EXPECT_EQ(r.BetonDruckresult.N, 0.0);
      }
    }
  }
}

// Top fibre at -3.5 per mille, neutral axis at mid-depth: the concrete block by hand
// (alpha_R = 17/21, k_a = 99/238), the bars at +-2.625 per mille are yielding, and the top
// bars displace concrete at f_cd.
TEST(BendingSolver, UniaxialStrainStateByHand) {
  const double nc = -17.0 / 21.0 * 0.4 * 0.2 * kSolverFcd;
  const double mc = nc * 0.2 * (1.0 - 99.0 / 238.0);
  const double displaced = -kSolverFcd * 2 * kSolverBar;
  const double n = nc - displaced;
  const double mx = mc - displaced * 0.15 - 4 * kSolverFyd * kSolverBar * 0.15;
  TCalc2AxisNonLinear calc;
  SolverColumn(calc);
  calc.KraftInput = {n, mx, 0.0};
  ASSERT_TRUE(calc.Calc());
  const bending::TBendingResults2D& r = calc.KraftResults();
  // 10 N·m of moment tolerance on a yielding section leaves the curvature open by ~1e-5.
  EXPECT_NEAR(r.NulllinieB, -0.0175, 2e-5);
  EXPECT_NEAR(r.NulllinieC, 0.0, 1e-7);
  EXPECT_NEAR(r.NulllinieA, 0.0, 1e-8);

  // The converged plane, integrated by strips, gives back the load.
  const auto fibre =
      testing::FibreIntegrateConcrete(calc.Concrete(), calc.PlattenPoints(), r.NulllinieA, r.NulllinieB, r.NulllinieC);
  const double steelN = r.BewehrungDruckResult.N + r.BewehrungZugResult.N;
  EXPECT_NEAR(fibre.N + steelN - displaced, n, 1e-6 * kSolverFcd * 0.16);
}

TEST(BendingSolver, BiaxialResultsAreSymmetric) {
  for (const bool hardening : {false, true}) {
    TCalc2AxisNonLinear diagonal, mirrored;
    SolverColumn(diagonal, true, hardening);
    SolverColumn(mirrored, true, hardening);
    diagonal.KraftInput = {-1000e3, 100e3, -100e3};
    mirrored.KraftInput = {-1000e3, 100e3, 100e3};
    ASSERT_TRUE(diagonal.Calc());
    ASSERT_TRUE(mirrored.Calc());
    const auto& d = diagonal.KraftResults();
    const auto& m = mirrored.KraftResults();
    EXPECT_GT(d.NulllinieB, 0.0);  // positive Mx: compression at negative y
    EXPECT_NEAR(d.NulllinieA, d.NulllinieB, 1e-6 * std::fabs(d.NulllinieB));
    EXPECT_NEAR(m.NulllinieA, -d.NulllinieA, 1e-6 * std::fabs(d.NulllinieB));
    EXPECT_NEAR(m.NulllinieC, d.NulllinieC, 1e-8);
    EXPECT_NEAR(d.SummeResult.Mx, 100e3, 10.0);
    EXPECT_NEAR(d.SummeResult.My, -100e3, 10.0);
  }
}

TEST(BendingSolver, ZeroAndTinyLoadsStayOnTheZeroPlane) {
  TCalc2AxisNonLinear calc;
  SolverColumn(calc);
  calc.KraftInput = {-500e3, 0.0, 0.0};
  ASSERT_TRUE(calc.Calc());
  EXPECT_LT(calc.KraftResults().NulllinieC, 0.0);
  calc.KraftInput = {};
  EXPECT_TRUE(calc.Calc());
  EXPECT_EQ(calc.KraftResults().NulllinieC, 0.0);
  EXPECT_EQ(calc.Daempfung, 0.0);
  calc.KraftInput = {0.9, 9.0, -9.0};
  EXPECT_TRUE(calc.Calc());
  EXPECT_EQ(calc.KraftResults().NulllinieC, 0.0);
  EXPECT_EQ(calc.KraftResults().NulllinieB, 0.0);
}

TEST(BendingSolver, StepRules) {
  TCalc2AxisNonLinear calc;
  SolverColumn(calc, false);
  bending::TBendingResults2D s0, s1, s2, s3, next;
  s1.NulllinieC = 1e-4;
  s2.NulllinieA = 1e-4;
  s3.NulllinieB = 1e-4;
  // Equal differences: Cramer's matrix is singular, every weight is 0.2, halved by the damping.
  for (auto* s : {&s1, &s2, &s3}) s->SummeResult = {1000.0, 1000.0, 1000.0};
  calc.KraftInput = {1000.0, 1000.0, 1000.0};
  calc.Daempfung = 0.5;
  EXPECT_TRUE(calc.IterationStep(s0, s1, s2, s3, next));
  EXPECT_DOUBLE_EQ(next.NulllinieA, 0.1 * 1e-4);
  EXPECT_DOUBLE_EQ(next.NulllinieB, 0.1 * 1e-4);
  EXPECT_DOUBLE_EQ(next.NulllinieC, 0.1 * 1e-4);
  EXPECT_DOUBLE_EQ(calc.Daempfung, 0.4);

  // The residual is mostly Mx (rule b), and only one state differs in Mx.
  for (auto* s : {&s1, &s2, &s3}) s->SummeResult = {};
  s2.SummeResult.Mx = 500.0;
  calc.Daempfung = 0.0;
  calc.KraftInput = {0.0, 1000.0, 0.0};
  EXPECT_TRUE(calc.IterationStep(s0, s1, s2, s3, next));
  EXPECT_DOUBLE_EQ(next.NulllinieA, 2e-4);
  EXPECT_EQ(next.NulllinieB, 0.0);
  // A normal-force residual with no differences in N: no weights, the plane stays.
  calc.KraftInput = {1000.0, 0.0, 0.0};
  EXPECT_FALSE(calc.IterationStep(s0, s1, s2, s3, next));
}

}  // namespace
}  // namespace korvant
