// Shear arrangements: torsion shares, failing distributions, front anchors of an edge, the
// arrangements an edge makes, edge components and the torsion couple of two edge anchors.
#include <gtest/gtest.h>

#include <cmath>

#include "design/anchor/CalcFreieDuebelAnordnung.h"

using namespace korvant;

namespace {

struct TAnordnungFixture {
  TCalcParameterDuebelPoint2DList anchors;
  TSchnittkraefte forces;

  void Add(double x, double y, bool slotted = false, double angle = 0) {
    anchors.NewPoint(x, y, slotted, angle);
    TSchnittkraft* r = forces.Add();
    r->Fx = x;
    r->Fy = y;
  }
  // Marks every record so that an untouched record can be told apart.
  void Poison() {
    for (auto& r : forces.FItems) r->FVyiVy = r->FVziVz = r->FVyiEx = r->FVziEx = r->FVyiMx = r->FVziMx = 99;
  }
};

}  // namespace

TEST(CalcFreieDuebelAnordnung, TorsionOnASquareGroupIsTangential) {
  // Corners of a 200 mm square, centre at the origin: I_P = 4 · 100² + 4 · 100² = 80000 mm²;
  // Mx = 1 kNm gives 1000 · 1 / 80000 · 100 = 1.25 kN per component, |V| = 1.25 √2 = 1.768 kN.
  TAnordnungFixture f;
  f.Add(-100, -100);
  f.Add(100, -100);
  f.Add(100, 100);
  f.Add(-100, 100);
  TFreieDuebelAnordnung a;
  a.FDuebelList = &f.anchors;
  a.InitAlle(true);
  EXPECT_DOUBLE_EQ(a.FIP, 80000);
  ASSERT_TRUE(a.VerteileQuerkraft({0, 0}, f.forces, 8, -4));
  ASSERT_TRUE(a.VerteileTorsion(f.forces, 1));
  for (int i = 0; i < 4; ++i) {
    const TSchnittkraft& r = f.forces[i];
    EXPECT_NEAR(std::hypot(r.FVyiMx, r.FVziMx), 1.767767, 1e-6);
    // Counter-clockwise: the shear is perpendicular to the radius and turns with Mx.
    EXPECT_NEAR(r.Fx * r.FVyiMx + r.Fy * r.FVziMx, 0, 1e-12);
    EXPECT_GT(r.Fx * r.FVziMx - r.Fy * r.FVyiMx, 0);
    EXPECT_DOUBLE_EQ(r.FVyiVy, 2);
    EXPECT_DOUBLE_EQ(r.FVziVz, -1);
    EXPECT_DOUBLE_EQ(r.FVyiEx, 0);
  }
  // Vy = 8 kN acting at y = 50 mm: e = 8 · (0 − 50) = −400 kN·mm about the centre, so the
  // anchor at (100, 100) gets −(−400 / 80000) · 100 = +0.5 kN in y and −0.5 kN in z.
  ASSERT_TRUE(a.VerteileQuerkraft({0, 50}, f.forces, 8, 0));
  EXPECT_DOUBLE_EQ(f.forces[2].FVyiEx, 0.5);
  EXPECT_DOUBLE_EQ(f.forces[2].FVziEx, -0.5);
}

TEST(CalcFreieDuebelAnordnung, DistributionsThatCannotBeCarriedLeaveTheRecords) {
  TAnordnungFixture f;
  f.Add(0, 0);
  TFreieDuebelAnordnung single;
  single.FDuebelList = &f.anchors;
  single.InitAlle(true);
  EXPECT_EQ(single.FIP, 0);
  ASSERT_TRUE(single.VerteileQuerkraft({0, 0}, f.forces, 3, 4));
  EXPECT_EQ(f.forces[0].FVyiVy, 3);
  EXPECT_EQ(f.forces[0].FVziVz, 4);
  f.Poison();
  EXPECT_FALSE(single.VerteileQuerkraft({10, 0}, f.forces, 0, 4));
  EXPECT_FALSE(single.VerteileTorsion(f.forces, 0.5));
  EXPECT_EQ(f.forces[0].FVziVz, 99);
  EXPECT_EQ(f.forces[0].FVziMx, 99);
  EXPECT_TRUE(single.VerteileTorsion(f.forces, 0));
  EXPECT_EQ(f.forces[0].FVziMx, 0);

  // Both anchors slotted in y: no y list. Vy fails even without Vz; Vy = 0 writes zeros.
  TAnordnungFixture s;
  s.Add(0, 0, true, 0);
  s.Add(100, 0, true, 180);
  TFreieDuebelAnordnung slotted;
  slotted.FDuebelList = &s.anchors;
  slotted.InitAlle(false);
  EXPECT_EQ(slotted.FAnzahlVy, 0);
  EXPECT_EQ(slotted.FAnzahlVz, 2);
  s.Poison();
  EXPECT_FALSE(slotted.VerteileQuerkraft({50, 0}, s.forces, 2, 0));
  EXPECT_EQ(s.forces[1].FVyiVy, 99);
  EXPECT_TRUE(slotted.VerteileQuerkraft({50, 0}, s.forces, 0, 6));
  EXPECT_EQ(s.forces[1].FVyiVy, 0);
  EXPECT_EQ(s.forces[1].FVziVz, 3);
}

TEST(CalcFreieDuebelAnordnung, FrontAnchorsAreTheNearestAdmittedOnes) {
  // Edge along y = −100 from (−300, −100) to (300, −100): the member lies on its left (above),
  // the normal points down and out of it.
  TCalcParameterDuebelPoint2DList anchors;
  anchors.NewPoint(-100, 0, false, 0);
  anchors.NewPoint(100, 0.00005, false, 0);  // same distance within 1e-4
  anchors.NewPoint(0, 100, false, 0);
  anchors.NewPoint(200, -101, false, 0);  // 1 mm outside: never a front anchor
  TFreieDuebelEdge edge(3);
  edge.InitEdge({-300, -100}, {300, -100}, true, anchors);
  EXPECT_DOUBLE_EQ(edge.FNormale.x, 0);
  EXPECT_DOUBLE_EQ(edge.FNormale.y, -1);
  ASSERT_EQ(edge.FAllAncohors.size(), 4u);
  EXPECT_DOUBLE_EQ(edge.FAllAncohors[0]->FDistanceToEdge, 100);
  EXPECT_DOUBLE_EQ(edge.FAllAncohors[0]->FPosition, 200);
  EXPECT_DOUBLE_EQ(edge.FAllAncohors[3]->FDistanceToEdge, -1);
  const bool front[] = {true, true, false, false};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(edge.FAllAncohors[static_cast<std::size_t>(i)]->FIsFrontAnchor, front[i]) << i;
  // One arrangement for the pair: the edge runs along x, so the pair takes z.
  ASSERT_EQ(edge.FDuebelAnordnungen.size(), 1u);
  const TFreieDuebelAnordnung& a = *edge.FDuebelAnordnungen[0];
  EXPECT_EQ(a.FVzIntList, (std::vector<int>{1, 0}));
  EXPECT_EQ(a.FVyIntList, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(a.FVRandIntList, &a.FVzIntList);

  // An anchor slotted across the edge is not admitted; the next one alone is the front.
  TCalcParameterDuebelPoint2DList slotted;
  slotted.NewPoint(-100, 0, true, 0);    // slot along x: runs along this edge, admitted
  slotted.NewPoint(100, -50, true, 90);  // slot along y, across the edge
  TFreieDuebelEdge edge2(0);
  edge2.InitEdge({-300, -100}, {300, -100}, true, slotted);
  EXPECT_TRUE(edge2.FAllAncohors[0]->FIsFrontAnchor);
  EXPECT_FALSE(edge2.FAllAncohors[1]->FIsFrontAnchor);
  ASSERT_EQ(edge2.FDuebelAnordnungen.size(), 1u);
  EXPECT_EQ(edge2.FDuebelAnordnungen[0]->FVzIntList, (std::vector<int>{0}));

  // Without arrangements: one empty arrangement, every anchor fully effective.
  TFreieDuebelEdge plain(1);
  plain.InitEdge({-300, -100}, {300, -100}, false, anchors);
  ASSERT_EQ(plain.FDuebelAnordnungen.size(), 1u);
  EXPECT_EQ(plain.FDuebelAnordnungen[0]->FVRandIntList, nullptr);
}

TEST(CalcFreieDuebelAnordnung, EdgeComponentsAndTheTorsionCouple) {
  // Edge x = 300 running upwards: the outward normal is (1, 0). Anchor shear (3, 4):
  // towards the edge 3 kN, along it (in the edge direction +y) 4 kN.
  TCalcParameterDuebelPoint2DList anchors;
  anchors.NewPoint(250, 0, false, 0);
  anchors.NewPoint(250, 200, false, 0);
  TFreieDuebelEdge edge(2);
  edge.InitEdge({300, -100}, {300, 400}, true, anchors);
  TSchnittkraefte forces;
  for (int i = 0; i < 2; ++i) {
    TSchnittkraft* r = forces.Add();
    r->FVyiVy = 3;
    r->FVziVz = 4;
  }
  const std::vector<int> full{1};
  edge.CalcRandkraefte(forces, &full);
  EXPECT_DOUBLE_EQ(forces[0].FVsenkRand, 3);
  EXPECT_DOUBLE_EQ(forces[0].FVparRand, 4);
  EXPECT_FALSE(forces[0].FVollTragfaehig);
  EXPECT_TRUE(forces[1].FVollTragfaehig);
  EXPECT_DOUBLE_EQ(forces[0].FAbstandRand, 50);
  EXPECT_DOUBLE_EQ(forces[0].FAbstandP1, 100);
  EXPECT_DOUBLE_EQ(forces[1].FAbstandP1, 300);

  // Mt = 1 kNm on the two, 200 mm apart along the edge at the same distance: f = 200, h = 50,
  // g = 100² + 100² = 20000 mm², m = 20: the couple is ±1 · 100 / 20 = ±5 kN perpendicular.
  VerteileTorsionZweiDuebel(forces[0], forces[1], 1);
  EXPECT_DOUBLE_EQ(forces[0].FVsenkRand, 3 + 5);
  EXPECT_DOUBLE_EQ(forces[1].FVsenkRand, 3 - 5);
  EXPECT_DOUBLE_EQ(forces[0].FVparRand, 4);
  // Slotted perpendicular to the edge: the positions along it no longer count, nothing moves.
  forces[0].FIsSlottedHoleVertical = forces[1].FIsSlottedHoleVertical = true;
  VerteileTorsionZweiDuebel(forces[0], forces[1], 1);
  EXPECT_DOUBLE_EQ(forces[0].FVsenkRand, 8);
}
