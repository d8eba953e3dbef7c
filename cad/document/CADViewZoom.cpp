// Zoom, pan and the scroll bars of the CAD view.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "cad/CADUtilities.h"
#include "cad/CubePoints.h"
#include "cad/document/CADView.h"
#include "cad/entities/tables/CADSpaces.h"

namespace korvant {

namespace {

// Starting bound for box searches: minima begin at this value and maxima at its negative, so the
// first corner compared replaces both. A box that meets no corner stays inverted, with its minimum
// above its maximum.
constexpr long double LimitStart = 2147483647.0L;

// Share of the view that a fitted drawing may fill: a margin of 5 percent gives 0.95.
double MarginFactor() { return 1.0 - ZoomMarginPercent() / 100.0; }

// Detaches both bars' scroll handlers for its lifetime.
class TScrollHandlersDetached {
 public:
  // The handlers are moved into this object and the bars' own set to nullptr explicitly, since a
  // move alone does not promise an empty source. Scopes may nest: an inner one takes and returns
  // empty handlers, and the outermost one brings the real ones back.
  TScrollHandlersDetached(TCADScrollBar& aRechts, TCADScrollBar& aUnten)
      : FRechts(aRechts), FUnten(aUnten), FOnRechts(std::move(aRechts.OnScroll)), FOnUnten(std::move(aUnten.OnScroll)) {
    FRechts.OnScroll = nullptr;
    FUnten.OnScroll = nullptr;
  }
  // Whatever was assigned to OnScroll in the meantime is overwritten here. Both bars must outlive
  // this object, which holds them by reference.
  ~TScrollHandlersDetached() {
    FRechts.OnScroll = std::move(FOnRechts);
    FUnten.OnScroll = std::move(FOnUnten);
  }
  TScrollHandlersDetached(const TScrollHandlersDetached&) = delete;
  TScrollHandlersDetached& operator=(const TScrollHandlersDetached&) = delete;

 private:
  TCADScrollBar& FRechts;
  TCADScrollBar& FUnten;
  decltype(TCADScrollBar::OnScroll) FOnRechts;
  decltype(TCADScrollBar::OnScroll) FOnUnten;
};

}  // namespace

// Chooses between the two ways of computing a scale. A viewer without width or height takes the
// parallel way even under a perspective camera, so the perspective calculation is not given an
// empty viewer.
bool TCAD_View::ParallelBranch() const {
  return FCamera.CameraStyle == TGLCameraStyle::csOrthogonal || FViewerWidth < 1 || FViewerHeight < 1;
}

// Multiplies the scale, so steps compound: 1.25 applied twice gives 1.5625. PushView has to come
// before the change, or the stored view would already be the new one. The bars are recomputed last
// because the drawing now covers a different part of the screen.
void TCAD_View::Zoom(double Faktor) {
  if (!FInitialized) return;
  PushView();
  FCamera.SceneScale = float(double(FCamera.SceneScale) * Faktor);
  FBuffer.NotifyChange();
  ReSet_ScrollParams();
}

void TCAD_View::Zoom_Groesser(const TCAD_SpaceBase* /*CurrentSpace*/) {
  CancelZoom();
  Zoom(FZoomSchrittweite);
}

// Uses the reciprocal of the step in Zoom_Groesser, so one step in and one step out cancel up to
// float rounding: 1.25 and then 0.8.
void TCAD_View::Zoom_Kleiner(void* /*Sender*/) {
  CancelZoom();
  Zoom(1.0 / FZoomSchrittweite);
}

// Common frame of the fitting zooms: aFit only sets the camera, while this method stores the old
// view, ends a running zoom, silences the bars and brackets the work in one update.
void TCAD_View::FitFrame(const std::function<void()>& aFit) {
  PushView();
  CancelZoom();
  TScrollHandlersDetached detached(FScrollBarRechts, FScrollBarUnten);
  BeginUpdate();
  // Closes the buffer's update before the view's, the reverse of the order in which they were
  // opened, and does so when aFit throws as well.
  struct TEnd {
    TCAD_View& View;
    ~TEnd() {
      View.FBuffer.EndUpdate();
      View.EndUpdate();
    }
  };
  // Both bars go to the middle of their range because the fit centres the camera. With the
  // handlers detached, this does not count as a scroll.
  FScrollBarRechts.SetPosition(TCADScrollBar::Min + (TCADScrollBar::Max - TCADScrollBar::Min) / 2);
  FScrollBarUnten.SetPosition(TCADScrollBar::Min + (TCADScrollBar::Max - TCADScrollBar::Min) / 2);
  FBuffer.BeginUpdate();
  // Must be declared after detached: locals are destroyed in reverse order, so both updates end
  // while the scroll handlers are still off.
  TEnd end{*this};
  aFit();
  FBuffer.NotifyChange();
}

void TCAD_View::Zoom_Alles(const TCAD_SpaceBase* /*CurrentSpace*/) {
  FitFrame([this] {
    // Without the callback there are no limits to fit. FitFrame has already stored the view and
    // centred the bars by then.
    if (!UpdateLimit) return;
    TCAD_ViewDimensions limits;
    FCurrentOCS = GetCurrentOCS();
    UpdateLimit(true, limits);
    FCamera.CenterCameraWithLimits(limits);
    if (!ParallelBranch()) {
      FCamera.FocalLength = FCameraFocallength;
      // The limits are fetched again because the camera has been centred and its focal length set
      // since the first call.
      UpdateLimit(false, limits);
      const double f =
          limits.CalculateScaleFromLimitsPerspective(FViewerWidth, FViewerHeight, CAD2ScreenConverter(), FCurrentOCS);
      // The margin enters twice here: once inside f.
      FCamera.SceneScale = float(MarginFactor() * double(FCamera.SceneScale) * f);
    } else {
      // The parallel way replaces the scale outright, whereas the perspective way multiplies the
      // present scale by a relative factor.
      FCamera.FocalLength = 1.0f;
      const double s = limits.CalculateScaleFromLimits(FViewerWidth, FViewerHeight);
      FCamera.SceneScale = float(MarginFactor() * s * double(FCamera.NearPlaneBias));
    }
    // Read again because the camera has changed since the copy at the start was taken.
    FCurrentOCS = GetCurrentOCS();
  });
}

// Encloses the transformed corners of the box in a new axis-parallel one. All corners are needed:
// a square from (0, 0) to (10, 10) turned by 45 degrees about Z puts its two given corners at the
// same x, and only the other two reach about ±7.07.
void TCAD_View::LimitsFromBox(const TCAD_SpaceBase* CurrentSpace, const TPoint3D& Myemin, const TPoint3D& Myemax,
                              TCAD_ViewDimensions& aLimits) {
  long double xMin = LimitStart, yMin = LimitStart, zMin = LimitStart;
  long double xMax = -LimitStart, yMax = -LimitStart, zMax = -LimitStart;
  // Stays null for a null space or one that is neither model nor paper space; the corner loop is
  // then skipped and aLimits receives the inverted starting box.
  const Matrix* m = nullptr;
  // Declared outside the branches so that the pointer m stays valid in the loop below.
  Matrix ocs;
  if (dynamic_cast<const TCAD_ModelSpace*>(CurrentSpace) != nullptr) {
    ocs = GetCurrentOCS();
    m = &ocs;
  } else if (const auto* paper = dynamic_cast<const TCAD_PaperSpace*>(CurrentSpace)) {
    ocs = paper->OCS();
    m = &ocs;
  }
  if (m != nullptr) {
    for (const TPoint3D& corner : BoxCornerList(Myemin, Myemax)) {
      const TPoint3D p = corner.Transform(*m);
      xMin = std::min<long double>(xMin, p.x);
      yMin = std::min<long double>(yMin, p.y);
      zMin = std::min<long double>(zMin, p.z);
      xMax = std::max<long double>(xMax, p.x);
      yMax = std::max<long double>(yMax, p.y);
      zMax = std::max<long double>(zMax, p.z);
    }
  }
  // Init takes the maxima first, then the minima.
  aLimits.Init(xMax, yMax, zMax, xMin, yMin, zMin);
}

// Fits a given box instead of the whole drawing. No margin is applied here, so a caller who wants
// one has to enlarge the box beforehand, as TCAD_Zoom::ZoomToSelection does.
void TCAD_View::Zoom_Selected(const TCAD_SpaceBase* CurrentSpace, const TPoint3D& Myemin, const TPoint3D& Myemax) {
  FitFrame([&] {
    TCAD_ViewDimensions limits;
    LimitsFromBox(CurrentSpace, Myemin, Myemax, limits);
    FCurrentOCS = GetCurrentOCS();
    FCamera.CenterCameraWithLimits(limits);
    if (!ParallelBranch()) {
      FCamera.FocalLength = FCameraFocallength;
      // The box is built anew because LimitsFromBox reads the current matrix for model space, and
      // the camera was centred after the first pass.
      LimitsFromBox(CurrentSpace, Myemin, Myemax, limits);
      const double f =
          limits.CalculateScaleFromLimitsPerspective(FViewerWidth, FViewerHeight, CAD2ScreenConverter(), FCurrentOCS);
      FCamera.SceneScale = float(double(FCamera.SceneScale) * f);
    } else {
      FCamera.FocalLength = 1.0f;
      FCamera.SceneScale = float(limits.CalculateScaleFromLimits(FViewerWidth, FViewerHeight));
    }
    FCurrentOCS = GetCurrentOCS();
  });
}

// Same course as Zoom_Selected, but keeps the corner points themselves instead of enclosing them
// in a new box after the transformation.
void TCAD_View::Zoom_SelectedNew(const TCAD_SpaceBase* CurrentSpace, const TPoint3D& Myemin, const TPoint3D& Myemax) {
  FitFrame([&] {
    TCubePoints cube;
    cube.Initialize(Myemin, Myemax);
    FCurrentOCS = GetCurrentOCS();
    if (dynamic_cast<const TCAD_ModelSpace*>(CurrentSpace) != nullptr)
      cube.Transform(GetCurrentOCS());
    else if (const auto* paper = dynamic_cast<const TCAD_PaperSpace*>(CurrentSpace))
      cube.Transform(paper->OCS());
    FCamera.CenterCameraWithCubePoints(cube);
    if (!ParallelBranch()) {
      // Back to the untransformed corners: the perspective calculation receives FCurrentOCS along
      // with them.
      cube.Initialize(Myemin, Myemax);
      FCamera.FocalLength = FCameraFocallength;
      const double f =
          cube.CalculateScaleFromCubePointsPerspective(FBuffer.Width(), FBuffer.Height(), CAD2ScreenConverter(), FCurrentOCS);
      FCamera.SceneScale = float(double(FCamera.SceneScale) * f);
    } else {
      FCamera.FocalLength = 1.0f;
      FCamera.SceneScale = float(cube.CalculateScaleFromCubePoints(FViewerWidth, FViewerHeight));
    }
    FCurrentOCS = GetCurrentOCS();
  });
}

void TCAD_View::Zoom_Vorher() {
  TViewMemory& memory = FCamera.Viewmemory();
  // The last remaining entry is never popped here, so going back stops at the oldest stored view.
  if (memory.Count() < 2) return;
  const std::unique_ptr<TViewMemoryItem> item = memory.Pop();
  if (!item) return;
  FCamera.Arcball().LoadFromUniobject(&item->ArcballInfo());
  FCamera.Position = {item->PositionX, item->PositionY, item->PositionZ, item->PositionW};
  FCamera.Up = {item->UpX, item->UpY, item->UpZ, item->UpW};
  FCamera.Direction = {item->DirectionX, item->DirectionY, item->DirectionZ, item->DirectionW};
  FCamera.FocalLength = item->Focallength;
  FCamera.DepthOfView = item->DepthOfView;
  FCamera.SceneScale = item->Scenescale;
  FCamera.CameraStyle = item->CameraStyle;
  FRoot.Up = {item->RootGLaobjectUpX, item->RootGLaobjectUpY, item->RootGLaobjectUpZ, item->RootGLaobjectUpW};
  FRoot.Direction = {item->RootGLaobjectDirX, item->RootGLaobjectDirY, item->RootGLaobjectDirZ,
                     item->RootGLaobjectDirW};
  // Only after every camera and root field is restored, so that the camera is not reset from a
  // mixture of two views.
  ReSetCamera(false);
  ReSet_ScrollParams();
  Invalidate();
}

// 500 is what ReSet_ScrollParams computes when the view centre lies midway between the extremes.
// Unlike FitFrame, this leaves the scroll handlers attached.
void TCAD_View::CenterPicture() {
  FScrollBarRechts.SetPosition(500);
  FScrollBarUnten.SetPosition(500);
}

// Shifts the camera by the world distance between the last pan point and (Ax, Ay), so the grabbed
// point follows the mouse. AktPanStartpunkt must be set before the first call.
void TCAD_View::Pan(int Ax, int Ay) {
  try {
    if (HasProjection()) {
      TAffineDblVector a{}, b{};
      bool found = true;
      if (FCamera.CameraStyle == TGLCameraStyle::csOrthogonal) {
        // Mouse positions count y from the top and the buffer from the bottom, hence height minus
        // y.
        a = FBuffer.ScreenToWorld({double(AktPanStartpunkt.X), double(FBuffer.Height() - AktPanStartpunkt.Y), 0});
        b = FBuffer.ScreenToWorld({double(Ax), double(FBuffer.Height() - Ay), 0});
      } else {
        const auto pa = FBuffer.ScreenVectorIntersectWithPlaneXY(AktPanStartpunkt.X, FBuffer.Height() - AktPanStartpunkt.Y, 0);
        const auto pb = FBuffer.ScreenVectorIntersectWithPlaneXY(Ax, FBuffer.Height() - Ay, 0);
        // A line of sight may miss the plane z = 0; unless both points exist, the camera stays
        // put.
        found = pa && pb;
        if (found) {
          a = *pa;
          b = *pb;
        }
      }
      if (found) {
        // Start minus end, because the camera moves against the mouse: from world x 10 to 13 it
        // shifts by -3.
        FCamera.Position[0] += float(a[0] - b[0]);
        FCamera.Position[1] += float(a[1] - b[1]);
        FCamera.Position[2] += float(a[2] - b[2]);
      }
      ReSet_ScrollParams();
      Invalidate();
    }
  } catch (const std::exception&) {
    // A pan that cannot be computed leaves the view where it is.
  }
  // Advanced even when nothing moved, so the next step is measured from here and the picture does
  // not jump.
  AktPanStartpunkt = {Ax, Ay};
}

void TCAD_View::Move(double Ax, double Ay, double Az) {
  FCamera.Position[0] += float(Ax);
  FCamera.Position[1] += float(Ay);
  FCamera.Position[2] += float(Az);
  ReSetCamera(false);
  FCurrentOCS = GetCurrentOCS();
  FBuffer.NotifyChange();
}

// Turns the change of a bar into a camera move, one bar unit being a thousandth of the drawing's
// extent. With a width of 2000, five units on the lower bar give dx = -10, and Move(-dx) takes the
// camera 10 to the right; the right bar moves it down instead.
void TCAD_View::ScrollBars_Scroll(TCADScrollBar& Sender, TScrollCode ScrollCode, int& ScrollPos) {
  try {
    if (ScrollCode != TScrollCode::scEndScroll) FScrollbarlocked = true;
    double dx = 0, dy = 0;
    int du = 0, dr = 0;
    if (&Sender == &FScrollBarUnten) {
      FScrollUnten_Scrolling = true;
      // The bar must still hold its old position when this runs, otherwise the difference is zero
      // and nothing moves.
      du = ScrollPos - Sender.Position();
      if (du != 0 && UpdateLimit) {
        TCAD_ViewDimensions limits;
        UpdateLimit(true, limits);
        dx = -double(du) * double(limits.X().Max() - limits.X().Min()) / 1000.0;
      }
    }
    if (&Sender == &FScrollBarRechts) {
      FScrollRechts_Scrolling = true;
      dr = ScrollPos - Sender.Position();
      if (dr != 0 && UpdateLimit) {
        TCAD_ViewDimensions limits;
        UpdateLimit(true, limits);
        dy = -double(dr) * double(limits.Y().Max() - limits.Y().Min()) / 1000.0;
      }
    }
    // The end of a scroll releases the lock and both flags, then brings the bars in line with the
    // view.
    if (ScrollCode == TScrollCode::scEndScroll) {
      FScrollRechts_Scrolling = false;
      FScrollUnten_Scrolling = false;
      FScrollbarlocked = false;
      ReSet_ScrollParams();
    }
    if (du != 0 || dr != 0) {
      Move(-dx, dy, 0);
      Invalidate();
    }
  } catch (const std::exception&) {
    // A scroll that cannot be computed moves nothing.
  }
}

// Derives visibility and position of the bars from where the drawing's corners fall on the screen.
// The handlers are off so that setting a position does not come back as a scroll and move the
// camera.
void TCAD_View::ReSet_ScrollParams() {
  TScrollHandlersDetached detached(FScrollBarRechts, FScrollBarUnten);
  const Matrix ocs = GetCurrentOCS();
  if (FBuffer.RenderingContext == nullptr) return;
  const int w = FViewerWidth;
  const int h = FViewerHeight;
  const double cx = double(w / 2);
  const double cy = double(h / 2);
  if (!UpdateLimit) return;
  TCAD_ViewDimensions limits;
  UpdateLimit(false, limits);
  const TPointList corners = limits.GetCubePoints();
  double minX = 2147483647.0, minY = 2147483647.0, maxX = -2147483647.0, maxY = -2147483647.0;
  if (FScrollsVisible) {
    for (const TPoint3D& corner : corners) {
      const TPoint s = CAD_to_Screen(corner, &ocs);
      minX = std::min(minX, double(s.X));
      maxX = std::max(maxX, double(s.X));
      minY = std::min(minY, double(s.Y));
      maxY = std::max(maxY, double(s.Y));
    }
    // Including the view centre keeps it between the extremes, which holds the computed position
    // within 0 to 1000 even when the drawing lies wholly to one side.
    minX = std::min(minX, cx);
    maxX = std::max(maxX, cx);
    minY = std::min(minY, cy);
    maxY = std::max(maxY, cy);
    // A bar is hidden only while both extremes lie in the middle 80 percent, for instance between
    // 100 and 900 of 1000 pixels.
    auto inside = [](double v, int size) { return v >= 0.1 * size && v <= 0.9 * size; };
    FScrollBarUnten.Visible = !(inside(minX, w) && inside(maxX, w));
    if (FScrollBarUnten.Visible != FScrollPanelUnten.Visible) SetVisibleZoomButtons(VisibleZoomButtons());
    FScrollBarRechts.Visible = !(inside(minY, h) && inside(maxY, h));
    if (FScrollBarRechts.Visible != FScrollPanelRechts.Visible) FScrollPanelRechts.Visible = FScrollBarRechts.Visible;
  }
  // 1000 − trunc(1000 / d · (max − centre)); a value without an integer leaves the bar alone.
  auto position = [](double aMin, double aMax, double aCentre, TCADScrollBar& aBar) {
    double d = aMax - aMin;
    // Avoids dividing by zero when the extremes coincide.
    if (d < 1e-10) d = 1;
    // For extremes 0 and 800 and centre 300: 1000 / 800 · 500 = 625, which gives position 375.
    const double v = 1000.0 - std::trunc(1000.0 / d * (aMax - aCentre));
    // Clamped before the cast, since converting a double outside the range of int is undefined.
    if (std::isfinite(v)) aBar.SetPosition(int(std::clamp(v, -1.0, 1001.0)));
  };
  if (FScrollBarUnten.Visible) position(minX, maxX, cx, FScrollBarUnten);
  if (FScrollBarRechts.Visible) position(minY, maxY, cy, FScrollBarRechts);
}

}  // namespace korvant
