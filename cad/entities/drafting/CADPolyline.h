#pragma once
// The heavy polyline: full vertex records, 3-D, spline-fit or the base of the meshes. Its drawn
// path (virtual points) and spline-frame points are kept in object coordinates; it saves its own
// fields to the entity XML.

#include <cstdint>
#include <string>

#include "cad/CADTypes.h"
#include "cad/VertexList.h"
#include "cad/entities/CADEntity.h"

namespace korvant {

class TCADEntityRegistry;

// Flag70 bits of polylines.
inline constexpr std::int32_t PolylineFlagCurveFit = 2;
inline constexpr std::int32_t PolylineFlagSplineFit = 4;
inline constexpr std::int32_t PolylineFlag3D = 8;

class TPolyline_ : public TCAD_Entity {
 public:
  // An absent vertex list gives an empty polyline.
  TPolyline_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, const TPoint3D& P1_, double Thickness_,
             const TVertexList* VertexList_, double StartWidth_, double EndWidth_, std::uint8_t Flag70_,
             std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
             std::uint8_t EntityKind_, const std::string& Entityhandle);

  std::string ClassName() const override { return "TPolyline_"; }

  const TPoint3D& P1() const { return FP1; }
  void SetP1(const TPoint3D& aValue);
  std::int32_t Flag70() const { return FFlag70; }
  void SetFlag70(std::int32_t aValue);
  double StartWidth() const { return FStartWidth; }
  void SetStartWidth(double aValue);
  double EndWidth() const { return FEndWidth; }
  void SetEndWidth(double aValue);
  TVertexList& VertexList() { return FVertexList; }
  const TVertexList& VertexList() const { return FVertexList; }
  const TPointList& VirtualPoints() const { return FVirtualPoints; }
  const TPointList& SplineFramePoints() const { return FSplFrame; }
  TPointList PolyPoints() const { return FVertexList.ToPointList(); }
  // Appends a straight vertex and rebuilds.
  void AddPoint(const TPoint3D& P);

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void NotifyChange(const void* aSender) override;
  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  void Move_(const TPoint3D& Relativ_dPoint) override;
  bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName) override;
  bool LoadFromXML(const pugi::xml_node& aEntityNode) override;
  bool IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  int SortOrder() const override { return 62; }

  void BuildDerivedPoints();

 protected:
  TPoint3D FP1;
  std::int32_t FFlag70;
  double FStartWidth;
  double FEndWidth;
  TVertexList FVertexList;
  TPointList FVirtualPoints;
  TPointList FSplFrame;
};

// A heavy polyline through the points (straight, bulge 0) with the document's current values.
TPolyline_* AddPolyLine(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_,
                        const TPoint3D& Extrusion_, double Thickness_, const TPointList& Points_, std::uint8_t Flag70_);
// The same from a vertex list (copied).
TPolyline_* AddPolyLine(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_,
                        const TPoint3D& Extrusion_, double Thickness_, const TVertexList& Vertices_,
                        double StartWidth_, double EndWidth_, std::uint8_t Flag70_);

// Registers the heavy polyline (kind 21).
void RegisterPolylineEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
