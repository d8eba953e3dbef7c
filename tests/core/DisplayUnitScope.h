// Switches the display unit of one quantity for a test; shared by the test folders that print
// values.
#pragma once

#include "core/CustomUnits.h"

namespace korvant {

// Switches the display unit of the quantity over U for its lifetime.
template <class U>
class TDisplayUnitScope {
  struct TAccess : TCustomUnit<U, double> {
    static U& Global() { return TCustomUnit<U, double>::Tables().GlobalUnit; }
  };

 public:
  explicit TDisplayUnitScope(U aUnit) : FSaved(TAccess::Global()) { TAccess::Global() = aUnit; }
  ~TDisplayUnitScope() { TAccess::Global() = FSaved; }
  TDisplayUnitScope(const TDisplayUnitScope&) = delete;
  TDisplayUnitScope& operator=(const TDisplayUnitScope&) = delete;

 private:
  U FSaved;
};

}  // namespace korvant
