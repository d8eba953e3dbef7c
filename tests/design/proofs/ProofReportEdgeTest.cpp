// Report lines of the concrete edge proofs against tables typed by hand.
#include <gtest/gtest.h>

#include <numbers>

#include "core/FormatSettings.h"
#include "design/proofs/NachweisClasses.h"
#include "tests/design/ReportLineTable.h"

namespace korvant {
namespace {

using report_table::Report;
using report_table::Table;

// Loads one set of inputs and results into whichever edge record a test passes, so each test only
// sets what differs. The results are stored, not computed here: FEta 85 must print as 0.85, while
// 10 / 13.67 would give 0.73, so the report has to take the utilisation from the field. Areas are
// held at a hundredth of the printed figure: 1012.5 prints as 101250 mm², which equals 4.5 * 150².
// FalphaV is not set here, so a test that prints the angle without setting it relies on the class
// default of 0.
void FillEdge(TCustomNachweisBetonkantenbruch& p) {
  p.FVsd = 10;
  p.Setk9(1.7);
  p.Fdnom = 12;
  p.Fhef = 80;
  p.Flf = 80;
  p.Falpha = 0.05;
  p.Fc1 = 150;
  p.Fc1_ = 120;
  p.Fc2 = 300;
  p.Fbeta = 0.06;
  p.Ffck = 25;
  p.FVrkc0 = 20.5;
  p.FAcv = 1012.5;
  p.FAcv0 = 1012.5;
  p.FPsisv = 1;
  p.Fh = 250;
  p.FPsihv = 1;
  p.FPsiav = 1;
  p.FPsiecv = 1;
  p.FPsirev = 1;
  p.FVrkc = 20.5;
  p.FGammaMc = 1.5;
  p.FCapacity = 13.67;
  p.FEta = 85;
}

// Plain substring search, so a fragment may start or stop inside a row. A fragment that spans a
// newline also proves that two rows are adjacent.
bool EdgeHas(const std::string& aLines, const std::string& aLine) { return aLines.find(aLine) != std::string::npos; }

// Compares the source and its copy with the same full table, so a field that Assign drops shows up
// as a differing row for p alone.
TEST(EdgeReport, StaticRecordAndItsCopy) {
  TNachweisBetonkantenbruchEN1992_4_Mech source;
  FillEdge(source);
  source.FMassgebendeDuebel = "0, 1";
  source.FVollTragendeDuebel = "0";
  TNachweisBetonkantenbruchEN1992_4_Mech p;
  p.Assign(source);
  // Neither FillEdge nor this test sets the field, so -1 is the class's own initial value, still
  // in place after Assign.
  EXPECT_EQ(p.FNumberOfAlternatingLoadAnchor, -1);
  EXPECT_EQ(p.FVollTragendeDuebel, "0");
  // The comparison is exact, down to the number of decimals. The exponents read 0.5 and 1.5 in the
  // V^0_Rk,c row but 0.50 in the rows for α and ψ_h,V, so a shared number format for all rows
  // would break this table.
  const std::string expected = Table(R"(
β_V,c | = | V_Ed / V_Rd,c | - | ltAuslastung | -
V_Ed | = | - | 10.00 kN | ltBemessungswert | -
V_Rd,c | = | V_Rk,c / γ_Mc,V | - | ltEN1992_4 | 7.2.2.1
V_Rk,c | = | V^0_Rk,c * A_c,V / A^0_c,V * ψ_s,V * ψ_h,V * ψ_ec,V * ψ_α,V * ψ_re,V | - | ltEN1992_4 | 7.2.2.5 (7.40)
V^0_Rk,c | = | k_9 * d_nom^α * h_ef^β * f_ck^0.5 * c_1^1.5 | - | ltEN1992_4 | 7.2.2.5 (7.41)
k_9 | = | 1.70 | - | ltEN1992_4 | 7.2.2.5 (5)
d_nom | = | 12 mm | - | ltApproval | -
h_ef | = | 80 mm | - | ltApproval | -
α | = | 0.10 * (l_f / c_1)^0.50 = 0.05 | - | ltEN1992_4 | 7.2.2.5 (7.42)
l_f | = | 80.00 mm | - | ltApproval | -
c_1 | = | 150 mm | - | ltGeneral | -
β | = | 0.10 * (d_nom / c_1)^0.20 = 0.06 | - | ltEN1992_4 | 7.2.2.5 (7.43)
f_ck | = | 25.00 N/mm² | - | ltBeton | -
V^0_Rk,c | = | 20.50 kN | - | ltGeneral | -
A_c,V | = | 101250 mm² | - | ltEN1992_4 | 7.2.2.5 (6)
A^0_c,V | = | 4.50 * c_1² = 101250 mm² | - | ltEN1992_4 | 7.2.2.5 (7.44)
ψ_s,V | = | 0.70 + 0.30 * c_2 / (1.50 * c_1) ≤ 1.00 | - | ltEN1992_4 | 7.2.2.5 (7.45)
- | = | 1.0000 | - | ltGeneral | -
ψ_h,V | = | (1.50 * c_1 / h)^0.50 ≥ 1.00 | - | ltEN1992_4 | 7.2.2.5 (7.46)
h | = | 250 mm | - | ltGeneral | -
ψ_h,V | = | 1.0000 | - | ltGeneral | -
ψ_α,V | = | (1 / [(cosα_V)² + (sinα_V / 2.00)²])^0.50 ≥ 1.00 | - | ltEN1992_4 | 7.2.2.5 (7.48)
α_V | = | 0.00° | - | ltEN1992_4 | 7.2.2.5 (10)
ψ_α,V | = | 1.0000 | - | ltGeneral | -
ψ_ec,V | = | 1 / (1 + 2 * e_V / (3 * c_1)) ≤ 1.00 | - | ltEN1992_4 | 7.2.2.5 (7.47)
e_V | = | 0 mm | - | ltGeneral | -
ψ_ec,V | = | 1.0000 | - | ltGeneral | -
ψ_re,V | = | 1.0000 | - | ltEN1992_4 | 7.2.2.5 (10)
V_Rk,c | = | 20.50 kN | - | ltGeneral | -
γ_Mc,V | = | 1.50 | - | ltApproval | -
V_Rd,c | = | - | 13.67 kN | ltGeneral | -
β_V,c | = | - | 0.85 | ltFinalResult | -
)");
  EXPECT_EQ(Report(p), expected);
  EXPECT_EQ(Report(source), expected);
}

// Three switches act on one report: the narrow member swaps c_1 for c'_1, the interaction flag
// puts 0,80 in front of V_Rk,c and extends the clause reference, and the German settings turn
// decimal points into commas.
TEST(EdgeReport, NarrowMemberTwoAnchorFactorAndSeparator) {
  // Has to exist before Report runs, because the separator is picked up while the rows are being
  // formatted.
  TFormatSettingsScope german(TFormatSettings::German());
  TNachweisBetonkantenbruchEN1992_4_Mech p;
  FillEdge(p);
  p.FIsSchmalesBauteil = true;
  p.FConsiderFactorInteraction = true;
  // The angle is stored in radians and printed in degrees: π / 2 becomes 90,00°.
  p.FalphaV = std::numbers::pi / 2;
  p.FEta = 120;
  const std::string lines = Report(p);
  // The l_f fragment runs on into the c'_1 row, which fixes their order. The c'_1 row prints Fc1_
  // (120) and not Fc1 (150), yet A^0_c,V stays at 101250 mm² because that figure comes from the
  // stored area.
  for (const char* line : {
           "V_Rd,c | = | 0,80 * V_Rk,c / γ_Mc,V | - | ltEN1992_4 | 7.2.2.1 + 7.2.2.5 (8)\n",
           "V^0_Rk,c | = | k_9 * d_nom^α * h_ef^β * f_ck^0,50 * c'_1^1,50 | - | ltEN1992_4 | 7.2.2.5 (7.41)\n",
           "α | = | 0,10 * (l_f / c'_1)^0,50 = 0,05 |", "l_f | = | 80,00 mm | - | ltApproval | -\nc'_1 | = | 120 mm | - | ltGeneral | -\n",
           "A^0_c,V | = | 4,50 * c'_1² = 101250 mm² |", "α_V | = | 90,00° |", "β_V,c | = | - | 1,20 | ltFinalResult | -\n"})
    EXPECT_TRUE(EdgeHas(lines, line)) << line << "\n" << lines;
  // The search cannot hit c'_1, since the apostrophe separates the c from _1. It therefore proves
  // that no row still names the ordinary edge distance.
  EXPECT_FALSE(EdgeHas(lines, "c_1"));
}

// The fire resistance flag selects the share of V^0_Rk,c and its equation number: 0.20 with (D.11)
// when FfwtR120 is set, 0.25 with (D.10) when it is not.
TEST(EdgeReport, FireResistanceClassChoosesTheShare) {
  TNachweisBetonkantenbruchFireEN1992_4_Mech p;
  FillEdge(p);
  // Matches the 0.25 share, 0.25 * 20.5 = 5.125. It still prints as 5.13 kN in the R120 report
  // below, so the flag changes the formula text and not the stored value.
  p.FVrkc0fi = 5.13;
  p.FfwtR120 = true;
  const std::string r120 = Report(p);
  // Cuts the report just before the row that gives k_9 its value. The formula row also contains
  // k_9, but followed by an asterisk, so it does not match. If the marker were absent, find would
  // return npos, substr would yield the whole report and the comparison would fail.
  EXPECT_EQ(r120.substr(0, r120.find("k_9 | = |")), Table(R"(
β_V,c | = | V^g_Ed / V_Rd,c | - | ltAuslastung | -
V_Ed | = | - | 10.00 kN | ltBemessungswert | -
V_Rd,c,fi | = | V_Rk,c,fi / γ_Mc,fi | - | ltEN1992_4 | 7.2.2.1
V_Rk,c,fi | = | V^0_Rk,c,fi * A_c,V / A^0_c,V * ψ_s,V * ψ_h,V * ψ_α,V * ψ_ec,V * ψ_re,V | - | ltEN1992_4 | 7.2.2.5 (7.40)
V^0_Rk,c,fi | = | 0.20 * V^0_Rk,c | - | ltEN1992_4 | D.4.3.3 (D.11)
V^0_Rk,c | = | k_9 * d_nom^α * h_ef^β * f_ck^0.50 * c_1^1.50 | - | ltEN1992_4 | 7.2.2.5 (7.41)
)"));
  // These fragments cover where the fire layout departs from the static one: l_f without decimals,
  // a c_2 row, an unlabelled ψ_h,V result and clause (11) for ψ_re,V. V_Rk,c,fi prints FVrkc,
  // hence 20.50 kN.
  for (const char* line : {
           "l_f | = | 80 mm | - | ltApproval | -\n",
           "V^0_Rk,c | = | 20.50 kN | - | ltGeneral | -\nV^0_Rk,c,fi | = | 5.13 kN | - | ltGeneral | -\n",
           "≤ 1.00 | - | ltEN1992_4 | 7.2.2.5 (7.45)\nc_2 | = | 300 mm | - | ltGeneral | -\nψ_s,V | = | 1.0000 |",
           "ψ_h,V | = | (1.50 * c_1 / h)^0.50 ≥ 1.00 | - | ltEN1992_4 | 7.2.2.5 (7.46)\n- | = | 1.0000 | - | ltGeneral | -\n"
           "ψ_α,V | = | (1 / [(cosα_V)² + (sinα_V / 2.00)²])^0.50 ≥ 1.00 |",
           "ψ_re,V | = | 1.0000 | - | ltEN1992_4 | 7.2.2.5 (11)\nV_Rk,c,fi | = | 20.50 kN | - | ltGeneral | -\n"
           "γ_Mc,fi | = | 1.50 | - | ltApproval | -\nV_Rd,c,fi | = | - | 13.67 kN | ltGeneral | -\n"})
    EXPECT_TRUE(EdgeHas(r120, line)) << line << "\n" << r120;
  // The fire layout goes straight from the ψ_h,V formula to its result, without a row for the
  // member thickness, although Fh is set.
  EXPECT_FALSE(EdgeHas(r120, "h | = |"));

  p.FfwtR120 = false;
  p.FIsSchmalesBauteil = true;
  const std::string r90 = Report(p);
  EXPECT_TRUE(EdgeHas(r90, "V^0_Rk,c,fi | = | 0.25 * V^0_Rk,c | - | ltEN1992_4 | D.4.3.3 (D.10)\n"));
  // A narrow member lists h_ef after c'_1.
  EXPECT_TRUE(EdgeHas(r90, "d_nom | = | 12 mm | - | ltApproval | -\nα | = |"));
  EXPECT_TRUE(EdgeHas(r90, "c'_1 | = | 120 mm | - | ltGeneral | -\nh_ef | = | 80 mm | - | ltApproval | -\nβ | = |"));
}

// The seismic values form a chain: 0.5 * 1 * 20.5 = 10.25 kN, divided by 1.5 gives 6.83 kN, and
// category C2 then scales this by the displacement ratio 3 / 6 to about 3.42 kN.
TEST(EdgeReport, SeismicCategories) {
  TNachweisBetonkantenbruchSeismicEN1992_4_Mech p;
  FillEdge(p);
  p.FAlphaGap = 0.5;
  p.FAlphaSeis = 1;
  p.FVrkceq = 10.25;
  p.FCapacity = 6.83;
  const std::string c1 = Report(p);
  EXPECT_EQ(c1.substr(0, c1.find("V^0_Rk,c | = | k_9")), Table(R"(
β_V,c | = | V_Ed / V_Rd,c,eq | - | ltAuslastung | -
V_Ed | = | - | 10.00 kN | ltBemessungswert | -
V_Rd,c,eq | = | V_Rk,c,eq / γ_Mc,V | - | ltEN1992_4 | 7.2.2.1
V_Rk,c,eq | = | α_gap * α_eq * V_Rk,c | - | ltEN1992_4 | C.5 (C.8)
α_gap | = | 0.50 | - | ltGeneral | -
α_eq | = | 1.00 | - | ltGeneral | -
V_Rk,c | = | V^0_Rk,c * A_c,V / A^0_c,V * ψ_s,V * ψ_h,V * ψ_ec,V * ψ_α,V * ψ_re,V | - | ltEN1992_4 | 7.2.2.5 (7.40)
)"));
  EXPECT_TRUE(EdgeHas(c1, "V^0_Rk,c | = | k_9 * d_nom^α * h_ef^β * f_ck^0.50 * c_1^1.50 |"));
  // The marker includes the number because a formula row with the same symbol comes earlier. If it
  // were not found, substr would throw std::out_of_range, so the test would stop with an exception
  // instead of a text difference.
  EXPECT_EQ(c1.substr(c1.find("V_Rk,c | = | 20.50")), Table(R"(
V_Rk,c | = | 20.50 kN | - | ltGeneral | -
V_Rk,c,eq | = | 10.25 kN | - | ltGeneral | -
γ_Mc,V | = | 1.50 | - | ltApproval | -
V_Rd,c,eq | = | 6.83 kN | - | ltGeneral | -
β_V,c | = | - | 0.85 | ltFinalResult | -
)"));
  // Reuses the record from the C1 report. With C2 the capacity field holds the reduced value, so
  // the unreduced 6.83 has to be derived from FVrkceq / FGammaMc = 10.25 / 1.5; going back from
  // 3.42 through the ratio would print 6.84.
  p.FIsC2 = true;
  p.FDeltaVReq = 3;
  p.FDeltaVSeis = 6;
  p.FCapacity = 3.42;
  p.FIsSchmalesBauteil = true;
  const std::string c2 = Report(p);
  EXPECT_TRUE(EdgeHas(c2, "V^0_Rk,c | = | k_9 * d_nom^α * h_ef^β * f_ck^0.5 * c'_1^1.5 |"));
  EXPECT_TRUE(EdgeHas(c2, "α | = | 0.1 * (l_f / c'_1)^0.5 = 0.05 |"));
  EXPECT_EQ(c2.substr(c2.find("V_Rd,c,eq | = | 6.83")), Table(R"(
V_Rd,c,eq | = | 6.83 kN | - | ltGeneral | -
V_Rd,c,eq,red | = | δ_V,Req / δ_V,eq * V_Rd,c,eq | - | ltEN1992_4 | C.6 (C.11a)
δ_V,Req | = | 3.00 mm | - | ltInput | -
δ_V,eq | = | 6.00 mm | - | ltApproval | -
V_Rd,c,eq,red | = | 3.42 kN | - | ltGeneral | -
β_V,c | = | - | 0.85 | ltFinalResult | -
)"));
}

// FCapacity keeps the 13.67 from FillEdge and prints unchanged, although 0.80 * 10.25 / 1.5 would
// be 5.47. The 0.80 affects only the formula text and its clause reference.
TEST(EdgeReport, Fatigue) {
  TNachweisBetonkantenbruchDynamicEN1992_4_Mech p;
  FillEdge(p);
  p.FGammaFfat = 1;
  p.FDeltaVek = 3;
  p.FFactorVRkc = 0.5;
  p.FDeltaVRkc = 10.25;
  p.FConsiderFactorInteraction = true;
  const std::string lines = Report(p);
  EXPECT_EQ(lines.substr(0, lines.find("V^0_Rk,c | = |")), Table(R"(
β_V,c | = | γ_F,fat * ΔV^g_Ek / ΔV_Rd,c | - | ltAuslastung | -
γ_F,fat | = | 1.00 | - | ltEN1992_4 | 4.4.2.3
ΔV^g_Ek | = | - | 3.00 kN | ltBemessungswert | -
ΔV_Rd,c | = | 0.80 * ΔV_Rk,c / γ_Mc,fat | - | ltEN1992_4 | 8.3.1 + 7.2.2.5 (8)
ΔV_Rk,c | = | 0.50 * V_Rk,c | - | ltApproval | -
V_Rk,c | = | V^0_Rk,c * A_c,V / A^0_c,V * ψ_s,V * ψ_h,V * ψ_ec,V * ψ_α,V * ψ_re,V | - | ltEN1992_4 | 7.2.2.5 (7.40)
)"));
  EXPECT_EQ(lines.substr(lines.find("V_Rk,c | = | 20.50")), Table(R"(
V_Rk,c | = | 20.50 kN | - | ltGeneral | -
ΔV_Rk,c | = | 10.25 kN | - | ltGeneral | -
γ_Mc,fat | = | 1.50 | - | ltApproval | -
ΔV_Rd,c | = | - | 13.67 kN | ltGeneral | -
β_V,c | = | - | 0.85 | ltFinalResult | -
)"));
}

}  // namespace
}  // namespace korvant
