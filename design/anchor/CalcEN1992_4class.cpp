/*
 * Gives access to the anchor of the run: reading its embedment depth requires one to be set, while
 * the mechanical view returns null without an anchor and raises for another class.
 */
#include "design/anchor/CalcEN1992_4class.h"

#include <typeinfo>

#include "core/KorvantAssert.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/model/InvalidCast.h"

namespace korvant {

double TCustomCalcEN1992_4::GetStartHef() {
  KORVANT_ASSERT(FDuebel != nullptr, "TCustomCalcEN1992_4.GetStartHef: no calculation anchor");
  return FDuebel->Fhef;
}

TCalcDuebelEN1992_4_Mech* TCalcEN1992_4_Mech::Duebel() const {
  auto* duebel = dynamic_cast<TCalcDuebelEN1992_4_Mech*>(FDuebel);
  if (FDuebel && !duebel) RaiseInvalidCast(typeid(*FDuebel), "TCalcDuebelEN1992_4_Mech");
  return duebel;
}

}  // namespace korvant
