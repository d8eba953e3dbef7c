// A rotate drag on Mesa's software renderer: while the right button turns the drawing, the view
// draws the camera's axes from the point the camera looks at, X red, Y green, Z blue, along the
// drawing's axes as the drag has turned them; when the button goes up they are gone. The pictures
// are also written as PNG to test-output/cad_document in the build folder.

#include <gtest/gtest.h>

#include <cmath>

#include "cad/offscreen/DocumentPictures.h"
#include "tests/cad_document/ToolTestSupport.h"
#include "tests/cad_offscreen/MesaLeakSuppressions.h"
#include "tests/cad_offscreen/OffscreenRequired.h"
#include "tests/cad_offscreen/PicturePng.h"

using namespace korvant;

namespace {

constexpr int AxesW = 320, AxesH = 200;

// One unlit grey quad (colour 8) of 100 × 40 fitted into a 320 × 200 parallel view; rotation
// is bound to the right button in the free mode (X and Y at once).
struct TAxesPicture : testsupport::TToolDocument {
  TAxesPicture() : TToolDocument(AxesW, AxesH) {
    testsupport::TToolQuad* q = AddQuad(*doc.CurrentConstruction(), {0, 0, 0}, {100, 40, 0});
    q->SetColIndex(8);
    q->EnableLightning(false);
    View().AddLightSource(std::make_unique<TGLLightSource>());
    Frame();
    doc.Zoom().MouseInteraction().EnableRotate(TRotateNewMode::rmXandY, TMouseButton::mbRight);
  }
  TRGBAPicture Shot(const char* aName) {
    TRGBAPicture p;
    p.Width = AxesW;
    p.Height = AxesH;
    DrawBitmap(doc, &p, 96);
    View().Render(rci);
    EXPECT_TRUE(testsupport::WritePicturePng(p, std::string(KORVANT_CAD_PICTURES "/") + aName + ".png"));
    return p;
  }
};

struct TScreenPoint {
  double X = 0, Y = 0;
};

// Whether a pixel within one of (x, y) has the colour (each channel within 8).
bool AxisColourNear(const TRGBAPicture& p, double x, double y, const std::array<int, 3>& rgb) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = int(std::lround(x)) + dx;
      const int py = int(std::lround(y)) + dy;
      if (px < 0 || py < 0 || px >= p.Width || py >= p.Height) continue;
      const auto c = p.Pixel(px, py);
      bool same = true;
      for (std::size_t k = 0; k < 3; ++k) same = same && std::abs(int(c[k]) - rgb[k]) <= 8;
      if (same) return true;
    }
  return false;
}

TEST(CADCameraAxesPicture, RotateDragDrawsTheAxesAtTheCameraTargetUntilTheButtonGoesUp) {
  KORVANT_REQUIRE_OFFSCREEN_GL();
  TAxesPicture s;
  const std::array<std::array<int, 3>, 3> colours{{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}};
  const std::array<TPoint3D, 3> units{TPoint3D{1, 0, 0}, TPoint3D{0, 1, 0}, TPoint3D{0, 0, 1}};

  // Pixels per drawing unit, from the drawing's X axis, which lies across the line of sight in
  // the unturned top view.
  const TPoint o0 = s.Pixel({0, 0, 0});
  const TPoint x0 = s.Pixel({100, 0, 0});
  const double pixelsPerUnit = std::hypot(double(x0.X - o0.X), double(x0.Y - o0.Y)) / 100.0;
  ASSERT_GT(pixelsPerUnit, 1.0);

  // Pressed in the middle, dragged by (20, 16): 16 · 1.5 = 24° about X, then 20 · 1.5 = 30° about Y.
  s.host->Held = {TMouseButton::mbRight};
  s.View().MouseDown(TMouseButton::mbRight, ssRight, 160, 100);
  ASSERT_EQ(s.doc.Zoom().ZoomStatus(), TCADZoom_Status::zsRotateNew);
  s.View().Mouse_Move(ssRight, 170, 108);
  s.View().Mouse_Move(ssRight, 180, 116);
  const TRGBAPicture dragging = s.Shot("rotate-drag-axes");

  // The camera's target: CameraZDistance in front of the camera, which looks down -Z; its pixel
  // from the frame's projection (y counted from the top).
  const TCADCamera& cam = s.View().ClientAreaCamera();
  const TAffineDblVector target = s.View().Buffer().WorldToScreen(
      {cam.Position[0], cam.Position[1], double(cam.Position[2]) - double(cam.CameraZDistance)});
  const TScreenPoint origin{target[0], double(AxesH) - target[1]};
  // Each axis is a quarter of the shorter side (200 / 4 = 50 pixels) long where it lies across
  // the line of sight; on screen it runs along the turned drawing axis, i.e. along the pixels of
  // the drawing points 0 and 100 · unit, shortened by the parallel projection alone.
  const double axisPixels = 50.0;
  std::array<TScreenPoint, 3> ends{};
  for (std::size_t i = 0; i < 3; ++i) {
    // Through the orientation as the drag left it.
    const TPoint a = s.View().CAD_to_Screen({0, 0, 0}, nullptr);
    const TPoint b = s.View().CAD_to_Screen(units[i] * 100.0, nullptr);
    const double k = axisPixels / (100.0 * pixelsPerUnit);
    ends[i] = {origin.X + (b.X - a.X) * k, origin.Y + (b.Y - a.Y) * k};
    const double onScreen = std::hypot(ends[i].X - origin.X, ends[i].Y - origin.Y);
    ASSERT_GT(onScreen, 15.0) << "axis " << i << " too short on screen to probe";
    ASSERT_LT(onScreen, axisPixels + 1.0) << "axis " << i;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(testing::Message() << "axis " << i << " ends at (" << ends[i].X << ", " << ends[i].Y << ")");
    const double dx = ends[i].X - origin.X, dy = ends[i].Y - origin.Y;
    const double len = std::hypot(dx, dy);
    // Just inside the end, and 5 pixels beyond it.
    EXPECT_TRUE(AxisColourNear(dragging, ends[i].X - 3 * dx / len, ends[i].Y - 3 * dy / len, colours[i]));
    EXPECT_FALSE(AxisColourNear(dragging, ends[i].X + 5 * dx / len, ends[i].Y + 5 * dy / len, colours[i]));
  }

  s.host->Held.clear();
  s.View().MouseUp(TMouseButton::mbRight, 0, 180, 116);
  EXPECT_EQ(s.doc.Zoom().ZoomStatus(), TCADZoom_Status::zsNothing);
  EXPECT_FALSE(s.View().ShowCameraAxes());
  const TRGBAPicture after = s.Shot("rotate-drag-ended");
  for (std::size_t i = 0; i < 3; ++i) {
    const double dx = ends[i].X - origin.X, dy = ends[i].Y - origin.Y;
    const double len = std::hypot(dx, dy);
    EXPECT_FALSE(AxisColourNear(after, ends[i].X - 3 * dx / len, ends[i].Y - 3 * dy / len, colours[i])) << "axis " << i;
  }
}

}  // namespace
