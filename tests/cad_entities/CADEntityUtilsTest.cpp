// Selection-rectangle hit tests: points and segments in pixels, and the wireframes of cylinders,
// disks and tori mapped through a caller's function.
#include <gtest/gtest.h>

#include <cmath>

#include "cad/entities/CADEntityUtils.h"

namespace korvant {
namespace {

struct TLineCase {
  const char* What;
  TPoint A, B, R1, R2;
  bool Inside;   // IsLineInRect
  bool Touch;    // IsTouchRect_Line
};

TEST(CADEntityUtils, SegmentsAgainstRectangles) {
  const TLineCase cases[] = {
      {"wholly inside", {2, 2}, {5, 5}, {0, 0}, {10, 10}, true, true},
      {"ends on right and bottom edges", {10, 3}, {4, 10}, {0, 0}, {10, 10}, false, true},
      {"ends on left and top edges", {0, 3}, {4, 0}, {0, 0}, {10, 10}, true, true},
      {"corners bottom-right first", {2, 2}, {5, 5}, {10, 10}, {0, 0}, false, true},
      {"crossing", {-5, 5}, {15, 5}, {0, 0}, {10, 10}, false, true},
      {"ends short; its extension would cross", {-5, -5}, {-1, -1}, {0, 0}, {10, 10}, false, false},
      {"diagonal passing a corner outside", {8, -3}, {13, 2}, {0, 0}, {10, 10}, false, false},
      {"diagonal through a corner", {5, -5}, {15, 5}, {0, 0}, {10, 10}, false, true},
      {"degenerate inside on the edge", {10, 10}, {10, 10}, {0, 0}, {10, 10}, false, true},
      {"degenerate outside", {11, 10}, {11, 10}, {0, 0}, {10, 10}, false, false},
      {"vertical through", {5, -20}, {5, 20}, {0, 0}, {10, 10}, false, true},
      {"far-off pixels do not wrap", {-2147483647, 5}, {2147483647, 5}, {0, 0}, {10, 10}, false, true},
  };
  for (const TLineCase& c : cases) {
    EXPECT_EQ(TCADEntityUtils::IsLineInRect(c.A, c.B, c.R1, c.R2), c.Inside) << c.What;
    EXPECT_EQ(TCADEntityUtils::IsTouchRect_Line(c.A, c.B, c.R1, c.R2), c.Touch) << c.What;
  }
}

TEST(CADEntityUtils, PointsAgainstRectangles) {
  EXPECT_TRUE(TCADEntityUtils::IsTouchRect_Point({10, 0}, {10, 10}, {0, 0}));
  EXPECT_FALSE(TCADEntityUtils::IsTouchRect_Point({11, 0}, {10, 10}, {0, 0}));
  // y points down on the screen: Top is the smaller y.
  const TDblRect rect{0.0, 0.0, 10.0, 10.0};
  EXPECT_TRUE(TCADEntityUtils::IsPointInRect({5, 10}, rect));
  EXPECT_FALSE(TCADEntityUtils::IsPointInRect({5, -0.5}, rect));
  EXPECT_FALSE(rect.IsPoint2DinRect({5, 5}));  // unlike the world rectangle, whose y points up
}

// Pixels = world x and y rounded; z is dropped (a view from above).
TPoint TopView(const TPoint3D& P, const Matrix* M) {
  const TPoint3D w = M != nullptr ? TransformPointAffine(P, *M) : P;
  return {static_cast<std::int32_t>(std::lround(w.x)), static_cast<std::int32_t>(std::lround(w.y))};
}

// Counts the mapped points: two per tested edge.
struct TCountingMap {
  int Calls = 0;
  coord_convert Fn() {
    return [this](const TPoint3D& P, const Matrix* M) {
      ++Calls;
      return TopView(P, M);
    };
  }
};

TEST(CADEntityUtils, CylinderWireframe) {
  const coord_convert map = TopView;
  // Four slices of radius 10: vertices at (0,10), (10,0), (0,-10), (-10,0) (x = r sin, y = r cos).
  EXPECT_TRUE(TCADEntityUtils::IsTouchRect_Cylinder(10, 10, 5, 4, 1, {8, -2}, {12, 2}, map, IdentityMatrix));
  // Only the top and bottom rings pass (5,5): they are not tested as rings.
  EXPECT_FALSE(TCADEntityUtils::IsTouchRect_Cylinder(10, 10, 5, 4, 1, {4, 4}, {6, 6}, map, IdentityMatrix));
  // With two stacks the middle ring is an edge.
  EXPECT_TRUE(TCADEntityUtils::IsTouchRect_Cylinder(10, 10, 5, 4, 2, {4, 4}, {6, 6}, map, IdentityMatrix));
  EXPECT_TRUE(TCADEntityUtils::IsInsideRect_Cylinder(10, 10, 5, 4, 2, {-10, -10}, {11, 11}, map, IdentityMatrix));
  EXPECT_FALSE(TCADEntityUtils::IsInsideRect_Cylinder(10, 10, 5, 4, 2, {-10, -10}, {10, 10}, map, IdentityMatrix));
  // No edges: inside nothing, touching nothing.
  EXPECT_FALSE(TCADEntityUtils::IsInsideRect_Cylinder(10, 10, 5, 0, 2, {-100, -100}, {100, 100}, map, IdentityMatrix));
  EXPECT_FALSE(TCADEntityUtils::IsTouchRect_Cylinder(10, 10, 5, 4, 0, {-100, -100}, {100, 100}, map, IdentityMatrix));
  // The matrix places the wireframe: moved by 100 in x.
  const Matrix moved = TMatrixUtils::TranslateMatrix({100, 0, 0});
  EXPECT_TRUE(TCADEntityUtils::IsTouchRect_Cylinder(10, 10, 5, 4, 1, {108, -2}, {112, 2}, map, moved));
}

struct TDiskCase {
  const char* What;
  double Inner, Outer, Start, Sweep;
  int Slices, Loops;
  int Edges;
};

TEST(CADEntityUtils, DiskWireframeEdgeCounts) {
  const TDiskCase cases[] = {
      {"full disk: Slices spokes", 2, 10, 0, 360, 8, 1, 16 + 8},
      {"partial disk: Slices + 1 spokes", 2, 10, 0, 90, 8, 1, 16 + 9},
      {"sweep -400 is a full disk", 2, 10, 0, -400, 8, 1, 16 + 8},
      {"equal radii: the circle only", 5, 5, 0, 360, 8, 3, 8},
      {"two loops", 0, 10, 0, 360, 6, 2, 18 + 12},
      {"no slices", 2, 10, 0, 360, 0, 1, 0},
      {"no loops with different radii", 2, 10, 0, 360, 8, 0, 0},
  };
  for (const TDiskCase& c : cases) {
    TCountingMap counter;
    EXPECT_FALSE(TCADEntityUtils::IsTouchRect_Disk(c.Inner, c.Outer, c.Start, c.Sweep, c.Slices, c.Loops,
                                                   {1000, 1000}, {1001, 1001}, counter.Fn(), IdentityMatrix))
        << c.What;
    EXPECT_EQ(counter.Calls, 2 * c.Edges) << c.What;
    if (c.Edges == 0) {
      EXPECT_FALSE(TCADEntityUtils::IsInsideRect_Disk(c.Inner, c.Outer, c.Start, c.Sweep, c.Slices, c.Loops,
                                                      {-100, -100}, {100, 100}, TopView, IdentityMatrix))
          << c.What;
    }
  }
  EXPECT_TRUE(TCADEntityUtils::IsInsideRect_Disk(2, 10, 0, 360, 8, 1, {-10, -10}, {11, 11}, TopView, IdentityMatrix));
  // A quarter from 0 degrees lies where x = r sin a and y = r cos a are both positive.
  EXPECT_TRUE(TCADEntityUtils::IsInsideRect_Disk(2, 10, 0, 90, 8, 1, {0, 0}, {11, 11}, TopView, IdentityMatrix));
  EXPECT_FALSE(TCADEntityUtils::IsInsideRect_Disk(2, 10, 0, -90, 8, 1, {0, 0}, {11, 11}, TopView, IdentityMatrix));
}

TEST(CADEntityUtils, TorusRingEdges) {
  TCountingMap counter;
  EXPECT_FALSE(TCADEntityUtils::IsTouchRect_Torus(10, 1, 0, 90, 3, 4, {1000, 1000}, {1001, 1001}, counter.Fn(),
                                                  IdentityMatrix));
  EXPECT_EQ(counter.Calls, 2 * 3 * (4 + 1));
  // The section from 0 to 90 degrees runs at -angle: y = -sin(2pi - a) · dist, so through (0, 10)
  // ... (10, 0) of the positive quadrant, dist between 9 and 11.
  EXPECT_TRUE(TCADEntityUtils::IsTouchRect_Torus(10, 1, 0, 90, 3, 4, {6, 6}, {9, 9}, TopView, IdentityMatrix));
  EXPECT_FALSE(TCADEntityUtils::IsTouchRect_Torus(10, 1, 0, 90, 3, 4, {-9, -9}, {-6, -6}, TopView, IdentityMatrix));
  EXPECT_FALSE(TCADEntityUtils::IsTouchRect_Torus(10, 1, 0, 90, 0, 4, {-100, -100}, {100, 100}, TopView,
                                                  IdentityMatrix));
  EXPECT_FALSE(TCADEntityUtils::IsTouchRect_Torus(10, 1, 0, 90, 3, 0, {-100, -100}, {100, 100}, TopView,
                                                  IdentityMatrix));
}

}  // namespace
}  // namespace korvant
