/*
 * Checks how a spline turns fit points, control points and knots into curve points, and how hit
 * tests, snaps, drawing and extents then answer. Splines come either from fit points alone, where
 * knots and control points are worked out, or from control points with knots given by the test.
 * Expected values are worked by hand in world units, while hit tests take screen pixels at ten per
 * unit with y pointing down. Setting a value does not imply a new curve: some cases need
 * calcDeBoor or RebuildExtents called after the change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DraftingTestSupport.h"
#include "cad/CADUtilities.h"
#include "cad/entities/drafting/CADSpline.h"
#include "cad/entities/tables/CADGlobals.h"

namespace korvant {
namespace {

using entitytest::ExpectPoint;

struct SplineTest : entitytest::DraftingFixture {
  TSpline_& NewSpline(std::uint8_t aFlag = 0, std::int32_t aDegree = 3) {
    return *AddSpline(Doc.Tree, 1, 1.0, 0, UnitZ3D, ZeroPoint3D, ZeroPoint3D, aFlag, aDegree);
  }
  // Sets fit points only, so the knots and control points that a test reads back were derived from
  // them.
  TSpline_& Through(const TPointList& aFit, std::uint8_t aFlag = 0) {
    TSpline_& s = NewSpline(aFlag);
    s.SetFitPoints(aFit);
    return s;
  }
};

// True for an empty list as well, so a test that needs a curve must also check that there are
// points.
bool Finite(const TPointList& aPoints) {
  for (const TPoint3D& p : aPoints)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  return true;
}

TEST_F(SplineTest, ANewSplineHasNoPointsAndNoExtents) {
  TSpline_& s = NewSpline();
  const TFangContextInfo c = Context();
  EXPECT_TRUE(s.SplinePoints().empty());
  // With no points, nothing lies outside the rectangle, so inside is true while touching is false.
  EXPECT_TRUE(s.IsInsideRect3D(c, {0, 0}, {1, 1}));
  EXPECT_FALSE(s.IsTouchRect3D(c, {0, 0}, {500, 500}));
  EXPECT_FALSE(s.Is_Point_Inside_Object3D({100, 100}, c));
  s.RebuildExtents();
  // Without points there are no extents to store, so the dirty flag outlives the rebuild.
  EXPECT_TRUE(s.EntityOptions().Contains(TEntityOption::eoExtentsDirty));
  Draw(s);
  EXPECT_EQ(CountOf("Begin"), 0);
  EXPECT_EQ(Doc.Tree.NewItem(EntityKindSpline)->ClassName(), "TSpline_");
}

TEST_F(SplineTest, OneOrTwoControlPointsGiveNoCurve) {
  for (int count : {1, 2}) {
    TSpline_& s = NewSpline();
    // Eight knots suit four control points of degree 3 (4 + 3 + 1). Even with three fit points
    // present as well, one or two control points leave the curve empty.
    s.SetKnotValue({0, 0, 0, 0, 1, 1, 1, 1});
    s.SetFitPoints({{0, 0, 0}, {5, 5, 0}, {9, 0, 0}});
    s.SetControlPoints(TPointList4D(static_cast<std::size_t>(count), TPoint4D{1, 1, 0, 1}));
    EXPECT_TRUE(s.SplinePoints().empty()) << count;
  }
}

TEST_F(SplineTest, FitPointConstructionOfOneAndTwoPoints) {
  TSpline_& one = Through({{2, 3, 0}});
  ASSERT_EQ(one.SplinePoints().size(), 2u);
  ExpectPoint(one.SplinePoints()[0], {2, 3, 0});
  ExpectPoint(one.SplinePoints()[1], {2, 3, 0});
  ASSERT_EQ(one.FitPoints().size(), 2u);
  ASSERT_EQ(one.ControlPoints().size(), 4u);
  // The weight w is passed in the z place, so one call checks the position and a weight of 1.
  for (const TPoint4D& c : one.ControlPoints()) ExpectPoint({c.x, c.y, c.w}, {2, 3, 1});
  // Four control points of degree 3 need 4 + 3 + 1 = 8 knots, all 0 because a single point spans
  // no length.
  EXPECT_EQ(one.KnotValue(), TDoubleArray(8, 0.0));

  // x0 = (0, 0), x1 = (10, 0): h1 lies 1e-5 from x1 towards x0, c = |h1 − x0| = 10 − 1e-5.
  TSpline_& two = Through({{0, 0, 0}, {10, 0, 0}});
  const double c = 10.0 - 1e-5;
  ASSERT_EQ(two.FitPoints().size(), 3u);
  ExpectPoint(two.FitPoints()[1], {c, 0, 0}, 1e-12);
  ExpectPoint(two.FitPoints()[2], {10, 0, 0});
  const TDoubleArray knots = two.KnotValue();
  ASSERT_EQ(knots.size(), 9u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(knots[static_cast<std::size_t>(i)], 0.0);
  EXPECT_NEAR(knots[4], c, 1e-12);
  // The knot step after c is 1, not the 1e-5 between the last two fit points: the knots run 0,
  // 9.99999, 10.99999.
  for (int i = 5; i < 9; ++i) EXPECT_NEAR(knots[static_cast<std::size_t>(i)], c + 1.0, 1e-12);
  // Every fit point is a curve point.
  const TPointList& points = two.SplinePoints();
  for (const TPoint3D& f : two.FitPoints()) {
    bool found = false;
    // Compared with a tolerance and at any index, because the test does not fix where in the
    // sampling a fit point falls.
    for (const TPoint3D& p : points) found = found || SamePoint3D(p, f, 1e-12);
    EXPECT_TRUE(found) << f.x;
  }
}

TEST_F(SplineTest, ClosedSplinesEndAtTheStartAndFlagNineIsTestedClosed) {
  const TPointList fit = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  TSpline_& closed = Through(fit, 1);
  ExpectPoint(closed.SplinePoints().back(), {0, 0, 0});
  TSpline_& nine = Through(fit, 9);
  ExpectPoint(nine.SplinePoints().back(), {10, 10, 0});  // built open
  // Screen (x·10 + 100, 100 − y·10): (180, 70) lies inside the triangle only with the closing edge.
  const TFangContextInfo c = Context();
  // The pixel is the world point (8, 3): (180 − 100) / 10 and (100 − 70) / 10.
  EXPECT_TRUE(nine.Is_Point_Inside_Object3D({180, 70}, c));
  TSpline_& open = Through(fit, 0);
  EXPECT_FALSE(open.Is_Point_Inside_Object3D({180, 70}, c));
  // The closing segment from (10, 10) to (0, 0) passes the screen point (150, 50).
  EXPECT_TRUE(nine.IsTouchRect3D(c, {148, 48}, {152, 52}));
  EXPECT_FALSE(open.IsTouchRect3D(c, {148, 48}, {152, 52}));
}

TEST_F(SplineTest, TangentsActOnlyThroughCalcDeBoorAfterTheFirstRebuild) {
  TSpline_& s = Through({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  // Kept by value, so the rebuild below cannot change what it is compared with.
  const TPointList before = s.SplinePoints();
  s.SetP3({0, 30, 0});
  EXPECT_EQ(s.SplinePoints(), before);
  // Setting P3 alone left the curve as it was; this call rebuilds it with the tangent.
  s.calcDeBoor(0);
  const TPointList after = s.SplinePoints();
  ASSERT_GT(after.size(), 2u);
  EXPECT_GT(after[1].y, 0.0);  // the curve now leaves upwards
  ExpectPoint(after.front(), {0, 0, 0});
}

TEST_F(SplineTest, WrittenPointsDoNotLastAndMoveShiftsTheCurve) {
  TSpline_& s = Through({{0, 0, 0}, {10, 5, 0}, {20, 0, 0}});
  const TPointList curve = s.SplinePoints();
  s.SetSplinePoints({{99, 99, 99}});
  // The written point is gone on the next read, which gives the fitted curve again.
  EXPECT_EQ(s.SplinePoints(), curve);
  s.SetP3({1, 1, 0});
  s.Move_({1, 2, 3});
  // P3 is a direction, so a move must not shift it.
  EXPECT_EQ(s.P3(), TPoint3D(1, 1, 0));
  const TPointList& moved = s.SplinePoints();
  ASSERT_EQ(moved.size(), curve.size());
  // The curve taken before SetP3 is the reference, so this also shows that the move does not bring
  // the new tangent into effect.
  for (std::size_t i = 0; i < curve.size(); ++i) ExpectPoint(moved[i], curve[i] + TPoint3D(1, 2, 3), 1e-9);

  TSpline_& copy = NewSpline();
  copy.Assign(s);
  EXPECT_EQ(copy.SplinePoints(), s.SplinePoints());
  EXPECT_EQ(copy.KnotValue(), s.KnotValue());
}

TEST_F(SplineTest, SnapsAtControlEndsAndTheMiddleElement) {
  TSpline_& s = NewSpline();
  s.SetKnotValue({0, 0, 0, 1, 1, 1});
  s.hardSetControlPoints({{0, 0, 0, 1}, {5, 10, 0, 1}, {10, 0, 0, 1}});
  // The six knots fit three control points only at degree 2 (3 + 2 + 1); NewSpline starts at
  // degree 3, so this must come before the points are read.
  s.SetDegree(2);
  const TPointList& points = s.SplinePoints();
  ASSERT_GT(points.size(), 2u);
  Doc.Globals().OSMode = OsModeEndpoint;
  // Three control points: C(1) is not offered even when the search sits on it.
  TFangResult r;
  // The end control points lie about 112 pixels from the cursor, hence the wide pick square of
  // 250.
  s.ClosestVertex(Screen({5, 10, 0}) , Context(250), r);
  EXPECT_NE(r.closest_vertex, TPoint3D(5, 10, 0));
  EXPECT_EQ(r.Entity, &s);
  Doc.Globals().OSMode = OsModeMidpoint;
  TFangResult m;
  // The middle is the element at half the list's size, not a point measured by curve length.
  s.ClosestVertex(Screen(points[points.size() / 2]), Context(), m);
  EXPECT_EQ(m.OsModeFlag, OsModeMidpoint);
  ExpectPoint(m.closest_vertex, points[points.size() / 2]);
  EXPECT_FALSE(s.IsIntersection({0, 0}, 0, Context(), m));
}

TEST_F(SplineTest, CoincidentFitPointsAndBadDataGiveFiniteOrNoPoints) {
  TSpline_& doubled = Through({{0, 0, 0}, {0, 0, 0}, {5, 5, 0}, {10, 0, 0}});
  EXPECT_FALSE(doubled.SplinePoints().empty());
  EXPECT_TRUE(Finite(doubled.SplinePoints()));
  // Three equal points may give finite points or none; both pass.
  EXPECT_TRUE(Finite(Through({{3, 3, 0}, {3, 3, 0}, {3, 3, 0}}).SplinePoints()));

  // Fit and control points before their knots: no curve yet, no error; with the knots it comes.
  TSpline_& filling = NewSpline();
  filling.SetControlPoints({{0, 0, 0, 1}, {3, 3, 0, 1}, {7, 3, 0, 1}, {10, 0, 0, 1}});
  EXPECT_NO_THROW(filling.SetFitPoints({{0, 0, 0}, {10, 0, 0}}));
  EXPECT_TRUE(filling.SplinePoints().empty());
  filling.SetKnotValue({0, 0, 0, 0, 1, 1, 1, 1});
  EXPECT_FALSE(filling.SplinePoints().empty());
  // A NaN control point of a curve sampled over its knots gives no curve, not NaN points.
  filling.SetFitPoints({});
  // With the fit points cleared, control points and knots alone still give a curve.
  EXPECT_FALSE(filling.SplinePoints().empty());
  filling.SetControlPoints({{0, 0, 0, 1}, {NAN, 3, 0, 1}, {7, 3, 0, 1}, {10, 0, 0, 1}});
  EXPECT_TRUE(filling.SplinePoints().empty());
}

TEST_F(SplineTest, DrawsItsPointsAndFramesControlPointsInTheExtents) {
  TSpline_& s = NewSpline();
  s.SetKnotValue({0, 0, 0, 0, 1, 1, 1, 1});
  s.SetControlPoints({{0, 0, 0, 1}, {0, 20, 0, 1}, {10, 20, 0, 1}, {10, 0, 0, 1}});
  Draw(s);
  const auto strips = Strips(gl::LINE_STRIP);
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(strips[0].size(), s.SplinePoints().size());
  s.RebuildExtents();
  // With these knots and equal weights the curve peaks at 0.75 · 20 = 15.
  EXPECT_LT(s.MaxExtent().y, 20.0);  // the curve stays below its control polygon
  Doc.Globals().SPLFrame = 1;
  // SPLFrame is read during the rebuild, so the extents must be rebuilt before the control points
  // at y = 20 count.
  s.RebuildExtents();
  EXPECT_EQ(s.MaxExtent().y, 20.0);
}

}  // namespace
}  // namespace korvant
