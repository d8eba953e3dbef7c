// Guards the conversions of single values: dates, colours, enumerations, sets, untyped input,
// GUIDs, binary data, arrays and the number text.

#include <cmath>

#include <gtest/gtest.h>

#include "EngineTestTypes.h"

namespace enginetest {
namespace {

// Each test gets a new fixture and so a TPersist with fresh options. Within one test an option
// stays as set until it is changed back.
class ConvertValue : public ::testing::Test {
 protected:

  // The compact text of one converted value.
  template <class T>
  std::string Text(const T& value) {
    // The value is wrapped in an array to get a root for the text, and the brackets are cut off
    // again: "[4,5,6]" inside "[[4,5,6]]" stays whole.
    TPersistValue_Array* array = persist.CreateRootArray();
    array->Add_PersistValue(persist.FromValueOf(value));
    const std::string text = Compact(array);
    return text.substr(1, text.size() - 2);
  }
  // Converts the JSON value (given as text) into a T; false when it does not convert.
  template <class T>
  bool Load(std::string_view json, T& value) {
    // The text is inserted as it is, so string values must bring their own quotes. The tree has to
    // live until TryTo has read the value.
    auto tree = Parse(persist, "{\"v\":" + std::string(json) + "}");
    return persist.TryTo(tree->Get_Value("v"), value);
  }

  TPersist persist;
};

TEST_F(ConvertValue, DatesAndTimes) {
  // Day 45292 is 1 January 2024; 45356 is 5 March 2024 (31 + 29 + 4 days later).
  struct Case {
    double Value;
    const char* Plain;
    const char* Iso;
  };
  // The whole part counts days from 30 December 1899, the fraction is the time: 0.75 * 24 = 18
  // hours. -1.25 is day -1 at 06:00, not 18:00 of the day before. The plain form leaves out a
  // midnight time, the ISO form writes it.
  const Case cases[] = {
      {45356.75, "2024-03-05 18:00:00.000", "2024-03-05T18:00:00.000Z"},
      {45356.0, "2024-03-05", "2024-03-05T00:00:00.000Z"},
      {0.5, "1899-12-30 12:00:00.000", "1899-12-30T12:00:00.000Z"},
      {-1.25, "1899-12-29 06:00:00.000", "1899-12-29T06:00:00.000Z"},  // before day 0 the fraction still is the time
      {45356.0 + 1234.0 / 86400000.0, "2024-03-05 00:00:01.234", "2024-03-05T00:00:01.234Z"},
  };
  for (const auto& c : cases) {
    for (bool iso : {false, true}) {
      persist.Options().PersistDateTimeAsIsoString = iso;
      const std::string expected = std::string("\"") + (iso ? c.Iso : c.Plain) + "\"";
      EXPECT_EQ(Text(TDateTime{c.Value}), expected);
      TDateTime loaded;
      ASSERT_TRUE(Load(expected, loaded)) << expected;
      // 1e-9 days are about 0.09 ms, well below the millisecond the text resolves.
      EXPECT_NEAR(loaded.Value, c.Value, 1e-9) << expected;
    }
  }
  persist.Options().PersistDateTimeAsIsoString = false;
  // The type decides which half is written: TDate drops the time, TTime the day.
  EXPECT_EQ(Text(TDate{45356.75}), "\"2024-03-05\"");
  EXPECT_EQ(Text(TTime{0.75}), "\"18:00:00.000\"");
  TTime time;
  ASSERT_TRUE(Load("\"12:00\"", time));
  EXPECT_DOUBLE_EQ(time.Value, 0.5);
  TDate date;
  ASSERT_TRUE(Load("45356", date));  // a day count
  EXPECT_EQ(date.Value, 45356);

  // ISO texts carry their offset; the result is UTC.
  persist.Options().PersistDateTimeAsIsoString = true;
  // All three are 18:00 UTC: 20:00 less 2 hours, 17:30 plus 30 minutes, and 18:00 itself. Seconds
  // may be missing.
  for (const char* text : {"\"2024-03-05T20:00:00.000+02:00\"", "\"2024-03-05T17:30-00:30\"", "\"2024-03-05T18:00:00Z\""}) {
    TDateTime loaded;
    ASSERT_TRUE(Load(text, loaded)) << text;
    EXPECT_NEAR(loaded.Value, 45356.75, 1e-9) << text;
  }
  // No date: the target stays, and the text routine gives day 0 (or raises when diagnosed).
  TDateTime kept{7};
  // 30 February has the right form but is no date.
  EXPECT_FALSE(Load("\"2024-02-30T00:00:00Z\"", kept));
  EXPECT_EQ(kept.Value, 7);
  EXPECT_EQ(TPersist::TUtils::String_ToDate("no date", &persist), 0);
  persist.Options().Diag_DateTimeConvertError = true;
  EXPECT_THROW(TPersist::TUtils::String_ToDate("no date", &persist), EConvertError);
}

TEST_F(ConvertValue, Colours) {
  struct Case {
    TColor Color;
    const char* Text;
  };
  const Case cases[] = {
      {ColorFromRGB(255, 0, 0), "\"#FF0000\""},
      {ColorFromRGB(0x12, 0x34, 0x56), "\"#123456\""},
      {static_cast<TColor>(static_cast<std::int32_t>(0xFF000005)), "\"#FFFFFF\""},  // the window colour
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.Color), c.Text);
  TColor loaded{};
  ASSERT_TRUE(Load("\"123456\"", loaded));
  EXPECT_EQ(loaded, ColorFromRGB(0x12, 0x34, 0x56));
  // As a number, red is the lowest byte, so 255 is pure red; in the text red comes first.
  ASSERT_TRUE(Load("255", loaded));  // the number form of a colour
  EXPECT_EQ(loaded, ColorFromRGB(255, 0, 0));
  // Five digits, a "#" in the middle and seven digits. A malformed colour raises, whereas most
  // other conversions here just return false.
  for (const char* bad : {"\"#12345\"", "\"12#456\"", "\"#1234567\""}) EXPECT_THROW(Load(bad, loaded), EConvertError) << bad;
}

TEST_F(ConvertValue, Enumerations) {
  EXPECT_EQ(Text(TKind::k_Green), "\"k_Green\"");
  EXPECT_EQ(Text(true), "true");
  // Affects writing only: the names in the cases below are still read while it is off.
  persist.Options().PersistEnumAsString = false;
  EXPECT_EQ(Text(TKind::k_Green), "1");
  struct Case {
    const char* Json;
    bool Ok;
    TKind Kind;
  };
  // Names ignore letter case but not blanks, and a number in quotes is not taken as an ordinal.
  // Fractions are cut, so 1.9 gives 1, and ordinals outside 0 to 2 fail without touching the
  // target.
  const Case cases[] = {
      {"\"K_BLUE\"", true, TKind::k_Blue}, {"2", true, TKind::k_Blue},     {"1.9", true, TKind::k_Green},
      {"3", false, TKind::k_Red},          {"-1", false, TKind::k_Red},    {"\"k_Blue \"", false, TKind::k_Red},
      {"\"2\"", false, TKind::k_Red},      {"true", false, TKind::k_Red},
  };
  for (const auto& c : cases) {
    TKind kind = TKind::k_Red;
    EXPECT_EQ(Load(c.Json, kind), c.Ok) << c.Json;
    EXPECT_EQ(kind, c.Kind) << c.Json;
  }
  // Aliases are written instead of names and read back.
  persist.Options().PersistEnumAsString = true;
  // The alias ties the name and its ordinal 2 to the text "blue". It is set up with names switched
  // on, as it replaces the name in the output.
  persist.EnumerationAliasMap().Add(TypeOf<TKind>(), TPersist::TEnumerationAlias::Create("k_Blue", 2, "blue"));
  EXPECT_EQ(Text(TKind::k_Blue), "\"blue\"");
  TKind kind = TKind::k_Red;
  ASSERT_TRUE(Load("\"blue\"", kind));
  EXPECT_EQ(kind, TKind::k_Blue);
}

TEST_F(ConvertValue, Sets) {
  const TKinds redBlue{TKind::k_Red, TKind::k_Blue};
  EXPECT_EQ(Text(redBlue), "\"[k_Red,k_Blue]\"");
  EXPECT_EQ(Text(TKinds{}), "\"[]\"");
  persist.Options().PersistSetAsArray = true;
  EXPECT_EQ(Text(redBlue), R"(["k_Red","k_Blue"])");
  EXPECT_EQ(Text(TKinds{}), "[]");
  // The array case below is read with this option off, so reading accepts both forms.
  persist.Options().PersistSetAsArray = false;

  struct Case {
    const char* Json;
    TKinds Expected;
  };
  // Brackets are optional and letter case is ignored. An unknown name or an element of the wrong
  // kind is skipped, and the rest still loads.
  const Case cases[] = {
      {"\"[k_Red,k_Blue]\"", redBlue},
      {"\"k_blue,K_RED\"", redBlue},
      {"\"[k_Red, k_Blue]\"", TKinds{TKind::k_Red}},  // the blank makes " k_Blue" no name
      {"\"[]\"", TKinds{}},
      {"\"\"", TKinds{}},
      {R"(["k_Blue",7,"k_Red"])", redBlue},
  };
  for (const auto& c : cases) {
    // Starts with a member that no case expects, so loading must replace the set and not add to
    // it.
    TKinds loaded{TKind::k_Green};
    ASSERT_TRUE(Load(c.Json, loaded)) << c.Json;
    EXPECT_EQ(loaded, c.Expected) << c.Json;
  }
  TKinds kept{TKind::k_Green};
  EXPECT_FALSE(Load(R"({"a":"k_Red"})", kept));  // objects only when loading untyped data
  persist.Options().AllowLoadFromUntyped = true;
  ASSERT_TRUE(Load(R"({"a":"k_Red"})", kept));
  EXPECT_EQ(kept, TKinds{TKind::k_Red});

  // A property's empty set is an empty text.
  TTagged tagged;
  const auto properties =
      TPersistInstanceOptions::Create(pidProperties, pinIncludedNestedInstances, picNeverCreate, pitNeverSaveType);
  // A lone empty set was written as "[]" above; as a property it is "".
  EXPECT_NE(SaveText(tagged, properties).find(R"("Kinds":"")"), std::string::npos);
  tagged.SetKinds(redBlue);
  LoadText(tagged, R"({"Kinds":""})", properties);
  EXPECT_EQ(tagged.GetKinds(), TKinds{});
}

TEST_F(ConvertValue, UntypedInputOnlyWhenAllowed) {
  struct Case {
    const char* Json;
    bool Untyped;
    bool Ok;
    int Value;
  };
  // The start value -1 shows an untouched target. Fractions are cut towards zero, so -12.5 gives
  // -12. null gives 0 even without the option, and 3e9 is refused because it exceeds the int
  // range.
  const Case cases[] = {
      {"\"12.5\"", false, false, -1}, {"\"12.5\"", true, true, 12}, {"\"-12.5\"", true, true, -12},
      {"\"NaN\"", true, false, -1},   {"\"x\"", true, false, -1},   {"null", false, true, 0},
      {"12.9", false, true, 12},      {"3e9", false, false, -1},
  };
  for (const auto& c : cases) {
    persist.Options().AllowLoadFromUntyped = c.Untyped;
    int value = -1;
    EXPECT_EQ(Load(c.Json, value), c.Ok) << c.Json;
    EXPECT_EQ(value, c.Value) << c.Json;
  }
  persist.Options().AllowLoadFromUntyped = true;
  bool flag = true;
  ASSERT_TRUE(Load("\"yes\"", flag));  // every text but "true" is false
  EXPECT_FALSE(flag);
  double number = 0;
  ASSERT_TRUE(Load("\"2.5\"", number));
  EXPECT_EQ(number, 2.5);
  // Only the point is a decimal separator.
  EXPECT_FALSE(Load("\"2,5\"", number));
  std::vector<int> list;
  // Comparing the keys as plain text would put "10" before "2" and give 1, 3, 2.
  ASSERT_TRUE(Load(R"({"10":3,"2":2,"1":1})", list));  // values in logical key order
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
}

TEST_F(ConvertValue, GuidBinaryAndArrays) {
  const TGUID guid{0xA1B2C3D4, 0x0102, 0xFFEE, {0, 1, 2, 3, 4, 5, 6, 0xAB}};
  EXPECT_EQ(Text(guid), "\"{A1B2C3D4-0102-FFEE-0001-0203040506AB}\"");
  // Filled with other values first, so that a load that did nothing would be noticed.
  TGUID loaded{1, 1, 1, {}};
  ASSERT_TRUE(Load("\"{a1b2c3d4-0102-ffee-0001-0203040506ab}\"", loaded));
  EXPECT_EQ(loaded, guid);
  ASSERT_TRUE(Load("\"\"", loaded));  // an empty text is the all-zero GUID
  EXPECT_EQ(loaded, TGUID{});

  // 0xFB 0xFF is "+/8=" in Base64; "data:;base64," marks a binary value in JSON.
  EXPECT_EQ(Text(TBytes{0xFB, 0xFF}), "\"data:;base64,+/8=\"");
  struct Case {
    const char* Json;
    TBytes Bytes;
  };
  // Reading accepts Base64 with or without the marker, and an array of numbers from 0 to 255.
  const Case cases[] = {
      {"\"data:;base64,AQID\"", {1, 2, 3}}, {"\"AQID\"", {1, 2, 3}}, {"[1,2,255]", {1, 2, 255}}, {"\"\"", {}}};
  for (const auto& c : cases) {
    TBytes bytes{9};
    ASSERT_TRUE(Load(c.Json, bytes)) << c.Json;
    EXPECT_EQ(bytes, c.Bytes) << c.Json;
  }
  TBytes kept{9};
  // One number beyond a byte refuses the whole array and leaves the target as it was, unlike the
  // fixed array below, where a bad element only becomes 0.
  EXPECT_FALSE(Load("[1,256]", kept));
  EXPECT_EQ(kept, TBytes{9});

  const std::array<int, 3> triple{4, 5, 6};
  EXPECT_EQ(Text(triple), "[4,5,6]");
  std::array<int, 3> loadedTriple{};
  ASSERT_TRUE(Load(R"([7,"x"])", loadedTriple));  // a bad element gives 0, a missing one too
  EXPECT_EQ(loadedTriple, (std::array<int, 3>{7, 0, 0}));
  EXPECT_EQ(Text(TPoint{0.25, -1}), R"({"X":0.25,"Y":-1})");
}

TEST_F(ConvertValue, NumberTextOfTheUtilities) {
  struct Case {
    double Value;
    const char* Text;
  };
  // At most 15 significant digits are written, which keeps 0.1 short and cuts 1/3 after 15 threes.
  // Very large and very small values take the exponent form.
  const Case cases[] = {{0.1, "0.1"},       {1.0 / 3.0, "0.333333333333333"}, {1e20, "1E20"},
                        {1.5e-7, "1.5E-7"}, {-2.5, "-2.5"},                   {100, "100"}};
  for (const auto& c : cases) EXPECT_EQ(TPersist::TUtils::String_FromDouble(c.Value), c.Text);
  EXPECT_EQ(TPersist::TUtils::String_ToDouble("1.5", nullptr), 1.5);
  // Failure is reported as NaN, not by an exception; NaN is unequal to itself, so it needs isnan.
  EXPECT_TRUE(std::isnan(TPersist::TUtils::String_ToDouble("1,5", nullptr)));
  EXPECT_TRUE(TPersist::TUtils::String_ToBoolean("true"));
  EXPECT_FALSE(TPersist::TUtils::String_ToBoolean("True"));
}

TEST_F(ConvertValue, TypedAccessToChildren) {
  auto tree = Parse(persist, R"({"Item10":10,"item2":"x","Item1":1,"b":true})");
  TValue value;
  // The return value tells only whether the key exists. A caller must also check the value for
  // emptiness to know that it converted.
  EXPECT_TRUE(persist.GetValue(*tree, "item2", TypeOf<int>(), nullptr, value));
  EXPECT_TRUE(value.IsEmpty());  // the key exists, the text does not convert
  EXPECT_FALSE(persist.GetValue(*tree, "none", TypeOf<int>(), nullptr, value));
  EXPECT_EQ(persist.GetValueOrDefault<int>(*tree, "none", 5), 5);
  // The default stands in for a missing key only; a present value that does not convert gives 0,
  // not 5.
  EXPECT_EQ(persist.GetValueOrDefault<int>(*tree, "item2", 5), 0);
  EXPECT_EQ(persist.GetValueOrDefault<std::string>(*tree, "item2", "d"), "x");
  std::vector<int> numbers;
  // Values that do not convert to int are left out, and the rest follow key order: "Item1" before
  // "Item10", although the text has them the other way round.
  for (const auto& v : persist.GetAllValues(*tree, TypeOf<int>(), true)) numbers.push_back(v.AsType<int>());
  EXPECT_EQ(numbers, (std::vector<int>{1, 10}));
  const auto pairs = persist.GetAllPairs(*tree, TypeOf<std::string>(), false);
  // Numbers and booleans are not turned into text, so only "item2" remains.
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].first, "item2");
}

}  // namespace
}  // namespace enginetest
