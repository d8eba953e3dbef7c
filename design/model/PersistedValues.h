#pragma once
// The physical values that the input model stores: each is saved as {"FValue": number,
// "FUnit": unit member name}. The unit enumerations carry their names in the unit tables of
// core; here they are handed to the persistence, and the value records declare their two
// stored fields (the change callback is never stored).

#include <array>
#include <cstddef>
#include <string_view>

#include "core/CustomUnitsRecords.h"
#include "core/UnitTables.h"
#include "persist/PersistDeclare.h"

namespace korvant {

namespace unit_persist_detail {
template <class U>
constexpr auto UnitNames() {
  std::array<std::string_view, UnitCount<U>> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = TUnitEnumInfo<U>::Name(i);
  return names;
}
}  // namespace unit_persist_detail

// Member names of the unit enumerations for the persistence (found by argument-dependent lookup).
[[maybe_unused]] constexpr auto KorvantEnumNames(TLengthUnit) { return unit_persist_detail::UnitNames<TLengthUnit>(); }
[[maybe_unused]] constexpr auto KorvantEnumNames(TLengthUnit_Large) {
  return unit_persist_detail::UnitNames<TLengthUnit_Large>();
}
[[maybe_unused]] constexpr auto KorvantEnumNames(TForceUnit) { return unit_persist_detail::UnitNames<TForceUnit>(); }
[[maybe_unused]] constexpr auto KorvantEnumNames(TMomentUnit) { return unit_persist_detail::UnitNames<TMomentUnit>(); }
[[maybe_unused]] constexpr auto KorvantEnumNames(TStressUnit) { return unit_persist_detail::UnitNames<TStressUnit>(); }
[[maybe_unused]] constexpr auto KorvantEnumNames(TSurfaceUnit) { return unit_persist_detail::UnitNames<TSurfaceUnit>(); }

KORVANT_PERSIST_ENUM(Units, TLengthUnit);
KORVANT_PERSIST_ENUM(Units, TLengthUnit_Large);
KORVANT_PERSIST_ENUM(Units, TForceUnit);
KORVANT_PERSIST_ENUM(Units, TMomentUnit);
KORVANT_PERSIST_ENUM(Units, TStressUnit);
KORVANT_PERSIST_ENUM(Units, TSurfaceUnit);

KORVANT_PERSIST_RECORD(Units, TLengthRecord, FValue, FUnit);
KORVANT_PERSIST_RECORD(Units, TLengthRecord_Large, FValue, FUnit);
KORVANT_PERSIST_RECORD(Units, TForceRecord, FValue, FUnit);
KORVANT_PERSIST_RECORD(Units, TMomentRecord, FValue, FUnit);
KORVANT_PERSIST_RECORD(Units, TStressRecord, FValue, FUnit);
KORVANT_PERSIST_RECORD(Units, TSurfaceRecord, FValue, FUnit);

}  // namespace korvant
