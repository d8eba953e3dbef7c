// Physical values: arithmetic and comparison of value records (which must not allocate) and
// the text formatter. A counting global operator new reports heap allocations per iteration.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/CustomUnitsRecords.h"

namespace {
std::atomic<long long> gAllocations{0};
}

// Counting replacements of the global allocation functions; they serve the whole benchmark
// binary (korvant_bench_units, kept apart from the other benchmarks for this reason) and only
// add a relaxed counter increment to malloc/free. The release goes through a
// function the compiler does not inline, so that it does not take the replaced operator
// delete's free() for a mismatched deallocation.
// Left out under AddressSanitizer, which owns the allocation functions there (the counter then
// stays at 0).
#if !defined(__SANITIZE_ADDRESS__)
[[gnu::noinline]] static void ReleaseBlock(void* p) noexcept { std::free(p); }

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { ReleaseBlock(p); }
void operator delete[](void* p) noexcept { ReleaseBlock(p); }
void operator delete(void* p, std::size_t) noexcept { ReleaseBlock(p); }
void operator delete[](void* p, std::size_t) noexcept { ReleaseBlock(p); }
#endif

namespace {

using namespace korvant;

void ReportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs/iter"] = benchmark::Counter(
      static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_RecordArithmetic(benchmark::State& state) {
  int changes = 0;
  const TLengthRecord a(1.0, TLengthUnit::lu_m, [&changes] { ++changes; });
  TLengthRecord b(500.0, TLengthUnit::lu_mm, [&changes] { ++changes; });
  const long long before = gAllocations.load();
  for (auto _ : state) {
    TLengthRecord r = a + b;
    r = r - b;
    r = (r * 2.0) / 3.0;
    r = -r;
    benchmark::DoNotOptimize(r = r + a * 0.5);
    benchmark::DoNotOptimize(r / b);
    b.FValue += 1e-9;
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_RecordArithmetic);

void BM_RecordComparison(benchmark::State& state) {
  const TForceRecord a(1.5, TForceUnit::fu_kN, [] {});
  TForceRecord b(1499.0, TForceUnit::fu_N);
  const long long before = gAllocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(a < b);
    benchmark::DoNotOptimize(a <= b);
    benchmark::DoNotOptimize(a > b);
    benchmark::DoNotOptimize(a >= b);
    benchmark::DoNotOptimize(a == b);
    benchmark::DoNotOptimize(MinForce(a, b));
    b.FValue += 1e-9;
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_RecordComparison);

void BM_AsStringFixed(benchmark::State& state) {
  TForceRecord f(-1234.567, TForceUnit::fu_kN);
  const long long before = gAllocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.AsString(true, false, false));
    f.FValue += 0.001;
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_AsStringFixed);

void BM_AsStringShortestGrouped(benchmark::State& state) {
  const auto options = TCustomUnitFormatSettings::Create(true, true, false, true);
  TLengthRecord l(1234567.891, TLengthUnit::lu_mm);
  const long long before = gAllocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(l.AsString(options, 3));
    l.FValue += 0.001;
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_AsStringShortestGrouped);

}  // namespace
