/*
 * Shared steps for hit tests and snapping: local points go through the entity's matrix, combined
 * with the view's when the context has one, to the screen. An entity first passes EnterSnap, which
 * lists it as hit, and then offers its candidates through TSolidSnap. TSolidScreen and TSolidSnap
 * combine the matrices alike, so touch and snap agree.
 */
#include "cad/entities/solids/SolidsSupport.h"

#include <cmath>

#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityUtils.h"

namespace korvant::solids {

TBuilderValues::TBuilderValues(TCAD_EntityList& aList) {
  aList.GetCurrentIndexValues(ColIndex, LayerID, LinetypeID, Handle);
}

// A NaN coordinate fails its comparison, so such a corner equals nothing, itself included.
bool SameCorner(const TPoint3D& A, const TPoint3D& B) {
  return std::fabs(A.x - B.x) <= 1e-10 && std::fabs(A.y - B.y) <= 1e-10 && std::fabs(A.z - B.z) <= 1e-10;
}

// The context is held by reference, so it must outlive this object.
TSolidScreen::TSolidScreen(TCAD_Entity& aEntity, const TFangContextInfo& FCI)
    : FCI(FCI), FMatrix(FCI.OCS ? aEntity.OCS_WCS().MatrixMultiply(*FCI.OCS) : aEntity.OCS_WCS()) {}

std::vector<TPoint> TSolidScreen::Project(const TPointList& aLocal) const {
  std::vector<TPoint> result;
  result.reserve(aLocal.size());
  for (const TPoint3D& p : aLocal) result.push_back(Project(p));
  return result;
}

bool TSolidScreen::TouchSegment(const TPoint3D& A, const TPoint3D& B, const TPoint& R1, const TPoint& R2) const {
  return TCADEntityUtils::IsTouchRect_Line(Project(A), Project(B), R1, R2);
}

bool TSolidScreen::InRect(const TPoint3D& A, const TPoint& R1, const TPoint& R2) const {
  return TCADEntityUtils::IsPointInRect(drafting::ToScreen2D(Project(A)), drafting::OrderedRect(R1, R2));
}

bool EnterSnap(TCAD_Entity& aEntity, const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult,
               const std::function<bool(const TPoint& R1, const TPoint& R2)>& aTouch) {
  if (!FCI.map_fn) return false;
  const drafting::TSnapSquare square = drafting::SnapSquare(P_, FCI);
  if (!aTouch(square.P1, square.P2)) return false;
  // The excluded entity is turned down even when touched: it is not listed, and false tells the
  // caller to offer no candidates.
  if (&aEntity == FCI.ExcludeEntity) return false;
  Fangresult.EntityList.push_back(&aEntity);
  return true;
}

TSolidSnap::TSolidSnap(TCAD_Entity& aEntity, const TPoint& P_, const TFangContextInfo& FCI, TFangResult& aResult)
    : FEntity(aEntity), FOffer(aEntity, FCI.OCS ? aEntity.OCS_WCS().MatrixMultiply(*FCI.OCS) : aEntity.OCS_WCS(), P_,
                               FCI, aResult) {}

}  // namespace korvant::solids
