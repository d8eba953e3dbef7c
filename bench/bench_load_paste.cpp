// Pasting 500 load cases into the loads page's final grid and refilling the page, as the engineer
// pastes a load table from a spreadsheet: the clipboard text is parsed, the list replaced and
// the page refreshed by the reported tag. Runs on the offscreen platform. Goal: under 0.1 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/pages/ColumnFormLoad.h"
#include "app/editors/LoadClipboard.h"
#include "design/datamodule/CustomDataModule.h"
#include "persist/KorvantUtils.h"

namespace {

void BM_LoadsPagePaste500(benchmark::State& state) {
  if (!QApplication::instance()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "korvant_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // kept for the process: Qt's statics outlive a local one
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "korvant-pastebench-XXXXXX").string();
  const std::filesystem::path root = mkdtemp(pattern.data());
  {
    korvant::TPlatformFoldersScope folders(korvant::TPlatformFolders::BelowRoot(root));
    korvant::Tdm dm({}, KORVANT_SAMPLE_DB);
    korvant::TfrmColumnLoad page(dm);
    dm.SetOnParameterChange([&page](std::int32_t aTag) { page.NotifyChange(aTag); });
    page.LoadResStrings();
    page.NotifyChange(0);
    std::string text;
    for (int i = 0; i < 500; ++i) {
      if (i > 0) text += "\r\n";
      text += std::to_string(-1000 - i) + ".25\t12.5\t-3.75\t40.00\t-20.5\tLoad case " + std::to_string(i + 1);
    }
    QApplication::clipboard()->setText(QString::fromStdString(text));
    korvant::TAnchorParameterLoad& loads = dm.CurrentPosition()->FLoad;
    // What the paste item does for the focused final grid.
    for (auto _ : state) {
      if (korvant::PasteLoadCasesFromClipboard(nullptr, loads.FValuesFinal, korvant::TLoadingType::static_quasiStatic)) {
        loads.UpdateCurrentLoad();
        dm.AddParameterChange(3000);
      }
      QApplication::processEvents();
    }
    state.counters["rows"] = page.grdLoadValuesFinal->Model()->rowCount();
    if (page.grdLoadValuesFinal->Model()->rowCount() != 500) state.SkipWithError("the paste did not fill 500 rows");
    dm.SetOnParameterChange(nullptr);
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadsPagePaste500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
