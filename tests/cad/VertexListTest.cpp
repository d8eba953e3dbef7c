// Vertex lists: ownership and copies, transformations and the drawn point list of a polyline
// with bulges in both of its forms.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "cad/VertexList.h"
#include "core/CoreTestSupport.h"

namespace korvant {
namespace {

using std::numbers::pi;

// Test input for one vertex. The defaults let a case leave out bulge and flag. The bulge shapes
// the segment that starts at this vertex, so on the last vertex it matters only when the polyline
// is closed.
struct V {
  TPoint3D p;
  double bulge = 0;
  int flag70 = 0;
};

// NewItem appends a vertex the list owns and returns a reference to it, so each vertex is filled
// in place.
TVertexList Polyline(std::initializer_list<V> vertices) {
  TVertexList list;
  for (const V& v : vertices) {
    TDWVertex& item = list.NewItem();
    item.SetP(v.p);
    item.SetBulge(v.bulge);
    item.SetFlag70(v.flag70);
  }
  return list;
}

// Both forms of the point list, the second with the spline frame shown (no frame points here).
TPointList First(const TVertexList& l, int flag70) { return l.GetPolylinePoints(flag70, 32); }
// Has the same signature as First, so a test can loop over both forms and hold them to the same
// expectations.
TPointList Second(const TVertexList& l, int flag70) {
  return l.GetPolylinePoints(static_cast<std::uint8_t>(flag70), true, 32);
}

// Checks the half-open range [from, to) for distance from the centre only; the side and the order
// of the points are left to the caller.
void ExpectOnCircle(const TPointList& pts, std::size_t from, std::size_t to, const TPoint3D& c, double r) {
  for (std::size_t i = from; i < to; ++i) EXPECT_NEAR((pts[i] - c).VectorLength(), r, 1e-12) << i;
}

// Closing a single vertex runs back to itself, so its point comes twice. An empty list stays empty
// even when closed.
TEST(VertexList, OneVertexOpenAndClosed) {
  const TVertexList one = Polyline({{{3, 4, 5}}});
  for (auto form : {First, Second}) {
    EXPECT_EQ(form(one, 0).size(), 1u);
    const TPointList closed = form(one, 1);
    ASSERT_EQ(closed.size(), 2u);
    ExpectNear(closed[1], {3, 4, 5}, 0);
  }
  EXPECT_TRUE(TVertexList().GetPolylinePoints(1, 32).empty());
}

TEST(VertexList, HalfCircleBulgesRunFromStartToEnd) {
  // Bulge 1 from (0,0,0) to (2,0,0): the arc pi..2pi about (1,0,0) has 16 points (pi / 2pi * 32),
  // below the X axis; bulge -1 runs above it. Both forms agree.
  for (double bulge : {1.0, -1.0}) {
    const TVertexList list = Polyline({{{0, 0, 0}, bulge}, {{2, 0, 0}}});
    for (auto form : {First, Second}) {
      const TPointList pts = form(list, 0);
      // One start vertex plus 16 arc points; the arc's last point already stands for the end
      // vertex.
      ASSERT_EQ(pts.size(), 17u) << bulge;
      ExpectNear(pts[0], {0, 0, 0}, 0);
      ExpectNear(pts[1], {0, 0, 0});  // the arc repeats its start
      ExpectNear(pts[16], {2, 0, 0});
      ExpectOnCircle(pts, 1, 17, {1, 0, 0}, 1);
      // The product is negative below the axis for bulge 1 and above it for bulge -1. Points 1 and
      // 16 are left out because they lie on the axis.
      for (int i = 2; i < 16; ++i) EXPECT_LT(pts[i].y * bulge, 0.0) << i;
      for (int i = 2; i < 17; ++i) EXPECT_GT(pts[i].x, pts[i - 1].x) << i;  // in order from start to end
    }
  }
}

TEST(VertexList, ClosingSegmentWithANegativeBulge) {
  // Closing from (2,0,0) back to (0,0,0) clockwise about (1,0,0): below the axis, in path order.
  const TVertexList list = Polyline({{{0, 0, 0}}, {{2, 0, 0}, -1}});
  for (auto form : {First, Second}) {
    const TPointList pts = form(list, 1);
    // Two vertices plus the 16 arc points of the closing segment, whose first point repeats the
    // second vertex.
    ASSERT_EQ(pts.size(), 18u);
    ExpectNear(pts[2], {2, 0, 0});
    ExpectNear(pts[17], {0, 0, 0});
    for (int i = 3; i < 17; ++i) EXPECT_LT(pts[i].y, 0.0) << i;
  }
}

TEST(VertexList, ClosedTriangleEndsOnItsFirstPoint) {
  const TVertexList triangle = Polyline({{{0, 0, 0}}, {{4, 0, 0}}, {{0, 3, 1}}});
  for (auto form : {First, Second}) {
    const TPointList pts = form(triangle, 1);
    ASSERT_EQ(pts.size(), 4u);
    ExpectNear(pts[2], {0, 3, 1}, 0);
    ExpectNear(pts[3], pts[0], 0);
  }
  EXPECT_EQ(First(triangle, 2).size(), 3u);  // only value 1 closes
}

// The arc would span 4·atan(1e-13) = 4e-13 rad, far less than one of 32 segments, so the second
// form falls back to the minimum of four points after the start vertex.
TEST(VertexList, TinyBulgeIsStraightOnlyInTheFirstForm) {
  const TVertexList list = Polyline({{{0, 0, 0}, 1e-13}, {{2, 0, 0}}});
  EXPECT_EQ(First(list, 0).size(), 2u);
  EXPECT_GE(Second(list, 0).size(), 5u);  // an arc of at least four points
}

// Bulge 0.5 spans 4·atan(0.5) = 1.85 rad, about 9 of 32 points over a real chord. With a chord of
// length zero the result is the vertex and four copies of it.
TEST(VertexList, EqualVerticesWithABulgeGiveFourCopies) {
  const TVertexList list = Polyline({{{1, 1, 2}, 0.5}, {{1, 1, 2}}});
  for (auto form : {First, Second}) {
    const TPointList pts = form(list, 0);
    ASSERT_EQ(pts.size(), 5u);
    for (const TPoint3D& p : pts) ExpectNear(p, {1, 1, 2}, 0);
  }
}

TEST(VertexList, SplineFramePointsOnlyWhenWanted) {
  // Flag 16 marks the middle vertex as a frame point. The bulge before it leads to that point, and
  // the second form draws no arc there whether the frame is shown or hidden.
  const TVertexList list = Polyline({{{0, 0, 0}, 1.0}, {{1, 0, 0}, 0, 16}, {{2, 0, 0}}});
  EXPECT_EQ(list.GetPolylinePoints(0, false, 32).size(), 2u);  // (0,0,0), (2,0,0)
  const TPointList shown = list.GetPolylinePoints(0, true, 32);
  ASSERT_EQ(shown.size(), 3u);  // the frame point alone, never its arc
  ExpectNear(shown[1], {1, 0, 0}, 0);
  EXPECT_EQ(list.GetPolylinePoints(0, 32).size(), 18u);  // the first form ignores the flag: 1 + 1 + 16

  const TVertexList framedStart = Polyline({{{0, 0, 0}, 0, 16}, {{1, 0, 0}}, {{2, 0, 0}}});
  const TPointList hidden = framedStart.GetPolylinePoints(1, false, 32);
  // The closing segment would end on the hidden first vertex, so closing adds no point here.
  ASSERT_EQ(hidden.size(), 2u);
  ExpectNear(hidden[0], {1, 0, 0}, 0);
  const TPointList closed = framedStart.GetPolylinePoints(1, true, 32);
  ASSERT_EQ(closed.size(), 4u);
  ExpectNear(closed[3], {0, 0, 0}, 0);
}

TEST(VertexList, ArcPointsCounts) {
  EXPECT_EQ(ArcPoints({0, 0, 0}, 32, 1, 0, 2 * pi).size(), 32u);  // a full turn: Segments points
  EXPECT_EQ(ArcPoints({0, 0, 0}, 32, 1, 0, pi / 2).size(), 8u);
  // 0.1 / 2pi * 32 is about 0.5, which is raised to the minimum of four.
  EXPECT_EQ(ArcPoints({0, 0, 0}, 32, 1, 0, 0.1).size(), 4u);
  // Both ends of the angle range are included, and z is taken from the centre.
  const TPointList quarter = ArcPoints({1, 1, 7}, 32, 2, 0, pi / 2);
  ExpectNear(quarter.front(), {3, 1, 7});
  ExpectNear(quarter.back(), {1, 3, 7});
  // Neither NaN nor 1e300 yields a usable point count, so both are refused with an error.
  EXPECT_THROW(ArcPoints({0, 0, 0}, 32, 1, 0, std::numeric_limits<double>::quiet_NaN()), std::domain_error);
  EXPECT_THROW(ArcPoints({0, 0, 0}, 32, 1, 0, 1e300), std::domain_error);
}

// A vertex built on its own and then inserted keeps a zero extrusion unless the caller sets one;
// only NewItem supplies the Z axis.
TEST(VertexList, NewItemAndBareVertexDifferInTheirExtrusion) {
  TVertexList list;
  ExpectNear(list.NewItem().Extrusion(), {0, 0, 1}, 0);
  ExpectNear(TDWVertex().Extrusion(), {0, 0, 0}, 0);
  EXPECT_TRUE(list.AddPoint({1, 2, 3}, 0.25));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.ToBulgeList(), (TBulgeList{0.0, 0.25}));
}

TEST(VertexList, InsertTakesOwnershipAndChecksTheIndex) {
  TVertexList list = Polyline({{{0, 0, 0}}, {{2, 0, 0}}});
  auto vertex = std::make_unique<TDWVertex>();
  vertex->SetP({1, 0, 0});
  list.Insert(1, std::move(vertex));
  // An index equal to the count is valid and appends; anything above it or below zero throws.
  list.Insert(3, std::make_unique<TDWVertex>());  // at the end
  EXPECT_EQ(list.Items(1).X(), 1.0);
  EXPECT_EQ(list.Count(), 4);
  // Caught by hand because the message must name both the refused index, 5, and the count, 4.
  try {
    list.Insert(5, std::make_unique<TDWVertex>());
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("5"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("4"), std::string::npos);
  }
  EXPECT_THROW(list.Insert(-1, std::make_unique<TDWVertex>()), std::out_of_range);
  EXPECT_EQ(list.Count(), 4);
}

TEST(VertexList, AssignCopiesTheVerticesButNotTheIDs) {
  TVertexList source = Polyline({{{1, 2, 3}, 0.5, 16}});
  TDWVertex& v = source.Items(0);
  v.Sethandle("1A");
  v.SetStartwidth(1.5);
  v.SetExtrusion({0, 1, 0});
  v.SetFlag74(9);
  source.SetID(7);
  TVertexList copy;
  copy.SetID(3);
  copy.Assign(&source);
  ASSERT_EQ(copy.Count(), 1);
  // Changing the source after the copy shows that the vertices are duplicated, not shared.
  v.Sethandle("changed");
  const TDWVertex& c = copy.Items(0);
  EXPECT_EQ(c.handle(), "1A");
  EXPECT_EQ(c.Startwidth(), 1.5);
  EXPECT_EQ(c.Bulge(), 0.5);
  EXPECT_EQ(c.Flag70(), 16);
  EXPECT_EQ(c.Flag74(), 9);
  ExpectNear(c.Extrusion(), {0, 1, 0}, 0);
  EXPECT_EQ(copy.ID(), 3);
  // Assigning a list to itself must not clear it before copying, while assigning null empties it.
  copy.Assign(&copy);
  EXPECT_EQ(copy.Count(), 1);
  copy.Assign(nullptr);
  EXPECT_EQ(copy.Count(), 0);
}

TEST(VertexList, MoveRotateAndObjectCoordinatesChangePositionsOnly) {
  TVertexList list = Polyline({{{1, 0, 2}, 0.5}, {{0, 2, 0}}});
  // Degrees, counter-clockwise about the Z axis through the origin: (1, 0, 2) becomes (0, 1, 2).
  list.Rotate(90);
  ExpectNear(list.Items(0).P(), {0, 1, 2});
  ExpectNear(list.Items(1).P(), {-2, 0, 0});
  EXPECT_EQ(list.Items(0).Bulge(), 0.5);
  list.Move({1, 1, 1});
  ExpectNear(list.Items(1).P(), {-1, 1, 1});
  list.FromWcsToOcs({0, 0, -1});
  ExpectNear(list.Items(1).P(), {1, 1, -1});  // (-x, y, -z)
  list.FromOcsToWcs({0, 0, -1});
  ExpectNear(list.Items(1).P(), {-1, 1, 1});
  ExpectNear(list.ToPointList()[0], {1, 2, 3});
  // The direction passed to the conversions is used only for the calculation; the vertices keep
  // their own extrusion.
  ExpectNear(list.Items(0).Extrusion(), {0, 0, 1}, 0);
}

}  // namespace
}  // namespace korvant
