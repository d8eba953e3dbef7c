// Report lines of the interaction and displacement proofs against tables typed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/FormatSettings.h"
#include "design/proofs/NachweisClasses.h"
#include "tests/design/ReportLineTable.h"

namespace korvant {
namespace {

using report_table::Report;
using report_table::Table;

// Utilisations are passed in percent and printed as fractions, so 80 becomes 0.80. The total aEta
// is stored as given and not formed from the two shares; a caller that wants a consistent sum has
// to work it out. Returning a unique_ptr lets records of different classes be held through their
// common base in the table of cases further down.
template <class T>
std::unique_ptr<T> InteractionRecord(double aBetaN, double aBetaV, double aAlpha, double aEta) {
  auto p = std::make_unique<T>();
  p->FBetaN = aBetaN;
  p->FBetaV = aBetaV;
  p->FAlpha = aAlpha;
  p->FEta = aEta;
  return p;
}

// The numbers agree with the printed formula: 0.80² + 0.60² = 0.64 + 0.36 = 1.00. A total of
// exactly 1 counts as met.
TEST(InteractionReport, SteelExponentForm) {
  auto p = InteractionRecord<TNachweisInteraktionSteelEN1992_4>(80, 60, 2, 100);
  EXPECT_EQ(Report(*p), Table(R"(
β_N,s | = | - | 0.80 ≤ 1 | ltGeneral | -
β_V,s | = | - | 0.60 ≤ 1 | ltGeneral | -
β_NV,s | = | β_N,s^2 + β_V,s^2 |  = 1.00 ≤ 1 | ltFinalResult | -
)"));
}

// 100.0000000000001 lies above the limit by rounding noise only and must still give "≤ 1", so the
// comparison needs a tolerance. 120 and 130 are clearly beyond it and switch the sign to ">".
TEST(InteractionReport, ConcreteLimitWithinToleranceIsMet) {
  auto p = InteractionRecord<TNachweisInteraktionConcreteEN1992_4>(100.0000000000001, 120, 1.5, 130);
  EXPECT_EQ(Report(*p), Table(R"(
β_N,c | = | - | 1.00 ≤ 1 | ltGeneral | -
β_V,c | = | - | 1.20 > 1 | ltGeneral | -
β_NV,c | = | β_N,c^1.5 + β_V,c^1.5 |  = 1.30 > 1 | ltFinalResult | -
)"));
}

TEST(InteractionReport, FinalLineOfEachFamily) {
  // A plain array of aggregates takes the move-only unique_ptr members straight from the helper's
  // return values. A std::vector filled from a braced list would have to copy them and would not
  // compile.
  struct {
    std::unique_ptr<TCustomNachweisInteraktion> record;
    bool linear;
    const char* expected;
  } cases[] = {
      {InteractionRecord<TNachweisInteraktionConcreteFireEN1992_4>(50, 40, 1.5, 75), true,
       "β_NV,c | = | (β_N,c + β_V,c) / 1.2 |  = 0.75 ≤ 1 | ltFinalResult | -\n"},
      // The linear form belongs to concrete; a steel record ignores the flag.
      {InteractionRecord<TNachweisInteraktionSteelSeismicEN1992_4>(50, 40, 1, 90), true,
       "β_NV,s | = | β_N,s^1 + β_V,s^1 |  = 0.90 ≤ 1 | ltFinalResult | -\n"},
      {InteractionRecord<TNachweisInteraktionSteelDynamicEN1992_4>(50, 40, 1.25, 45), false,
       "β_NV,s,fat | = | β_N,s,fat^1.25 + β_V,s,fat^1.25 |  = 0.45 ≤ 1 | ltFinalResult | -\n"},
      {InteractionRecord<TNachweisInteraktionConcreteDynamicEN1992_4>(50, 40, 1.5, 101), false,
       "β_NV,c,fat | = | β_N,c,fat^1.5 + β_V,c,fat^1.5 |  = 1.01 > 1 | ltFinalResult | -\n"},
  };
  // Iterates by reference because the cases cannot be copied. The flag is set per case: with it,
  // concrete prints (0.5 + 0.4) / 1.2 = 0.75 in place of the powers.
  for (auto& c : cases) {
    c.record->FInteraktion120Prozent = c.linear;
    const std::string lines = Report(*c.record);
    // "β_NV" starts the last row and does not occur within its formula, where the terms are β_N
    // and β_V, so rfind lands on the start of that row and substr returns it complete with its
    // newline.
    EXPECT_EQ(lines.substr(lines.rfind("β_NV")), c.expected);
  }
  auto fatigue = InteractionRecord<TNachweisInteraktionConcreteDynamicEN1992_4>(50, 40, 1.5, 101);
  // The length counts bytes, not characters: β takes two bytes in UTF-8, "_N,c,fat" eight and " |
  // " three, which makes 13. Another label needs a new count.
  EXPECT_EQ(Report(*fatigue).substr(0, 13), "β_N,c,fat | ");
}

// The comma has to reach the divisor in the formula as well as the values. 116.6666 is (80 + 60) /
// 1.2 in percent and rounds to 1,17. The exponent 1.5 is not printed in the linear form.
TEST(InteractionReport, NumbersFollowTheDecimalSeparator) {
  TFormatSettingsScope german(TFormatSettings::German());
  auto p = InteractionRecord<TNachweisInteraktionConcreteEN1992_4>(80, 60, 1.5, 116.6666);
  p->FInteraktion120Prozent = true;
  EXPECT_EQ(Report(*p), Table(R"(
β_N,c | = | - | 0,80 ≤ 1 | ltGeneral | -
β_V,c | = | - | 0,60 ≤ 1 | ltGeneral | -
β_NV,c | = | (β_N,c + β_V,c) / 1,2 |  = 1,17 > 1 | ltFinalResult | -
)"));
}

// The values are consistent: 10 / 20 * 0.5 = 0.25 mm, 5 / 10 * 2 = 1 mm, and their root sum of
// squares is 1.03 mm. FNRk and FVRk appear in the report as the reference loads N_0 and V_0.
template <class T>
std::unique_ptr<T> DisplacementRecord() {
  auto p = std::make_unique<T>();
  p->FDuebelIndex = 0;
  p->FN = 10;
  p->FNRk = 20;
  p->FDeltaN = 0.5;
  p->FVerschiebungN = 0.25;
  p->FV = 5;
  p->FVRk = 10;
  p->FDeltaV = 2;
  p->FVerschiebungV = 1;
  p->FVerschiebungNV = std::sqrt(0.25 * 0.25 + 1);
  return p;
}

// Index 0 is a valid anchor and must print as "0", not be treated as unset.
TEST(DisplacementReport, ShortTermKeepsTheFirstAnchorIndex) {
  auto p = DisplacementRecord<TNachweisKurzzeitVerschiebungenEN1992_4_Mech>();
  EXPECT_EQ(Report(*p), Table(R"(
- | - | 0 | - | ltDuebelnummer | -
δ_N | = | N_Ed / N_0 * δ_N0 | - | ltApproval | -
N_Ed | = | - | 10.00 kN | ltBemessungswert | -
N_0 | = | 20.00 kN | - | ltApproval | -
δ_N0 | = | 0.50 mm | - | ltApproval | -
δ_N | = | - | 0.25 mm | ltGeneral | -
- | - | - | - | ltGeneral | -
δ_V | = | V_Ed / V_0 * δ_V0 | - | ltApproval | -
V | = | - | 5.00 kN | ltBemessungswert | -
V_0 | = | 10.00 kN | - | ltApproval | -
δ_V0 | = | 2.00 mm | - | ltApproval | -
δ_V | = | - | 1.00 mm | ltGeneral | -
- | - | - | - | ltGeneral | -
δ_NV | = | (δ_N^2 + δ_V^2)^0.50 =  | 1.03 mm | ltGeneral | -
)"));
  // Read after Report, once the rows exist. The two blank separator rows count too: 1 anchor row,
  // 5 for tension, 5 for shear, 1 resultant and 2 separators make 14.
  EXPECT_EQ(p->ReportResult()->Count(), 14);
}

// The same fields print under other symbols here: FDeltaN appears as δ_N∞ instead of δ_N0. Index 3
// differs from the 0 set by the helper, so the first row also shows that Assign carried it over.
TEST(DisplacementReport, LongTermAfterAssign) {
  auto source = DisplacementRecord<TNachweisLangzeitVerschiebungenEN1992_4_Mech>();
  source->FDuebelIndex = 3;
  TNachweisLangzeitVerschiebungenEN1992_4_Mech p;
  p.Assign(*source);
  EXPECT_EQ(Report(p), Table(R"(
- | - | 3 | - | ltDuebelnummer | -
δ_N | = | N_Ed / N_0 * δ_N∞ | - | ltApproval | -
N_Ed | = | - | 10.00 kN | ltBemessungswert | -
N_0 | = | 20.00 kN | - | ltApproval | -
δ_N∞ | = | 0.50 mm | - | ltApproval | -
δ_N | = | - | 0.25 mm | ltGeneral | -
- | - | - | - | ltGeneral | -
δ_V | = | V_Ed / V_0 * δ_V∞ | - | ltApproval | -
V_Ed | = | - | 5.00 kN | ltBemessungswert | -
V_0 | = | 10.00 kN | - | ltApproval | -
δ_V∞ | = | 2.00 mm | - | ltApproval | -
δ_V | = | - | 1.00 mm | ltGeneral | -
- | - | - | - | ltGeneral | -
δ_NV | = | (δ_N^2 + δ_V^2)^0.50 =  | 1.03 mm | ltGeneral | -
)"));
}

}  // namespace
}  // namespace korvant
