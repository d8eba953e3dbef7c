// The interaction curves with the real bending calculation, one core, solver runs per curve as
// a counter. The position: the default 400 x 400 mm column of a new project on four shoes with
// headed studs (sample catalogue, German annex), with a fire load so that the fire joint counts.
//   BM_CurvesOneClick: what one button click computes, the column, joint and fire-joint N-Mx
//   curves. Goal: under 100 ms.
//   BM_CurvesColumnDirections: the column's N-Mxy curves in 72 directions, 2.5 + 5 k degrees.
//   Goal: under 1 s.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <numbers>
#include <string>

#include "app/curves/InteractionCurve.h"
#include "design/datamodule/CustomDataModule.h"
#include "persist/KorvantUtils.h"

namespace {

// The data module of the sample catalogue with its settings below a folder of the run's own.
class TCurveBench {
 public:
  explicit TCurveBench(bool aFire) : FRoot(MakeRoot()), FFolders(korvant::TPlatformFolders::BelowRoot(FRoot)) {
    if (aFire) {
      auto& fire = Dm.CurrentPosition()->FLoad.FFire.FValues;
      fire.clear();
      fire.New(korvant::TLoadingType::fire, korvant::TLoadType::design, 0, 0, -300, 0, 10, 0, 1.0);
    }
    Dm.NotifyChange(1000);
    Sources = korvant::TCurveSources::FromDataModule(Dm);
  }

 private:
  // Removed after everything below it is gone.
  struct TCurveBenchFolder {
    std::filesystem::path Path;
    operator const std::filesystem::path&() const { return Path; }
    ~TCurveBenchFolder() { std::filesystem::remove_all(Path); }
  };
  static TCurveBenchFolder MakeRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvant-curvebench-XXXXXX").string();
    return {mkdtemp(pattern.data())};
  }
  TCurveBenchFolder FRoot;
  korvant::TPlatformFoldersScope FFolders;

 public:
  korvant::Tdm Dm{{}, KORVANT_SAMPLE_DB};
  korvant::TCurveSources Sources;
  const korvant::TBendingSolver2Axis Solver;
};

void BM_CurvesOneClick(benchmark::State& state) {
  TCurveBench bench(true);
  if (!bench.Sources.Complete()) {
    state.SkipWithError("no position, shoe or anchor");
    return;
  }
  int runs = 0;
  for (auto _ : state) {
    // A fresh panel each time: the first click after the section changed remembers no runs.
    korvant::TInteractionCurves curves{bench.Solver};
    runs = 0;
    for (korvant::TCalcParameter* parameter :
         {&curves.CalcParameter(), &curves.CalcParameterJointFire(), &curves.CalcParameterJoint()}) {
      korvant::TResultPointList points;
      curves.CalcInteractionCurve(bench.Sources, *parameter, points);
      runs += curves.LastRuns();
      benchmark::DoNotOptimize(points.Count());
    }
  }
  state.counters["runs_per_curve"] = runs / 3.0;
}
BENCHMARK(BM_CurvesOneClick)->Unit(benchmark::kMillisecond);

void BM_CurvesColumnDirections(benchmark::State& state) {
  TCurveBench bench(false);
  if (!bench.Sources.Complete()) {
    state.SkipWithError("no position, shoe or anchor");
    return;
  }
  int runs = 0;
  for (auto _ : state) {
    // One panel for the 72 directions of one section, fresh each time.
    korvant::TInteractionCurves curves{bench.Solver};
    runs = 0;
    for (int k = 0; k < 72; ++k) {
      korvant::TResultPointList points;
      const double theta = (2.5 + 5.0 * k) * std::numbers::pi / 180.0;
      curves.CalcInteractionCurveMxy(bench.Sources, curves.CalcParameter(), theta, points);
      runs += curves.LastRuns();
      benchmark::DoNotOptimize(points.Count());
    }
  }
  state.counters["runs_per_curve"] = runs / 72.0;
}
BENCHMARK(BM_CurvesColumnDirections)->Unit(benchmark::kMillisecond);

}  // namespace
