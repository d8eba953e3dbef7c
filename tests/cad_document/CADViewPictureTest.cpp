// Frames of the view on Mesa's software renderer; each picture is also written as PNG to
// test-output/cad_document in the build folder.

#include <gtest/gtest.h>

#include "cad/offscreen/DocumentPictures.h"
#include "cad/document/CADView.h"
#include "cad/document/CADZoomRect.h"
#include "tests/cad_offscreen/MesaLeakSuppressions.h"
#include "tests/cad_offscreen/OffscreenRequired.h"
#include "tests/cad_offscreen/OffscreenSupport.h"
#include "tests/cad_offscreen/PicturePng.h"

using namespace korvant;
using korvant::testsupport::TSquare;

namespace {

void ExpectPixel(const TRGBAPicture& p, int x, int y, const std::array<int, 3>& rgb, const char* where) {
  const auto px = p.Pixel(x, y);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(px[c], rgb[c], 1) << where << " channel " << c;
}

}  // namespace

TEST(TCADViewPicture, AFrameWithTheRubberBandOverTheDrawing) {
  KORVANT_REQUIRE_OFFSCREEN_GL();
  // 128 x 128 viewer over world X, Y [0, 128] (scale 100/128: one unit a pixel), a red square
  // [16, 48] x [16, 48] in the drawing and the band from pixel (64, 20) to (110, 100).
  TCAD_View view;
  view.Resize(128 + TCAD_View::DefaultScrollBarSize, 128 + TCAD_View::DefaultScrollBarSize);
  TCADCamera& camera = view.ClientAreaCamera();
  camera.SceneScale = 100.0f / 128.0f;
  camera.Position = {64, 64, 1000, 1};
  TSquare square(16, 16, 48, 48, 0, {1, 0, 0, 1});
  square.SetObjectStyle({});
  TCustomZoomRect tool(&view);
  tool.WindowStart();
  tool.WindowClick(64, 20);
  tool.PrepareZoomrect(110, 100);
  view.OnRender = [&](TRenderContextInfo& rci, bool, bool) {
    rci.GLStates.Disable(gl::LIGHTING);
    square.Render(rci, DefaultParentDrawStates);
  };
  view.OnAfterRender = [&](TRenderContextInfo& rci, bool, bool) { tool.RenderZoomrect(rci); };

  const TRGBAPicture picture = RenderViewPicture(view, 128, 128);
  EXPECT_TRUE(testsupport::WritePicturePng(picture, KORVANT_CAD_PICTURES "/view-rubber-band.png"));
  // The square: world (32, 32) is pixel (32, 127 - 32) from the top.
  ExpectPixel(picture, 32, 95, {255, 0, 0}, "square");
  ExpectPixel(picture, 80, 60, {255, 255, 255}, "inside the band");
  // The band's colour (0.5, 0.5, 1) on its four sides.
  ExpectPixel(picture, 64, 60, {128, 128, 255}, "left side");
  ExpectPixel(picture, 110, 60, {128, 128, 255}, "right side");
  ExpectPixel(picture, 90, 20, {128, 128, 255}, "top side");
  ExpectPixel(picture, 90, 100, {128, 128, 255}, "bottom side");
  ExpectPixel(picture, 20, 20, {255, 255, 255}, "background");
}
