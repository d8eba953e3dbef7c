#pragma once
// The circle and, with a thickness, the body of revolution built on it: cylinder, frustum, cone,
// ring or tube, capped and textured on request. Its outline points are kept as virtual points in
// local coordinates (centre at the origin, z along the extrusion). Arcs and ellipses derive from it.

#include <cstdint>
#include <string>

#include "cad/entities/CADPoint.h"

namespace korvant {

class TCADEntityRegistry;
class TGLQuadRun;

// DWFlag bits of circles, arcs and ellipses.
inline constexpr std::int32_t DWFlagFilled = 1;
inline constexpr std::int32_t DWFlagRing = 2;

class TCircle_ : public TQuadricPoint_ {
 public:
  TCircle_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
           const TPoint3D& P1_, double Radius_, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
           TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle);

  std::string ClassName() const override { return "TCircle_"; }

  double Radius() const { return FRadius; }
  void SetRadius(double aValue);
  double TopRadius() const { return FTopRadius; }
  void SetTopRadius(double aValue);
  // 3 to 255: smaller values become 3, larger 255.
  int Segments() const { return FSegments; }
  void SetSegments(int aValue);
  // At least 1.
  int Loops() const { return FLoops; }
  void SetLoops(int aValue);
  const TPointList& VirtualPoints() const { return FVirtualPoints; }

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void NotifyChange(const void* aSender) override;
  GLenum GetPolygonMode() const override;
  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  void Move_(const TPoint3D& Relativ_dPoint) override;
  bool IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  int SortOrder() const override { return 32; }

  virtual void BuildVirtualPoints();
  virtual bool IsFullCircle() const { return true; }

  // Bands and loops of a body: Ceil(|Thickness / (2 pi Radius)|); 1 where that is not a finite
  // count of at least 1 that fits an int (radius 0 among them).
  int BodyStacks() const;

 protected:
  // One wall quad between the base points Q, P and the top points T1, T2, texture u to u + 1 /
  // Segments and v to v + dv, into the wall's run of quads; skipped when degenerate, flipped below
  // a negative thickness.
  void RenderWallQuad(TGLQuadRun& aRun, TPoint3D Q, TPoint3D P, TPoint3D T1, TPoint3D T2, double u, double v,
                      double dv, bool TwoSided) const;
  // The top ring of a body: TopRadius at the height Thickness.
  TPointList TopRing() const;
  // An intersection point (world) in local coordinates, for its screen point.
  TPoint3D IntersectionToLocal(const TPoint3D& q) const;
  // The screen polyline of the outline (closed when IsFullCircle) and the rectangle tests on it.
  std::vector<TPoint> ScreenOutline(const TPointList& aPoints, const TFangContextInfo& FCI, const Matrix& S) const;

  double FRadius;
  double FTopRadius;
  int FSegments = 32;
  int FLoops = 1;
  TPointList FVirtualPoints;

 private:
  void DrawBody(IGLFacade& gl);
  void DrawFlat(IGLFacade& gl);
  void DrawRingBody(IGLFacade& gl, int ns);
  void DrawSolidBody(IGLFacade& gl, int ns);
  void Cylinder(IGLFacade& gl, const TGLUQuadric& q, double r0, double r1, int ns) const;
};

TCircle_* AddCircle(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_, const TPoint3D& Extrusion_,
                    double Thickness_, const TPoint3D& P1_, double Radius_);

// Registers the circle (kind 3).
void RegisterCircleEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
