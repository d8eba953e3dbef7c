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

class TCurveBenchRoot {
 public:
  TCurveBenchRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvant-curvebench-XXXXXX").string();
    FRoot = mkdtemp(pattern.data());
  }
  ~TCurveBenchRoot() { std::filesystem::remove_all(FRoot); }
  const std::filesystem::path& Root() const { return FRoot; }

 private:
  std::filesystem::path FRoot;
};

void CurveBenchPosition(korvant::TAnchorParameterPosition& p) {
  auto& fire = p.FLoad.FFire.FValues;
  fire.clear();
  fire.New(korvant::TLoadingType::fire, korvant::TLoadType::design, 0, 0, -300, 0, 10, 0, 1.0);
}

void BM_CurvesOneClick(benchmark::State& state) {
  TCurveBenchRoot root;
  korvant::TPlatformFoldersScope folders(korvant::TPlatformFolders::BelowRoot(root.Root()));
  korvant::Tdm dm({}, KORVANT_SAMPLE_DB);
  CurveBenchPosition(*dm.CurrentPosition());
  dm.NotifyChange(1000);
  const korvant::TCurveSources sources = korvant::TCurveSources::FromDataModule(dm);
  if (!sources.Complete()) {
    state.SkipWithError("no position, shoe or anchor");
    return;
  }
  const korvant::TBendingSolver2Axis solver;
  korvant::TInteractionCurves curves(solver);
  int runs = 0;
  for (auto _ : state) {
    runs = 0;
    for (korvant::TCalcParameter* parameter :
         {&curves.CalcParameter(), &curves.CalcParameterJointFire(), &curves.CalcParameterJoint()}) {
      korvant::TResultPointList points;
      curves.CalcInteractionCurve(sources, *parameter, points);
      runs += curves.LastRuns();
      benchmark::DoNotOptimize(points.Count());
    }
  }
  state.counters["runs_per_curve"] = runs / 3.0;
}
BENCHMARK(BM_CurvesOneClick)->Unit(benchmark::kMillisecond);

void BM_CurvesColumnDirections(benchmark::State& state) {
  TCurveBenchRoot root;
  korvant::TPlatformFoldersScope folders(korvant::TPlatformFolders::BelowRoot(root.Root()));
  korvant::Tdm dm({}, KORVANT_SAMPLE_DB);
  dm.NotifyChange(1000);
  const korvant::TCurveSources sources = korvant::TCurveSources::FromDataModule(dm);
  if (!sources.Complete()) {
    state.SkipWithError("no position, shoe or anchor");
    return;
  }
  const korvant::TBendingSolver2Axis solver;
  korvant::TInteractionCurves curves(solver);
  int runs = 0;
  for (auto _ : state) {
    runs = 0;
    for (int k = 0; k < 72; ++k) {
      korvant::TResultPointList points;
      const double theta = (2.5 + 5.0 * k) * std::numbers::pi / 180.0;
      curves.CalcInteractionCurveMxy(sources, curves.CalcParameter(), theta, points);
      runs += curves.LastRuns();
      benchmark::DoNotOptimize(points.Count());
    }
  }
  state.counters["runs_per_curve"] = runs / 72.0;
}
BENCHMARK(BM_CurvesColumnDirections)->Unit(benchmark::kMillisecond);

}  // namespace
