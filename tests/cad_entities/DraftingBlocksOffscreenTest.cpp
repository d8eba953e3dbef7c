// An insert array and a linear dimension drawn by Mesa's software renderer at 128 x 128 pixels,
// one world unit per pixel, seen along -Z; the frames are also written as PNG pictures (to
// KORVANT_TEST_PICTURES when set, else the test temporary folder).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "EntityTestSupport.h"
#include "TextTestSupport.h"
#include "cad/CADCamera.h"
#include "cad/GLSceneBuffer.h"
#include "cad/entities/drafting/CADDimensionLinear.h"
#include "cad/entities/drafting/CADInsert.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/tables/CADBlocks.h"
#include "cad/entities/tables/CADDimStyles.h"
#include "cad/entities/tables/CADGlobals.h"
#include "cad/offscreen/OffscreenTarget.h"
#include "tests/cad_entities/DraftingPictureSupport.h"

namespace korvant {
namespace {

constexpr int BlocksSize = entitytest::DraftSize;

struct BlocksOffscreen : entitytest::DraftingPictureFixture {
  entitytest::TFixedFontManager Fonts;

  BlocksOffscreen() { Doc.FontManager = &Fonts; }

  static bool Inked(const std::vector<std::uint8_t>& frame, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * BlocksSize + static_cast<std::size_t>(x)) * 4;
    return frame[i] < 200 || frame[i + 1] < 200 || frame[i + 2] < 200;
  }
  // Ink in the 3 x 3 pixels around (x, y): a one-pixel line may fall on either side of a centre.
  static bool InkNear(const std::vector<std::uint8_t>& frame, int x, int y) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (Inked(frame, x + dx, y + dy)) return true;
    return false;
  }
};

TEST_F(BlocksOffscreen, InsertArrayDrawsEveryCell) {
  // A block of one 10-unit horizontal line, in red; 3 columns 30 apart and 2 rows 40 apart from
  // (20, 30): lines at y 30 and 70, x 20-30, 50-60 and 80-90.
  TCAD_Block* block = Doc.BlockTable.NewItem();
  block->SetBlockName("Bar");
  TLine_* bar = AddLine(block->EntityList(), 1.0, 0, UnitZ3D, 0.0, ZeroPoint3D, {10, 0, 0});
  bar->SetColIndex(1);
  bar->EnableLightning(false);
  AddInsert(Doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, {20.5, 30.5, 0}, {1, 1, 1}, 0.0, 30.0, 40.0, 0, 3, 2, "Bar");
  const std::vector<std::uint8_t> frame = Draw("insert-array");
  for (int x : {25, 55, 85})
    for (int y : {30, 70}) EXPECT_TRUE(InkNear(frame, x, y)) << x << "," << y;
  EXPECT_FALSE(InkNear(frame, 40, 30));
  EXPECT_FALSE(InkNear(frame, 55, 50));
}

TEST_F(BlocksOffscreen, LinearDimensionShowsLinesArrowsAndText) {
  // DIMSCALE 4, so that text and arrowheads are several pixels large (at scale 1 the text is
  // 1.75 pixels high and the three box glyphs of the test font merge with the line).
  // P2 (14.5, 40.5), P3 (114.5, 40.5), dimension line at y 70.5: extension lines at x 14.5 and
  // 114.5 from 40.5 + DIMEXO 2.5 to 70.5 + DIMEXE 5; arrowheads 10 long, their bases 10/3 wide at
  // x 24.5 and 104.5, so 8 units from the tips they reach 1.33 off the line. The text "100":
  // height 10, glyph boxes 6 x 7 side by side, 18 wide, centred q = (1.25 + 0.625) x 4 = 7.5
  // above the line at (64.5, 78): x 55.5 ... 73.5, y 74.5 ... 81.5.
  TCAD_DimStyle& style = Doc.Globals().Dimstyle();
  style.SetDIMCLRD(1);
  style.SetDIMCLRE(5);
  style.SetDIMCLRT(3);
  style.SetDIMSCALE(4.0);
  TDimensionLinear_* dim =
      AddDimensionLinear(Doc.Tree, 1, 1.0, 0, UnitZ3D, {14.5, 40.5, 0}, {114.5, 40.5, 0}, {114.5, 70.5, 0},
                         ZeroPoint3D, "", "");
  dim->EnableLightning(false);
  const std::vector<std::uint8_t> frame = Draw("linear-dimension");
  ExpectColour(frame, 40, 70, Red);     // dimension line
  ExpectColour(frame, 14, 55, Blue);    // extension line at P2
  ExpectColour(frame, 114, 55, Blue);   // extension line at P3
  ExpectColour(frame, 22, 71, Red);     // arrowhead at E1, beside the line
  ExpectColour(frame, 22, 69, Red);
  ExpectColour(frame, 106, 71, Red);    // arrowhead at E2
  ExpectColour(frame, 22, 73, White);   // no wider than its base
  ExpectColour(frame, 64, 78, Green);   // the text
  ExpectColour(frame, 56, 75, Green);
  ExpectColour(frame, 72, 80, Green);
  ExpectColour(frame, 64, 72, White);   // the gap between line and text
  ExpectColour(frame, 64, 83, White);   // above the text
  ExpectColour(frame, 53, 78, White);   // beside it
  ExpectColour(frame, 75, 78, White);
  EXPECT_FALSE(InkNear(frame, 64, 20));  // nothing below the points
}

}  // namespace
}  // namespace korvant
