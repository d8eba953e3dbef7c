/*
 * Keeps the state of a drawing view and joins layout, input and rendering for a host that owns the
 * window. A frame runs from Render through the buffer's set-up to DrawRoot, which puts the root's
 * matrix on the GL stack, and on to RootRender, which adds the arcball's rotation and raises the
 * drawing events. GetCurrentOCS combines the same two rotations for the coordinate conversions,
 * which give usable results only once a projection is set. RotateAxis and Ansicht share one order:
 * turn the root, refit the camera, store the new orientation, notify the buffer.
 */
#include "cad/document/CADView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "cad/CADUtilities.h"
#include "cad/document/CADCameraAxes.h"

namespace korvant {

namespace {

struct TButtonSpec {
  int Bit;
  const char* Glyph;
  const char* Hint;
  int Group;
};

// The strip in its order: bit, glyph resource, hint, toggle group.
constexpr std::array<TButtonSpec, CADViewButtonCount> ViewButtonSpecs{{
    {1, "ZoomAlles", "Zoom Alles|Komplette Zeichnung anzeigen", 0},
    {2, "ZoomVorher", "Zoom Vorher|Wiederherstellung des letzten Zoomfaktors", 0},
    {4, "ZoomFenster", "Zoom Fenster|Darstellung eines wählbaren Bereiches", 1},
    {8, "ZoomGroesser", "Zoom größer|Vergrößerung der Ansicht", 0},
    {16, "ZoomKleiner", "Zoom kleiner|Verkleinerung der Ansicht", 0},
    {32, "Pan", "Pan|Verschiebung des Anzeigebereiches", 2},
    {64, "ZOOMROTATENEU", "Rotation|Rotation um X-,Y- und Z-Achse", 3},
    {128, "ZOOMORIGIN", "Zoom Original", 0},
    {256, "ZoomSpecial", "Zoom Ankerplatte", 0},
}};

// The lower bound used with it is -ScreenLimit, one above the smallest 32-bit value, so a clamped
// coordinate can be negated without overflow.
constexpr std::int32_t ScreenLimit = 2147483647;

// A finite screen coordinate as a 64-bit integer clamped to ±2147483647.
std::int64_t ClampedRound(double v) {
  // The limits are tested before rounding because llround has no defined result for values beyond
  // 64 bits. NaN would pass both tests, so the caller must rule it out.
  if (v >= double(ScreenLimit)) return ScreenLimit;
  if (v <= -double(ScreenLimit)) return -ScreenLimit;
  return std::llround(v);
}

// Row i, column j goes to index 4 * i + j, so a[3][0] lands at 12, where GL, reading by columns,
// expects the x translation.
TGLMatrixf ArcballGLMatrix(const TArcball& aArcball) {
  TGLMatrixf m{};
  const TArcMatrix& a = aArcball.Matrix();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[4 * i + j] = a[i][j];
  return m;
}

// Single precision as the scene takes it; beyond its range a coordinate is infinite, never undefined.
double ToSingle(double v) {
  // Converting a double beyond float's range is undefined in C++, hence the tests before the cast.
  // CAD_to_Screen checks for a non-finite result afterwards.
  if (v > double(std::numeric_limits<float>::max())) return std::numeric_limits<double>::infinity();
  if (v < -double(std::numeric_limits<float>::max())) return -std::numeric_limits<double>::infinity();
  return double(float(v));
}

bool AllZero(const TGLMatrixf& m) {
  return std::all_of(m.begin(), m.end(), [](float v) { return v == 0.0f; });
}

}  // namespace

void TCADScrollBar::SetPosition(int aValue) { FPosition = std::clamp(aValue, Min, Max); }

// aScrollPos is a local copy that the handler receives by reference. The bar is set after the
// handler returns, so a position the handler gives this bar directly is overwritten. Without a
// handler the bar simply moves.
void TCADScrollBar::Scroll(TScrollCode aCode, int aScrollPos) {
  if (OnScroll) OnScroll(*this, aCode, aScrollPos);
  SetPosition(aScrollPos);
}

// The viewer is still 0 by 0 here, so both arcball radii start at 0 and get real values with the
// first Resize.
TCAD_View::TCAD_View(int aScrollBarSize) : FScrollBarSize(aScrollBarSize) {
  FScrollPanelRechts = {true, FScrollBarSize};
  FScrollPanelUnten = {true, FScrollBarSize};
  for (int i = 0; i < CADViewButtonCount; ++i) {
    TCADViewButton& b = FButtons[static_cast<std::size_t>(i)];
    const TButtonSpec& spec = ViewButtonSpecs[static_cast<std::size_t>(i)];
    b.Bit = spec.Bit;
    b.Glyph = spec.Glyph;
    b.Hint = spec.Hint;
    b.GroupIndex = spec.Group;
    b.Left = ButtonWidth * i;
    b.Width = ButtonWidth;
  }
  FScrollBarRechts.Visible = FScrollsVisible;
  FScrollBarRechts.Width = FScrollBarSize;
  FScrollBarUnten.Visible = FScrollsVisible;
  FScrollBarUnten.Height = FScrollBarSize;
  // Both bars share this handler and are told apart by the sender. It keeps the view's address,
  // which stays valid because the view can't be copied.
  auto scroll = [this](TCADScrollBar& aSender, TScrollCode aCode, int& aPos) { ScrollBars_Scroll(aSender, aCode, aPos); };
  FScrollBarRechts.OnScroll = scroll;
  FScrollBarUnten.OnScroll = scroll;

  // The scene: camera above the drawing, the root node drawing through the view's hook.
  FRoot.OnRender = [this](TRenderContextInfo& rci, bool renderSelf, bool renderChildren) {
    RootRender(rci, renderSelf, renderChildren);
  };
  FCamera.Initialize();
  FBuffer.BackgroundColor = clWhite;
  FBuffer.LightsRoot = &FRoot;
  FBuffer.OnChange = [this] { Invalidate(); };
  FBuffer.CurrentOCS = [this] { return GetCurrentOCS(); };
  FCamera.Arcball().SetXRadius(float(FViewerWidth) / 2.0f);
  FCamera.Arcball().SetYRadius(float(FViewerHeight) / 2.0f);
  // Until this is set, Mouse_Move returns at once and Paint invalidates nothing.
  FInitialized = true;
  FScrollbarlocked = false;
  FCameraFocallength = DefaultFocalLength;
}

// The callbacks are detached first, so that removing the lights cannot call into the host or a
// view being torn down. LightsRoot is cleared because FRoot is declared after FBuffer and is
// therefore destroyed before it.
TCAD_View::~TCAD_View() {
  OnInvalidate = nullptr;
  FBuffer.OnChange = nullptr;
  FBuffer.CurrentOCS = nullptr;
  FBuffer.LightsRoot = nullptr;
  RemoveAllLightSources();
}

// ---- layout ----

int TCAD_View::VisibleZoomButtons() const {
  // Each button has its own power of two, so the sum equals the bits combined; all nine visible
  // give 511.
  int sum = 0;
  for (const TCADViewButton& b : FButtons)
    if (b.Visible) sum += b.Bit;
  return sum;
}

// Visible buttons close up to the left, and hidden ones keep their old Left. For 5 (bits 1 and 4),
// the first button stands at 0, the third at 15, and the bar starts at 19 * 3 = 57.
void TCAD_View::SetVisibleZoomButtons(int aValue) {
  int shown = 0;
  for (TCADViewButton& b : FButtons) {
    b.Visible = (aValue & b.Bit) != 0;
    if (b.Visible) b.Left = ButtonWidth * shown++;
  }
  FScrollPanelUnten.Visible = FScrollsVisible || aValue > 0;
  FScrollBarUnten.Left = ButtonBarPitch * (shown + 1);
}

void TCAD_View::SetScrollsVisible(bool aValue) {
  FScrollsVisible = aValue;
  FScrollBarUnten.Visible = aValue;
  FScrollBarRechts.Visible = aValue;
  FScrollPanelRechts.Visible = FScrollBarRechts.Visible;
  FScrollPanelUnten.Visible = FScrollBarUnten.Visible;
  // The line above ties the bottom strip to its bar alone; this call brings the strip back when
  // buttons are still shown in it.
  SetVisibleZoomButtons(VisibleZoomButtons());
}

void TCAD_View::Resize(int aWidth, int aHeight) {
  FWidth = std::max(0, aWidth);
  FHeight = std::max(0, aHeight);
  ViewerSizeChanged();
  // Must run before the bar's width is computed, since it sets the Left used there. With width
  // 800, strips of 17 and nine buttons, Left is 190 and the bar is 800 - 17 - 190 = 593 wide.
  SetVisibleZoomButtons(VisibleZoomButtons());
  FScrollBarUnten.Height = FScrollPanelUnten.Size;
  FScrollBarUnten.Width = FWidth - (FScrollPanelRechts.Visible ? FScrollPanelRechts.Size : 0) - FScrollBarUnten.Left;
  FScrollBarRechts.Height = FHeight - (FScrollPanelUnten.Visible ? FScrollPanelUnten.Size : 0);
  ReSet_ScrollParams();
}

void TCAD_View::ViewerSizeChanged() {
  FViewerWidth = std::max(0, FWidth - (FScrollPanelRechts.Visible ? FScrollPanelRechts.Size : 0));
  FViewerHeight = std::max(0, FHeight - (FScrollPanelUnten.Visible ? FScrollPanelUnten.Size : 0));
  FBuffer.SetViewport(FViewerWidth, FViewerHeight);
  // A changed radius starts the arcball afresh; the same keeps its rotation.
  FCamera.Arcball().SetXRadius(float(FViewerWidth) / 2.0f);
  FCamera.Arcball().SetYRadius(float(FViewerHeight) / 2.0f);
}

// The index must be below CADViewButtonCount, as the button's address is taken before the switch.
// Where PushView is called, it comes before the handler, so the view is stored before the handler
// can change it. Window zoom, pan and rotate also cancel a running zoom and pass the view as
// sender, while the others pass the button.
void TCAD_View::ClickButton(TCADViewButtonIndex aIndex) {
  void* sender = &FButtons[aIndex];
  auto raise = [](const TCADViewEvent& e, void* s) {
    if (e) e(s);
  };
  switch (aIndex) {
    case btnZoomAlles: raise(OnZoomAllesBtnClick, sender); break;
    case btnZoomVorher: raise(OnZoomVorherBtnClick, sender); break;
    case btnZoomFenster:
      PushView();
      CancelZoom();
      raise(OnZoomFensterClick, this);
      break;
    case btnZoomGroesser: raise(OnZoomGroesserBtnClick, sender); break;
    case btnZoomKleiner: raise(OnZoomKleinerBtnClick, sender); break;
    case btnPan:
      PushView();
      CancelZoom();
      raise(OnPanClick, this);
      break;
    case btnRotate:
      PushView();
      CancelZoom();
      raise(OnRotateClick, this);
      break;
    case btnOrigin:
      PushView();
      raise(OnZoomOriginBtnClick, sender);
      break;
    case btnSpecial: raise(OnZoomSpecialBtnClick, sender); break;
    default: break;
  }
}

void TCAD_View::SetCameraFocallength(float aValue) {
  FCameraFocallength = aValue;
  FCamera.FocalLength = aValue;
}

// ---- frames ----

void TCAD_View::DrawRoot(TRenderContextInfo& rci) {
  // The root node's orientation; the hook adds the arcball's.
  rci.GL->PushMatrix();
  const TGLMatrixf rootMatrix = FRoot.LocalMatrix();
  rci.GL->MultMatrixf(rootMatrix.data());
  FRoot.DoRender(rci, true, true);
  rci.GL->PopMatrix();
  // Drawn after PopMatrix, so the root's matrix no longer applies; the axes receive the
  // orientation as an argument instead.
  if (FShowCameraAxes) TCameraAxes::Of(FCamera, FBuffer, GetCurrentOCS()).Draw(rci);
}

void TCAD_View::Render(TRenderContextInfo& rci) {
  FBuffer.Render(rci, [this](TRenderContextInfo& r) { DrawRoot(r); });
}

void TCAD_View::RootRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) {
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  const TGLMatrixf arc = ArcballGLMatrix(FCamera.Arcball());
  gl.MultMatrixf(arc.data());
  if (OnBeforeRender) OnBeforeRender(rci, renderSelf, renderChildren);
  if (OnRender) OnRender(rci, renderSelf, renderChildren);
  // From here to PopAttrib the arcball and OnAfterRender draw on top of the scene, with neither
  // depth test nor lighting. OnBeforeRender and OnRender have already run with the state as it
  // was.
  gl.PushAttrib(gl::ALL_ATTRIB_BITS);
  rci.GLStates.Disable(gl::DEPTH_TEST);
  rci.GLStates.Disable(gl::LIGHTING);
  FCamera.Arcball().Render(rci);
  if (OnAfterRender) OnAfterRender(rci, renderSelf, renderChildren);
  rci.GLStates.Enable(gl::LIGHTING);
  rci.GLStates.Enable(gl::DEPTH_TEST);
  gl.PopAttrib();
  gl.PopMatrix();
  if (DrawFramebufferToPanel && FBuffer.RenderingContext != nullptr && OnFramebufferImage) {
    // The size is read from GL, not from the view, because the frame may go into a context with
    // another viewport.
    GLint viewport[4]{};
    gl.GetIntegerv(gl::VIEWPORT, viewport);
    const int w = std::max(0, int(viewport[2]));
    const int h = std::max(0, int(viewport[3]));
    // Rows of a device-independent bitmap are padded to four bytes.
    const std::size_t stride = (std::size_t(w) * 3 + 3) / 4 * 4;
    // For a width of 5, the 15 bytes of a row become (15 + 3) / 4 * 4 = 16. This agrees with GL's
    // default pack alignment of four; another alignment would no longer match the buffer's row
    // length.
    std::vector<std::uint8_t> pixels(stride * std::size_t(h));
    if (w > 0 && h > 0) {
      gl.ReadPixels(viewport[0], viewport[1], w, h, gl::BGR, gl::UNSIGNED_BYTE, pixels.data());
      OnFramebufferImage(w, h, pixels);
    }
  }
}

// ---- updates and painting ----

void TCAD_View::BeginUpdate() {
  ++FPaintLock;
  FBuffer.BeginUpdate();
}

void TCAD_View::EndUpdate() {
  // A surplus call is dropped before it reaches the buffer, so the buffer's nesting stays in step
  // with FPaintLock.
  if (FPaintLock == 0) return;
  --FPaintLock;
  if (FPaintLock == 0) Invalidate();
  FBuffer.EndUpdate();
}

void TCAD_View::Invalidate() {
  if (OnInvalidate) OnInvalidate();
}

// Draws nothing itself; it only asks the host to redraw. The flag stops the recursion that would
// arise if the host answered OnInvalidate by calling Paint at once.
void TCAD_View::Paint() {
  if (FPaintLock > 0 || FCADViewPainting) return;
  FCADViewPainting = true;
  if (FInitialized) Invalidate();
  FCADViewPainting = false;
}

bool TCAD_View::WndProc(std::uint32_t aMessage) {
  if (aMessage != DWStopDrawingMessage()) return false;
  DWStopDrawingEvent().Set();
  return true;
}

// ---- render lock ----

void TCAD_View::Lock() {
  {
    // Counted before waiting for FLock, so the count covers waiting threads as well as the holder.
    // The inner block releases the counter's mutex before the wait; otherwise the holder could not
    // lower the count in UnLock.
    std::lock_guard<std::recursive_mutex> count(ViewLockCountSection());
    ++FLockCount;
  }
  FLock.lock();
}

void TCAD_View::UnLock() {
  // Released before the count drops, so a count of 0 means that FLock is free. TryLock relies on
  // this; in the moment between, it merely refuses.
  FLock.unlock();
  std::lock_guard<std::recursive_mutex> count(ViewLockCountSection());
  --FLockCount;
}

bool TCAD_View::TryLock() {
  // Held until the return, so no other thread can raise the count between the test and Lock. Lock
  // takes this mutex again, which works only because it is recursive. A thread already holding the
  // view's lock also gets false.
  std::lock_guard<std::recursive_mutex> count(ViewLockCountSection());
  if (FLockCount != 0) return false;
  Lock();  // nobody holds or waits: this cannot block
  return true;
}

// ---- orientation and coordinates ----

Matrix TCAD_View::GetCurrentOCS() {
  // The lock covers both reads. It is recursive, so a caller already holding it may call this
  // method.
  Lock();
  const Matrix m = GLMatrixToMatrix(FRoot.LocalMatrix());
  const Matrix a = GLMatrixToMatrix(ArcballGLMatrix(FCamera.Arcball()));
  UnLock();
  return a.MatrixMultiply(m);
}

bool TCAD_View::HasProjection() const {
  return !(AllZero(FBuffer.ProjectionMatrix()) && AllZero(FBuffer.ViewMatrix()));
}

// A null OCS means the view's current orientation. The buffer counts y from the bottom, so with a
// height of 600 a y of 150 becomes row 450. The result is assigned last, so an exception leaves it
// at (0, 0).
TPoint TCAD_View::CAD_to_Screen(const TPoint3D& P, const Matrix* OCS) {
  TPoint result{};
  try {
    const TPoint3D p = P.Transform(OCS != nullptr ? *OCS : GetCurrentOCS());
    if (!HasProjection()) return result;
    const TAffineDblVector s =
        FBuffer.WorldToScreen({ToSingle(p.x), ToSingle(p.y), ToSingle(p.z)});
    // Must come before ClampedRound, which cannot handle NaN and would turn an infinite value into
    // an ordinary limit.
    if (!std::isfinite(s[0]) || !std::isfinite(s[1])) return {-ScreenLimit, -ScreenLimit};
    const std::int64_t x = ClampedRound(s[0]);
    // Computed in 64 bits because a height of 600 minus -2147483647 exceeds 32 bits; the outer
    // clamp brings it back into range.
    const std::int64_t y = std::clamp<std::int64_t>(std::int64_t(FBuffer.Height()) - ClampedRound(s[1]), -ScreenLimit,
                                                    ScreenLimit);
    result = {std::int32_t(x), std::int32_t(y)};
  } catch (const std::exception&) {
    Zoom_Vorher();
  }
  return result;
}

coord_convert TCAD_View::CAD2ScreenConverter() {
  // The returned function keeps the view's address and must not be used after the view is
  // destroyed.
  return [this](const TPoint3D& P, const Matrix* OCS) { return CAD_to_Screen(P, OCS); };
}

TPoint3D TCAD_View::Screen_to_CAD3D(const TPoint& P1, const Matrix* /*OCS*/) {
  if (!HasProjection()) return ZeroPoint3D;
  try {
    // The pixel's y is turned to count from the bottom: row 100 of 600 becomes 500. The result is
    // not taken back through the orientation, unlike in the overload with a plane.
    const TAffineDblVector w = FBuffer.ScreenToWorld({double(P1.X), double(FBuffer.Height() - P1.Y), 0.0});
    return {w[0], w[1], w[2]};
  } catch (const std::exception&) {
    return ZeroPoint3D;
  }
}

TPoint3D TCAD_View::Screen_to_CAD3D(const TPoint& P1, const TPoint3D& PlanePoint, const TPoint3D& PlaneNormal) {
  // The plane is brought into world coordinates, where the ray is intersected, and the hit is then
  // taken back through the inverse of the same matrix. A miss or an exception leaves the world
  // origin, which passes through that inverse too.
  const Matrix ocs = GetCurrentOCS();
  const TPoint3D pp = PlanePoint.TransformUnscaled(ocs);
  const TPoint3D pn = PlaneNormal.TransformUnscaled(ocs);
  TPoint3D hit = ZeroPoint3D;
  if (HasProjection()) {
    try {
      // The pixel goes in as given: y is not turned to count from the bottom here.
      if (const auto w = FBuffer.ScreenVectorIntersectWithPlane(double(P1.X), double(P1.Y), {pp.x, pp.y, pp.z},
                                                                {pn.x, pn.y, pn.z}))
        hit = {(*w)[0], (*w)[1], (*w)[2]};
    } catch (const std::exception&) {
      hit = ZeroPoint3D;
    }
  }
  Matrix inverse = ocs;
  inverse.CADInvert(1e-40f);
  return hit.TransformUnscaled(inverse);
}

void TCAD_View::RotateAxis(TArtRotation ArtRotation, double ArtAngle) {
  FBuffer.BeginUpdate();
  switch (ArtRotation) {
    case TArtRotation::rotX: FRoot.Pitch(float(ArtAngle)); break;
    case TArtRotation::rotY: FRoot.Turn(float(ArtAngle)); break;
    case TArtRotation::rotZ: FRoot.Roll(float(ArtAngle)); break;
    case TArtRotation::rotO: break;
  }
  // Runs after the turn, because UpdateLimit is asked for the transformed limits and these change
  // with the orientation.
  ReSetCamera(false);
  // CurrentOCS returns this stored copy, so every turn has to renew it.
  FCurrentOCS = GetCurrentOCS();
  FBuffer.NotifyChange();
  FBuffer.EndUpdate();
  ReSet_ScrollParams();
}

void TCAD_View::RotateAxis(const TPoint3D& Vector, double Angle) {
  FBuffer.BeginUpdate();
  // Turns about a free axis in absolute coordinates; the steps after it are those of the other
  // overload and need the same order.
  FRoot.RotateAbsolute({float(Vector.x), float(Vector.y), float(Vector.z)}, float(Angle));
  ReSetCamera(false);
  FCurrentOCS = GetCurrentOCS();
  FBuffer.NotifyChange();
  FBuffer.EndUpdate();
  ReSet_ScrollParams();
}

void TCAD_View::Ansicht(TViewDirection ViewDirection) {
  PushView();
  FBuffer.BeginUpdate();
  // The arcball and the root are both reset, so the fixed angles below give the same view whatever
  // the orientation was before. Pitch comes before Roll in each combined case; turns about
  // different axes cannot be swapped. The top view is the bare reset.
  FCamera.Arcball().Init(1.0f);
  FRoot.ResetRotations();
  switch (ViewDirection) {
    case TViewDirection::vdFront: FRoot.Pitch(90); break;
    case TViewDirection::vdBack:
      FRoot.Pitch(90);
      FRoot.Roll(180);
      break;
    case TViewDirection::vdLeft:
      FRoot.Pitch(90);
      FRoot.Roll(-90);
      break;
    case TViewDirection::vdRight:
      FRoot.Pitch(90);
      FRoot.Roll(90);
      break;
    case TViewDirection::vdTop: break;
    case TViewDirection::vdBottom:
      FRoot.Pitch(180);
      FRoot.Roll(180);
      break;
  }
  ReSetCamera(false);
  FCurrentOCS = GetCurrentOCS();
  FBuffer.NotifyChange();
  FBuffer.EndUpdate();
  // Called after the buffer's update has closed, so the fit works on the new orientation. The
  // sender is null here, which the handler must accept.
  if (OnZoomAllesBtnClick) OnZoomAllesBtnClick(nullptr);
}

void TCAD_View::Reset_Matrix() {
  FCurrentOCS = IdentityMatrix;
  FCurrentOCS.val[1][1] = -1;
  FCurrentOCS.val[2][2] = -1;
  FRoot.ResetMatrix();
  FCurrentOCS = GetCurrentOCS();
  FCamera.Arcball().Init(1.0f);
}

void TCAD_View::ReSetCamera(bool aDepthOfViewOnly) {
  // Without this callback there are no limits to fit to, and the camera stays as it is.
  if (!UpdateLimit) return;
  TCAD_ViewDimensions limits;
  UpdateLimit(true, limits);
  FCamera.ReSetCameraWithLimits(limits, aDepthOfViewOnly);
}

// ---- lights ----

void TCAD_View::AddLightSource(std::unique_ptr<TGLLightSource> aItem) { FRoot.AddLightSource(std::move(aItem)); }

void TCAD_View::RemoveAllLightSources() {
  FRoot.RemoveAllLightSources();
  FBuffer.DropRegisteredLights();
}

// ---- mouse ----

void TCAD_View::SetViewStatus(TCADViewStatus aValue) {
  FSollViewStatus = aValue;
  // Makes the next move in pan mode record a fresh starting point, rather than pan from where an
  // earlier one ended.
  FPanActive = false;
  ReSet_ScrollParams();
}

void TCAD_View::SetShowCameraAxes(bool aValue) {
  if (aValue == FShowCameraAxes) return;
  FShowCameraAxes = aValue;
  Invalidate();
}

void TCAD_View::MouseDown(TMouseButton aButton, int aShift, int x, int y) {
  // The sender is the scene buffer, not the view; the other mouse events do the same.
  if (OnMouseDown) OnMouseDown(&FBuffer, aButton, aShift, x, y);
}

void TCAD_View::MouseUp(TMouseButton aButton, int aShift, int x, int y) {
  if (OnMouseUp) OnMouseUp(&FBuffer, aButton, aShift, x, y);
}

void TCAD_View::DblClick() {
  if (OnDblClick) OnDblClick(&FBuffer);
}

// In pan mode the first move only records the starting point, and later ones pass their absolute
// position to Pan: (100, 50) is stored, then (110, 50) calls Pan(110, 50). A move is reported at
// most once: up front when ForceMouseMoveEvent is set, even while panning, otherwise only outside
// pan mode.
void TCAD_View::Mouse_Move(int aShift, int x, int y) {
  if (!FInitialized) return;
  if (ForceMouseMoveEvent && OnMouseMove) OnMouseMove(&FBuffer, aShift, x, y);
  if (FSollViewStatus == TCADViewStatus::vsPan) {
    if (!FPanActive) {
      AktPanStartpunkt = {x, y};
      FPanActive = true;
    } else {
      Pan(x, y);
    }
  } else if (!ForceMouseMoveEvent && OnMouseMove) {
    OnMouseMove(&FBuffer, aShift, x, y);
  }
}

// The root is handed over along with the camera because the drawing's orientation lives in the
// root, not in the camera.
void TCAD_View::PushView() { FCamera.AddViewMemoryItem(FRoot); }

void TCAD_View::CancelZoom() {
  if (OnCancelZoom) OnCancelZoom(this);
}

}  // namespace korvant
