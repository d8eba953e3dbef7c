#pragma once
// Stable merge sort for comparators that need not be strict weak orderings (tolerant equality,
// "0 when unknown"). std::sort may read out of bounds or loop with such comparators; this one
// only ever compares elements inside the range and always terminates.
// The comparator returns <0, 0 or >0, as every comparer of the catalogue and the design does.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace korvant {

template <typename T, typename Compare>
void StableMergeSort(std::vector<T>& items, Compare compare) {
  const std::size_t n = items.size();
  if (n < 2) return;
  std::vector<T> buffer(items.begin(), items.end());
  std::vector<T>* from = &items;
  std::vector<T>* to = &buffer;
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, n);
      const std::size_t hi = std::min(lo + 2 * width, n);
      std::size_t i = lo, j = mid, k = lo;
      // Take from the right run only when it is strictly smaller: keeps equal items in order.
      while (i < mid && j < hi) {
        if (compare((*from)[j], (*from)[i]) < 0)
          (*to)[k++] = std::move((*from)[j++]);
        else
          (*to)[k++] = std::move((*from)[i++]);
      }
      while (i < mid) (*to)[k++] = std::move((*from)[i++]);
      while (j < hi) (*to)[k++] = std::move((*from)[j++]);
    }
    std::swap(from, to);
  }
  if (from != &items) items = std::move(*from);
}

}  // namespace korvant
