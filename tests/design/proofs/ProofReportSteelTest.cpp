// Report lines of the steel failure proofs against tables typed by hand.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "core/FormatSettings.h"
#include "design/proofs/NachweisClasses.h"
#include "tests/design/ReportLineTable.h"

namespace korvant {
namespace {

using report_table::Report;
using report_table::Table;

// Checks the lines that steel failure proofs write into their reports, for tension and shear under
// static, fire, seismic and fatigue loads. The tests fill the fields of a proof by hand, pass it
// to Report and compare the text with a typed table or search it for single rows. No test starts a
// design calculation, so resistances and utilisations are typed in as finished results and must
// fit together by hand. Utilisations go in as percentages and come out as fractions with two
// decimals. Flags in the proof decide which formula rows and which clauses appear.
std::unique_ptr<TNachweisStahlversagenEN1992_4_Mech> SteelTensionRecord(bool aCalcedGamma) {
  auto r = std::make_unique<TNachweisStahlversagenEN1992_4_Mech>();
  auto& p = *r;
  p.FNsdh = 12.5;
  p.FGammaMs = 1.5;
  p.FNrks = 30;
  p.FCapacity = 20;
  // 12.5 / 20 · 100 = 62.5 %, where 20 is 30 / 1.5. The report shows 0.625 as 0.63, so the
  // expected table also pins rounding a half upwards.
  p.FEta = 62.5;
  p.FIsCalcedGammaMs = aCalcedGamma;
  return r;
}

// The same numbers are reported twice, and just the origin of γ_Ms differs. An approval value
// carries ltApproval without a clause, a computed one carries ltEN1992_4 with 4.4.2.1.
TEST(SteelReport, StaticTensionWithApprovalOrComputedPartialFactor) {
  auto approvalRecord = SteelTensionRecord(false);
  auto& approval = *approvalRecord;
  EXPECT_EQ(Report(approval), Table(R"(
β_N,s | = | N^h_Ed / N_Rd,s | - | ltAuslastung | -
N^h_Ed | = | - | 12.50 kN | ltBemessungswert | -
N_Rd,s | = | N_Rk,s / γ_Ms | - | ltEN1992_4 | 7.2.1.3
γ_Ms | = | 1.50 | - | ltApproval | -
N_Rk,s | = | 30.00 kN | - | ltApproval | -
N_Rd,s | = | - | 20.00 kN | ltGeneral | -
β_N,s | = | - | 0.63 | ltFinalResult | -
)"));
  auto computedRecord = SteelTensionRecord(true);
  auto& computed = *computedRecord;
  const std::string lines = Report(computed);
  EXPECT_NE(lines.find("γ_Ms | = | 1.50 | - | ltEN1992_4 | 4.4.2.1\n"), std::string::npos) << lines;
  // N_Rk,s has an ltApproval row of its own, so a search for ltApproval alone would always hit.
  // The line break and the next symbol tie the search to the γ_Ms row, which stands directly
  // before N_Rk,s.
  EXPECT_EQ(lines.find("ltApproval | -\nN_Rk,s"), std::string::npos) << lines;
}

// Under fire the symbols gain the index fi, and both N_Rk,s,fi and γ_Ms,fi cite Annex D instead of
// the approval. N_Rk,s,fi also stands before the partial factor here, the reverse of the static
// order, and the full table comparison pins that.
TEST(SteelReport, FireTension) {
  TNachweisStahlVersagenFireEN1992_4 p;
  p.FNsdh = 5;
  p.FNrks = 6;
  p.FGammaMs = 1;
  p.FCapacity = 6;
  // 5 / 6 · 100 = 83.33 %, shown as 0.83.
  p.FEta = 500.0 / 6;
  EXPECT_EQ(Report(p), Table(R"(
β_N,s | = | N^h_Ed / N_Rd,s | - | ltAuslastung | -
N^h_Ed | = | - | 5.00 kN | ltBemessungswert | -
N_Rd,s | = | N_Rk,s,fi / γ_Ms,fi | - | ltEN1992_4 | 7.2.1.2
N_Rk,s,fi | = | 6.00 kN | - | ltEN1992_4 | D.4.2.1
γ_Ms,fi | = | 1.00 | - | ltEN1992_4 | D.2 (2)
N_Rd,s | = | - | 6.00 kN | ltGeneral | -
β_N,s | = | - | 0.83 | ltFinalResult | -
)"));
}

// The values form one chain: 0.5 · 0.85 · 40 = 17 for N_Rk,s,eq, then 17 · 3 / 4 = 12.75 after the
// displacement reduction, then the concrete cap 0.7 · 15 / 1.2 = 8.75, then 8.75 / 1.25 = 7 and 10
// / 7 = 142.86 %. Change one input and the later fields have to be worked out again by hand.
std::unique_ptr<TNachweisStahlversagenSeismicEN1992_4_Mech> SeismicTensionRecord() {
  auto r = std::make_unique<TNachweisStahlversagenSeismicEN1992_4_Mech>();
  auto& p = *r;
  p.FNsdh = 10;
  p.FAlphaGap = 0.5;
  p.FAlphaSeis = 0.85;
  p.FNRks0Seis = 40;
  p.FNrkseq = 17;
  p.FGammaMs = 1.25;
  p.FIsC2 = true;
  p.FDeltaNReq = 3;
  p.FDeltaNSeis = 4;
  // This is the reduced characteristic value. The table shows the design value 12.75 / 1.25 =
  // 10.20, which no field set here holds, so the report divides by FGammaMs itself; the 13.60
  // comes from 17 / 1.25 in the same way.
  p.FNRkseqred = 12.75;
  p.FDeckelungBetontragfaehigkeit = true;
  // One loaded anchor selects the cap formula (C.1); the group case further down uses 2 and gets
  // (C.2).
  p.FAnzahlZugkraefte = 1;
  p.FRkconcSeis = 15;
  p.FGammaInst = 1.2;
  p.FNrks = 8.75;
  p.FCapacity = 7;
  p.FEta = 1000.0 / 7;
  return r;
}

// The longest path through the seismic tension report: the C2 displacement reduction comes first
// and the concrete cap second. N_Rk,s,eq and N_Rd,s,eq therefore appear several times with
// different values, and the last pair, 8.75 and 7.00, leads to the utilisation.
TEST(SteelReport, SeismicTensionCategoryC2CappedForOneAnchor) {
  auto record = SeismicTensionRecord();
  auto& p = *record;
  const std::string expected = Table(R"(
β_N,s | = | N^h_Ed / N_Rd,s,eq | - | ltAuslastung | -
N^h_Ed | = | - | 10.00 kN | ltBemessungswert | -
N_Rd,s,eq | = | N_Rk,s,eq / γ_Ms | - | ltEN1992_4 | 7.2.1.3
N_Rk,s,eq | = | α_gap * α_eq * N^0_Rk,s,eq | - | ltEN1992_4 | C.5 (C.8)
α_gap | = | 0.50 | - | ltGeneral | -
α_eq | = | 0.85 | - | ltGeneral | -
N^0_Rk,s,eq | = | 40.00 kN | - | ltGeneral | -
N_Rk,s,eq | = | 17.00 kN | - | ltGeneral | -
γ_Ms | = | 1.25 | - | ltApproval | -
N_Rd,s,eq | = | - | 13.60 kN | ltGeneral | -
N_Rd,s,eq,red | = | δ_N,req / δ_N,eq * N_Rd,s,eq | - | ltEN1992_4 | C.6 (C.11a)
δ_N,req | = | 3.00 mm | - | ltInput | -
δ_N,eq | = | 4.00 mm | - | ltApproval | -
N_Rd,s,eq,red | = | - | 10.20 kN | ltGeneral | -
N_Rk,s,eq | = | min(N_Rk,s,eq; 0.7 * N_Rk,con,eq / γ_inst) | - | ltEN1992_4 | C.5 (C.1)
N_Rk,con,eq | = | 15.00 kN | - | ltGeneral | -
γ_inst | = | 1.20 | - | ltApproval | -
N_Rk,s,eq | = | - | 8.75 kN | ltGeneral | -
N_Rd,s,eq | = | - | 7.00 kN | ltGeneral | -
β_N,s | = | - | 1.43 | ltFinalResult | -
)");
  EXPECT_EQ(Report(p), expected);

  // The decisive copy writes the same lines.
  auto copy = p.Clone();
  // Clone has to carry the flags as well as the numbers: without FIsC2 or
  // FDeckelungBetontragfaehigkeit whole groups of rows would drop out of the copy's report.
  EXPECT_EQ(Report(*copy), expected);
}

// Switches the optional row groups on and off and looks for fragments instead of whole tables. The
// resistance and utilisation stay those of the base record and no longer fit the changed flags, so
// their rows are not compared.
TEST(SteelReport, SeismicTensionBranches) {
  struct {
    const char* name;
    bool c2;
    // Compared with the fixed FDeltaNSeis of 4. With 3 the C2 report writes the quotient of the
    // displacements; with 4 both are equal, so the factor becomes a plain 1 and the two
    // displacement rows disappear. Without C2 the difference has no effect.
    double deltaReq;
    bool capped;
    std::uint8_t anchors;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {"C1 uncapped", false, 3, false, 1, {}, {"N_Rd,s,eq,red", "C.5 (C.1)", "C.5 (C.2)", "N_Rk,con,eq"}},
      {"C2 equal displacements", true, 4, false, 1,
       {"N_Rd,s,eq,red | = | 1 * N_Rd,s,eq | - | ltEN1992_4 | C.6 (C.11a)\n"}, {"δ_N,req", "δ_N,eq"}},
      {"capped for a group", false, 3, true, 2,
       {"N_Rk,s,eq | = | min(N_Rk,s,eq; 0.7 * N_Rk,con,eq * N^h_Ed / (N^g_Ed * γ_inst )) | - | ltEN1992_4 | C.5 (C.2)\n",
        "N^g_Ed | = | 9.00 kN | - | ltGeneral | -\n"},
       {"C.5 (C.1)"}},
      {"capped for one anchor", false, 3, true, 1, {"C.5 (C.1)\n"}, {"N^g_Ed", "C.5 (C.2)"}},
  };
  for (const auto& c : cases) {
    // A fresh record for each case, so a flag set by one case cannot reach the next.
    auto record = SeismicTensionRecord();
    auto& p = *record;
    p.FIsC2 = c.c2;
    p.FDeltaNReq = c.deltaReq;
    p.FDeckelungBetontragfaehigkeit = c.capped;
    p.FAnzahlZugkraefte = c.anchors;
    // Set in each case, also for one anchor. A missing N^g_Ed row is then the result of the anchor
    // count and not of an empty value.
    p.FNsdg = 9;
    const std::string lines = Report(p);
    for (const auto& s : c.present) EXPECT_NE(lines.find(s), std::string::npos) << c.name << "\n" << lines;
    for (const auto& s : c.absent) EXPECT_EQ(lines.find(s), std::string::npos) << c.name << ": " << s;
  }
}

TEST(SteelReport, FatigueTensionOfAGroup) {
  TNachweisStahlversagenDynamicEN1992_4_Mech p;
  p.FConsiderPsiFn = true;
  p.FGammaFfat = 1;
  p.FDeltaNek = 4;
  p.FpsiFn = 0.9;
  p.SetDeltaNRks(20);
  p.FGammaMs = 1.35;
  p.FCapacity = 13.33;
  p.FEta = 30;
  EXPECT_EQ(Report(p), Table(R"(
β_N,s | = | γ_MF,fat * ΔN^h_Ek / ΔN_Rd,s | - | ltAuslastung | -
γ_F,fat | = | 1.00 | - | ltEN1992_4 | 4.4.2.3
ΔN^h_Ek | = | - | 4.00 kN | ltBemessungswert | -
ΔN_Rd,s | = | ψ_F,N * ΔN_Rk,s / γ_Ms,N,fat | - | ltEN1992_4 | 8.3.1
ψ_F,N | = | 0.90 | - | ltApproval | -
ΔN_Rk,s | = | 20.00 kN | - | ltApproval | -
γ_Ms,N,fat | = | 1.35 | - | ltApproval | -
ΔN_Rd,s | = | - | 13.33 kN | ltGeneral | -
β_N,s | = | - | 0.30 | ltFinalResult | -
)"));
  // FpsiFn keeps its 0.9, yet the ψ_F,N row and the factor in the formula must go, and the load
  // symbol loses its superscript h.
  p.FConsiderPsiFn = false;
  const std::string single = Report(p);
  // The comparison stops before the resistance value, because FCapacity still holds the group
  // result 13.33 while 20 / 1.35 would be 14.81. The search text includes the value 20, since the
  // bare symbol also occurs in the formula row above and would cut the text in the middle of that
  // row.
  EXPECT_EQ(single.substr(0, single.find("ΔN_Rk,s | = | 20")), Table(R"(
β_N,s | = | γ_MF,fat * ΔN_Ek / ΔN_Rd,s | - | ltAuslastung | -
γ_MF,fat | = | 1.00 | - | ltEN1992_4 | 4.4.2.3
ΔN_Ek | = | - | 4.00 kN | ltBemessungswert | -
ΔN_Rd,s | = | ΔN_Rk,s / γ_Ms,N,fat | - | ltEN1992_4 | 8.3.1
)"));
}

// FVrks0 already contains the 0.80 for the embedment: the row with the factor is followed by
// 20.00, and V_Rk,s = (1 - 0.01 · 10) · 1 · 20 = 18 without a second reduction. Then 18 / 1.25 =
// 14.40 and 8 / 14.40 = 0.56.
TEST(SteelReport, StaticShearReducedForEmbedmentAndGroutLayer) {
  TNachweisStahlVersagenVEN1992_4_Mech p;
  p.FVsdh = 8;
  p.FGammaMs = 1.25;
  p.FVrks0 = 20;
  p.FAbminderungEinschraubtiefe = true;
  p.FAbminderungUnterfuetterung = true;
  p.Ft_grout = 10;
  p.Fk7 = 1;
  p.FVrks = 18;
  p.FCapacity = 14.4;
  p.FEta = 8 / 14.4 * 100;
  EXPECT_EQ(Report(p), Table(R"(
β_V,s | = | V^h_Ed / V_Rd,s | - | ltAuslastung | -
V^h_Ed | = | - | 8.00 kN | ltBemessungswert | -
V_Rd,s | = | V_Rk,s / γ_Ms | - | ltEN1992_4 | 7.2.2.1
V^0_Rk,s | = | 0.80 * V^0_Rk,s | - | ltEN1992_4 | 7.2.2.3.1 (1)
V^0_Rk,s | = | 20.00 kN | - | ltApproval | -
V_Rk,s | = | (1 - 0.01 * t_grout) * k_7 * V^0_Rk,s | - | ltEN1992_4 | 7.2.2.3.1 (7.36)
t_grout | = | 10 mm | - | ltApproval | -
k_7 | = | 1.00 | - | ltApproval | -
V_Rk,s | = | 18.00 kN | - | ltApproval | -
γ_Ms | = | 1.25 | - | ltApproval | -
V_Rd,s | = | - | 14.40 kN | ltGeneral | -
β_V,s | = | - | 0.56 | ltFinalResult | -
)"));
  // A thin grout layer keeps the plain k_7 formula, whatever the grout flag says.
  p.FAbminderungEinschraubtiefe = false;
  // This flag takes precedence: FAbminderungUnterfuetterung is still true and Ft_grout still 10,
  // but the report changes from (7.36) to (7.35) and drops the t_grout row.
  p.FAbminderungDuktilitaet = true;
  const std::string ductile = Report(p);
  EXPECT_NE(ductile.find("V_Rk,s | = | k_7 * V^0_Rk,s | - | ltEN1992_4 | 7.2.2.3.1 (7.35)\n"), std::string::npos);
  EXPECT_EQ(ductile.find("t_grout"), std::string::npos);
  // The row with the 0.80 depends on FAbminderungEinschraubtiefe, cleared above. The search needs
  // the trailing (1), because the k_7 row cites the same clause number.
  EXPECT_EQ(ductile.find("7.2.2.3.1 (1)"), std::string::npos);
}

// Here V_Rk,s,fi comes from the approval, whereas the tension form under fire cites D.4.2.1;
// γ_Ms,fi cites D.2 (2) in both.
TEST(SteelReport, FireShear) {
  TNachweisStahlversagenVFireEN1992_4_Mech p;
  p.FVsdh = 2;
  p.FVrks = 4;
  p.FGammaMs = 1;
  p.FCapacity = 4;
  p.FEta = 50;
  EXPECT_EQ(Report(p), Table(R"(
β_V,s | = | V^h_Ed / V_Rd,s | - | ltAuslastung | -
V^h_Ed | = | - | 2.00 kN | ltBemessungswert | -
V_Rd,s | = | V_Rk,s,fi / γ_Ms,fi | - | ltEN1992_4 | 7.2.2.1
V_Rk,s,fi | = | 4.00 kN | - | ltApproval | -
γ_Ms,fi | = | 1.00 | - | ltEN1992_4 | D.2 (2)
V_Rd,s | = | - | 4.00 kN | ltGeneral | -
β_V,s | = | - | 0.50 | ltFinalResult | -
)"));
}

// By hand: 0.8 · 16 = 12.8, then 0.5 · 1 · 12.8 = 6.4, factor 1 for equal displacements, 6.4 /
// 1.25 = 5.12 and 6 / 5.12 = 1.17. The decimal comma applies to values and to the 0,8 inside a
// formula, while clause numbers keep their points.
TEST(SteelReport, SeismicShearFollowsTheDecimalSeparator) {
  // Has to exist before Report runs, since the numbers become text there.
  TFormatSettingsScope german(TFormatSettings::German());
  TNachweisStahlversagenVSeismicEN1992_4_Mech p;
  p.FVsdh = 6;
  p.FGammaMs = 1.25;
  p.FAlphaGap = 0.5;
  p.FAlphaSeis = 1;
  p.FAbminderungEinschraubtiefe = true;
  p.FVrks0 = 16;
  p.FAbminderungDuktilitaet = true;
  p.Fk7 = 0.8;
  p.FVrks = 12.8;
  p.FVRkseq = 6.4;
  p.FIsC2 = true;
  p.FDeltaVReq = 5;
  p.FDeltaVSeis = 5;
  p.FVrkseqred = 6.4;
  p.FIsCalcedGammaMs = true;
  p.FCapacity = 5.12;
  p.FEta = 6 / 5.12 * 100;
  EXPECT_EQ(Report(p), Table(R"(
β_V,s | = | V^h_Ed / V_Rd,s,eq | - | ltAuslastung | -
V^h_Ed | = | - | 6,00 kN | ltBemessungswert | -
V_Rd,s,eq | = | V_Rk,s,eq / γ_Ms | - | ltEN1992_4 | C.5 (C.7)
γ_Ms | = | 1,25 | - | ltGeneral | -
V_Rk,s,eq | = | α_gap * α_eq * V_Rk,s | - | ltEN1992_4 | C.5 (C.8)
α_gap | = | 0,50 | - | ltGeneral | -
α_eq | = | 1,00 | - | ltGeneral | -
V^0_Rk,s | = | 0,8 * V^0_Rk,s | - | ltEN1992_4 | 7.2.2.3.1 (1)
V^0_Rk,s | = | 16,00 kN | - | ltApproval | -
V_Rk,s | = | k_7 * V^0_Rk,s | - | ltEN1992_4 | 7.2.2.3.1 (7.35)
k_7 | = | 0,80 | - | ltApproval | -
V_Rk,s | = | 12,80 kN | - | ltApproval | -
V_Rk,s,eq | = | 6,40 kN | - | ltGeneral | -
V_Rk,s,eq,red | = | 1 * V_Rk,s,eq | - | ltEN1992_4 | C.6 (C.11a)
V_Rk,s,eq,red | = | 6,40 kN | - | ltGeneral | -
γ_Ms | = | 1,25 | - | ltEN1992_4 | 4.4.2.1
V_Rd,s,eq | = | 5,12 kN | - | ltGeneral | -
β_V,s | = | - | 1,17 | ltFinalResult | -
)"));
}

// By hand: 0.8 · 10 = 8, 8 / 1.35 = 5.93 and 3 / 5.93 = 0.51. The reduction rows follow the static
// pattern with Δ added to the symbols.
TEST(SteelReport, FatigueShearOfASingleAnchor) {
  TNachweisStahlVersagenVDynamicEN1992_4_Mech p;
  p.FGammaFfat = 1;
  p.FDeltaVek = 3;
  p.FAbminderungEinschraubtiefe = true;
  p.FVrks0 = 10;
  p.Fk7 = 0.8;
  p.SetDeltaVRks(8);
  p.FGammaMs = 1.35;
  p.FCapacity = 5.93;
  p.FEta = 3 / 5.93 * 100;
  EXPECT_EQ(Report(p), Table(R"(
β_V,s | = | γ_MF,fat * ΔV_Ek / ΔV_Rd,s | - | ltAuslastung | -
γ_F,fat | = | 1.00 | - | ltEN1992_4 | 4.4.2.3
ΔV_Ek | = | - | 3.00 kN | ltBemessungswert | -
ΔV_Rd,s | = | ΔV_Rk,s / γ_Ms,V,fat | - | ltEN1992_4 | 8.3.1
ΔV^0_Rk,s | = | 0.80 * ΔV^0_Rk,s | - | ltEN1992_4 | 7.2.2.3.1 (1)
ΔV^0_Rk,s | = | 10.00 kN | - | ltApproval | -
ΔV_Rk,s | = | k_7 * ΔV^0_Rk,s | - | ltEN1992_4 | 7.2.2.3.1 (7.35)
k_7 | = | 0.80 | - | ltApproval | -
ΔV_Rk,s | = | 8.00 kN | - | ltApproval | -
γ_Ms,V,fat | = | 1.35 | - | ltApproval | -
ΔV_Rd,s | = | - | 5.93 kN | ltGeneral | -
β_V,s | = | - | 0.51 | ltFinalResult | -
)"));
}

// By hand: 10 / 20 = 0.5, M_Rk,s = 0.5 · (1 - 0.5) = 0.25 kNm, V_Rk,s,M = 2 · 0.25 / 0.050 = 10
// kN, 10 / 1.25 = 8 kN and 3 / 8 = 0.375, shown as 0.38.
TEST(SteelReport, ShearWithLeverArmClosesWithInfinityWhenImpossible) {
  TNachweisStahlversagenVHEN1992_4_Mech p;
  p.FVsdh = 3;
  p.FGammaMs = 1.25;
  p.FAlphaM = 2;
  p.FMrks0 = 0.5;
  p.FNsd = 10;
  p.FNrds = 20;
  p.FBetaN_s = 0.5;
  p.FMrks = 0.25;
  // In millimetres, while the moments are in kNm; the formula for V_Rk,s,M needs 0.050 m.
  p.Fe = 50;
  p.FVrksh = 10;
  p.FCapacity = 8;
  p.FEta = 37.5;
  EXPECT_EQ(Report(p), Table(R"(
β_VH,s | = | V^h_Ed / V_Rd,s,M | - | ltAuslastung | -
V^h_Ed | = | - | 3.00 kN | ltBemessungswert | -
V_Rd,s,M | = | V_Rk,s,M / γ_Ms | - | ltEN1992_4 | 7.2.2.1
γ_Ms | = | 1.25 | - | ltApproval | -
V_Rk,s,M | = | α_M * M_Rk,s / l_a | - | ltEN1992_4 | 7.2.2.3.2 (7.37)
α_M | = | 2.00 | - | ltInput | -
M_Rk,s | = | M^0_Rk,s * (1 - |N_Ed| / N_Rd,s) | - | ltEN1992_4 | 7.2.2.3.2 (7.38)
M^0_Rk,s | = | 0.50 kNm | - | ltApproval | -
N_Ed | = | 10.00 kN | - | ltGeneral | -
N_Rd,s | = | 20.00 kN | - | ltEN1992_4 | 7.2.2.1
|N_Ed| / N_Rd,s | = | 0.50 | - | ltGeneral | -
M_Rk,s | = | 0.25 kNm | - | ltGeneral | -
l_a | = | 50 mm | - | ltInput | -
V_Rk,s,M | = | 10.00 kN | - | ltGeneral | -
V_Rd,s,M | = | - | 8.00 kN | ltGeneral | -
β_VH,s | = | - | 0.38 | ltFinalResult | -
)"));
  // A utilisation of -1 marks an impossible proof and must print the same ∞ as a true infinity,
  // not -0.01.
  for (double eta : {-1.0, std::numeric_limits<double>::infinity()}) {
    p.FEta = eta;
    const std::string lines = Report(p);
    // The symbol also opens the report, hence the search from the end. Taking the text from there
    // to the end also proves that this row is the last one.
    EXPECT_EQ(lines.substr(lines.rfind("β_VH,s")), "β_VH,s | = | - | ∞ | ltFinalResult | -\n") << eta;
  }
}

// An anchor in compression, N_Ed = -55.37 kN, with N_Rk,s 138.42 kN and γ_Ms,N 1.5:
//   N_Rd,s = 138.42 / 1.5 = 92.28 kN; |N_Ed| / N_Rd,s = 55.37 / 92.28 = 0.60
//   M^0_Rk,s = 0.60 kNm: M_Rk,s = 0.60 · (1 - 0.60) = 0.24 kNm. The signed ratio would give
//   0.60 · (1 + 0.60) = 0.96 kNm, so formula and ratio line must name |N_Ed|.
//   α_M = 2, l_a = 40 mm: V_Rk,s,M = 2 · 0.24 / 0.040 = 12.00 kN; γ_Ms 1.25: V_Rd,s,M = 9.60 kN
//   V^h_Ed = 4.8 kN: β = 4.8 / 9.60 = 0.50
TEST(SteelReport, ShearWithLeverArmOfAnAnchorInCompression) {
  TNachweisStahlversagenVHEN1992_4_Mech p;
  p.FVsdh = 4.8;
  p.FGammaMs = 1.25;
  p.FAlphaM = 2;
  p.FMrks0 = 0.6;
  p.FNsd = -55.37;
  // The table shows only the quotient of this value and FGammaMsN, 92.28 kN.
  p.FNRks = 138.42;
  p.FGammaMsN = 1.5;
  p.FNrds = 138.42 / 1.5;
  // The ratio is formed from the amount of the force and stays positive, while the N_Ed row keeps
  // its sign. The fields that follow build on the unrounded ratio, so rounding is left to the
  // report.
  p.FBetaN_s = 55.37 / p.FNrds;
  p.FMrks = (1 - p.FBetaN_s) * 0.6;
  p.Fe = 40;
  p.FVrksh = 2 * p.FMrks / 0.040;
  p.FCapacity = p.FVrksh / 1.25;
  p.FEta = 4.8 * 100 / p.FCapacity;
  EXPECT_EQ(Report(p), Table(R"(
β_VH,s | = | V^h_Ed / V_Rd,s,M | - | ltAuslastung | -
V^h_Ed | = | - | 4.80 kN | ltBemessungswert | -
V_Rd,s,M | = | V_Rk,s,M / γ_Ms | - | ltEN1992_4 | 7.2.2.1
γ_Ms | = | 1.25 | - | ltApproval | -
V_Rk,s,M | = | α_M * M_Rk,s / l_a | - | ltEN1992_4 | 7.2.2.3.2 (7.37)
α_M | = | 2.00 | - | ltInput | -
M_Rk,s | = | M^0_Rk,s * (1 - |N_Ed| / N_Rd,s) | - | ltEN1992_4 | 7.2.2.3.2 (7.38)
M^0_Rk,s | = | 0.60 kNm | - | ltApproval | -
N_Ed | = | -55.37 kN | - | ltGeneral | -
N_Rd,s | = | 92.28 kN | - | ltEN1992_4 | 7.2.2.1
|N_Ed| / N_Rd,s | = | 0.60 | - | ltGeneral | -
M_Rk,s | = | 0.24 kNm | - | ltGeneral | -
l_a | = | 40 mm | - | ltInput | -
V_Rk,s,M | = | 12.00 kN | - | ltGeneral | -
V_Rd,s,M | = | - | 9.60 kN | ltGeneral | -
β_VH,s | = | - | 0.50 | ltFinalResult | -
)"));
}

// The fire form by hand: M^0_Rk,s,fi 0.40 kNm, |N_Ed| / N_Rk,s,fi 0.25 (γ_Ms,fi 1.0):
// M_Rk,s,fi = 0.40 · (1 - 0.25) = 0.30 kNm; α_M 1, l_a 30 mm: V_Rk,s,fi = 0.30 / 0.030 = 10 kN;
// V^h_Ed 1 kN: β = 0.10.
TEST(SteelReport, FireShearWithLeverArm) {
  // N_Ed and N_Rd,s,fi are not set: the fire form takes the finished ratio from FBetaN_s and
  // writes the moment with its numbers in a single row. α_M and l_a count as approval values here,
  // as input in the static form.
  TNachweisStahlversagenVHFireEN1992_4 p;
  p.FVsdh = 1;
  p.FAlphaM = 1;
  p.FMrks0 = 0.4;
  p.FBetaN_s = 0.25;
  p.FMrks = 0.3;
  p.Fe = 30;
  p.FVrksh = 10;
  p.FGammaMs = 1;
  p.FCapacity = 10;
  p.FEta = 10;
  EXPECT_EQ(Report(p), Table(R"(
β_VH,s | = | V^h_Ed / V_Rd,s,fi | - | ltAuslastung | -
V^h_Ed | = | - | 1.00 kN | ltBemessungswert | -
V_Rd,s,fi | = | V_Rk,s,fi / γ_Ms,fi | - | ltEN1992_4 | 7.2.2.1
V_Rk,s,fi | = | α_M * M_Rk,s,fi / l_a | - | ltEN1992_4 | 7.2.2.3.2 (7.37)
α_M | = | 1.00 | - | ltApproval | -
M_Rk,s,fi | = | M^0_Rk,s,fi * (1 - |N_Ed| / N_Rd,s,fi) | - | ltEN1992_4 | 7.2.2.3.2 (7.38)
M^0_Rk,s,fi | = | 0.40 kNm | - | ltApproval | -
M_Rk,s,fi | = | 0.40 kNm * (1 - 0.25) = 0.30 kNm | - | ltGeneral | -
l_a | = | 30 mm | - | ltApproval | -
V_Rk,s,fi | = | 10.00 kN | - | ltApproval | -
γ_Ms,fi | = | 1.00 | - | ltApproval | -
V_Rd,s | = | - | 10.00 kN | ltGeneral | -
β_VH,s | = | - | 0.10 | ltFinalResult | -
)"));
}

}  // namespace
}  // namespace korvant
