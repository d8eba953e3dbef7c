// The run of a column position on the bench column: which tags start it, when it stops after
// the global checks, the gates on a case's utilisation, the messages it merges, and the proofs
// each force introduction appends to the lists of a mounting and a final case, in order. The
// calculations behind the anchor steps are fakes that leave a fixed set of anchor proofs.

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/DBBaseClasses.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/results/CalcResult.h"
#include "tests/design/ColumnCalcTestAccess.h"
#include "tests/design/LanguageScope.h"

namespace korvant {
namespace {

using designtest::AddFinalLoad;
using designtest::SetBaseStirrups;
using designtest::TColumnRunBench;

const char* const cDriverTexts = R"({"TResColumn": {
  "ColumnOverloadedMounting": "column overloaded S1",
  "ColumnOverloadedFinal": "column overloaded S2",
  "UtilisationMountingTooHigh": "too high S1",
  "UtilisationFinalTooHigh": "too high S2",
  "ProofBendingDesignJoint": "joint",
  "ProofBendingDesignColumn": "column",
  "DesignStandardNotSupported": "standard not supported",
  "CalculationError": "anchor step failed",
  "AnchorStepError": "in %s: %s"}})";

template <class T>
void DriverAddProof(TNachweisList& aList, double aEta) {
  auto proof = std::make_unique<T>();
  proof->FNachweisGefuehrt = true;
  proof->FEta = aEta;
  proof->FCapacity = 100;
  aList.Add(std::move(proof));
}

// One anchor per point of the parameter in every set; the design leaves a tension cone,
// pull-out, pry-out and an edge proof; the compression cone one proof of its own. With
// aThrow the design fails with an exception.
class TDriverFakeCalcs : public TColumnAnchorCalcs {
 public:
  explicit TDriverFakeCalcs(bool aThrow) : FThrow(aThrow) {}
  bool CalcForces(const TCalcParameterForces& aParameter, const TCalcDuebelForces&, TDuebelResult& aResult) override {
    const std::size_t points = aParameter.FGeometry.FAnchorGroup.FPoints.size();
    for (int k = 0; k < aResult.FLastkombinationen.Count(); ++k) {
      TLastfallResult& result = aResult.FLastkombinationen[k].FLastfallResultList[0];
      TSchnittkraefte* set = result.FSchnittkraftList.GetDefaultSchnittkraft();
      if (!set) set = result.FSchnittkraftList.Add();
      set->Clear();
      for (std::size_t i = 0; i < points; ++i) set->Add()->FDuebelIndex = static_cast<int>(i) + 1;
    }
    return true;
  }
  bool CalcDesign(TCalcParameterEN1992_4&, TCalcDuebelEN1992_4_Mech&, TDuebelResult& aResult) override {
    if (FThrow) throw std::runtime_error("design");
    TLastfallResult& decisive = aResult.FLastkombinationen[0].FLastfallResultList[0];
    DriverAddProof<TNachweisBetonausbruchEN1992_4_mech>(decisive.FNachweise, 40);
    DriverAddProof<TNachweisHerausziehenEN1992_4>(decisive.FNachweise, 20);
    DriverAddProof<TNachweisPryoutGruppeEN1992_4_Mech>(decisive.FNachweise, 30);
    DriverAddProof<TNachweisBetonkantenbruchEN1992_4_Mech>(decisive.FBetonkantenNachweise, 25);
    aResult.FHefOptimiert = Millimetres(410);
    aResult.fHefNutzerdefiniert = Millimetres(410);
    return true;
  }
  bool CalcConeCompression(TCalcParameterEN1992_4&, TCalcDuebelEN1992_4_Mech&, TDuebelResult& aResult) override {
    TLastfallResult& decisive = aResult.FLastkombinationen[0].FLastfallResultList[0];
    DriverAddProof<TNachweisBetonausbruchEN1992_4_mechDruck>(decisive.FNachweise, 15);
    return true;
  }

 private:
  bool FThrow;
};

// The bench column under the sample catalogue's anchor, which joins a family of the test's
// force introduction and name; one final case, the two self-weight mounting cases.
struct TDriverBench : TColumnRunBench {
  TFamilie Family;
  TGruppe Group;
  TDuebel_EN1992_4Mechanical* CatalogueAnchor = nullptr;
  TGruppe* CatalogueGroup = nullptr;
  TColumnCalcResult Result;
  bool ThrowInDesign = false;

  TDriverBench() {
    const double angles[] = {45, 135, 225, 315};
    for (std::size_t i = 0; i < 4; ++i) Position->FFixture.FHoles[i]->FAngle = angles[i];
    Position->FFixture.FPlateThickness = Millimetres(3000);
    AddFinalLoad(*Position, {.Vx = 10, .N = -300, .My = 20});
    Dm->NotifyChange(1000);
    CatalogueAnchor = Dm->CurrentAnchor();
    CatalogueGroup = CatalogueAnchor->Gruppe();
    // Its column-shoe use: stand-off mounting, any drilling method.
    CatalogueAnchor->GeeignetFuerAbstandsMontage = true;
    CatalogueAnchor->BohrverfahrenTypeSet = TBohrverfahrenTypeSet::All();
    SetFamily("KORVANT HB", TKrafteinleitungType::Wegkontrolliert);
    Use();
    TColumnCalcTestAccess::Inputs(*Run).Anchor = CatalogueAnchor;
    TColumnCalcTestAccess::SetAnchorCalcs(*Run, [this] { return std::make_unique<TDriverFakeCalcs>(ThrowInDesign); });
  }
  ~TDriverBench() { CatalogueAnchor->SetGruppe(CatalogueGroup); }

  void SetFamily(const char* aName, TKrafteinleitungType aKind) {
    Family.SetName(aName);
    Family.Krafteinleitung = aKind;
    Group.SetFamilie(&Family);
    CatalogueAnchor->SetGruppe(&Group);
  }
  void Calculate() { TColumnCalcTestAccess::Run(*Run, Result); }
  TColumnCalcResultItem& Item() { return *Result.ResultList.at(0); }
};

TEST(ColumnCalcDriver, TagsOfTheReportSelectionAndTag1021StartNoRun) {
  const struct {
    std::int32_t Tag;
    bool Runs;
  } rows[] = {{1021, false}, {6000, false}, {6005, false}, {6009, false},
              {1020, true},  {1022, true},  {5999, true},  {6010, true}};
  TColumnRunBench bench;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Tag);
    EXPECT_EQ(TColumnCalc::StartsRun(row.Tag), row.Runs);
    // A run empties the result list first; the data module has chosen no anchor yet, so the run
    // ends after the global checks.
    bench.Dm->Result().ResultList.New();
    bench.Run->NotifyChange(row.Tag);
    EXPECT_EQ(bench.Dm->Result().ResultList.empty(), row.Runs);
    EXPECT_EQ(bench.Dm->Result().GlobalPlausibilities.HasErrorOrHigher(), row.Runs);
    bench.Dm->Result().ResultList.clear();
    bench.Dm->Result().GlobalPlausibilities.FItems.clear();
  }
  EXPECT_FALSE(TColumnCalcTestAccess::HasCalc(*bench.Run));
}

TEST(ColumnCalcDriver, WithoutAnchorOrShoeTheRunEndsAfterTheGlobalChecks) {
  for (int missing = 0; missing < 2; ++missing) {
    SCOPED_TRACE(missing);
    TDriverBench bench;
    if (missing == 0) TColumnCalcTestAccess::Inputs(*bench.Run).Anchor = nullptr;
    else TColumnCalcTestAccess::Inputs(*bench.Run).Shoe = nullptr;
    bench.Result.ResultList.New();
    bench.Calculate();
    EXPECT_TRUE(bench.Result.ResultList.empty());
    EXPECT_TRUE(bench.Result.GlobalPlausibilities.HasErrorOrHigher());
    EXPECT_FALSE(TColumnCalcTestAccess::HasCalc(*bench.Run));
  }
}

TEST(ColumnCalcDriver, StandardsWithoutCalculationObjectAreRefused) {
  designtest::TLanguageScope language(cDriverTexts);
  for (TDesignStandardType standard :
       {TDesignStandardType::None, TDesignStandardType::EN1992_POL, TDesignStandardType::EN1992_DNK}) {
    SCOPED_TRACE(static_cast<int>(standard));
    TDriverBench bench;
    bench.Position->FDesignStandard = standard;
    bench.Calculate();
    EXPECT_TRUE(bench.Result.ResultList.empty());
    EXPECT_TRUE(designtest::HasMessageText(bench.Result.GlobalPlausibilities, "standard not supported"));
    EXPECT_FALSE(TColumnCalcTestAccess::HasCalc(*bench.Run));
  }
  for (TDesignStandardType standard : {TDesignStandardType::EN1992_Pure, TDesignStandardType::EN1992_DEU}) {
    TDriverBench bench;
    bench.Position->FDesignStandard = standard;
    bench.Calculate();
    EXPECT_EQ(bench.Result.ResultList.Count(), 1);
    EXPECT_FALSE(designtest::HasMessageText(bench.Result.GlobalPlausibilities, "standard not supported"));
  }
}

TEST(ColumnCalcDriver, GateOnTheJointAndOverloadWarningOfTheColumn) {
  designtest::TLanguageScope language(cDriverTexts);
  const struct {
    double Joint, Column;
    bool Passes, Warns;
  } rows[] = {
      {100.0000005, 50, true, false},   // within the tolerance of the gate
      {100.000002, 50, false, false},   // beyond it: error, no proofs
      {50, 101, true, true},            // exactly at the warning
      {50, 100.9999995, true, true},    // within the tolerance of the warning
      {50, 100.9999, true, false},      // below it
      {101, 101, false, true},          // both
  };
  for (bool mounting : {true, false})
    for (const auto& row : rows) {
      SCOPED_TRACE(::testing::Message() << mounting << " " << row.Joint << " " << row.Column);
      TColumnCalcResultS1 c;
      c.BendingResultJoint.Utilisation = row.Joint;
      c.BendingResult.Utilisation = row.Column;
      EXPECT_EQ(TColumnCalcTestAccess::PassesGate(c, mounting), row.Passes);
      EXPECT_EQ(designtest::HasMessageText(c.LocalPlausibilities, mounting ? "column overloaded S1" : "column overloaded S2"),
                row.Warns);
      // The proof named is the smallest one above 100: the joint (the column, 101, is equal
      // or larger and comes first).
      EXPECT_EQ(designtest::HasMessageText(c.LocalPlausibilities, mounting ? "too high S1 (joint)" : "too high S2 (joint)"),
                !row.Passes);
      EXPECT_EQ(c.LocalPlausibilities.Count(), (row.Warns ? 1 : 0) + (row.Passes ? 0 : 1));
    }
}

TEST(ColumnCalcDriver, CaseAboveTheGateKeepsItsBendingAndItsErrorReachesTheItem) {
  designtest::TLanguageScope language(cDriverTexts);
  TDriverBench bench;
  bench.SetFamily("KORVANT HB", TKrafteinleitungType::Kopfbolzen);
  // Far more tension than four M24 bolts carry.
  bench.Position->FLoad.FValuesFinal.clear();
  AddFinalLoad(*bench.Position, {.N = 5000});
  bench.Calculate();
  const TColumnCalcResultS2& finalCase = *bench.Item().ColumnResultListS2.at(0);
  EXPECT_GT(finalCase.BendingResultJoint.Utilisation, 100);
  EXPECT_TRUE(finalCase.ColumnShoeProofs.empty());
  EXPECT_TRUE(finalCase.ColumnReinforcement.empty());
  ASSERT_EQ(finalCase.LocalPlausibilities.GetErrors().size(), 1u);
  const std::string error = finalCase.LocalPlausibilities.GetErrors()[0]->FText;
  EXPECT_EQ(error.rfind("too high S2 (", 0), 0u) << error;
  EXPECT_TRUE(designtest::HasMessageText(bench.Item().LocalPlausibilities, error));
  // The mounting cases of the self-weight pass and run their proofs.
  EXPECT_FALSE(bench.Item().ColumnResultListS1.at(0)->ColumnShoeProofs.empty());
}

TEST(ColumnCalcDriver, MessagesOfTheAnchorStepsStandInTheCaseAndTheItem) {
  designtest::TLanguageScope language(cDriverTexts);
  TDriverBench bench;
  bench.SetFamily("KORVANT HB", TKrafteinleitungType::Kopfbolzen);
  bench.ThrowInDesign = true;
  bench.Calculate();
  // Each case's message names its load case and what went wrong (the fake design throws "design").
  auto text = [](const TCustomColumnCalcResult& c) { return "anchor step failed in " + c.Loads.FName + ": design"; };
  std::set<std::string> texts;
  for (const auto& c : bench.Item().ColumnResultListS1) {
    EXPECT_TRUE(designtest::HasMessageText(c->LocalPlausibilities, text(*c)));
    texts.insert(text(*c));
  }
  const auto& finalCase = *bench.Item().ColumnResultListS2.at(0);
  EXPECT_TRUE(designtest::HasMessageText(finalCase.LocalPlausibilities, text(finalCase)));
  texts.insert(text(finalCase));
  // The same message of several cases stands once in the item.
  for (const std::string& t : texts) {
    int count = 0;
    for (const auto& item : bench.Item().LocalPlausibilities.FItems) count += item->FText == t;
    EXPECT_EQ(count, 1) << t;
  }
  EXPECT_FALSE(TColumnCalcTestAccess::HasCalc(*bench.Run));
}

TEST(ColumnCalcDriver, TwoShoesHaveNoMountingCases) {
  TDriverBench bench;
  designtest::SetHoles(*bench.Position, {{150, 0}, {-150, 0}});
  bench.Position->FFixture.FLayout = TAnchorGroupLayout::agl_2;
  designtest::SetBars(*bench.Position, 20, {{150, 150}, {-150, 150}, {-150, -150}, {150, -150}});
  bench.Calculate();
  ASSERT_EQ(bench.Result.ResultList.Count(), 1);
  EXPECT_TRUE(bench.Item().ColumnResultListS1.empty());
  EXPECT_EQ(bench.Item().ColumnResultListS2.Count(), 1);
}

TEST(ColumnCalcDriver, FireCaseAboveTheGateKeepsOnlyItsBending) {
  TDriverBench bench;
  TFireLoad& fire = bench.Position->FLoad.FFire;
  fire.FResistanceClass = TFireResistanceClassType::R30;
  fire.FValues.clear();
  fire.FValues.New(TLoadingType::fire, TLoadType::design, 0.0, 0.0, -100.0, 0.0, 0.0, 0.0, 1.0);
  fire.FValues.New(TLoadingType::fire, TLoadType::design, 0.0, 0.0, 5000.0, 0.0, 0.0, 0.0, 1.0);
  bench.Calculate();
  ASSERT_EQ(bench.Result.ResultList.Count(), 1);
  const auto& cases = bench.Item().ColumnResultListFire;
  ASSERT_EQ(cases.Count(), 2);
  EXPECT_LE(cases[0]->TotalUtilisation(), 100);
  EXPECT_EQ(designtest::ShoeProofNames(*cases[0]), (std::vector<std::string>{"TNachweisBolzen", "TNachweisConcreteJoint"}));
  EXPECT_GT(cases[1]->TotalUtilisation(), 100);
  EXPECT_TRUE(cases[1]->ColumnShoeProofs.empty());
  EXPECT_TRUE(cases[1]->LocalPlausibilities.FItems.empty());
}

// The proof classes of the first mounting case and the final case, in the order of the steps.
struct TDriverStepRow {
  const char* Family;
  TKrafteinleitungType Kind;
  int StirrupCount;
  std::vector<std::string> S1Shoe, S1Reinforcement, S2Shoe, S2Reinforcement;
};

TEST(ColumnCalcDriver, EachForceIntroductionRunsItsStepsInOrder) {
  // Common steps: mounting shear transfer and bolts, final joint (bars, column concrete, bolts,
  // joint concrete) and shear; in both the column lap and the column stirrups.
  const std::vector<std::string> shoeS1 = {"TNachweisQuerkraftUebertragung", "TNachweisBolzen"};
  const std::vector<std::string> shoeS2 = {"TNachweisReinforcement", "TNachweisConcrete", "TNachweisBolzen",
                                           "TNachweisConcreteJoint", "TNachweisStahlbetonquerkraftbemessung"};
  const std::vector<std::string> column = {"TNachweisOverlapJointColumn", "TNachweisAsvColumn", "TNachweisAswColumn"};
  const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // What the fake anchor design leaves that the shoe takes over: the bonded bars keep the
  // edge proof, headed studs pull-out, pry-out and edge in the mounting state and pull-out in
  // the final state; kind 3 adds the compression cone first.
  const std::vector<std::string> studsS1 = {"TNachweisHerausziehen", "TNachweisPryoutGruppe",
                                            "TNachweisBetonkantenbruch"};
  const std::vector<std::string> stirrupProofs = {"TNachweisZugStahlbruch", "TNachweisDruckStahlbruch",
                                                  "TNachweisVerbundversagen"};
  const TDriverStepRow rows[] = {
      {"KORVANT HB", TKrafteinleitungType::Wegkontrolliert, 8, shoeS1, column, shoeS2, column},
      {"TRM/A2", TKrafteinleitungType::Verbundanker, 8, join(shoeS1, {"TNachweisBetonkantenbruch"}),
       join(column, {"TNachweisOverlapJointBase", "TNachweisAsvBase", "TNachweisAswBase"}), shoeS2,
       join(column, {"TNachweisOverlapJointBase", "TNachweisAsvBase", "TNachweisAswBase"})},
      {"KORVANT HB", TKrafteinleitungType::Kopfbolzen, 0,
       join(join(shoeS1, studsS1), {"TNachweisBetonDurchstanzen", "TNachweisBetonInteraktion"}),
       join(column, {"TNachweisSpaltZugBewehrung"}),
       join(shoeS2, {"TNachweisHerausziehen", "TNachweisBetonDurchstanzen"}), join(column, {"TNachweisSpaltZugBewehrung"})},
      // Base stirrups that act: their steel and bond proofs follow punching, interaction ends.
      {"KORVANT HB", TKrafteinleitungType::Kopfbolzen, 8,
       join(join(join(shoeS1, studsS1), join({"TNachweisBetonDurchstanzen"}, stirrupProofs)),
            {"TNachweisBetonInteraktion"}),
       join(column, {"TNachweisSpaltZugBewehrung", "TNachweisBaseStirrup"}),
       join(join(shoeS2, {"TNachweisHerausziehen", "TNachweisBetonDurchstanzen"}), stirrupProofs),
       join(column, {"TNachweisSpaltZugBewehrung", "TNachweisBaseStirrup"})},
      // Kind 3: no punching.
      {"TRM/A1-SR", TKrafteinleitungType::Kopfbolzen, 0,
       join(join(shoeS1, join({"TNachweisBetonausbruchDruck"}, studsS1)), {"TNachweisBetonInteraktion"}),
       join(column, {"TNachweisSpaltZugBewehrung"}),
       join(shoeS2, {"TNachweisBetonausbruchDruck", "TNachweisHerausziehen"}),
       join(column, {"TNachweisSpaltZugBewehrung"})},
  };
  for (const TDriverStepRow& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.Family << " " << static_cast<int>(row.Kind) << " " << row.StirrupCount);
    TDriverBench bench;
    bench.SetFamily(row.Family, row.Kind);
    SetBaseStirrups(*bench.Position, 10, TStirrupType::closed, row.StirrupCount, TBondConditionType::good, 30, 40);
    bench.Calculate();
    ASSERT_EQ(bench.Result.ResultList.Count(), 1);
    const TColumnCalcResultS1& mounting = *bench.Item().ColumnResultListS1.at(0);
    const TColumnCalcResultS2& finalCase = *bench.Item().ColumnResultListS2.at(0);
    EXPECT_EQ(designtest::ShoeProofNames(mounting), row.S1Shoe);
    EXPECT_EQ(designtest::ReinforcementProofNames(mounting), row.S1Reinforcement);
    EXPECT_EQ(designtest::ShoeProofNames(finalCase), row.S2Shoe);
    EXPECT_EQ(designtest::ReinforcementProofNames(finalCase), row.S2Reinforcement);
  }
}

}  // namespace
}  // namespace korvant
