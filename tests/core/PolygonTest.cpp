// Guards polygon integrals, clipping, point location and the convex hull.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "CoreTestSupport.h"
#include "core/CADConvexHull.h"
#include "core/Polygon2D.h"

using namespace korvant;

namespace {

// Compares by index, so the starting vertex and the direction count: the same ring listed from
// another corner fails. ASSERT_EQ leaves just this helper on a count mismatch, which keeps the
// loop from reading past the end of expected, while the calling test carries on.
void ExpectPoints(const TPolygon& actual, const std::vector<TPoint2D>& expected) {
  ASSERT_EQ(actual.Count(), static_cast<int>(expected.size()));
  for (int i = 0; i < actual.Count(); ++i) ExpectNear(actual[i], expected[static_cast<std::size_t>(i)]);
}

void ExpectPoints(const TPointList2D& actual, const std::vector<TPoint2D>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) ExpectNear(actual[i], expected[i]);
}

// Counter-clockwise and not explicitly closed, which gives the signed area +4. The tests share it
// as a constant and copy it before changing anything.
const TPolygon Square2{{0, 0}, {2, 0}, {2, 2}, {0, 2}};

}  // namespace

TEST(Polygon, SquareAreaCentroidAndSecondMoments) {
  EXPECT_DOUBLE_EQ(Square2.Flaeche(), 4.0);
  ExpectNear(Square2.Schwerpunkt(), {1, 1});
  // b*h^3/3 about an edge, b*h^3/12 about the centre, (b*h)^2/4 for the product about a corner.
  EXPECT_DOUBLE_EQ(Square2.Ix({0, 0}), 16.0 / 3);
  EXPECT_DOUBLE_EQ(Square2.Iy({0, 0}), 16.0 / 3);
  EXPECT_DOUBLE_EQ(Square2.Ix({1, 1}), 4.0 / 3);
  EXPECT_DOUBLE_EQ(Square2.Ixy({0, 0}), 4.0);
  // The product moment vanishes by symmetry about the centre. An absolute tolerance is needed,
  // because EXPECT_DOUBLE_EQ allows just 4 ULPs, which is next to nothing around zero.
  EXPECT_NEAR(Square2.Ixy({1, 1}), 0.0, 1e-15);

  // Reversing the ring flips the sign of the area to -4. Schwerpunkt then yields exactly (0, 0),
  // whereas AllMomentValues still yields the true centroid (1, 1), so the two are not
  // interchangeable for clockwise input.
  TPolygon clockwise = Square2;
  clockwise.Reverse();
  EXPECT_DOUBLE_EQ(clockwise.Flaeche(), -4.0);
  ExpectNear(clockwise.Schwerpunkt(), {0, 0}, 0);
  ExpectNear(clockwise.AllMomentValues({0, 0}).SchwerPunkt, {1, 1});

  // Without vertices, area, centroid and integrals must be exactly zero rather than NaN from
  // dividing by a zero area.
  const TPolygon empty;
  EXPECT_EQ(empty.Flaeche(), 0.0);
  ExpectNear(empty.Schwerpunkt(), {0, 0}, 0);
  EXPECT_EQ(empty.AllMomentValues({3, 3}).INTx2y0, 0.0);
}

TEST(Polygon, AllMomentValuesMatchClosedForms) {
  // Rectangle [0,3] x [0,2] about P = (1, 0.5): each integral factorises into
  // (∫(x-1)^i dx) (∫(y-0.5)^j dy) = ((2^(i+1) - (-1)^(i+1)) / (i+1)) ((1.5^(j+1) - (-0.5)^(j+1)) / (j+1)).
  auto fx = [](int i) { return (std::pow(2.0, i + 1) - std::pow(-1.0, i + 1)) / (i + 1); };
  auto fy = [](int j) { return (std::pow(1.5, j + 1) - std::pow(-0.5, j + 1)) / (j + 1); };
  const TMomentValues r = TPolygon{{0, 0}, {3, 0}, {3, 2}, {0, 2}}.AllMomentValues({1, 0.5});
  // Unit triangle (0,0), (1,0), (0,1) about the origin: ∫x^i y^j dA = i! j! / (i+j+2)!.
  const TMomentValues t = TPolygon{{0, 0}, {1, 0}, {0, 1}}.AllMomentValues({0, 0});
  // One row pairs the same integral for both shapes, so a wrong exponent or coefficient is
  // reported under its monomial name.
  struct Case { const char* name; double rect, tri; double rectExpected, triExpected; };
  // These are the ten monomials with i + j <= 3. For example, x1y0 of the rectangle is fx(1) *
  // fy(0) = 1.5 * 2 = 3, and x2y1 of the triangle is 2! * 1! / 5! = 1/60.
  const Case cases[] = {
      {"x0y0", r.INTx0y0, t.INTx0y0, fx(0) * fy(0), 1.0 / 2},
      {"x1y0", r.INTx1y0, t.INTx1y0, fx(1) * fy(0), 1.0 / 6},
      {"x0y1", r.INTx0y1, t.INTx0y1, fx(0) * fy(1), 1.0 / 6},
      {"x2y0", r.INTx2y0, t.INTx2y0, fx(2) * fy(0), 1.0 / 12},
      {"x1y1", r.INTx1y1, t.INTx1y1, fx(1) * fy(1), 1.0 / 24},
      {"x0y2", r.INTx0y2, t.INTx0y2, fx(0) * fy(2), 1.0 / 12},
      {"x3y0", r.INTx3y0, t.INTx3y0, fx(3) * fy(0), 1.0 / 20},
      {"x2y1", r.INTx2y1, t.INTx2y1, fx(2) * fy(1), 1.0 / 60},
      {"x1y2", r.INTx1y2, t.INTx1y2, fx(1) * fy(2), 1.0 / 60},
      {"x0y3", r.INTx0y3, t.INTx0y3, fx(0) * fy(3), 1.0 / 20},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.rect, c.rectExpected, 1e-12) << c.name;
    EXPECT_NEAR(c.tri, c.triExpected, 1e-15) << c.name;
  }
  // The integrals are relative to P, but the centroid is in absolute coordinates: x1y0 / x0y0 = 3
  // / 6 = 0.5, plus P.x = 1, gives 1.5.
  ExpectNear(r.SchwerPunkt, {1.5, 1});
  ExpectNear(t.SchwerPunkt, {1.0 / 3, 1.0 / 3});
  // Three collinear points enclose no area, so the centroid falls back to exactly (0, 0), not to
  // the reference point (5, 5).
  ExpectNear(TPolygon{{0, 0}, {1, 1}, {2, 2}}.AllMomentValues({5, 5}).SchwerPunkt, {0, 0}, 0);
}

TEST(Polygon, FirstMomentValuesAreThoseOfAllMomentValues) {
  // The bending zone integration swaps one for the other, so the values must be the same bits.
  const TPolygon shapes[] = {TPolygon{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2.5}, {0, 2.5}},  // an L, not convex
                             TPolygon{{-0.2, 0.1}, {-0.2, -0.2}, {0.3, -0.2}},                // clockwise
                             TPolygon{}};
  for (const TPolygon& shape : shapes) {
    // FirstMomentValues takes no reference point, so the origin is the one to compare with.
    const TMomentValues all = shape.AllMomentValues({0, 0});
    const TMomentValues first = shape.FirstMomentValues();
    EXPECT_EQ(first.INTx0y0, all.INTx0y0);
    EXPECT_EQ(first.INTx1y0, all.INTx1y0);
    EXPECT_EQ(first.INTx0y1, all.INTx0y1);
  }
  // The L splits into 3 * 1 plus 1 * 1.5, which is 4.5. This anchors the comparison above to a
  // known value, since two equally wrong results would pass it.
  EXPECT_DOUBLE_EQ(shapes[0].FirstMomentValues().INTx0y0, 4.5);
}

TEST(Polygon, CutAboveLine) {
  const TGerade xBelow1(1, 0, -1);  // x - 1 <= 0 is kept
  struct Case { const char* name; TPolygon source; TGerade line; std::vector<TPoint2D> expected; };
  // With xBelow1 the vertex (2, 0) has the value 2 - 1 = 1 and is dropped, and the edge from (0,
  // 0) to it gains the crossing (1, 0). A ring that repeats its first point must do so afterwards
  // too, even if that point was cut off: the closed case now starts and ends with (1, 2). A value
  // of 0 counts as kept, as for the top edge in "all kept".
  const Case cases[] = {
      {"crossings inserted", Square2, xBelow1, {{0, 0}, {1, 0}, {1, 2}, {0, 2}}},
      {"explicitly closed stays closed", TPolygon{{2, 0}, {2, 2}, {0, 2}, {0, 0}, {2, 0}}, xBelow1,
       {{1, 2}, {0, 2}, {0, 0}, {1, 0}, {1, 2}}},
      {"open stays open", TPolygon{{2, 0}, {2, 2}, {0, 2}, {0, 0}}, xBelow1, {{1, 0}, {1, 2}, {0, 2}, {0, 0}}},
      {"vertex on the line kept without extra point", TPolygon{{0, 0}, {1, -1}, {2, 0}, {1, 1}}, xBelow1,
       {{0, 0}, {1, -1}, {1, 1}}},
      {"all on the positive side", Square2, TGerade(1, 0, 5), {}},
      {"all kept", Square2, TGerade(0, 1, -2), {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
      {"empty", TPolygon{}, xBelow1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The stale point shows that the target is replaced, not appended to, even when the result is
    // empty.
    TPolygon target{{9, 9}};
    c.source.CutAboveLine(c.line, target);
    ExpectPoints(target, c.expected);
    TPolygon inPlace = c.source;
    inPlace.CutAboveLine(c.line);
    ExpectPoints(inPlace, c.expected);
    // Passing the source as its own target must match the other two forms, so vertices may not be
    // overwritten before they have been read.
    TPolygon aliased = c.source;
    aliased.CutAboveLine(c.line, aliased);
    ExpectPoints(aliased, c.expected);
  }
  TGerade g;
  // Value is a*x + b*y + c, here 2 + 3 + 4 = 9. After Clear the line evaluates to 0 at (5, 5).
  g.SetKonstanten(2, 3, 4);
  EXPECT_EQ(g.Value(TPoint2D(1, 1)), 9.0);
  g.Clear();
  EXPECT_EQ(g.Value(5, 5), 0.0);
}

TEST(Polygon, CutOutsideRect) {
  const double inf = std::numeric_limits<double>::infinity();
  // The rectangle is written left, top, right, bottom, with top as the larger y: {1, 1, 3, -1}
  // covers x from 1 to 3 and y from -1 to 1.
  struct Case { const char* name; TDblRect rect; double area; };
  const Case cases[] = {
      {"containing rectangle", {-1, 3, 3, -1}, 4},
      {"infinite sides keep everything", {-inf, inf, inf, -inf}, 4},
      {"quarter", {1, 1, 3, -1}, 1},        // x in [1, 2], y in [0, 1]
      {"edge-on rectangle", {2, 2, 2, 0}, 0},
      {"disjoint", {5, 6, 6, 5}, 0},
  };
  for (const auto& c : cases) {
    TPolygon target;
    Square2.CutOutsideRect(c.rect, target);
    // Comparing areas leaves the vertex list open, which matters for the edge-on case, where a
    // degenerate sliver and an empty polygon both give 0.
    EXPECT_DOUBLE_EQ(target.Flaeche(), c.area) << c.name;
    TPolygon inPlace = Square2;
    inPlace.CutOutsideRect(c.rect);
    EXPECT_DOUBLE_EQ(inPlace.Flaeche(), c.area) << c.name;
  }
  TPolygon kept;
  Square2.CutOutsideRect({-1, 3, 3, -1}, kept);
  // The area alone would miss added or reordered vertices, so the untouched square is also checked
  // point by point.
  ExpectPoints(kept, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
}

TEST(Polygon, ReusedTargetKeepsItsStorage) {
  const TPolygon octagon = [] {
    TPolygon p;
    for (const auto& q : TPointUtils::GetRegularPolygon(8, 4, 0)) p.Add({q.x, q.y});
    return p;
  }();
  TPolygon target;
  octagon.CutOutsideRect({-1, 1, 1, -1}, target);
  octagon.CutAboveLine(TGerade(1, 1, 0), target);
  // The pointer is taken after one full round, when the buffer has already grown to what both cuts
  // need. Repeating the same cuts must then not reallocate.
  const TPoint2D* storage = target.ToVector().data();
  for (int i = 0; i < 3; ++i) {
    octagon.CutOutsideRect({-1, 1, 1, -1}, target);
    octagon.CutAboveLine(TGerade(1, 1, 0), target);
  }
  EXPECT_EQ(target.ToVector().data(), storage);
}

TEST(Polygon, PointLocation) {
  const TPolygon lShape{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
  struct Case { const TPolygon* polygon; TPoint2D p; TPointInPolygonRelationship expected; };
  // The point (2, 2) lies in the notch of the L, inside its bounding box but outside the polygon.
  // The point (1, -1e-6) limits the edge tolerance: a miss of one millionth already counts as
  // outside.
  const Case cases[] = {
      {&Square2, {1, 1}, piInside},   {&Square2, {3, 1}, piOutside}, {&Square2, {1, 2}, piOnEdge},
      {&Square2, {0, 0}, piOnEdge},   {&Square2, {2, 1}, piOnEdge},  {&Square2, {1, -1e-6}, piOutside},
      {&Square2, {-1, 2}, piOutside},  // on the line of the top edge, left of it
      {&Square2, {-1, 0}, piOutside},  // level with a vertex
      {&lShape, {2, 2}, piOutside},    {&lShape, {0.5, 3}, piInside}, {&lShape, {3, 0.5}, piInside},
      {&lShape, {1, 2}, piOnEdge},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.polygon->IsPointInPolygon(c.p), c.expected) << c.p.x << "," << c.p.y;
  EXPECT_EQ(TPolygon{}.IsPointInPolygon({0, 0}), piOutside);
}

TEST(Polygon, RotateAndSortByVector) {
  TPolygon p = Square2;
  // The angle is in degrees and counter-clockwise: (0, 0) is (-1, -1) from the centre, turns to
  // (1, -1) and lands on (2, 0).
  p.Rotate({1, 1}, 90);
  ExpectPoints(p, {{2, 0}, {2, 2}, {0, 2}, {0, 0}});
  // The key is the projection on the vector, here proportional to x + y. The rotated points have
  // the keys 2, 4, 2, 0, so (2, 0) and (0, 2) tie and must stay in that order.
  p.SortByVector({1, 1});
  ExpectNear(p[0], {0, 0});
  ExpectNear(p[3], {2, 2});
  ExpectNear(p[1], {2, 0});  // equal keys keep their order
}

TEST(ConvexHull, Cases) {
  struct Case { const char* name; TPointList2D points; bool collinear; std::vector<TPoint2D> hull; };
  // Hulls run counter-clockwise from the point with the smallest x, then the smallest y. With the
  // flag set, points on an edge stay; if all points are collinear, the inner ones appear on the
  // way out and again on the way back, so (1, 1) is listed twice and callers cannot assume
  // distinct points.
  const Case cases[] = {
      {"empty", {}, false, {}},
      {"one point", {{3, 4}}, false, {{3, 4}}},
      {"same point twice", {{3, 4}, {3, 4}}, true, {{3, 4}}},
      {"square and centre", {{1, 1}, {0.5, 0.5}, {0, 1}, {0, 0}, {1, 0}}, false, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"edge point dropped", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, false, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
      {"edge point kept", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, true,
       {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}},
      {"collinear, ends only", {{1, 1}, {0, 0}, {2, 2}}, false, {{0, 0}, {2, 2}}},
      {"collinear kept from both chains", {{0, 0}, {1, 1}, {2, 2}}, true, {{0, 0}, {1, 1}, {2, 2}, {1, 1}}},
      {"near-duplicates count once", {{0, 0}, {1e-13, 0}, {1, 0}, {0, 1}}, false, {{0, 0}, {1, 0}, {0, 1}}},
      {"start at smallest x, then smallest y", {{0, 5}, {0, 1}, {3, 3}}, false, {{0, 1}, {3, 3}, {0, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPoints(ConvexHull2D(c.points, c.collinear), c.hull);
    // The variant with an output list must discard the old content and agree with the returning
    // one.
    TPointList2D out{{9, 9}};
    ConvexHull2D(c.points, c.collinear, out);
    ExpectPoints(out, c.hull);
  }
}
