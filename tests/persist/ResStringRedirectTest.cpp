// Redirection of built-in strings: kept texts on refusal, replacement of earlier redirections,
// and refusal of translations whose format placeholders would break later formatting.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "persist/xResStringUtils.h"

using namespace korvant;

TEST(ResStringRedirect, ChangeKeepsTheCurrentTextWhenRefused) {
  TResStringRec rec("TResTest.Loads", "Lasten");
  EXPECT_EQ(LoadResString(&rec), "Lasten");
  EXPECT_FALSE(TResStringUtils::ChangeResString(&rec, ""));
  EXPECT_EQ(LoadResString(&rec), "Lasten");
  EXPECT_TRUE(TResStringUtils::ChangeResString(&rec, "Loads"));
  EXPECT_TRUE(TResStringUtils::ChangeResString(&rec, "Obciążenia"));
  EXPECT_EQ(LoadResString(&rec), "Obciążenia");  // the second redirection wins
  EXPECT_FALSE(TResStringUtils::ChangeResString(&rec, ""));
  EXPECT_EQ(LoadResString(&rec), "Obciążenia");  // not back to the built-in German
  EXPECT_FALSE(TResStringUtils::ChangeResString(nullptr, "x"));
  EXPECT_EQ(LoadResString(nullptr), "");
}

TEST(ResStringRedirect, PlaceholdersMustTakeTheSameArguments) {
  struct Case { const char* builtIn; const char* text; bool same; };
  const Case cases[] = {
      {"Fehler: %s", "Error: %s", true},
      {"Fehler: %s", "Error", false},                      // an argument would be left over
      {"%d von %s", "%s of %d", false},                    // kinds swapped
      {"%d von %s", "%1:s: %0:d", true},                   // reordered by index
      {"Wert %.2f mm", "Value %8.3f mm", true},            // width and precision may differ
      {"Wert %.*f", "Value %.2f", false},                  // the star takes an argument
      {"100 %% Ausnutzung", "100 %% utilisation", true},
      {"Ausnutzung 100 %", "utilisation 100 %", true},     // a stray percent where the default has one
      {"Ausnutzung", "utilisation 50 % x", false},        // a stray percent the default lacks
      {"%-10s|", "%s|", true},
      {"%d", "%D", true},                                  // type letters ignore case
      {"%s", "%q", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TResStringUtils::SamePlaceholders(c.builtIn, c.text), c.same) << c.builtIn << " / " << c.text;
}

TEST(ResStringRedirect, RegisteredStringsFollowALookupAndMismatchesKeepTheirText) {
  TResStringRec a("TResTest.A", "Anker %s");
  TResStringRec b("TResTest.B", "Bolzen");
  const std::map<std::string, std::string> texts = {{"TResTest.A", "anchor"}, {"TResTest.B", "bolt"}};
  TResStringUtils::ChangeRegisteredResStrings([&](const std::string& name) {
    const auto it = texts.find(name);
    return it == texts.end() ? std::string() : it->second;
  });
  EXPECT_EQ(a.Text(), "Anker %s");  // placeholder lost in the translation: not applied
  EXPECT_EQ(b.Text(), "bolt");
  const auto all = TResStringUtils::RegisteredResStrings();
  EXPECT_NE(std::find(all.begin(), all.end(), &a), all.end());
}
