/*
 * Gathers the inputs of a column design run from the data module and defines the constructor and
 * destructor of TColumnCalc.
 */
#include "design/column/ColumnCalc.h"

#include "design/column/ColumnCalcEN1992.h"
#include "design/datamodule/CustomDataModule.h"

namespace korvant {

TColumnCalcInputs TColumnCalcInputs::FromDataModule(const Tdm& aDm) {
  return {aDm.CurrentPosition(), aDm.CurrentColumnShoe(), aDm.CurrentAnchor(), TFireSteelFactors::FromDataModule(aDm)};
}

TColumnCalc::TColumnCalc(Tdm& aDm) : FDm(aDm) {}

// Defined here because deleting FCalc needs the complete calculation class, which the header only
// forward-declares.
TColumnCalc::~TColumnCalc() = default;

}  // namespace korvant
