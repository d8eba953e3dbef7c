/*
 * Draws three overlapping squares into a 64 x 64 off-screen target and checks the result twice: by
 * the colours read back and by the names GL selection reports. The fixture holds the target,
 * camera, scene buffer and squares, and both tests draw through the same render context. The
 * colour test renders a frame, reads it in both row orders, then renders again. The selection test
 * renders an empty frame first, then draws the squares itself under a pick matrix.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "cad/CADCamera.h"
#include "cad/GLQJXObjects.h"
#include "cad/GLSceneBuffer.h"
#include "cad/GLUMath.h"
#include "cad/offscreen/OffscreenTarget.h"
#include "tests/cad_offscreen/OffscreenSupport.h"

using namespace korvant;
using korvant::testsupport::TSquare;

namespace {

// 64 x 64 pixels, one world unit per pixel: the parallel camera above (32, 32) at scale 100 / 64.
struct OffscreenFixture : ::testing::Test {
  TOffscreenTarget target{64, 64};
  // Takes the GL of target, so it must stay declared after it; likewise buffer after camera.
  TRenderContextInfo rci{target.GL()};
  TCADCamera camera;
  TGLSceneBuffer buffer{camera};
  TSquare red{0, 0, 40, 40, 0, {1, 0, 0, 1}};
  TSquare green{20, 20, 60, 60, 10, {0, 1, 0, 1}};  // nearer the camera than red
  TSquare blue{44, 44, 52, 52, -50, {0, 0, 1, 1}};  // behind green, drawn over it regardless

  OffscreenFixture() {
    camera.Initialize();
    camera.SceneScale = 100.0f / 64.0f;
    camera.Position = {32, 32, 1000, 1};
    buffer.SetViewport(64, 64);
    red.SetObjectStyle({});
    green.SetObjectStyle({});
    blue.SetObjectStyle({TGLObjectStyle::osIgnoreDepthBuffer});
  }

  // Green goes first so that only the depth test can keep it over red. Blue goes last because,
  // ignoring depth, it simply covers what is already there.
  void DrawScene(TRenderContextInfo& r) {
    r.GLStates.Disable(gl::LIGHTING);
    green.Render(r, DefaultParentDrawStates);
    red.Render(r, DefaultParentDrawStates);
    blue.Render(r, DefaultParentDrawStates);
  }
};

std::array<int, 4> Pixel(const std::vector<std::uint8_t>& frame, int x, int y) {
  // Four bytes per pixel in rows of 64: (10, 10) starts at (10 * 64 + 10) * 4 = 2600. Both
  // coordinates must lie in 0 to 63.
  const std::size_t i = (static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4;
  return {frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
}

void ExpectColour(const std::array<int, 4>& actual, const std::array<int, 3>& rgb, const char* where) {
  // Alpha is left out, and a difference of 1 per channel is allowed for rounding.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], rgb[c], 1) << where << " channel " << c;
}

}  // namespace

TEST_F(OffscreenFixture, DisplayListedSquaresUnderTheDepthTestAndOneOnTop) {
  buffer.BackgroundColor = clWhite;
  buffer.Render(rci, [this](TRenderContextInfo& r) { DrawScene(r); });
  const auto frame = target.ReadPixels();
  ASSERT_EQ(frame.size(), 64u * 64u * 4u);
  ExpectColour(Pixel(frame, 10, 10), {255, 0, 0}, "red alone");
  ExpectColour(Pixel(frame, 30, 30), {0, 255, 0}, "green over red (nearer, though drawn first)");
  ExpectColour(Pixel(frame, 55, 10), {255, 255, 255}, "background");
  ExpectColour(Pixel(frame, 50, 25), {0, 255, 0}, "green alone");
  ExpectColour(Pixel(frame, 48, 48), {0, 0, 255}, "blue over green without the depth test");
  ExpectColour(Pixel(frame, 5, 60), {255, 255, 255}, "background");

  std::array<GLint, 4> viewport{};
  target.GL().GetIntegerv(gl::VIEWPORT, viewport.data());
  EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, 64, 64}));

  // The rows taken from the frame's buffer are the read-back rows, top row first.
  const auto topFirst = target.ReadRowsTopFirst();
  ASSERT_EQ(topFirst.size(), frame.size());
  // A row is 64 * 4 = 256 bytes; row 0 here must equal row 63 of the bottom-up frame.
  for (int y = 0; y < 64; ++y)
    ASSERT_TRUE(std::equal(topFirst.begin() + y * 256, topFirst.begin() + (y + 1) * 256, frame.begin() + (63 - y) * 256))
        << "row " << y;

  // A second frame replays the compiled lists.
  buffer.Render(rci, [this](TRenderContextInfo& r) { DrawScene(r); });
  ExpectColour(Pixel(target.ReadPixels(), 30, 30), {0, 255, 0}, "second frame");
}

TEST_F(OffscreenFixture, SelectModePicksTheNamesUnderThePixel) {
  struct Case {
    int x, y;
    std::vector<GLuint> names;  // one hit record per name, in drawing order
  };
  const Case cases[] = {{10, 10, {1}}, {30, 30, {1, 2}}, {48, 48, {2, 3}}, {62, 2, {}}};
  IGLFacade& gl = target.GL();
  for (const Case& c : cases) {
    std::array<GLuint, 64> hits{};
    // Nothing below loads a modelview matrix, so the squares are placed by the one this empty
    // frame leaves behind.
    buffer.Render(rci, nullptr);
    gl.SelectBuffer(static_cast<GLsizei>(hits.size()), hits.data());
    gl.RenderMode(gl::SELECT);
    gl.InitNames();
    // LoadName replaces the top of the name stack and is an error on an empty stack, hence this
    // placeholder.
    gl.PushName(0);
    gl.MatrixMode(gl::PROJECTION);
    gl.LoadIdentity();
    // The pick matrix must come before the projection, so that it narrows the finished view to 2 x
    // 2 pixels around the point.
    MultPickMatrix(gl, c.x, c.y, 2, 2, {0, 0, 64, 64});
    gl.MultMatrixf(buffer.ProjectionMatrix().data());
    gl.MatrixMode(gl::MODELVIEW);
    gl.LoadName(1);
    red.Render(rci, DefaultParentDrawStates);
    gl.LoadName(2);
    green.Render(rci, DefaultParentDrawStates);
    gl.LoadName(3);
    blue.Render(rci, DefaultParentDrawStates);
    const GLint count = gl.RenderMode(gl::RENDER);
    ASSERT_EQ(count, static_cast<GLint>(c.names.size())) << c.x << ", " << c.y;
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(hits[4 * i], 1u) << "one name on the stack";
      // A record with one name takes four entries: name count, nearest depth, farthest depth,
      // name. Hidden squares are reported too, as selection runs no depth test.
      EXPECT_EQ(hits[4 * i + 3], c.names[i]) << c.x << ", " << c.y;
    }
  }
}
