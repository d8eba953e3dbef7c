// The reinforcement steps of a column load case on hand-made cases: stirrups of column and
// base, splitting reinforcement, laps in the column and in the foundation with their factors,
// and the base stirrups as supplementary reinforcement with their steel and bond proofs. The
// bolt proof that the shoe-proof step would leave in the case is filled in directly.
//
// Hand values: f_yd = 500 / 1.15 = 434.7826 N/mm²; f_ctd = 0.21 f_ck^(2/3) / 1.5 gives
// 1.351685 N/mm² for C30/37 (the column) and 1.196983 N/mm² for C25/30 (the base).

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/CustomDuebel.h"
#include "design/column/ColumnCalcReinforcement.h"
#include "tests/design/CalcAnchorBuilders.h"
#include "tests/design/ColumnBuilders.h"
#include "tests/design/LanguageScope.h"

namespace korvant {
namespace {

using designtest::Anchor;
using designtest::ColumnShoe;
using designtest::RectangularColumn;
using designtest::SetBaseStirrups;
using designtest::SetCornerHoles;

constexpr double cReinfInf = std::numeric_limits<double>::infinity();

// The texts of the messages, each with its arguments visible.
const char* const cReinforcementTexts = R"({"TResColumn": {
  "OberlapLengthTooLongForFoundation": "lap %s > %s",
  "AnchorBarsUnknown": "bars unknown",
  "BondStrengthUnknown": "no bond",
  "ReinforcementTooLongForFoundation": "too long %s > %s",
  "AnchorageLengthTooSmall": "l1 %s < %s",
  "ReinforcementDistanceTooLarge": "too far",
  "SupplementaryReinforcementTooSmall": "steel",
  "SupplementaryReinforcementTooShort": "bond"}})";

struct TReinfBolt {
  double Nedh = 0;  // kN
  double StressEd = 0;  // N/mm²
  double MinSpace = 300;  // mm
};

void ReinfSetBolts(TCustomColumnCalcResult& aCase, const std::vector<TReinfBolt>& aBolts, double aUtilisation = 50) {
  auto& proof = *aCase.ColumnShoeProofs.New<TNachweisBolzen>();
  proof.FUtilisation = aUtilisation;
  for (const TReinfBolt& b : aBolts) {
    auto& item = *proof.FList.Add(std::make_unique<TNachweisBolzenItem>());
    item.FNedh = TForceRecord(b.Nedh, TForceUnit::fu_kN);
    item.FStressEd = TStressRecord(b.StressEd, TStressUnit::su_N_mm2);
    item.FMinSpaceToAnother = b.MinSpace;
  }
}

std::vector<std::string> ReinfTexts(const TDuebelPlausibilityList& aList) {
  std::vector<std::string> texts;
  for (int i = 0; i < aList.Count(); ++i) texts.push_back(aList[i].FText);
  return texts;
}

double ReinfMm(const TLengthRecord& aValue) { return aValue.GetValueIn(TLengthUnit::lu_mm); }
double ReinfMm2(const TSurfaceRecord& aValue) { return aValue.GetValueIn(TSurfaceUnit::su_mm2); }

// A 400 x 400 column with bolts at (+-150, +-150).
std::unique_ptr<TAnchorParameterPosition> ReinforcementPosition(TDesignStandardType aStandard) {
  auto position = RectangularColumn(400, 400);
  SetCornerHoles(*position, 150, 150);
  position->FDesignStandard = aStandard;
  position->FFixture.FReinforcement.FStirrupBond = TBondConditionType::good;
  position->FFixture.FReinforcement.FCover = Millimetres(30);
  return position;
}

// ---- stirrups ----

TEST(ColumnReinforcementStirrups, ColumnLegsAndAreas) {
  // phi: fixture stirrup, corner bar, shoe front bar; Vx, Vy (kN); bar forces (kN).
  const struct {
    double PhiStirrup, PhiCorner, PhiFront, Vx, Vy;
    std::vector<double> Forces;
    double AsvErf;
    int Nsv;
    double AswErf, MaxForce;
    int Nsw;
  } rows[] = {
      // No shear: Asv_erf 0, still two legs. Front bar 25: Asw_erf = pi/4 25² = 490.874 mm²,
      // over A = pi/4 10² = 78.540: 6.25 legs -> 2 ceil(3.125) = 8.
      {10, 20, 25, 0, 0, {5.0, -3.0}, 0.0, 2, 490.874, 5.0, 8},
      // V = sqrt(30² + 40²) = 50 kN: 50000 · 1.15 / 500 = 115 mm²; over pi/4 8² = 50.265: 2.288 -> 3.
      {8, 8, 8, 30, 40, {}, 115.0, 3, 50.265, 0.0, 2},
      // A bar force of 2.1 · 78.540 · 434.7826 / 1000 = 71.710 kN: 71710 · 1.15 / 500 =
      // 164.933 mm², 2.1 legs -> 4; the compressed bar counts by its magnitude.
      {10, 8, 8, 0, 0, {-71.710, 10.0}, 0.0, 2, 164.933, 71.710, 4},
      // Nothing to carry: 0 legs -> 2.
      {10, 0, 0, 0, 0, {}, 0.0, 2, 0.0, 0.0, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.AswErf);
    auto position = ReinforcementPosition(TDesignStandardType::EN1992_Pure);
    position->FFixture.FReinforcement.FStirrupDiameter = Millimetres(row.PhiStirrup);
    position->FFixture.FReinforcement.FCornerDiameter = Millimetres(row.PhiCorner);
    auto shoe = ColumnShoe(100, 24, 0, {}, row.PhiFront);
    TColumnCalcResultS2 aCase;
    aCase.Loads.FForceX = TForceRecord(row.Vx, TForceUnit::fu_kN);
    aCase.Loads.FForceY = TForceRecord(row.Vy, TForceUnit::fu_kN);
    for (double f : row.Forces) aCase.BendingResult.SteelResults().Add().Force = f;
    TColumnCalcReinforcement(*position, shoe.get(), nullptr).CalcStirrupsColumn(aCase);

    const auto* asv = aCase.ColumnReinforcement.GetProof<TNachweisAsvColumn>();
    const auto* asw = aCase.ColumnReinforcement.GetProof<TNachweisAswColumn>();
    ASSERT_TRUE(asv && asw);
    const double leg = std::numbers::pi / 4 * row.PhiStirrup * row.PhiStirrup;
    EXPECT_NEAR(ReinfMm2(asv->FAsv_erf), row.AsvErf, 1e-3);
    EXPECT_EQ(asv->FNsv_gew, row.Nsv);
    EXPECT_NEAR(ReinfMm2(asv->FAsv_gew), leg * row.Nsv, 1e-9);
    EXPECT_NEAR(asv->FRequirement, row.AsvErf, 1e-3);
    EXPECT_NEAR(ReinfMm2(asw->FAsw_erf), row.AswErf, 1e-3);
    EXPECT_NEAR(asw->FMaxForce.GetValueIn(TForceUnit::fu_kN), row.MaxForce, 1e-9);
    EXPECT_EQ(asw->FNsw_gew, row.Nsw);
    EXPECT_NEAR(ReinfMm2(asw->FAsw_gew), leg * row.Nsw, 1e-9);
    EXPECT_NEAR(asw->FRequirement, row.AswErf, 1e-3);
  }
}

TEST(ColumnReinforcementStirrups, BaseTakesBaseStirrupAndThreadSize) {
  // Base stirrup 12 mm (A = 113.097 mm²), thread M20: Asw_erf = pi/4 20² = 314.159 mm², 2.78
  // legs -> 4; the fixture's stirrup and corner bar do not enter.
  auto position = ReinforcementPosition(TDesignStandardType::EN1992_Pure);
  position->FFixture.FReinforcement.FStirrupDiameter = Millimetres(8);
  position->FFixture.FReinforcement.FCornerDiameter = Millimetres(32);
  position->FBase.FReinforcement.FStirrupDiameter = Millimetres(12);
  auto shoe = ColumnShoe(100, 20, 0, {}, 28);
  TColumnCalcResultS1 aCase;
  TColumnCalcReinforcement(*position, shoe.get(), nullptr).CalcStirrupsBase(aCase);
  const auto* asw = aCase.ColumnReinforcement.GetProof<TNachweisAswBase>();
  ASSERT_TRUE(asw && aCase.ColumnReinforcement.GetProof<TNachweisAsvBase>());
  EXPECT_EQ(ReinfMm(asw->Fphi_Reinforcement), 20);
  EXPECT_EQ(ReinfMm(asw->Fphi_AnchorBar), 20);
  EXPECT_NEAR(ReinfMm2(asw->FAsw_erf), 314.159, 1e-3);
  EXPECT_EQ(asw->FNsw_gew, 4);
}

TEST(ColumnReinforcementStirrups, NoStirrupDiameterLeavesTheAreaAndTheLeastLegs) {
  // Legs of no area cannot be counted: the required area stands, the legs stay at two.
  auto position = ReinforcementPosition(TDesignStandardType::EN1992_Pure);
  position->FFixture.FReinforcement.FStirrupDiameter = Millimetres(0);
  TColumnCalcResultS2 aCase;
  aCase.Loads.FForceX = TForceRecord(50, TForceUnit::fu_kN);
  TColumnCalcReinforcement(*position, nullptr, nullptr).CalcStirrupsColumn(aCase);
  const auto* asv = aCase.ColumnReinforcement.GetProof<TNachweisAsvColumn>();
  ASSERT_TRUE(asv);
  EXPECT_NEAR(ReinfMm2(asv->FAsv_erf), 115.0, 1e-9);
  EXPECT_EQ(asv->FNsv_erf, 0.0);
  EXPECT_EQ(asv->FNsv_gew, 2);
}

// ---- splitting reinforcement ----

TEST(ColumnReinforcementSplitting, BarDiameterFromTheBoltForces) {
  // Four bolts in two rows and two columns: Anzahl = 2 (2 + 2) = 8 bars.
  const struct {
    std::vector<TReinfBolt> Bolts;
    double NEdTot, AsreTot, PhiReq, PhiGew;
  } rows[] = {
      // 100 + 100 + |-50| = 250 kN: 250000 · 0.5 / (500 / 1.15) = 287.5 mm²;
      // sqrt(4 · 287.5 / (8 pi)) = 6.764 mm -> 8 mm.
      {{{100, 0}, {100, 0}, {-50, 0}, {0, 0}}, 250, 287.5, 6.7644, 8},
      // 40 kN: 46 mm², sqrt(4 · 46 / (8 pi)) = 2.706 mm -> at least 6 mm.
      {{{40, 0}, {0, 0}, {0, 0}, {0, 0}}, 40, 46.0, 2.7058, 6},
      // No bolt force: nothing required, 6 mm.
      {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0, 0, 0, 6},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.NEdTot);
    auto position = ReinforcementPosition(TDesignStandardType::EN1992_Pure);
    TColumnCalcResultS2 aCase;
    ReinfSetBolts(aCase, row.Bolts);
    TColumnCalcReinforcement(*position, nullptr, nullptr).CalcSplittingReinforcement(aCase);
    const auto* proof = aCase.ColumnReinforcement.GetProof<TNachweisSpaltZugBewehrung>();
    ASSERT_TRUE(proof);
    EXPECT_EQ(proof->FAnzahl, 8);
    EXPECT_NEAR(proof->FNEd_tot.GetValueIn(TForceUnit::fu_kN), row.NEdTot, 1e-9);
    EXPECT_NEAR(ReinfMm2(proof->FAsre_tot), row.AsreTot, 1e-9);
    EXPECT_NEAR(ReinfMm(proof->FPhi_req), row.PhiReq, 1e-4);
    EXPECT_EQ(ReinfMm(proof->FPhi_gew), row.PhiGew);
    EXPECT_NEAR(proof->FRequirement, row.AsreTot, 1e-9);
  }
}

TEST(ColumnReinforcementSplitting, NoHolesAndFailedBoltsGiveNoDiameterOrNoProof) {
  // Without holes there are no bars: Phi_req 0, not 0 / 0.
  auto position = RectangularColumn(400, 400);
  TColumnCalcResultS2 empty;
  ReinfSetBolts(empty, {});
  TColumnCalcReinforcement(*position, nullptr, nullptr).CalcSplittingReinforcement(empty);
  const auto* proof = empty.ColumnReinforcement.GetProof<TNachweisSpaltZugBewehrung>();
  ASSERT_TRUE(proof);
  EXPECT_EQ(proof->FAnzahl, 0);
  EXPECT_EQ(ReinfMm(proof->FPhi_req), 0.0);
  EXPECT_EQ(ReinfMm(proof->FPhi_gew), 6.0);
  // A bolt proof that failed (+-infinite utilisation) or none at all: no proof.
  for (double u : {cReinfInf, -cReinfInf}) {
    TColumnCalcResultS2 failed;
    ReinfSetBolts(failed, {{100}}, u);
    TColumnCalcReinforcement(*position, nullptr, nullptr).CalcSplittingReinforcement(failed);
    EXPECT_TRUE(failed.ColumnReinforcement.empty());
  }
  TColumnCalcResultS2 none;
  TColumnCalcReinforcement(*position, nullptr, nullptr).CalcSplittingReinforcement(none);
  EXPECT_TRUE(none.ColumnReinforcement.empty());
}

// ---- lap factors ----

TEST(ColumnReinforcementLaps, FactorsByDesignStandard) {
  auto pure = ReinforcementPosition(TDesignStandardType::EN1992_Pure);
  auto deu = ReinforcementPosition(TDesignStandardType::EN1992_DEU);
  const TColumnCalcReinforcement p(*pure, nullptr, nullptr), d(*deu, nullptr, nullptr);
  // Without the German annex: alpha5 1.0 and alpha6 1.5 whatever the values.
  for (double sigma : {-100.0, 0.0, 100.0}) EXPECT_EQ(p.Alpha6(12, sigma), 1.5);
  EXPECT_EQ(p.Alpha5ByDistance(12, 500, 500), 1.0);
  EXPECT_EQ(p.Alpha5AtHole(12, 500, {150, 150}), 1.0);
  // German annex alpha6: tension 1.4 below 16 mm, 2.0 from 16 mm; compression and 0 -> 1.0.
  EXPECT_EQ(d.Alpha6(12, 100), 1.4);
  EXPECT_EQ(d.Alpha6(15.9, 100), 1.4);
  EXPECT_EQ(d.Alpha6(16, 100), 2.0);
  EXPECT_EQ(d.Alpha6(12, -100), 1.0);
  EXPECT_EQ(d.Alpha6(12, 0), 1.0);
  // alpha5 with 10 phi = 120 mm: cover below -> 1.0; cover reached (a tie counts) and
  // spacing above -> 2/3; spacing not above -> 1.0.
  EXPECT_EQ(d.Alpha5ByDistance(12, 300, 100), 1.0);
  EXPECT_EQ(d.Alpha5ByDistance(12, 300, 120), 2.0 / 3.0);
  EXPECT_EQ(d.Alpha5ByDistance(12, 300, 130), 2.0 / 3.0);
  EXPECT_EQ(d.Alpha5ByDistance(12, 120, 130), 1.0);
  // A single bolt has no neighbour: its spacing is unlimited.
  EXPECT_EQ(d.Alpha5ByDistance(12, cReinfInf, 130), 2.0 / 3.0);
  // At a hole the edge distance counts: without real edges it is unlimited; a left edge 100 mm
  // beside the bolt group is 100 mm from the left bolts and 400 mm from the right ones.
  EXPECT_EQ(d.Alpha5AtHole(12, 300, {-150, 150}), 2.0 / 3.0);
  deu->SetEdgeDistAnchor(0, 100);
  EXPECT_EQ(d.Alpha5AtHole(12, 300, {-150, 150}), 1.0);
  EXPECT_EQ(d.Alpha5AtHole(12, 300, {150, 150}), 2.0 / 3.0);
}

// ---- lap in the column ----

TEST(ColumnReinforcementLaps, ColumnLapWorkedByHand) {
  // C30/37, good bond: f_bd = 2.25 · 1.351685 = 3.041292 N/mm². N_Ed,h = 150 kN.
  // Corner bar 20 mm (314.159 mm²): sigma = 150000 / 314.159 = 477.465 N/mm²;
  //   l_b,rqd = 20/4 · 477.465 / 3.041292 = 784.970 mm; for f_yd 434.8451: 714.902 mm;
  //   l0,min = max(0.3 · 1.5 · 714.902 = 321.706, 15 · 20, 200) = 321.706;
  //   l0 = max(1.5 · 784.970, 321.706) = 1177.456 mm.
  // Front bar 25 mm (490.874 mm²) with half the force: sigma = 152.789 N/mm²;
  //   l_b,rqd = 6.25 · 152.789 / 3.041292 = 313.988; for f_yd 893.628;
  //   l0,min = max(402.132, 375, 200) = 402.132; l0 = max(470.982, 402.132) = 470.982 mm.
  auto position = ReinforcementPosition(TDesignStandardType::EN1992_Pure);
  position->FFixture.FReinforcement.FCornerDiameter = Millimetres(20);
  auto shoe = ColumnShoe(100, 24, 0, {}, 25);
  TColumnCalcResultS2 aCase;
  ReinfSetBolts(aCase, {{150}, {-150}});
  TColumnCalcReinforcement(*position, shoe.get(), nullptr).CalcOverlapJointColumn(aCase);
  const auto* proof = aCase.ColumnReinforcement.GetProof<TNachweisOverlapJointColumn>();
  ASSERT_TRUE(proof);
  ASSERT_EQ(proof->FList.size(), 2u);
  const TNachweisOverlapJointItem& item = *proof->FList[0];
  EXPECT_EQ(item.Feta1, 1.0);
  EXPECT_EQ(item.Feta2_Reinforcement, 1.0);
  EXPECT_NEAR(item.Ffctd.GetValueIn(TStressUnit::su_N_mm2), 1.351685, 1e-6);
  EXPECT_NEAR(item.Ffbd_Reinforcement.GetValueIn(TStressUnit::su_N_mm2), 3.041292, 1e-6);
  EXPECT_NEAR(item.FSigma_sd_Reinforcement.GetValueIn(TStressUnit::su_N_mm2), 477.465, 1e-3);
  EXPECT_NEAR(ReinfMm(item.Fl_brqd_Reinforcement), 784.970, 1e-3);
  EXPECT_NEAR(ReinfMm(item.Fl_brqd_Reinforcement_l0min), 714.902, 1e-3);
  EXPECT_NEAR(ReinfMm(item.FL0min_Reinforcement), 321.706, 1e-3);
  EXPECT_NEAR(ReinfMm(item.FL0_Reinforcement), 1177.456, 1e-3);
  EXPECT_NEAR(item.FSigma_sd_AnchorBar.GetValueIn(TStressUnit::su_N_mm2), 152.789, 1e-3);
  EXPECT_NEAR(ReinfMm(item.Fl_brqd_AnchorBar), 313.988, 1e-3);
  EXPECT_NEAR(ReinfMm(item.Fl0min_AnchorBar), 402.132, 1e-3);
  EXPECT_NEAR(ReinfMm(item.FL0_AnchorBar), 470.982, 1e-3);
  EXPECT_EQ(item.FAlpha5_Reinforcement, 1.0);
  EXPECT_EQ(item.FAlpha6_Reinforcement, 1.5);
  EXPECT_EQ(item.FNEdh.GetValueIn(TForceUnit::fu_kN), 150);
  // The compressed bolt keeps its sign; the lengths take magnitudes.
  EXPECT_EQ(proof->FList[1]->FNEdh.GetValueIn(TForceUnit::fu_kN), -150);
  EXPECT_NEAR(ReinfMm(proof->FList[1]->FL0_Reinforcement), 1177.456, 1e-3);
  EXPECT_NEAR(proof->FRequirement, 1177.456, 1e-3);
}

TEST(ColumnReinforcementLaps, ColumnLapFactorsMinimumAndBond) {
  const struct {
    TDesignStandardType Standard;
    TBondConditionType Bond;
    double PhiCorner, Nedh;
    double Eta1, Alpha6, L0;
  } rows[] = {
      // German annex, 12 mm corner bar in tension: alpha6 1.4 (cover 30 < 120: alpha5 1.0).
      // sigma = 150000 / 113.0973 = 1326.2912; l_b,rqd = 3 · 1326.2912 / 3.041292 = 1308.284;
      // l0 = 1.4 · 1308.284 = 1831.598 mm.
      {TDesignStandardType::EN1992_DEU, TBondConditionType::good, 12, 150, 1.0, 1.4, 1831.598},
      // Compressed: alpha6 1.0, l0 = 1308.284 mm.
      {TDesignStandardType::EN1992_DEU, TBondConditionType::good, 12, -150, 1.0, 1.0, 1308.284},
      // 8 mm bar with 10 kN: sigma 198.944; 1.5 · 2 · 198.944 / 3.041292 = 196.243 and
      // 0.3 · 1.5 · 286.0 = 128.682, 15 · 8 = 120: raised to the 200 mm minimum.
      {TDesignStandardType::EN1992_Pure, TBondConditionType::good, 8, 10, 1.0, 1.5, 200.0},
      // Poor bond and no stated bond both take eta1 0.7: f_bd = 2.128904; with 20 mm and
      // 150 kN: l0 = 1.5 · 784.970 / 0.7 = 1682.080 mm.
      {TDesignStandardType::EN1992_Pure, TBondConditionType::poor, 20, 150, 0.7, 1.5, 1682.080},
      {TDesignStandardType::EN1992_Pure, TBondConditionType::none, 20, 150, 0.7, 1.5, 1682.080},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.L0);
    auto position = ReinforcementPosition(row.Standard);
    position->FFixture.FReinforcement.FCornerDiameter = Millimetres(row.PhiCorner);
    position->FFixture.FReinforcement.FStirrupBond = row.Bond;
    auto shoe = ColumnShoe(100, 24, 0, {}, 8);
    TColumnCalcResultS1 aCase;
    ReinfSetBolts(aCase, {{row.Nedh}});
    TColumnCalcReinforcement(*position, shoe.get(), nullptr).CalcOverlapJointColumn(aCase);
    const auto* proof = aCase.ColumnReinforcement.GetProof<TNachweisOverlapJointColumn>();
    ASSERT_TRUE(proof);
    const TNachweisOverlapJointItem& item = *proof->FList[0];
    EXPECT_EQ(item.Feta1, row.Eta1);
    EXPECT_EQ(item.FAlpha6_Reinforcement, row.Alpha6);
    EXPECT_NEAR(ReinfMm(item.FL0_Reinforcement), row.L0, 1e-3);
  }
}

TEST(ColumnReinforcementLaps, ColumnLapRefusals) {
  designtest::TLanguageScope language(cReinforcementTexts);
  auto position = ReinforcementPosition(TDesignStandardType::EN1992_Pure);
  position->FFixture.FReinforcement.FCornerDiameter = Millimetres(20);
  // A failed bolt proof: no proof, no message.
  TColumnCalcResultS2 failed;
  ReinfSetBolts(failed, {{150}}, cReinfInf);
  TColumnCalcReinforcement(*position, nullptr, nullptr).CalcOverlapJointColumn(failed);
  EXPECT_TRUE(failed.ColumnReinforcement.empty());
  EXPECT_EQ(failed.LocalPlausibilities.Count(), 0);
  // A concrete without strength class has no bond strength: refused, never an infinite lap.
  position->FFixture.FConcrete.FStrength = TMemberStrengthClassType::msc_Custom;
  TColumnCalcResultS2 custom;
  ReinfSetBolts(custom, {{150}});
  TColumnCalcReinforcement(*position, nullptr, nullptr).CalcOverlapJointColumn(custom);
  EXPECT_TRUE(custom.ColumnReinforcement.empty());
  EXPECT_EQ(ReinfTexts(custom.LocalPlausibilities), std::vector<std::string>{"no bond"});
  EXPECT_TRUE(custom.LocalPlausibilities.HasError());
}

// ---- lap in the foundation ----

// An anchor of a family, with its thread.
struct TReinfFamilyAnchor {
  TFamilie Family;
  TGruppe Group;
  TDuebel_EN1992_4Mechanical Anchor;
  TReinfFamilyAnchor(const char* aFamily, const char* aThread) {
    Family.SetName(aFamily);
    Group.SetFamilie(&Family);
    Anchor.SetGruppe(&Group);
    Anchor.Durchmesser = aThread;
  }
};

TEST(ColumnReinforcementLaps, FoundationLapWorkedByHandAndTheFoundationDepth) {
  designtest::TLanguageScope language(cReinforcementTexts);
  // "TRM/A2" M48: two anchor bars of 40 mm (eta2 = (132 - 40) / 100 = 0.92). Base C25/30,
  // good bond: f_bd = 2.25 · 0.92 · 1.196983 = 2.477755 N/mm². The larger bolt force |-200| kN
  // on 2 bars of 1256.637 mm²: sigma = 79.577 N/mm²; l_b,rqd = 10 · 79.577 / 2.477755 =
  // 321.168; for f_yd 1754.996; l0,min = max(0.3 · 1.5 · 1754.996 = 789.748, 600, 200);
  // l0 = max(1.5 · 321.168 = 481.751, 789.748) = 789.748 mm.
  TReinfFamilyAnchor a2("TRM/A2", "M48");
  for (const double thickness : {800.0, 900.0}) {
    SCOPED_TRACE(thickness);
    auto position = ReinforcementPosition(TDesignStandardType::EN1992_Pure);
    position->FBase.FThickness = Millimetres(thickness);
    SetBaseStirrups(*position, 10, TStirrupType::closed, 0, TBondConditionType::good, 40, 40);
    TColumnCalcResultS2 aCase;
    ReinfSetBolts(aCase, {{-200}, {50}, {0}, {0}});
    TColumnCalcReinforcement(*position, nullptr, &a2.Anchor).CalcOverlapJointBase(aCase);
    const auto* proof = aCase.ColumnReinforcement.GetProof<TNachweisOverlapJointBase>();
    ASSERT_TRUE(proof);
    ASSERT_EQ(proof->FList.size(), 4u);
    const TNachweisOverlapJointItem& item = *proof->FList[0];
    EXPECT_EQ(item.FnRebar, 2);
    EXPECT_EQ(ReinfMm(item.Fphi_AnchorBar), 40);
    EXPECT_NEAR(item.Feta2_AnchorBar, 0.92, 1e-15);
    EXPECT_NEAR(item.Feta2_Reinforcement, 0.92, 1e-15);
    EXPECT_EQ(item.FNEdh.GetValueIn(TForceUnit::fu_kN), 200);
    EXPECT_NEAR(item.Ffbd_AnchorBar.GetValueIn(TStressUnit::su_N_mm2), 2.477755, 1e-6);
    EXPECT_NEAR(item.FSigma_sd_AnchorBar.GetValueIn(TStressUnit::su_N_mm2), 79.577, 1e-3);
    EXPECT_NEAR(ReinfMm(item.Fl_brqd_AnchorBar), 321.168, 1e-3);
    EXPECT_NEAR(ReinfMm(item.FL0_AnchorBar), 789.748, 1e-3);
    EXPECT_NEAR(ReinfMm(item.FL0_Reinforcement), 789.748, 1e-3);
    EXPECT_NEAR(proof->FRequirement, 789.748, 1e-3);
    // 789.748 + 40 + 40 = 869.748 mm does not fit into 800 mm; it fits into 900 mm.
    if (thickness == 800.0) {
      ASSERT_EQ(aCase.LocalPlausibilities.Count(), 1);
      EXPECT_TRUE(aCase.LocalPlausibilities.HasError());
      EXPECT_EQ(aCase.LocalPlausibilities[0].FText, "lap " + Millimetres(869.748).AsString(true, true, false) + " > " +
                                                        Millimetres(800).AsString(true, true, false));
    } else {
      EXPECT_EQ(aCase.LocalPlausibilities.Count(), 0);
    }
  }
}

TEST(ColumnReinforcementLaps, FoundationLapRefusesUnknownBars) {
  designtest::TLanguageScope language(cReinforcementTexts);
  auto position = ReinforcementPosition(TDesignStandardType::EN1992_Pure);
  // A family without the digits 1 to 4 (no bar count), a kind without the thread in its table
  // (no bar diameter), a family the table does not know, and no anchor at all.
  TReinfFamilyAnchor vr("KORVANT VR", "M24"), a3("TRM/A3", "M16"), other("Other 2", "M24");
  const std::vector<const TDuebel_EN1992_4Mechanical*> anchors = {&vr.Anchor, &a3.Anchor, &other.Anchor, nullptr};
  for (const TDuebel_EN1992_4Mechanical* anchor : anchors) {
    TColumnCalcResultS2 aCase;
    ReinfSetBolts(aCase, {{100}});
    TColumnCalcReinforcement(*position, nullptr, anchor).CalcOverlapJointBase(aCase);
    EXPECT_TRUE(aCase.ColumnReinforcement.empty());
    EXPECT_EQ(ReinfTexts(aCase.LocalPlausibilities), std::vector<std::string>{"bars unknown"});
  }
}

// ---- base stirrups ----

struct TReinfBaseStirrupRun {
  std::unique_ptr<TAnchorParameterPosition> Position;
  std::unique_ptr<TDuebel_EN1992_4Mechanical> Anchor;
};

// Head anchors with h_ef and c_cr,N = 1.5 h_ef; base stirrups of 10 mm, closed, top cover
// 30 mm (c_nom) and bottom cover 40 mm, good bond in the column.
TReinfBaseStirrupRun ReinfBaseStirrupRun(double aHef, int aStirrupCount, double aThickness = 800) {
  TReinfBaseStirrupRun run{ReinforcementPosition(TDesignStandardType::EN1992_Pure), Anchor(353, 194, 1.4, 24, aHef)};
  run.Anchor->ccrn = "1,5*hef";
  run.Position->FBase.FThickness = Millimetres(aThickness);
  SetBaseStirrups(*run.Position, 10, TStirrupType::closed, aStirrupCount, TBondConditionType::good, 30, 40);
  return run;
}

TEST(ColumnReinforcementBaseStirrups, ActivityByDepthAndDistance) {
  designtest::TLanguageScope language(cReinforcementTexts);
  const struct {
    double Hef;
    int Count;  // stirrups: Countre is twice this
    bool S1;
    double L1, L1Out;
    bool Active;
    int Countre;
    std::vector<std::string> Messages;
  } rows[] = {
      // l(75) = 100 · 75/150 - 30 = 20 < l1,min = 4 · 10 = 40: inactive; 75 = 0.75 · 100 is a
      // tie, not too far.
      {100, 4, true, 20, 0, false, 8, {"l1 20 mm < 40 mm (S1)"}},
      // h_ef 90: l(75) = 90 · 60/135 - 30 = 10, and 75 > 67.5 adds the distance error.
      {90, 4, false, 10, 0, false, 8, {"l1 10 mm < 40 mm (S2)", "too far (S2)"}},
      // h_ef 200: l(75) = 200 · 225/300 - 30 = 120 >= 40, active.
      {200, 4, false, 120, 0, true, 8, {}},
      // 8 stirrups, outer ones reach: l(100) = 200 · 200/300 - 30 = 103.333; both rows count.
      {200, 8, false, 120, 103.333, true, 16, {}},
      // 8 stirrups, h_ef 130: the outer row at 100 > 97.5 is too far, the inner one reaches
      // l(75) = 130 · 120/195 - 30 = 50 >= 40: active with the inner 8 only.
      {130, 8, false, 50, 0, true, 8, {}},
      // 3 stirrups would be 6 legs: no rule, inactive; l1 stays 0, below l1,min.
      {200, 3, false, 0, 0, false, 6, {"l1 0 mm < 40 mm (S2)"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Hef * 100 + row.Count);
    auto run = ReinfBaseStirrupRun(row.Hef, row.Count);
    TColumnCalcResultS1 s1;
    TColumnCalcResultS2 s2;
    TCustomColumnCalcResult& aCase = row.S1 ? static_cast<TCustomColumnCalcResult&>(s1) : s2;
    ReinfSetBolts(aCase, {{100, 400}, {-50, -200}, {0, 0}, {0, 0}});
    TColumnCalcReinforcement(*run.Position, nullptr, run.Anchor.get()).CalcBaseStirrup(aCase);
    const auto* proof = aCase.ColumnReinforcement.GetProof<TNachweisBaseStirrup>();
    ASSERT_TRUE(proof);
    EXPECT_NEAR(ReinfMm(proof->FCcr_N), 1.5 * row.Hef, 1e-12);
    EXPECT_NEAR(ReinfMm(proof->Fl1), row.L1, 1e-9);
    EXPECT_NEAR(ReinfMm(proof->Fl1_out), row.L1Out, 1e-3);
    EXPECT_EQ(proof->FActivity, row.Active);
    EXPECT_EQ(proof->FCountre, row.Countre);
    EXPECT_EQ(ReinfTexts(aCase.LocalPlausibilities), row.Messages);
    EXPECT_EQ(proof->FList.size(), row.Active ? 4u : 0u);
  }
}

TEST(ColumnReinforcementBaseStirrups, AnchorageItemsAndTotalLength) {
  // Closed stirrups: alpha1 0.7. f_bd = 2.25 · 1.196983 = 2.693212 N/mm² (C25/30);
  // l_b,rqd for f_yd = 10/4 · 434.7826 / 2.693212 = 403.591 mm.
  // Bolt 1 in tension, sigma 400 / 8 = 50: l_b,min = max(0.3 · 0.7 · 403.591 = 84.754, 100);
  //   l_b,rqd = 2.5 · 50 / 2.693212 = 46.413; l_bd = max(0.7 · 46.413 = 32.489, 100) = 100.
  // Bolt 2 in compression: l_b,min = max(0.6 · 403.591 = 242.155, 100) = l_bd.
  // l_total = 242.155 + l1 120 = 362.155 mm.
  auto run = ReinfBaseStirrupRun(200, 4);
  TColumnCalcResultS2 aCase;
  ReinfSetBolts(aCase, {{100, 400}, {-50, -200}, {0, 0}, {0, 0}});
  TColumnCalcReinforcement(*run.Position, nullptr, run.Anchor.get()).CalcBaseStirrup(aCase);
  const auto* proof = aCase.ColumnReinforcement.GetProof<TNachweisBaseStirrup>();
  ASSERT_TRUE(proof && proof->FList.size() == 4u);
  const TNachweisBaseStirrupItem& tension = *proof->FList[0];
  EXPECT_NEAR(tension.FSigmaSd.GetValueIn(TStressUnit::su_N_mm2), 50, 1e-12);
  EXPECT_NEAR(ReinfMm(tension.Flb_min), 100, 1e-9);
  EXPECT_NEAR(ReinfMm(tension.Flbrqd), 46.413, 1e-3);
  EXPECT_EQ(tension.FAlpha5, 1.0);
  EXPECT_NEAR(ReinfMm(tension.Flbd_erf), 100, 1e-9);
  EXPECT_NEAR(ReinfMm(proof->FList[1]->Flbd_erf), 242.155, 1e-3);
  EXPECT_NEAR(ReinfMm(proof->Flbd_erf), 242.155, 1e-3);
  EXPECT_NEAR(proof->FRequirement, 242.155, 1e-3);
  EXPECT_NEAR(ReinfMm(proof->Fl_total), 362.155, 1e-3);
  // A base column of 150 mm takes the place of the shorter l1.
  run.Position->FBase.FColumn.FUse = true;
  run.Position->FBase.FColumn.FHeight = Millimetres(150);
  TColumnCalcResultS2 withColumn;
  ReinfSetBolts(withColumn, {{100, 400}, {-50, -200}, {0, 0}, {0, 0}});
  TColumnCalcReinforcement(*run.Position, nullptr, run.Anchor.get()).CalcBaseStirrup(withColumn);
  EXPECT_NEAR(ReinfMm(withColumn.ColumnReinforcement.GetProof<TNachweisBaseStirrup>()->Fl_total), 392.155, 1e-3);
}

TEST(ColumnReinforcementBaseStirrups, TooLongForTheFoundationByTheConeProofs) {
  designtest::TLanguageScope language(cReinforcementTexts);
  // Thickness 400 - 30 - 40 = 330 mm available, 362.155 mm needed.
  const struct {
    double Cone, Punching;  // utilisations; < 0: no such proof
    bool Error, Warning;
  } rows[] = {
      {-1, -1, false, false},
      {50, -1, false, true},
      {120, -1, true, false},
      {-1, 100.0000005, false, true},
      {50, 100.000002, true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Cone * 1000 + row.Punching);
    auto run = ReinfBaseStirrupRun(200, 4, 400);
    TColumnCalcResultS1 aCase;
    ReinfSetBolts(aCase, {{100, 400}, {-50, -200}, {0, 0}, {0, 0}});
    if (row.Cone >= 0) aCase.ColumnShoeProofs.New<TNachweisBetonausbruchZug>()->FUtilisation = row.Cone;
    if (row.Punching >= 0) aCase.ColumnShoeProofs.New<TNachweisBetonDurchstanzen>()->FUtilisation = row.Punching;
    TColumnCalcReinforcement(*run.Position, nullptr, run.Anchor.get()).CalcBaseStirrup(aCase);
    EXPECT_EQ(aCase.LocalPlausibilities.HasError(), row.Error);
    EXPECT_EQ(aCase.LocalPlausibilities.HasWarning(), row.Warning);
    if (row.Error || row.Warning) {
      EXPECT_EQ(ReinfTexts(aCase.LocalPlausibilities),
                std::vector<std::string>{"too long " + Millimetres(362.155).AsString(true, true, false) + " > " +
                                         Millimetres(330).AsString(true, true, false) + " (S1)"});
    }
  }
}

TEST(ColumnReinforcementBaseStirrups, SteelProofsAndTheirCheck) {
  designtest::TLanguageScope language(cReinforcementTexts);
  // 8 legs of 10 mm: N_Rk = 78.540 · 8 · 500 = 314159 N, N_Rd = 273.182 kN.
  const struct {
    std::vector<TReinfBolt> Bolts;
    double Tension, Compression;  // utilisations
    bool Error;
  } rows[] = {
      // 100 / 273.182 = 36.606 %, |-50| / 273.182 = 18.303 %.
      {{{100}, {-50}}, 36.606, 18.303, false},
      // Only compressed bolts: no tension, 0 %.
      {{{-50}, {-20}}, 0.0, 18.303, false},
      // 300 kN: 109.817 % -> error.
      {{{300}, {-50}}, 109.817, 18.303, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Tension);
    auto run = ReinfBaseStirrupRun(200, 4);
    TColumnCalcResultS1 aCase;
    ReinfSetBolts(aCase, row.Bolts);
    const TColumnCalcReinforcement steps(*run.Position, nullptr, run.Anchor.get());
    steps.CalcBaseStirrup(aCase);
    steps.CalcStirrupSteelTension(aCase);
    steps.CalcStirrupSteelCompression(aCase);
    steps.CheckStirrupSteel(aCase);
    const auto* tension = aCase.ColumnShoeProofs.GetProof<TNachweisZugStahlbruch>();
    const auto* compression = aCase.ColumnShoeProofs.GetProof<TNachweisDruckStahlbruch>();
    ASSERT_TRUE(tension && compression);
    EXPECT_EQ(tension->FCountre, 8);
    EXPECT_NEAR(tension->FNRdre.GetValueIn(TForceUnit::fu_kN), 273.182, 1e-3);
    EXPECT_NEAR(tension->FUtilisation, row.Tension, 1e-3);
    EXPECT_NEAR(compression->FUtilisation, row.Compression, 1e-3);
    EXPECT_EQ(aCase.LocalPlausibilities.HasError(), row.Error);
    if (row.Error) {
      EXPECT_EQ(ReinfTexts(aCase.LocalPlausibilities), std::vector<std::string>{"steel"});
    }
  }
}

TEST(ColumnReinforcementBaseStirrups, BondProofAndItsCheck) {
  designtest::TLanguageScope language(cReinforcementTexts);
  const struct {
    double Thickness;
    double Nedh;
    double L1, NRda, Utilisation;
    bool Error;
  } rows[] = {
      // 800 - 30 - 40 = 730: l1 = min(120, 610) = 120. N_Rd,a,h0 = 120 · pi · 10 · 2.693212 /
      // 0.7 = 14504.53 N (below 78.540 · 500 / 1.15 = 34147.75 N); 8 legs: 116.036 kN;
      // 100 kN -> 86.180 %.
      {800, 100, 120, 116.036, 86.180, false},
      // 150 kN -> 129.270 %: error.
      {800, 150, 120, 116.036, 129.270, true},
      // 230 - 70 = 160: min(120, 40) = 40 -> 38.679 kN; 100 kN -> 258.540 %.
      {230, 100, 40, 38.679, 258.540, true},
      // 150 - 70 = 80 leaves 80 - 120 < 0: no anchorage, +inf with a force and 0 without.
      {150, 100, 0, 0, cReinfInf, true},
      {150, 0, 0, 0, 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Thickness + row.Nedh);
    auto run = ReinfBaseStirrupRun(200, 4, row.Thickness);
    TColumnCalcResultS2 aCase;
    // A second bolt in compression with a fifth of the force.
    ReinfSetBolts(aCase, {{row.Nedh, 0}, {-row.Nedh / 5, 0}});
    const TColumnCalcReinforcement steps(*run.Position, nullptr, run.Anchor.get());
    steps.CalcBaseStirrup(aCase);
    aCase.LocalPlausibilities.FItems.clear();
    steps.CalcStirrupBond(aCase);
    steps.CheckStirrupBond(aCase);
    const auto* bond = aCase.ColumnShoeProofs.GetProof<TNachweisVerbundversagen>();
    ASSERT_TRUE(bond);
    EXPECT_NEAR(ReinfMm(bond->Fl1), row.L1, 1e-9);
    EXPECT_EQ(bond->FCountre, 8);
    EXPECT_NEAR(bond->FNRda.GetValueIn(TForceUnit::fu_kN), row.NRda, 1e-3);
    if (std::isinf(row.Utilisation)) {
      EXPECT_EQ(bond->FUtilisation, cReinfInf);
    } else {
      EXPECT_NEAR(bond->FUtilisation, row.Utilisation, 1e-3);
    }
    EXPECT_EQ(ReinfTexts(aCase.LocalPlausibilities), row.Error ? std::vector<std::string>{"bond"} : std::vector<std::string>{});
  }
}

TEST(ColumnReinforcementBaseStirrups, FailedBoltsOrNoStirrupsAddNothing) {
  designtest::TLanguageScope language(cReinforcementTexts);
  // No stirrups: no legs, inactive and silent.
  auto none = ReinfBaseStirrupRun(200, 0);
  TColumnCalcResultS1 noStirrups;
  ReinfSetBolts(noStirrups, {{100, 400}});
  TColumnCalcReinforcement(*none.Position, nullptr, none.Anchor.get()).CalcBaseStirrup(noStirrups);
  EXPECT_FALSE(noStirrups.ColumnReinforcement.GetProof<TNachweisBaseStirrup>()->FActivity);
  EXPECT_EQ(noStirrups.LocalPlausibilities.Count(), 0);
  // A failed bolt proof: the stirrups are active, but no items, no steel or bond proof.
  auto run = ReinfBaseStirrupRun(200, 4);
  TColumnCalcResultS1 failed;
  ReinfSetBolts(failed, {{100, 400}}, cReinfInf);
  const TColumnCalcReinforcement steps(*run.Position, nullptr, run.Anchor.get());
  steps.CalcBaseStirrup(failed);
  steps.CalcStirrupSteelTension(failed);
  steps.CalcStirrupSteelCompression(failed);
  steps.CalcStirrupBond(failed);
  const auto* proof = failed.ColumnReinforcement.GetProof<TNachweisBaseStirrup>();
  ASSERT_TRUE(proof);
  EXPECT_TRUE(proof->FActivity);
  EXPECT_TRUE(proof->FList.empty());
  EXPECT_EQ(failed.ColumnShoeProofs.size(), 1u);  // the bolt proof alone
  // No anchor: no step.
  TColumnCalcResultS1 noAnchor;
  TColumnCalcReinforcement(*run.Position, nullptr, nullptr).CalcBaseStirrup(noAnchor);
  EXPECT_TRUE(noAnchor.ColumnReinforcement.empty());
}

TEST(ColumnReinforcementBaseStirrups, AFailingConeFormulaNamesTheAnchorAndTheFormula) {
  designtest::TLanguageScope language(cReinforcementTexts);
  // c_cr,N cannot be evaluated: the message names the anchor and the formula; without a cone
  // the stirrups reach nothing (l1 = -c_nom) and are inactive.
  auto run = ReinfBaseStirrupRun(200, 4);
  run.Anchor->Bezeichnung = "Test anchor";
  run.Anchor->ccrn = "1,5*hx";
  TColumnCalcResultS2 aCase;
  ReinfSetBolts(aCase, {{100, 400}});
  TColumnCalcReinforcement(*run.Position, nullptr, run.Anchor.get()).CalcBaseStirrup(aCase);
  const auto* proof = aCase.ColumnReinforcement.GetProof<TNachweisBaseStirrup>();
  ASSERT_TRUE(proof);
  EXPECT_FALSE(proof->FActivity);
  EXPECT_EQ(ReinfMm(proof->Fl1), -30);
  ASSERT_EQ(aCase.LocalPlausibilities.Count(), 2);
  const std::string text = aCase.LocalPlausibilities[0].FText;
  EXPECT_EQ(text.rfind("Test anchor: ", 0), 0u) << text;
  EXPECT_NE(text.find("1,5*hx"), std::string::npos) << text;
  EXPECT_EQ(aCase.LocalPlausibilities[1].FText, "l1 -30 mm < 40 mm (S2)");
}

// ---- no NaN on hostile positions ----

template <class T>
bool ReinforcementIsNaN(const T&) {
  return false;
}
bool ReinforcementIsNaN(double aValue) { return std::isnan(aValue); }
template <class U, class V, class C>
bool ReinforcementIsNaN(const CustomValue<U, V, C>& aValue) {
  return std::isnan(aValue.FValue);
}

#define KORVANT_REINFORCEMENT_NAN(type, name) \
  if (ReinforcementIsNaN(r.name)) aBad.push_back(std::string(aWhere) + "." #name);

// The NaN fields of every proof record the steps append, by their field lists.
std::vector<std::string> ReinforcementNaNFields(const TCustomColumnCalcResult& aCase) {
  std::vector<std::string> aBad;
  for (const auto& proof : aCase.ColumnReinforcement) {
    const char* aWhere = "reinforcement";
    {
      const auto& r = *proof;
      KORVANT_FIELDS_TCustomNachweisColumnReinforcement(KORVANT_REINFORCEMENT_NAN)
    }
    if (const auto* p = dynamic_cast<const TCustomNachweisStirrup*>(proof.get())) {
      const auto& r = *p;
      KORVANT_FIELDS_TCustomNachweisStirrup(KORVANT_REINFORCEMENT_NAN)
    }
    if (const auto* p = dynamic_cast<const TCustomNachweisAsv*>(proof.get())) {
      const auto& r = *p;
      KORVANT_FIELDS_TCustomNachweisAsv(KORVANT_REINFORCEMENT_NAN)
    }
    if (const auto* p = dynamic_cast<const TCustomNachweisAsw*>(proof.get())) {
      const auto& r = *p;
      KORVANT_FIELDS_TCustomNachweisAsw(KORVANT_REINFORCEMENT_NAN)
    }
    if (const auto* p = dynamic_cast<const TNachweisSpaltZugBewehrung*>(proof.get())) {
      const auto& r = *p;
      KORVANT_FIELDS_TNachweisSpaltZugBewehrung(KORVANT_REINFORCEMENT_NAN)
    }
    if (const auto* p = dynamic_cast<const TCustomNachweisOverlapJoint*>(proof.get())) {
      for (const auto& item : p->FList) {
        const auto& r = *item;
        KORVANT_FIELDS_TNachweisOverlapJointItem(KORVANT_REINFORCEMENT_NAN)
      }
    }
    if (const auto* p = dynamic_cast<const TNachweisBaseStirrup*>(proof.get())) {
      {
        const auto& r = *p;
        KORVANT_FIELDS_TNachweisBaseStirrup(KORVANT_REINFORCEMENT_NAN)
      }
      for (const auto& item : p->FList) {
        const auto& r = *item;
        KORVANT_FIELDS_TNachweisBaseStirrupItem(KORVANT_REINFORCEMENT_NAN)
      }
    }
  }
  for (const auto& proof : aCase.ColumnShoeProofs) {
    const char* aWhere = "shoe";
    {
      const auto& r = *proof;
      KORVANT_FIELDS_TCustomNachweisColumnShoe(KORVANT_REINFORCEMENT_NAN)
    }
    if (const auto* p = dynamic_cast<const TNachweisZugStahlbruch*>(proof.get())) {
      const auto& r = *p;
      KORVANT_FIELDS_TNachweisZugStahlbruch(KORVANT_REINFORCEMENT_NAN)
    }
    if (const auto* p = dynamic_cast<const TNachweisDruckStahlbruch*>(proof.get())) {
      const auto& r = *p;
      KORVANT_FIELDS_TNachweisDruckStahlbruch(KORVANT_REINFORCEMENT_NAN)
    }
    if (const auto* p = dynamic_cast<const TNachweisVerbundversagen*>(proof.get())) {
      const auto& r = *p;
      KORVANT_FIELDS_TNachweisVerbundversagen(KORVANT_REINFORCEMENT_NAN)
    }
  }
  return aBad;
}

#undef KORVANT_REINFORCEMENT_NAN

void RunAllReinforcementSteps(const TColumnCalcReinforcement& aSteps, TCustomColumnCalcResult& aCase) {
  aSteps.CalcStirrupsColumn(aCase);
  aSteps.CalcStirrupsBase(aCase);
  aSteps.CalcSplittingReinforcement(aCase);
  aSteps.CalcOverlapJointColumn(aCase);
  aSteps.CalcOverlapJointBase(aCase);
  aSteps.CalcBaseStirrup(aCase);
  aSteps.CalcStirrupSteelTension(aCase);
  aSteps.CalcStirrupSteelCompression(aCase);
  aSteps.CheckStirrupSteel(aCase);
  aSteps.CalcStirrupBond(aCase);
  aSteps.CheckStirrupBond(aCase);
}

TEST(ColumnReinforcementNoNaN, HostilePositions) {
  designtest::TLanguageScope language(cReinforcementTexts);
  TReinfFamilyAnchor a2("TRM/A2", "M24"), unknown("KORVANT VR", "M24");
  const struct {
    const char* What;
    bool ZeroDiameters, CustomConcrete, BondNone, NoHoles;
    TDuebel_EN1992_4Mechanical* Anchor;
    std::vector<TReinfBolt> Bolts;
    double Thickness, Hef;
  } rows[] = {
      {"zero loads", false, false, false, false, &a2.Anchor, {{0}, {0}, {0}, {0}}, 800, 200},
      {"no diameters", true, false, false, false, &a2.Anchor, {{100, 400}, {-50, -200}, {0}, {0}}, 800, 200},
      {"no strength class", false, true, false, false, &a2.Anchor, {{100, 400}, {-50, -200}, {0}, {0}}, 800, 200},
      {"no diameters, no class", true, true, false, false, &a2.Anchor, {{100, 400}, {0}, {0}, {0}}, 800, 200},
      {"bond none", false, false, true, false, &a2.Anchor, {{100, 400}, {-50, -200}, {0}, {0}}, 800, 200},
      {"unknown bars", false, false, false, false, &unknown.Anchor, {{100, 400}, {0}, {0}, {0}}, 800, 200},
      {"no holes, no bolts", false, false, false, true, &a2.Anchor, {}, 800, 200},
      {"no member, no embedment", true, false, false, false, &a2.Anchor, {{100, 400}, {0}, {0}, {0}}, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.What);
    auto position = ReinforcementPosition(TDesignStandardType::EN1992_DEU);
    SetBaseStirrups(*position, 10, TStirrupType::none, 4, TBondConditionType::good, 30, 40);
    position->FFixture.FReinforcement.FStirrupDiameter = Millimetres(8);
    position->FFixture.FReinforcement.FCornerDiameter = Millimetres(16);
    position->FBase.FThickness = Millimetres(row.Thickness);
    if (row.ZeroDiameters) {
      position->FFixture.FReinforcement.FStirrupDiameter = Millimetres(0);
      position->FFixture.FReinforcement.FCornerDiameter = Millimetres(0);
      position->FBase.FReinforcement.FStirrupDiameter = Millimetres(0);
    }
    if (row.CustomConcrete) {
      position->FFixture.FConcrete.FStrength = TMemberStrengthClassType::msc_Custom;
      position->FBase.FConcrete.FStrength = TMemberStrengthClassType::msc_Custom;
    }
    if (row.BondNone) {
      position->FFixture.FReinforcement.FStirrupBond = TBondConditionType::none;
      position->FBase.FReinforcement.FStirrupBond = TBondConditionType::none;
    }
    if (row.NoHoles) position->FFixture.FHoles.clear();
    TDuebel_EN1992_4Mechanical* anchor = row.Anchor;
    anchor->hef = row.Hef;
    anchor->ccrn = "1,5*hef";
    for (const bool mounting : {true, false}) {
      TColumnCalcResultS1 s1;
      TColumnCalcResultS2 s2;
      TCustomColumnCalcResult& aCase = mounting ? static_cast<TCustomColumnCalcResult&>(s1) : s2;
      aCase.Loads.FForceX = TForceRecord(row.Bolts.empty() ? 0 : 20, TForceUnit::fu_kN);
      if (!row.NoHoles) ReinfSetBolts(aCase, row.Bolts);
      for (const TReinfBolt& b : row.Bolts) aCase.BendingResult.SteelResults().Add().Force = b.Nedh;
      RunAllReinforcementSteps(TColumnCalcReinforcement(*position, nullptr, anchor), aCase);
      EXPECT_EQ(ReinforcementNaNFields(aCase), std::vector<std::string>{});
    }
  }
}

#ifdef KORVANT_SAMPLE_DB
TEST(ColumnReinforcementSample, CatalogueAnchorsGiveTheirBarsAndTheirCone) {
  const TSampleCatalogueAnchors catalogue;
  auto position = ReinforcementPosition(TDesignStandardType::EN1992_Pure);
  SetBaseStirrups(*position, 10, TStirrupType::closed, 4, TBondConditionType::good, 30, 40);
  // "TRM/A2" M24 in cracked concrete (313): two bars of 16 mm. 100 kN on 2 · 201.062 mm²:
  // sigma = 248.680 N/mm²; f_bd = 2.25 · 1.196983 = 2.693212; l_b,rqd = 4 · 248.680 /
  // 2.693212 = 369.343; for f_yd 645.839; l0 = max(1.5 · 369.343 = 554.014,
  // 0.3 · 1.5 · 645.839 = 290.627, 15 · 16 = 240, 200) = 554.014 mm.
  TColumnCalcResultS2 lap;
  ReinfSetBolts(lap, {{100}, {0}, {0}, {0}});
  TColumnCalcReinforcement(*position, nullptr, &catalogue.Anchor(313)).CalcOverlapJointBase(lap);
  const auto* proof = lap.ColumnReinforcement.GetProof<TNachweisOverlapJointBase>();
  ASSERT_TRUE(proof);
  EXPECT_EQ(proof->FList[0]->FnRebar, 2);
  EXPECT_EQ(ReinfMm(proof->FList[0]->Fphi_AnchorBar), 16);
  EXPECT_NEAR(proof->FRequirement, 554.014, 1e-3);
  // "KORVANT HB" M24 (113): h_ef 410 mm, c_cr,N = 1.5 · 410 = 615 mm from its formula;
  // l(75) = 410 · 540 / 615 - 30 = 330 mm, active.
  TColumnCalcResultS2 stirrups;
  ReinfSetBolts(stirrups, {{100, 283}, {0, 0}, {0, 0}, {0, 0}});
  TColumnCalcReinforcement(*position, nullptr, &catalogue.Anchor(113)).CalcBaseStirrup(stirrups);
  const auto* base = stirrups.ColumnReinforcement.GetProof<TNachweisBaseStirrup>();
  ASSERT_TRUE(base);
  EXPECT_NEAR(ReinfMm(base->FCcr_N), 615, 1e-9);
  EXPECT_NEAR(ReinfMm(base->Fl1), 330, 1e-9);
  EXPECT_TRUE(base->FActivity);
}
#endif

}  // namespace
}  // namespace korvant
