// Guards the point and matrix value types, the matrix factories and the outline generators.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "CoreTestSupport.h"
#include "core/CADPoints.h"

using namespace korvant;

namespace {

constexpr double Pi = std::numbers::pi;

Matrix SomeInvertibleMatrix() {
  // Rotation, non-uniform scale, translation and projective terms: a general 4x4.
  Matrix m = TMatrixUtils::RotateMatrix(0.7L, {1, 2, 3})
                 .MatrixMultiply(TMatrixUtils::ScaleMatrix(TPoint3D(2, 0.5, 3)))
                 .MatrixMultiply(TMatrixUtils::TranslateMatrix({10, -20, 5}));
  // Points are row vectors, so the fourth column feeds w: here w = 0.01 * x - 0.02 * z + 1.5. The
  // entries are set after the products so that the later factors do not change them.
  m.val[0][3] = 0.01;
  m.val[2][3] = -0.02;
  m.val[3][3] = 1.5;
  return m;
}

}  // namespace

TEST(Point3D, LengthsAnglesAndRounding) {
  // Norm is the squared length, 9 + 16 = 25. Code that needs a distance must use VectorLength.
  EXPECT_EQ(TPoint3D(3, 4, 0).Norm(), 25.0);
  EXPECT_EQ(TPoint3D(3, 4, 0).VectorLength(), 5.0);
  EXPECT_DOUBLE_EQ(TPoint3D(0, 0, 0).AngleInRad(), Pi / 2);  // acos(0) of the zero vector
  // The 3-D angle is measured from +X through acos, so it lies between 0 and pi and does not tell
  // which side of the axis the vector is on.
  EXPECT_DOUBLE_EQ(TPoint3D(-2, 0, 0).AngleInRad(), Pi);
  EXPECT_DOUBLE_EQ(TPoint3D(1, 1, 0).AngleInDegree(), 45.0);
  for (double x : {3.0, 7.0, 49.0, 0.1, 12345.678}) {  // rounding must not push acos past 1 into NaN
    EXPECT_FALSE(std::isnan(TPoint3D(x, 0, 0).AngleInRad())) << x;
    // The tolerance is wide because acos is very steep near 1: an argument that is 2.2e-16 too
    // small already gives an angle of about 2.1e-8.
    EXPECT_NEAR(TPoint3D(x, 0, 0).AngleInRad(), 0.0, 3e-8) << x;
  }
  ExpectNear(TPoint3D(0.5, 1.5, -2.5).Round(), {0, 2, -2}, 0);  // ties to even
  ExpectNear(TPoint3D(0, 0, 0).Normalize(), ZeroPoint3D, 0);
  // The two functions part here. NormalizeOrOrigin treats a length of 1e-13 as zero, while
  // Normalize still divides by it and gives a unit vector. The exact zero vector stays zero in
  // Normalize too.
  ExpectNear(TPoint3D(1e-13, 0, 0).NormalizeOrOrigin(), ZeroPoint3D, 0);
  ExpectNear(TPoint3D(1e-13, 0, 0).Normalize(), {1, 0, 0});
  // The distance comes first and the angle, in degrees, second; z is carried over unchanged.
  ExpectNear(TPoint3D(1, 1, 7).NewPointPolar(2, 90), {1, 3, 7});
  // The z values 5 and -7 play no part, which leaves the 3-4-5 triangle in the plane.
  EXPECT_DOUBLE_EQ(TPoint3D(0, 0, 5).Distance2D({3, 4, -7}, csIgnoreZ), 5.0);
  EXPECT_EQ(TPoint3D(1, 2, 3).Dot80({4, 5, 6}), 32.0L);
  ExpectNear(UnitX3D.Cross(UnitY3D), UnitZ3D, 0);
}

TEST(Point3D, ToleranceOfEqualityDiffersFrom2D) {
  EXPECT_TRUE(TPoint3D(1e-13, 0, 0) == TPoint3D(0, 0, 0));  // relative with 1e-12 floor
  EXPECT_FALSE(TPoint3D(2e-12, 0, 0) == TPoint3D(0, 0, 0));
  EXPECT_TRUE(TPoint3D(1e6, 0, 0) == TPoint3D(1e6 + 1e-7, 0, 0));
  // A tolerance passed by the caller replaces the default one, so an offset of 0.05 is within 0.1.
  EXPECT_TRUE(TPoint3D(1, 0, 0).Equals({1.05, 0, 0}, 0.1f));
  EXPECT_FALSE(TPoint2D(1e-13, 0) == TPoint2D(0, 0));  // in effect exact
  EXPECT_TRUE(TPoint2D(1e-17, 0).Equals({0, 0}));      // Epsilon 0 means 1e-16, absolute
  EXPECT_FALSE(TPoint2D(1e-15, 0).Equals({0, 0}));
  // The constant is a subnormal float, below about 1.18e-38, where floats are spaced roughly
  // 1.4e-45 apart. That is why it differs from 1e-40 in the sixth digit, and a test against a
  // literal 1e-40 would fail.
  EXPECT_NEAR(static_cast<double>(TinyEpsilon), 9.99994610111476e-41, 1e-54);
  // Would fail if subnormal floats were flushed to zero, which would leave the determinant check
  // without a threshold.
  EXPECT_GT(TinyEpsilon, 0.0f);
}

TEST(Point3D, RotationsAreRightHandedForRowVectors) {
  // 90 degrees about Z takes +X to +Y.
  ExpectNear(UnitX3D.Transform(TMatrixUtils::RotateMatrix(Pi / 2, UnitZ3D)), UnitY3D);
  // The axis need not have unit length. The angle is in degrees here but in radians for
  // RotateMatrix.
  ExpectNear(UnitX3D.Rotate(ZeroPoint3D, {0, 0, 5}, 90), UnitY3D);
  // The first argument is a point on the axis: (2, 1) lies one unit to the right of (1, 1) and
  // turns to one unit above it.
  ExpectNear(TPoint3D(2, 1, 0).Rotate({1, 1, 0}, UnitZ3D, 90), {1, 2, 0});
  // 120 degrees about the diagonal cycles the axes.
  ExpectNear(UnitX3D.Transform(TMatrixUtils::RotateMatrix(2 * Pi / 3, {1, 1, 1})), UnitY3D);
  ExpectNear(UnitX3D.Rotate(ZeroPoint3D, {1, 1, 1}, 120), UnitY3D);
  // The legacy factories carry the column-vector layout and so turn the other way.
  const double c = std::cos(Pi / 2), s = std::sin(Pi / 2);
  // These factories take the cosine and the sine, not the angle. The turn is the reverse of the
  // one above: +X goes to -Y.
  ExpectNear(UnitX3D.Transform(TMatrixUtilsLegacy::ZRotateMatrix(c, s)), {0, -1, 0});
  ExpectNear(UnitY3D.Transform(TMatrixUtilsLegacy::XRotateMatrix(c, s)), {0, 0, -1});
  ExpectNear(UnitZ3D.Transform(TMatrixUtilsLegacy::YRotateMatrix(c, s)), {-1, 0, 0});
}

TEST(Point3D, TransformsAndTheirAliases) {
  const Matrix t = TMatrixUtils::TranslateMatrix({1, 2, 3});
  ExpectNear(TPoint3D(1, 1, 1).Transform(t), {2, 3, 4}, 0);
  ExpectNear(TPoint3D(1, 1, 1).Transform(TMatrixUtils::ScaleMatrix(TPoint3D(2, 3, 4))), {2, 3, 4}, 0);
  ExpectNear(TPoint3D(1, 1, 1).Transform(TMatrixUtils::ScaleMatrix(2.0)), {2, 2, 2}, 0);
  Matrix proj = t;
  proj.val[3][3] = 2;  // w = 2 halves the affine image
  ExpectNear(TPoint3D(1, 1, 1).TransformUnscaled(proj), {1, 1.5, 2}, 0);
  // The affine form ignores w and returns the undivided image, while the projective form divides
  // it by 2. The pair must be chosen by whether the matrix has a projective part.
  ExpectNear(TransformPointAffine({1, 1, 1}, proj), {2, 3, 4}, 0);
  ExpectNear(TransformPointProjective({1, 1, 1}, proj), {1, 1.5, 2}, 0);
  ExpectNear(TPoint3D(2, 3, 4).UnTransform(t), {1, 1, 1});
  ExpectNear(TPoint3D(1, 1.5, 2).UnTransformUnscaled(proj), {1, 1, 1});
  // Axes as columns give components along them; as rows they build world coordinates.
  const TPoint3D ax(0, 1, 0), ay(-1, 0, 0), az(0, 0, 1);
  // Each result is a dot product with one axis: (3, 5, 7) has 5 along ax, -3 along ay and 7 along
  // az. The next line adds 5 * ax - 3 * ay + 7 * az and gets back (3, 5, 7), so the two matrices
  // undo each other.
  ExpectNear(TPoint3D(3, 5, 7).Transform(TMatrixUtils::TransformationMatrix(ax, ay, az)), {5, -3, 7});
  ExpectNear(TPoint3D(5, -3, 7).Transform(TMatrixUtilsLegacy::CreateTransformation(ax, ay, az)), {3, 5, 7});
}

// Plain floating-point division would give infinities or NaN that spread through later geometry;
// the operators throw instead. The casts to void discard results that are not needed.
TEST(Point3D, DivisionByZeroIsAnError) {
  EXPECT_THROW((void)(TPoint3D(1, 2, 3) / 0.0), std::domain_error);
  EXPECT_THROW((void)(TPoint2D(1, 2) / 0.0), std::domain_error);
  Matrix m = IdentityMatrix;
  m.val[3][3] = 0;  // w = 0 at the origin
  EXPECT_THROW((void)ZeroPoint3D.TransformUnscaled(m), std::domain_error);
  ExpectNear(TPoint3D(2, 4, 6) / 2.0, {1, 2, 3}, 0);
}

TEST(Matrix, InverseTimesMatrixIsIdentityToDoubleAccuracy) {
  const Matrix m = SomeInvertibleMatrix();
  // CADInvert overwrites the matrix it is called on, so the original is kept aside for the
  // products.
  Matrix inv = m;
  inv.CADInvert(TinyEpsilon);
  // Both orders are checked, since a wrong layout of the result could not pass as the inverse on
  // either side.
  for (const Matrix& product : {inv.MatrixMultiply(m), m.MatrixMultiply(inv)})
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(product.val[i][j], i == j ? 1.0 : 0.0, 1e-13) << i << "," << j;
  // Divides by w on the way out and again on the way back, so the round trip covers the projective
  // terms as well.
  const TPoint3D p(0.3, -7.1, 2.9);
  ExpectNear(p.TransformUnscaled(m).UnTransformUnscaled(m), p, 1e-12);
}

// CADInvert does not report a matrix it cannot invert. It puts the identity in its place, and
// callers that need to know must look at the determinant themselves.
TEST(Matrix, SingularOrTinyDeterminantGivesIdentity) {
  // The other diagonal entries are 1, so the determinant equals d3 and the threshold can be
  // approached from both sides.
  auto diag = [](double d3) {
    Matrix m = IdentityMatrix;
    m.val[3][3] = d3;
    return m;
  };
  struct Case { const char* name; Matrix m; bool identity; };
  // Row 0 is completed first because the loop copies it doubled: (1, 3, 0, 0) and (2, 6, 0, 0) are
  // dependent, so the determinant is 0.
  Matrix rankDeficient = IdentityMatrix;
  rankDeficient.val[0][1] = 3;
  for (int j = 0; j < 4; ++j) rankDeficient.val[1][j] = 2 * rankDeficient.val[0][j];  // row 1 = 2 * row 0
  const Case cases[] = {
      {"zero", Matrix{}, true},
      {"rank deficient", rankDeficient, true},
      {"identity", IdentityMatrix, true},
      {"det just below the float tolerance", diag(9.9999e-41), true},
      // 9.99997e-41 lies between the float tolerance (9.99994610e-41) and 1e-40.
      {"det just above the float tolerance", diag(9.99997e-41), false},
  };
  for (const auto& c : cases) {
    Matrix inv = c.m;
    inv.CADInvert(TinyEpsilon);
    if (c.identity) {
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(inv.val[i][j], i == j ? 1.0 : 0.0) << c.name;
    } else {
      // The inverse of such a small entry is near 1e40, so the product is compared with 1 and the
      // entry itself is not.
      EXPECT_NEAR(inv.val[3][3] * c.m.val[3][3], 1.0, 1e-12) << c.name;
    }
  }
  // The entries in opposite corners couple the first and last axes, which a determinant taken from
  // the diagonal alone would miss: it would give 24 instead of 12.
  Matrix k = TMatrixUtils::ScaleMatrix(TPoint3D(2, 3, 4));
  k.val[0][3] = 1;
  k.val[3][0] = 1;
  EXPECT_DOUBLE_EQ(k.Determinant(), 3 * 4 * (2 * 1 - 1 * 1));  // by hand, expanding along row 1
  // The zero matrix has no inverse, so the identity takes its place and the point comes back
  // unchanged.
  ExpectNear(TPoint3D(1, 2, 3).UnTransform(Matrix{}), {1, 2, 3}, 0);
}

TEST(Point3D, ObjectCoordinateSystem) {
  const TPoint3D p(1, 2, 3);
  ExpectNear(p.FromWcsToOcs(UnitZ3D), p, 0);
  ExpectNear(p.FromOcsToWcs(UnitZ3D), p, 0);
  // |N.x| below 1/64: the auxiliary axis is Y, so Ax = norm(Y x N) = norm(0.99995, 0, -0.01).
  const TPoint3D nSmall(0.01, 0, 0.99995);
  // The normal is not exactly of unit length, and neither is the cross product, so the expected
  // component is divided by its length. The limit 1/64 is 0.015625, which lies between the 0.01
  // and 0.02 used here.
  const double len = std::hypot(0.99995, 0.01);
  EXPECT_NEAR(UnitX3D.FromWcsToOcs(nSmall).x, 0.99995 / len, 1e-12);
  // |N.x| at or above 1/64: the auxiliary axis is Z, so Ax = norm(Z x N) = (0, 1, 0).
  const TPoint3D nLarge(0.02, 0, 0.9998);
  EXPECT_NEAR(UnitX3D.FromWcsToOcs(nLarge).x, 0.0, 1e-12);
  EXPECT_NEAR(UnitY3D.FromWcsToOcs(nLarge).x, 1.0, 1e-12);
  // The squared length of nSmall exceeds 1 by 2.5e-9. If the normal were used without normalising
  // it, the round trip would miss p by more than the tolerance of 1e-12.
  for (const TPoint3D& n : {nSmall, nLarge, TPoint3D(0.6, 0.8, 0), TPoint3D(0, 0, -1)})
    ExpectNear(p.FromWcsToOcs(n).FromOcsToWcs(n), p, 1e-12);  // double, not single, accuracy
}

TEST(Point3D, LineAndSegmentGeometry) {
  // The segment distance goes to the closest point between the ends, the line distance to the
  // endless line. For (6, 0, 0) they are 2 and 0. Both end points belong to the segment. When the
  // ends coincide there is no direction, and the line distance is 0 although the segment distance
  // is sqrt(3).
  struct Case { TPoint3D p, l1, l2; TPoint3D closest; double segDist, lineDist; bool onSegment; };
  const Case cases[] = {
      {{2, 3, 0}, {0, 0, 0}, {4, 0, 0}, {2, 0, 0}, 3, 3, false},
      {{6, 0, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}, 2, 0, false},
      {{-1, 1, 0}, {0, 0, 0}, {4, 0, 0}, {0, 0, 0}, std::sqrt(2.0), 1, false},
      {{1, 0, 0}, {0, 0, 0}, {4, 0, 0}, {1, 0, 0}, 0, 0, true},
      {{4, 0, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}, 0, 0, true},
      {{1, 1, 1}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, std::sqrt(3.0), 0, false},  // coincident ends
  };
  for (const auto& c : cases) {
    ExpectNear(c.p.ClosestPointOnLineSegment(c.l1, c.l2), c.closest);
    EXPECT_NEAR(c.p.DistanceToLineSegment(c.l1, c.l2), c.segDist, 1e-12);
    EXPECT_NEAR(c.p.DistanceToLine(c.l1, c.l2), c.lineDist, 1e-12);
    EXPECT_EQ(c.p.IsOnLineSegment(c.l1, c.l2), c.onSegment);
  }
}

TEST(Point2D, OperationsThatDifferFrom3D) {
  // The zero vector has the angle 0 here, against pi/2 in 3-D. The 2-D angle is also signed, as
  // the -90 degrees below show.
  EXPECT_EQ(TPoint2D(0, 0).AngleInRad(), 0.0);
  EXPECT_DOUBLE_EQ(TPoint2D(-1, 0).AngleInRad(), Pi);
  // The negated +X axis is (-1, -0.0): still the angle pi, never -pi.
  EXPECT_DOUBLE_EQ(TPoint2D(1, 0).Negate().AngleInRad(), Pi);
  EXPECT_DOUBLE_EQ(TPoint2D(0, -3).AngleInDegree(), -90.0);
  // In 2-D the cross product is a single number, the z component of the 3-D one: 10 - 12 = -2. Its
  // sign tells the direction of turn.
  EXPECT_EQ(TPoint2D(2, 3).Cross({4, 5}), 2 * 5 - 3 * 4);
  ExpectNear(TPoint2D(2, 1).Rotate({1, 1}, 90), {1, 2});
  ExpectNear(TPoint2D(1, 1).NewPointPolar(2, 180), {-1, 1});
  ExpectNear(TPoint2D(5, 1).ClosestPointOnLineSegment({0, 0}, {4, 0}), {4, 0});
  ExpectNear(TPoint2D(2, 3).ClosestPointOnLineSegment({0, 0}, {4, 0}), {2, 0});
  // With coincident ends the closest point is that end, whereas PerpendicularToLine in the next
  // line has no line to project on and returns the point itself.
  ExpectNear(TPoint2D(2, 3).ClosestPointOnLineSegment({1, 1}, {1, 1}), {1, 1});
  ExpectNear(TPoint2D(2, 3).PerpendicularToLine({1, 1}, {1, 1}), {2, 3});
  EXPECT_DOUBLE_EQ(TPoint2D(0, 5).DistanceToLineSegment({-1, 1}, {1, 1}), 4.0);
  // The foot of the perpendicular falls beyond the right end, so the distance is measured to (1,
  // 1) and is 2, although the endless line passes through the point.
  EXPECT_DOUBLE_EQ(TPoint2D(3, 1).DistanceToLineSegment({-1, 1}, {1, 1}), 2.0);
  ExpectNear(TPoint2D::Subtract({5, 5}, {1, 2}), {4, 3}, 0);
}

TEST(Point2D, ConversionsBetween2DAnd3D) {
  const auto invalid = static_cast<TConversionStategy2D3D>(7);
  struct Case { TConversionStategy2D3D s; TPoint2D to2D; TPoint3D to3D; };
  // Going to 2-D drops the named coordinate and closes the gap; going to 3-D sets it to 0 and
  // spreads the pair over the other two. An unknown strategy gives zero points and no exception,
  // so a wrong value shows up as lost coordinates.
  const Case cases[] = {
      {csIgnoreX, {2, 3}, {0, 1, 2}},
      {csIgnoreY, {1, 3}, {1, 0, 2}},
      {csIgnoreZ, {1, 2}, {1, 2, 0}},
      {invalid, {0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    ExpectNear(TPoint2D::FromPoint3D({1, 2, 3}, c.s), c.to2D, 0);
    ExpectNear(TPoint3D(1, 2, 3).ToPoint2D(c.s), c.to2D, 0);
    ExpectNear(TPoint2D(1, 2).ToPoint3D(c.s), c.to3D, 0);
  }
  // With a number in place of a strategy, the value becomes z and x and y are kept.
  ExpectNear(TPoint2D(1, 2).ToPoint3D(9.0), {1, 2, 9}, 0);
  const TPoint4D h = TPoint3D(1, 2, 3).ToPoint4d(4);
  EXPECT_EQ(h.w, 4.0);
}

TEST(DblRect, BoundsAreInclusive) {
  // Top is larger than Bottom, so y points upwards. Swapping the two would leave no y that
  // satisfies both bounds.
  const TDblRect r{0, 2, 3, -1};  // Left, Top, Right, Bottom
  for (const TPoint2D& p : {TPoint2D(0, 2), TPoint2D(3, -1), TPoint2D(0, 0), TPoint2D(1.5, 2), TPoint2D(3, 0.5)})
    EXPECT_TRUE(r.IsPoint2DinRect(p)) << p.x << "," << p.y;
  // No tolerance is applied at this size: a point 1e-9 left of the edge is already outside.
  for (const TPoint2D& p : {TPoint2D(-1e-9, 0), TPoint2D(1, 2.000001), TPoint2D(3.1, 0)})
    EXPECT_FALSE(r.IsPoint2DinRect(p)) << p.x << "," << p.y;
  ExpectNear(r.TopLeft(), {0, 2}, 0);
  ExpectNear(r.BottomRight(), {3, -1}, 0);
}

// The segment number is meant for a full circle, and an arc gets its share by sweep: a quarter of
// 8 gives 2 segments and so 3 points. Going clockwise from 0 to pi/2 means the long way round.
TEST(PointUtils, ArcPointCounts) {
  struct Case { double start, end; int segments; bool clockwise; std::size_t count; };
  const Case cases[] = {
      {0, Pi / 2, 8, false, 3},     // Round(8 * 0.25) + 1
      {0, Pi / 2, 8, true, 7},      // sweeps 3*pi/2: Round(6) + 1
      {1, 1, 8, false, 2},          // no sweep: at least two points
      {0, 2 * Pi, 8, false, 8},     // full circle keeps the count
      {0, Pi, 3, false, 3},         // Round(1.5) = 2 (ties to even) + 1
      {0, Pi / 2, 1, false, 2},     // Round(0.25) + 1 = 1, raised to 2
  };
  for (const auto& c : cases)
    EXPECT_EQ(TPointUtils::GetArcPoints(1, c.start, c.end, c.segments, c.clockwise).size(), c.count)
        << c.start << " " << c.end << " " << c.segments << " " << c.clockwise;
  const TPointList quarter = TPointUtils::GetArcPoints({1, 1, 4}, 2, 0, Pi / 2, 8, false);
  // The middle of three points is at 45 degrees: 1 + 2 * cos(45°) = 1 + sqrt(2), with z taken from
  // the centre.
  ExpectNear(quarter[1], {1 + std::sqrt(2.0), 1 + std::sqrt(2.0), 4});
  ExpectNear(quarter[2], {1, 3, 4});
  // The last of the 8 points repeats the first, so the outline has seven chords and not eight.
  const TPointList full = TPointUtils::GetArcPoints(1, 0, 2 * Pi, 8, false);
  ExpectNear(full.back(), full.front());
}

TEST(PointUtils, CirclesPolygonsAndSquares) {
  // A circle of n segments has n + 1 points, because the start is repeated to close it. The
  // polygon and the square below are left open and have just their corners.
  const TPointList c = TPointUtils::GetCirclePoints({1, 2, 3}, 2, 4);
  ASSERT_EQ(c.size(), 5u);
  ExpectNear(c[1], {1, 4, 3});
  ExpectNear(c[4], c[0]);
  const TPointList2D c2 = TPointUtils::GetCirclePoints(TPoint2D(0, 0), 1, 3);
  ASSERT_EQ(c2.size(), 4u);
  ExpectNear(c2[1], {-0.5, std::sqrt(3.0) / 2});
  // The second argument is the diameter: 2 puts the corners at distance 1. The third is the angle
  // of the first corner, here straight up, and the corners follow counter-clockwise.
  const TPointList poly = TPointUtils::GetRegularPolygon(4, 2, Pi / 2);
  ASSERT_EQ(poly.size(), 4u);
  ExpectNear(poly[0], {0, 1, 0});
  ExpectNear(poly[1], {-1, 0, 0});
  // The given point is the centre and 2 the side, so the corners run from 0 to 2, starting at the
  // lower left.
  const TPointList sq = TPointUtils::GetSquarePoints({1, 1, 5}, 2);
  ASSERT_EQ(sq.size(), 4u);
  ExpectNear(sq[0], {0, 0, 5}, 0);
  ExpectNear(sq[2], {2, 2, 5}, 0);
}

TEST(PointUtils, ZeroCountsAreRejected) {
  EXPECT_THROW(TPointUtils::GetCirclePoints(1.0, 0), std::invalid_argument);
  EXPECT_THROW(TPointUtils::GetCirclePoints(TPoint2D(0, 0), 1.0, -3), std::invalid_argument);
  EXPECT_THROW(TPointUtils::GetRegularPolygon(0, 1.0, 0.0), std::invalid_argument);
  TPoint2DList target;
  target.Add(7, 7);
  // The count must be checked before the target is cleared, which the unchanged point count after
  // the error confirms.
  EXPECT_THROW(TPointUtils::GetCirclePoints(target, {0, 0}, 1.0, 0), std::invalid_argument);
  EXPECT_EQ(target.Count(), 1);  // nothing lost on the error
  // A valid call replaces the content: one segment gives two points, and appending would have made
  // three.
  TPointUtils::GetCirclePoints(target, {0, 0}, 1.0, 1);
  EXPECT_EQ(target.Count(), 2);
}

// The Next functions return the nearest coordinate strictly beyond the given one, or the given one
// itself when there is none. A caller stepping through a grid can stop when the value no longer
// changes.
TEST(PointListHelper, ExtremesAndNextCoordinateScans) {
  const TPointList a = {{0, 0, 0}, {100, 5, 0}, {100, 10, 0}, {250, 5, 0}};
  struct Case { const char* name; double actual, expected; };
  // The AtY and AtX forms take the start first and the fixed coordinate second. For y = 5 the row
  // holds x = 100 and 250, so from 0 the next is 100. A start of 100 - 1e-14 counts as 100, which
  // makes the answer 250; without the tolerance the scan would return 100 again. Extremes of an
  // empty list are 0.
  const Case cases[] = {
      {"NextGreaterX past a repeated value", TPointListHelper::NextGreaterX(a, 100), 250},
      {"NextGreaterX at the largest", TPointListHelper::NextGreaterX(a, 250), 250},
      {"NextGreaterX below all", TPointListHelper::NextGreaterX(a, -5), 0},
      {"NextGreaterX within tolerance", TPointListHelper::NextGreaterX(a, 100 - 1e-14), 250},
      {"NextGreaterY", TPointListHelper::NextGreaterY(a, 5), 10},
      {"NextGreaterXAtY", TPointListHelper::NextGreaterXAtY(a, 0, 5), 100},
      {"NextSmallerXAtY ignores other rows", TPointListHelper::NextSmallerXAtY(a, 250, 10), 100},
      {"NextSmallerXAtY none", TPointListHelper::NextSmallerXAtY(a, 100, 10), 100},
      {"NextGreaterYAtX", TPointListHelper::NextGreaterYAtX(a, 5, 100), 10},
      {"NextSmallerYAtX", TPointListHelper::NextSmallerYAtX(a, 10, 100), 5},
      {"MaxX", TPointListHelper::MaxX(a), 250},
      {"MinY", TPointListHelper::MinY(a), 0},
      {"MaxX empty", TPointListHelper::MaxX({}), 0},
      {"MinY empty", TPointList2DHelper::MinY({}), 0},
      {"2D NextSmallerYAtX", TPointList2DHelper::NextSmallerYAtX({{1, 1}, {1, 3}, {2, 2}}, 3, 1), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
  TPointList moved = a;
  // MoveByXYZ changes the list it is given, hence the copy. The functions below return new lists,
  // and a must still hold its first coordinates when they read it.
  TPointListHelper::MoveByXYZ(moved, 1, 2, 3);
  ExpectNear(moved[3], {251, 7, 3}, 0);
  ExpectNear(TPointListHelper::MovedAlong(a, {0, 0, 1}, 2)[0], {0, 0, 2}, 0);
  ExpectNear(TPointListHelper::LoweredZ(a, 1.5)[1], {100, 5, -1.5}, 0);
  ExpectNear(TPointList2DHelper::ToPointListAtZ({{1, 2}}, 3)[0], {1, 2, 3}, 0);
}
