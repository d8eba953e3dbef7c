// Heap memory of loading JSON: a counting global allocator takes the peak of the live heap bytes
// while a text is parsed into a tree, reported per byte of text beside the tree's counted bytes
// and its budget. For text of the program's own kind (loads of positions) and for texts packed
// with empty containers or digits, which the budget refuses: their peak must stay near the budget
// however the text is built. A binary of its own: the counter must not slow the other benchmarks.

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "persist/xPersBackendJsonAbstract.h"

namespace {

std::atomic<std::size_t> gLive{0};
std::atomic<std::size_t> gPeak{0};

}  // namespace

// Left out under AddressSanitizer, which owns the allocation functions there.
#if !defined(__SANITIZE_ADDRESS__)
namespace {

void* Allocate(std::size_t aSize) {
  void* p = std::malloc(aSize == 0 ? 1 : aSize);
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t live = gLive.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  std::size_t peak = gPeak.load(std::memory_order_relaxed);
  while (live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
  return p;
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  gLive.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t aSize) { return Allocate(aSize); }
void* operator new[](std::size_t aSize) { return Allocate(aSize); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
#endif

namespace {

using namespace korvant;

// Positions with ten loads each, as the program writes them: some 4 MB.
std::string PositionsText() {
  std::string text = R"({"FPositions":{"@Items":[)";
  for (int p = 0; p < 2000; ++p) {
    text += p > 0 ? "," : "";
    text += R"({"FName":"Position )" + std::to_string(p + 1) + R"(","FCount":)" + std::to_string(1 + p % 4) +
            R"(,"FLoads":{"@Items":[)";
    for (int l = 0; l < 10; ++l) {
      text += l > 0 ? "," : "";
      text += R"({"FName":"LC )" + std::to_string(l) + R"(","FForceZ":{"FValue":)" + std::to_string(-350.25 * (l + 1)) +
              R"(,"FUnit":"fu_kN"},"FMomentX":{"FValue":)" + std::to_string(12.5 * l) +
              R"(,"FUnit":"mu_kNm"},"FSafety":1.35,"@Type":"Anchor.Classes.TLoad"})";
    }
    text += "]}}";
  }
  return text + "]}}";
}

std::string DenseText(const std::string& aItem) {
  std::string text = R"({"a":[)";
  const std::size_t count = (std::size_t{4} << 20) / (aItem.size() + 1);
  for (std::size_t k = 0; k < count; ++k) text += (k > 0 ? "," : "") + aItem;
  return text + "]}";
}

void PeakOfParsing(benchmark::State& state, const std::string& aText) {
  TJsonParseOutcome outcome;
  std::size_t peak = 0;
  for (auto _ : state) {
    const std::size_t before = gLive.load();
    gPeak.store(before);
    outcome = ParseJsonText(aText, {}, nullptr);
    peak = gPeak.load() - before;
    outcome.Root.reset();
  }
  const auto perByte = [&](double aBytes) { return aBytes / static_cast<double>(aText.size()); };
  state.counters["text_MB"] = static_cast<double>(aText.size()) / 1e6;
  state.counters["peak_heap_per_byte"] = perByte(static_cast<double>(peak));
  state.counters["budget_per_byte"] = perByte(static_cast<double>(JsonTreeBudget(aText.size())));
  state.counters["counted_per_byte"] = perByte(static_cast<double>(outcome.TreeBytes));
  state.counters["refused"] = outcome.SyntaxError ? 1 : 0;
}

void BM_JsonLoadPeakHeap_Positions(benchmark::State& state) { PeakOfParsing(state, PositionsText()); }
BENCHMARK(BM_JsonLoadPeakHeap_Positions)->Unit(benchmark::kMillisecond);

void BM_JsonLoadPeakHeap_EmptyArrays(benchmark::State& state) { PeakOfParsing(state, DenseText("[]")); }
BENCHMARK(BM_JsonLoadPeakHeap_EmptyArrays)->Unit(benchmark::kMillisecond);

void BM_JsonLoadPeakHeap_EmptyObjects(benchmark::State& state) { PeakOfParsing(state, DenseText("{}")); }
BENCHMARK(BM_JsonLoadPeakHeap_EmptyObjects)->Unit(benchmark::kMillisecond);

void BM_JsonLoadPeakHeap_Digits(benchmark::State& state) { PeakOfParsing(state, DenseText("0")); }
BENCHMARK(BM_JsonLoadPeakHeap_Digits)->Unit(benchmark::kMillisecond);

}  // namespace
