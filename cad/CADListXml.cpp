/*
 * Saves a list's two numbers as XML and reads them back. Each number goes into a child element of
 * its own that is found again by its name, so order does not matter and unknown children are
 * passed over. A number without such a child keeps the value the list already had.
 */
#include "cad/CADListXml.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace korvant {

namespace {

constexpr const char* ListElement = "cadlist";
constexpr const char* IntElement = "int";

void WriteInt(pugi::xml_node aParent, const char* aName, std::int32_t aValue) {
  pugi::xml_node node = aParent.append_child(IntElement);
  node.append_attribute("name") = aName;
  node.append_attribute("value") = std::to_string(aValue).c_str();
}

// The whole text must be a number: "12a", an empty text and 2147483648 all give 0. A leading plus
// is skipped by hand because std::from_chars accepts only a minus sign.
std::int32_t ParseInt(const char* aText) {
  std::int32_t value = 0;
  const char* end = aText + std::strlen(aText);
  const char* first = (*aText == '+') ? aText + 1 : aText;
  const auto [ptr, ec] = std::from_chars(first, end, value);
  return (ec == std::errc() && ptr == end && first != end) ? value : 0;
}

}  // namespace

pugi::xml_node WriteCADListXml(const TCAD_List& aList, pugi::xml_node aParent, const std::string& aName) {
  pugi::xml_node element = aParent.append_child(ListElement);
  element.append_attribute("name") = aName.c_str();
  WriteInt(element, "FID", aList.ID());
  WriteInt(element, "FParentID", aList.ParentID());
  return element;
}

bool ReadCADListXml(TCAD_List& aList, const pugi::xml_node& aElement) {
  if (std::strcmp(aElement.name(), ListElement) != 0) return false;
  for (pugi::xml_node child : aElement.children(IntElement)) {
    const char* name = child.attribute("name").value();
    const std::int32_t value = ParseInt(child.attribute("value").value());
    if (std::strcmp(name, "FID") == 0)
      aList.SetID(value);
    else if (std::strcmp(name, "FParentID") == 0)
      aList.SetParentID(value);
  }
  return true;
}

}  // namespace korvant
