#pragma once
// The XML image of a CAD list's own numbers: an element "cadlist" with a "name" attribute and two
// "int" children named "FID" and "FParentID" whose "value" attributes hold the numbers in decimal.
// The entity persistence writes the list's items around it.

#include <string>

#include <pugixml.hpp>

#include "cad/VertexList.h"

namespace korvant {

// Appends the "cadlist" element for aList under aParent and returns it.
pugi::xml_node WriteCADListXml(const TCAD_List& aList, pugi::xml_node aParent, const std::string& aName);
// Reads ID and ParentID from a "cadlist" element; a value that is not a decimal 32-bit integer
// reads as 0. False, and the list unchanged, for any other element.
bool ReadCADListXml(TCAD_List& aList, const pugi::xml_node& aElement);

}  // namespace korvant
