/*
 * Looks unit names up in a caller's name array and builds the texts for ordinals and names that
 * match no member.
 */
#include "core/UnitTables.h"

#include <fmt/format.h>

#include "core/TextUtils.h"

namespace korvant::unit_detail {

std::optional<std::size_t> FindUnitName(std::string_view name, const std::string_view* names,
                                        std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (names[i] == name) return i;
  // Runs only when no exact match exists, so a later exact name beats an earlier case-insensitive
  // one.
  for (std::size_t i = 0; i < count; ++i)
    if (SameTextAscii(names[i], name)) return i;
  return std::nullopt;
}

std::string UnknownOrdinalName(std::size_t ordinal) { return fmt::format("{}", ordinal); }

void ThrowUnknownUnitName(std::string_view typeName, std::string_view name) {
  throw EUnitNameError(fmt::format("{}: unknown unit name \"{}\"", typeName, name));
}

}  // namespace korvant::unit_detail
