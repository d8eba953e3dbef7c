// The unit tables: every member name, suffix, factor, decimals, metric flag and global unit.
// Expected rows are written out here by hand; factors are given as their exact definitions
// (evaluated in long double) so that a mistyped literal in the tables shows up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CustomUnits.h"
#include "core/KorvantAssert.h"

using namespace korvant;

namespace {

// Forces are based on kgf rather than on the newton, so g turns up as a divisor in the force,
// moment, load and stress rows below.
constexpr long double g = 9.80665L;    // N per kgf
constexpr long double in = 0.0254L;    // m per inch
constexpr long double ft = 0.3048L;    // m per foot
constexpr long double lb = 0.45359237L;  // kg per pound

// A row has no unit value of its own; its position in the list stands for the enumerator.
struct Row {
  const char* Name;
  const char* Suffix;
  long double Factor;
  unsigned Decimals;
  bool Metric;
};

// Checks one value class against its rows. Row i is cast to enumerator i, so rows must follow the
// declaration order without gaps; a swapped pair shows up as a name mismatch.
template <class TClass>
void ExpectTable(const std::vector<Row>& rows, typename TClass::TUnit globalUnit) {
  using U = typename TClass::TUnit;
  SCOPED_TRACE(std::string(TClass::ClassNameText));
  // A unit added to the enum without a row here fails at this point, before the loop can pair rows
  // with the wrong units. The assertion leaves the helper, not the calling test.
  ASSERT_EQ(UnitCount<U>, rows.size());
  EXPECT_EQ(TClass::GetGlobalUnit(), globalUnit);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const auto unit = static_cast<U>(i);
    SCOPED_TRACE(r.Name);
    EXPECT_EQ(UnitName(unit), r.Name);
    // Looking the name up again must lead back to the same enumerator, which fails if two members
    // share a name.
    EXPECT_EQ(UnitFromName<U>(r.Name), unit);
    EXPECT_EQ(TClass::GetUnitSuffix(unit), r.Suffix);
    // Compared without a tolerance: the expected factor is computed in long double and rounded to
    // double at the end, so a table literal that is off in its last digit fails where long double
    // is the wider type.
    EXPECT_EQ(TClass::GetUnitSIValue(unit), static_cast<double>(r.Factor));
    EXPECT_EQ(TClass::GetDecimalPlaces(unit), static_cast<int>(r.Decimals));
    EXPECT_EQ(TClass::IsMetric(unit), r.Metric);
  }
}

// Shared by the length, large length and position tests, which copy it and change single rows, so
// an index used there depends on this order.
const std::vector<Row> kLength = {
    {"lu_mm", "mm", 0.001L, 0, true},  {"lu_cm", "cm", 0.01L, 1, true},
    {"lu_m", "m", 1, 3, true},         {"lu_in", "in", in, 3, false},
    {"lu_ft", "ft", ft, 3, false},     {"lu_km", "km", 1000, 1, true},
    {"lu_mi", "mi", 1609.344L, 1, false},
};

}  // namespace

TEST(UnitTables, LengthAndLargeLength) {
  ExpectTable<TLengthValue>(kLength, TLengthUnit::lu_mm);
  std::vector<Row> large = kLength;
  large[2].Decimals = 2;  // the large variant shows metres with 2 decimals
  ExpectTable<TLengthValue_Large>(large, TLengthUnit_Large::lu_m);
  // Without an argument the global unit decides: lu_mm gives 0 decimals, lu_m of the large variant
  // gives 2.
  EXPECT_EQ(TLengthValue::GetDecimalPlaces(), 0);
  EXPECT_EQ(TLengthValue_Large::GetDecimalPlaces(), 2);
}

TEST(UnitTables, PositionsKnowKmAndMiOnlyByFactor) {
  std::vector<Row> position = kLength;
  // Indices 5 and 6 are lu_km and lu_mi. Positions keep their factors, so conversion has what it
  // needs, but the suffix is empty and the decimals drop from 1 to 0.
  position[5] = {"lu_km", "", 1000, 0, true};
  position[6] = {"lu_mi", "", 1609.344L, 0, false};
  ExpectTable<TPosition3DValue>(position, TLengthUnit::lu_mm);
}

TEST(UnitTables, AreaSectionModulusMomentOfInertia) {
  // The su_ prefix also occurs in the stress and speed enums. Lookup is by enum type, so the names
  // do not clash. Factors are powers of the length factor, such as 0.0254 * 0.0254 = 0.00064516
  // for su_in2.
  ExpectTable<TSurfaceValue>({{"su_mm2", "mm²", 1e-6L, 0, true},
                              {"su_cm2", "cm²", 1e-4L, 2, true},
                              {"su_m2", "m²", 1, 2, true},
                              {"su_in2", "in²", in * in, 3, false},
                              {"su_ft2", "ft²", ft * ft, 3, false}},
                             TSurfaceUnit::su_mm2);
  ExpectTable<TSectionModulusValue>({{"smu_mm3", "mm³", 1e-9L, 0, true},
                                     {"smu_cm3", "cm³", 1e-6L, 1, true},
                                     {"smu_m3", "m³", 1, 3, true},
                                     {"smu_in3", "in³", in * in * in, 1, false}},
                                    TSectionModulusUnit::smu_mm3);
  // Fourth powers are spelled with a caret, unlike the superscripts used for squares and cubes.
  // Suffixes are compared as exact text, so the two styles must not be mixed.
  ExpectTable<TAreaMomentOfInertiaValue>({{"amu_mm4", "mm^4", 1e-12L, 0, true},
                                          {"amu_cm4", "cm^4", 1e-8L, 1, true},
                                          {"amu_m4", "m^4", 1, 3, true},
                                          {"amu_in4", "in^4", in * in * in * in, 1, false}},
                                         TAreaMomentOfInertiaUnit::amu_mm4);
}

TEST(UnitTables, ForceWeightMoment) {
  // One newton is 1 / 9.80665, about 0.102 kgf, and one kN about 101.97 kgf. A pound-force equals
  // 0.45359237 kgf, the same number as the pound in kilograms, which is why lb serves for both.
  ExpectTable<TForceValue>({{"fu_N", "N", 1 / g, 1, true},
                            {"fu_daN", "daN", 10 / g, 1, true},
                            {"fu_kN", "kN", 1000 / g, 2, true},
                            {"fu_lbf", "lbf", lb, 0, false},
                            {"fu_kipf", "kipf", 1000 * lb, 2, false},
                            {"fu_kgf", "kgf", 1, 1, true}},
                           TForceUnit::fu_kN);
  ExpectTable<TWeightValue>(
      {{"wu_g", "g", 0.001L, 0, true}, {"wu_kg", "kg", 1, 2, true}, {"wu_lb", "lb", lb, 1, false}},
      TWeightUnit::wu_kg);
  // The base is kgf·m, so a moment factor is the force factor times the lever arm in metres:
  // lbf·in is 0.45359237 * 0.0254, about 0.01152.
  ExpectTable<TMomentValue>({{"mu_kNm", "kNm", 1000 / g, 2, true},
                             {"mu_Nm", "Nm", 1 / g, 2, true},
                             {"mu_kgfm", "kgf·m", 1, 2, true},
                             {"mu_kgfcm", "kgf·cm", 0.01L, 2, true},
                             {"mu_lbf_in", "lbf·in", lb * in, 0, false},
                             {"mu_lbf_ft", "lbf·ft", lb * ft, 1, false},
                             {"mu_daNm", "daNm", 10 / g, 2, true},
                             {"mu_Nmm", "Nmm", 1 / (1000 * g), 0, true},
                             {"mu_kipfft", "kipf·ft", 1000 * lb * ft, 1, false}},
                            TMomentUnit::mu_kNm);
}

TEST(UnitTables, LineLoadAndLineMoment) {
  // Here the length divides: lbf/ft is 0.45359237 / 0.3048, about 1.488. The metric flag follows
  // the force part, so kN/ft counts as metric and lbf/m does not. Since kN/m and N/mm have the
  // same factor, a unit cannot be recovered from its factor.
  ExpectTable<TLineLoadValue>({{"llu_kN_m", "kN/m", 1000 / g, 2, true},
                               {"llu_kg_m", "kg/m", 1, 1, true},
                               {"llu_lbf_m", "lbf/m", lb, 1, false},
                               {"llu_lbf_ft", "lbf/ft", lb / ft, 1, false},
                               {"llu_lbf_in", "lbf/in", lb / in, 1, false},
                               {"llu_kN_ft", "kN/ft", 1000 / (g * ft), 1, true},
                               {"llu_kN_in", "kN/in", 1000 / (g * in), 1, true},
                               {"llu_kg_ft", "kg/ft", 1 / ft, 1, true},
                               {"llu_kg_in", "kg/in", 1 / in, 1, true},
                               {"llu_daN_m", "daN/m", 10 / g, 1, true},
                               {"llu_N_m", "N/m", 1 / g, 1, true},
                               {"llu_kipf_m", "kipf/m", 1000 * lb, 1, false},
                               {"llu_kipf_ft", "kipf/ft", 1000 * lb / ft, 1, false},
                               {"llu_N_mm", "N/mm", 1000 / g, 2, true}},
                              TLineLoadUnit::llu_kN_m);
  ExpectTable<TLineMomentValue>({{"lmu_kNm_m", "kNm/m", 1000 / g, 0, true}},
                                TLineMomentUnit::lmu_kNm_m);
}

TEST(UnitTables, StressAndLargeStress) {
  // The base is kgf/m², so psi is 0.45359237 / 0.00064516, about 703.07. N/mm² and MPa share one
  // factor, as do kN/m² and kPa, yet they remain separate units with their own suffixes.
  const std::vector<Row> stress = {{"su_kN_m2", "kN/m²", 1000 / g, 2, true},
                                   {"su_N_mm2", "N/mm²", 1e6L / g, 2, true},
                                   {"su_psi", "psi", lb / (in * in), 2, false},
                                   {"su_ksi", "ksi", 1000 * lb / (in * in), 2, false},
                                   {"su_mpa", "MPa", 1e6L / g, 2, true},
                                   {"su_kg_mm2", "kg/mm²", 1e6L, 2, true},
                                   {"su_psf", "lb/ft²", lb / (ft * ft), 2, false},
                                   {"su_kg_m2", "kg/m²", 1, 2, true},
                                   {"su_Pa", "Pa", 1 / g, 2, true},
                                   {"su_kPa", "kPa", 1000 / g, 2, true}};
  // Both classes must agree on all rows and differ in the global unit, so a change to one table
  // has to be made in the other as well.
  ExpectTable<TStressValue>(stress, TStressUnit::su_N_mm2);
  ExpectTable<TStressValue_Large>(stress, TStressUnit_Large::su_kN_m2);
}

TEST(UnitTables, DensitySpecificWeightTemperatureSpeed) {
  ExpectTable<TDensityValue>(
      {{"du_kg_m3", "kg/m³", 1, 0, true}, {"du_kg_dm3", "kg/dm³", 1000, 0, true}},
      TDensityUnit::du_kg_m3);
  ExpectTable<TSpecificWeightValue>({{"swu_kN_m3", "kN/m³", 1000 / g, 0, true}},
                                    TSpecificWeightUnit::swu_kN_m3);
  // The factor is just the size of a degree, 5/9 for Fahrenheit; the 32 degree offset between the
  // scales has no column in these rows.
  ExpectTable<TTemperatureValue>(
      {{"tu_GradCelsius", "°C", 1, 0, true}, {"tu_GradFahrenheit", "°F", 5 / 9.0L, 0, false}},
      TTemperatureUnit::tu_GradCelsius);
  // The mile per hour is exact: 1609.344 m / 3600 s = 0.44704 m/s.
  ExpectTable<TSpeedValue>({{"su_m_s", "m/s", 1, 0, true},
                            {"su_mi_h", "mi/h", 0.44704L, 0, false},
                            {"su_km_h", "km/h", 1 / 3.6L, 0, true}},
                           TSpeedUnit::su_m_s);
}

TEST(UnitTables, FormatUnitNamesInOrder) {
  // The array position is the enumerator value, so a new name belongs at the place where the enum
  // declares it. The fsu_ prefix covers both areas and stresses within this one enum, which means
  // the full names have to be distinct for the reverse lookup to work.
  const char* names[] = {
      "fu_None",   "fu_Percent", "flu_mm",     "flu_cm",     "flu_m",    "flu_in",    "flu_ft",
      "fsu_mm2",   "fsu_cm2",    "fsu_m2",     "fsu_in2",    "fsu_ft2",  "ffu_N",     "ffu_daN",
      "ffu_kN",    "ffu_lbf",    "ffu_kipf",   "ffu_kgf",    "fmu_kNm",  "fmu_Nm",    "fmu_kgfm",
      "fmu_kgfcm", "fmu_lbf_in", "fmu_lbf_ft", "fmu_Nmm",    "fsu_kN_m2", "fsu_N_mm2", "fsu_psi",
      "fsu_ksi",   "fsu_mpa",    "fsu_kg_mm2", "fsu_psf",    "fdu_kg_m3", "fsu_Pa",    "fsu_kPa"};
  ASSERT_EQ(UnitCount<TFormatUnit>, std::size(names));
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(UnitName(static_cast<TFormatUnit>(i)), names[i]);
    EXPECT_EQ(UnitFromName<TFormatUnit>(names[i]), static_cast<TFormatUnit>(i));
  }
}

TEST(UnitTables, NameLookupToleratesCaseButRejectsUnknownNames) {
  EXPECT_EQ(UnitFromName<TStressUnit>("SU_MPA"), TStressUnit::su_mpa);
  // The Try form reports a failed lookup as an empty optional, while UnitFromName throws
  // EUnitNameError.
  EXPECT_EQ(TryUnitFromName<TForceUnit>("fu_kn"), TForceUnit::fu_kN);
  EXPECT_FALSE(TryUnitFromName<TLengthUnit>("lu_dm").has_value());
  EXPECT_FALSE(TryUnitFromName<TLengthUnit>("").has_value());
  // "kN" is the suffix of fu_kN, not its member name, and lookup does not accept suffixes.
  EXPECT_THROW(UnitFromName<TForceUnit>("kN"), EUnitNameError);
  // TLengthUnit ends at 6, so 9 has no name. UnitName returns the number as text instead of
  // throwing, which keeps it usable in error messages.
  EXPECT_EQ(UnitName(static_cast<TLengthUnit>(9)), "9");
}

TEST(UnitTables, UnknownUnitsFailLoudly) {
  // The six force units occupy 0 to 5, which makes 6 the first value past the end and catches an
  // off-by-one range check.
  const auto bad = static_cast<TForceUnit>(6);
  try {
    TForceValue::IsMetric(bad);
    // Reached when IsMetric returns normally; without it a missing assertion would let the test
    // pass. The try block replaces EXPECT_THROW because the message text is checked too: class,
    // method and the offending number.
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message(), "TForceValue.IsMetric: Unknown unit 6");
  }
  EXPECT_THROW(TForceValue::GetUnitSuffix(bad), EAssertionFailed);
  // The target unit is valid here, so the exception must come from checking the source unit.
  EXPECT_THROW(TForceValue::ConvertValue(1, bad, TForceUnit::fu_N), EAssertionFailed);
  // This time the unit is valid and the value is not: a negative number of decimals is rejected.
  EXPECT_THROW(TLengthValue::SetDecimalPlaces(TLengthUnit::lu_mm, -1), EAssertionFailed);
}
