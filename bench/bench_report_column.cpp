// The column report of a sample project (tests/design/data/column_displacement_controlled.kvl,
// whose proofs all hold) on the sample catalogue: one Print, from the empty detail band to the PDF
// in memory, with the two sketches drawn on Mesa's software renderer for each shown limit state
// (the proof chapters are still empty steps). Goal: under 1 s on one core. And the three
// pictures of the report graphic alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchOffscreen.h"
#include "design/column/ColumnCalc.h"
#include "design/datamodule/CustomDataModule.h"
#include "persist/KorvantUtils.h"
#include "report/column/ColumnReport.h"
#include "report/column/ColumnReportGraphics.h"

namespace {

struct TReportBench {
  explicit TReportBench(const std::filesystem::path& aRoot)
      : Folders(korvant::TPlatformFolders::BelowRoot(aRoot)),
        Dm({std::string(KORVANT_DESIGN_DATA) + "/column_displacement_controlled.kvl"}, KORVANT_SAMPLE_DB),
        Calc(Dm) {
    Dm.NotifyChange(1000);
    Calc.NotifyChange(1000);
  }
  korvant::TPlatformFoldersScope Folders;
  korvant::Tdm Dm;
  korvant::TColumnCalc Calc;
};

void BM_ColumnReportPrint(benchmark::State& state) {
  RequireOffscreenApplication();
  const std::filesystem::path root = MakeBenchRoot("korvant-columnreport");
  {
    TReportBench bench(root);
    korvant::TColumnReportGraphics pictures(bench.Dm);
    korvant::TColumnReport report(bench.Dm);
    report.SetPictures(&pictures);
    // The chapters' pictures of the build's Common folder, beside the sample catalogue.
    report.SetCommonFolder(std::filesystem::path(KORVANT_SAMPLE_DB).parent_path().string());
    std::size_t bytes = 0;
    for (auto _ : state) bytes = static_cast<std::size_t>(report.Print().size());
    state.counters["bytes"] = static_cast<double>(bytes);
    // 1 when the body was built whole (with the sketches), 0 when it ended at the notice.
    state.counters["complete"] = report.CalculationIncomplete() ? 0 : 1;
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_ColumnReportPrint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ColumnReportPictures(benchmark::State& state) {
  RequireOffscreenApplication();
  const std::filesystem::path root = MakeBenchRoot("korvant-columnpictures");
  {
    TReportBench bench(root);
    korvant::TColumnReportGraphics pictures(bench.Dm);
    for (auto _ : state) {
      benchmark::DoNotOptimize(pictures.DrawImage_Shoes().constBits());
      benchmark::DoNotOptimize(pictures.DrawImage_Column().constBits());
      benchmark::DoNotOptimize(pictures.CreateImage_Joint().constBits());
    }
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_ColumnReportPictures)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
