#pragma once
// CustomValue: the value-type form of a physical value. A number, the unit it was set in and a
// shared change callback; every numeric rule comes from the value class T. Arithmetic and
// comparison never allocate: the callback is a shared reference, and results of + and - carry
// none.

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/CustomUnits.h"

namespace korvant {

namespace unit_detail {
[[noreturn]] void ThrowInvalidDivision();
}

template <class U, class V, class T>
struct CustomValue {
  using TValueObject = TCustomUnit<U, V>;
  using TValueClass = T;

  V FValue{};
  U FUnit{};
  TChangeProc FOnChange;

  // ---- construction and copy ---------------------------------------------------------------

  // Zero in the unit of ordinal 0, without a callback: the state of a never-set field.
  CustomValue() = default;
  // Sets only the callback.
  explicit CustomValue(TChangeProc aOnChange) : FOnChange(std::move(aOnChange)) {}
  CustomValue(V aValue, U aUnit, TChangeProc aOnChange = {})
      : FValue(aValue), FUnit(aUnit), FOnChange(std::move(aOnChange)) {}
  // Conversion from a value object: its number in its own unit, and its callback.
  CustomValue(const TValueObject& aCustomUnit) { CreateFromCustomUnit(&aCustomUnit); }  // NOLINT
  explicit CustomValue(const TValueObject* aCustomUnit) { CreateFromCustomUnit(aCustomUnit); }

  // Stores the object's number and unit through a notifying set (so a callback already held
  // runs), then takes over the object's callback. A null object changes nothing.
  void CreateFromCustomUnit(const TValueObject* aCustomUnit) {
    if (!aCustomUnit) return;
    SetValueAndUnit(aCustomUnit->GetValueIn(aCustomUnit->InternalUnit()),
                    aCustomUnit->InternalUnit(), false);
    FOnChange = aCustomUnit->OnChange();
  }
  static CustomValue Empty() { return CustomValue(V{}, GetGlobalUnit()); }
  void Assign(const CustomValue& aSource) { *this = aSource; }

  // ---- reading and writing -----------------------------------------------------------------

  V GetValueIn(U aUnit) const { return T::ConvertValue(FValue, FUnit, aUnit); }
  V GetValueInGlobalUnit() const { return GetValueIn(GetGlobalUnit()); }
  static U GetGlobalUnit() { return T::GetGlobalUnit(); }
  // A new value object with the record's number and unit and no callback.
  std::unique_ptr<T> GetAsCustomUnitValue() const { return std::make_unique<T>(FValue, FUnit); }
  void SetValueAndUnit(V aValue, U aUnit, bool aSilent = false) {
    FValue = aValue;
    FUnit = aUnit;
    if (!aSilent) FOnChange();
  }
  void SetValueInGlobalUnit(V aValue, bool aSilent = false) {
    SetValueAndUnit(aValue, GetGlobalUnit(), aSilent);
  }

  // ---- text and unit information -----------------------------------------------------------

  std::string AsString(const TCustomUnitFormatSettings& aFormatOptions,
                       int aAdditionalDecimalPlaces = 0) const {
    return T::AsString(GetValueInGlobalUnit(), aFormatOptions, aAdditionalDecimalPlaces);
  }
  std::string AsString(bool aWithUnit, bool aShortest, bool aAbsoluteValue,
                       int aAdditionalDecimalPlaces = 0) const {
    return T::AsString(GetValueInGlobalUnit(), aWithUnit, aShortest, aAbsoluteValue,
                       aAdditionalDecimalPlaces);
  }
  static std::string AsString(V aValue, const TCustomUnitFormatSettings& aFormatOptions,
                              int aAdditionalDecimalPlaces = 0) {
    return T::AsString(aValue, aFormatOptions, aAdditionalDecimalPlaces);
  }
  static std::string AsString(V aValue, bool aWithUnit, bool aShortest, bool aAbsoluteValue,
                              int aAdditionalDecimalPlaces = 0) {
    return T::AsString(aValue, aWithUnit, aShortest, aAbsoluteValue, aAdditionalDecimalPlaces);
  }
  std::string ConvertedValueAsString(U aToUnit, const TCustomUnitFormatSettings& aFormatOptions,
                                     int aAdditionalDecimalPlaces = 0) const {
    return T::ConvertedValueAsString(FValue, FUnit, aToUnit, aFormatOptions,
                                     aAdditionalDecimalPlaces);
  }
  std::string ConvertedValueAsString(U aToUnit, bool aWithUnit, bool aShortest,
                                     int aAdditionalDecimalPlaces = 0) const {
    return T::ConvertedValueAsString(FValue, FUnit, aToUnit, aWithUnit, aShortest,
                                     aAdditionalDecimalPlaces);
  }
  static std::string ConvertedValueAsString(V aValue, U aFromUnit, U aToUnit,
                                            const TCustomUnitFormatSettings& aFormatOptions,
                                            int aAdditionalDecimalPlaces = 0) {
    return T::ConvertedValueAsString(aValue, aFromUnit, aToUnit, aFormatOptions,
                                     aAdditionalDecimalPlaces);
  }
  static std::string ConvertedValueAsString(V aValue, U aFromUnit, U aToUnit, bool aWithUnit,
                                            bool aShortest, int aAdditionalDecimalPlaces = 0) {
    return T::ConvertedValueAsString(aValue, aFromUnit, aToUnit, aWithUnit, aShortest,
                                     aAdditionalDecimalPlaces);
  }
  static std::string ConvertedValueAsString(V aValue, U aFromUnit,
                                            const TCustomUnitFormatSettings& aFormatOptions,
                                            int aAdditionalDecimalPlaces = 0) {
    return T::ConvertedValueAsString(aValue, aFromUnit, aFormatOptions, aAdditionalDecimalPlaces);
  }
  static std::string ConvertedValueAsString(V aValue, U aFromUnit, bool aWithUnit, bool aShortest,
                                            int aAdditionalDecimalPlaces = 0) {
    return T::ConvertedValueAsString(aValue, aFromUnit, aWithUnit, aShortest,
                                     aAdditionalDecimalPlaces);
  }
  static V ConvertValue(V aValue, U aFromUnit, U aToUnit) {
    return T::ConvertValue(aValue, aFromUnit, aToUnit);
  }
  static V ConvertedValue(V aValue, U aFromUnit) { return T::ConvertedValue(aValue, aFromUnit); }
  // aValue taken in the global unit and converted into aUnit (the opposite of ConvertedValue).
  static V GetValueIn(V aValue, U aUnit) { return T::GetValueIn(aValue, aUnit); }
  static std::string GetFormatString(bool aWithSeparator) {
    return T::GetFormatString(aWithSeparator);
  }
  static std::string GetUnitSuffix() { return T::GetUnitSuffix(); }
  static std::string GetUnitSuffix(U aUnit) { return T::GetUnitSuffix(aUnit); }
  static int GetDecimalPlaces() { return T::GetDecimalPlaces(); }
  static int GetDecimalPlaces(U aUnit) { return T::GetDecimalPlaces(aUnit); }
  static void SetDecimalPlaces(U aUnit, int aValue) { T::SetDecimalPlaces(aUnit, aValue); }
  static bool IsMetric(U aUnit) { return T::IsMetric(aUnit); }

  // ---- unary operations: the operand's unit and callback -----------------------------------

  static CustomValue Abs(const CustomValue& aValue) { return aValue.WithNumber(T::Abs(aValue.FValue)); }
  CustomValue Abs() const { return Abs(*this); }
  // Rounded in the record's own unit.
  static CustomValue RoundTo(const CustomValue& aValue, int aDigit) {
    return aValue.WithNumber(T::RoundTo(aValue.FValue, aDigit));
  }
  CustomValue RoundTo(int aDigit) const { return RoundTo(*this, aDigit); }

  // ---- conversions -------------------------------------------------------------------------

  // The value in the global unit, shortest form, with suffix.
  operator std::string() const { return AsString(true, true, false, 0); }  // NOLINT
  // The number in the global unit, not FValue.
  explicit operator double() const { return GetValueInGlobalUnit(); }

  // ---- comparison: = <> < <= in the global unit, > >= in the left operand's unit -------------

  friend bool operator==(const CustomValue& aLeft, const CustomValue& aRight) {
    return T::Equal(aLeft.GetValueInGlobalUnit(), aRight.GetValueInGlobalUnit());
  }
  friend bool operator!=(const CustomValue& aLeft, const CustomValue& aRight) {
    return !(aLeft == aRight);
  }
  friend bool operator<(const CustomValue& Left, const CustomValue& Right) {
    return T::LessThan(Left.GetValueInGlobalUnit(), Right.GetValueInGlobalUnit());
  }
  friend bool operator<=(const CustomValue& Left, const CustomValue& Right) {
    return T::LessThanOrEqual(Left.GetValueInGlobalUnit(), Right.GetValueInGlobalUnit());
  }
  friend bool operator>(const CustomValue& Left, const CustomValue& Right) {
    return T::GreaterThan(Left.FValue, Right.GetValueIn(Left.FUnit));
  }
  friend bool operator>=(const CustomValue& Left, const CustomValue& Right) {
    return T::GreaterThanOrEqual(Left.FValue, Right.GetValueIn(Left.FUnit));
  }

  // ---- arithmetic --------------------------------------------------------------------------

  // In the left operand's unit, without a callback.
  friend CustomValue operator+(const CustomValue& aLeft, const CustomValue& aRight) {
    return CustomValue(T::Add(aLeft.FValue, aRight.GetValueIn(aLeft.FUnit)), aLeft.FUnit);
  }
  friend CustomValue operator-(const CustomValue& aLeft, const CustomValue& aRight) {
    return CustomValue(T::Subtract(aLeft.FValue, aRight.GetValueIn(aLeft.FUnit)), aLeft.FUnit);
  }
  friend CustomValue operator-(const CustomValue& aValue) {
    return aValue.WithNumber(T::Negative(aValue.FValue));
  }
  friend CustomValue operator*(const CustomValue& aLeft, double aRight) {
    return aLeft.WithNumber(T::Scale(aLeft.FValue, aRight));
  }
  friend CustomValue operator*(double aLeft, const CustomValue& aRight) {
    return aRight.WithNumber(T::Scale(aRight.FValue, aLeft));
  }
  // Scaled by the reciprocal, so a zero divisor gives an infinite value; 0 / 0 and
  // infinity / infinity have no value and throw.
  friend CustomValue operator/(const CustomValue& aLeft, double aRight) {
    const double reciprocal = 1.0 / aRight;
    const V result = T::Scale(aLeft.FValue, reciprocal);
    if (std::isnan(result) && !std::isnan(aLeft.FValue) && !std::isnan(aRight))
      unit_detail::ThrowInvalidDivision();
    return aLeft.WithNumber(result);
  }
  // The dimensionless ratio, the right operand read in the left one's unit.
  friend double operator/(const CustomValue& aLeft, const CustomValue& aRight) {
    return T::Divide(aLeft.FValue, aRight.GetValueIn(aLeft.FUnit));
  }

 private:
  CustomValue WithNumber(V aValue) const {
    CustomValue result(*this);
    result.FValue = aValue;
    return result;
  }
};

using TLengthRecord = CustomValue<TLengthUnit, double, TLengthValue>;
using TLengthRecord_Large = CustomValue<TLengthUnit_Large, double, TLengthValue_Large>;
using TSurfaceRecord = CustomValue<TSurfaceUnit, double, TSurfaceValue>;
using TDensityRecord = CustomValue<TDensityUnit, double, TDensityValue>;
using TForceRecord = CustomValue<TForceUnit, double, TForceValue>;
using TMomentRecord = CustomValue<TMomentUnit, double, TMomentValue>;
using TSpecificWeightRecord = CustomValue<TSpecificWeightUnit, double, TSpecificWeightValue>;
using TStressRecord = CustomValue<TStressUnit, double, TStressValue>;
using TStressRecord_Large = CustomValue<TStressUnit_Large, double, TStressValue_Large>;
using TSpeedRecord = CustomValue<TSpeedUnit, double, TSpeedValue>;

extern template struct CustomValue<TLengthUnit, double, TLengthValue>;
extern template struct CustomValue<TLengthUnit_Large, double, TLengthValue_Large>;
extern template struct CustomValue<TSurfaceUnit, double, TSurfaceValue>;
extern template struct CustomValue<TDensityUnit, double, TDensityValue>;
extern template struct CustomValue<TForceUnit, double, TForceValue>;
extern template struct CustomValue<TMomentUnit, double, TMomentValue>;
extern template struct CustomValue<TSpecificWeightUnit, double, TSpecificWeightValue>;
extern template struct CustomValue<TStressUnit, double, TStressValue>;
extern template struct CustomValue<TStressUnit_Large, double, TStressValue_Large>;
extern template struct CustomValue<TSpeedUnit, double, TSpeedValue>;

long double AbsFloat(long double aValue);

TLengthRecord AbsLength(const TLengthRecord& aValue);
TSurfaceRecord AbsSurface(const TSurfaceRecord& aValue);
TForceRecord AbsForce(const TForceRecord& aValue);
TMomentRecord AbsMoment(const TMomentRecord& aValue);

// The first operand when it is <= (Min) or >= (Max) the second, read in the first one's unit;
// otherwise the second. The chosen operand comes back whole: number, unit and callback.
TLengthRecord MinLength(const TLengthRecord& aFirst, const TLengthRecord& aSecond);
TForceRecord MinForce(const TForceRecord& aFirst, const TForceRecord& aSecond);
TStressRecord MinStress(const TStressRecord& aFirst, const TStressRecord& aSecond);
TLengthRecord MaxLength(const TLengthRecord& aFirst, const TLengthRecord& aSecond);
TSurfaceRecord MaxSurface(const TSurfaceRecord& aFirst, const TSurfaceRecord& aSecond);
TForceRecord MaxForce(const TForceRecord& aFirst, const TForceRecord& aSecond);

}  // namespace korvant
