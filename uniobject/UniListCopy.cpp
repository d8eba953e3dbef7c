// The universal list's copying between lists, merging by identity and time stamp, change
// collection into a save list, status counts and the flat walk over a whole tree.

#include <algorithm>
#include <limits>
#include <set>

#include "core/FormatText.h"
#include "core/TextUtils.h"
#include "uniobject/UniversalList.h"
#include "uniobject/UniversalSaveList.h"

namespace korvant {

namespace {

// Lists each object directly before its own subtree. SkipChildObjects() and Update_WithOtherList()
// rely on this parent-first order. The pointers are borrowed and stay valid only while the objects
// remain in their tree.
void CollectTreeInOrder(const TUniversalList& aList, std::vector<TUniversalObject*>& aInto) {
  for (int i = 0; i < aList.Count(); ++i) {
    TUniversalObject* item = aList.Get(i);
    aInto.push_back(item);
    if (item->ChildList()) CollectTreeInOrder(*item->ChildList(), aInto);
  }
}

// A copied property or short value starts as new and changed, without server state.
void MarkCopiedValueNew(TCustomPropertyObject& aValue) {
  aValue.SetPropServerInfo(TServerInfo::siNone);
  aValue.SetStatus_Deleted(false);
  aValue.SetStatus_Changed(true);
  aValue.SetStatus_New(true);
  aValue.SetUpdateNr(0);
  aValue.SetLastUpdate(TDateTime{cDefaultLastUpdate});
}

// Resets the statuses of the values alone; the object's own status is left to the caller. Any of
// the three value lists may be absent.
void ResetValueStatuses(TUniversalObject& aObject) {
  if (TPropertyList* props = aObject.Props())
    for (int i = 0; i < props->Count(); ++i) props->Get(i)->ResetStatus(false, false);
  if (TPropertyList_Short* values = aObject.ShortProps()) values->ResetStatus();
  if (TPropertyList_Short* refs = aObject.Refs()) refs->ResetStatus();
}

}  // namespace

// ----- The flat walk ------------------------------------------------------------------------------------

void TUniversalList::NoteRemoval() { ++TopList()->FRemovalCount; }

// Starts a walk over a snapshot of this list and everything below it, replacing a walk already
// running. Objects added later are not visited. The removal count is kept at the top list, so a
// removal noted anywhere in the tree shows up against the stamp taken here.
void TUniversalList::InitializeSearchNext(TSearchTyp aSearchTyp, TOrderKind aSearchOrderKind) {
  auto state = std::make_unique<TSearchNextState>();
  CollectTreeInOrder(*this, state->Snapshot);
  state->SearchTyp = aSearchTyp;
  state->TwoPasses = aSearchOrderKind == TOrderKind::orDeletedLast;
  state->RemovalStamp = TopList()->FRemovalCount;
  FSearchNext = std::move(state);
}

// Answers the next matching object, or null at the end. The end also drops the walk state, so
// further calls keep answering null until InitializeSearchNext() is called again.
TUniversalObject* TUniversalList::GetNextObject() {
  if (!FSearchNext) return nullptr;
  TSearchNextState& walk = *FSearchNext;
  // An object that left the tree since the snapshot may have been freed: the walk ends.
  if (TopList()->FRemovalCount != walk.RemovalStamp) {
    FSearchNext.reset();
    return nullptr;
  }
  for (;;) {
    while (walk.Position < walk.Snapshot.size()) {
      // The position moves on before the filters run, so a rejected object is passed over for good
      // in this pass. The index is kept separately because SkipChildObjects() needs the object
      // last answered.
      const std::size_t index = walk.Position++;
      TUniversalObject* item = walk.Snapshot[index];
      // With deleted objects last, the first pass lets through those not deleted and the second
      // pass those deleted. The status is read at the time of the visit, not when the snapshot was
      // taken.
      if (walk.TwoPasses && item->Status_Deleted() != walk.SecondPass) continue;
      if (walk.SearchTyp != TSearchTyp::stAll && !item->HasObjectChanges(walk.SearchTyp, false, false)) continue;
      walk.LastAnswered = index;
      return item;
    }
    if (!walk.TwoPasses || walk.SecondPass) break;
    // The second pass runs over the same snapshot from its start; nothing is collected anew.
    walk.SecondPass = true;
    walk.Position = 0;
  }
  FSearchNext.reset();
  return nullptr;
}

// Passes over the descendants of the object last answered by collecting their IDs as it goes. With
// 5, 6 (parent 5), 7 (parent 6) and 8 (parent 0) in the snapshot and 5 just answered, the set
// grows to 5, 6, 7 and the walk resumes at 8.
void TUniversalList::SkipChildObjects() {
  if (!FSearchNext || FSearchNext->Position == 0) return;
  TSearchNextState& walk = *FSearchNext;
  // After a removal the snapshot may hold freed objects, so none is touched here; the next
  // GetNextObject() ends the walk.
  if (TopList()->FRemovalCount != walk.RemovalStamp) return;
  std::set<std::int32_t> parents{walk.Snapshot[walk.LastAnswered]->ID()};
  while (walk.Position < walk.Snapshot.size()) {
    const TUniversalObject* next = walk.Snapshot[walk.Position];
    if (!parents.contains(next->ParentID())) break;
    parents.insert(next->ID());
    ++walk.Position;
  }
}

void TUniversalList::DeInitializeSearchNext() { FSearchNext.reset(); }

// ----- Copying ------------------------------------------------------------------------------------------

void TUniversalList::AddAsNewItems(const TUniversalList* aItemList, bool aWithProperties, bool aWithChildLists,
                                   bool aAutoID, bool aPropertyAutoID, bool aNameNichtMehrfach,
                                   bool aPropertyID_Unveraendert, const TProgressProc& aProgress,
                                   TUniversalList* aMainTopList) {
  // The loop below reads the source's count on every turn, so adding a list to itself would keep
  // feeding the loop with its own copies.
  if (!aItemList || aItemList->Count() == 0 || aItemList == this) return;
  // The outermost call fixes the list in which free IDs are sought and hands it down, so every
  // level of the copied tree draws its IDs from the same place.
  TUniversalList* mainTop = aMainTopList ? aMainTopList : TopList();
  if (Capacity() - Count() < aItemList->Count()) ReserveCapacity(aItemList->Count());
  // The copies take over status bit 0 of the object that owns this list; without an owner it is
  // cleared.
  const bool classFlag = FParentObject && FParentObject->GetObjectStatusBit(0);
  for (int i = 0; i < aItemList->Count(); ++i) {
    const TUniversalObject* source = aItemList->Get(i);
    if (aProgress) aProgress(source->Name());
    std::int32_t newID = 0;
    std::uint8_t newID2 = 0;
    // The free ID is sought before the copy enters the list, so the copy itself cannot influence
    // the search.
    if (aAutoID) mainTop->FindNextFreeID(newID, newID2);
    TUniversalObject* copy = CopyItem(source, false, false, 0);
    if (!copy) continue;
    if (aAutoID) {
      copy->SetID(newID);
      copy->SetID2(newID2);
    }
    if (aNameNichtMehrfach) {
      // The copy itself must not count as a holder of its name.
      const std::u16string wanted = copy->Name();
      copy->SetName(u"");
      const std::u16string unique = TopList()->FindName_AlsEindeutig(wanted, false, true, false);
      copy->SetName(unique);
    }
    // The copy belongs to this list's parent, whatever parent its source had. The changed mark is
    // set after the reset so that it survives, and the update number and time stamp go back to
    // their starting values.
    copy->SetParentID(GetParentID());
    copy->SetParentID2(GetParentID2());
    copy->SetServerInfo(TServerInfo::siNone);
    copy->ResetStatus(false);
    copy->SetStatus_Changed(true);
    copy->SetProperties_Loaded(true);
    copy->SetObjectStatusBit(0, classFlag);
    copy->SetUpdateNr(0);
    copy->SetLastUpdate(TDateTime{cDefaultLastUpdate});
    if (aWithProperties) {
      if (const TPropertyList* props = source->Props()) {
        TPropertyList& target = copy->PreparePropertyList();
        for (int p = 0; p < props->Count(); ++p) {
          TPropertyObject* prop = target.CopyItem(props->Get(p));
          if (!prop) continue;
          // There are three outcomes for a property ID: kept as it is, the next free one in the
          // target list, or 0 when neither option is chosen.
          if (!aPropertyID_Unveraendert) prop->SetID(aPropertyAutoID ? target.FindNextFreeID(-1) : 0);
          MarkCopiedValueNew(*prop);
        }
      }
      if (const TPropertyList_Short* values = source->ShortProps()) {
        TPropertyList_Short& target = copy->PreparePropertyListShort();
        for (int v = 0; v < values->Count(); ++v)
          if (TPropertyObject_Short* value = target.CopyItem(values->Get(v))) MarkCopiedValueNew(*value);
      }
    }
    // Child lists are copied last, when the copy already carries its final ID and name. A nested
    // call takes the parent IDs for its copies from its own list, so the order matters.
    if (aWithChildLists && source->ChildList())
      copy->PrepareChildList().AddAsNewItems(source->ChildList(), aWithProperties, aWithChildLists, aAutoID,
                                             aPropertyAutoID, aNameNichtMehrfach, aPropertyID_Unveraendert, aProgress,
                                             mainTop);
  }
}

// Updates the object with the same identity in place, or adds a copy when there is none. The
// identity is the TypID for type objects, otherwise ID and ID2 together. Null comes back for a
// null item or a failed copy.
TUniversalObject* TUniversalList::AddOrUpdate(const TUniversalObject* aItem, bool aWithProperties, bool aIsTypObject,
                                              bool aDoResetStatus) {
  if (!aItem) return nullptr;
  TUniversalObject* target = aIsTypObject ? SearchObjectByTypID(aItem->TypID(), true)
                                          : SearchObjectByID(aItem->ID(), aItem->ID2(), true);
  // The item may itself be the one found in this tree; it is then returned untouched, without
  // assigning it to itself and without a status reset.
  if (target == aItem) return target;
  if (target)
    target->Assign(*aItem, aWithProperties, false, 0);
  else
    target = CopyItem(aItem, aWithProperties, false, 0);
  if (!target) return nullptr;
  // Value statuses are reset only if the values were brought over; otherwise the target's own
  // pending marks on them are kept.
  if (aWithProperties && aDoResetStatus) ResetValueStatuses(*target);
  if (aDoResetStatus) target->ResetStatus(false);
  return target;
}

// Merges an object by time stamp: an existing target takes over data through
// Assign_OnlyNewerData(), and a missing one is created as a copy. A target handed in by the caller
// saves the search and is used without comparing identities. The result flags are cleared first,
// so they are defined on every return path.
TUniversalObject* TUniversalList::AddOrUpdate_WithTime(
    const TUniversalObject* aItem, bool aWithProperties, bool aUseLastUpdateTimeProperties,
    bool aUseLastUpdateTimeTables, bool aIsTypObject, bool& aNewObjectCreated, bool& aListObjectChanged,
    bool aAssignImageIndex, bool& aImageIndexChanged, bool& aOnlySecurityChanged,
    TUniversalObject* aSearchedObjectToUpdate, bool aTestOnlyLastUpdate) {
  aNewObjectCreated = false;
  aListObjectChanged = false;
  aOnlySecurityChanged = false;
  aImageIndexChanged = false;
  if (!aItem) return nullptr;
  TUniversalObject* target = aSearchedObjectToUpdate;
  if (!target)
    target = aIsTypObject ? SearchObjectByTypID(aItem->TypID(), true)
                          : SearchObjectByID(aItem->ID(), aItem->ID2(), true);
  if (target) {
    // Remembered before the assignment, as the old index can no longer be read from the target
    // afterwards.
    const std::uint16_t imageIndex = target->ImageIndex();
    target->Assign_OnlyNewerData(aItem, aWithProperties, aUseLastUpdateTimeProperties, aUseLastUpdateTimeTables, true,
                                 false, aAssignImageIndex, aListObjectChanged, aTestOnlyLastUpdate,
                                 aOnlySecurityChanged);
    aImageIndexChanged = target->ImageIndex() != imageIndex;
    return target;
  }
  target = CopyItem(aItem, aWithProperties, false, 0);
  if (!target) return nullptr;
  // Values the server refused do not enter the list; the rest start clean.
  if (TPropertyList* props = target->Props()) {
    // Runs from the back because a deletion moves the later entries down. Going forward, deleting
    // entry 2 would put the former entry 3 in its place and the loop would step over it.
    for (int i = props->Count() - 1; i >= 0; --i) {
      if (props->Get(i)->PropServerInfo() == TServerInfo::siError)
        props->Delete(i);
      else
        props->Get(i)->ResetStatus(false, false);
    }
  }
  if (TPropertyList_Short* values = target->ShortProps()) {
    for (int i = values->Count() - 1; i >= 0; --i)
      if (values->Get(i)->PropServerInfo() == TServerInfo::siError) values->Delete(i);
    values->ResetStatus();
  }
  if (TPropertyList_Short* refs = target->Refs()) refs->ResetStatus();
  aNewObjectCreated = true;
  aListObjectChanged = true;
  target->ResetStatus(false);
  return target;
}

// Brings every object of another tree into this one through AddOrUpdate(). An ID or TypID of 0
// counts as no identity, and such objects are skipped unless the matching flag accepts them. The
// list's status reads lsUpdating for the duration.
void TUniversalList::Update_WithOtherList(const TUniversalList* aOtherList, bool aIsTypList, bool aAcceptIDValue_0,
                                          bool aAcceptTypIDValue_0, bool aSearchParentObject) {
  if (!aOtherList || aOtherList->Count() == 0 || aOtherList == this) return;
  const TUniListStatus before = FListStatus;
  FListStatus = TUniListStatus::lsUpdating;
  TUniversalList* top = TopList();
  const auto refuse = [](const char* aPattern, const TUniversalObject& aObject) {
    // The setting governs only the message; the object is skipped either way.
    if (UniListSettings().UniListAskQuestions) ShowUniListError(Format(aPattern, {Utf16ToUtf8(aObject.Name())}));
  };
  // The other list is snapshotted, so objects added here never join the walk.
  std::vector<TUniversalObject*> others;
  CollectTreeInOrder(*aOtherList, others);
  try {
    for (TUniversalObject* other : others) {
      if (aIsTypList) {
        if (other->TypID() == 0 && !aAcceptTypIDValue_0) {
          refuse("Typ >%s< wird nicht übernommen, da TypID=0! (Keine eindeutige Zuordnung möglich)", *other);
          continue;
        }
        // Types always go to the top list, so aSearchParentObject has no effect for them.
        top->AddOrUpdate(other, true, true, true);
        continue;
      }
      if (other->ID() == 0 && !aAcceptIDValue_0) {
        refuse("Objekt >%s< wird nicht übernommen, da ID=0! (Keine eindeutige Zuordnung möglich)", *other);
        continue;
      }
      if (other->TypID() == 0 && !aAcceptTypIDValue_0) {
        refuse("Objekt >%s< wird nicht übernommen, da TypID=0! (Keine eindeutige Zuordnung möglich)", *other);
        continue;
      }
      TUniversalList* target = this;
      if (aSearchParentObject) {
        // The parent is sought in the whole tree, and an object without a parent, or whose parent
        // is not found, goes to the top list. As the snapshot names parents before children, a
        // parent added by this same run is already in place when its children arrive.
        target = top;
        if (other->ParentID() != 0)
          if (TUniversalObject* parent = top->SearchObjectByID(other->ParentID(), other->ParentID2(), false))
            target = &parent->PrepareChildList();
      }
      target->AddOrUpdate(other, true, false, true);
    }
  } catch (...) {
    // A failure restores the former status, except that lsUpdating becomes lsReady, so the list
    // does not stay marked as updating. Objects merged before the failure remain in the list.
    FListStatus = before == TUniListStatus::lsUpdating ? TUniListStatus::lsReady : before;
    throw;
  }
  FListStatus = TUniListStatus::lsReady;
}

// Gives each item the image indexes of its type. An item whose TypID is not in the type list gets
// 0 for both, losing what it had; without a type list nothing changes.
void TUniversalList::UpdateImageIndex_WithTypList(const TUniversalList* aTypList, bool aOnlyOneLevel) {
  if (!aTypList) return;
  for (int i = 0; i < Count(); ++i) {
    TUniversalObject* item = At(i);
    const TUniversalObject* typ = aTypList->SearchObjectByTypID(item->TypID(), false);
    item->SetImageIndex(typ ? typ->ImageIndex() : 0);
    item->SetSelectedIndex(typ ? typ->SelectedIndex() : 0);
    if (!aOnlyOneLevel && item->ChildList()) item->ChildList()->UpdateImageIndex_WithTypList(aTypList, false);
  }
}

// Collects the ancestors of an object, without the object itself. An object at the top level
// yields an empty list and still true; false means a null argument.
bool TUniversalList::GetParentOfParent_ObjectList(const TUniversalObject* aStartObject,
                                                  std::vector<TUniversalObject*>* aParentOfParentList,
                                                  bool aStartAtTopList) {
  if (!aStartObject || !aParentOfParentList) return false;
  aParentOfParentList->clear();
  for (TUniversalObject* parent = aStartObject->ParentObject(); parent; parent = parent->ParentObject())
    aParentOfParentList->push_back(parent);
  // Climbing from C in A > B > C gives B, A; the reversal makes it A, B, the order
  // CopyRetureItems() needs to rebuild the branch from the top.
  if (aStartAtTopList) std::reverse(aParentOfParentList->begin(), aParentOfParentList->end());
  return true;
}

// Rebuilds in the destination the single branch that leads to the item: each ancestor is copied
// into the child list of the one before, and the item goes in at the end. Siblings are left out.
// The destination's former content is dropped, and if an ancestor cannot be copied, the part built
// so far stays there.
bool TUniversalList::CopyRetureItems(const TUniversalObject* aItem, bool aCopyProperties,
                                     TUniversalList* aDestinationList) {
  if (!aItem || !aDestinationList) return false;
  aDestinationList->Clear();
  std::vector<TUniversalObject*> ancestors;
  GetParentOfParent_ObjectList(aItem, &ancestors, true);
  TUniversalList* into = aDestinationList;
  for (const TUniversalObject* ancestor : ancestors) {
    TUniversalObject* copy = into->CopyItem(ancestor, aCopyProperties, false, 0);
    if (!copy) return false;
    into = &copy->PrepareChildList();
  }
  into->CopyItem(aItem, aCopyProperties, false, 0);
  return true;
}

// ----- Counts and change collection ---------------------------------------------------------------------

TUniversalList::TObjectStatusCounts TUniversalList::CountOfAllObjectStatus(bool aIsTypList) const {
  TObjectStatusCounts counts;
  const std::function<void(const TUniversalList&, bool)> walk = [&](const TUniversalList& aList,
                                                                   bool aBelowDeleted) {
    for (int i = 0; i < aList.Count(); ++i) {
      const TUniversalObject* item = aList.Get(i);
      // New is judged by a negative ID, or TypID in a type list, and not by a status flag.
      const bool isNew = aIsTypList ? item->TypID() < 0 : item->ID() < 0;
      const bool deleted = item->Status_Deleted();
      const bool changed = item->Status_Changed();
      ++counts.CountOfAll_Objects;
      counts.CountOfAll_StatusNewObjects += isNew ? 1 : 0;
      counts.CountOfAll_StatusChangedObjects += changed ? 1 : 0;
      counts.CountOfAll_StatusDeletedObjects += deleted ? 1 : 0;
      // Below a deleted object, only the totals and the deleted-child counter move. A deleted
      // folder with two children, one of them deleted too, gives 3 objects, 2 deleted, 1 under
      // only-deleted and 2 deleted children.
      if (aBelowDeleted) {
        ++counts.CountOfAll_OnlyDeletedChildObjects;
      } else {
        counts.CountOfAll_OnlyStatusNewObjects += isNew && !deleted ? 1 : 0;
        // Deleted outranks new, and new outranks changed: an object that is all three counts here
        // as deleted alone.
        counts.CountOfAll_OnlyChangedObjects += changed && !isNew && !deleted ? 1 : 0;
        counts.CountOfAll_OnlyStatusDeletedObjects += deleted ? 1 : 0;
      }
      if (item->ChildList()) walk(*item->ChildList(), aBelowDeleted || deleted);
    }
  };
  walk(*this, false);
  return counts;
}

// Collects the changed objects of the tree as one flat list of save copies, a changed parent ahead
// of its changed descendants. A limit of 0 or less means no limit. Answers whether anything was
// collected.
bool TUniversalList::GetList_With_Changes(TUniversalSaveList& aDestination, TSearchTyp aSearchTyp,
                                          int aMaxSearchItemCount) {
  aDestination.Clear();
  const int limit = aMaxSearchItemCount > 0 ? aMaxSearchItemCount : std::numeric_limits<int>::max();
  const int wanted = std::min(limit, CalcListWithChanges(aSearchTyp));
  if (wanted > 0) aDestination.ReserveCapacity(wanted);
  const std::function<void(TUniversalList&)> walk = [&](TUniversalList& aList) {
    // The limit is tested on every turn, so a nested walk that fills the destination also stops
    // the loops above it.
    for (int i = 0; i < aList.Count() && aDestination.Count() < limit; ++i) {
      TUniversalObject* item = aList.At(i);
      if (item->HasObjectChanges(aSearchTyp, false, false)) {
        if (TUniversalSaveObject* copy = aDestination.CopySaveItem(item, false, false)) {
          if (const TPropertyList* props = item->Props()) {
            // Only the values matching the search type travel with the copy. The removal of errors
            // that follows works on the copy's list, so the source keeps its entries.
            props->GetListWithChanges(copy->PreparePropertyList(), aSearchTyp);
            copy->Props()->Delete_AllErrors();
          }
          if (const TPropertyList_Short* values = item->ShortProps())
            values->GetListWithChanges(copy->PreparePropertyListShort(), aSearchTyp);
          if (item->HasObjectRefs()) {
            // References go over whole, not just the changed ones. Afterwards the source's own
            // reference statuses are reset, so this call alters the list it reads from.
            auto refs = std::make_unique<TPropertyList_Short>(copy);
            refs->Assign(*item->Refs(), false);
            copy->SetRefs(std::move(refs));
            item->Refs()->ResetStatus();
          }
          // siOverWriteNewerVersion is the one server state that the copy carries on; any other is
          // cleared.
          if (copy->ServerInfo() != TServerInfo::siOverWriteNewerVersion) copy->SetServerInfo(TServerInfo::siNone);
        }
      }
      if (aDestination.Count() >= limit) return;
      // Branches without changes are not entered. An unchanged object is still walked through when
      // something below it has changed, although it is not copied itself.
      if (item->ChildList() && item->ChildList()->HasListChanges(aSearchTyp, true)) walk(*item->ChildList());
    }
  };
  walk(*this);
  return aDestination.Count() > 0;
}

}  // namespace korvant
