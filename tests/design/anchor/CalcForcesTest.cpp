// The force calculation end to end: a free layout under tension, bending and shear with its edge
// sets, the profile angle, the failure codes in their order, the screw-anchor shear search.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/anchor/CalcForces.h"

using namespace korvant;

namespace {

// A 300 × 300 mm plate centred on the origin on a member 1000 × 1000 mm (counter-clockwise,
// all four edges real), Es/Ecm = 7, anchors at the corners of a square of side 2·a.
struct TForcesFixture {
  TCalcParameterForces parameter;
  TCalcDuebelForces anchor;
  TDuebelResult result;
  TCalcForces forces;

  explicit TForcesFixture(double a = 100, double aCoreDiameter = 10) {
    auto& g = parameter.FGeometry;
    for (auto [x, y] : {std::pair{-150.0, -150.0}, {150.0, -150.0}, {150.0, 150.0}, {-150.0, 150.0}})
      g.FAnchorPlate.FPoints.NewPoint(x, y);
    for (auto [x, y] : {std::pair{-a, -a}, {a, -a}, {a, a}, {-a, a}}) g.FAnchorGroup.FPoints.NewPoint(x, y, false, 0);
    for (auto [x, y] : {std::pair{-500.0, -500.0}, {500.0, -500.0}, {500.0, 500.0}, {-500.0, 500.0}})
      g.FMember.FPoints.NewPoint(x, y);
    for (int i = 0; i < 4; ++i) g.FMember.FEdges.New(i, (i + 1) % 4, false);
    parameter.FEs = 210000;
    parameter.FEcm = 30000;
    anchor.FCoreDiameter = aCoreDiameter;
  }
  TLastKombination& AddLoad(double N, double Vy, double Vz, double Mx, double My, double Mz) {
    TLastKombination* k = result.FLastkombinationen.NewLastkombination();
    k->Init(N, Vy, Vz, Mx, My, Mz, TLoadKind::lkNone, DuebelTypes::TLoadType::ltNormal, 1, 1.0, false, 1.0, false,
            1.0, false, 1.0, false);
    return *k;
  }
  bool Calc() { return forces.Calc(parameter, anchor, result); }
  void SetStandOff() { parameter.FGeometry.FAnchorGroup.FDuebelBiegung = TDuebelBiegungType::dbtAbstandOhneKlemmung; }
};

std::vector<TDuebelPlausibilityType> Codes(const TDuebelResult& aResult) {
  std::vector<TDuebelPlausibilityType> codes;
  for (const auto& item : aResult.FPlausibilityList.FItems) {
    EXPECT_EQ(item->FSeverity, TSeverityType::Error);
    codes.push_back(item->FType);
  }
  return codes;
}

}  // namespace

TEST(CalcForces, CentricTensionAndShearWithTheEdgeSets) {
  TForcesFixture f;
  TLastKombination& k = f.AddLoad(40, 8, 0, 0, 0, 0);
  ASSERT_TRUE(f.Calc());
  ASSERT_EQ(k.FLastfallResultList.Count(), 1);
  const TSchnittkraftList& sets = k.FLastfallResultList[0].FSchnittkraftList;
  // The whole group, then the edges the shear concerns: x = 500 (shear towards it) and the two
  // edges it runs along; the edge x = −500 (shear pointing away, nothing along it) is dropped.
  ASSERT_EQ(sets.Count(), 4);
  const TSchnittkraefte& all = sets[0];
  EXPECT_EQ(all.FSKType.FSKNachweisType, TSKNachweisType::skDefault);
  EXPECT_EQ(all.FSKType.FEdgeIndex, -1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(all[i].FN, 10, 1e-6);
    EXPECT_NEAR(all[i].FN_sus, 10, 1e-6);
    EXPECT_DOUBLE_EQ(all[i].FVyiVy, 2);
    EXPECT_EQ(all[i].FDuebelIndex, i + 1);
  }
  EXPECT_DOUBLE_EQ(all[2].Fx, 100);
  EXPECT_FALSE(all.FHasSchwerpunktDruck);
  EXPECT_TRUE(all.FHasSchwerpunktZug);
  EXPECT_NEAR(all.BetonKraft(), 0, 1e-6);
  const int edges[] = {0, 1, 2};
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(sets[i].FSKType.FSKNachweisType, TSKNachweisType::skEdge);
    EXPECT_EQ(sets[i].FSKType.FEdgeIndex, edges[i - 1]);
    EXPECT_TRUE(sets[i][0].FVollTragfaehig);
  }
  // Edge 1 (x = 500, upwards): 2 kN towards it, anchor 2 at 400 mm from it, 600 mm along it.
  EXPECT_DOUBLE_EQ(sets[2][1].FVsenkRand, 2);
  EXPECT_DOUBLE_EQ(sets[2][1].FAbstandRand, 400);
  EXPECT_DOUBLE_EQ(sets[2][2].FAbstandP1, 600);
  // Edge 0 (y = −500, to the right): the shear runs along it.
  EXPECT_DOUBLE_EQ(sets[1][0].FVparRand, 2);
  EXPECT_DOUBLE_EQ(sets[1][0].FVsenkRand, 0);
}

// Pure moment My = 20 kNm (+y in tension) on the plate: the two upper anchors take it, the
// concrete under the lower edge the compression; Σ anchor forces − N is the concrete force.
TEST(CalcForces, BendingGivesTheCompressionBlockAndTheNeutralLine) {
  TForcesFixture f(100, 16);
  TLastKombination& k = f.AddLoad(0, 0, 0, 0, 20, 0);
  ASSERT_TRUE(f.Calc());
  const TSchnittkraefte& all = k.FLastfallResultList[0].FSchnittkraftList[0];
  EXPECT_NEAR(all[2].FN, all[3].FN, 1e-9);
  EXPECT_GT(all[2].FN, 0);
  EXPECT_LE(all[0].FN, 0);
  EXPECT_NEAR(all.BetonKraft(), -(all[0].FN + all[1].FN + all[2].FN + all[3].FN), 1e-9);
  EXPECT_TRUE(all.FHasSchwerpunktDruck);
  EXPECT_LT(all.FSchwerpunktDruck.y, -100);
  EXPECT_LT(all.FSigmaB, 0);
  EXPECT_DOUBLE_EQ(all.FNulllinienPunkt1.x, -150);
  EXPECT_DOUBLE_EQ(all.FNulllinienPunkt2.x, 150);
  EXPECT_NEAR(all.FNulllinienPunkt1.y, all.FNulllinienPunkt2.y, 1e-9);
  EXPECT_FALSE(all.FInPointsDruck.empty());
  // Lever arm from the tension anchors to the compression resultant carries the moment.
  const double z = (100 - all.FSchwerpunktDruck.y) / 1000;
  EXPECT_NEAR((all[2].FN + all[3].FN) * z, 20, 0.3);
}

TEST(CalcForces, ProfileAngleTurnsTheMoments) {
  // Stand-off mounting: the four anchors (±100 mm, core Ø10, taking compression) carry alone.
  // A moment of 1 kNm over 200 mm between two pairs: ±2.5 kN per anchor.
  for (bool inputMy : {true, false}) {
    TForcesFixture f;
    f.SetStandOff();
    f.parameter.FDuebelCanDruck = true;
    f.parameter.FProfile.FAngle = 90;
    TLastKombination& k = inputMy ? f.AddLoad(0, 0, 0, 0, 1, 0) : f.AddLoad(0, 0, 0, 0, 0, 1);
    ASSERT_TRUE(f.Calc());
    const TSchnittkraefte& all = k.FLastfallResultList[0].FSchnittkraftList[0];
    if (inputMy) {
      // The plate's Mz = +1: the −x side in tension (anchors 0 and 3).
      EXPECT_NEAR(all[0].FN, 2.5, 1e-9);
      EXPECT_NEAR(all[3].FN, 2.5, 1e-9);
      EXPECT_NEAR(all[1].FN, -2.5, 1e-9);
    } else {
      // The plate's My = −1: the −y side in tension (anchors 0 and 1).
      EXPECT_NEAR(all[0].FN, 2.5, 1e-9);
      EXPECT_NEAR(all[1].FN, 2.5, 1e-9);
      EXPECT_NEAR(all[2].FN, -2.5, 1e-9);
    }
  }
}

TEST(CalcForces, FailuresAreReportedInTheirOrder) {
  {
    // No core diameter: tension and the core diameter, in that order; every combination runs.
    // The sustained tension fails for the same reason and is not reported twice.
    TForcesFixture f(100, 0);
    TLastKombination& k1 = f.AddLoad(10, 1, 0, 0, 0, 0);
    TLastKombination& k2 = f.AddLoad(5, 0, 1, 0, 0, 0);
    EXPECT_FALSE(f.Calc());
    EXPECT_EQ(Codes(f.result), (std::vector<TDuebelPlausibilityType>{TDuebelPlausibilityType::ptCalcSchnittkraftZug,
                                                                       TDuebelPlausibilityType::ptAnchorKerndurchmesser}));
    EXPECT_EQ(k1.FLastfallResultList.Count(), 1);
    EXPECT_DOUBLE_EQ(k2.FLastfallResultList[0].FSchnittkraftList[0][0].FVziVz, 0.25);
  }
  {
    // The sustained loads alone fail (one anchor has no stiffness against a moment): an Error
    // with its own code and text, never a silent failure.
    TForcesFixture f;
    f.SetStandOff();
    auto& points = f.parameter.FGeometry.FAnchorGroup.FPoints;
    points.erase(points.begin() + 1, points.end());
    f.parameter.FGeometry.FAnchorPlate.FLastangriffspunkt = TCalcParameterPoint2D(-100, -100);
    TLastKombination& k = f.AddLoad(10, 0, 0, 0, 0, 0);
    k.FLastfallItemList[0].FMy_sus = 1;
    EXPECT_FALSE(f.Calc());
    ASSERT_EQ(Codes(f.result), (std::vector<TDuebelPlausibilityType>{TDuebelPlausibilityType::ptCalcSchnittkraftZug_Sus}));
    EXPECT_FALSE(f.result.FPlausibilityList[0].FText.empty());
    EXPECT_NEAR(k.FLastfallResultList[0].FSchnittkraftList[0][0].FN, 10, 1e-9);
  }
  {
    // No modular ratio: no tension forces.
    TForcesFixture f;
    f.parameter.FEcm = 0;
    f.AddLoad(10, 0, 0, 0, 0, 0);
    EXPECT_FALSE(f.Calc());
    EXPECT_EQ(Codes(f.result), (std::vector<TDuebelPlausibilityType>{TDuebelPlausibilityType::ptCalcSchnittkraftZug}));
  }
}

// The tension message says which input keeps the forces from being given (the built-in German of
// the texts, no language loaded here). Each row breaks one input of the 300 × 300 plate with four
// anchors:
// - core diameter 0: no steel area;
// - E_cm = 0: no ratio E_s/E_cm;
// - stand-off mounting with the anchors at (±100, 0): the plate does not bear, the two anchors on
//   the x axis have I_xx = Σ A·y² = 0 (no own inertia without a plate), and M_y = 1 kNm acts about
//   that axis: no stiffness against it;
// - stand-off mounting without anchors: no section at all.
TEST(CalcForces, TensionFailureNamesItsCause) {
  const std::string head = "Berechnung der Zugkräfte nicht möglich. ";
  enum TAnchors { Square, OneLine, None };
  struct {
    const char* Input;
    double Core, Ecm;
    bool StandOff;
    TAnchors Anchors;
    double N, My;
    std::string Reason;
  } const rows[] = {
      {"core 0", 0, 30000, false, Square, 10, 0, "Der Dübel hat keinen Kerndurchmesser und damit keine Stahlfläche."},
      {"Ecm 0", 10, 0, false, Square, 10, 0,
       "Aus den Elastizitätsmoduln ergibt sich kein Verhältnis Es/Ecm: der E-Modul des Betons fehlt."},
      {"one line", 10, 30000, true, OneLine, -10, 1,
       "Die Platte liegt nicht auf dem Beton auf, die Dübel tragen die Lasten allein; Dübel auf einer Linie können "
       "kein Moment um diese Linie aufnehmen."},
      {"nothing", 10, 30000, true, None, 10, 0,
       "Es gibt weder eine Auflagerfläche unter der Platte noch einen Dübel, der die Lasten aufnimmt."},
  };
  for (const auto& row : rows) {
    TForcesFixture f(100, row.Core);
    f.parameter.FEcm = row.Ecm;
    if (row.StandOff) f.SetStandOff();
    f.parameter.FDuebelCanDruck = true;
    auto& points = f.parameter.FGeometry.FAnchorGroup.FPoints;
    if (row.Anchors != Square) points.clear();
    if (row.Anchors == OneLine)
      for (double x : {-100.0, 100.0}) points.NewPoint(x, 0, false, 0);
    f.AddLoad(row.N, 0, 0, 0, row.My, 0);
    EXPECT_FALSE(f.Calc()) << row.Input;
    int tension = 0;
    for (const auto& item : f.result.FPlausibilityList.FItems) {
      if (item->FType != TDuebelPlausibilityType::ptCalcSchnittkraftZug) continue;
      ++tension;
      EXPECT_EQ(item->FText, head + row.Reason) << row.Input;
    }
    EXPECT_EQ(tension, 1) << row.Input;
  }
}

TEST(CalcForces, SlottedAnchorsWithAnnularGapCannotTakeShearAlongTheSlot) {
  for (bool gap : {true, false}) {
    TForcesFixture f;
    f.parameter.FBemessungsmethode = TBemessungsmethodeType::Li;
    f.parameter.FGeometry.FAnchorGroup.FRingspalt = gap;
    for (auto& p : f.parameter.FGeometry.FAnchorGroup.FPoints) {
      p->FIsSlottedHole = true;
      p->FHoleAngle = 0;
    }
    f.AddLoad(0, 4, 0, 0, 0, 0);
    EXPECT_EQ(f.Calc(), !gap);
    if (gap) {
      EXPECT_EQ(Codes(f.result), (std::vector<TDuebelPlausibilityType>{TDuebelPlausibilityType::ptCalcSchnittkraftQuer}));
    }
  }
}

TEST(CalcForces, ScrewAnchorShearSearchesTheAnchorSubsets) {
  {
    // No shear, no torsion: one load-case result with the working set.
    TForcesFixture f;
    f.parameter.FAbweichungQuerkraftUnguenstigsteDuebel = true;
    TLastKombination& k = f.AddLoad(10, 0, 0, 0, 0, 0);
    ASSERT_TRUE(f.Calc());
    ASSERT_EQ(k.FLastfallResultList.Count(), 1);
    EXPECT_EQ(k.FLastfallResultList[0].FSchnittkraftList.Count(), 1);
  }
  {
    // Vy = 6 kN acting at anchor 0 (−100, −100). Single anchors carry it only without
    // eccentricity about themselves: anchors 0 and 1 (on the line of action), not 2 and 3. Then
    // every pair: {0,1} on the line of action, the other five with a polar moment > 0. Results
    // exist after two anchors, so no larger subset is tried: 2 + 6 results, numbered 1 … 8.
    TForcesFixture f;
    f.parameter.FAbweichungQuerkraftUnguenstigsteDuebel = true;
    f.parameter.FGeometry.FAnchorPlate.FLastangriffspunkt = TCalcParameterPoint2D(-100, -100);
    TLastKombination& k = f.AddLoad(0, 6, 0, 0, 0, 0);
    ASSERT_TRUE(f.Calc());
    ASSERT_EQ(k.FLastfallResultList.Count(), 8);
    const TLastfallResult& first = k.FLastfallResultList[0];
    EXPECT_EQ(first.FKombinationsindex, 1);
    EXPECT_DOUBLE_EQ(first.FSchnittkraftList[0][0].FVyiVy, 6);
    EXPECT_DOUBLE_EQ(first.FSchnittkraftList[0][1].FVyiVy, 0);
    EXPECT_DOUBLE_EQ(k.FLastfallResultList[1].FSchnittkraftList[0][1].FVyiVy, 6);
    // Pair {0, 2}: centre (0, 0), I_P = 40000 mm², e = 6 · (0 + 100) / 40000 = 0.015 /mm:
    // anchor 0 gets 3 + 0.015 · 100 = 4.5 kN in y and −0.015 · 100 = −1.5 kN in z.
    const TSchnittkraefte& pair02 = k.FLastfallResultList[3].FSchnittkraftList[0];
    EXPECT_DOUBLE_EQ(pair02[0].Vy(), 4.5);
    EXPECT_DOUBLE_EQ(pair02[0].Vz(), -1.5);
    // One set per edge beside the group; only the subset's anchors are fully effective there.
    ASSERT_EQ(first.FSchnittkraftList.Count(), 5);
    EXPECT_TRUE(first.FSchnittkraftList[1][0].FVollTragfaehig);
    EXPECT_FALSE(first.FSchnittkraftList[1][1].FVollTragfaehig);
    EXPECT_EQ(k.FLastfallResultList[7].FKombinationsindex, 8);
  }
  {
    // Thirteen anchors are more than the search takes: a clear message, no silent guess.
    TForcesFixture f;
    f.parameter.FAbweichungQuerkraftUnguenstigsteDuebel = true;
    for (int i = 0; i < 9; ++i) f.parameter.FGeometry.FAnchorGroup.FPoints.NewPoint(-80 + 20 * i, 0, false, 0);
    f.AddLoad(0, 6, 0, 0, 0, 0);
    EXPECT_FALSE(f.Calc());
    ASSERT_EQ(f.result.FPlausibilityList.Count(), 2);
    EXPECT_EQ(f.result.FPlausibilityList[1].FType, TDuebelPlausibilityType::ptCalcSchnittkraftQuer);
    EXPECT_NE(f.result.FPlausibilityList[1].FText.find("12"), std::string::npos);
  }
}

TEST(CalcForces, ImperialUnitsComeBackInTheirOwnUnits) {
  // Anchors at ±4 in, plate ±6 in, member ±20 in; N = 8000 lbf: 2000 lbf per anchor.
  TForcesFixture f(4);
  auto& g = f.parameter.FGeometry;
  for (auto& p : g.FAnchorPlate.FPoints) {
    p->Fx *= 0.04;
    p->Fy *= 0.04;
  }
  for (auto& p : g.FMember.FPoints) {
    p->Fx *= 0.04;
    p->Fy *= 0.04;
  }
  f.parameter.FUnitSystem = TUnitSystem::usImperial;
  f.anchor.FCoreDiameter = 0.4;
  TLastKombination& k = f.AddLoad(8000, 400, 0, 0, 0, 0);
  ASSERT_TRUE(f.Calc());
  EXPECT_DOUBLE_EQ(f.forces.FreieDuebelCalc().ScaleToMM(), 25.4);
  const TSchnittkraefte& all = k.FLastfallResultList[0].FSchnittkraftList[0];
  EXPECT_NEAR(all[0].FN, 2000, 1e-6);
  EXPECT_NEAR(all[0].FVyiVy, 100, 1e-9);
  EXPECT_NEAR(all[2].Fx, 4, 1e-12);
  EXPECT_NEAR(k.FLastfallResultList[0].FSchnittkraftList[2][1].FAbstandRand, 16, 1e-9);
}

TEST(CalcForces, InitPositionTwiceKeepsOneSetOfEdges) {
  TForcesFixture f;
  TFreieDuebelCalc calc;
  calc.InitPosition(f.parameter, 10);
  calc.InitPosition(f.parameter, 10);
  EXPECT_EQ(calc.Raender().size(), 4u);
}

TEST(CalcForces, ConvertTakesNothingFromNoAnchor) {
  TCalcDuebelForces anchor;
  anchor.FCoreDiameter = 7;
  ConvertDuebelToCalcDuebelForces(anchor, nullptr);
  EXPECT_EQ(anchor.FCoreDiameter, 7);
  EXPECT_FALSE(anchor.FIsBonded);
}

TEST(CalcForces, NearEdgeTorsionCasesWithAnnularGap) {
  // Method Buhler with annular gap, Mx = 1 kNm only. The group's torsion: I_P = 80000 mm²,
  // 1000 / 80000 · 100 = 1.25 kN per component. Edge 0 (y = −500, normal (0, −1)): the front
  // pair is anchors 0 and 1, 400 mm from it, at 400 and 600 mm along it. Its torsion share
  // Mt = 1 · I_Pz / I_P = 0.5 kNm. The near-edge case first takes the torsion parts out of the
  // component towards the edge (all become 0), then puts the couple on the pair:
  // f = 500, h = 400, g = 2 · 100² = 20000, m = 20 → ∓0.5 · (∓100) / 20 = ±2.5 kN.
  TForcesFixture f;
  f.parameter.FBemessungsmethode = TBemessungsmethodeType::Buhler;
  f.parameter.FGeometry.FAnchorGroup.FRingspalt = true;
  TLastKombination& k = f.AddLoad(0, 0, 0, 1, 0, 0);
  ASSERT_TRUE(f.Calc());
  const TSchnittkraftList& sets = k.FLastfallResultList[0].FSchnittkraftList;
  ASSERT_EQ(sets.Count(), 1 + 4 * 2);
  const TSchnittkraefte& nearEdge = sets[1];
  const TSchnittkraefte& edge = sets[2];
  EXPECT_TRUE(nearEdge.FSKType.FForRandnahOnly);
  EXPECT_FALSE(edge.FSKType.FForRandnahOnly);
  EXPECT_EQ(nearEdge.FSKType.FEdgeIndex, 0);
  EXPECT_EQ(edge.FSKType.FEdgeIndex, 0);
  EXPECT_NEAR(nearEdge[0].FVsenkRand, 2.5, 1e-12);
  EXPECT_NEAR(nearEdge[1].FVsenkRand, -2.5, 1e-12);
  EXPECT_NEAR(nearEdge[2].FVsenkRand, 0, 1e-12);
  EXPECT_NEAR(nearEdge[0].FVparRand, 1.25, 1e-12);
  // The edge set itself: the torsion shear of the group in edge components.
  EXPECT_NEAR(edge[0].FVsenkRand, 1.25, 1e-12);
  EXPECT_NEAR(edge[1].FVsenkRand, -1.25, 1e-12);
  EXPECT_TRUE(edge[0].FVollTragfaehig);
  EXPECT_FALSE(edge[2].FVollTragfaehig);
}

TEST(CalcForces, DefaultMethodWithAnnularGapCountsEveryAnchorAtTheEdges) {
  // The slotted anchor 0 drops out of the group's y shear (6 kN over three anchors); the edges
  // get no pair arrangements, so every anchor is fully effective there.
  TForcesFixture f;
  f.parameter.FGeometry.FAnchorGroup.FRingspalt = true;
  f.parameter.FGeometry.FAnchorGroup.FPoints[0]->FIsSlottedHole = true;
  TLastKombination& k = f.AddLoad(0, 6, 0, 0, 0, 0);
  ASSERT_TRUE(f.Calc());
  const TSchnittkraftList& sets = k.FLastfallResultList[0].FSchnittkraftList;
  EXPECT_DOUBLE_EQ(sets[0][0].FVyiVy, 0);
  EXPECT_DOUBLE_EQ(sets[0][1].FVyiVy, 2);
  ASSERT_GT(sets.Count(), 1);
  for (int i = 1; i < sets.Count(); ++i)
    for (int j = 0; j < 4; ++j) EXPECT_TRUE(sets[i][j].FVollTragfaehig);
}
