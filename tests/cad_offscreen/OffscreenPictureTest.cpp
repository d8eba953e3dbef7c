#include <gtest/gtest.h>

#include "cad/CADCamera.h"
#include "cad/GLSceneBuffer.h"
#include "cad/testing/RecordingGL.h"
#include "cad/offscreen/OffscreenPicture.h"
#include "cad/offscreen/OffscreenTarget.h"
#include "tests/cad_offscreen/OffscreenSupport.h"

using namespace korvant;
using korvant::testsupport::TSquare;

namespace {

// The on-screen view, here without a context (recording), 64 x 64 pixels over world X, Y [0, 64].
struct PictureFixture : ::testing::Test {
  RecordingGL screenGL;
  TRenderContextInfo screen{screenGL};
  TCADCamera camera;
  TGLSceneBuffer buffer{camera};
  int changes = 0;
  TSquare red{0, 0, 40, 20, 0, {1, 0, 0, 1}};
  TSquare blue{40, 40, 64, 64, 0, {0, 0, 1, 1}};

  PictureFixture() {
    camera.Initialize();
    camera.SceneScale = 100.0f / 64.0f;
    camera.Position = {32, 32, 1000, 1};
    buffer.SetViewport(64, 64);
    buffer.BackgroundColor = ColorFromRGB(255, 255, 0);
    buffer.OnChange = [this] { ++changes; };
    red.SetObjectStyle({});
    blue.SetObjectStyle({});
  }

  void Draw(TRenderContextInfo& rci) {
    rci.GLStates.Disable(gl::LIGHTING);
    red.Render(rci, DefaultParentDrawStates);
    blue.Render(rci, DefaultParentDrawStates);
  }

  static void ExpectRGB(const std::array<std::uint8_t, 4>& actual, const std::array<int, 3>& rgb, const char* where) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], rgb[c], 1) << where << " channel " << c;
  }
};

}  // namespace

TEST_F(PictureFixture, ASceneRendersIntoAPictureTopRowFirst) {
  // The objects compiled their lists in the on-screen context: the picture must not call them.
  buffer.Render(screen, [this](TRenderContextInfo& r) { Draw(r); });
  ASSERT_EQ(screenGL.Count("NewList"), 2u);
  screenGL.ClearCalls();

  const TRGBAPicture picture =
      RenderToPicture(buffer, 128, 128, [this](TRenderContextInfo& r) { Draw(r); });
  ASSERT_EQ(picture.Width, 128);
  ASSERT_EQ(picture.Height, 128);
  ASSERT_EQ(picture.Pixels.size(), 128u * 128u * 4u);
  // Same camera, twice the pixels: world (x, y) lies at picture (2x, 127 - 2y) counted from the top.
  ExpectRGB(picture.Pixel(20, 127 - 20), {255, 0, 0}, "red near the bottom left");
  ExpectRGB(picture.Pixel(100, 127 - 100), {0, 0, 255}, "blue near the top right");
  ExpectRGB(picture.Pixel(20, 127 - 100), {255, 255, 0}, "background top left");
  ExpectRGB(picture.Pixel(100, 127 - 20), {255, 255, 0}, "background bottom right");
  EXPECT_EQ(picture.Pixel(20, 107)[3], 255);

  EXPECT_TRUE(screenGL.Calls().empty()) << "nothing reached the on-screen context";
  EXPECT_EQ(buffer.Width(), 64) << "the view keeps its size";
  EXPECT_EQ(changes, 0) << "the view is not told to redraw";
  int dpi = 0;
  RenderToPicture(buffer, 4, 4, [&dpi](TRenderContextInfo& r) { dpi = r.renderDPI; }, 300);
  EXPECT_EQ(dpi, 300) << "report pictures draw at their own resolution";
  EXPECT_THROW(picture.Pixel(128, 0), std::out_of_range);
  EXPECT_THROW(RenderToPicture(buffer, 0, 10, nullptr), std::invalid_argument);
}

TEST_F(PictureFixture, TheRootsLightsLightThePicture) {
  // Parallel light straight down onto a square facing up, default material (ambient 0.2, diffuse
  // 0.8), light ambient 0 and diffuse 1, GL's scene ambient 0.2: 0.2 · 0.2 + 0.8 · 1 = 0.84 → 214.
  TGLQJXBaseRootClass root;
  auto sun = std::make_unique<TGLLightSource>();
  sun->LightStyle = TLightStyle::lsParallel;
  sun->SpotDirection = {0, 0, -1};
  root.AddLightSource(std::move(sun));
  buffer.LightsRoot = &root;
  TSquare grey{0, 0, 64, 64, 0, {1, 0, 0, 1}};  // its colour does not count once lit
  const TRGBAPicture picture = RenderToPicture(buffer, 16, 16, [&](TRenderContextInfo& r) {
    grey.Render(r, DefaultParentDrawStates);
  });
  ExpectRGB(picture.Pixel(8, 8), {214, 214, 214}, "lit");

  root.RemoveAllLightSources();
  const TRGBAPicture dark = RenderToPicture(buffer, 16, 16, [&](TRenderContextInfo& r) {
    grey.Render(r, DefaultParentDrawStates);
  });
  ExpectRGB(dark.Pixel(8, 8), {255, 0, 0}, "no light: lighting off, the square's own colour");
}

// The thread's pictures share one context: what a picture leaves behind (state switched on, a
// moved matrix, a larger frame) must not reach the next one, and a target kept alive meanwhile
// keeps its own frame.
TEST_F(PictureFixture, APictureStartsFromTheStateAFreshContextHas) {
  const auto leaveMess = [this](TRenderContextInfo& r) {
    Draw(r);
    r.GL->Enable(gl::LIGHTING);  // lit without lights: black squares if it stayed
    r.GL->MatrixMode(gl::MODELVIEW);
    r.GL->Translatef(30, 30, 0);
    r.GL->ClearColor(0, 0, 0, 1);
  };
  RenderToPicture(buffer, 256, 200, leaveMess);
  const TRGBAPicture picture = RenderToPicture(buffer, 64, 64, [this](TRenderContextInfo& r) {
    // Draws in the state it gets, as the first picture did: the buffer sets what it sets.
    red.Render(r, DefaultParentDrawStates);
    blue.Render(r, DefaultParentDrawStates);
  });
  ASSERT_EQ(picture.Pixels.size(), 64u * 64u * 4u);
  ExpectRGB(picture.Pixel(10, 63 - 10), {255, 0, 0}, "red, unlit, not moved");
  ExpectRGB(picture.Pixel(50, 63 - 50), {0, 0, 255}, "blue, unlit, not moved");
  ExpectRGB(picture.Pixel(10, 63 - 50), {255, 255, 0}, "background");

  // A target alive while pictures are made keeps its frame and draws on after MakeCurrent.
  TOffscreenTarget kept(8, 8);
  kept.GL().ClearColor(0, 1, 0, 1);
  kept.GL().Clear(gl::COLOR_BUFFER_BIT);
  const TRGBAPicture between = RenderToPicture(buffer, 32, 32, [this](TRenderContextInfo& r) { Draw(r); });
  ExpectRGB(between.Pixel(5, 31 - 5), {255, 0, 0}, "picture made beside a kept target");
  kept.MakeCurrent();
  const std::vector<std::uint8_t> frame = kept.ReadPixels();
  ASSERT_EQ(frame.size(), 8u * 8u * 4u);
  ExpectRGB({frame[0], frame[1], frame[2], frame[3]}, {0, 255, 0}, "the kept target's own frame");
}
