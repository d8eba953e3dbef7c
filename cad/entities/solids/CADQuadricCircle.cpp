/*
 * Implements a circle and a ring-shaped disc that can be given a thickness. Setters store a value
 * and call NotifyChange, which rebuilds the cached outline points; the wire drawing, extents, hit
 * tests and textured walls read that cache, while untextured walls and end faces are drawn as
 * quadrics straight from the radii. BuildList chooses between a line-type pattern, a wire and a
 * filled shape, each of the last two flat or thick. The disc reuses the circle's drawing helpers
 * and adds an inner outline through the virtual RebuildVirtualPoints. Geometry is kept around the
 * local origin, and OCS_WCS() places and turns it.
 */
#include "cad/entities/solids/CADQuadricCircle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/CADUtilities.h"
#include "cad/GLQuadrics.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/drafting/DraftingSupport.h"
#include "cad/entities/drafting/CADIntersectionDispatch.h"
#include "cad/entities/solids/CADEntityIntersections.h"
#include "cad/entities/solids/SolidsSupport.h"
#include "cad/entities/tables/CADLineTypes.h"

namespace korvant {

namespace {

constexpr double QuadricCirclePi = std::numbers::pi;

// The texture step of one wall level: the level's height over the circumference (0 for radius 0).
double WallStep(double aThickness, int aStacks, double aRadius) {
  // The check avoids a division by zero. The callers pass at least 1 for aStacks, which is the
  // other divisor.
  if (aRadius == 0.0) return 0.0;
  // Measuring height in circumferences keeps the texture in proportion, as s runs from 0 to 1 once
  // round the circle. Radius 1, thickness 4π and 2 stacks give a level of 2π and so a step of 1.
  return std::fabs(aThickness / aStacks) / (2.0 * QuadricCirclePi * aRadius);
}

}  // namespace

// ---- TLWCircle_ ----

TLWCircle_::TLWCircle_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
                       const TPoint3D& P1_, double Radius_, std::int16_t ColIndex, std::int32_t LayerID,
                       std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                       const std::string& Entityhandle)
    : TQuadricPoint_(LW, LTS, Visi, Extr, Thickness_, Angle_, P1_, ColIndex, LayerID, LinetypeID, ParentEntityList_,
                     EntityKind_, Entityhandle),
      FRadius(Radius_) {
  // FRadius and FSegments are already initialised here. A virtual call in a constructor can't
  // reach a derived class, so TDisc_ runs its own version in its own constructor.
  TLWCircle_::RebuildVirtualPoints();
}

void TLWCircle_::RebuildVirtualPoints() { FVirtualPoints = TPointUtils::GetCirclePoints(FRadius, FSegments); }

void TLWCircle_::SetRadius(double aValue) {
  if (aValue == FRadius) return;
  FRadius = aValue;
  // NotifyChange must follow the assignment, because it rebuilds the outline from the stored
  // radius.
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLWCircle_::SetSegments(int aValue) {
  // Limited before the comparison: asking for 2 when 3 is stored changes nothing and notifies
  // nobody.
  aValue = std::clamp(aValue, 3, 255);
  if (aValue == FSegments) return;
  FSegments = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLWCircle_::SetLoops(int aValue) {
  if (aValue <= 0) aValue = 1;
  if (aValue == FLoops) return;
  FLoops = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLWCircle_::NotifyChange(const void* aSender) {
  // The points are rebuilt before the base class passes the change on, so code that reacts to it
  // finds a current outline. The call is virtual, so for a disc it renews both outlines.
  RebuildVirtualPoints();
  TQuadricPoint_::NotifyChange(aSender);
}

GLenum TLWCircle_::GetPolygonMode() const {
  // Bit 0 of DWFlag() means filled, the same test as in BuildList; without it the mode is fixed to
  // lines.
  return (DWFlag() & 1) != 0 ? TCAD_Entity::GetPolygonMode() : gl::LINE;
}

void TLWCircle_::ResetOCS_WCS() {
  TPoint_::ResetOCS_WCS();
  // The base call has to come first, as it sets the matrix that this line reads back and combines
  // with the turn. Angle() is in degrees, so 90 becomes π/2.
  SetOCS_WCS(TMatrixUtils::RotateMatrix(Angle() * QuadricCirclePi / 180.0, UnitZ3D).MatrixMultiply(CurrentOCS_WCS()));
}

bool TLWCircle_::DrawnThick() const { return std::fabs(Thickness()) > 1e-12; }

void TLWCircle_::DrawOutline(IGLFacade& gl, const TPointList& aOutline, double z) const {
  // An open strip is enough to close the circle, since the last point repeats the first. The z
  // argument replaces the points' own z, so one outline serves every level.
  gl.Begin(gl::LINE_STRIP);
  for (const TPoint3D& p : aOutline) gl.Vertex3d(p.x, p.y, z);
  gl.End();
}

void TLWCircle_::DrawVerticals(IGLFacade& gl, const TPointList& aOutline) const {
  for (const TPoint3D& p : aOutline) {
    gl.Begin(gl::LINE_STRIP);
    gl.Vertex3d(p.x, p.y, 0.0);
    gl.Vertex3d(p.x, p.y, Thickness());
    gl.End();
  }
}

void TLWCircle_::RenderWallQuad(IGLFacade& gl, TPoint3D P0, TPoint3D P1, TPoint3D Q0, TPoint3D Q1, double s, double t,
                                bool both) const {
  // P0 to P1 is the edge along the outline and P0 to Q0 the edge along the thickness. If either
  // has no length, or both point the same way, no normal can be formed and the quad is left out.
  const TPoint3D u = P1 - P0;
  const TPoint3D w = Q0 - P0;
  if (u.VectorLength() <= 1e-12 || w.VectorLength() <= 1e-12 || u.Normalize().Equals(w.Normalize())) return;
  TPoint3D n = u.Cross(w).Normalize();
  // With a negative thickness Q lies below P, which would turn the cross product to the other side
  // of the wall. Swapping the two edges and negating the normal keeps vertex order and normal in
  // agreement.
  if (Thickness() < 0.0) {
    std::swap(P0, Q0);
    std::swap(P1, Q1);
    n = -n;
  }
  // Each segment takes an equal share of the texture: 1/32 with 32 segments, so it goes round
  // once.
  const double ds = 1.0 / FSegments;
  const double dt = WallStep(Thickness(), std::max(Stacks(), 1), FRadius);
  const auto strip = [&](const TPoint3D& normal, const TPoint3D& a, const TPoint3D& b, const TPoint3D& c,
                         const TPoint3D& d) {
    gl.Begin(gl::TRIANGLE_STRIP);
    gl.Normal3f(static_cast<float>(normal.x), static_cast<float>(normal.y), static_cast<float>(normal.z));
    const auto vertex = [&gl](double ts, double tt, const TPoint3D& p) {
      gl.TexCoord2f(static_cast<float>(ts), static_cast<float>(tt));
      gl.Vertex3d(p.x, p.y, p.z);
    };
    // This zigzag order makes both triangles of the strip turn the same way, counterclockwise
    // around the normal.
    vertex(s, t, a);
    vertex(s + ds, t, b);
    vertex(s, t + dt, c);
    vertex(s + ds, t + dt, d);
    gl.End();
  };
  strip(n, P0, P1, Q0, Q1);
  // The back is a second strip with its ends exchanged, which reverses the winding to match the
  // negated normal.
  if (both) strip(-n, P1, P0, Q1, Q0);
}

void TLWCircle_::DrawTexturedWall(IGLFacade& gl, const TPointList& aOutline, double aRadius) const {
  const int stacks = std::max(Stacks(), 1);
  // The level height keeps the sign of the thickness, so a negative one builds downwards: -6 with
  // 3 stacks gives steps of -2.
  const double h = Thickness() / stacks;
  gl.PushMatrix();
  for (int k = 0; k < stacks; ++k) {
    const double t = k * WallStep(Thickness(), stacks, aRadius);
    // Writing i + 1 < size() avoids the unsigned wrap that size() - 1 would give for an empty
    // outline; such an outline draws nothing.
    for (std::size_t i = 0; i + 1 < aOutline.size(); ++i)
      RenderWallQuad(gl, aOutline[i], aOutline[i + 1], aOutline[i].IncZ(h), aOutline[i + 1].IncZ(h),
                     static_cast<double>(i) / FSegments, t, true);
    // Each level is built from the outline's own height, and this shift moves the next one up or
    // down by h. The matrix pair around the loop undoes the sum of the shifts.
    gl.Translatef(0.0f, 0.0f, static_cast<GLfloat>(h));
  }
  gl.PopMatrix();
}

void TLWCircle_::DrawWall(IGLFacade& gl, const TGLUQuadric& q, double aRadius) const {
  const double t = Thickness();
  const int stacks = std::max(Stacks(), 1);
  if (t > 0.0) {
    DrawCylinder(gl, q, aRadius, aRadius, t, FSegments, stacks);
    return;
  }
  gl.PushMatrix();
  // A body with negative thickness is drawn from its lower end, so that the cylinder height stays
  // positive: -4 starts at z = -4 with height 4.
  gl.Translatef(0.0f, 0.0f, static_cast<GLfloat>(t));
  DrawCylinder(gl, q, aRadius, aRadius, -t, FSegments, stacks);
  gl.PopMatrix();
}

void TLWCircle_::DrawEnds(IGLFacade& gl, TGLUQuadric& q, double aInner) const {
  const double t = Thickness();
  // The end at z = 0 is the bottom of the body for a positive thickness but the top for a negative
  // one, so the two orientations trade places with the sign. The quadric keeps the last
  // orientation set here.
  if (t < 0.0) SetNormalQuadricOrientation(q);
  else SetInvertedQuadricOrientation(q);
  DrawDisk(gl, q, aInner, FRadius, FSegments, FLoops);
  gl.PushMatrix();
  gl.Translatef(0.0f, 0.0f, static_cast<GLfloat>(t));
  if (t < 0.0) SetInvertedQuadricOrientation(q);
  else SetNormalQuadricOrientation(q);
  DrawDisk(gl, q, aInner, FRadius, FSegments, FLoops);
  gl.PopMatrix();
}

void TLWCircle_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  if (TCAD_LType* ltype = drafting::PatternedLType(*this)) {
    drafting::RenderPatternBand(*this, *ltype, rci, aParentDrawStates, Thickness() != 0.0);
    // This early return needs its own PopMatrix to balance the push above. The pattern is drawn
    // before the object matrix is multiplied in.
    gl.PopMatrix();
    return;
  }
  gl.MultMatrixd(MatrixToGLDblMatrix(OCS_WCS()).data());
  const bool filled = (DWFlag() & 1) != 0;
  const int stacks = std::max(Stacks(), 1);
  // From here the cases are flat wire, flat filled, thick wire and thick filled.
  if (!DrawnThick()) {
    if (!filled) {
      DrawOutline(gl, FVirtualPoints, 0.0);
    } else {
      TGLUQuadric q;
      SetupQuadricParams(q, !PrivateBrush().empty());
      gl.PushMatrix();
      // The same disk is drawn twice with opposite orientations, so it shows a proper face from
      // either side.
      SetNormalQuadricOrientation(q);
      DrawDisk(gl, q, 0.0, FRadius, FSegments, FLoops);
      SetInvertedQuadricOrientation(q);
      DrawDisk(gl, q, 0.0, FRadius, FSegments, FLoops);
      gl.PopMatrix();
    }
  } else if (!filled) {
    DrawOutline(gl, FVirtualPoints, 0.0);
    // Starts at 1 because the ring at z = 0 is already drawn. Thickness 10 and 4 stacks give rings
    // at 2.5, 5, 7.5 and 10; without the cast, integer division would put all but the last at 0.
    for (int k = 1; k <= stacks; ++k) DrawOutline(gl, FVirtualPoints, static_cast<double>(k) / stacks * Thickness());
    DrawVerticals(gl, FVirtualPoints);
  } else {
    TGLUQuadric q;
    SetupQuadricParams(q, false);
    SetNormalQuadricOrientation(q);
    if (PrivateBrush().empty()) {
      DrawWall(gl, q, FRadius);
      DrawEnds(gl, q, 0.0);
    } else {
      DrawTexturedWall(gl, FVirtualPoints, FRadius);
      gl.PushMatrix();
      // Turns only the end disks, and with them their texture, by a quarter turn: a disk point on
      // +y comes to lie on +x. The wall is already drawn and stays as it is.
      gl.Rotatef(-90.0f, 0.0f, 0.0f, 1.0f);
      DrawEnds(gl, q, 0.0);
      gl.PopMatrix();
    }
  }
  gl.PopMatrix();
}

void TLWCircle_::RebuildExtents() {
  // Reads the cached outline, so the result is only as current as the last RebuildVirtualPoints.
  RebuildExtentsFromPoints(FVirtualPoints);
}

void TLWCircle_::Assign(const TGLQJXSceneObject& aSource) {
  if (const auto* source = dynamic_cast<const TLWCircle_*>(&aSource)) {
    // Copying through the setters applies their limits and skips values that are already equal.
    SetRadius(source->FRadius);
    SetSegments(source->FSegments);
    SetLoops(source->FLoops);
  }
  TPoint_::Assign(aSource);
  // Rebuilds the outline once more after the base data is copied, even if none of the three
  // setters found a change.
  NotifyChange(this);
}

bool TLWCircle_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  const solids::TSolidScreen screen(*this, FangContext);
  if (!screen.Valid()) return false;
  for (const TPoint3D& p : FVirtualPoints) {
    if (!screen.InRect(p, RectP1, RectP2)) return false;
    // A thick body must have its far end inside as well, so each outline point is also tested
    // shifted by the thickness. For a flat circle that would repeat the same point.
    if (Thickness() != 0.0 && !screen.InRect(p.IncZ(Thickness()), RectP1, RectP2)) return false;
  }
  return true;
}

bool TLWCircle_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  const solids::TSolidScreen screen(*this, FangContext);
  if (!screen.Valid()) return false;
  const TPointList& o = FVirtualPoints;
  // Tests run from the near outline to the uprights and then the far outline, and stop at the
  // first hit.
  for (std::size_t i = 0; i + 1 < o.size(); ++i)
    if (screen.TouchSegment(o[i], o[i + 1], RectP1, RectP2)) return true;
  if (Thickness() == 0.0) return false;
  const double t = Thickness();
  // The loop leaves out the last point, because it repeats the first and would test the same
  // upright again.
  for (std::size_t i = 0; i + 1 < o.size(); ++i)
    if (screen.TouchSegment(o[i], o[i].IncZ(t), RectP1, RectP2)) return true;
  for (std::size_t i = 0; i + 1 < o.size(); ++i)
    if (screen.TouchSegment(o[i].IncZ(t), o[i + 1].IncZ(t), RectP1, RectP2)) return true;
  return false;
}

bool TLWCircle_::Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) {
  const solids::TSolidScreen screen(*this, FangContext);
  if (!screen.Valid()) return false;
  return drafting::PointInPathBody(FVirtualPoints, Thickness(), Thickness() != 0.0, true, aPoint, FangContext,
                                   screen.Combined());
}

void TLWCircle_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (!solids::EnterSnap(*this, P_, FCI, Fangresult, [&](const TPoint& R1, const TPoint& R2) {
        return IsTouchRect3D(FCI, R1, R2) || Is_Point_Inside_Object3D(P_, FCI);
      }))
    return;
  solids::TSolidSnap snap(*this, P_, FCI, Fangresult);
  const double t = Thickness();
  // Below this limit the far end practically coincides with the near one, so its snap points are
  // not offered a second time.
  const bool raised = std::fabs(t) > 1e-8;
  if (snap.ModeOn(OsModeCenter)) {
    snap.Offer(ZeroPoint3D, OsModeCenter);
    if (raised) snap.Offer({0.0, 0.0, t}, OsModeCenter);
  }
  if (snap.ModeOn(OsModeQuadrant))
    for (int k = 0; k < 4; ++k) {
      // Quarter steps in object coordinates, so the points turn with the circle's Angle. Radius 2
      // gives (2, 0), (0, 2), (-2, 0) and (0, -2), up to rounding.
      const double a = k * QuadricCirclePi / 2.0;
      const TPoint3D q{FRadius * std::cos(a), FRadius * std::sin(a), 0.0};
      snap.Offer(q, OsModeQuadrant);
      if (raised) snap.Offer(q.IncZ(t), OsModeQuadrant);
    }
  // A perpendicular needs a point to start from; when FCI.P is null, none is offered.
  if (snap.ModeOn(OsModePerpendicular) && FCI.P != nullptr) {
    const TPoint3D c = snap.World(ZeroPoint3D);
    snap.Offer(ZeroPoint3D.NewPointPolar(FRadius, VectorAngleXY(*FCI.P - c)), OsModePerpendicular);
  }
}

bool TLWCircle_::IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  // Each hit in object coordinates, relative to the centre and turned back by Angle, so that the
  // circle's own matrix puts it where it lies.
  const Matrix unturn = TMatrixUtils::RotateMatrix(-Angle() * QuadricCirclePi / 180.0, UnitZ3D);
  return drafting::OfferIntersections(
      *this, P, inx, FCI, Fangresult, true,
      [&](TCAD_Entity& e, TPointList& points) {
        switch (IntersectClassOf(e)) {
          case TIntersectClass::icArc:
            Intersect_Circle_Arc(*this, e, points);
            break;
          // These three kinds share one routine. A kind without a case of its own adds no points.
          case TIntersectClass::icLWCircle:
          case TIntersectClass::icDisc:
          case TIntersectClass::icCircle:
            Intersect_Circle_Circle(*this, e, points);
            break;
          case TIntersectClass::icLWPolyline:
            Intersect_Circle_LWPolyline(*this, e, points);
            break;
          case TIntersectClass::icPolyline:
            Intersect_Circle_Polyline(*this, e, points);
            break;
          case TIntersectClass::icFace:
            Intersect_Circle_3DFace(*this, e, points);
            break;
          default:  // ellipses among them: no circle–ellipse routine
            break;
        }
      },
      [&](const TPoint3D& h) {
        // The conversion is skipped when the extrusion is the z axis within 1e-10. For a centre
        // (5, 0, 0) and Angle 90, a hit at (5, 2, 0) becomes (0, 2, 0) relative to the centre and
        // (2, 0, 0) after turning back.
        const TPoint3D q = SamePoint3D(FExtrusion, UnitZ3D, 1e-10) ? h : h.FromWcsToOcs(FExtrusion);
        return TransformPointAffine(q - Fp1, unturn);
      });
}

// ---- TDisc_ ----

TDisc_::TDisc_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
               const TPoint3D& P1_, double Radius_, double InnerRadius_, std::int16_t ColIndex, std::int32_t LayerID,
               std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
               const std::string& Entityhandle)
    : TLWCircle_(LW, LTS, Visi, Extr, Thickness_, Angle_, P1_, Radius_, ColIndex, LayerID, LinetypeID,
                 ParentEntityList_, EntityKind_, Entityhandle),
      InnerRadius(InnerRadius_) {
  // The base constructor ran before InnerRadius was set and could build only the outer outline, so
  // both are built here.
  TDisc_::RebuildVirtualPoints();
}

void TDisc_::RebuildVirtualPoints() {
  TLWCircle_::RebuildVirtualPoints();
  // Uses the same segment count as the outer outline, so both rings are divided alike.
  InnerPoints = TPointUtils::GetCirclePoints(InnerRadius, FSegments);
}

void TDisc_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  IGLFacade& gl = *rci.GL;
  // Checked before PushMatrix, since the circle's BuildList does its own push and pop.
  if (drafting::PatternedLType(*this) != nullptr) {
    TLWCircle_::BuildList(rci, aParentDrawStates);
    return;
  }
  gl.PushMatrix();
  gl.MultMatrixd(MatrixToGLDblMatrix(OCS_WCS()).data());
  const bool filled = (DWFlag() & 1) != 0;
  const bool hole = !InnerPoints.empty();
  const int stacks = std::max(Stacks(), 1);
  if (!DrawnThick()) {
    if (!filled) {
      DrawOutline(gl, FVirtualPoints, 0.0);
      if (hole) DrawOutline(gl, InnerPoints, 0.0);
    } else {
      TGLUQuadric q;
      SetupQuadricParams(q, !PrivateBrush().empty());
      // As with the circle, two passes with opposite orientations cover both sides of the flat
      // ring.
      SetNormalQuadricOrientation(q);
      DrawDisk(gl, q, InnerRadius, FRadius, FSegments, FLoops);
      SetInvertedQuadricOrientation(q);
      DrawDisk(gl, q, InnerRadius, FRadius, FSegments, FLoops);
    }
  } else if (!filled) {
    DrawOutline(gl, FVirtualPoints, 0.0);
    if (hole) DrawOutline(gl, InnerPoints, 0.0);
    // The levels follow the circle's scheme, first for the outer and then for the inner outline.
    for (int k = 1; k <= stacks; ++k) DrawOutline(gl, FVirtualPoints, static_cast<double>(k) / stacks * Thickness());
    if (hole)
      for (int k = 1; k <= stacks; ++k) DrawOutline(gl, InnerPoints, static_cast<double>(k) / stacks * Thickness());
    DrawVerticals(gl, FVirtualPoints);
    if (hole) DrawVerticals(gl, InnerPoints);
  } else {
    TGLUQuadric q;
    SetupQuadricParams(q, false);
    SetNormalQuadricOrientation(q);
    if (PrivateBrush().empty()) {
      DrawWall(gl, q, FRadius);
      // The inner wall must face the hole, so the orientation is reversed before it is drawn.
      // DrawEnds sets its own orientation for each end, so nothing has to be restored.
      SetInvertedQuadricOrientation(q);
      DrawWall(gl, q, InnerRadius);
      DrawEnds(gl, q, InnerRadius);
    } else {
      DrawTexturedWall(gl, FVirtualPoints, FRadius);
      if (hole) DrawTexturedWall(gl, InnerPoints, InnerRadius);
      gl.PushMatrix();
      gl.Rotatef(-90.0f, 0.0f, 0.0f, 1.0f);
      DrawEnds(gl, q, InnerRadius);
      gl.PopMatrix();
    }
  }
  gl.PopMatrix();
}

void TDisc_::Assign(const TGLQJXSceneObject& aSource) {
  // Must come before the base call: that one triggers NotifyChange, which builds the inner outline
  // from this radius. If the source is a plain circle, the disc keeps its own inner radius.
  if (const auto* source = dynamic_cast<const TDisc_*>(&aSource)) InnerRadius = source->InnerRadius;
  TLWCircle_::Assign(aSource);
  NotifyChange(this);
}

// ---- builders and registration ----

TLWCircle_* AddLWCircle(TCAD_EntityList& aList, const TPoint3D& Extrusion_, const TPoint3D& P1_, double Radius_) {
  const solids::TBuilderValues v(aList);
  // The list becomes the owner, and the caller gets a plain pointer for further setup. Kind 38
  // must agree with the registration below.
  return static_cast<TLWCircle_*>(aList.AddEntity(std::make_unique<TLWCircle_>(
      1, 1.0, true, Extrusion_, 0.0, 0.0, P1_, Radius_, v.ColIndex, v.LayerID, v.LinetypeID, &aList, 38, v.Handle)));
}

TDisc_* AddDisc(TCAD_EntityList& aList, const TPoint3D& Extrusion_, const TPoint3D& P1_, double Radius_,
                double InnerRadius_) {
  const solids::TBuilderValues v(aList);
  return static_cast<TDisc_*>(aList.AddEntity(std::make_unique<TDisc_>(1, 1.0, true, Extrusion_, 0.0, 0.0, P1_,
                                                                       Radius_, InnerRadius_, v.ColIndex, v.LayerID,
                                                                       v.LinetypeID, &aList, 39, v.Handle)));
}

void RegisterQuadricCircleEntities(TCADEntityRegistry& aRegistry) {
  // The factory makes a circle of radius 0 at the origin as a starting object to be filled in
  // afterwards.
  aRegistry.Register(38, "TLWCircle_", TEntityCreation::ecLoadOnly, [](TCAD_EntityList* aList) {
    return std::make_unique<TLWCircle_>(1, 1.0, true, UnitZ3D, 0.0, 0.0, ZeroPoint3D, 0.0, 0, 0, 0, aList, 38, "");
  });
  aRegistry.Register(39, "TDisc_", TEntityCreation::ecLoadOnly, [](TCAD_EntityList* aList) {
    return std::make_unique<TDisc_>(1, 1.0, true, UnitZ3D, 0.0, 0.0, ZeroPoint3D, 0.0, 0.0, 0, 0, 0, aList, 39, "");
  });
}

}  // namespace korvant
