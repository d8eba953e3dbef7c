#pragma once
// Fills the calculation anchor of an EN 1992-4 design run from the catalogue anchor of the
// selected product, choosing what depends on the run's input: ψ_c for the concrete strength,
// γ_inst for drilling, cleaning and drill-hole state, N_Rk,p for the short-term temperature,
// the partner's values for the other concrete state and the seismic values with or without
// the annular gap. Missing catalogue parts leave their values at 0; the design reports what
// follows from that.

#include <string>

#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcParameterEN1992_4.h"

namespace korvant {

class TCustomDuebel;
class TDuebel_EN1992_4Mechanical;
class TDuebelPlausibilityList;

// The whole conversion: base values (ending with the force introduction), the EN 1992-4
// values, the temperature range. A catalogue formula that cannot be evaluated adds an Error
// naming the anchor and the formula to aMessages (when given) and leaves its value at 0.
void ConvertDuebelToCalcDuebelEN1992_4(TCalcDuebelEN1992_4_Mech& aTarget, const TDuebel_EN1992_4Mechanical& aSource,
                                       const TCalcParameterEN1992_4& aInput,
                                       TDuebelPlausibilityList* aMessages = nullptr);
// The same for the catalogue anchor of a result; an anchor of another class is a programming
// error (EInvalidCast) and fills nothing.
void ConvertDuebelToCalcDuebelEN1992_4(TCalcDuebelEN1992_4_Mech& aTarget, const TCustomDuebel& aSource,
                                       const TCalcParameterEN1992_4& aInput,
                                       TDuebelPlausibilityList* aMessages = nullptr);

// Steel, partial-factor and concrete-state values, then ApplyForceIntroduction.
void CopyDuebelBaseValues(TCalcDuebelEN1992_4_Mech& aTarget, const TDuebel_EN1992_4Mechanical& aSource,
                          const TCalcParameterEN1992_4& aInput);
// k4 and the force introduction of the anchor's family.
void ApplyForceIntroduction(TCalcDuebelEN1992_4_Mech& aTarget, const TDuebel_EN1992_4Mechanical& aSource);
// N_Rk,p of the range for the input's short-term temperature, for the entry's concrete state
// and, through the partner, for the other one.
void ApplyTemperatureRange(TCalcDuebelEN1992_4_Mech& aTarget, const TDuebel_EN1992_4Mechanical& aSource,
                           const TCalcParameterEN1992_4& aInput);

// k4 of the splitting reinforcement for a force introduction.
double GetK4OfForceIntroduction(TKrafteinleitungType aKrafteinleitung);
// A number as a formula text the catalogue's evaluator reads back in any locale ("3.5").
std::string FormulaTextOfNumber(double aValue);

}  // namespace korvant
