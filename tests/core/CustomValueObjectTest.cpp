// The value objects: which unit each operation reads and stores, and when the callback runs.
#include <gtest/gtest.h>

#include <stdexcept>

#include "CoreTestSupport.h"
#include "core/CustomUnits.h"

using namespace korvant;

namespace {
using enum TLengthUnit;
}  // namespace

// Value answers in the display unit, GetValueIn in the unit asked for, and InternalUnit tells
// which unit was last stored. After setting 1 m these give 1000, 1 and lu_m.
TEST(ValueObject, CreateAndSet) {
  TFormatSettingsScope english(TFormatSettings::English());
  Counter counter;
  // The constructor must not run the callback: the counter is expected to stand at 1 after the
  // first set below.
  TLengthValue length(counter.Proc());
  EXPECT_EQ(length.Value(), 0);
  EXPECT_EQ(length.InternalUnit(), lu_mm);

  length.SetValueAndUnit(1, lu_m, false);
  EXPECT_EQ(length.Value(), 1000);
  EXPECT_EQ(length.InternalUnit(), lu_m);
  EXPECT_EQ(length.GetValueIn(lu_m), 1);
  EXPECT_EQ(length.AsString(true, false, false), "1000 mm");
  EXPECT_EQ(counter.calls, 1);

  length.SetValueAndUnit(2, lu_m, true);  // silent: stored, nobody told
  EXPECT_EQ(length.GetValueIn(lu_m), 2);
  EXPECT_EQ(counter.calls, 1);
  length.SetValueAndUnit(2, lu_m);  // the same value still notifies
  EXPECT_EQ(counter.calls, 2);
  // The stored unit changes from metres back to millimetres along with the value, and the callback
  // runs as for the other setter.
  length.SetValueInGlobalUnit(5);
  EXPECT_EQ(length.InternalUnit(), lu_mm);
  EXPECT_EQ(length.GetValueIn(lu_mm), 5);
  EXPECT_EQ(counter.calls, 3);

  // An object without a callback must not try to call one; 4 cm is stored and read back as 40 mm.
  TLengthValue quiet(3.0, lu_m);  // no callback: setting just stores
  quiet.SetValueAndUnit(4, lu_cm);
  EXPECT_EQ(quiet.Value(), 40);
}

// Arithmetic leaves its result in millimetres whatever unit the object held before, so code that
// relies on InternalUnit must read it again afterwards.
TEST(ValueObject, ArithmeticStoresInGlobalUnit) {
  Counter counter;
  TLengthValue target(1, lu_m, counter.Proc());
  const TLengthValue addend(500, lu_mm);
  // 1 m plus 500 mm gives 1500 mm. The target is told once, and the operand keeps its value.
  target.Add(addend);
  EXPECT_EQ(target.InternalUnit(), lu_mm);
  EXPECT_EQ(target.GetValueIn(lu_mm), 1500);
  EXPECT_EQ(counter.calls, 1);
  EXPECT_EQ(addend.GetValueIn(lu_mm), 500);

  // The operand is converted before use: 0.25 m is 250 mm, and 1500 - 250 = 1250.
  target.Subtract(TLengthValue(0.25, lu_m));
  EXPECT_EQ(target.Value(), 1250);
  TLengthValue negated(2, lu_m);
  // Even a change of sign, which needs no conversion, moves the stored unit from metres to
  // millimetres.
  negated.Negate();
  EXPECT_EQ(negated.InternalUnit(), lu_mm);
  EXPECT_EQ(negated.Value(), -2000);

  // Values are compared after conversion, so objects holding different units can be equal.
  EXPECT_TRUE(TLengthValue(1000, lu_mm).Equal(TLengthValue(1, lu_m)));
  EXPECT_FALSE(TLengthValue(1001, lu_mm).Equal(TLengthValue(1, lu_m)));
}

TEST(ValueObject, AssignCopiesValueAndUnitOnly) {
  Counter source, target;
  TForceValue from(1500, TForceUnit::fu_N, source.Proc());
  TForceValue to(target.Proc());
  // Assign is silent on both sides. The later set brings the target's count to 1, and it would be
  // 2 if Assign had notified. It also shows that the target kept its own callback.
  to.Assign(&from);
  EXPECT_EQ(to.InternalUnit(), TForceUnit::fu_N);
  EXPECT_EQ(to.GetValueIn(TForceUnit::fu_N), 1500);
  to.SetValueAndUnit(1, TForceUnit::fu_kN);
  EXPECT_EQ(source.calls, 0);
  EXPECT_EQ(target.calls, 1);
  to.Assign(nullptr);  // zero in the unit of ordinal 0, not the global unit
  EXPECT_EQ(to.InternalUnit(), TForceUnit::fu_N);
  EXPECT_EQ(to.GetValueIn(TForceUnit::fu_N), 0);
  EXPECT_EQ(target.calls, 1);
}

TEST(ValueObject, TextsFollowGlobalOrRequestedUnit) {
  TFormatSettingsScope english(TFormatSettings::English());
  const TForceValue force(1500, TForceUnit::fu_N);
  EXPECT_EQ(force.AsString(true, false, false), "1.50 kN");
  // A requested unit brings its own number of places: one for N, against two for kN in the line
  // before.
  EXPECT_EQ(force.ConvertedValueAsString(TForceUnit::fu_N, true, false), "1500.0 N");
  EXPECT_EQ(force.AsString(TCustomUnitFormatSettings::Create(true, false, false, true), 1), "1.500 kN");
  const TTemperatureValue hot(212, TTemperatureUnit::tu_GradFahrenheit);
  // (212 - 32) / 1.8 = 100. A plain factor without the offset would give a different number.
  EXPECT_EQ(hot.AsString(true, false, false), "100 °C");  // temperature's own conversion applies
  TPosition3DValue position(TPoint3D(1, 2, 3), lu_m);
  EXPECT_EQ(position.AsString(true, false, false), "x = 1000 mm ;y = 2000 mm ;z = 3000 mm ;");
  EXPECT_THROW(TPosition3DValue::Divide(position.Value(), position.Value()), ENotImplemented);
}

// The value is stored before the callback runs, and an exception from the callback does not roll
// it back. Callers that catch it must expect the new value.
TEST(ValueObject, FailingCallbackPropagatesAfterStoring) {
  // This line stands outside EXPECT_THROW, so a constructor that ran the callback would fail the
  // test here.
  TLengthValue length([] { throw std::runtime_error("listener failed"); });
  EXPECT_THROW(length.SetValueAndUnit(7, lu_cm), std::runtime_error);
  EXPECT_EQ(length.GetValueIn(lu_cm), 7);
}
