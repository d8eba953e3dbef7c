#pragma once
// The unit enumerations of every physical quantity, their member names (project files store
// units by name) and the rows from which the value classes fill their process-wide tables.
// The ordinal of a member is its index into the tables, so the member order is binding.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvant {

enum class TLengthUnit : std::uint8_t { lu_mm, lu_cm, lu_m, lu_in, lu_ft, lu_km, lu_mi };
// The same members as TLengthUnit; a distinct type so that its value class keeps its own tables.
enum class TLengthUnit_Large : std::uint8_t { lu_mm, lu_cm, lu_m, lu_in, lu_ft, lu_km, lu_mi };
enum class TSurfaceUnit : std::uint8_t { su_mm2, su_cm2, su_m2, su_in2, su_ft2 };
enum class TSectionModulusUnit : std::uint8_t { smu_mm3, smu_cm3, smu_m3, smu_in3 };
enum class TAreaMomentOfInertiaUnit : std::uint8_t { amu_mm4, amu_cm4, amu_m4, amu_in4 };
enum class TForceUnit : std::uint8_t { fu_N, fu_daN, fu_kN, fu_lbf, fu_kipf, fu_kgf };
enum class TWeightUnit : std::uint8_t { wu_g, wu_kg, wu_lb };
enum class TMomentUnit : std::uint8_t {
  mu_kNm, mu_Nm, mu_kgfm, mu_kgfcm, mu_lbf_in, mu_lbf_ft, mu_daNm, mu_Nmm, mu_kipfft
};
enum class TLineLoadUnit : std::uint8_t {
  llu_kN_m, llu_kg_m, llu_lbf_m, llu_lbf_ft, llu_lbf_in, llu_kN_ft, llu_kN_in,
  llu_kg_ft, llu_kg_in, llu_daN_m, llu_N_m, llu_kipf_m, llu_kipf_ft, llu_N_mm
};
enum class TLineMomentUnit : std::uint8_t { lmu_kNm_m };
enum class TStressUnit : std::uint8_t {
  su_kN_m2, su_N_mm2, su_psi, su_ksi, su_mpa, su_kg_mm2, su_psf, su_kg_m2, su_Pa, su_kPa
};
// The same members as TStressUnit, with tables of its own.
enum class TStressUnit_Large : std::uint8_t {
  su_kN_m2, su_N_mm2, su_psi, su_ksi, su_mpa, su_kg_mm2, su_psf, su_kg_m2, su_Pa, su_kPa
};
enum class TDensityUnit : std::uint8_t { du_kg_m3, du_kg_dm3 };
enum class TSpecificWeightUnit : std::uint8_t { swu_kN_m3 };
enum class TTemperatureUnit : std::uint8_t { tu_GradCelsius, tu_GradFahrenheit };
enum class TSpeedUnit : std::uint8_t { su_m_s, su_mi_h, su_km_h };

// The unit in which a single number is handed over for display, across quantities.
enum class TFormatUnit : std::uint8_t {
  fu_None, fu_Percent,
  flu_mm, flu_cm, flu_m, flu_in, flu_ft,
  fsu_mm2, fsu_cm2, fsu_m2, fsu_in2, fsu_ft2,
  ffu_N, ffu_daN, ffu_kN, ffu_lbf, ffu_kipf, ffu_kgf,
  fmu_kNm, fmu_Nm, fmu_kgfm, fmu_kgfcm, fmu_lbf_in, fmu_lbf_ft, fmu_Nmm,
  fsu_kN_m2, fsu_N_mm2, fsu_psi, fsu_ksi, fsu_mpa, fsu_kg_mm2, fsu_psf,
  fdu_kg_m3,
  fsu_Pa, fsu_kPa
};

// One unit as the start-up fill knows it. A factor is the size of one such unit in the
// quantity's reference unit (the unit whose factor is 1).
struct TUnitRow {
  std::string_view Name;
  std::string_view Suffix;
  double Factor;
  std::uint32_t Decimals;
  bool Metric;
};

// Per enumeration: its type name and one row per member in ordinal order.
// Specialised below for every unit enumeration; TFormatUnit has names only.
template <class U>
struct TUnitEnumInfo;

namespace unit_rows {
// The factors are the doubles nearest to the exact values (1 / 9.80665, 0.0254^2 and so on),
// written as the shortest decimals that read back to them.
inline constexpr TUnitRow Length[] = {
    {"lu_mm", "mm", 0.001, 0, true},   {"lu_cm", "cm", 0.01, 1, true},
    {"lu_m", "m", 1, 3, true},         {"lu_in", "in", 0.0254, 3, false},
    {"lu_ft", "ft", 0.3048, 3, false}, {"lu_km", "km", 1000, 1, true},
    {"lu_mi", "mi", 1609.344, 1, false},
};
inline constexpr TUnitRow Surface[] = {
    {"su_mm2", "mm²", 1e-06, 0, true},       {"su_cm2", "cm²", 0.0001, 2, true},
    {"su_m2", "m²", 1, 2, true},             {"su_in2", "in²", 0.00064516, 3, false},
    {"su_ft2", "ft²", 0.09290304, 3, false},
};
inline constexpr TUnitRow SectionModulus[] = {
    {"smu_mm3", "mm³", 1e-09, 0, true},
    {"smu_cm3", "cm³", 1e-06, 1, true},
    {"smu_m3", "m³", 1, 3, true},
    {"smu_in3", "in³", 1.6387064e-05, 1, false},
};
inline constexpr TUnitRow AreaMomentOfInertia[] = {
    {"amu_mm4", "mm^4", 1e-12, 0, true},
    {"amu_cm4", "cm^4", 1e-08, 1, true},
    {"amu_m4", "m^4", 1, 3, true},
    {"amu_in4", "in^4", 4.162314256e-07, 1, false},
};
inline constexpr TUnitRow Force[] = {
    {"fu_N", "N", 0.10197162129779283, 1, true},
    {"fu_daN", "daN", 1.0197162129779282, 1, true},
    {"fu_kN", "kN", 101.97162129779282, 2, true},
    {"fu_lbf", "lbf", 0.45359237, 0, false},
    {"fu_kipf", "kipf", 453.59237, 2, false},
    {"fu_kgf", "kgf", 1, 1, true},
};
inline constexpr TUnitRow Weight[] = {
    {"wu_g", "g", 0.001, 0, true},
    {"wu_kg", "kg", 1, 2, true},
    {"wu_lb", "lb", 0.45359237, 1, false},
};
inline constexpr TUnitRow Moment[] = {
    {"mu_kNm", "kNm", 101.97162129779282, 2, true},
    {"mu_Nm", "Nm", 0.10197162129779283, 2, true},
    {"mu_kgfm", "kgf·m", 1, 2, true},
    {"mu_kgfcm", "kgf·cm", 0.01, 2, true},
    {"mu_lbf_in", "lbf·in", 0.011521246198, 0, false},
    {"mu_lbf_ft", "lbf·ft", 0.138254954376, 1, false},
    {"mu_daNm", "daNm", 1.0197162129779282, 2, true},
    {"mu_Nmm", "Nmm", 0.00010197162129779283, 0, true},
    {"mu_kipfft", "kipf·ft", 138.254954376, 1, false},
};
inline constexpr TUnitRow LineLoad[] = {
    {"llu_kN_m", "kN/m", 101.97162129779282, 2, true},
    {"llu_kg_m", "kg/m", 1, 1, true},
    {"llu_lbf_m", "lbf/m", 0.45359237, 1, false},
    {"llu_lbf_ft", "lbf/ft", 1.4881639435695537, 1, false},
    {"llu_lbf_in", "lbf/in", 17.857967322834646, 1, false},
    {"llu_kN_ft", "kN/ft", 334.5525633129686, 1, true},
    {"llu_kN_in", "kN/in", 4014.630759755623, 1, true},
    {"llu_kg_ft", "kg/ft", 3.2808398950131235, 1, true},
    {"llu_kg_in", "kg/in", 39.37007874015748, 1, true},
    {"llu_daN_m", "daN/m", 1.0197162129779282, 1, true},
    {"llu_N_m", "N/m", 0.10197162129779283, 1, true},
    {"llu_kipf_m", "kipf/m", 453.59237, 1, false},
    {"llu_kipf_ft", "kipf/ft", 1488.1639435695538, 1, false},
    {"llu_N_mm", "N/mm", 101.97162129779282, 2, true},
};
inline constexpr TUnitRow LineMoment[] = {
    {"lmu_kNm_m", "kNm/m", 101.97162129779282, 0, true},
};
inline constexpr TUnitRow Stress[] = {
    {"su_kN_m2", "kN/m²", 101.97162129779282, 2, true},
    {"su_N_mm2", "N/mm²", 101971.62129779282, 2, true},
    {"su_psi", "psi", 703.0695796391593, 2, false},
    {"su_ksi", "ksi", 703069.5796391593, 2, false},
    {"su_mpa", "MPa", 101971.62129779282, 2, true},
    {"su_kg_mm2", "kg/mm²", 1000000, 2, true},
    {"su_psf", "lb/ft²", 4.88242763638305, 2, false},
    {"su_kg_m2", "kg/m²", 1, 2, true},
    {"su_Pa", "Pa", 0.10197162129779283, 2, true},
    {"su_kPa", "kPa", 101.97162129779282, 2, true},
};
inline constexpr TUnitRow Density[] = {
    {"du_kg_m3", "kg/m³", 1, 0, true},
    {"du_kg_dm3", "kg/dm³", 1000, 0, true},
};
inline constexpr TUnitRow SpecificWeight[] = {
    {"swu_kN_m3", "kN/m³", 101.97162129779282, 0, true},
};
// Temperatures convert with an offset formula; these factors are kept but not used.
inline constexpr TUnitRow Temperature[] = {
    {"tu_GradCelsius", "°C", 1, 0, true},
    {"tu_GradFahrenheit", "°F", 0.5555555555555556, 0, false},
};
inline constexpr TUnitRow Speed[] = {
    {"su_m_s", "m/s", 1, 0, true},
    {"su_mi_h", "mi/h", 0.44704, 0, false},
    {"su_km_h", "km/h", 0.2777777777777778, 0, true},
};
inline constexpr std::string_view FormatUnitNames[] = {
    "fu_None",   "fu_Percent", "flu_mm",    "flu_cm",     "flu_m",      "flu_in",    "flu_ft",
    "fsu_mm2",   "fsu_cm2",    "fsu_m2",    "fsu_in2",    "fsu_ft2",    "ffu_N",     "ffu_daN",
    "ffu_kN",    "ffu_lbf",    "ffu_kipf",  "ffu_kgf",    "fmu_kNm",    "fmu_Nm",    "fmu_kgfm",
    "fmu_kgfcm", "fmu_lbf_in", "fmu_lbf_ft", "fmu_Nmm",   "fsu_kN_m2",  "fsu_N_mm2", "fsu_psi",
    "fsu_ksi",   "fsu_mpa",    "fsu_kg_mm2", "fsu_psf",   "fdu_kg_m3",  "fsu_Pa",    "fsu_kPa",
};
}  // namespace unit_rows

#define KORVANT_UNIT_ENUM_INFO(EnumType, RowArray)                                   \
  template <>                                                                        \
  struct TUnitEnumInfo<EnumType> {                                                   \
    static constexpr std::string_view TypeName = #EnumType;                          \
    static constexpr const auto& Rows = unit_rows::RowArray;                         \
    static constexpr std::size_t Count = std::size(unit_rows::RowArray);             \
    static constexpr std::string_view Name(std::size_t i) { return Rows[i].Name; }   \
  };

KORVANT_UNIT_ENUM_INFO(TLengthUnit, Length)
KORVANT_UNIT_ENUM_INFO(TLengthUnit_Large, Length)
KORVANT_UNIT_ENUM_INFO(TSurfaceUnit, Surface)
KORVANT_UNIT_ENUM_INFO(TSectionModulusUnit, SectionModulus)
KORVANT_UNIT_ENUM_INFO(TAreaMomentOfInertiaUnit, AreaMomentOfInertia)
KORVANT_UNIT_ENUM_INFO(TForceUnit, Force)
KORVANT_UNIT_ENUM_INFO(TWeightUnit, Weight)
KORVANT_UNIT_ENUM_INFO(TMomentUnit, Moment)
KORVANT_UNIT_ENUM_INFO(TLineLoadUnit, LineLoad)
KORVANT_UNIT_ENUM_INFO(TLineMomentUnit, LineMoment)
KORVANT_UNIT_ENUM_INFO(TStressUnit, Stress)
KORVANT_UNIT_ENUM_INFO(TStressUnit_Large, Stress)
KORVANT_UNIT_ENUM_INFO(TDensityUnit, Density)
KORVANT_UNIT_ENUM_INFO(TSpecificWeightUnit, SpecificWeight)
KORVANT_UNIT_ENUM_INFO(TTemperatureUnit, Temperature)
KORVANT_UNIT_ENUM_INFO(TSpeedUnit, Speed)
#undef KORVANT_UNIT_ENUM_INFO

template <>
struct TUnitEnumInfo<TFormatUnit> {
  static constexpr std::string_view TypeName = "TFormatUnit";
  static constexpr std::size_t Count = std::size(unit_rows::FormatUnitNames);
  static constexpr std::string_view Name(std::size_t i) { return unit_rows::FormatUnitNames[i]; }
};

// The number of members of a unit enumeration.
template <class U>
inline constexpr std::size_t UnitCount = TUnitEnumInfo<U>::Count;

template <class U>
constexpr std::size_t UnitIndex(U aUnit) {
  return static_cast<std::size_t>(aUnit);
}

template <class U>
constexpr bool IsValidUnit(U aUnit) {
  return UnitIndex(aUnit) < UnitCount<U>;
}

// A unit name that no member of the enumeration carries.
class EUnitNameError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

namespace unit_detail {
// The index of the member called `name` in `names`, exact spelling first, then ignoring
// ASCII case (older files were written by a reader that did not mind the case).
std::optional<std::size_t> FindUnitName(std::string_view name, const std::string_view* names,
                                        std::size_t count);
std::string UnknownOrdinalName(std::size_t ordinal);
[[noreturn]] void ThrowUnknownUnitName(std::string_view typeName, std::string_view name);
}  // namespace unit_detail

// The member name of a unit ("lu_mm"); an ordinal outside the enumeration gives its number.
template <class U>
std::string UnitName(U aUnit) {
  if (!IsValidUnit(aUnit)) return unit_detail::UnknownOrdinalName(UnitIndex(aUnit));
  return std::string(TUnitEnumInfo<U>::Name(UnitIndex(aUnit)));
}

template <class U>
std::optional<U> TryUnitFromName(std::string_view aName) {
  std::array<std::string_view, UnitCount<U>> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = TUnitEnumInfo<U>::Name(i);
  const auto index = unit_detail::FindUnitName(aName, names.data(), names.size());
  if (!index) return std::nullopt;
  return static_cast<U>(*index);
}

// The member called aName; EUnitNameError when no member has that name.
template <class U>
U UnitFromName(std::string_view aName) {
  if (const auto unit = TryUnitFromName<U>(aName)) return *unit;
  unit_detail::ThrowUnknownUnitName(TUnitEnumInfo<U>::TypeName, aName);
}

}  // namespace korvant
