#pragma once
// Integer screen points between the CAD units (pixels from the top left of a view) and the
// world-to-screen callback that the view hands to the fitting and snapping code.

#include <cstdint>
#include <functional>

#include "core/CADPoints.h"

namespace korvant {

// Stands in for the platform's integer point: 32-bit X and Y.
struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;

  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A screen rectangle in pixels, edges included.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;

  friend bool operator==(const TRect&, const TRect&) = default;
};

// Maps a drawing point through an object coordinate system (none: the world) to a view pixel.
using coord_convert = std::function<TPoint(const TPoint3D& P, const Matrix* OCS)>;

}  // namespace korvant
