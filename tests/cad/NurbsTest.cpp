#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "cad/CADNurbs.h"

namespace korvant {
namespace {

void ExpectNear3(const TPoint3D& a, const TPoint3D& b, double aTol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, aTol);
  EXPECT_NEAR(a.y, b.y, aTol);
  EXPECT_NEAR(a.z, b.z, aTol);
}

TPointList4D Weighted(const TPointList& aPoints) {
  TPointList4D result;
  for (const TPoint3D& p : aPoints) result.push_back({p.x, p.y, p.z, 1.0});
  return result;
}

// A cubic over one clamped span.
TNurbs CubicOverOneSpan(const TPointList& aControl) {
  TNurbs n;
  n.ControlPoints().GetFromPointList(Weighted(aControl));
  n.Knots().GetFromDoubleArray({0, 0, 0, 0, 1, 1, 1, 1});
  return n;
}

TEST(Nurbs, ListsAppendBeyondTheEndAndRefuseIndicesOutside) {
  TNurbsControlList control;
  control.SetNCP(7, {1, 2, 3, 1});  // appended, not padded
  control.SetNCP(99, {4, 5, 6, 2});
  EXPECT_EQ(control.Count(), 2);
  control.SetNCP(0, {0, 0, 0, 3});
  EXPECT_EQ(control.GetNCP(0).w, 3.0);
  EXPECT_THROW(control.GetNCP(2), std::out_of_range);
  EXPECT_THROW(control.GetFromPointList(TPointList{{0, 0, 0}, {1, 0, 0}}, TDoubleArray{1.0}), std::out_of_range);
  control.GetFromPointList(TPointList{{0, 0, 0}, {1, 0, 0}}, TDoubleArray{1.0, 0.5});
  EXPECT_EQ(control.GetNCP(1).w, 0.5);
  TNurbsKnotList knots;
  knots.SetNKP(5, 1.5);
  knots.SetNKP(5, 2.5);
  EXPECT_EQ(knots.Count(), 2);
  EXPECT_THROW(knots.GetNKP(-1), std::out_of_range);
}

TEST(Nurbs, AdaptiveSamplingEndsAndDegenerateInput) {
  TNurbs empty;
  EXPECT_TRUE(empty.NurbSpline(0.001).empty());
  TNurbs noControl;
  noControl.Knots().GetFromDoubleArray({0, 1});
  const TPointList origins = noControl.NurbSpline(0.001);
  ASSERT_EQ(origins.size(), 2u);
  ExpectNear3(origins[0], ZeroPoint3D);
  ExpectNear3(origins[1], ZeroPoint3D);

  // Equally spaced control points on a line: C(u) = (3u, 0, 0); the midpoint lies on the chord,
  // so only the ends come out, the last at C(1 − 0.001) = (2.997, 0, 0).
  const TNurbs straight = CubicOverOneSpan({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  const TPointList line = straight.NurbSpline(0.001);
  ASSERT_EQ(line.size(), 2u);
  ExpectNear3(line[0], ZeroPoint3D);
  ExpectNear3(line[1], {2.997, 0, 0});
  // The basis of a clamped cubic at u = 1/2: 1/8, 3/8, 3/8, 1/8; 0 at the last knot.
  EXPECT_NEAR(straight.BasisFunction(1, 3, 0.5), 0.375, 1e-15);
  EXPECT_EQ(straight.BasisFunction(3, 3, 1.0), 0.0);
}

TEST(Nurbs, OneFitPointOrNoneSamplesAtTheFixedTolerance) {
  const TNurbs arch = CubicOverOneSpan({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  TPoint3DList points;
  arch.NurbSpline2(100.0, {{0, 0, 0}}, points);
  const TPointList fine = arch.NurbSpline(0.001);
  ASSERT_GT(fine.size(), 4u);
  ASSERT_EQ(points.Count(), static_cast<int>(fine.size()));
  for (int i = 0; i < points.Count(); ++i) ExpectNear3(points.GetItem(i), fine[static_cast<std::size_t>(i)], 0.0);
}

TEST(Nurbs, BezierChainThroughFitPoints) {
  // Two fit points: the segment x0, d0, d1, x1 when δ(0) = 1; with δ(0) = 0 the inner points
  // swap. A cubic leaves x0 towards its second point: (1, 1) at 45°, swapped (2, 3) at 56.3°.
  const TPointList fit = {{0, 0, 0}, {3, 0, 0}};
  const TPointList4D control = Weighted({{0, 0, 0}, {1, 1, 0}, {2, 3, 0}, {3, 0, 0}});
  for (const auto& [knots, degrees] : {std::pair{TDoubleArray{0, 0, 0, 0, 1, 1, 1, 1}, 45.0},
                                       std::pair{TDoubleArray{0, 0, 0, 0, 0, 0, 0, 0}, 56.31}}) {
    TPoint3DList out;
    out.Add({-9, -9, -9});  // the caller's point stays first
    NurbsCurvePoints(fit, control, knots, out, 0.001, 3);
    ExpectNear3(out.GetItem(0), {-9, -9, -9});
    ExpectNear3(out.GetItem(1), fit[0]);
    ExpectNear3(out.Last(), fit[1]);
    const TPoint3D first = out.GetItem(2) - out.GetItem(1);
    EXPECT_NEAR(std::atan2(first.y, first.x) * 180.0 / M_PI, degrees, 1.0);
  }

  // A span whose four Bézier points coincide contributes only its start: fit (1, 1), (1, 1),
  // (4, 1) with δ = 0, 1 give the chain (1, 1), (1, 1), (4, 1), straight, no subdivision.
  TPoint3DList out;
  NurbsCurvePoints({{1, 1, 0}, {1, 1, 0}, {4, 1, 0}}, Weighted({{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {4, 1, 0}, {4, 1, 0}}),
                   {0, 0, 0, 0, 0, 1, 1, 1, 1}, out, 0.001, 3);
  ASSERT_EQ(out.Count(), 3);
  ExpectNear3(out.GetItem(1), {1, 1, 0});
  ExpectNear3(out.GetItem(2), {4, 1, 0});
}

TEST(Nurbs, SubdivisionIsBounded) {
  // Tolerance 0 never counts a curved piece as flat: the halvings and the point cap end it.
  const TNurbs arch = CubicOverOneSpan({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  TPoint3DList points;
  arch.NurbSpline2(0.0, {{0, 0, 0}, {1, 0, 0}}, points);
  EXPECT_LE(static_cast<std::size_t>(points.Count()), NurbsMaxCurvePoints + 2);
  EXPECT_GT(points.Count(), 1000);
  // Weights whose sum changes sign inside the span: the sampling still ends.
  TNurbs wild;
  wild.ControlPoints().GetFromPointList(TPointList4D{{0, 0, 0, 1}, {1, 1, 0, -3}, {2, 1, 0, 3}, {3, 0, 0, -1}});
  wild.Knots().GetFromDoubleArray({0, 0, 0, 0, 1, 1, 1, 1});
  EXPECT_LE(wild.NurbSpline(1e-9).size(), NurbsMaxCurvePoints + 2);
}

TEST(Nurbs, DeBoorPointsAgainstHandValues) {
  // Fit points (i, 2i), i = 0 … 3, uniform knots, zero tangents: d0 = x0, d3 = x3 and
  //   7/6·d1 + 1/3·d2 = 2·x1 − 1/2·d0,  1/3·d1 + 7/6·d2 = 2·x2 − 1/2·d3
  // give d1 = 54/45 = 1.2 and d2 = 81/45 = 1.8 in x (twice that in y).
  const TPointList fit = {{0, 0, 0}, {1, 2, 0}, {2, 4, 0}, {3, 6, 0}};
  TPointList4D control(6, TPoint4D{9, 9, 9, 7});
  CalcDeBoorPoints(control, fit, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, ZeroPoint3D, ZeroPoint3D);
  const TPointList expected = {{0, 0, 0}, {1.2, 2.4, 0}, {1.8, 3.6, 0}, {3, 6, 0}};
  for (std::size_t j = 0; j < expected.size(); ++j) {
    ExpectNear3({control[j + 1].x, control[j + 1].y, control[j + 1].z}, expected[j], 1e-12);
    EXPECT_EQ(control[j + 1].w, 7.0);  // weights untouched
  }
  EXPECT_EQ(control[0].x, 9.0);  // the ends untouched
  EXPECT_EQ(control[5].x, 9.0);

  // One fit point: d0 = x0 whatever the tangent. Two: d0 = x0 + δ0/3·start, d1 = x1 + δ0/3·end.
  TPointList4D one(3);
  CalcDeBoorPoints(one, {{1, 2, 3}}, {0, 0, 0, 0, 0, 0, 0}, {5, 5, 5}, {7, 7, 7});
  ExpectNear3({one[1].x, one[1].y, one[1].z}, {1, 2, 3});
  TPointList4D two(4);
  CalcDeBoorPoints(two, {{0, 0, 0}, {3, 0, 0}}, {0, 0, 0, 0, 3, 3, 3, 3}, {0, -3, 0}, {1, 2, 0});
  ExpectNear3({two[1].x, two[1].y, two[1].z}, {1, 2, 0});
  ExpectNear3({two[2].x, two[2].y, two[2].z}, {3, -3, 0});
  TPointList4D tooFew(3);
  EXPECT_THROW(CalcDeBoorPoints(tooFew, fit, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, ZeroPoint3D, ZeroPoint3D),
               std::out_of_range);
}

TEST(Nurbs, CoincidentFitPointsGiveFiniteDeBoorPoints) {
  struct Case {
    TPointList Fit;
    TDoubleArray Knots;
  };
  // A doubled first point (singular system) and a doubled middle point of three (the three-point
  // rule's denominator 2·δ0·δ1/(δ0 + δ1) is 0).
  for (const Case& c : {Case{{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, 0, 0, 0, 1, 2, 2, 2, 2}},
                        Case{{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, {0, 0, 0, 0, 0, 1, 1, 1, 1}},
                        Case{{{5, 5, 0}, {5, 5, 0}, {5, 5, 0}, {5, 5, 0}}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}) {
    TPointList4D control(c.Fit.size() + 2);
    CalcDeBoorPoints(control, c.Fit, c.Knots, ZeroPoint3D, ZeroPoint3D);
    for (std::size_t j = 1; j + 1 < control.size(); ++j) {
      EXPECT_TRUE(std::isfinite(control[j].x) && std::isfinite(control[j].y) && std::isfinite(control[j].z)) << j;
      if (j >= 2 && j + 2 < control.size())
        ExpectNear3({control[j].x, control[j].y, control[j].z}, c.Fit[j - 1]);  // the fit point itself
    }
    TPoint3DList out;
    NurbsCurvePoints(c.Fit, control, c.Knots, out, 0.001, 3);
    for (const TPoint3D& p : out) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
}

}  // namespace
}  // namespace korvant
