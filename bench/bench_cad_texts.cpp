// Texts and dash patterns. Goals: a connection-drawing label parsed and measured (the black box
// by the 50-pixel metrics) within 50 µs once the faces are cached, over 1,000 labels; the dashed
// pattern laid along a 100,000-segment polyline within 2 µs per segment (the counters give µs).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cad/entities/drafting/CADPolyline.h"
#include "cad/entities/text/GLQJXText.h"
#include "cad/fonts/FreeTypeFontManager.h"
#include "tests/cad_entities/EntityTestSupport.h"

namespace {

using namespace korvant;

void BM_LabelParsedAndMeasured(benchmark::State& state) {
  TFreeTypeFontManager fonts;
  std::vector<std::string> labels;
  for (int i = 0; i < 1000; ++i)
    labels.push_back("\\fArial|b0|i0|c0|p34;Stütze " + std::to_string(400 + i) + " x " + std::to_string(300 + i % 50) +
                     "\\PAnkerplatte {\\H0.7x;t = " + std::to_string(20 + i % 7) + " mm}");
  TGLTextAdjust adjust;
  adjust.SetHorz(TGLTextHorzAdjust::haCenter);
  adjust.SetVert(TGLTextVertAdjust::vaCenter);
  const auto measure = [&](const std::string& label) {
    TAffineVector mx{-1e9f, -1e9f, -1e9f}, mn{1e9f, 1e9f, 1e9f};
    GetGLTextExtents(mx, mn, &adjust, &fonts, label, 1.0, 0, 0, 1.0, 0.3, 5.0);
    benchmark::DoNotOptimize(mx);
  };
  for (const std::string& label : labels) measure(label);  // faces and metrics cached
  for (auto _ : state)
    for (const std::string& label : labels) measure(label);
  state.counters["us_per_label"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 1000.0 * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LabelParsedAndMeasured)->Unit(benchmark::kMillisecond);

void BM_DashedPolyline(benchmark::State& state) {
  constexpr int Segments = 100000;
  entitytest::TFixtureDocument doc;
  doc.LTypes.Clear(true);
  TPointList points;
  for (int i = 0; i <= Segments; ++i) points.push_back({static_cast<double>(i) * 7.0, (i % 2) * 3.0, 0});
  TPolyline_* polyline = AddPolyLine(doc.Tree, 1.0, 0, UnitZ3D, 0.0, points, 0);
  TCAD_LType& dashed = *doc.LTypes.GetItem(1);
  for (auto _ : state) {
    TCAD_EntityList list(&doc, TEntityListType::eltStandard);
    dashed.GetLTypePoints(*polyline, list);
    benchmark::DoNotOptimize(list.Count());
  }
  state.counters["us_per_segment"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * Segments * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DashedPolyline)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
