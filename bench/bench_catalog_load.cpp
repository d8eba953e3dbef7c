// The catalogue load at program start: base tables and anchors of the large synthetic
// catalogue (thousands of anchors and articles), read the way the design program reads them.
#include <benchmark/benchmark.h>

#include "catalog/DuebelDBDuebelMapper.EN1992_4Mechanical.h"
#include "catalog/DuebelDBReaders.h"

#ifdef KORVANT_LARGE_DB

namespace {

const korvant::TDuebelDBMapperClass kMapperClasses[] = {
    &korvant::CreateDuebelMapper<korvant::TDuebelEN1992_4MechanicalMapper>};

// Construction included: the program creates its reader once and loads it once.
void BM_CatalogLoadLarge(benchmark::State& state) {
  std::size_t anchors = 0;
  for (auto _ : state) {
    korvant::TDBConnection connection(KORVANT_LARGE_DB);
    korvant::TDuebelDBReader reader(connection, "Column", kMapperClasses, false);
    if (!reader.LoadFromSQLiteDB()) {
      state.SkipWithError(reader.LastError().c_str());
      break;
    }
    anchors = static_cast<std::size_t>(reader.AllDuebelList()->Count());
    benchmark::DoNotOptimize(anchors);
  }
  state.counters["anchors"] = static_cast<double>(anchors);
}
BENCHMARK(BM_CatalogLoadLarge)->Unit(benchmark::kMillisecond);

// The base tables alone, to tell their share from the anchors'.
void BM_CatalogBaseTablesLarge(benchmark::State& state) {
  for (auto _ : state) {
    korvant::TDBConnection connection(KORVANT_LARGE_DB);
    korvant::TBaseDBReader reader(connection, "Column", false);
    if (!reader.LoadBaseTables()) {
      state.SkipWithError(reader.LastError().c_str());
      break;
    }
    benchmark::DoNotOptimize(reader.GetArtikel()->Count());
  }
}
BENCHMARK(BM_CatalogBaseTablesLarge)->Unit(benchmark::kMillisecond);

}  // namespace

#endif  // KORVANT_LARGE_DB
