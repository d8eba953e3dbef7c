/*
 * Checks the CAD view without a real GL context: frames go to a recorder whose calls can be
 * counted, and the recorded view also counts invalidations. The tests cover the strip of buttons
 * and bars, nested updates, the lock, orientation, conversion between pixels and drawing, frame
 * events, lights and panning. Conversions rest on the projection stored by the last frame, so a
 * test calls Frame first and again after changing the camera style. The default recorded viewer
 * measures 400 x 200 pixels, which the expected numbers build on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "cad/CADUtilities.h"
#include "tests/cad_document/ViewTestSupport.h"

using namespace korvant;
using korvant::testsupport::TRecordedView;

namespace {

// Both coordinates get this value when a point cannot be converted. One coordinate alone can also
// reach it by clamping, as for x = -1e12, which gives (-2147483647, 100); a caller must therefore
// look at both.
constexpr std::int32_t Off = -2147483647;

// Elements are compared with an absolute tolerance, since the rotations pass through
// single-precision matrices and seldom give exact zeros and ones.
bool SameMatrix(const Matrix& a, const Matrix& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::abs(a.val[r][c] - b.val[r][c]) > 1e-6) return false;
  return true;
}

bool IsIdentity(const TArcMatrix& m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::abs(m[i][j] - (i == j ? 1.0f : 0.0f)) > 1e-6f) return false;
  return true;
}

// A drag across the ball, so that the arcball holds a rotation.
void TurnArcball(TArcball& a) {
  // The first move, made before the drag begins, sets the starting point; here it is the centre of
  // a 400 x 200 viewer. Update then turns the distance to the second point into the rotation,
  // which stays after EndDrag.
  a.MouseMove(200, 100);
  a.BeginDrag();
  a.MouseMove(260, 130);
  a.Update();
  a.EndDrag();
}

}  // namespace

TEST(TCADViewLayout, ButtonsPackFromTheLeftAndTheBarFollowsAtNineteenPixelsEach) {
  TCAD_View view;
  // 511 is 2^9 - 1: one bit for each of the nine buttons, all set at the start.
  EXPECT_EQ(view.VisibleZoomButtons(), 511);
  EXPECT_DOUBLE_EQ(view.ZoomSchrittweite(), 1.25);
  EXPECT_FLOAT_EQ(view.CameraFocallength(), 100.0f);
  // 500 is the middle of the bars' range, which ends at 1000.
  EXPECT_EQ(view.ScrollPosRechts(), 500);
  EXPECT_EQ(view.ScrollPosUnten(), 500);
  EXPECT_EQ(TCADScrollBar::LargeChange, 917);

  // The mask switches buttons by bit, and the visible ones close up without gaps at 15 pixels
  // each. The bar's start is reckoned separately, at 19 pixels for each visible button plus one:
  // 95 with four buttons, 19 with none.
  view.SetVisibleZoomButtons(1 + 4 + 8 + 16);
  EXPECT_EQ(view.VisibleZoomButtons(), 29);
  const auto& b = view.Buttons();
  EXPECT_EQ(b[btnZoomAlles].Left, 0);
  EXPECT_EQ(b[btnZoomFenster].Left, 15);
  EXPECT_EQ(b[btnZoomGroesser].Left, 30);
  EXPECT_EQ(b[btnZoomKleiner].Left, 45);
  for (int hidden : {btnZoomVorher, btnPan, btnRotate, btnOrigin, btnSpecial}) EXPECT_FALSE(b[hidden].Visible) << hidden;
  EXPECT_EQ(view.ScrollBarUnten().Left, 95) << "19 x (4 + 1)";

  view.SetVisibleZoomButtons(0);
  EXPECT_TRUE(view.ScrollPanelUnten().Visible) << "the bars still need the strip";
  EXPECT_EQ(view.ScrollBarUnten().Left, 19);
  // The lower strip disappears once it has neither buttons nor a bar to carry.
  view.SetScrollsVisible(false);
  view.SetVisibleZoomButtons(0);
  EXPECT_FALSE(view.ScrollPanelUnten().Visible);
  EXPECT_FALSE(view.ScrollPanelRechts().Visible);
  EXPECT_FALSE(view.ScrollBarUnten().Visible);
}

TEST(TCADViewLayout, HintsGlyphsAndGroupsOfTheStrip) {
  TCAD_View view;
  const auto& b = view.Buttons();
  // The texts are compared byte by byte, umlauts included, so this source and the view's must be
  // compiled with the same string encoding.
  EXPECT_EQ(b[btnZoomAlles].Hint, "Zoom Alles|Komplette Zeichnung anzeigen");
  EXPECT_EQ(b[btnZoomFenster].Hint, "Zoom Fenster|Darstellung eines wählbaren Bereiches");
  EXPECT_EQ(b[btnZoomGroesser].Hint, "Zoom größer|Vergrößerung der Ansicht");
  EXPECT_EQ(b[btnRotate].Hint, "Rotation|Rotation um X-,Y- und Z-Achse");
  EXPECT_EQ(b[btnOrigin].Hint, "Zoom Original");
  EXPECT_EQ(b[btnSpecial].Hint, "Zoom Ankerplatte");
  EXPECT_EQ(b[btnRotate].Glyph, "ZOOMROTATENEU");
  EXPECT_EQ(b[btnZoomFenster].GroupIndex, 1);
  EXPECT_EQ(b[btnPan].GroupIndex, 2);
  EXPECT_EQ(b[btnRotate].GroupIndex, 3);
  EXPECT_EQ(b[btnZoomAlles].GroupIndex, 0);
}

TEST(TCADViewLayout, ButtonClicksPushTheViewWhereTheyChangeIt) {
  TCAD_View view;
  std::vector<std::string> log;
  view.OnCancelZoom = [&](void*) { log.push_back("cancel"); };
  view.OnZoomFensterClick = [&](void* s) { log.push_back(s == &view ? "fenster(view)" : "fenster(?)"); };
  // The senders differ: the window zoom passes the view, while this event passes the address of
  // the button itself.
  view.OnZoomAllesBtnClick = [&](void* s) { log.push_back(s == &view.Buttons()[btnZoomAlles] ? "alles(button)" : "alles(?)"); };
  view.OnZoomOriginBtnClick = [&](void*) { log.push_back("origin"); };
  view.ClickButton(btnZoomFenster);
  view.ClickButton(btnZoomAlles);
  view.ClickButton(btnOrigin);
  // Just the window zoom raises the cancel event, and it does so before its own event, so a
  // running zoom is ended before the new one starts.
  EXPECT_EQ(log, (std::vector<std::string>{"cancel", "fenster(view)", "alles(button)", "origin"}));
  EXPECT_EQ(view.ClientAreaCamera().Viewmemory().Count(), 2) << "Fenster and Origin push, Alles does not";
}

TEST(TCADViewLayout, ResizeGivesTheViewerWhatTheStripsLeaveAndKeepsTheArcballOnlyAtTheSameSize) {
  TRecordedView f(400, 200);
  EXPECT_EQ(f.view.ViewerWidth(), 400);
  EXPECT_EQ(f.view.ViewerHeight(), 200);
  EXPECT_EQ(f.view.Buffer().Width(), 400);
  EXPECT_EQ(f.view.ScrollBarUnten().Width, 400 - f.view.ScrollBarUnten().Left);
  TArcball& arcball = f.view.ClientAreaCamera().Arcball();
  EXPECT_FLOAT_EQ(arcball.XRadius(), 200.0f);
  TurnArcball(arcball);
  // Without a real rotation here, the two checks after the resizes would say nothing.
  ASSERT_FALSE(IsIdentity(arcball.Matrix()));
  f.view.Resize(400 + TRecordedView::Bar, 200 + TRecordedView::Bar);
  EXPECT_FALSE(IsIdentity(arcball.Matrix())) << "same size: the rotation stays";
  // Resize takes the outer size including the strips, so the viewer becomes smaller than 300 x 200
  // and differs in both directions.
  f.view.Resize(300, 200);
  EXPECT_TRUE(IsIdentity(arcball.Matrix())) << "another size: the ball starts afresh";
}

TEST(TCADViewUpdate, NestedUpdatesInvalidateOnceAtTheEnd) {
  TRecordedView f;
  // Counts are compared with this value because setting up the view may already have invalidated
  // it.
  const int before = f.invalidations;
  f.view.BeginUpdate();
  f.view.BeginUpdate();
  f.view.EndUpdate();
  EXPECT_EQ(f.invalidations, before);
  f.view.Paint();
  EXPECT_EQ(f.invalidations, before) << "no painting while updates nest";
  f.view.EndUpdate();
  EXPECT_EQ(f.invalidations, before + 1);
  f.view.EndUpdate();  // unbalanced: ignored
  EXPECT_EQ(f.view.PaintLock(), 0);
  f.view.Paint();
  // One invalidation came from the outer EndUpdate and one from this Paint. The unbalanced
  // EndUpdate added none and did not push the lock below 0.
  EXPECT_EQ(f.invalidations, before + 2);
  EXPECT_EQ(f.view.EraseBackground(), -1);
}

TEST(TCADViewLock, TryLockSucceedsOnlyOnAFreeView) {
  TCAD_View view;
  ASSERT_TRUE(view.TryLock());
  // It starts as true so that the false checked below must have been written by the thread.
  bool otherThread = true;
  std::thread([&] { otherThread = view.TryLock(); }).join();
  EXPECT_FALSE(otherThread);
  EXPECT_FALSE(view.TryLock()) << "the holder too gets false";
  // TryLock refuses even the holder, whereas Lock nests. The view is now locked twice and needs
  // two UnLock calls before another thread can have it.
  view.Lock();  // re-entrant for the holder
  view.UnLock();
  view.UnLock();
  std::thread([&] {
    otherThread = view.TryLock();
    // The thread that got the lock has to give it back itself; otherwise the Lock below would wait
    // for ever.
    if (otherThread) view.UnLock();
  }).join();
  EXPECT_TRUE(otherThread);
  // GetCurrentOCS takes the lock: from another thread it waits for the holder.
  view.Lock();
  bool done = false;
  std::thread reader([&] {
    view.GetCurrentOCS();
    done = true;
  });
  // The pause gives the reader time to reach the lock. A slow start leaves done false as well, so
  // it cannot fail the check. With a working lock, done needs no atomic: it is read before UnLock
  // and after join, and written in between.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done);
  view.UnLock();
  reader.join();
  EXPECT_TRUE(done);
}

TEST(TCADViewMessages, TheStopMessageSetsTheEventAndIsNotPassedOn) {
  TCAD_View view;
  // The event is shared by the whole process, not held by the view, so it is reset before the test
  // and again at its end for the tests that follow.
  DWStopDrawingEvent().Reset();
  EXPECT_FALSE(view.WndProc(DWStopDrawingMessage() + 1));
  EXPECT_FALSE(DWStopDrawingEvent().IsSet());
  EXPECT_TRUE(view.WndProc(DWStopDrawingMessage()));
  EXPECT_TRUE(DWStopDrawingEvent().IsSet());
  DWStopDrawingEvent().Reset();
}

TEST(TCADViewOrientation, OrientationCommandsRefitTheCameraAndRefreshTheOCS) {
  TRecordedView f;
  TCADCamera& camera = f.view.ClientAreaCamera();
  // rotO turns nothing, yet re-fits the camera and reads the orientation anew.
  f.view.RootGLObject().Pitch(90);
  // A value the fit must overwrite; finding 1000 afterwards shows that the camera was set anew.
  camera.Position[2] = 5;
  // Turning the root directly does not refresh the stored OCS, which stays the identity until an
  // orientation command runs.
  ASSERT_TRUE(SameMatrix(f.view.CurrentOCS(), IdentityMatrix));
  f.view.RotateAxis(TArtRotation::rotO, 30);
  EXPECT_FLOAT_EQ(camera.Position[2], 1000.0f) << "z max 0 + camera distance 1000";
  EXPECT_FLOAT_EQ(camera.DepthOfView, 1100.0f);
  EXPECT_TRUE(SameMatrix(f.view.CurrentOCS(), GLMatrixToMatrix(f.view.RootGLObject().LocalMatrix())));
  EXPECT_FALSE(SameMatrix(f.view.CurrentOCS(), IdentityMatrix));

  // The OCS is arcball × root: a point goes through the arcball first.
  TurnArcball(camera.Arcball());
  const TPoint3D p{1, 2, 3};
  TGLMatrixf arc{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) arc[4 * i + j] = camera.Arcball().Matrix()[i][j];
  const TPoint3D expected = p.Transform(GLMatrixToMatrix(arc)).Transform(GLMatrixToMatrix(f.view.RootGLObject().LocalMatrix()));
  // GetCurrentOCS works from the present arcball and root. No command has run since the arcball
  // turned, so a merely stored matrix would miss that rotation.
  const TPoint3D actual = p.Transform(f.view.GetCurrentOCS());
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
  EXPECT_NEAR(actual.z, expected.z, 1e-9);

  // vdTop: no rotation left, the arcball at rest, and the fit asked for.
  int alles = 0;
  // Any pointer but null will do: the check for nullptr below then proves that the handler
  // received it.
  void* sender = &f;
  f.view.OnZoomAllesBtnClick = [&](void* s) {
    ++alles;
    sender = s;
  };
  const int pushed = camera.Viewmemory().Count();
  f.view.Ansicht(TViewDirection::vdTop);
  EXPECT_EQ(alles, 1);
  EXPECT_EQ(sender, nullptr);
  EXPECT_EQ(camera.Viewmemory().Count(), pushed + 1);
  EXPECT_TRUE(SameMatrix(f.view.CurrentOCS(), IdentityMatrix));
  EXPECT_TRUE(IsIdentity(camera.Arcball().Matrix()));

  // vdFront: pitched 90 degrees, the drawing's Y axis turns towards the viewer.
  f.view.Ansicht(TViewDirection::vdFront);
  const TPoint3D y = UnitY3D.Transform(f.view.CurrentOCS());
  // Just the size of z is checked, so the test leaves open which way the axis points.
  EXPECT_NEAR(std::abs(y.z), 1.0, 1e-6);

  f.view.Reset_Matrix();
  EXPECT_TRUE(SameMatrix(f.view.CurrentOCS(), IdentityMatrix));
}

TEST(TCADViewCoordinates, BeforeTheFirstFrameEveryPointIsTheOrigin) {
  TRecordedView f;
  EXPECT_FALSE(f.view.HasProjection());
  EXPECT_EQ(f.view.CAD_to_Screen({100, 50, 0}, nullptr), (TPoint{0, 0}));
  const TPoint3D w = f.view.Screen_to_CAD3D(TPoint{10, 10}, static_cast<const Matrix*>(nullptr));
  EXPECT_EQ(w.x, 0.0);
  EXPECT_EQ(w.y, 0.0);
}

// Orthogonal camera at (0, 0, 1000), scale 1, focal length 1: 100 world units across the 400
// pixels of the viewer, 4 pixels a unit; the world origin at pixel (200, 100).
TEST(TCADViewCoordinates, ConversionTableOfOrdinaryAndHostilePoints) {
  TRecordedView f;
  // The frame supplies the projection; without it every point would map to (0, 0), as the test
  // above shows.
  f.Frame();
  ASSERT_TRUE(f.view.HasProjection());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    TPoint3D p;
    TPoint expected;
  };
  // For (10, 5), x is 200 + 4 · 10 = 240 and y is 100 - 4 · 5 = 80, as pixels count downwards.
  // 1e39 is finite as a double but exceeds the single-precision maximum of about 3.4e38, so it is
  // treated like infinity. For y = -1e12 the flip gives 200 + 2147483647, which passes the 32-bit
  // limit and is clamped once more.
  const Case cases[] = {
      {"origin", {0, 0, 0}, {200, 100}},
      {"(10, 5): 40 px right, 20 px up", {10, 5, 0}, {240, 80}},
      {"NaN", {nan, 0, 0}, {Off, Off}},
      {"+inf", {inf, 0, 0}, {Off, Off}},
      {"-inf in y", {0, -inf, 0}, {Off, Off}},
      {"beyond single precision", {1e39, 0, 0}, {Off, Off}},
      {"+1e12 clamps x", {1e12, 0, 0}, {2147483647, 100}},
      {"-1e12 clamps x", {-1e12, 0, 0}, {-2147483647, 100}},
      // y = 200 - 2147483647, computed in 64 bits.
      {"+1e12 in y", {0, 1e12, 0}, {200, -2147483447}},
      {"-1e12 in y clamps after the flip", {0, -1e12, 0}, {200, 2147483647}},
  };
  for (const Case& c : cases) EXPECT_EQ(f.view.CAD_to_Screen(c.p, nullptr), c.expected) << c.name;

  // Behind a perspective camera GL mirrors the point through the eye; the answer is finite.
  // Frustum at 1: half-width 50, half-height 25; (10, 0, 2000) lies 1000 behind the eye:
  // x_ndc = (10 / 50) / -1000 = -0.0002 → 200 · 0.9998 = 199.96 → 200.
  f.view.ClientAreaCamera().CameraStyle = TGLCameraStyle::csPerspective;
  f.view.ClientAreaCamera().DepthOfView = 3000;
  // The new style reaches the conversion only through another frame.
  f.Frame();
  EXPECT_EQ(f.view.CAD_to_Screen({10, 0, 2000}, nullptr), (TPoint{200, 100}));
}

TEST(TCADViewCoordinates, ScreenToDrawingAndBack) {
  TRecordedView f;
  f.Frame();
  // The reverse of the table's second row: (240 - 200) / 4 = 10 and (100 - 80) / 4 = 5.
  const TPoint3D w = f.view.Screen_to_CAD3D(TPoint{240, 80}, static_cast<const Matrix*>(nullptr));
  EXPECT_NEAR(w.x, 10, 1e-4);
  EXPECT_NEAR(w.y, 5, 1e-4);
  // The plane form: the pixel goes in with y as given (not flipped), here the centre row.
  const TPoint3D onPlane = f.view.Screen_to_CAD3D(TPoint{240, 100}, TPoint3D{0, 0, 0}, TPoint3D{0, 0, 1});
  EXPECT_NEAR(onPlane.x, 10, 1e-4);
  EXPECT_NEAR(onPlane.y, 0, 1e-4);
  EXPECT_NEAR(onPlane.z, 0, 1e-4);
  // A plane the viewing ray runs along: the world origin, taken back through the OCS (here the
  // root moved by 5 in X, so the origin is the drawing's (-5, 0, 0)).
  f.view.RootGLObject().Position = {5, 0, 0, 1};
  // The normal lies along X, so the plane contains the viewing direction Z and there is no single
  // point of intersection. No frame is drawn after moving the root, so its position is read at the
  // time of the call.
  const TPoint3D missed = f.view.Screen_to_CAD3D(TPoint{240, 100}, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
  EXPECT_NEAR(missed.x, -5, 1e-9);
  EXPECT_NEAR(missed.y, 0, 1e-9);
  EXPECT_NEAR(missed.z, 0, 1e-9);
}

TEST(TCADViewFrame, RootRenderRaisesTheEventsInOrderAndRestoresTheState) {
  TRecordedView f;
  std::vector<std::string> order;
  f.view.OnBeforeRender = [&](TRenderContextInfo&, bool, bool) { order.push_back("before"); };
  f.view.OnRender = [&](TRenderContextInfo&, bool, bool) { order.push_back("render"); };
  f.view.OnAfterRender = [&](TRenderContextInfo& r, bool, bool) {
    order.push_back("after");
    // Depth test and lighting are already off when this event comes, so what a handler draws here
    // covers the drawing in its plain colours.
    EXPECT_EQ(r.GLStates.CachedState(gl::DEPTH_TEST), 0);
    EXPECT_EQ(r.GLStates.CachedState(gl::LIGHTING), 0);
  };
  f.Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"before", "render", "after"}));
  EXPECT_EQ(f.gl.Count("PushMatrix"), f.gl.Count("PopMatrix"));
  EXPECT_EQ(f.gl.Count("PushAttrib"), 1u);
  EXPECT_EQ(f.gl.Count("PopAttrib"), 1u);
  // Reading the pixels back is left out as long as DrawFramebufferToPanel is off.
  EXPECT_EQ(f.gl.Count("ReadPixels"), 0u);

  // The frame handed to the host: rows padded to four bytes, 24-bit BGR.
  f.view.DrawFramebufferToPanel = true;
  int w = 0, h = 0;
  std::size_t bytes = 0;
  f.view.OnFramebufferImage = [&](int aw, int ah, const std::vector<std::uint8_t>& px) {
    w = aw;
    h = ah;
    bytes = px.size();
  };
  // A width of 401 is chosen because 1203 bytes is not a multiple of four, so each row needs one
  // byte of padding; with 400 the padding would go unnoticed.
  f.view.Resize(401 + TRecordedView::Bar, 3 + TRecordedView::Bar);
  f.gl.ClearCalls();
  f.Frame();
  EXPECT_EQ(f.gl.Count("ReadPixels"), 1u);
  EXPECT_EQ(w, 401);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(bytes, 1204u * 3u) << "401 · 3 = 1203 bytes a row, padded to 1204";
}

TEST(TCADViewFrame, ViewLightsLightTheFrameUntilRemoved) {
  TRecordedView f;
  auto light = std::make_unique<TGLLightSource>();
  light->LightStyle = TLightStyle::lsOmni;
  // The view takes ownership and hangs the light below the root object, whose child list is
  // therefore empty after the removal.
  f.view.AddLightSource(std::move(light));
  f.Frame();
  EXPECT_GT(f.gl.Count("Lightfv"), 0u);
  f.view.RemoveAllLightSources();
  EXPECT_TRUE(f.view.RootGLObject().Children().empty());
  f.gl.ClearCalls();
  f.Frame();
  EXPECT_EQ(f.gl.Count("Lightfv"), 0u);
}

TEST(TCADViewMouse, PanModeStartsOnTheFirstMoveAndTheDrawingFollowsTheMouse) {
  TRecordedView f;
  f.Frame();
  int moves = 0;
  f.view.OnMouseMove = [&](void*, int, int, int) { ++moves; };
  f.view.Mouse_Move(0, 10, 10);
  EXPECT_EQ(moves, 1);
  f.view.SetViewStatus(TCADViewStatus::vsPan);
  f.view.Mouse_Move(0, 200, 100);
  EXPECT_TRUE(f.view.PanActive());
  // The first move in pan mode just records the starting point, so the camera does not jump to the
  // mouse.
  EXPECT_FLOAT_EQ(f.view.ClientAreaCamera().Position[0], 0.0f);
  // 40 pixels right and 20 down at 4 pixels a unit: the camera moves 10 left and 5 up.
  f.view.Mouse_Move(0, 240, 120);
  EXPECT_NEAR(f.view.ClientAreaCamera().Position[0], -10.0f, 1e-4);
  EXPECT_NEAR(f.view.ClientAreaCamera().Position[1], 5.0f, 1e-4);
  // The starting point moves along with the mouse, so each move is measured from the one before
  // and not from where the pan began.
  EXPECT_EQ(f.view.AktPanStartpunkt, (TPoint{240, 120}));
  EXPECT_EQ(moves, 1) << "no move event while panning";
  f.view.ForceMouseMoveEvent = true;
  f.view.Mouse_Move(0, 250, 120);
  EXPECT_EQ(moves, 2);
  f.view.SetViewStatus(TCADViewStatus::vsNothing);
  EXPECT_FALSE(f.view.PanActive());
}

TEST(TCADViewFrame, RegisteredLightsStayTheirOwnersAndEitherMayGoFirst) {
  TGLLightSource entityLight;  // an entity's own source
  entityLight.LightStyle = TLightStyle::lsOmni;
  {
    TRecordedView f;
    // The registration and the buffer know each other. Removing the light through the buffer also
    // ends the registration held here, and the same variable can then take a new one.
    TGLLightRegistration registration = f.view.Buffer().RegisterLight(entityLight);
    f.Frame();
    EXPECT_EQ(f.gl.Count("Lightfv"), 4u) << "ambient, diffuse, specular, position of LIGHT0";
    EXPECT_EQ(f.rci.GLStates.CachedState(gl::LIGHTING), 1);
    f.view.Buffer().UnregisterLight(entityLight);
    EXPECT_FALSE(registration.Registered());
    f.gl.ClearCalls();
    f.Frame();
    EXPECT_EQ(f.gl.Count("Lightfv"), 0u);
    registration = f.view.Buffer().RegisterLight(entityLight);
    f.view.RemoveAllLightSources();
    EXPECT_TRUE(f.view.Buffer().RegisteredLights().empty()) << "the view drops registrations";
  }
  // The entity goes first: its registration leaves the view's buffer.
  auto view = std::make_unique<TRecordedView>();
  {
    TGLLightSource shortLived;
    // Locals are destroyed in reverse order, so the registration leaves the buffer before its
    // light is gone.
    TGLLightRegistration r = view->view.Buffer().RegisterLight(shortLived);
    ASSERT_EQ(view->view.Buffer().RegisteredLights().size(), 1u);
  }
  EXPECT_TRUE(view->view.Buffer().RegisteredLights().empty());
  // A frame drawn now must not reach the light that no longer exists.
  view->Frame();
  // The view goes first: the entity's registration then finds nothing to undo.
  TGLLightRegistration survivor = view->view.Buffer().RegisterLight(entityLight);
  view.reset();
  EXPECT_FALSE(survivor.Registered());
  // Calling this after the view is gone must do nothing, as the buffer it was registered with has
  // been destroyed.
  survivor.Unregister();
}
