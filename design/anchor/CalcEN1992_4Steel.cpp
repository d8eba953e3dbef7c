// Steel failure of mechanical anchors: tension, shear without and with lever arm for static
// loads, and the fire, seismic and fatigue forms. The static computations on a record are shared
// with every anchor kind; the steps here create the records and fill the load-type values.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "catalog/CalcFormula.h"
#include "core/FloatCompare.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/anchor/CalcTR020.h"
#include "design/proofs/NachweisClasses.h"

namespace korvant {

namespace {
// Actions at or below this are no action: no proof is made.
constexpr double cSteelActionTolerance = 1e-6;

bool SteelIsAction(double aValue) { return CompareValue(aValue, 0.0, cSteelActionTolerance) > 0; }

// Stand-off kinds where the shear acts with a lever arm.
bool SteelHasLeverArm(TDuebelBiegungType aKind, bool aFire) {
  switch (aKind) {
    case TDuebelBiegungType::dbtUnterfuetterung:
    case TDuebelBiegungType::dbtAbstandOhneKlemmung:
    case TDuebelBiegungType::dbtAbstandMitKlemmung:
      return true;
    case TDuebelBiegungType::dbtOhneUnterfuetterung:
    case TDuebelBiegungType::dbtBiegung:
      return !aFire;
    default:
      return false;
  }
}

// A formula of the approval at h_ef: an empty text means the approval gives none (0); False when
// the text cannot be evaluated.
bool SteelEvalFormula(double (*aEval)(std::string_view, double), const std::string& aFormula, double aHef,
                      double& aValue) {
  aValue = 0;
  if (aFormula.empty()) return true;
  try {
    aValue = aEval(aFormula, aHef);
  } catch (const EParserException&) {  // syntax and evaluation errors alike
    return false;
  }
  return true;
}

std::string SteelFormulaMessage(const std::string& aFormula, const char* aProof) {
  return "Fehler: Formel \"" + aFormula + "\" nicht auswertbar, " + aProof + " nicht möglich";
}

// The seismic value of a concrete proof of the list, +∞ when it is missing or not made.
template <class TRecord, class F>
double SteelSeismicValue(const TNachweisList& aList, TNachweisKind aKind, F aValue) {
  const auto* nachweis = dynamic_cast<const TRecord*>(aList.GetNachweis(aKind));
  if (!nachweis || !nachweis->FNachweisGefuehrt) return kInfinity;
  return aValue(*nachweis);
}
}  // namespace

// ---- static ----

void TCalcEN1992_4_Mech::AddSteelTensionProof(const TSchnittkraefte& aGroup) {
  auto* nachweis = FCurNachweisList->AddNew<TNachweisStahlversagenEN1992_4_Mech>();
  CalcSteelTension(aGroup, *nachweis);
}

void TCalcEN1992_4_Mech::AddSteelShearProof(const TSchnittkraefte& aGroup) {
  auto* nachweis = FCurNachweisList->AddNew<TNachweisStahlVersagenVEN1992_4_Mech>();
  nachweis->FVrks0 = GetVRks();
  CalcSteelShear(aGroup, *nachweis);
}

void TCalcEN1992_4_Mech::AddSteelShearLeverArmProof(const TSchnittkraefte& aGroup) {
  const TCalcParameterAnchorGroup& group = EN1992Parameter().FGeometry.FAnchorGroup;
  if (!SteelHasLeverArm(group.FDuebelBiegung, false)) return;
  const double d = Duebel()->FDurchmesserAsFloat;
  // A thin grout layer does not bend the anchor.
  if (group.FDuebelBiegung == TDuebelBiegungType::dbtUnterfuetterung &&
      !(CompareValue(group.FMountingDistance, 3) > 0 && CompareValue(group.FMountingDistance, 0.5 * d) > 0))
    return;
  if (IsGroutReductionCase(aGroup)) return;
  CalcSteelShearLeverArm(aGroup, *TypeOf<TNachweisStahlversagenVHEN1992_4_Mech>().AsClass());
}

// ---- fire ----

void TCalcEN1992_4_Mech::AddSteelTensionProofFire(const TSchnittkraefte& aGroup) {
  auto* nachweis = FCurNachweisList->AddNew<TNachweisStahlVersagenFireEN1992_4>();
  nachweis->FNsdh = aGroup.Nsdh();
  if (!SteelIsAction(nachweis->FNsdh)) {
    nachweis->FNachweisGefuehrt = false;
    nachweis->FEta = 0;
    return;
  }
  nachweis->FNachweisGefuehrt = true;
  const TCalcDuebelEN1992_4_Mech& anchor = *Duebel();
  nachweis->FNrks = TTR020::GetNRksfi(anchor, anchor.Brandbeanspruchung(),
                                      EN1992Parameter().FBelastung.FFire.FFeuerwiderstandsklasse);
  nachweis->FGammaMs = 1.0;  // γ_Ms,fi
  if (IsZero(nachweis->FNrks)) {
    ReportZeroResistance("Fehler: Nachweis Stahlversagen Brandbeanspruchung Widerstand = 0");
    return;
  }
  nachweis->FCapacity = nachweis->FNrks / nachweis->FGammaMs;
  nachweis->FEta = std::fabs(nachweis->FNsdh) * 100 / nachweis->FCapacity;
}

void TCalcEN1992_4_Mech::AddSteelShearProofFire(const TSchnittkraefte& aGroup) {
  auto* nachweis = FCurNachweisList->AddNew<TNachweisStahlversagenVFireEN1992_4_Mech>();
  nachweis->FVsdh = aGroup.Vsdh();
  if (!SteelIsAction(nachweis->FVsdh)) {
    nachweis->FNachweisGefuehrt = false;
    nachweis->FEta = 0;
    return;
  }
  nachweis->FNachweisGefuehrt = true;
  const TCalcDuebelEN1992_4_Mech& anchor = *Duebel();
  nachweis->FVrks = TTR020::GetVRksfi(anchor, anchor.Brandbeanspruchung(),
                                      EN1992Parameter().FBelastung.FFire.FFeuerwiderstandsklasse);
  nachweis->FGammaMs = 1.0;
  if (IsZero(nachweis->FVrks)) {
    ReportZeroResistance("Fehler: Nachweis Stahlversagen Quer Feuer Widerstand = 0");
    return;
  }
  nachweis->FCapacity = nachweis->FVrks / nachweis->FGammaMs;
  nachweis->FEta = std::fabs(nachweis->FVsdh) * 100 / nachweis->FCapacity;
}

void TCalcEN1992_4_Mech::AddSteelShearLeverArmProofFire(const TSchnittkraefte& aGroup) {
  const TCalcParameterEN1992_4& input = EN1992Parameter();
  const TCalcParameterAnchorGroup& group = input.FGeometry.FAnchorGroup;
  if (!SteelHasLeverArm(group.FDuebelBiegung, true)) return;
  const TCalcDuebelEN1992_4_Mech& anchor = *Duebel();
  const double d = anchor.FDurchmesserAsFloat;
  if (group.FDuebelBiegung == TDuebelBiegungType::dbtUnterfuetterung &&
      !(group.FMountingDistance > 3 && group.FMountingDistance > 0.5 * d))
    return;
  const TFeuerwiderstandsklasseType fireClass = input.FBelastung.FFire.FFeuerwiderstandsklasse;
  TNachweisList local;
  for (const auto& item : aGroup.FItems) {
    auto* nachweis = local.AddNew<TNachweisStahlversagenVHFireEN1992_4>();
    nachweis->FVsdh = item->V();
    if (!SteelIsAction(nachweis->FVsdh)) continue;
    nachweis->FNachweisGefuehrt = true;
    nachweis->FMrks0 = TTR020::GetMrks0fi(anchor, anchor.Brandbeanspruchung(), fireClass);
    nachweis->FNsd = item->FN;
    const double nrksfi = TTR020::GetNRksfi(anchor, anchor.Brandbeanspruchung(), fireClass);
    if (IsZero(nrksfi)) ReportZeroResistance("Fehler: Nachweis Stahlversagen Widerstand = 0");
    else nachweis->FBetaN_s = std::fabs(item->FN) / nrksfi;
    if (nachweis->FBetaN_s <= 1) {
      nachweis->FMrks = (1 - nachweis->FBetaN_s) * nachweis->FMrks0;
      nachweis->FGammaMs = 1.0;
      nachweis->FAlphaM = group.FAlphaM;
      nachweis->Fe = GetLeverArm(GetDnom());
      nachweis->FVrksh = nachweis->FAlphaM * nachweis->FMrks / (nachweis->Fe / 1000);
      if (IsZero(nachweis->FVrksh)) {
        ReportZeroResistance("Fehler: Nachweis Stahlversagen QH Fire Widerstand = 0");
      } else {
        nachweis->FCapacity = nachweis->FVrksh / nachweis->FGammaMs;
        nachweis->FEta = std::fabs(nachweis->FVsdh) * 100 / nachweis->FCapacity;
      }
    } else {
      nachweis->FEta = -1;  // the tension alone exceeds the steel under fire
    }
  }
  if (local.Count() == 0) return;
  local.Sort(TNachweisComparer());
  FCurNachweisList->Add(local[local.Count() - 1]->Clone());
}

// ---- seismic ----

void TCalcEN1992_4_Mech::AddSteelTensionProofSeismic(const TSchnittkraefte& aGroup) {
  // The record stands first in the list although the sequence makes it late: it reads the
  // concrete proofs of the combination for its capping.
  FCurNachweisList->Insert(0, std::make_unique<TNachweisStahlversagenSeismicEN1992_4_Mech>());
  auto* nachweis = static_cast<TNachweisStahlversagenSeismicEN1992_4_Mech*>((*FCurNachweisList)[0]);
  nachweis->FNsdh = aGroup.Nsdh();
  if (!SteelIsAction(nachweis->FNsdh)) return;
  nachweis->FNachweisGefuehrt = true;
  const TCalcParameterEN1992_4& input = EN1992Parameter();
  const TCalcParameterSeismic& seismicInput = input.FBelastung.FSeismic;
  const TCalcDuebelEN1992_4_Mech& anchor = *Duebel();
  const TSeismicEN1992_4_mech& seismic = anchor.Seismic();
  nachweis->FAlphaGap = GetAlphaGap(TNachweisKind::nkStahlversagenSeismicEN1992_4_Mech);
  nachweis->FAlphaSeis = GetAlphaSeis(TNachweisKind::nkStahlversagenSeismicEN1992_4_Mech);
  nachweis->FIsC2 = seismicInput.FLeistungskategorie == TErdbebenLeistungskategorieType::elktC2;
  nachweis->FNRks0Seis = nachweis->FIsC2 ? seismic.FNRks0Seis_C2 : seismic.FNRks0Seis_C1;
  nachweis->FNrkseq = nachweis->FAlphaGap * nachweis->FAlphaSeis * nachweis->FNRks0Seis;
  nachweis->FNRkseqred = nachweis->FNrkseq;
  if (nachweis->FIsC2) {
    if (!SteelEvalFormula(&TCalcFormula::DeltaN_seis, seismic.FDeltaNSeis_C2, FEinschraubtiefe, nachweis->FDeltaNSeis)) {
      nachweis->FEta = -1;
      ReportZeroResistance(SteelFormulaMessage(seismic.FDeltaNSeis_C2, "Nachweis Stahlversagen Seismic"));
      return;
    }
    nachweis->FDeltaNReq = GetSeismicDisplacementLimitN(nachweis->FDeltaNSeis);
    if (nachweis->FDeltaNReq < nachweis->FDeltaNSeis)
      nachweis->FNRkseqred = nachweis->FDeltaNReq * nachweis->FNrkseq / nachweis->FDeltaNSeis;
  }
  nachweis->FNrks = nachweis->FNRkseqred;
  if (!seismicInput.FLastanteilKleiner20Prozent &&
      seismicInput.FLastermittlungsart == TErdbebenLastermittlungsArtType::elatB) {
    // The steel may not be designed stronger than the concrete it hangs on (C.5 (C.1), (C.2)).
    const TNachweisList& list = *FCurNachweisList;
    const double nrkp = SteelSeismicValue<TCustomNachweisHerausziehen>(
        list, TNachweisKind::nkHerausziehenSeismicEN1992_4_Mech, [](const auto& n) { return n.FNrkp; });
    double nrkc = SteelSeismicValue<TCustomNachweisBetonausbruch>(
        list, TNachweisKind::nkBetonausbruchSeismicEN1992_4_Mech, [](const auto& n) { return n.FNrkc; });
    double nsdg = SteelSeismicValue<TCustomNachweisBetonausbruch>(
        list, TNachweisKind::nkBetonausbruchSeismicEN1992_4_Mech, [](const auto& n) { return n.FNsdg; });
    const auto* cracked = dynamic_cast<const TCustomNachweisBetonausbruch*>(
        list.GetNachweis(TNachweisKind::nkBetonausbruchGerissenSeismicEN1992_4_Mech));
    if (cracked && cracked->FNachweisGefuehrt) {
      nrkc = cracked->FNrkc;
      nsdg = cracked->FNsdg;
    }
    const double nrksp = SteelSeismicValue<TCustomNachweisSpalten>(
        list, TNachweisKind::nkSpaltenSeismicEN1992_4_Mech, [](const auto& n) { return n.FNrksp; });
    nachweis->FRkconcSeis = std::min({nrkp, nrkc, nrksp});
    const double gammaInst = anchor.FGammaInst_N;
    const int tensionCount = aGroup.CountZugkraft();
    // Without a cone proof its N^g is the group's own tension; a missing resistance caps nothing
    // (∞ · N / ∞ would cap the steel to nothing).
    if (std::isinf(nsdg)) nsdg = aGroup.Nsdg();
    if (tensionCount == 1) {
      nachweis->FNrks = std::min(nachweis->FNRkseqred, 0.7 * nachweis->FRkconcSeis / gammaInst);
    } else {
      const double cone = std::min(nrkc, nrksp);
      const double coneShare = std::isinf(cone) ? kInfinity : 0.7 * cone * nachweis->FNsdh / (gammaInst * nsdg);
      nachweis->FNrks = std::min({nachweis->FNRkseqred, 0.7 * nrkp / gammaInst, coneShare});
    }
    nachweis->FDeckelungBetontragfaehigkeit = true;
    nachweis->FAnzahlZugkraefte = static_cast<std::uint8_t>(std::min(tensionCount, 255));
    nachweis->FGammaInst = gammaInst;
    nachweis->FNsdg = nsdg;
  }
  if (nachweis->FIsC2 || IsZero(seismic.FGammaMsNSeis_C1)) {
    TSteelGamma gamma;
    GetGammaMsN(gamma);
    nachweis->FGammaMs = gamma.Gamma;
    nachweis->FIsCalcedGammaMs = gamma.IsCalced;
  } else {
    nachweis->FGammaMs = seismic.FGammaMsNSeis_C1;
    nachweis->FIsCalcedGammaMs = false;
  }
  if (IsZero(nachweis->FNrks) || IsZero(nachweis->FGammaMs)) {
    ReportZeroResistance("Fehler: Nachweis Stahlversagen Seismic Widerstand = 0");
    return;
  }
  nachweis->FCapacity = nachweis->FNrks / nachweis->FGammaMs;
  nachweis->FEta = std::fabs(nachweis->FNsdh) * 100 / nachweis->FCapacity;
}

template <class TRecord>
double TCalcEN1992_4_Mech::SteelShearFactor(const TSchnittkraefte& aGroup, TRecord& aNachweis, double& aVrks0) {
  const TCalcParameterEN1992_4& input = EN1992Parameter();
  const double d = Duebel()->FDurchmesserAsFloat;
  if (!IsZero(d) && CompareValue(FEinschraubtiefe / d, 5) < 0 && input.FConcrete.FFck < 20) {
    aNachweis.FAbminderungEinschraubtiefe = true;
    aVrks0 = 0.8 * aVrks0;
  }
  const TCalcParameterAnchorGroup& group = input.FGeometry.FAnchorGroup;
  const double t = group.FMountingDistance;
  if (group.FDuebelBiegung == TDuebelBiegungType::dbtUnterfuetterung && CompareValue(t, 0.5 * d) <= 0) {
    aNachweis.FAbminderungDuktilitaet = true;
    return aNachweis.Fk7;
  }
  if (IsGroutReductionCase(aGroup)) {
    aNachweis.FAbminderungUnterfuetterung = true;
    aNachweis.Ft_grout = t;
    return (1 - 0.01 * t) * aNachweis.Fk7;
  }
  return aNachweis.Fk7;
}

void TCalcEN1992_4_Mech::AddSteelShearProofSeismic(const TSchnittkraefte& aGroup) {
  auto* nachweis = FCurNachweisList->AddNew<TNachweisStahlversagenVSeismicEN1992_4_Mech>();
  nachweis->FVsdh = aGroup.Vsdh();
  if (!SteelIsAction(nachweis->FVsdh)) return;
  nachweis->FNachweisGefuehrt = true;
  const TCalcDuebelEN1992_4_Mech& anchor = *Duebel();
  const TSeismicEN1992_4_mech& seismic = anchor.Seismic();
  nachweis->FAlphaGap = GetAlphaGap(TNachweisKind::nkStahlversagenVSeismicEN1992_4_Mech);
  nachweis->FAlphaSeis = GetAlphaSeis(TNachweisKind::nkStahlversagenVSeismicEN1992_4_Mech);
  nachweis->FIsC2 = EN1992Parameter().FBelastung.FSeismic.FLeistungskategorie == TErdbebenLeistungskategorieType::elktC2;
  const std::string& vrksFormula = nachweis->FIsC2 ? seismic.FVRks0Seis_C2 : seismic.FVRks0Seis_C1;
  if (!SteelEvalFormula(&TCalcFormula::VRks0_seis, vrksFormula, FEinschraubtiefe, nachweis->FVrks0)) {
    nachweis->FEta = -1;
    ReportZeroResistance(SteelFormulaMessage(vrksFormula, "Nachweis Stahlversagen Quer Seismic"));
    return;
  }
  nachweis->Fk7 = anchor.FFactorDuctility;
  const double factor = SteelShearFactor(aGroup, *nachweis, nachweis->FVrks0);
  nachweis->FVrks = factor * nachweis->FVrks0;
  nachweis->FVRkseq = nachweis->FAlphaGap * nachweis->FAlphaSeis * nachweis->FVrks;
  nachweis->FVrkseqred = nachweis->FVRkseq;
  if (nachweis->FIsC2) {
    if (!SteelEvalFormula(&TCalcFormula::DeltaV_seis, seismic.FDeltaVSeis_C2, FEinschraubtiefe, nachweis->FDeltaVSeis)) {
      nachweis->FEta = -1;
      ReportZeroResistance(SteelFormulaMessage(seismic.FDeltaVSeis_C2, "Nachweis Stahlversagen Quer Seismic"));
      return;
    }
    nachweis->FDeltaVReq = GetSeismicDisplacementLimitV(nachweis->FDeltaVSeis);
    if (nachweis->FDeltaVReq < nachweis->FDeltaVSeis)
      nachweis->FVrkseqred = nachweis->FDeltaVReq * nachweis->FVRkseq / nachweis->FDeltaVSeis;
  }
  if (nachweis->FIsC2 || IsZero(seismic.FGammaMsVSeis_C1)) {
    TSteelGamma gamma;
    GetGammaMsV(gamma);
    nachweis->FGammaMs = gamma.Gamma;
    nachweis->FIsCalcedGammaMs = gamma.IsCalced;
  } else {
    nachweis->FGammaMs = seismic.FGammaMsVSeis_C1;
    nachweis->FIsCalcedGammaMs = false;
  }
  if (IsZero(nachweis->FVrkseqred) || IsZero(nachweis->FGammaMs)) {
    ReportZeroResistance("Fehler: Nachweis Stahlversagen Quer Seismic Widerstand = 0");
    return;
  }
  nachweis->FCapacity = nachweis->FVrkseqred / nachweis->FGammaMs;
  nachweis->FEta = std::fabs(nachweis->FVsdh) * 100 / nachweis->FCapacity;
}

// ---- fatigue ----

void TCalcEN1992_4_Mech::AddSteelTensionProofFatigue(const TSchnittkraefte& aGroup) {
  auto* nachweis = FCurNachweisList->AddNew<TNachweisStahlversagenDynamicEN1992_4_Mech>();
  nachweis->FNsdh = aGroup.Nsdh();
  if (!SteelIsAction(nachweis->FNsdh)) return;
  nachweis->FNachweisGefuehrt = true;
  const TFatiqueEN1992_4_Mech& fatigue = Duebel()->Fatique();
  nachweis->FDeltaNek = nachweis->FNsdh;
  nachweis->FGammaFfat = GetGammaFfat();
  nachweis->SetDeltaNRks(fatigue.FDeltaNRks0Inf);
  nachweis->FGammaMs = fatigue.FGammaMsNfat;
  // ψ_F,N spreads the load range over a group.
  nachweis->FConsiderPsiFn = aGroup.Count() != 1;
  nachweis->FpsiFn = nachweis->FConsiderPsiFn ? fatigue.FPsiFN : 1.0;
  const double capacity = nachweis->DeltaNRks() * nachweis->FpsiFn;
  if (IsZero(capacity) || IsZero(nachweis->FGammaMs)) {
    ReportZeroResistance("Fehler: Nachweis Stahlversagen Ermuedung Widerstand = 0");
    return;
  }
  nachweis->FCapacity = capacity / nachweis->FGammaMs;
  nachweis->FEta = std::fabs(nachweis->FGammaFfat * nachweis->FDeltaNek) * 100 / nachweis->FCapacity;
}

void TCalcEN1992_4_Mech::AddSteelShearProofFatigue(const TSchnittkraefte& aGroup) {
  auto* nachweis = FCurNachweisList->AddNew<TNachweisStahlVersagenVDynamicEN1992_4_Mech>();
  nachweis->FVsdh = aGroup.Vsdh();
  if (!SteelIsAction(nachweis->FVsdh)) return;
  nachweis->FNachweisGefuehrt = true;
  const TCalcDuebelEN1992_4_Mech& anchor = *Duebel();
  const TFatiqueEN1992_4_Mech& fatigue = anchor.Fatique();
  // An alternating shear runs through twice its amplitude.
  const bool alternating = EN1992Parameter().FBelastung.FFatique.FDynamicType == TDynamicType::dtwechselnd;
  nachweis->FDeltaVek = alternating ? 2 * nachweis->FVsdh : nachweis->FVsdh;
  nachweis->FGammaFfat = GetGammaFfat();
  nachweis->FVrks0 = fatigue.FDeltaVRks0Inf;
  nachweis->FGammaMs = fatigue.FGammaMsVFat;
  if (!IsZero(nachweis->FVrks0) && !IsZero(nachweis->FGammaMs)) {
    nachweis->Fk7 = aGroup.Count() < 2 ? 1.0 : anchor.FFactorDuctility;
    const double factor = SteelShearFactor(aGroup, *nachweis, nachweis->FVrks0);
    nachweis->SetDeltaVRks(factor * nachweis->FVrks0);
    nachweis->FConsiderPsiFV = aGroup.Count() != 1;
    nachweis->FpsiFV = nachweis->FConsiderPsiFV ? fatigue.FPsiFV : 1.0;
    const double capacity = nachweis->DeltaVRks() * nachweis->FpsiFV;
    if (!IsZero(capacity)) {
      nachweis->FCapacity = capacity / nachweis->FGammaMs;
      nachweis->FEta = std::fabs(nachweis->FGammaFfat * nachweis->FDeltaVek) * 100 / nachweis->FCapacity;
      return;
    }
  }
  ReportZeroResistance("Fehler: Nachweis Stahlversagen Quer Ermuedung Widerstand = 0");
}

}  // namespace korvant
