/*
 * Keeps a segment as two end points and works out its drawing, extents, picking, snapping and
 * crossings from them on demand, with a thickness adding a second edge offset along the extrusion.
 * The setters and Move_ write the points first and send change messages afterwards. In a snap
 * search ClosestVertex puts the line on the entity list of the shared result, and IsIntersection
 * walks that same list, so the vertex pass has to come first. DrawnEnds is the virtual hook
 * through which a derived class changes what DrawSegment and DrawnSegment work with.
 */
#include "cad/entities/drafting/CADLine.h"

#include <algorithm>
#include <cmath>

#include "cad/CADUtilities.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADEntityUtils.h"
#include "cad/entities/drafting/CADIntersectionDispatch.h"
#include "cad/entities/drafting/DraftingSupport.h"
#include "cad/entities/tables/CADLineTypes.h"

namespace korvant {

TLine_::TLine_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, const TPoint3D& p_1,
               const TPoint3D& p_2, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
               TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, Thickness_, ParentEntityList_, EntityKind_,
                  Entityhandle),
      FP1(p_1),
      FP2(p_2) {}

void TLine_::SetP1(const TPoint3D& aValue) {
  // A value within 1e-10 of the stored point counts as unchanged: moving x from 1 to 1.00000000005
  // keeps the old point and sends no message. Past this test the field is written before the two
  // notifications, so code reacting to them reads the new end.
  if (SamePoint3D(aValue, FP1, 1e-10)) return;
  FP1 = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLine_::SetP2(const TPoint3D& aValue) {
  if (SamePoint3D(aValue, FP2, 1e-10)) return;
  FP2 = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TLine_::DrawnEnds(TPoint3D& A, TPoint3D& B) const {
  A = FP1;
  B = FP2;
}

void TLine_::DrawnSegment(TPoint3D& A, TPoint3D& B) {
  // The call is virtual, so a class that overrides DrawnEnds also changes the segment that
  // line-to-line intersection sees.
  DrawnEnds(A, B);
  const Matrix& m = OCS_WCS();
  A = TransformPointAffine(A, m);
  B = TransformPointAffine(B, m);
}

void TLine_::DrawSegment(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  IGLFacade& gl = *rci.GL;
  // Both branches below run inside this push and the pop at the end; an early return from either
  // would leave the matrix stack one level too deep.
  gl.PushMatrix();
  if (TCAD_LType* ltype = drafting::PatternedLType(*this)) {
    drafting::RenderPatternBand(*this, *ltype, rci, aParentDrawStates, std::fabs(Thickness()) > 1e-12);
  } else {
    TPoint3D a, b;
    DrawnEnds(a, b);
    gl.MultMatrixf(MatrixToGLMatrix(OCS_WCS()).data());
    gl.Begin(gl::LINE_STRIP);
    gl.Vertex3d(a.x, a.y, a.z);
    gl.Vertex3d(b.x, b.y, b.z);
    // With a thickness the same strip goes on around the band and back to its start. For a =
    // (0,0,0), b = (4,0,0), extrusion Z and thickness 2 it runs (0,0,0), (4,0,0), (4,0,2),
    // (0,0,2), (0,0,0); without one it ends after the first two points.
    if (std::fabs(Thickness()) > 0.0) {
      const TPoint3D rise = FExtrusion * Thickness();
      const TPoint3D rb = b + rise;
      const TPoint3D ra = a + rise;
      gl.Vertex3d(rb.x, rb.y, rb.z);
      gl.Vertex3d(ra.x, ra.y, ra.z);
      gl.Vertex3d(a.x, a.y, a.z);
    }
    gl.End();
  }
  gl.PopMatrix();
}

void TLine_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  DrawSegment(rci, aParentDrawStates);
}

void TLine_::RebuildExtents() {
  // The box starts empty and grows by the transformed ends, plus the two raised ends when there is
  // a thickness of either sign. The dirty option is cleared last, once the box is complete.
  ResetExtents();
  const Matrix& m = OCS_WCS();
  WidenExtents(TransformPointAffine(FP1, m));
  WidenExtents(TransformPointAffine(FP2, m));
  if (Thickness() != 0.0) {
    const TPoint3D rise = FExtrusion * Thickness();
    WidenExtents(TransformPointAffine(FP1 + rise, m));
    WidenExtents(TransformPointAffine(FP2 + rise, m));
  }
  RemoveOption(TEntityOption::eoExtentsDirty);
}

void TLine_::Assign(const TGLQJXSceneObject& aSource) {
  TCAD_Entity::Assign(aSource);
  // A source of another class passes on just what the base copies. The ends go through the
  // setters, so an end that is already equal causes no message.
  if (const auto* source = dynamic_cast<const TLine_*>(&aSource)) {
    SetP1(source->P1());
    SetP2(source->P2());
  }
}

void TLine_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  const drafting::TSnapSquare square = drafting::SnapSquare(P_, FCI);
  // The cheap rectangle test comes first, so a line away from the cursor costs no snap work. A
  // line that passes joins the entity list even if no snap mode is on, because intersection
  // snapping needs it there.
  if (!IsTouchRect3D(FCI, square.P1, square.P2)) return;
  if (FCI.ExcludeEntity == this) return;
  Fangresult.EntityList.push_back(this);
  drafting::TSnapOffer offer(*this, CombinedMatrix(FCI), P_, FCI, Fangresult);
  const bool raised = Thickness() != 0.0;
  const TPoint3D rise = FExtrusion * Thickness();
  if (drafting::SnapModeOn(*this, OsModeEndpoint)) {
    offer.Offer(FP1, OsModeEndpoint);
    offer.Offer(FP2, OsModeEndpoint);
    if (raised) {
      offer.Offer(FP1 + rise, OsModeEndpoint);
      offer.Offer(FP2 + rise, OsModeEndpoint);
    }
  }
  if (drafting::SnapModeOn(*this, OsModeMidpoint)) {
    offer.Offer(FP1.Middle(FP2), OsModeMidpoint);
    if (raised) offer.Offer((FP1 + rise).Middle(FP2 + rise), OsModeMidpoint);
  }
  // FCI.P is the point the perpendicular is dropped from; without it there is no foot to offer.
  // The ends are brought to world coordinates before the foot is computed, so the result goes to
  // OfferWorld and not to Offer, which takes the object points above.
  if (drafting::SnapModeOn(*this, OsModePerpendicular) && FCI.P != nullptr) {
    const Matrix& w = offer.World();
    const auto foot = [&](const TPoint3D& a, const TPoint3D& b) {
      const TPoint3D f = FCI.P->PerpendicularToLine(TransformPointProjective(a, w), TransformPointProjective(b, w));
      offer.OfferWorld(f, f, OsModePerpendicular);
    };
    foot(FP1, FP2);
    if (raised) foot(FP1 + rise, FP2 + rise);
  }
}

bool TLine_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  const Matrix m = CombinedMatrix(FangContext);
  // Both ends are projected to the screen first, so the test against the rectangle is a plain 2-D
  // one.
  const auto touches = [&](const TPoint3D& a, const TPoint3D& b) {
    return TCADEntityUtils::IsTouchRect_Line(FangContext.map_fn(a, &m), FangContext.map_fn(b, &m), RectP1, RectP2);
  };
  if (touches(FP1, FP2)) return true;
  // A band below the line is not tested.
  if (Thickness() > 0.0) return touches(FP1 + FExtrusion * Thickness(), FP2 + FExtrusion * Thickness());
  return false;
}

bool TLine_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  const Matrix m = CombinedMatrix(FangContext);
  // The corners may come in any order: (50,40) and (10,20) give left 10, top 20, right 50, bottom
  // 40.
  const TDblRect rect{static_cast<double>(std::min(RectP1.X, RectP2.X)), static_cast<double>(std::min(RectP1.Y, RectP2.Y)),
                      static_cast<double>(std::max(RectP1.X, RectP2.X)), static_cast<double>(std::max(RectP1.Y, RectP2.Y))};
  // A rectangle is convex, so a segment whose two ends lie inside lies inside as a whole.
  for (const TPoint3D& p : {FP1, FP2}) {
    const TPoint s = FangContext.map_fn(p, &m);
    if (!TCADEntityUtils::IsPointInRect({static_cast<double>(s.X), static_cast<double>(s.Y)}, rect)) return false;
  }
  return true;
}

bool TLine_::Is_Point_Inside_Object3D(const TPoint&, const TFangContextInfo&) { return false; }

void TLine_::Move_(const TPoint3D& Relativ_dPoint) {
  // The fields are written directly and not through the setters, so a move sends one change
  // message instead of one for each end.
  FP1 = FP1 + Relativ_dPoint;
  FP2 = FP2 + Relativ_dPoint;
  NotifyChange(this);
}

namespace {

// A world point of an entity of a block list goes through the list's matrix first.
TPoint3D LineWorld(const TCAD_Entity& aEntity, const TPoint3D& aPoint) {
  return drafting::InBlockList(aEntity) ? TransformPointAffine(aPoint, aEntity.ParentEntityList()->parentMatrix())
                                        : aPoint;
}

}  // namespace

// Tests this line against the listed entities from index inx on, a negative inx counting as 0, and
// offers the crossings as snap points. It returns true if at least one of them was accepted by
// Check_closest_vertex; the result then names this line as its entity.
bool TLine_::IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  bool result = false;
  if (!FCI.map_fn) return false;
  const Matrix s = CombinedMatrix(FCI);
  const TCADIntersectionTable& table = CADIntersectionTable();
  const auto offer = [&](const TPoint3D& q) {
    const TPoint screen = FCI.map_fn(q, &s);
    if (Check_closest_vertex(screen, P, Fangresult, OsModeIntersection, q)) {
      Fangresult.Entity = this;
      result = true;
    }
  };
  const int count = static_cast<int>(Fangresult.EntityList.size());
  for (int i = std::max(inx, 0); i < count; ++i) {
    TCAD_Entity* e = Fangresult.EntityList[static_cast<std::size_t>(i)];
    if (e == nullptr || e == FCI.ExcludeEntity || e == this) continue;
    // Declared inside the loop so that crossings of one entity are not offered again for the next.
    TPointList points;
    switch (IntersectClassOf(*e)) {
      case TIntersectClass::icLine: {
        // The break leaves just the switch; with no function in the table the point list stays
        // empty and the loop goes on.
        if (!table.Line_Line) break;
        TPoint3D a1, a2, b1, b2, q;
        DrawnSegment(a1, a2);
        // The cast relies on icLine being given to TLine_ and its descendants alone. Each segment
        // then passes through the matrix of its own block list, since the two entities may sit in
        // different lists.
        static_cast<TLine_*>(e)->DrawnSegment(b1, b2);
        if (table.Line_Line(LineWorld(*this, a1), LineWorld(*this, a2), LineWorld(*e, b1), LineWorld(*e, b2), q, true))
          points.push_back(q);
        break;
      }
      case TIntersectClass::icFace:
        RunIntersection(table.Line_3DFace, *this, *e, points, true);
        break;
      case TIntersectClass::icEllipse:
        RunIntersection(table.Line_Ellipse, *this, *e, points, true);
        break;
      case TIntersectClass::icArc:
        RunIntersection(table.Line_Arc, *this, *e, points, true);
        break;
      case TIntersectClass::icDisc:
        RunIntersection(table.Line_Disc, *this, *e, points, true);
        break;
      case TIntersectClass::icLWCircle:
        RunIntersection(table.Line_LWCircle, *this, *e, points, true);
        break;
      case TIntersectClass::icCircle:
        RunIntersection(table.Line_Circle, *this, *e, points, true);
        break;
      case TIntersectClass::icLWPolyline:
        RunIntersection(table.Line_LWPolyline, *this, *e, points, true);
        break;
      case TIntersectClass::icPolyline:
        RunIntersection(table.Line_Polyline, *this, *e, points, true);
        break;
      case TIntersectClass::icPlane:
        RunIntersection(table.Line_Plane, *this, *e, points, true);
        break;
      case TIntersectClass::icNone:
        break;
    }
    for (const TPoint3D& q : points) offer(q);
  }
  return result;
}

TLine_* AddLine(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_, const TPoint3D& Extrusion_,
                double Thickness_, const TPoint3D& P1_, const TPoint3D& P2_) {
  // The list takes ownership of the new line, and the returned pointer is a plain view of it. The
  // kind 2 passed here must match the one in RegisterLineEntities.
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  return static_cast<TLine_*>(aList.AddEntity(std::make_unique<TLine_>(1, LineTypeScale_, Visibility_ == 0,
                                                                         Extrusion_, Thickness_, P1_, P2_, colIndex,
                                                                         layerID, linetypeID, &aList, 2, handle)));
}

void RegisterLineEntities(TCADEntityRegistry& aRegistry) {
  // The factory gives a visible line of zero length at the origin with an empty handle, to be
  // filled in afterwards.
  aRegistry.Register(2, "TLine_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TLine_>(1, 1.0, true, UnitZ3D, 0.0, ZeroPoint3D, ZeroPoint3D, 0, 0, 0, aList, 2, "");
  });
}

}  // namespace korvant
