#pragma once
// The calculation object of one column run: α_cc of the design standard and the EN 1992-4
// anchor steps of a load case. For headed studs and bonded anchor bars the shoe's bolts are
// anchors in the foundation as well; each mounting or final case builds an anchor result from
// its loads, runs the force distribution and the EN 1992-4 design on it, and copies the
// concrete proofs that matter for the shoe into the case's shoe proof list.

#include <memory>
#include <mutex>
#include <string>

#include "catalog/DuebelDBBaseTypes.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/results/ColumnCalcResult.h"
#include "design/proofs/ColumnNachweise.h"
#include "design/anchor/LocalPlausibilityEN1992_4Ex.h"
#include "design/proofs/NachweisClassesConcrete.h"

namespace korvant {

class TAnchorParameterPosition;
class TCalcParameterForces;
class TCalcParameterEN1992_4;
class TCalcDuebelForces;
class TCalcDuebelEN1992_4_Mech;
class TDuebelResult;
class TResult;

// The EN 1992-4 classes share state, so their calculations never run twice at once: each
// locked anchor step holds this lock from entry to exit, never nested.
std::mutex& CalculationLock();

// The text of a failed anchor step, in the user's language.
std::string ColumnCalculationErrorText();

// The three calculations of the locked anchor steps: the force distribution, the EN 1992-4
// design for column shoes, and that design with the compression cone. A test puts fakes in
// their place. Each creates and frees whatever it needs within the call.
class TColumnAnchorCalcs {
 public:
  virtual ~TColumnAnchorCalcs() = default;
  virtual bool CalcForces(const TCalcParameterForces& aParameter, const TCalcDuebelForces& aAnchor,
                          TDuebelResult& aResult);
  // The design for column shoes (design method Li).
  virtual bool CalcDesign(TCalcParameterEN1992_4& aParameter, TCalcDuebelEN1992_4_Mech& aAnchor,
                          TDuebelResult& aResult);
  // The design again, with the concrete cone of the compressed anchors added.
  virtual bool CalcConeCompression(TCalcParameterEN1992_4& aParameter, TCalcDuebelEN1992_4_Mech& aAnchor,
                                   TDuebelResult& aResult);
};

// The locked steps on the design classes TDesign and TCone (each default-constructible with the
// virtual Calc of the EN 1992-4 designs): one object per call, freed when the call returns.
template <class TDesign, class TCone>
class TColumnAnchorCalcsOf : public TColumnAnchorCalcs {
 public:
  bool CalcDesign(TCalcParameterEN1992_4& aParameter, TCalcDuebelEN1992_4_Mech& aAnchor,
                  TDuebelResult& aResult) override {
    TDesign calc;
    return calc.Calc(aParameter, aAnchor, aResult);
  }
  bool CalcConeCompression(TCalcParameterEN1992_4& aParameter, TCalcDuebelEN1992_4_Mech& aAnchor,
                           TDuebelResult& aResult) override {
    TCone calc;
    return calc.Calc(aParameter, aAnchor, aResult);
  }
};

class TCustomColumnCalcEN1992 {
 public:
  explicit TCustomColumnCalcEN1992(TAnchorParameterPosition& aPosition);
  virtual ~TCustomColumnCalcEN1992();
  TCustomColumnCalcEN1992(const TCustomColumnCalcEN1992&) = delete;
  TCustomColumnCalcEN1992& operator=(const TCustomColumnCalcEN1992&) = delete;

  // EN 1992-1-1 without national annex.
  virtual double Alphacc() const { return 1.0; }

  TAnchorParameterPosition& Position() const { return FPosition; }

  // Mounting case: the tension run, then the shear run on the bolts the shear loads.
  void ExecuteS1();
  // Final case: the tension run only.
  void ExecuteS2();

  // Replaces the calculations of the locked steps.
  void SetCalcs(std::unique_ptr<TColumnAnchorCalcs> aCalcs) { FCalcs = std::move(aCalcs); }

  // Outcome of the last anchor step; true after construction.
  bool HasResult = true;
  // The load case being calculated and its shoe proofs; set by the driver, not owned.
  TCustomColumnCalcResult* Item = nullptr;
  TNachweisListColumnShoe* NachweisList = nullptr;
  TKrafteinleitungType Krafteinleitungstype = TKrafteinleitungType::None;
  // The foundation anchor of the run and what the shoe checks read; set by the driver. The
  // shoe's base plate is also the anchor plate of the design.
  TDuebel_EN1992_4Mechanical* Anchor = nullptr;
  TColumnShoeCheckInputs CheckInputs;

  // ---- the steps of ExecuteS1 and ExecuteS2 ----
  void BuildAnchorResult(TResult& aResult) const;
  void RunTensionAnchorCalc(TResult& aResult);
  void RunShearAnchorCalc(TResult& aResult);
  // The joint's bolt forces onto the anchors of every load-case result; false (nothing copied)
  // when the counts differ.
  bool CopyJointForcesToAnchors(TDuebelResult& aAnchorResult) const;
  // After a force calculation that failed only for the tension forces: when no bolt of the
  // joint pulls, its forces are the anchors' (design and sustained), the tension messages go
  // and the design goes on (true). False leaves everything as it was.
  bool TakeJointForcesWhereNothingPulls(const TCalcParameterForces& aParamForces,
                                        TDuebelResult& aAnchorResult) const;
  // The locked steps.
  bool CalcAnchorForces(const TCalcParameterForces& aParamForces, TDuebelResult& aAnchorResult);
  bool CalcAnchorDesign(TCalcParameterEN1992_4& aParamEN, TDuebelResult& aAnchorResult);
  bool CalcConeCompression(TCalcParameterEN1992_4& aParamEN, TDuebelResult& aAnchorResult);

 private:
  void CheckBeforeAnchorCalc(const TCalcParameterEN1992_4& aParamEN, TResult& aResult) const;
  void CheckAfterAnchorCalc(const TCalcParameterEN1992_4& aParamEN, TDuebelResult& aAnchorResult) const;
  // HasResult false for a design whose decisive result holds a proof without a finite value;
  // the fallback text when nothing else explains a failure.
  void ConcludeAnchorStep(TDuebelResult& aAnchorResult);
  std::string LoadCaseName() const { return Item ? Item->DisplayName() : std::string(); }
  void CopyTensionProofs(const TDuebelResult& aAnchorResult) const;
  void CopyShearProofs(const TDuebelResult& aAnchorResult) const;
  // Removes, last to first, the anchors whose hole the case's shear does not load.
  void RemoveIneffectiveAnchors(TCalcParameterAnchorGroup& aGroup) const;
  void MergeMessages(const TResult& aResult) const;
  // Runs aRun on a new result of the case's loads; an exception fails the step.
  template <class F>
  void Execute(F aRun);

  TAnchorParameterPosition& FPosition;
  std::unique_ptr<TColumnAnchorCalcs> FCalcs;
};

// The German national annex reduces the long-term factor of the concrete strength.
class TColumnCalcEN1992_NAD : public TCustomColumnCalcEN1992 {
 public:
  using TCustomColumnCalcEN1992::TCustomColumnCalcEN1992;
  double Alphacc() const override { return 0.85; }
};

// The concrete cone of anchors in compression; its own class so that the shoe proofs tell it
// from the tension cone.
class TNachweisBetonausbruchEN1992_4_mechDruck : public TNachweisBetonausbruchEN1992_4_mech {};
KORVANT_PERSIST_CLASS(Column.Calc.EN1992, TNachweisBetonausbruchEN1992_4_mechDruck, TNachweisBetonausbruchEN1992_4_mech);

// The EN 1992-4 design with the concrete cone proof of the compressed anchors added to the
// decisive load case of each ultimate combination.
class TConcreteConeCompression : public TCalcEN1992_4_Mech {
 public:
  bool Calc(TCalcParameterEN1992_4& aCalcParameter, TCustomCalcDuebelEN1992_4& aDuebel,
            TDuebelResult& aResult) override;

  void CalcNachweisConcreteConeCompression(TSchnittkraftList& aSchnittKraftList, DuebelTypes::TLoadType aLoadType,
                                           bool aLastanteilKleiner20Prozent);
  // A non-owning set of the compressed anchors of aSchnittkraefte with its centroids, neutral
  // line and concrete force.
  static std::unique_ptr<TSchnittkraefte> GetDuebelDruck(const TSchnittkraefte& aSchnittkraefte);
  void CalcConcreteConeCompression(const TSchnittkraefte& aSchnittkraefte);
  void CalcAbstandConcreteCompression(TCustomNachweisBetonausbruch& aNachweis, const TSchnittkraefte& aSchnittkraefte);
  void CalcInternConcreteCompression(const TSchnittkraefte& aSchnittkraefte,
                                     TCustomNachweisBetonausbruchEN1992_4& aNachweis);

 protected:
  // The whole EN 1992-4 design of the base class, which the compression cone follows; a test
  // of the cone alone puts a design in its place that leaves the result as it is.
  virtual bool CalcInheritedDesign(TCalcParameterEN1992_4& aCalcParameter, TCustomCalcDuebelEN1992_4& aDuebel,
                                   TDuebelResult& aResult) {
    return TCalcEN1992_4_Mech::Calc(aCalcParameter, aDuebel, aResult);
  }
  // The catalogue anchor of the run, for the head reduction of the embedment.
  const TCustomDuebel* FCatalogueAnchor = nullptr;
  DuebelTypes::TLoadType FConeLoadType = DuebelTypes::TLoadType::ltNormal;
};

}  // namespace korvant
