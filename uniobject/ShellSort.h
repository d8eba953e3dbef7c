#pragma once
// The one sort of the framework. The order of equal items after a sort is part of each list's
// contract (descending sorts exchange equal items too), so every list sorts with this scheme and
// never with a library sort.

namespace korvant {

// Shell sort over the positions 0..aCount-1. aOutOfOrder(j, k) answers true when the item at j
// must stand behind the item at k (j < k); aSwap(j, k) exchanges them. The first gap is
// (aCount - 1) / 2, except 1 for exactly two items, halving down to 1; each walk goes back by
// the gap while the pair is out of order and stops at the first pair in order.
template <class OutOfOrder, class Swap>
void ShellSort(int aCount, OutOfOrder&& aOutOfOrder, Swap&& aSwap) {
  if (aCount < 2) return;
  int gap = aCount == 2 ? 1 : (aCount - 1) / 2;
  while (gap > 0) {
    for (int i = gap; i < aCount; ++i) {
      for (int j = i - gap; j >= 0 && aOutOfOrder(j, j + gap); j -= gap) aSwap(j, j + gap);
    }
    gap /= 2;
  }
}

}  // namespace korvant
