// Printing and parsing a value tree the size of a project with 100 positions, plain and compressed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "persist/xPersBackendJson.h"
#include "persist/xPersBackendJsonJdo.h"

using namespace korvant;

namespace {

// About 70 nodes per position: scalars, a small load list and a nested product record.
std::unique_ptr<TPersistValue_Object> ProjectTree() {
  // The Add_ calls return plain pointers, used here only to fill the children; the root is the one
  // thing handed to the caller. A position comes to 65 nodes, 35 of them from its five load
  // objects with six numbers each.
  auto root = std::make_unique<TPersistValue_Object>(nullptr);
  root->Add_String("@Type", "KORVANT.Parameter.TKorvantParameterProject");
  root->Add_String("FName", "Hall 7, precast columns");
  auto* positions = root->Add_Array("FPositions");
  for (int p = 0; p < 100; ++p) {
    auto* pos = positions->Add_Object();
    pos->Add_String("@Type", "KORVANT.Parameter.TAnchorParameterPosition");
    pos->Add_String("FName", "Position " + std::to_string(p + 1));
    // The divisor 3.0 keeps the division in floating point. With p = 1, k = 3 gives the short
    // 1.125 and k = 1 gives 0.458333..., so short and long numbers mix.
    for (int k = 0; k < 20; ++k) pos->Add_Number("FValue" + std::to_string(k), 0.125 * p + k / 3.0);
    pos->Add_Boolean("FFire", p % 2 == 0);
    pos->Add_String("FStandard", "ds_EN1992_4_DE");
    auto* loads = pos->Add_Array("FLoads");
    for (int l = 0; l < 5; ++l) {
      auto* load = loads->Add_Object();
      for (const char* key : {"N", "Vx", "Vy", "Mx", "My", "T"}) load->Add_Number(key, -12.5 * l + p * 0.01);
    }
    auto* product = pos->Add_Object("FProduct");
    product->Add_Number("ID", 4711 + p);
    product->Add_String("Name", "Column shoe KS 24");
    product->Add_Null("Accessory");
  }
  return root;
}

// Returns a reference to the owning pointer; callers borrow the tree through get() and must not
// take it over.
const std::unique_ptr<TPersistValue_Object>& Tree() {
  static const auto tree = ProjectTree();
  return tree;
}

void BM_PrintCompact(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TPersist_Json_Abstract::PrintValue(Tree().get(), psoCompact));
}
BENCHMARK(BM_PrintCompact);

void BM_PrintIndented(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TPersist_Json_Abstract::PrintValue(Tree().get(), psoPrettyPrint));
}
BENCHMARK(BM_PrintIndented);

template <class Backend>
void BM_ParsePlain(benchmark::State& state) {
  // Printed outside the loop, so both backends are timed on the same compact text.
  const std::string text = TPersist_Json_Abstract::PrintValue(Tree().get(), psoCompact);
  const Backend backend;
  for (auto _ : state) {
    // Starts null in each pass and frees the parsed tree at its end, so the release is timed too.
    std::unique_ptr<TPersistValue_Object> root;
    benchmark::DoNotOptimize(backend.PersistObject_LoadFromBytes(text, nullptr, root));
  }
  // Total bytes over all passes, from which the library reports a throughput.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParsePlain<TPersist_Json>);
BENCHMARK(BM_ParsePlain<TPersist_Json_Jdo>);

// Printing is included; set against BM_PrintCompact, the difference shows roughly what compression
// adds.
void BM_SaveCompressed(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(TPersist_Json_Abstract::PersistObject_SaveToBytes(Tree().get(), {pscCompressed, psoCompact}));
}
BENCHMARK(BM_SaveCompressed);

void BM_LoadCompressed(benchmark::State& state) {
  const std::string bytes = TPersist_Json_Abstract::PersistObject_SaveToBytes(Tree().get(), {pscCompressed, psoCompact});
  const TPersist_Json_Jdo backend;
  for (auto _ : state) {
    std::unique_ptr<TPersistValue_Object> root;
    // The same call as in BM_ParsePlain, given compressed bytes instead of text, so the two Jdo
    // results can be compared.
    benchmark::DoNotOptimize(backend.PersistObject_LoadFromBytes(bytes, nullptr, root));
  }
}
BENCHMARK(BM_LoadCompressed);

}  // namespace
