// Point arrays: extremes, moves, the next-coordinate scans and the outline generators.
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>

#include "core/CADPoints.h"
#include "core/FloatCompare.h"
#include "core/PointExtremes.h"
#include "core/PointLists.h"

namespace korvant {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;
// Start value of the scan below, standing for "no candidate yet".
constexpr double MaxDouble = std::numeric_limits<double>::max();

// One pass over the points that pass `filter`; keeps the candidate closest to `value` on the
// requested side. Repeated calls step through the distinct coordinates in order.
template <typename List, typename Get, typename Filter>
double NextCoordinate(const List& a, double value, bool greater, Get get, Filter filter) {
  // The sign CompareValue must return for a coordinate on the wanted side of value; its negation
  // means closer than the current best.
  const int side = greater ? 1 : -1;
  double best = greater ? MaxDouble : -MaxDouble;
  for (const auto& p : a) {
    if (!filter(p)) continue;
    const double v = get(p);
    // Both tests are tolerant, so a coordinate equal to value within the tolerance is passed over
    // and a stepping caller does not stall on rounding noise. With x at 0, 5 and 10, starting from
    // 0 gives 5, then 10.
    if (CompareValue(v, value) == side && CompareValue(v, best) == -side) best = v;
  }
  // With no candidate left the input comes back unchanged. A caller stepping through coordinates
  // therefore stops when the result equals what it passed in: in the example above, 10 gives 10.
  return SameValue(best, greater ? MaxDouble : -MaxDouble) ? value : best;
}

// Generic lambdas, so the same getters and filters serve the 2-D and the 3-D lists.
const auto GetX = [](const auto& p) { return p.x; };
const auto GetY = [](const auto& p) { return p.y; };
const auto Any = [](const auto&) { return true; };

// Captures the coordinate by value because the returned filter outlives this call. The match is
// tolerant, so points slightly off the line still take part.
auto AtY(double fixedY) {
  return [fixedY](const auto& p) { return SameValue(p.y, fixedY); };
}
auto AtX(double fixedX) {
  return [fixedX](const auto& p) { return SameValue(p.x, fixedX); };
}

// Guards the divisions of a full turn by the count, and the conversion to an unsigned size for
// reserve, against zero and negative counts.
void RequireCount(int count, const char* what) {
  if (count < 1)
    throw std::invalid_argument(std::string(what) + ": the count must be at least 1, got " + std::to_string(count));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TPointListHelper

double TPointListHelper::MaxX(const TPointList& a) { return ExtremeOf(a, GetX, true); }
double TPointListHelper::MaxY(const TPointList& a) { return ExtremeOf(a, GetY, true); }
double TPointListHelper::MinX(const TPointList& a) { return ExtremeOf(a, GetX, false); }
double TPointListHelper::MinY(const TPointList& a) { return ExtremeOf(a, GetY, false); }

// Works on a copy; a positive d moves the points down, a negative one up.
TPointList TPointListHelper::LoweredZ(const TPointList& a, double d) {
  TPointList r(a);
  for (auto& p : r) p.z -= d;
  return r;
}

void TPointListHelper::MoveBy(TPointList& a, const TPoint3D& aVector) {
  for (auto& p : a) p = p + aVector;
}

void TPointListHelper::MoveByXYZ(TPointList& a, double dx, double dy, double dz) { MoveBy(a, {dx, dy, dz}); }

// Copying counterpart of MoveBy; the caller's list stays as it was.
TPointList TPointListHelper::MovedBy(const TPointList& a, const TPoint3D& aVector) {
  TPointList r(a);
  MoveBy(r, aVector);
  return r;
}

// The direction is not normalised, so its length scales the distance: direction (0, 0, 2) with
// distance 5 moves the points by 10.
TPointList TPointListHelper::MovedAlong(const TPointList& a, const TPoint3D& aDirection, double aDistance) {
  return MovedBy(a, aDirection * aDistance);
}

double TPointListHelper::NextGreaterX(const TPointList& a, double value) {
  return NextCoordinate(a, value, true, GetX, Any);
}
double TPointListHelper::NextGreaterY(const TPointList& a, double value) {
  return NextCoordinate(a, value, true, GetY, Any);
}
// Steps along one horizontal row of points: points whose y differs from fixedY are ignored, and
// value comes back when the row has nothing further right.
double TPointListHelper::NextGreaterXAtY(const TPointList& a, double value, double fixedY) {
  return NextCoordinate(a, value, true, GetX, AtY(fixedY));
}
double TPointListHelper::NextGreaterYAtX(const TPointList& a, double value, double fixedX) {
  return NextCoordinate(a, value, true, GetY, AtX(fixedX));
}
// Mirror of NextGreaterXAtY: the scan runs towards smaller x and returns value itself at the left
// end of the row.
double TPointListHelper::NextSmallerXAtY(const TPointList& a, double value, double fixedY) {
  return NextCoordinate(a, value, false, GetX, AtY(fixedY));
}
double TPointListHelper::NextSmallerYAtX(const TPointList& a, double value, double fixedX) {
  return NextCoordinate(a, value, false, GetY, AtX(fixedX));
}

// ---------------------------------------------------------------------------------------------
// TPointList2DHelper

double TPointList2DHelper::MaxX(const TPointList2D& a) { return ExtremeOf(a, GetX, true); }
double TPointList2DHelper::MaxY(const TPointList2D& a) { return ExtremeOf(a, GetY, true); }
double TPointList2DHelper::MinX(const TPointList2D& a) { return ExtremeOf(a, GetX, false); }
double TPointList2DHelper::MinY(const TPointList2D& a) { return ExtremeOf(a, GetY, false); }

void TPointList2DHelper::MoveBy(TPointList2D& a, const TPoint2D& aVector) {
  for (auto& p : a) p = p + aVector;
}

TPointList2D TPointList2DHelper::MovedBy(const TPointList2D& a, const TPoint2D& aVector) {
  TPointList2D r(a);
  MoveBy(r, aVector);
  return r;
}

// As in 3-D, the length of aDirection multiplies the distance; pass a unit vector to move by
// exactly aDistance.
TPointList2D TPointList2DHelper::MovedAlong(const TPointList2D& a, const TPoint2D& aDirection, double aDistance) {
  return MovedBy(a, aDirection * aDistance);
}

double TPointList2DHelper::NextGreaterX(const TPointList2D& a, double value) {
  return NextCoordinate(a, value, true, GetX, Any);
}
double TPointList2DHelper::NextGreaterY(const TPointList2D& a, double value) {
  return NextCoordinate(a, value, true, GetY, Any);
}
double TPointList2DHelper::NextGreaterXAtY(const TPointList2D& a, double value, double fixedY) {
  return NextCoordinate(a, value, true, GetX, AtY(fixedY));
}
double TPointList2DHelper::NextGreaterYAtX(const TPointList2D& a, double value, double fixedX) {
  return NextCoordinate(a, value, true, GetY, AtX(fixedX));
}
double TPointList2DHelper::NextSmallerXAtY(const TPointList2D& a, double value, double fixedY) {
  return NextCoordinate(a, value, false, GetX, AtY(fixedY));
}
double TPointList2DHelper::NextSmallerYAtX(const TPointList2D& a, double value, double fixedX) {
  return NextCoordinate(a, value, false, GetY, AtX(fixedX));
}

// Keeps the order of the points and gives them one common height.
TPointList TPointList2DHelper::ToPointListAtZ(const TPointList2D& a, double z) {
  TPointList r;
  r.reserve(a.size());
  for (const auto& p : a) r.push_back(p.ToPoint3D(z));
  return r;
}

// ---------------------------------------------------------------------------------------------
// TPointUtils

TPointList TPointUtils::GetArcPoints(double aRadius, double aStartAngle, double aEndAngle, int aSegments,
                                     bool aClockwise) {
  return GetArcPoints(ZeroPoint3D, aRadius, aStartAngle, aEndAngle, aSegments, aClockwise);
}

TPointList TPointUtils::GetArcPoints(const TPoint3D& aCenter, double aRadius, double aStartAngle, double aEndAngle,
                                     int aSegments, bool aClockwise) {
  double s = aStartAngle;
  double e = aEndAngle;
  // Taking one turn off both angles leaves the sweep between them unchanged.
  if (CompareValue(e, TwoPi) == 1 && CompareValue(s, TwoPi) == 1) {
    s -= TwoPi;
    e -= TwoPi;
  }
  // Makes the sign of the sweep match the direction: clockwise needs s at or above e,
  // counter-clockwise e at or above s. Counter-clockwise from 270 to 90 degrees, e becomes 450 and
  // the sweep +180; clockwise from 0 to 90, s becomes 360 and the sweep -270. At most one turn is
  // added.
  if (aClockwise) {
    if (s < e) s += TwoPi;
  } else if (e < s) {
    e += TwoPi;
  }
  const double sweep = e - s;
  long long count = aSegments;
  // aSegments is the division of a full circle, so a partial arc takes its rounded share of it,
  // plus one for the end point. With 36 segments a half circle gets 18 + 1 = 19 points, 10 degrees
  // apart.
  if (!SameValue(std::fabs(sweep), TwoPi, 1e-6))
    count = static_cast<long long>(std::nearbyint(aSegments * std::fabs(sweep) / TwoPi)) + 1;
  // Two points at least, so that count - 1 below is not zero; a tiny arc or a non-positive
  // aSegments still yields its start and end.
  if (count < 2) count = 2;
  TPointList r;
  r.reserve(static_cast<std::size_t>(count));
  // Negative for a clockwise arc, which makes the points run from start to end in that direction.
  const double step = sweep / static_cast<double>(count - 1);
  for (long long i = 0; i < count; ++i) {
    // Computed from the index rather than by adding up steps, so rounding errors do not accumulate
    // along the arc.
    const double a = s + static_cast<double>(i) * step;
    r.emplace_back(aCenter.x + aRadius * std::cos(a), aCenter.y + aRadius * std::sin(a), aCenter.z);
  }
  return r;
}

TPointList TPointUtils::GetCirclePoints(double aRadius, int aSegments) {
  return GetCirclePoints(ZeroPoint3D, aRadius, aSegments);
}

// Returns aSegments + 1 points: the last one repeats the first, apart from rounding, and closes
// the outline. Four segments give steps of 90 degrees and five points.
TPointList TPointUtils::GetCirclePoints(const TPoint3D& aCenter, double aRadius, int aSegments) {
  RequireCount(aSegments, "GetCirclePoints");
  const double step = TwoPi / aSegments;
  TPointList r;
  r.reserve(static_cast<std::size_t>(aSegments) + 1);
  for (int i = 0; i <= aSegments; ++i)
    r.emplace_back(aCenter.x + aRadius * std::cos(i * step), aCenter.y + aRadius * std::sin(i * step), aCenter.z);
  return r;
}

TPointList2D TPointUtils::GetCirclePoints(const TPoint2D& aCenter, double aRadius, int aSegments) {
  TPointList2D r;
  // The count is checked only in the call below, so a negative value is clamped here before it can
  // turn into a huge unsigned size.
  r.reserve(static_cast<std::size_t>(std::max(aSegments, 0)) + 1);
  for (const auto& p : GetCirclePoints(aCenter.ToPoint3D(0.0), aRadius, aSegments)) r.emplace_back(p.x, p.y);
  return r;
}

void TPointUtils::GetCirclePoints(TPoint2DList& aTarget, const TPoint2D& aCenter, double aRadius, int aSegments) {
  // Validate before touching the target so a bad count loses nothing.
  TPointList2D points = GetCirclePoints(aCenter, aRadius, aSegments);
  // The new points replace the former contents instead of being appended.
  aTarget.Clear();
  aTarget.AddRange(points);
}

// The corners lie on a circle of aDiameter around the origin, counter-clockwise at z = 0, and the
// first corner is not repeated. Four vertices, diameter 10 and start angle 0 give (5, 0), (0, 5),
// (-5, 0) and (0, -5).
TPointList TPointUtils::GetRegularPolygon(int aVertices, double aDiameter, double aStartAngleRad) {
  RequireCount(aVertices, "GetRegularPolygon");
  const double step = TwoPi / aVertices;
  const double r = aDiameter / 2.0;
  TPointList result;
  result.reserve(static_cast<std::size_t>(aVertices));
  for (int i = 0; i < aVertices; ++i) {
    const double a = aStartAngleRad + i * step;
    result.emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
  }
  return result;
}

// c is the centre. For a positive length the corners run counter-clockwise from the lower left,
// without a closing point: length 4 around the origin starts at (-2, -2) and ends at (-2, 2).
TPointList TPointUtils::GetSquarePoints(const TPoint3D& c, double aLength) {
  const double h = aLength / 2.0;
  return {{c.x - h, c.y - h, c.z}, {c.x + h, c.y - h, c.z}, {c.x + h, c.y + h, c.z}, {c.x - h, c.y + h, c.z}};
}

}  // namespace korvant
