// The "cadlist" element that carries a CAD list's ID and its parent's ID.

#include <gtest/gtest.h>

#include <sstream>

#include "cad/CADListXml.h"

namespace korvant {
namespace {

std::string Text(const pugi::xml_document& doc) {
  std::ostringstream out;
  // Raw output without a declaration adds no line breaks or indentation, so the text can be
  // compared exactly.
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

TEST(CADListXml, WritesTheTwoNumbersAndReadsThemBack) {
  TVertexList list;
  list.SetID(-17);
  // The largest 32-bit value must survive the round trip, as must the negative ID above.
  list.SetParentID(2147483647);
  pugi::xml_document doc;
  WriteCADListXml(list, doc, "Vertices");
  EXPECT_EQ(Text(doc),
            R"(<cadlist name="Vertices"><int name="FID" value="-17"/><int name="FParentID" value="2147483647"/></cadlist>)");
  TVertexList back;
  ASSERT_TRUE(ReadCADListXml(back, doc.first_child()));
  EXPECT_EQ(back.ID(), -17);
  EXPECT_EQ(back.ParentID(), 2147483647);
}

TEST(CADListXml, InvalidNumbersReadAsZeroAndOtherElementsAreRefused) {
  struct Case {
    const char* value;
    int expected;
  };
  // The whole text has to be a number: a leading blank, trailing letters or a fraction give 0, and
  // so does 2147483648, one above the 32-bit maximum.
  const Case cases[] = {{"12", 12}, {"+5", 5}, {"", 0}, {"1x", 0}, {"2147483648", 0}, {" 3", 0}, {"1.5", 0}};
  for (const Case& c : cases) {
    pugi::xml_document doc;
    pugi::xml_node list = doc.append_child("cadlist");
    pugi::xml_node id = list.append_child("int");
    id.append_attribute("name") = "FID";
    id.append_attribute("value") = c.value;
    TVertexList target;
    // The preset 99 separates "read as 0" from "not touched".
    target.SetID(99);
    target.SetParentID(4);
    ASSERT_TRUE(ReadCADListXml(target, list));
    EXPECT_EQ(target.ID(), c.expected) << '"' << c.value << '"';
    EXPECT_EQ(target.ParentID(), 4);  // absent: unchanged
  }
  pugi::xml_document doc;
  // The root is named list, not cadlist, so its FID of 3 must not be taken over.
  doc.load_string(R"(<list><int name="FID" value="3"/></list>)");
  TVertexList target;
  EXPECT_FALSE(ReadCADListXml(target, doc.first_child()));
  EXPECT_EQ(target.ID(), 0);
}

}  // namespace
}  // namespace korvant
