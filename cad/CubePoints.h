#pragma once
// The eight corners of a box, the corner numbering every box routine of the CAD core shares, and
// the two rules that fit a box into a viewport (parallel and perspective camera).

#include <array>

#include "core/CADPoints.h"
#include "core/ScreenPoints.h"

namespace korvant {

// Corner i takes max x when bit 0 of i is set, max y for bit 1, max z for bit 2; else the minimum.
TPoint3D BoxCorner(int aIndex, const TPoint3D& aMin, const TPoint3D& aMax);
// The eight corners in that numbering.
TPointList BoxCornerList(const TPoint3D& aMin, const TPoint3D& aMax);

// Scene scale that fits the extents dx by dy into a Width x Height viewport, before the margin.
// The constant 100 and the use of the longer viewport side belong to the camera's scale.
// 1 when both extents are zero; throws std::domain_error when the result would not be finite
// (an empty viewport, or extents that leave nothing to divide by).
double ParallelFitScale(long double dx, long double dy, int Width, int Height);

// Factor by which the camera's scale must change so that the projected corners fill the
// viewport less the zoom margin. The corners are projected in order with CAD2Screen and OCS.
double PerspectiveFitFactor(const TPointList& aCorners, int Width, int Height, const coord_convert& CAD2Screen,
                            const Matrix& OCS);

class TCubePoints {
 public:
  TCubePoints() = default;

  void Initialize(const TPoint3D& emin, const TPoint3D& emax);
  // Index 0 to 7.
  const TPoint3D& GetItem(int Index) const { return FPoints.at(Index); }
  void SetItem(int Index, const TPoint3D& Value) { FPoints.at(Index) = Value; }
  // Every point becomes [x y z 1] * M, without division by w.
  void Transform(const Matrix& M);

  // Maxima start at CadMinInt and minima at CadMaxInt, so they never pass those bounds.
  double MinX() const;
  double MaxX() const;
  double MinY() const;
  double MaxY() const;
  double MinZ() const;
  double MaxZ() const;

  double CalculateScaleFromCubePoints(int Width, int Height) const;
  double CalculateScaleFromCubePointsPerspective(int Width, int Height, const coord_convert& CAD2Screen,
                                                 const Matrix& OCS) const;

 private:
  TPointList Points() const { return {FPoints.begin(), FPoints.end()}; }

  std::array<TPoint3D, 8> FPoints{};
};

}  // namespace korvant
