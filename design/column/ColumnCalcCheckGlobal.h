#pragma once
// The checks that run on a column position as a whole before its calculation; an error among
// them stops the run.

#include "catalog/ColumnDbProvider.h"
#include "design/results/PlausibilityList.h"

namespace korvant {

class TAnchorParameterPosition;

// What the data module knows besides the position: whether the catalogue gave an anchor and a
// column shoe for it.
struct TColumnCheckProducts {
  bool HasAnchor = false;
  bool HasColumnShoe = false;
};

class TColumnCalcCheckGlobal {
 public:
  // Empties aList and runs the checks into it, in their fixed order.
  static void Check(TDuebelPlausibilityList& aList, const TAnchorParameterPosition& aPosition,
                    const TColumnCheckProducts& aProducts);

  // Half the smaller side a column needs for the fire resistance class, mm; 0 for none.
  static double MinHalfDimensionForFire(TFireResistanceClassType aClass);
};

}  // namespace korvant
