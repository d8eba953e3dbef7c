#pragma once
// Builds the bending input of one cross-section of a column position: the column above the
// joint, the joint during mounting (bolts only), the grouted joint, and the joint under fire
// with the fire-damaged zone taken off the outline.

#include <cstdint>

#include "catalog/ColumnDbProvider.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/bending/CalcBendingParameter.h"

namespace korvant {

class Tdm;

// The sections FillColumnShoeCalcParameter builds (its aKind).
enum TColumnShoeSectionKind : std::uint8_t {
  cskColumn = 0,
  cskJointMounting = 1,
  cskJointGrouted = 2,
  cskJointFire = 3,
};

// Reduction factors of the bolt steel at the position's fire temperature: strength and
// modulus. The data module answers them for its current position, shoe and anchor.
struct TFireSteelFactors {
  double Strength = 0.0;
  double Modulus = 0.0;

  static TFireSteelFactors FromDataModule(const Tdm& aDm);
};

// The strain shift of the concrete law under fire in the German annex.
inline constexpr double cFireStrainShiftDEU = -0.000743;

// Fills concrete, reinforcement and outline of aCalcParameter for the section aKind (0 to 3;
// any other kind only empties the reinforcement); the load stays as it is. aFire is read for
// kind 3 only.
void FillColumnShoeCalcParameter(TCalcParameter& aCalcParameter, const TAnchorParameterPosition& aPosition,
                                 const TDbColumnShoe& aColumnShoe, const TDuebel_EN1992_4Mechanical& aAnchor,
                                 std::uint8_t aKind, double aAlphacc, double aFactor,
                                 const TFireSteelFactors& aFire = {});

}  // namespace korvant
