// Splitting (EN 1992-4, 7.2.1.7) of mechanical anchors: the parameters from the anchor's
// formulas, the normal case, W-FAZ, W-VIZ, seismic and fatigue, the omission rule and the
// cracked rerun with splitting reinforcement. The fixture gives c_cr,sp = 1.5 h_ef = 150,
// s_cr,sp = 300, h_min = 2 h_ef = 200, h_ef = 100, f_ck = 25, γ_Msp = 1.5.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "tests/design/ConcreteProofFixture.h"

namespace korvant {
namespace {

using concrete_proof_test::ConcreteProofFixture;

class CalcEN1992_4Splitting : public ConcreteProofFixture {
 protected:
  CalcEN1992_4Splitting() { input.FConcrete.FTyp = TBetonType::btUngerissen; }

  // One anchor 100 from the two long edges of a 200 wide member of thickness h = h_min:
  // A_c,N = 200 · 300 = 600 cm² of A0 = 900, ψ_s,N = 0.7 + 0.3 · 100 / 150 = 0.9, ψ_h,sp = 1,
  // so N_Rk,sp = N0_Rk,sp · 0.6.
  void NarrowStrip(double n) {
    Member(-100, -2000, 100, 2000, 200);
    Anchor(0, 0, n);
  }
};

TEST_F(CalcEN1992_4Splitting, ParametersFromTheAnchorFormulas) {
  Member(-2000, -2000, 2000, 2000, 500);
  Anchor(0, 0, 10);
  anchor.FNRkp_ucr = 20;
  anchor.Fhsp = "2*hef";
  anchor.FAsp = "2*Nrksp_0";
  anchor.Fmind = "hef+2*d0";
  anchor.FBohrernenndurchmesser = 14;
  anchor.Fccrsp = "hsp/2+Asp";
  TSplittingParameters p;
  calc.CalcSplittingParameters(p);
  // h_sp = 200; A_sp from min(N_Rk,p · ψ_c = 20, N0_Rk,c = 55) = 40; h_min with the anchor's
  // drill diameter = 128; c_cr,sp = 100 + 40 = 140, s_cr,sp = 280.
  EXPECT_EQ(p.hsp, 200);
  EXPECT_EQ(p.Asp, 40);
  EXPECT_EQ(p.hmin, 128);
  EXPECT_EQ(p.ccr_sp, 140);
  EXPECT_EQ(p.scr_sp, 280);
  // Empty h_sp and A_sp texts give 0.
  anchor.Fhsp.clear();
  anchor.FAsp.clear();
  anchor.Fccrsp = "1.5*hef";
  calc.CalcSplittingParameters(p);
  EXPECT_EQ(p.hsp, 0);
  EXPECT_EQ(p.Asp, 0);
  EXPECT_EQ(p.ccr_sp, 150);
}

TEST_F(CalcEN1992_4Splitting, NormalCaseWithItsN0) {
  struct Row {
    double Nrkp;     // N_Rk,p uncracked
    double Nrksp0;   // assessed, 0 = none
    double Expected;  // N0_Rk,sp: N0_Rk,c = 11 · 5 = 55 without N_Rk,p, else the smaller
    bool Computed;
  };
  const Row rows[] = {{0, 0, 55, true}, {40, 0, 40, true}, {40, 30, 30, false}};
  NarrowStrip(11);
  for (const Row& row : rows) {
    list.Clear();
    anchor.FNRkp_ucr = row.Nrkp;
    anchor.FNRksp0 = row.Nrksp0;
    calc.CalcSplittingGroups(anchors);
    ASSERT_EQ(list.Count(), 1);
    const auto* splitting = Last<TNachweisSpaltenEN1992_4_Mech>();
    ASSERT_NE(splitting, nullptr);
    EXPECT_EQ(splitting->FIsCalcedNrksp0, row.Computed);
    EXPECT_NEAR(splitting->FNrk0, row.Expected, 1e-9);
    EXPECT_NEAR(splitting->FAcn, 600, 1e-9);
    EXPECT_NEAR(splitting->FPsisn, 0.9, 1e-12);
    EXPECT_NEAR(splitting->FPsihsp, 1, 1e-12);
    EXPECT_NEAR(splitting->FNrksp, row.Expected * 0.6, 1e-9);
    EXPECT_NEAR(splitting->FEta, 11 * 1.5 * 100 / (row.Expected * 0.6), 1e-9);
    EXPECT_EQ(splitting->Fccr_sp_Formel, "1.5*hef");
    EXPECT_EQ(splitting->FMassgebendeDuebel, "1");
  }
  EXPECT_FALSE(calc.HasError());
  ExpectFiniteRecords();
}

TEST_F(CalcEN1992_4Splitting, OmittedFarFromEdgesInAThickMemberOrWithReinforcementInCrackedConcrete) {
  // One anchor 300 from every edge, c_cr,sp = 250: h = 250 omits the proof, h = 240 does not.
  anchor.Fccrsp = "250";
  Member(-300, -300, 300, 300, 250);
  Anchor(0, 0, 10);
  calc.CalcSplittingGroups(anchors);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_FALSE(list[0]->FNachweisGefuehrt);
  EXPECT_EQ(list[0]->FEta, 0);
  input.FGeometry.FMember.FThickness = 240;
  list.Clear();
  calc.CalcSplittingGroups(anchors);
  EXPECT_TRUE(list[0]->FNachweisGefuehrt);
  EXPECT_GT(list[0]->FEta, 0);

  // Cracked concrete with splitting reinforcement: omitted whatever the geometry.
  anchors.Clear();
  input.FGeometry.FAnchorGroup.FPoints.clear();
  NarrowStrip(11);
  input.FConcrete.FTyp = TBetonType::btGerissen;
  input.FReinforcement.FReinforcementSplitting = true;
  list.Clear();
  calc.CalcSplittingGroups(anchors);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_FALSE(list[0]->FNachweisGefuehrt);
  EXPECT_EQ(list[0]->FEta, 0);
}

TEST_F(CalcEN1992_4Splitting, FailedProofWithReinforcementRerunsPulloutAndConeCracked) {
  // N0_Rk,sp = 55, N_Rd,sp = 55 · 0.6 / 1.5 = 22: 28.6 kN is 130 %.
  anchor.FNRkp_cr = 20;
  input.FReinforcement.FReinforcementSplitting = true;
  NarrowStrip(28.6);
  calc.CalcSplittingGroups(anchors);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_NEAR(list[0]->FEta, 130, 1e-9);
  EXPECT_NE(dynamic_cast<TNachweisSpaltenEN1992_4_Mech*>(list[0]), nullptr);
  const auto* pullOut = dynamic_cast<TNachweisHerausziehenGerissenEN1992_4*>(list[1]);
  ASSERT_NE(pullOut, nullptr);
  EXPECT_NEAR(pullOut->FNrkp, 20, 1e-12);  // the cracked N_Rk,p
  const auto* cone = dynamic_cast<TNachweisBetonausbruchGerissenEN1992_4_Mech*>(list[2]);
  ASSERT_NE(cone, nullptr);
  EXPECT_EQ(cone->Fk1, 7.7);
  EXPECT_EQ(input.FConcrete.FTyp, TBetonType::btUngerissen);

  // The cone formula fails inside the rerun: a message, and the concrete still reads uncracked.
  anchor.Fccrn = "1.5*hex";
  list.Clear();
  calc.CalcSplittingGroups(anchors);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(input.FConcrete.FTyp, TBetonType::btUngerissen);
  EXPECT_TRUE(calc.HasError());

  // Within the limit: no rerun.
  anchor.Fccrn = "1.5*hef";
  anchors[0].FN = 11;
  list.Clear();
  calc.CalcSplittingGroups(anchors);
  EXPECT_EQ(list.Count(), 1);
  ExpectFiniteRecords();
}

TEST_F(CalcEN1992_4Splitting, SpecialCaseW_FAZ) {
  // Two pairs 400 apart: two groups under case 1 (s_cr,sp 300), one under case 2 (600).
  Member(-500, -100, 1100, 2000, 200);
  Anchor(0, 0, 10);
  Anchor(100, 0, 10);
  Anchor(500, 0, 20);
  Anchor(600, 0, 20);
  TSonderfall_W_FAZ& faz = anchor.SonderfallW_FAZ();
  faz.FEnabled = true;
  anchor.FNRksp0 = 30;
  faz.FCcrSp_Fall2 = "300";
  faz.FScrSp_Fall2 = "2*ccrsp";
  faz.FNRksp0_Fall2 = 10;
  faz.FScrSp_Mindest = 250;
  faz.FCcrSp_Mindest = 125;
  faz.FNRksp0_Mindest = 5;
  anchor.Fmindred = 150;
  // h = h_min = 200: the two-case branch. Case 2 with N0 = 10 over all four anchors decides.
  calc.CalcSplittingGroupsW_FAZ(anchors);
  ASSERT_EQ(list.Count(), 1);
  const auto* decisive = Last<TNachweisSpaltenSonderfallW_FAZ_EN1992_4_Mech>();
  ASSERT_NE(decisive, nullptr);
  EXPECT_EQ(decisive->FMassgebendeDuebel, "1, 2, 3, 4");
  EXPECT_EQ(decisive->Fscr_sp, 600);
  EXPECT_EQ(decisive->Fhmin, 200);
  EXPECT_EQ(decisive->FNrk0, 10);
  EXPECT_FALSE(decisive->FIsCalcedNrksp0);
  EXPECT_TRUE(decisive->Fccr_sp_Formel.empty());
  // A large case 2 value: the second pair of case 1 decides.
  faz.FNRksp0_Fall2 = 1000;
  list.Clear();
  calc.CalcSplittingGroupsW_FAZ(anchors);
  decisive = Last<TNachweisSpaltenSonderfallW_FAZ_EN1992_4_Mech>();
  EXPECT_EQ(decisive->FMassgebendeDuebel, "3, 4");
  EXPECT_EQ(decisive->Fscr_sp, 300);
  EXPECT_EQ(decisive->FNrk0, 30);
  // Below h_min: the one case of the reduced thickness.
  input.FGeometry.FMember.FThickness = 199;
  list.Clear();
  calc.CalcSplittingGroupsW_FAZ(anchors);
  decisive = Last<TNachweisSpaltenSonderfallW_FAZ_EN1992_4_Mech>();
  EXPECT_EQ(decisive->Fscr_sp, 250);
  EXPECT_EQ(decisive->Fhmin, 150);
  EXPECT_EQ(decisive->FNrk0, 5);
  ExpectFiniteRecords();
}

TEST_F(CalcEN1992_4Splitting, SpecialCaseW_VIZComputesN0InItsSecondCase) {
  NarrowStrip(11);
  TSonderfall_W_VIZ& viz = anchor.SonderfallW_VIZ();
  viz.FEnabled = true;
  viz.FCcrSp_Fall2 = "150";
  viz.FScrSp_Fall2 = "2*ccrsp";
  anchor.FNRksp0 = 200;  // case 1 far stronger: the computed N0 = 55 of case 2 decides
  calc.CalcSplittingGroupsW_VIZ(anchors);
  const auto* decisive = Last<TNachweisSpaltenSonderfallW_VIZ_EN1992_4_Mech>();
  ASSERT_NE(decisive, nullptr);
  EXPECT_TRUE(decisive->FIsCalcedNrksp0);
  EXPECT_NEAR(decisive->FNrk0, 55, 1e-9);
  EXPECT_NEAR(decisive->FEta, 50, 1e-9);  // 11 · 1.5 / 33
  // Below h_min the values of the reduced thickness, case 1 assessed.
  input.FGeometry.FMember.FThickness = 150;
  anchor.Fmindred = 150;
  viz.FScrSp_hmin_Fall1 = 300;
  viz.FCcrSp_hmin_Fall1 = 150;
  viz.FNRksp0_hmin = 20;
  viz.FScrSp_hmin_Fall2 = 300;
  viz.FCcrSp_hmin_Fall2 = 150;
  list.Clear();
  calc.CalcSplittingGroupsW_VIZ(anchors);
  decisive = Last<TNachweisSpaltenSonderfallW_VIZ_EN1992_4_Mech>();
  EXPECT_FALSE(decisive->FIsCalcedNrksp0);
  EXPECT_EQ(decisive->FNrk0, 20);
  EXPECT_EQ(decisive->Fhmin, 150);
  ExpectFiniteRecords();
}

TEST_F(CalcEN1992_4Splitting, SeismicAlphaFactorsOmissionAndZeroResistance) {
  NarrowStrip(11);
  TSeismicEN1992_4_mech& seismic = anchor.Seismic();
  seismic.FAlphaGap_Nsp_KeinLochspiel = 1.0;
  seismic.FAlphaSeis_Nsp_Einzel = 0.7;
  calc.CalcSplittingGroupsSeismic(anchors);
  // N_Rk,sp = 55 · 0.6 = 33; N_Rk,sp,eq = 0.7 · 33 = 23.1; η = 11 · 1.5 / 23.1 = 71.43 %.
  const auto* splitting = Last<TNachweisSpaltenSeismicEN1992_4_Mech>();
  ASSERT_NE(splitting, nullptr);
  EXPECT_TRUE(splitting->FIsCalcedNrksp0);
  EXPECT_NEAR(splitting->FNrkspeq, 23.1, 1e-9);
  EXPECT_NEAR(splitting->FEta, 11 * 1.5 * 100 / 23.1, 1e-9);
  EXPECT_EQ(splitting->FMassgebendeDuebel, "1");
  EXPECT_FALSE(calc.HasError());

  // α_seis 0: utilisation 0, the message, the error flag.
  seismic.FAlphaSeis_Nsp_Einzel = 0;
  list.Clear();
  calc.CalcSplittingGroupsSeismic(anchors);
  EXPECT_EQ(list[0]->FEta, 0);
  EXPECT_TRUE(calc.HasError());
  EXPECT_EQ(calc.Diagnostics().back(), "Fehler: Nachweis Spalten Widerstand = 0");

  // Cracked with reinforcement: omitted, the anchors still named.
  input.FConcrete.FTyp = TBetonType::btGerissen;
  input.FReinforcement.FReinforcementSplitting = true;
  list.Clear();
  calc.CalcSplittingGroupsSeismic(anchors);
  EXPECT_FALSE(list[0]->FNachweisGefuehrt);
  EXPECT_EQ(Last<TNachweisSpaltenSeismicEN1992_4_Mech>()->FMassgebendeDuebel, "1");
  ExpectFiniteRecords();
}

TEST_F(CalcEN1992_4Splitting, FatigueW_VIZAndTheReinforcementOfTheFatigueBranch) {
  NarrowStrip(3);
  TSonderfall_W_VIZ& viz = anchor.SonderfallW_VIZ();
  viz.FEnabled = true;
  viz.FCcrSp_Fall2 = "150";
  viz.FScrSp_Fall2 = "2*ccrsp";
  anchor.FNRksp0 = 30;  // case 1: 30 below the computed 55 of case 2
  anchor.Fatique().FFactor_DeltaNRksp0 = 0.5;
  anchor.Fatique().FGammaMcNfat = 1.5;
  calc.CalcSplittingGroupsFatigueW_VIZ(anchors);
  // N_Rk,sp = 30 · 0.6 = 18; ΔN_Rk,sp = 9; η = 1.0 · 3 · 100 / (9 / 1.5) = 50 %.
  const auto* fatigue = Last<TNachweisSpaltenDynamicSonderfallW_VIZ_EN1992_4_Mech>();
  ASSERT_NE(fatigue, nullptr);
  EXPECT_NEAR(fatigue->FNrksp0, 30, 1e-12);
  EXPECT_NEAR(fatigue->FDeltaNrksp, 9, 1e-9);
  EXPECT_NEAR(fatigue->FEta, 50, 1e-9);
  EXPECT_EQ(fatigue->FMassgebendeDuebel, "1");
  EXPECT_FALSE(calc.HasError());

  anchor.Fatique().FFactor_DeltaNRksp0 = 0;
  list.Clear();
  calc.CalcSplittingGroupsFatigueW_VIZ(anchors);
  EXPECT_EQ(list[0]->FEta, 0);
  EXPECT_TRUE(calc.HasError());
  EXPECT_EQ(calc.Diagnostics().back(), "Fehler: Nachweis Spalten Ermüdung Widerstand = 0");

  // Splitting reinforcement: A_s,re = k_4 · N · γ_Ms,re / f_sy = 2 · 20 000 · 1.15 / 500 = 92 mm².
  list.Clear();
  anchor.Fk4 = 2;
  input.FReinforcement.FZugfestigkeit = 500;
  anchors[0].FN = 20;
  calc.AddSplittingReinforcementProofFatigue(anchors);
  const auto* reinforcement = Last<TNachweisSpaltZugbewehrungEN1992_4>();
  ASSERT_NE(reinforcement, nullptr);
  EXPECT_NEAR(reinforcement->FA_s, 92, 1e-9);
  ExpectFiniteRecords();
}

}  // namespace
}  // namespace korvant
