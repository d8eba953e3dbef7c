// Concrete pry-out (EN 1992-4 7.2.2.4, V_Rk,cp = k8 · N_Rk,c): which anchors get single or group
// proofs, the cone of each, the narrow-member h'_ef and the fire, seismic and fatigue forms.
// The fixture's anchor: h_ef 100, c_cr,N 150, s_cr,N 300, k8 2, γ_Mcp = 1.0 · 1.5; C25/30.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/proofs/NachweisClassesPryout.h"
#include "tests/design/FailureModeFixture.h"

namespace korvant {
namespace {

using PryoutProofs = FailureModeFixture<TCalcEN1992_4_Mech>;

// N0_Rk,c = k1 · √f_ck · h_ef^1.5 / 1000 = 7.7 · 5 · 1000 / 1000 cracked, 11.0 · 5 uncracked.
constexpr double cN0Cracked = 38.5;
constexpr double cN0Uncracked = 55.0;

TEST_F(PryoutProofs, OneAnchorFarFromEdgesIsAGroupOfOne) {
  Member(0, 0, 10000, 10000, 500);
  PlateAnchor(5000, 5000, 20);
  struct Case {
    TBetonType concrete;
    double n0;
  };
  for (const Case& c : {Case{TBetonType::btGerissen, cN0Cracked}, Case{TBetonType::btUngerissen, cN0Uncracked}}) {
    input.FConcrete.FTyp = c.concrete;
    proofs.Clear();
    calc.CalcPryoutGroups(plate);
    calc.CalcPryoutAnchors(plate);
    // No alternating shear: no single-anchor record, one group record naming the anchor alone.
    EXPECT_EQ(calc.FNachweisPryoutDuebelList.Count(), 0);
    ASSERT_EQ(proofs.Count(), 1);
    const auto& p = dynamic_cast<const TNachweisPryoutGruppeEN1992_4_Mech&>(*proofs[0]);
    const auto& cone = *p.Betonausbruch();
    EXPECT_EQ(p.FMassgebendeDuebel, "1");
    EXPECT_DOUBLE_EQ(cone.Fhef, 100);
    EXPECT_DOUBLE_EQ(cone.Fscr_N, 300);
    EXPECT_DOUBLE_EQ(cone.Fccr_N, 150);
    EXPECT_NEAR(cone.FNrkc0, c.n0, 1e-9);
    // A_c,N = A0_c,N = 300² = 900 cm²; ψ_s,N, ψ_re,N, ψ_ec,N all 1.
    EXPECT_DOUBLE_EQ(cone.FAcn, 900);
    EXPECT_DOUBLE_EQ(cone.FAcn0, 900);
    EXPECT_DOUBLE_EQ(cone.FPsiecn, 1);
    EXPECT_NEAR(cone.FNrkc, c.n0, 1e-9);
    // V_Rk,cp = 2 · N_Rk,c; V_Rd = V_Rk,cp / 1.5; η = 20 · 100 / V_Rd: 38.961 % and 27.273 %.
    EXPECT_DOUBLE_EQ(p.k8(), 2);
    EXPECT_NEAR(p.FVrkcp, 2 * c.n0, 1e-9);
    EXPECT_DOUBLE_EQ(p.FGammaMcp, 1.5);
    EXPECT_TRUE(p.FIsCalcedGammaMcp);
    EXPECT_NEAR(p.FEta, 20 * 100 * 1.5 / (2 * c.n0), 1e-9);
    EXPECT_DOUBLE_EQ(p.FeV, 0);
  }
  ExpectNoNaN(proofs);
}

TEST_F(PryoutProofs, OpposingShearGivesSingleAnchorRecords) {
  // Two anchors 200 apart pushed in opposite directions (10 and −15 kN): each gets a record on
  // its share of A_c,N, the part of its 300 square nearer to it: 250 · 300 = 750 cm².
  // N_Rk,c = 38.5 · 750/900 = 32.0833; V_Rd = 2 · 32.0833 / 1.5 = 42.7778; η = 23.377 % and 35.065 %.
  input.FConcrete.FTyp = TBetonType::btGerissen;
  Member(0, 0, 10000, 10000, 500);
  PlateAnchor(5000, 5000, 10);
  PlateAnchor(5200, 5000, -15);
  calc.CalcPryoutGroups(plate);  // their common group alternates: no group record
  EXPECT_EQ(proofs.Count(), 0);
  calc.CalcPryoutAnchors(plate);
  ASSERT_EQ(calc.FNachweisPryoutDuebelList.Count(), 2);
  for (const TCustomNachweis* record : calc.FNachweisPryoutDuebelList.Items()) {
    const auto& p = dynamic_cast<const TNachweisPryoutDuebelEN1992_4_Mech&>(*record);
    EXPECT_DOUBLE_EQ(p.Betonausbruch()->FAcn, 750);
    EXPECT_NEAR(p.Betonausbruch()->FNrkc, 32.083333, 1e-5);
    EXPECT_DOUBLE_EQ(p.Betonausbruch()->FSmax, 200);
  }
  ASSERT_EQ(proofs.Count(), 1);
  const auto& decisive = dynamic_cast<const TNachweisPryoutDuebelEN1992_4_Mech&>(*proofs[0]);
  EXPECT_EQ(decisive.FDuebelNummer, 2);
  EXPECT_NEAR(decisive.FEta, 35.064935, 1e-5);
  EXPECT_NE(&decisive, calc.FNachweisPryoutDuebelList[1]);  // a copy

  // A group whose shear cancels is not executed.
  TNachweisPryoutGruppeEN1992_4_Mech group;
  plate[1].FVyiVy = -10;
  calc.CalcPryoutGroup(plate, group);
  EXPECT_FALSE(group.FNachweisGefuehrt);
  EXPECT_EQ(group.FEta, 0);

  // The next step empties the single-anchor list even when it makes no single proof.
  plate[1].FVyiVy = 10;
  calc.CalcPryoutAnchors(plate);
  EXPECT_EQ(calc.FNachweisPryoutDuebelList.Count(), 0);
  ExpectNoNaN(proofs);
}

TEST_F(PryoutProofs, ThreeCloseEdgesScaleTheEmbedmentDepth) {
  // A 200 wide member whose top edge is no real edge: the anchor at (100, 100) is 100 from three
  // edges, closer than c_cr,N = 150: h'_ef = 100 · max(100/150, 0) = 66.667, s_cr,N = 200,
  // c_cr,N = 100; N0_Rk,c = 7.7 · 5 · 66.667^1.5 / 1000 = 20.95675.
  input.FConcrete.FTyp = TBetonType::btGerissen;
  Member(0, 0, 200, 1000, 500, {false, false, true, false});
  PlateAnchor(100, 100, 5);
  calc.CalcPryoutGroups(plate);
  ASSERT_EQ(proofs.Count(), 1);
  const auto& cone = *dynamic_cast<const TNachweisPryoutGruppeEN1992_4_Mech&>(*proofs[0]).Betonausbruch();
  EXPECT_TRUE(cone.FSchmalesBauteil);
  EXPECT_DOUBLE_EQ(cone.FCmax, 100);
  EXPECT_NEAR(cone.Fhef, 66.666667, 1e-6);
  EXPECT_NEAR(cone.Fscr_N, 200, 1e-9);
  EXPECT_NEAR(cone.Fccr_N, 100, 1e-9);
  EXPECT_NEAR(cone.FNrkc0, 20.956746, 1e-5);

  // Two close edges: nothing is scaled.
  TCalcParameterMember& member = input.FGeometry.FMember;
  member.FEdges[1]->FIsInfinite = true;
  proofs.Clear();
  calc.CalcPryoutGroups(plate);
  ASSERT_EQ(proofs.Count(), 1);
  const auto& wide = *dynamic_cast<const TNachweisPryoutGruppeEN1992_4_Mech&>(*proofs[0]).Betonausbruch();
  EXPECT_FALSE(wide.FSchmalesBauteil);
  EXPECT_DOUBLE_EQ(wide.Fhef, 100);
  EXPECT_DOUBLE_EQ(wide.Fscr_N, 300);
}

TEST_F(PryoutProofs, FireTakesCrackedC20AndTheFireDistances) {
  // Uncracked C25/30 all the same: k1 7.7, f_ck 20: N0 = 7.7 · √20 · 1000 / 1000 = 34.43545;
  // R90 without approval values: N0_Rk,c,fi = min(1, 100/200) · N0 = 17.21772; s_cr,N,fi = 4 h_ef.
  // V_Rk,cp = 2 · 17.21772 = 34.43545, γ 1.0: η = 20 · 100 / 34.43545 = 58.07969 %.
  Member(0, 0, 10000, 10000, 500);
  PlateAnchor(5000, 5000, 20);
  input.FBelastung.FFire.FFeuerwiderstandsklasse = TFeuerwiderstandsklasseType::fwtR90;
  calc.CalcPryoutGroupsFire(plate);
  ASSERT_EQ(proofs.Count(), 1);
  const auto& p = dynamic_cast<const TNachweisPryoutGruppeFireEN1992_4_Mech&>(*proofs[0]);
  const auto& cone = *p.Betonausbruch();
  EXPECT_DOUBLE_EQ(cone.Fk1, 7.7);
  EXPECT_DOUBLE_EQ(cone.Ffck, 20);
  EXPECT_DOUBLE_EQ(cone.Fscr_N, 400);
  EXPECT_DOUBLE_EQ(cone.Fccr_N, 200);
  EXPECT_NEAR(cone.FNrkc0, 34.435447, 1e-5);
  EXPECT_NEAR(cone.FNrkc0fi, 17.217723, 1e-5);
  EXPECT_DOUBLE_EQ(p.FGammaMcp, 1.0);
  EXPECT_NEAR(p.FEta, 58.079688, 1e-5);

  // Single anchors under fire: the same cone on the anchor's share.
  PlateAnchor(9000, 5000, -20);
  proofs.Clear();
  calc.CalcPryoutAnchorsFire(plate);
  ASSERT_EQ(calc.FNachweisPryoutDuebelList.Count(), 2);
  ASSERT_EQ(proofs.Count(), 1);
  EXPECT_NEAR(proofs[0]->FEta, 58.079688, 1e-5);
  ExpectNoNaN(calc.FNachweisPryoutDuebelList);
}

TEST_F(PryoutProofs, SeismicK8AndDisplacementReduction) {
  Member(0, 0, 10000, 10000, 500);
  PlateAnchor(5000, 5000, 20);
  anchor.Seismic().FAlphaGap_Vcp_KeinLochspiel = 1;
  anchor.Seismic().FAlphaSeis_Vcp_Einzel = 0.5;
  anchor.Seismic().FDeltaVSeis_C2 = "6";
  input.FBelastung.FSeismic.FErdbebenVerfahren = TErdbebenVerfahrenType::evtTR045;
  struct Case {
    const char* name;
    TErdbebenLeistungskategorieType category;
    double k8seis;
    double k8;
    double reduction;
  };
  const Case cases[] = {
      {"C1 without k8,seis: k8 of the approval", TErdbebenLeistungskategorieType::elktC1, 0, 2, 1},
      {"C1 with k8,seis", TErdbebenLeistungskategorieType::elktC1, 2.5, 2.5, 1},
      {"C2, TR 045: 3 of 6 mm", TErdbebenLeistungskategorieType::elktC2, 2.5, 2, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input.FBelastung.FSeismic.FLeistungskategorie = c.category;
    anchor.Seismic().Fk8seis_C1 = c.k8seis;
    proofs.Clear();
    calc.CalcPryoutGroupsSeismic(plate);
    ASSERT_EQ(proofs.Count(), 1);
    const auto& p = dynamic_cast<const TNachweisPryoutGruppeSeismicEN1992_4_Mech&>(*proofs[0]);
    // Uncracked: N_Rk,c = 55.0; V_Rk,cp,eq = 0.5 · k8 · 55.0.
    EXPECT_DOUBLE_EQ(p.k8(), c.k8);
    EXPECT_NEAR(p.FVrkcpeq, 0.5 * c.k8 * cN0Uncracked, 1e-9);
    EXPECT_NEAR(p.FVrkcpeqred, c.reduction * 0.5 * c.k8 * cN0Uncracked, 1e-9);
    EXPECT_NEAR(p.FEta, 20 * 100 * 1.5 / (c.reduction * 0.5 * c.k8 * cN0Uncracked), 1e-9);
    EXPECT_EQ(p.FMassgebendeDuebel, "1");
  }
  EXPECT_FALSE(calc.HasError());
}

TEST_F(PryoutProofs, FatigueGroupCountsAsCracked) {
  // ΔV_Rk,cp = 0.5 · 2 · 38.5 (the fatigue group always takes cracked k1) = 38.5;
  // η = 1.0 · 20 · 100 · 1.5 / 38.5 = 77.922 %.
  Member(0, 0, 10000, 10000, 500);
  PlateAnchor(5000, 5000, 20);
  anchor.Fatique().FFactor_DeltaVRkcp0 = 0.5;
  anchor.Fatique().FGammaMcVfat = 1.5;
  calc.CalcPryoutGroupsFatigue(plate);
  ASSERT_EQ(proofs.Count(), 1);
  const auto& p = dynamic_cast<const TNachweisPryoutGruppeDynamicEN1992_4_Mech&>(*proofs[0]);
  EXPECT_DOUBLE_EQ(p.Betonausbruch()->Fk1, 7.7);
  EXPECT_NEAR(p.FDeltaVrkcp, 38.5, 1e-9);
  EXPECT_DOUBLE_EQ(p.FDeltaVek, 20);
  EXPECT_NEAR(p.FEta, 77.922078, 1e-5);
  EXPECT_FALSE(calc.HasError());
}

TEST_F(PryoutProofs, ZeroResistanceInEveryForm) {
  // No k8 in the approval: every step records utilisation 0, marks the run failed with a
  // message naming the proof, and the following steps still run.
  Member(0, 0, 10000, 10000, 500);
  PlateAnchor(5000, 5000, 20);
  PlateAnchor(5200, 5000, -20);
  anchor.FFactorPryout = 0;
  anchor.Fatique().FGammaMcVfat = 1.5;
  anchor.Seismic().FAlphaGap_Vcp_KeinLochspiel = 1;
  anchor.Seismic().FAlphaSeis_Vcp_Einzel = 1;
  calc.CalcPryoutAnchors(plate);
  calc.CalcPryoutAnchorsFire(plate);
  calc.CalcPryoutAnchorsSeismic(plate);
  calc.CalcPryoutAnchorsFatigue(plate);
  plate[1].FVyiVy = 20;
  calc.CalcPryoutGroups(plate);
  calc.CalcPryoutGroupsFire(plate);
  calc.CalcPryoutGroupsSeismic(plate);
  calc.CalcPryoutGroupsFatigue(plate);
  ASSERT_EQ(proofs.Count(), 8);
  for (const TCustomNachweis* record : proofs.Items()) {
    EXPECT_TRUE(record->FNachweisGefuehrt);
    EXPECT_EQ(record->FEta, 0);
  }
  EXPECT_TRUE(calc.HasError());
  const std::vector<std::string> expected = {
      "Fehler: Nachweis PryOut Dübel Widerstand = 0",          "Fehler: Nachweis PryOut Dübel Widerstand = 0",
      "Fehler: Nachweis PryOut Dübel Feuer Widerstand = 0",    "Fehler: Nachweis PryOut Dübel Feuer Widerstand = 0",
      "Fehler: Nachweis PryOut Dübel Seismic Widerstand = 0",  "Fehler: Nachweis PryOut Dübel Seismic Widerstand = 0",
      "Fehler: Nachweis PryOut Dübel Dynamic Widerstand = 0",  "Fehler: Nachweis PryOut Dübel Dynamic Widerstand = 0",
      "Fehler: Nachweis PryOut Gruppe Widerstand = 0",         "Fehler: Nachweis PryOut Gruppe Feuer Widerstand = 0",
      "Fehler: Nachweis PryOut Gruppe Seismic Widerstand = 0", "Fehler: Nachweis PryOut Gruppe Dynamic Widerstand = 0"};
  EXPECT_EQ(calc.Diagnostics(), expected);
  ExpectNoNaN(proofs);
}

}  // namespace
}  // namespace korvant
