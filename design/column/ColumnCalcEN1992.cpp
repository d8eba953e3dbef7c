#include "design/column/ColumnCalcEN1992.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "catalog/CalcFormula.h"
#include "design/anchor/CalcDuebelConverterEN1992_4.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4FormulaGuard.h"
#include "design/anchor/CalcEN1992_4Li.h"
#include "design/anchor/CalcForces.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/results/CalcResult.h"
#include "design/column/ColumnAnchorStepMessages.h"
#include "design/column/ColumnCalcAnchorParameters.h"
#include "design/column/ColumnCalcUtils.h"
#include "design/anchor/LocalPlausibility.h"
#include "persist/TranslationProvider.h"

namespace korvant {

namespace {

const char* const cCalculationErrorKey = "TResColumn.CalculationError";
const char* const cCalculationErrorGerman = "Innerhalb der Berechnung ist ein Fehler aufgetreten!";

bool IsFiniteProof(const TCustomNachweis& aNachweis) {
  return std::isfinite(aNachweis.FEta) && std::isfinite(aNachweis.FCapacity);
}

// The load-case result whose proofs the shoe takes over: the largest utilisation of the
// decisive combination.
const TLastfallResult* DecisiveLastfallResult(const TDuebelResult& aAnchorResult) {
  const TLastKombination* combination = aAnchorResult.LastKombinationMax();
  return combination ? combination->FLastfallResultList.GetLastfallResultMaxEta() : nullptr;
}

// The first executed proof of class T (or a descendant) with finite values; nil when none.
template <class T>
const T* ExecutedProof(const TNachweisList& aList) {
  const T* proof = aList.GetNachweisByClass<T>();
  return proof && proof->FNachweisGefuehrt && IsFiniteProof(*proof) ? proof : nullptr;
}

// The shear run designs the shear failure modes (pry-out, concrete edge) of the bolts the shear
// loads; their tension and the bending are the tension run's, with all bolts. The effective bolts
// alone often cannot carry N and the moments (two bolts on one line have no lever arm about it,
// the joint's centre lies off their centroid), and the distribution would fail; the resistances
// the shear run hands over do not depend on the tension. So its loads are the shear and torsion
// only.
void KeepShearLoadsOnly(TDuebelResult& aAnchorResult) {
  for (int k = 0; k < aAnchorResult.FLastkombinationen.Count(); ++k) {
    TLastfallItemList& items = aAnchorResult.FLastkombinationen[k].FLastfallItemList;
    for (int i = 0; i < items.Count(); ++i) {
      TLastfallItem& item = items[i];
      item.FN = item.FN_sus = 0;
      item.FMy = item.FMy_sus = 0;
      item.FMz = item.FMz_sus = 0;
    }
  }
}

}  // namespace

std::mutex& CalculationLock() {
  static std::mutex lock;
  return lock;
}

std::string ColumnCalculationErrorText() {
  std::string text = GetResText(cCalculationErrorKey);
  return text.empty() ? std::string(cCalculationErrorGerman) : text;
}

// ---- the calculations of the locked steps ----

bool TColumnAnchorCalcs::CalcForces(const TCalcParameterForces& aParameter, const TCalcDuebelForces& aAnchor,
                                    TDuebelResult& aResult) {
  TCalcForces calc;
  return calc.Calc(aParameter, aAnchor, aResult);
}

bool TColumnAnchorCalcs::CalcDesign(TCalcParameterEN1992_4& aParameter, TCalcDuebelEN1992_4_Mech& aAnchor,
                                    TDuebelResult& aResult) {
  TCalcEN1992_4_LI_Mech calc;
  TCustomCalcEN1992_4& design = calc;
  return design.Calc(aParameter, aAnchor, aResult);
}

bool TColumnAnchorCalcs::CalcConeCompression(TCalcParameterEN1992_4& aParameter, TCalcDuebelEN1992_4_Mech& aAnchor,
                                             TDuebelResult& aResult) {
  TConcreteConeCompression calc;
  return calc.Calc(aParameter, aAnchor, aResult);
}

// ---- the calculation object ----

TCustomColumnCalcEN1992::TCustomColumnCalcEN1992(TAnchorParameterPosition& aPosition)
    : FPosition(aPosition), FCalcs(std::make_unique<TColumnAnchorCalcs>()) {
  CheckInputs.Position = &aPosition;
}

// The proof list belongs to the case.
TCustomColumnCalcEN1992::~TCustomColumnCalcEN1992() { NachweisList = nullptr; }

template <class F>
void TCustomColumnCalcEN1992::Execute(F aRun) {
  HasResult = false;
  TResult result;
  try {
    BuildAnchorResult(result);
    aRun(result);
  } catch (const std::exception& e) {
    // The run goes on with the next case; this one reports the failure and what it was.
    HasResult = false;
    if (Item) Item->LocalPlausibilities.AddError(AnchorStepErrorText(Item->DisplayName(), e.what()));
  }
}

void TCustomColumnCalcEN1992::ExecuteS1() {
  Execute([this](TResult& aResult) {
    RunTensionAnchorCalc(aResult);
    RunShearAnchorCalc(aResult);
  });
}

void TCustomColumnCalcEN1992::ExecuteS2() {
  Execute([this](TResult& aResult) { RunTensionAnchorCalc(aResult); });
}

void TCustomColumnCalcEN1992::BuildAnchorResult(TResult& aResult) const {
  TDuebelResult* anchorResult = aResult.NewDuebelResult();
  anchorResult->FCustomDuebel = Anchor;
  anchorResult->FSelectedAnchorArticleID = 0;
  TLastKombination* combination = anchorResult->FLastkombinationen.NewLastkombination();
  combination->FLoadType = DuebelTypes::TLoadType::ltNormal;
  combination->FGrenzZustand = TGrenzZustandType::gzTragfaehigkeit;
  TLastfallItem* item = combination->FLastfallItemList.NewItem();
  if (!Item) return;
  // The anchor calculation's axes: N along the column, the shears in the plane of the base.
  const TLoad& loads = Item->Loads;
  item->FN = loads.FForceZ.GetValueIn(TForceUnit::fu_kN);
  item->FVy = loads.FForceX.GetValueIn(TForceUnit::fu_kN);
  item->FVz = loads.FForceY.GetValueIn(TForceUnit::fu_kN);
  item->FMx = loads.FMomentZ.GetValueIn(TMomentUnit::mu_kNm);
  item->FMy = loads.FMomentX.GetValueIn(TMomentUnit::mu_kNm);
  item->FMz = loads.FMomentY.GetValueIn(TMomentUnit::mu_kNm);
  item->FN_sus = item->FN;
  item->FMy_sus = item->FMy;
  item->FMz_sus = item->FMz;
  item->FLF = 1;
}

bool TCustomColumnCalcEN1992::CalcAnchorForces(const TCalcParameterForces& aParamForces,
                                               TDuebelResult& aAnchorResult) {
  const std::lock_guard<std::mutex> guard(CalculationLock());
  TCalcDuebelForces anchor;
  ConvertDuebelToCalcDuebelForces(anchor, aAnchorResult.FCustomDuebel);
  return FCalcs->CalcForces(aParamForces, anchor, aAnchorResult);
}

bool TCustomColumnCalcEN1992::CalcAnchorDesign(TCalcParameterEN1992_4& aParamEN, TDuebelResult& aAnchorResult) {
  const std::lock_guard<std::mutex> guard(CalculationLock());
  TCalcDuebelEN1992_4_Mech anchor;
  if (aAnchorResult.FCustomDuebel) ConvertDuebelToCalcDuebelEN1992_4(anchor, *aAnchorResult.FCustomDuebel, aParamEN);
  return FCalcs->CalcDesign(aParamEN, anchor, aAnchorResult);
}

bool TCustomColumnCalcEN1992::CalcConeCompression(TCalcParameterEN1992_4& aParamEN, TDuebelResult& aAnchorResult) {
  const std::lock_guard<std::mutex> guard(CalculationLock());
  TCalcDuebelEN1992_4_Mech anchor;
  if (aAnchorResult.FCustomDuebel) ConvertDuebelToCalcDuebelEN1992_4(anchor, *aAnchorResult.FCustomDuebel, aParamEN);
  return FCalcs->CalcConeCompression(aParamEN, anchor, aAnchorResult);
}

bool TCustomColumnCalcEN1992::CopyJointForcesToAnchors(TDuebelResult& aAnchorResult) const {
  if (!Item) return false;
  const TSteelResultList& steel = Item->BendingResultJoint.SteelResults();
  std::vector<TSchnittkraefte*> sets;
  for (int k = 0; k < aAnchorResult.FLastkombinationen.Count(); ++k) {
    const TLastfallResultList& results = aAnchorResult.FLastkombinationen[k].FLastfallResultList;
    for (int r = 0; r < results.Count(); ++r) {
      TSchnittkraefte* set = results[r].SchnittkraefteDefault();
      if (!set) continue;
      if (set->Count() != static_cast<int>(steel.size())) return false;
      sets.push_back(set);
    }
  }
  // Both lists follow the fixture's holes.
  for (TSchnittkraefte* set : sets)
    for (int i = 0; i < set->Count(); ++i) (*set)[i].FN = steel[static_cast<std::size_t>(i)]->Force;
  return true;
}

bool TCustomColumnCalcEN1992::TakeJointForcesWhereNothingPulls(const TCalcParameterForces& aParamForces,
                                                               TDuebelResult& aAnchorResult) const {
  if (!Item) return false;
  TDuebelPlausibilityList& list = aAnchorResult.FPlausibilityList;
  auto isTension = [](const auto& aItem) {
    return aItem->FType == TDuebelPlausibilityType::ptCalcSchnittkraftZug ||
           aItem->FType == TDuebelPlausibilityType::ptCalcSchnittkraftZug_Sus;
  };
  // Any other failure, or inputs that give no anchor stiffness at all, still stop the design.
  for (const auto& item : list.FItems)
    if (!isTension(item) && item->FSeverity >= TSeverityType::Error) return false;
  const double ratio = aParamForces.FEs / aParamForces.FEcm;
  if (!(std::isfinite(ratio) && ratio > 0)) return false;
  // The joint's bending carries the loads with the bolts and the concrete under the column; the
  // plate model only distributes the tension, and where no bolt pulls there is none to give.
  const TSteelResultList& steel = Item->BendingResultJoint.SteelResults();
  if (steel.empty()) return false;
  for (const auto& bolt : steel)
    if (!(std::isfinite(bolt->Force) && bolt->Force <= 0)) return false;
  if (!CopyJointForcesToAnchors(aAnchorResult)) return false;
  for (int k = 0; k < aAnchorResult.FLastkombinationen.Count(); ++k) {
    const TLastfallResultList& results = aAnchorResult.FLastkombinationen[k].FLastfallResultList;
    for (int r = 0; r < results.Count(); ++r)
      if (TSchnittkraefte* set = results[r].SchnittkraefteDefault())
        for (int i = 0; i < set->Count(); ++i) (*set)[i].FN_sus = (*set)[i].FN;
  }
  std::erase_if(list.FItems, isTension);
  return true;
}

void TCustomColumnCalcEN1992::CheckBeforeAnchorCalc(const TCalcParameterEN1992_4& aParamEN, TResult& aResult) const {
  TEN1992_4LocalPlausibilitiesEx checks(aParamEN, nullptr, CheckInputs);
  for (int i = 0; i < aResult.FDuebelResultList.Count(); ++i) checks.CheckBeforCalc(aResult.FDuebelResultList[i]);
}

void TCustomColumnCalcEN1992::CheckAfterAnchorCalc(const TCalcParameterEN1992_4& aParamEN,
                                                   TDuebelResult& aAnchorResult) const {
  TEN1992_4LocalPlausibilitiesEx checks(aParamEN, nullptr, CheckInputs);
  checks.CheckAfterCalc(aAnchorResult);
}

void TCustomColumnCalcEN1992::ConcludeAnchorStep(TDuebelResult& aAnchorResult) {
  // A proof without a finite utilisation or resistance is no result the shoe can sign; the
  // message names it, the load case and what failed.
  if (const TLastfallResult* decisive = DecisiveLastfallResult(aAnchorResult))
    for (const TCustomNachweis* proof : decisive->FNachweise.Items())
      if (!IsFiniteProof(*proof)) {
        HasResult = false;
        aAnchorResult.FPlausibilityList.AddError(AnchorProofFailureText(*proof, LoadCaseName()));
      }
  if (aAnchorResult.FPlausibilityList.HasError()) HasResult = false;
  if (!HasResult && !aAnchorResult.FPlausibilityList.HasError())
    aAnchorResult.FPlausibilityList.AddError(
        AnchorStepErrorText(LoadCaseName(), GetResText("TResColumn.AnchorStepNoResult", "Die Bemessung hat kein Ergebnis geliefert.")));
}

void TCustomColumnCalcEN1992::CopyTensionProofs(const TDuebelResult& aAnchorResult) const {
  const TLastfallResult* decisive = DecisiveLastfallResult(aAnchorResult);
  if (!decisive || !NachweisList) return;
  // Anchor bars carry their tension into the foundation by their lap with its reinforcement; a
  // headed stud or a bonded rod by the concrete itself, so the concrete proofs of its tension
  // belong to the shoe's proofs.
  if (Krafteinleitungstype != TKrafteinleitungType::Kopfbolzen && !IsBondedAnchorWithoutBars(Anchor))
    return;
  const TNachweisList& proofs = decisive->FNachweise;
  if (const auto* cone = ExecutedProof<TNachweisBetonausbruchEN1992_4_mechDruck>(proofs))
    NachweisList->New<TNachweisBetonausbruchDruck>()->CopyResult(*cone);
  // The lookup also finds a compression cone; only a cone under tension counts here.
  if (const auto* cone = ExecutedProof<TNachweisBetonausbruchEN1992_4_mech>(proofs); cone && cone->FNsdg > 0)
    NachweisList->New<TNachweisBetonausbruchZug>()->CopyResult(*cone);
  if (const auto* pullOut = ExecutedProof<TNachweisHerausziehenEN1992_4>(proofs))
    NachweisList->New<TNachweisHerausziehen>()->CopyResult(*pullOut);
  if (const auto* blowOut = ExecutedProof<TNachweisBetonausbruchZugLokalEN1992_4_Mech>(proofs))
    NachweisList->New<TNachweisLokalerBetonausbruch>()->CopyResult(*blowOut);
  // Headed studs get splitting reinforcement; a bonded rod has none, so the concrete's own
  // splitting resistance must hold.
  if (Krafteinleitungstype != TKrafteinleitungType::Kopfbolzen)
    if (const auto* splitting = ExecutedProof<TNachweisSpaltenEN1992_4_Mech>(proofs))
      NachweisList->New<TNachweisBetonSpalten>()->CopyResult(*splitting);
}

void TCustomColumnCalcEN1992::CopyShearProofs(const TDuebelResult& aAnchorResult) const {
  const TLastfallResult* decisive = DecisiveLastfallResult(aAnchorResult);
  if (!decisive || !NachweisList) return;
  if (Krafteinleitungstype == TKrafteinleitungType::Kopfbolzen || IsBondedAnchorWithoutBars(Anchor))
    if (const auto* pryOut = ExecutedProof<TNachweisPryoutGruppeEN1992_4_Mech>(decisive->FNachweise))
      NachweisList->New<TNachweisPryoutGruppe>()->CopyResult(*pryOut);
  TNachweisList edges(false);
  decisive->FBetonkantenNachweise.GetNachweiseBetonkantenbruch(edges);
  TNachweisList finiteEdges(false);
  for (TCustomNachweis* edge : edges.Items())
    if (IsFiniteProof(*edge)) finiteEdges.Add(edge);
  finiteEdges.Sort(TNachweisBetonkantenbruchComparer());
  if (finiteEdges.Count() == 0) return;
  auto* copy = NachweisList->New<TNachweisBetonkantenbruch>();
  copy->CopyResult(finiteEdges);
  copy->GetUtilisation();
}

void TCustomColumnCalcEN1992::RemoveIneffectiveAnchors(TCalcParameterAnchorGroup& aGroup) const {
  const double shearAngle = Item ? Item->CalcShearAngle() : -1.0;
  const auto& holes = FPosition.FFixture.FHoles;
  auto& points = aGroup.FPoints;
  for (std::size_t i = points.size(); i-- > 0;) {
    const double angle = i < holes.size() ? holes[i]->Angle() : points[i]->FHoleAngle;
    if (!TColumnCalcUtils::IsPositionWirksam(angle, shearAngle))
      points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TCustomColumnCalcEN1992::MergeMessages(const TResult& aResult) const {
  if (!Item) return;
  for (int i = 0; i < aResult.FDuebelResultList.Count(); ++i)
    Item->LocalPlausibilities.Merge(aResult.FDuebelResultList[i].FPlausibilityList);
}

void TCustomColumnCalcEN1992::RunTensionAnchorCalc(TResult& aResult) {
  TCalcParameterForces paramForces;
  InitCalcParameterForcesFromPosition(paramForces, FPosition, CheckInputs.Shoe);
  paramForces.FBemessungsmethode = TBemessungsmethodeType::Li;
  paramForces.FDuebelCanDruck = true;
  TCalcParameterEN1992_4 paramEN;
  InitCalcParameterEN1992_4(paramEN, FPosition, CheckInputs.Shoe);
  paramEN.FBemessungsmethode = TBemessungsmethodeType::Li;
  CheckBeforeAnchorCalc(paramEN, aResult);

  for (int i = 0; i < aResult.FDuebelResultList.Count(); ++i) {
    TDuebelResult& anchorResult = aResult.FDuebelResultList[i];
    if (anchorResult.FPlausibilityList.HasError()) continue;
    HasResult = CalcAnchorForces(paramForces, anchorResult);
    if (!HasResult) HasResult = TakeJointForcesWhereNothingPulls(paramForces, anchorResult);
    if (HasResult && !CopyJointForcesToAnchors(anchorResult)) {
      // The distribution's anchors are not the joint's bolts: no forces to design with.
      HasResult = false;
      if (!anchorResult.FPlausibilityList.HasError())
        anchorResult.FPlausibilityList.AddError(
            AnchorStepErrorText(LoadCaseName(), GetResText("TResColumn.AnchorStepBoltsDiffer",
                                                      "Die Kraftverteilung umfasst andere Dübel als die Bolzen der Fuge.")));
      continue;
    }
    TCustomLocalPlausibilitiesEU(paramForces, nullptr).CheckAfterCalcForces(anchorResult.FPlausibilityList);
    if (anchorResult.FPlausibilityList.HasError()) HasResult = false;
    if (!HasResult) continue;

    paramEN.FGeometry.FAnchorGroup.FDuebelBiegung = TDuebelBiegungType::dbtAbstandOhneKlemmung;
    anchorResult.FSelectedAnchorArticleID = 0;
    HasResult = CalcAnchorDesign(paramEN, anchorResult);
    if (GetAnchorFamilyKind(anchorResult.FCustomDuebel) == 3) HasResult = CalcConeCompression(paramEN, anchorResult);
    CheckAfterAnchorCalc(paramEN, anchorResult);
    ConcludeAnchorStep(anchorResult);
    CopyTensionProofs(anchorResult);
  }
  MergeMessages(aResult);
}

void TCustomColumnCalcEN1992::RunShearAnchorCalc(TResult& aResult) {
  TCalcParameterForces paramForces;
  InitCalcParameterForcesFromPosition(paramForces, FPosition, CheckInputs.Shoe);
  paramForces.FBemessungsmethode = TBemessungsmethodeType::Li;
  paramForces.FDuebelCanDruck = true;
  paramForces.FGeometry.FAnchorGroup.FRingspalt = false;
  RemoveIneffectiveAnchors(paramForces.FGeometry.FAnchorGroup);
  TCalcParameterEN1992_4 paramEN;
  InitCalcParameterEN1992_4(paramEN, FPosition, CheckInputs.Shoe);
  paramEN.FBemessungsmethode = TBemessungsmethodeType::Li;
  paramEN.FGeometry.FAnchorGroup.FRingspalt = false;
  paramEN.FGeometry.FAnchorGroup.FDuebelBiegung = TDuebelBiegungType::dbtAbstandOhneKlemmung;
  RemoveIneffectiveAnchors(paramEN.FGeometry.FAnchorGroup);
  CheckBeforeAnchorCalc(paramEN, aResult);

  for (int i = 0; i < aResult.FDuebelResultList.Count(); ++i) {
    TDuebelResult& anchorResult = aResult.FDuebelResultList[i];
    if (anchorResult.FPlausibilityList.HasError()) continue;
    KeepShearLoadsOnly(anchorResult);
    // The distribution's own forces stay: the shear goes only to the bolts it loads.
    HasResult = CalcAnchorForces(paramForces, anchorResult);
    TCustomLocalPlausibilitiesEU(paramForces, nullptr).CheckAfterCalcForces(anchorResult.FPlausibilityList);
    if (anchorResult.FPlausibilityList.HasError()) HasResult = false;
    if (!HasResult) continue;

    anchorResult.FSelectedAnchorArticleID = 0;
    HasResult = CalcAnchorDesign(paramEN, anchorResult);
    CheckAfterAnchorCalc(paramEN, anchorResult);
    ConcludeAnchorStep(anchorResult);
    CopyShearProofs(anchorResult);
  }
  MergeMessages(aResult);
}

// ---- the concrete cone of the compressed anchors ----

bool TConcreteConeCompression::Calc(TCalcParameterEN1992_4& aCalcParameter, TCustomCalcDuebelEN1992_4& aDuebel,
                                    TDuebelResult& aResult) {
  // Its outcome does not decide: the compression cone is added to whatever the design left.
  CalcInheritedDesign(aCalcParameter, aDuebel, aResult);
  FDuebel = &aDuebel;
  FCalcParameter = &aCalcParameter;
  FCatalogueAnchor = aResult.FCustomDuebel;
  if (aResult.FLastkombinationen.Count() == 0) return false;
  // The compression cone reaches from the head up to the top of the member.
  FEinschraubtiefe = aCalcParameter.FGeometry.FMember.FThickness - GetAnchorHeadReduction(FCatalogueAnchor);
  for (int k = 0; k < aResult.FLastkombinationen.Count(); ++k) {
    TLastKombination& combination = aResult.FLastkombinationen[k];
    if (combination.FGrenzZustand != TGrenzZustandType::gzTragfaehigkeit) continue;
    TLastfallResult* decisive = combination.LastfallResult();
    if (!decisive) continue;
    FCurNachweisList = &decisive->FNachweise;
    CalcNachweisConcreteConeCompression(decisive->FSchnittkraftList, combination.FLoadType,
                                        combination.FLastanteilKleiner20Prozent);
  }
  return !HasError();
}

void TConcreteConeCompression::CalcNachweisConcreteConeCompression(TSchnittkraftList& aSchnittKraftList,
                                                                   DuebelTypes::TLoadType aLoadType,
                                                                   bool /*aLastanteilKleiner20Prozent*/) {
  const TSchnittkraefte* forces = aSchnittKraftList.GetDefaultSchnittkraft();
  if (!forces) return;
  FConeLoadType = aLoadType;
  const std::unique_ptr<TSchnittkraefte> compressed = GetDuebelDruck(*forces);
  CalcConcreteConeCompression(*compressed);
}

std::unique_ptr<TSchnittkraefte> TConcreteConeCompression::GetDuebelDruck(const TSchnittkraefte& aSchnittkraefte) {
  auto result = std::make_unique<TSchnittkraefte>(false);
  for (int i = 0; i < aSchnittkraefte.Count(); ++i)
    if (aSchnittkraefte[i].FN < -1e-6) result->Add(&aSchnittkraefte[i]);
  result->FHasSchwerpunktDruck = aSchnittkraefte.FHasSchwerpunktDruck;
  result->FSchwerpunktDruck = aSchnittkraefte.FSchwerpunktDruck;
  result->FNulllinienPunkt1 = aSchnittkraefte.FNulllinienPunkt1;
  result->FNulllinienPunkt2 = aSchnittkraefte.FNulllinienPunkt2;
  result->SetBetonkraft(aSchnittkraefte);
  result->FHasSchwerpunktZug = aSchnittkraefte.FHasSchwerpunktZug;
  result->FSchwerpunktZug = aSchnittkraefte.FSchwerpunktZug;
  return result;
}

void TConcreteConeCompression::CalcConcreteConeCompression(const TSchnittkraefte& aSchnittkraefte) {
  if (aSchnittkraefte.Count() == 0 || !FDuebel || !FCurNachweisList) return;
  RunFormulaStep(*this, "Betonausbruch Druck", [&] {
    const double ccrN = TCalcFormula::ccrn(FDuebel->Fccrn, FEinschraubtiefe);
    const double scrN = TCalcFormula::scrn(FDuebel->Fscrn, TCcrN(ccrN), THef(FEinschraubtiefe));
    TSchnittkraftList groups;
    GroupAnchorsBySpacing(aSchnittkraefte, groups, scrN);
    TNachweisList proofs;
    for (int g = 0; g < groups.Count(); ++g) {
      auto proof = std::make_unique<TNachweisBetonausbruchEN1992_4_mechDruck>();
      proof->FLoadType = FConeLoadType;
      CalcAbstandConcreteCompression(*proof, groups[g]);
      CalcInternConcreteCompression(groups[g], *proof);
      proof->FMassgebendeDuebel = groups[g].GetDuebelIndicesAsString();
      proofs.Add(std::move(proof));
    }
    if (proofs.Count() == 0) return;
    // The decisive group, the last after the ascending sort, goes to the load case.
    proofs.Sort(TNachweisComparer());
    FCurNachweisList->Add(proofs[proofs.Count() - 1]->Clone());
  });
}

void TConcreteConeCompression::CalcAbstandConcreteCompression(TCustomNachweisBetonausbruch& aNachweis,
                                                              const TSchnittkraefte& aSchnittkraefte) {
  // The cone of the compressed anchors has the geometry of a tension cone, narrow members alike.
  TCalcEN1992_4_Mech::CalcConeGeometry(aNachweis, aSchnittkraefte);
}

void TConcreteConeCompression::CalcInternConcreteCompression(const TSchnittkraefte& aSchnittkraefte,
                                                             TCustomNachweisBetonausbruchEN1992_4& aNachweis) {
  double nsdg = 0;
  for (int i = 0; i < aSchnittkraefte.Count(); ++i) nsdg += std::min(0.0, aSchnittkraefte[i].FN);
  aNachweis.FLoad = nsdg;
  CalcConeResistanceOfAction(aSchnittkraefte, aNachweis, nsdg);
}

}  // namespace korvant
