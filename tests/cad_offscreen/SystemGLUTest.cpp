/*
 * Checks the projection and tessellation calls of the off-screen target's GL facade against
 * results worked out by hand. Projection runs both ways over a shared table of cases. Tessellation
 * is judged by covered area, by where each output vertex comes from and by the outlines alone,
 * with TriangleArea reducing the primitives to one number.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cad/testing/RecordingGL.h"
#include "cad/offscreen/OffscreenTarget.h"
#include "tests/cad/ProjectionCases.h"

using namespace korvant;
using korvant::testcases::ProjectionCases;

namespace {

struct SystemGLUFixture : ::testing::Test {
  TOffscreenTarget target{8, 8};
  // Bound to the facade of target, which therefore has to be declared first.
  IGLFacade& gl = target.GL();
};

// Twice the signed area of the XY triangles a tessellation hands out, strips and fans expanded.
double TriangleArea(const std::vector<TGLUTessPrimitive>& aPrimitives) {
  double area = 0;
  const auto add = [&](const TGLUPoint& a, const TGLUPoint& b, const TGLUPoint& c) {
    // Half the absolute cross product, so the alternating winding of a strip adds up instead of
    // cancelling.
    area += std::abs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2;
  };
  for (const auto& p : aPrimitives) {
    const auto& v = p.Vertices;
    for (std::size_t i = 2; i < v.size(); ++i) {
      // Separate triangles are complete only at index 2, 5, 8 and so on; in fans and strips each
      // vertex from index 2 on closes one.
      if (p.Mode == gl::TRIANGLES && i % 3 == 2) add(v[i - 2].P, v[i - 1].P, v[i].P);
      if (p.Mode == gl::TRIANGLE_FAN) add(v[0].P, v[i - 1].P, v[i].P);
      if (p.Mode == gl::TRIANGLE_STRIP) add(v[i - 2].P, v[i - 1].P, v[i].P);
    }
  }
  return area;
}

}  // namespace

TEST_F(SystemGLUFixture, ProjectAndUnProjectAgreeWithTheHandWorkedCases) {
  for (const auto& c : ProjectionCases) {
    std::array<GLdouble, 3> win{}, obj{};
    ASSERT_TRUE(gl.Project(c.Obj[0], c.Obj[1], c.Obj[2], c.Model.data(), c.Proj.data(), c.Viewport.data(), &win[0],
                           &win[1], &win[2]));
    ASSERT_TRUE(gl.UnProject(c.Win[0], c.Win[1], c.Win[2], c.Model.data(), c.Proj.data(), c.Viewport.data(), &obj[0],
                             &obj[1], &obj[2]));
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(win[i], c.Win[i], 1e-9) << c.Name << " window " << i;
      EXPECT_NEAR(obj[i], c.Obj[i], 1e-9) << c.Name << " object " << i;
    }
  }
  const auto& f = ProjectionCases[1];
  const auto& p = korvant::testcases::PointInCameraPlane;
  GLdouble x, y, z;
  // A point in the camera plane has a clip w of 0, so there is nothing to divide by and the call
  // must report failure.
  EXPECT_FALSE(gl.Project(p[0], p[1], p[2], f.Model.data(), f.Proj.data(), f.Viewport.data(), &x, &y, &z));
}

TEST_F(SystemGLUFixture, TessellatesHolesAndCrossings) {
  // A 4 x 4 square with a 2 x 2 hole: 12 square units under the odd rule, input points kept.
  TGLUTessRequest holed;
  // The area is 4 * 4 - 2 * 2 = 12.
  holed.Contours = {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}}};
  holed.Normal = {0, 0, 1};
  const auto triangles = gl.TessPolygon(holed);
  EXPECT_NEAR(TriangleArea(triangles), 12.0, 1e-9);
  for (const auto& p : triangles)
    for (const auto& v : p.Vertices) {
      ASSERT_GE(v.Source, 0);
      ASSERT_LT(v.Source, 8);
      // Source numbers the input points across the contours: 0 to 3 are the outer square and 4 to
      // 7 the hole, so 5 is the hole's second point.
      EXPECT_EQ(v.P, v.Source < 4 ? holed.Contours[0][v.Source] : holed.Contours[1][v.Source - 4]);
    }

  // A bow tie crossing at (1, 1): two triangles of 1 each, meeting in a point the tessellator makes.
  TGLUTessRequest bowTie;
  bowTie.Contours = {{{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}};
  const auto halves = gl.TessPolygon(bowTie);
  EXPECT_NEAR(TriangleArea(halves), 2.0, 1e-9);
  bool made = false;
  for (const auto& p : halves)
    for (const auto& v : p.Vertices)
      if (v.Source == -1) {
        // A source of -1 marks a vertex that is not an input point, here the crossing.
        made = true;
        EXPECT_NEAR(v.P[0], 1.0, 1e-12);
        EXPECT_NEAR(v.P[1], 1.0, 1e-12);
      }
  EXPECT_TRUE(made);

  // Only the outlines: one loop per contour of the result.
  holed.BoundaryOnly = true;
  const auto loops = gl.TessPolygon(holed);
  // The outer square and the hole each give a loop.
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_EQ(loops[0].Mode, gl::LINE_LOOP);
}
