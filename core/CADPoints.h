#pragma once
// Value types of all geometry: 3-D, 2-D and homogeneous points (also used as vectors), the 4x4
// matrix for row vectors, the rectangle, point arrays with their helpers and the matrix and
// outline factories. Points map as [x y z 1] * M, so M1.MatrixMultiply(M2) applies M1 first.

#include <cstdint>
#include <memory>
#include <vector>

namespace korvant {

// The tolerance of exact-looking comparisons: 1E-40 held as a 32-bit float, which is the
// subnormal 9.99994610111476e-41. It must not be flushed to zero.
inline constexpr float TinyEpsilon = 1E-40f;

// Which coordinate is dropped when a 3-D point becomes 2-D (or set to 0 the other way round).
enum TConversionStategy2D3D : std::uint8_t { csIgnoreX, csIgnoreY, csIgnoreZ };

struct TPoint2D;
struct TPoint4D;
struct Matrix;

struct TPoint3D {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr TPoint3D() = default;
  constexpr TPoint3D(double aX, double aY, double aZ) : x(aX), y(aY), z(aZ) {}
  static constexpr TPoint3D Make(double aX, double aY, double aZ) { return {aX, aY, aZ}; }
  static constexpr TPoint3D Create(double aX, double aY, double aZ) { return {aX, aY, aZ}; }
  void Assign(const TPoint3D& aSource) { *this = aSource; }
  static void Swap(TPoint3D& A, TPoint3D& B);

  friend TPoint3D operator+(const TPoint3D& a, const TPoint3D& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend TPoint3D operator-(const TPoint3D& a, const TPoint3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend TPoint3D operator*(const TPoint3D& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
  friend TPoint3D operator*(double s, const TPoint3D& a) { return {a.x * s, a.y * s, a.z * s}; }
  // Throws std::domain_error for a divisor of 0 instead of producing infinities.
  friend TPoint3D operator/(const TPoint3D& a, double s);
  TPoint3D operator-() const { return {-x, -y, -z}; }
  TPoint3D operator+() const { return *this; }
  // Tolerant: Equals(b, 0).
  friend bool operator==(const TPoint3D& a, const TPoint3D& b) { return a.Equals(b, 0.0f); }

  TPoint3D Add(const TPoint3D& aPointToAdd) const { return *this + aPointToAdd; }
  TPoint3D Add(double aX, double aY, double aZ) const { return {x + aX, y + aY, z + aZ}; }
  TPoint3D Subtract(const TPoint3D& aPointToSubtract) const { return *this - aPointToSubtract; }
  TPoint3D SubtractFrom(const TPoint3D& aPointToSubtractFrom) const { return aPointToSubtractFrom - *this; }
  TPoint3D VectorTo(const TPoint3D& aDestination) const { return aDestination - *this; }
  TPoint3D IncX(double aIncreaseBy) const { return {x + aIncreaseBy, y, z}; }
  TPoint3D IncY(double aIncreaseBy) const { return {x, y + aIncreaseBy, z}; }
  TPoint3D IncZ(double aIncreaseBy) const { return {x, y, z + aIncreaseBy}; }
  TPoint3D DecX(double aDecreaseBy) const { return {x - aDecreaseBy, y, z}; }
  TPoint3D DecY(double aDecreaseBy) const { return {x, y - aDecreaseBy, z}; }
  TPoint3D DecZ(double aDecreaseBy) const { return {x, y, z - aDecreaseBy}; }
  TPoint3D SetX(double aNewXValue) const { return {aNewXValue, y, z}; }
  TPoint3D SetY(double aNewYValue) const { return {x, aNewYValue, z}; }
  TPoint3D SetZ(double aNewZValue) const { return {x, y, aNewZValue}; }
  TPoint3D Negate() const { return {-x, -y, -z}; }
  TPoint3D NegX() const { return {-x, y, z}; }
  TPoint3D NegY() const { return {x, -y, z}; }
  TPoint3D NegZ() const { return {x, y, -z}; }
  TPoint3D Scale(double aFactor) const { return *this * aFactor; }
  TPoint3D Scale(double aFactorX, double aFactorY, double aFactorZ) const { return {x * aFactorX, y * aFactorY, z * aFactorZ}; }
  TPoint3D Scale(const TPoint3D& aFactors) const { return Scale(aFactors.x, aFactors.y, aFactors.z); }
  // The direction is taken as given, not normalised.
  TPoint3D Move(const TPoint3D& aNormalizedDirection, double aDistance) const { return *this + aNormalizedDirection * aDistance; }
  TPoint3D Middle(const TPoint3D& aDestination) const { return {(x + aDestination.x) / 2, (y + aDestination.y) / 2, (z + aDestination.z) / 2}; }
  double Dot(const TPoint3D& v) const { return x * v.x + y * v.y + z * v.z; }
  long double Dot80(const TPoint3D& v) const;
  TPoint3D Cross(const TPoint3D& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
  // The squared length.
  double Norm() const { return x * x + y * y + z * z; }
  double VectorLength() const;
  double Distance(const TPoint3D& aDestination) const { return (*this - aDestination).VectorLength(); }
  double Distance2D(const TPoint3D& aDestination, TConversionStategy2D3D aConversionStrategy) const;
  // The zero point when the length is exactly 0.
  TPoint3D Normalize() const;
  // The zero point when the length is within the default tolerance of 0.
  TPoint3D NormalizeOrOrigin() const;
  TPoint3D NormalizedDirection(const TPoint3D& aDestination) const { return VectorTo(aDestination).Normalize(); }
  // Angle to +X in [0, pi]; the zero vector gives pi/2.
  double AngleInRad() const;
  double AngleInDegree() const;
  TPoint3D NewPointPolar(double aDistance, double aAngleInDeg) const;
  TPoint3D Rotate(const TPoint3D& aCenter, const TPoint3D& aAxis, double aAngleInDeg) const;
  // Ties to even.
  TPoint3D Round() const;
  // Relative per-coordinate comparison; Epsilon 0 selects the default tolerance.
  bool Equals(const TPoint3D& aCompareTo, float Epsilon = 0.0f) const;
  TPoint3D PerpendicularToLine(const TPoint3D& L1, const TPoint3D& L2) const;
  double DistanceToLine(const TPoint3D& L1, const TPoint3D& L2) const;
  bool IsOnLineSegment(const TPoint3D& L1, const TPoint3D& L2) const;
  TPoint3D ClosestPointOnLineSegment(const TPoint3D& L1, const TPoint3D& L2) const;
  double DistanceToLineSegment(const TPoint3D& L1, const TPoint3D& L2) const;
  // [x y z 1] * M, the fourth column ignored.
  TPoint3D Transform(const Matrix& aMatrix) const;
  // The affine image divided by w; throws std::domain_error when w is 0.
  TPoint3D TransformUnscaled(const Matrix& aMatrix) const;
  // The same under the inverse; a singular matrix leaves the point unchanged.
  TPoint3D UnTransform(const Matrix& aMatrix) const;
  TPoint3D UnTransformUnscaled(const Matrix& aMatrix) const;
  TPoint3D FromWcsToOcs(const TPoint3D& aOcsAxis) const;
  TPoint3D FromOcsToWcs(const TPoint3D& aOcsAxis) const;
  TPoint4D ToPoint4d(double w) const;
  TPoint2D ToPoint2D(TConversionStategy2D3D aConversionStrategy) const;
};

// The names the CAD entity code uses for the two point transformations.
TPoint3D TransformPointAffine(const TPoint3D& aPoint, const Matrix& aMatrix);
TPoint3D TransformPointProjective(const TPoint3D& aPoint, const Matrix& aMatrix);

struct TPoint2D {
  double x = 0.0;
  double y = 0.0;

  constexpr TPoint2D() = default;
  constexpr TPoint2D(double aX, double aY) : x(aX), y(aY) {}
  static constexpr TPoint2D Make(double aX, double aY) { return {aX, aY}; }
  static constexpr TPoint2D Create(double aX, double aY) { return {aX, aY}; }
  void Assign(const TPoint2D& aSource) { *this = aSource; }
  static void Swap(TPoint2D& A, TPoint2D& B);

  friend TPoint2D operator+(const TPoint2D& a, const TPoint2D& b) { return {a.x + b.x, a.y + b.y}; }
  friend TPoint2D operator-(const TPoint2D& a, const TPoint2D& b) { return {a.x - b.x, a.y - b.y}; }
  friend TPoint2D operator*(const TPoint2D& a, double s) { return {a.x * s, a.y * s}; }
  friend TPoint2D operator*(double s, const TPoint2D& a) { return {a.x * s, a.y * s}; }
  // Throws std::domain_error for a divisor of 0.
  friend TPoint2D operator/(const TPoint2D& a, double s);
  TPoint2D operator-() const { return {-x, -y}; }
  TPoint2D operator+() const { return *this; }
  // Equals(b, TinyEpsilon): in effect exact.
  friend bool operator==(const TPoint2D& a, const TPoint2D& b) { return a.Equals(b, TinyEpsilon); }

  TPoint2D Add(const TPoint2D& aPointToAdd) const { return *this + aPointToAdd; }
  TPoint2D Add(double aX, double aY) const { return {x + aX, y + aY}; }
  TPoint2D Subtract(const TPoint2D& aPointToSubtract) const { return *this - aPointToSubtract; }
  static TPoint2D Subtract(const TPoint2D& A, const TPoint2D& B) { return A - B; }
  TPoint2D SubtractFrom(const TPoint2D& aPointToSubtractFrom) const { return aPointToSubtractFrom - *this; }
  TPoint2D VectorTo(const TPoint2D& aDestination) const { return aDestination - *this; }
  TPoint2D IncX(double aIncreaseBy) const { return {x + aIncreaseBy, y}; }
  TPoint2D IncY(double aIncreaseBy) const { return {x, y + aIncreaseBy}; }
  TPoint2D DecX(double aDecreaseBy) const { return {x - aDecreaseBy, y}; }
  TPoint2D DecY(double aDecreaseBy) const { return {x, y - aDecreaseBy}; }
  TPoint2D SetX(double aNewXValue) const { return {aNewXValue, y}; }
  TPoint2D SetY(double aNewYValue) const { return {x, aNewYValue}; }
  TPoint2D Negate() const { return {-x, -y}; }
  TPoint2D NegX() const { return {-x, y}; }
  TPoint2D NegY() const { return {x, -y}; }
  TPoint2D Scale(double aFactor) const { return *this * aFactor; }
  TPoint2D Scale(const TPoint2D& aFactors) const { return {x * aFactors.x, y * aFactors.y}; }
  TPoint2D Move(const TPoint2D& aNormalizedDirection, double aDistance) const { return *this + aNormalizedDirection * aDistance; }
  TPoint2D Middle(const TPoint2D& aDestination) const { return {(x + aDestination.x) / 2, (y + aDestination.y) / 2}; }
  double Dot(const TPoint2D& v) const { return x * v.x + y * v.y; }
  // The scalar x*y' - y*x'.
  double Cross(const TPoint2D& v) const { return x * v.y - y * v.x; }
  double Norm() const { return x * x + y * y; }
  double VectorLength() const;
  double Distance(const TPoint2D& aDestination) const { return (*this - aDestination).VectorLength(); }
  TPoint2D Normalize() const;
  TPoint2D NormalizeOrOrigin() const;
  // atan2(y, x) in (-pi, pi]; 0 for the zero vector.
  double AngleInRad() const;
  double AngleInDegree() const;
  TPoint2D NewPointPolar(double aDistance, double aAngleInDegree) const;
  // Counter-clockwise about aCenter.
  TPoint2D Rotate(const TPoint2D& aCenter, double aAngleInDeg) const;
  // Absolute per-coordinate test on differences taken at 80 bits; Epsilon 0 means 1e-16.
  bool Equals(const TPoint2D& aCompareTo, float Epsilon = 0.0f) const;
  TPoint2D PerpendicularToLine(const TPoint2D& L1, const TPoint2D& L2) const;
  double DistanceToLine(const TPoint2D& L1, const TPoint2D& L2) const;
  bool IsOnLineSegment(const TPoint2D& L1, const TPoint2D& L2) const;
  TPoint2D ClosestPointOnLineSegment(const TPoint2D& L1, const TPoint2D& L2) const;
  double DistanceToLineSegment(const TPoint2D& L1, const TPoint2D& L2) const;
  static TPoint2D FromPoint3D(const TPoint3D& aPoint3D, TConversionStategy2D3D aConversionStrategy);
  TPoint3D ToPoint3D(TConversionStategy2D3D aConversionStrategy) const;
  TPoint3D ToPoint3D(double aZ) const { return {x, y, aZ}; }
};

struct TPoint4D {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double w = 0.0;

  constexpr TPoint4D() = default;
  constexpr TPoint4D(double aX, double aY, double aZ, double aW) : x(aX), y(aY), z(aZ), w(aW) {}
  static constexpr TPoint4D Make(double aX, double aY, double aZ, double aW) { return {aX, aY, aZ, aW}; }
  static constexpr TPoint4D Create(double aX, double aY, double aZ, double aW) { return {aX, aY, aZ, aW}; }
};

// 4x4 matrix indexed val[row][column]; zero when default-constructed.
struct Matrix {
  double val[4][4] = {};

  static constexpr Matrix Identity() {
    Matrix m;
    for (int i = 0; i < 4; ++i) m.val[i][i] = 1.0;
    return m;
  }
  // self * aMatrix.
  Matrix MatrixMultiply(const Matrix& aMatrix) const;
  // Inverts in place in double precision; when |det| < Epsilon the matrix becomes the identity.
  void CADInvert(float Epsilon);
  double Determinant() const;
};

inline constexpr TPoint3D ZeroPoint3D{0.0, 0.0, 0.0};
inline constexpr TPoint3D UnitX3D{1.0, 0.0, 0.0};
inline constexpr TPoint3D UnitY3D{0.0, 1.0, 0.0};
inline constexpr TPoint3D UnitZ3D{0.0, 0.0, 1.0};
inline constexpr TPoint2D ZeroPoint2D{0.0, 0.0};
inline constexpr Matrix IdentityMatrix = Matrix::Identity();

using pMatrix = std::unique_ptr<Matrix>;

// y points up: a proper rectangle has Left <= Right and Bottom <= Top. Sides may be infinite.
struct TDblRect {
  double Left = 0.0;
  double Top = 0.0;
  double Right = 0.0;
  double Bottom = 0.0;

  TPoint2D TopLeft() const { return {Left, Top}; }
  TPoint2D BottomRight() const { return {Right, Bottom}; }
  void SetTopLeft(const TPoint2D& p) { Left = p.x; Top = p.y; }
  void SetBottomRight(const TPoint2D& p) { Right = p.x; Bottom = p.y; }
  // Both bounds inclusive, no tolerance.
  bool IsPoint2DinRect(const TPoint2D& aP) const {
    return Left <= aP.x && aP.x <= Right && Bottom <= aP.y && aP.y <= Top;
  }
};

using TPointList = std::vector<TPoint3D>;
using TPointList2D = std::vector<TPoint2D>;
using TPointList4D = std::vector<TPoint4D>;

class TPoint2DList;

class TMatrixUtils {
 public:
  static pMatrix Allocate_Matrix();
  static void Deallocate_Matrix(pMatrix& m) { m.reset(); }
  // The axes as columns: world -> local components.
  static Matrix TransformationMatrix(const TPoint3D& aAxisx, const TPoint3D& aAxisy, const TPoint3D& aAxisz);
  // The object coordinate axes of an extrusion direction by the arbitrary-axis rule of the drawing
  // exchange format; false (axes untouched) when the direction is the Z axis, whose system is the
  // world's. The direction itself enters unnormalised.
  static bool OcsAxes(const TPoint3D& aExtrusion, TPoint3D& aAxisX, TPoint3D& aAxisY);
  // Right-handed rotation for row vectors about the normalised axis.
  static Matrix RotateMatrix(long double AngleInRad, const TPoint3D& aAxis);
  static Matrix ScaleMatrix(double aFactor);
  static Matrix ScaleMatrix(const TPoint3D& p);
  static Matrix TranslateMatrix(const TPoint3D& aDirection);
};

// Factories of the CAD block and entity code: axes as rows, rotations in the column-vector sign
// layout (so under the row-vector product they turn by -a).
class TMatrixUtilsLegacy : public TMatrixUtils {
 public:
  static Matrix CreateTransformation(const TPoint3D& aAxisx, const TPoint3D& aAxisy, const TPoint3D& aAxisz);
  static Matrix XRotateMatrix(double cos_a, double sin_a);
  static Matrix YRotateMatrix(double cos_a, double sin_a);
  static Matrix ZRotateMatrix(double cos_a, double sin_a);
};

// Outline generators; angles in radians.
class TPointUtils {
 public:
  static TPointList GetArcPoints(double aRadius, double aStartAngle, double aEndAngle, int aSegments, bool aClockwise);
  static TPointList GetArcPoints(const TPoint3D& aCenter, double aRadius, double aStartAngle, double aEndAngle,
                                 int aSegments, bool aClockwise);
  // aSegments + 1 points, the last repeating the first; throws std::invalid_argument when aSegments < 1.
  static TPointList GetCirclePoints(double aRadius, int aSegments);
  static TPointList GetCirclePoints(const TPoint3D& aCenter, double aRadius, int aSegments);
  static TPointList2D GetCirclePoints(const TPoint2D& aCenter, double aRadius, int aSegments);
  static void GetCirclePoints(TPoint2DList& aTarget, const TPoint2D& aCenter, double aRadius, int aSegments);
  // Throws std::invalid_argument when aVertices < 1.
  static TPointList GetRegularPolygon(int aVertices, double aDiameter, double aStartAngleRad);
  static TPointList GetSquarePoints(const TPoint3D& aCenter, double aLength);
};

// Operations on TPointList. The scans compare with the default tolerance.
class TPointListHelper {
 public:
  static double MaxX(const TPointList& a);
  static double MaxY(const TPointList& a);
  static double MinX(const TPointList& a);
  static double MinY(const TPointList& a);
  static TPointList LoweredZ(const TPointList& a, double d);
  static void MoveBy(TPointList& a, const TPoint3D& aVector);
  static void MoveByXYZ(TPointList& a, double dx, double dy, double dz);
  static TPointList MovedBy(const TPointList& a, const TPoint3D& aVector);
  static TPointList MovedAlong(const TPointList& a, const TPoint3D& aDirection, double aDistance);
  static double NextGreaterX(const TPointList& a, double value);
  static double NextGreaterY(const TPointList& a, double value);
  static double NextGreaterXAtY(const TPointList& a, double value, double fixedY);
  static double NextGreaterYAtX(const TPointList& a, double value, double fixedX);
  static double NextSmallerXAtY(const TPointList& a, double value, double fixedY);
  static double NextSmallerYAtX(const TPointList& a, double value, double fixedX);
};

class TPointList2DHelper {
 public:
  static double MaxX(const TPointList2D& a);
  static double MaxY(const TPointList2D& a);
  static double MinX(const TPointList2D& a);
  static double MinY(const TPointList2D& a);
  static void MoveBy(TPointList2D& a, const TPoint2D& aVector);
  static TPointList2D MovedBy(const TPointList2D& a, const TPoint2D& aVector);
  static TPointList2D MovedAlong(const TPointList2D& a, const TPoint2D& aDirection, double aDistance);
  static double NextGreaterX(const TPointList2D& a, double value);
  static double NextGreaterY(const TPointList2D& a, double value);
  static double NextGreaterXAtY(const TPointList2D& a, double value, double fixedY);
  static double NextGreaterYAtX(const TPointList2D& a, double value, double fixedX);
  static double NextSmallerXAtY(const TPointList2D& a, double value, double fixedY);
  static double NextSmallerYAtX(const TPointList2D& a, double value, double fixedX);
  static TPointList ToPointListAtZ(const TPointList2D& a, double z);
};

}  // namespace korvant

// The point lists belong with the point types; most callers want both.
#include "core/PointLists.h"
