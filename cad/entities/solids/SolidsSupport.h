#pragma once
// The hit-test and snap rules every surface and body entity follows: local points projected
// through the entity's matrix and the view's, the selection rectangle of two corners in either
// order, the snap square of half width Fangrectwidth div 2, candidates offered by mode group
// (all bits of a group set in OSMode) and kept only when strictly closer.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cad/entities/CADEntity.h"
#include "cad/entities/drafting/DraftingSupport.h"

namespace korvant::solids {

// What a builder gives a new entity: the document's current colour, layer, line type and handle.
struct TBuilderValues {
  explicit TBuilderValues(TCAD_EntityList& aList);
  std::int16_t ColIndex = 0;
  std::int32_t LayerID = 0;
  std::int32_t LinetypeID = 0;
  std::string Handle;
};

// Within 1e-10 in each coordinate.
bool SameCorner(const TPoint3D& A, const TPoint3D& B);

// Local points of one entity on the screen: through OCS_WCS combined with the view's matrix.
class TSolidScreen {
 public:
  TSolidScreen(TCAD_Entity& aEntity, const TFangContextInfo& FCI);
  // False when the context has no mapping (nothing can be tested).
  bool Valid() const { return static_cast<bool>(FCI.map_fn); }
  TPoint Project(const TPoint3D& aLocal) const { return FCI.map_fn(aLocal, &FMatrix); }
  std::vector<TPoint> Project(const TPointList& aLocal) const;
  // The projected segment touches the rectangle of two corners in either order.
  bool TouchSegment(const TPoint3D& A, const TPoint3D& B, const TPoint& R1, const TPoint& R2) const;
  // The projected point lies in the rectangle (edges included).
  bool InRect(const TPoint3D& A, const TPoint& R1, const TPoint& R2) const;
  const Matrix& Combined() const { return FMatrix; }

 private:
  const TFangContextInfo& FCI;
  Matrix FMatrix;
};

// The first of the snap rules: the snap square around P_ is tested with aTouch; when it passes
// and the entity is not the excluded one, the entity joins the result's list. True when
// candidates may follow.
bool EnterSnap(TCAD_Entity& aEntity, const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult,
               const std::function<bool(const TPoint& R1, const TPoint& R2)>& aTouch);

// A group of candidates under one snap mode: offered only when the document's OSMode has every
// bit of the mode.
class TSolidSnap {
 public:
  TSolidSnap(TCAD_Entity& aEntity, const TPoint& P_, const TFangContextInfo& FCI, TFangResult& aResult);
  bool ModeOn(std::int32_t aMode) const { return drafting::SnapModeOn(FEntity, aMode); }
  void Offer(const TPoint3D& aLocal, std::int32_t aMode) { FOffer.Offer(aLocal, aMode); }
  void OfferWorld(const TPoint3D& aLocal, const TPoint3D& aWorld, std::int32_t aMode) {
    FOffer.OfferWorld(aLocal, aWorld, aMode);
  }
  // Local point to world point of a candidate (with the view's matrix in block lists).
  TPoint3D World(const TPoint3D& aLocal) const { return TransformPointProjective(aLocal, FOffer.World()); }

 private:
  TCAD_Entity& FEntity;
  drafting::TSnapOffer FOffer;
};

}  // namespace korvant::solids
