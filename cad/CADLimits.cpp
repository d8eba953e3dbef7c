/*
 * Holds a drawing's extents along three axes in long double and derives from them the box corners
 * and the scale that fits the drawing into a window, for parallel or perspective projection.
 */
#include "cad/CADLimits.h"

#include "cad/CubePoints.h"
#include "core/FloatCompare.h"

namespace korvant {

// The three maxima come before the three minima, an order the compiler cannot check because all
// six share a type.
void TCAD_ViewDimensions::Init(long double XMax, long double YMax, long double ZMax, long double XMin,
                               long double YMin, long double ZMin) {
  FXDimension.Init(XMax, XMin);
  FYDimension.Init(YMax, YMin);
  FZDimension.Init(ZMax, ZMin);
}

TPointList TCAD_ViewDimensions::GetCubePoints() const {
  const TPoint3D lo(static_cast<double>(FXDimension.Min()), static_cast<double>(FYDimension.Min()),
                    static_cast<double>(FZDimension.Min()));
  const TPoint3D hi(static_cast<double>(FXDimension.Max()), static_cast<double>(FYDimension.Max()),
                    static_cast<double>(FZDimension.Max()));
  return BoxCornerList(lo, hi);
}

double TCAD_ViewDimensions::CalculateScaleFromLimits(int Width, int Height) const {
  return ParallelFitScale(FXDimension.Max() - FXDimension.Min(), FYDimension.Max() - FYDimension.Min(), Width,
                          Height);
}

double TCAD_ViewDimensions::CalculateScaleFromLimitsPerspective(int Width, int Height,
                                                                const coord_convert& CAD2Screen,
                                                                const Matrix& OCS) const {
  // Only a drawing without extent in both X and Y gets the neutral factor 1; Z is not considered.
  // A vertical line at X 5, Y 7 returns 1.0 whatever its height.
  if (IsZero(FXDimension.Max() - FXDimension.Min(), 1e-16L) && IsZero(FYDimension.Max() - FYDimension.Min(), 1e-16L))
    return 1.0;
  return PerspectiveFitFactor(GetCubePoints(), Width, Height, CAD2Screen, OCS);
}

}  // namespace korvant
