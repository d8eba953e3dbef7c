#pragma once
// The rubber-band rectangle of the window tools (window zoom, window pick, window selection) and
// the base of those tools with the two-click protocol they share: the first click fixes a corner,
// mouse moves drag the band, the second click runs the tool's window action when it spans a
// window (both x and y differ) and ends the protocol in every case.

#include <cstdint>

#include "cad/RenderContext.h"
#include "core/CADPoints.h"
#include "core/ScreenPoints.h"

namespace korvant {

class TCAD_View;

class TZoomrect {
 public:
  TZoomrect() = default;

  void BeginDrag() { FDragging = true; }
  void Enddrag() { FDragging = false; }
  bool Dragging() const { return FDragging; }
  const TPoint& ZoomStartPoint() const { return FStartPoint; }
  void SetZoomStartPoint(const TPoint& aPoint) { FStartPoint = aPoint; }
  const TPoint& ZoomEndPoint() const { return FEndPoint; }
  void SetZoomEndPoint(const TPoint& aPoint) { FEndPoint = aPoint; }

  // A window pixel (x right, y down) in normalised device coordinates of a view of that size.
  static TPoint2D ToDevice(const TPoint& aPixel, int ViewWidth, int ViewHeight);
  // Over the scene, while dragging: a closed loop of width 3 in (0.5, 0.5, 1, 0) with identity
  // matrices, lighting off meanwhile; matrices and lighting as before afterwards, line width and
  // point size as set. Nothing at all while not dragging.
  void Render(TRenderContextInfo& rci, int ViewWidth, int ViewHeight) const;

 private:
  TPoint FStartPoint;
  TPoint FEndPoint;
  bool FDragging = false;
};

class TCustomZoomRect {
 public:
  // Pick-box side after construction.
  static constexpr std::uint8_t DefaultFangRectWidth = 10;

  // The view whose scene viewer the band is drawn over; the document hands in its current view.
  explicit TCustomZoomRect(TCAD_View* aView);
  virtual ~TCustomZoomRect();
  TCustomZoomRect(const TCustomZoomRect&) = delete;
  TCustomZoomRect& operator=(const TCustomZoomRect&) = delete;

  TZoomrect& ZoomRect() { return FZoomRect; }
  const TPoint3D& P1() const { return FP1; }
  std::uint8_t FangRectWidth() const { return FFangRectWidth; }
  void SetFangRectWidth(std::uint8_t aValue) { FFangRectWidth = aValue; }
  TCAD_View* View() const { return FView; }

  // Renders the band with the size of the view's scene viewer.
  void RenderZoomrect(TRenderContextInfo& rci) const;

  // The protocol. WindowStart awaits the first corner.
  enum class TWindowState : std::uint8_t { wsNothing, wsFrom, wsTo };
  TWindowState WindowState() const { return FState; }
  void WindowStart() { FState = TWindowState::wsFrom; }
  // A left click; answers whether the click was taken by the protocol.
  bool WindowClick(double x, double y);
  // A mouse move while the second corner is awaited.
  void PrepareZoomrect(double x, double y);
  // Ends the protocol: nothing awaited, the band no longer drawn.
  virtual void WindowStop();

 protected:
  // The tool's action on the window spanned by the two corners, first corner first.
  virtual void WindowAction(const TPoint3D& /*aFirst*/, const TPoint3D& /*aSecond*/) {}

 private:
  TCAD_View* FView;
  TZoomrect FZoomRect;
  TPoint3D FP1;
  std::uint8_t FFangRectWidth = DefaultFangRectWidth;
  TWindowState FState = TWindowState::wsNothing;
};

}  // namespace korvant
