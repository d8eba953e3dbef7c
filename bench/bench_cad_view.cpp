// The CAD view's hot paths. Goals: CAD_to_Screen at most 50 ns a point over a million points;
// a frame of 100,000 point entities through the root's render hook on the recording facade at
// most 1 µs an entity.
#include <benchmark/benchmark.h>

#include "cad/testing/RecordingGL.h"
#include "cad/document/CADView.h"
#include "cad/entities/CADPoint.h"
#include "tests/cad_entities/EntityTestSupport.h"

namespace {

using namespace korvant;

// An 800 x 600 view drawing into a facade that answers without recording.
struct TBenchView {
  RecordingGL gl;
  TRenderContextInfo rci{gl};
  TCAD_View view;
  TBenchView() {
    gl.SetRecording(false);
    view.Resize(800, 600);
    view.Buffer().RenderingContext = &gl;
  }
};

void BM_ViewCADToScreen(benchmark::State& state) {
  TBenchView bench;
  TCAD_View& view = bench.view;
  view.Render(bench.rci);
  const Matrix ocs = view.GetCurrentOCS();
  constexpr int Points = 1000000;
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (int i = 0; i < Points; ++i) {
      const TPoint p = view.CAD_to_Screen({double(i % 1000) * 0.1, double(i / 1000) * 0.1, 0}, &ocs);
      sum += p.X + p.Y;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * Points);
}
BENCHMARK(BM_ViewCADToScreen)->Unit(benchmark::kMillisecond);

void BM_ViewRootRender100kPoints(benchmark::State& state) {
  constexpr int Entities = 100000;
  entitytest::TFixtureDocument doc;
  TCAD_EntityList list(&doc, TEntityListType::eltStandard);
  for (int i = 0; i < Entities; ++i)
    list.AddPoint(1, 0, UnitZ3D, 0, 0, {static_cast<double>(i % 316), static_cast<double>(i / 316), 0});
  TBenchView bench;
  TCAD_View& view = bench.view;
  view.OnRender = [&list](TRenderContextInfo& r, bool, bool) {
    list.Render_Primitives(r, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmSolidOnly});
    list.Render_Primitives(r, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmTransparentOnly});
  };
  for (auto _ : state) view.Render(bench.rci);
  state.SetItemsProcessed(state.iterations() * Entities);
}
BENCHMARK(BM_ViewRootRender100kPoints)->Unit(benchmark::kMillisecond);

}  // namespace
