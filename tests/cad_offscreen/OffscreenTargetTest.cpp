#include <gtest/gtest.h>

#include <array>

#include "cad/CADCamera.h"
#include "cad/GLQJXObjects.h"
#include "cad/GLSceneBuffer.h"
#include "cad/offscreen/OffscreenTarget.h"

using namespace korvant;

namespace {

// An axis-parallel square in one colour at a height.
class TSquare : public TGLQJXSceneObject {
 public:
  TSquare(float x0, float y0, float x1, float y1, float z, TVectorf color)
      : FX0(x0), FY0(y0), FX1(x1), FY1(y1), FZ(z), FColor(color) {}
  void BuildList(TRenderContextInfo& rci, const TParentDrawStates&) override {
    IGLFacade& gl = *rci.GL;
    gl.Color4f(FColor[0], FColor[1], FColor[2], FColor[3]);
    gl.Begin(gl::QUADS);
    gl.Vertex3f(FX0, FY0, FZ);
    gl.Vertex3f(FX1, FY0, FZ);
    gl.Vertex3f(FX1, FY1, FZ);
    gl.Vertex3f(FX0, FY1, FZ);
    gl.End();
  }

 private:
  float FX0, FY0, FX1, FY1, FZ;
  TVectorf FColor;
};

// 64 x 64 pixels, one world unit per pixel: the parallel camera above (32, 32) at scale 100 / 64.
struct OffscreenFixture : ::testing::Test {
  TOffscreenTarget target{64, 64};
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

  void DrawScene(TRenderContextInfo& r) {
    r.GLStates.Disable(gl::LIGHTING);
    green.Render(r, DefaultParentDrawStates);
    red.Render(r, DefaultParentDrawStates);
    blue.Render(r, DefaultParentDrawStates);
  }
};

std::array<int, 4> Pixel(const std::vector<std::uint8_t>& frame, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4;
  return {frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
}

void ExpectColour(const std::array<int, 4>& actual, const std::array<int, 3>& rgb, const char* where) {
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

  // A second frame replays the compiled lists.
  buffer.Render(rci, [this](TRenderContextInfo& r) { DrawScene(r); });
  ExpectColour(Pixel(target.ReadPixels(), 30, 30), {0, 255, 0}, "second frame");
}

TEST_F(OffscreenFixture, SelectModePicksTheNameUnderThePixel) {
  IGLFacade& gl = target.GL();
  std::array<GLuint, 64> hits{};
  buffer.Render(rci, nullptr);
  gl.SelectBuffer(static_cast<GLsizei>(hits.size()), hits.data());
  gl.RenderMode(gl::SELECT);
  gl.InitNames();
  gl.PushName(0);
  // Restrict the view volume to a 2 x 2 pixel window around (10, 10), as gluPickMatrix does.
  gl.MatrixMode(gl::PROJECTION);
  gl.LoadIdentity();
  gl.Translatef((64.0f - 2.0f * 10.0f) / 2.0f, (64.0f - 2.0f * 10.0f) / 2.0f, 0.0f);
  gl.Scalef(64.0f / 2.0f, 64.0f / 2.0f, 1.0f);
  gl.MultMatrixf(buffer.ProjectionMatrix().data());
  gl.MatrixMode(gl::MODELVIEW);
  gl.LoadName(1);
  red.Render(rci, DefaultParentDrawStates);
  gl.LoadName(2);
  green.Render(rci, DefaultParentDrawStates);
  gl.LoadName(3);
  blue.Render(rci, DefaultParentDrawStates);
  const GLint count = gl.RenderMode(gl::RENDER);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(hits[0], 1u) << "one name on the stack";
  EXPECT_EQ(hits[3], 1u) << "the red square";
}
