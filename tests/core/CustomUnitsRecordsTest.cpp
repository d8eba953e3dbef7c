// The value records: which operand's unit a result carries, which unit a comparison reads,
// and which operations keep, drop or call the shared callback.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "CoreTestSupport.h"
#include "core/CustomUnitsRecords.h"

using namespace korvant;

namespace {
using enum TLengthUnit;

// Without a third argument the record has no callback, so tests that don't listen can leave it
// out.
TLengthRecord L(double value, TLengthUnit unit, TChangeProc proc = {}) { return {value, unit, proc}; }

// Compares the stored number exactly, without a tolerance or a conversion. This shows that the
// record keeps the value in its own unit and not in the global one.
void ExpectRecord(const TLengthRecord& r, double value, TLengthUnit unit) {
  EXPECT_EQ(r.FValue, value);
  EXPECT_EQ(r.FUnit, unit);
}
}  // namespace

// The right operand is converted to the left one's unit before the sum: 500 mm + 1 m gives 1500
// mm, and 1 m + 500 mm gives 1.5 m.
TEST(ValueRecord, AdditionAndSubtractionUseTheLeftUnitAndDropTheCallback) {
  Counter counter;
  struct Case { TLengthRecord a, b; bool add; double value; TLengthUnit unit; };
  const Case cases[] = {
      {L(1, lu_m, counter.Proc()), L(500, lu_mm), true, 1.5, lu_m},
      {L(500, lu_mm, counter.Proc()), L(1, lu_m), true, 1500, lu_mm},
      {L(1, lu_m), L(500, lu_mm), false, 0.5, lu_m},
      {L(3, lu_ft), L(12, lu_in), true, 4, lu_ft},  // 12 in = 1 ft
  };
  for (const auto& c : cases) {
    const TLengthRecord r = c.add ? c.a + c.b : c.a - c.b;
    // Tolerant, because the conversion between units may leave a rounding error.
    EXPECT_TRUE(TLengthValue::Equal(r.FValue, c.value)) << r.FValue << " vs " << c.value;
    EXPECT_EQ(r.FUnit, c.unit);
    // A sum is a new quantity and must not notify the listener of an operand it was made from.
    EXPECT_FALSE(r.FOnChange);
  }
}

// Equal lengths in different units count as equal: 25.4 mm and 1 in satisfy <= and >= but neither
// < nor >.
TEST(ValueRecord, ComparisonUnits) {
  EXPECT_TRUE(L(1000, lu_mm) == L(1, lu_m));
  EXPECT_FALSE(L(1000, lu_mm) != L(1, lu_m));
  struct Case { TLengthRecord a, b; bool lt, le, gt, ge; };
  const Case cases[] = {
      {L(1, lu_m), L(999, lu_mm), false, false, true, true},
      {L(1, lu_m), L(1000, lu_mm), false, true, false, true},
      {L(25.4, lu_mm), L(1, lu_in), false, true, false, true},
      {L(1, lu_cm), L(1, lu_in), true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + std::string(c.b));
    EXPECT_EQ(c.a < c.b, c.lt);
    EXPECT_EQ(c.a <= c.b, c.le);
    EXPECT_EQ(c.a > c.b, c.gt);
    EXPECT_EQ(c.a >= c.b, c.ge);
  }
  // < reads both in mm (global), > reads the right in the left one's unit (m here): with the
  // absolute floor of 1e-12 they disagree about 1e-13 m = 1e-10 mm.
  const TLengthRecord a = L(1e-13, lu_m), b = L(0, lu_mm);
  // In mm the right side is 1e-10, a hundred times the floor, so the difference counts. In m it is
  // 1e-13, a tenth of the floor, so the next line sees two equal values. Swapping the operands and
  // turning the sign is therefore no neutral change.
  EXPECT_TRUE(b < a);
  EXPECT_FALSE(a > b);
}

TEST(ValueRecord, ConversionsToNumberAndText) {
  // The texts below depend on the process-wide settings, so the test sets them itself.
  TFormatSettingsScope english(TFormatSettings::English());
  const TLengthRecord r = L(1.5, lu_m);
  // The conversion to a number gives the value in the global unit, mm, and not the stored 1.5.
  EXPECT_EQ(static_cast<double>(r), 1500);
  // Converting must leave the record's own value and unit as they were.
  ExpectRecord(r, 1.5, lu_m);
  const std::string text = r;
  EXPECT_EQ(text, "1500 mm");
  EXPECT_EQ(r.AsString(false, false, false, 1), "1500.0");
  EXPECT_EQ(r.ConvertedValueAsString(lu_cm, true, false), "150.0 cm");
  EXPECT_EQ(TLengthRecord::ConvertedValueAsString(6, lu_mm, true, true), "6 mm");
  EXPECT_EQ(TLengthRecord::ConvertedValue(2, lu_m), 2000);
  EXPECT_EQ(TLengthRecord::GetValueIn(2000, lu_m), 2);  // from the global unit
  EXPECT_EQ(TLengthRecord::GetUnitSuffix(), "mm");
  // The _Large records have a global unit of their own, m instead of mm, so the same call gives
  // another suffix.
  EXPECT_EQ(TLengthRecord_Large::GetUnitSuffix(), "m");
  EXPECT_EQ(TLengthRecord_Large::GetDecimalPlaces(), 2);
  EXPECT_TRUE(TLengthRecord::IsMetric(lu_km));
  EXPECT_EQ(TForceRecord(-1234.567, TForceUnit::fu_kN).AsString(TCustomUnitFormatSettings::Create(true, false, false, true)),
            "-1,234.57 kN");
  // Opened inside the English scope. The two end in reverse order, which brings back first English
  // and then the settings from before the test.
  TFormatSettingsScope german(TFormatSettings::German());
  EXPECT_EQ(std::string(TForceRecord(1234.5, TForceUnit::fu_kN)), "1234,5 kN");
}

// In contrast to sums, these operations return the same quantity changed, so unit and callback
// carry over.
TEST(ValueRecord, UnaryAndScalingKeepUnitAndCallback) {
  Counter counter;
  const TLengthRecord x = L(-1.2344, lu_m, counter.Proc());
  const TLengthRecord results[] = {-x, x.Abs(), TLengthRecord::Abs(x), AbsLength(x), x.RoundTo(0),
                                   x * 2, 2 * x, x / 4};
  // Runs parallel to the results above: the entry at index i belongs to the expression at index i.
  // Rounding -1.2344 m to 0 places gives -1, in metres and not in mm.
  const double values[] = {1.2344, 1.2344, 1.2344, 1.2344, -1, -2.4688, -2.4688, -0.3086};
  for (std::size_t i = 0; i < std::size(results); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(results[i].FUnit, lu_m);
    EXPECT_TRUE(TLengthValue::Equal(results[i].FValue, values[i]));
    EXPECT_TRUE(results[i].FOnChange.SameAs(x.FOnChange));
  }
  // The callback is only passed on; making the results must not call it.
  EXPECT_EQ(counter.calls, 0);
  // Dividing by a record gives a plain number, with the units brought into line first: 3 m / 1.5 m
  // = 2.
  EXPECT_EQ(L(3, lu_m) / L(1500, lu_mm), 2);
}

// Dividing by zero follows floating-point rules as long as there is a result, an infinity with the
// sign of the dividend. 0 / 0 and infinity / infinity have none and throw, so no NaN gets into a
// record.
TEST(ValueRecord, DivisionByZeroNumber) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ((L(3, lu_m) / 0.0).FValue, inf);
  EXPECT_EQ((L(-3, lu_m) / 0.0).FValue, -inf);
  EXPECT_THROW(L(0, lu_m) / 0.0, std::domain_error);
  EXPECT_THROW(L(inf, lu_m) / inf, std::domain_error);
}

TEST(ValueRecord, RatioOfZeroByZeroIsAnError) {
  // 0 m / 0 mm has no value; it must not come back as NaN.
  EXPECT_THROW(L(0, lu_m) / L(0, lu_mm), std::domain_error);
  EXPECT_THROW(TForceValue::Divide(0.0, 0.0), std::domain_error);
  // A zero divisor alone gives an infinite ratio, as the division by a number does.
  EXPECT_EQ(L(3, lu_m) / L(0, lu_mm), std::numeric_limits<double>::infinity());
}

TEST(ValueRecord, MinAndMaxReturnTheChosenOperandWhole) {
  Counter first;
  const TLengthRecord a = L(1000, lu_mm, first.Proc());
  const TLengthRecord b = L(1, lu_m);
  // 1000 mm and 1 m are equal, so both functions return the first operand, with its unit and its
  // callback.
  for (const TLengthRecord& r : {MinLength(a, b), MaxLength(a, b)}) {
    ExpectRecord(r, 1000, lu_mm);  // equal: the first one
    EXPECT_TRUE(r.FOnChange.SameAs(a.FOnChange));
  }
  ExpectRecord(MinLength(L(2, lu_m), L(1500, lu_mm)), 1500, lu_mm);
  ExpectRecord(MaxLength(L(2, lu_m), L(1500, lu_mm)), 2, lu_m);
  // Compared after conversion: 999 N is less than 1 kN although its number is larger. In the same
  // way 1 cm² is 100 mm² and beats 99 mm² below.
  EXPECT_EQ(MinForce(TForceRecord(1, TForceUnit::fu_kN), TForceRecord(999, TForceUnit::fu_N)).FUnit,
            TForceUnit::fu_N);
  EXPECT_EQ(MaxSurface(TSurfaceRecord(1, TSurfaceUnit::su_cm2), TSurfaceRecord(99, TSurfaceUnit::su_mm2)).FUnit,
            TSurfaceUnit::su_cm2);
  EXPECT_EQ(AbsFloat(-2.5L), 2.5L);
}

TEST(ValueRecord, CallbackSharingAndSetting) {
  Counter b;
  TLengthRecord source = L(1, lu_m, b.Proc());
  TLengthRecord copy;
  // Takes over the callback along with value and unit, so the copy and its source now notify the
  // same listener.
  copy.Assign(source);
  copy.SetValueAndUnit(1, lu_m);  // the same value still notifies, and b's listener hears it
  EXPECT_EQ(b.calls, 1);
  // The third argument set to true stores the value silently, so the count stays at 1.
  copy.SetValueAndUnit(2, lu_m, true);
  EXPECT_EQ(b.calls, 1);
  // Stores 5 in the global unit, so the record changes from m to mm, and it notifies: the second
  // call counted.
  copy.SetValueInGlobalUnit(5);
  ExpectRecord(copy, 5, lu_mm);
  EXPECT_EQ(b.calls, 2);

  const TLengthRecord never;  // a zero-filled field: 0 in the unit of ordinal 0
  ExpectRecord(never, 0, lu_mm);
  // Empty() takes the global unit, whereas the default-constructed record above takes the unit of
  // ordinal 0. For TLengthRecord both are mm.
  EXPECT_EQ(TLengthRecord_Large::Empty().FUnit, TLengthUnit_Large::lu_m);  // the global unit
  EXPECT_EQ(TLengthRecord_Large::Empty().FValue, 0);
  EXPECT_FALSE(TLengthRecord::Empty().FOnChange);
}

TEST(ValueRecord, ValueObjectsInAndOut) {
  Counter objectListener, recordListener;
  TLengthValue object(2, lu_m, objectListener.Proc());
  TLengthRecord r(recordListener.Proc());
  r.CreateFromCustomUnit(&object);  // stores through a notifying set, then takes the callback
  ExpectRecord(r, 2, lu_m);
  // The record still had its own callback when the value was stored, so that listener hears this
  // one change.
  EXPECT_EQ(recordListener.calls, 1);
  r.SetValueAndUnit(3, lu_m);
  // From here on the record notifies the object's listener; its own has been replaced.
  EXPECT_EQ(objectListener.calls, 1);
  // A null object is accepted and leaves value and unit as they are.
  r.CreateFromCustomUnit(nullptr);
  ExpectRecord(r, 3, lu_m);

  // The implicit conversion brings the object's callback along, unlike the way back through
  // GetAsCustomUnitValue below.
  const TLengthRecord converted = object;
  EXPECT_TRUE(converted.FOnChange.SameAs(object.OnChange()));

  auto out = r.GetAsCustomUnitValue();
  EXPECT_EQ(out->InternalUnit(), lu_m);
  EXPECT_EQ(out->GetValueIn(lu_m), 3);
  EXPECT_FALSE(out->OnChange());
  // The returned object is independent: changing it doesn't reach the record, which still holds 3
  // m.
  out->SetValueAndUnit(9, lu_mm);
  ExpectRecord(r, 3, lu_m);
  // Each call makes a new object. The first one is still alive here, so the addresses can't match
  // by reuse of memory.
  EXPECT_NE(r.GetAsCustomUnitValue().get(), out.get());
}
