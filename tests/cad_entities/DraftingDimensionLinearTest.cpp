// The linear dimension: horizontal or vertical by the definition point, reversed point order,
// the length factor, the "\X" line break, a user-placed text (bit 128), text points by the
// placement tables, and values outside the tables. Fixed-metric fonts: at DIMTXT 2.5 a character
// adds 1.875 to the text width.
#include <gtest/gtest.h>

#include <vector>

#include "DraftingTestSupport.h"
#include "TextTestSupport.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/drafting/CADDimensionLinear.h"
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

  entitytest::TFixedFontManager Fonts;
};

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

}  // namespace
}  // namespace korvant
