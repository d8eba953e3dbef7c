// 100,000 drafting entities in one list: lines, circles, arcs and light-weight polylines of 10
// vertices with bulges. Goals: both render passes through the recording facade within 3 µs per
// entity; a snap search with every mode within 1.5 µs per entity (the counters give µs per entity).
#include <benchmark/benchmark.h>

#include <numbers>

#include "cad/testing/RecordingGL.h"
#include "cad/entities/drafting/CADArc.h"
#include "cad/entities/drafting/CADCircle.h"
#include "cad/entities/drafting/CADLWPolyline.h"
#include "cad/entities/drafting/CADLine.h"
#include "tests/cad_entities/EntityTestSupport.h"

namespace {

using namespace korvant;

// Both benchmarks divide by this count, so the scene must add exactly one entity per step of its
// loop.
constexpr int DraftingEntities = 100000;

// Entities sit on a unit grid, 300 to a row, and the kind cycles with i % 4. As 300 is a multiple
// of 4, a column holds one kind: i = 301 is a circle at (1, 1). Doc is declared before List
// because List is constructed with its address.
struct TDraftingScene {
  TDraftingScene() : List(&Doc, TEntityListType::eltStandard) {
    Doc.Globals().OSMode = 255;
    TPointList points;
    TBulgeList bulges;
    for (int k = 0; k < 10; ++k) {
      points.push_back({static_cast<double>(k), (k % 2) * 0.5, 0});
      bulges.push_back(k % 3 == 0 ? 0.4 : 0.0);
    }
    for (int i = 0; i < DraftingEntities; ++i) {
      const TPoint3D at(static_cast<double>(i % 300), static_cast<double>(i / 300), 0);
      switch (i % 4) {
        case 0:
          AddLine(List, 1.0, 0, UnitZ3D, 0.0, at, at + TPoint3D(0.8, 0.3, 0));
          break;
        case 1:
          AddCircle(List, 1.0, 0, UnitZ3D, 0.0, at, 0.4);
          break;
        case 2:
          AddArc(List, 1.0, 0, UnitZ3D, 0.0, at, 0.4, 0.0, std::numbers::pi);
          break;
        default: {
          TPointList moved = points;
          // Scaling by 0.08 shrinks the 9-unit zigzag to 0.72, so its vertices stay within one
          // grid cell.
          for (TPoint3D& p : moved) p = p * 0.08 + at;
          AddLWPolyLine(List, 1.0, 0, UnitZ3D, 0.0, moved, bulges, 0.0, 0.0, 0);
        }
      }
    }
  }
  entitytest::TFixtureDocument Doc;
  TCAD_EntityList List;
};

// Built on the first call and then shared by both benchmarks. They call it ahead of their timed
// loops, so building is not measured.
TDraftingScene& Scene() {
  static TDraftingScene scene;
  return scene;
}

void BM_DraftingBothPasses(benchmark::State& state) {
  TDraftingScene& scene = Scene();
  RecordingGL gl;
  gl.SetRecording(false);
  TRenderContextInfo rci(gl);
  for (auto _ : state) {
    scene.List.Render_Primitives(rci, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmSolidOnly});
    scene.List.Render_Primitives(rci, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmTransparentOnly});
  }
  // The rate is inverted to time per entity, with both passes counted together: 10 iterations in 2
  // s give 10 * 100000 * 1e-6 = 1, a rate of 0.5, shown as 2 µs.
  state.counters["us_per_entity"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * DraftingEntities * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DraftingBothPasses)->Unit(benchmark::kMillisecond);

void BM_DraftingSnapSearchAllModes(benchmark::State& state) {
  TDraftingScene& scene = Scene();
  TFangContextInfo context;
  context.map_fn = scene.Doc.MapFn();
  context.Fangrectwidth = 10;
  TPoint3D last(10, 10, 0);
  // The context keeps only a pointer, so last has to outlive the loop.
  context.P = &last;
  for (auto _ : state) {
    // A fresh result for each search keeps an earlier hit from influencing the next one.
    TFangResult result;
    scene.List.ClosestVertex({1500, -900}, context, result);
    benchmark::DoNotOptimize(result.SquareDistance);
  }
  state.counters["us_per_entity"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * DraftingEntities * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DraftingSnapSearchAllModes)->Unit(benchmark::kMillisecond);

}  // namespace
