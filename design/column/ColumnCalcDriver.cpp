// The run of a column position: global checks, the load cases, and per load case the bending
// of joint and column, the gate on the utilisation and the proof steps in the order of the
// force introduction of the anchor's family. Proofs land in the case's lists in the order of
// the steps, which is also the order the pages and the report show.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "catalog/CustomDuebel.h"
#include "core/FormatText.h"
#include "core/KorvantAssert.h"
#include "design/column/ColumnCalc.h"
#include "design/column/ColumnCalcAnchorParameters.h"
#include "design/column/ColumnCalcCheckGlobal.h"
#include "design/column/ColumnCalcEN1992.h"
#include "design/column/ColumnCalcLoadCases.h"
#include "design/datamodule/CustomDataModule.h"
#include "persist/TranslationProvider.h"

namespace korvant {

namespace {

// The gates compare per cent with an absolute tolerance.
constexpr double cDriverGateTolerance = 1e-6;
constexpr double cDriverGateLimit = 100.0;
constexpr double cDriverOverloadLimit = 101.0;
// The family kind of head anchors whose head rests in the column shoe: no punching proof.
constexpr int cDriverKindWithoutPunching = 3;

bool DriverAboveGate(double aUtilisation) { return aUtilisation > cDriverGateLimit + cDriverGateTolerance; }

bool DriverColumnOverloaded(double aUtilisation) {
  return aUtilisation >= cDriverOverloadLimit - cDriverGateTolerance;
}

TKrafteinleitungType DriverForceIntroduction(const TDuebel_EN1992_4Mechanical* aAnchor) {
  const TFamilie* family = aAnchor ? aAnchor->Familie() : nullptr;
  return family ? family->Krafteinleitung : TKrafteinleitungType::None;
}

const char* DriverOverLimitKey(TColumnCalcResultItem::TResultState aState) {
  switch (aState) {
    case TColumnCalcResultItem::TResultState::Mounting: return "TResColumn.ProofOverLimitMounting";
    case TColumnCalcResultItem::TResultState::Final: return "TResColumn.ProofOverLimitFinal";
    case TColumnCalcResultItem::TResultState::Fire: return "TResColumn.ProofOverLimitFire";
  }
  return "TResColumn.ProofOverLimitFinal";
}

const TCustomColumnCalcResult& DriverCaseOf(const TColumnCalcResultItem& aItem,
                                            const TColumnCalcResultItem::TProofOverLimit& aProof) {
  const auto index = static_cast<std::size_t>(aProof.LoadCase);
  switch (aProof.State) {
    case TColumnCalcResultItem::TResultState::Mounting: return *aItem.ColumnResultListS1[index];
    case TColumnCalcResultItem::TResultState::Final: return *aItem.ColumnResultListS2[index];
    case TColumnCalcResultItem::TResultState::Fire: return *aItem.ColumnResultListFire[index];
  }
  return *aItem.ColumnResultListS2[index];
}

// Whether a message of the case names the proof already (the gate's names the proof it stops at).
bool DriverProofHasMessage(const TCustomColumnCalcResult& aCase, const std::string& aProofName) {
  const std::string named = "(" + aProofName + ")";
  for (const auto& message : aCase.LocalPlausibilities.FItems)
    if (message->FText.find(named) != std::string::npos) return true;
  return false;
}

// Every shoe proof above 100 % (or without a number) that no message names gets one that names
// the proof and its load case: an error where it also withholds the report (above 105 %), else a
// warning, so that the report stays available up to 105 % as before.
void DriverAddOverLimitMessages(TColumnCalcResultItem& aItem, const TAnchorParameterPosition& aPosition) {
  for (const auto& over : aItem.ProofsOverLimit(aPosition, cDriverGateLimit + cDriverGateTolerance)) {
    if (DriverProofHasMessage(DriverCaseOf(aItem, over), over.ProofName)) continue;
    const std::string text = Format(GetResText(DriverOverLimitKey(over.State)), {over.ProofName, over.LoadCase + 1});
    if (over.Utilisation > TColumnCalcResultItem::cReportLimit || std::isnan(over.Utilisation))
      aItem.LocalPlausibilities.AddError(text);
    else
      aItem.LocalPlausibilities.AddWarning(text);
  }
}

}  // namespace

bool TColumnCalc::PassesGate(TCustomColumnCalcResult& aCase, bool aMounting) {
  const char* overloadKey = aMounting ? "TResColumn.ColumnOverloadedMounting" : "TResColumn.ColumnOverloadedFinal";
  const char* tooHighKey =
      aMounting ? "TResColumn.UtilisationMountingTooHigh" : "TResColumn.UtilisationFinalTooHigh";
  if (DriverColumnOverloaded(aCase.BendingResult.Utilisation))
    aCase.LocalPlausibilities.AddWarning(GetResText(overloadKey));
  if (!DriverAboveGate(aCase.TotalUtilisation())) return true;
  aCase.LocalPlausibilities.AddError(GetResText(tooHighKey) + " (" + aCase.GetWarningProofName() + ")");
  return false;
}

namespace {

// Frees the run's calculation object on every path out of the run.
class TDriverCalcScope {
 public:
  explicit TDriverCalcScope(std::unique_ptr<TCustomColumnCalcEN1992>& aCalc) : FCalc(aCalc) {}
  ~TDriverCalcScope() { FCalc.reset(); }
  TDriverCalcScope(const TDriverCalcScope&) = delete;
  TDriverCalcScope& operator=(const TDriverCalcScope&) = delete;

 private:
  std::unique_ptr<TCustomColumnCalcEN1992>& FCalc;
};

}  // namespace

bool TColumnCalc::StartsRun(std::int32_t aTag) { return aTag != 1021 && !(aTag >= 6000 && aTag <= 6009); }

void TColumnCalc::NotifyChange(std::int32_t aTag) {
  if (StartsRun(aTag)) Calculate();
}

void TColumnCalc::Calculate() {
  FInputs = TColumnCalcInputs::FromDataModule(FDm);
  Run(FDm.Result());
}

TColumnCalcReinforcement TColumnCalc::Reinforcement() const {
  KORVANT_ASSERT(FInputs.Position, "The column run's reinforcement steps need a position");
  return TColumnCalcReinforcement(*FInputs.Position, FInputs.Shoe, FInputs.Anchor);
}

std::unique_ptr<TCustomColumnCalcEN1992> TColumnCalc::CreateCalcObject(TAnchorParameterPosition& aPosition) const {
  std::unique_ptr<TCustomColumnCalcEN1992> calc;
  switch (aPosition.FDesignStandard) {
    case TDesignStandardType::EN1992_Pure: calc = std::make_unique<TCustomColumnCalcEN1992>(aPosition); break;
    case TDesignStandardType::EN1992_DEU: calc = std::make_unique<TColumnCalcEN1992_NAD>(aPosition); break;
    default: return nullptr;
  }
  if (FAnchorCalcs) calc->SetCalcs(FAnchorCalcs());
  return calc;
}

void TColumnCalc::Run(TColumnCalcResult& aResult) {
  aResult.ResultList.clear();
  // Without a position there is nothing to check or to design.
  if (!FInputs.Position) {
    aResult.GlobalPlausibilities.FItems.clear();
    return;
  }
  TAnchorParameterPosition& position = *FInputs.Position;
  TColumnCalcCheckGlobal::Check(aResult.GlobalPlausibilities, position,
                                {FInputs.Anchor != nullptr, FInputs.Shoe != nullptr});
  if (aResult.GlobalPlausibilities.HasErrorOrHigher()) return;

  // A project file may carry a standard the input pages never offer; such a position is
  // refused rather than designed under another standard's factors.
  TDriverCalcScope scope(FCalc);
  FCalc = CreateCalcObject(position);
  if (!FCalc) {
    aResult.GlobalPlausibilities.AddError(GetResText("TResColumn.DesignStandardNotSupported"));
    return;
  }

  TColumnCalcResultItem& item = *aResult.ResultList.New();
  CreateLoadCases(item, position);
  const TKrafteinleitungType kind = DriverForceIntroduction(FInputs.Anchor);
  for (const auto& c : item.ColumnResultListS1) RunMountingCase(item, *c, kind);
  for (const auto& c : item.ColumnResultListS2) RunFinalCase(item, *c, kind);
  for (const auto& c : item.ColumnResultListFire) RunFireCase(*c);
  DriverAddOverLimitMessages(item, position);
}

void TColumnCalc::RunMountingCase(TColumnCalcResultItem& aItem, TColumnCalcResultS1& aCase,
                                  TKrafteinleitungType aKind) {
  CalcBendingS1(aCase);
  if (PassesGate(aCase, true)) {
    CalcShearTransfer(aCase);
    CalcBoltsMounting(aCase);
    CalcOverlapJointColumn(aCase);
    CalcStirrupsColumn(aCase);
    if (aKind == TKrafteinleitungType::Verbundanker) {
      RunAnchorCalcMounting(aCase, aKind);
      CalcAnchorBarsInBase(aCase);
    } else if (aKind == TKrafteinleitungType::Kopfbolzen) {
      RunAnchorCalcMounting(aCase, aKind);
      if (GetAnchorFamilyKind(FInputs.Anchor) != cDriverKindWithoutPunching) CalcPunching(aCase);
      CalcShearLeverArm(aCase);
      CalcSplittingReinforcement(aCase);
      CalcBaseStirrupGroup(aCase);
      CalcInteraction(aCase);
    }
  }
  aItem.LocalPlausibilities.Merge(aCase.LocalPlausibilities);
}

void TColumnCalc::RunFinalCase(TColumnCalcResultItem& aItem, TColumnCalcResultS2& aCase,
                               TKrafteinleitungType aKind) {
  CalcBendingS2(aCase);
  if (PassesGate(aCase, false)) {
    CalcJointFinal(aCase);
    CalcOverlapJointColumn(aCase);
    CalcShearDesign(aCase);
    CalcStirrupsColumn(aCase);
    if (aKind == TKrafteinleitungType::Verbundanker) {
      RunAnchorCalcFinal(aCase, aKind);
      CalcAnchorBarsInBase(aCase);
    } else if (aKind == TKrafteinleitungType::Kopfbolzen) {
      // No shear with lever arm and no interaction in the final state.
      RunAnchorCalcFinal(aCase, aKind);
      if (GetAnchorFamilyKind(FInputs.Anchor) != cDriverKindWithoutPunching) CalcPunching(aCase);
      CalcSplittingReinforcement(aCase);
      CalcBaseStirrupGroup(aCase);
    }
  }
  aItem.LocalPlausibilities.Merge(aCase.LocalPlausibilities);
}

// Fire cases get no messages from the run and theirs stay with the case.
void TColumnCalc::RunFireCase(TColumnCalcResultFire& aCase) {
  CalcBendingFire(aCase);
  if (!DriverAboveGate(aCase.TotalUtilisation())) CalcJointFire(aCase);
}

// Anchor bars lap with the base reinforcement, held by the base stirrups. A bonded rod has
// neither: its bond, cone, splitting and shear are proven by the anchor design, which assumes no
// supplementary reinforcement.
void TColumnCalc::CalcAnchorBarsInBase(TCustomColumnCalcResult& aCase) const {
  if (IsBondedAnchorWithoutBars(FInputs.Anchor)) return;
  CalcOverlapJointBase(aCase);
  CalcStirrupsBase(aCase);
}

void TColumnCalc::CalcBaseStirrupGroup(TCustomColumnCalcResult& aCase) const {
  if (FInputs.Position->FBase.FReinforcement.FStirrupCount <= 0) return;
  CalcBaseStirrup(aCase);
  const auto* stirrup = aCase.ColumnReinforcement.GetProof<TNachweisBaseStirrup>();
  if (!stirrup || !stirrup->FActivity) return;
  CalcStirrupSteelTension(aCase);
  CalcStirrupSteelCompression(aCase);
  CheckStirrupSteel(aCase);
  CalcStirrupBond(aCase);
  CheckStirrupBond(aCase);
}

void TColumnCalc::PrepareAnchorCalc(TCustomColumnCalcResult& aCase, TKrafteinleitungType aKind) {
  KORVANT_ASSERT(FCalc, "The anchor steps run within a run");
  FCalc->Item = &aCase;
  FCalc->NachweisList = &aCase.ColumnShoeProofs;
  FCalc->Krafteinleitungstype = aKind;
  FCalc->Anchor = FInputs.Anchor;
  FCalc->CheckInputs = {FInputs.Position, FInputs.Shoe, aKind, FInputs.Fire.Strength};
}

void TColumnCalc::RunAnchorCalcMounting(TCustomColumnCalcResult& aCase, TKrafteinleitungType aKind) {
  PrepareAnchorCalc(aCase, aKind);
  FCalc->ExecuteS1();
}

void TColumnCalc::RunAnchorCalcFinal(TCustomColumnCalcResult& aCase, TKrafteinleitungType aKind) {
  PrepareAnchorCalc(aCase, aKind);
  FCalc->ExecuteS2();
}

}  // namespace korvant
