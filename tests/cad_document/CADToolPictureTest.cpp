// The tools through the document on Mesa's software renderer: a click picks a construction and
// draws it in the selection colour, a left drag on empty space pans by the mouse delta, a rested
// cursor shows the snap marker at the snapped point. Each picture is also written as PNG to
// test-output/cad_document in the build folder.

#include <gtest/gtest.h>

#include "tests/cad_document/ToolTestSupport.h"
#include "tests/cad_offscreen/MesaLeakSuppressions.h"
#include "tests/cad_offscreen/OffscreenRequired.h"
#include "tests/cad_offscreen/PicturePng.h"

using namespace korvant;

namespace {

// Two unlit quads, A green (colour 3) at (0, 0)–(40, 40) and B blue (5) at (60, 0)–(100, 40),
// in a 320 × 200 parallel view fitted to them.
struct TToolPicture : testsupport::TToolDocument {
  TToolPicture() : TToolDocument(320, 200) {
    A = doc.CurrentConstruction();
    B = NewConstruction("B");
    for (auto [node, lo, hi, colour] : {std::tuple{A, TPoint3D{0, 0, 0}, TPoint3D{40, 40, 0}, 3},
                                        std::tuple{B, TPoint3D{60, 0, 0}, TPoint3D{100, 40, 0}, 5}}) {
      testsupport::TToolQuad* q = AddQuad(*node, lo, hi);
      q->SetColIndex(static_cast<std::int16_t>(colour));
      q->EnableLightning(false);
    }
    // Lit frames: the unlit quads show their colour entries' emission.
    View().AddLightSource(std::make_unique<TGLLightSource>());
    Frame();
  }
  // The view as it stands, overlays included.
  TRGBAPicture Shot(const char* aName) {
    TRGBAPicture p;
    p.Width = 320;
    p.Height = 200;
    DrawBitmap(doc, &p, 96);
    // The recorded frame keeps the view's screen conversions in step with the picture.
    View().Render(rci);
    EXPECT_TRUE(testsupport::WritePicturePng(p, std::string(KORVANT_CAD_PICTURES "/") + aName + ".png"));
    return p;
  }
  TUniversalCADObject* A;
  TUniversalCADObject* B;
};

bool Near(const std::array<std::uint8_t, 4>& px, const std::array<int, 3>& rgb) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(px[static_cast<std::size_t>(c)] - rgb[static_cast<std::size_t>(c)]) > 1) return false;
  return true;
}

void ExpectColour(const TRGBAPicture& p, const TPoint& at, const std::array<int, 3>& rgb, const char* what) {
  const auto px = p.Pixel(at.X, at.Y);
  EXPECT_TRUE(Near(px, rgb)) << what << " at (" << at.X << ", " << at.Y << "): " << int(px[0]) << ", " << int(px[1])
                             << ", " << int(px[2]);
}

constexpr std::array<int, 3> Green{0, 255, 0}, Blue{0, 0, 255}, Red{255, 0, 0}, Marker{128, 128, 255};

TEST(CADToolPicture, ClickPicksAndDrawsTheSelectionColour) {
  KORVANT_REQUIRE_OFFSCREEN_GL();
  TToolPicture s;
  const TRGBAPicture before = s.Shot("tool-before-pick");
  const TPoint a = s.Pixel({20, 20, 0});
  const TPoint b = s.Pixel({80, 20, 0});
  ExpectColour(before, a, Green, "A");
  ExpectColour(before, b, Blue, "B");
  s.doc.FangTool().SetSearchType(TCADSearch_Type::ftObject);
  s.doc.DoCADViewMouseDown(nullptr, TMouseButton::mbLeft, 0, a.X, a.Y);
  ASSERT_EQ(s.doc.FangTool().SelectedConstr.Count(), 1);
  const TRGBAPicture p = s.Shot("tool-picked");
  ExpectColour(p, a, Red, "picked A");
  // The others turn grey.
  const auto other = p.Pixel(b.X, b.Y);
  EXPECT_TRUE(other[0] == other[1] && other[1] == other[2] && other[0] < 250) << int(other[0]);
}

TEST(CADToolPicture, LeftDragOnEmptySpacePansByTheMouseDelta) {
  KORVANT_REQUIRE_OFFSCREEN_GL();
  TToolPicture s;
  const TRGBAPicture before = s.Shot("tool-pan-before");
  const TPoint a0 = s.Pixel({20, 20, 0});
  ExpectColour(before, a0, Green, "A before");
  s.doc.FangTool().SetSearchType(TCADSearch_Type::ftObject);
  s.doc.Zoom().MouseInteraction().EnablePan(TMouseButton::mbLeft);
  // Pressed on empty space: no pick, so the zoom tool drags.
  s.host->Held = {TMouseButton::mbLeft};
  s.View().MouseDown(TMouseButton::mbLeft, ssLeft, 5, 5);
  EXPECT_EQ(s.doc.Zoom().ZoomStatus(), TCADZoom_Status::zsPanNew);
  s.View().Mouse_Move(ssLeft, 5, 5);
  s.View().Mouse_Move(ssLeft, 45, 25);
  s.host->Held.clear();
  s.View().MouseUp(TMouseButton::mbLeft, 0, 45, 25);
  EXPECT_EQ(s.doc.Zoom().ZoomStatus(), TCADZoom_Status::zsNothing);
  EXPECT_EQ(s.View().ViewStatus(), TCADViewStatus::vsNothing);

  const TRGBAPicture after = s.Shot("tool-pan-after");
  const TPoint a1 = s.Pixel({20, 20, 0});
  EXPECT_NEAR(a1.X - a0.X, 40, 1);
  EXPECT_NEAR(a1.Y - a0.Y, 20, 1);
  ExpectColour(after, {a0.X + 40, a0.Y + 20}, Green, "A after");
  EXPECT_EQ(s.doc.FangTool().SelectedConstr.Count(), 0);
}

TEST(CADToolPicture, SnapMarkerAtTheSnappedPoint) {
  KORVANT_REQUIRE_OFFSCREEN_GL();
  TToolPicture s;
  s.Shot("tool-before-snap");
  s.doc.Globals().OSMode = 1;
  s.doc.FangTool().DrawStart();
  const TPoint corner = s.Pixel({40, 40, 0});
  s.doc.DoCADViewMouseMove(nullptr, 0, corner.X + 3, corner.Y + 2);
  ASSERT_TRUE(s.host->Timer->Fire());
  ASSERT_TRUE(s.doc.FangTool().PunktGefangen());
  const TRGBAPicture p = s.Shot("tool-snap-marker");
  // The square's sides run 5 pixels around the corner's pixel.
  int onSides = 0;
  for (const TPoint& side : {TPoint{corner.X - 5, corner.Y}, TPoint{corner.X + 5, corner.Y},
                             TPoint{corner.X, corner.Y - 5}, TPoint{corner.X, corner.Y + 5}}) {
    bool found = false;
    for (int dx = -1; dx <= 1 && !found; ++dx)
      for (int dy = -1; dy <= 1 && !found; ++dy) found = Near(p.Pixel(side.X + dx, side.Y + dy), Marker);
    onSides += found ? 1 : 0;
  }
  EXPECT_EQ(onSides, 4);
  EXPECT_FALSE(Near(p.Pixel(corner.X + 20, corner.Y - 20), Marker));
  s.doc.FangTool().DrawStop();
}

}  // namespace
