/*
 * Copies calculation inputs from one parameter object to another and looks up a prism strength by
 * concrete class. Every override of Assign first passes the source to its base class, then casts
 * it to its own type and copies its own fields if the cast succeeds. A source of a less derived
 * type therefore fills the common part and leaves the other fields of the target as they were.
 */
#include "design/anchor/CalcParameterEN1992_4.h"

namespace korvant {

void TCalcParameterProfil::Assign(const TCalcParameterProfil& aSource) {
  // A self-copy ends here, before the outline list would be assigned from itself.
  if (&aSource == this) return;
  FAngle = aSource.FAngle;
  FIsVisible = aSource.FIsVisible;
  FOutlineList.Assign(aSource.FOutlineList);
}

void TCalcParameterBelastung::Assign(const TCalcParameterBelastung& aSource) {
  FBemessungslasten = aSource.FBemessungslasten;
  FFatique = aSource.FFatique;
  FFire = aSource.FFire;
  FSeismic = aSource.FSeismic;
}

double TCalcParameterConcrete::Rbn() const {
  switch (FFestigkeitsklasse) {
    case TMemberStrengthClassType::B15: return 11.0;
    case TMemberStrengthClassType::B20: return 15.0;
    case TMemberStrengthClassType::B25: return 18.5;
    case TMemberStrengthClassType::B30: return 22.0;
    case TMemberStrengthClassType::B35: return 25.5;
    case TMemberStrengthClassType::B40: return 29.0;
    case TMemberStrengthClassType::B45: return 32.0;
    case TMemberStrengthClassType::B50: return 36.0;
    case TMemberStrengthClassType::B55: return 39.5;
    case TMemberStrengthClassType::B60: return 43.0;
    // Zero stands for "no value", so a caller has to test for it before dividing by the result.
    default: return 0;
  }
}

void TCalcParameterForces::Assign(const TCustomCalcParameter& aSource) {
  TCustomCalcParameter::Assign(aSource);
  const auto* source = dynamic_cast<const TCalcParameterForces*>(&aSource);
  // By now the base part has been copied; a null source means just that this class has nothing to
  // add.
  if (source == nullptr || source == this) return;
  FProfile.Assign(source->FProfile);
  FEs = source->FEs;
  FEcm = source->FEcm;
  FAbweichungQuerkraftUnguenstigsteDuebel = source->FAbweichungQuerkraftUnguenstigsteDuebel;
  FDuebelCanDruck = source->FDuebelCanDruck;
}

void TCalcParameterBetonEC::Assign(const TCustomCalcParameter& aSource) {
  TCustomCalcParameter::Assign(aSource);
  const auto* source = dynamic_cast<const TCalcParameterBetonEC*>(&aSource);
  if (source == nullptr || source == this) return;
  FBelastung.Assign(source->FBelastung);
  FInst = source->FInst;
  FReinforcement = source->FReinforcement;
  FConcrete = source->FConcrete;
}

void TCalcParameterEN1992_4::Assign(const TCustomCalcParameter& aSource) {
  // Brings over loads, installation, reinforcement and concrete, even from a source that is only a
  // TCalcParameterBetonEC.
  TCalcParameterBetonEC::Assign(aSource);
  const auto* source = dynamic_cast<const TCalcParameterEN1992_4*>(&aSource);
  if (source == nullptr || source == this) return;
  FShortTimeTemperature = source->FShortTimeTemperature;
  FLongTimeTemperature = source->FLongTimeTemperature;
  FWithSustainedLoads = source->FWithSustainedLoads;
  FCalcAlphaSus = source->FCalcAlphaSus;
  FAlphaSus = source->FAlphaSus;
}

}  // namespace korvant
