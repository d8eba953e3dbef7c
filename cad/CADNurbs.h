#pragma once
// NURBS curves turned into polylines: a rational B-spline of a given order over weighted control
// points and a knot vector (TNurbs), sampled adaptively over its parameter range (NurbSpline) or,
// for a cubic curve through fit points, as one Bézier segment per fit-point span (NurbSpline2);
// the interpolation of the de Boor points through fit points (CalcDeBoorPoints); and the one call
// the spline entity and the leader sample their curves with (NurbsCurvePoints).
// Pure geometry: nothing draws, nothing is kept between calls.

#include <cstddef>
#include <vector>

#include "cad/CADTypes.h"
#include "core/CADPoints.h"
#include "core/PointLists.h"

namespace korvant {

// Subdivision bounds: halvings of one segment, and points of one curve. A piece beyond them
// counts as flat.
inline constexpr int NurbsMaxSplitDepth = 30;
inline constexpr std::size_t NurbsMaxCurvePoints = 1000000;

// Weighted control points (w is the weight). An index outside raises std::out_of_range.
class TNurbsControlList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  void GetFromPointList(const TPointList4D& PointList);
  // Weights must be at least as long as the points (std::out_of_range otherwise).
  void GetFromPointList(const TPointList& PointList, const TDoubleArray& Weights);
  TPoint4D GetNCP(int Index) const;
  // Beyond the end the value is appended (whatever the index); otherwise replaced.
  void SetNCP(int Index, const TPoint4D& Value);
  void Clear() { FItems.clear(); }
  const std::vector<TPoint4D>& Items() const { return FItems; }

 private:
  std::vector<TPoint4D> FItems;
};

class TNurbsKnotList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  void GetFromDoubleArray(const TDoubleArray& DA) { FItems = DA; }
  double GetNKP(int Index) const;
  void SetNKP(int Index, double Value);
  void Clear() { FItems.clear(); }

 private:
  std::vector<double> FItems;
};

class TNurbs {
 public:
  int Ordnung() const { return FOrdnung; }
  void SetOrdnung(int aValue) { FOrdnung = aValue; }
  TNurbsControlList& ControlPoints() { return FControlPoints; }
  TNurbsKnotList& Knots() { return FKnots; }

  // The curve over its knot range, from the first knot to the last knot − tolerance; empty
  // without knots.
  TPointList NurbSpline(double tolerance) const;
  // Appends the cubic Bézier chain through the fit points (control entries 1 … L + 1 are the de
  // Boor points) to the caller's list; one fit point or none: NurbSpline at 0.001.
  void NurbSpline2(double tolerance, const TPointList& fitpoints, TPoint3DList& tmplist3d) const;

  // The curve point at u; the undivided weighted sum when the weights sum to 0.
  TPoint3D CurvePoint(double u) const;
  // N(i,p)(u) by the Cox–de Boor recursion; a factor over an empty span counts as 0.
  double BasisFunction(int i, int p, double u) const;

 private:
  int FOrdnung = 4;
  TNurbsControlList FControlPoints;
  TNurbsKnotList FKnots;
};

// The cubic interpolation through the fit points x(0) … x(L): writes d(0) … d(L) into the
// entries 1 … L + 1 of the control points (x, y, z; weights and entries 0 and L + 2 untouched)
// and returns them. The curve leaves x(0) with StartTangent and reaches x(L) with −EndTangent.
// Where a denominator falls below 1e-10 (coincident fit points) or the system is singular, the
// unknown points are the fit points themselves. Too few control points or knots raise
// std::out_of_range.
TPointList4D& CalcDeBoorPoints(TPointList4D& aControlPoints, const TPointList& aFitPoints, const TDoubleArray& aKnots,
                               const TPoint3D& aEndTangent, const TPoint3D& aStartTangent);

// The curve points of a curve of the degree (order degree + 1) through the fit points, appended
// to the list.
void NurbsCurvePoints(const TPointList& aFitPoints, const TPointList4D& aControlPoints, const TDoubleArray& aKnots,
                      TPoint3DList& aList, double aTolerance, int aDegree);

}  // namespace korvant
