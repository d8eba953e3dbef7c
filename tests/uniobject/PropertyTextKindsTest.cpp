// Text, character and link kinds: cutting, value transfer, comparison, copies, defaults and the
// records of the format versions.
#include <gtest/gtest.h>

#include <typeinfo>

#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyTextKinds.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

TEST(TextKinds, CharCutAndLimit) {
  TPr_Char5 c(1, u"c", nullptr);
  EXPECT_EQ(c.PropertyKind(), TPropertyKind::pkChar5);
  EXPECT_EQ(c.MaxCharCount(), 5);
  // The setter cuts to the limit at once, here from seven characters to five, and sets the change
  // mark.
  c.SetValue_CharN(u"abcdefg");
  EXPECT_EQ(c.Value_CharN(), u"abcde");
  EXPECT_TRUE(c.Status_Changed());
  // Lowering the limit also shortens the value already stored; raising it later could not bring
  // the lost characters back.
  c.SetMaxCharCount(3);
  EXPECT_EQ(c.Value_CharN(), u"abc");
  // Zero and negative limits are ignored entirely: the old limit stays and the change mark is not
  // set.
  for (int ignored : {0, -4}) {
    c.SetStatus_Changed(false);
    c.SetMaxCharCount(ignored);
    EXPECT_EQ(c.MaxCharCount(), 3);
    EXPECT_FALSE(c.Status_Changed());
  }
  // The cut counts UTF-16 code units: a surrogate pair is two of them.
  c.SetValue_CharN(u"a\U0001F600bc");
  // With the limit at 3 the a takes one unit and the pair the other two, so the pair just fits and
  // b and c are dropped.
  EXPECT_EQ(c.Value_CharN().size(), 3u);
  // The free text has no limit.
  c.SetValue_Text(u"0123456789");
  // The limit is still 3 here. It is SetValue_CharN and SetMaxCharCount that cut, so a caller
  // using the text setter on a character kind can store a longer value.
  EXPECT_EQ(c.Value_Text(), u"0123456789");
}

TEST(TextKinds, KindTableCreatesTheClasses) {
  TPropertyList list;
  struct Case {
    TPropertyKind Kind;
    int Limit;  // 0: no character kind
  };
  const Case cases[] = {{TPropertyKind::pkText, 0},    {TPropertyKind::pkChar5, 5},   {TPropertyKind::pkChar10, 10},
                        {TPropertyKind::pkChar20, 20}, {TPropertyKind::pkChar35, 35}, {TPropertyKind::pkChar50, 50},
                        {TPropertyKind::pkChar75, 75}, {TPropertyKind::pkChar100, 100}, {TPropertyKind::pkLink, 0}};
  TPropertyList_Short shorts;
  for (const Case& c : cases) {
    // Kind plus one gives every entry of the list an ID of its own.
    TPropertyObject* p = list.NewItem(static_cast<int>(c.Kind) + 1, u"", c.Kind);
    // Character and link kinds are text kinds by inheritance, so this cast must succeed for all
    // nine cases, and the same holds for the short classes.
    ASSERT_NE(dynamic_cast<TPr_Text*>(p), nullptr);
    EXPECT_EQ(p->PropertyKind(), c.Kind);
    TPropertyObject_Short* s = shorts.NewItem(p, c.Kind);
    ASSERT_NE(dynamic_cast<TPr_Text_Short*>(s), nullptr);
    if (c.Limit) {
      EXPECT_EQ(dynamic_cast<TPr_CharN*>(p)->MaxCharCount(), c.Limit);
      EXPECT_EQ(dynamic_cast<TPr_CharN_Short*>(s)->MaxCharCount(), c.Limit);
    }
  }
  // Index 8 is the last of the cases, the link; it has to be the link class and not just some text
  // class.
  EXPECT_NE(dynamic_cast<TPr_Link*>(list[8]), nullptr);
  EXPECT_NE(dynamic_cast<TPr_Link_Short*>(shorts[8]), nullptr);
  // The short character class takes its limit from the kind passed in; a kind without a limit
  // gives 0.
  EXPECT_EQ(TPr_CharN_Short(nullptr, nullptr, TPropertyKind::pkText).MaxCharCount(), 0);
}

TEST(TextKinds, AssignValueMatrix) {
  TPr_Text text(1, u"t", nullptr);
  text.SetValue_Text(u"012345678901234567890123456789");
  TPr_Char10 c10(2, u"c", nullptr);
  // Assigning a value respects the target's limit: 30 characters are cut to 10.
  EXPECT_TRUE(c10.AssignValue(&text));
  EXPECT_EQ(c10.Value_CharN(), u"0123456789");

  TPr_Link_Short linkShort(nullptr, nullptr);
  linkShort.SetValue_Link(u"Plan A");
  linkShort.SetLinkTyp(2);
  linkShort.SetDocumentID(44);
  linkShort.SetDocumentID2(45);
  // A text accepts a link, full or short, but takes over its caption alone.
  EXPECT_TRUE(text.AssignValue(&linkShort));
  EXPECT_EQ(text.Value_Text(), u"Plan A");

  TPr_Link link(3, u"l", nullptr);
  link.SetStatus_Changed(false);
  // The other direction is refused, since a text has no target to give. The link stays unmarked.
  EXPECT_FALSE(link.AssignValue(&text));
  EXPECT_FALSE(link.Status_Changed());
  EXPECT_TRUE(link.AssignValue(&linkShort));
  EXPECT_EQ(link.Value_Link(), u"Plan A");
  EXPECT_EQ(link.LinkTyp(), 2);
  EXPECT_EQ(link.DocumentID(), 44);
  EXPECT_EQ(link.DocumentID2(), 45);
  // Even the successful transfer leaves the change mark off, so code that needs the mark has to
  // set it itself.
  EXPECT_FALSE(link.Status_Changed());

  // Numbers are no text source.
  TPropertyList list;
  TPropertyObject* number = list.NewItem(4, u"n", TPropertyKind::pkLongInt);
  EXPECT_FALSE(text.AssignValue(number));
  TPr_CharN_Short c5Short(nullptr, nullptr, TPropertyKind::pkChar5);
  EXPECT_FALSE(c5Short.AssignValue(number));
  EXPECT_TRUE(c5Short.AssignValue(&text));
  // The text has meanwhile become "Plan A", six units long; five of them remain, with the blank at
  // the end kept.
  EXPECT_EQ(c5Short.Value_CharN(), u"Plan ");
  TPr_Link_Short otherLink(nullptr, nullptr);
  // A link takes values from links only, but full and short links may be mixed, as the next call
  // shows.
  EXPECT_FALSE(otherLink.AssignValue(&c5Short));
  EXPECT_TRUE(otherLink.AssignValue(&link));
  EXPECT_EQ(otherLink.DocumentID2(), 45);
}

TEST(TextKinds, CompareShortValues) {
  struct Case {
    std::uint8_t Typ;
    std::int32_t Id1, Id2;
    const char16_t* Caption;
    int Expected;
  };
  // This link: caption "B", IDs 7 and 8.
  const Case cases[] = {
      {2, 7, 8, u"A", 0},   // known by IDs: the captions do not matter
      {2, 7, 9, u"B", -1},  // one ID differs
      {3, 6, 8, u"B", -1},
      {1, 7, 8, u"A", 1},   // known by caption
      {5, 0, 0, u"B", 0},
      {1, 7, 8, u"C", -1},
  };
  // The type of the link being asked decides the way: 2 and 3 compare both IDs and answer 0 or -1,
  // without any order; 1 and 5 compare the captions. So type 5 finds "B" equal although the IDs 0
  // and 0 differ from 7 and 8, and type 1 puts "B" after "A" with 1 despite equal IDs.
  for (const Case& c : cases) {
    TPr_Link_Short self(nullptr, nullptr);
    self.SetValue_Link(u"B");
    self.SetLinkTyp(c.Typ);
    self.SetDocumentID(7);
    self.SetDocumentID2(8);
    TPr_Link_Short other(nullptr, nullptr);
    other.SetLinkTyp(99);  // never looked at
    other.SetValue_Link(c.Caption);
    other.SetDocumentID(c.Id1);
    other.SetDocumentID2(c.Id2);
    EXPECT_EQ(self.CompareValue(&other), c.Expected) << int(c.Typ) << " " << c.Id1 << " " << c.Id2;
  }
  TPr_Text_Short a(nullptr, nullptr);
  a.SetValue_Text(u"abc");
  TPr_CharN_Short b(nullptr, nullptr, TPropertyKind::pkChar10);
  b.SetValue_CharN(u"abd");
  // Texts and character values compare with each other, and swapping the sides flips the sign.
  EXPECT_EQ(a.CompareValue(&b), -1);
  EXPECT_EQ(b.CompareValue(&a), 1);
  TPr_Link_Short link(nullptr, nullptr);
  link.SetLinkTyp(2);
  link.SetValue_Link(u"abc");
  EXPECT_EQ(link.CompareValue(&a), 0);  // another short text: by text
  TPropertyList_Short shorts;
  // -2 means that the two cannot be compared and is distinct from -1 for smaller. A full property
  // answers it even for a short text, so callers must not test for a negative result alone.
  EXPECT_EQ(a.CompareValue(shorts.NewItem(nullptr, TPropertyKind::pkBoolean)), -2);
  TPr_Text full(1, u"", nullptr);
  EXPECT_EQ(full.CompareValue(&a), -2);
}

TEST(TextKinds, CopiesAndDefaults) {
  TPr_Link link(1, u"Verweis", nullptr);
  link.SetValue_Link(u"Plan");
  link.SetViewHeight(40);
  link.SetLinkTyp(3);
  link.SetDocumentID(11);
  link.SetDocumentID2(12);
  TPr_Link copy(2, u"", nullptr);
  copy.Assign(link);
  EXPECT_EQ(copy.Name(), u"Verweis");
  EXPECT_EQ(copy.Value_Link(), u"Plan");
  EXPECT_EQ(copy.ViewHeight(), 40);
  EXPECT_EQ(copy.DocumentID2(), 12);
  TPr_Char5 c5(3, u"", nullptr);
  c5.SetMaxCharCount(2);
  TPr_Char100 c100(4, u"", nullptr);
  c100.SetValue_CharN(u"0123456789");
  // The limit is copied along with the value: the 2 set above gives way to 100, so the class of an
  // object does not tell its current limit.
  c5.Assign(c100);  // a copy is not cut
  EXPECT_EQ(c5.MaxCharCount(), 100);
  EXPECT_EQ(c5.Value_CharN(), u"0123456789");
  // Unsuitable sources fail before anything changes.
  TPr_Text text(5, u"x", nullptr);
  text.SetValue_Text(u"unverändert");
  // The source must belong to the target's own family; a plain text is neither a character kind
  // nor a link.
  EXPECT_THROW(c5.Assign(text), std::bad_cast);
  EXPECT_THROW(copy.Assign(text), std::bad_cast);
  EXPECT_EQ(copy.Value_Link(), u"Plan");

  TPr_CharN_Short value(&c100, nullptr, TPropertyKind::pkChar5);
  value.SetStatus_Changed(false);
  value.SetStandardValue();  // not cut, not marked
  EXPECT_EQ(value.Value_CharN(), u"0123456789");
  EXPECT_FALSE(value.Status_Changed());
  TPr_Link_Short linkValue(&link, nullptr);
  // Set apart from the 40 of the source on purpose: the default brings caption, type and IDs, but
  // the view height of the value must stay 9.
  linkValue.SetViewHeight(9);
  linkValue.SetStatus_Changed(false);
  linkValue.SetStandardValue();
  EXPECT_EQ(linkValue.Value_Link(), u"Plan");
  EXPECT_EQ(linkValue.LinkTyp(), 3);
  EXPECT_EQ(linkValue.DocumentID(), 11);
  EXPECT_EQ(linkValue.ViewHeight(), 9);
  EXPECT_FALSE(linkValue.Status_Changed());
  // The constructor accepts a source of the wrong class; the mismatch shows up as an exception
  // when the default is fetched.
  TPr_Link_Short wrongSource(&text, nullptr);
  EXPECT_THROW(wrongSource.SetStandardValue(), std::bad_cast);
  TPr_Text_Short noSource(nullptr, nullptr);
  // Without a source there is no default to fetch, and the call has to pass without an exception.
  noSource.SetStandardValue();
  EXPECT_EQ(noSource.ViewHeight(), -1);
}

// Saves one property into a list image of the version and reads it back.
std::unique_ptr<TPropertyList> RoundTrip(const TPropertyList& aList, int aVersion, std::string* aImage = nullptr) {
  TUniMemoryStream stream;
  aList.SaveTo_Stream(stream, aVersion);
  // The copy is taken before the position moves on and includes the section tag.
  if (aImage) *aImage = stream.AsString();
  stream.SetPosition(1);  // behind the section tag
  auto back = std::make_unique<TPropertyList>();
  // EXPECT and not ASSERT, because the ASSERT macros return without a value and so cannot stand in
  // a function that returns one.
  EXPECT_TRUE(back->LoadFrom_Stream(stream, aVersion)) << aVersion;
  EXPECT_EQ(stream.BytesLeft(), 0u) << aVersion;
  return back;
}

TEST(TextKinds, RecordsOfTheVersions) {
  TPropertyList list;
  auto* c20 = dynamic_cast<TPr_CharN*>(list.NewItem(1, u"", TPropertyKind::pkChar20));
  c20->SetValue_Text(u"0123456789012345678901234");  // 25 units: the free text is not cut
  // Raising the limit to 30 leaves the 25 characters alone, and 30 differs from the 20 of the
  // kind, so the versions that store the limit can be told from the one that does not.
  c20->SetMaxCharCount(30);
  auto* link = dynamic_cast<TPr_Link*>(list.NewItem(2, u"", TPropertyKind::pkLink));
  link->SetValue_Link(u"Ä\u20AC\u0416");  // Ж is outside Windows-1252
  link->SetViewHeight(12);
  link->SetLinkTyp(4);
  link->SetDocumentID(-3);
  link->SetDocumentID2(77);
  // Header 53, then one byte a character, 6 for text and view height, 4 for the limit, 9 for the target.
  EXPECT_EQ(c20->GetSaveSize(), 53 + 25 + 6 + 4);
  EXPECT_EQ(link->GetSaveSize(), 53 + 3 + 6 + 9);
  struct Case {
    int Version;
    int Limit;
    const char16_t* Caption;
    std::uint8_t Typ;
    std::int32_t Id, Id2;
  };
  const Case cases[] = {
      {15, 20, u"Ä\u20AC?", 4, -3, 77},  // no limit field before 16
      {16, 30, u"Ä\u20AC?", 4, -3, 77},  // single bytes: Ж becomes the replacement
      {17, 30, u"Ä\u20AC\u0416", 4, -3, 77},
  };
  for (const Case& c : cases) {
    auto back = RoundTrip(list, c.Version);
    auto* c20Back = dynamic_cast<TPr_CharN*>((*back)[0]);
    auto* linkBack = dynamic_cast<TPr_Link*>((*back)[1]);
    ASSERT_TRUE(c20Back && linkBack) << c.Version;
    // For version 15 the limit falls back to the 20 of the kind, yet the 25 characters expected
    // next are all there: loading does not cut the value.
    EXPECT_EQ(c20Back->MaxCharCount(), c.Limit) << c.Version;
    EXPECT_EQ(c20Back->Value_CharN().size(), 25u) << c.Version;
    EXPECT_EQ(linkBack->Value_Link(), c.Caption) << c.Version;
    EXPECT_EQ(linkBack->ViewHeight(), 12);
    EXPECT_EQ(linkBack->LinkTyp(), c.Typ);
    EXPECT_EQ(linkBack->DocumentID(), c.Id);
    EXPECT_EQ(linkBack->DocumentID2(), c.Id2);
  }
}

// The header of an unnamed full property behind tag and kind, as versions 5 to 11 store it.
std::string OldPropertyHeader(int aVersion) {
  // The fields are read by position, so each addition below has to stand exactly where its version
  // put it; one byte more or less would shift all that follows.
  std::string hex = "01000000 00 00 ";
  if (aVersion >= 3) hex += "0000000000000000 0000 ";
  // The status grows from one byte to four with version 11.
  hex += aVersion >= 11 ? "00000000 " : "00 ";  // the status, a byte from 4 on
  hex += "0000 00000000 00000000 00000000 ";   // sort order, empty name, format, security
  if (aVersion >= 11) hex += "00000000 00000000 ";
  // The end tag closes the header, after which the fields of the kind itself follow directly.
  return hex + "08 ";
}

TEST(TextKinds, OldLinkAndTextFieldsTakeTheirDefaults) {
  // The text fields alone, read at the versions that lack the later fields.
  struct Case {
    int Version;
    const char* Hex;
    std::int16_t ViewHeight;
    std::uint8_t Typ;
    std::int32_t Id, Id2;
  };
  // Version 5 has the text alone, 6 adds the type and the first ID, 7 the second ID. Version 11
  // puts the view height between text and type rather than at the end. Fields not yet stored take
  // -1, 1, 0 and 0.
  const Case cases[] = {
      {5, "02000000 4142", -1, 1, 0, 0},
      {6, "02000000 4142 03 09000000", -1, 3, 9, 0},
      {7, "02000000 4142 03 09000000 0A000000", -1, 3, 9, 10},
      {11, "02000000 4142 0500 03 09000000 0A000000", 5, 3, 9, 10},
  };
  for (const Case& c : cases) {
    TUniMemoryStream values(BytesFromHex(c.Hex));
    TUniMemoryStream stream(BytesFromHex(OldPropertyHeader(c.Version) + c.Hex));
    TPr_Link link(1, u"", nullptr);
    link.LoadFrom_Stream(stream, c.Version);
    EXPECT_EQ(stream.BytesLeft(), 0u) << c.Version;
    EXPECT_EQ(link.Value_Link(), u"AB") << c.Version;
    EXPECT_EQ(link.ViewHeight(), c.ViewHeight) << c.Version;
    EXPECT_EQ(link.LinkTyp(), c.Typ) << c.Version;
    EXPECT_EQ(link.DocumentID(), c.Id) << c.Version;
    EXPECT_EQ(link.DocumentID2(), c.Id2) << c.Version;
  }
}

TEST(TextKinds, ShortRecordsRoundTripAndRefuseCuts) {
  TPropertyList_Short bag;
  auto* c = dynamic_cast<TPr_CharN_Short*>(bag.NewItem(nullptr, TPropertyKind::pkChar35));
  c->SetValue_CharN(u"kurz");
  // The limit drops from 35 to 3 before saving, so "kurz" is stored as "kur" and the reloaded
  // value must show both the cut text and the new limit.
  c->SetMaxCharCount(3);
  auto* l = dynamic_cast<TPr_Link_Short*>(bag.NewItem(nullptr, TPropertyKind::pkLink));
  l->SetValue_Link(u"Ziel");
  l->SetDocumentID2(5);
  TUniMemoryStream stream;
  bag.SaveTo_Stream(stream, 17);
  const std::string image = stream.AsString();
  stream.SetPosition(1);
  TPropertyList_Short back;
  ASSERT_TRUE(back.LoadFrom_Stream(stream, 17));
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(dynamic_cast<TPr_CharN_Short*>(back[0])->Value_CharN(), u"kur");
  EXPECT_EQ(dynamic_cast<TPr_CharN_Short*>(back[0])->MaxCharCount(), 3);
  EXPECT_EQ(dynamic_cast<TPr_Link_Short*>(back[1])->DocumentID2(), 5);
  TRecordingHook hook;
  // Runs through every length from one byte up to the image without its last byte, so a break in
  // the middle of any field is covered.
  for (std::size_t cut = 1; cut + 1 < image.size(); ++cut) {
    TUniMemoryStream part(std::string_view(image).substr(1, cut));
    TPropertyList_Short list;
    EXPECT_FALSE(list.LoadFrom_Stream(part, 17)) << cut;
  }
}

}  // namespace
}  // namespace korvant
