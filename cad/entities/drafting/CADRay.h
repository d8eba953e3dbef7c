#pragma once
// Rays and construction lines: a half-line from P1 along the unit direction P2, and a line through
// P1 along P2, both drawn over a finite Length only. They are drawn and nothing else: no snap, no
// rectangle pick, no intersection.

#include "cad/entities/drafting/CADLine.h"

namespace korvant {

class TRay_ : public TLine_ {
 public:
  // The direction is normalised (a zero vector stays zero).
  TRay_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, const TPoint3D& p_1,
        const TPoint3D& p_2, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
        TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle);

  std::string ClassName() const override { return "TRay_"; }

  // The drawn end, set by every drawing.
  const TPoint3D& CalculatedP2() const { return FCalculatedP2; }
  double Length() const { return FLength; }
  void SetLength(double aValue) { FLength = aValue; }

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void RebuildExtents() override;
  void ClosestVertex(const TPoint&, const TFangContextInfo&, TFangResult&) override {}
  bool IsInsideRect3D(const TFangContextInfo&, const TPoint&, const TPoint&) override { return false; }
  bool IsTouchRect3D(const TFangContextInfo&, const TPoint&, const TPoint&) override { return false; }
  void Move_(const TPoint3D& Relativ_dPoint) override;
  bool IsIntersection(const TPoint&, int, const TFangContextInfo&, TFangResult&) override { return false; }
  int SortOrder() const override { return 22; }

 protected:
  void DrawnEnds(TPoint3D& A, TPoint3D& B) const override;

  TPoint3D FCalculatedP2;
  double FLength = 0.0;
};

class TXLine_ : public TRay_ {
 public:
  TXLine_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, const TPoint3D& p_1,
          const TPoint3D& p_2, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
          TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle);

  std::string ClassName() const override { return "TXLine_"; }

  const TPoint3D& CalculatedP1() const { return FCalculatedP1; }

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  // A construction line adds nothing to the drawing extents.
  void RebuildExtents() override;
  // A construction line stays where it is.
  void Move_(const TPoint3D&) override {}
  int SortOrder() const override { return 21; }

 protected:
  void DrawnEnds(TPoint3D& A, TPoint3D& B) const override;

  TPoint3D FCalculatedP1;
};

TRay_* AddRay(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_, const TPoint3D& Extrusion_,
              double Thickness_, const TPoint3D& P1_, const TPoint3D& Direction_);
TXLine_* AddXLine(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_, const TPoint3D& Extrusion_,
                  double Thickness_, const TPoint3D& P1_, const TPoint3D& Direction_);

// Registers the ray (kind 18) and the construction line (kind 37, not made by NewItem).
void RegisterRayEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
