// The aligned dimension's block built on the fixed-metric fonts: where the text goes, which
// pieces of the dimension line are drawn, arrowheads against ticks, suppressed lines, the frame,
// and values outside the style's ranges. Widths: a character is 0.6 em, a blank 0.3 em, the em
// is the text height, and the builders add a quarter: at DIMTXT 2.5 one character adds
// 0.6 x 2.5 x 1.25 = 1.875 and a blank 0.9375 to the text width ("100": 5.625).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DraftingTestSupport.h"
#include "TextTestSupport.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/drafting/CADDimensionAligned.h"
#include "cad/entities/drafting/CADLWPolyline.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/drafting/CADText.h"
#include "cad/entities/solids/CAD3DFace.h"
#include "cad/entities/tables/CADDimStyles.h"
#include "cad/entities/tables/CADGlobals.h"

namespace korvant {
namespace {

using entitytest::ExpectPoint;

struct TSeg {
  TPoint3D A, B;
};

class AlignedDimension : public entitytest::DraftingFixture {
 protected:
  AlignedDimension() {
    Doc.FontManager = &Fonts;
    // Defaults of the tests: DIMSCALE 1, DIMASZ 2.5, DIMGAP 0.625, DIMTXT 2.5, DIMTAD 1, DIMTIX 0.
    Style().SetDIMTAD(1);
    Style().SetDIMTIX(0);
  }
  TCAD_DimStyle& Style() { return Doc.Globals().Dimstyle(); }
  TDimensionAligned_* Dim(const TPoint3D& P2, const TPoint3D& P3, const TPoint3D& Def, const std::string& aText = "") {
    TDimensionAligned_* dim = AddDimensionAligned(Doc.Tree, 1, 1.0, 0, UnitZ3D, P2, P3, Def, ZeroPoint3D, aText, "");
    dim->BuildDimension();
    return dim;
  }
  template <typename T>
  static std::vector<T*> Built(TDimensionAligned_& d) {
    std::vector<T*> result;
    TCAD_EntityList& list = d.Block()->EntityList();
    for (int i = 0; i < list.Count(); ++i)
      if (auto* e = dynamic_cast<T*>(list.GetItem(i)); e != nullptr && typeid(*e) == typeid(T)) result.push_back(e);
    return result;
  }
  // The built lines lying on y (the dimension line of a horizontal dimension), left to right.
  static std::vector<TSeg> LinesAt(TDimensionAligned_& d, double y) {
    std::vector<TSeg> result;
    for (TLine_* l : Built<TLine_>(d))
      if (std::fabs(l->P1().y - y) < 1e-9 && std::fabs(l->P2().y - y) < 1e-9) {
        TSeg s{l->P1(), l->P2()};
        if (s.A.x > s.B.x) std::swap(s.A, s.B);
        result.push_back(s);
      }
    std::sort(result.begin(), result.end(), [](const TSeg& a, const TSeg& b) { return a.A.x < b.A.x; });
    return result;
  }
  static TPoint3D TextPoint(TDimensionAligned_& d) { return Built<TMText_>(d).at(0)->P1(); }

  entitytest::TFixedFontManager Fonts;
  static constexpr double Q = 1.25 + 0.625;  // DIMTXT / 2 + DIMGAP
};

TEST_F(AlignedDimension, TextAndArrowsInside) {
  // M = 100, text "100" 5.625 wide: everything fits. E1 = (100, 20) - (100, 0) + (0, 0) = (0, 20).
  TDimensionAligned_* d = Dim({0, 0, 0}, {100, 0, 0}, {100, 20, 0});
  ExpectPoint(d->FirstEnd(), {0, 20, 0});
  ExpectPoint(TextPoint(*d), {50, 20 + Q, 0}, 1e-9);
  ExpectPoint(d->TextMidPoint(), {50, 20 + Q, 0}, 1e-9);
  const std::vector<TSeg> line = LinesAt(*d, 20);
  ASSERT_EQ(line.size(), 1u);
  ExpectPoint(line[0].A, {2.5, 20, 0});
  ExpectPoint(line[0].B, {97.5, 20, 0});
  // Two triangles, tips on the extension lines, bases 2.5 inside and 2.5 / 3 wide.
  const std::vector<TSolid_*> arrows = Built<TSolid_>(*d);
  ASSERT_EQ(arrows.size(), 2u);
  ExpectPoint(arrows[0]->P1(), {0, 20, 0});
  ExpectPoint(arrows[0]->P3(), {2.5, 20 + 2.5 / 6, 0});
  ExpectPoint(arrows[1]->P1(), {100, 20, 0});
  ExpectPoint(arrows[1]->P4(), {97.5, 20 - 2.5 / 6, 0});
}

TEST_F(AlignedDimension, TextPlacementCases) {
  struct Case {
    const char* Name;
    TPoint3D P3;
    int AtFit;
    double Gap;
    const char* Text;
    TPoint3D Expected;
  };
  // "10 mmm": 5 characters and a blank, 5 x 1.875 + 0.9375 = 10.3125 wide. At M = 10 it does not
  // fit (10.31 + 1.25 > 10) but the arrows (5 + 1.25) do: the text goes beyond E2 by
  // w/2 + (DIMGAP + DIMASZ) = 5.15625 + 3.125 = 8.28125.
  // P3 left of P2: the text reads left to right and sits below the line (across -q).
  // DIMGAP -1: q = DIMTXT/2 + 2 x 1 = 3.25.
  const Case cases[] = {
      {"text outside", {10, 0, 0}, 3, 0.625, "<> mmm", {10 + 8.28125, 20 + Q, 0}},
      {"angle 180", {-100, 0, 0}, 3, 0.625, "", {-50, 20 - Q, 0}},
      {"framed", {100, 0, 0}, 3, -1.0, "", {50, 20 + 3.25, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Style().SetDIMATFIT(static_cast<std::int16_t>(c.AtFit));
    Style().SetDIMGAP(c.Gap);
    TDimensionAligned_* d = Dim({0, 0, 0}, c.P3, c.P3 + TPoint3D{0, 20, 0}, c.Text);
    ExpectPoint(TextPoint(*d), c.Expected, 1e-3);
  }
}

TEST_F(AlignedDimension, OutsideTextKeepsArrowsInsideAndFrameSurroundsText) {
  Style().SetDIMATFIT(3);
  TDimensionAligned_* d = Dim({0, 0, 0}, {10, 0, 0}, {10, 20, 0}, "<> mmm");
  // Arrows inside: tips at the ends, bases pointing inward.
  const std::vector<TSolid_*> arrows = Built<TSolid_>(*d);
  ASSERT_EQ(arrows.size(), 2u);
  EXPECT_NEAR(arrows[0]->P3().x, 2.5, 1e-9);
  EXPECT_NEAR(arrows[1]->P3().x, 7.5, 1e-9);
  EXPECT_TRUE(Built<TLWPolyline_>(*d).empty());

  Style().SetDIMGAP(-1.0);
  TDimensionAligned_* framed = Dim({0, 0, 0}, {100, 0, 0}, {100, 20, 0});
  const std::vector<TLWPolyline_*> frames = Built<TLWPolyline_>(*framed);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_TRUE(frames[0]->Closed());
  // Corners 1 unit around the text: "100" is 5.625 wide, 2.5 high, centred at (50, 23.25).
  ExpectPoint(framed->TextFramePoints()[0], {50 - 2.8125 - 1, 23.25 + 1.25 + 1, 0}, 1e-9);
}

TEST_F(AlignedDimension, TicksSuppressionAndBreaks) {
  {
    SCOPED_TRACE("ticks of half size 0.75, no arrowheads, line from end to end");
    Style().SetDIMTSZ(1.5);
    TDimensionAligned_* d = Dim({0, 0, 0}, {100, 0, 0}, {100, 20, 0});
    EXPECT_TRUE(Built<TSolid_>(*d).empty());
    int ticks = 0;
    for (TLine_* l : Built<TLine_>(*d))
      if (std::fabs(l->P2().x - l->P1().x - 1.5) < 1e-9 && std::fabs(l->P2().y - l->P1().y - 1.5) < 1e-9) ++ticks;
    EXPECT_EQ(ticks, 2);
    const std::vector<TSeg> line = LinesAt(*d, 20);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_NEAR(line[0].A.x, 0, 1e-9);
    EXPECT_NEAR(line[0].B.x, 100, 1e-9);
    Style().SetDIMTSZ(0.0);
  }
  {
    SCOPED_TRACE("DIMSE1 drops the extension line through P3 only");
    Style().SetDIMSE1(1);
    TDimensionAligned_* d = Dim({0, 0, 0}, {100, 0, 0}, {100, 20, 0});
    int atP2 = 0, atP3 = 0;
    for (TLine_* l : Built<TLine_>(*d)) {
      if (std::fabs(l->P1().x) < 1e-9 && std::fabs(l->P2().x) < 1e-9) ++atP2;
      if (std::fabs(l->P1().x - 100) < 1e-9 && std::fabs(l->P2().x - 100) < 1e-9) ++atP3;
    }
    EXPECT_EQ(atP2, 1);
    EXPECT_EQ(atP3, 0);
    Style().SetDIMSE1(0);
  }
  {
    SCOPED_TRACE("DIMSD1: K1 to e2 only, no arrowhead at E1");
    Style().SetDIMSD1(1);
    TDimensionAligned_* d = Dim({0, 0, 0}, {100, 0, 0}, {100, 20, 0});
    const std::vector<TSeg> line = LinesAt(*d, 20);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_NEAR(line[0].A.x, 50 - 2.8125, 1e-9);
    EXPECT_NEAR(line[0].B.x, 97.5, 1e-9);
    EXPECT_EQ(Built<TSolid_>(*d).size(), 1u);
    Style().SetDIMSD1(0);
  }
  {
    SCOPED_TRACE("DIMTAD 0, DIMTVP 0.5: text 1.25 off the line, line broken at the frame's sides");
    Style().SetDIMTAD(0);
    Style().SetDIMTVP(0.5);
    TDimensionAligned_* d = Dim({0, 0, 0}, {100, 0, 0}, {100, 20, 0});
    ExpectPoint(TextPoint(*d), {50, 21.25, 0}, 1e-9);
    const std::vector<TSeg> line = LinesAt(*d, 20);
    ASSERT_EQ(line.size(), 2u);
    // The frame reaches w/2 + DIMGAP = 2.8125 + 0.625 either side of x 50.
    EXPECT_NEAR(line[0].B.x, 50 - 3.4375, 1e-9);
    EXPECT_NEAR(line[1].A.x, 50 + 3.4375, 1e-9);
  }
}

TEST_F(AlignedDimension, OutOfRangeStyleValuesStillBuildAndChangesRebuild) {
  Style().SetDIMTAD(7);
  Style().SetDIMDEC(400);
  TDimensionAligned_* d = Dim({0, 0, 0}, {100, 0, 0}, {100, 20, 0});
  EXPECT_TRUE(Built<TMText_>(*d).empty());
  EXPECT_EQ(Built<TSolid_>(*d).size(), 2u);

  Style().SetDIMTAD(1);
  Style().SetDIMDEC(2);
  GL.ClearCalls();
  d->DoRender(rci, true, true, {});
  d->SetLineDefPoint({100, 30, 0});
  d->DoRender(rci, true, true, {});
  EXPECT_EQ(LinesAt(*d, 20).size(), 0u);
  EXPECT_EQ(LinesAt(*d, 30).size(), 1u);
  ExpectPoint(d->TextMidPoint(), {50, 30 + Q, 0}, 1e-9);
}

}  // namespace
}  // namespace korvant
