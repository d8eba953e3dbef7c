// Curves and fills of the drafting entities. A spline through 200 and 2,000 fit points (the
// fit-point construction, the interpolation and the sampling): goal at most 100 µs per fit point
// (counter us_per_fit_point).
#include <benchmark/benchmark.h>

#include <cmath>

#include "cad/entities/drafting/CADSpline.h"
#include "tests/cad_entities/EntityTestSupport.h"

namespace {

using namespace korvant;

void BM_SplineThroughFitPoints(benchmark::State& state) {
  entitytest::TFixtureDocument doc;
  const auto count = static_cast<std::size_t>(state.range(0));
  TPointList fit;
  for (std::size_t i = 0; i < count; ++i) {
    const double x = static_cast<double>(i);
    fit.push_back({x, 5.0 * std::sin(x * 0.3), 0.0});
  }
  for (auto _ : state) {
    TSpline_* spline = AddSpline(doc.Tree, 1, 1.0, 0, UnitZ3D, ZeroPoint3D, ZeroPoint3D, 0, 3);
    spline->SetFitPoints(fit);
    benchmark::DoNotOptimize(spline->SplinePoints().size());
    state.PauseTiming();
    doc.Tree.Clear();
    state.ResumeTiming();
  }
  state.counters["us_per_fit_point"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(count) * 1e-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SplineThroughFitPoints)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
