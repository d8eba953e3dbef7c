#pragma once
// The XML vocabulary of entities, entity lists and blocks: one element per object, one typed
// child per field ("int", "bool", "float", "str", "point3d") carrying the field's name and value,
// vertex lists ("cadlist" with "dwvertex" children) and face lists ("facelist" with "polyface").
// Readers never fail on a missing or malformed value: each has a default. Numbers are written
// with '.' whatever the locale, floats as the shortest text that reads back identical.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <pugixml.hpp>

#include "cad/CADTypes.h"
#include "cad/VertexList.h"
#include "core/CADPoints.h"

namespace korvant {

// Limits on outside XML: a file, a list of entities, a vertex or face list above them is refused.
inline constexpr std::uintmax_t CADXmlMaxFileBytes = 64u * 1024u * 1024u;
inline constexpr std::size_t CADXmlMaxListItems = 1000000;

// A file that cannot be read as entity XML: the message names the file, the offset and the cause.
class ECADXmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Element names of the vocabulary.
namespace cadxml {
inline constexpr const char* Entity = "entity";
inline constexpr const char* EntityList = "entitylist";
inline constexpr const char* Block = "block";
inline constexpr const char* BlockList = "blocklist";
inline constexpr const char* Int = "int";
inline constexpr const char* Bool = "bool";
inline constexpr const char* Float = "float";
inline constexpr const char* Str = "str";
inline constexpr const char* Point3D = "point3d";
inline constexpr const char* CadList = "cadlist";
inline constexpr const char* DWVertex = "dwvertex";
inline constexpr const char* FaceList = "facelist";
inline constexpr const char* PolyFace = "polyface";
}  // namespace cadxml

// Number texts: '.' as decimal separator, no thousands separators. A float text is the shortest
// that reads back to the same double; non-finite values have no text (the writers refuse them).
std::string CADXmlFloatText(double aValue);
// The whole text must be the number; infinities and NaN are no numbers.
bool CADXmlParseFloat(const char* aText, double& aValue);
bool CADXmlParseInt(const char* aText, std::int32_t& aValue);
// "True", "Wahr", "Ja", "Yes" and "1" (case-sensitive) are true; every other text is false.
bool CADXmlBoolFromText(const char* aText);

void XMLSetNameAttribute(pugi::xml_node Node, const std::string& Name);
void XMLSetEntityKind(pugi::xml_node Node, std::uint8_t Kind);

void XMLWriteInteger(std::int32_t Value, pugi::xml_node Parent, const std::string& Name);
void XMLWriteBoolean(bool Value, pugi::xml_node Parent, const std::string& Name);
// Throws std::domain_error for a value that is not finite: no file gets "nan" or "inf".
void XMLWriteFloat(pugi::xml_node Parent, const std::string& Name, double Value);
void XMLWriteString(const std::string& Value, pugi::xml_node Parent, const std::string& Name);
// Only the coordinates that are not zero are written.
void XMLWritePoint3D(const TPoint3D& P, pugi::xml_node Parent, const std::string& Name);
void XMLWriteVertex(const TDWVertex& Vertex, pugi::xml_node Parent, const std::string& Name);
pugi::xml_node XMLWriteVertexListHeader(const TVertexList& List, pugi::xml_node Parent, const std::string& Name);
void XMLWriteVertexList(const TVertexList& List, pugi::xml_node Parent, const std::string& Name);
// Follows the reader's format: "polyface" children with "nf1" … "nf4" text elements.
void XMLWriteFaceList(const TFaceList& Faces, pugi::xml_node Parent, const std::string& Name);

bool XMLGetNameAttribute(const pugi::xml_node& Node, std::string& Name);
// False, and Kind unchanged, unless the node is an "entity" with a decimal "kind" from 0 to 255.
bool XMLGetEntityKind(const pugi::xml_node& Node, std::uint8_t& Kind);
// The raw "kind" of an "entity" as an integer of any size; false without one.
bool XMLGetEntityKindValue(const pugi::xml_node& Node, std::int32_t& Kind);

std::int32_t XMLReadInteger(const pugi::xml_node& Node, std::int32_t Default);
bool XMLReadBoolean(const pugi::xml_node& Node, bool Default);
double XMLReadFloat(const pugi::xml_node& Node, double Default);
std::string XMLReadString(const pugi::xml_node& Node, const std::string& Default);
TPoint3D XMLReadPoint3D(const pugi::xml_node& Node);
bool XMLReadVertex(TDWVertex& Vertex, const pugi::xml_node& Node);
bool XMLReadVertexListHeader(TVertexList& List, const pugi::xml_node& Node);
// Throws ECADXmlError for a list of more than CADXmlMaxListItems vertices (the list is then as
// before).
bool XMLReadVertexList(TVertexList& List, const pugi::xml_node& Node);
// Throws ECADXmlError for more than CADXmlMaxListItems faces.
void XMLReadFaceList(const pugi::xml_node& Node, TFaceList& Faces);
// A vertex number that is no integer reads as 0.
TPolyFace XMLReadFace(const pugi::xml_node& Node);

// An XML file read for its document element. No DTD is processed and no entity is resolved.
class TCADXmlDocument {
 public:
  // False and a null element when the file does not exist (symbolic links followed). Throws
  // ECADXmlError for a file over CADXmlMaxFileBytes, one that cannot be read, and a parse error
  // (file, byte offset and cause in the message).
  bool XMLLoadDocumentElement(const std::string& FileName, pugi::xml_node& Element);
  // The same on text in memory; aSourceName stands for the file in messages.
  pugi::xml_node LoadFromText(const std::string& aText, const std::string& aSourceName);
  pugi::xml_document& Document() { return FDocument; }

 private:
  pugi::xml_document FDocument;
};

}  // namespace korvant
