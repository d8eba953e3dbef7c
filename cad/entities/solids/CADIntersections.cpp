/*
 * Works out where lines, planes, circles and arcs in space meet, with free functions that share no
 * state and hand their results back through the caller's variables and lists. Circle work is done
 * in the object coordinate system of the circle's normal, where the circle is flat, and the points
 * found are turned back to world coordinates. Arcs build on circles: the full circles are crossed
 * first, then a chord test drops what is off the arc. Circles in tilted planes are reduced to the
 * common line of the two planes, crossed with both circles. Polygons go edge by edge through the
 * closest-approach routine for two lines.
 */
#include "cad/entities/solids/CADIntersections.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/entities/solids/CADIntersectTolerances.h"

namespace korvant {

namespace {

using namespace intersect;

// An 80-bit vector for the closest-approach arithmetic.
struct TExtVector {
  long double x, y, z;
  explicit TExtVector(const TPoint3D& p) : x(p.x), y(p.y), z(p.z) {}
  TExtVector(long double aX, long double aY, long double aZ) : x(aX), y(aY), z(aZ) {}
  TExtVector operator-(const TExtVector& o) const { return {x - o.x, y - o.y, z - o.z}; }
  TExtVector operator+(const TExtVector& o) const { return {x + o.x, y + o.y, z + o.z}; }
  TExtVector operator*(long double s) const { return {x * s, y * s, z * s}; }
  long double Dot(const TExtVector& o) const { return x * o.x + y * o.y + z * o.z; }
};

// Used on inputs and on computed points alike. With a NaN the ordered comparisons are false, so a
// rejecting test such as "t <= 0" would let it through to the result.
bool Finite(const TPoint3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// For the normal +Z the object and world systems coincide, so the two conversions below can return
// the point untouched and free of rounding.
bool IsPlusZ(const TPoint3D& N) { return N.Equals(UnitZ3D); }

// Keeps one point from being listed twice where a tangent gives two equal roots or two polygon
// edges share a corner.
bool ListContains(const TPointList& aList, const TPoint3D& P) {
  return std::any_of(aList.begin(), aList.end(), [&P](const TPoint3D& q) { return q.Equals(P); });
}

TPoint3D ToOcs(const TPoint3D& P, const TPoint3D& N) { return IsPlusZ(N) ? P : P.FromWcsToOcs(N); }
TPoint3D ToWcs(const TPoint3D& P, const TPoint3D& N) { return IsPlusZ(N) ? P : P.FromOcsToWcs(N); }

// Halves away from zero.
double Quantise(double aValue, double aStep) { return std::round(aValue / aStep) * aStep; }

// On the counter-clockwise arc from S to E (the chord splits the circle into the arc and the rest).
bool OnArcSide(const TPoint3D& P, const TPoint3D& S, const TPoint3D& E, double aTolerance) {
  // Positive when P lies to the right of the chord S → E, where the counter-clockwise arc bulges.
  // With S (1,0) and E (0,1), P (0.707,0.707) gives about 0.414 and is on the arc, while (-1,0)
  // gives -2 and is off. Only x and y count, so all three points must be in the circle's own
  // system. If S and E coincide the value is 0 and any point passes, as on a full circle.
  const double e = CrossXY(P - S, E - S);
  return e > 0.0 || std::fabs(e) <= aTolerance;
}

// Deletes, from the last to the first, the points of the list off the arc S → E (in the OCS of N).
bool KeepArcSide(TPointList& aList, const TPoint3D& N, const TPoint3D& S, const TPoint3D& E, double aTolerance) {
  // Going backwards, an erase shifts only points that were already tested, so none is skipped.
  for (std::size_t i = aList.size(); i-- > 0;)
    if (!OnArcSide(ToOcs(aList[i], N), S, E, aTolerance)) aList.erase(aList.begin() + static_cast<std::ptrdiff_t>(i));
  return !aList.empty();
}

// The angle comes in radians and is handed on in degrees: π/2 becomes 90. The end point is in the
// same object system as the centre.
TPoint3D ArcPoint(const TPoint3D& C, double R, double aAngle) {
  return C.NewPointPolar(R, aAngle * 180.0 / std::numbers::pi);
}

// The turning sense picks which vertex starts the arc.
void BulgeEnds(const TPoint3D& Pa, const TPoint3D& Pb, bool aCounterClockwise, TPoint3D& S, TPoint3D& E) {
  // A clockwise arc from Pa to Pb covers the same points as a counter-clockwise one from Pb to Pa,
  // so swapping the ends lets one side test serve both senses.
  S = aCounterClockwise ? Pa : Pb;
  E = aCounterClockwise ? Pb : Pa;
}

// The angle between two normals is within the tolerance of 0 or π.
bool ParallelNormalsOf(const TPoint3D& N1, const TPoint3D& N2) {
  const double l1 = N1.VectorLength();
  const double l2 = N2.VectorLength();
  // A normal without length has no direction; calling it parallel avoids the division by zero
  // below.
  if (l1 == 0.0 || l2 == 0.0) return true;
  // The cross product over both lengths is the sine of the angle, which is small near 0 and near π
  // alike, so opposite normals pass without a second test.
  return N1.Cross(N2).VectorLength() / (l1 * l2) <= std::sin(ParallelNormals);
}

// Arc ends: given by angles about a centre, or by the vertices of a bulge arc.
struct TArcEnds {
  // S and E are in the object system of the arc's circle and ordered counter-clockwise, which is
  // what the side test relies on.
  TPoint3D S, E;
  double Tolerance;
};
TArcEnds AngleEnds(const TPoint3D& C, double R, double aStart, double aEnd) {
  return {ArcPoint(C, R, aStart), ArcPoint(C, R, aEnd), BulgeArcSide};
}
TArcEnds VertexEnds(const TPoint3D& Pa, const TPoint3D& Pb, bool aCounterClockwise) {
  TArcEnds ends{{}, {}, BulgeArcSide};
  BulgeEnds(Pa, Pb, aCounterClockwise, ends.S, ends.E);
  return ends;
}

// The crossings of two circles that lie on the arc of circle 2.
bool CircleOnArc(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2, double R1, double R2,
                 const TArcEnds& aArc, TPointList& aList) {
  // The crossings go to a local list first, so only points that pass the side test reach the
  // caller.
  TPointList crossings;
  if (CircleCircleIntersection(C1, N1, C2, N2, R1, R2, crossings))
    for (const TPoint3D& p : crossings)
      if (OnArcSide(ToOcs(p, N2), aArc.S, aArc.E, aArc.Tolerance)) aList.push_back(p);
  return !aList.empty();
}

// The crossings of two circles on both arcs: both when both pass, else the first that does.
bool ArcOnArc(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2, double R1, double R2,
              const TArcEnds& aArc1, const TArcEnds& aArc2, TPointList& aList) {
  TPointList t;
  if (!CircleCircleIntersection(C1, N1, C2, N2, R1, R2, t)) return false;
  // Tangent circles give one crossing; the index check then makes the second one fail instead of
  // reading past the end. The point is turned into the system of the arc it is tested against,
  // since the two normals may differ.
  const auto on = [&](std::size_t i, const TPoint3D& N, const TArcEnds& arc) {
    return i < t.size() && OnArcSide(ToOcs(t[i], N), arc.S, arc.E, arc.Tolerance);
  };
  const bool a0 = on(0, N1, aArc1), a1 = on(1, N1, aArc1), b0 = on(0, N2, aArc2), b1 = on(1, N2, aArc2);
  if (a0 && a1 && b0 && b1) {
    aList = t;
    return true;
  }
  // The same crossing has to pass both arcs: one point on the first arc and the other on the
  // second is no meeting.
  if (a0 && b0) {
    aList.push_back(t[0]);
    return true;
  }
  if (a1 && b1) {
    aList.push_back(t[1]);
    return true;
  }
  return false;
}

}  // namespace

double CrossXY(const TPoint3D& a, const TPoint3D& b) { return a.x * b.y - b.x * a.y; }

int LinePlaneIntersection(const TPoint3D& P, const TPoint3D& D, double a, double b, double c, double d, TPoint3D& X) {
  if (!Finite(P) || !Finite(D) || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d))
    return 0;
  const TPoint3D dn = D.Normalize();
  const TPoint3D nn = TPoint3D(a, b, c).Normalize();
  const double den = dn.Dot(nn);
  // Summed in extended precision because large terms nearly cancel when P is close to the plane.
  const long double value = static_cast<long double>(a) * P.x + static_cast<long double>(b) * P.y +
                            static_cast<long double>(c) * P.z + d;
  // Both vectors are normalised, so this is the sine of the angle between line and plane, whatever
  // their lengths. A parallel line either lies in the plane, answered with 2 and its own start, or
  // misses it and leaves X alone.
  if (std::fabs(den) <= ZeroDouble) {
    if (std::fabs(value) <= ZeroExtended) {
      X = P;
      return 2;
    }
    return 0;
  }
  const double t = -static_cast<double>(value) / den;
  const TPoint3D result = P + dn * t;
  if (!Finite(result)) return 0;
  X = result;
  return 1;
}

bool RayPlaneIntersectionCore(const TPoint3D& P0, const TPoint3D& d, const TPoint3D& Q, const TPoint3D& n,
                              TPoint3D& X, float* aT) {
  if (!Finite(P0) || !Finite(d) || !Finite(Q) || !Finite(n)) return false;
  // The length of n appears in both the denominator and the numerator and cancels, so n need not
  // be a unit vector. The parameter counts in lengths of d.
  const auto den = static_cast<float>(d.Dot(n));
  if (-RayDenominator <= den && den <= RayDenominator) return false;
  const float inverse = 1.0f / den;
  const float t = static_cast<float>((Q - P0).Dot(n)) * inverse;
  // A parameter beyond single precision gives no point.
  if (!std::isfinite(inverse) || !std::isfinite(t) || t <= 0.0f) return false;
  const TPoint3D result = P0 + d * static_cast<double>(t);
  if (!Finite(result)) return false;
  X = result;
  if (aT != nullptr) *aT = t;
  return true;
}

bool RayPlaneIntersection(const TPoint3D& P0, const TPoint3D& aDirection, const TPoint3D& aNormal,
                          const TPoint3D& aPlanePoint, TPoint3D& X, float* aT) {
  // With a unit direction the parameter is a distance, which the line–circle routine relies on
  // when it divides by the segment length.
  return RayPlaneIntersectionCore(P0, aDirection.Normalize(), aPlanePoint, aNormal.Normalize(), X, aT);
}

bool LineLineClosestPoints(const TPoint3D& A1, const TPoint3D& A2, const TPoint3D& B1, const TPoint3D& B2, TPoint3D& X,
                           long double& t1, long double& t2, bool aBounded, long double aTolerance) {
  if (!Finite(A1) || !Finite(A2) || !Finite(B1) || !Finite(B2)) return false;
  // A line without length must stop here: with a·c = 0 the determinant 0 is not below the parallel
  // limit 0, and the general branch would divide by it.
  if (A1.Equals(A2) || B1.Equals(B2)) return false;
  // The points are widened before they are subtracted, so the differences and their products keep
  // the extra digits.
  const TExtVector a1(A1), b1(B1);
  const TExtVector u = TExtVector(A2) - a1;
  const TExtVector v = TExtVector(B2) - b1;
  const TExtVector w = a1 - b1;
  // Setting the derivatives of the squared distance to zero gives a·t1 + b·t2 + d = 0 and b·t1 +
  // c·t2 + e = 0, solved below. For (0,0)–(2,0) and (1,-1)–(1,1): a = c = 4, b = 0, d = e = -2,
  // det = 16, so t1 = t2 = 0.5 and X = (1,0).
  const long double a = u.Dot(u), b = -u.Dot(v), c = v.Dot(v), d = w.Dot(u);
  const long double det = std::fabs(a * c - b * b);
  bool result;
  // The determinant is a·c·sin² of the angle. Two lines of length 1 count as parallel below a sine
  // of about 0.0032, two of length 10 below about 0.00003.
  if (det < ParallelDet * std::min(1.0L, a * c)) {
    // Parallel lines have no single closest pair, so B1 is dropped onto the first line. They count
    // as meeting only when that gap is at most 1e-8, and X is then B1's foot.
    t1 = -d / a;
    t2 = 0.0L;
    const TExtVector gap = a1 + u * t1 - b1;
    result = gap.Dot(gap) <= ZeroExtended;
  } else {
    const long double e = -v.Dot(w);
    t1 = (b * e - c * d) / det;
    t2 = (b * d - a * e) / det;
    result = true;
  }
  // The squared distance of the two closest points themselves.
  const TExtVector gap = a1 + u * t1 - (b1 + v * t2);
  const long double q = gap.Dot(gap);
  if (!std::isfinite(q) || q * q * q * q > MeetingQ4) return false;
  const TExtVector x = a1 + u * t1;
  const TPoint3D point{static_cast<double>(x.x), static_cast<double>(x.y), static_cast<double>(x.z)};
  if (!Finite(point)) return false;
  // X is stored before the bounds are tested, and t1 and t2 earlier still, so they may have
  // changed when the answer is false.
  X = point;
  if (aBounded)
    result = result && -aTolerance <= t1 && t1 <= 1.0L + aTolerance && -aTolerance <= t2 && t2 <= 1.0L + aTolerance;
  return result;
}

bool LineLineIntersection3D(const TPoint3D& A1, const TPoint3D& A2, const TPoint3D& B1, const TPoint3D& B2,
                            TPoint3D& X, bool aBounded, long double aTolerance) {
  long double t1 = 0.0L, t2 = 0.0L;
  return LineLineClosestPoints(A1, A2, B1, B2, X, t1, t2, aBounded, aTolerance);
}

bool LineCircleIntersection(const TPoint3D& L, const TPoint3D& D, const TPoint3D& C, const TPoint3D& N, double R,
                            TPointList& aList, bool aBounded) {
  if (!Finite(L) || !Finite(D) || !Finite(C) || !Finite(N) || !std::isfinite(R)) return false;
  if (D.VectorLength() <= ZeroDouble) return false;
  const TPoint3D l = ToOcs(L, N);
  // The change of system is a rotation about the shared origin, so it serves directions as well as
  // points and keeps the length checked above.
  const TPoint3D dir = ToOcs(D, N);
  const auto onSegment = [aBounded](double t) { return !aBounded || (RootMin <= t && t <= RootMax); };
  if (std::fabs(static_cast<long double>(l.z) - C.z) <= Coplanar && std::fabs(static_cast<long double>(dir.z)) <= Coplanar) {
    const TPoint3D m = l - C;
    // Putting l + t·dir into the circle equation gives a·t² + 2b·t + (m² − R²) = 0. For a start at
    // (-2,0), direction (4,0) and unit circle at the origin, a = 16, b = -8 and disc = 16, so t is
    // 0.75 and 0.25 and the points are (1,0), then (-1,0).
    const long double a = dir.Dot(dir);
    const long double b = dir.Dot(m);
    long double disc = b * b - (static_cast<long double>(m.Dot(m)) - static_cast<long double>(R) * R) * a;
    // Rounding at drawing scale must not lose a tangent.
    if (std::fabs(disc) <= TangentScale * std::max({1.0L, b * b, a * R * R})) disc = 0.0L;
    else if (disc <= 0.0L) return false;
    const double s = std::sqrt(std::fabs(Quantise(static_cast<double>(disc), DiscQuantum)));
    const double t1 = static_cast<double>((-b + s) / a);
    const double t2 = static_cast<double>((-b - s) / a);
    const TPoint3D x1 = ToWcs(l + dir * t1, N);
    const TPoint3D x2 = ToWcs(l + dir * t2, N);
    const bool f1 = onSegment(t1) && Finite(x1);
    const bool f2 = onSegment(t2) && Finite(x2);
    if (f1) aList.push_back(x1);
    // A tangent has two equal roots; the second is not added again, but it still counts as found.
    if (f2 && !ListContains(aList, x2)) aList.push_back(x2);
    return f1 || f2;
  }
  TPoint3D x;
  float t = 0.0f;
  // Here the line leaves the circle's plane, so it can touch the circle in at most one point. A
  // line that runs parallel to the plane at another height fails here.
  if (!RayPlaneIntersection(l, dir, UnitZ3D, C, x, &t)) return false;
  if (std::fabs((C - x).VectorLength() - R) > Pierce) return false;
  // The ray runs along the unit direction: its parameter over the length is the segment's.
  if (!onSegment(static_cast<double>(t) / dir.VectorLength())) return false;
  const TPoint3D world = ToWcs(x, N);
  if (!Finite(world)) return false;
  aList.push_back(world);
  return true;
}

bool LineArcIntersection(const TPoint3D& L, const TPoint3D& D, const TPoint3D& C, const TPoint3D& N, double R,
                         double aStartAngle, double aEndAngle, TPointList& aList, bool aBounded) {
  // The full circle decides first; the arc only removes points from what it gave.
  if (!LineCircleIntersection(L, D, C, N, R, aList, aBounded)) return false;
  return KeepArcSide(aList, N, ArcPoint(C, R, aStartAngle), ArcPoint(C, R, aEndAngle), ArcSide);
}

bool LineBulgeArcIntersection(const TPoint3D& L, const TPoint3D& D, const TPoint3D& C, const TPoint3D& N, double R,
                              const TPoint3D& Pa, const TPoint3D& Pb, bool aCounterClockwise, TPointList& aList,
                              bool aBounded) {
  if (!LineCircleIntersection(L, D, C, N, R, aList, aBounded)) return false;
  TPoint3D S, E;
  BulgeEnds(Pa, Pb, aCounterClockwise, S, E);
  // The side test runs in the system of N, so Pa and Pb must be given in it too.
  return KeepArcSide(aList, N, S, E, BulgeArcSide);
}

bool PlanePlaneIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2,
                            TPoint3D& P, TPoint3D& V) {
  if (!Finite(C1) || !Finite(N1) || !Finite(C2) || !Finite(N2)) return false;
  // Nearly parallel planes would meet some 10¹² units away: none.
  if (N1.Equals(N2) || ParallelNormalsOf(N1, N2)) return false;
  // In its own system a circle's z is its plane's height along the normal, so the planes are N1·X
  // = h1 and N2·X = h2.
  const double h1 = C1.z, h2 = C2.z;
  const double c = N1.Dot(N2), d1 = N1.Dot(N1), d2 = N2.Dot(N2);
  const double den = c * c - d1 * d2;
  if (den == 0.0 || !std::isfinite(den)) return false;
  // P is sought as k1·N1 + k2·N2, which leaves two equations for k1 and k2. With N1 = (0,0,1), h1
  // = 2 and N2 = (1,0,0), h2 = 3, den is -1, k1 = 2 and k2 = 3, so P = (3,0,2) and V = (0,1,0).
  const double k1 = (h2 * c - h1 * d2) / den;
  const double k2 = (h1 * c - h2 * d1) / den;
  const TPoint3D point = N1 * k1 + N2 * k2;
  const TPoint3D direction = N1.Cross(N2);
  if (!Finite(point) || !Finite(direction)) return false;
  P = point;
  V = direction;
  return true;
}

bool CircleCircleIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2,
                              double R1, double R2, TPointList& aList) {
  if (!Finite(C1) || !Finite(N1) || !Finite(C2) || !Finite(N2) || !std::isfinite(R1) || !std::isfinite(R2))
    return false;
  if (N2.Equals(N1) || N2.Equals(-N1) || ParallelNormalsOf(N1, N2)) {
    // Circle 2's centre in circle 1's OCS; parallel circles meet only at one elevation.
    const TPoint3D c2 = ToOcs(ToWcs(C2, N2), N1);
    if (std::fabs(c2.z - C1.z) > Tangency) return false;
    const TPoint3D m{c2.x - C1.x, c2.y - C1.y, 0.0};
    const double d = m.VectorLength();
    const auto append = [&](const TPoint3D& p) {
      const TPoint3D world = ToWcs(p, N1);
      if (!Finite(world)) return false;
      aList.push_back(world);
      return true;
    };
    // Both tangencies are tested before the range check on d, which would otherwise reject a
    // touching pair whose distance is a rounding error too large or too small.
    if (std::fabs(d - R1 - R2) <= Tangency) {
      if (R1 + R2 == 0.0) return false;
      return append(C1 + m * (R1 / (R1 + R2)));
    }
    if (std::fabs(d - std::fabs(R1 - R2)) <= Tangency) {
      // Coinciding circles share all their points, so none is given; this also keeps the divisor
      // below from being zero.
      if (C1.Equals(c2) || std::fabs(R1 - R2) <= Tangency) return false;
      // The sign of R1 − R2 picks the side. With R1 = 5, R2 = 2 and d = 3 the point is 5 beyond C1
      // towards the other centre; with the radii swapped it is 2 away on the opposite side.
      return append(C1 + m * (R1 / (R1 - R2)));
    }
    if (d == 0.0 || d < std::fabs(R1 - R2) || d > R1 + R2) return false;
    // u is the foot of the common chord and h half the chord, both as fractions of d; p is m
    // turned a quarter and equally long. With R1 = R2 = 5 and d = 6, u = 0.5 and h = 0.667, giving
    // points 3 along and 4 to either side.
    const double u = ((R1 * R1 - R2 * R2) / (d * d) + 1.0) * 0.5;
    const double h = std::sqrt(std::max(0.0, R1 * R1 / (d * d) - u * u));
    const TPoint3D p{m.y, -m.x, 0.0};
    const bool first = append(C1 + m * u + p * h);
    const bool second = append(C1 + m * u - p * h);
    return first || second;
  }
  TPoint3D P, V;
  if (!PlanePlaneIntersection(C1, N1, C2, N2, P, V)) return false;
  TPointList a, b;
  // The line lies in both planes, so a shared point of the circles must be on it. It is unbounded
  // because P is merely some point of the line.
  if (!LineCircleIntersection(P, V, C1, N1, R1, a, false)) return false;
  if (!LineCircleIntersection(P, V, C2, N2, R2, b, false)) return false;
  const auto same = [](const TPoint3D& p, const TPoint3D& q) { return p.Equals(q, Coincidence); };
  bool result = false;
  if (a.size() == 1 && b.size() >= 2) {
    for (std::size_t j = 0; j < 2; ++j)
      if (same(a[0], b[j])) {
        aList.push_back(a[0]);
        result = true;
      }
    return result;
  }
  // Neither list is empty here, as both calls above succeeded, so b[0] exists. The points of
  // circle 1 are kept where circle 2 has one within the coincidence tolerance.
  for (const TPoint3D& p : a) {
    const bool match = same(p, b[0]) || (b.size() >= 2 && a.size() >= 2 && same(p, b[1]));
    if (match) {
      aList.push_back(p);
      result = true;
    }
  }
  return result;
}

bool CircleArcIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2, double R1,
                           double R2, double aStartAngle, double aEndAngle, TPointList& aList) {
  // The arc is on circle 2, so its ends are built from that centre and radius.
  return CircleOnArc(C1, N1, C2, N2, R1, R2, {ArcPoint(C2, R2, aStartAngle), ArcPoint(C2, R2, aEndAngle), BulgeArcSide},
                     aList);
}

bool CircleBulgeArcIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2,
                                double R1, double R2, const TPoint3D& Pa, const TPoint3D& Pb, bool aCounterClockwise,
                                TPointList& aList) {
  // The vertices belong to circle 2 and must be in its object system.
  return CircleOnArc(C1, N1, C2, N2, R1, R2, VertexEnds(Pa, Pb, aCounterClockwise), aList);
}

bool ArcArcIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2, double R1,
                        double R2, double aStart1, double aEnd1, double aStart2, double aEnd2, TPointList& aList) {
  // The ends of each arc come from its own centre and radius, in its own system, so the normals
  // may differ.
  return ArcOnArc(C1, N1, C2, N2, R1, R2, AngleEnds(C1, R1, aStart1, aEnd1), AngleEnds(C2, R2, aStart2, aEnd2), aList);
}

bool ArcBulgeArcIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2, double R1,
                             double R2, double aStart1, double aEnd1, const TPoint3D& Pa, const TPoint3D& Pb,
                             bool aCounterClockwise, TPointList& aList) {
  // Only the first arc is given by angles; the vertices describe the second and are in its system.
  return ArcOnArc(C1, N1, C2, N2, R1, R2, AngleEnds(C1, R1, aStart1, aEnd1), VertexEnds(Pa, Pb, aCounterClockwise),
                  aList);
}

bool BulgeArcBulgeArcIntersection(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2,
                                  double R1, double R2, const TPoint3D& Pa1, const TPoint3D& Pb1, const TPoint3D& Pa2,
                                  const TPoint3D& Pb2, bool aCounterClockwise1, bool aCounterClockwise2,
                                  TPointList& aList) {
  // The two turning senses are independent, so each pair of vertices is ordered by its own flag.
  return ArcOnArc(C1, N1, C2, N2, R1, R2, VertexEnds(Pa1, Pb1, aCounterClockwise1),
                  VertexEnds(Pa2, Pb2, aCounterClockwise2), aList);
}

bool Intersect_Line_Polygon(const TPoint3D& aLineP1, const TPoint3D& aLineP2, const TPointList& aPolygon,
                            bool aBounded, TPointList& aList) {
  // The list holds this polygon's crossings only, in the order of the edges and not along the
  // line.
  aList.clear();
  const std::size_t n = aPolygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    TPoint3D x;
    long double t1 = 0.0L, t2 = 0.0L;
    // The modulo joins the last vertex to the first. A repeated vertex makes an edge without
    // length, which is refused and skipped.
    if (!LineLineClosestPoints(aLineP1, aLineP2, aPolygon[i], aPolygon[(i + 1) % n], x, t1, t2, aBounded,
                               LineTolerance))
      continue;
    // The edge limits apply even when the line is unbounded. A line through a corner meets both
    // edges there, and the list check keeps one point.
    if (EdgeMin <= t2 && t2 <= EdgeMax && !ListContains(aList, x)) aList.push_back(x);
  }
  return !aList.empty();
}

}  // namespace korvant
