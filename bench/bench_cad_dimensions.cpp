// Dimensions and block references in bulk: adding 1,000 aligned dimensions (each makes its block)
// and building them on the fixed-metric fonts; drawing them through the recording facade (goal:
// at most 20 µs per dimension); an insert array of 100,000 point cells drawn (goal: at most 1 µs
// per cell). The counters give µs per item.
#include <benchmark/benchmark.h>

#include "cad/testing/RecordingGL.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/drafting/CADDimensionAligned.h"
#include "cad/entities/drafting/CADInsert.h"
#include "cad/entities/tables/CADBlocks.h"
#include "tests/cad_entities/EntityTestSupport.h"
#include "tests/cad_entities/TextTestSupport.h"

namespace {

using namespace korvant;

constexpr int BenchDimensions = 1000;

struct TDimensionScene {
  TDimensionScene() { Doc.FontManager = &Fonts; }
  void Fill() {
    Doc.Tree.Clear();
    Doc.BlockTable.Clear();
    for (int i = 0; i < BenchDimensions; ++i) {
      const double y = 30.0 * i;
      AddDimensionAligned(Doc.Tree, 1, 1.0, 0, UnitZ3D, {0, y, 0}, {100.0 + i % 7, y + 3.0, 0}, {100.0, y + 20, 0},
                          ZeroPoint3D, "", "");
    }
  }
  entitytest::TFixtureDocument Doc;
  entitytest::TFixedFontManager Fonts;
};

void BM_AddAlignedDimensions(benchmark::State& state) {
  // Each dimension makes its block "D<n>" with the smallest free number.
  TDimensionScene scene;
  for (auto _ : state) scene.Fill();
  state.counters["us_per_dimension"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * BenchDimensions * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddAlignedDimensions)->Unit(benchmark::kMillisecond);

void BM_BuildAlignedDimensions(benchmark::State& state) {
  TDimensionScene scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene.Fill();
    state.ResumeTiming();
    for (int i = 0; i < scene.Doc.Tree.Count(); ++i)
      static_cast<TDimensionAligned_*>(scene.Doc.Tree.GetItem(i))->BuildDimension();
  }
  state.counters["us_per_dimension"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * BenchDimensions * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildAlignedDimensions)->Unit(benchmark::kMillisecond);

void BM_DrawAlignedDimensions(benchmark::State& state) {
  // The facade outlives the scene: the fonts free their glyph lists in it.
  RecordingGL gl;
  gl.SetRecording(false);
  TDimensionScene scene;
  scene.Fill();
  TRenderContextInfo rci(gl);
  for (auto _ : state) scene.Doc.Tree.Render_Primitives(rci, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmAll});
  state.counters["us_per_dimension"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * BenchDimensions * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawAlignedDimensions)->Unit(benchmark::kMillisecond);

void BM_DrawInsertArrayOfPoints(benchmark::State& state) {
  entitytest::TFixtureDocument doc;
  TCAD_Block* block = doc.BlockTable.NewItem();
  block->SetBlockName("P");
  block->EntityList().AddPoint(1.0, 0, UnitZ3D, 0.0, 0.0, ZeroPoint3D);
  // Columns and rows are bytes: two arrays of 250 x 200 cells make 100,000.
  constexpr int cells = 2 * 250 * 200;
  AddInsert(doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, ZeroPoint3D, {1, 1, 1}, 0.0, 1.0, 1.0, 0, 250, 200, "P");
  AddInsert(doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, {0, 300, 0}, {1, 1, 1}, 0.0, 1.0, 1.0, 0, 250, 200, "P");
  RecordingGL gl;
  gl.SetRecording(false);
  TRenderContextInfo rci(gl);
  for (auto _ : state) doc.Tree.Render_Primitives(rci, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmAll});
  state.counters["us_per_cell"] = benchmark::Counter(static_cast<double>(state.iterations()) * cells * 1e-6,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawInsertArrayOfPoints)->Unit(benchmark::kMillisecond);

}  // namespace
