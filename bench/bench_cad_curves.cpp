// Curves and fills of the drafting entities. A spline through 200 and 2,000 fit points (the
// fit-point construction, the interpolation and the sampling): goal at most 100 µs per fit point
// (counter us_per_fit_point). The pattern of a hatch: goal at most 10 µs per pattern line.
#include <benchmark/benchmark.h>

#include <cmath>

#include "cad/entities/drafting/CADHatch.h"
#include "cad/entities/drafting/CADLine.h"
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

// The pattern of a hatch over a 10 x 10 square of four lines at the spacing 0.01 and 0.001
// (1,000 and 10,000 lines): goal at most 10 µs per pattern line (counter us_per_pattern_line).
void BM_HatchSquarePattern(benchmark::State& state) {
  entitytest::TFixtureDocument doc;
  const double spacing = 1.0 / static_cast<double>(state.range(0));
  THatch_* hatch = AddHatch(doc.Tree, 1, 1.0, 0, UnitZ3D, "ANSI31", 0.0, ZeroPoint3D, 0);
  TCAD_EntityList& path = hatch->NewPath(HatchPathExternal);
  const TPointList corners = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  for (std::size_t i = 0; i < 4; ++i) AddLine(path, 1.0, 0, UnitZ3D, 0.0, corners[i], corners[(i + 1) % 4]);
  THatch_::THatchpatterndata family;
  family.PatternLineBasePoint = {0.0, spacing / 2.0};
  family.PatternLineOffset = {0.0, spacing};
  for (auto _ : state) {
    hatch->SetPatternLineData({family});
    benchmark::DoNotOptimize(hatch->HatchEntities().Count());
  }
  state.counters["us_per_pattern_line"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 10.0 / spacing * 1e-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HatchSquarePattern)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
