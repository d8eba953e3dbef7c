/*
 * Draws arcs and ellipses, finds snap points and intersections on them, and creates them for
 * entity lists. BuildVirtualPoints turns the angles into FVirtualPoints, a polyline around the
 * origin of the object's own plane; solid drawing, extents, the wall hit test and end-point
 * snapping work from it, so it has to be rebuilt after a change of shape. TEllipse_ builds on
 * TArc_ and uses FRadius as the ratio of its second axis to the first. The entity kind, 4 for an
 * arc and 8 for an ellipse, decides which override fills the points.
 */
#include "cad/entities/drafting/CADArc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/CADUtilities.h"
#include "cad/GLQuadRun.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/drafting/CADIntersectionDispatch.h"
#include "cad/entities/drafting/DraftingSupport.h"
#include "cad/entities/tables/CADLineTypes.h"
#include "core/Polygon2D.h"

namespace korvant {

namespace {

constexpr double ArcPi = std::numbers::pi;
constexpr double ArcTwoPi = 2.0 * std::numbers::pi;

// The corners must come in order round the outline, or it would cross itself. A point on the edge
// counts as inside, since only piOutside is turned down.
bool ArcQuadInside(const TPoint& a, const TPoint& b, const TPoint& c, const TPoint& d, const TPoint& aPoint) {
  TPolygon polygon;
  for (const TPoint* p : {&a, &b, &c, &d}) polygon.Add({static_cast<double>(p->X), static_cast<double>(p->Y)});
  return polygon.IsPointInPolygon({static_cast<double>(aPoint.X), static_cast<double>(aPoint.Y)}) != piOutside;
}

// Angles far apart would ask for a point per segment of every turn: more than two turns are
// taken by their place on the circle. Not finite: no range at all (false).
bool BoundedRange(double& s, double& e) {
  if (!std::isfinite(s) || !std::isfinite(e)) return false;
  // With a start of 0 and an end of 5π the difference exceeds 4π, so the end is taken back to π
  // and half a circle is left.
  if (std::fabs(e - s) > 2.0 * ArcTwoPi || std::fabs(s) > 2.0 * ArcTwoPi) {
    s = NormalizeAngleRad(s);
    e = NormalizeAngleRad(e);
  }
  return true;
}

}  // namespace

// ---- TArc_ ----

TArc_::TArc_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
             double EndAngle_, const TPoint3D& P1_, double Radius_, std::int16_t ColIndex, std::int32_t LayerID,
             std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
             const std::string& Entityhandle)
    : TCircle_(LW, LTS, Visi, Extr, Thickness_, Angle_, P1_, Radius_, ColIndex, LayerID, LinetypeID, ParentEntityList_,
               EntityKind_, Entityhandle),
      FEndAngle(EndAngle_) {
  // While the base constructor runs, neither this override nor FEndAngle is available, so the
  // points are made here. For an ellipse, kind 8 makes this call return at once and the derived
  // constructor does the work.
  TArc_::BuildVirtualPoints();
}

void TArc_::SetEndAngle(double aValue) {
  if (aValue == FEndAngle) return;
  FEndAngle = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TArc_::DrawnRange(double& s, double& e) const {
  s = Angle();
  e = FEndAngle;
  if (ParentEntityList() != nullptr && ParentEntityList()->ListType() == TEntityListType::eltHatchlist &&
      (DWFlag() & DWFlagKeepAngles) != DWFlagKeepAngles) {
    // In a hatch list the arc is mirrored at the x axis: the angles change sign and trade places,
    // so the sweep keeps its length. From 0 to π/2 becomes 3π/2 to 2π.
    s = ArcTwoPi - FEndAngle;
    e = ArcTwoPi - Angle();
  }
}

void TArc_::BuildVirtualPoints() {
  if (EntityKind() != 4) return;
  // Cleared before the range is checked, so angles that are not finite leave an empty list and not
  // the former shape.
  FVirtualPoints.clear();
  double s = 0.0, e = 0.0;
  DrawnRange(s, e);
  if (!BoundedRange(s, e)) return;
  FVirtualPoints = TPointUtils::GetArcPoints(FRadius, s, e, FSegments, false);
}

bool TArc_::IsFullCircle() const {
  if (!std::isfinite(Angle()) || !std::isfinite(FEndAngle)) return false;
  const double s = NormalizeAngle(Angle());
  const double e = NormalizeAngle(FEndAngle);
  return std::fabs(s - e) <= std::max(1e-12, 1e-12 * std::max(std::fabs(s), std::fabs(e)));
}

void TArc_::Move_(const TPoint3D& Relativ_dPoint) {
  TCircle_::Move_(Relativ_dPoint);
  NotifyChange(this);
}

void TArc_::Assign(const TGLQJXSceneObject& aSource) {
  // The end angle goes first so that it is in place when TCircle_::Assign and the last
  // notification run. A source that is no TArc_ leaves it as it was.
  if (const auto* source = dynamic_cast<const TArc_*>(&aSource)) SetEndAngle(source->FEndAngle);
  TCircle_::Assign(aSource);
  NotifyChange(this);
}

void TArc_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  // A patterned line type takes over the whole drawing before the object matrix is applied. The
  // early return needs its own PopMatrix, or the matrix stack would grow with each call.
  if (TCAD_LType* ltype = drafting::PatternedLType(*this)) {
    drafting::RenderPatternBand(*this, *ltype, rci, aParentDrawStates, Thickness() != 0.0);
    gl.PopMatrix();
    return;
  }
  gl.MultMatrixf(MatrixToGLMatrix(OCS_WCS()).data());
  const TPointList& v = FVirtualPoints;
  const double t = Thickness();
  const int stacks = std::max(Stacks(), 1);
  if (std::fabs(t) <= 1e-12) {
    gl.Begin(gl::LINE_STRIP);
    for (const TPoint3D& p : v) gl.Vertex3d(p.x, p.y, p.z);
    gl.End();
  } else if ((DWFlag() & DWFlagFilled) == DWFlagFilled) {
    gl.PushMatrix();
    // The step keeps the sign of the thickness: -6 with 3 stacks gives bands of -2, each starting
    // where the translation below has moved the origin.
    const double h = t / stacks;
    const double len = FRadius * (FEndAngle - Angle());
    // A band of no length or no radius is textured at 0.
    const double dv = FRadius != 0.0 ? std::fabs(h) / (FRadius * ArcTwoPi) : 0.0;
    for (int c = 0; c < stacks; ++c) {
      const double vstart = len != 0.0 && std::isfinite(len) ? c * std::fabs(h) / len : 0.0;
      {
        // The enclosing braces end the lifetime of run before Translatef, because OpenGL accepts
        // no matrix change between Begin and End.
        TGLQuadRun run(gl);
        // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an
        // empty list.
        for (std::size_t i = 0; i + 1 < v.size(); ++i)
          RenderWallQuad(run, v[i], v[i + 1], v[i].IncZ(h), v[i + 1].IncZ(h), static_cast<double>(i) / FSegments,
                         vstart, dv, true);
      }
      gl.Translatef(0.0f, 0.0f, static_cast<GLfloat>(h));
    }
    gl.PopMatrix();
  } else {
    // One outline more than there are stacks, to close both ends: a thickness of 6 with 3 stacks
    // gives outlines at 0, 2, 4 and 6.
    for (int k = 0; k <= stacks; ++k) {
      const double z = static_cast<double>(k) / stacks * t;
      gl.Begin(gl::LINE_STRIP);
      for (const TPoint3D& p : v) gl.Vertex3d(p.x, p.y, z);
      gl.End();
    }
    for (const TPoint3D& p : v) {
      gl.Begin(gl::LINE_STRIP);
      gl.Vertex3d(p.x, p.y, 0.0);
      gl.Vertex3d(p.x, p.y, t);
      gl.End();
    }
  }
  gl.PopMatrix();
}

void TArc_::RebuildExtents() {
  if (FVirtualPoints.empty()) return;
  RebuildExtentsFromPoints(FVirtualPoints);
}

bool TArc_::Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) {
  if (IsFullCircle()) return TCircle_::Is_Point_Inside_Object3D(aPoint, FangContext);
  // An open arc without thickness has no surface to hit, and without map_fn there is no way to
  // screen coordinates.
  if (Thickness() == 0.0 || !FangContext.map_fn) return false;
  const Matrix S = CombinedMatrix(FangContext);
  const auto screen = [&](const TPoint3D& p) { return FangContext.map_fn(p, &S); };
  // Each segment and its copy raised by the thickness form one wall quad, projected and tested by
  // itself. The raised corners are passed in reverse to keep the outline in order.
  for (std::size_t i = 0; i + 1 < FVirtualPoints.size(); ++i) {
    const TPoint3D& a = FVirtualPoints[i];
    const TPoint3D& b = FVirtualPoints[i + 1];
    if (ArcQuadInside(screen(a), screen(b), screen(b.IncZ(Thickness())), screen(a.IncZ(Thickness())), aPoint))
      return true;
  }
  return false;
}

void TArc_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (HasNoSweep()) return;
  const drafting::TSnapSquare square = drafting::SnapSquare(P_, FCI);
  if (!IsTouchRect3D(FCI, square.P1, square.P2) && !Is_Point_Inside_Object3D(P_, FCI)) return;
  if (FCI.ExcludeEntity != this) Fangresult.EntityList.push_back(this);
  drafting::TSnapOffer offer(*this, CombinedMatrix(FCI), P_, FCI, Fangresult);
  const double t = Thickness();
  const bool raised = std::fabs(t) > 1e-8;
  const auto both = [&](const TPoint3D& p, std::int32_t aMode) {
    offer.Offer(p, aMode);
    if (raised) offer.Offer(p.SetZ(t), aMode);
  };
  // Taken from the built points and not from the angles, so they follow the mirroring in
  // DrawnRange and also serve ellipses.
  if (drafting::SnapModeOn(*this, OsModeEndpoint) && FVirtualPoints.size() > 1) {
    offer.Offer(FVirtualPoints.front(), OsModeEndpoint);
    offer.Offer(FVirtualPoints.back(), OsModeEndpoint);
    if (raised) {
      offer.Offer(FVirtualPoints.front().SetZ(t), OsModeEndpoint);
      offer.Offer(FVirtualPoints.back().SetZ(t), OsModeEndpoint);
    }
  }
  if (drafting::SnapModeOn(*this, OsModeCenter)) both(ZeroPoint3D, OsModeCenter);
  // Ellipses stop here: their ClosestVertex calls this one for end points and centre and adds the
  // rest itself, since polar below holds only for a circle.
  if (EntityKind() != 4 || !std::isfinite(Angle()) || !std::isfinite(FEndAngle)) return;
  const double s = NormalizeAngleRad(Angle());
  double e = NormalizeAngleRad(FEndAngle);
  // An arc that passes angle 0 gets its end raised by a turn so that s < e holds. From 3π/2 to π/2
  // becomes 3π/2 to 5π/2 with its midpoint at 2π; unraised, the midpoint would be π, on the
  // opposite side.
  if (e <= s) e += ArcTwoPi;
  const auto polar = [this](double a) { return TPoint3D(FRadius * std::cos(a), FRadius * std::sin(a), 0.0); };
  if (drafting::SnapModeOn(*this, OsModeMidpoint)) both(polar((s + e) / 2.0), OsModeMidpoint);
  if (drafting::SnapModeOn(*this, OsModeQuadrant)) {
    // The end can lie almost two turns up, hence eight quarter steps. For 3π/2 to 5π/2, k = 3 and
    // k = 4 match; k = 5 is the end itself and is left out.
    for (int k = 0; k < 8; ++k) {
      const double a = k * ArcPi / 2.0;
      if (s <= a && a < e) both(polar(a), OsModeQuadrant);
    }
  }
  if (drafting::SnapModeOn(*this, OsModePerpendicular) && FCI.P != nullptr) {
    const TPoint3D c = TransformPointProjective(ZeroPoint3D, offer.World());
    const double d = VectorAngleXY(*FCI.P - c);
    const double r = d * ArcPi / 180.0;
    // Tried again one turn further on because the range may run past 2π: for 3π/2 to 5π/2, a
    // direction of 45 degrees is 0.785 and misses, but 7.069 lies between 4.712 and 7.854.
    for (const double value : {r, r + ArcTwoPi})
      if (s <= value && value < e) both(ZeroPoint3D.NewPointPolar(FRadius, d), OsModePerpendicular);
  }
}

bool TArc_::IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  const TCADIntersectionTable& table = CADIntersectionTable();
  return drafting::OfferIntersections(
      *this, P, inx, FCI, Fangresult, false,
      [&](TCAD_Entity& e, TPointList& points) {
        // The class of the other entity picks the routine. Arcs and ellipses share one, and a
        // class without a case adds no points.
        switch (IntersectClassOf(e)) {
          case TIntersectClass::icArc:
          case TIntersectClass::icEllipse:
            RunIntersection(table.Arc_Arc, *this, e, points);
            break;
          case TIntersectClass::icFace:
            RunIntersection(table.Arc_3DFace, *this, e, points);
            break;
          case TIntersectClass::icPolyline:
            RunIntersection(table.Arc_Polyline, *this, e, points);
            break;
          default:
            break;
        }
      },
      [this](const TPoint3D& q) { return IntersectionToLocal(q); });
}

// ---- TEllipse_ ----

TEllipse_::TEllipse_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
                     double EndAngle_, const TPoint3D& P1_, const TPoint3D& P2_, double Radius_,
                     std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                     TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TArc_(LW, LTS, Visi, Extr, Thickness_, Angle_, EndAngle_, P1_, Radius_, ColIndex, LayerID, LinetypeID,
            ParentEntityList_, EntityKind_, Entityhandle),
      FP2(P2_) {
  // FP2 is set only after the TArc_ constructor has finished, so the points cannot be built any
  // earlier.
  TEllipse_::BuildVirtualPoints();
}

void TEllipse_::SetP2(const TPoint3D& aValue) {
  // Compared with a tolerance, unlike the end angle: a shift within it is neither stored nor
  // notified.
  if (SamePoint3D(aValue, FP2, 1e-10)) return;
  FP2 = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TEllipse_::BuildVirtualPoints() {
  if (EntityKind() != 8) return;
  FVirtualPoints.clear();
  double s = 0.0, e = 0.0;
  DrawnRange(s, e);
  if (!BoundedRange(s, e)) return;
  // FP2 is turned from world coordinates into the plane of the extrusion first, because the points
  // are kept in that plane.
  FVirtualPoints = GetEllipsePoints(FP2.FromWcsToOcs(FExtrusion), FRadius, s, e);
}

void TEllipse_::Assign(const TGLQJXSceneObject& aSource) {
  if (const auto* source = dynamic_cast<const TEllipse_*>(&aSource)) SetP2(source->FP2);
  TArc_::Assign(aSource);
  NotifyChange(this);
}

// The argument is the ellipse parameter, not the direction seen from the centre. With FP2 at (4,
// 0, 0) and a ratio of 0.5, L is 4 and m is 2, so 0 gives (4, 0, 0) and π/2 gives (0, 2, 0),
// relative to the centre.
TPoint3D TEllipse_::PointAt(double t) const {
  const double L = FP2.VectorLength();
  const double m = FRadius * L;
  const double angle = std::atan2(FP2.y, FP2.x);
  const TPoint3D u(std::cos(angle), std::sin(angle), 0.0);
  const TPoint3D u2(-u.y, u.x, 0.0);
  return u * (L * std::cos(t)) + u2 * (m * std::sin(t));
}

void TEllipse_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  if (HasNoSweep()) return;
  TArc_::ClosestVertex(P_, FCI, Fangresult);
  const drafting::TSnapSquare square = drafting::SnapSquare(P_, FCI);
  if (!IsTouchRect3D(FCI, square.P1, square.P2)) return;
  Fangresult.EntityList.push_back(this);
  drafting::TSnapOffer offer(*this, CombinedMatrix(FCI), P_, FCI, Fangresult);
  const double t = Thickness();
  const bool raised = std::fabs(t) > 1e-8;
  const auto both = [&](const TPoint3D& p, std::int32_t aMode) {
    offer.Offer(p, aMode);
    if (raised) offer.Offer(p.SetZ(t), aMode);
  };
  if (drafting::SnapModeOn(*this, OsModeMidpoint)) both(PointAt((Angle() + FEndAngle) / 2.0), OsModeMidpoint);
  if (drafting::SnapModeOn(*this, OsModeQuadrant) && std::isfinite(Angle()) && std::isfinite(FEndAngle)) {
    const double s = NormalizeAngleRad(Angle());
    double e = NormalizeAngleRad(FEndAngle);
    if (e <= s) e += ArcTwoPi;
    for (int k = 0; k < 8; ++k) {
      const double a = k * ArcPi / 2.0;
      // The end of the range counts here, unlike in the arc's loop: a sweep from 0 to π/2 offers
      // both k = 0 and k = 1.
      if (s <= a && a <= e) both(PointAt(a), OsModeQuadrant);
    }
  }
}

bool TEllipse_::IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  const TCADIntersectionTable& table = CADIntersectionTable();
  return drafting::OfferIntersections(
      *this, P, inx, FCI, Fangresult, false,
      [&](TCAD_Entity& e, TPointList& points) {
        const TIntersectClass kind = IntersectClassOf(e);
        // Ellipses and arcs among them: no intersection is computed.
        if (kind == TIntersectClass::icFace) RunIntersection(table.Ellipse_3DFace, *this, e, points);
        else if (kind == TIntersectClass::icPolyline) RunIntersection(table.Ellipse_Polyline, *this, e, points);
      },
      [this](const TPoint3D& q) { return IntersectionToLocal(q); });
}

// ---- builders and registration ----

namespace {

template <class T, class... Args>
T* AddCurve(TCAD_EntityList& aList, Args&&... aArgs) {
  // Ownership passes to the list, so the caller must not delete the returned pointer. The cast
  // relies on AddEntity returning the entity it was given.
  return static_cast<T*>(aList.AddEntity(std::make_unique<T>(std::forward<Args>(aArgs)...)));
}

}  // namespace

TArc_* AddArc(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_, const TPoint3D& Extrusion_,
              double Thickness_, const TPoint3D& P1_, double Radius_, double Angle_, double EndAngle_) {
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  // A Visibility_ of 0 means visible, hence the comparison. The constructor takes the angles ahead
  // of the centre, unlike this function, and needs kind 4 for BuildVirtualPoints to fill the
  // points.
  return AddCurve<TArc_>(aList, std::uint8_t{1}, LineTypeScale_, Visibility_ == 0, Extrusion_, Thickness_, Angle_,
                         EndAngle_, P1_, Radius_, colIndex, layerID, linetypeID, &aList, std::uint8_t{4}, handle);
}

TEllipse_* AddEllipse(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_,
                      const TPoint3D& Extrusion_, double Thickness_, const TPoint3D& P1_, const TPoint3D& P2_,
                      double Ratio_, double StartParam_, double EndParam_) {
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  // Ratio_ goes into the radius parameter, and the start and end parameters take the place of the
  // angles. With a kind other than 8 the ellipse would get no points.
  return AddCurve<TEllipse_>(aList, std::uint8_t{1}, LineTypeScale_, Visibility_ == 0, Extrusion_, Thickness_,
                             StartParam_, EndParam_, P1_, P2_, Ratio_, colIndex, layerID, linetypeID, &aList,
                             std::uint8_t{8}, handle);
}

void RegisterArcEntities(TCADEntityRegistry& aRegistry) {
  // The factory makes an arc with radius and angles at zero, to be given its values afterwards.
  // The registered number and the kind passed to the constructor have to agree.
  aRegistry.Register(4, "TArc_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TArc_>(1, 1.0, true, UnitZ3D, 0.0, 0.0, 0.0, ZeroPoint3D, 0.0, 0, 0, 0, aList, 4, "");
  });
  aRegistry.Register(8, "TEllipse_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TEllipse_>(1, 1.0, true, UnitZ3D, 0.0, 0.0, 0.0, ZeroPoint3D, ZeroPoint3D, 0.0, 0, 0, 0,
                                       aList, 8, "");
  });
}

}  // namespace korvant
