#pragma once
// The geometric intersection routines: free functions on points that append what they find to a
// caller's list (world coordinates) and answer whether they found anything. Lines are a start
// and a direction (end − start, so 0 … 1 is the segment) or two points; circles are a centre in
// the object coordinate system of their extrusion N, N and a radius; arcs add start and end
// angles (radians, counter-clockwise) or the two vertices of a bulge arc and its turning sense.
// No routine gives a point that is not finite.

#include "core/CADPoints.h"

namespace korvant {

// a.x·b.y − b.x·a.y: positive when b lies counter-clockwise of a.
double CrossXY(const TPoint3D& a, const TPoint3D& b);

// The line P + t·D against the plane a·x + b·y + c·z + d = 0: 0 none, 1 one point X, 2 the line
// lies in the plane (X = P).
int LinePlaneIntersection(const TPoint3D& P, const TPoint3D& D, double a, double b, double c, double d, TPoint3D& X);
// The ray from P0 along d meets the plane through Q with normal n strictly ahead of P0 (single
// precision parameter, also given in aT when asked).
bool RayPlaneIntersectionCore(const TPoint3D& P0, const TPoint3D& d, const TPoint3D& Q, const TPoint3D& n,
                              TPoint3D& X, float* aT = nullptr);
// The same with direction and normal normalised first; aT is then the distance along the ray.
bool RayPlaneIntersection(const TPoint3D& P0, const TPoint3D& aDirection, const TPoint3D& aNormal,
                          const TPoint3D& aPlanePoint, TPoint3D& X, float* aT = nullptr);

// The closest approach of the lines A1–A2 and B1–B2: X on the first line, t1 and t2 the line
// parameters. They meet when the closest points are about 0.2371 units apart at most; bounded,
// both parameters must lie within −tol … 1 + tol.
bool LineLineClosestPoints(const TPoint3D& A1, const TPoint3D& A2, const TPoint3D& B1, const TPoint3D& B2, TPoint3D& X,
                           long double& t1, long double& t2, bool aBounded, long double aTolerance);
bool LineLineIntersection3D(const TPoint3D& A1, const TPoint3D& A2, const TPoint3D& B1, const TPoint3D& B2,
                            TPoint3D& X, bool aBounded, long double aTolerance);

bool LineCircleIntersection(const TPoint3D& L, const TPoint3D& D, const TPoint3D& C, const TPoint3D& N, double R,
                            TPointList& aList, bool aBounded);
bool LineArcIntersection(const TPoint3D& L, const TPoint3D& D, const TPoint3D& C, const TPoint3D& N, double R,
                         double aStartAngle, double aEndAngle, TPointList& aList, bool aBounded);
bool LineBulgeArcIntersection(const TPoint3D& L, const TPoint3D& D, const TPoint3D& C, const TPoint3D& N, double R,
                              const TPoint3D& Pa, const TPoint3D& Pb, bool aCounterClockwise, TPointList& aList,
                              bool aBounded);

// The common line P + t·V of the planes of two circles; false for parallel planes.
bool PlanePlaneIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2,
                            TPoint3D& P, TPoint3D& V);
bool CircleCircleIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2,
                              double R1, double R2, TPointList& aList);
bool CircleArcIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2, double R1,
                           double R2, double aStartAngle, double aEndAngle, TPointList& aList);
bool CircleBulgeArcIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2,
                                double R1, double R2, const TPoint3D& Pa, const TPoint3D& Pb, bool aCounterClockwise,
                                TPointList& aList);
bool ArcArcIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2, double R1,
                        double R2, double aStart1, double aEnd1, double aStart2, double aEnd2, TPointList& aList);
bool ArcBulgeArcIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2, double R1,
                             double R2, double aStart1, double aEnd1, const TPoint3D& Pa, const TPoint3D& Pb,
                             bool aCounterClockwise, TPointList& aList);
bool BulgeArcBulgeArcIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2,
                                  double R1, double R2, const TPoint3D& Pa1, const TPoint3D& Pb1, const TPoint3D& Pa2,
                                  const TPoint3D& Pb2, bool aCounterClockwise1, bool aCounterClockwise2,
                                  TPointList& aList);

// The line through two points against the edges of a closed polygon (closing edge included):
// the list is emptied, then each crossing on an edge is appended once. The hatch passes the line
// unbounded.
bool Intersect_Line_Polygon(const TPoint3D& aLineP1, const TPoint3D& aLineP2, const TPointList& aPolygon,
                            bool aBounded, TPointList& aList);

}  // namespace korvant
