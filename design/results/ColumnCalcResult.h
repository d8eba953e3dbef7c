#pragma once
// What a column calculation run produces for a column position: one result per load case of
// the mounting state (S1), the final state (S2) and fire, each with its loads, bending results
// and proof lists, and the plausibility messages. The queries answer the pages, the report and
// the data module: decisive load case, critical utilisations, the overview of decisive proofs,
// the reinforcement summary, the stirrup activity and whether a report may be printed.
//
// Queries that depend on the position or anchor the results were computed for take them as
// arguments; the data module passes its current ones.

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "core/FloatCompare.h"
#include "design/model/AnchorClasses.h"
#include "design/bending/CalcBendingResult.h"
#include "design/proofs/ColumnCalcTypes.h"
#include "design/results/ColumnCalcWindLoads.h"
#include "design/proofs/ColumnNachweise.h"
#include "design/proofs/ColumnNachweiseReinforcement.h"
#include "design/results/PlausibilityList.h"

namespace korvant {

class TAnchorParameterPosition;

// The result of one load case.
class TCustomColumnCalcResult {
 public:
  TCustomColumnCalcResult() = default;
  virtual ~TCustomColumnCalcResult() = default;
  TCustomColumnCalcResult(const TCustomColumnCalcResult&) = delete;
  TCustomColumnCalcResult& operator=(const TCustomColumnCalcResult&) = delete;

  // The larger of the shoe proofs' and the joint bending's utilisation, per cent; the column
  // section above the joint does not enter.
  double TotalUtilisation() const;
  // The name of the proof with the smallest utilisation above 100 among the shoe proofs, the
  // column bending and the joint bending (the later of equals); empty unless the total
  // utilisation exceeds 100.
  std::string GetWarningProofName() const;
  // The angle of the shear (ForceX, ForceY) in [0, 2π) in radians; −1 without shear.
  double CalcShearAngle() const;
  // Whether the base stirrups take part as supplementary reinforcement in tension, or against
  // punching (with the compression steel failure in place of the tension one).
  TStirrupActivity IsStirrupActive(const TAnchorParameterPosition& aPosition) const;
  TStirrupActivity IsStirrupActivPunshingshear(const TAnchorParameterPosition& aPosition) const;

  TNachweisListColumnShoe ColumnShoeProofs;
  TNachweisListColumnReinforcement ColumnReinforcement;
  TCalcBendingResult BendingResult;       // the column section above the joint
  TCalcBendingResult BendingResultJoint;  // the joint; its steel results are the bolts
  TLoad Loads;
  // The name of a load case the calculation makes (self-weight and wind while mounting) as its
  // pattern and numbers ("%.2f * G_k", {1.35}): it is written when shown, so that its numbers
  // follow the decimal separator of the window or report showing it, whichever language the
  // calculation ran in. Empty for the user's own load cases.
  std::string GeneratedNamePattern;
  std::vector<double> GeneratedNameNumbers;
  // The name as shown: a generated one in the process-wide number settings, else Loads.FName.
  std::string DisplayName() const;
  TLoadDirection LoadDirection = TLoadDirection::diall;
  TDuebelPlausibilityList LocalPlausibilities;
  double SaftyFactor = 0;
  double SaftyFactorJoint = 0;
  double SaftyFactorFire = 0;

 private:
  template <class TSteel>
  TStirrupActivity StirrupActivity(const TAnchorParameterPosition& aPosition) const;
};

class TColumnCalcResultS1 : public TCustomColumnCalcResult {
 public:
  TForceRecord TotalActiveForce;
};
class TColumnCalcResultS2 : public TCustomColumnCalcResult {};
class TColumnCalcResultFire : public TCustomColumnCalcResult {};

// An owning list of load-case results with the decisive-case search. aRelative: the tolerance
// is the relative default of the tolerant comparison, else an absolute 1e-6 per cent.
template <class T, bool aRelative>
class TColumnCalcResultListOf : public TObjectList<T> {
 public:
  T* New() { return static_cast<T*>(this->Add(std::make_unique<T>())); }

  // −1 when empty; else the first of (nearly) equal largest total utilisations.
  int GetDecisiveLoadCaseIndex() const;
  T* GetDecisiveLoadCase() const {
    const int index = GetDecisiveLoadCaseIndex();
    return index < 0 ? nullptr : (*this)[static_cast<std::size_t>(index)].get();
  }

  TForceRecord Gk{0.0, TForceUnit::fu_kN};  // self-weight of the column, negative downwards
};

template <class TList, class TProof>
typename TList::value_type::element_type* GetDecisiveResultOf(const TList& aList, bool aAllDirections,
                                                              TLoadDirection aDirection);

class TColumnCalcResultS1List : public TColumnCalcResultListOf<TColumnCalcResultS1, false> {
 public:
  // Gk := −25 kN/m³ times the volume of a rectangular or circular column; other shapes leave
  // it unchanged.
  void CalcWeightForce(const TAnchorParameterPosition& aPosition);
  // The result holding the largest value of a proof of exactly class T among the results of
  // aDirection (all for diall): utilisation for shoe proofs, requirement for reinforcement
  // proofs, the later of equals; nullptr when none.
  template <class T>
  TColumnCalcResultS1* GetDecisiveResult(TLoadDirection aDirection) const {
    return GetDecisiveResultOf<TColumnCalcResultS1List, T>(*this, aDirection == TLoadDirection::diall, aDirection);
  }
};

class TColumnCalcResultS2List : public TColumnCalcResultListOf<TColumnCalcResultS2, false> {
 public:
  template <class T>
  TColumnCalcResultS2* GetDecisiveResult() const {
    return GetDecisiveResultOf<TColumnCalcResultS2List, T>(*this, true, TLoadDirection::diall);
  }
};

class TColumnCalcResultFireList : public TColumnCalcResultListOf<TColumnCalcResultFire, true> {};

// The result of one column position.
class TColumnCalcResultItem {
 public:
  TColumnCalcResultItem() = default;
  TColumnCalcResultItem(const TColumnCalcResultItem&) = delete;
  TColumnCalcResultItem& operator=(const TColumnCalcResultItem&) = delete;

  // Largest bending utilisations over the S1 results, from 0.
  double GetCriticalBendingResultUtilisationS1() const;
  double GetCriticalBendingResultJointUtilisationS1() const;
  // Smallest safety factors over the S2 results, from +∞.
  double GetCriticalSaftyFactor() const;
  double GetCriticalSaftyFactorJoint() const;
  // The largest bolt utilisation over the fire results; +∞ once a fire result lacks a bolt
  // proof.
  double GetCriticalFireUtilisation() const;
  // The bolt force of largest magnitude over the joints of S1, then S2 (sign kept, the later of
  // equals); zero without bolts.
  TForceRecord GetMaxNormalForce() const;

  TStirrupActivity IsStirrupActiveS1(const TAnchorParameterPosition& aPosition) const;
  TStirrupActivity IsStirrupActiveS1Punshingshear(const TAnchorParameterPosition& aPosition) const;
  TStirrupActivity IsStirrupActiveS2(const TAnchorParameterPosition& aPosition) const;
  TStirrupActivity IsStirrupActiveS2Punshingshear(const TAnchorParameterPosition& aPosition) const;

  // Empties aList and appends the decisive proofs in the overview's order.
  void GetProofInfo(TProofInfoList& aList, const TAnchorParameterPosition& aPosition) const;
  TReinforcementResult GetReinforcementResult(const TAnchorParameterPosition& aPosition,
                                              const TDuebel_EN1992_4Mechanical* aAnchor) const;
  // False once a shoe proof of any load case exceeds 105 % without the stirrups excusing it.
  bool IsReportRequired(const TAnchorParameterPosition& aPosition) const;

  // The state of a load case's result list.
  enum class TResultState { Mounting, Final, Fire };
  // A shoe proof above a limit: where it stands (the state and the zero-based load case) and
  // its name and utilisation as the proof holds them.
  struct TProofOverLimit {
    TResultState State;
    int LoadCase;
    std::string ProofName;
    double Utilisation;
  };
  // The shoe proofs of every load case above aLimit per cent or without a number, mounting
  // cases first, then final and fire; a concrete failure that the base stirrups take over (the
  // pair the overview shows in its place) is none.
  std::vector<TProofOverLimit> ProofsOverLimit(const TAnchorParameterPosition& aPosition, double aLimit) const;
  // The first proof that withholds the report; nothing when the report may be printed.
  std::optional<TProofOverLimit> ReportBlocker(const TAnchorParameterPosition& aPosition) const;
  static constexpr double cReportLimit = 105.0;

  TColumnCalcResultS1List ColumnResultListS1;
  TColumnCalcResultS2List ColumnResultListS2;
  TColumnCalcResultFireList ColumnResultListFire;
  TDuebelPlausibilityList LocalPlausibilities;
  std::unique_ptr<TCustomWindLoadsColumn> Windloads;

 private:
  void AddStageProofs(TProofInfoList& aList, TStage aStage, TStirrupActivity aTension,
                      TStirrupActivity aPunching) const;
};

class TColumnCalcResultList : public TObjectList<TColumnCalcResultItem> {
 public:
  TColumnCalcResultItem* New() { return Add(std::make_unique<TColumnCalcResultItem>()); }
  // There are no results per anchor.
  TColumnCalcResultItem* GetResultForAnchor(const TCustomDuebel* /*aAnchor*/) const { return nullptr; }
};

class TColumnCalcResult {
 public:
  // Whether the global plausibilities or those of any position result hold an error or worse.
  bool HasError() const;

  TDuebelPlausibilityList GlobalPlausibilities;
  TColumnCalcResultList ResultList;
};

// ---- template bodies ----

template <class T, bool aRelative>
int TColumnCalcResultListOf<T, aRelative>::GetDecisiveLoadCaseIndex() const {
  if (this->empty()) return -1;
  int index = 0;
  double running = (*this)[0]->TotalUtilisation();
  for (int i = 1; i < this->Count(); ++i) {
    const double value = (*this)[static_cast<std::size_t>(i)]->TotalUtilisation();
    const bool exceeds = aRelative ? CompareValue(value, running) > 0 : value - running > 1e-6;
    if (exceeds) {
      index = i;
      running = value;
    }
  }
  return index;
}

template <class TList, class TProof>
typename TList::value_type::element_type* GetDecisiveResultOf(const TList& aList, bool aAllDirections,
                                                              TLoadDirection aDirection) {
  using TResult = typename TList::value_type::element_type;
  TResult* decisive = nullptr;
  double running = 0;
  for (const auto& result : aList) {
    if (!aAllDirections && result->LoadDirection != aDirection) continue;
    double value = 0;
    if constexpr (std::is_base_of_v<TCustomNachweisColumnShoe, TProof>) {
      const TProof* proof = result->ColumnShoeProofs.template GetProof<TProof>();
      if (!proof) continue;
      value = proof->FUtilisation;
    } else {
      static_assert(std::is_base_of_v<TCustomNachweisColumnReinforcement, TProof>, "a column proof class");
      const TProof* proof = result->ColumnReinforcement.template GetProof<TProof>();
      if (!proof) continue;
      value = proof->FRequirement;
    }
    if (value >= running) {
      running = value;
      decisive = result.get();
    }
  }
  return decisive;
}

}  // namespace korvant
