/*
 * Checks the characteristic anchor resistances under fire for steel, pull-out and concrete cone
 * failure. A value entered in the fire record for the requested duration wins; otherwise a
 * simplified rule derives it from the size, the steel or the cold resistance. The same functions
 * are run on a calculation anchor and on a catalogue anchor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "design/anchor/CalcTR020.h"

namespace korvant {
namespace {

using enum TFeuerwiderstandsklasseType;

// M12 carbon steel, hef 70, A_s 84.3 mm².
void TR020TestM12(TCalcDuebelEN1992_4_Mech& aAnchor) {
  // Diameter and embedment both reach the largest size group, which gives 13 N/mm² for carbon
  // steel at R90.
  aAnchor.FDurchmesserAsFloat = 12;
  aAnchor.Fhef = 70;
  aAnchor.FSpannungsquerschnitt = 84.3;
  aAnchor.FMaterial = TMaterialType::matGV;
}

TEST(CalcTR020, SigmaBySizeGroupAndSteel) {
  // The rows sit on both sides of the group limits. Diameter and embedment must both qualify: 12
  // mm with hef 45 drops to 15, while hef 50 gets 20.
  const struct {
    double d, hef;
    bool Stainless;
    TFeuerwiderstandsklasseType Class;
    int Sigma;
  } cases[] = {
      {7.9, 100, false, fwtR30, 10},   // A
      {8, 100, true, fwtR30, 20},      // B
      {10, 35, false, fwtR30, 10},     // B: hef below 40
      {10, 40, false, fwtR30, 15},     // C
      {12, 45, false, fwtR30, 15},     // C: hef below 50
      {11.9, 60, false, fwtR30, 15},   // C: d below 12
      {12, 50, false, fwtR30, 20},     // D
      {12, 70, false, fwtR90, 13},     // D
      {8, 60, true, fwtR120, 10},      // stainless M8
      {16, 100, true, fwtR60, 25},     // stainless D
      {8, 60, true, fwtR180, 0},
      {20, 200, false, fwtR240, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TTR020::GetSigmark_s_fi(c.d, c.Class, c.hef, c.Stainless), c.Sigma) << c.d << " " << c.hef;
    EXPECT_EQ(TTR020::GetTaurk_s_fi(c.d, c.Class, c.hef, c.Stainless), c.Sigma);
  }
}

TEST(CalcTR020, SteelValuesFromApprovalOrSimplified) {
  TCalcDuebelEN1992_4_Mech anchor;
  TR020TestM12(anchor);
  // This is a reference, so the entries made below land in the anchor's own record.
  TBrandbeanspruchung& fire = anchor.Brandbeanspruchung();
  EXPECT_NEAR(TTR020::GetNRksfi(anchor, fire, fwtR90), 1.0959, 1e-12);  // 13 * 84.3 / 1000
  EXPECT_NEAR(TTR020::GetVRksfi(anchor, fire, fwtR90), 1.0959, 1e-12);
  EXPECT_DOUBLE_EQ(TTR020::GetNRksfi(anchor, fire, fwtR180), 0);
  // An entry counts for its own duration only; the R90 checks further down still use the
  // simplified rule.
  fire.FNrksfi60 = 12.5;
  EXPECT_DOUBLE_EQ(TTR020::GetNRksfi(anchor, fire, fwtR60), 12.5);
  // The entered moment is divided by 1000 (1500 becomes 1.5), whereas the simplified one goes from
  // N·mm to kN·m by 1e6.
  fire.FMrks0fi30 = 1500;
  EXPECT_DOUBLE_EQ(TTR020::GetMrks0fi(anchor, fire, fwtR30), 1.5);
  // W_el = A_s * d_s / 8 with d_s = sqrt(4 * 84.3 / pi) = 10.36022 mm: 109.1708 mm³;
  // 1.2 * 109.1708 * 13 = 1703.06 N·mm.
  EXPECT_NEAR(TTR020::GetMrks0fi(anchor, fire, fwtR90), 1.70306e-3, 1e-8);

  // Without A_s the core diameter gives the section, without that the diameter.
  anchor.FSpannungsquerschnitt = 0;
  anchor.FKerndurchmesser = 10;
  EXPECT_NEAR(TTR020::GetNRksfi(anchor, fire, fwtR90), 13 * 78.5398163 / 1000, 1e-9);
  EXPECT_NEAR(TTR020::GetMrks0fi(anchor, fire, fwtR90), 1.2 * 98.1747704 * 13 / 1e6, 1e-12);  // pi*1000/32
  // Only the 12 mm diameter is left now: π · 12² / 4 = 113.1 mm².
  anchor.FKerndurchmesser = 0;
  EXPECT_NEAR(TTR020::GetNRksfi(anchor, fire, fwtR90), 13 * 113.0973355 / 1000, 1e-9);
}

TEST(CalcTR020, PulloutAndConeReductions) {
  TCalcDuebelEN1992_4_Mech anchor;
  TBrandbeanspruchung& fire = anchor.Brandbeanspruchung();
  // Up to R90 a quarter of the cold value remains, 20 / 4 = 5; from R120 on it is a fifth, 4.
  EXPECT_DOUBLE_EQ(TTR020::GetNRkpfi(anchor, fire, fwtR90, 20), 5);
  EXPECT_DOUBLE_EQ(TTR020::GetNRkpfi(anchor, fire, fwtR120, 20), 4);
  EXPECT_DOUBLE_EQ(TTR020::GetNRkpfi(anchor, fire, fwtR180, 20), 4);
  // The cone value scales with hef / 200, limited to 1 before the R120 factor 0.8 is applied: hef
  // 250 gives 30 and then 24, not 0.8 · 1.25 · 30 = 30. With hef 100 half remains, 15.
  EXPECT_DOUBLE_EQ(TTR020::GetNRkcfi(anchor, fire, fwtR60, 30, 250), 30);
  EXPECT_DOUBLE_EQ(TTR020::GetNRkcfi(anchor, fire, fwtR120, 30, 250), 24);
  EXPECT_DOUBLE_EQ(TTR020::GetNRkcfi(anchor, fire, fwtR30, 30, 100), 15);
  fire.FNrkpfi120 = 3.3;
  fire.FNrkcfi30 = 7.7;
  EXPECT_DOUBLE_EQ(TTR020::GetNRkpfi(anchor, fire, fwtR120, 20), 3.3);
  EXPECT_DOUBLE_EQ(TTR020::GetNRkcfi(anchor, fire, fwtR30, 30, 100), 7.7);
}

TEST(CalcTR020, CatalogueAnchorFollowsTheSameRules) {
  TDuebel_EN1992_4Mechanical anchor;
  // The catalogue holds the diameter as text, so it must be converted before the size group can be
  // chosen.
  anchor.Durchmesser = "12";
  anchor.hef = 70;
  anchor.Spannungsquerschnitt = 84.3;
  TBrandbeanspruchungEC fire;
  EXPECT_NEAR(TTR020::GetNRksfi(anchor, fire, fwtR90), 1.0959, 1e-12);
  fire.Mrks0fi120 = 1500;
  EXPECT_DOUBLE_EQ(TTR020::GetMrks0fi(anchor, fire, fwtR120), 1.5);
  EXPECT_DOUBLE_EQ(TTR020::GetNRkpfi(anchor, fire, fwtR60, 20), 5);
}

}  // namespace
}  // namespace korvant
