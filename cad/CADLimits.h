#pragma once
// The drawing limits: one min/max pair per axis, at extended precision, which the document hands
// to the view whenever the camera must be fitted.

#include "core/CADPoints.h"
#include "core/ScreenPoints.h"

namespace korvant {

// One axis. No invariant ties the two: Min may exceed Max.
class TCAD_ViewDimension {
 public:
  TCAD_ViewDimension() = default;

  void Init(long double AMax, long double AMin) {
    FMax = AMax;
    FMin = AMin;
  }
  void Assign(const TCAD_ViewDimension& Source) { *this = Source; }

  long double Min() const { return FMin; }
  long double Max() const { return FMax; }
  void SetMin(long double aValue) { FMin = aValue; }
  void SetMax(long double aValue) { FMax = aValue; }

 private:
  long double FMin = 0.0L;
  long double FMax = 0.0L;
};

class TCAD_ViewDimensions {
 public:
  TCAD_ViewDimensions() = default;

  void Init(long double XMax, long double YMax, long double ZMax, long double XMin, long double YMin,
            long double ZMin);
  void Assign(const TCAD_ViewDimensions& Source) { *this = Source; }

  TCAD_ViewDimension& X() { return FXDimension; }
  TCAD_ViewDimension& Y() { return FYDimension; }
  TCAD_ViewDimension& Z() { return FZDimension; }
  const TCAD_ViewDimension& X() const { return FXDimension; }
  const TCAD_ViewDimension& Y() const { return FYDimension; }
  const TCAD_ViewDimension& Z() const { return FZDimension; }

  // The eight box corners in the shared corner numbering, converted to double.
  TPointList GetCubePoints() const;
  // Scene scale of the parallel camera before the margin; 1 for a box without X and Y extent.
  double CalculateScaleFromLimits(int Width, int Height) const;
  // Factor on the perspective camera's scene scale, margin included; 1 without X and Y extent.
  double CalculateScaleFromLimitsPerspective(int Width, int Height, const coord_convert& CAD2Screen,
                                             const Matrix& OCS) const;

 private:
  TCAD_ViewDimension FXDimension;
  TCAD_ViewDimension FYDimension;
  TCAD_ViewDimension FZDimension;
};

}  // namespace korvant
