/*
 * Brings a server's answer to a saved list back into the live objects the list was copied from.
 * CopySaveItem makes copies that remember their source object; Update_SavedListFromServer then
 * walks the saved list and the answer in step and applies the verdicts from objects down to
 * properties, columns, short values, rows and cells. Pairs are matched by position alone, so both
 * trees need the same shape and order. On the way the list gathers records of new and deleted
 * items, which hold IDs and non-owning pointers. Live objects reported as deleted are collected
 * during the walk and freed after it, once the records no longer point into them.
 */
#include "uniobject/UniversalSaveList.h"

#include <algorithm>
#include <set>

#include "uniobject/NumberLists2D.h"
#include "uniobject/PropertyOwnedKinds.h"
#include "uniobject/PropertyTableKinds.h"

namespace korvant {

namespace {

constexpr const char* cAnswerLengthText =
    "Die vom Server aktualisierte Liste hat nicht die gleiche Länge wie die abgeschickte Liste. Damit ist die "
    "bearbeitete Liste nicht mehr aktuell. Bitte aktualisieren Sie die Liste manuell oder starten das Programm neu!";

// The verdicts for a name clash and for a newer object are left out on purpose: each has its own
// event, and the callers test for them before they ask here.
bool IsErrorVerdict(TServerInfo aVerdict) {
  return aVerdict == TServerInfo::siFalseSaveOrder || aVerdict == TServerInfo::siObjectNotExists ||
         aVerdict == TServerInfo::siAccessDenied || aVerdict == TServerInfo::siError;
}

template <class Record>
Record RecordAt(const std::vector<Record>& aRecords, int aIndex) {
  // The upper bound is the last valid index: 2 for three records, -1 for an empty vector. A
  // refused index yields a value-initialised record instead of an access past the end. The result
  // is a copy, so a reference cleared later in the list stays set in a copy the caller has kept.
  if (!CheckListIndex(aIndex, static_cast<int>(aRecords.size()) - 1)) return Record{};
  return aRecords[static_cast<std::size_t>(aIndex)];
}

// Every object of the list's tree, in tree order.
void EachObject(const TUniversalList& aList, const std::function<void(TUniversalObject&)>& aVisit) {
  // Depth first, parent before children. The item is used again after the visit to reach its child
  // list, so the visitor must not free it.
  for (int i = 0; i < aList.Count(); ++i) {
    TUniversalObject* item = aList.Get(i);
    aVisit(*item);
    if (item->ChildList()) EachObject(*item->ChildList(), aVisit);
  }
}

// The object itself belongs to the set, not just what lies below it; a leaf gives a set entry of
// its own.
void CollectSubtree(TUniversalObject& aObject, std::set<const TUniversalObject*>& aInto) {
  aInto.insert(&aObject);
  if (aObject.ChildList()) EachObject(*aObject.ChildList(), [&](TUniversalObject& o) { aInto.insert(&o); });
}

// Takes the server's stamp and verdict into a live property, short value or column.
void TakeServerStamp(TCustomPropertyObject& aLive, const TCustomPropertyObject& aAnswer) {
  // The status flags are left alone here; callers that take the stamp of a property, short value,
  // column or cell call ResetStatus(true, false) themselves afterwards.
  aLive.SetLastUpdate(aAnswer.LastUpdate());
  aLive.SetUpdateNr(aAnswer.UpdateNr());
  aLive.SetPropServerInfo(TServerInfo::siNone);
}

// Unlike the property overload, this one also resets the row's status, so row callers need no call
// of their own.
void TakeServerStamp(TRowPropertyList_Short& aLive, const TRowPropertyList_Short& aAnswer) {
  aLive.SetLastUpdate(aAnswer.LastUpdate());
  aLive.SetUpdateNr(aAnswer.UpdateNr());
  aLive.SetPropServerInfo(TServerInfo::siNone);
  aLive.ResetStatus();
}

// Definition and content of a table both report the kind pkTable, so the kind alone does not
// settle the class; the cast does. Null goes in and comes out as null, which lets callers test a
// single pointer.
TPr_Table* AsTableDefinition(TCustomPropertyObject* aItem) {
  return aItem && aItem->PropertyKind() == TPropertyKind::pkTable ? dynamic_cast<TPr_Table*>(aItem) : nullptr;
}

TPr_Table_Short* AsTableContent(TCustomPropertyObject* aItem) {
  return aItem && aItem->PropertyKind() == TPropertyKind::pkTable ? dynamic_cast<TPr_Table_Short*>(aItem) : nullptr;
}

}  // namespace

// Creates the child list on first use. A child list that already exists but is not a save list is
// kept, and the result is then null, so callers have to check it.
TUniversalSaveList* TUniversalSaveObject::PrepareSaveChildList() {
  if (!ChildList()) ReplaceChildList(std::make_unique<TUniversalSaveList>(this));
  return dynamic_cast<TUniversalSaveList*>(ChildList());
}

TUniversalSaveList::~TUniversalSaveList() { ClearMemory(); }

// The move assignment destroys the list held before, so pointers into the old list end here.
void TMultiListValue::ReplaceUniList(std::unique_ptr<TUniversalList> aList) { FUniListValue = std::move(aList); }

// Reuses a save list that is already there; a missing list or one of another class is replaced by
// a new, empty save list. The reference is taken before the move because the local pointer is
// empty afterwards, while the list itself stays at its address.
TUniversalSaveList& TPr_MultiList_Short::PrepareUniSaveList() {
  if (auto* saveList = dynamic_cast<TUniversalSaveList*>(Value_UniList())) return *saveList;
  auto created = std::make_unique<TUniversalSaveList>(nullptr);
  TUniversalSaveList& result = *created;
  ReplaceUniList(std::move(created));
  return result;
}

// ----- Records ------------------------------------------------------------------------------------------

void TUniversalSaveList::ClearMemory() {
  // Only the records go; the objects, properties and rows they point to belong to other lists and
  // are not touched.
  FSNewObjects.clear();
  FSNewProps.clear();
  FSNewShortProps.clear();
  FSNewTableRows.clear();
  FSNewTableCols.clear();
  FDeletedObjects.clear();
  FDeletedProps.clear();
  FDeletedShortProps.clear();
  FDeletedTableRows.clear();
}

RcSavedNewObjectMemory TUniversalSaveList::GetSNewObject(int aIndex) const { return RecordAt(FSNewObjects, aIndex); }
RcSavedNewPropMemory TUniversalSaveList::GetSNewProp(int aIndex) const { return RecordAt(FSNewProps, aIndex); }
RcSavedNewPropMemory TUniversalSaveList::GetSNewShortProp(int aIndex) const {
  return RecordAt(FSNewShortProps, aIndex);
}
RcSavedNewTableRowMemory TUniversalSaveList::GetSNewTableRow(int aIndex) const {
  return RecordAt(FSNewTableRows, aIndex);
}
RcSavedNewTableColMemory TUniversalSaveList::GetSNewTableCol(int aIndex) const {
  return RecordAt(FSNewTableCols, aIndex);
}
RcDeletedObjectMemory TUniversalSaveList::GetDeletedObject(int aIndex) const {
  return RecordAt(FDeletedObjects, aIndex);
}
RcDeletedPropMemory TUniversalSaveList::GetDeletedProp(int aIndex) const { return RecordAt(FDeletedProps, aIndex); }
RcDeletedPropMemory TUniversalSaveList::GetDeletedShortProp(int aIndex) const {
  return RecordAt(FDeletedShortProps, aIndex);
}
RcDeletedTableRowMemory TUniversalSaveList::GetDeletedTableRow(int aIndex) const {
  return RecordAt(FDeletedTableRows, aIndex);
}

// The new IDs are read from the object itself, so the caller must have set them already and passes
// the old ones along. An object that went from -5 to 812 gives a record with old ID -5 and new ID
// 812.
void TUniversalSaveList::AddNewSavedObject(std::int32_t aOldID, std::uint8_t aOldID2, std::int32_t aOldTypID,
                                           TUniversalObject* aObjectReferenz) {
  if (!aObjectReferenz) return;
  FSNewObjects.push_back({aOldID, aOldID2, aObjectReferenz->ID(), aObjectReferenz->ID2(), aOldTypID,
                          aObjectReferenz->TypID(), aObjectReferenz});
}

// As with objects, the property must already carry its new ID. A property without a parent object
// is still recorded, with zeros for the owner's IDs.
void TUniversalSaveList::AddNewSavedProp(std::int32_t aOldPropID, TPropertyObject* aProperty) {
  if (!aProperty) return;
  const TUniversalObject* owner = aProperty->ParentObject();
  FSNewProps.push_back({owner ? owner->ID() : 0, owner ? owner->ID2() : 0, owner ? owner->TypID() : 0, aOldPropID,
                        aProperty->ID(), aProperty});
}

// Owner and table are looked up from the row; whichever is absent is recorded as 0. The row's new
// ID must be in place before the call.
void TUniversalSaveList::AddNewSavedTableRow(std::int32_t aOldRowID, TRowPropertyList_Short* aRow) {
  if (!aRow) return;
  const TUniversalObject* owner = aRow->ParentObject();
  const TPropertyObject_Short* table = aRow->OwnerTableShort();
  FSNewTableRows.push_back({owner ? owner->ID() : 0, owner ? owner->ID2() : std::uint8_t{0},
                            owner ? owner->TypID() : 0, table ? table->ID() : 0, aOldRowID, aRow->RowID(), aRow});
}

void TUniversalSaveList::AddNewSavedTableCol(std::int32_t aOldColID, std::int32_t aTablePropID,
                                             TPropertyObject* aColumn) {
  if (!aColumn) return;
  const TUniversalObject* owner = aColumn->ParentObject();
  FSNewTableCols.push_back(
      {owner ? owner->ID() : 0, owner ? owner->TypID() : 0, aTablePropID, aOldColID, aColumn->ID(), aColumn});
}

// The IDs are copied into the record, so they remain readable after the object is freed. The
// pointer does not, and has to be cleared before that happens.
void TUniversalSaveList::AddDeletedObject(TUniversalObject* aObject) {
  if (aObject) FDeletedObjects.push_back({aObject->ID(), aObject->ID2(), aObject->TypID(), aObject});
}

void TUniversalSaveList::AddDeletedProp(TPropertyObject* aProperty) {
  if (!aProperty) return;
  const TUniversalObject* owner = aProperty->ParentObject();
  FDeletedProps.push_back(
      {owner ? owner->ID() : 0, owner ? owner->ID2() : 0, owner ? owner->TypID() : 0, aProperty->ID(), aProperty});
}

void TUniversalSaveList::AddDeletedTableRow(TRowPropertyList_Short* aRow) {
  if (!aRow) return;
  const TUniversalObject* owner = aRow->ParentObject();
  const TPropertyObject_Short* table = aRow->OwnerTableShort();
  FDeletedTableRows.push_back(
      {owner ? owner->ID() : 0, owner ? owner->TypID() : 0, table ? table->ID() : 0, aRow->RowID(), aRow});
}

// Compares addresses only and never follows the pointers. A matching record stays in its list with
// its IDs and loses just the reference. Call it before the item is freed, since a later allocation
// could reuse the address. Only records of the item itself match, not those of things it contains.
void TUniversalSaveList::ForgetReferences(const void* aItem) {
  for (auto& r : FSNewObjects)
    if (r.Referenz == aItem) r.Referenz = nullptr;
  for (auto& r : FSNewProps)
    if (r.PropReferenz == aItem) r.PropReferenz = nullptr;
  for (auto& r : FSNewTableRows)
    if (r.RowReferenz == aItem) r.RowReferenz = nullptr;
  for (auto& r : FSNewTableCols)
    if (r.ColReferenz == aItem) r.ColReferenz = nullptr;
  for (auto& r : FDeletedObjects)
    if (r.Referenz == aItem) r.Referenz = nullptr;
  for (auto& r : FDeletedProps)
    if (r.PropReferenz == aItem) r.PropReferenz = nullptr;
  for (auto& r : FDeletedTableRows)
    if (r.RowReferenz == aItem) r.RowReferenz = nullptr;
}

// ----- Copies -------------------------------------------------------------------------------------------

TUniversalSaveObject* TUniversalSaveList::CopySaveItem(TUniversalObject* aItemToCopy, bool aCopyProperties,
                                                       bool aCopyChildLists) {
  if (!aItemToCopy) return nullptr;
  TUniversalSaveObject* copy = nullptr;
  try {
    // The copy keeps the ID of its original but is created with the parent IDs of this list.
    auto item = std::make_unique<TUniversalSaveObject>(aItemToCopy->ID(), aItemToCopy->ID2(), aItemToCopy->TypID(),
                                                       GetParentID(), GetParentID2(), u"", this);
    copy = static_cast<TUniversalSaveObject*>(Add(std::move(item)));
  } catch (const std::exception& e) {
    // A failure while creating or adding the copy is reported; if the report returns, the caller
    // gets null.
    ReportUniListError<EUniListError>(e.what());
    return nullptr;
  }
  if (!copy) return nullptr;
  copy->Assign(*aItemToCopy, aCopyProperties, aCopyChildLists, 0);
  // This link is what Update_SavedListFromServer needs later: a saved object without a source is
  // passed over there, together with its properties and short values.
  copy->SetSourceObject(aItemToCopy);
  return copy;
}

// ----- Applying the answer ------------------------------------------------------------------------------

int TUniversalSaveList::Update_SavedListFromServer(TUniversalList& aListAfterSave, bool aDeleteValuesDirectly,
                                                   bool aUpdateChildParentIDs, bool aUpdateParentObjectStatus) {
  // An empty list ends here before the records are cleared, so those of an earlier run stay. The
  // return value is the number of conflicts; 0 is also returned for an empty list and for an
  // answer of the wrong length.
  if (Count() == 0) return 0;
  // The whole trees are counted, not just the top level: three objects with two children between
  // them need an answer of five. With a different count, positions would no longer pair up and
  // stamps would land on the wrong objects.
  if (CountOfAllObjects() != aListAfterSave.CountOfAllObjects()) {
    ReportUniListError<EUniListError>(cAnswerLengthText);
    return 0;
  }
  ClearMemory();
  int conflicts = 0;
  std::vector<TUniversalObject*> objectsToDelete;
  InitializeSearchNext(TSearchTyp::stAll, TOrderKind::orNormal);
  aListAfterSave.InitializeSearchNext(TSearchTyp::stAll, TOrderKind::orNormal);
  for (;;) {
    // Both searches advance once per round, even when the pair is then skipped. Skipping one side
    // alone would shift every later pair.
    TUniversalObject* saved = GetNextObject();
    TUniversalObject* answer = aListAfterSave.GetNextObject();
    if (!saved || !answer) break;
    auto* saveObject = dynamic_cast<TUniversalSaveObject*>(saved);
    if (!saveObject || !saveObject->SourceObject()) continue;
    try {
      ApplyObjectPair(*saveObject, *answer, aDeleteValuesDirectly, aUpdateChildParentIDs, aUpdateParentObjectStatus,
                      objectsToDelete, conflicts);
    } catch (const std::exception&) {
      // The rest of this pair is given up; the other pairs still apply.
    }
  }
  DeInitializeSearchNext();
  aListAfterSave.DeInitializeSearchNext();
  // Freed only now because a deleted parent takes its subtree along, and later pairs of the walk
  // may still refer to live objects in that subtree.
  FreeDeletedObjects(objectsToDelete);
  return conflicts;
}

void TUniversalSaveList::ApplyObjectPair(TUniversalSaveObject& aSaved, TUniversalObject& aAnswer,
                                         bool aDeleteValuesDirectly, bool aUpdateChildParentIDs,
                                         bool aUpdateParentObjectStatus,
                                         std::vector<TUniversalObject*>& aObjectsToDelete, int& aConflicts) {
  TUniversalObject& live = *aSaved.SourceObject();
  // A conflict counts even if no handler is set. The branches that use this return straight away,
  // so the live object keeps its values and its properties are not processed.
  const auto conflict = [&](const TUOCheckEvent& aEvent) {
    if (aEvent) aEvent(this, &live, &aAnswer);
    ++aConflicts;
  };
  // Branches that break go on to the properties and short values, those that return do not. A
  // verdict that is neither listed nor an error leaves the object itself alone, but its properties
  // are still applied since they carry verdicts of their own.
  switch (aAnswer.ServerInfo()) {
    case TServerInfo::siPrivateNew: {
      // The old IDs have to be kept before the setters below overwrite them; both the child
      // comparison and the record of the new object need them.
      const std::int32_t oldID = live.ID();
      const std::uint8_t oldID2 = live.ID2();
      const std::int32_t oldTypID = live.TypID();
      live.SetID(aAnswer.ID());
      live.SetID2(aAnswer.ID2());
      live.SetParentID(aAnswer.ParentID());
      live.SetParentID2(aAnswer.ParentID2());
      live.SetTypID(aAnswer.TypID());
      live.SetSecurityValue(aAnswer.SecurityValue());
      live.SetLastUpdate(aAnswer.LastUpdate());
      live.SetUpdateNr(aAnswer.UpdateNr());
      live.SetZuordnungNr(aAnswer.ZuordnungNr());
      live.SetServerInfo(TServerInfo::siNone);
      if (aUpdateParentObjectStatus) live.MarkParentObjectStatus();
      live.ResetStatus(false);
      // ID, stamp and status are already in place at this point, so a failure among the children
      // does not undo them, and the properties are still applied afterwards.
      try {
        if (TUniversalList* children = live.ChildList()) {
          if (aUpdateChildParentIDs)
            for (int i = 0; i < children->Count(); ++i)
              if (children->Get(i)->ParentID() == oldID) children->Get(i)->SetParentID(live.ID());
        }
        if (SaveNewValues) AddNewSavedObject(oldID, oldID2, oldTypID, &live);
        if (TUniversalList* children = live.ChildList())
          for (int i = 0; i < children->Count(); ++i) {
            children->Get(i)->SetParentID(live.ID());
            children->Get(i)->SetParentID2(live.ID2());
          }
      } catch (const std::exception&) {
        // Failures while the children are updated are ignored.
      }
      break;
    }
    case TServerInfo::siPrivateDeleted:
      // Recorded while the object still exists. With direct deletion FreeDeletedObjects later
      // clears the reference, and the record keeps the IDs.
      if (SaveDeletedValues) AddDeletedObject(&live);
      if (aDeleteValuesDirectly)
        aObjectsToDelete.push_back(&live);
      else
        live.SetServerInfo(TServerInfo::siDeletedSuccess);
      aSaved.SetServerInfo(TServerInfo::siDeletedSuccess);
      return;
    case TServerInfo::siPrivateChanged:
      live.SetSecurityValue(aAnswer.SecurityValue());
      live.SetLastUpdate(aAnswer.LastUpdate());
      live.SetUpdateNr(aAnswer.UpdateNr());
      live.SetServerInfo(TServerInfo::siNone);
      if (aUpdateParentObjectStatus) live.MarkParentObjectStatus();
      live.ResetStatus(false);
      break;
    case TServerInfo::siNameAlreadyExists:
      conflict(OnUONameAlreadyExistsCheck);
      return;
    case TServerInfo::siNewerObjectExists:
      conflict(OnUONewObjectExistsCheck);
      return;
    default:
      if (IsErrorVerdict(aAnswer.ServerInfo())) {
        conflict(OnUOErrorCheck);
        return;
      }
      break;
  }
  ApplyProperties(aSaved, aAnswer, aDeleteValuesDirectly, aConflicts);
  ApplyShortValues(aSaved, aAnswer, aDeleteValuesDirectly, aConflicts);
}

// Fires the conflict event of a property-level verdict; true when the verdict was a conflict.
bool TUniversalSaveList::FireConflict(TServerInfo aVerdict, const std::function<void(const TPropCheckEvent&)>& aFire,
                                      bool aWithNameEvent) {
  // With aWithNameEvent false a name clash is no conflict at all, since IsErrorVerdict does not
  // cover it either. The function only picks the event; aFire tests whether a handler is set, and
  // the caller does the counting when the result is true.
  if (aVerdict == TServerInfo::siNameAlreadyExists && aWithNameEvent) {
    aFire(OnPropNameAlreadyExistsCheck);
    return true;
  }
  if (aVerdict == TServerInfo::siNewerObjectExists) {
    aFire(OnPropNewObjectExistsCheck);
    return true;
  }
  if (IsErrorVerdict(aVerdict)) {
    aFire(OnPropErrorCheck);
    return true;
  }
  return false;
}

void TUniversalSaveList::ApplyProperties(TUniversalObject& aSaved, TUniversalObject& aAnswer,
                                         bool aDeleteValuesDirectly, int& aConflicts) {
  TPropertyList* savedProps = aSaved.Props();
  TPropertyList* answerProps = aAnswer.Props();
  if (!savedProps || !answerProps) return;
  // Saved and answer properties are paired by index, up to the shorter list. The live one is
  // reached through the saved copy's link, not by index, so removing it from its own list inside
  // the loop does not shift the pairs.
  for (int i = 0; i < answerProps->Count() && i < savedProps->Count(); ++i) {
    TPropertyObject& answer = *answerProps->Get(i);
    if (answer.PropertyKind() == TPropertyKind::pkError) continue;
    TPropertyObject& savedProp = *savedProps->Get(i);
    auto* live = dynamic_cast<TPropertyObject*>(savedProp.SourceProperty());
    if (!live) continue;
    const TServerInfo verdict = answer.PropServerInfo();
    if (verdict == TServerInfo::siPrivateNew || verdict == TServerInfo::siPrivateChanged) {
      // Read before SetID, for the record below. A changed property keeps its ID and takes just
      // stamp and security value.
      const std::int32_t oldID = live->ID();
      if (verdict == TServerInfo::siPrivateNew) live->SetID(answer.ID());
      TakeServerStamp(*live, answer);
      live->SetPropSecurityValue(answer.PropSecurityValue());
      live->ResetStatus(true, false);
      if (verdict == TServerInfo::siPrivateNew && SaveNewValues) AddNewSavedProp(oldID, live);
    } else if (verdict == TServerInfo::siPrivateDeleted) {
      if (SaveDeletedValues) AddDeletedProp(live);
      savedProp.SetPropServerInfo(TServerInfo::siDeletedSuccess);
      // A live property without an owner list cannot be removed from one, so it is marked as
      // deleted instead, just as when direct deletion is off.
      if (aDeleteValuesDirectly && live->OwnerList()) {
        ForgetReferences(live);
        // The saved copy's reference goes too: the live property is freed now.
        savedProp.SetSourceProperty(nullptr);
        live->OwnerList()->Remove_ByProperty(live);
      } else {
        live->SetPropServerInfo(TServerInfo::siDeletedSuccess);
      }
      continue;
    } else if (FireConflict(
                   verdict,
                   [&](const TPropCheckEvent& aEvent) {
                     if (aEvent) aEvent(this, live, &answer, TPropertySource::psProperty, nullptr, nullptr);
                   },
                   true)) {
      ++aConflicts;
      continue;
    }
    // Also reached when the property's own verdict asks for nothing, because columns carry
    // verdicts of their own.
    ApplyColumns(savedProp, *live, answer, aDeleteValuesDirectly, aConflicts);
  }
}

void TUniversalSaveList::ApplyColumns(TPropertyObject& aSavedProp, TPropertyObject& aLiveProp,
                                      TPropertyObject& aAnswerProp, bool aDeleteValuesDirectly, int& aConflicts) {
  TPr_Table* answerTable = AsTableDefinition(&aAnswerProp);
  TPr_Table* liveTable = AsTableDefinition(&aLiveProp);
  if (!answerTable || !liveTable || answerTable->ColCount() == 0) return;
  TPr_Table* savedTable = AsTableDefinition(&aSavedProp);
  // Columns deleted directly go after the walk, so that the indexes of live and answer columns
  // stay paired.
  std::vector<TPropertyObject*> columnsToDelete;
  for (int c = 0; c < answerTable->ColCount() && c < liveTable->ColCount(); ++c) {
    TPropertyObject& answer = *answerTable->HeaderRow().Get(c);
    TPropertyObject& live = *liveTable->HeaderRow().Get(c);
    const TServerInfo verdict = answer.PropServerInfo();
    if (verdict == TServerInfo::siPrivateNew || verdict == TServerInfo::siPrivateChanged) {
      if (verdict == TServerInfo::siPrivateNew) {
        const std::int32_t oldID = live.ID();
        live.SetID(answer.ID());
        if (SaveNewTableCols) AddNewSavedTableCol(oldID, liveTable->ID(), &live);
      }
      TakeServerStamp(live, answer);
      live.SetPropSecurityValue(answer.PropSecurityValue());
      live.ResetStatus(true, false);
    } else if (verdict == TServerInfo::siPrivateDeleted) {
      // The saved table is needed for this mark alone. If it is missing or has fewer columns, the
      // live column is still handled.
      if (savedTable && c < savedTable->ColCount())
        savedTable->HeaderRow().Get(c)->SetPropServerInfo(TServerInfo::siDeletedSuccess);
      if (aDeleteValuesDirectly)
        columnsToDelete.push_back(&live);
      else
        live.SetPropServerInfo(TServerInfo::siDeletedSuccess);
    } else if (FireConflict(
                   verdict,
                   [&](const TPropCheckEvent& aEvent) {
                     if (aEvent) aEvent(this, &live, &answer, TPropertySource::psTableProperty, liveTable, nullptr);
                   },
                   true)) {
      ++aConflicts;
    }
  }
  // References are cleared while the column still exists. The header row is then searched by
  // pointer, and the deletion by ID runs only for a column that is still in it.
  for (TPropertyObject* column : columnsToDelete) {
    ForgetReferences(column);
    // The table's own deletion keeps the width and sort-index lists in step.
    if (liveTable->HeaderRow().IndexOfProperty(column) >= 0) liveTable->DeleteColByID(column->ID());
  }
}

// Works like ApplyProperties, but a new value takes only the stamp: no ID changes here. Rows of a
// table value follow in ApplyRows unless the value was deleted or in conflict.
void TUniversalSaveList::ApplyShortValues(TUniversalObject& aSaved, TUniversalObject& aAnswer,
                                          bool aDeleteValuesDirectly, int& aConflicts) {
  TPropertyList_Short* savedValues = aSaved.ShortProps();
  TPropertyList_Short* answerValues = aAnswer.ShortProps();
  if (!savedValues || !answerValues) return;
  for (int i = 0; i < answerValues->Count() && i < savedValues->Count(); ++i) {
    TPropertyObject_Short& answer = *answerValues->Get(i);
    TPropertyObject_Short& savedValue = *savedValues->Get(i);
    auto* live = dynamic_cast<TPropertyObject_Short*>(savedValue.SourceProperty());
    if (!live) continue;
    const TServerInfo verdict = answer.PropServerInfo();
    if (verdict == TServerInfo::siPrivateNew || verdict == TServerInfo::siPrivateChanged) {
      TakeServerStamp(*live, answer);
      live->ResetStatus(true, false);
    } else if (verdict == TServerInfo::siPrivateDeleted) {
      savedValue.SetPropServerInfo(TServerInfo::siDeletedSuccess);
      if (aDeleteValuesDirectly && live->OwnerList()) {
        ForgetReferences(live);
        savedValue.SetSourceProperty(nullptr);
        live->OwnerList()->Remove_ByProperty(live);
      } else {
        live->SetPropServerInfo(TServerInfo::siDeletedSuccess);
      }
      continue;
    } else if (FireConflict(
                   verdict,
                   [&](const TPropCheckEvent& aEvent) {
                     if (aEvent) aEvent(this, live, &answer, TPropertySource::psShortProperty, nullptr, nullptr);
                   },
                   true)) {
      ++aConflicts;
      continue;
    }
    ApplyRows(savedValue, *live, answer, aDeleteValuesDirectly, aConflicts);
  }
}

void TUniversalSaveList::ApplyRows(TPropertyObject_Short& aSavedValue, TPropertyObject_Short& aLiveValue,
                                   TPropertyObject_Short& aAnswerValue, bool aDeleteValuesDirectly, int& aConflicts) {
  TPr_Table_Short* answerTable = AsTableContent(&aAnswerValue);
  TPr_Table_Short* savedTable = AsTableContent(&aSavedValue);
  TPr_Table_Short* liveTable = AsTableContent(&aLiveValue);
  if (!answerTable || !savedTable || !liveTable || answerTable->RowCount() == 0) return;
  // Turns true with the first row whose own verdict is new, and from then on the first-cell rule
  // below is off for the remaining rows. Until then a live row with ID -3 whose answer row has ID
  // 57 and a new first cell is taken as new and gets 57. Rows taken that way do not set the flag.
  bool tookNewRow = false;
  const bool firstAnswerRowHasCells = answerTable->GetRow(0)->Count() > 0;
  std::vector<TRowPropertyList_Short*> rowsToDelete;
  // The three tables are paired by row index, so the shortest one sets the limit. Live rows are
  // removed only after the loop to keep these indexes in step.
  const int rows = std::min({savedTable->RowCount(), answerTable->RowCount(), liveTable->RowCount()});
  for (int r = 0; r < rows; ++r) {
    TRowPropertyList_Short& savedRow = *savedTable->GetRow(r);
    TRowPropertyList_Short& answerRow = *answerTable->GetRow(r);
    TRowPropertyList_Short& live = *liveTable->GetRow(r);
    // The old ID comes from the saved row, because the live one is overwritten here. The record
    // has to follow SetRowID, as AddNewSavedTableRow reads the new ID from the live row.
    const auto takeAsNew = [&] {
      const std::int32_t oldRowID = savedRow.RowID();
      live.SetRowID(answerRow.RowID());
      if (SaveNewTableRows) AddNewSavedTableRow(oldRowID, &live);
      TakeServerStamp(live, answerRow);
    };
    switch (answerRow.PropServerInfo()) {
      case TServerInfo::siPrivateNew:
        takeAsNew();
        tookNewRow = true;
        break;
      case TServerInfo::siPrivateDeleted:
        savedRow.SetPropServerInfo(TServerInfo::siDeletedSuccess);
        if (SaveDeletedTableRows) AddDeletedTableRow(&savedRow);
        if (aDeleteValuesDirectly)
          rowsToDelete.push_back(&live);
        else
          live.SetPropServerInfo(TServerInfo::siDeletedSuccess);
        // Skips the cells: a deleted row needs no further stamps.
        continue;
      case TServerInfo::siPrivateChanged:
        TakeServerStamp(live, answerRow);
        break;
      case TServerInfo::siNewerObjectExists:
        if (OnTableRowNewObjectExistsCheck) OnTableRowNewObjectExistsCheck(this, &live, &answerRow, &aSavedValue);
        ++aConflicts;
        continue;
      default:
        if (IsErrorVerdict(answerRow.PropServerInfo())) {
          if (OnTableRowErrorCheck) OnTableRowErrorCheck(this, &live, &answerRow, &aSavedValue);
          ++aConflicts;
          continue;
        }
        break;
    }
    // A row stored with its first cell, while no row of this table came back as new.
    if (!tookNewRow && live.RowID() < 0 && firstAnswerRowHasCells && answerRow.Count() > 0 &&
        answerRow.Get(0)->PropServerInfo() == TServerInfo::siPrivateNew)
      takeAsNew();
    // Reached for new, changed and unaffected rows alike, since a cell can have changed without a
    // verdict on its row.
    ApplyCells(savedRow, live, answerRow, aSavedValue, aDeleteValuesDirectly, aConflicts);
  }
  for (TRowPropertyList_Short* row : rowsToDelete) {
    ForgetReferences(row);
    liveTable->RemoveRow(row);
  }
}

void TUniversalSaveList::ApplyCells(TRowPropertyList_Short& aSavedRow, TRowPropertyList_Short& aLiveRow,
                                    TRowPropertyList_Short& aAnswerRow, TPropertyObject_Short& aSavedTable,
                                    bool aDeleteValuesDirectly, int& aConflicts) {
  std::vector<TPropertyObject_Short*> cellsToDelete;
  // Cells are paired by index, so deletions wait until after the loop. If cell 1 of 0, 1, 2 were
  // removed at once, the live cell 2 would move to index 1 and never meet its answer.
  for (int c = 0; c < aLiveRow.Count() && c < aAnswerRow.Count(); ++c) {
    TPropertyObject_Short& answer = *aAnswerRow.Get(c);
    TPropertyObject_Short& live = *aLiveRow.Get(c);
    const TServerInfo verdict = answer.PropServerInfo();
    if (verdict == TServerInfo::siPrivateNew || verdict == TServerInfo::siPrivateChanged) {
      TakeServerStamp(live, answer);
      live.ResetStatus(true, false);
    } else if (verdict == TServerInfo::siPrivateDeleted) {
      // A saved row shorter than the live one only loses this mark.
      if (c < aSavedRow.Count()) aSavedRow.Get(c)->SetPropServerInfo(TServerInfo::siDeletedSuccess);
      if (aDeleteValuesDirectly)
        cellsToDelete.push_back(&live);
      else
        live.SetPropServerInfo(TServerInfo::siDeletedSuccess);
    } else if (FireConflict(
                   verdict,
                   [&](const TPropCheckEvent& aEvent) {
                     if (aEvent)
                       aEvent(this, &live, &answer, TPropertySource::psTableShortProperty, &aSavedTable, &aLiveRow);
                   },
                   true)) {
      ++aConflicts;
    }
  }
  for (TPropertyObject_Short* cell : cellsToDelete) aLiveRow.Remove_ByProperty(cell);
}

void TUniversalSaveList::FreeDeletedObjects(const std::vector<TUniversalObject*>& aObjectsToDelete) {
  if (aObjectsToDelete.empty()) return;
  // Two sets with different jobs: pending holds the objects reported as deleted, freed holds them
  // and everything below them. The first finds the topmost objects, the second tells which records
  // are affected.
  const std::set<const TUniversalObject*> pending(aObjectsToDelete.begin(), aObjectsToDelete.end());
  std::set<const TUniversalObject*> freed;
  for (TUniversalObject* object : aObjectsToDelete) CollectSubtree(*object, freed);
  const auto inFreed = [&](const TUniversalObject* aOwner) { return aOwner && freed.contains(aOwner); };
  // Every record into the freed subtrees loses its reference before anything is freed.
  for (auto& r : FSNewObjects)
    if (inFreed(r.Referenz)) r.Referenz = nullptr;
  for (auto& r : FDeletedObjects)
    if (inFreed(r.Referenz)) r.Referenz = nullptr;
  // Properties, columns and rows are matched through their parent object. That follows the
  // reference, so it must happen while the items still exist; references that are already null are
  // skipped.
  for (auto& r : FSNewProps)
    if (r.PropReferenz && inFreed(r.PropReferenz->ParentObject())) r.PropReferenz = nullptr;
  for (auto& r : FDeletedProps)
    if (r.PropReferenz && inFreed(r.PropReferenz->ParentObject())) r.PropReferenz = nullptr;
  for (auto& r : FSNewTableCols)
    if (r.ColReferenz && inFreed(r.ColReferenz->ParentObject())) r.ColReferenz = nullptr;
  for (auto& r : FSNewTableRows)
    if (r.RowReferenz && inFreed(r.RowReferenz->ParentObject())) r.RowReferenz = nullptr;
  for (auto& r : FDeletedTableRows)
    if (r.RowReferenz && inFreed(r.RowReferenz->ParentObject())) r.RowReferenz = nullptr;
  // Only objects that no other deleted object holds are deleted; their subtrees go with them.
  std::vector<TUniversalObject*> roots;
  // If A holds B and B holds C, and A and C were reported as deleted, the climb from C passes B
  // and finds A, so only A becomes a root. Deleting C as well would touch an object already freed
  // with A. The search in roots drops an object listed twice.
  for (TUniversalObject* object : aObjectsToDelete) {
    bool held = false;
    for (const TUniversalObject* up = object->ParentObject(); up && !held; up = up->ParentObject())
      held = pending.contains(up);
    if (!held && std::find(roots.begin(), roots.end(), object) == roots.end()) roots.push_back(object);
  }
  for (TUniversalObject* root : roots) root->Delete();
}

}  // namespace korvant
