// One frame of 10,000 display-listed scene objects (each a small quad), the size of a large
// drawing. Goals: through the recording facade in under five milliseconds (the cost of the scene
// layer itself); on the off-screen software renderer at 256 x 256 for the report pictures.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "cad/CADCamera.h"
#include "cad/GLQJXObjects.h"
#include "cad/GLSceneBuffer.h"
#include "cad/testing/RecordingGL.h"
#include "cad/offscreen/OffscreenPicture.h"
#include "cad/offscreen/OffscreenTarget.h"

namespace {

using namespace korvant;

class TBenchQuad : public TGLQJXSceneObject {
 public:
  TBenchQuad(float x, float y) : FX(x), FY(y) { SetObjectStyle({}); }
  void BuildList(TRenderContextInfo& rci, const TParentDrawStates&) override {
    IGLFacade& gl = *rci.GL;
    gl.Color4f(FX / 100.0f, FY / 100.0f, 0.5f, 1.0f);
    gl.Begin(gl::QUADS);
    gl.Vertex3f(FX, FY, 0);
    gl.Vertex3f(FX + 0.8f, FY, 0);
    gl.Vertex3f(FX + 0.8f, FY + 0.8f, 0);
    gl.Vertex3f(FX, FY + 0.8f, 0);
    gl.End();
  }

 private:
  float FX, FY;
};

std::vector<std::unique_ptr<TBenchQuad>> Grid() {
  std::vector<std::unique_ptr<TBenchQuad>> quads;
  for (int i = 0; i < 10000; ++i) quads.push_back(std::make_unique<TBenchQuad>(float(i % 100), float(i / 100)));
  return quads;
}

void DrawFrame(TGLSceneBuffer& buffer, TRenderContextInfo& rci, const std::vector<std::unique_ptr<TBenchQuad>>& quads) {
  buffer.Render(rci, [&](TRenderContextInfo& r) {
    r.GLStates.Disable(gl::LIGHTING);
    for (const auto& q : quads) q->Render(r, DefaultParentDrawStates);
  });
}

void BM_SceneFrameRecording(benchmark::State& state) {
  RecordingGL gl;
  TRenderContextInfo rci(gl);
  TCADCamera camera;
  camera.Initialize();
  TGLSceneBuffer buffer(camera);
  buffer.SetViewport(1024, 768);
  auto quads = Grid();
  DrawFrame(buffer, rci, quads);  // compiles the lists once
  for (auto _ : state) {
    gl.ClearCalls();
    DrawFrame(buffer, rci, quads);
    benchmark::DoNotOptimize(gl.Calls().size());
  }
}
BENCHMARK(BM_SceneFrameRecording)->Unit(benchmark::kMillisecond);

void BM_SceneFrameOffscreen(benchmark::State& state) {
  TOffscreenTarget target(256, 256);
  TRenderContextInfo rci(target.GL());
  TCADCamera camera;
  camera.Initialize();
  camera.SceneScale = 1.0f;
  camera.Position = {50, 50, 1000, 1};
  TGLSceneBuffer buffer(camera);
  buffer.SetViewport(256, 256);
  auto quads = Grid();
  DrawFrame(buffer, rci, quads);
  for (auto _ : state) {
    DrawFrame(buffer, rci, quads);
    target.GL().Finish();
  }
}
BENCHMARK(BM_SceneFrameOffscreen)->Unit(benchmark::kMillisecond);

// A report picture of the same scene: a context of its own for each picture, every object drawn
// directly (a picture keeps no display lists), the frame read back top row first.
void BM_ScenePicture(benchmark::State& state) {
  TCADCamera camera;
  camera.Initialize();
  camera.Position = {50, 50, 1000, 1};
  TGLSceneBuffer buffer(camera);
  auto quads = Grid();
  const auto draw = [&](TRenderContextInfo& r) {
    r.GLStates.Disable(gl::LIGHTING);
    for (const auto& q : quads) q->Render(r, DefaultParentDrawStates);
  };
  for (auto _ : state) benchmark::DoNotOptimize(RenderToPicture(buffer, 512, 512, draw, 300).Pixels.data());
}
BENCHMARK(BM_ScenePicture)->Unit(benchmark::kMillisecond);

}  // namespace
