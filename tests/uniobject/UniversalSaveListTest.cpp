// The save list: collecting changes, applying the server's answer by its verdicts, records and
// their references after direct deletions, carrying ID changes on, pruning; and the list's flat
// walk, merging and counts that the save builds on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyNumberKinds.h"
#include "uniobject/PropertyOwnedKinds.h"
#include "uniobject/PropertyTableKinds.h"
#include "uniobject/PropertyTextKinds.h"
#include "uniobject/UniversalList.h"
#include "uniobject/UniversalSaveList.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

// The server's answer: a plain copy of the save list with properties and children.
std::unique_ptr<TUniversalList> AnswerOf(const TUniversalSaveList& aSaved) {
  auto answer = std::make_unique<TUniversalList>();
  answer->Assign(&aSaved, false, true, 0, false);
  return answer;
}

std::vector<std::u16string> Walk(TUniversalList& aList, TSearchTyp aTyp, TOrderKind aOrder) {
  std::vector<std::u16string> names;
  aList.InitializeSearchNext(aTyp, aOrder);
  while (TUniversalObject* o = aList.GetNextObject()) names.push_back(o->Name());
  return names;
}

TEST(FlatWalk, OrderSkipsAndTheEndWhenTheTreeLosesAnObject) {
  TRecordingHook hook;
  TUniversalList list;
  TUniversalObject* a = list.NewItem(1, 0, 0, u"A");
  a->SetStatus_Deleted(true);
  list.NewItem(2, 0, 0, u"B");
  list.NewItem(3, 0, 0, u"C");
  EXPECT_EQ(Walk(list, TSearchTyp::stAll, TOrderKind::orDeletedLast), (std::vector<std::u16string>{u"B", u"C", u"A"}));
  EXPECT_EQ(Walk(list, TSearchTyp::stAll, TOrderKind::orNormal), (std::vector<std::u16string>{u"A", u"B", u"C"}));
  EXPECT_EQ(Walk(list, TSearchTyp::stObjectToDelete, TOrderKind::orNormal), (std::vector<std::u16string>{u"A"}));

  // Two children and a grandchild of A are passed over; the walk goes on with A's sibling.
  TUniversalList& children = a->PrepareChildList();
  children.NewItem(11, 0, 0, u"A1")->PrepareChildList().NewItem(111, 0, 0, u"A11");
  children.NewItem(12, 0, 0, u"A2");
  list.InitializeSearchNext(TSearchTyp::stAll, TOrderKind::orNormal);
  EXPECT_EQ(list.GetNextObject(), a);
  list.SkipChildObjects();
  EXPECT_EQ(list.GetNextObject()->Name(), u"B");
  // An object that leaves the tree (here a grandchild) ends the walk instead of handing out a
  // freed object.
  children.Get(0)->ChildList()->Delete(0);
  EXPECT_EQ(list.GetNextObject(), nullptr);
  EXPECT_EQ(list.GetNextObject(), nullptr);
}

TEST(ListMerge, CountsRefusalsUniqueNamesAndCopies) {
  TRecordingHook hook;
  TUniversalList list;
  TUniversalObject* deleted = list.NewItem(5, 0, 1, u"D");
  deleted->SetStatus_Deleted(true);
  deleted->PrepareChildList().NewItem(-6, 0, 1, u"neu");
  list.NewItem(7, 0, 1, u"X")->SetStatus_Changed(true);
  const auto counts = list.CountOfAllObjectStatus(false);
  EXPECT_EQ(counts.CountOfAll_Objects, 3);
  EXPECT_EQ(counts.CountOfAll_StatusNewObjects, 1);
  EXPECT_EQ(counts.CountOfAll_OnlyDeletedChildObjects, 1);
  EXPECT_EQ(counts.CountOfAll_OnlyStatusNewObjects, 0);
  EXPECT_EQ(counts.CountOfAll_OnlyStatusDeletedObjects, 1);
  EXPECT_EQ(counts.CountOfAll_OnlyChangedObjects, 1);
  EXPECT_EQ(counts.CountOfAll_StatusDeletedObjects, 1);

  // An object with ID 0 is refused, silently with questions off.
  TUniversalList other;
  other.NewItem(0, 0, 1, u"ohne ID");
  {
    TUniListSettings quiet;
    quiet.UniListAskQuestions = false;
    TRecordingHook silent(mrOk, quiet);
    list.Update_WithOtherList(&other, false, false, false, false);
    EXPECT_TRUE(silent.Messages().empty());
  }
  EXPECT_EQ(list.Count(), 2);
  list.Update_WithOtherList(&other, false, false, false, false);
  EXPECT_EQ(hook.LastText(), "Objekt >ohne ID< wird nicht übernommen, da ID=0! (Keine eindeutige Zuordnung möglich)");
  EXPECT_EQ(list.ListStatus(), TUniListStatus::lsReady);
  // An identified object updates its namesake by ID.
  TUniversalList update;
  update.NewItem(7, 0, 1, u"X neu");
  list.Update_WithOtherList(&update, false, false, false, false);
  EXPECT_EQ(list.Get(1)->Name(), u"X neu");
  EXPECT_FALSE(list.Get(1)->Status_Changed());

  // New local copies: a name nobody else has stays; a taken one is made unique.
  TUniversalList source;
  source.NewItem(40, 0, 1, u"Einzig")->PreparePropertyList().NewItem(3, u"P", TPropertyKind::pkText);
  source.NewItem(41, 0, 1, u"X neu");
  std::vector<std::u16string> progress;
  list.AddAsNewItems(&source, true, false, true, true, true, false,
                     [&](const std::u16string& aName) { progress.push_back(aName); }, nullptr);
  ASSERT_EQ(list.Count(), 4);
  TUniversalObject* copy = list.Get(2);
  EXPECT_EQ(copy->Name(), u"Einzig");
  EXPECT_LT(copy->ID(), 0);
  EXPECT_TRUE(copy->Status_Changed());
  ASSERT_EQ(copy->Props()->Count(), 1);
  EXPECT_LT(copy->Props()->Get(0)->ID(), 0);
  EXPECT_TRUE(copy->Props()->Get(0)->Status_New());
  EXPECT_NE(list.Get(3)->Name(), u"X neu");
  EXPECT_EQ(progress, (std::vector<std::u16string>{u"Einzig", u"X neu"}));

  // The ancestors of a grandchild, and their copies one inside the other.
  TUniversalObject* grand = deleted->ChildList()->Get(0)->PrepareChildList().NewItem(-8, 0, 1, u"enkel");
  std::vector<TUniversalObject*> ancestors;
  EXPECT_TRUE(TUniversalList::GetParentOfParent_ObjectList(grand, &ancestors, true));
  EXPECT_EQ(ancestors, (std::vector<TUniversalObject*>{deleted, deleted->ChildList()->Get(0)}));
  TUniversalList path;
  EXPECT_TRUE(TUniversalList::CopyRetureItems(grand, false, &path));
  ASSERT_EQ(path.Count(), 1);
  EXPECT_EQ(path.Get(0)->Name(), u"D");
  EXPECT_EQ(path.Get(0)->ChildList()->Get(0)->ChildList()->Get(0)->Name(), u"enkel");
}

// A live list with two new objects, each with a new text property, collected into a save list.
struct TSaveFixture {
  TRecordingHook Hook;
  TUniversalList Live;
  TUniversalSaveList Saved;
  std::unique_ptr<TUniversalList> Answer;

  TSaveFixture() {
    for (int i = 0; i < 2; ++i) {
      TUniversalObject* o = Live.NewItem(-1 - i, 0, 3, i == 0 ? u"A" : u"B");
      o->SetStatus_Changed(true);
      TPropertyList& props = o->PreparePropertyList();
      for (int p = 0; p < 2; ++p) props.NewItem(-1 - p, u"P", TPropertyKind::pkText)->SetStatus_Changed(true);
    }
    EXPECT_TRUE(Live.GetList_With_Changes(Saved, TSearchTyp::stAllChanging, 0));
    Answer = AnswerOf(Saved);
  }
  TUniversalObject& AnswerObject(int aIndex) { return *Answer->Get(aIndex); }
};

TEST(SaveList, CollectsChangesAndAppliesNewIDs) {
  TSaveFixture f;
  ASSERT_EQ(f.Saved.Count(), 2);
  auto* first = dynamic_cast<TUniversalSaveObject*>(f.Saved.Get(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->SourceObject(), f.Live.Get(0));
  ASSERT_EQ(first->Props()->Count(), 2);
  EXPECT_EQ(first->Props()->Get(0)->SourceProperty(), f.Live.Get(0)->Props()->Get(0));

  // Empty save list: 0 and the records stay.
  TUniversalSaveList empty;
  empty.AddNewSavedObject(1, 0, 1, f.Live.Get(0));
  EXPECT_EQ(empty.Update_SavedListFromServer(*f.Answer, false, false, false), 0);
  EXPECT_EQ(empty.CountOfSavedNewObject(), 1);

  // One object more in the answer (counted over all levels): the text, nothing applied.
  f.AnswerObject(1).PrepareChildList().NewItem(9, 0, 0, u"mehr");
  f.AnswerObject(0).SetServerInfo(TServerInfo::siPrivateNew);
  f.AnswerObject(0).SetID(100);
  EXPECT_EQ(f.Saved.Update_SavedListFromServer(*f.Answer, false, false, false), 0);
  EXPECT_NE(f.Hook.LastText().find("nicht die gleiche Länge"), std::string::npos);
  EXPECT_EQ(f.Live.Get(0)->ID(), -1);
  f.AnswerObject(1).FreeAndNilChildList();

  // Without SaveNewValues the ID arrives, no record is stored; with it the record is there.
  EXPECT_EQ(f.Saved.Update_SavedListFromServer(*f.Answer, false, false, false), 0);
  EXPECT_EQ(f.Live.Get(0)->ID(), 100);
  EXPECT_FALSE(f.Live.Get(0)->Status_Changed());
  EXPECT_EQ(f.Saved.CountOfSavedNewObject(), 0);
  f.Live.Get(0)->SetID(-1);
  f.Saved.SaveNewValues = true;
  f.AnswerObject(0).Props()->Get(1)->SetPropServerInfo(TServerInfo::siPrivateNew);
  f.AnswerObject(0).Props()->Get(1)->SetID(70);
  EXPECT_EQ(f.Saved.Update_SavedListFromServer(*f.Answer, false, false, false), 0);
  ASSERT_EQ(f.Saved.CountOfSavedNewObject(), 1);
  const RcSavedNewObjectMemory record = f.Saved.GetSNewObject(0);
  EXPECT_EQ(record.OldID, -1);
  EXPECT_EQ(record.NewID, 100);
  EXPECT_EQ(record.Referenz, f.Live.Get(0));
  ASSERT_EQ(f.Saved.CountOfSavedNewProps(), 1);
  EXPECT_EQ(f.Saved.GetSNewProp(0).OldPropID, -2);
  EXPECT_EQ(f.Saved.GetSNewProp(0).NewPropID, 70);
  EXPECT_EQ(f.Live.Get(0)->Props()->Get(1)->ID(), 70);
  // A record index outside the records is reported and answers an empty record.
  EXPECT_EQ(f.Saved.GetSNewObject(5).Referenz, nullptr);
}

TEST(SaveList, VerdictsCountConflictsAndDeleteWithoutDirectDeletion) {
  TSaveFixture f;
  int objectEvents = 0;
  int propEvents = 0;
  f.Saved.OnUOErrorCheck = [&](TUniversalSaveList*, TUniversalObject* aBefore, TUniversalObject*) {
    EXPECT_EQ(aBefore, f.Live.Get(0));
    ++objectEvents;
  };
  f.Saved.OnPropErrorCheck = [&](TUniversalSaveList*, TCustomPropertyObject*, TCustomPropertyObject*,
                                 TPropertySource aSource, TCustomPropertyObject*, TRowPropertyList_Short*) {
    EXPECT_EQ(aSource, TPropertySource::psProperty);
    ++propEvents;
  };
  // An object answered siError: one conflict, its properties are not examined.
  f.AnswerObject(0).SetServerInfo(TServerInfo::siError);
  f.AnswerObject(0).Props()->Get(0)->SetPropServerInfo(TServerInfo::siError);
  // An object answered siPrivateChanged with two properties answered siError: two.
  f.AnswerObject(1).SetServerInfo(TServerInfo::siPrivateChanged);
  f.AnswerObject(1).SetUpdateNr(4);
  for (int p = 0; p < 2; ++p) f.AnswerObject(1).Props()->Get(p)->SetPropServerInfo(TServerInfo::siError);
  EXPECT_EQ(f.Saved.Update_SavedListFromServer(*f.Answer, false, false, false), 3);
  EXPECT_EQ(objectEvents, 1);
  EXPECT_EQ(propEvents, 2);
  EXPECT_EQ(f.Live.Get(1)->UpdateNr(), 4);

  // Deleted without direct deletion: the live items stay, marked as deleted on the server.
  f.AnswerObject(0).SetServerInfo(TServerInfo::siPrivateDeleted);
  f.AnswerObject(1).Props()->Get(0)->SetPropServerInfo(TServerInfo::siPrivateDeleted);
  f.AnswerObject(1).Props()->Get(1)->SetPropServerInfo(TServerInfo::siNone);
  f.Saved.SaveDeletedValues = true;
  EXPECT_EQ(f.Saved.Update_SavedListFromServer(*f.Answer, false, false, false), 0);
  EXPECT_EQ(f.Live.Get(0)->ServerInfo(), TServerInfo::siDeletedSuccess);
  EXPECT_EQ(f.Saved.Get(0)->ServerInfo(), TServerInfo::siDeletedSuccess);
  ASSERT_EQ(f.Live.Get(1)->Props()->Count(), 2);
  EXPECT_EQ(f.Live.Get(1)->Props()->Get(0)->PropServerInfo(), TServerInfo::siDeletedSuccess);
  EXPECT_EQ(f.Saved.CountOfDeletedObject(), 1);
  EXPECT_EQ(f.Saved.CountOfDeletedProps(), 1);
}

TEST(SaveList, DirectDeletionOfAParentLeavesNoDanglingReference) {
  TRecordingHook hook;
  TUniversalList live;
  TUniversalObject* parent = live.NewItem(-1, 0, 3, u"Eltern");
  parent->SetStatus_Changed(true);
  TUniversalObject* child = parent->PrepareChildList().NewItem(-2, 0, 3, u"Kind");
  child->SetStatus_Changed(true);
  child->PreparePropertyList().NewItem(-5, u"P", TPropertyKind::pkText)->SetStatus_Changed(true);
  live.NewItem(-3, 0, 3, u"Rest")->SetStatus_Changed(true);
  TUniversalSaveList saved;
  ASSERT_TRUE(live.GetList_With_Changes(saved, TSearchTyp::stAllChanging, 0));
  ASSERT_EQ(saved.Count(), 3);  // parent, child, rest: flat
  auto answer = AnswerOf(saved);
  saved.SaveNewValues = true;
  saved.SaveDeletedValues = true;
  // The parent is deleted; its child (walked after it) is stored as new with a new property.
  answer->Get(0)->SetServerInfo(TServerInfo::siPrivateDeleted);
  answer->Get(1)->SetServerInfo(TServerInfo::siPrivateNew);
  answer->Get(1)->SetID(20);
  answer->Get(1)->Props()->Get(0)->SetPropServerInfo(TServerInfo::siPrivateNew);
  answer->Get(1)->Props()->Get(0)->SetID(50);
  answer->Get(2)->SetServerInfo(TServerInfo::siPrivateNew);
  answer->Get(2)->SetID(30);
  EXPECT_EQ(saved.Update_SavedListFromServer(*answer, true, false, false), 0);
  ASSERT_EQ(live.Count(), 1);
  EXPECT_EQ(live.Get(0)->ID(), 30);
  // Records keep their IDs; those into the freed subtree lost their references.
  ASSERT_EQ(saved.CountOfSavedNewObject(), 2);
  EXPECT_EQ(saved.GetSNewObject(0).NewID, 20);
  EXPECT_EQ(saved.GetSNewObject(0).Referenz, nullptr);
  EXPECT_EQ(saved.GetSNewObject(1).Referenz, live.Get(0));
  ASSERT_EQ(saved.CountOfSavedNewProps(), 1);
  EXPECT_EQ(saved.GetSNewProp(0).NewPropID, 50);
  EXPECT_EQ(saved.GetSNewProp(0).PropReferenz, nullptr);
  ASSERT_EQ(saved.CountOfDeletedObject(), 1);
  EXPECT_EQ(saved.GetDeletedObject(0).ID, -1);
  EXPECT_EQ(saved.GetDeletedObject(0).Referenz, nullptr);
}

TEST(SaveList, RowsOfShortTables) {
  TRecordingHook hook;
  TUniversalList live;
  TUniversalObject* owner = live.NewItem(4, 0, 3, u"T");
  auto& definition = dynamic_cast<TPr_Table&>(*owner->PreparePropertyList().NewItem(1, u"Tab", TPropertyKind::pkTable));
  definition.HeaderRow().NewItem(2, u"Text", TPropertyKind::pkText);
  auto& rows = dynamic_cast<TPr_Table_Short&>(*owner->PreparePropertyListShort().NewItem(&definition,
                                                                                          TPropertyKind::pkTable));
  for (int r = 0; r < 3; ++r) rows.NewRow_WithDefaultValues(-1);
  rows.SetStatus_Changed(true);
  TUniversalSaveList saved;
  ASSERT_TRUE(live.GetList_With_Changes(saved, TSearchTyp::stAllChanging, 0));
  auto answer = AnswerOf(saved);
  auto& answerRows = dynamic_cast<TPr_Table_Short&>(*answer->Get(0)->ShortProps()->Get(0));
  answerRows.SetPropServerInfo(TServerInfo::siPrivateChanged);
  for (int r = 0; r < 2; ++r) {
    answerRows.GetRow(r)->SetPropServerInfo(TServerInfo::siPrivateNew);
    answerRows.GetRow(r)->SetRowID(10 + r);
  }
  // The third row is not answered as new, only its first cell is.
  answerRows.GetRow(2)->SetRowID(12);
  answerRows.GetCell(2, 0)->SetPropServerInfo(TServerInfo::siPrivateNew);
  saved.SaveNewTableRows = true;
  EXPECT_EQ(saved.Update_SavedListFromServer(*answer, false, false, false), 0);
  EXPECT_EQ(rows.GetRow(0)->RowID(), 10);
  EXPECT_EQ(rows.GetRow(1)->RowID(), 11);
  EXPECT_EQ(rows.GetRow(2)->RowID(), -3);
  ASSERT_EQ(saved.CountOfSavedNewTableRows(), 2);
  EXPECT_EQ(saved.GetSNewTableRow(1).OldRowID, -2);
  EXPECT_EQ(saved.GetSNewTableRow(1).NewRowID, 11);
  EXPECT_EQ(saved.GetSNewTableRow(1).TablePropID, 1);

  // Rows deleted directly go after the walk, so the later rows keep their pairs.
  answerRows.GetRow(0)->SetPropServerInfo(TServerInfo::siPrivateDeleted);
  answerRows.GetRow(1)->SetPropServerInfo(TServerInfo::siNone);
  answerRows.GetRow(2)->SetPropServerInfo(TServerInfo::siPrivateNew);
  saved.SaveDeletedTableRows = true;
  EXPECT_EQ(saved.Update_SavedListFromServer(*answer, true, false, false), 0);
  ASSERT_EQ(rows.RowCount(), 2);
  EXPECT_EQ(rows.GetRow(1)->RowID(), 12);
  EXPECT_EQ(saved.CountOfDeletedTableRows(), 1);
}

TEST(SaveList, CarriesReportsAndPrunes) {
  TRecordingHook hook;
  TUniversalSaveList saved;
  TUniversalObject anchor(5, 0, 2);
  // A first record whose new ID equals its old one stops the object-ID walk at once.
  saved.AddNewSavedObject(5, 0, 2, &anchor);
  anchor.SetID(6);
  saved.AddNewSavedObject(5, 0, 2, &anchor);
  TUniversalList others;
  others.NewItem(5, 0, 2, u"O");
  saved.Update_SavedObjectIDDefinition(&others);
  EXPECT_EQ(others.Get(0)->ID(), 5);
  saved.ClearMemory();
  saved.AddNewSavedObject(5, 0, -2, &anchor);
  anchor.SetTypID(8);
  saved.AddNewSavedObject(-9, 0, -3, &anchor);
  saved.Update_SavedObjectIDDefinition(&others);
  EXPECT_EQ(others.Get(0)->ID(), 6);
  std::vector<std::vector<std::int32_t>> calls;
  saved.AfterObjectIDChangeUpdate(7, true, [&](std::int32_t aArt, std::int32_t aOld, std::int32_t aNew, std::int32_t,
                                               std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
    calls.push_back({aArt, aOld, aNew});
  });
  // Each record holds the type the object had when it was stored.
  EXPECT_EQ(calls, (std::vector<std::vector<std::int32_t>>{{7, -2, 2}, {7, -3, 8}}));

  // A negative type takes its dependant, and the dependant's dependant, with it.
  TUniversalSaveList prune;
  prune.NewItem(1, 0, -4, u"neu");
  prune.NewItem(2, 0, 5, u"abh")->SetParentID(1);
  prune.NewItem(3, 0, 5, u"abh2")->SetParentID(2);
  prune.NewItem(4, 0, 5, u"frei");
  int children = 0;
  EXPECT_EQ(prune.RemoveObjects_WithNegativeTypID(children), 1);
  EXPECT_EQ(children, 2);
  ASSERT_EQ(prune.Count(), 1);
  EXPECT_EQ(prune.Get(0)->Name(), u"frei");
  prune.Get(0)->ResetStatus(true);
  EXPECT_EQ(prune.UpdateObjectsToSaveAfterPropRemove(), 1);
  EXPECT_EQ(prune.Count(), 0);
}

TEST(SaveList, PruningOfValuesAndCarryingIntoOtherLists) {
  TRecordingHook hook;
  TUniversalSaveList prune;
  TUniversalObject* o = prune.NewItem(1, 0, 2, u"O");
  TPropertyList& props = o->PreparePropertyList();
  auto& graphic = dynamic_cast<TPr_GraphicLink&>(*props.NewItem(1, u"", TPropertyKind::pkGraphicLink));
  graphic.SetZeichnungsID(-1);
  auto& choice = dynamic_cast<TPr_Choose&>(*props.NewItem(2, u"W", TPropertyKind::pkChoose));
  choice.SetChooseObjectID(-5);
  auto& table = dynamic_cast<TPr_Table&>(*props.NewItem(3, u"T", TPropertyKind::pkTable));
  table.HeaderRow().NewItem(31, u"A", TPropertyKind::pkLongInt);
  dynamic_cast<TPr_Choose&>(*table.HeaderRow().NewItem(32, u"C", TPropertyKind::pkChoose)).SetChooseObjectID(-5);
  TPropertyObject* number = props.NewItem(-3, u"N", TPropertyKind::pkLongInt);
  number->SetPropSourceIDex(1, -4);
  number->SetPropSourceIDex(2, 6);
  TPropertyList_Short& values = o->PreparePropertyListShort();
  values.NewItem(number, TPropertyKind::pkLongInt);  // ID -3
  dynamic_cast<TPr_GraphicLink_Short&>(*values.NewItem(&graphic, TPropertyKind::pkGraphicLink)).SetZeichnungsID(-1);
  auto& rows = dynamic_cast<TPr_Table_Short&>(*values.NewItem(&table, TPropertyKind::pkTable));
  rows.NewRow_WithDefaultValues(-1);
  rows.NewRow_WithDefaultValues(-1)->Get(0)->SetID(-2);

  prune.PreparePropSourceIDs();
  EXPECT_EQ(number->GetPropSourceIDex(1), 0);
  EXPECT_EQ(number->GetPropSourceIDex(2), 6);
  EXPECT_EQ(prune.RemoveGraphicLinks_WithNegativeLinkID(), 2);
  EXPECT_TRUE(prune.RemoveProperties_WithNegativeChooseObjectID());
  EXPECT_EQ(table.ColCount(), 1);
  EXPECT_EQ(props.Count(), 2);  // the table and the number
  EXPECT_EQ(prune.RemoveShortProperties_WithNegativeID(), 2);  // the number value and the second row
  EXPECT_EQ(values.Count(), 1);
  EXPECT_EQ(rows.RowCount(), 1);

  // Carrying: units through the whole tree, parent links without the change mark, short IDs by type.
  TUniversalSaveList saved;
  TUniversalObject stored(40, 1, 9);
  saved.AddNewSavedObject(-4, 1, -9, &stored);
  TPropertyObject* definition = props.NewItem(8, u"D", TPropertyKind::pkDouble);
  saved.AddNewSavedProp(-8, definition);
  TUniversalList others;
  TUniversalObject* child = others.NewItem(2, 0, 2, u"K");
  child->SetParentID(-4);
  child->SetParentID2(1);
  child->ResetStatus(false);
  auto& unit = dynamic_cast<TPr_Double&>(*child->PreparePropertyList().NewItem(1, u"U", TPropertyKind::pkDouble));
  unit.SetUnitDefID(-4);
  TPropertyObject* valueDef = child->Props()->NewItem(-8, u"V", TPropertyKind::pkDouble);
  child->PreparePropertyListShort().NewItem(valueDef, TPropertyKind::pkDouble);
  saved.Update_SavedUnitIDDefinition(&others);
  EXPECT_EQ(unit.UnitDefID(), 40);
  EXPECT_TRUE(saved.Update_SavedZuordnungID_Definition(&others));
  EXPECT_EQ(child->ParentID(), 40);
  EXPECT_FALSE(child->Status_Changed());
  saved.Update_SavedPropIDDefinition(&others);
  EXPECT_EQ(child->ShortProps()->Get(0)->ID(), 8);
}

TEST(SaveList, SaveListsInPlaceOfPlainLists) {
  TRecordingHook hook;
  TPr_MultiList_Short multi(nullptr, nullptr);
  multi.PrepareUniList().NewItem(1, 0, 0, u"alt");
  TUniversalSaveList& saveList = multi.PrepareUniSaveList();
  EXPECT_EQ(saveList.Count(), 0);
  EXPECT_EQ(multi.Value_UniList(), &saveList);
  EXPECT_EQ(&multi.PrepareUniSaveList(), &saveList);

  TUniversalSaveList saved;
  TUniversalObject live(3, 0, 1, 0, 0, u"L");
  TUniversalSaveObject* copy = saved.CopySaveItem(&live, false, false);
  ASSERT_NE(copy, nullptr);
  TUniversalSaveList* children = copy->PrepareSaveChildList();
  ASSERT_NE(children, nullptr);
  EXPECT_EQ(children->ParentObject(), copy);
  EXPECT_EQ(copy->PrepareSaveChildList(), children);
  TUniversalSaveObject* plain = saved.CopySaveItem(&live, false, false);
  plain->PrepareChildList();
  EXPECT_EQ(plain->PrepareSaveChildList(), nullptr);
}

}  // namespace
}  // namespace korvant
