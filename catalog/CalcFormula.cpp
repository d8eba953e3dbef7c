/*
 * Evaluates the catalogue's formula texts. Each public function pairs the names its formula may
 * use with pointers to its own arguments and passes them to Calculate, which compiles the text,
 * rejects unknown names and checks the result. No state is kept between calls.
 */
#include "catalog/CalcFormula.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "catalog/ParseExpr.h"
#include "core/TextUtils.h"

namespace korvant {

// aValueName does not take part in the calculation; it only opens the error messages, so that the
// caller can tell which catalogue value failed.
double TCalcFormula::Calculate(std::string_view aValueName, std::string_view aFormula,
                               std::initializer_list<TBinding> aBindings) {
  if (Trim(aFormula).empty())
    throw ECalcFormulaError(fmt::format("{}: the formula is empty", aValueName));

  TExpressionParser parser;
  parser.SetFormatSettings(TFormatSettings{'.', ','});
  parser.SetArgSeparator(';');
  std::string text(aFormula);
  // The parser is set to a decimal point, so commas are turned into points first: "1,5*hef"
  // becomes "1.5*hef" and gives 150 for hef = 100. This is also why arguments are separated by
  // ";", as a comma would be lost here.
  std::replace(text.begin(), text.end(), ',', '.');
  // The parser receives addresses, not numbers. They point to the caller's parameters, which live
  // until Calculate returns, longer than the parser.
  for (const TBinding& binding : aBindings) parser.DefineVariable(binding.Name, binding.Value);

  const int index = parser.AddExpression(text);
  // An unknown name would only give NaN; say which one it is instead.
  std::vector<std::string> unknown;
  // Asked after AddExpression, because the unknown names are found while the text is compiled, and
  // before GetResults, so that the message can list them.
  parser.GetGeneratedVars(unknown);
  if (!unknown.empty())
    throw ECalcFormulaError(fmt::format("{}: unknown name \"{}\" in the formula \"{}\"", aValueName,
                                        fmt::join(unknown, "\", \""), aFormula));
  const double result = parser.GetResults(index);
  // Infinity and NaN both fail this test, so the caller gets a finite number or an exception.
  if (!std::isfinite(result))
    throw ECalcFormulaError(fmt::format("{}: the formula \"{}\" gives no finite number",
                                        aValueName, aFormula));
  return result;
}

double TCalcFormula::ccrn(std::string_view aFormula, double hef) {
  return Calculate("ccrn", aFormula, {{"hef", &hef}});
}

double TCalcFormula::scrn(std::string_view aFormula, TCcrN ccrn, THef hef) {
  // The wrapper types end here; the formula sees their plain numbers.
  return Calculate("scrn", aFormula, {{"ccrn", &ccrn.Value}, {"hef", &hef.Value}});
}

double TCalcFormula::ccrsp(std::string_view aFormula, double hef, double h, double dnom,
                           double hsp, double Asp, double hmin) {
  // "d" and "dnom" point to the same parameter, so a formula may use either spelling with the same
  // result.
  return Calculate("ccrsp", aFormula,
                   {{"hef", &hef}, {"h", &h}, {"d", &dnom}, {"dnom", &dnom}, {"hsp", &hsp},
                    {"Asp", &Asp}, {"hmin", &hmin}});
}

double TCalcFormula::scrsp(std::string_view aFormula, TCcrSp ccrsp, THef hef) {
  return Calculate("scrsp", aFormula, {{"ccrsp", &ccrsp.Value}, {"hef", &hef.Value}});
}

double TCalcFormula::hmin(std::string_view aFormula, double hef, double h0, double d0) {
  // Aliases again share one variable: "do", with the letter o, reads the same value as "d0". Note
  // that "d" means d0 here but dnom in ccrsp, d0 and lf.
  return Calculate("hmin", aFormula,
                   {{"hef", &hef}, {"h0", &h0}, {"h1", &h0}, {"d0", &d0}, {"do", &d0},
                    {"d", &d0}});
}

double TCalcFormula::h0(std::string_view aFormula, double hef, double hnom, double tfix) {
  return Calculate("h0", aFormula, {{"hef", &hef}, {"hnom", &hnom}, {"tfix", &tfix}});
}

double TCalcFormula::hnom(std::string_view aFormula, double hef) {
  return Calculate("hnom", aFormula, {{"hef", &hef}});
}

double TCalcFormula::hsp(std::string_view aFormula, double hef, double c, double h) {
  return Calculate("hsp", aFormula, {{"hef", &hef}, {"c", &c}, {"h", &h}});
}

double TCalcFormula::Asp(std::string_view aFormula, double Nrksp_0) {
  return Calculate("Asp", aFormula, {{"Nrksp_0", &Nrksp_0}});
}

double TCalcFormula::d0(std::string_view aFormula, double dnom) {
  return Calculate("d0", aFormula, {{"d", &dnom}, {"dnom", &dnom}});
}

double TCalcFormula::lf(std::string_view aFormula, double hef, double hnom, double dnom) {
  return Calculate("lf", aFormula, {{"hef", &hef}, {"hnom", &hnom}, {"d", &dnom}, {"dnom", &dnom}});
}

double TCalcFormula::cmin_fi(std::string_view aFormula, double cmin, double hef) {
  return Calculate("cmin_fi", aFormula, {{"cmin", &cmin}, {"hef", &hef}});
}

double TCalcFormula::smin_fi(std::string_view aFormula, double smin) {
  return Calculate("smin_fi", aFormula, {{"smin", &smin}});
}

double TCalcFormula::NRkc0_fi(std::string_view aFormula, double hef) {
  return Calculate("NRkc0_fi", aFormula, {{"hef", &hef}});
}

double TCalcFormula::NRkp0_seis(std::string_view aFormula, double hef) {
  return Calculate("NRkp0_seis", aFormula, {{"hef", &hef}});
}

double TCalcFormula::VRks0_seis(std::string_view aFormula, double hef) {
  return Calculate("VRks0_seis", aFormula, {{"hef", &hef}});
}

double TCalcFormula::DeltaN_seis(std::string_view aFormula, double hef) {
  return Calculate("DeltaN_seis", aFormula, {{"hef", &hef}});
}

double TCalcFormula::DeltaV_seis(std::string_view aFormula, double hef) {
  return Calculate("DeltaV_seis", aFormula, {{"hef", &hef}});
}

double TCalcFormula::Psic(std::string_view aFormula, double fck) {
  return Calculate("Psic", aFormula, {{"fck", &fck}});
}

}  // namespace korvant
