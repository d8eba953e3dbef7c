/*
 * Compiles expression texts, keeps the results by index and evaluates them against words that can
 * be redefined at any time. AddExpression optionally creates the variables a text names, reuses an
 * earlier compilation or makes a new one, and selects it; EvaluateCurrent then runs its chain of
 * records. The selection (FCurrentIndex, CurrentRec, LastRec) is shared state that the result
 * getters move. Records hold plain pointers to words and their values, so a word must be repointed
 * or proved unused before it is freed.
 */
#include "catalog/ParseExpr.h"

// Must come before the include: PCRE2 uses it to map the unsuffixed names to the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "catalog/ParseExpr.BuiltIns.h"
#include "core/TextUtils.h"

namespace korvant {

namespace {

// The names a text uses: a letter, word characters, and neither a word character nor "(" after.
class TNamePattern {
 public:
  TNamePattern() {
    int error = 0;
    PCRE2_SIZE offset = 0;
    // The \w in the lookahead stops the match from backing off to a shorter name. In "sin(x)" the
    // whole "sin" fails on "(", and "si" fails on the "n" after it, so only "x" is found.
    FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(R"([a-zA-Z]{1}\w*(?![\w\(]))"),
                          PCRE2_ZERO_TERMINATED, 0, &error, &offset, nullptr);
    KORVANT_ASSERT(FCode != nullptr, "the variable name pattern does not compile");
  }
  ~TNamePattern() { pcre2_code_free(FCode); }
  TNamePattern(const TNamePattern&) = delete;
  TNamePattern& operator=(const TNamePattern&) = delete;

  std::vector<std::string> Matches(std::string_view text) const {
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(FCode, nullptr), &pcre2_match_data_free);
    if (!data) throw std::bad_alloc();
    std::vector<std::string> names;
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    PCRE2_SIZE start = 0;
    // In "a+b1" the matches are 0 to 1 and 2 to 4; the search from 4, the end of the text, finds
    // nothing and ends the loop. A name used twice is returned twice.
    while (start <= text.size()) {
      const int rc = pcre2_match(FCode, subject, text.size(), start, PCRE2_NOTEMPTY, data.get(),
                                 nullptr);
      if (rc == PCRE2_ERROR_NOMATCH) break;
      // Other negative codes are failures of the search itself, such as a match limit reached, and
      // must not pass for "no more names".
      if (rc < 0) throw std::runtime_error(fmt::format("Variable name search failed ({})", rc));
      const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
      names.emplace_back(text.substr(ovector[0], ovector[1] - ovector[0]));
      // The extra step guarantees progress should a match ever be empty.
      start = ovector[1] > ovector[0] ? ovector[1] : ovector[1] + 1;
    }
    return names;
  }

 private:
  pcre2_code* FCode = nullptr;
};

// Compiled once; matching with its own match data is safe from several threads.
const TNamePattern& NamePattern() {
  static const TNamePattern pattern;
  return pattern;
}

// "%.10g" with the exponent written as "E", without "+" and without leading zeros (1E5,
// 1E-7), and with the process-wide decimal separator.
std::string FormatGeneral10(double value) {
  // The all-bits NaN has its sign bit set; testing here first gives it a plain name without a
  // sign.
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  const std::string general = fmt::format("{:.10g}", value);
  const std::size_t e = general.find('e');
  std::string text = general.substr(0, e);
  if (e != std::string::npos) {
    // For 0.00000015 the general form is "1.5e-07": the text part is "1.5", the exponent "-07"
    // loses its sign and then its leading zero, and the result is "1.5E-7". The last digit is kept
    // even when it is zero.
    std::string_view exponent = std::string_view(general).substr(e + 1);
    const bool negative = exponent.front() == '-';
    exponent.remove_prefix(1);  // fmt always writes the sign
    while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
    text += negative ? "E-" : "E";
    text += exponent;
  }
  for (char& c : text)
    if (c == '.') c = korvant::FormatSettings().DecimalSeparator;
  return text;
}

[[noreturn]] void ThrowIndex(int AIndex) {
  throw EListError(fmt::format("List index out of bounds ({})", AIndex));
}

}  // namespace

// ---- TDoubleVar, TVariablesList -----------------------------------------------------------

TDoubleVar::TDoubleVar(std::string_view AName)
    : FName(AName), FOwnValue(std::make_shared<double>(0.0)), FPValue(FOwnValue.get()) {}

double TDoubleVar::Value() const {
  return FPValue ? *FPValue : std::numeric_limits<double>::quiet_NaN();
}

// Writes through the bound pointer, so after SetPValue it changes the caller's double. With a null
// pointer the value is dropped.
void TDoubleVar::SetValue(double AValue) {
  if (FPValue) *FPValue = AValue;
}

// A variable already stored under the name is replaced, which ends the life of pointers
// GetVariable returned for it.
void TVariablesList::Add(std::unique_ptr<TDoubleVar> doubleVar) {
  const std::string name = doubleVar->Name();
  FItems[name] = std::move(doubleVar);
}

TDoubleVar* TVariablesList::GetVariable(const std::string& name) const {
  const auto it = FItems.find(name);
  return it == FItems.end() ? nullptr : it->second.get();
}

double TVariablesList::GetVariableValue(const std::string& name) const {
  const TDoubleVar* var = GetVariable(name);
  return var ? var->Value() : std::numeric_limits<double>::quiet_NaN();
}

// A variable created here has its own storage and lives in this list only; the parser ties a word
// to it when DefineAllVariables meets the name.
void TVariablesList::SetVariableValue(const std::string& name, double value) {
  TDoubleVar* var = GetVariable(name);
  if (var == nullptr) {
    Add(std::make_unique<TDoubleVar>(name));
    var = GetVariable(name);
  }
  var->SetValue(value);
}

// ---- TExpressionParser --------------------------------------------------------------------

TExpressionParser::TExpressionParser() : FFormatSettings(korvant::FormatSettings()) {
  BuildWordsList();
}

// The flag can be set directly, as there are no compiled expressions yet whose variables would
// need defining.
TExpressionParser::TExpressionParser(bool AutodefineVariables) : TExpressionParser() {
  FAutoDefineVariables = AutodefineVariables;
}

TExpressionParser::~TExpressionParser() = default;

// Drops the caller's own words along with the built-in ones. Records and string comparisons that
// point at words must be gone before this is called.
void TExpressionParser::BuildWordsList() {
  WordsList.FreeAll();
  AddBuiltInWords(WordsList, FArgSeparator);
}

TCompileContext TExpressionParser::Context() {
  return TCompileContext{WordsList, ConstantsList, FFormatSettings, FHexChar,
                         FArgSeparator, FOptimize, FFullArgsCheck};
}

// Afterwards earlier expression indexes are void, and variables and functions defined by the
// caller have to be defined again.
void TExpressionParser::SetArgSeparator(char AValue) {
  FArgSeparator = AValue;
  // Compiled expressions and string comparisons point at the words about to be dropped.
  ClearExpressions();
  ConstantsList.FreeAll();
  BuildWordsList();
}

void TExpressionParser::DefineVariable(std::string_view AVarName, double* AValue) {
  BindVariable(AVarName, AValue, nullptr);
}

void TExpressionParser::BindVariable(std::string_view AVarName, double* AValue,
                                     std::shared_ptr<double> AKeepAlive) {
  // Throws when the name belongs to a word with another argument count; FVariables has not been
  // touched by then.
  AddReplaceWord(std::make_unique<TDoubleVariable>(AVarName, AValue, std::move(AKeepAlive)));
  if (!FAutoDefineVariables) return;
  const std::string name(AVarName);
  TDoubleVar* var = FVariables.GetVariable(name);
  if (var == nullptr) {
    FVariables.Add(std::make_unique<TDoubleVar>(name));
    var = FVariables.GetVariable(name);
  }
  // Makes the listed variable share the double the word reads, so setting it through FVariables
  // reaches the compiled expressions.
  var->SetPValue(AValue);
}

void TExpressionParser::DefineStringVariable(std::string_view AVarName, std::string* AValue) {
  AddReplaceWord(std::make_unique<TStringVariable>(AVarName, AValue));
}

void TExpressionParser::DefineFunction(std::string_view AFunctName, TDoubleFunc AFuncAddress,
                                       int NArguments) {
  AddReplaceWord(std::make_unique<TFunction>(AFunctName, AFuncAddress, NArguments));
}

// With a new word, records of the old one are moved over before it is freed; with null, the old
// word is only removed if nothing uses it. An unknown OldName just adds AFunction, or does nothing
// when that is null. The new word is stored under its own name, which may differ from OldName.
void TExpressionParser::ReplaceFunction(std::string_view OldName,
                                        std::unique_ptr<TExprWord> AFunction) {
  TExprWord* old = WordsList.Find(OldName);
  if (old != nullptr) {
    if (AFunction) {
      if (old->NFunctionArg() != AFunction->NFunctionArg())
        throw std::runtime_error("Cannot replace variable/function NFuntionArg doesn't match");
      RepointExpressions(old, AFunction.get());
    } else if (IsInUse(old)) {
      throw std::runtime_error("Cannot remove " + old->Name() +
                               ": a compiled expression uses it");
    }
    WordsList.DoFree(old);
  }
  if (AFunction) AddReplaceWord(std::move(AFunction));
}

void TExpressionParser::AddReplaceWord(std::unique_ptr<TExprWord> ANew) {
  TExprWord* old = WordsList.Find(ANew->Name());
  if (old != nullptr) {
    if (old->NFunctionArg() != ANew->NFunctionArg())
      throw std::runtime_error("Cannot replace variable/function NFuntionArg doesn't match");
    // Has to precede the DoFree, both because it reads the old word and because it may throw, in
    // which case the old word must still be in place.
    RepointExpressions(old, ANew.get());
    WordsList.DoFree(old);
  }
  // The list takes over ownership here.
  WordsList.Add(ANew.release());
}

// A word can be referenced as the word of a record, through the address of its value among the
// operands, or as a side of a string comparison. A variable used as an operand may leave only its
// address behind, so checking ExprWord alone would miss it.
bool TExpressionParser::IsInUse(TExprWord* AWord) const {
  const double* value = AWord->AsPointer();
  for (const auto& expression : FExpressions)
    for (const auto& rec : expression->Records) {
      if (rec->ExprWord == AWord) return true;
      // Unused operand slots are null, as is the value pointer of a function; without the null
      // test such a function would seem used by any record with a free slot.
      for (const double* arg : rec->Args)
        if (value != nullptr && arg == value) return true;
    }
  for (const TExprWord* constant : ConstantsList.Items())
    if (const auto* comparison = dynamic_cast<const TLogicalStringOper*>(constant))
      if (comparison->LeftArg() == AWord || comparison->RightArg() == AWord) return true;
  return false;
}

// Compiled records follow a redefined word: its records take the new word and function, and
// operands that read the old value read the new one.
void TExpressionParser::RepointExpressions(TExprWord* AOld, TExprWord* ANew) {
  double* oldValue = AOld->AsPointer();
  double* newValue = ANew->AsPointer();
  // An operand slot can only hold an address, so a function cannot stand in for a variable there.
  // This pass runs to its end before anything is changed, so a throw leaves all records as they
  // were. Records of the old word itself are exempt because they receive the new code below.
  if (oldValue != nullptr && newValue == nullptr)
    for (const auto& expression : FExpressions)
      for (const auto& rec : expression->Records)
        for (const double* arg : rec->Args)
          if (arg == oldValue && rec->ExprWord != AOld)
            throw std::runtime_error("Cannot replace variable " + AOld->Name() +
                                     " by a function: a compiled expression reads its value");
  for (const auto& expression : FExpressions)
    for (const auto& rec : expression->Records) {
      if (rec->ExprWord == AOld) {
        rec->ExprWord = ANew;
        rec->Oper = ANew->DoubleFunc();
        // The new code is then CopyValue, which reads Args[0]; a former function without arguments
        // had nothing there.
        if (ANew->isVariable()) rec->Args[0] = newValue;
      }
      // By reference, so the slot itself is rewritten. When a variable becomes a function, the
      // slots cleared here belong to the word's own records, whose new code takes no operands.
      for (double*& arg : rec->Args)
        if (oldValue != nullptr && arg == oldValue) arg = newValue;
    }
  for (TExprWord* constant : ConstantsList.Items())
    if (auto* comparison = dynamic_cast<TLogicalStringOper*>(constant))
      comparison->ReplaceArg(AOld, ANew);
}

int TExpressionParser::AddExpression(std::string_view AnExpression) {
  if (AnExpression.empty()) {
    SetCurrentIndex(-1);
    return -1;
  }
  // Comes before compiling so that the names are already bound to variables and need not become
  // generated ones.
  if (FAutoDefineVariables) DefineAllVariables(AnExpression);
  const std::string key = LowerCaseAscii(AnExpression);
  const auto found = FExpressionIndex.find(key);
  if (found != FExpressionIndex.end()) {
    SetCurrentIndex(found->second);
    return found->second;
  }
  // If this throws, no index has been handed out and the previous selection still stands, though
  // variables defined above remain.
  auto compiled = CompileExpression(AnExpression, Context());
  FExpressions.push_back(std::move(compiled));
  // Expressions are only appended or cleared all together, so an index stays valid until
  // ClearExpressions.
  const int index = static_cast<int>(FExpressions.size()) - 1;
  FExpressionIndex.emplace(key, index);
  SetCurrentIndex(index);
  return index;
}

double TExpressionParser::Evaluate(std::string_view AnExpression) {
  if (AddExpression(AnExpression) < 0) return AllBitsNaN();
  return EvaluateCurrent();
}

double TExpressionParser::EvaluateCurrent() {
  if (CurrentRec == nullptr) return AllBitsNaN();
  // Order matters, since a record may read the Res of an earlier one. For a+b*c with 2, 3 and 4
  // the product stores 12 first, then the sum reads it and stores 14. Results are written into the
  // records, so one expression must not be evaluated by two threads at once.
  for (TExpressionRec* rec = CurrentRec; rec != nullptr; rec = rec->Next) rec->Oper(rec);
  return LastRec->Res;
}

// A negative index gives NaN and leaves the selection alone; one past the end raises EListError.
double TExpressionParser::GetResults(int AIndex) {
  if (AIndex < 0) return AllBitsNaN();
  SetCurrentIndex(AIndex);
  return EvaluateCurrent();
}

bool TExpressionParser::GetAsBoolean(int AIndex) {
  const double value = GetResults(AIndex);
  if (LastRec == nullptr || LastRec->ExprWord->VarType() != TVarType::vtBoolean)
    throw EParserException("Expression is not boolean");
  // The margin treats values near zero as false: 0.05 is false, 1 and -1 are true. NaN fails both
  // tests and is false.
  return value >= 0.1 || value <= -0.1;
}

std::string TExpressionParser::GetAsString(int AIndex) {
  const double value = GetResults(AIndex);
  if (LastRec != nullptr && LastRec->ExprWord->VarType() == TVarType::vtBoolean) {
    // Only values close to 0 or 1 become words; a boolean result of 2 or 0.5 falls through and is
    // printed as a number.
    if (-0.1 < value && value < 0.1) return "False";
    if (0.9 < value && value < 1.1) return "True";
  }
  return FormatGeneral10(value);
}

std::string TExpressionParser::GetAsHexadecimal(int AIndex) {
  // The unsigned cast shows negative values in two's complement: 255 prints as FF, -1 as sixteen F
  // digits, each after FHexChar.
  const auto value = static_cast<std::uint64_t>(RoundToInt64(GetResults(AIndex)));
  return fmt::format("{}{:X}", FHexChar, value);
}

const TCompiledExpression& TExpressionParser::ExpressionAt(int AIndex) const {
  if (AIndex < 0 || AIndex >= ExpressionCount()) ThrowIndex(AIndex);
  return *FExpressions[static_cast<std::size_t>(AIndex)];
}

std::string TExpressionParser::GetExpression(int AIndex) const { return ExpressionAt(AIndex).Text; }

// Counts the records that do real work; those that merely copy a constant or variable are left
// out.
int TExpressionParser::GetExprSize(int AIndex) const {
  if (AIndex < 0) return 0;
  int size = 0;
  for (const auto& rec : ExpressionAt(AIndex).Records)
    if (!rec->ExprWord->isVariable()) ++size;
  return size;
}

// A name leaves this list once it is defined, because AddReplaceWord frees the generated word.
void TExpressionParser::GetGeneratedVars(std::vector<std::string>& AList) const {
  AList.clear();
  for (const TExprWord* word : WordsList.Items())
    if (dynamic_cast<const TGeneratedVariable*>(word) != nullptr) AList.push_back(word->Name());
}

void TExpressionParser::SetCurrentIndex(int AValue) {
  if (AValue < 0) {
    FCurrentIndex = -1;
    CurrentRec = LastRec = nullptr;
    return;
  }
  // Fetched before any member changes, so a bad index throws with the old selection intact.
  const TCompiledExpression& expression = ExpressionAt(AValue);
  FCurrentIndex = AValue;
  CurrentRec = expression.First();
  LastRec = expression.Last();
}

void TExpressionParser::ClearExpressions() {
  FExpressions.clear();
  FExpressionIndex.clear();
  FCurrentIndex = -1;
  CurrentRec = LastRec = nullptr;
  // Words made for these variables stay in WordsList; they remain valid because BindVariable gave
  // them a share of the storage.
  FVariables.Clear();
}

void TExpressionParser::SetAutoDefineVariables(bool AValue) {
  FAutoDefineVariables = AValue;
  if (!AValue) {
    FVariables.Clear();
    return;
  }
  // Expressions compiled earlier are switched to the new variables too, as binding a name repoints
  // their records.
  for (const auto& expression : FExpressions) DefineAllVariables(expression->Text);
}

void TExpressionParser::DefineAllVariables(std::string_view AnExpression) {
  for (const std::string& name : NamePattern().Matches(AnExpression)) {
    // Otherwise the name would be bound to a variable that starts at 0.
    if (SameTextAscii(name, "pi")) continue;
    TDoubleVar* var = FVariables.GetVariable(name);
    if (var == nullptr) {
      FVariables.Add(std::make_unique<TDoubleVar>(name));
      var = FVariables.GetVariable(name);
    }
    TExprWord* word = WordsList.Find(name);
    // Binds only when the word is missing or reads a different double, so in "a*a" the second "a"
    // changes nothing.
    if (word == nullptr || word->AsPointer() != var->PValue())
      BindVariable(name, var->PValue(), var->OwnValue());
  }
}

}  // namespace korvant
