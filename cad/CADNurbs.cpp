/*
 * Turns spline data into polylines by halving curve pieces until the midpoint is close enough to
 * the chord or a bound is reached. A curve through fit points takes two steps: CalcDeBoorPoints
 * solves for the control points, then NurbsCurvePoints loads them into a TNurbs, whose NurbSpline2
 * rebuilds one Bézier segment per span. Both steps must use the same knots and the same shift by
 * one between point number and control entry.
 */
#include "cad/CADNurbs.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "cad/DoubleMatrix.h"

namespace korvant {

namespace {

[[noreturn]] void NurbsIndexError(const char* aList, int aIndex, std::size_t aCount) {
  throw std::out_of_range(std::string(aList) + " index out of bounds (" + std::to_string(aIndex) + " of " +
                          std::to_string(aCount) + ")");
}

double KnotAt(const TDoubleArray& aKnots, int aIndex) {
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= aKnots.size()) NurbsIndexError("Knot", aIndex, aKnots.size());
  return aKnots[static_cast<std::size_t>(aIndex)];
}

TPoint3D XYZ(const TPoint4D& p) { return {p.x, p.y, p.z}; }

// Counts the points of one curve so that no subdivision outgrows the cap.
struct TSplitBudget {
  std::size_t Points = 0;
  bool Spent() const { return Points >= NurbsMaxCurvePoints; }
};

// Halves the segment by de Casteljau's construction, M being the curve point in the middle. For
// (0,0), (0,4), (4,4), (4,0) the averages l2 and r1 are (1,3) and (3,3), so M is (2,3), 3 away
// from the chord. Only inner points are added, in curve order; the caller supplies both ends.
void BezierSplit(const TPoint3D& P0, const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3, double t, int aDepth,
                 TSplitBudget& aBudget, TPoint3DList& aList) {
  if (aDepth >= NurbsMaxSplitDepth || aBudget.Spent()) return;
  const TPoint3D m01 = (P0 + P1) * 0.5;
  const TPoint3D m12 = (P1 + P2) * 0.5;
  const TPoint3D m23 = (P2 + P3) * 0.5;
  const TPoint3D l2 = (m01 + m12) * 0.5;
  const TPoint3D r1 = (m12 + m23) * 0.5;
  const TPoint3D M = (l2 + r1) * 0.5;
  // The negated greater-than makes a NaN distance end the piece; a plain <= would keep splitting
  // it.
  if (!(M.DistanceToLine(P0, P3) > t)) return;
  BezierSplit(P0, m01, l2, M, t, aDepth + 1, aBudget, aList);
  if (aBudget.Spent()) return;
  aList.Add(M);
  ++aBudget.Points;
  BezierSplit(M, r1, m23, P3, t, aDepth + 1, aBudget, aList);
}

}  // namespace

void TNurbsControlList::GetFromPointList(const TPointList4D& PointList) { FItems = PointList; }

void TNurbsControlList::GetFromPointList(const TPointList& PointList, const TDoubleArray& Weights) {
  // Tested before the clear, so a refused call keeps the old points. Surplus weights are ignored.
  if (Weights.size() < PointList.size())
    NurbsIndexError("Weight", static_cast<int>(PointList.size()) - 1, Weights.size());
  FItems.clear();
  for (std::size_t i = 0; i < PointList.size(); ++i)
    FItems.push_back({PointList[i].x, PointList[i].y, PointList[i].z, Weights[i]});
}

TPoint4D TNurbsControlList::GetNCP(int Index) const {
  if (Index < 0 || Index >= Count()) NurbsIndexError("Control point", Index, FItems.size());
  return FItems[static_cast<std::size_t>(Index)];
}

// With three points, index 7 stores the value as entry 3. Index −1 on an empty list still raises
// the error, because Count() is signed and −1 is not greater than −1.
void TNurbsControlList::SetNCP(int Index, const TPoint4D& Value) {
  if (Index > Count() - 1) FItems.push_back(Value);
  else if (Index < 0) NurbsIndexError("Control point", Index, FItems.size());
  else FItems[static_cast<std::size_t>(Index)] = Value;
}

double TNurbsKnotList::GetNKP(int Index) const {
  if (Index < 0 || Index >= Count()) NurbsIndexError("Knot", Index, FItems.size());
  return FItems[static_cast<std::size_t>(Index)];
}

void TNurbsKnotList::SetNKP(int Index, double Value) {
  if (Index > Count() - 1) FItems.push_back(Value);
  else if (Index < 0) NurbsIndexError("Knot", Index, FItems.size());
  else FItems[static_cast<std::size_t>(Index)] = Value;
}

double TNurbs::BasisFunction(int i, int p, double u) const {
  const auto k = [this](int j) { return FKnots.GetNKP(j); };
  if (p <= 0) return k(i) <= u && u < k(i + 1) ? 1.0 : 0.0;
  double result = 0.0;
  const double ui = k(i);
  const double uip = k(i + p);
  // A factor of 0 needs no recursion below it (also keeps high orders cheap).
  if (ui <= u && u < uip) {
    // The enclosing test implies ui < uip, so repeated knots cannot lead to a division by zero.
    const double a = (u - ui) / (uip - ui);
    if (a != 0.0) result += a * BasisFunction(i, p - 1, u);
  }
  const double ui1 = k(i + 1);
  const double uip1 = k(i + p + 1);
  if (ui1 <= u && u < uip1) {
    const double b = (uip1 - u) / (uip1 - ui1);
    if (b != 0.0) result += b * BasisFunction(i + 1, p - 1, u);
  }
  return result;
}

// Each point counts by weight times basis value. Above order 1 there must be at least as many
// knots as control points plus the order, for example 8 knots for 4 points of order 4; fewer raise
// the index error.
TPoint3D TNurbs::CurvePoint(double u) const {
  const int p = FOrdnung - 1;
  double W = 0.0;
  TPoint3D S;
  for (int i = 0; i < FControlPoints.Count(); ++i) {
    const TPoint4D& P = FControlPoints.Items()[static_cast<std::size_t>(i)];
    const double b = BasisFunction(i, p, u);
    W += P.w * b;
    S = S + XYZ(P) * (P.w * b);
  }
  return W != 0.0 ? S * (1.0 / W) : S;
}

TPointList TNurbs::NurbSpline(double tolerance) const {
  TPointList result;
  if (FKnots.Count() == 0) return result;
  const double a = FKnots.GetNKP(0);
  // Knot spans are half open, so at the last knot every basis function is 0 and the end point
  // would come out as the origin. The range therefore stops short of it, with the tolerance used
  // as a parameter distance.
  const double b = FKnots.GetNKP(FKnots.Count() - 1) - tolerance;
  TSplitBudget budget;
  const auto split = [&](auto&& self, const TPoint3D& S, const TPoint3D& E, double ua, double ub, int depth) -> void {
    if (depth >= NurbsMaxSplitDepth || budget.Spent()) return;
    const double um = (ua + ub) / 2.0;
    const TPoint3D M = CurvePoint(um);
    if (!(M.DistanceToLine(S, E) > tolerance)) return;
    self(self, S, M, ua, um, depth + 1);
    if (budget.Spent()) return;
    result.push_back(M);
    ++budget.Points;
    self(self, M, E, um, ub, depth + 1);
  };
  const TPoint3D start = CurvePoint(a);
  const TPoint3D end = CurvePoint(b);
  result.push_back(start);
  split(split, start, end, a, b, 0);
  result.push_back(end);
  return result;
}

void TNurbs::NurbSpline2(double tolerance, const TPointList& fitpoints, TPoint3DList& tmplist3d) const {
  const int L = static_cast<int>(fitpoints.size()) - 1;
  if (L <= 0) {
    tmplist3d.AddList(NurbSpline(0.001));
    return;
  }
  const int k = FOrdnung;
  std::vector<TPoint3D> d(static_cast<std::size_t>(L + 1));
  // Same shift by one as in CalcDeBoorPoints. The weights are dropped, so the segments are
  // non-rational.
  for (int j = 0; j <= L; ++j) d[static_cast<std::size_t>(j)] = XYZ(FControlPoints.GetNCP(j + 1));
  std::vector<double> deltaStore(static_cast<std::size_t>(L));
  // Width of the knot span between fit points i and i + 1. Order 4 gives knot i + 4 minus knot i +
  // 3, the very spans CalcDeBoorPoints solves with; another order would pick different ones.
  for (int i = 0; i < L; ++i) deltaStore[static_cast<std::size_t>(i)] = FKnots.GetNKP(i + k) - FKnots.GetNKP(i + k - 1);
  const auto delta = [&](int i) { return i < 0 || i >= L ? 0.0 : deltaStore[static_cast<std::size_t>(i)]; };
  const auto D = [&](int j) { return d[static_cast<std::size_t>(j)]; };
  std::vector<TPoint3D> b1(static_cast<std::size_t>(L)), b2(static_cast<std::size_t>(L));
  b1[0] = D(0);
  b2[static_cast<std::size_t>(L - 1)] = D(L);
  {
    const double S = delta(L - 2) + delta(L - 1);
    b1[static_cast<std::size_t>(L - 1)] =
        std::fabs(S) <= 1e-8 ? D(L) : (D(L - 1) * delta(L - 1) + D(L) * delta(L - 2)) * (1.0 / S);
  }
  {
    const double S = delta(0) + delta(1);
    b2[0] = std::fabs(S) <= 1e-8 ? D(0) : (D(0) * delta(1) + D(1) * delta(0)) * (1.0 / S);
  }
  for (int j = 1; j <= L - 2; ++j) {
    // The inner Bézier points divide the leg from D(j) to D(j + 1) in the ratio of the knot spans.
    // With all three spans 1, b1 lies one third and b2 two thirds along it.
    const double S = delta(j - 1) + delta(j) + delta(j + 1);
    if (std::fabs(S) <= 1e-8) {
      b1[static_cast<std::size_t>(j)] = b2[static_cast<std::size_t>(j)] = D(j);
    } else {
      b1[static_cast<std::size_t>(j)] = (D(j) * (delta(j) + delta(j + 1)) + D(j + 1) * delta(j - 1)) * (1.0 / S);
      b2[static_cast<std::size_t>(j)] = (D(j) * delta(j + 1) + D(j + 1) * (delta(j - 1) + delta(j))) * (1.0 / S);
    }
  }
  TSplitBudget budget;
  // All spans share one budget. Once it is spent, the remaining spans still add their fit points,
  // so the polyline reaches its end.
  for (int j = 0; j < L; ++j) {
    const TPoint3D& p0 = fitpoints[static_cast<std::size_t>(j)];
    const TPoint3D& p1 = b1[static_cast<std::size_t>(j)];
    const TPoint3D& p2 = b2[static_cast<std::size_t>(j)];
    const TPoint3D& p3 = fitpoints[static_cast<std::size_t>(j + 1)];
    tmplist3d.Add(p0);
    ++budget.Points;
    const double polygon = p0.Distance(p1) + p1.Distance(p2) + p2.Distance(p3);
    if (!(polygon <= 1e-10)) BezierSplit(p0, p1, p2, p3, tolerance, 0, budget, tmplist3d);
  }
  tmplist3d.Add(fitpoints[static_cast<std::size_t>(L)]);
}

TPointList4D& CalcDeBoorPoints(TPointList4D& aControlPoints, const TPointList& aFitPoints, const TDoubleArray& aKnots,
                               const TPoint3D& aEndTangent, const TPoint3D& aStartTangent) {
  const int L = static_cast<int>(aFitPoints.size()) - 1;
  if (L < 0) return aControlPoints;
  // This check and the knot reads below come before the first write, so a size error leaves the
  // control points unchanged.
  if (aControlPoints.size() < static_cast<std::size_t>(L + 3))
    NurbsIndexError("Control point", L + 2, aControlPoints.size());
  std::vector<double> deltaStore(static_cast<std::size_t>(L));
  for (int i = 0; i < L; ++i) deltaStore[static_cast<std::size_t>(i)] = KnotAt(aKnots, i + 4) - KnotAt(aKnots, i + 3);
  const auto delta = [&](int i) { return i < 0 || i >= L ? 0.0 : deltaStore[static_cast<std::size_t>(i)]; };
  const auto x = [&](int i) { return aFitPoints[static_cast<std::size_t>(i)]; };
  const auto setD = [&](int j, const TPoint3D& p) {
    TPoint4D& c = aControlPoints[static_cast<std::size_t>(j + 1)];
    c.x = p.x;
    c.y = p.y;
    c.z = p.z;
  };
  const auto getD = [&](int j) { return XYZ(aControlPoints[static_cast<std::size_t>(j + 1)]); };
  // Coincident fit points: the unknowns become the fit points themselves.
  const auto fallBack = [&] {
    for (int i = 1; i <= L - 1; ++i) setD(i, x(i));
  };

  // The outer points must be set first, because the equations read them back through getD. The 3
  // comes from a cubic Bézier's end derivative, three times the first control leg.
  setD(0, x(0) + aStartTangent * (delta(0) / 3.0));
  setD(L, x(L) + aEndTangent * (delta(L - 1) / 3.0));
  // A single unknown is solved directly. With both spans 1, S is 2 and the denominator 1, so d(1)
  // is 2 x(1) − d(0)/2 − d(2)/2.
  if (L == 2) {
    const double S = delta(0) + delta(1);
    const double denominator = std::fabs(S) <= 1e-10 ? 0.0 : 2.0 * delta(0) * delta(1) / S;
    if (std::fabs(denominator) < 1e-10) {
      fallBack();
    } else {
      const TPoint3D p = (x(1) * S - getD(0) * (delta(1) * delta(1) / S) - getD(2) * (delta(0) * delta(0) / S)) *
                         (1.0 / denominator);
      setD(1, p);
    }
    return aControlPoints;
  }
  if (L < 2) return aControlPoints;

  const int n = L - 1;
  // Checks all rows before any is built, since these sums are the divisors s1 and s2 below.
  for (int i = 1; i <= n; ++i)
    if (std::fabs(delta(i - 2) + delta(i - 1) + delta(i)) < 1e-10 ||
        std::fabs(delta(i - 1) + delta(i) + delta(i + 1)) < 1e-10) {
      fallBack();
      return aControlPoints;
    }
  using doublematrix::TMatrix;
  TMatrix A(n, n);
  std::vector<TPoint3D> right(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const double s1 = delta(i - 2) + delta(i - 1) + delta(i);
    const double s2 = delta(i - 1) + delta(i) + delta(i + 1);
    // Row i states alpha d(i − 1) + beta d(i) + gamma d(i + 1) = (delta(i − 1) + delta(i)) x(i).
    // With unit spans all around, the factors are 1/3, 4/3, 1/3 and the right side is 2 x(i).
    const double alpha = delta(i) * delta(i) / s1;
    const double beta = delta(i) * (delta(i - 2) + delta(i - 1)) / s1 + delta(i - 1) * (delta(i) + delta(i + 1)) / s2;
    const double gamma = delta(i - 1) * delta(i - 1) / s2;
    TPoint3D r = x(i) * (delta(i - 1) + delta(i));
    // d(0) and d(L) are known already, so their terms move to the right side. setvalues takes the
    // column before the row.
    if (i == 1) r = r - getD(0) * alpha;
    else A.setvalues(i - 1, i, alpha);
    A.setvalues(i, i, beta);
    if (i == n) r = r - getD(L) * gamma;
    else A.setvalues(i + 1, i, gamma);
    right[static_cast<std::size_t>(i - 1)] = r;
  }
  // One decomposition for the three coordinates (columns x, y, z of the right side).
  std::vector<TPoint3D> solved(static_cast<std::size_t>(n));
  try {
    TMatrix rhs(3, n);
    for (int i = 1; i <= n; ++i) {
      const TPoint3D& r = right[static_cast<std::size_t>(i - 1)];
      rhs.setvalues(1, i, r.x);
      rhs.setvalues(2, i, r.y);
      rhs.setvalues(3, i, r.z);
    }
    TMatrix solution(3, n);
    A.DreieckSolve_WithPivot(rhs, solution);
    for (int i = 1; i <= n; ++i) {
      const TPoint3D p(solution.getvalues(1, i), solution.getvalues(2, i), solution.getvalues(3, i));
      // Thrown for the catch below, so a non-finite solution falls back just like a singular
      // system.
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        throw doublematrix::EMathError("non-finite de Boor point");
      solved[static_cast<std::size_t>(i - 1)] = p;
    }
  } catch (const doublematrix::EMathError&) {
    fallBack();
    return aControlPoints;
  }
  for (int i = 1; i <= n; ++i) setD(i, solved[static_cast<std::size_t>(i - 1)]);
  return aControlPoints;
}

// The control points must already be solved for these fit points. Degree 3 gives order 4, which
// the knot offsets in CalcDeBoorPoints assume.
void NurbsCurvePoints(const TPointList& aFitPoints, const TPointList4D& aControlPoints, const TDoubleArray& aKnots,
                      TPoint3DList& aList, double aTolerance, int aDegree) {
  TNurbs nurbs;
  nurbs.SetOrdnung(aDegree + 1);
  nurbs.ControlPoints().GetFromPointList(aControlPoints);
  nurbs.Knots().GetFromDoubleArray(aKnots);
  nurbs.NurbSpline2(aTolerance, aFitPoints, aList);
}

}  // namespace korvant
