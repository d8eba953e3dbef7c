// Geometry helpers: angles, bulge arcs, ellipses, plan rotation, point in polygon, box corners,
// optional matrices, GL matrices and the object coordinate system of an extrusion.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "cad/CADUtilities.h"
#include "cad/GLVectorMath.h"
#include "core/CoreTestSupport.h"

namespace korvant {
namespace {

using std::numbers::pi;

TEST(CADUtilities, NormalizeAngleRadWorkedValues) {
  EXPECT_DOUBLE_EQ(NormalizeAngleRad(-pi / 2), 3 * pi / 2);
  EXPECT_EQ(NormalizeAngleRad(2 * pi), 2 * pi);  // 2pi itself stays
  EXPECT_NEAR(NormalizeAngleRad(5 * pi), pi, 1e-15);
  EXPECT_EQ(NormalizeAngleRad(0.0), 0.0);
}

TEST(CADUtilities, NormalizeAngleRadNeverLoopsForever) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_THROW(NormalizeAngleRad(inf), std::domain_error);
  EXPECT_THROW(NormalizeAngleRad(-inf), std::domain_error);
  EXPECT_THROW(NormalizeAngleRad(std::numeric_limits<double>::quiet_NaN()), std::domain_error);
  for (double huge : {1e300, -1e300, 1e17}) {
    const double a = NormalizeAngleRad(huge);
    EXPECT_GE(a, 0.0) << huge;
    EXPECT_LE(a, 2 * pi) << huge;
  }
}

TEST(CADUtilities, VertexAndVectorAngles) {
  EXPECT_DOUBLE_EQ(VertexAngle({1, 0, 0}, {0, 1, 0}, {0, 0, 0}), 90.0);
  EXPECT_EQ(VertexAngle({0, 0, 0}, {0, 1, 0}, {0, 0, 0}), 0.0);  // A on V
  EXPECT_DOUBLE_EQ(VertexAngle({2, 0, 0}, {-3, 0, 0}, {0, 0, 0}), 180.0);
  struct Case {
    TPoint3D v;
    double degrees;
  };
  const Case cases[] = {
      {{0, -1, 0}, 270}, {{-1, 0, 0}, 180}, {{0, 0, 1}, 90},  // z takes part: the spatial angle to X
      {{1e-9, 0, 0}, 0}, {{1, 1, 0}, 45},   {{1, -1, 0}, 315}, {{1, 0, 1}, 45},
  };
  for (const Case& c : cases) EXPECT_NEAR(VectorAngleXY(c.v), c.degrees, 1e-12) << c.v.x << "," << c.v.y << "," << c.v.z;
}

TEST(CADUtilities, SamePointAndArcRadius) {
  EXPECT_TRUE(SamePoint3D({1, 2, 3}, {1, 2, 3}, 0));
  EXPECT_FALSE(SamePoint3D({1, 2, 3}, {1, 2, 3 + 1e-15}, 0));  // 0 stands for 1e-16
  EXPECT_TRUE(SamePoint3D({1, 2, 3}, {1.05, 2, 3}, 0.1));
  EXPECT_NEAR(ArcRadiusThreePoints({0, 0, 0}, {2, 0, 0}, {1, 1, 0}), 1.0, 1e-12);
  EXPECT_EQ(ArcRadiusThreePoints({0, 0, 0}, {2, 0, 0}, {0, 0, 0}), 0.0);
}

TEST(CADUtilities, RotatePointXYKeepsTheCentresZ) {
  ExpectNear(RotatePointXY({0, 0, 0}, {1, 0, 5}, 90), {0, 1, 0});
  ExpectNear(RotatePointXY({1, 1, 2}, {2, 1, 0}, 180), {0, 1, 2});
  ExpectNear(RotatePointXY({1, 1, 2}, {1, 1, 2 + 1e-11}, 45), {1, 1, 2}, 0);  // the centre itself
}

TEST(CADUtilities, BulgeArcCentres) {
  struct Case {
    TPoint3D p1, p2;
    double bulge;
    TPoint3D centre;
    double radius;
  };
  const double quarter = std::tan(pi / 8);  // a quarter circle: tan(90deg / 4)
  const Case cases[] = {
      {{0, 0, 0}, {2, 0, 0}, 1, {1, 0, 0}, 1},         // half circle below the chord
      {{0, 0, 0}, {2, 0, 0}, -1, {1, 0, 0}, 1},        // half circle above it
      {{1, 0, 3}, {0, 1, 3}, quarter, {0, 0, 3}, 1},   // counter-clockwise quarter about the origin
      {{0, 1, 0}, {1, 0, 0}, -quarter, {0, 0, 0}, 1},  // clockwise quarter
  };
  for (const Case& c : cases) {
    TPoint3D centre;
    double radius = 0;
    EXPECT_TRUE(GetBulgeArcCenter(c.p1, c.p2, centre, radius, c.bulge));
    ExpectNear(centre, c.centre, 1e-12);
    EXPECT_NEAR(radius, c.radius, 1e-12);
  }
  TPoint3D centre{7, 8, 9};
  double radius = 4;
  EXPECT_FALSE(GetBulgeArcCenter({0, 0, 0}, {2, 0, 0}, centre, radius, 0.0));
  ExpectNear(centre, {7, 8, 9}, 0);
  EXPECT_EQ(radius, 4);
}

TEST(CADUtilities, BulgeArcAngles) {
  double s = 0, e = 0;
  GetBulgeArcAngles({1, 0, 0}, {0, 0, 0}, {2, 0, 0}, s, e);
  EXPECT_NEAR(s, pi, 1e-12);
  EXPECT_NEAR(e, 2 * pi, 1e-12);
  GetBulgeArcAngles({0, 0, 0}, {0, -1, 0}, {1, 0, 0}, s, e);  // 270deg to 0deg: the end moves past 2pi
  EXPECT_NEAR(s, 3 * pi / 2, 1e-12);
  EXPECT_NEAR(e, 2 * pi, 1e-12);
}

TEST(CADUtilities, EllipsePoints) {
  const TPointList full = GetEllipsePoints({2, 0, 0}, 0.5, 0, 2 * pi);
  ASSERT_EQ(full.size(), 33u);
  ExpectNear(full.front(), {2, 0, 0});
  ExpectNear(full.back(), {2, 0, 0});
  ExpectNear(full[8], {0, 1, 0});
  const TPointList quarter = GetEllipsePoints({2, 0, 0}, 0.5, 0, pi / 2);
  ASSERT_EQ(quarter.size(), 8u);
  ExpectNear(quarter.back(), {0, 1, 0});
  // Major axis along +Y: t = 0 is the major axis, t = pi/2 the minor axis (-1, 0), both moved by the centre.
  const TPointList turned = GetEllipsePointsAt({10, 0, 3}, {0, 2, 0}, 0.5, 0, 2 * pi);
  ASSERT_EQ(turned.size(), 33u);
  ExpectNear(turned[0], {10, 2, 3});
  ExpectNear(turned[8], {9, 0, 3});
  // Every point takes the major axis's z; the length of the axis counts its z as well.
  for (const TPoint3D& q : GetEllipsePoints({3, 0, 4}, 1, 0, pi)) {
    EXPECT_EQ(q.z, 4.0);
    EXPECT_NEAR(std::hypot(q.x, q.y), 5.0, 1e-12);
  }
  const TPointList tiny = GetEllipsePoints({2, 0, 0}, 0.5, 0, 0.01);
  EXPECT_EQ(tiny.size(), 4u);  // at least four points
  EXPECT_THROW(GetEllipsePoints({2, 0, 0}, 0.5, 0, std::numeric_limits<double>::quiet_NaN()), std::domain_error);
}

TEST(CADUtilities, PointInPolygonOnTheUnitSquare) {
  const TPointList square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  struct Case {
    TPoint3D p;
    bool inside;
  };
  const Case cases[] = {
      {{0.5, 0.5, 0}, true}, {{1, 0.5, 0}, false}, {{0, 0.5, 0}, true}, {{0.5, 1, 0}, false},
      {{0.5, 0, 0}, true},   {{2, 0.5, 0}, false}, {{0.5, 0.5, 9}, true},  // z plays no part
  };
  for (const Case& c : cases) EXPECT_EQ(PointInPolygon2D(c.p, square), c.inside) << c.p.x << "," << c.p.y;
  EXPECT_FALSE(PointInPolygon2D({0, 0, 0}, {}));
}

TEST(CADUtilities, BoxCornersAndScreenExtremes) {
  const TPointList corners = BoxCorners({2, 4, 6}, {1, 3, 5});
  ExpectNear(corners[1], {2, 3, 5}, 0);
  ExpectNear(corners[6], {1, 4, 6}, 0);
  const TPointList extents = GetExtentsCorners({1, 3, 5}, {2, 4, 6});
  for (int i = 0; i < 8; ++i) ExpectNear(extents[i], corners[i], 0);

  Matrix perspective = IdentityMatrix;
  perspective.val[0][3] = 1.0;  // w = x + 1
  const TPointList projected = GetTransformedBoxCorners({1, 1, 1}, {0, 0, 0}, perspective);
  ExpectNear(projected[7], {0.5, 0.5, 0.5});
  ExpectNear(projected[6], {0, 1, 1});
  Matrix flat = IdentityMatrix;
  flat.val[3][3] = 0.0;  // corner 0 lands at w = 0
  EXPECT_THROW(GetTransformedBoxCorners({1, 1, 1}, {0, 0, 0}, flat), std::domain_error);

  TPoint hi{0, 10}, lo{0, 10};
  ScreenPointMax(hi, {5, -3});
  ScreenPointMin(lo, {5, -3});
  EXPECT_EQ(hi, (TPoint{5, 10}));
  EXPECT_EQ(lo, (TPoint{0, -3}));
}

TEST(CADUtilities, CombineMatricesHoldsTwoProductsAtOnce) {
  const Matrix move = TMatrixUtils::TranslateMatrix({1, 0, 0});
  const Matrix scale = TMatrixUtils::ScaleMatrix(2.0);
  EXPECT_FALSE(CombineMatrices(nullptr, nullptr).has_value());
  EXPECT_EQ(CombineMatrices(&move, nullptr)->val[3][0], 1.0);
  EXPECT_EQ(CombineMatrices(nullptr, &scale)->val[0][0], 2.0);
  const auto moveThenScale = CombineMatrices(&move, &scale);
  const auto scaleThenMove = CombineMatrices(&scale, &move);
  EXPECT_EQ(moveThenScale->val[3][0], 2.0);  // (x + 1) * 2
  EXPECT_EQ(scaleThenMove->val[3][0], 1.0);  // 2x + 1
}

TEST(CADUtilities, GLMatricesTakeOurRowsInOrder) {
  Matrix m = TMatrixUtils::TranslateMatrix({7, 8, 9});
  m.val[0][1] = 0.1;
  const TGLMatrixf gl = MatrixToGLMatrix(m);
  EXPECT_EQ(gl[12], 7.0f);  // glMultMatrix takes the translation at 12 to 14
  EXPECT_EQ(gl[14], 9.0f);
  EXPECT_EQ(gl[1], 0.1f);
  EXPECT_EQ(MatrixToGLDblMatrix(m)[1], 0.1);
  const Matrix back = GLMatrixToMatrix(gl);
  EXPECT_EQ(back.val[3][1], 8.0);
  EXPECT_EQ(back.val[0][1], static_cast<double>(0.1f));
  ExpectNear(AffineVectorToPoint3D(Point3DToAffineVector({1.5, -2, 3})), {1.5, -2, 3}, 0);
  ExpectNear(AffineVectorToPoint3D(TVectorf{1, 2, 3, 4}), {1, 2, 3}, 0);
  EXPECT_EQ(Point3DToDblVector({0.1, 0, 0})[0], 0.1);
}

TEST(GLVectorMath, InversionInSinglePrecision) {
  TGLMatrixf scale = IdentityGLMatrixf;
  scale[0] = scale[5] = scale[10] = 2.0f;
  scale[12] = 4.0f;
  const TGLMatrixf inv = InvertGLMatrix(scale);
  EXPECT_EQ(inv[0], 0.5f);
  EXPECT_EQ(inv[12], -2.0f);
  // The threshold is the subnormal 1e-40: a determinant of 1e-33 still inverts, 1e-42 does not.
  TGLMatrixf small = IdentityGLMatrixf;
  small[0] = small[5] = small[10] = 1e-11f;
  EXPECT_NEAR(InvertGLMatrix(small)[0], 1e11f, 1e5f);
  small[0] = small[5] = small[10] = 1e-14f;
  EXPECT_EQ(InvertGLMatrix(small), IdentityGLMatrixf);
  EXPECT_EQ(InvertGLMatrix(TGLMatrixf{}), IdentityGLMatrixf);
}

TEST(GLVectorMath, AffineHelpers) {
  TGLMatrixf m = IdentityGLMatrixf;
  m[15] = 2.0f;
  const TAffineVector v = AffineVectorTransformW({2, 4, 6}, m);
  EXPECT_EQ(v, (TAffineVector{1, 2, 3}));
  m[15] = 0.0f;
  EXPECT_THROW(AffineVectorTransformW({0, 0, 0}, m), std::domain_error);
  TAffineVector hi{0, 0, 0}, lo{0, 0, 0};
  AffineVectorMax(hi, {1, -1, 2});
  AffineVectorMin(lo, {1, -1, 2});
  EXPECT_EQ(hi, (TAffineVector{1, 0, 2}));
  EXPECT_EQ(lo, (TAffineVector{0, -1, 0}));
}

TEST(CADUtilities, InverseMatrixAxes) {
  // A quarter turn about X carries Y onto Z, so its inverse carries Z back onto Y.
  const Matrix turn = TMatrixUtils::RotateMatrix(pi / 2, UnitX3D);
  ExpectNear(InverseMatrixZAxis(turn), {0, 1, 0}, 1e-6);
  ExpectNear(InverseMatrixXAxis(turn), {1, 0, 0}, 1e-6);
  // The point is transformed with the fourth row: a shift by 5 along Z turns (0,0,1) into (0,0,-4).
  ExpectNear(InverseMatrixZAxis(TMatrixUtils::TranslateMatrix({0, 0, 5})), {0, 0, -1}, 1e-6);
  ExpectNear(InverseMatrixZAxis(Matrix{}), {0, 0, 1}, 0);  // singular: the identity
}

TEST(CADUtilities, ObjectCoordinatesOfAnExtrusion) {
  const TPoint3D p{1, 2, 3};
  ExpectNear(WcsToOcsPoint({0, 0, 1}, p), p, 0);
  ExpectNear(WcsToOcsPoint({0, 0, -1}, p), {-1, 2, -3});  // Ax = (-1,0,0), Ay = (0,1,0)
  ExpectNear(WcsToOcsPoint({1, 0, 0}, p), {2, 3, 1});     // Ax = (0,1,0), Ay = (0,0,1)
  TPoint3D q;
  Matrix toWcs, toOcs;
  OcsMatrixFromExtrusion({0, 0, -1}, p, q, toWcs, toOcs);
  ExpectNear(q.Transform(toWcs), p);
  EXPECT_EQ(toWcs.val[0][0], -1.0);  // rows Ax, Ay, N
  EXPECT_EQ(toWcs.val[2][2], -1.0);
  // An unnormalised N (|N|^2 = 0.94) enters the matrix as it is; its inverse divides p.N by |N|^2.
  const TPoint3D n{0.3, -0.2, 0.9};
  ExpectNear(WcsToOcsPoint(n, p), p.FromWcsToOcs(n).Scale(1, 1, 1 / 0.94), 1e-12);
}

}  // namespace
}  // namespace korvant
