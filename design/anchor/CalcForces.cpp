// The force calculation over all load combinations and its failure messages.
#include "design/anchor/CalcForces.h"

#include <string>

#include "catalog/CustomDuebel.h"
#include "core/FormatText.h"

namespace korvant {

void ConvertDuebelToCalcDuebelForces(TCalcDuebelForces& aCalcDuebel, const TCustomDuebel* aDuebel) {
  if (!aDuebel) return;
  aCalcDuebel.FIsBonded = aDuebel->IsAdhesiveAnchor();
  aCalcDuebel.FCoreDiameter = aDuebel->GetKerndurchmesser();
}

bool TCalcForces::Calc(const TCalcParameterForces& aCalcParameter, const TCalcDuebelForces& aCalcDuebel,
                       TDuebelResult& aDuebelResult) {
  FFreieDuebelCalc.InitPosition(aCalcParameter, aCalcDuebel.FCoreDiameter);
  for (const auto& kombi : aDuebelResult.FLastkombinationen.FItems) FFreieDuebelCalc.CalcSchnittkraefte(*kombi);
  if (!FFreieDuebelCalc.HasPlausibilities()) return true;
  TDuebelPlausibilityList& list = aDuebelResult.FPlausibilityList;
  for (auto type : {TDuebelPlausibilityType::ptCalcSchnittkraftZug, TDuebelPlausibilityType::ptCalcSchnittkraftQuer,
                    TDuebelPlausibilityType::ptAnchorKerndurchmesser})
    if (FFreieDuebelCalc.HasPlausibilities(type)) list.AddError("", type);
  // These two have no text of their own in the message table: they say what went wrong here.
  // When the tension cannot be computed at all, the sustained part fails with it and adds nothing.
  if (FFreieDuebelCalc.HasPlausibilities(TDuebelPlausibilityType::ptCalcSchnittkraftZug_Sus) &&
      !FFreieDuebelCalc.HasPlausibilities(TDuebelPlausibilityType::ptCalcSchnittkraftZug))
    list.AddError("Berechnung der Zugkräfte unter Dauerlast nicht möglich.",
                  TDuebelPlausibilityType::ptCalcSchnittkraftZug_Sus);
  if (FFreieDuebelCalc.SchraubAnkerZuVieleDuebel())
    list.AddError(Format("Die ungünstigste Querkraftverteilung kann nur für höchstens %d Dübel bestimmt werden.",
                         {TFreieDuebelCalc::cMaxSchraubAnkerEnumeration}),
                  TDuebelPlausibilityType::ptCalcSchnittkraftQuer);
  return false;
}

}  // namespace korvant
