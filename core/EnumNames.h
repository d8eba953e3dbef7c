#pragma once
// Name tables of enumerations. Catalogue lookup tables and stored files refer to members by
// name, so every such enumeration carries its member names in declaration order, with lookups
// in both directions. KORVANT_DEFINE_ENUM is the one way to declare them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "core/TextUtils.h"

namespace korvant {

// Whether E was declared with KORVANT_DEFINE_ENUM (which gives it a KorvantEnumNames function
// found by argument-dependent lookup, in whatever namespace the enumeration lives).
template <typename E, typename = void>
struct THasEnumNames : std::false_type {};
template <typename E>
struct THasEnumNames<E, std::void_t<decltype(KorvantEnumNames(E{}))>> : std::true_type {};

// The member names of E in declaration order.
template <typename E>
struct TEnumNames {
  static_assert(THasEnumNames<E>::value, "the enumeration is not declared with KORVANT_DEFINE_ENUM");
  static constexpr auto Names = KorvantEnumNames(E{});
};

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

}  // namespace korvant

#define KORVANT_ENUM_MEMBER_(name) name,
#define KORVANT_ENUM_NAME_(name) std::string_view(#name),

// Declares `enum class Type : Underlying` with the members of LIST (an X-macro) and its name
// table; both come from the one member list, so they cannot drift apart. Usable in any
// namespace (not inside a class).
#define KORVANT_DEFINE_ENUM(Type, Underlying, LIST)                           \
  enum class Type : Underlying { LIST(KORVANT_ENUM_MEMBER_) };                \
  [[maybe_unused]] constexpr auto KorvantEnumNames(Type) {                    \
    return std::array{LIST(KORVANT_ENUM_NAME_)};                              \
  }                                                                           \
  static_assert(true)
