// The values and small computations of a mechanical anchor that the EN 1992-4 proofs share.
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "catalog/CalcFormula.h"
#include "core/FloatCompare.h"
#include "core/KorvantAssert.h"
#include "core/TextUtils.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/model/InvalidCast.h"
#include "design/proofs/NachweisClassesEdge.h"

namespace korvant {

namespace {

const TCalcDuebelEN1992_4_Mech& MechSlotsAnchor(const TCalcEN1992_4_Mech& aCalc, const char* aWhat) {
  const TCalcDuebelEN1992_4_Mech* anchor = aCalc.Duebel();
  KORVANT_ASSERT(anchor != nullptr, fmt::format("TCalcEN1992_4_Mech.{}: no calculation anchor", aWhat));
  return *anchor;
}

// A seismic pull-out formula result of exactly −1 marks a depth the approval does not cover.
constexpr double cMechSlotsNotCovered = -1.0;

}  // namespace

const TCalcParameterEN1992_4& TCalcEN1992_4_Mech::EN1992Parameter() const {
  KORVANT_ASSERT(FCalcParameter != nullptr, "TCalcEN1992_4_Mech: no calculation input");
  return CastSource<TCalcParameterEN1992_4>(*FCalcParameter, "TCalcParameterEN1992_4");
}

double TCalcEN1992_4_Mech::GetNRks() const { return MechSlotsAnchor(*this, "GetNRks").FNrks; }

double TCalcEN1992_4_Mech::GetVRks() const { return MechSlotsAnchor(*this, "GetVRks").FVrks; }

double TCalcEN1992_4_Mech::GetMRks0() const { return MechSlotsAnchor(*this, "GetMRks0").FMrks0 / 1000; }

double TCalcEN1992_4_Mech::GetNRkp() const {
  const TCalcDuebelEN1992_4_Mech& anchor = MechSlotsAnchor(*this, "GetNRkp");
  return BetonParameter().FConcrete.FTyp == TBetonType::btUngerissen ? anchor.FNRkp_ucr : anchor.FNRkp_cr;
}

double TCalcEN1992_4_Mech::GetCcrNfi() const {
  const double value = MechSlotsAnchor(*this, "GetCcrNfi").Brandbeanspruchung().Fccrnfi;
  return IsZero(value) ? 2 * FEinschraubtiefe : value;
}

double TCalcEN1992_4_Mech::GetScrNfi() const {
  const double value = MechSlotsAnchor(*this, "GetScrNfi").Brandbeanspruchung().Fscrnfi;
  return IsZero(value) ? 4 * FEinschraubtiefe : value;
}

double TCalcEN1992_4_Mech::GetAlphaGap(TNachweisKind aKind) const {
  const TCalcDuebelEN1992_4_Mech* anchor = Duebel();
  if (anchor == nullptr) return 0;
  const TCustomSeismicEN1992_4& s = anchor->CustomSeismic();
  const bool gap = BetonParameter().FGeometry.FAnchorGroup.FRingspalt;
  const auto pick = [gap](double aLochspiel, double aKeinLochspiel) { return gap ? aLochspiel : aKeinLochspiel; };
  switch (aKind) {
    case TNachweisKind::nkStahlversagenSeismicEN1992_4_Mech:
      return pick(s.FAlphaGap_Ns_Lochspiel, s.FAlphaGap_Ns_KeinLochspiel);
    case TNachweisKind::nkHerausziehenSeismicEN1992_4_Mech:
      return pick(s.FAlphaGap_Np_Lochspiel, s.FAlphaGap_Np_KeinLochspiel);
    case TNachweisKind::nkBetonausbruchSeismicEN1992_4_Mech:
    case TNachweisKind::nkBetonausbruchGerissenSeismicEN1992_4_Mech:
      return pick(s.FAlphaGap_Nc_Lochspiel, s.FAlphaGap_Nc_KeinLochspiel);
    case TNachweisKind::nkSpaltenSeismicEN1992_4_Mech:
      return pick(s.FAlphaGap_Nsp_Lochspiel, s.FAlphaGap_Nsp_KeinLochspiel);
    case TNachweisKind::nkStahlversagenVSeismicEN1992_4_Mech:
      return pick(s.FAlphaGap_Vs_Lochspiel, s.FAlphaGap_Vs_KeinLochspiel);
    case TNachweisKind::nkPryoutDuebelSeismicEN1992_4_Mech:
    case TNachweisKind::nkPryoutGruppeSeismicEN1992_4_Mech:
      return pick(s.FAlphaGap_Vcp_Lochspiel, s.FAlphaGap_Vcp_KeinLochspiel);
    case TNachweisKind::nkBetonkantenbruchSeismicEN1992_4_Mech:
      return pick(s.FAlphaGap_Vc_Lochspiel, s.FAlphaGap_Vc_KeinLochspiel);
    default:
      return 0;
  }
}

double TCalcEN1992_4_Mech::GetAlphaSeis(TNachweisKind aKind) const {
  const TCalcDuebelEN1992_4_Mech* anchor = Duebel();
  if (anchor == nullptr) return 0;
  const int count = BetonParameter().FGeometry.FAnchorGroup.FPoints.Count();
  if (count == 0) return 0;
  const TCustomSeismicEN1992_4& s = anchor->CustomSeismic();
  const bool single = count == 1;
  const auto pick = [single](double aEinzel, double aGruppe) { return single ? aEinzel : aGruppe; };
  switch (aKind) {
    case TNachweisKind::nkStahlversagenSeismicEN1992_4_Mech:
      return pick(s.FAlphaSeis_Ns_Einzel, s.FAlphaSeis_Ns_Gruppe);
    case TNachweisKind::nkHerausziehenSeismicEN1992_4_Mech:
      return pick(s.FAlphaSeis_Np_Einzel, s.FAlphaSeis_Np_Gruppe);
    case TNachweisKind::nkBetonausbruchSeismicEN1992_4_Mech:
    case TNachweisKind::nkBetonausbruchGerissenSeismicEN1992_4_Mech:
      return pick(s.FAlphaSeis_Nc_Einzel, s.FAlphaSeis_Nc_Gruppe);
    case TNachweisKind::nkSpaltenSeismicEN1992_4_Mech:
      return pick(s.FAlphaSeis_Nsp_Einzel, s.FAlphaSeis_Nsp_Gruppe);
    case TNachweisKind::nkStahlversagenVSeismicEN1992_4_Mech:
      return pick(s.FAlphaSeis_Vs_Einzel, s.FAlphaSeis_Vs_Gruppe);
    case TNachweisKind::nkPryoutDuebelSeismicEN1992_4_Mech:
      return s.FAlphaSeis_Vcp_Einzel;  // a single anchor's pry-out is always the single value
    case TNachweisKind::nkPryoutGruppeSeismicEN1992_4_Mech:
      return pick(s.FAlphaSeis_Vcp_Einzel, s.FAlphaSeis_Vcp_Gruppe);
    case TNachweisKind::nkBetonkantenbruchSeismicEN1992_4_Mech:
      return pick(s.FAlphaSeis_Vc_Einzel, s.FAlphaSeis_Vc_Gruppe);
    default:
      return 0;
  }
}

void TCalcEN1992_4_Mech::CalcVRkc0(TCustomNachweisBetonkantenbruch& aNachweis, double aK9, double aC1) {
  const TCalcDuebelEN1992_4_Mech& anchor = MechSlotsAnchor(*this, "CalcVRkc0");
  // l_f with the anchor's own h_nom and d_nom: an approval formula such as "min(hef;12*dnom)"
  // would give l_f = 0, and with it V0_Rk,c = 0, if they were bound as 0.
  const double hnom = Trim(anchor.Fhnom).empty() ? 0.0 : TCalcFormula::hnom(anchor.Fhnom, FEinschraubtiefe);
  const double lf = TCalcFormula::lf(anchor.Flf, FEinschraubtiefe, hnom, aNachweis.Fdnom);
  aNachweis.Flf = lf;
  aNachweis.Fhef = lf;
  aNachweis.Falpha = 0.1 * std::pow(lf / aC1, 0.5);
  aNachweis.Fbeta = 0.1 * std::pow(aNachweis.Fdnom / aC1, 0.2);
  // Under fire the edge resistance is taken for C20/25 whatever the member's class.
  const bool fire = aNachweis.IsFire() || dynamic_cast<TCustomNachweisBetonkantenbruchFire*>(&aNachweis) != nullptr;
  aNachweis.Ffck = fire ? 20.0 : BetonParameter().FConcrete.FFck;
  aNachweis.FVrkc0 = aK9 * std::pow(aNachweis.Fdnom, aNachweis.Falpha) * std::pow(lf, aNachweis.Fbeta) *
                     std::sqrt(aNachweis.Ffck) * std::pow(aC1, 1.5) / 1000;
}

int TCalcEN1992_4_Mech::GetMaxHef() {
  const TCalcDuebelEN1992_4_Mech& anchor = MechSlotsAnchor(*this, "GetMaxHef");
  const double h = BetonParameter().FGeometry.FMember.FThickness;
  int hef = static_cast<int>(std::trunc(h));
  // No depth beyond the approval's maximum is ever returned, so the search starts there: a
  // foundation a metre thick would otherwise cost a thousand formula evaluations. Starting
  // lower only matters for an h_min that falls with h_ef: the depth answered is then one whose
  // h_min really fits (from the thickness down, a fitting depth above the maximum was cut to the
  // maximum, whose own h_min may not fit).
  if (anchor.FHefmax > 0) hef = std::min(hef, static_cast<int>(std::trunc(anchor.FHefmax)));
  // h_min with the drill hole depth and drill diameter the anchor really has: a formula such as
  // "max(hef+2*d0;100)" must not see d0 = 0 and allow a member that is too thin.
  const auto hmin = [&anchor](double aHef) {
    const double hnom = Trim(anchor.Fhnom).empty() ? 0.0 : TCalcFormula::hnom(anchor.Fhnom, aHef);
    const double h0 = Trim(anchor.Fh0).empty() ? 0.0 : TCalcFormula::h0(anchor.Fh0, aHef, hnom, 0);
    return TCalcFormula::hmin(anchor.Fmind, aHef, h0, anchor.FBohrernenndurchmesser);
  };
  // Bounded: at most h steps of 1 mm, never below a depth of 1 mm.
  while (hef > 0 && CompareValue(hmin(hef), h) > 0) --hef;
  if (hef <= 0)
    throw ECalcFormulaError(fmt::format("h_min: the formula \"{}\" exceeds the member thickness {} mm at every "
                                        "admissible embedment depth",
                                        anchor.Fmind, h));
  return std::min(hef, static_cast<int>(std::trunc(anchor.FHefmax)));
}

const std::string* TCalcEN1992_4_Mech::SeismicPullOutFormula(const TCalcDuebelEN1992_4_Mech& aDuebel) const {
  const TCalcParameterEN1992_4& input = EN1992Parameter();
  const double t = input.FShortTimeTemperature;
  if (t > 120) return nullptr;
  const bool base = t <= 80;
  const TSeismicEN1992_4_mech& seismic = aDuebel.Seismic();
  switch (input.FBelastung.FSeismic.FLeistungskategorie) {
    case TErdbebenLeistungskategorieType::elktC1: return base ? &seismic.FNRkp0Seis_C1 : &seismic.FNRkp0Seis_C1_72_120;
    case TErdbebenLeistungskategorieType::elktC2: return base ? &seismic.FNRkp0Seis_C2 : &seismic.FNRkp0Seis_C2_72_120;
    default: return nullptr;
  }
}

double TCalcEN1992_4_Mech::GetStartHef() {
  const double start = TCustomCalcEN1992_4::GetStartHef();
  // Without an input there is no seismic loading to search for.
  if (FCalcParameter == nullptr || !EN1992Parameter().FBelastung.FSeismic.FIsSeismic) return start;
  const TCalcDuebelEN1992_4_Mech& anchor = MechSlotsAnchor(*this, "GetStartHef");
  const std::string* formula = SeismicPullOutFormula(anchor);
  // An empty formula: the approval gives no seismic pull-out value to search with.
  if (formula == nullptr || Trim(*formula).empty()) return start;
  const double h = BetonParameter().FGeometry.FMember.FThickness;
  // Bounded by the member thickness: no anchor is set deeper than the member is thick.
  for (double hef = start; hef <= std::max(start, h); hef += 1)
    if (TCalcFormula::NRkp0_seis(*formula, hef) != cMechSlotsNotCovered) return hef;
  throw ECalcFormulaError(fmt::format("N0_Rk,p,seis: the formula \"{}\" covers no embedment depth from {} mm to "
                                      "the member thickness {} mm",
                                      *formula, start, h));
}

double TCalcEN1992_4_Mech::GetNRkp0Seis(const TCalcDuebelEN1992_4_Mech& aDuebel) const {
  const std::string* formula = SeismicPullOutFormula(aDuebel);
  if (formula == nullptr || Trim(*formula).empty()) return 0;
  return TCalcFormula::NRkp0_seis(*formula, FEinschraubtiefe);
}

}  // namespace korvant
