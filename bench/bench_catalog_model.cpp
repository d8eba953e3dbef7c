// Speed of the catalogue model's hot paths: natural ordering of designations and the search
// for the governing temperature range.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/DuebelBaseClasses.h"
#include "catalog/DuebelDBLists.h"
#include "catalog/TextCompare.h"

using namespace korvant;

// Times one name comparison, one list sort and one range search, each on data built before the
// timed loop. The compared pair first differs at 30 against 100, where plain character order would
// put 100 ahead.
static void BM_CompareNatural(benchmark::State& state) {
  const std::string a = "FAZ II 12/30 A4", b = "FAZ II 12/100 A4";
  for (auto _ : state) benchmark::DoNotOptimize(TDuebelDBUtils::CompareNatural(a, b));
}
BENCHMARK(BM_CompareNatural);

static void BM_SortDiameters(benchmark::State& state) {
  std::vector<std::string> names;
  for (int i = 0; i < state.range(0); ++i) {
    std::string name(1, 'M');
    // Steps of 37 modulo 97 give M0, M37, M74, M14; beyond 97 names they repeat.
    name += std::to_string((i * 37) % 97);
    names.push_back(std::move(name));
  }
  for (auto _ : state) {
    // Filled anew each pass, because a second Sort would meet ordered input; the time includes the
    // adds.
    TDurchmesserList list;
    for (const auto& n : names) list.Add(n);
    list.Sort();
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_SortDiameters)->Arg(64)->Arg(1024);

static void BM_TemperatureRange(benchmark::State& state) {
  std::vector<std::unique_ptr<TTemperaturbereichEN1992_4Mechanical>> ranges;
  TTemperaturbereichEN1992_4MechanicalList list;
  for (int i = 0; i < 8; ++i) {
    ranges.push_back(std::make_unique<TTemperaturbereichEN1992_4Mechanical>());
    ranges.back()->KurzzeitTemperatur = 40 + 20 * i;
    ranges.back()->LangzeitTemperatur = 24 + 12 * i;
    list.Add(ranges.back().get());
  }
  // The ranges climb from 40/24 to 180/108; 100/60 is the first to reach both 95 and 40.
  for (auto _ : state) benchmark::DoNotOptimize(list.GetTemperaturbereich(TKurzzeitTemperatur(95), TLangzeitTemperatur(40)));
}
BENCHMARK(BM_TemperatureRange);
