/*
 * Supplies the point-valued operations of the unit class as static functions without shared state.
 * Formatting, the metric test and tolerant equality go through TLengthValue one coordinate at a
 * time, so a point follows the same number rules as a plain length. The four orderings share
 * CompareNorms and see only the distance from the origin, not the direction.
 */
#include "core/Position3DValue.h"

#include <cmath>

namespace korvant {

namespace {

// 0 when the squared lengths are tolerantly equal, else -1 / +1 (no special rule for
// infinities, unlike plain numbers).
int CompareNorms(const TPoint3D& aLeft, const TPoint3D& aRight) {
  const double l = aLeft.Norm();
  const double r = aRight.Norm();
  // The tolerance test comes first, so that rounding noise in the norms cannot make one point
  // count as smaller than the other.
  if (TLengthValue::Equal(l, r)) return 0;
  return l < r ? -1 : 1;
}

}  // namespace

TUnitTable<TLengthUnit> TPosition3DValue::CreateTables() {
  // Starts from the standard length table and overrides two of its columns for two units; the
  // other entries stay as they are.
  TUnitTable<TLengthUnit> table = StandardUnitTable(TLengthUnit::lu_mm);
  // Positions are shown only in mm to ft; km and mi keep no decimals and no suffix, but carry
  // their true factors so that a conversion into them cannot divide by zero.
  for (const TLengthUnit unit : {TLengthUnit::lu_km, TLengthUnit::lu_mi}) {
    table.DecimalPlaces[UnitIndex(unit)] = 0;
    table.Suffixes[UnitIndex(unit)].clear();
  }
  return table;
}

std::string TPosition3DValue::FormatValue(const TPoint3D& aValue, TLengthUnit aUnit,
                                          const TCustomUnitFormatSettings& aFormatOptions,
                                          int aAdditionalDecimalPlaces) {
  // The same unit is passed as source and target, so the coordinates must already be in aUnit;
  // ConvertValue has to run first if they are not.
  const auto coordinate = [&](double c) {
    if (aFormatOptions.AbsoluteValue) c = std::fabs(c);
    return TLengthValue::ConvertedValueAsString(c, aUnit, aUnit, aFormatOptions,
                                                aAdditionalDecimalPlaces);
  };
  return "x = " + coordinate(aValue.x) + " ;" + "y = " + coordinate(aValue.y) + " ;" + "z = " +
         coordinate(aValue.z) + " ;";
}

bool TPosition3DValue::IsMetric(TLengthUnit aUnit) { return TLengthValue::IsMetric(aUnit); }

TPoint3D TPosition3DValue::ConvertValue(const TPoint3D& aValue, TLengthUnit aFromUnit,
                                        TLengthUnit aToUnit) {
  // With factors 1 (from) and 0.001 (to) the ratio is 1000, and a coordinate of 2 becomes 2000.
  const double ratio = GetUnitSIValue(aFromUnit) / GetUnitSIValue(aToUnit);
  return {aValue.x * ratio, aValue.y * ratio, aValue.z * ratio};
}

bool TPosition3DValue::Equal(const TPoint3D& aLeft, const TPoint3D& aRight) {
  return TLengthValue::Equal(aLeft.x, aRight.x) && TLengthValue::Equal(aLeft.y, aRight.y) &&
         TLengthValue::Equal(aLeft.z, aRight.z);
}

// Equal and the orderings answer different questions: (3, 4, 0) and (0, 0, 5) have the same norm,
// so LessThanOrEqual and GreaterThanOrEqual both hold while Equal is false.
bool TPosition3DValue::LessThan(const TPoint3D& aLeft, const TPoint3D& aRight) {
  return CompareNorms(aLeft, aRight) < 0;
}
bool TPosition3DValue::LessThanOrEqual(const TPoint3D& aLeft, const TPoint3D& aRight) {
  return CompareNorms(aLeft, aRight) <= 0;
}
bool TPosition3DValue::GreaterThan(const TPoint3D& aLeft, const TPoint3D& aRight) {
  return CompareNorms(aLeft, aRight) > 0;
}
bool TPosition3DValue::GreaterThanOrEqual(const TPoint3D& aLeft, const TPoint3D& aRight) {
  return CompareNorms(aLeft, aRight) >= 0;
}

TPoint3D TPosition3DValue::Abs(const TPoint3D& aValue) {
  return {std::fabs(aValue.x), std::fabs(aValue.y), std::fabs(aValue.z)};
}
// A negative aDigit counts decimals: -2 turns 1.234 into 1.23. A digit outside -20..20 makes
// RoundToDigit throw ERangeError.
TPoint3D TPosition3DValue::RoundTo(const TPoint3D& aValue, int aDigit) {
  return {RoundToDigit(aValue.x, aDigit), RoundToDigit(aValue.y, aDigit),
          RoundToDigit(aValue.z, aDigit)};
}
TPoint3D TPosition3DValue::Add(const TPoint3D& aLeft, const TPoint3D& aRight) {
  return aLeft.Add(aRight);
}
TPoint3D TPosition3DValue::Negative(const TPoint3D& aValue) {
  return {-aValue.x, -aValue.y, -aValue.z};
}
TPoint3D TPosition3DValue::Scale(const TPoint3D& aValue, double aScale) {
  return {aValue.x * aScale, aValue.y * aScale, aValue.z * aScale};
}
double TPosition3DValue::Divide(const TPoint3D&, const TPoint3D&) {
  throw ENotImplemented("TPosition3DValue.Divide not implemented for some reasons");
}

}  // namespace korvant
