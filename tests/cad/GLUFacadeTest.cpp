#include <gtest/gtest.h>

#include "cad/GLLights.h"
#include "cad/GLQJXObjects.h"
#include "cad/GLUMath.h"
#include "cad/testing/RecordingGL.h"
#include "tests/cad/ProjectionCases.h"

using namespace korvant;
using korvant::testcases::ProjectionCases;

TEST(GLUMath, ProjectAndUnProjectMatchTheHandWorkedCases) {
  RecordingGL gl;
  for (const auto& c : ProjectionCases) {
    std::array<GLdouble, 3> win{};
    // Each case is used both ways: its object point must give the window point here, and the
    // window point must give the object point below.
    ASSERT_TRUE(gl.Project(c.Obj[0], c.Obj[1], c.Obj[2], c.Model.data(), c.Proj.data(), c.Viewport.data(), &win[0],
                           &win[1], &win[2]))
        << c.Name;
    std::array<GLdouble, 3> obj{};
    ASSERT_TRUE(gl.UnProject(c.Win[0], c.Win[1], c.Win[2], c.Model.data(), c.Proj.data(), c.Viewport.data(), &obj[0],
                             &obj[1], &obj[2]))
        << c.Name;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(win[i], c.Win[i], 1e-9) << c.Name << " window " << i;
      EXPECT_NEAR(obj[i], c.Obj[i], 1e-9) << c.Name << " object " << i;
    }
  }
  // Recorded with the point, both matrices and the viewport.
  ASSERT_EQ(gl.Count("Project"), 2u);
  const TGLCall& first = gl.Calls()[0];
  // 39 arguments: the point, the model matrix, the projection and the viewport.
  ASSERT_EQ(first.Args.size(), 3u + 16u + 16u + 4u);
  // Index 19 is the first element of the projection, so this shows that the matrices were recorded
  // in the order they were passed.
  EXPECT_EQ(first.Args[3 + 16], 0.1);
  EXPECT_EQ(first.Args.back(), 100.0);
}

TEST(GLUMath, NoImageIsReportedNotInvented) {
  RecordingGL gl;
  const auto& frustum = ProjectionCases[1];
  // For a point in the camera's own plane the perspective divisor is 0, so it has no window
  // position.
  const auto& p = korvant::testcases::PointInCameraPlane;
  GLdouble x = -1, y = -1, z = -1;
  EXPECT_FALSE(gl.Project(p[0], p[1], p[2], frustum.Model.data(), frustum.Proj.data(), frustum.Viewport.data(), &x, &y,
                          &z));
  // With a zero model matrix the product cannot be inverted, so there is no way back.
  const std::array<GLdouble, 16> zero{};
  EXPECT_FALSE(gl.UnProject(1, 1, 0, zero.data(), frustum.Proj.data(), frustum.Viewport.data(), &x, &y, &z));
}

TEST(GLUMath, PickMatrixMapsThePickBoxOntoTheViewport) {
  // 400 x 200 viewport, a 4 x 4 box at (100, 50): ndc (-0.5, -0.5) must land on the centre, and the
  // box's edge two pixels to the right on the viewport's edge.
  const TGLMatrixf m = PickMatrix(100, 50, 4, 4, {0, 0, 400, 200});
  // Scales are 400 / 4 = 100 and 200 / 4 = 50. The offsets are (400 - 2 x 100) / 4 = 50 and (200 -
  // 2 x 50) / 4 = 25, stored at indices 12 and 13.
  EXPECT_EQ(m, (TGLMatrixf{100, 0, 0, 0, 0, 50, 0, 0, 0, 0, 1, 0, 50, 25, 0, 1}));
  // Pixel 102 is -0.49 in normalised coordinates, and 100 x -0.49 + 50 = 1.
  EXPECT_FLOAT_EQ(m[0] * (102.0f / 200.0f - 1.0f) + m[12], 1.0f);

  RecordingGL gl;
  MultPickMatrix(gl, 100, 50, 4, 4, {0, 0, 400, 200});
  ASSERT_EQ(gl.Calls().size(), 1u);
  EXPECT_EQ(gl.Calls()[0].Name, "MultMatrixf");
  EXPECT_EQ(gl.Calls()[0].Args[12], 50.0);
  // A box without area would pick the whole viewport; it is refused instead.
  EXPECT_THROW(PickMatrix(100, 50, 0, 4, {0, 0, 400, 200}), std::invalid_argument);
  // A viewport without width is refused just like an empty box.
  EXPECT_THROW(PickMatrix(100, 50, 4, 4, {0, 0, 0, 200}), std::invalid_argument);
}

TEST(RecordingTessellation, RecordsTheOutlinesAndAnswersAFanOrTheScript) {
  RecordingGL gl;
  TGLUTessRequest request;
  // A triangle, and an outline too short to enclose anything.
  request.Contours = {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, {{1, 1, 0}, {2, 1, 0}}};
  request.WindingRule = gl::TESS_WINDING_NONZERO;
  const auto fans = gl.TessPolygon(request);
  ASSERT_EQ(fans.size(), 1u) << "an outline of two points makes no triangle";
  EXPECT_EQ(fans[0].Mode, gl::TRIANGLE_FAN);
  EXPECT_EQ(fans[0].Vertices[2], (TGLUTessVertex{{4, 4, 0}, 2}));
  // The rule comes first, then four zeros, the number of outlines, and for each outline its point
  // count and coordinates. The outline of two points is recorded too, although it yields no fan.
  EXPECT_EQ(gl.Calls()[0].Args, (std::vector<double>{gl::TESS_WINDING_NONZERO, 0, 0, 0, 0, 2, 3, 0, 0, 0, 4, 0, 0,
                                                     4, 4, 0, 2, 1, 1, 0, 2, 1, 0}));

  const std::vector<TGLUTessPrimitive> script{{gl::TRIANGLES, {{{0, 0, 0}, 0}, {{1, 0, 0}, -1}, {{0, 1, 0}, 1}}}};
  gl.ScriptTessellation(script);
  // The script replaces the fan that the same request gave above.
  EXPECT_EQ(gl.TessPolygon(request), script);
}

namespace {
TGLLightSource& AddLight(TGLQJXBaseRootClass& root, TLightStyle style, bool shining) {
  auto light = std::make_unique<TGLLightSource>();
  light->LightStyle = style;
  light->Shining = shining;
  // Taken before the move. Ownership passes to the root but the light stays where it is, so
  // callers may change it as long as the root keeps it.
  TGLLightSource& ref = *light;
  root.AddLightSource(std::move(light));
  return ref;
}
}  // namespace

TEST(SceneLights, ShiningLightsBecomeGLLightsInTheRootsFrame) {
  TGLQJXBaseRootClass root;
  // Away from the origin, so that the root's matrix shows in the calls.
  root.Position = {0, 0, 5, 1};
  TGLLightSource& spot = AddLight(root, TLightStyle::lsSpot, true);
  spot.Position = {1, 2, 3, 1};
  spot.Diffuse = {0.5f, 0.5f, 0.5f, 1};
  spot.SpotDirection = {0, 0, -1};
  spot.SpotExponent = 2;
  spot.SpotCutOff = 30;
  spot.LinearAttenuation = 0.25f;
  AddLight(root, TLightStyle::lsOmni, false);  // dark: takes no light number
  TGLLightSource& sun = AddLight(root, TLightStyle::lsParallel, true);
  sun.SpotDirection = {0, -1, 0};

  RecordingGL gl;
  TRenderContextInfo rci{gl};
  EXPECT_EQ(SetupLights(rci, root), 2);

  const GLenum l0 = gl::LIGHT0, l1 = gl::LIGHT0 + 1;
  // GL transforms light positions by the current matrix, so the root's matrix is pushed before
  // them and popped after. The dark lamp is skipped and the sun gets the next number, LIGHT1. Its
  // position is the reversed direction with w = 0, and a cutoff of 180 means no cone, so no spot
  // direction or exponent is sent for it.
  std::vector<TGLCall> expected{
      {"PushMatrix", {}},
      {"MultMatrixf", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1}},
      {"Lightfv", {double(l0), gl::AMBIENT, 0, 0, 0, 1}},
      {"Lightfv", {double(l0), gl::DIFFUSE, 0.5, 0.5, 0.5, 1}},
      {"Lightfv", {double(l0), gl::SPECULAR, 0, 0, 0, 1}},
      {"Lightfv", {double(l0), gl::POSITION, 1, 2, 3, 1}},
      {"Lightfv", {double(l0), gl::SPOT_DIRECTION, 0, 0, -1}},
      {"Lightf", {double(l0), gl::SPOT_EXPONENT, 2}},
      {"Lightf", {double(l0), gl::SPOT_CUTOFF, 30}},
      {"Lightf", {double(l0), gl::CONSTANT_ATTENUATION, 1}},
      {"Lightf", {double(l0), gl::LINEAR_ATTENUATION, 0.25}},
      {"Lightf", {double(l0), gl::QUADRATIC_ATTENUATION, 0}},
      {"Enable", {double(l0)}},
      {"Lightfv", {double(l1), gl::AMBIENT, 0, 0, 0, 1}},
      {"Lightfv", {double(l1), gl::DIFFUSE, 1, 1, 1, 1}},
      {"Lightfv", {double(l1), gl::SPECULAR, 0, 0, 0, 1}},
      {"Lightfv", {double(l1), gl::POSITION, 0, 1, 0, 0}},  // towards the light, at infinity
      {"Lightf", {double(l1), gl::SPOT_CUTOFF, 180}},
      {"Lightf", {double(l1), gl::CONSTANT_ATTENUATION, 1}},
      {"Lightf", {double(l1), gl::LINEAR_ATTENUATION, 0}},
      {"Lightf", {double(l1), gl::QUADRATIC_ATTENUATION, 0}},
      {"Enable", {double(l1)}},
      {"PopMatrix", {}},
  };
  // Numbers not in use are switched off, so no light of an earlier set-up keeps shining. Lighting
  // itself is enabled last.
  for (int i = 2; i < gl::MAX_LIGHTS; ++i) expected.push_back({"Disable", {double(gl::LIGHT0 + i)}});
  expected.push_back({"Enable", {double(gl::LIGHTING)}});
  EXPECT_EQ(gl.Calls(), expected);

  // Without a shining light nothing is lit; the cache sends only what changes.
  spot.Shining = false;
  // Both lights stay in the root but are dark, so the next set-up finds nothing to number.
  sun.Shining = false;
  gl.ClearCalls();
  EXPECT_EQ(SetupLights(rci, root), 0);
  EXPECT_EQ(gl.Count("Lightfv"), 0u);
  // The other six lights are already off in the cache and cause no calls.
  EXPECT_EQ(gl.Count("Disable"), 3u) << "LIGHT0, LIGHT1 and lighting";

  root.AddChild(std::make_unique<TGLBaseSceneObject>());
  // Takes out the dark lights as well and keeps the plain child. The references spot and sun must
  // not be used after this.
  root.RemoveAllLightSources();
  ASSERT_EQ(root.Children().size(), 1u);
  EXPECT_EQ(dynamic_cast<const TGLLightSource*>(root.Children()[0].get()), nullptr);
}

TEST(SceneLights, MoreThanEightShiningLightsUseTheFirstEight) {
  TGLQJXBaseRootClass root;
  for (int i = 0; i < 9; ++i) AddLight(root, TLightStyle::lsOmni, true);
  RecordingGL gl;
  TRenderContextInfo rci{gl};
  EXPECT_EQ(SetupLights(rci, root), 8);
  // All eight numbers are taken, so none is left to switch off, and the ninth light is dropped.
  EXPECT_EQ(gl.Count("Disable"), 0u);
}

TEST(RecordingQueries, ViewportAnswersTheLastViewportCall) {
  RecordingGL gl;
  // Filled with ones, so the zeros below prove that the query wrote its answer.
  std::array<GLint, 4> viewport{1, 1, 1, 1};
  gl.GetIntegerv(gl::VIEWPORT, viewport.data());
  EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, 0, 0}));
  gl.Viewport(2, 3, 640, 480);
  gl.GetIntegerv(gl::VIEWPORT, viewport.data());
  EXPECT_EQ(viewport, (std::array<GLint, 4>{2, 3, 640, 480}));
  // The recorder answers no made-up value for this query; it throws.
  EXPECT_THROW(gl.GetIntegerv(gl::DEPTH_TEST, viewport.data()), std::invalid_argument);
}

TEST(RecordingQueries, VectorParametersAreReadAsFarAsGLReads) {
  // One float for shininess, three for a spot direction: reading four would run past them.
  RecordingGL gl;
  // A single float on purpose: the recorder must derive the length from the parameter name, as the
  // pointer does not carry it.
  const float shininess = 64;
  gl.Materialfv(gl::FRONT, gl::SHININESS, &shininess);
  const std::array<float, 3> direction{0, 0, -1};
  gl.Lightfv(gl::LIGHT0, gl::SPOT_DIRECTION, direction.data());
  EXPECT_EQ(gl.Calls()[0].Args, (std::vector<double>{gl::FRONT, gl::SHININESS, 64}));
  EXPECT_EQ(gl.Calls()[1].Args, (std::vector<double>{gl::LIGHT0, gl::SPOT_DIRECTION, 0, 0, -1}));
}
