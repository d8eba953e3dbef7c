#pragma once
// TSet<E>: a set of members of one enumeration (up to 256), the one set type of the code base.
// Catalogue filters use it as well as the persistence, which stores sets by member names.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "core/EnumNames.h"

namespace korvant {

// The storage of every TSet<E>: TSet adds no data, so code that knows only the ordinals (the
// persistence) reads and writes any set through this base.
class TSetBits {
 public:
  static constexpr int Capacity = 256;

  constexpr bool Has(int ordinal) const {
    return ordinal >= 0 && ordinal < Capacity && (FWords[Word(ordinal)] & Bit(ordinal)) != 0;
  }
  constexpr void Put(int ordinal, bool on) {
    if (ordinal < 0 || ordinal >= Capacity) return;
    if (on) FWords[Word(ordinal)] |= Bit(ordinal);
    else FWords[Word(ordinal)] &= ~Bit(ordinal);
  }
  constexpr void ClearAll() { FWords = {}; }
  constexpr bool IsEmpty() const { return FWords == std::array<std::uint64_t, 4>{}; }
  friend constexpr bool operator==(const TSetBits&, const TSetBits&) = default;

 protected:
  static constexpr std::size_t Word(int ordinal) { return static_cast<std::size_t>(ordinal) / 64; }
  static constexpr std::uint64_t Bit(int ordinal) { return std::uint64_t{1} << (ordinal % 64); }
  std::array<std::uint64_t, 4> FWords{};
};

template <class E>
class TSet : public TSetBits {
  static_assert(std::is_enum_v<E>);

 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> members) {
    for (E m : members) Include(m);
  }

  // Every member of a KORVANT_DEFINE_ENUM enumeration.
  static constexpr TSet All() {
    TSet s;
    for (std::size_t i = 0; i < EnumCount<E>(); ++i) s.Include(static_cast<E>(i));
    return s;
  }

  constexpr void Include(E m) { Put(static_cast<int>(m), true); }
  constexpr void Exclude(E m) { Put(static_cast<int>(m), false); }
  constexpr bool Contains(E m) const { return Has(static_cast<int>(m)); }
  // Every member of `other` is in this set.
  constexpr bool ContainsAll(const TSet& other) const { return (*this & other) == other; }
  constexpr bool Intersects(const TSet& other) const { return !(*this & other).IsEmpty(); }
  // The first 64 members as bits (for hashing).
  constexpr std::uint64_t Bits() const { return FWords[0]; }

  constexpr TSet operator|(const TSet& o) const {
    TSet s;
    for (std::size_t i = 0; i < FWords.size(); ++i) s.FWords[i] = FWords[i] | o.FWords[i];
    return s;
  }
  constexpr TSet operator&(const TSet& o) const {
    TSet s;
    for (std::size_t i = 0; i < FWords.size(); ++i) s.FWords[i] = FWords[i] & o.FWords[i];
    return s;
  }
  friend constexpr bool operator==(const TSet&, const TSet&) = default;
};

// The catalogue's name for the same type.
template <class E>
using TEnumSet = TSet<E>;

}  // namespace korvant
