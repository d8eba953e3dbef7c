// The rules of the value classes: conversion, tolerant ordering, rounding, the number
// formatter in English and German separators, TUnitHelper and the 3-D position class.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "core/FloatCompare.h"
#include "core/CustomUnits.h"
#include "core/KorvantAssert.h"

using namespace korvant;

namespace {
using enum TLengthUnit;
using enum TForceUnit;
}  // namespace

// Each row fixes all five answers for one pair, so the table also ties the comparisons together:
// le holds when lt or eq holds, ge when gt or eq holds, and just one of eq, lt and gt is true. A
// pair inside the tolerance is therefore neither less nor greater, although its doubles differ.
TEST(ValueClassRules, TolerantOrdering) {
  struct Case { double a, b; bool eq, lt, le, gt, ge; };
  const Case cases[] = {
      {1.0, 1.0 + 5e-13, true, false, true, false, true},   // inside the relative 1e-12
      {1e6, 1e6 + 1e-7, true, false, true, false, true},    // tolerance there is 1e-6
      {0.0, 2e-12, false, true, true, false, false},        // beyond the absolute floor
      {3.0, 2.0, false, false, false, true, true},
      {-kInfinity, kInfinity, false, true, true, false, false},       // infinities compare by sign
      {kInfinity, kInfinity, true, false, true, false, true},
      {1.0, kInfinity, false, true, true, false, false},
  };
  for (const auto& c : cases) {
    // The expectations compare plain booleans, so without the trace a failure would not tell which
    // pair it came from.
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(TForceValue::Equal(c.a, c.b), c.eq);
    EXPECT_EQ(TForceValue::LessThan(c.a, c.b), c.lt);
    EXPECT_EQ(TForceValue::LessThanOrEqual(c.a, c.b), c.le);
    EXPECT_EQ(TForceValue::GreaterThan(c.a, c.b), c.gt);
    EXPECT_EQ(TForceValue::GreaterThanOrEqual(c.a, c.b), c.ge);
  }
}

// The digit is a power of ten: -2 rounds to hundredths and 2 to hundreds. A tie goes to the even
// neighbour, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. This differs from the text formatter
// tested further down, which rounds halves away from zero.
TEST(ValueClassRules, RoundToIsTiesToEvenAndRangeChecked) {
  struct Case { double value; int digit; double expected; };
  const Case cases[] = {
      {1.2345, -2, 1.23}, {2.5, 0, 2.0}, {3.5, 0, 4.0}, {-2.5, 0, -2.0},
      {1250.0, 2, 1200.0},  // 12.5 hundreds go to the even 12
      {1e300, -20, 1e300},  // already whole at that scale, must not overflow
  };
  // The comparison is exact on purpose: the result must be the double nearest to the decimal
  // value, not just a value within the tolerance.
  for (const auto& c : cases)
    EXPECT_EQ(TLengthValue::RoundTo(c.value, c.digit), c.expected) << c.value << " @ " << c.digit;
  // The table above still accepts -20. One step further, and likewise at 21, the call throws
  // instead of returning a rounded value.
  EXPECT_THROW(TLengthValue::RoundTo(1.0, 21), ERangeError);
  EXPECT_THROW(TLengthValue::RoundTo(1.0, -21), ERangeError);
}

// The conversions run while the table is built, so one that throws ends the test before a single
// row is compared.
TEST(ValueClassRules, Conversions) {
  // Expected values by hand from the unit definitions.
  struct Case { const char* what; double got, expected; };
  // The derived rows follow from the parts of the unit: 1 kNm is 1000 N times 1000 mm, hence 1e6
  // Nmm; 1 kN/m is 1000 N over 1000 mm, hence 1 N/mm; 1 ksi is 1000 lbf, or 4448.22 N, on a square
  // inch of 645.16 mm², about 6.895 N/mm². Temperature needs an offset besides its factor: 100 *
  // 1.8 + 32 = 212. Mass and force are linked by 9.80665, so 1 kg weighs 0.00980665 kN.
  const Case cases[] = {
      {"1 in in mm", TUnitHelper::ConvertLength(1, lu_in, lu_mm), 25.4},
      {"1 mi in km", TUnitHelper::ConvertLength(1, lu_mi, lu_km), 1.609344},
      {"1 kN in N", TUnitHelper::ConvertPointLoad(1, fu_kN, fu_N), 1000},
      {"1 kgf in N", TUnitHelper::ConvertPointLoad(1, fu_kgf, fu_N), 9.80665},
      {"1 m2 in mm2", TUnitHelper::ConvertSurface(1, TSurfaceUnit::su_m2, TSurfaceUnit::su_mm2), 1e6},
      {"1 kNm in Nmm", TUnitHelper::ConvertMoment(1, TMomentUnit::mu_kNm, TMomentUnit::mu_Nmm), 1e6},
      {"1 ksi in N/mm2", TUnitHelper::ConvertStress(1, TStressUnit::su_ksi, TStressUnit::su_N_mm2),
       4448.2216152605 / 645.16},
      {"1 kg/dm3 in kg/m3",
       TUnitHelper::ConvertDensity(1, TDensityUnit::du_kg_dm3, TDensityUnit::du_kg_m3), 1000},
      {"1 kN/m in N/mm",
       TUnitHelper::ConvertLineLoad(1, TLineLoadUnit::llu_kN_m, TLineLoadUnit::llu_N_mm), 1},
      {"100 C in F", TUnitHelper::ConvertTemperature(100, TTemperatureUnit::tu_GradCelsius,
                                                     TTemperatureUnit::tu_GradFahrenheit), 212},
      {"212 F in C", TUnitHelper::ConvertTemperature(212, TTemperatureUnit::tu_GradFahrenheit,
                                                     TTemperatureUnit::tu_GradCelsius), 100},
      {"9.80665 N as kg", TUnitHelper::ConvertPointLoadToWeight(9.80665, fu_N, TWeightUnit::wu_kg), 1},
      {"1 kg as kN", TUnitHelper::ConvertWeightToPointLoad(1, TWeightUnit::wu_kg, fu_kN), 0.00980665},
      {"1 lb as lbf", TWeightValue::ConvertValueToForceValue(1, TWeightUnit::wu_lb, fu_lbf), 1},
      {"2 m to global", TUnitHelper::ConvertLengthToGlobal(2, lu_m), 2000},
  };
  // The unit factors are not all exact in binary, so a result may miss the hand value in its last
  // bits. The tolerant comparison accepts that, while the same-unit check after the loop demands
  // the identical double.
  for (const auto& c : cases) EXPECT_TRUE(TForceValue::Equal(c.got, c.expected)) << c.what << ": " << c.got;
  // The same unit leaves the bits alone.
  EXPECT_EQ(TForceValue::ConvertValue(0.1, fu_kN, fu_kN), 0.1);
  // A try block takes the place of EXPECT_THROW because the message text is checked too. If
  // nothing is thrown, FAIL records the failure and leaves the test.
  try {
    // The cast makes a unit value that the conversion does not know. The target unit is valid, so
    // the assertion must come from the source unit.
    TTemperatureValue::ConvertValue(1, static_cast<TTemperatureUnit>(5), TTemperatureUnit::tu_GradCelsius);
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message(), "Unknown TemperatureUnit");
  }
}

namespace {

// Passes no separators, so the record copies those in force at the moment of the call. Call it
// after the TFormatSettingsScope of the test has been set up; a record made earlier would carry
// the wrong separators into the text.
TCustomUnitFormatSettings Options(bool withUnit, bool shortest, bool absolute, bool separator) {
  return TCustomUnitFormatSettings::Create(withUnit, shortest, absolute, separator);
}

// One expected text with a label that names the row when it fails.
struct TextCase {
  const char* what;
  // Held as a function so that formatting happens when ExpectTexts calls it and not while the
  // table is being filled.
  std::function<std::string()> text;
  const char* expected;
};

// Runs each function under the separators current at this point, so the caller's settings scope
// must still be alive. EXPECT_EQ does not stop at a mismatch, so one run reports every wrong row.
void ExpectTexts(const std::vector<TextCase>& cases) {
  for (const auto& c : cases) EXPECT_EQ(c.text(), c.expected) << c.what;
}

}  // namespace

// The number of places belongs to the unit shown: a length has 0 in mm and 3 in m, a force has 2
// in kN. Extra places are added to that number, so a force with 2 extra turns 1.23456 into 1.2346.
TEST(ValueFormatter, EnglishSeparators) {
  TFormatSettingsScope english(TFormatSettings::English());
  // Source and target are both metres, so the value is not scaled and the rows test the formatting
  // alone. With add = 3 the text may have 3 + 3 = 6 places, which is just enough to show 5.000001.
  const auto lengthM = [](double v, TCustomUnitFormatSettings o, int add = 0) {
    return TLengthValue::ConvertedValueAsString(v, lu_m, lu_m, o, add);
  };
  // The rounding rows cover two kinds of half. 0.125 and 16384.5 are exact in binary and must go
  // away from zero. 0.285 and 2.675 are stored slightly below the decimal tie, so plain rounding
  // of the stored value would give 0.28 and 2.67; the expected texts are 0.29 and 2.68. Shortest
  // form rounds first and then drops trailing zeros: 2.9996 becomes 3.000 at three places and is
  // shown as 3. Infinity loses its sign but keeps the unit.
  ExpectTexts({
      {"half rounds away (mm, 0 dec)", [] { return TLengthValue::AsString(2.5, true, false, false); }, "3 mm"},
      {"negative half", [] { return TLengthValue::AsString(-2.5, true, false, false); }, "-3 mm"},
      {"0.285 at 2 dec", [] { return TForceValue::AsString(0.285, false, false, false); }, "0.29"},
      {"exact binary half at 2 dec", [] { return TForceValue::AsString(0.125, false, false, false); }, "0.13"},
      {"half beyond the bias (mm, 0 dec)", [] { return TLengthValue::AsString(16384.5, false, false, false); },
       "16385"},
      {"2.675 at 2 dec", [] { return TForceValue::AsString(2.675, false, false, false); }, "2.68"},
      {"fixed", [] { return TForceValue::AsString(-1234.567, true, false, false); }, "-1234.57 kN"},
      {"absolute", [] { return TForceValue::AsString(-1234.567, true, false, true); }, "1234.57 kN"},
      {"grouped", [] { return TForceValue::AsString(-1234.567, Options(true, false, false, true)); },
       "-1,234.57 kN"},
      {"shortest", [] { return TForceValue::AsString(12.5, true, true, false); }, "12.5 kN"},
      {"shortest whole", [] { return TForceValue::AsString(12.0, true, true, false); }, "12 kN"},
      {"extra decimals", [] { return TForceValue::AsString(1.23456, false, false, false, 2); }, "1.2346"},
      {"infinity", [] { return TForceValue::AsString(kInfinity, true, false, false); }, "∞ kN"},
      {"minus infinity", [] { return TForceValue::AsString(-kInfinity, true, false, false); }, "∞ kN"},
      {"1 m in m", [] { return TLengthValue::ConvertedValueAsString(1.0, lu_m, lu_m, true, false); }, "1.000 m"},
      {"grouped shortest", [&] { return lengthM(1234567.891, Options(false, true, false, true)); }, "1,234,567.891"},
      {"grouped shortest rounds up", [&] { return lengthM(2.9996, Options(false, true, false, true)); }, "3"},
      {"grouped shortest, tiny fraction", [&] { return lengthM(5.000001, Options(false, true, false, true), 3); },
       "5.000001"},
      {"grouped shortest, negative below 1", [&] { return lengthM(-0.25, Options(false, true, false, true)); },
       "-0.25"},
      {"general format, scientific", [&] { return lengthM(0.0000012, Options(false, true, false, false), 7); },
       "1.2E-6"},
  });
}

// The point groups thousands and the comma marks decimals, the reverse of the English rows. A
// separator fixed in the formatter would pass one of the two tests and fail the other.
TEST(ValueFormatter, GermanSeparators) {
  TFormatSettingsScope german(TFormatSettings::German());
  // The value is taken in kN, the display unit, so it is not scaled and gets two places.
  const auto force = [](double v, TCustomUnitFormatSettings o) { return TForceValue::AsString(v, o); };
  // A whole number must lose its decimal comma along with the zeros: 1234 gives 1.234, where the
  // point is the group separator. For -0.5 the whole part is zero and carries no sign, so the
  // minus has to come from the value itself. That row converts N to N because a force in N has one
  // place.
  ExpectTexts({
      {"grouped shortest", [&] { return force(1234.5, Options(false, true, false, true)); }, "1.234,5"},
      {"grouped shortest whole", [&] { return force(1234, Options(false, true, false, true)); }, "1.234"},
      {"grouped shortest negative", [&] { return force(-1234.5, Options(false, true, false, true)); }, "-1.234,5"},
      {"grouped shortest -0.5 at 1 dec",
       [] { return TForceValue::ConvertedValueAsString(-0.5, fu_N, fu_N, Options(false, true, false, true)); },
       "-0,5"},
      {"grouped fixed", [&] { return force(-1234.567, Options(true, false, false, true)); }, "-1.234,57 kN"},
      {"fixed", [&] { return force(-1234.567, Options(false, false, false, false)); }, "-1234,57"},
      {"shortest", [&] { return force(12.5, Options(false, true, false, false)); }, "12,5"},
  });
}

// Follows three records through changing settings: one without separators of its own, one given
// German ones explicitly and one that takes its copy inside the English scope.
TEST(ValueFormatter, OptionsRecordChoosesItsSeparators) {
  // Made with no arguments, so its flags are off as well: no unit, fixed places, sign kept, no
  // grouping. The same object gives 1.50 and later 1,50 below.
  const TCustomUnitFormatSettings zeroFilled;  // follows the settings current when formatting
  // The separators are handed in here, before a scope is opened, so the English scope that follows
  // must not change what this record prints.
  const auto germanCopy = TCustomUnitFormatSettings::Create(false, false, false, false,
                                                            TFormatSettings::German());
  TFormatSettingsScope english(TFormatSettings::English());
  const auto madeInEnglish = Options(false, false, false, false);
  EXPECT_EQ(TForceValue::AsString(1.5, zeroFilled), "1.50");
  EXPECT_EQ(TForceValue::AsString(1.5, germanCopy), "1,50");
  // Opened while the English scope is still alive, so the last two checks run under German
  // settings. Locals are destroyed in reverse order, which closes this scope before the English
  // one.
  TFormatSettingsScope german(TFormatSettings::German());
  EXPECT_EQ(TForceValue::AsString(1.5, zeroFilled), "1,50");
  EXPECT_EQ(TForceValue::AsString(1.5, madeInEnglish), "1.50");  // a copy taken at Create
}

// The limits apply to the sum of the unit's own places and the extra ones. A length in mm has 0
// places, so -1 extra gives the sum -1, which the message quotes.
TEST(ValueFormatter, DecimalPlacesOutOfRange) {
  try {
    TLengthValue::AsString(1.0, true, false, false, -1);
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message(), "Sum of decimal places must not be less than 0 (is -1)");
  }
  // Here the sum is 0 + 21. It raises the same error type as RoundTo does for the digit 21.
  EXPECT_THROW(TLengthValue::AsString(1.0, false, false, false, 21), ERangeError);
  // The argument chooses between the conversion letters f and n. The places are those of the
  // display unit: 2 for kN and 0 for mm.
  EXPECT_EQ(TForceValue::GetFormatString(false), "%.2f");
  EXPECT_EQ(TLengthValue::GetFormatString(true), "%.0n");
}

// A quantity is first converted to its display unit and then formatted with that unit's places,
// whereas percentages and plain numbers follow rules of their own.
TEST(UnitHelper, TextByFormatUnit) {
  TFormatSettingsScope english(TFormatSettings::English());
  using enum TFormatUnit;
  struct Case { double value; TFormatUnit unit; bool withUnit, shortest; int add; const char* expected; };
  // A percentage with its sign is printed as given, and without the sign it is divided by 100:
  // 45.5 gives 45.50 % or 0.455, shown as 0.46. A plain number has two places in fixed form but
  // none in shortest form, so 2.5 turns into 3 there, and one extra place turns 2.25 into 2.3. The
  // quantities are scaled: 1 cm² is 100 mm², and 1000 kPa is 1 N/mm² with 2 + 1 places. An unknown
  // unit gives an empty text and no exception.
  const Case cases[] = {
      {0.25, fu_Percent, false, false, 0, "0.00"},     // 0.25 / 100 at 2 decimals
      {0.25, fu_Percent, true, false, 0, "0.25 %"},
      {45.5, fu_Percent, true, false, 0, "45.50 %"},
      {45.5, fu_Percent, false, false, 0, "0.46"},
      {45.5, fu_Percent, true, true, 0, "45.5 %"},
      {2.5, fu_None, true, true, 0, "3"},               // half away, then %g; the unit is ignored
      {2.5, fu_None, false, false, 0, "2.50"},
      {2.25, fu_None, false, true, 1, "2.3"},
      {1.5, flu_m, true, false, 0, "1500 mm"},
      {1500, ffu_N, true, false, 0, "1.50 kN"},
      {1e6, fmu_Nmm, true, false, 0, "1.00 kNm"},
      {3.5, fsu_mpa, true, false, 0, "3.50 N/mm²"},
      {1, fsu_cm2, true, false, 0, "100 mm²"},
      {2500, fdu_kg_m3, true, true, 0, "2500 kg/m³"},
      {1000, fsu_kPa, false, false, 1, "1.000"},
      {7, static_cast<TFormatUnit>(99), true, false, 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TUnitHelper::ConvertedValueAsString(c.value, c.unit, c.withUnit, c.shortest, c.add), c.expected)
        << UnitName(c.unit) << " " << c.value;
}

TEST(UnitHelper, InfinityShowsAsTheSignAloneInEveryFormatUnit) {
  // The value classes show either infinity as "∞"; the plain number and the percentage agree.
  TFormatSettingsScope english(TFormatSettings::English());
  using enum TFormatUnit;
  struct Case { TFormatUnit unit; bool withUnit, shortest; const char* expected; };
  // Dividing infinity by 100 leaves it infinite, so the percentage without its sign needs the same
  // text as the plain number. The suffix still follows withUnit, except for fu_None, which has
  // none to show.
  const Case cases[] = {
      {fu_None, false, false, "∞"},   {fu_None, true, true, "∞"},
      {fu_Percent, false, false, "∞"}, {fu_Percent, false, true, "∞"},
      {fu_Percent, true, false, "∞ %"}, {fu_Percent, true, true, "∞ %"},
      {ffu_N, true, false, "∞ kN"},     {flu_m, false, true, "∞"},
  };
  for (const auto& c : cases)
    for (const double value : {kInfinity, -kInfinity})
      EXPECT_EQ(TUnitHelper::ConvertedValueAsString(value, c.unit, c.withUnit, c.shortest), c.expected)
          << UnitName(c.unit) << " " << value << " unit " << c.withUnit << " shortest " << c.shortest;
}

TEST(UnitHelper, GlobalUnitTextsAndSuffixes) {
  TFormatSettingsScope english(TFormatSettings::English());
  EXPECT_EQ(TUnitHelper::MMValueToString(12.5, true), "13 mm");
  EXPECT_EQ(TUnitHelper::KNValueToString(1.5, true), "1.50 kN");
  EXPECT_EQ(TUnitHelper::KNMValueToString(-2, false), "-2.00");
  EXPECT_EQ(TUnitHelper::NMMValueToString(3.456, true), "3.46 N/mm²");
  EXPECT_EQ(TUnitHelper::GradCelsiusValueToString(20.4, true), "20 °C");
  EXPECT_EQ(TUnitHelper::GetMomentSuffix(TMomentUnit::mu_kgfm), "kgf·m");
  // The fourth power is written with a caret, while squares use the raised digit, as in the next
  // check.
  EXPECT_EQ(TUnitHelper::GetAreaMomentOfInertiaSuffix(TAreaMomentOfInertiaUnit::amu_cm4), "cm^4");
  EXPECT_EQ(TUnitHelper::GetStressSuffix(TStressUnit::su_psf), "lb/ft²");
  // Just the absence of an exception is checked; what gets registered is not examined here.
  EXPECT_NO_THROW(TCustomUnitBase::RegisterAllTypes());
}

// The scalar rules are applied to the three coordinates one by one, except for the ordering, which
// works on the length of the vector.
TEST(Position3DValue, Rules) {
  TFormatSettingsScope english(TFormatSettings::English());
  const TPoint3D p(100, 0, 25);
  // Each coordinate ends in a semicolon, the last one included, so a reader that splits the text
  // gets an empty tail.
  EXPECT_EQ(TPosition3DValue::AsString(p, true, false, false), "x = 100 mm ;y = 0 mm ;z = 25 mm ;");
  // The unit supplies the three places and the coordinates are not scaled. The absolute flag works
  // on each coordinate, so -1.5 appears as 1.500.
  EXPECT_EQ(TPosition3DValue::FormatValue({-1.5, 2, 0}, lu_m, Options(false, false, true, false)),
            "x = 1.500 ;y = 2.000 ;z = 0.000 ;");
  EXPECT_TRUE(TPosition3DValue::GreaterThan({3, 0, 0}, {1, 0, 0}));
  EXPECT_FALSE(TPosition3DValue::GreaterThan({1, 0, 0}, {0, 1, 0}));  // equal squared lengths
  // These two points are neither greater nor equal to each other, yet this call is true. For
  // positions it means "not shorter", so it must not be replaced by GreaterThan or Equal, as would
  // be possible for the scalar classes.
  EXPECT_TRUE(TPosition3DValue::GreaterThanOrEqual({1, 0, 0}, {0, 1, 0}));
  EXPECT_TRUE(TPosition3DValue::LessThan({0, 1, 0}, {0, 0, 2}));
  // Equality compares coordinates and not lengths, so two different unit vectors are unequal.
  EXPECT_FALSE(TPosition3DValue::Equal({1, 0, 0}, {0, 1, 0}));

  const TPoint3D mm = TPosition3DValue::ConvertValue({1, 2, 3}, lu_m, lu_mm);
  EXPECT_TRUE(TPosition3DValue::Equal(mm, {1000, 2000, 3000}));
  // Kilometres and miles convert with their true factors.
  EXPECT_TRUE(TPosition3DValue::Equal(TPosition3DValue::ConvertValue({1500, 0, 0}, lu_m, lu_km), {1.5, 0, 0}));
  EXPECT_TRUE(TPosition3DValue::Equal(TPosition3DValue::ConvertValue({1, 0, 0}, lu_mi, lu_m), {1609.344, 0, 0}));

  EXPECT_TRUE(TPosition3DValue::Equal(TPosition3DValue::Subtract({5, 5, 5}, {1, 2, 3}), {4, 3, 2}));
  EXPECT_TRUE(TPosition3DValue::Equal(TPosition3DValue::Scale({1, -2, 3}, 2), {2, -4, 6}));
  EXPECT_TRUE(TPosition3DValue::Equal(TPosition3DValue::Abs({-1, 2, -3}), {1, 2, 3}));
  // Ties go to even here as well: 1.25 is exactly 12.5 tenths and becomes 1.2, while -0.5 is
  // already whole in tenths and stays.
  EXPECT_TRUE(TPosition3DValue::Equal(TPosition3DValue::RoundTo({1.25, 1.35, -0.5}, -1), {1.2, 1.4, -0.5}));
  try {
    // The operands would divide to 0/0 in y and z, but the error asked for is the missing
    // operation, identified by its exact text.
    TPosition3DValue::Divide({1, 0, 0}, {1, 0, 0});
    FAIL() << "no error";
  } catch (const ENotImplemented& e) {
    EXPECT_STREQ(e.what(), "TPosition3DValue.Divide not implemented for some reasons");
  }
}
