/*
 * Stateless formulas that change form above f_ck = 50, with 50 itself on the normal-strength side;
 * the bond value reaches that switch through fctm.
 */
#include "design/model/ConcreteClassValues.h"

#include <algorithm>
#include <cmath>

namespace korvant {

namespace {

constexpr double cClassNormalStrengthLimit = 50.0;  // N/mm², C50/60
constexpr double cClassBondStrengthCap = 60.0;      // N/mm², C60/75

// ((90 - f_ck) / 100)^4, the falling term of the high-strength classes.
double ClassHighStrengthTerm(double afck) { return std::pow((90.0 - afck) / 100.0, 4); }

}  // namespace

double TConcreteClassValues::epsilonc2(double afck) {
  if (afck <= cClassNormalStrengthLimit) return 0.002;
  // The early return keeps the base positive; a fractional power of a negative number would give
  // NaN.
  return (2.0 + 0.085 * std::pow(afck - 50.0, 0.53)) / 1000.0;
}

double TConcreteClassValues::epsiloncu2(double afck) {
  if (afck <= cClassNormalStrengthLimit) return 0.0035;
  return (2.6 + 35.0 * ClassHighStrengthTerm(afck)) / 1000.0;
}

double TConcreteClassValues::n(double afck) {
  if (afck <= cClassNormalStrengthLimit) return 2.0;
  return 1.4 + 23.4 * ClassHighStrengthTerm(afck);
}

double TConcreteClassValues::fctm(double afck) {
  if (afck <= cClassNormalStrengthLimit) return 0.3 * std::pow(afck, 2.0 / 3.0);
  return 2.12 * std::log(1.0 + (afck + 8.0) / 10.0);
}

double TConcreteClassValues::fctdBond(double afck, double aGammaC) {
  // The cap acts on f_ck before fctm: 70 counts as 60, so with gamma_c = 1.5 the result is 0.7 *
  // 4.35 / 1.5 = 2.03.
  return 0.7 * fctm(std::min(afck, cClassBondStrengthCap)) / aGammaC;
}

}  // namespace korvant
