// The property base, the full property and the property list: creation by kind, lookups, order,
// change tracking and the list's section in the images (hand-made fixtures for each format).
#include <gtest/gtest.h>

#include "uniobject/PropertyList.h"
#include "uniobject/PropertyNumberKinds.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

// Covers full properties and their list, first in memory and then as stored images. The helper
// here casts NewItem's result, giving null when creation fails, and the tests use it to build
// small lists that they search, sort, copy or hide by condition. A new property already counts as
// changed, so tests of change marks call ResetStatus first. The image tests read hand-made
// sections of formats 2 to 17 from a fixture table, compare written bytes exactly, and check that
// damaged input empties the list and is reported or thrown.
TPr_Boolean* NewBoolean(TPropertyList& aList, std::int32_t aID, std::u16string_view aName) {
  return dynamic_cast<TPr_Boolean*>(aList.NewItem(aID, aName, TPropertyKind::pkBoolean));
}

// Returns the IDs in list order, so that a test can check a whole order with one comparison.
std::vector<std::int32_t> IDs(const TPropertyList& aList) {
  std::vector<std::int32_t> ids;
  for (int i = 0; i < aList.Count(); ++i) ids.push_back(aList[i]->ID());
  return ids;
}

TEST(PropertyList, NewPropertyState) {
  TPropertyList list;
  TPr_Boolean* p = NewBoolean(list, -1, u"Sichtbar");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Status_New());
  EXPECT_TRUE(p->Status_Changed());
  EXPECT_FALSE(p->Status_Deleted());
  EXPECT_EQ(p->PropServerInfo(), TServerInfo::siNone);
  EXPECT_EQ(p->LastUpdate().Value, 36526.0);
  EXPECT_EQ(p->OwnerList(), &list);
  // A new property is marked as changed from the start, so the mark is cleared before each setter;
  // otherwise it would hide whether the setter sets it.
  p->ResetStatus(false, false);
  p->SetEmpty(false);
  EXPECT_TRUE(p->Status_Changed());
  p->ResetStatus(false, false);
  p->SetStatus_Deleted(true);
  EXPECT_TRUE(p->Status_Changed());
  p->ResetStatus(false, false);
  p->SetPropSortOrder(0);  // unchanged value: no mark
  EXPECT_FALSE(p->Status_Changed());
  // Two setters with similar names behave differently: SetPropertyStatusBit leaves the change mark
  // alone, while SetPropStatusBit below sets it.
  p->SetPropertyStatusBit(3, true);
  EXPECT_FALSE(p->Status_Changed());
  p->SetPropStatusBit(3, true);
  EXPECT_TRUE(p->Status_Changed());
}

TEST(PropertyList, CreationThroughTheKindTable) {
  TRecordingHook hook;
  TPropertyList list;
  // Kinds 24 to 26 create nothing, silently.
  for (auto kind : {TPropertyKind::pkZOLTUser, TPropertyKind::pkMultiBit, TPropertyKind::pkTableFormel})
    EXPECT_EQ(list.NewItem(-1, u"x", kind), nullptr);
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_EQ(list.Count(), 0);

  struct Case {
    TPropertyKind Kind;
    std::string Text;
  };
  // Kinds that are refused with a message. The text has two parts joined by a line break: the
  // reason, then the kind whose creation failed.
  const Case refused[] = {
      {TPropertyKind::pkWideString,
       "Die Programmseitige Unterstützung für Unicode ist nicht aktiviert!\r\nBeim Erzeugen einer Eigenschaft vom Typ "
       "pkWideString ist ein Fehler aufgetreten."},
  };
  for (const Case& c : refused) {
    hook.Clear();
    EXPECT_EQ(list.NewItem(-1, u"x", c.Kind), nullptr);
    // Exactly one message per refused creation; the reason and the failed kind must not arrive as
    // two separate ones.
    ASSERT_EQ(hook.Messages().size(), 1u);
    EXPECT_EQ(hook.LastText(), c.Text);
    EXPECT_EQ(hook.Messages()[0].DlgType, TMsgDlgType::mtError);
  }
  EXPECT_EQ(list.Count(), 0);

  TUniListSettingsScope raising(RaisingSettings());
  EXPECT_THROW(list.NewItem(-1, u"x", TPropertyKind::pkWideString), EUniListError);
  // An exception during creation leaves no half-made entry in the list.
  EXPECT_EQ(list.Count(), 0);
}

TEST(PropertyList, CapacityStepsAndClearListOnly) {
  TPropertyList list;
  std::vector<int> capacities;
  for (int i = 0; i < 17; ++i) {
    NewBoolean(list, -1 - i, u"");
    // Records the capacity only when it differs from the last one noted, so the vector holds the
    // growth steps rather than 17 numbers.
    if (capacities.empty() || capacities.back() != list.Capacity()) capacities.push_back(list.Capacity());
  }
  // The array grows by 4 up to 16 and then by 8: the 17th item no longer fits into 16 slots and
  // brings the capacity to 24.
  EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 16, 24}));

  struct Case {
    // Slots is the capacity reserved beforehand, Left the capacity after ClearListOnly. In these
    // cases one slot goes and at most 4 stay: 10 gives 4, 3 gives 2, 1 gives 0, and the 4 slots
    // grown for the first item give 3.
    int Slots, Left;
  };
  // Slots 0: the first item grows the array to 4.
  for (const Case c : {Case{10, 4}, Case{3, 2}, Case{1, 0}, Case{0, 3}}) {
    TPropertyList l;
    // A request for 0 slots is refused, as the last line of this test shows, so that case skips
    // the reservation.
    if (c.Slots > 0) {
      ASSERT_TRUE(l.ReserveCapacity(c.Slots));
    }
    NewBoolean(l, -1, u"a");
    // Ownership passes to the returned container, and the items forget their list; an owner
    // pointer left in place would refer to a list that no longer holds them.
    auto items = l.ClearListOnly();
    EXPECT_EQ(l.Capacity(), c.Left) << c.Slots;
    EXPECT_EQ(l.Count(), 0);
    ASSERT_EQ(items.size(), 1u);  // handed over, not freed
    EXPECT_EQ(items[0]->OwnerList(), nullptr);
  }
  EXPECT_FALSE(list.ReserveCapacity(0));
}

TEST(PropertyList, IndexErrorsBothModes) {
  TPropertyList list;
  NewBoolean(list, -1, u"a");
  {
    TRecordingHook hook;
    EXPECT_EQ(list.Get(1), nullptr);
    // The message gives the highest valid index, 0 for one item. On an insertion the maximum would
    // be Count instead, since adding at the end is allowed.
    EXPECT_FALSE(list.Delete(-1));
    EXPECT_EQ(hook.LastText(),
              "Der angegebene Index liegt außerhalb der Grenzwerte.  -  Index: -1, Maximal möglicher Wert: 0");
  }
  TUniListSettingsScope raising(RaisingSettings());
  EXPECT_THROW(list.Get(1), EUniListIndexError);
  // The target of a move is checked like its source, and the throw comes before anything is moved,
  // so the list keeps its item.
  EXPECT_THROW(list.Move(0, 1), EUniListIndexError);
  EXPECT_EQ(list.Count(), 1);
}

TEST(PropertyList, FreeIDsAndUniqueNames) {
  TPropertyList list;
  NewBoolean(list, -1, u"Breite");
  NewBoolean(list, -2, u"breite1");
  NewBoolean(list, 7, u"\u00C4rger");
  // New IDs are negative and count downwards. Although 5 is free, a positive start is not used: -1
  // and -2 are taken, so the result is -3.
  EXPECT_EQ(list.FindNextFreeID(5), -3);
  // A free negative start is returned as it is; a taken one, as in the next check, moves down to
  // the next free number.
  EXPECT_EQ(list.FindNextFreeID(-10), -10);
  EXPECT_EQ(list.FindNextFreeID(-2), -3);
  // Case is ignored while looking for a free name: BREITE clashes with Breite and BREITE1 with
  // breite1, so the first free number is 2. The spelling passed in is kept.
  EXPECT_EQ(list.FindName_AlsEindeutig(u"BREITE"), u"BREITE2");
  EXPECT_EQ(list.FindName_AlsEindeutig(u""), u"");
  // Only ASCII letters fold in the name tests: "ä" is free beside "Ä".
  EXPECT_EQ(list.FindName_AlsEindeutig(u"\u00E4rger"), u"\u00E4rger");
  EXPECT_EQ(list.IndexOfName(u"\u00E4RGER"), -1);
  // Whole names are compared, so breite1 does not count as a second BREITE.
  EXPECT_EQ(list.CountOfNames(u"BREITE"), 1);
  // The search by name folds Latin-1 letters too.
  EXPECT_EQ(list.SearchPropertyByName(u"\u00E4RGER"), list[2]);
  EXPECT_EQ(list.SearchProperty(7), list[2]);
}

TEST(PropertyList, SortsKeepTheirTieOrders) {
  TPropertyList list;
  NewBoolean(list, 1, u"b");
  NewBoolean(list, 2, u"a");
  NewBoolean(list, 3, u"b");
  list.AlphaSort_ByPropertyNames(true);
  // The two properties named b keep their earlier order, 1 before 3.
  EXPECT_EQ(IDs(list), (std::vector<std::int32_t>{2, 1, 3}));
  // Descending: equal names swap as well.
  list.AlphaSort_ByPropertyNames(false);
  // The sort started from 2, 1, 3. A stable descending sort would give 1, 3, 2; here the equal
  // names 1 and 3 change places too, so repeated descending sorts need not keep their order.
  EXPECT_EQ(IDs(list), (std::vector<std::int32_t>{3, 1, 2}));

  TPropertyList sorted;
  const std::int16_t orders[] = {3, 1, 2, 1};
  for (int i = 0; i < 4; ++i) NewBoolean(sorted, i + 1, u"")->SetPropSortOrder(orders[i]);
  sorted.SortOrderSort();
  // IDs 1 to 4 have the orders 3, 1, 2, 1. The two with order 1 stay in the sequence in which they
  // were added, 2 before 4, then come 3 and 1.
  EXPECT_EQ(IDs(sorted), (std::vector<std::int32_t>{2, 4, 3, 1}));
  EXPECT_EQ(sorted.MaxPropSortOrder(), 3);
}

TEST(PropertyList, ConditionsDecideVisibilityAndOrder) {
  TPropertyList list;
  // Refers to a condition that is created only on the next line; the link is just an ID and is
  // resolved when visibility is asked for.
  NewBoolean(list, -1, u"Wert")->SetSourceConditionPropID(-2);
  auto* gate = dynamic_cast<TPr_Condition*>(list.NewItem(-2, u"Bedingung", TPropertyKind::pkCondition));
  ASSERT_NE(gate, nullptr);
  // The first argument is the index in the list, not an ID. The condition has not been set to true
  // yet, so the property is hidden; with true as the second argument, as below, it is shown all
  // the same.
  EXPECT_FALSE(list.IsPropertyToView_ByCondition(0, false));
  EXPECT_TRUE(list.IsPropertyToView_ByCondition(0, true));
  gate->SetValue_Condition(true);
  EXPECT_TRUE(list.IsPropertyToView_ByCondition(0, false));
  // A true gate passes the walk on to its own condition.
  gate->SetSourceConditionPropID(-3);
  auto* outer = dynamic_cast<TPr_Condition*>(list.NewItem(-3, u"Aussen", TPropertyKind::pkCondition));
  // The inner condition is true but the outer one is not, so the property is hidden: each
  // condition on the way has to be true.
  EXPECT_FALSE(list.IsPropertyToView_ByCondition(0, false));
  // A condition marked as deleted no longer hides anything, even though its value is still false.
  outer->SetStatus_Deleted(true);
  EXPECT_TRUE(list.IsPropertyToView_ByCondition(0, false));
  // A loop of true conditions ends and shows the property.
  outer->SetStatus_Deleted(false);
  outer->SetValue_Condition(true);
  // Closes the loop -2 to -3 to -2. Both conditions are true, so no false value would ever stop
  // the walk; it must notice the loop itself.
  outer->SetSourceConditionPropID(-2);
  EXPECT_TRUE(list.IsPropertyToView_ByCondition(0, false));

  // Puts a condition before whatever depends on it. The loop between -2 and -3 is still in place
  // here, so the sort has to come to an end despite it.
  list.ConditionSort();
  EXPECT_EQ(IDs(list), (std::vector<std::int32_t>{-3, -2, -1}));
}

TEST(PropertyList, DeleteFreesThroughTheList) {
  TPropertyList list;
  NewBoolean(list, -1, u"a");
  TPr_Boolean* b = NewBoolean(list, -2, u"b");
  EXPECT_EQ(b->GetListIndex(), 1);
  b->Delete();  // b is gone now
  EXPECT_EQ(IDs(list), (std::vector<std::int32_t>{-1}));

  // The duplicate belongs to the caller and to no list, which is why its list index is -1.
  auto alone = list[0]->DuplicateProperty(false);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->GetListIndex(), -1);
  alone->Delete();  // stands alone: its owner frees it
  // Reading the name is legitimate only because Delete does not free a property that stands alone.
  EXPECT_EQ(alone->Name(), u"a");
  EXPECT_EQ(list.Count(), 1);
  // The result is the index the property had, so 0 means success here and -1, as on the next line,
  // means nothing was found. The name matches regardless of ASCII case.
  EXPECT_EQ(list.Remove_ByName(u"A"), 0);
  EXPECT_EQ(list.Remove_ByID(99), -1);
}

TEST(PropertyList, CopiesAndChangeCollection) {
  TPropertyList list;
  TPr_Boolean* a = NewBoolean(list, 5, u"a");
  a->SetValue_Boolean(true);
  a->SetPropSourceIDex(3, 44);
  // Ends the setup of the first property as unchanged and no longer new, so that the search for
  // new properties below finds only the second.
  a->ResetStatus(false, false);
  a->SetPropServerInfo(TServerInfo::siError);
  NewBoolean(list, -1, u"b")->SetPropServerInfo(TServerInfo::siOverWriteNewerVersion);

  TPropertyList copy;
  copy.Assign(list);
  ASSERT_EQ(copy.Count(), 2);
  auto* c = dynamic_cast<TPr_Boolean*>(copy[0]);
  EXPECT_TRUE(c->Value_Boolean());
  EXPECT_EQ(c->GetPropSourceIDex(3), 44);
  EXPECT_FALSE(c->Status_Changed());
  // Changes the original after copying. If both shared one source table, the copy would show 45 as
  // well.
  a->SetPropSourceIDex(3, 45);
  EXPECT_EQ(c->GetPropSourceIDex(3), 44);  // a deep copy

  TPropertyList changes;
  // Collects copies of the matching properties, not the originals. Each copy points back to its
  // original through SourceProperty and carries its server verdict.
  list.GetListWithChanges(changes, TSearchTyp::stPropertyNew);
  ASSERT_EQ(changes.Count(), 1);
  EXPECT_EQ(changes[0]->SourceProperty(), list[1]);
  EXPECT_EQ(changes[0]->PropServerInfo(), TServerInfo::siOverWriteNewerVersion);
  EXPECT_TRUE(list.HasListChanges(TSearchTyp::stAllChanging));
  EXPECT_TRUE(list.HasListServerInfo({TServerInfo::siError}));
  EXPECT_FALSE(list.HasListServerInfo({TServerInfo::siWarning}));

  // Has the same ID 5 as the first property but another name and value, so AddOrUpdate is expected
  // to overwrite that entry in place.
  TPr_Boolean news(5, u"neu", nullptr);
  news.SetValue_Boolean(false);
  TPropertyObject* updated = list.AddOrUpdate(&news);
  EXPECT_EQ(updated, list[0]);
  EXPECT_EQ(updated->Name(), u"neu");
  // An update taken over this way does not count as a local change.
  EXPECT_FALSE(updated->Status_Changed());
  // Assigning between different kinds throws std::bad_cast instead of converting. The byte
  // property is created before the assignment and stays in the list.
  EXPECT_THROW(list[0]->Assign(*list.NewItem(-7, u"", TPropertyKind::pkByte)), std::bad_cast);
}

TEST(PropertyList, PropertySourceTable) {
  TPr_Boolean p(-1, u"", nullptr);
  p.ResetStatus(false, false);
  // Storing 0 where nothing is stored creates no table and sets no change mark, since a missing
  // entry already reads as 0.
  p.SetPropSourceIDex(1, 0);
  EXPECT_EQ(p.InternPSList(), nullptr);
  EXPECT_FALSE(p.Status_Changed());
  // The first argument is the key of a row, the second the value. This first value other than 0
  // creates the table and the row for key 2.
  p.SetQueryCommandex(2, 9);
  ASSERT_NE(p.InternPSList(), nullptr);
  // One column for the key and one for each of the four values kept under it.
  EXPECT_EQ(p.InternPSList()->ColCount(), 5);
  EXPECT_EQ(p.GetQueryCommandex(2), 9);
  // The row for key 2 exists but its source ID was never set, while key 3 has no row at all. Both
  // read as 0, so callers cannot tell the two apart.
  EXPECT_EQ(p.GetPropSourceIDex(2), 0);
  EXPECT_EQ(p.GetPropSourceIDex(3), 0);
  EXPECT_TRUE(p.Status_Changed());
  p.SetPropSourceIDex(3, 0);  // no row for a 0
  EXPECT_EQ(p.InternPSList()->RowCount(), 1);
  p.DeletePropSourceValues(2);
  // Deleting the only row empties the table but keeps it, so InternPSList still returns a usable
  // pointer.
  EXPECT_EQ(p.InternPSList()->RowCount(), 0);
}

// ----- Images -----------------------------------------------------------------------------------------

// One boolean property in a section, with the fields each format holds. ID 5, status 0, verdict 0;
// LastUpdate 36892.5 and UpdateNr 7 from 3; PropSortOrder 9 from 3; name "A"; ExternFormatID 2,
// PropSecurityValue 3; SourceConditionPropID -4 and PropertyStatus 6 from 11; value true.
struct TRecordCase {
  // Passed to LoadFrom_Stream to choose the layout. The bytes in Hex begin at the section's count,
  // without the leading byte that SaveTo_Stream writes.
  int Version;
  const char* Hex;
  // For a version that does not store a field, these columns hold what the property keeps from its
  // creation, such as 36526.0 in version 2.
  double LastUpdate;
  std::int16_t UpdateNr, SortOrder;
  std::uint32_t PropStatus;
  std::int32_t Condition;
  std::uint32_t PropertyStatus;
  // All four are read back under key 1, wherever the version keeps them: as single fields in 12 to
  // 14, as a table row in 15.
  std::int32_t SourceID, SourceID2, ObjectArt, Query;
};

// The layouts differ in width as well as in fields. PropStatus is one byte, 81, up to version 10
// and four bytes from 11, where 81000001 is 0x01000081 in little-endian order. The name takes one
// byte per character up to 16 and two in 17. Spaces in the hex only group the digits, so the
// different grouping in version 3 changes nothing.
const TRecordCase cRecordCases[] = {
    {2, "01000000 07 10 05000000 00 00 01000000 41 02000000 03000000 08 01 06", 36526.0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {3, "01000000 07 10 05000000 00 00 00000000900 3E240 0700 0900 01000000 41 02000000 03000000 08 01 06", 36892.5,
     7, 9, 0, 0, 0, 0, 0, 0, 0},
    {4, "01000000 07 10 05000000 00 00 0000000090 03E240 0700 81 0900 01000000 41 02000000 03000000 08 01 06",
     36892.5, 7, 9, 0x81, 0, 0, 0, 0, 0, 0},
    {10, "01000000 07 10 05000000 00 00 0000000090 03E240 0700 81 0900 01000000 41 02000000 03000000 08 01 06",
     36892.5, 7, 9, 0x81, 0, 0, 0, 0, 0, 0},
    {11,
     "01000000 07 10 05000000 00 00 0000000090 03E240 0700 81000001 0900 01000000 41 02000000 03000000 FCFFFFFF "
     "06000000 08 01 06",
     36892.5, 7, 9, 0x01000081, -4, 6, 0, 0, 0, 0},
    {12,
     "01000000 07 10 05000000 00 00 0000000090 03E240 0700 81000001 0900 01000000 41 02000000 03000000 FCFFFFFF "
     "06000000 0B000000 0C 08 01 06",
     36892.5, 7, 9, 0x01000081, -4, 6, 11, 12, 0, 0},
    {13,
     "01000000 07 10 05000000 00 00 0000000090 03E240 0700 81000001 0900 01000000 41 02000000 03000000 FCFFFFFF "
     "06000000 0B000000 0C 0D 08 01 06",
     36892.5, 7, 9, 0x01000081, -4, 6, 11, 12, 13, 0},
    {14,
     "01000000 07 10 05000000 00 00 0000000090 03E240 0700 81000001 0900 01000000 41 02000000 03000000 FCFFFFFF "
     "06000000 0B000000 0C 0D 0E000000 08 01 06",
     36892.5, 7, 9, 0x01000081, -4, 6, 11, 12, 13, 14},
    // From 15: the source-table flag and the table (five columns, one row: key 1, 21, 22, 23, 24).
    {15,
     "01000000 07 10 05000000 00 00 0000000090 03E240 0700 81000001 "
     "01 16 05000000 00 01 01000000 15 05000000 01000000 15000000 16000000 17000000 18000000 "
     "0900 01000000 41 02000000 03000000 FCFFFFFF 06000000 08 01 06",
     36892.5, 7, 9, 0x01000081, -4, 6, 21, 22, 23, 24},
    {16,
     "01000000 07 10 05000000 00 00 0000000090 03E240 0700 81000001 00 0900 01000000 41 02000000 03000000 "
     "FCFFFFFF 06000000 08 01 06",
     36892.5, 7, 9, 0x01000081, -4, 6, 0, 0, 0, 0},
    {17,
     "01000000 07 10 05000000 00 00 0000000090 03E240 0700 81000001 00 0900 01000000 4100 02000000 03000000 "
     "FCFFFFFF 06000000 08 01 06",
     36892.5, 7, 9, 0x01000081, -4, 6, 0, 0, 0, 0},
};

TEST(PropertyListImage, ReadsEveryFormat) {
  TRecordingHook hook;
  for (const TRecordCase& c : cRecordCases) {
    TUniMemoryStream stream(BytesFromHex(c.Hex));
    TPropertyList list;
    ASSERT_TRUE(list.LoadFrom_Stream(stream, c.Version)) << c.Version << ": " << hook.LastText();
    // The main check of each layout: a field that is missing, extra or of the wrong width leaves
    // bytes over or makes the load fail.
    EXPECT_EQ(stream.BytesLeft(), 0u) << c.Version;
    ASSERT_EQ(list.Count(), 1);
    auto* p = dynamic_cast<TPr_Boolean*>(list[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ID(), 5);
    // The stored status 0 replaces the marks of a new property, so a loaded one is neither new nor
    // changed.
    EXPECT_EQ(p->StatusDef(), 0) << c.Version;
    EXPECT_EQ(p->Name(), u"A");
    EXPECT_EQ(p->ExternFormatID(), 2);
    EXPECT_EQ(p->PropSecurityValue(), 3);
    EXPECT_TRUE(p->Value_Boolean());
    EXPECT_EQ(p->LastUpdate().Value, c.LastUpdate) << c.Version;
    EXPECT_EQ(p->UpdateNr(), c.UpdateNr) << c.Version;
    EXPECT_EQ(p->PropSortOrder(), c.SortOrder) << c.Version;
    EXPECT_EQ(p->PropStatus(), c.PropStatus) << c.Version;
    EXPECT_EQ(p->SourceConditionPropID(), c.Condition) << c.Version;
    EXPECT_EQ(p->PropertyStatus_AsInteger(), c.PropertyStatus) << c.Version;
    EXPECT_EQ(p->GetPropSourceIDex(1), c.SourceID) << c.Version;
    EXPECT_EQ(p->GetPropSourceID2ex(1), c.SourceID2) << c.Version;
    EXPECT_EQ(p->GetPropSourceObjectArtex(1), c.ObjectArt) << c.Version;
    EXPECT_EQ(p->GetQueryCommandex(1), c.Query) << c.Version;
  }
  EXPECT_TRUE(hook.Messages().empty());
}

TEST(PropertyListImage, WritesTheNewestLayout) {
  TPropertyList list;
  TPr_Boolean* p = NewBoolean(list, 5, u"\u00C4");
  p->SetValue_Boolean(true);
  p->SetPropSortOrder(9);
  p->SetLastUpdate(TDateTime{36892.5});
  p->SetUpdateNr(7);
  // The setters above have marked the property; without the reset the status byte would not be the
  // 00 expected below.
  p->ResetStatus(false, false);
  // Only the name differs between the two formats: C400 is one two-byte character, C4 a single
  // byte. The length before it is 1 in both, so it counts characters, not bytes.
  for (const auto& [version, name] : {std::pair{17, "C400"}, std::pair{16, "C4"}}) {
    TUniMemoryStream stream;
    list.SaveTo_Stream(stream, version);
    const std::string expected = BytesFromHex(std::string("05 01000000 07 10 05000000 00 00 0000000090 03E240 0700 "
                                                          "00000000 00 0900 01000000 ") +
                                              name + " 00000000 00000000 00000000 00000000 08 01 06");
    // Compares the whole image, including the leading 05, so a change in the order or width of the
    // fields is noticed even if the reader was changed to match.
    EXPECT_EQ(stream.AsString(), expected) << version;
    // The 05 in front belongs to the caller's part of the format; the list's reader starts after
    // it.
    stream.SetPosition(1);
    TPropertyList back;
    ASSERT_TRUE(back.LoadFrom_Stream(stream, version));
    EXPECT_EQ(back[0]->Name(), u"\u00C4");
  }
}

TEST(PropertyListImage, SkipsStrayBytesLegacyBlocksAndKind26) {
  // A stray 33 before the first record and a stray 44 between the records; a kind-26 record (base record, two Integers, a text, a
  // byte); a boolean whose end tag is preceded by a legacy block of one entry (version 8: 13 bytes).
  const std::string hex =
      "03000000 33 "
      "07 1A 01000000 00 00 0000000000000000 0000 00000000 00 0000 00000000 00000000 00000000 00000000 00000000 08 "
      "01000000 02000000 0100 0000 41 00 FF 44 "
      "07 10 05000000 00 00 0000000000000000 0000 00000000 00 0000 00000000 00000000 00000000 00000000 00000000 "
      "14 01000000 01 01000000 02000000 03000000 08 01 06";
  TRecordingHook hook;
  TUniMemoryStream stream(BytesFromHex(hex));
  TPropertyList list;
  ASSERT_TRUE(list.LoadFrom_Stream(stream, 17)) << hook.LastText();
  // The section announces 3 but only the boolean becomes a property: the kind-26 record is read to
  // its end and dropped.
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0]->ID(), 5);
  // Shows that the legacy block was skipped with its exact length, one byte and three Integers
  // making 13; otherwise the tags after it would not have been met.
  EXPECT_EQ(stream.BytesLeft(), 0u);
}

TEST(PropertyListImage, RefusesRetiredKindsAndDamage) {
  // The rest of a version 17 boolean record after tag and kind. Each case puts its own kind in
  // front, so the kind is the only thing wrong with it.
  const std::string body = " 05000000 00 00 0000000000000000 0000 00000000 00 0000 00000000 00000000 00000000 00000000 "
                           "00000000 08 01 06";
  const std::string general = "Beim Laden des Memory-Streams ist in einer Propertyliste ein Fehler aufgetreten.";
  // Mixes refused kinds, impossible counts and broken records. The last one drops three
  // characters, the space and the end tag 06, so the property is complete but the list is never
  // closed.
  const std::string cases[] = {
      "01000000 07 18" + body,                  // kind 24
      "01000000 07 19" + body,                  // kind 25
      "01000000 07 1F" + body,                  // kind 31: refused by the creation too
      "FFFFFF7F",                               // a count without data
      "FFFFFFFF 06",                            // a negative count
      "01000000 07 10 05000000 00 00 00000000", // cut inside a record
      "01000000 07 10" + body.substr(0, body.size() - 3),  // no end tag
  };
  for (const std::string& hex : cases) {
    TRecordingHook hook;
    TPropertyList list;
    // An old entry makes sure that a failed load leaves the list empty rather than with its former
    // content.
    NewBoolean(list, -9, u"old");
    TUniMemoryStream stream(BytesFromHex(hex));
    EXPECT_FALSE(list.LoadFrom_Stream(stream, 17)) << hex;
    EXPECT_EQ(list.Count(), 0) << hex;
    // In message mode the last text is the general one for each cause, so it does not tell the
    // user which damage was found.
    EXPECT_EQ(hook.LastText(), general) << hex;
  }
  TUniListSettingsScope raising(RaisingSettings());
  TPropertyList list;
  TUniMemoryStream stream(BytesFromHex("01000000 07 18" + body));
  EXPECT_THROW(list.LoadFrom_Stream(stream, 17), EUniListReadError);
  TUniMemoryStream wide(BytesFromHex("01000000 07 1F" + body));
  // Caught by hand because the text matters: the exception from the reader must still contain the
  // reason given when the creation was refused.
  try {
    list.LoadFrom_Stream(wide, 17);
    // Reached only if the load did not throw, which would otherwise pass unnoticed.
    FAIL();
  } catch (const EUniListReadError& e) {
    EXPECT_NE(std::string(e.what()).find("Unicode"), std::string::npos);
  }
}

TEST(PropertyListImage, EveryCutIsRefused) {
  TPropertyList list;
  // A name of several characters and a source table row give the image more inner parts for the
  // cuts to fall into.
  NewBoolean(list, 5, u"Abc")->SetPropSourceIDex(1, 3);
  auto* money = dynamic_cast<TPr_Money*>(list.NewItem(6, u"Preis", TPropertyKind::pkMoney));
  money->SetValueWithDouble(2.5);
  TUniMemoryStream full;
  list.SaveTo_Stream(full, 17);
  const std::string image = full.AsString().substr(1);
  TRecordingHook hook;
  // Tries each length from 0 up to one byte short of the full image; each must be refused and
  // leave nothing loaded.
  for (std::size_t cut = 0; cut < image.size(); ++cut) {
    TUniMemoryStream stream(image.substr(0, cut));
    TPropertyList back;
    EXPECT_FALSE(back.LoadFrom_Stream(stream, 17)) << cut;
    EXPECT_EQ(back.Count(), 0);
  }
  // The uncut image has to load, which proves that the refusals above came from the cuts and not
  // from the image itself.
  TUniMemoryStream stream(image);
  TPropertyList back;
  ASSERT_TRUE(back.LoadFrom_Stream(stream, 17));
  // Money is kept as a whole number of ten-thousandths, so 2.5 is stored as 25000.
  EXPECT_EQ(dynamic_cast<TPr_Money*>(back[1])->Value_Money(), 25000);
  EXPECT_EQ(back[0]->GetPropSourceIDex(1), 3);
  // Equal sizes show that the reloaded list would write as many bytes as the original, so no
  // stored part was lost.
  EXPECT_EQ(back.GetSaveSize(), list.GetSaveSize());
}

}  // namespace
}  // namespace korvant
