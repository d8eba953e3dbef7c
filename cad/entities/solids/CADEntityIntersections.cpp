/*
 * Finds the points where pairs of drawing entities cross, by unpacking each entity into plain
 * geometry and handing that to the routines declared elsewhere for lines, circles and arcs. Small
 * readers first resolve the extrusion system and, for entities stored in a block list, the block's
 * matrix. Polylines become a walk of straight and bulge segments, faces become four edges, and
 * ellipses are scaled to circles, so a few pairwise tests cover the combinations. The public
 * functions append to the caller's list, and DefaultIntersectionTable binds them to the slots of a
 * dispatch table. Their casts rely on the argument order, with the type named first passed as A.
 */
#include "cad/entities/solids/CADEntityIntersections.h"

#include <array>
#include <cmath>
#include <vector>

#include "cad/CADUtilities.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/drafting/CADArc.h"
#include "cad/entities/drafting/CADCircle.h"
#include "cad/entities/drafting/CADLWPolyline.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/drafting/CADPolyline.h"
#include "cad/entities/solids/CAD3DFace.h"
#include "cad/entities/solids/CADIntersectTolerances.h"
#include "cad/entities/solids/CADIntersections.h"
#include "cad/entities/solids/CADPlane.h"
#include "cad/entities/solids/CADQuadricCircle.h"

namespace korvant {

namespace {

using intersect::LineTolerance;

// Null means that the entity is not in a block list and its coordinates are used unmapped.
// Otherwise the pointer refers to the matrix held by the parent list, so it must not outlive that
// list.
const Matrix* BlockMatrix(const TCAD_Entity& e) {
  const TCAD_EntityList* list = e.ParentEntityList();
  return list != nullptr && list->ListType() == TEntityListType::eltBlock ? &list->parentMatrix() : nullptr;
}

TPoint3D MapPoint(const Matrix* M, const TPoint3D& p) { return M != nullptr ? TransformPointProjective(p, *M) : p; }

// A direction must not pick up the matrix's translation, so the mapped origin is subtracted from
// the mapped tip. With a pure shift by (5,0,0), the normal (0,0,1) gives (5,0,1) - (5,0,0) =
// (0,0,1). Normalizing then removes any scale; without a matrix N comes back as it is, not
// normalized.
TPoint3D MapNormal(const Matrix* M, const TPoint3D& N) {
  return M != nullptr ? (MapPoint(M, N) - MapPoint(M, ZeroPoint3D)).Normalize() : N;
}

void AppendAll(TPointList& aTo, const TPointList& aFrom) { aTo.insert(aTo.end(), aFrom.begin(), aFrom.end()); }

// ---- what the routines read ----

struct TLineData {
  TPoint3D P1, P2;
};
// The cast is unchecked, so the entity must really be a TLine_; the callers ensure this by passing
// the argument that their name calls the line.
TLineData LineOf(const TCAD_Entity& e) {
  const auto& line = static_cast<const TLine_&>(e);
  const Matrix* M = BlockMatrix(e);
  return {MapPoint(M, line.P1()), MapPoint(M, line.P2())};
}

struct TCircleData {
  // C is given in the object system of N, not in world coordinates, so the two must be changed
  // together.
  TPoint3D C, N;
  double R = 0.0;
  double Start = 0.0, End = 0.0;  // arcs
};
// A circle of either class (an arc with its angles); in a block the centre and the normal are
// mapped, the radius is not.
TCircleData CircleOf(const TCAD_Entity& e) {
  // An entity of neither class leaves these defaults: radius 0 and a zero centre and angles.
  TCircleData d;
  if (const auto* c = dynamic_cast<const TCircle_*>(&e)) {
    d = {c->P1(), c->Extrusion(), c->Radius()};
    // The angles are set after the aggregate assignment above, which would otherwise reset them to
    // 0. For a full circle both stay 0, and the routines for full circles do not read them.
    if (const auto* arc = dynamic_cast<const TArc_*>(&e)) {
      d.Start = arc->Angle();
      d.End = arc->EndAngle();
    }
  } else if (const auto* q = dynamic_cast<const TLWCircle_*>(&e)) {
    d = {q->P1(), q->Extrusion(), q->Radius()};
  }
  if (const Matrix* M = BlockMatrix(e)) {
    // The world position has to be taken with the old normal, before d.N is replaced. The centre
    // is then expressed in the object system of the new normal, which keeps C and N consistent.
    const TPoint3D world = MapPoint(M, d.C.FromOcsToWcs(d.N));
    d.N = MapNormal(M, d.N);
    d.C = world.FromWcsToOcs(d.N);
  }
  return d;
}

std::array<TPoint3D, 4> FaceCorners(const TCAD_Entity& e) {
  const auto& face = static_cast<const T3DFace_&>(e);
  std::array<TPoint3D, 4> corners{face.P1(), face.P2(), face.P3(), face.P4()};
  // With a +Z extrusion the object system coincides with the world system, so the conversion can
  // be skipped.
  const bool plusZ = face.Extrusion().Equals(UnitZ3D);
  const Matrix* M = BlockMatrix(e);
  for (TPoint3D& p : corners) p = MapPoint(M, plusZ ? p : p.FromOcsToWcs(face.Extrusion()));
  return corners;
}

// One segment of a polyline walk: its walk points (world), its stored vertex points and, for a
// bulge arc, the arc.
struct TWalkSegment {
  // World positions of the ends: extrusion resolved first, then the block matrix applied.
  TPoint3D A, B;
  // The vertex coordinates without the extrusion conversion, though still mapped by the block
  // matrix. They equal A and B when the extrusion counts as +Z.
  TPoint3D StoredA, StoredB;
  bool Arc = false;
  // Centre is in the object system of the polyline's extrusion or, inside a block, of the mapped
  // normal. Like Radius and CounterClockwise it has meaning only while Arc is true.
  TPoint3D Centre;
  double Radius = 0.0;
  bool CounterClockwise = false;
};
struct TWalk {
  std::vector<TWalkSegment> Segments;
  // The extrusion after the block matrix; outside a block it is the same as Extrusion.
  TPoint3D Normal;   // N'
  TPoint3D Extrusion;
};

// The segments of a heavy or light-weight polyline, the closing one last when closed.
TWalk WalkOf(const TCAD_Entity& e) {
  // An entity that is neither kind of polyline yields a walk with normals but no segments, so the
  // loops over it find nothing.
  TWalk walk;
  const TVertexList* vertices = nullptr;
  std::int32_t flag70 = 0;
  bool lw = false;
  double elevation = 0.0;
  if (const auto* p = dynamic_cast<const TPolyline_*>(&e)) {
    vertices = &p->VertexList();
    flag70 = p->Flag70();
  } else if (const auto* q = dynamic_cast<const TLWPolyline_*>(&e)) {
    vertices = &q->VertexList();
    flag70 = q->Flag70();
    lw = true;
    elevation = q->Flag38();
  }
  walk.Extrusion = e.Extrusion();
  const Matrix* M = BlockMatrix(e);
  walk.Normal = MapNormal(M, walk.Extrusion);
  if (vertices == nullptr) return walk;
  const bool plusZ = SamePoint3D(walk.Extrusion, UnitZ3D, 1e-10);
  const int n = vertices->Count();
  std::vector<TPoint3D> stored(static_cast<std::size_t>(n)), points(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    TPoint3D p = vertices->Items(i).P();
    // A light-weight polyline lies at its elevation, arcs included.
    if (lw) p.z = elevation;
    stored[static_cast<std::size_t>(i)] = p;
    points[static_cast<std::size_t>(i)] = MapPoint(M, plusZ ? p : p.FromOcsToWcs(walk.Extrusion));
  }
  // Builds the segment from vertex i to vertex j. The bulge comes from the start vertex i, so the
  // closing segment uses the bulge of the last vertex.
  const auto segment = [&](int i, int j) {
    TWalkSegment s;
    s.A = points[static_cast<std::size_t>(i)];
    s.B = points[static_cast<std::size_t>(j)];
    s.StoredA = MapPoint(M, stored[static_cast<std::size_t>(i)]);
    s.StoredB = MapPoint(M, stored[static_cast<std::size_t>(j)]);
    const double bulge = vertices->Items(i).Bulge();
    // The light-weight polyline treats tiny bulges as straight, while the heavy one accepts any
    // value other than exactly 0.
    s.Arc = lw ? std::fabs(bulge) > 1e-12 : bulge != 0.0;
    if (s.Arc) {
      // The centre is computed from the unmapped vertices. If no arc can be formed, Arc becomes
      // false and the segment is treated as the straight line A–B.
      s.Arc = GetBulgeArcCenter(stored[static_cast<std::size_t>(i)], stored[static_cast<std::size_t>(j)], s.Centre,
                                s.Radius, bulge);
      // In a block the centre goes from the object system to world, through the matrix, and back
      // into the object system of the mapped normal. The radius keeps its stored value.
      if (M != nullptr) s.Centre = MapPoint(M, s.Centre.FromOcsToWcs(walk.Extrusion)).FromWcsToOcs(walk.Normal);
      s.CounterClockwise = bulge > 0.0;
    }
    walk.Segments.push_back(s);
  };
  // For n vertices this makes n - 1 segments, and none for n of 0 or 1. A closed polyline with 4
  // vertices gets 3 here and the segment 3 to 0 below.
  for (int i = 0; i + 1 < n; ++i) segment(i, i + 1);
  if ((flag70 & PolylineFlagClosed) != 0 && n > 0) segment(n - 1, 0);
  return walk;
}

// A line (start, end) against one walk segment; the arc's ends as given.
bool LineWithSegment(const TPoint3D& L1, const TPoint3D& L2, const TWalkSegment& s, const TPoint3D& aNormal,
                     const TPoint3D& Pa, const TPoint3D& Pb, bool aBounded, TPointList& aList) {
  if (s.Arc) {
    // Points pass through a scratch list so that aList receives them only when the routine reports
    // success.
    TPointList scratch;
    if (!LineBulgeArcIntersection(L1, L2 - L1, s.Centre, aNormal, s.Radius, Pa, Pb, s.CounterClockwise, scratch,
                                  aBounded))
      return false;
    AppendAll(aList, scratch);
    return true;
  }
  TPoint3D x;
  if (!LineLineIntersection3D(L1, L2, s.A, s.B, x, aBounded, LineTolerance)) return false;
  aList.push_back(x);
  return true;
}

// The result tells whether aList holds anything at the end, so points already in it on entry count
// as well. Pass an empty list if the answer should concern this pair alone.
bool LineWithWalk(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded) {
  const TLineData line = LineOf(A);
  const TWalk walk = WalkOf(B);
  for (const TWalkSegment& s : walk.Segments)
    LineWithSegment(line.P1, line.P2, s, walk.Normal, s.A, s.B, aBounded, aList);
  return !aList.empty();
}

// Straight segments are tested as bounded, so crossings on their extensions do not count. Bulge
// arcs are handed over with their stored ends, next to a centre that is also kept in an object
// system.
bool CircleWithWalk(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  const TCircleData c = CircleOf(A);
  const TWalk walk = WalkOf(B);
  for (const TWalkSegment& s : walk.Segments) {
    TPointList scratch;
    const bool found = s.Arc ? CircleBulgeArcIntersection(c.C, c.N, s.Centre, walk.Normal, c.R, s.Radius, s.StoredA,
                                                          s.StoredB, s.CounterClockwise, scratch)
                             : LineCircleIntersection(s.A, s.B - s.A, c.C, c.N, c.R, scratch, true);
    if (found) AppendAll(aList, scratch);
  }
  return !aList.empty();
}

// A face's edges, each against something that takes a start and an end.
template <class TEdgeTest>
void ForEachEdge(const std::array<TPoint3D, 4>& aCorners, TEdgeTest aTest) {
  // The modulo closes the outline: the edges are 0-1, 1-2, 2-3 and 3-0. When the third and fourth
  // corners coincide, edge 2-3 has no length but is still passed to the test.
  for (std::size_t i = 0; i < 4; ++i) aTest(aCorners[i], aCorners[(i + 1) % 4]);
}

// Only the four edges are tested, so a segment that pierces the inside of the face without meeting
// an edge adds no point.
bool FaceWithWalk(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  const std::array<TPoint3D, 4> corners = FaceCorners(A);
  const TWalk walk = WalkOf(B);
  for (const TWalkSegment& s : walk.Segments)
    ForEachEdge(corners, [&](const TPoint3D& a, const TPoint3D& b) {
      if (s.Arc) {
        LineWithSegment(a, b, s, walk.Normal, s.A, s.B, true, aList);
      } else {
        TPoint3D x;
        if (LineLineIntersection3D(a, b, s.A, s.B, x, true, LineTolerance)) aList.push_back(x);
      }
    });
  return !aList.empty();
}

// Tests each segment of one walk against each of the other, so 3 and 4 segments make 12 tests.
// Neighbouring segments share an end, hence a crossing at a vertex can be appended twice;
// duplicates are not removed here.
bool WalkWithWalk(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  const TWalk first = WalkOf(A);
  const TWalk second = WalkOf(B);
  for (const TWalkSegment& s : first.Segments)
    for (const TWalkSegment& t : second.Segments) {
      TPointList scratch;
      if (!s.Arc && !t.Arc) {
        TPoint3D x;
        if (LineLineIntersection3D(s.A, s.B, t.A, t.B, x, true, LineTolerance)) aList.push_back(x);
      } else if (!s.Arc) {
        if (LineBulgeArcIntersection(s.A, s.B - s.A, t.Centre, second.Extrusion, t.Radius, t.A, t.B,
                                     t.CounterClockwise, scratch, true))
          AppendAll(aList, scratch);
      } else if (!t.Arc) {
        // The same line-arc routine serves here with the roles swapped: the straight segment of
        // the second walk is the line, and the first walk supplies the arc.
        if (LineBulgeArcIntersection(t.A, t.B - t.A, s.Centre, first.Extrusion, s.Radius, s.StoredA, s.StoredB,
                                     s.CounterClockwise, scratch, true))
          AppendAll(aList, scratch);
      } else if (BulgeArcBulgeArcIntersection(s.Centre, first.Extrusion, t.Centre, second.Extrusion, s.Radius,
                                              t.Radius, s.StoredA, s.StoredB, t.A, t.B, s.CounterClockwise,
                                              t.CounterClockwise, scratch)) {
        AppendAll(aList, scratch);
      }
    }
  return !aList.empty();
}

// The line L1–L2 against the ellipse: both mapped so that the ellipse becomes a circle about the
// origin, crossed there, and the points mapped back.
bool LineEllipse(const TPoint3D& L1, const TPoint3D& L2, const TEllipse_& aEllipse, bool aBounded, TPointList& aList) {
  const double r = aEllipse.Radius();
  // Written as a negated comparison so that NaN is rejected along with zero and negative ratios;
  // 1/r below therefore never divides by zero.
  if (!(r > 0.0) || !std::isfinite(r)) return false;
  const TPoint3D N = aEllipse.Extrusion();
  const bool plusZ = N.Equals(UnitZ3D);
  // P1 and P2 are read as world values, P2 being the major axis as a vector from the centre, not a
  // point. Both are brought into the ellipse's own system.
  const TPoint3D centre = plusZ ? aEllipse.P1() : aEllipse.P1().FromWcsToOcs(N);
  const TPoint3D major = plusZ ? aEllipse.P2() : aEllipse.P2().FromWcsToOcs(N);
  const bool turned = !TPoint3D(major.x, major.y, 0.0).Normalize().Equals(UnitX3D);
  const double theta = turned ? std::atan2(major.y, major.x) : 0.0;
  const double c = std::cos(theta), s = std::sin(theta);
  // An axis ratio above 1 scales x up: the circle then has the radius r·|P2|.
  const double sx = r <= 1.0 ? 1.0 : r, sy = r <= 1.0 ? 1.0 / r : 1.0;
  const double radius = r <= 1.0 ? major.VectorLength() : r * major.VectorLength();
  // Shifts to the centre, turns by -theta so that the major axis lies along x, then scales. The z
  // value is dropped, so the line is represented by its projection onto the ellipse's plane.
  const auto forward = [&](const TPoint3D& p) {
    const TPoint3D q = (plusZ ? p : p.FromWcsToOcs(N)) - centre;
    return TPoint3D((c * q.x + s * q.y) * sx, (-s * q.x + c * q.y) * sy, 0.0);
  };
  // The exact reverse order: unscale, turn by +theta, shift back. The points returned lie in the
  // ellipse's plane. Any change to one of the two mappings needs its counterpart in the other.
  const auto back = [&](const TPoint3D& p) {
    const double x = p.x / sx, y = p.y / sy;
    const TPoint3D q = TPoint3D(c * x - s * y, s * x + c * y, 0.0) + centre;
    return plusZ ? q : q.FromOcsToWcs(N);
  };
  const TPoint3D a = forward(L1);
  TPointList scratch;
  if (!LineCircleIntersection(a, forward(L2) - a, ZeroPoint3D, UnitZ3D, radius, scratch, aBounded)) return false;
  bool result = false;
  for (const TPoint3D& p : scratch) {
    const TPoint3D w = back(p);
    // Points that are not finite after mapping back are dropped, and they do not make the result
    // true.
    if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z)) continue;
    aList.push_back(w);
    result = true;
  }
  return result;
}

}  // namespace

bool Intersect_Line_Line(const TCAD_Entity& A, const TCAD_Entity& B, TPoint3D& aPoint, bool aBounded) {
  const TLineData a = LineOf(A), b = LineOf(B);
  return LineLineIntersection3D(a.P1, a.P2, b.P1, b.P2, aPoint, aBounded, LineTolerance);
}

bool Intersect_Line_Plane(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded) {
  const auto& line = static_cast<const TLine_&>(A);
  const auto& plane = static_cast<const TPlane_&>(B);
  const TPoint3D n = plane.Extrusion();
  const TPoint3D point = plane.P1().FromOcsToWcs(n);
  TPoint3D x;
  // The plane is passed as n·x + d = 0 with d = -n·point. For n = (0,0,1) through (0,0,5) that
  // gives d = -5.
  switch (LinePlaneIntersection(line.P1(), (line.P2() - line.P1()).Normalize(), n.x, n.y, n.z, -n.Dot(point), x)) {
    case 1:
      if (!aBounded || x.IsOnLineSegment(line.P1(), line.P2())) aList.push_back(x);
      break;
    case 2:
      // Here the line's start point stands for the whole line; being an end of the segment, it
      // needs no bounds check.
      aList.push_back(line.P1());
      break;
    default:
      break;
  }
  return !aList.empty();
}

bool Intersect_Line_Circle(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded) {
  const TLineData line = LineOf(A);
  const TCircleData c = CircleOf(B);
  // The circle and arc routines take a start and a direction (end minus start), whereas
  // LineLineIntersection3D takes two end points. Mixing them up still compiles, because both are
  // TPoint3D.
  return LineCircleIntersection(line.P1, line.P2 - line.P1, c.C, c.N, c.R, aList, aBounded);
}

bool Intersect_Line_Disc(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded) {
  // The inner circle is tried only if the outer one yields nothing. With radii 3 and 1, a bounded
  // line along x from -2 to 2 through the centre misses the outer circle and reports its crossings
  // with the inner one.
  if (Intersect_Line_Circle(A, B, aList, aBounded)) return true;
  const TLineData line = LineOf(A);
  const TCircleData c = CircleOf(B);
  return LineCircleIntersection(line.P1, line.P2 - line.P1, c.C, c.N, static_cast<const TDisc_&>(B).InnerRadius, aList,
                                aBounded);
}

bool Intersect_Line_Arc(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded) {
  const TLineData line = LineOf(A);
  const TCircleData c = CircleOf(B);
  return LineArcIntersection(line.P1, line.P2 - line.P1, c.C, c.N, c.R, c.Start, c.End, aList, aBounded);
}

bool Intersect_Line_Ellipse(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded) {
  const auto& line = static_cast<const TLine_&>(A);
  return LineEllipse(line.P1(), line.P2(), static_cast<const TEllipse_&>(B), aBounded, aList);
}

bool Intersect_Line_LWPolyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded) {
  return LineWithWalk(A, B, aList, aBounded);
}

bool Intersect_Line_Polyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded) {
  return LineWithWalk(A, B, aList, aBounded);
}

// The result counts only hits of this call, whatever aList already contained. A line through a
// corner meets two edges and can add that point twice.
bool Intersect_Line_3DFace(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded) {
  const TLineData line = LineOf(A);
  bool result = false;
  ForEachEdge(FaceCorners(B), [&](const TPoint3D& a, const TPoint3D& b) {
    TPoint3D x;
    if (LineLineIntersection3D(line.P1, line.P2, a, b, x, aBounded, LineTolerance)) {
      aList.push_back(x);
      result = true;
    }
  });
  return result;
}

bool Intersect_Circle_Circle(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  const TCircleData a = CircleOf(A), b = CircleOf(B);
  return CircleCircleIntersection(a.C, a.N, b.C, b.N, a.R, b.R, aList);
}

bool Intersect_Circle_Arc(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  const TCircleData a = CircleOf(A), b = CircleOf(B);
  return CircleArcIntersection(a.C, a.N, b.C, b.N, a.R, b.R, b.Start, b.End, aList);
}

bool Intersect_Arc_Arc(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  const TCircleData a = CircleOf(A), b = CircleOf(B);
  return ArcArcIntersection(a.C, a.N, b.C, b.N, a.R, b.R, a.Start, a.End, b.Start, b.End, aList);
}

// Bulge segments go to the arc-arc routine and straight ones to the line-arc routine, where the
// segment is the bounded line. The arc's own angles limit the hits in both cases.
bool Intersect_Arc_Polyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  const TCircleData a = CircleOf(A);
  const TWalk walk = WalkOf(B);
  for (const TWalkSegment& s : walk.Segments) {
    TPointList scratch;
    const bool found = s.Arc ? ArcBulgeArcIntersection(a.C, a.N, s.Centre, walk.Normal, a.R, s.Radius, a.Start, a.End,
                                                       s.StoredA, s.StoredB, s.CounterClockwise, scratch)
                             : LineArcIntersection(s.A, s.B - s.A, a.C, a.N, a.R, a.Start, a.End, scratch, true);
    if (found) AppendAll(aList, scratch);
  }
  return !aList.empty();
}

bool Intersect_Arc_3DFace(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  const TCircleData a = CircleOf(A);
  bool result = false;
  ForEachEdge(FaceCorners(B), [&](const TPoint3D& p, const TPoint3D& q) {
    TPointList scratch;
    if (LineArcIntersection(p, q - p, a.C, a.N, a.R, a.Start, a.End, scratch, true)) {
      AppendAll(aList, scratch);
      result = true;
    }
  });
  return result;
}

bool Intersect_Circle_LWPolyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  return CircleWithWalk(A, B, aList);
}

bool Intersect_Circle_Polyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  return CircleWithWalk(A, B, aList);
}

bool Intersect_Circle_3DFace(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  const TCircleData a = CircleOf(A);
  ForEachEdge(FaceCorners(B), [&](const TPoint3D& p, const TPoint3D& q) {
    TPointList scratch;
    if (LineCircleIntersection(p, q - p, a.C, a.N, a.R, scratch, true)) AppendAll(aList, scratch);
  });
  return !aList.empty();
}

// Compares the outlines only, 4 by 4 edges, giving 16 tests. Faces that cut through each other
// without any edges meeting add no points.
bool Intersect_3DFace_3DFace(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  const std::array<TPoint3D, 4> first = FaceCorners(A), second = FaceCorners(B);
  ForEachEdge(first, [&](const TPoint3D& a1, const TPoint3D& a2) {
    ForEachEdge(second, [&](const TPoint3D& b1, const TPoint3D& b2) {
      TPoint3D x;
      if (LineLineIntersection3D(a1, a2, b1, b2, x, true, LineTolerance)) aList.push_back(x);
    });
  });
  return !aList.empty();
}

bool Intersect_3DFace_LWPolyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  return FaceWithWalk(A, B, aList);
}

bool Intersect_3DFace_Polyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  return FaceWithWalk(A, B, aList);
}

bool Intersect_Polyline_Polyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  return WalkWithWalk(A, B, aList);
}

bool Intersect_LWPolyline_LWPolyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  return WalkWithWalk(A, B, aList);
}

bool Intersect_Ellipse_Polyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  const auto& ellipse = static_cast<const TEllipse_&>(A);
  bool result = false;
  // The call stands left of the || so that it runs for every segment; the other way round, the
  // first hit would end the search. The loop keeps the temporary walk alive because Segments is
  // accessed directly as a member.
  for (const TWalkSegment& s : WalkOf(B).Segments) result = LineEllipse(s.StoredA, s.StoredB, ellipse, true, aList) || result;
  return result;
}

bool Intersect_Ellipse_3DFace(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList) {
  const auto& ellipse = static_cast<const TEllipse_&>(A);
  const auto& face = static_cast<const T3DFace_&>(B);
  const std::array<TPoint3D, 4> corners{face.P1(), face.P2(), face.P3(), face.P4()};
  bool result = false;
  // As with the polyline, LineEllipse comes first so that a hit on one edge does not skip the
  // remaining edges.
  ForEachEdge(corners, [&](const TPoint3D& a, const TPoint3D& b) { result = LineEllipse(a, b, ellipse, true, aList) || result; });
  return result;
}

TCADIntersectionTable DefaultIntersectionTable() {
  TCADIntersectionTable t;
  // This slot takes the four end points instead of entities, so block mapping is up to the caller.
  // The lambda only supplies the shared tolerance.
  t.Line_Line = [](const TPoint3D& A1, const TPoint3D& A2, const TPoint3D& B1, const TPoint3D& B2, TPoint3D& aPoint,
                   bool aBounded) { return LineLineIntersection3D(A1, A2, B1, B2, aPoint, aBounded, LineTolerance); };
  t.Line_3DFace = Intersect_Line_3DFace;
  t.Line_Ellipse = Intersect_Line_Ellipse;
  t.Line_Arc = Intersect_Line_Arc;
  t.Line_Disc = Intersect_Line_Disc;
  // Both circle slots can share one function because CircleOf recognises either class at run time.
  t.Line_LWCircle = Intersect_Line_Circle;
  t.Line_Circle = Intersect_Line_Circle;
  t.Line_LWPolyline = Intersect_Line_LWPolyline;
  t.Line_Polyline = Intersect_Line_Polyline;
  t.Line_Plane = Intersect_Line_Plane;
  t.Circle_Circle = Intersect_Circle_Circle;
  t.Circle_Arc = Intersect_Circle_Arc;
  t.Circle_LWPolyline = Intersect_Circle_LWPolyline;
  t.Circle_Polyline = Intersect_Circle_Polyline;
  t.Circle_3DFace = Intersect_Circle_3DFace;
  t.Arc_Arc = Intersect_Arc_Arc;
  t.Arc_3DFace = Intersect_Arc_3DFace;
  t.Arc_Polyline = Intersect_Arc_Polyline;
  t.Ellipse_3DFace = Intersect_Ellipse_3DFace;
  t.Ellipse_Polyline = Intersect_Ellipse_Polyline;
  t.Polyline_Polyline = Intersect_Polyline_Polyline;
  t.LWPolyline_LWPolyline = Intersect_LWPolyline_LWPolyline;
  return t;
}

}  // namespace korvant
