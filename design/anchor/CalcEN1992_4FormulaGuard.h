#pragma once
// A proof step that evaluates catalogue formulas runs through RunFormulaStep: a formula that
// cannot be evaluated ends that step with a message naming the formula and the proof, sets the
// run's error flag, and the design run goes on with its other proofs.

#include <string>

#include "catalog/CalcFormula.h"
#include "catalog/ParseExpr.ParseClass.h"
#include "design/anchor/CalcEN1992_4class.h"

namespace korvant {

template <class F>
void RunFormulaStep(TCustomCalcEN1992_4& aCalc, const char* aProof, F&& aStep) {
  try {
    aStep();
  } catch (const EParserException& e) {  // syntax errors, unknown names, results that are no number
    aCalc.ReportZeroResistance(std::string("Fehler: Formel nicht auswertbar, Nachweis ") + aProof +
                               " nicht möglich: " + e.what());
  } catch (const EMathError& e) {  // division by zero and overflow inside a formula
    aCalc.ReportZeroResistance(std::string("Fehler: Formel nicht auswertbar, Nachweis ") + aProof +
                               " nicht möglich: " + e.what());
  }
}

}  // namespace korvant
