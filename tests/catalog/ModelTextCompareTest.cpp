// Guards the catalogue's text orders: natural order of designations (M8 before M10), the
// material ranking and the case-insensitive order of the base lists' name sorts.
#include <gtest/gtest.h>

#include <string>

#include "catalog/DuebelDBLists.h"
#include "catalog/TextCompare.h"

using namespace korvant;

TEST(ModelTextCompare, NaturalComparison) {
  struct Case { const char* a; const char* b; int expected; };
  const Case cases[] = {
      {"M8", "M10", -1},      {"M10", "M8", 1},
      {"M10", "m10", 0},      // letter case is ignored
      {"12", "12.5", -1},     {"m12", "m12a", -1},
      {"8", "08", 0},         // equal numbers, nothing left
      {"12x", "12y", -1},     // both remainders have one character
      {"12xa", "12ya", 0},    // the character after equal numbers is skipped
      {"", "a", -1},          {"a", "", 1},   {"", "", 0},
      {"abc", "abd", -1},     {"M16", "M16", 0},
      {"Anker 100", "Anker 20", 1},
      // A digit run too long for 64 bits counts as 0.
      {"99999999999999999999", "1", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TDuebelDBUtils::CompareNatural(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(ModelTextCompare, MaterialRanking) {
  struct Case { const char* a; const char* b; int expected; };
  const Case cases[] = {
      {"./A4", "./F", -1},   {"", "./S", 1},      {"Other", "Bst", 0},
      {"./s", "./S", 0},     // the ranking ignores letter case
      {"Bst", "./S", -1},    {"Bst550", "Bst400", 1}, {"./HCR", "Bst400", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TDuebelDBUtils::CompareMaterial(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(TMaterialComparer::CompareResult(c.a, c.b), c.expected);
  }
}

TEST(ModelTextCompare, ComparersOrderAndExactEquality) {
  const TDurchmesserComparer diameters;
  EXPECT_LT(diameters.Compare("M8", "M10"), 0);
  EXPECT_EQ(diameters.Compare("M10", "m10"), 0);
  EXPECT_FALSE(diameters.Equals("M10", "m10"));
  EXPECT_TRUE(diameters.Equals("M10", "M10"));
  EXPECT_EQ(diameters.GetHashCode("M10"), diameters.GetHashCode(std::string("M10")));

  TDurchmesserList list{"M12", "M8", "M16", "M10"};
  list.Sort();
  EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()),
            (std::vector<std::string>{"M8", "M10", "M12", "M16"}));
}

TEST(ModelTextCompare, SortTextMapsLettersToUpperCase) {
  struct Case { const char* a; const char* b; int expected; };
  const Case cases[] = {
      {"deutschland", "DEUTSCHLAND", 0},
      {"Abc", "abd", -1},
      {"ab", "abc", -1},    // a prefix comes first
      // '_' (0x5F) lies between 'Z' and 'a': against upper-case letters it sorts after.
      {"a_", "aa", 1},
      {"Österreich", "Zypern", 1},  // outside A to Z the code decides
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareSortText(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}
