/*
 * Wraps one std::vector and addresses it by signed int index, testing a position before casting it
 * to the vector's unsigned index. Both operator[] overloads, Delete and Exchange go through
 * CheckIndex, while Items, SetItems, First and Last reach it through operator[]. The iterators and
 * ToVector expose the storage directly, so a call that reallocates it invalidates them.
 */
#pragma once
// A growable list of values with checked indexing, the common base of the point lists and the
// polygon. Clear keeps the storage, so a list that is refilled over and over stops allocating.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "core/MergeSort.h"

namespace korvant {

template <typename T>
class TValueList {
 public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;
  using iterator = typename std::vector<T>::iterator;

  TValueList() = default;
  TValueList(std::initializer_list<T> items) : FItems(items) {}
  explicit TValueList(std::vector<T> items) : FItems(std::move(items)) {}

  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  int Capacity() const { return static_cast<int>(FItems.capacity()); }
  // A capacity below Count cuts the list first.
  void SetCapacity(int aCapacity) {
    if (aCapacity < 0) throw std::out_of_range("Argument out of range");
    const auto n = static_cast<std::size_t>(aCapacity);
    // Cutting first lets the copy below fit into n slots: with 10 items and a capacity of 4, items
    // 4 to 9 are dropped here.
    if (n < FItems.size()) FItems.resize(n);
    if (n > FItems.capacity()) {
      FItems.reserve(n);
    } else if (n < FItems.capacity()) {
      // reserve never lowers a vector's capacity, so shrinking copies the items into a new vector
      // and swaps it in; the old storage is freed when smaller goes out of scope.
      std::vector<T> smaller;
      smaller.reserve(n);
      smaller.assign(FItems.begin(), FItems.end());
      FItems.swap(smaller);
    }
  }

  int Add(const T& aItem) {
    FItems.push_back(aItem);
    return Count() - 1;
  }
  template <typename Range>
  void AddRange(const Range& aItems) {
    FItems.insert(FItems.end(), std::begin(aItems), std::end(aItems));
  }
  void Insert(int aIndex, const T& aItem) {
    // Unlike CheckIndex, this accepts aIndex equal to Count(), which appends.
    if (aIndex < 0 || aIndex > Count()) throw std::out_of_range("Argument out of range");
    FItems.insert(FItems.begin() + aIndex, aItem);
  }
  void Delete(int aIndex) {
    CheckIndex(aIndex);
    FItems.erase(FItems.begin() + aIndex);
  }
  void Clear() { FItems.clear(); }
  void Exchange(int aIndex1, int aIndex2) {
    CheckIndex(aIndex1);
    // Both indices are checked before the swap, so a bad second index leaves the list unchanged.
    CheckIndex(aIndex2);
    std::swap(FItems[static_cast<std::size_t>(aIndex1)], FItems[static_cast<std::size_t>(aIndex2)]);
  }
  void Reverse() { std::reverse(FItems.begin(), FItems.end()); }

  // Checked access: a bad index raises std::out_of_range.
  const T& operator[](int aIndex) const {
    CheckIndex(aIndex);
    return FItems[static_cast<std::size_t>(aIndex)];
  }
  T& operator[](int aIndex) {
    CheckIndex(aIndex);
    return FItems[static_cast<std::size_t>(aIndex)];
  }
  const T& Items(int aIndex) const { return (*this)[aIndex]; }
  void SetItems(int aIndex, const T& aItem) { (*this)[aIndex] = aItem; }
  const T& First() const { return (*this)[0]; }
  // An empty list gives index -1, which CheckIndex rejects, so Last throws just as First does for
  // index 0.
  const T& Last() const { return (*this)[Count() - 1]; }

  // compare returns <0, 0 or >0; tolerant comparators are fine (stable merge sort).
  template <typename Compare>
  void Sort(Compare compare) {
    StableMergeSort(FItems, compare);
  }

  const_iterator begin() const { return FItems.begin(); }
  const_iterator end() const { return FItems.end(); }
  iterator begin() { return FItems.begin(); }
  iterator end() { return FItems.end(); }

  // The reference follows later changes to the list; ToArray returns an independent copy.
  const std::vector<T>& ToVector() const { return FItems; }
  std::vector<T> ToArray() const { return FItems; }

 protected:
  void CheckIndex(int aIndex) const {
    if (aIndex < 0 || aIndex >= Count()) throw std::out_of_range("Argument out of range");
  }

  std::vector<T> FItems;
};

}  // namespace korvant
