// The anchor steps of a column run with fake calculations behind the locked steps, and the
// concrete cone of the compressed anchors.

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "design/column/ColumnAnchorStepMessages.h"

#include "catalog/DBBaseClasses.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/column/ColumnAnchorStepMessages.h"
#include "design/results/CalcResult.h"
#include "tests/design/ColumnCalcTestAccess.h"
#include "tests/design/LanguageScope.h"

namespace korvant {
namespace {

using designtest::SetCaseLoads;
using designtest::TColumnRunBench;

// What the fakes saw and what they are to do.
struct TFakeScript {
  std::vector<std::size_t> ForcesPoints, DesignPoints;
  std::vector<double> ShearRunX;  // x of the anchors the last design saw
  int ConeCalls = 0;
  int AnchorsPerSet = -1;  // −1: as many as the parameter has points
  bool DesignResult = true, ConeResult = true, NaNProof = false;
  // A code the force calculation fails with (as an Error with a text); ptNone: it succeeds.
  TDuebelPlausibilityType ForcesFailure = TDuebelPlausibilityType::ptNone;
  enum class TThrow { None, Forces, Design, Cone } Throw = TThrow::None;
};

template <class T>
T& AddExecuted(TNachweisList& aList, double aEta) {
  auto proof = std::make_unique<T>();
  proof->FNachweisGefuehrt = true;
  proof->FEta = aEta;
  proof->FCapacity = 100;
  T& result = *proof;
  aList.Add(std::move(proof));
  return result;
}

// The proofs a design of the decisive load case would leave: a tension cone, pull-out, local
// blow-out, pry-out and one edge proof.
void WriteDesignProofs(TDuebelResult& aResult, const TFakeScript& aScript) {
  TLastfallResult& decisive = aResult.FLastkombinationen[0].FLastfallResultList[0];
  AddExecuted<TNachweisBetonausbruchEN1992_4_mech>(decisive.FNachweise, 40).FNsdg = 30;
  AddExecuted<TNachweisHerausziehenEN1992_4>(decisive.FNachweise, aScript.NaNProof ? std::nan("") : 20);
  AddExecuted<TNachweisBetonausbruchZugLokalEN1992_4_Mech>(decisive.FNachweise, 10);
  AddExecuted<TNachweisPryoutGruppeEN1992_4_Mech>(decisive.FNachweise, 30);
  AddExecuted<TNachweisBetonkantenbruchEN1992_4_Mech>(decisive.FBetonkantenNachweise, 25);
}

class TFakeAnchorCalcs : public TColumnAnchorCalcs {
 public:
  explicit TFakeAnchorCalcs(TFakeScript& aScript) : FScript(aScript) {}

  bool CalcForces(const TCalcParameterForces& aParameter, const TCalcDuebelForces&, TDuebelResult& aResult) override {
    if (FScript.Throw == TFakeScript::TThrow::Forces) throw std::runtime_error("forces");
    const std::size_t points = aParameter.FGeometry.FAnchorGroup.FPoints.size();
    FScript.ForcesPoints.push_back(points);
    const int count = FScript.AnchorsPerSet < 0 ? static_cast<int>(points) : FScript.AnchorsPerSet;
    for (int k = 0; k < aResult.FLastkombinationen.Count(); ++k) {
      TLastfallResult& result = aResult.FLastkombinationen[k].FLastfallResultList[0];
      TSchnittkraefte* set = result.FSchnittkraftList.GetDefaultSchnittkraft();
      if (!set) set = result.FSchnittkraftList.Add();
      set->Clear();
      for (int i = 0; i < count; ++i) set->Add()->FDuebelIndex = i + 1;
    }
    if (FScript.ForcesFailure == TDuebelPlausibilityType::ptNone) return true;
    aResult.FPlausibilityList.AddError("forces failed", FScript.ForcesFailure);
    return false;
  }
  bool CalcDesign(TCalcParameterEN1992_4& aParameter, TCalcDuebelEN1992_4_Mech&, TDuebelResult& aResult) override {
    if (FScript.Throw == TFakeScript::TThrow::Design) throw std::runtime_error("design");
    FScript.DesignPoints.push_back(aParameter.FGeometry.FAnchorGroup.FPoints.size());
    FScript.ShearRunX.clear();
    for (const auto& p : aParameter.FGeometry.FAnchorGroup.FPoints) FScript.ShearRunX.push_back(p->Fx);
    WriteDesignProofs(aResult, FScript);
    // The embedment the design settled on, within the approval of the catalogue anchor.
    aResult.FHefOptimiert = Millimetres(410);
    aResult.fHefNutzerdefiniert = Millimetres(410);
    return FScript.DesignResult;
  }
  bool CalcConeCompression(TCalcParameterEN1992_4&, TCalcDuebelEN1992_4_Mech&, TDuebelResult& aResult) override {
    if (FScript.Throw == TFakeScript::TThrow::Cone) throw std::runtime_error("cone");
    ++FScript.ConeCalls;
    TLastfallResult& decisive = aResult.FLastkombinationen[0].FLastfallResultList[0];
    AddExecuted<TNachweisBetonausbruchEN1992_4_mechDruck>(decisive.FNachweise, 15).FNsdg = -20;
    return FScript.ConeResult;
  }

 private:
  TFakeScript& FScript;
};

// The run's object on a mounting or final case of the bench column, holes at 45°, 135°, 225°
// and 315°, the joint's four bolts in hole order.
struct TAnchorStepBench : TColumnRunBench {
  TFakeScript Script;
  TFamilie Family;
  TGruppe Group;
  std::unique_ptr<TCustomColumnCalcEN1992> Object = std::make_unique<TCustomColumnCalcEN1992>(*Position);

  TAnchorStepBench() {
    const double angles[] = {45, 135, 225, 315};
    for (std::size_t i = 0; i < 4; ++i) Position->FFixture.FHoles[i]->FAngle = angles[i];
    // An anchor of the sample catalogue as it stands, whose approval data the checks before the
    // design find.
    Dm->NotifyChange(1000);
    Object->Anchor = Dm->CurrentAnchor();
    Object->Krafteinleitungstype = TKrafteinleitungType::Kopfbolzen;
    Object->CheckInputs = {Position.get(), Shoe.get(), TKrafteinleitungType::Kopfbolzen, 1.0};
    Object->SetCalcs(std::make_unique<TFakeAnchorCalcs>(Script));
  }
  TGruppe* FCatalogueGroup = nullptr;
  ~TAnchorStepBench() {
    if (FCatalogueGroup) Object->Anchor->SetGruppe(FCatalogueGroup);
  }
  // The anchor joins a family of this name until the bench ends.
  void SetFamily(const char* aName) {
    if (!FCatalogueGroup) FCatalogueGroup = Object->Anchor->Gruppe();
    Family.SetName(aName);
    Group.SetFamilie(&Family);
    Object->Anchor->SetGruppe(&Group);
  }
  void SetKind(TKrafteinleitungType aKind) {
    Object->Krafteinleitungstype = aKind;
    Object->CheckInputs.Krafteinleitung = aKind;
  }
  void Attach(TCustomColumnCalcResult& aCase, const designtest::TLoadValues& aLoads) {
    SetCaseLoads(aCase, aLoads);
    for (double force : {10.0, 20.0, -30.0, -40.0}) aCase.BendingResultJoint.SteelResults().Add().Force = force;
    Object->Item = &aCase;
    Object->NachweisList = &aCase.ColumnShoeProofs;
  }
  static std::vector<std::string> Kinds(const TCustomColumnCalcResult& aCase) {
    std::vector<std::string> names;
    for (const auto& proof : aCase.ColumnShoeProofs) names.push_back(proof->ClassName());
    return names;
  }
  // The case reports a calculation error that goes on to say where (the load case) and what;
  // the bare text is never enough.
  static bool HasErrorText(const TCustomColumnCalcResult& aCase) {
    const std::string bare = ColumnCalculationErrorText();
    bool found = false;
    for (const auto& item : aCase.LocalPlausibilities.FItems) {
      EXPECT_NE(item->FText, bare);
      found = found || (item->FText.rfind(bare + " ", 0) == 0 && item->FText.find("„" + aCase.Loads.FName + "“") !=
                                                                      std::string::npos);
    }
    return found;
  }
};

bool LockIsFree() {
  if (!CalculationLock().try_lock()) return false;
  CalculationLock().unlock();
  return true;
}

TEST(ColumnAnchorSteps, AnchorResultTakesTheCaseLoadsOnItsOwnAxes) {
  TAnchorStepBench bench;
  TColumnCalcResultS2 finalCase;
  bench.Attach(finalCase, {.Vx = 1, .Vy = 2, .N = 3, .Mx = 4, .My = 5, .Mz = 6});
  TResult result;
  bench.Object->BuildAnchorResult(result);
  ASSERT_EQ(result.FDuebelResultList.Count(), 1);
  const TDuebelResult& anchorResult = result.FDuebelResultList[0];
  EXPECT_EQ(anchorResult.FCustomDuebel, bench.Object->Anchor);
  ASSERT_EQ(anchorResult.FLastkombinationen.Count(), 1);
  const TLastKombination& combination = anchorResult.FLastkombinationen[0];
  EXPECT_EQ(combination.FLoadType, DuebelTypes::TLoadType::ltNormal);
  EXPECT_EQ(combination.FGrenzZustand, TGrenzZustandType::gzTragfaehigkeit);
  const TLastfallItem& item = combination.FLastfallItemList[0];
  EXPECT_EQ(item.FN, 3);
  EXPECT_EQ(item.FVy, 1);
  EXPECT_EQ(item.FVz, 2);
  EXPECT_EQ(item.FMx, 6);
  EXPECT_EQ(item.FMy, 4);
  EXPECT_EQ(item.FMz, 5);
  EXPECT_EQ(item.FN_sus, 3);
  EXPECT_EQ(item.FMy_sus, 4);
  EXPECT_EQ(item.FMz_sus, 5);
  EXPECT_EQ(item.FLF, 1);
}

// Which shoe proofs each run copies, by force introduction: the final state takes the tension
// side only, the mounting state adds pry-out (headed studs) and the edge proofs (every family).
TEST(ColumnAnchorSteps, CopiedProofsByStateAndFamily) {
  struct Row {
    bool Mounting;
    TKrafteinleitungType Kind;
    std::vector<std::string> Proofs;
  };
  const std::vector<std::string> tension{"TNachweisBetonausbruchZug", "TNachweisHerausziehen",
                                         "TNachweisLokalerBetonausbruch"};
  std::vector<std::string> mounting = tension;
  mounting.insert(mounting.end(), {"TNachweisPryoutGruppe", "TNachweisBetonkantenbruch"});
  const Row rows[] = {
      {false, TKrafteinleitungType::Kopfbolzen, tension},
      {true, TKrafteinleitungType::Kopfbolzen, mounting},
      {false, TKrafteinleitungType::Verbundanker, {}},
      {true, TKrafteinleitungType::Verbundanker, {"TNachweisBetonkantenbruch"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Mounting);
    TAnchorStepBench bench;
    bench.SetKind(row.Kind);
    TColumnCalcResultS1 s1;
    TColumnCalcResultS2 s2;
    TCustomColumnCalcResult& loadCase = row.Mounting ? static_cast<TCustomColumnCalcResult&>(s1) : s2;
    bench.Attach(loadCase, {.Vx = 5, .N = 20});
    if (row.Mounting)
      bench.Object->ExecuteS1();
    else
      bench.Object->ExecuteS2();
    EXPECT_TRUE(bench.Object->HasResult);
    EXPECT_EQ(TAnchorStepBench::Kinds(loadCase), row.Proofs);
    EXPECT_FALSE(TAnchorStepBench::HasErrorText(loadCase));
  }
}

// Shear in +x: only the bolts at 135° and 225° (x = −150) take it; the shear run designs those
// two, the tension run all four.
TEST(ColumnAnchorSteps, ShearRunDesignsOnlyTheEffectiveBolts) {
  TAnchorStepBench bench;
  TColumnCalcResultS1 mounting;
  bench.Attach(mounting, {.Vx = 5, .N = 20});
  bench.Object->ExecuteS1();
  EXPECT_EQ(bench.Script.ForcesPoints, (std::vector<std::size_t>{4, 2}));
  EXPECT_EQ(bench.Script.DesignPoints, (std::vector<std::size_t>{4, 2}));
  ASSERT_EQ(bench.Script.ShearRunX.size(), 2u);
  for (double x : bench.Script.ShearRunX) EXPECT_LT(x, 0);

  // Without shear every bolt counts in both runs.
  TAnchorStepBench still;
  TColumnCalcResultS1 noShear;
  still.Attach(noShear, {.N = 20});
  still.Object->ExecuteS1();
  EXPECT_EQ(still.Script.DesignPoints, (std::vector<std::size_t>{4, 4}));
}

// Family kind 3 designs again with the compression cone; that second outcome is the step's.
TEST(ColumnAnchorSteps, KindThreeRunsTheCompressionConeAndItsOutcomeCounts) {
  for (const bool coneResult : {true, false}) {
    TAnchorStepBench bench;
    bench.SetFamily("TRM/A1-SR");
    bench.Script.DesignResult = !coneResult;
    bench.Script.ConeResult = coneResult;
    TColumnCalcResultS2 finalCase;
    bench.Attach(finalCase, {.N = -200});
    bench.Object->ExecuteS2();
    EXPECT_EQ(bench.Script.DesignPoints.size(), 1u);
    EXPECT_EQ(bench.Script.ConeCalls, 1);
    EXPECT_EQ(bench.Object->HasResult, coneResult);
    EXPECT_EQ(TAnchorStepBench::HasErrorText(finalCase), !coneResult);
    // The compression cone comes first, then the tension side.
    const auto kinds = TAnchorStepBench::Kinds(finalCase);
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), "TNachweisBetonausbruchDruck");
  }
  // Another family: no cone.
  TAnchorStepBench plain;
  plain.SetFamily("TRM/A1-R");
  TColumnCalcResultS2 finalCase;
  plain.Attach(finalCase, {.N = -200});
  plain.Object->ExecuteS2();
  EXPECT_EQ(plain.Script.ConeCalls, 0);
}

TEST(ColumnAnchorSteps, UnequalAnchorAndBoltCountsCopyNothingAndFail) {
  TAnchorStepBench bench;
  bench.Script.AnchorsPerSet = 3;
  TColumnCalcResultS2 finalCase;
  bench.Attach(finalCase, {.N = 20});
  bench.Object->ExecuteS2();
  EXPECT_FALSE(bench.Object->HasResult);
  EXPECT_TRUE(bench.Script.DesignPoints.empty());
  EXPECT_TRUE(finalCase.ColumnShoeProofs.empty());
  EXPECT_TRUE(TAnchorStepBench::HasErrorText(finalCase));

  // Equal counts: the joint's bolt forces replace the distribution's, in hole order.
  TAnchorStepBench equal;
  TColumnCalcResultS2 other;
  equal.Attach(other, {.N = 20});
  TResult result;
  equal.Object->BuildAnchorResult(result);
  TDuebelResult& anchorResult = result.FDuebelResultList[0];
  TCalcParameterForces forces;
  for (int i = 0; i < 4; ++i) forces.FGeometry.FAnchorGroup.FPoints.NewPoint(i, i, false, 0);
  ASSERT_TRUE(equal.Object->CalcAnchorForces(forces, anchorResult));
  ASSERT_TRUE(equal.Object->CopyJointForcesToAnchors(anchorResult));
  const TSchnittkraefte& set = *anchorResult.FLastkombinationen[0].FLastfallResultList[0].SchnittkraefteDefault();
  EXPECT_EQ(set[0].FN, 10);
  EXPECT_EQ(set[3].FN, -40);
}

// A force calculation that fails for the tension only (the plate model cannot distribute it) does
// not stop the design when no bolt of the joint pulls: the joint's forces are the anchors'
// forces, design and sustained alike. A pulling bolt, or any other failure, still stops it.
TEST(ColumnAnchorSteps, TensionFailureOfACompressedJointTakesTheJointForces) {
  using P = TDuebelPlausibilityType;
  struct {
    std::vector<double> Bolts;  // joint forces, kN
    P Failure;
    bool Designed;
  } const rows[] = {
      {{-10, -20, -30, -40}, P::ptCalcSchnittkraftZug, true},
      {{-10, -20, -30, -40}, P::ptCalcSchnittkraftZug_Sus, true},
      {{0, -20, -30, -40}, P::ptCalcSchnittkraftZug, true},
      {{10, -20, -30, -40}, P::ptCalcSchnittkraftZug, false},
      {{-10, -20, -30, -40}, P::ptCalcSchnittkraftQuer, false},
      {{-10, -20, -30, -40}, P::ptAnchorKerndurchmesser, false},
  };
  for (const auto& row : rows) {
    TAnchorStepBench bench;
    bench.Script.ForcesFailure = row.Failure;
    TColumnCalcResultS2 finalCase;
    bench.Attach(finalCase, {.N = -100});
    auto& steel = finalCase.BendingResultJoint.SteelResults();
    for (std::size_t i = 0; i < steel.size(); ++i) steel[i]->Force = row.Bolts[i];
    TResult result;
    bench.Object->BuildAnchorResult(result);
    bench.Object->RunTensionAnchorCalc(result);
    const TDuebelResult& anchorResult = result.FDuebelResultList[0];
    EXPECT_EQ(bench.Script.DesignPoints.size(), row.Designed ? 1u : 0u) << static_cast<int>(row.Failure);
    EXPECT_EQ(anchorResult.FPlausibilityList.HasType(row.Failure), !row.Designed);
    if (!row.Designed) continue;
    EXPECT_TRUE(bench.Object->HasResult);
    const TSchnittkraefte& set = *anchorResult.FLastkombinationen[0].FLastfallResultList[0].SchnittkraefteDefault();
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(set[i].FN, row.Bolts[static_cast<std::size_t>(i)]);
      EXPECT_EQ(set[i].FN_sus, row.Bolts[static_cast<std::size_t>(i)]);
    }
  }
}

// The message of a proof without a value names the proof, the load case and what failed, in
// the built-in German here. A bolt whose tension reaches N_Rd,s = 50 kN (β_N,s = 1) has no
// bending resistance left under shear; a zero resistance and a missing utilisation say so.
TEST(ColumnAnchorSteps, ProofWithoutValueIsNamedWithItsLoadCase) {
  designtest::TLanguageScope untranslated("{}");
  TNachweisStahlversagenVHEN1992_4_Mech leverArm;
  leverArm.FBetaN_s = 1;
  leverArm.FNsd = 50;
  leverArm.FNrds = 50;
  leverArm.FEta = std::numeric_limits<double>::infinity();
  EXPECT_EQ(AnchorProofFailureText(leverArm, "Final 2"),
            "Der Nachweis „Stahlversagen mit Hebelarm“ im Lastfall „Final 2“ kann nicht erbracht werden: Die Zugkraft "
            "des Bolzens, 50 kN, erreicht seinen Stahlwiderstand 50 kN, sodass für die Querkraft mit Hebelarm kein "
            "Biegewiderstand bleibt. Die Zugkraft der Bolzen verringern oder einen tragfähigeren Stützenschuh wählen.");
  TNachweisStahlversagenVHEN1992_4_Mech zero;
  zero.FBetaN_s = 0.5;
  zero.FEta = std::numeric_limits<double>::infinity();
  EXPECT_EQ(AnchorProofFailureText(zero, "S1"),
            "Der Nachweis „Stahlversagen mit Hebelarm“ im Lastfall „S1“ kann nicht erbracht werden: Sein "
            "Bemessungswiderstand ist null.");
  TNachweisPryoutGruppeEN1992_4_Mech pryOut;
  pryOut.FEta = std::nan("");
  EXPECT_EQ(AnchorProofFailureText(pryOut, "S1"),
            "Der Nachweis „Betonausbruch auf der lastabgewandten Seite“ im Lastfall „S1“ kann nicht erbracht werden: "
            "Seine Ausnutzung lässt sich nicht berechnen.");
}

// A design that reports success but leaves a proof without a finite value has no result, and
// that proof is not copied.
TEST(ColumnAnchorSteps, NonFiniteProofFailsTheStepAndIsNotCopied) {
  TAnchorStepBench bench;
  bench.Script.NaNProof = true;
  TColumnCalcResultS2 finalCase;
  bench.Attach(finalCase, {.N = 20});
  finalCase.Loads.FName = "Final 3";
  bench.Object->ExecuteS2();
  EXPECT_FALSE(bench.Object->HasResult);
  // The message names the proof (pull-out, the one without a value) and the load case, in the
  // built-in German of these texts.
  EXPECT_TRUE(designtest::HasMessageText(
      finalCase.LocalPlausibilities,
      "Der Nachweis „Herausziehen“ im Lastfall „Final 3“ kann nicht erbracht werden: Seine Ausnutzung lässt sich "
      "nicht berechnen."));
  EXPECT_FALSE(designtest::HasMessageText(finalCase.LocalPlausibilities, ColumnCalculationErrorText()));
  EXPECT_EQ(TAnchorStepBench::Kinds(finalCase),
            (std::vector<std::string>{"TNachweisBetonausbruchZug", "TNachweisLokalerBetonausbruch"}));
}

// The failure text follows the language; German is built in.
TEST(ColumnAnchorSteps, FailureTextFollowsTheLanguage) {
  {
    designtest::TLanguageScope untranslated("{}");
    EXPECT_EQ(ColumnCalculationErrorText(), "Innerhalb der Berechnung ist ein Fehler aufgetreten!");
  }
  designtest::TLanguageScope english(R"({"TResColumn": {"CalculationError": "An error occurred."}})");
  EXPECT_EQ(ColumnCalculationErrorText(), "An error occurred.");
}

// An exception inside any locked step releases the lock; the run reports the failure.
TEST(ColumnAnchorSteps, AThrowingCalculationLeavesTheLockFree) {
  using T = TFakeScript::TThrow;
  for (const T where : {T::Forces, T::Design, T::Cone}) {
    TAnchorStepBench bench;
    bench.SetFamily("TRM/A1-SR");
    bench.Script.Throw = where;
    TColumnCalcResultS1 mounting;
    bench.Attach(mounting, {.Vx = 5, .N = 20});
    bench.Object->ExecuteS1();
    EXPECT_TRUE(LockIsFree());
    EXPECT_FALSE(bench.Object->HasResult);
    EXPECT_TRUE(TAnchorStepBench::HasErrorText(mounting));

    // The step itself lets the exception through, without the lock.
    TResult result;
    bench.Object->BuildAnchorResult(result);
    TDuebelResult& anchorResult = result.FDuebelResultList[0];
    TCalcParameterForces forces;
    TCalcParameterEN1992_4 en;
    switch (where) {
      case T::Forces: EXPECT_THROW(bench.Object->CalcAnchorForces(forces, anchorResult), std::runtime_error); break;
      case T::Design: EXPECT_THROW(bench.Object->CalcAnchorDesign(en, anchorResult), std::runtime_error); break;
      case T::Cone: EXPECT_THROW(bench.Object->CalcConeCompression(en, anchorResult), std::runtime_error); break;
      case T::None: break;
    }
    EXPECT_TRUE(LockIsFree());
  }
}

// Design classes reduced to their Calc, counting their objects.
struct TCountedDesign {
  static inline int Live = 0, Calls = 0;
  TCountedDesign() { ++Live; }
  ~TCountedDesign() { --Live; }
  bool Calc(TCalcParameterEN1992_4&, TCustomCalcDuebelEN1992_4&, TDuebelResult& aResult) {
    ++Calls;
    EXPECT_EQ(Live, 1);
    return aResult.FLastkombinationen.Count() == 1;
  }
};
struct TCountedCone : TCountedDesign {};

TEST(ColumnAnchorSteps, DesignClassesLiveOnlyForTheirCall) {
  TColumnAnchorCalcsOf<TCountedDesign, TCountedCone> calcs;
  TCalcParameterEN1992_4 parameter;
  TCalcDuebelEN1992_4_Mech anchor;
  TDuebelResult result;
  EXPECT_FALSE(calcs.CalcDesign(parameter, anchor, result));
  result.FLastkombinationen.NewLastkombination();
  EXPECT_TRUE(calcs.CalcConeCompression(parameter, anchor, result));
  EXPECT_EQ(TCountedDesign::Calls, 2);
  EXPECT_EQ(TCountedDesign::Live, 0);
  // The real designs report a result without load combinations as a failure.
  TColumnAnchorCalcs real;
  TDuebelResult empty;
  EXPECT_FALSE(real.CalcDesign(parameter, anchor, empty));
  EXPECT_FALSE(real.CalcConeCompression(parameter, anchor, empty));
}

// ---- the concrete cone of the compressed anchors ----

// The compression cone over a design that leaves the result as it is.
class TConeProbe : public TConcreteConeCompression {
 public:
  void CalcCombination(TSchnittkraftList&, DuebelTypes::TLoadType, bool) override {}
  void CalcEdgeFailure(TSchnittkraftList&) override {}
  void CalcEdgeFailureFire(TSchnittkraftList&) override {}
  void CalcEdgeFailureSeismic(TSchnittkraftList&) override {}
  void CalcEdgeFailureFatigue(TSchnittkraftList&) override {}

 protected:
  bool CalcInheritedDesign(TCalcParameterEN1992_4&, TCustomCalcDuebelEN1992_4&, TDuebelResult&) override {
    return true;
  }
};

// C25/30 cracked, k1 7.7, c_cr,N = 1.5 h_ef, s_cr,N = 2 c_cr,N, γ_inst 1.0 (γ_Mc = 1.5), a
// member of aWidth × aHeight mm with four real edges, 800 mm thick.
struct TConeBench {
  TCalcParameterEN1992_4 Input;
  TCalcDuebelEN1992_4_Mech Anchor;
  TConeProbe Calc;
  TNachweisList List;
  TSchnittkraefte Group;

  TConeBench(double aWidth, double aHeight) {
    Input.FConcrete.FFck = 25;
    Input.FConcrete.FTyp = TBetonType::btGerissen;
    TCalcParameterMember& member = Input.FGeometry.FMember;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {aWidth, 0.0}, {aWidth, aHeight}, {0.0, aHeight}})
      member.FPoints.NewPoint(x, y);
    for (int i = 0; i < 4; ++i) member.FEdges.New(i, (i + 1) % 4, false);
    member.FThickness = 800;
    Anchor.Fccrn = "1.5*hef";
    Anchor.Fscrn = "2*ccrn";
    Anchor.Fkcr = 7.7;
    Anchor.FGammaInst_N = 1.0;
    Calc.FCalcParameter = &Input;
    Calc.FDuebel = &Anchor;
    Calc.FCurNachweisList = &List;
    Calc.FEinschraubtiefe = 200;
  }
  void AddAnchor(double x, double y, double n) {
    TSchnittkraft* item = Group.Add();
    item->Fx = x;
    item->Fy = y;
    item->FN = n;
    item->FDuebelIndex = Group.Count();
  }
};

// One compressed anchor in the middle of a 2000 × 2000 member, h_ef 200 mm, N = −50 kN:
//   N⁰_Rk,c = 7.7 · √25 · 200^1.5 · 0.001 = 7.7 · 5 · 2828.43 / 1000 = 108.89 kN
//   s_cr,N = 2 · 300 = 600 mm: A⁰_c,N = 600² · 0.01 = 3600 cm², and A_c,N the same (1000 mm
//   from every edge); no edge within c_cr,N, no eccentricity: every ψ is 1.
//   N_Rd,c = 108.89 / 1.5 = 72.59 kN; utilisation 50 / 72.59 = 68.88 %.
TEST(ColumnConeCompression, OneGroupByHand) {
  TConeBench bench(2000, 2000);
  bench.AddAnchor(1000, 1000, -50);
  auto proof = std::make_unique<TNachweisBetonausbruchEN1992_4_mechDruck>();
  bench.Calc.CalcAbstandConcreteCompression(*proof, bench.Group);
  bench.Calc.CalcInternConcreteCompression(bench.Group, *proof);
  EXPECT_FALSE(proof->FSchmalesBauteil);
  EXPECT_EQ(proof->Fhef, 200);
  EXPECT_EQ(proof->Fscr_N, 600);
  EXPECT_EQ(proof->Fccr_N, 300);
  EXPECT_TRUE(proof->FNachweisGefuehrt);
  EXPECT_EQ(proof->FNsdg, -50);
  EXPECT_NEAR(proof->FNrkc0, 108.8944, 1e-4);
  EXPECT_NEAR(proof->FAcn0, 3600, 1e-9);
  EXPECT_NEAR(proof->FAcn, 3600, 1e-6);
  EXPECT_NEAR(proof->FPsisn, 1, 1e-12);
  EXPECT_NEAR(proof->FPsiecn, 1, 1e-12);
  EXPECT_NEAR(proof->FPsiren, 1, 1e-12);
  EXPECT_EQ(proof->FGammaMc, 1.5);
  EXPECT_NEAR(proof->FCapacity, proof->FNrkc / 1.5, 1e-12);
  EXPECT_NEAR(proof->FEta, 50.0 / (proof->FNrkc / 1.5) * 100, 1e-9);
  if (proof->FPsiMN == 1) {
    EXPECT_NEAR(proof->FEta, 68.88, 0.01);
  }
  EXPECT_EQ(proof->FMassgebendeDuebel, bench.Group.GetDuebelIndicesAsString());
  EXPECT_FALSE(bench.Calc.HasError());
}

// Two anchors 480 mm apart in a 780 × 300 member, each 150 mm from the edges near it: four
// edges within c_cr,N,ETA = 300, so a narrow member with c_max = 150 = 0.5 c_cr,N,ETA and
// s_max = 480 = 0.8 s_cr,N,ETA: h'_ef = 200 · max(0.8, 0.5) = 160 mm, s_cr,N = 480, c_cr,N = 240.
TEST(ColumnConeCompression, NarrowMemberReducesTheEmbedment) {
  TConeBench bench(780, 300);
  bench.AddAnchor(150, 150, -10);
  bench.AddAnchor(630, 150, -10);
  TNachweisBetonausbruchEN1992_4_mechDruck proof;
  bench.Calc.CalcAbstandConcreteCompression(proof, bench.Group);
  EXPECT_TRUE(proof.FSchmalesBauteil);
  EXPECT_NEAR(proof.FCmax, 150, 1e-9);
  EXPECT_NEAR(proof.FSmax, 480, 1e-9);
  EXPECT_NEAR(proof.Fhef, 160, 1e-9);
  EXPECT_NEAR(proof.Fscr_N, 480, 1e-9);
  EXPECT_NEAR(proof.Fccr_N, 240, 1e-9);
  EXPECT_EQ(proof.Fscr_N_ETA, 600);
  EXPECT_EQ(proof.Fccr_N_ETA, 300);
}

TEST(ColumnConeCompression, OnlyCompressedAnchorsAndOnlyUltimateCombinations) {
  // No anchor in compression: no proof.
  TConeBench tension(2000, 2000);
  TSchnittkraftList forces;
  TSchnittkraefte* set = forces.Add();
  for (double n : {10.0, 0.0, -1e-7}) set->Add()->FN = n;
  tension.Calc.CalcNachweisConcreteConeCompression(forces, DuebelTypes::TLoadType::ltNormal, false);
  EXPECT_EQ(tension.List.Count(), 0);
  const auto compressed = TConcreteConeCompression::GetDuebelDruck(*set);
  EXPECT_EQ(compressed->Count(), 0);
  EXPECT_FALSE(compressed->OwnsObjects());

  // Through the run: the decisive load case of each ultimate combination gets one proof, the
  // decisive group's copy; a serviceability combination none.
  TConeBench run(4000, 2000);
  run.Input.FGeometry.FMember.FThickness = 200;  // s_cr,N = 600: two groups
  TDuebelResult result;
  EXPECT_FALSE(run.Calc.Calc(run.Input, run.Anchor, result));  // no combination
  for (const auto state : {TGrenzZustandType::gzTragfaehigkeit, TGrenzZustandType::gzGebrauchKurz}) {
    TLastKombination* combination = result.FLastkombinationen.NewLastkombination();
    combination->FGrenzZustand = state;
    TSchnittkraefte* anchors = combination->FLastfallResultList[0].FSchnittkraftList.Add();
    // Two groups 2000 mm apart: 10 kN and 40 kN of compression.
    const std::pair<double, double> items[] = {{1000, -10}, {3000, -40}, {3100, 5}};
    for (const auto& [x, n] : items) {
      TSchnittkraft* item = anchors->Add();
      item->Fx = x;
      item->Fy = 1000;
      item->FN = n;
      item->FDuebelIndex = anchors->Count();
    }
  }
  EXPECT_TRUE(run.Calc.Calc(run.Input, run.Anchor, result));
  const TNachweisList& ultimate = result.FLastkombinationen[0].FLastfallResultList[0].FNachweise;
  ASSERT_EQ(ultimate.Count(), 1);
  const auto* decisive = dynamic_cast<const TNachweisBetonausbruchEN1992_4_mechDruck*>(ultimate[0]);
  ASSERT_NE(decisive, nullptr);
  EXPECT_EQ(decisive->FNsdg, -40);
  EXPECT_EQ(result.FLastkombinationen[1].FLastfallResultList[0].FNachweise.Count(), 0);
  // The embedment: the member thickness, no head reduction for an anchor without a family.
  EXPECT_EQ(decisive->Fhef, 200);
}

}  // namespace

namespace {

// ---- the anchor steps on the real EN 1992-4 design ----

// The bench column on the sample catalogue's headed bolt (C25/30 cracked, k_cr,N 8.9, h_ef 410,
// c_cr,N = 1.5 h_ef), the real design behind the steps. The final case takes the joint's bolt
// forces 10, 20, −30, −40 kN: the two bolts in tension at (±150, 150) carry 30 kN with its
// resultant 50 mm off their centre. The member's edges make it narrow (c_max 500 mm):
//   h'_ef = 410 · 500 / 615 = 333.33 mm, c_cr,N = 500, s_cr,N = 1000 mm
//   N⁰_Rk,c = 8.9 · √25 · 333.33^1.5 · 0.001 = 8.9 · 5 · 6085.81 / 1000 = 270.82 kN
//   A⁰_c,N = 1000² mm² = 10000 cm²; A_c,N = 1300 · 1000 mm² = 13000 cm² (an edge cuts one side)
//   ψ_ec,N = 1 / (1 + 2 · 50 / 1000) = 0.90909; ψ_s,N = ψ_re,N = ψ_M,N = 1
//   N_Rk,c = 270.82 · 1.3 · 0.90909 = 320.06 kN; N_Rd,c = 213.37 kN (γ_Mc 1.5); 30 / 213.37 = 14.06 %
TEST(ColumnAnchorStepsRealDesign, CatalogueHeadedBoltCopiesFiniteProofs) {
  TAnchorStepBench bench;
  bench.Object->SetCalcs(std::make_unique<TColumnAnchorCalcs>());
  TColumnCalcResultS2 finalCase;
  bench.Attach(finalCase, {.N = 20});
  bench.Object->ExecuteS2();
  for (const auto& item : finalCase.LocalPlausibilities.FItems) ADD_FAILURE() << item->FText;
  EXPECT_TRUE(bench.Object->HasResult);
  EXPECT_EQ(TAnchorStepBench::Kinds(finalCase),
            (std::vector<std::string>{"TNachweisBetonausbruchZug", "TNachweisHerausziehen"}));
  for (const auto& proof : finalCase.ColumnShoeProofs) {
    EXPECT_TRUE(std::isfinite(proof->FUtilisation)) << proof->ClassName();
    EXPECT_GT(proof->FUtilisation, 0) << proof->ClassName();
  }
  const auto* cone = finalCase.ColumnShoeProofs.GetProof<TNachweisBetonausbruchZug>();
  ASSERT_NE(cone, nullptr);
  EXPECT_NEAR(cone->FNRkc0.GetValueIn(TForceUnit::fu_kN), 270.818, 1e-3);
  EXPECT_NEAR(cone->FPsiecN, 1 / 1.1, 1e-9);
  EXPECT_NEAR(cone->FPsisN, 1, 1e-12);
  EXPECT_NEAR(cone->FNRkc.GetValueIn(TForceUnit::fu_kN), 320.058, 1e-3);
  EXPECT_EQ(cone->FGammaMc, 1.5);
  EXPECT_NEAR(cone->FNEdg.GetValueIn(TForceUnit::fu_kN), 30, 1e-9);
  EXPECT_NEAR(cone->FUtilisation, 14.06, 0.005);

  // The mounting case: the tension run, then the shear run on the two bolts the shear loads.
  TAnchorStepBench mountingBench;
  mountingBench.Object->SetCalcs(std::make_unique<TColumnAnchorCalcs>());
  TColumnCalcResultS1 mounting;
  mountingBench.Attach(mounting, {.Vx = 5});
  mountingBench.Object->ExecuteS1();
  for (const auto& item : mounting.LocalPlausibilities.FItems) ADD_FAILURE() << item->FText;
  EXPECT_TRUE(mountingBench.Object->HasResult);
  EXPECT_EQ(TAnchorStepBench::Kinds(mounting),
            (std::vector<std::string>{"TNachweisBetonausbruchZug", "TNachweisHerausziehen", "TNachweisPryoutGruppe",
                                      "TNachweisBetonkantenbruch"}));
  for (const auto& proof : mounting.ColumnShoeProofs)
    EXPECT_TRUE(std::isfinite(proof->FUtilisation)) << proof->ClassName();
}

}  // namespace
}  // namespace korvant
