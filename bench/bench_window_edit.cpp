// The main window's answer to one edit, with the window the program builds: the real 3-D
// connection view and the real report page behind the Print page, on the program's sample
// project with its product models, shown at a desktop size and zoomed as after the start.
//
// One iteration is the edit through the dispatch (the column calculation, every page and panel,
// the 3-D scene rebuilt), the window's pending paint events, and one frame of the 3-D view as
// the screen shows it. The offscreen platform has no GL window, so the frame is drawn off screen
// on Mesa at the view's size (the panel's), into one context kept for all frames as the window
// keeps its own, and read back.
//
// BM_WindowEditOneTag: the final load's Nd changes and its tag is reported, as the loads page
// does. BM_WindowEditColumnWidth: the column's width changes (the scene is rebuilt with the new
// outline) and the view zooms to the whole drawing, as the engineer does to see it whole.
// Goal of both: under 0.1 s on one core.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/ReportPage.h"
#include "app/shell/ColumnMainForm.h"
#include "app/shell/ColumnParts.h"
#include "cad/RenderContext.h"
#include "cad/offscreen/OffscreenTarget.h"
#include "bench/BenchOffscreen.h"
#include "bench/BenchSampleWindow.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/LengthValues.h"
#include "persist/KorvantUtils.h"
#include "report/graphic/ColumnGraphic.h"
#include "report/graphic/qt/QtViewHost.h"

namespace {

// The program's sample with the build's placeholder product models installed where the program
// finds them, the window built, sized, shown and zoomed; aEdit(step) changes the position and
// reports its tag.
void RunWindowEdit(benchmark::State& state, const std::function<void(korvant::Tdm&, int)>& aEdit, bool aZoomAll) {
  RequireOffscreenApplication();
  const std::filesystem::path root = MakeBenchRoot("korvant-editbench");
  {
    korvant::TPlatformFoldersScope folders(korvant::TPlatformFolders::BelowRoot(root));
    InstallPlaceholderModels(korvant::TKorvantUtils::CommonPath());
    TBenchSampleWindow sample("column_headed_studs.kvl");
    if (!sample.Opened()) {
      state.SkipWithError("the sample project did not open");
      return;
    }
    korvant::Tdm& dm = sample.Dm();
    korvant::TfrmColumnMain* window = &sample.Window();
    auto& part = dynamic_cast<korvant::TColumnGraphicPart&>(window->Graphic());
    korvant::TColumnGraphic& graphic = part.Graphic();
    korvant::TCAD_View& view = graphic.View();
    // Without a GL widget (the offscreen platform) nothing hands the view its panel's size: it
    // is sized here as the widget sizes it, and zoomed to the whole drawing as after the start.
    // Otherwise the frame below would draw the whole scene into the view's default of a few
    // pixels, and the picture would show nothing of the connection.
    const int width = std::max(1, part.Host().width());
    const int height = std::max(1, part.Host().height());
    view.Resize(width, height);
    graphic.ZoomAll();
    auto target = std::make_unique<korvant::TOffscreenTarget>(width, height);
    const auto frame = [&view, &target] {
      target->MakeCurrent();
      korvant::TRenderContextInfo rci(target->GL());
      view.Render(rci);
      return target->ReadPixels();
    };
    frame();  // the context's first frame compiles what the window has compiled since its start
    int step = 0;
    std::size_t pixels = 0;
    // Where the time goes, in milliseconds per edit: the dispatch (and zoom), the window's
    // paint events, the frame of the 3-D view.
    using TClock = std::chrono::steady_clock;
    std::array<double, 3> parts{};
    for (auto _ : state) {
      const TClock::time_point start = TClock::now();
      aEdit(dm, ++step);
      if (aZoomAll) graphic.ZoomAll();
      const TClock::time_point dispatched = TClock::now();
      QApplication::processEvents();
      const TClock::time_point painted = TClock::now();
      const std::vector<std::uint8_t> shown = frame();
      pixels = shown.size();
      benchmark::DoNotOptimize(shown.data());
      const TClock::time_point drawn = TClock::now();
      parts[0] += std::chrono::duration<double, std::milli>(dispatched - start).count();
      parts[1] += std::chrono::duration<double, std::milli>(painted - dispatched).count();
      parts[2] += std::chrono::duration<double, std::milli>(drawn - painted).count();
    }
    const double edits = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["dispatch_ms"] = parts[0] / edits;
    state.counters["paint_ms"] = parts[1] / edits;
    state.counters["frame_ms"] = parts[2] / edits;
    state.counters["frame_pixels"] = static_cast<double>(pixels / 4);
    state.counters["view_pixels"] = static_cast<double>(view.Buffer().Width()) * view.Buffer().Height();
    // The context's display and glyph lists go with it, as when the window's context goes.
    if (view.OnContextGoing) view.OnContextGoing(target->GL());
    target.reset();
  }
  std::filesystem::remove_all(root);
}

void BM_WindowEditOneTag(benchmark::State& state) {
  double nd = 0;
  RunWindowEdit(
      state,
      [&nd](korvant::Tdm& dm, int step) {
        korvant::TLoad& load = *dm.CurrentPosition()->FLoad.CurrentLoadFinal();
        if (step == 1) nd = load.FForceZ.GetValueIn(korvant::TForceUnit::fu_kN);
        load.FForceZ.SetValueAndUnit(nd - (step % 2), korvant::TForceUnit::fu_kN);
        dm.AddParameterChange(3005);
      },
      false);
}
BENCHMARK(BM_WindowEditOneTag)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_WindowEditColumnWidth(benchmark::State& state) {
  double width = 0;
  RunWindowEdit(
      state,
      [&width](korvant::Tdm& dm, int step) {
        korvant::TAnchorParameterFixture& column = dm.CurrentPosition()->FFixture;
        if (step == 1) width = column.FOutline.MaxX() - column.FOutline.MinX();
        // 50 mm wider and back: the outline, the holes and the scene change every time.
        column.SetOutline(korvant::MmToDisplayLength(width + 50.0 * (step % 2)), 0, false);
        dm.AddParameterChange(2001);
      },
      true);
}
BENCHMARK(BM_WindowEditColumnWidth)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
