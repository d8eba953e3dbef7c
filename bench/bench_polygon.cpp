// Polygon integrals and clipping as the bending solver calls them: many times per iteration on
// the same outline, with the clip target kept between calls.
#include <benchmark/benchmark.h>

#include "core/Polygon2D.h"

namespace {

korvant::TPolygon RegularPolygon(int vertices) {
  korvant::TPolygon p;
  for (const auto& q : korvant::TPointUtils::GetRegularPolygon(vertices, 0.6, 0.1)) p.Add({q.x, q.y});
  return p;
}

void VertexCounts(benchmark::internal::Benchmark* b) {
  for (int n : {4, 8, 16, 32, 64, 100}) b->Arg(n);
}

void BM_Flaeche(benchmark::State& state) {
  const korvant::TPolygon p = RegularPolygon(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.Flaeche());
}
BENCHMARK(BM_Flaeche)->Apply(VertexCounts);

void BM_AllMomentValues(benchmark::State& state) {
  const korvant::TPolygon p = RegularPolygon(static_cast<int>(state.range(0)));
  const korvant::TPoint2D ref(0.05, -0.02);
  for (auto _ : state) benchmark::DoNotOptimize(p.AllMomentValues(ref));
}
BENCHMARK(BM_AllMomentValues)->Apply(VertexCounts);

void BM_CutAboveLine(benchmark::State& state) {
  const korvant::TPolygon p = RegularPolygon(static_cast<int>(state.range(0)));
  korvant::TPolygon target;  // reused: no allocation after the first call
  double c = -0.1;
  for (auto _ : state) {
    p.CutAboveLine(korvant::TGerade(0.3, 1.0, c), target);
    benchmark::DoNotOptimize(target.ToVector().data());
    c = c > 0.1 ? -0.1 : c + 0.01;
  }
}
BENCHMARK(BM_CutAboveLine)->Apply(VertexCounts);

// The compressed-zone step: cut, then integrate the remaining part.
void BM_CutThenMoments(benchmark::State& state) {
  const korvant::TPolygon p = RegularPolygon(static_cast<int>(state.range(0)));
  korvant::TPolygon target;
  for (auto _ : state) {
    p.CutAboveLine(korvant::TGerade(0.3, 1.0, 0.05), target);
    benchmark::DoNotOptimize(target.AllMomentValues({0, 0}));
  }
}
BENCHMARK(BM_CutThenMoments)->Apply(VertexCounts);

void BM_CutOutsideRect(benchmark::State& state) {
  const korvant::TPolygon p = RegularPolygon(static_cast<int>(state.range(0)));
  korvant::TPolygon target;
  const korvant::TDblRect rect{-0.2, 0.25, 0.25, -0.2};
  for (auto _ : state) {
    p.CutOutsideRect(rect, target);
    benchmark::DoNotOptimize(target.ToVector().data());
  }
}
BENCHMARK(BM_CutOutsideRect)->Apply(VertexCounts);

}  // namespace
