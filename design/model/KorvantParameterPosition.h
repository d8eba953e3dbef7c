#pragma once
// What every design position has, whatever it designs: a name, the number of identical
// positions and the design standard.

#include <string>

#include "design/model/AnchorTypes.h"
#include "persist/PersistDeclare.h"

namespace korvant {

class TKorvantParameterPosition {
 public:
  virtual ~TKorvantParameterPosition() = default;
  virtual void Assign(const TKorvantParameterPosition& aSource);
  // One position named by the language's "new position" text, Eurocode with the German annex.
  virtual void Init();

  // The stored name, or the translated "new position" while none is given.
  std::string Name() const;

  std::string FName;
  int FCount = 0;
  TDesignStandardType FDesignStandard = TDesignStandardType::None;
};
KORVANT_PERSIST_CLASS(KORVANT.Parameter.Position, TKorvantParameterPosition, void, FName, FCount, FDesignStandard);

}  // namespace korvant
