// Bending of a load case and the safety factor search.

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "design/bending/CalculationBending2Axis.h"
#include "tests/design/ColumnCalcTestAccess.h"

namespace korvant {
namespace {

using designtest::SetCaseLoads;
using designtest::TColumnRunBench;
using Access = TColumnCalcTestAccess;

constexpr double cBendInf = std::numeric_limits<double>::infinity();

// Records the factors a search asks for.
struct TSearchProbe {
  std::vector<double> Factors;
  std::function<std::optional<double>(double)> Utilisation;
  double Run() {
    return TColumnCalc::SearchSafetyFactor([this](double aLambda) {
      Factors.push_back(aLambda);
      return Utilisation(aLambda);
    });
  }
};

// A section at 80 % under the case's loads, linear in λ. By hand: λ = 1 → 80; doubling to 2 →
// 160 > 101; halvings 1.5 (120, upper), 1.25 (100, lower), 1.375 (110), 1.3125 (105),
// 1.28125 (102.5), 1.265625 (101.25), all upper, 1.2578125 (100.625, lower), 1.26171875
// (100.9375): in the band [100.8, 101], where the search stops.
TEST(ColumnSafetyFactor, StopsAtTheFirstCalculationInTheBand) {
  TSearchProbe probe{{}, [](double l) { return 80.0 * l; }};
  EXPECT_DOUBLE_EQ(probe.Run(), 1.26171875);
  const std::vector<double> expected{1, 2, 1.5, 1.25, 1.375, 1.3125, 1.28125, 1.265625, 1.2578125, 1.26171875};
  EXPECT_EQ(probe.Factors, expected);

  // Both ends of the band count: 101 itself and 100.8 itself stop the search.
  for (const double edge : {101.0, 100.8}) {
    TSearchProbe atEdge{{}, [edge](double l) { return l == 1.5 ? edge : 70.0 * l; }};
    EXPECT_DOUBLE_EQ(atEdge.Run(), 1.5) << edge;
    EXPECT_EQ(atEdge.Factors.size(), 3u);
  }
}

// A section that jumps from 50 % to +∞ at λ = 1.3 never lies in the band: 31 halvings after the
// doubling, and the factor of the 31st calculation, within 2^-31 of the jump.
TEST(ColumnSafetyFactor, StopsAfterTheThirtyFirstHalving) {
  TSearchProbe probe{{}, [](double l) { return l < 1.3 ? 50.0 : cBendInf; }};
  const double factor = probe.Run();
  EXPECT_EQ(probe.Factors.size(), 2u + 31u);
  EXPECT_EQ(factor, probe.Factors.back());
  EXPECT_NEAR(factor, 1.3, std::ldexp(1.0, -31));
}

TEST(ColumnSafetyFactor, OverloadedUnloadedAndInvalidCases) {
  // Already at 101.5 %: no reserve.
  TSearchProbe overloaded{{}, [](double) { return 101.5; }};
  EXPECT_EQ(overloaded.Run(), 0.0);
  EXPECT_EQ(overloaded.Factors.size(), 1u);
  // Just inside the tolerance of the gate still searches: the doubling always runs once, and
  // the halvings close in on λ = 1 from above.
  TSearchProbe atGate{{}, [](double l) { return l == 1.0 ? 101.0 + 0.5e-6 : 200.0; }};
  EXPECT_NEAR(atGate.Run(), 1.0, std::ldexp(1.0, -30));
  EXPECT_EQ(atGate.Factors.size(), 2u + 31u);
  // A utilisation that never grows: the doubling gives up with no limit.
  TSearchProbe flat{{}, [](double) { return 50.0; }};
  EXPECT_EQ(flat.Run(), cBendInf);
  EXPECT_EQ(flat.Factors.size(), 1u + TColumnCalc::cMaxDoublings);
  // Invalid section parameters: no factor.
  TSearchProbe invalid{{}, [](double l) -> std::optional<double> {
                         if (l > 3) return std::nullopt;
                         return 40.0 * l;
                       }};
  EXPECT_EQ(invalid.Run(), 0.0);
}

// The direct solve of section aKind under λ times the case's loads.
double SolveAt(const TColumnRunBench& aBench, std::uint8_t aKind, double aAlphacc, double aFactor, double aLambda,
               const designtest::TLoadValues& l) {
  TCalcParameter p;
  FillColumnShoeCalcParameter(p, *aBench.Position, *aBench.Shoe, *aBench.Bolt, aKind, aAlphacc, aFactor, {0.5, 0.7});
  p.Load().NEd = aLambda * l.N;
  p.Load().MyEd = aLambda * l.Mx;
  p.Load().MzEd = aLambda * l.My;
  TCalcBendingResult result;
  EXPECT_EQ(TCalculationBending2Axis().Calc(p, result), bending::irOK);
  return result.Utilisation;
}

TEST(ColumnBendingOfACase, FinalCaseWithoutNormalForceReportsTheFactorOfItsMoment) {
  TColumnRunBench bench;
  bench.SetObject(true);
  TColumnCalcResultS2 finalCase;
  const designtest::TLoadValues loads{.Vx = 5, .Mx = 40};
  SetCaseLoads(finalCase, loads);
  Access::CalcBendingS2(*bench.Run, finalCase);

  // The plain calculations are the direct solves at λ = 1 with α_cc 0.85 of the annex.
  EXPECT_NEAR(finalCase.BendingResult.Utilisation, SolveAt(bench, cskColumn, 0.85, 1.0, 1.0, loads), 1e-9);
  EXPECT_NEAR(finalCase.BendingResultJoint.Utilisation, SolveAt(bench, cskJointGrouted, 0.85, 1.0, 1.0, loads), 1e-9);
  ASSERT_EQ(finalCase.BendingResultJoint.SteelResults().size(), 4u);

  // N = 0: the factor is λ on the moment, and the sections are at their capacity there.
  for (const auto& [factor, kind] : {std::pair{finalCase.SaftyFactor, cskColumn},
                                     std::pair{finalCase.SaftyFactorJoint, cskJointGrouted}}) {
    ASSERT_TRUE(std::isfinite(factor));
    EXPECT_GT(factor, 1.0);
    const double atCapacity = SolveAt(bench, kind, 0.85, 1.0, factor, loads);
    EXPECT_GE(atCapacity, 100.8 - 1e-6);
    EXPECT_LE(atCapacity, 101.0 + 1e-6);
  }
}

TEST(ColumnBendingOfACase, ZeroLoadFinalCaseHasNoLimitAndMountingGetsNoFactor) {
  TColumnRunBench bench;
  bench.SetObject(false);
  TColumnCalcResultS2 horizontalOnly;
  SetCaseLoads(horizontalOnly, {.Vx = 10, .Vy = 5, .Mz = 3});
  Access::CalcBendingS2(*bench.Run, horizontalOnly);
  EXPECT_EQ(horizontalOnly.SaftyFactor, cBendInf);
  EXPECT_EQ(horizontalOnly.SaftyFactorJoint, cBendInf);

  TColumnCalcResultS1 mounting;
  const designtest::TLoadValues loads{.N = 100, .My = 10};
  SetCaseLoads(mounting, loads);
  Access::CalcBendingS1(*bench.Run, mounting);
  EXPECT_NEAR(mounting.BendingResultJoint.Utilisation, SolveAt(bench, cskJointMounting, 1.0, 1.0, 1.0, loads), 1e-9);
  EXPECT_NEAR(mounting.BendingResult.Utilisation, SolveAt(bench, cskColumn, 1.0, 1.0, 1.0, loads), 1e-9);
  EXPECT_EQ(mounting.SaftyFactor, 0.0);
  EXPECT_EQ(mounting.SaftyFactorJoint, 0.0);
}

TEST(ColumnBendingOfACase, OverloadedCaseIsInfiniteWithFactorZero) {
  TColumnRunBench bench;
  bench.SetObject(false);
  TColumnCalcResultS2 crushed;
  SetCaseLoads(crushed, {.N = -50000});
  Access::CalcBendingS2(*bench.Run, crushed);
  EXPECT_EQ(crushed.BendingResult.Utilisation, cBendInf);
  EXPECT_EQ(crushed.SaftyFactor, 0.0);
  EXPECT_EQ(crushed.SaftyFactorJoint, 0.0);
}

TEST(ColumnBendingOfACase, FireJointKeepsFullConcreteStrengthUnderTheGermanAnnex) {
  TColumnRunBench bench;
  bench.Position->FDesignStandard = TDesignStandardType::EN1992_DEU;
  bench.SetObject(true);
  TColumnCalcResultFire fire;
  const designtest::TLoadValues loads{.N = -900, .Mx = 30};
  SetCaseLoads(fire, loads);
  Access::CalcBendingFire(*bench.Run, fire);
  const double full = SolveAt(bench, cskJointFire, 1.0, 1.001, 1.0, loads);
  EXPECT_NEAR(fire.BendingResultJoint.Utilisation, full, 1e-9);
  ASSERT_TRUE(std::isfinite(fire.SaftyFactorFire));
  const double atCapacity = SolveAt(bench, cskJointFire, 1.0, 1.001, fire.SaftyFactorFire, loads);
  EXPECT_GE(atCapacity, 100.8 - 1e-6);
  EXPECT_LE(atCapacity, 101.0 + 1e-6);
  // The column above the joint is not calculated under fire.
  EXPECT_EQ(fire.BendingResult.Utilisation, 0.0);
}

}  // namespace
}  // namespace korvant
