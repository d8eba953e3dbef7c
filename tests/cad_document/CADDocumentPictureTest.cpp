// The document's image output on Mesa's software renderer; each picture is also written as PNG to
// test-output/cad_document in the build folder.

#include <gtest/gtest.h>

#include "cad/offscreen/DocumentPictures.h"
#include "cad/document/CADDocument.h"
#include "tests/cad_document/ToolTestSupport.h"
#include "tests/cad_offscreen/MesaLeakSuppressions.h"
#include "tests/cad_offscreen/OffscreenRequired.h"
#include "tests/cad_offscreen/PicturePng.h"

using namespace korvant;

namespace {

// A filled, unlit rectangle in the drawing, in its own colour.
class TFilledRect : public testsupport::TToolQuad {
 public:
  TFilledRect(TCAD_EntityList* aList, const TPoint3D& aMin, const TPoint3D& aMax, const std::array<float, 3>& aRGB)
      : TToolQuad(aList, aMin, aMax), FRGB(aRGB) {}
  // Lighting goes off and the colour is set before the base class draws, so that the quad's pixels
  // carry FRGB itself and can be compared with fixed values.
  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aStates) override {
    rci.GLStates.Disable(gl::LIGHTING);
    rci.GL->Color4f(FRGB[0], FRGB[1], FRGB[2], 1.0f);
    TToolQuad::BuildList(rci, aStates);
  }

 private:
  std::array<float, 3> FRGB;
};

// A document with a view and four coloured quarters of the box X [0, 200], Y [0, 100]: red top
// left, green top right, blue bottom left, yellow bottom right.
struct TFourColours {
  // The view gets its size before the document takes it over, and New(true) has to run before Add,
  // which puts its quads into the current construction. The orthogonal camera keeps DrawBitmap2 to
  // one drawing pass.
  TFourColours() {
    auto view = std::make_unique<TCAD_View>();
    view->Resize(320, 200);
    doc.Initialize(std::move(view));
    doc.New(true);
    Add({0, 50, 0}, {100, 100, 0}, {1, 0, 0});
    Add({100, 50, 0}, {200, 100, 0}, {0, 1, 0});
    Add({0, 0, 0}, {100, 50, 0}, {0, 0, 1});
    Add({100, 0, 0}, {200, 50, 0}, {1, 1, 0});
    doc.CurrentView()->ClientAreaCamera().CameraStyle = TGLCameraStyle::csOrthogonal;
  }
  // The entity is built with the same list that then takes ownership of it.
  void Add(const TPoint3D& a, const TPoint3D& b, const std::array<float, 3>& rgb) {
    TCAD_EntityList* list = doc.CurrentConstruction()->Entities();
    list->AddEntity(std::make_unique<TFilledRect>(list, a, b, rgb));
  }
  TCAD_Document doc;
};

// Each channel may be off by 1 to allow for rounding; alpha is not compared.
void ExpectPicturePixel(const TRGBAPicture& p, int x, int y, const std::array<int, 3>& rgb, const char* where) {
  const auto px = p.Pixel(x, y);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(px[c], rgb[c], 1) << where << " channel " << c;
}

// Steps four bytes at a time and ignores alpha. The bound i + 3 keeps an incomplete last pixel
// from being read, and a picture without pixels answers false.
bool HasColour(const TRGBAPicture& p, const std::array<int, 3>& rgb) {
  for (std::size_t i = 0; i + 3 < p.Pixels.size(); i += 4)
    if (std::abs(p.Pixels[i] - rgb[0]) <= 1 && std::abs(p.Pixels[i + 1] - rgb[1]) <= 1 &&
        std::abs(p.Pixels[i + 2] - rgb[2]) <= 1)
      return true;
  return false;
}

// No quarter's colour comes within 1 of this in all three channels, so HasColour can't mistake a
// quarter for the band.
constexpr std::array<int, 3> BandColour{128, 128, 255};

TEST(CADDocumentPicture, DrawBitmap2LeavesOutTheOverlays) {
  KORVANT_REQUIRE_OFFSCREEN_GL();
  TFourColours s;
  // The selection window is being spanned on screen.
  s.doc.Choose().ChooseFenster_Start();
  s.doc.Choose().ChooseFenster_Point({20, 20, 0});
  s.doc.Choose().PrepareZoomrect(250, 150);
  TRGBAPicture screen;
  screen.Width = 320;
  screen.Height = 200;
  DrawBitmap(s.doc, &screen, 96);
  EXPECT_TRUE(testsupport::WritePicturePng(screen, KORVANT_CAD_PICTURES "/document-screen-with-band.png"));
  EXPECT_TRUE(HasColour(screen, BandColour));

  // The selection window is still open here, so the band's absence from this picture comes from
  // DrawBitmap2 and not from an idle tool.
  TRGBAPicture image;
  image.Width = 320;
  image.Height = 200;
  DrawBitmap2(s.doc, image, 1.0, true);
  EXPECT_TRUE(testsupport::WritePicturePng(image, KORVANT_CAD_PICTURES "/document-bitmap2.png"));
  EXPECT_EQ(image.Width, 320);
  EXPECT_EQ(image.Height, 200);
  EXPECT_EQ(image.DotsPerInch, 300);
  EXPECT_FALSE(HasColour(image, BandColour));
  // Zoomed to the whole drawing: the quarters' colours around the centre.
  ExpectPicturePixel(image, 140, 80, {255, 0, 0}, "top left");
  // The samples lie 20 pixels to each side of the centre (160, 100): 180 = 160 + 20 and 80 = 100 -
  // 20. Rows count from the top, so row 80 falls in the quarters with Y from 50 to 100.
  ExpectPicturePixel(image, 180, 80, {0, 255, 0}, "top right");
  ExpectPicturePixel(image, 140, 120, {0, 0, 255}, "bottom left");
  ExpectPicturePixel(image, 180, 120, {255, 255, 0}, "bottom right");
}

TEST(CADDocumentPicture, MetafileTilesTakeTheQuartersInOrder) {
  KORVANT_REQUIRE_OFFSCREEN_GL();
  TFourColours s;
  TMetafilePrint print;
  print.mcols = 2;
  print.mrows = 2;
  print.mfiles.resize(5);  // one more than the tiles: left alone
  // All five entries get a size, so the empty fifth picture at the end comes from 2 x 2 = 4 tiles
  // being drawn, not from a missing size.
  for (TMetafile& m : print.mfiles) {
    m.Width = 100;
    m.Height = 50;
    m.DeviceBitsPerPixel = 12;
  }
  DrawMetafile(s.doc, print, 1.0);
  const char* names[] = {"tile-top-left", "tile-top-right", "tile-bottom-left", "tile-bottom-right"};
  const std::array<int, 3> colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
  for (int i = 0; i < 4; ++i) {
    const TMetafile& tile = print.mfiles[static_cast<std::size_t>(i)];
    ASSERT_EQ(tile.Picture.Width, 100);
    ASSERT_EQ(tile.Picture.Height, 50);
    EXPECT_EQ(tile.BitsPerPixel, 24);  // a 12-bit device draws into 24 bits
    EXPECT_TRUE(testsupport::WritePicturePng(
        tile.Picture, std::string(KORVANT_CAD_PICTURES "/document-") + names[i] + ".png"));
    // The tile's corner next to the picture's centre.
    const int x = i % 2 == 0 ? 90 : 10;
    // Columns run fastest: i = 2 is the left tile of the lower row, so x = 90 lies 10 pixels from
    // its right edge and y = 10 as far from its top, where blue is expected.
    const int y = i < 2 ? 40 : 10;
    ExpectPicturePixel(tile.Picture, x, y, colours[i], names[i]);
  }
  EXPECT_TRUE(print.mfiles[4].Picture.Pixels.empty());
}

TEST(CADDocumentPicture, SizesFramesAndDepths) {
  KORVANT_REQUIRE_OFFSCREEN_GL();
  TFourColours s;
  TRGBAPicture image;
  for (auto [w, h] : {std::pair{0, 10}, std::pair{20000, 10}, std::pair{10, 20000}}) {
    image.Width = w;
    image.Height = h;
    EXPECT_THROW(DrawBitmap2(s.doc, image, 1.0, true), std::invalid_argument) << w << " x " << h;
  }
  // The three refused sizes must not count as frames, so they have to be turned down before
  // anything is drawn.
  EXPECT_EQ(s.doc.ImageFrames(), 0);
  DrawBitmap(s.doc, nullptr, 300);
  EXPECT_EQ(s.doc.ImageFrames(), 0);
  TMetafilePrint empty;
  DrawMetafile(s.doc, empty, 1.0);
  EXPECT_EQ(s.doc.ImageFrames(), 0);

  // A perspective camera with scaling draws twice, a parallel one once.
  s.doc.CurrentView()->ClientAreaCamera().CameraStyle = TGLCameraStyle::csPerspective;
  image.Width = 64;
  image.Height = 32;
  DrawBitmap2(s.doc, image, 1.0, true);
  // ImageFrames adds up over the calls: 2 after the perspective picture, then 2 + 1 = 3 after the
  // parallel one.
  EXPECT_EQ(s.doc.ImageFrames(), 2);
  s.doc.CurrentView()->ClientAreaCamera().CameraStyle = TGLCameraStyle::csOrthogonal;
  DrawBitmap2(s.doc, image, 1.0, true);
  EXPECT_EQ(s.doc.ImageFrames(), 3);

  // Of the depths listed, just 12 and 0 change, both to 24.
  const int depths[][2] = {{1, 1}, {4, 4}, {8, 8}, {12, 24}, {15, 15}, {16, 16}, {24, 24}, {32, 32}, {0, 24}};
  for (const auto& d : depths) EXPECT_EQ(BitmapBitsForDeviceDepth(d[0]), d[1]) << d[0];
  // Unlike the bitmap depth, where 8 stays 8, the picture depth raises 8 to 24.
  EXPECT_EQ(PictureBitsForDeviceDepth(32), 32);
  EXPECT_EQ(PictureBitsForDeviceDepth(8), 24);
}

}  // namespace
