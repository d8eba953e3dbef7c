// Short values, the short list and table rows: creation by kind, the bag's single values, source
// limits, comparisons, sections and rows in their formats (hand-made fixtures), damaged input.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyNumberKinds.h"
#include "uniobject/UniversalList.h"
#include "uniobject/UniversalObject.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

// Runs short property values and their lists through creation, comparison, visibility and storage.
// Many tests create a value with NewItem, cast it to its concrete class, set it and check the list
// around it. For storage, SaveTo_Stream writes one leading byte that LoadFrom_Stream does not
// read, so a round trip starts at position 1 or drops that byte from the image. Errors are seen in
// two ways: TRecordingHook collects the messages, and a TUniListSettingsScope with RaisingSettings
// turns them into exceptions until the scope ends.
TEST(ShortList, CreationThroughTheKindTable) {
  TRecordingHook hook;
  TPropertyList definitions;
  TPropertyObject* definition = definitions.NewItem(1005, u"Winkel", TPropertyKind::pkSingle);
  TPropertyList_Short list;
  EXPECT_EQ(list.NewItem(definition, TPropertyKind::pkSingle)->ID(), 1005);
  // A value may exist without a definition; it then has ID 0 instead of one taken from the
  // definition, such as 1005 above.
  EXPECT_EQ(list.NewItem(nullptr, TPropertyKind::pkSingle)->ID(), 0);
  // These kinds return null without a message, which the empty hook confirms afterwards; pkError
  // below also returns null but reports it.
  for (auto kind : {TPropertyKind::pkZOLTUser, TPropertyKind::pkMultiBit, TPropertyKind::pkTableFormel})
    EXPECT_EQ(list.NewItem(nullptr, kind), nullptr);
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_EQ(list.NewItem(nullptr, TPropertyKind::pkError), nullptr);
  EXPECT_EQ(hook.LastText(),
            "Die angeforderte Eigenschaftsart wird nicht unterstützt.\r\nBeim Erzeugen eines Eigenschaftswertes vom Typ "
            "pkError ist ein Fehler aufgetreten.");
  // Only the two pkSingle calls added a value. A refused kind must not leave a null slot behind.
  EXPECT_EQ(list.Count(), 2);
  // Declared last so that the checks above still run in message mode; from here on the same kind
  // of failure throws.
  TUniListSettingsScope raising(RaisingSettings());
  EXPECT_THROW(list.NewItem(nullptr, TPropertyKind::pkWideString), EUniListError);
}

TEST(ShortList, SingleValuesAreKeptBitForBit) {
  TPropertyList_Short bag;
  auto* value = dynamic_cast<TPr_Single_Short*>(bag.NewItem(nullptr, TPropertyKind::pkSingle));
  ASSERT_NE(value, nullptr);
  // The test compares bits, not floats, because a NaN is unequal even to itself. 7F800000 and
  // FF800000 are plus and minus infinity, and the two NaNs differ in sign and payload, so a setter
  // or reader that normalised them would be noticed.
  const std::uint32_t patterns[] = {0x7E967699u /* 1E38 */, 0x7FC00001u /* a NaN */, 0xFFC12345u /* another */,
                                    0x7F800000u, 0xFF800000u, 0x00000001u /* smallest subnormal */};
  for (std::uint32_t bits : patterns) {
    // The value has no definition, so no limit applies and even the infinities and NaNs are
    // accepted.
    EXPECT_TRUE(value->SetValue_Single(std::bit_cast<float>(bits)));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(value->Value_Single()), bits);
    TUniMemoryStream stream;
    bag.SaveTo_Stream(stream, 17);
    // Steps over the leading byte that SaveTo_Stream wrote; LoadFrom_Stream expects to start at
    // the section's count.
    stream.SetPosition(1);
    TPropertyList_Short back;
    ASSERT_TRUE(back.LoadFrom_Stream(stream, 17));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(dynamic_cast<TPr_Single_Short*>(back[0])->Value_Single()), bits);
  }
  ASSERT_TRUE(value->SetValue_Single(1E38f));
  // The text shows what the float really holds, to 15 significant digits: the float nearest to
  // 1E38 is about 9.9999996802857E37.
  EXPECT_EQ(value->GetValueAsString(), u"9.99999968028569E37");
}

TEST(ShortList, SourceLimitsAndDefault) {
  TRecordingHook hook;
  // The definition is declared before the value that points to it, so it is destroyed after it.
  TPr_Single definition(-1, u"", nullptr);
  TPr_Single_Short value(&definition, nullptr);
  // The definition's limits refuse 4E37 although a float can hold it. The refusal is reported and
  // the old value 0 stays.
  EXPECT_FALSE(value.SetValue_Single(4E37f));
  EXPECT_NE(hook.LastText().find("größer"), std::string::npos);
  EXPECT_EQ(value.Value_Single(), 0.0f);
  // With the test against the definition switched off, the very same number is accepted.
  value.SetValueTest_BySourceProperty(false);
  EXPECT_TRUE(value.SetValue_Single(4E37f));

  ASSERT_TRUE(definition.SetValueWithDouble(2.5));
  // The accepted 4E37 marked the value as changed, so the mark is cleared first; otherwise the
  // last check could not tell whether SetStandardValue sets it.
  value.ResetStatus(false, false);
  // Takes the definition's 2.5 in place of 4E37 and leaves the value unmarked, so falling back to
  // the default does not count as an edit.
  value.SetStandardValue();
  EXPECT_EQ(value.Value_Single(), 2.5f);
  EXPECT_FALSE(value.Status_Changed());
}

TEST(ShortList, CompareValues) {
  TPr_Double_Short a(nullptr, nullptr), b(nullptr, nullptr);
  TPr_Single_Short s(nullptr, nullptr);
  struct Case {
    double A, B;
    int Result;
  };
  // Doubles are compared with a small tolerance: a difference of about 4E-16 counts as equal, one
  // of 1E-14 already orders the values. The last two cases swap the operands to check both signs.
  for (const Case c : {Case{1.0, 1.0000000000000004, 0}, Case{1.0, 1.00000000000001, -1},
                       Case{1.00000000000001, 1.0, 1}}) {
    a.SetValue_Double(c.A);
    b.SetValue_Double(c.B);
    EXPECT_EQ(a.CompareValue(&b), c.Result) << c.A << " " << c.B;
  }
  // A double against a single gives -2, which means not comparable and is no order. Callers must
  // not treat every negative result as "less".
  EXPECT_EQ(a.CompareValue(&s), -2);
  TPr_Boolean_Short t(nullptr, nullptr), f(nullptr, nullptr);
  t.SetValue_Boolean(true);
  EXPECT_EQ(t.CompareValue(&f), 1);
  EXPECT_EQ(f.CompareValue(&t), -1);

  TPropertyList_Short empty1, empty2;
  // Two empty lists do not count as equal; code that relies on this method has to handle the empty
  // case itself.
  EXPECT_FALSE(empty1.CompareListValues(&empty2));
  TPropertyList_Short l1, l2;
  dynamic_cast<TPr_Double_Short*>(l1.NewItem(nullptr, TPropertyKind::pkDouble))->SetValue_Double(2);
  dynamic_cast<TPr_Double_Short*>(l2.NewItem(nullptr, TPropertyKind::pkDouble))->SetValue_Double(2);
  EXPECT_TRUE(l1.CompareListValues(&l2));
  // The extra byte value makes the lists differ. It also holds 2, yet the count below stays 1,
  // because a byte 2 does not match a double 2.
  dynamic_cast<TPr_Byte_Short*>(l2.NewItem(nullptr, TPropertyKind::pkByte))->SetValue_Byte(2);
  EXPECT_FALSE(l1.CompareListValues(&l2));
  EXPECT_EQ(l2.CountOfExistingValues(l1[0]), 1);
}

TEST(ShortList, InsertExchangeAndNumbers) {
  TRecordingHook hook;
  TPropertyList_Short list;
  list.NewItem(nullptr, TPropertyKind::pkDouble)->SetID(1);
  EXPECT_TRUE(list.Insert(std::make_unique<TPr_Double_Short>(nullptr, nullptr), 1));  // at Count: appends
  EXPECT_EQ(list[1]->ID(), 0);
  // Insertion allows positions up to Count, here 2, so 3 is refused. The message names 2 as the
  // maximum for that reason, not the last used index 1.
  EXPECT_FALSE(list.Insert(std::make_unique<TPr_Double_Short>(nullptr, nullptr), 3));
  EXPECT_EQ(hook.LastText(),
            "Der angegebene Index liegt außerhalb der Grenzwerte.  -  Index: 3, Maximal möglicher Wert: 2");
  // Swaps the slots, so the value with ID 1 moves from index 0 to index 1, where the next steps
  // expect it.
  EXPECT_TRUE(list.Exchange(0, 1));
  EXPECT_EQ(list[1]->ID(), 1);

  dynamic_cast<TPr_Double_Short*>(list[1])->SetValue_Double(2.5);
  // The variable is both input and output: it holds the best number so far and is replaced only by
  // a better one. Starting from 3.0, the stored 2.5 is no new maximum, so the call returns false
  // and leaves 3.0, but it is a new minimum, so the second call returns true and writes 2.5.
  double value = 3.0;
  EXPECT_FALSE(list.CalcMaxValue(1, value));
  EXPECT_EQ(value, 3.0);
  EXPECT_TRUE(list.CalcMinValue(1, value));
  EXPECT_EQ(value, 2.5);
  // No value has ID 99, so there is nothing to compare and the result is false.
  EXPECT_FALSE(list.CalcMinValue(99, value));

  TPropertyObject_Short* first = list[0];
  // The value takes itself out of its list, so the pointer must not be used after this call.
  first->Delete();
  EXPECT_EQ(list.Count(), 1);
}

TEST(ShortList, VisibilityThroughConditionDefinitions) {
  TPropertyList definitions;
  // Property 1 depends on condition 2. The link is stored in the definitions, while the true or
  // false that decides is looked up in the short list.
  definitions.NewItem(1, u"Wert", TPropertyKind::pkDouble)->SetSourceConditionPropID(2);
  TPropertyObject* gate = definitions.NewItem(2, u"Gate", TPropertyKind::pkCondition);
  TPropertyList_Short values;
  EXPECT_FALSE(values.IsShortPropertyToView_ByCondition(1, &definitions));  // no value: hidden
  auto* gateValue = dynamic_cast<TPr_Condition_Short*>(values.NewItem(dynamic_cast<TPropertyObject*>(gate),
                                                                      TPropertyKind::pkCondition));
  // The condition value now exists but has not been set to true, and that hides the property just
  // as a missing value does.
  EXPECT_FALSE(values.IsShortPropertyToView_ByCondition(1, &definitions));
  gateValue->SetValue_Condition(true);
  EXPECT_TRUE(values.IsShortPropertyToView_ByCondition(1, &definitions));
  // Status bit 2 on the condition's value hides the property even though the condition is still
  // true; clearing the bit shows it again.
  gateValue->SetPropStatusBit(2, true);
  EXPECT_FALSE(values.IsShortPropertyToView_ByCondition(1, &definitions));
  gateValue->SetPropStatusBit(2, false);
  gate->SetSourceConditionPropID(2);  // points at itself: the walk ends
  EXPECT_TRUE(values.IsShortPropertyToView_ByCondition(1, &definitions));
  // An ID without a definition has no condition attached and is therefore visible.
  EXPECT_TRUE(values.IsShortPropertyToView_ByCondition(77, &definitions));
}

// ----- Images -----------------------------------------------------------------------------------------

TEST(ShortListImage, ValueRecordsOfVersions3And14) {
  // Only the fields that differ between the two versions are columns; the rest of the record is
  // the same and is checked with fixed numbers in the loop.
  struct Case {
    int Version;
    const char* Hex;
    std::uint32_t PropStatus;
    std::int32_t QueryResult;
  };
  const Case cases[] = {
      // Version 3: common part without PropStatus, then the extra Integer read into it.
      {3, "02000000 0B 10 05000000 00 00 0000000090 03E240 0700 2A000000 01 0A", 42, 0},
      // Version 14: PropStatus in the common part, then QueryResultex of key 1.
      {14, "02000000 0B 10 05000000 00 00 0000000090 03E240 0700 2A000000 63000000 01 0A", 42, 99},
  };
  TRecordingHook hook;
  for (const Case& c : cases) {
    TUniMemoryStream stream(BytesFromHex(c.Hex));
    TPropertyList_Short list;
    // The count in both fixtures says 2, but one record follows. The end tag 0A closes the section
    // and the load still succeeds, so the count is no promise of how many values arrive.
    ASSERT_TRUE(list.LoadFrom_Stream(stream, c.Version)) << c.Version << hook.LastText();
    // Nothing may be left over. A field read with the wrong width for its version would shift all
    // that follows and show up here.
    EXPECT_EQ(stream.BytesLeft(), 0u);
    auto* v = dynamic_cast<TPr_Boolean_Short*>(list[0]);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->ID(), 5);
    EXPECT_EQ(v->LastUpdate().Value, 36892.5);
    EXPECT_EQ(v->UpdateNr(), 7);
    EXPECT_EQ(v->PropStatus(), c.PropStatus);
    EXPECT_EQ(v->GetQueryResultex(1), c.QueryResult);
    EXPECT_TRUE(v->Value_Boolean());
    // Loading goes through no change mark: a value fresh from a stream counts as unchanged.
    EXPECT_FALSE(v->Status_Changed());
  }
}

TEST(ShortListImage, RowsOfVersions4And5) {
  // One boolean cell; then PropSortOrder 3, (from 5: status 0, verdict 11, 36892.5, UpdateNr 7),
  // RowID -6, RowHeight 20.
  const std::string cell = "01000000 0B 10 05000000 00 00 0000000090 03E240 0700 00 01 0A ";
  {
    // In version 4 the sort order is followed directly by RowID and RowHeight: FAFFFFFF is -6 and
    // 14000000 is 20, both little-endian.
    TUniMemoryStream stream(BytesFromHex(cell + "0300 FAFFFFFF 14000000"));
    TRowPropertyList_Short row(nullptr, nullptr);
    ASSERT_TRUE(row.LoadFrom_Stream(stream, 4));
    EXPECT_EQ(stream.BytesLeft(), 0u);
    EXPECT_EQ(row.Count(), 1);
    EXPECT_EQ(row.PropSortOrder(), 3);
    // Version 4 stores no status, verdict or update fields for the row, so they keep the state of
    // a newly created row, including the date 36526.0.
    EXPECT_TRUE(row.Status_New());
    EXPECT_TRUE(row.Status_Changed());
    EXPECT_EQ(row.PropServerInfo(), TServerInfo::siNone);
    EXPECT_EQ(row.LastUpdate().Value, 36526.0);
    EXPECT_EQ(row.RowID(), -6);
    EXPECT_EQ(row.RowHeight(), 20);
  }
  TUniMemoryStream stream(BytesFromHex(cell + "0300 00 0B 0000000090 03E240 0700 FAFFFFFF 14000000"));
  TRowPropertyList_Short row(nullptr, nullptr);
  ASSERT_TRUE(row.LoadFrom_Stream(stream, 5));
  EXPECT_EQ(stream.BytesLeft(), 0u);
  // Version 5 does store the status. Its 0 replaces the state of a new row, so this row is no
  // longer new.
  EXPECT_FALSE(row.Status_New());
  // The 0B after the status byte is the verdict, not the start of another cell, because the cells
  // already ended at 0A.
  EXPECT_EQ(row.PropServerInfo(), TServerInfo::siError);
  EXPECT_EQ(row.LastUpdate().Value, 36892.5);
  EXPECT_EQ(row.UpdateNr(), 7);
  EXPECT_EQ(row.RowID(), -6);
  EXPECT_TRUE(row.HasListServerInfo({TServerInfo::siError}));

  // Written and read back whole; a copy keeps the row's fields.
  TUniMemoryStream out;
  row.SaveTo_Stream(out, 17);
  out.SetPosition(1);
  TRowPropertyList_Short back(nullptr, nullptr);
  ASSERT_TRUE(back.LoadFrom_Stream(out, 17));
  EXPECT_EQ(back.RowHeight(), 20);
  TRowPropertyList_Short copy(nullptr, nullptr);
  copy.Assign(row, true);
  EXPECT_EQ(copy.RowID(), -6);
  EXPECT_EQ(copy.Count(), 1);
  // Clears the marks of the copy, so that the next change is the only one that can be found.
  copy.ResetStatus();
  EXPECT_FALSE(copy.HasListChanges(TSearchTyp::stAllChanging));
  // Changing the sort order marks the row itself, although no cell was touched.
  copy.SetPropSortOrder(1);
  EXPECT_TRUE(copy.HasRowChanges(TSearchTyp::stTableRowChanged));
}

TEST(ShortListImage, SkipsStrayBytesAndKind26RefusesRetiredKinds) {
  const std::string value = " 05000000 00 00 0000000000000000 0000 00000000 00 01";
  TRecordingHook hook;
  {
    // A stray 44, a kind-26 value (record and a text), then a boolean.
    TUniMemoryStream stream(BytesFromHex("02000000 44 0B 1A 01000000 00 00 0000000000000000 0000 00000000 00 "
                                         "01000000 4100 0B 10" + value + " 0A"));
    TPropertyList_Short list;
    ASSERT_TRUE(list.LoadFrom_Stream(stream, 17)) << hook.LastText();
    // The stray byte and the kind-26 value are read past and only the boolean is kept. The text
    // after the kind-26 record has to be consumed as well, or the reader would miss the next
    // record tag.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0]->ID(), 5);
  }
  for (const char* kind : {"18", "19", "16"}) {  // 24, 25 and 22 (no short class)
    hook.Clear();
    TPropertyList_Short list;
    // Puts a value in the list before the load, so the count of 0 shows that a failed load also
    // clears what was there.
    list.NewItem(nullptr, TPropertyKind::pkByte);
    TUniMemoryStream stream(BytesFromHex(std::string("01000000 0B ") + kind + value + " 0A"));
    EXPECT_FALSE(list.LoadFrom_Stream(stream, 17)) << kind;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(hook.LastText(), "Beim Laden des Memory-Streams ist in einer Propertylist_Short ein Fehler aufgetreten.");
  }
}

TEST(ShortListImage, HostileSectionsAndCuts) {
  TRecordingHook hook;
  // A count of 2147483647 without data, a negative count of -16, and a record that breaks off
  // after its ID.
  for (const char* hex : {"FFFFFF7F", "F0FFFFFF 0A", "01000000 0B 10 05000000"}) {
    TPropertyList_Short list;
    TUniMemoryStream stream(BytesFromHex(hex));
    EXPECT_FALSE(list.LoadFrom_Stream(stream, 17)) << hex;
    EXPECT_EQ(list.Count(), 0);
    // The count in the stream must not decide how much memory is reserved; the first section would
    // otherwise ask for over two billion slots.
    EXPECT_LE(list.Capacity(), 4);
  }
  TPropertyList_Short list;
  dynamic_cast<TPr_Money_Short*>(list.NewItem(nullptr, TPropertyKind::pkMoney))->SetValueWithDouble(1.5);
  // Adds a query result, so that the image is longer and some of the cuts fall into that part.
  list[0]->SetQueryResultex(1, 8);
  dynamic_cast<TPr_Condition_Short*>(list.NewItem(nullptr, TPropertyKind::pkCondition))->SetValue_Condition(true);
  TUniMemoryStream full;
  list.SaveTo_Stream(full, 17);
  const std::string image = full.AsString().substr(1);
  // Tries each proper prefix, from no bytes at all up to one byte short of the whole image.
  for (std::size_t cut = 0; cut < image.size(); ++cut) {
    TUniMemoryStream stream(image.substr(0, cut));
    TPropertyList_Short back;
    EXPECT_FALSE(back.LoadFrom_Stream(stream, 17)) << cut;
    EXPECT_EQ(back.Count(), 0);
  }
  // A row is refused at every cut too, and keeps no cells.
  TRowPropertyList_Short row(nullptr, nullptr);
  // Fills the row with the same two cells, so its image holds the cells followed by the row's own
  // fields and the cuts reach both.
  row.Assign(list, false);
  TUniMemoryStream rowImage;
  row.SaveTo_Stream(rowImage, 17);
  const std::string rowBytes = rowImage.AsString().substr(1);
  for (std::size_t cut = 0; cut < rowBytes.size(); ++cut) {
    TUniMemoryStream stream(rowBytes.substr(0, cut));
    TRowPropertyList_Short back(nullptr, nullptr);
    EXPECT_FALSE(back.LoadFrom_Stream(stream, 17)) << cut;
    EXPECT_EQ(back.Count(), 0);
  }
  TUniListSettingsScope raising(RaisingSettings());
  // Ten bytes are the count (4), the record tag, the kind and the ID (4), so the first value
  // breaks off right after its ID.
  TUniMemoryStream cutStream(image.substr(0, 10));
  TPropertyList_Short back;
  EXPECT_THROW(back.LoadFrom_Stream(cutStream, 17), EUniListReadError);
}

}  // namespace
}  // namespace korvant

namespace korvant {
namespace {

TEST(ShortList, EnumItemsVisitsListAndValues) {
  TUniversalList list;
  TUniversalObject* object = list.NewItem(1, 0, 0, u"o");
  TPropertyList_Short& values = object->PreparePropertyListShort();
  values.NewItem(nullptr, TPropertyKind::pkByte);
  values.NewItem(nullptr, TPropertyKind::pkBoolean);
  std::vector<TUniDataDef> events;
  // Only its address matters: EnumItems hands the pointer to each call unchanged, which lets a
  // caller collect text while visiting.
  std::u16string text = u"t";
  // The callback gets the whole context each time. The property argument is set only for the two
  // events of a single value and is null for the start and end of the list; the full property list
  // is null because a short list is visited.
  values.EnumItems(
      [&](TUniDataDef aEvent, TUniversalList* aUOL, TUniversalObject* aUO, TPropertyList* aPL,
          TPropertyList_Short* aPLS, TCustomPropertyObject* aCPo, std::u16string* aUniTxt) {
        events.push_back(aEvent);
        EXPECT_EQ(aUOL, &list);
        EXPECT_EQ(aUO, object);
        EXPECT_EQ(aPL, nullptr);
        EXPECT_EQ(aPLS, &values);
        EXPECT_EQ(aUniTxt, &text);
        EXPECT_EQ(aCPo != nullptr, aEvent == TUniDataDef::udd_ShortPropertyObject_Start ||
                                       aEvent == TUniDataDef::udd_ShortPropertyObject_End);
      },
      &text);
  using enum TUniDataDef;
  // Each value's start is followed at once by its end, and the list's own pair encloses them all.
  EXPECT_EQ(events, (std::vector<TUniDataDef>{udd_ShortPropertyList_Start, udd_ShortPropertyObject_Start,
                                              udd_ShortPropertyObject_End, udd_ShortPropertyObject_Start,
                                              udd_ShortPropertyObject_End, udd_ShortPropertyList_End}));
}

TEST(ShortList, ReferenzUpdateBindsAndAsks) {
  TUniversalObject type(5, 0, 0, 0, 0, u"Stütze");
  TUniversalObject object(9, 0, 5, 0, 0, u"S1");
  TPropertyList& definitions = type.PreparePropertyList();
  TPropertyObject* width = definitions.NewItem(11, u"Breite", TPropertyKind::pkDouble);
  definitions.NewItem(12, u"Anzahl", TPropertyKind::pkByte);
  TPropertyList_Short& values = object.PreparePropertyListShort();
  // The stored ID -3 disagrees with the definition on purpose: a value already bound is expected
  // to get the definition's ID 11 back.
  values.NewItem(width, TPropertyKind::pkDouble)->SetID(-3);  // bound, takes the stored ID
  values.NewItem(nullptr, TPropertyKind::pkDouble)->SetID(12);  // other kind: Q2
  values.NewItem(nullptr, TPropertyKind::pkDouble)->SetID(40);  // no definition: Q1
  values.NewItem(nullptr, TPropertyKind::pkByte)->SetID(12);    // binds

  {
    TUniListSettings quiet;
    // With questions off, nothing may be deleted, even though the hook has mrYes ready as its
    // answer.
    quiet.UniListAskQuestions = false;
    TRecordingHook hook(mrYes, quiet);
    values.ReferenzUpdate(&definitions);
    EXPECT_TRUE(hook.Messages().empty());
    EXPECT_EQ(values.Count(), 4);  // without questions unfitting values stay, unbound
    EXPECT_EQ(values[0]->ID(), 11);
    EXPECT_EQ(values[2]->SourceProperty(), nullptr);
    EXPECT_EQ(values[3]->SourceProperty(), definitions[1]);
  }
  // The second run works on the same values with questions on, and the hook answers yes to each,
  // so the two that do not fit are deleted.
  TRecordingHook hook(mrYes);
  values.ReferenzUpdate(&definitions);
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(hook.Messages()[0].DlgType, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(hook.Messages()[0].Text,
            "Ein Eigenschaftswert (Typ: pkDouble / PropID: 12 des Objektes >S1< kann keiner Eigenschaftsdefinition "
            "des Objekttypes >Stütze< zugeordnet werden, da die entsprechende Typdefinition von einem abweichenden "
            "Eigenschaftstyp (pkByte) ist. Soll dieser Wert gelöscht werden?\r\nHinweis: Sie sollten "
            "schnellstmöglich Ihre lokalen Daten verwerfen und neu vom Server laden!");
  EXPECT_NE(hook.Messages()[1].Text.find("PropID: 40 des Objektes >S1< kann keiner Eigenschaftsdefinition des "
                                         "Objekttypes >Stütze< mehr zugeordnet"),
            std::string::npos);
  EXPECT_EQ(values.Count(), 2);
  // The byte value with ID 12 moved from index 3 to 1 when the two doubles before it were removed.
  EXPECT_EQ(values[1]->ID(), 12);
}

}  // namespace
}  // namespace korvant
