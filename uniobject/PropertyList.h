#pragma once
// The property list a universal object holds as its Props: creation by kind, lookups by ID and
// name, order, change tracking and the list's section in the framework's images. The list owns
// its properties; the slot array grows in steps of 4 (8 from 16 items on), kept apart from Count.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "uniobject/PropertyObject.h"
#include "uniobject/PropertySlots.h"

namespace korvant {

class TPropertyList {
 public:
  // True when aItem1 must stand behind aItem2.
  using TPropCustomSortProc = bool (*)(const TPropertyObject* aItem1, const TPropertyObject* aItem2);

  explicit TPropertyList(TUniversalObject* aParentObject = nullptr) : FParentObject(aParentObject) {}
  ~TPropertyList();
  TPropertyList(const TPropertyList&) = delete;
  TPropertyList& operator=(const TPropertyList&) = delete;

  int Count() const { return FSlots.Count(); }
  int Capacity() const { return FSlots.Capacity(); }
  TUniversalObject* ParentObject() const { return FParentObject; }

  // Frees every item, then forgets them as ClearListOnly does.
  void Clear();
  // Hands every item to the caller; the slot array keeps min(4, slots - 1) slots.
  std::vector<std::unique_ptr<TPropertyObject>> ClearListOnly();
  bool ReserveCapacity(int aNewItemCount_ToReserve);
  void ResetCapacity();
  // The capacity becomes the count; the items stay.
  void TrimCapacity() { FSlots.Trim(); }

  // A new property of the kind, owned by the list; nullptr when the kind creates nothing or fails.
  TPropertyObject* NewItem(std::int32_t aID, std::u16string_view aName, TPropertyKind aKind);
  TPropertyObject* Add(std::unique_ptr<TPropertyObject> aItem);
  // A new property of the source's kind with the source's definition and value.
  TPropertyObject* CopyItem(const TPropertyObject* aItemToCopy);
  TPropertyObject* AddOrUpdate(const TPropertyObject* aItem);
  void UpdateWithOtherList(const TPropertyList& aListWithNews);

  // Removes and frees the item; false (reported) for a bad index.
  bool Delete(int aIndex);
  // Removes the item and hands it to the caller; nullptr (reported) for a bad index.
  std::unique_ptr<TPropertyObject> Extract(int aIndex);
  // Former index, -1 when absent; the item is freed.
  int Remove_ByProperty(const TPropertyObject* aItem);
  int Remove_ByName(std::u16string_view aItem_Name);
  int Remove_ByID(std::int32_t aID);
  void Move(int aCurIndex, int aNewIndex);
  TPropertyObject* Get(int aIndex) const;
  TPropertyObject* operator[](int aIndex) const { return Get(aIndex); }
  // Replaces the item, which is freed; the list owns aItem from then on.
  void Put(int aIndex, std::unique_ptr<TPropertyObject> aItem);

  int IndexOfProperty(const TPropertyObject* aItem) const;
  int IndexOfID(std::int32_t aID) const;
  // Names compare case-insensitively in the ASCII range only.
  int IndexOfName(std::u16string_view aItem_Name) const;
  int CountOfNames(std::u16string_view aItem_Name) const;
  TPropertyObject* SearchProperty(std::int32_t aID) const;
  // Names compare with Latin-1 case folding.
  TPropertyObject* SearchPropertyByName(std::u16string_view aPropName) const;
  std::int32_t FindNextFreeID(std::int32_t aStartID) const;
  std::u16string FindName_AlsEindeutig(std::u16string_view aCurName) const;
  // 0 when the property is missing or of another family.
  std::int32_t GetIntegerValueByPropertyName(std::u16string_view aName) const;
  double GetDoubleValueByPropertyName(std::u16string_view aName) const;
  int MaxPropSortOrder() const;
  TDateTime MaxItemDate() const;

  static void Assign(TPropertyObject& aDestination, const TPropertyObject& aSource) { aDestination.Assign(aSource); }
  void Assign(const TPropertyList& aSource);

  void CustomSort(TPropCustomSortProc aProc);
  void SortOrderSort();
  void AlphaSort_ByPropertyNames(bool aA_to_Z);
  void ConditionSort();
  bool IsPropertyToView_ByCondition(int aPropIndex, bool aIsTypProperty) const;
  int CountOfPropViewObjects() const;

  void GetListWithChanges(TPropertyList& aDestination, TSearchTyp aSearchTyp) const;
  void SetAllProps_Status_Changed();
  bool HasListChanges(TSearchTyp aSearchTyp) const;
  bool HasListServerInfo(TServerInfos aServerInfos) const;

  int GetSaveSize() const;
  // Tag 5, the count, every record, tag 6.
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const;
  // Reads the section after its tag 5. A damaged section is reported and leaves the list empty;
  // the answer is false then.
  bool LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion);

 private:
  TPropertyObject* Append(std::unique_ptr<TPropertyObject> aItem);
  std::unique_ptr<TPropertyObject> TakeAt(int aIndex);
  std::unique_ptr<TPropertyObject> CreatePropertyByKind(std::int32_t aID, std::u16string_view aName,
                                                        TPropertyKind aKind);
  void ReadSection(TUniMemoryStream& aStream, int aVersion);
  TPropertyObject* At(int aIndex) const { return FSlots.At(aIndex); }

  TUniversalObject* FParentObject = nullptr;
  TPropertySlots<TPropertyObject> FSlots;
};

}  // namespace korvant
