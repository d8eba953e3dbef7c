// Number-to-text of the shared helpers: every displayed value goes through FormatFixed.
#include <benchmark/benchmark.h>

#include "core/FormatSettings.h"

static void BM_FormatFixed(benchmark::State& state) {
  double v = -1234.567;
  for (auto _ : state) {
    benchmark::DoNotOptimize(korvant::FormatFixed(v, 2, true));
    v += 0.001;
  }
}
BENCHMARK(BM_FormatFixed);
