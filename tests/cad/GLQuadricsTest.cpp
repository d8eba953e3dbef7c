/*
 * Checks generated geometry by reading back the recorded vertices and normals instead of pixels.
 * Measure boils the calls of one sphere, cylinder or disk down to counts, extents and a normal
 * check, which a table of cases compares with hand-worked values. The last test compares the
 * complete call list of a quad run, so there both the order and the arguments must match exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "cad/GLQuadRun.h"
#include "cad/GLQuadrics.h"
#include "cad/testing/RecordingGL.h"

using namespace korvant;

namespace {

// The limits start inverted, so the first vertex replaces both; a shape without vertices would
// keep 1e300 and fail the comparison.
struct QuadricShape {
  std::size_t strips = 0;
  std::size_t vertices = 0;
  double minZ = 1e300, maxZ = -1e300, maxRadius = 0;
  bool unitNormals = true;
};

// Accepts quad strips only and takes the radius as the distance from the z axis, the axis around
// which the shapes are built.
QuadricShape Measure(const RecordingGL& gl) {
  QuadricShape q;
  for (const auto& c : gl.Calls()) {
    if (c.Name == "Begin") {
      EXPECT_EQ(c.Args[0], gl::QUAD_STRIP);
      ++q.strips;
    } else if (c.Name == "Vertex3d") {
      ++q.vertices;
      q.minZ = std::min(q.minZ, c.Args[2]);
      q.maxZ = std::max(q.maxZ, c.Args[2]);
      q.maxRadius = std::max(q.maxRadius, std::hypot(c.Args[0], c.Args[1]));
    } else if (c.Name == "Normal3f") {
      const double len = std::sqrt(c.Args[0] * c.Args[0] + c.Args[1] * c.Args[1] + c.Args[2] * c.Args[2]);
      // One bad normal clears the flag for good. The tolerance allows for components sent as
      // floats.
      q.unitNormals = q.unitNormals && std::abs(len - 1) < 1e-6;
    }
  }
  return q;
}

}  // namespace

TEST(GLQuadrics, ShapesSpanTheirSizeWithUnitNormals) {
  struct Case {
    const char* name;
    std::function<void(IGLFacade&)> draw;
    std::size_t strips, vertices;
    double minZ, maxZ, maxRadius;
  };
  // Vertices are strips x (slices + 1) x 2, the extra pair closing the ring: the sphere has 4 x 9
  // x 2 = 72, the cone 2 x 7 x 2 = 28, the disk 3 x 17 x 2 = 102. An even stack count gives the
  // sphere a ring at its equator, where the full radius 2 is reached.
  const Case cases[] = {
      {"sphere", [](IGLFacade& gl) { DrawSphere(gl, 2, 8, 4); }, 4, 4 * 9 * 2, -2, 2, 2},
      {"cone", [](IGLFacade& gl) { DrawCylinder(gl, 1, 0, 3, 6, 2); }, 2, 2 * 7 * 2, 0, 3, 1},
      {"disk", [](IGLFacade& gl) { DrawDisk(gl, 0.5, 1.5, 16, 3); }, 3, 3 * 17 * 2, 0, 0, 1.5},
  };
  for (const Case& c : cases) {
    RecordingGL gl;
    c.draw(gl);
    const QuadricShape q = Measure(gl);
    EXPECT_EQ(q.strips, c.strips) << c.name;
    EXPECT_EQ(q.vertices, c.vertices) << c.name;
    EXPECT_NEAR(q.minZ, c.minZ, 1e-12) << c.name;
    EXPECT_NEAR(q.maxZ, c.maxZ, 1e-12) << c.name;
    EXPECT_NEAR(q.maxRadius, c.maxRadius, 1e-12) << c.name;
    EXPECT_TRUE(q.unitNormals) << c.name;
    EXPECT_EQ(gl.Count("Begin"), gl.Count("End"));
  }
  RecordingGL gl;
  // Zero slices cannot form a ring and must be refused.
  EXPECT_THROW(DrawSphere(gl, 1, 0, 4), std::invalid_argument);
}

TEST(GLQuadrics, ConeNormalLeansTowardsTheTop) {
  RecordingGL gl;
  DrawCylinder(gl, 1, 0, 1, 4, 1);  // 45 degree side: normal (cos, sin, 1) / sqrt 2
  // Call 0 is Begin, so call 1 is the first normal. It lies at angle 0, giving (1, 0, 1) / sqrt 2,
  // about 0.707 in x and z.
  const auto& n = gl.Calls()[1];
  ASSERT_EQ(n.Name, "Normal3f");
  EXPECT_NEAR(n.Args[0], 1 / std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(n.Args[2], 1 / std::sqrt(2.0), 1e-6);
}

TEST(GLQuadRun, SendsEachStripQuadAsTheStripsTwoTrianglesInOneBeginEnd) {
  // A strip a b c d draws the triangles a b c and c b d (its odd triangle swaps the first two
  // corners so that both keep the winding). A run sends exactly those corners, each with its
  // texture coordinate, float corners as Vertex3f and double ones as Vertex3d, all quads between
  // one Begin(TRIANGLES) and one End.
  RecordingGL gl;
  {
    // The run lives in its own block because its destructor sends the End; without the block the
    // list would be compared while still open.
    TGLQuadRun run(gl);
    run.Normal(0, 0, 1);
    // A corner reads s, t, x, y, z.
    run.Quad<GLfloat>({0, 0, 0, 0, 0}, {1, 0, 1, 0, 0}, {0, 1, 0, 1, 0}, {1, 1, 1, 1, 0});
    run.Normal(0, 0, -1);
    // 0.5 and 0.75 are exact in a float, so the comparison below can be exact too.
    run.Quad<GLdouble>({0.5f, 0, 3, 0, 2}, {0.75f, 0, 4, 0, 2}, {0.5f, 1, 3, 1, 2}, {0.75f, 1, 4, 1, 2});
  }
  const auto corner = [](const char* aVertex, double s, double t, double x, double y, double z) {
    return std::vector<TGLCall>{{"TexCoord2f", {s, t}}, {aVertex, {x, y, z}}};
  };
  std::vector<TGLCall> expected{{"Begin", {double(gl::TRIANGLES)}}, {"Normal3f", {0, 0, 1}}};
  // Six corners from four: a b c, then c b d, which is why the third corner appears twice in a
  // row.
  for (const auto& c : {corner("Vertex3f", 0, 0, 0, 0, 0), corner("Vertex3f", 1, 0, 1, 0, 0),
                        corner("Vertex3f", 0, 1, 0, 1, 0), corner("Vertex3f", 0, 1, 0, 1, 0),
                        corner("Vertex3f", 1, 0, 1, 0, 0), corner("Vertex3f", 1, 1, 1, 1, 0)})
    expected.insert(expected.end(), c.begin(), c.end());
  expected.push_back({"Normal3f", {0, 0, -1}});
  for (const auto& c : {corner("Vertex3d", 0.5, 0, 3, 0, 2), corner("Vertex3d", 0.75, 0, 4, 0, 2),
                        corner("Vertex3d", 0.5, 1, 3, 1, 2), corner("Vertex3d", 0.5, 1, 3, 1, 2),
                        corner("Vertex3d", 0.75, 0, 4, 0, 2), corner("Vertex3d", 0.75, 1, 4, 1, 2)})
    expected.insert(expected.end(), c.begin(), c.end());
  expected.push_back({"End", {}});
  EXPECT_EQ(gl.Calls(), expected);
}
