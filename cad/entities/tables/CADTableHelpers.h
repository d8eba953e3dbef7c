#pragma once
// What the tables share: the free-ID search, look-ups over their owned elements and the range
// check of index access.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvant {

// The status bits of a table: the status byte with bit 3 "changed" and bit 4 "deleted", and the
// custom status whose bit 3 tells that the table changed since it was saved (set at creation).
struct TTableStatus {
  std::uint8_t StatusDef = 0;
  std::int32_t CustomStatus = 8;

  bool Changed() const;
  void SetChanged(bool aValue);
  bool Status_Changed() const;
  void SetStatus_Changed(bool aValue);
  bool Status_Deleted() const;
  void SetStatus_Deleted(bool aValue);
};

// Whole scans over the elements, raising the candidate past every ID met, until a scan raises
// nothing (IDs 1, 0 in that order give 2).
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

// The index of the last element whose field equals aValue exactly, -1 when none.
template <class T, class V>
int LastIndexOf(const std::vector<std::unique_ptr<T>>& aElements, V T::*aField, const V& aValue) {
  for (int i = static_cast<int>(aElements.size()) - 1; i >= 0; --i)
    if ((*aElements[static_cast<std::size_t>(i)]).*aField == aValue) return i;
  return -1;
}

// The index of the first element the test accepts, -1 when none.
template <class T, class Test>
int FirstIndexWhere(const std::vector<std::unique_ptr<T>>& aElements, Test aTest) {
  for (std::size_t i = 0; i < aElements.size(); ++i)
    if (aTest(*aElements[i])) return static_cast<int>(i);
  return -1;
}

// The element at an index found by a look-up; nullptr for -1.
template <class T>
T* FoundElement(const std::vector<std::unique_ptr<T>>& aElements, int aIndex) {
  return aIndex >= 0 ? aElements[static_cast<std::size_t>(aIndex)].get() : nullptr;
}

// Throws std::out_of_range naming the table for an index outside 0 .. aCount - 1.
inline void CheckTableIndex(const char* aWhat, int aIndex, std::size_t aCount) {
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= aCount)
    throw std::out_of_range(std::string(aWhat) + " index " + std::to_string(aIndex) + " outside the " +
                            std::to_string(aCount) + " entries");
}

}  // namespace korvant
