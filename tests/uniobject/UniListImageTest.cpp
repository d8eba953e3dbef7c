// The UniList image: byte layouts, the password layers, versions, legacy records, round trips
// of a tree with every kind built so far, and damaged or hostile images.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "persist/PersistFile.h"
#include "persist/TempFolder.h"
#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyNumberKinds.h"
#include "uniobject/PropertyTextKinds.h"
#include "uniobject/StreamPacker.h"
#include "uniobject/UniListImage.h"
#include "uniobject/UniStreamRecords.h"
#include "uniobject/UniversalList.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

// The iterator constructor converts char by char, so a byte that is negative as signed char wraps
// modulo 256: F4 goes in as -12 and comes out as 244. ToString makes the way back, which lets the
// tests cut, patch and compare images as strings.
std::vector<std::uint8_t> ToVector(const std::string& aBytes) { return {aBytes.begin(), aBytes.end()}; }
std::string ToString(const std::vector<std::uint8_t>& aBytes) { return {aBytes.begin(), aBytes.end()}; }

// 1 January 2000, the default time stamp.
constexpr const char* cDefaultDate = "00 00 00 00 C0 D5 E1 40";

// Builds the 12 bytes in front of the list section: 01, four identifying bytes, the password flag
// at offset 5, the check value at 6 to 9 and the version low byte first, so 17 becomes 11 00. The
// default argument stands for an image without a password.
std::string PlainHeader(int aVersion, const char* aFlagAndCheck = "00 00 00 00 00") {
  return BytesFromHex(std::string("01 45 AD F4 4E ") + aFlagAndCheck) +
         BytesFromHex(fmt::format("{:02X} {:02X}", aVersion & 0xFF, (aVersion >> 8) & 0xFF));
}

// A list section around the given object records.
std::string ListSection(int aCount, const std::string& aObjects) {
  // Without objects the section takes 21 bytes: tag 01, eight of date, seven zeros, a four-byte
  // count and the end tag 02. The count is not derived from aObjects, so the caller must keep both
  // in step. Only its low byte is filled in, which limits aCount to 255.
  return BytesFromHex(std::string("01 ") + cDefaultDate + " 00 00 00 00 00 00 00") +
         BytesFromHex(fmt::format("{:02X} 00 00 00", aCount)) + aObjects + BytesFromHex("02");
}

// An object record of the given format: name "A", ID 5, ID2 1, TypID 7, sort order 9, object
// status 11, image indexes 2 and 3, update number 4, security 6, assignment 8, status 9.
std::string ObjectRecord(int aVersion, const std::string& aBeforeEnd = {}) {
  // The length field counts characters, not bytes: it stays 1 although the "A" takes two bytes
  // from format 17 on. With the later additions a record without extra content grows from 45 bytes
  // in format 2 to 57 in format 17.
  std::string hex = aVersion >= 17 ? "03 01 00 00 00 41 00 " : "03 01 00 00 00 41 ";
  hex += "05 00 00 00 01 07 00 00 00 ";
  if (aVersion >= 3) hex += "09 00 00 00 ";
  if (aVersion >= 9) hex += "0B 00 00 00 ";
  hex += std::string("02 00 03 00 ") + cDefaultDate + " 04 00 06 00 00 00 08 00 00 00 ";
  // The same status 9 is one byte up to format 14 and four bytes from 15 on. A reader that picks
  // the wrong width loses its place for the rest of the image.
  hex += aVersion >= 15 ? "09 00 00 00 " : "09 ";
  hex += "00 00 00 00 00 02";
  // Nested sections and tagged blocks belong between the fixed fields and the end tag 04, which is
  // why aBeforeEnd goes in here.
  return BytesFromHex(hex) + aBeforeEnd + BytesFromHex("04");
}

// What a load reported: its return code, 0 for success and negative for the refusals listed in the
// tables below, and the message texts in the order in which they were shown.
struct TLoadResult {
  int Code;
  std::vector<std::string> Messages;
};

// The hook has to exist before the load runs, because it collects the messages shown meanwhile.
// Tests that expect an exception call LoadFrom_OleVariant directly under RaisingSettings()
// instead.
TLoadResult LoadBytes(TUniversalList& aList, const std::string& aImage, std::u16string_view aPasswort = {}) {
  TRecordingHook hook;
  TLoadResult result{aList.LoadFrom_OleVariant(ToVector(aImage), aPasswort), {}};
  for (const auto& m : hook.Messages()) result.Messages.push_back(m.Text);
  return result;
}

// 12 bytes of header and 21 of empty list section make the 33. Version 0 asks for the current
// format, so the header carries 11 00 just as with an explicit 17.
TEST(UniListImage, EmptyListIsThirtyThreeBytes) {
  TUniversalList list;
  EXPECT_EQ(Hex(ToString(list.SaveTo_OleVariant(false, u"", 0))),
            "01 45 AD F4 4E 00 00 00 00 00 11 00 01 00 00 00 00 C0 D5 E1 40 00 00 00 00 00 00 00 00 00 00 00 02");
  EXPECT_EQ(list.SaveTo_OleVariant(false, u"", 17).size(), 33u);
  TUniversalList back;
  EXPECT_EQ(LoadBytes(back, ToString(list.SaveTo_OleVariant(false, u"", 0))).Code, 0);
}

// SaveTo_Stream of an object writes the bare record without header or list section. The umlaut
// shows the change of encoding: C4 alone in format 16, the UTF-16 unit C4 00 in format 17, with
// the length 1 in both.
TEST(UniListImage, ObjectRecordLayoutAndNamesPerVersion) {
  TUniversalList list;
  TUniversalObject* item = list.NewItem(5, 1, 7, u"\u00C4");
  item->SetSortOrder(9);
  item->SetObjectStatus_AsInteger(11);
  item->SetImageIndex(2);
  item->SetSelectedIndex(3);
  item->SetUpdateNr(4);
  item->SetSecurityValue(6);
  item->SetZuordnungNr(8);
  item->ResetStatus(false);
  item->SetServerInfo(TServerInfo::siPrivateNew);
  for (int version : {16, 17}) {
    TUniMemoryStream stream;
    item->SaveTo_Stream(stream, version);
    const std::string name = version == 16 ? "01 00 00 00 C4" : "01 00 00 00 C4 00";
    EXPECT_EQ(Hex(stream.AsString()), "03 " + name +
                                          " 05 00 00 00 01 07 00 00 00 09 00 00 00 0B 00 00 00 02 00 03 00 00 00 00 "
                                          "00 C0 D5 E1 40 04 00 06 00 00 00 08 00 00 00 00 00 00 00 00 00 00 00 00 02 04");
  }
  // Containers are written when they exist, also empty, in their fixed order.
  item->PrepareChildList();
  // The containers are created in another order than the expected bytes show, so the written order
  // cannot come from the order of creation.
  item->PreparePropertyListShort();
  item->PreparePropertyList();
  item->SetRefs(std::make_unique<TPropertyList_Short>(item));
  TUniMemoryStream stream;
  item->SaveTo_Stream(stream, 17);
  // The fixed part of this record is 56 bytes long in format 17: 7 for tag, length and name, 49
  // for the remaining fields. The tail therefore starts where the end tag 04 would stand if the
  // object had no containers.
  const std::string tail = stream.AsString().substr(56);
  EXPECT_EQ(Hex(tail), std::string("12 09 00 00 00 00 0A 01 ") + cDefaultDate +
                           " 00 00 00 00 00 00 00 00 00 00 00 02 05 00 00 00 00 06 09 00 00 00 00 0A 04");
}

// Builds records by hand, since saving is not offered for these old formats, and checks that a
// field the format lacks reads as zero while the fields after it still land in their places.
TEST(UniListImage, ObjectRecordsOfOlderFormats) {
  struct Case {
    int Version;
    std::int32_t SortOrder;
    std::uint32_t ObjectStatus;
  };
  // The versions sit on both sides of each change in the record: 2 and 3 for the sort order, 8 and
  // 9 for the object status, 14 and 15 for the status that widens from one byte to four.
  const Case cases[] = {{2, 0, 0}, {3, 9, 0}, {8, 9, 0}, {9, 9, 11}, {14, 9, 11}, {15, 9, 11}};
  for (const Case& c : cases) {
    TUniversalList list;
    const TLoadResult r = LoadBytes(list, PlainHeader(c.Version) + ListSection(1, ObjectRecord(c.Version)));
    ASSERT_EQ(r.Code, 0) << c.Version;
    ASSERT_EQ(list.Count(), 1);
    const TUniversalObject* o = list[0];
    EXPECT_EQ(o->Name(), u"A");
    EXPECT_EQ(o->ID(), 5);
    EXPECT_EQ(o->ID2(), 1);
    EXPECT_EQ(o->TypID(), 7);
    EXPECT_EQ(o->SortOrder(), c.SortOrder) << c.Version;
    EXPECT_EQ(o->ObjectStatus_AsInteger(), c.ObjectStatus) << c.Version;
    EXPECT_EQ(o->ImageIndex(), 2);
    EXPECT_EQ(o->SelectedIndex(), 3);
    EXPECT_EQ(o->UpdateNr(), 4);
    EXPECT_EQ(o->SecurityValue(), 6);
    EXPECT_EQ(o->ZuordnungNr(), 8);
    EXPECT_EQ(o->StatusDef(), 9u);
    EXPECT_EQ(o->ServerInfo(), TServerInfo::siPrivateNew);
    EXPECT_EQ(o->ParentList(), &list);
  }
}

// An outdated block is passed over silently with code 0, whereas the two retired list kinds end
// the load with their own text.
TEST(UniListImage, LegacyTagsInsideObjects) {
  // Tag 20 with two entries: 1 + 4 + 2 × 9 bytes under version 7, 2 × 13 from version 8 on; the
  // second object proves the reader stayed in step.
  for (int version : {7, 8}) {
    const std::string entry = version == 7 ? "AA 01 00 00 00 02 00 00 00" : "AA 01 00 00 00 02 00 00 00 03 00 00 00";
    const std::string block = BytesFromHex("14 02 00 00 00 " + entry + " " + entry);
    TUniversalList list;
    const TLoadResult r =
        LoadBytes(list, PlainHeader(version) + ListSection(2, ObjectRecord(version, block) + ObjectRecord(version)));
    EXPECT_EQ(r.Code, 0) << version;
    EXPECT_EQ(list.Count(), 2) << version;
    EXPECT_TRUE(r.Messages.empty());
  }
  // To-do and appointment lists are refused.
  struct Case {
    const char* Tag;
    const char* Text;
  };
  // Each tag is placed just before the end tag of an otherwise valid record, so the tag alone
  // causes the refusal. The first load only shows a nonzero code; the second, under raising
  // settings, gives access to the exact text.
  for (const Case& c : {Case{"0F", "ToDoListe wird nicht mehr unterstützt!"},
                        Case{"0C", "TerminListe wird nicht mehr unterstützt!"}}) {
    const std::string image = PlainHeader(17) + ListSection(1, ObjectRecord(17, BytesFromHex(c.Tag)));
    TUniversalList list;
    const TLoadResult r = LoadBytes(list, image);
    EXPECT_NE(r.Code, 0);
    TUniListSettingsScope raising(RaisingSettings());
    try {
      list.LoadFrom_OleVariant(ToVector(image), u"");
      ADD_FAILURE() << "no error";
    } catch (const EUniListReadError& e) {
      EXPECT_EQ(std::string(e.what()), c.Text);
    }
    // The object had already been begun when the tag turned up, yet the failed load leaves nothing
    // of it in the list.
    EXPECT_EQ(list.Count(), 0);
  }
}

// A picture is stored as length, bytes and then the class byte. A missing picture and one without
// bytes both become the length FF FF FF FF with no class byte after it, so they cannot be told
// apart when read back.
TEST(UniListImage, PictureRecords) {
  TUniMemoryStream stream;
  WritePicture(stream, nullptr);
  TUniPicture empty;
  WritePicture(stream, &empty);
  TUniPicture jpeg{3, {0xFF, 0xD8}};
  WritePicture(stream, &jpeg);
  TUniPicture other{10, {0x42}};
  WritePicture(stream, &other);
  EXPECT_EQ(Hex(stream.AsString()), "FF FF FF FF FF FF FF FF 02 00 00 00 FF D8 03 01 00 00 00 42 0A");
  stream.SetPosition(0);
  // Starts with an existing picture so that the first read has to clear it; with an empty pointer
  // the check for nullptr would prove nothing.
  std::unique_ptr<TUniPicture> picture = std::make_unique<TUniPicture>();
  ReadPicture(stream, picture);
  EXPECT_EQ(picture, nullptr);
  ReadPicture(stream, picture);
  EXPECT_EQ(picture, nullptr);
  ReadPicture(stream, picture);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->ClassByte, 3);
  EXPECT_EQ(picture->Bytes, (std::vector<std::uint8_t>{0xFF, 0xD8}));
  // Another graphic class reads its class byte and gives no picture.
  ReadPicture(stream, picture);
  // Class 10 is dropped only after its bytes and class byte have been consumed. The stream ends
  // exactly here, so a record following it would still be read from its first byte.
  EXPECT_EQ(picture, nullptr);
  EXPECT_EQ(stream.BytesLeft(), 0u);
}

// The check value adds up each unit times its one-based position, modulo 2^32. For "ABC" that is
// 65 + 132 + 201 = 398, the 8E 01 00 00 used in PasswordLayers; the long password gives 5255907000
// - 4294967296 = 960939704.
TEST(UniListImage, PasswordCheckValues) {
  struct Case {
    std::u16string Password;
    std::uint32_t Check;
  };
  const Case cases[] = {
      {u"", 0},
      {u"A", 65},
      {u"ABC", 65 + 2 * 66 + 3 * 67},
      // 400 units of FFFF: 65535 × 80200 wraps at 2^32.
      {std::u16string(400, char16_t(0xFFFF)), 960939704u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PasswordCheckValue(c.Password), c.Check);
    TUniMemoryStream header;
    WriteUniListHeader(header, c.Password, 17);
    // Offset 5 is the flag that a password was set and offset 6 the start of the check value. An
    // empty password leaves both at zero.
    EXPECT_EQ(header.Bytes()[5], c.Password.empty() ? 0 : 1);
    header.SetPosition(6);
    EXPECT_EQ(static_cast<std::uint32_t>(header.ReadInt32()), c.Check);
  }
}

// XOR over zero bytes exposes the key sequence itself. The walk turns at either end without
// repeating the end unit, so "ABC" gives A B C B A B C B and a two-unit key simply alternates. A
// second pass with the same password restores the input.
TEST(UniListImage, LegacyXorWalksTheKeyForthAndBack) {
  struct Case {
    std::u16string Password;
    const char* Hex;
  };
  const Case cases[] = {
      {u"ABC", "41 42 43 42 41 42 43 42"},
      // One unit gets the filler "Z"; only the low byte of a unit counts.
      {u"A", "41 5A 41 5A 41 5A 41 5A"},
      {u"\u0141B", "41 42 41 42 41 42 41 42"},
  };
  for (const Case& c : cases) {
    TUniMemoryStream image(std::string(8, '\0'));
    LegacyXorScheme(image, c.Password);
    EXPECT_EQ(Hex(image.AsString()), c.Hex);
    LegacyXorScheme(image, c.Password);
    EXPECT_EQ(image.AsString(), std::string(8, '\0'));
  }
}

// Code -6 means that no header came to light under the given password; -7 means that a header was
// found but its flag and check value do not fit the password. The first message alone must name
// the cause, and the list stays empty.
TEST(UniListImage, PasswordLayers) {
  TUniversalList list;
  list.NewItem(-2, 0, 1, u"Stütze");
  const std::string noHeader = cUniListNoHeader;
  const std::string wrong = cUniListWrongPassword;
  const std::string secret = ToString(list.SaveTo_OleVariant(false, u"geheim", 0));
  const std::string plain = ToString(list.SaveTo_OleVariant(false, u"", 0));
  // The enciphered image keeps its length and hides the header.
  EXPECT_EQ(secret.size(), plain.size());
  // Offsets 1 to 4 hold the header's identifying bytes, which appear in the clear only in an image
  // saved without a password.
  EXPECT_NE(secret.substr(1, 4), plain.substr(1, 4));

  // A plain image with the flag and check value of "ABC", and the same image scrambled by the
  // legacy scheme with "ABC" and with "A".
  const std::string flagged = PlainHeader(17, "01 8E 01 00 00") + ListSection(0, "");
  TUniMemoryStream legacyAbc(flagged);
  LegacyXorScheme(legacyAbc, u"ABC");
  const std::string flaggedA = PlainHeader(17, "01 41 00 00 00") + ListSection(0, "");
  TUniMemoryStream legacyA(flaggedA);
  LegacyXorScheme(legacyA, u"A");
  // Scrambled with "A", but the header inside has flag 0 and check value 0. Unscrambling succeeds
  // and the header is found, then the 65 expected for "A" does not match, hence -7 and not -6.
  TUniMemoryStream legacyNoFlag(plain);
  LegacyXorScheme(legacyNoFlag, u"A");

  struct Case {
    std::string Image;
    std::u16string Password;
    int Code;
    std::string Text;
  };
  // U+0141 shares the low byte 41 with "A", so the legacy scheme unscrambles the image with
  // either. Only the check value, built from whole units, separates them: 321 against the stored
  // 65.
  const Case cases[] = {
      {secret, u"geheim", 0, ""},
      {secret, u"", -6, noHeader},
      {plain, u"geheim", -6, noHeader},
      {secret, u"falsch", -6, noHeader},
      {flagged, u"", -7, wrong},
      {legacyAbc.AsString(), u"ABC", 0, ""},
      {legacyA.AsString(), u"A", 0, ""},
      // Same low bytes, other check value.
      {legacyA.AsString(), u"\u0141", -7, wrong},
      {legacyNoFlag.AsString(), u"A", -7, wrong},
  };
  for (const Case& c : cases) {
    TUniversalList back;
    const TLoadResult r = LoadBytes(back, c.Image, c.Password);
    EXPECT_EQ(r.Code, c.Code) << Hex(c.Image.substr(0, 12));
    if (c.Code == 0) {
      EXPECT_TRUE(r.Messages.empty());
    } else {
      ASSERT_EQ(r.Messages.size(), 1u);
      EXPECT_EQ(r.Messages[0], c.Text);
      EXPECT_EQ(back.Count(), 0);
    }
  }
  // Raised in exception mode.
  TUniListSettingsScope raising(RaisingSettings());
  TUniversalList back;
  EXPECT_THROW(back.LoadFrom_OleVariant(ToVector(secret), u""), EUniListReadError);
}

// The load is not told the method; the first four bytes of the packed image decide how it is
// unpacked. The mode in the settings matters for saving alone.
TEST(UniListImage, PackedImagesNameTheirMethod) {
  TUniversalList list;
  list.NewItem(-2, 0, 1, u"Köcher");
  for (TCompressMode mode : {TCompressMode::Fast, TCompressMode::Good}) {
    TUniListSettings settings;
    settings.UniListPackerMode = mode;
    TUniListSettingsScope scope(settings);
    const std::string packed = ToString(list.SaveTo_OleVariant(true, u"", 0));
    EXPECT_EQ(Hex(packed.substr(0, 4)), mode == TCompressMode::Fast ? "57 52 5A 4C" : "21 48 5A 4C");
    // The packer's stored length is the whole plain image with its trailing room.
    TUniversalList back;
    EXPECT_EQ(LoadBytes(back, packed).Code, 0);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back[0]->Name(), u"Köcher");
  }
}

// Separates four refusals that must not be mixed up: too old (-3), too new (-2), a readable header
// followed by a wrong section tag (-4) and a header that is cut short (-6).
TEST(UniListImage, VersionsOutsideTheReadableRange) {
  struct Case {
    std::string Image;
    int Code;
    std::string Text;
  };
  const Case cases[] = {
      {PlainHeader(1) + ListSection(0, ""), -3,
       "Die zu öffnende UniList-Datei (Version: 1) hat ein älteres Format als benötigt wird (Version: 17).\r\n"
       "Die Datei wird nicht eingelesen."},
      {PlainHeader(18) + ListSection(0, ""), -2,
       "Die zu öffnende UniList-Datei (Version: 18) hat ein nicht bekanntes Format (MaxVersion: 17).\r\n"
       "Die Datei wird nicht eingelesen."},
      {PlainHeader(17) + BytesFromHex("05"), -4, "Die zu öffnende Datei ist keine gültige Uniliste!"},
      {BytesFromHex("01 45 AD F4"), -6, cUniListNoHeader},
  };
  for (const Case& c : cases) {
    TUniversalList list;
    const TLoadResult r = LoadBytes(list, c.Image);
    EXPECT_EQ(r.Code, c.Code);
    ASSERT_EQ(r.Messages.size(), 1u);
    EXPECT_EQ(r.Messages[0], c.Text);
  }
  for (int version = 2; version <= 17; ++version) {
    TUniversalList list;
    EXPECT_EQ(LoadBytes(list, PlainHeader(version) + ListSection(1, ObjectRecord(version))).Code, 0) << version;
  }
  TUniListSettingsScope raising(RaisingSettings());
  TUniversalList list;
  // Under raising settings a format that is too new has an exception type of its own, while one
  // that is too old counts as a read error.
  EXPECT_THROW(list.LoadFrom_OleVariant(ToVector(PlainHeader(18) + ListSection(0, "")), u""), EUniListVersionError);
  EXPECT_THROW(list.LoadFrom_OleVariant(ToVector(PlainHeader(1) + ListSection(0, "")), u""), EUniListReadError);
}

// A tree with every kind built so far, as full properties and as short values, with references
// and two levels of children.
void BuildEveryKindTree(TUniversalList& aList) {
  using enum TPropertyKind;
  // RoundTripsOfEveryKind expects 21 properties and 21 short values, so a kind added here changes
  // those counts too. The running id also picks the last letter of the name, from B for 1 to V for
  // 21.
  const TPropertyKind kinds[] = {pkText,  pkChar5,     pkChar10,   pkChar20, pkChar35, pkChar50, pkChar75,
                                 pkChar100, pkLink,    pkDate,     pkTime,   pkDateTime, pkByte, pkSmallInt,
                                 pkLongInt, pkSingle,  pkDouble,   pkMoney,  pkBoolean, pkCondition, pkCardinal};
  aList.SetUpdateNr(3);
  aList.SetZuordnungNr(-9);
  aList.SetSuperProtection(true);
  TUniversalObject* root = aList.NewItem(&aList, 1, u"Stütze \u0141");
  root->SetSortOrder(4);
  int id = 1;
  for (TPropertyKind kind : kinds) {
    TPropertyObject* p = root->PreparePropertyList().NewItem(id, u"Eigenschaft ä" + std::u16string(1, char16_t(u'A' + id)), kind);
    // ASSERT macros need a function returning void, and a failure leaves only this function: the
    // calling test goes on with a partly built tree.
    ASSERT_NE(p, nullptr);
    TPropertyObject_Short* v = root->PreparePropertyListShort().NewItem(p, kind);
    ASSERT_NE(v, nullptr);
    // The casts select the kinds that can take the value; the others keep what NewItem gave them.
    // 2.5 and 0.75 are exact in binary, even in single precision, so rounding cannot disturb the
    // comparison of images.
    if (auto* text = dynamic_cast<TPr_Text*>(p)) text->SetValue_Text(u"Wert €");
    if (auto* text = dynamic_cast<TPr_Text_Short*>(v)) text->SetValue_Text(u"kurz");
    if (auto* real = dynamic_cast<TPr_CustomNumReal*>(p)) real->SetValueWithDouble(2.5);
    if (auto* real = dynamic_cast<TPr_CustomNumReal_Short*>(v)) real->SetValueWithDouble(0.75);
    if (auto* flag = dynamic_cast<TPr_Boolean_Short*>(v)) flag->SetValue_Boolean(true);
    ++id;
  }
  auto refList = std::make_unique<TPropertyList_Short>(root);
  // These references are created without a property behind them, unlike the short values above,
  // which are each made from their full property.
  refList->NewItem(nullptr, pkLongInt);
  refList->NewItem(nullptr, pkText);
  root->SetRefs(std::move(refList));
  TUniversalObject* child = root->PrepareChildList().NewItem(&aList, 2, u"Köcher");
  child->PrepareChildList().NewItem(&aList, 3, u"Fuge")->SetStatus_Deleted(true);
  // An object with an empty name at the end covers the string of length zero.
  aList.NewItem(&aList, 1, u"");
}

std::string PlainImage(TUniversalList& aList, int aVersion) {
  return ToString(aList.SaveTo_OleVariant(false, u"", aVersion));
}

// Compares images instead of trees: the loaded list is saved again without password or packing and
// must give the same bytes as the original list in that format. Characters that format 16 cannot
// hold are lost on both sides alike, so the comparison holds there as well.
TEST(UniListImage, RoundTripsOfEveryKind) {
  TRecordingHook hook;
  TUniversalList list;
  BuildEveryKindTree(list);
  ASSERT_TRUE(hook.Messages().empty()) << hook.LastText();
  for (int version : {15, 16, 17}) {
    const std::string plain = PlainImage(list, version);
    for (TCompressMode mode : {TCompressMode::Fast, TCompressMode::Good, TCompressMode::Auto}) {
      for (bool pack : {false, true}) {
        for (std::u16string password : {std::u16string(), std::u16string(u"Schlüssel"), std::u16string(60, u'x')}) {
          TUniListSettings settings;
          settings.UniListPackerMode = mode;
          // The scope replaces the settings for one round, so it brings its own message hook,
          // which answers mrOk and keeps nothing. Success is judged by the return code and the
          // bytes.
          settings.UniListMessageHook = [](const std::string&, TMsgDlgType, TMsgDlgButtons, int) { return mrOk; };
          TUniListSettingsScope scope(settings);
          const std::vector<std::uint8_t> image = list.SaveTo_OleVariant(pack, password, version);
          TUniversalList back;
          ASSERT_EQ(back.LoadFrom_OleVariant(image, password), 0) << version << pack;
          EXPECT_EQ(PlainImage(back, version), plain) << version << ' ' << pack << ' ' << static_cast<int>(mode);
        }
      }
    }
  }
  // What the image carries, read back from format 17.
  TUniversalList back;
  ASSERT_EQ(LoadBytes(back, PlainImage(list, 17)).Code, 0);
  EXPECT_EQ(back.UpdateNr(), 3);
  EXPECT_EQ(back.ZuordnungNr(), -9);
  EXPECT_TRUE(back.SuperProtection());
  ASSERT_EQ(back.Count(), 2);
  const TUniversalObject* root = back[0];
  EXPECT_EQ(root->Name(), u"Stütze \u0141");
  EXPECT_EQ(root->ID(), -2);
  EXPECT_EQ(root->SortOrder(), 4);
  EXPECT_EQ(root->Props()->Count(), 21);
  EXPECT_EQ(root->ShortProps()->Count(), 21);
  EXPECT_EQ(root->Refs()->Count(), 2);
  EXPECT_EQ(root->Props()->Get(0)->GetValueAsString(), u"Wert €");
  EXPECT_EQ(back.MaxLevel(), 3);
  // Two top objects, one child and one grandchild make four objects on three levels; the top list
  // counts as level one.
  EXPECT_EQ(back.CountOfAllObjects(), 4);
  const TUniversalObject* grandchild = root->ChildList()->Get(0)->ChildList()->Get(0);
  EXPECT_EQ(grandchild->Name(), u"Fuge");
  EXPECT_TRUE(grandchild->Status_Deleted());
  EXPECT_EQ(grandchild->ParentList()->ParentObject(), root->ChildList()->Get(0));
  // Format 16 holds Windows-1252 only.
  TUniversalList old;
  ASSERT_EQ(LoadBytes(old, PlainImage(list, 16)).Code, 0);
  // The umlaut exists in Windows-1252 and survives, while U+0141 does not and is replaced by a
  // question mark when saved.
  EXPECT_EQ(old[0]->Name(), u"Stütze ?");
}

// The image without its trailing room: header and top list section.
std::size_t WrittenLength(TUniversalList& aList, int aVersion) {
  // An image may end with a few spare bytes after the section's end tag. Saving the list section
  // alone, which comes without a header, gives the length that really matters.
  TUniMemoryStream section;
  aList.SaveTo_Stream(section, aVersion);
  return cUniListHeaderSize + section.Size();
}

// Cuts every prefix from the empty image up to one byte short of the end tag. Cuts inside the
// trailing room are left out because they still hold a complete list. At most five bytes of such
// room are accepted.
TEST(UniListImage, EveryCutIsRefused) {
  TUniversalList list;
  BuildEveryKindTree(list);
  const std::string image = PlainImage(list, 17);
  const std::size_t written = WrittenLength(list, 17);
  ASSERT_LE(written, image.size());
  ASSERT_LE(image.size(), written + 5);
  for (std::size_t cut = 0; cut < written; ++cut) {
    TUniversalList back;
    const TLoadResult r = LoadBytes(back, image.substr(0, cut));
    EXPECT_NE(r.Code, 0) << cut;
    EXPECT_FALSE(r.Messages.empty()) << cut;
  }
  TUniListSettingsScope raising(RaisingSettings());
  for (std::size_t cut = 0; cut < written; ++cut) {
    TUniversalList back;
    EXPECT_THROW(back.LoadFrom_OleVariant(ToVector(image.substr(0, cut)), u""), EUniListError) << cut;
    // A failed load must also put the status back to lsReady, or the list would count as busy for
    // the next action.
    EXPECT_EQ(back.Count(), 0);
    EXPECT_EQ(back.ListStatus(), TUniListStatus::lsReady);
  }
}

// Starts at 4 so that the packer's identifier is whole and the load takes the unpacking path. Even
// the loss of the last byte has to be noticed. RaisingSettings() is not used here, since a failed
// unpacking is thrown anyway.
TEST(UniListImage, PackedCutsAreRefused) {
  TUniversalList list;
  BuildEveryKindTree(list);
  for (TCompressMode mode : {TCompressMode::Fast, TCompressMode::Good}) {
    TUniListSettings settings;
    settings.UniListPackerMode = mode;
    TUniListSettingsScope scope(settings);
    const std::string packed = ToString(list.SaveTo_OleVariant(true, u"", 17));
    for (std::size_t cut = 4; cut < packed.size(); ++cut) {
      TUniversalList back;
      EXPECT_THROW(back.LoadFrom_OleVariant(ToVector(packed.substr(0, cut)), u""), EUniListReadError) << cut;
      EXPECT_EQ(back.ListStatus(), TUniListStatus::lsReady);
    }
  }
}

TEST(UniListImage, HostileImagesAreRefused) {
  // Huge counts and string lengths.
  const std::string hugeCount = PlainHeader(17) + BytesFromHex(std::string("01 ") + cDefaultDate +
                                                               " 00 00 00 00 00 00 00 FF FF FF 7F 02");
  std::string hugeName = ObjectRecord(17);
  // Overwrites the name length behind the tag with 2147483647, the largest positive 32-bit value.
  // The ASSERT that follows takes an unchanged record and confirms that offsets 1 to 4 really are
  // that length.
  hugeName.replace(1, 4, BytesFromHex("FF FF FF 7F"));
  ASSERT_EQ(Hex(ObjectRecord(17).substr(0, 7)), "03 01 00 00 00 41 00");
  // Ten thousand nested child lists.
  std::string nested = PlainHeader(17);
  // Dropping the last byte removes the end tag 04, so the next list section opens inside the
  // object. Each of these lists announces one object and none is closed.
  const std::string objectHead = ObjectRecord(17).substr(0, ObjectRecord(17).size() - 1);
  for (int i = 0; i < 10000; ++i)
    nested += BytesFromHex(std::string("01 ") + cDefaultDate + " 00 00 00 00 00 00 00 01 00 00 00") + objectHead;
  for (const std::string& image : {hugeCount, PlainHeader(17) + ListSection(1, hugeName), nested}) {
    TUniversalList list;
    const TLoadResult r = LoadBytes(list, image);
    EXPECT_NE(r.Code, 0);
    EXPECT_FALSE(r.Messages.empty());
    TUniListSettingsScope raising(RaisingSettings());
    EXPECT_THROW(list.LoadFrom_OleVariant(ToVector(image), u""), EUniListReadError);
  }
  // A huge packed length and a bad back reference, always raised.
  const std::string mismatch = std::string(cUniListCipherFailed) + "\r\n" + cPackerSizeMismatch;
  // Both are thrown without raising settings. The text joins the load's own line with the packer's
  // reason, separated by a line break.
  for (const char* hex : {"57 52 5A 4C FF FF FF 7F 01 00 01", "57 52 5A 4C 05 00 00 00 05 00 00 01 00 05 00"}) {
    TUniversalList list;
    try {
      list.LoadFrom_OleVariant(ToVector(BytesFromHex(hex)), u"");
      ADD_FAILURE() << hex;
    } catch (const EUniListReadError& e) {
      EXPECT_EQ(std::string(e.what()), mismatch);
    }
  }
}

// The limit counts child lists below the top list. MaxLevel includes the top list, so 256 nested
// child lists give 257 and still load, while 257 of them give 258 and are refused with a message.
TEST(UniListImage, ChildListsNestAtMostTwoHundredFiftySixLevels) {
  for (int levels : {256, 257}) {
    TUniversalList list;
    TUniversalObject* o = list.NewItem(1, 0, 0, u"0");
    for (int i = 0; i < levels; ++i) o = o->PrepareChildList().NewItem(i + 2, 0, 0, u"x");
    ASSERT_EQ(list.MaxLevel(), levels + 1);
    TUniversalList back;
    const TLoadResult r = LoadBytes(back, PlainImage(list, 17));
    EXPECT_EQ(r.Code == 0, levels == 256) << levels;
    EXPECT_EQ(r.Messages.empty(), levels == 256) << levels;
  }
}

// Follows one file through saving, loading and failing saves. The steps build on each other: the
// saved bytes serve as reference for the later refusals, and the remembered file name is used
// again at the end.
TEST(UniListImage, FilesAreSavedWhole) {
  TTempFolder folder("unilist");
  const std::string file = (folder.Root / "sub" / "liste.unl").string();
  TUniversalList list;
  BuildEveryKindTree(list);
  int before = 0;
  // The callback runs once per save, while the status is already lsSaving. It takes list and
  // before by reference, so it must not outlive them.
  list.BeforeDirectSaveToFile = [&](TUniversalList* aList) {
    EXPECT_EQ(aList, &list);
    EXPECT_EQ(aList->ListStatus(), TUniListStatus::lsSaving);
    ++before;
  };
  ASSERT_TRUE(list.SaveTo_File(file, true, u"pw", true, 0));
  EXPECT_EQ(before, 1);
  EXPECT_EQ(list.FileName(), file);
  EXPECT_EQ(list.ListStatus(), TUniListStatus::lsReady);
  TUniversalList back;
  std::int16_t version = 0;
  ASSERT_TRUE(back.LoadFrom_FileEx(file, u"pw", version, false));
  EXPECT_EQ(version, 17);
  EXPECT_EQ(PlainImage(back, 17), PlainImage(list, 17));
  // Starts at 1 to show that the call really sets the code. The copy takes no password and returns
  // the file's bytes as they are, still enciphered and packed.
  int code = 1;
  EXPECT_EQ(ToString(back.CopyUniListFile_ToOleVariant(file, code)), *ReadFileBytes(file));
  EXPECT_EQ(code, 0);

  const std::string saved = *ReadFileBytes(file);
  TRecordingHook hook;
  // A save that fails before the file is written leaves it whole.
  list.BeforeDirectSaveToFile = [](TUniversalList*) { throw std::runtime_error("Platte voll"); };
  EXPECT_FALSE(list.SaveTo_File(file, false, u"", false, 0));
  EXPECT_EQ(hook.LastText(), "Die Daten der Universalliste wurden nicht ordnungsgemäß in die Datei " + file +
                                 " gespeichert.\r\nPlatte voll");
  EXPECT_EQ(*ReadFileBytes(file), saved);
  EXPECT_EQ(list.ListStatus(), TUniListStatus::lsReady);
  // The throwing callback has to go, or it would also stop the SaveTo_DefaultFile at the end.
  list.BeforeDirectSaveToFile = nullptr;

  // A read-only file keeps its bytes.
  ::chmod(file.c_str(), 0444);
  EXPECT_FALSE(list.SaveTo_File(file, false, u"", false, 0));
  EXPECT_EQ(hook.LastText(),
            "Die Datei >" + file + "< ist schreibgeschützt vorhanden und kann nicht überschrieben werden.");
  EXPECT_EQ(*ReadFileBytes(file), saved);

  // Missing files, empty names and refused versions.
  EXPECT_FALSE(back.LoadFrom_File(file + ".fehlt", u"", false));
  EXPECT_EQ(hook.LastText(), "Die Datei >" + file + ".fehlt< wurde nicht gefunden!");
  EXPECT_FALSE(list.SaveTo_File("", false, u"", false, 0));
  EXPECT_EQ(hook.LastText(), "Ein Dateiname muß mindestens aus einem Buchstaben bestehen!");
  // Format 14 can be read but not written. The refusal comes before anything is created, so no
  // empty file is left behind.
  EXPECT_FALSE(list.SaveTo_File(file + "2", false, u"", false, 14));
  EXPECT_FALSE(std::filesystem::exists(file + "2"));

  // A damaged file: the load answers false with the file's text and the cause.
  const std::string damaged = (folder.Root / "kaputt.unl").string();
  // The identifier of the tight method, a stored length of 2147483647 and no code at all. The same
  // kind of failure that LoadFrom_OleVariant throws arrives here as false and a message.
  SaveBytesToFileAtomic(damaged, BytesFromHex("21 48 5A 4C FF FF FF 7F"));
  EXPECT_FALSE(back.LoadFrom_File(damaged, u"", false));
  EXPECT_EQ(hook.LastText(), "Die Daten der Datei >" + damaged + "< wurden nicht ordnungsgemäß geladen.\r\n" +
                                 cUniListCipherFailed + "\r\n" + cPackerSizeMismatch);
  // The list still held the tree loaded earlier, so a failed load drops the old content instead of
  // keeping it.
  EXPECT_EQ(back.Count(), 0);
  EXPECT_EQ(back.ListStatus(), TUniListStatus::lsReady);

  // The default file is the top list's remembered one, also from a child list.
  ::chmod(file.c_str(), 0644);
  list.SetUpdateNr(77);
  // Called on a child list, yet the update number 77 of the top list is in the file afterwards, so
  // the whole tree was written. The refused saves to other names have not replaced the remembered
  // one.
  EXPECT_TRUE(list[0]->ChildList()->SaveTo_DefaultFile(false, u""));
  ASSERT_TRUE(back.LoadFrom_File(file, u"", false));
  EXPECT_EQ(back.UpdateNr(), 77);
}

TEST(UniListImage, MemoryStreamsAndBusyStates) {
  TUniversalList list;
  list.NewItem(-2, 0, 1, u"A");
  // Starts with old content that the save has to replace. There is no SetPosition between the save
  // and the loads, so callers need not rewind the stream themselves.
  TUniMemoryStream extern_(std::string("alter Inhalt, länger als das Bild ............."));
  ASSERT_TRUE(list.SaveTo_ExternMemoryStream(extern_, true, u"k", 0));
  const std::string image = extern_.AsString();
  TUniversalList back;
  ASSERT_TRUE(back.LoadFrom_ExternMemoryStream(extern_, u"k", false));
  EXPECT_EQ(extern_.AsString(), image);
  // The last argument decides what happens to the caller's stream: with false its bytes stay as
  // they were, with true they are replaced by the deciphered and unpacked image.
  ASSERT_TRUE(back.LoadFrom_ExternMemoryStream(extern_, u"k", true));
  // Deciphered and unpacked in place: the plain image with the password's header.
  EXPECT_EQ(extern_.AsString().substr(10), PlainImage(list, 17).substr(10));
  EXPECT_EQ(Hex(extern_.AsString().substr(5, 5)), "01 6B 00 00 00");
  EXPECT_EQ(back.Count(), 1);

  // A save started from inside a save is refused.
  TRecordingHook hook;
  const std::string file = (std::filesystem::temp_directory_path() / "korvant-unilist-busy.unl").string();
  // Starts as true, so the check below also fails if the callback never runs.
  bool inner = true;
  list.BeforeDirectSaveToFile = [&](TUniversalList* aList) {
    TUniMemoryStream other;
    inner = aList->SaveTo_ExternMemoryStream(other, false, u"", 0);
  };
  // The refused inner save must not disturb the outer one, which still completes.
  EXPECT_TRUE(list.SaveTo_File(file, false, u"", false, 0));
  EXPECT_FALSE(inner);
  EXPECT_EQ(hook.Messages().front().Text, "Diese Aktion ist zur Zeit nicht möglich, da die Liste beschäftigt ist!");
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace korvant
