// Polygons: Green's-theorem integrals over the edges, clipping and point location.
#include "core/Polygon2D.h"

#include <cmath>

#include "core/FloatCompare.h"

namespace korvant {

namespace {

// Calls f(x0, y0, x1, y1) for every edge (prev, cur), prev starting at the last point,
// with the coordinates taken relative to `origin`.
template <typename F>
void ForEachEdge(const std::vector<TPoint2D>& v, const TPoint2D& origin, F f) {
  if (v.empty()) return;
  double x0 = v.back().x - origin.x;
  double y0 = v.back().y - origin.y;
  for (const auto& p : v) {
    const double x1 = p.x - origin.x;
    const double y1 = p.y - origin.y;
    f(x0, y0, x1, y1);
    x0 = x1;
    y0 = y1;
  }
}

// Whether the last point closes the list, within the default tolerance. The distance is at least
// the larger coordinate difference, so most open lists are told without a square root (clips run
// in the bending solver's inner loop).
bool CoincidentEnds(const std::vector<TPoint2D>& v) {
  const TPoint2D d = v.back() - v.front();
  if (!IsZero(d.x) || !IsZero(d.y)) return false;
  return IsZero(v.back().Distance(v.front()));
}

}  // namespace

double TPolygon::Flaeche() const {
  double sum = 0.0;
  ForEachEdge(FItems, ZeroPoint2D, [&](double x0, double y0, double x1, double y1) { sum += x0 * y1 - x1 * y0; });
  return sum / 2.0;
}

TPoint2D TPolygon::Schwerpunkt() const {
  const double a = Flaeche();
  if (!(a > 0.0)) return ZeroPoint2D;
  double sx = 0.0, sy = 0.0;
  ForEachEdge(FItems, ZeroPoint2D, [&](double x0, double y0, double x1, double y1) {
    const double c = x0 * y1 - x1 * y0;
    sx += c * (x0 + x1);
    sy += c * (y0 + y1);
  });
  return {sx / a / 6.0, sy / a / 6.0};
}

double TPolygon::Ix(const TPoint2D& APoint) const {
  double sum = 0.0;
  ForEachEdge(FItems, APoint, [&](double x0, double y0, double x1, double y1) {
    sum += (x0 * y1 - x1 * y0) * (y0 * y0 + y0 * y1 + y1 * y1);
  });
  return sum / 12.0;
}

double TPolygon::Iy(const TPoint2D& APoint) const {
  double sum = 0.0;
  ForEachEdge(FItems, APoint, [&](double x0, double y0, double x1, double y1) {
    sum += (x0 * y1 - x1 * y0) * (x0 * x0 + x0 * x1 + x1 * x1);
  });
  return sum / 12.0;
}

double TPolygon::Ixy(const TPoint2D& APoint) const {
  double sum = 0.0;
  ForEachEdge(FItems, APoint, [&](double x0, double y0, double x1, double y1) {
    sum += (x0 * y1 - x1 * y0) * (2 * x0 * y0 + x0 * y1 + x1 * y0 + 2 * x1 * y1);
  });
  return sum / 24.0;
}

TMomentValues TPolygon::AllMomentValues(const TPoint2D& APoint) const {
  TMomentValues m;
  if (FItems.empty()) return m;
  // The x and the y integrals are mirror images (dy for -dx, x for y): each pair runs in the two
  // lanes of one vector, with the operations and their order of the scalar formulas, at about
  // half the work. The bending solver's zone integration spends most of its time here.
  using TLanes = double __attribute__((vector_size(16)));
  TLanes s1{}, s2{}, s3{}, s21{};
  double area = 0.0, xy = 0.0;
  ForEachEdge(FItems, APoint, [&](double x0, double y0, double x1, double y1) {
    const TLanes p{x0, y0}, q{x1, y1}, ps{y0, x0}, qs{y1, x1};
    const TLanes d = TLanes{y1, x0} - TLanes{y0, x1};  // (dy, -dx)
    const double c = x0 * y1 - x1 * y0;
    const TLanes pp = p * p, qq = q * q, pq = p * q;
    area += (x0 + x1) * d[0];
    s1 += d * (pp + pq + qq);
    s2 += d * (pp * p + pp * q + p * qq + qq * q);
    s3 += d * (pp * pp + pp * pq + pp * qq + pq * qq + qq * qq);
    xy += c * (2 * x0 * y0 + x0 * y1 + x1 * y0 + 2 * x1 * y1);
    s21 += c * ((3 * pp + 2 * pq + qq) * ps + (pp + 2 * pq + 3 * qq) * qs);
  });
  m.INTx0y0 = area / 2.0;
  m.INTx1y0 = s1[0] / 6.0;
  m.INTx0y1 = s1[1] / 6.0;
  m.INTx2y0 = s2[0] / 12.0;
  m.INTx0y2 = s2[1] / 12.0;
  m.INTx3y0 = s3[0] / 20.0;
  m.INTx0y3 = s3[1] / 20.0;
  m.INTx1y1 = xy / 24.0;
  m.INTx2y1 = s21[0] / 60.0;
  m.INTx1y2 = s21[1] / 60.0;
  if (!IsZero(m.INTx0y0)) m.SchwerPunkt = APoint + TPoint2D(m.INTx1y0, m.INTx0y1) * (1.0 / m.INTx0y0);
  return m;
}

TMomentValues TPolygon::FirstMomentValues() const {
  TMomentValues m;
  ForEachEdge(FItems, ZeroPoint2D, [&m](double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    m.INTx0y0 += (x0 + x1) * dy;
    m.INTx1y0 += dy * (x0 * x0 + x0 * x1 + x1 * x1);
    m.INTx0y1 -= dx * (y0 * y0 + y0 * y1 + y1 * y1);
  });
  m.INTx0y0 /= 2.0;
  m.INTx1y0 /= 6.0;
  m.INTx0y1 /= 6.0;
  return m;
}

TPointInPolygonRelationship TPolygon::IsPointInPolygon(const TPoint2D& aPoint) const {
  if (FItems.empty()) return piOutside;
  bool inside = false;
  const TPoint2D* vj = &FItems.back();
  for (const auto& vi : FItems) {
    if (aPoint.IsOnLineSegment(vi, *vj)) return piOnEdge;
    const bool straddles = (vj->y <= aPoint.y && aPoint.y < vi.y) || (vi.y <= aPoint.y && aPoint.y < vj->y);
    if (straddles) {
      // P.x < X with X the edge's x at P.y, cross-multiplied by dy (whose sign flips the test).
      const double dy = vi.y - vj->y;
      const double lhs = (aPoint.x - vj->x) * dy;
      const double rhs = (aPoint.y - vj->y) * (vi.x - vj->x);
      if (dy > 0 ? lhs < rhs : lhs > rhs) inside = !inside;
    }
    vj = &vi;
  }
  return inside ? piInside : piOutside;
}

void TPolygon::Clip(const std::vector<TPoint2D>& src, const TGerade& ALine, std::vector<TPoint2D>& dst) {
  dst.clear();
  if (src.empty()) return;
  TPoint2D prev = src.back();
  double vp = ALine.Value(prev);
  for (const auto& cur : src) {
    const double vc = ALine.Value(cur);
    if (vp * vc < 0.0) {
      const double ap = std::fabs(vp), ac = std::fabs(vc);
      const double sum = ap + ac;
      dst.emplace_back((prev.x * ac + cur.x * ap) / sum, (prev.y * ac + cur.y * ap) / sum);
    }
    if (vc <= 0.0) dst.push_back(cur);
    prev = cur;
    vp = vc;
  }
  if (dst.empty()) return;
  // Only a closed source asks for a closed target; an open one (the usual outline) skips both roots.
  if (CoincidentEnds(src) && !CoincidentEnds(dst)) dst.push_back(dst.front());
}

void TPolygon::CutAboveLine(const TGerade& ALine, TPolygon& aTarget) const {
  if (&aTarget == this) {
    aTarget.CutAboveLine(ALine);
    return;
  }
  Clip(FItems, ALine, aTarget.FItems);
}

void TPolygon::CutAboveLine(const TGerade& ALine) {
  Clip(FItems, ALine, FScratch);
  // Copy back rather than swap: the polygon's own storage stays put for callers holding on to it.
  FItems.assign(FScratch.begin(), FScratch.end());
}

namespace {

TGerade RectSide(int side, const TDblRect& r) {
  switch (side) {
    case 0: return {-1.0, 0.0, r.Left};
    case 1: return {1.0, 0.0, -r.Right};
    case 2: return {0.0, -1.0, r.Bottom};
    default: return {0.0, 1.0, -r.Top};
  }
}

}  // namespace

void TPolygon::CutOutsideRect(const TDblRect& ARect, TPolygon& aTarget) const {
  CutAboveLine(RectSide(0, ARect), aTarget);
  for (int side = 1; side < 4; ++side) aTarget.CutAboveLine(RectSide(side, ARect));
}

void TPolygon::CutOutsideRect(const TDblRect& ARect) { CutOutsideRect(ARect, *this); }

void TPolygon::Rotate(const TPoint2D& aCenter, double aAngleInDeg) {
  for (auto& p : FItems) p = p.Rotate(aCenter, aAngleInDeg);
}

void TPolygon::SortByVector(const TPoint2D& aVector) {
  Sort([&aVector](const TPoint2D& a, const TPoint2D& b) { return CompareValue(a.Dot(aVector), b.Dot(aVector)); });
}

}  // namespace korvant
