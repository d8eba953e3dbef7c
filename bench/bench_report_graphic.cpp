// The column graphic: the rebuild one change tag causes for a 6-shoe position with 8 base
// stirrups per hole side pair and 8 column stirrups (goal: under 50 ms), and its 1024 × 1024
// picture on Mesa's software renderer (goal: under 500 ms).
#include <benchmark/benchmark.h>

#include "tests/report_graphic/ColumnScenes.h"

namespace {

using namespace korvant;
using namespace korvant::graphictest;

std::unique_ptr<TColumnScene> BenchScene() {
  auto scene = RectangularScene(6);
  scene->Position->FBase.FReinforcement.FStirrupCount = 8;
  scene->Reinforcement = TReinforcementResult{};
  scene->Reinforcement->Column_nsw = 8;
  return scene;
}

void BM_ColumnGraphicRebuildPerTag(benchmark::State& state) {
  auto scene = BenchScene();
  TSceneInputs inputs(scene.get());
  TColumnGraphic graphic(std::make_unique<TOffscreenViewHost>(800, 600), inputs);
  graphic.Rebuild_ResetView_ZoomAll();
  for (auto _ : state) graphic.NotifyChange(2001);
}
BENCHMARK(BM_ColumnGraphicRebuildPerTag)->Unit(benchmark::kMillisecond);

void BM_ColumnGraphicPicture1024(benchmark::State& state) {
  auto scene = BenchScene();
  TSceneInputs inputs(scene.get());
  TColumnGraphic graphic(std::make_unique<TOffscreenViewHost>(800, 600), inputs);
  graphic.Rebuild_ResetView_ZoomAll();
  for (auto _ : state) {
    QImage image(1024, 1024, QImage::Format_RGBA8888);
    graphic.DrawToBitmap(image, 1.0);
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_ColumnGraphicPicture1024)->Unit(benchmark::kMillisecond);

}  // namespace
