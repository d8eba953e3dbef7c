// Save and load of an object tree the size of a project with 100 positions, plain and compressed,
// and the anchor they are measured against: nlohmann-json parsing and dumping the same text in the
// same run, so the ratios read off one report. The anchor of both the save and the load is
// nlohmann's parse plus dump of the text (BM_ProjectText_NlohmannParseAndDump); parse and dump
// alone are listed beside it.

#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "persist/PersistDeclare.h"
#include "persist/PersistObjectFile.h"
#include "persist/xPersBackendJsonJdo.h"

namespace benchpersist {

using namespace korvant;

// One list feeds the enum definition, so a new load kind is added here and nowhere else. The
// registration further down names only the type.
#define BENCH_TLOADKIND(X) X(lk_Mounting) X(lk_Final) X(lk_Fire)
KORVANT_DEFINE_ENUM(TLoadKind, int, BENCH_TLOADKIND);

// The smallest repeated unit: MakeProject puts 10 into each of 100 positions, so 1000 of these
// carry much of the measured work. A field added here must also be named in the registration
// below, which lists every field by hand.
class TBenchLoadCase {
 public:
  virtual ~TBenchLoadCase() = default;
  std::string FName;
  TLoadKind FKind = TLoadKind::lk_Final;
  double FN = 0, FVx = 0, FVy = 0, FMx = 0, FMy = 0, FT = 0, FGamma = 1.35, FPsi = 0.7;
};

class TBenchMember {
 public:
  virtual ~TBenchMember() = default;
  double FWidth = 0, FDepth = 0, FHeight = 0, FCover = 0;
  int FConcreteClass = 0;
  std::string FMaterial;
};

// Mixes the kinds of field a project needs: plain scalars, a set, a date, owned nested objects, an
// object list and a list of plain doubles. Dropping one takes its path through the engine out of
// the measurement.
class TBenchPosition {
 public:
  virtual ~TBenchPosition() = default;
  std::string FName, FRemark;
  int FNumber = 0, FShoeCount = 0, FAnchorId = 0;
  bool FFire = false, FWind = false;
  double FEdgeX = 0, FEdgeY = 0, FPlateThickness = 0, FGrout = 0, FEccentricity = 0;
  TSet<TLoadKind> FActive;
  TDateTime FChanged;
  // Both members exist from construction on, so MakeProject can write through the pointers without
  // a null check.
  std::unique_ptr<TBenchMember> FColumn = std::make_unique<TBenchMember>();
  std::unique_ptr<TBenchMember> FFoundation = std::make_unique<TBenchMember>();
  TObjectList<TBenchLoadCase> FLoads;
  TList<double> FBarDiameters;
};

class TBenchProject {
 public:
  virtual ~TBenchProject() = default;
  std::string FName, FNumber, FClient, FContractor;
  int FCurrentPosition = 0;
  TObjectList<TBenchPosition> FPositions;
};

KORVANT_PERSIST_LOCAL_ENUM(Bench, TLoadKind);
KORVANT_PERSIST_LOCAL_CLASS(Bench, TBenchLoadCase, void, FName, FKind, FN, FVx, FVy, FMx, FMy, FT, FGamma, FPsi);
KORVANT_PERSIST_LOCAL_CLASS(Bench, TBenchMember, void, FWidth, FDepth, FHeight, FCover, FConcreteClass, FMaterial);
// The _WITH form takes a body that sets options for single fields. The names passed to Attr are
// strings and must match the field names exactly, since the language does not check them.
KORVANT_PERSIST_LOCAL_CLASS_WITH(Bench, TBenchPosition, void, FName, FRemark, FNumber, FShoeCount, FAnchorId, FFire, FWind,
                           FEdgeX, FEdgeY, FPlateThickness, FGrout, FEccentricity, FActive, FChanged, FColumn,
                           FFoundation, FLoads, FBarDiameters) {
  c.Attr("FLoads", PersistObjectList({.ClearBeforeLoad = true, .Compact = true}));
  c.Attr("FBarDiameters", PersistList({.ClearBeforeLoad = true, .Compact = true}));
}
KORVANT_PERSIST_LOCAL_CLASS_WITH(Bench, TBenchProject, void, FName, FNumber, FClient, FContractor, FCurrentPosition,
                           FPositions) {
  c.Attr("FPositions", PersistObjectList({.ClearBeforeLoad = true, .Compact = true}));
}

// Builds the same tree on each call, without random input, so runs stay comparable. The counters p
// and l enter names and numbers, which keeps the positions and loads from being copies of one
// another.
std::unique_ptr<TBenchProject> MakeProject() {
  auto project = std::make_unique<TBenchProject>();
  project->FName = "Hall 7";
  project->FNumber = "2024-117";
  project->FClient = "Client";
  project->FContractor = "Contractor";
  for (int p = 0; p < 100; ++p) {
    auto position = std::make_unique<TBenchPosition>();
    position->FName = "Pos " + std::to_string(p + 1);
    position->FRemark = "Column grid " + std::to_string(p);
    position->FNumber = p + 1;
    position->FShoeCount = 4;
    position->FEdgeX = 150.0 + p;
    position->FEdgeY = 175.5;
    position->FPlateThickness = 30;
    position->FActive = {TLoadKind::lk_Mounting, TLoadKind::lk_Final};
    position->FChanged = {45356.5 + p};
    position->FColumn->FWidth = 400;
    position->FColumn->FMaterial = "C30/37";
    position->FFoundation->FWidth = 1200;
    for (int l = 0; l < 10; ++l) {
      auto load = std::make_unique<TBenchLoadCase>();
      load->FName = "LC " + std::to_string(l);
      load->FN = -350.25 * (l + 1);
      load->FMx = 12.5 * l;
      // Products of 0.1 bring in long decimals: for l = 3 the double is 0.30000000000000004, while
      // -350.25 * 4 is exactly -1401. Number printing and parsing thus meet both long and short
      // values.
      load->FMy = 0.1 * l;
      // The move hands ownership to the list and leaves load null, so its fields have to be set
      // before this line.
      position->FLoads.Add(std::move(load));
    }
    position->FBarDiameters = {16, 20, 25};
    project->FPositions.Add(std::move(position));
  }
  return project;
}

// Built on the first call and kept until the process ends. The const reference keeps a benchmark
// from changing the tree the others measure.
const TBenchProject& Project() {
  static const auto project = MakeProject();
  return *project;
}

void BM_SaveProjectPlain(benchmark::State& state) {
  for (auto _ : state) {
    // A new stream for each pass, or the output of earlier passes would pile up in it. The str()
    // call copies the bytes, and that copy is part of the time.
    std::ostringstream out;
    Object_SaveToStream(Project(), &out, cProjectInstanceOptions, {pscUncompressed, psoCompact});
    benchmark::DoNotOptimize(out.str().size());
  }
}
BENCHMARK(BM_SaveProjectPlain)->Unit(benchmark::kMillisecond);

void BM_SaveProjectCompressed(benchmark::State& state) {
  for (auto _ : state) {
    std::ostringstream out;
    Object_SaveToStream(Project(), &out, cProjectInstanceOptions, {pscCompressed, psoCompact});
    benchmark::DoNotOptimize(out.str().size());
  }
}
BENCHMARK(BM_SaveProjectCompressed)->Unit(benchmark::kMillisecond);

// The save runs once before the loop, so only loading is timed. Each pass gets its own stream and
// an empty project, and the time includes copying the bytes into the stream and destroying the
// loaded tree.
void LoadProject(benchmark::State& state, TPersistSaveOptions saveOptions) {
  std::ostringstream out;
  Object_SaveToStream(Project(), &out, cProjectInstanceOptions, saveOptions);
  const std::string bytes = out.str();
  // The same four values as in LoadOptions() below. Change both together, or the stream and text
  // loads no longer measure the same work.
  const auto options =
      TPersistInstanceOptions::Create(pidFields, pinIncludedNestedInstances, picCreateIfNil, pitSaveTypeInObjectList);
  for (auto _ : state) {
    std::istringstream in(bytes);
    TBenchProject project;
    if (!Object_LoadFromStream(TPersist_Json_Jdo(), &in, project, options)) state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(project.FPositions.size());
  }
  // Size of the saved form; comparing it between the plain and compressed runs gives the
  // compression ratio.
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_LoadProjectPlain(benchmark::State& state) { LoadProject(state, {pscUncompressed, psoCompact}); }
BENCHMARK(BM_LoadProjectPlain)->Unit(benchmark::kMillisecond);

void BM_LoadProjectCompressed(benchmark::State& state) { LoadProject(state, {pscCompressed, psoCompact}); }
BENCHMARK(BM_LoadProjectCompressed)->Unit(benchmark::kMillisecond);

const TPersistInstanceOptions& LoadOptions() {
  static const auto options =
      TPersistInstanceOptions::Create(pidFields, pinIncludedNestedInstances, picCreateIfNil, pitSaveTypeInObjectList);
  return options;
}

// Saved once and shared by the text benchmarks, so the engine and nlohmann read identical input.
// It has to stay uncompressed, because nlohmann parses it directly as JSON.
const std::string& ProjectText() {
  static const std::string text = Object_SaveToJsonString(Project(), cProjectInstanceOptions, {pscUncompressed, psoCompact});
  return text;
}

// The pair for the save: object -> compact text.
void BM_ProjectSaveText(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(Object_SaveToJsonString(Project(), cProjectInstanceOptions, {pscUncompressed, psoCompact}));
  // Taken from the cached text, which is saved with the same options as in the loop, so no further
  // save is needed for the count.
  state.counters["bytes"] = static_cast<double>(ProjectText().size());
}
BENCHMARK(BM_ProjectSaveText)->Unit(benchmark::kMicrosecond);

void BM_ProjectSaveText_NlohmannDump(benchmark::State& state) {
  // Parsed ahead of the loop so that only dump() is timed. Without arguments dump() writes no
  // indentation, which matches psoCompact.
  const nlohmann::json json = nlohmann::json::parse(ProjectText());
  for (auto _ : state) benchmark::DoNotOptimize(json.dump());
}
BENCHMARK(BM_ProjectSaveText_NlohmannDump)->Unit(benchmark::kMicrosecond);

// The pair for the load: compact text -> object.
void BM_ProjectLoadText(benchmark::State& state) {
  // Created once, unlike in LoadProject, where each pass makes its own backend.
  const TPersist_Json_Jdo backend;
  for (auto _ : state) {
    TBenchProject project;
    if (!Object_LoadFromJsonString(backend, ProjectText(), project, LoadOptions())) state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(project.FPositions.size());
  }
}
BENCHMARK(BM_ProjectLoadText)->Unit(benchmark::kMicrosecond);

void BM_ProjectLoadText_NlohmannParse(benchmark::State& state) {
  // The parsed tree is a temporary freed within the pass, so its release counts here just as the
  // project's does in BM_ProjectLoadText.
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(ProjectText()));
}
BENCHMARK(BM_ProjectLoadText_NlohmannParse)->Unit(benchmark::kMicrosecond);

void BM_ProjectText_NlohmannParseAndDump(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(ProjectText()).dump());
}
// Microseconds, as for the other text benchmarks, so the figures divide directly; the stream
// benchmarks above report milliseconds.
BENCHMARK(BM_ProjectText_NlohmannParseAndDump)->Unit(benchmark::kMicrosecond);

}  // namespace benchpersist
