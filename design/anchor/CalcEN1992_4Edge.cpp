// Concrete edge failure of mechanical anchors: the rows of anchors in front of each edge, their
// geometry, shear and resistance (EN 1992-4 (7.40) to (7.48)), and the static, fire, seismic
// and fatigue proofs of a load combination.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include <fmt/format.h>

#include "catalog/CalcFormula.h"
#include "core/FloatCompare.h"
#include "core/KorvantAssert.h"
#include "core/TextUtils.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/proofs/NachweisClassesEdge.h"

namespace korvant {

namespace {

// Each variant of the edge proof enters through its CalcEdgeFailure method and runs through
// EdgeCalcRows, which splits the shear-loaded anchors of an edge set into rows by edge distance. A
// row first gets its geometry, which may end its proof there; then its shear is redistributed and
// the variant's completion runs. That completion sums the shear, builds the resistance from
// geometry and load angle, applies the variant's own factors and ends in EdgeCalcUtilisation. The
// order matters, because every step reads fields that earlier ones left in the record. The record
// passed along is the only state between the steps.
const char* const cEdgeZeroResistance = "Fehler: Nachweis Betonkantenbruch Widerstand = 0";

// The index comes from the edge's FP1 and FP2, so a member whose edges and points do not match
// stops here and not in the list access.
TPoint2D EdgeCalcMemberPoint(const TCalcParameterMember& aMember, int aIndex) {
  KORVANT_ASSERT(aIndex >= 0 && aIndex < aMember.FPoints.Count(), "Edge proof: edge point index out of range");
  return aMember.FPoints[aIndex]->AsPoint2D();
}

const TCalcDuebelEN1992_4_Mech& EdgeCalcAnchor(const TCalcEN1992_4_Mech& aCalc) {
  const TCalcDuebelEN1992_4_Mech* anchor = aCalc.Duebel();
  KORVANT_ASSERT(anchor != nullptr, "Edge proof: no calculation anchor");
  return *anchor;
}

// The record the caller keeps; fills V_Rd and η, or reports a zero resistance.
void EdgeCalcUtilisation(TCalcEN1992_4_Mech& aCalc, TCustomNachweisBetonkantenbruch& aNachweis, double aAction,
                         double aResistance, double aGamma, const std::string& aZeroMessage) {
  aNachweis.FNachweisGefuehrt = true;
  // A zero resistance or factor would make the capacity zero or undefined, and the next division
  // with it. The record still counts as performed; with η left at 0, the message is what tells the
  // user.
  if (IsZero(aResistance) || IsZero(aGamma)) {
    aNachweis.FEta = 0;
    aNachweis.FCapacity = 0;
    aCalc.ReportZeroResistance(aZeroMessage);
    return;
  }
  // η is a percentage, and the sign of the action is dropped. Action 30, resistance 90 and factor
  // 1.5 give a capacity of 60 and η = 50.
  aNachweis.FCapacity = aResistance / aGamma;
  aNachweis.FEta = std::fabs(aAction) * 100 / aNachweis.FCapacity;
}

// The common frame of the four variants: every row of every edge set, one record each; the
// decisive one is copied into the proof list.
template <class TRecord, class FComplete>
void EdgeCalcRows(TCalcEN1992_4_Mech& aCalc, TSchnittkraftList& aForces, FComplete aComplete) {
  KORVANT_ASSERT(aCalc.FCurNachweisList != nullptr && aCalc.FCurrentBetonkantenList != nullptr,
                 "Edge proof: the run has no proof lists");
  TNachweisList working(false);
  for (const auto& set : aForces.FItems) {
    if (set->FSKType.FSKNachweisType != TSKNachweisType::skEdge) continue;
    // Read from the whole set before the shear filter, so all rows of one edge carry the same
    // text.
    const std::string vollTragende = set->GetDuebelVolltragendIndicesAsString();
    const auto shear = TCustomCalc::GetShearAnchors(*set);
    // An edge without shear-loaded anchors has no row to prove.
    if (shear->Count() == 0) continue;
    TSchnittkraftList rows;
    aCalc.GroupByEdgeDistance(*shear, rows);
    for (const auto& row : rows.FItems) {
      auto record = std::make_unique<TRecord>();
      record->FVollTragendeDuebel = vollTragende;
      aCalc.CalcEdgeRowGeometry(*row, *record);
      // The geometry step clears the flag when the row needs no edge proof. Such a record is
      // dropped here and appears in neither list.
      if (!record->FNachweisGefuehrt) continue;
      // Has to run before aComplete, because the completion sums the edge shear components of the
      // row's anchors. The last argument tells whether the edge has more than one row.
      TCustomCalc::RedistributeEdgeShear(*shear, *row, rows.Count() > 1);
      // Set here for all variants, since the fire and fatigue completions do not set it
      // themselves.
      record->FEdgeIndex = row->FSKType.FEdgeIndex;
      aComplete(*row, *record);
      // The raw pointer must be taken before the move in the next line, which leaves record null.
      // FCurrentBetonkantenList then holds every proved row, while the working list serves only to
      // find the decisive one.
      working.Add(record.get());
      aCalc.FCurrentBetonkantenList->Add(std::move(record));
    }
  }
  // When no row was proved, the proof list gets no entry, and the access to the last element below
  // would be out of range.
  if (working.Count() == 0) return;
  working.Sort(TNachweisComparer());
  // The last record after sorting is the decisive one. It is cloned because the original stays in
  // FCurrentBetonkantenList.
  aCalc.FCurNachweisList->Add(working[working.Count() - 1]->Clone());
}

}  // namespace

// ---- row operations ----

void TCalcEN1992_4_Mech::CalcEdgeRowGeometry(const TSchnittkraefte& aRow, TCustomNachweisBetonkantenbruch& aNachweis) {
  const TCalcParameterMember& member = BetonParameter().FGeometry.FMember;
  const int edgeIndex = aRow.FSKType.FEdgeIndex;
  KORVANT_ASSERT(edgeIndex >= 0 && edgeIndex < member.FEdges.Count(), "Edge proof: edge index out of range");
  const TCalcEdge& edge = *member.FEdges[edgeIndex];
  const double length = EdgeCalcMemberPoint(member, edge.FP1).Distance(EdgeCalcMemberPoint(member, edge.FP2));

  double c1 = 0;
  // The largest edge distance in the row counts. Starting from 0 means that an empty row yields c1
  // = 0, which CalcEdgeResistance turns into a zero resistance.
  for (const auto& item : aRow.FItems) c1 = std::max(c1, item->FAbstandRand);
  aNachweis.FMassgebendeDuebel = aRow.GetDuebelIndicesAsString();
  aNachweis.Fdnom = GetDnom();
  aNachweis.FNachweisGefuehrt = true;

  double c21 = 0, c22 = 0;
  bool narrow = false;
  // The call also fills c21, c22 and narrow, so it must precede their use below. The division by
  // 100 matches the 0.045 in FAcv0, which is 4.5 / 100, so the scale cancels in the ratio of the
  // two areas.
  aNachweis.FAcv = Calc_Acv_Betonkantenbruch(aRow, length, c21, c22, narrow) / 100;
  aNachweis.FIsSchmalesBauteil = narrow;

  // EN 1992-4 7.2.2.5: a small row far from every edge needs no edge proof.
  const double m = std::min({c1, c21, c22});
  // Both limits must be met, and equality is enough. With FEinschraubtiefe = 80 and Fdnom = 12
  // they are 800 and 720, so the smallest of c1, c21 and c22 has to reach 800. Five or more
  // anchors are proved at any distance.
  if (aRow.Count() <= 4 && CompareValue(m, 10 * FEinschraubtiefe) >= 0 && CompareValue(m, 60 * aNachweis.Fdnom) >= 0) {
    aNachweis.FNachweisGefuehrt = false;
    aNachweis.FEta = 0;
    return;
  }
  aNachweis.Fc1 = c1;
  // Fc1 keeps the real edge distance for the record, while Fc1_ is the value the resistance is
  // computed with. They differ only for a narrow member.
  aNachweis.Fc1_ = c1;
  if (narrow) {
    // Narrow thin member: the failure body is bounded by both corners and the thickness.
    const double h = member.FThickness;
    const double s2max = GetMaxHullSpacing(aRow, c1);
    // For c21 = 150, c22 = 120, h = 180 and s2max = 240 the three terms are 100, 120 and 80, so
    // Fc1_ becomes 120.
    aNachweis.Fc1_ = std::max({std::max(c21, c22) / 1.5, h / 1.5, s2max / 3});
  }
  aNachweis.Fc2 = std::min(c21, c22);
}

void TCalcEN1992_4_Mech::CalcEdgeRowShear(const TSchnittkraefte& aRow, TCustomNachweisBetonkantenbruch& aNachweis) {
  // The sums are signed, so opposite components within a row cancel before the angle and the
  // resultant are formed.
  double senk = 0, par = 0;
  for (const auto& item : aRow.FItems) {
    senk += item->FVsenkRand;
    par += item->FVparRand;
  }
  // In a pair whose perpendicular sum is positive, the first anchor with no positive share is
  // recorded. Shares of 8 and -2 sum to 6, so the second anchor is noted.
  if (aRow.Count() == 2 && senk > 0) {
    for (const auto& item : aRow.FItems)
      if (item->FVsenkRand <= 0) {
        aNachweis.FNumberOfAlternatingLoadAnchor = item->FDuebelIndex;
        break;
      }
  }
  // The angle is in radians, measured from the perpendicular to the edge; a zero perpendicular sum
  // gives π/2 instead of a division by zero. For par = 3 and senk = 4 it is about 0.64, and FVsd
  // is 5.
  aNachweis.FalphaV = IsZero(senk) ? std::numbers::pi / 2 : std::atan(std::fabs(par) / senk);
  aNachweis.FVsd = std::hypot(par, senk);
}

double TCalcEN1992_4_Mech::CalcPsiEcV(const TSchnittkraefte& aRow, TCustomNachweisBetonkantenbruch& aNachweis,
                                      double aC) {
  // Reset first, so that the early returns below leave an eccentricity of 0 together with the
  // factor 1.
  aNachweis.FeV = 0;
  const int n = aRow.Count();
  if (n == 0) return 1;
  // x across the edge (−edge distance), y along it.
  double senk = 0, par = 0, sumC = 0, sumP = 0, parMoment = 0, senkMoment = 0;
  for (const auto& item : aRow.FItems) {
    senk += item->FVsenkRand;
    par += item->FVparRand;
    sumC += item->FAbstandRand;
    sumP += item->FAbstandP1;
    parMoment += item->FVparRand * item->FAbstandRand;
    senkMoment += item->FVsenkRand * item->FAbstandP1;
  }
  const double xCentroid = -sumC / n;
  const double yCentroid = sumP / n;
  const double xV = IsZero(par) ? 0 : -parMoment / par;
  const double yV = IsZero(senk) ? 0 : senkMoment / senk;
  // Moment of the row's shear about the centroid of its anchors. Two anchors at y = 0 and 200 with
  // perpendicular shear 6 and 2 have yCentroid = 100 and yV = 50, so the moment is 8 * 50 = 400.
  const double moment = senk * (yCentroid - yV) - par * (xCentroid - xV);
  // This also covers a row without any shear, where the resultant in the next division would be
  // zero.
  if (IsZero(moment)) return 1;
  const double eV = std::fabs(moment) / std::hypot(senk, par);
  aNachweis.FeV = eV;
  // Continuing the example, eV = 400 / 8 = 50, and aC = 100 gives 1 / (1 + 100 / 300) = 0.75. The
  // factor never exceeds 1, because eV is an absolute value.
  return 1 / (1 + 2 * eV / (3 * aC));
}

void TCalcEN1992_4_Mech::CalcEdgeResistance(const TSchnittkraefte& aRow, TCustomNachweisBetonkantenbruch& aNachweis,
                                            double aC, double aK9) {
  aNachweis.Fk1 = aK9;
  aNachweis.Fh = BetonParameter().FGeometry.FMember.FThickness;
  if (CompareValue(aC, 0.0) <= 0 || CompareValue(aNachweis.Fh, 0.0) <= 0) {
    // An anchor on the edge, or a member without thickness, has no edge resistance: the proof
    // reports a zero resistance instead of dividing by zero.
    aNachweis.FVrkc0 = 0;
    // The area and ψ fields are not computed on this path. EdgeCalcUtilisation later sees the zero
    // and reports it.
    aNachweis.FVrkc = 0;
    return;
  }
  CalcVRkc0(aNachweis, aK9, aC);
  aNachweis.FAcv0 = 0.045 * aC * aC;
  // Reduces the resistance near a corner and reaches 1 once Fc2 is at least 1.5 * aC. Fc2 = 90
  // with aC = 100 gives 0.7 + 0.3 * 0.6 = 0.88.
  aNachweis.FPsisv = std::min(1.0, 0.7 + 0.3 * aNachweis.Fc2 / (1.5 * aC));
  // Rises above 1 only when the member is thinner than 1.5 * aC: aC = 120 and h = 80 give √2.25 =
  // 1.5.
  aNachweis.FPsihv = std::max(1.0, std::sqrt(1.5 * aC / aNachweis.Fh));
  // FalphaV comes from CalcEdgeRowShear, which therefore has to run before this method.
  aNachweis.FPsiav = GetPsiAlphaV(aNachweis.FalphaV);
  aNachweis.FPsirev = GetPsiReV(aC);
  aNachweis.FPsiecv = CalcPsiEcV(aRow, aNachweis, aC);
  // A_c,V stays the area of the anchors' own edge distances, also for a narrow member.
  aNachweis.FVrkc = aNachweis.FVrkc0 * aNachweis.FAcv / aNachweis.FAcv0 * aNachweis.FPsisv * aNachweis.FPsihv *
                    aNachweis.FPsiav * aNachweis.FPsiecv * aNachweis.FPsirev;
}

// ---- the four proofs of one row ----

void TCalcEN1992_4_Mech::CalcEdgeStatic(const TSchnittkraefte& aRow, TNachweisBetonkantenbruchEN1992_4_Mech& aNachweis,
                                        double aC) {
  CalcEdgeRowShear(aRow, aNachweis);
  // Every concrete type other than btUngerissen takes the cracked k9.
  CalcEdgeResistance(aRow, aNachweis, aC, GetKEdge(BetonParameter().FConcrete.FTyp != TBetonType::btUngerissen));
  TConcreteGamma gamma;
  GetGammaMcV(gamma);
  aNachweis.FGammaInst = gamma.GammaInst;
  aNachweis.FGammac = gamma.GammaC;
  aNachweis.FGammaMc = gamma.GammaM;
  aNachweis.FIsCalcedGammaMcV = gamma.IsCalced;
  aNachweis.FEdgeIndex = aRow.FSKType.FEdgeIndex;
  EdgeCalcUtilisation(*this, aNachweis, aNachweis.FVsd, aNachweis.FVrkc, aNachweis.FGammaMc, cEdgeZeroResistance);
}

void TCalcEN1992_4_Mech::CalcEdgeFire(const TSchnittkraefte& aRow, TNachweisBetonkantenbruchFireEN1992_4_Mech& aNachweis,
                                      double aC) {
  CalcEdgeRowShear(aRow, aNachweis);
  // Under fire the concrete counts as cracked.
  CalcEdgeResistance(aRow, aNachweis, aC, GetKEdge(true));
  // The comparison relies on the order of the enumerators: whatever is declared after fwtR90 takes
  // the lower factor. A basic resistance of 40 becomes 8 instead of 10.
  const bool r120 = EN1992Parameter().FBelastung.FFire.FFeuerwiderstandsklasse > TFeuerwiderstandsklasseType::fwtR90;
  aNachweis.FVrkc0fi = aNachweis.FVrkc0 * (r120 ? 0.20 : 0.25);
  // Replaces the FVrkc that CalcEdgeResistance stored, now built on the fire value. The test on
  // FAcv0 covers the path where that method returned before setting the area.
  aNachweis.FVrkc = IsZero(aNachweis.FAcv0) ? 0.0
                                             : aNachweis.FVrkc0fi * aNachweis.FAcv / aNachweis.FAcv0 * aNachweis.FPsisv *
                                                   aNachweis.FPsihv * aNachweis.FPsiav * aNachweis.FPsiecv *
                                                   aNachweis.FPsirev;
  aNachweis.FfwtR120 = r120;
  aNachweis.FGammaMc = 1.0;
  EdgeCalcUtilisation(*this, aNachweis, aNachweis.FVsd, aNachweis.FVrkc, aNachweis.FGammaMc, cEdgeZeroResistance);
}

void TCalcEN1992_4_Mech::CalcEdgeSeismic(const TSchnittkraefte& aRow,
                                         TNachweisBetonkantenbruchSeismicEN1992_4_Mech& aNachweis, double aC,
                                         const std::string& aZeroMessage) {
  CalcEdgeRowShear(aRow, aNachweis);
  CalcEdgeResistance(aRow, aNachweis, aC, GetKEdge(BetonParameter().FConcrete.FTyp != TBetonType::btUngerissen));
  TConcreteGamma gamma;
  GetGammaMcV(gamma);
  aNachweis.FGammaInst = gamma.GammaInst;
  aNachweis.FGammac = gamma.GammaC;
  aNachweis.FGammaMc = gamma.GammaM;
  aNachweis.FIsCalcedGammaMc = gamma.IsCalced;
  aNachweis.FEdgeIndex = aRow.FSKType.FEdgeIndex;

  aNachweis.FIsC2 = false;
  aNachweis.FAlphaGap = GetAlphaGap(TNachweisKind::nkBetonkantenbruchSeismicEN1992_4_Mech);
  aNachweis.FAlphaSeis = GetAlphaSeis(TNachweisKind::nkBetonkantenbruchSeismicEN1992_4_Mech);
  // With a gap factor of 0.5, a seismic factor of 0.85 and FVrkc = 40 this is 17. It stays the
  // governing value unless the C2 branch reduces it further.
  aNachweis.FVrkceq = aNachweis.FAlphaGap * aNachweis.FAlphaSeis * aNachweis.FVrkc;
  aNachweis.FVRkcred = aNachweis.FVrkceq;
  if (EN1992Parameter().FBelastung.FSeismic.FLeistungskategorie == TErdbebenLeistungskategorieType::elktC2) {
    aNachweis.FIsC2 = true;
    // An exception from evaluating this formula leaves EdgeCalcRows as well, so the decisive row
    // is not added to the proof list, although rows finished earlier are already in
    // FCurrentBetonkantenList.
    const std::string& formula = EdgeCalcAnchor(*this).Seismic().FDeltaVSeis_C2;
    // Without an approval displacement there is nothing to reduce by.
    aNachweis.FDeltaVSeis = Trim(formula).empty() ? 0.0 : TCalcFormula::DeltaV_seis(formula, FEinschraubtiefe);
    aNachweis.FDeltaVReq = GetSeismicDisplacementLimitV(aNachweis.FDeltaVSeis);
    // Scales the resistance down in proportion when the displacement exceeds the limit: a limit of
    // 3 against 5 turns 17 into 10.2. A displacement of 0 does not get here with a limit of 0 or
    // more, so the divisor is not zero.
    if (CompareValue(aNachweis.FDeltaVReq, aNachweis.FDeltaVSeis) < 0)
      aNachweis.FVRkcred = aNachweis.FVrkceq * aNachweis.FDeltaVReq / aNachweis.FDeltaVSeis;
  }
  EdgeCalcUtilisation(*this, aNachweis, aNachweis.FVsd, aNachweis.FVRkcred, aNachweis.FGammaMc, aZeroMessage);
}

void TCalcEN1992_4_Mech::CalcEdgeFatigue(const TSchnittkraefte& aRow,
                                         TNachweisBetonkantenbruchDynamicEN1992_4_Mech& aNachweis, double aC) {
  CalcEdgeRowShear(aRow, aNachweis);
  CalcEdgeResistance(aRow, aNachweis, aC, GetKEdge(BetonParameter().FConcrete.FTyp != TBetonType::btUngerissen));
  const TFatiqueEN1992_4_Mech& fatigue = EdgeCalcAnchor(*this).Fatique();
  // The row's whole resultant shear is taken as the fatigue load range.
  aNachweis.FDeltaVek = aNachweis.FVsd;
  aNachweis.FGammaFfat = GetGammaFfat();
  aNachweis.FGammaMc = fatigue.FGammaMcVfat;
  aNachweis.FFactorVRkc = fatigue.FFactor_DeltaVRkc0;
  aNachweis.FDeltaVRkc = aNachweis.FFactorVRkc * aNachweis.FVrkc;
  // The load factor goes on the action, the material factor on the resistance. Range 10 with load
  // factor 1.2 against 30 / 1.5 = 20 gives η = 60.
  EdgeCalcUtilisation(*this, aNachweis, aNachweis.FGammaFfat * aNachweis.FDeltaVek, aNachweis.FDeltaVRkc,
                      aNachweis.FGammaMc, cEdgeZeroResistance);
}

void TCalcEN1992_4_Mech::CalcEdgeProof(const TSchnittkraefte& aRow, TNachweisBetonkantenbruchEN1992_4_Mech& aNachweis) {
  // Fc1_ is set by CalcEdgeRowGeometry, so the record must have passed through it first.
  CalcEdgeStatic(aRow, aNachweis, aNachweis.Fc1_);
}

void TCalcEN1992_4_Mech::CalcEdgeProofSeismic(const TSchnittkraefte& aRow,
                                              TNachweisBetonkantenbruchSeismicEN1992_4_Mech& aNachweis) {
  CalcEdgeSeismic(aRow, aNachweis, aNachweis.Fc1_, cEdgeZeroResistance);
}

// ---- the four variants of a combination ----

void TCalcEN1992_4_Mech::CalcEdgeFailure(TSchnittkraftList& aForces) {
  EdgeCalcRows<TNachweisBetonkantenbruchEN1992_4_Mech>(
      *this, aForces, [this](const TSchnittkraefte& aRow, auto& aNachweis) { CalcEdgeProof(aRow, aNachweis); });
}

void TCalcEN1992_4_Mech::CalcEdgeFailureFire(TSchnittkraftList& aForces) {
  EdgeCalcRows<TNachweisBetonkantenbruchFireEN1992_4_Mech>(
      *this, aForces,
      [this](const TSchnittkraefte& aRow, auto& aNachweis) { CalcEdgeFire(aRow, aNachweis, aNachweis.Fc1_); });
}

void TCalcEN1992_4_Mech::CalcEdgeFailureSeismic(TSchnittkraftList& aForces) {
  EdgeCalcRows<TNachweisBetonkantenbruchSeismicEN1992_4_Mech>(
      *this, aForces, [this](const TSchnittkraefte& aRow, auto& aNachweis) { CalcEdgeProofSeismic(aRow, aNachweis); });
}

void TCalcEN1992_4_Mech::CalcEdgeFailureFatigue(TSchnittkraftList& aForces) {
  EdgeCalcRows<TNachweisBetonkantenbruchDynamicEN1992_4_Mech>(
      *this, aForces,
      [this](const TSchnittkraefte& aRow, auto& aNachweis) { CalcEdgeFatigue(aRow, aNachweis, aNachweis.Fc1_); });
}

}  // namespace korvant
