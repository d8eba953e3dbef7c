// One biaxial bending solve of one load case: a grouted 4-bolt joint and a 400 x 400 mm column
// with 8 bars. The interaction diagrams run this hundreds of times per curve.
#include <benchmark/benchmark.h>

#include <numbers>

#include "design/CalculationBending2Axis.h"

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

}  // namespace
