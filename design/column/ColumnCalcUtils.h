#pragma once
// Geometry of a column shoe's bolts that several steps of the column run share.

namespace korvant {

class TColumnCalcUtils {
 public:
  TColumnCalcUtils() = delete;

  // Whether a bolt at hole angle aAngle (degrees) takes part in the shear of direction
  // aShearAngle (radians, −1 for no shear): not when the shear points more than 90° away from
  // the direction from the bolt through the column centre.
  static bool IsPositionWirksam(double aAngle, double aShearAngle);
};

}  // namespace korvant
