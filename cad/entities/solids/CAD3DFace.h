#pragma once
// The 3-D face (a planar or warped quadrilateral of four corners in object coordinates, filled
// through the tessellator or drawn as a loop) and the solid (a face extruded by its thickness
// into a prism with two caps and four walls; with thickness 0 it is a face). Both keep their
// corners and edge flags in the entity XML.

#include <array>
#include <cstdint>
#include <string>

#include "cad/entities/CADEntity.h"

namespace korvant {

class TCADEntityRegistry;

class T3DFace_ : public TCAD_Entity {
 public:
  T3DFace_(std::uint8_t LW, double LTS, const TPoint3D& Extr_, bool Visi, const TPoint3D& p1_, const TPoint3D& p2_,
           const TPoint3D& p3_, const TPoint3D& p4_, std::int16_t Flag70_, std::int16_t ColIndex,
           std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
           const std::string& Entityhandle);

  std::string ClassName() const override { return "T3DFace_"; }

  const TPoint3D& P1() const { return FPolyPoints[0]; }
  const TPoint3D& P2() const { return FPolyPoints[1]; }
  const TPoint3D& P3() const { return FPolyPoints[2]; }
  const TPoint3D& P4() const { return FPolyPoints[3]; }
  void SetP1(const TPoint3D& aValue) { SetCorner(0, aValue); }
  void SetP2(const TPoint3D& aValue) { SetCorner(1, aValue); }
  void SetP3(const TPoint3D& aValue) { SetCorner(2, aValue); }
  void SetP4(const TPoint3D& aValue) { SetCorner(3, aValue); }
  // The four corners P1 … P4 (object coordinates).
  TPointList PolyPoints() const { return {FPolyPoints.begin(), FPolyPoints.end()}; }
  std::uint8_t Flag70() const { return FFlag70; }
  void SetFlag70(std::uint8_t aValue);

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  void Move_(const TPoint3D& Relativ_dPoint) override;
  bool IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  int SortOrder() const override { return 50; }
  // Corners "P1" … "P4" and "FFlag70" after the common fields; older files without them keep the
  // defaults.
  bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName) override;
  bool LoadFromXML(const pugi::xml_node& aEntityNode) override;

  // One cap of a solid: a triangle strip P1_, P2_, P3_, P4_ with the normal of its first two
  // directions; textured caps get eye planes along the XY directions of the cap.
  void RenderTopQuad(IGLFacade& gl, const TPoint3D& P1_, const TPoint3D& P2_, const TPoint3D& P3_,
                     const TPoint3D& P4_);

  // The face normal: (P2 or P3) − P1 crossed with (P4 or P3) − P1; (0, 0, 1) when both point the
  // same way.
  TPoint3D FaceNormal() const;

 protected:
  void SetCorner(int aIndex, const TPoint3D& aValue);
  // The corners raised by (0, 0, thickness).
  std::array<TPoint3D, 4> RaisedCorners() const;

  std::array<TPoint3D, 4> FPolyPoints;
  std::uint8_t FFlag70;
};

class TSolid_ : public T3DFace_ {
 public:
  TSolid_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& p1_, const TPoint3D& p2_, const TPoint3D& p3_,
          const TPoint3D& p4_, const TPoint3D& Extrusion_, double Thickness_, std::int16_t ColIndex,
          std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
          const std::string& Entityhandle);

  std::string ClassName() const override { return "TSolid_"; }

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  int SortOrder() const override { return 51; }
};

// Builders with the document's current colour, layer, line type and handle; visibility 0 = visible.
T3DFace_* Add3DFace(TCAD_EntityList& aList, std::uint8_t LW, double LineTypeScale_, const TPoint3D& Extr_,
                    std::uint8_t Visibility_, const TPoint3D& P1_, const TPoint3D& P2_, const TPoint3D& P3_,
                    const TPoint3D& P4_, std::uint8_t Flag70_);
TSolid_* AddSolid(TCAD_EntityList& aList, std::uint8_t LW, double LTS, std::uint8_t Visibility_, const TPoint3D& P1_,
                  const TPoint3D& P2_, const TPoint3D& P3_, const TPoint3D& P4_, const TPoint3D& Extrusion_,
                  double Thickness_);

// Registers the face (kind 13) and the solid (kind 14).
void RegisterFaceEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
