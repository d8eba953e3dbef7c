// The shared helpers: tolerant comparison, number text, stable sorting, UTF conversion, assertions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/FloatCompare.h"
#include "core/FormatSettings.h"
#include "core/KorvantAssert.h"
#include "core/MergeSort.h"
#include "core/TextUtils.h"

using namespace korvant;

// The allowed gap grows with the values but never falls below 1e-12. At 1e6 it is 1e6 * 1e-12 =
// 1e-6, so 0.9e-6 passes and 1.1e-6 doesn't; next to 0 the relative part vanishes and the floor
// decides.
TEST(FloatCompare, DefaultTolerancesAreRelativeWithAbsoluteFloor) {
  struct Case { double a, b; bool same; };
  const Case cases[] = {
      {1.0, 1.0 + 0.9e-12, true},   {1.0, 1.0 + 1.1e-12, false},
      {1e6, 1e6 + 0.9e-6, true},    {1e6, 1e6 + 1.1e-6, false},   // relative part
      {0.0, 0.9e-12, true},         {0.0, 1.1e-12, false},        // absolute floor
      {-5.0, 5.0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameValue(c.a, c.b), c.same) << c.a << " vs " << c.b;
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(SameValue(inf, inf));  // inf - inf is NaN: two infinities are never "the same"
  // An explicit tolerance takes the place of the default: the gap of 0.05 lies within 0.1.
  EXPECT_TRUE(SameValue(1.0, 1.05, 0.1));
}

TEST(FloatCompare, IsZeroAndCompareValue) {
  // The limit itself still counts as zero, here and with the explicit 0.5 below.
  EXPECT_TRUE(IsZero(1e-12));
  EXPECT_FALSE(IsZero(2e-12));
  EXPECT_TRUE(IsZero(0.5, 0.5));
  EXPECT_TRUE(IsZero(1e-16L));
  EXPECT_FALSE(IsZero(1e-15L));  // the 80-bit form is tighter
  // The comparison is tolerant as well: a gap of 1e-13 gives 0, not -1.
  EXPECT_EQ(CompareValue(1.0, 1.0 + 1e-13), 0);
  EXPECT_EQ(CompareValue(1.0, 2.0), -1);
  EXPECT_EQ(CompareValue(2.0, 1.0), 1);
}

// Rounding goes by the double as stored, not by the decimal text in the source. So 0.125, which is
// exact in binary, rounds up to 0.13, while 1.005 stays at 1.00.
TEST(FormatSettings, FixedRoundsHalfAwayFromZeroOnTheExactValue) {
  struct Case { double value; int decimals; bool thousands; const char* english; const char* german; };
  const Case cases[] = {
      {2.5, 0, false, "3", "3"},
      {-2.5, 0, false, "-3", "-3"},
      {0.125, 2, false, "0.13", "0,13"},          // exact tie in binary
      {1.005, 2, false, "1.00", "1,00"},          // 1.005 is stored just below the tie
      {-1234.567, 2, false, "-1234.57", "-1234,57"},
      {-1234.567, 2, true, "-1,234.57", "-1.234,57"},
      {1234.5, 1, true, "1,234.5", "1.234,5"},
      {999999.5, 0, true, "1,000,000", "1.000.000"},
      {999999.995, 2, true, "999,999.99", "999.999,99"},  // stored as 999999.99499999...
      {-0.001, 2, false, "0.00", "0,00"},         // no "-0.00"
      {123.0, 0, true, "123", "123"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals, c.thousands, TFormatSettings::English()), c.english);
    EXPECT_EQ(FormatFixed(c.value, c.decimals, c.thousands, TFormatSettings::German()), c.german);
  }
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 2), "∞");
  // The largest double is about 1.8e308, which has 309 digits before the point. All of them must
  // be written, with no exponent and no cut.
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::max(), 0).size(), 309u);
}

TEST(FormatSettings, ScopeSwitchesAndRestoresTheProcessSettings) {
  {
    // The calls in this block pass no settings and therefore use the process-wide ones, which the
    // scope replaces until the block ends.
    TFormatSettingsScope german(TFormatSettings::German());
    EXPECT_EQ(FormatFixed(1.5, 1), "1,5");
    EXPECT_EQ(TryStrToFloat("1,5"), 1.5);
    // Under German settings the point is no decimal separator, so the text is rejected rather than
    // read as 1.5 or 15.
    EXPECT_EQ(TryStrToFloat("1.5"), std::nullopt);
  }
  // Relies on the process settings having had a point before the scope was opened.
  EXPECT_EQ(FormatSettings().DecimalSeparator, '.');
  EXPECT_EQ(FormatShortest(0.1), "0.1");
}

TEST(FormatSettings, ParsingAcceptsOnlyWholeNumbers) {
  const auto en = TFormatSettings::English();
  EXPECT_EQ(TryStrToFloat(" 1e3 ", en), 1000.0);
  EXPECT_EQ(TryStrToFloat("+2.25", en), 2.25);
  EXPECT_EQ(TryStrToFloat("-0.5", en), -0.5);
  // The text must be a number from end to end, apart from blanks around it as in " 1e3 ". "1,5"
  // fails because the comma is not the English decimal separator.
  for (const char* bad : {"", "abc", "1.5x", "1,5", "--1"}) EXPECT_EQ(TryStrToFloat(bad, en), std::nullopt) << bad;
  EXPECT_EQ(TryStrToInt("42"), 42);
  EXPECT_EQ(TryStrToInt("-7"), -7);
  EXPECT_EQ(TryStrToInt("4.2"), std::nullopt);
}

TEST(MergeSort, StableAndSafeWithATolerantComparator) {
  struct Item { double key; int order; };
  std::vector<Item> items;
  // Tolerant equality is not transitive: 0, 0.6, 1.2 with eps 0.7 chain into one "equal" group.
  for (int i = 0; i < 200; ++i) items.push_back({(i * 37 % 11) * 0.6, i});
  std::vector<Item> exact = items;
  // With such a comparator no single order is right, so only the number of elements is checked
  // afterwards.
  StableMergeSort(items, [](const Item& a, const Item& b) { return CompareValue(a.key, b.key, 0.7); });
  ASSERT_EQ(items.size(), 200u);
  // The default tolerance is far below the key spacing of 0.6, so this comparator orders the keys
  // properly. The 200 items share 11 keys, which gives plenty of ties.
  StableMergeSort(exact, [](const Item& a, const Item& b) { return CompareValue(a.key, b.key); });
  for (std::size_t i = 1; i < exact.size(); ++i) {
    ASSERT_LE(exact[i - 1].key, exact[i].key);
    if (exact[i - 1].key == exact[i].key) {
      // Items with equal keys must keep their order of insertion; this is the check for stability.
      ASSERT_LT(exact[i - 1].order, exact[i].order);
    }
  }
  // A comparator that lies (always "less") must still terminate and keep every element.
  std::vector<int> v = {5, 3, 9, 1};
  StableMergeSort(v, [](int, int) { return -1; });
  // The order after the lying comparator means nothing, so the values are sorted again to compare
  // just the contents.
  std::sort(v.begin(), v.end());
  EXPECT_EQ(v, (std::vector<int>{1, 3, 5, 9}));
}

TEST(TextUtils, Utf16RoundTripAndLengths) {
  const std::string text = "mm² kgf·m °C 𝄞";
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
  // Counts UTF-16 units, not bytes: "mm²" takes four bytes in UTF-8 but three units.
  EXPECT_EQ(Utf16Length("mm²"), 3u);
  EXPECT_EQ(Utf16Length("𝄞"), 2u);  // a surrogate pair
  // The byte FF can't occur in UTF-8 and becomes the replacement character, while its neighbours
  // survive. The literal is split because the hex escape would otherwise take in the b.
  EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
  EXPECT_TRUE(IsValidUtf8("Dübel"));
  EXPECT_FALSE(IsValidUtf8("D\xFC" "bel"));
  EXPECT_EQ(Cp1252ToUtf8("D\xFC" "bel \x80"), "Dübel €");
}

TEST(TextUtils, AsciiCaseOnly) {
  // The ü stays small because letters outside ASCII are left alone.
  EXPECT_EQ(UpperCaseAscii("dübel"), "DüBEL");
  EXPECT_TRUE(SameTextAscii("Column", "COLUMN"));
  // Compared by raw bytes the result would be the opposite, since a small a sorts after a capital
  // A.
  EXPECT_LT(CompareTextAscii("abc", "ABD"), 0);
  EXPECT_GT(CompareTextAscii("abcd", "ABC"), 0);
  EXPECT_EQ(Trim("\t a b \r\n"), "a b");
}

TEST(KorvantAssert, ThrowsWithMessageFileAndLine) {
  try {
    KORVANT_ASSERT(1 + 1 == 3, "arithmetic broke");
    FAIL() << "no throw";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message(), "arithmetic broke");
    // Searches for the file name only, as the compiler may put a path in front of it.
    EXPECT_NE(e.File().find("CoreHelpersTest.cpp"), std::string::npos);
    EXPECT_GT(e.Line(), 0);
  }
}
