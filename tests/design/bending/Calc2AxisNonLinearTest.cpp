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

// A joint under fire as the solver sees it: 300 x 300 mm, f_cd = 20 N/mm², eps_c2 = 2 and
// eps_cu2 = 3.5 per mille, the law shifted by -0.743 per mille (the concrete is compressed up to a
// stretch of +0.743 per mille); four bars of 400 mm² at (+-100, +-100) mm, E = 100000 N/mm²,
// f_yd = 300 N/mm² (elastic up to 3 per mille).
void FireSolverJoint(TCalc2AxisNonLinear& aCalc) {
  aCalc.Concrete().InitValues(20e6, 0.002, 0.0035, -0.000743);
  aCalc.PlattenPoints() = TPolygon({{-0.15, -0.15}, {0.15, -0.15}, {0.15, 0.15}, {-0.15, 0.15}});
  for (const auto& [x, y] : {std::pair{0.1, 0.1}, {-0.1, 0.1}, {-0.1, -0.1}, {0.1, -0.1}}) {
    bending::TSteelItem& item = aCalc.SteelItemList().Add();
    item.CrossSection = 4e-4;
    item.Position = {x, y};
    item.Steel().InitValues(100000e6, 300e6, 300e6, 0.025, 300.0);
  }
}

// A bar displaces the concrete wherever that concrete is compressed, also where the bar itself is
// stretched by less than the shift; its force still counts as compression only where it is
// shortened. By hand, with sigma_c = -20 (1 - u²), u = 1 + (eps - 0.743e-3) / 0.002, and the
// concrete net of the bars 0.09 - 4 * 0.0004 = 0.0884 m²:
//   eps = +0.3:   u = 0.7785, sigma_c = -7.878755 N/mm²; displaced 4 * 400 * -7.878755 = -12606.008 N;
//                 bars 4 * 400 * 30 = 48000 N in tension; total -7.878755 * 88400 + 48000 = -648481.942 N
//   eps = 0:      u = 0.6285, sigma_c = -12.099755; displaced -19359.608 N; bars 0;
//                 total -12.099755 * 88400 = -1069618.342 N
//   eps = +0.743: on the shifted zero, sigma_c = 0: nothing displaced; bars 4 * 400 * 74.3 = 118880 N
//   eps = -0.5:   u = 0.3785, sigma_c = -17.134755; displaced -27415.608 N; bars -80000 N compressed;
//                 total -17.134755 * 88400 - 80000 = -1594712.342 N
//   eps = +1.0:   no concrete compressed; bars 160000 N
//   B = 4 per mille/m, C = 0.1 per mille: the upper bars at +0.5 per mille (u = 0.8785,
//                 sigma_c = -4.564755, 2 * 400 * 50 = 40000 N in tension), the lower ones at -0.3
//                 (u = 0.4785, sigma_c = -15.420755, 2 * 400 * -30 = -24000 N compressed); displaced
//                 N = 800 * (-4.564755 - 15.420755) = -15988.408 N, Mx = 0.1 * 800 * (-4.564755
//                 + 15.420755) = 868.48 N·m.
TEST(BendingSolver, DisplacedConcreteUnderTheFireShift) {
  struct TDisplacedCase {
    const char* Name;
    double A, B, C;
    double DisplacedN, DisplacedMx, BarsCompressedN, BarsStretchedN, TotalN;  // TotalN NaN: not by hand
  };
  const double byZone = std::nan("");
  for (const TDisplacedCase& c : {TDisplacedCase{"stretched inside the shift", 0, 0, 0.0003, -12606.008, 0, 0,
                                                  48000, -648481.942},
                                  {"zero plane", 0, 0, 0.0, -19359.608, 0, 0, 0, -1069618.342},
                                  {"on the shifted zero", 0, 0, 0.000743, 0, 0, 0, 118880, 118880},
                                  {"shortened", 0, 0, -0.0005, -27415.608, 0, -80000, 0, -1594712.342},
                                  {"stretched beyond the shift", 0, 0, 0.001, 0, 0, 0, 160000, 160000},
                                  {"bent", 0, 0.004, 0.0001, -15988.408, 868.48, -24000, 40000, byZone}}) {
    SCOPED_TRACE(c.Name);
    TCalc2AxisNonLinear calc;
    FireSolverJoint(calc);
    const bending::TBendingResults2D r = calc.CalcKraftUndMoment(c.A, c.B, c.C);
    const bending::TBendingResult2D zone =
        calc.Concrete().CalcKraftUndMomentDruck(calc.PlattenPoints(), c.A, c.B, c.C);
    EXPECT_NEAR(zone.N - r.BetonDruckresult.N, c.DisplacedN, 1e-6);
    EXPECT_NEAR(zone.Mx - r.BetonDruckresult.Mx, c.DisplacedMx, 1e-6);
    EXPECT_NEAR(zone.My - r.BetonDruckresult.My, 0.0, 1e-6);
    EXPECT_NEAR(r.BewehrungDruckResult.N, c.BarsCompressedN, 1e-6);
    EXPECT_NEAR(r.BewehrungZugResult.N, c.BarsStretchedN, 1e-6);
    if (!std::isnan(c.TotalN)) {
      EXPECT_NEAR(r.SummeResult.N, c.TotalN, 1e-5);
    }
  }
}

// The load of the uniform state at +0.3 per mille above (-648481.942 N) is found there by both
// searches. Counting the bars' area twice, a search lands about 8e-6 higher (the 12606 N of
// displaced concrete over an axial stiffness of about 1.5e9 N).
TEST(BendingSolver, FireStateInsideTheShiftIsFound) {
  for (const bool exactSlopes : {false, true}) {
    SCOPED_TRACE(exactSlopes);
    TCalc2AxisNonLinear calc;
    FireSolverJoint(calc);
    calc.KraftInput = {-648481.942, 0.0, 0.0};
    ASSERT_TRUE(exactSlopes ? calc.CalcWithExactSlopes(2) : calc.Calc());
    const bending::TBendingResults2D& r = calc.KraftResults();
    // 1 N over the stiffness 2 * 20e6 * 0.7785 / 0.002 * 0.0884 + 4 * 0.0004 * 1e11 = 1.54e9 N.
    EXPECT_NEAR(r.NulllinieC, 0.0003, 1e-9);
    EXPECT_NEAR(r.NulllinieA, 0.0, 1e-6);
    EXPECT_NEAR(r.NulllinieB, 0.0, 1e-6);
  }
}

// The slopes the short search takes for the bars (steel less the concrete each displaces) against
// central differences of the forces, on planes whose bars lie on every side of the shifted zero.
TEST(BendingSolver, SlopesMatchDifferencesUnderTheFireShift) {
  struct TSlopePlane {
    double A, B, C;
  };
  // Bars at +0.5 / -0.3 per mille; at +0.5, -0.1, +0.3, +0.9; all four at +0.3 (uniform, inside
  // the shift).
  for (const TSlopePlane& plane : {TSlopePlane{0, 0.004, 0.0001}, {0.003, -0.002, 0.0004}, {0, 0, 0.0003}}) {
    SCOPED_TRACE(::testing::Message() << plane.A << " " << plane.B << " " << plane.C);
    TCalc2AxisNonLinear calc;
    FireSolverJoint(calc);
    ASSERT_TRUE(calc.Concrete().HasExactSlopes(plane.A, plane.B, plane.C));
    bending::TBendingSlopes slopes;
    const bending::TBendingResults2D r = calc.CalcKraftUndMoment(plane.A, plane.B, plane.C, slopes);
    EXPECT_EQ(r.SummeResult.N, calc.CalcKraftUndMoment(plane.A, plane.B, plane.C).SummeResult.N);
    constexpr double h = 1e-7;
    auto central = [&](double dA, double dB, double dC) {
      const auto up = calc.CalcKraftUndMoment(plane.A + dA, plane.B + dB, plane.C + dC).SummeResult;
      const auto down = calc.CalcKraftUndMoment(plane.A - dA, plane.B - dB, plane.C - dC).SummeResult;
      return (1.0 / (2.0 * h)) * (up - down);
    };
    // One bar's displaced concrete changes the slope of N by up to 2 * 20e6 / 0.002 * 4e-4 = 8e6 N;
    // the tolerance is a thousandth of that.
    const std::pair<bending::TBendingResult2D, bending::TBendingResult2D> columns[] = {
        {slopes.A, central(h, 0, 0)}, {slopes.B, central(0, h, 0)}, {slopes.C, central(0, 0, h)}};
    for (const auto& [exact, difference] : columns) {
      EXPECT_NEAR(exact.N, difference.N, 8e3);
      EXPECT_NEAR(exact.Mx, difference.Mx, 8e2);
      EXPECT_NEAR(exact.My, difference.My, 8e2);
    }
  }
}

}  // namespace
}  // namespace korvant
