// The pattern formatter: conversions, separators of the process settings and wrong patterns.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/FormatText.h"

using namespace korvant;

TEST(FormatText, ConversionsFollowTheNumberSettings) {
  struct Case { const char* pattern; std::vector<TFormatArg> args; const char* english; const char* german; };
  const Case cases[] = {
      {"N^h_Ed = %s", {"12 kN"}, "N^h_Ed = 12 kN", "N^h_Ed = 12 kN"},
      {"%d of %d", {3, 12}, "3 of 12", "3 of 12"},
      {"%.2f", {3.14159}, "3.14", "3,14"},
      {"%.0f|%.5f", {2.5, 1.0 / 3.0}, "3|0.33333", "3|0,33333"},  // half away from zero
      {"%f", {-1.005}, "-1.00", "-1,00"},                        // default 2 places; 1.005 lies below the tie
      {"%.12f", {0.1}, "0.100000000000", "0,100000000000"},       // any number of places
      {"100 %%", {}, "100 %", "100 %"},
      {"%1:s-%0:s-%s", {"a", "b"}, "b-a-b", "b-a-b"},              // an index moves the cursor
      {"\\fs%d ", {-7}, "\\fs-7 ", "\\fs-7 "},
      {"%s", {"%s%n"}, "%s%n", "%s%n"},                            // arguments are not patterns
      {"%.2f ≤ %g|%0:g^%0:g", {1.5, 1.2}, "1.50 ≤ 1.2|1.5^1.5", "1,50 ≤ 1,2|1,5^1,5"},  // shortest form
      {"%g", {1}, "1", "1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format(c.pattern, c.args, TFormatSettings::English()), c.english) << c.pattern;
    EXPECT_EQ(Format(c.pattern, c.args, TFormatSettings::German()), c.german) << c.pattern;
  }
  TFormatSettingsScope german(TFormatSettings::German());
  EXPECT_EQ(Format("%.1f", {0.25}), "0,3");  // the process settings by default
}

TEST(FormatText, WrongPatternsThrow) {
  struct Case { const char* pattern; std::vector<TFormatArg> args; };
  const Case cases[] = {
      {"%d", {1.5}}, {"%f", {1}}, {"%s", {2}}, {"%g", {"a"}}, {"%s %s", {"a"}},
      {"%x", {1}}, {"50%", {}}, {"%.f", {1.0}}, {"%3:s", {"a"}},
  };
  for (const auto& c : cases)
    EXPECT_THROW(Format(c.pattern, c.args), std::invalid_argument) << c.pattern;
}
