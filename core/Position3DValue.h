#pragma once
// TPosition3DValue: a 3-D point in a length unit, with tables of its own and its own rules for
// every class operation (coordinate-wise arithmetic, ordering by squared length).

#include <string>
#include <string_view>

#include "core/CADPoints.h"
#include "core/CustomUnits.h"

namespace korvant {

class TPosition3DValue;
template <>
struct TValueClassOf<TLengthUnit, TPoint3D> {
  using type = TPosition3DValue;
};

class TPosition3DValue final : public TCustomUnit<TLengthUnit, TPoint3D> {
  using Base = TCustomUnit<TLengthUnit, TPoint3D>;

 public:
  using Base::Base;
  using Base::Add;
  using Base::Equal;

  static constexpr std::string_view ClassNameText = "TPosition3DValue";
  static TUnitTable<TLengthUnit> CreateTables();

  // "x = <x> ;y = <y> ;z = <z> ;", each coordinate written by the length formatter in aUnit.
  static std::string FormatValue(const TPoint3D& aValue, TLengthUnit aUnit,
                                 const TCustomUnitFormatSettings& aFormatOptions,
                                 int aAdditionalDecimalPlaces = 0);
  static bool IsMetric(TLengthUnit aUnit);
  // Every coordinate times factor(from) / factor(to).
  static TPoint3D ConvertValue(const TPoint3D& aValue, TLengthUnit aFromUnit,
                               TLengthUnit aToUnit);
  // Every coordinate pair tolerantly equal.
  static bool Equal(const TPoint3D& aLeft, const TPoint3D& aRight);
  // The orderings compare the squared lengths of the points.
  static bool LessThan(const TPoint3D& aLeft, const TPoint3D& aRight);
  static bool LessThanOrEqual(const TPoint3D& aLeft, const TPoint3D& aRight);
  static bool GreaterThan(const TPoint3D& aLeft, const TPoint3D& aRight);
  static bool GreaterThanOrEqual(const TPoint3D& aLeft, const TPoint3D& aRight);
  static TPoint3D Abs(const TPoint3D& aValue);
  static TPoint3D RoundTo(const TPoint3D& aValue, int aDigit);
  static TPoint3D Add(const TPoint3D& aLeft, const TPoint3D& aRight);
  static TPoint3D Negative(const TPoint3D& aValue);
  static TPoint3D Scale(const TPoint3D& aValue, double aScale);
  // Positions have no ratio: always ENotImplemented.
  [[noreturn]] static double Divide(const TPoint3D& aDivident, const TPoint3D& aDivisor);
};

}  // namespace korvant
