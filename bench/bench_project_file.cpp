// Saving and loading a project file of 50 positions through the project's own SaveToFile and
// LoadFromFile: object walk, compact JSON, zlib, the atomic file replacement, and on loading
// the staging copy that is taken over at the end.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "design/model/AnchorParameterProject.h"

using namespace korvant;

namespace {

constexpr int cPositions = 50;

// Default positions made a little different from each other, with two loads each.
std::unique_ptr<TColumnParameterProject> MakeProject() {
  auto project = std::make_unique<TColumnParameterProject>();
  TColumnParameterProject& p0 = *project;
  p0.Init();
  p0.FName = "Hall 7, precast columns";
  p0.FPositions.Clear();
  for (int p = 0; p < cPositions; ++p) {
    TAnchorParameterPosition* position = p0.FPositions.New(nullptr);
    position->FName = "Position " + std::to_string(p + 1);
    position->FCount = 1 + p % 4;
    position->FLoad.FValuesFinal.New(TLoadingType::static_quasiStatic, TLoadType::design, 10.0 + p, 5.0, -800.0 - p,
                                     12.5, 40.0 + p, 3.0, 1.0);
  }
  return project;
}

class TBenchFolder {
 public:
  TBenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvant-bench-XXXXXX").string();
    FRoot = mkdtemp(pattern.data());
  }
  ~TBenchFolder() { std::filesystem::remove_all(FRoot); }
  std::string File() const { return (FRoot / "project.kvl").string(); }

 private:
  std::filesystem::path FRoot;
};

void BM_ProjectFileSave50(benchmark::State& state) {
  const auto project = MakeProject();
  TBenchFolder folder;
  for (auto _ : state) project->SaveToFile(folder.File());
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.File()));
}
BENCHMARK(BM_ProjectFileSave50)->Unit(benchmark::kMillisecond);

void BM_ProjectFileLoad50(benchmark::State& state) {
  TBenchFolder folder;
  MakeProject()->SaveToFile(folder.File());
  TColumnParameterProject project;
  project.Init();
  for (auto _ : state) {
    if (!project.LoadFromFile(folder.File())) state.SkipWithError("the project file did not load");
    benchmark::DoNotOptimize(project.FPositions.Count());
  }
}
BENCHMARK(BM_ProjectFileLoad50)->Unit(benchmark::kMillisecond);

}  // namespace
