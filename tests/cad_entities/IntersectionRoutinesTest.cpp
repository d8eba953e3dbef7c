// The geometric intersection routines on plain points: closest approach of lines (the meeting
// distance, collinear overlap, bounds), lines against circles and arcs, the plane cases, circle
// pairs in one plane and across planes, arc filters, the hatch's polygon routine, and a table of
// near-degenerate and non-finite inputs from which no point may come out non-finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "DraftingTestSupport.h"
#include "cad/entities/solids/CADIntersections.h"

namespace korvant {
namespace {

using entitytest::ExpectPoint;

constexpr double RoutinePi = std::numbers::pi;

bool AllFinite(const TPointList& aList) {
  for (const TPoint3D& p : aList)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  return true;
}

TEST(IntersectionRoutines, ClosestApproachOfTwoLines) {
  TPoint3D x;
  // Skew lines: the x axis and a parallel to y at height h. 0.2 apart: q = 0.04, q⁴ = 2.6e-6 ≤ 1e-5.
  EXPECT_TRUE(LineLineIntersection3D({-1, 0, 0}, {1, 0, 0}, {0, -1, 0.2}, {0, 1, 0.2}, x, true, 1e-10L));
  ExpectPoint(x, {0, 0, 0});
  // 0.3 apart: q⁴ = 6.6e-5.
  EXPECT_FALSE(LineLineIntersection3D({-1, 0, 0}, {1, 0, 0}, {0, -1, 0.3}, {0, 1, 0.3}, x, true, 1e-10L));
  // Collinear overlap: the foot of B1 with t2 = 0; bounded only when B1 lies within the first.
  long double t1 = 0, t2 = 1;
  EXPECT_TRUE(LineLineClosestPoints({0, 0, 0}, {4, 0, 0}, {1, 0, 0}, {6, 0, 0}, x, t1, t2, true, 1e-10L));
  ExpectPoint(x, {1, 0, 0});
  EXPECT_EQ(t2, 0.0L);
  EXPECT_NEAR(static_cast<double>(t1), 0.25, 1e-15);
  EXPECT_FALSE(LineLineClosestPoints({0, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}, x, t1, t2, true, 1e-10L));
  EXPECT_TRUE(LineLineClosestPoints({0, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}, x, t1, t2, false, 1e-10L));
  // Parallel, 0.1 apart: not coincident, so no meeting.
  EXPECT_FALSE(LineLineIntersection3D({0, 0, 0}, {4, 0, 0}, {0, 0.1, 0}, {4, 0.1, 0}, x, false, 1e-10L));
  // Short crossing segments (lengths 1e-3) are no longer taken as parallel.
  EXPECT_TRUE(LineLineIntersection3D({-5e-4, 0, 0}, {5e-4, 0, 0}, {0, -5e-4, 0}, {0, 5e-4, 0}, x, true, 1e-10L));
  ExpectPoint(x, {0, 0, 0}, 1e-15);
  // Degenerate lines find nothing.
  EXPECT_FALSE(LineLineIntersection3D({1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {1, 0, 0}, x, false, 1e-10L));
}

TEST(IntersectionRoutines, LineAgainstCircle) {
  TPointList list;
  // Secant through the centre of a radius-5 circle: +√disc first (the far crossing along D).
  EXPECT_TRUE(LineCircleIntersection({-10, 0, 0}, {20, 0, 0}, {0, 0, 0}, UnitZ3D, 5.0, list, true));
  ASSERT_EQ(list.size(), 2u);
  ExpectPoint(list[0], {5, 0, 0});
  ExpectPoint(list[1], {-5, 0, 0});
  // Tangent: one point; also at millimetre scale (radius 2500 mm, line y = 2500).
  for (const double r : {5.0, 2500.0}) {
    list.clear();
    EXPECT_TRUE(LineCircleIntersection({-3 * r, r, 0}, {6 * r, 0, 0}, {0, 0, 0}, UnitZ3D, r, list, true)) << r;
    ASSERT_EQ(list.size(), 1u) << r;
    ExpectPoint(list[0], {0, r, 0}, 1e-9 * r);
  }
  // Bounded, the second crossing beyond the end (t2 > 1.00001): one point.
  list.clear();
  EXPECT_TRUE(LineCircleIntersection({-10, 0, 0}, {6, 0, 0}, {0, 0, 0}, UnitZ3D, 5.0, list, true));
  ASSERT_EQ(list.size(), 1u);
  ExpectPoint(list[0], {-5, 0, 0});
  // Piercing the plane on the circle: found ahead of the start, not behind it, and bounded not
  // beyond the segment's end.
  struct Case {
    TPoint3D start, direction;
    bool bounded, found;
  };
  for (const Case& c : {Case{{5, 0, 2}, {0, 0, -4}, true, true}, Case{{5, 0, 2}, {0, 0, 4}, false, false},
                        Case{{5, 0, 2}, {0, 0, -1}, true, false}, Case{{5, 0, 2}, {0, 0, -1}, false, true}}) {
    list.clear();
    EXPECT_EQ(LineCircleIntersection(c.start, c.direction, {0, 0, 0}, UnitZ3D, 5.0, list, c.bounded), c.found);
    if (c.found) ExpectPoint(list.at(0), {5, 0, 0}, 1e-6);
  }
  // An arc from 0 to 3π/2 keeps the crossing at 3π/4 and drops the one at 7π/4.
  list.clear();
  const double s = 5.0 / std::sqrt(2.0);
  EXPECT_TRUE(LineArcIntersection({-10, 10, 0}, {20, -20, 0}, {0, 0, 0}, UnitZ3D, 5.0, 0.0, 1.5 * RoutinePi, list,
                                  true));
  ASSERT_EQ(list.size(), 1u);
  ExpectPoint(list[0], {-s, s, 0});
}

TEST(IntersectionRoutines, LineAgainstPlane) {
  TPoint3D x;
  EXPECT_EQ(LinePlaneIntersection({1, 2, 0}, {1, 0, 0}, 0, 0, 1, 0, x), 2);
  ExpectPoint(x, {1, 2, 0});
  EXPECT_EQ(LinePlaneIntersection({1, 2, 3}, {1, 0, 0}, 0, 0, 1, 0, x), 0);
  EXPECT_EQ(LinePlaneIntersection({1, 2, 3}, {0, 0, -2}, 0, 0, 1, -1, x), 1);
  ExpectPoint(x, {1, 2, 1});
}

TEST(IntersectionRoutines, CirclePairs) {
  struct Case {
    const char* name;
    TPoint3D c1, n1, c2, n2;
    double r1, r2;
    std::vector<TPoint3D> expected;
  };
  const TPoint3D Z = UnitZ3D;
  // 8 apart, radius 5: u = 0.5, h = √(25/64 − 1/4) = 0.375 → (4, ∓3); right of C1→C2 (−y) first.
  const Case cases[] = {
      {"touching", {0, 0, 0}, Z, {10, 0, 0}, Z, 5, 5, {{5, 0, 0}}},
      {"crossing", {0, 0, 0}, Z, {8, 0, 0}, Z, 5, 5, {{4, -3, 0}, {4, 3, 0}}},
      {"inside", {0, 0, 0}, Z, {1, 0, 0}, Z, 5, 1, {}},
      {"inside, swapped", {1, 0, 0}, Z, {0, 0, 0}, Z, 1, 5, {}},
      // Opposite extrusion: C2 = (8, 0, 0) in world is (−8, 0, 0) in the OCS of −Z.
      {"opposite extrusions", {0, 0, 0}, Z, {-8, 0, 0}, -Z, 5, 5, {{4, -3, 0}, {4, 3, 0}}},
      {"other elevation", {0, 0, 0}, Z, {8, 0, 1}, Z, 5, 5, {}},
      {"concentric", {0, 0, 0}, Z, {0, 0, 0}, Z, 5, 5, {}},
      {"radii 0", {0, 0, 0}, Z, {0, 0, 0}, Z, 0, 0, {}},
      // Perpendicular planes: a radius-5 circle in z = 0 and one in the plane x = 0 (normal +X,
      // OCS origin at world (0, 0, 0)) of radius 5: both pass (0, ±5, 0).
      {"perpendicular", {0, 0, 0}, Z, {0, 0, 0}, UnitX3D, 5, 5, {{0, 5, 0}, {0, -5, 0}}},
      // The second moved along x by 7 (elevation 7 in its OCS): it meets the common line x = 7,
      // z = 0 only outside circle 1.
      {"touching the line apart", {0, 0, 0}, Z, {0, 0, 7}, UnitX3D, 5, 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPointList list;
    EXPECT_EQ(CircleCircleIntersection(c.c1, c.n1, c.c2, c.n2, c.r1, c.r2, list), !c.expected.empty());
    ASSERT_EQ(list.size(), c.expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) ExpectPoint(list[i], c.expected[i], 1e-9);
  }
}

TEST(IntersectionRoutines, ArcPairsKeepWhatLiesOnBoth) {
  // Crossings of the circles above: (4, −3) and (4, 3). Arc 1 about the origin from 0 to π/2
  // holds (4, 3) only; arc 2 about (8, 0) from π/2 to π holds (4, 3) too.
  TPointList list{{99, 99, 99}};
  EXPECT_TRUE(ArcArcIntersection({0, 0, 0}, UnitZ3D, {8, 0, 0}, UnitZ3D, 5, 5, 0, RoutinePi / 2, RoutinePi / 2,
                                 RoutinePi, list));
  ASSERT_EQ(list.size(), 2u);
  ExpectPoint(list[1], {4, 3, 0});
  // Both crossings on both arcs: the list's content is replaced by the two.
  list = {{99, 99, 99}};
  EXPECT_TRUE(ArcArcIntersection({0, 0, 0}, UnitZ3D, {8, 0, 0}, UnitZ3D, 5, 5, -RoutinePi / 2, RoutinePi / 2,
                                 RoutinePi / 2, 3 * RoutinePi / 2, list));
  ASSERT_EQ(list.size(), 2u);
  ExpectPoint(list[0], {4, -3, 0});
  ExpectPoint(list[1], {4, 3, 0});
}

TEST(IntersectionRoutines, LineAgainstPolygonForTheHatch) {
  const TPointList square{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  TPointList list{{7, 7, 7}};
  // Through the corner (0, 0) diagonally: the corner once (two edges meet there), and (4, 4) once.
  EXPECT_TRUE(Intersect_Line_Polygon({-1, -1, 0}, {1, 1, 0}, square, false, list));
  ASSERT_EQ(list.size(), 2u);
  ExpectPoint(list[0], {0, 0, 0});
  ExpectPoint(list[1], {4, 4, 0});
  // An unbounded pattern line across the middle: two crossings; bounded and short: none.
  EXPECT_TRUE(Intersect_Line_Polygon({-10, 2, 0}, {-9, 2, 0}, square, false, list));
  EXPECT_EQ(list.size(), 2u);
  EXPECT_FALSE(Intersect_Line_Polygon({-10, 2, 0}, {-9, 2, 0}, square, true, list));
  EXPECT_FALSE(Intersect_Line_Polygon({-10, 2, 0}, {-9, 2, 0}, {}, false, list));
}

TEST(IntersectionRoutines, NoPointIsEverNonFinite) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Lines a small angle apart at many lengths: every reported point is finite.
  for (double angle = 1e-3; angle >= 1e-12; angle /= 10)
    for (double length = 1e-3; length <= 1e6; length *= 10) {
      TPoint3D x{};
      const TPoint3D b2{length * std::cos(angle), length * std::sin(angle), 0};
      if (LineLineIntersection3D({0, 0, 0}, {length, 0, 0}, {0, 0, 0}, b2, x, false, 1e-10L)) {
        EXPECT_TRUE(AllFinite({x})) << angle << " " << length;
      }
      TPointList list;
      Intersect_Line_Polygon({-length, 0, 0}, {length, 0, 0}, {{0, -1, 0}, b2, {length, 1, 0}}, false, list);
      EXPECT_TRUE(AllFinite(list));
    }
  // Non-finite inputs give no point and false.
  TPointList list;
  TPoint3D x;
  for (const double bad : {inf, nan}) {
    EXPECT_FALSE(LineLineIntersection3D({bad, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, x, false, 1e-10L));
    EXPECT_FALSE(LineCircleIntersection({-10, 0, 0}, {20, 0, 0}, {0, 0, 0}, UnitZ3D, bad, list, false));
    EXPECT_FALSE(LineCircleIntersection({-10, 0, 0}, {bad, 0, 0}, {0, 0, 0}, UnitZ3D, 5, list, false));
    EXPECT_FALSE(CircleCircleIntersection({0, 0, 0}, UnitZ3D, {bad, 0, 0}, UnitZ3D, 5, 5, list));
    EXPECT_EQ(LinePlaneIntersection({0, 0, bad}, {0, 0, 1}, 0, 0, 1, 0, x), 0);
  }
  EXPECT_TRUE(list.empty());
  // A ray parameter beyond single precision gives nothing.
  EXPECT_FALSE(RayPlaneIntersectionCore({0, 0, 0}, {0, 0, 1e-20}, {0, 0, 1e30}, {0, 0, 1}, x));
  // Near-parallel planes (1e-9 rad) count as parallel: no common line far away.
  TPoint3D P, V;
  EXPECT_FALSE(PlanePlaneIntersection({0, 0, 0}, UnitZ3D, {0, 0, 1}, TPoint3D(1e-9, 0, 1).Normalize(), P, V));
}

}  // namespace
}  // namespace korvant
