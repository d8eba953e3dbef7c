#pragma once
// The text comparisons by which the catalogue sorts names, diameter designations and material
// designations: natural order (digit runs by value, M8 before M10), a fixed material ranking,
// and the plain case-insensitive order of the base lists.

#include <cstddef>
#include <string_view>

namespace korvant {

class TDuebelDBUtils {
 public:
  // -1, 0 or 1. Ignores letter case (A to Z); runs of digits compare by their value.
  static int CompareNatural(std::string_view s1, std::string_view s2);
  // -1, 0 or 1 by the rank of the two material texts; texts outside the ranking come first,
  // the empty text last.
  static int CompareMaterial(std::string_view s1, std::string_view s2);
};

// Code unit by code unit (UTF-16) after mapping a to z onto A to Z; a prefix comes first.
// The order of the base lists' name sorts.
int CompareSortText(std::string_view s1, std::string_view s2);

// A comparer for strings: an ordering plus the exact, case-sensitive equality.
class TCustomStringComparer {
 public:
  virtual ~TCustomStringComparer() = default;
  virtual int Compare(std::string_view left, std::string_view right) const = 0;
  bool Equals(std::string_view left, std::string_view right) const { return left == right; }
  std::size_t GetHashCode(std::string_view value) const;
};

class TDurchmesserComparer final : public TCustomStringComparer {
 public:
  static int CompareResult(std::string_view left, std::string_view right);
  int Compare(std::string_view left, std::string_view right) const override {
    return CompareResult(left, right);
  }
};

class TMaterialComparer final : public TCustomStringComparer {
 public:
  static int CompareResult(std::string_view left, std::string_view right);
  int Compare(std::string_view left, std::string_view right) const override {
    return CompareResult(left, right);
  }
};

}  // namespace korvant
