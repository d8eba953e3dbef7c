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
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/DialogSeam.h"
#include "app/pages/ReportPage.h"
#include "app/shell/ColumnMainForm.h"
#include "app/shell/ColumnParts.h"
#include "bench/BenchOffscreen.h"
#include "bench/BenchSampleWindow.h"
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

// The same command in the main window the program builds, on a sample project with every
// mounting, final and fire load case in the report and the pictures of the connection graphics,
// as the engineer prints it from the installed program: the build on its worker thread behind
// the progress window, the PDF handed back, loaded by the viewer, page one rendered. Goal: under
// 1 s.
// Errors and questions answered without a modal box: a failed build ends the benchmark with the
// error's text instead of waiting on a box nobody closes.
struct TBenchDialogs : korvant::IDialogs {
  std::string Error;
  korvant::TMsgAnswer AskYesNoCancel(QWidget*, const std::string&) override { return korvant::TMsgAnswer::No; }
  void ShowError(QWidget*, const std::string& aText, const std::string& aDetail) override {
    Error = aText + " " + aDetail;
  }
  void ShowInformation(QWidget*, const std::string&) override {}
  std::optional<std::string> OpenFile(QWidget*, const std::string&, const std::string&) override { return {}; }
  std::optional<std::string> SaveFile(QWidget*, const std::string&, const std::string&, const std::string&) override {
    return {};
  }
};

void ReportPageSampleToFirstPage(benchmark::State& state, const std::string& aProject) {
  RequireOffscreenApplication();
  TBenchDialogs dialogs;
  const korvant::TDialogsScope scripted(dialogs);
  const std::filesystem::path root = MakeBenchRoot("korvant-reportsample");
  {
    korvant::TPlatformFoldersScope folders(korvant::TPlatformFolders::BelowRoot(root));
    InstallPlaceholderModels(korvant::TKorvantUtils::CommonPath());
    TBenchSampleWindow sample(aProject);
    if (!sample.Opened()) {
      state.SkipWithError("the sample project did not open");
      return;
    }
    korvant::Tdm& dm = sample.Dm();
    korvant::TfrmColumnMain* window = &sample.Window();
    if (!dm.ReportEnabled()) {
      state.SkipWithError("the program offers no report for this sample (a proof fails)");
      return;
    }
    korvant::TColumnParameterReport& options = dm.Report();
    options.FShowMounting = options.FShowFinal = options.FShowFire = true;
    options.FShowMountingType = options.FShowFinalType = options.FShowFireType = korvant::TShowLoadCaseType::All;
    // The chapters' pictures of the build's Common folder, beside the sample catalogue.
    dynamic_cast<korvant::TColumnReportPart&>(window->ColumnReport())
        .Report()
        .SetCommonFolder(std::filesystem::path(KORVANT_SAMPLE_DB).parent_path().string());
    window->btnPrintClick();
    korvant::TfrmColumnReport& page = window->FormReport();
    for (auto _ : state) {
      page.NotifyChange(1);
      page.actGeneratePrintoutExecute();
      if (!page.ReportShown()) {
        state.SkipWithError(("the report was not shown: " + dialogs.Error).c_str());
        break;
      }
      const QImage first = page.FDocument->render(0, QSize(595, 842));
      benchmark::DoNotOptimize(first.constBits());
    }
    state.counters["pages"] = page.PageCount();
  }
  std::filesystem::remove_all(root);
}
// The README's sample whose design passes and prints its report (its headed-stud sample shows a
// failed proof and withholds the report, as the program does).
void BM_ReportPageSampleToFirstPage(benchmark::State& state) { ReportPageSampleToFirstPage(state, "column_anchor_bars.kvl"); }
BENCHMARK(BM_ReportPageSampleToFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// The sample whose proofs all hold, so that the installed program offers its report.
void BM_ReportPageDisplacementSampleToFirstPage(benchmark::State& state) {
  ReportPageSampleToFirstPage(state, "column_displacement_controlled.kvl");
}
BENCHMARK(BM_ReportPageDisplacementSampleToFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
