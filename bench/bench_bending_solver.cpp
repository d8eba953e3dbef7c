// One biaxial bending solve of one load case: a grouted 4-bolt joint and a 400 x 400 mm column
// with 8 bars. The interaction diagrams run this hundreds of times per curve.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "design/bending/CalculationBending2Axis.h"

namespace {

korvant::TCalcParameter BenchBendingSection(const std::vector<korvant::TPoint2D>& aBars, double aDiameter) {
  korvant::TCalcParameter p;
  korvant::TParameterConcrete& c = p.Concrete();
  c.Alphacc = 0.85;
  c.GammaMc = 1.5;
  c.fck = 30.0;
  c.epsilonc2 = 0.002;
  c.epsiloncu2 = 0.0035;
  c.n = 2.0;
  for (const korvant::TPoint2D& position : aBars) {
    korvant::TReinforcementItem& r = p.Reinforcement().Add();
    r.As_ = std::numbers::pi / 4.0 * aDiameter * aDiameter;
    r.fyk = 500.0;
    r.E = 200000.0;
    r.Epsolonud = 0.025;
    r.ftkcal = 1.001 * 500.0;
    r.GammaS = 1.15;
    r.Position = position;
  }
  p.Member().List = {{-200, -200}, {200, -200}, {200, 200}, {-200, 200}};
  p.Load().NEd = -800.0;
  p.Load().MyEd = 120.0;
  p.Load().MzEd = -70.0;
  return p;
}

void BenchBendingSolve(benchmark::State& aState, const korvant::TCalcParameter& aParameter) {
  const korvant::TCalculationBending2Axis calculation;
  korvant::TCalcBendingResult result;
  for (auto _ : aState) {
    if (calculation.Calc(aParameter, result) != korvant::bending::irOK) aState.SkipWithError("no convergence");
    benchmark::DoNotOptimize(result.Utilisation);
  }
  // Force evaluations of one solve, from a solver driven as the calculation drives it.
  korvant::bending::TCalc2AxisNonLinear solver;
  if (korvant::TConverterBendingParameter::ConvertParams(aParameter, solver))
    solver.CalcWithExactSlopes(korvant::TCalculationBending2Axis::cExactSlopeDampingValues);
  aState.counters["evaluations"] = static_cast<double>(solver.Evaluations());
}

void BM_BendingJoint4Bolts(benchmark::State& aState) {
  BenchBendingSolve(aState, BenchBendingSection({{150, 150}, {-150, 150}, {-150, -150}, {150, -150}}, 30.0));
}
BENCHMARK(BM_BendingJoint4Bolts);

void BM_BendingColumn8Bars(benchmark::State& aState) {
  BenchBendingSolve(aState, BenchBendingSection({{150, 150}, {0, 150}, {-150, 150}, {-150, 0}, {-150, -150},
                                                 {0, -150}, {150, -150}, {150, 0}},
                                                20.0));
}
BENCHMARK(BM_BendingColumn8Bars);

// A load the column cannot carry: every run of the solve fails.
void BM_BendingColumn8BarsOverloaded(benchmark::State& aState) {
  korvant::TCalcParameter p = BenchBendingSection({{150, 150}, {0, 150}, {-150, 150}, {-150, 0}, {-150, -150},
                                                   {0, -150}, {150, -150}, {150, 0}},
                                                  20.0);
  p.Load().MyEd = 400.0;
  const korvant::TCalculationBending2Axis calculation;
  korvant::TCalcBendingResult result;
  for (auto _ : aState) {
    if (calculation.Calc(p, result) != korvant::bending::irError) aState.SkipWithError("converged");
  }
  korvant::bending::TCalc2AxisNonLinear solver;
  if (korvant::TConverterBendingParameter::ConvertParams(p, solver)) {
    solver.CalcWithExactSlopes(korvant::TCalculationBending2Axis::cExactSlopeDampingValues);
    solver.Calc();
  }
  aState.counters["evaluations"] = static_cast<double>(solver.Evaluations());
}
BENCHMARK(BM_BendingColumn8BarsOverloaded);

// The moment search of an interaction curve at one normal force, as the diagrams run it: from
// the moment found before, up in steps of |u - t| (2 to 10 kNm) while the utilisation is below the
// threshold, then down while it is above. Returns the number of solves.
int BenchCurvePoint(const korvant::TCalculationBending2Axis& aCalculation, korvant::TCalcParameter& aParameter,
                    double aAngle, double& aMoment) {
  constexpr double threshold = 101.0;
  korvant::TCalcBendingResult result;
  int solves = 0;
  auto run = [&]() {
    aParameter.Load().MyEd = aMoment * std::cos(aAngle);
    aParameter.Load().MzEd = aMoment * std::sin(aAngle);
    ++solves;
    return aCalculation.Calc(aParameter, result) == korvant::bending::irOK ? result.Utilisation
                                                                             : std::numeric_limits<double>::infinity();
  };
  auto step = [&](double u) { return std::clamp(std::fabs(u - threshold), 2.0, 10.0); };
  double u = run();
  while (u < threshold) {
    aMoment += step(u);
    u = run();
  }
  while (u > threshold) {
    const double s = step(u);  // a failed solve (u infinite) steps by 10
    if (aMoment < s) break;
    aMoment -= s;
    u = run();
  }
  return solves;
}

// 72 directions of the moment, 5 degrees apart, one curve point each at N = -800 kN: the drawing
// of the diagram's directions, each search starting from the moment of the direction before.
void BM_BendingColumn8Bars72Directions(benchmark::State& aState) {
  korvant::TCalcParameter p = BenchBendingSection({{150, 150}, {0, 150}, {-150, 150}, {-150, 0}, {-150, -150},
                                                   {0, -150}, {150, -150}, {150, 0}},
                                                  20.0);
  for (const auto& r : p.Reinforcement().Items) r->ftkcal = 1.001 * r->fyk;
  const korvant::TCalculationBending2Axis calculation;
  int solves = 0;
  for (auto _ : aState) {
    double moment = 0.0;
    solves = 0;
    for (int i = 0; i < 72; ++i) solves += BenchCurvePoint(calculation, p, i * std::numbers::pi / 36.0, moment);
    benchmark::DoNotOptimize(moment);
  }
  aState.counters["solves"] = solves;
}
BENCHMARK(BM_BendingColumn8Bars72Directions)->Unit(benchmark::kMillisecond);

}  // namespace
