// The JSON printers: exact compact and indented text, number format, escaping, binary values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "persist/xPersBackendJsonAbstract.h"

using namespace korvant;

namespace {

// Both helpers return the whole printed text, so the tests compare it character by character,
// blanks and line ends included.
std::string Compact(const TPersistValue& v) { return TPersist_Json_Abstract::PrintValue(&v, psoCompact); }
std::string Pretty(const TPersistValue& v) { return TPersist_Json_Abstract::PrintValue(&v, psoPrettyPrint); }

}  // namespace

TEST(JsonPrinter, OneKeyCompactAndIndented) {
  TPersistValue_Object root(nullptr);
  root.Add_Number("a", 1);
  EXPECT_EQ(Compact(root), "{\"a\":1}");
  // The seven characters are two braces, three for the quoted key, the colon and the digit, so
  // compact text carries no blank and no final line break.
  EXPECT_EQ(Compact(root).size(), 7u);
  // Indented text breaks lines with CR LF, indents two blanks per level and puts a blank on both
  // sides of the colon.
  EXPECT_EQ(Pretty(root), "{\r\n  \"a\" : 1\r\n}");
}

TEST(JsonPrinter, EmptyContainersAndNesting) {
  TPersistValue_Object emptyObject(nullptr);
  TPersistValue_Array emptyArray(nullptr);
  EXPECT_EQ(Compact(emptyObject), "{}");
  EXPECT_EQ(Pretty(emptyObject), "{}");
  EXPECT_EQ(Compact(emptyArray), "[]");
  EXPECT_EQ(Pretty(emptyArray), "[]");

  TPersistValue_Array outer(nullptr);
  outer.Add_Array();
  // The inner array stays on one line because it is empty, while the outer one breaks its lines
  // because it holds an element.
  EXPECT_EQ(Pretty(outer), "[\r\n  []\r\n]");

  TPersistValue_Object root(nullptr);
  // Add_Array returns the new child, which is filled in place. The keys a, c, d, e come out in the
  // order they were added.
  auto* list = root.Add_Array("a");
  list->Add_Number(1);
  list->Add_Object()->Add_Boolean("b", true);
  root.Add_Object("c");
  root.Add_Null("d");
  root.Add_String("e", "x");
  EXPECT_EQ(Compact(root), R"({"a":[1,{"b":true}],"c":{},"d":null,"e":"x"})");
  EXPECT_EQ(Pretty(root),
            "{\r\n"
            "  \"a\" : [\r\n"
            "    1,\r\n"
            "    {\r\n"
            "      \"b\" : true\r\n"
            "    }\r\n"
            "  ],\r\n"
            "  \"c\" : {},\r\n"
            "  \"d\" : null,\r\n"
            "  \"e\" : \"x\"\r\n"
            "}");
  // A null value prints as empty text and does not throw.
  EXPECT_EQ(TPersist_Json_Abstract::PrintValue(nullptr, psoCompact), "");
  // The cast forces an output style other than the two used in this file. The result is empty
  // text, with no fallback to compact or indented form.
  EXPECT_EQ(TPersist_Json_Abstract::PersistObject_SaveToJsonString(
                &root, {pscUncompressed, static_cast<TPersistSaveOutput>(7)}),
            "");
}

TEST(JsonPrinter, SortObjectKeysMetaSortsOnlyThatObject) {
  TPersistValue_Object root(nullptr);
  // The keys make the sort rule visible. "a" before "B" shows that case is ignored, and "item9"
  // before "item10" shows that digits compare as numbers, where a plain text sort would reverse
  // both pairs.
  for (const char* key : {"item10", "item9", "B", "a"}) root.Add_Null(key);
  auto* child = root.Add_Object("child");
  child->Add_Null("z");
  child->Add_Null("y");
  EXPECT_EQ(Compact(root), R"({"item10":null,"item9":null,"B":null,"a":null,"child":{"z":null,"y":null}})");
  // This entry is the one change between the two prints. It sits on root, so child keeps z before
  // y.
  root.Meta_Add("SortObjectKeys", "");
  EXPECT_EQ(Compact(root), R"({"a":null,"B":null,"child":{"z":null,"y":null},"item9":null,"item10":null})");
}

TEST(JsonPrinter, NumbersWithFifteenSignificantDigits) {
  struct Case { double value; const char* text; };
  // A value is rounded to 15 significant digits before its text is formed, and trailing zeros are
  // dropped: 2.2250738585072014E-308 rounds to 2.22507385850720 and prints without the last 0. Up
  // to 15 integer digits stay in fixed notation, so 123456789012345.6 gives 123456789012346, while
  // 1e15 switches to an exponent. Negative zero loses its sign.
  const Case cases[] = {
      {0.1, "0.1"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {1e15, "1E15"},                       // 16 integer digits
      {999999999999999.0, "999999999999999"},
      {999999999999999.5, "1E15"},          // exact tie, rounds away from zero and carries
      {0.000001, "1E-6"},
      {0.00001, "0.00001"},                 // the smallest magnitude in fixed notation
      {0.0000123, "0.0000123"},
      {0.00000999999999999999999, "0.00001"},  // rounds up into fixed notation
      {1.5e-7, "1.5E-7"},
      {1e20, "1E20"},
      {100.0, "100"},
      {0.5, "0.5"},
      {-2.5, "-2.5"},
      {-0.0, "0"},
      {0.0, "0"},
      {0.1 + 0.2, "0.3"},                   // 0.30000000000000004
      {12345678901234567.0, "1.23456789012346E16"},
      // Exactly representable 16-digit ties: half away from zero (ties-to-even would give ...344).
      {1234567890123445.0, "1.23456789012345E15"},
      {-1234567890123445.0, "-1.23456789012345E15"},
      {1234567890123455.0, "1.23456789012346E15"},
      {123456789012345.6, "123456789012346"},
      {std::numeric_limits<double>::max(), "1.79769313486232E308"},
      {-std::numeric_limits<double>::max(), "-1.79769313486232E308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {std::numeric_limits<double>::min(), "2.2250738585072E-308"},  // 2.2250738585072014E-308
      {1e100, "1E100"},
      {-1234.5678, "-1234.5678"},
  };
  for (const auto& c : cases) EXPECT_EQ(TPersist_Json_Abstract::FormatNumber(c.value), c.text) << c.text;
}

TEST(JsonPrinter, NonFiniteNumbersRefuseToPrint) {
  TPersistValue_Object root(nullptr);
  // The cast is unchecked and relies on Add_Number handing back a TPersistValue_Number.
  auto* n = static_cast<TPersistValue_Number*>(root.Add_Number("x", 1));
  for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), std::nan("")}) {
    // SetValue stands outside the EXPECT_THROW, so the node has to accept the value. It is the
    // printing that refuses it.
    n->SetValue(bad);
    EXPECT_THROW(Compact(root), EPersistJsonError);
  }
}

TEST(JsonPrinter, EscapingTouchesOnlyFiveControlsQuoteAndBackslash) {
  struct Case { std::string in; std::string out; };
  // The slash and the UTF-8 bytes of the umlauts and the euro sign pass through unchanged.
  const Case cases[] = {
      {"tab\there", "tab\\there"},
      {"q\"b\\", "q\\\"b\\\\"},
      {"\b\f\n\r", "\\b\\f\\n\\r"},
      {std::string("a\x01z", 3), std::string("a\x01z", 3)},
      {"a/b", "a/b"},
      {"Grüße €", "Grüße €"},
  };
  for (const auto& c : cases) EXPECT_EQ(TPersist_Json_Abstract::EscapeString(c.in), c.out) << c.in;

  TPersistValue_Object root(nullptr);
  // The quote is in the key and the tab in the value, which shows that keys are escaped just as
  // values are.
  root.Add_String("k\"ey", "v\t");
  EXPECT_EQ(Compact(root), "{\"k\\\"ey\":\"v\\t\"}");
}

TEST(JsonPrinter, BinaryAsBase64WithEscapedLineBreaks) {
  TPersistValue_Object root(nullptr);
  // One Base64 line takes 57 bytes, as 57 / 3 * 4 = 76 characters, so 58 bytes is the smallest
  // size that forces a second line. The break between the lines reaches the JSON text as the
  // escapes \r\n.
  root.Add_Binary("b", std::vector<std::uint8_t>(58, 0xFF));
  // 57 bytes of 0xFF are 76 '/' characters; the 58th byte is "/w==".
  const std::string expected = "{\"b\":\"data:;base64," + std::string(76, '/') + "\\r\\n/w==\"}";
  EXPECT_EQ(Compact(root), expected);
}
