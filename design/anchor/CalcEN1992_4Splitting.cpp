// Splitting failure of mechanical anchors in tension (EN 1992-4, 7.2.1.7): the splitting
// parameters from the anchor's formulas, the resistance of a group (static and seismic), the
// normal case, the special cases W-FAZ and W-VIZ that an assessment can declare, the seismic and
// the fatigue form. A splitting proof that fails in uncracked concrete with splitting
// reinforcement is followed by pull-out and cone for cracked concrete, which then replace it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "catalog/CalcFormula.h"
#include "core/FloatCompare.h"
#include "core/TextUtils.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4FormulaGuard.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/proofs/NachweisClasses.h"

namespace korvant {

namespace {
// Actions at or below this are no action: no proof is made.
constexpr double cSplitActionTolerance = 1e-6;

bool SplitIsAction(double aValue) { return CompareValue(aValue, 0.0, cSplitActionTolerance) > 0; }

const TCalcParameterEN1992_4& SplitInput(const TCustomCalcEN1992_4& aCalc) { return aCalc.EN1992Parameter(); }

// A_c,N / A0_c,N; 0 when the reference area is 0 (s_cr,sp of 0 gives no resistance, not a NaN).
double SplitAreaRatio(double aAcn, double aAcn0) { return IsZero(aAcn0) ? 0.0 : aAcn / aAcn0; }

// The areas, ψ factors, member thickness and ψ_h,sp of a splitting record whose s_cr,sp, c_cr,sp,
// h_min and h_ef are set; returns their product with the area ratio.
double SplitFactors(const TCustomCalcEN1992_4& aCalc, const TSchnittkraefte& aGroup, TCustomNachweisSpalten& aNachweis) {
  aNachweis.FAcn0 = aNachweis.Fscr_sp * aNachweis.Fscr_sp * 0.01;
  aNachweis.FAcn = aCalc.CalcAcN(aGroup, aNachweis.Fscr_sp) * 0.01;
  aNachweis.FPsisn = aCalc.CalcPsiSN(aGroup, aNachweis.Fccr_sp, aNachweis.FCmin);
  aNachweis.FPsiren = aCalc.CalcPsiReN(aCalc.FEinschraubtiefe);
  aNachweis.FPsiecn = aCalc.CalcPsiEcN(aGroup, aNachweis.Fscr_sp, aNachweis.FeNx, aNachweis.FeNy, aNachweis.FPsiecnx,
                                       aNachweis.FPsiecny);
  aNachweis.Fh = SplitInput(aCalc).FGeometry.FMember.FThickness;
  aNachweis.FPsihsp = aCalc.GetPsiHSp(aNachweis);
  return SplitAreaRatio(aNachweis.FAcn, aNachweis.FAcn0) * aNachweis.FPsisn * aNachweis.FPsiren * aNachweis.FPsiecn *
         aNachweis.FPsihsp;
}

// The concrete of the input switched to cracked for a rerun; the previous state comes back on
// every way out of the scope, also when a step raises.
class TSplitCrackedScope {
 public:
  explicit TSplitCrackedScope(TCustomCalcParameter& aInput)
      : FConcrete(dynamic_cast<TCalcParameterBetonEC&>(aInput).FConcrete), FSaved(FConcrete.FTyp) {
    FConcrete.FTyp = TBetonType::btGerissen;
  }
  ~TSplitCrackedScope() { FConcrete.FTyp = FSaved; }
  TSplitCrackedScope(const TSplitCrackedScope&) = delete;
  TSplitCrackedScope& operator=(const TSplitCrackedScope&) = delete;

 private:
  TCalcParameterConcrete& FConcrete;
  TBetonType FSaved;
};

// Whether a failed splitting proof is to be followed by the cracked-concrete proofs: it failed,
// the concrete is uncracked and reinforcement takes the splitting forces.
bool SplitNeedsCrackedRerun(const TCustomCalcEN1992_4& aCalc, const TCustomNachweis* aDecisive) {
  if (aDecisive == nullptr) return false;
  const TCalcParameterEN1992_4& input = SplitInput(aCalc);
  return CompareValue(aDecisive->FEta, input.FUtilisationMax) > 0 &&
         input.FConcrete.FTyp == TBetonType::btUngerissen && input.FReinforcement.FReinforcementSplitting;
}

// The working list's record of largest utilisation, copied into the proof list; nil when empty.
const TCustomNachweis* SplitAppendDecisive(TNachweisList& aWorking, TNachweisList& aTarget) {
  if (aWorking.Count() == 0) return nullptr;
  aWorking.Sort(TNachweisComparer());
  aTarget.Add(aWorking[aWorking.Count() - 1]->Clone());
  return aTarget[aTarget.Count() - 1];
}

// N0_Rk,sp when the assessment gives none: the smaller of N_Rk,p and N0_Rk,c (N0_Rk,c alone
// without N_Rk,p), with the values it came from in the record.
template <class TRecord>
double SplitComputedNrksp0(TCalcEN1992_4_Mech& aCalc, TRecord& aNachweis) {
  const TCalcParameterEN1992_4& input = SplitInput(aCalc);
  aNachweis.FPsiBeton = aCalc.Duebel()->FFactorConcrete;
  aNachweis.FNrkp = aCalc.GetNRkp() * aNachweis.FPsiBeton;
  aNachweis.Fk1 = aCalc.GetK1(input.FConcrete.FTyp != TBetonType::btUngerissen);
  aNachweis.Ffck = input.FConcrete.FFck;
  aNachweis.FNrkc0 = aNachweis.Fk1 * 0.001 * std::sqrt(aNachweis.Ffck) * std::pow(aCalc.FEinschraubtiefe, 1.5);
  return IsZero(aNachweis.FNrkp) ? aNachweis.FNrkc0 : std::min(aNachweis.FNrkp, aNachweis.FNrkc0);
}

// One case of a splitting step: its characteristic spacing and edge distance, h_min, and
// N0_Rk,sp either computed or the assessment's value.
struct TSplitCase {
  double Scr = 0;
  double Ccr = 0;
  double Hmin = 0;
  bool Computed = false;
  double Assessed = 0;
};

void SplitSetN0(TNachweisSpaltenEN1992_4_Mech& aNachweis, double aValue) { aNachweis.FNrk0 = aValue; }
void SplitSetN0(TNachweisSpaltenDynamicEN1992_4_Mech& aNachweis, double aValue) { aNachweis.FNrksp0 = aValue; }

void SplitCompute(TCalcEN1992_4_Mech& aCalc, const TSchnittkraefte& aGroup, TNachweisSpaltenEN1992_4_Mech& aNachweis) {
  aCalc.CalcSplitting(aGroup, aNachweis);
}
void SplitCompute(TCalcEN1992_4_Mech& aCalc, const TSchnittkraefte& aGroup,
                  TNachweisSpaltenDynamicEN1992_4_Mech& aNachweis) {
  aCalc.CalcSplittingFatigue(aGroup, aNachweis);
}

// The records of one case: the tension anchors grouped afresh by the case's s_cr,sp, one record
// of TRecord per group into aWorking.
template <class TRecord>
void SplitCaseRecords(TCalcEN1992_4_Mech& aCalc, const TSchnittkraefte& aAnchors, const TSplitCase& aCase,
                      TNachweisList& aWorking) {
  TSchnittkraftList groups;
  TCustomCalc::GroupAnchorsBySpacing(aAnchors, groups, aCase.Scr);
  for (int i = 0; i < groups.Count(); ++i) {
    auto* nachweis = aWorking.AddNew<TRecord>();
    nachweis->Fscr_sp = aCase.Scr;
    nachweis->Fccr_sp = aCase.Ccr;
    nachweis->Fhmin = aCase.Hmin;
    nachweis->Fhef = aCalc.FEinschraubtiefe;
    nachweis->FIsCalcedNrksp0 = aCase.Computed;
    SplitSetN0(*nachweis, aCase.Computed ? SplitComputedNrksp0(aCalc, *nachweis) : aCase.Assessed);
    nachweis->FMassgebendeDuebel = groups[i].GetDuebelIndicesAsString();
    SplitCompute(aCalc, groups[i], *nachweis);
  }
}

// c_cr,sp and s_cr,sp of a special case from formulas that only know h_ef.
TSplitCase SplitFormulaCase(const std::string& aCcrFormula, const std::string& aScrFormula, double aHef, double aHmin) {
  TSplitCase result;
  result.Ccr = TCalcFormula::ccrsp(aCcrFormula, aHef, 0, 0, 0, 0, 0);
  result.Scr = TCalcFormula::scrsp(aScrFormula, TCcrSp(result.Ccr), THef(aHef));
  result.Hmin = aHmin;
  return result;
}

TSplitCase SplitValueCase(double aScr, double aCcr, double aHmin) {
  TSplitCase result;
  result.Scr = aScr;
  result.Ccr = aCcr;
  result.Hmin = aHmin;
  return result;
}

// The two cases of W-VIZ, for the static and the fatigue step alike.
std::vector<TSplitCase> SplitCasesW_VIZ(TCalcEN1992_4_Mech& aCalc, const TSplittingParameters& aParameters) {
  const TCalcDuebelEN1992_4_Mech& anchor = *aCalc.Duebel();
  const TSonderfall_W_VIZ& viz = anchor.SonderfallW_VIZ();
  const double hef = aCalc.FEinschraubtiefe;
  std::vector<TSplitCase> cases;
  if (CompareValue(SplitInput(aCalc).FGeometry.FMember.FThickness, aParameters.hmin) >= 0) {
    cases.push_back(SplitFormulaCase(anchor.Fccrsp, anchor.Fscrsp, hef, aParameters.hmin));
    cases.back().Assessed = anchor.FNRksp0;
    cases.push_back(SplitFormulaCase(viz.FCcrSp_Fall2, viz.FScrSp_Fall2, hef, aParameters.hmin));
    cases.back().Computed = true;
  } else {
    cases.push_back(SplitValueCase(viz.FScrSp_hmin_Fall1, viz.FCcrSp_hmin_Fall1, anchor.Fmindred));
    cases.back().Assessed = viz.FNRksp0_hmin;
    cases.push_back(SplitValueCase(viz.FScrSp_hmin_Fall2, viz.FCcrSp_hmin_Fall2, anchor.Fmindred));
    cases.back().Computed = true;
  }
  return cases;
}
}  // namespace

// ---- shared computations ----

void TCustomCalcEN1992_4::CalcSplitting(const TSchnittkraefte& aGroup, TCustomNachweisSpaltenEN1992_4& aNachweis) {
  if (IsSplittingOmitted(aGroup, aNachweis.Fccr_sp)) {
    aNachweis.FEta = 0;
    aNachweis.FNachweisGefuehrt = false;
    return;
  }
  aNachweis.FNsdg = aGroup.Nsdg();
  if (!SplitIsAction(aNachweis.FNsdg)) return;
  aNachweis.FNrksp = aNachweis.FNrk0 * SplitFactors(*this, aGroup, aNachweis);
  TConcreteGamma gamma;
  GetGammaMsp(gamma);
  aNachweis.FGammaInst = gamma.GammaInst;
  aNachweis.FGammac = gamma.GammaC;
  aNachweis.FGammaMsp = gamma.GammaM;
  aNachweis.FIsCalcedGammaMsp = gamma.IsCalced;
  if (IsZero(aNachweis.FNrksp, cSplitActionTolerance) || IsZero(aNachweis.FGammaMsp)) {
    aNachweis.FEta = 0;
    ReportZeroResistance("Fehler: Nachweis Spalten Widerstand = 0");
    return;
  }
  aNachweis.FCapacity = aNachweis.FNrksp / aNachweis.FGammaMsp;
  aNachweis.FEta = std::fabs(aNachweis.FNsdg) * 100 / aNachweis.FCapacity;
  aNachweis.FNachweisGefuehrt = true;
}

void TCustomCalcEN1992_4::CalcSplittingSeismic(const TSchnittkraefte& aGroup,
                                               TCustomNachweisSpaltenSeismicEN1992_4& aNachweis) {
  aNachweis.FNrksp = aNachweis.FNrksp0 * SplitFactors(*this, aGroup, aNachweis);
  TConcreteGamma gamma;
  GetGammaMsp(gamma);
  aNachweis.FGammaInst = gamma.GammaInst;
  aNachweis.FGammac = gamma.GammaC;
  aNachweis.FGammaMsp = gamma.GammaM;
  aNachweis.FIsCalcedGammaMsp = gamma.IsCalced;
  aNachweis.FIsC2 = false;
  aNachweis.FAlphaGap = GetAlphaGap(aNachweis.FNachweisKind);
  aNachweis.FAlphaSeis = GetAlphaSeis(aNachweis.FNachweisKind);
  aNachweis.FNrkspeq = aNachweis.FAlphaGap * aNachweis.FAlphaSeis * aNachweis.FNrksp;
  aNachweis.FNrkspred = aNachweis.FNrkspeq;
  const TCalcParameterEN1992_4& input = EN1992Parameter();
  if (input.FBelastung.FSeismic.FLeistungskategorie == TErdbebenLeistungskategorieType::elktC2) {
    aNachweis.FIsC2 = true;
    const auto* seismic = dynamic_cast<const TSeismicEN1992_4_mech*>(&EN1992Duebel().CustomSeismic());
    aNachweis.FDeltaNSeis = seismic ? TCalcFormula::DeltaN_seis(seismic->FDeltaNSeis_C2, FEinschraubtiefe) : 0.0;
    aNachweis.FDeltaNReq = GetSeismicDisplacementLimitN(aNachweis.FDeltaNSeis);
    if (CompareValue(aNachweis.FDeltaNReq, aNachweis.FDeltaNSeis) < 0)
      aNachweis.FNrkspred = aNachweis.FNrkspeq * aNachweis.FDeltaNReq / aNachweis.FDeltaNSeis;
  }
  // A zero γ_Msp would divide by zero: it counts as a missing resistance like a zero N_Rk,sp.
  if (IsZero(aNachweis.FNrkspred) || IsZero(aNachweis.FGammaMsp)) {
    aNachweis.FEta = 0;
    ReportZeroResistance("Fehler: Nachweis Spalten Widerstand = 0");
    return;
  }
  aNachweis.FCapacity = aNachweis.FNrkspred / aNachweis.FGammaMsp;
  aNachweis.FEta = std::fabs(aNachweis.FNsdg) * 100 / aNachweis.FCapacity;
  aNachweis.FNachweisGefuehrt = true;
}

// ---- splitting parameters ----

void TCalcEN1992_4_Mech::CalcSplittingParameters(TSplittingParameters& aParameters) {
  const TCalcDuebelEN1992_4_Mech& anchor = *Duebel();
  const TCalcParameterEN1992_4& input = EN1992Parameter();
  const double hef = FEinschraubtiefe;
  const double h = input.FGeometry.FMember.FThickness;
  aParameters.hsp = Trim(anchor.Fhsp).empty() ? 0.0 : TCalcFormula::hsp(anchor.Fhsp, hef, input.FGeometry.GetMinC(), h);
  if (Trim(anchor.FAsp).empty()) {
    aParameters.Asp = 0;
  } else {
    const double nrkc0 = GetK1(input.FConcrete.FTyp == TBetonType::btGerissen) * 0.001 *
                         std::sqrt(input.FConcrete.FFck) * std::pow(hef, 1.5);
    aParameters.Asp = TCalcFormula::Asp(anchor.FAsp, std::min(GetNRkp() * anchor.FFactorConcrete, nrkc0));
  }
  // h_min with the drill hole depth and diameter the anchor really has, as the depth bound of
  // the embedment optimisation takes it: a formula such as "max(hef+2*d0;100)" must not see d0 = 0.
  const double hnom = Trim(anchor.Fhnom).empty() ? 0.0 : TCalcFormula::hnom(anchor.Fhnom, hef);
  const double h0 = Trim(anchor.Fh0).empty() ? 0.0 : TCalcFormula::h0(anchor.Fh0, hef, hnom, 0);
  aParameters.hmin = TCalcFormula::hmin(anchor.Fmind, hef, h0, anchor.FBohrernenndurchmesser);
  aParameters.ccr_sp = TCalcFormula::ccrsp(anchor.Fccrsp, hef, h, anchor.FNenndurchmesser, aParameters.hsp,
                                           aParameters.Asp, aParameters.hmin);
  aParameters.scr_sp = TCalcFormula::scrsp(anchor.Fscrsp, TCcrSp(aParameters.ccr_sp), THef(hef));
}

// ---- the splitting steps ----

void TCalcEN1992_4_Mech::CalcSplittingGroups(const TSchnittkraefte& aAnchors) {
  RunFormulaStep(*this, "Spalten", [&] {
    TSplittingParameters parameters;
    CalcSplittingParameters(parameters);
    const TCalcDuebelEN1992_4_Mech& anchor = *Duebel();
    TNachweisList working;
    TSchnittkraftList groups;
    GroupAnchorsBySpacing(aAnchors, groups, parameters.scr_sp);
    for (int i = 0; i < groups.Count(); ++i) {
      auto* nachweis = working.AddNew<TNachweisSpaltenEN1992_4_Mech>();
      nachweis->Fccr_sp_Formel = anchor.Fccrsp;
      nachweis->Fscr_sp_Formel = anchor.Fscrsp;
      nachweis->Fh_sp_Formel = anchor.Fhsp;
      nachweis->FA_sp_Formel = anchor.FAsp;
      nachweis->Fscr_sp = parameters.scr_sp;
      nachweis->Fccr_sp = parameters.ccr_sp;
      nachweis->Fhmin = parameters.hmin;
      nachweis->FAsp = parameters.Asp;
      nachweis->Fhsp = parameters.hsp;
      nachweis->Fhef = FEinschraubtiefe;
      nachweis->FIsCalcedNrksp0 = IsZero(anchor.FNRksp0);
      nachweis->FNrk0 = nachweis->FIsCalcedNrksp0 ? SplitComputedNrksp0(*this, *nachweis) : anchor.FNRksp0;
      nachweis->FMassgebendeDuebel = groups[i].GetDuebelIndicesAsString();
      CalcSplitting(groups[i], *nachweis);
    }
    if (SplitNeedsCrackedRerun(*this, SplitAppendDecisive(working, *FCurNachweisList))) {
      TSplitCrackedScope cracked(*FCalcParameter);
      CalcPullOutProofCracked(aAnchors);
      CalcConeProofsCracked(aAnchors);
    }
  });
}

void TCalcEN1992_4_Mech::CalcSplittingGroupsW_FAZ(const TSchnittkraefte& aAnchors) {
  RunFormulaStep(*this, "Spalten Sonderfall W-FAZ", [&] {
    TSplittingParameters parameters;
    CalcSplittingParameters(parameters);
    const TCalcDuebelEN1992_4_Mech& anchor = *Duebel();
    const TSonderfall_W_FAZ& faz = anchor.SonderfallW_FAZ();
    const double hef = FEinschraubtiefe;
    std::vector<TSplitCase> cases;
    if (CompareValue(EN1992Parameter().FGeometry.FMember.FThickness, parameters.hmin) >= 0) {
      cases.push_back(SplitFormulaCase(anchor.Fccrsp, anchor.Fscrsp, hef, parameters.hmin));
      cases.back().Assessed = anchor.FNRksp0;
      cases.push_back(SplitFormulaCase(faz.FCcrSp_Fall2, faz.FScrSp_Fall2, hef, parameters.hmin));
      cases.back().Assessed = faz.FNRksp0_Fall2;
    } else {
      cases.push_back(SplitValueCase(faz.FScrSp_Mindest, faz.FCcrSp_Mindest, anchor.Fmindred));
      cases.back().Assessed = faz.FNRksp0_Mindest;
    }
    TNachweisList working;
    for (const TSplitCase& c : cases)
      SplitCaseRecords<TNachweisSpaltenSonderfallW_FAZ_EN1992_4_Mech>(*this, aAnchors, c, working);
    if (SplitNeedsCrackedRerun(*this, SplitAppendDecisive(working, *FCurNachweisList))) {
      TSplitCrackedScope cracked(*FCalcParameter);
      CalcPullOutProofCracked(aAnchors);
      CalcConeProofsCracked(aAnchors);
    }
  });
}

void TCalcEN1992_4_Mech::CalcSplittingGroupsW_VIZ(const TSchnittkraefte& aAnchors) {
  RunFormulaStep(*this, "Spalten Sonderfall W-VIZ", [&] {
    TSplittingParameters parameters;
    CalcSplittingParameters(parameters);
    TNachweisList working;
    for (const TSplitCase& c : SplitCasesW_VIZ(*this, parameters))
      SplitCaseRecords<TNachweisSpaltenSonderfallW_VIZ_EN1992_4_Mech>(*this, aAnchors, c, working);
    if (SplitNeedsCrackedRerun(*this, SplitAppendDecisive(working, *FCurNachweisList))) {
      TSplitCrackedScope cracked(*FCalcParameter);
      CalcPullOutProofCracked(aAnchors);
      CalcConeProofsCracked(aAnchors);
    }
  });
}

void TCalcEN1992_4_Mech::CalcSplittingGroupsSeismic(const TSchnittkraefte& aAnchors) {
  RunFormulaStep(*this, "Spalten Erdbeben", [&] {
    TSplittingParameters parameters;
    CalcSplittingParameters(parameters);
    const TCalcDuebelEN1992_4_Mech& anchor = *Duebel();
    TNachweisList working;
    TSchnittkraftList groups;
    GroupAnchorsBySpacing(aAnchors, groups, parameters.scr_sp);
    for (int i = 0; i < groups.Count(); ++i) {
      const TSchnittkraefte& group = groups[i];
      auto* nachweis = working.AddNew<TNachweisSpaltenSeismicEN1992_4_Mech>();
      nachweis->FMassgebendeDuebel = group.GetDuebelIndicesAsString();
      if (IsSplittingOmitted(group, parameters.ccr_sp)) {
        nachweis->FEta = 0;
        nachweis->FNachweisGefuehrt = false;
        continue;
      }
      nachweis->FNachweisGefuehrt = true;
      nachweis->FNsdg = group.Nsdg();
      nachweis->Fscr_sp = parameters.scr_sp;
      nachweis->Fccr_sp = parameters.ccr_sp;
      nachweis->Fhmin = parameters.hmin;
      nachweis->Fhef = FEinschraubtiefe;
      nachweis->FIsCalcedNrksp0 = IsZero(anchor.FNRksp0);
      nachweis->FNrksp0 = nachweis->FIsCalcedNrksp0 ? SplitComputedNrksp0(*this, *nachweis) : anchor.FNRksp0;
      CalcSplittingSeismic(group, *nachweis);
    }
    if (SplitNeedsCrackedRerun(*this, SplitAppendDecisive(working, *FCurNachweisList))) {
      TSplitCrackedScope cracked(*FCalcParameter);
      CalcConeProofsCrackedSeismic(aAnchors);
    }
  });
}

void TCalcEN1992_4_Mech::CalcSplittingGroupsFatigueW_VIZ(const TSchnittkraefte& aAnchors) {
  RunFormulaStep(*this, "Spalten Ermüdung Sonderfall W-VIZ", [&] {
    TSplittingParameters parameters;
    CalcSplittingParameters(parameters);
    TNachweisList working;
    for (const TSplitCase& c : SplitCasesW_VIZ(*this, parameters))
      SplitCaseRecords<TNachweisSpaltenDynamicSonderfallW_VIZ_EN1992_4_Mech>(*this, aAnchors, c, working);
    if (SplitNeedsCrackedRerun(*this, SplitAppendDecisive(working, *FCurNachweisList))) {
      TSplitCrackedScope cracked(*FCalcParameter);
      CalcConeProofsCrackedFatigue(aAnchors);
    }
  });
}

void TCalcEN1992_4_Mech::CalcSplittingFatigue(const TSchnittkraefte& aGroup, TCustomNachweisSpaltenDynamicEN1992_4& aNachweis) {
  if (IsSplittingOmitted(aGroup, aNachweis.Fccr_sp)) {
    aNachweis.FEta = 0;
    aNachweis.FNachweisGefuehrt = false;
    return;
  }
  aNachweis.FNsdg = aGroup.Nsdg();
  if (!SplitIsAction(aNachweis.FNsdg)) return;
  aNachweis.FDeltaNEk = aNachweis.FNsdg;
  aNachweis.FGammaFfat = GetGammaFfat();
  aNachweis.FNrksp = aNachweis.FNrksp0 * SplitFactors(*this, aGroup, aNachweis);
  const TFatiqueEN1992_4_Mech& fatigue = Duebel()->Fatique();
  aNachweis.FGammaMsp = fatigue.FGammaMcNfat;
  aNachweis.FFactorNrksp = fatigue.FFactor_DeltaNRksp0;
  aNachweis.FDeltaNrksp = aNachweis.FFactorNrksp * aNachweis.FNrksp;
  if (IsZero(aNachweis.FDeltaNrksp, cSplitActionTolerance) || IsZero(aNachweis.FGammaMsp)) {
    aNachweis.FEta = 0;
    ReportZeroResistance("Fehler: Nachweis Spalten Ermüdung Widerstand = 0");
    return;
  }
  // EN 1992-4, 8.3.1: γ_F,fat · ΔN_Ek / ΔN_Rd,sp.
  aNachweis.FCapacity = aNachweis.FDeltaNrksp / aNachweis.FGammaMsp;
  aNachweis.FEta = std::fabs(aNachweis.FGammaFfat * aNachweis.FDeltaNEk) * 100 / aNachweis.FCapacity;
  aNachweis.FNachweisGefuehrt = true;
}

void TCalcEN1992_4_Mech::AddSplittingReinforcementProofFatigue(const TSchnittkraefte& aGroup) {
  AddSplittingReinforcementProof(aGroup);
}

}  // namespace korvant
