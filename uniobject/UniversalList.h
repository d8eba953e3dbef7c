#pragma once
// The universal list as an owning container of universal objects: it keeps them in order, gives
// them their parent list and parent IDs, removes and frees them, and copies whole trees. Searches,
// sorting, merging and the list's images build on this container.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "uniobject/PropertySlots.h"
#include "uniobject/UniversalObject.h"

namespace korvant {

class TUniversalList {
 public:
  explicit TUniversalList(TUniversalObject* aParentObject = nullptr) : FParentObject(aParentObject) {}
  ~TUniversalList();
  TUniversalList(const TUniversalList&) = delete;
  TUniversalList& operator=(const TUniversalList&) = delete;

  TUniversalObject* ParentObject() const { return FParentObject; }
  void SetParentObject(TUniversalObject* aValue) { FParentObject = aValue; }
  int Count() const { return FSlots.Count(); }
  int Capacity() const { return FSlots.Capacity(); }
  TUniListStatus ListStatus() const { return FListStatus; }

  // A new object with this list as parent list and the parent object's IDs as parent IDs.
  TUniversalObject* NewItem(std::int32_t aID, std::uint8_t aID2, std::int32_t aTypID, std::u16string_view aName);
  // Appends the object, which the list owns from then on.
  TUniversalObject* Add(std::unique_ptr<TUniversalObject> aItem);
  // A new object that takes over the source by Assign.
  TUniversalObject* CopyItem(const TUniversalObject* aItemToCopy, bool aCopyProperties, bool aCopyChildLists,
                             std::uint16_t aMaxChildLevel);
  bool ReserveCapacity(int aNewItemCount_ToReserve);
  // Removes and frees the object; false (reported) for a bad index.
  bool Delete(int aIndex);
  // Removes the object and hands it to the caller.
  std::unique_ptr<TUniversalObject> Extract(int aIndex);
  // The former index, -1 when absent; the object is freed.
  int Remove_Objekt(const TUniversalObject* aItem);
  void Clear();
  TUniversalObject* Get(int aIndex) const;
  TUniversalObject* operator[](int aIndex) const { return Get(aIndex); }
  // The cached index when it still holds, else a search that refreshes it.
  int IndexOfObject(const TUniversalObject* aUniObject) const;

  // Clears (unless only appending), then copies every object of the source with its tree down to
  // aMaxChildLevel levels (0: all); one level only with aOnlyOneLevel.
  void Assign(const TUniversalList* aSource, bool aOnlyOneLevel, bool aCopyProperties, std::uint16_t aMaxChildLevel,
              bool aOnlyAppendNewItems);
  bool HasListChanges(TSearchTyp aSearchTyp, bool aTestChildLists) const;
  bool HasListServerInfo(TServerInfos aServerInfos, bool aTestChildLists) const;
  int GetSaveSize() const;

 private:
  TUniversalObject* Append(std::unique_ptr<TUniversalObject> aItem);
  std::unique_ptr<TUniversalObject> TakeAt(int aIndex);
  void RefreshIndexesFrom(int aIndex);
  TUniversalObject* At(int aIndex) const { return FSlots.At(aIndex); }

  TUniversalObject* FParentObject = nullptr;
  TPropertySlots<TUniversalObject> FSlots;
  TUniListStatus FListStatus = TUniListStatus::lsReady;
};

}  // namespace korvant
