// Guards the catalogue formulas: bound names, decimal commas, argument order and clear errors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "catalog/CalcFormula.h"
#include "catalog/ParseExpr.h"

using namespace korvant;

// c_cr and h_ef cannot be swapped, nor passed as bare numbers: such a call does not compile.
static_assert(!std::is_invocable_v<decltype(&TCalcFormula::scrn), std::string_view, THef, TCcrN>);
// Holds as long as THef and TCcrN do not convert implicitly from double. Taking the address this
// way also needs scrn to have no overloads.
static_assert(!std::is_invocable_v<decltype(&TCalcFormula::scrn), std::string_view, double, double>);
static_assert(!std::is_invocable_v<decltype(&TCalcFormula::scrsp), std::string_view, THef, TCcrSp>);
static_assert(!std::is_invocable_v<decltype(&TCalcFormula::scrsp), std::string_view, double, double>);

TEST(CalcFormula, ValuesWorkedOutByHand) {
  using F = TCalcFormula;
  // The functions take different parameters, so each row wraps its call in a lambda and one loop
  // can run them all.
  struct Case { const char* what; std::function<double()> run; double value; };
  // The inputs are chosen so that a mixed-up argument changes the result: "hef*c-h" with 2, 3, 1
  // gives 2*3 - 1 = 5, but -1 if c and h were exchanged. Some values answer to several names: in
  // hmin, h0 and h1 both read 120, and d, d0 and do all read 14. Semicolons separate function
  // arguments because the comma serves as a decimal sign.
  const Case cases[] = {
      {"1,5*hef", [] { return F::ccrn("1,5*hef", 100); }, 150},
      {"1.5*hef", [] { return F::ccrn("1.5*hef", 100); }, 150},
      {"HEF*3 (case)", [] { return F::ccrn("HEF*3", 10); }, 30},
      {"scrn order", [] { return F::scrn("ccrn-hef", TCcrN(150), THef(100)); }, 50},
      // s_cr,N = 2 c_cr,N = 300; with c_cr,N and h_ef swapped it would be 200 (2 h_ef), a
      // smaller group cone than the approval gives.
      {"scrn", [] { return F::scrn("2*ccrn", TCcrN(150), THef(100)); }, 300},
      // 2*1 + 2 + 4 + 8 + 16 + 32, with d and dnom both 4
      {"ccrsp", [] { return F::ccrsp("2*hef+h+dnom+hsp+asp+hmin", 1, 2, 4, 8, 16, 32); }, 64},
      {"ccrsp d", [] { return F::ccrsp("d-dnom", 1, 2, 4, 8, 16, 32); }, 0},
      {"scrsp order", [] { return F::scrsp("2*ccrsp+hef", TCcrSp(100), THef(5)); }, 205},
      {"hmin max", [] { return F::hmin("max(2*hef;100)", 80, 0, 0); }, 160},
      {"hmin h1 do", [] { return F::hmin("h1+do", 80, 120, 14); }, 134},
      {"hmin h0 d d0", [] { return F::hmin("h0+d+d0", 80, 120, 14); }, 148},
      {"h0", [] { return F::h0("hef+hnom+tfix", 1, 2, 4); }, 7},
      {"hnom", [] { return F::hnom("hef+10", 70); }, 80},
      {"hsp", [] { return F::hsp("hef*c-h", 2, 3, 1); }, 5},
      {"Asp", [] { return F::Asp("Nrksp_0/2", 30); }, 15},
      {"d0", [] { return F::d0("dnom+2", 12); }, 14},
      {"d0 d", [] { return F::d0("d+2", 12); }, 14},
      {"lf", [] { return F::lf("min(hef;8*d)+hnom-hnom", 100, 110, 12); }, 96},
      {"cmin_fi", [] { return F::cmin_fi("max(cmin;2*hef)", 50, 40); }, 80},
      {"smin_fi", [] { return F::smin_fi("2*smin", 60); }, 120},
      {"NRkc0_fi", [] { return F::NRkc0_fi("0,25*hef^1,5", 100); }, 250},  // 0.25 * 1000
      {"NRkp0_seis", [] { return F::NRkp0_seis("hef/10", 80); }, 8},
      {"VRks0_seis", [] { return F::VRks0_seis("hef*0,5", 80); }, 40},
      {"DeltaN_seis", [] { return F::DeltaN_seis("hef/40", 80); }, 2},
      {"DeltaV_seis", [] { return F::DeltaV_seis("hef/20", 80); }, 4},
      {"Psic", [] { return F::Psic("(fck/25)^0,5", 50); }, 1.4142135623730951},  // sqrt 2
  };
  // The tolerance is relative, so a row expecting 0, such as "d-dnom", must match exactly.
  // Expected values must not be negative, or the tolerance would be negative too.
  for (const auto& c : cases) EXPECT_NEAR(c.run(), c.value, 1e-12 * c.value) << c.what;
}

TEST(CalcFormula, ErrorsNameTheFormula) {
  struct Case { const char* formula; double hef; const char* message; };
  // A text of blanks counts as empty. The NaN row has a valid formula, so its error comes from
  // checking the result and not from parsing.
  const Case cases[] = {
      {"", 100, "ccrn: the formula is empty"},
      {"  ", 100, "ccrn: the formula is empty"},
      {"x*3", 100, "ccrn: unknown name \"x\" in the formula \"x*3\""},
      {"hef*2", std::numeric_limits<double>::quiet_NaN(),
       "ccrn: the formula \"hef*2\" gives no finite number"},
  };
  for (const auto& c : cases) {
    try {
      TCalcFormula::ccrn(c.formula, c.hef);
      // Without this line a formula that evaluates without an error would pass unnoticed.
      ADD_FAILURE() << c.formula << " evaluated";
    } catch (const ECalcFormulaError& e) {
      // The whole message is compared, including the leading function name, the quotes and the
      // formula text.
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // The comma becomes a decimal point: hef and .100 stand side by side.
  try {
    TCalcFormula::hmin("max(hef,100)", 80, 0, 0);
    ADD_FAILURE() << "max(hef,100) evaluated";
  } catch (const EParserException& e) {
    // This error comes from the parser itself, so it has another type and carries no "ccrn:" style
    // prefix.
    EXPECT_STREQ(e.what(), "hef two space limited variables/constants");
  }
  // Division by zero raises its own exception instead of ending as an infinite result with the "no
  // finite number" message.
  EXPECT_THROW(TCalcFormula::ccrn("hef/0", 100), EZeroDivide);
}

TEST(CalcFormula, KeptCompiledTextGivesTheSameValuesAsAFreshCompile) {
  TExpressionParser kept;
  kept.SetFormatSettings(TFormatSettings{'.', ','});
  double hef = 0;
  // The parser is given the address of hef, so assigning hef in the loop reaches the compiled
  // expression without defining the variable again.
  kept.DefineVariable("hef", &hef);
  // Written with a decimal point, since this text goes straight to the parser and not through
  // TCalcFormula, which turns commas into points.
  const char* formula = "max(2*hef;100)+hef^1.5/3";
  // Both branches of max are used: 40 gives max(80;100) = 100, while 80 gives 160 and the larger
  // values also take 2*hef.
  for (const double value : {40.0, 80.0, 125.5, 300.0}) {
    hef = value;
    const double reused = kept.GetResults(kept.AddExpression(formula));  // compiled once
    // Compared without tolerance: reusing the compiled text must give exactly the same double as a
    // fresh evaluation.
    EXPECT_EQ(reused, TCalcFormula::ccrn(formula, value)) << value;
  }
  // Four calls with the same text leave a single entry, so AddExpression finds the existing one
  // again.
  EXPECT_EQ(kept.ExpressionCount(), 1);
}
