/*
 * Turns CAD values, vertices, vertex lists and face lists into pugixml elements and back. Writers
 * append a typed element to a parent, and the matching readers check the element type before they
 * look at its content. Vertices are put together from the single-field functions, so the names
 * written by XMLWriteVertex and compared in XMLReadVertex have to stay the same. TCADXmlDocument
 * supplies the nodes for reading: it checks the size, parses the text and returns the document
 * element, which stays tied to its FDocument.
 */
#include "cad/entities/CADXml.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "cad/CADListXml.h"

namespace korvant {

namespace {

// A null node has a type of its own and fails the first test, so callers need no separate check.
bool IsElement(const pugi::xml_node& aNode, const char* aName) {
  return aNode.type() == pugi::node_element && std::strcmp(aNode.name(), aName) == 0;
}

pugi::xml_node AddField(pugi::xml_node aParent, const char* aType, const std::string& aName) {
  pugi::xml_node node = aParent.append_child(aType);
  XMLSetNameAttribute(node, aName);
  return node;
}

// from_chars takes no leading plus sign, so one is stepped over. The number must reach the end of
// the text: "12" and "+12" pass, while "12.0", a lone "+" and an empty text fail. aValue may be
// changed even when the result is false, so callers pass a local.
bool ParseInt64(const char* aText, long long& aValue) {
  const char* end = aText + std::strlen(aText);
  const char* first = (*aText == '+') ? aText + 1 : aText;
  if (first == end) return false;
  const auto [ptr, ec] = std::from_chars(first, end, aValue);
  return ec == std::errc() && ptr == end;
}

// NaN fails these comparisons and does not count as zero, so a vertex holding one goes on to
// XMLWritePoint3D and is refused there instead of being left out silently.
bool IsZeroPoint(const TPoint3D& P) {
  return std::fabs(P.x) <= 1e-10 && std::fabs(P.y) <= 1e-10 && std::fabs(P.z) <= 1e-10;
}

}  // namespace

std::string CADXmlFloatText(double aValue) {
  if (!std::isfinite(aValue)) throw std::domain_error("a number that is not finite cannot be written to XML");
  // The shortest text of a double needs at most 24 characters, so the buffer cannot run out and ec
  // needs no check.
  char buffer[64];
  // Without a precision to_chars gives the shortest text that reads back to the same double.
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, aValue);
  return std::string(buffer, ptr);
}

bool CADXmlParseFloat(const char* aText, double& aValue) {
  const char* end = aText + std::strlen(aText);
  const char* first = (*aText == '+') ? aText + 1 : aText;
  if (first == end) return false;
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(first, end, value, std::chars_format::general);
  // from_chars also accepts "inf" and "nan", which the last test turns away. A number too large
  // for a double, such as "1e999", shows in ec.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
  aValue = value;
  return true;
}

// Reads through 64 bits so that the range can be tested by comparison: "2147483648" parses, fails
// the upper bound and leaves aValue alone.
bool CADXmlParseInt(const char* aText, std::int32_t& aValue) {
  long long value = 0;
  if (!ParseInt64(aText, value)) return false;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return false;
  aValue = static_cast<std::int32_t>(value);
  return true;
}

bool CADXmlBoolFromText(const char* aText) {
  for (const char* t : {"True", "Wahr", "Ja", "Yes", "1"})
    if (std::strcmp(aText, t) == 0) return true;
  return false;
}

// An existing attribute is overwritten, not doubled. An empty name does nothing and so does not
// remove an old one.
void XMLSetNameAttribute(pugi::xml_node Node, const std::string& Name) {
  if (!Node || Name.empty()) return;
  pugi::xml_attribute attribute = Node.attribute("name");
  if (!attribute) attribute = Node.append_attribute("name");
  attribute = Name.c_str();
}

void XMLSetEntityKind(pugi::xml_node Node, std::uint8_t Kind) {
  if (!IsElement(Node, cadxml::Entity)) return;
  pugi::xml_attribute attribute = Node.attribute("kind");
  if (!attribute) attribute = Node.append_attribute("kind");
  attribute = std::to_string(Kind).c_str();
}

void XMLWriteInteger(std::int32_t Value, pugi::xml_node Parent, const std::string& Name) {
  AddField(Parent, cadxml::Int, Name).append_attribute("value") = std::to_string(Value).c_str();
}

void XMLWriteBoolean(bool Value, pugi::xml_node Parent, const std::string& Name) {
  AddField(Parent, cadxml::Bool, Name).append_attribute("value") = Value ? "1" : "0";
}

void XMLWriteFloat(pugi::xml_node Parent, const std::string& Name, double Value) {
  // The text is made before the element is added, so the exception for a value that is not finite
  // leaves Parent without a half-written field.
  const std::string text = CADXmlFloatText(Value);
  AddField(Parent, cadxml::Float, Name).append_attribute("value") = text.c_str();
}

void XMLWriteString(const std::string& Value, pugi::xml_node Parent, const std::string& Name) {
  AddField(Parent, cadxml::Str, Name).append_attribute("value") = Value.c_str();
}

// All three texts are made before the node exists, so a coordinate that is not finite leaves
// Parent unchanged. NaN differs from 0.0 and reaches CADXmlFloatText; negative zero equals it, is
// left out and reads back as plain zero.
void XMLWritePoint3D(const TPoint3D& P, pugi::xml_node Parent, const std::string& Name) {
  const std::string x = P.x != 0.0 ? CADXmlFloatText(P.x) : std::string();
  const std::string y = P.y != 0.0 ? CADXmlFloatText(P.y) : std::string();
  const std::string z = P.z != 0.0 ? CADXmlFloatText(P.z) : std::string();
  pugi::xml_node node = AddField(Parent, cadxml::Point3D, Name);
  if (!x.empty()) node.append_attribute("x") = x.c_str();
  if (!y.empty()) node.append_attribute("y") = y.c_str();
  if (!z.empty()) node.append_attribute("z") = z.c_str();
}

// Empty and zero fields are left out. XMLReadVertex then leaves such a field as the target has it,
// so reading should start from a new vertex, as XMLReadVertexList does.
void XMLWriteVertex(const TDWVertex& Vertex, pugi::xml_node Parent, const std::string& Name) {
  pugi::xml_node node = AddField(Parent, cadxml::DWVertex, Name);
  if (!Vertex.handle().empty()) XMLWriteString(Vertex.handle(), node, "FHandle");
  const std::int32_t flags[] = {Vertex.Flag70(), Vertex.Flag71(), Vertex.Flag72(), Vertex.Flag73(), Vertex.Flag74()};
  const char* flagNames[] = {"FFlag70", "FFlag71", "FFlag72", "FFlag73", "FFlag74"};
  for (int i = 0; i < 5; ++i)
    if (flags[i] != 0) XMLWriteInteger(flags[i], node, flagNames[i]);
  const double values[] = {Vertex.Startwidth(), Vertex.Endwidth(), Vertex.Bulge(), Vertex.Tangente()};
  const char* valueNames[] = {"FStartwidth", "FEndwidth", "FBulge", "FTangente"};
  for (int i = 0; i < 4; ++i)
    if (values[i] != 0.0) XMLWriteFloat(node, valueNames[i], values[i]);
  if (!IsZeroPoint(Vertex.P())) XMLWritePoint3D(Vertex.P(), node, "FP");
  if (!IsZeroPoint(Vertex.Extrusion())) XMLWritePoint3D(Vertex.Extrusion(), node, "FExtrusion");
}

pugi::xml_node XMLWriteVertexListHeader(const TVertexList& List, pugi::xml_node Parent, const std::string& Name) {
  return WriteCADListXml(List, Parent, Name);
}

void XMLWriteVertexList(const TVertexList& List, pugi::xml_node Parent, const std::string& Name) {
  pugi::xml_node node = XMLWriteVertexListHeader(List, Parent, Name);
  for (int i = 0; i < List.Count(); ++i) XMLWriteVertex(List.Items(i), node, Name);
}

void XMLWriteFaceList(const TFaceList& Faces, pugi::xml_node Parent, const std::string& Name) {
  pugi::xml_node node = AddField(Parent, cadxml::FaceList, Name);
  for (const TPolyFace& face : Faces) {
    pugi::xml_node faceNode = node.append_child(cadxml::PolyFace);
    const char* names[] = {"nf1", "nf2", "nf3", "nf4"};
    for (std::size_t i = 0; i < 4; ++i)
      faceNode.append_child(names[i]).text() = std::to_string(face.nf[i]).c_str();
  }
}

bool XMLGetNameAttribute(const pugi::xml_node& Node, std::string& Name) {
  // Cleared first, so a failed call leaves no earlier name behind. An attribute that is present
  // but empty still gives true.
  Name.clear();
  if (!Node) return false;
  const pugi::xml_attribute attribute = Node.attribute("name");
  if (!attribute) return false;
  Name = attribute.value();
  return true;
}

bool XMLGetEntityKindValue(const pugi::xml_node& Node, std::int32_t& Kind) {
  if (!IsElement(Node, cadxml::Entity)) return false;
  const pugi::xml_attribute attribute = Node.attribute("kind");
  if (!attribute) return false;
  long long value = 0;
  if (!ParseInt64(attribute.value(), value)) return false;
  // Values outside 32 bits are clamped, not cut: 4294967300 cut to 32 bits would be 4, a valid
  // kind, but clamped it is 2147483647, which XMLGetEntityKind rejects.
  Kind = value < std::numeric_limits<std::int32_t>::min()   ? std::numeric_limits<std::int32_t>::min()
         : value > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                             : static_cast<std::int32_t>(value);
  return true;
}

bool XMLGetEntityKind(const pugi::xml_node& Node, std::uint8_t& Kind) {
  std::int32_t value = 0;
  if (!XMLGetEntityKindValue(Node, value) || value < 0 || value > 255) return false;
  Kind = static_cast<std::uint8_t>(value);
  return true;
}

std::int32_t XMLReadInteger(const pugi::xml_node& Node, std::int32_t Default) {
  if (!IsElement(Node, cadxml::Int)) return Default;
  const pugi::xml_attribute attribute = Node.attribute("value");
  std::int32_t value = 0;
  return attribute && CADXmlParseInt(attribute.value(), value) ? value : Default;
}

bool XMLReadBoolean(const pugi::xml_node& Node, bool Default) {
  if (!IsElement(Node, cadxml::Bool)) return Default;
  const pugi::xml_attribute attribute = Node.attribute("value");
  // The default stands in only for a missing attribute. A text that is present but unknown, such
  // as "true" in lower case, gives false.
  return attribute ? CADXmlBoolFromText(attribute.value()) : Default;
}

double XMLReadFloat(const pugi::xml_node& Node, double Default) {
  if (!IsElement(Node, cadxml::Float)) return Default;
  const pugi::xml_attribute attribute = Node.attribute("value");
  double value = 0.0;
  return attribute && CADXmlParseFloat(attribute.value(), value) ? value : Default;
}

std::string XMLReadString(const pugi::xml_node& Node, const std::string& Default) {
  if (!IsElement(Node, cadxml::Str)) return Default;
  const pugi::xml_attribute attribute = Node.attribute("value");
  return attribute ? std::string(attribute.value()) : Default;
}

TPoint3D XMLReadPoint3D(const pugi::xml_node& Node) {
  if (!IsElement(Node, cadxml::Point3D)) return ZeroPoint3D;
  const auto coordinate = [&Node](const char* aName) {
    // XMLWritePoint3D leaves out zero coordinates, so a missing one has to read as 0. A malformed
    // one does too.
    double value = 0.0;
    const pugi::xml_attribute attribute = Node.attribute(aName);
    return attribute && CADXmlParseFloat(attribute.value(), value) ? value : 0.0;
  };
  return {coordinate("x"), coordinate("y"), coordinate("z")};
}

bool XMLReadVertex(TDWVertex& Vertex, const pugi::xml_node& Node) {
  if (!IsElement(Node, cadxml::DWVertex)) return false;
  // Children are matched by name in any order, and a later duplicate overrides an earlier one. A
  // matched child of the wrong element type still sets its field, because the reader then returns
  // its default. Unknown names are passed over.
  for (pugi::xml_node child : Node.children()) {
    std::string name;
    if (!XMLGetNameAttribute(child, name)) continue;
    if (name == "FHandle") Vertex.Sethandle(XMLReadString(child, ""));
    else if (name == "FFlag70") Vertex.SetFlag70(XMLReadInteger(child, 0));
    else if (name == "FFlag71") Vertex.SetFlag71(XMLReadInteger(child, 0));
    else if (name == "FFlag72") Vertex.SetFlag72(XMLReadInteger(child, 0));
    else if (name == "FFlag73") Vertex.SetFlag73(XMLReadInteger(child, 0));
    else if (name == "FFlag74") Vertex.SetFlag74(XMLReadInteger(child, 0));
    else if (name == "FStartwidth") Vertex.SetStartwidth(XMLReadFloat(child, 0.0));
    else if (name == "FEndwidth") Vertex.SetEndwidth(XMLReadFloat(child, 0.0));
    else if (name == "FBulge") Vertex.SetBulge(XMLReadFloat(child, 0.0));
    else if (name == "FTangente") Vertex.SetTangente(XMLReadFloat(child, 0.0));
    else if (name == "FP") Vertex.SetP(XMLReadPoint3D(child));
    else if (name == "FExtrusion") Vertex.SetExtrusion(XMLReadPoint3D(child));
  }
  return true;
}

bool XMLReadVertexListHeader(TVertexList& List, const pugi::xml_node& Node) {
  if (!IsElement(Node, cadxml::CadList)) return false;
  return ReadCADListXml(List, Node);
}

bool XMLReadVertexList(TVertexList& List, const pugi::xml_node& Node) {
  bool result = XMLReadVertexListHeader(List, Node);
  if (!IsElement(Node, cadxml::CadList)) {
    List.Assign(nullptr);
    return result;
  }
  // Counted before any vertex is created, so an oversized list is refused without first taking
  // memory for its vertices.
  std::size_t count = 0;
  for (pugi::xml_node child : Node.children(cadxml::DWVertex)) {
    (void)child;
    if (++count > CADXmlMaxListItems)
      throw ECADXmlError("a vertex list of more than " + std::to_string(CADXmlMaxListItems) +
                         " vertices is refused");
  }
  TVertexList loaded;
  if (Node.first_child()) {
    result = true;
    for (pugi::xml_node child : Node.children(cadxml::DWVertex)) {
      auto vertex = std::make_unique<TDWVertex>();
      // The read stands left of the && so that it runs even after an earlier failure; otherwise
      // the remaining vertices would be inserted unread.
      result = XMLReadVertex(*vertex, child) && result;
      loaded.Insert(loaded.Count(), std::move(vertex));
    }
  }
  // Handed over in one step at the end, so an exception while vertices are being read does not
  // leave List with only some of them.
  List.Assign(&loaded);
  return result;
}

TPolyFace XMLReadFace(const pugi::xml_node& Node) {
  TPolyFace face;
  if (!IsElement(Node, cadxml::PolyFace) || !Node.first_child()) return face;
  const char* names[] = {"nf1", "nf2", "nf3", "nf4"};
  for (std::size_t i = 0; i < 4; ++i) {
    const pugi::xml_node child = Node.child(names[i]);
    std::int32_t value = 0;
    // A missing or malformed number keeps the value of a fresh TPolyFace.
    if (child && CADXmlParseInt(child.text().get(), value)) face.nf[i] = value;
  }
  return face;
}

void XMLReadFaceList(const pugi::xml_node& Node, TFaceList& Faces) {
  Faces.clear();
  if (!IsElement(Node, cadxml::FaceList) || !Node.first_child()) return;
  std::size_t count = 0;
  // Every child counts as one face, here and in the loop below, which makes count the exact size
  // to reserve. Faces is already empty if the limit throws.
  for (pugi::xml_node child : Node.children()) {
    (void)child;
    if (++count > CADXmlMaxListItems)
      throw ECADXmlError("a face list of more than " + std::to_string(CADXmlMaxListItems) + " faces is refused");
  }
  Faces.reserve(count);
  for (pugi::xml_node child : Node.children()) Faces.push_back(XMLReadFace(child));
}

pugi::xml_node TCADXmlDocument::LoadFromText(const std::string& aText, const std::string& aSourceName) {
  // This check also covers text passed in directly, and a file that has grown between the size
  // query and the read.
  if (aText.size() > CADXmlMaxFileBytes)
    throw ECADXmlError(aSourceName + ": the file is larger than the limit of " +
                       std::to_string(CADXmlMaxFileBytes) + " bytes");
  // parse_default leaves the document type declaration unparsed and resolves no entity.
  const pugi::xml_parse_result result = FDocument.load_buffer(aText.data(), aText.size(), pugi::parse_default);
  if (!result)
    throw ECADXmlError(aSourceName + ": XML error at offset " + std::to_string(result.offset) + ": " +
                       result.description());
  // Parsing has replaced the former content of FDocument, so nodes from an earlier load are no
  // longer valid. A text without a document element is already a parse error in pugixml, so the
  // node returned here is not null.
  return FDocument.document_element();
}

bool TCADXmlDocument::XMLLoadDocumentElement(const std::string& FileName, pugi::xml_node& Element) {
  Element = pugi::xml_node();
  std::error_code ec;
  if (!std::filesystem::exists(FileName, ec)) return false;
  // The size is asked for before the file is opened, so a huge one is not read into memory just to
  // be refused.
  const std::uintmax_t size = std::filesystem::file_size(FileName, ec);
  if (ec) throw ECADXmlError(FileName + ": cannot be read: " + ec.message());
  if (size > CADXmlMaxFileBytes)
    throw ECADXmlError(FileName + ": the file is larger than the limit of " + std::to_string(CADXmlMaxFileBytes) +
                       " bytes");
  // Binary mode keeps line ends as they are, so the offset in a parse error counts the bytes of
  // the file.
  std::ifstream stream(FileName, std::ios::binary);
  if (!stream) throw ECADXmlError(FileName + ": cannot be opened");
  std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  Element = LoadFromText(text, FileName);
  return true;
}

}  // namespace korvant
