/*
 * Compiles one expression text in passes that share a single token list: a tokenizer fills it, a
 * normaliser rewrites it in place, and a tree builder turns it into records that CompileExpression
 * returns. Words created on the way go to the context's Words or Constants, while tokens and
 * records only point at them. The passes depend on their order: the tokenizer expects lower-case
 * text, the builder expects signs and text comparisons to be settled, and operand counts must be
 * checked before constant parts are calculated. Errors leave by exception, and words already added
 * to the context stay there.
 */
#include "catalog/ParseExpr.Compile.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include <fmt/format.h>

#include "core/TextUtils.h"

namespace korvant {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Upper-case digits need no test because CompileExpression lowers the whole text before it is
// scanned.
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }
bool IsNameStart(char c) { return c == '_' || (c >= 'a' && c <= 'z'); }
bool IsNameChar(char c) { return IsDigit(c) || IsNameStart(c); }

// Null counts as "no match" here and in the next two helpers, so callers can pass the missing
// neighbour at either end of the token list. IsFunction has no such test and needs a real word.
bool Is(const TExprWord* w, TVarType type) { return w != nullptr && w->VarType() == type; }
bool IsOperNamed(const TExprWord* w, std::string_view name) {
  return w != nullptr && w->IsOper() && w->Name() == name;
}
bool IsValue(const TExprWord* w) { return w != nullptr && w->isVariable(); }
bool IsFunction(const TExprWord* w) { return !w->IsOper() && w->NFunctionArg() > 0; }

TExprWord* BuiltIn(const TCompileContext& c, std::string_view name) {
  TExprWord* word = c.Words.Find(name);
  KORVANT_ASSERT(word != nullptr, fmt::format("built-in word \"{}\" is missing", name));
  return word;
}

// ---- Tokenizing ---------------------------------------------------------------------------

class TTokenizer {
 public:
  TTokenizer(const TCompileContext& AContext, std::string_view AText, TExprCollection& ATokens)
      : C(AContext), S(AText), T(ATokens) {}

  void Run() {
    std::size_t i = 0;
    while (i < S.size()) {
      const char c = S[i];
      // The cast matters where char is signed: bytes of 0x80 and above would be negative and would
      // be skipped as blanks.
      if (static_cast<unsigned char>(c) <= ' ')
        ++i;
      else if (c == C.HexChar)
        i = ScanHex(i);
      else if (IsDigit(c) || c == C.Format.DecimalSeparator)
        i = ScanNumber(i);
      else if (c == '\'')
        i = ScanLiteral(i);
      else if (IsNameStart(c))
        i = ScanName(i, i);
      else
        i = ScanSymbol(i);
    }
  }

 private:
  char At(std::size_t i) const { return i < S.size() ? S[i] : '\0'; }

  // Reads a prefixed hexadecimal number and stores it as a decimal constant. If no hex digit
  // follows the prefix, the prefix becomes the first character of a name instead, so the scan
  // still advances by at least one character.
  std::size_t ScanHex(std::size_t i) {
    std::size_t j = i + 1;
    while (IsHexDigit(At(j))) ++j;
    if (j == i + 1) return ScanName(i, i + 1);
    std::string_view digits = S.substr(i + 1, j - i - 1);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    std::uint32_t value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (digits.size() > 8 || ec != std::errc() || ptr != digits.data() + digits.size())
      throw EConvertError("'" + std::string(S.substr(i, j - i)) + "' is not a valid integer value");
    // The 32 bits are read as a signed number: digits ffffffff become -1, and 7fffffff becomes
    // 2147483647.
    AddNumber(fmt::format("{}", static_cast<std::int32_t>(value)));
    return j;
  }

  std::size_t ScanNumber(std::size_t i) {
    std::size_t j = i;
    while (IsDigit(At(j))) ++j;
    if (At(j) == C.Format.DecimalSeparator) {
      ++j;
      while (IsDigit(At(j))) ++j;
    }
    // The "e" belongs to the number only if a digit follows, with or without a sign. "2e3" is one
    // token, while "2e+x" gives 2, the name "e", "+" and "x".
    if (At(j) == 'e') {
      std::size_t k = j + 1;
      if (At(k) == '+' || At(k) == '-') ++k;
      if (IsDigit(At(k))) {
        j = k;
        while (IsDigit(At(j))) ++j;
      }
    }
    AddNumber(std::string(S.substr(i, j - i)));
    return j;
  }

  // The quotes stay part of the token. Without a closing quote the literal runs to the end of the
  // text.
  std::size_t ScanLiteral(std::size_t i) {
    const std::size_t close = S.find('\'', i + 1);
    const std::size_t end = close == std::string_view::npos ? S.size() : close + 1;
    auto* literal = new TStringConstant(S.substr(i, end - i));
    C.Constants.Insert(literal);
    T.Insert(literal);
    return end;
  }

  // A name from `from`; the name characters start at `namePos`.
  std::size_t ScanName(std::size_t from, std::size_t namePos) {
    std::size_t j = namePos;
    while (IsNameChar(At(j))) ++j;
    AddNamed(S.substr(from, j - from));
    return j;
  }

  // Takes two characters when they form a pair, otherwise one. Any two of "<", "=" and ">" in a
  // row count as a pair, so "a<=b" has three tokens, while "a<-b" has four.
  std::size_t ScanSymbol(std::size_t i) {
    const char c = S[i];
    const char d = At(i + 1);
    const bool relation = d == '<' || d == '=' || d == '>';
    const bool twoChars = (c == ':' && d == '=') || (c == '!' && d == '=') ||
                          ((c == '<' || c == '>' || c == '=') && relation) ||
                          (c == '&' && d == '&') || (c == '|' && d == '|');
    std::size_t j = i + (twoChars ? 2 : 1);
    // A character beyond ASCII stays one token, not a run of bytes.
    if (!twoChars && (static_cast<unsigned char>(c) & 0xC0U) == 0xC0U)
      while ((static_cast<unsigned char>(At(j)) & 0xC0U) == 0x80U) ++j;
    AddNamed(S.substr(i, j - i));
    return j;
  }

  void AddNumber(const std::string& text) {
    auto* number = new TDoubleConstant(text, text, C.Format);
    C.Constants.Insert(number);
    T.Insert(number);
  }

  // Looks up names and symbols alike. An unknown one becomes a generated variable in Words, so its
  // next occurrence finds the same word and shares its value.
  void AddNamed(std::string_view name) {
    TExprWord* word = C.Words.Find(name);
    if (word == nullptr) {
      word = new TGeneratedVariable(name);
      C.Words.Add(word);
    }
    T.Insert(word);
  }

  const TCompileContext& C;
  std::string_view S;
  TExprCollection& T;
};

// ---- Checking and normalising -------------------------------------------------------------

class TNormaliser {
 public:
  TNormaliser(const TCompileContext& AContext, TExprCollection& ATokens)
      : C(AContext), T(ATokens) {}

  // Walks left to right, so the token before position i is already in its final form when i is
  // judged. That is how "a--b" works: the first minus follows a value and stays binary, the second
  // follows a binary operator and becomes a prefix.
  void Run() {
    std::size_t i = 0;
    while (i < T.Count()) {
      TExprWord* prev = i > 0 ? T[i - 1] : nullptr;
      if (IsSign(T[i]) && IsPrefixPlace(prev)) {
        CollapseSigns(i);
        ++i;
        continue;
      }
      if (IsOperNamed(T[i], "not") && (prev == nullptr || Is(prev, TVarType::vtLeftBracket) ||
                                       prev->IsOper())) {
        // When an even run vanishes, the token behind it has moved to position i, so the index
        // must not advance or that token would go unchecked.
        if (!CollapseNots(i)) continue;
      }
      CheckNeighbours(i);
      ++i;
    }
    // This waits until neighbours are checked. Any text left over afterwards was not part of a
    // comparison, for example a text used as a function argument.
    MakeStringComparisons();
    for (const TExprWord* word : T.Items())
      if (word->VarType() == TVarType::vtString)
        throw EParserException("Text " + word->Name() + " can only be compared with another text");
  }

 private:
  static bool IsSign(const TExprWord* w) {
    return (IsOperNamed(w, "+") || IsOperNamed(w, "-")) && w->NFunctionArg() == 2;
  }

  static bool IsPrefixPlace(const TExprWord* prev) {
    return prev == nullptr || Is(prev, TVarType::vtComma) || Is(prev, TVarType::vtLeftBracket) ||
           (prev->IsOper() && prev->NFunctionArg() == 2);
  }

  // Replaces a run of signs by one prefix word, chosen by whether the number of minuses is odd:
  // "---a" gets "-@" and "-+-a" gets "+@". Deleting from the back keeps the remaining positions
  // valid.
  void CollapseSigns(std::size_t i) {
    int minus = 0;
    std::size_t j = i;
    for (; j < T.Count() && IsSign(T[j]); ++j)
      if (T[j]->Name() == "-") ++minus;
    for (std::size_t k = j; k > i + 1; --k) T.AtDelete(k - 1);
    T.AtPut(i, BuiltIn(C, minus % 2 == 1 ? "-@" : "+@"));
  }

  // An even run disappears (false: nothing left at i), an odd one leaves one "not".
  bool CollapseNots(std::size_t i) {
    std::size_t j = i;
    while (j < T.Count() && IsOperNamed(T[j], "not")) ++j;
    const std::size_t run = j - i;
    const std::size_t keep = run % 2;
    for (std::size_t k = run; k > keep; --k) T.AtDelete(i);
    return keep == 1;
  }

  // Accepts only number literals. The exact type test shuts out derived classes such as
  // TBooleanConstant, and the lookup shuts out named constants that live in Words.
  bool IsWholeLiteral(TExprWord* w) const {
    if (typeid(*w) != typeid(TDoubleConstant) || C.Words.Find(w->Name()) == w) return false;
    const double value = *w->AsPointer();
    return std::isfinite(value) && value == std::trunc(value);
  }

  void CheckNeighbours(std::size_t i) {
    TExprWord* w = T[i];
    TExprWord* next = i + 1 < T.Count() ? T[i + 1] : nullptr;
    const bool nextOpens = Is(next, TVarType::vtLeftBracket);
    if (IsValue(w) && IsValue(next))
      throw EParserException(w->Name() + " two space limited variables/constants");
    // Tested before the general case of a value followed by a bracket, so that an undefined
    // "foo(1)" is reported as an unknown function.
    if (dynamic_cast<TGeneratedVariable*>(w) != nullptr && nextOpens)
      throw EParserException(w->Name() + " is an unknown function");
    if (Is(w, TVarType::vtLeftBracket) && (next == nullptr || Is(next, TVarType::vtRightBracket)))
      throw EParserException("Empty brackets ()");
    if (Is(w, TVarType::vtRightBracket) && nextOpens)
      throw EParserException("Missing operand between )(");
    if (Is(w, TVarType::vtRightBracket) && IsValue(next))
      throw EParserException("Missing operand between ) and constant/variable");
    if (IsValue(w) && nextOpens)
      throw EParserException("Missing operand between constant/variable and (");
    // A whole literal exponent selects "^@": "a^2" and "a^2.0" use it, while "a^0.5", "a^b" and
    // "a^-2" keep "^". In the last case the next token is still a sign, not a literal.
    if (IsOperNamed(w, "^") && next != nullptr && IsWholeLiteral(next))
      T.AtPut(i, BuiltIn(C, "^@"));
    if (IsFunction(w) && !nextOpens)
      throw EParserException(w->Name() + " needs its arguments in brackets");
  }

  // Operators outside this table, such as "<>", are refused between two texts.
  static bool OperFromText(const std::string& text, TOper& oper) {
    static const std::pair<const char*, TOper> opers[] = {
        {"=", TOper::op_eq},  {">", TOper::op_gt},  {"<", TOper::op_lt},
        {">=", TOper::op_ge}, {"<=", TOper::op_le}, {"in", TOper::op_in}};
    for (const auto& [name, value] : opers)
      if (text == name) {
        oper = value;
        return true;
      }
    return false;
  }

  // Right to left: text, operator, text becomes one comparison word.
  void MakeStringComparisons() {
    // i is one past the three tokens examined, and stopping at 3 keeps the unsigned positions from
    // wrapping.
    for (std::size_t i = T.Count(); i >= 3; --i) {
      TExprWord* left = T[i - 3];
      TExprWord* right = T[i - 1];
      if (left->VarType() != TVarType::vtString || right->VarType() != TVarType::vtString)
        continue;
      TOper oper{};
      if (!OperFromText(T[i - 2]->Name(), oper))
        throw EParserException(T[i - 2]->Name() + " is not a valid string operand");
      auto* comparison = new TLogicalStringOper(oper, left, right);
      C.Constants.Insert(comparison);
      // Both texts leave the token list without being freed, because the comparison still refers
      // to them. The right one goes first so that the lower positions stay valid.
      T.AtDelete(i - 1);
      T.AtDelete(i - 2);
      T.AtPut(i - 3, comparison);
      // Together with the loop's own step this moves i back by three, so the next window ends just
      // before the new comparison. In 'a'='b'='c' the right pair is joined and 'a' is left over,
      // which Run rejects.
      i -= 2;
    }
  }

  const TCompileContext& C;
  TExprCollection& T;
};

// ---- Building, checking, folding and linking ----------------------------------------------

const std::string ArgCountError =
    "Syntax error: function or operand has invalid number of arguments";

// Owns every record through FArena while the tree is built, so the links between records are plain
// pointers and an exception frees them all. TakeRecords moves out the ones that are needed, and
// the rest die with the builder.
class TTreeBuilder {
 public:
  TTreeBuilder(const TCompileContext& AContext, std::string_view AText)
      : C(AContext), FText(AText) {}

  // Builds the tree for one token range and may strip outer brackets from the list it is given.
  // The first operation takes what stands before it as its left operand, and each later one at
  // this level takes the whole tree so far. "a-b-c" thus becomes (a-b)-c.
  TExpressionRec* Build(TExprCollection& tokens, int depth) {
    if (depth > MaxNestingDepth) ThrowTooDeep();
    tokens.EraseExtraBrackets();
    const std::size_t n = tokens.Count();
    if (n == 0) ThrowSyntax();
    if (n == 1) return Leaf(tokens[0]);
    const std::ptrdiff_t first = tokens.NextOper(0);
    if (first < 0) ThrowSyntax();
    auto k = static_cast<std::size_t>(first);
    TExpressionRec* rec = NewRec(tokens[k]);
    if (k > 0) AddOperand(rec, BuildSlice(tokens, 0, k, depth));
    std::size_t pos = k + 1;
    while (true) {
      pos = rec->ExprWord->IsOper() ? NextOperand(tokens, rec, pos, depth)
                                    : Arguments(tokens, rec, pos, depth);
      if (pos >= n) return rec;
      if (tokens[pos]->NFunctionArg() == 0) ThrowSyntax();
      TExpressionRec* chained = NewRec(tokens[pos]);
      AddOperand(chained, rec);
      rec = chained;
      ++pos;
    }
  }

  // Operands fill the slots from the front, so counting stops at the first empty one. Surplus
  // operands are an error under FullArgsCheck and are otherwise dropped before the descent, so
  // they are neither checked nor calculated.
  void CheckArgs(TExpressionRec* rec) {
    if (rec->ExprWord->isVariable()) return;
    const int expected = rec->ExprWord->NFunctionArg();
    int count = 0;
    while (count < MaxArg && rec->ArgList[static_cast<std::size_t>(count)] != nullptr) ++count;
    if (count < expected || (C.FullArgsCheck && count > expected))
      throw EParserException(ArgCountError);
    for (int i = expected; i < count; ++i) rec->ArgList[static_cast<std::size_t>(i)] = nullptr;
    if (rec->Oper == nullptr) ThrowSyntax();
    if (rec->ExprWord->Name() == ":=") CheckAssignTarget(rec->ArgList[0]);
    for (TExpressionRec* operand : rec->ArgList)
      if (operand != nullptr) CheckArgs(operand);
  }

  // Replaces every sub-tree without varying words by one constant.
  TExpressionRec* Fold(TExpressionRec* rec) {
    TExprWord* word = rec->ExprWord;
    if (word->isVariable()) return rec;
    bool constant = !word->CanVary();
    for (TExpressionRec*& operand : rec->ArgList) {
      if (operand == nullptr) continue;
      operand = Fold(operand);
      constant = constant && operand->ExprWord->isVariable() && !operand->ExprWord->CanVary();
    }
    if (!constant) return rec;
    // Link has not run yet, so the value pointers that the operation reads must be set here first.
    for (std::size_t i = 0; i < MaxArg; ++i)
      if (rec->ArgList[i] != nullptr) rec->Args[i] = rec->ArgList[i]->Args[0];
    rec->Oper(rec);
    // The text serves only as the constant's name; the value itself is passed on unrounded. A
    // boolean result keeps its boolean type.
    const std::string name = FormatShortest(rec->Res, TFormatSettings::English());
    TDoubleConstant* value = word->VarType() == TVarType::vtBoolean
                                 ? new TBooleanConstant(name, rec->Res)
                                 : new TDoubleConstant(name, rec->Res);
    C.Constants.Insert(value);
    return Leaf(value);
  }

  // Operands before their operation; a constant or variable leaf becomes a value pointer.
  double* Link(TExpressionRec* rec, std::vector<TExpressionRec*>& order) {
    if (rec->ExprWord->isVariable()) return rec->Args[0];
    for (std::size_t i = 0; i < MaxArg; ++i)
      if (rec->ArgList[i] != nullptr) rec->Args[i] = Link(rec->ArgList[i], order);
    order.push_back(rec);
    return &rec->Res;
  }

  std::vector<std::unique_ptr<TExpressionRec>> TakeRecords(const std::vector<TExpressionRec*>& order) {
    std::unordered_map<const TExpressionRec*, std::size_t> where;
    for (std::size_t k = 0; k < FArena.size(); ++k) where[FArena[k].get()] = k;
    std::vector<std::unique_ptr<TExpressionRec>> records;
    for (TExpressionRec* rec : order) {
      rec->ArgList.fill(nullptr);  // the tree is gone; only the value pointers remain
      records.push_back(std::move(FArena[where.at(rec)]));
    }
    // Writing k + 1 on the left keeps the unsigned comparison correct for an empty list.
    for (std::size_t k = 0; k + 1 < records.size(); ++k) records[k]->Next = records[k + 1].get();
    return records;
  }

 private:
  [[noreturn]] void ThrowSyntax() const {
    throw EParserException("Syntax error in expression " + std::string(FText));
  }
  [[noreturn]] static void ThrowTooDeep() {
    throw EParserException(
        fmt::format("Expression nested too deeply (more than {} levels)", MaxNestingDepth));
  }

  TExpressionRec* NewRec(TExprWord* word) {
    FArena.push_back(std::make_unique<TExpressionRec>());
    TExpressionRec* rec = FArena.back().get();
    rec->ExprWord = word;
    rec->Oper = word->DoubleFunc();
    FHeight[rec] = 1;
    return rec;
  }

  // Rejects a single token that has neither a value nor a function. A word with a function but no
  // operands passes here and is left to CheckArgs.
  TExpressionRec* Leaf(TExprWord* word) {
    if (word->isVariable() && word->AsPointer() == nullptr) ThrowSyntax();
    if (!word->isVariable() && word->DoubleFunc() == nullptr) ThrowSyntax();
    TExpressionRec* rec = NewRec(word);
    if (word->isVariable()) rec->Args[0] = word->AsPointer();
    return rec;
  }

  void AddOperand(TExpressionRec* rec, TExpressionRec* operand) {
    std::size_t slot = 0;
    while (slot < MaxArg && rec->ArgList[slot] != nullptr) ++slot;
    if (slot == MaxArg) throw EParserException(ArgCountError);
    rec->ArgList[slot] = operand;
    int& height = FHeight[rec];
    // Build handles a chain such as 1+1+1 in a loop, so its depth argument doesn't grow, yet
    // CheckArgs, Fold and Link recurse over the result. The height limits that: a leaf is 1 and
    // each link adds one, so 499 additions reach 500 and one more is refused.
    height = std::max(height, FHeight[operand] + 1);
    if (height > MaxNestingDepth) ThrowTooDeep();
  }

  TExpressionRec* BuildSlice(const TExprCollection& tokens, std::size_t lo, std::size_t hi,
                             int depth) {
    // Build changes the list it receives, so it gets a copy and the caller's positions stay valid.
    // An empty range, as in "max(1,)", ends there as a syntax error.
    TExprCollection slice(hi - lo);
    for (std::size_t i = lo; i < hi; ++i) slice.Insert(tokens[i]);
    return Build(slice, depth + 1);
  }

  // The operand after an operator runs to the next operator that binds no tighter.
  std::size_t NextOperand(const TExprCollection& tokens, TExpressionRec* rec, std::size_t pos,
                          int depth) {
    const int prec = OperPrecOf(rec->ExprWord);
    std::size_t end = pos;
    int level = 0;
    for (; end < tokens.Count(); ++end) {
      const TExprWord* w = tokens[end];
      if (Is(w, TVarType::vtLeftBracket)) ++level;
      if (Is(w, TVarType::vtRightBracket)) --level;
      // A larger number means looser binding. Stopping at equal precedence makes operators group
      // to the left, and brackets hide the operators inside them.
      if (level == 0 && w->IsOper() && OperPrecOf(w) >= prec) break;
    }
    // With nothing to take, the slot stays empty, and CheckArgs decides whether the operation can
    // do without it.
    if (end > pos) AddOperand(rec, BuildSlice(tokens, pos, end, depth));
    return end;
  }

  // A function's operands: its bracket split at the top-level argument separators.
  std::size_t Arguments(const TExprCollection& tokens, TExpressionRec* rec, std::size_t pos,
                        int depth) {
    if (pos >= tokens.Count() || !Is(tokens[pos], TVarType::vtLeftBracket)) ThrowSyntax();
    const std::ptrdiff_t close = tokens.MatchingBracket(pos);
    if (close < 0) ThrowSyntax();
    const auto end = static_cast<std::size_t>(close);
    std::size_t start = pos + 1;
    int level = 0;
    for (std::size_t i = start; i <= end; ++i) {
      const TExprWord* w = tokens[i];
      if (Is(w, TVarType::vtLeftBracket)) ++level;
      if (Is(w, TVarType::vtRightBracket)) --level;
      // Only separators outside inner brackets split: "max(a,min(b,c))" gives the operands a and
      // min(b,c). The closing bracket ends the last operand.
      if (i == end || (level == 0 && Is(w, TVarType::vtComma))) {
        AddOperand(rec, BuildSlice(tokens, start, i, depth));
        start = i + 1;
      }
    }
    return end + 1;
  }

  void CheckAssignTarget(const TExpressionRec* target) const {
    if (target == nullptr || dynamic_cast<const TDoubleVariable*>(target->ExprWord) == nullptr)
      throw EParserException(":= needs a defined variable on its left side");
  }

  const TCompileContext& C;
  std::string_view FText;
  std::vector<std::unique_ptr<TExpressionRec>> FArena;
  // Height of the tree below each record, counting the record itself. An operand must be complete
  // before it is attached, since later growth is not passed upwards.
  std::unordered_map<const TExpressionRec*, int> FHeight;
};

}  // namespace

std::unique_ptr<TCompiledExpression> CompileExpression(std::string_view AText,
                                                       const TCompileContext& AContext) {
  // Lowering covers quoted texts too, so comparisons work with their lower-case form. The
  // tokenizer keeps a view of this string, which must outlive it.
  const std::string text = Trim(LowerCaseAscii(AText));
  // A token takes at least one character, so this capacity is enough.
  TExprCollection tokens(text.size());
  TTokenizer(AContext, text, tokens).Run();
  tokens.Check();
  TNormaliser(AContext, tokens).Run();

  // The builder gets the text as it was typed, so that its syntax errors quote it unchanged.
  TTreeBuilder builder(AContext, AText);
  TExpressionRec* root = builder.Build(tokens, 0);
  builder.CheckArgs(root);
  if (AContext.Optimize) root = builder.Fold(root);
  std::vector<TExpressionRec*> order;
  builder.Link(root, order);
  if (order.empty()) order.push_back(root);  // a lone constant or variable keeps its record

  // The records point at values inside words held by the context's collections, so those words
  // must live as long as the compiled expression.
  auto compiled = std::make_unique<TCompiledExpression>();
  compiled->Text = std::string(AText);
  compiled->Records = builder.TakeRecords(order);
  return compiled;
}

}  // namespace korvant
