/*
 * Emits the members of ten CustomValue instantiations here, so that other units, which see the
 * matching extern template declarations in the header, can link to them. The named Abs, Min and
 * Max functions give those records plain entry points: Abs forwards to the record's own method,
 * while Min and Max go through two shared templates that let the value class T do the comparing.
 */
#include "core/CustomUnitsRecords.h"

namespace korvant {

namespace unit_detail {
// Reached from the record's division by a plain number, when the result is NaN though neither
// operand was. A NaN operand therefore passes through without an exception.
void ThrowInvalidDivision() {
  throw std::domain_error("CustomValue: the quotient of zero by zero (or of infinities) has no value");
}
}  // namespace unit_detail

// This list and the extern template list in the header must stay in step: an entry declared there
// but absent here can leave unresolved symbols at link time.
template struct CustomValue<TLengthUnit, double, TLengthValue>;
template struct CustomValue<TLengthUnit_Large, double, TLengthValue_Large>;
template struct CustomValue<TSurfaceUnit, double, TSurfaceValue>;
template struct CustomValue<TDensityUnit, double, TDensityValue>;
template struct CustomValue<TForceUnit, double, TForceValue>;
template struct CustomValue<TMomentUnit, double, TMomentValue>;
template struct CustomValue<TSpecificWeightUnit, double, TSpecificWeightValue>;
template struct CustomValue<TStressUnit, double, TStressValue>;
template struct CustomValue<TStressUnit_Large, double, TStressValue_Large>;
template struct CustomValue<TSpeedUnit, double, TSpeedValue>;

namespace {

// The value classes announce themselves once when the records are first linked in.
[[maybe_unused]] const bool kValueClassesRegistered = (TCustomUnitBase::RegisterAllTypes(), true);

// Compares in aFirst's unit, whereas operator<= compares in the global unit. With 2 m and 1500 mm
// the test is 2 <= 1.5, so the second operand is returned, still as 1500 mm.
template <class R>
R MinOf(const R& aFirst, const R& aSecond) {
  using T = typename R::TValueClass;
  return T::LessThanOrEqual(aFirst.FValue, aSecond.GetValueIn(aFirst.FUnit)) ? aFirst : aSecond;
}

template <class R>
R MaxOf(const R& aFirst, const R& aSecond) {
  using T = typename R::TValueClass;
  // On a tie the first operand wins, so its unit and callback are the ones that survive.
  return T::GreaterThanOrEqual(aFirst.FValue, aSecond.GetValueIn(aFirst.FUnit)) ? aFirst : aSecond;
}

}  // namespace

long double AbsFloat(long double aValue) { return std::fabs(aValue); }

TLengthRecord AbsLength(const TLengthRecord& aValue) { return aValue.Abs(); }
TSurfaceRecord AbsSurface(const TSurfaceRecord& aValue) { return aValue.Abs(); }
TForceRecord AbsForce(const TForceRecord& aValue) { return aValue.Abs(); }
TMomentRecord AbsMoment(const TMomentRecord& aValue) { return aValue.Abs(); }

TLengthRecord MinLength(const TLengthRecord& aFirst, const TLengthRecord& aSecond) {
  return MinOf(aFirst, aSecond);
}
TForceRecord MinForce(const TForceRecord& aFirst, const TForceRecord& aSecond) {
  return MinOf(aFirst, aSecond);
}
TStressRecord MinStress(const TStressRecord& aFirst, const TStressRecord& aSecond) {
  return MinOf(aFirst, aSecond);
}
TLengthRecord MaxLength(const TLengthRecord& aFirst, const TLengthRecord& aSecond) {
  return MaxOf(aFirst, aSecond);
}
TSurfaceRecord MaxSurface(const TSurfaceRecord& aFirst, const TSurfaceRecord& aSecond) {
  return MaxOf(aFirst, aSecond);
}
TForceRecord MaxForce(const TForceRecord& aFirst, const TForceRecord& aSecond) {
  return MaxOf(aFirst, aSecond);
}

}  // namespace korvant
