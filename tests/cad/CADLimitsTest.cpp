// Drawing limits, cube points and the two rules that fit a box into the viewport.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "cad/CADLimits.h"
#include "cad/CADTypes.h"
#include "cad/CubePoints.h"
#include "core/CoreTestSupport.h"

namespace korvant {
namespace {

// Each axis is given as a minimum and maximum pair, while Init takes the whole maximum corner
// first, so the arguments are regrouped here. Limits(0, 200, 0, 100) becomes Init(200, 100, 0, 0,
// 0, 0), a flat box at z = 0.
TCAD_ViewDimensions Limits(long double x0, long double x1, long double y0, long double y1, long double z0 = 0,
                           long double z1 = 0) {
  TCAD_ViewDimensions d;
  d.Init(x1, y1, z1, x0, y0, z0);
  return d;
}

// Projects a drawing point straight onto the screen (x, y rounded) and records each call.
struct FakeScreen {
  std::vector<TPoint3D> calls;
  std::vector<double> ocsTranslations;
  // The returned function captures this, so the FakeScreen must outlive it. A null matrix is
  // recorded as -1.0. The casts drop the fraction toward zero, which changes nothing for the
  // whole-number corners used below.
  coord_convert Convert() {
    return [this](const TPoint3D& p, const Matrix* ocs) {
      calls.push_back(p);
      ocsTranslations.push_back(ocs ? ocs->val[3][0] : -1.0);
      return TPoint{static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)};
    };
  }
};

TEST(CADTypes, ConstantsKeepTheirValuesAndTheOrdinals) {
  EXPECT_EQ(CadMinInt, -2147483647);
  EXPECT_EQ(UniObjectIDModelSpaces, -8);
  EXPECT_EQ(UniObjectIDDimStyles, -10);  // there is no -9
  EXPECT_EQ(static_cast<int>(TRenderMode::rmTransparentOnly), 2);
  EXPECT_EQ(static_cast<int>(TSelectDrawStyle::sdHighlighted), 2);
  EXPECT_EQ(static_cast<int>(TArtRotation::rotO), 3);
}

TEST(CADTypes, ZoomMarginScopeRestoresThePreviousValue) {
  EXPECT_EQ(ZoomMarginPercent(), 5.0);
  {
    // Scopes nest: leaving the inner one must bring back 0.5, the value it found, and not the
    // default 5.0.
    TZoomMarginScope report(0.5);
    EXPECT_EQ(ZoomMarginPercent(), 0.5);
    {
      TZoomMarginScope inner(3.0);
      EXPECT_EQ(ZoomMarginPercent(), 3.0);
    }
    EXPECT_EQ(ZoomMarginPercent(), 0.5);
  }
  EXPECT_EQ(ZoomMarginPercent(), 5.0);
}

TEST(CADLimits, CubePointsFollowTheCornerNumbering) {
  // The index works as three bits: bit 0 picks the maximum X, bit 1 the maximum Y, bit 2 the
  // maximum Z. Corner 5 is binary 101 and so gives (2, 3, 6).
  const TPointList corners = Limits(1, 2, 3, 4, 5, 6).GetCubePoints();
  ASSERT_EQ(corners.size(), 8u);
  ExpectNear(corners[0], {1, 3, 5}, 0);
  ExpectNear(corners[3], {2, 4, 5}, 0);
  ExpectNear(corners[5], {2, 3, 6}, 0);
  ExpectNear(corners[6], {1, 4, 6}, 0);
  ExpectNear(corners[7], {2, 4, 6}, 0);
}

TEST(CADLimits, ParallelScaleWorkedValues) {
  struct Case {
    TCAD_ViewDimensions limits;
    int width, height;
    double expected;
  };
  const Case cases[] = {
      {Limits(0, 0, 0, 0), 400, 200, 1.0},        // no extent: 1 whatever the viewport
      {Limits(0, 0, 0, 0), 7, 3000, 1.0},
      {Limits(0, 200, 0, 100), 400, 200, 0.5},    // 400 >= 200*200/100: Y limits, 100/(100*2)
      {Limits(0, 200, 0, 100), 200, 400, 0.25},   // 200 < 200*400/100: X limits, 100/(200*400/200)
      {Limits(0, 200, 0, 100), 100, 400, 0.125},  // X limits, aspect 1/4: 100/(200*4)
      {Limits(0, 100, 0, 200), 400, 200, 0.25},   // Y limits, aspect 2: 100/(200*2)
      {Limits(0, 200, 0, 0), 400, 200, 0.5},      // no Y extent: X limits, 100/200
  };
  // The same rule is reachable through the limits and through the cube points, and both must
  // agree. Corners 0 and 7 are the minimum and maximum corner, which is enough to rebuild the
  // cube.
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.limits.CalculateScaleFromLimits(c.width, c.height), c.expected) << c.width << "x" << c.height;
    TCubePoints cube;
    const TPointList pts = c.limits.GetCubePoints();
    cube.Initialize(pts[0], pts[7]);
    EXPECT_DOUBLE_EQ(cube.CalculateScaleFromCubePoints(c.width, c.height), c.expected);
  }
}

TEST(CADLimits, ParallelScaleRefusesAnInfiniteScale) {
  // Min above Max on X and no Y extent: the rule would divide 100 by a zero Y extent.
  EXPECT_THROW(Limits(10, 5, 0, 0).CalculateScaleFromLimits(400, 200), std::domain_error);
}

TEST(CADLimits, PerspectiveFactorOfOneScreenPointIsTheShorterSideLessTheMargin) {
  // All corners land on one pixel, so the screen box has neither width nor height to divide by.
  // What remains is the shorter side less 5 %: 300 * 0.95 = 285.
  const coord_convert onePoint = [](const TPoint3D&, const Matrix*) { return TPoint{17, -4}; };
  EXPECT_DOUBLE_EQ(Limits(0, 200, 0, 100).CalculateScaleFromLimitsPerspective(400, 300, onePoint, IdentityMatrix),
                   300 * 0.95);
  // This margin replaces the 5 % until the test ends; now the width is shorter, so 250 * 0.995 =
  // 248.75.
  TZoomMarginScope report(0.5);
  EXPECT_DOUBLE_EQ(Limits(0, 200, 0, 100).CalculateScaleFromLimitsPerspective(250, 300, onePoint, IdentityMatrix),
                   250 * 0.995);
}

TEST(CADLimits, PerspectiveFactorProjectsEveryCornerWithTheMatrix) {
  FakeScreen screen;
  Matrix ocs = IdentityMatrix;
  // The 42 is only a marker that shows the caller's matrix reaching the projection; FakeScreen
  // does not apply it, so the screen box stays 200 x 100.
  ocs.val[3][0] = 42.0;
  // Screen box 200 x 100 px: x factor 300/200 = 1.5, y factor 200/100 = 2; the smaller, less 5 %.
  const double f = Limits(0, 200, -100, 0, 1, 2).CalculateScaleFromLimitsPerspective(300, 200, screen.Convert(), ocs);
  EXPECT_DOUBLE_EQ(f, 1.5 * 0.95);
  ASSERT_EQ(screen.calls.size(), 8u);
  ExpectNear(screen.calls[5], {200, -100, 2}, 0);  // corners in order 0 to 7
  for (double t : screen.ocsTranslations) EXPECT_EQ(t, 42.0);
}

TEST(CADLimits, PerspectiveFactorWithoutExtentIsOneAndProjectsNothing) {
  FakeScreen screen;
  // X and Y both have zero extent, and the Z extent of 10 does not count as something to fit.
  EXPECT_EQ(Limits(3, 3, 4, 4, 0, 10).CalculateScaleFromLimitsPerspective(300, 200, screen.Convert(), IdentityMatrix),
            1.0);
  EXPECT_TRUE(screen.calls.empty());
  TCubePoints cube;
  EXPECT_EQ(cube.CalculateScaleFromCubePointsPerspective(300, 200, screen.Convert(), IdentityMatrix), 1.0);
}

TEST(CubePoints, ExtremesStartAtTheIntegerBounds) {
  TCubePoints cube;
  // Both corners lie above the start value of the minimum, so only the maximum moves.
  cube.Initialize({0, 0, 3e9}, {1, 2, 3e9});
  EXPECT_EQ(cube.MaxZ(), 3e9);
  EXPECT_EQ(cube.MinZ(), 2147483647.0);  // the start value is never undercut
  // A second Initialize has to start the extremes afresh, otherwise MaxZ would still be 3e9. Both
  // Y values lie below the start value of the maximum, so MaxY keeps it.
  cube.Initialize({0, -5e9, -3e9}, {1, -4e9, -3e9});
  EXPECT_EQ(cube.MinZ(), -3e9);
  EXPECT_EQ(cube.MaxZ(), -2147483647.0);
  EXPECT_EQ(cube.MaxY(), -2147483647.0);
  EXPECT_EQ(cube.MinX(), 0.0);
  EXPECT_EQ(cube.MaxX(), 1.0);
}

TEST(CubePoints, TransformMovesEveryCornerWithoutDivision) {
  TCubePoints cube;
  cube.Initialize({0, 0, 0}, {1, 2, 3});
  Matrix m = IdentityMatrix;
  m.val[3][0] = 10.0;
  // Corner 7 has x = 1 + 10 = 11; a division by w would make it 2.75.
  m.val[3][3] = 4.0;  // w is ignored
  cube.Transform(m);
  ExpectNear(cube.GetItem(7), {11, 2, 3}, 0);
  EXPECT_EQ(cube.MinX(), 10.0);
  // Replacing a single corner must update the extremes too: the minimum X drops from 10 to -1.
  cube.SetItem(0, {-1, -1, -1});
  EXPECT_EQ(cube.MinX(), -1.0);
}

}  // namespace
}  // namespace korvant
