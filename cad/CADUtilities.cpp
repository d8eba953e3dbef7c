/*
 * Stateless geometry helpers: angles, bulge arcs, ellipse points, box corners, and conversions
 * between matrix and vector forms. Most angle work rests on VertexAngle, which yields unsigned
 * degrees; its callers restore the direction by looking at the sign of y. Units differ between
 * functions: VertexAngle and VectorAngleXY return degrees, while GetBulgeArcAngles and the ellipse
 * parameters use radians.
 */
#include "cad/CADUtilities.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "cad/CubePoints.h"
#include "core/FloatCompare.h"

namespace korvant {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2.0 * std::numbers::pi;
constexpr double RadToDeg = 180.0 / std::numbers::pi;
constexpr double DegToRad = std::numbers::pi / 180.0;

// The vector length, inline: the polyline code measures several lengths for each bulge arc.
inline double Length(const TPoint3D& v) { return std::sqrt(v.Norm()); }

}  // namespace

bool SamePoint3D(const TPoint3D& A, const TPoint3D& B, double Tolerance) {
  if (Tolerance == 0.0) Tolerance = 1e-16;
  return std::fabs(A.x - B.x) <= Tolerance && std::fabs(A.y - B.y) <= Tolerance && std::fabs(A.z - B.z) <= Tolerance;
}

// Both ends of the range can occur: exactly 2pi stays 2pi and 0 stays 0, so a full turn is not
// folded to nothing. −pi/2 becomes 3pi/2.
double NormalizeAngleRad(double Angle) {
  if (!std::isfinite(Angle)) throw std::domain_error("NormalizeAngleRad: the angle is not a finite number");
  // Turn by turn is exact for the angles of a drawing; beyond a thousand turns the loop would run
  // (nearly) forever, so the remainder is taken first.
  if (std::fabs(Angle) > 1024.0 * TwoPi) Angle = std::fmod(Angle, TwoPi);
  while (Angle > TwoPi) Angle -= TwoPi;
  while (Angle < 0.0) Angle += TwoPi;
  return Angle;
}

// Angle at V by the law of cosines, 0 to 180 without a sign. For V (0,0), A (1,0), B (0,1) the
// cosine is (1 + 1 − 2) / 2 = 0, hence 90. The clamp matters for points in line, where rounding
// can exceed 1 and acos would return NaN.
double VertexAngle(const TPoint3D& A, const TPoint3D& B, const TPoint3D& V) {
  const double a = Length(V - B);
  const double b = Length(V - A);
  const double c = Length(B - A);
  if (IsZero(a, 1e-12) || IsZero(b, 1e-12)) return 0.0;
  const double cosine = std::clamp((a * a + b * b - c * c) / (2.0 * a * b), -1.0, 1.0);
  return std::acos(cosine) * RadToDeg;
}

double VectorAngleXY(const TPoint3D& V) {
  if (std::fabs(V.x) < 1e-8 && std::fabs(V.y) < 1e-8 && std::fabs(V.z) < 1e-8) return 0.0;
  double L = std::sqrt(V.x * V.x + V.y * V.y);
  // Keeps the helper point on the X axis away from the origin, where VertexAngle would return 0.
  if (L < 1e-5) L = 1.0;
  const double theta = VertexAngle(TPoint3D(L, 0.0, 0.0), V, ZeroPoint3D);
  return V.y < 0.0 ? 360.0 - theta : theta;
}

// Law of sines: P3 sees the chord P1–P2 under theta, and the radius is the chord over twice its
// sine. A chord of 2 seen under 90 degrees gives 1.
double ArcRadiusThreePoints(const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3) {
  const double theta = VertexAngle(P1, P2, P3);
  if (IsZero(theta, 1e-12)) return 0.0;
  return std::fabs(Length(P2 - P1) / (2.0 * std::sin(theta * DegToRad)));
}

// Steps from the chord's middle to the arc's middle, takes the radius from those three points and
// steps back to the centre. For (0,0), (2,0) and bulge 1, s is 1, the arc's middle (1,−1), the
// radius 1 and the centre (1,0). A bulge of 0 leaves Centre and Radius untouched.
bool GetBulgeArcCenter(const TPoint3D& P1, const TPoint3D& P2, TPoint3D& Centre, double& Radius, double Bulge) {
  if (Bulge == 0.0) return false;
  const double chord = Length(P2 - P1);
  const double s = chord * Bulge / 2.0;  // signed distance from the chord's middle to the arc's middle
  const TPoint3D middle = P1.Middle(P2);
  double theta = VertexAngle(TPoint3D(P1.x + chord, P1.y, P1.z), P2, P1);
  if (!(P2.y > P1.y)) theta = 360.0 - theta;
  // Both moves run along the direction left of the chord: the polar steps of TPoint3D.NewPointPolar
  // with its cosine and sine taken once.
  const double left = (theta + 90.0) * DegToRad;
  const double c = std::cos(left);
  const double sn = std::sin(left);
  const auto polar = [c, sn](const TPoint3D& p, double d) { return TPoint3D(p.x + d * c, p.y + d * sn, p.z); };
  const TPoint3D arcMiddle = polar(middle, -s);
  Radius = ArcRadiusThreePoints(P1, P2, arcMiddle);
  Centre = polar(arcMiddle, Bulge > 0.0 ? Radius : -Radius);
  return true;
}

namespace {

// Angle of P about Centre in radians, 0 to 2pi; H is the auxiliary point on the +X ray.
double AngleAbout(const TPoint3D& Centre, const TPoint3D& H, const TPoint3D& P) {
  const double angle = VertexAngle(H, P, Centre) * std::numbers::pi / 180.0;
  return P.y < Centre.y ? TwoPi - angle : angle;
}

}  // namespace

// The angles run counterclockwise from P1 to P2 whatever the bulge's sign, which is not passed in.
// A start of 270 degrees and an end of 90 become 270 and 450, in radians.
void GetBulgeArcAngles(const TPoint3D& Centre, const TPoint3D& P1, const TPoint3D& P2, double& StartAngle,
                       double& EndAngle) {
  const double r = Length(P2 - P1);
  const TPoint3D H(Centre.x + r, Centre.y, Centre.z);
  StartAngle = AngleAbout(Centre, H, P1);
  EndAngle = AngleAbout(Centre, H, P2);
  if (EndAngle < StartAngle) EndAngle += TwoPi;
}

int PointCountForSweep(double aSweep, int aPerTurn, int aFullTurn, double aFullTurnTolerance) {
  if (std::fabs(aSweep - TwoPi) < aFullTurnTolerance) return std::max(aFullTurn, 4);
  const double raw = std::nearbyint(aSweep / TwoPi * aPerTurn);
  // Must come before the cast, since converting a value outside the int range is undefined.
  if (!std::isfinite(raw) || raw > INT_MAX || raw < INT_MIN)
    throw std::domain_error("point count of an arc: the sweep " + std::to_string(aSweep) +
                            " gives no usable number of points");
  return std::max(static_cast<int>(raw), 4);
}

// The parameters are turned back by 90 degrees and the axis angle forward by 90, which cancel out;
// in between, y carries the major axis and x the minor one. For axis (2,0,0), ratio 0.5 and start
// 0, the local point (0,−2) turns into (2,0), the tip of the major axis. A full ellipse gets 33
// points, the last on top of the first.
TPointList GetEllipsePoints(const TPoint3D& MajorAxis, double Ratio, double StartParam, double EndParam) {
  double s = StartParam - Pi / 2.0;
  double e = EndParam - Pi / 2.0;
  if (s > TwoPi && e > TwoPi) {
    s -= TwoPi;
    e -= TwoPi;
  }
  const double sweep = e - s;
  const int n = PointCountForSweep(sweep, 32, 33, 1e-5);
  const double step = sweep / (n - 1);
  const double L = MajorAxis.VectorLength();
  const double turn = (VectorAngleXY(MajorAxis) - 270.0) * DegToRad;
  const double c = std::cos(turn);
  const double sn = std::sin(turn);
  TPointList result(n);
  for (int i = 0; i < n; ++i) {
    const double t = s + i * step;
    const double x = std::cos(t) * Ratio * L;
    const double y = std::sin(t) * L;
    result[i] = {x * c - y * sn, x * sn + y * c, MajorAxis.z};
  }
  return result;
}

TPointList GetEllipsePointsAt(const TPoint3D& Centre, const TPoint3D& MajorAxis, double Ratio, double StartParam,
                              double EndParam) {
  TPointList result = GetEllipsePoints(MajorAxis, Ratio, StartParam, EndParam);
  for (TPoint3D& p : result) p = p + Centre;
  return result;
}

TPoint3D RotatePointXY(const TPoint3D& Centre, const TPoint3D& P, double AngleDeg) {
  if (SamePoint3D(Centre, P, 1e-10)) return Centre;
  // The height is cleared because VectorAngleXY measures in space, where z would change the angle.
  const TPoint3D d = (P - Centre).SetZ(0.0);
  const double r = std::sqrt(d.x * d.x + d.y * d.y);
  return Centre.NewPointPolar(r, VectorAngleXY(d) + AngleDeg);
}

// Even-odd rule: each edge crossing the height of P to its right flips the result. The half-open y
// tests count a shared corner once and skip horizontal edges, and multiplying instead of dividing
// reverses the comparison for falling edges. The last point joins the first by itself; an empty
// polygon gives false.
bool PointInPolygon2D(const TPoint3D& P, const TPointList& Polygon) {
  bool inside = false;
  const std::size_t n = Polygon.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const TPoint3D& pi = Polygon[i];
    const TPoint3D& pj = Polygon[j];
    const double lhs = (pj.y - pi.y) * (P.x - pi.x);
    const double rhs = (P.y - pi.y) * (pj.x - pi.x);
    if (pi.y <= P.y && P.y < pj.y) {
      if (lhs < rhs) inside = !inside;
    } else if (pj.y <= P.y && P.y < pi.y) {
      if (lhs > rhs) inside = !inside;
    }
  }
  return inside;
}

// Takes Max first, unlike GetExtentsCorners and BoxCornerList, so the arguments are swapped here.
TPointList BoxCorners(const TPoint3D& Max, const TPoint3D& Min) { return BoxCornerList(Min, Max); }

TPointList GetTransformedBoxCorners(const TPoint3D& Max, const TPoint3D& Min, const Matrix& M) {
  TPointList result = BoxCornerList(Min, Max);
  for (TPoint3D& p : result) p = p.TransformUnscaled(M);
  return result;
}

TPointList GetExtentsCorners(const TPoint3D& Min, const TPoint3D& Max) { return BoxCornerList(Min, Max); }

void ScreenPointMax(TPoint& Acc, const TPoint& P) {
  if (P.X > Acc.X) Acc.X = P.X;
  if (P.Y > Acc.Y) Acc.Y = P.Y;
}

void ScreenPointMin(TPoint& Acc, const TPoint& P) {
  if (P.X < Acc.X) Acc.X = P.X;
  if (P.Y < Acc.Y) Acc.Y = P.Y;
}

// A null pointer means no transformation: the other matrix is returned alone, and two nulls give
// no matrix rather than the identity.
std::optional<Matrix> CombineMatrices(const Matrix* A, const Matrix* B) {
  if (B == nullptr) return A ? std::optional<Matrix>(*A) : std::nullopt;
  if (A == nullptr) return *B;
  return A->MatrixMultiply(*B);
}

TGLMatrixf MatrixToGLMatrix(const Matrix& M) {
  TGLMatrixf result{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) result[4 * r + c] = static_cast<float>(M.val[r][c]);
  return result;
}

TGLMatrixd MatrixToGLDblMatrix(const Matrix& M) {
  TGLMatrixd result{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) result[4 * r + c] = M.val[r][c];
  return result;
}

Matrix GLMatrixToMatrix(const TGLMatrixf& M) {
  Matrix result;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) result.val[r][c] = M[4 * r + c];
  return result;
}

TAffineVector Point3DToAffineVector(const TPoint3D& P) {
  return {static_cast<float>(P.x), static_cast<float>(P.y), static_cast<float>(P.z)};
}

TPoint3D AffineVectorToPoint3D(const TAffineVector& V) { return {V[0], V[1], V[2]}; }

TPoint3D AffineVectorToPoint3D(const TVectorf& V) { return {V[0], V[1], V[2]}; }

TAffineDblVector Point3DToDblVector(const TPoint3D& P) { return {P.x, P.y, P.z}; }

namespace {

// The inverse is computed in single precision. An exception or a non-finite result, as a matrix
// without an inverse may cause, returns the axis unchanged.
TPoint3D InverseMatrixAxis(const Matrix& M, const TPoint3D& aAxis) {
  try {
    const Matrix inverse = GLMatrixToMatrix(InvertGLMatrix(MatrixToGLMatrix(M)));
    const TPoint3D result = aAxis.Transform(inverse).Normalize();
    if (!std::isfinite(result.x) || !std::isfinite(result.y) || !std::isfinite(result.z)) return aAxis;
    return result;
  } catch (const std::exception&) {
    return aAxis;
  }
}

}  // namespace

TPoint3D InverseMatrixZAxis(const Matrix& M) { return InverseMatrixAxis(M, UnitZ3D); }

TPoint3D InverseMatrixXAxis(const Matrix& M) { return InverseMatrixAxis(M, UnitX3D); }

void OcsMatrixFromExtrusion(const TPoint3D& N, const TPoint3D& P, TPoint3D& Q, Matrix& OcsToWcs, Matrix& WcsToOcs) {
  TPoint3D ax, ay;
  if (TMatrixUtils::OcsAxes(N, ax, ay)) {
    OcsToWcs = TMatrixUtilsLegacy::CreateTransformation(ax, ay, N);
  } else {
    OcsToWcs = IdentityMatrix;
  }
  // Copied first because CADInvert works in place; Q needs the finished inverse.
  WcsToOcs = OcsToWcs;
  WcsToOcs.CADInvert(TinyEpsilon);
  Q = P.Transform(WcsToOcs);
}

TPoint3D WcsToOcsPoint(const TPoint3D& N, const TPoint3D& P) {
  TPoint3D Q;
  Matrix toWcs, toOcs;
  OcsMatrixFromExtrusion(N, P, Q, toWcs, toOcs);
  return Q;
}

}  // namespace korvant
