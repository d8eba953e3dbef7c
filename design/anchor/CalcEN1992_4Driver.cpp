// The EN 1992-4 design run: the embedment depth (fixed, optimised or the user's), every
// ultimate-limit-state combination with its proof sequence by load type, the post-processing of
// a combination's proofs, the interaction proofs and the displacement phase.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "catalog/CalcFormula.h"
#include "catalog/CustomDuebel.h"
#include "core/FloatCompare.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/results/CalcResult.h"
#include "design/proofs/NachweisClasses.h"

namespace korvant {

namespace {

// The display name of the catalogue anchor of a result; empty without one.
std::string DriverAnchorName(const TDuebelResult& aResult) {
  const TCustomDuebel* anchor = aResult.FCustomDuebel;
  if (anchor == nullptr) return {};
  if (const auto* eu = dynamic_cast<const TCustomDuebelEU*>(anchor)) return Trim(eu->GetName(anchor->Bezeichnung));
  return anchor->Bezeichnung;
}

// Runs aCall; a catalogue formula that fails inside it (syntax, an unknown name, no finite
// value, a floating-point fault) is reported and gives False. Nothing else is caught: other
// exceptions are programming errors.
template <class F>
bool DriverTryFormula(TCustomCalcEN1992_4& aCalc, F&& aCall) {
  std::string what;
  try {
    aCall();
    return true;
  } catch (const EParserException& e) {  // syntax errors and ECalcFormulaError
    what = e.what();
  } catch (const EMathError& e) {
    what = e.what();
  } catch (const EDivByZero& e) {
    what = e.what();
  }
  aCalc.ReportFormulaError(what);
  return false;
}

// Runs one failure-mode step. A catalogue formula that fails inside it makes the records the
// step appended "not possible" (−1); the remaining steps still run. The records after the one
// that was last before the step are the step's (a record a step inserts in front is its own
// concern).
template <class F>
void DriverStep(TCustomCalcEN1992_4& aCalc, F&& aStep) {
  TNachweisList& list = *aCalc.FCurNachweisList;
  const TCustomNachweis* last = list.Count() > 0 ? list[list.Count() - 1] : nullptr;
  if (DriverTryFormula(aCalc, aStep)) return;
  const auto& items = list.Items();
  auto first = last == nullptr ? items.begin() : std::find(items.begin(), items.end(), last);
  if (first == items.end()) return;
  if (last != nullptr) ++first;
  for (auto it = first; it != items.end(); ++it) {
    (*it)->FNachweisGefuehrt = true;
    (*it)->FEta = -1;
  }
}

// The force groups of one pass: all groups of the load case (edge steps), the default group
// with every anchor, and of it the anchors under tension and those under shear.
struct TDriverPass {
  TSchnittkraftList& Forces;
  const TSchnittkraefte& All;
  const TSchnittkraefte& Tension;
  const TSchnittkraefte& Shear;
};

void DriverStaticSequence(TCalcEN1992_4_Mech& c, const TDriverPass& p, DuebelTypes::TLoadType aLoadType,
                          bool aLastanteil) {
  const TCalcDuebelEN1992_4_Mech& anchor = *c.Duebel();
  DriverStep(c, [&] { c.AddSteelTensionProof(p.Tension); });
  DriverStep(c, [&] { c.CalcPullOutProof(p.Tension); });
  DriverStep(c, [&] { c.CalcConeProofs(p.Tension); });
  DriverStep(c, [&] {
    if (anchor.SonderfallW_FAZ().FEnabled)
      c.CalcSplittingGroupsW_FAZ(p.Tension);
    else if (anchor.SonderfallW_VIZ().FEnabled)
      c.CalcSplittingGroupsW_VIZ(p.Tension);
    else
      c.CalcSplittingGroups(p.Tension);
  });
  DriverStep(c, [&] { c.CalcBlowOutProofs(p.Tension); });
  DriverStep(c, [&] { c.AddSplittingReinforcementProof(p.All); });
  DriverStep(c, [&] { c.AddSteelShearProof(p.All); });
  DriverStep(c, [&] { c.AddSteelShearLeverArmProof(p.All); });
  DriverStep(c, [&] { c.CalcPryoutGroups(p.Shear); });
  DriverStep(c, [&] { c.CalcPryoutAnchors(p.Shear); });
  DriverStep(c, [&] { c.CalcEdgeFailure(p.Forces); });
  c.ReduceCombinationProofs(aLoadType, aLastanteil);
  c.AddInteractionProofs(aLoadType);
}

// No splitting and no local blow-out under fire.
void DriverFireSequence(TCalcEN1992_4_Mech& c, const TDriverPass& p, DuebelTypes::TLoadType aLoadType,
                        bool aLastanteil) {
  DriverStep(c, [&] { c.AddSteelTensionProofFire(p.Tension); });
  DriverStep(c, [&] { c.CalcPullOutProofFire(p.Tension); });
  DriverStep(c, [&] { c.CalcConeProofsFire(p.Tension); });
  DriverStep(c, [&] { c.AddSplittingReinforcementProofFire(p.All); });
  DriverStep(c, [&] { c.AddSteelShearProofFire(p.All); });
  DriverStep(c, [&] { c.AddSteelShearLeverArmProofFire(p.All); });
  DriverStep(c, [&] { c.CalcPryoutGroupsFire(p.Shear); });
  DriverStep(c, [&] { c.CalcPryoutAnchorsFire(p.Shear); });
  DriverStep(c, [&] { c.CalcEdgeFailureFire(p.Forces); });
  c.ReduceCombinationProofs(aLoadType, aLastanteil);
  c.AddInteractionProofs(aLoadType);
}

// The steel tension proof comes after the post-processing: its capping reads the decisive
// concrete proofs. It still stands first in the list.
void DriverSeismicSequence(TCalcEN1992_4_Mech& c, const TDriverPass& p, DuebelTypes::TLoadType aLoadType,
                           bool aLastanteil) {
  const TCalcDuebelEN1992_4_Mech& anchor = *c.Duebel();
  DriverStep(c, [&] { c.CalcPullOutProofSeismic(p.Tension); });
  DriverStep(c, [&] { c.CalcConeProofsSeismic(p.Tension); });
  if (!anchor.SonderfallW_FAZ().FEnabled && !anchor.SonderfallW_VIZ().FEnabled)
    DriverStep(c, [&] { c.CalcSplittingGroupsSeismic(p.Tension); });
  DriverStep(c, [&] { c.AddSteelShearProofSeismic(p.All); });
  DriverStep(c, [&] { c.CalcPryoutGroupsSeismic(p.Shear); });
  DriverStep(c, [&] { c.CalcPryoutAnchorsSeismic(p.Shear); });
  DriverStep(c, [&] { c.CalcEdgeFailureSeismic(p.Forces); });
  c.ReduceCombinationProofs(aLoadType, aLastanteil);
  DriverStep(c, [&] { c.AddSteelTensionProofSeismic(p.Tension); });
  c.AddInteractionProofs(aLoadType);
}

// No pull-out proof under fatigue; splitting only for the special case W-VIZ.
void DriverFatigueSequence(TCalcEN1992_4_Mech& c, const TDriverPass& p, DuebelTypes::TLoadType aLoadType,
                           bool aLastanteil) {
  const TCalcDuebelEN1992_4_Mech& anchor = *c.Duebel();
  DriverStep(c, [&] { c.AddSteelTensionProofFatigue(p.Tension); });
  DriverStep(c, [&] { c.CalcConeProofsFatigue(p.Tension); });
  if (anchor.SonderfallW_VIZ().FEnabled) DriverStep(c, [&] { c.CalcSplittingGroupsFatigueW_VIZ(p.Tension); });
  DriverStep(c, [&] { c.AddSplittingReinforcementProofFatigue(p.All); });
  DriverStep(c, [&] { c.AddSteelShearProofFatigue(p.All); });
  DriverStep(c, [&] { c.CalcPryoutGroupsFatigue(p.Shear); });
  DriverStep(c, [&] { c.CalcPryoutAnchorsFatigue(p.Shear); });
  DriverStep(c, [&] { c.CalcEdgeFailureFatigue(p.Forces); });
  c.ReduceCombinationProofs(aLoadType, aLastanteil);
  c.AddInteractionProofs(aLoadType);
}

// The two interaction proofs of a variant; each reads the failure-mode proofs already in the list.
template <class TSteel, class TConcrete>
void DriverInteraction(TCustomCalcEN1992_4& aCalc) {
  aCalc.CalcInteractionSteel(*aCalc.FCurNachweisList->AddNew<TSteel>());
  aCalc.CalcInteractionConcrete(*aCalc.FCurNachweisList->AddNew<TConcrete>());
}

// The anchor number of a text that holds a single whole number, else -1.
int DriverSingleAnchorNumber(const std::string& aText) {
  const std::string text = Trim(aText);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return -1;
  return value;
}

void DriverMarkOnce(std::vector<TCustomNachweisBetonkantenbruch*>& aMarked,
                    TCustomNachweisBetonkantenbruch* aNachweis) {
  if (std::find(aMarked.begin(), aMarked.end(), aNachweis) == aMarked.end()) aMarked.push_back(aNachweis);
}

}  // namespace

// ---- the run ----

bool TCustomCalcEN1992_4::Calc(TCalcParameterEN1992_4& aCalcParameter, TCustomCalcDuebelEN1992_4& aDuebel,
                               TDuebelResult& aResult) {
  TCustomCalcBetonEC::Calc(aCalcParameter, aResult);
  FDuebel = &aDuebel;
  if (aResult.FLastkombinationen.Count() < 1) return false;
  FAnchorName = DriverAnchorName(aResult);
  FMaxHefOfRun = -1;

  // The catalogue states a variable depth by an h_ef,max above h_ef.
  if (IsZero(aDuebel.FHefmax) || SameValue(aDuebel.FHefmax, aDuebel.Fhef)) {
    FFesteEinschraubtiefe = true;
    FEinschraubtiefe = aDuebel.Fhef;
    RunCombinations(aResult);
    aResult.FHefOptimiert = TLengthRecord(aDuebel.Fhef, TLengthUnit::lu_mm);
    aResult.fHefNutzerdefiniert = TLengthRecord(aDuebel.Fhef, TLengthUnit::lu_mm);
  } else {
    FFesteEinschraubtiefe = false;
    // When the seismic search finds no depth the approval covers, the catalogue depth.
    FEinschraubtiefe = aDuebel.Fhef;
    DriverTryFormula(*this, [this] { FEinschraubtiefe = GetStartHef(); });
    RunCombinations(aResult);
    aResult.FHefOptimiert = TLengthRecord(FEinschraubtiefe, TLengthUnit::lu_mm);
    const TCalcParameterAnchorGroup& group = aCalcParameter.FGeometry.FAnchorGroup;
    // A depth that is no length would make every concrete resistance 0 or divide by it.
    if (group.FIsUserEinbindetiefe && !(std::isfinite(group.FHefNutzerdefiniert) && group.FHefNutzerdefiniert > 0)) {
      ReportZeroResistance("Fehler: benutzerdefinierte Einbindetiefe " + FormatFixed(group.FHefNutzerdefiniert, 1) +
                           " mm ist keine Länge");
    } else if (group.FIsUserEinbindetiefe) {
      FFesteEinschraubtiefe = true;
      FEinschraubtiefe = group.FHefNutzerdefiniert;
      RunCombinations(aResult);
    }
    aResult.fHefNutzerdefiniert = TLengthRecord(FEinschraubtiefe, TLengthUnit::lu_mm);
  }

  if (aCalcParameter.FConsiderDisplacement) RunDisplacements(aResult);

  for (const std::string& text : FDiagnostics)
    aResult.FPlausibilityList.AddError(text, TDuebelPlausibilityType::ptNone);
  return !FHasError;
}

void TCustomCalcEN1992_4::RunCombinations(TDuebelResult& aResult) {
  TLastKombinationList& combinations = aResult.FLastkombinationen;
  // The depth each combination was computed with; -1: not yet in this run.
  std::vector<double> depths(static_cast<std::size_t>(combinations.Count()), -1.0);
  for (;;) {
    // A combination computed with a smaller depth than the current one is computed again, so
    // at the end every combination holds the proofs of the same, final depth.
    int index = -1;
    for (int i = 0; i < combinations.Count(); ++i) {
      if (combinations[i].FGrenzZustand != TGrenzZustandType::gzTragfaehigkeit) continue;
      if (SameValue(depths[static_cast<std::size_t>(i)], FEinschraubtiefe)) continue;
      index = i;
      break;
    }
    if (index < 0) return;
    TLastKombination& combination = combinations[index];
    if (TLastfallResult* lastfall = combination.LastfallResult()) {
      FCurNachweisList = &lastfall->FNachweise;
      FCurrentBetonkantenList = &lastfall->FBetonkantenNachweise;
      CalcCombination(lastfall->FSchnittkraftList, combination.FLoadType, combination.FLastanteilKleiner20Prozent);
    }
    depths[static_cast<std::size_t>(index)] = FEinschraubtiefe;
  }
}

void TCustomCalcEN1992_4::RunDisplacements(TDuebelResult& aResult) {
  const bool designLoads = EN1992Parameter().FBelastung.FBemessungslasten;
  for (const auto& combination : aResult.FLastkombinationen.FItems) {
    for (const auto& lastfall : combination->FLastfallResultList.FItems) {
      FCurNachweisList = &lastfall->FNachweise;
      if (designLoads) {
        CalcDisplacements(lastfall->FSchnittkraftList, combination->FLoadType);
        continue;
      }
      const TSchnittkraefte* group = lastfall->FSchnittkraftList.GetDefaultSchnittkraft();
      if (group == nullptr) continue;
      if (combination->FGrenzZustand == TGrenzZustandType::gzGebrauchKurz)
        CalcDisplacementShortTerm(*group);
      else if (combination->FGrenzZustand == TGrenzZustandType::gzGebrauchLang)
        CalcDisplacementLongTerm(*group);
    }
  }
}

void TCustomCalcEN1992_4::CalcDisplacements(const TSchnittkraftList& aForces, DuebelTypes::TLoadType aLoadType) {
  using DuebelTypes::TLoadType;
  if (aLoadType != TLoadType::ltNormal && aLoadType != TLoadType::ltStaendig && aLoadType != TLoadType::ltVeraenderlich)
    return;
  const TSchnittkraefte* group = aForces.GetDefaultSchnittkraft();
  if (group == nullptr) return;
  CalcDisplacementShortTerm(*group);
  CalcDisplacementLongTerm(*group);
}

void TCustomCalcEN1992_4::ReportFormulaError(const std::string& aWhat) {
  ReportZeroResistance(FAnchorName.empty()
                           ? fmt::format("Fehler: Formel nicht auswertbar: {}", aWhat)
                           : fmt::format("Fehler: Formel des Dübels {} nicht auswertbar: {}", FAnchorName, aWhat));
}

int TCustomCalcEN1992_4::MaxHefOfRun() {
  if (FMaxHefOfRun >= 0) return FMaxHefOfRun;
  // When h_min never fits or its formula cannot be read, no deeper pass.
  if (!DriverTryFormula(*this, [this] { FMaxHefOfRun = GetMaxHef(); }))
    FMaxHefOfRun = std::max(0, static_cast<int>(FEinschraubtiefe));
  return FMaxHefOfRun;
}

// ---- one combination ----

void TCalcEN1992_4_Mech::CalcCombination(TSchnittkraftList& aForces, DuebelTypes::TLoadType aLoadType,
                                         bool aLastanteilKleiner20Prozent) {
  if (FFesteEinschraubtiefe) {
    CalcProofSequence(aForces, aLoadType, aLastanteilKleiner20Prozent);
    return;
  }
  const double limit = EN1992Parameter().FUtilisationMax;
  const int maxHef = MaxHefOfRun();
  double h = FEinschraubtiefe;
  for (;;) {
    FEinschraubtiefe = h;
    CalcProofSequence(aForces, aLoadType, aLastanteilKleiner20Prozent);
    if (CompareValue(FCurNachweisList->MaxEta(), limit) <= 0) return;
    h += 1;
    // Not even the deepest admissible depth holds: the proofs of the last pass show it.
    if (h > maxHef) return;
  }
}

void TCalcEN1992_4_Mech::CalcProofSequence(TSchnittkraftList& aForces, DuebelTypes::TLoadType aLoadType,
                                           bool aLastanteilKleiner20Prozent) {
  FCurNachweisList->Clear();
  FCurrentBetonkantenList->Clear();
  const TSchnittkraefte* all = aForces.GetDefaultSchnittkraft();
  // A load case without anchor forces has nothing to prove.
  if (all == nullptr) return;
  const std::unique_ptr<TSchnittkraefte> tension = GetTensionAnchors(*all);
  const std::unique_ptr<TSchnittkraefte> shear = GetShearAnchors(*all);
  const TDriverPass pass{aForces, *all, *tension, *shear};
  switch (aLoadType) {
    case DuebelTypes::TLoadType::ltNormal:
    case DuebelTypes::TLoadType::ltStaendig:
    case DuebelTypes::TLoadType::ltVeraenderlich:
      DriverStaticSequence(*this, pass, aLoadType, aLastanteilKleiner20Prozent);
      break;
    case DuebelTypes::TLoadType::ltFire:
      DriverFireSequence(*this, pass, aLoadType, aLastanteilKleiner20Prozent);
      break;
    case DuebelTypes::TLoadType::ltSeismic:
      DriverSeismicSequence(*this, pass, aLoadType, aLastanteilKleiner20Prozent);
      break;
    case DuebelTypes::TLoadType::ltDynamic:
      DriverFatigueSequence(*this, pass, aLoadType, aLastanteilKleiner20Prozent);
      break;
  }
}

// ---- interaction and post-processing ----

void TCustomCalcEN1992_4::AddInteractionProofs(DuebelTypes::TLoadType aLoadType) {
  switch (aLoadType) {
    case DuebelTypes::TLoadType::ltFire:
      DriverInteraction<TNachweisInteraktionSteelFireEN1992_4, TNachweisInteraktionConcreteFireEN1992_4>(*this);
      break;
    case DuebelTypes::TLoadType::ltSeismic:
      DriverInteraction<TNachweisInteraktionSteelSeismicEN1992_4, TNachweisInteraktionConcreteSeismicEN1992_4>(*this);
      break;
    case DuebelTypes::TLoadType::ltDynamic:
      DriverInteraction<TNachweisInteraktionSteelDynamicEN1992_4, TNachweisInteraktionConcreteDynamicEN1992_4>(*this);
      break;
    default:
      DriverInteraction<TNachweisInteraktionSteelEN1992_4, TNachweisInteraktionConcreteEN1992_4>(*this);
      break;
  }
}

void TCustomCalcEN1992_4::ReduceCombinationProofs(DuebelTypes::TLoadType /*aLoadType*/,
                                                  bool /*aLastanteilKleiner20Prozent*/) {
  const TCalcParameterAnchorGroup& group = EN1992Parameter().FGeometry.FAnchorGroup;
  if (group.FPoints.Count() != 2 || FCurrentBetonkantenList == nullptr) return;
  const double s = group.GetMinS();
  const double hef = FEinschraubtiefe;
  const std::vector<TCustomNachweisBetonkantenbruch*> edges = FCurrentBetonkantenList->GetNachweiseBetonkantenbruch();
  std::vector<TCustomNachweisBetonkantenbruch*> marked;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    TCustomNachweisBetonkantenbruch* e = edges[i];
    if (e->FNumberOfAlternatingLoadAnchor < 0) continue;
    // The other anchor's edge proof on another edge (EN 1992-4 7.2.2.5, two anchors).
    if (CompareValue(s, 1.5 * e->Fc1) <= 0) {
      for (std::size_t j = i + 1; j < edges.size(); ++j) {
        const TCustomNachweisBetonkantenbruch* f = edges[j];
        if (f->FEdgeIndex != e->FEdgeIndex && CompareValue(0.7 * f->FEta, e->FEta) < 0) DriverMarkOnce(marked, e);
      }
    }
    // The other anchor's pry-out.
    if (CompareValue(s, 1.5 * hef + 1.5 * e->Fc1) <= 0) {
      const int single = DriverSingleAnchorNumber(e->FVollTragendeDuebel);
      const int other = single < 0 ? e->FNumberOfAlternatingLoadAnchor : (single == 1 ? 2 : 1);
      for (const TCustomNachweis* item : FNachweisPryoutDuebelList.Items()) {
        const auto* pryout = dynamic_cast<const TCustomNachweisPryoutDuebel*>(item);
        if (pryout && pryout->FDuebelNummer == other && CompareValue(0.7 * pryout->FEta, e->FEta) < 0)
          DriverMarkOnce(marked, e);
      }
    }
  }
  for (TCustomNachweisBetonkantenbruch* e : marked) {
    e->FConsiderFactorInteraction = true;
    e->FCapacity *= 0.8;
    e->FEta *= 1.25;
  }
  if (FCurrentBetonkantenList->Count() == 0) return;
  FCurrentBetonkantenList->Sort(TNachweisComparer());
  if (TCustomNachweis* decisive = FCurNachweisList->GetNachweisByClass<TCustomNachweisBetonkantenbruch>())
    decisive->Assign(*(*FCurrentBetonkantenList)[FCurrentBetonkantenList->Count() - 1]);
}

}  // namespace korvant
