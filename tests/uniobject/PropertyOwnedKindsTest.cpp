// Error, graphic-link, image, stream and choice kinds: creation by kind, texts, copies, defaults,
// the picture and stream records and the records of the format versions.
#include <gtest/gtest.h>

#include <typeinfo>

#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyOwnedKinds.h"
#include "uniobject/UniversalList.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

// Saves the list at the version and reads it back; the whole image must be consumed.
std::unique_ptr<TPropertyList> OwnedRoundTrip(const TPropertyList& aList, int aVersion) {
  TUniMemoryStream stream;
  aList.SaveTo_Stream(stream, aVersion);
  // LoadFrom_Stream does not read the one-byte tag itself, so reading starts at 1 and not at 0.
  stream.SetPosition(1);  // behind the section tag
  auto back = std::make_unique<TPropertyList>();
  // EXPECT is used because the ASSERT macros of gtest leave the function with a plain return,
  // which does not compile where a value has to be returned.
  EXPECT_TRUE(back->LoadFrom_Stream(stream, aVersion)) << aVersion;
  // Leftover bytes reveal a reader that stops short of what the writer produced, even when all
  // compared fields happen to agree.
  EXPECT_EQ(stream.BytesLeft(), 0u) << aVersion;
  return back;
}

std::unique_ptr<TPropertyList_Short> OwnedRoundTrip(const TPropertyList_Short& aList, int aVersion) {
  TUniMemoryStream stream;
  aList.SaveTo_Stream(stream, aVersion);
  stream.SetPosition(1);
  auto back = std::make_unique<TPropertyList_Short>();
  EXPECT_TRUE(back->LoadFrom_Stream(stream, aVersion)) << aVersion;
  EXPECT_EQ(stream.BytesLeft(), 0u) << aVersion;
  return back;
}

// The value bytes behind the header of a short value at the version.
std::string OwnedShortBytes(const TPropertyObject_Short& aValue, int aVersion) {
  TUniMemoryStream full;
  aValue.SaveTo_Stream(full, aVersion);
  TUniMemoryStream header;
  // The qualified call bypasses virtual dispatch and writes just the base part. Its length is
  // therefore the place where the derived class's bytes begin, and no header size has to be
  // written into the tests.
  aValue.TPropertyObject_Short::SaveTo_Stream(header, aVersion);
  return full.AsString().substr(header.Size());
}

std::string OwnedFullBytes(const TPropertyObject& aValue, int aVersion) {
  TUniMemoryStream full;
  aValue.SaveTo_Stream(full, aVersion);
  TUniMemoryStream header;
  // Measuring the header matters more for full values, because their header contains the name and
  // so varies in length, as with the error's six letters.
  aValue.TPropertyObject::SaveTo_Stream(header, aVersion);
  return full.AsString().substr(header.Size());
}

// The headers of a version 8 to 10 record behind tag and kind: ID 1, status and verdict, update
// stamp and number, the status as a byte; the full one adds sort order, an empty name, format,
// security and the end tag.
constexpr const char* cOldShortHeader = "01000000 00 00 0000000000000000 0000 00 ";
// Both header constants are hex text to be joined with the hex of a value before BytesFromHex
// converts the whole. They start behind the kind byte because an object's own LoadFrom_Stream
// expects the position there.
constexpr const char* cOldFullHeader = "01000000 00 00 0000000000000000 0000 00 0000 00000000 00000000 00000000 08 ";

TEST(OwnedKinds, KindTableCreatesTheClassesAndTheirTexts) {
  TPropertyList list;
  TPropertyList_Short shorts;
  struct Case {
    TPropertyKind Kind;
    const char16_t* Text;
    bool HasShort;
  };
  const Case cases[] = {{TPropertyKind::pkError, u"", false},
                        {TPropertyKind::pkGraphicLink, u"Grafikverknüpfung", true},
                        {TPropertyKind::pkImage, u"Image", true},
                        {TPropertyKind::pkStream, u"Stream", true},
                        {TPropertyKind::pkChoose, u"Auswahleigenschaft", true}};
  // Each pass appends one object to the list, so the indexes used after the loop follow the order
  // of this table: 0 is the error, 1 the graphic link and 2 the image.
  for (const Case& c : cases) {
    TPropertyObject* p = list.NewItem(5, u"Name", c.Kind);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PropertyKind(), c.Kind);
    EXPECT_EQ(p->GetValueAsString(), c.Text);
    // This fails only when a kind other than the choice accepts a value from itself. The choice
    // may answer either way here, since its transfers have their own test.
    EXPECT_FALSE(p->AssignValue(p) && c.Kind != TPropertyKind::pkChoose);
    if (!c.HasShort) continue;
    TPropertyObject_Short* s = shorts.NewItem(p, c.Kind);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->PropertyKind(), c.Kind);
    EXPECT_EQ(s->GetValueAsString(), c.Text);
    // The choice is left out because it can compare its ID lists, while the other kinds answer -2,
    // not comparable, even against themselves.
    if (c.Kind != TPropertyKind::pkChoose) {
      EXPECT_EQ(s->CompareValue(s), -2);
    }
  }
  // The error takes its own ID and name, the graphic link no name.
  EXPECT_EQ(list[0]->ID(), 999);
  EXPECT_EQ(list[0]->Name(), u"Fehler");
  EXPECT_EQ(list[1]->Name(), u"");
  EXPECT_EQ(list[2]->Name(), u"Name");
  // The short list refuses errors.
  TRecordingHook hook;
  // The refusal comes back as a null pointer, so callers have to test the result of NewItem before
  // using it.
  EXPECT_EQ(shorts.NewItem(list[0], TPropertyKind::pkError), nullptr);
}

TEST(OwnedKinds, ErrorCopiesAndRoundTrips) {
  TPropertyList list;
  auto* e = dynamic_cast<TPr_Error*>(list.NewItem(0, u"", TPropertyKind::pkError));
  e->FehlerNummer = -7;
  e->Schweregrad = 3;
  e->Sender = u"Prüfung";
  e->FehlerObjektOrt = 2;
  e->FehlerObjektIndex = 41;
  e->FehlermeldungEinfach = u"kurz";
  e->FehlermeldungErweitert = u"länger";
  EXPECT_EQ(e->GetValueAsString(), u"kurz");
  // Header 53 with the six-letter name, 22 and one per character.
  EXPECT_EQ(e->GetSaveSize(), 53 + 6 + 22 + 7 + 4 + 6);
  // Texts are stored as a four-byte length and one byte per character, so the seven letters of the
  // sender take seven bytes and ü is the single byte FC. The -7 is F9 FF FF FF, lowest byte first.
  EXPECT_EQ(Hex(OwnedFullBytes(*e, 16)),
            "F9 FF FF FF 03 07 00 00 00 50 72 FC 66 75 6E 67 02 29 00 00 00 04 00 00 00 6B 75 72 7A "
            "06 00 00 00 6C E4 6E 67 65 72");
  for (int version : {16, 17}) {
    auto back = OwnedRoundTrip(list, version);
    auto* b = dynamic_cast<TPr_Error*>((*back)[0]);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->FehlerNummer, -7);
    EXPECT_EQ(b->Schweregrad, 3);
    EXPECT_EQ(b->Sender, u"Prüfung");
    EXPECT_EQ(b->FehlerObjektOrt, 2);
    EXPECT_EQ(b->FehlerObjektIndex, 41);
    EXPECT_EQ(b->FehlermeldungErweitert, u"länger");
  }
  TPr_Error copy(nullptr);
  copy.Assign(*e);
  EXPECT_EQ(copy.FehlermeldungEinfach, u"kurz");
  EXPECT_EQ(copy.FehlerObjektIndex, 41);
  TPr_Image other(1, u"", nullptr);
  // Assign needs a source of its own class and throws otherwise. AssignValue, in contrast, reports
  // an unsuitable kind by answering false.
  EXPECT_THROW(copy.Assign(other), std::bad_cast);
}

TEST(OwnedKinds, GraphicLinkFieldsBitsAndChangeMarks) {
  TPr_GraphicLink g(3, nullptr);
  // Without an entry in the list the single-ID getter answers 0, so 0 cannot be told apart from no
  // construction.
  EXPECT_EQ(g.ConstructionID(), 0);
  g.SetConstructionID(4);
  // The single-ID setter replaces the whole list: after 4 and then 8 only 8 is left.
  g.SetConstructionID(8);
  EXPECT_EQ(g.ConstructionIDList().Items(), std::vector<std::int32_t>{8});
  EXPECT_TRUE(g.Status_Changed());
  // The status bits are stored without the change mark, and only 0 to 7 exist.
  g.SetStatus_Changed(false);
  // Bit 3 gives the byte value 8. Bit 9 has no place in the byte, so setting it is ignored and
  // reading it answers false.
  g.SetGraphicStatusBit(3, true);
  g.SetGraphicStatusBit(9, true);
  EXPECT_EQ(g.GraphicStatus_AsByte(), 8);
  EXPECT_TRUE(g.GetGraphicStatusBit(3));
  EXPECT_FALSE(g.GetGraphicStatusBit(9));
  EXPECT_FALSE(g.Status_Changed());
  // An ordinary field setter does set the change mark, unlike the bit setter above.
  g.SetPrefValue1(6);
  EXPECT_TRUE(g.Status_Changed());

  // The short default takes the list and every field of its source.
  g.SetZeichnungsID(77);
  g.SetGraphicStatus_AsByte(0x81);
  TPr_GraphicLink_Short s(&g, nullptr);
  // The short value gets an ID of its own first, to show that the default replaces its list and
  // does not add to it.
  s.SetConstructionID(1);
  s.SetStandardValue();
  EXPECT_EQ(s.ConstructionIDList().Items(), std::vector<std::int32_t>{8});
  EXPECT_EQ(s.ZeichnungsID(), 77);
  EXPECT_EQ(s.PrefValue1(), 6);
  EXPECT_EQ(s.GraphicStatus_AsByte(), 0x81);
}

TEST(OwnedKinds, GraphicLinkRecordsOfTheVersions) {
  TPropertyList list;
  auto* g = dynamic_cast<TPr_GraphicLink*>(list.NewItem(2, u"", TPropertyKind::pkGraphicLink));
  g->SetConstructionID(42);
  g->SetZeichnungsID(7);
  g->SetLinkPropertyPageID(9);
  g->SetPriority(1);
  g->SetGraphicTyp(2);
  g->SetZeichnungsPriority(3);
  g->SetPrefValue1(-1);
  g->SetGraphicStatus_AsByte(5);
  // The drawing and page IDs take four bytes each, then priority, type and drawing priority one
  // each, the preference value four and the status one: 16 bytes. The construction list follows
  // with its tag, a count and one ID, 9 bytes, which gives the 16 + 9 in the save size.
  EXPECT_EQ(Hex(OwnedFullBytes(*g, 17)),
            "07 00 00 00 09 00 00 00 01 02 03 FF FF FF FF 05 15 01 00 00 00 2A 00 00 00");
  EXPECT_EQ(g->GetSaveSize(), 53 + 16 + 9);
  // The setters have set the change mark. It is cleared before saving, so that the check after
  // loading sees only a mark that loading itself would cause.
  g->SetStatus_Changed(false);
  auto back = OwnedRoundTrip(list, 17);
  auto* b = dynamic_cast<TPr_GraphicLink*>((*back)[0]);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->ConstructionIDList().Items(), std::vector<std::int32_t>{42});
  EXPECT_EQ(b->PrefValue1(), -1);
  EXPECT_EQ(b->GraphicStatus_AsByte(), 5);
  EXPECT_FALSE(b->Status_Changed());

  // Before 11 one construction, the drawing, the page (from 9), priority and type.
  struct Case {
    int Version;
    const char* Hex;
    std::int32_t Page;
  };
  const Case cases[] = {{10, "2A000000 07000000 09000000 01 02", 9}, {8, "2A000000 07000000 01 02", 0}};
  for (const Case& c : cases) {
    TPr_GraphicLink_Short s(nullptr, nullptr);
    // These three fields are missing from the old records. They start at 4, so the zeros expected
    // below prove that loading resets them and does not leave the previous contents of a reused
    // object.
    s.SetPrefValue1(4);
    s.SetZeichnungsPriority(4);
    s.SetGraphicStatus_AsByte(4);
    s.SetStatus_Changed(false);
    TUniMemoryStream stream(BytesFromHex(std::string(cOldShortHeader) + c.Hex));
    s.LoadFrom_Stream(stream, c.Version);
    EXPECT_EQ(stream.BytesLeft(), 0u) << c.Version;
    // The single construction ID of the old layout becomes a list with one entry, so code working
    // with the list needs no special case for old data.
    EXPECT_EQ(s.ConstructionIDList().Items(), std::vector<std::int32_t>{42}) << c.Version;
    EXPECT_EQ(s.ZeichnungsID(), 7);
    EXPECT_EQ(s.LinkPropertyPageID(), c.Page);
    EXPECT_EQ(s.Priority(), 1);
    EXPECT_EQ(s.GraphicTyp(), 2);
    EXPECT_EQ(s.ZeichnungsPriority(), 0);
    EXPECT_EQ(s.PrefValue1(), 0);
    EXPECT_EQ(s.GraphicStatus_AsByte(), 0);
    EXPECT_FALSE(s.Status_Changed());
  }
}

bool SamePicture(const TUniPicture* aPicture, const TUniPicture& aExpected) {
  // The null test comes first because the fields are read through the pointer. A missing picture
  // never matches, not even an empty expected one.
  return aPicture && aPicture->ClassByte == aExpected.ClassByte && aPicture->Bytes == aExpected.Bytes;
}

TEST(OwnedKinds, ImageValueTransfersAndRecords) {
  TPropertyList list;
  auto* image = dynamic_cast<TPr_Image*>(list.NewItem(4, u"Bild", TPropertyKind::pkImage));
  EXPECT_EQ(image->Value_Image(), nullptr);
  EXPECT_EQ(image->MaxWidth(), 35);
  EXPECT_EQ(image->MaxHeight(), 45);
  // Setting nothing gives an empty picture, which writes as none.
  image->SetValue_Image(nullptr);
  ASSERT_NE(image->Value_Image(), nullptr);
  EXPECT_TRUE(image->Value_Image()->Bytes.empty());
  EXPECT_TRUE(image->Status_Changed());

  const TUniPicture jpeg{cGraphicJpeg, {'J', 'P', 'E', 'G'}};
  // A picture is stored as a four-byte length, its bytes and then its class byte, so the 03 at the
  // end is not counted in the length of 4.
  TUniMemoryStream in(BytesFromHex("04 00 00 00 4A 50 45 47 03"));
  image->SetStatus_Changed(false);
  EXPECT_TRUE(image->SetValue_ImageAsStream(in));
  ASSERT_NE(image->Value_Image(), nullptr);
  EXPECT_TRUE(SamePicture(image->Value_Image(), jpeg));
  // Reading the picture from a stream leaves the change mark clear, while SetValue_Image above
  // sets it. Code that relies on the mark must know which of the two was used.
  EXPECT_FALSE(image->Status_Changed());
  // The target already holds bytes, to show that the picture replaces them and is not appended.
  TUniMemoryStream out(std::string("old bytes"));
  image->GetValue_ImageAsStream(out);
  EXPECT_EQ(Hex(out.AsString()), "04 00 00 00 4A 50 45 47 03");
  // The length promises four bytes but only one follows. The call answers false and also drops the
  // picture held before, so a failed read does not keep the old value.
  TUniMemoryStream cut(BytesFromHex("04 00 00 00 4A"));
  EXPECT_FALSE(image->SetValue_ImageAsStream(cut));
  EXPECT_EQ(image->Value_Image(), nullptr);

  image->SetValue_Image(&jpeg);
  image->SetFormatDef(6);
  image->SetMaxWidth(100);
  // Behind the picture come the format in four bytes and the width and height in two each: 64 00
  // is 100 and 2D 00 is the default 45.
  EXPECT_EQ(Hex(OwnedFullBytes(*image, 17)), "04 00 00 00 4A 50 45 47 03 06 00 00 00 64 00 2D 00");
  auto back = OwnedRoundTrip(list, 17);
  auto* b = dynamic_cast<TPr_Image*>((*back)[0]);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->Value_Image(), nullptr);
  EXPECT_TRUE(SamePicture(b->Value_Image(), jpeg));
  EXPECT_EQ(b->FormatDef(), 6);
  EXPECT_EQ(b->MaxWidth(), 100);

  // Before 11 no width and height.
  TPr_Image old(1, u"", nullptr);
  // The width starts at 1, so that the 35 expected after loading must come from the reset to the
  // default and not from an untouched field.
  old.SetMaxWidth(1);
  // The length FFFFFFFF stands for no picture. No class byte follows it, and the next four bytes
  // are already the format, 2.
  TUniMemoryStream stream(BytesFromHex(std::string(cOldFullHeader) + "FFFFFFFF 02000000"));
  old.LoadFrom_Stream(stream, 10);
  EXPECT_EQ(stream.BytesLeft(), 0u);
  EXPECT_EQ(old.FormatDef(), 2);
  EXPECT_EQ(old.MaxWidth(), 35);
  EXPECT_EQ(old.MaxHeight(), 45);

  // Short: a copy of the source's picture as default; Assign copies, an absent picture as empty.
  TPr_Image_Short s(image, nullptr);
  s.SetStandardValue();
  ASSERT_NE(s.Value_Image(), nullptr);
  EXPECT_TRUE(SamePicture(s.Value_Image(), jpeg));
  // The short record ends with the class byte. Format and size limits belong to the full value and
  // are not repeated.
  EXPECT_EQ(Hex(OwnedShortBytes(s, 17)), "04 00 00 00 4A 50 45 47 03");
  TPr_Image_Short none(nullptr, nullptr);
  s.Assign(none);
  ASSERT_NE(s.Value_Image(), nullptr);
  EXPECT_TRUE(s.Value_Image()->Bytes.empty());
}

TEST(OwnedKinds, StreamRecordsFullAndShort) {
  TPropertyList list;
  auto* full = dynamic_cast<TPr_Stream*>(list.NewItem(1, u"", TPropertyKind::pkStream));
  TPropertyList_Short shorts;
  auto* brief = dynamic_cast<TPr_Stream_Short*>(shorts.NewItem(full, TPropertyKind::pkStream));
  EXPECT_EQ(full->Value_Stream(), nullptr);
  // A missing stream is written as length -1 and an empty one as length 0, so the record itself
  // keeps the two apart.
  EXPECT_EQ(Hex(OwnedFullBytes(*full, 17)), "FF FF FF FF");
  full->PrepareStream();
  brief->PrepareStream();
  EXPECT_EQ(Hex(OwnedFullBytes(*full, 17)), "00 00 00 00");
  // Size 0: the full kind keeps an empty stream, the short one none.
  auto back = OwnedRoundTrip(list, 17);
  auto* fullBack = dynamic_cast<TPr_Stream*>((*back)[0]);
  ASSERT_NE(fullBack->Value_Stream(), nullptr);
  EXPECT_EQ(fullBack->Value_Stream()->Size(), 0u);
  auto shortBack = OwnedRoundTrip(shorts, 17);
  EXPECT_EQ(dynamic_cast<TPr_Stream_Short*>((*shortBack)[0])->Value_Stream(), nullptr);

  TUniMemoryStream bytes(std::string("\x01\x02\x03", 3));
  full->SetValue_Stream(&bytes);
  EXPECT_EQ(Hex(OwnedFullBytes(*full, 17)), "03 00 00 00 01 02 03");
  EXPECT_EQ(full->GetSaveSize(), 53 + 3);
  back = OwnedRoundTrip(list, 17);
  fullBack = dynamic_cast<TPr_Stream*>((*back)[0]);
  EXPECT_EQ(fullBack->Value_Stream()->AsString(), bytes.AsString());
  // Loading leaves the new stream at its start, so it can be read without being rewound first.
  EXPECT_EQ(fullBack->Value_Stream()->Position(), 0u);
  // A second read replaces the stream instead of appending to it.
  TUniMemoryStream again;
  full->SaveTo_Stream(again, 17);
  // The object's own LoadFrom_Stream expects the position behind tag and kind. The tag is skipped
  // here and the kind byte is read by the next line; without both steps they would be taken for
  // the start of the header.
  again.SetPosition(1);
  EXPECT_EQ(again.ReadByte(), static_cast<std::uint8_t>(TPropertyKind::pkStream));
  fullBack->LoadFrom_Stream(again, 17);
  // Appending would give 6 bytes.
  EXPECT_EQ(fullBack->Value_Stream()->Size(), 3u);

  brief->SetStandardValue();
  EXPECT_EQ(brief->Value_Stream()->AsString(), bytes.AsString());
  // Equal bytes at different addresses: the default is a stream of its own, so changing the short
  // value's stream cannot alter the source.
  EXPECT_NE(brief->Value_Stream(), full->Value_Stream());
  brief->SetValue_Stream(nullptr);
  EXPECT_EQ(brief->Value_Stream(), nullptr);
  EXPECT_TRUE(brief->Status_Changed());
}

TEST(OwnedKinds, StreamAssignCopiesOrMoves) {
  TUniMemoryStream bytes(std::string("abc"));
  // The source has no owner and therefore no list whose mode could ask for moving, so Assign
  // copies and leaves the source's stream in place.
  TPr_Stream source(1, u"Quelle", nullptr);
  source.SetValue_Stream(&bytes);
  TPr_Stream copy(2, u"", nullptr);
  copy.Assign(source);
  ASSERT_NE(source.Value_Stream(), nullptr);
  ASSERT_NE(copy.Value_Stream(), nullptr);
  EXPECT_EQ(copy.Value_Stream()->AsString(), "abc");
  EXPECT_NE(copy.Value_Stream(), source.Value_Stream());
  EXPECT_EQ(copy.Name(), u"Quelle");
  // AssignEx always moves.
  TPr_Stream taker(3, u"", nullptr);
  // The address is kept before the call because the source no longer knows it afterwards. Finding
  // the same address in the taker shows that the stream was handed over and not duplicated.
  const TUniMemoryStream* moved = source.Value_Stream();
  taker.AssignEx(source);
  EXPECT_EQ(taker.Value_Stream(), moved);
  EXPECT_EQ(source.Value_Stream(), nullptr);
  EXPECT_EQ(taker.Name(), u"Quelle");
  // Assign from a source without a stream leaves none.
  taker.Assign(source);
  EXPECT_EQ(taker.Value_Stream(), nullptr);
  TPr_Image image(1, u"", nullptr);
  EXPECT_THROW(taker.Assign(image), std::bad_cast);
}

// A chooser object whose first short value offers three rows.
class TRowsStub final : public TPropertyObject_Short, public TComboItemSource {
 public:
  TRowsStub() : TPropertyObject_Short(nullptr, nullptr, TPropertyKind::pkTable) {}
  int UpdateColComboItems(TComboItems& aItems, std::int32_t aChoosedID,
                          const TShortPropertyValue_To_FormatedStringProc&) const override {
    // The result stays -1 when no row has the chosen ID.
    int found = -1;
    for (std::int32_t id : {-1, -2, -2}) {
      // The size before appending is the index the new row will get, so this test must come before
      // emplace_back. The ID -2 occurs twice: found becomes 1 and then 2, and the last row wins.
      if (id == aChoosedID) found = static_cast<int>(aItems.size());
      aItems.emplace_back(u"Zeile", nullptr);
    }
    return found;
  }
};

TEST(OwnedKinds, ChoiceComboItems) {
  TUniversalList choosers;
  TUniversalObject* chooser = choosers.NewItem(12, 0, 1, u"Auswahl");
  // The stub derives from both the short value and the combo source, so the first value of this
  // object can be cast to the source. The text value of the second object cannot, which leads to
  // the exception further down.
  chooser->PreparePropertyListShort().Add(std::make_unique<TRowsStub>());
  TUniversalObject* plain = choosers.NewItem(13, 0, 1, u"Ohne Tabelle");
  plain->PreparePropertyListShort().NewItem(nullptr, TPropertyKind::pkText);
  TPr_Choose choice(1, u"Wahl", nullptr);
  // One old row is there from the start, so that clearing the list and leaving it alone give
  // different sizes.
  TComboItems items{{u"alt", nullptr}};
  TRecordingHook hook;

  // Missing items or list: nothing touched.
  EXPECT_EQ(choice.UpdateComboItems(&items, nullptr, 0, nullptr), -1);
  EXPECT_EQ(items.size(), 1u);
  // ID 0: cleared, silent.
  EXPECT_EQ(choice.UpdateComboItems(&items, &choosers, 0, nullptr), -1);
  EXPECT_TRUE(items.empty());
  EXPECT_TRUE(hook.Messages().empty());
  // A chooser the list lacks: one warning.
  choice.SetChooseObjectID(99);
  items.emplace_back(u"alt", nullptr);
  EXPECT_EQ(choice.UpdateComboItems(&items, &choosers, 0, nullptr), -1);
  EXPECT_TRUE(items.empty());
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.LastText(), "Die Verknüpfung zu der gewünschten Auswahleigenschaft wurde nicht gefunden!");
  EXPECT_EQ(hook.Messages()[0].DlgType, TMsgDlgType::mtWarning);
  // Found: the rows, the last row with the chosen ID.
  choice.SetChooseObjectID(12);
  EXPECT_EQ(choice.UpdateComboItems(&items, &choosers, -2, nullptr), 2);
  EXPECT_EQ(items.size(), 3u);
  // A successful lookup also leaves its result in the choice, so the found object can be reached
  // without another search.
  EXPECT_EQ(choice.ChooseObjectRef(), chooser);
  choice.SetChooseObjectID(13);
  EXPECT_THROW(choice.UpdateComboItems(&items, &choosers, -2, nullptr), std::bad_cast);
  // With the same unsuitable chooser the text getter answers an empty text, whereas filling the
  // combo items throws.
  EXPECT_EQ(choice.GetChoosedText(&choosers), u"");
}

TEST(OwnedKinds, ChoiceValuesCompareTransferAndRecords) {
  TPropertyList list;
  auto* choice = dynamic_cast<TPr_Choose*>(list.NewItem(1, u"Wahl", TPropertyKind::pkChoose));
  choice->SetChooseObjectID(12);
  choice->SetDefaultValueID(-3);
  choice->SetStatus_Changed(false);
  TPropertyList_Short shorts;
  auto* a = dynamic_cast<TPr_Choose_Short*>(shorts.NewItem(choice, TPropertyKind::pkChoose));
  auto* b = dynamic_cast<TPr_Choose_Short*>(shorts.NewItem(choice, TPropertyKind::pkChoose));
  a->SetStandardValue();
  EXPECT_EQ(a->ValueIDList().Items(), std::vector<std::int32_t>{-3});
  // Taking over the default reads the full choice without marking it as changed.
  EXPECT_FALSE(choice->Status_Changed());

  struct Case {
    std::vector<std::int32_t> First, Second;
    int Expected;
  };
  // Order counts, so 3, 5 and 5, 3 differ, and so do lists of different length. -1 only says
  // different and gives no sorting. The last row matters beyond the loop: it leaves 3 in a and 3,
  // 5 in b, which the transfers and records below build on.
  const Case cases[] = {{{3, 5}, {5, 3}, -1}, {{3, 5}, {3, 5}, 0}, {{}, {}, 0}, {{3}, {3, 5}, -1}};
  for (const Case& c : cases) {
    TPr_Choose defaultsA(0, u"", nullptr), defaultsB(0, u"", nullptr);
    for (auto id : c.First) defaultsA.DefaultValueIDList().NewItem(id);
    for (auto id : c.Second) defaultsB.DefaultValueIDList().NewItem(id);
    // A short choice takes the default list of a full one as its value, so the two full choices
    // serve as carriers for the lists of the row.
    EXPECT_TRUE(a->AssignValue(&defaultsA));
    EXPECT_TRUE(b->AssignValue(&defaultsB));
    EXPECT_EQ(a->CompareValue(b), c.Expected);
  }
  // A short and a full choice are not comparable, although values can be transferred between them
  // in both directions.
  EXPECT_EQ(a->CompareValue(choice), -2);
  // A short choice hands its list to the full one.
  EXPECT_TRUE(choice->AssignValue(a));
  EXPECT_EQ(choice->DefaultValueIDList().Items(), (std::vector<std::int32_t>{3}));
  TPr_Image image(1, u"", nullptr);
  EXPECT_FALSE(choice->AssignValue(&image));

  // The full record puts the chooser's ID, 12, before the tagged list of defaults. The short
  // record below starts with the list at once and names no chooser.
  EXPECT_EQ(Hex(OwnedFullBytes(*choice, 17)), "0C 00 00 00 15 01 00 00 00 03 00 00 00");
  EXPECT_EQ(Hex(OwnedShortBytes(*b, 17)), "15 02 00 00 00 03 00 00 00 05 00 00 00");
  TUniversalObject someone(1, 0, 1);
  // Setting the reference leaves the chooser ID alone: it is still 12 although this object has the
  // ID 1. Only the ID is stored, so after loading the reference is null and has to be established
  // again.
  choice->SetChooseObjectRef(&someone);
  auto back = OwnedRoundTrip(list, 17);
  auto* cb = dynamic_cast<TPr_Choose*>((*back)[0]);
  EXPECT_EQ(cb->ChooseObjectID(), 12);
  EXPECT_EQ(cb->DefaultValueIDList().Items(), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(cb->ChooseObjectRef(), nullptr);
  b->SetSourceValueRef(a);
  auto shortBack = OwnedRoundTrip(shorts, 17);
  auto* sb = dynamic_cast<TPr_Choose_Short*>((*shortBack)[1]);
  EXPECT_EQ(sb->ValueIDList().Items(), (std::vector<std::int32_t>{3, 5}));
  // The link to the source value is not part of the record either, so it is null after loading
  // even though it was set before saving.
  EXPECT_EQ(sb->SourceValueRef(), nullptr);

  // Before 11 one ID in place of the list.
  TPr_Choose_Short old(nullptr, nullptr);
  TUniMemoryStream stream(BytesFromHex(std::string(cOldShortHeader) + "2A000000"));
  old.LoadFrom_Stream(stream, 10);
  EXPECT_EQ(stream.BytesLeft(), 0u);
  // The single ID 2A, 42, of the old record becomes the only entry of the list.
  EXPECT_EQ(old.ValueIDList().Items(), std::vector<std::int32_t>{42});
  EXPECT_FALSE(old.Status_Changed());

  // Assign copies the chooser and its reference.
  TPr_Choose copy(0, u"", nullptr);
  copy.Assign(*choice);
  EXPECT_EQ(copy.ChooseObjectID(), 12);
  // Both choices now point to the same object. It is a local of this test, so neither of them may
  // delete it.
  EXPECT_EQ(copy.ChooseObjectRef(), &someone);
  EXPECT_EQ(copy.DefaultValueID(), 3);
}

}  // namespace
}  // namespace korvant

namespace korvant {
namespace {

TEST(OwnedKinds, MultiListRecordsAndCopies) {
  TPropertyList list;
  auto* multi = dynamic_cast<TPr_MultiList*>(list.NewItem(3, u"", TPropertyKind::pkMultilist));
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(multi->GetValueAsString(), u"Multiliste");
  EXPECT_EQ(multi->Value_IntegerList(), nullptr);
  // Only the end tag while no list is prepared.
  EXPECT_EQ(Hex(OwnedFullBytes(*multi, 17)), "1A");
  // The Prepare methods create their list on the first call and return it. Until then the matching
  // Value getter answers null.
  multi->PrepareIntegerList().NewItem(7);
  multi->PrepareDoubleList2D(2).NewItem();
  multi->Value_DoubleList2D()->Put(0, 0, 0.5);
  multi->PrepareIntegerDoubleList().NewItem(4, 1.0);
  // A second call returns the existing list and ignores the new column count, so the list keeps
  // its 2 columns and its contents.
  EXPECT_EQ(&multi->PrepareDoubleList2D(5), multi->Value_DoubleList2D());
  EXPECT_EQ(multi->Value_DoubleList2D()->ColCount(), 2);
  // The lists in their fixed order, each with its tag, then 26.
  const std::string bytes = OwnedFullBytes(*multi, 17);
  // Nine bytes are the tag, a four-byte count of 1 and the 7. The next byte, at index 9, is
  // therefore already the tag of the two-dimensional list.
  EXPECT_EQ(Hex(bytes.substr(0, 9)), "15 01 00 00 00 07 00 00 00");
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[9]), 25);
  // The pair is stored as its aligned record: the integer, four filler bytes, the double.
  EXPECT_EQ(Hex(bytes.substr(bytes.size() - 22)),
            "17 01 00 00 00 04 00 00 00 00 00 00 00 00 00 00 00 00 00 F0 3F 1A");

  auto back = OwnedRoundTrip(list, 17);
  auto* b = dynamic_cast<TPr_MultiList*>((*back)[0]);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->Value_IntegerList(), nullptr);
  EXPECT_EQ(b->Value_IntegerList()->Items(), std::vector<std::int32_t>{7});
  // Lists that were not prepared write nothing and come back as null, not as empty lists. Callers
  // have to keep testing the pointers after loading.
  EXPECT_EQ(b->Value_IntegerList2D(), nullptr);
  EXPECT_EQ(b->Value_DoubleList(), nullptr);
  ASSERT_NE(b->Value_DoubleList2D(), nullptr);
  EXPECT_EQ(b->Value_DoubleList2D()->ColCount(), 2);
  EXPECT_EQ(b->Value_DoubleList2D()->Get(0, 0), 0.5);
  ASSERT_NE(b->Value_IntegerDoubleList(), nullptr);
  EXPECT_EQ(b->Value_IntegerDoubleList()->Get(0), (TIntDbl{4, 1.0}));

  // Assign: own lists cleared, the source's taken, lists the source lacks stay empty.
  TPr_MultiList_Short own(nullptr, nullptr), source(nullptr, nullptr);
  // The setup covers three situations: the double list exists only in the target, the integer list
  // on both sides and the two-dimensional one only in the source.
  own.PrepareDoubleList().NewItem(9.0);
  own.PrepareIntegerList().NewItem(1);
  source.PrepareIntegerList().NewItem(2);
  source.PrepareIntegerList2D(3);
  own.Assign(source);
  // The list is emptied but not removed, so its pointer stays valid after Assign.
  ASSERT_NE(own.Value_DoubleList(), nullptr);
  EXPECT_EQ(own.Value_DoubleList()->Count(), 0);
  // The result is 2 alone and not 1, 2: the target's own entries are cleared before the source's
  // are added.
  EXPECT_EQ(own.Value_IntegerList()->Items(), std::vector<std::int32_t>{2});
  ASSERT_NE(own.Value_IntegerList2D(), nullptr);
  EXPECT_EQ(own.Value_IntegerList2D()->ColCount(), 3);
  TPr_Image image(1, u"", nullptr);
  EXPECT_THROW(multi->Assign(image), std::bad_cast);

  // The universal list's objects are reset only on request.
  TUniversalObject* o = own.PrepareUniList().NewItem(-1, 0, 1, u"neu");
  o->SetStatus_Changed(true);
  // The second argument decides whether the reset reaches the objects of the inner list. With
  // false their change marks survive, so a caller can reset the property and still find the
  // changed objects.
  own.ResetStatus(false, false);
  EXPECT_TRUE(o->Status_Changed());
  own.ResetStatus(false, true);
  EXPECT_FALSE(o->Status_Changed());
}

}  // namespace
}  // namespace korvant

namespace korvant {
namespace {

TEST(OwnedKinds, StreamAssignMovesUnderTheListsMode) {
  TUniversalList list;
  TUniversalObject* owner = list.NewItem(1, 0, 1, u"Halter");
  TUniMemoryStream bytes(std::string("abc"));
  // The owner connects the source to the list whose mode decides between copying and moving. The
  // list is declared before the source and so is destroyed after it.
  TPr_Stream source(1, u"", owner);
  source.SetValue_Stream(&bytes);
  TPr_Stream copy(2, u"", nullptr);
  copy.Assign(source);
  EXPECT_NE(source.Value_Stream(), nullptr);
  list.SetExtendedStreamAssignMode(true);
  const TUniMemoryStream* held = source.Value_Stream();
  TPr_Stream taker(3, u"", nullptr);
  // The taker has no owner, so the mode is taken from the source's list. After this call the
  // source is left without a stream, and code that turns the mode on must not expect to read it
  // there again.
  taker.Assign(source);
  EXPECT_EQ(taker.Value_Stream(), held);
  EXPECT_EQ(source.Value_Stream(), nullptr);
}

// The inner list writes complete objects inside the property's record. The round trip consumes the
// whole image only if reading the inner list stops exactly where the property's own record
// continues.
TEST(OwnedKinds, MultiListCarriesAUniversalList) {
  TPropertyList list;
  auto* multi = dynamic_cast<TPr_MultiList*>(list.NewItem(3, u"", TPropertyKind::pkMultilist));
  multi->PrepareUniList().NewItem(-4, 0, 2, u"innen");
  multi->PrepareIntegerList().NewItem(7);
  auto back = OwnedRoundTrip(list, 17);
  auto* b = dynamic_cast<TPr_MultiList*>((*back)[0]);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->Value_UniList(), nullptr);
  // The count is asserted before the first object is fetched, so a lost object ends the test here
  // and Get is not called on an empty list.
  ASSERT_EQ(b->Value_UniList()->Count(), 1);
  EXPECT_EQ(b->Value_UniList()->Get(0)->Name(), u"innen");
  EXPECT_EQ(b->Value_IntegerList()->Items(), std::vector<std::int32_t>{7});
}

}  // namespace
}  // namespace korvant
