// 10,000 point entities of one entity list, the size of a large connection drawing. Goals: both
// render passes through the recording facade in under ten milliseconds; a selection-rectangle
// test over all of them in under two milliseconds.
#include <benchmark/benchmark.h>

#include "cad/testing/RecordingGL.h"
#include "cad/entities/CADPoint.h"
#include "tests/cad_entities/EntityTestSupport.h"

namespace {

using namespace korvant;

struct TPointScene {
  TPointScene() : List(&Doc, TEntityListType::eltStandard) {
    Doc.Globals().PDMode = 34;
    Doc.Globals().PDSize = 0.5;
    List.ReserveCapacity(10000);
    for (int i = 0; i < 10000; ++i)
      List.AddPoint(1, 0, UnitZ3D, 0, 0, {static_cast<double>(i % 100), static_cast<double>(i / 100), 0});
  }
  entitytest::TFixtureDocument Doc;
  TCAD_EntityList List;
};

void BM_EntityListBothPasses(benchmark::State& state) {
  TPointScene scene;
  RecordingGL gl;
  gl.SetRecording(false);
  TRenderContextInfo rci(gl);
  for (auto _ : state) {
    scene.List.Render_Primitives(rci, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmSolidOnly});
    scene.List.Render_Primitives(rci, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmTransparentOnly});
  }
}
BENCHMARK(BM_EntityListBothPasses)->Unit(benchmark::kMillisecond);

void BM_EntityListRectangleHitTest(benchmark::State& state) {
  TPointScene scene;
  TFangContextInfo context;
  context.map_fn = scene.Doc.MapFn();
  for (auto _ : state) {
    int inside = 0;
    for (int i = 0; i < scene.List.Count(); ++i)
      inside += scene.List.GetItem(i)->IsInsideRect3D(context, {0, 0}, {300, 200}) ? 1 : 0;
    benchmark::DoNotOptimize(inside);
  }
}
BENCHMARK(BM_EntityListRectangleHitTest)->Unit(benchmark::kMillisecond);

}  // namespace
