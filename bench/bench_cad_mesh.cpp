// Loading a large product model into a free form: a generated OBJ of 1,000,000 triangles with
// normals and texture coordinates, and the same meshes as a GLSM stream. Goals: the OBJ in at most
// 1 µs per triangle on one core, the GLSM form in at most a third of that.
#include <benchmark/benchmark.h>

#include <string>

#include "cad/entities/CADEntityList.h"
#include "cad/entities/mesh/FreeForm.h"
#include "cad/entities/mesh/MeshFileFormats.h"

namespace {

using namespace korvant;

// A grid of 708 × 708 vertices: 707² quads as two triangle faces each, 999,698 triangles.
constexpr int GridSide = 708;
constexpr int GridTriangles = 2 * (GridSide - 1) * (GridSide - 1);

const std::string& GridObj() {
  static const std::string text = [] {
    std::string s;
    s.reserve(100u << 20);
    s += "# generated grid\nmtllib grid.mtl\ng grid\n";
    for (int y = 0; y < GridSide; ++y)
      for (int x = 0; x < GridSide; ++x)
        s += "v " + std::to_string(x) + ".25 " + std::to_string(y) + ".5 " + std::to_string((x * y) % 7) + ".125\n";
    for (int y = 0; y < GridSide; ++y)
      for (int x = 0; x < GridSide; ++x)
        s += "vt 0." + std::to_string(x % 10) + " 0." + std::to_string(y % 10) + "\n";
    for (int i = 0; i < GridSide * GridSide; ++i) s += "vn 0 0.6 0.8\n";
    for (int y = 0; y + 1 < GridSide; ++y) {
      for (int x = 0; x + 1 < GridSide; ++x) {
        const int a = y * GridSide + x + 1, b = a + 1, c = a + GridSide, d = c + 1;
        auto ref = [](int i) { const std::string n = std::to_string(i); return n + "/" + n + "/" + n; };
        s += "f " + ref(a) + " " + ref(b) + " " + ref(d) + "\n";
        s += "f " + ref(a) + " " + ref(d) + " " + ref(c) + "\n";
      }
    }
    return s;
  }();
  return text;
}

struct TFormHolder {
  TCAD_EntityList List{nullptr, TEntityListType::eltStandard};
  TFreeForm_ Form{true, UnitZ3D, ZeroPoint3D, 0.0, 0, 0, 0, &List};
};

void SetTriangleRate(benchmark::State& state) {
  // Seconds per triangle (printed as "…n" for nanoseconds).
  state.counters["per_triangle"] = benchmark::Counter(
      static_cast<double>(GridTriangles), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MeshLoadObjMillionTriangles(benchmark::State& state) {
  TUniMemoryStream stream(GridObj());
  TFormHolder holder;
  for (auto _ : state) {
    stream.SetPosition(0);
    holder.Form.LoadFromStream("grid.obj", stream);
  }
  if (holder.Form.MeshObjects().TriangleCount() != GridTriangles) state.SkipWithError("wrong triangle count");
  SetTriangleRate(state);
}
BENCHMARK(BM_MeshLoadObjMillionTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MeshLoadGlsmMillionTriangles(benchmark::State& state) {
  TFormHolder holder;
  TUniMemoryStream obj(GridObj());
  holder.Form.LoadFromStream("grid.obj", obj);
  TUniMemoryStream glsm;
  TCADGLSMVectorFile(&holder.Form).SaveToStream(glsm);
  for (auto _ : state) {
    glsm.SetPosition(0);
    holder.Form.LoadFromStream("grid.glsm", glsm);
  }
  if (holder.Form.MeshObjects().TriangleCount() != GridTriangles) state.SkipWithError("wrong triangle count");
  SetTriangleRate(state);
}
BENCHMARK(BM_MeshLoadGlsmMillionTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
