#pragma once
// Characteristic values of anchors that the catalogue stores as formula texts (for example an
// edge distance as a function of the embedment depth). Each function binds the names its
// formula may use to the values passed in and returns the formula's value.
//
// Formulas may be written with decimal commas ("1,5*hef"); function arguments are separated by
// ";". Names are case-insensitive. Every call compiles the text with a parser of its own.
//
// Errors: an empty formula, a name that is neither bound nor built in, and a result that is not
// a finite number raise ECalcFormulaError naming the formula; syntax errors raise the parser's
// EParserException and floating-point faults an EMathError.

#include <string>
#include <string_view>
#include <initializer_list>

#include "catalog/NamedArguments.h"
#include "catalog/ParseExpr.ParseClass.h"

namespace korvant {

class ECalcFormulaError : public EParserException {
 public:
  using EParserException::EParserException;
};

class TCalcFormula {
 public:
  // c_cr,N: "hef".
  static double ccrn(std::string_view aFormula, double hef);
  // s_cr,N: "ccrn", "hef". The distinct argument types keep c_cr,N and h_ef from being swapped.
  static double scrn(std::string_view aFormula, TCcrN ccrn, THef hef);
  // c_cr,sp: "hef", "h", "d" and "dnom" (both dnom), "hsp", "Asp", "hmin".
  static double ccrsp(std::string_view aFormula, double hef, double h, double dnom, double hsp,
                      double Asp, double hmin);
  // s_cr,sp: "ccrsp", "hef"; distinct argument types as for scrn.
  static double scrsp(std::string_view aFormula, TCcrSp ccrsp, THef hef);
  // h_min: "hef", "h0" and "h1" (both h0), "d0", "do" and "d" (all d0).
  static double hmin(std::string_view aFormula, double hef, double h0, double d0);
  // Drill hole depth: "hef", "hnom", "tfix".
  static double h0(std::string_view aFormula, double hef, double hnom, double tfix);
  // h_nom: "hef".
  static double hnom(std::string_view aFormula, double hef);
  // h_sp of the splitting check: "hef", "c", "h".
  static double hsp(std::string_view aFormula, double hef, double c, double h);
  // A_sp of the splitting check from N0_Rk,sp: "Nrksp_0".
  static double Asp(std::string_view aFormula, double Nrksp_0);
  // Drill hole diameter: "d" and "dnom" (both dnom).
  static double d0(std::string_view aFormula, double dnom);
  // Effective length under shear: "hef", "hnom", "d" and "dnom" (both dnom).
  static double lf(std::string_view aFormula, double hef, double hnom, double dnom);
  // Minimum edge distance under fire: "cmin", "hef".
  static double cmin_fi(std::string_view aFormula, double cmin, double hef);
  // Minimum spacing under fire: "smin".
  static double smin_fi(std::string_view aFormula, double smin);
  // N0_Rk,c,fi: "hef".
  static double NRkc0_fi(std::string_view aFormula, double hef);
  // N0_Rk,p,seis: "hef".
  static double NRkp0_seis(std::string_view aFormula, double hef);
  // V0_Rk,s,seis: "hef".
  static double VRks0_seis(std::string_view aFormula, double hef);
  // Displacement under seismic tension: "hef".
  static double DeltaN_seis(std::string_view aFormula, double hef);
  // Displacement under seismic shear: "hef".
  static double DeltaV_seis(std::string_view aFormula, double hef);
  // Concrete-strength factor for a cylinder strength: "fck".
  static double Psic(std::string_view aFormula, double fck);

 private:
  struct TBinding {
    const char* Name;
    double* Value;
  };
  static double Calculate(std::string_view aValueName, std::string_view aFormula,
                          std::initializer_list<TBinding> aBindings);
};

}  // namespace korvant
