/*
 * Copies, resets and names a position; the default name is looked up on each call and never
 * written to FName.
 */
#include "design/model/KorvantParameterPosition.h"

#include "persist/TranslationProvider.h"

namespace korvant {

void TKorvantParameterPosition::Assign(const TKorvantParameterPosition& aSource) {
  FName = aSource.FName;
  FCount = aSource.FCount;
  FDesignStandard = aSource.FDesignStandard;
}

void TKorvantParameterPosition::Init() {
  FName.clear();
  // A merely constructed object still has count 0 and standard None.
  FCount = 1;
  FDesignStandard = TDesignStandardType::EN1992_DEU;
}

std::string TKorvantParameterPosition::Name() const {
  return FName.empty() ? GetResText("TResCommon.NewPosition") : FName;
}

}  // namespace korvant
