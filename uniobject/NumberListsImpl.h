/*
 * Implements a growable array of numbers with optional sorting and refusal of duplicates, and its
 * image in a stream. A new number goes through AddAtEnd, which stores it behind the last item
 * without counting it; NewItem and Insert then raise FCount, call NewItemAdded and see to the
 * place. FItems is sized to the capacity, so only indexes below FCount hold list items.
 */
#pragma once
// Member templates of the one-dimensional number lists (included by NumberLists.h).

#include <algorithm>
#include <new>
#include <utility>

#include "uniobject/ShellSort.h"

namespace korvant {

template <class T>
T TNumberList<T>::Get(int aIndex) const {
  if (!CheckListIndex(aIndex, FCount - 1)) return T{};
  return FItems[static_cast<std::size_t>(aIndex)];
}

template <class T>
void TNumberList<T>::Put(int aIndex, const T& aItem) {
  if (!CheckListIndex(aIndex, FCount - 1)) return;
  FItems[static_cast<std::size_t>(aIndex)] = aItem;
  Changed();
}

template <class T>
bool TNumberList<T>::AddAtEnd(const T& aItem) {
  // Duplicates are judged by Traits::Key alone, and before any growth, so a refused item costs no
  // memory.
  if (!FDuplicates && IndexOfKey(Traits::Key(aItem)) >= 0) return false;
  if (Capacity() <= FCount) {
    try {
      FItems.resize(static_cast<std::size_t>(GrownCapacity(FCount)));
    } catch (const std::bad_alloc& e) {
      ReportUniListError<EUniListError>(e.what());
      return false;
    }
  }
  FItems[static_cast<std::size_t>(FCount)] = aItem;
  // The change signal comes with the store, before the count has grown.
  Changed();
  return true;
}

template <class T>
bool TNumberList<T>::NewItem(const T& aItem) {
  if (!AddAtEnd(aItem)) return false;
  ++FCount;
  NewItemAdded(FCount - 1);
  if (FSorted && FCount >= 2) {
    const KeyType key = Traits::Key(aItem);
    // The new item is part of the scan but cannot exceed its own key; without a greater key it
    // stays last. With 2, 5, 9 and a new 5, the first greater key is 9 at index 2, which gives 2,
    // 5, 5, 9.
    for (int i = 0; i < FCount; ++i) {
      if (Traits::Key(FItems[static_cast<std::size_t>(i)]) > key) {
        Move(FCount - 1, i);  // equal keys keep their order of arrival
        break;
      }
    }
  }
  return true;
}

template <class T>
bool TNumberList<T>::Insert(int aIndex, const T& aItem) {
  if (FSorted) return NewItem(aItem);
  if (!CheckListIndex(aIndex, FCount)) return false;
  if (!AddAtEnd(aItem)) return false;
  if (aIndex < FCount) {
    // AddAtEnd has already made slot FCount usable, so the shift stays inside FItems. It runs
    // downward so that no number is overwritten before it is copied: 9 inserted at index 1 into 5,
    // 6, 7 gives 5, 9, 6, 7.
    for (int i = FCount; i > aIndex; --i)
      FItems[static_cast<std::size_t>(i)] = FItems[static_cast<std::size_t>(i - 1)];
    FItems[static_cast<std::size_t>(aIndex)] = aItem;
  }
  ++FCount;
  // The last index is passed, also when the number went to a lower one.
  NewItemAdded(FCount - 1);
  return true;
}

template <class T>
bool TNumberList<T>::Delete(int aIndex) {
  if (!CheckListIndex(aIndex, FCount - 1)) return false;
  // The hook is asked while the list is still whole; a refusal leaves it unchanged.
  if (!AllowDelete(aIndex)) return false;
  for (int i = aIndex; i < FCount - 1; ++i)
    FItems[static_cast<std::size_t>(i)] = FItems[static_cast<std::size_t>(i + 1)];
  --FCount;
  Changed();
  return true;
}

template <class T>
void TNumberList<T>::Exchange(int aIndex1, int aIndex2) {
  if (!CheckListIndex(aIndex1, FCount - 1) || !CheckListIndex(aIndex2, FCount - 1)) return;
  std::swap(FItems[static_cast<std::size_t>(aIndex1)], FItems[static_cast<std::size_t>(aIndex2)]);
  Changed();
}

template <class T>
void TNumberList<T>::Move(int aCurIndex, int aNewIndex) {
  if (aCurIndex == aNewIndex) return;
  if (!CheckListIndex(aCurIndex, FCount - 1) || !CheckListIndex(aNewIndex, FCount - 1)) return;
  const T item = FItems[static_cast<std::size_t>(aCurIndex)];
  if (aCurIndex < aNewIndex) {
    for (int i = aCurIndex; i < aNewIndex; ++i)
      FItems[static_cast<std::size_t>(i)] = FItems[static_cast<std::size_t>(i + 1)];
  } else {
    for (int i = aCurIndex; i > aNewIndex; --i)
      FItems[static_cast<std::size_t>(i)] = FItems[static_cast<std::size_t>(i - 1)];
  }
  FItems[static_cast<std::size_t>(aNewIndex)] = item;
  Changed();
}

template <class T>
bool TNumberList<T>::ReserveCapacity(int aNewItemCount_ToReserve) {
  if (aNewItemCount_ToReserve <= 0) return false;
  // Only the free slots count towards the request, so a list with enough spare room is not
  // resized.
  if (Capacity() - FCount >= aNewItemCount_ToReserve) return true;
  try {
    FItems.resize(static_cast<std::size_t>(FCount) + static_cast<std::size_t>(aNewItemCount_ToReserve));
  } catch (const std::bad_alloc& e) {
    ReportUniListError<EUniListError>(e.what());
    return false;
  }
  return true;
}

template <class T>
void TNumberList<T>::ResetAllCapacity() {
  if (Capacity() > FCount) FItems.resize(static_cast<std::size_t>(FCount));
}

template <class T>
int TNumberList<T>::CapacityAfterClear() const {
  // A cleared list keeps at most 4 slots and fewer than it had: a capacity of 10 becomes 4, 3
  // becomes 2, and 0 gives -1, which the next line raises to 0.
  const int smaller = std::min(4, Capacity() - 1);
  return smaller < 0 ? 0 : smaller;
}

template <class T>
void TNumberList<T>::Clear() {
  // The hook runs before FCount drops, so each item can still be reached by its index.
  for (int i = 0; i < FCount; ++i) Deleting(i);
  FCount = 0;
  FItems.resize(static_cast<std::size_t>(CapacityAfterClear()));
}

template <class T>
int TNumberList<T>::IndexOfKey(KeyType aKey) const {
  for (int i = 0; i < FCount; ++i)
    if (Traits::Key(FItems[static_cast<std::size_t>(i)]) == aKey) return i;
  return -1;
}

template <class T>
template <class SetKey>
bool TNumberList<T>::ReplaceKey(KeyType aOld, KeyType aNew, SetKey&& aSetKey) {
  if (aOld == aNew) return false;
  int index = IndexOfKey(aOld);
  if (index < 0) return false;
  // Each pass must take away one occurrence of aOld, so aSetKey has to store aNew as the key;
  // otherwise the same index would be found for ever.
  while (index >= 0) {
    aSetKey(FItems[static_cast<std::size_t>(index)], aNew);
    Changed();
    index = IndexOfKey(aOld);
  }
  return true;
}

template <class T>
void TNumberList<T>::DeleteAllDuplicates() {
  for (int i = FCount - 1; i >= 0; --i) {
    const int first = IndexOfKey(Traits::Key(FItems[static_cast<std::size_t>(i)]));
    // Only a later occurrence is deleted, so 4, 7, 4, 4 becomes 4, 7. A key that does not equal
    // itself, such as a NaN, gives -1 and is left alone.
    if (first >= 0 && first < i) Delete(i);
  }
}

template <class T>
void TNumberList<T>::AssignFrom(const TNumberList<T>* aSource) {
  BeginLoad();
  Clear();
  if (aSource != nullptr) {
    ReserveCapacity(aSource->FCount);
    // NewItem applies this list's own sorting and duplicate rules to the incoming numbers.
    for (int i = 0; i < aSource->FCount; ++i) NewItem(aSource->FItems[static_cast<std::size_t>(i)]);
  }
  EndLoad();
}

template <class T>
template <class OutOfOrder>
void TNumberList<T>::SortBy(OutOfOrder&& aOutOfOrder) {
  ShellSort(
      FCount,
      [&](int j, int k) { return aOutOfOrder(FItems[static_cast<std::size_t>(j)], FItems[static_cast<std::size_t>(k)]); },
      [&](int j, int k) { std::swap(FItems[static_cast<std::size_t>(j)], FItems[static_cast<std::size_t>(k)]); });
}

template <class T>
void TNumberList<T>::SaveTo_MemoryStream(TUniMemoryStream& aStream, bool aSetStreamSizeBeforeStart) const {
  if (aSetStreamSizeBeforeStart) aStream.SetSize(aStream.Size() + static_cast<std::size_t>(GetSaveSize()));
  aStream.WriteByte(ListTag());
  aStream.WriteInt32(FCount);
  for (int i = 0; i < FCount; ++i) Traits::Write(aStream, FItems[static_cast<std::size_t>(i)]);
}

template <class T>
void TNumberList<T>::DoLoadFrom_MemoryStream(TUniMemoryStream& aStream) {
  const std::int32_t count = aStream.ReadInt32();
  // A stored count is believed only as far as the bytes behind it reach.
  aStream.RequireItems(count, Traits::ImageSize);
  ReserveCapacity(count);
  // Items are appended through NewItem, which may refuse or reorder them, so the stored count is
  // an upper limit for what is added.
  for (std::int32_t i = 0; i < count; ++i) NewItem(Traits::Read(aStream));
}

}  // namespace korvant
