// The zoom, pan and rotate tool and the mouse interaction, driven by synthetic mouse events with
// a scripted host (buttons held, cursor shapes) on a recorded view.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/cad_document/ToolTestSupport.h"

using namespace korvant;
using testsupport::TToolDocument;
using TCursorState = TMouseInteraction::TCursorState;

namespace {

TEST(CADZoomTool, WindowFactor) {
  struct Case {
    int W, H, w, h;
    double Factor;
  };
  const Case cases[] = {
      {400, 400, 200, 100, 2.0},  // fx 2, fy 4; 400 >= 100 · 2: fx
      {400, 400, 100, 200, 2.0},  // fx 4, fy 2; 400 < 200 · 4: fy
      {400, 400, 0, 100, 1.0},    // corners sharing an x: no division
      {400, 400, 100, 0, 1.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(TCAD_Zoom::WindowFactor(c.W, c.H, c.w, c.h), c.Factor) << c.w << " x " << c.h;
}

// A drawing of 100 × 40 fitted into a 400 × 400 viewer.
struct TZoomScene : TToolDocument {
  TZoomScene() : TToolDocument(400, 400) {
    AddQuad(*doc.CurrentConstruction(), {0, 0, 0}, {100, 40, 0});
    Frame();
  }
  TCAD_Zoom& zoom() { return doc.Zoom(); }
  void Down(TMouseButton b, int x, int y) {
    host->Held.push_back(b);
    doc.DoCADViewMouseDown(nullptr, b, 0, x, y);
  }
  void Move(int x, int y, int aShift = 0) { doc.DoCADViewMouseMove(nullptr, aShift, x, y); }
  void Up(TMouseButton b, int x, int y) {
    std::erase(host->Held, b);
    doc.DoCADViewMouseUp(nullptr, b, 0, x, y);
  }
};

TEST(CADZoomTool, WindowZoomByClicksAndItsCancel) {
  TZoomScene s;
  s.doc.FangTool().SetSearchType(TCADSearch_Type::ftObject);
  const float scale = s.View().ClientAreaCamera().SceneScale;
  s.zoom().ZoomFenster_Start();
  EXPECT_TRUE(s.View().Button(btnZoomFenster).Down);
  EXPECT_EQ(s.doc.FangTool().SearchType(), TCADSearch_Type::ftNone);
  s.Down(TMouseButton::mbLeft, 100, 100);
  EXPECT_EQ(s.zoom().ZoomStatus(), TCADZoom_Status::zsWindow_TO);
  // Released where it was pressed: the window stays open.
  s.Up(TMouseButton::mbLeft, 100, 100);
  EXPECT_EQ(s.zoom().ZoomStatus(), TCADZoom_Status::zsWindow_TO);
  s.Move(300, 200);
  s.gl.ClearCalls();
  s.View().Render(s.rci);
  EXPECT_EQ(s.gl.Count("Begin"), 2u);  // the quad and the band
  s.Down(TMouseButton::mbLeft, 300, 200);
  EXPECT_EQ(s.zoom().ZoomStatus(), TCADZoom_Status::zsNothing);
  EXPECT_DOUBLE_EQ(s.zoom().LastWindowFactor(), 2.0);
  EXPECT_NEAR(s.View().ClientAreaCamera().SceneScale, scale * 2.0f, 1e-4 * scale);
  EXPECT_EQ(s.doc.FangTool().SearchType(), TCADSearch_Type::ftObject);
  EXPECT_FALSE(s.View().Button(btnZoomFenster).Down);

  // A drag completes the window too.
  s.zoom().ZoomFenster_Start();
  s.Down(TMouseButton::mbLeft, 50, 50);
  s.Up(TMouseButton::mbLeft, 150, 250);
  EXPECT_EQ(s.zoom().ZoomStatus(), TCADZoom_Status::zsNothing);

  // Cancelled while spanning: the options come back once, both buttons are up.
  s.doc.FangTool().SetSearchType(TCADSearch_Type::ftEntities);
  s.zoom().ZoomFenster_Start();
  s.Down(TMouseButton::mbLeft, 10, 10);
  s.View().Button(btnPan).Down = true;
  EXPECT_EQ(s.doc.FangStack().Count(), 1);
  s.zoom().Zoom_Cancel();
  EXPECT_EQ(s.doc.FangStack().Count(), 0);
  EXPECT_EQ(s.doc.FangTool().SearchType(), TCADSearch_Type::ftEntities);
  EXPECT_EQ(s.zoom().ZoomStatus(), TCADZoom_Status::zsNothing);
  EXPECT_FALSE(s.View().Button(btnZoomFenster).Down);
  EXPECT_FALSE(s.View().Button(btnPan).Down);
}

TEST(CADZoomTool, ZoomToConstructions) {
  TZoomScene s;
  TCAD_Zoom& zoom = s.zoom();
  // s = 1 / (0.154 ln 100 − 0.1) = 1 / (0.154 · 4.605170 − 0.1) = 1 / 0.609196 = 1.641507.
  EXPECT_NEAR(TCAD_Zoom::MarginFactor(100), 1.6415, 1e-4);
  for (std::uint16_t b : {0, 1}) EXPECT_DOUBLE_EQ(TCAD_Zoom::MarginFactor(b), TCAD_Zoom::MarginFactor(2));
  EXPECT_TRUE(std::isfinite(TCAD_Zoom::MarginFactor(2)));

  TIntegerList one;
  one.NewItem(s.doc.CurrentConstruction()->ID());
  zoom.Zoom_SelectedNew(&one);
  // Extents X [0, 100], Y [0, 40] about the centre (50, 20), times 1.641507.
  EXPECT_NEAR(zoom.LastZoomMin().x, 50 - 50 * 1.641507, 1e-4);
  EXPECT_NEAR(zoom.LastZoomMax().x, 50 + 50 * 1.641507, 1e-4);
  EXPECT_NEAR(zoom.LastZoomMin().y, 20 - 20 * 1.641507, 1e-4);
  EXPECT_NEAR(zoom.LastZoomMax().y, 20 + 20 * 1.641507, 1e-4);

  // Only with the detail zoom on.
  const float before = s.View().ClientAreaCamera().SceneScale;
  s.View().ClientAreaCamera().SceneScale = before * 3;
  zoom.Zoom_Selected(&one, true);
  EXPECT_EQ(s.View().ClientAreaCamera().SceneScale, before * 3);

  // Nothing with entities (an empty list, an empty construction, an unknown ID): everything.
  zoom.Zoom_Alles();
  const float all = s.View().ClientAreaCamera().SceneScale;
  TIntegerList nothing;
  nothing.NewItem(s.NewConstruction("Empty")->ID());
  nothing.NewItem(-999);
  for (const TIntegerList* list : {static_cast<const TIntegerList*>(&nothing), static_cast<const TIntegerList*>(nullptr)}) {
    s.View().ClientAreaCamera().SceneScale = all * 5;
    zoom.Zoom_SelectedNew(list);
    EXPECT_FLOAT_EQ(s.View().ClientAreaCamera().SceneScale, all);
  }
}

TEST(CADZoomTool, LimitedRotationClampsTheAccumulatedAngle) {
  TZoomScene s;
  TMouseInteraction& mi = s.zoom().MouseInteraction();
  mi.EnableRotateXZ(-60, 30, -3600, 3600, 1, TMouseButton::mbRight);
  EXPECT_EQ(s.zoom().RotateNewAxis2, (TPoint3D{0, 0, 1}));
  s.Down(TMouseButton::mbRight, 100, 300);
  EXPECT_EQ(s.zoom().ZoomStatus(), TCADZoom_Status::zsRotateNew);
  EXPECT_EQ(mi.CurrentState(), TCursorState::csRotateLimited);
  // 200 pixels up: 0.6 · 1 · 200 = 120 degrees, clamped to the upper bound 30.
  s.Move(100, 100);
  EXPECT_DOUBLE_EQ(s.zoom().RotateNewCurrentAngle1, 30.0);
  EXPECT_DOUBLE_EQ(s.zoom().RotateNewCurrentAngle2, 0.0);
  const TGLMatrixf tilted = s.View().RootGLObject().LocalMatrix();
  s.Move(100, 0);
  EXPECT_DOUBLE_EQ(s.zoom().RotateNewCurrentAngle1, 30.0);
  EXPECT_EQ(s.View().RootGLObject().LocalMatrix(), tilted);
  s.Up(TMouseButton::mbRight, 100, 0);
  EXPECT_EQ(s.zoom().ZoomStatus(), TCADZoom_Status::zsNothing);
  EXPECT_EQ(mi.CurrentState(), TCursorState::csNone);

  // A move with no button held ends a drag that is not sticky.
  s.Down(TMouseButton::mbRight, 0, 0);
  s.host->Held.clear();
  s.Move(0, 5);
  EXPECT_EQ(s.zoom().ZoomStatus(), TCADZoom_Status::zsNothing);
  s.zoom().RotateNew_ResetAngles();
  EXPECT_EQ(s.zoom().RotateNewCurrentAngle1, 0.0);
}

TEST(CADZoomTool, OneAxisRotationAndBindings) {
  TZoomScene s;
  TMouseInteraction& mi = s.zoom().MouseInteraction();
  mi.EnableRotate(TRotateNewMode::rmXorY, TMouseButton::mbRight);
  s.Down(TMouseButton::mbRight, 50, 50);
  EXPECT_EQ(mi.CurrentState(), TCursorState::csRotateXorYPending);
  s.Move(53, 53);  // a tie goes to Y
  EXPECT_EQ(s.zoom().RotateNewDirection(), TRotateNewDirection::rdY);
  EXPECT_EQ(mi.CurrentState(), TCursorState::csRotateY);
  s.Move(53, 90);  // the direction holds
  EXPECT_EQ(s.zoom().RotateNewDirection(), TRotateNewDirection::rdY);
  s.Up(TMouseButton::mbRight, 53, 90);

  // One button bound to both: rotation wins.
  mi.EnablePan(TMouseButton::mbMiddle);
  mi.EnableRotate(TRotateNewMode::rmXandY, TMouseButton::mbMiddle);
  s.Down(TMouseButton::mbMiddle, 10, 10);
  EXPECT_EQ(s.zoom().ZoomStatus(), TCADZoom_Status::zsRotateNew);
  s.Up(TMouseButton::mbMiddle, 10, 10);

  // The buttons survive EnablePanAndRotate; DisableRotate keeps pan and the pending cursor.
  mi.EnablePanAndRotate();
  EXPECT_EQ(mi.PanMouseButton, TMouseButton::mbMiddle);
  EXPECT_EQ(mi.RotationMouseButton, TMouseButton::mbMiddle);
  EXPECT_EQ(mi.RotationMode, TRotateNewMode::rmXorY);
  mi.UpdateCursors.Include(TCursorState::csRotateXorYPending);
  mi.DisableRotate();
  EXPECT_TRUE(mi.UpdateCursors.Contains(TCursorState::csPan));
  EXPECT_TRUE(mi.UpdateCursors.Contains(TCursorState::csRotateXorYPending));
  EXPECT_FALSE(mi.UpdateCursors.Contains(TCursorState::csRotateX));
  EXPECT_FALSE(mi.BindActions.Contains(TMouseInteraction::TButtonAction::baRotate));
}

TEST(CADZoomTool, StateNotificationsCursorsAndAxes) {
  TZoomScene s;
  TMouseInteraction& mi = s.zoom().MouseInteraction();
  std::vector<std::pair<TCursorState, TCursorState>> told;
  mi.OnCurrentStateChanged = [&](TCursorState o, TCursorState n) { told.emplace_back(o, n); };

  // Nothing in UpdateCursors: the cursor is never touched.
  mi.SetCurrentState(TCursorState::csPan);
  EXPECT_EQ(s.host->CursorSets, 0);
  EXPECT_EQ(s.host->CaptureReleases, 0);
  ASSERT_EQ(told.size(), 1u);  // csNone → csPan is told

  // Sticky rotation: leaving a rotation state is not told.
  mi.EnablePan(TMouseButton::mbLeft);
  mi.EnableRotate(TRotateNewMode::rmXorY, TMouseButton::mbRight);
  s.zoom().RotateNew_Activate(true);
  EXPECT_EQ(mi.CurrentState(), TCursorState::csRotateXorYPending);
  mi.SetCurrentState(TCursorState::csRotateX);
  EXPECT_EQ(s.host->Shape, TCADCursor::crSizeNS);
  EXPECT_TRUE(s.View().ShowCameraAxes());
  const std::size_t before = told.size();
  mi.SetCurrentState(TCursorState::csNone);
  EXPECT_EQ(told.size(), before);
  EXPECT_EQ(s.host->Shape, TCADCursor::crDefault);
  EXPECT_FALSE(s.View().ShowCameraAxes());
  mi.SetCurrentState(TCursorState::csNone);  // the same state: nothing
  EXPECT_EQ(told.size(), before);
  s.zoom().RotateNew_Deactivate();

  mi.SetCurrentState(TCursorState::csPan);
  EXPECT_EQ(told.back(), (std::pair{TCursorState::csNone, TCursorState::csPan}));
  EXPECT_EQ(s.host->Shape, TCADCursor::crSizeAll);
  EXPECT_GT(s.host->CaptureReleases, 0);
}

TEST(CADZoomTool, ButtonPanAndRotate) {
  TZoomScene s;
  s.host->Shape = TCADCursor::crSizeWE;
  s.zoom().Pan_Start();
  EXPECT_EQ(s.host->Shape, TCADCursor::crHandPoint);
  s.Down(TMouseButton::mbLeft, 10, 10);
  EXPECT_EQ(s.zoom().ZoomStatus(), TCADZoom_Status::zsPan_TO);
  EXPECT_EQ(s.View().ViewStatus(), TCADViewStatus::vsPan);
  s.Up(TMouseButton::mbLeft, 10, 10);
  s.Down(TMouseButton::mbLeft, 30, 10);
  EXPECT_EQ(s.zoom().ZoomStatus(), TCADZoom_Status::zsNothing);
  EXPECT_EQ(s.host->Shape, TCADCursor::crSizeWE);
  EXPECT_EQ(s.doc.FangStack().Count(), 0);

  s.zoom().Rotate_Start();
  s.Down(TMouseButton::mbLeft, 10, 10);
  EXPECT_EQ(s.zoom().ZoomStatus(), TCADZoom_Status::zsRotate_TO);
  s.Move(40, 10, ssLeft);
  s.Up(TMouseButton::mbLeft, 40, 10);
  EXPECT_EQ(s.zoom().ZoomStatus(), TCADZoom_Status::zsNothing);
  EXPECT_EQ(s.doc.FangStack().Count(), 0);  // restored once
}

// A construction that fits the view is panned to its middle; IDs naming nothing are skipped.
TEST(CADZoomTool, PanToConstructions) {
  TZoomScene s;
  TUniversalCADObject* small = s.NewConstruction("Small");
  s.AddQuad(*small, {90, 30, 0}, {100, 40, 0});
  TIntegerList list;
  list.NewItem(-999);
  list.NewItem(small->ID());
  s.zoom().Pan_ToConstructions(&list);
  s.View().Render(s.rci);
  const TPoint centre = s.Pixel({95, 35, 0});
  EXPECT_NEAR(centre.X, s.View().ViewerWidth() / 2, 1);
  EXPECT_NEAR(centre.Y, s.View().ViewerHeight() / 2, 1);
}

}  // namespace
