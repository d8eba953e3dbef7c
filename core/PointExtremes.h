#pragma once
// The largest or smallest coordinate over a range of points, shared by the point arrays and the
// point lists.

#include <iterator>

namespace korvant {

// The largest (aWantMax) or smallest value of aGet over the points of aList; 0 for no points.
template <typename List, typename Get>
double ExtremeOf(const List& aList, Get aGet, bool aWantMax) {
  auto it = std::begin(aList);
  const auto end = std::end(aList);
  if (it == end) return 0.0;
  double best = aGet(*it);
  for (; it != end; ++it) {
    const double v = aGet(*it);
    if (aWantMax ? v > best : v < best) best = v;
  }
  return best;
}

}  // namespace korvant
