#pragma once
// The paper-space viewport: a window on a sheet through which the model tree is shown under a view
// transformation of its own. The window is the viewport's rectangle (centre, width, height) or the
// outline of a clip-boundary entity; the model is clipped to it with the stencil buffer, which the
// viewport clears for every draw. Its coordinate system is a translation by the centre.

#include <cstdint>
#include <string>
#include <vector>

#include "cad/entities/CADEntity.h"
#include "core/CADPoints.h"

namespace korvant {

class TCAD_EntityList;
class TCADEntityRegistry;

inline constexpr std::uint8_t EntityKindViewport = 29;

class TViewport_ : public TCAD_Entity {
 public:
  TViewport_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex,
             std::int32_t LayerID, std::int32_t LinetypeID, const std::string& name_,
             TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_ = EntityKindViewport,
             const std::string& Entityhandle = "");

  std::string ClassName() const override { return "TViewport_"; }

  // ---- what the drawing reads; a change notifies (matrix, extents and display follow) ----
  const TPoint3D& Center() const { return FCenter; }
  void SetCenter(const TPoint3D& aValue);
  double Width() const { return FWidth; }
  void SetWidth(double aValue);
  double Height() const { return FHeight; }
  void SetHeight(double aValue);
  // 1 marks the sheet's own overall viewport, which draws nothing.
  std::uint8_t ID() const { return FID; }
  void SetID(std::uint8_t aValue);
  // Handle of the entity whose outline clips the viewport; empty: the rectangle.
  const std::string& Clipboundobjecthandle() const { return FClipboundobjecthandle; }
  void SetClipboundobjecthandle(const std::string& aValue);
  const TPoint3D& ViewTarget() const { return FViewTarget; }
  void SetViewTarget(const TPoint3D& aValue);
  const TPoint3D& ViewDir() const { return FViewDir; }
  void SetViewDir(const TPoint3D& aValue);
  // Radians about the view axis.
  double ViewTwist() const { return FViewTwist; }
  void SetViewTwist(double aValue);
  // Height of the model area shown; 0 shows no model (frame and border only).
  double ViewHeight() const { return FViewHeight; }
  void SetViewHeight(double aValue);
  const TPoint2D& ViewCenter() const { return FViewCenter; }
  void SetViewCenter(const TPoint2D& aValue);
  const std::string& Name() const { return FName; }
  void SetName(const std::string& aValue) { FName = aValue; }

  // ---- kept and copied only ----
  // Names of the layers frozen in this viewport (owned from construction; not used in drawing).
  std::vector<std::string> FrozenLayers;
  std::uint8_t Stackval = 0;
  std::uint32_t Statusflags = 0;
  std::uint8_t Rendermode = 0;
  std::string Plotstylesheetname;
  std::uint8_t UCSVP = 0;
  std::uint8_t UCSIconAtUCSOrigin = 0;
  TPoint3D UCSOrg;
  TPoint3D UCSXDir;
  TPoint3D UCSYDir;
  std::uint8_t UCSOrthoViewType = 0;
  double UCSElevation = 0.0;
  std::string UCSObjectHandle;
  std::string BaseUCSObjectHandle;
  double Viewlenslength = 0.0;
  double ViewFrontClip = 0.0;
  double ViewBackClip = 0.0;
  std::uint8_t ViewCircleZoom = 0;
  TPoint2D ViewSnapDist;
  TPoint2D ViewGridDist;
  double ViewSnapAngle = 0.0;
  TPoint2D ViewSnapBase;

  // The model-to-viewport transformation (row vectors), the product in this order: the view
  // direction's axes (none for +Z), + ViewTarget, − ViewCenter, − Center, the turn by −ViewTwist
  // about Z, + Center, the scale Height / ViewHeight.
  Matrix GetViewMatrix() const;
  // The clip-boundary entity (model tree, then paper spaces) when its kind has an outline (circle,
  // ellipse, light-weight polyline, 3D face, spline); nullptr otherwise: the rectangle clips.
  TCAD_Entity* ClipBoundary() const;
  // The outline of a clip boundary in the viewport's coordinates (see ClipBoundary); empty for
  // none.
  static TPointList BoundaryOutline(TCAD_Entity& aBoundary, const Matrix& aViewportOCS);
  // The rectangle's corners (−w, h), (w, h), (w, −h), (−w, −h) with w, h the half sizes.
  TPointList Corners() const;

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                const TParentDrawStates& aParentDrawStates) override;
  void RebuildExtents() override;
  void ResetOCS_WCS() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  int SortOrder() const override { return 110; }

 private:
  void Changed();
  void MarkClip(TRenderContextInfo& rci, TCAD_Entity* aBoundary);

  TPoint3D FCenter;
  double FWidth = 0.0;
  double FHeight = 0.0;
  std::uint8_t FID = 0;
  std::string FClipboundobjecthandle;
  TPoint3D FViewTarget;
  TPoint3D FViewDir;
  double FViewTwist = 0.0;
  double FViewHeight = 0.0;
  TPoint2D FViewCenter;
  std::string FName;
  // Set while the viewport draws the model: a viewport inside the model it shows is skipped.
  bool FRendering = false;
};

// A viewport with line width 1 and the document's current colour, layer, line type and handle;
// visibility 0 = visible.
TViewport_* AddViewport(TCAD_EntityList& aList, double LineTypeScale_, std::uint8_t Visibility_,
                        const TPoint3D& Extrusion_, const std::string& name);

// Registers the viewport (kind 29).
void RegisterViewportEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
