#pragma once
// Screen-rectangle hit tests in pixels: whether entity geometry lies wholly inside a selection
// rectangle or touches it. Points and segments come already mapped to the screen; the cylinder,
// disk and torus tests rebuild the wireframe of their quadric, map each edge through the caller's
// mapping and test the edges one by one.

#include <cstdint>

#include "core/CADPoints.h"
#include "core/ScreenPoints.h"

namespace korvant {

class TCADEntityUtils {
 public:
  TCADEntityUtils() = delete;

  // Screen coordinates, y downwards: Left <= x <= Right and Top <= y <= Bottom (unlike TDblRect's
  // own test, whose y points up). The rectangle is taken as given.
  static bool IsPointInRect(const TPoint2D& aP, const TDblRect& aRect);
  // Corners in any order, edges inclusive.
  static bool IsTouchRect_Point(const TPoint& aPointP1, const TPoint& aRectP1, const TPoint& aRectP2);
  // Both ends in the half-open rectangle [aRectP1.X, aRectP2.X) x [aRectP1.Y, aRectP2.Y); the
  // corners are not reordered, so a rectangle given bottom-right first contains nothing.
  static bool IsLineInRect(const TPoint& aLineP1, const TPoint& aLineP2, const TPoint& aRectP1, const TPoint& aRectP2);
  // The segment touches or crosses the rectangle; corners in any order, edges inclusive.
  static bool IsTouchRect_Line(const TPoint& aLineP1, const TPoint& aLineP2, const TPoint& aRectP1,
                               const TPoint& aRectP2);

  // Counts that leave no edge (Slices or Stacks <= 0) or would divide by zero give a shape that is
  // inside no rectangle and touches none.
  static bool IsInsideRect_Cylinder(double baseRadius, double topRadius, double Height, int Slices, int Stacks,
                                    const TPoint& RectP1, const TPoint& RectP2, const coord_convert& mapfn,
                                    const Matrix& aMatrix);
  static bool IsTouchRect_Cylinder(double baseRadius, double topRadius, double Height, int Slices, int Stacks,
                                   const TPoint& RectP1, const TPoint& RectP2, const coord_convert& mapfn,
                                   const Matrix& aMatrix);
  // Angles in degrees.
  static bool IsInsideRect_Disk(double innerRadius, double outerRadius, double startAngle, double sweepAngle,
                                int Slices, int loops, const TPoint& RectP1, const TPoint& RectP2,
                                const coord_convert& mapfn, const Matrix& aMatrix);
  static bool IsTouchRect_Disk(double innerRadius, double outerRadius, double startAngle, double sweepAngle,
                               int Slices, int loops, const TPoint& RectP1, const TPoint& RectP2,
                               const coord_convert& mapfn, const Matrix& aMatrix);
  // Angles in degrees; the ring angles in single precision as the torus is drawn.
  static bool IsTouchRect_Torus(double majorRadius, double minorRadius, double startAngle, double EndAngle, int Rings,
                                int Sides, const TPoint& RectP1, const TPoint& RectP2, const coord_convert& mapfn,
                                const Matrix& aMatrix);
};

}  // namespace korvant
