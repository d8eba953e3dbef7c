// The entity XML vocabulary: typed field elements, number texts independent of the locale, strict
// readers with defaults, vertex and face lists, and the refusal of damaged or oversized files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "cad/entities/CADXml.h"
#include "core/FormatSettings.h"

namespace korvant {
namespace {

// The returned node points into aDoc, so the document must outlive it. Loading again replaces the
// tree and makes nodes from an earlier call invalid.
pugi::xml_node ParseOne(pugi::xml_document& aDoc, const char* aText) {
  EXPECT_TRUE(aDoc.load_string(aText));
  return aDoc.document_element();
}

TEST(CADXml, Point3DWritesOnlyCoordinatesThatAreNotZero) {
  pugi::xml_document doc;
  XMLWritePoint3D({0.0, 2.5, 0.0}, doc, "FP");
  // The element's tag tells the type of the value; the field it belongs to stands in the name
  // attribute.
  const pugi::xml_node node = doc.child("point3d");
  EXPECT_STREQ(node.attribute("name").value(), "FP");
  EXPECT_STREQ(node.attribute("y").value(), "2.5");
  EXPECT_FALSE(node.attribute("x"));
  EXPECT_FALSE(node.attribute("z"));
  // Coordinates without an attribute are read as 0, which is why the writer may leave zeros out.
  const TPoint3D back = XMLReadPoint3D(node);
  EXPECT_EQ(back.x, 0.0);
  EXPECT_EQ(back.y, 2.5);
  EXPECT_EQ(back.z, 0.0);
}

TEST(CADXml, FloatsUseAPointWhateverTheSeparatorsAndReadBackIdentical) {
  // FormatSettings() hands out shared state, so a copy is kept and put back before the remaining
  // checks run.
  const TFormatSettings saved = FormatSettings();
  FormatSettings().DecimalSeparator = ',';
  FormatSettings().ThousandSeparator = '.';
  pugi::xml_document doc;
  XMLWriteFloat(doc, "a", 1.5);
  EXPECT_STREQ(doc.child("float").attribute("value").value(), "1.5");
  FormatSettings() = saved;
  // 0.1 + 0.2 needs 17 significant digits: 15 would not read back to the same double.
  for (double value : {0.1 + 0.2, 1e-300, -123456.789, 5e-324, 1.7976931348623157e308}) {
    // A fresh document for each value, because child("float") returns the first match and would
    // otherwise keep finding an older one.
    pugi::xml_document d;
    XMLWriteFloat(d, "v", value);
    EXPECT_EQ(XMLReadFloat(d.child("float"), 0.0), value) << d.child("float").attribute("value").value();
  }
  // NaN is refused on writing. The reader takes "nan" for no number, so a stored one would
  // silently come back as the default.
  EXPECT_THROW(XMLWriteFloat(doc, "nan", std::numeric_limits<double>::quiet_NaN()), std::domain_error);
}

// Each row's element goes through all three readers, and the fields hold what each must return. At
// most one reader accepts a row; the others give their defaults.
struct TReadCase {
  const char* Xml;
  double Float;
  std::int32_t Int;
  bool Bool;
};

TEST(CADXml, ReadersTakeOnlyTheirOwnElementAndFallBackToTheDefault) {
  // Default float -1, int -1, bool false (the readers' Default argument).
  const TReadCase cases[] = {
      {R"(<float name="a" value="1.25"/>)", 1.25, -1, false},
      {R"(<float name="a" value="1,5"/>)", -1, -1, false},   // comma: no number
      {R"(<float name="a" value="1.5x"/>)", -1, -1, false},  // trailing text
      {R"(<float name="a" value="inf"/>)", -1, -1, false},   // not finite
      {R"(<float name="a" value="nan"/>)", -1, -1, false},
      {R"(<float name="a"/>)", -1, -1, false},               // no value
      {R"(<float name="a" value="1E-5"/>)", 1e-5, -1, false},
      {R"(<int name="a" value="42"/>)", -1, 42, false},      // an int is no float
      {R"(<int name="a" value="4.2"/>)", -1, -1, false},
      {R"(<int name="a" value="2147483648"/>)", -1, -1, false},  // beyond 32 bits
      {R"(<int name="a" value="-2147483648"/>)", -1, -2147483647 - 1, false},
      {R"(<bool name="a" value="1"/>)", -1, -1, true},
      {R"(<bool name="a" value="Ja"/>)", -1, -1, true},
      {R"(<bool name="a" value="Wahr"/>)", -1, -1, true},
      {R"(<bool name="a" value="True"/>)", -1, -1, true},
      {R"(<bool name="a" value="true"/>)", -1, -1, false},   // case-sensitive
      {R"(<bool name="a" value="yes"/>)", -1, -1, false},
      {R"(<str name="a" value="1"/>)", -1, -1, false},
  };
  for (const TReadCase& c : cases) {
    pugi::xml_document doc;
    const pugi::xml_node node = ParseOne(doc, c.Xml);
    // No row stores -1 as its value, so a result of -1 means that the reader fell back to the
    // default.
    EXPECT_EQ(XMLReadFloat(node, -1.0), c.Float) << c.Xml;
    EXPECT_EQ(XMLReadInteger(node, -1), c.Int) << c.Xml;
    EXPECT_EQ(XMLReadBoolean(node, false), c.Bool) << c.Xml;
  }
  pugi::xml_document doc;
  // The type is checked before the value: an int element is not read as a string, although its
  // value is text.
  EXPECT_EQ(XMLReadString(ParseOne(doc, R"(<int name="a" value="x"/>)"), "dflt"), "dflt");
  EXPECT_EQ(XMLReadString(ParseOne(doc, R"(<str name="a" value="x &amp; y"/>)"), "dflt"), "x & y");
  // The x attribute is there, but on an element of the wrong type, so it is ignored and the point
  // stays at the origin.
  EXPECT_EQ(XMLReadPoint3D(ParseOne(doc, R"(<float name="a" x="1"/>)")).x, 0.0);
  // A coordinate with a comma counts as no number and becomes 0, like a missing one.
  EXPECT_EQ(XMLReadPoint3D(ParseOne(doc, R"(<point3d name="a" x="1,5" y="2"/>)")).x, 0.0);
}

TEST(CADXml, NameAndKindAttributes) {
  pugi::xml_document doc;
  std::string name = "old";
  // On failure the name is emptied, so "old" must not survive.
  EXPECT_FALSE(XMLGetNameAttribute(pugi::xml_node(), name));
  EXPECT_EQ(name, "");
  pugi::xml_node entity = doc.append_child("entity");
  // An empty name writes no attribute at all.
  XMLSetNameAttribute(entity, "");
  EXPECT_FALSE(entity.attribute("name"));
  XMLSetEntityKind(entity, 21);
  std::uint8_t kind = 0;
  EXPECT_TRUE(XMLGetEntityKind(entity, kind));
  EXPECT_EQ(kind, 21);
  pugi::xml_node other = doc.append_child("block");
  // The kind is written to entity elements; on a block element the call leaves no attribute.
  XMLSetEntityKind(other, 5);
  EXPECT_FALSE(other.attribute("kind"));
  // 300 does not fit the 8-bit kind, whose largest value is 255. It is refused, not cut down to
  // 44, and unlike the name above the caller's variable keeps its 7.
  entity.attribute("kind") = "300";
  kind = 7;
  EXPECT_FALSE(XMLGetEntityKind(entity, kind));
  EXPECT_EQ(kind, 7);
}

TEST(CADXml, VertexListRoundTripWritesOnlyFieldsThatDifferFromTheDefault) {
  TVertexList list;
  list.SetID(4);
  list.SetParentID(-9);
  // Inserted bare, without the values NewItem sets up; the extrusion checks at the end depend on
  // this difference.
  list.Insert(0, std::make_unique<TDWVertex>());  // only a position at the origin
  TDWVertex& full = list.NewItem();
  full.SetP({1.0, -2.0, 0.0});
  full.Sethandle("1F");
  full.SetFlag70(16);
  full.SetFlag74(3);
  full.SetBulge(0.5);
  full.SetStartwidth(0.25);
  pugi::xml_document doc;
  XMLWriteVertexList(list, doc, "FVertexList");
  const pugi::xml_node cadlist = doc.child("cadlist");
  const pugi::xml_node first = cadlist.child("dwvertex");
  // The list's field name is carried by the vertex elements too, not just by the cadlist.
  EXPECT_STREQ(first.attribute("name").value(), "FVertexList");
  EXPECT_FALSE(first.first_child());  // empty element

  TVertexList back;
  back.NewItem();  // the reader empties the list first
  ASSERT_TRUE(XMLReadVertexList(back, cadlist));
  // The list's own numbers travel with it, negative ones included.
  EXPECT_EQ(back.ID(), 4);
  EXPECT_EQ(back.ParentID(), -9);
  ASSERT_EQ(back.Count(), 2);
  // The test sets no extrusion. The bare vertex must come back with z 0 and the one from NewItem
  // with z 1, so the reader may not give both the same value.
  EXPECT_EQ(back.Items(0).Extrusion().z, 0.0);
  const TDWVertex& v = back.Items(1);
  EXPECT_EQ(v.P().y, -2.0);
  EXPECT_EQ(v.handle(), "1F");
  EXPECT_EQ(v.Flag70(), 16);
  EXPECT_EQ(v.Flag74(), 3);
  EXPECT_EQ(v.Bulge(), 0.5);
  EXPECT_EQ(v.Startwidth(), 0.25);
  EXPECT_EQ(v.Extrusion().z, 1.0);
}

TEST(CADXml, EmptyCadlistAndForeignNodes) {
  pugi::xml_document doc;
  TVertexList list;
  list.NewItem();
  // A cadlist without children is a valid empty list: the reader reports success and the old item
  // is gone.
  EXPECT_TRUE(XMLReadVertexList(list, ParseOne(doc, R"(<cadlist name="x"/>)")));
  EXPECT_EQ(list.Count(), 0);
  list.NewItem();
  // A foreign element is reported as a failure, yet the list is emptied all the same. Callers
  // cannot count on their old items here.
  EXPECT_FALSE(XMLReadVertexList(list, ParseOne(doc, R"(<facelist name="x"/>)")));
  EXPECT_EQ(list.Count(), 0);
  TDWVertex vertex;
  EXPECT_FALSE(XMLReadVertex(vertex, pugi::xml_node()));
}

TEST(CADXml, FaceListsReadNonIntegersAsZero) {
  pugi::xml_document doc;
  const pugi::xml_node node = ParseOne(doc, R"(<facelist name="f">
      <polyface><nf1>1</nf1><nf2>-2</nf2><nf3>x</nf3></polyface>
      <polyface/>
      <other><nf1>5</nf1></other></facelist>)");
  TFaceList faces;
  XMLReadFaceList(node, faces);
  // Each child element yields a face whatever its tag, so positions are kept. The foreign one
  // becomes a face of zeros and its 5 is not read.
  ASSERT_EQ(faces.size(), 3u);
  // The third number is no integer and the fourth is missing; both end as 0 while the numbers
  // beside them are kept.
  EXPECT_EQ(faces[0].nf, (std::array<std::int32_t, 4>{1, -2, 0, 0}));
  EXPECT_EQ(faces[1].nf, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(faces[2].nf, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
  TFaceList written{{{{1, 2, 3, 4}}}};
  pugi::xml_document out;
  XMLWriteFaceList(written, out, "f");
  // The vector still holds three faces from the first read; a size of 1 afterwards shows that the
  // reader replaces them.
  XMLReadFaceList(out.child("facelist"), faces);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0].nf[3], 4);
}

TEST(CADXml, HugeListsAreRefusedNamingTheLimit) {
  std::string text = "<cadlist name=\"x\">";
  text.reserve(10'000'100);
  // The loop runs up to and including the limit, which gives one item too many, the smallest list
  // that must be refused.
  for (std::size_t i = 0; i <= CADXmlMaxListItems; ++i) text += "<dwvertex/>";
  text += "</cadlist>";
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(text.c_str()));
  TVertexList list;
  list.NewItem();
  try {
    // The refusal has to leave the target untouched, in contrast to a foreign element, which
    // empties it. The item added above is there to show this.
    XMLReadVertexList(list, doc.document_element());
    FAIL() << "no error";
  } catch (const ECADXmlError& e) {
    EXPECT_NE(std::string(e.what()).find("1000000"), std::string::npos) << e.what();
  }
  EXPECT_EQ(list.Count(), 1);  // as before
}

TEST(CADXml, DocumentFilesMissingDamagedOrTooLarge) {
  // The process id in the folder name keeps test runs at the same time from sharing files.
  const auto folder = std::filesystem::temp_directory_path() / ("cadxml_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  TCADXmlDocument document;
  // The element starts as a real node, so that finding it null after the failed load proves that
  // the loader reset it.
  pugi::xml_node element = document.Document();
  // A missing file is an ordinary result, returned as false; damaged and oversized files throw
  // instead.
  EXPECT_FALSE(document.XMLLoadDocumentElement((folder / "missing.xml").string(), element));
  EXPECT_FALSE(element);

  const auto good = folder / "good.xml";
  // The temporary stream is closed at the end of the statement, so the file is complete before it
  // is loaded.
  std::ofstream(good) << R"(<?xml version="1.0"?><block name="b"><entitylist/></block>)";
  ASSERT_TRUE(document.XMLLoadDocumentElement(good.string(), element));
  EXPECT_STREQ(element.name(), "block");

  const auto truncated = folder / "truncated.xml";
  // Three elements are left open, so the text ends where closing tags are due. The error must name
  // the file and the position.
  std::ofstream(truncated) << R"(<block name="b"><entitylist><entity kind="1">)";
  try {
    document.XMLLoadDocumentElement(truncated.string(), element);
    FAIL() << "no error";
  } catch (const ECADXmlError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("truncated.xml"), std::string::npos) << message;
    EXPECT_NE(message.find("offset"), std::string::npos) << message;
  }

  // An entity declared in a document type is never resolved: the reference stays text.
  const auto entityRef = folder / "entity.xml";
  std::ofstream(entityRef) << R"(<!DOCTYPE b [<!ENTITY x SYSTEM "file:///etc/passwd">]><b>&x;</b>)";
  ASSERT_TRUE(document.XMLLoadDocumentElement(entityRef.string(), element));
  EXPECT_STREQ(element.text().get(), "&x;");

  const auto huge = folder / "huge.xml";
  {
    // The stream lives in its own block so that it is flushed and closed before the loader looks
    // at the file.
    std::ofstream out(huge, std::ios::binary);
    out << "<block>";
    const std::string chunk(1 << 20, ' ');
    // 70 chunks of 1,048,576 bytes and 15 bytes of tags make 73,400,335 bytes, above the limit of
    // 67,108,864 (64 times 1,048,576). The content is well-formed, so size is the only ground for
    // refusal.
    for (int i = 0; i < 70; ++i) out << chunk;
    out << "</block>";
  }
  try {
    document.XMLLoadDocumentElement(huge.string(), element);
    FAIL() << "no error";
  } catch (const ECADXmlError& e) {
    EXPECT_NE(std::string(e.what()).find("67108864"), std::string::npos) << e.what();
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace korvant
