#pragma once
// The plane: a flat rectangle of Width × Height centred on its point in the object coordinate
// system, drawn as one quad or as rows of tile strips, with texture coordinates repeating a
// texture over it. The shadow plane builds on it (its drawing and its screen rectangle).

#include <cstdint>
#include <string>

#include "cad/entities/CADPoint.h"
#include "core/EnumSet.h"
#include "core/ScreenPoints.h"

namespace korvant {

class TCADEntityRegistry;

enum class TPlaneStyle : std::uint8_t { psSingleQuad, psTileTexture };
using TPlaneStyles = TSet<TPlaneStyle>;

class TPlane_ : public TPoint_ {
 public:
  TPlane_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
          const TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
          TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle);

  std::string ClassName() const override { return "TPlane_"; }

  float XOffset() const { return FXOffset; }
  void SetXOffset(float aValue);
  float YOffset() const { return FYOffset; }
  void SetYOffset(float aValue);
  // At most 1: a larger value stores 1.
  float XScope() const { return FXScope; }
  void SetXScope(float aValue);
  float YScope() const { return FYScope; }
  void SetYScope(float aValue);
  float Width() const { return FWidth; }
  void SetWidth(float aValue);
  float Height() const { return FHeight; }
  void SetHeight(float aValue);
  // A tile count of 0 draws as 1.
  std::uint32_t XTiles() const { return FXTiles; }
  void SetXTiles(std::uint32_t aValue);
  std::uint32_t YTiles() const { return FYTiles; }
  void SetYTiles(std::uint32_t aValue);
  TPlaneStyles Style() const { return FStyle; }
  void SetStyle(TPlaneStyles aValue);
  // Drawn without writing the depth buffer (a plain field).
  bool NoZWrite = false;

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  int SortOrder() const override { return 70; }

  // The screen rectangle (pixels, y down from the top) around the four corners in the frame's
  // scene buffer; empty without a buffer.
  TRect ScreenRect(const TRenderContextInfo& rci);

  // The corners (−w/2, h/2), (w/2, h/2), (w/2, −h/2), (−w/2, −h/2) in object coordinates.
  TPointList Corners() const;

 private:
  float FXOffset = 0.0f;
  float FYOffset = 0.0f;
  float FXScope = 0.1f;
  float FYScope = 0.1f;
  float FWidth = 0.0f;
  float FHeight = 0.0f;
  std::uint32_t FXTiles = 1;
  std::uint32_t FYTiles = 1;
  TPlaneStyles FStyle{TPlaneStyle::psSingleQuad, TPlaneStyle::psTileTexture};
};

// A plane with the document's current colour, layer, line type and handle; visibility 0 = visible.
TPlane_* AddPlane(TCAD_EntityList& aList, std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                  const TPoint3D& Extrusion_, double Thickness_, double Angle_, const TPoint3D& P1_);

// Registers the plane (kind 34).
void RegisterPlaneEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
