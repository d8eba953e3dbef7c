#pragma once
// The growable collections under the expression parser: an owning one, a non-owning one and a
// sorted one with binary search. They hold plain pointers because ownership is the collection's
// policy (FreeItem), not the element's type; copying is disabled so no item is freed twice.

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/KorvantAssert.h"

namespace korvant {

template <typename T>
class TOCollection {
 public:
  explicit TOCollection(std::size_t ACapacity = 0) { FItems.reserve(ACapacity); }
  virtual ~TOCollection() { FreeAll(); }
  TOCollection(const TOCollection&) = delete;
  TOCollection& operator=(const TOCollection&) = delete;

  std::size_t Count() const { return FItems.size(); }
  bool Empty() const { return FItems.empty(); }
  T* At(std::size_t Index) const {
    KORVANT_ASSERT(Index < FItems.size(), "collection index out of range");
    return FItems[Index];
  }
  T* operator[](std::size_t Index) const { return At(Index); }
  const std::vector<T*>& Items() const { return FItems; }

  // Appends; the collection takes the item under its ownership policy.
  void Insert(T* Item) { FItems.push_back(Item); }
  void AtInsert(std::size_t Index, T* Item) {
    KORVANT_ASSERT(Index <= FItems.size(), "collection insert index out of range");
    FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(Index), Item);
  }
  void AtPut(std::size_t Index, T* Item) {
    KORVANT_ASSERT(Index < FItems.size(), "collection index out of range");
    FItems[Index] = Item;
  }
  // Removes without freeing.
  void AtDelete(std::size_t Index) {
    KORVANT_ASSERT(Index < FItems.size(), "collection index out of range");
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(Index));
  }
  void DeleteAll() { FItems.clear(); }
  // Position of the identical reference, -1 when absent.
  virtual std::ptrdiff_t IndexOf(const T* Item) const {
    for (std::size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i] == Item) return static_cast<std::ptrdiff_t>(i);
    return -1;
  }

  virtual void FreeItem(T* Item) { delete Item; }
  void AtFree(std::size_t Index) {
    T* item = At(Index);
    AtDelete(Index);
    FreeItem(item);
  }
  void DoFree(T* Item) {
    const std::ptrdiff_t index = IndexOf(Item);
    if (index >= 0) AtFree(static_cast<std::size_t>(index));
  }
  // The list is emptied before the items are freed, so it ends empty whatever a free does.
  void FreeAll() {
    std::vector<T*> items;
    items.swap(FItems);
    for (T* item : items) FreeItem(item);
  }

 protected:
  std::vector<T*> FItems;
};

template <typename T>
class TNoOwnerCollection : public TOCollection<T> {
 public:
  using TOCollection<T>::TOCollection;
  // The base destructor cannot reach the override below, so the references go first.
  ~TNoOwnerCollection() override { this->DeleteAll(); }
  void FreeItem(T*) override {}
};

// Kept in key order; TKey is what KeyOf gives and Compare takes.
template <typename T, typename TKey = const T*>
class TSortedCollection : public TOCollection<T> {
 public:
  using TOCollection<T>::TOCollection;

  bool Duplicates = false;

  virtual int Compare(TKey Key1, TKey Key2) const = 0;

  std::ptrdiff_t IndexOf(const T* Item) const override {
    std::size_t index = 0;
    if (!Search(KeyOf(Item), index)) return -1;
    if (Duplicates)
      while (index < this->FItems.size() && this->FItems[index] != Item) ++index;
    if (index < this->FItems.size() && this->FItems[index] == Item)
      return static_cast<std::ptrdiff_t>(index);
    return -1;
  }

  // Inserts at the key's place. Without Duplicates an item whose key is present is not added:
  // it is freed under the ownership policy and false is returned.
  virtual bool Add(T* Item) {
    std::size_t index = 0;
    if (Search(KeyOf(Item), index) && !Duplicates) {
      this->FreeItem(Item);
      return false;
    }
    this->AtInsert(index, Item);
    return true;
  }

  // Takes a present item of the same key out of the list (not freed: the caller gets it back)
  // and adds the new one.
  virtual T* AddReplace(T* Item) {
    T* removed = nullptr;
    std::size_t index = 0;
    if (Search(KeyOf(Item), index)) {
      removed = this->FItems[index];
      this->AtDelete(index);
    }
    Add(Item);
    return removed;
  }

  virtual TKey KeyOf(const T* Item) const {
    if constexpr (std::is_convertible_v<const T*, TKey>) {
      return Item;
    } else {
      KORVANT_ASSERT(false, "KeyOf must be overridden for this key type");
      return TKey{};
    }
  }

  // Binary search; Index is the match (the first one without Duplicates) or the insertion point.
  virtual bool Search(TKey Key, std::size_t& Index) const {
    std::ptrdiff_t lo = 0;
    std::ptrdiff_t hi = static_cast<std::ptrdiff_t>(this->FItems.size()) - 1;
    bool found = false;
    while (lo <= hi) {
      const std::ptrdiff_t mid = lo + (hi - lo) / 2;
      const int c = Compare(KeyOf(this->FItems[static_cast<std::size_t>(mid)]), Key);
      if (c < 0) {
        lo = mid + 1;
      } else {
        hi = mid - 1;
        if (c == 0) {
          found = true;
          if (!Duplicates) lo = mid;
        }
      }
    }
    Index = static_cast<std::size_t>(lo);
    return found;
  }
};

}  // namespace korvant
