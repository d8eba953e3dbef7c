// Points and matrices.
#include "core/CADPoints.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/FloatCompare.h"

namespace korvant {

namespace {

constexpr double DegToRad = std::numbers::pi / 180.0;

// Delphi raised on a float division by zero; we keep the failure visible instead of
// letting infinities into results.
double Reciprocal(double s, const char* what) {
  // Only an exact zero is refused; a tiny divisor passes and gives a very large factor.
  if (s == 0.0) throw std::domain_error(std::string(what) + ": division by zero");
  return 1.0 / s;
}

// Accepts the two bounds in either order, so segment ends need no sorting. The comparison has no
// tolerance.
bool InBoxInclusive(double v, double a, double b) {
  return std::min(a, b) <= v && v <= std::max(a, b);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TPoint3D

void TPoint3D::Swap(TPoint3D& A, TPoint3D& B) { std::swap(A, B); }

TPoint3D operator/(const TPoint3D& a, double s) { return a * Reciprocal(s, "TPoint3D /"); }

// One factor of each product is widened first, so products and sum are formed in long double; the
// gain depends on how wide that type is on the platform.
long double TPoint3D::Dot80(const TPoint3D& v) const {
  return static_cast<long double>(x) * v.x + static_cast<long double>(y) * v.y +
         static_cast<long double>(z) * v.z;
}

double TPoint3D::VectorLength() const { return std::sqrt(Norm()); }

// Both points lose the same coordinate, so the distance is measured in one common projection
// plane.
double TPoint3D::Distance2D(const TPoint3D& aDestination, TConversionStategy2D3D aConversionStrategy) const {
  return ToPoint2D(aConversionStrategy).Distance(aDestination.ToPoint2D(aConversionStrategy));
}

// The zero test is exact: a very short vector is still scaled to unit length, and just the zero
// vector comes back as zero.
TPoint3D TPoint3D::Normalize() const {
  const double len = VectorLength();
  if (len == 0.0) return ZeroPoint3D;
  return *this * (1.0 / len);
}

// Tolerant variant: a vector that is zero within the tolerance gives the origin, not a unit vector
// made of rounding noise.
TPoint3D TPoint3D::NormalizeOrOrigin() const {
  if (IsZero(VectorLength())) return ZeroPoint3D;
  return Normalize();
}

// Angle to the +X axis, from 0 to pi and without a sign: (0, 1, 0) and (0, -1, 0) both give pi/2.
// The 2-D version does tell the two sides apart.
double TPoint3D::AngleInRad() const {
  // Rounding can push the normalised component a hair past 1; acos would then give NaN.
  return std::acos(std::clamp(Normalize().x, -1.0, 1.0));
}

double TPoint3D::AngleInDegree() const { return AngleInRad() * 180.0 / std::numbers::pi; }

// Moves within the XY plane, the angle counted from +X towards +Y; z is kept.
TPoint3D TPoint3D::NewPointPolar(double aDistance, double aAngleInDeg) const {
  const double a = aAngleInDeg * DegToRad;
  return {x + aDistance * std::cos(a), y + aDistance * std::sin(a), z};
}

// Rodrigues' formula on the vector from the centre: the part along the axis stays, the rest turns
// by the right-hand rule. The axis may have any length except zero, as it is normalised here.
// Turning (1, 0, 0) about +Z through the origin by 90 degrees gives (0, 1, 0).
TPoint3D TPoint3D::Rotate(const TPoint3D& aCenter, const TPoint3D& aAxis, double aAngleInDeg) const {
  const double a = aAngleInDeg * DegToRad;
  const double c = std::cos(a);
  const double s = std::sin(a);
  const TPoint3D k = aAxis.Normalize();
  const TPoint3D v = *this - aCenter;
  return aCenter + v * c + k.Cross(v) * s + k * (k.Dot(v) * (1.0 - c));
}

// nearbyint follows the current rounding mode; in the default mode halves go to the even
// neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
TPoint3D TPoint3D::Round() const { return {std::nearbyint(x), std::nearbyint(y), std::nearbyint(z)}; }

bool TPoint3D::Equals(const TPoint3D& aCompareTo, float Epsilon) const {
  const double eps = Epsilon;
  return SameValue(x, aCompareTo.x, eps) && SameValue(y, aCompareTo.y, eps) && SameValue(z, aCompareTo.z, eps);
}

TPoint3D TPoint3D::PerpendicularToLine(const TPoint3D& L1, const TPoint3D& L2) const {
  // Coinciding line points give no direction. Returning the point itself makes DistanceToLine 0 in
  // that case.
  if (L1.Equals(L2, 0.0f)) return *this;
  const TPoint3D d = (L2 - L1).Normalize();
  // Foot of the perpendicular on the infinite line; it may lie beyond L1 or L2. For (3, 4, 0) and
  // a line along X through the origin, d.Dot gives 3 and the foot is (3, 0, 0).
  return L1 + d * d.Dot(*this - L1);
}

double TPoint3D::DistanceToLine(const TPoint3D& L1, const TPoint3D& L2) const {
  return Distance(PerpendicularToLine(L1, L2));
}

bool TPoint3D::IsOnLineSegment(const TPoint3D& L1, const TPoint3D& L2) const {
  const TPoint3D a = L1 - *this;
  const TPoint3D b = L2 - *this;
  const double la = a.VectorLength();
  const double lb = b.VectorLength();
  // A point on an end counts as on the segment; leaving here also keeps the division below away
  // from zero lengths.
  if (IsZero(la) || IsZero(lb)) return true;
  // Between the ends the two vectors point in opposite directions, so their cosine is -1. The
  // tolerance applies to this cosine, not to the distance from the line.
  return SameValue(a.Dot(b) / (la * lb), -1.0);
}

TPoint3D TPoint3D::ClosestPointOnLineSegment(const TPoint3D& L1, const TPoint3D& L2) const {
  const TPoint3D f = PerpendicularToLine(L1, L2);
  if (f.IsOnLineSegment(L1, L2)) return f;
  // The foot lies outside the segment, so the nearer end is the answer; at equal distance it is
  // L1.
  return Distance(L2) >= Distance(L1) ? L1 : L2;
}

double TPoint3D::DistanceToLineSegment(const TPoint3D& L1, const TPoint3D& L2) const {
  const TPoint3D f = PerpendicularToLine(L1, L2);
  // The foot is on the line through L1 and L2, so lying within their box means lying between them.
  // When L1 equals L2 the foot is the point itself, and unless it coincides with them the end
  // distances decide.
  if (InBoxInclusive(f.x, L1.x, L2.x) && InBoxInclusive(f.y, L1.y, L2.y) &&
      InBoxInclusive(f.z, L1.z, L2.z))
    return Distance(f);
  return std::min(Distance(L1), Distance(L2));
}

// Row-vector convention: the point multiplies the matrix from the left and row 3 holds the
// translation. The fourth column is not read.
TPoint3D TPoint3D::Transform(const Matrix& m) const {
  const auto& v = m.val;
  return {x * v[0][0] + y * v[1][0] + z * v[2][0] + v[3][0],
          x * v[0][1] + y * v[1][1] + z * v[2][1] + v[3][1],
          x * v[0][2] + y * v[1][2] + z * v[2][2] + v[3][2]};
}

TPoint3D TPoint3D::TransformUnscaled(const Matrix& m) const {
  const auto& v = m.val;
  // The homogeneous coordinate from the fourth column. It is 1 for an affine matrix, where the
  // result equals Transform; a zero raises an error.
  const double w = x * v[0][3] + y * v[1][3] + z * v[2][3] + v[3][3];
  return Transform(m) * Reciprocal(w, "TPoint3D.TransformUnscaled");
}

// Inverts a copy, so the caller's matrix is unchanged. CADInvert turns a matrix with a near-zero
// determinant into the identity, and the point then comes back unmoved.
TPoint3D TPoint3D::UnTransform(const Matrix& aMatrix) const {
  Matrix inverse = aMatrix;
  inverse.CADInvert(TinyEpsilon);
  return Transform(inverse);
}

TPoint3D TPoint3D::UnTransformUnscaled(const Matrix& aMatrix) const {
  Matrix inverse = aMatrix;
  inverse.CADInvert(TinyEpsilon);
  return TransformUnscaled(inverse);
}

namespace {

// The arbitrary-axis rule of the drawing exchange format; the identity for the Z axis.
Matrix OcsMatrix(const TPoint3D& n) {
  TPoint3D ax, ay;
  if (!TMatrixUtils::OcsAxes(n, ax, ay)) return IdentityMatrix;
  // With the axes as columns, Transform yields the dot products with ax, ay and n, that is world
  // to object coordinates. For n = (0, 0, -1) the axes are (-1, 0, 0) and (0, 1, 0), so (1, 2, 3)
  // becomes (-1, 2, -3). n is used as given and should have unit length.
  return TMatrixUtils::TransformationMatrix(ax, ay, n);
}

}  // namespace

TPoint3D TPoint3D::FromWcsToOcs(const TPoint3D& aOcsAxis) const { return Transform(OcsMatrix(aOcsAxis)); }

// Uses the inverse of the matrix FromWcsToOcs applies, so the two calls undo each other.
TPoint3D TPoint3D::FromOcsToWcs(const TPoint3D& aOcsAxis) const { return UnTransform(OcsMatrix(aOcsAxis)); }

TPoint4D TPoint3D::ToPoint4d(double w) const { return {x, y, z, w}; }

TPoint2D TPoint3D::ToPoint2D(TConversionStategy2D3D aConversionStrategy) const {
  return TPoint2D::FromPoint3D(*this, aConversionStrategy);
}

TPoint3D TransformPointAffine(const TPoint3D& aPoint, const Matrix& aMatrix) { return aPoint.Transform(aMatrix); }

TPoint3D TransformPointProjective(const TPoint3D& aPoint, const Matrix& aMatrix) {
  return aPoint.TransformUnscaled(aMatrix);
}

// ---------------------------------------------------------------------------------------------
// TPoint2D

void TPoint2D::Swap(TPoint2D& A, TPoint2D& B) { std::swap(A, B); }

TPoint2D operator/(const TPoint2D& a, double s) { return a * Reciprocal(s, "TPoint2D /"); }

double TPoint2D::VectorLength() const { return std::sqrt(Norm()); }

TPoint2D TPoint2D::Normalize() const {
  const double len = VectorLength();
  if (len == 0.0) return ZeroPoint2D;
  return *this * (1.0 / len);
}

TPoint2D TPoint2D::NormalizeOrOrigin() const {
  if (IsZero(VectorLength())) return ZeroPoint2D;
  return Normalize();
}

double TPoint2D::AngleInRad() const {
  // A vector of practically no length has no meaningful direction and reports 0.
  if (IsZero(y) && IsZero(x)) return 0.0;
  // y + 0.0 turns a negative zero into +0, so a vector along -X (for example a negated +X)
  // gives pi, not -pi: the result stays in (-pi, pi].
  return std::atan2(y + 0.0, x);
}

double TPoint2D::AngleInDegree() const { return AngleInRad() * 180.0 / std::numbers::pi; }

TPoint2D TPoint2D::NewPointPolar(double aDistance, double aAngleInDegree) const {
  const double a = aAngleInDegree / 180.0 * std::numbers::pi;
  return {x + aDistance * std::cos(a), y + aDistance * std::sin(a)};
}

// Positive angles turn counter-clockwise, from +X towards +Y.
TPoint2D TPoint2D::Rotate(const TPoint2D& aCenter, double aAngleInDeg) const {
  const double a = aAngleInDeg * DegToRad;
  const double c = std::cos(a);
  const double s = std::sin(a);
  const TPoint2D v = *this - aCenter;
  return {aCenter.x + v.x * c - v.y * s, aCenter.y + v.x * s + v.y * c};
}

bool TPoint2D::Equals(const TPoint2D& aCompareTo, float Epsilon) const {
  // The differences are formed in long double before they are compared with the widened tolerance.
  const long double eps = Epsilon;
  return IsZero(static_cast<long double>(x) - aCompareTo.x, eps) &&
         IsZero(static_cast<long double>(y) - aCompareTo.y, eps);
}

TPoint2D TPoint2D::PerpendicularToLine(const TPoint2D& L1, const TPoint2D& L2) const {
  // As in 3-D, a line without direction returns the point itself.
  if (L1 == L2) return *this;
  const TPoint2D d = (L2 - L1).Normalize();
  return L1 + d * d.Dot(*this - L1);
}

double TPoint2D::DistanceToLine(const TPoint2D& L1, const TPoint2D& L2) const {
  return Distance(PerpendicularToLine(L1, L2));
}

bool TPoint2D::IsOnLineSegment(const TPoint2D& L1, const TPoint2D& L2) const {
  const TPoint2D a = L1 - *this;
  const TPoint2D b = L2 - *this;
  const double la = a.VectorLength();
  const double lb = b.VectorLength();
  if (IsZero(la) || IsZero(lb)) return true;
  return SameValue(a.Dot(b) / (la * lb), -1.0);
}

TPoint2D TPoint2D::ClosestPointOnLineSegment(const TPoint2D& L1, const TPoint2D& L2) const {
  const TPoint2D f = PerpendicularToLine(L1, L2);
  // The tolerant segment test accepts a foot that rounding has moved slightly past an end.
  if (f.IsOnLineSegment(L1, L2)) return f;
  return Distance(L2) >= Distance(L1) ? L1 : L2;
}

double TPoint2D::DistanceToLineSegment(const TPoint2D& L1, const TPoint2D& L2) const {
  const TPoint2D f = PerpendicularToLine(L1, L2);
  if (InBoxInclusive(f.x, L1.x, L2.x) && InBoxInclusive(f.y, L1.y, L2.y)) return Distance(f);
  return std::min(Distance(L1), Distance(L2));
}

TPoint2D TPoint2D::FromPoint3D(const TPoint3D& p, TConversionStategy2D3D aConversionStrategy) {
  switch (aConversionStrategy) {
    case csIgnoreX: return {p.y, p.z};
    case csIgnoreY: return {p.x, p.z};
    case csIgnoreZ: return {p.x, p.y};
  }
  // Reached only for a value outside the three strategies.
  return ZeroPoint2D;
}

// Puts 0 into the coordinate that FromPoint3D drops under the same strategy, so going to 2-D and
// back loses just that one.
TPoint3D TPoint2D::ToPoint3D(TConversionStategy2D3D aConversionStrategy) const {
  switch (aConversionStrategy) {
    case csIgnoreX: return {0.0, x, y};
    case csIgnoreY: return {x, 0.0, y};
    case csIgnoreZ: return {x, y, 0.0};
  }
  return ZeroPoint3D;
}

// ---------------------------------------------------------------------------------------------
// Matrix

Matrix Matrix::MatrixMultiply(const Matrix& aMatrix) const {
  // Collected in a separate matrix, so aMatrix may be this very object. With row vectors the left
  // factor acts first: a translation by (3, 0, 0) times a scaling by 2 takes (1, 0, 0) to (4, 0,
  // 0) and then to (8, 0, 0).
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += val[i][k] * aMatrix.val[k][j];
      r.val[i][j] = s;
    }
  return r;
}

namespace {

// The 3x3 minor of m without row `row` and column `col`, expanded along its first row.
double Minor3(const double (&m)[4][4], int row, int col) {
  // The row and column indices that remain; leaving out row 1 gives r = 0, 2, 3.
  int r[3], c[3];
  for (int i = 0, k = 0; i < 4; ++i)
    if (i != row) r[k++] = i;
  for (int j = 0, k = 0; j < 4; ++j)
    if (j != col) c[k++] = j;
  auto at = [&](int i, int j) { return m[r[i]][c[j]]; };
  return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
         at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
         at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

}  // namespace

double Matrix::Determinant() const {
  return val[0][0] * Minor3(val, 0, 0) - val[0][1] * Minor3(val, 0, 1) + val[0][2] * Minor3(val, 0, 2) -
         val[0][3] * Minor3(val, 0, 3);
}

void Matrix::CADInvert(float Epsilon) {
  const double det = Determinant();
  // The threshold is absolute and depends on scale: a uniform scaling by 0.001 has a determinant
  // of only 1e-9. Below it the matrix becomes the identity and the caller gets no signal.
  if (std::fabs(det) < static_cast<double>(Epsilon)) {
    *this = IdentityMatrix;
    return;
  }
  // The adjugate from the full-precision entries: callers expect inverse * matrix to be the
  // identity to double accuracy.
  Matrix adj;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const double sign = ((i + j) % 2 == 0) ? 1.0 : -1.0;
      // Row and column are swapped in the call because the adjugate is the transposed cofactor
      // matrix.
      adj.val[i][j] = sign * Minor3(val, j, i);
    }
  const double inv = 1.0 / det;
  for (auto& row : adj.val)
    for (double& e : row) e *= inv;
  *this = adj;
}

// ---------------------------------------------------------------------------------------------
// TMatrixUtils

pMatrix TMatrixUtils::Allocate_Matrix() { return std::make_unique<Matrix>(IdentityMatrix); }

// Writes the axes into the columns, so Transform projects a point onto them. For orthonormal axes
// this is the inverse of CreateTransformation, which writes them into rows.
Matrix TMatrixUtils::TransformationMatrix(const TPoint3D& ax, const TPoint3D& ay, const TPoint3D& az) {
  Matrix m = IdentityMatrix;
  const TPoint3D* axes[3] = {&ax, &ay, &az};
  for (int col = 0; col < 3; ++col) {
    m.val[0][col] = axes[col]->x;
    m.val[1][col] = axes[col]->y;
    m.val[2][col] = axes[col]->z;
  }
  return m;
}

bool TMatrixUtils::OcsAxes(const TPoint3D& n, TPoint3D& aAxisX, TPoint3D& aAxisY) {
  // For the Z axis the outputs stay untouched; the caller must use the identity instead.
  if (n.Equals(UnitZ3D, 0.0f)) return false;
  constexpr double limit = 1.0 / 64.0;
  // Close to the Z axis the cross product with Z would almost vanish, so Y serves as the helper
  // there.
  const TPoint3D w = (std::fabs(n.x) >= limit || std::fabs(n.y) >= limit) ? UnitZ3D : UnitY3D;
  aAxisX = w.Cross(n).Normalize();
  aAxisY = n.Cross(aAxisX).Normalize();
  return true;
}

// Takes radians, unlike the Rotate methods. The matrix is laid out for row vectors: about +Z by 90
// degrees val[0][1] is 1, so Transform takes (1, 0, 0) to (0, 1, 0), as Rotate does.
Matrix TMatrixUtils::RotateMatrix(long double AngleInRad, const TPoint3D& aAxis) {
  const TPoint3D u = aAxis.Normalize();
  const double c = static_cast<double>(std::cos(AngleInRad));
  const double s = static_cast<double>(std::sin(AngleInRad));
  const double t = 1.0 - c;
  const double x = u.x, y = u.y, z = u.z;
  Matrix m = IdentityMatrix;
  m.val[0][0] = c + x * x * t;
  m.val[0][1] = x * y * t + z * s;
  m.val[0][2] = x * z * t - y * s;
  m.val[1][0] = x * y * t - z * s;
  m.val[1][1] = c + y * y * t;
  m.val[1][2] = y * z * t + x * s;
  m.val[2][0] = x * z * t + y * s;
  m.val[2][1] = y * z * t - x * s;
  m.val[2][2] = c + z * z * t;
  return m;
}

Matrix TMatrixUtils::ScaleMatrix(double aFactor) { return ScaleMatrix(TPoint3D(aFactor, aFactor, aFactor)); }

// Scales about the origin. A zero factor makes the matrix singular, and it can no longer be
// inverted.
Matrix TMatrixUtils::ScaleMatrix(const TPoint3D& p) {
  Matrix m = IdentityMatrix;
  m.val[0][0] = p.x;
  m.val[1][1] = p.y;
  m.val[2][2] = p.z;
  return m;
}

Matrix TMatrixUtils::TranslateMatrix(const TPoint3D& aDirection) {
  Matrix m = IdentityMatrix;
  // Row 3 is where Transform reads the offset.
  m.val[3][0] = aDirection.x;
  m.val[3][1] = aDirection.y;
  m.val[3][2] = aDirection.z;
  return m;
}

// Axes as rows: Transform then builds x * ax + y * ay + z * az, which leads from the axes' own
// coordinates to the surrounding system.
Matrix TMatrixUtilsLegacy::CreateTransformation(const TPoint3D& ax, const TPoint3D& ay, const TPoint3D& az) {
  Matrix m = IdentityMatrix;
  const TPoint3D* axes[3] = {&ax, &ay, &az};
  for (int row = 0; row < 3; ++row) {
    m.val[row][0] = axes[row]->x;
    m.val[row][1] = axes[row]->y;
    m.val[row][2] = axes[row]->z;
  }
  return m;
}

// Takes the cosine and sine ready-made and does not check that they belong together. The sine
// signs are the reverse of RotateMatrix, here and in the Y and Z versions, so Transform turns the
// other way.
Matrix TMatrixUtilsLegacy::XRotateMatrix(double cos_a, double sin_a) {
  Matrix m = IdentityMatrix;
  m.val[1][1] = cos_a;
  m.val[1][2] = -sin_a;
  m.val[2][1] = sin_a;
  m.val[2][2] = cos_a;
  return m;
}

Matrix TMatrixUtilsLegacy::YRotateMatrix(double cos_a, double sin_a) {
  Matrix m = IdentityMatrix;
  m.val[0][0] = cos_a;
  m.val[0][2] = sin_a;
  m.val[2][0] = -sin_a;
  m.val[2][2] = cos_a;
  return m;
}

Matrix TMatrixUtilsLegacy::ZRotateMatrix(double cos_a, double sin_a) {
  Matrix m = IdentityMatrix;
  m.val[0][0] = cos_a;
  // With cosine 0 and sine 1, Transform takes (1, 0, 0) to (0, -1, 0), where RotateMatrix about +Z
  // gives (0, 1, 0).
  m.val[0][1] = -sin_a;
  m.val[1][0] = sin_a;
  m.val[1][1] = cos_a;
  return m;
}

}  // namespace korvant
