// Guards the expression parser: precedence, signs, functions, folding, variables and errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalog/ParseExpr.h"

using namespace korvant;

namespace {

// Each call uses a fresh parser, so no variable or compiled expression carries over from another
// case. The format settings must come before AddExpression, because numbers are read while
// compiling.
double Eval(const std::string& text, bool optimize = true) {
  TExpressionParser parser;
  parser.SetFormatSettings(TFormatSettings::English());
  parser.SetOptimize(optimize);
  return parser.GetResults(parser.AddExpression(text));
}

// The tolerance is relative for values above 1 and a fixed 1e-12 below that: a wanted 1024 allows
// about 1e-9, while a wanted 0 still has a margin.
void ExpectClose(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, 1e-12 * std::fmax(1.0, std::fabs(want))) << what;
}

}  // namespace

TEST(ParseExpr, ValuesWorkedOutByHand) {
  // Every row runs with and without folding, so the compile-time and the run-time calculation must
  // agree on the value.
  struct Case { const char* text; double value; };
  const Case cases[] = {
      {"2+3*4", 14},          {"2*3+4", 10},          {"2*(3+4)", 14},
      {"10-4-3", 3},          {"12/4/3", 1},          {"((2))", 2},
      {"2^3^2", 64},          // left associative: (2^3)^2
      {"-2^2", 4},            // the prefix minus binds tighter than ^
      {"2--3", 5},            {"1+-+-2", 3},          {"2*-3", -6},
      {"-(2+3)", -5},         {"2^-1", 0.5},          {"4^0.5", 2},
      {"2^pi", 8.824977827076287},   // e^(pi*ln 2)
      {"7 div 2", 3},         {"-7 div 2", -3},       {"-7 mod 2", -1},
      {"5!", 120},            {"0!", 1},              {"2+5!", 122},
      {"2*3!", 12},           {"3!^2", 36},           {"50%", 0.5},
      {"not 0", 1},           {"not 1", 0},           {"not 2", 3},   // (2 and 255) xor 1
      {"not not 1", 1},       {"1 or 2", 3},          {"6 and 3", 2},
      {"6 xor 3", 5},         {"3 > 2", 1},           {"2 >= 2", 1},
      {"2 <= 1", 0},          {"2 <> 2", 0},          {"2 = 2", 1},
      {"1 in 1", 1},          {"1+2*3 > 6", 1},       // comparisons bind loosest
      {"if(256;1;2)", 2},     // the low 8 bits of 256 are 0
      {"if(1;1;2)", 1},       {"if(2>1;10;20)", 10},
      {"max3(1;5;3)", 5},     {"max4(1;5;3;7)", 7},   {"max5(1;9;3;4;2)", 9},
      {"interpol(5;0;0;10;100)", 50},   // 100 + (5-10)*(100-0)/(10-0)
      {"logN(2;8)", 3},       {"log10(1000)", 3},     {"ln(1)", 0},
      {"exp(0)", 1},          {"sqrt(16)+sqr(3)", 13},  {"abs(-2.5)", 2.5},
      {"round(2.5)", 2},      {"round(3.5)", 4},      // ties to even
      {"trunc(-2.7)", -2},    {"max(2;7)", 7},        {"min(2;7)", 2},
      {"power(2;10)", 1024},  {"pow(9;0.5)", 3},      {"intpower(2;-2)", 0.25},
      {"sin(pi/2)", 1},       {"cos(0)", 1},          {"arctan2(1;0)", 1.5707963267948966},
      {"degtorad(180)", 3.141592653589793},           {"radtodeg(pi)", 180},
      {"$ff", 255},           {"$ffffffff", -1},      // read as a signed 32-bit number
      {"1e3+1", 1001},        {".5*4", 2},            {"LOGN(2;8)", 3},
      {"'b' in 'a,b,c'", 1},  {"'b' in 'a, b'", 0},   // parts compare as they stand
      {"'ABC' = 'abc'", 1},   // the whole text is lower-cased, literals included
      {"'a' < 'b'", 1},       {"'b' >= 'a'", 1},      {"'a' > 'b'", 0},
  };
  for (const auto& c : cases)
    for (const bool optimize : {true, false})
      ExpectClose(Eval(c.text, optimize), c.value,
                  std::string(c.text) + (optimize ? " folded" : " unfolded"));
}

TEST(ParseExpr, FoldingLeavesOnlyTheVaryingRecords) {
  // The size counts operations, not operands: unfolded, "2+3*4" has the product and the sum, while
  // a lone "x" has none.
  struct Case { const char* text; int folded, unfolded; };
  const Case cases[] = {
      {"2+3*4", 0, 2},        // one constant, kept as its lone leaf record
      {"x*2+3*4", 2, 3},      // x*2 and the sum; 3*4 becomes 12
      {"random*2", 2, 2},     // random never folds
      {"x", 0, 0},
  };
  for (const auto& c : cases)
    for (const bool optimize : {true, false}) {
      TExpressionParser parser;
      double x = 1;
      parser.DefineVariable("x", &x);
      parser.SetOptimize(optimize);
      EXPECT_EQ(parser.GetExprSize(parser.AddExpression(c.text)), optimize ? c.folded : c.unfolded)
          << c.text;
    }
}

TEST(ParseExpr, SyntaxErrorsCarryTheirMessages) {
  struct Case { const char* text; const char* message; };
  // The rows keep only a pointer into this string, so it has to be declared before the table and
  // outlive it.
  const std::string args = "Syntax error: function or operand has invalid number of arguments";
  const Case cases[] = {
      {"2 3", "2 two space limited variables/constants"},
      {"foo(1)", "foo is an unknown function"},
      {"(1", "Unequal brackets"},
      {"1)+(2", "Unequal brackets"},
      {"()", "Empty brackets ()"},
      {"2*(", "Unequal brackets"},
      {"(1)(2)", "Missing operand between )("},
      {"(1)2", "Missing operand between ) and constant/variable"},
      {"2(1)", "Missing operand between constant/variable and ("},
      {"'a' + 'b'", "+ is not a valid string operand"},
      {"max(1)", args.c_str()},
      {"max(1;2;3)", args.c_str()},
      {"1+", args.c_str()},
      {"1;2", "Syntax error in expression 1;2"},
      {"sqrt 4", "sqrt needs its arguments in brackets"},
      {"'a'*2", "Text 'a' can only be compared with another text"},
      {"pi := 3", ":= needs a defined variable on its left side"},
  };
  for (const auto& c : cases) {
    TExpressionParser parser;
    try {
      parser.AddExpression(c.text);
      // Reaching this line means that the faulty text compiled, which is a failure in itself. Only
      // EParserException is caught, so an error of another type fails the test too.
      ADD_FAILURE() << c.text << " compiled";
    } catch (const EParserException& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
  }
}

TEST(ParseExpr, FloatingPointFaultsAreRaised) {
  struct Case { const char* text; int kind; };  // 0 zero divide, 1 invalid, 2 overflow, 3 int
  const Case cases[] = {
      {"1/0", 0},        {"ln(0)", 0},       {"0^-1", 0},        {"arctanh(1)", 0},
      {"0/0", 1},        {"sqrt(0-1)", 1},   {"ln(0-1)", 1},     {"arcsin(2)", 1},
      {"(0-8)^0.5", 1},  {"exp(1000)", 2},   {"171!", 2},        {"1e200*1e200", 2},
      {"7 div 0", 3},    {"7 mod 0", 3},
  };
  for (const auto& c : cases) {
    // Takes any callable, so one set of expectations serves both the compile step and the
    // evaluation. Integer division by zero has its own type, EDivByZero, distinct from the
    // EZeroDivide of "1/0".
    auto expectFault = [&](auto&& run) {
      switch (c.kind) {
        case 0: EXPECT_THROW(run(), EZeroDivide) << c.text; break;
        case 1: EXPECT_THROW(run(), EInvalidOp) << c.text; break;
        case 2: EXPECT_THROW(run(), EOverflow) << c.text; break;
        default: EXPECT_THROW(run(), EDivByZero) << c.text; break;
      }
    };
    TExpressionParser folding;
    expectFault([&] { folding.AddExpression(c.text); });  // constant parts fault while compiling
    TExpressionParser plain;
    plain.SetOptimize(false);
    // Compiled outside expectFault on purpose of the check: without folding, the text must compile
    // cleanly and fault only when it is evaluated.
    const int index = plain.AddExpression(c.text);
    expectFault([&] { plain.GetResults(index); });
  }
  // 170! still fits a double and 171! is the overflow case in the table, so the two pin the limit
  // from both sides.
  ExpectClose(Eval("170!"), 7.257415615307994e306, "largest factorial");
}

TEST(ParseExpr, NestingIsBounded) {
  // Builds one addition per level: nested(2) is "1+(1+(1))", which is 3. A depth of n is worth n +
  // 1, hence 101 for 100 levels.
  auto nested = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "1+(";
    text += "1";
    text += std::string(static_cast<std::size_t>(levels), ')');
    return text;
  };
  ExpectClose(Eval(nested(100)), 101, "100 levels");
  // The exact limit is not pinned. Depth 100 has to work, and ten levels beyond MaxNestingDepth
  // have to end in a parser error.
  EXPECT_THROW(Eval(nested(MaxNestingDepth + 10)), EParserException);
}

TEST(ParseExpr, VariablesAreReadAtEveryEvaluation) {
  TExpressionParser parser;
  double x = 2;
  // The parser keeps the address, not the value, so x has to live as long as expressions using it
  // are evaluated. The name is given in upper case and found in lower case.
  parser.DefineVariable("X", &x);
  const int index = parser.AddExpression("x*x+1");
  EXPECT_EQ(parser.GetResults(index), 5);
  // A plain write to x is enough. The same compiled expression goes from 2*2+1 = 5 to 3*3+1 = 10.
  x = 3;
  EXPECT_EQ(parser.GetResults(index), 10);
  EXPECT_EQ(parser.AddExpression("X*X+1"), index);  // same text, any case: no new compile
  EXPECT_EQ(parser.ExpressionCount(), 1);

  double target = 0;
  parser.DefineVariable("t", &target);
  // An assignment writes through the address given to DefineVariable and also returns the assigned
  // value.
  EXPECT_EQ(parser.Evaluate("t := 2+3"), 5);
  EXPECT_EQ(target, 5);
}

TEST(ParseExpr, UnknownNamesAreNaNUntilDefined) {
  TExpressionParser parser;
  // An unknown name does not stop the compile. It gets a generated variable whose value is NaN,
  // which then spreads through the arithmetic, and GetGeneratedVars is how a caller finds out
  // which names still lack a definition.
  const int index = parser.AddExpression("x1 * 2");
  EXPECT_TRUE(std::isnan(parser.GetResults(index)));
  std::vector<std::string> generated;
  parser.GetGeneratedVars(generated);
  EXPECT_EQ(generated, std::vector<std::string>{"x1"});

  double x1 = 4;
  parser.DefineVariable("x1", &x1);  // re-points the compiled expression
  EXPECT_EQ(parser.GetResults(index), 8);
  // Defining the name takes it off the generated list, so an empty list means no name is left
  // open.
  parser.GetGeneratedVars(generated);
  EXPECT_TRUE(generated.empty());
}

TEST(ParseExpr, RedefinedWordsRepointCompiledExpressions) {
  TExpressionParser parser;
  double x = 3;
  parser.DefineVariable("x", &x);
  // A function reads its operands through the pointers in Args and stores its result in Res. The
  // last argument is the operand count that calls are checked against.
  parser.DefineFunction("twice", [](TExpressionRec* p) { p->Res = 2 * *p->Args[0]; }, 1);
  const int index = parser.AddExpression("twice(x)+1");
  EXPECT_EQ(parser.GetResults(index), 7);
  // The compiled expression picks up the new function without being added again: 2*3+1 = 7 becomes
  // 3*3+1 = 10.
  parser.DefineFunction("twice", [](TExpressionRec* p) { p->Res = 3 * *p->Args[0]; }, 1);
  EXPECT_EQ(parser.GetResults(index), 10);

  // A function of no operands that becomes a variable reads the variable.
  const int random = parser.AddExpression("random");
  double fixed = 0.25;
  // This works because a variable takes no operands and random takes none either. The counts must
  // match for a compiled expression to be re-pointed.
  parser.DefineVariable("random", &fixed);
  EXPECT_EQ(parser.GetResults(random), 0.25);

  try {
    // max takes two operands and a variable takes none, so compiled calls could not be re-pointed
    // and the definition is refused.
    parser.DefineVariable("max", &x);
    ADD_FAILURE() << "max replaced";
  } catch (const EParserException&) {
    ADD_FAILURE() << "the operand-count mismatch is no parser error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Cannot replace variable/function NFuntionArg doesn't match");
  }
  // A null replacement removes the word. That is refused while a compiled expression still uses
  // it, as with twice. Nothing uses sqr, so it goes, and later texts no longer know the name.
  EXPECT_THROW(parser.ReplaceFunction("twice", nullptr), std::runtime_error);  // still in use
  parser.ReplaceFunction("sqr", nullptr);
  EXPECT_THROW(parser.AddExpression("sqr(2)"), EParserException);
}

TEST(ParseExpr, StringVariablesCompareAsTheyStand) {
  TExpressionParser parser;
  std::string kind = "'Steel'";
  // The string is bound by address too, so changing kind alters the next result without a new
  // compile.
  parser.DefineStringVariable("kind", &kind);
  const int index = parser.AddExpression("kind = 'steel'");
  EXPECT_EQ(parser.GetResults(index), 0);  // the variable keeps its case, the literal does not
  kind = "steel";
  EXPECT_EQ(parser.GetResults(index), 1);
  // The in operator splits its right side at the commas and looks for a part that equals the left
  // side.
  EXPECT_EQ(parser.GetResults(parser.AddExpression("kind in 'wood,steel'")), 1);
}

TEST(ParseExpr, ResultsAsBooleanTextAndHex) {
  TExpressionParser parser;
  // The text form depends on the kind of expression, not on the value alone: a comparison gives
  // "True" or "False", while "not 2" is worth 3 and stays a number.
  EXPECT_EQ(parser.GetAsString(parser.AddExpression("3>2")), "True");
  EXPECT_TRUE(parser.GetAsBoolean(parser.AddExpression("3>2")));
  EXPECT_EQ(parser.GetAsString(parser.AddExpression("2>3")), "False");
  EXPECT_EQ(parser.GetAsString(parser.AddExpression("not 2")), "3");
  EXPECT_EQ(parser.GetAsString(parser.AddExpression("1/3")), "0.3333333333");
  EXPECT_EQ(parser.GetAsString(parser.AddExpression("1e20")), "1E20");
  EXPECT_EQ(parser.GetAsHexadecimal(parser.AddExpression("255")), "$FF");
  // An arithmetic result is not turned into a boolean. Asking for one raises an error, even for a
  // value other than zero.
  EXPECT_THROW(parser.GetAsBoolean(parser.AddExpression("2+2")), EParserException);
  {
    // While this object lives, results are written with a decimal comma. The expression itself has
    // no decimal mark, so only the output is affected.
    const TFormatSettingsScope german(TFormatSettings::German());
    EXPECT_EQ(parser.GetAsString(parser.AddExpression("1/4")), "0,25");
  }
}

TEST(ParseExpr, IndicesAndEmptyTexts) {
  TExpressionParser parser;
  // An empty text compiles to nothing and gives the index -1. Evaluate, GetResults and GetExprSize
  // accept that index and answer NaN or 0, so callers need no special case for empty input.
  EXPECT_EQ(parser.AddExpression(""), -1);
  EXPECT_EQ(parser.CurrentIndex(), -1);
  EXPECT_TRUE(std::isnan(parser.Evaluate("")));
  EXPECT_TRUE(std::isnan(parser.GetResults(-1)));
  EXPECT_EQ(parser.GetExprSize(-1), 0);
  // Unlike -1, index 0 claims an expression that does not exist yet, so it raises a list error.
  EXPECT_THROW(parser.GetResults(0), EListError);
  EXPECT_EQ(parser.AddExpression("1+1"), 0);
  EXPECT_EQ(parser.GetExpression(0), "1+1");
  parser.ClearExpressions();
  EXPECT_EQ(parser.CurrentIndex(), -1);
  EXPECT_EQ(parser.ExpressionCount(), 0);
}

TEST(ParseExpr, NumberTexts) {
  TExpressionParser parser;
  parser.SetFormatSettings(TFormatSettings::German());
  // Under German settings the comma is the decimal mark and the point is not accepted, so the same
  // text can compile or fail depending on the settings.
  EXPECT_EQ(parser.Evaluate("1,5*2"), 3);
  EXPECT_THROW(parser.AddExpression("1.5"), EParserException);
  EXPECT_THROW(parser.AddExpression("$123456789"), EConvertError);  // beyond 32 bits
  EXPECT_THROW(parser.AddExpression("1e999"), EConvertError);       // beyond the double range
  EXPECT_EQ(parser.Evaluate("$00000000ff"), 255);                   // leading zeros are no bits
}

TEST(ParseExpr, ArgumentSeparatorAndArgumentCheck) {
  TExpressionParser parser;
  // The semicolon is the default separator, which leaves the comma free as a decimal mark.
  // Changing the separator discards the compiled expressions, so indices obtained earlier must not
  // be used afterwards.
  EXPECT_EQ(parser.Evaluate("max(1;2)"), 2);
  parser.SetArgSeparator(',');
  EXPECT_EQ(parser.ExpressionCount(), 0);  // compiled with the old words: dropped
  EXPECT_EQ(parser.Evaluate("max(1,2)"), 2);

  TExpressionParser lenient;
  // Only the check for surplus operands is relaxed: max(1;2;3) uses the first two and gives 2. Too
  // few operands stay an error, because the function would have nothing to read.
  lenient.SetFullArgsCheck(false);
  EXPECT_EQ(lenient.Evaluate("max(1;2;3)"), 2);  // surplus operands are ignored
  EXPECT_THROW(lenient.Evaluate("max(1)"), EParserException);
}

TEST(ParseExpr, AutoDefinedVariables) {
  // The constructor argument turns automatic variables on, so compiling an expression creates the
  // names it does not know. They can then be set by name through Variables, without a double of
  // the caller's own.
  TExpressionParser parser(true);
  const int index = parser.AddExpression("a*b+pi");
  ASSERT_NE(parser.Variables().GetVariable("a"), nullptr);
  EXPECT_EQ(parser.Variables().GetVariable("pi"), nullptr);  // pi stays the constant
  parser.Variables().SetVariableValue("a", 2);
  parser.Variables().SetVariableValue("b", 3);
  ExpectClose(parser.GetResults(index), 6 + 3.141592653589793, "a*b+pi");

  // In this mode a bare name is taken as a variable even where a function of no operands has that
  // name, so the result is 0 and not a random number.
  EXPECT_EQ(parser.Evaluate("random"), 0);  // a bare name becomes a variable of value 0
  EXPECT_THROW(parser.AddExpression("1 and 2"), std::runtime_error);  // "and" matched as a name

  double outside = 7;
  parser.DefineVariable("c", &outside);
  // A variable defined by address can be read through Variables as well. A name that was never
  // defined gives NaN there, not an error.
  EXPECT_EQ(parser.Variables().GetVariableValue("c"), 7);
  EXPECT_TRUE(std::isnan(parser.Variables().GetVariableValue("nothing")));

  // The result must still be 2*3+pi afterwards, although a and b can no longer be found by name.
  parser.SetAutoDefineVariables(false);  // the variables go; compiled words keep their storage
  EXPECT_EQ(parser.Variables().Count(), 0U);
  ExpectClose(parser.GetResults(index), 6 + 3.141592653589793, "after switching off");
}
