// Report lines of the pry-out proofs against tables typed by hand; the cone values come from
// the cone record each pry-out record owns.
#include <gtest/gtest.h>

#include "design/proofs/NachweisClasses.h"
#include "tests/design/ReportLineTable.h"

namespace korvant {
namespace {

using report_table::Report;
using report_table::Table;

// Fills the cone owned by a pry-out record, not the record itself. The eccentricity factor follows
// from the other values: 1 / (1 + 2 * 20 / 300) = 0.8824. The areas are a hundredth of the printed
// mm², 900 for 300² = 90000. The moment factor is left to the caller, because some tests put it on
// the cone (FPsiMN) and others on the pry-out record (FPsiMn).
void FillPryoutCone(TCustomNachweisBetonausbruch& c) {
  c.Fk1 = 11;
  c.Fhef = 100;
  c.FNrkc0 = 34.79;
  c.FAcn = 900;
  c.FAcn0 = 900;
  c.Fscr_N = 300;
  c.Fccr_N = 150;
  c.FCmin = 200;
  c.FPsisn = 1;
  c.FPsiren = 1;
  c.FeNx = 20;
  c.FeNy = 0;
  c.FPsiecn = 0.8824;
  c.FNrkc = 34.79;
  c.Ffck = 25;
}

// Substring match on the whole report; fragments with embedded newlines also check that rows
// follow each other directly.
bool PryHas(const std::string& aLines, const std::string& aLine) { return aLines.find(aLine) != std::string::npos; }

// The resistance chain is 2 * 34.79 = 69.58 kN, then 69.58 / 1.5 = 46.39 kN. The cone carries an
// eccentricity of 20 mm, yet the single-anchor layout has no ψ_ec factor and no rows for it.
TEST(PryoutReport, StaticSingleAnchor) {
  TNachweisPryoutDuebelEN1992_4_Mech p;
  // Betonausbruch() gives access to the cone inside the record, so these writes change what p
  // reports.
  FillPryoutCone(*p.Betonausbruch());
  p.Betonausbruch()->FPsiMN = 1;
  p.FDuebelNummer = 2;
  p.FVsdh = 5;
  p.Setk8(2);
  p.FVrkcp = 69.58;
  p.FGammaMcp = 1.5;
  p.FCapacity = 46.39;
  // Utilisation in percent: 5 / 46.39 * 100 = 10.78, which prints as 0.11.
  p.FEta = 5 / 46.39 * 100;
  EXPECT_EQ(Report(p), Table(R"(
- | - | 2 | - | ltDuebelnummer | -
β_V,cp | = | V_Ed / V_Rd,cp | - | ltAuslastung | -
V_Ed | = | - | 5.00 kN | ltBemessungswert | -
V_Rd,cp | = | V_Rk,cp / γ_Mc | - | ltEN1992_4 | 7.2.2.1
V_Rk,cp | = | k_8 * N_Rk,c | - | ltEN1992_4 | 7.2.2.4 (7.39a)
k_8 | = | 2.00 | - | ltApproval | -
N_Rk,c | = | N^0_Rk,c * A_c,N / A^0_c,N * ψ_s,N * ψ_re,N * ψ_M,N | - | ltEN1992_4 | 7.2.1.4 (7.1)
N^0_Rk,c | = | k_1 * f'_c^0.50 * h_ef^1.50 | - | ltEN1992_4 | 7.2.1.4 (7.2)
k_1 | = | 11.00 | - | ltApproval | -
h_ef | = | 100 mm | - | ltApproval | -
N^0_Rk,c | = | 34.79 kN | - | ltGeneral | -
A_c,N | = | 90000 mm² | - | ltEN1992_4 | 7.2.1.4 (3)
A^0_c,N | = | s_cr,N² = (300 mm)² = 90000 mm² | - | ltEN1992_4 | 7.2.1.4 (7.3)
ψ_s,N | = | 0.70 + 0.30 * c / c_cr,N ≤ 1.00 | - | ltEN1992_4 | 7.2.1.4 (7.4)
c | = | 200 mm | - | ltGeneral | -
c_cr,N | = | 150 mm | - | ltGeneral | -
ψ_s,N | = | 1.0000 | - | ltGeneral | -
ψ_re,N | = | 0.50 + h_ef / 200 mm ≤ 1.00 | - | ltEN1992_4 | 7.2.1.4 (7.5)
- | = | 1.0000 | - | ltGeneral | -
ψ_M,N | = | 1.0000 | - | ltEN1992_4 | 7.2.1.4 (7.7)
N_Rk,c | = | 34.79 kN | - | ltGeneral | -
V_Rk,cp | = | 69.58 kN | - | ltGeneral | -
γ_Mc | = | 1.50 | - | ltEN1992_4 | 4.4.2.1
V_Rd,cp | = | - | 46.39 kN | ltGeneral | -
β_V,cp | = | - | 0.11 | ltFinalResult | -
)"));
}

std::unique_ptr<TNachweisPryoutGruppeEN1992_4_Mech> StaticPryoutGroup() {
  auto p = std::make_unique<TNachweisPryoutGruppeEN1992_4_Mech>();
  FillPryoutCone(*p->Betonausbruch());
  p->Betonausbruch()->FPsiMN = 1;
  p->FMassgebendeDuebel = "0, 1";
  p->FVsdg = 60;
  p->FeV = 20;
  p->Setk8(2);
  p->FVrkcp = 61.4;
  p->FGammaMcp = 1.5;
  p->FCapacity = 50;
  p->FEta = 120;
  return p;
}

// Copies a complete group, checks the full table on the copy, then changes only the copy's cone.
// The group layout adds the eccentricity rows, and these carry e_V and ψ_ec,V labels although the
// cone's fields are named for tension.
TEST(PryoutReport, StaticGroupAfterAssign) {
  auto source = StaticPryoutGroup();
  TNachweisPryoutGruppeEN1992_4_Mech p;
  p.Assign(*source);
  const std::string expected = Table(R"(
- | - | 0, 1 | - | ltMassgebendeDuebel | -
β_V,cp | = | V^g_Ed / V_Rd,cp | - | ltAuslastung | -
V^g_Ed | = | - | 60.00 kN | ltBemessungswert | -
V_Rd,cp | = | V_Rk,cp / γ_Mc | - | ltEN1992_4 | 7.2.2.1
V_Rk,cp | = | k_8 * N_Rk,c | - | ltEN1992_4 | 7.2.2.4 (7.39a)
k_8 | = | 2.00 | - | ltApproval | -
N_Rk,c | = | N^0_Rk,c * A_c,N / A^0_c,N * ψ_s,N * ψ_re,N * ψ_ec,V * ψ_M,N | - | ltEN1992_4 | 7.2.1.4 (7.1)
N^0_Rk,c | = | k_1 * f'_c^0.50 * h_ef^1.50 | - | ltEN1992_4 | 7.2.1.4 (7.2)
k_1 | = | 11.00 | - | ltApproval | -
h_ef | = | 100 mm | - | ltApproval | -
N^0_Rk,c | = | 34.79 kN | - | ltGeneral | -
A_c,N | = | 90000 mm² | - | ltEN1992_4 | 7.2.1.4 (3)
A^0_c,N | = | s_cr,N² = (300 mm)² = 90000 mm² | - | ltEN1992_4 | 7.2.1.4 (7.3)
ψ_s,N | = | 0.70 + 0.30 * c / c_cr,N ≤ 1.00 | - | ltEN1992_4 | 7.2.1.4 (7.4)
c | = | 200 mm | - | ltGeneral | -
c_cr,N | = | 150 mm | - | ltApproval | -
ψ_s,N | = | 1.0000 | - | ltEN1992_4 | 7.2.1.4 (7.4)
ψ_re,N | = | 0.50 + h_ef / 200 mm ≤ 1.00 | - | ltEN1992_4 | 7.2.1.4 (7.5)
- | = | 1.0000 | - | ltGeneral | -
ψ_ec,V | = | 1 / (1 + 2 * e_V / s_cr,N) | - | ltEN1992_4 | 7.2.1.4 (7.6)
e_V,y | = | 20 mm | - | ltGeneral | -
e_V,z | = | 0 mm | - | ltGeneral | -
e_V | = | 20 mm | - | ltGeneral | -
ψ_ec,V | = | 0.8824 | - | ltGeneral | -
ψ_M,N | = | 1.0000 | - | ltEN1992_4 | 7.2.1.4 (7.7)
N_Rk,c | = | 34.79 kN | - | ltGeneral | -
V_Rk,cp | = | 61.40 kN | - | ltGeneral | -
γ_Mc | = | 1.50 | - | ltEN1992_4 | 4.4.2.1
V_Rd,cp | = | - | 50.00 kN | ltGeneral | -
β_V,cp | = | - | 1.20 | ltFinalResult | -
)");
  EXPECT_EQ(Report(p), expected);
  // The copy must own a separate cone. If Assign copied the pointer, the two records would share
  // one, and the change to p's cone that follows would alter the source too.
  EXPECT_NE(p.Betonausbruch(), source->Betonausbruch());

  // The narrow-member switch for pry-out sits on the cone, unlike the edge proofs, where the
  // record itself holds it.
  p.Betonausbruch()->FSchmalesBauteil = true;
  const std::string narrow = Report(p);
  // Narrow mode primes h_ef, s_cr,N and c_cr,N, while the numbers remain those already stored. It
  // also moves the source of h'_ef and c'_cr,N from the approval to a clause of the standard.
  for (const char* line : {"N^0_Rk,c | = | k_1 * f'_c^0.50 * h'_ef^1.50 |",
                           "h'_ef | = | 100 mm | - | ltEN1992_4 | 7.2.14 (8)\n",
                           "A^0_c,N | = | s'_cr,N² = (300 mm)² = 90000 mm² |", "c / c'_cr,N ≤ 1.00 |",
                           "c'_cr,N | = | 150 mm | - | ltEN1992_4 | 7.2.1.4 (7.4)\n",
                           "ψ_ec,V | = | 1 / (1 + 2 * e_V / s'_cr,N) |"})
    EXPECT_TRUE(PryHas(narrow, line)) << line << "\n" << narrow;
}

// The values follow 2 * 8.7 * 0.8824 = 15.35 kN, with a partial factor of 1 leaving the capacity
// equal. The N_Rk,c,fi row prints the cone's FNrkc and therefore shows 34.79 kN.
TEST(PryoutReport, FireGroupReadsTheFireCone) {
  TNachweisPryoutGruppeFireEN1992_4_Mech p;
  FillPryoutCone(*p.Betonausbruch());
  p.Betonausbruch()->FNrkc0fi = 8.7;
  // This is the pry-out record's own field, distinct by case from the cone's FPsiMN. The fire
  // layout must print this 1.2000; setting only the cone's value would not give that row.
  p.FPsiMn = 1.2;
  p.FMassgebendeDuebel = "0, 1";
  p.FVsdg = 3;
  p.FeV = 20;
  p.Setk8(2);
  p.FVrkcp = 15.35;
  p.FGammaMcp = 1;
  p.FCapacity = 15.35;
  p.FEta = 3 / 15.35 * 100;
  const std::string lines = Report(p);
  // Only the rows ahead of the basic cone resistance are compared in full. The marker ends in k_1
  // so that it finds the formula row and not the later row with the value.
  EXPECT_EQ(lines.substr(0, lines.find("N^0_Rk,c | = | k_1")), Table(R"(
- | - | 0, 1 | - | ltMassgebendeDuebel | -
β_V,cp | = | V^g_Ed / V_Rd,cp,fi | - | ltAuslastung | -
V^g_Ed | = | - | 3.00 kN | ltBemessungswert | -
V_Rd,cp,fi | = | V_Rk,cp,fi / γ_Mcp,fi | - | ltEN1992_4 | 7.2.2.1
V_Rk,cp,fi | = | k_8 * N_Rk,c,fi | - | ltEN1992_4 | D.4.3.2 (D.8)
k_8 | = | 2.00 | - | ltApproval | -
N_Rk,c,fi | = | N^0_Rk,c,fi * A_c,N / A^0_c,N * ψ_s,N * ψ_re,N * ψ_ec,N * ψ_M,N | - | ltEN1992_4 | 7.2.1.4 (7.1)
)"));
  // Compared with the static group, the fire layout uses f_ck with its own row in place of f'_c,
  // inserts the fire value of the basic resistance and labels the eccentricity e_N. The long last
  // fragment fixes the order from ψ_ec,N to the end of the report.
  for (const char* line : {
           "N^0_Rk,c | = | k_1 * f_ck^0.50 * h_ef^1.50 | - | ltEN1992_4 | 7.2.1.4 (7.2)\n"
           "k_1 | = | 11.00 | - | ltApproval | -\n"
           "f_ck | = | 25.00 N/mm² | - | ltBeton | -\n"
           "h_ef | = | 100 mm | - | ltApproval | -\n"
           "N^0_Rk,c | = | 34.79 kN | - | ltGeneral | -\n"
           "N^0_Rk,c,fi | = | 8.70 kN | - | ltEN1992_4 | D.4.2.2 (D.2)\n",
           "c_cr,N | = | 150 mm | - | ltGeneral | -\nψ_s,N | = | 1.0000 | - | ltGeneral | -\n",
           "ψ_ec,N | = | 1 / (1 + 2 * e_N / s_cr,N) | - | ltEN1992_4 | 7.2.1.4 (7.6)\n"
           "e_N,y | = | 20 mm | - | ltGeneral | -\ne_N,z | = | 0 mm | - | ltGeneral | -\n"
           "e_N | = | 20 mm | - | ltGeneral | -\nψ_ec,N | = | 0.8824 | - | ltGeneral | -\n"
           "ψ_M,N | = | 1.2000 | - | ltEN1992_4 | 7.2.1.4 (7.7)\n"
           "N_Rk,c,fi | = | 34.79 kN | - | ltGeneral | -\n"
           "V_Rk,cp,fi | = | 15.35 kN | - | ltGeneral | -\n"
           "γ_Mcp,fi | = | 1.00 | - | ltApproval | -\n"
           "V_Rd,cp,fi | = | - | 15.35 kN | ltGeneral | -\n"
           "β_V,cp | = | - | 0.20 | ltFinalResult | -\n"})
    EXPECT_TRUE(PryHas(lines, line)) << line << "\n" << lines;
}

TEST(PryoutReport, SeismicAnchorAndGroup) {
  TNachweisPryoutDuebelSeismicEN1992_4_Mech a;
  FillPryoutCone(*a.Betonausbruch());
  a.Betonausbruch()->FPsiMN = 1;
  a.FDuebelNummer = 0;
  a.FVsdh = 5;
  a.FAlphaGap = 0.5;
  a.FAlphaSeis = 0.85;
  a.Setk8(2);
  a.FVrkcp = 69.58;
  a.FVrkcpeq = 29.57;
  a.FGammaMcp = 1.5;
  a.FCapacity = 19.71;
  a.FEta = 5 / 19.71 * 100;
  const std::string c1 = Report(a);
  EXPECT_EQ(c1.substr(0, c1.find("V_Rk,cp | = | k_8")), Table(R"(
- | - | 0 | - | ltDuebelnummer | -
β_V,cp | = | V_Ed / V_Rd,cp | - | ltAuslastung | -
V_Ed | = | - | 5.00 kN | ltBemessungswert | -
V_Rd,cp,eq | = | V_Rk,cp,eq / γ_Mcp | - | ltEN1992_4 | C.5 (C.7)
V_Rk,cp,eq | = | α_gap * α_eq * V_Rk,cp | - | ltEN1992_4 | C.5 (C.8)
α_gap | = | 0.50 | - | ltGeneral | -
α_eq | = | 0.85 | - | ltGeneral | -
)"));
  // Includes the value in the marker to skip the earlier V_Rk,cp formula row, and compares
  // everything from there to the end.
  EXPECT_EQ(c1.substr(c1.find("V_Rk,cp | = | 69.58")), Table(R"(
V_Rk,cp | = | 69.58 kN | - | ltGeneral | -
V_Rk,cp,eq | = | 29.57 kN | - | ltGeneral | -
γ_Mcp | = | 1.50 | - | ltApproval | -
V_Rd,cp,eq | = | - | 19.71 kN | ltGeneral | -
β_V,cp | = | - | 0.25 | ltFinalResult | -
)"));
  a.FIsC2 = true;
  a.FDeltaVReq = 2;
  a.FDeltaVSeis = 4;
  a.FCapacity = 9.86;
  // The five rows have to be contiguous. The first still shows 19.71 although FCapacity is now
  // 9.86, so it comes from FVrkcpeq / FGammaMcp; doubling 9.86 would print 19.72.
  EXPECT_TRUE(PryHas(Report(a), "V_Rd,cp,eq | = | - | 19.71 kN | ltGeneral | -\n"
                                "V_Rd,cp,eq,red | = | δ_V,Req / δ_V,eq * V_Rd,cp,eq | - | ltEN1992_4 | C.6 (C.11a)\n"
                                "δ_V,Req | = | 2.00 mm | - | ltInput | -\n"
                                "δ_V,eq | = | 4.00 mm | - | ltApproval | -\n"
                                "V_Rd,cp,eq,red | = | 9.86 kN | - | ltGeneral | -\n"));

  // Equal required and given displacements are the boundary case: the ratio is 4 / 4 = 1, so the
  // formula shortens to "1 * V_Rd,cp,eq" and the two displacement rows drop out. Fields left unset
  // here print their defaults, which is why only fragments are checked.
  TNachweisPryoutGruppeSeismicEN1992_4_Mech g;
  FillPryoutCone(*g.Betonausbruch());
  g.FIsC2 = true;
  g.FDeltaVReq = 4;
  g.FDeltaVSeis = 4;
  g.FGammaMcp = 1.5;
  g.FVrkcpeq = 30;
  g.FCapacity = 20;
  const std::string group = Report(g);
  EXPECT_TRUE(PryHas(group, "β_V,cp | = | V^g_Ed / V^g_Rd,cp,eq | - | ltAuslastung | -\n"));
  // The seismic group formula goes from ψ_re,N straight to ψ_M,N, whereas the static group has
  // ψ_ec,V between them.
  EXPECT_TRUE(PryHas(group, "N_Rk,c | = | N^0_Rk,c * A_c,N / A^0_c,N * ψ_s,N * ψ_re,N * ψ_M,N |"));
  EXPECT_TRUE(PryHas(group, "V_Rd,cp,eq,red | = | 1 * V_Rd,cp,eq | - | ltEN1992_4 | C.6 (C.11a)\n"
                            "V_Rd,cp,eq,red | = | - | 20.00 kN | ltGeneral | -\n"));
}

// Half of 69.58 is 34.79 kN, and 34.79 / 1.5 = 23.19 kN. The halved value happens to equal N_Rk,c,
// so the same number appears in two rows. The anchor number is not set and prints as 0.
TEST(PryoutReport, FatigueSingleAnchor) {
  TNachweisPryoutDuebelDynamicEN1992_4_Mech p;
  FillPryoutCone(*p.Betonausbruch());
  p.FPsiMn = 1.1;
  p.FGammaFfat = 1;
  p.FDeltaVek = 4;
  p.FFactorVrkcp = 0.5;
  p.FDeltaVrkcp = 34.79;
  p.FVrkcp = 69.58;
  p.Setk8(2);
  p.FGammaMcp = 1.5;
  p.FCapacity = 23.19;
  p.FEta = 4 / 23.19 * 100;
  const std::string lines = Report(p);
  EXPECT_EQ(lines.substr(0, lines.find("k_8 | = |")), Table(R"(
- | - | 0 | - | ltDuebelnummer | -
β_V,cp | = | γ_F,fat * ΔV^h_Ek / ΔV_Rd,cp | - | ltAuslastung | -
γ_F,fat | = | 1.00 | - | ltEN1992_4 | 4.4.2.3
ΔV^h_Ek | = | - | 4.00 kN | ltBemessungswert | -
ΔV_Rd,cp | = | ΔV_Rk,cp / γ_Mc,fat | - | ltEN1992_4 | 8.3.1
ΔV_Rk,cp | = | 0.50 * V_Rk,cp | - | ltApproval | -
V_Rk,cp | = | k_8 * N_Rk,c | - | ltEN1992_4 | 7.2.2.4 (7.39a)
)"));
  // The factor is part of the marker because ψ_M,N occurs earlier in the N_Rk,c formula. The value
  // 1.1000 comes from the record's FPsiMn, as in the fire group.
  EXPECT_EQ(lines.substr(lines.find("ψ_M,N | = | 1.1")), Table(R"(
ψ_M,N | = | 1.1000 | - | ltEN1992_4 | 7.2.1.4 (7.7)
N_Rk,c | = | 34.79 kN | - | ltGeneral | -
V_Rk,cp | = | 69.58 kN | - | ltGeneral | -
ΔV_Rk,cp | = | 34.79 kN | - | ltGeneral | -
γ_Mc,fat | = | 1.50 | - | ltApproval | -
ΔV_Rd,cp | = | - | 23.19 kN | ltGeneral | -
β_V,cp | = | - | 0.17 | ltFinalResult | -
)"));
}

}  // namespace
}  // namespace korvant
