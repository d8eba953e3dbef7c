// Saving and loading a project file of 50 positions through the project's own SaveToFile and
// LoadFromFile: object walk, compact JSON, zlib, the atomic file replacement, and on loading
// the staging copy that is taken over at the end.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchProject.h"
#include "design/model/AnchorParameterProject.h"

using namespace korvant;

namespace {

constexpr int cPositions = 50;

std::unique_ptr<TColumnParameterProject> MakeProject() {
  auto project = std::make_unique<TColumnParameterProject>();
  FillBenchProject(*project, cPositions);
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
