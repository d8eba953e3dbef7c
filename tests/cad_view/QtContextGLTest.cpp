#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <cstdlib>
#include <memory>

#include "cad/GLSceneBuffer.h"
#include "cad/offscreen/OffscreenPicture.h"
#include "cad/view/QtContextGL.h"
#include "tests/cad_view/QtTestSupport.h"

using namespace korvant;

namespace {

using korvant::testsupport::App;
using korvant::testsupport::DrawRedSquare;

// Keeps every shared object loaded so far in memory until the process ends. Qt unloads its X11 GL
// integration and the GL driver it opened when the application goes; what they still held would
// then look like a leak of an unknown module to the leak checker at exit.
void PinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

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
  if (!context.create() || !context.makeCurrent(&surface)) {
    // The test run provides a virtual X server where one is installed: there the context must come.
    if (std::getenv("KORVANT_GL_DISPLAY_REQUIRED") != nullptr) FAIL() << "no OpenGL context on the test's X server";
    GTEST_SKIP() << "this platform offers no OpenGL context without a display";
  }
  PinLoadedLibraries();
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
