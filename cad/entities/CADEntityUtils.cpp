/*
 * Decides whether the wireframe of a cylinder, disk or torus section lies inside a screen
 * rectangle or touches it, and holds the point and segment tests this rests on. Each Visit
 * function generates the edges of one shape in local coordinates and hands them to a callback.
 * InsideTest and TouchTest supply that callback: it maps both ends to the screen, applies the
 * matching segment test and ends the walk once the answer is settled. A Visit function's return
 * value tells only whether the shape had edges, so the verdict travels in a captured variable.
 * Nothing is kept between calls.
 */
#include "cad/entities/CADEntityUtils.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace korvant {

namespace {

constexpr double PiValue = 3.14159265358979323846;

// Walks the edges of a wireframe in test order; the visitor answers true to stop.
using TEdgeVisitor = std::function<bool(const TPoint3D& A, const TPoint3D& B)>;

// GLU's cylinder in line style: the inner rings, then the lines along the axis. False when the
// counts give no edges.
bool VisitCylinder(double baseRadius, double topRadius, double Height, int Slices, int Stacks,
                   const TEdgeVisitor& aVisit) {
  // Returning false here means "no edges". An early stop by the visitor returns true like a
  // complete walk, so callers can't read the result as "stopped".
  if (Slices <= 0 || Stacks <= 0) return false;
  std::vector<double> sines(static_cast<std::size_t>(Slices) + 1), cosines(static_cast<std::size_t>(Slices) + 1);
  for (int i = 0; i < Slices; ++i) {
    const double angle = 2.0 * PiValue * i / Slices;
    sines[static_cast<std::size_t>(i)] = std::sin(angle);
    cosines[static_cast<std::size_t>(i)] = std::cos(angle);
  }
  // The closing column copies column 0 instead of computing the sine and cosine of 2 pi, which
  // rounding would leave slightly off. The last slice therefore ends exactly where the first
  // begins.
  sines[static_cast<std::size_t>(Slices)] = sines[0];
  cosines[static_cast<std::size_t>(Slices)] = cosines[0];
  // The radius runs linearly from baseRadius at j = 0 to topRadius at j = Stacks: with radii 2 and
  // 1 and 4 stacks, ring 1 has 2 - 0.25 * 1 = 1.75. Sine feeds x and cosine feeds y, so slice 0
  // lies on the y axis.
  const auto vertex = [&](int i, int j) {
    const double r = baseRadius - (static_cast<double>(j) / Stacks) * (baseRadius - topRadius);
    return TPoint3D(r * sines[static_cast<std::size_t>(i)], r * cosines[static_cast<std::size_t>(i)],
                    j * Height / Stacks);
  };
  // With Stacks = 1 this loop has no pass and the lines along the axis are the only edges.
  for (int j = 1; j < Stacks; ++j)
    for (int i = 1; i <= Slices; ++i)
      if (aVisit(vertex(i - 1, j), vertex(i, j))) return true;
  for (int i = 0; i < Slices; ++i)
    for (int j = 1; j <= Stacks; ++j)
      if (aVisit(vertex(i, j - 1), vertex(i, j))) return true;
  return true;
}

// GLU's partial disk in line style: the rings, then the spokes. False when the counts give no
// edges or would divide by zero.
bool VisitDisk(double innerRadius, double outerRadius, double startAngle, double sweepAngle, int Slices, int loops,
               const TEdgeVisitor& aVisit) {
  if (Slices <= 0) return false;
  // Equal radii collapse the disk to a single circle, for which loops is neither checked nor used.
  const bool oneCircle = innerRadius == outerRadius;
  if (!oneCircle && loops <= 0) return false;
  // A sweep beyond a full turn in either direction becomes exactly 360, so the equality test for a
  // full disk below can rely on it. A sweep of -400 also ends up as +360 and skips the sign
  // change.
  if (sweepAngle < -360.0 || sweepAngle > 360.0) sweepAngle = 360.0;
  // A negative sweep is turned into the same arc walked forwards: start 90 with sweep -30 becomes
  // start 60 with sweep 30.
  if (sweepAngle < 0.0) {
    startAngle += sweepAngle;
    sweepAngle = -sweepAngle;
  }
  const bool full = sweepAngle == 360.0;
  std::vector<double> angles(static_cast<std::size_t>(Slices) + 1);
  for (int i = 0; i <= Slices; ++i)
    angles[static_cast<std::size_t>(i)] = startAngle * PiValue / 180.0 + sweepAngle * PiValue / 180.0 * i / Slices;
  // Closes the full circle on the identical angle, so first and last vertex agree to the last bit.
  if (full) angles[static_cast<std::size_t>(Slices)] = angles[0];
  const auto vertex = [&](double r, int i) {
    const double a = angles[static_cast<std::size_t>(i)];
    return TPoint3D(r * std::sin(a), r * std::cos(a), 0.0);
  };
  if (oneCircle) {
    for (int i = 1; i <= Slices; ++i)
      if (aVisit(vertex(innerRadius, i - 1), vertex(innerRadius, i))) return true;
    return true;
  }
  // k = 0 is the outer ring and k = loops the inner one: radii 1 and 3 with 2 loops give 3, 2, 1.
  const auto radius = [&](int k) {
    return outerRadius - (static_cast<double>(k) / loops) * (outerRadius - innerRadius);
  };
  for (int k = 0; k <= loops; ++k)
    for (int i = 1; i <= Slices; ++i)
      if (aVisit(vertex(radius(k), i - 1), vertex(radius(k), i))) return true;
  // On a full disk the last spoke would coincide with spoke 0 and is left out; an open section
  // needs one spoke more than it has slices to show both its borders.
  const int spokes = full ? Slices : Slices + 1;
  for (int i = 0; i < spokes; ++i)
    for (int k = 1; k <= loops; ++k)
      if (aVisit(vertex(radius(k - 1), i), vertex(radius(k), i))) return true;
  return true;
}

// The ring-to-ring edges of a torus section, in single precision with 2pi = 6.2831855.
bool VisitTorus(double majorRadius, double minorRadius, double startAngle, double EndAngle, int Rings, int Sides,
                const TEdgeVisitor& aVisit) {
  if (Rings <= 0 || Sides <= 0) return false;
  constexpr float TwoPiSingle = 6.2831855f;
  constexpr float PiSingle = 3.14159265f;
  float a = static_cast<float>(startAngle) * PiSingle / 180.0f;
  float b = static_cast<float>(EndAngle) * PiSingle / 180.0f;
  // An end angle below the start means the section passes through zero: 270 to 90 is walked as 270
  // to 450.
  if (EndAngle < startAngle) b += TwoPiSingle;
  // The angles are mirrored here and the negated sine in the vertices mirrors them back. For an
  // end angle of 90, b becomes 270 degrees, and -sin(270) = 1 puts the vertex on the positive y
  // axis. deltaAlpha is therefore negative for an ordinary section.
  a = TwoPiSingle - a;
  b = TwoPiSingle - b;
  const float deltaAlpha = (b - a) / static_cast<float>(Rings);
  const float deltaBeta = TwoPiSingle / static_cast<float>(Sides);
  const float major = static_cast<float>(majorRadius);
  const float minor = static_cast<float>(minorRadius);
  float alpha = a;
  for (int r = 0; r < Rings; ++r) {
    const float alpha1 = alpha + deltaAlpha;
    float beta = 0.0f;
    // beta is advanced before use, so the walk starts at deltaBeta and its extra pass, s = Sides,
    // comes back to about that first position. The edges join neighbouring rings; those running
    // around the tube are not visited.
    for (int s = 0; s <= Sides; ++s) {
      beta += deltaBeta;
      const float dist = major + minor * std::cos(beta);
      const float z = minor * std::sin(beta);
      const TPoint3D V1(std::cos(alpha1) * dist, -std::sin(alpha1) * dist, z);
      const TPoint3D V2(std::cos(alpha) * dist, -std::sin(alpha) * dist, z);
      if (aVisit(V1, V2)) return true;
    }
    // Reusing alpha1 makes adjoining sections share exactly the same ring angle, even though the
    // sum gathers rounding.
    alpha = alpha1;
  }
  return true;
}


// Inside: every edge passes IsLineInRect; a shape without edges is inside nothing.
template <class TVisit>
bool InsideTest(TVisit aVisit, const TPoint& RectP1, const TPoint& RectP2, const coord_convert& mapfn,
                const Matrix& aMatrix) {
  // Starts out true and is cleared by the first edge that fails, which also ends the walk. A shape
  // without edges would leave it true, hence the hasEdges condition in the result.
  bool inside = true;
  const bool hasEdges = aVisit([&](const TPoint3D& A, const TPoint3D& B) {
    if (!TCADEntityUtils::IsLineInRect(mapfn(A, &aMatrix), mapfn(B, &aMatrix), RectP1, RectP2)) {
      inside = false;
      return true;
    }
    return false;
  });
  return hasEdges && inside;
}

// Touching: one edge that meets the rectangle settles it and stops the walk. The visitor's return
// value can be ignored, because without edges touches stays false.
template <class TVisit>
bool TouchTest(TVisit aVisit, const TPoint& RectP1, const TPoint& RectP2, const coord_convert& mapfn,
               const Matrix& aMatrix) {
  bool touches = false;
  aVisit([&](const TPoint3D& A, const TPoint3D& B) {
    touches = TCADEntityUtils::IsTouchRect_Line(mapfn(A, &aMatrix), mapfn(B, &aMatrix), RectP1, RectP2);
    return touches;
  });
  return touches;
}

}  // namespace

bool TCADEntityUtils::IsPointInRect(const TPoint2D& aP, const TDblRect& aRect) {
  return aRect.Left <= aP.x && aP.x <= aRect.Right && aRect.Top <= aP.y && aP.y <= aRect.Bottom;
}

bool TCADEntityUtils::IsTouchRect_Point(const TPoint& aPointP1, const TPoint& aRectP1, const TPoint& aRectP2) {
  return std::min(aRectP1.X, aRectP2.X) <= aPointP1.X && aPointP1.X <= std::max(aRectP1.X, aRectP2.X) &&
         std::min(aRectP1.Y, aRectP2.Y) <= aPointP1.Y && aPointP1.Y <= std::max(aRectP1.Y, aRectP2.Y);
}

bool TCADEntityUtils::IsLineInRect(const TPoint& aLineP1, const TPoint& aLineP2, const TPoint& aRectP1,
                                   const TPoint& aRectP2) {
  const auto inRect = [&](const TPoint& p) {
    return aRectP1.X <= p.X && p.X < aRectP2.X && aRectP1.Y <= p.Y && p.Y < aRectP2.Y;
  };
  // The rectangle is convex, so two ends inside put the whole segment inside. With corners (10,10)
  // and (20,20), an end at x = 10 counts and one at x = 20 does not.
  return inRect(aLineP1) && inRect(aLineP2);
}

bool TCADEntityUtils::IsTouchRect_Line(const TPoint& aLineP1, const TPoint& aLineP2, const TPoint& aRectP1,
                                       const TPoint& aRectP2) {
  // 64-bit values keep the coordinate differences below from overflowing.
  const std::int64_t minX = std::min(aRectP1.X, aRectP2.X), maxX = std::max(aRectP1.X, aRectP2.X);
  const std::int64_t minY = std::min(aRectP1.Y, aRectP2.Y), maxY = std::max(aRectP1.Y, aRectP2.Y);
  const std::int64_t x1 = aLineP1.X, y1 = aLineP1.Y, x2 = aLineP2.X, y2 = aLineP2.Y;
  // Segments whose bounding box misses the rectangle leave here. The slope tests below treat the
  // segment as an endless line and would give false hits without this.
  if (std::max(x1, x2) < minX || std::min(x1, x2) > maxX) return false;
  if (std::max(y1, y2) < minY || std::min(y1, y2) > maxY) return false;
  const double dx = static_cast<double>(x2 - x1);
  const double dy = static_cast<double>(y2 - y1);
  const auto between = [](double lo, double v, double hi) { return lo <= v && v <= hi; };
  // Where the line meets x = minX, measured from y1. For (0,0)-(10,10) and a rectangle (4,2)-(8,6)
  // the offset is 4, within 2 to 6, so it touches.
  if (dx != 0.0 && between(static_cast<double>(minY - y1), dy / dx * static_cast<double>(minX - x1),
                           static_cast<double>(maxY - y1)))
    return true;
  if (dy != 0.0 && between(static_cast<double>(minX - x1), dx / dy * static_cast<double>(minY - y1),
                           static_cast<double>(maxX - x1)))
    return true;
  // The side y = maxY needs no test of its own: a line that meets the rectangle there also meets
  // one of the three tested sides, corners included.
  if (dx != 0.0 && between(static_cast<double>(minY - y1), dy / dx * static_cast<double>(maxX - x1),
                           static_cast<double>(maxY - y1)))
    return true;
  // A zero-length segment skips all three divisions and is judged as a point.
  return dx == 0.0 && dy == 0.0 && minX <= x1 && x1 <= maxX && minY <= y1 && y1 <= maxY;
}

bool TCADEntityUtils::IsInsideRect_Cylinder(double baseRadius, double topRadius, double Height, int Slices,
                                            int Stacks, const TPoint& RectP1, const TPoint& RectP2,
                                            const coord_convert& mapfn, const Matrix& aMatrix) {
  // The lines along the axis reach every vertex of the mesh, including both end rings, so no
  // vertex escapes the inside test.
  return InsideTest(
      [&](const TEdgeVisitor& v) { return VisitCylinder(baseRadius, topRadius, Height, Slices, Stacks, v); }, RectP1,
      RectP2, mapfn, aMatrix);
}

bool TCADEntityUtils::IsTouchRect_Cylinder(double baseRadius, double topRadius, double Height, int Slices, int Stacks,
                                           const TPoint& RectP1, const TPoint& RectP2, const coord_convert& mapfn,
                                           const Matrix& aMatrix) {
  // Only edges count: a rectangle lying wholly within one mesh cell touches nothing.
  return TouchTest(
      [&](const TEdgeVisitor& v) { return VisitCylinder(baseRadius, topRadius, Height, Slices, Stacks, v); }, RectP1,
      RectP2, mapfn, aMatrix);
}

bool TCADEntityUtils::IsInsideRect_Disk(double innerRadius, double outerRadius, double startAngle, double sweepAngle,
                                        int Slices, int loops, const TPoint& RectP1, const TPoint& RectP2,
                                        const coord_convert& mapfn, const Matrix& aMatrix) {
  return InsideTest(
      [&](const TEdgeVisitor& v) {
        return VisitDisk(innerRadius, outerRadius, startAngle, sweepAngle, Slices, loops, v);
      },
      RectP1, RectP2, mapfn, aMatrix);
}

bool TCADEntityUtils::IsTouchRect_Disk(double innerRadius, double outerRadius, double startAngle, double sweepAngle,
                                       int Slices, int loops, const TPoint& RectP1, const TPoint& RectP2,
                                       const coord_convert& mapfn, const Matrix& aMatrix) {
  return TouchTest(
      [&](const TEdgeVisitor& v) {
        return VisitDisk(innerRadius, outerRadius, startAngle, sweepAngle, Slices, loops, v);
      },
      RectP1, RectP2, mapfn, aMatrix);
}

bool TCADEntityUtils::IsTouchRect_Torus(double majorRadius, double minorRadius, double startAngle, double EndAngle,
                                        int Rings, int Sides, const TPoint& RectP1, const TPoint& RectP2,
                                        const coord_convert& mapfn, const Matrix& aMatrix) {
  return TouchTest(
      [&](const TEdgeVisitor& v) {
        return VisitTorus(majorRadius, minorRadius, startAngle, EndAngle, Rings, Sides, v);
      },
      RectP1, RectP2, mapfn, aMatrix);
}

}  // namespace korvant
