#pragma once
// The free-ID search the tables share: whole scans over the elements, raising the candidate past
// every ID met, until a scan raises nothing (IDs 1, 0 in that order give 2).

#include <cstdint>

namespace korvant {

template <class Elements, class IDOf>
std::int32_t RepeatedScanFreeID(const Elements& aElements, IDOf aIDOf) {
  std::int32_t candidate = 0;
  for (bool raised = true; raised;) {
    raised = false;
    for (const auto& element : aElements)
      if (aIDOf(*element) == candidate) {
        ++candidate;
        raised = true;
      }
  }
  return candidate;
}

}  // namespace korvant
