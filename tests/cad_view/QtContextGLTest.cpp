#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <memory>

#include "cad/GLSceneBuffer.h"
#include "cad/offscreen/OffscreenPicture.h"
#include "cad/view/QtContextGL.h"
#include "tests/cad_view/QtTestSupport.h"

using namespace korvant;

namespace {

using korvant::testsupport::App;
using korvant::testsupport::DrawRedSquare;

}  // namespace

// This program links Qt's GL libraries, which export every gl* symbol: the off-screen picture must
// still draw through its own context's functions.
TEST(QtProgram, OffscreenPicturesDrawThroughTheirOwnContext) {
  App();
  TGLCamera camera;
  camera.CameraStyle = TGLCameraStyle::csOrthogonal;
  camera.FocalLength = 1;
  camera.DepthOfView = 100;
  camera.Position = {0, 0, 50, 1};
  TGLSceneBuffer buffer{camera};  // 100 world units across: the square fills the middle fifth
  const TRGBAPicture picture = RenderToPicture(buffer, 50, 50, DrawRedSquare);
  const auto centre = picture.Pixel(25, 25);
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(picture.Pixel(2, 2)[1], 255) << "white background";
}

TEST(QtContextGL, DrawsIntoAQtContext) {
  App();
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  if (!context.create() || !context.makeCurrent(&surface))
    GTEST_SKIP() << "this platform offers no OpenGL context without a display";
  auto gl = MakeQtContextGL(context);
  gl->ClearColor(0, 0, 1, 1);
  gl->Clear(gl::COLOR_BUFFER_BIT);
  gl->Finish();
  std::array<std::uint8_t, 4> pixel{};
  gl->ReadPixels(0, 0, 1, 1, gl::RGBA, gl::UNSIGNED_BYTE, pixel.data());
  EXPECT_EQ(pixel[2], 255);
  context.doneCurrent();
}

TEST(QtContextGL, RefusesAContextNotCreated) {
  App();
  QOpenGLContext context;
  EXPECT_THROW(MakeQtContextGL(context), std::runtime_error);
}
