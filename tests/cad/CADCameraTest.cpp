/*
 * Checks the CAD camera's view memory, its placement over a model, its copying and the stop event,
 * message and locks shared across the process. A view memory item is a snapshot of the camera, the
 * root object and the arcball. Placement sets the camera above the highest Z and makes the depth
 * of view reach past the lowest. The arcball's state travels as properties, so stored and copied
 * balls are compared with one saved or reloaded directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "cad/CADCamera.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/UniversalObject.h"

using namespace korvant;

namespace {

// Takes a minimum and maximum per axis, while Init wants the three maxima first and then the three
// minima.
TCAD_ViewDimensions Limits(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax) {
  TCAD_ViewDimensions d;
  d.Init(xMax, yMax, zMax, xMin, yMin, zMin);
  return d;
}

// Initialize supplies the start values the expected numbers rest on: height 1000, view along -Z,
// depth of view 2000, orthogonal style.
struct InitializedCamera : TCADCamera {
  InitializedCamera() { Initialize(); }
};

}  // namespace

TEST(ViewMemory, KeepsTheNewestHundredAndPopsTheNewest) {
  TCADCamera cam;
  TGLBaseSceneObject root;
  // Position X numbers the snapshots 0 to 100. The 101st pushes out number 0, so item 0 then holds
  // 1, while Pop takes 100 from the other end.
  for (int i = 0; i < 101; ++i) {
    cam.Position[0] = static_cast<float>(i);
    cam.AddViewMemoryItem(root);
  }
  EXPECT_EQ(cam.Viewmemory().Count(), 100);
  EXPECT_EQ(cam.Viewmemory().Items(0).PositionX, 1.0f) << "the second added is the oldest kept";
  auto newest = cam.Viewmemory().Pop();
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->PositionX, 100.0f);
  EXPECT_EQ(cam.Viewmemory().Count(), 99);
  cam.Viewmemory().Clear();
  EXPECT_EQ(cam.Viewmemory().Pop(), nullptr) << "an empty memory gives nothing";
}

TEST(ViewMemory, ItemHoldsCameraRootAndArcballExactly) {
  InitializedCamera cam;
  cam.Up = {0.1f, 0.9f, 0.4f, 0.0f};
  cam.SceneScale = 2.5f;
  TGLBaseSceneObject root;
  root.Turn(30);
  // The radii come first, since a mouse move without them leaves the ball's state alone. With 100
  // each, the drag runs from the centre to (0.6, -0.2) on the ball, so the stored rotation is not
  // the identity.
  cam.Arcball().SetXRadius(100);
  cam.Arcball().SetYRadius(100);
  cam.Arcball().MouseMove(100, 100);
  cam.Arcball().BeginDrag();
  cam.Arcball().MouseMove(160, 120);
  cam.Arcball().EndDrag();
  cam.AddViewMemoryItem(root);
  const TViewMemoryItem& item = cam.Viewmemory().Items(0);
  EXPECT_EQ(item.UpX, 0.1f);
  EXPECT_EQ(item.UpZ, 0.4f);
  EXPECT_EQ(item.UpW, 0.0f);
  EXPECT_EQ(item.PositionZ, 1000.0f);
  EXPECT_EQ(item.DirectionZ, -1.0f);
  EXPECT_EQ(item.Focallength, 1.0f);
  EXPECT_EQ(item.DepthOfView, 2000.0f);
  EXPECT_EQ(item.Scenescale, 2.5f);
  EXPECT_EQ(item.CameraStyle, TGLCameraStyle::csOrthogonal);
  EXPECT_EQ(item.RootGLaobjectDirX, root.Direction[0]);
  EXPECT_EQ(item.RootGLaobjectUpY, root.Up[1]);
  TUniversalObject expected;
  cam.Arcball().SaveToUniObject(&expected);
  ASSERT_NE(item.ArcballInfo().ShortProps(), nullptr);
  EXPECT_EQ(item.ArcballInfo().ShortProps()->Count(), 40);
  for (int id = ArcballFirstPropertyID; id <= ArcballLastPropertyID; ++id) {
    // The start values differ, so two lookups that both left their variable untouched would not
    // compare equal.
    float stored = -1, value = -2;
    item.ArcballInfo().GetShortPropertySingle(id, stored);
    expected.GetShortPropertySingle(id, value);
    EXPECT_EQ(stored, value) << id;
  }
}

TEST(CADCamera, ResetWithLimitsSetsDepthAndHeightAboveTheTop) {
  InitializedCamera cam;
  const auto limits = Limits(0, 1, 0, 1, -10, 40);
  // The height is the top 40 plus 1000. From 1040 down to the bottom at -10 is 1050, and 100 more
  // gives the depth 1150.
  cam.ReSetCameraWithLimits(limits, false);
  EXPECT_EQ(cam.DepthOfView, 1150.0f);
  EXPECT_EQ(cam.Position[2], 1040.0f);
  // Cleared so that the second call has to work the depth out again, starting from the height 1040
  // the first call left.
  cam.DepthOfView = 0;
  cam.ReSetCameraWithLimits(limits, true);  // 1040 - 40 + 150
  EXPECT_EQ(cam.DepthOfView, 1150.0f);
  EXPECT_EQ(cam.Position[2], 1040.0f);
}

TEST(CADCamera, CentresOnTheMiddleOrOnTheSuppliedPoint) {
  InitializedCamera cam;
  const auto limits = Limits(0, 100, -50, 50, -10, 40);
  // The middle is (0 + 100) / 2 = 50 in X and (-50 + 50) / 2 = 0 in Y.
  cam.CenterCameraWithLimits(limits);
  EXPECT_EQ(cam.Position, (TVectorf{50, 0, 1040, 1}));
  EXPECT_EQ(cam.DepthOfView, 1150.0f);
  EXPECT_EQ(cam.Direction, (TVectorf{0, 0, -1, 0}));

  cam.Centermode = TCenterMode::cmPoint;  // no hook: still the middle
  cam.CenterCameraWithLimits(Limits(0, 10, 0, 10, 0, 0));
  EXPECT_EQ(cam.Position, (TVectorf{5, 5, 1000, 1}));

  // Only X and Y of the supplied point count: Z stays at the top 20 plus 1000, not 99. The cube's
  // own middle would be (50, 50).
  cam.OnGetCenterPoint = [] { return TPoint3D(7, -3, 99); };
  TCubePoints cube;
  cube.Initialize(TPoint3D(0, 0, 0), TPoint3D(100, 100, 20));
  cam.CenterCameraWithCubePoints(cube);
  EXPECT_EQ(cam.Position, (TVectorf{7, -3, 1020, 1}));
  EXPECT_EQ(cam.DepthOfView, 1120.0f);
}

TEST(CADCamera, AssignCarriesTheArcballThroughItsPropertiesButNotTheMemory) {
  InitializedCamera source;
  source.FocalLength = 3;
  source.NearPlaneBias = 0.5f;
  source.CameraZDistance = 500;
  source.Centermode = TCenterMode::cmPoint;
  TGLBaseSceneObject root;
  source.AddViewMemoryItem(root);
  TArcball& ball = source.Arcball();
  ball.SetXRadius(100);
  ball.SetYRadius(100);
  ball.MouseMove(100, 100);
  ball.BeginDrag();
  ball.MouseMove(150, 140);
  ball.EndDrag();
  ball.MouseMove(100, 100);
  ball.BeginDrag();
  ball.MouseMove(80, 130);  // still dragging: FmNow differs from FmDown

  // The target is not initialized, so nothing that Initialize sets can pass for a copied value.
  TCADCamera copy;
  copy.Assign(source);
  EXPECT_EQ(copy.FocalLength, 3.0f);
  EXPECT_EQ(copy.NearPlaneBias, 0.5f);
  EXPECT_EQ(copy.CameraZDistance, 500.0f);
  EXPECT_EQ(copy.Centermode, TCenterMode::cmPoint);
  EXPECT_EQ(copy.CameraStyle, TGLCameraStyle::csOrthogonal);
  EXPECT_EQ(copy.Viewmemory().Count(), 0);
  EXPECT_EQ(std::memcmp(&copy.Arcball().MatrixDown(), &ball.MatrixDown(), sizeof(TArcMatrix)), 0);
  // The current rotation is recomputed from the carried state, as loading does.
  TArcball reloaded;
  TUniversalObject state;
  ball.SaveToUniObject(&state);
  reloaded.LoadFromUniobject(&state);
  EXPECT_EQ(std::memcmp(&copy.Arcball().Matrix(), &reloaded.Matrix(), sizeof(TArcMatrix)), 0);
  // Mouse moves on the copied ball therefore do nothing until its radii are set.
  EXPECT_EQ(copy.Arcball().XRadius(), 0.0f) << "radii are not carried";
}

TEST(CameraUnitResources, StopEventMessageAndSections) {
  TManualResetEvent& stop = DWStopDrawingEvent();
  // The event is shared by the whole process, so it is reset before use and again at the end,
  // whatever another test did with it.
  stop.Reset();
  EXPECT_FALSE(stop.WaitFor(std::chrono::milliseconds(1)));
  std::thread setter([&] { stop.Set(); });
  // Ten seconds is only an upper bound; the wait returns as soon as the thread sets the event.
  EXPECT_TRUE(stop.WaitFor(std::chrono::seconds(10)));
  setter.join();
  EXPECT_TRUE(stop.IsSet()) << "manual reset: stays set";
  stop.Reset();
  EXPECT_FALSE(stop.IsSet());

  // Registered messages start at 0xC000. The stop message holds that first number, and asking for
  // its name again gives the same one.
  EXPECT_EQ(DWStopDrawingMessage(), 0xC000u);
  EXPECT_EQ(RegisterWindowMessage(DWStopDrawingMessageName), 0xC000u);
  const auto other = RegisterWindowMessage("KORVANT test message");
  EXPECT_GT(other, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage("KORVANT test message"), other);

  std::lock_guard<std::recursive_mutex> outer(ViewLockCountSection());
  // With a plain mutex this second lock by the same thread would be undefined behaviour, typically
  // a deadlock.
  std::lock_guard<std::recursive_mutex> inner(ViewLockCountSection());  // re-entrant for its holder
  EXPECT_NE(&ViewLockCountSection(), &CADCameraSection());
}
