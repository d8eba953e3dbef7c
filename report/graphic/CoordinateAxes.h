#pragma once
// A small axis cross drawn in a corner of a CAD view: its own document, rendered by the host
// view's before-render hook with a projection of its own, so that it keeps its size on screen,
// sits at a fixed place of the viewport and turns with the model.

#include <memory>
#include <string>

#include "cad/document/CADDocument.h"

namespace korvant {

class TCoordinateAxes {
 public:
  enum class TDrawPosition : std::uint8_t {
    dpTopLeft, dpTopCenter, dpTopRight, dpCenterLeft, dpCenter, dpCenterRight, dpBottomLeft, dpBottomCenter,
    dpBottomRight
  };

  explicit TCoordinateAxes(TCAD_Document* aCadDocument);
  ~TCoordinateAxes();
  TCoordinateAxes(const TCoordinateAxes&) = delete;
  TCoordinateAxes& operator=(const TCoordinateAxes&) = delete;

  bool Visible = true;
  double Scale = 1.0;
  TDrawPosition Position = TDrawPosition::dpBottomLeft;

  void SetDirectionsArrow(const TPoint3D& aX, const TPoint3D& aY, const TPoint3D& aZ);
  void SetDirectionsText(const TPoint3D& aX, const TPoint3D& aY, const TPoint3D& aZ);
  void SetColorsArrow(int aX, int aY, int aZ);
  void SetColorsText(int aX, int aY, int aZ);
  void SetTexts(const std::string& aX, const std::string& aY, const std::string& aZ);
  void SetEnableLightning(bool aArrows, bool aTexts);
  void SetVisibility(bool aX, bool aY, bool aZ, bool aRebuild);

  void Build();
  // Draws the cross into the host's frame (nothing when not visible).
  void Render(TRenderContextInfo& rci, bool RenderSelf, bool RenderChildren);
  // The offsets in normalised device coordinates of the cross's origin for a viewport.
  // Turns the letters to the host view's camera.
  void RotateTextToCamera();
  static void Offsets(TDrawPosition aPosition, double aScale, int cx, int cy, double& a, double& b);

  TCAD_Document& OwnDocument() { return *FCadDocument; }

 private:
  TCAD_Document* FParentCadDocument;
  std::unique_ptr<TCAD_Document> FCadDocument;
  TPoint3D FDirectionArrow[3];
  TPoint3D FDirectionText[3];
  int FColorArrow[3] = {1, 3, 5};
  int FColorText[3] = {7, 7, 7};
  std::string FText[3] = {"x", "y", "z"};
  bool FEnableLightningArrows = true;
  bool FEnableLightningTexts = false;
  bool FVisibleAxis[3] = {true, true, true};
};

}  // namespace korvant
