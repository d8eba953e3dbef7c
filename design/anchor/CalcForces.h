#pragma once
// The force calculation of one design run: the anchor forces of every load combination of an
// anchor result, with the failures reported as Error messages of that result.

#include "design/anchor/CalcDuebel.h"
#include "design/anchor/CalcFreieDuebel.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/results/CalcResult.h"

namespace korvant {

class TCustomDuebel;

// Takes the bonded flag and the core diameter of the catalogue anchor; nil changes nothing.
void ConvertDuebelToCalcDuebelForces(TCalcDuebelForces& aCalcDuebel, const TCustomDuebel* aDuebel);

class TCalcForces {
 public:
  // True when every combination got its forces. The failures are added to the plausibility list
  // of aDuebelResult as Error messages: tension, shear and core diameter with their codes only
  // (their texts are filled in by the checks after the force calculation), then the sustained
  // tension and a shear search over too many anchors with their texts.
  bool Calc(const TCalcParameterForces& aCalcParameter, const TCalcDuebelForces& aCalcDuebel,
            TDuebelResult& aDuebelResult);

  const TFreieDuebelCalc& FreieDuebelCalc() const { return FFreieDuebelCalc; }

 private:
  TFreieDuebelCalc FFreieDuebelCalc;
};

}  // namespace korvant
