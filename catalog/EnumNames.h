#pragma once
// Name tables and sets for the catalogue enumerations. The catalogue's lookup tables and the
// project files refer to members by name, so every enumeration carries its member names in
// declaration order, with lookups in both directions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <type_traits>

#include "core/TextUtils.h"

namespace korvant {

// Specialised for every catalogue enumeration by KORVANT_DEFINE_ENUM.
template <typename E>
struct TEnumNames;

template <typename E>
constexpr std::size_t EnumCount() {
  return TEnumNames<E>::Names.size();
}

template <typename E>
constexpr int EnumOrdinal(E value) {
  return static_cast<int>(value);
}

// The member's identifier; an empty text for an ordinal outside the enumeration.
template <typename E>
constexpr std::string_view EnumToName(E value) {
  const auto ordinal = static_cast<std::size_t>(value);
  return ordinal < EnumCount<E>() ? TEnumNames<E>::Names[ordinal] : std::string_view();
}

// The member of that ordinal, nullopt outside the enumeration.
template <typename E>
constexpr std::optional<E> EnumFromOrdinal(long long ordinal) {
  if (ordinal < 0 || ordinal >= static_cast<long long>(EnumCount<E>())) return std::nullopt;
  return static_cast<E>(ordinal);
}

// The member with that identifier. Letter case is ignored (A to Z only), as the catalogue's
// lookup tables and the stored files are matched.
template <typename E>
std::optional<E> EnumFromName(std::string_view name) {
  const auto& names = TEnumNames<E>::Names;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (SameTextAscii(names[i], name)) return static_cast<E>(i);
  return std::nullopt;
}

// A set of members of one enumeration (at most 64 members).
template <typename E>
class TEnumSet {
  static_assert(std::is_enum_v<E>);

 public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> members) {
    for (E m : members) Include(m);
  }

  static constexpr TEnumSet All() {
    TEnumSet s;
    for (std::size_t i = 0; i < EnumCount<E>(); ++i) s.Include(static_cast<E>(i));
    return s;
  }

  constexpr void Include(E m) { FBits |= Bit(m); }
  constexpr void Exclude(E m) { FBits &= ~Bit(m); }
  constexpr bool Contains(E m) const { return (FBits & Bit(m)) != 0; }
  constexpr bool IsEmpty() const { return FBits == 0; }
  // Every member of `other` is in this set.
  constexpr bool ContainsAll(TEnumSet other) const { return (FBits & other.FBits) == other.FBits; }
  constexpr bool Intersects(TEnumSet other) const { return (FBits & other.FBits) != 0; }
  constexpr std::uint64_t Bits() const { return FBits; }

  constexpr TEnumSet operator|(TEnumSet o) const { return FromBits(FBits | o.FBits); }
  constexpr TEnumSet operator&(TEnumSet o) const { return FromBits(FBits & o.FBits); }
  constexpr bool operator==(const TEnumSet&) const = default;

 private:
  static constexpr std::uint64_t Bit(E m) {
    static_assert(EnumCount<E>() <= 64, "TEnumSet holds at most 64 members");
    const auto ordinal = static_cast<std::size_t>(m);
    return ordinal < 64 ? std::uint64_t{1} << ordinal : 0;
  }
  static constexpr TEnumSet FromBits(std::uint64_t bits) {
    TEnumSet s;
    s.FBits = bits;
    return s;
  }
  std::uint64_t FBits = 0;
};

}  // namespace korvant

#define KORVANT_ENUM_MEMBER_(name) name,
#define KORVANT_ENUM_NAME_(name) std::string_view(#name),

// Declares `enum class Type : Underlying` with the members of LIST (an X-macro) and its name
// table; both come from the one member list, so they cannot drift apart.
#define KORVANT_DEFINE_ENUM(Type, Underlying, LIST)                           \
  enum class Type : Underlying { LIST(KORVANT_ENUM_MEMBER_) };                \
  template <>                                                                 \
  struct TEnumNames<Type> {                                                   \
    static constexpr std::array Names{LIST(KORVANT_ENUM_NAME_)};              \
  }
