/*
 * Copies one calculation's input into another part by part, leaving the target with reinforcement
 * items of its own.
 */
#include "design/bending/CalcBendingParameter.h"

namespace korvant {

void TParameterConcrete::Assign(const TParameterConcrete& aSource) {
  Alphacc = aSource.Alphacc;
  GammaMc = aSource.GammaMc;
  fck = aSource.fck;
  epsilonc2 = aSource.epsilonc2;
  epsiloncu2 = aSource.epsiloncu2;
  n = aSource.n;
  Ecm = aSource.Ecm;
  fctm = aSource.fctm;
}

// The reference survives later additions, because a growing vector moves only the pointers, but
// not an Assign into this list.
TReinforcementItem& TParameterReinforcement::Add() {
  Items.push_back(std::make_unique<TReinforcementItem>());
  return *Items.back();
}

void TParameterReinforcement::Assign(const TParameterReinforcement& aSource) {
  // Self-assignment would otherwise clear the items before the loop could copy them.
  if (&aSource == this) return;
  Items.clear();
  for (const auto& item : aSource.Items) Items.push_back(std::make_unique<TReinforcementItem>(*item));
}

void TCalcParameter::Assign(const TCalcParameter& aSource) {
  FConcrete.Assign(aSource.FConcrete);
  FLoad.Assign(aSource.FLoad);
  FReinforcement.Assign(aSource.FReinforcement);
  FMember.Assign(aSource.FMember);
}

}  // namespace korvant
