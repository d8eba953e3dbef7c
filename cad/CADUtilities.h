#pragma once
// Geometry helpers shared by the CAD core and the drawing entities: tolerant point comparison,
// angles, bulge arcs, ellipse points, plan rotation, point in polygon, box corners, optional
// matrices, conversions to the GL scene layer's matrices and the object coordinate system of an
// extrusion direction. Angles are degrees unless a name or comment says radians.

#include <optional>

#include "cad/GLVectorMath.h"
#include "core/CADPoints.h"
#include "core/ScreenPoints.h"

namespace korvant {

// Comparison and angles

// |A - B| <= Tolerance per coordinate; a Tolerance of 0 stands for 1e-16.
bool SamePoint3D(const TPoint3D& A, const TPoint3D& B, double Tolerance);
// Into [0, 2pi]; 2pi itself stays. Throws std::domain_error for a non-finite angle.
double NormalizeAngleRad(double Angle);
// The angle at V between the directions to A and to B, 0 to 180; 0 when A or B lies on V.
double VertexAngle(const TPoint3D& A, const TPoint3D& B, const TPoint3D& V);
// Direction of V from +X, 0 to 360. V's z takes part: off the XY plane this is the spatial angle to
// the X axis, not the angle of the projection.
double VectorAngleXY(const TPoint3D& V);
// Radius of the circle through the chord ends P1, P2 and the arc point P3; 0 when they are in line.
double ArcRadiusThreePoints(const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3);

// Arcs and curves

// Centre and radius of the arc of a polyline segment P1 -> P2 with the bulge (tangent of a quarter
// of the included angle; positive turns counter-clockwise). A bulge of exactly 0 describes no arc:
// the result is false and Centre and Radius are left as they were.
bool GetBulgeArcCenter(const TPoint3D& P1, const TPoint3D& P2, TPoint3D& Centre, double& Radius, double Bulge);
// Angles in radians of P1 and P2 about the centre; 0 <= Start <= 2pi, Start <= End < Start + 2pi.
void GetBulgeArcAngles(const TPoint3D& Centre, const TPoint3D& P1, const TPoint3D& P2, double& StartAngle,
                       double& EndAngle);
// Points of an elliptical arc about the origin; the parameters are those of the drawing exchange
// format in radians. 33 points for a full turn, else sweep / 2pi * 32 rounded half-even, at least 4.
TPointList GetEllipsePoints(const TPoint3D& MajorAxis, double Ratio, double StartParam, double EndParam);
TPointList GetEllipsePointsAt(const TPoint3D& Centre, const TPoint3D& MajorAxis, double Ratio, double StartParam,
                              double EndParam);
// P turned about Centre in the XY plane (counter-clockwise for a positive angle); z is Centre's.
TPoint3D RotatePointXY(const TPoint3D& Centre, const TPoint3D& P, double AngleDeg);

// Point counts from a sweep: sweep / 2pi * aPerTurn rounded half-even, at least 4; aFullTurn when
// the sweep is a full turn within aFullTurnTolerance. Throws std::domain_error for a count that is
// not finite or does not fit an int.
int PointCountForSweep(double aSweep, int aPerTurn, int aFullTurn, double aFullTurnTolerance);

// Areas and boxes

// Even-odd rule with a ray towards +X, on x and y; the polygon is closed implicitly.
bool PointInPolygon2D(const TPoint3D& P, const TPointList& Polygon);
// The eight corners in the shared numbering; the first argument supplies the maximum coordinates.
TPointList BoxCorners(const TPoint3D& Max, const TPoint3D& Min);
// BoxCorners, each divided by its w after [x y z 1] * M; a corner at w = 0 throws std::domain_error.
TPointList GetTransformedBoxCorners(const TPoint3D& Max, const TPoint3D& Min, const Matrix& M);
// The entities' extents as minimum and maximum.
TPointList GetExtentsCorners(const TPoint3D& Min, const TPoint3D& Max);
void ScreenPointMax(TPoint& Acc, const TPoint& P);
void ScreenPointMin(TPoint& Acc, const TPoint& P);

// Matrices

// A x B when both are given, else the one given; empty when neither is.
std::optional<Matrix> CombineMatrices(const Matrix* A, const Matrix* B);
TGLMatrixf MatrixToGLMatrix(const Matrix& M);
TGLMatrixd MatrixToGLDblMatrix(const Matrix& M);
Matrix GLMatrixToMatrix(const TGLMatrixf& M);
TAffineVector Point3DToAffineVector(const TPoint3D& P);
TPoint3D AffineVectorToPoint3D(const TAffineVector& V);
TPoint3D AffineVectorToPoint3D(const TVectorf& V);
TAffineDblVector Point3DToDblVector(const TPoint3D& P);
// The Z (or X) axis under the inverse of M, normalised: texts turned towards the camera.
// (0, 0, 1) (or (1, 0, 0)) when the computation fails.
TPoint3D InverseMatrixZAxis(const Matrix& M);
TPoint3D InverseMatrixXAxis(const Matrix& M);
// The object coordinate system of extrusion N (arbitrary-axis rule): OcsToWcs has the rows Ax, Ay
// and N, WcsToOcs is its inverse (the identity when singular), Q is P in object coordinates.
void OcsMatrixFromExtrusion(const TPoint3D& N, const TPoint3D& P, TPoint3D& Q, Matrix& OcsToWcs, Matrix& WcsToOcs);
TPoint3D WcsToOcsPoint(const TPoint3D& N, const TPoint3D& P);

}  // namespace korvant
