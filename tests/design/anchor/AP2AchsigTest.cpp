// The rigid-plate model: shares under centric tension, the cracked section under a pure moment
// worked by hand, equilibrium under biaxial bending, orientation of the outline, failures.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/FloatCompare.h"
#include "design/anchor/AP2Achsig.h"

using namespace korvant;

namespace {

// A rectangle b × h (cm) centred on the origin, counter-clockwise unless aClockwise.
void AddRectPlate(TAP& aAP, double b, double h, bool aClockwise = false) {
  if (aClockwise) {
    aAP.AddPoint(-b / 2, -h / 2);
    aAP.AddPoint(-b / 2, h / 2);
    aAP.AddPoint(b / 2, h / 2);
    aAP.AddPoint(b / 2, -h / 2);
  } else {
    aAP.AddPoint(-b / 2, -h / 2);
    aAP.AddPoint(b / 2, -h / 2);
    aAP.AddPoint(b / 2, h / 2);
    aAP.AddPoint(-b / 2, h / 2);
  }
}

void AddFourAnchors(TAP& aAP, double ax, double ay, double d) {
  aAP.AddDuebel(-ax, -ay, d);
  aAP.AddDuebel(ax, -ay, d);
  aAP.AddDuebel(ax, ay, d);
  aAP.AddDuebel(-ax, ay, d);
}

}  // namespace

TEST(AP2Achsig, AllLoadsZeroClearsThePlane) {
  TAP ap;
  AddRectPlate(ap, 30, 30);
  AddFourAnchors(ap, 10, 10, 2);
  ap.SetN(10);
  ASSERT_EQ(ap.iterate(TZustand::Zustand2), 0);
  ap.SetN(0);
  EXPECT_EQ(ap.iterate(TZustand::Zustand2), 0);
  EXPECT_EQ(ap.Nulllinie().FA, 0);
  EXPECT_EQ(ap.Nulllinie().FB, 0);
  EXPECT_EQ(ap.Nulllinie().FC, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ap.Duebelkraft(i, false), 0);
}

TEST(AP2Achsig, CentricTensionIsSharedByTheAnchorAreas) {
  // Without a plate the anchors alone form the section: N at their centroid splits by area.
  // Anchors Ø2 and Ø1 at x = 0 and x = 10: areas 4:1, centroid x = 10 / 5 = 2.
  TAP bare;
  bare.AddDuebel(0, 0, 2);
  bare.AddDuebel(10, 0, 1);
  bare.SetN(50);
  bare.SetExzentizitaet_cm({2, 0});
  EXPECT_EQ(bare.iterate(TZustand::Zustand2), 0);
  EXPECT_NEAR(bare.Duebelkraft(0, false), 40, 1e-9);
  EXPECT_NEAR(bare.Duebelkraft(1, false), 10, 1e-9);
  EXPECT_TRUE(bare.AllPoints().IsEmpty());

  // On a plate the concrete takes no tension: four equal anchors take N / 4 each.
  TAP plate;
  AddRectPlate(plate, 30, 30);
  AddFourAnchors(plate, 10, 10, 2);
  plate.SetN(80);
  EXPECT_EQ(plate.iterate(TZustand::Zustand2), 0);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(plate.Duebelkraft(i, false), 20, 1e-6);
  EXPECT_EQ(plate.GetMaxSigmaB(), 0);
  EXPECT_NEAR(plate.GetresD(), 0, 1e-6);
}

// Plate 30 × 30 cm, anchors Ø2 cm at (±10, ±10), Es/Eb = 7, 32 segments per hole, anchors
// take no compression; My = 10 kNm puts the +y side in tension.
// By hand, with x the depth of the compression zone from the edge y = -15:
//   transformed anchor area a = 7 · π · 2² / 4 = 21.99115 cm², two in tension at 25 cm depth;
//   hole: circumradius R = 1 · 32 · sin(π/16) / (2π) = 0.993587, area A_h = 16 R² sin(π/16)
//   = 3.081537 cm², own second moment I_h = 32 R⁴ sin(π/16)(2 + cos(π/16)) / 24 = 0.755664 cm⁴,
//   both holes of the compressed anchors at depth 5 cm inside the compressed zone.
//   First moment about the neutral line: 30 x²/2 − 2 A_h (x − 5) = 2 a (25 − x)
//   → 15 x² + 37.81922 x − 1068.7464 = 0 → x = 7.273918 cm, neutral line y0 = −7.726082 cm.
//   Second moment about it: 30 x³/3 − 2 (I_h + A_h (x − 5)²) + 2 a (25 − x)² + 2 a · 2²/16
//   = 17646.091 cm⁴; stress gradient k = 1000 kNcm / 17646.091 = 0.0566698 kN/cm³.
//   Anchor force = k (25 − x) a = 22.09084 kN each; concrete force = 2 · 22.09084 = 44.18167 kN;
//   largest concrete stress −k x = −0.412211 kN/cm².
TEST(AP2Achsig, PureMomentOnASquarePlateMatchesTheHandCalculation) {
  for (bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "clockwise outline" : "counter-clockwise outline");
    TAP ap;
    AddRectPlate(ap, 30, 30, clockwise);
    AddFourAnchors(ap, 10, 10, 2);
    ap.SetDuebelCanDruck(false);
    ap.SetMy(10);
    ASSERT_EQ(ap.iterate(TZustand::Zustand2), 0);
    EXPECT_NEAR(ap.Duebelkraft(2, false), 22.09084, 1e-3);
    EXPECT_NEAR(ap.Duebelkraft(3, false), 22.09084, 1e-3);
    EXPECT_EQ(ap.Duebelkraft(0, false), 0);
    EXPECT_EQ(ap.Duebelkraft(1, false), 0);
    TPoint2D p1, p2;
    ASSERT_TRUE(ap.NulllinienPunkte(p1, p2));
    EXPECT_NEAR(p1.x, -15, 1e-9);
    EXPECT_NEAR(p2.x, 15, 1e-9);
    EXPECT_NEAR(p1.y, -7.726082, 1e-3);
    EXPECT_NEAR(ap.GetMaxSigmaB(), -0.412211, 1e-4);
    // Equilibrium: Σ anchor forces − N is the concrete force of the hand calculation, and the
    // compressed zone cut with the final plane carries it.
    EXPECT_NEAR(ap.GetresD(), 44.18167, 2e-3);
    TPoint2D druck;
    double kraft = 0;
    ASSERT_TRUE(ap.HasSchwerpunktDruck(druck, kraft));
    EXPECT_NEAR(-kraft, ap.GetresD(), 1e-6);
    EXPECT_NEAR(druck.x, 0, 1e-9);
    TPoint2D sog;
    ASSERT_TRUE(ap.HasSchwerpunktSog(sog));
    EXPECT_NEAR(sog.y, 10, 1e-9);
    EXPECT_NEAR(ap.InnererHebel(), 10 - druck.y, 1e-9);
  }
}

// N = −60 kN at E = (2, −3) cm, My = 12 kNm, Mz = 7 kNm on a plate 30 × 40 cm with anchors
// Ø1.6 at (±10, ±15) that also take compression. The plane must satisfy, with the compressed
// block (concrete and anchors) and the tension resultant read back from the model:
//   F_D + F_Z = N, Σ F (y − E.y) = 100 My, Σ F (x − E.x) = −100 Mz,
// where each anchor as a disc also carries its own bending stiffness a·d²/16 times the gradient.
TEST(AP2Achsig, BiaxialBendingIsInEquilibrium) {
  TAP ap;
  AddRectPlate(ap, 30, 40);
  AddFourAnchors(ap, 10, 15, 1.6);
  const TPoint2D E{2, -3};
  ap.SetN(-60);
  ap.SetMy(12);
  ap.SetMz(7);
  ap.SetExzentizitaet_cm(E);
  ASSERT_EQ(ap.iterate(TZustand::Zustand2), 0);
  // The +y side and the −x side are in tension: anchor 3 at (−10, 15) takes the most.
  EXPECT_GT(ap.Duebelkraft(3, false), ap.Duebelkraft(2, false));
  EXPECT_GT(ap.Duebelkraft(3, false), 0);
  EXPECT_LT(ap.Duebelkraft(1, false), 0);
  EXPECT_EQ(ap.Duebelkraft(1, true), 0);

  TPoint2D druck, sog;
  double fD = 0, fZ = 0;
  ASSERT_TRUE(ap.HasSchwerpunktDruck(druck, fD));
  ASSERT_TRUE(ap.HasSchwerpunktSog(sog, fZ));
  EXPECT_NEAR(fD + fZ, -60, 1e-6);
  double own = 0;
  for (const auto& d : ap.Duebelreclist()) own += d.Flaeche * d.Durchmesser * d.Durchmesser / 16;
  const TGerade& g = ap.Nulllinie();
  EXPECT_NEAR(fD * (druck.y - E.y) + fZ * (sog.y - E.y) + g.FB * own, 1200, 1e-6);
  EXPECT_NEAR(fD * (druck.x - E.x) + fZ * (sog.x - E.x) + g.FA * own, -700, 1e-6);
  EXPECT_NEAR(ap.InnererHebel(), druck.Distance(sog), 1e-12);
}

TEST(AP2Achsig, ClockwiseOutlineGivesTheCounterClockwiseResult) {
  TAP ccw, cw;
  for (TAP* ap : {&ccw, &cw}) {
    AddRectPlate(*ap, 30, 40, ap == &cw);
    AddFourAnchors(*ap, 10, 15, 1.6);
    ap->SetN(-20);
    ap->SetMy(6);
    ap->SetMz(-4);
    ASSERT_EQ(ap->iterate(TZustand::Zustand2), 0);
  }
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(cw.Duebelkraft(i, false), ccw.Duebelkraft(i, false), 1e-9);
  EXPECT_NEAR(cw.GetMaxSigmaB(), ccw.GetMaxSigmaB(), 1e-12);
  EXPECT_GT(cw.AllPoints().Flaeche(), 0);
}

TEST(AP2Achsig, SegmentsAreClampedAndAnOpenOutlineIsClosedOnce) {
  TAP ap;
  ap.SetKreissegmente(2);
  EXPECT_EQ(ap.Kreissegmente(), 3);
  ap.SetKreissegmente(500);
  EXPECT_EQ(ap.Kreissegmente(), 128);

  // Plate 30 × 30 with one hole: n + 1 points per hole, no bridge back for a single anchor,
  // then the first point; the open outline gets its first point once.
  for (bool closed : {false, true}) {
    TAP plate;
    plate.SetKreissegmente(8);
    AddRectPlate(plate, 30, 30);
    if (closed) plate.AddPoint(-15, -15);
    plate.AddDuebel(0, 0, 2);
    plate.SetN(-10);
    ASSERT_EQ(plate.iterate(TZustand::Zustand1), 0);
    EXPECT_EQ(plate.AllPoints().Count(), 5 + 9 + 1);
    // 900 minus the octagon: R = 8 sin(π/4)/(2π) = 0.900316, area 4 R² sin(π/4) = 2.292637.
    EXPECT_NEAR(plate.AllPoints().Flaeche(), 900 - 2.292637, 1e-5);
  }
}

TEST(AP2Achsig, UnsolvableLoadsReturnMinusOne) {
  // A plate without anchors cannot carry tension: the cracked section is empty.
  TAP plate;
  AddRectPlate(plate, 30, 30);
  plate.SetN(10);
  EXPECT_EQ(plate.iterate(TZustand::Zustand2), -1);
  EXPECT_EQ(plate.iterate(TZustand::Zustand1), 0);

  // One anchor alone has no stiffness against a moment; its force is still written.
  TAP single;
  single.AddDuebel(0, 0, 2);
  single.SetN(10);
  single.SetMy(1);
  EXPECT_EQ(single.iterate(TZustand::Zustand2), -1);
  EXPECT_NEAR(single.Duebelkraft(0, false), 10, 1e-9);
}

TEST(AP2Achsig, AnchorsInARowAreSolvedAboutTheirPrincipalAxes) {
  // Two anchors on the x axis have no stiffness about it (Ixx = 0, so D = 0). Mz = 1 kNm is
  // carried about the other axis: ±100 kNcm / 20 cm = ±5 kN on top of N / 2 = 5 kN.
  TAP row;
  row.AddDuebel(-10, 0, 2);
  row.AddDuebel(10, 0, 2);
  row.SetN(10);
  row.SetMz(1);
  EXPECT_EQ(row.iterate(TZustand::Zustand2), 0);
  EXPECT_NEAR(row.Duebelkraft(0, false), 10, 1e-9);
  EXPECT_NEAR(row.Duebelkraft(1, false), 0, 1e-9);
  // A moment about the row's own axis cannot be carried.
  row.SetMy(1);
  EXPECT_EQ(row.iterate(TZustand::Zustand2), -1);
}

TEST(AP2Achsig, AnAnchorOnTheNeutralLineKeepsTheIterationFromSettling) {
  // Anchor 2 lies right at the neutral line and may not take compression: from pass to pass it
  // drops in and out of the section, and the forces of the others jump by more than 0.001 kN.
  // After 50 passes the model gives up; with compression allowed the same case settles.
  for (bool canDruck : {false, true}) {
    TAP ap;
    AddRectPlate(ap, 40.798162291662749, 25.606935012728009);
    ap.AddDuebel(8.9387099643595125, -0.46200498946990071, 1.9313875119417503);
    ap.AddDuebel(-1.8694481004060897, -0.43452243441065275, 1.3928508859006803);
    ap.AddDuebel(-13.87385079604832, -7.5953499685287449, 1.9647598271264379);
    ap.SetDuebelCanDruck(canDruck);
    ap.SetN(32.744561581422118);
    ap.SetMy(9.2448088063995471);
    ap.SetMz(-16.861304378543146);
    EXPECT_EQ(ap.iterate(TZustand::Zustand2), canDruck ? 0 : -1);
    // The forces are written either way.
    EXPECT_GT(ap.Duebelkraft(0, false), 80);
  }
}

TEST(AP2Achsig, BearingAreaLimitsTheCompressedZone) {
  // Only the strip y ≤ −5 bears: under compression at its centroid the whole load goes there
  // (anchors at y = +10 get nothing back from a centric compression on the strip).
  TAP ap;
  AddRectPlate(ap, 30, 30);
  ap.AddDuebel(-10, 10, 2);
  ap.AddDuebel(10, 10, 2);
  ap.SetAuflageflaeche(TDblRect{-kInfinity, -5, kInfinity, -kInfinity});
  ap.SetDuebelCanDruck(false);
  ap.SetN(-30);
  ap.SetExzentizitaet_cm({0, -10});
  ASSERT_EQ(ap.iterate(TZustand::Zustand2), 0);
  EXPECT_NEAR(ap.Duebelkraft(0, false), 0, 1e-9);
  EXPECT_NEAR(ap.GetMaxSigmaB(), -30.0 / 300.0, 1e-9);
  TPolygon in;
  ap.PlattenInPoints(in);
  EXPECT_NEAR(in.Flaeche(), 300, 1e-9);
}
