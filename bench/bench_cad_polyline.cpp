// The drawn points of a large polyline with bulges, as an entity builds them when its display list
// is compiled. Goal: a closed 10,000-vertex polyline with alternating bulges at 32 segments per
// circle in under five milliseconds.
#include <benchmark/benchmark.h>

#include <cmath>

#include "cad/VertexList.h"

namespace {

korvant::TVertexList ZigZagPolyline(int vertices) {
  korvant::TVertexList list;
  for (int i = 0; i < vertices; ++i) {
    // Vertices around a large circle, each segment bulging alternately out and in.
    const double a = 2.0 * 3.141592653589793 * i / vertices;
    list.AddPoint({1000.0 * std::cos(a), 1000.0 * std::sin(a), 0.0}, (i % 2 == 0) ? 0.5 : -0.5);
  }
  return list;
}

void BM_GetPolylinePoints(benchmark::State& state) {
  const korvant::TVertexList list = ZigZagPolyline(static_cast<int>(state.range(0)));
  std::size_t points = 0;
  for (auto _ : state) {
    const korvant::TPointList pts = list.GetPolylinePoints(1, 32);
    points = pts.size();
    benchmark::DoNotOptimize(pts.data());
  }
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_GetPolylinePoints)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GetPolylinePointsSplineFrame(benchmark::State& state) {
  const korvant::TVertexList list = ZigZagPolyline(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const korvant::TPointList pts = list.GetPolylinePoints(1, false, 32);
    benchmark::DoNotOptimize(pts.data());
  }
}
BENCHMARK(BM_GetPolylinePointsSplineFrame)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
