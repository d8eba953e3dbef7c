/*
 * Parses short formulas and compares the outcome with texts written out by hand. A formula goes
 * through ParseRoot or Dump into a token tree, and the tree comes back as one string, so a table
 * row covers both the nesting and the gaps. The other tests read single tokens through casts, look
 * at the position and the split text that a syntax error carries, try the nesting limit, and
 * change the settings of a living root to see it parse again.
 */
#include <gtest/gtest.h>

#include "FormulaTestSupport.h"
#include "report/FormulaCommandTokens.h"
#include "report/FormulaLiteralTokens.h"

namespace korvant {
namespace {

using formula_test::Dump;
using formula_test::ParseRoot;

// Trees as text: literals by their text, gap spaces as n/18, other tokens as Class[children],
// scripts as _(...) and ^(...).
TEST(FormulaParserTest, TreesAndSpacing) {
  // The strict flag decides how some signs are read: a/b becomes a TOverOperationToken by default,
  // but three literals with gaps of 4/18 when strict is true. Rows that leave the flag out run
  // with false.
  struct Case {
    std::string formula, tree;
    bool strict = false;
  } cases[] = {
      {"a+b", "a, 4/18, +, 4/18, b"},
      {"-a", "−, a"},
      {"a = -b", "a, 4/18, =, 4/18, −, b"},
      {"2x", "2, 3/18, x"},
      {"x2", "x, 4/18, 2"},
      {"ab", "a, 3/18, b"},
      {"123abc", "123, 3/18, a, 3/18, b, 3/18, c"},
      {"", ""},
      {R"(\alpha)", "α"},
      {"%", "%"},
      {R"(\# \{)", R"(\#, 4/18, \{)", true},
      {R"(\FRAC{a}{b})", "TFracOperationToken[TArgumentToken[a], 3/18, TArgumentToken[b]]"},
      {"{a", "TArgumentToken[a]"},
      {"x^2", "x^(TSuperScriptCommandToken[TExponentToken[2]])"},
      {"x_1^2", "x_(TSubScriptCommandToken[TExponentToken[1]])^(TSuperScriptCommandToken[TExponentToken[2]])"},
      {"x^ab", "x^(TSuperScriptCommandToken[TExponentToken[a]]), 3/18, b"},
      {"x^2^3",
       "x^(TSuperScriptCommandToken[TExponentToken[2]]^(TSuperScriptCommandToken[TExponentToken[3]]))"},
      {"^2", "^(TSuperScriptCommandToken[TExponentToken[2]])"},
      {R"(\text{a b})", "TTextCommandToken[a b]"},
      {R"(\text ab)", "TTextCommandToken[ ], a, 3/18, b"},
      {R"(\textab)", "TTextCommandToken[a], b"},
      {R"(\sin x)", "TMathCommandToken[sin], 4/18, x"},
      {R"(\bold{x+1})", "TBoldCommandToken[TArgumentToken[x, 4/18, +, 4/18, 1]]"},
      {R"(\sqrt{x})", "TSqrtOperationToken[TArgumentToken[x]]"},
      {R"(\sqrt[3]{x})", "TSqrtOperationToken[TSqrtExponentToken[TOptionalArgumentToken[3]], TArgumentToken[x]]"},
      {"(a]", "TParenthesisCommand[(, a, ]]", true},
      {R"(\left[ a \right\})", "TLeftOperationToken[a]"},
      {"a/b", R"(TOverOperationToken[TArgumentToken[a], 3/18, TArgumentToken[b]])"},
      {"a/b", "a, 4/18, /, 4/18, b", true},
      {R"({a+b \over c}d)",
       "TArgumentToken[TOverOperationToken[TArgumentToken[a, 4/18, +, 4/18, b], 3/18, TArgumentToken[c]]], 4/18, d"},
      {R"(a\quad b)", R"(a, \quad, b)"},
  };
  // EXPECT lets the loop go on after a mismatch, and the formula in the message tells which row
  // failed.
  for (const auto& c : cases) EXPECT_EQ(Dump(c.formula, c.strict), c.tree) << c.formula;
}

TEST(FormulaParserTest, LiteralClassesAndDelimiterTexts) {
  // The two delimiters need not match: "(" opens and "]" closes, and the token keeps both texts.
  auto root = ParseRoot(R"(\left( x \right] % \# 7)");
  auto* left = dynamic_cast<TLeftOperationToken*>(root->ChildList()[0].get());
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->StartText(), "(");
  EXPECT_EQ(left->EndText(), "]");

  // A missing \right is no syntax error; the token ends with the input and its end text stays
  // empty.
  auto open = ParseRoot(R"(\left( x)");
  auto* unclosed = dynamic_cast<TLeftOperationToken*>(open->ChildList()[0].get());
  ASSERT_NE(unclosed, nullptr);
  EXPECT_EQ(unclosed->EndText(), "");

  auto literals = ParseRoot(R"(%\#)");
  EXPECT_NE(dynamic_cast<TAsciiCharLiteral*>(literals->ChildList()[0].get()), nullptr);
  // Index 2, because the gap between the two literals is a child of its own at index 1.
  auto* escaped = dynamic_cast<TEscapedLiteral*>(literals->ChildList()[2].get());
  ASSERT_NE(escaped, nullptr);
  EXPECT_EQ(escaped->GetCaption(), "#");
}

TEST(FormulaParserTest, SyntaxErrorsNameThePosition) {
  // Positions count from 1 and in characters, not bytes: in αβ} the brace is at 3, though each
  // Greek letter takes two bytes in UTF-8. In the last row the count starts at the a behind the
  // opening parenthesis, so the eight characters of "a \RIGHT" put the closing one at 9.
  struct Case {
    std::string formula;
    int position;
    std::string parsed, unparsed;
    bool strict = true;
  } cases[] = {
      {"a}", 2, "a", "}"},
      {"αβ}", 3, "αβ", "}"},
      {"a°", 2, "a", "°"},
      // The upper-case \RIGHT does not close: \R is an escaped letter, IGHT letters, and the
      // parenthesis is unexpected (positions are those of the \left token's own input).
      {R"(\left( a \RIGHT))", 9, R"(a \RIGHT)", ")"},
  };
  for (const auto& c : cases) {
    try {
      ParseRoot(c.formula, c.strict);
      ADD_FAILURE() << c.formula << " parsed";
    } catch (const ESyntaxError& e) {
      EXPECT_EQ(e.Position(), c.position) << c.formula;
      EXPECT_EQ(e.ParsedText(), c.parsed) << c.formula;
      EXPECT_EQ(e.UnparsedText(), c.unparsed) << c.formula;
    }
  }
  try {
    ParseRoot("a}");
  } catch (const ESyntaxError& e) {
    // The arrow stands between the parsed and the unparsed text, here after "a ".
    EXPECT_STREQ(e.what(), "Parsing: Error: Syntax Error at Position 2 (marked with ⇒): a ⇒}");
  }
}

TEST(FormulaParserTest, NestingDepthIsBounded) {
  std::string shallow = std::string(90, '{') + "x" + std::string(90, '}');
  EXPECT_NO_THROW(ParseRoot(shallow));
  // The braces are left open on purpose: an unclosed group parses, as "{a" does above, so the
  // error has to come from the depth.
  std::string deep = std::string(5000, '{') + "x";
  try {
    ParseRoot(deep);
    ADD_FAILURE() << "a formula nested 5000 levels deep parsed";
  } catch (const ESyntaxError& e) {
    EXPECT_EQ(e.Position(), 1);  // the brace that opens level 101, in its parent's input
    EXPECT_NE(std::string(e.what()).find("nested deeper than 100 levels"), std::string::npos);
  }
  // Carets nest as braces do, since in x^2^3 the second script hangs on the first. Just the
  // exception type is checked here.
  EXPECT_THROW(ParseRoot("x" + std::string(3000, '^') + "2"), ESyntaxError);
}

TEST(FormulaParserTest, RootReparsesOnFormulaAndStrictness) {
  TEquationSettings settings;
  settings.SetFormula("a/b");
  auto root = TRootToken::CreateRootnode(settings);
  EXPECT_EQ(DumpTokenTree(*root), "TOverOperationToken[TArgumentToken[a], 3/18, TArgumentToken[b]]");
  // Changing the strictness is enough to parse the stored formula again; the same a/b now gives
  // literals.
  root->Settings()->SetStrictSyntax(true);
  EXPECT_EQ(DumpTokenTree(*root), "a, 4/18, /, 4/18, b");
  root->Settings()->SetFormula("c");
  EXPECT_EQ(DumpTokenTree(*root), "c");
  // The parse runs inside the setter, so the error reaches the caller of SetFormula.
  EXPECT_THROW(root->Settings()->SetFormula("c}"), ESyntaxError);
  EXPECT_EQ(root->Settings()->Formula(), "c}");  // the new value stays stored
  EXPECT_EQ(DumpTokenTree(*root), "c");          // the tokens parsed before the error
}

}  // namespace
}  // namespace korvant
