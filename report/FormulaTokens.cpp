/*
 * Turns formula text into a tree of tokens, then measures and paints that tree. The root runs the
 * text through the preprocessors, and a shared loop tries class patterns at the start of the
 * remaining text. Each recognised token cuts off its own text, parses what belongs to it and hands
 * the rest back to its parent. After a complete parse, gap tokens are inserted between neighbours.
 * InitFontSettings has to run next, since fonts pass from parent to child and it clears the cached
 * sizes. Measuring and painting then work from a shared baseline, the anchor, with the scripts
 * placed behind their base.
 */
#include "report/FormulaTokens.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/TextUtils.h"
#include "report/FormulaCommandTokens.h"
#include "report/FormulaLiteralTokens.h"
#include "report/FormulaPreprocessors.h"
#include "report/FormulaRegex.h"

namespace korvant {

// ---------------------------------------------------------------- helpers

int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// Computes number * numerator / denominator in 64 bits, rounding halves away from zero; a zero
// denominator gives -1. For 7 * 1 / 2 the half is 1, so (7 + 1) / 2 gives 4, and -7 gives (-7 - 1)
// / 2 = -4. The sign of the denominator is applied last, so the rounding only deals with a
// positive divisor.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(number) * numerator;
  long long absDen = std::llabs(denominator);
  long long half = absDen / 2;
  long long q = product >= 0 ? (product + half) / absDen : (product - half) / absDen;
  return static_cast<int>(denominator < 0 ? -q : q);
}

// The count is in UTF-16 units but the text is UTF-8, so the loop steps by whole characters. A
// four-byte character counts as two units, a surrogate pair. Dropping 1 unit from "αx" reads a
// lead byte of 0xCE, skips 2 bytes and leaves "x".
std::string DropUtf16Units(const std::string& text, std::size_t units) {
  std::size_t pos = 0;
  while (units > 0 && pos < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The inner minimum stops the unsigned count from wrapping when one unit is left in front of a
    // four-byte character; that character is then dropped whole.
    units -= std::min<std::size_t>(units, length == 4 ? 2 : 1);
    pos = std::min(text.size(), pos + length);
  }
  return text.substr(pos);
}

// Compares addresses, not names, which works because each class has a single static record. A
// class counts as inheriting from itself.
bool TTokenClass::InheritsFrom(const TTokenClass& other) const {
  for (const TTokenClass* c = this; c; c = c->Parent)
    if (c == &other) return true;
  return false;
}

// Recurses to the topmost ancestor first, so inherited descriptions come before the class's own.
// The list is created anew at the top of each call, so a caller may change its result without
// touching the records.
ITokenClassDescriptions GetTokenClassDescriptions(const TTokenClass& tokenClass) {
  auto descriptions = tokenClass.Parent ? GetTokenClassDescriptions(*tokenClass.Parent)
                                        : std::make_shared<TTokenClassDescriptions>();
  if (tokenClass.AddOwnDescriptions) tokenClass.AddOwnDescriptions(*descriptions);
  return descriptions;
}

namespace {

std::string SyntaxErrorMessage(int position, const std::string& parsed, const std::string& unparsed) {
  return "Parsing: Error: Syntax Error at Position " + std::to_string(position) +
         " (marked with ⇒): " + parsed + " ⇒" + unparsed;
}

// Gives the constructors one common signature so that a record can hold them as a plain function
// pointer. A record with a null creator must stay out of the recognition tables, because TryClass
// calls Create without testing it.
template <typename T>
TTokenPtr CreateToken(TCustomToken* parent, const std::string& text) {
  return std::make_unique<T>(parent, text);
}

// Recognises one class of a table at the start of the formula.
TTokenPtr TryClass(const TTokenClass& tokenClass, const std::string& formula,
                   TCustomToken* parent, unsigned options) {
  // A negative length means no match. Otherwise it is the number of bytes matched, and the token
  // keeps the text as it was typed, even when the match ignored case.
  std::ptrdiff_t length = TFormulaRegex::MatchPrefix(tokenClass.SymbolRegEx, formula, options);
  if (length < 0) return nullptr;
  return tokenClass.Create(parent, formula.substr(0, static_cast<std::size_t>(length)));
}

// The first matching class wins, so the order of a table is part of the grammar. Case is ignored
// here, so \FRAC is read like \frac.
TTokenPtr TryTable(const std::vector<const TTokenClass*>& table, const std::string& formula,
                   TCustomToken* parent) {
  for (const TTokenClass* tokenClass : table)
    if (auto token = TryClass(*tokenClass, formula, parent, TFormulaRegex::roIgnoreCase))
      return token;
  return nullptr;
}

}  // namespace

// The texts are passed on as copies, not moved. The message in the same argument list reads them
// as well, and the order in which arguments are evaluated is not fixed.
ESyntaxError::ESyntaxError(int position, std::string parsedText, std::string unparsedText)
    : ESyntaxError(SyntaxErrorMessage(position, parsedText, unparsedText), position, parsedText,
                   unparsedText) {}

// Takes a finished message, for errors with their own wording such as the nesting limit; the
// position and both text parts stay available to the handler.
ESyntaxError::ESyntaxError(const std::string& message, int position, std::string parsedText,
                           std::string unparsedText)
    : std::runtime_error(message), FPosition(position), FParsedText(std::move(parsedText)),
      FUnparsedText(std::move(unparsedText)) {}

// ---------------------------------------------------------------- class records

#define KORVANT_DEFINE_TOKEN_CLASS(ClassName, ParentClass, Pattern, Args, Creator, Describe) \
  const TTokenClass& ClassName::Class() {                                                    \
    static const TTokenClass record{#ClassName, &ParentClass::Class(), Pattern, Args,        \
                                    Creator, Describe};                                      \
    return record;                                                                           \
  }                                                                                          \
  const TTokenClass& ClassName::GetClass() const { return Class(); }

// Written by hand because the macro needs a parent record. The null parent ends the walks in
// InheritsFrom and GetTokenClassDescriptions. The record is a function-local static, so it is
// built on first use and does not depend on the initialisation order of other files.
const TTokenClass& TCustomToken::Class() {
  static const TTokenClass record{"TCustomToken", nullptr, "", -1, nullptr, nullptr};
  return record;
}
const TTokenClass& TCustomToken::GetClass() const { return Class(); }

namespace {

// Each entry gives a label, a group, a German name and a sample of the formula text. These strings
// are data for display; the parser does not read them.
void DescribeFrac(TTokenClassDescriptions& d) {
  d.AddDescription({"/", "Operationen", "Bruch", "\\frac{Zähler}{Nenner}"});
}
void DescribeOver(TTokenClassDescriptions& d) {
  d.AddDescription({"∕", "Operationen", "Bruch (deprecated)", "{ Zähler / Nenner }"});
}
void DescribeBinom(TTokenClassDescriptions& d) {
  d.AddDescription({"/", "Operationen", "Binom", "\\binom{n}{k}"});
}
// Two entries for one class, since the same command covers the plain root and the root with an
// exponent in brackets.
void DescribeSqrt(TTokenClassDescriptions& d) {
  d.AddDescription({"√", "Operationen", "Quadratwurzel", "\\sqrt{Radikant}"});
  d.AddDescription({"ⁿ√", "Operationen", "Wurzel mit Exponent", "\\sqrt[Exponent]{Radikant}"});
}
// One class with three entries, matching the three openers its pattern accepts: (, [ and \{.
void DescribeLeft(TTokenClassDescriptions& d) {
  d.AddDescription({"( )", "Große Klammern", "Großes rundes Klammernpaar", "\\left ( Inhalt \\right )"});
  d.AddDescription({"[ ]", "Große Klammern", "Großes eckiges Klammernpaar", "\\left [ Inhalt \\right ]"});
  d.AddDescription({"{ }", "Große Klammern", "Großes spitzes Klammernpaar", "\\left \\{ Inhalt \\right \\}"});
}
void DescribeSuperScript(TTokenClassDescriptions& d) {
  d.AddDescription({"^", "Operationen", "Hochstellung", "^{Exponent}"});
}
void DescribeSubScript(TTokenClassDescriptions& d) {
  d.AddDescription({"_", "Operationen", "Tiefstellung", "_{Index}"});
}
void DescribeText(TTokenClassDescriptions& d) {
  d.AddDescription({"Text", "Operationen", "Text in Textschriftart", "\\text{Anzeigetext}"});
}
void DescribeItalic(TTokenClassDescriptions& d) {
  d.AddDescription({"K", "Format", "Kursiv", "\\it{Kursiv}"});
}
void DescribeNormal(TTokenClassDescriptions& d) {
  d.AddDescription({"N", "Format", "Normal", "\\normal{Normal}"});
}
void DescribeBold(TTokenClassDescriptions& d) {
  d.AddDescription({"F", "Format", "Fett", "\\bold{Fett}"});
}
void DescribeUnderline(TTokenClassDescriptions& d) {
  d.AddDescription({"U", "Format", "Unterstreichung", "\\underline{Unterstreichung}"});
}

// Serves both recognition and DescribeMath, so a name added to the last group is parsed and listed
// together. That group has to stay the last one in the pattern, because DescribeMath finds it by
// the last parentheses.
const std::string MathCommandPattern = R"((^\\)(sin|cos|tan|arcsin|arccos|arctan|min|max))";

// The function names are the alternatives between the pattern's last parentheses.
void DescribeMath(TTokenClassDescriptions& d) {
  std::size_t open = MathCommandPattern.rfind('(');
  std::size_t close = MathCommandPattern.rfind(')');
  std::string names = MathCommandPattern.substr(open + 1, close - open - 1);
  std::size_t start = 0;
  while (true) {
    // Cuts the names at the bars. The first pass finds the bar at 3 and takes "sin", the next
    // starts at 4; when no bar is left, the remainder "max" is added and the loop ends.
    std::size_t bar = names.find('|', start);
    std::string name = names.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    d.AddDescription({name, "Mathematische Funktionen", name, "\\" + name});
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
}

// The caption brings its own backslash, and the one added here escapes it. The caption \,
// therefore becomes the pattern ^\\, which matches a backslash followed by a comma.
std::string SpacePattern(const char* caption) { return std::string("^\\") + caption; }

}  // namespace

// Each record takes the address of its parent's record, so using a class builds its ancestors
// first. Classes with an empty pattern stand in no recognition table below; they are common bases
// or are created in other ways.
KORVANT_DEFINE_TOKEN_CLASS(TCustomCommandToken, TCustomToken, "", -1, nullptr, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TCommandToken, TCustomCommandToken, "", -1, nullptr, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TOpeningDelimiterToken, TCustomCommandToken, "", -1, nullptr, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TArgumentToken, TCustomCommandToken, R"(^\{)", -1,
                           CreateToken<TArgumentToken>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TOptionalArgumentToken, TArgumentToken, R"(^\[)", -1,
                           CreateToken<TOptionalArgumentToken>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TRootToken, TCustomToken, "", -1, nullptr, nullptr)

KORVANT_DEFINE_TOKEN_CLASS(TLiteralToken, TCustomToken, "", -1, nullptr, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TSimpleLiteral, TLiteralToken, "", -1, nullptr, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TTextLiteral, TSimpleLiteral, R"(^{((\\}){1}|[^}])*})", -1,
                           CreateToken<TTextLiteral>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TMathFunctionLiteral, TSimpleLiteral, R"(^\\(sin|cos|tan|arctan))", -1,
                           CreateToken<TMathFunctionLiteral>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TSimpleCharLiteral, TSimpleLiteral, "", -1, nullptr, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TAsciiCharLiteral, TSimpleCharLiteral, R"(^([\p{Latin}]|%))", -1,
                           CreateToken<TAsciiCharLiteral>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TGreekCharLiteral, TSimpleCharLiteral, R"(^([\p{Greek}]|%))", -1,
                           CreateToken<TGreekCharLiteral>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(THanCharLiteral, TSimpleCharLiteral, R"(^([\p{Han}]|%))", -1,
                           CreateToken<THanCharLiteral>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TCyrillicCharLiteral, TSimpleCharLiteral, R"(^([\p{Cyrillic}]|%))", -1,
                           CreateToken<TCyrillicCharLiteral>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TEscapedLiteral, TSimpleCharLiteral, R"(^\\.)", -1,
                           CreateToken<TEscapedLiteral>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TSimpleGroupLiteral, TSimpleLiteral, "", -1,
                           CreateToken<TSimpleGroupLiteral>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TCustomSpaceLiteral, TSimpleLiteral, "", -1, nullptr, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TLatexSpaceLiteral, TCustomSpaceLiteral, "", -1, nullptr, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TThreeEighteenthSpaceToken, TLatexSpaceLiteral, SpacePattern("\\,"), -1,
                           CreateToken<TThreeEighteenthSpaceToken>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TFourEighteenthSpaceToken, TLatexSpaceLiteral, SpacePattern("\\:"), -1,
                           CreateToken<TFourEighteenthSpaceToken>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TFiveEighteenthSpaceToken, TLatexSpaceLiteral, SpacePattern("\\;"), -1,
                           CreateToken<TFiveEighteenthSpaceToken>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TNegativeThreeEighteenthSpaceToken, TLatexSpaceLiteral,
                           SpacePattern("\\!"), -1,
                           CreateToken<TNegativeThreeEighteenthSpaceToken>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TQuadToken, TLatexSpaceLiteral, SpacePattern("\\quad"), -1,
                           CreateToken<TQuadToken>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TQquadToken, TLatexSpaceLiteral, SpacePattern("\\qquad"), -1,
                           CreateToken<TQquadToken>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TSimpleNumberLiteral, TSimpleLiteral, "^[0-9]+", -1,
                           CreateToken<TSimpleNumberLiteral>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TSeparatorLiteral, TSimpleLiteral, R"(^[\,\.\;\:\'\´])", -1,
                           CreateToken<TSeparatorLiteral>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TOperationLiteral, TLiteralToken, R"(^[/\p{Sm}·])", -1,
                           CreateToken<TOperationLiteral>, nullptr)

KORVANT_DEFINE_TOKEN_CLASS(TSuperScriptCommandToken, TCustomCommandToken, R"(^\^)", 1,
                           CreateToken<TSuperScriptCommandToken>, DescribeSuperScript)
KORVANT_DEFINE_TOKEN_CLASS(TSubScriptCommandToken, TCustomCommandToken, R"(^\_)", 1,
                           CreateToken<TSubScriptCommandToken>, DescribeSubScript)
KORVANT_DEFINE_TOKEN_CLASS(TExponentToken, TCustomCommandToken, "", 1,
                           CreateToken<TExponentToken>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TSqrtExponentToken, TExponentToken, "", 1,
                           CreateToken<TSqrtExponentToken>, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TTextCommandToken, TCommandToken, R"(^\\text)", 1,
                           CreateToken<TTextCommandToken>, DescribeText)
KORVANT_DEFINE_TOKEN_CLASS(TMathCommandToken, TCommandToken, MathCommandPattern, 1,
                           CreateToken<TMathCommandToken>, DescribeMath)
KORVANT_DEFINE_TOKEN_CLASS(TFontStyleCommandToken, TCommandToken, "", -1, nullptr, nullptr)
KORVANT_DEFINE_TOKEN_CLASS(TItalicCommandToken, TFontStyleCommandToken, R"(^\\(mathit|it))", -1,
                           CreateToken<TItalicCommandToken>, DescribeItalic)
KORVANT_DEFINE_TOKEN_CLASS(TNormalCommandToken, TFontStyleCommandToken,
                           R"(^\\(mathnormal|normal))", -1, CreateToken<TNormalCommandToken>,
                           DescribeNormal)
KORVANT_DEFINE_TOKEN_CLASS(TBoldCommandToken, TFontStyleCommandToken, R"(^\\(mathbold|bold))", -1,
                           CreateToken<TBoldCommandToken>, DescribeBold)
KORVANT_DEFINE_TOKEN_CLASS(TUnderlineCommandToken, TFontStyleCommandToken,
                           R"(^\\(mathunderline|underline))", -1,
                           CreateToken<TUnderlineCommandToken>, DescribeUnderline)
KORVANT_DEFINE_TOKEN_CLASS(TFracOperationToken, TCommandToken, R"(^\\frac)", 2,
                           CreateToken<TFracOperationToken>, DescribeFrac)
KORVANT_DEFINE_TOKEN_CLASS(TOverOperationToken, TFracOperationToken, R"(^\\over)", -1,
                           CreateToken<TOverOperationToken>, DescribeOver)
KORVANT_DEFINE_TOKEN_CLASS(TBinomOperationToken, TFracOperationToken, R"(^\\binom)", 2,
                           CreateToken<TBinomOperationToken>, DescribeBinom)
KORVANT_DEFINE_TOKEN_CLASS(TSqrtOperationToken, TCommandToken, R"(^\\sqrt)", 2,
                           CreateToken<TSqrtOperationToken>, DescribeSqrt)
KORVANT_DEFINE_TOKEN_CLASS(TLeftOperationToken, TOpeningDelimiterToken,
                           R"(^\\left[\s]*(([\(\[])|(\\{)))", 2147483647,
                           CreateToken<TLeftOperationToken>, DescribeLeft)
KORVANT_DEFINE_TOKEN_CLASS(TParenthesisCommand, TOpeningDelimiterToken, R"(^(\(|\[|\{))",
                           2147483647, CreateToken<TParenthesisCommand>, nullptr)

namespace {
// Common parent of the closing delimiters. These exist only as records without a creator: they are
// matched to find the end of a token and never become tokens in the tree.
const TTokenClass& ClosingDelimiterClass() {
  static const TTokenClass record{"TClosingDelimiterToken", &TCustomCommandToken::Class(), "", -1,
                                  nullptr, nullptr};
  return record;
}
}  // namespace

// Accepts \right with optional white space before ), ] or \}. The pattern does not look at the
// opener, so \left ( may be closed by \right ].
const TTokenClass& TRightOperationTokenClass() {
  static const TTokenClass record{"TRightOperationToken", &ClosingDelimiterClass(),
                                  R"(^\\right[\s]*([\)\]]|(\\})))", -1, nullptr, nullptr};
  return record;
}
// Like the \right form, this accepts each of the three closing brackets, whichever one opened the
// group.
const TTokenClass& TRightParenthesisTokenClass() {
  static const TTokenClass record{"TRightParenthesisToken", &ClosingDelimiterClass(),
                                  R"(^([\)]|[\]]|[\}]))", -1, nullptr, nullptr};
  return record;
}
// Matches ] alone, so a ) or } inside an optional argument does not end it.
const TTokenClass& TRightBracketTokenClass() {
  static const TTokenClass record{"TRightBracketToken", &ClosingDelimiterClass(), R"(^\])", -1,
                                  nullptr, nullptr};
  return record;
}
// Matches } alone, so a ) or ] inside an argument in braces does not end it.
const TTokenClass& TRightBraceTokenClass() {
  static const TTokenClass record{"TRightBraceToken", &ClosingDelimiterClass(), R"(^\})", -1,
                                  nullptr, nullptr};
  return record;
}

// ---------------------------------------------------------------- recognition tables

TTokenPtr TCustomCommandToken::GetToken(const std::string& formula, TCustomToken* parent) {
  // No pattern here asks for the end of a word: \sinx gives the token \sin and leaves x to be
  // parsed. A new command whose name begins with an existing one must therefore stand before it;
  // \overline, for example, would have to precede \over.
  static const std::vector<const TTokenClass*> table = {
      &TLeftOperationToken::Class(),   &TParenthesisCommand::Class(),
      &TSuperScriptCommandToken::Class(), &TSubScriptCommandToken::Class(),
      &TSqrtOperationToken::Class(),   &TFracOperationToken::Class(),
      &TOverOperationToken::Class(),   &TBinomOperationToken::Class(),
      &TTextCommandToken::Class(),     &TMathCommandToken::Class(),
      &TNormalCommandToken::Class(),   &TBoldCommandToken::Class(),
      &TItalicCommandToken::Class(),   &TUnderlineCommandToken::Class(),
  };
  return TryTable(table, formula, parent);
}

TTokenPtr TLiteralToken::GetToken(const std::string& formula, TCustomToken* parent) {
  // The space commands must come before TEscapedLiteral, whose pattern takes a backslash and any
  // character and would otherwise read \, as an escaped comma. The % sign is in all four alphabet
  // patterns, so the first of them, TAsciiCharLiteral, gets it. Digits are taken as a run but
  // letters one at a time, so 1.5 gives three tokens: 1, the point and 5.
  static const std::vector<const TTokenClass*> table = {
      &TThreeEighteenthSpaceToken::Class(), &TFourEighteenthSpaceToken::Class(),
      &TFiveEighteenthSpaceToken::Class(),  &TNegativeThreeEighteenthSpaceToken::Class(),
      &TQuadToken::Class(),                 &TQquadToken::Class(),
      &TSeparatorLiteral::Class(),          &TOperationLiteral::Class(),
      &TSimpleNumberLiteral::Class(),       &TAsciiCharLiteral::Class(),
      &TGreekCharLiteral::Class(),          &TEscapedLiteral::Class(),
      &THanCharLiteral::Class(),            &TCyrillicCharLiteral::Class(),
  };
  return TryTable(table, formula, parent);
}

// Tries this one class only, in the form that TryParseTokenClass takes as a function pointer.
TTokenPtr TArgumentToken::GetToken(const std::string& formula, TCustomToken* parent) {
  return TryClass(Class(), formula, parent, TFormulaRegex::roNone);
}

TTokenPtr TOptionalArgumentToken::GetToken(const std::string& formula, TCustomToken* parent) {
  return TryClass(Class(), formula, parent, TFormulaRegex::roNone);
}

// ---------------------------------------------------------------- TCustomToken: tree

TCustomToken::TCustomToken(TCustomToken* parent, std::string text)
    : FText(std::move(text)), FParent(parent) {
  // The settings pointer is shared, not owned, and is copied once at construction. The root must
  // therefore have its settings before it parses, or its children would keep a null pointer.
  if (parent) {
    FSettings = parent->FSettings;
    FDepth = parent->FDepth + 1;
  }
}

TCustomToken::~TCustomToken() = default;

// The returned pointer stays valid when the list grows, because the vector moves the owning
// pointers and not the tokens.
TCustomToken* TCustomToken::AppendChild(TTokenPtr token) {
  FChildList.push_back(std::move(token));
  return FChildList.back().get();
}

int TCustomToken::IndexOfChild(const TCustomToken* child) const {
  for (std::size_t i = 0; i < FChildList.size(); ++i)
    if (FChildList[i].get() == child) return static_cast<int>(i);
  return -1;
}

// Hands ownership to the caller, or returns null when the token is not a direct child. The token
// keeps its old parent pointer, and the sizes cached here are not cleared.
TTokenPtr TCustomToken::ExtractChild(TCustomToken* child) {
  int index = IndexOfChild(child);
  if (index < 0) return nullptr;
  TTokenPtr token = std::move(FChildList[static_cast<std::size_t>(index)]);
  FChildList.erase(FChildList.begin() + index);
  return token;
}

// The length must be read before the move, which leaves the token pointer null. The token's text
// is taken to stand at the start of the formula; only its length is used, not its content.
std::string TCustomToken::AddToken(TTokenPtr token, const std::string& formula) {
  std::size_t units = Utf16Length(token->Text());
  AppendChild(std::move(token));
  return DropUtf16Units(formula, units);
}

// The raw pointer is taken first because ownership goes to the child list. The new token then
// parses its own part: for \frac{1}{2}+x it receives {1}{2}+x, takes both arguments and returns +x
// to the parent's loop.
std::string TCustomToken::AddTokenAndParseFormula(TTokenPtr token, const std::string& formula) {
  TCustomToken* work = token.get();
  std::string rest = AddToken(std::move(token), formula);
  return work->ParseFormula(rest);
}

// Leaves the text untouched and returns false when nothing matches. The new token has this one as
// its parent, so its depth is already one higher.
bool TCustomToken::TryParseTokenClass(TGetToken getToken, std::string& text) {
  TTokenPtr token = getToken(text, this);
  if (!token) return false;
  // Tested before the token parses its content, since every level adds several calls to the stack.
  // The limit turns very deep input into a syntax error instead of a stack overflow.
  if (token->Depth() > MaxTokenNestingDepth) RaiseNestingError(text);
  text = AddTokenAndParseFormula(std::move(token), text);
  return true;
}

// The position is 1-based, in UTF-16 units, and counts within this token's own text, not the whole
// formula. With the text 1+$ and $ remaining it is 3 - 1 + 1 = 3, and the parsed part is 1+.
void TCustomToken::RaiseSyntaxError(const std::string& remaining) const {
  int position = static_cast<int>(Utf16Length(FFormula)) - static_cast<int>(Utf16Length(remaining)) + 1;
  // The remaining text is a suffix of FFormula, so the parsed part is found by byte lengths. The
  // minimum keeps the unsigned subtraction from wrapping.
  std::string parsed = FFormula.substr(0, FFormula.size() - std::min(FFormula.size(), remaining.size()));
  throw ESyntaxError(position, parsed, remaining);
}

// Finds the position and the parsed part just as RaiseSyntaxError does, but names the limit in the
// message.
void TCustomToken::RaiseNestingError(const std::string& remaining) const {
  int position = static_cast<int>(Utf16Length(FFormula)) - static_cast<int>(Utf16Length(remaining)) + 1;
  std::string parsed = FFormula.substr(0, FFormula.size() - std::min(FFormula.size(), remaining.size()));
  throw ESyntaxError("Parsing: Error: Formula nested deeper than " +
                         std::to_string(MaxTokenNestingDepth) + " levels at Position " +
                         std::to_string(position) + " (marked with ⇒): " + parsed + " ⇒" + remaining,
                     position, parsed, remaining);
}

// Reads tokens until this one is complete and returns the text that belongs to its ancestors.
// Recursion runs through TryParseTokenClass, so each level has its own text and its own end
// condition. Running out of text ends the token as well, even when its end delimiter has not come.
std::string TCustomToken::ParseFormula(const std::string& formula) {
  FStopParsing = false;
  FFormula = Trim(formula);
  std::string text = FFormula;
  while (true) {
    // A stop through FStopParsing leaves the end delimiter in the returned text; a normal end
    // removes it.
    if (IsEndOfToken(text)) return FStopParsing ? text : ConsumeEndToken(text);
    if (!text.empty() && !ParseNextToken(text)) RaiseSyntaxError(text);
    // White space between tokens is dropped, so typed blanks leave no token. Visible spacing comes
    // from the space commands and the inserted gaps.
    text = Trim(text);
  }
}

// The stop flag and empty text are tested first, so the end pattern is matched only against real
// text. A token without an end class ends here only through those two.
bool TCustomToken::IsEndOfToken(const std::string& text) {
  if (FStopParsing || text.empty()) return true;
  if (FEndTokenClass)
    return TFormulaRegex::MatchPrefix(FEndTokenClass->SymbolRegEx, text) >= 0;
  return false;
}

// Keeps the delimiter as typed, including the blanks in a form like \right ), so exactly that many
// bytes are cut off. Without a match nothing is removed.
std::string TCustomToken::ConsumeEndToken(const std::string& text) {
  if (!FEndTokenClass) return text;
  std::ptrdiff_t length = TFormulaRegex::MatchPrefix(FEndTokenClass->SymbolRegEx, text);
  FEndTokenText = length > 0 ? text.substr(0, static_cast<std::size_t>(length)) : std::string();
  return text.substr(FEndTokenText.size());
}

// The order settles overlaps. An opening brace would also match TParenthesisCommand but has to
// become an argument here, and \frac must reach the commands before TEscapedLiteral could take \f.
// When all three fail, ParseFormula raises the syntax error.
bool TCustomToken::ParseNextToken(std::string& text) {
  return TryParseTokenClass(&TArgumentToken::GetToken, text) ||
         TryParseTokenClass(&TCustomCommandToken::GetToken, text) ||
         TryParseTokenClass(&TLiteralToken::GetToken, text);
}

// A token holds one subscript. A further one is passed down to it, so b added after a becomes the
// subscript of a, one level deeper, and smaller scripts can nest to any length.
void TCustomToken::AddSubScriptToken(TTokenPtr token) {
  if (FSubScriptToken) {
    token->SetDepth(FSubScriptToken->Depth() + 1);
    FSubScriptToken->AddSubScriptToken(std::move(token));
  } else {
    FSubScriptToken = std::move(token);
  }
}

// Superscripts form their own chain in the same way, independent of the subscripts.
void TCustomToken::AddSuperScriptToken(TTokenPtr token) {
  if (FSuperScriptToken) {
    token->SetDepth(FSuperScriptToken->Depth() + 1);
    FSuperScriptToken->AddSuperScriptToken(std::move(token));
  } else {
    FSuperScriptToken = std::move(token);
  }
}

// ---------------------------------------------------------------- spacing

void TCustomToken::AdjustGapToken() {
  // Runs from right to left so that an insertion at i does not shift the children still to be
  // visited. Gaps go in front of an existing child and never at the end, so the last token of the
  // left neighbour is the same before and after its own adjustment. The method is meant to run
  // once per parse, as a second run would meet the gaps as children.
  for (int i = static_cast<int>(FChildList.size()) - 1; i >= 0; --i) {
    TCustomToken* child = FChildList[static_cast<std::size_t>(i)].get();
    child->AdjustGapToken();
    if (i == 0) continue;
    // The neighbour is the innermost last token on the left, because that is what visibly touches
    // this child.
    TCustomToken* left = FChildList[static_cast<std::size_t>(i - 1)]->GetOuterRightToken();
    if (TTokenPtr gap = child->GetGapToken(left))
      FChildList.insert(FChildList.begin() + i, std::move(gap));
  }
}

// The gap becomes a sibling of this token and therefore gets its parent. A null left neighbour
// fails the cast and gives no gap.
TTokenPtr TCustomToken::GetGapToken(TCustomToken* left) {
  if (dynamic_cast<TCommandToken*>(left)) return std::make_unique<TFourEighteenthSpaceToken>(FParent);
  return nullptr;
}

// Looks among the siblings first and then climbs. A token that is the first child, or that is no
// child at all, such as a script, passes the question to the parent; at the root the answer is
// null.
TCustomToken* TCustomToken::GetOuterLeftToken(TCustomToken* right) {
  int index = IndexOfChild(right);
  if (index > 0) return FChildList[static_cast<std::size_t>(index - 1)]->GetOuterRightToken();
  return FParent ? FParent->GetOuterLeftToken(this) : nullptr;
}

// Follows the last child down to a token without children, which may be this one.
TCustomToken* TCustomToken::GetOuterRightToken() {
  return FChildList.empty() ? this : FChildList.back()->GetOuterRightToken();
}

// Levels are not stored. A token asks its parent, and a token without one answers 0.
int TCustomToken::GetScriptLevel() const { return FParent ? FParent->GetScriptLevel() : 0; }
int TCustomToken::GetSubScriptLevel() const { return FParent ? FParent->GetSubScriptLevel() : 0; }
int TCustomToken::GetSuperScriptLevel() const { return FParent ? FParent->GetSuperScriptLevel() : 0; }

// ---------------------------------------------------------------- layout

TFormulaSize TCustomToken::GetSize(TFormulaCanvas& canvas) {
  // A size of zero marks an unmeasured token, so a token that is really empty is measured again on
  // each call. The canvas is not part of the cache: a size taken on one canvas is returned for
  // another until ResetCaches runs.
  if (FSaveSize == TFormulaSize{}) {
    TFontScope scope(canvas, FFont);
    FSaveSize = DoGetExtents(canvas);
  }
  return FSaveSize;
}

TFormulaSize TCustomToken::GetBaseSize(TFormulaCanvas& canvas) {
  if (FSaveBaseSize == TFormulaSize{}) {
    TFontScope scope(canvas, FFont);
    FSaveBaseSize = DoGetBaseExtents(canvas);
  }
  return FSaveBaseSize;
}

TFormulaPoint TCustomToken::GetAnchorPoint(TFormulaCanvas& canvas) {
  // The point (0, 0) stands for not measured, as the zero size does in GetSize.
  if (FSaveAnchorpoint == TFormulaPoint{}) {
    TFontScope scope(canvas, FFont);
    FSaveAnchorpoint = DoGetAnchorPoint(canvas);
  }
  return FSaveAnchorpoint;
}

// Selects the token's own font for the query, so the result does not depend on the font the canvas
// holds at the moment.
TFontMetrics TCustomToken::GetFontMetrics(TFormulaCanvas& canvas) const {
  TFontScope scope(canvas, FFont);
  return canvas.GetFontMetrics();
}

// Throws when the canvas has no metrics for the character, so callers need not check the result.
TGlyphMetrics TCustomToken::GetGlyphMetrics(TFormulaCanvas& canvas, char16_t character) const {
  TFontScope scope(canvas, FFont);
  auto metrics = canvas.GetGlyphMetrics(character);
  if (!metrics)
    throw std::runtime_error("The glyph metrics of character U+" + std::to_string(character) +
                             " are not available in font \"" + FFont.Name() + "\"");
  return *metrics;
}

// Children share one baseline, so the parts above and below it are maximised separately. A child
// 10 high with its anchor at 8 and one 14 high with its anchor at 7 give 8 + 7 = 15, more than
// either height.
TFormulaSize TCustomToken::ChildrenExtents(TFormulaCanvas& canvas) {
  if (FChildList.empty()) return {};
  int width = 0, ascent = 0, descent = 0;
  for (auto& child : FChildList) {
    TFormulaSize size = child->GetSize(canvas);
    TFormulaPoint anchor = child->GetAnchorPoint(canvas);
    width += size.cx;
    ascent = std::max(ascent, anchor.Y);
    descent = std::max(descent, size.cy - anchor.Y);
  }
  return {width, ascent + descent};
}

// Y is the same ascent that ChildrenExtents uses; the two must agree, or the box would no longer
// fit its baseline.
TFormulaPoint TCustomToken::ChildrenAnchorPoint(TFormulaCanvas& canvas) {
  TFormulaPoint result;
  for (auto& child : FChildList) {
    TFormulaPoint anchor = child->GetAnchorPoint(canvas);
    result.X = std::max(result.X, anchor.X);
    result.Y = std::max(result.Y, anchor.Y);
  }
  return result;
}

TFormulaPoint TCustomToken::DoGetBaseAnchorPoint(TFormulaCanvas& canvas) {
  return ChildrenAnchorPoint(canvas);
}

TFormulaSize TCustomToken::DoGetBaseExtents(TFormulaCanvas& canvas) { return ChildrenExtents(canvas); }

// Extends the base box by the scripts. Both scripts start behind the base, so their widths overlap
// and the larger one counts: with a base of 20, offsets of 1 and scripts 6 and 9 wide, the sums
// are 27 and 30, and the width is 30.
TFormulaSize TCustomToken::DoGetExtents(TFormulaCanvas& canvas) {
  TFormulaSize base = DoGetBaseExtents(canvas);
  TFormulaPoint baseAnchor = DoGetBaseAnchorPoint(canvas);
  TFormulaSize size = base;
  int ascent = baseAnchor.Y;
  int descent = base.cy - baseAnchor.Y;
  if (FSubScriptToken) {
    TFormulaPoint offset = GetSubScriptOffset(canvas);
    TFormulaSize sub = FSubScriptToken->GetSize(canvas);
    TFormulaPoint subAnchor = FSubScriptToken->GetAnchorPoint(canvas);
    size.cx = base.cx + offset.X + sub.cx;
    descent = std::max(descent, sub.cy - subAnchor.Y + offset.Y);
  }
  if (FSuperScriptToken) {
    TFormulaPoint offset = GetSuperScriptOffset(canvas);
    TFormulaSize sup = FSuperScriptToken->GetSize(canvas);
    TFormulaPoint supAnchor = FSuperScriptToken->GetAnchorPoint(canvas);
    size.cx = std::max(size.cx, base.cx + offset.X + sup.cx);
    // The superscript offset is negative when it points upwards, so its absolute value is the
    // height above the baseline.
    ascent = std::max(ascent, std::abs(offset.Y) + supAnchor.Y);
  }
  size.cy = std::max(base.cy, ascent + descent);
  return size;
}

// Must give the same ascent as DoGetExtents. Only the superscript can move the baseline down
// inside the box; the subscript adds to the part below it.
TFormulaPoint TCustomToken::DoGetAnchorPoint(TFormulaCanvas& canvas) {
  TFormulaPoint anchor = DoGetBaseAnchorPoint(canvas);
  if (FSuperScriptToken) {
    TFormulaPoint offset = GetSuperScriptOffset(canvas);
    anchor.Y = std::max(anchor.Y, std::abs(offset.Y) + FSuperScriptToken->GetAnchorPoint(canvas).Y);
  }
  return anchor;
}

// Starts from the font's own offset and lowers a tall script further. With a font offset of 3, a
// script 18 high with its anchor at 14, an x-height of 6 and a line gap of 2, the second term is
// 28 - 18 - 6 + 1 = 5, so Y is 5. Without a subscript the font's offset is returned.
TFormulaPoint TCustomToken::GetSubScriptOffset(TFormulaCanvas& canvas) {
  TFontMetrics m = GetFontMetrics(canvas);
  TFormulaPoint result{m.otmptSubscriptOffset.X, m.otmptSubscriptOffset.Y};
  if (FSubScriptToken) {
    TFormulaSize sub = FSubScriptToken->GetSize(canvas);
    TFormulaPoint subAnchor = FSubScriptToken->GetAnchorPoint(canvas);
    result.Y = std::max(m.otmptSubscriptOffset.Y, 2 * subAnchor.Y - sub.cy - m.otmsXHeight +
                                                      static_cast<int>(m.otmLineGap / 2));
  }
  return result;
}

// Returns an offset from the baseline, negative for up. The factor k compares the base's ascent
// with that of the font, so a tall base such as a fraction lifts its script in proportion.
TFormulaPoint TCustomToken::GetSuperScriptOffset(TFormulaCanvas& canvas) {
  if (!FSuperScriptToken) return {};
  TFontMetrics m = GetFontMetrics(canvas);
  TFormulaPoint baseAnchor = DoGetBaseAnchorPoint(canvas);
  TFormulaSize sup = FSuperScriptToken->GetSize(canvas);
  TFormulaPoint supAnchor = FSuperScriptToken->GetAnchorPoint(canvas);
  // A font without a cell ascent gives no scale; the script then sits on the baseline rule.
  double k = m.tmAscent != 0 ? std::fabs(static_cast<double>(baseAnchor.Y) / m.tmAscent) : 0.0;
  // t1 and t2 are measured from the top of the base; subtracting its anchor makes them relative to
  // the baseline. With ascents of 12 (tm) and 10 (otm), a superscript offset of 5, a base anchor
  // of 24 and a script anchor of 6, k is 2, t1 is 14, t2 is 1 + 6 = 7 and ya is 7 - 24 = -17.
  int t1 = RoundEven((m.tmAscent - m.otmptSuperscriptOffset.Y) * k);
  int t2 = Div(m.tmAscent - m.otmAscent, 2) + supAnchor.Y;
  int ya = std::min(t1, t2) - baseAnchor.Y;
  // A second bound from the script's height; the smaller value, meaning the higher position, wins.
  // Continuing the numbers with a script 8 high, an x-height of 6 and a line gap of 2 gives -(8 -
  // 24 + 12 + 1) = 3, so ya = -17 is used.
  int yb = -(sup.cy - baseAnchor.Y + RoundEven(m.otmsXHeight * k) + static_cast<int>(m.otmLineGap / 2));
  return {m.otmptSubscriptOffset.X, std::min(ya, yb)};
}

// ---------------------------------------------------------------- painting

void TCustomToken::PaintTo(TFormulaCanvas& canvas, TFormulaRect rect, TFormulaPoint anchor) {
  // The rectangle and anchor come by value, so whatever painting does to them stays inside this
  // token. The debug frame is therefore drawn at the original anchor, after the content.
  TFontScope scope(canvas, FFont);
  DoPaintTo(canvas, rect, anchor);
  if (ShowDebugRect()) PaintDebugRect(canvas, rect, anchor);
}

// The base must be painted first: it moves the anchor behind itself, and the scripts start from
// there.
void TCustomToken::DoPaintTo(TFormulaCanvas& canvas, TFormulaRect rect, TFormulaPoint anchor) {
  DoPaintBaseTo(canvas, rect, anchor);
  DoPaintScriptsTo(canvas, rect, anchor);
}

// Advances the caller's anchor by each child's width, so afterwards it stands behind the last
// child.
void TCustomToken::PaintChildren(TFormulaCanvas& canvas, TFormulaRect& rect, TFormulaPoint& anchor) {
  for (auto& child : FChildList) {
    child->PaintTo(canvas, rect, anchor);
    anchor.X += child->GetSize(canvas).cx;
  }
}

// An override has to advance anchor.X by the width of its base too, or the scripts would be
// painted over it.
void TCustomToken::DoPaintBaseTo(TFormulaCanvas& canvas, TFormulaRect& rect, TFormulaPoint& anchor) {
  PaintChildren(canvas, rect, anchor);
}

void TCustomToken::DoPaintScriptsTo(TFormulaCanvas& canvas, TFormulaRect& rect, TFormulaPoint& anchor) {
  DoPaintSubScriptTo(canvas, rect, anchor);
  DoPaintSuperScriptTo(canvas, rect, anchor);
}

namespace {
TFormulaRect Moved(TFormulaRect rect, TFormulaPoint by) {
  return {rect.Left + by.X, rect.Top + by.Y, rect.Right + by.X, rect.Bottom + by.Y};
}
}  // namespace

// The script is painted at the offset from the position behind the base; the position itself
// stays, so both scripts start from the same point.
void TCustomToken::DoPaintSubScriptTo(TFormulaCanvas& canvas, TFormulaRect& rect, TFormulaPoint& anchor) {
  if (!FSubScriptToken) return;
  TFormulaPoint offset = GetSubScriptOffset(canvas);
  FSubScriptToken->PaintTo(canvas, Moved(rect, offset), {anchor.X + offset.X, anchor.Y + offset.Y});
}

void TCustomToken::DoPaintSuperScriptTo(TFormulaCanvas& canvas, TFormulaRect& rect, TFormulaPoint& anchor) {
  if (!FSuperScriptToken) return;
  TFormulaPoint offset = GetSuperScriptOffset(canvas);
  FSuperScriptToken->PaintTo(canvas, Moved(rect, offset), {anchor.X + offset.X, anchor.Y + offset.Y});
}

// The frame covers the scripts as well, since it uses the full size. Its top lies one full ascent
// above the baseline.
void TCustomToken::PaintDebugRect(TFormulaCanvas& canvas, TFormulaRect, TFormulaPoint anchor) {
  TFormulaSize size = GetSize(canvas);
  int top = anchor.Y - GetAnchorPoint(canvas).Y;
  canvas.DebugFrame({anchor.X, top, anchor.X + size.cx, top + size.cy}, anchor);
}

// ---------------------------------------------------------------- fonts

void TCustomToken::ResetCaches() {
  FSaveSize = {};
  FSaveBaseSize = {};
  FSaveAnchorpoint = {};
}

// Copies the font from the parent, so it has to run from the top down; the root takes the symbol
// font of the settings. It must be called after parsing and before measuring, because the base
// constructor sets no font. The caches go first, as sizes depend on the font.
void TCustomToken::InitFontSettings() {
  ResetCaches();
  if (FParent)
    FFont = FParent->FFont;
  else if (FSettings)
    FFont = FSettings->SymbolFont();
  InitChildFontSettings();
}

// Scripts are held outside the child list and need their own calls.
void TCustomToken::InitChildFontSettings() {
  for (auto& child : FChildList) child->InitFontSettings();
  if (FSubScriptToken) FSubScriptToken->InitFontSettings();
  if (FSuperScriptToken) FSuperScriptToken->InitFontSettings();
}

// ---------------------------------------------------------------- commands and arguments

int TCustomCommandToken::GetArgumentCount() const {
  int declared = GetDeclaredArgumentCount();
  return declared >= 0 ? declared : 1;
}

int TCustomCommandToken::GetOptionalChildCount() const {
  return static_cast<int>(std::count_if(FChildList.begin(), FChildList.end(),
                                        [](const TTokenPtr& child) { return child->IsOptional(); }));
}

// Optional arguments count as present whether written or not, and the written ones are subtracted
// again. With two arguments, one of them optional, {x} gives 1 + 1 - 0 = 2 and [3]{x} gives 1 + 2
// - 1 = 2, while [3] alone gives 1 and parsing goes on. The sum is 64 bits wide because delimiter
// classes declare 2147483647 arguments, a count that leaves the end to their closing bracket.
bool TCustomCommandToken::AreArgumentsComplete() const {
  long long present = static_cast<long long>(GetOptionalArgumentCount()) +
                      static_cast<long long>(FChildList.size()) - GetOptionalChildCount();
  return present == GetArgumentCount();
}

bool TCustomCommandToken::IsEndOfToken(const std::string& text) {
  return TCustomToken::IsEndOfToken(text) || AreArgumentsComplete();
}

bool TCustomCommandToken::ParseNextToken(std::string& text) {
  // An opening bracket is an optional argument only while one is still due. Tried later it would
  // be taken by TParenthesisCommand, and tried without the count a bracket after the arguments
  // would be swallowed.
  if (GetOptionalChildCount() < GetOptionalArgumentCount() &&
      TryParseTokenClass(&TOptionalArgumentToken::GetToken, text))
    return true;
  return TCustomToken::ParseNextToken(text);
}

// Uses a wider gap than the base class and also applies it after literals. The base call then
// finds no command on the left either, so after an opening bracket, for example, there is no gap.
TTokenPtr TCustomCommandToken::GetGapToken(TCustomToken* left) {
  if (dynamic_cast<TCommandToken*>(left) || dynamic_cast<TLiteralToken*>(left))
    return std::make_unique<TFiveEighteenthSpaceToken>(FParent);
  return TCustomToken::GetGapToken(left);
}

// Commands without a declared count expect two arguments, where other command tokens expect one.
int TCommandToken::GetArgumentCount() const {
  int declared = GetDeclaredArgumentCount();
  return declared >= 0 ? declared : 2;
}

TOpeningDelimiterToken::TOpeningDelimiterToken(TCustomToken* parent, std::string text,
                                               const TTokenClass& endClass)
    : TCustomCommandToken(parent, std::move(text)) {
  // Only the address is kept, so the record must outlive the token, as the static class records
  // do.
  FEndTokenClass = &endClass;
}

TArgumentToken::TArgumentToken(TCustomToken* parent, std::string text)
    : TCustomCommandToken(parent, std::move(text)) {
  FEndTokenClass = &TRightBraceTokenClass();
}

// The braces themselves take no space: the first token inside decides about the gap, and an empty
// argument gets none.
TTokenPtr TArgumentToken::GetGapToken(TCustomToken* left) {
  return FChildList.empty() ? nullptr : FChildList.front()->GetGapToken(left);
}

TCustomToken* TArgumentToken::GetOuterRightToken() {
  return FChildList.empty() ? this : FChildList.back()->GetOuterRightToken();
}

TOptionalArgumentToken::TOptionalArgumentToken(TCustomToken* parent, std::string text)
    : TArgumentToken(parent, std::move(text)) {
  // The flag makes GetOptionalChildCount count this token. The end class replaces the brace that
  // the base constructor has just set, so the argument ends at ].
  FIsOptional = true;
  FEndTokenClass = &TRightBracketTokenClass();
}

// ---------------------------------------------------------------- root

TRootToken::TRootToken() : TCustomToken(nullptr, std::string()) {}

TRootToken::~TRootToken() {
  // Children go first: they point at the settings.
  FChildList.clear();
  // Left to the base class, the scripts would be destroyed only after the members of this class.
  FSubScriptToken.reset();
  FSuperScriptToken.reset();
}

// The root works on its own copy of the settings, so later changes to the source do not reach it.
// A syntax error leaves this function as an exception, and the half-built root is freed.
std::unique_ptr<TRootToken> TRootToken::CreateRootnode(const TEquationSettings& settings) {
  std::unique_ptr<TRootToken> root(new TRootToken());
  root->FOwnedSettings = std::make_unique<TEquationSettings>();
  root->FSettings = root->FOwnedSettings.get();
  root->FSettings->Assign(settings);
  // Set after Assign, which sends a notice that would parse the formula at once; this way it is
  // parsed a single time, by the call below.
  root->FSettings->SetObserver(root.get());
  if (!root->FSettings->Formula().empty()) root->ParseFormula(root->FSettings->Formula());
  return root;
}

// Replaces the children, so pointers to old tokens become invalid. The standard preprocessor runs
// first and the loose one works on its result, unless the settings ask for strict syntax. When
// parsing throws, the tokens read so far remain and no gaps have been added.
std::string TRootToken::ParseFormula(const std::string& formula) {
  FChildList.clear();
  static const TStandardPreprocessor standard;
  static const TLooseSyntaxPreprocessor loose;
  std::string text = standard.Preprocess(formula);
  if (FSettings && !FSettings->StrictSyntax()) text = loose.Preprocess(text);
  std::string rest = TCustomToken::ParseFormula(text);
  if (rest.empty()) AdjustGapToken();
  return rest;
}

// Only the formula and the strictness shape the tree; a notice with spFont alone leaves the
// tokens, their fonts and their cached sizes as they are. After a new parse the fresh tokens need
// InitFontSettings again. A syntax error passes out through this call.
void TRootToken::NotifySettingsChanged(TSettingProperties changed) {
  if (changed.Contains(TSettingProperty::spFormula) ||
      changed.Contains(TSettingProperty::spStrictSyntax))
    ParseFormula(FSettings->Formula());
}

// ---------------------------------------------------------------- dump

std::string DumpTokenTree(const TCustomToken& token) {
  // Literals appear as their text, the root as its children alone, and other tokens as a class
  // name with the children in brackets. A fraction with the arguments 1 and 2 gives
  // TFracOperationToken[TArgumentToken[1], TArgumentToken[2]].
  std::string result;
  auto children = [&](const TCustomToken& t) {
    std::string list;
    for (const auto& child : t.ChildList()) {
      if (!list.empty()) list += ", ";
      list += DumpTokenTree(*child);
    }
    return list;
  };
  // Must come before the literal test, as spaces are literals too. Empty text marks an inserted
  // gap, which would otherwise leave nothing in the dump; a space typed as a command is shown by
  // its text.
  if (auto space = dynamic_cast<const TLatexSpaceLiteral*>(&token); space && token.Text().empty()) {
    result = std::to_string(space->GetSpaceNumerator()) + "/18";
  } else if (dynamic_cast<const TLiteralToken*>(&token)) {
    result = token.Text();
  } else if (dynamic_cast<const TRootToken*>(&token)) {
    result = children(token);
  } else {
    std::string name = token.GetClass().Name;
    result = name + "[" + children(token) + "]";
  }
  // Scripts are not among the children and are appended for tokens of every kind: x with the
  // subscript a and the superscript 2 gives x_(a)^(2).
  if (token.SubScriptToken()) result += "_(" + DumpTokenTree(*token.SubScriptToken()) + ")";
  if (token.SuperScriptToken()) result += "^(" + DumpTokenTree(*token.SuperScriptToken()) + ")";
  return result;
}

}  // namespace korvant
