#pragma once
// The quadric circle (an outline of Segments + 1 points, a flat disk drawn from both sides, or with
// a thickness a wire or closed body, optionally textured) and the disc (the same with a hole: an
// inner outline, a ring and an inner wall). Selection and snap use the outer circle only.

#include <cstdint>
#include <string>
#include <vector>

#include "cad/entities/CADPoint.h"

namespace korvant {

class TCADEntityRegistry;

class TLWCircle_ : public TQuadricPoint_ {
 public:
  TLWCircle_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
             const TPoint3D& P1_, double Radius_, std::int16_t ColIndex, std::int32_t LayerID,
             std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
             const std::string& Entityhandle);

  std::string ClassName() const override { return "TLWCircle_"; }

  double Radius() const { return FRadius; }
  void SetRadius(double aValue);
  // Never below 3 (nor above a byte).
  int Segments() const { return FSegments; }
  void SetSegments(int aValue);
  // Never below 1.
  int Loops() const { return FLoops; }
  void SetLoops(int aValue);
  // The outline in object coordinates, the last point on the first.
  const TPointList& VirtualPoints() const { return FVirtualPoints; }
  // What a line-type pattern follows: the outline (a disc adds its inner outline).
  std::vector<TPointList> LineTypeOutlines() const override { return {FVirtualPoints}; }
  virtual void RebuildVirtualPoints();

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void NotifyChange(const void* aSender) override;
  GLenum GetPolygonMode() const override;
  void RebuildExtents() override;
  // The point's matrix after a turn by Angle about the local z axis.
  void ResetOCS_WCS() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  int SortOrder() const override { return 32; }

  // One textured piece of the wall, both sides when aBoth; the texture step along the wall comes
  // from the outer radius.
  void RenderWallQuad(IGLFacade& gl, TPoint3D P0, TPoint3D P1, TPoint3D Q0, TPoint3D Q1, double s, double t,
                      bool both) const;

 protected:
  // The thickness drawn as a body (|T| > 1e-12).
  bool DrawnThick() const;
  void DrawOutline(IGLFacade& gl, const TPointList& aOutline, double z) const;
  void DrawVerticals(IGLFacade& gl, const TPointList& aOutline) const;
  // The textured wall of one outline: Stacks levels of quads, each followed by a step up.
  void DrawTexturedWall(IGLFacade& gl, const TPointList& aOutline, double aRadius) const;
  // The end disks (radii aInner … Radius) at z = 0 and z = T, facing out of the body.
  void DrawEnds(IGLFacade& gl, TGLUQuadric& q, double aInner) const;
  // The outer wall of the untextured body.
  void DrawWall(IGLFacade& gl, const TGLUQuadric& q, double aRadius) const;

  double FRadius;
  int FSegments = 32;
  int FLoops = 1;
  TPointList FVirtualPoints;
};

class TDisc_ : public TLWCircle_ {
 public:
  TDisc_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
         const TPoint3D& P1_, double Radius_, double InnerRadius_, std::int16_t ColIndex, std::int32_t LayerID,
         std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
         const std::string& Entityhandle);

  std::string ClassName() const override { return "TDisc_"; }

  // Writing stores the field only: the hole follows at the next change notification.
  double InnerRadius = 0.0;
  // The inner outline, rebuilt with the outer one.
  TPointList InnerPoints;

  std::vector<TPointList> LineTypeOutlines() const override { return {FVirtualPoints, InnerPoints}; }
  void RebuildVirtualPoints() override;

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  // A disc offers no crossing points of its own.
  bool IsIntersection(const TPoint&, int, const TFangContextInfo&, TFangResult&) override { return false; }
  int SortOrder() const override { return 31; }
};

// Builders: line width 1, line-type scale 1, visible, thickness 0, angle 0 and the document's
// current colour, layer, line type and handle.
TLWCircle_* AddLWCircle(TCAD_EntityList& aList, const TPoint3D& Extrusion_, const TPoint3D& P1_, double Radius_);
TDisc_* AddDisc(TCAD_EntityList& aList, const TPoint3D& Extrusion_, const TPoint3D& P1_, double Radius_,
                double InnerRadius_);

// Registers the quadric circle (kind 38) and the disc (kind 39), both load only.
void RegisterQuadricCircleEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
