// The interaction-curve searches: the step rules, the point list, every search over a fake
// section with a closed-form interaction and scripted failures, and the column curve of a real
// section against its axial capacity worked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "app/curves/InteractionCurve.h"
#include "design/bending/CalculationBending2Axis.h"
#include "tests/design/ColumnBuilders.h"

namespace korvant {
namespace {

using namespace designtest;

// A section whose utilisation is a diamond in (N, M): with n the compression (kN, positive) and
// M the moment's magnitude,
//   u = 100 (|n - s| / h + M / Mmax),  s = (C - T) / 2,  h = (C + T) / 2,
// so u = 100 at M = 0 for n = C (compression capacity) and n = -T (tension capacity), and the
// largest moment Mmax at n = s. Failures are scripted.
class TDiamondSection final : public IBendingSolver {
 public:
  enum TMode { Normal, ErrorParams, NotANumber, NeverFull, FailsAbove };

  TDiamondSection(double aC, double aT, double aMmax, TMode aMode = Normal, double aFailAbove = 0.0)
      : C(aC), T(aT), Mmax(aMmax), Mode(aMode), FailAbove(aFailAbove) {}

  double U(double aN, double aM) const {
    const double s = (C - T) / 2.0;
    const double h = (C + T) / 2.0;
    return 100.0 * (std::abs(aN - s) / h + aM / Mmax);
  }
  // The moment at which u reaches aThreshold at compression aN.
  double Capacity(double aN, double aThreshold = 100.0) const {
    return Mmax * (aThreshold / 100.0 - std::abs(aN - (C - T) / 2.0) / ((C + T) / 2.0));
  }

  bending::TIterationResult Calc(const TCalcParameter& aParameter, TCalcBendingResult& aResult) const override {
    const double n = -aParameter.Load().NEd;
    LastMy = aParameter.Load().MyEd;
    LastMz = aParameter.Load().MzEd;
    switch (Mode) {
      case ErrorParams:
        return bending::irErrorParams;
      case NotANumber:
        aResult.Utilisation = std::numeric_limits<double>::quiet_NaN();
        return bending::irOK;
      case NeverFull:
        aResult.Utilisation = 0.0;
        return bending::irOK;
      case FailsAbove:
        if (n > FailAbove) return bending::irError;
        break;
      case Normal:
        break;
    }
    aResult.Utilisation = U(n, std::hypot(LastMy, LastMz));
    return bending::irOK;
  }

  double C, T, Mmax;
  TMode Mode;
  double FailAbove;
  mutable double LastMy = 0.0, LastMz = 0.0;
};

enum TCurveKind { ckMx, ckMy, ckMxy };

TResultPointList Trace(const TDiamondSection& aSection, TCurveKind aKind, int aBudget = cCurveRunBudget,
                       int* aRuns = nullptr, bool* aSpent = nullptr) {
  TCalcParameter parameter;
  TInteractionCurveTracer tracer(aSection, parameter, aBudget);
  TResultPointList points;
  if (aKind == ckMx) tracer.TraceMx(points);
  if (aKind == ckMy) tracer.TraceMy(points);
  if (aKind == ckMxy) tracer.TraceMxy(std::numbers::pi / 4, points);
  if (aRuns) *aRuns = tracer.Runs();
  if (aSpent) *aSpent = tracer.BudgetSpent();
  return points;
}

TEST(InteractionCurveRules, StepsNextForceAndTitle) {
  struct TStepCase {
    double U, Expected;
  };
  for (const TStepCase& c : {TStepCase{99.5, 2.0}, {40.0, 10.0}, {95.0, 5.0}, {100.0, 2.0}, {107.0, 7.0},
                             {std::numeric_limits<double>::infinity(), 10.0}}) {
    SCOPED_TRACE(c.U);
    EXPECT_DOUBLE_EQ(CurveStep(c.U, 100.0), c.Expected);
  }
  // 130 -> 30, which becomes 0 -> -100; 50 -> -50; 200.5 -> 100.5 stays.
  double n = 130.0;
  for (const double expected : {0.0, -100.0, -200.0}) {
    n = NextCurveNEd(n);
    EXPECT_EQ(n, expected);
  }
  EXPECT_EQ(NextCurveNEd(50.0), -50.0);
  EXPECT_EQ(NextCurveNEd(100.0), 0.0);
  EXPECT_EQ(NextCurveNEd(200.5), 100.5);
  // Mx = My: theta = arctan(1) = 45 degrees.
  EXPECT_EQ(InteractionDirectionTitle("N-Mxy", std::atan(30.0 / 30.0)), "N-Mxy (45.0\u00B0)");
  EXPECT_EQ(InteractionDirectionTitle("N-Mxy", std::atan(40.0 / 30.0)), "N-Mxy (53.1\u00B0)");
}

TEST(InteractionCurveRules, MaxMAndPointAtZero) {
  TResultPointList list;
  EXPECT_EQ(list.MaxM(), nullptr);
  EXPECT_EQ(list.GetM0(), nullptr);
  for (const auto& [n, m] : {std::pair{-300.0, 0.0}, {-200.0, 5.0}, {-100.0, 5.0}, {0.0, 3.0}}) list.Add(n, m);
  ASSERT_NE(list.MaxM(), nullptr);
  EXPECT_EQ(list.MaxM(), &list[1]);  // the first of the equal maxima
  EXPECT_EQ(list.GetM0(), &list[3]);
  TResultPointList zeros;
  for (const double n : {-100.0, 0.0, 100.0}) zeros.Add(n, 0.0);
  EXPECT_EQ(zeros.MaxM(), nullptr);
  EXPECT_EQ(zeros.GetM0(), &zeros[1]);
}

// C = 1000, T = 300, Mmax = 200 kN(m): s = 350, h = 650, u = 100 (|n - 350| / 650 + M / 200).
//   N-Mx compression end in the band 100.8 .. 101: n - 350 in [655.2, 656.5], n in [1005.2, 1006.5].
//   N-My (threshold 100, steps of at most 10) starts at the first failing force: n in
//   (1000, 1010]; N-Mxy (threshold 101, n = 1006.5 there): n in (1006.5, 1016.5].
//   The tension ends are bisected on to the threshold's own limit, within 0.1 %: at 100 %
//   350 - n = 650, N = -n = 300; at 101 % 350 - n = 656.5, N = 306.5 (the band and the steps
//   ended up to 6.5 and 10 kN beyond).
//   The moment at N = 0: 200 (1 - 350/650) = 92.31 kNm at 100 %, 200 (1.01 - 350/650) = 94.31
//   at 101 %. Each point between the ends is bisected on to the capacity: carried, and within
//   0.1 % of it (the steps alone left it up to 10 kNm below).
TEST(InteractionCurveFake, CapacitiesWorkedByHandLieInTheBand) {
  const TDiamondSection section(1000.0, 300.0, 200.0);
  struct TFakeCurveCase {
    TCurveKind Kind;
    double CompressionLo, CompressionHi, TensionLo, TensionHi, Threshold, M0;
  };
  for (const TFakeCurveCase& c : {TFakeCurveCase{ckMx, 1005.2, 1006.5, 299.7, 300.0, 100.0, 92.31},
                                  {ckMy, 1000.0, 1010.0, 299.7, 300.0, 100.0, 92.31},
                                  {ckMxy, 1006.5, 1016.5, 306.2, 306.5, 101.0, 94.31}}) {
    SCOPED_TRACE(int(c.Kind));
    int runs = 0;
    bool spent = true;
    const TResultPointList points = Trace(section, c.Kind, cCurveRunBudget, &runs, &spent);
    EXPECT_FALSE(spent);
    ASSERT_GE(points.Count(), 3u);
    EXPECT_GE(-points[0].FN, c.CompressionLo);
    EXPECT_LE(-points[0].FN, c.CompressionHi);
    EXPECT_EQ(points[0].FM, 0.0);
    const TResultPoint& last = points[points.Count() - 1];
    EXPECT_GE(last.FN, c.TensionLo);
    EXPECT_LE(last.FN, c.TensionHi);
    EXPECT_EQ(last.FM, 0.0);
    // Between the ends the points step by 100 kN from the start, through exactly 0.
    for (std::size_t i = 1; i + 1 < points.Count(); ++i) {
      SCOPED_TRACE(points[i].FN);
      const double n = -points[i].FN;
      const double rise = points[i].FN - points[i - 1].FN;
      if (n == 0.0) {  // a force within 100 kN above 0 moves on to 0
        EXPECT_GE(rise, 100.0);
        EXPECT_LE(rise, 200.0);
      } else {
        EXPECT_NEAR(rise, 100.0, 1e-9);
      }
      // Each moment is carried and lies within 0.1 % below the section's capacity.
      const double capacity = std::max(0.0, section.Capacity(n, c.Threshold));
      EXPECT_LE(section.U(n, points[i].FM), c.Threshold + 1e-9);
      EXPECT_GE(points[i].FM, capacity - std::max(0.001 * capacity, 0.001));
    }
    const TResultPoint* m0 = points.GetM0();
    ASSERT_NE(m0, nullptr);
    EXPECT_LE(m0->FM, c.M0 + 0.01);
    EXPECT_GT(m0->FM, c.M0 * 0.999 - 0.01);
    ASSERT_NE(points.MaxM(), nullptr);
    // The largest moment lies near n = s = 350 (Mmax 200 at the threshold 100).
    EXPECT_NEAR(-points.MaxM()->FN, 350.0, 100.0);
    EXPECT_GT(points.MaxM()->FM, 180.0);
  }
}

TEST(InteractionCurveFake, DirectionOfTheMxyMoments) {
  const TDiamondSection section(1000.0, 300.0, 200.0);
  TCalcParameter parameter;
  TInteractionCurveTracer tracer(section, parameter);
  TResultPointList points;
  const double theta = std::atan(40.0 / 30.0);
  tracer.TraceMxy(theta, points);
  ASSERT_NE(points.MaxM(), nullptr);
  // Trace again and watch every run with a moment: the sweeps move the two moments along
  // (cos, sin), My / Mx = 4 / 3.
  bool seen = false;
  class TWatch final : public IBendingSolver {
   public:
    explicit TWatch(const TDiamondSection& aInner) : Inner(aInner) {}
    bending::TIterationResult Calc(const TCalcParameter& aParameter, TCalcBendingResult& aResult) const override {
      const double mx = aParameter.Load().MyEd, my = aParameter.Load().MzEd;
      if (mx != 0.0 || my != 0.0) Ratios.push_back(my / mx);
      return Inner.Calc(aParameter, aResult);
    }
    const TDiamondSection& Inner;
    mutable std::vector<double> Ratios;
  } watch(section);
  TResultPointList again;
  TInteractionCurveTracer(watch, parameter).TraceMxy(theta, again);
  for (const double ratio : watch.Ratios) {
    EXPECT_NEAR(ratio, 4.0 / 3.0, 1e-9);
    seen = true;
  }
  EXPECT_TRUE(seen);
  EXPECT_EQ(again.Count(), points.Count());
}

TEST(InteractionCurveFake, SmallCapacityHasNoPointAtZero) {
  // C = 50: the first force below it is -50 (or -49.x after the bisection), never 0.
  const TDiamondSection section(50.0, 300.0, 100.0);
  for (const TCurveKind kind : {ckMx, ckMy, ckMxy}) {
    SCOPED_TRACE(int(kind));
    const TResultPointList points = Trace(section, kind);
    ASSERT_GE(points.Count(), 3u);
    EXPECT_EQ(points.GetM0(), nullptr);
    EXPECT_LT(points[0].FN, -49.0);
    EXPECT_GT(points[1].FN, 45.0);
  }
}

// Failures count as overload, and every search ends within its budget.
TEST(InteractionCurveFake, EverySearchEndsWithinItsBudget) {
  struct TFailureCase {
    TDiamondSection::TMode Mode;
    bool Spends;       // the budget runs out
    bool Carries;      // some point shows a moment
  };
  for (const TFailureCase& c : {TFailureCase{TDiamondSection::ErrorParams, false, false},
                                {TDiamondSection::NotANumber, false, false},
                                {TDiamondSection::NeverFull, true, false},
                                {TDiamondSection::FailsAbove, false, true}}) {
    for (const TCurveKind kind : {ckMx, ckMy, ckMxy}) {
      SCOPED_TRACE(::testing::Message() << "mode " << int(c.Mode) << " kind " << int(kind));
      const TDiamondSection section(1000.0, 300.0, 200.0, c.Mode, 600.0);
      int runs = 0;
      bool spent = false;
      const TResultPointList points = Trace(section, kind, 2000, &runs, &spent);
      EXPECT_LE(runs, 2000);
      EXPECT_EQ(spent, c.Spends);
      EXPECT_EQ(points.MaxM() != nullptr, c.Carries);
      for (const TResultPoint& point : points) {
        // A failed run never counts as capacity: no moment beyond the failing compression. The
        // stepping searches end at their first failing force, at most one step (10 kN) beyond.
        EXPECT_GE(point.FN, -610.0);
        if (point.FM > 0.0) {
          EXPECT_GE(point.FN, -600.0);
          EXPECT_LE(section.U(-point.FN, point.FM), 101.0 + 1e-9);
        }
      }
      if (c.Mode == TDiamondSection::FailsAbove) {
        ASSERT_FALSE(points.Empty());
        EXPECT_NEAR(points[0].FN, -600.0, 10.0);
        // The tension end at the threshold's limit: N = 300 at 100 %, 306.5 at 101 % (above).
        EXPECT_NEAR(points[points.Count() - 1].FN, kind == ckMxy ? 306.5 : 300.0, 0.31);
      }
    }
  }
}

TEST(InteractionCurveFake, SpentBudgetKeepsThePointsFound) {
  const TDiamondSection section(1000.0, 300.0, 200.0);
  int full = 0;
  const TResultPointList all = Trace(section, ckMx, cCurveRunBudget, &full);
  int runs = 0;
  bool spent = false;
  const TResultPointList some = Trace(section, ckMx, full / 2, &runs, &spent);
  EXPECT_TRUE(spent);
  EXPECT_EQ(runs, full / 2);
  ASSERT_GT(some.Count(), 1u);
  ASSERT_LT(some.Count(), all.Count());
  for (std::size_t i = 0; i < some.Count(); ++i) {
    EXPECT_EQ(some[i].FN, all[i].FN);
    EXPECT_EQ(some[i].FM, all[i].FM);
  }
}

// The memo answers repeated runs on one section, and the curve stays the curve without it.
TEST(InteractionCurveFake, RememberedRunsGiveTheSameCurve) {
  const TDiamondSection section(1000.0, 300.0, 200.0);
  class TCounting final : public IBendingSolver {
   public:
    explicit TCounting(const TDiamondSection& aInner) : Inner(aInner) {}
    bending::TIterationResult Calc(const TCalcParameter& aParameter, TCalcBendingResult& aResult) const override {
      ++Calls;
      return Inner.Calc(aParameter, aResult);
    }
    const TDiamondSection& Inner;
    mutable int Calls = 0;
  } counting(section);

  TCalcParameter parameter;
  parameter.Concrete().fck = 30.0;
  TCurveRunMemo memo;
  memo.UseSection(parameter);
  TResultPointList first, second, plain;
  TInteractionCurveTracer(counting, parameter, cCurveRunBudget, &memo).TraceMxy(0.3, first);
  counting.Calls = 0;
  TInteractionCurveTracer remembered(counting, parameter, cCurveRunBudget, &memo);
  remembered.TraceMxy(1.1, second);
  TInteractionCurveTracer without(section, parameter);
  without.TraceMxy(1.1, plain);

  // The compression capacity is stepped at zero moment in both directions: those runs are
  // remembered, and only they (about two fifths of the runs, with the points' bisections).
  EXPECT_EQ(remembered.Runs(), without.Runs());
  EXPECT_LT(counting.Calls, remembered.Runs() * 3 / 5);
  ASSERT_EQ(second.Count(), plain.Count());
  for (std::size_t i = 0; i < plain.Count(); ++i) {
    EXPECT_EQ(second[i].FN, plain[i].FN);
    EXPECT_EQ(second[i].FM, plain[i].FM);
  }

  // Another load keeps the memo; any change the solver would see forgets it.
  parameter.Load().NEd = -500.0;
  memo.UseSection(parameter);
  EXPECT_GT(memo.Count(), 0u);
  const std::vector<std::function<void(TCalcParameter&)>> changes = {
      [](TCalcParameter& p) { p.Concrete().DeltaEpsilonStart = 0.001; },
      [](TCalcParameter& p) { p.Reinforcement().Add().As_ = 314.0; },
      [](TCalcParameter& p) { p.Member().List.push_back({200.0, 0.0}); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    TCalcParameter changed;
    changed.Assign(parameter);
    changes[i](changed);
    EXPECT_FALSE(TCurveRunMemo::SameSection(parameter, changed));
  }
  TCalcParameter moved;
  moved.Assign(parameter);
  parameter.Reinforcement().Add().Position = {150.0, 150.0};
  moved.Reinforcement().Add().Position = {150.0, -150.0};
  EXPECT_FALSE(TCurveRunMemo::SameSection(parameter, moved));
  memo.UseSection(moved);
  EXPECT_EQ(memo.Count(), 0u);
}

// The memo keeps every value it compares. The concrete's own Assign leaves the strain shift (and
// by the parameter's rule eps_cu2) to the section's state; a memo that copied the section with it
// alone held a shift of 0 and forgot its runs at every curve of a section under fire (shift
// -0.743 per mille, the German annex). Each section below is used twice with a run in between:
// the run must still be there.
TEST(InteractionCurveFake, MemoKeepsTheSectionUnderFire) {
  struct TMemoSectionCase {
    const char* Name;
    double Shift;
    double EpsCu2;
  };
  for (const TMemoSectionCase& c : {TMemoSectionCase{"cold", 0.0, 0.0035},
                                    {"under fire", -0.000743, 0.0035},
                                    {"other eps_cu2", 0.0, 0.0031}}) {
    SCOPED_TRACE(c.Name);
    TCalcParameter parameter;
    parameter.Concrete().fck = 30.0;
    parameter.Concrete().DeltaEpsilonStart = c.Shift;
    parameter.Concrete().epsiloncu2 = c.EpsCu2;
    TCurveRunMemo memo;
    memo.UseSection(parameter);
    memo.Store(parameter.Load(), 42.0);
    memo.UseSection(parameter);
    ASSERT_EQ(memo.Count(), 1u);
    EXPECT_EQ(memo.Find(parameter.Load()), std::optional<double>(42.0));
  }
}

// The 400 x 400 mm column, C30/37 with alpha_cc 0.85 (the German annex), 4 bars of 20 mm at
// (+-150, +-150) mm, on an M24 shoe.
struct TCurveColumn {
  std::unique_ptr<TAnchorParameterPosition> Position = RectangularColumn(400, 400);
  std::unique_ptr<TDbColumnShoe> Shoe = ColumnShoe(200);
  std::unique_ptr<TDuebel_EN1992_4Mechanical> Bolt = Anchor(353, 254, 1.4);

  TCurveColumn() {
    SetCornerHoles(*Position, 150, 150);
    SetBars(*Position, 20, {{150, 150}, {-150, 150}, {-150, -150}, {150, -150}});
    Position->FFixture.FMortar.FStrength = TMemberStrengthClassType::C25_30;
    Position->FDesignStandard = TDesignStandardType::EN1992_DEU;
  }
  TCurveSources Sources() const { return {Position.get(), Shoe.get(), Bolt.get(), {0.5, 0.7}}; }
};

TEST(InteractionCurveInputs, KindsFactorsAndMissingSources) {
  TCurveColumn column;
  const TBendingSolver2Axis solver;
  TInteractionCurves curves(solver);
  ASSERT_TRUE(curves.FillColumnParameter(column.Sources()));
  ASSERT_TRUE(curves.FillJointParameters(column.Sources()));
  EXPECT_DOUBLE_EQ(curves.CalcParameter().Concrete().Alphacc, 0.85);
  EXPECT_DOUBLE_EQ(curves.CalcParameterJoint().Concrete().Alphacc, 0.85);
  EXPECT_DOUBLE_EQ(curves.CalcParameterJointFire().Concrete().Alphacc, 1.0);
  EXPECT_DOUBLE_EQ(curves.CalcParameter().Concrete().fck, 30.0);       // the column
  EXPECT_DOUBLE_EQ(curves.CalcParameterJoint().Concrete().fck, 25.0);  // the mortar joint
  ASSERT_FALSE(curves.CalcParameter().Reinforcement().Items.empty());
  const TReinforcementItem& bar = *curves.CalcParameter().Reinforcement().Items[0];
  EXPECT_NEAR(bar.ftkcal / bar.fyk, 1.001, 1e-12);
  column.Position->FDesignStandard = TDesignStandardType::EN1992_Pure;
  ASSERT_TRUE(curves.FillJointParameters(column.Sources()));
  EXPECT_DOUBLE_EQ(curves.CalcParameterJoint().Concrete().Alphacc, 1.0);

  TCurveSources missing = column.Sources();
  missing.Anchor = nullptr;
  TResultPointList points;
  EXPECT_FALSE(curves.CalcInteractionCurve(missing, curves.CalcParameter(), points));
  EXPECT_TRUE(points.Empty());
}

// The real solver on the column. Its pivot rule reaches 100 % where the whole section is at
// eps_c2 = 2 per mille: f_cd (A_c - A_s) + A_s E_s eps_c2
//   = 17 (160000 - 1256.6) + 1256.6 * 200000 * 0.002 = 2698.6 + 502.7 = 3201.3 kN
// (not A_s f_yd: 17 (160000 - 1256.6) + 1256.6 * 434.78 = 3245.0 kN, 1.4 % higher).
// The point at N = 0 must be just carried: the solver's utilisation there is at most 100 %,
// and one largest step (10 kNm) more exceeds it.
TEST(InteractionCurveReal, ColumnCurveStartsAtTheAxialCapacity) {
  TCurveColumn column;
  const TBendingSolver2Axis solver;
  TInteractionCurves curves(solver);
  TResultPointList points;
  ASSERT_TRUE(curves.CalcInteractionCurve(column.Sources(), curves.CalcParameter(), points));
  const double as = 4 * std::numbers::pi * 100.0;
  const double axial = (17.0 * (160000.0 - as) + as * 200000.0 * 0.002) / 1000.0;
  EXPECT_NEAR(axial, 3201.3, 0.05);
  ASSERT_GE(points.Count(), 3u);
  EXPECT_NEAR(-points[0].FN, axial, 0.01 * axial);
  EXPECT_LE(-points[0].FN, 3245.0);
  // Tension: the four bars at f_yd, 1256.6 * 434.78 = 546.4 kN, a little more with the hardening.
  const TResultPoint& last = points[points.Count() - 1];
  EXPECT_GE(last.FN, 546.4 * 0.99);
  EXPECT_LE(last.FN, 546.4 * 1.05);
  std::printf("column N-Mx: %zu points, %d runs, start %.1f kN, end %.1f kN\n", points.Count(), curves.LastRuns(),
              points[0].FN, last.FN);

  const TResultPoint* m0 = points.GetM0();
  ASSERT_NE(m0, nullptr);
  std::printf("column N-Mx at N = 0: M = %.1f kNm\n", m0->FM);
  for (const auto& [moment, above] : {std::pair{m0->FM, false}, {m0->FM + 10.0, true}}) {
    TCalcParameter p;
    FillColumnShoeCalcParameter(p, *column.Position, *column.Shoe, *column.Bolt, cskColumn, 0.85, 1.001, {});
    p.Load().MyEd = moment;
    TCalcBendingResult result;
    const bending::TIterationResult rc = TCalculationBending2Axis().Calc(p, result);
    if (above) {
      EXPECT_TRUE(rc != bending::irOK || result.Utilisation > 100.0) << result.Utilisation;
    } else {
      ASSERT_EQ(rc, bending::irOK);
      EXPECT_LE(result.Utilisation, 100.0);
      EXPECT_GT(result.Utilisation, 90.0);
    }
  }
}

}  // namespace
}  // namespace korvant
