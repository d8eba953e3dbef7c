// The linear dimension: horizontal or vertical by the definition point, reversed point order,
// the length factor, the "\X" line break, a user-placed text (bit 128), text points by the
// placement tables, and values outside the tables. Fixed-metric fonts: at DIMTXT 2.5 a character
// adds 1.875 to the text width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "DraftingTestSupport.h"
#include "TextTestSupport.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/drafting/CADDimensionLinear.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/drafting/CADText.h"
#include "cad/entities/solids/CAD3DFace.h"
#include "cad/entities/tables/CADDimStyles.h"
#include "cad/entities/tables/CADGlobals.h"

namespace korvant {
namespace {

class LinearDimension : public entitytest::DraftingFixture {
 protected:
  LinearDimension() {
    Doc.FontManager = &Fonts;
    Style().SetDIMTAD(1);
    Style().SetDIMTIX(0);
  }
  TCAD_DimStyle& Style() { return Doc.Globals().Dimstyle(); }
  TDimensionLinear_* Dim(const TPoint3D& P2, const TPoint3D& P3, const TPoint3D& Def, const std::string& aText = "",
                         std::int16_t aType = 0, const TPoint3D& aTextAt = ZeroPoint3D) {
    TDimensionLinear_* dim = AddDimensionLinear(Doc.Tree, 1, 1.0, 0, UnitZ3D, P2, P3, Def, aTextAt, aText, "");
    dim->SetDimensionType(aType);
    dim->BuildDimension();
    return dim;
  }
  static std::vector<TMText_*> Texts(TDimensionLinear_& d) {
    std::vector<TMText_*> result;
    TCAD_EntityList& list = d.Block()->EntityList();
    for (int i = 0; i < list.Count(); ++i)
      if (auto* t = dynamic_cast<TMText_*>(list.GetItem(i))) result.push_back(t);
    return result;
  }

  // The built lines as (start, end) pairs.
  static std::vector<std::pair<TPoint3D, TPoint3D>> Lines(TDimensionLinear_& d) {
    std::vector<std::pair<TPoint3D, TPoint3D>> result;
    TCAD_EntityList& list = d.Block()->EntityList();
    for (int i = 0; i < list.Count(); ++i)
      if (auto* l = dynamic_cast<TLine_*>(list.GetItem(i)); l != nullptr && typeid(*l) == typeid(TLine_))
        result.emplace_back(l->P1(), l->P2());
    return result;
  }
  // The x ranges of the lines of length on the horizontal y, sorted.
  static std::vector<std::pair<double, double>> PiecesAt(TDimensionLinear_& d, double y) {
    std::vector<std::pair<double, double>> result;
    for (const auto& [a, b] : Lines(d))
      if (std::fabs(a.y - y) < 1e-9 && std::fabs(b.y - y) < 1e-9 && std::fabs(a.x - b.x) > 1e-9)
        result.emplace_back(std::min(a.x, b.x), std::max(a.x, b.x));
    std::sort(result.begin(), result.end());
    return result;
  }
  static bool HasLine(TDimensionLinear_& d, const TPoint3D& A, const TPoint3D& B) {
    const auto same = [](const TPoint3D& p, const TPoint3D& q) { return (p - q).VectorLength() < 1e-9; };
    for (const auto& [a, b] : Lines(d))
      if ((same(a, A) && same(b, B)) || (same(a, B) && same(b, A))) return true;
    return false;
  }

  entitytest::TFixedFontManager Fonts;
};

using TPieces = std::vector<std::pair<double, double>>;

TEST_F(LinearDimension, DirectionMeasureAndFirstEnd) {
  struct Case {
    const char* Name;
    TPoint3D P2, P3, Def;
    bool Horizontal, Reversed;
    TPoint3D E1;
  };
  // Definition point above both: X distance 100; beside both: Y distance 100.
  const Case cases[] = {
      {"horizontal", {0, 0, 0}, {100, 30, 0}, {100, 50, 0}, true, false, {0, 50, 0}},
      {"vertical", {0, 0, 0}, {30, 100, 0}, {50, 100, 0}, false, false, {50, 0, 0}},
      {"reversed", {100, 0, 0}, {0, 0, 0}, {0, 20, 0}, true, true, {100, 20, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TDimensionLinear_* d = Dim(c.P2, c.P3, c.Def);
    EXPECT_EQ(d->Horizontal(), c.Horizontal);
    EXPECT_EQ(d->Reversed(), c.Reversed);
    EXPECT_DOUBLE_EQ(d->ActualMeasurement(), 100.0);
    entitytest::ExpectPoint(d->FirstEnd(), c.E1);
  }
}

TEST_F(LinearDimension, TextPointsByThePlacementTables) {
  struct Case {
    const char* Name;
    TPoint3D P2, P3, Def;
    int Tad, Just;
    double TextAngle;
    TPoint3D Expected;
  };
  // q = DIMTXT/2 + DIMGAP = 1.875. Above: Along 50 from E2, across 1.875 -> (50, 21.875).
  // Below the points n x d is +Z, so the across offset is negated along n = (0, -1): (50, -18.125).
  // Vertical: base E1 (20, 0), Along -50, across -1.875 negated twice -> (21.875, 50).
  // Reversed: base E1 (100, 20), Along 50 -> x 50.
  // DIMJUST 3 with a text angle: no offsets, the text sits at E2.
  // DIMTAD 3: along 0, across DIMTVP x DIMTXT = 0.4 x 2.5 = 1 -> (100, 20 + 1)... n x d is -Z: +1.
  const Case cases[] = {
      {"above", {0, 0, 0}, {100, 0, 0}, {100, 20, 0}, 1, 0, 0.0, {50, 21.875, 0}},
      {"below", {0, 0, 0}, {100, 0, 0}, {100, -20, 0}, 1, 0, 0.0, {50, -18.125, 0}},
      {"vertical", {0, 0, 0}, {0, 100, 0}, {20, 100, 0}, 1, 0, 0.0, {21.875, 50, 0}},
      {"reversed", {100, 0, 0}, {0, 0, 0}, {0, 20, 0}, 1, 0, 0.0, {50, 21.875, 0}},
      {"along the extension line, turned", {0, 0, 0}, {100, 0, 0}, {100, 20, 0}, 1, 3, 0.5, {100, 20, 0}},
      {"DIMTAD 3", {0, 0, 0}, {100, 0, 0}, {100, 20, 0}, 3, 0, 0.0, {100, 21, 0}},
  };
  Style().SetDIMTVP(0.4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Style().SetDIMTAD(static_cast<std::int16_t>(c.Tad));
    Style().SetDIMJUST(static_cast<std::int16_t>(c.Just));
    TDimensionLinear_* d = AddDimensionLinear(Doc.Tree, 1, 1.0, 0, UnitZ3D, c.P2, c.P3, c.Def, ZeroPoint3D, "", "");
    d->SetTextAngle(c.TextAngle);
    d->BuildDimension();
    entitytest::ExpectPoint(d->TextMidPoint(), c.Expected, 1e-9);
  }
}

TEST_F(LinearDimension, LengthFactorLineBreakAndUserPlacedText) {
  // A measured 2.5 with DIMLFAC 10 shows 25; the geometry keeps 2.5.
  Style().SetDIMLFAC(10.0);
  TDimensionLinear_* scaled = Dim({0, 0, 0}, {2.5, 0, 0}, {2.5, 20, 0});
  EXPECT_EQ(Texts(*scaled).at(0)->TextStr(), "25");
  EXPECT_DOUBLE_EQ(scaled->ActualMeasurement(), 2.5);
  Style().SetDIMLFAC(1.0);

  // "12\X34": two texts, the second 5/3 x 2.5 = 4.1667 below the first.
  TDimensionLinear_* split = Dim({0, 0, 0}, {100, 0, 0}, {100, 20, 0}, "12\\X34");
  const std::vector<TMText_*> texts = Texts(*split);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->TextStr(), "12");
  EXPECT_EQ(texts[1]->TextStr(), "34");
  EXPECT_NEAR(texts[0]->P1().y - texts[1]->P1().y, 5.0 / 3.0 * 2.5, 1e-9);
  EXPECT_NEAR(texts[0]->P1().x, texts[1]->P1().x, 1e-9);

  // Bit 128: the text stays at the given point, moved across by q = 1.875, and the point is kept.
  TDimensionLinear_* placed = Dim({0, 0, 0}, {100, 0, 0}, {100, 20, 0}, "", 128, {30, 40, 0});
  entitytest::ExpectPoint(placed->TextMidPoint(), {30, 40, 0});
  entitytest::ExpectPoint(Texts(*placed).at(0)->P1(), {30, 41.875, 0});
}

TEST_F(LinearDimension, ReversedInvertsTheArrowsAndFittingVerticalTextTurns) {
  // Reversed with everything fitting: the fit says arrows inside, the arrowheads get the inverse,
  // which for d along +X still puts the tips on the extension lines pointing outward-in.
  TDimensionLinear_* reversed = Dim({100, 0, 0}, {0, 0, 0}, {0, 20, 0});
  std::vector<TSolid_*> arrows;
  TCAD_EntityList& list = reversed->Block()->EntityList();
  for (int i = 0; i < list.Count(); ++i)
    if (auto* s = dynamic_cast<TSolid_*>(list.GetItem(i))) arrows.push_back(s);
  ASSERT_EQ(arrows.size(), 2u);
  // At E1 (100, 20) the base lies at E1 - OUT = 97.5 (inside the line from 0 to 100).
  EXPECT_NEAR(arrows[0]->P3().x, 97.5, 1e-9);
  EXPECT_NEAR(arrows[1]->P3().x, 2.5, 1e-9);

  // Vertical, DIMTAD 0, DIMTIH 0, DIMTOH 0, text fits: turned to read along the line (Y).
  Style().SetDIMTAD(0);
  Style().SetDIMTIH(0);
  Style().SetDIMTOH(0);
  TDimensionLinear_* vertical = Dim({0, 0, 0}, {0, 100, 0}, {20, 100, 0});
  entitytest::ExpectPoint(Texts(*vertical).at(0)->Align_pt(), UnitY3D);

  // Out-of-range values build without text and without overflow.
  Style().SetDIMTAD(7);
  Style().SetDIMDEC(400);
  TDimensionLinear_* odd = Dim({0, 0, 0}, {100, 0, 0}, {100, 20, 0});
  EXPECT_TRUE(Texts(*odd).empty());
}

TEST_F(LinearDimension, DimensionLineWithTheTextOutside) {
  struct Case {
    const char* Name;
    double P3x;
    int Tad, Just, Move;
    const char* Text;
    TPieces Expected;
  };
  // P2 (0, 0), LineDefPoint (P3.x, 20): E1 (0, 20), E2 (P3.x, 20). Arrows "00": L = 5, g2 = 1.25,
  // g4 = 2.5; a = 2.5 so the arrowed ends are e1 = 2.5 and e2 = P3.x - 2.5. "ABCDEF" is 6 x 1.875
  // = 11.25 wide (hw 5.625), "AB" 3.75.
  // (a) DIMTAD 1, DIMJUST 0, M 10: 11.25 + 1.25 > 10 puts the text outside, 5 + 1.25 keeps the
  //     arrows in. Along -(hw + |GAP + ASZ|) = -8.75 from E2: C = 18.75, K2 = C + hw = 24.375. The
  //     pieces are E2-K2 (10 ... 24.375, no run-on of w + 2 GAP + ASZ = 15 to 25) and e1-e2.
  // (b) The same with DIMTMOVE 1: K1 := E2, K2 := E1, so E2-K2 is the whole line 0 ... 10; no
  //     piece reaches the moved text.
  // (c) DIMTAD 0, DIMJUST 1, M 10: w + L + g4 = 18.75 and w + g2 = 12.5 do not fit, L + g2 = 6.25
  //     does: text out, arrows in, break at the text. Along M + hw + |GAP + ASZ| = 18.75 from E2:
  //     the text is centred at x -8.75, its frame spans x -8.75 -+ (5.625 + 0.625) = -15 ... -2.5.
  //     The line crosses the left and right edges; K1 is the left crossing (-15) although the right
  //     one is nearer E1, and the line towards the text is E1-K1: -15 ... 0, then e1-e2.
  const Case cases[] = {
      {"(a) text beyond E2", 10, 1, 0, 0, "ABCDEF", {{2.5, 7.5}, {10, 24.375}}},
      {"(b) moved text", 10, 1, 0, 1, "ABCDEF", {{0, 10}, {2.5, 7.5}}},
      {"(c) text beyond E1, broken", 10, 0, 1, 0, "ABCDEF", {{-15, 0}, {2.5, 7.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Style().SetDIMTAD(static_cast<std::int16_t>(c.Tad));
    Style().SetDIMJUST(static_cast<std::int16_t>(c.Just));
    Style().SetDIMTMOVE(static_cast<std::int16_t>(c.Move));
    TDimensionLinear_* d = Dim({0, 0, 0}, {c.P3x, 0, 0}, {c.P3x, 20, 0}, c.Text);
    EXPECT_EQ(PiecesAt(*d, 20), c.Expected);
  }
}

TEST_F(LinearDimension, TextBeyondTheFirstEndBreaksAtUnboundedFrameEdges) {
  // DIMTAD 0, DIMJUST 1, M 8, text "AB" turned by -90 degrees and kept where the user put it
  // (bit 128), at (-10, TextY). The frame: w 3.75, corners (-+2.5, +-1.875) turned by -90
  // degrees, so the top edge (corners 0-3) is the vertical x = -10 + 1.875 = -8.125 and the
  // bottom edge x = -10 - 1.875 = -11.875. Turned, the text is 3.75 - 1.25 = 2.5 long along the
  // line. Fit: w + L + g4 = 10 > 8, L > w, L + g2 = 6.25 fits: text outside, arrows inside,
  // break. The across offset is 0 for a turned text. The frame lies 10 off the line, so only
  // the edges' infinite lines cross it. The line towards the text is E1-K1; e1-e2 is 2.5 ... 5.5.
  struct Case {
    const char* Name;
    double TextY;
    TPieces Expected;
  };
  // Below the line the bottom crossing is K1 (the far one, -11.875); above it the top one.
  const Case cases[] = {
      {"text below the line", 10, {{-11.875, 0}, {2.5, 5.5}}},
      {"text above the line", 30, {{-8.125, 0}, {2.5, 5.5}}},
  };
  Style().SetDIMTAD(0);
  Style().SetDIMJUST(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TDimensionLinear_* d =
        AddDimensionLinear(Doc.Tree, 1, 1.0, 0, UnitZ3D, {0, 0, 0}, {8, 0, 0}, {8, 20, 0}, {-10, c.TextY, 0}, "AB", "");
    d->SetDimensionType(128);
    d->SetTextAngle(-std::numbers::pi / 2.0);
    d->BuildDimension();
    entitytest::ExpectPoint(Texts(*d).at(0)->P1(), {-10, c.TextY, 0}, 1e-9);
    EXPECT_EQ(PiecesAt(*d, 20), c.Expected);
  }
}

TEST_F(LinearDimension, TextAlongAnExtensionLine) {
  struct Case {
    const char* Name;
    TPoint3D P2, P3, Def;
    int Tad, Just;
    double TickSize;
    TPieces Line;
    TPoint3D ExtA, ExtB;
  };
  // M 100, "100" 5.625 wide (u = w/2 + Across = 2.8125 + Across), DIMEXE 1.25 unscaled, a = 2.5.
  // (a) DIMJUST 3, DIMTAD 1: e1-e2 = 2.5 ... 97.5; Across (DIMTXT + GAP) = 3.125, so the
  //     extension line at E1 (0, 20) runs on from 21.25 to 20 + 5.9375.
  // (b) DIMJUST 3, DIMTAD 0, ticks (DIMTSZ 1.5): the line E1-E2 whole; the run-on ends at E1.
  // (c) DIMJUST 4, reversed (E1 (100, 20), E2 (0, 20)), DIMTAD 3: E1 - OUT ... E2 + OUT =
  //     97.5 ... 2.5; at E2 the run-on points away from the text side, from 20 - 1.25 to
  //     20 - 5.9375.
  // (d) DIMJUST 4, reversed, DIMTAD 1: the reversal inverts the arrows-outside flag to 1, which
  //     adds E1 - 2 OUT ... E2 + 2 OUT = 95 ... 5; the run-on at E2 goes up to 20 + 5.9375.
  const Case cases[] = {
      {"(a)", {0, 0, 0}, {100, 0, 0}, {100, 20, 0}, 1, 3, 0.0, {{2.5, 97.5}}, {0, 21.25, 0}, {0, 25.9375, 0}},
      {"(b)", {0, 0, 0}, {100, 0, 0}, {100, 20, 0}, 0, 3, 1.5, {{0, 100}}, {0, 21.25, 0}, {0, 20, 0}},
      {"(c)", {100, 0, 0}, {0, 0, 0}, {0, 20, 0}, 3, 4, 0.0, {{2.5, 97.5}}, {0, 18.75, 0}, {0, 14.0625, 0}},
      {"(d)", {100, 0, 0}, {0, 0, 0}, {0, 20, 0}, 1, 4, 0.0, {{2.5, 97.5}, {5, 95}}, {0, 21.25, 0}, {0, 25.9375, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Style().SetDIMTAD(static_cast<std::int16_t>(c.Tad));
    Style().SetDIMJUST(static_cast<std::int16_t>(c.Just));
    Style().SetDIMTSZ(c.TickSize);
    TDimensionLinear_* d = Dim(c.P2, c.P3, c.Def);
    EXPECT_EQ(PiecesAt(*d, 20), c.Line);
    EXPECT_TRUE(HasLine(*d, c.ExtA, c.ExtB));
  }
}

TEST_F(LinearDimension, ExtentsBeforeTheFirstBuild) {
  // Nothing built yet: the box of P2 (0, 0), P3 (100, 0), LineDefPoint (100, 20) and a frame of
  // width 1 around the text point (x -+ 0.5 + 0.625, y -+ 1.25 + 0.625) grown by DIMTXT 2.5:
  // around (150, -40) that is x 146.375 ... 153.625, y -44.375 ... -35.625.
  TDimensionLinear_* d =
      AddDimensionLinear(Doc.Tree, 1, 1.0, 0, UnitZ3D, {0, 0, 0}, {100, 0, 0}, {100, 20, 0}, {150, -40, 0}, "", "");
  TPoint3D eMax, eMin;
  ASSERT_TRUE(d->Max_Min_Extents(eMax, eMin));
  entitytest::ExpectPoint(eMax, {153.625, 20, 0});
  entitytest::ExpectPoint(eMin, {0, -44.375, 0});
  EXPECT_TRUE(d->TextFramePoints().empty());
}

}  // namespace
}  // namespace korvant
