// One whole design run of a column position, as the program runs it after every change: the
// global checks, the mounting cases (self-weight and eight wind cases), five final and two fire
// cases, and per case the bending of joint and column, the safety factors, the shoe, bolt and
// joint proofs, the EN 1992-4 design of the headed studs with punching, splitting reinforcement
// and the base stirrups. The position: a 400 × 400 mm column, 3 m long, on four KORVANT CS 24
// shoes with KORVANT HB M24 headed studs of the sample catalogue, German annex, wind zone 2.
// Goal: under 50 ms on one core.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/ColumnBenchPosition.h"
#include "design/column/ColumnCalc.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/LengthValues.h"
#include "persist/KorvantUtils.h"

namespace {

// The settings of the data module go below a folder of the run's own.
class TColumnBenchRoot {
 public:
  TColumnBenchRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvant-colbench-XXXXXX").string();
    FRoot = mkdtemp(pattern.data());
  }
  ~TColumnBenchRoot() { std::filesystem::remove_all(FRoot); }
  const std::filesystem::path& Root() const { return FRoot; }

 private:
  std::filesystem::path FRoot;
};

void BM_ColumnRunHeadedStuds(benchmark::State& state) {
  TColumnBenchRoot root;
  korvant::TPlatformFoldersScope folders(korvant::TPlatformFolders::BelowRoot(root.Root()));
  korvant::Tdm dm({}, KORVANT_SAMPLE_DB);
  ColumnBenchPosition(*dm.CurrentPosition());
  dm.NotifyChange(1000);
  korvant::TColumnCalc calc(dm);
  for (auto _ : state) {
    calc.NotifyChange(1000);
    benchmark::DoNotOptimize(dm.Result().ResultList.size());
  }
  const korvant::TColumnCalcResult& result = dm.Result();
  if (result.ResultList.empty()) {
    state.SkipWithError("the run ended after the global checks");
    return;
  }
  const korvant::TColumnCalcResultItem& item = *result.ResultList.front();
  state.counters["S1"] = item.ColumnResultListS1.Count();
  state.counters["S2"] = item.ColumnResultListS2.Count();
  state.counters["fire"] = item.ColumnResultListFire.Count();
}
BENCHMARK(BM_ColumnRunHeadedStuds)->Unit(benchmark::kMillisecond);

}  // namespace
