// The Print page's create-report command on the bench position, until the first page of the
// report is rendered by the page's PDF viewer: the print to PDF in memory, loading it into the
// viewer and rendering page one. Runs on the offscreen platform. Goal: under 2.5 s (the
// report's own goal is 2 s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPdfDocument>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/pages/ReportPage.h"
#include "app/shell/ColumnParts.h"
#include "bench/BenchOffscreen.h"
#include "bench/ColumnBenchPosition.h"
#include "design/column/ColumnCalc.h"
#include "design/datamodule/CustomDataModule.h"
#include "persist/KorvantUtils.h"
#include "report/column/ColumnReport.h"

namespace {

void BM_ReportPageCreateToFirstPage(benchmark::State& state) {
  RequireOffscreenApplication();
  const std::filesystem::path root = MakeBenchRoot("korvant-reportbench");
  {
    korvant::TPlatformFoldersScope folders(korvant::TPlatformFolders::BelowRoot(root));
    korvant::Tdm dm({}, KORVANT_SAMPLE_DB);
    ColumnBenchPosition(*dm.CurrentPosition());
    korvant::TColumnCalc calc(dm);
    calc.NotifyChange(1000);
    korvant::TColumnReportPart report(dm, [] { return std::string("KORVANT Plinthos"); });
    // The chapters' pictures of the build's Common folder, beside the sample catalogue.
    report.Report().SetCommonFolder(std::filesystem::path(KORVANT_SAMPLE_DB).parent_path().string());
    korvant::TfrmColumnReport page(report, dm);
    page.InitEditors();
    for (auto _ : state) {
      page.NotifyChange(6001);
      page.actGeneratePrintoutExecute();
      const QImage first = page.FDocument->render(0, QSize(595, 842));
      benchmark::DoNotOptimize(first.constBits());
    }
    state.counters["pages"] = page.PageCount();
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_ReportPageCreateToFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
