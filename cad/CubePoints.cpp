/*
 * Numbers the corners of a box and computes the scale that fits its extents into a viewport, for a
 * parallel or a perspective camera. TCubePoints holds eight points: Initialize fills them,
 * Transform moves them in place, and the extent methods scan the points as they then are. The
 * parallel scale needs only those extents, while the perspective factor projects each corner to
 * the screen and compares pixel spans.
 */
#include "cad/CubePoints.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "cad/CADTypes.h"
#include "core/FloatCompare.h"

namespace korvant {

// Index 5 is binary 101, so it gives maximum x, minimum y and maximum z.
TPoint3D BoxCorner(int aIndex, const TPoint3D& aMin, const TPoint3D& aMax) {
  return {(aIndex & 1) ? aMax.x : aMin.x, (aIndex & 2) ? aMax.y : aMin.y, (aIndex & 4) ? aMax.z : aMin.z};
}

TPointList BoxCornerList(const TPoint3D& aMin, const TPoint3D& aMax) {
  TPointList result(8);
  for (int i = 0; i < 8; ++i) result[i] = BoxCorner(i, aMin, aMax);
  return result;
}

namespace {

constexpr long double ExtentFuzz = 1e-16L;

bool BothExtentsZero(long double dx, long double dy) { return IsZero(dx, ExtentFuzz) && IsZero(dy, ExtentFuzz); }

// Divisions by zero in the callers run through to infinity or NaN and become one exception here.
double Finite(long double aValue, const char* aWhat) {
  if (!std::isfinite(aValue)) throw std::domain_error(std::string(aWhat) + ": the viewport or the extents give no finite scale");
  return static_cast<double>(aValue);
}

}  // namespace

double ParallelFitScale(long double dx, long double dy, int Width, int Height) {
  if (BothExtentsZero(dx, dy)) return 1.0;
  const long double w = Width;
  const long double h = Height;
  const long double aspect = w / h;
  // IEEE division: without a Y extent Height / dy is infinite and the X extent limits the fit.
  const bool yLimits = w >= dx * (h / dy);
  long double result;
  // For 200 by 100 in 800 by 600, 800 < 200 * 6, so X limits and the scale is 100 / 200 = 0.5. For
  // 100 by 100, Y limits and it is 100 / (100 * 4/3) = 0.75.
  if (yLimits)
    result = aspect <= 1.0L ? 100.0L / dy : 100.0L / (dy * aspect);
  else
    result = aspect <= 1.0L ? 100.0L / (dx * h / w) : 100.0L / dx;
  return Finite(result, "ParallelFitScale");
}

double PerspectiveFitFactor(const TPointList& aCorners, int Width, int Height, const coord_convert& CAD2Screen,
                            const Matrix& OCS) {
  std::int32_t minX = CadMaxInt, minY = CadMaxInt;
  std::int32_t maxX = CadMinInt, maxY = CadMinInt;
  for (const TPoint3D& corner : aCorners) {
    const TPoint p = CAD2Screen(corner, &OCS);
    if (p.X < minX) minX = p.X;
    if (p.Y < minY) minY = p.Y;
    if (p.X > maxX) maxX = p.X;
    if (p.Y > maxY) maxY = p.Y;
  }
  // 64-bit differences: two screen coordinates far apart must not overflow.
  const std::int64_t spanY = static_cast<std::int64_t>(maxY) - minY;
  const std::int64_t spanX = static_cast<std::int64_t>(maxX) - minX;
  // A span of zero counts as one pixel, which avoids the division. Spans of 400 by 400 in 800 by
  // 600 give 2 and 1.5; the smaller is taken so that both directions fit, and a margin of 10
  // percent leaves 1.35.
  const double yFactor = spanY == 0 ? Height : Height / static_cast<double>(spanY);
  const double xFactor = spanX == 0 ? Width : Width / static_cast<double>(spanX);
  const double f = xFactor < yFactor ? xFactor : yFactor;
  return f * (1.0 - ZoomMarginPercent() / 100.0);
}

void TCubePoints::Initialize(const TPoint3D& emin, const TPoint3D& emax) {
  for (int i = 0; i < 8; ++i) FPoints[i] = BoxCorner(i, emin, emax);
}

// Works on the current points, so repeated calls accumulate until Initialize sets the box again.
void TCubePoints::Transform(const Matrix& M) {
  for (TPoint3D& p : FPoints) p = p.Transform(M);
}

namespace {

template <typename Get>
double RunningMax(const std::array<TPoint3D, 8>& aPoints, Get aGet) {
  // A NaN coordinate fails the comparison and is passed over, here and in RunningMin.
  double m = CadMinInt;
  for (const TPoint3D& p : aPoints)
    if (aGet(p) > m) m = aGet(p);
  return m;
}

template <typename Get>
double RunningMin(const std::array<TPoint3D, 8>& aPoints, Get aGet) {
  double m = CadMaxInt;
  for (const TPoint3D& p : aPoints)
    if (aGet(p) <= m) m = aGet(p);
  return m;
}

}  // namespace

double TCubePoints::MinX() const { return RunningMin(FPoints, [](const TPoint3D& p) { return p.x; }); }
double TCubePoints::MaxX() const { return RunningMax(FPoints, [](const TPoint3D& p) { return p.x; }); }
double TCubePoints::MinY() const { return RunningMin(FPoints, [](const TPoint3D& p) { return p.y; }); }
double TCubePoints::MaxY() const { return RunningMax(FPoints, [](const TPoint3D& p) { return p.y; }); }
double TCubePoints::MinZ() const { return RunningMin(FPoints, [](const TPoint3D& p) { return p.z; }); }
double TCubePoints::MaxZ() const { return RunningMax(FPoints, [](const TPoint3D& p) { return p.z; }); }

double TCubePoints::CalculateScaleFromCubePoints(int Width, int Height) const {
  return ParallelFitScale(static_cast<long double>(MaxX()) - MinX(), static_cast<long double>(MaxY()) - MinY(),
                          Width, Height);
}

double TCubePoints::CalculateScaleFromCubePointsPerspective(int Width, int Height, const coord_convert& CAD2Screen,
                                                            const Matrix& OCS) const {
  // Tested before projection, on x and y only: a box that extends just along z also gives 1.
  if (BothExtentsZero(static_cast<long double>(MaxX()) - MinX(), static_cast<long double>(MaxY()) - MinY()))
    return 1.0;
  return PerspectiveFitFactor(Points(), Width, Height, CAD2Screen, OCS);
}

}  // namespace korvant
