// Convex hull by the monotone chain, with tolerant point order and turn test.
#include "core/CADConvexHull.h"

#include <cstddef>

#include "core/FloatCompare.h"
#include "core/MergeSort.h"

namespace korvant {

namespace {

// x first, then y; 0 when both coordinates are the same within the default tolerance.
// Tolerant equality is not transitive, hence the stable merge sort below.
int ComparePoints(const TPoint2D& a, const TPoint2D& b) {
  const int cx = CompareValue(a.x, b.x);
  if (cx != 0) return cx;
  return CompareValue(a.y, b.y);
}

TPointList2D DistinctPoints(const TPointList2D& points) {
  TPointList2D distinct;
  for (const auto& p : points) {
    bool seen = false;
    for (const auto& q : distinct)
      if (ComparePoints(p, q) == 0) {
        seen = true;
        break;
      }
    if (!seen) distinct.push_back(p);
  }
  return distinct;
}

// Whether the chain's last point must go before appending b.
bool DropLast(const TPointList2D& chain, const TPoint2D& b, bool keepCollinear) {
  const TPoint2D& o = chain[chain.size() - 2];
  const TPoint2D& a = chain.back();
  const double cross = (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  const int c = CompareValue(cross, 0.0);
  return keepCollinear ? c == -1 : c <= 0;
}

template <typename It>
TPointList2D Chain(It first, It last, bool keepCollinear) {
  TPointList2D chain;
  for (It it = first; it != last; ++it) {
    while (chain.size() >= 2 && DropLast(chain, *it, keepCollinear)) chain.pop_back();
    chain.push_back(*it);
  }
  return chain;
}

}  // namespace

TPointList2D ConvexHull2D(const TPointList2D& aPoints, bool aKeepCollinear) {
  TPointList2D pts = DistinctPoints(aPoints);
  if (pts.size() <= 1) return pts;
  StableMergeSort(pts, ComparePoints);
  const TPointList2D lower = Chain(pts.begin(), pts.end(), aKeepCollinear);
  const TPointList2D upper = Chain(pts.rbegin(), pts.rend(), aKeepCollinear);
  TPointList2D hull(lower.begin(), lower.end() - 1);
  hull.insert(hull.end(), upper.begin(), upper.end() - 1);
  return hull;
}

void ConvexHull2D(const TPointList2D& aPoints, bool aKeepCollinear, TPointList2D& aHull) {
  aHull = ConvexHull2D(aPoints, aKeepCollinear);
}

}  // namespace korvant
