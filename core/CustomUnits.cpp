/*
 * Supplies the non-template part of the unit value classes: out-of-line failure helpers, the
 * tables each class starts with, the metric test, and conversions that a plain unit ratio can't
 * express. The tables of a large-range class are derived from the finished tables of its base
 * class, so the base has to be readable first. TUnitHelper sits on top as a set of static entry
 * points that hand work to the value classes. Text output for a TFormatUnit runs through one
 * dispatcher, which handles plain numbers and percentages itself and turns any other supported
 * unit into the enumeration of its quantity class.
 */
#include "core/CustomUnits.h"

#include <cmath>

#include <fmt/format.h>

#include "core/KorvantAssert.h"
#include "core/Position3DValue.h"

namespace korvant {

namespace unit_detail {

// The location handed to AssertionFailed is this function's own, not that of the lookup that
// failed. The type name and ordinal in the text are therefore what leads back to the caller, so
// keep both in the message.
void ThrowUnitOutOfRange(std::string_view aTypeName, std::size_t aOrdinal) {
  AssertionFailed(fmt::format("{}: unit ordinal {} is outside the enumeration", aTypeName, aOrdinal),
                  __FILE__, __LINE__);
}

void ThrowUnknownMetricUnit(std::string_view aClassName, std::string aUnitName) {
  AssertionFailed(fmt::format("{}.IsMetric: Unknown unit {}", aClassName, aUnitName), __FILE__,
                  __LINE__);
}

// Unlike its neighbours this bypasses AssertionFailed and throws std::domain_error, the type the
// point operators also use for a zero divisor. Zero by zero and infinity by infinity would
// otherwise give a NaN that spreads silently through later arithmetic.
void ThrowUndefinedRatio() {
  throw std::domain_error("Divide: the ratio of zero by zero (or of infinities) has no value");
}

// Zero is allowed and means whole numbers. The parameter is signed so that a negative count can
// still be recognised; once cast to std::uint32_t, the type CurrentTable casts these counts to, -1
// would read as 4294967295.
void CheckDecimalPlaces(int aValue) {
  KORVANT_ASSERT(aValue >= 0, fmt::format("Decimal places must not be negative (is {})", aValue));
}

}  // namespace unit_detail

// Only checks that the name is not empty; nothing is stored here, so repeated calls with the same
// name have no further effect.
void TCustomUnitBase::RegisterType(std::string_view aClassName) {
  KORVANT_ASSERT(!aClassName.empty(), "RegisterType: a value class needs a name");
}

void TCustomUnitBase::RegisterAllTypes() {
  for (std::string_view name :
       {TLengthValue::ClassNameText, TLengthValue_Large::ClassNameText,
        TPosition3DValue::ClassNameText, TSurfaceValue::ClassNameText,
        TSectionModulusValue::ClassNameText, TAreaMomentOfInertiaValue::ClassNameText,
        TForceValue::ClassNameText, TMomentValue::ClassNameText, TWeightValue::ClassNameText,
        TLineLoadValue::ClassNameText, TLineMomentValue::ClassNameText,
        TStressValue::ClassNameText, TDensityValue::ClassNameText,
        TSpecificWeightValue::ClassNameText, TTemperatureValue::ClassNameText,
        TSpeedValue::ClassNameText})
    RegisterType(name);
}

// ---- start-up fill -----------------------------------------------------------------------------

namespace {

// A large-range table: the base's entries, its own global unit shown with 2 decimals.
template <class ULarge, class UBase>
TUnitTable<ULarge> LargeTable(const TUnitTable<UBase>& aBase, ULarge aGlobalUnit) {
  TUnitTable<ULarge> table;
  // Entries are copied by position, so ULarge must list its units in the same order as UBase and
  // must not have more of them. A unit inserted in only one of the two enumerations would give the
  // following units a wrong suffix and SI value.
  for (std::size_t i = 0; i < UnitCount<ULarge>; ++i) {
    table.DecimalPlaces[i] = aBase.DecimalPlaces[i];
    table.Suffixes[i] = aBase.Suffixes[i];
    table.SIValues[i] = aBase.SIValues[i];
  }
  // The base's own GlobalUnit is deliberately not taken over; the large class gets the one passed
  // in.
  table.GlobalUnit = aGlobalUnit;
  // Has to follow the loop, which would otherwise overwrite the 2 with the base's number of
  // decimals.
  table.DecimalPlaces[UnitIndex(aGlobalUnit)] = 2;
  return table;
}

// The base tables as a large variant copies them: every member, after the base's own fill.
template <class U>
TUnitTable<U> CurrentTable() {
  TUnitTable<U> table;
  using Class = typename TValueClassOf<U, double>::type;
  // Everything is read through the public getters of the value class rather than from
  // StandardUnitTable, so the copy shows the values in force at the time of the call. It is a
  // snapshot: later changes to the base class do not reach it.
  table.GlobalUnit = Class::GetGlobalUnit();
  for (std::size_t i = 0; i < UnitCount<U>; ++i) {
    const auto unit = static_cast<U>(i);
    table.DecimalPlaces[i] = static_cast<std::uint32_t>(Class::GetDecimalPlaces(unit));
    table.Suffixes[i] = Class::GetUnitSuffix(unit);
    table.SIValues[i] = Class::GetUnitSIValue(unit);
  }
  return table;
}

}  // namespace

// The plain quantities differ only in the unit they pass; the entries themselves come from
// StandardUnitTable.
TUnitTable<TLengthUnit> TLengthValue::CreateTables() {
  return StandardUnitTable(TLengthUnit::lu_mm);
}
TUnitTable<TLengthUnit_Large> TLengthValue_Large::CreateTables() {
  // Reads the tables of TLengthValue while building its own. This dependency must stay one-way: if
  // the length tables ever read the large ones, each fill would wait for the other.
  return LargeTable(CurrentTable<TLengthUnit>(), TLengthUnit_Large::lu_m);
}
TUnitTable<TSurfaceUnit> TSurfaceValue::CreateTables() {
  return StandardUnitTable(TSurfaceUnit::su_mm2);
}
TUnitTable<TSectionModulusUnit> TSectionModulusValue::CreateTables() {
  return StandardUnitTable(TSectionModulusUnit::smu_mm3);
}
TUnitTable<TAreaMomentOfInertiaUnit> TAreaMomentOfInertiaValue::CreateTables() {
  return StandardUnitTable(TAreaMomentOfInertiaUnit::amu_mm4);
}
TUnitTable<TForceUnit> TForceValue::CreateTables() { return StandardUnitTable(TForceUnit::fu_kN); }
TUnitTable<TMomentUnit> TMomentValue::CreateTables() {
  return StandardUnitTable(TMomentUnit::mu_kNm);
}
TUnitTable<TWeightUnit> TWeightValue::CreateTables() {
  return StandardUnitTable(TWeightUnit::wu_kg);
}
TUnitTable<TLineLoadUnit> TLineLoadValue::CreateTables() {
  return StandardUnitTable(TLineLoadUnit::llu_kN_m);
}
TUnitTable<TLineMomentUnit> TLineMomentValue::CreateTables() {
  return StandardUnitTable(TLineMomentUnit::lmu_kNm_m);
}
TUnitTable<TStressUnit> TStressValue::CreateTables() {
  return StandardUnitTable(TStressUnit::su_N_mm2);
}
TUnitTable<TStressUnit_Large> TStressValue_Large::CreateTables() {
  // Same derivation as for the large lengths, here from TStressValue and with kN/m2 as the global
  // unit.
  return LargeTable(CurrentTable<TStressUnit>(), TStressUnit_Large::su_kN_m2);
}
TUnitTable<TDensityUnit> TDensityValue::CreateTables() {
  return StandardUnitTable(TDensityUnit::du_kg_m3);
}
TUnitTable<TSpecificWeightUnit> TSpecificWeightValue::CreateTables() {
  return StandardUnitTable(TSpecificWeightUnit::swu_kN_m3);
}
TUnitTable<TTemperatureUnit> TTemperatureValue::CreateTables() {
  return StandardUnitTable(TTemperatureUnit::tu_GradCelsius);
}
TUnitTable<TSpeedUnit> TSpeedValue::CreateTables() {
  return StandardUnitTable(TSpeedUnit::su_m_s);
}

// ---- metric classification ---------------------------------------------------------------------

bool TLengthValue::IsMetric(TLengthUnit aUnit) { return IsMetricUnit(aUnit, ClassNameText); }
bool TLengthValue_Large::IsMetric(TLengthUnit_Large aUnit) {
  // The cast keeps the ordinal, so it relies on the same matching order of both enumerations as
  // LargeTable. The class name passed on for messages is that of TLengthValue, not of the large
  // class.
  return TLengthValue::IsMetric(static_cast<TLengthUnit>(aUnit));
}
bool TSurfaceValue::IsMetric(TSurfaceUnit aUnit) { return IsMetricUnit(aUnit, ClassNameText); }
bool TSectionModulusValue::IsMetric(TSectionModulusUnit aUnit) {
  return IsMetricUnit(aUnit, ClassNameText);
}
bool TAreaMomentOfInertiaValue::IsMetric(TAreaMomentOfInertiaUnit aUnit) {
  return IsMetricUnit(aUnit, ClassNameText);
}
bool TForceValue::IsMetric(TForceUnit aUnit) { return IsMetricUnit(aUnit, ClassNameText); }
bool TMomentValue::IsMetric(TMomentUnit aUnit) { return IsMetricUnit(aUnit, ClassNameText); }
bool TWeightValue::IsMetric(TWeightUnit aUnit) { return IsMetricUnit(aUnit, ClassNameText); }
bool TLineLoadValue::IsMetric(TLineLoadUnit aUnit) { return IsMetricUnit(aUnit, ClassNameText); }
bool TLineMomentValue::IsMetric(TLineMomentUnit aUnit) {
  return IsMetricUnit(aUnit, ClassNameText);
}
bool TStressValue::IsMetric(TStressUnit aUnit) { return IsMetricUnit(aUnit, ClassNameText); }
bool TStressValue_Large::IsMetric(TStressUnit_Large aUnit) {
  // Depends on TStressUnit_Large and TStressUnit agreeing ordinal by ordinal, as for lengths.
  return TStressValue::IsMetric(static_cast<TStressUnit>(aUnit));
}
bool TDensityValue::IsMetric(TDensityUnit aUnit) { return IsMetricUnit(aUnit, ClassNameText); }
bool TSpecificWeightValue::IsMetric(TSpecificWeightUnit aUnit) {
  return IsMetricUnit(aUnit, ClassNameText);
}
bool TTemperatureValue::IsMetric(TTemperatureUnit aUnit) {
  return IsMetricUnit(aUnit, ClassNameText);
}
bool TSpeedValue::IsMetric(TSpeedUnit aUnit) { return IsMetricUnit(aUnit, ClassNameText); }

// ---- quantity-specific rules -------------------------------------------------------------------

namespace {
constexpr double kStandardGravity = 9.80665;  // N per kgf
}

// Temperature scales differ by an offset as well as a factor, so a ratio of SI values can't
// convert them and the formulas are written out. 100 degrees Celsius give 100 * 1.8 + 32 = 212
// Fahrenheit, and (212 - 32) * 5 / 9 leads back to 100.
double TTemperatureValue::ConvertValue(double aValue, TTemperatureUnit aFromUnit,
                                       TTemperatureUnit aToUnit) {
  using enum TTemperatureUnit;
  if (aFromUnit == tu_GradCelsius && aToUnit == tu_GradFahrenheit) return aValue * 1.8 + 32;
  if (aFromUnit == tu_GradFahrenheit && aToUnit == tu_GradCelsius) return (aValue - 32) * 5 / 9;
  // Both mixed pairs have returned by now, so what remains must be a conversion of a unit to
  // itself. Testing equality alone would let two identical but invalid ordinals through, hence the
  // IsValidUnit check. A further temperature unit needs its own formulas above, or it ends here.
  KORVANT_ASSERT(aFromUnit == aToUnit && IsValidUnit(aFromUnit), "Unknown TemperatureUnit");
  return aValue;
}

// Goes through newtons and kilograms because the gravity constant links exactly these two units. 1
// kN becomes 1000 N, and 1000 / 9.80665 is about 101.97 kg, which is then converted to the target
// unit.
double TForceValue::ConvertValueToWeightValue(double aValue, TForceUnit aFromUnit,
                                              TWeightUnit aToUnit) {
  const double kg = ConvertValue(aValue, aFromUnit, TForceUnit::fu_N) / kStandardGravity;
  return TWeightValue::ConvertValue(kg, TWeightUnit::wu_kg, aToUnit);
}

double TWeightValue::ConvertValueToForceValue(double aValue, TWeightUnit aFromUnit,
                                              TForceUnit aToUnit) {
  const double newton = ConvertValue(aValue, aFromUnit, TWeightUnit::wu_kg) * kStandardGravity;
  return TForceValue::ConvertValue(newton, TForceUnit::fu_N, aToUnit);
}

// ---- TUnitHelper -------------------------------------------------------------------------------

double TUnitHelper::ConvertLength(double aValue, TLengthUnit aFromUnit, TLengthUnit aToUnit) {
  // Like the converters that follow, this adds no check or rounding of its own; bad units are
  // dealt with by the value class.
  return TLengthValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertSurface(double aValue, TSurfaceUnit aFromUnit, TSurfaceUnit aToUnit) {
  return TSurfaceValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertSectionModulus(double aValue, TSectionModulusUnit aFromUnit,
                                          TSectionModulusUnit aToUnit) {
  return TSectionModulusValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertAreaMomentOfInertia(double aValue, TAreaMomentOfInertiaUnit aFromUnit,
                                               TAreaMomentOfInertiaUnit aToUnit) {
  return TAreaMomentOfInertiaValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertPointLoad(double aValue, TForceUnit aFromUnit, TForceUnit aToUnit) {
  return TForceValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertWeight(double aValue, TWeightUnit aFromUnit, TWeightUnit aToUnit) {
  return TWeightValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertMoment(double aValue, TMomentUnit aFromUnit, TMomentUnit aToUnit) {
  return TMomentValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertLineLoad(double aValue, TLineLoadUnit aFromUnit,
                                    TLineLoadUnit aToUnit) {
  return TLineLoadValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertStress(double aValue, TStressUnit aFromUnit, TStressUnit aToUnit) {
  return TStressValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertDensity(double aValue, TDensityUnit aFromUnit, TDensityUnit aToUnit) {
  return TDensityValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertSpecificWeight(double aValue, TSpecificWeightUnit aFromUnit,
                                          TSpecificWeightUnit aToUnit) {
  return TSpecificWeightValue::ConvertValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertTemperature(double aValue, TTemperatureUnit aFromUnit,
                                       TTemperatureUnit aToUnit) {
  // Must name TTemperatureValue's own ConvertValue, since that is where the offset between the
  // scales is applied.
  return TTemperatureValue::ConvertValue(aValue, aFromUnit, aToUnit);
}

double TUnitHelper::ConvertLengthToGlobal(double aValue, TLengthUnit aFromUnit) {
  // The global unit is looked up on every call, so a result is only meaningful together with the
  // unit that was global at that moment.
  return ConvertLength(aValue, aFromUnit, TLengthValue::GetGlobalUnit());
}
double TUnitHelper::ConvertPointLoadToWeight(double aValue, TForceUnit aFromUnit,
                                             TWeightUnit aToUnit) {
  return TForceValue::ConvertValueToWeightValue(aValue, aFromUnit, aToUnit);
}
double TUnitHelper::ConvertWeightToPointLoad(double aValue, TWeightUnit aFromUnit,
                                             TForceUnit aToUnit) {
  // Repeats the calculation of TWeightValue::ConvertValueToForceValue instead of calling it,
  // whereas the opposite direction above delegates. A change to the rule has to be made in both
  // places.
  const double newton = ConvertWeight(aValue, aFromUnit, TWeightUnit::wu_kg) * kStandardGravity;
  return ConvertPointLoad(newton, TForceUnit::fu_N, aToUnit);
}

std::string TUnitHelper::GetLengthSuffix(TLengthUnit aUnit) {
  return TLengthValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetSurfaceSuffix(TSurfaceUnit aUnit) {
  return TSurfaceValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetSectionModulusSuffix(TSectionModulusUnit aUnit) {
  return TSectionModulusValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetAreaMomentOfInertiaSuffix(TAreaMomentOfInertiaUnit aUnit) {
  return TAreaMomentOfInertiaValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetPointLoadSuffix(TForceUnit aUnit) {
  return TForceValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetWeightSuffix(TWeightUnit aUnit) {
  return TWeightValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetMomentSuffix(TMomentUnit aUnit) {
  return TMomentValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetLineLoadSuffix(TLineLoadUnit aUnit) {
  return TLineLoadValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetStressSuffix(TStressUnit aUnit) {
  return TStressValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetDensitySuffix(TDensityUnit aUnit) {
  return TDensityValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetSpecificWeightSuffix(TSpecificWeightUnit aUnit) {
  return TSpecificWeightValue::GetUnitSuffix(aUnit);
}
std::string TUnitHelper::GetTemperatureSuffix(TTemperatureUnit aUnit) {
  return TTemperatureValue::GetUnitSuffix(aUnit);
}

std::string TUnitHelper::MMValueToString(double aValueInMM, bool aWithUnit) {
  // The last argument asks for the shortest form. Lengths and stresses use it, while the force,
  // moment and temperature helpers pass false.
  return TLengthValue::ConvertedValueAsString(aValueInMM, TLengthUnit::lu_mm, aWithUnit, true);
}
std::string TUnitHelper::KNValueToString(double aValueInKN, bool aWithUnit) {
  return TForceValue::ConvertedValueAsString(aValueInKN, TForceUnit::fu_kN, aWithUnit, false);
}
std::string TUnitHelper::KNMValueToString(double aValueInKNM, bool aWithUnit) {
  return TMomentValue::ConvertedValueAsString(aValueInKNM, TMomentUnit::mu_kNm, aWithUnit, false);
}
std::string TUnitHelper::NMMValueToString(double aValueInNMM, bool aWithUnit) {
  // Despite the NMM in the name, the value is a stress in N/mm2, not a moment in N mm.
  return TStressValue::ConvertedValueAsString(aValueInNMM, TStressUnit::su_N_mm2, aWithUnit, true);
}
std::string TUnitHelper::GradCelsiusValueToString(double aValueInGradCelsius, bool aWithUnit) {
  return TTemperatureValue::ConvertedValueAsString(aValueInGradCelsius,
                                                   TTemperatureUnit::tu_GradCelsius, aWithUnit,
                                                   false);
}

namespace {

// Half away from zero on the exact binary value (2.5 -> 3, 0.125 -> 0.13 at two places).
double RoundHalfAwayFromZero(double aValue, int aDecimals) {
  // Infinities and NaN have no decimals to round and are returned unchanged.
  if (!std::isfinite(aValue)) return aValue;
  // Negative places round to the left of the decimal point: with -2 the factor is 100, so 1250
  // becomes 12.5, then 13, then 1300.
  if (aDecimals < 0) {
    const double factor = std::pow(10.0, -aDecimals);
    return std::round(aValue / factor) * factor;
  }
  // Rounding through decimal text avoids scaling by a power of ten, which could itself move a
  // value onto or off a tie. 1.005 is stored slightly below the tie and so gives 1 at two places.
  // Writing and parsing must share the same settings, or the decimal separator might not be
  // understood; if parsing fails, the unrounded value is returned.
  const TFormatSettings plain = TFormatSettings::English();
  return TryStrToFloat(FormatFixed(aValue, aDecimals, false, plain), plain).value_or(aValue);
}

// Infinite values show as "∞" whatever their sign, as every value class shows them.
constexpr const char* cInfinityText = "∞";

// The additional places count differently in the two forms: the shortest form rounds to exactly
// that many, the fixed form adds them to a base of two. With 1 additional place, 2.346 is rounded
// to 2.3 in the first case and keeps three decimals in the second.
std::string PlainNumberText(double aValue, bool aShortest, int aAdditionalDecimalPlaces) {
  if (std::isinf(aValue)) return cInfinityText;
  if (aShortest) return FormatGeneral(RoundHalfAwayFromZero(aValue, aAdditionalDecimalPlaces));
  return FormatFixed(aValue, aAdditionalDecimalPlaces + 2);
}

// The value arrives in percent. With the unit it is shown as it is, without it as a fraction, so
// 25 reads as 25 % or as 0.25. The two fixed decimals apply after the division, which leaves a
// bare 12.5 percent as 0.13.
std::string PercentText(double aValue, bool aWithUnit, bool aShortest) {
  const double shown = aWithUnit ? aValue : aValue / 100;
  std::string text = std::isinf(shown) ? cInfinityText : aShortest ? FormatGeneral(shown) : FormatFixed(shown, 2);
  return aWithUnit ? text + " %" : text;
}

// TClass can't be deduced from the arguments, because the unit type is looked up inside it;
// callers have to name the class.
template <class TClass>
std::string QuantityText(double aValue, typename TClass::TUnit aUnit, bool aWithUnit,
                         bool aShortest, int aAdditionalDecimalPlaces) {
  return TClass::ConvertedValueAsString(aValue, aUnit, aWithUnit, aShortest,
                                        aAdditionalDecimalPlaces);
}

}  // namespace

std::string TUnitHelper::ConvertedValueAsString(double aValue, TFormatUnit aFromUnit,
                                                bool aWithUnit, bool aShortest,
                                                int aAdditionalDecimalPlaces) {
  using enum TFormatUnit;
  const auto ordinal = static_cast<int>(aFromUnit);
  // The static type of the argument selects the value class through TValueClassOf, so each branch
  // below only has to produce the right unit enumerator.
  const auto quantity = [&](auto unit) {
    using U = decltype(unit);
    return QuantityText<typename TValueClassOf<U, double>::type>(aValue, unit, aWithUnit,
                                                                 aShortest,
                                                                 aAdditionalDecimalPlaces);
  };
  // Plain numbers and percentages belong to no value class and must be handled before the quantity
  // mapping.
  if (aFromUnit == fu_None) return PlainNumberText(aValue, aShortest, aAdditionalDecimalPlaces);
  if (aFromUnit == fu_Percent) return PercentText(aValue, aWithUnit, aShortest);
  // Lengths, surfaces and forces are mapped by offset: flu_mm becomes ordinal 0 of TLengthUnit,
  // the next unit ordinal 1, and so on. Each range must therefore stay contiguous and in the order
  // of its quantity enumeration.
  if (aFromUnit >= flu_mm && aFromUnit <= flu_ft)
    return quantity(static_cast<TLengthUnit>(ordinal - static_cast<int>(flu_mm)));
  // The fsu_ prefix is shared by surfaces and stresses. This range covers the surfaces only; the
  // stresses are matched one by one in the switch.
  if (aFromUnit >= fsu_mm2 && aFromUnit <= fsu_ft2)
    return quantity(static_cast<TSurfaceUnit>(ordinal - static_cast<int>(fsu_mm2)));
  if (aFromUnit >= ffu_N && aFromUnit <= ffu_kgf)
    return quantity(static_cast<TForceUnit>(ordinal - static_cast<int>(ffu_N)));
  // These units are mapped by name, so their order in TFormatUnit need not follow that of the
  // moment, stress and density enumerations.
  switch (aFromUnit) {
    case fmu_kNm: return quantity(TMomentUnit::mu_kNm);
    case fmu_Nm: return quantity(TMomentUnit::mu_Nm);
    case fmu_kgfm: return quantity(TMomentUnit::mu_kgfm);
    case fmu_kgfcm: return quantity(TMomentUnit::mu_kgfcm);
    case fmu_lbf_in: return quantity(TMomentUnit::mu_lbf_in);
    case fmu_lbf_ft: return quantity(TMomentUnit::mu_lbf_ft);
    case fmu_Nmm: return quantity(TMomentUnit::mu_Nmm);
    case fsu_kN_m2: return quantity(TStressUnit::su_kN_m2);
    case fsu_N_mm2: return quantity(TStressUnit::su_N_mm2);
    case fsu_psi: return quantity(TStressUnit::su_psi);
    case fsu_ksi: return quantity(TStressUnit::su_ksi);
    case fsu_mpa: return quantity(TStressUnit::su_mpa);
    case fsu_kg_mm2: return quantity(TStressUnit::su_kg_mm2);
    case fsu_psf: return quantity(TStressUnit::su_psf);
    case fdu_kg_m3: return quantity(TDensityUnit::du_kg_m3);
    case fsu_Pa: return quantity(TStressUnit::su_Pa);
    case fsu_kPa: return quantity(TStressUnit::su_kPa);
    // A unit without a mapping yields an empty text and no error, so a new TFormatUnit member
    // stays blank until it gets a case or falls into one of the ranges above.
    default: return {};
  }
}

}  // namespace korvant
