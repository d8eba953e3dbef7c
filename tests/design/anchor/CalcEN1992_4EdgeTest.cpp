// Concrete edge failure of mechanical anchors (EN 1992-4 7.2.2.5): row geometry, omission, row
// shear, the resistance (7.40)–(7.48) and the static, fire, seismic and fatigue proofs. Expected
// values are worked by hand from the fixture's anchor (d_nom 12, l_f = h_ef = 100, γ_inst 1.0).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "design/proofs/NachweisClassesEdge.h"
#include "tests/design/FailureModeFixture.h"

namespace korvant {
namespace {

using EdgeProofs = FailureModeFixture<TCalcEN1992_4_Mech>;

// V0_Rk,c of (7.41) for d_nom 12, l_f 100, c1 100: α = 0.1 · (100/100)^0.5 = 0.1,
// β = 0.1 · (12/100)^0.2 = 0.0654389; 12^0.1 = 1.282089, 100^β = 1.351695,
// V0 = k9 · 1.282089 · 1.351695 · √f_ck · 100^1.5 / 1000.
constexpr double cV0Uncracked = 20.795877;  // k9 2.4, f_ck 25
constexpr double cV0Cracked = 14.730413;    // k9 1.7, f_ck 25
constexpr double cV0Fire = 13.175282;       // k9 1.7, f_ck 20

TEST_F(EdgeProofs, SingleAnchorFarFromCornersByHand) {
  // Edge 0 is 2000 long; the anchor stands 1000 along it, 100 in front: c2 = 1000 both ways.
  Member(0, 0, 2000, 2000, 300);
  EdgeAnchor(EdgeSet(0), 100, 1000, 10);
  calc.CalcEdgeFailure(forces);
  ASSERT_EQ(edgeProofs.Count(), 1);
  ASSERT_EQ(proofs.Count(), 1);
  auto& p = dynamic_cast<TNachweisBetonkantenbruchEN1992_4_Mech&>(*proofs[0]);
  EXPECT_NE(&p, edgeProofs[0]);  // the decisive record is a copy
  EXPECT_DOUBLE_EQ(p.Fc1, 100);
  EXPECT_DOUBLE_EQ(p.Fc1_, 100);
  EXPECT_DOUBLE_EQ(p.Fc2, 1000);
  EXPECT_DOUBLE_EQ(p.Fdnom, 12);
  EXPECT_NEAR(p.Falpha, 0.1, 1e-12);
  EXPECT_NEAR(p.Fbeta, 0.0654389, 1e-7);
  EXPECT_DOUBLE_EQ(p.Fk1, 2.4);
  EXPECT_NEAR(p.FVrkc0, cV0Uncracked, 1e-5);
  // A_c,V = 3 c1 · 1.5 c1 = 450 cm² = A0_c,V = 4.5 c1²; ψ_s,V = min(1, 0.7 + 0.3 · 1000/150) = 1;
  // ψ_h,V = max(1, (150/300)^0.5) = 1; shear straight at the edge: α_V = 0, ψ_α,V = 1, e_V = 0.
  EXPECT_DOUBLE_EQ(p.FAcv, 450);
  EXPECT_DOUBLE_EQ(p.FAcv0, 450);
  EXPECT_DOUBLE_EQ(p.FPsisv, 1);
  EXPECT_DOUBLE_EQ(p.FPsihv, 1);
  EXPECT_DOUBLE_EQ(p.FPsiav, 1);
  EXPECT_DOUBLE_EQ(p.FPsiecv, 1);
  EXPECT_DOUBLE_EQ(p.FPsirev, 1);
  EXPECT_NEAR(p.FVrkc, cV0Uncracked, 1e-5);
  // γ_Mc = γ_inst · 1.5 = 1.5: V_Rd = 13.86392, η = 10 · 100 / 13.86392 = 72.1297 %.
  EXPECT_DOUBLE_EQ(p.FGammaMc, 1.5);
  EXPECT_TRUE(p.FIsCalcedGammaMcV);
  EXPECT_NEAR(p.FCapacity, 13.863918, 1e-5);
  EXPECT_NEAR(p.FEta, 72.12968, 1e-4);
  EXPECT_EQ(p.FMassgebendeDuebel, "1");
  EXPECT_EQ(p.FVollTragendeDuebel, "1");
  EXPECT_EQ(p.FEdgeIndex, 0);

  // Cracked concrete: k9 = 1.7, η = 10 · 100 · 1.5 / 14.73041 = 101.830 %.
  proofs.Clear();
  edgeProofs.Clear();
  input.FConcrete.FTyp = TBetonType::btGerissen;
  calc.CalcEdgeFailure(forces);
  ASSERT_EQ(proofs.Count(), 1);
  EXPECT_NEAR(proofs[0]->FEta, 101.83014, 1e-4);
  EXPECT_FALSE(calc.HasError());
  ExpectNoNaN(proofs);
}

TEST_F(EdgeProofs, ThicknessCornerAndEccentricityFactors) {
  // c1 = 100 in a 100 thick member, 60 from the corner: A_c,V = (60 + 150) · min(150, 100) = 210 cm²;
  // ψ_s,V = 0.7 + 0.3 · 60 / 150 = 0.82; ψ_h,V = (150/100)^0.5 = 1.224745.
  Member(0, 0, 2000, 2000, 100);
  TSchnittkraefte& set = EdgeSet(0);
  EdgeAnchor(set, 100, 60, 10);
  calc.CalcEdgeFailure(forces);
  ASSERT_EQ(proofs.Count(), 1);
  const auto& p = dynamic_cast<const TCustomNachweisBetonkantenbruch&>(*proofs[0]);
  EXPECT_DOUBLE_EQ(p.Fc2, 60);
  EXPECT_DOUBLE_EQ(p.FAcv, 210);
  EXPECT_NEAR(p.FPsisv, 0.82, 1e-12);
  EXPECT_NEAR(p.FPsihv, 1.2247449, 1e-7);
  EXPECT_NEAR(p.FVrkc, cV0Uncracked * 210 / 450 * 0.82 * 1.2247449, 1e-5);

  // (7.47): two anchors 200 apart at c = 100, only the left one loaded (10 kN towards the edge).
  // Centroid along the edge at 700, load line at 600: e_V = 100, ψ_ec,V = 1 / (1 + 200/300) = 0.6.
  TCustomNachweisBetonkantenbruch record;
  TSchnittkraefte row;
  row.Add()->FAbstandRand = 100;
  row[0].FAbstandP1 = 600;
  row[0].FVsenkRand = 10;
  row.Add()->FAbstandRand = 100;
  row[1].FAbstandP1 = 800;
  EXPECT_NEAR(TCalcEN1992_4_Mech::CalcPsiEcV(row, record, 100), 0.6, 1e-12);
  EXPECT_DOUBLE_EQ(record.FeV, 100);
  // A parallel load at the centroid's depth leaves the resultant through the centroid.
  row[0].FVsenkRand = 0;
  row[0].FVparRand = 5;
  row[1].FVparRand = 5;
  EXPECT_DOUBLE_EQ(TCalcEN1992_4_Mech::CalcPsiEcV(row, record, 100), 1);
  EXPECT_DOUBLE_EQ(record.FeV, 0);
}

TEST_F(EdgeProofs, OmittedFarFromEveryEdge) {
  // h_ef 60, d_nom 10: a row of at most 4 anchors needs no proof when c1 and both c2 ≥ 600.
  calc.FEinschraubtiefe = 60;
  anchor.FNenndurchmesser = 10;
  struct Case {
    const char* name;
    double c1;
    int anchors;
    bool infiniteSides;
    int records;
  };
  const Case cases[] = {
      {"single at 80, no corners", 80, 1, true, 1},
      {"single at 700 from every edge", 700, 1, false, 0},
      {"four at 700", 700, 4, false, 0},
      {"five at 700", 700, 5, false, 1},
      {"exactly 10 h_ef = 60 d_nom counts as far", 600, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input.FGeometry.FMember.FPoints.Clear();
    input.FGeometry.FMember.FEdges.Clear();
    forces.FItems.clear();
    edgeProofs.Clear();
    proofs.Clear();
    // Edge 0 is 4000 long; the anchors stand 100 apart from 1400 on.
    Member(0, 0, 4000, 4000, 2000, {false, c.infiniteSides, false, c.infiniteSides});
    TSchnittkraefte& set = EdgeSet(0);
    for (int i = 0; i < c.anchors; ++i) EdgeAnchor(set, c.c1, 1400 + 100 * i, 1);
    calc.CalcEdgeFailure(forces);
    EXPECT_EQ(edgeProofs.Count(), c.records);
    EXPECT_EQ(proofs.Count(), c.records);
  }
}

TEST_F(EdgeProofs, RowsBehindTheFrontRow) {
  // Anchor 1 at 50, anchor 2 behind it at 150, both 500 along the edge.
  Member(0, 0, 2000, 2000, 300);
  TSchnittkraefte& set = EdgeSet(0);
  EdgeAnchor(set, 50, 500, 4);
  EdgeAnchor(set, 150, 500, 6);
  // Without a slot only the front row is proved; it takes the shear of the anchor behind it.
  calc.CalcEdgeFailure(forces);
  ASSERT_EQ(edgeProofs.Count(), 1);
  auto* front = dynamic_cast<TCustomNachweisBetonkantenbruch*>(edgeProofs[0]);
  EXPECT_DOUBLE_EQ(front->Fc1, 50);
  EXPECT_DOUBLE_EQ(front->FVsd, 10);
  EXPECT_EQ(front->FMassgebendeDuebel, "1");

  // A slot across the edge in the front row: a second row up to 150 with both anchors, and
  // no row takes the shear of another.
  edgeProofs.Clear();
  proofs.Clear();
  set[0].FIsSlottedHoleVertical = true;
  calc.CalcEdgeFailure(forces);
  ASSERT_EQ(edgeProofs.Count(), 2);
  front = dynamic_cast<TCustomNachweisBetonkantenbruch*>(edgeProofs[0]);
  auto* both = dynamic_cast<TCustomNachweisBetonkantenbruch*>(edgeProofs[1]);
  EXPECT_DOUBLE_EQ(front->FVsd, 4);
  EXPECT_DOUBLE_EQ(both->Fc1, 150);
  EXPECT_DOUBLE_EQ(both->FVsd, 10);
  EXPECT_EQ(both->FMassgebendeDuebel, "1, 2");
  ASSERT_EQ(proofs.Count(), 1);
  EXPECT_DOUBLE_EQ(proofs[0]->FEta, std::max(front->FEta, both->FEta));
  ExpectNoNaN(edgeProofs);
}

TEST_F(EdgeProofs, RowShearDirections) {
  TCustomNachweisBetonkantenbruch record;
  TSchnittkraefte row;
  TSchnittkraft& a = *row.Add();
  a.FDuebelIndex = 7;
  a.FVparRand = 3;
  // Shear only along the edge (the pull away from it already dropped): α_V = 90°, ψ_α,V = 2.
  TCalcEN1992_4_Mech::CalcEdgeRowShear(row, record);
  EXPECT_DOUBLE_EQ(record.FalphaV, std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(record.FVsd, 3);
  EXPECT_NEAR(calc.GetPsiAlphaV(record.FalphaV), 2.0, 1e-12);
  EXPECT_EQ(record.FNumberOfAlternatingLoadAnchor, -1);
  // Two anchors, the second pushed towards the edge: the first takes none and is named.
  TSchnittkraft& b = *row.Add();
  b.FDuebelIndex = 8;
  b.FVsenkRand = 4;
  TCalcEN1992_4_Mech::CalcEdgeRowShear(row, record);
  EXPECT_EQ(record.FNumberOfAlternatingLoadAnchor, 7);
  EXPECT_NEAR(record.FalphaV, std::atan(3.0 / 4.0), 1e-12);
  EXPECT_DOUBLE_EQ(record.FVsd, 5);

  // Through the whole step: the anchor pulled away from the edge keeps only its parallel part.
  Member(0, 0, 2000, 2000, 300);
  EdgeAnchor(EdgeSet(0), 100, 1000, -5, 3);
  calc.CalcEdgeFailure(forces);
  ASSERT_EQ(proofs.Count(), 1);
  const auto& p = dynamic_cast<const TCustomNachweisBetonkantenbruch&>(*proofs[0]);
  EXPECT_DOUBLE_EQ(p.FVsd, 3);
  EXPECT_NEAR(p.FPsiav, 2.0, 1e-12);
}

TEST_F(EdgeProofs, NarrowThinMember) {
  // Edge 0 is 330 long; two anchors 150 apart at 90 and 240 along it, c1 = 200, h = 120: the
  // failure widths (300 each side) pass both corners and 1.5 · 200 > 120.
  // c'1 = max(90/1.5, 120/1.5, 150/3) = max(60, 80, 50) = 80; A0_c,V = 4.5 · 80² = 288 cm².
  Member(0, 0, 330, 2000, 120);
  TSchnittkraefte& set = EdgeSet(0);
  EdgeAnchor(set, 200, 90, 5);
  EdgeAnchor(set, 200, 240, 5);
  set[0].Fx = 90;
  set[0].Fy = 200;
  set[1].Fx = 240;
  set[1].Fy = 200;
  calc.CalcEdgeFailure(forces);
  ASSERT_EQ(proofs.Count(), 1);
  const auto& p = dynamic_cast<const TCustomNachweisBetonkantenbruch&>(*proofs[0]);
  EXPECT_TRUE(p.FIsSchmalesBauteil);
  EXPECT_DOUBLE_EQ(p.Fc1, 200);
  EXPECT_DOUBLE_EQ(p.Fc1_, 80);
  EXPECT_DOUBLE_EQ(p.Fc2, 90);
  EXPECT_DOUBLE_EQ(p.FAcv0, 288);
  // A_c,V keeps the anchors' own edge distance: 330 · min(300, 120) = 396 cm².
  EXPECT_DOUBLE_EQ(p.FAcv, 396);
  ExpectNoNaN(proofs);
}

TEST_F(EdgeProofs, FireFactorsByResistanceClass) {
  // Under fire k9 = 1.7 and f_ck = 20 whatever the concrete; V0_Rk,c,fi = 0.25 V0 up to R90,
  // 0.20 V0 from R120 on; γ = 1.0.
  input.FConcrete.FFck = 30;
  Member(0, 0, 2000, 2000, 300);
  EdgeAnchor(EdgeSet(0), 100, 1000, 1);
  struct Case {
    TFeuerwiderstandsklasseType fireClass;
    double factor;
    bool r120;
  };
  for (const Case& c : {Case{TFeuerwiderstandsklasseType::fwtR90, 0.25, false},
                        Case{TFeuerwiderstandsklasseType::fwtR120, 0.20, true}}) {
    input.FBelastung.FFire.FFeuerwiderstandsklasse = c.fireClass;
    proofs.Clear();
    edgeProofs.Clear();
    calc.CalcEdgeFailureFire(forces);
    ASSERT_EQ(proofs.Count(), 1);
    const auto& p = dynamic_cast<const TNachweisBetonkantenbruchFireEN1992_4_Mech&>(*proofs[0]);
    EXPECT_DOUBLE_EQ(p.Fk1, 1.7);
    EXPECT_DOUBLE_EQ(p.Ffck, 20);
    EXPECT_NEAR(p.FVrkc0, cV0Fire, 1e-5);
    EXPECT_NEAR(p.FVrkc0fi, cV0Fire * c.factor, 1e-5);
    EXPECT_NEAR(p.FVrkc, cV0Fire * c.factor, 1e-5);
    EXPECT_EQ(p.FfwtR120, c.r120);
    EXPECT_DOUBLE_EQ(p.FGammaMc, 1.0);
    EXPECT_NEAR(p.FEta, 100 / (cV0Fire * c.factor), 1e-4);
    EXPECT_TRUE(p.FNachweisGefuehrt);
  }
}

TEST_F(EdgeProofs, SeismicReductionAndZeroResistance) {
  Member(0, 0, 2000, 2000, 300);
  EdgeAnchor(EdgeSet(0), 100, 1000, 5);
  input.FGeometry.FAnchorGroup.FPoints.NewPoint(1000, 100, false, 0);
  anchor.Seismic().FAlphaGap_Vc_KeinLochspiel = 0.5;
  anchor.Seismic().FAlphaSeis_Vc_Einzel = 0.8;
  anchor.Seismic().FDeltaVSeis_C2 = "6";
  // V_Rk,c,eq = 0.5 · 0.8 · 20.79588 = 8.31835.
  const double eq = 0.4 * cV0Uncracked;
  struct Case {
    TErdbebenLeistungskategorieType category;
    TErdbebenVerfahrenType method;
    double reduced;
  };
  const Case cases[] = {
      {TErdbebenLeistungskategorieType::elktC1, TErdbebenVerfahrenType::evtTR045, eq},
      {TErdbebenLeistungskategorieType::elktC2, TErdbebenVerfahrenType::evtETA, eq},        // δ_req = δ_eq
      {TErdbebenLeistungskategorieType::elktC2, TErdbebenVerfahrenType::evtTR045, eq / 2},  // 3 / 6 mm
  };
  for (const Case& c : cases) {
    input.FBelastung.FSeismic.FLeistungskategorie = c.category;
    input.FBelastung.FSeismic.FErdbebenVerfahren = c.method;
    proofs.Clear();
    edgeProofs.Clear();
    calc.CalcEdgeFailureSeismic(forces);
    ASSERT_EQ(proofs.Count(), 1);
    const auto& p = dynamic_cast<const TNachweisBetonkantenbruchSeismicEN1992_4_Mech&>(*proofs[0]);
    EXPECT_NEAR(p.FVrkceq, eq, 1e-5);
    EXPECT_NEAR(p.FVRkcred, c.reduced, 1e-5);
    EXPECT_NEAR(p.FEta, 5 * 100 * 1.5 / c.reduced, 1e-4);
  }
  EXPECT_FALSE(calc.HasError());

  // No α_seis for the anchor: the record shows utilisation 0, the run is marked failed with a
  // message, and the next proof still runs.
  anchor.Seismic().FAlphaSeis_Vc_Einzel = 0;
  proofs.Clear();
  edgeProofs.Clear();
  calc.CalcEdgeFailureSeismic(forces);
  ASSERT_EQ(proofs.Count(), 1);
  EXPECT_EQ(proofs[0]->FEta, 0);
  EXPECT_TRUE(calc.HasError());
  ASSERT_EQ(calc.Diagnostics().size(), 1u);
  EXPECT_EQ(calc.Diagnostics()[0], "Fehler: Nachweis Betonkantenbruch Widerstand = 0");
  calc.CalcEdgeFailure(forces);
  EXPECT_EQ(proofs.Count(), 2);
  ExpectNoNaN(proofs);
}

TEST_F(EdgeProofs, FatigueAndZeroPartialFactors) {
  Member(0, 0, 2000, 2000, 300);
  EdgeAnchor(EdgeSet(0), 100, 1000, 2);
  anchor.Fatique().FFactor_DeltaVRkc0 = 0.5;
  anchor.Fatique().FGammaMcVfat = 1.5;
  // ΔV_Rk,c = 0.5 · 20.79588 = 10.39794; η = 1.0 · 2 · 100 · 1.5 / 10.39794 = 28.8519 %.
  calc.CalcEdgeFailureFatigue(forces);
  ASSERT_EQ(proofs.Count(), 1);
  const auto& p = dynamic_cast<const TNachweisBetonkantenbruchDynamicEN1992_4_Mech&>(*proofs[0]);
  EXPECT_NEAR(p.FDeltaVRkc, 0.5 * cV0Uncracked, 1e-5);
  EXPECT_DOUBLE_EQ(p.FDeltaVek, 2);
  EXPECT_DOUBLE_EQ(p.FGammaFfat, 1);
  EXPECT_NEAR(p.FEta, 28.85186, 1e-4);
  EXPECT_FALSE(calc.HasError());

  // No fatigue factor in the approval, and no γ_inst for the static proof: utilisation 0 and
  // a failed run, never a division by zero.
  anchor.Fatique().FFactor_DeltaVRkc0 = 0;
  anchor.FGammaInst_V = 0;
  proofs.Clear();
  calc.CalcEdgeFailureFatigue(forces);
  calc.CalcEdgeFailure(forces);
  ASSERT_EQ(proofs.Count(), 2);
  EXPECT_EQ(proofs[0]->FEta, 0);
  EXPECT_EQ(proofs[1]->FEta, 0);
  EXPECT_TRUE(calc.HasError());
  EXPECT_EQ(calc.Diagnostics().size(), 2u);
  ExpectNoNaN(edgeProofs);
  ExpectNoNaN(proofs);
}

TEST_F(EdgeProofs, AnchorOnTheEdgeHasNoResistance) {
  // c1 = 0 would divide by zero in α, A0_c,V and ψ_ec,V: every variant reports a zero resistance.
  Member(0, 0, 2000, 2000, 300);
  EdgeAnchor(EdgeSet(0), 0, 1000, 5, 1);
  calc.CalcEdgeFailure(forces);
  calc.CalcEdgeFailureFire(forces);
  calc.CalcEdgeFailureFatigue(forces);
  ASSERT_EQ(proofs.Count(), 3);
  for (const TCustomNachweis* record : proofs.Items()) EXPECT_EQ(record->FEta, 0);
  EXPECT_TRUE(calc.HasError());
  ExpectNoNaN(proofs);
  ExpectNoNaN(edgeProofs);
}

TEST_F(EdgeProofs, NothingToProve) {
  Member(0, 0, 2000, 2000, 300);
  // A set of the whole group is no edge set; an edge set without shear has no row.
  TSchnittkraefte* whole = forces.Add();
  whole->Add()->FVyiVy = 5;
  EdgeAnchor(EdgeSet(1), 100, 500, 0);
  calc.CalcEdgeFailure(forces);
  calc.CalcEdgeFailureFire(forces);
  calc.CalcEdgeFailureSeismic(forces);
  calc.CalcEdgeFailureFatigue(forces);
  EXPECT_EQ(proofs.Count(), 0);
  EXPECT_EQ(edgeProofs.Count(), 0);
  EXPECT_FALSE(calc.HasError());
}

}  // namespace
}  // namespace korvant
