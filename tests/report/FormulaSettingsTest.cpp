/*
 * Covers what happens to a formula before and around parsing. A settings object normalises the
 * assigned text, stores it and tells its observer which properties changed; the tests record these
 * notices and count them. The two preprocessors then rewrite text in a fixed order, the standard
 * one first and the loose one on its result. The last test reads the descriptions that token
 * classes offer, by group and by class.
 */
#include <gtest/gtest.h>

#include "FormulaTestSupport.h"
#include "report/FormulaDescriptions.h"
#include "report/FormulaPreprocessors.h"
#include "report/FormulaCommandTokens.h"

namespace korvant {
namespace {

using formula_test::TRecordingObserver;
using P = TSettingProperty;

TEST(FormulaSettingsTest, FormulaIsNormalisedOnAssignment) {
  // The getter need not return what was set: ² is stored as ^2, a no-break space as a plain blank,
  // and a stray byte as U+FFFD. In "x\xFFy" the escape ends at y because y is no hex digit; a
  // letter from a to f there would be read as part of it.
  struct Case {
    std::string input, stored;
  } cases[] = {
      {"a² + b³", "a^2 + b^3"},
      {"a\u00A0=\u00A0b", "a = b"},
      {"x\xFFy", "x\uFFFDy"},  // invalid UTF-8 never reaches the parser
  };
  for (const auto& c : cases) {
    TEquationSettings settings;
    settings.SetFormula(c.input);
    EXPECT_EQ(settings.Formula(), c.stored) << c.input;
  }
}

TEST(FormulaSettingsTest, SettersNotifyTheirSet) {
  TEquationSettings settings;
  TRecordingObserver observer;
  // The observer is attached before the first setter, so that five calls give five notices in the
  // order of the calls.
  settings.SetObserver(&observer);
  settings.SetFormula("x");
  settings.SetStrictSyntax(true);
  settings.SetScaleFactor(2);
  settings.SetAlignmentHorizontal(TAlignment::taCenter);
  settings.SetScriptSize(7);
  // ASSERT, because the indexes below need the five entries.
  ASSERT_EQ(observer.Notices.size(), 5u);
  EXPECT_EQ(observer.Notices[0], TSettingProperties({P::spFormula}));
  EXPECT_EQ(observer.Notices[1], TSettingProperties({P::spStrictSyntax}));
  // Formula and strictness have a property of their own; scale, alignment and script size are
  // reported as spUnknown.
  for (int i = 2; i < 5; ++i) EXPECT_EQ(observer.Notices[i], TSettingProperties({P::spUnknown}));
}

TEST(FormulaSettingsTest, FontChangesAreDetectedByTheirBytes) {
  TEquationSettings settings;
  TRecordingObserver observer;
  settings.SetObserver(&observer);

  // An equal font through the setter: only the setter's own notice.
  settings.SetSymbolFont(Defaults::GetDefaultSymbolFont());
  ASSERT_EQ(observer.Notices.size(), 1u);
  EXPECT_EQ(observer.Notices[0], TSettingProperties({P::spUnknown}));

  // A direct size change: {spFont} once, and once again when it goes back.
  observer.Notices.clear();
  settings.SymbolFont().SetSize(12);
  // Repeats the size already set and so sends nothing: the two notices come from 10 to 12 and from
  // 12 back to 10.
  settings.SymbolFont().SetSize(12);
  settings.SymbolFont().SetSize(10);
  ASSERT_EQ(observer.Notices.size(), 2u);
  EXPECT_EQ(observer.Notices[0], TSettingProperties({P::spFont}));
  EXPECT_EQ(observer.Notices[1], TSettingProperties({P::spFont}));

  observer.Notices.clear();
  // Colour and style count as font changes as well, and each of the two calls sends one notice.
  settings.TextFont().SetColor(clRed);
  settings.TextFont().SetStyle({TFontStyle::fsBold});
  EXPECT_EQ(observer.Notices.size(), 2u);
}

TEST(FormulaSettingsTest, AssignKeepsTheTargetsObserver) {
  TEquationSettings source;
  TRecordingObserver sourceObserver;
  source.SetObserver(&sourceObserver);
  source.SetFormula("a/b");
  source.SetStrictSyntax(true);
  source.SetScaleFactor(1.5);
  source.SetScriptScriptSize(5);
  source.SetAlignmentVertical(TVerticalAlignment::taAlignBottom);
  // Changed through the font itself and not through SetSymbolFont, so the check on the target
  // shows that Assign carries such a change over.
  source.SymbolFont().SetName("DejaVu Serif");
  // Drops the notices of the preparation; otherwise the last check could not show that Assign
  // leaves the source's observer silent.
  sourceObserver.Notices.clear();

  TEquationSettings target;
  TRecordingObserver targetObserver;
  target.SetObserver(&targetObserver);
  target.Assign(source);

  EXPECT_EQ(target.Observer(), &targetObserver);
  EXPECT_EQ(target.Formula(), "a/b");
  EXPECT_TRUE(target.StrictSyntax());
  EXPECT_EQ(target.ScaleFactor(), 1.5);
  EXPECT_EQ(target.ScriptScriptSize(), 5);
  EXPECT_EQ(target.AlignmentVertical(), TVerticalAlignment::taAlignBottom);
  EXPECT_EQ(target.SymbolFont().Name(), "DejaVu Serif");
  ASSERT_FALSE(targetObserver.Notices.empty());
  // The closing notice names the three properties together. Just the last one is compared, so
  // Assign is free to send others before it.
  EXPECT_EQ(targetObserver.Notices.back(),
            TSettingProperties({P::spUnknown, P::spFormula, P::spStrictSyntax}));
  EXPECT_TRUE(sourceObserver.Notices.empty());
}

TEST(FormulaSettingsTest, DefaultsStreamNoFont) {
  TEquationSettings settings;
  // False means that the font still equals the default and need not be written out.
  EXPECT_FALSE(settings.IsSymbolFontStored());
  EXPECT_FALSE(settings.IsTextFontStored());
  // Height and size describe the same font: 10 points at 96 dpi are 10 * 96 / 72 = 13.3 pixels,
  // held as -13, where the minus sign marks a character height.
  EXPECT_EQ(settings.SymbolFont().Height(), -13);
  EXPECT_EQ(settings.SymbolFont().Size(), 10);
  EXPECT_EQ(settings.SymbolFont().Name(), "Times New Roman");
  // A null font counts as the default one.
  EXPECT_TRUE(Defaults::IsDefaultFont(nullptr));
  settings.SymbolFont().SetName("times new roman");  // the name compares case-sensitively
  EXPECT_TRUE(settings.IsSymbolFontStored());
  settings.TextFont().SetStyle({TFontStyle::fsItalic});
  EXPECT_TRUE(settings.IsTextFontStored());
}

TEST(FormulaPreprocessorTest, StandardAndLooseRewrites) {
  // The loose column is the result of running the loose step on the standard column, not on the
  // input: a/b passes the standard step unchanged and then becomes a\overb. An escaped sign such
  // as \* stays as it is, and so does the content of a closed \text{...}, in capitals too. Greek
  // names depend on case: \Omega and \omega give different letters, and \Alpha has no replacement.
  struct Case {
    std::string input, standard, loose;
  } cases[] = {
      {"a*b-c", "a∙b−c", "a∙b−c"},
      {R"(a\*b)", R"(a\*b)", R"(a\*b)"},
      {R"(\text{x-y}*z)", R"(\text{x-y}∙z)", R"(\text{x-y}∙z)"},
      {R"(\TEXT{a-b}-\Alpha)", R"(\TEXT{a-b}−\Alpha)", R"(\TEXT{a-b}−\Alpha)"},
      {R"(\varepsilon\epsilon)", "εϵ", "εϵ"},
      {R"(\\alpha\alpha)", R"(\\alphaα)", R"(\\alphaα)"},
      {R"(\Omega\omega\Upsilon)", "ΩωΥ", "ΩωΥ"},
      {"a/b", "a/b", R"(a\overb)"},
      {"f (x)", "f (x)", R"(f\left (x\right ))"},
      {R"(\left(x)", R"(\left(x)", R"(\left(x)"},
      {R"(\left (x)", R"(\left (x)", R"(\left \left (x)"},
      {R"(\{a\})", R"(\{a\})", R"(\left \{a\right \})"},
      {R"(\\{a\\})", R"(\\{a\\})", R"(\{a\})"},
      {R"(\(a\))", R"(\(a\))", R"(\(a\))"},
      {R"([a]{b})", R"([a]{b})", R"([a]{b})"},
      {R"(\text{a-b*c)", R"(\text{a−b∙c)", R"(\text{a−b∙c)"},  // unclosed: not protected
      {"", "", ""},
  };
  TStandardPreprocessor standard;
  TLooseSyntaxPreprocessor loose;
  for (const auto& c : cases) {
    std::string s = standard.Preprocess(c.input);
    EXPECT_EQ(s, c.standard) << c.input;
    EXPECT_EQ(loose.Preprocess(s), c.loose) << c.input;
  }
  // Pins the length of the replacement list, so adding or removing an entry means changing this
  // number too.
  EXPECT_EQ(standard.SimpleReplaceList().size(), 42u);
}

TEST(FormulaDescriptionsTest, CatalogueGroupsAndClassDescriptions) {
  TTokenClassDescriptions catalogue;
  catalogue.AddDescription({"a", "Operationen", "1", ""});
  catalogue.AddDescription({"b", "Format", "2", ""});
  catalogue.AddDescription({"c", "Große Klammern", "3", ""});
  catalogue.AddDescription({"d", "Operationen", "4", ""});
  // Group names come back sorted, whatever order they were added in.
  EXPECT_EQ(catalogue.GetGroupNames(),
            (std::vector<std::string>{"Format", "Große Klammern", "Operationen"}));
  // Within a group the order of adding is kept: a was added first and d last, with other groups in
  // between.
  const auto& operations = catalogue.GetGroups().at("Operationen");
  ASSERT_EQ(operations.size(), 2u);
  EXPECT_EQ(operations[0].Caption, "a");
  EXPECT_EQ(operations[1].Caption, "d");

  // The class lists the fraction entry ahead of its own Binom entry, so both the count and the
  // order are part of the check.
  auto binom = GetTokenClassDescriptions(TBinomOperationToken::Class())->GetItems();
  ASSERT_EQ(binom.size(), 2u);
  EXPECT_EQ(binom[0], (TTokenDescription{"/", "Operationen", "Bruch", "\\frac{Zähler}{Nenner}"}));
  EXPECT_EQ(binom[1], (TTokenDescription{"/", "Operationen", "Binom", "\\binom{n}{k}"}));

  auto over = GetTokenClassDescriptions(TOverOperationToken::Class())->GetItems();
  ASSERT_EQ(over.size(), 2u);
  // This caption is the division slash, a different character from the ASCII "/" in the entries
  // above.
  EXPECT_EQ(over[1].Caption, "∕");

  auto math = GetTokenClassDescriptions(TMathCommandToken::Class())->GetItems();
  std::vector<std::string> names;
  for (const auto& item : math) {
    names.push_back(item.Caption);
    // The template follows from the caption, so sin must give \sin; the order of the names is
    // compared after the loop.
    EXPECT_EQ(item.Template, "\\" + item.Caption);
    EXPECT_EQ(item.Group, "Mathematische Funktionen");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"sin", "cos", "tan", "arcsin", "arccos", "arctan",
                                             "min", "max"}));

  auto left = GetTokenClassDescriptions(TLeftOperationToken::Class())->GetItems();
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[2].Template, "\\left \\{ Inhalt \\right \\}");
  // A class without descriptions gives an empty list, not a null pointer, so the result can be
  // used directly.
  EXPECT_EQ(GetTokenClassDescriptions(TCustomToken::Class())->GetItems().size(), 0u);
}

}  // namespace
}  // namespace korvant
