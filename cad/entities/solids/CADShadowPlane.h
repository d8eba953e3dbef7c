#pragma once
// The shadow plane: a plane that also shows the planar shadows one light casts of other objects.
// It draws itself as a plane, then the casters once more, flattened onto the plane by the
// projected-shadow matrix and painted in one translucent colour, confined to the plane's pixels by
// the stencil buffer (which it clears for its own draw) and its screen rectangle by the scissor.
// The light and the tree object casting the shadow are referenced, not owned: whoever removes
// them clears them here first. The shadow settings are not stored in the entity XML.

#include <cstdint>
#include <string>

#include "cad/GLVectorMath.h"
#include "cad/entities/solids/CADPlane.h"
#include "core/EnumSet.h"

namespace korvant {

class TLight_;
class ICADListParent;

inline constexpr std::uint8_t EntityKindShadowPlane = 35;

enum class TShadowPlaneOption : std::uint8_t { spoUseStencil, spoScissor, spoTransparent, spoIgnoreZ };
using TShadowPlaneOptions = TSet<TShadowPlaneOption>;

class TShadowPlane_ : public TPlane_ {
 public:
  TShadowPlane_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
                const TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_ = EntityKindShadowPlane,
                const std::string& Entityhandle = "");

  std::string ClassName() const override { return "TShadowPlane_"; }

  // The tree object whose children and entities cast the shadow; nullptr: the whole model tree.
  ICADListParent* ShadowingObject() const { return FShadowingObject; }
  void SetShadowingObject(ICADListParent* aValue);
  // The light casting the shadow; nullptr: the plane is drawn without shadow.
  TLight_* ShadowedLight() const { return FShadowedLight; }
  void SetShadowedLight(TLight_* aValue);
  // RGBA; read at every draw, so a change needs no notification.
  const TVectorf& ShadowColor() const { return FShadowColor; }
  void SetShadowColor(const TVectorf& aValue) { FShadowColor = aValue; }
  TShadowPlaneOptions ShadowOptions() const { return FShadowOptions; }
  void SetShadowOptions(TShadowPlaneOptions aValue);
  // Called with the shadow plane as sender before and after the casters are drawn.
  TNotifyEvent OnBeginRenderingShadows;
  TNotifyEvent OnEndRenderingShadows;
  // True while the plane draws: the plane met again among its own casters is skipped.
  bool Rendering() const { return FRendering; }

  // The projected-shadow matrix dot(P, L)·I − L·Pᵀ in single precision, in GL order (column by
  // column), for the plane P = (n, −n·p) and the light L = (light, 1); a parallel light multiplies
  // L by 1e10 in all four components.
  static TGLMatrixf ShadowMatrix(const TPoint3D& aPlanePoint, const TPoint3D& aNormal, const TPoint3D& aLight,
                                 bool aParallel);

  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                const TParentDrawStates& aParentDrawStates) override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  int SortOrder() const override { return 71; }

 private:
  void DrawPlane(TRenderContextInfo& rci);
  void Scissor(TRenderContextInfo& rci);
  void DrawShadows(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates);

  bool FRendering = false;
  ICADListParent* FShadowingObject = nullptr;
  TLight_* FShadowedLight = nullptr;
  TVectorf FShadowColor{0.8f, 0.8f, 0.8f, 0.3f};
  TShadowPlaneOptions FShadowOptions{TShadowPlaneOption::spoUseStencil, TShadowPlaneOption::spoScissor};
};

// Registers the shadow plane (kind 35; no builder: its users create it through NewItem).
void RegisterShadowPlaneEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
