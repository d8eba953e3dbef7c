// The JSON parsers of both backends: tolerance rules, numbers, duplicates, round trips.
#include <gtest/gtest.h>

#include <locale.h>
#include <stdlib.h>

#include <limits>
#include <string>

#include "JsonBackends.h"
#include "TempFolder.h"
#include "persist/xPers.h"
#include "persist/xPersBackendJson.h"
#include "persist/xPersBackendJsonJdo.h"

using namespace korvant;

namespace {

// NoObject is a null result without an exception, SyntaxError an EJsonParseError, so the tables
// can tell a quiet refusal from a reported one.
enum class Expect { Object, NoObject, SyntaxError };

// What one backend makes of a text: an object, nothing, or (strict reader only) an exception.
Expect Outcome(const TPersist_Json_Abstract& backend, const std::string& text) {
  try {
    // The tree is only tested for null here. An exception of another type than EJsonParseError
    // passes through and fails the calling test.
    return backend.TryParseJsonObject(text, nullptr) ? Expect::Object : Expect::NoObject;
  } catch (const EJsonParseError&) {
    return Expect::SyntaxError;
  }
}

// EXPECT_TRUE is used because gtest's ASSERT macros need a function returning void. After a failed
// load the test therefore goes on with whatever root holds, which may be null, so callers that
// dereference it at once rely on the text being loadable.
std::unique_ptr<TPersistValue_Object> Load(const TPersist_Json_Abstract& backend, const std::string& text) {
  std::unique_ptr<TPersistValue_Object> root;
  std::string error;
  EXPECT_TRUE(backend.PersistObject_LoadFromJsonString(text, nullptr, root, &error)) << text << ": " << error;
  return root;
}


}  // namespace

TEST(JsonParse, ToleranceOfTheTwoBackends) {
  const std::string bom = "\xEF\xBB\xBF";
  // The json column is for cJson, which the messages call strict, and jdo for cJdo, called
  // tolerant. In this table only cJdo reports SyntaxError; cJson answers the same broken texts
  // with NoObject. The last row passes its length, 9, because a plain literal would end at the NUL
  // and lose the brace behind it.
  struct Case { std::string text; Expect json; Expect jdo; };
  const Case cases[] = {
      {R"({"a":1})", Expect::Object, Expect::Object},
      {" \r\n\t{\"a\":1} \n", Expect::Object, Expect::Object},
      {bom + R"({"a":1})", Expect::Object, Expect::SyntaxError},
      {bom, Expect::NoObject, Expect::SyntaxError},
      {"[1,2]", Expect::NoObject, Expect::NoObject},
      {"[1,", Expect::NoObject, Expect::SyntaxError},
      {R"("abc")", Expect::NoObject, Expect::SyntaxError},
      {"42", Expect::NoObject, Expect::SyntaxError},
      {"", Expect::NoObject, Expect::NoObject},
      {"  \t ", Expect::NoObject, Expect::NoObject},
      {"\x01\x1F{\"a\":1}", Expect::NoObject, Expect::Object},  // leading control bytes
      {R"({"a":1} x)", Expect::NoObject, Expect::SyntaxError},
      {R"({"a":1}{})", Expect::NoObject, Expect::SyntaxError},
      {R"({"a":})", Expect::NoObject, Expect::SyntaxError},
      {R"({"a":1,})", Expect::NoObject, Expect::SyntaxError},
      {R"({"a":tru})", Expect::NoObject, Expect::SyntaxError},
      {R"({"a":"\x"})", Expect::NoObject, Expect::SyntaxError},
      {R"({"a":"\ud800"})", Expect::NoObject, Expect::SyntaxError},  // lone surrogate
      {R"({"a":"open)", Expect::NoObject, Expect::SyntaxError},
      {R"({"a":1.8E308})", Expect::NoObject, Expect::SyntaxError},   // beyond the printed maximum
      {R"({"a":"data:;base64,@@@@"})", Expect::Object, Expect::Object},  // no Base64: stays a string
      {"{\"a\":1 // note\n}", Expect::NoObject, Expect::SyntaxError},  // no comments
      {std::string("{\"a\":1}\0{", 9), Expect::NoObject, Expect::SyntaxError},  // NUL ends nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Outcome(cJson, c.text), c.json) << "strict: " << c.text;
    EXPECT_EQ(Outcome(cJdo, c.text), c.jdo) << "tolerant: " << c.text;
  }
}

TEST(JsonParse, NestingIsCapped) {
  // The object counts as one level, so nested(100) writes 99 array brackets inside it. The depth
  // must be at least 2: with 1 the key has no value, and with 0 the unsigned subtraction wraps.
  auto nested = [](std::size_t depth) {
    return "{\"a\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
  };
  EXPECT_EQ(Outcome(cJson, nested(100)), Expect::Object);
  EXPECT_EQ(Outcome(cJson, nested(cMaxJsonNesting)), Expect::Object);
  // One level past the cap turns the result from an object to null, which pins the limit exactly
  // for cJson.
  EXPECT_EQ(Outcome(cJson, nested(cMaxJsonNesting + 1)), Expect::NoObject);
  EXPECT_EQ(Outcome(cJdo, nested(100000)), Expect::SyntaxError);
}

TEST(JsonParse, IntegerAboveSigned64Bit) {
  // The big value is 2^64 - 1 and the first list item 2^63, one more than a signed 64-bit integer
  // holds. cJson keeps both as doubles. cJdo drops the member and the item, so the list shrinks
  // from two items to one and the 2 moves up to index 0.
  const std::string text = R"({"big":18446744073709551615,"keep":1,"list":[9223372036854775808,2]})";
  auto strict = Load(cJson, text);
  EXPECT_DOUBLE_EQ(strict->Get_Number("big")->Value(), 18446744073709551615.0);
  EXPECT_EQ(strict->Get_Array("list")->Count(), 2u);
  auto tolerant = Load(cJdo, text);
  EXPECT_FALSE(tolerant->HasKey("big"));
  EXPECT_EQ(tolerant->Keys(), (std::vector<std::string>{"keep", "list"}));
  EXPECT_EQ(tolerant->Get_Array("list")->Count(), 1u);
  // The largest signed value and anything beyond 64 bits stay numbers.
  auto edge = Load(cJdo, R"({"max":9223372036854775807,"huge":123456789012345678901234,"neg":-9223372036854775808})");
  EXPECT_EQ(edge->Count(), 3u);
}

TEST(JsonParse, NumbersAtTheEdgeOfTheDoubleRange) {
  const double max = std::numeric_limits<double>::max();
  struct Case { const char* text; double value; };
  // The largest double is about 1.7976931348623157E308. Rounded to 15 digits it becomes
  // 1.79769313486232E308, which lies above it and would overflow in a plain conversion, so the
  // reader has to bring this text back to the maximum. At the other end 1e-400 underflows to zero.
  // For "-0" the comparison does not check the sign, since -0.0 equals 0.0.
  const Case cases[] = {
      {"1.79769313486232E308", max},    // the printed form of the largest double
      {"-1.79769313486232E308", -max},
      {"1.7976931348623157e308", max},
      {"1e-400", 0.0},
      {"4.94065645841247E-324", std::numeric_limits<double>::denorm_min()},
      {"0.1", 0.1},
      {"-0", 0.0},
      {"1E2", 100.0},
  };
  for (const auto& c : cases) {
    auto root = Load(cJson, std::string("{\"n\":") + c.text + "}");
    ASSERT_NE(root->Get_Number("n"), nullptr) << c.text;
    EXPECT_EQ(root->Get_Number("n")->Value(), c.value) << c.text;
  }
}

namespace {

// The German locale (decimal comma) of the C library while it lives, set as a Qt program sets the
// desktop's at start (setlocale). A machine without it compiled gets it made from the locale
// sources into a folder of its own.
class TGermanNumbersScope {
 public:
  // Called with a null locale, setlocale only reports the current name. It is copied into a string
  // because a later setlocale call may overwrite the returned buffer.
  TGermanNumbersScope() : FPrevious(setlocale(LC_ALL, nullptr)) {
    FActive = setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (FActive) return;
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (FFolder.Root / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    // On failure FActive stays false and the locale is unchanged; the test learns of it through
    // Active().
    if (std::system(command.c_str()) != 0) return;
    const char* old = getenv("LOCPATH");
    // The value is copied before setenv, which may invalidate the pointer from getenv. Afterwards
    // old only tells whether the variable was set at all.
    const std::string previous = old ? old : "";
    // The C library looks in LOCPATH for a folder named like the locale, which is why the output
    // folder above is called de_DE.UTF-8. The variable is needed only during the next setlocale
    // call and is then put back.
    setenv("LOCPATH", FFolder.Root.c_str(), 1);
    FActive = setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (old) setenv("LOCPATH", previous.c_str(), 1);
    else unsetenv("LOCPATH");
  }
  // The body runs before the members are destroyed, so the old locale is back before FFolder goes.
  ~TGermanNumbersScope() { setlocale(LC_ALL, FPrevious.c_str()); }
  // A copy would restore the locale a second time, possibly in the middle of another scope.
  TGermanNumbersScope(const TGermanNumbersScope&) = delete;
  TGermanNumbersScope& operator=(const TGermanNumbersScope&) = delete;
  bool Active() const { return FActive; }

 private:
  TTempFolder FFolder{"korvant-locale"};
  std::string FPrevious;
  bool FActive = false;
};

}  // namespace

// A desktop with a decimal comma changes nothing: the file's numbers are JSON's, with a point.
TEST(JsonParse, NumbersReadTheSameUnderADecimalCommaLocale) {
  // The scope lives to the end of the test, so the locale is also restored when an ASSERT returns
  // early.
  const TGermanNumbersScope german;
  ASSERT_TRUE(german.Active()) << "no German locale could be had (scripts/setup installs the locale sources)";
  // This proves the comma is really in force; without it the test could pass under a locale with a
  // point. The std::string makes it compare text, not pointers.
  ASSERT_EQ(localeconv()->decimal_point, std::string(","));
  // A conversion that follows the locale would stop at the point and read 12.5 as 12.
  const std::string text = R"({"a":12.5,"b":-0.125,"c":1.5E-7,"d":1.79769313486232E308,"e":1e-400,"f":650})";
  // The casts give both pointers one type, without which the braced list would not compile.
  for (const TPersist_Json_Abstract* backend : {static_cast<const TPersist_Json_Abstract*>(&cJson),
                                                 static_cast<const TPersist_Json_Abstract*>(&cJdo)}) {
    auto root = Load(*backend, text);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Get_Number("a")->Value(), 12.5);
    EXPECT_EQ(root->Get_Number("b")->Value(), -0.125);
    EXPECT_EQ(root->Get_Number("c")->Value(), 1.5E-7);
    EXPECT_EQ(root->Get_Number("d")->Value(), std::numeric_limits<double>::max());
    EXPECT_EQ(root->Get_Number("e")->Value(), 0.0);
    EXPECT_EQ(root->Get_Number("f")->Value(), 650.0);
  }
}

TEST(JsonParse, DuplicateKeysKeepTheLastAtTheEnd) {
  // The first "a" gives up its place: 3 is found behind "b", not in front of it.
  auto root = Load(cJdo, R"({"a":1,"b":2,"a":3})");
  EXPECT_EQ(root->Keys(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(root->Get_Number("a")->Value(), 3);
}

TEST(JsonParse, KindsAndStrings) {
  auto root = Load(cJson, R"({"s":"x\u00e4\n\"","t":true,"f":false,"z":null,"b":"data:;base64,AAEC","o":{},"a":[]})");
  EXPECT_EQ(root->Get_String("s")->Value(), "x\xC3\xA4\n\"");
  EXPECT_TRUE(root->Get_Boolean("t")->Value());
  EXPECT_FALSE(root->Get_Boolean("f")->Value());
  EXPECT_NE(root->Get_Null("z"), nullptr);
  // Text with the binary prefix stays text; a binary member decodes it when it loads.
  ASSERT_NE(root->Get_String("b"), nullptr);
  EXPECT_EQ(root->Get_String("b")->Value(), "data:;base64,AAEC");
  std::vector<std::uint8_t> bytes;
  TPersist persist;
  EXPECT_TRUE(persist.ToBytesDirect(root->Get_Value("b"), bytes));
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 1, 2}));
  EXPECT_NE(root->Get_Object("o"), nullptr);
  EXPECT_NE(root->Get_Array("a"), nullptr);
}

TEST(JsonParse, NodesBelongToTheGivenContext) {
  // The context is declared before root and so outlives the nodes that point to it.
  TPersistValueContext context;
  auto root = cJdo.TryParseJsonObject(R"({"a":{"b":[1]}})", &context);
  EXPECT_EQ(root->ParentPersist(), &context);
  EXPECT_EQ(root->Get_Object("a")->Get_Array("b")->Get_Number(0)->ParentPersist(), &context);
}

TEST(JsonParse, EverythingPrintedReadsBackToTheSameText) {
  TPersistValue_Object root(nullptr);
  // The length of 20 keeps the leading NUL, at which a plain literal would end as an empty string.
  root.Add_String("controls", std::string("\0\x01\x1F tab\t cr\r \"q\" \\ /", 20));
  root.Add_String("unicode", "Grüße € \xF0\x9F\x98\x80");
  root.Add_Number("third", 1.0 / 3.0);
  root.Add_Number("max", std::numeric_limits<double>::max());
  root.Add_Number("min", -std::numeric_limits<double>::max());
  root.Add_Number("tiny", std::numeric_limits<double>::denorm_min());
  root.Add_Number("big", 1e300);
  root.Add_Binary("bin", std::vector<std::uint8_t>(200, 0x5A));
  auto* list = root.Add_Array("list");
  list->Add_Boolean(false);
  list->Add_Null();
  list->Add_Object()->Add_Array("empty");
  for (auto output : {psoCompact, psoPrettyPrint}) {
    const std::string text = TPersist_Json_Abstract::PrintValue(&root, output);
    for (const TPersist_Json_Abstract* backend : {static_cast<const TPersist_Json_Abstract*>(&cJson),
                                                   static_cast<const TPersist_Json_Abstract*>(&cJdo)}) {
      auto back = Load(*backend, text);
      ASSERT_NE(back, nullptr);
      // Texts are compared, not values, because printing may round: the maximum comes out with 15
      // digits.
      EXPECT_EQ(TPersist_Json_Abstract::PrintValue(back.get(), output), text);
      std::vector<std::uint8_t> bytes;
      TPersist persist;
      EXPECT_TRUE(persist.ToBytesDirect(back->Get_Value("bin"), bytes));
      EXPECT_EQ(bytes, std::vector<std::uint8_t>(200, 0x5A));
    }
  }
}

TEST(JsonParse, StrictReaderReportsWhy) {
  std::unique_ptr<TPersistValue_Object> root;
  std::string error;
  EXPECT_FALSE(cJdo.PersistObject_LoadFromJsonString(R"({"a":)", nullptr, root, &error));
  EXPECT_EQ(root, nullptr);
  EXPECT_NE(error.find("parse error"), std::string::npos) << error;
  // The array is well-formed JSON, so the reason is the kind of root and not a parse error. The
  // error string is shared by all three loads, but each check looks for different words, so a
  // leftover message would not satisfy the next one.
  EXPECT_FALSE(cJson.PersistObject_LoadFromJsonString("[]", nullptr, root, &error));
  EXPECT_NE(error.find("not an object"), std::string::npos) << error;
  EXPECT_FALSE(cJson.PersistObject_LoadFromJsonString("", nullptr, root, &error));
  EXPECT_NE(error.find("empty"), std::string::npos) << error;
}
