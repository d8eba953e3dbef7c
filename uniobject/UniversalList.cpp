#include "uniobject/UniversalList.h"

#include <new>

namespace korvant {

TUniversalList::~TUniversalList() {
  FListStatus = TUniListStatus::lsDestroying;
  Clear();
}

TUniversalObject* TUniversalList::Append(std::unique_ptr<TUniversalObject> aItem) {
  try {
    FSlots.GrowForOne();
  } catch (const std::bad_alloc& e) {
    ReportUniListError<EUniListError>(e.what());
    return nullptr;
  }
  aItem->FParentList = this;
  aItem->FInternListIndex = Count();
  return FSlots.Append(std::move(aItem));
}

TUniversalObject* TUniversalList::NewItem(std::int32_t aID, std::uint8_t aID2, std::int32_t aTypID,
                                          std::u16string_view aName) {
  const std::int32_t parentID = FParentObject ? FParentObject->ID() : 0;
  const std::uint8_t parentID2 = FParentObject ? FParentObject->ID2() : 0;
  return Append(std::make_unique<TUniversalObject>(aID, aID2, aTypID, parentID, parentID2, aName, this));
}

TUniversalObject* TUniversalList::Add(std::unique_ptr<TUniversalObject> aItem) {
  return aItem ? Append(std::move(aItem)) : nullptr;
}

TUniversalObject* TUniversalList::CopyItem(const TUniversalObject* aItemToCopy, bool aCopyProperties,
                                           bool aCopyChildLists, std::uint16_t aMaxChildLevel) {
  if (!aItemToCopy) return nullptr;
  TUniversalObject* item = Append(std::make_unique<TUniversalObject>(0, 0, 0, 0, 0, u"", this));
  if (item) item->Assign(*aItemToCopy, aCopyProperties, aCopyChildLists, aMaxChildLevel);
  return item;
}

bool TUniversalList::ReserveCapacity(int aNewItemCount_ToReserve) {
  if (aNewItemCount_ToReserve < 1) return false;
  try {
    FSlots.Reserve(aNewItemCount_ToReserve);
  } catch (const std::bad_alloc& e) {
    ReportUniListError<EUniListError>(e.what());
    return false;
  }
  return true;
}

void TUniversalList::RefreshIndexesFrom(int aIndex) {
  for (int i = aIndex; i < Count(); ++i) At(i)->FInternListIndex = i;
}

std::unique_ptr<TUniversalObject> TUniversalList::TakeAt(int aIndex) {
  auto item = FSlots.TakeAt(aIndex);
  RefreshIndexesFrom(aIndex);
  item->FParentList = nullptr;
  return item;
}

bool TUniversalList::Delete(int aIndex) {
  if (!CheckListIndex(aIndex, Count() - 1)) return false;
  TakeAt(aIndex).reset();
  return true;
}

std::unique_ptr<TUniversalObject> TUniversalList::Extract(int aIndex) {
  if (!CheckListIndex(aIndex, Count() - 1)) return nullptr;
  return TakeAt(aIndex);
}

int TUniversalList::Remove_Objekt(const TUniversalObject* aItem) {
  const int index = IndexOfObject(aItem);
  if (index >= 0) TakeAt(index).reset();
  return index;
}

void TUniversalList::Clear() { FSlots.ReleaseAll(); }

TUniversalObject* TUniversalList::Get(int aIndex) const {
  if (!CheckListIndex(aIndex, Count() - 1)) return nullptr;
  return At(aIndex);
}

int TUniversalList::IndexOfObject(const TUniversalObject* aUniObject) const {
  if (!aUniObject) return -1;
  const int hint = aUniObject->FInternListIndex;
  if (hint >= 0 && hint < Count() && At(hint) == aUniObject) return hint;
  const int index = FSlots.IndexOf(aUniObject);
  if (index >= 0) const_cast<TUniversalObject*>(aUniObject)->FInternListIndex = index;
  return index;
}

void TUniversalList::Assign(const TUniversalList* aSource, bool aOnlyOneLevel, bool aCopyProperties,
                            std::uint16_t aMaxChildLevel, bool aOnlyAppendNewItems) {
  if (aSource == this) return;
  if (!aOnlyAppendNewItems) Clear();
  if (!aSource || aSource->Count() == 0) return;
  if (Capacity() - Count() < aSource->Count()) ReserveCapacity(aSource->Count());
  const bool withChildren = !aOnlyOneLevel && aMaxChildLevel != 1;
  const std::uint16_t nextLevel = aMaxChildLevel > 1 ? static_cast<std::uint16_t>(aMaxChildLevel - 1) : 0;
  for (int i = 0; i < aSource->Count(); ++i) CopyItem(aSource->At(i), aCopyProperties, withChildren, nextLevel);
}

bool TUniversalList::HasListChanges(TSearchTyp aSearchTyp, bool aTestChildLists) const {
  for (int i = 0; i < Count(); ++i)
    if (At(i)->HasObjectChanges(aSearchTyp, aTestChildLists, aTestChildLists)) return true;
  return false;
}

bool TUniversalList::HasListServerInfo(TServerInfos aServerInfos, bool aTestChildLists) const {
  for (int i = 0; i < Count(); ++i)
    if (At(i)->HasObjectServerInfo(aServerInfos, aTestChildLists, aTestChildLists)) return true;
  return false;
}

int TUniversalList::GetSaveSize() const {
  // The section's frame: tags, time stamp, update number, protection flag, assignment number, count.
  int size = 21;
  for (int i = 0; i < Count(); ++i) size += At(i)->GetSaveSize();
  return size;
}

}  // namespace korvant
