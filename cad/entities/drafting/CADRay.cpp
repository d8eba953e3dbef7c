/*
 * Implements two straight entities given by a start point and a direction instead of two end
 * points. BuildList works out the finite ends from FP1, the unit vector in FP2 and FLength, stores
 * them and then draws; DrawnEnds hands out those stored ends, so they are only as fresh as the
 * last BuildList. The builders and the registry factories create both kinds through the same
 * constructor layout.
 */
#include "cad/entities/drafting/CADRay.h"

#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"

namespace korvant {

// The normalised vector goes into the base class's second point, so FP2 is a direction here:
// (3,4,0) is stored as (0.6,0.8,0).
TRay_::TRay_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, const TPoint3D& p_1,
             const TPoint3D& p_2, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
             TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TLine_(LW, LTS, Visi, Extr, Thickness_, p_1, p_2.Normalize(), ColIndex, LayerID, LinetypeID, ParentEntityList_,
             EntityKind_, Entityhandle) {}

void TRay_::DrawnEnds(TPoint3D& A, TPoint3D& B) const {
  A = FP1;
  B = FCalculatedP2;
}

void TRay_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  // FP2 has length 1, so FLength is a true distance: from (1,1,0) along (0.6,0.8,0) with length 10
  // the end is (7,9,0). FLength starts at 0, which puts both ends on FP1 until SetLength is
  // called.
  FCalculatedP2 = FP1 + FP2 * FLength;
  DrawSegment(rci, aParentDrawStates);
}

void TRay_::RebuildExtents() {
  ResetExtents();
  // Only the start point counts, so a change of FLength leaves the extents alone.
  WidenExtents(FP1);
  RemoveOption(TEntityOption::eoExtentsDirty);
}

void TRay_::Move_(const TPoint3D& Relativ_dPoint) {
  // FP2 must not be shifted, because adding a displacement to a direction would turn the ray.
  SetP1(FP1 + Relativ_dPoint);
  NotifyChange(this);
}

TXLine_::TXLine_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                 const TPoint3D& p_1, const TPoint3D& p_2, std::int16_t ColIndex, std::int32_t LayerID,
                 std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                 const std::string& Entityhandle)
    : TRay_(LW, LTS, Visi, Extr, Thickness_, p_1, p_2, ColIndex, LayerID, LinetypeID, ParentEntityList_,
            EntityKind_, Entityhandle) {}

void TXLine_::DrawnEnds(TPoint3D& A, TPoint3D& B) const {
  A = FCalculatedP1;
  B = FCalculatedP2;
}

void TXLine_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  // FLength is the whole drawn length, half to each side of FP1: length 10 along (1,0,0) from the
  // origin runs from -5 to 5.
  FCalculatedP1 = FP1 - FP2 * (FLength / 2.0);
  FCalculatedP2 = FP1 + FP2 * (FLength / 2.0);
  DrawSegment(rci, aParentDrawStates);
}

void TXLine_::RebuildExtents() { RemoveOption(TEntityOption::eoExtentsDirty); }

namespace {

template <class T>
T* AddDirected(TCAD_EntityList& aList, std::uint8_t aKind, double LineTypeScale_, std::uint8_t Visibility_,
               const TPoint3D& Extrusion_, double Thickness_, const TPoint3D& P1_, const TPoint3D& Direction_) {
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  // The list takes ownership and the returned pointer only refers to the entity. A visibility byte
  // of 0 becomes true.
  return static_cast<T*>(aList.AddEntity(std::make_unique<T>(1, LineTypeScale_, Visibility_ == 0, Extrusion_,
                                                               Thickness_, P1_, Direction_, colIndex, layerID,
                                                               linetypeID, &aList, aKind, handle)));
}

}  // namespace

TRay_* AddRay(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_, const TPoint3D& Extrusion_,
              double Thickness_, const TPoint3D& P1_, const TPoint3D& Direction_) {
  return AddDirected<TRay_>(aList, 18, LineTypeScale_, Visibility_, Extrusion_, Thickness_, P1_, Direction_);
}

TXLine_* AddXLine(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_, const TPoint3D& Extrusion_,
                  double Thickness_, const TPoint3D& P1_, const TPoint3D& Direction_) {
  return AddDirected<TXLine_>(aList, 37, LineTypeScale_, Visibility_, Extrusion_, Thickness_, P1_, Direction_);
}

void RegisterRayEntities(TCADEntityRegistry& aRegistry) {
  // The kind numbers here must match those that AddRay and AddXLine pass.
  aRegistry.Register(18, "TRay_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TRay_>(1, 1.0, true, UnitZ3D, 0.0, ZeroPoint3D, ZeroPoint3D, 0, 0, 0, aList, 18, "");
  });
  aRegistry.Register(37, "TXLine_", TEntityCreation::ecLoadOnly, [](TCAD_EntityList* aList) {
    return std::make_unique<TXLine_>(1, 1.0, true, UnitZ3D, 0.0, ZeroPoint3D, ZeroPoint3D, 0, 0, 0, aList, 37, "");
  });
}

}  // namespace korvant
