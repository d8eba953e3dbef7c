// Catalogue formula evaluations per second: each TCalcFormula call compiles its text with a
// parser of its own; the compiled path shows what one evaluation of a kept parser costs.
#include <benchmark/benchmark.h>

#include "catalog/CalcFormula.h"
#include "catalog/ParseExpr.h"

namespace {

void BM_CalcFormula_ccrn(benchmark::State& state) {
  double hef = 100;
  for (auto _ : state) {
    benchmark::DoNotOptimize(korvant::TCalcFormula::ccrn("1,5*hef", hef));
    hef += 0.5;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalcFormula_ccrn);

void BM_CalcFormula_hmin(benchmark::State& state) {
  double hef = 40;
  for (auto _ : state) {
    benchmark::DoNotOptimize(korvant::TCalcFormula::hmin("max(2*hef;hef+d0*4)", hef, 0, 12));
    hef += 0.5;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalcFormula_hmin);

void BM_Parser_CompiledEvaluation(benchmark::State& state) {
  korvant::TExpressionParser parser;
  double hef = 40;
  parser.DefineVariable("hef", &hef);
  parser.AddExpression("max(2*hef;hef+12*4)+1.5*hef");
  for (auto _ : state) {
    benchmark::DoNotOptimize(parser.EvaluateCurrent());
    hef += 0.5;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Parser_CompiledEvaluation);

}  // namespace
