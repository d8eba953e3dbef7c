// Concrete cone (EN 1992-4, 7.2.1.4) and local blow-out (7.2.1.8) of mechanical anchors, each
// step called directly on a small layout. Expected values are worked by hand in the comments:
// c_cr,N = 1.5 h_ef = 150 and s_cr,N = 300 from the fixture's formulas, h_ef = 100, f_ck = 25,
// γ_Mc = γ_inst · 1.5 = 1.5, so N0_Rk,c = k1 · √25 · 100^1.5 / 1000 = 5 k1.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/design/ConcreteProofFixture.h"

namespace korvant {
namespace {

using concrete_proof_test::ConcreteProofFixture;

class CalcEN1992_4Cone : public ConcreteProofFixture {
 protected:
  // A member far larger than every cone: ψ_s,N = 1, A_c,N uncut.
  void WideMember() { Member(-2000, -2000, 2000, 2000, 500); }
};

TEST_F(CalcEN1992_4Cone, SingleAnchorFarFromEdgesCrackedAndUncracked) {
  struct Row {
    TBetonType Typ;
    double Nrkc0;  // 7.7 · 5 = 38.5, 11.0 · 5 = 55.0 kN
    double Eta;    // 20 · 100 · 1.5 / N0_Rk,c
  };
  const Row rows[] = {{TBetonType::btGerissen, 38.5, 77.9220779}, {TBetonType::btUngerissen, 55.0, 54.5454545}};
  WideMember();
  Anchor(0, 0, 20);
  for (const Row& row : rows) {
    list.Clear();
    input.FConcrete.FTyp = row.Typ;
    calc.CalcConeProofs(anchors);
    ASSERT_EQ(list.Count(), 1);
    const auto* cone = Last<TNachweisBetonausbruchEN1992_4_mech>();
    ASSERT_NE(cone, nullptr);
    EXPECT_TRUE(cone->FNachweisGefuehrt);
    EXPECT_NEAR(cone->FNrkc0, row.Nrkc0, 1e-9);
    EXPECT_NEAR(cone->FAcn, 900, 1e-9);  // 300² mm² = 900 cm²
    EXPECT_NEAR(cone->FAcn0, 900, 1e-9);
    EXPECT_NEAR(cone->FNrkc, row.Nrkc0, 1e-9);
    EXPECT_NEAR(cone->FGammaMc, 1.5, 1e-12);
    EXPECT_TRUE(cone->FIsCalcedGammaMc);
    EXPECT_NEAR(cone->FEta, row.Eta, 1e-6);
    EXPECT_EQ(cone->FMassgebendeDuebel, "1");
    EXPECT_EQ(cone->Fscr_N_ETA, 300);
    EXPECT_EQ(cone->Fccr_N_ETA, 150);
    EXPECT_FALSE(cone->FSchmalesBauteil);
  }
  EXPECT_FALSE(calc.HasError());
  ExpectFiniteRecords();
}

TEST_F(CalcEN1992_4Cone, FourAnchorsInOneSquareFormOneGroup) {
  WideMember();
  Anchor(0, 0, 10);
  Anchor(100, 0, 10);
  Anchor(0, 100, 10);
  Anchor(100, 100, 10);
  calc.CalcConeProofs(anchors);
  ASSERT_EQ(list.Count(), 1);
  const auto* cone = Last<TNachweisBetonausbruchEN1992_4_mech>();
  EXPECT_EQ(cone->FMassgebendeDuebel, "1, 2, 3, 4");
  // A_c,N = (100 + 300)² = 1600 cm²; N_Rk,c = 38.5 · 1600 / 900 = 68.444;
  // η = 40 · 1.5 / 68.444 = 87.662 %.
  EXPECT_NEAR(cone->FAcn, 1600, 1e-9);
  EXPECT_NEAR(cone->FNsdg, 40, 1e-12);
  EXPECT_NEAR(cone->FNrkc, 38.5 * 1600 / 900, 1e-9);
  EXPECT_NEAR(cone->FEta, 87.6623377, 1e-6);
}

TEST_F(CalcEN1992_4Cone, TwoDistantPairsGiveTheDecisiveCopyOnly) {
  WideMember();
  Anchor(0, 0, 5);
  Anchor(100, 0, 5);
  Anchor(1100, 0, 10);
  Anchor(1200, 0, 10);
  calc.CalcConeProofs(anchors);
  // Each pair: A_c,N = 400 · 300 = 1200 cm², N_Rk,c = 51.333, N_Rd,c = 34.222; the second pair
  // carries 20 kN: η = 58.44 % against 29.22 % of the first.
  ASSERT_EQ(list.Count(), 1);
  const auto* cone = Last<TNachweisBetonausbruchEN1992_4_mech>();
  EXPECT_EQ(cone->FMassgebendeDuebel, "3, 4");
  EXPECT_NEAR(cone->FAcn, 1200, 1e-9);
  EXPECT_NEAR(cone->FEta, 20 * 1.5 * 900 / (38.5 * 1200) * 100, 1e-9);

  // Fire: the groups and A0_c,N use s_cr,N,fi = 4 h_ef = 400; the decisive record holds only
  // its own pair: A_c,N = (400 + 100) · 400 = 2000 cm².
  list.Clear();
  calc.CalcConeProofsFire(anchors);
  ASSERT_EQ(list.Count(), 1);
  const auto* fire = Last<TNachweisBetonausbruchFireEN1992_4_mech>();
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->FMassgebendeDuebel, "3, 4");
  EXPECT_NEAR(fire->FNsdg, 20, 1e-12);
  EXPECT_NEAR(fire->FAcn, 2000, 1e-9);
  EXPECT_NEAR(fire->FAcn0, 1600, 1e-9);

  // Fatigue: the same pairs by s_cr,N.
  list.Clear();
  anchor.Fatique().FFactor_DeltaNRkc0 = 0.5;
  anchor.Fatique().FGammaMcNfat = 1.5;
  calc.CalcConeProofsFatigue(anchors);
  ASSERT_EQ(list.Count(), 1);
  const auto* fatigue = Last<TNachweisBetonausbruchDynamicEN1992_4_mech>();
  EXPECT_EQ(fatigue->FMassgebendeDuebel, "3, 4");
  EXPECT_NEAR(fatigue->FAcn, 1200, 1e-9);
  ExpectFiniteRecords();
}

TEST_F(CalcEN1992_4Cone, PairNearAnEdgeWithUnequalTension) {
  // Anchors at x = 0 and 100, the left edge at x = −50: A_c,N = (50 + 100 + 150) · 300 mm²
  // = 900 cm²; ψ_s,N = 0.7 + 0.3 · 50 / 150 = 0.8. Tension 10 and 30 kN: resultant at x = 75,
  // centroid at 50, e_N = 25, ψ_ec,N = 1 / (1 + 2 · 25 / 300) = 6/7.
  Member(-50, -2000, 2000, 2000, 500);
  Anchor(0, 0, 10);
  Anchor(100, 0, 30);
  calc.CalcConeProofs(anchors);
  const auto* cone = Last<TNachweisBetonausbruchEN1992_4_mech>();
  ASSERT_NE(cone, nullptr);
  EXPECT_FALSE(cone->FSchmalesBauteil);  // one close edge
  EXPECT_NEAR(cone->FAcn, 900, 1e-9);
  EXPECT_NEAR(cone->FCmin, 50, 1e-9);
  EXPECT_NEAR(cone->FPsisn, 0.8, 1e-12);
  EXPECT_NEAR(cone->FeNx, 25, 1e-9);
  EXPECT_NEAR(cone->FPsiecn, 6.0 / 7, 1e-12);
  const double nrkc = 38.5 * 0.8 * 6 / 7;
  EXPECT_NEAR(cone->FNrkc, nrkc, 1e-9);
  EXPECT_NEAR(cone->FEta, 40 * 1.5 * 100 / nrkc, 1e-9);
}

TEST_F(CalcEN1992_4Cone, NoTensionGivesNoRecordAndZeroTensionAnUnperformedOne) {
  WideMember();
  calc.CalcConeProofs(anchors);  // no tension anchor: no group
  EXPECT_EQ(list.Count(), 0);
  Anchor(0, 0, 0);
  calc.CalcConeProofs(anchors);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_FALSE(list[0]->FNachweisGefuehrt);
  EXPECT_EQ(list[0]->FEta, 0);
  EXPECT_EQ(Last<TNachweisBetonausbruchEN1992_4_mech>()->FMassgebendeDuebel, "1");
  EXPECT_FALSE(calc.HasError());
}

TEST_F(CalcEN1992_4Cone, ThreeCloseEdgesScaleTheEmbedmentDepth) {
  // Left, right and bottom edge 100 < c_cr,N = 150 from the anchor: h'_ef = 100 · max(0 / 300,
  // 100 / 150) = 66.67; s_cr,N = 200 and c_cr,N = 100 scale with it, the formula values stay.
  Member(-100, -100, 100, 2000, 500);
  Anchor(0, 0, 10);
  calc.CalcConeProofs(anchors);
  const auto* cone = Last<TNachweisBetonausbruchEN1992_4_mech>();
  ASSERT_NE(cone, nullptr);
  EXPECT_TRUE(cone->FSchmalesBauteil);
  EXPECT_NEAR(cone->FCmax, 100, 1e-9);
  EXPECT_EQ(cone->FSmax, 0);
  const double hef = 200.0 / 3;
  EXPECT_NEAR(cone->Fhef, hef, 1e-9);
  EXPECT_NEAR(cone->Fscr_N, 200, 1e-9);
  EXPECT_NEAR(cone->Fccr_N, 100, 1e-9);
  EXPECT_EQ(cone->Fscr_N_ETA, 300);
  EXPECT_EQ(cone->Fccr_N_ETA, 150);
  // N0_Rk,c with h'_ef; the member cuts A_c,N to 200 · 200 = A0_c,N, c = c_cr,N: ψ_s,N = 1.
  EXPECT_NEAR(cone->FNrkc0, 7.7 * 5 * std::pow(hef, 1.5) / 1000, 1e-9);
  EXPECT_NEAR(cone->FAcn, 400, 1e-9);
  EXPECT_NEAR(cone->FNrkc, cone->FNrkc0, 1e-9);
}

TEST_F(CalcEN1992_4Cone, FireUsesCrackedC20AndTheFireSpacing) {
  WideMember();
  input.FConcrete.FTyp = TBetonType::btUngerissen;  // the fire cone is cracked all the same
  Anchor(0, 0, 5);
  struct Row {
    TFeuerwiderstandsklasseType Klasse;
    double Nrkcfi;  // N0_Rk,c = 7.7 · √20 · 1000 / 1000 = 34.435; × h_ef / 200, × 0.8 from R120
  };
  const double nrkc0 = 7.7 * std::sqrt(20.0);
  const Row rows[] = {{TFeuerwiderstandsklasseType::fwtR30, 0.5 * nrkc0},
                      {TFeuerwiderstandsklasseType::fwtR120, 0.8 * 0.5 * nrkc0}};
  for (const Row& row : rows) {
    list.Clear();
    input.FBelastung.FFire.FFeuerwiderstandsklasse = row.Klasse;
    calc.CalcConeProofsFire(anchors);
    const auto* fire = Last<TNachweisBetonausbruchFireEN1992_4_mech>();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->Fk1, 7.7);
    EXPECT_EQ(fire->Ffck, 20);
    EXPECT_EQ(fire->Fscr_N_ETA, 400);  // 4 h_ef
    EXPECT_EQ(fire->Fccr_N_ETA, 200);  // 2 h_ef
    EXPECT_NEAR(fire->FNrkc0, nrkc0, 1e-9);
    EXPECT_NEAR(fire->FNrkc0fi, row.Nrkcfi, 1e-9);
    EXPECT_EQ(fire->FGammaMc, 1.0);
    EXPECT_NEAR(fire->FEta, 5 * 100 / row.Nrkcfi, 1e-9);
    EXPECT_FALSE(fire->FfwtR120);
  }
  // The approval's fire spacing replaces 4 h_ef.
  anchor.Brandbeanspruchung().Fscrnfi = 500;
  list.Clear();
  calc.CalcConeProofsFire(anchors);
  EXPECT_EQ(Last<TNachweisBetonausbruchFireEN1992_4_mech>()->Fscr_N_ETA, 500);
  ExpectFiniteRecords();
}

TEST_F(CalcEN1992_4Cone, FatigueUtilisationAndItsZeroResistance) {
  WideMember();
  Anchor(0, 0, 10);
  anchor.Fatique().FFactor_DeltaNRkc0 = 0.5;
  anchor.Fatique().FGammaMcNfat = 1.5;
  calc.CalcConeProofsFatigue(anchors);
  // ΔN_Rk,c = 0.5 · 38.5 = 19.25; η = 1.0 · 10 · 100 / (19.25 / 1.5) = 77.92 %.
  const auto* fatigue = Last<TNachweisBetonausbruchDynamicEN1992_4_mech>();
  ASSERT_NE(fatigue, nullptr);
  EXPECT_EQ(fatigue->FGammaFfat, 1.0);
  EXPECT_NEAR(fatigue->FDeltaNek, 10, 1e-12);
  EXPECT_NEAR(fatigue->FDeltaNRkc, 19.25, 1e-9);
  EXPECT_NEAR(fatigue->FEta, 77.9220779, 1e-6);
  EXPECT_FALSE(calc.HasError());

  // Without the approval's fatigue factor: utilisation 0, error flag and a message; the step
  // ends normally with its record.
  anchor.Fatique().FFactor_DeltaNRkc0 = 0;
  list.Clear();
  calc.CalcConeProofsCrackedFatigue(anchors);
  const auto* cracked = Last<TNachweisBetonausbruchGerissenDynamicEN1992_4_mech>();
  ASSERT_NE(cracked, nullptr);
  EXPECT_EQ(cracked->FEta, 0);
  EXPECT_TRUE(cracked->FNachweisGefuehrt);
  EXPECT_TRUE(calc.HasError());
  ASSERT_FALSE(calc.Diagnostics().empty());
  EXPECT_EQ(calc.Diagnostics().back(), "Fehler: Nachweis Betonausbruch Ermüdung Widerstand = 0");
  ExpectFiniteRecords();
}

TEST_F(CalcEN1992_4Cone, SeismicFactorsAndTheC2DisplacementReduction) {
  WideMember();
  Anchor(0, 0, 10);
  TSeismicEN1992_4_mech& seismic = anchor.Seismic();
  seismic.FAlphaGap_Nc_KeinLochspiel = 1.0;
  seismic.FAlphaSeis_Nc_Einzel = 0.85;
  seismic.FDeltaNSeis_C2 = "4";
  TCalcParameterSeismic& load = input.FBelastung.FSeismic;
  load.FErdbebenVerfahren = TErdbebenVerfahrenType::evtCustom;
  struct Row {
    TErdbebenLeistungskategorieType Kategorie;
    double DeltaNReq;  // the engineer's limit δ_N,req; δ_N,seis = 4 mm
    double Nrkcred;    // N_Rk,c,eq = 0.85 · 38.5 = 32.725; C2 with 2 mm: half of it
  };
  const Row rows[] = {{TErdbebenLeistungskategorieType::elktC1, 2, 32.725},
                      {TErdbebenLeistungskategorieType::elktC2, 2, 16.3625},
                      {TErdbebenLeistungskategorieType::elktC2, 5, 32.725}};
  for (const Row& row : rows) {
    list.Clear();
    load.FLeistungskategorie = row.Kategorie;
    load.FDLSZugkraft = row.DeltaNReq;
    calc.CalcConeProofsSeismic(anchors);
    const auto* cone = Last<TNachweisBetonausbruchSeismicEN1992_4_Mech>();
    ASSERT_NE(cone, nullptr);
    EXPECT_NEAR(cone->FNrkceq, 32.725, 1e-9);
    EXPECT_NEAR(cone->FNrkcred, row.Nrkcred, 1e-9);
    EXPECT_NEAR(cone->FEta, 10 * 1.5 * 100 / row.Nrkcred, 1e-9);
  }
  EXPECT_FALSE(calc.HasError());

  // α_seis 0 (the approval gives none): utilisation 0, error flag and message, no exception;
  // the cracked seismic record takes the same way.
  seismic.FAlphaSeis_Nc_Einzel = 0;
  list.Clear();
  calc.CalcConeProofsCrackedSeismic(anchors);
  const auto* cracked = Last<TNachweisBetonausbruchGerissenSeismicEN1992_4_Mech>();
  ASSERT_NE(cracked, nullptr);
  EXPECT_EQ(cracked->FEta, 0);
  EXPECT_TRUE(calc.HasError());
  EXPECT_EQ(calc.Diagnostics().back(), "Fehler: Nachweis Betonausbruch Widerstand = 0");
  ExpectFiniteRecords();
}

TEST_F(CalcEN1992_4Cone, FormulaThatCannotBeEvaluatedEndsTheStepWithAMessage) {
  WideMember();
  Anchor(0, 0, 10);
  anchor.Fccrn = "1.5*hex";  // an unknown name
  calc.CalcConeProofs(anchors);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(calc.HasError());
  ASSERT_EQ(calc.Diagnostics().size(), 1u);
  EXPECT_NE(calc.Diagnostics()[0].find("Betonausbruch"), std::string::npos);
}

// ---- local blow-out ----

class CalcEN1992_4BlowOut : public ConcreteProofFixture {
 protected:
  CalcEN1992_4BlowOut() {
    anchor.FKrafteinleitung = TKrafteinleitungType::Kopfbolzen;
    anchor.FNRkp_cr = 30;
  }
};

TEST_F(CalcEN1992_4BlowOut, HeadedAnchorNearOneEdge) {
  // 40 from the left edge, ≥ 1960 from the others.
  Member(-40, -2000, 2000, 2000, 500);
  Anchor(0, 0, 10);
  calc.CalcBlowOutProofs(anchors);
  ASSERT_EQ(list.Count(), 1);
  const auto* blowOut = Last<TNachweisBetonausbruchZugLokalEN1992_4_Mech>();
  ASSERT_NE(blowOut, nullptr);
  EXPECT_TRUE(blowOut->FNachweisGefuehrt);
  EXPECT_NEAR(blowOut->Fc1, 40, 1e-9);
  // A_c,Nb = 4 c1 · (min(h_ef, 2 c1) + 2 c1) = 160 · 160 mm² = A0_c,Nb = 256 cm².
  EXPECT_NEAR(blowOut->FAcNb, 256, 1e-9);
  EXPECT_NEAR(blowOut->FAcNb0, 256, 1e-9);
  EXPECT_EQ(blowOut->Fn, 1);
  EXPECT_EQ(blowOut->FpsisNb, 1.0);
  EXPECT_EQ(blowOut->FpsigNb, 1.0);
  // A_h = 30000 / (7.5 · 20) = 200 mm²; N0_Rk,cb = 8.7 · 40 · √200 · √25 / 1000 = 24.607 kN;
  // η = 10 · 1.5 / 24.607 = 60.96 %.
  EXPECT_NEAR(blowOut->FAh, 200, 1e-9);
  EXPECT_NEAR(blowOut->FNRkcb0, 8.7 * 40 * std::sqrt(200.0) * 5 / 1000, 1e-9);
  EXPECT_NEAR(blowOut->FEta, 10 * 1.5 * 100 / (8.7 * 40 * std::sqrt(200.0) * 5 / 1000), 1e-9);
  EXPECT_EQ(blowOut->FMassgebendeDuebel, "1");
  ExpectFiniteRecords();
}

TEST_F(CalcEN1992_4BlowOut, NoRecordFarFromEdgesOrForAnotherForceIntroduction) {
  Member(-60, -2000, 2000, 2000, 500);  // 0.6 h_ef from the edge
  Anchor(0, 0, 10);
  calc.CalcBlowOutProofs(anchors);
  EXPECT_EQ(list.Count(), 0);
  Member(-40, -2000, 2000, 2000, 500);
  anchor.FKrafteinleitung = TKrafteinleitungType::None;
  calc.CalcBlowOutProofs(anchors);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(CalcEN1992_4BlowOut, CornerRowsHoldTwoAnchorsWhateverTheEdgeOrder) {
  Member(0, 0, 2000, 2000, 500);
  Anchor(40, 40, 10);
  Anchor(100, 40, 10);
  Anchor(40, 100, 10);
  Anchor(100, 100, 10);
  calc.CalcBlowOutProofs(anchors);
  ASSERT_EQ(list.Count(), 1);
  const auto* first = Last<TNachweisBetonausbruchZugLokalEN1992_4_Mech>();
  EXPECT_EQ(first->Fn, 2);
  EXPECT_NEAR(first->FNSdg, 20, 1e-12);
  // The same edges in another order: left edge first.
  TCalcEdgeList& edges = input.FGeometry.FMember.FEdges;
  edges.clear();
  for (int i : {3, 0, 1, 2}) edges.New(i, (i + 1) % 4, false);
  list.Clear();
  calc.CalcBlowOutProofs(anchors);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(Last<TNachweisBetonausbruchZugLokalEN1992_4_Mech>()->Fn, 2);
  EXPECT_NEAR(Last<TNachweisBetonausbruchZugLokalEN1992_4_Mech>()->FNSdg, 20, 1e-12);
}

TEST_F(CalcEN1992_4BlowOut, ZeroResistanceIsReportedNotThrown) {
  // Without N_Rk,p there is no head area and no blow-out resistance.
  anchor.FNRkp_cr = 0;
  Member(-40, -2000, 2000, 2000, 500);
  Anchor(0, 0, 10);
  ASSERT_NO_THROW(calc.CalcBlowOutProofs(anchors));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0]->FEta, 0);
  EXPECT_TRUE(calc.HasError());
  EXPECT_EQ(calc.Diagnostics().back(), "Fehler: Nachweis Lokaler Betonausbruch Widerstand = 0");

  // An anchor on the edge (c1 = 0): no resistance either, and no NaN from the ratios over c1.
  list.Clear();
  anchor.FNRkp_cr = 30;
  Member(0, -2000, 2000, 2000, 500);
  calc.CalcBlowOutProofs(anchors);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0]->FEta, 0);
  ExpectFiniteRecords();
}

}  // namespace
}  // namespace korvant
