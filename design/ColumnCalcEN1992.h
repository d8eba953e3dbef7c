#pragma once
// The calculation object of one column run: α_cc of the design standard and the EN 1992-4
// anchor steps of a load case.

#include "catalog/DuebelDBBaseTypes.h"
#include "design/ColumnCalcResult.h"
#include "design/ColumnNachweise.h"

namespace korvant {

class TAnchorParameterPosition;

class TCustomColumnCalcEN1992 {
 public:
  explicit TCustomColumnCalcEN1992(TAnchorParameterPosition& aPosition) : FPosition(aPosition) {}
  virtual ~TCustomColumnCalcEN1992() = default;
  TCustomColumnCalcEN1992(const TCustomColumnCalcEN1992&) = delete;
  TCustomColumnCalcEN1992& operator=(const TCustomColumnCalcEN1992&) = delete;

  // EN 1992-1-1 without national annex.
  virtual double Alphacc() const { return 1.0; }

  TAnchorParameterPosition& Position() const { return FPosition; }

 private:
  TAnchorParameterPosition& FPosition;
};

// The German national annex reduces the long-term factor of the concrete strength.
class TColumnCalcEN1992_NAD : public TCustomColumnCalcEN1992 {
 public:
  using TCustomColumnCalcEN1992::TCustomColumnCalcEN1992;
  double Alphacc() const override { return 0.85; }
};

}  // namespace korvant
