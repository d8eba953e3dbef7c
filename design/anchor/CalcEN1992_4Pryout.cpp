// Concrete pry-out of mechanical anchors (EN 1992-4 7.2.2.4): V_Rk,cp = k8 · N_Rk,c, for single
// anchors under alternating shear and for the groups of anchors linked by s_cr,N, each in the
// static, fire, seismic and fatigue form. Every record computes its own cone resistance into the
// cone record it owns.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "catalog/CalcFormula.h"
#include "core/FloatCompare.h"
#include "core/KorvantAssert.h"
#include "core/TextUtils.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/anchor/CalcTR020.h"
#include "design/proofs/NachweisClassesPryout.h"

namespace korvant {

namespace {

// Shear at or below this is no shear, and a resistance at or below it is none.
constexpr double cPryoutTolerance = 1e-6;

// Selects the branches inside the cone helpers. Fire changes the characteristic distances and the
// basic resistance, Seismic can change k8, while Static and Fatigue take the same path there and
// differ only in what the callers pass and do afterwards.
enum class TPryoutVariant { Static, Fire, Seismic, Fatigue };

bool PryoutIsAction(double aValue) { return CompareValue(aValue, 0.0, cPryoutTolerance) > 0; }
// Also tests the partial factor, because PryoutUtilisation divides by it; a factor of 0 is
// therefore reported like a missing resistance.
bool PryoutIsZeroResistance(double aResistance, double aGamma) {
  return IsZero(aResistance, cPryoutTolerance) || IsZero(aGamma);
}

// a / b, 0 when b is 0: a characteristic value of 0 from the approval gives no resistance,
// never NaN.
double PryoutRatio(double a, double b) { return IsZero(b) ? 0.0 : a / b; }

const TCalcDuebelEN1992_4_Mech& PryoutAnchor(const TCalcEN1992_4_Mech& aCalc) {
  const TCalcDuebelEN1992_4_Mech* anchor = aCalc.Duebel();
  KORVANT_ASSERT(anchor != nullptr, "Pry-out proof: no calculation anchor");
  return *anchor;
}

const TCalcParameterEN1992_4& PryoutInput(const TCalcEN1992_4_Mech& aCalc) {
  KORVANT_ASSERT(aCalc.FCalcParameter != nullptr, "Pry-out proof: no calculation input");
  return CastSource<TCalcParameterEN1992_4>(*aCalc.FCalcParameter, "TCalcParameterEN1992_4");
}

// c_cr,N and s_cr,N of the anchor at the current depth; under fire the fire values.
void PryoutCharacteristicValues(const TCalcEN1992_4_Mech& aCalc, bool aFire, double& aCcr, double& aScr) {
  if (aFire) {
    aCcr = aCalc.GetCcrNfi();
    aScr = aCalc.GetScrNfi();
    return;
  }
  const TCalcDuebelEN1992_4_Mech& anchor = PryoutAnchor(aCalc);
  const double hef = aCalc.FEinschraubtiefe;
  // c_cr,N has to come first, since the formula for s_cr,N may refer to it.
  aCcr = TCalcFormula::ccrn(anchor.Fccrn, hef);
  aScr = TCalcFormula::scrn(anchor.Fscrn, TCcrN(aCcr), THef(hef));
}

// h_ef, c_cr,N, s_cr,N and k8 of one pry-out record. The member edges count from aNear (the
// anchor, or the bounding box of the group), the hull spacing from aHull. With three or four
// close edges the cone shrinks to h'_ef and both characteristic values with it.
void PryoutConeGeometry(const TCalcEN1992_4_Mech& aCalc, TCustomNachweisPryout& aNachweis,
                        const TSchnittkraefte& aNear, const TSchnittkraefte& aHull, TPryoutVariant aVariant) {
  TCustomNachweisBetonausbruch& cone = *aNachweis.Betonausbruch();
  const double hef = aCalc.FEinschraubtiefe;
  double ccr = 0, scr = 0;
  PryoutCharacteristicValues(aCalc, aVariant == TPryoutVariant::Fire, ccr, scr);
  cone.Fhef = hef;
  cone.Fccr_N = ccr;
  cone.Fscr_N = scr;

  const TCalcDuebelEN1992_4_Mech& anchor = PryoutAnchor(aCalc);
  // The general factor is set first and holds for all variants. Only category C1 replaces it, and
  // only when the approval gives a C1 value other than 0; category C2 keeps the general one.
  aNachweis.Fk = anchor.FFactorPryout;
  const TCalcParameterEN1992_4& input = PryoutInput(aCalc);
  if (aVariant == TPryoutVariant::Seismic &&
      input.FBelastung.FSeismic.FLeistungskategorie == TErdbebenLeistungskategorieType::elktC1 &&
      !IsZero(anchor.Seismic().Fk8seis_C1))
    aNachweis.Fk = anchor.Seismic().Fk8seis_C1;

  const TDblRect member = input.FGeometry.FMember.GetMemberRect(0);
  const TConcreteRect rect{member.Left, member.Top, member.Right, member.Bottom};
  double cmax = 0;
  const int edges = aNear.GetAnzahlRaender(ccr, rect, cmax);
  cone.FCmax = edges > 0 ? cmax : 0;
  cone.FSchmalesBauteil = edges > 2;
  // For a single anchor aHull is the whole shear set while aNear is the anchor alone, so the
  // spacing still reflects its neighbours.
  cone.FSmax = TCustomCalc::GetMaxHullSpacing(aHull, scr);
  if (cone.FSchmalesBauteil) {
    // Example: h_ef 100, c_cr,N 150, s_cr,N 300, largest edge distance 90 and largest spacing 150
    // give the ratios 0.6 and 0.5. The larger one governs, so h'_ef is 60, s_cr,N becomes 180 and
    // c_cr,N 90. The full depth stays in hef, as both scalings below divide by it.
    const double hefReduced = hef * std::max(PryoutRatio(cone.FCmax, ccr), PryoutRatio(cone.FSmax, scr));
    cone.Fhef = hefReduced;
    cone.Fscr_N = scr * PryoutRatio(hefReduced, hef);
    cone.Fccr_N = ccr * PryoutRatio(hefReduced, hef);
  }
}

// k1, f_ck and N0_Rk,c of the cone; fire takes cracked C20/25.
void PryoutBasicResistance(const TCalcEN1992_4_Mech& aCalc, TCustomNachweisBetonausbruch& aCone, bool aAlwaysCracked,
                           bool aFck20) {
  const TCalcParameterEN1992_4& input = PryoutInput(aCalc);
  const bool cracked = aAlwaysCracked || input.FConcrete.FTyp != TBetonType::btUngerissen;
  aCone.Fk1 = aCalc.GetK1(cracked);
  aCone.Ffck = aFck20 ? 20.0 : input.FConcrete.FFck;
  // Uses the depth in the cone record, so PryoutConeGeometry must have run before, or a narrow
  // member would be computed with the wrong depth. The factor 0.001 turns N into kN: k1 = 7.7,
  // f_ck = 20 and h_ef = 100 give about 34.4 kN.
  aCone.FNrkc0 = aCone.Fk1 * 0.001 * std::sqrt(aCone.Ffck) * std::pow(aCone.Fhef, 1.5);
}

// N0_Rk,c,fi of the fire table for the input's fire resistance class.
double PryoutFireNrkc0(const TCalcEN1992_4_Mech& aCalc, const TCustomNachweisBetonausbruch& aCone) {
  // Reads FNrkc0 and Fhef from the cone, so PryoutBasicResistance has to fill them first.
  const TCalcDuebelEN1992_4_Mech& anchor = PryoutAnchor(aCalc);
  return TTR020::GetNRkcfi(anchor, anchor.Brandbeanspruchung(),
                           PryoutInput(aCalc).FBelastung.FFire.FFeuerwiderstandsklasse, aCone.FNrkc0, aCone.Fhef);
}

// V_Rd = aResistance / aGamma and η = |aAction| / V_Rd; a zero resistance leaves η at 0 and
// reports the proof.
void PryoutUtilisation(TCalcEN1992_4_Mech& aCalc, TCustomNachweis& aNachweis, double aAction, double aResistance,
                       double aGamma, const char* aZeroMessage) {
  // Leaves before the division, so a missing resistance ends as a reported message with capacity 0
  // and not as an infinite utilisation. Otherwise η is in percent: an action of 12 against 45 /
  // 1.5 = 30 gives 40.
  if (PryoutIsZeroResistance(aResistance, aGamma)) {
    aNachweis.FEta = 0;
    aNachweis.FCapacity = 0;
    aCalc.ReportZeroResistance(aZeroMessage);
    return;
  }
  aNachweis.FCapacity = aResistance / aGamma;
  aNachweis.FEta = std::fabs(aAction) * 100 / aNachweis.FCapacity;
}

// V_Rk,c,eq reduced by δ_V,req / δ_V,eq in category C2; the C2 values go to the record.
template <class TRecord>
double PryoutSeismicReduction(const TCalcEN1992_4_Mech& aCalc, TRecord& aNachweis, double aVrkcpeq) {
  aNachweis.FIsC2 = false;
  if (PryoutInput(aCalc).FBelastung.FSeismic.FLeistungskategorie != TErdbebenLeistungskategorieType::elktC2)
    return aVrkcpeq;
  // From here on the displacement fields are filled too; outside category C2 the function has
  // already returned the resistance unchanged and left them alone.
  aNachweis.FIsC2 = true;
  const std::string& formula = PryoutAnchor(aCalc).Seismic().FDeltaVSeis_C2;
  // Without an approval displacement there is nothing to reduce by.
  aNachweis.FDeltaVSeis = Trim(formula).empty() ? 0.0 : TCalcFormula::DeltaV_seis(formula, aCalc.FEinschraubtiefe);
  aNachweis.FDeltaVReq = aCalc.GetSeismicDisplacementLimitV(aNachweis.FDeltaVSeis);
  // A limit at or above the approval's displacement needs no reduction. With an approval
  // displacement of 0, any limit from 0 up also leaves here, ahead of the division. Example: a
  // limit of 3 against a displacement of 5 turns 50 kN into 30 kN.
  if (CompareValue(aNachweis.FDeltaVReq, aNachweis.FDeltaVSeis) >= 0) return aVrkcpeq;
  return aNachweis.FDeltaVReq * aVrkcpeq / aNachweis.FDeltaVSeis;
}

// The single-anchor cone: the anchor's share of A_c,N among the shear-loaded anchors, no
// eccentricity; returns N_Rk,c.
double PryoutSingleCone(const TCalcEN1992_4_Mech& aCalc, TCustomNachweisPryout& aNachweis, const TSchnittkraft& aAnchor,
                        const TSchnittkraefte& aShear, TPryoutVariant aVariant) {
  // Built with false because the anchor belongs to aShear and must survive this local list. The
  // cast is there only because Add takes a non-const pointer.
  TSchnittkraefte single(false);
  single.Add(const_cast<TSchnittkraft*>(&aAnchor));
  PryoutConeGeometry(aCalc, aNachweis, single, aShear, aVariant);
  TCustomNachweisBetonausbruch& cone = *aNachweis.Betonausbruch();
  const bool fire = aVariant == TPryoutVariant::Fire;
  // For fire both switches are on, giving cracked concrete and f_ck = 20; for the other variants
  // the input decides both.
  PryoutBasicResistance(aCalc, cone, fire, fire);
  // The factor 0.01 turns mm² into cm². Both areas carry it, so their ratio is unaffected: a
  // spacing of 300 gives 900 cm².
  cone.FAcn0 = cone.Fscr_N * cone.Fscr_N * 0.01;
  // The neighbours in aShear take part, so overlapping cones are divided among the anchors and not
  // counted in full for each.
  cone.FAcn = aCalc.CalcAcNAnchor(aAnchor, aShear, cone.Fscr_N) * 0.01;
  cone.FPsisn = aCalc.CalcPsiSN(single, cone.Fccr_N, cone.FCmin);
  // Takes the full embedment depth, even where a narrow member has reduced the cone's Fhef.
  cone.FPsiren = aCalc.CalcPsiReN(aCalc.FEinschraubtiefe);
  const double base = fire ? PryoutFireNrkc0(aCalc, cone) : cone.FNrkc0;
  if (fire) {
    // The cast is unchecked: whoever passes the Fire variant must hand in a record whose cone is a
    // TCustomNachweisBetonausbruchFire.
    auto& fireCone = static_cast<TCustomNachweisBetonausbruchFire&>(cone);
    fireCone.FNrkc0fi = base;
    cone.FPsiecn = cone.FPsiecnx = cone.FPsiecny = 1.0;
    cone.FeNx = cone.FeNy = 0;
  }
  // Example: a base of 34.4 kN with 450 of 900 cm² and both factors at 1 gives 17.2 kN. A
  // reference area of 0 gives 0 through PryoutRatio.
  cone.FNrkc = base * PryoutRatio(cone.FAcn, cone.FAcn0) * cone.FPsisn * cone.FPsiren;
  return cone.FNrkc;
}

// The factors of the group cone, with the eccentricity of the shear load; the caller forms N_Rk,c.
void PryoutGroupCone(const TCalcEN1992_4_Mech& aCalc, TCustomNachweisPryoutGruppe& aNachweis,
                     const TSchnittkraefte& aGroup, TPryoutVariant aVariant, bool aAlwaysCracked, bool aFck20) {
  // The group serves both as the box for counting close edges and as the hull for the spacing,
  // unlike in the single-anchor cone.
  PryoutConeGeometry(aCalc, aNachweis, aGroup, aGroup, aVariant);
  TCustomNachweisBetonausbruch& cone = *aNachweis.Betonausbruch();
  // Must follow the geometry, because it raises the possibly reduced Fhef to the power 1.5.
  PryoutBasicResistance(aCalc, cone, aAlwaysCracked, aFck20);
  cone.FAcn0 = cone.Fscr_N * cone.Fscr_N * 0.01;
  cone.FAcn = aCalc.CalcAcN(aGroup, cone.Fscr_N) * 0.01;
  cone.FPsisn = aCalc.CalcPsiSN(aGroup, cone.Fccr_N, cone.FCmin);
  cone.FPsiren = aCalc.CalcPsiReN(aCalc.FEinschraubtiefe);
  double ex = 0, ey = 0;
  // Returns the combined factor, which the callers multiply into N_Rk,c, and fills both
  // eccentricities. The two values per direction below are stored beside it: ex = 30 with s_cr,N =
  // 300 gives 1 / 1.2, about 0.83.
  cone.FPsiecn = aCalc.CalcPsiEcNShear(aGroup, cone.Fscr_N, ex, ey);
  cone.FPsiecnx = 1 / (1 + 2 * PryoutRatio(ex, cone.Fscr_N));
  cone.FPsiecny = 1 / (1 + 2 * PryoutRatio(ey, cone.Fscr_N));
  cone.FeNx = ex;
  cone.FeNy = ey;
  // The resultant of both directions: eccentricities of 30 and 40 give 50.
  aNachweis.FeV = std::hypot(ex, ey);
}

// Sorts the step's records and appends a copy of the most utilised to the proof list.
void PryoutKeepDecisive(TCalcEN1992_4_Mech& aCalc, TNachweisList& aList) {
  // Comes before the assert, so a step without records does not require a proof list.
  if (aList.Count() == 0) return;
  KORVANT_ASSERT(aCalc.FCurNachweisList != nullptr, "Pry-out proof: the run has no proof list");
  aList.Sort(TNachweisComparer());
  // A clone, because the caller's list keeps its own records and may be cleared or destroyed while
  // the proof list lives on.
  aCalc.FCurNachweisList->Add(aList[aList.Count() - 1]->Clone());
}

// One record of class TRecord per shear-loaded anchor when the shear alternates; aFill
// completes a record whose anchor carries shear.
template <class TRecord, class FFill>
void PryoutAnchorsStep(TCalcEN1992_4_Mech& aCalc, const TSchnittkraefte& aShear, FFill aFill) {
  // Cleared ahead of the test for alternating shear, so that a step that makes no single-anchor
  // proof leaves no records from an earlier call behind.
  aCalc.FNachweisPryoutDuebelList.Clear();
  if (!aShear.GetIsShearAlternating()) return;
  for (const auto& anchor : aShear.FItems) {
    // The record is added before the shear is checked. An anchor without shear thus still has an
    // entry in the list, one that aFill never completes.
    auto* nachweis = aCalc.FNachweisPryoutDuebelList.AddNew<TRecord>();
    nachweis->FVsdh = anchor->V();
    if (!PryoutIsAction(nachweis->FVsdh)) continue;
    nachweis->FNachweisGefuehrt = true;
    nachweis->FDuebelNummer = anchor->FDuebelIndex;
    // FVsdh is already set at this point, and the callbacks rely on it as the action of their
    // proof.
    aFill(*anchor, *nachweis);
  }
  PryoutKeepDecisive(aCalc, aCalc.FNachweisPryoutDuebelList);
}

// One record per group of aShear linked by aScr whose own shear does not alternate.
template <class TRecord, class FFill>
void PryoutGroupsStep(TCalcEN1992_4_Mech& aCalc, const TSchnittkraefte& aShear, double aScr, FFill aFill) {
  TSchnittkraftList groups;
  // Links the anchors with the characteristic spacing for the full depth. A reduction for a narrow
  // member comes later, per group inside PryoutConeGeometry, and does not change who belongs
  // together.
  TCustomCalc::GroupAnchorsBySpacing(aShear, groups, aScr);
  TNachweisList records;
  for (const auto& group : groups.FItems) {
    // Tested per group, whereas PryoutAnchorsStep tests the whole shear set. A set that alternates
    // as a whole can therefore still contain groups that are proved here.
    if (group->GetIsShearAlternating()) continue;
    // The record exists before aFill decides whether there is any shear, so a group without shear
    // leaves an unfilled record in the list.
    aFill(*group, *records.AddNew<TRecord>());
  }
  PryoutKeepDecisive(aCalc, records);
}

// The linking distance for static, seismic and fatigue groups alike; the c_cr,N that comes with it
// is dropped.
double PryoutStaticScr(const TCalcEN1992_4_Mech& aCalc) {
  double ccr = 0, scr = 0;
  PryoutCharacteristicValues(aCalc, false, ccr, scr);
  return scr;
}

}  // namespace

// ---- single anchors ----

void TCalcEN1992_4_Mech::CalcPryoutAnchors(const TSchnittkraefte& aShear) {
  // V_Rk,cp is the cone resistance times k8, and the design value divides it by γ_Mcp. The parts
  // of γ_Mcp are stored along with it, together with the mark whether it was calculated. FPsiMN is
  // recorded as 1 and does not enter the product.
  PryoutAnchorsStep<TNachweisPryoutDuebelEN1992_4_Mech>(
      *this, aShear, [&](const TSchnittkraft& aAnchor, TNachweisPryoutDuebelEN1992_4_Mech& aNachweis) {
        aNachweis.Betonausbruch()->FPsiMN = 1.0;
        aNachweis.FVrkcp = PryoutSingleCone(*this, aNachweis, aAnchor, aShear, TPryoutVariant::Static) * aNachweis.Fk;
        TConcreteGamma gamma;
        GetGammaMcp(gamma);
        aNachweis.FGammaVInst = gamma.GammaInst;
        aNachweis.FGammaC = gamma.GammaC;
        aNachweis.FGammaMcp = gamma.GammaM;
        aNachweis.FIsCalcedGammaMcp = gamma.IsCalced;
        PryoutUtilisation(*this, aNachweis, aNachweis.FVsdh, aNachweis.FVrkcp, aNachweis.FGammaMcp,
                          "Fehler: Nachweis PryOut Dübel Widerstand = 0");
      });
}

void TCalcEN1992_4_Mech::CalcPryoutAnchorsFire(const TSchnittkraefte& aShear) {
  PryoutAnchorsStep<TNachweisPryoutDuebelFireEN1992_4_Mech>(
      *this, aShear, [&](const TSchnittkraft& aAnchor, TNachweisPryoutDuebelFireEN1992_4_Mech& aNachweis) {
        aNachweis.FPsiMn = 1.0;
        auto& cone = *aNachweis.Betonausbruch();
        // The return value is not needed, since the cone record already holds N_Rk,c; the next
        // lines scale it there and then multiply by the k8 that this call stored.
        PryoutSingleCone(*this, aNachweis, aAnchor, aShear, TPryoutVariant::Fire);
        cone.FNrkc *= aNachweis.FPsiMn;
        aNachweis.FVrkcp = cone.FNrkc * aNachweis.Fk;
        // With a factor of 1 the capacity under fire equals V_Rk,cp.
        aNachweis.FGammaMcp = 1.0;
        PryoutUtilisation(*this, aNachweis, aNachweis.FVsdh, aNachweis.FVrkcp, aNachweis.FGammaMcp,
                          "Fehler: Nachweis PryOut Dübel Feuer Widerstand = 0");
      });
}

void TCalcEN1992_4_Mech::CalcPryoutAnchorsSeismic(const TSchnittkraefte& aShear) {
  PryoutAnchorsStep<TNachweisPryoutDuebelSeismicEN1992_4_Mech>(
      *this, aShear, [&](const TSchnittkraft& aAnchor, TNachweisPryoutDuebelSeismicEN1992_4_Mech& aNachweis) {
        aNachweis.Betonausbruch()->FPsiMN = 1.0;
        aNachweis.FVrkcp = PryoutSingleCone(*this, aNachweis, aAnchor, aShear, TPryoutVariant::Seismic) * aNachweis.Fk;
        TConcreteGamma gamma;
        GetGammaMcp(gamma);
        aNachweis.FGammaInst = gamma.GammaInst;
        aNachweis.FGammaC = gamma.GammaC;
        aNachweis.FGammaMcp = gamma.GammaM;
        aNachweis.FIsCalcedGammaMcp = gamma.IsCalced;
        aNachweis.FAlphaGap = GetAlphaGap(TNachweisKind::nkPryoutDuebelSeismicEN1992_4_Mech);
        aNachweis.FAlphaSeis = GetAlphaSeis(TNachweisKind::nkPryoutDuebelSeismicEN1992_4_Mech);
        // Two reductions follow one another: first the factors for the annular gap and for seismic
        // action, then in category C2 the displacement ratio. Example: 0.5 · 0.75 · 80 kN gives 30
        // kN, and only the value after the second step is used for the utilisation.
        aNachweis.FVrkcpeq = aNachweis.FAlphaGap * aNachweis.FAlphaSeis * aNachweis.FVrkcp;
        aNachweis.FVrkcpred = PryoutSeismicReduction(*this, aNachweis, aNachweis.FVrkcpeq);
        PryoutUtilisation(*this, aNachweis, aNachweis.FVsdh, aNachweis.FVrkcpred, aNachweis.FGammaMcp,
                          "Fehler: Nachweis PryOut Dübel Seismic Widerstand = 0");
      });
}

void TCalcEN1992_4_Mech::CalcPryoutAnchorsFatigue(const TSchnittkraefte& aShear) {
  PryoutAnchorsStep<TNachweisPryoutDuebelDynamicEN1992_4_Mech>(
      *this, aShear, [&](const TSchnittkraft& aAnchor, TNachweisPryoutDuebelDynamicEN1992_4_Mech& aNachweis) {
        const TFatiqueEN1992_4_Mech& fatigue = PryoutAnchor(*this).Fatique();
        aNachweis.FVrkcp = PryoutSingleCone(*this, aNachweis, aAnchor, aShear, TPryoutVariant::Fatigue) * aNachweis.Fk;
        // The full shear of the anchor counts as the fatigue load range.
        aNachweis.FDeltaVek = aNachweis.FVsdh;
        aNachweis.FGammaFfat = GetGammaFfat();
        aNachweis.FPsiMn = 1.0;
        // Taken from the anchor's fatigue data, not from GetGammaMcp as in the static and seismic
        // forms.
        aNachweis.FGammaMcp = fatigue.FGammaMcVfat;
        aNachweis.FFactorVrkcp = fatigue.FFactor_DeltaVRkcp0;
        aNachweis.FDeltaVrkcp = aNachweis.FFactorVrkcp * aNachweis.FVrkcp;
        // The load side carries its own partial factor here. Example: 1.2 · 10 = 12 kN against 0.5
        // · 80 = 40 kN divided by 1.6, which is 25 kN, gives 48 %.
        PryoutUtilisation(*this, aNachweis, aNachweis.FGammaFfat * aNachweis.FDeltaVek, aNachweis.FDeltaVrkcp,
                          aNachweis.FGammaMcp, "Fehler: Nachweis PryOut Dübel Dynamic Widerstand = 0");
      });
}

// ---- groups ----

void TCalcEN1992_4_Mech::CalcPryoutGroup(const TSchnittkraefte& aGroup, TNachweisPryoutGruppeEN1992_4_Mech& aNachweis) {
  aNachweis.FVsdg = aGroup.VSdg();
  // A group without shear leaves before FNachweisGefuehrt is set, so its record is not marked as
  // performed.
  if (!PryoutIsAction(aNachweis.FVsdg)) return;
  aNachweis.FNachweisGefuehrt = true;
  aNachweis.FMassgebendeDuebel = aGroup.GetDuebelIndicesAsString();
  PryoutGroupCone(*this, aNachweis, aGroup, TPryoutVariant::Static, false, false);
  auto& cone = *aNachweis.Betonausbruch();
  cone.FPsiMN = 1.0;
  // Unlike the single-anchor cone, the product includes ψ_ec,N, because the shear of a group can
  // act off its centre. k8 was stored by PryoutGroupCone above.
  cone.FNrkc = cone.FNrkc0 * PryoutRatio(cone.FAcn, cone.FAcn0) * cone.FPsisn * cone.FPsiren * cone.FPsiecn;
  aNachweis.FVrkcp = cone.FNrkc * aNachweis.Fk;
  TConcreteGamma gamma;
  GetGammaMcp(gamma);
  aNachweis.FGammaVInst = gamma.GammaInst;
  aNachweis.FGammaC = gamma.GammaC;
  aNachweis.FGammaMcp = gamma.GammaM;
  aNachweis.FIsCalcedGammaMcp = gamma.IsCalced;
  PryoutUtilisation(*this, aNachweis, aNachweis.FVsdg, aNachweis.FVrkcp, aNachweis.FGammaMcp,
                    "Fehler: Nachweis PryOut Gruppe Widerstand = 0");
}

void TCalcEN1992_4_Mech::CalcPryoutGroupFire(const TSchnittkraefte& aGroup,
                                             TNachweisPryoutGruppeFireEN1992_4_Mech& aNachweis) {
  aNachweis.FVsdg = aGroup.VSdg();
  if (!PryoutIsAction(aNachweis.FVsdg)) return;
  aNachweis.FNachweisGefuehrt = true;
  aNachweis.FMassgebendeDuebel = aGroup.GetDuebelIndicesAsString();
  // Both switches are on, so N0_Rk,c is that of cracked concrete with f_ck = 20, whatever concrete
  // the input names.
  PryoutGroupCone(*this, aNachweis, aGroup, TPryoutVariant::Fire, true, true);
  auto& cone = *aNachweis.Betonausbruch();
  // Can only follow PryoutGroupCone, whose N0_Rk,c and depth go into the fire table lookup. The
  // fire value then replaces N0_Rk,c in the product.
  cone.FNrkc0fi = PryoutFireNrkc0(*this, cone);
  aNachweis.FPsiMn = 1.0;
  cone.FNrkc = cone.FNrkc0fi * PryoutRatio(cone.FAcn, cone.FAcn0) * cone.FPsisn * cone.FPsiren * cone.FPsiecn *
               aNachweis.FPsiMn;
  aNachweis.FVrkcp = cone.FNrkc * aNachweis.Fk;
  aNachweis.FGammaMcp = 1.0;
  PryoutUtilisation(*this, aNachweis, aNachweis.FVsdg, aNachweis.FVrkcp, aNachweis.FGammaMcp,
                    "Fehler: Nachweis PryOut Gruppe Feuer Widerstand = 0");
}

void TCalcEN1992_4_Mech::CalcPryoutGroupSeismic(const TSchnittkraefte& aGroup,
                                                TNachweisPryoutGruppeSeismicEN1992_4_Mech& aNachweis) {
  aNachweis.FVsdg = aGroup.VSdg();
  if (!PryoutIsAction(aNachweis.FVsdg)) return;
  aNachweis.FNachweisGefuehrt = true;
  // The Seismic variant matters only for k8 in category C1; whether the concrete counts as cracked
  // is still decided by the input.
  PryoutGroupCone(*this, aNachweis, aGroup, TPryoutVariant::Seismic, false, false);
  auto& cone = *aNachweis.Betonausbruch();
  cone.FPsiMN = 1.0;
  cone.FNrkc = cone.FNrkc0 * PryoutRatio(cone.FAcn, cone.FAcn0) * cone.FPsisn * cone.FPsiren * cone.FPsiecn;
  aNachweis.FVrkcp = cone.FNrkc * aNachweis.Fk;
  TConcreteGamma gamma;
  GetGammaMcp(gamma);
  aNachweis.FGammaInst = gamma.GammaInst;
  aNachweis.FGammaC = gamma.GammaC;
  aNachweis.FGammaMcp = gamma.GammaM;
  aNachweis.FIsCalcedGammaMc = gamma.IsCalced;
  aNachweis.FAlphaGap = GetAlphaGap(TNachweisKind::nkPryoutGruppeSeismicEN1992_4_Mech);
  aNachweis.FAlphaSeis = GetAlphaSeis(TNachweisKind::nkPryoutGruppeSeismicEN1992_4_Mech);
  aNachweis.FVrkcpeq = aNachweis.FAlphaGap * aNachweis.FAlphaSeis * aNachweis.FVrkcp;
  // Outside category C2 this equals FVrkcpeq, so the utilisation can use the reduced value in
  // every category.
  aNachweis.FVrkcpeqred = PryoutSeismicReduction(*this, aNachweis, aNachweis.FVrkcpeq);
  PryoutUtilisation(*this, aNachweis, aNachweis.FVsdg, aNachweis.FVrkcpeqred, aNachweis.FGammaMcp,
                    "Fehler: Nachweis PryOut Gruppe Seismic Widerstand = 0");
  aNachweis.FMassgebendeDuebel = aGroup.GetDuebelIndicesAsString();
}

void TCalcEN1992_4_Mech::CalcPryoutGroups(const TSchnittkraefte& aShear) {
  PryoutGroupsStep<TNachweisPryoutGruppeEN1992_4_Mech>(
      *this, aShear, PryoutStaticScr(*this),
      [this](const TSchnittkraefte& aGroup, TNachweisPryoutGruppeEN1992_4_Mech& aNachweis) {
        CalcPryoutGroup(aGroup, aNachweis);
      });
}

void TCalcEN1992_4_Mech::CalcPryoutGroupsFire(const TSchnittkraefte& aShear) {
  PryoutGroupsStep<TNachweisPryoutGruppeFireEN1992_4_Mech>(
      *this, aShear, GetScrNfi(),
      [this](const TSchnittkraefte& aGroup, TNachweisPryoutGruppeFireEN1992_4_Mech& aNachweis) {
        CalcPryoutGroupFire(aGroup, aNachweis);
      });
}

void TCalcEN1992_4_Mech::CalcPryoutGroupsSeismic(const TSchnittkraefte& aShear) {
  PryoutGroupsStep<TNachweisPryoutGruppeSeismicEN1992_4_Mech>(
      *this, aShear, PryoutStaticScr(*this),
      [this](const TSchnittkraefte& aGroup, TNachweisPryoutGruppeSeismicEN1992_4_Mech& aNachweis) {
        CalcPryoutGroupSeismic(aGroup, aNachweis);
      });
}

// Does the work of one group inside the callback: the static V_Rk,cp comes first, then the
// approval's fatigue factor turns it into the resistance range, and the partial factor for fatigue
// gives the design value.
void TCalcEN1992_4_Mech::CalcPryoutGroupsFatigue(const TSchnittkraefte& aShear) {
  PryoutGroupsStep<TNachweisPryoutGruppeDynamicEN1992_4_Mech>(
      *this, aShear, PryoutStaticScr(*this),
      [this](const TSchnittkraefte& aGroup, TNachweisPryoutGruppeDynamicEN1992_4_Mech& aNachweis) {
        aNachweis.FVsdg = aGroup.VSdg();
        if (!PryoutIsAction(aNachweis.FVsdg)) return;
        aNachweis.FNachweisGefuehrt = true;
        aNachweis.FMassgebendeDuebel = aGroup.GetDuebelIndicesAsString();
        // Forces the k1 of cracked concrete but keeps the f_ck of the input, in contrast to fire,
        // which fixes both.
        PryoutGroupCone(*this, aNachweis, aGroup, TPryoutVariant::Fatigue, true, false);
        auto& cone = *aNachweis.Betonausbruch();
        aNachweis.FPsiMn = 1.0;
        cone.FNrkc = cone.FNrkc0 * PryoutRatio(cone.FAcn, cone.FAcn0) * cone.FPsisn * cone.FPsiren * cone.FPsiecn *
                     aNachweis.FPsiMn;
        aNachweis.FVrkcp = cone.FNrkc * aNachweis.Fk;
        const TFatiqueEN1992_4_Mech& fatigue = PryoutAnchor(*this).Fatique();
        aNachweis.FDeltaVek = aNachweis.FVsdg;
        aNachweis.FGammaFfat = GetGammaFfat();
        aNachweis.FFactorVrkcp = fatigue.FFactor_DeltaVRkcp0;
        aNachweis.FDeltaVrkcp = aNachweis.FFactorVrkcp * aNachweis.FVrkcp;
        aNachweis.FGammaMcp = fatigue.FGammaMcVfat;
        // The action passed in is already multiplied by γ_F,fat, so the utilisation compares
        // design values on both sides.
        PryoutUtilisation(*this, aNachweis, aNachweis.FGammaFfat * aNachweis.FDeltaVek, aNachweis.FDeltaVrkcp,
                          aNachweis.FGammaMcp, "Fehler: Nachweis PryOut Gruppe Dynamic Widerstand = 0");
      });
}

}  // namespace korvant
