// Pull-out of the most loaded anchor (EN 1992-4, 7.2.1.5) in its static, cracked, fire, seismic
// and fatigue forms, each step called directly. γ_Mp = γ_inst · 1.5 = 1.5 from the fixture;
// N_Rk,p = 20 kN cracked with ψ_c = 1.1 unless a test says otherwise.
#include <gtest/gtest.h>

#include "tests/design/ConcreteProofFixture.h"

namespace korvant {
namespace {

using concrete_proof_test::ConcreteProofFixture;

class CalcEN1992_4Pullout : public ConcreteProofFixture {
 protected:
  CalcEN1992_4Pullout() {
    anchor.FNRkp_cr = 20;
    anchor.FFactorConcrete = 1.1;
    Member(-2000, -2000, 2000, 2000, 500);
    Anchor(0, 0, 5);
    Anchor(100, 0, 12);
    Anchor(0, 100, 3);
    Anchor(100, 100, 1);
  }
};

TEST_F(CalcEN1992_4Pullout, MostLoadedAnchorStaticAndCracked) {
  calc.CalcPullOutProof(anchors);
  ASSERT_EQ(list.Count(), 1);
  const auto* pullOut = Last<TNachweisHerausziehenEN1992_4>();
  ASSERT_NE(pullOut, nullptr);
  // N_Rk,p = 20 · 1.1 = 22; η = 12 · 100 · 1.5 / 22 = 81.82 %.
  EXPECT_EQ(pullOut->FNsdh, 12);
  EXPECT_NEAR(pullOut->FNrkp, 22, 1e-12);
  EXPECT_NEAR(pullOut->FGammaMp, 1.5, 1e-12);
  EXPECT_TRUE(pullOut->FIsCalcedGammaMp);
  EXPECT_NEAR(pullOut->FEta, 12 * 100 * 1.5 / 22, 1e-9);
  EXPECT_TRUE(pullOut->FNachweisGefuehrt);

  // The cracked record of the splitting rerun reads the cracked N_Rk,p; N_Rd,p = 22 / 1.5.
  calc.CalcPullOutProofCracked(anchors);
  ASSERT_EQ(list.Count(), 2);
  const auto* cracked = Last<TNachweisHerausziehenGerissenEN1992_4>();
  ASSERT_NE(cracked, nullptr);
  EXPECT_NEAR(cracked->FCapacity, 22 / 1.5, 1e-12);
  EXPECT_FALSE(calc.HasError());
  ExpectFiniteRecords();
}

TEST_F(CalcEN1992_4Pullout, MissingResistanceOrFactor) {
  // No N_Rk,p for uncracked concrete: the record is kept, not performed, utilisation 0.
  input.FConcrete.FTyp = TBetonType::btUngerissen;
  calc.CalcPullOutProof(anchors);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_FALSE(list[0]->FNachweisGefuehrt);
  EXPECT_EQ(list[0]->FEta, 0);
  EXPECT_FALSE(calc.HasError());

  // γ_Mp 0 (neither approval value nor γ_inst): utilisation 0, performed, error flag.
  input.FConcrete.FTyp = TBetonType::btGerissen;
  anchor.FGammaInst_N = 0;
  list.Clear();
  calc.CalcPullOutProof(anchors);
  EXPECT_TRUE(list[0]->FNachweisGefuehrt);
  EXPECT_EQ(list[0]->FEta, 0);
  EXPECT_TRUE(calc.HasError());
  EXPECT_EQ(calc.Diagnostics().back(), "Fehler: Nachweis Herausziehen Widerstand = 0");

  // No tension at all: the record is still there, not performed.
  list.Clear();
  calc.CalcPullOutProof(TSchnittkraefte());
  ASSERT_EQ(list.Count(), 1);
  EXPECT_FALSE(list[0]->FNachweisGefuehrt);
  ExpectFiniteRecords();
}

TEST_F(CalcEN1992_4Pullout, FireTakesTheTablesWithoutPsiC) {
  // R30 without an approval value: N_Rk,p,fi = 0.25 · N_Rk,p = 5 (ψ_c not applied); γ_Mp,fi = 1.
  calc.CalcPullOutProofFire(anchors);
  const auto* fire = Last<TNachweisHerausziehenFireEN1992_4>();
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->FpsiBeton, 1);
  EXPECT_NEAR(fire->FNrkp, 5, 1e-12);
  EXPECT_EQ(fire->FGammaMp, 1.0);
  EXPECT_NEAR(fire->FEta, 12 * 100 / 5.0, 1e-9);
  // The approval's value for R30.
  anchor.Brandbeanspruchung().FNrkpfi30 = 4;
  list.Clear();
  calc.CalcPullOutProofFire(anchors);
  EXPECT_NEAR(list[0]->FEta, 300, 1e-9);
}

TEST_F(CalcEN1992_4Pullout, SeismicC2DisplacementAndPsiC) {
  TSeismicEN1992_4_mech& seismic = anchor.Seismic();
  seismic.FNRkp0Seis_C2 = "10";
  seismic.FNRkp0Seis_C1 = "9";
  seismic.FDeltaNSeis_C2 = "4";
  seismic.FAlphaGap_Np_KeinLochspiel = 1.0;
  seismic.FAlphaSeis_Np_Gruppe = 0.8;  // four anchors
  TCalcParameterSeismic& load = input.FBelastung.FSeismic;
  load.FErdbebenVerfahren = TErdbebenVerfahrenType::evtCustom;
  load.FLeistungskategorie = TErdbebenLeistungskategorieType::elktC2;
  struct Row {
    double DeltaNReq;
    bool PsiC;     // the approval's C2 values depend on the concrete
    double Nrkp;   // N_Rk,p,eq = 0.8 · 10 (· 1.1) = 8 (8.8); δ 2 of 4 mm halves it
  };
  const Row rows[] = {{2, false, 4}, {5, false, 8}, {2, true, 4.4}};
  for (const Row& row : rows) {
    list.Clear();
    load.FDLSZugkraft = row.DeltaNReq;
    seismic.FIsPsiCAbweichung_C2 = row.PsiC;
    calc.CalcPullOutProofSeismic(anchors);
    const auto* pullOut = Last<TNachweisHerausziehenSeismicEN1992_Mech>();
    ASSERT_NE(pullOut, nullptr);
    EXPECT_TRUE(pullOut->FIsC2);
    EXPECT_NEAR(pullOut->FNrkp, row.Nrkp, 1e-12);
    EXPECT_NEAR(pullOut->FEta, 12 * 100 * 1.5 / row.Nrkp, 1e-9);
  }
  // C1: the C1 formula, no displacement reduction; ψ_c of C2 does not apply.
  load.FLeistungskategorie = TErdbebenLeistungskategorieType::elktC1;
  list.Clear();
  calc.CalcPullOutProofSeismic(anchors);
  const auto* c1 = Last<TNachweisHerausziehenSeismicEN1992_Mech>();
  EXPECT_FALSE(c1->FIsC2);
  EXPECT_NEAR(c1->FNrkp, 0.8 * 9, 1e-12);
  EXPECT_FALSE(calc.HasError());
  ExpectFiniteRecords();
}

TEST_F(CalcEN1992_4Pullout, FatigueAddsNothing) {
  calc.CalcPullOutProofFatigue(anchors);
  calc.CalcPullOutProofCrackedFatigue(anchors);
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace korvant
