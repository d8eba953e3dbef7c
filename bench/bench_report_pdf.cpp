// Layout and PDF of a synthetic 30-page report body: 1,500 components with 300 table rows, built
// through the component builder as the chapters do. Goal: under 300 ms for layout and PDF.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <string>

#include "report/ReportBuilder.h"
#include "report/ReportPdf.h"

namespace {

using namespace korvant;

void RequireApplication() {
  if (QGuiApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "korvant_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

// 30 chapters, each on its own page: a heading (region and label), 30 memos, one of them with
// script markers as rich text, and a 3-column table of 10 rows with two labels per row.
void BuildBody(TReportDocument& doc, TReportBuilder& b) {
  constexpr auto left = TReportTextAlign::taLeftJustified;
  TReportBand& band = doc.Detail();
  TReportStretchable* shifter = nullptr;
  for (int chapter = 1; chapter <= 30; ++chapter) {
    if (chapter > 1) shifter = b.AddPageBreak(band, shifter);
    auto* heading = b.AddLabel(band, shifter, "Chapter " + std::to_string(chapter), left, 14, {TFontStyle::fsBold}, "Arial");
    shifter = TReportBuilder::SetBottomOffset(TReportBuilder::RegionOf(heading), 2000);
    for (int i = 0; i < 29; ++i)
      shifter = b.AddMemo(band, shifter, "Proof line " + std::to_string(i) + ": N_Ed = 12.5 kN <= N_Rd = 40.0 kN",
                          left, 9, {}, "Arial");
    shifter = b.AddRichText(band, shifter, "M_Ed,x / M_Rd,x = 0.31 ≤ 1 ⇒ INF", left, 9, {}, "Arial");
    auto* grid = b.AddTableGrid(band, shifter, 3, 0, 0.4, 600);
    for (int r = 0; r < 10; ++r) {
      TReportTableRow& row = b.AddTableRow(*grid);
      b.AddLabel(row.Cells(0), "Anchor " + std::to_string(r + 1), left, 9, {}, "Arial");
      b.AddLabel(row.Cells(2), "0.87", TReportTextAlign::taRightJustified, 9, {}, "Arial");
    }
    shifter = grid;
  }
}

void BM_ReportLayoutAndPdf(benchmark::State& state) {
  RequireApplication();
  TReportDocument doc;
  TReportBuilder builder;
  BuildBody(doc, builder);
  QByteArray pdf;
  int pages = 0;
  for (auto _ : state) {
    pages = PrintReportToPdf(doc, pdf).PageCount();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["pages"] = pages;
  state.counters["bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(BM_ReportLayoutAndPdf)->Unit(benchmark::kMillisecond);

void BM_ReportLayoutOnly(benchmark::State& state) {
  RequireApplication();
  TReportDocument doc;
  TReportBuilder builder;
  BuildBody(doc, builder);
  for (auto _ : state) benchmark::DoNotOptimize(LayoutReport(doc).PageCount());
}
BENCHMARK(BM_ReportLayoutOnly)->Unit(benchmark::kMillisecond);

}  // namespace
