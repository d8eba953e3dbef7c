// The main window's answer to one edit on the bench position: the final load's Nd changes and
// its tag is reported, as the loads page does; the dispatch runs the column calculation and
// refreshes every page and panel (results, messages, product, standard and the others). Runs
// on the offscreen platform. Goal: under 0.1 s on one core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/shell/ColumnMainForm.h"
#include "bench/BenchOffscreen.h"
#include "bench/ColumnBenchPosition.h"
#include "design/datamodule/CustomDataModule.h"
#include "persist/KorvantUtils.h"

namespace {

void BM_WindowEditOneTag(benchmark::State& state) {
  RequireOffscreenApplication();
  const std::filesystem::path root = MakeBenchRoot("korvant-editbench");
  {
    korvant::TPlatformFoldersScope folders(korvant::TPlatformFolders::BelowRoot(root));
    korvant::Tdm dm({}, KORVANT_SAMPLE_DB);
    ColumnBenchPosition(*dm.CurrentPosition());
    korvant::TfrmColumnMain window(dm, {});
    korvant::TLoad& load = *dm.CurrentPosition()->FLoad.CurrentLoadFinal();
    const double nd = load.FForceZ.GetValueIn(korvant::TForceUnit::fu_kN);
    int step = 0;
    for (auto _ : state) {
      load.FForceZ.SetValueAndUnit(nd - (++step % 2), korvant::TForceUnit::fu_kN);
      dm.AddParameterChange(3005);
    }
    dm.SetProjectChanged(false);
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_WindowEditOneTag)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
