#pragma once
// The view in which a CAD document is seen, without any window system: the scene buffer with its
// camera and root node, the model of the zoom-button strip and the two scroll bars, the render
// lock, the conversions between drawing and screen, orientation, zoom, pan and scrolling. A host
// (the Qt widget in cad/view/) mirrors the buttons and bars, forwards mouse, resize, paint and the
// stop-drawing message, and draws the frames through Render with its context's facade.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cad/CADCamera.h"
#include "cad/CADLimits.h"
#include "cad/CADTypes.h"
#include "cad/GLQJXObjects.h"
#include "cad/GLSceneBuffer.h"
#include "cad/RGBAPicture.h"
#include "core/CADPoints.h"
#include "core/ScreenPoints.h"

namespace korvant {

class TCAD_View;
class TCAD_SpaceBase;

enum class TCADViewStatus : std::uint8_t { vsNothing, vsPan };

// What a scroll bar reports; only the end of a gesture is treated apart.
enum class TScrollCode : std::uint8_t {
  scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll
};

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// One button of the zoom strip as the host shows it.
struct TCADViewButton {
  int Bit = 0;               // its value in VisibleZoomButtons
  std::string Glyph;         // resource name of its picture
  std::string Hint;          // short hint, a bar, the long hint
  bool Visible = true;
  bool Down = false;         // toggle buttons only
  int GroupIndex = 0;        // 0: a plain button; toggle buttons of one group exclude each other
  int Left = 0;
  int Width = 15;
};

// One strip (the bottom one with buttons and the horizontal bar, the right one with the vertical).
struct TCADViewStrip {
  bool Visible = true;
  int Size = 0;  // height of the bottom strip, width of the right one
};

class TCADScrollBar {
 public:
  static constexpr int Min = 0;
  static constexpr int Max = 1000;
  static constexpr int LargeChange = 917;

  bool Visible = true;
  int Left = 0;
  int Width = 0;
  int Height = 0;
  int Position() const { return FPosition; }
  // Clamped to Min … Max.
  void SetPosition(int aValue);
  // The scroll handler; the view detaches it while it moves the bars itself.
  std::function<void(TCADScrollBar& aSender, TScrollCode aCode, int& aScrollPos)> OnScroll;
  // A user's gesture: the handler may change the position asked for, which the bar then takes.
  void Scroll(TScrollCode aCode, int aScrollPos);

 private:
  int FPosition = 500;
};

// Index of each button in Buttons(), the strip's order.
enum TCADViewButtonIndex : int {
  btnZoomAlles, btnZoomVorher, btnZoomFenster, btnZoomGroesser, btnZoomKleiner, btnPan, btnRotate, btnOrigin,
  btnSpecial, CADViewButtonCount
};

using TCADViewEvent = std::function<void(void* aSender)>;
using TUpdateLimit = std::function<void(bool aTransformed, TCAD_ViewDimensions& aLimits)>;
using TCADMouseEvent = std::function<void(void* aSender, TMouseButton aButton, int aShift, int x, int y)>;
using TCADMouseMoveEvent = std::function<void(void* aSender, int aShift, int x, int y)>;

class TCAD_View {
 public:
  // Zoom step of the larger and smaller buttons.
  static constexpr double DefaultZoomStep = 1.25;
  static constexpr float DefaultFocalLength = 100.0f;
  // A bar of the system's width until the host says otherwise.
  static constexpr int DefaultScrollBarSize = 17;
  static constexpr int ButtonWidth = 15;
  // The horizontal bar starts 19 pixels per shown button (and one more) from the left.
  static constexpr int ButtonBarPitch = 19;

  explicit TCAD_View(int aScrollBarSize = DefaultScrollBarSize);
  ~TCAD_View();
  TCAD_View(const TCAD_View&) = delete;
  TCAD_View& operator=(const TCAD_View&) = delete;

  bool initialized() const { return FInitialized; }

  // ---- layout model ----
  const std::array<TCADViewButton, CADViewButtonCount>& Buttons() const { return FButtons; }
  TCADViewButton& Button(TCADViewButtonIndex aIndex) { return FButtons[aIndex]; }
  // A click as the host reports it (toggle buttons: the host has set Down already).
  void ClickButton(TCADViewButtonIndex aIndex);
  TCADScrollBar& ScrollBarRechts() { return FScrollBarRechts; }
  TCADScrollBar& ScrollBarUnten() { return FScrollBarUnten; }
  const TCADViewStrip& ScrollPanelRechts() const { return FScrollPanelRechts; }
  const TCADViewStrip& ScrollPanelUnten() const { return FScrollPanelUnten; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The GL area inside the strips.
  int ViewerWidth() const { return FViewerWidth; }
  int ViewerHeight() const { return FViewerHeight; }

  int VisibleZoomButtons() const;
  void SetVisibleZoomButtons(int aValue);
  bool ScrollsVisible() const { return FScrollsVisible; }
  void SetScrollsVisible(bool aValue);
  int ScrollPosRechts() const { return FScrollBarRechts.Position(); }
  int ScrollPosUnten() const { return FScrollBarUnten.Position(); }

  // The panel's new size: the viewer fills what the visible strips leave.
  void Resize(int aWidth, int aHeight);

  // ---- scene ----
  TCADCamera& ClientAreaCamera() { return FCamera; }
  TGLSceneBuffer& Buffer() { return FBuffer; }
  const TGLSceneBuffer& Buffer() const { return FBuffer; }
  TGLQJXBaseRootClass& RootGLObject() { return FRoot; }
  TColor ClientAreaColor() const { return FBuffer.BackgroundColor; }
  void SetClientAreaColor(TColor aColor) { FBuffer.BackgroundColor = aColor; }
  float CameraFocallength() const { return FCameraFocallength; }
  void SetCameraFocallength(float aValue);
  double ZoomSchrittweite() const { return FZoomSchrittweite; }

  // One frame into the context of rci (the host's or a recording); the host then shows it.
  void Render(TRenderContextInfo& rci);
  // One frame of the view's root as it stands into the facade of rci, without the host's frame
  // set-up: what a picture of the view draws into a context of its own (cad/offscreen).
  void DrawRoot(TRenderContextInfo& rci);
  // The root node's render hook: arcball rotation, the three render events, the arcball overlay.
  void RootRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren);
  // Copy each frame to the host (OnFramebufferImage) as 24-bit rows, bottom row first, BGR.
  bool DrawFramebufferToPanel = false;
  std::function<void(int aWidth, int aHeight, const std::vector<std::uint8_t>& aBGR)> OnFramebufferImage;

  // ---- update nesting and painting ----
  void BeginUpdate();
  void EndUpdate();
  int PaintLock() const { return FPaintLock; }
  // The host paints: nothing happens while updates nest or a paint runs; otherwise the viewer is
  // invalidated.
  void Paint();
  // Erase-background answer: -1 once initialised (nothing to erase), 0 before.
  int EraseBackground() const { return FInitialized ? -1 : 0; }
  // The host's window message: the stop-drawing message sets the stop-drawing event and is
  // handled (true); every other message is the host's (false).
  bool WndProc(std::uint32_t aMessage);

  // ---- render lock ----
  void Lock();
  void UnLock();
  // True only when nobody holds or waits for this view's lock; never blocks.
  bool TryLock();

  // ---- orientation and coordinates ----
  Matrix GetCurrentOCS();
  const Matrix& CurrentOCS() const { return FCurrentOCS; }
  // Whether a frame has set the projection; before it every screen point is (0, 0).
  bool HasProjection() const;
  // The drawing point as a view pixel (top-down). Points that have no finite image are
  // (-2147483647, -2147483647), off screen; finite images beyond 32 bits are clamped to
  // ±2147483647.
  TPoint CAD_to_Screen(const TPoint3D& P, const Matrix* OCS);
  coord_convert CAD2ScreenConverter();
  // The world point under the pixel at the near plane; (0, 0, 0) before the first frame.
  TPoint3D Screen_to_CAD3D(const TPoint& P1, const Matrix* OCS);
  // The drawing point where the ray through the pixel meets the plane (both in drawing
  // coordinates); where the ray misses the plane, the drawing point of the world origin.
  TPoint3D Screen_to_CAD3D(const TPoint& P1, const TPoint3D& PlanePoint, const TPoint3D& PlaneNormal);
  TGLMatrixf BaseProjectionMatrix() const { return FBuffer.BaseProjectionMatrix(); }

  void RotateAxis(TArtRotation ArtRotation, double ArtAngle);
  void RotateAxis(const TPoint3D& Vector, double Angle);
  void Ansicht(TViewDirection ViewDirection);
  void Reset_Matrix();
  void ReSetCamera(bool aDepthOfViewOnly);

  // ---- lights ----
  // The view owns a source added here (a child of the root); an entity's own source is
  // registered with the buffer instead (TGLSceneBuffer::RegisterLight) and stays the entity's.
  void AddLightSource(std::unique_ptr<TGLLightSource> aItem);
  // Frees the root's sources and drops the registrations.
  void RemoveAllLightSources();

  // ---- mouse ----
  TCADViewStatus ViewStatus() const { return FSollViewStatus; }
  void SetViewStatus(TCADViewStatus aValue);
  bool PanActive() const { return FPanActive; }
  TPoint AktPanStartpunkt;
  bool ForceMouseMoveEvent = false;
  // Whether the camera's axes are drawn (the drag tools switch it); a change redraws the view.
  bool ShowCameraAxes() const { return FShowCameraAxes; }
  void SetShowCameraAxes(bool aValue);
  void MouseDown(TMouseButton aButton, int aShift, int x, int y);
  void MouseUp(TMouseButton aButton, int aShift, int x, int y);
  void DblClick();
  void Mouse_Move(int aShift, int x, int y);

  // ---- zoom, pan and scroll ----
  void Zoom(double Faktor);
  void Zoom_Groesser(const TCAD_SpaceBase* CurrentSpace);
  void Zoom_Kleiner(void* Sender);
  void Zoom_Alles(const TCAD_SpaceBase* CurrentSpace);
  void Zoom_Alles(std::uint16_t /*height*/, std::uint16_t /*width*/) {}
  // CurrentSpace: a model space (corners through the view's orientation), a paper space (through
  // its matrix), or anything else (no corner counts).
  void Zoom_Selected(const TCAD_SpaceBase* CurrentSpace, const TPoint3D& Myemin, const TPoint3D& Myemax);
  void Zoom_SelectedNew(const TCAD_SpaceBase* CurrentSpace, const TPoint3D& Myemin, const TPoint3D& Myemax);
  void Zoom_Vorher();
  void CenterPicture();
  void Pan(int Ax, int Ay);
  void Move(double Ax, double Ay, double Az);
  void ScrollBars_Scroll(TCADScrollBar& Sender, TScrollCode ScrollCode, int& ScrollPos);
  void ReSet_ScrollParams();
  bool Scrollbarlocked() const { return FScrollbarlocked; }

  // ---- events ----
  TUpdateLimit UpdateLimit;
  TCADViewEvent OnCancelZoom;
  TCADViewEvent OnZoomAllesBtnClick, OnZoomVorherBtnClick, OnZoomFensterClick, OnZoomGroesserBtnClick,
      OnZoomKleinerBtnClick, OnPanClick, OnRotateClick, OnZoomOriginBtnClick, OnZoomSpecialBtnClick;
  TCADViewEvent OnDblClick;
  TCADMouseEvent OnMouseDown, OnMouseUp;
  TCADMouseMoveEvent OnMouseMove;
  TGLOnBaseRootRender OnBeforeRender, OnRender, OnAfterRender;
  // The host redraws the panel (and with it the viewer).
  std::function<void()> OnInvalidate;
  // The host's GL context is about to go (teardown, reparenting) and is current: whatever keeps
  // display lists or other objects of that context frees them now.
  std::function<void(IGLFacade& aContext)> OnContextGoing;

 private:
  void PushView();
  void CancelZoom();
  void Invalidate();
  void ViewerSizeChanged();
  bool ParallelBranch() const;
  // The frame of the three fits: bars centred, handlers detached, updates nested, all undone on
  // every path.
  void FitFrame(const std::function<void()>& aFit);
  void LimitsFromBox(const TCAD_SpaceBase* CurrentSpace, const TPoint3D& Myemin, const TPoint3D& Myemax, TCAD_ViewDimensions& aLimits);

  bool FInitialized = false;
  bool FPanActive = false;
  bool FShowCameraAxes = false;
  bool FCADViewPainting = false;
  Matrix FCurrentOCS = IdentityMatrix;
  std::recursive_mutex FLock;
  int FLockCount = 0;
  int FPaintLock = 0;
  bool FScrollbarlocked = false;
  bool FScrollRechts_Scrolling = false;
  bool FScrollUnten_Scrolling = false;
  bool FScrollsVisible = true;
  TCADViewStatus FSollViewStatus = TCADViewStatus::vsNothing;
  double FZoomSchrittweite = DefaultZoomStep;
  float FCameraFocallength = DefaultFocalLength;
  int FScrollBarSize;
  int FWidth = 0;
  int FHeight = 0;
  int FViewerWidth = 0;
  int FViewerHeight = 0;

  std::array<TCADViewButton, CADViewButtonCount> FButtons;
  TCADViewStrip FScrollPanelRechts;
  TCADViewStrip FScrollPanelUnten;
  TCADScrollBar FScrollBarRechts;
  TCADScrollBar FScrollBarUnten;

  TCADCamera FCamera;
  TGLSceneBuffer FBuffer{FCamera};
  TGLQJXBaseRootClass FRoot;
};

}  // namespace korvant
