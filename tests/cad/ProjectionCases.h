#pragma once
// Projections worked by hand, shared by the tests of our GLU math and of the system's GLU.

#include <array>

#include "cad/GLFacade.h"

namespace korvant::testcases {

struct TProjectionCase {
  const char* Name;
  std::array<GLdouble, 16> Model;
  std::array<GLdouble, 16> Proj;
  std::array<GLint, 4> Viewport;
  std::array<GLdouble, 3> Obj;
  std::array<GLdouble, 3> Win;
};

// glOrtho(-10, 10, -5, 5, 1, 101), no model matrix, viewport 200 x 100: (5, 2.5, -51) lies at
// half the half-widths (ndc 0.5, 0.5) and half-way in depth (-0.02 · -51 - 1.02 = 0).
// glFrustum(-1, 1, -1, 1, 1, 100) after a step of 10 back, viewport (10, 20, 100, 100): (2, -1, 0)
// clips to (2, -1, 810/99, 10), ndc (0.2, -0.1, 81/99), window (10 + 1.2 · 50, 20 + 0.9 · 50, 10/11).
inline const TProjectionCase ProjectionCases[] = {
    {"ortho",
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
     {0.1, 0, 0, 0, 0, 0.2, 0, 0, 0, 0, -0.02, 0, 0, 0, -1.02, 1},
     {0, 0, 200, 100},
     {5, 2.5, -51},
     {150, 75, 0.5}},
    {"frustum",
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1},
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0 / 99.0, -1, 0, 0, -200.0 / 99.0, 0},
     {10, 20, 100, 100},
     {2, -1, 0},
     {70, 65, 10.0 / 11.0}},
};

// A point in the camera's plane has no image: the frustum case at eye depth 0.
inline constexpr std::array<GLdouble, 3> PointInCameraPlane{0, 0, 10};

}  // namespace korvant::testcases
