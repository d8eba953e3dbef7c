// The EN 1992-4 design run: the proof sequence of each load type, the embedment-depth
// optimisation with its re-runs and bounds, the user's depth, the displacement phase, the
// two-anchor edge rule, and the failure paths (no combination, catalogue formulas that fail,
// zero resistances) that end the run as failed without an exception.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "catalog/CalcFormula.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/results/CalcResult.h"
#include "design/proofs/NachweisClasses.h"
#include "tests/design/CalcAnchorBuilders.h"

namespace korvant {
namespace {

using DuebelTypes::TLoadType;

// A design class whose failure-mode steps are recording fakes: each logs "step@h_ef" and appends
// one performed record of the step's class. Its utilisation is 50 when the current depth reaches
// the depth the combination needs (RequiredHef, keyed by the combination's first anchor), else
// 150. The steel steps, the post-processing and the interaction are the real ones.
class TDriverTestCalc : public TCalcEN1992_4_Mech {
 public:
  void CalcSplittingParameters(TSplittingParameters&) override {}
  void CalcConeGeometry(TCustomNachweisBetonausbruch&, const TSchnittkraefte&) override {}
  void CalcConeGeometryCracked(TCustomNachweisBetonausbruch&, const TSchnittkraefte&) override {}

  void CalcPullOutProof(const TSchnittkraefte& g) override { Step<TNachweisHerausziehenEN1992_4>("pullout", g); }
  void CalcPullOutProofFire(const TSchnittkraefte& g) override {
    Step<TNachweisHerausziehenFireEN1992_4>("pullout", g);
  }
  void CalcPullOutProofSeismic(const TSchnittkraefte& g) override {
    Step<TNachweisHerausziehenSeismicEN1992_Mech>("pullout", g);
  }
  void CalcConeProofs(const TSchnittkraefte& g) override {
    Step<TNachweisBetonausbruchEN1992_4_mech>("cone", g);
    if (OnCone) OnCone(*this);
  }
  void CalcConeProofsFire(const TSchnittkraefte& g) override {
    Step<TNachweisBetonausbruchFireEN1992_4_mech>("cone", g);
  }
  void CalcConeProofsSeismic(const TSchnittkraefte& g) override {
    Step<TNachweisBetonausbruchSeismicEN1992_4_Mech>("cone", g);
  }
  void CalcConeProofsFatigue(const TSchnittkraefte& g) override {
    Step<TNachweisBetonausbruchDynamicEN1992_4_mech>("cone", g);
  }
  void CalcBlowOutProofs(const TSchnittkraefte& g) override {
    Step<TNachweisBetonausbruchZugLokalEN1992_4_Mech>("blowout", g);
  }
  void CalcSplittingGroups(const TSchnittkraefte& g) override { Step<TNachweisSpaltenEN1992_4_Mech>("splitting", g); }
  void CalcSplittingGroupsW_FAZ(const TSchnittkraefte& g) override {
    Step<TNachweisSpaltenSonderfallW_FAZ_EN1992_4_Mech>("splitting W-FAZ", g);
  }
  void CalcSplittingGroupsW_VIZ(const TSchnittkraefte& g) override {
    Step<TNachweisSpaltenSonderfallW_VIZ_EN1992_4_Mech>("splitting W-VIZ", g);
  }
  void CalcSplittingGroupsSeismic(const TSchnittkraefte& g) override {
    Step<TNachweisSpaltenSeismicEN1992_4_Mech>("splitting", g);
  }
  void CalcSplittingGroupsFatigueW_VIZ(const TSchnittkraefte& g) override {
    Step<TNachweisSpaltenDynamicSonderfallW_VIZ_EN1992_4_Mech>("splitting W-VIZ", g);
  }
  void CalcPryoutGroups(const TSchnittkraefte& g) override {
    Step<TNachweisPryoutGruppeEN1992_4_Mech>("pryout groups", g, 20);
  }
  void CalcPryoutGroupsFire(const TSchnittkraefte& g) override {
    Step<TNachweisPryoutGruppeFireEN1992_4_Mech>("pryout groups", g, 20);
  }
  void CalcPryoutGroupsSeismic(const TSchnittkraefte& g) override {
    Step<TNachweisPryoutGruppeSeismicEN1992_4_Mech>("pryout groups", g, 20);
  }
  void CalcPryoutGroupsFatigue(const TSchnittkraefte& g) override {
    Step<TNachweisPryoutGruppeDynamicEN1992_4_Mech>("pryout groups", g, 20);
  }
  void CalcPryoutAnchors(const TSchnittkraefte& g) override {
    Step<TNachweisPryoutDuebelEN1992_4_Mech>("pryout anchors", g, 30);
  }
  void CalcPryoutAnchorsFire(const TSchnittkraefte& g) override {
    Step<TNachweisPryoutDuebelFireEN1992_4_Mech>("pryout anchors", g, 30);
  }
  void CalcPryoutAnchorsSeismic(const TSchnittkraefte& g) override {
    Step<TNachweisPryoutDuebelSeismicEN1992_4_Mech>("pryout anchors", g, 30);
  }
  void CalcPryoutAnchorsFatigue(const TSchnittkraefte& g) override {
    Step<TNachweisPryoutDuebelDynamicEN1992_4_Mech>("pryout anchors", g, 30);
  }
  void CalcEdgeFailure(TSchnittkraftList& f) override { Edge<TNachweisBetonkantenbruchEN1992_4_Mech>(f); }
  void CalcEdgeFailureFire(TSchnittkraftList& f) override { Edge<TNachweisBetonkantenbruchFireEN1992_4_Mech>(f); }
  void CalcEdgeFailureSeismic(TSchnittkraftList& f) override { Edge<TNachweisBetonkantenbruchSeismicEN1992_4_Mech>(f); }
  void CalcEdgeFailureFatigue(TSchnittkraftList& f) override { Edge<TNachweisBetonkantenbruchDynamicEN1992_4_Mech>(f); }

  std::vector<std::string> Log;
  std::map<const TSchnittkraft*, double> RequiredHef;
  std::function<void(TDriverTestCalc&)> OnCone;  // runs after the cone record is appended

 private:
  template <class T>
  void Step(const std::string& aName, const TSchnittkraefte& aGroup, double aPassingEta = 50) {
    Log.push_back(aName + "@" + std::to_string(static_cast<int>(FEinschraubtiefe)));
    auto* nachweis = FCurNachweisList->AddNew<T>();
    nachweis->FNachweisGefuehrt = true;
    const auto found = aGroup.Count() > 0 ? RequiredHef.find(aGroup.FItems[0].get()) : RequiredHef.end();
    const double required = found == RequiredHef.end() ? 0 : found->second;
    nachweis->FEta = FEinschraubtiefe >= required ? aPassingEta : 150;
  }
  // The edge step keeps its row records in the edge list and a copy of the decisive one in the
  // proof list; it gets the whole list of force groups.
  template <class T>
  void Edge(TSchnittkraftList& aForces) {
    Log.push_back("edge groups " + std::to_string(aForces.Count()));
    auto* row = FCurrentBetonkantenList->AddNew<T>();
    row->FNachweisGefuehrt = true;
    row->FEta = 40;
    FCurNachweisList->Add(row->Clone());
  }
};

std::vector<std::type_index> DriverClasses(const TNachweisList& aList) {
  std::vector<std::type_index> result;
  for (const TCustomNachweis* item : aList.Items()) result.emplace_back(typeid(*item));
  return result;
}

template <class... T>
std::vector<std::type_index> DriverExpected() {
  return {std::type_index(typeid(T))...};
}

// An M12 anchor of steel 8.8 (N_Rk,s 50 kN, γ_Ms,N 1.5; V0_Rk,s 30 kN, γ_Ms,V 1.25) at h_ef 60
// in uncracked C25/30, 200 mm thick; two anchors 150 apart, each with N 10 kN and Vy 5 kN.
class CalcEN1992_4Driver : public ::testing::Test {
 protected:
  CalcEN1992_4Driver() {
    anchor.Fhef = 60;
    anchor.FDurchmesserAsFloat = 12;
    anchor.FNrks = 50;
    anchor.FGammaMsN = 1.5;
    anchor.FVrks = 30;
    anchor.FGammaMsV = 1.25;
    anchor.FMrks0 = 1000;
    anchor.Ffuf = 800;
    anchor.Ffyf = 640;
    anchor.FFactorDuctility = 1.0;
    anchor.Fk4 = 2.0;
    anchor.Fmind = "max(2*hef;100)";
    anchor.FN_Verschiebung = 10;
    anchor.FDelta_N_0 = 0.5;
    anchor.FDelta_N_unendlich = 1.0;
    anchor.FV_Verschiebung = 10;
    anchor.FDelta_V_0 = 1.0;
    anchor.FDelta_V_unendlich = 1.5;
    input.FConcrete.FFck = 25;
    input.FConcrete.FTyp = TBetonType::btUngerissen;
    input.FReinforcement.FZugfestigkeit = 500;
    input.FGeometry.FMember.FThickness = 200;
    input.FGeometry.FAnchorGroup.FCalcDuebelbiegung = false;
    input.FConsiderDisplacement = false;
    for (double x : {0.0, 150.0})
      input.FGeometry.FAnchorGroup.FPoints.Add(std::make_unique<TCalcParameterAnchorPoint2D>(x, 0.0));
    catalogue = MakeTestExpansionAnchor();
    result.FCustomDuebel = &catalogue->Anchor;
  }

  // A combination of aResult whose load case holds the two anchors; the fake proofs of aCalc
  // pass from aRequiredHef on.
  static TLastKombination& AddCombinationTo(TDuebelResult& aResult, TDriverTestCalc& aCalc, TLoadType aLoadType,
                                            double aRequiredHef = 0,
                                            TGrenzZustandType aGrenzZustand = TGrenzZustandType::gzTragfaehigkeit) {
    TLastKombination* combination = aResult.FLastkombinationen.NewLastkombination();
    combination->FLoadType = aLoadType;
    combination->FGrenzZustand = aGrenzZustand;
    TSchnittkraefte* group = combination->FLastfallResultList[0].FSchnittkraftList.Add();
    for (int i = 0; i < 2; ++i) {
      TSchnittkraft* force = group->Add();
      force->Fx = 150.0 * i;
      force->FN = 10;
      force->FVyiVy = 5;
      force->FDuebelIndex = i + 1;
    }
    aCalc.RequiredHef[group->FItems[0].get()] = aRequiredHef;
    return *combination;
  }
  TLastKombination& AddCombination(TLoadType aLoadType, double aRequiredHef = 0,
                                   TGrenzZustandType aGrenzZustand = TGrenzZustandType::gzTragfaehigkeit) {
    return AddCombinationTo(result, calc, aLoadType, aRequiredHef, aGrenzZustand);
  }
  static TNachweisList& Proofs(TLastKombination& aCombination) {
    return aCombination.FLastfallResultList[0].FNachweise;
  }
  static const TCustomNachweis& Cone(TLastKombination& aCombination) {
    return *Proofs(aCombination).GetNachweis(TNachweisKind::nkBetonausbruchEN1992_4_Mech);
  }
  bool Run() { return calc.Calc(input, anchor, result); }
  // The depths of the fake cone proofs, in the order they were computed.
  std::vector<std::string> ConeLog() const { return ConeLogOf(calc); }
  static std::vector<std::string> ConeLogOf(const TDriverTestCalc& aCalc) {
    std::vector<std::string> cones;
    for (const std::string& entry : aCalc.Log)
      if (entry.rfind("cone@", 0) == 0) cones.push_back(entry);
    return cones;
  }
  bool ResultHasError(const std::string& aPart) const {
    for (const auto& item : result.FPlausibilityList.FItems)
      if (item->FSeverity == TSeverityType::Error && item->FText.find(aPart) != std::string::npos) return true;
    return false;
  }

  TCalcParameterEN1992_4 input;
  TCalcDuebelEN1992_4_Mech anchor;
  std::unique_ptr<TTestCatalogueAnchor> catalogue;
  TDuebelResult result;
  TDriverTestCalc calc;
};

TEST_F(CalcEN1992_4Driver, WithoutCombinationTheRunFailsAndWritesNothing) {
  EXPECT_FALSE(Run());
  EXPECT_TRUE(calc.Log.empty());
  EXPECT_EQ(result.FPlausibilityList.Count(), 0);
  EXPECT_EQ(result.FHefOptimiert.FValue, 0);
}

// Each load type runs its own sequence; the list holds the records in that order.
TEST_F(CalcEN1992_4Driver, ProofSequenceOfEachLoadType) {
  input.FGeometry.FAnchorGroup.FDuebelBiegung = TDuebelBiegungType::dbtAbstandOhneKlemmung;  // lever arm
  TLastKombination& normal = AddCombination(TLoadType::ltStaendig);
  TLastKombination& fire = AddCombination(TLoadType::ltFire);
  TLastKombination& seismic = AddCombination(TLoadType::ltSeismic);
  TLastKombination& fatigue = AddCombination(TLoadType::ltDynamic);
  Run();

  EXPECT_EQ(DriverClasses(Proofs(normal)),
            (DriverExpected<TNachweisStahlversagenEN1992_4_Mech, TNachweisHerausziehenEN1992_4,
                            TNachweisBetonausbruchEN1992_4_mech, TNachweisSpaltenEN1992_4_Mech,
                            TNachweisBetonausbruchZugLokalEN1992_4_Mech, TNachweisSpaltZugbewehrungEN1992_4,
                            TNachweisStahlVersagenVEN1992_4_Mech, TNachweisStahlversagenVHEN1992_4_Mech,
                            TNachweisPryoutGruppeEN1992_4_Mech, TNachweisPryoutDuebelEN1992_4_Mech,
                            TNachweisBetonkantenbruchEN1992_4_Mech, TNachweisInteraktionSteelEN1992_4,
                            TNachweisInteraktionConcreteEN1992_4>()));
  // No splitting and no local blow-out under fire.
  EXPECT_EQ(DriverClasses(Proofs(fire)),
            (DriverExpected<TNachweisStahlVersagenFireEN1992_4, TNachweisHerausziehenFireEN1992_4,
                            TNachweisBetonausbruchFireEN1992_4_mech, TNachweisSpaltZugbewehrungFireEN1992_4,
                            TNachweisStahlversagenVFireEN1992_4_Mech, TNachweisStahlversagenVHFireEN1992_4,
                            TNachweisPryoutGruppeFireEN1992_4_Mech, TNachweisPryoutDuebelFireEN1992_4_Mech,
                            TNachweisBetonkantenbruchFireEN1992_4_Mech, TNachweisInteraktionSteelFireEN1992_4,
                            TNachweisInteraktionConcreteFireEN1992_4>()));
  // The seismic steel tension proof is computed after the edge proofs but stands first.
  EXPECT_EQ(DriverClasses(Proofs(seismic)),
            (DriverExpected<TNachweisStahlversagenSeismicEN1992_4_Mech, TNachweisHerausziehenSeismicEN1992_Mech,
                            TNachweisBetonausbruchSeismicEN1992_4_Mech, TNachweisSpaltenSeismicEN1992_4_Mech,
                            TNachweisStahlversagenVSeismicEN1992_4_Mech, TNachweisPryoutGruppeSeismicEN1992_4_Mech,
                            TNachweisPryoutDuebelSeismicEN1992_4_Mech, TNachweisBetonkantenbruchSeismicEN1992_4_Mech,
                            TNachweisInteraktionSteelSeismicEN1992_4, TNachweisInteraktionConcreteSeismicEN1992_4>()));
  // No pull-out and, without the special case W-VIZ, no splitting under fatigue; the splitting
  // reinforcement is the static one.
  EXPECT_EQ(DriverClasses(Proofs(fatigue)),
            (DriverExpected<TNachweisStahlversagenDynamicEN1992_4_Mech, TNachweisBetonausbruchDynamicEN1992_4_mech,
                            TNachweisSpaltZugbewehrungEN1992_4, TNachweisStahlVersagenVDynamicEN1992_4_Mech,
                            TNachweisPryoutGruppeDynamicEN1992_4_Mech, TNachweisPryoutDuebelDynamicEN1992_4_Mech,
                            TNachweisBetonkantenbruchDynamicEN1992_4_Mech, TNachweisInteraktionSteelDynamicEN1992_4,
                            TNachweisInteraktionConcreteDynamicEN1992_4>()));
  // The edge steps get the whole list of force groups of the load case.
  EXPECT_EQ(std::count(calc.Log.begin(), calc.Log.end(), "edge groups 1"), 4);
}

// The special cases of splitting choose the step: W-FAZ before W-VIZ in static combinations, no
// seismic splitting with either, the fatigue splitting only with W-VIZ.
TEST_F(CalcEN1992_4Driver, SplittingSpecialCases) {
  struct Row {
    bool Faz, Viz;
    TLoadType LoadType;
    const char* Expected;  // the splitting step logged, "" for none
  };
  const Row rows[] = {
      {true, true, TLoadType::ltNormal, "splitting W-FAZ@60"},
      {false, true, TLoadType::ltNormal, "splitting W-VIZ@60"},
      {false, false, TLoadType::ltNormal, "splitting@60"},
      {true, false, TLoadType::ltSeismic, ""},
      {false, true, TLoadType::ltSeismic, ""},
      {false, false, TLoadType::ltSeismic, "splitting@60"},
      {false, true, TLoadType::ltDynamic, "splitting W-VIZ@60"},
      {true, false, TLoadType::ltDynamic, ""},
      {false, false, TLoadType::ltDynamic, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.Faz << row.Viz << EnumToName(row.LoadType));
    anchor.SonderfallW_FAZ().FEnabled = row.Faz;
    anchor.SonderfallW_VIZ().FEnabled = row.Viz;
    TDriverTestCalc fresh;
    TDuebelResult freshResult;
    TLastKombination* combination = freshResult.FLastkombinationen.NewLastkombination();
    combination->FLoadType = row.LoadType;
    combination->FGrenzZustand = TGrenzZustandType::gzTragfaehigkeit;
    combination->FLastfallResultList[0].FSchnittkraftList.Add()->Add()->FN = 10;
    fresh.Calc(input, anchor, freshResult);
    std::vector<std::string> splitting;
    for (const std::string& entry : fresh.Log)
      if (entry.rfind("splitting", 0) == 0) splitting.push_back(entry);
    EXPECT_EQ(splitting,
              std::string(row.Expected).empty() ? std::vector<std::string>{} : std::vector<std::string>{row.Expected});
  }
}

TEST_F(CalcEN1992_4Driver, FixedDepthComputesEachUltimateCombinationOnce) {
  anchor.FHefmax = 60;                                                // equal to h_ef: fixed
  TLastKombination& first = AddCombination(TLoadType::ltNormal, 80);  // fails, but the depth is fixed
  AddCombination(TLoadType::ltNormal);
  TLastKombination& service = AddCombination(TLoadType::ltNormal, 0, TGrenzZustandType::gzGebrauchKurz);
  EXPECT_TRUE(Run());
  EXPECT_EQ(ConeLog(), (std::vector<std::string>{"cone@60", "cone@60"}));
  EXPECT_EQ(Cone(first).FEta, 150);
  // The real steel proof of the pass: N_Ed 10 kN against N_Rk,s / γ_Ms,N = 50 / 1.5 = 33.33 kN
  // gives 30 %; V_Ed 5 kN against V0_Rk,s · k7 / γ_Ms,V = 30 · 1.0 / 1.25 = 24 kN gives 20.83 %.
  EXPECT_NEAR(Proofs(first).GetNachweis(TNachweisKind::nkStahlversagenEN1992_4_Mech)->FEta, 30, 1e-9);
  EXPECT_NEAR(Proofs(first).GetNachweis(TNachweisKind::nkStahlversagenVEN1992_4_Mech)->FEta, 5 / 24.0 * 100, 1e-9);
  EXPECT_EQ(Proofs(service).Count(), 0);  // no displacement phase asked for
  EXPECT_EQ(result.FHefOptimiert.FValue, 60);
  EXPECT_EQ(result.fHefNutzerdefiniert.FValue, 60);
  EXPECT_EQ(result.FHefOptimiert.FUnit, TLengthUnit::lu_mm);
}

// h_ef 60, h_ef,max 100; the member of 200 mm and h_min = max(2 h_ef; 100) allow 100 as well.
TEST_F(CalcEN1992_4Driver, OptimisedDepthRisesUntilEveryCombinationHolds) {
  anchor.FHefmax = 100;
  {
    TDriverTestCalc single;
    TDuebelResult singleResult;
    AddCombinationTo(singleResult, single, TLoadType::ltNormal, 73);
    EXPECT_TRUE(single.Calc(input, anchor, singleResult));
    EXPECT_EQ(singleResult.FHefOptimiert.FValue, 73);
    EXPECT_EQ(singleResult.fHefNutzerdefiniert.FValue, 73);
  }
  TLastKombination& first = AddCombination(TLoadType::ltNormal, 73);
  // A second combination needs 80: the first is computed again at 80.
  AddCombination(TLoadType::ltNormal, 80);
  EXPECT_TRUE(Run());
  std::vector<std::string> expected;
  for (int h = 60; h <= 73; ++h) expected.push_back("cone@" + std::to_string(h));
  for (int h = 73; h <= 80; ++h) expected.push_back("cone@" + std::to_string(h));
  expected.push_back("cone@80");
  EXPECT_EQ(ConeLog(), expected);
  EXPECT_EQ(Cone(first).FEta, 50);
  EXPECT_EQ(result.FHefOptimiert.FValue, 80);
  EXPECT_EQ(result.fHefNutzerdefiniert.FValue, 80);
  EXPECT_EQ(calc.FEinschraubtiefe, 80);
}

TEST_F(CalcEN1992_4Driver, UserDepthReplacesTheOptimisedProofs) {
  anchor.FHefmax = 100;
  input.FGeometry.FAnchorGroup.FIsUserEinbindetiefe = true;
  input.FGeometry.FAnchorGroup.FHefNutzerdefiniert = 80;
  TLastKombination& first = AddCombination(TLoadType::ltNormal, 73);
  EXPECT_TRUE(Run());
  EXPECT_EQ(result.FHefOptimiert.FValue, 73);
  EXPECT_EQ(result.fHefNutzerdefiniert.FValue, 80);
  EXPECT_EQ(ConeLog().back(), "cone@80");
  EXPECT_EQ(ConeLog().size(), 15u);  // 60 … 73, then once at 80
  EXPECT_EQ(Cone(first).FEta, 50);

  // A user depth that is no length: an error, and the optimised proofs stay.
  TDriverTestCalc zero;
  TDuebelResult zeroResult;
  TLastKombination& again = AddCombinationTo(zeroResult, zero, TLoadType::ltNormal, 73);
  input.FGeometry.FAnchorGroup.FHefNutzerdefiniert = 0;
  EXPECT_FALSE(zero.Calc(input, anchor, zeroResult));
  EXPECT_EQ(zero.Log.back(), "edge groups 1");
  EXPECT_EQ(ConeLogOf(zero).back(), "cone@73");
  EXPECT_EQ(zeroResult.fHefNutzerdefiniert.FValue, 73);
  EXPECT_EQ(Cone(again).FEta, 50);
  ASSERT_EQ(zeroResult.FPlausibilityList.Count(), 1);
  EXPECT_NE(zeroResult.FPlausibilityList[0].FText.find("Einbindetiefe 0"), std::string::npos);
}

// A combination that fails even at the deepest admissible depth keeps the proofs of that depth.
TEST_F(CalcEN1992_4Driver, OptimisationStopsAtTheDepthBound) {
  anchor.FHefmax = 250;  // the member bounds it: h_min = 2 h_ef ≤ 200 up to 100
  TLastKombination& first = AddCombination(TLoadType::ltNormal, 150);
  Run();
  EXPECT_EQ(ConeLog().size(), 41u);  // 60 … 100
  EXPECT_EQ(ConeLog().back(), "cone@100");
  EXPECT_EQ(Cone(first).FEta, 150);
  EXPECT_EQ(result.FHefOptimiert.FValue, 100);
}

TEST_F(CalcEN1992_4Driver, DisplacementPhase) {
  input.FConsiderDisplacement = true;
  // Characteristic loads: by the limit state of the combination.
  TLastKombination& ultimate = AddCombination(TLoadType::ltNormal);
  TLastKombination& shortTerm = AddCombination(TLoadType::ltNormal, 0, TGrenzZustandType::gzGebrauchKurz);
  TLastKombination& longTerm = AddCombination(TLoadType::ltNormal, 0, TGrenzZustandType::gzGebrauchLang);
  EXPECT_TRUE(Run());
  EXPECT_EQ(Proofs(ultimate).GetNachweis(TNachweisKind::nkKurzzeitVerschiebungEN1992_4_Mech), nullptr);
  ASSERT_EQ(Proofs(shortTerm).Count(), 1);
  EXPECT_NE(Proofs(shortTerm).GetNachweis(TNachweisKind::nkKurzzeitVerschiebungEN1992_4_Mech), nullptr);
  ASSERT_EQ(Proofs(longTerm).Count(), 1);
  EXPECT_NE(Proofs(longTerm).GetNachweis(TNachweisKind::nkLangzeitVerschiebungEN1992_4_Mech), nullptr);

  // Design loads: both periods after the proofs of every static combination, none under fire.
  TDriverTestCalc design;
  TDuebelResult designResult;
  input.FBelastung.FBemessungslasten = true;
  std::swap(result.FLastkombinationen.FItems, designResult.FLastkombinationen.FItems);
  designResult.FLastkombinationen.FItems[1]->FLoadType = TLoadType::ltFire;
  designResult.FLastkombinationen.FItems[1]->FGrenzZustand = TGrenzZustandType::gzTragfaehigkeit;
  EXPECT_TRUE(design.Calc(input, anchor, designResult));
  const TNachweisList& normal = designResult.FLastkombinationen[0].FLastfallResultList[0].FNachweise;
  ASSERT_GE(normal.Count(), 2);
  EXPECT_EQ(normal[normal.Count() - 2]->FNachweisKind, TNachweisKind::nkKurzzeitVerschiebungEN1992_4_Mech);
  EXPECT_EQ(normal[normal.Count() - 1]->FNachweisKind, TNachweisKind::nkLangzeitVerschiebungEN1992_4_Mech);
  // N 10 / 1.4 / N0 10 · δ_N0 0.5 = 0.357 mm; V 5 / 1.4 / 10 · δ_V0 1.0 = 0.357 mm; δ_NV = 0.505 mm.
  EXPECT_NEAR(static_cast<const TCustomNachweisVerschiebungen*>(normal[normal.Count() - 2])->FVerschiebungNV,
              std::hypot(10 / 1.4 / 10 * 0.5, 5 / 1.4 / 10 * 1.0), 1e-9);
  const TNachweisList& fire = designResult.FLastkombinationen[1].FLastfallResultList[0].FNachweise;
  EXPECT_EQ(fire.GetNachweis(TNachweisKind::nkKurzzeitVerschiebungEN1992_4_Mech), nullptr);
}

// Catalogue formulas that fail never leave the run: it ends as failed with a message naming
// the anchor and the formula, and the proofs that could be made are there.
TEST_F(CalcEN1992_4Driver, FormulaErrorsBecomeMessages) {
  {  // h_min exceeds the member at every depth: no depth bound, the start depth is kept.
    anchor.FHefmax = 100;
    anchor.Fmind = "hef+1000";
    TLastKombination& first = AddCombination(TLoadType::ltNormal, 73);
    EXPECT_NO_THROW(EXPECT_FALSE(Run()));
    EXPECT_EQ(ConeLog(), (std::vector<std::string>{"cone@60"}));
    EXPECT_TRUE(ResultHasError("TEST FAZ M12"));
    EXPECT_TRUE(ResultHasError("hef+1000"));
    EXPECT_EQ(Cone(first).FEta, 150);
  }
  {  // The seismic pull-out formula covers no depth: the search gives up, the run goes on at h_ef.
    TDriverTestCalc fresh;
    TDuebelResult freshResult;
    freshResult.FCustomDuebel = &catalogue->Anchor;
    anchor.Fmind = "max(2*hef;100)";
    anchor.Seismic().FNRkp0Seis_C1 = "-1";
    input.FBelastung.FSeismic.FIsSeismic = true;
    input.FShortTimeTemperature = 20;
    TLastKombination* combination = freshResult.FLastkombinationen.NewLastkombination();
    combination->FGrenzZustand = TGrenzZustandType::gzTragfaehigkeit;
    combination->FLastfallResultList[0].FSchnittkraftList.Add()->Add()->FN = 10;
    EXPECT_NO_THROW(EXPECT_FALSE(fresh.Calc(input, anchor, freshResult)));
    EXPECT_EQ(fresh.Log.front(), "pullout@60");
    bool named = false;
    for (const auto& item : freshResult.FPlausibilityList.FItems)
      named = named || (item->FText.find("\"-1\"") != std::string::npos && item->FSeverity == TSeverityType::Error);
    EXPECT_TRUE(named);
    input.FBelastung.FSeismic.FIsSeismic = false;
  }
  {  // A formula inside a step: that step's record is "not possible", the later steps still run.
    TDriverTestCalc fresh;
    TDuebelResult freshResult;
    freshResult.FCustomDuebel = &catalogue->Anchor;
    anchor.FHefmax = 0;
    fresh.OnCone = [](TDriverTestCalc&) { TCalcFormula::ccrn("2*hef*x", 60); };
    TLastKombination* combination = freshResult.FLastkombinationen.NewLastkombination();
    combination->FGrenzZustand = TGrenzZustandType::gzTragfaehigkeit;
    combination->FLastfallResultList[0].FSchnittkraftList.Add()->Add()->FN = 10;
    EXPECT_NO_THROW(EXPECT_FALSE(fresh.Calc(input, anchor, freshResult)));
    const TNachweisList& proofs = combination->FLastfallResultList[0].FNachweise;
    EXPECT_EQ(proofs.GetNachweis(TNachweisKind::nkBetonausbruchEN1992_4_Mech)->FEta, -1);
    EXPECT_NE(proofs.GetNachweis(TNachweisKind::nkSpaltenEN1992_4_Mech), nullptr);
    EXPECT_EQ(proofs.GetNachweisByClass<TNachweisInteraktionConcreteEN1992_4>()->FEta, -1);
    ASSERT_EQ(freshResult.FPlausibilityList.Count(), 1);
    EXPECT_NE(freshResult.FPlausibilityList[0].FText.find("TEST FAZ M12"), std::string::npos);
    EXPECT_NE(freshResult.FPlausibilityList[0].FText.find("2*hef*x"), std::string::npos);
  }
}

// A zero resistance in any load type sets the flag, reaches the result as an error message once
// (the optimisation passes repeat it) and lets the other proofs run.
TEST_F(CalcEN1992_4Driver, ZeroResistancesReachTheResult) {
  struct Row {
    TLoadType LoadType;
    const char* Message;
  };
  const Row rows[] = {
      {TLoadType::ltNormal, "Fehler: Nachweis Stahlversagen Zug Widerstand = 0"},
      {TLoadType::ltFire, "Fehler: Nachweis Stahlversagen Brandbeanspruchung Widerstand = 0"},
      {TLoadType::ltSeismic, "Fehler: Nachweis Stahlversagen Seismic Widerstand = 0"},
      {TLoadType::ltDynamic, "Fehler: Nachweis Stahlversagen Ermuedung Widerstand = 0"},
  };
  // No N_Rk,s, no steel section for the fire tables, no seismic or fatigue data: every tension
  // steel resistance is 0.
  anchor.FNrks = 0;
  anchor.FDurchmesserAsFloat = 0;
  anchor.FHefmax = 100;
  for (const Row& row : rows) {
    SCOPED_TRACE(EnumToName(row.LoadType));
    TDriverTestCalc fresh;
    TDuebelResult freshResult;
    TLastKombination* combination = freshResult.FLastkombinationen.NewLastkombination();
    combination->FLoadType = row.LoadType;
    combination->FGrenzZustand = TGrenzZustandType::gzTragfaehigkeit;
    TSchnittkraefte* group = combination->FLastfallResultList[0].FSchnittkraftList.Add();
    group->Add()->FN = 10;
    fresh.RequiredHef[group->FItems[0].get()] = 62;  // three passes
    EXPECT_NO_THROW(EXPECT_FALSE(fresh.Calc(input, anchor, freshResult)));
    EXPECT_TRUE(fresh.HasError());
    int count = 0;
    for (const auto& item : freshResult.FPlausibilityList.FItems)
      if (item->FText == row.Message && item->FSeverity == TSeverityType::Error) ++count;
    EXPECT_EQ(count, 1);
    const TNachweisList& proofs = combination->FLastfallResultList[0].FNachweise;
    EXPECT_GT(proofs.Count(), 3);                                       // the other proofs were made
    EXPECT_EQ(proofs.GetNachweis(TNachweisType::nwtTension)->FEta, 0);  // the steel proof comes first
  }
}

// Two anchors 100 apart, both edge proofs with c1 = 100 (1.5 c1 = 150 ≥ s), the first at edge 0
// with 60 %, the second at edge 1 with 70 %: 0.7 · 70 = 49 < 60 marks the first (→ 75 %, capacity
// · 0.8); no proof follows the second. The combination's edge proof becomes the largest, 75 %.
TEST_F(CalcEN1992_4Driver, TwoAnchorEdgeRule) {
  input.FGeometry.FAnchorGroup.FPoints[1]->Fx = 100;
  TNachweisList proofs, edges;
  calc.FCalcParameter = &input;
  calc.FDuebel = &anchor;
  calc.FCurNachweisList = &proofs;
  calc.FCurrentBetonkantenList = &edges;
  calc.FEinschraubtiefe = 60;
  const auto addEdge = [&](int aEdge, double aEta) {
    auto* edge = edges.AddNew<TNachweisBetonkantenbruchEN1992_4_Mech>();
    edge->FNachweisGefuehrt = true;
    edge->FEdgeIndex = aEdge;
    edge->FEta = aEta;
    edge->FCapacity = 10;
    edge->Fc1 = 100;
    edge->FNumberOfAlternatingLoadAnchor = 2;
    edge->FVollTragendeDuebel = "1";
    return edge;
  };
  auto* first = addEdge(0, 60);
  auto* second = addEdge(1, 70);
  proofs.Add(second->Clone());
  calc.TCustomCalcEN1992_4::ReduceCombinationProofs(TLoadType::ltNormal, false);
  EXPECT_DOUBLE_EQ(first->FEta, 75);
  EXPECT_DOUBLE_EQ(first->FCapacity, 8);
  EXPECT_TRUE(first->FConsiderFactorInteraction);
  EXPECT_DOUBLE_EQ(second->FEta, 70);
  EXPECT_FALSE(second->FConsiderFactorInteraction);
  EXPECT_EQ(edges[1], first);  // sorted by utilisation
  EXPECT_DOUBLE_EQ(proofs[0]->FEta, 75);
  EXPECT_EQ(static_cast<TCustomNachweisBetonkantenbruch*>(proofs[0])->FEdgeIndex, 0);

  // Pry-out of the other anchor: anchor 1 bears fully, so anchor 2's pry-out counts, within
  // s ≤ 1.5 h_ef + 1.5 c1; 0.7 · 80 = 56 < 60.
  edges.Clear();
  proofs.Clear();
  auto* alone = addEdge(0, 60);
  alone->Fc1 = 50;  // 1.5 c1 = 75 < 100: no edge interplay; 1.5 · 60 + 75 = 165 ≥ 100
  auto* pryout = calc.FNachweisPryoutDuebelList.AddNew<TNachweisPryoutDuebelEN1992_4_Mech>();
  pryout->FDuebelNummer = 2;
  pryout->FEta = 80;
  calc.TCustomCalcEN1992_4::ReduceCombinationProofs(TLoadType::ltNormal, false);
  EXPECT_DOUBLE_EQ(alone->FEta, 75);
  // Not with the pry-out of anchor 1 itself, nor with three anchors.
  alone->FEta = 60;
  alone->FConsiderFactorInteraction = false;
  pryout->FDuebelNummer = 1;
  calc.TCustomCalcEN1992_4::ReduceCombinationProofs(TLoadType::ltNormal, false);
  EXPECT_DOUBLE_EQ(alone->FEta, 60);
  pryout->FDuebelNummer = 2;
  input.FGeometry.FAnchorGroup.FPoints.Add(std::make_unique<TCalcParameterAnchorPoint2D>(300.0, 0.0));
  calc.TCustomCalcEN1992_4::ReduceCombinationProofs(TLoadType::ltNormal, false);
  EXPECT_DOUBLE_EQ(alone->FEta, 60);
}

// The optimisation with the real cone proof. One anchor with N_Ed = 40 kN in cracked C25/30 far
// from every edge, c_cr,N = 1.5 h_ef, γ_Mc = γ_inst 1.0 · 1.5; steel and pull-out far from their
// limits, splitting omitted (no edge within c_cr,sp, h = 500 ≥ c_cr,sp). The cone holds when
// N0_Rk,c / γ_Mc = 7.7 · √25 · h_ef^1.5 / 1000 / 1.5 ≥ 40, that is h_ef^1.5 ≥ 1558.44:
// 134^1.5 = 1551.2 fails, 135^1.5 = 1568.6 holds with η = 60 / 60.39 = 99.35 %.
class TDriverConeCalc : public TCalcEN1992_4_Mech {
 public:
  // No edge within reach: the edge steps have nothing to prove here.
  void CalcEdgeFailure(TSchnittkraftList&) override {}
  void CalcEdgeFailureFire(TSchnittkraftList&) override {}
  void CalcEdgeFailureSeismic(TSchnittkraftList&) override {}
  void CalcEdgeFailureFatigue(TSchnittkraftList&) override {}
};

TEST(CalcEN1992_4DriverCone, DepthRisesToTheFirstWholeMillimetreTheConeHolds) {
  TCalcParameterEN1992_4 input;
  input.FConcrete.FFck = 25;
  input.FConcrete.FTyp = TBetonType::btGerissen;
  input.FReinforcement.FZugfestigkeit = 500;
  input.FConsiderDisplacement = false;
  TCalcParameterMember& member = input.FGeometry.FMember;
  for (auto [x, y] : {std::pair{-2000.0, -2000.0}, {2000.0, -2000.0}, {2000.0, 2000.0}, {-2000.0, 2000.0}})
    member.FPoints.NewPoint(x, y);
  for (int i = 0; i < 4; ++i) member.FEdges.New(i, (i + 1) % 4, false);
  member.FThickness = 500;
  input.FGeometry.FAnchorGroup.FPoints.NewPoint(0, 0, false, 0);

  TCalcDuebelEN1992_4_Mech anchor;
  anchor.Fhef = 100;
  anchor.FHefmax = 200;
  anchor.FDurchmesserAsFloat = 16;
  anchor.Fccrn = "1.5*hef";
  anchor.Fscrn = "2*ccrn";
  anchor.Fccrsp = "1.5*hef";
  anchor.Fscrsp = "2*ccrsp";
  anchor.Fmind = "2*hef";
  anchor.FGammaInst_N = 1.0;
  anchor.FFactorConcrete = 1.0;
  anchor.FNrks = 500;
  anchor.FGammaMsN = 1.5;
  anchor.FNRkp_cr = 500;

  TDuebelResult result;
  TLastKombination* combination = result.FLastkombinationen.NewLastkombination();
  combination->FGrenzZustand = TGrenzZustandType::gzTragfaehigkeit;
  combination->FLastfallResultList[0].FSchnittkraftList.Add()->Add()->FN = 40;

  TDriverConeCalc calc;
  EXPECT_TRUE(calc.Calc(input, anchor, result));
  EXPECT_EQ(result.FHefOptimiert.FValue, 135);
  EXPECT_EQ(result.fHefNutzerdefiniert.FValue, 135);
  const TNachweisList& proofs = combination->FLastfallResultList[0].FNachweise;
  const TCustomNachweis* cone = proofs.GetNachweis(TNachweisKind::nkBetonausbruchEN1992_4_Mech);
  ASSERT_NE(cone, nullptr);
  EXPECT_NEAR(cone->FEta, 40 * 1.5 / (7.7 * 5 * std::pow(135.0, 1.5) / 1000) * 100, 1e-9);
  EXPECT_NEAR(cone->FEta, 99.35, 0.01);
  EXPECT_NEAR(proofs.MaxEta(), cone->FEta, 1e-12);
}

}  // namespace
}  // namespace korvant
