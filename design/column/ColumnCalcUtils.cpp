#include "design/column/ColumnCalcUtils.h"

#include <cmath>
#include <numbers>

namespace korvant {

bool TColumnCalcUtils::IsPositionWirksam(double aAngle, double aShearAngle) {
  if (aShearAngle == -1.0) return true;
  // The hole angle points from the centre to the bolt; the bolt pushes towards the centre.
  double towardsCentre = aAngle + 180.0;
  if (towardsCentre >= 360.0) towardsCentre -= 360.0;
  return std::cos(towardsCentre * std::numbers::pi / 180.0 - aShearAngle) >= -1e-5;
}

}  // namespace korvant
