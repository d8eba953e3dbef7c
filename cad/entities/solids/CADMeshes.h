#pragma once
// The two polyline meshes: the polygon mesh (an M × N grid of points, row by row, drawn as a wire
// net or as shaded triangle strips) and the polyface mesh (points followed by face records that
// index them, every face drawn as the triangle of its first three indices).

#include <cstdint>
#include <string>

#include "cad/CADTypes.h"
#include "cad/entities/drafting/CADPolyline.h"

namespace korvant {

class TCADEntityRegistry;

// Flag70 bits of a polygon mesh: closed in the M direction (1), in the N direction (32).
inline constexpr std::int32_t MeshFlagClosedM = 1;
inline constexpr std::int32_t MeshFlagClosedN = 32;

class TPolygon_mesh_ : public TPolyline_ {
 public:
  TPolygon_mesh_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, const TPoint3D& P1_,
                 const TVertexList* VertexList_, std::uint8_t Flag70_, std::uint8_t Flag71_, std::uint8_t Flag72_,
                 std::uint8_t Flag73_, std::uint8_t Flag74_, std::uint8_t Flag75_, std::int16_t ColIndex,
                 std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                 std::uint8_t EntityKind_, const std::string& Entityhandle);

  std::string ClassName() const override { return "TPolygon_mesh_"; }

  // M rows, N points per row, the smoothed densities and the smoothed surface type.
  std::uint8_t Flag71 = 0;
  std::uint8_t Flag72 = 0;
  std::uint8_t Flag73 = 0;
  std::uint8_t Flag74 = 0;
  std::uint8_t Flag75 = 0;
  // The grid in use: (Flag73, Flag74) for a smoothed surface, else (Flag71, Flag72).
  int RowCount() const { return Flag75 != 0 ? Flag73 : Flag71; }
  int ColumnCount() const { return Flag75 != 0 ? Flag74 : Flag72; }
  // Grid point k; the origin beyond the points.
  TPoint3D MeshPoint(int k) const;

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  int SortOrder() const override { return 65; }
  // The polyline's fields plus "Flag71" … "Flag75"; a stored value outside 0 … 255 reads 0.
  bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName) override;
  bool LoadFromXML(const pugi::xml_node& aEntityNode) override;

 private:
  void DrawWireNet(IGLFacade& gl, int M, int N) const;
  void DrawShaded(IGLFacade& gl, int M, int N) const;
};

class TPolyface_mesh_ : public TPolyline_ {
 public:
  // Throws std::out_of_range when the vertex list holds fewer than PointCount_ + FaceCount_
  // vertices or a count is negative.
  TPolyface_mesh_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, const TVertexList* VertexList_,
                  double StartWidth_, double EndWidth_, std::uint8_t Flag70_, std::int32_t PointCount_,
                  std::int32_t FaceCount_, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                  TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle);

  std::string ClassName() const override { return "TPolyface_mesh_"; }

  std::int32_t PointCount() const { return FPointCount; }
  std::int32_t FaceCount() const { return FFaceCount; }
  const TFaceList& FaceList() const { return FFaceList; }
  // Point m of the mesh; the origin beyond the points.
  TPoint3D MeshPoint(std::int64_t m) const;
  // Rebuilds points and faces from the vertex list; throws std::out_of_range as the constructor.
  void GetVirtualPoints();
  // Why the last LoadFromXML answered false; empty after a good load.
  const std::string& LoadProblem() const { return FLoadProblem; }

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void NotifyChange(const void* aSender) override;
  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool SaveToXML(pugi::xml_node aParentNode, const std::string& aName) override;
  // Counts that the vertex list cannot hold, or negative ones, answer false (the problem names
  // both counts); the mesh is then empty but keeps its vertex list.
  bool LoadFromXML(const pugi::xml_node& aEntityNode) override;
  int SortOrder() const override { return 64; }

  // The three points of face i (indices 1-based; a negative index counts by its absolute value).
  void FaceTriangle(std::size_t i, TPoint3D& p, TPoint3D& q, TPoint3D& r) const;
  // A face with index 0 among its first three is skipped.
  bool FaceDrawn(std::size_t i) const;

 private:
  std::int32_t FPointCount;
  std::int32_t FFaceCount;
  TFaceList FFaceList;
  std::string FLoadProblem;
};

// Builders with the document's current colour, layer, line type and handle; visibility 0 = visible.
TPolygon_mesh_* AddPolygon_mesh(TCAD_EntityList& aList, std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                const TPoint3D& Extr, const TPoint3D& P1_, const TVertexList& VertexList_,
                                std::uint8_t Flag70_, std::uint8_t Flag71_, std::uint8_t Flag72_, std::uint8_t Flag73_,
                                std::uint8_t Flag74_, std::uint8_t Flag75_);
TPolyface_mesh_* AddPolyFace_mesh(TCAD_EntityList& aList, std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                  const TPoint3D& Extr, const TVertexList& VertexList_, double StartWidth_,
                                  double EndWidth_, std::int32_t Flag70_, std::int32_t PointCount,
                                  std::int32_t FaceCount);

// Registers the polyface mesh (kind 15) and the polygon mesh (kind 16).
void RegisterMeshEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
