#pragma once
// The slot array of the property lists: owned items in the first Count slots, spare slots behind
// them. It grows by 4 slots below 16 items and by 8 from 16 on; callers may reserve more.
// Up to 4 slots live inside the array itself: most objects carry a few properties, short values
// and references, and loading a file would otherwise allocate a slot block for each of those lists.

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "uniobject/NumberLists.h"
#include "uniobject/UniLoadPool.h"

namespace korvant {

template <class T>
class TPropertySlots {
 public:
  TPropertySlots() = default;
  ~TPropertySlots() { ReleaseStorage(FHeap, FHeapSize); }
  TPropertySlots(const TPropertySlots&) = delete;
  TPropertySlots& operator=(const TPropertySlots&) = delete;

  int Count() const { return FCount; }
  int Capacity() const { return FCapacity; }
  T* At(int aIndex) const { return Slot(aIndex).get(); }

  // Makes room for one more item; throws std::bad_alloc when it cannot.
  void GrowForOne() {
    if (Capacity() <= FCount) Resize(GrownCapacity(FCount));
  }
  // Room for aCount items beyond Count; throws std::bad_alloc when it cannot.
  void Reserve(int aCount) {
    if (Capacity() - FCount < aCount) Resize(static_cast<std::size_t>(FCount) + static_cast<std::size_t>(aCount));
  }
  T* Append(std::unique_ptr<T> aItem) {
    GrowForOne();
    Slot(FCount) = std::move(aItem);
    return At(FCount++);
  }
  // aIndex 0..Count; the items from aIndex on move up.
  T* InsertAt(int aIndex, std::unique_ptr<T> aItem) {
    GrowForOne();
    auto* first = Slots();
    Slot(FCount) = std::move(aItem);
    std::rotate(first + aIndex, first + FCount, first + FCount + 1);
    ++FCount;
    return At(aIndex);
  }
  std::unique_ptr<T> TakeAt(int aIndex) {
    auto item = std::move(Slot(aIndex));
    auto* first = Slots();
    std::rotate(first + aIndex, first + aIndex + 1, first + FCount);
    --FCount;
    return item;
  }
  std::unique_ptr<T> Replace(int aIndex, std::unique_ptr<T> aItem) {
    std::swap(Slot(aIndex), aItem);
    return aItem;
  }
  void MoveItem(int aCurIndex, int aNewIndex) {
    auto* first = Slots();
    if (aCurIndex < aNewIndex)
      std::rotate(first + aCurIndex, first + aCurIndex + 1, first + aNewIndex + 1);
    else if (aNewIndex < aCurIndex)
      std::rotate(first + aNewIndex, first + aCurIndex, first + aCurIndex + 1);
  }
  void Swap(int aIndex1, int aIndex2) {
    std::swap(Slot(aIndex1), Slot(aIndex2));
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
    for (int i = 0; i < FCount; ++i) items.push_back(std::move(Slot(i)));
    const int kept = std::max(0, std::min(4, Capacity() - 1));
    // Shrinking within the array's storage: no allocation for the kept slots.
    FCapacity = kept;
    FCount = 0;
    return items;
  }
  // The capacity becomes the count.
  void Trim() {
    Reallocate(static_cast<std::size_t>(FCount));
  }
  void DropAllSlots() {
    ReleaseAll();
    Reallocate(0);
  }
  // Frees the items in place, first to last: the end of an owner, which needs no hand-over.
  void FreeAll() {
    for (int i = 0; i < FCount; ++i) Slot(i).reset();
    FCount = 0;
    FCapacity = 0;
  }

 private:
  static constexpr std::size_t cInlineSlots = 4;
  using TSlot = std::unique_ptr<T>;

  TSlot* Slots() { return FHeap ? FHeap : FInline; }
  const TSlot* Slots() const { return FHeap ? FHeap : FInline; }
  TSlot& Slot(int aIndex) { return Slots()[aIndex]; }
  const TSlot& Slot(int aIndex) const { return Slots()[aIndex]; }
  std::size_t Storage() const { return FHeap ? FHeapSize : cInlineSlots; }
  // The capacity becomes aCapacity; the storage grows when it must and never shrinks here.
  void Resize(std::size_t aCapacity) {
    if (aCapacity > Storage()) Reallocate(aCapacity);
    FCapacity = static_cast<int>(aCapacity);
  }
  // Storage for exactly aCapacity slots (the inline ones when they suffice); the items move over.
  void Reallocate(std::size_t aCapacity) {
    TSlot* heap = aCapacity > cInlineSlots ? NewStorage(aCapacity) : nullptr;
    TSlot* target = heap ? heap : FInline;
    TSlot* source = Slots();
    if (target != source) std::move(source, source + FCount, target);
    ReleaseStorage(FHeap, FHeapSize);
    FHeap = heap;
    FHeapSize = heap ? aCapacity : 0;
    FCapacity = static_cast<int>(aCapacity);
  }
  // Slot storage is node storage: a list read from a file takes it from the load's blocks, like
  // its items.
  static TSlot* NewStorage(std::size_t aCount) {
    if (aCount > std::numeric_limits<std::size_t>::max() / sizeof(TSlot)) throw std::bad_alloc();
    auto* storage = static_cast<TSlot*>(UniNodeAllocate(aCount * sizeof(TSlot)));
    std::uninitialized_value_construct_n(storage, aCount);
    return storage;
  }
  static void ReleaseStorage(TSlot* aSlots, std::size_t aCount) noexcept {
    if (!aSlots) return;
    std::destroy_n(aSlots, aCount);
    UniNodeFree(aSlots);
  }

  // Slots at and behind Count are always empty, in whichever storage is in use.
  TSlot FInline[cInlineSlots];
  TSlot* FHeap = nullptr;
  std::size_t FHeapSize = 0;
  int FCapacity = 0;
  int FCount = 0;
};

}  // namespace korvant
