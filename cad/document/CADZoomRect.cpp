/*
 * Draws the rubber band in device coordinates and runs the two-click protocol, in which a click
 * fixes the first corner, moves switch the band on and redraw the view, and a second click hands
 * both corners to the virtual WindowAction.
 */
#include "cad/document/CADZoomRect.h"

#include <cmath>

#include "cad/document/CADView.h"

namespace korvant {

// A size of zero or less counts as 1 to avoid a division by zero. In a 200 by 100 view, pixel (50,
// 25) becomes (-0.5, 0.5).
TPoint2D TZoomrect::ToDevice(const TPoint& aPixel, int ViewWidth, int ViewHeight) {
  const double w = ViewWidth > 0 ? ViewWidth : 1;
  const double h = ViewHeight > 0 ? ViewHeight : 1;
  return {2.0 * aPixel.X / w - 1.0, 2.0 * (h - aPixel.Y) / h - 1.0};
}

void TZoomrect::Render(TRenderContextInfo& rci, int ViewWidth, int ViewHeight) const {
  if (!FDragging) return;
  IGLFacade& gl = *rci.GL;
  gl.MatrixMode(gl::MODELVIEW);
  BeginScreenOverlay(rci);
  const TPoint corners[4]{FStartPoint, {FStartPoint.X, FEndPoint.Y}, FEndPoint, {FEndPoint.X, FStartPoint.Y}};
  gl.Begin(gl::LINE_LOOP);
  for (const TPoint& c : corners) {
    const TPoint2D d = ToDevice(c, ViewWidth, ViewHeight);
    gl.Vertex3f(float(d.x), float(d.y), 0.0f);
  }
  gl.End();
  EndScreenOverlay(rci);
}

TCustomZoomRect::TCustomZoomRect(TCAD_View* aView) : FView(aView) {}

TCustomZoomRect::~TCustomZoomRect() { FView = nullptr; }

void TCustomZoomRect::RenderZoomrect(TRenderContextInfo& rci) const {
  if (FView == nullptr) return;
  FZoomRect.Render(rci, FView->ViewerWidth(), FView->ViewerHeight());
}

bool TCustomZoomRect::WindowClick(double x, double y) {
  switch (FState) {
    case TWindowState::wsNothing: return false;
    case TWindowState::wsFrom:
      FP1 = {x, y, 0.0};
      FZoomRect.SetZoomStartPoint({std::int32_t(std::lround(x)), std::int32_t(std::lround(y))});
      FState = TWindowState::wsTo;
      return true;
    case TWindowState::wsTo:
      // A window without width or height triggers no action, but the protocol ends all the same.
      if (x != FP1.x && y != FP1.y) WindowAction(FP1, {x, y, 0.0});
      WindowStop();
      return true;
  }
  return false;
}

void TCustomZoomRect::PrepareZoomrect(double x, double y) {
  if (FState != TWindowState::wsTo) return;
  FZoomRect.SetZoomEndPoint({std::int32_t(std::lround(x)), std::int32_t(std::lround(y))});
  // Dragging starts with the first move rather than the first click, so no band is drawn to an old
  // end point.
  FZoomRect.BeginDrag();
  if (FView != nullptr) FView->Buffer().NotifyChange();
}

void TCustomZoomRect::WindowStop() {
  FState = TWindowState::wsNothing;
  FZoomRect.Enddrag();
}

}  // namespace korvant
