// The value tree: key order and ownership, typed accessors, logical key order, Base64.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "persist/xPersValue.h"

using namespace korvant;

namespace {

// Keeps the order of the pairs, so comparing the result checks the sequence as well as the set of
// keys.
std::vector<std::string> KeysOf(const std::vector<TPersistValuePair>& pairs) {
  std::vector<std::string> keys;
  for (const auto& p : pairs) keys.push_back(p.first);
  return keys;
}

// Adds nothing to its base; the context test needs only an object whose address it can recognise.
class TProbeContext : public TPersistValueContext {};

}  // namespace

TEST(ValueTree, AddingUnderAnExistingKeyMovesItToTheEnd) {
  TPersistValue_Object root(nullptr);
  TPersistValue* first = root.Add_Number("a", 1);
  root.Add_Number("b", 2);
  TPersistValue* second = root.Add_Number("a", 3);
  EXPECT_NE(first, second);
  EXPECT_EQ(root.Keys(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(root.Get_Number("a")->Value(), 3);
  // Indexes follow the current key order: with "b" now first, the new "a" node sits at 1.
  EXPECT_EQ(root.GetValueByIndex(1), second);

  // Storing null removes the key.
  EXPECT_EQ(root.Add_PersistValue("b", nullptr), nullptr);
  EXPECT_EQ(root.Count(), 1u);
  EXPECT_FALSE(root.HasKey("b"));

  // Keys are case-sensitive.
  root.Add_String("A", "x");
  // "a" survived the removal of "b", and "A" is stored beside it instead of replacing it.
  EXPECT_EQ(root.Count(), 2u);
  EXPECT_EQ(root.Get_String("A")->Value(), "x");
  EXPECT_EQ(root.Get_String("a"), nullptr);  // a number lives there
}

TEST(ValueTree, ObjectAccessorsByIndexAndKind) {
  TPersistValue_Object root(nullptr);
  root.Add_Number("n", 1.5);
  root.Add_String("s", "text");
  root.Add_Boolean("b", true);
  root.Add_Null("z");
  root.Add_Object("o")->Add_Number("inner", 1);
  root.Add_Array("arr")->Add_Number(2);

  // An object answers an index outside 0 to Count() - 1 with null, or with an empty pair from
  // GetPairByIndex; the array's GetValueByIndex throws instead.
  EXPECT_EQ(root.GetValueByIndex(-1), nullptr);
  EXPECT_EQ(root.GetValueByIndex(static_cast<std::ptrdiff_t>(root.Count())), nullptr);
  const auto missing = root.GetPairByIndex(99);
  EXPECT_TRUE(missing.first.empty());
  EXPECT_EQ(missing.second, nullptr);
  EXPECT_EQ(root.GetPairByKey("s").first, "s");

  EXPECT_EQ(root.Get_String("n"), nullptr);
  EXPECT_EQ(root.GetValueOrDefault("n", "dflt"), "");        // present but not a string
  EXPECT_EQ(root.GetValueOrDefault("s", "dflt"), "text");
  EXPECT_EQ(root.GetValueOrDefault("missing", "dflt"), "dflt");

  // Only direct children count: the numbers inside "o" and "arr" are left out, so "n" is the
  // single hit, and the unfiltered call below finds 6 values rather than 8.
  EXPECT_EQ(root.GetAll_Number(false).size(), 1u);
  EXPECT_EQ(KeysOf(root.GetAllPairs_Object(false)), (std::vector<std::string>{"o"}));
  EXPECT_EQ(root.GetAll_Value(false).size(), 6u);

  std::vector<std::string> iterated;
  for (const auto& [key, value] : root) {
    iterated.push_back(key);
    EXPECT_NE(value, nullptr);
  }
  EXPECT_EQ(iterated, root.Keys());
  // The enumerator starts before the first pair, so MoveNext must succeed once before Current is
  // meaningful. Six pairs give six successful steps, and the seventh call returns false.
  auto e = root.GetEnumerator();
  int steps = 0;
  while (e.MoveNext()) ++steps;
  EXPECT_EQ(steps, 6);
  EXPECT_EQ(e.Current().second, nullptr);  // past the end

  root.Remove("s");
  EXPECT_FALSE(root.HasKey("s"));
  root.Clear();
  EXPECT_EQ(root.Count(), 0u);
}

TEST(ValueTree, ArrayAccessors) {
  TPersistValue_Array arr(nullptr);
  arr.Add_Number(1);
  arr.Add_Object();
  TPersistValue* text = arr.Add_String("x");
  // A null is not stored as an element, so the count stays at the three values added above.
  EXPECT_EQ(arr.Add_PersistValue(nullptr), nullptr);
  EXPECT_EQ(arr.Count(), 3u);

  EXPECT_THROW(arr.GetValueByIndex(-1), std::out_of_range);
  EXPECT_THROW(arr.GetValueByIndex(3), std::out_of_range);
  // The typed getter returns null both for an index past the end and for an element of another
  // kind, as at index 0, where a number lies. Callers cannot tell the two apart.
  EXPECT_EQ(arr.Get_Object(3), nullptr);
  EXPECT_NE(arr.Get_Object(1), nullptr);
  EXPECT_EQ(arr.Get_Object(0), nullptr);
  EXPECT_EQ(arr.GetAll_String().size(), 1u);

  // Removal goes by node address here and by position in Delete. What remains is the number and
  // the object; deleting index 0 then moves the object from 1 to 0.
  arr.Remove(text);
  EXPECT_EQ(arr.Count(), 2u);
  arr.Delete(0);
  EXPECT_NE(arr.Get_Object(0), nullptr);
  EXPECT_THROW(arr.Delete(5), std::out_of_range);
}

TEST(ValueTree, NonFiniteNumbersBecomeNullByDefault) {
  TPersistValue_Object root(nullptr);
  // JSON has no notation for infinity or NaN, so Add_Number creates a null node in their place.
  // Callers must therefore not assume that the returned node is a number.
  EXPECT_EQ(root.Add_Number("inf", std::numeric_limits<double>::infinity())->Kind(), TPersistValueKind::Null);
  EXPECT_EQ(root.Add_Number("nan", std::nan(""))->Kind(), TPersistValueKind::Null);
  EXPECT_EQ(root.Add_Number("one", 1)->Kind(), TPersistValueKind::Number);
}

TEST(ValueTree, NodesRememberTheirContext) {
  TProbeContext context;
  TPersistValue_Object root(&context);
  auto* child = root.Add_Object("c");
  // The context pointer is handed down on every add, so a number two levels below the root still
  // reports the root's context.
  EXPECT_EQ(child->Add_Number("n", 1)->ParentPersist(), &context);
  EXPECT_EQ(root.Add_Array("a")->Add_Null()->ParentPersist(), &context);
}

TEST(ValueTree, NumberTruncationTowardZero) {
  struct Case { double value; std::int64_t expected; };
  // The range check applies to the truncated value: 2147483647.9 lies above the largest 32-bit
  // integer, yet becomes 2147483647 and passes AsInteger.
  const Case cases[] = {{2.7, 2}, {-2.7, -2}, {0.0, 0}, {-0.5, 0}, {2147483647.9, 2147483647}};
  for (const auto& c : cases) {
    EXPECT_EQ(TPersistValue_Number(nullptr, c.value).AsInt64(), c.expected) << c.value;
    EXPECT_EQ(TPersistValue_Number(nullptr, c.value).AsInteger(), c.expected) << c.value;
  }
  // The lower limit itself is still accepted. It is written as a subtraction because 2147483648
  // does not fit an int literal.
  EXPECT_EQ(TPersistValue_Number(nullptr, -2147483648.0).AsInteger(), -2147483647 - 1);
  EXPECT_THROW(TPersistValue_Number(nullptr, 2147483648.0).AsInteger(), std::range_error);
  // 9.3e18 exceeds the 64-bit maximum of about 9.22e18, and NaN has no integer value; both throw
  // instead of reaching a cast with undefined behaviour.
  EXPECT_THROW(TPersistValue_Number(nullptr, 9.3e18).AsInt64(), std::range_error);
  EXPECT_THROW(TPersistValue_Number(nullptr, std::nan("")).AsInt64(), std::range_error);
}

TEST(ValueTree, BinaryValueReplacesTheWholeStream) {
  TPersistValue_Binary bin(nullptr, std::vector<std::uint8_t>(10, 7));
  // Overwriting only the front of the ten bytes would leave seven old ones behind, so the size is
  // checked as well as the content.
  bin.SetValue({1, 2, 3});
  EXPECT_EQ(bin.Stream().size(), 3u);
  EXPECT_EQ(bin.Value(), (std::vector<std::uint8_t>{1, 2, 3}));

  TPersistValue_Object root(nullptr);
  std::istringstream stream("abc");
  stream.get();  // the whole content is taken, whatever the position
  EXPECT_EQ(root.Add_Binary("s", &stream)->Stream().size(), 3u);
  // The cast selects the stream overload; a null stream gives an empty binary value, not a null
  // node.
  EXPECT_TRUE(root.Add_Binary("n", static_cast<std::istream*>(nullptr))->Stream().empty());
  EXPECT_EQ(root.Add_Binary("b", std::string_view("data:;base64,AAEC"))->Value(),
            (std::vector<std::uint8_t>{0, 1, 2}));
}

TEST(ValueTree, MetaEntries) {
  TPersistValue_Object a(nullptr), b(nullptr);
  // The preset text shows that a failed lookup clears the output argument instead of leaving it
  // alone.
  std::string value = "junk";
  EXPECT_FALSE(a.Meta_HasKey("SortObjectKeys"));
  EXPECT_FALSE(a.Meta_TryGetValue("SortObjectKeys", value));
  EXPECT_TRUE(value.empty());
  a.Meta_Add("SortObjectKeys", "1");
  a.Meta_Add("SortObjectKeys", "2");
  EXPECT_TRUE(a.Meta_TryGetValue("SortObjectKeys", value));
  EXPECT_EQ(value, "2");
  b.Meta_Add("other", "x");
  // Assign replaces the whole set and does not merge, so "other" disappears; assigning from null
  // empties the set.
  b.Meta_Assign(&a);
  EXPECT_FALSE(b.Meta_HasKey("other"));
  EXPECT_TRUE(b.Meta_HasKey("SortObjectKeys"));
  b.Meta_Assign(nullptr);
  EXPECT_FALSE(b.Meta_HasKey("SortObjectKeys"));
}

TEST(ValueTree, KeysForValidation) {
  TPersistValue_Object root(nullptr);
  for (const char* key : {"a", "b", "c", "d"}) root.Add_Null(key);
  root.ExcludeKeyFromValidation("b");
  root.ExcludeKeyFromValidation("b");
  std::vector<std::string> keys{"b"};  // an earlier entry: only one occurrence goes
  // The object's keys join the existing list, giving b, a, b, c, d. The exclusion of "b", counted
  // once although made twice, takes out the first b, and "c" goes too. " d" is not trimmed, so it
  // matches nothing and "d" stays.
  root.GetKeysForValidation({"c", " d"}, &keys);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "d"}));
  root.GetKeysForValidation({}, nullptr);  // no list: nothing happens
  root.Clear();
  std::vector<std::string> again{"b"};
  root.UpdateKeysForValidation(&again);  // Clear dropped the exclusions
  EXPECT_EQ(again, (std::vector<std::string>{"b"}));
}

TEST(LogicalOrder, CaseInsensitiveWithNumericDigitRuns) {
  struct Case { const char* a; const char* b; int sign; };
  const Case cases[] = {
      {"Item2", "item10", -1}, {"item10", "Item9", 1}, {"a", "B", -1}, {"abc", "ABC", 0},
      {"x01", "x1", 0},        {"x1y", "x01z", -1},    {"a", "ab", -1}, {"", "", 0},
      {"a99999999999999999999", "a100000000000000000000", -1},  // longer than 64 bits
      {"1", "a", -1},          {"z", "_", 1},           // plain byte order outside letters ('_' is 0x5F)
  };
  for (const auto& c : cases) {
    const int r = CompareLogical(c.a, c.b);
    // Only the sign of the result is compared, since the magnitude is not part of the contract.
    // The swapped call must give the opposite sign, without which sorting by this function would
    // be unreliable.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    const int back = CompareLogical(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
  }
}

TEST(LogicalOrder, SortedAccessorsUseIt) {
  TPersistValue_Object root(nullptr);
  // Plain byte order would give Item1, Item10, item2; the logical order ignores case and compares
  // 2 with 10 as numbers. Unsorted access keeps the order of insertion.
  for (const char* key : {"Item10", "item2", "Item1"}) root.Add_Null(key);
  EXPECT_EQ(KeysOf(root.GetAllPairs_Value(true)), (std::vector<std::string>{"Item1", "item2", "Item10"}));
  EXPECT_EQ(root.GetAll_Value(true)[2], root.Get_Value("Item10"));
  EXPECT_EQ(KeysOf(root.GetAllPairs_Value(false)), (std::vector<std::string>{"Item10", "item2", "Item1"}));
}

TEST(Base64, EncodeAndDecode) {
  // Expected texts from RFC 4648, section 10.
  struct Case { const char* plain; const char* encoded; };
  const Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},      {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    const std::string plain = c.plain;
    const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
    EXPECT_EQ(Base64Encode(bytes, true), c.encoded);
    EXPECT_EQ(Base64Decode(c.encoded), bytes);
    EXPECT_EQ(Base64Decode(std::string("data:;base64,") + c.encoded), bytes);
  }
  EXPECT_EQ(Base64Decode("Zm9vYg"), (std::vector<std::uint8_t>{'f', 'o', 'o', 'b'}));  // no padding
}

TEST(Base64, LineBreakAfterEvery76thCharacter) {
  // 57 bytes make exactly 76 characters; 58 bytes make 80 (19 full groups + one padded group).
  const std::string full = Base64Encode(std::vector<std::uint8_t>(57, 0xFF), true);
  // 57 bytes are 19 groups of three, so 76 characters plus a line break make 78. The break is
  // written even when no text follows it.
  EXPECT_EQ(full.size(), 78u);
  EXPECT_EQ(full.substr(76), "\r\n");
  const std::string longer = Base64Encode(std::vector<std::uint8_t>(58, 0xFF), true);
  EXPECT_EQ(longer.size(), 82u);
  EXPECT_EQ(longer.substr(76, 2), "\r\n");
  // The 58th byte stands alone and yields two characters and two padding signs: 76 + 2 + 4 = 82.
  // The decoder must skip the break to get all 58 bytes back.
  EXPECT_EQ(longer.substr(78), "/w==");
  EXPECT_EQ(Base64Decode(longer), std::vector<std::uint8_t>(58, 0xFF));
}

TEST(Base64, RejectsMalformedText) {
  // In turn: a foreign character, a lone character holding only 6 bits, data after padding, a
  // second text after padding, padding at the front, and a space, which unlike a line break is not
  // skipped.
  for (const char* bad : {"Zm9v!", "Z", "Zm=9", "Zg==Zg==", "=Zg=", "Zm9v Zg=="})
    EXPECT_THROW(Base64Decode(bad), EBase64Error) << bad;
}
