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
#include "design/model/ColumnParameterReport.h"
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

namespace {

// The same command on a sample project with every mounting, final and fire load case in the
// report and the pictures of the connection graphics, as the engineer prints it from the
// installed program: the build on its worker thread behind the progress window, the PDF handed
// back, loaded by the viewer, page one rendered. Goal: under 1 s.
void ReportPageSampleToFirstPage(benchmark::State& state, const std::string& aProject) {
  RequireOffscreenApplication();
  const std::filesystem::path root = MakeBenchRoot("korvant-reportsample");
  {
    korvant::TPlatformFoldersScope folders(korvant::TPlatformFolders::BelowRoot(root));
    InstallPlaceholderModels(korvant::TKorvantUtils::CommonPath());
    korvant::Tdm dm({"KORVANT.Plinthos", std::string(KORVANT_DESIGN_DATA) + "/" + aProject}, KORVANT_SAMPLE_DB);
    if (dm.CurrentPosition() == nullptr) {
      state.SkipWithError("the sample project did not open");
      return;
    }
    // The whole position derived and calculated, as after the program's start.
    dm.NotifyChange(0);
    korvant::TColumnCalc calc(dm);
    calc.NotifyChange(0);
    if (!dm.ReportEnabled()) {
      state.SkipWithError("the sample's proofs allow no report");
      return;
    }
    korvant::TColumnParameterReport& options = dm.Report();
    options.FShowMounting = options.FShowFinal = options.FShowFire = true;
    options.FShowMountingType = options.FShowFinalType = options.FShowFireType = korvant::TShowLoadCaseType::All;
    korvant::TColumnReportPart report(dm, [] { return std::string("KORVANT Plinthos"); });
    report.Report().SetCommonFolder(std::filesystem::path(KORVANT_SAMPLE_DB).parent_path().string());
    korvant::TfrmColumnReport page(report, dm);
    page.InitEditors();
    page.resize(1280, 820);
    page.show();
    for (auto _ : state) {
      page.NotifyChange(1);
      page.actGeneratePrintoutExecute();
      if (!page.ReportShown()) {
        state.SkipWithError("the report was not shown");
        break;
      }
      const QImage first = page.FDocument->render(0, QSize(595, 842));
      benchmark::DoNotOptimize(first.constBits());
    }
    state.counters["pages"] = page.PageCount();
  }
  std::filesystem::remove_all(root);
}
// The README's sample.
void BM_ReportPageSampleToFirstPage(benchmark::State& state) { ReportPageSampleToFirstPage(state, "column_headed_studs.kvl"); }
BENCHMARK(BM_ReportPageSampleToFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// The sample whose proofs all hold, so that the installed program offers its report.
void BM_ReportPageDisplacementSampleToFirstPage(benchmark::State& state) {
  ReportPageSampleToFirstPage(state, "column_displacement_controlled.kvl");
}
BENCHMARK(BM_ReportPageDisplacementSampleToFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
