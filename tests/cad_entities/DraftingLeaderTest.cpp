#include <gtest/gtest.h>

#include <cmath>

#include "DraftingTestSupport.h"
#include "cad/entities/drafting/CADLeader.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/tables/CADGlobals.h"

namespace korvant {
namespace {

using entitytest::ExpectPoint;

struct LeaderTest : entitytest::DraftingFixture {
  // The global style: A = 2.5, G = 1, a = 2.5.
  LeaderTest() {
    TCAD_DimStyle& global = Doc.Globals().Dimstyle();
    global.SetDIMASZ(2.5);
    global.SetDIMSCALE(1.0);
    global.SetDIMGAP(1.0);
  }
  TLeader_& NewLeader(const TPointList& aPoints, std::uint8_t aPathType = 0) {
    TLeader_& l = *AddLeader(Doc.Tree, 1.0, 0, UnitZ3D);
    l.LeaderPoints = aPoints;
    l.SetPathType(aPathType);
    l.NotifyChange(nullptr);
    return l;
  }
  // A style of the table with an arrow block of that name (or a handle naming no block).
  TCAD_DimStyle& StyleWithArrow(const std::string& aBlockName, const std::string& aHandle = "AB") {
    if (!aBlockName.empty()) {
      TCAD_Block* block = Doc.BlockTable.NewItem();
      block->SetBlockName(aBlockName);
      block->SetHandle(aHandle);
      AddLine(block->EntityList(), 1.0, 0, UnitZ3D, 0.0, {0, 0, 0}, {-1, 0, 0});
    }
    TCAD_DimStyle& style = *Doc.DimStyleTable.NewDimStyleEx("Arrows" + aBlockName + aHandle);
    style.SetDIMLDRBLK(aHandle);
    style.SetDIMASZ(2.5);
    return style;
  }
  std::vector<TPoint3D> Line() const {
    const auto strips = Strips(gl::LINE_STRIP);
    return strips.empty() ? std::vector<TPoint3D>{} : strips.front();
  }
};

TEST_F(LeaderTest, HookLineByTheSlopeOfTheLastSegment) {
  struct Case {
    TPoint3D P1;
    std::string Annotation;
    std::vector<TPoint3D> Strip;
  };
  const double c10 = 20 * std::cos(10 * M_PI / 180), s10 = 20 * std::sin(10 * M_PI / 180);
  // Annowidth 10, G 1, A 2.5, a 2.5, hook along +X.
  for (const Case& c : {
           // Vertical: the end pulled back by a, the hook Annowidth + G + A long.
           Case{{0, 20, 0}, "1A", {{0, 0, 0}, {-2.5, 20, 0}, {11, 20, 0}}},
           // Horizontal within 15°: neither, the hook Annowidth + G.
           Case{{c10, s10, 0}, "1A", {{0, 0, 0}, {c10, s10, 0}, {c10 + 11, s10, 0}}},
           Case{{-c10, s10, 0}, "1A", {{0, 0, 0}, {-c10, s10, 0}, {-c10 + 11, s10, 0}}},
           // No annotation: not pulled back, the hook still A longer.
           Case{{0, 20, 0}, "00", {{0, 0, 0}, {0, 20, 0}, {13.5, 20, 0}}},
       }) {
    TLeader_& l = NewLeader({{0, 0, 0}, c.P1});
    l.SetHasHookLine(1);
    l.SetXDir({1, 0, 0});
    l.SetAnnowidth(10);
    l.SetAnnotationHandle(c.Annotation);
    Draw(l);
    const std::vector<TPoint3D> strip = Line();
    ASSERT_EQ(strip.size(), c.Strip.size()) << c.P1.x;
    for (std::size_t i = 0; i < strip.size(); ++i) ExpectPoint(strip[i], c.Strip[i], 1e-9);
  }
}

TEST_F(LeaderTest, StandardArrowBlocksPullTheFirstPointBack) {
  struct Case {
    std::string BlockName;  // empty: the handle names no block
    double Length;
    double E0;
  };
  for (const Case& c : {Case{"_Closed", 5.0, 2.5}, Case{"_Closed", 4.999, 0.0}, Case{"_closed", 5.0, 0.0},
                        Case{"Arrow", 5.0, 0.0}, Case{"", 5.0, 0.0}}) {
    const std::string handle = "H" + std::to_string(Doc.BlockTable.Count());
    TCAD_DimStyle& style = StyleWithArrow(c.BlockName, handle);
    TLeader_& l = NewLeader({{0, 0, 0}, {c.Length, 0, 0}});
    l.SetDimstyleObjHandle(style.DimStyle_Handle());
    ExpectPoint(l.GetLeaderPoint(0), {c.E0, 0, 0});
    Draw(l);
    // A handle naming no block draws no arrowhead at all.
    if (c.BlockName.empty()) {
      EXPECT_EQ(Strips(gl::POLYGON).size(), 0u);
    }
  }
  // Without an arrow block only a curved leader pulls back.
  ExpectPoint(NewLeader({{0, 0, 0}, {10, 0, 0}}, 0).GetLeaderPoint(0), {0, 0, 0});
  ExpectPoint(NewLeader({{0, 0, 0}, {10, 0, 0}}, 1).GetLeaderPoint(0), {2.5, 0, 0});
}

TEST_F(LeaderTest, ScaleActsOnTheArrowButNotOnThePullBack) {
  TCAD_DimStyle& style = *Doc.DimStyleTable.NewDimStyleEx("Scaled");
  style.SetDIMSCALE(2.0);
  style.SetDIMASZ(2.5);
  TLeader_& l = NewLeader({{0, 0, 0}, {20, 0, 0}});
  l.SetDimstyleObjHandle(style.DimStyle_Handle());
  EXPECT_EQ(l.GetArrowSize(), 5.0);
  EXPECT_EQ(l.GetPullBack(), 2.5);
  // The built-in triangle: tip P0, base at P0 − A·u with u = (−1, 0), half width A/6.
  Draw(l);
  const auto triangles = Strips(gl::POLYGON);
  ASSERT_EQ(triangles.size(), 1u);
  ExpectPoint(triangles[0][0], {0, 0, 0});
  ExpectPoint(triangles[0][1], {5, -5.0 / 6.0, 0}, 1e-12);
  ExpectPoint(triangles[0][2], {5, 5.0 / 6.0, 0}, 1e-12);
  // A style without arrow size leaves it to the global one.
  style.SetDIMASZ(0.0);
  EXPECT_EQ(l.GetArrowSize(), 2.5);
  EXPECT_EQ(l.GetPullBack(), 2.5);
}

TEST_F(LeaderTest, ArrowBlockIsDrawnScaledAtTheTipInTheLeadersColour) {
  TCAD_DimStyle& style = StyleWithArrow("_Closed");
  TLeader_& l = NewLeader({{10, 0, 0}, {30, 0, 0}});
  l.SetDimstyleObjHandle(style.DimStyle_Handle());
  l.SetColIndex(3);
  Draw(l);
  // The block's line (0, 0)–(−1, 0) is drawn under rotation 180°, scale A = 2.5 and P0.
  const auto matrices = Args("MultMatrixd");
  ASSERT_GE(matrices.size(), 2u);
  const std::vector<double>& m = matrices[1];
  EXPECT_NEAR(m[0], -2.5, 1e-12);
  EXPECT_NEAR(m[12], 10.0, 1e-12);
  EXPECT_EQ(Doc.BlockTable.GetItem(0)->EntityList().BlockColInx(), 3);
  EXPECT_GE(Strips(gl::LINE_STRIP).size(), 2u);
  // The block list takes the block back out: the leader finds no block and draws no arrowhead.
  auto removed = Doc.BlockTable.Delete(0);
  Draw(l);
  EXPECT_EQ(Args("MultMatrixd").size(), 1u);
  ExpectPoint(l.GetLeaderPoint(0), {10, 0, 0});
}

TEST_F(LeaderTest, CurvedLeadersStayFiniteOnCoincidentPoints) {
  // Three coincident points: Δ0 + Δ1 = 0, the middle control point is E(1).
  TLeader_& three = NewLeader({{3, 3, 0}, {3, 3, 0}, {3, 3, 0}}, 1);
  three.BuildCurve();
  ASSERT_EQ(three.ControlPoints().size(), 5u);
  ExpectPoint({three.ControlPoints()[2].x, three.ControlPoints()[2].y, 0}, {3, 3, 0});
  for (const TPointList& path : {TPointList{{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}},
                                 TPointList{{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {20, 5, 0}, {20, 5, 0}}}) {
    TLeader_& l = NewLeader(path, 1);
    Draw(l);
    EXPECT_FALSE(l.SplinePoints().empty());
    for (const TPoint3D& p : l.SplinePoints()) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << path.size();
  }
}

TEST_F(LeaderTest, CurvedLeaderStartsBehindItsArrowAndRebuildsOnChange) {
  TLeader_& l = NewLeader({{0, 0, 0}, {20, 0, 0}, {30, 10, 0}}, 1);
  Draw(l);
  ASSERT_FALSE(l.SplinePoints().empty());
  ExpectPoint(l.SplinePoints().front(), {2.5, 0, 0});
  ExpectPoint(l.SplinePoints().back(), {30, 10, 0});
  const auto triangles = Strips(gl::POLYGON);
  ASSERT_EQ(triangles.size(), 1u);
  ExpectPoint(triangles[0][1], {2.5, -2.5 / 6.0, 0}, 1e-12);  // base at the curve's first point
  EXPECT_FALSE(l.PointsDirty());
  l.SetXDir({0, 1, 0});
  EXPECT_TRUE(l.PointsDirty());
  TLeader_& copy = NewLeader({}, 0);
  copy.Assign(l);
  EXPECT_TRUE(copy.SplinePoints().empty());  // curve data are not copied
  EXPECT_EQ(copy.LeaderPoints, l.LeaderPoints);
}

TEST_F(LeaderTest, ExtentsSnapsRectanglesAndMoves) {
  TLeader_& l = NewLeader({{0, 0, 0}, {10, 5, 0}, {20, 5, 0}});
  l.RebuildExtents();
  ExpectPoint(l.MaxExtent(), {20, 5, 0});
  ExpectPoint(l.MinExtent(), {0, 0, 0});
  Doc.Globals().OSMode = OsModeEndpoint;
  TFangResult r;
  l.ClosestVertex(Screen({10, 5, 0}), Context(), r);
  EXPECT_EQ(r.Entity, &l);
  ExpectPoint(r.closest_vertex, {10, 5, 0});
  const TFangContextInfo c = Context();
  EXPECT_TRUE(l.IsInsideRect3D(c, Screen({-1, -1, 0}), Screen({21, 6, 0})));
  EXPECT_FALSE(l.IsInsideRect3D(c, Screen({-1, -1, 0}), Screen({15, 6, 0})));
  EXPECT_TRUE(l.IsTouchRect3D(c, Screen({14, 4, 0}), Screen({16, 6, 0})));
  EXPECT_FALSE(l.Is_Point_Inside_Object3D(Screen({10, 4, 0}), c));
  l.Move_({1, 2, 3});
  ExpectPoint(l.LeaderPoints[2], {21, 7, 3});
  TLeader_& empty = NewLeader({});
  empty.RebuildExtents();
  EXPECT_TRUE(empty.EntityOptions().Contains(TEntityOption::eoExtentsDirty));
  Draw(empty);
  EXPECT_EQ(CountOf("Begin"), 0);
}

}  // namespace
}  // namespace korvant
