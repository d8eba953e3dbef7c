// Arcs and ellipses: outline counts, full circles, snap candidates and their ranges, hatch-list
// mirroring, the filled band, extents and the intersection rows.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DraftingTestSupport.h"
#include "cad/entities/drafting/CADArc.h"
#include "cad/entities/drafting/CADIntersectionDispatch.h"

namespace korvant {
namespace {

using entitytest::DraftingFixture;
using entitytest::ExpectPoint;
using entitytest::TTestSegment;

constexpr double Pi = std::numbers::pi;

class DraftingArc : public DraftingFixture {
 protected:
  TArc_& Arc(double s, double e, double aRadius = 2.0, TCAD_EntityList* aList = nullptr) {
    return *AddArc(aList != nullptr ? *aList : Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {}, aRadius, s, e);
  }
  // Every candidate the arc offers, by mode: searched at each screen point of a grid.
  std::vector<TPoint3D> Candidates(TCAD_Entity& e, std::int32_t aMode, const std::vector<TPoint3D>& aProbe) {
    Doc.Globals().OSMode = static_cast<std::int16_t>(aMode);
    std::vector<TPoint3D> found;
    for (const TPoint3D& p : aProbe) {
      TFangResult result;
      result.SquareDistance = 4.0;  // within 2 pixels only
      e.ClosestVertex(Screen(p), Context(60), result);
      if (result.OsModeFlag == aMode) found.push_back(result.closest_vertex);
    }
    return found;
  }
};

TEST_F(DraftingArc, OutlineCountsAndFullCircles) {
  struct TCase {
    double S, E;
    std::size_t Points;
    bool Full;
  };
  const TCase cases[] = {{0, Pi / 2, 9, false}, {3 * Pi / 2, Pi / 2, 17, false}, {0, 2 * Pi, 32, true},
                         {1, 1, 2, true}};
  for (const TCase& c : cases) {
    TArc_& arc = Arc(c.S, c.E);
    EXPECT_EQ(arc.VirtualPoints().size(), c.Points) << c.S << " " << c.E;
    EXPECT_EQ(arc.IsFullCircle(), c.Full) << c.S << " " << c.E;
  }
  TArc_& quarter = Arc(0, Pi / 2);
  ExpectPoint(quarter.VirtualPoints().front(), {2, 0, 0});
  ExpectPoint(quarter.VirtualPoints().back(), {0, 2, 0});
  // An open arc's rectangle polyline stays open: (2, 0), (0, 2), (-2, 0), (0, -2) and no chord
  // back through (1, -1).
  TArc_& open = Arc(0, 3 * Pi / 2);
  open.SetSegments(4);
  ASSERT_EQ(open.VirtualPoints().size(), 4u);
  EXPECT_FALSE(open.IsTouchRect3D(Context(), {109, 111}, {111, 109}));
  EXPECT_TRUE(open.IsTouchRect3D(Context(), {109, 91}, {111, 89}));  // (1, 1) on the first chord
  // Angles a million turns apart: bounded outline.
  EXPECT_LE(Arc(0, 2e6 * Pi).VirtualPoints().size(), 65u);
}

TEST_F(DraftingArc, SnapCandidatesWithinTheRange) {
  const std::vector<TPoint3D> probe = {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}, {std::sqrt(2.0), std::sqrt(2.0), 0}};
  TArc_& quarter = Arc(0, Pi / 2);
  const auto mid = Candidates(quarter, OsModeMidpoint, probe);
  ASSERT_EQ(mid.size(), 1u);
  ExpectPoint(mid[0], {std::sqrt(2.0), std::sqrt(2.0), 0});  // 45 degrees
  const auto quadrants = Candidates(quarter, OsModeQuadrant, probe);
  ASSERT_EQ(quadrants.size(), 1u);  // the end angle pi/2 is not offered
  ExpectPoint(quadrants[0], {2, 0, 0});

  TArc_& across = Arc(3 * Pi / 2, Pi / 2);
  const auto acrossMid = Candidates(across, OsModeMidpoint, probe);
  ASSERT_EQ(acrossMid.size(), 1u);
  ExpectPoint(acrossMid[0], {2, 0, 0});  // angle 0
  const auto acrossQ = Candidates(across, OsModeQuadrant, probe);
  ASSERT_EQ(acrossQ.size(), 2u);  // 3pi/2 and 2pi
  ExpectPoint(acrossQ[0], {2, 0, 0});
  ExpectPoint(acrossQ[1], {0, -2, 0});

  TArc_& none = Arc(1, 1);
  Doc.Globals().OSMode = 255;
  TFangResult result;
  none.ClosestVertex(Screen({2 * std::cos(1.0), 2 * std::sin(1.0), 0}), Context(), result);
  EXPECT_TRUE(result.EntityList.empty());
  EXPECT_EQ(result.Entity, nullptr);
}

TEST_F(DraftingArc, EllipseOutlineAndCandidates) {
  TEllipse_& full = *AddEllipse(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {}, {10, 0, 0}, 0.5, 0, 2 * Pi);
  EXPECT_EQ(full.VirtualPoints().size(), 33u);
  EXPECT_EQ(AddEllipse(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {}, {10, 0, 0}, 0.5, 0, Pi)->VirtualPoints().size(), 16u);
  EXPECT_EQ(AddEllipse(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {}, {10, 0, 0}, 0.5, 0, 0.1)->VirtualPoints().size(), 4u);
  Doc.Scale = 5.0;  // the whole ellipse on screen
  const std::vector<TPoint3D> axes = {{10, 0, 0}, {0, 5, 0}, {-10, 0, 0}, {0, -5, 0}};
  const auto quadrants = Candidates(full, OsModeQuadrant, axes);
  ASSERT_EQ(quadrants.size(), 4u);
  for (std::size_t i = 0; i < axes.size(); ++i) ExpectPoint(quadrants[i], axes[i]);
  TEllipse_& half = *AddEllipse(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {}, {10, 0, 0}, 0.5, 0, Pi);
  const auto mid = Candidates(half, OsModeMidpoint, axes);
  ASSERT_EQ(mid.size(), 1u);
  ExpectPoint(mid[0], {0, 5, 0});
  EXPECT_EQ(half.SortOrder(), 33);
}

TEST_F(DraftingArc, AHatchEdgeIsMirroredUnlessItKeepsItsAngles) {
  TCAD_EntityList hatch(&Doc, TEntityListType::eltHatchlist);
  TArc_& edge = Arc(0, Pi / 2, 2.0, &hatch);
  // Drawn from 2pi - pi/2 to 2pi: from (0, -2) to (2, 0).
  ExpectPoint(edge.VirtualPoints().front(), {0, -2, 0});
  ExpectPoint(edge.VirtualPoints().back(), {2, 0, 0});
  edge.SetDWFlag(DWFlagKeepAngles);
  ExpectPoint(edge.VirtualPoints().front(), {2, 0, 0});
}

TEST_F(DraftingArc, AFilledBandDrawsOneRowOfQuadsPerStack) {
  TArc_& band = *AddArc(Doc.Tree, 1.0, 0, UnitZ3D, 3.0, {}, 2.0, 0, Pi / 2);
  band.SetDWFlag(DWFlagFilled);
  band.SetStacks(3);
  Draw(band);
  // 8 chords, two sides each, three rows, a row one run of quads (6 corners each: a b c c b d);
  // each row 1 high and raised by one translation.
  const auto rows = Strips(gl::TRIANGLES);
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) EXPECT_EQ(row.size(), 8u * 2u * 6u);
  EXPECT_EQ(rows[0][2].z - rows[0][0].z, 1.0);
  EXPECT_EQ(CountOf("Translatef"), 3);
  // Texture rows start at c · h / (R · sweep): 1 / pi for the second row.
  const auto tex = Args("TexCoord2f");
  EXPECT_FLOAT_EQ(static_cast<float>(tex[16 * 6][1]), static_cast<float>(1.0 / Pi));
  // Equal angles: nothing divided by a zero length.
  band.SetEndAngle(0.0);
  Draw(band);
  for (const auto& t : Args("TexCoord2f")) EXPECT_TRUE(std::isfinite(t[1]));
  // Without fill: a wire band, a strip per level and per point.
  TArc_& wire = *AddArc(Doc.Tree, 1.0, 0, UnitZ3D, 3.0, {}, 2.0, 0, Pi / 2);
  Draw(wire);
  EXPECT_EQ(Strips(gl::LINE_STRIP).size(), 2u + 9u);
}

TEST_F(DraftingArc, ExtentsFollowTheOutline) {
  TArc_& arc = *AddArc(Doc.Tree, 1.0, 0, UnitZ3D, 1.0, {5, 0, 0}, 2.0, 0, Pi / 2);
  TPoint3D eMax(CadMinInt, CadMinInt, CadMinInt), eMin(CadMaxInt, CadMaxInt, CadMaxInt);
  ASSERT_TRUE(arc.Max_Min_Extents(eMax, eMin));
  ExpectPoint(eMax, {7, 2, 1});
  ExpectPoint(eMin, {5, 0, 0});
}

TEST_F(DraftingArc, IntersectionRowsOfArcsAndEllipses) {
  std::vector<std::string> calls;
  const auto recorder = [&calls](const char* aName) {
    return [&calls, aName](const TCAD_Entity&, const TCAD_Entity&, TPointList&) {
      calls.push_back(aName);
      return false;
    };
  };
  TCADIntersectionTable table;
  table.Arc_Arc = recorder("arc-arc");
  table.Arc_3DFace = recorder("arc-face");
  table.Arc_Polyline = recorder("arc-polyline");
  table.Ellipse_3DFace = recorder("ellipse-face");
  table.Ellipse_Polyline = recorder("ellipse-polyline");
  TIntersectionTableScope scope(table);
  TArc_& arc = Arc(0, Pi);
  TArc_& other = Arc(0, Pi, 3.0);
  TEllipse_& ellipse = *AddEllipse(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {}, {10, 0, 0}, 0.5, 0, Pi);
  TTestSegment face(&Doc.Tree, 13), heavy(&Doc.Tree, 21), circle(&Doc.Tree, 3);
  TFangResult result;
  result.EntityList = {&arc, &other, &ellipse, &face, &heavy, &circle};
  arc.IsIntersection({0, 0}, 0, Context(), result);
  EXPECT_EQ(calls, (std::vector<std::string>{"arc-arc", "arc-arc", "arc-face", "arc-polyline"}));
  calls.clear();
  ellipse.IsIntersection({0, 0}, 0, Context(), result);
  EXPECT_EQ(calls, (std::vector<std::string>{"ellipse-face", "ellipse-polyline"}));
}

TEST_F(DraftingArc, AssignAndMoveCarryTheCurve) {
  TEllipse_& source = *AddEllipse(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {1, 1, 0}, {0, 4, 0}, 0.25, 0.5, 2.0);
  auto* copy = dynamic_cast<TEllipse_*>(Doc.Tree.CopyItem(source));
  ASSERT_NE(copy, nullptr);
  ExpectPoint(copy->P2(), {0, 4, 0});
  EXPECT_EQ(copy->EndAngle(), 2.0);
  EXPECT_EQ(copy->Radius(), 0.25);
  EXPECT_EQ(copy->VirtualPoints().size(), source.VirtualPoints().size());
  copy->Move_({1, 0, 0});
  ExpectPoint(copy->P1(), {2, 1, 0});
  ExpectPoint(copy->P2(), {0, 4, 0});
}

}  // namespace
}  // namespace korvant
