/*
 * Supplies the default concrete factors that design classes inherit or override. The edge
 * reinforcement factor depends on the stored calculation input, so a run must have set it first;
 * the other factors follow from their arguments alone.
 */
#include "design/CustomCalcBetonEC.h"

#include <algorithm>
#include <cmath>

#include "core/KorvantAssert.h"
#include "design/CalcParameterEN1992_4.h"
#include "design/InvalidCast.h"

namespace korvant {

const TCalcParameterBetonEC& TCustomCalcBetonEC::BetonParameter() const {
  KORVANT_ASSERT(FCalcParameter != nullptr, "TCustomCalcBetonEC: no calculation input");
  return CastSource<TCalcParameterBetonEC>(*FCalcParameter, "TCalcParameterBetonEC");
}

double TCustomCalcBetonEC::GetK1(bool aCracked) const { return aCracked ? 7.2 : 10.1; }

double TCustomCalcBetonEC::GetKEdge(bool aCracked) const { return aCracked ? 1.7 : 2.4; }

double TCustomCalcBetonEC::GetPsiReV(double /*aC1*/) const {
  const TCalcParameterBetonEC& input = BetonParameter();
  if (input.FConcrete.FTyp == TBetonType::btUngerissen) return 1.0;
  switch (input.FReinforcement.FEdgeReinforcement) {
    case TRandbewehrungType::rbtAufhaenge: return 1.4;
    case TRandbewehrungType::rbtGerade: return 1.2;
    default: return 1.0;
  }
}

// Grows from 1.0 for a load at angle 0 to 2.5 at 90°, where c is 0 and s is 0.4, giving √(1 /
// 0.16). The lower bound absorbs round-off near 0.
double TCustomCalcBetonEC::GetPsiAlphaV(double aAlphaV) const {
  const double c = std::cos(aAlphaV);
  const double s = std::sin(aAlphaV) / 2.5;
  return std::max(1.0, std::sqrt(1 / (c * c + s * s)));
}

bool TCustomCalcBetonEC::IsSplittingOmitted(const TSchnittkraefte& /*aGroup*/, double /*aCcrSp*/) const {
  return false;
}

}  // namespace korvant
