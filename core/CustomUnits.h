#pragma once
// Values that carry a physical unit. Each quantity has a value class (TLengthValue,
// TForceValue, ...) whose static operations hold every rule of that quantity (conversion,
// tolerant comparison, rounding, arithmetic, text) over process-wide tables filled once on
// first use. The same class is the value object: a number, the unit it was set in and a change
// callback. The record form with operators is CustomValue (core/CustomUnitsRecords.h).

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/UnitFormat.h"
#include "core/UnitTables.h"

namespace korvant {

// A change callback without parameters. Copies share the one callable (copying only bumps a
// reference count), so value records copy and combine without allocating.
class TChangeProc {
 public:
  TChangeProc() = default;
  TChangeProc(std::nullptr_t) {}  // NOLINT: an empty callback
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TChangeProc> &&
                                              std::is_invocable_v<F&>>>
  TChangeProc(F&& aProc)  // NOLINT: callables convert implicitly, as lambdas are passed
      : FProc(std::make_shared<const std::function<void()>>(std::forward<F>(aProc))) {}

  explicit operator bool() const { return FProc && *FProc; }
  void operator()() const {
    if (*this) (*FProc)();
  }
  // True when both refer to the same shared callable (or both are empty).
  bool SameAs(const TChangeProc& aOther) const { return FProc == aOther.FProc; }

 private:
  std::shared_ptr<const std::function<void()>> FProc;
};

// An operation that a value class deliberately does not offer.
class ENotImplemented : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The process-wide tables of one value class over its unit enumeration.
template <class U>
struct TUnitTable {
  U GlobalUnit{};
  std::array<std::uint32_t, UnitCount<U>> DecimalPlaces{};
  std::array<std::string, UnitCount<U>> Suffixes{};
  std::array<double, UnitCount<U>> SIValues{};
};

// Every member set from the rows of its enumeration.
template <class U>
TUnitTable<U> StandardUnitTable(U aGlobalUnit) {
  TUnitTable<U> table;
  table.GlobalUnit = aGlobalUnit;
  for (std::size_t i = 0; i < UnitCount<U>; ++i) {
    const TUnitRow& row = TUnitEnumInfo<U>::Rows[i];
    table.DecimalPlaces[i] = row.Decimals;
    table.Suffixes[i] = std::string(row.Suffix);
    table.SIValues[i] = row.Factor;
  }
  return table;
}

namespace unit_detail {
[[noreturn]] void ThrowUnitOutOfRange(std::string_view aTypeName, std::size_t aOrdinal);
[[noreturn]] void ThrowUnknownMetricUnit(std::string_view aClassName, std::string aUnitName);
void CheckDecimalPlaces(int aValue);
}  // namespace unit_detail

// The metric column of U's rows; an assertion failure naming aClassName for an unknown unit.
template <class U>
bool IsMetricUnit(U aUnit, std::string_view aClassName) {
  if (!IsValidUnit(aUnit)) unit_detail::ThrowUnknownMetricUnit(aClassName, UnitName(aUnit));
  return TUnitEnumInfo<U>::Rows[UnitIndex(aUnit)].Metric;
}

// The root of all value objects.
class TCustomUnitBase {
 public:
  virtual ~TCustomUnitBase() = default;
  // Reads the class name passed; kept as the hook where value classes announce themselves.
  static void RegisterType(std::string_view aClassName);
  // Registers the value classes in their fixed order (TStressValue_Large is not among them).
  static void RegisterAllTypes();
};

// Maps each (unit, value type) pair to its final value class, whose static operations the
// generic code calls so that a class can replace any of them (temperature its conversion,
// positions all of them).
template <class U, class V>
struct TValueClassOf;

// The generic value object over unit enumeration U and value type V, with the class-level
// tables of the pair (U, V) and the operations built on the fourteen rules of the value class.
template <class U, class V = double>
class TCustomUnit : public TCustomUnitBase {
 public:
  using TUnit = U;
  using TValue = V;
  using TValueClass = typename TValueClassOf<U, V>::type;

  // ---- class-level tables ------------------------------------------------------------------

  static U GetGlobalUnit() { return Tables().GlobalUnit; }
  static int GetDecimalPlaces() { return GetDecimalPlaces(GetGlobalUnit()); }
  static int GetDecimalPlaces(U aUnit) {
    return static_cast<int>(Tables().DecimalPlaces[CheckedIndex(aUnit)]);
  }
  static void SetDecimalPlaces(U aUnit, int aValue) {
    unit_detail::CheckDecimalPlaces(aValue);
    Tables().DecimalPlaces[CheckedIndex(aUnit)] = static_cast<std::uint32_t>(aValue);
  }
  static std::string GetUnitSuffix() { return GetUnitSuffix(GetGlobalUnit()); }
  static std::string GetUnitSuffix(U aUnit) { return Tables().Suffixes[CheckedIndex(aUnit)]; }
  static void SetUnitSuffix(U aUnit, std::string aSuffix) {
    Tables().Suffixes[CheckedIndex(aUnit)] = std::move(aSuffix);
  }
  static double GetUnitSIValue(U aUnit) { return Tables().SIValues[CheckedIndex(aUnit)]; }
  static void SetUnitSIValue(U aUnit, double aValue) {
    Tables().SIValues[CheckedIndex(aUnit)] = aValue;
  }

  // ---- class operations built on the fourteen rules ------------------------------------------

  static V Subtract(const V& aLeft, const V& aRight) {
    return TValueClass::Add(aLeft, TValueClass::Negative(aRight));
  }
  static V ConvertedValue(const V& aValue, U aFromUnit) {
    return TValueClass::ConvertValue(aValue, aFromUnit, GetGlobalUnit());
  }
  // aValue is taken to be in the global unit.
  static V GetValueIn(const V& aValue, U aUnit) {
    return TValueClass::ConvertValue(aValue, GetGlobalUnit(), aUnit);
  }
  static std::string GetFormatString(bool aWithSeparator) {
    return "%." + std::to_string(GetDecimalPlaces()) + (aWithSeparator ? "n" : "f");
  }
  static std::string AsString(const V& aValue, const TCustomUnitFormatSettings& aFormatOptions,
                              int aAdditionalDecimalPlaces = 0) {
    return TValueClass::FormatValue(aValue, GetGlobalUnit(), aFormatOptions,
                                    aAdditionalDecimalPlaces);
  }
  static std::string AsString(const V& aValue, bool aWithUnit, bool aShortest,
                              bool aAbsoluteValue, int aAdditionalDecimalPlaces = 0) {
    return AsString(aValue,
                    TCustomUnitFormatSettings::Create(aWithUnit, aShortest, aAbsoluteValue, false),
                    aAdditionalDecimalPlaces);
  }
  // Shown in aToUnit with its decimals and suffix.
  static std::string ConvertedValueAsString(const V& aValue, U aFromUnit, U aToUnit,
                                            const TCustomUnitFormatSettings& aFormatOptions,
                                            int aAdditionalDecimalPlaces = 0) {
    return TValueClass::FormatValue(TValueClass::ConvertValue(aValue, aFromUnit, aToUnit),
                                    aToUnit, aFormatOptions, aAdditionalDecimalPlaces);
  }
  static std::string ConvertedValueAsString(const V& aValue, U aFromUnit, U aToUnit,
                                            bool aWithUnit, bool aShortest,
                                            int aAdditionalDecimalPlaces = 0) {
    return ConvertedValueAsString(
        aValue, aFromUnit, aToUnit,
        TCustomUnitFormatSettings::Create(aWithUnit, aShortest, false, false),
        aAdditionalDecimalPlaces);
  }
  // Shown in the global unit.
  static std::string ConvertedValueAsString(const V& aValue, U aFromUnit,
                                            const TCustomUnitFormatSettings& aFormatOptions,
                                            int aAdditionalDecimalPlaces = 0) {
    return AsString(ConvertedValue(aValue, aFromUnit), aFormatOptions, aAdditionalDecimalPlaces);
  }
  static std::string ConvertedValueAsString(const V& aValue, U aFromUnit, bool aWithUnit,
                                            bool aShortest, int aAdditionalDecimalPlaces = 0) {
    return ConvertedValueAsString(
        aValue, aFromUnit, TCustomUnitFormatSettings::Create(aWithUnit, aShortest, false, false),
        aAdditionalDecimalPlaces);
  }

  // ---- the value object ----------------------------------------------------------------------

  // Holds zero in the global unit.
  explicit TCustomUnit(TChangeProc aOnChange = {})
      : FValue{}, FUnit(GetGlobalUnit()), FOnChange(std::move(aOnChange)) {}
  TCustomUnit(const V& aValue, U aUnit, TChangeProc aOnChange = {})
      : FValue(aValue), FUnit(aUnit), FOnChange(std::move(aOnChange)) {}
  // Value objects have identity: copy through Assign, which leaves the callback alone.
  TCustomUnit(const TCustomUnit&) = delete;
  TCustomUnit& operator=(const TCustomUnit&) = delete;

  // Copies value and unit unconverted; a null source resets to zero in the unit of ordinal 0.
  void Assign(const TCustomUnit* aSource) {
    FValue = aSource ? aSource->FValue : V{};
    FUnit = aSource ? aSource->FUnit : static_cast<U>(0);
  }

  V Value() const { return TValueClass::ConvertValue(FValue, FUnit, GetGlobalUnit()); }
  U InternalUnit() const { return FUnit; }
  V GetValueIn(U aUnit) const { return TValueClass::ConvertValue(FValue, FUnit, aUnit); }
  // Compared in the global unit.
  bool Equal(const TCustomUnit& aValue) const { return TValueClass::Equal(Value(), aValue.Value()); }

  const TChangeProc& OnChange() const { return FOnChange; }
  void SetOnChange(TChangeProc aOnChange) { FOnChange = std::move(aOnChange); }

  std::string AsString(const TCustomUnitFormatSettings& aFormatOptions,
                       int aAdditionalDecimalPlaces = 0) const {
    return TValueClass::AsString(Value(), aFormatOptions, aAdditionalDecimalPlaces);
  }
  std::string AsString(bool aWithUnit, bool aShortest, bool aAbsoluteValue,
                       int aAdditionalDecimalPlaces = 0) const {
    return TValueClass::AsString(Value(), aWithUnit, aShortest, aAbsoluteValue,
                                 aAdditionalDecimalPlaces);
  }
  std::string ConvertedValueAsString(U aToUnit, const TCustomUnitFormatSettings& aFormatOptions,
                                     int aAdditionalDecimalPlaces = 0) const {
    return TValueClass::ConvertedValueAsString(FValue, FUnit, aToUnit, aFormatOptions,
                                               aAdditionalDecimalPlaces);
  }
  std::string ConvertedValueAsString(U aToUnit, bool aWithUnit, bool aShortest,
                                     int aAdditionalDecimalPlaces = 0) const {
    return TValueClass::ConvertedValueAsString(FValue, FUnit, aToUnit, aWithUnit, aShortest,
                                               aAdditionalDecimalPlaces);
  }

  // Stores the value unconverted; the callback runs afterwards unless aSilent, even when the
  // value did not change.
  void SetValueAndUnit(const V& aValue, U aUnit, bool aSilent = false) {
    FValue = aValue;
    FUnit = aUnit;
    if (!aSilent) FOnChange();
  }
  void SetValueInGlobalUnit(const V& aValue, bool aSilent = false) {
    SetValueAndUnit(aValue, GetGlobalUnit(), aSilent);
  }
  // The arithmetic stores its result in the global unit and notifies.
  void Add(const TCustomUnit& aValueToAdd) {
    SetValueInGlobalUnit(TValueClass::Add(Value(), aValueToAdd.Value()));
  }
  void Subtract(const TCustomUnit& aValueToSubtract) {
    SetValueInGlobalUnit(TValueClass::Subtract(Value(), aValueToSubtract.Value()));
  }
  void Negate() { SetValueInGlobalUnit(TValueClass::Negative(Value())); }

 protected:
  static TUnitTable<U>& Tables() {
    // Filled once, on first use, by the value class; thread-safe to read afterwards.
    static TUnitTable<U> tables = TValueClass::CreateTables();
    return tables;
  }
  static std::size_t CheckedIndex(U aUnit) {
    if (!IsValidUnit(aUnit)) unit_detail::ThrowUnitOutOfRange(TUnitEnumInfo<U>::TypeName, UnitIndex(aUnit));
    return UnitIndex(aUnit);
  }

 private:
  V FValue;
  U FUnit;
  TChangeProc FOnChange;
};

// The rules of every Double-valued quantity; Self is the final value class.
template <class U, class Self>
class TCustomDoubleUnit : public TCustomUnit<U, double> {
  using Base = TCustomUnit<U, double>;

 public:
  using Base::Base;
  // The instance operations of the same names stay reachable beside the class operations.
  using Base::Add;
  using Base::Equal;

  static std::string FormatValue(double aValue, U aUnit,
                                 const TCustomUnitFormatSettings& aFormatOptions,
                                 int aAdditionalDecimalPlaces = 0) {
    const int decimals = Self::GetDecimalPlaces(aUnit) + aAdditionalDecimalPlaces;
    return FormatUnitNumber(aValue, decimals, Self::GetUnitSuffix(aUnit), aFormatOptions);
  }
  // factor(from) * value / factor(to); the same unit gives the value unchanged.
  static double ConvertValue(double aValue, U aFromUnit, U aToUnit) {
    if (aFromUnit == aToUnit) return aValue;
    return Self::GetUnitSIValue(aFromUnit) * aValue / Self::GetUnitSIValue(aToUnit);
  }
  // |l - r| <= max(min(|l|, |r|) * 1e-12, 1e-12); two infinities are equal when their signs
  // are (the tolerance itself would be infinite and make -inf equal +inf).
  static bool Equal(double aLeft, double aRight) {
    if (std::isinf(aLeft) && std::isinf(aRight)) return aLeft == aRight;
    const double eps =
        std::fmax(std::fmin(std::fabs(aLeft), std::fabs(aRight)) * 1e-12, 1e-12);
    return std::fabs(aLeft - aRight) <= eps;
  }
  static bool LessThan(double aLeft, double aRight) { return Compare(aLeft, aRight) < 0; }
  static bool LessThanOrEqual(double aLeft, double aRight) { return Compare(aLeft, aRight) <= 0; }
  static bool GreaterThan(double aLeft, double aRight) { return Compare(aLeft, aRight) > 0; }
  static bool GreaterThanOrEqual(double aLeft, double aRight) {
    return Compare(aLeft, aRight) >= 0;
  }
  static double Abs(double aValue) { return std::fabs(aValue); }
  static double RoundTo(double aValue, int aDigit) { return RoundToDigit(aValue, aDigit); }
  static double Add(double aLeft, double aRight) { return aLeft + aRight; }
  static double Negative(double aValue) { return -aValue; }
  static double Scale(double aValue, double aScale) { return aValue * aScale; }
  static double Divide(double aDivident, double aDivisor) { return aDivident / aDivisor; }

 private:
  // 0 when Equal, else -1 / +1; two infinities compare by their signs.
  static int Compare(double aLeft, double aRight) {
    if (std::isinf(aLeft) && std::isinf(aRight)) {
      const int l = aLeft < 0 ? -1 : 1;
      const int r = aRight < 0 ? -1 : 1;
      return l < r ? -1 : (l > r ? 1 : 0);
    }
    if (Self::Equal(aLeft, aRight)) return 0;
    return aLeft < aRight ? -1 : 1;
  }
};

#define KORVANT_DOUBLE_VALUE_CLASS(ClassName, UnitType, ExtraDecls)                     \
  class ClassName;                                                                   \
  template <>                                                                        \
  struct TValueClassOf<UnitType, double> {                                           \
    using type = ClassName;                                                          \
  };                                                                                 \
  class ClassName final : public TCustomDoubleUnit<UnitType, ClassName> {             \
   public:                                                                           \
    using TCustomDoubleUnit::TCustomDoubleUnit;                                      \
    static constexpr std::string_view ClassNameText = #ClassName;                    \
    static bool IsMetric(UnitType aUnit);                                            \
    static TUnitTable<UnitType> CreateTables();                                      \
    ExtraDecls                                                                       \
  };

KORVANT_DOUBLE_VALUE_CLASS(TLengthValue, TLengthUnit, )
KORVANT_DOUBLE_VALUE_CLASS(TLengthValue_Large, TLengthUnit_Large, )
KORVANT_DOUBLE_VALUE_CLASS(TSurfaceValue, TSurfaceUnit, )
KORVANT_DOUBLE_VALUE_CLASS(TSectionModulusValue, TSectionModulusUnit, )
KORVANT_DOUBLE_VALUE_CLASS(TAreaMomentOfInertiaValue, TAreaMomentOfInertiaUnit, )
KORVANT_DOUBLE_VALUE_CLASS(
    TForceValue, TForceUnit,
    static double ConvertValueToWeightValue(double aValue, TForceUnit aFromUnit,
                                            TWeightUnit aToUnit);)
KORVANT_DOUBLE_VALUE_CLASS(TMomentValue, TMomentUnit, )
KORVANT_DOUBLE_VALUE_CLASS(
    TWeightValue, TWeightUnit,
    static double ConvertValueToForceValue(double aValue, TWeightUnit aFromUnit,
                                           TForceUnit aToUnit);)
KORVANT_DOUBLE_VALUE_CLASS(TLineLoadValue, TLineLoadUnit, )
KORVANT_DOUBLE_VALUE_CLASS(TLineMomentValue, TLineMomentUnit, )
KORVANT_DOUBLE_VALUE_CLASS(TStressValue, TStressUnit, )
KORVANT_DOUBLE_VALUE_CLASS(TStressValue_Large, TStressUnit_Large, )
KORVANT_DOUBLE_VALUE_CLASS(TDensityValue, TDensityUnit, )
KORVANT_DOUBLE_VALUE_CLASS(TSpecificWeightValue, TSpecificWeightUnit, )
// Temperatures convert with an offset, not by the factors.
KORVANT_DOUBLE_VALUE_CLASS(
    TTemperatureValue, TTemperatureUnit,
    static double ConvertValue(double aValue, TTemperatureUnit aFromUnit,
                               TTemperatureUnit aToUnit);)
KORVANT_DOUBLE_VALUE_CLASS(TSpeedValue, TSpeedUnit, )
#undef KORVANT_DOUBLE_VALUE_CLASS

// Converts and formats numbers of any quantity without a value object.
class TUnitHelper {
 public:
  TUnitHelper() = delete;

  static double ConvertLength(double aValue, TLengthUnit aFromUnit, TLengthUnit aToUnit);
  static double ConvertSurface(double aValue, TSurfaceUnit aFromUnit, TSurfaceUnit aToUnit);
  static double ConvertSectionModulus(double aValue, TSectionModulusUnit aFromUnit,
                                      TSectionModulusUnit aToUnit);
  static double ConvertAreaMomentOfInertia(double aValue, TAreaMomentOfInertiaUnit aFromUnit,
                                           TAreaMomentOfInertiaUnit aToUnit);
  static double ConvertPointLoad(double aValue, TForceUnit aFromUnit, TForceUnit aToUnit);
  static double ConvertWeight(double aValue, TWeightUnit aFromUnit, TWeightUnit aToUnit);
  static double ConvertMoment(double aValue, TMomentUnit aFromUnit, TMomentUnit aToUnit);
  static double ConvertLineLoad(double aValue, TLineLoadUnit aFromUnit, TLineLoadUnit aToUnit);
  static double ConvertStress(double aValue, TStressUnit aFromUnit, TStressUnit aToUnit);
  static double ConvertDensity(double aValue, TDensityUnit aFromUnit, TDensityUnit aToUnit);
  static double ConvertSpecificWeight(double aValue, TSpecificWeightUnit aFromUnit,
                                      TSpecificWeightUnit aToUnit);
  static double ConvertTemperature(double aValue, TTemperatureUnit aFromUnit,
                                   TTemperatureUnit aToUnit);

  static double ConvertLengthToGlobal(double aValue, TLengthUnit aFromUnit);
  static double ConvertPointLoadToWeight(double aValue, TForceUnit aFromUnit, TWeightUnit aToUnit);
  static double ConvertWeightToPointLoad(double aValue, TWeightUnit aFromUnit, TForceUnit aToUnit);

  static std::string GetLengthSuffix(TLengthUnit aUnit);
  static std::string GetSurfaceSuffix(TSurfaceUnit aUnit);
  static std::string GetSectionModulusSuffix(TSectionModulusUnit aUnit);
  static std::string GetAreaMomentOfInertiaSuffix(TAreaMomentOfInertiaUnit aUnit);
  static std::string GetPointLoadSuffix(TForceUnit aUnit);
  static std::string GetWeightSuffix(TWeightUnit aUnit);
  static std::string GetMomentSuffix(TMomentUnit aUnit);
  static std::string GetLineLoadSuffix(TLineLoadUnit aUnit);
  static std::string GetStressSuffix(TStressUnit aUnit);
  static std::string GetDensitySuffix(TDensityUnit aUnit);
  static std::string GetSpecificWeightSuffix(TSpecificWeightUnit aUnit);
  static std::string GetTemperatureSuffix(TTemperatureUnit aUnit);

  static std::string MMValueToString(double aValueInMM, bool aWithUnit);
  static std::string KNValueToString(double aValueInKN, bool aWithUnit);
  static std::string KNMValueToString(double aValueInKNM, bool aWithUnit);
  static std::string NMMValueToString(double aValueInNMM, bool aWithUnit);
  static std::string GradCelsiusValueToString(double aValueInGradCelsius, bool aWithUnit);

  // A number in a format unit, shown in the global unit of its quantity (a plain number and a
  // percentage have rules of their own); an ordinal outside TFormatUnit gives "".
  static std::string ConvertedValueAsString(double aValue, TFormatUnit aFromUnit, bool aWithUnit,
                                            bool aShortest, int aAdditionalDecimalPlaces = 0);
};

}  // namespace korvant

// The position class belongs to this family; it lives in a header of its own because it needs
// the point types.
#include "core/Position3DValue.h"  // IWYU pragma: export
