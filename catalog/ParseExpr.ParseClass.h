#pragma once
// The words of the expression parser (numbers, names, brackets, operators and functions), the
// token and word lists, the compiled operation record and the errors the parser raises.

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "catalog/ParseExpr.OObjects.h"
#include "core/ConvertError.h"
#include "core/FormatSettings.h"

namespace korvant {

// ---- Errors -------------------------------------------------------------------------------

// Every syntax error of a text being compiled.
class EParserException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Floating-point faults of an evaluation; never a NaN or an infinity made from finite operands.
class EMathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
  using EMathError::EMathError;
};
class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
  using EMathError::EMathError;
};
class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
  using EMathError::EMathError;
};
// Whole-number division ("div", "mod") by zero.
class EDivByZero : public std::runtime_error {
 public:
  EDivByZero() : std::runtime_error("Division by zero") {}
};
// An index past the end of a list.
class EListError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// ---- Records and words --------------------------------------------------------------------

enum class TVarType { vtDouble, vtBoolean, vtString, vtLeftBracket, vtRightBracket, vtComma };

enum class TOper { op_eq, op_gt, op_lt, op_ge, op_le, op_in };

inline constexpr int MaxArg = 5;

struct TExpressionRec;
class TExprWord;

// Reads the operands through Param->Args and writes Param->Res.
using TDoubleFunc = void (*)(TExpressionRec* Param);

// One compiled operation. While the tree is built the operands are records (ArgList); linking
// turns them into pointers at values (Args): an earlier record's Res, a constant or a variable.
struct TExpressionRec {
  TDoubleFunc Oper = nullptr;
  TExpressionRec* Next = nullptr;
  double Res = 0.0;
  TExprWord* ExprWord = nullptr;
  std::array<double*, MaxArg> Args{};
  std::array<TExpressionRec*, MaxArg> ArgList{};
};

// The NaN with every bit set: the value of unknown names and of empty texts.
inline double AllBitsNaN() { return std::bit_cast<double>(~std::uint64_t{0}); }

// The function of every constant and variable: Res := the value behind Args[0].
void CopyValue(TExpressionRec* Param);

class TExprWord {
 public:
  TExprWord(std::string_view AName, TDoubleFunc ADoubleFunc);
  virtual ~TExprWord() = default;
  TExprWord(const TExprWord&) = delete;
  TExprWord& operator=(const TExprWord&) = delete;

  virtual bool IsOper() const { return false; }
  virtual std::string AsString() const { return {}; }
  virtual bool CanVary() const { return false; }
  virtual TVarType VarType() const { return TVarType::vtDouble; }
  virtual int NFunctionArg() const { return 0; }
  virtual double* AsPointer() { return nullptr; }

  const std::string& Name() const { return FName; }
  TDoubleFunc DoubleFunc() const { return FDoubleFunc; }
  bool isVariable() const { return FDoubleFunc == &CopyValue; }

 protected:
  std::string FName;
  TDoubleFunc FDoubleFunc;
};

class TDoubleConstant : public TExprWord {
 public:
  // Reads AValue with the given separators; an empty text gives the all-bits NaN.
  TDoubleConstant(std::string_view AName, std::string_view AValue,
                  const TFormatSettings& aFormatSettings);
  TDoubleConstant(std::string_view AName, double AValue);
  static std::unique_ptr<TDoubleConstant> CreateAsDouble(std::string_view AName, double AValue) {
    return std::make_unique<TDoubleConstant>(AName, AValue);
  }
  double* AsPointer() override { return &FValue; }

 protected:
  double FValue;
};

class TBooleanConstant : public TDoubleConstant {
 public:
  using TDoubleConstant::TDoubleConstant;
  TVarType VarType() const override { return TVarType::vtBoolean; }
};

// Made by the tokenizer for a name that is not known (yet); evaluates to the all-bits NaN.
class TGeneratedVariable : public TDoubleConstant {
 public:
  explicit TGeneratedVariable(std::string_view AName);
  std::string AsString() const override { return FAsString; }
  TVarType VarType() const override { return FVarType; }
  bool CanVary() const override { return true; }

 private:
  std::string FAsString;
  TVarType FVarType = TVarType::vtDouble;
};

// Bound to the caller's double, read at every evaluation. KeepAlive holds storage that the
// variable shares with its owner, so the word never points at freed memory.
class TDoubleVariable : public TExprWord {
 public:
  TDoubleVariable(std::string_view AName, double* AValue,
                  std::shared_ptr<double> AKeepAlive = nullptr);
  double* AsPointer() override { return FValue; }
  bool CanVary() const override { return true; }

 private:
  double* FValue;
  std::shared_ptr<double> FKeepAlive;
};

class TStringConstant : public TExprWord {
 public:
  // AValue is the literal as written; the enclosing quotes are not part of the value.
  explicit TStringConstant(std::string_view AValue);
  TVarType VarType() const override { return TVarType::vtString; }
  std::string AsString() const override { return FValue; }

 private:
  std::string FValue;
};

class TStringVariable : public TExprWord {
 public:
  TStringVariable(std::string_view AName, std::string* AValue);
  TVarType VarType() const override { return TVarType::vtString; }
  std::string AsString() const override;
  bool CanVary() const override { return true; }

 private:
  std::string* FValue;
};

class TLeftBracket : public TExprWord {
 public:
  using TExprWord::TExprWord;
  TVarType VarType() const override { return TVarType::vtLeftBracket; }
};

class TRightBracket : public TExprWord {
 public:
  using TExprWord::TExprWord;
  TVarType VarType() const override { return TVarType::vtRightBracket; }
};

class TComma : public TExprWord {
 public:
  using TExprWord::TExprWord;
  TVarType VarType() const override { return TVarType::vtComma; }
};

class TFunction : public TExprWord {
 public:
  // A function: called with bracketed arguments, precedence 0. More than MaxArg operands raise
  // "Too many arguments".
  TFunction(std::string_view AName, TDoubleFunc ADoubleFunc, int ANFunctionArg);
  // An operator (AIsOper) or function with the given precedence; a smaller number binds tighter.
  TFunction(std::string_view AName, TDoubleFunc ADoubleFunc, int ANFunctionArg, bool AIsOper,
            int AOperPrec);
  static std::unique_ptr<TFunction> CreateOper(std::string_view AName, TDoubleFunc ADoubleFunc,
                                               int ANFunctionArg, bool AIsOper, int AOperPrec) {
    return std::make_unique<TFunction>(AName, ADoubleFunc, ANFunctionArg, AIsOper, AOperPrec);
  }

  bool IsOper() const override { return FIsOper; }
  int NFunctionArg() const override { return FNFunctionArg; }
  int OperPrec() const { return FOperPrec; }

 protected:
  bool FIsOper;
  int FOperPrec;
  int FNFunctionArg;
};

// Never folded into a constant ("random").
class TVaryingFunction : public TFunction {
 public:
  using TFunction::TFunction;
  bool CanVary() const override { return true; }
};

class TBooleanFunction : public TFunction {
 public:
  using TFunction::TFunction;
  TVarType VarType() const override { return TVarType::vtBoolean; }
};

// A comparison of two texts; its record has no operands and reads both sides itself.
class TLogicalStringOper : public TExprWord {
 public:
  TLogicalStringOper(TOper AOper, TExprWord* ALeftArg, TExprWord* ARightArg);
  bool Evaluate() const;
  TVarType VarType() const override { return TVarType::vtBoolean; }
  bool CanVary() const override;

  TExprWord* LeftArg() const { return FLeftArg; }
  TExprWord* RightArg() const { return FRightArg; }
  // The parser re-points a side when the word it names is redefined.
  void ReplaceArg(const TExprWord* AOld, TExprWord* ANew);

  TOper Oper;

 private:
  TExprWord* FLeftArg;
  TExprWord* FRightArg;
};

// ---- Word lists ---------------------------------------------------------------------------

// The words of one expression in text order; it owns none of them.
class TExprCollection : public TNoOwnerCollection<TExprWord> {
 public:
  using TNoOwnerCollection<TExprWord>::TNoOwnerCollection;
  // "(" and ")" balance and no ")" comes before its "(", else "Unequal brackets".
  void Check() const;
  // Removes brackets that enclose the whole list, as often as they do.
  void EraseExtraBrackets();
  // The first token at or after IStart outside brackets that takes operands; -1 when none.
  std::ptrdiff_t NextOper(std::size_t IStart) const;
  // The ")" that closes the "(" at IOpen; -1 when it is missing.
  std::ptrdiff_t MatchingBracket(std::size_t IOpen) const;
};

// Every known word, sorted by name ignoring case; it owns its words.
class TExpressList : public TSortedCollection<TExprWord, std::string_view> {
 public:
  using TSortedCollection<TExprWord, std::string_view>::TSortedCollection;
  std::string_view KeyOf(const TExprWord* Item) const override { return Item->Name(); }
  int Compare(std::string_view Key1, std::string_view Key2) const override;
  // The word of that name, nullptr when unknown.
  TExprWord* Find(std::string_view AName) const;
};

// Precedence of an operator word, 0 for everything else.
int OperPrecOf(const TExprWord* AWord);

}  // namespace korvant
