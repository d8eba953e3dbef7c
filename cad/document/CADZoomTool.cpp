/*
 * Turns mouse events and commands into zooming, panning and rotating of the document's current
 * view. FZoomStatus says which gesture is running: a press sets or advances it, moves act on it,
 * and a release or a cancel takes it back to zsNothing. TMouseInteraction maps the bound buttons
 * to drag gestures and keeps cursor and camera axes in step with them. The click-driven gestures
 * save the Fang options at their start and restore them at their stop, so each start needs its
 * matching stop. Sticky gestures outlast the release and begin again with the next press.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/CADUtilities.h"
#include "cad/document/CADDocument.h"

namespace korvant {

namespace {

// M · R(axis, degrees) in the row-vector convention: rotations about X (0) or Y (1).
TGLMatrixf TimesAxisRotation(const TGLMatrixf& M, int aAxis, double aDegrees) {
  // The trigonometric functions expect radians.
  const double a = aDegrees * std::numbers::pi / 180.0;
  const float c = static_cast<float>(std::cos(a));
  const float s = static_cast<float>(std::sin(a));
  TGLMatrixf R = IdentityGLMatrixf;
  // At 90 degrees a rotation about X takes the Y axis to Z, and the other branch takes the Z axis
  // to X. Any aAxis other than 0 means Y.
  if (aAxis == 0) {
    R[5] = c;
    R[6] = s;
    R[9] = -s;
    R[10] = c;
  } else {
    R[0] = c;
    R[2] = -s;
    R[8] = s;
    R[10] = c;
  }
  // Row times column with element (r, c) at index r * 4 + c. With row vectors M acts first and the
  // new rotation after it.
  TGLMatrixf out{};
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += M[static_cast<std::size_t>(r * 4 + k)] * R[static_cast<std::size_t>(k * 4 + col)];
      out[static_cast<std::size_t>(r * 4 + col)] = sum;
    }
  return out;
}

// Compares with a tolerance because normalised axes carry rounding errors.
bool SameAxis(const TPoint3D& a, double x, double y, double z) {
  return std::abs(a.x - x) < 1e-9 && std::abs(a.y - y) < 1e-9 && std::abs(a.z - z) < 1e-9;
}

}  // namespace

// ---------------------------------------------------------------- TMouseInteraction

TMouseInteraction::TMouseInteraction(TCAD_Document& aDocument, TCAD_Zoom& aZoom) : FDocument(aDocument), FZoom(aZoom) {
  // TCAD_Zoom creates this object while it is itself still under construction, so nothing called
  // from here may use FZoom yet.
  UpdateAxes();
}

// Relies on the enumeration order: every rotation state has to lie between csRotateXandY and
// csRotateLimited.
bool TMouseInteraction::IsRotation(TCursorState aState) {
  return aState >= TCursorState::csRotateXandY && aState <= TCursorState::csRotateLimited;
}

// rmXorY begins as pending because the axis is only chosen by the first movement of the drag.
TMouseInteraction::TCursorState TMouseInteraction::StateOfMode(TRotateNewMode aMode) {
  switch (aMode) {
    case TRotateNewMode::rmXandY: return TCursorState::csRotateXandY;
    case TRotateNewMode::rmXorY: return TCursorState::csRotateXorYPending;
    case TRotateNewMode::rmLimited: return TCursorState::csRotateLimited;
  }
  return TCursorState::csNone;
}

// Only prepares the gesture that belongs to the button; TCAD_Zoom::StartDrag then begins it. If
// pan and rotate are bound to the same button, both blocks run and the rotation, set last, wins.
void TMouseInteraction::MouseDown(int /*aX*/, int /*aY*/, TMouseButton aButton) {
  // A sticky gesture is already active, and activating it here with false would remove its
  // stickiness.
  const bool sticky = FZoom.PanNewSticky() || FZoom.RotateNewSticky();
  if (!sticky && BindActions.Contains(TButtonAction::baPan) && aButton == PanMouseButton) {
    FZoom.PanNew_Activate(false);
    FZoom.SetZoomStatus(TCADZoom_Status::zsPanNew);
  }
  if (!sticky && BindActions.Contains(TButtonAction::baRotate) && aButton == RotationMouseButton) {
    FZoom.RotateNew_Activate(false);
    FZoom.SetZoomStatus(TCADZoom_Status::zsRotateNew);
  }
}

// Cursor and axes are updated before the callback, so a listener finds them in the new state.
// Setting the present state again does nothing.
void TMouseInteraction::SetCurrentState(TCursorState aValue) {
  if (aValue == FCurrentState) return;
  const TCursorState old = FCurrentState;
  FCurrentState = aValue;
  UpdateCursorAndAxes();
  if (!OnCurrentStateChanged) return;
  // While a gesture is sticky, leaving its state is just the pause between two drags and is not
  // reported. The Deactivate methods clear the flag first, which lets their final change through.
  if (FZoom.RotateNewSticky() && IsRotation(old) && !IsRotation(aValue)) return;
  if (FZoom.PanNewSticky() && old == TCursorState::csPan && aValue != TCursorState::csPan) return;
  OnCurrentStateChanged(old, aValue);
}

TCADCursor TMouseInteraction::CursorOf(TCursorState aState) const {
  // A state whose cursor is not enabled shows the default cursor, even if one is assigned to it.
  if (!UpdateCursors.Contains(aState)) return CursorDefault;
  switch (aState) {
    case TCursorState::csPan: return CursorPan;
    case TCursorState::csRotateXandY: return CursorRotateXandY;
    case TCursorState::csRotateX: return CursorRotateX;
    case TCursorState::csRotateY: return CursorRotateY;
    case TCursorState::csRotateXorYPending: return CursorRotateXorYPending;
    case TCursorState::csRotateLimited: return CursorRotateLimited;
    case TCursorState::csNone: break;
  }
  return CursorDefault;
}

void TMouseInteraction::UpdateCursor() {
  TCAD_View* view = FDocument.CurrentView();
  // An empty set means that the host's cursor is not managed here at all and stays as it is.
  if (view == nullptr || !view->initialized() || UpdateCursors.IsEmpty()) return;
  FDocument.Host().SetCursor(CursorOf(FCurrentState));
  FDocument.Host().ReleaseCapture();
}

void TMouseInteraction::UpdateAxes() {
  TCAD_View* view = FDocument.CurrentView();
  if (view == nullptr || !view->initialized()) return;
  // Any one of the three options is enough; the pan and rotate options count only during their own
  // gesture.
  view->SetShowCameraAxes(ShowAxes.Contains(TShowAxes::saAllways) ||
                           (ShowAxes.Contains(TShowAxes::saPan) && FCurrentState == TCursorState::csPan) ||
                           (ShowAxes.Contains(TShowAxes::saRotate) && IsRotation(FCurrentState)));
}

void TMouseInteraction::EnablePan(TMouseButton aPanButton) {
  UpdateCursors.Include(TCursorState::csPan);
  BindActions.Include(TButtonAction::baPan);
  PanMouseButton = aPanButton;
}

// Adds to the sets without clearing them, so cursors enabled by an earlier call for another mode
// remain. The button and the mode are replaced.
void TMouseInteraction::EnableRotate(TRotateNewMode aRotateMode, TMouseButton aRotateButton) {
  switch (aRotateMode) {
    case TRotateNewMode::rmXandY: UpdateCursors.Include(TCursorState::csRotateXandY); break;
    case TRotateNewMode::rmXorY:
      UpdateCursors.Include(TCursorState::csRotateX);
      UpdateCursors.Include(TCursorState::csRotateY);
      break;
    case TRotateNewMode::rmLimited: UpdateCursors.Include(TCursorState::csRotateLimited); break;
  }
  BindActions.Include(TButtonAction::baRotate);
  RotationMouseButton = aRotateButton;
  RotationMode = aRotateMode;
}

void TMouseInteraction::EnableRotateLimited(const TPoint3D& aAxis1, const TPoint3D& aAxis2, double aMinAngle1,
                                            double aMaxAngle1, double aMinAngle2, double aMaxAngle2, double aSpeedMod,
                                            TMouseButton aRotateButton) {
  // The limits are stored in TCAD_Zoom, where RotateNew reads them at each step. The angles
  // reached so far are not reset.
  EnableRotate(TRotateNewMode::rmLimited, aRotateButton);
  FZoom.RotateNewMinAngle1 = aMinAngle1;
  FZoom.RotateNewMaxAngle1 = aMaxAngle1;
  FZoom.RotateNewMinAngle2 = aMinAngle2;
  FZoom.RotateNewMaxAngle2 = aMaxAngle2;
  FZoom.RotateNewAngleMod = aSpeedMod;
  // RotateNew compares the second axis with unit vectors, so its length must be 1: (0, 0, 2)
  // becomes (0, 0, 1) and is recognised as Z.
  FZoom.RotateNewAxis1 = aAxis1.Normalize();
  FZoom.RotateNewAxis2 = aAxis2.Normalize();
}

void TMouseInteraction::EnableRotateXY(double aMinX, double aMaxX, double aMinY, double aMaxY, double aSpeedMod,
                                       TMouseButton aButton) {
  EnableRotateLimited({1, 0, 0}, {0, 1, 0}, aMinX, aMaxX, aMinY, aMaxY, aSpeedMod, aButton);
}
void TMouseInteraction::EnableRotateXZ(double aMinX, double aMaxX, double aMinZ, double aMaxZ, double aSpeedMod,
                                       TMouseButton aButton) {
  EnableRotateLimited({1, 0, 0}, {0, 0, 1}, aMinX, aMaxX, aMinZ, aMaxZ, aSpeedMod, aButton);
}
void TMouseInteraction::EnableRotateXNZ(double aMinX, double aMaxX, double aMinZ, double aMaxZ, double aSpeedMod,
                                        TMouseButton aButton) {
  // The negative Z axis makes RotateNew roll by the opposite angle compared with EnableRotateXZ.
  EnableRotateLimited({1, 0, 0}, {0, 0, -1}, aMinX, aMaxX, aMinZ, aMaxZ, aSpeedMod, aButton);
}

void TMouseInteraction::EnablePanAndRotate() {
  // Assigns the sets whole, so earlier choices are dropped, unlike in EnablePan and EnableRotate.
  // The button assignments stay as they are.
  UpdateCursors = {TCursorState::csPan, TCursorState::csRotateXandY, TCursorState::csRotateX, TCursorState::csRotateY,
                   TCursorState::csRotateLimited};
  BindActions = {TButtonAction::baPan, TButtonAction::baRotate};
  RotationMode = TRotateNewMode::rmXorY;
}

void TMouseInteraction::DisablePan() {
  UpdateCursors.Exclude(TCursorState::csPan);
  BindActions.Exclude(TButtonAction::baPan);
}

// Leaves RotationMode and the rotation button untouched, and does not end a rotation already
// running.
void TMouseInteraction::DisableRotate() {
  for (TCursorState s : {TCursorState::csRotateXandY, TCursorState::csRotateX, TCursorState::csRotateY,
                         TCursorState::csRotateLimited})
    UpdateCursors.Exclude(s);
  BindActions.Exclude(TButtonAction::baRotate);
}

// ---------------------------------------------------------------- TCAD_Zoom

TCAD_Zoom::TCAD_Zoom(TCAD_Document& aDocument)
    : TCAD_DocumentTool(aDocument), TCustomZoomRect(aDocument.CurrentView()),
      FMouseInteraction(std::make_unique<TMouseInteraction>(aDocument, *this)) {}

TCAD_Zoom::~TCAD_Zoom() = default;

double TCAD_Zoom::MarginFactor(std::uint16_t aBrennweite) {
  // Below 2 the denominator would be zero or negative: an endless or mirrored box.
  const double b = std::max<double>(aBrennweite, 2.0);
  // The factor shrinks as aBrennweite grows; 50 gives 1 / (0.154 · 3.912 - 0.1), about 1.99, so
  // the box becomes nearly twice as large.
  return 1.0 / (0.154 * std::log(b) - 0.1);
}

// Returns the smaller of the two ratios, so the whole window stays visible. A view of 800 by 600
// and a window of 200 by 300 give fx = 4 and fy = 2; since 600 < 300 · 4, the result is 2.
double TCAD_Zoom::WindowFactor(int W, int H, int aWindowWidth, int aWindowHeight) {
  // A window without extent leaves the scale unchanged instead of dividing by zero.
  if (aWindowWidth == 0 || aWindowHeight == 0) return 1.0;
  const double fx = static_cast<double>(W) / aWindowWidth;
  const double fy = static_cast<double>(H) / aWindowHeight;
  return H < aWindowHeight * fx ? fy : fx;
}

void TCAD_Zoom::Zoom_Alles() {
  if (TCAD_View* view = FDocument.CurrentView()) {
    view->CenterPicture();
    view->Zoom_Alles(FDocument.CurrentSpace());
  }
}
void TCAD_Zoom::Zoom_Vorher() {
  // Ends a running gesture first, so that its Fang options are restored before the view changes.
  Zoom_Cancel();
  if (TCAD_View* view = FDocument.CurrentView()) view->Zoom_Vorher();
}
void TCAD_Zoom::Zoom_Groesser() {
  Zoom_Cancel();
  if (TCAD_View* view = FDocument.CurrentView()) view->Zoom_Groesser(FDocument.CurrentSpace());
}
void TCAD_Zoom::Zoom_Kleiner() {
  Zoom_Cancel();
  if (TCAD_View* view = FDocument.CurrentView()) view->Zoom_Kleiner(nullptr);
}
void TCAD_Zoom::Ansicht(TViewDirection ViewDirection) {
  if (TCAD_View* view = FDocument.CurrentView()) view->Ansicht(ViewDirection);
}

// Has to alternate with RestoreCursor: a second call in between would store the hand cursor itself
// as the one to return to.
void TCAD_Zoom::RememberCursor() {
  FNotPanCursor = FDocument.Host().Cursor();
  FDocument.Host().SetCursor(TCADCursor::crHandPoint);
}

void TCAD_Zoom::RestoreCursor() { FDocument.Host().SetCursor(FNotPanCursor); }

// ---- window zoom ----

void TCAD_Zoom::ZoomFenster_Start() {
  if (TCAD_View* view = FDocument.CurrentView()) view->Button(btnZoomFenster).Down = true;
  // Two states run side by side from here: FZoomStatus steers the mouse handlers, and the base
  // class state started by WindowStart steers the band.
  FZoomStatus = TCADZoom_Status::zsWindow_FROM;
  WindowStart();
  // The options must be saved before the search type is switched off, or the restore would bring
  // back ftNone.
  FDocument.SaveFangOptions();
  FDocument.FangTool().SetSearchType(TCADSearch_Type::ftNone);
}

// The first point goes through the base protocol, which fixes the corner. The second one is
// handled here, because ending this tool also involves the button, the view status and the Fang
// options.
void TCAD_Zoom::ZoomFenster_Point(const TPoint3D& P) {
  if (FZoomStatus == TCADZoom_Status::zsWindow_FROM) {
    WindowClick(P.x, P.y);
    FZoomStatus = TCADZoom_Status::zsWindow_TO;
  } else if (FZoomStatus == TCADZoom_Status::zsWindow_TO) {
    const TPoint3D first = P1();
    // Stopped before the action, so the tool is back in its idle state whatever the zoom does. A
    // window without width or height only ends the tool.
    ZoomFenster_Stop();
    if (P.x != first.x && P.y != first.y) WindowAction(first, P);
  }
}

// Centres the camera on the window and enlarges the view until the window fills it. The corners
// may come in any order, since minimum and maximum are sorted out first.
void TCAD_Zoom::WindowAction(const TPoint3D& aFirst, const TPoint3D& aSecond) {
  TCAD_View* view = FDocument.CurrentView();
  if (view == nullptr) return;
  const int x1 = static_cast<int>(std::lround(std::min(aFirst.x, aSecond.x)));
  const int x2 = static_cast<int>(std::lround(std::max(aFirst.x, aSecond.x)));
  const int y1 = static_cast<int>(std::lround(std::min(aFirst.y, aSecond.y)));
  const int y2 = static_cast<int>(std::lround(std::max(aFirst.y, aSecond.y)));
  const int W = view->ViewerWidth();
  const int H = view->ViewerHeight();
  const double f = WindowFactor(W, H, x2 - x1, y2 - y1);
  FLastWindowFactor = f;
  const double cx = std::lround(x1 + (x2 - x1) / 2.0);
  const double cy = std::lround(y1 + (y2 - y1) / 2.0);
  TGLSceneBuffer& buffer = view->Buffer();
  TCADCamera& camera = view->ClientAreaCamera();
  TAffineDblVector d{0, 0, 0};
  if (view->HasProjection()) {
    try {
      // Screen points of the buffer count y from the bottom row.
      if (camera.CameraStyle == TGLCameraStyle::csOrthogonal) {
        // The shift is the world position of the window centre minus that of the view centre; y is
        // flipped for the buffer.
        const TAffineDblVector w1 = buffer.ScreenToWorld({cx, H - cy, 0});
        const TAffineDblVector w0 = buffer.ScreenToWorld({double(W / 2), double(H - H / 2), 0});
        d = {w1[0] - w0[0], w1[1] - w0[1], 0};
      } else {
        const auto p1 = buffer.ScreenVectorIntersectWithPlaneXY(cx, H - cy, 0);
        const auto p0 = buffer.ScreenVectorIntersectWithPlaneXY(W / 2, H / 2, 0);
        if (p1 && p0) {
          // The difference is turned by the root object's matrix. Only its 3 by 3 part is used,
          // because a difference of two points has no translation.
          const TGLMatrixf m = view->RootGLObject().LocalMatrix();
          const double dx = (*p1)[0] - (*p0)[0], dy = (*p1)[1] - (*p0)[1], dz = (*p1)[2] - (*p0)[2];
          d = {dx * m[0] + dy * m[4] + dz * m[8], dx * m[1] + dy * m[5] + dz * m[9], 0};
        }
      }
    } catch (const std::domain_error&) {
      // If the positions cannot be computed, the camera is not shifted, but the scale below still
      // changes.
      d = {0, 0, 0};
    }
  }
  camera.Position[0] += static_cast<float>(d[0]);
  camera.Position[1] += static_cast<float>(d[1]);
  camera.SceneScale = static_cast<float>(camera.SceneScale * f);
  view->ReSetCamera(false);
  view->Buffer().NotifyChange();
}

// Also called by Zoom_Cancel for a click-driven pan, which saved the Fang options in the same way.
// The view may be missing; the tool's own state is reset regardless.
void TCAD_Zoom::ZoomFenster_Stop() {
  TCustomZoomRect::WindowStop();
  TCAD_View* view = FDocument.CurrentView();
  if (view != nullptr) view->Button(btnZoomFenster).Down = false;
  FZoomStatus = TCADZoom_Status::zsNothing;
  if (view != nullptr) view->SetViewStatus(TCADViewStatus::vsNothing);
  FDocument.ContinueEvents();
  FDocument.RestoreFangOptions();
}

// Plays the two clicks of a window zoom. If minx equals maxx or miny equals maxy, the view keeps
// its position and scale.
void TCAD_Zoom::Zoom_Bereich(int minx, int maxx, int miny, int maxy) {
  ZoomFenster_Start();
  ZoomFenster_Point({double(minx), double(miny), 0});
  ZoomFenster_Point({double(maxx), double(maxy), 0});
}

// ---- zoom to constructions ----

bool TCAD_Zoom::SelectionBox(const TIntegerList* aList, TPoint3D& emin, TPoint3D& emax, double aStart) const {
  // An inverted box, so that the first object's limits replace every bound. aStart must exceed any
  // coordinate that can occur.
  emax = {-aStart, -aStart, -aStart};
  emin = {aStart, aStart, aStart};
  bool any = false;
  for (int i = 0; aList != nullptr && i < aList->Count(); ++i) {
    TUniversalCADObject* node = FDocument.Floors().SearchObjectByID(aList->At(i), false);
    // IDs that are not found and nodes without entities are skipped rather than treated as errors.
    if (node == nullptr || !node->HasObjectEntities(false)) continue;
    node->UpdateLimits(emax, emin, true);
    any = true;
  }
  // The second test catches objects that were found but left the box inverted. A null or empty
  // list gives false as well.
  return any && emin.x <= emax.x;
}

void TCAD_Zoom::ZoomToSelection(const TIntegerList* SelectionList, bool aOlder) {
  TCAD_View* view = FDocument.CurrentView();
  TPoint3D emin, emax;
  // Without a usable box the whole drawing is shown instead.
  if (!SelectionBox(SelectionList, emin, emax, 2147483647.0)) {
    Zoom_Alles();
    return;
  }
  // Stretches the box about its centre: with a factor of 1.99, 0 to 10 becomes -4.95 to 14.95. The
  // margin has to be made here because the view's fitting methods add none.
  const double s = MarginFactor(Brennweite);
  const TPoint3D c = (emin + emax) * 0.5;
  emin = c + (emin - c) * s;
  emax = c + (emax - c) * s;
  // Recorded before the view is checked, so the box is available even without a view.
  FLastZoomMin = emin;
  FLastZoomMax = emax;
  if (view == nullptr) return;
  if (aOlder)
    view->Zoom_Selected(FDocument.CurrentSpace(), emin, emax);
  else
    view->Zoom_SelectedNew(FDocument.CurrentSpace(), emin, emax);
}

void TCAD_Zoom::Zoom_Selected(const TIntegerList* SelectionList, bool OnlyIfZoomDetailAvailable) {
  if (OnlyIfZoomDetailAvailable && !ZoomDetailAvailable) return;
  ZoomToSelection(SelectionList, true);
}

void TCAD_Zoom::Zoom_SelectedNew(const TIntegerList* SelectionList) { ZoomToSelection(SelectionList, false); }

void TCAD_Zoom::Zoom_SelectedNew(std::int32_t ID) {
  TIntegerList one;
  one.NewItem(ID);
  Zoom_SelectedNew(&one);
}

// Brings the selection to the middle without changing the scale if it fits the viewer as it is,
// and otherwise falls back to zooming. An empty selection changes nothing.
void TCAD_Zoom::Pan_ToConstructions(const TIntegerList* Selection) {
  TCAD_View* view = FDocument.CurrentView();
  TPoint3D emin, emax;
  if (view == nullptr || !SelectionBox(Selection, emin, emax, 1e10)) return;
  const Matrix ocs = view->CurrentOCS();
  const TPoint a = view->CAD_to_Screen(emin, &ocs);
  const TPoint b = view->CAD_to_Screen(emax, &ocs);
  // Computed in double so that far apart screen points do not overflow, and with absolute values
  // because screen y may run against world y.
  if (std::abs(double(b.X) - a.X) <= view->ViewerWidth() && std::abs(double(b.Y) - a.Y) <= view->ViewerHeight()) {
    const TPoint3D centre{emin.x + (emax.x - emin.x) / 2, emin.y + (emax.y - emin.y) / 2, 0};
    // Acts like a mouse drag: the centre of the selection is grabbed where it appears and dropped
    // in the middle of the viewer.
    view->AktPanStartpunkt = view->CAD_to_Screen(centre, &ocs);
    view->Pan(view->ViewerWidth() / 2, view->ViewerHeight() / 2);
  } else {
    Zoom_Selected(Selection, true);
  }
}

// ---- pan and rotate from the buttons ----

void TCAD_Zoom::Pan_Start() {
  if (TCAD_View* view = FDocument.CurrentView()) view->Button(btnPan).Down = true;
  FZoomStatus = TCADZoom_Status::zsPan_From;
  FDocument.SaveFangOptions();
  FDocument.FangTool().SetSearchType(TCADSearch_Type::ftNone);
  RememberCursor();
}

// Accepts only the click that follows Pan_Start, so a repeated call cannot restart the pan.
void TCAD_Zoom::Pan_Point(const TPoint& /*P1*/) {
  if (FZoomStatus != TCADZoom_Status::zsPan_From) return;
  FZoomStatus = TCADZoom_Status::zsPan_TO;
  if (TCAD_View* view = FDocument.CurrentView()) view->SetViewStatus(TCADViewStatus::vsPan);
}

void TCAD_Zoom::Pan_Stop() {
  TCAD_View* view = FDocument.CurrentView();
  if (view != nullptr) view->Button(btnPan).Down = false;
  FZoomStatus = TCADZoom_Status::zsNothing;
  if (view != nullptr) view->SetViewStatus(TCADViewStatus::vsNothing);
  FDocument.RestoreFangOptions();
  RestoreCursor();
}

void TCAD_Zoom::Rotate_Start() {
  FZoomStatus = TCADZoom_Status::zsRotate_FROM;
  FDocument.SaveFangOptions();
  FDocument.FangTool().SetSearchType(TCADSearch_Type::ftNone);
  if (TCAD_View* view = FDocument.CurrentView()) view->Buffer().NotifyChange();
  RememberCursor();
}

// The first call starts the arcball drag, the second one ends the rotation. HandleMouseUp relies
// on this change of state.
void TCAD_Zoom::Rotate_Point(const TPoint& /*P*/) {
  if (FZoomStatus == TCADZoom_Status::zsRotate_FROM) {
    if (TCAD_View* view = FDocument.CurrentView()) view->ClientAreaCamera().Arcball().BeginDrag();
    FZoomStatus = TCADZoom_Status::zsRotate_TO;
  } else if (FZoomStatus == TCADZoom_Status::zsRotate_TO) {
    Rotate_Stop();
  }
}

// The arcball takes in the movement first; only then is the camera reset from it and a redraw
// requested.
void TCAD_Zoom::Rotate_Move(int X, int Y) {
  TCAD_View* view = FDocument.CurrentView();
  if (view == nullptr) return;
  view->ClientAreaCamera().Arcball().MouseMove(X, Y);
  view->ReSetCamera(false);
  view->Buffer().NotifyChange();
}

void TCAD_Zoom::Rotate_Stop() {
  TCAD_View* view = FDocument.CurrentView();
  if (view != nullptr) view->Button(btnRotate).Down = false;
  FZoomStatus = TCADZoom_Status::zsNothing;
  if (view != nullptr) view->ClientAreaCamera().Arcball().EndDrag();
  FDocument.RestoreFangOptions();
  if (view != nullptr) view->Buffer().NotifyChange();
  RestoreCursor();
}

// Ends whatever gesture is running, and may also be called when there is none. Each stop method
// sets zsNothing, so at most one of the two is executed and the Fang options are restored only
// once.
void TCAD_Zoom::Zoom_Cancel() {
  if (FZoomStatus == TCADZoom_Status::zsPan_From || FZoomStatus == TCADZoom_Status::zsPan_TO ||
      FZoomStatus == TCADZoom_Status::zsWindow_FROM || FZoomStatus == TCADZoom_Status::zsWindow_TO)
    ZoomFenster_Stop();
  if (FZoomStatus == TCADZoom_Status::zsRotate_FROM || FZoomStatus == TCADZoom_Status::zsRotate_TO) Rotate_Stop();
  FZoomStatus = TCADZoom_Status::zsNothing;
  if (TCAD_View* view = FDocument.CurrentView()) {
    // Needed because ZoomFenster_Stop lifts only the window button, although it also ends a pan.
    view->Button(btnPan).Down = false;
    view->ClientAreaCamera().Arcball().EndDrag();
  }
  // Covers the drag gestures, which neither stop method above handles. Their sticky flags remain
  // set.
  FMouseInteraction->SetCurrentState(TMouseInteraction::TCursorState::csNone);
}

// ---- drag pan and drag rotate ----

void TCAD_Zoom::PanNew_Activate(bool aSticky) {
  // Set before the state changes, because SetCurrentState consults the flag when deciding whether
  // to report.
  FPanNewSticky = aSticky;
  FMouseInteraction->SetCurrentState(TMouseInteraction::TCursorState::csPan);
  if (TCAD_View* view = FDocument.CurrentView()) view->ForceMouseMoveEvent = true;
}

void TCAD_Zoom::PanNew_Start() {
  FZoomStatus = TCADZoom_Status::zsPanNew;
  if (TCAD_View* view = FDocument.CurrentView()) view->SetViewStatus(TCADViewStatus::vsPan);
  FMouseInteraction->SetCurrentState(TMouseInteraction::TCursorState::csPan);
}

void TCAD_Zoom::PanNew_Stop() {
  FZoomStatus = TCADZoom_Status::zsNothing;
  if (TCAD_View* view = FDocument.CurrentView()) {
    view->SetViewStatus(TCADViewStatus::vsNothing);
    view->ForceMouseMoveEvent = false;
  }
  // A sticky pan keeps its state and cursor between drags; only the drag itself has ended.
  if (!FPanNewSticky) FMouseInteraction->SetCurrentState(TMouseInteraction::TCursorState::csNone);
}

void TCAD_Zoom::PanNew_Deactivate() {
  // Cleared first, so that PanNew_Stop falls back to csNone and the change is reported.
  FPanNewSticky = false;
  PanNew_Stop();
}

void TCAD_Zoom::RotateNew_Activate(bool aSticky) {
  FRotateNewSticky = aSticky;
  FMouseInteraction->SetCurrentState(TMouseInteraction::StateOfMode(RotateNewMode()));
}

void TCAD_Zoom::RotateNew_Start(int aX, int aY) {
  FZoomStatus = TCADZoom_Status::zsRotateNew;
  FRotateNewLastPos = {aX, aY};
  // Each drag chooses its axis anew in rmXorY mode.
  FRotateNewDirection = TRotateNewDirection::rdNone;
  FMouseInteraction->SetCurrentState(TMouseInteraction::StateOfMode(RotateNewMode()));
}

// Applies one mouse step to the root object. In the free modes vertical movement turns about X and
// horizontal movement about Y; in limited mode the two stored axes are used and the angles are
// kept within their bounds.
void TCAD_Zoom::RotateNew(int aX, int aY) {
  const TRotateNewMode mode = RotateNewMode();
  // Differences of any two 32-bit positions, without overflow.
  const double dx = double(aX) - FRotateNewLastPos.X;
  const double dy = double(aY) - FRotateNewLastPos.Y;
  if (mode == TRotateNewMode::rmXorY && FRotateNewDirection == TRotateNewDirection::rdNone) {
    // The first step fixes the axis for the rest of the drag: dx = 2 and dy = -5 choose X. A tie,
    // including no movement at all, chooses Y.
    if (std::abs(dx) < std::abs(dy)) {
      FRotateNewDirection = TRotateNewDirection::rdX;
      FMouseInteraction->SetCurrentState(TMouseInteraction::TCursorState::csRotateX);
    } else {
      FRotateNewDirection = TRotateNewDirection::rdY;
      FMouseInteraction->SetCurrentState(TMouseInteraction::TCursorState::csRotateY);
    }
  }
  double a1 = 0.0;
  double a2 = 0.0;
  if (mode == TRotateNewMode::rmLimited) {
    const double m = RotateNewAngleMod;
    // The step is cut to what is left up to the bounds. With a maximum of 90, a current angle of
    // 85, m = 1 and dy = -20, the wish is 12 degrees and the result 5.
    a1 = std::min(RotateNewMaxAngle1 - RotateNewCurrentAngle1,
                  std::max(RotateNewMinAngle1 - RotateNewCurrentAngle1, 0.6 * m * -dy));
    a2 = std::min(RotateNewMaxAngle2 - RotateNewCurrentAngle2,
                  std::max(RotateNewMinAngle2 - RotateNewCurrentAngle2, 0.6 * m * -dx));
  }
  TCAD_View* view = FDocument.CurrentView();
  if (view != nullptr) {
    TGLQJXBaseRootClass& root = view->RootGLObject();
    // In rmXandY mode both turns are applied one after the other, and the second reads the matrix
    // already changed by the first.
    if (mode == TRotateNewMode::rmXandY || FRotateNewDirection == TRotateNewDirection::rdX)
      root.SetLocalMatrix(TimesAxisRotation(root.LocalMatrix(), 0, dy * RotateNewAngleMod));
    if (mode == TRotateNewMode::rmXandY || FRotateNewDirection == TRotateNewDirection::rdY)
      root.SetLocalMatrix(TimesAxisRotation(root.LocalMatrix(), 1, dx * RotateNewAngleMod));
    if (mode == TRotateNewMode::rmLimited) {
      const TPoint3D& ax1 = RotateNewAxis1;
      root.RotateAbsolute({float(ax1.x), float(ax1.y), float(ax1.z)}, float(a1));
      const TPoint3D& ax2 = RotateNewAxis2;
      // The second axis is matched against the main directions, a negative direction being the
      // same turn with the sign reversed.
      if (SameAxis(ax2, 1, 0, 0)) root.Pitch(float(a2));
      else if (SameAxis(ax2, -1, 0, 0)) root.Pitch(float(-a2));
      else if (SameAxis(ax2, 0, 1, 0)) root.Turn(float(a2));
      else if (SameAxis(ax2, 0, -1, 0)) root.Turn(float(-a2));
      else if (SameAxis(ax2, 0, 0, 1)) root.Roll(float(a2));
      else if (SameAxis(ax2, 0, 0, -1)) root.Roll(float(-a2));
    }
  }
  // These sums are what the next step is limited against. Outside limited mode both steps are zero
  // and the sums stay unchanged.
  RotateNewCurrentAngle1 += a1;
  RotateNewCurrentAngle2 += a2;
  // Makes the next difference a single step rather than the whole way since the press.
  FRotateNewLastPos = {aX, aY};
  if (view != nullptr) {
    view->ReSetCamera(true);
    view->Buffer().NotifyChange();
  }
}

void TCAD_Zoom::RotateNew_Stop() {
  FZoomStatus = TCADZoom_Status::zsNothing;
  FRotateNewDirection = TRotateNewDirection::rdNone;
  // A sticky rmXorY rotation waits for a new choice of axis. In the other cases the state falls to
  // csNone, and RotateNew_Start sets it again at the next press.
  FMouseInteraction->SetCurrentState(FRotateNewSticky && RotateNewMode() == TRotateNewMode::rmXorY
                                         ? TMouseInteraction::TCursorState::csRotateXorYPending
                                         : TMouseInteraction::TCursorState::csNone);
}

void TCAD_Zoom::RotateNew_Deactivate() {
  // Must precede the stop, which would otherwise keep the pending state and suppress the report.
  FRotateNewSticky = false;
  RotateNew_Stop();
}

// ---- mouse ----

void TCAD_Zoom::HandleMouseDown(void* aSender, TMouseButton aButton, int aShift, int x, int y, bool& aHandled) {
  TCAD_DocumentTool::HandleMouseDown(aSender, aButton, aShift, x, y, aHandled);
  // The base class goes first, and a press it has taken starts no gesture here.
  if (aHandled) return;
  if (aButton != TMouseButton::mbLeft) {
    // A pan still running is closed before the new button is evaluated, so two drags never
    // overlap.
    if (FZoomStatus == TCADZoom_Status::zsPanNew) PanNew_Stop();
    FMouseInteraction->MouseDown(x, y, aButton);
    aHandled = StartDrag(x, y);
    return;
  }
  aHandled = true;
  // Checked before the button bindings, so that a corner click cannot start a pan or rotation
  // bound to the left button.
  if (FZoomStatus == TCADZoom_Status::zsWindow_TO || FZoomStatus == TCADZoom_Status::zsWindow_FROM) {
    ZoomFenster_Point({double(x), double(y), 0});
    return;
  }
  FMouseInteraction->MouseDown(x, y, aButton);
  switch (FZoomStatus) {
    case TCADZoom_Status::zsPan_TO: Pan_Stop(); return;
    case TCADZoom_Status::zsPan_From: Pan_Point({x, y}); return;
    case TCADZoom_Status::zsRotate_FROM:
    case TCADZoom_Status::zsRotate_TO: Rotate_Point({x, y}); return;
    default: break;
  }
  // Replaces the true set above: a left press that starts no drag is passed on as not handled.
  aHandled = StartDrag(x, y);
}

// Rotation takes precedence when both gestures would apply. A sticky flag alone is enough to
// start, without a status set by the button bindings.
bool TCAD_Zoom::StartDrag(int x, int y) {
  if (FZoomStatus == TCADZoom_Status::zsRotateNew || FRotateNewSticky) {
    RotateNew_Start(x, y);
    return true;
  }
  if (FZoomStatus == TCADZoom_Status::zsPanNew || FPanNewSticky) {
    PanNew_Start();
    return true;
  }
  return false;
}

void TCAD_Zoom::HandleMouseMove(void* aSender, int aShift, int x, int y, bool& aHandled) {
  TCAD_DocumentTool::HandleMouseMove(aSender, aShift, x, y, aHandled);
  if (aHandled) return;
  const ICADViewHost& host = FDocument.Host();
  const bool anyButton = host.ButtonDown(TMouseButton::mbLeft) || host.ButtonDown(TMouseButton::mbRight) ||
                         host.ButtonDown(TMouseButton::mbMiddle);
  // Catches a release that never arrived here, such as one outside the window. It comes before the
  // rotation step below, so this move no longer turns anything.
  if (FZoomStatus == TCADZoom_Status::zsRotateNew && !FRotateNewSticky && !anyButton) RotateNew_Stop();
  if (FZoomStatus == TCADZoom_Status::zsPanNew && !FPanNewSticky && !anyButton) PanNew_Stop();
  if (FZoomStatus == TCADZoom_Status::zsRotate_TO && (aShift & ssLeft) != 0) {
    Rotate_Move(x, y);
    aHandled = true;
  }
  if (FZoomStatus == TCADZoom_Status::zsWindow_TO) {
    PrepareZoomrect(x, y);
    aHandled = true;
  }
  if (FZoomStatus == TCADZoom_Status::zsRotateNew) {
    RotateNew(x, y);
    aHandled = true;
  }
}

void TCAD_Zoom::HandleMouseUp(void* aSender, TMouseButton aButton, int aShift, int x, int y, bool& aHandled) {
  TCAD_DocumentTool::HandleMouseUp(aSender, aButton, aShift, x, y, aHandled);
  // A release in zsRotate_FROM first makes Rotate_Point begin the drag, and Rotate_Stop then ends
  // it at once; in zsRotate_TO, Rotate_Point ends it itself.
  if (FZoomStatus == TCADZoom_Status::zsRotate_FROM || FZoomStatus == TCADZoom_Status::zsRotate_TO) {
    Rotate_Point({x, y});
    // A press already in the drag stops it inside Rotate_Point: the options come back once.
    if (FZoomStatus != TCADZoom_Status::zsNothing) Rotate_Stop();
  }
  // Allows both ways of drawing the window: releasing on the first corner leaves it waiting for a
  // second click, while releasing elsewhere sets the second corner at once.
  if (FZoomStatus == TCADZoom_Status::zsWindow_TO && !SamePoint3D({double(x), double(y), 0}, P1(), 1e-10))
    ZoomFenster_Point({double(x), double(y), 0});
  // Runs for sticky gestures too. Their flag survives, so StartDrag takes them up again at the
  // next press.
  if (FZoomStatus == TCADZoom_Status::zsRotateNew) RotateNew_Stop();
  if (FZoomStatus == TCADZoom_Status::zsPanNew) PanNew_Stop();
}

}  // namespace korvant
