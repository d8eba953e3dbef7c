/*
 * Draws, picks and snaps a circle and the body it forms once its thickness is not zero. The
 * outline is sampled into FVirtualPoints, which NotifyChange rebuilds; the textured outer walls
 * and the hit tests read these samples and pair them with TopRing. A changed field therefore has
 * to be stored before NotifyChange runs. BuildList chooses between a line-type pattern, a flat
 * disk or outline, and a solid or ring body. Geometry is kept in local coordinates, and a matrix
 * carries it to the world or the screen. With DWFlagRing set, Angle() is used as the inner radius.
 */
#include "cad/entities/drafting/CADCircle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "cad/CADUtilities.h"
#include "cad/GLQuadRun.h"
#include "cad/GLQuadrics.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADEntityUtils.h"
#include "cad/entities/drafting/CADIntersectionDispatch.h"
#include "cad/entities/drafting/DraftingSupport.h"
#include "cad/entities/tables/CADLineTypes.h"
#include "core/Polygon2D.h"

namespace korvant {

namespace {

constexpr double CirclePi = std::numbers::pi;

}  // namespace

TCircle_::TCircle_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
                   const TPoint3D& P1_, double Radius_, std::int16_t ColIndex, std::int32_t LayerID,
                   std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                   const std::string& Entityhandle)
    : TQuadricPoint_(LW, LTS, Visi, Extr, Thickness_, Angle_, P1_, ColIndex, LayerID, LinetypeID, ParentEntityList_,
                     EntityKind_, Entityhandle),
      FRadius(Radius_),
      FTopRadius(Radius_) {
  // The qualified call states what happens in any case: during construction a virtual call does
  // not reach an override in a derived class. For a kind other than 3 it leaves the points empty,
  // so a derived class has to build its own.
  TCircle_::BuildVirtualPoints();
}

// The top radius stays as it is, so a cylinder becomes a frustum until SetTopRadius gets the same
// value.
void TCircle_::SetRadius(double aValue) {
  if (aValue == FRadius) return;
  FRadius = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TCircle_::SetTopRadius(double aValue) {
  if (aValue == FTopRadius) return;
  FTopRadius = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TCircle_::SetSegments(int aValue) {
  // Clamping comes before the comparison, so asking for 500 on a circle that already has 255
  // segments changes nothing and notifies nobody.
  aValue = std::clamp(aValue, 3, 255);
  if (aValue == FSegments) return;
  FSegments = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// Loops subdivide the filled flat disk in DrawFlat; bodies take their count from BodyStacks
// instead.
void TCircle_::SetLoops(int aValue) {
  if (aValue <= 0) aValue = 1;
  if (aValue == FLoops) return;
  FLoops = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// The points are cleared first because BuildVirtualPoints may return without filling them, and
// stale points would then outlive the change. The base class is told last, when the new outline is
// already in place.
void TCircle_::NotifyChange(const void* aSender) {
  FVirtualPoints.clear();
  BuildVirtualPoints();
  TQuadricPoint_::NotifyChange(aSender);
}

void TCircle_::BuildVirtualPoints() {
  // Only the plain circle is sampled here; other kinds built on this class supply their outline in
  // an override.
  if (EntityKind() != 3) return;
  FVirtualPoints = TPointUtils::GetCirclePoints(FRadius, FSegments);
}

// Without the filled bit the entity is drawn as lines, whatever the base class would choose.
GLenum TCircle_::GetPolygonMode() const {
  return (DWFlag() & DWFlagFilled) == DWFlagFilled ? TCAD_Entity::GetPolygonMode() : gl::LINE;
}

int TCircle_::BodyStacks() const {
  // One band for each started circumference of height: radius 1 and thickness 20 give 20 / 6.283 =
  // 3.18, so 4 bands.
  const double n = std::ceil(std::fabs(Thickness() / (2.0 * CirclePi * FRadius)));
  // The range is checked while the value is still a double, because converting NaN, infinity or a
  // number too large for int is undefined. Radius 0 ends here with 1.
  if (!std::isfinite(n) || n < 1.0 || n > static_cast<double>(std::numeric_limits<int>::max())) return 1;
  return static_cast<int>(n);
}

// Uses the same segment count as the base outline, so that point i of this ring stands above point
// i of FVirtualPoints and the walls can be built index by index.
TPointList TCircle_::TopRing() const {
  TPointList ring = TPointUtils::GetCirclePoints(FTopRadius, FSegments);
  TPointListHelper::MoveByXYZ(ring, 0.0, 0.0, Thickness());
  return ring;
}

void TCircle_::Move_(const TPoint3D& Relativ_dPoint) {
  // The centre is stored in the coordinate system of the extrusion while the offset is in world
  // axes, so the sum is formed in world coordinates and converted back.
  Fp1 = (Fp1.FromOcsToWcs(FExtrusion) + Relativ_dPoint).FromWcsToOcs(FExtrusion);
  NotifyChange(this);
}

void TCircle_::Assign(const TGLQJXSceneObject& aSource) {
  // The cast also accepts classes derived from the circle. Any other source skips this block and
  // passes on only what TPoint_::Assign takes over.
  if (const auto* source = dynamic_cast<const TCircle_*>(&aSource)) {
    SetRadius(source->FRadius);
    SetTopRadius(source->FTopRadius);
    SetSegments(source->FSegments);
    SetLoops(source->FLoops);
  }
  TPoint_::Assign(aSource);
  // The setters notify only on a difference, so this call makes sure the outline is rebuilt after
  // the base class has copied its part too.
  NotifyChange(this);
}

// ---- drawing ----

void TCircle_::RenderWallQuad(TGLQuadRun& aRun, TPoint3D Q, TPoint3D P, TPoint3D T1, TPoint3D T2, double u, double v,
                              double dv, bool TwoSided) const {
  const TPoint3D d1 = P - Q;
  const TPoint3D d2 = T1 - Q;
  // An edge of no length has no direction, and two edges with the same direction span no area;
  // neither case gives a usable normal, so the quad is left out.
  if (std::fabs(d1.VectorLength()) <= 1e-12 || std::fabs(d2.VectorLength()) <= 1e-12) return;
  if (d1.Normalize().Equals(d2.Normalize())) return;
  TPoint3D normal = d1.Cross(d2).Normalize();
  // With a negative thickness T1 and T2 lie below the base and the cross product points inwards.
  // Swapping the base and top pairs and negating the normal turns the front outwards again. On a
  // base point at angle 0 the edge runs along +y, and +y cross -z is -x, which becomes +x.
  if (Thickness() < 0.0) {
    std::swap(Q, T1);
    std::swap(P, T2);
    normal = -normal;
  }
  const double du = 1.0 / FSegments;
  const auto corner = [](double s, double t, const TPoint3D& p) {
    return TGLQuadCorner<GLdouble>{static_cast<float>(s), static_cast<float>(t), p.x, p.y, p.z};
  };
  const auto quad = [&](const TPoint3D& n, const TPoint3D& a, const TPoint3D& b, const TPoint3D& c,
                        const TPoint3D& d) {
    aRun.Normal(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
    aRun.Quad(corner(u, v, a), corner(u + du, v, b), corner(u, v + dv, c), corner(u + du, v + dv, d));
  };
  quad(normal, Q, P, T1, T2);
  // The back of the wall exchanges left and right, which reverses the winding to match the negated
  // normal. P now gets the texture coordinate u, so the image is not mirrored when seen from
  // behind.
  if (TwoSided) quad(-normal, P, Q, T2, T1);
}

void TCircle_::Cylinder(IGLFacade& gl, const TGLUQuadric& q, double r0, double r1, int ns) const {
  const double t = Thickness();
  if (t > 0.0) {
    DrawCylinder(gl, q, r0, r1, t, FSegments, ns);
    return;
  }
  // For a thickness of 0 or less the body is drawn upwards from its lower end with the radii
  // exchanged. At thickness -5 drawing starts at z = -5 with r1 and ends after height 5 at z = 0
  // with r0, so r0 stays at the base plane.
  gl.PushMatrix();
  gl.Translatef(0.0f, 0.0f, static_cast<GLfloat>(t));
  DrawCylinder(gl, q, r1, r0, -t, FSegments, ns);
  gl.PopMatrix();
}

void TCircle_::DrawRingBody(IGLFacade& gl, int ns) {
  const double t = Thickness();
  // The texture height of a wall: one circumference per unit; none for a radius of 0.
  const double s = FRadius != 0.0 ? std::fabs(t) / (FRadius * 2.0 * CirclePi) : 0.0;
  const TPointList top = TopRing();
  gl.PushMatrix();
  TGLUQuadric q;
  SetupQuadricParams(q, false);
  if (!PrivateBrush().empty()) {
    const Matrix r = TMatrixUtils::RotateMatrix(CirclePi / 2.0, UnitZ3D);
    TGLQuadRun run(gl);
    for (std::size_t i = 0; i + 1 < FVirtualPoints.size(); ++i)
      RenderWallQuad(run, TransformPointAffine(FVirtualPoints[i], r), TransformPointAffine(FVirtualPoints[i + 1], r),
                     TransformPointAffine(top[i], r), TransformPointAffine(top[i + 1], r),
                     static_cast<double>(i) / FSegments, 0.0, s, true);
  } else {
    Cylinder(gl, q, FRadius, FTopRadius, ns);
  }
  SetInvertedQuadricOrientation(q);
  DrawDisk(gl, q, Angle(), FRadius, FSegments, ns);
  // A top radius of 0 means the outer wall ends in a point, so there is no top face to draw.
  if (FTopRadius > 0.0) {
    gl.PushMatrix();
    gl.Translatef(0.0f, 0.0f, static_cast<GLfloat>(t));
    if (t <= 0.0) SetInvertedQuadricOrientation(q);
    else SetNormalQuadricOrientation(q);
    DrawDisk(gl, q, Angle(), FTopRadius, FSegments, ns);
    gl.PopMatrix();
  }
  if (PrivateBrush().empty()) {
    SetInvertedQuadricOrientation(q);
    // Both ends take the same radius, so the hole stays straight even where the outer wall tapers.
    // The inverted orientation turns its surface towards the axis.
    Cylinder(gl, q, Angle(), Angle(), ns);
  } else if (std::fabs(Angle()) > 1e-12) {
    // The textured hole is skipped for an inner radius of practically 0. It reuses the texture
    // height s of the outer wall.
    TPointList inner = TPointUtils::GetCirclePoints(Angle(), FSegments);
    TPointList innerTop = inner;
    TPointListHelper::MoveByXYZ(innerTop, 0.0, 0.0, t);
    TGLQuadRun run(gl);
    for (std::size_t c = 0; c + 1 < inner.size(); ++c)
      RenderWallQuad(run, inner[c], inner[c + 1], innerTop[c], innerTop[c + 1], static_cast<double>(c) / FSegments,
                     0.0, s, true);
  }
  gl.PopMatrix();
}

void TCircle_::DrawSolidBody(IGLFacade& gl, int ns) {
  const double t = Thickness();
  TGLUQuadric q;
  SetupQuadricParams(q, false);
  SetNormalQuadricOrientation(q);
  // Each cap faces away from the body. With a positive thickness the base looks down and the top
  // looks up; with a negative one the body hangs below the base, so both directions are exchanged.
  const auto caps = [&](bool aTopCap) {
    if (t <= 0.0) SetNormalQuadricOrientation(q);
    else SetInvertedQuadricOrientation(q);
    DrawDisk(gl, q, 0.0, FRadius, FSegments, ns);
    if (!aTopCap) return;
    gl.PushMatrix();
    gl.Translatef(0.0f, 0.0f, static_cast<GLfloat>(t));
    if (t <= 0.0) SetInvertedQuadricOrientation(q);
    else SetNormalQuadricOrientation(q);
    DrawDisk(gl, q, 0.0, FTopRadius, FSegments, ns);
    gl.PopMatrix();
  };
  if (!PrivateBrush().empty()) {
    const double s = FRadius != 0.0 ? std::fabs(t) / (FRadius * 2.0 * CirclePi) : 0.0;
    const TPointList top = TopRing();
    {
      // The inner scope destroys the run of quads before the matrix is changed for the caps.
      TGLQuadRun run(gl);
      for (std::size_t i = 0; i + 1 < FVirtualPoints.size(); ++i)
        RenderWallQuad(run, FVirtualPoints[i], FVirtualPoints[i + 1], top[i], top[i + 1],
                       static_cast<double>(i) / FSegments, 0.0, s, true);
    }
    gl.PushMatrix();
    // Turns the caps alone by a quarter turn, which brings their +y axis onto +x; the wall quads
    // keep their place.
    gl.Rotatef(-90.0f, 0.0f, 0.0f, 1.0f);
    caps(true);  // a textured body always has its caps
    gl.PopMatrix();
    return;
  }
  Cylinder(gl, q, FRadius, FTopRadius, ns);
  // Untextured bodies are open tubes unless the filled bit is set, and a cone with top radius 0
  // gets only its base cap.
  if ((DWFlag() & DWFlagFilled) == DWFlagFilled) caps(FTopRadius > 0.0);
}

void TCircle_::DrawFlat(IGLFacade& gl) {
  if ((DWFlag() & DWFlagFilled) == DWFlagFilled) {
    TGLUQuadric q;
    SetupQuadricParams(q, !PrivateBrush().empty());
    const double inner = (DWFlag() & DWFlagRing) == DWFlagRing ? Angle() : 0.0;
    gl.PushMatrix();
    // The disk is drawn once for each orientation, so that it has a normal towards the viewer from
    // above and from below.
    SetNormalQuadricOrientation(q);
    DrawDisk(gl, q, inner, FRadius, FSegments, FLoops);
    SetInvertedQuadricOrientation(q);
    DrawDisk(gl, q, inner, FRadius, FSegments, FLoops);
    gl.PopMatrix();
    return;
  }
  const auto outline = [&](double r) {
    gl.Begin(gl::LINE_STRIP);
    const double step = 2.0 * CirclePi / FSegments;
    // Counted steps: the same vertices as stepping the angle while it stays below a full turn.
    for (int i = 0; i < FSegments && i * step < 2.0 * CirclePi; ++i)
      gl.Vertex3d(r * std::cos(i * step), r * std::sin(i * step), 0.0);
    // A line strip does not close itself, so the first vertex is repeated: 32 segments give 33
    // vertices.
    gl.Vertex3d(r, 0.0, 0.0);
    gl.End();
  };
  outline(FRadius);
  if ((DWFlag() & DWFlagRing) == DWFlagRing) outline(Angle());
}

void TCircle_::DrawBody(IGLFacade& gl) {
  const int ns = BodyStacks();
  if ((DWFlag() & DWFlagRing) == DWFlagRing) DrawRingBody(gl, ns);
  else DrawSolidBody(gl, ns);
}

void TCircle_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  if (TCAD_LType* ltype = drafting::PatternedLType(*this)) {
    // The last argument of the band call is true only for a thick body whose two radii agree; a
    // flat or tapered one passes false.
    const bool once = Thickness() == 0.0 || FTopRadius != FRadius;
    drafting::RenderPatternBand(*this, *ltype, rci, aParentDrawStates, !once);
  } else {
    // Only this branch multiplies in the object matrix, since DrawBody and DrawFlat emit local
    // coordinates.
    gl.MultMatrixf(MatrixToGLMatrix(OCS_WCS()).data());
    if (Thickness() != 0.0) DrawBody(gl);
    else DrawFlat(gl);
  }
  gl.PopMatrix();
}

// ---- extents and hit tests ----

void TCircle_::RebuildExtents() {
  ResetExtents();
  const Matrix& m = OCS_WCS();
  for (const double sx : {1.0, -1.0})
    for (const double sy : {1.0, -1.0}) {
      WidenExtents(TransformPointAffine({sx * FRadius, sy * FRadius, 0.0}, m));
      if (Thickness() != 0.0) WidenExtents(TransformPointAffine({sx * FTopRadius, sy * FTopRadius, Thickness()}, m));
    }
  RemoveOption(TEntityOption::eoExtentsDirty);
}

std::vector<TPoint> TCircle_::ScreenOutline(const TPointList& aPoints, const TFangContextInfo& FCI,
                                            const Matrix& S) const {
  std::vector<TPoint> result;
  result.reserve(aPoints.size() + 1);
  for (const TPoint3D& p : aPoints) result.push_back(FCI.map_fn(p, &S));
  if (IsFullCircle() && !result.empty()) result.push_back(result.front());
  return result;
}

// Tests edges, not areas: a rectangle lying wholly within the circle meets no edge and gives
// false. ClosestVertex therefore asks Is_Point_Inside_Object3D as well.
bool TCircle_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  const Matrix S = CombinedMatrix(FangContext);
  const auto touches = [&](const std::vector<TPoint>& aLine) {
    for (std::size_t i = 0; i + 1 < aLine.size(); ++i)
      if (TCADEntityUtils::IsTouchRect_Line(aLine[i], aLine[i + 1], RectP1, RectP2)) return true;
    return false;
  };
  const std::vector<TPoint> base = ScreenOutline(FVirtualPoints, FangContext, S);
  if (touches(base)) return true;
  if (Thickness() == 0.0) return false;
  const std::vector<TPoint> top = ScreenOutline(TopRing(), FangContext, S);
  // For a closed outline the bound leaves out the repeated first point at the end of base, so each
  // upright edge is tested once.
  for (std::size_t i = 0; i + 1 < base.size() && i < top.size(); ++i)
    if (TCADEntityUtils::IsTouchRect_Line(base[i], top[i], RectP1, RectP2)) return true;
  return touches(top);
}

// A rectangle is convex, so when both ends of an outline segment are inside, the whole segment is;
// testing the points is enough.
bool TCircle_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  const Matrix S = CombinedMatrix(FangContext);
  const TDblRect rect = drafting::OrderedRect(RectP1, RectP2);
  const auto inside = [&](const TPointList& aPoints) {
    for (const TPoint3D& p : aPoints)
      if (!TCADEntityUtils::IsPointInRect(drafting::ToScreen2D(FangContext.map_fn(p, &S)), rect)) return false;
    return true;
  };
  if (!inside(FVirtualPoints)) return false;
  return Thickness() == 0.0 || inside(TopRing());
}

// The picture of a body on the screen is the union of its base, its top and its side quads, so a
// hit in one of them decides. Fewer than three points enclose no area and give false.
bool TCircle_::Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) {
  if (FVirtualPoints.size() < 3 || !FangContext.map_fn) return false;
  const Matrix S = CombinedMatrix(FangContext);
  std::vector<TPoint> base;
  for (const TPoint3D& p : FVirtualPoints) base.push_back(FangContext.map_fn(p, &S));
  if (drafting::InsideOrOnEdge(base, aPoint)) return true;
  if (Thickness() == 0.0) return false;
  std::vector<TPoint> top;
  for (const TPoint3D& p : TopRing()) top.push_back(FangContext.map_fn(p, &S));
  if (drafting::InsideOrOnEdge(top, aPoint)) return true;
  const std::size_t n = std::min(base.size(), top.size());
  for (std::size_t i = 0; i + 1 < n; ++i)
    if (drafting::InsideOrOnEdge({base[i], base[i + 1], top[i + 1], top[i]}, aPoint)) return true;
  // Closes the wall between the last and the first point, needed only when the outline does not
  // already repeat its first point at the end.
  if (n > 0 && !SamePoint3D(FVirtualPoints.front(), FVirtualPoints.back(), 1e-10))
    return drafting::InsideOrOnEdge({base.back(), base.front(), top.front(), top[n - 1]}, aPoint);
  return false;
}

// ---- snapping ----

void TCircle_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  const drafting::TSnapSquare square = drafting::SnapSquare(P_, FCI);
  if (!IsTouchRect3D(FCI, square.P1, square.P2) && !Is_Point_Inside_Object3D(P_, FCI)) return;
  // The excluded entity is left out before anything is recorded. Any other entity under the cursor
  // enters EntityList even when none of its snap modes is on.
  if (FCI.ExcludeEntity == this) return;
  Fangresult.EntityList.push_back(this);
  drafting::TSnapOffer offer(*this, CombinedMatrix(FCI), P_, FCI, Fangresult);
  const double t = Thickness();
  const bool raised = std::fabs(t) > 1e-8;
  if (drafting::SnapModeOn(*this, OsModeCenter)) {
    offer.Offer(ZeroPoint3D, OsModeCenter);
    if (raised) offer.Offer({0.0, 0.0, t}, OsModeCenter);
  }
  if (drafting::SnapModeOn(*this, OsModeQuadrant)) {
    for (int k = 0; k < 4; ++k) {
      // Quarter turns in local coordinates: radius 2 offers (2, 0), (0, 2), (-2, 0) and (0, -2),
      // and a raised body offers the same directions at its top radius.
      const double a = k * CirclePi / 2.0;
      offer.Offer({FRadius * std::cos(a), FRadius * std::sin(a), 0.0}, OsModeQuadrant);
      if (raised) offer.Offer({FTopRadius * std::cos(a), FTopRadius * std::sin(a), t}, OsModeQuadrant);
    }
  }
  // A perpendicular needs the point it starts from, so without FCI.P none is offered. The foot
  // lies on the ray from the centre towards that point: for an untilted circle of radius 2 at the
  // origin and a start at (0, 5), the angle is 90 degrees and the foot (0, 2).
  if (drafting::SnapModeOn(*this, OsModePerpendicular) && FCI.P != nullptr) {
    const TPoint3D c = TransformPointProjective(ZeroPoint3D, offer.World());
    offer.Offer(ZeroPoint3D.NewPointPolar(FRadius, VectorAngleXY(*FCI.P - c)), OsModePerpendicular);
  }
}

// With the extrusion along z the conversion is skipped as both systems agree. A point (7, 5, 0) on
// a circle centred at (5, 5, 0) then becomes (2, 0, 0).
TPoint3D TCircle_::IntersectionToLocal(const TPoint3D& q) const {
  const TPoint3D ocs = SamePoint3D(FExtrusion, UnitZ3D, 1e-10) ? q : q.FromWcsToOcs(FExtrusion);
  return ocs - Fp1;
}

bool TCircle_::IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  const TCADIntersectionTable& table = CADIntersectionTable();
  // A circle meets itself everywhere: it is never its own candidate.
  return drafting::OfferIntersections(
      *this, P, inx, FCI, Fangresult, true,
      [&](TCAD_Entity& e, TPointList& points) {
        // The class of the other entity selects the routine, which appends its results to points;
        // a class without a case adds none.
        switch (IntersectClassOf(e)) {
          case TIntersectClass::icArc:
            RunIntersection(table.Circle_Arc, *this, e, points);
            break;
          case TIntersectClass::icCircle:
            RunIntersection(table.Circle_Circle, *this, e, points);
            break;
          case TIntersectClass::icLWPolyline:
            RunIntersection(table.Circle_LWPolyline, *this, e, points);
            break;
          case TIntersectClass::icPolyline:
            RunIntersection(table.Circle_Polyline, *this, e, points);
            break;
          case TIntersectClass::icFace:
            RunIntersection(table.Circle_3DFace, *this, e, points);
            break;
          default:  // ellipses among them: circles do not intersect ellipses
            break;
        }
      },
      [this](const TPoint3D& q) { return IntersectionToLocal(q); });
}

TCircle_* AddCircle(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_, const TPoint3D& Extrusion_,
                    double Thickness_, const TPoint3D& P1_, double Radius_) {
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  // Visibility 0 stands for visible. The angle of 0 means no inner radius, and the list takes
  // ownership, so the caller must not delete the returned pointer.
  return static_cast<TCircle_*>(aList.AddEntity(std::make_unique<TCircle_>(1, LineTypeScale_, Visibility_ == 0,
                                                                             Extrusion_, Thickness_, 0.0, P1_, Radius_,
                                                                             colIndex, layerID, linetypeID, &aList, 3,
                                                                             handle)));
}

void RegisterCircleEntities(TCADEntityRegistry& aRegistry) {
  // The factory makes an empty circle of radius 0 at the origin, whose real values have to be set
  // afterwards.
  aRegistry.Register(3, "TCircle_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TCircle_>(1, 1.0, true, UnitZ3D, 0.0, 0.0, ZeroPoint3D, 0.0, 0, 0, 0, aList, 3, "");
  });
}

}  // namespace korvant
