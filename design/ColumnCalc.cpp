#include "design/ColumnCalc.h"

#include "design/ColumnCalcEN1992.h"
#include "design/CustomDataModule.h"

namespace korvant {

TColumnCalc::TColumnCalc(Tdm& aDm) : FDm(aDm) {}

TColumnCalc::~TColumnCalc() = default;

}  // namespace korvant
