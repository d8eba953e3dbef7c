// Concrete cone failure of mechanical anchors in tension (EN 1992-4, 7.2.1.4) in its static,
// cracked, seismic, fire and fatigue forms, and local blow-out of headed anchors near an edge
// (7.2.1.8). Every step groups the tension anchors, fills one record per group in a working list
// and appends a copy of the decisive one to the combination's proof list.
#include <algorithm>
#include <cmath>
#include <memory>

#include "catalog/CalcFormula.h"
#include "core/FloatCompare.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4FormulaGuard.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/anchor/CalcTR020.h"
#include "design/proofs/NachweisClasses.h"

namespace korvant {

namespace {
// Actions at or below this are no action: no proof is made.
constexpr double cConeActionTolerance = 1e-6;

// The test is signed, so a negative value counts as no action too. A caller that wants the
// magnitude judged passes std::fabs, as CalcConeResistanceOfAction does.
bool ConeIsAction(double aValue) { return CompareValue(aValue, 0.0, cConeActionTolerance) > 0; }

// A_c,N / A0_c,N; 0 when the reference area is 0 (s_cr,N of 0 gives no resistance, not a NaN).
double ConeAreaRatio(double aAcn, double aAcn0) { return IsZero(aAcn0) ? 0.0 : aAcn / aAcn0; }

// N0_Rk,c = k1 · √f_ck · h_ef^1.5 in kN (EN 1992-4 (7.2)).
double ConeBasicResistance(double aK1, double aFck, double aHef) {
  // With f_ck in N/mm² and h_ef in mm the product is in N, and 0.001 turns it into kN. For f_ck =
  // 25 and h_ef = 100 the roots give 5 and 1000, so the result is 5 · k1 kN.
  return std::sqrt(aFck) * aK1 * 0.001 * std::pow(aHef, 1.5);
}

// The input of the run through the design class's public accessor.
const TCalcParameterEN1992_4& ConeInput(const TCalcEN1992_4_Mech& aCalc) {
  return static_cast<const TCustomCalcEN1992_4&>(aCalc).EN1992Parameter();
}

TConcreteRect ConeMemberRect(const TCalcParameterEN1992_4& aInput) {
  const TDblRect member = aInput.FGeometry.FMember.GetMemberRect(0);
  return {member.Left, member.Top, member.Right, member.Bottom};
}

// The working list's record of largest utilisation, copied into the proof list.
void ConeAppendDecisive(TNachweisList& aWorking, TNachweisList& aTarget) {
  // An empty working list means there was no group, or in the blow-out step no row that needed a
  // proof. The proof list then gets no record at all.
  if (aWorking.Count() == 0) return;
  // The last record after sorting is the decisive one, so the comparer has to put the highest
  // utilisation at the end. A clone is added because the working list and its records end with the
  // calling step.
  aWorking.Sort(TNachweisComparer());
  aTarget.Add(aWorking[aWorking.Count() - 1]->Clone());
}

// One record of TRecord per group of anchors not farther apart than aLimit, filled by aFill;
// the decisive copy goes to the current proof list.
template <class TRecord, class F>
void ConeEachGroup(TCalcEN1992_4_Mech& aCalc, const TSchnittkraefte& aAnchors, double aLimit, F aFill) {
  // The records stay in this local list until all groups are filled. An exception thrown by aFill
  // leaves before the append, so no half-filled record reaches the proof list.
  TNachweisList working;
  TSchnittkraftList groups;
  TCustomCalc::GroupAnchorsBySpacing(aAnchors, groups, aLimit);
  // The record joins the list before aFill runs, so a group without action still takes part with
  // utilisation 0. If no group has an action, such a record, marked as not carried out, is what
  // the proof list receives.
  for (int i = 0; i < groups.Count(); ++i) aFill(groups[i], *working.AddNew<TRecord>());
  ConeAppendDecisive(working, *aCalc.FCurNachweisList);
}
}  // namespace

// ---- geometry and resistance of one record ----

void TCalcEN1992_4_Mech::CalcConeGeometry(TCustomNachweisBetonausbruch& aNachweis, const TSchnittkraefte& aGroup) {
  // This must run before the resistance is computed, which reads Fhef, Fscr_N and Fccr_N from the
  // record.
  const double hef = FEinschraubtiefe;
  aNachweis.Fhef = hef;
  // The record's own type decides which characteristic values apply. Fire records take the fire
  // values and bypass the catalogue formulas for c_cr,N and s_cr,N.
  if (aNachweis.IsFire()) {
    aNachweis.Fscr_N_ETA = GetScrNfi();
    aNachweis.Fccr_N_ETA = GetCcrNfi();
  } else {
    const TCalcDuebelEN1992_4_Mech& anchor = *Duebel();
    // c_cr,N has to come first because its value is an input to the s_cr,N formula on the next
    // line.
    aNachweis.Fccr_N_ETA = TCalcFormula::ccrn(anchor.Fccrn, hef);
    aNachweis.Fscr_N_ETA = TCalcFormula::scrn(anchor.Fscrn, TCcrN(aNachweis.Fccr_N_ETA), THef(hef));
  }
  double cmax = 0;
  const int edges = aGroup.GetAnzahlRaender(aNachweis.Fccr_N_ETA, ConeMemberRect(EN1992Parameter()), cmax);
  // cmax is used only when at least one edge was counted, and is otherwise stored as 0.
  aNachweis.FCmax = edges > 0 ? cmax : 0;
  aNachweis.FSchmalesBauteil = edges > 2;
  aNachweis.FSmax = GetMaxHullSpacing(aGroup, aNachweis.Fscr_N_ETA);
  // The record keeps both pairs: the _ETA fields hold the values for the full depth, while Fscr_N
  // and Fccr_N are the ones the resistance uses. They differ only for a narrow member.
  aNachweis.Fscr_N = aNachweis.Fscr_N_ETA;
  aNachweis.Fccr_N = aNachweis.Fccr_N_ETA;
  if (!aNachweis.FSchmalesBauteil) return;
  // Three or more close edges: the cone is taken for h'_ef, the depth whose characteristic
  // spacing and edge distance the member still offers (EN 1992-4, 7.2.1.4 (8)).
  const double sRatio = IsZero(aNachweis.Fscr_N_ETA) ? 0.0 : aNachweis.FSmax / aNachweis.Fscr_N_ETA;
  const double cRatio = IsZero(aNachweis.Fccr_N_ETA) ? 0.0 : aNachweis.FCmax / aNachweis.Fccr_N_ETA;
  // The larger ratio governs, and one factor scales all three lengths so that their proportions
  // stay the same. With h_ef = 100, s_cr,N = 300, c_cr,N = 150, s_max = 150 and c_max = 90 the
  // ratios are 0.5 and 0.6, which gives h'_ef = 60, s_cr,N = 180 and c_cr,N = 90.
  const double factor = std::max(sRatio, cRatio);
  aNachweis.Fhef = hef * factor;
  aNachweis.Fscr_N = aNachweis.Fscr_N_ETA * factor;
  aNachweis.Fccr_N = aNachweis.Fccr_N_ETA * factor;
}

void TCalcEN1992_4_Mech::CalcConeGeometryCracked(TCustomNachweisBetonausbruch& aNachweis,
                                                 const TSchnittkraefte& aGroup) {
  // Cracking does not change the geometry. The concrete type of the member enters later, through
  // k1 in the resistance.
  CalcConeGeometry(aNachweis, aGroup);
}

void TCalcEN1992_4_Mech::CalcConeResistance(const TSchnittkraefte& aGroup, TCustomNachweisBetonausbruchEN1992_4& aNachweis) {
  // The group's own tension is the usual action. CalcConeResistanceOfAction takes it as a
  // parameter so that the same resistance can be checked against another one.
  CalcConeResistanceOfAction(aGroup, aNachweis, aGroup.Nsdg());
}

void TCalcEN1992_4_Mech::CalcConeResistanceOfAction(const TSchnittkraefte& aGroup,
                                                    TCustomNachweisBetonausbruchEN1992_4& aNachweis, double aNsdg) {
  aNachweis.FMassgebendeDuebel = aGroup.GetDuebelIndicesAsString();
  aNachweis.FNsdg = aNsdg;
  // The magnitude is tested here, so a negative action is proved as well. On this early return the
  // resistance fields are not filled, and the utilisation of 0 keeps the record from displacing a
  // loaded group.
  if (!ConeIsAction(std::fabs(aNachweis.FNsdg))) {
    aNachweis.FNachweisGefuehrt = false;
    aNachweis.FEta = 0;
    return;
  }
  aNachweis.FNachweisGefuehrt = true;
  const TCalcParameterEN1992_4& input = EN1992Parameter();
  // The cracked k1 is taken here for btGerissen alone, whereas the seismic resistance takes it for
  // every type except btUngerissen.
  aNachweis.Fk1 = GetK1(input.FConcrete.FTyp == TBetonType::btGerissen);
  aNachweis.Ffck = input.FConcrete.FFck;
  aNachweis.FNrkc0 = ConeBasicResistance(aNachweis.Fk1, aNachweis.Ffck, aNachweis.Fhef);
  // The factor 0.01 turns mm² into cm², so s_cr,N = 300 gives 900 cm². A_c,N on the next line
  // needs the same factor, or the area ratio would be off by 100.
  aNachweis.FAcn0 = aNachweis.Fscr_N * aNachweis.Fscr_N * 0.01;
  aNachweis.FAcn = CalcAcN(aGroup, aNachweis.Fscr_N) * 0.01;
  aNachweis.FPsisn = CalcPsiSN(aGroup, aNachweis.Fccr_N, aNachweis.FCmin);
  aNachweis.FPsiren = CalcPsiReN(FEinschraubtiefe);
  aNachweis.FPsiecn = CalcPsiEcN(aGroup, aNachweis.Fscr_N, aNachweis.FeNx, aNachweis.FeNy, aNachweis.FPsiecnx,
                                 aNachweis.FPsiecny);
  const TPsiMNResult psiMN = CalcPsiMN(aGroup, aNachweis.Fhef, aNachweis.FCmin);
  aNachweis.FPsiMN = psiMN.PsiMN;
  aNachweis.fz = psiMN.z;
  aNachweis.FPsiMNConditions = psiMN.Conditions;
  // The group effect enters through the area ratio: N0_Rk,c is the value of a single undisturbed
  // anchor, and A_c,N / A0_c,N scales it to the concrete area the group really has.
  aNachweis.FNrkc = aNachweis.FNrkc0 * ConeAreaRatio(aNachweis.FAcn, aNachweis.FAcn0) * aNachweis.FPsisn *
                    aNachweis.FPsiren * aNachweis.FPsiecn * aNachweis.FPsiMN;
  TConcreteGamma gamma;
  GetGammaMc(gamma);
  aNachweis.FGammaInst = gamma.GammaInst;
  aNachweis.FGammaMc = gamma.GammaM;
  aNachweis.FGammac = gamma.GammaC;
  aNachweis.FIsCalcedGammaMc = gamma.IsCalced;
  // A zero here would make the capacity 0 or divide by 0. The utilisation is set to 0 instead, and
  // the message is needed because that 0 alone would read as a fulfilled proof.
  if (IsZero(aNachweis.FNrkc) || IsZero(aNachweis.FGammaMc)) {
    aNachweis.FEta = 0;
    ReportZeroResistance("Fehler: Nachweis Betonausbruch Widerstand = 0");
    return;
  }
  aNachweis.FCapacity = aNachweis.FNrkc / aNachweis.FGammaMc;
  // Utilisations are in percent: 30 kN against a capacity of 40 kN gives 75.
  aNachweis.FEta = std::fabs(aNachweis.FNsdg) * 100 / aNachweis.FCapacity;
}

// CalcConeGeometry must have filled the record first, as for the static resistance. The record's
// FNachweisKind must also be set, because it selects α_gap and α_seis.
void TCalcEN1992_4_Mech::CalcConeResistanceSeismic(const TSchnittkraefte& aGroup,
                                                   TCustomNachweisBetonausbruchSeismicEN1992_4& aNachweis) {
  aNachweis.FMassgebendeDuebel = aGroup.GetDuebelIndicesAsString();
  aNachweis.FNsdg = aGroup.Nsdg();
  // Unlike the static form this tests the signed value, so a group with a negative resultant gets
  // no seismic proof.
  if (!ConeIsAction(aNachweis.FNsdg)) {
    aNachweis.FNachweisGefuehrt = false;
    aNachweis.FEta = 0;
    return;
  }
  aNachweis.FNachweisGefuehrt = true;
  const TCalcParameterEN1992_4& input = EN1992Parameter();
  const double hef = FEinschraubtiefe;
  aNachweis.Fk1 = GetK1(input.FConcrete.FTyp != TBetonType::btUngerissen || aNachweis.IsFire());
  aNachweis.Ffck = input.FConcrete.FFck;
  aNachweis.FNrkc0 = ConeBasicResistance(aNachweis.Fk1, aNachweis.Ffck, aNachweis.Fhef);
  aNachweis.FAcn0 = aNachweis.Fscr_N * aNachweis.Fscr_N * 0.01;
  aNachweis.FAcn = CalcAcN(aGroup, aNachweis.Fscr_N) * 0.01;
  aNachweis.FPsisn = CalcPsiSN(aGroup, aNachweis.Fccr_N, aNachweis.FCmin);
  // The seismic cone takes h'_ef for ψ_re,N and h_ef for ψ_M,N, the static one the other way round.
  aNachweis.FPsiren = CalcPsiReN(aNachweis.Fhef);
  aNachweis.FPsiecn = CalcPsiEcN(aGroup, aNachweis.Fscr_N, aNachweis.FeNx, aNachweis.FeNy, aNachweis.FPsiecnx,
                                 aNachweis.FPsiecny);
  const TPsiMNResult psiMN = CalcPsiMN(aGroup, hef, aNachweis.FCmin);
  aNachweis.FPsiMN = psiMN.PsiMN;
  aNachweis.Fz = psiMN.z;
  aNachweis.FPsiMnConditions = psiMN.Conditions;
  aNachweis.FNrkc = aNachweis.FNrkc0 * ConeAreaRatio(aNachweis.FAcn, aNachweis.FAcn0) * aNachweis.FPsisn *
                    aNachweis.FPsiren * aNachweis.FPsiecn * aNachweis.FPsiMN;
  aNachweis.FIsC2 = false;
  aNachweis.FAlphaGap = GetAlphaGap(aNachweis.FNachweisKind);
  aNachweis.FAlphaSeis = GetAlphaSeis(aNachweis.FNachweisKind);
  aNachweis.FNrkceq = aNachweis.FAlphaGap * aNachweis.FAlphaSeis * aNachweis.FNrkc;
  // FNrkcred starts as the full seismic resistance and C2 may only lower it. The code below can
  // therefore use this one field for every performance category.
  aNachweis.FNrkcred = aNachweis.FNrkceq;
  if (input.FBelastung.FSeismic.FLeistungskategorie == TErdbebenLeistungskategorieType::elktC2) {
    // C2: the resistance drops in proportion when the displacement allowed is below the approval's.
    aNachweis.FIsC2 = true;
    // The approval's displacement comes from a catalogue formula evaluated at the full embedment
    // depth, not at h'_ef.
    aNachweis.FDeltaNSeis = TCalcFormula::DeltaN_seis(Duebel()->Seismic().FDeltaNSeis_C2, hef);
    aNachweis.FDeltaNReq = GetSeismicDisplacementLimitN(aNachweis.FDeltaNSeis);
    // With 3 mm allowed, 5 mm in the approval and 40 kN of seismic resistance, 24 kN remain. A
    // limit equal to or above the approval's value brings no increase, and when both are 0 the
    // division is not reached.
    if (CompareValue(aNachweis.FDeltaNReq, aNachweis.FDeltaNSeis) < 0)
      aNachweis.FNrkcred = aNachweis.FDeltaNReq * aNachweis.FNrkceq / aNachweis.FDeltaNSeis;
  }
  TConcreteGamma gamma;
  GetGammaMc(gamma);
  aNachweis.FGammaMc = gamma.GammaM;
  aNachweis.FGammac = gamma.GammaC;
  aNachweis.FGammaInst = gamma.GammaInst;
  aNachweis.FIsCalcedGammaMc = gamma.IsCalced;
  // The reduced value is tested rather than FNrkceq, so an allowed displacement of 0 that cancels
  // the resistance is reported too.
  if (IsZero(aNachweis.FNrkcred) || IsZero(aNachweis.FGammaMc)) {
    aNachweis.FEta = 0;
    ReportZeroResistance("Fehler: Nachweis Betonausbruch Widerstand = 0");
    return;
  }
  aNachweis.FCapacity = aNachweis.FNrkcred / aNachweis.FGammaMc;
  aNachweis.FEta = std::fabs(aNachweis.FNsdg) * 100 / aNachweis.FCapacity;
}

// ---- the cone steps ----

namespace {
// s_cr,N of the anchor at the current depth: the grouping limit of the cone steps.
double ConeCharacteristicSpacing(const TCalcDuebelEN1992_4_Mech& aAnchor, double aHef) {
  // These are the same two formulas as in CalcConeGeometry, so the limit equals the Fscr_N_ETA of
  // the records filled later. Grouping has to use the unreduced spacing, since the reduction for
  // narrow members is known only once a group exists.
  const double ccrn = TCalcFormula::ccrn(aAnchor.Fccrn, aHef);
  return TCalcFormula::scrn(aAnchor.Fscrn, TCcrN(ccrn), THef(aHef));
}

// TRecord decides which kind of proof appears in the list, while aCracked merely selects the
// geometry method. Both have to be chosen to match by the caller.
template <class TRecord>
void ConeStaticStep(TCalcEN1992_4_Mech& aCalc, const TSchnittkraefte& aAnchors, bool aCracked) {
  RunFormulaStep(aCalc, "Betonausbruch", [&] {
    // The limit is evaluated inside the step's callback because it runs catalogue formulas, which
    // can fail just as those in the geometry can.
    const double limit = ConeCharacteristicSpacing(*aCalc.Duebel(), aCalc.FEinschraubtiefe);
    ConeEachGroup<TRecord>(aCalc, aAnchors, limit, [&](const TSchnittkraefte& aGroup, TRecord& aNachweis) {
      if (aCracked) aCalc.CalcConeGeometryCracked(aNachweis, aGroup);
      else aCalc.CalcConeGeometry(aNachweis, aGroup);
      aCalc.CalcConeResistance(aGroup, aNachweis);
    });
  });
}

// The cracked and uncracked seismic steps run the same calculation and differ only in the record
// type, through which the proof kind reaches the α factors.
template <class TRecord>
void ConeSeismicStep(TCalcEN1992_4_Mech& aCalc, const TSchnittkraefte& aAnchors) {
  RunFormulaStep(aCalc, "Betonausbruch Erdbeben", [&] {
    const double limit = ConeCharacteristicSpacing(*aCalc.Duebel(), aCalc.FEinschraubtiefe);
    ConeEachGroup<TRecord>(aCalc, aAnchors, limit, [&](const TSchnittkraefte& aGroup, TRecord& aNachweis) {
      aCalc.CalcConeGeometry(aNachweis, aGroup);
      aCalc.CalcConeResistanceSeismic(aGroup, aNachweis);
    });
  });
}
}  // namespace

void TCalcEN1992_4_Mech::CalcConeProofs(const TSchnittkraefte& aAnchors) {
  ConeStaticStep<TNachweisBetonausbruchEN1992_4_mech>(*this, aAnchors, false);
}

void TCalcEN1992_4_Mech::CalcConeProofsCracked(const TSchnittkraefte& aAnchors) {
  ConeStaticStep<TNachweisBetonausbruchGerissenEN1992_4_Mech>(*this, aAnchors, true);
}

void TCalcEN1992_4_Mech::CalcConeProofsSeismic(const TSchnittkraefte& aAnchors) {
  ConeSeismicStep<TNachweisBetonausbruchSeismicEN1992_4_Mech>(*this, aAnchors);
}

void TCalcEN1992_4_Mech::CalcConeProofsCrackedSeismic(const TSchnittkraefte& aAnchors) {
  ConeSeismicStep<TNachweisBetonausbruchGerissenSeismicEN1992_4_Mech>(*this, aAnchors);
}

void TCalcEN1992_4_Mech::CalcConeProofsFire(const TSchnittkraefte& aAnchors) {
  RunFormulaStep(*this, "Betonausbruch Brand", [&] {
    using TRecord = TNachweisBetonausbruchFireEN1992_4_mech;
    // Grouping uses the fire spacing, the same value CalcConeGeometry writes into a fire record.
    // The limit and the geometry have to change together.
    ConeEachGroup<TRecord>(*this, aAnchors, GetScrNfi(), [&](const TSchnittkraefte& aGroup, TRecord& aNachweis) {
      aNachweis.FNsdg = aGroup.Nsdg();
      // The action is tested before the geometry here, so a skipped fire record holds neither
      // geometry nor anchor numbers.
      if (!ConeIsAction(aNachweis.FNsdg)) {
        aNachweis.FNachweisGefuehrt = false;
        aNachweis.FEta = 0;
        return;
      }
      aNachweis.FNachweisGefuehrt = true;
      CalcConeGeometry(aNachweis, aGroup);
      // Under fire the cone is taken for cracked C20/25 whatever the member is.
      aNachweis.Fk1 = GetK1(true);
      aNachweis.Ffck = 20;
      aNachweis.FNrkc0 = ConeBasicResistance(aNachweis.Fk1, aNachweis.Ffck, aNachweis.Fhef);
      const TCalcDuebelEN1992_4_Mech& anchor = *Duebel();
      // The basic resistance at normal temperature is converted for the required fire resistance
      // class. The depth passed is the record's Fhef, which is already reduced for a narrow
      // member.
      aNachweis.FNrkc0fi = TTR020::GetNRkcfi(anchor, anchor.Brandbeanspruchung(),
                                             EN1992Parameter().FBelastung.FFire.FFeuerwiderstandsklasse,
                                             aNachweis.FNrkc0, aNachweis.Fhef);
      aNachweis.FAcn0 = aNachweis.Fscr_N * aNachweis.Fscr_N * 0.01;
      aNachweis.FAcn = CalcAcN(aGroup, aNachweis.Fscr_N) * 0.01;
      aNachweis.FPsisn = CalcPsiSN(aGroup, aNachweis.Fccr_N, aNachweis.FCmin);
      aNachweis.FPsiren = CalcPsiReN(FEinschraubtiefe);
      aNachweis.FPsiecn = CalcPsiEcN(aGroup, aNachweis.Fscr_N, aNachweis.FeNx, aNachweis.FeNy, aNachweis.FPsiecnx,
                                     aNachweis.FPsiecny);
      // Under fire both ψ_re,N and ψ_M,N take the full embedment depth, even where Fhef was
      // reduced.
      const TPsiMNResult psiMN = CalcPsiMN(aGroup, FEinschraubtiefe, aNachweis.FCmin);
      aNachweis.FPsiMN = psiMN.PsiMN;
      aNachweis.Fz = psiMN.z;
      aNachweis.FPsiMnConditions = psiMN.Conditions;
      // The product starts from the fire value FNrkc0fi. FNrkc0 is kept in the record as the
      // intermediate value it came from.
      aNachweis.FNrkc = aNachweis.FNrkc0fi * ConeAreaRatio(aNachweis.FAcn, aNachweis.FAcn0) * aNachweis.FPsisn *
                        aNachweis.FPsiren * aNachweis.FPsiecn * aNachweis.FPsiMN;
      aNachweis.FGammaMc = 1.0;  // γ_Mc,fi
      aNachweis.FMassgebendeDuebel = aGroup.GetDuebelIndicesAsString();
      // Testing the resistance is enough, as the partial factor was just set to 1.0 and cannot be
      // the zero divisor.
      if (IsZero(aNachweis.FNrkc)) {
        aNachweis.FEta = 0;
        ReportZeroResistance("Fehler: Nachweis Betonausbruch Brand Widerstand = 0");
        return;
      }
      aNachweis.FCapacity = aNachweis.FNrkc / aNachweis.FGammaMc;
      aNachweis.FEta = std::fabs(aNachweis.FNsdg) * 100 / aNachweis.FCapacity;
    });
  });
}

namespace {
// As in the seismic step, the cracked and uncracked forms share every line and differ only in
// TRecord.
template <class TRecord>
void ConeFatigueStep(TCalcEN1992_4_Mech& aCalc, const TSchnittkraefte& aAnchors) {
  RunFormulaStep(aCalc, "Betonausbruch Ermüdung", [&] {
    const double limit = ConeCharacteristicSpacing(*aCalc.Duebel(), aCalc.FEinschraubtiefe);
    ConeEachGroup<TRecord>(aCalc, aAnchors, limit, [&](const TSchnittkraefte& aGroup, TRecord& aNachweis) {
      aCalc.CalcConeGeometry(aNachweis, aGroup);
      aNachweis.FNsdg = aGroup.Nsdg();
      aNachweis.FMassgebendeDuebel = aGroup.GetDuebelIndicesAsString();
      if (!ConeIsAction(aNachweis.FNsdg)) {
        aNachweis.FNachweisGefuehrt = false;
        aNachweis.FEta = 0;
        return;
      }
      aNachweis.FNachweisGefuehrt = true;
      // The group's whole tension is taken as the fatigue load range; no static share is split off
      // here.
      aNachweis.FDeltaNek = aNachweis.FNsdg;
      // γ_F,fat is stored separately and applied in the utilisation below, so FNsdg and FDeltaNek
      // both stay without it.
      aNachweis.FGammaFfat = aCalc.GetGammaFfat();
      const TCalcParameterEN1992_4& input = ConeInput(aCalc);
      aNachweis.Fk1 = aCalc.GetK1(input.FConcrete.FTyp == TBetonType::btGerissen);
      aNachweis.Ffck = input.FConcrete.FFck;
      aNachweis.FNrkc0 = ConeBasicResistance(aNachweis.Fk1, aNachweis.Ffck, aNachweis.Fhef);
      aNachweis.FAcn0 = aNachweis.Fscr_N * aNachweis.Fscr_N * 0.01;
      aNachweis.FAcn = aCalc.CalcAcN(aGroup, aNachweis.Fscr_N) * 0.01;
      aNachweis.FPsisn = aCalc.CalcPsiSN(aGroup, aNachweis.Fccr_N, aNachweis.FCmin);
      aNachweis.FPsiren = aCalc.CalcPsiReN(aCalc.FEinschraubtiefe);
      aNachweis.FPsiecn = aCalc.CalcPsiEcN(aGroup, aNachweis.Fscr_N, aNachweis.FeNx, aNachweis.FeNy,
                                           aNachweis.FPsiecnx, aNachweis.FPsiecny);
      // The depths follow the static cone: the reduced Fhef for ψ_M,N and the full depth for
      // ψ_re,N.
      const TPsiMNResult psiMN = aCalc.CalcPsiMN(aGroup, aNachweis.Fhef, aNachweis.FCmin);
      aNachweis.FPsiMN = psiMN.PsiMN;
      aNachweis.Fz = psiMN.z;
      aNachweis.FPsiMnConditions = psiMN.Conditions;
      aNachweis.FNrkc = aNachweis.FNrkc0 * ConeAreaRatio(aNachweis.FAcn, aNachweis.FAcn0) * aNachweis.FPsisn *
                        aNachweis.FPsiren * aNachweis.FPsiecn * aNachweis.FPsiMN;
      const TFatiqueEN1992_4_Mech& fatigue = aCalc.Duebel()->Fatique();
      aNachweis.FFactorNrkc = fatigue.FFactor_DeltaNRkc0;
      // The fatigue resistance is a fraction of the complete static N_Rk,c, so edge, spacing and
      // eccentricity effects are already in it.
      aNachweis.FDeltaNRkc = aNachweis.FFactorNrkc * aNachweis.FNrkc;
      // The material factor comes from the anchor's fatigue data, not from GetGammaMc as in the
      // static and seismic forms.
      aNachweis.FGammaMc = fatigue.FGammaMcNfat;  // γ_Mc,fat
      if (IsZero(aNachweis.FDeltaNRkc) || IsZero(aNachweis.FGammaMc)) {
        aNachweis.FEta = 0;
        aCalc.ReportZeroResistance("Fehler: Nachweis Betonausbruch Ermüdung Widerstand = 0");
        return;
      }
      // EN 1992-4, 8.3.1: γ_F,fat · ΔN_Ek / ΔN_Rd,c.
      aNachweis.FCapacity = aNachweis.FDeltaNRkc / aNachweis.FGammaMc;
      // With γ_F,fat = 1.2, a load range of 10 kN and a capacity of 24 kN the utilisation is 50.
      aNachweis.FEta = std::fabs(aNachweis.FGammaFfat * aNachweis.FDeltaNek) * 100 / aNachweis.FCapacity;
    });
  });
}
}  // namespace

void TCalcEN1992_4_Mech::CalcConeProofsFatigue(const TSchnittkraefte& aAnchors) {
  ConeFatigueStep<TNachweisBetonausbruchDynamicEN1992_4_mech>(*this, aAnchors);
}

void TCalcEN1992_4_Mech::CalcConeProofsCrackedFatigue(const TSchnittkraefte& aAnchors) {
  ConeFatigueStep<TNachweisBetonausbruchGerissenDynamicEN1992_4_mech>(*this, aAnchors);
}

// ---- local blow-out ----

namespace {
// N_Rk,cb and the utilisation of a blow-out record whose row and c1, c2, A_c,Nb are set.
// False when the resistance is zero.
bool ConeBlowOutResistance(TCalcEN1992_4_Mech& aCalc, const TSchnittkraefte& aRow,
                           TNachweisBetonausbruchZugLokalEN1992_4_Mech& aNachweis) {
  const double c1 = aNachweis.Fc1;
  const double n = aRow.Count();
  // 4 · c1 plays the part that s_cr,N has for the cone, and the division by 100 gives cm². For c1
  // = 50 mm the reference area is 200² / 100 = 400 cm².
  aNachweis.FAcNb0 = (4 * c1) * (4 * c1) / 100;
  // The field holds 8 bits, so the stored count is capped at 255 to keep it from wrapping. The
  // calculation goes on with the uncapped n.
  aNachweis.Fn = static_cast<std::uint8_t>(std::min(aRow.Count(), 255));
  aNachweis.Fs2 = TCustomCalc::GetMaxHullSpacing(aRow, 4 * c1);
  // An anchor on the edge (c1 = 0) has no blow-out resistance; the ratios would be 0/0.
  const bool onEdge = IsZero(c1);
  // The edge across the row reduces the resistance until c2 reaches 2 · c1. With c2 = c1 the
  // factor is 0.7 + 0.15 = 0.85.
  aNachweis.FpsisNb = onEdge ? 0.7 : std::min(1.0, 0.7 + 0.3 * aNachweis.Fc2 / (2 * c1));
  // The group factor runs from √n at spacing 0 down to 1 at s2 = 4 · c1. Four anchors at s2 = 2 ·
  // c1 give 2 − 1 · 0.5 = 1.5.
  aNachweis.FpsigNb = onEdge ? 1.0 : std::max(1.0, std::sqrt(n) + (1 - std::sqrt(n)) * aNachweis.Fs2 / (4 * c1));
  aNachweis.FpsiecNb = aCalc.CalcPsiEcN(aRow, 4 * c1, aNachweis.FeNx, aNachweis.FeNy, aNachweis.FPsiecnx,
                                        aNachweis.FPsiecny);
  const TCalcParameterEN1992_4& input = ConeInput(aCalc);
  aNachweis.Ffck = input.FConcrete.FFck;
  const bool cracked = input.FConcrete.FTyp == TBetonType::btGerissen;
  const double k2 = cracked ? 7.5 : 10.5;
  aNachweis.Fk5 = cracked ? 8.7 : 12.2;
  // The head area that makes the anchor's N_Rk,p equal k2 · A_h · f_ck for C20/25 (EN 1992-4, 7.2.1.5).
  aNachweis.FAh = aCalc.GetNRkp() * 1000 / (k2 * 20);
  aNachweis.FNRkcb0 = aNachweis.Fk5 * c1 * std::sqrt(aNachweis.FAh) * std::sqrt(aNachweis.Ffck) / 1000;
  const double areaRatio = IsZero(aNachweis.FAcNb0) ? 0.0 : aNachweis.FAcNb / aNachweis.FAcNb0;
  aNachweis.FNRkcb =
      aNachweis.FNRkcb0 * areaRatio * aNachweis.FpsisNb * aNachweis.FpsigNb * aNachweis.FpsiecNb;
  TConcreteGamma gamma;
  aCalc.GetGammaMc(gamma);
  aNachweis.FGammaInst = gamma.GammaInst;
  aNachweis.FGammaMc = gamma.GammaM;
  aNachweis.FGammac = gamma.GammaC;
  aNachweis.FIsCalcedGammaMc = gamma.IsCalced;
  aNachweis.FNachweisGefuehrt = true;
  // The caller reports the zero resistance, hence the return value. The record already counts as
  // carried out and keeps utilisation 0.
  if (IsZero(aNachweis.FNRkcb) || IsZero(aNachweis.FGammaMc)) {
    aNachweis.FEta = 0;
    return false;
  }
  aNachweis.FCapacity = aNachweis.FNRkcb / aNachweis.FGammaMc;
  // No absolute value is needed, because CalcBlowOutProofs drops rows whose action is not positive
  // before calling this.
  aNachweis.FEta = aNachweis.FNSdg * 100 / aNachweis.FCapacity;
  return true;
}
}  // namespace

void TCalcEN1992_4_Mech::CalcBlowOutProofs(const TSchnittkraefte& aAnchors) {
  // Blow-out is proved for headed anchors alone; any other type of load transfer leaves the proof
  // list untouched.
  if (Duebel()->FKrafteinleitung != TKrafteinleitungType::Kopfbolzen) return;
  const TCalcParameterEN1992_4& input = EN1992Parameter();
  const TCalcParameterGeometry& geometry = input.FGeometry;
  const double cmin = geometry.GetMinC();
  // EN 1992-4, 7.2.1.8: no blow-out proof when every anchor is farther than 0.5 h_ef from the edges.
  if (cmin > 0.5 * FEinschraubtiefe) return;
  TNachweisList working;
  TSchnittkraftList groups;
  // The smallest edge distance of the whole geometry sets one grouping for all edges. The rows are
  // then picked from each group edge by edge.
  GroupAnchorsBySpacing(aAnchors, groups, 4 * cmin);
  for (int g = 0; g < groups.Count(); ++g) {
    const TSchnittkraefte& group = groups[g];
    for (const auto& edge : geometry.FMember.FEdges) {
      if (edge->FIsInfinite) continue;
      // The distance is taken over all anchors, not just this group's. A group with no anchor that
      // close to the edge yields an empty row and is skipped below.
      const double cEdge = geometry.GetMinC_Edge(*edge);
      // The row: the anchors of the group at the edge's smallest distance; every edge starts again.
      TSchnittkraefte row(false);
      for (const auto& anchor : group.FItems) {
        const TCalcParameterAnchorPoint2D point(anchor->Fx, anchor->Fy);
        // The row takes plain pointers while the group keeps its smart pointers, so the row must
        // not outlive the group. Distances are compared with a tolerance, as rounding in the
        // coordinates would otherwise split a row.
        if (SameValue(geometry.GetMinC(point, *edge), cEdge)) row.Add(anchor.get());
      }
      if (row.Count() == 0) continue;
      auto nachweis = std::make_unique<TNachweisBetonausbruchZugLokalEN1992_4_Mech>();
      // The geometry answers through FNachweisGefuehrt whether this row needs a proof. The flag is
      // cleared again afterwards and set for good by ConeBlowOutResistance. That function also
      // relies on the c1, c2 and A_c,Nb filled here.
      CalcBlowOutGeometry(*edge, row, *nachweis);
      if (!nachweis->FNachweisGefuehrt) continue;
      nachweis->FNachweisGefuehrt = false;
      nachweis->FNSdg = row.Nsdg();
      // A row without tension is discarded together with its record. The cone steps, by contrast,
      // keep such a record with utilisation 0.
      if (!ConeIsAction(nachweis->FNSdg)) continue;
      if (!ConeBlowOutResistance(*this, row, *nachweis))
        ReportZeroResistance("Fehler: Nachweis Lokaler Betonausbruch Widerstand = 0");
      working.Add(std::move(nachweis));
    }
  }
  // Rows of all groups and edges compete in one working list, so a combination gets at most one
  // blow-out record.
  ConeAppendDecisive(working, *FCurNachweisList);
}

}  // namespace korvant
