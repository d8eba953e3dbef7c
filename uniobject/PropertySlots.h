#pragma once
// The slot array of the property lists: owned items in the first Count slots, spare slots behind
// them. It grows by 4 slots below 16 items and by 8 from 16 on; callers may reserve more.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "uniobject/NumberLists.h"

namespace korvant {

template <class T>
class TPropertySlots {
 public:
  int Count() const { return FCount; }
  int Capacity() const { return static_cast<int>(FItems.size()); }
  T* At(int aIndex) const { return FItems[static_cast<std::size_t>(aIndex)].get(); }

  // Makes room for one more item; throws std::bad_alloc when it cannot.
  void GrowForOne() {
    if (Capacity() <= FCount) FItems.resize(static_cast<std::size_t>(GrownCapacity(FCount)));
  }
  // Room for aCount items beyond Count; throws std::bad_alloc when it cannot.
  void Reserve(int aCount) {
    if (Capacity() - FCount < aCount) FItems.resize(static_cast<std::size_t>(FCount) + static_cast<std::size_t>(aCount));
  }
  T* Append(std::unique_ptr<T> aItem) {
    GrowForOne();
    FItems[static_cast<std::size_t>(FCount)] = std::move(aItem);
    return At(FCount++);
  }
  // aIndex 0..Count; the items from aIndex on move up.
  T* InsertAt(int aIndex, std::unique_ptr<T> aItem) {
    GrowForOne();
    auto first = FItems.begin();
    FItems[static_cast<std::size_t>(FCount)] = std::move(aItem);
    std::rotate(first + aIndex, first + FCount, first + FCount + 1);
    ++FCount;
    return At(aIndex);
  }
  std::unique_ptr<T> TakeAt(int aIndex) {
    auto item = std::move(FItems[static_cast<std::size_t>(aIndex)]);
    auto first = FItems.begin();
    std::rotate(first + aIndex, first + aIndex + 1, first + FCount);
    --FCount;
    return item;
  }
  std::unique_ptr<T> Replace(int aIndex, std::unique_ptr<T> aItem) {
    std::swap(FItems[static_cast<std::size_t>(aIndex)], aItem);
    return aItem;
  }
  void MoveItem(int aCurIndex, int aNewIndex) {
    auto first = FItems.begin();
    if (aCurIndex < aNewIndex)
      std::rotate(first + aCurIndex, first + aCurIndex + 1, first + aNewIndex + 1);
    else if (aNewIndex < aCurIndex)
      std::rotate(first + aNewIndex, first + aCurIndex, first + aCurIndex + 1);
  }
  void Swap(int aIndex1, int aIndex2) {
    std::swap(FItems[static_cast<std::size_t>(aIndex1)], FItems[static_cast<std::size_t>(aIndex2)]);
  }
  int IndexOf(const T* aItem) const {
    for (int i = 0; i < FCount; ++i)
      if (At(i) == aItem) return i;
    return -1;
  }
  // Hands every item over; the array keeps min(4, slots - 1) slots, never below 0.
  std::vector<std::unique_ptr<T>> ReleaseAll() {
    std::vector<std::unique_ptr<T>> items;
    items.reserve(static_cast<std::size_t>(FCount));
    for (int i = 0; i < FCount; ++i) items.push_back(std::move(FItems[static_cast<std::size_t>(i)]));
    const int kept = std::max(0, std::min(4, Capacity() - 1));
    // Shrinking within the array's storage: no allocation for the kept slots.
    FItems.resize(static_cast<std::size_t>(kept));
    FCount = 0;
    return items;
  }
  // The capacity becomes the count.
  void Trim() {
    FItems.resize(static_cast<std::size_t>(FCount));
    FItems.shrink_to_fit();
  }
  void DropAllSlots() {
    ReleaseAll();
    FItems.clear();
    FItems.shrink_to_fit();
  }
  // Frees the items in place, first to last: the end of an owner, which needs no hand-over.
  void FreeAll() {
    for (int i = 0; i < FCount; ++i) FItems[static_cast<std::size_t>(i)].reset();
    FCount = 0;
    FItems.clear();
  }

 private:
  std::vector<std::unique_ptr<T>> FItems;  // its length is the capacity
  int FCount = 0;
};

}  // namespace korvant
