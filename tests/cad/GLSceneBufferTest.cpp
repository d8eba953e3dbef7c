/*
 * Checks how a scene buffer turns a camera and a viewport into matrices, and how it converts
 * between world and window coordinates with them. The fixture's FitDrawing sets the camera, sets
 * the viewport and renders an empty frame; the conversions depend on the matrices which that frame
 * leaves in the buffer, so they come after it. Further tests take the projection without a frame,
 * follow the calls of one frame, and count change notifications. The last test covers the
 * rotations of a scene node and needs no GL.
 */
#include <gtest/gtest.h>

#include <functional>

#include "cad/CADCamera.h"
#include "cad/GLSceneBuffer.h"
#include "cad/testing/RecordingGL.h"

using namespace korvant;

namespace {

// Members are built in this order: the render context needs gl, and the buffer needs the camera.
// Swapping them would hand out references to objects not yet constructed.
struct SceneBufferFixture : ::testing::Test {
  RecordingGL gl;
  TRenderContextInfo rci{gl};
  TCADCamera camera;
  TGLSceneBuffer buffer{camera};

  // The camera above the middle of X [0, 200], Y [0, 100], as zoom-all places it.
  void FitDrawing(int width, int height, float scale, TGLCameraStyle style = TGLCameraStyle::csOrthogonal) {
    // Comes before the style and scale, so nothing it sets can replace them.
    camera.Initialize();
    camera.CameraStyle = style;
    camera.SceneScale = scale;
    TCAD_ViewDimensions limits;
    limits.Init(200, 100, 0, 0, 0, 0);
    camera.CenterCameraWithLimits(limits);
    // The projection depends on the width and height, so the viewport must be known before the
    // frame.
    buffer.SetViewport(width, height);
    // A null drawing callback is allowed: the frame still computes the matrices.
    buffer.Render(rci, nullptr);
  }
};

}  // namespace

TEST_F(SceneBufferFixture, MatricesAreZeroBeforeTheFirstFrame) {
  EXPECT_EQ(buffer.ProjectionMatrix(), TGLMatrixf{});
  EXPECT_EQ(buffer.ViewMatrix(), TGLMatrixf{});
  // A zero matrix has no inverse, so the conversion throws instead of returning a meaningless
  // point.
  EXPECT_THROW(buffer.ScreenToWorld({0, 0, 0}), std::domain_error);
}

TEST_F(SceneBufferFixture, ParallelFitReachesTheViewportEdges) {
  struct Case {
    int w, h;
    float scale;
    TAffineDblVector lowLeft, upRight;  // screen points of (0, 0, 0) and (200, 100, 0)
  };
  // At scale 0.5 the 200 units fill 400 pixels, 2 pixels a unit. At 0.25 it is 1 pixel a unit, so
  // the height of 100 takes 100 of the 400 pixels, centred from 150 to 250.
  const Case cases[] = {{400, 200, 0.5f, {0, 0, 0}, {400, 200, 0}}, {200, 400, 0.25f, {0, 150, 0}, {200, 250, 0}}};
  for (const Case& c : cases) {
    FitDrawing(c.w, c.h, c.scale);
    const auto a = buffer.WorldToScreen({0, 0, 0});
    const auto b = buffer.WorldToScreen({200, 100, 0});
    // Only x and y are compared; the third component is the depth, which the table does not state.
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(a[i], c.lowLeft[i], 1e-3) << c.w << " " << i;
      EXPECT_NEAR(b[i], c.upRight[i], 1e-3) << c.w << " " << i;
    }
  }
}

// Taking the camera's projection without drawing gives the conversions the frame would give,
// draws nothing, and follows the camera after it moved; a pushed view matrix is dropped as at a
// frame's start.
TEST_F(SceneBufferFixture, CameraProjectionWithoutAFrameConvertsAsTheFrame) {
  for (auto style : {TGLCameraStyle::csOrthogonal, TGLCameraStyle::csPerspective}) {
    FitDrawing(400, 200, 0.5f, style);
    const TGLMatrixf drawnProjection = buffer.ProjectionMatrix();
    const TGLMatrixf drawnView = buffer.ViewMatrix();
    const auto drawnPoint = buffer.WorldToScreen({150, 20, 30});

    TCADCamera otherCamera;
    TGLSceneBuffer fresh{otherCamera};
    // The camera gets its values after the buffer was built on it, and its scale changes again
    // below. Both must show, so the buffer has to read the camera at each TakeCameraProjection.
    otherCamera.Assign(camera);
    fresh.SetViewport(400, 200);
    // If this zero matrix survived, the view matrix compared below would be zero as well.
    fresh.PushViewMatrix(TGLMatrixf{});
    fresh.TakeCameraProjection();
    EXPECT_EQ(fresh.ProjectionMatrix(), drawnProjection) << int(style);
    EXPECT_EQ(fresh.ViewMatrix(), drawnView) << int(style);
    const auto point = fresh.WorldToScreen({150, 20, 30});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(point[i], drawnPoint[i]) << int(style) << " " << i;

    // Twice the scale: (150, 20) lies twice as far from the viewport's centre (200, 100).
    otherCamera.SceneScale = 2 * camera.SceneScale;
    fresh.TakeCameraProjection();
    const auto zoomed = fresh.WorldToScreen({150, 20, 0});
    // The fixture's buffer still holds the matrices of the unscaled frame. In the parallel view x
    // = 150 lies at pixel 300 there, 100 from the centre, and must move to 400.
    const auto before = buffer.WorldToScreen({150, 20, 0});
    EXPECT_NEAR(zoomed[0] - 200, 2 * (before[0] - 200), 1e-2) << int(style);
    EXPECT_NEAR(zoomed[1] - 100, 2 * (before[1] - 100), 1e-2) << int(style);
  }
}

TEST_F(SceneBufferFixture, ScreenAndWorldRoundTripInBothStyles) {
  for (auto style : {TGLCameraStyle::csOrthogonal, TGLCameraStyle::csPerspective}) {
    FitDrawing(400, 200, 0.5f, style);
    // Points on, above and below the drawing plane, so that depth has to survive the round trip
    // too.
    for (const TAffineDblVector world : {TAffineDblVector{0, 0, 0}, {150, 20, 30}, {37, 88, -10}}) {
      const auto screen = buffer.WorldToScreen(world);
      const auto back = buffer.ScreenToWorld(screen);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], world[i], 1e-2) << int(style) << " " << i;
    }
    // Depth 0 is the near plane: one unit below the camera.
    const auto nearPoint = buffer.ScreenToWorld({200, 100, 0});
    EXPECT_NEAR(nearPoint[2], camera.Position[2] - camera.NearPlaneBias, 1e-2);
  }
}

TEST_F(SceneBufferFixture, DoublingTheScaleDoublesOffsetsFromTheCentre) {
  for (auto style : {TGLCameraStyle::csOrthogonal, TGLCameraStyle::csPerspective}) {
    FitDrawing(400, 200, 0.5f, style);
    // Taken before the second fit, which replaces the buffer's matrices.
    const auto a = buffer.WorldToScreen({180, 90, 0});
    FitDrawing(400, 200, 1.0f, style);
    // In the parallel view the x offset grows from 160 to 320, which is pixel 520 in a viewport
    // 400 wide: the conversion does not clip.
    const auto b = buffer.WorldToScreen({180, 90, 0});
    EXPECT_NEAR(b[0] - 200, 2 * (a[0] - 200), 1e-3);
    EXPECT_NEAR(b[1] - 100, 2 * (a[1] - 100), 1e-3);
  }
}

TEST_F(SceneBufferFixture, RayThroughAPixelMeetsTheDrawingPlane) {
  FitDrawing(400, 200, 0.5f, TGLCameraStyle::csPerspective);
  const auto hit = buffer.ScreenVectorIntersectWithPlaneXY(300, 150, 0);
  // Stops the test here on a miss, since the result is dereferenced next.
  ASSERT_TRUE(hit);
  EXPECT_NEAR((*hit)[2], 0, 1e-6);
  // Projecting the hit back must give the pixel the ray started from.
  const auto screen = buffer.WorldToScreen(*hit);
  EXPECT_NEAR(screen[0], 300, 1e-3);
  EXPECT_NEAR(screen[1], 150, 1e-3);
  // A ray parallel to the plane (a vertical plane seen edge-on in the parallel view) misses it.
  FitDrawing(400, 200, 0.5f);
  // The plane's normal is the x axis while the parallel view looks along z, so the ray never
  // approaches it.
  EXPECT_FALSE(buffer.ScreenVectorIntersectWithPlane(10, 10, {0, 0, 0}, {1, 0, 0}));
  // At 2 pixels a unit, one pixel spans 0.5 units.
  EXPECT_DOUBLE_EQ(buffer.PixelToDistance(500), 0.5);
}

TEST_F(SceneBufferFixture, FrameSetsUpViewportMatricesAndDepthTest) {
  camera.CameraStyle = TGLCameraStyle::csCustom;
  TGLMatrixf custom{};
  // Twice the identity, so the matrix cannot be mistaken for a default one.
  custom[0] = custom[5] = custom[10] = custom[15] = 2.0f;
  camera.OnCustomPerspective = [&](int w, int h) {
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    return custom;
  };
  buffer.SetViewport(64, 32);
  buffer.BackgroundColor = clRed;
  int draws = 0;
  buffer.Render(rci, [&](TRenderContextInfo&) { ++draws; });
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(buffer.ProjectionMatrix(), custom);
  // The order matters here: the viewport is set first and the clear colour second. The callback
  // sends no GL calls, so the last call is the frame's own too.
  EXPECT_EQ(gl.Calls()[0], (TGLCall{"Viewport", {0, 0, 64, 32}}));
  EXPECT_EQ(gl.Calls()[1], (TGLCall{"ClearColor", {1, 0, 0, 1}}));
  EXPECT_EQ(gl.Calls().back(), (TGLCall{"Enable", {gl::DEPTH_TEST}}));

  int changes = 0;
  buffer.OnChange = [&] { ++changes; };
  // Inside the bracket both viewport changes are held back, and the end reports them as a single
  // change.
  buffer.BeginUpdate();
  buffer.SetViewport(10, 10);
  buffer.SetViewport(20, 10);
  EXPECT_EQ(changes, 0);
  buffer.EndUpdate();
  EXPECT_EQ(changes, 1);
}

TEST(GLSceneNode, RotationsInDegreesAboutTheOwnAxesAndReset) {
  struct Case {
    const char* name;
    std::function<void(TGLBaseSceneObject&)> rotate;
    TVectorf direction, up;
  };
  // Each node starts with direction +z and up +y. Turn goes about up and swings z to x, Pitch tips
  // the direction to -y and up to z, Roll keeps the direction and takes up to -x. Half a turn
  // about x negates both. The fourth component stays 0, as these are directions.
  const Case cases[] = {
      {"turn", [](TGLBaseSceneObject& n) { n.Turn(90); }, {1, 0, 0, 0}, {0, 1, 0, 0}},
      {"pitch", [](TGLBaseSceneObject& n) { n.Pitch(90); }, {0, -1, 0, 0}, {0, 0, 1, 0}},
      {"roll", [](TGLBaseSceneObject& n) { n.Roll(90); }, {0, 0, 1, 0}, {-1, 0, 0, 0}},
      {"absolute", [](TGLBaseSceneObject& n) { n.RotateAbsolute({1, 0, 0}, 180); }, {0, 0, -1, 0}, {0, -1, 0, 0}},
  };
  for (const Case& c : cases) {
    // A new node for each case, so the rotations do not add up.
    TGLBaseSceneObject node;
    c.rotate(node);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(node.Direction[i], c.direction[i], 1e-6) << c.name << " direction " << i;
      EXPECT_NEAR(node.Up[i], c.up[i], 1e-6) << c.name << " up " << i;
    }
    node.ResetRotations();
    EXPECT_EQ(node.Direction, (TVectorf{0, 0, 1, 0}));
    EXPECT_EQ(node.Up, (TVectorf{0, 1, 0, 0}));
  }
  TGLBaseSceneObject node;
  node.Position = {1, 2, 3, 1};
  node.Turn(30);
  TGLBaseSceneObject copy;
  // The matrix alone has to carry the direction and position over to the copy.
  copy.SetLocalMatrix(node.LocalMatrix());
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(copy.Direction[i], node.Direction[i], 1e-6);
    EXPECT_NEAR(copy.Position[i], node.Position[i], 1e-6);
  }
}
