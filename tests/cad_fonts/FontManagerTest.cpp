// The FreeType font manager on the installed fonts: name resolution through fontconfig, texts
// drawn by Mesa's software renderer (pixels only inside the measured extents, characters the font
// lacks, hostile bytes), refused faces, and a dashed polyline. The pictures are written as PNG
// (to KORVANT_TEST_PICTURES when set, else the test temporary folder).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "cad/CADCamera.h"
#include "cad/GLSceneBuffer.h"
#include "cad/entities/drafting/CADPolyline.h"
#include "cad/entities/drafting/CADText.h"
#include "cad/fonts/FreeTypeFontManager.h"
#include "cad/offscreen/OffscreenTarget.h"
#include "tests/cad_entities/EntityTestSupport.h"
#include "tests/cad_offscreen/PngWriter.h"

namespace korvant {
namespace {

// Side of the square picture in pixels and, through the camera set-up below, in world units: world
// (x, y) lands on pixel (x, y) from the bottom left, so the tests use world coordinates as pixel
// boxes.
constexpr int FontPictureSize = 160;

struct FontPictures : ::testing::Test {
  // Declaration order matters: rci binds to the target's GL and buffer to camera, so each must
  // come after what it refers to.
  TOffscreenTarget target{FontPictureSize, FontPictureSize};
  TRenderContextInfo rci{target.GL()};
  TCADCamera camera;
  TGLSceneBuffer buffer{camera};
  entitytest::TFixtureDocument Doc;
  TFreeTypeFontManager Fonts;

  FontPictures() {
    Doc.FontManager = &Fonts;
    camera.Initialize();
    // 100 / 160 gives one world unit per pixel, as the camera stands over the middle (80, 80) and
    // the view spans 0 to 160 both ways.
    camera.SceneScale = 100.0f / FontPictureSize;
    camera.Position = {FontPictureSize / 2.0f, FontPictureSize / 2.0f, 1000, 1};
    buffer.SetViewport(FontPictureSize, FontPictureSize);
    buffer.BackgroundColor = clWhite;
  }
  ~FontPictures() override {
    // Fonts is declared after Doc and would be destroyed first, so the texts are cleared here
    // while their manager still exists. DropContext then gets a GL that is still alive, because
    // members go only after this body.
    Doc.Tree.Clear();
    Fonts.DropContext(&target.GL());
  }

  // Hands the entity back so that it can wrap an Add call; the colour must differ from the white
  // background, or InkIn would count nothing.
  template <class T>
  T* Blue(T* aEntity) {
    aEntity->SetColIndex(5);
    aEntity->EnableLightning(false);
    return aEntity;
  }
  TMText_* MText(const std::string& aText, const TPoint3D& aP1, double aHeight) {
    // The 7 is the attachment: aP1 is the bottom left corner and the text grows up and to the
    // right.
    return Blue(AddMText(Doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, 0.0, aP1, ZeroPoint3D, aText, "", aHeight, 0.0, 0.0, 0.0,
                         1.0, 0.0, 7, 0, 0));
  }

  std::vector<std::uint8_t> Draw(const std::string& aPicture) {
    buffer.Render(rci, [this](TRenderContextInfo& r) {
      r.GLStates.Enable(gl::LIGHTING);
      // Two passes over the same tree, solid before transparent, so that blended parts meet
      // finished solid ones.
      Doc.Tree.Render_Primitives(r, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmSolidOnly});
      Doc.Tree.Render_Primitives(r, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmTransparentOnly});
    });
    std::vector<std::uint8_t> frame = target.ReadPixels();
    const char* folder = std::getenv("KORVANT_TEST_PICTURES");
    // TempDir already ends in a separator; the folder from the environment gets one added.
    const std::string path = (folder != nullptr ? std::string(folder) + "/" : ::testing::TempDir()) + aPicture + ".png";
    EXPECT_TRUE(testsupport::WritePng(path, FontPictureSize, FontPictureSize, frame)) << path;
    return frame;
  }
};

// Whether the pixel (x, y from the bottom) is the white background within 1 per channel.
bool IsBackground(const std::vector<std::uint8_t>& frame, int x, int y) {
  // Four bytes per pixel, bottom row first: pixel (3, 2) starts at (2 * 160 + 3) * 4 = 1292. There
  // is no range check here; InkIn clamps before it calls.
  const std::size_t i = (static_cast<std::size_t>(y) * FontPictureSize + static_cast<std::size_t>(x)) * 4;
  return frame[i] >= 254 && frame[i + 1] >= 254 && frame[i + 2] >= 254;
}

// Counts the pixels that are not background; both corners are included, so (14, 78)-(16, 82)
// covers 3 x 5 = 15 pixels.
int InkIn(const std::vector<std::uint8_t>& frame, int x0, int y0, int x1, int y1) {
  int ink = 0;
  for (int y = std::max(y0, 0); y <= std::min(y1, FontPictureSize - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, FontPictureSize - 1); ++x) ink += IsBackground(frame, x, y) ? 0 : 1;
  return ink;
}

TEST(FontResolution, ArialResolvesToAMetricCompatibleFamily) {
  const std::string family = TFreeTypeFontManager::ResolveFontFamily("Arial", {});
  EXPECT_TRUE(family == "Liberation Sans" || family == "DejaVu Sans") << family;
  // Bold must lead to another file than regular, which shows that the style takes part in the
  // lookup.
  EXPECT_NE(TFreeTypeFontManager::ResolveFontFile("Arial", {}),
            TFreeTypeFontManager::ResolveFontFile("Arial", {TGLTextStyle::fsBold}));
}

TEST(FontFaces, OversizedAndDamagedFacesAreRefused) {
  // One byte over the limit.
  EXPECT_THROW(TFreeTypeFace(std::string(MaxFontFaceBytes + 1, '\0')), std::runtime_error);
  EXPECT_THROW(TFreeTypeFace(std::string("OTTO not a font at all")), std::runtime_error);
  EXPECT_THROW(TFreeTypeFace::FromFile("/nonexistent/font.ttf"), std::runtime_error);
}

TEST_F(FontPictures, HelloWorldDrawsInsideItsExtentsOnly) {
  TMText_* text = MText("Hello World", {8, 70, 0}, 16.0);
  const std::vector<std::uint8_t> frame = Draw("text-hello-world");
  text->ForceRebuildExtents();
  const TPoint3D lo = text->MinExtent(), hi = text->MaxExtent();
  // "Hello World" at 16: about 5 em wide and 0.73 em high.
  EXPECT_GT(hi.x - lo.x, 60.0);
  // 16 * 0.73 = 11.68, so heights from 10.18 to 13.18 pass.
  EXPECT_NEAR(hi.y - lo.y, 16 * 0.73, 1.5);
  // One pixel of margin on each side for edge pixels that the glyphs cover only partly.
  const int x0 = int(std::floor(lo.x)) - 1, x1 = int(std::ceil(hi.x)) + 1;
  const int y0 = int(std::floor(lo.y)) - 1, y1 = int(std::ceil(hi.y)) + 1;
  // Rules out a blank frame, for which the comparison below would hold as 0 == 0.
  EXPECT_GT(InkIn(frame, x0, y0, x1, y1), 100);
  // The box is part of the frame, so equal counts mean that no pixel outside it was touched.
  EXPECT_EQ(InkIn(frame, 0, 0, FontPictureSize - 1, FontPictureSize - 1), InkIn(frame, x0, y0, x1, y1));
}

TEST_F(FontPictures, MissingCharactersAndHostileBytesDraw) {
  // A CJK ideograph and an emoji the Latin font lacks, control characters and broken UTF-8.
  const std::string text = std::string("A\xe4\xb8\xad\xf0\x9f\x98\x80\x01\x7f\xff\xc3(B ", 15) + "\\C-1;\\Fnofont|b1;x";
  // The same string goes through both text entities, 60 units apart, so the two bands checked
  // below do not overlap and neither text can hide the other's failure.
  MText(text, {8, 100, 0}, 16.0);
  Blue(AddText(Doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, 0.0, {8, 40, 0}, ZeroPoint3D, text, "", 16.0, 0.0, 0.0, 0, 0, 0));
  const std::vector<std::uint8_t> frame = Draw("text-missing-glyphs");
  EXPECT_GT(InkIn(frame, 0, 95, FontPictureSize - 1, 125), 50);
  EXPECT_GT(InkIn(frame, 0, 35, FontPictureSize - 1, 65), 50);
}

TEST_F(FontPictures, EmptyTextMeasuresAsThePoint) {
  TGLTextAdjust adjust;
  adjust.SetHorz(TGLTextHorzAdjust::haCenter);
  // Starts as an inverted box, so the test fails if the call leaves either corner untouched.
  TAffineVector mx{-1e9f, -1e9f, -1e9f}, mn{1e9f, 1e9f, 1e9f};
  GetGLTextExtents(mx, mn, &adjust, &Fonts, "", 1.0, 0, 0, 1.0, 0.0, 8.0);
  EXPECT_EQ(mx, (TAffineVector{0, 0, 0}));
  EXPECT_EQ(mn, (TAffineVector{0, 0, 0}));
}

TEST_F(FontPictures, DashedPolylineShowsDashesAndGaps) {
  Doc.LTypes.Clear(true);
  TPolyline_* p = Blue(AddPolyLine(Doc.Tree, 2.0, 0, UnitZ3D, 0.0, {{10, 80, 0}, {150, 80, 0}, {150, 150, 0}}, 0));
  p->SetLineTypeID(1);  // "Dashed line" (5, -5) at scale 2: dashes 10-20, 30-40, ...
  // The label stands on y = 60 at height 12 and ends below y = 78, so it adds no ink to the boxes
  // checked on the line at y = 80.
  MText("\\fArial|b0|i0|c0|p34;Dashed", {10, 60, 0}, 12.0);
  const std::vector<std::uint8_t> frame = Draw("dashed-polyline");
  // Pixels 14 to 16 lie in the middle of the dash 10-20, and 24 to 26 in the middle of the gap
  // 20-30, clear of the blurred dash ends.
  EXPECT_GT(InkIn(frame, 14, 78, 16, 82), 0);
  EXPECT_EQ(InkIn(frame, 24, 78, 26, 82), 0);
}

}  // namespace
}  // namespace korvant
