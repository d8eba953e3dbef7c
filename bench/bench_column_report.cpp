// The whole design report of the column bench position, as the report page prints it: the
// position of BM_ColumnRunHeadedStuds (a 400 × 400 mm column on four KORVANT CS 24 shoes with
// headed studs, wind on: 10 mounting, 5 final and 2 fire cases), every load case shown, the
// body built, laid out and written as PDF with the chapters' sketches from the build's Common/.
// Goal: under 2 s on one core. The run itself is done once before the loop.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/ColumnBenchPosition.h"
#include "design/column/ColumnCalc.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/ColumnParameterReport.h"
#include "persist/KorvantUtils.h"
#include "report/column/ColumnReport.h"

namespace {

void RequireReportApplication() {
  if (QGuiApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "korvant_bench_column_report";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

// The settings of the data module go below a folder of the run's own.
class TReportBenchRoot {
 public:
  TReportBenchRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvant-reportbench-XXXXXX").string();
    FRoot = mkdtemp(pattern.data());
  }
  ~TReportBenchRoot() { std::filesystem::remove_all(FRoot); }
  const std::filesystem::path& Root() const { return FRoot; }

 private:
  std::filesystem::path FRoot;
};

void BM_ColumnReportPrint(benchmark::State& state) {
  RequireReportApplication();
  TReportBenchRoot root;
  korvant::TPlatformFoldersScope folders(korvant::TPlatformFolders::BelowRoot(root.Root()));
  korvant::Tdm dm({}, KORVANT_SAMPLE_DB);
  ColumnBenchPosition(*dm.CurrentPosition());
  // The run's fourth final case lifts the joint (N = 80 kN) under a shear of 10 kN, which
  // friction cannot carry: that report would stop after the wind chapter. Without the shear
  // every proof holds and the report is whole.
  dm.CurrentPosition()->FLoad.FValuesFinal[3]->FForceY = korvant::TForceRecord(0, korvant::TForceUnit::fu_kN);
  korvant::TColumnParameterReport& settings = dm.Report();
  settings.FShowMounting = settings.FShowFinal = settings.FShowFire = true;
  settings.FShowMountingType = settings.FShowFinalType = settings.FShowFireType = korvant::TShowLoadCaseType::All;
  dm.NotifyChange(1000);
  korvant::TColumnCalc calc(dm);
  calc.NotifyChange(1000);

  korvant::TColumnReport report(dm);
  report.SetCommonFolder(std::filesystem::path(KORVANT_SAMPLE_DB).parent_path().string());
  // The shoes' plan view and the column sketch plug in here (SetPictures) once the connection
  // graphics draw them; until then the image tables of the proof sections stay empty.
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = static_cast<std::size_t>(report.Print().size());
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["pages"] = report.DataModule().LastLayout().PageCount();
  if (report.CalculationIncomplete()) state.SkipWithError("the report carries the incomplete notice");
  const korvant::TColumnCalcResultItem* item = dm.CurrentColumnResult();
  if (item == nullptr) return;
  state.counters["S1"] = item->ColumnResultListS1.Count();
  state.counters["S2"] = item->ColumnResultListS2.Count();
  state.counters["fire"] = item->ColumnResultListFire.Count();
  state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_ColumnReportPrint)->Unit(benchmark::kMillisecond);

}  // namespace
