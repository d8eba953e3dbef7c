// The CAD document's hot paths. Goals: both drawing passes over 100,000 point entities in 1,000
// constructions through the recording facade at most 1.5 µs an entity; the drawing limits over
// them at most 0.2 µs an entity; DrawBitmap2 at 1200 x 800 on Mesa within 1.5 times a plain
// RenderToPicture of the same scene. The snap and pick tool over 100,000 lines in 1,000
// constructions: one snap search with every mode and intersections at most 0.2 µs an entity, one
// click pick at most 0.05 µs an entity.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "cad/offscreen/DocumentPictures.h"
#include "cad/testing/RecordingGL.h"
#include "cad/document/CADDocument.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/offscreen/OffscreenPicture.h"

namespace {

using namespace korvant;

// A document with 1,000 constructions of 100 point entities each.
struct TBenchDocument {
  static constexpr int Constructions = 1000;
  static constexpr int PerConstruction = 100;
  TCAD_Document doc;
  TBenchDocument() {
    doc.New(true);
    TUniversalCADList& group = *doc.CurrentGroup()->ChildList();
    for (int c = 0; c < Constructions; ++c) {
      TUniversalCADObject* construction = c == 0 ? doc.CurrentConstruction() : group.NewConstruction("C");
      TCAD_EntityList* list = construction->Entities();
      for (int i = 0; i < PerConstruction; ++i)
        list->AddPoint(1, 0, UnitZ3D, 0, 0, {static_cast<double>(c % 40) * 10 + i % 10, static_cast<double>(c / 40) * 10 + i / 10, 0});
    }
  }
  int Entities() const { return Constructions * PerConstruction; }
};

void BM_DocumentRenderBothPasses(benchmark::State& state) {
  TBenchDocument bench;
  RecordingGL gl;
  gl.SetRecording(false);
  TRenderContextInfo rci{gl};
  for (auto _ : state) bench.doc.Render(rci, true, true);
  state.SetItemsProcessed(state.iterations() * bench.Entities());
}
BENCHMARK(BM_DocumentRenderBothPasses)->Unit(benchmark::kMillisecond);

void BM_DocumentUpdateTLimit(benchmark::State& state) {
  TBenchDocument bench;
  TCAD_ViewDimensions limits;
  for (auto _ : state) bench.doc.UpdateTLimit(false, limits);
  state.SetItemsProcessed(state.iterations() * bench.Entities());
}
BENCHMARK(BM_DocumentUpdateTLimit)->Unit(benchmark::kMillisecond);

// The document with a view whose camera is parallel.
struct TBenchPictureDocument : TBenchDocument {
  TBenchPictureDocument() {
    auto view = std::make_unique<TCAD_View>();
    view->Resize(1200, 800);
    doc.Initialize(std::move(view));
    doc.CurrentView()->ClientAreaCamera().CameraStyle = TGLCameraStyle::csOrthogonal;
  }
};

void BM_DocumentDrawBitmap2(benchmark::State& state) {
  TBenchPictureDocument bench;
  TRGBAPicture picture;
  for (auto _ : state) {
    picture.Width = 1200;
    picture.Height = 800;
    try {
      DrawBitmap2(bench.doc, picture, 1.0, false);
    } catch (const std::runtime_error& e) {
      state.SkipWithError(e.what());
      return;
    }
  }
}
BENCHMARK(BM_DocumentDrawBitmap2)->Unit(benchmark::kMillisecond);

void BM_DocumentRenderToPictureBaseline(benchmark::State& state) {
  TBenchPictureDocument bench;
  TCAD_View& view = *bench.doc.CurrentView();
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(RenderToPicture(
          view.Buffer(), 1200, 800, [&](TRenderContextInfo& r) { bench.doc.Render(r, true, true); }, 300));
    } catch (const std::runtime_error& e) {
      state.SkipWithError(e.what());
      return;
    }
  }
}
BENCHMARK(BM_DocumentRenderToPictureBaseline)->Unit(benchmark::kMillisecond);

// 1,000 constructions of 100 short lines each, crossing in pairs, in a parallel 800 × 600 view
// fitted to them (the recording context gives the view its projection).
struct TBenchToolDocument {
  static constexpr int Constructions = 1000;
  static constexpr int PerConstruction = 100;
  RecordingGL gl;
  TRenderContextInfo rci{gl};
  TCAD_Document doc;
  TBenchToolDocument() {
    auto view = std::make_unique<TCAD_View>();
    view->Resize(800, 600);
    doc.Initialize(std::move(view));
    doc.New(true);
    gl.SetRecording(false);
    TUniversalCADList& group = *doc.CurrentGroup()->ChildList();
    for (int c = 0; c < Constructions; ++c) {
      TUniversalCADObject* construction = c == 0 ? doc.CurrentConstruction() : group.NewConstruction("C");
      TCAD_EntityList& list = *construction->Entities();
      const double x0 = (c % 40) * 10.0, y0 = (c / 40) * 10.0;
      for (int i = 0; i < PerConstruction; i += 2) {
        const double y = y0 + (i / 2) * 0.18;
        AddLine(list, 1, 0, UnitZ3D, 0, {x0, y, 0}, {x0 + 8, y + 0.1, 0});
        AddLine(list, 1, 0, UnitZ3D, 0, {x0 + i * 0.15, y0, 0}, {x0 + i * 0.15 + 0.1, y0 + 9, 0});
      }
    }
    TCAD_View& v = *doc.CurrentView();
    v.ClientAreaCamera().CameraStyle = TGLCameraStyle::csOrthogonal;
    v.Buffer().RenderingContext = &gl;
    doc.Zoom().Zoom_Alles();
    v.Render(rci);
  }
  int Entities() const { return Constructions * PerConstruction; }
};

void BM_DocumentSnapSearchAllModes(benchmark::State& state) {
  TBenchToolDocument bench;
  bench.doc.Globals().OSMode = 255;
  TCAD_Fang& fang = bench.doc.FangTool();
  const TPoint cursor = bench.doc.CurrentView()->CAD_to_Screen({204, 124, 0}, nullptr);
  fang.DrawStart();
  for (auto _ : state) {
    fang.FangMouseMove(cursor.X, cursor.Y);
    fang.FangTimerTimer();
    benchmark::DoNotOptimize(fang.PunktGefangen());
  }
  state.SetItemsProcessed(state.iterations() * bench.Entities());
}
BENCHMARK(BM_DocumentSnapSearchAllModes)->Unit(benchmark::kMillisecond);

void BM_DocumentClickPick(benchmark::State& state) {
  TBenchToolDocument bench;
  TCAD_Fang& fang = bench.doc.FangTool();
  fang.DrawAfterSearchForConstruction = false;
  const TPoint cursor = bench.doc.CurrentView()->CAD_to_Screen({204, 124, 0}, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(fang.SearchForConstr_FromCAD(true, cursor));
  state.SetItemsProcessed(state.iterations() * bench.Entities());
}
BENCHMARK(BM_DocumentClickPick)->Unit(benchmark::kMillisecond);

}  // namespace
