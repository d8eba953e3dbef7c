/*
 * Implements the words an expression is made of and the lists that hold them. Constants and
 * variables share CopyValue as their code, functions bring their own, and a text comparison is a
 * word that runs through StringCompare and reads its two sides itself. The token list finds its
 * way through nested brackets by counting depth, which Check, MatchingBracket and NextOper do in
 * the same manner. The sorted word list looks names up without regard to case.
 */
#include "catalog/ParseExpr.ParseClass.h"

#include "core/TextUtils.h"

namespace korvant {

// The address of this function is also a marker: isVariable() compares against it, so a word given
// this code counts as a variable. Args[0] is read unchecked and must point at a live value before
// the record runs.
void CopyValue(TExpressionRec* Param) { Param->Res = *Param->Args[0]; }

TExprWord::TExprWord(std::string_view AName, TDoubleFunc ADoubleFunc)
    : FName(LowerCaseAscii(AName)), FDoubleFunc(ADoubleFunc) {}

// ---- Constants and variables --------------------------------------------------------------

namespace {

// An empty text is a valid input and yields the NaN; a text that does not parse throws, so the
// constant is never constructed.
double ParseConstant(std::string_view AValue, const TFormatSettings& aFormatSettings) {
  if (AValue.empty()) return AllBitsNaN();
  const auto value = TryStrToFloat(AValue, aFormatSettings);
  if (!value) throw EConvertError("'" + std::string(AValue) + "' is not a valid floating point value");
  return *value;
}

// Strips one enclosing pair only: 'abc' in quotes becomes abc, and two quotes alone become an
// empty text. The length test keeps a single quote character from being taken as both ends.
std::string WithoutQuotes(std::string_view text) {
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
    return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

}  // namespace

TDoubleConstant::TDoubleConstant(std::string_view AName, std::string_view AValue,
                                 const TFormatSettings& aFormatSettings)
    : TExprWord(AName, &CopyValue), FValue(ParseConstant(AValue, aFormatSettings)) {}

TDoubleConstant::TDoubleConstant(std::string_view AName, double AValue)
    : TExprWord(AName, &CopyValue), FValue(AValue) {}

TGeneratedVariable::TGeneratedVariable(std::string_view AName)
    : TDoubleConstant(AName, AllBitsNaN()) {}

// Without AKeepAlive the caller must keep the double alive for as long as the word, or a record
// reading it, is in use.
TDoubleVariable::TDoubleVariable(std::string_view AName, double* AValue,
                                 std::shared_ptr<double> AKeepAlive)
    : TExprWord(AName, &CopyValue), FValue(AValue), FKeepAlive(std::move(AKeepAlive)) {}

TStringConstant::TStringConstant(std::string_view AValue)
    : TExprWord(AValue, &CopyValue), FValue(WithoutQuotes(AValue)) {}

TStringVariable::TStringVariable(std::string_view AName, std::string* AValue)
    : TExprWord(AName, &CopyValue), FValue(AValue) {}

// The quotes are stripped at each read, not once, because the caller may change the string between
// evaluations. A null pointer reads as an empty text.
std::string TStringVariable::AsString() const {
  return FValue ? WithoutQuotes(*FValue) : std::string();
}

// ---- Functions ----------------------------------------------------------------------------

TFunction::TFunction(std::string_view AName, TDoubleFunc ADoubleFunc, int ANFunctionArg)
    : TFunction(AName, ADoubleFunc, ANFunctionArg, false, 0) {}

TFunction::TFunction(std::string_view AName, TDoubleFunc ADoubleFunc, int ANFunctionArg,
                     bool AIsOper, int AOperPrec)
    : TExprWord(AName, ADoubleFunc),
      FIsOper(AIsOper),
      FOperPrec(AOperPrec),
      FNFunctionArg(ANFunctionArg) {
  // MaxArg is the size of the operand arrays in TExpressionRec, so a sixth operand would have no
  // slot.
  if (ANFunctionArg > MaxArg) throw EParserException("Too many arguments");
  if (ANFunctionArg < 0) throw EParserException("Negative number of arguments");
  KORVANT_ASSERT(ADoubleFunc != nullptr, "a function needs its code");
}

// ---- String comparison --------------------------------------------------------------------

namespace {

// The cast is unchecked: this code may only be set on records whose ExprWord is a
// TLogicalStringOper.
void StringCompare(TExpressionRec* Param) {
  const auto* oper = static_cast<const TLogicalStringOper*>(Param->ExprWord);
  Param->Res = oper->Evaluate() ? 1.0 : 0.0;
}

std::string_view OperText(TOper AOper) {
  switch (AOper) {
    case TOper::op_eq: return "=";
    case TOper::op_gt: return ">";
    case TOper::op_lt: return "<";
    case TOper::op_ge: return ">=";
    case TOper::op_le: return "<=";
    case TOper::op_in: return "in";
  }
  return "?";
}

// Compares AText with each whole piece between commas, case and spaces included. For "b" in "a,b"
// the first comma is at 1, "a" fails, start becomes 2 and the rest, "b", matches. An empty list
// counts as one empty piece, so an empty text is found in it.
bool InList(const std::string& AText, const std::string& AList) {
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = AList.find(',', start);
    if (AList.compare(start, comma == std::string::npos ? std::string::npos : comma - start,
                      AText) == 0)
      return true;
    if (comma == std::string::npos) return false;
    start = comma + 1;
  }
}

}  // namespace

TLogicalStringOper::TLogicalStringOper(TOper AOper, TExprWord* ALeftArg, TExprWord* ARightArg)
    : TExprWord(ALeftArg->Name() + std::string(OperText(AOper)) + ARightArg->Name(),
                &StringCompare),
      Oper(AOper),
      FLeftArg(ALeftArg),
      FRightArg(ARightArg) {}

bool TLogicalStringOper::Evaluate() const {
  const std::string left = FLeftArg->AsString();
  const std::string right = FRightArg->AsString();
  switch (Oper) {
    case TOper::op_eq: return left == right;
    case TOper::op_gt: return left > right;
    case TOper::op_lt: return left < right;
    case TOper::op_ge: return !(left < right);
    case TOper::op_le: return !(left > right);
    case TOper::op_in: return InList(left, right);
  }
  return false;
}

bool TLogicalStringOper::CanVary() const { return FLeftArg->CanVary() || FRightArg->CanVary(); }

// Two separate tests, since the same word can stand on both sides.
void TLogicalStringOper::ReplaceArg(const TExprWord* AOld, TExprWord* ANew) {
  if (FLeftArg == AOld) FLeftArg = ANew;
  if (FRightArg == AOld) FRightArg = ANew;
}

// ---- Word lists ---------------------------------------------------------------------------

void TExprCollection::Check() const {
  int depth = 0;
  for (const TExprWord* word : FItems) {
    if (word->VarType() == TVarType::vtLeftBracket) ++depth;
    // Leaving the loop at -1 makes the test below throw, so ")(" is refused although its counts
    // are equal.
    if (word->VarType() == TVarType::vtRightBracket && --depth < 0) break;
  }
  if (depth != 0) throw EParserException("Unequal brackets");
}

// In "( a ( b ) )" IOpen 0 gives 5 and IOpen 2 gives 4.
std::ptrdiff_t TExprCollection::MatchingBracket(std::size_t IOpen) const {
  int depth = 0;
  for (std::size_t i = IOpen; i < FItems.size(); ++i) {
    const TVarType type = FItems[i]->VarType();
    if (type == TVarType::vtLeftBracket) ++depth;
    if (type == TVarType::vtRightBracket && --depth == 0) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

// The first bracket must close at the very last token: "((a))" shrinks to "a" in two rounds, while
// "(a)+(b)" stays whole because its first bracket closes at index 2.
void TExprCollection::EraseExtraBrackets() {
  while (FItems.size() >= 2 && FItems.front()->VarType() == TVarType::vtLeftBracket &&
         MatchingBracket(0) == static_cast<std::ptrdiff_t>(FItems.size()) - 1) {
    FItems.pop_back();
    FItems.erase(FItems.begin());
  }
}

// Depth is counted from IStart, which should therefore lie outside brackets. In "a * ( b + c ) -
// d" a search from 2 skips the "+" and returns 7. Functions with arguments are found as well as
// operators.
std::ptrdiff_t TExprCollection::NextOper(std::size_t IStart) const {
  int depth = 0;
  for (std::size_t i = IStart; i < FItems.size(); ++i) {
    const TExprWord* word = FItems[i];
    if (word->VarType() == TVarType::vtLeftBracket) ++depth;
    if (word->VarType() == TVarType::vtRightBracket) --depth;
    if (depth == 0 && word->NFunctionArg() > 0) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

int TExpressList::Compare(std::string_view Key1, std::string_view Key2) const {
  return CompareTextAscii(Key1, Key2);
}

TExprWord* TExpressList::Find(std::string_view AName) const {
  std::size_t index = 0;
  return Search(AName, index) ? FItems[index] : nullptr;
}

// A null AWord is allowed, because dynamic_cast passes null through and the result is 0.
int OperPrecOf(const TExprWord* AWord) {
  const auto* function = dynamic_cast<const TFunction*>(AWord);
  return function ? function->OperPrec() : 0;
}

}  // namespace korvant
