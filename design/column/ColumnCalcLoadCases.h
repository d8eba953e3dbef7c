#pragma once
// The load cases of a column calculation run: the generated mounting cases (self-weight, and
// under the German annex self-weight with wind), then the user's mounting, final and fire
// loads, each as a load-case result of the position result with its design direction.

#include "design/results/ColumnCalcResult.h"

namespace korvant {

class TAnchorParameterPosition;

// The mounting cases unless two column shoes carry the column, then the final cases, then the
// fire cases when some fire load is given.
void CreateLoadCases(TColumnCalcResultItem& aItem, const TAnchorParameterPosition& aPosition);
void CreateLoadCasesMounting(TColumnCalcResultItem& aItem, const TAnchorParameterPosition& aPosition);
void CreateLoadCasesFinal(TColumnCalcResultItem& aItem, const TAnchorParameterPosition& aPosition);
void CreateLoadCasesFire(TColumnCalcResultItem& aItem, const TAnchorParameterPosition& aPosition);

// The direction of a user's load case from its shear angle: along x, along y, or any.
TLoadDirection LoadDirectionOfShear(const TCustomColumnCalcResult& aResult);

}  // namespace korvant
