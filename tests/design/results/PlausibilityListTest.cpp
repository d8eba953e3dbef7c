// Plausibility lists: duplicates, ordering, severity queries, copying and merging, and the
// built-in message texts with their translation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

#include "tests/design/LanguageScope.h"
#include "core/FormatText.h"
#include "design/results/AnchorUtils.h"
#include "design/model/LengthValues.h"
#include "design/results/PlausibilityMessages.h"
#include "persist/PersistObjectFile.h"
#include "persist/xPersBackendJsonJdo.h"

using namespace korvant;
using PlausType = TDuebelPlausibilityType;

namespace {

// Puts a "|" after each text in list order, so one string comparison checks the order and the
// number of items together; an empty list gives an empty string.
std::string PlausibilityTexts(const TDuebelPlausibilityList& aList) {
  std::string result;
  for (const auto& item : aList.FItems) result += item->FText + "|";
  return result;
}

}  // namespace

// Count() tells whether an add was accepted: a duplicate is dropped without an error. The first
// two calls leave 1 item, then the changed code, the changed severity and the changed letter case
// bring one each, so 4.
TEST(PlausibilityList, DuplicatesNeedTheSameSeverityExactTextAndCode) {
  TDuebelPlausibilityList list;
  list.AddError("Zug", PlausType::ptAnchorSr, {Millimetres(35)});
  list.AddError("Zug", PlausType::ptAnchorSr, {Millimetres(99)});  // values are not compared
  EXPECT_EQ(list.Count(), 1);
  list.AddError("Zug", PlausType::ptAnchorCmin);                   // another code
  list.AddWarning("Zug", PlausType::ptAnchorSr);                   // another severity
  list.AddError("zug", PlausType::ptAnchorSr);                     // letter case counts
  EXPECT_EQ(list.Count(), 4);

  TDuebelPlausibilityList untyped;
  untyped.AddError("Text");
  untyped.AddError("Text", PlausType::ptNone);
  // An item added without a code is stored with ptNone, so the second call finds its twin.
  EXPECT_EQ(untyped.Count(), 1);
  untyped.AddError("Text", PlausType::ptAnchorSr);
  EXPECT_EQ(untyped.Count(), 2);
  untyped.AddError("Text");  // the untyped test ignores the code
  EXPECT_EQ(untyped.Count(), 2);
}

// The codes compare by their place in the enumeration, where ptAnchorSr stands before
// ptAnchorSmin; that is why "Z" can come before "a".
TEST(PlausibilityList, SortsBySeverityThenCodeThenTextWithOnlyAsciiLettersFolded) {
  TDuebelPlausibilityList list;
  list.AddHint("b", PlausType::ptNone);
  list.AddError("b", PlausType::ptAnchorSmin);
  list.AddError("a", PlausType::ptAnchorSmin);
  list.AddError("Z", PlausType::ptAnchorSr);
  list.AddError("B", PlausType::ptAnchorSmin);  // equal to "b" in the order: keeps its place after it
  list.AddError("Ä", PlausType::ptAnchorSr);    // beyond every ASCII letter
  // The fatal item goes in last and must still come out first, as severity outranks code and text.
  list.AddItem(TSeverityType::Fatal, "x");
  list.Sort();
  // Traced: the fatal "x", the errors of ptAnchorSr ("Z", "Ä"), those of ptAnchorSmin ("a", "b",
  // "B"), then the hint "b".
  EXPECT_EQ(PlausibilityTexts(list), "x|Z|Ä|a|b|B|b|");
  // The generic order ignores the code.
  TCustomPlausibilityList<TDuebelPlausibilityItem> generic;
  // The indices are those after Sort(): 1 is "Z", 2 is "Ä", 3 is "a", 4 and 5 are "b" and "B". A
  // result above 0 puts the first argument behind the second. All five are errors, so severity
  // cannot decide here.
  EXPECT_GT(generic.Compare(list[1], list[3]), 0);  // "Z" after "a" by text; first above only by its code
  EXPECT_GT(generic.Compare(list[2], list[3]), 0);  // "Ä" after "a" by the text alone
  EXPECT_EQ(generic.Compare(list[4], list[5]), 0);
}

TEST(PlausibilityList, SeverityQueries) {
  TDuebelPlausibilityList fatal;
  fatal.AddItem(TSeverityType::Fatal, "kaputt");
  // The plain queries match one severity exactly, so a fatal item is no error for HasError() or
  // GetErrors(). A caller that must stop on fatal items too needs HasErrorOrHigher().
  EXPECT_FALSE(fatal.HasError());
  EXPECT_TRUE(fatal.HasErrorOrHigher());
  EXPECT_TRUE(fatal.HasHintOrHigher());
  EXPECT_TRUE(fatal.GetErrors().empty());

  TDuebelPlausibilityList list;
  EXPECT_FALSE(list.HasItem());
  EXPECT_FALSE(list.HasHintOrHigher());
  list.AddNote("n");
  list.AddWarning("w");
  list.AddError("e1", PlausType::ptAnchorSr);
  list.AddError("e2");
  EXPECT_TRUE(list.HasItem());
  EXPECT_FALSE(list.HasHint());
  // There is no hint in the list; the warning and the errors alone make this true.
  EXPECT_TRUE(list.HasHintOrHigher());
  EXPECT_TRUE(list.HasWarning());
  EXPECT_TRUE(list.HasSeverities({TSeverityType::Note}));
  EXPECT_FALSE(list.HasSeverities({TSeverityType::Hint, TSeverityType::Fatal}));
  EXPECT_TRUE(list.HasType(PlausType::ptAnchorSr));
  EXPECT_FALSE(list.HasType(PlausType::ptAnchorCmin));
  const auto errors = list.GetErrors();
  ASSERT_EQ(errors.size(), 2u);
  // GetErrors() returns pointers to the list's own items, not copies, in list order. The note and
  // the warning take indices 0 and 1, so the first error is at 2. The result must not be used
  // after the list has dropped its items.
  EXPECT_EQ(errors[0], &list[2]);
  EXPECT_EQ(errors[1]->FText, "e2");
}

TEST(PlausibilityList, AssignCopiesAndMergeAddsOnlyWhatIsMissing) {
  TDuebelPlausibilityList source;
  source.AddError("Abstand", PlausType::ptAnchorSr, {Millimetres(35), 2.5, std::string("x")});
  source.AddWarning("Rand");

  TDuebelPlausibilityList copy;
  // This item must be gone afterwards: Assign replaces the content, so the count is 2 and not 3.
  copy.AddHint("weg");
  copy.Assign(source);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy[0].Typ(), PlausType::ptAnchorSr);
  const TValueArray values = copy[0].Values();
  ASSERT_EQ(values.size(), 3u);
  // Each value keeps its own kind: std::get throws when asked for a kind that is not held. The
  // length is read in a stated unit, so the comparison does not depend on the unit it is stored
  // in.
  EXPECT_DOUBLE_EQ(std::get<TLengthRecord>(values[0]).GetValueIn(TLengthUnit::lu_mm), 35);
  EXPECT_DOUBLE_EQ(std::get<double>(values[1]), 2.5);
  EXPECT_EQ(std::get<std::string>(values[2]), "x");
  // The copy has items of its own, so a later change to one list does not reach the other.
  EXPECT_NE(&copy[0], &source[0]);

  // Merge applies the same duplicate rule as the add calls, so merging the same source a second
  // time changes nothing.
  copy.Merge(source);
  EXPECT_EQ(copy.Count(), 2);
  TDuebelPlausibilityList other;
  other.AddError("Abstand", PlausType::ptAnchorSr, {Millimetres(50)});  // present: the first values stay
  other.AddError("Neu", PlausType::ptAnchorCmin, {Millimetres(7)});
  copy.Merge(other);
  // One of the two merged items was present, so 2 + 1 = 3. The new one is appended at index 2;
  // Merge does not sort.
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_DOUBLE_EQ(std::get<TLengthRecord>(copy[0].Values()[0]).GetValueIn(TLengthUnit::lu_mm), 35);
  EXPECT_EQ(copy[2].Typ(), PlausType::ptAnchorCmin);

  // The temporary ends with this statement, which does no harm because Assign copies.
  copy.Assign(TDuebelPlausibilityList());
  EXPECT_FALSE(copy.HasItem());

  // A plain item copied into a typed one resets code and values.
  TDuebelPlausibilityItem typed;
  typed.FType = PlausType::ptAnchorSr;
  // Code and values are filled first, so that the reset by Assign can be seen; left in place they
  // would belong to another message than the new text.
  typed.SetValues({1.0});
  TPlausibilityItem plain;
  plain.FSeverity = TSeverityType::Hint;
  plain.FText = "h";
  typed.Assign(plain);
  EXPECT_EQ(typed.FType, PlausType::ptNone);
  EXPECT_TRUE(typed.FValues.empty());
  EXPECT_EQ(typed.FSeverity, TSeverityType::Hint);
}

TEST(PlausibilityMessages, TheTableCoversEveryCodeInOrderWithItsBuiltInText) {
  // These fixed positions catch a member inserted or removed in the middle, which would shift the
  // codes behind it. Counting starts at 0, so the last value 114 means 115 codes.
  EXPECT_EQ(static_cast<int>(PlausType::ptFatiquetfixmin), 114);
  EXPECT_EQ(EnumCount<TDuebelPlausibilityType>(), 115u);
  EXPECT_EQ(static_cast<int>(PlausType::ptCalcSchnittkraftZug), 44);
  EXPECT_EQ(static_cast<int>(PlausType::ptDrillHoleCondition), 107);
  // The name matters as well as the number, because JSON stores the code by its name.
  EXPECT_EQ(EnumToName(PlausType::ptSeismicTensionTypeA), "ptSeismicTensionTypeA");
  const auto& table = PlausibilityMessages();
  // Equal neighbours are allowed, so one code may have several rows; only a step backwards fails.
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LE(table[i - 1].Type, table[i].Type);
  for (const auto& row : table) EXPECT_FALSE(PlausibilityText(row.Id).empty()) << row.Id;
  EXPECT_EQ(PlausibilityText(60266),
            "Nach EN1992-4: A.2.4 muss entweder die Verankerungstiefe hef ≥ 0,8 · h sein oder die Lasten durch "
            "zusätzliche Rückhängebewehrung aufgenommen werden können.");
  EXPECT_EQ(PlausibilityText(60252), "Innerhalb der Berechnung ist ein Fehler aufgetreten!");
  EXPECT_THROW(PlausibilityResString(1), std::exception);
}

TEST(PlausibilityMessages, OnlyKeyedTextsFollowTheLanguageAndBadTranslationsAreRefused) {
  // Read before the language changes, to have the built-in texts for comparison inside and after
  // the scope.
  const std::string germanSr = PlausibilityText(60286);
  const std::string germanFire = PlausibilityText(60261);
  {
    designtest::TLanguageScope english(R"({"TResAnchor": {
      "Message_Sr": "The distance between anchors and the plate edge must be at least %s.",
      "Message_Cmin": "Edge distance c = %s is too small.",
      "Message_Hmin": "",
      "Message_CalcZug": "Tension forces: %s"}})");
    // Takes the translations over into the message texts, so it has to follow the scope that
    // provides them.
    TAnchorUtils::SetPlausibilityResourceStrings();
    TDuebelPlausibilityList list;
    // The list stores the finished text; the length is passed a second time as a value, so it
    // stays available as a number.
    list.AddError(Format(PlausibilityText(60286), {PlausibilityLengthText(35, 1)}), PlausType::ptAnchorSr,
                  {Millimetres(35)});
    list.AddError(PlausibilityText(60261), PlausType::ptAnchorFireR60);
    EXPECT_EQ(list[0].FText,
              "The distance between anchors and the plate edge must be at least " + PlausibilityLengthText(35, 1) + ".");
    EXPECT_EQ(list[1].FText, germanFire);
    EXPECT_EQ(PlausibilityText(60284), "Berechnung der Zugkräfte nicht möglich.");  // an extra "%s": refused
    // The first four characters are enough to tell the texts apart: an accepted translation would
    // begin with "Edge".
    EXPECT_EQ(Format(PlausibilityText(60269), {"1", "2"}).substr(0, 4), "Der ");  // one "%s" instead of two
    EXPECT_EQ(PlausibilityText(60270).substr(0, 4), "Die ");  // empty: the built-in text stays
    EXPECT_EQ(PlausibilityText(60264), "Ungültiger Achs- oder Randabstand.");  // key missing
  }
  // The scope has ended with the block above and put the German texts back.
  EXPECT_EQ(PlausibilityText(60286), germanSr);
}

// Every built-in message of the anchor checks has its key, and each language source gives it a
// text of the same placeholders: after a switch to that language the message reads that text,
// never the built-in German one.
TEST(PlausibilityMessages, EveryBuiltInTextFollowsEachLanguage) {
  // Four steps up from this source file: results, design, tests, then the root that holds
  // translations. The source tree must therefore be reachable when the test runs.
  const std::filesystem::path sources =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "translations";
  const auto& keys = PlausibilityTextKeys();
  // A new keyed message changes this number and needs a text in each of the three language files.
  ASSERT_EQ(keys.size(), 34u);
  for (const char* language : {"en-GB", "de-DE", "pl"}) {
    SCOPED_TRACE(language);
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
    // which the assertion below reports.
    std::ifstream in(sources / ("KORVANT." + std::string(language) + ".json"), std::ios::binary);
    const std::string json{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(json.empty());
    const nlohmann::json parsed = nlohmann::json::parse(json);
    std::map<int, std::string> german;
    // Read before this round's scope begins; the scope of the previous round has ended with its
    // loop body, so the texts are German again in each round.
    for (const auto& [key, id] : keys) german[id] = PlausibilityText(id);
    designtest::TLanguageScope scope(json);
    TAnchorUtils::SetPlausibilityResourceStrings();
    for (const auto& [key, id] : keys) {
      // rfind with start 0 can match only at the beginning, so this is a prefix test. The prefix
      // has 11 characters, which is the offset cut off below.
      ASSERT_EQ(key.rfind("TResAnchor.", 0), 0u) << key;
      const std::string name = key.substr(11);
      // The object is const, so operator[] cannot add a missing name and must not be given one;
      // hence contains() comes first.
      ASSERT_TRUE(parsed["TResAnchor"].contains(name)) << key;
      const std::string text = parsed["TResAnchor"][name].get<std::string>();
      // This also fails when a translation was refused for its placeholders, since the German text
      // would then remain.
      EXPECT_EQ(PlausibilityText(id), text) << key;
      // The German file may repeat the built-in texts, so only the other languages must differ
      // from them.
      if (std::string(language) != "de-DE") {
        EXPECT_NE(text, german[id]) << key;
      }
    }
  }
  // The scope gave the built-in texts back.
  EXPECT_EQ(PlausibilityText(60252), "Innerhalb der Berechnung ist ein Fehler aufgetreten!");
}

TEST(PlausibilityList, JsonKeepsCodesAndValues) {
  TDuebelPlausibilityList source;
  source.AddError("Abstand", PlausType::ptAnchorSr, {Millimetres(35), 2.5, std::string("x")});
  source.AddHint("Hinweis");
  const std::string json = Object_SaveToJsonString(source, cProjectInstanceOptions, {pscUncompressed, psoCompact});
  // Own fields first, then the base's; the item class travels with each item.
  EXPECT_EQ(json,
            R"({"@Items":[{"FType":"ptAnchorSr","FValues":[)"
            R"({"FKind":"pvkLength","FLength":{"FValue":35,"FUnit":"lu_mm"},"FNumber":0,"FText":""},)"
            R"({"FKind":"pvkNumber","FLength":{"FValue":0,"FUnit":"lu_mm"},"FNumber":2.5,"FText":""},)"
            R"({"FKind":"pvkText","FLength":{"FValue":0,"FUnit":"lu_mm"},"FNumber":0,"FText":"x"}],)"
            R"("FSeverity":"Error","FText":"Abstand","@Type":"PlausibilityList.TDuebelPlausibilityItem"},)"
            R"({"FType":"ptNone","FValues":[],"FSeverity":"Hint","FText":"Hinweis",)"
            R"("@Type":"PlausibilityList.TDuebelPlausibilityItem"}]})");
  TDuebelPlausibilityList loaded;
  std::string error;
  ASSERT_TRUE(Object_LoadFromJsonString(TPersist_Json_Jdo(), json, loaded, cProjectInstanceOptions, &error)) << error;
  // The first text is pinned in full above, so an equal second text shows that each written field
  // was read back.
  EXPECT_EQ(Object_SaveToJsonString(loaded, cProjectInstanceOptions, {pscUncompressed, psoCompact}), json);
}
