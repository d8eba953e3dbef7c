/*
 * Copies one EN 1992-4 anchor onto another, base data first, then the own fields and the ψc table
 * if the source is of this class.
 */
#include "catalog/CustomDuebelEN1992_4.h"

namespace korvant {

void TCustomDuebelEN1992_4::Assign(const TDBObject& aSource) {
  TCustomDuebelEU::Assign(aSource);
  const auto* src = dynamic_cast<const TCustomDuebelEN1992_4*>(&aSource);
  // The self check matters for the table: clearing it below would also empty the source before the
  // loop reads it.
  if (src == nullptr || src == this) return;
  dnom = src->dnom;
  smin = src->smin;
  cminRand = src->cminRand;
  cmin = src->cmin;
  sminRand = src->sminRand;
  GammaMp = src->GammaMp;
  GammaMc = src->GammaMc;
  GammaMcpV = src->GammaMcpV;
  GammaMcV = src->GammaMcV;
  GammaMsp = src->GammaMsp;
  Vrks = src->Vrks;
  Nrks = src->Nrks;
  Mrks0 = src->Mrks0;
  GammaMsV = src->GammaMsV;
  GammaMsqm = src->GammaMsqm;
  GammaMsN = src->GammaMsN;
  k1 = src->k1;
  k7 = src->k7;
  k8 = src->k8;
  hefmax = src->hefmax;
  ccrsp = src->ccrsp;
  scrsp = src->scrsp;
  // The loop sets only the classes the source holds, so older entries of other classes would
  // survive without this.
  FPsiValues.ClearPsiValues();
  for (const auto& [strengthClass, value] : src->FPsiValues.Values())
    FPsiValues.SetPsiValue(strengthClass, value);
}

}  // namespace korvant
