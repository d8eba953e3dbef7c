// Parse, lay out and paint report-like formulas on the recording canvas (no text engine).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "report/FormulaRecordingCanvas.h"
#include "report/FormulaTokens.h"

namespace {

// Runs a fixed set of formula texts through parsing, measuring and painting, and reports the time
// for one pass over the whole set. The texts are built on the first call and then shared by
// reference, so later passes don't pay for them. Each formula gets its own settings, token tree
// and canvas, and nothing carries over to the next.
const std::vector<std::string>& ReportFormulas() {
  static const std::vector<std::string> formulas = {
      R"(N_{Rk,c} = N_{Rk,c}^0 \cdot \frac{A_{c,N}}{A_{c,N}^0} \cdot \psi_{s,N} \cdot \psi_{re,N})",
      R"(\beta_N = \frac{N_{Ed}}{N_{Rd,s}} \le 1)",
      R"(V_{Rd,c} = \frac{V_{Rk,c}}{\gamma_{Mc}})",
      R"(l_{b,rqd} = \frac{\phi}{4} \cdot \frac{\sigma_{sd}}{f_{bd}})",
      R"(f_{ctd} = \alpha_{ct} \cdot \frac{f_{ctk;0,05}}{\gamma_c})",
      R"(A_s = \frac{M_{Ed}}{z \cdot f_{yd}})",
      R"(\sqrt{x^2 + y^2})",
      R"(\sqrt[3]{\frac{a}{b}})",
      R"(\left( \frac{N_{Ed}}{N_{Rd}} \right)^{1,5} + \left( \frac{V_{Ed}}{V_{Rd}} \right)^{1,5} \le 1)",
      R"(\text{Ausnutzung} = 87 \%)",
      R"(e_N = \frac{M}{N})",
      R"(k_1 = 7{,}7)",
      R"(\sin \alpha \cdot \cos \beta)",
      R"(\bold{F}_{Ed} = \sum F_i)",
      R"(h_{ef} \ge 100 \text{ mm})",
      R"(s_{cr,N} = 3 \cdot h_{ef})",
      R"(\psi_{ec,N} = \frac{1}{1 + 2 e_N / s_{cr,N}})",
      R"(\binom{n}{k})",
      R"(a^2 + b^2 = c^2)",
      R"(N_{Rk,p} = \pi \cdot d \cdot h_{ef} \cdot \tau_{Rk})",
  };
  return formulas;
}

void BM_FormulaParseLayoutPaint(benchmark::State& state) {
  using namespace korvant;
  for (auto _ : state) {
    for (const auto& formula : ReportFormulas()) {
      TEquationSettings settings;
      settings.SetStrictSyntax(true);
      settings.SetScriptSize(8);
      settings.SetScriptScriptSize(6);
      // The sizes and strict syntax are set before the root node is created from these settings.
      settings.SetFormula(formula);
      auto root = TRootToken::CreateRootnode(settings);
      root->InitFontSettings();
      TRecordingCanvas canvas;
      // Measuring comes first because the paint rectangle is made from the size, with its corner
      // at 0, 0.
      TFormulaSize size = root->GetSize(canvas);
      root->PaintTo(canvas, {0, 0, size.cx, size.cy}, root->GetAnchorPoint(canvas));
      benchmark::DoNotOptimize(canvas.Calls().size());
    }
  }
  // One pass counts as 20 items, one per formula, so ten passes report 200.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ReportFormulas().size()));
}
BENCHMARK(BM_FormulaParseLayoutPaint)->Unit(benchmark::kMillisecond);

}  // namespace
