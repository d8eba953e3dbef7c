// Report lines of the pull-out proofs against tables typed by hand.
#include <gtest/gtest.h>

#include "design/proofs/NachweisClasses.h"
#include "tests/design/ReportLineTable.h"

namespace korvant {
namespace {

using report_table::Report;
using report_table::Table;

// The numbers give 16 / 1.5 = 10.67 kN and 9 / 10.67 = 0.84. Both classes share one layout; the
// flag for a computed partial factor changes only the source of γ_Mp, from the approval to clause
// 4.4.2.1.
TEST(PulloutReport, StaticAndCrackedWithComputedOrApprovalPartialFactor) {
  TNachweisHerausziehenEN1992_4 p;
  p.FNsdh = 9;
  p.FGammaMp = 1.5;
  p.FNrkp = 16;
  p.FCapacity = 10.67;
  p.FEta = 9 / 10.67 * 100;
  EXPECT_EQ(Report(p), Table(R"(
β_N,p | = | N^h_Ed / N_Rd,p | - | ltAuslastung | -
N^h_Ed | = | - | 9.00 kN | ltBemessungswert | -
N_Rd,p | = | N_Rk,p / γ_Mp | - | ltEN1992_4 | 7.2.1.3
γ_Mp | = | 1.50 | - | ltApproval | -
N_Rk,p | = | 16.00 kN | - | ltApproval | -
N_Rd,p | = | - | 10.67 kN | ltGeneral | -
β_N,p | = | - | 0.84 | ltFinalResult | -
)"));
  TNachweisHerausziehenGerissenEN1992_4 cracked;
  cracked.Assign(p);
  // Set after Assign, since copying from p could overwrite it with p's unset flag.
  cracked.FIsCalcedGammaMp = true;
  EXPECT_EQ(Report(cracked), Table(R"(
β_N,p | = | N^h_Ed / N_Rd,p | - | ltAuslastung | -
N^h_Ed | = | - | 9.00 kN | ltBemessungswert | -
N_Rd,p | = | N_Rk,p / γ_Mp | - | ltEN1992_4 | 7.2.1.3
γ_Mp | = | 1.50 | - | ltEN1992_4 | 4.4.2.1
N_Rk,p | = | 16.00 kN | - | ltApproval | -
N_Rd,p | = | - | 10.67 kN | ltGeneral | -
β_N,p | = | - | 0.84 | ltFinalResult | -
)"));
}

// In the fire layout the characteristic resistance comes before its partial factor, the reverse of
// the static order. A partial factor of 1 leaves the capacity at 3 kN, so the utilisation is 1.5 /
// 3 = 0.50.
TEST(PulloutReport, Fire) {
  TNachweisHerausziehenFireEN1992_4 p;
  p.FNsdh = 1.5;
  p.FNrkp = 3;
  p.FGammaMp = 1;
  p.FCapacity = 3;
  p.FEta = 50;
  EXPECT_EQ(Report(p), Table(R"(
β_N,p | = | N^h_Ed / N_Rd,p | - | ltAuslastung | -
N^h_Ed | = | - | 1.50 kN | ltBemessungswert | -
N_Rd,p | = | N_Rk,p,fi / γ_Mp,fi | - | ltEN1992_4 | 7.2.1.2
N_Rk,p,fi | = | 3.00 kN | - | ltApproval | -
γ_Mp,fi | = | 1.00 | - | ltEN1992_4 | D.2 (2)
N_Rd,p | = | - | 3.00 kN | ltGeneral | -
β_N,p | = | - | 0.50 | ltFinalResult | -
)"));
}

// The chain is 0.5 * 0.85 * 20 = 8.5 kN, then 8.5 / 1.5 = 5.67 kN. One record runs through C1, C2
// with a reduction and C2 without one, so each report must replace the rows of the previous run.
TEST(PulloutReport, SeismicCategoriesAfterAssign) {
  TNachweisHerausziehenSeismicEN1992_Mech source;
  source.FNsdh = 6;
  source.FAlphaGap = 0.5;
  source.FAlphaSeis = 0.85;
  source.FNRkp0Seis = 20;
  source.FNrkpeq = 8.5;
  source.FGammaMp = 1.5;
  source.FCapacity = 5.67;
  source.FEta = 6 / 5.67 * 100;
  TNachweisHerausziehenSeismicEN1992_Mech p;
  p.Assign(source);
  // These nine rows depend on neither the category nor the capacity, so the three comparisons
  // share them.
  const std::string head = Table(R"(
β_N,p | = | N^h_Ed / N_Rd,p,eq | - | ltAuslastung | -
N^h_Ed | = | - | 6.00 kN | ltBemessungswert | -
N_Rd,p,eq | = | N_Rk,p,eq / γ_Mp | - | ltEN1992_4 | C.5 (C.7)
N_Rk,p,eq | = | α_gap * α_seis * N^0_Rk,p,eq | - | ltEN1992_4 | C.5 (C.8)
α_gap | = | 0.50 | - | ltGeneral | -
α_seis | = | 0.85 | - | ltGeneral | -
N^0_Rk,p,eq | = | 20.00 kN | - | ltApproval | -
N_Rk,p,eq | = | 8.50 kN | - | ltGeneral | -
γ_Mp | = | 1.50 | - | ltApproval | -
)");
  EXPECT_EQ(Report(p), head + Table(R"(
N_Rd,p,eq | = | - | 5.67 kN | ltGeneral | -
β_N,p | = | - | 1.06 | ltFinalResult | -
)"));
  EXPECT_EQ(p.ReportResult()->Count(), 11);

  // In C2 the unreduced resistance is worked back from the reduced capacity: 2.83 * 4 / 2 = 5.66,
  // where 8.5 / 1.5 would print 5.67. This differs from the edge and pry-out proofs, so the last
  // digit matters.
  p.FIsC2 = true;
  p.FDeltaNReq = 2;
  p.FDeltaNSeis = 4;
  p.FCapacity = 2.83;
  p.FEta = 6 / 2.83 * 100;
  EXPECT_EQ(Report(p), head + Table(R"(
N_Rd,p,eq | = | 5.66 kN | - | ltGeneral | -
N_Rd,p,eq,red | = | δ_N,Req / δ_N,eq * N_Rd,p | - | ltEN1992_4 | C.6 (C.11a)
δ_N,Req | = | 2.00 mm | - | ltInput | -
δ_N,eq | = | 4.00 mm | - | ltApproval | -
N_Rd,p,eq,red | = | - | 2.83 kN | ltGeneral | -
β_N,p | = | - | 2.12 | ltFinalResult | -
)"));
  // Nine shared rows plus six make 15. Appending to the 11 rows of the C1 run would give 26.
  EXPECT_EQ(p.ReportResult()->Count(), 15);

  // With equal displacements the ratio is 1, the formula takes its short form and the two
  // displacement rows disappear.
  p.FDeltaNReq = 4;
  p.FCapacity = 5.67;
  p.FEta = 6 / 5.67 * 100;
  EXPECT_EQ(Report(p), head + Table(R"(
N_Rd,p,eq | = | 5.67 kN | - | ltGeneral | -
N_Rd,p,eq,red | = | 1 * N_Rd,p,eq | - | ltEN1992_4 | C.6 (C.11a)
N_Rd,p,eq,red | = | - | 5.67 kN | ltGeneral | -
β_N,p | = | - | 1.06 | ltFinalResult | -
)"));
}

}  // namespace
}  // namespace korvant
