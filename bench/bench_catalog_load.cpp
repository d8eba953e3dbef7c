// The catalogue load at program start: base tables and anchors of the large synthetic
// catalogue (thousands of anchors and articles), read the way the design program reads them.
// Next to it, in the same binary and run, the raw read of the same tables: every row of every
// table the loader touches, read with "SELECT *" through the plain SQLite interface into
// memory. The ratio of the two tells how much the mapping costs over reading the file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <set>
#include <string>
#include <variant>
#include <vector>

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

// ---- the raw read ---------------------------------------------------------------------------

// Collects the tables a statement reads; the authorizer sees every table of every statement
// the loader prepares.
std::set<std::string>* gLoadedTables = nullptr;

int RecordTable(void*, int action, const char* table, const char*, const char*, const char*) {
  if (action == SQLITE_READ && table != nullptr && std::string_view(table).substr(0, 7) != "sqlite_")
    gLoadedTables->insert(table);
  return SQLITE_OK;
}

// The reader opens the file anew for the anchors, so the authorizer goes on every connection
// opened while the tables are collected.
int InstallRecorder(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_set_authorizer(db, &RecordTable, nullptr);
  return SQLITE_OK;
}

// The tables one catalogue load reads, found by loading once with an authorizer, so that the
// raw read follows the loader when it reads a table more or less.
const std::vector<std::string>& LoadedTables() {
  static const std::vector<std::string> tables = [] {
    std::set<std::string> found;
    gLoadedTables = &found;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&InstallRecorder));
    {
      korvant::TDBConnection connection(KORVANT_LARGE_DB);
      korvant::TDuebelDBReader reader(connection, "Column", kMapperClasses, false);
      reader.LoadFromSQLiteDB();
    }
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&InstallRecorder));
    gLoadedTables = nullptr;
    return std::vector<std::string>(found.begin(), found.end());
  }();
  return tables;
}

using TRawValue = std::variant<std::monostate, std::int64_t, double, std::string, std::vector<std::uint8_t>>;

// Every row of the tables into memory: one value per column, texts and blobs copied.
std::size_t ReadRaw(const std::vector<std::string>& tables, std::vector<std::vector<TRawValue>>& rows) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(KORVANT_LARGE_DB, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return 0;
  }
  std::size_t values = 0;
  for (const std::string& table : tables) {
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "SELECT * FROM \"" + table + "\"";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) continue;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::vector<TRawValue>& row = rows.emplace_back();
      row.reserve(static_cast<std::size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(stmt, c)) {
          case SQLITE_INTEGER:
            row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, c)));
            break;
          case SQLITE_FLOAT:
            row.emplace_back(sqlite3_column_double(stmt, c));
            break;
          case SQLITE_TEXT:
            row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                         static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
            break;
          case SQLITE_BLOB: {
            const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, c));
            row.emplace_back(std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(stmt, c)));
            break;
          }
          default:
            row.emplace_back();
        }
      }
      values += static_cast<std::size_t>(columns);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close_v2(db);
  return values;
}

// The anchor of BM_CatalogLoadLarge: open, read every row of the loaded tables, close.
void BM_CatalogRawReadLarge(benchmark::State& state) {
  const std::vector<std::string>& tables = LoadedTables();
  std::size_t values = 0;
  for (auto _ : state) {
    std::vector<std::vector<TRawValue>> rows;
    values = ReadRaw(tables, rows);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["tables"] = static_cast<double>(tables.size());
  state.counters["values"] = static_cast<double>(values);
}
BENCHMARK(BM_CatalogRawReadLarge)->Unit(benchmark::kMillisecond);

}  // namespace

#endif  // KORVANT_LARGE_DB
