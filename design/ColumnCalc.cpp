/*
 * Takes one snapshot of the data module's current selection as calculation input and ties a run to
 * that module.
 */
#include "design/ColumnCalc.h"

#include "design/ColumnCalcEN1992.h"
#include "design/CustomDataModule.h"

namespace korvant {

TColumnCalcInputs TColumnCalcInputs::FromDataModule(const Tdm& aDm) {
  return {aDm.CurrentPosition(), aDm.CurrentColumnShoe(), aDm.CurrentAnchor(), TFireSteelFactors::FromDataModule(aDm)};
}

TColumnCalc::TColumnCalc(Tdm& aDm) : FDm(aDm) {}

// Defaulted here because deleting FCalc needs the complete TCustomColumnCalcEN1992.
TColumnCalc::~TColumnCalc() = default;

}  // namespace korvant
