#pragma once
// Conversions between the display length unit of the input pages and mm, in which the input
// model computes.

#include "core/CustomUnitsRecords.h"

namespace korvant {

inline double DisplayLengthToMm(double aValue) {
  return TLengthRecord::ConvertValue(aValue, TLengthRecord::GetGlobalUnit(), TLengthUnit::lu_mm);
}
inline double MmToDisplayLength(double aValue) {
  return TLengthRecord::ConvertValue(aValue, TLengthUnit::lu_mm, TLengthRecord::GetGlobalUnit());
}
inline double InMm(const TLengthRecord& aValue) { return aValue.GetValueIn(TLengthUnit::lu_mm); }
inline TLengthRecord Millimetres(double aValue) { return TLengthRecord(aValue, TLengthUnit::lu_mm); }

}  // namespace korvant
