/*
 * Supplies the arithmetic behind the words of the formula language and registers those words in an
 * expression list. Each word's function reads its operands through the argument pointers of its
 * record and leaves the result in Res. Most arithmetic passes through a common check that turns a
 * non-finite result of finite operands into an exception, while a NaN operand travels on as a NaN.
 * Comparisons and integer operations raise on a NaN instead. The two random words share one
 * generator for the whole process, guarded by a mutex.
 */
#include "catalog/ParseExpr.BuiltIns.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <numbers>
#include <random>

#include <fmt/format.h>

namespace korvant {

namespace {

using Rec = TExpressionRec;

// Reads the operand's current value through its pointer. There is no range check, so the index
// must stay below the argument count under which the word is registered.
double Arg(const Rec* p, int i) { return *p->Args[static_cast<std::size_t>(i)]; }

// ---- Fault detection ----------------------------------------------------------------------
// Finite operands must give a finite result: a NaN raises EInvalidOp, an infinity EOverflow.
// A quiet NaN operand (an unknown name) passes through, and so does an infinite operand where
// IEEE arithmetic keeps it infinite.

double Checked(double r, std::initializer_list<double> operands) {
  if (std::isfinite(r)) return r;
  bool nanIn = false;
  bool infIn = false;
  for (const double o : operands) {
    nanIn = nanIn || std::isnan(o);
    infIn = infIn || std::isinf(o);
  }
  // The order of these tests matters. A NaN operand is let through before the result is judged, so
  // only a NaN that arose here, such as the root of -1 or infinity minus infinity, raises
  // EInvalidOp. An infinite result is kept if an operand was infinite; otherwise, as with 1e308 *
  // 10, it is an overflow.
  if (nanIn) return r;
  if (std::isnan(r)) throw EInvalidOp();
  if (infIn) return r;
  throw EOverflow();
}

// Comparisons are ordered: a NaN operand is an invalid operation, as with the FPU's compare.
void RequireOrdered(std::initializer_list<double> operands) {
  for (const double o : operands)
    if (std::isnan(o)) throw EInvalidOp();
}

double Divide(double a, double b) {
  // Zero divisors are sorted out before dividing, because Checked would report the infinity of 5 /
  // 0 as an overflow. 0 / 0 is an invalid operation, 5 / 0 a division by zero, and NaN / 0 goes on
  // to Checked and stays NaN.
  if (b == 0.0 && !std::isnan(a)) {
    if (a == 0.0) throw EInvalidOp();
    throw EZeroDivide();
  }
  return Checked(a / b, {a, b});
}

double Multiply(double a, double b) { return Checked(a * b, {a, b}); }
double Subtract(double a, double b) { return Checked(a - b, {a, b}); }

std::int64_t TruncToInt64(double AValue) {
  const double t = std::trunc(AValue);
  // The upper bound is exclusive because 2^63 is exact as a double but one above the largest
  // int64. Writing the test as a negation also rejects NaN, for which both comparisons are false.
  if (!(t >= -0x1p63 && t < 0x1p63)) throw EInvalidOp();
  return static_cast<std::int64_t>(t);
}

double Logarithm(double a, double (*log)(double)) {
  // The logarithm of 0 is minus infinity, which Checked would call an overflow. A negative operand
  // gives NaN and so raises EInvalidOp there.
  if (a == 0.0) throw EZeroDivide();
  return Checked(log(a), {a});
}

// Repeated squaring at 80-bit precision; a negative exponent takes the reciprocal.
double IntPower(double a, std::int64_t n) {
  if (std::isnan(a)) return a;
  long double result = 1.0L;
  long double base = a;
  // The magnitude is formed in unsigned arithmetic because negating the smallest int64 as a signed
  // number would overflow.
  std::uint64_t e = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  // Each round handles one bit of the exponent. For 3 to the 5th (binary 101) the result becomes
  // 3, the base goes to 9 and then 81, and the last bit gives 3 * 81 = 243. Exponent 0 skips the
  // loop and leaves 1.
  while (e != 0) {
    if (e & 1U) result *= base;
    e >>= 1U;
    if (e != 0) base *= base;
  }
  if (n < 0) {
    if (result == 0.0L) throw EZeroDivide();
    result = std::isinf(result) ? 0.0L : 1.0L / result;  // underflow to zero is no fault
  }
  // The conversion to double can itself produce an infinity, so the check has to follow it: 10 to
  // the 400th ends as EOverflow.
  return Checked(static_cast<double>(result), {a});
}

double RealPower(double a, double b) {
  // Comes before the NaN and zero tests, so an exponent of 0 gives 1 for every base, including 0
  // and NaN.
  if (b == 0.0) return 1.0;
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) ? a : b;
  if (a == 0.0) {
    if (b > 0.0) return 0.0;
    throw EZeroDivide();
  }
  // Whole exponents within the 32-bit range are computed by multiplication, so (-2)^3 gives -8.
  // Others go to pow, where a negative base with a fractional exponent, as in (-8)^0.5, yields NaN
  // and raises EInvalidOp.
  if (b == std::trunc(b) && std::fabs(b) <= std::numeric_limits<std::int32_t>::max())
    return IntPower(a, static_cast<std::int64_t>(b));
  return Checked(std::pow(a, b), {a, b});
}

// ---- Process-wide random numbers ----------------------------------------------------------

double NextRandom() {
  // Function-local statics are initialised once, even when threads race for the first call. The
  // lock is still needed because drawing a number changes the generator's state.
  static std::mutex mutex;
  static std::mt19937_64 generator{std::random_device{}()};
  const std::lock_guard<std::mutex> lock(mutex);
  // Dropping 11 of 64 bits leaves 53, the precision of a double, so the conversion is exact and
  // the largest result is 1 - 2^-53.
  return static_cast<double>(generator() >> 11U) * 0x1p-53;  // [0, 1)
}

// Box-Muller on two uniform numbers; any standard deviation, also 0 or negative.
double NextGaussian(double mean, double stdDev) {
  const double u1 = 1.0 - NextRandom();  // (0, 1]: the logarithm stays finite
  const double u2 = NextRandom();
  return mean + stdDev * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

// ---- Operators ----------------------------------------------------------------------------

// 170! is the largest factorial below the double range.
constexpr std::int64_t MaxFactorial = 170;

void FuncFactorial(Rec* p) {
  // The operand is rounded first, so 4.6! is 5! = 120. The limit is tested before the loop, which
  // therefore runs at most to 170.
  const std::int64_t n = RoundToInt64(Arg(p, 0));
  if (n > MaxFactorial)
    throw EOverflow(fmt::format("Floating point overflow: the factorial of {} is beyond the number range", n));
  long double f = 1.0L;
  for (std::int64_t i = 2; i <= n; ++i) f *= static_cast<long double>(i);
  p->Res = static_cast<double>(f);
}

void FuncPercent(Rec* p) { p->Res = Multiply(Arg(p, 0), 0.01); }
void FuncNegate(Rec* p) { p->Res = -Arg(p, 0); }
void FuncPlus(Rec* p) { p->Res = Arg(p, 0); }
void FuncPower(Rec* p) { p->Res = RealPower(Arg(p, 0), Arg(p, 1)); }
// Unlike FuncPower, this rounds the exponent to a whole number: 2 ^@ 2.6 is 2 to the 3rd, 8.
void FuncIntPower(Rec* p) {
  const double a = Arg(p, 0);
  p->Res = IntPower(a, RoundToInt64(Arg(p, 1)));
}
void FuncMul(Rec* p) { p->Res = Multiply(Arg(p, 0), Arg(p, 1)); }
void FuncDiv(Rec* p) { p->Res = Divide(Arg(p, 0), Arg(p, 1)); }

void IntegerDivision(Rec* p, bool remainder) {
  // Both operands are rounded before the division, so 7.6 div 2 is 8 / 2 = 4. The zero test has to
  // follow the rounding, since 5 div 0.4 also divides by 0.
  const std::int64_t a = RoundToInt64(Arg(p, 0));
  const std::int64_t b = RoundToInt64(Arg(p, 1));
  if (b == 0) throw EDivByZero();
  // The quotient would be 2^63, one more than int64 holds. In C++ both / and % are undefined for
  // this pair, so the test covers the remainder too.
  if (a == std::numeric_limits<std::int64_t>::min() && b == -1)
    throw EOverflow("Integer overflow");
  // C++ division truncates toward zero, so the remainder takes the sign of the dividend: -7 div 3
  // is -2 and -7 mod 3 is -1.
  p->Res = static_cast<double>(remainder ? a % b : a / b);
}
void FuncIntDiv(Rec* p) { IntegerDivision(p, false); }
void FuncIntMod(Rec* p) { IntegerDivision(p, true); }

void FuncAdd(Rec* p) {
  const double a = Arg(p, 0), b = Arg(p, 1);
  p->Res = Checked(a + b, {a, b});
}
void FuncSub(Rec* p) { p->Res = Subtract(Arg(p, 0), Arg(p, 1)); }

double Truth(bool value) { return value ? 1.0 : 0.0; }

void FuncGt(Rec* p) {
  const double a = Arg(p, 0), b = Arg(p, 1);
  RequireOrdered({a, b});
  p->Res = Truth(a > b);
}
void FuncGe(Rec* p) {
  const double a = Arg(p, 0), b = Arg(p, 1);
  RequireOrdered({a, b});
  // The tolerance matters only for operands very close to zero. Near 1 neighbouring doubles are
  // about 2e-16 apart, so adding 1e-30 changes nothing.
  p->Res = Truth(a + 1e-30 >= b);
}
void FuncLe(Rec* p) {
  const double a = Arg(p, 0), b = Arg(p, 1);
  RequireOrdered({a, b});
  p->Res = Truth(b + 1e-30 >= a);
}
void FuncLt(Rec* p) {
  const double a = Arg(p, 0), b = Arg(p, 1);
  RequireOrdered({a, b});
  p->Res = Truth(a < b);
}
void FuncNe(Rec* p) {
  const double a = Arg(p, 0), b = Arg(p, 1);
  RequireOrdered({a, b});
  p->Res = Truth(std::fabs(a - b) > 1e-30);
}
void FuncEq(Rec* p) {
  const double a = Arg(p, 0), b = Arg(p, 1);
  RequireOrdered({a, b});
  // The tolerance is absolute and tiny, so this is practically an exact comparison: 0.1 + 0.2 =
  // 0.3 is false, as the two sides differ by about 5.6e-17.
  p->Res = Truth(std::fabs(a - b) < 1e-30);
}

void FuncNot(Rec* p) {
  // Flipping the lowest bit swaps the truth values 1 and 0 that the comparisons return.
  p->Res = static_cast<double>((RoundToInt64(Arg(p, 0)) & 255) ^ 1);
}
// Or, and, xor work bit by bit on the rounded operands, so 6 and 3 gives 2. With the truth values
// 0 and 1 this is the same as the logical operation.
void FuncOr(Rec* p) { p->Res = static_cast<double>(RoundToInt64(Arg(p, 0)) | RoundToInt64(Arg(p, 1))); }
void FuncAnd(Rec* p) { p->Res = static_cast<double>(RoundToInt64(Arg(p, 0)) & RoundToInt64(Arg(p, 1))); }
void FuncXor(Rec* p) { p->Res = static_cast<double>(RoundToInt64(Arg(p, 0)) ^ RoundToInt64(Arg(p, 1))); }

// ---- Functions ----------------------------------------------------------------------------

void FuncRandom(Rec* p) { p->Res = NextRandom(); }
void FuncRandG(Rec* p) { p->Res = NextGaussian(Arg(p, 0), Arg(p, 1)); }

void FuncExp(Rec* p) {
  const double a = Arg(p, 0);
  p->Res = Checked(std::exp(a), {a});
}
void FuncIf(Rec* p) {
  // The condition is rounded before the test, so 0.4 counts as 0 and selects the third argument.
  // The function merely picks one of two given numbers.
  p->Res = (RoundToInt64(Arg(p, 0)) & 255) != 0 ? Arg(p, 1) : Arg(p, 2);
}
void FuncSqr(Rec* p) { p->Res = Multiply(Arg(p, 0), Arg(p, 0)); }
void FuncSqrt(Rec* p) {
  const double a = Arg(p, 0);
  p->Res = Checked(std::sqrt(a), {a});
}
void FuncAbs(Rec* p) { p->Res = std::fabs(Arg(p, 0)); }
void FuncRound(Rec* p) { p->Res = static_cast<double>(RoundToInt64(Arg(p, 0))); }
void FuncTrunc(Rec* p) { p->Res = static_cast<double>(TruncToInt64(Arg(p, 0))); }
void FuncLn(Rec* p) { p->Res = Logarithm(Arg(p, 0), [](double x) { return std::log(x); }); }
void FuncLog10(Rec* p) { p->Res = Logarithm(Arg(p, 0), [](double x) { return std::log10(x); }); }
// The base is the first argument: logN(2, 8) is ln 8 / ln 2 = 3. A base of 1 has the logarithm 0,
// which Divide reports as a fault.
void FuncLogN(Rec* p) {
  const auto ln = [](double x) { return std::log(x); };
  const double lnBase = Logarithm(Arg(p, 0), ln);
  p->Res = Divide(Logarithm(Arg(p, 1), ln), lnBase);
}
void FuncMax(Rec* p) {
  const double a = Arg(p, 0), b = Arg(p, 1);
  // Needed because any comparison with NaN is false: the line below would otherwise quietly return
  // b.
  RequireOrdered({a, b});
  p->Res = a >= b ? a : b;
}
void FuncMin(Rec* p) {
  const double a = Arg(p, 0), b = Arg(p, 1);
  RequireOrdered({a, b});
  p->Res = a > b ? b : a;
}

// With F as a template argument, each instance is a plain function that fits the word list's
// function pointer. Domain errors need no test of their own: arcsin(2) gives NaN and Checked
// raises EInvalidOp.
template <double (*F)(double)>
void Unary(Rec* p) {
  const double a = Arg(p, 0);
  p->Res = Checked(F(a), {a});
}
// The standard functions are overloaded for several number types. These wrappers have one
// signature each and can be named directly as template arguments.
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }
double ArcSin(double x) { return std::asin(x); }
double ArcCos(double x) { return std::acos(x); }
double Sinh(double x) { return std::sinh(x); }
double Cosh(double x) { return std::cosh(x); }
double Tanh(double x) { return std::tanh(x); }
double ArcSinh(double x) { return std::asinh(x); }
double ArcCosh(double x) { return std::acosh(x); }
double ArcTanh(double x) {
  // The result at 1 and -1 is infinite, which would otherwise be reported as an overflow. Beyond
  // them atanh gives NaN, which Unary raises as an invalid operation.
  if (std::fabs(x) == 1.0) throw EZeroDivide();
  return std::atanh(x);
}
double DegToRad(double x) { return x * (std::numbers::pi / 180.0); }
double RadToDeg(double x) { return x * (180.0 / std::numbers::pi); }

void FuncArcTan2(Rec* p) {
  // The y coordinate comes first, as in std::atan2, and the signs of both select the quadrant:
  // arctan2(1, -1) is 3π/4.
  const double y = Arg(p, 0), x = Arg(p, 1);
  p->Res = Checked(std::atan2(y, x), {y, x});
}

// The line through (x1, y1) and (x2, y2) at a.
void FuncInterpol(Rec* p) {
  const double a = Arg(p, 0), x1 = Arg(p, 1), y1 = Arg(p, 2), x2 = Arg(p, 3), y2 = Arg(p, 4);
  // For a = 15 between (10, 100) and (20, 200) this is (15 - 20) * (200 - 100) / (20 - 10) = -50,
  // and adding y2 gives 150. Nothing limits a to the two points, so a = 25 extrapolates to 250.
  // Equal x1 and x2 make Divide raise.
  const double slopePart = Divide(Multiply(Subtract(a, x2), Subtract(y2, y1)), Subtract(x2, x1));
  p->Res = Checked(y2 + slopePart, {y2, slopePart});
}

template <int N>
void FuncMaxN(Rec* p) {
  double result = Arg(p, 0);
  for (int i = 1; i < N; ++i) {
    const double next = Arg(p, i);
    // The test runs before each comparison, so a NaN in any position raises instead of being
    // skipped.
    RequireOrdered({result, next});
    if (next > result) result = next;
  }
  p->Res = result;
}

// ---- The word list ------------------------------------------------------------------------

void AddOper(TExpressList& list, std::string_view name, TDoubleFunc f, int nArgs, int prec) {
  list.Add(new TFunction(name, f, nArgs, true, prec));
}
void AddBoolOper(TExpressList& list, std::string_view name, TDoubleFunc f, int nArgs, int prec) {
  list.Add(new TBooleanFunction(name, f, nArgs, true, prec));
}
void AddFunc(TExpressList& list, std::string_view name, TDoubleFunc f, int nArgs) {
  list.Add(new TFunction(name, f, nArgs));
}

}  // namespace

std::int64_t RoundToInt64(double AValue) {
  const double r = std::nearbyint(AValue);
  // The same half-open range as in TruncToInt64. NaN and infinities fail it, so the integer and
  // logical words raise on an unknown name where plain arithmetic would pass the NaN on.
  if (!(r >= -0x1p63 && r < 0x1p63)) throw EInvalidOp();
  return static_cast<std::int64_t>(r);
}

// Writes through the first argument pointer, which must therefore point to the variable's own
// storage. The value is also the result, so an assignment can stand inside a larger expression.
void AssignValue(TExpressionRec* Param) {
  *Param->Args[0] = *Param->Args[1];
  Param->Res = *Param->Args[1];
}

void AddBuiltInWords(TExpressList& AList, char AArgSeparator) {
  AList.Add(new TLeftBracket("(", nullptr));
  AList.Add(new TRightBracket(")", nullptr));
  // The separator is a parameter and becomes a word of its own, so it must not be a character that
  // another word here already uses.
  AList.Add(new TComma(std::string(1, AArgSeparator), nullptr));
  AList.Add(new TDoubleConstant("pi", std::numbers::pi));
  // random and randg give different results for equal arguments, and are registered with a type of
  // their own instead of through AddFunc.
  AList.Add(new TVaryingFunction("random", &FuncRandom, 0));
  AddOper(AList, "!", &FuncFactorial, 1, 10);
  AddOper(AList, "%", &FuncPercent, 1, 10);
  // The sign operators carry an @ to keep them apart from the two-operand - and + in the same
  // list.
  AddOper(AList, "-@", &FuncNegate, 1, 10);
  AddOper(AList, "+@", &FuncPlus, 1, 10);
  // The priority numbers follow the usual order of arithmetic from small to large: ^ has 20, * 30,
  // + 40, comparisons 50, and := comes last with 200, after everything on its right side.
  AddOper(AList, "^", &FuncPower, 2, 20);
  AddOper(AList, "^@", &FuncIntPower, 2, 20);
  AddOper(AList, "*", &FuncMul, 2, 30);
  AddOper(AList, "/", &FuncDiv, 2, 30);
  AddOper(AList, "div", &FuncIntDiv, 2, 30);
  AddOper(AList, "mod", &FuncIntMod, 2, 30);
  AddOper(AList, "+", &FuncAdd, 2, 40);
  AddOper(AList, "-", &FuncSub, 2, 40);
  AddBoolOper(AList, ">", &FuncGt, 2, 50);
  AddBoolOper(AList, ">=", &FuncGe, 2, 50);
  AddBoolOper(AList, "<=", &FuncLe, 2, 50);
  AddBoolOper(AList, "<", &FuncLt, 2, 50);
  AddBoolOper(AList, "<>", &FuncNe, 2, 50);
  AddBoolOper(AList, "=", &FuncEq, 2, 50);
  AddBoolOper(AList, "in", &FuncEq, 2, 10);
  AddBoolOper(AList, "not", &FuncNot, 1, 60);
  AddBoolOper(AList, "or", &FuncOr, 2, 70);
  AddBoolOper(AList, "and", &FuncAnd, 2, 70);
  AddBoolOper(AList, "xor", &FuncXor, 2, 70);
  AddOper(AList, ":=", &AssignValue, 2, 200);
  AddFunc(AList, "exp", &FuncExp, 1);
  AddFunc(AList, "if", &FuncIf, 3);
  AList.Add(new TVaryingFunction("randg", &FuncRandG, 2));
  AddFunc(AList, "sqr", &FuncSqr, 1);
  AddFunc(AList, "sqrt", &FuncSqrt, 1);
  AddFunc(AList, "abs", &FuncAbs, 1);
  AddFunc(AList, "round", &FuncRound, 1);
  AddFunc(AList, "trunc", &FuncTrunc, 1);
  AddFunc(AList, "ln", &FuncLn, 1);
  AddFunc(AList, "log10", &FuncLog10, 1);
  AddFunc(AList, "logN", &FuncLogN, 2);
  // power and pow run the same function as ^, so the rules for zero bases and whole exponents hold
  // for all three spellings.
  AddFunc(AList, "power", &FuncPower, 2);
  AddFunc(AList, "pow", &FuncPower, 2);
  AddFunc(AList, "intpower", &FuncIntPower, 2);
  AddFunc(AList, "max", &FuncMax, 2);
  AddFunc(AList, "min", &FuncMin, 2);
  AddFunc(AList, "sin", &Unary<&Sin>, 1);
  AddFunc(AList, "cos", &Unary<&Cos>, 1);
  AddFunc(AList, "tan", &Unary<&Tan>, 1);
  AddFunc(AList, "arcsin", &Unary<&ArcSin>, 1);
  AddFunc(AList, "arccos", &Unary<&ArcCos>, 1);
  AddFunc(AList, "arctan2", &FuncArcTan2, 2);
  AddFunc(AList, "sinh", &Unary<&Sinh>, 1);
  AddFunc(AList, "cosh", &Unary<&Cosh>, 1);
  AddFunc(AList, "tanh", &Unary<&Tanh>, 1);
  AddFunc(AList, "arcsinh", &Unary<&ArcSinh>, 1);
  AddFunc(AList, "arccosh", &Unary<&ArcCosh>, 1);
  AddFunc(AList, "arctanh", &Unary<&ArcTanh>, 1);
  AddFunc(AList, "degtorad", &Unary<&DegToRad>, 1);
  AddFunc(AList, "radtodeg", &Unary<&RadToDeg>, 1);
  AddFunc(AList, "interpol", &FuncInterpol, 5);
  // The template number and the registered argument count must agree, since FuncMaxN<4> reads four
  // argument pointers without checking that they are there.
  AddFunc(AList, "max3", &FuncMaxN<3>, 3);
  AddFunc(AList, "max4", &FuncMaxN<4>, 4);
  AddFunc(AList, "max5", &FuncMaxN<5>, 5);
}

}  // namespace korvant
