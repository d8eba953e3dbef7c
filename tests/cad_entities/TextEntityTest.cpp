// The text entities laid out on the fixed-metric font manager: justification of a single-line
// text, attachment and line spacing of a multi-line text, decoding on change, extents, moves and
// hostile texts.
#include <gtest/gtest.h>

#include <string>

#include "DraftingTestSupport.h"
#include "TextTestSupport.h"
#include "cad/entities/drafting/CADText.h"

namespace korvant {
namespace {

using entitytest::BoxOf;
using entitytest::DrawnVertices;
using entitytest::ExpectPoint;
using entitytest::TBox2D;
using entitytest::TFixedFontManager;

class TextLayout : public entitytest::DraftingFixture {
 protected:
  TextLayout() {
    Doc.FontManager = &Fonts;
    // Printing draws the glyphs directly, so the recorded vertices are the glyphs.
    rci.drawState = TDrawState::dsPrinting;
  }
  TText_* Text(const std::string& aText, std::uint8_t aHor, std::uint8_t aFlag73, double aHeight = 7.0) {
    return AddText(Doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, 0.0, P1, ZeroPoint3D, aText, "", aHeight, 0.0, 0.0, 0, aHor,
                   aFlag73);
  }
  TMText_* MText(const std::string& aText, std::uint8_t aAttachment, double aHeight = 7.0, double aSpacing = 1.0,
                 const TPoint3D& aAlign = ZeroPoint3D) {
    return AddMText(Doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, 0.0, P1, aAlign, aText, "", aHeight, 0.0, 0.0, 0.0, aSpacing,
                    0.0, aAttachment, 0, 0);
  }
  TBox2D Drawn(TCAD_Entity& e) {
    GL.ClearCalls();
    e.DoRender(rci, true, true, {});
    return BoxOf(DrawnVertices(GL));
  }
  static void ExpectBox(const TBox2D& b, double minX, double minY, double maxX, double maxY) {
    EXPECT_NEAR(b.MinX, minX, 1e-4);
    EXPECT_NEAR(b.MinY, minY, 1e-4);
    EXPECT_NEAR(b.MaxX, maxX, 1e-4);
    EXPECT_NEAR(b.MaxY, maxY, 1e-4);
  }

  TFixedFontManager Fonts;
  TPoint3D P1{10.0, 20.0, 0.0};
};

TEST_F(TextLayout, SingleLineJustification) {
  // "HH" is 1.2 em wide and 0.7 em high; height 7 scales by 10: 12 x 7 around P1 (10, 20).
  // "Hg" reaches 0.2 em below the baseline: middle moves by (0.1 - 0.35) em = -2.5.
  struct Case {
    const char* Name;
    const char* Text;
    std::uint8_t Hor, Flag73;
    std::array<double, 4> Box;
  };
  const std::vector<Case> cases = {
      {"centre on the baseline", "HH", 1, 0, {4, 20, 16, 27}},
      {"left, top at P1", "HH", 0, 3, {10, 13, 22, 20}},
      {"right, bottom", "Hg", 2, 1, {-2, 20, 10, 29}},
      {"left, middle", "Hg", 0, 2, {10, 15.5, 22, 24.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TText_* text = Text(c.Text, c.Hor, c.Flag73);
    ExpectBox(Drawn(*text), c.Box[0], c.Box[1], c.Box[2], c.Box[3]);
  }
}

TEST_F(TextLayout, SingleLineWithoutAscentAndWithoutHeightDrawsUnscaled) {
  // Only blanks: no ascent to scale by; nothing to see, nothing fails.
  EXPECT_NO_THROW(Drawn(*Text("   ", 1, 2, 5.0)));
  // Height 0: the em size (0.6 x 0.7 from P1).
  ExpectBox(Drawn(*Text("H", 0, 0, 0.0)), 10, 20, 10.6, 20.7);
}

TEST_F(TextLayout, MultiLineAttachment) {
  // "HH" at height 7: 8.4 wide, ascent A1 = 4.9, no descent.
  struct Case {
    std::uint8_t Attachment;
    std::array<double, 4> Box;
  };
  const std::vector<Case> cases = {
      {1, {10, 15.1, 18.4, 20}},
      {5, {5.8, 17.55, 14.2, 22.45}},
      {7, {10, 20, 18.4, 24.9}},
      {9, {1.6, 20, 10, 24.9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Attachment));
    ExpectBox(Drawn(*MText("HH", c.Attachment)), c.Box[0], c.Box[1], c.Box[2], c.Box[3]);
  }
}

TEST_F(TextLayout, SecondLineFollowsTheSpacingFactorWhileTheBoxDoesNot) {
  TMText_* text = MText("H\\PH", 1, 7.0, 2.0);
  const std::vector<TPoint3D> v = (Drawn(*text), DrawnVertices(GL));
  // A1 = 4.9: first baseline 4.9 below the top, the second 2 x 5/3 x 4.9 = 16.333 further down.
  const TBox2D box = BoxOf(v);
  EXPECT_NEAR(box.MaxY, 20.0, 1e-4);
  EXPECT_NEAR(box.MinY, 20.0 - 4.9 - 16.3333, 1e-3);
  EXPECT_NEAR(text->TextAttributes().BlackBox.Height, 4.9 + 5.0 / 3.0 * 4.9, 1e-9);
  EXPECT_NEAR(text->TextAttributes().BlackBox.Width, 4.2, 1e-9);
}

TEST_F(TextLayout, AlignmentPointTurnsTheMultiLineText) {
  P1 = ZeroPoint3D;
  EXPECT_NEAR(MText("a", 1, 7, 1, {1, 1, 0})->Angle(), 45.0, 1e-12);
  P1 = {3, 3, 0};
  EXPECT_EQ(MText("a", 1, 7, 1, {3, 3, 0})->Angle(), 0.0);
}

TEST_F(TextLayout, DecodingFollowsTheStringAndFiresOnlyOnChange) {
  TMText_* text = MText("A", 1);
  int changes = 0, data = 0;
  text->OnChange = [&changes](const void*) { ++changes; };
  text->OnDataChange = [&data](const void*) { ++data; };
  text->SetTextStr("A");
  EXPECT_EQ(changes + data, 0);
  text->SetTextStr("B\\PC");
  EXPECT_GE(changes, 1);
  EXPECT_GE(data, 1);
  EXPECT_EQ(text->DecodedText().Count(), 2);
  EXPECT_TRUE(text->TextAttribsDirty());
}

TEST_F(TextLayout, EmptyMultiLineTextHasOneEmptyLineAndPointExtents) {
  TMText_* text = MText("", 5);
  ASSERT_EQ(text->DecodedText().Count(), 1);
  EXPECT_EQ(text->DecodedText().GetItem(0)->Count(), 0);
  const TBox2D drawn = Drawn(*text);
  EXPECT_GT(drawn.MinX, drawn.MaxX);  // nothing drawn
  EXPECT_EQ(text->TextAttributes().BlackBox.Height, 0.0);
  text->ForceRebuildExtents();
  ExpectPoint(text->MaxExtent(), P1);
  ExpectPoint(text->MinExtent(), P1);
  EXPECT_FALSE(text->EntityOptions().Contains(TEntityOption::eoExtentsDirty));
}

TEST_F(TextLayout, MultiLineExtentsComeFromTheMeasuringMetrics) {
  // Attachment 7, height 10: "HH" measures 2 x 30 px x 10/50 = 12 by 35 px x 10/50 = 7.
  TMText_* text = MText("HH", 7, 10.0);
  text->ForceRebuildExtents();
  ExpectPoint(text->MinExtent(), {10, 20, 0}, 1e-4);
  ExpectPoint(text->MaxExtent(), {22, 27, 0}, 1e-4);
  ASSERT_EQ(text->ExtentPoints().size(), 4u);
  // Turned a quarter counter-clockwise: the box stands left of P1.
  text->SetAngle(90.0);
  text->ForceRebuildExtents();
  ExpectPoint(text->MinExtent(), {3, 20, 0}, 1e-4);
  ExpectPoint(text->MaxExtent(), {10, 32, 0}, 1e-4);
  // A single-line text reports no extents.
  TPoint3D mx{-1e9, -1e9, -1e9}, mn{1e9, 1e9, 1e9};
  EXPECT_FALSE(Text("HH", 0, 0)->Max_Min_Extents(mx, mn));
}

TEST_F(TextLayout, PicksAndSnapsOnTheExtentPoints) {
  // "HH" at height 10, attachment 7, at the origin: the box (0, 0)-(12, 7), on screen x 100..220,
  // y 30..100 under the fixture's mapping.
  P1 = ZeroPoint3D;
  TMText_* text = MText("HH", 7, 10.0);
  text->ForceRebuildExtents();
  const TFangContextInfo context = Context();
  EXPECT_TRUE(text->IsInsideRect3D(context, {90, 20}, {230, 110}));
  EXPECT_FALSE(text->IsInsideRect3D(context, {110, 20}, {230, 110}));
  EXPECT_TRUE(text->IsTouchRect3D(context, {210, 50}, {230, 60}));
  EXPECT_FALSE(text->IsTouchRect3D(context, {150, 50}, {160, 60}));  // inside, away from the edges
  Doc.Globals().OSMode = 64;
  TFangResult result;
  text->ClosestVertex({101, 99}, context, result);
  EXPECT_EQ(result.Entity, text);
  EXPECT_EQ(result.OsModeFlag, 64);
  ExpectPoint(result.closest_vertex, ZeroPoint3D);
  // A single-line text has no extent points: never touched.
  EXPECT_FALSE(Text("HH", 0, 0)->IsTouchRect3D(context, {0, 0}, {400, 200}));
}

TEST_F(TextLayout, MovesKeepOrLeaveTheAlignmentPoint) {
  TText_* single = AddText(Doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, 0.0, P1, {12, 20, 0}, "a", "", 1, 0, 0, 0, 0, 0);
  single->Move_({1, 2, 0});
  ExpectPoint(single->P1(), {11, 22, 0});
  ExpectPoint(single->Align_pt(), {13, 22, 0});
  TMText_* multi = MText("a", 1, 7, 1, {1, 0, 0});
  multi->Move_({1, 2, 0});
  ExpectPoint(multi->P1(), {11, 22, 0});
  ExpectPoint(multi->Align_pt(), {1, 0, 0});
}

TEST_F(TextLayout, HostileTextsDrawWithoutHarm) {
  std::string huge(20000, 'W');
  const std::string controls = std::string("a\x01\x02\t\r\n\x7f", 7) + '\0' + "\xff\xc3(\xed\xa0\x80" + "\\C-7;\\H;\\F;";
  for (const std::string& s : {huge, controls}) {
    TMText_* m = MText(s, 5);
    EXPECT_NO_THROW(Drawn(*m));
    EXPECT_NO_THROW(m->ForceRebuildExtents());
    TText_* t = Text(s, 1, 2);
    EXPECT_NO_THROW(Drawn(*t));
  }
  // Without a font manager texts draw nothing.
  Doc.FontManager = nullptr;
  TMText_* bare = MText("abc", 5);
  const TBox2D drawn = Drawn(*bare);
  EXPECT_GT(drawn.MinX, drawn.MaxX);
}

TEST_F(TextLayout, EntriesGoBackWhenTextsGoAndSurviveTheManager) {
  {
    TMText_* text = MText("ab\\Pcd", 1);
    Drawn(*text);
    EXPECT_GT(Fonts.EntryCount(), 0);
    Doc.Tree.Clear();
  }
  EXPECT_EQ(Fonts.EntryCount(), 0);
  // Entities outliving the manager are told and forget their entries.
  auto fonts = std::make_unique<TFixedFontManager>();
  Doc.FontManager = fonts.get();
  TMText_* text = MText("xy", 1);
  Drawn(*text);
  fonts.reset();
  Doc.FontManager = nullptr;
  EXPECT_EQ(text->TextFontEntry(), nullptr);
  EXPECT_NO_THROW(Doc.Tree.Clear());
}

TEST_F(TextLayout, GlyphListsAreCompiledOnceAndCalledInTheView) {
  rci.drawState = TDrawState::dsRendering;
  TMText_* text = MText("aa", 1);
  GL.ClearCalls();
  text->DoRender(rci, true, true, {});
  const std::size_t compiled = GL.Count("NewList");
  EXPECT_GE(compiled, 2u);  // the entry's mark and the glyph "a"
  EXPECT_EQ(GL.Count("CallList"), 2u);
  GL.ClearCalls();
  text->DoRender(rci, true, true, {});
  EXPECT_EQ(GL.Count("NewList"), 0u);
  EXPECT_EQ(GL.Count("CallList"), 2u);
}

}  // namespace
}  // namespace korvant
