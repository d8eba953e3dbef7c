#pragma once
// TExtendedList: the generic, non-owning list of catalogue objects under every typed catalogue
// list. Items are references to objects owned by the mappers; a list never frees them. Typed
// lists derive from it and are handed out as std::shared_ptr; their queries build new lists.

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/KorvantAssert.h"
#include "core/MergeSort.h"

namespace korvant {

template <typename T>
class TExtendedList {
 public:
  using value_type = T*;
  using const_iterator = typename std::vector<T*>::const_iterator;

  TExtendedList() = default;
  TExtendedList(std::initializer_list<T*> items) {
    for (T* item : items) Add(item);
  }
  virtual ~TExtendedList() = default;

  // Catalogue lists never hold nil: a nil item is a programming error of the caller.
  void Add(T* item) {
    KORVANT_ASSERT(item != nullptr, "TExtendedList.Add: nil item");
    FItems.push_back(item);
  }
  // Removes the first occurrence (identity); false when the item is not in the list.
  bool Remove(const T* item) {
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end()) return false;
    FItems.erase(it);
    return true;
  }
  bool Contains(const T* item) const { return IndexOf(item) >= 0; }
  int IndexOf(const T* item) const {
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
  }
  void Clear() { FItems.clear(); }
  void AddRange(const TExtendedList& source) {
    // A copy first, so that adding a list to itself is safe.
    const std::vector<T*> items = source.FItems;
    FItems.insert(FItems.end(), items.begin(), items.end());
  }

  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  T* operator[](int index) const {
    KORVANT_ASSERT(index >= 0 && index < Count(), "TExtendedList: index out of range");
    return FItems[static_cast<std::size_t>(index)];
  }
  const std::vector<T*>& Items() const { return FItems; }
  const_iterator begin() const { return FItems.begin(); }
  const_iterator end() const { return FItems.end(); }

  // The first item; an empty list is a caller error.
  T* First() const {
    if (FItems.empty()) throw std::out_of_range("TExtendedList.First: the list is empty");
    return FItems.front();
  }
  T* FirstOrDefault() const { return FItems.empty() ? nullptr : FItems.front(); }
  template <typename Pred>
  T* FirstOrDefault(Pred pred) const {
    for (T* item : FItems)
      if (pred(item)) return item;
    return nullptr;
  }

  // Appends every item of `source`, in its order, that this list does not yet hold.
  void AddAllNew(const TExtendedList* source) {
    if (source == nullptr) return;
    const std::vector<T*> items = source->FItems;
    for (T* item : items)
      if (!Contains(item)) FItems.push_back(item);
  }
  template <typename L>
  void AddAllNew(const std::shared_ptr<L>& source) {
    AddAllNew(static_cast<const TExtendedList*>(source.get()));
  }
  void ForEach(const std::function<void(T*)>& aProc) const {
    const std::vector<T*> items = FItems;  // aProc may change this list
    for (T* item : items) aProc(item);
  }
  T* GetByID(int aID) const {
    return FirstOrDefault([aID](const T* item) { return item->ID == aID; });
  }

  // The items ordered by `compare` (<0, 0, >0); stable, safe for tolerant comparisons.
  template <typename Compare>
  std::vector<T*> Ordered(Compare compare) const {
    std::vector<T*> items = FItems;
    StableMergeSort(items, compare);
    return items;
  }

 protected:
  // A new list of the typed class L holding the items that satisfy `pred`, in list order.
  template <typename L, typename Pred>
  std::shared_ptr<L> Select(Pred pred) const {
    auto result = std::make_shared<L>();
    for (T* item : FItems)
      if (pred(item)) result->Add(item);
    return result;
  }
  // A new list of the typed class L holding all items ordered by `compare`.
  template <typename L, typename Compare>
  std::shared_ptr<L> Sorted(Compare compare) const {
    auto result = std::make_shared<L>();
    for (T* item : Ordered(compare)) result->Add(item);
    return result;
  }

 private:
  std::vector<T*> FItems;
};

}  // namespace korvant
