/*
 * Implements a tree node that carries identity, status bits and four containers made on first use,
 * and that is linked to its parent only through the list holding it. Status lives in two words:
 * FStatusDef for load, change and delete marks, and FObjectStatus, whose bits also steer the
 * search tests at the end. The field setters raise the changed bit, which HasObjectChanges reports
 * and the filtered walks look for, until ResetStatus clears it. Assign copies a node wholesale,
 * while Assign_OnlyNewerData compares update numbers and time stamps first and can then merge
 * single properties. The tree steps work out the position from the parent list on each call and
 * hold no cursor.
 */
#include "uniobject/UniversalObject.h"

#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyNumberKinds.h"
#include "uniobject/UniversalList.h"

namespace korvant {

// Storing aParentList only gives the object its way up to the parent; it does not insert the
// object into that list. A new object starts out as changed.
TUniversalObject::TUniversalObject(std::int32_t aID, std::uint8_t aID2, std::int32_t aTypID, std::int32_t aParentID,
                                   std::uint8_t aParentID2, std::u16string_view aName, TUniversalList* aParentList)
    : FName(aName),
      FParentList(aParentList),
      FID(aID),
      FParentID(aParentID),
      FTypID(aTypID),
      FID2(aID2),
      FParentID2(aParentID2) {
  SetStatus_Changed(true);
}

// The containers are released in a fixed order while the name and the other fields still exist.
// Left to the members, they would go in reverse order of declaration instead. The destructor has
// to stand where the list classes are complete, because the header only declares them forward.
TUniversalObject::~TUniversalObject() {
  FProps.reset();
  FRefs.reset();
  FChildList.reset();
  FShortProps.reset();
}

// There is no range check here, as a shift by 32 or more would be undefined. Callers pass
// constants or, as in SetPrivateStatusBit, an index checked beforehand.
void TUniversalObject::PutBit(int aBit, bool aValue) {
  const std::uint32_t mask = 1u << aBit;
  FStatusDef = aValue ? (FStatusDef | mask) : (FStatusDef & ~mask);
}

// Like the setters that follow, this marks the object changed even when the new value equals the
// old one; SetSortOrder is the exception.
void TUniversalObject::SetName(std::u16string_view aValue) {
  FName = aValue;
  SetStatus_Changed(true);
}
void TUniversalObject::SetID(std::int32_t aValue) {
  FID = aValue;
  SetStatus_Changed(true);
}
void TUniversalObject::SetID2(std::uint8_t aValue) {
  FID2 = aValue;
  SetStatus_Changed(true);
}
void TUniversalObject::SetParentID(std::int32_t aValue) {
  FParentID = aValue;
  SetStatus_Changed(true);
}
void TUniversalObject::SetParentID2(std::uint8_t aValue) {
  FParentID2 = aValue;
  SetStatus_Changed(true);
}
void TUniversalObject::SetTypID(std::int32_t aValue) {
  FTypID = aValue;
  SetStatus_Changed(true);
}
void TUniversalObject::SetZuordnungNr(std::int32_t aValue) {
  FZuordnungNr = aValue;
  SetStatus_Changed(true);
}
void TUniversalObject::SetSecurityValue(std::int32_t aValue) {
  FSecurityValue = aValue;
  SetStatus_Changed(true);
}
void TUniversalObject::SetSortOrder(std::int32_t aValue) {
  // Writing the same order again must not mark the object changed, so a renumbering touches only
  // the objects that really move.
  if (aValue == FSortOrder) return;
  FSortOrder = aValue;
  SetStatus_Changed(true);
}

// Deleting also counts as a change, but taking the mark back leaves the changed bit set; only
// ResetStatus or SetStatus_Changed(false) clears it.
void TUniversalObject::SetStatus_Deleted(bool aValue) {
  PutBit(4, aValue);
  if (aValue) SetStatus_Changed(true);
}

bool TUniversalObject::GetObjectStatusBit(int aIndex) const {
  // The index is checked first because shifting a 32-bit value by a negative amount or by 32 and
  // more is undefined. An index out of range reads as false.
  if (aIndex < 0 || aIndex > 31) return false;
  return ((FObjectStatus >> aIndex) & 1u) != 0;
}

// Unlike the field setters, this leaves the changed bit alone, and an index out of range is
// ignored.
void TUniversalObject::SetObjectStatusBit(int aIndex, bool aValue) {
  if (aIndex < 0 || aIndex > 31) return;
  const std::uint32_t mask = 1u << aIndex;
  FObjectStatus = aValue ? (FObjectStatus | mask) : (FObjectStatus & ~mask);
}

bool TUniversalObject::GetPrivateStatusBit(int aIndex) const {
  if (aIndex < 0 || aIndex > 15) return false;
  // Private bit 0 is bit 15 of FStatusDef and private bit 15 is bit 30, so the private range stays
  // clear of the named bits 0 to 9.
  return Bit(aIndex + 15);
}

void TUniversalObject::SetPrivateStatusBit(int aIndex, bool aValue) {
  if (aIndex < 0 || aIndex > 15) return;
  PutBit(aIndex + 15, aValue);
}

// Clears changed, deleted, moved, parent-deleted and name-changed. The loaded marks (bits 0 to 2),
// bits 6 and 7, the private bits and FObjectStatus survive. With aWithProps the properties, short
// values and references are reset too, but child objects are not visited.
void TUniversalObject::ResetStatus(bool aWithProps) {
  for (int bit : {3, 4, 5, 8, 9}) PutBit(bit, false);
  if (!aWithProps) return;
  if (FProps)
    for (int i = 0; i < FProps->Count(); ++i) FProps->Get(i)->ResetStatus(false, false);
  if (FShortProps) FShortProps->ResetStatus();
  if (FRefs) FRefs->ResetStatus();
}

void TUniversalObject::MarkParentObjectStatus() {
  if (TUniversalObject* parent = ParentObject()) parent->SetObjectStatusBit(8, true);
}

// ----- Containers -------------------------------------------------------------------------------------

std::unique_ptr<TPropertyList_Short> TUniversalObject::SetRefs(std::unique_ptr<TPropertyList_Short> aRefs) {
  std::swap(FRefs, aRefs);
  return aRefs;
}

// The list is created with this object as its owner, which is what lets ParentObject of a child
// find the way back up. A prepared list may still be empty, so the HasObject queries test the
// count and not just the pointer.
TUniversalList& TUniversalObject::PrepareChildList() {
  if (!FChildList) FChildList = std::make_unique<TUniversalList>(this);
  return *FChildList;
}

void TUniversalObject::ReplaceChildList(std::unique_ptr<TUniversalList> aChildList) {
  FChildList = std::move(aChildList);
}

TPropertyList& TUniversalObject::PreparePropertyList() {
  if (!FProps) FProps = std::make_unique<TPropertyList>(this);
  return *FProps;
}

TPropertyList_Short& TUniversalObject::PreparePropertyListShort() {
  if (!FShortProps) FShortProps = std::make_unique<TPropertyList_Short>(this);
  return *FShortProps;
}

TPropertyList_Short* TUniversalObject::PrepareRefList(const TPropertyList_Short* aRefVorlage) {
  // The template is used only while no reference list exists at all; an existing list, even an
  // empty one, is returned unchanged. An empty template creates nothing.
  if (!FRefs && aRefVorlage && aRefVorlage->Count() > 0) {
    FRefs = std::make_unique<TPropertyList_Short>(this);
    for (int i = 0; i < aRefVorlage->Count(); ++i) FRefs->CopyItem(aRefVorlage->Get(i));
  }
  return FRefs.get();
}

void TUniversalObject::FreeAndNilChildList() { FChildList.reset(); }
void TUniversalObject::FreeAndNilRefList() { FRefs.reset(); }
void TUniversalObject::FreeAndNilPropertyList() { FProps.reset(); }
void TUniversalObject::FreeAndNilShortPropertyList() { FShortProps.reset(); }

// ----- Queries ----------------------------------------------------------------------------------------

bool TUniversalObject::HasObjectProps() const { return FProps && FProps->Count() > 0; }
bool TUniversalObject::HasObjectShortProps() const { return FShortProps && FShortProps->Count() > 0; }
bool TUniversalObject::HasObjectRefs() const { return FRefs && FRefs->Count() > 0; }

// With akAll the mere existence of a child is enough. For other access kinds one child whose
// security value passes IsAccessAllowed settles the answer.
bool TUniversalObject::HasObjectChilds(TAccessKind aMinAccessKind) const {
  if (!FChildList || FChildList->Count() == 0) return false;
  if (aMinAccessKind == TAccessKind::akAll) return true;
  for (int i = 0; i < FChildList->Count(); ++i)
    if (IsAccessAllowed(aMinAccessKind, FChildList->Get(i)->SecurityValue())) return true;
  return false;
}

// Asks the object's own marks first and the containers after that, from cheap to costly. stAll is
// true for an object without changes as well, and stAllChanging passes each group test. A negative
// ID counts as a new object and a negative type number as a new type.
bool TUniversalObject::HasObjectChanges(TSearchTyp aSearchTyp, bool aTestOwnChildList, bool aTestAllChildLists) const {
  using enum TSearchTyp;
  const auto in = [aSearchTyp](std::initializer_list<TSearchTyp> aTypes) {
    for (TSearchTyp t : aTypes)
      if (t == aSearchTyp) return true;
    return false;
  };
  // This compares enumerator order, so the search types of one container must stay next to each
  // other in TSearchTyp, with the first and last named here at the ends. A type inserted between
  // them joins that group.
  const auto between = [aSearchTyp](TSearchTyp aFirst, TSearchTyp aLast) {
    return aSearchTyp == stAllChanging || (aSearchTyp >= aFirst && aSearchTyp <= aLast);
  };
  if (aSearchTyp == stAll) return true;
  if (in({stAllChanging, stObjectNew, stObjectAllChanging}) && FID < 0) return true;
  if (in({stAllChanging, stObjectTypNew, stObjectAllChanging}) && FTypID < 0) return true;
  if (in({stAllChanging, stObjectChanged, stObjectAllChanging}) && Status_Changed()) return true;
  if (in({stAllChanging, stObjectToDelete, stObjectAllChanging}) && Status_Deleted()) return true;
  if (between(stPropertyNew, stPropertyAllChanging) && FProps && FProps->HasListChanges(aSearchTyp)) return true;
  if (between(stProperty_ShortNew, stProperty_ShortAllChanging) && FShortProps &&
      FShortProps->HasListChanges(aSearchTyp))
    return true;
  if (between(stRefNew, stRefAllChanging) && FRefs && FRefs->HasListChanges(aSearchTyp)) return true;
  // aTestAllChildLists matters only when aTestOwnChildList is set, since it is merely handed on to
  // the child list.
  return aTestOwnChildList && FChildList && FChildList->HasListChanges(aSearchTyp, aTestAllChildLists);
}

bool TUniversalObject::HasObjectServerInfo(TServerInfos aServerInfos, bool aTestOwnChildList,
                                           bool aTestAllChildLists) const {
  if (aServerInfos.Contains(FServerInfo)) return true;
  if (FProps && FProps->HasListServerInfo(aServerInfos)) return true;
  if (FShortProps && FShortProps->HasListServerInfo(aServerInfos)) return true;
  if (FRefs && FRefs->HasListServerInfo(aServerInfos)) return true;
  return aTestOwnChildList && FChildList && FChildList->HasListServerInfo(aServerInfos, aTestAllChildLists);
}

TUniversalObject* TUniversalObject::ParentObject() const { return FParentList ? FParentList->ParentObject() : nullptr; }

// Climbs from this object to the root, so the object counts as lying in its own tree: passing
// itself gives true.
bool TUniversalObject::IsObjectOneChild(const TUniversalObject* aTreeStartObject) const {
  if (!aTreeStartObject) return false;
  for (const TUniversalObject* o = this; o; o = o->ParentObject())
    if (o == aTreeStartObject) return true;
  return false;
}

int TUniversalObject::GetListIndex() const { return FParentList ? FParentList->IndexOfObject(this) : -1; }

// Adds up the fixed part, one per char16_t unit of the name, and the sizes of the containers that
// exist. A five-character name without containers gives 55 + 5 = 60. An existing reference list
// adds one more than its own size. A change to the stored record has to be matched here.
int TUniversalObject::GetSaveSize() const {
  int size = 55 + static_cast<int>(FName.size());
  if (FRefs) size += 1 + FRefs->GetSaveSize();
  if (FChildList) size += FChildList->GetSaveSize();
  if (FProps) size += FProps->GetSaveSize();
  if (FShortProps) size += FShortProps->GetSaveSize();
  return size;
}

// A lower update number decides at once: 5 against 7 is older whatever the stamps say. Equal
// numbers are never older, even if the stamps differ. With 7 against 5 the stamps decide, so the
// higher number can still be the older object.
bool TUniversalObject::IsOlderThan(const TUniversalObject& aOther, bool aTestOnlyLastUpdate) const {
  if (aTestOnlyLastUpdate) return FLastUpdate.Value < aOther.FLastUpdate.Value;
  if (FUpdateNr < aOther.FUpdateNr) return true;
  if (FUpdateNr == aOther.FUpdateNr) return false;
  return FLastUpdate.Value < aOther.FLastUpdate.Value;
}

// ----- Property access --------------------------------------------------------------------------------

TPropertyObject* TUniversalObject::SearchPropertyByName(std::u16string_view aPropertyName) const {
  if (!HasObjectProps()) return nullptr;
  const int index = FProps->IndexOfName(aPropertyName);
  return index >= 0 ? FProps->Get(index) : nullptr;
}

TPropertyObject* TUniversalObject::SearchPropertyByID(std::int32_t aPropID) const {
  return HasObjectProps() ? FProps->SearchProperty(aPropID) : nullptr;
}

TPropertyObject_Short* TUniversalObject::SearchShortPropertyByID(std::int32_t aPropID) const {
  return HasObjectShortProps() ? FShortProps->SearchProperty(aPropID) : nullptr;
}

// ----- The property bag -------------------------------------------------------------------------------

TPropertyObject_Short* TUniversalObject::GetOrCreateShortProperty(TPropertyKind aKind, std::int32_t aID) {
  TPropertyList_Short& list = PreparePropertyListShort();
  TPropertyObject_Short* value = list.SearchProperty(aID);
  if (!value) {
    value = list.NewItem(nullptr, aKind);
    if (value) value->SetID(aID);
  }
  return value && value->PropertyKind() == aKind ? value : nullptr;
}

TPr_Single_Short* TUniversalObject::SetShortPropertySingle(std::int32_t aID, float aValue) {
  auto* value = dynamic_cast<TPr_Single_Short*>(GetOrCreateShortProperty(TPropertyKind::pkSingle, aID));
  if (value) value->SetValue_Single(aValue);
  return value;
}

TPropertyObject_Short* TUniversalObject::FindShortProperty(std::int32_t aID) const {
  return SearchShortPropertyByID(aID);
}

TPr_Single_Short* TUniversalObject::GetShortPropertySingle(std::int32_t aID, float& aValue) const {
  // The output is set first, so a missing ID or a value of another kind yields 0. Only the
  // returned pointer tells a stored 0 from no value.
  aValue = 0.0f;
  auto* value = dynamic_cast<TPr_Single_Short*>(FindShortProperty(aID));
  if (value) aValue = value->Value_Single();
  return value;
}

// ----- Copying and removal ----------------------------------------------------------------------------

void TUniversalObject::Assign(const TUniversalObject& aSource, bool aAssignProps, bool aAssignChildList,
                              std::uint16_t aMaxChildLevel) {
  // Without this test, assigning an object to itself would clear its own lists before reading from
  // them.
  if (&aSource == this) return;
  // The parent list is deliberately not among the copied fields: the target stays where it is in
  // the tree. FData is copied as a bare pointer, so both objects then refer to the same user data.
  FName = aSource.FName;
  FID = aSource.FID;
  FID2 = aSource.FID2;
  FParentID = aSource.FParentID;
  FParentID2 = aSource.FParentID2;
  FTypID = aSource.FTypID;
  FZuordnungNr = aSource.FZuordnungNr;
  FSecurityValue = aSource.FSecurityValue;
  FLastUpdate = aSource.FLastUpdate;
  FUpdateNr = aSource.FUpdateNr;
  FData = aSource.FData;
  // The status word replaces the target's own, so the copy is marked changed only if the source
  // was.
  FStatusDef = aSource.FStatusDef;
  FServerInfo = aSource.FServerInfo;
  FSortOrder = aSource.FSortOrder;
  FObjectStatus = aSource.FObjectStatus;
  FSelectedIndex = aSource.FSelectedIndex;
  FImageIndex = aSource.FImageIndex;

  // Without aAssignProps the target keeps its own properties and short values. With it, they are
  // cleared even when the source has none, so nothing old is left behind.
  if (aAssignProps) {
    if (FProps) FProps->Clear();
    if (aSource.HasObjectProps()) PreparePropertyList().Assign(*aSource.FProps);
    if (FShortProps) FShortProps->Clear();
    if (aSource.HasObjectShortProps()) PreparePropertyListShort().Assign(*aSource.FShortProps, false);
  }
  // References are copied in every case, independent of both flags. The new list is made with this
  // object as owner, and the source's list is not shared.
  FRefs.reset();
  if (aSource.HasObjectRefs()) {
    FRefs = std::make_unique<TPropertyList_Short>(this);
    FRefs->Assign(*aSource.FRefs, false);
  }
  if (aAssignChildList) {
    // The child list is emptied and not thrown away, so a special list class put in by
    // ReplaceChildList stays in use.
    if (FChildList) FChildList->Clear();
    if (aSource.HasObjectChilds(TAccessKind::akAll))
      PrepareChildList().Assign(aSource.FChildList.get(), false, aAssignProps, aMaxChildLevel, false);
  }
}

void TUniversalObject::Assign(std::nullptr_t) { Delete(); }

void TUniversalObject::Delete() {
  // The list frees this object inside the call; nothing of it is touched afterwards.
  if (FParentList) FParentList->Remove_Objekt(this);
}

// The copy is a plain TUniversalObject, even when made from a derived class. Its status comes from
// the source, because Assign overwrites the changed mark set by the constructor.
std::unique_ptr<TUniversalObject> TUniversalObject::DuplicateObject(bool aSetParentList,
                                                                    bool aWithProps_And_ShortProps,
                                                                    bool aWithChildLists) const {
  auto copy = std::make_unique<TUniversalObject>();
  if (aSetParentList) copy->FParentList = FParentList;
  copy->Assign(*this, aWithProps_And_ShortProps, aWithChildLists, 0);
  return copy;
}

// Works in two stages. First the object as a whole is replaced if it is older, or else only its
// security value is taken over when the update numbers agree. Then, with
// aUseLastUpdateTimeProperties and aAssignProps, properties and short values are merged one by
// one, even if the object itself was not older. Both output flags are cleared first, so they are
// valid on an early return too. Children are never touched.
void TUniversalObject::Assign_OnlyNewerData(const TUniversalObject* aSource, bool aAssignProps,
                                            bool aUseLastUpdateTimeProperties, bool, bool aResetStatusAssignedData,
                                            bool aAssignData, bool aAssignImageIndex, bool& aListObjectChanged,
                                            bool aTestOnlyLastUpdate, bool& aOnlySecurityChanged) {
  aListObjectChanged = false;
  aOnlySecurityChanged = false;
  if (!aSource || aSource == this) return;
  // The overwrite mark on this object protects its own state from being replaced by the source,
  // however old it is.
  if (IsOlderThan(*aSource, aTestOnlyLastUpdate) && FServerInfo != TServerInfo::siOverWriteNewerVersion) {
    aListObjectChanged = true;
    // Assign overwrites these three fields unconditionally, so they are saved beforehand and put
    // back where the caller wants to keep them.
    void* const data = FData;
    const std::uint16_t imageIndex = FImageIndex;
    const std::uint16_t selectedIndex = FSelectedIndex;
    // Properties come along wholesale only when they are not to be merged singly; otherwise the
    // copy would wipe out newer local values before the merge could compare them.
    Assign(*aSource, !aUseLastUpdateTimeProperties, false, 0);
    if (!aAssignData) FData = data;
    if (!aAssignImageIndex) {
      FImageIndex = imageIndex;
      FSelectedIndex = selectedIndex;
    }
    if (aResetStatusAssignedData) {
      // ResetStatus(false) stops before the lists, but Assign has just replaced the references, so
      // these are reset separately. Properties are reset only if they were copied here; in merge
      // mode the object still holds its own, whose pending change marks must not be lost.
      ResetStatus(false);
      if (FRefs) FRefs->ResetStatus();
      if (!aUseLastUpdateTimeProperties) ResetStatus(true);
    }
  } else if (FUpdateNr == aSource->FUpdateNr && FSecurityValue != aSource->FSecurityValue) {
    // The field is written directly and not through SetSecurityValue, because a value received
    // from the source must not mark this object as changed locally.
    FSecurityValue = aSource->FSecurityValue;
    aListObjectChanged = true;
    aOnlySecurityChanged = true;
  }
  if (aUseLastUpdateTimeProperties && aAssignProps) {
    MergeNewerProperties(*aSource, aResetStatusAssignedData, aListObjectChanged);
    MergeNewerShortValues(*aSource, aResetStatusAssignedData, aListObjectChanged);
  }
}

// Properties that only this object has are left in place, since the loop runs over the source
// alone. aListObjectChanged is only ever raised here, never cleared, so the result of the first
// stage survives.
void TUniversalObject::MergeNewerProperties(const TUniversalObject& aSource, bool aResetStatus,
                                            bool& aListObjectChanged) {
  if (!aSource.HasObjectProps()) return;
  TPropertyList& own = PreparePropertyList();
  for (int i = 0; i < aSource.FProps->Count(); ++i) {
    const TPropertyObject* source = aSource.FProps->Get(i);
    if (source->PropServerInfo() == TServerInfo::siError) continue;
    TPropertyObject* counterpart = own.SearchProperty(source->ID());
    // Same ID but another kind counts as missing: the source property then goes through CopyItem,
    // not through Assign onto an object of another type.
    if (counterpart && counterpart->PropertyKind() != source->PropertyKind()) counterpart = nullptr;
    if (!counterpart) {
      if (TPropertyObject* copy = own.CopyItem(source); copy && aResetStatus) copy->ResetStatus(false, false);
      aListObjectChanged = true;
      continue;
    }
    if (counterpart->PropServerInfo() == TServerInfo::siOverWriteNewerVersion) continue;
    // An existing property is replaced only if the update numbers differ and the source stamp is
    // later. With equal numbers a later stamp alone changes nothing here, unlike with the short
    // values.
    if (counterpart->UpdateNr() != source->UpdateNr() && source->LastUpdate().Value > counterpart->LastUpdate().Value &&
        source->PropServerInfo() != TServerInfo::siOverWriteNewerVersion) {
      counterpart->Assign(*source);
      if (aResetStatus) counterpart->ResetStatus(false, false);
      aListObjectChanged = true;
    }
  }
}

void TUniversalObject::MergeNewerShortValues(const TUniversalObject& aSource, bool aResetStatus,
                                             bool& aListObjectChanged) {
  if (!aSource.HasObjectShortProps()) return;
  // A value older by more than this is replaced even with equal update numbers.
  constexpr double cFiveSeconds = 5.0 / 86400.0;
  TPropertyList_Short& own = PreparePropertyListShort();
  for (int i = 0; i < aSource.FShortProps->Count(); ++i) {
    const TPropertyObject_Short* source = aSource.FShortProps->Get(i);
    if (source->PropServerInfo() == TServerInfo::siError) continue;
    TPropertyObject_Short* counterpart = own.SearchProperty(source->ID());
    if (counterpart && counterpart->PropertyKind() != source->PropertyKind()) counterpart = nullptr;
    if (!counterpart) {
      if (TPropertyObject_Short* copy = own.CopyItem(source); copy && aResetStatus) copy->ResetStatus(false, false);
      aListObjectChanged = true;
      continue;
    }
    // An overwrite mark on either side keeps the existing value. A value missing here has already
    // been copied above, whatever its mark.
    if (counterpart->PropServerInfo() == TServerInfo::siOverWriteNewerVersion ||
        source->PropServerInfo() == TServerInfo::siOverWriteNewerVersion)
      continue;
    const double ownTime = counterpart->LastUpdate().Value;
    const double sourceTime = source->LastUpdate().Value;
    // Stamps count in days. If the source is 3 seconds later, the value is replaced only when the
    // update numbers differ; at 6 seconds later it is replaced with equal numbers as well.
    const bool newerNumber = counterpart->UpdateNr() != source->UpdateNr() && sourceTime > ownTime;
    const bool muchOlder = ownTime < sourceTime - cFiveSeconds;
    // Covers tables that agree in number and time but where only this side has property status bit
    // 9 set; the source's version then wins. Neither of the other two tests could catch this case.
    const bool tableMark = source->PropertyKind() == TPropertyKind::pkTable && counterpart->GetPropStatusBit(9) &&
                           !source->GetPropStatusBit(9) && counterpart->UpdateNr() == source->UpdateNr() &&
                           CompareDoubleValues(ownTime, sourceTime) == 0;
    if (!newerNumber && !muchOlder && !tableMark) continue;
    counterpart->Assign(*source);
    if (aResetStatus) counterpart->ResetStatus(false, false);
    aListObjectChanged = true;
  }
}

// ----- Tree navigation --------------------------------------------------------------------------------

TUniversalObject* TUniversalObject::GetFirstChild() const {
  // Empty lists are ruled out before Get is called, so neither index 0 nor Count() - 1 can miss.
  return HasObjectChilds(TAccessKind::akAll) ? FChildList->Get(0) : nullptr;
}

TUniversalObject* TUniversalObject::GetLastChild() const {
  return HasObjectChilds(TAccessKind::akAll) ? FChildList->Get(FChildList->Count() - 1) : nullptr;
}

TUniversalObject* TUniversalObject::GetFirstSibling() const {
  return FParentList && FParentList->Count() > 0 ? FParentList->Get(0) : nullptr;
}

TUniversalObject* TUniversalObject::GetLastSibling() const {
  return FParentList && FParentList->Count() > 0 ? FParentList->Get(FParentList->Count() - 1) : nullptr;
}

TUniversalObject* TUniversalObject::GetNextSibling() const {
  const int index = GetListIndex();
  // An index of 0 or more proves that FParentList exists, because GetListIndex returns -1 without
  // a list.
  return index >= 0 && index + 1 < FParentList->Count() ? FParentList->Get(index + 1) : nullptr;
}

TUniversalObject* TUniversalObject::GetPrevSibling() const {
  // The test covers both -1 (no list) and 0 (already the first).
  const int index = GetListIndex();
  return index > 0 ? FParentList->Get(index - 1) : nullptr;
}

// Returns the next object after this one's whole subtree: where an object is last in its list, the
// search goes on from its parent. It climbs to the top list, so a walk begun inside a branch runs
// on beyond that branch; use IsObjectOneChild to stop at its edge.
TUniversalObject* TUniversalObject::GetNextSiblingEx() const {
  for (const TUniversalObject* o = this; o; o = o->ParentObject())
    if (TUniversalObject* next = o->GetNextSibling()) return next;
  return nullptr;
}

// Visits parents before children. With A holding B and D, and B holding C, the order is A, B, C,
// D: C has no child and no next sibling, so the step climbs to B and takes D.
TUniversalObject* TUniversalObject::GetNext() const {
  if (TUniversalObject* child = GetFirstChild()) return child;
  return GetNextSiblingEx();
}

// The exact reverse of GetNext: the last, deepest descendant of the previous sibling, or the
// parent if there is none. In A(B(C), D) the step from D goes to B and down to C.
TUniversalObject* TUniversalObject::GetPrev() const {
  TUniversalObject* prev = GetPrevSibling();
  if (!prev) return ParentObject();
  while (TUniversalObject* last = prev->GetLastChild()) prev = last;
  return prev;
}

namespace {

auto ChangedBy(TSearchTyp aSearchTyp) {
  // Both child flags are false so that each object is judged by itself. The tree walks reach
  // children as steps of their own, but the sibling walks do not report a change that lies only
  // below a sibling.
  return [aSearchTyp](const TUniversalObject* aObject) { return aObject->HasObjectChanges(aSearchTyp, false, false); };
}

auto WantedBy(const TUOCompareProc& aCompareProc, const TUniversalObject* aValueItem) {
  // The compare function is captured by reference, so the predicate must not outlive the call that
  // made it; StepUntil uses it up before returning.
  return [&aCompareProc, aValueItem](const TUniversalObject* aObject) { return aCompareProc(aObject, aValueItem); };
}

// GetNext and its relatives are overloaded, so a bare member pointer would be ambiguous; the
// lambdas pick the versions without arguments.
constexpr auto cNext = [](const TUniversalObject* aObject) { return aObject->GetNext(); };
constexpr auto cPrev = [](const TUniversalObject* aObject) { return aObject->GetPrev(); };
constexpr auto cNextSibling = [](const TUniversalObject* aObject) { return aObject->GetNextSibling(); };
constexpr auto cPrevSibling = [](const TUniversalObject* aObject) { return aObject->GetPrevSibling(); };

}  // namespace

// StepUntil takes a step before it tests, so the starting object itself is never returned, and
// repeated calls from each result move on.
TUniversalObject* TUniversalObject::GetNext(TSearchTyp aSearchTyp) const { return StepUntil(cNext, ChangedBy(aSearchTyp)); }
TUniversalObject* TUniversalObject::GetPrev(TSearchTyp aSearchTyp) const { return StepUntil(cPrev, ChangedBy(aSearchTyp)); }
TUniversalObject* TUniversalObject::GetNextSibling(TSearchTyp aSearchTyp) const {
  return StepUntil(cNextSibling, ChangedBy(aSearchTyp));
}
TUniversalObject* TUniversalObject::GetPrevSibling(TSearchTyp aSearchTyp) const {
  return StepUntil(cPrevSibling, ChangedBy(aSearchTyp));
}
TUniversalObject* TUniversalObject::GetNext(const TUOCompareProc& aCompareProc, const TUniversalObject* aValueItem) const {
  return StepUntil(cNext, WantedBy(aCompareProc, aValueItem));
}
TUniversalObject* TUniversalObject::GetPrev(const TUOCompareProc& aCompareProc, const TUniversalObject* aValueItem) const {
  return StepUntil(cPrev, WantedBy(aCompareProc, aValueItem));
}
TUniversalObject* TUniversalObject::GetNextSibling(const TUOCompareProc& aCompareProc,
                                                   const TUniversalObject* aValueItem) const {
  return StepUntil(cNextSibling, WantedBy(aCompareProc, aValueItem));
}
TUniversalObject* TUniversalObject::GetPrevSibling(const TUOCompareProc& aCompareProc,
                                                   const TUniversalObject* aValueItem) const {
  return StepUntil(cPrevSibling, WantedBy(aCompareProc, aValueItem));
}

// ----- Bit routines -----------------------------------------------------------------------------------

bool GetBit_Byte(std::uint8_t aValue, int aBit) {
  // The number is first reduced modulo 32 and only then compared with 8: bit 9 reads false, while
  // bit 32 becomes 0 and reads the lowest bit.
  const int bit = aBit & 31;
  return bit < 8 && ((aValue >> bit) & 1u) != 0;
}

void SetBit_Byte(std::uint8_t& aValue, int aBit, bool aNewValue) {
  const int bit = aBit & 31;
  if (bit >= 8) return;
  const auto mask = static_cast<std::uint8_t>(1u << bit);
  // The operands are promoted to a wider integer type, so the result is cast back to a byte.
  aValue = aNewValue ? static_cast<std::uint8_t>(aValue | mask) : static_cast<std::uint8_t>(aValue & ~mask);
}

bool GetBit_Integer(std::int32_t aValue, int aBit) {
  // The shift is done on the unsigned value, which keeps bit 31, the sign bit, an ordinary bit. A
  // bit number of 33 addresses bit 1, and -1 addresses bit 31.
  return ((static_cast<std::uint32_t>(aValue) >> (aBit & 31)) & 1u) != 0;
}

void SetBit_Integer(std::int32_t& aValue, int aBit, bool aNewValue) {
  const std::uint32_t mask = 1u << (aBit & 31);
  const auto bits = static_cast<std::uint32_t>(aValue);
  aValue = static_cast<std::int32_t>(aNewValue ? (bits | mask) : (bits & ~mask));
}

// ----- Search-object tests ----------------------------------------------------------------------------

namespace {

bool PartMatchesAt(std::u16string_view aPart, std::u16string_view aName, std::size_t aPos) {
  // The position is tested first, because the unsigned subtraction after it would wrap round to a
  // huge number if aPos lay beyond the end.
  if (aPos > aName.size() || aPart.size() > aName.size() - aPos) return false;
  for (std::size_t i = 0; i < aPart.size(); ++i)
    if (aPart[i] != u'?' && aPart[i] != aName[aPos + i]) return false;
  return true;
}

// The first position from aFrom on where the part matches; npos when none.
std::size_t FindPart(std::u16string_view aPart, std::u16string_view aName, std::size_t aFrom) {
  // Written as a sum so that a part longer than the name, or a start beyond its end, simply finds
  // nothing.
  for (std::size_t p = aFrom; p + aPart.size() <= aName.size(); ++p)
    if (PartMatchesAt(aPart, aName, p)) return p;
  return std::u16string_view::npos;
}

// The later parts follow each other with at least one character between: every star stands for
// at least one character.
bool FollowingPartsFound(std::u16string_view aName, std::size_t aNext, std::u16string_view aPart2,
                         std::u16string_view aPart3) {
  // Taking the earliest hit leaves the most room for what follows, so no backtracking is needed.
  // For "a*b*c" on "axbyc" the search for b starts at 2 and hits, and c is then sought from 4. On
  // "abc" b is sought from 2 and not found. An empty part asks for nothing, and the last part need
  // not reach the end of the name.
  for (std::u16string_view part : {aPart2, aPart3}) {
    if (part.empty()) continue;
    const std::size_t p = FindPart(part, aName, aNext);
    if (p == std::u16string_view::npos) return false;
    aNext = p + part.size() + 1;
  }
  return true;
}

}  // namespace

bool MatchesSearchMask(const TUniversalObject& aSearchObject, std::u16string_view aName, std::u16string_view aMask) {
  // These two masks accept any name, even when star wildcards are switched off.
  if (aMask == u"*" || aMask == u"*.*") return true;
  const bool caseSensitive = aSearchObject.GetObjectStatusBit(1);
  const bool anchored = aSearchObject.GetObjectStatusBit(2);
  const bool stars = aSearchObject.GetObjectStatusBit(3);
  // Only the name is lowered, on a copy; the mask is compared as passed. For a search that ignores
  // case the caller must hand the mask over in lower case.
  std::u16string name(aName);
  if (!caseSensitive)
    for (char16_t& unit : name) unit = LowerCaseLatin1(unit);

  std::u16string_view part1 = aMask, part2, part3;
  const std::size_t star1 = aMask.find(u'*');
  const bool split = stars && star1 != std::u16string_view::npos;
  if (split) {
    // At most two stars split the mask. Further ones stay in the third part and are compared
    // literally: "a*b*c*d" becomes "a", "b" and "c*d". The question mark works with or without bit
    // 3, as PartMatchesAt handles it.
    part1 = aMask.substr(0, star1);
    const std::size_t star2 = aMask.find(u'*', star1 + 1);
    if (star2 == std::u16string_view::npos) {
      part2 = aMask.substr(star1 + 1);
    } else {
      part2 = aMask.substr(star1 + 1, star2 - star1 - 1);
      part3 = aMask.substr(star2 + 1);
    }
  }
  if (anchored) {
    if (!split) {
      // Without stars the whole name; with a literal star in the mask the name may be longer.
      if (aMask.find(u'*') == std::u16string_view::npos && name.size() != aMask.size()) return false;
      return PartMatchesAt(aMask, name, 0);
    }
    if (!PartMatchesAt(part1, name, 0)) return false;
    // The extra 1 is the character the first star has to cover, so with "a*b" the search for b
    // begins at position 2.
    return FollowingPartsFound(name, part1.size() + 1, part2, part3);
  }
  std::size_t p1 = 0;
  // With a leading star the first part is empty and p1 stays 0, so the second part is sought from
  // position 1: "*b" finds "ab" but not "b". An empty unanchored mask matches every name.
  if (!part1.empty()) {
    p1 = FindPart(part1, name, 0);
    if (p1 == std::u16string_view::npos) return false;
  }
  return FollowingPartsFound(name, p1 + part1.size() + 1, part2, part3);
}

// The lists are read in parallel: the boolean property at position i says whether reference i is
// compared. Without references on both sides in equal number, or without properties on the search
// object, nothing matches.
bool MatchesSearchRefs(const TUniversalObject& aSearchObject, const TPropertyList_Short* aCandidateRefs) {
  const TPropertyList_Short* searchRefs = aSearchObject.Refs();
  if (!searchRefs || searchRefs->Count() == 0 || !aCandidateRefs || aCandidateRefs->Count() != searchRefs->Count() ||
      !aSearchObject.HasObjectProps())
    return false;
  // Negation applies to each position and not to the overall result: every selected pair must then
  // differ. With (1, 2) against (1, 3) and both selected, the plain test fails on the second pair
  // and the negated one on the first.
  const bool negate = aSearchObject.GetObjectStatusBit(8);
  const TPropertyList* selection = aSearchObject.Props();
  for (int i = 0; i < searchRefs->Count() && i < selection->Count(); ++i) {
    const auto* selected = dynamic_cast<const TPr_Boolean*>(selection->Get(i));
    // Positions without a boolean property, or with a false one, are not compared, and neither are
    // those beyond the shorter list. If nothing is selected the candidate matches, negated or not.
    if (!selected || !selected->Value_Boolean()) continue;
    const int compared = searchRefs->Get(i)->CompareValue(aCandidateRefs->Get(i));
    if (!negate && compared != 0) return false;
    if (negate && compared == 0) return false;
  }
  return true;
}

}  // namespace korvant
