#pragma once
// A small list of objects that owns its items or only refers to them, the base of the
// manifest's lists, the update-script collections and the service's program collection.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvant {

template <class T>
class TEncapsulatedObjectList {
 public:
  explicit TEncapsulatedObjectList(bool aOwnsObjects) : FOwnsObjects(aOwnsObjects) {}
  virtual ~TEncapsulatedObjectList() { Clear(); }
  TEncapsulatedObjectList(const TEncapsulatedObjectList&) = delete;
  TEncapsulatedObjectList& operator=(const TEncapsulatedObjectList&) = delete;

  bool OwnsObjects() const { return FOwnsObjects; }
  std::size_t Count() const { return FList.size(); }
  bool IsEmpty() const { return FList.empty(); }

  // Raises std::out_of_range for an index outside the list.
  T* Items(std::size_t aIndex) const {
    CheckIndex(aIndex);
    return FList[aIndex];
  }
  // Replaces the item at the index; an owning list frees the item it replaces.
  void SetItems(std::size_t aIndex, std::unique_ptr<T> aItem) {
    CheckIndex(aIndex);
    T* old = FList[aIndex];
    FList[aIndex] = aItem.release();
    if (FOwnsObjects && old != FList[aIndex]) delete old;
  }
  // Appends; an owning list takes the item over.
  T* Add(std::unique_ptr<T> aItem) {
    FList.push_back(nullptr);
    FList.back() = aItem.release();
    return FList.back();
  }
  // Appends an item the list does not own (only for lists that own nothing).
  T* AddRef(T* aItem) {
    if (FOwnsObjects) throw std::logic_error("TEncapsulatedObjectList.AddRef: the list owns its items");
    FList.push_back(aItem);
    return aItem;
  }

  void Clear() {
    std::vector<T*> items;
    items.swap(FList);
    if (FOwnsObjects)
      for (T* item : items) delete item;
  }
  // Removes the first occurrence (freeing it when owning); nothing when absent.
  void Remove(const T* aItem) {
    for (auto it = FList.begin(); it != FList.end(); ++it) {
      if (*it != aItem) continue;
      T* item = *it;
      FList.erase(it);
      if (FOwnsObjects) delete item;
      return;
    }
  }
  T* FirstOrNil() const { return FList.empty() ? nullptr : FList.front(); }

  typename std::vector<T*>::const_iterator begin() const { return FList.begin(); }
  typename std::vector<T*>::const_iterator end() const { return FList.end(); }

 protected:
  // The items in order, for reordering in place (sorting) by a derived list.
  std::vector<T*>& RawList() { return FList; }

 private:
  void CheckIndex(std::size_t aIndex) const {
    if (aIndex >= FList.size())
      throw std::out_of_range("List index out of bounds (" + std::to_string(aIndex) + ")");
  }

  bool FOwnsObjects;
  std::vector<T*> FList;
};

}  // namespace korvant
