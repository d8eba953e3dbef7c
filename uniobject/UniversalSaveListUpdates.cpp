// What the save list does with its records after the answer was applied: carries the ID changes
// into other lists, reports them to the caller, and prunes from a save list whatever still refers
// to items the server has not stored yet.

#include <set>
#include <utility>

#include "uniobject/NumberLists2D.h"
#include "uniobject/PropertyOwnedKinds.h"
#include "uniobject/PropertyTableKinds.h"
#include "uniobject/UniversalSaveList.h"

namespace korvant {

namespace {

// Visits an item before its child list, so parents come before children at any depth. The callback
// may change an item's properties, but it must not remove items from the walked tree: the index
// would skip a neighbour and the item is read again for its child list.
void EachObjectOf(const TUniversalList& aList, const std::function<void(TUniversalObject&)>& aVisit) {
  for (int i = 0; i < aList.Count(); ++i) {
    TUniversalObject* item = aList.Get(i);
    aVisit(*item);
    if (item->ChildList()) EachObjectOf(*item->ChildList(), aVisit);
  }
}

// A missing list and one without items are treated alike, so the updates below can leave before
// they walk the records.
bool IsEmptyList(const TUniversalList* aList) { return !aList || aList->Count() == 0; }

// Calls a list operation that changes one item per call until it reports nothing more.
template <class Step>
void Repeatedly(Step&& aStep) {
  // Each call changes one item for good, so the walk ends; the bound only guards a cycle of IDs.
  for (int guard = 0; guard < 1'000'000 && aStep(); ++guard) {
  }
}

// A negative ID marks an item the server has not stored yet. One is enough: {4, -2, 7} answers
// true at the second entry, while an empty list answers false.
bool HoldsNegative(const TIntegerList& aList) {
  for (int i = 0; i < aList.Count(); ++i)
    if (aList.At(i) < 0) return true;
  return false;
}

// Properties of another kind fail the cast and never match. An ID of 0 does not count as negative
// either, so such a choice stays.
bool IsNegativeChoice(const TPropertyObject& aItem) {
  auto* choice = dynamic_cast<const TPr_Choose*>(&aItem);
  return choice && choice->ChooseObjectID() < 0;
}

// Tests the row IDs preset as default values, not the chosen object that IsNegativeChoice looks
// at.
bool HasNegativeChoiceRows(const TPropertyObject& aItem) {
  auto* choice = dynamic_cast<const TPr_Choose*>(&aItem);
  return choice && HoldsNegative(choice->DefaultValueIDList());
}

// Deletes the properties and table columns aWanted selects; answers how many.
int RemovePropertiesWhere(TUniversalObject& aObject, const std::function<bool(const TPropertyObject&)>& aWanted,
                          bool aWithColumns) {
  TPropertyList* props = aObject.Props();
  if (!props) return 0;
  int removed = 0;
  // Runs backwards because a deletion moves the later entries down; going forwards would skip the
  // entry after each removed one.
  for (int i = props->Count() - 1; i >= 0; --i) {
    TPropertyObject* item = props->Get(i);
    if (aWanted(*item)) {
      // The item must not be touched after this, hence the continue. A table removed as a whole
      // counts as one, whatever its number of columns.
      props->Delete(i);
      ++removed;
      continue;
    }
    auto* table = item->PropertyKind() == TPropertyKind::pkTable ? dynamic_cast<TPr_Table*>(item) : nullptr;
    // Callers that pass false for aWithColumns have only whole properties tested; a table then
    // keeps its columns even if one of them would match.
    if (!aWithColumns || !table) continue;
    for (int c = table->ColCount() - 1; c >= 0; --c)
      if (aWanted(*table->HeaderRow().Get(c))) {
        table->DeleteColByID(table->HeaderRow().Get(c)->ID());
        ++removed;
      }
  }
  return removed;
}

// Deletes short values aWanted selects, and the rows of short tables with such a cell.
int RemoveShortValuesWhere(TUniversalObject& aObject,
                           const std::function<bool(const TPropertyObject_Short&)>& aWanted) {
  TPropertyList_Short* values = aObject.ShortProps();
  if (!values) return 0;
  int removed = 0;
  // Backwards for the same reason as with the properties: deleting at i leaves the indices still
  // to come unchanged.
  for (int i = values->Count() - 1; i >= 0; --i) {
    TPropertyObject_Short* value = values->Get(i);
    // The value itself is tested first. A short table that matches goes as a whole and counts
    // once, without a look at its rows.
    if (aWanted(*value)) {
      values->Delete(i);
      ++removed;
      continue;
    }
    if (auto* table = value->PropertyKind() == TPropertyKind::pkTable ? dynamic_cast<TPr_Table_Short*>(value)
                                                                       : nullptr) {
      // One matching cell costs the whole row, since a row cannot lose a single cell here. A row
      // with three cells of which two match counts as 1.
      for (int r = table->RowCount() - 1; r >= 0; --r) {
        const TRowPropertyList_Short& row = *table->GetRow(r);
        for (int c = 0; c < row.Count(); ++c)
          if (aWanted(*row.Get(c))) {
            // The local row refers into the table and is dead after this call, so the break has to
            // come before the loop condition reads its count again.
            table->DeleteRow(r, true);
            ++removed;
            break;
          }
      }
    }
  }
  return removed;
}

}  // namespace

// ----- Carrying the ID changes into other lists ---------------------------------------------------------

void TUniversalSaveList::Update_SavedTypIDDefinition(TUniversalList* aObjectList_To_Update) {
  if (IsEmptyList(aObjectList_To_Update)) return;
  // One call changes one object, so three objects of type -3 need three successful calls and a
  // fourth that finds nothing. Records are applied in turn: with -3 to 5 followed by 5 to 9, an
  // object of type -3 would end at 9, so a new ID must not equal the old ID of a later record.
  for (const auto& r : FSNewObjects)
    Repeatedly([&] { return aObjectList_To_Update->FindAndReplace_TypID(r.OldTypID, r.NewTypID, false); });
}

void TUniversalSaveList::Update_SavedTypIDDefinitionForLastPropertyPages(TIntegerList2D* aLastSelectedPages) {
  if (!aLastSelectedPages || aLastSelectedPages->RowCount() == 0) return;
  // Carries the type IDs of the records; the object IDs play no part here.
  for (const auto& r : FSNewObjects) aLastSelectedPages->SearchAndReplace(r.OldTypID, r.NewTypID, 0);
}

void TUniversalSaveList::Update_SavedIDDefinitionForPartedPropertyPages(TIntegerDoubleList* aPartedPropertyPages) {
  if (!aPartedPropertyPages || aPartedPropertyPages->Count() == 0) return;
  // Here the object IDs count, without ID2, so entries are told apart by the first number alone.
  for (const auto& r : FSNewObjects) aPartedPropertyPages->SearchAndReplaceIntValue(r.OldID, r.NewID);
}

void TUniversalSaveList::Update_SavedPropertyPageIDDefinitionForGraphicLinks(TUniversalList* aUniList) {
  if (IsEmptyList(aUniList)) return;
  // Walks the whole tree once per record, child lists included; objects without short values are
  // passed over.
  for (const auto& r : FSNewObjects)
    EachObjectOf(*aUniList, [&](TUniversalObject& o) {
      if (o.ShortProps()) o.ShortProps()->FindAndReplace_GraphicLinkPropertyPageID(r.OldID, r.NewID, false);
    });
}

void TUniversalSaveList::Update_SavedPropIDDefinition(TUniversalList* aObjectList_To_Update) {
  if (IsEmptyList(aObjectList_To_Update)) return;
  // Hands over the record's type together with the property ID, and repeats because one call
  // settles one item.
  for (const auto& r : FSNewProps)
    Repeatedly([&] {
      return aObjectList_To_Update->FindAndReplace_ShortPropID(r.TypID, r.OldPropID, r.NewPropID, false, true);
    });
}

bool TUniversalSaveList::Update_SavedPropSourceIDDefinition(TUniversalList* aObjectList_To_Update,
                                                            std::int32_t aDataDef) {
  if (IsEmptyList(aObjectList_To_Update)) return false;
  bool changed = false;
  for (const auto& r : FSNewObjects)
    for (int i = 0; i < aObjectList_To_Update->Count(); ++i)
      if (TPropertyList* props = aObjectList_To_Update->Get(i)->Props())
        changed |= props->FindAndReplace_PropSourceID(r.OldID, r.OldID2, r.NewID, r.NewID2, false, aDataDef);
  return changed;
}

void TUniversalSaveList::Update_SavedConditionPropIDDefinition(TUniversalList* aTypList_To_Update) {
  if (IsEmptyList(aTypList_To_Update)) return;
  for (const auto& r : FSNewProps)
    for (int i = 0; i < aTypList_To_Update->Count(); ++i) {
      TUniversalObject* typ = aTypList_To_Update->Get(i);
      // A property ID is only looked up in objects of the type the record came from. A record with
      // type 12 and -5 to 80 leaves a condition on -5 in type 13 alone. Child lists are not
      // entered.
      if (typ->TypID() == r.TypID && typ->Props())
        typ->Props()->FindAndReplace_SourceConditionID(r.OldPropID, r.NewPropID, false);
    }
}

void TUniversalSaveList::Update_SavedUnitIDDefinition(TUniversalList* aObjectList_To_Update) {
  if (IsEmptyList(aObjectList_To_Update)) return;
  // Called once per record and not repeated, so it relies on the list operation to cover all
  // matches in one call.
  for (const auto& r : FSNewObjects) aObjectList_To_Update->FindAndReplace_UnitDefID(r.OldID, r.NewID, false, false);
}

void TUniversalSaveList::Update_SavedGraphicIDDefinition(TUniversalList* aObjectList_To_Update) {
  if (IsEmptyList(aObjectList_To_Update)) return;
  // The link kind is the low byte of the old type ID: 258 gives 2, and -2 gives 254. The old type
  // is used, not the new one, so the kind stays as it was before the save.
  for (const auto& r : FSNewObjects)
    aObjectList_To_Update->FindAndReplace_GraphicLink_ID(static_cast<std::uint8_t>(r.OldTypID & 0xFF), r.OldID,
                                                         r.NewID, false, false);
}

void TUniversalSaveList::Update_SavedChooseIDDefinition(TUniversalList* aObjectList_To_Update) {
  if (IsEmptyList(aObjectList_To_Update)) return;
  for (const auto& r : FSNewObjects) aObjectList_To_Update->FindAndReplace_ChooseID(r.OldID, r.NewID, false);
}

bool TUniversalSaveList::Update_SavedZuordnungID_Definition(TUniversalList* aListToUpdate) {
  if (IsEmptyList(aListToUpdate)) return false;
  bool changed = false;
  for (const auto& r : FSNewObjects)
    for (int i = 0; i < aListToUpdate->Count(); ++i) {
      TUniversalObject* item = aListToUpdate->Get(i);
      // Both halves of the parent key must match; an item with parent (-4, 1) is not touched by a
      // record for (-4, 0). Only the items of the list itself are compared, not their children.
      if (item->ParentID() != r.OldID || item->ParentID2() != r.OldID2) continue;
      // A plain change of the link: no change mark.
      const bool wasChanged = item->Status_Changed();
      item->SetParentID(r.NewID);
      // The record holds the new ID2 in 32 bits but the parent link takes 8, so the value has to
      // lie within 0 to 255.
      item->SetParentID2(static_cast<std::uint8_t>(r.NewID2));
      // Puts back the mark as it was before the two setters, so an item with an earlier unsaved
      // edit stays marked and an untouched one stays unmarked.
      item->SetStatus_Changed(wasChanged);
      changed = true;
    }
  return changed;
}

void TUniversalSaveList::Update_SavedTypImageIDDefinition(TUniversalList* aTypListToUpdate) {
  if (IsEmptyList(aTypListToUpdate)) return;
  // Matches the object ID of the record against ZuordnungNr, the same field whose negative values
  // RemoveTypes_WithNegativeTypImageLink prunes. One item changes per call.
  for (const auto& r : FSNewObjects)
    Repeatedly([&] { return aTypListToUpdate->FindAndReplace_ZuordnungNr(r.OldID, r.NewID, false); });
}

void TUniversalSaveList::Update_SavedLinkDocumentIDDefinition(TUniversalList* aObjectList_To_Update,
                                                              std::uint8_t aLinkTyp) {
  if (IsEmptyList(aObjectList_To_Update)) return;
  for (const auto& r : FSNewObjects)
    aObjectList_To_Update->FindAndReplace_DocumentID(aLinkTyp, r.OldID, r.NewID, r.OldID2, r.NewID2, false, false);
}

bool TUniversalSaveList::Update_SavedLinkZuordnungDefinition(TUniversalList* aZuordnungList_To_Update,
                                                             bool aIsTypList) {
  if (IsEmptyList(aZuordnungList_To_Update)) return false;
  bool changed = false;
  for (const auto& r : FSNewObjects) {
    // The records hold both ID pairs. For a list of types the type IDs are the ones that changed
    // and are looked up; otherwise the object IDs are.
    const std::int32_t oldID = aIsTypList ? r.OldTypID : r.OldID;
    const std::int32_t newID = aIsTypList ? r.NewTypID : r.NewID;
    // The link is held in the ID of a property, not in ParentID as in
    // Update_SavedZuordnungID_Definition. All properties with the old ID are renumbered, also
    // several in one object, and equal old and new IDs are not reported as a change.
    EachObjectOf(*aZuordnungList_To_Update, [&](TUniversalObject& o) {
      if (TPropertyList* props = o.Props())
        for (int i = 0; i < props->Count(); ++i)
          if (props->Get(i)->ID() == oldID && oldID != newID) {
            props->Get(i)->SetID(newID);
            changed = true;
          }
    });
  }
  return changed;
}

void TUniversalSaveList::Update_SavedRowIDDefinition_ForChooseProps(TUniversalList* aObjectList_To_Update,
                                                                    const TUniversalList* aTypList) {
  if (IsEmptyList(aObjectList_To_Update)) return;
  // Works from the row records instead of the object records: a row is identified by the object
  // ID, the table property and its old row ID.
  for (const auto& r : FSNewTableRows)
    aObjectList_To_Update->FindAndReplace_ChooseRowIDValues(r.ID, r.TablePropID, r.OldRowID, r.NewRowID, false,
                                                            aTypList, false);
}

void TUniversalSaveList::Update_SavedObjectIDDefinition(TUniversalList* aUniList_To_Update) {
  if (IsEmptyList(aUniList_To_Update)) return;
  for (const auto& r : FSNewObjects) {
    if (r.NewID == r.OldID) break;
    // Compares ID and ID2 together. Each successful call has changed one object, so it is repeated
    // until no object with the old key is left.
    Repeatedly([&] {
      return aUniList_To_Update->FindAndReplace_ObjectID(r.OldID, r.NewID, r.OldID2,
                                                         static_cast<std::uint8_t>(r.NewID2), false);
    });
  }
}

// ----- Reporting ----------------------------------------------------------------------------------------

void TUniversalSaveList::AfterObjectIDChangeUpdate(std::int32_t aObjectArt, bool aIsTypObject,
                                                   const TAfterIDChangeProc& aProc) const {
  // Calling an empty std::function throws, so a caller without a callback gets no report at all.
  if (!aProc) return;
  // A type is reported by its type IDs in the ID places with everything else 0; an object by its
  // ID and ID2 pairs.
  for (const auto& r : FSNewObjects)
    if (aIsTypObject)
      aProc(aObjectArt, r.OldTypID, r.NewTypID, 0, 0, 0, 0, 0, 0);
    else
      aProc(aObjectArt, r.OldID, r.NewID, r.OldID2, r.NewID2, 0, 0, 0, 0);
}

void TUniversalSaveList::AfterPropIDChangeUpdate(std::int32_t aObjectArt, bool aIsTypObject,
                                                 const TUniversalList* aSourceObjectList,
                                                 const TAfterIDChangeProc& aProc) const {
  if (!aProc) return;
  // For types there is one call per record. For objects there is one per record and object of that
  // type: two records and three objects of the type give six calls.
  for (const auto& r : FSNewProps) {
    if (aIsTypObject) {
      // The owner keeps its ID, so the same value goes out as old and new; only the property pair
      // differs.
      aProc(aObjectArt, r.TypID, r.TypID, 0, 0, r.OldPropID, r.NewPropID, 0, 0);
      continue;
    }
    // Without a source list the owners of the property cannot be found, so nothing is reported for
    // objects.
    if (!aSourceObjectList) continue;
    EachObjectOf(*aSourceObjectList, [&](TUniversalObject& o) {
      if (o.TypID() == r.TypID) aProc(aObjectArt, o.ID(), o.ID(), o.ID2(), o.ID2(), r.OldPropID, r.NewPropID, 0, 0);
    });
  }
}

void TUniversalSaveList::AfterTableColIDChangeUpdate(std::int32_t aObjectArt, bool aIsTypObject,
                                                     const TAfterIDChangeProc& aProc) const {
  if (!aProc) return;
  for (const auto& r : FSNewTableCols) {
    // A column record has no ID2, so both ID2 places stay 0. The table property goes out unchanged
    // and the column change travels in the detail pair.
    const std::int32_t owner = aIsTypObject ? r.TypID : r.ID;
    aProc(aObjectArt, owner, owner, 0, 0, r.TablePropID, r.TablePropID, r.OldColID, r.NewColID);
  }
}

void TUniversalSaveList::AfterTableRowIDChangeUpdate(std::int32_t aObjectArt, const TAfterIDChangeProc& aProc) const {
  if (!aProc) return;
  // Unlike a column record, a row record knows ID2 and can name its object in full.
  for (const auto& r : FSNewTableRows)
    aProc(aObjectArt, r.ID, r.ID, r.ID2, r.ID2, r.TablePropID, r.TablePropID, r.OldRowID, r.NewRowID);
}

void TUniversalSaveList::AfterZuordnungIDChangeUpdate(std::int32_t aObjectArt, std::int32_t aZuordnungTyp,
                                                      const TAfterIDChangeProc& aProc) const {
  if (!aProc) return;
  // The property places carry aZuordnungTyp, equal as old and new, so a callback must not read
  // them as property IDs here.
  for (const auto& r : FSNewObjects)
    aProc(aObjectArt, r.OldID, r.NewID, r.OldID2, r.NewID2, aZuordnungTyp, aZuordnungTyp, 0, 0);
}

// ----- Pruning ------------------------------------------------------------------------------------------

int TUniversalSaveList::RemoveObjectsWhere(const std::function<bool(const TUniversalObject&)>& aWanted) {
  int removed = 0;
  // Each deletion takes the object's subtree with it; the search starts again from the top.
  for (;;) {
    // Starts at the top list, so a call on a child list prunes the entire tree. A search position
    // cannot be kept across a deletion. Descendants lost with a hit are not counted: an object
    // with four children adds 1.
    TUniversalObject* hit = TopList()->FindInTree(aWanted, false);
    if (!hit) return removed;
    hit->Delete();
    ++removed;
  }
}

int TUniversalSaveList::RemoveObjects_WithNegativeTypID(int& aDeletedChildCount) {
  // Reset here, so the caller need not preset it. Objects with a negative type go into the result,
  // those removed for their parent link go into this count.
  aDeletedChildCount = 0;
  int removed = 0;
  for (;;) {
    TUniversalObject* hit = TopList()->FindInTree([](const TUniversalObject& o) { return o.TypID() < 0; }, false);
    if (!hit) return removed;
    // The key is copied first because the object cannot be read after Delete.
    std::set<std::pair<std::int32_t, std::uint8_t>> gone{{hit->ID(), hit->ID2()}};
    hit->Delete();
    ++removed;
    // Objects that point at a removed object go with it, and those that point at them.
    for (;;) {
      // Follows the parent links in a chain. If (-7, 0) has a negative type, (-8, 0) points at it
      // and (-9, 0) at that one, all three go: the result is 1 and the dependant count 2. Each
      // round deletes one object, so links in a ring end as well.
      TUniversalObject* dependant = TopList()->FindInTree(
          [&](const TUniversalObject& o) { return gone.contains({o.ParentID(), o.ParentID2()}); }, false);
      if (!dependant) break;
      // Must come before Delete, which ends access to the IDs. It also widens the set, which is
      // how the next round finds objects one step further away.
      gone.insert({dependant->ID(), dependant->ID2()});
      dependant->Delete();
      ++aDeletedChildCount;
    }
  }
}

bool TUniversalSaveList::RemoveObjects_WithNegativeParentIDOrZuordnungID() {
  // Either link being negative is enough. A link of 0 is kept, as it is not an unstored item.
  return RemoveObjectsWhere([](const TUniversalObject& o) { return o.ParentID() < 0 || o.ZuordnungNr() < 0; }) > 0;
}

bool TUniversalSaveList::RemoveObjects_WithNegativeParentID() {
  return RemoveObjectsWhere([](const TUniversalObject& o) { return o.ParentID() < 0; }) > 0;
}

bool TUniversalSaveList::RemoveOneLevelObjects_WithNegativeParentID() {
  bool removed = false;
  // Stays within this list, unlike the tree-wide variant above, and does not test children.
  // Backwards, so that deletions leave the open indices valid.
  for (int i = Count() - 1; i >= 0; --i)
    if (Get(i)->ParentID() < 0) {
      Delete(i);
      removed = true;
    }
  return removed;
}

bool TUniversalSaveList::RemoveTypes_WithNegativeTypImageLink() {
  return RemoveObjectsWhere([](const TUniversalObject& o) { return o.ZuordnungNr() < 0; }) > 0;
}

int TUniversalSaveList::RemoveShortProperties_WithNegativeID() {
  int removed = 0;
  EachObjectOf(*TopList(), [&](TUniversalObject& o) {
    // The same test is used for table cells, so a short table loses each row that has a cell with
    // a negative ID.
    removed += RemoveShortValuesWhere(o, [](const TPropertyObject_Short& v) { return v.ID() < 0; });
  });
  return removed;
}

bool TUniversalSaveList::RemoveProperties_WithNegativeUnitID() {
  int removed = 0;
  EachObjectOf(*TopList(), [&](TUniversalObject& o) {
    // Table columns are not tested one by one here; a property is either kept whole or removed
    // whole.
    removed += RemovePropertiesWhere(o, [](const TPropertyObject& p) { return p.HasProperty_NegativeUnitID(); }, false);
  });
  return removed > 0;
}

bool TUniversalSaveList::RemoveProperties_WithNegativeChooseObjectID() {
  int removed = 0;
  // Columns are included, so a table can lose a single choice column and otherwise stay.
  EachObjectOf(*TopList(), [&](TUniversalObject& o) { removed += RemovePropertiesWhere(o, IsNegativeChoice, true); });
  return removed > 0;
}

int TUniversalSaveList::RemoveProperties_WithNegativeChooseRows() {
  int removed = 0;
  // Row IDs occur in two places: as defaults in the properties and as chosen values in the short
  // values. Both are pruned, and the result adds up properties, columns, short values and table
  // rows.
  EachObjectOf(*TopList(), [&](TUniversalObject& o) {
    removed += RemovePropertiesWhere(o, HasNegativeChoiceRows, true);
    removed += RemoveShortValuesWhere(o, [](const TPropertyObject_Short& v) {
      auto* choice = dynamic_cast<const TPr_Choose_Short*>(&v);
      return choice && HoldsNegative(choice->ValueIDList());
    });
  });
  return removed;
}

int TUniversalSaveList::RemoveGraphicLinks_WithNegativeLinkID() {
  int removed = 0;
  EachObjectOf(*TopList(), [&](TUniversalObject& o) {
    removed += RemovePropertiesWhere(
        o,
        [](const TPropertyObject& p) {
          auto* link = dynamic_cast<const TPr_GraphicLink*>(&p);
          return link && link->ZeichnungsID() < 0;
        },
        false);
    // Loops by hand instead of using RemoveShortValuesWhere, so a link in a table cell does not
    // cost its row; only short values directly in the object are removed.
    if (TPropertyList_Short* values = o.ShortProps())
      for (int i = values->Count() - 1; i >= 0; --i) {
        auto* link = dynamic_cast<const TPr_GraphicLink_Short*>(values->Get(i));
        if (link && link->ZeichnungsID() < 0) {
          values->Delete(i);
          ++removed;
        }
      }
  });
  return removed;
}

int TUniversalSaveList::RemoveGraphicLinks_WithNegativeConstructionID() {
  int removed = 0;
  EachObjectOf(*TopList(), [&](TUniversalObject& o) {
    removed += RemovePropertiesWhere(
        o,
        [](const TPropertyObject& p) {
          auto* link = dynamic_cast<const TPr_GraphicLink*>(&p);
          // A link is kept or dropped as a whole: {12, -4} removes it together with its reference
          // to 12, and an empty list keeps it.
          return link && HoldsNegative(link->ConstructionIDList());
        },
        false);
    if (TPropertyList_Short* values = o.ShortProps())
      for (int i = values->Count() - 1; i >= 0; --i) {
        auto* link = dynamic_cast<const TPr_GraphicLink_Short*>(values->Get(i));
        if (link && HoldsNegative(link->ConstructionIDList())) {
          values->Delete(i);
          ++removed;
        }
      }
  });
  return removed;
}

bool TUniversalSaveList::RemoveServerSavedPropsWithNegativeCourceConditionID() {
  int removed = 0;
  EachObjectOf(*TopList(), [&](TUniversalObject& o) {
    removed += RemovePropertiesWhere(
        o,
        [](const TPropertyObject& p) { return p.ID() > 0 && !p.Status_Deleted() && p.SourceConditionPropID() < 0; },
        false);
  });
  return removed > 0;
}

int TUniversalSaveList::UpdateObjectsToSaveAfterPropRemove() {
  int removed = 0;
  // Belongs after the removals above, since they can take away the last change of an object.
  // Backwards because of the deletions; child lists are not walked on their own.
  for (int i = Count() - 1; i >= 0; --i)
    if (!Get(i)->HasObjectChanges(TSearchTyp::stAllChanging, false, false)) {
      Delete(i);
      ++removed;
    }
  return removed;
}

void TUniversalSaveList::PreparePropSourceIDs() {
  // Drops only the source values of a key whose source ID is negative. The property stays, unlike
  // in the Remove methods, and the two keys are handled independently.
  const auto prepare = [](TPropertyObject& aItem) {
    for (std::int32_t key : {1, 2})
      if (aItem.GetPropSourceIDex(key) < 0) aItem.DeletePropSourceValues(key);
  };
  for (int i = 0; i < Count(); ++i) {
    TPropertyList* props = Get(i)->Props();
    if (!props) continue;
    for (int p = 0; p < props->Count(); ++p) {
      TPropertyObject* item = props->Get(p);
      prepare(*item);
      // Columns carry source IDs of their own, so the header row is prepared in addition to the
      // table property.
      if (auto* table = dynamic_cast<TPr_Table*>(item))
        for (int c = 0; c < table->ColCount(); ++c) prepare(*table->HeaderRow().Get(c));
    }
  }
}

void TUniversalSaveList::TableReferenzUpdate_AfterTypSave(TUniversalList* aObjectList) {
  if (IsEmptyList(aObjectList)) return;
  // The search keeps its position in the list, so it must be closed again below. The loop
  // therefore skips with continue; a return inside would leave the search open.
  InitializeSearchNext(TSearchTyp::stAll, TOrderKind::orNormal);
  while (TUniversalObject* saved = GetNextObject()) {
    auto* saveObject = dynamic_cast<TUniversalSaveObject*>(saved);
    // Items that are not save objects, or that know no source, give nullptr and are skipped.
    TUniversalObject* live = saveObject ? saveObject->SourceObject() : nullptr;
    if (!live || !live->Props()) continue;
    bool hasTable = false;
    // Stops at the first table property; types without one need no rebinding.
    for (int p = 0; p < live->Props()->Count() && !hasTable; ++p)
      hasTable = live->Props()->Get(p)->PropertyKind() == TPropertyKind::pkTable;
    if (!hasTable) continue;
    EachObjectOf(*aObjectList, [&](TUniversalObject& o) {
      // Binds to the property list of the live type, not to that of the save copy. Child lists of
      // aObjectList are included, and objects of other types keep their references.
      if (o.TypID() == live->TypID() && o.ShortProps()) o.ShortProps()->ReferenzUpdate(live->Props());
    });
  }
  DeInitializeSearchNext();
}

}  // namespace korvant
