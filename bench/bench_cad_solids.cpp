// Solids and intersections, one core. Goals: a curved arrow of 32 segments compiled through the
// recording facade (recording off) within 100 µs with no allocation per node (the counter gives
// the allocations of one compile, the same for 24 and 96 nodes); both passes over 100,000 3-D
// faces within 2 µs per face; LineLineIntersection3D and LineCircleIntersection over 100,000
// mixed cases within 200 ns each; two closed 1,000-segment polylines, half the segments bulged,
// through Intersect_Polyline_Polyline within 250 ns per segment pair. A counting global operator
// new reports heap allocations, so this is a binary of its own (korvant_bench_solids).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>

#include "cad/testing/RecordingGL.h"
#include "cad/entities/drafting/CADPolyline.h"
#include "cad/entities/solids/CAD3DFace.h"
#include "cad/entities/solids/CADArrows.h"
#include "cad/entities/solids/CADEntityIntersections.h"
#include "cad/entities/solids/CADIntersections.h"
#include "tests/cad_entities/EntityTestSupport.h"

namespace {
std::atomic<long long> gSolidAllocations{0};
}

// Counting replacements of the global allocation functions (left out under AddressSanitizer,
// which owns them; the counter then stays at 0).
#if !defined(__SANITIZE_ADDRESS__)
[[gnu::noinline]] static void SolidRelease(void* p) noexcept { std::free(p); }

void* operator new(std::size_t size) {
  gSolidAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { SolidRelease(p); }
void operator delete[](void* p) noexcept { SolidRelease(p); }
void operator delete(void* p, std::size_t) noexcept { SolidRelease(p); }
void operator delete[](void* p, std::size_t) noexcept { SolidRelease(p); }
#endif

namespace {

using namespace korvant;

void BM_RoundArrowCompile(benchmark::State& state) {
  entitytest::TFixtureDocument doc;
  // 270° of 32 per turn: 24 nodes; 4 turns' worth of segments per turn (128): 96 nodes.
  const int segments = static_cast<int>(state.range(0));
  TRoundArrow_& arrow = *AddRoundArrow(doc.Tree, 1, 1.0, 0, UnitZ3D, segments, 0, 270, 50, 1.5, 2, 5, {});
  RecordingGL gl;
  gl.SetRecording(false);
  TRenderContextInfo rci(gl);
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = gSolidAllocations.load(std::memory_order_relaxed);
    arrow.BuildList(rci, {});
    allocations = gSolidAllocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["nodes"] = static_cast<double>(arrow.Nodes().size());
  state.counters["allocations_per_compile"] = static_cast<double>(allocations);
}
BENCHMARK(BM_RoundArrowCompile)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

constexpr int SolidFaces = 100000;

void BM_FacesBothPasses(benchmark::State& state) {
  static entitytest::TFixtureDocument doc;
  static TCAD_EntityList& list = [] () -> TCAD_EntityList& {
    doc.Globals().Fillmode = 1;
    for (int i = 0; i < SolidFaces; ++i) {
      const TPoint3D at(static_cast<double>(i % 300), static_cast<double>(i / 300), 0);
      Add3DFace(doc.Tree, 1, 1.0, UnitZ3D, 0, at, at + TPoint3D(0.8, 0, 0), at + TPoint3D(0.8, 0.8, 0.1),
                at + TPoint3D(0, 0.8, 0), 0);
    }
    return doc.Tree;
  }();
  RecordingGL gl;
  gl.SetRecording(false);
  TRenderContextInfo rci(gl);
  for (auto _ : state) {
    list.Render_Primitives(rci, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmSolidOnly});
    list.Render_Primitives(rci, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmTransparentOnly});
  }
  state.counters["us_per_face"] = benchmark::Counter(static_cast<double>(state.iterations()) * SolidFaces * 1e-6,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FacesBothPasses)->Unit(benchmark::kMillisecond);

constexpr int SolidPairs = 100000;

// Crossing, skew, parallel and near-parallel pairs in turn.
struct TLinePair {
  TPoint3D A1, A2, B1, B2;
};
const std::vector<TLinePair>& LinePairs() {
  static const std::vector<TLinePair> pairs = [] {
    std::vector<TLinePair> p;
    for (int i = 0; i < SolidPairs; ++i) {
      const double s = 1.0 + (i % 97) * 0.01;
      switch (i % 4) {
        case 0: p.push_back({{0, 0, 0}, {s, 0, 0}, {0.5, -s, 0}, {0.5, s, 0}}); break;
        case 1: p.push_back({{0, 0, 0}, {s, 0, 0}, {0.5, -s, 0.1}, {0.5, s, 0.1}}); break;
        case 2: p.push_back({{0, 0, 0}, {s, 0, 0}, {0, 1, 0}, {s, 1, 0}}); break;
        default: p.push_back({{0, 0, 0}, {s, 0, 0}, {0, 0, 0}, {s, s * 1e-7, 0}}); break;
      }
    }
    return p;
  }();
  return pairs;
}

void BM_LineLineIntersection3D(benchmark::State& state) {
  const std::vector<TLinePair>& pairs = LinePairs();
  for (auto _ : state)
    for (const TLinePair& p : pairs) {
      TPoint3D x;
      benchmark::DoNotOptimize(LineLineIntersection3D(p.A1, p.A2, p.B1, p.B2, x, true, 1e-10L));
    }
  state.counters["ns_per_pair"] = benchmark::Counter(static_cast<double>(state.iterations()) * SolidPairs * 1e-9,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LineLineIntersection3D)->Unit(benchmark::kMillisecond);

void BM_LineCircleIntersection(benchmark::State& state) {
  const std::vector<TLinePair>& pairs = LinePairs();
  TPointList list;
  list.reserve(4);
  for (auto _ : state)
    for (const TLinePair& p : pairs) {
      list.clear();
      benchmark::DoNotOptimize(LineCircleIntersection(p.B1, p.B2 - p.B1, {0.5, 0, 0}, UnitZ3D, 0.7, list, true));
    }
  state.counters["ns_per_case"] = benchmark::Counter(static_cast<double>(state.iterations()) * SolidPairs * 1e-9,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LineCircleIntersection)->Unit(benchmark::kMillisecond);

void BM_PolylinePolyline(benchmark::State& state) {
  entitytest::TFixtureDocument doc;
  const auto ring = [&doc](double aRadius, double aShift) {
    TVertexList v;
    for (int k = 0; k < 1000; ++k) {
      const double a = 2.0 * std::numbers::pi * k / 1000.0;
      v.AddPoint({aShift + aRadius * std::cos(a), aRadius * std::sin(a), 0}, k % 2 == 0 ? 0.01 : 0.0);
    }
    return AddPolyLine(doc.Tree, 1.0, 0, UnitZ3D, 0.0, v, 0.0, 0.0, PolylineFlagClosed);
  };
  TPolyline_* first = ring(100, 0);
  TPolyline_* second = ring(100, 60);
  TPointList list;
  for (auto _ : state) {
    list.clear();
    benchmark::DoNotOptimize(Intersect_Polyline_Polyline(*first, *second, list));
  }
  state.counters["crossings"] = static_cast<double>(list.size());
  state.counters["ns_per_segment_pair"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e6 * 1e-9,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PolylinePolyline)->Unit(benchmark::kMillisecond);

}  // namespace
