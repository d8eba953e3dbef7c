// Report lines of the splitting and splitting reinforcement proofs against tables typed by hand.
#include <gtest/gtest.h>

#include <memory>

#include "core/FormatSettings.h"
#include "design/proofs/NachweisClasses.h"
#include "tests/design/ReportLineTable.h"

namespace korvant {
namespace {

using report_table::Report;
using report_table::Table;

// Common values for the splitting records. The factors can be checked by hand: 0.5 + 80 / 200 =
// 0.9 for ψ_re,N, and (200 / 160)^(2/3) = 1.1604 for ψ_h,sp, which is below both the edge term
// (305 / 160)^(2/3) = 1.54 and the cap of 2. ψ_s,N is 1 because c = 150 exceeds c_cr,sp = 120.
// FNrksp0 is not set here; the fatigue and seismic tests set it themselves.
void FillSplitting(TCustomNachweisSpalten& p) {
  p.FMassgebendeDuebel = "1, 2";
  p.FNsdg = 20;
  p.Fk1 = 7.7;
  p.Fhef = 80;
  p.Ffck = 25;
  p.FNrkc0 = 27.54;
  p.FAcn = 1296;
  p.FAcn0 = 1296;
  p.Fscr_sp = 360;
  p.FCmin = 150;
  p.Fccr_sp = 120;
  p.FPsisn = 1;
  p.FPsiren = 0.9;
  p.FPsiecnx = 1;
  p.FPsiecny = 1;
  p.FPsiecn = 1;
  p.Fh = 200;
  p.Fhmin = 160;
  p.FPsihsp = 1.1604;
  p.FNrksp = 25.07;
  p.FGammaMsp = 1.5;
  p.FCapacity = 16.71;
  p.FEta = 20 / 16.71 * 100;
}

// Adds what the normal case needs to show its derivation. The basic resistance is the smaller of
// 25 and 27.54 kN, hence 25. The formula strings match the stored numbers, 1.5 * 80 = 120 and 2 *
// 80 = 160, but they are display text: changing one does not change the printed value.
template <class T>
std::unique_ptr<T> NormalSplitting() {
  auto p = std::make_unique<T>();
  FillSplitting(*p);
  p->FIsCalcedNrksp0 = true;
  p->FNrkp = 25;
  p->FNrk0 = 25;
  p->Fccr_sp_Formel = "1.5*hef";
  p->Fh_sp_Formel = "2*hef";
  p->Fhsp = 160;
  return p;
}

// Looks for a fragment anywhere in the report, so its absence can be tested as well as its
// presence.
bool SplitHas(const std::string& aLines, const std::string& aLine) { return aLines.find(aLine) != std::string::npos; }

// The catalogue formulas appear as rows of their own between c and the value of c_cr,sp, and h_sp
// is followed by its number in an unlabelled row.
TEST(SplittingReport, NormalWithComputedBasicResistanceAndCatalogueFormulas) {
  auto p = NormalSplitting<TNachweisSpaltenEN1992_4_Mech>();
  EXPECT_EQ(Report(*p), Table(R"(
- | - | 1, 2 | - | ltMassgebendeDuebel | -
β_N,sp | = | N^g_Ed / N_Rd,sp | - | ltAuslastung | -
N^g_Ed | = | - | 20.00 kN | ltBemessungswert | -
N_Rd,sp | = | N_Rk,sp / γ_Msp | - | ltEN1992_4 | 7.2.1.2
N_Rk,sp | = | N^0_Rk,sp * A_c,N / A^0_c,N * ψ_s,N * ψ_re,N * ψ_ec,N * ψ_h,sp | - | ltEN1992_4 | 7.2.1.7 (7.23)
N^0_Rk,sp | = | Min(N_Rk,p , N^0_Rk,c) | - | ltEN1992_4 | 7.2.1.7 (2d)
N_Rk,p | = | 25.00 kN | - | ltEN1992_4 | 7.2.1.5 (7.11)
N^0_Rk,c | = | k_1 * f_c^0.50 * h_ef^1.50 | - | ltEN1992_4 | 7.2.1.4 (7.2)
k_1 | = | 7.70 | - | ltEN1992_4 | 7.2.1.4 (2)
h_ef | = | 80 mm | - | ltApproval | -
f_c | = | 25.00 N/mm² | - | ltGeneral | -
N^0_Rk,c | = | 27.54 kN | - | ltGeneral | -
N^0_Rk,sp | = | 25.00 kN | - | ltEN1992_4 | 7.2.1.7 (2d)
A_c,N | = | 129600 mm² | - | ltEN1992_4 | 7.2.1.7 (2c)
A^0_c,N | = | s_cr,sp² = (360 mm)² = 129600 mm² | - | ltEN1992_4 | 7.2.1.7 (2c)
ψ_s,N | = | 0.70 + 0.30 * c / c_cr,sp ≤ 1.00 | - | ltEN1992_4 | 7.2.1.7 (2c)
c | = | 150 mm | - | ltGeneral | -
c_cr,sp | = | 1.5 * h_ef | - | ltApproval | -
h_sp | = | 2 * h_ef | - | ltApproval | -
- | = | 160 mm | - | ltGeneral | -
c_cr,sp | = | 120 mm | - | ltGeneral | -
ψ_s,N | = | 1.0000 | - | ltGeneral | -
ψ_re,N | = | 0.50 + h_ef / 200 mm ≤ 1.00 | - | ltEN1992_4 | 7.2.1.7 (2c)
- | = | 0.9000 | - | ltGeneral | -
ψ_ec,N | = | ψ_ec,N,y * ψ_ec,N,z | - | ltGeneral | -
ψ_ec,N,y | = | 1 / (1 + 2 * e_N,y / s_cr,sp) | - | ltEN1992_4 | 7.2.1.7 (2c)
e_N,y | = | 0 mm | - | ltGeneral | -
ψ_ec,N,y | = | 1.0000 | - | ltGeneral | -
ψ_ec,N,z | = | 1 / (1 + 2 * e_N,z / s_cr,sp) | - | ltEN1992_4 | 7.2.1.7 (2c)
e_N,z | = | 0 mm | - | ltGeneral | -
ψ_ec,N,z | = | 1.0000 | - | ltGeneral | -
ψ_ec,N | = | 1.0000 | - | ltGeneral | -
ψ_h,sp | = | min((h / h_min)^2/3 ; max{1 ; ((h_ef + 1.50 * c_1) / h_min)^2/3 } ; 2) | - | ltEN1992_4 | 7.2.1.7 (7.24)
- | = | min(200 mm / 160 mm)^2/3 ; | - | ltGeneral | -
- | - | max{1 ; ((80 mm + 1.50 * 150 mm) / 160 mm)^2/3 } ; 2) | - | ltGeneral | -
ψ_h,sp | = | 1.1604 | - | ltGeneral | -
N_Rk,sp | = | 25.07 kN | - | ltGeneral | -
γ_Msp | = | 1.50 | - | ltEN1992_4 | 4.4.2.1
N_Rd,sp | = | - | 16.71 kN | ltGeneral | -
β_N,sp | = | - | 1.20 | ltFinalResult | -
)"));
}

TEST(SplittingReport, CharacteristicEdgeDistanceAsNumberOrFormula) {
  auto p = NormalSplitting<TNachweisSpaltenEN1992_4_Mech>();
  // With the flag off the basic resistance counts as an approval value, so the minimum and the
  // rows behind it must vanish.
  p->FIsCalcedNrksp0 = false;
  p->FA_sp_Formel = "NRKSP_0*0.5";
  // This area prints as it is, 1250 mm², unlike FAcn and FAcn0, which are multiplied by 100 on
  // output.
  p->FAsp = 1250;
  {
    // The block limits the German settings to this report, before the plain-number variant below
    // is built.
    TFormatSettingsScope german(TFormatSettings::German());
    const std::string lines = Report(*p);
    EXPECT_TRUE(SplitHas(lines, "c | = | 150 mm | - | ltGeneral | -\n"
                           "c_cr,sp | = | 1,5 * h_ef | - | ltApproval | -\n"
                           "A_sp | = | N^0_Rk,sp * 0,5 | - | ltApproval | -\n"
                           "- | = | 1250 mm² | - | ltGeneral | -\n"
                           "h_sp | = | 2 * h_ef | - | ltApproval | -\n"
                           "- | = | 160 mm | - | ltGeneral | -\n"
                           "c_cr,sp | = | 120 mm | - | ltGeneral | -\n"
                           "ψ_s,N | = | 1,0000"))
        << lines;
    // From the assessment: one approval line, none of the derivation.
    EXPECT_TRUE(SplitHas(lines, "ψ_h,sp | = | 1,1604"));
    // Starts at the end of the row before and stops at the start of the next, which proves that
    // exactly one row stands between the N_Rk,sp formula and A_c,N.
    EXPECT_TRUE(SplitHas(lines, "7.2.1.7 (7.23)\nN^0_Rk,sp | = | 25,00 kN | - | ltApproval | -\nA_c,N"));
    EXPECT_FALSE(SplitHas(lines, "N_Rk,p"));
  }
  // A bare number is not a formula, so the formula rows for c_cr,sp, A_sp and h_sp are all left
  // out, although the last two strings are still set. The distance printed is Fccr_sp, 120 mm, and
  // not the 250 in the string.
  p->Fccr_sp_Formel = "250";
  const std::string plain = Report(*p);
  EXPECT_TRUE(SplitHas(plain, "c | = | 150 mm | - | ltGeneral | -\nc_cr,sp | = | 120 mm | - | ltGeneral | -\nψ_s,N"));
  EXPECT_FALSE(SplitHas(plain, "h_sp"));
}

// Shows the rules of the conversion: names are recognised in upper and lower case, operators get
// spaces around them, and a decimal point or comma in the input becomes the active separator. Thus
// "4-1,5" turns into "4 - 1.5" in English.
TEST(SplittingReport, FormulaDisplay) {
  struct {
    const char* formula;
    const char* english;
    const char* german;
  } cases[] = {
      {"1.5*hef", "1.5 * h_ef", "1,5 * h_ef"},
      {"NRKSP_0*0.5", "N^0_Rk,sp * 0.5", "N^0_Rk,sp * 0,5"},
      {"2*HSP+asp/4-1,5", "2 * h_sp + A_sp / 4 - 1.5", "2 * h_sp + A_sp / 4 - 1,5"},
  };
  for (const auto& c : cases) {
    {
      // Kept in its own block so that it is destroyed before the German scope starts, and the two
      // do not nest.
      TFormatSettingsScope english(TFormatSettings::English());
      EXPECT_EQ(TNachweisSpaltenEN1992_4_Mech::FormulaDisplay(c.formula), c.english);
    }
    TFormatSettingsScope german(TFormatSettings::German());
    EXPECT_EQ(TNachweisSpaltenEN1992_4_Mech::FormulaDisplay(c.formula), c.german);
  }
}

// Both records carry the formula strings and the flag for a computed resistance, yet neither
// prints a formula for c_cr,sp. The first also omits the derivation and names the approval as
// source; the second cites the clause instead.
TEST(SplittingReport, SpecialCasesKeepTheApprovalValues) {
  auto faz = NormalSplitting<TNachweisSpaltenSonderfallW_FAZ_EN1992_4_Mech>();
  const std::string fazLines = Report(*faz);
  EXPECT_FALSE(SplitHas(fazLines, "N_Rk,p"));
  EXPECT_FALSE(SplitHas(fazLines, "h_ef | = | 80 mm"));
  EXPECT_TRUE(SplitHas(fazLines, "N^0_Rk,sp | = | 25.00 kN | - | ltApproval | -\n"));
  EXPECT_TRUE(SplitHas(fazLines, "c | = | 150 mm | - | ltGeneral | -\nc_cr,sp | = | 120 mm | - | ltGeneral | -\n"));

  auto viz = NormalSplitting<TNachweisSpaltenSonderfallW_VIZ_EN1992_4_Mech>();
  const std::string vizLines = Report(*viz);
  EXPECT_TRUE(SplitHas(vizLines, "N^0_Rk,sp | = | 25.00 kN | - | ltEN1992_4 | 7.2.1.7 (2d)\n"));
  EXPECT_TRUE(SplitHas(vizLines, "c | = | 150 mm | - | ltGeneral | -\nc_cr,sp | = | 120 mm | - | ltGeneral | -\n"));
  // The normal table has 40 rows. Without the two formula rows and the unlabelled h_sp value 37
  // remain, so the derivation of the basic resistance is still included here.
  EXPECT_EQ(viz->ReportResult()->Count(), 37);
}

TEST(SplittingReport, FatigueNormalCaseIsEmptyAndWVizHasTheFatigueLines) {
  TNachweisSpaltenDynamicEN1992_4_Mech normal;
  FillSplitting(normal);
  // Called directly, since only the row count matters. The record is filled, so zero rows is how
  // this class behaves and not the result of empty input.
  normal.UpdateReport(TReportFormat::rfDefault);
  EXPECT_EQ(normal.ReportResult()->Count(), 0);

  // Here the fatigue values replace the capacity from FillSplitting: 0.5 * 25.07 = 12.54 kN, then
  // 12.54 / 1.5 = 8.36 kN and 4 / 8.36 = 0.48. The basic resistance of 22 comes from FNrksp0 and
  // gives the marker for the first cut.
  TNachweisSpaltenDynamicSonderfallW_VIZ_EN1992_4_Mech p;
  FillSplitting(p);
  p.FNrksp0 = 22;
  p.FGammaFfat = 1;
  p.FDeltaNEk = 4;
  p.FFactorNrksp = 0.5;
  p.FDeltaNrksp = 12.54;
  p.FCapacity = 8.36;
  p.FEta = 4 / 8.36 * 100;
  const std::string lines = Report(p);
  EXPECT_EQ(lines.substr(0, lines.find("N^0_Rk,sp | = | 22")), Table(R"(
- | - | 1, 2 | - | ltMassgebendeDuebel | -
β_N,sp | = | γ_F,fat * ΔN^g_Ek / ΔN_Rd,sp | - | ltAuslastung | -
γ_F,fat | = | 1.00 | - | ltEN1992_4 | 4.4.2.3
ΔN^g_Ek | = | - | 4.00 kN | ltBemessungswert | -
ΔN_Rd,sp | = | ΔN_Rk,sp / γ_Mc,fat | - | ltEN1992_4 | 8.3.1
ΔN_Rk,sp | = | 0.50 * N_Rk,sp | - | ltApproval | -
N_Rk,sp | = | N^0_Rk,sp * A_c,N / A^0_c,N * ψ_s,N * ψ_re,N * ψ_ec,N * ψ_h,sp | - | ltEN1992_4 | 7.2.1.7 (7.23)
)"));
  EXPECT_EQ(lines.substr(lines.find("N_Rk,sp | = | 25.07")), Table(R"(
N_Rk,sp | = | 25.07 kN | - | ltGeneral | -
ΔN_Rk,sp | = | 12.54 kN | - | ltGeneral | -
γ_Mc,fat | = | 1.50 | - | ltApproval | -
ΔN_Rd,sp | = | - | 8.36 kN | ltGeneral | -
β_N,sp | = | - | 0.48 | ltFinalResult | -
)"));
}

TEST(SplittingReport, Seismic) {
  TNachweisSpaltenSeismicEN1992_4_Mech p;
  FillSplitting(p);
  p.FNrksp0 = 22;
  p.FAlphaGap = 0.5;
  p.FAlphaSeis = 0.85;
  p.FNrkspeq = 10.65;
  p.FCapacity = 7.1;
  p.FEta = 20 / 7.1 * 100;
  const std::string c1 = Report(p);
  EXPECT_EQ(c1.substr(0, c1.find("N^0_Rk,sp | = | 22")), Table(R"(
- | - | 1, 2 | - | ltMassgebendeDuebel | -
β_N,sp | = | N^g_Ed / N_Rd,sp,eq | - | ltAuslastung | -
N^g_Ed | = | - | 20.00 kN | ltBemessungswert | -
N_Rd,sp,eq | = | N_Rk,sp,eq / γ_Msp | - | ltEN1992_4 | C.5 (C.7)
N_Rk,sp,eq | = | α_gap * α_eq * N_Rk,sp | - | ltEN1992_4 | C.5 (C.8)
N_Rk,sp | = | N^0_Rk,sp * A_c,N / A^0_c,N * ψ_s,N * ψ_re,N * ψ_ec,N * ψ_h,sp | - | ltEN1992_4 | 7.2.1.7 (7.23)
α_gap | = | 0.50 | - | ltGeneral | -
α_eq | = | 0.85 | - | ltGeneral | -
)"));
  // The seismic text writes the inner maximum with round brackets where the static report has
  // braces, so the two strings cannot be shared.
  EXPECT_TRUE(SplitHas(c1, "ψ_h,sp | = | min((h / h_min)^2/3 ; max(1 ; ((h_ef + 1.50 * c_1) / h_min)^2/3 ); 2) |"));
  EXPECT_TRUE(SplitHas(c1, "- | - | max(1 ; ((80 mm + 1.50 * 150 mm) / 160 mm)^2/3 ); 2) | - | ltGeneral | -\n"));
  EXPECT_EQ(c1.substr(c1.find("N_Rk,sp | = | 25.07")), Table(R"(
N_Rk,sp | = | 25.07 kN | - | ltGeneral | -
N_Rk,sp,eq | = | 10.65 kN | - | ltGeneral | -
γ_Msp | = | 1.50 | - | ltApproval | -
N_Rd,sp,eq | = | 7.10 kN | - | ltGeneral | -
β_N,sp | = | - | 2.82 | ltFinalResult | -
)"));
  p.FIsC2 = true;
  p.FDeltaNReq = 1;
  p.FDeltaNSeis = 2;
  p.FCapacity = 3.55;
  p.FEta = 20 / 3.55 * 100;
  const std::string c2 = Report(p);
  // The cut starts at the unreduced resistance, which stays 7.10 after FCapacity has dropped to
  // 3.55. The utilisation is set again to match, 20 / 3.55 = 5.63.
  EXPECT_EQ(c2.substr(c2.find("N_Rd,sp,eq | = | 7.10")), Table(R"(
N_Rd,sp,eq | = | 7.10 kN | - | ltGeneral | -
N_Rd,sp,eq,red | = | δ_N,Req / δ_N,eq * N_Rd,sp,eq | - | ltEN1992_4 | C.6 (C.11a)
δ_N,Req | = | 1.00 mm | - | ltInput | -
δ_N,eq | = | 2.00 mm | - | ltApproval | -
N_Rd,sp,eq,red | = | - | 3.55 kN | ltGeneral | -
β_N,sp | = | - | 5.63 | ltFinalResult | -
)"));
}

// A_s,re = k_4 · N^h_Ed,re · γ_Ms,re / f_sy = 0.5 · 20 000 N · 1.15 / 500 N/mm² = 23 mm².
TEST(SplittingReport, ReinforcementOfBothClasses) {
  // One table serves both classes: the fire record prints the same symbols, clauses and numbers,
  // with no fire suffix.
  const std::string expected = Table(R"(
A_s,re | = | k_4 * N^h_Ed,re * γ_Ms,re / f_sy | - | ltEN1992_4 | 7.2.1.7 (7.22)
N^h_Ed,re | = | - | 20.00 kN | ltBemessungswert | -
k_4 | = | 0.50 | - | ltEN1992_4 | 7.2.1.7 (2)
γ_Ms,re | = | 1.15 | - | ltEN1992_4 | 4.2.2.1
f_sy | = | 500.00 N/mm² | - | ltInput | -
A_s,re | = | - | 23 mm² | ltFinalResult | -
)");
  TNachweisSpaltZugbewehrungEN1992_4 p;
  p.FNsdg = 20;
  p.Fk4 = 0.5;
  p.FGammaMsre = 1.15;
  p.Ffsy = 500;
  // Held directly in mm² and printed without the factor of 100 that the concrete areas get.
  p.FA_s = 23;
  EXPECT_EQ(Report(p), expected);
  TNachweisSpaltZugbewehrungFireEN1992_4 fire;
  // Assign takes a record of the other class here, so the fire variant must accept the static one
  // and copy all five inputs; an omitted field would change its row.
  fire.Assign(p);
  EXPECT_EQ(Report(fire), expected);
}

}  // namespace
}  // namespace korvant
