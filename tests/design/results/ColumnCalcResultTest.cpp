#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "design/results/ColumnCalcResult.h"
#include "design/model/LengthValues.h"
#include "persist/TranslationProvider.h"
#include "tests/design/CalcAnchorBuilders.h"
#include "tests/design/ColumnBuilders.h"

namespace korvant {
namespace {

constexpr double cResultInf = std::numeric_limits<double>::infinity();

template <class T, class TResult>
T& AddShoeProof(TResult& aResult, double aUtilisation) {
  T& proof = *aResult.ColumnShoeProofs.template New<T>();
  proof.FUtilisation = aUtilisation;
  return proof;
}

// A base with three stirrups of 12 mm and 40 mm covers in the 800 mm member; the load case
// holds an active base stirrup of 500 mm, which fits (500 + 80 <= 800), with its tension steel
// and bond proofs at the given utilisations.
std::unique_ptr<TAnchorParameterPosition> StirrupPosition() {
  auto position = designtest::RectangularColumn(400, 400);
  designtest::SetBaseStirrups(*position, 12, TStirrupType::closed, 3, TBondConditionType::good);
  return position;
}

void AddActiveStirrups(TCustomColumnCalcResult& aResult, double aSteel, double aBond) {
  auto* stirrup = aResult.ColumnReinforcement.New<TNachweisBaseStirrup>();
  stirrup->FActivity = true;
  stirrup->Fl_total = Millimetres(500);
  AddShoeProof<TNachweisZugStahlbruch>(aResult, aSteel);
  AddShoeProof<TNachweisVerbundversagen>(aResult, aBond);
}

TEST(ColumnCalcResult, DecisiveLoadCaseTakesTheFirstOfNearlyEqual) {
  TColumnCalcResultS1List s1;
  for (double u : {80.0, 95.0, 95.0000005}) s1.New()->BendingResultJoint.Utilisation = u;
  EXPECT_EQ(s1.GetDecisiveLoadCaseIndex(), 1);
  EXPECT_EQ(s1.GetDecisiveLoadCase(), s1[1].get());
  // A step of more than 1e-6 moves on.
  s1.New()->BendingResultJoint.Utilisation = 95.000002;
  EXPECT_EQ(s1.GetDecisiveLoadCaseIndex(), 3);
  // The fire list compares relatively: 95.0000005 is larger there.
  TColumnCalcResultFireList fire;
  for (double u : {80.0, 95.0, 95.0000005}) fire.New()->BendingResultJoint.Utilisation = u;
  EXPECT_EQ(fire.GetDecisiveLoadCaseIndex(), 2);
}

TEST(ColumnCalcResult, EmptyListsGiveTheNeutralAnswers) {
  TColumnCalcResultItem item;
  auto position = designtest::RectangularColumn(400, 400);
  EXPECT_EQ(item.ColumnResultListS1.GetDecisiveLoadCaseIndex(), -1);
  EXPECT_EQ(item.ColumnResultListS2.GetDecisiveLoadCase(), nullptr);
  EXPECT_EQ(item.ColumnResultListFire.GetDecisiveLoadCaseIndex(), -1);
  EXPECT_EQ(item.ColumnResultListS1.GetDecisiveResult<TNachweisBolzen>(TLoadDirection::diall), nullptr);
  EXPECT_EQ(item.ColumnResultListS2.GetDecisiveResult<TNachweisAsvBase>(), nullptr);
  EXPECT_EQ(item.GetCriticalBendingResultUtilisationS1(), 0);
  EXPECT_EQ(item.GetCriticalBendingResultJointUtilisationS1(), 0);
  EXPECT_EQ(item.GetCriticalSaftyFactor(), cResultInf);
  EXPECT_EQ(item.GetCriticalSaftyFactorJoint(), cResultInf);
  EXPECT_EQ(item.GetCriticalFireUtilisation(), 0);
  EXPECT_EQ(item.GetMaxNormalForce().GetValueInGlobalUnit(), 0);
  EXPECT_TRUE(item.IsReportRequired(*position));
  TProofInfoList infos;
  infos.Add(std::make_unique<TProofInfo>());
  item.GetProofInfo(infos, *position);
  EXPECT_TRUE(infos.empty());
}

TEST(ColumnCalcResult, FireCaseWithoutBoltProofCannotBeProven) {
  TColumnCalcResultItem item;
  AddShoeProof<TNachweisBolzen>(*item.ColumnResultListFire.New(), 70);
  EXPECT_EQ(item.GetCriticalFireUtilisation(), 70);
  item.ColumnResultListFire.New();
  AddShoeProof<TNachweisBolzen>(*item.ColumnResultListFire.New(), 90);
  EXPECT_EQ(item.GetCriticalFireUtilisation(), cResultInf);
}

TEST(ColumnCalcResult, DecisiveResultPerClassAndDirection) {
  TColumnCalcResultS1List s1;
  TColumnCalcResultS1& x = *s1.New();
  x.LoadDirection = TLoadDirection::dix;
  AddShoeProof<TNachweisBolzen>(x, 60);
  TColumnCalcResultS1& y = *s1.New();
  y.LoadDirection = TLoadDirection::diy;
  AddShoeProof<TNachweisBolzen>(y, 60);
  // A descendant is not the class: the compression cone does not count as a tension cone.
  AddShoeProof<TNachweisBetonausbruchDruck>(y, 99);
  EXPECT_EQ(s1.GetDecisiveResult<TNachweisBolzen>(TLoadDirection::diall), &y);  // the later of equals
  EXPECT_EQ(s1.GetDecisiveResult<TNachweisBolzen>(TLoadDirection::dix), &x);
  EXPECT_EQ(s1.GetDecisiveResult<TNachweisBolzen>(TLoadDirection::dixy), nullptr);
  EXPECT_EQ(s1.GetDecisiveResult<TNachweisBetonausbruchZug>(TLoadDirection::diall), nullptr);
  // Reinforcement proofs compare by their requirement.
  x.ColumnReinforcement.New<TNachweisAsvBase>()->FRequirement = 3;
  y.ColumnReinforcement.New<TNachweisAsvBase>()->FRequirement = 2;
  EXPECT_EQ(s1.GetDecisiveResult<TNachweisAsvBase>(TLoadDirection::diall), &x);
}

TEST(ColumnCalcResult, TotalUtilisationAndWarningName) {
  TColumnCalcResultS2 result;
  AddShoeProof<TNachweisBolzen>(result, 40);
  result.BendingResultJoint.Utilisation = 120;
  EXPECT_EQ(result.TotalUtilisation(), 120);
  EXPECT_EQ(result.GetWarningProofName(), GetResText("TResColumn.ProofBendingDesignJoint"));
  // The smallest value above 100 names the proof: the column at 110 before the joint at 120.
  result.BendingResult.Utilisation = 110;
  EXPECT_EQ(result.GetWarningProofName(), GetResText("TResColumn.ProofBendingDesignColumn"));
  // The column alone above 100 does not make the load case fail.
  result.BendingResultJoint.Utilisation = 90;
  EXPECT_EQ(result.TotalUtilisation(), 90);
  EXPECT_EQ(result.GetWarningProofName(), "");
}

TEST(ColumnCalcResult, ShearAngle) {
  constexpr double pi = std::numbers::pi;
  struct {
    double Vx, Vy, Angle;
  } const cases[] = {{0, -10, 3 * pi / 2}, {-10, 10, 3 * pi / 4}, {0, 0, -1},        {0, 5, pi / 2},
                     {5, 0, 0},            {-5, 0, pi},          {10, 10, pi / 4}, {10, -10, 7 * pi / 4},
                     {-10, -10, 5 * pi / 4}};
  for (const auto& c : cases) {
    TColumnCalcResultS2 result;
    result.Loads.FForceX = TForceRecord(c.Vx, TForceUnit::fu_kN);
    result.Loads.FForceY = TForceRecord(c.Vy, TForceUnit::fu_kN);
    EXPECT_NEAR(result.CalcShearAngle(), c.Angle, 1e-12) << c.Vx << ", " << c.Vy;
  }
}

TEST(ColumnCalcResult, SelfWeightOfTheColumn) {
  auto position = designtest::RectangularColumn(400, 400);
  position->FFixture.FPlateThickness = Millimetres(3000);
  TColumnCalcResultS1List s1;
  s1.CalcWeightForce(*position);
  // −25 kN/m³ · 3 m · 0.4 m · 0.4 m = −12 kN.
  EXPECT_NEAR(s1.Gk.GetValueIn(TForceUnit::fu_kN), -12, 1e-12);
  // A circle of 400 mm: −25 · 3 · π/4 · 0.16 = −9.42478 kN.
  auto circle = designtest::CircularColumn(400);
  circle->FFixture.FPlateThickness = Millimetres(3000);
  s1.CalcWeightForce(*circle);
  EXPECT_NEAR(s1.Gk.GetValueIn(TForceUnit::fu_kN), -3 * std::numbers::pi, 1e-9);
  // Another shape leaves it.
  circle->FFixture.FShape = TAnchorPlateShape::apsAchteck;
  s1.CalcWeightForce(*circle);
  EXPECT_NEAR(s1.Gk.GetValueIn(TForceUnit::fu_kN), -3 * std::numbers::pi, 1e-9);
}

TEST(ColumnCalcResult, StirrupActivityConditions) {
  auto position = StirrupPosition();
  TColumnCalcResultS1 result;
  AddActiveStirrups(result, 90, 99.9);
  EXPECT_EQ(result.IsStirrupActive(*position), TStirrupActivity::Enough);
  // Punching asks for the compression steel failure, which is missing.
  EXPECT_EQ(result.IsStirrupActivPunshingshear(*position), TStirrupActivity::Null);
  result.ColumnShoeProofs.GetProof<TNachweisVerbundversagen>()->FUtilisation = 100;
  EXPECT_EQ(result.IsStirrupActive(*position), TStirrupActivity::NotEnough);
  // A stirrup longer than the base leaves between its covers: 721 + 80 > 800.
  result.ColumnReinforcement.GetProof<TNachweisBaseStirrup>()->Fl_total = Millimetres(721);
  EXPECT_EQ(result.IsStirrupActive(*position), TStirrupActivity::Null);
  result.ColumnReinforcement.GetProof<TNachweisBaseStirrup>()->Fl_total = Millimetres(720);
  EXPECT_EQ(result.IsStirrupActive(*position), TStirrupActivity::NotEnough);
  position->FBase.FReinforcement.FStirrupCount = 0;
  EXPECT_EQ(result.IsStirrupActive(*position), TStirrupActivity::Null);
}

// A tension cone at 120 % in S1: with enough stirrups the report may be printed and the cone
// is left out of the overview; with too few stirrups the cone blocks the report.
TEST(ColumnCalcResult, ConeAbove100WithStirrupsInReportAndOverview) {
  auto position = StirrupPosition();
  for (const auto& [bond, activity] : {std::pair{80.0, TStirrupActivity::Enough}, {100.0, TStirrupActivity::NotEnough}}) {
    TColumnCalcResultItem item;
    TColumnCalcResultS1& s1 = *item.ColumnResultListS1.New();
    AddShoeProof<TNachweisBolzen>(s1, 50);
    AddActiveStirrups(s1, 70, bond);
    AddShoeProof<TNachweisBetonausbruchZug>(s1, 120);
    ASSERT_EQ(item.IsStirrupActiveS1(*position), activity);
    EXPECT_EQ(item.IsReportRequired(*position), activity == TStirrupActivity::Enough);

    TProofInfoList infos;
    item.GetProofInfo(infos, *position);
    std::vector<std::string> names;
    for (const auto& info : infos) {
      names.push_back(info->ProofClassName);
      EXPECT_EQ(info->Stage, TStage::stage1);
    }
    if (activity == TStirrupActivity::Enough)
      EXPECT_EQ(names, (std::vector<std::string>{"TNachweisBolzen", "TNachweisZugStahlbruch", "TNachweisVerbundversagen"}));
    else
      EXPECT_EQ(names, (std::vector<std::string>{"TNachweisBolzen", "TNachweisZugStahlbruch", "TNachweisBetonausbruchZug",
                                                 "TNachweisVerbundversagen"}));
  }
}

TEST(ColumnCalcResult, ReportExcusesPerStage) {
  auto position = StirrupPosition();
  TColumnCalcResultItem item;
  AddActiveStirrups(*item.ColumnResultListS2.New(), 50, 50);
  // A fire cone above 105 % is excused by enough S2 stirrups, a fire bolt proof is not.
  TColumnCalcResultFire& fire = *item.ColumnResultListFire.New();
  AddShoeProof<TNachweisBetonausbruchZug>(fire, 130);
  EXPECT_TRUE(item.IsReportRequired(*position));
  AddShoeProof<TNachweisBolzen>(fire, 105.5);
  EXPECT_FALSE(item.IsReportRequired(*position));
  fire.ColumnShoeProofs.back()->FUtilisation = 105;
  EXPECT_TRUE(item.IsReportRequired(*position));
  // Punching in S2 without the compression steel proof: the stirrups do not excuse it.
  AddShoeProof<TNachweisBetonDurchstanzen>(*item.ColumnResultListS2.front(), 110);
  EXPECT_FALSE(item.IsReportRequired(*position));
  AddShoeProof<TNachweisDruckStahlbruch>(*item.ColumnResultListS2.front(), 10);
  EXPECT_TRUE(item.IsReportRequired(*position));
}

// Overview of a hand-built item: S1 with shoe, bolts, QmH, cones, pull-out, edge failure (no
// stirrups, so it shows) and S2 with its reinforced-concrete shear and pull-out.
TEST(ColumnCalcResult, ProofInfoOrderAndStages) {
  auto position = designtest::RectangularColumn(400, 400);
  TColumnCalcResultItem item;
  TColumnCalcResultS1& a = *item.ColumnResultListS1.New();
  AddShoeProof<TNachweisBetonkantenbruch>(a, 12);
  AddShoeProof<TNachweisHerausziehen>(a, 30);
  AddShoeProof<TNachweisBolzen>(a, 40);
  AddShoeProof<TNachweisQuerkraftUebertragung>(a, 20);
  TColumnCalcResultS1& b = *item.ColumnResultListS1.New();
  AddShoeProof<TNachweisBolzen>(b, 45);
  AddShoeProof<TNachweisBetonausbruchDruck>(b, 33);
  AddShoeProof<TNachweisBetonausbruchZug>(b, 120);
  TColumnCalcResultS2& c = *item.ColumnResultListS2.New();
  AddShoeProof<TNachweisHerausziehen>(c, 31);
  AddShoeProof<TNachweisStahlbetonquerkraftbemessung>(c, 15);
  AddShoeProof<TNachweisBolzen>(c, 99);  // not an S2 entry of the overview

  TProofInfoList infos;
  item.GetProofInfo(infos, *position);
  struct {
    const char* Name;
    double Utilisation;
    TStage Stage;
  } const expected[] = {{"TNachweisQuerkraftUebertragung", 20, TStage::stage1},
                        {"TNachweisBolzen", 45, TStage::stage1},
                        {"TNachweisBetonausbruchZug", 120, TStage::stage1},
                        {"TNachweisBetonausbruchDruck", 33, TStage::stage1},
                        {"TNachweisHerausziehen", 30, TStage::stage1},
                        {"TNachweisBetonkantenbruch", 12, TStage::stage1},
                        {"TNachweisStahlbetonquerkraftbemessung", 15, TStage::stage2},
                        {"TNachweisHerausziehen", 31, TStage::stage2}};
  ASSERT_EQ(infos.size(), std::size(expected));
  for (std::size_t i = 0; i < infos.size(); ++i) {
    EXPECT_EQ(infos[i]->ProofClassName, expected[i].Name) << i;
    EXPECT_EQ(infos[i]->Utilisation, expected[i].Utilisation) << i;
    EXPECT_EQ(infos[i]->Stage, expected[i].Stage) << i;
  }
  // Base stirrups take the edge failure out of the overview.
  position->FBase.FReinforcement.FStirrupCount = 2;
  item.GetProofInfo(infos, *position);
  EXPECT_EQ(infos.size(), std::size(expected) - 1);
  EXPECT_FALSE(item.IsReportRequired(*position));  // the S1 cone at 120 % without stirrups
}

TNachweisOverlapJointItem& AddLap(TNachweisListColumnReinforcement& aList, bool aBase, double aReinforcementL0,
                                  double aAnchorBarL0) {
  TCustomNachweisOverlapJoint* lap = aBase ? static_cast<TCustomNachweisOverlapJoint*>(aList.New<TNachweisOverlapJointBase>())
                                           : aList.New<TNachweisOverlapJointColumn>();
  auto& item = *lap->FList.Add(std::make_unique<TNachweisOverlapJointItem>());
  item.FL0_Reinforcement = Millimetres(aReinforcementL0);
  item.FL0_AnchorBar = Millimetres(aAnchorBarL0);
  item.FAlpha5_AnchorBar = 0.8;
  item.FAlpha6_AnchorBar = 1.5;
  item.Fl_brqd_AnchorBar = Millimetres(400);
  item.Fl_brqd_AnchorBar_l0min = Millimetres(570);
  item.FAlpha5_Reinforcement = 0.7;
  item.FAlpha6_Reinforcement = 1.4;
  item.Fl_brqd_Reinforcement = Millimetres(500);
  item.Fl_brqd_Reinforcement_l0min = Millimetres(715);
  item.Ffbd_Reinforcement = TStressRecord(2.7, TStressUnit::su_N_mm2);
  return item;
}

// A hand-built item: S1 and S2 each with laps, stirrups, base stirrups and splitting bars, and
// joint bolt forces; a headed-stud anchor with h_ef 200 mm.
TEST(ColumnCalcResult, ReinforcementSummary) {
  auto position = StirrupPosition();
  position->FBase.FReinforcement.FStirrupType = TStirrupType::opened;
  TTestCatalogueAnchor catalogue;
  TDuebel_EN1992_4Mechanical& anchor = catalogue.Anchor;
  anchor.hef = 200;
  catalogue.Familie.Krafteinleitung = TKrafteinleitungType::None;
  TColumnCalcResultItem item;
  TColumnCalcResultS1& s1 = *item.ColumnResultListS1.New();
  TColumnCalcResultS2& s2 = *item.ColumnResultListS2.New();
  TNachweisOverlapJointItem& s1ColumnLap = AddLap(s1.ColumnReinforcement, false, 0, 700);
  AddLap(s2.ColumnReinforcement, false, 0, 650);
  AddLap(s1.ColumnReinforcement, true, 600, 500);
  AddLap(s2.ColumnReinforcement, true, 0, 900);
  auto* asv1 = s1.ColumnReinforcement.New<TNachweisAsvBase>();
  asv1->FNsv_gew = 4;
  asv1->FAsv_gew = TSurfaceRecord(452, TSurfaceUnit::su_mm2);
  asv1->FAsv_erf = TSurfaceRecord(300, TSurfaceUnit::su_mm2);
  auto* asv2 = s2.ColumnReinforcement.New<TNachweisAsvBase>();
  asv2->FNsv_gew = 3;
  asv2->FAsv_gew = TSurfaceRecord(339, TSurfaceUnit::su_mm2);
  asv2->FAsv_erf = TSurfaceRecord(320, TSurfaceUnit::su_mm2);
  s2.ColumnReinforcement.New<TNachweisAswColumn>()->FNsw_gew = 6;
  auto* stirrup = s1.ColumnReinforcement.New<TNachweisBaseStirrup>();
  stirrup->Fl_total = Millimetres(600);
  stirrup->Fl1 = Millimetres(250);
  stirrup->Fl1_out = Millimetres(200);
  stirrup->Ffbd = TStressRecord(3.0, TStressUnit::su_N_mm2);
  s2.ColumnReinforcement.New<TNachweisSpaltZugBewehrung>()->FPhi_gew = Millimetres(10);
  for (double f : {-30.0, 55.0}) s1.BendingResultJoint.SteelResults().Add().Force = f;
  s2.BendingResultJoint.SteelResults().Add().Force = -55.0;

  // Without headed studs FRd0 stays 0.
  TReinforcementResult r = item.GetReinforcementResult(*position, &anchor);
  EXPECT_EQ(r.BoundType, TKrafteinleitungType::None);
  EXPECT_EQ(r.FRd0, 0);
  // Column lap: S1 700 >= S2 650, the S1 anchor-bar details; l0_temp = 400 · 0.8 · 1.5; the
  // minimum lap's basic length is the one at f_yd.
  EXPECT_EQ(InMm(r.Column_OverlapLength), 700);
  EXPECT_EQ(InMm(r.l0Column), 700);
  EXPECT_EQ(InMm(r.lbrqdminColumn), 570);
  EXPECT_NEAR(InMm(r.l0_tempColumn), 480, 1e-9);
  // The column bar's lap longer than the shoe bar's: its details, so that the required length
  // shown is the run's; l0_temp = 500 · 0.7 · 1.4.
  s1ColumnLap.FL0_Reinforcement = Millimetres(720);
  {
    const TReinforcementResult longer = item.GetReinforcementResult(*position, &anchor);
    EXPECT_EQ(InMm(longer.Column_OverlapLength), 720);
    EXPECT_EQ(InMm(longer.l0Column), 720);
    EXPECT_EQ(longer.Alpha5Column, 0.7);
    EXPECT_EQ(InMm(longer.lbrqdminColumn), 715);
    EXPECT_NEAR(InMm(longer.l0_tempColumn), 490, 1e-9);
  }
  s1ColumnLap.FL0_Reinforcement = Millimetres(0);
  // Base lap: S2 900 > S1 600; its item's anchor-bar lap is the longer.
  EXPECT_EQ(InMm(r.Base_OverlapLength), 900);
  EXPECT_EQ(InMm(r.l0), 900);
  EXPECT_EQ(r.Alpha5, 0.8);
  EXPECT_NEAR(InMm(r.l0_temp), 480, 1e-9);
  EXPECT_EQ(r.Column_nsv, 0);
  EXPECT_EQ(r.Column_nsw, 6);
  EXPECT_EQ(r.Base_nsv, 4);
  EXPECT_EQ(r.Base_Asv.GetValueIn(TSurfaceUnit::su_mm2), 452);
  EXPECT_EQ(r.Base_Asv_req.GetValueIn(TSurfaceUnit::su_mm2), 320);
  EXPECT_EQ(InMm(r.HeadAnchor_SupplementaryReiforcementLength), 600);
  EXPECT_EQ(InMm(r.HeadAnchor_ReinforcementSplittimgDiameter), 10);
  EXPECT_EQ(InMm(r.HeadAnchor_SupplementaryReiforcementDistance), 150);
  // t = 800 − 40 − 40 = 720.
  EXPECT_EQ(InMm(r.lin_oben), 250);
  EXPECT_EQ(InMm(r.lin_unten), 470);
  EXPECT_EQ(InMm(r.lout_unten), 520);
  // The largest bolt force, the later of equal magnitudes: S2's −55 kN.
  EXPECT_EQ(r.FEd.GetValueIn(TForceUnit::fu_kN), -55);

  // Headed studs with opened stirrups: FRd0 = 12 · π · 3.0 / 1000 / 1.0 kN/mm.
  catalogue.Familie.Krafteinleitung = TKrafteinleitungType::Kopfbolzen;
  r = item.GetReinforcementResult(*position, &anchor);
  EXPECT_EQ(r.BoundType, TKrafteinleitungType::Kopfbolzen);
  EXPECT_NEAR(r.FRd0, 12 * std::numbers::pi * 3.0 / 1000, 1e-12);
  // Closed stirrups: k = 0.7.
  position->FBase.FReinforcement.FStirrupType = TStirrupType::closed;
  EXPECT_NEAR(item.GetReinforcementResult(*position, &anchor).FRd0, 12 * std::numbers::pi * 3.0 / 1000 / 0.7, 1e-12);
}

TEST(ColumnCalcResult, ErrorsOfTheRun) {
  TColumnCalcResult result;
  EXPECT_FALSE(result.HasError());
  TColumnCalcResultItem& item = *result.ResultList.New();
  item.LocalPlausibilities.AddWarning("w");
  result.GlobalPlausibilities.AddHint("h");
  EXPECT_FALSE(result.HasError());
  item.LocalPlausibilities.AddError("e");
  EXPECT_TRUE(result.HasError());
  EXPECT_EQ(result.ResultList.GetResultForAnchor(nullptr), nullptr);
}

}  // namespace
}  // namespace korvant
