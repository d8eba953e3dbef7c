// Report lines of the concrete cone and local blow-out proofs against tables typed by hand.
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

// The cone values shared by every variant: a group of two anchors, not a narrow member.
void FillCone(TCustomNachweisBetonausbruch& p) {
  // The fields carry mixed units: lengths in mm, forces in kN, areas in cm² and utilisation in
  // percent. The values are finished results that must agree with each other, because the tables
  // expect them back as stored. A test that changes one of them has to change the dependent ones
  // by hand.
  p.FMassgebendeDuebel = "1, 2";
  p.FNsdg = 20;
  p.Fk1 = 11;
  p.Fhef = 100;
  p.FNrkc0 = 34.79;
  // Areas are held in cm² and printed in mm²: 900 becomes 90000 mm², which is also s_cr,N² = 300².
  p.FAcn = 900;
  p.FAcn0 = 900;
  p.Fscr_N = 300;
  p.Fccr_N = 150;
  p.FCmin = 200;
  // The cap applies: 0.7 + 0.3 · 200 / 150 = 1.1, so 1 is stored. ψ_re,N reaches its limit exactly
  // with 0.5 + 100 / 200 = 1.
  p.FPsisn = 1;
  p.FPsiren = 1;
  p.FeNx = 0;
  p.FPsiecnx = 1;
  // The report's axes are shifted against the field names: FeNx is printed as e_N,y and FeNy as
  // e_N,z. Giving only this one a value makes a swap of the two visible. The factor is 1 / (1 + 2
  // · 10 / 300) = 0.9375.
  p.FeNy = 10;
  p.FPsiecny = 0.9375;
  p.FPsiecn = 0.9375;
  // 34.79 · 900 / 900 · 1 · 1 · 0.9375 · 1.4667 = 47.84 kN. This already includes ψ_M,N, which the
  // callers set afterwards, so their value has to stay at 1.4667 for the numbers to fit.
  p.FNrkc = 47.84;
  p.FGammaMc = 1.5;
  p.FCapacity = 31.89;
  // Held in percent but printed as a ratio: 62.7 appears as 0.63 in the β_N,c row.
  p.FEta = 20 / 31.89 * 100;
  // These two show up only in the narrow-member rows. Put into the printed formula they would give
  // max(120 / 150 · 100; 180 / 300 · 100) = 80 mm, yet the expected h'_ef is 100 mm, because that
  // row comes from Fhef.
  p.FCmax = 120;
  p.FSmax = 180;
  // The _ETA pair feeds the c_cr,N and s_cr,N rows of a narrow member, while Fccr_N and Fscr_N
  // feed the primed c'_cr,N and s'_cr,N rows. Both pairs are equal here, so this record cannot
  // show a mix-up between them; the strip 1090 mm wide further down can.
  p.Fccr_N_ETA = 150;
  p.Fscr_N_ETA = 300;
}

// T must derive from TCustomNachweisBetonausbruch, since FillCone takes that base, and must have a
// member spelled fz. The fatigue, fire and seismic records spell it Fz, which is why their tests
// fill it in themselves.
template <class T>
std::unique_ptr<T> StaticCone() {
  auto p = std::make_unique<T>();
  FillCone(*p);
  p->fz = 80;
  // 150 is 1.5 · h_ef, so ψ_M,N = 2 - 80 / 150 = 1.4667. The .0 matters: with integers 80 / 150
  // would be 0 and the factor 2.
  p->FPsiMN = 2 - 80 / 150.0;
  return p;
}

// A plain substring search over the whole report. A short needle can also match inside a longer
// symbol, as N_Rk,c does in ΔN_Rk,c, so needles carry enough of the row to be unique. Needles with
// a line break also pin which rows follow each other.
bool ConeHas(const std::string& aLines, const std::string& aLine) { return aLines.find(aLine) != std::string::npos; }

// Pins the complete table of an ordinary member, including row order, number of decimals, source
// tag and clause. FPsiecn has no value row here: ψ_ec,N appears only as the product of its two
// parts.
TEST(ConeReport, StaticGroupOfTwo) {
  const std::string expected = Table(R"(
- | - | 1, 2 | - | ltMassgebendeDuebel | -
β_N,c | = | N^g_Ed / N_Rd,c | - | ltAuslastung | -
N^g_Ed | = | - | 20.00 kN | ltBemessungswert | -
N_Rd,c | = | N_Rk,c / γ_Mc | - | ltEN1992_4 | 7.2.1.2
N_Rk,c | = | N^0_Rk,c * A_c,N / A^0_c,N * ψ_s,N * ψ_re,N * ψ_ec,N * ψ_M,N | - | ltEN1992_4 | 7.2.1.4 (7.1)
N^0_Rk,c | = | k_1 * f_c^0.50 * h_ef^1.50 | - | ltEN1992_4 | 7.2.1.4 (7.2)
k_1 | = | 11.00 | - | ltEN1992_4 | 7.2.1.4
h_ef | = | 100 mm | - | ltApproval | -
N^0_Rk,c | = | 34.79 kN | - | ltGeneral | -
A_c,N | = | 90000 mm² | - | ltEN1992_4 | 7.2.1.4 (2)
A^0_c,N | = | s_cr,N² = 90000 mm² | - | ltEN1992_4 | 7.2.1.4 (7.3)
ψ_s,N | = | 0.70 + 0.30 * c / c_cr,N ≤ 1.00 | - | ltEN1992_4 | 7.2.1.4 (7.4)
c | = | 200 mm | - | ltGeneral | -
ψ_s,N | = | 1.0000 | - | ltGeneral | -
ψ_re,N | = | 0.50 + h_ef / 200 mm ≤ 1.00 | - | ltEN1992_4 | 7.2.1.4 (7.5)
- | = | 1.0000 | - | ltGeneral | -
ψ_ec,N | = | ψ_ec,N,y * ψ_ec,N,z | - | ltGeneral | -
ψ_ec,N,y | = | 1 / (1 + 2 * e_N,y / s_cr,N) | - | ltEN1992_4 | 7.2.1.4 (7.6)
e_N,y | = | 0 mm | - | ltGeneral | -
ψ_ec,N,y | = | 1.0000 | - | ltGeneral | -
ψ_ec,N,z | = | 1 / (1 + 2 * e_N,z / s_cr,N) | - | ltEN1992_4 | 7.2.1.4 (7.6)
e_N,z | = | 10 mm | - | ltGeneral | -
ψ_ec,N,z | = | 0.9375 | - | ltGeneral | -
ψ_M,N | = | 2 - z / (1.50 * h_ef) ≥ 1.00 | - | ltEN1992_4 | 7.2.1.4 (7.7)
z | = | 80 mm | - | ltGeneral | -
ψ_M,N | = | 1.4667 | - | ltGeneral | -
N_Rk,c | = | 47.84 kN | - | ltGeneral | -
γ_Mc | = | 1.50 | - | ltEN1992_4 | 4.4.2.1
N_Rd,c | = | - | 31.89 kN | ltGeneral | -
β_N,c | = | - | 0.63 | ltFinalResult | -
)");
  EXPECT_EQ(Report(*StaticCone<TNachweisBetonausbruchEN1992_4_mech>()), expected);
  // The cracked record differs only in its kind.
  EXPECT_EQ(Report(*StaticCone<TNachweisBetonausbruchGerissenEN1992_4_Mech>()), expected);
}

TEST(ConeReport, NarrowMemberUsesTheReducedSpacings) {
  auto p = StaticCone<TNachweisBetonausbruchEN1992_4_mech>();
  // The flag alone switches the formulas to the primed symbols; the numbers stay those of
  // FillCone. This isolates the change of wording from any change of value.
  p->FSchmalesBauteil = true;
  const std::string lines = Report(*p);
  // Each needle is looked up separately, so the order between needles is not checked, only the
  // order of rows inside one. The long one ties h'_ef, its inputs and the reduced spacings
  // together up to the N^0_Rk,c value.
  for (const char* line : {
           "N^0_Rk,c | = | k_1 * f'_ck^0.50 * h'_ef^1.50 | - | ltEN1992_4 | 7.2.1.4 (7.2)\n",
           "h'_ef | = | Max(c_max / c_cr,N * h_ef ; s_max / s_cr,N * h_ef) | - | ltEN1992_4 | 7.2.1.4 (7.9)\n",
           "c_max | = | 120 mm | - | ltGeneral | -\ns_max | = | 180 mm | - | ltGeneral | -\n"
           "c_cr,N | = | 150 mm | - | ltApproval | -\ns_cr,N | = | 300 mm | - | ltApproval | -\n"
           "h'_ef | = | 100 mm | - | ltGeneral | -\n"
           "s'_cr,N | = | h'_ef / h_ef * s_cr,N = 300 mm | - | ltEN1992_4 | 7.2.1.4 (7.10)\n"
           "c'_cr,N | = | 0.50 * s'_cr,N = 150 mm | - | ltEN1992_4 | 7.2.1.4 (7.10)\n"
           "N^0_Rk,c | = | 34.79 kN",
           "A^0_c,N | = | s'_cr,N² = 90000 mm² | - | ltEN1992_4 | 7.2.1.4 (7.3)\n"
           "ψ_s,N | = | 0.70 + 0.30 * c / c'_cr,N ≤ 1.00 | - | ltEN1992_4 | 7.2.1.4 (7.4)\n",
           "1 / (1 + 2 * e_N,y / s'_cr,N)", "1 / (1 + 2 * e_N,z / s'_cr,N)"})
    EXPECT_TRUE(ConeHas(lines, line)) << line << "\n" << lines;
  // The unreduced depth must not get a value row of its own next to h'_ef. The needle cannot hit
  // the h'_ef row, because the prime stands between h and the underscore.
  EXPECT_FALSE(ConeHas(lines, "h_ef | = | 100 mm | - | ltApproval"));
  // The closing bracket is essential: the h'_ef formula rightly contains "/ s_cr,N * h_ef", and
  // only the eccentricity formulas end in "/ s_cr,N)".
  EXPECT_FALSE(ConeHas(lines, "/ s_cr,N)"));
}

TEST(ConeReport, PsiMNReasonsAreJoinedInOneLine) {
  // Has to be a named object: it lives to the end of the test, so both Report calls below run
  // under it. German settings turn the decimal point into a comma in values and also inside
  // formula texts such as 1,5 * h_ef.
  TFormatSettingsScope german(TFormatSettings::German());
  auto p = StaticCone<TNachweisBetonausbruchEN1992_4_mech>();
  // Replaces the 1.4667 set by StaticCone. FNrkc is left alone, so N_Rk,c still prints 47,84 and
  // does not follow from the rows above it.
  p->FPsiMN = 1;
  // The report takes the reasons from this set and does not test them: with c = 200 mm and z /
  // h_ef = 0.8 neither a nor c actually holds for this record. Each member of the set adds its
  // text, separated by a semicolon.
  p->FPsiMNConditions = TPsiMnConditions{TPsiMnCondition::a, TPsiMnCondition::c};
  const std::string lines = Report(*p);
  // The needle spans the neighbouring rows to prove that the reason row replaces the formula row,
  // the z row and the value row of ψ_M,N.
  EXPECT_TRUE(ConeHas(lines, "ψ_ec,N,z | = | 0,9375 | - | ltGeneral | -\n"
                         "ψ_M,N | = | 1,0000 (c < 1,5 * h_ef; z / h_ef ≥ 1,5) | - | ltEN1992_4 | 7.2.1.4 (7.7)\n"
                         "N_Rk,c | = | 47,84 kN"))
      << lines;
  // The remaining condition on its own. The needle ends with the bracket and the column bar, so a
  // leftover reason from the previous set would make it fail.
  p->FPsiMNConditions = TPsiMnConditions{TPsiMnCondition::b};
  EXPECT_TRUE(ConeHas(Report(*p), "ψ_M,N | = | 1,0000 (C_Ed / N_Ed < 0,8) |"));
}

// Two anchors 260 mm apart in tension, 730 mm from one edge of a large cracked C25/30 member, h_ef
// 510 mm, no eccentricity; the fixture bends, so there is a compression zone under it.
//   s_cr,N = 3 · 510 = 1530 mm, c_cr,N = 765 mm
//   N^0_Rk,c = 7.7 · √25 · 510^1.5 = 38.5 · 11517.42 N = 443.42 kN
//   A_c,N = (1530 + 260) · (765 + 730) = 1790 · 1495 = 2 676 050 mm²; A^0_c,N = 1530² = 2 340 900 mm²
//   ψ_s,N = 0.7 + 0.3 · 730 / 765 = 0.9863; ψ_re,N = 1 (h_ef ≥ 100 mm); ψ_ec,N = 1
//   c = 730 mm < 1.5 · h_ef = 765 mm, so ψ_M,N = 1 and the reason must say 1.5 · h_ef: "c < h_ef"
//   would contradict the 730 mm and 510 mm printed above it.
//   N_Rk,c = 443.42 · 2 676 050 / 2 340 900 · 0.9863 = 499.95 kN; γ_Mc = 1.5: N_Rd,c = 333.30 kN
//   N^g_Ed = 150 kN: β = 150 / 333.30 = 0.45
TEST(ConeReport, PsiMNReasonOfAnEdgeCloserThanOneAndAHalfEmbedments) {
  // Filled field by field instead of through FillCone, as the whole geometry differs. The
  // narrow-member flag is not touched, so the test relies on a new record being an ordinary
  // member.
  TNachweisBetonausbruchEN1992_4_mech p;
  p.FMassgebendeDuebel = "1, 2";
  p.FNsdg = 150;
  p.Fk1 = 7.7;
  p.Fhef = 510;
  // 510^1.5 is written as 510 · √510, the 5 is √25, and the division by 1000 turns N into kN.
  p.FNrkc0 = 7.7 * 5 * 510 * std::sqrt(510.0) / 1000;
  // From mm² to cm², as the field expects. The area is 26760.5 cm², so an integer division would
  // lose 50 mm² and the printed 2676050 mm² would no longer match.
  p.FAcn = 1790 * 1495 / 100.0;
  p.FAcn0 = 1530 * 1530 / 100.0;
  p.Fscr_N = p.Fscr_N_ETA = 1530;
  p.Fccr_N = p.Fccr_N_ETA = 765;
  p.FCmin = 730;
  p.FPsisn = 0.7 + 0.3 * 730 / 765.0;
  p.FPsiren = p.FPsiecnx = p.FPsiecny = p.FPsiecn = 1;
  p.FPsiMN = 1;
  // Not printed: once ψ_M,N carries a reason, the table has no z row.
  p.fz = 260;
  p.FPsiMNConditions = TPsiMnConditions{TPsiMnCondition::a};
  p.FNrkc = 499.95;
  p.FGammaMc = 1.5;
  p.FCapacity = 333.30;
  p.FEta = 150 / 333.30 * 100;
  EXPECT_EQ(Report(p), Table(R"(
- | - | 1, 2 | - | ltMassgebendeDuebel | -
β_N,c | = | N^g_Ed / N_Rd,c | - | ltAuslastung | -
N^g_Ed | = | - | 150.00 kN | ltBemessungswert | -
N_Rd,c | = | N_Rk,c / γ_Mc | - | ltEN1992_4 | 7.2.1.2
N_Rk,c | = | N^0_Rk,c * A_c,N / A^0_c,N * ψ_s,N * ψ_re,N * ψ_ec,N * ψ_M,N | - | ltEN1992_4 | 7.2.1.4 (7.1)
N^0_Rk,c | = | k_1 * f_c^0.50 * h_ef^1.50 | - | ltEN1992_4 | 7.2.1.4 (7.2)
k_1 | = | 7.70 | - | ltEN1992_4 | 7.2.1.4
h_ef | = | 510 mm | - | ltApproval | -
N^0_Rk,c | = | 443.42 kN | - | ltGeneral | -
A_c,N | = | 2676050 mm² | - | ltEN1992_4 | 7.2.1.4 (2)
A^0_c,N | = | s_cr,N² = 2340900 mm² | - | ltEN1992_4 | 7.2.1.4 (7.3)
ψ_s,N | = | 0.70 + 0.30 * c / c_cr,N ≤ 1.00 | - | ltEN1992_4 | 7.2.1.4 (7.4)
c | = | 730 mm | - | ltGeneral | -
ψ_s,N | = | 0.9863 | - | ltGeneral | -
ψ_re,N | = | 0.50 + h_ef / 200 mm ≤ 1.00 | - | ltEN1992_4 | 7.2.1.4 (7.5)
- | = | 1.0000 | - | ltGeneral | -
ψ_ec,N | = | ψ_ec,N,y * ψ_ec,N,z | - | ltGeneral | -
ψ_ec,N,y | = | 1 / (1 + 2 * e_N,y / s_cr,N) | - | ltEN1992_4 | 7.2.1.4 (7.6)
e_N,y | = | 0 mm | - | ltGeneral | -
ψ_ec,N,y | = | 1.0000 | - | ltGeneral | -
ψ_ec,N,z | = | 1 / (1 + 2 * e_N,z / s_cr,N) | - | ltEN1992_4 | 7.2.1.4 (7.6)
e_N,z | = | 0 mm | - | ltGeneral | -
ψ_ec,N,z | = | 1.0000 | - | ltGeneral | -
ψ_M,N | = | 1.0000 (c < 1.5 * h_ef) | - | ltEN1992_4 | 7.2.1.4 (7.7)
N_Rk,c | = | 499.95 kN | - | ltGeneral | -
γ_Mc | = | 1.50 | - | ltEN1992_4 | 4.4.2.1
N_Rd,c | = | - | 333.30 kN | ltGeneral | -
β_N,c | = | - | 0.45 | ltFinalResult | -
)"));
}

// Two anchors 200 mm apart along the axis of a cracked C25/30 strip 1090 mm wide, on its centre
// line, the first 445 mm from the strip's end; approval: h_ef 410 mm, c_cr,N 615 mm, s_cr,N 1230 mm.
// Three edges lie closer than c_cr,N, so the member is narrow:
//   c_max = 545 mm (the long edges), s_max = 200 mm
//   h'_ef = max(545 / 615 · 410; 200 / 1230 · 410) = max(363.33; 66.67) = 363.33 mm
//   s'_cr,N = 363.33 / 410 · 1230 = 1090 mm; c'_cr,N = 0.5 · s'_cr,N = 545 mm, printed under the
//   s_cr,N of 1230 mm, so its formula must name s'_cr,N
//   N^0_Rk,c = 7.7 · √25 · 363.33^1.5 = 266.64 kN
//   A_c,N = 1090 · (445 + 200 + 545) = 1090 · 1190 = 1 297 100 mm²; A^0_c,N = 1090² = 1 188 100 mm²
//   c = 445 mm: ψ_s,N = 0.7 + 0.3 · 445 / 545 = 0.9450; ψ_re,N = 1; ψ_ec,N = 1
//   c = 445 < 1.5 · 363.33 = 545 mm: ψ_M,N = 1
//   N_Rk,c = 266.64 · 1 297 100 / 1 188 100 · 0.9450 = 275.07 kN; N_Rd,c = 275.07 / 1.5 = 183.38 kN
//   N^g_Ed = 100 kN: β = 100 / 183.38 = 0.55
TEST(ConeReport, NarrowMemberEdgeDistanceFollowsTheReducedSpacing) {
  TNachweisBetonausbruchEN1992_4_mech p;
  p.FMassgebendeDuebel = "1, 2";
  p.FNsdg = 100;
  p.Fk1 = 7.7;
  p.FSchmalesBauteil = true;
  p.FCmax = 545;
  p.FSmax = 200;
  // Unlike in the shared cone, the approval spacings differ from the reduced ones set below, so a
  // row that reads the wrong pair shows a wrong number.
  p.Fccr_N_ETA = 615;
  p.Fscr_N_ETA = 1230;
  // For a narrow member Fhef holds the reduced depth, 363.33 mm, and not the 410 mm of the
  // approval. The row shows 363 mm, but s'_cr,N has to print 1090 mm from Fscr_N; worked out from
  // the rounded depth it would be 363 / 410 · 1230 = 1089 mm.
  p.Fhef = 545 / 615.0 * 410;
  p.Fscr_N = 1090;
  p.Fccr_N = 545;
  p.FNrkc0 = 266.64;
  p.FAcn = 1090 * 1190 / 100.0;
  p.FAcn0 = 1090 * 1090 / 100.0;
  p.FCmin = 445;
  p.FPsisn = 0.7 + 0.3 * 445 / 545.0;
  p.FPsiren = p.FPsiecnx = p.FPsiecny = p.FPsiecn = 1;
  p.FPsiMN = 1;
  p.fz = 300;
  p.FPsiMNConditions = TPsiMnConditions{TPsiMnCondition::a};
  p.FNrkc = 275.07;
  p.FGammaMc = 1.5;
  p.FCapacity = 183.38;
  p.FEta = 100 / 183.38 * 100;
  EXPECT_EQ(Report(p), Table(R"(
- | - | 1, 2 | - | ltMassgebendeDuebel | -
β_N,c | = | N^g_Ed / N_Rd,c | - | ltAuslastung | -
N^g_Ed | = | - | 100.00 kN | ltBemessungswert | -
N_Rd,c | = | N_Rk,c / γ_Mc | - | ltEN1992_4 | 7.2.1.2
N_Rk,c | = | N^0_Rk,c * A_c,N / A^0_c,N * ψ_s,N * ψ_re,N * ψ_ec,N * ψ_M,N | - | ltEN1992_4 | 7.2.1.4 (7.1)
N^0_Rk,c | = | k_1 * f'_ck^0.50 * h'_ef^1.50 | - | ltEN1992_4 | 7.2.1.4 (7.2)
k_1 | = | 7.70 | - | ltEN1992_4 | 7.2.1.4
h'_ef | = | Max(c_max / c_cr,N * h_ef ; s_max / s_cr,N * h_ef) | - | ltEN1992_4 | 7.2.1.4 (7.9)
c_max | = | 545 mm | - | ltGeneral | -
s_max | = | 200 mm | - | ltGeneral | -
c_cr,N | = | 615 mm | - | ltApproval | -
s_cr,N | = | 1230 mm | - | ltApproval | -
h'_ef | = | 363 mm | - | ltGeneral | -
s'_cr,N | = | h'_ef / h_ef * s_cr,N = 1090 mm | - | ltEN1992_4 | 7.2.1.4 (7.10)
c'_cr,N | = | 0.50 * s'_cr,N = 545 mm | - | ltEN1992_4 | 7.2.1.4 (7.10)
N^0_Rk,c | = | 266.64 kN | - | ltGeneral | -
A_c,N | = | 1297100 mm² | - | ltEN1992_4 | 7.2.1.4 (2)
A^0_c,N | = | s'_cr,N² = 1188100 mm² | - | ltEN1992_4 | 7.2.1.4 (7.3)
ψ_s,N | = | 0.70 + 0.30 * c / c'_cr,N ≤ 1.00 | - | ltEN1992_4 | 7.2.1.4 (7.4)
c | = | 445 mm | - | ltGeneral | -
ψ_s,N | = | 0.9450 | - | ltGeneral | -
ψ_re,N | = | 0.50 + h_ef / 200 mm ≤ 1.00 | - | ltEN1992_4 | 7.2.1.4 (7.5)
- | = | 1.0000 | - | ltGeneral | -
ψ_ec,N | = | ψ_ec,N,y * ψ_ec,N,z | - | ltGeneral | -
ψ_ec,N,y | = | 1 / (1 + 2 * e_N,y / s'_cr,N) | - | ltEN1992_4 | 7.2.1.4 (7.6)
e_N,y | = | 0 mm | - | ltGeneral | -
ψ_ec,N,y | = | 1.0000 | - | ltGeneral | -
ψ_ec,N,z | = | 1 / (1 + 2 * e_N,z / s'_cr,N) | - | ltEN1992_4 | 7.2.1.4 (7.6)
e_N,z | = | 0 mm | - | ltGeneral | -
ψ_ec,N,z | = | 1.0000 | - | ltGeneral | -
ψ_M,N | = | 1.0000 (c < 1.5 * h_ef) | - | ltEN1992_4 | 7.2.1.4 (7.7)
N_Rk,c | = | 275.07 kN | - | ltGeneral | -
γ_Mc | = | 1.50 | - | ltEN1992_4 | 4.4.2.1
N_Rd,c | = | - | 183.38 kN | ltGeneral | -
β_N,c | = | - | 0.55 | ltFinalResult | -
)"));
}

// Only the head and the tail are compared, where the fatigue form has its own rows. The load row
// comes from FDeltaNek, so the static FNsdg of 20 kN left by FillCone must not appear.
TEST(ConeReport, FatigueFormOfTheStaticTable) {
  auto p = std::make_unique<TNachweisBetonausbruchGerissenDynamicEN1992_4_mech>();
  FillCone(*p);
  p->Fz = 80;
  p->FPsiMN = 2 - 80 / 150.0;
  p->FGammaFfat = 1;
  p->FDeltaNek = 5;
  // 0.5 · 47.84 = 23.92 kN, divided by γ_Mc,fat = 1.5 gives 15.95 kN, and 5 / 15.95 = 0.31.
  p->FFactorNrkc = 0.5;
  p->FDeltaNRkc = 23.92;
  p->FCapacity = 15.95;
  p->FEta = 5 / 15.95 * 100;
  const std::string lines = Report(*p);
  // The first N^0_Rk,c stands inside the N_Rk,c formula, so the cut falls in the middle of that
  // row. This is why the expected text ends right after the equals column and without a line
  // break.
  EXPECT_EQ(lines.substr(0, lines.find("N^0_Rk,c")), Table(R"(
- | - | 1, 2 | - | ltMassgebendeDuebel | -
β_N,c | = | γ_F,fat * ΔN^g_Ek / ΔN_Rd,c | - | ltAuslastung | -
γ_F,fat | = | 1.00 | - | ltEN1992_4 | 4.4.2.3
ΔN^g_Ek | = | - | 5.00 kN | ltBemessungswert | -
ΔN_Rd,c | = | ΔN_Rk,c / γ_Mc,fat | - | ltEN1992_4 | 8.3.1
ΔN_Rk,c | = | 0.50 * N_Rk,c | - | ltApproval | -
N_Rk,c | = | )"));
  // The value in the needle picks the result row and not the formula row of the same symbol. If it
  // is not found, substr throws std::out_of_range and the test fails there, not in the comparison.
  EXPECT_EQ(lines.substr(lines.find("N_Rk,c | = | 47.84")), Table(R"(
N_Rk,c | = | 47.84 kN | - | ltGeneral | -
ΔN_Rk,c | = | 23.92 kN | - | ltGeneral | -
γ_Mc,fat | = | 1.50 | - | ltApproval | -
ΔN_Rd,c | = | - | 15.95 kN | ltGeneral | -
β_N,c | = | - | 0.31 | ltFinalResult | -
)"));
}

TEST(ConeReport, Fire) {
  auto p = std::make_unique<TNachweisBetonausbruchFireEN1992_4_mech>();
  FillCone(*p);
  // The fire value comes ready-made: the table shows it as a single row, without the k_1 formula,
  // and the cold FNrkc0 is not printed.
  p->FNrkc0fi = 8.7;
  p->Fz = 80;
  p->FPsiMN = 2 - 80 / 150.0;
  // The assignments from here on overwrite what FillCone stored, so they have to follow it. 8.7 ·
  // 0.9375 · 1.4667 = 11.96 kN, γ_Mc,fi = 1 leaves it unchanged, and 6 / 11.96 = 0.50.
  p->FNrkc = 11.96;
  p->FGammaMc = 1;
  p->FCapacity = 11.96;
  p->FNsdg = 6;
  p->FEta = 6 / 11.96 * 100;
  // Apart from the fi symbols, this form differs from the static one in small ways worth keeping:
  // s_cr,N is written out as (300 mm)², c_cr,N has a value row, and the product ψ_ec,N gets a
  // value of its own.
  EXPECT_EQ(Report(*p), Table(R"(
- | - | 1, 2 | - | ltMassgebendeDuebel | -
β_N,c | = | N^g_Ed / N_Rd,c,fi | - | ltAuslastung | -
N^g_Ed | = | - | 6.00 kN | ltBemessungswert | -
N_Rd,c,fi | = | N_Rk,c,fi / γ_Mc,fi | - | ltEN1992_4 | 7.2.1.2
N_Rk,c,fi | = | N^0_Rk,c,fi * A_c,N / A^0_c,N * ψ_s,N * ψ_re,N * ψ_ec,N * ψ_M,N | - | ltEN1992_4 | 7.2.1.4 (7.1)
N^0_Rk,c,fi | = | 8.70 kN | - | ltEN1992_4 | D.4.2.2
A_c,N | = | 90000 mm² | - | ltEN1992_4 | 7.2.1.4 (2)
A^0_c,N | = | s_cr,N² = (300 mm)² = 90000 mm² | - | ltEN1992_4 | 7.2.1.4 (7.3)
ψ_s,N | = | 0.70 + 0.30 * c / c_cr,N ≤ 1.00 | - | ltEN1992_4 | 7.2.1.4 (7.4)
c | = | 200 mm | - | ltGeneral | -
c_cr,N | = | 150 mm | - | ltGeneral | -
ψ_s,N | = | 1.0000 | - | ltGeneral | -
ψ_re,N | = | 0.50 + h_ef / 200 mm ≤ 1.00 | - | ltEN1992_4 | 7.2.1.4 (7.5)
- | = | 1.0000 | - | ltGeneral | -
ψ_ec,N | = | ψ_ec,N,y * ψ_ec,N,z | - | ltGeneral | -
ψ_ec,N,y | = | 1 / (1 + 2 * e_N,y / s_cr,N) | - | ltEN1992_4 | 7.2.1.4 (7.6)
e_N,y | = | 0 mm | - | ltGeneral | -
ψ_ec,N,y | = | 1.0000 | - | ltGeneral | -
ψ_ec,N,z | = | 1 / (1 + 2 * e_N,z / s_cr,N) | - | ltEN1992_4 | 7.2.1.4 (7.6)
e_N,z | = | 10 mm | - | ltGeneral | -
ψ_ec,N,z | = | 0.9375 | - | ltGeneral | -
ψ_ec,N | = | 0.9375 | - | ltGeneral | -
ψ_M,N | = | 2 - z / (1.50 * h_ef) ≥ 1.00 | - | ltEN1992_4 | 7.2.1.4 (7.7)
z | = | 80 mm | - | ltGeneral | -
ψ_M,N | = | 1.4667 | - | ltGeneral | -
N_Rk,c,fi | = | 11.96 kN | - | ltGeneral | -
γ_Mc,fi | = | 1.00 | - | ltEN1992_4 | D.2 (2)
N_Rd,c,fi | = | - | 11.96 kN | ltGeneral | -
β_N,c | = | - | 0.50 | ltFinalResult | -
)"));
  p->FSchmalesBauteil = true;
  const std::string narrow = Report(*p);
  // In the narrow fire form these three rows carry formulas only, with no numbers, and run
  // backwards from A^0_c,N to the depth it depends on. A value appears again with c'_cr,N.
  EXPECT_TRUE(ConeHas(narrow, "A^0_c,N | = | s'_cr,N² | - | ltEN1992_4 | 7.2.1.4 (7.3)\n"
                          "s'_cr,N | = | h'_ef / h_ef * s_cr,N | - | ltEN1992_4 | 7.2.1.4 (7.10)\n"
                          "h'_ef | = | Max(c_max / c_cr,N * h_ef ; s_max / s_cr,N * h_ef) | - | ltEN1992_4 | 7.2.1.4 (7.9)\n"))
      << narrow;
  EXPECT_TRUE(ConeHas(narrow, "c'_cr,N | = | 0.50 * s'_cr,N = 150 mm | - | ltEN1992_4 | 7.2.1.4 (7.10)\nc | = | 200 mm"));
}

std::unique_ptr<TNachweisBetonausbruchSeismicEN1992_4_Mech> SeismicCone() {
  auto p = std::make_unique<TNachweisBetonausbruchSeismicEN1992_4_Mech>();
  FillCone(*p);
  p->Ffck = 25;
  p->FAlphaGap = 1;
  p->FAlphaSeis = 0.85;
  p->Fz = 80;
  p->FPsiMN = 2 - 80 / 150.0;
  // 0.85 · 47.84 = 40.66 kN with α_gap = 1, and 40.66 / 1.5 = 27.11 kN. The reduced value equals
  // it because no displacement limit applies yet.
  p->FNrkceq = 40.66;
  p->FNrkcred = 40.66;
  p->FCapacity = 27.11;
  p->FEta = 20 / 27.11 * 100;
  return p;
}

// One record is taken through three states in turn: C1 by leaving FIsC2 untouched, C2 without
// reduction, and C2 with reduction. Each step builds on the fields set before it.
TEST(ConeReport, SeismicCategoryC1AndC2) {
  auto p = SeismicCone();
  const std::string c1 = Report(*p);
  // The needle includes the value 34.79 so that the cut lands after the inputs k_1, f_ck and h_ef.
  // The bare symbol would already stop at the N_Rk,c formula.
  EXPECT_EQ(c1.substr(0, c1.find("N^0_Rk,c | = | 34.79")), Table(R"(
- | - | 1, 2 | - | ltMassgebendeDuebel | -
β_N,c | = | N^g_Ed / N_Rd,c,eq | - | ltAuslastung | -
N^g_Ed | = | - | 20.00 kN | ltBemessungswert | -
N_Rd,c,eq | = | N_Rk,c,eq / γ_Mc | - | ltEN1992_4 | C.5 (C.7)
N_Rk,c,eq | = | α_gap * α_eq * N_Rk,c | - | ltEN1992_4 | C.5 (C.8)
α_gap | = | 1.00 | - | ltGeneral | -
α_eq | = | 0.85 | - | ltGeneral | -
N_Rk,c | = | N^0_Rk,c * A_c,N / A^0_c,N * ψ_s,N * ψ_re,N * ψ_ec,N * ψ_M,N | - | ltEN1992_4 | 7.2.1.4 (7.1)
N^0_Rk,c | = | k_1 * f_ck^0.50 * h_ef^1.50 | - | ltEN1992_4 | 7.2.1.4 (7.2)
k_1 | = | 11.00 | - | ltEN1992_4 | 7.2.1.4
f_ck | = | 25.00 N/mm² | - | ltBeton | -
h_ef | = | 100 mm | - | ltApproval | -
)"));
  // The seismic form writes 0.5 and 1.0 where the other tables have 0.50 and 1.00, so the text
  // cannot be shared with them.
  EXPECT_TRUE(ConeHas(c1, "ψ_re,N | = | 0.5 + h_ef / 200 mm ≤ 1.0 | - | ltEN1992_4 | 7.2.1.4 (7.5)\n"));
  EXPECT_EQ(c1.substr(c1.find("N_Rk,c | = | 47.84")), Table(R"(
N_Rk,c | = | 47.84 kN | - | ltGeneral | -
N_Rk,c,eq | = | 40.66 kN | - | ltGeneral | -
γ_Mc | = | 1.50 | - | ltApproval | -
N_Rd,c,eq | = | 27.11 kN | - | ltGeneral | -
β_N,c | = | - | 0.74 | ltFinalResult | -
)"));

  p->FIsC2 = true;
  // Required and approved displacement are equal, so the factor is 1. It is printed as the literal
  // 1 and the two δ rows are left out.
  p->FDeltaNReq = 3;
  p->FDeltaNSeis = 3;
  const std::string c2 = Report(*p);
  EXPECT_EQ(c2.substr(c2.find("N_Rd,c,eq | = | 27.11")), Table(R"(
N_Rd,c,eq | = | 27.11 kN | - | ltGeneral | -
N_Rd,c,eq,red | = | 1 * N_Rd,c,eq | - | ltEN1992_4 | C.6 (C.11a)
N_Rd,c,eq,red | = | 27.11 kN | - | ltGeneral | -
β_N,c | = | - | 0.74 | ltFinalResult | -
)"));
  // Now 2 / 3 of the resistance counts: 27.11 · 2 / 3 = 18.07 kN. FEta still belongs to 27.11 kN,
  // so the check below stops before the β_N,c row.
  p->FDeltaNReq = 2;
  p->FCapacity = 18.07;
  EXPECT_TRUE(ConeHas(Report(*p), "N_Rd,c,eq,red | = | δ_N,Req / δ_N,eq * N_Rd,c,eq | - | ltEN1992_4 | C.6 (C.11a)\n"
                              "δ_N,Req | = | 2.00 mm | - | ltInput | -\n"
                              "δ_N,eq | = | 3.00 mm | - | ltApproval | -\n"
                              "N_Rd,c,eq,red | = | 18.07 kN | - | ltGeneral | -\n"));
}

TEST(ConeReport, SeismicCopyWritesTheSameLines) {
  auto p = SeismicCone();
  // The reasons and the narrow flag are set before Assign, so the copy must carry non-default
  // values. The seismic record spells this field FPsiMn, the static ones FPsiMN.
  p->FPsiMnConditions = TPsiMnConditions{TPsiMnCondition::c};
  p->FSchmalesBauteil = true;
  TNachweisBetonausbruchSeismicEN1992_4_Mech copy;
  copy.Assign(*p);
  const std::string lines = Report(copy);
  // Comparing with the source report catches any printed field that Assign leaves behind. The
  // fixed rows below add that the flag and the condition really reached the text, as two reports
  // lacking them would also be equal.
  EXPECT_EQ(lines, Report(*p));
  EXPECT_TRUE(ConeHas(lines, "N^0_Rk,c | = | k_1 * f_ck^0.50 * h'_ef^1.50 |"));
  EXPECT_TRUE(ConeHas(lines, "h'_ef | = | 100 mm | - | ltEN1992_4 | 7.2.1.4 (7.9)\n"));
  EXPECT_TRUE(ConeHas(lines, "A^0_c,N | = | s'_cr,N² = (300 mm)² = 90000 mm² |"));
  // Value and reason are independent: 1.4667 is printed beside a reason because the report does
  // not force the factor to 1.
  EXPECT_TRUE(ConeHas(lines, "ψ_M,N | = | 1.4667 (z / h_ef ≥ 1.5) |"));
}

TEST(BlowOutReport, AlwaysThirtyOneLines) {
  TNachweisBetonausbruchZugLokalEN1992_4_Mech p;
  p.FMassgebendeDuebel = "0, 1, 2";
  p.FNSdg = 30;
  p.Fk5 = 8.7;
  p.Fc1 = 60;
  p.FAh = 500;
  p.Ffck = 25;
  p.FNRkcb0 = 58.37;
  // In cm² like the cone areas: 4 · 60² = 14400 mm² = 144 cm². FAh, by contrast, is held in mm²
  // and printed unchanged.
  p.FAcNb = 144;
  p.FAcNb0 = 144;
  p.Fc2 = 200;
  // Capped: 0.7 + 0.3 · 200 / (2 · 60) = 1.2, so 1 is stored.
  p.FpsisNb = 1;
  p.Fn = 3;
  p.Fs2 = 100;
  p.FpsigNb = 1.25;
  p.FeNx = 0;
  p.FPsiecnx = 1;
  p.FeNy = 0;
  p.FPsiecny = 1;
  p.FNRkcb = 72.96;
  p.FGammaMc = 1.5;
  // 72.96 / 1.5 = 48.64 kN, and 30 / 48.64 gives the 0.62 of the last row.
  p.FCapacity = 48.64;
  p.FEta = 30 / 48.64 * 100;
  EXPECT_EQ(Report(p), Table(R"(
- | - | 0, 1, 2 | - | ltMassgebendeDuebel | -
β_N,cb | = | N^g_Ed / N_Rd,cb | - | ltAuslastung | -
N^g_Ed | = | - | 30.00 kN | ltBemessungswert | -
N_Rd,cb | = | N_Rk,cb / γ_Mc | - | ltEN1992_4 | 7.2.1.2
N_Rk,cb | = | N^0_Rk,cb * A_c,Nb / A^0_c,Nb * ψ_s,Nb * ψ_g,Nb * ψ_ec,Nb | - | ltEN1992_4 | 7.2.1.8 (7.25)
N^0_Rk,cb | = | k_5 * c_1 * A_h^0.50 * f_ck^0.50 | - | ltEN1992_4 | 7.2.1.8 (7.26)
k_5 | = | 8.70 | - | ltEN1992_4 | 7.2.1.8
c_1 | = | 60 mm | - | ltGeneral | -
A_h | = | 500 mm² | - | ltGeneral | -
f_ck | = | 25.00 N/mm² | - | ltGeneral | -
N^0_Rk,cb | = | 58.37 kN | - | ltGeneral | -
A_c,Nb | = | 14400 mm² | - | ltEN1992_4 | 7.2.1.8
A^0_c,Nb | = | 4 * c_1² = 14400 mm² | - | ltEN1992_4 | 7.2.1.8 (7.27)
ψ_s,Nb | = | 0.70 + 0.30 * c_2 / (2 * c_1) ≤ 1.00 | - | ltEN1992_4 | 7.2.1.8 (7.28)
c_2 | = | 200 mm | - | ltGeneral | -
ψ_s,Nb | = | 1.00 | - | ltGeneral | -
ψ_g,Nb | = | n^0.50 + (1 - n^0.50) * s_2 / (4 * c_1) ≥ 1.00 | - | ltEN1992_4 | 7.2.1.8 (7.29)
n | = | 3.00 | - | ltGeneral | -
s_2 | = | 100 mm | - | ltGeneral | -
ψ_g,Nb | = | 1.25 | - | ltGeneral | -
ψ_ec,Nb | = | ψ_ec,N,y * ψ_ec,N,z | - | ltGeneral | -
ψ_ec,Nb,y | = | 1 / (1 + 2 * e_N,y / (4 * c_1)) | - | ltEN1992_4 | 7.2.1.8 (7.30)
e_Nb,y | = | 0 mm | - | ltGeneral | -
ψ_ec,Nb,y | = | 1.0000 | - | ltGeneral | -
ψ_ec,Nb,z | = | 1 / (1 + 2 * e_N,z / (4 * c_1)) | - | ltEN1992_4 | 7.2.1.8 (7.30)
e_Nb,z | = | 0 mm | - | ltGeneral | -
ψ_ec,Nb,z | = | 1.0000 | - | ltGeneral | -
N_Rk,cb | = | 72.96 kN | - | ltGeneral | -
γ_Mc | = | 1.50 | - | ltEN1992_4 | 4.4.2.1
N_Rd,cb | = | - | 48.64 kN | ltGeneral | -
β_N,cb | = | - | 0.62 | ltFinalResult | -
)"));
  // 31 is the number of rows typed above, so adding or dropping a row means changing both.
  EXPECT_EQ(p.ReportResult()->Count(), 31);
}

}  // namespace
}  // namespace korvant
