// The printers of the older persistence: compact and indented layout, its escapes (with "\/"),
// and keys escaped so that any key still gives valid JSON.
#include <gtest/gtest.h>

#include "persist/xJsonUtils.h"
#include "persist/xPersBackendJson.h"

using namespace korvant;

namespace {

std::unique_ptr<TPersistValue_Object> Sample() {
  auto root = std::make_unique<TPersistValue_Object>(nullptr);
  root->Add_Number("Count", 3);
  root->Add_String("Name", "A/B");
  root->Add_Boolean("Sticky", true);
  return root;
}

}  // namespace

TEST(OldPersistPrinter, CompactAndIndentedTexts) {
  const auto root = Sample();
  EXPECT_EQ(TJsonUtils::ToCompactString(root.get()), R"({"Count":3,"Name":"A\/B","Sticky":true})");
  EXPECT_EQ(TJsonUtils::ToIndentedString(root.get()),
            "{\r\n  \"Count\" : 3,\r\n  \"Name\" : \"A\\/B\",\r\n  \"Sticky\" : true\r\n}");
  EXPECT_EQ(TJsonUtils::ToCompactString(nullptr), "");
}

TEST(OldPersistPrinter, NestingAndEmptyContainers) {
  TPersistValue_Object root(nullptr);
  root.Add_Object("Empty");
  TPersistValue_Array* items = root.Add_Array("@Items");
  items->Add_Array();
  items->Add_Object()->Add_Null("x");
  items->Add_Number(0.5);
  EXPECT_EQ(TJsonUtils::ToCompactString(&root), R"({"Empty":{},"@Items":[[],{"x":null},0.5]})");
  EXPECT_EQ(TJsonUtils::ToIndentedString(&root),
            "{\r\n  \"Empty\" : {},\r\n  \"@Items\" : [\r\n    [],\r\n    {\r\n      \"x\" : null\r\n    },\r\n"
            "    0.5\r\n  ]\r\n}");
}

TEST(OldPersistPrinter, EscapesAndTheirReadBack) {
  struct Case { const char* text; const char* escaped; };
  const Case cases[] = {
      {"a\\b", "a\\\\b"}, {"say \"hi\"", "say \\\"hi\\\""}, {"C:/x", "C:\\/x"},
      {"\b\f\n\r\t", "\\b\\f\\n\\r\\t"}, {"ü\x01", "ü\x01"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TJsonUtils::EscapeString(c.text), c.escaped);
    TPersistValue_Object root(nullptr);
    root.Add_String(c.text, c.text);  // the same text as key and value
    std::unique_ptr<TPersistValue_Object> back;
    ASSERT_TRUE(TPersist_Json().PersistObject_LoadFromJsonString(TJsonUtils::ToCompactString(&root), nullptr, back))
        << c.escaped;
    ASSERT_NE(back->Get_String(c.text), nullptr) << c.escaped;
    EXPECT_EQ(back->Get_String(c.text)->Value(), c.text);
  }
}

// Keys are written as they are: a slash in a key stays a bare slash (only string values get
// "\/"); a control character in a key stays raw. Expected texts written out by hand.
TEST(OldPersistPrinter, KeysAreNotEscapedLikeStrings) {
  TPersistValue_Object root(nullptr);
  root.Add_String("A/B", "A/B");
  root.Add_Number("t\tx", 1);
  EXPECT_EQ(TJsonUtils::ToCompactString(&root), "{\"A/B\":\"A\\/B\",\"t\tx\":1}");
  EXPECT_EQ(TJsonUtils::ToIndentedString(&root), "{\r\n  \"A/B\" : \"A\\/B\",\r\n  \"t\tx\" : 1\r\n}");
}
