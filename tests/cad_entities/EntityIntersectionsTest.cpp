// Entity pairs meeting: discs, planes, circles in blocks, ellipses, polylines (closed and open,
// at a vertex, bulge arcs, elevations), faces, and the intersection snap of the face and the
// quadric circle.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DraftingTestSupport.h"
#include "cad/entities/drafting/CADArc.h"
#include "cad/entities/drafting/CADCircle.h"
#include "cad/entities/drafting/CADLWPolyline.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/drafting/CADPolyline.h"
#include "cad/entities/solids/CAD3DFace.h"
#include "cad/entities/solids/CADEntityIntersections.h"
#include "cad/entities/solids/CADPlane.h"
#include "cad/entities/solids/CADQuadricCircle.h"

namespace korvant {
namespace {

using entitytest::DraftingFixture;
using entitytest::ExpectPoint;

class EntityIntersections : public DraftingFixture {
 protected:
  TLine_& Line(const TPoint3D& a, const TPoint3D& b, TCAD_EntityList* aList = nullptr) {
    return *AddLine(aList != nullptr ? *aList : Doc.Tree, 1.0, 0, UnitZ3D, 0.0, a, b);
  }
  TPolyline_& Polyline(const TPointList& aPoints, std::uint8_t aFlag70, const TBulgeList& aBulges = {}) {
    TVertexList v;
    for (std::size_t i = 0; i < aPoints.size(); ++i) v.AddPoint(aPoints[i], i < aBulges.size() ? aBulges[i] : 0.0);
    return *AddPolyLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, v, 0.0, 0.0, aFlag70);
  }
  const TPointList Rectangle{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}};
};

TEST_F(EntityIntersections, DiscOuterCrossingsFirstThenTheHole) {
  TDisc_& disc = *AddDisc(Doc.Tree, UnitZ3D, {}, 10.0, 4.0);
  TPointList list;
  EXPECT_TRUE(Intersect_Line_Disc(Line({-20, 0, 0}, {20, 0, 0}), disc, list, true));
  ASSERT_EQ(list.size(), 2u);
  ExpectPoint(list[0], {10, 0, 0});
  ExpectPoint(list[1], {-10, 0, 0});
  list.clear();
  EXPECT_TRUE(Intersect_Line_Disc(Line({-6, 0, 0}, {6, 0, 0}), disc, list, true));
  ASSERT_EQ(list.size(), 2u);
  ExpectPoint(list[0], {4, 0, 0});
}

TEST_F(EntityIntersections, LineAndPlane) {
  TPlane_& plane = *AddPlane(Doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, 0.0, {0, 0, 2});
  struct Case {
    TPoint3D a, b;
    bool bounded;
    std::vector<TPoint3D> expected;
  };
  for (const Case& c : {Case{{1, 1, 2}, {3, 1, 2}, true, {{1, 1, 2}}},  // in the plane: its start
                        Case{{0, 0, 0}, {0, 0, 1}, true, {}},           // short of the plane
                        Case{{0, 0, 0}, {0, 0, 1}, false, {{0, 0, 2}}}}) {
    TPointList list;
    EXPECT_EQ(Intersect_Line_Plane(Line(c.a, c.b), plane, list, c.bounded), !c.expected.empty());
    ASSERT_EQ(list.size(), c.expected.size());
    if (!list.empty()) ExpectPoint(list[0], c.expected[0]);
  }
}

TEST_F(EntityIntersections, ABlockCircleMeetsLikeTheMappedCircle) {
  // The block turns by 90° about Z and moves by (10, 5, 0): the block circle about (3, 0) with
  // radius 2 lies about (10, 8) in the drawing.
  TCAD_EntityList block(&Doc, TEntityListType::eltBlock);
  block.SetParentMatrix(TMatrixUtils::RotateMatrix(std::numbers::pi / 2.0, UnitZ3D)
                            .MatrixMultiply(TMatrixUtils::TranslateMatrix({10, 5, 0})));
  TCircle_& inBlock = *AddCircle(block, 1.0, 0, UnitZ3D, 0.0, {3, 0, 0}, 2.0);
  TCircle_& direct = *AddCircle(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {10, 8, 0}, 2.0);
  TLine_& line = Line({0, 8, 0}, {20, 8, 0});
  TPointList a, b;
  EXPECT_TRUE(Intersect_Line_Circle(line, inBlock, a, true));
  EXPECT_TRUE(Intersect_Line_Circle(line, direct, b, true));
  ASSERT_EQ(a.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) ExpectPoint(a[i], b[i]);
  // A circle pair in either order: the drawn circle about (13, 8), radius 2, meets at (11.5, 8 ± 1.32).
  TCircle_& other = *AddCircle(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {13, 8, 0}, 2.0);
  for (const auto& [first, second] : {std::pair<TCAD_Entity*, TCAD_Entity*>{&inBlock, &other}, {&other, &inBlock}}) {
    TPointList list;
    EXPECT_TRUE(Intersect_Circle_Circle(*first, *second, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NEAR(list[0].x, 11.5, 1e-9);
    EXPECT_NEAR(std::fabs(list[0].y - 8.0), std::sqrt(4.0 - 2.25), 1e-9);
  }
  // A block scale leaves the radius: scaled by 2 the centre moves to (6, 0), the radius stays 2.
  block.SetParentMatrix(TMatrixUtils::ScaleMatrix({2, 2, 2}));
  TPointList scaled;
  EXPECT_TRUE(Intersect_Line_Circle(Line({0, 0, 0}, {20, 0, 0}), inBlock, scaled, true));
  ASSERT_EQ(scaled.size(), 2u);
  ExpectPoint(scaled[0], {8, 0, 0});
}

TEST_F(EntityIntersections, LinesAndEllipses) {
  // Semi-axes 10 and 5, crossed along the minor axis.
  TEllipse_& ellipse = *AddEllipse(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {}, {10, 0, 0}, 0.5, 0.0, 2 * std::numbers::pi);
  TPointList list;
  EXPECT_TRUE(Intersect_Line_Ellipse(Line({0, -20, 0}, {0, 20, 0}), ellipse, list, true));
  ASSERT_EQ(list.size(), 2u);
  ExpectPoint(list[0], {0, 5, 0});
  ExpectPoint(list[1], {0, -5, 0});
  // Ratio 2 (the "minor" axis the longer): a circle of 2 · 10, so along y at ±20.
  TEllipse_& tall = *AddEllipse(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {}, {10, 0, 0}, 2.0, 0.0, 2 * std::numbers::pi);
  list.clear();
  EXPECT_TRUE(Intersect_Line_Ellipse(Line({0, -30, 0}, {0, 30, 0}), tall, list, true));
  ASSERT_EQ(list.size(), 2u);
  ExpectPoint(list[0], {0, 20, 0}, 1e-9);
  list.clear();
  EXPECT_TRUE(Intersect_Line_Ellipse(Line({-30, 0, 0}, {30, 0, 0}), tall, list, true));
  ExpectPoint(list.at(0), {10, 0, 0}, 1e-9);
  // Ratio 0 and a zero-length line: nothing.
  TEllipse_& flat = *AddEllipse(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {}, {10, 0, 0}, 0.0, 0.0, 1.0);
  list.clear();
  EXPECT_FALSE(Intersect_Line_Ellipse(Line({0, -20, 0}, {0, 20, 0}), flat, list, true));
  EXPECT_FALSE(Intersect_Line_Ellipse(Line({3, 3, 0}, {3, 3, 0}), ellipse, list, true));
  // A polyline segment ending short of the ellipse finds nothing: segments are bounded.
  EXPECT_FALSE(Intersect_Ellipse_Polyline(ellipse, Polyline({{0, -20, 0}, {0, -10, 0}}, 0), list));
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(Intersect_Ellipse_Polyline(ellipse, Polyline({{0, -20, 0}, {0, 0, 0}}, 0), list));
  ASSERT_EQ(list.size(), 1u);
  ExpectPoint(list[0], {0, -5, 0});
}

TEST_F(EntityIntersections, PolylineWalks) {
  struct Case {
    const char* name;
    TPoint3D a, b;
    std::uint8_t flag70;
    std::size_t count;
  };
  // The rectangle (0,0)–(4,2); the closing side is x = 0.
  for (const Case& c : {Case{"closed", {-1, 1, 0}, {5, 1, 0}, PolylineFlagClosed, 2},
                        Case{"open", {-1, 1, 0}, {5, 1, 0}, 0, 1},
                        Case{"through a vertex", {3, -1, 0}, {5, 1, 0}, PolylineFlagClosed, 2}}) {
    TPointList list;
    EXPECT_TRUE(Intersect_Line_Polyline(Line(c.a, c.b), Polyline(Rectangle, c.flag70), list, true)) << c.name;
    EXPECT_EQ(list.size(), c.count) << c.name;
    if (std::string(c.name) == "through a vertex") {
      ExpectPoint(list.at(0), {4, 0, 0});
      ExpectPoint(list.at(1), {4, 0, 0});
    }
  }
  // Bulge 1 from (0,0) to (4,0): a half circle about (2,0) of radius 2 on the side y < 0 (turning
  // counter-clockwise from the start). A line through the centre across the chord meets it once.
  TPointList list;
  EXPECT_TRUE(Intersect_Line_Polyline(Line({2, -5, 0}, {2, 5, 0}), Polyline({{0, 0, 0}, {4, 0, 0}}, 0, {1.0}), list, true));
  ASSERT_EQ(list.size(), 1u);
  ExpectPoint(list[0], {2, -2, 0});
  // Light-weight polylines at elevation 5: a line at z = 5 meets them there, and so does another.
  TLWPolyline_& lw = *AddLWPolyLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, Rectangle, {}, 5.0, 0.0, PolylineFlagClosed);
  list.clear();
  EXPECT_TRUE(Intersect_Line_LWPolyline(Line({-1, 1, 5}, {5, 1, 5}), lw, list, true));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].z, 5.0);
  TLWPolyline_& lw2 = *AddLWPolyLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {{2, -1, 0}, {2, 3, 0}}, {}, 5.0, 0.0, 0);
  list.clear();
  EXPECT_TRUE(Intersect_LWPolyline_LWPolyline(lw, lw2, list));
  ASSERT_EQ(list.size(), 2u);
  ExpectPoint(list[0], {2, 0, 5});
  // Two closed rectangles crossing: four points.
  list.clear();
  EXPECT_TRUE(Intersect_Polyline_Polyline(Polyline(Rectangle, PolylineFlagClosed),
                                          Polyline({{1, -1, 0}, {3, -1, 0}, {3, 3, 0}, {1, 3, 0}}, PolylineFlagClosed),
                                          list));
  EXPECT_EQ(list.size(), 4u);
}

TEST_F(EntityIntersections, FacesMeetLinesCirclesAndFaces) {
  T3DFace_& face = *Add3DFace(Doc.Tree, 1, 1.0, UnitZ3D, 0, {0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, 0);
  TPointList list;
  EXPECT_TRUE(Intersect_Line_3DFace(Line({-1, 1, 0}, {5, 1, 0}), face, list, true));
  EXPECT_EQ(list.size(), 2u);
  list.clear();
  TLWCircle_& circle = *AddLWCircle(Doc.Tree, UnitZ3D, {2, 0, 0}, 1.0);
  EXPECT_TRUE(Intersect_Circle_3DFace(circle, face, list));
  ASSERT_EQ(list.size(), 2u);
  list.clear();
  T3DFace_& other = *Add3DFace(Doc.Tree, 1, 1.0, UnitZ3D, 0, {2, 2, 0}, {6, 2, 0}, {6, 6, 0}, {2, 6, 0}, 0);
  EXPECT_TRUE(Intersect_3DFace_3DFace(face, other, list));
  EXPECT_EQ(list.size(), 2u);
}

TEST_F(EntityIntersections, SnapOfFaceAndQuadricCircle) {
  T3DFace_& face = *Add3DFace(Doc.Tree, 1, 1.0, UnitZ3D, 0, {0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, 0);
  T3DFace_& crossing = *Add3DFace(Doc.Tree, 1, 1.0, UnitZ3D, 0, {2, -1, 0}, {3, -1, 0}, {3, 5, 0}, {2, 5, 0}, 0);
  TLWCircle_& circle = *AddLWCircle(Doc.Tree, UnitZ3D, {0, 0, 0}, 2.0);
  TEllipse_& ellipse = *AddEllipse(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, {}, {10, 0, 0}, 0.5, 0.0, 1.0);
  TDisc_& disc = *AddDisc(Doc.Tree, UnitZ3D, {}, 3.0, 1.0);
  Doc.Globals().OSMode = 0;  // not consulted
  {
    // Face edges crossing the other face's: nearest to (2.1, 0.1) is (2, 0).
    TFangResult result;
    result.EntityList = {&crossing};
    EXPECT_TRUE(face.IsIntersection(Screen({2.1, 0.1, 0}), 0, Context(), result));
    EXPECT_EQ(result.Entity, &face);
    EXPECT_EQ(result.OsModeFlag, OsModeIntersection);
    ExpectPoint(result.closest_vertex, {2, 0, 0});
  }
  {
    // The circle of radius 2 about the origin meets the face's edges at (2, 0) and (0, 2); an
    // ellipse after the hit keeps the answer.
    TFangResult result;
    result.EntityList = {&face, &ellipse};
    EXPECT_TRUE(circle.IsIntersection(Screen({0.1, 1.9, 0}), 0, Context(), result));
    EXPECT_EQ(result.Entity, &circle);
    ExpectPoint(result.closest_vertex, {0, 2, 0});
    TFangResult none;
    none.EntityList = {&face};
    EXPECT_FALSE(disc.IsIntersection(Screen({2, 0, 0}), 0, Context(), none));
    EXPECT_EQ(none.Entity, nullptr);
  }
  {
    // A circle turned by 30° snaps on the crossing itself: (2, 0) lies at pixel (120, 100).
    circle.SetAngle(30.0);
    TFangResult result;
    result.EntityList = {&face};
    EXPECT_TRUE(circle.IsIntersection(Screen({2, 0.1, 0}), 0, Context(), result));
    ExpectPoint(result.closest_vertex, {2, 0, 0});
    EXPECT_EQ(result.SquareDistance, 1.0);  // (120, 99) against (120, 100)
  }
}

}  // namespace
}  // namespace korvant
