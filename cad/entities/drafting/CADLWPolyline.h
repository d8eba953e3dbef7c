#pragma once
// The light-weight polyline: planar in its object coordinate system at the elevation Flag38, with
// bulge arcs broken into chords (Segments per full turn, 1 to 255) and, with a thickness, walls
// and filled caps switched by DWFlag (1 top, 2 bottom, 4 walls).

#include <cstdint>
#include <string>

#include "cad/CADTypes.h"
#include "cad/VertexList.h"
#include "cad/entities/CADEntity.h"

namespace korvant {

class TCADEntityRegistry;
class TGLPolyLineNodes;

// DWFlag face switches of light-weight polylines.
inline constexpr std::int32_t DWFlagTopCap = 1;
inline constexpr std::int32_t DWFlagBottomCap = 2;
inline constexpr std::int32_t DWFlagWalls = 4;

class TLWPolyline_ : public TCAD_Entity {
 public:
  TLWPolyline_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
               const TPointList& Points, const TBulgeList& Bulges, double Flag38_, double Flag43_,
               std::int16_t Flag70_, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
               TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle);
  ~TLWPolyline_() override;

  std::string ClassName() const override { return "TLWPolyline_"; }

  std::int32_t Flag70() const { return FFlag70; }
  void SetFlag70(std::int32_t aValue);
  double Flag38() const { return FFlag38; }
  void SetFlag38(double aValue);
  double Flag43() const { return FFlag43; }
  void SetFlag43(double aValue);
  // 1 to 255: values outside are clamped.
  int Segments() const { return FSegments; }
  void SetSegments(int aValue);
  TVertexList& VertexList() { return FVertexList; }
  const TVertexList& VertexList() const { return FVertexList; }
  const TPointList& VirtualPoints() const { return FVirtualPoints; }
  bool Closed() const { return (FFlag70 & PolylineFlagClosed) == PolylineFlagClosed; }

  // Append or insert without notifying: the caller calls NotifyChange when done.
  void AddPoint(const TPoint3D& P, double B);
  void InsertPoint(int Index, const TPoint3D& P, double B);
  // Removes vertex i (ignored outside the list) and notifies.
  void DeletePoint(int i);
  bool hasBulges() const;
  bool hasWidths() const;

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void NotifyChange(const void* aSender) override;
  void RebuildExtents() override;
  void ResetOCS_WCS() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  void Move_(const TPoint3D& Relativ_dPoint) override;
  bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName) override;
  bool LoadFromXML(const pugi::xml_node& aEntityNode) override;
  bool IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  int SortOrder() const override { return 63; }

  // The path from the vertices; a bulge that gives no usable arc leaves the path empty.
  void BuildDerivedPoints();

 private:
  // Closed, or first and last virtual points together, and more than two points.
  bool IsShape() const;
  void Contour(IGLFacade& gl, const TGLPolyLineNodes& aNodes, const TPoint3D& aNormal, bool aFilled,
               bool aInvert) const;

  std::int32_t FFlag70 = 0;
  double FFlag38 = 0.0;
  double FFlag43 = 0.0;
  int FSegments = 32;
  TPointList FVirtualPoints;
  TVertexList FVertexList;
  // The node collection of the drawing under way, nullptr outside a drawing.
  const TGLPolyLineNodes* FNodesInUse = nullptr;
};

TLWPolyline_* AddLWPolyLine(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_,
                            const TPoint3D& Extrusion_, double Thickness_, const TPointList& Points_,
                            const TBulgeList& Bulges_, double Flag38_, double Flag43_, std::int16_t Flag70_);

// Registers the light-weight polyline (kind 12).
void RegisterLWPolylineEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
