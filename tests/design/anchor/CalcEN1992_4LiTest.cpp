// The column-shoe design (method Li): rows by edge distance with the annular-gap front row, the
// clipping of the row shear, groups along the edge, the narrow-member variants and the decisive
// edge of a combination.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/proofs/NachweisClassesEdge.h"
#include "tests/design/FailureModeFixture.h"

namespace korvant {
namespace {

using LiEdgeProofs = FailureModeFixture<TCalcEN1992_4_LI_Mech>;

// The anchor numbers of each row, "1, 2, 3" per row.
std::vector<std::string> LiRowTexts(const TSchnittkraftList& aRows) {
  std::vector<std::string> texts;
  for (const auto& row : aRows.FItems) texts.push_back(row->GetDuebelIndicesAsString());
  return texts;
}

TEST_F(LiEdgeProofs, RowsByEdgeDistanceWithAndWithoutAnnularGap) {
  // Three anchors at 100 (1, 2, 3) and two at 300 (4, 5).
  TSchnittkraefte& set = EdgeSet(0);
  for (int i = 0; i < 3; ++i) EdgeAnchor(set, 100, 200 + 200 * i, 1);
  for (int i = 0; i < 2; ++i) EdgeAnchor(set, 300, 300 + 200 * i, 1);
  set[1].FVollTragfaehig = false;

  struct Case {
    const char* name;
    bool gap;
    bool randnahOnly;
    int frontCount;  // anchors left at the front distance
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"no gap: one row per distance", false, false, 3, {"1, 2, 3", "1, 2, 3, 4, 5"}},
      {"gap: the load-bearing front anchors first", true, false, 3, {"1, 3", "1, 2, 3", "1, 2, 3, 4, 5"}},
      // Anchor 2 moved back to 200: two at the front, no all-anchor row at the front distance.
      {"gap, two at the front", true, false, 2, {"1, 3", "1, 2, 3", "1, 2, 3, 4, 5"}},
      {"near-edge cases: only the front row", true, true, 3, {"1, 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input.FGeometry.FAnchorGroup.FRingspalt = c.gap;
    set.FSKType.FForRandnahOnly = c.randnahOnly;
    set[1].FAbstandRand = c.frontCount == 3 ? 100 : 200;
    TSchnittkraftList rows;
    calc.GroupByEdgeDistance(set, rows);
    EXPECT_EQ(LiRowTexts(rows), c.rows);
    for (const auto& row : rows.FItems) {
      EXPECT_TRUE(row->OwnsObjects());
      EXPECT_EQ(row->FSKType.FEdgeIndex, 0);
    }
  }
}

TEST_F(LiEdgeProofs, EdgeDistancesWithinATenthOfAMillimetreAreOneRow) {
  struct Case {
    double second;
    std::size_t rows;
  };
  for (const Case& c : {Case{100.05, 1}, Case{100.2, 2}}) {
    TSchnittkraefte set;
    EdgeAnchor(set, 100.00, 0, 1);
    EdgeAnchor(set, c.second, 200, 1);
    TSchnittkraftList rows;
    calc.GroupByEdgeDistance(set, rows);
    EXPECT_EQ(rows.FItems.size(), c.rows) << c.second;
    // The last row holds both anchors either way.
    EXPECT_EQ(rows.FItems.back()->Count(), 2);
  }
  TSchnittkraefte empty;
  TSchnittkraftList rows;
  calc.GroupByEdgeDistance(empty, rows);
  EXPECT_EQ(rows.Count(), 0);
}

TEST_F(LiEdgeProofs, RowShearKeepsTheSideOfItsSum) {
  // Parallel shear +2 and −5 sums to −3: the positive part is dropped; a pull away from the
  // edge (−1) is always dropped. The source anchors stay as they were.
  TSchnittkraefte set;
  EdgeAnchor(set, 100, 0, -1, 2);
  EdgeAnchor(set, 100, 200, 4, -5);
  TSchnittkraftList rows;
  calc.GroupByEdgeDistance(set, rows);
  ASSERT_EQ(rows.Count(), 1);
  const TSchnittkraefte& row = rows[0];
  EXPECT_DOUBLE_EQ(row[0].FVparRand, 0);
  EXPECT_DOUBLE_EQ(row[0].FVsenkRand, 0);
  EXPECT_DOUBLE_EQ(row[1].FVparRand, -5);
  EXPECT_DOUBLE_EQ(row[1].FVsenkRand, 4);
  EXPECT_DOUBLE_EQ(set[0].FVparRand, 2);
  // A sum of exactly 0 counts as the positive side.
  set[1].FVparRand = -2;
  TSchnittkraftList balanced;
  calc.GroupByEdgeDistance(set, balanced);
  EXPECT_DOUBLE_EQ(balanced[0][0].FVparRand, 2);
  EXPECT_DOUBLE_EQ(balanced[0][1].FVparRand, 0);
}

TEST_F(LiEdgeProofs, GroupsAlongTheEdgeAndTheDecisiveEdge) {
  // Edge 0: anchors at 200 and 1200 along it, c1 100: the widths 150 each side do not meet, two
  // groups of one anchor, each as the single anchor of the hand calculation (η 72.13 % at 10 kN).
  // Edge 1: one anchor with 5 kN, η 36.06 %.
  Member(0, 0, 2000, 2000, 300);
  TSchnittkraefte& bottom = EdgeSet(0);
  EdgeAnchor(bottom, 100, 200, 10);
  EdgeAnchor(bottom, 100, 1200, 5);
  EdgeAnchor(EdgeSet(1), 100, 1000, 5);
  calc.CalcEdgeFailure(forces);
  ASSERT_EQ(edgeProofs.Count(), 3);
  EXPECT_EQ(dynamic_cast<TCustomNachweisBetonkantenbruch&>(*edgeProofs[0]).FMassgebendeDuebel, "1");
  EXPECT_EQ(dynamic_cast<TCustomNachweisBetonkantenbruch&>(*edgeProofs[1]).FMassgebendeDuebel, "2");
  EXPECT_EQ(dynamic_cast<TCustomNachweisBetonkantenbruch&>(*edgeProofs[2]).FEdgeIndex, 1);
  ASSERT_EQ(proofs.Count(), 1);
  const auto& decisive = dynamic_cast<const TNachweisBetonkantenbruchEN1992_4_Mech&>(*proofs[0]);
  EXPECT_NEAR(decisive.FEta, 72.12968, 1e-4);
  EXPECT_EQ(decisive.FVollTragendeDuebel, "1, 2");
  EXPECT_EQ(decisive.FEdgeIndex, 0);
  EXPECT_NEAR(edgeProofs[2]->FEta, 36.06484, 1e-4);

  // Brought within 3 · 100 of each other the two anchors form one group.
  bottom[1].FAbstandP1 = 450;
  edgeProofs.Clear();
  proofs.Clear();
  calc.CalcEdgeFailure(forces);
  ASSERT_EQ(edgeProofs.Count(), 2);
  EXPECT_EQ(dynamic_cast<TCustomNachweisBetonkantenbruch&>(*edgeProofs[0]).FMassgebendeDuebel, "1, 2");
  ExpectNoNaN(edgeProofs);
}

TEST_F(LiEdgeProofs, NarrowMemberKeepsTheSmallerOfC1AndReducedC1) {
  // The narrow member of the base test: c1 = 200, c'1 = 80.
  Member(0, 0, 330, 2000, 120);
  TSchnittkraefte& set = EdgeSet(0);
  EdgeAnchor(set, 200, 90, 5);
  EdgeAnchor(set, 200, 240, 5);
  set[0].Fx = 90;
  set[1].Fx = 240;
  calc.CalcEdgeFailure(forces);
  ASSERT_EQ(edgeProofs.Count(), 1);
  const auto& kept = dynamic_cast<const TNachweisBetonkantenbruchEN1992_4_Mech&>(*edgeProofs[0]);

  // Both variants by hand through the row steps.
  TNachweisBetonkantenbruchEN1992_4_Mech withC1, withReduced;
  TSchnittkraftList rows;
  calc.GroupByEdgeDistance(set, rows);
  for (auto* record : {&withC1, &withReduced}) calc.CalcEdgeRowGeometry(rows[0], *record);
  calc.CalcEdgeStatic(rows[0], withC1, 200);
  calc.CalcEdgeStatic(rows[0], withReduced, 80);
  ASSERT_NE(withC1.FEta, withReduced.FEta);
  const bool reducedWins = withReduced.FEta < withC1.FEta;
  EXPECT_DOUBLE_EQ(kept.FEta, std::min(withC1.FEta, withReduced.FEta));
  EXPECT_EQ(kept.FIsSchmalesBauteil, reducedWins);
  EXPECT_DOUBLE_EQ(kept.FAcv0, reducedWins ? 288 : 1800);
  EXPECT_DOUBLE_EQ(proofs[0]->FEta, kept.FEta);
}

TEST_F(LiEdgeProofs, FireSeismicFatigueAndZeroResistances) {
  Member(0, 0, 2000, 2000, 300);
  EdgeAnchor(EdgeSet(0), 100, 1000, 1);
  input.FGeometry.FAnchorGroup.FPoints.NewPoint(1000, 100, false, 0);
  anchor.Seismic().FAlphaGap_Vc_KeinLochspiel = 1;
  anchor.Seismic().FAlphaSeis_Vc_Einzel = 1;
  anchor.Fatique().FFactor_DeltaVRkc0 = 0.5;
  anchor.Fatique().FGammaMcVfat = 1.5;
  input.FBelastung.FFire.FFeuerwiderstandsklasse = TFeuerwiderstandsklasseType::fwtR120;
  calc.CalcEdgeFailureFire(forces);
  calc.CalcEdgeFailureSeismic(forces);
  calc.CalcEdgeFailureFatigue(forces);
  ASSERT_EQ(proofs.Count(), 3);
  // Fire: 0.20 · 13.17528 (k9 1.7, f_ck 20), γ 1.0; seismic as static (α 1); fatigue with
  // 0.5 · V_Rk,c and γ 1.5.
  EXPECT_NEAR(proofs[0]->FEta, 100 / (0.2 * 13.175282), 1e-4);
  EXPECT_NEAR(proofs[1]->FEta, 100 * 1.5 / 20.795877, 1e-4);
  EXPECT_NEAR(proofs[2]->FEta, 100 * 1.5 / (0.5 * 20.795877), 1e-4);
  EXPECT_FALSE(calc.HasError());

  // Zero resistances go the static way in every variant: utilisation 0, error flag, message.
  anchor.Seismic().FAlphaSeis_Vc_Einzel = 0;
  anchor.Fatique().FFactor_DeltaVRkc0 = 0;
  anchor.FGammaInst_V = 0;
  proofs.Clear();
  calc.CalcEdgeFailure(forces);
  calc.CalcEdgeFailureSeismic(forces);
  calc.CalcEdgeFailureFatigue(forces);
  ASSERT_EQ(proofs.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(proofs[i]->FEta, 0);
  EXPECT_TRUE(calc.HasError());
  EXPECT_EQ(calc.Diagnostics(), (std::vector<std::string>{"Fehler: Nachweis Betonkantenbruch Widerstand = 0",
                                                          "Fehler: Nachweis Betonkantenbruch Seismic Widerstand = 0",
                                                          "Fehler: Nachweis Betonkantenbruch Widerstand = 0"}));
  ExpectNoNaN(proofs);
  ExpectNoNaN(edgeProofs);
}

}  // namespace
}  // namespace korvant
