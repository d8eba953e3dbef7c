// The proofs of the shoe, the bolts and the joint on cases whose joint state is set by hand.

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "design/column/ColumnCalcUtils.h"
#include "tests/design/ColumnCalcTestAccess.h"

namespace korvant {
namespace {

using designtest::SetCaseLoads;
using designtest::TColumnRunBench;
using Access = TColumnCalcTestAccess;

constexpr double cShoeTestInf = std::numeric_limits<double>::infinity();

double ShoeTestKn(const TForceRecord& aValue) { return aValue.GetValueIn(TForceUnit::fu_kN); }
double ShoeTestNMm2(const TStressRecord& aValue) { return aValue.GetValueIn(TStressUnit::su_N_mm2); }

TEST(ColumnBoltEffectiveness, ShearDirectionAgainstTheHoleAngle) {
  struct Row {
    double Angle, Shear;
    bool Effective;
  };
  const double pi = std::numbers::pi;
  const Row rows[] = {
      {45, -1, true}, {315, -1, true},            // no shear: every bolt
      {45, 0, false}, {135, 0, true},             // shear in +x: cos 225° < 0, cos 315° > 0
      {225, 0, true}, {315, 0, false},            // cos 45° > 0, cos 135° < 0
      {90, 0, true},  {270, 0, true},             // at right angles: cos 270° and cos 90° are 0
      {180, 0, true}, {0, 0, false},              // behind and ahead of the centre
      {0, pi, true},                               // the bolt at 0° pushes in −x
      {180, pi / 2 + 5e-6, true}, {180, pi / 2 + 2e-5, false},  // the tolerance of 1e-5 on the cosine
  };
  for (const Row& r : rows)
    EXPECT_EQ(TColumnCalcUtils::IsPositionWirksam(r.Angle, r.Shear), r.Effective) << r.Angle << " " << r.Shear;
}

// Four bolts at (±150, ±150), their hole angles pointing outwards (45°, 135°, 225°, 315°), the
// joint state set by hand: forces in kN, positions in m.
struct TShoeCaseBench : TColumnRunBench {
  TShoeCaseBench() {
    Shoe = designtest::ColumnShoe(200, 24, 0, {}, 0, 20);
    Position->FFixture.FMountingDistance = Millimetres(50);
    Position->FProduct.FSize = 24;
    const double angles[] = {45, 135, 225, 315};
    for (std::size_t i = 0; i < 4; ++i) Position->FFixture.FHoles[i]->FAngle = angles[i];
    Bolt->Kerndurchmesser = 20.319;
    Bolt->Mrks0 = 1200;  // N·m
    Bolt->GammaMsV = 1.25;
    Use();
    SetObject(false);
  }
  template <class TCase>
  void SetJoint(TCase& aCase, const std::vector<double>& aForces) {
    const TPoint2D positions[] = {{0.15, 0.15}, {-0.15, 0.15}, {-0.15, -0.15}, {0.15, -0.15}};
    auto& steel = aCase.BendingResultJoint.SteelResults();
    steel.clear();
    for (std::size_t i = 0; i < aForces.size(); ++i) {
      TSteelResult& s = steel.Add();
      s.Force = aForces[i];
      s.Strain = aForces[i] / 100.0;
      s.Stress = aForces[i] * 2.0;
      s.Position = positions[i];
    }
  }
  TNachweisBolzen& MountingBolts(TColumnCalcResultS1& aCase) {
    Access::CalcShearTransfer(*Run, aCase);
    Access::CalcBoltsMounting(*Run, aCase);
    return *aCase.ColumnShoeProofs.GetProof<TNachweisBolzen>();
  }
};

TEST(ColumnShoeMounting, WithoutHorizontalForceEveryBoltCountsAndNoneIsSheared) {
  TShoeCaseBench bench;
  TColumnCalcResultS1 mounting;
  SetCaseLoads(mounting, {.N = 40});
  bench.SetJoint(mounting, {30, 20, -5, 15});
  TNachweisBolzen& bolts = bench.MountingBolts(mounting);

  EXPECT_EQ(mounting.CalcShearAngle(), -1.0);
  const auto* transfer = mounting.ColumnShoeProofs.GetProof<TNachweisQuerkraftUebertragung>();
  ASSERT_NE(transfer, nullptr);
  EXPECT_EQ(transfer->FNormalForceList.size(), 4u);
  EXPECT_DOUBLE_EQ(ShoeTestKn(mounting.TotalActiveForce), 70.0);
  EXPECT_DOUBLE_EQ(ShoeTestKn(transfer->FVrd), 14.0);
  EXPECT_EQ(transfer->FUtilisation, 0.0);
  ASSERT_EQ(bolts.FList.size(), 4u);
  for (const auto& item : bolts.FList) {
    EXPECT_EQ(ShoeTestKn(item->FVedh), 0.0);
    EXPECT_TRUE(item->FActivity);
  }
  Access::CalcShearLeverArm(*bench.Run, mounting);
  EXPECT_EQ(mounting.ColumnShoeProofs.GetProof<TNachweisQmH>(), nullptr);
}

// Shear of 16 kN in +x; bolt forces 50, 50, −30, −30 kN. Only the bolts at 135° and 225°
// (indices 1 and 2) push the column in +x: TotalActiveForce = 50 + 30 = 80 kN, V_Rd = 16 kN.
// Bolt 1 by hand (M24: d_b = 20.319 mm core, A_s = 353 mm², nut 27.5 mm):
//   N_Rd,s = min(200, 254 / 1.4) = 181.43 kN; σ_Rd = 181428.6 / 353 = 513.96 N/mm²
//   V_edh = 50 / 80 · 16 = 10 kN; t_grout = 50 + 20 (in tension: the shoe's plate) = 70 mm
//   t_R = 70 − 27.5 + 20.319 / 2 = 52.66 mm
//   bending 16 · 10000 · 52.66 / (π · 20.319³) = 319.70 N/mm², axial 4 · 50000 / (π · 20.319²)
//   = 154.20 N/mm²; in the outer fibre 473.89 N/mm² (their difference, 165.50, is the inner
//   fibre's), utilisation 473.89 / 513.96 = 92.20 %.
// Bolt 2: compressed, t_grout 50, t_R = 32.66 mm, V_edh 6 kN: 211.48 N/mm², 41.15 %.
// Bolt 0 (not effective): axial only, 154.20 N/mm², 30.00 %, V_edh 0.
TEST(ColumnShoeMounting, BoltItemsByHandUnderShearInX) {
  TShoeCaseBench bench;
  TColumnCalcResultS1 mounting;
  SetCaseLoads(mounting, {.Vx = 16, .N = 40});
  bench.SetJoint(mounting, {50, 50, -30, -30});
  TNachweisBolzen& bolts = bench.MountingBolts(mounting);

  const auto* transfer = mounting.ColumnShoeProofs.GetProof<TNachweisQuerkraftUebertragung>();
  EXPECT_DOUBLE_EQ(ShoeTestKn(mounting.TotalActiveForce), 80.0);
  ASSERT_EQ(transfer->FNormalForceList.size(), 2u);
  EXPECT_DOUBLE_EQ(ShoeTestKn(transfer->FNormalForceList[1]), -30.0);
  EXPECT_NEAR(transfer->FUtilisation, 100.0, 1e-9);

  ASSERT_EQ(bolts.FList.size(), 4u);
  const TNachweisBolzenItem& b1 = *bolts.FList[1];
  EXPECT_NEAR(ShoeTestKn(b1.FNrds), 181.4286, 1e-4);
  EXPECT_NEAR(ShoeTestNMm2(b1.FStressRd), 513.96, 0.01);
  EXPECT_NEAR(ShoeTestKn(b1.FVedh), 10.0, 1e-12);
  EXPECT_NEAR(InMm(b1.Ftgrout), 70.0, 1e-12);
  EXPECT_NEAR(InMm(b1.FtR), 52.6595, 1e-9);
  EXPECT_NEAR(ShoeTestNMm2(b1.FStressEd), 473.89, 0.01);
  EXPECT_NEAR(b1.FUtilisation, 92.20, 0.01);
  EXPECT_TRUE(b1.FActivity);

  const TNachweisBolzenItem& b2 = *bolts.FList[2];
  EXPECT_NEAR(InMm(b2.Ftgrout), 50.0, 1e-12);
  EXPECT_NEAR(b2.FUtilisation, 41.15, 0.01);

  const TNachweisBolzenItem& b0 = *bolts.FList[0];
  EXPECT_FALSE(b0.FActivity);
  EXPECT_EQ(ShoeTestKn(b0.FVedh), 0.0);
  EXPECT_NEAR(ShoeTestNMm2(b0.FStressEd), 154.20, 0.01);
  EXPECT_NEAR(bolts.FUtilisation, 92.20, 0.01);
  EXPECT_DOUBLE_EQ(b1.FMinSpaceToAnother, 300.0);
}

TEST(ColumnShoeMounting, CompressedBoltsAndTheThresholdOfTheShoePlate) {
  TShoeCaseBench bench;
  TColumnCalcResultS1 mounting;
  SetCaseLoads(mounting, {.Vy = 3, .N = -500});
  // A bolt at exactly 1e-6 kN does not reach the plate; one above it does.
  bench.SetJoint(mounting, {-100, 1e-6, 2e-6, -120});
  TNachweisBolzen& bolts = bench.MountingBolts(mounting);
  EXPECT_NEAR(InMm(bolts.FList[0]->Ftgrout), 50.0, 1e-12);
  EXPECT_NEAR(InMm(bolts.FList[1]->Ftgrout), 50.0, 1e-12);
  EXPECT_NEAR(InMm(bolts.FList[2]->Ftgrout), 70.0, 1e-12);
  // Shear in +y: the bolts at 225° and 315° (indices 2 and 3) count.
  EXPECT_NEAR(ShoeTestKn(mounting.TotalActiveForce), 120.0 + 2e-6, 1e-12);
  for (const auto& item : bolts.FList) EXPECT_TRUE(std::isfinite(item->FUtilisation));
}

TEST(ColumnShoeMounting, NoFrictionResistanceStopsTheBoltItems) {
  TShoeCaseBench bench;
  TColumnCalcResultS1 mounting;
  SetCaseLoads(mounting, {.Vx = 10});
  bench.SetJoint(mounting, {5, 0, 0, 5});
  TNachweisBolzen& bolts = bench.MountingBolts(mounting);
  EXPECT_EQ(mounting.ColumnShoeProofs.GetProof<TNachweisQuerkraftUebertragung>()->FUtilisation, cShoeTestInf);
  EXPECT_EQ(bolts.FUtilisation, cShoeTestInf);
  EXPECT_TRUE(bolts.FList.empty());
  Access::CalcShearLeverArm(*bench.Run, mounting);
  EXPECT_EQ(mounting.ColumnShoeProofs.GetProof<TNachweisQmH>(), nullptr);
}

// An anchor without stress area, core diameter or γ_Ms,V: no resistance, +∞, never NaN.
TEST(ColumnShoeMounting, MissingAnchorValuesGiveInfiniteUtilisations) {
  TShoeCaseBench bench;
  bench.Bolt->Spannungsquerschnitt = 0;
  bench.Bolt->Kerndurchmesser = 0;
  bench.Bolt->GammaMsV = 0;
  TColumnCalcResultS1 mounting;
  SetCaseLoads(mounting, {.Vx = 16, .N = 40});
  bench.SetJoint(mounting, {50, 50, -30, 0});
  TNachweisBolzen& bolts = bench.MountingBolts(mounting);
  for (const auto& item : bolts.FList) {
    EXPECT_EQ(ShoeTestNMm2(item->FStressRd), 0.0);
    EXPECT_EQ(item->FUtilisation, cShoeTestInf);
  }
  Access::CalcShearLeverArm(*bench.Run, mounting);
  // The proof of bolts without resistance is infinite: no lever-arm items.
  EXPECT_EQ(mounting.ColumnShoeProofs.GetProof<TNachweisQmH>(), nullptr);
  bench.Bolt->Spannungsquerschnitt = 353;
  bench.Bolt->Kerndurchmesser = 20.319;
  TColumnCalcResultS1 again;
  SetCaseLoads(again, {.Vx = 16, .N = 40});
  bench.SetJoint(again, {50, 50, -30, 0});
  bench.MountingBolts(again);
  Access::CalcShearLeverArm(*bench.Run, again);
  const auto* qmh = again.ColumnShoeProofs.GetProof<TNachweisQmH>();
  ASSERT_NE(qmh, nullptr);
  EXPECT_EQ(qmh->FList[1]->FVRdsM.GetValueIn(TForceUnit::fu_N), 0.0);
  EXPECT_EQ(qmh->FList[1]->FUtilisation, cShoeTestInf);
  EXPECT_EQ(qmh->FList[0]->FUtilisation, 0.0);  // not sheared
}

TEST(ColumnShoeMounting, TwoBoltsThreeHundredApartAndASingleBolt) {
  TShoeCaseBench bench;
  TColumnCalcResultS1 two;
  bench.SetJoint(two, {10, 10});
  TNachweisBolzen& bolts = bench.MountingBolts(two);
  // (0.15, 0.15) and (−0.15, 0.15) m.
  for (const auto& item : bolts.FList) EXPECT_DOUBLE_EQ(item->FMinSpaceToAnother, 300.0);
  TColumnCalcResultS1 one;
  bench.SetJoint(one, {10});
  EXPECT_EQ(bench.MountingBolts(one).FList[0]->FMinSpaceToAnother, cShoeTestInf);
}

// Lever arm, bolt 1 of the shear case: e1 = 50 + 20 / 2 = 60 mm, a3 = 24 / 2 = 12 mm, l_a = 72 mm;
// M_Rk,s = 1200 · (1 − 50 / 181.43) = 869.29 N·m; V_Rk,s,M = 2 · 869291 / 72 = 24147 N,
// V_Rd,s,M = 24147 / 1.25 = 19317.6 N; utilisation 10000 / 19317.6 = 51.77 %.
// A bolt whose normal force exceeds N_Rd,s has no bending resistance left: M_Rk,s = 0 and
// an infinite utilisation under shear (0 without).
TEST(ColumnShoeMounting, ShearWithLeverArm) {
  TShoeCaseBench bench;
  TColumnCalcResultS1 mounting;
  SetCaseLoads(mounting, {.Vx = 16, .N = 40});
  bench.SetJoint(mounting, {200, 50, -30, -30});
  bench.MountingBolts(mounting);
  Access::CalcShearLeverArm(*bench.Run, mounting);
  const auto* qmh = mounting.ColumnShoeProofs.GetProof<TNachweisQmH>();
  ASSERT_NE(qmh, nullptr);
  ASSERT_EQ(qmh->FList.size(), 4u);
  const TNachweisQmHItem& b1 = *qmh->FList[1];
  EXPECT_NEAR(InMm(b1.Fla), 72.0, 1e-12);
  EXPECT_NEAR(b1.FMrks.GetValueIn(TMomentUnit::mu_Nm), 1200.0 * (1.0 - 50.0 / (254.0 / 1.4)), 1e-9);
  EXPECT_NEAR(b1.FVRdsM.GetValueIn(TForceUnit::fu_N), 19317.6, 0.1);
  EXPECT_NEAR(b1.FUtilisation, 51.77, 0.01);
  // Bolt 0 carries 200 kN > N_Rd,s but is not effective: no shear, utilisation 0.
  const TNachweisQmHItem& b0 = *qmh->FList[0];
  EXPECT_EQ(b0.FMrks.GetValueIn(TMomentUnit::mu_Nm), 0.0);
  EXPECT_EQ(b0.FUtilisation, 0.0);

  // The same overloaded bolt where the shear reaches it.
  TColumnCalcResultS1 overloaded;
  SetCaseLoads(overloaded, {.Vx = 16, .N = 40});
  bench.SetJoint(overloaded, {50, 200, -30, -30});
  bench.MountingBolts(overloaded);
  Access::CalcShearLeverArm(*bench.Run, overloaded);
  const TNachweisQmHItem& over = *overloaded.ColumnShoeProofs.GetProof<TNachweisQmH>()->FList[1];
  EXPECT_EQ(over.FMrks.GetValueIn(TMomentUnit::mu_Nm), 0.0);
  EXPECT_EQ(over.FUtilisation, cShoeTestInf);
}

// Final joint, German annex (α_cc 0.85). Bars: 20 mm corner bars, A = 314.16 mm², N_Rd =
// 434.845 · 314.16 = 136.61 kN; a bolt force of 50 kN uses 36.60 %. Column: σ = 12 N/mm²
// against 0.85 · 30 / 1.5 = 17: 70.59 %. Bolts: 50 / 181.43 = 27.56 %. Joint: the mortar's
// C25/30 governs, 0.85 · 25 / 1.5 = 14.17, σ = 10: 70.59 %.
TEST(ColumnShoeFinal, JointProofsAndReinforcedConcreteShear) {
  TShoeCaseBench bench;
  bench.SetObject(true);
  TColumnCalcResultS2 finalCase;
  SetCaseLoads(finalCase, {.Vx = 3, .Vy = 4, .N = -200});
  bench.SetJoint(finalCase, {50, -20, -60, 10});
  finalCase.BendingResult.ConcreteResult().MaxStress = -12;
  finalCase.BendingResultJoint.ConcreteResult().MaxStress = -10;
  finalCase.BendingResultJoint.ConcreteResult().TotalCompressionForce = -200;
  Access::CalcShearDesign(*bench.Run, finalCase);
  Access::CalcJointFinal(*bench.Run, finalCase);

  const auto& proofs = finalCase.ColumnShoeProofs;
  ASSERT_EQ(proofs.size(), 5u);
  const auto* shear = proofs.GetProof<TNachweisStahlbetonquerkraftbemessung>();
  EXPECT_NEAR(ShoeTestKn(shear->FVRdiMax), 40.0, 1e-12);
  EXPECT_NEAR(shear->FUtilisation, 12.5, 1e-12);

  const auto* bars = proofs.GetProof<TNachweisReinforcement>();
  ASSERT_EQ(bars->FList.size(), 4u);
  EXPECT_NEAR(bars->FList[0]->FNrd.GetValueIn(TForceUnit::fu_N), 434.8451086956522 * 100 * std::numbers::pi, 1e-6);
  EXPECT_NEAR(bars->FList[0]->FUtilisation, 36.60, 0.01);
  EXPECT_EQ(bars->FUtilisation, 0.0);
  EXPECT_NEAR(proofs.GetProof<TNachweisConcrete>()->FUtilisation, 12.0 / 17.0 * 100, 1e-9);
  EXPECT_NEAR(proofs.GetProof<TNachweisBolzen>()->FUtilisation, 60.0 / (254.0 / 1.4) * 100, 1e-9);
  const auto* joint = proofs.GetProof<TNachweisConcreteJoint>();
  EXPECT_NEAR(ShoeTestNMm2(joint->Ffck), 25.0, 1e-12);
  EXPECT_NEAR(joint->FUtilisation, 10.0 / (0.85 * 25 / 1.5) * 100, 1e-9);

  // Without compression in the joint there is no friction resistance.
  TColumnCalcResultS2 lifted;
  SetCaseLoads(lifted, {.Vx = 3});
  Access::CalcShearDesign(*bench.Run, lifted);
  EXPECT_EQ(lifted.ColumnShoeProofs.GetProof<TNachweisStahlbetonquerkraftbemessung>()->FUtilisation, cShoeTestInf);
  // Without shear either there is nothing to transfer: 0 %, not 0 / 0 read as +∞, which would
  // refuse the report of every joint lifted by pure tension.
  TColumnCalcResultS2 pureTension;
  SetCaseLoads(pureTension, {.N = 100});
  Access::CalcShearDesign(*bench.Run, pureTension);
  EXPECT_EQ(pureTension.ColumnShoeProofs.GetProof<TNachweisStahlbetonquerkraftbemessung>()->FUtilisation, 0.0);
}

// Fire (strength factor 0.5): N_Rd,s = 0.5 · min(200, 254) = 100 kN without γ_Ms; 50 kN uses
// 50 %, σ = 50000 / 353 = 141.64 N/mm². The joint at f_cd = f_ck = 25: σ = 10 uses 40 %.
TEST(ColumnShoeFire, BoltsAndJointWithoutPartialFactors) {
  TShoeCaseBench bench;
  TColumnCalcResultFire fire;
  bench.SetJoint(fire, {50, -80, 0, 0});
  fire.BendingResultJoint.ConcreteResult().MaxStress = -10;
  Access::CalcJointFire(*bench.Run, fire);
  const auto* bolts = fire.ColumnShoeProofs.GetProof<TNachweisBolzen>();
  EXPECT_NEAR(ShoeTestKn(bolts->FList[0]->FNrds), 100.0, 1e-12);
  EXPECT_NEAR(ShoeTestNMm2(bolts->FList[0]->FStressEd), 50000.0 / 353, 1e-9);
  EXPECT_NEAR(ShoeTestNMm2(bolts->FList[1]->FStressEd), -80000.0 / 353, 1e-9);
  EXPECT_NEAR(bolts->FUtilisation, 80.0, 1e-9);
  EXPECT_NEAR(fire.ColumnShoeProofs.GetProof<TNachweisConcreteJoint>()->FUtilisation, 40.0, 1e-9);

  // Without a fire factor the bolts have no resistance: +∞, never NaN.
  bench.Use({0.0, 0.0});
  TColumnCalcResultFire noFactor;
  bench.SetJoint(noFactor, {0, 0});
  Access::CalcJointFire(*bench.Run, noFactor);
  for (const auto& item : noFactor.ColumnShoeProofs.GetProof<TNachweisBolzen>()->FList)
    EXPECT_EQ(item->FUtilisation, cShoeTestInf);
}

TEST(ColumnShoeHeadedStuds, PunchingTakesTheLargestCompression) {
  TShoeCaseBench bench;
  TColumnCalcResultS1 tension;
  bench.SetJoint(tension, {10, 20, 30, 40});
  bench.MountingBolts(tension);
  Access::CalcPunching(*bench.Run, tension);
  const auto* allTension = tension.ColumnShoeProofs.GetProof<TNachweisBetonDurchstanzen>();
  ASSERT_NE(allTension, nullptr);
  EXPECT_EQ(ShoeTestKn(allTension->FFEdg), 0.0);
  EXPECT_EQ(allTension->FUtilisation, 0.0);

  TColumnCalcResultS1 compressed;
  bench.SetJoint(compressed, {10, -20, -35, -1e-7});
  bench.MountingBolts(compressed);
  Access::CalcPunching(*bench.Run, compressed);
  const auto* punching = compressed.ColumnShoeProofs.GetProof<TNachweisBetonDurchstanzen>();
  EXPECT_EQ(ShoeTestKn(punching->FFEdg), -35.0);
  // The bench's base leaves a cone below the heads: the resistance is positive, the proof is led.
  const double frd = ShoeTestKn(punching->FFRd);
  ASSERT_GT(frd, 0.0);
  EXPECT_NEAR(punching->FUtilisation, 35.0 / frd * 100, 1e-9);
  EXPECT_TRUE(punching->FNachweisGefuehrt);
}

// β_N = β_V = 0.6: A = 1.2 / 1.2 = 1.0, B = 2 · 0.6^1.5 = 0.9295; A wins: Form2, 100 %.
// β_N = 0.9, β_V = 0.3: A = 1.0, B = 0.8538 + 0.1643 = 1.0181; B wins: Form1, 101.81 %.
TEST(ColumnShoeHeadedStuds, InteractionOfTensionAndShearConcreteProofs) {
  struct Row {
    double N, V, Utilisation;
    TNachweisForm Form;
  };
  const Row rows[] = {{60, 60, 100.0, TNachweisForm::Form2},
                      {90, 30, (std::pow(0.9, 1.5) + std::pow(0.3, 1.5)) * 100, TNachweisForm::Form1},
                      {0, 0, 0.0, TNachweisForm::Form2}};
  TShoeCaseBench bench;
  for (const Row& r : rows) {
    TColumnCalcResultS1 mounting;
    mounting.ColumnShoeProofs.New<TNachweisBetonausbruchZug>()->FUtilisation = r.N;
    mounting.ColumnShoeProofs.New<TNachweisPryoutGruppe>()->FUtilisation = r.V;
    Access::CalcInteraction(*bench.Run, mounting);
    const auto* interaction = mounting.ColumnShoeProofs.GetProof<TNachweisBetonInteraktion>();
    EXPECT_NEAR(interaction->FUtilisation, r.Utilisation, 1e-9) << r.N << "/" << r.V;
    EXPECT_EQ(interaction->FNachweisForm, r.Form);
    EXPECT_EQ(interaction->FUtilisationN, r.N);
    EXPECT_EQ(interaction->FUtilisationV, r.V);
  }
}

// β_N of the interaction is the largest ratio of the concrete modes in tension, pull-out among
// them (EN 1992-4, 7.2.3, Table 7.3), with the cone left out where the stirrups take its part.
// Utilisations in %, set as the anchorage proofs would leave them:
// - a mounting case of the headed-stud sample, pull-out 17.82, cone 11.72, edge 3.63:
//   A = (0.1782 + 0.0363) / 1.2 = 0.17875, B = 0.1782^1.5 + 0.0363^1.5 = 0.07523 + 0.00692
//   = 0.08214; A wins: Form2, 17.875 % (the cone alone gave (11.72 + 3.63) / 1.2 = 12.79 %);
// - pull-out 30 below the cone 40, pry-out 20: β_N stays 0.4, A = 0.5, B = 0.2530 + 0.0894:
//   Form2, 50 %;
// - pull-out 90, splitting 20, pry-out 30: β_N = 0.9, A = 1.0, B = 0.8538 + 0.1643 = 1.0181:
//   Form1, 101.81 %;
// - stirrups enough (steel and bond at 50 %), cone 80 out, pull-out 50, splitting 10,
//   pry-out 50: β_N = 0.5, A = 1.0 / 1.2 = 0.8333, B = 2 · 0.5^1.5 = 0.7071: Form2, 83.33 %.
TEST(ColumnShoeHeadedStuds, InteractionTakesPullOutAmongTheTensionModes) {
  struct Row {
    const char* Name;
    double Cone, PullOut, Splitting, Shear;
    bool EdgeShear, StirrupsEnough;
    double N, Utilisation;
    TNachweisForm Form;
  };
  const Row rows[] = {
      {"pull-out above the cone", 11.72, 17.82, 0, 3.63, true, false, 17.82, 17.875, TNachweisForm::Form2},
      {"pull-out below the cone", 40, 30, 0, 20, false, false, 40, 50.0, TNachweisForm::Form2},
      {"pull-out above splitting", 0, 90, 20, 30, false, false, 90, (std::pow(0.9, 1.5) + std::pow(0.3, 1.5)) * 100,
       TNachweisForm::Form1},
      {"stirrups take the cone", 80, 50, 10, 50, false, true, 50, 100.0 / 1.2, TNachweisForm::Form2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    TShoeCaseBench bench;
    TColumnCalcResultS1 mounting;
    if (r.StirrupsEnough) {
      designtest::SetBaseStirrups(*bench.Position, 12, TStirrupType::closed, 3, TBondConditionType::good);
      auto* stirrup = mounting.ColumnReinforcement.New<TNachweisBaseStirrup>();
      stirrup->FActivity = true;
      stirrup->Fl_total = Millimetres(100);
      mounting.ColumnShoeProofs.New<TNachweisZugStahlbruch>()->FUtilisation = 50;
      mounting.ColumnShoeProofs.New<TNachweisVerbundversagen>()->FUtilisation = 50;
      ASSERT_EQ(mounting.IsStirrupActive(*bench.Position), TStirrupActivity::Enough);
    }
    mounting.ColumnShoeProofs.New<TNachweisBetonausbruchZug>()->FUtilisation = r.Cone;
    mounting.ColumnShoeProofs.New<TNachweisHerausziehen>()->FUtilisation = r.PullOut;
    mounting.ColumnShoeProofs.New<TNachweisBetonSpalten>()->FUtilisation = r.Splitting;
    if (r.EdgeShear)
      mounting.ColumnShoeProofs.New<TNachweisBetonkantenbruch>()->FUtilisation = r.Shear;
    else
      mounting.ColumnShoeProofs.New<TNachweisPryoutGruppe>()->FUtilisation = r.Shear;
    Access::CalcInteraction(*bench.Run, mounting);
    const auto* interaction = mounting.ColumnShoeProofs.GetProof<TNachweisBetonInteraktion>();
    ASSERT_NE(interaction, nullptr);
    EXPECT_DOUBLE_EQ(interaction->FUtilisationN, r.N);
    EXPECT_NEAR(interaction->FUtilisation, r.Utilisation, 1e-9);
    EXPECT_EQ(interaction->FNachweisForm, r.Form);
  }
}

}  // namespace
}  // namespace korvant
