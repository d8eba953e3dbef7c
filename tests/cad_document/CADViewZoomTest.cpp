#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "cad/CADTypes.h"
#include "cad/entities/tables/CADSpaces.h"
#include "tests/cad_document/ViewTestSupport.h"

using namespace korvant;
using korvant::testsupport::TRecordedView;

TEST(TCADViewZoom, LargerThenSmallerRestoresTheScaleAndPushesTwoViews) {
  TRecordedView f;
  int cancels = 0;
  f.view.OnCancelZoom = [&](void*) { ++cancels; };
  f.view.Zoom_Groesser(nullptr);
  EXPECT_FLOAT_EQ(f.view.ClientAreaCamera().SceneScale, 1.25f);
  f.view.Zoom_Kleiner(nullptr);
  EXPECT_EQ(f.view.ClientAreaCamera().SceneScale, 1.0f) << "1.25 x 0.8 in single precision";
  EXPECT_EQ(f.view.ClientAreaCamera().Viewmemory().Count(), 2);
  EXPECT_EQ(cancels, 2);
}

TEST(TCADViewZoom, PreviousViewNeedsTwoStoredViewsAndTakesTheNewest) {
  TRecordedView f;
  TCADCamera& camera = f.view.ClientAreaCamera();
  camera.SceneScale = 1;
  f.view.Zoom(2);  // stores scale 1
  f.view.Zoom_Vorher();
  EXPECT_FLOAT_EQ(camera.SceneScale, 2.0f) << "one stored view: nothing happens";
  EXPECT_EQ(camera.Viewmemory().Count(), 1);
  camera.Position[0] = 7;
  f.view.Zoom(3);  // stores scale 2 at x 7
  camera.Position[0] = 9;
  f.view.Zoom(0.5);  // stores scale 6 at x 9
  ASSERT_EQ(camera.Viewmemory().Count(), 3);
  f.view.Zoom_Vorher();
  EXPECT_FLOAT_EQ(camera.SceneScale, 6.0f);
  EXPECT_FLOAT_EQ(camera.Position[0], 9.0f);
  EXPECT_EQ(camera.Viewmemory().Count(), 2);
}

TEST(TCADViewZoom, FitAllInParallelProjection) {
  // Limits X [0, 200], Y [0, 100] in a 400 x 200 viewer: 0.5 before the margin; bias 1, margin 5 %:
  // 0.95 x 0.5 = 0.475, the camera over the middle (100, 50).
  TRecordedView f;
  TZoomMarginScope margin(DefaultZoomMarginPercent);
  f.view.ScrollBarUnten().SetPosition(100);
  f.view.Zoom_Alles(nullptr);
  TCADCamera& camera = f.view.ClientAreaCamera();
  EXPECT_FLOAT_EQ(camera.SceneScale, 0.475f);
  EXPECT_FLOAT_EQ(camera.FocalLength, 1.0f);
  EXPECT_FLOAT_EQ(camera.Position[0], 100.0f);
  EXPECT_FLOAT_EQ(camera.Position[1], 50.0f);
  EXPECT_EQ(f.view.ScrollPosUnten(), 500) << "the fit centres the bars";
  EXPECT_EQ(camera.Viewmemory().Count(), 1);
  EXPECT_EQ(f.view.PaintLock(), 0);
  EXPECT_FALSE(f.view.Buffer().Updating());
  EXPECT_TRUE(f.view.ScrollBarUnten().OnScroll) << "the handlers are back";

  // A box fit without a known space: no corner counts and the limits stay at their start values
  // (minima 2147483647, maxima -2147483647): centred on 0 with a vanishing scale.
  f.view.Zoom_Selected(nullptr, {0, 0, 0}, {10, 10, 0});
  EXPECT_FLOAT_EQ(camera.Position[0], 0.0f);
  EXPECT_LT(std::abs(camera.SceneScale), 1e-7f);
  // The model space fits its box: 40 x 20 in 400 x 200 → 100 / 40 = 2.5, no margin.
  TCAD_ModelSpace model;
  f.view.Zoom_Selected(&model, {0, 0, 0}, {40, 20, 0});
  EXPECT_FLOAT_EQ(camera.SceneScale, 2.5f);
  EXPECT_FLOAT_EQ(camera.Position[0], 20.0f);
  f.view.Zoom_SelectedNew(&model, {0, 0, 0}, {80, 40, 0});
  EXPECT_FLOAT_EQ(camera.SceneScale, 1.25f);
  EXPECT_FLOAT_EQ(camera.Position[1], 20.0f);
}

TEST(TCADViewZoom, AFailingFitRestoresHandlersAndUpdates) {
  TRecordedView f;
  f.view.UpdateLimit = [](bool, TCAD_ViewDimensions&) { throw std::runtime_error("no limits"); };
  EXPECT_THROW(f.view.Zoom_Alles(nullptr), std::runtime_error);
  EXPECT_EQ(f.view.PaintLock(), 0);
  EXPECT_FALSE(f.view.Buffer().Updating());
  EXPECT_TRUE(f.view.ScrollBarUnten().OnScroll);
  EXPECT_TRUE(f.view.ScrollBarRechts().OnScroll);
}

TEST(TCADViewZoom, FitAllInPerspectiveFillsTheViewerLessTheMargin) {
  TRecordedView f;
  TCADCamera& camera = f.view.ClientAreaCamera();
  TZoomMarginScope margin(DefaultZoomMarginPercent);
  camera.CameraStyle = TGLCameraStyle::csPerspective;
  f.view.SetCameraFocallength(100);
  f.Frame();
  // The factor comes from the last frame's projection, so the fit is exact when the focal length
  // was already the view's. The margin counts twice: 0.95 · 0.95 · 400 = 361 pixels for the
  // drawing's 200 units (which have the viewer's proportions).
  f.view.Zoom_Alles(nullptr);
  EXPECT_FLOAT_EQ(camera.FocalLength, 100.0f);
  f.Frame();
  const TPoint lo = f.view.CAD_to_Screen({0, 0, 0}, nullptr);
  const TPoint hi = f.view.CAD_to_Screen({200, 100, 0}, nullptr);
  EXPECT_NEAR((lo.X + hi.X) / 2.0, 200, 1);
  EXPECT_NEAR((lo.Y + hi.Y) / 2.0, 100, 1);
  EXPECT_NEAR(hi.X - lo.X, 361, 2);
  EXPECT_NEAR(lo.Y - hi.Y, 180.5, 2);
}

TEST(TCADViewScroll, BarsFollowTheDrawingOnScreen) {
  TRecordedView f;
  TCADCamera& camera = f.view.ClientAreaCamera();
  // Scale 0.25: 400 world units across 400 pixels; the drawing covers x [100, 300], y [50, 150]:
  // inside the middle 80 % both ways, so neither bar shows.
  camera.SceneScale = 0.25f;
  camera.Position = {100, 50, 1000, 1};
  f.Frame();
  f.view.ReSet_ScrollParams();
  EXPECT_FALSE(f.view.ScrollBarUnten().Visible);
  EXPECT_FALSE(f.view.ScrollBarRechts().Visible);
  EXPECT_FALSE(f.view.ScrollPanelRechts().Visible);

  // Scale 1: 4 pixels a unit, x [-200, 600] with the centre at 200:
  // 1000 - trunc(1000 / 800 · (600 - 200)) = 500; y [-100, 300] with the centre 100: 500.
  camera.SceneScale = 1.0f;
  f.Frame();
  f.view.ReSet_ScrollParams();
  EXPECT_TRUE(f.view.ScrollBarUnten().Visible);
  EXPECT_TRUE(f.view.ScrollBarRechts().Visible);
  EXPECT_EQ(f.view.ScrollPosUnten(), 500);
  EXPECT_EQ(f.view.ScrollPosRechts(), 500);
  // Camera 50 units right: the drawing 200 pixels left, x [-400, 400]: 1000 - trunc(1000/800 · 200) = 750.
  camera.Position[0] = 150;
  f.Frame();
  f.view.ReSet_ScrollParams();
  EXPECT_EQ(f.view.ScrollPosUnten(), 750);
}

TEST(TCADViewScroll, ScrollingMovesTheCameraByTheLimitsPerThousand) {
  struct Case {
    bool horizontal;
    int to;
    float dx, dy;
  };
  // X [0, 200]: 100 steps right → +20 in X. Y [0, 100]: 100 steps down → -10 in Y.
  const Case cases[] = {{true, 600, 20, 0}, {true, 450, -10, 0}, {false, 600, 0, -10}, {false, 300, 0, 20}};
  for (const Case& c : cases) {
    TRecordedView f;
    TCADScrollBar& bar = c.horizontal ? f.view.ScrollBarUnten() : f.view.ScrollBarRechts();
    bar.Scroll(TScrollCode::scTrack, c.to);
    EXPECT_TRUE(f.view.Scrollbarlocked());
    EXPECT_FLOAT_EQ(f.view.ClientAreaCamera().Position[0], c.dx) << c.to;
    EXPECT_FLOAT_EQ(f.view.ClientAreaCamera().Position[1], c.dy) << c.to;
    EXPECT_EQ(bar.Position(), c.to);
    bar.Scroll(TScrollCode::scEndScroll, c.to);
    EXPECT_FALSE(f.view.Scrollbarlocked());
  }
}

TEST(TCADViewScroll, WithoutAContextTheBarsStayAsTheyAre) {
  TRecordedView f;
  f.view.ScrollBarUnten().SetPosition(123);
  f.view.ScrollBarRechts().Visible = false;
  f.view.ReSet_ScrollParams();
  EXPECT_EQ(f.view.ScrollPosUnten(), 123);
  EXPECT_FALSE(f.view.ScrollBarRechts().Visible);
  EXPECT_TRUE(f.view.ScrollBarUnten().Visible);
  f.view.CenterPicture();
  EXPECT_EQ(f.view.ScrollPosUnten(), 500);
  f.view.ScrollBarUnten().SetPosition(5000);
  EXPECT_EQ(f.view.ScrollPosUnten(), 1000);
}
