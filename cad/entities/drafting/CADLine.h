#pragma once
// The straight drafting entity: the segment P1 to P2 in world coordinates, raised into a band by a
// thickness along the extrusion. It snaps at its ends, middle and perpendicular foot, is picked by
// rectangles and intersects the classes that sort after it. Rays and construction lines derive
// from it.

#include <cstdint>
#include <string>

#include "cad/entities/CADEntity.h"

namespace korvant {

class TCADEntityRegistry;

class TLine_ : public TCAD_Entity {
 public:
  TLine_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, const TPoint3D& p_1,
         const TPoint3D& p_2, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
         TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle);

  std::string ClassName() const override { return "TLine_"; }

  const TPoint3D& P1() const { return FP1; }
  void SetP1(const TPoint3D& aValue);
  // For rays and construction lines the direction.
  const TPoint3D& P2() const { return FP2; }
  void SetP2(const TPoint3D& aValue);

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  void Move_(const TPoint3D& Relativ_dPoint) override;
  bool IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  int SortOrder() const override { return 20; }

  // The segment as drawn, in world coordinates (block transforms not applied): P1 to P2 for a
  // line; rays and construction lines give their calculated ends of the last drawing.
  virtual void DrawnSegment(TPoint3D& A, TPoint3D& B);

 protected:
  // The ends the drawing runs between (object coordinates).
  virtual void DrawnEnds(TPoint3D& A, TPoint3D& B) const;
  // Draws the segment A-B (and its band): pattern or continuous.
  void DrawSegment(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates);

  TPoint3D FP1;
  TPoint3D FP2;
};

// Adds a line built with the document's current colour, layer, line type and handle; a
// visibility byte of 0 means visible.
TLine_* AddLine(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_, const TPoint3D& Extrusion_,
                double Thickness_, const TPoint3D& P1_, const TPoint3D& P2_);

// Registers the line (kind 2).
void RegisterLineEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
