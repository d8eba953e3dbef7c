// Stirrups of the column and of the base, and the splitting reinforcement behind head anchors:
// requirements the engineer details, compared across load cases by their Requirement.

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "catalog/ColumnDbProvider.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/column/ColumnCalc.h"
#include "design/column/ColumnCalcReinforcement.h"
#include "design/model/LengthValues.h"

namespace korvant {

namespace {

// Design yield stress of B500 stirrups.
constexpr double cStirrupFyd = 500.0 / 1.15;

double StirrupBarArea(double aPhi) { return std::numbers::pi / 4.0 * aPhi * aPhi; }

// Stirrup legs needed for aRequiredArea; 0 without a stirrup diameter, because legs of no
// area cannot be counted (the required area still stands as the requirement).
double StirrupLegsRequired(double aRequiredArea, double aLegArea) {
  return aLegArea > 0.0 ? aRequiredArea / aLegArea : 0.0;
}

// A leg count as an integer; far beyond any real count for absurd inputs, never an overflow.
int StirrupLegCount(double aLegs) { return static_cast<int>(std::min(aLegs, static_cast<double>(INT_MAX / 2))); }

TSurfaceRecord StirrupMm2(double aValue) { return TSurfaceRecord(aValue, TSurfaceUnit::su_mm2); }

// The proof pair of the column or the base: stirrup diameter and the two bar diameters that
// set the least horizontal stirrup area.
template <class TAsv, class TAsw>
void StirrupProofs(TCustomColumnCalcResult& aCase, double aPhiStirrup, double aPhiReinforcement,
                   double aPhiAnchorBar) {
  const double aStirrup = StirrupBarArea(aPhiStirrup);

  auto& asv = *aCase.ColumnReinforcement.New<TAsv>();
  asv.Ffyd = TStressRecord(cStirrupFyd, TStressUnit::su_N_mm2);
  const double ved = std::hypot(aCase.Loads.FForceX.GetValueIn(TForceUnit::fu_kN),
                                aCase.Loads.FForceY.GetValueIn(TForceUnit::fu_kN));
  asv.FVed = TForceRecord(ved, TForceUnit::fu_kN);
  asv.Fphi_stirrup = Millimetres(aPhiStirrup);
  asv.FA_stirrup = StirrupMm2(aStirrup);
  const double asvErf = std::fabs(ved * 1000.0 / cStirrupFyd);
  asv.FAsv_erf = StirrupMm2(asvErf);
  asv.FNsv_erf = StirrupLegsRequired(asvErf, aStirrup);
  asv.FNsv_gew = std::max(StirrupLegCount(std::ceil(asv.FNsv_erf)), 2);
  asv.FAsv_gew = StirrupMm2(aStirrup * asv.FNsv_gew);
  asv.FRequirement = asvErf;

  auto& asw = *aCase.ColumnReinforcement.New<TAsw>();
  asw.Ffyd = TStressRecord(cStirrupFyd, TStressUnit::su_N_mm2);
  asw.Fphi_Reinforcement = Millimetres(aPhiReinforcement);
  asw.Fphi_AnchorBar = Millimetres(aPhiAnchorBar);
  asw.Fphi_stirrup = Millimetres(aPhiStirrup);
  asw.FA_stirrup = StirrupMm2(aStirrup);
  double aswErf = std::max(StirrupBarArea(aPhiReinforcement), StirrupBarArea(aPhiAnchorBar));
  double maxForce = 0.0;
  for (const auto& steel : aCase.BendingResult.SteelResults()) {
    aswErf = std::max(std::fabs(aswErf), std::fabs(steel->Force * 1000.0 / cStirrupFyd));
    maxForce = std::max(maxForce, std::fabs(steel->Force));
  }
  asw.FAsw_erf = StirrupMm2(aswErf);
  asw.FMaxForce = TForceRecord(maxForce, TForceUnit::fu_kN);
  asw.FNsw_erf = StirrupLegsRequired(aswErf, aStirrup);
  // An even number of legs, at least two.
  const int legs = 2 * StirrupLegCount(std::ceil(asw.FNsw_erf / 2.0));
  asw.FNsw_gew = legs < 1 ? 2 : legs;
  asw.FAsw_gew = StirrupMm2(aStirrup * asw.FNsw_gew);
  asw.FRequirement = aswErf;
}

}  // namespace

void TColumnCalcReinforcement::CalcStirrupsColumn(TCustomColumnCalcResult& aCase) const {
  const TFixtureReinforcement& r = FPosition.FFixture.FReinforcement;
  StirrupProofs<TNachweisAsvColumn, TNachweisAswColumn>(aCase, InMm(r.FStirrupDiameter), InMm(r.FCornerDiameter),
                                                        FShoe ? FShoe->FrontBarDiameter() : 0.0);
}

void TColumnCalcReinforcement::CalcStirrupsBase(TCustomColumnCalcResult& aCase) const {
  const double thread = FShoe ? FShoe->ThreadSize() : 0.0;
  StirrupProofs<TNachweisAsvBase, TNachweisAswBase>(aCase, InMm(FPosition.FBase.FReinforcement.FStirrupDiameter),
                                                    thread, thread);
}

void TColumnCalcReinforcement::CalcSplittingReinforcement(TCustomColumnCalcResult& aCase) const {
  const TNachweisBolzen* bolts = aCase.ColumnShoeProofs.GetProof<TNachweisBolzen>();
  if (!bolts || !std::isfinite(bolts->FUtilisation)) return;
  auto& proof = static_cast<TNachweisSpaltZugBewehrung&>(
      *aCase.ColumnReinforcement.Add(std::make_unique<TNachweisSpaltZugBewehrung>(FPosition)));
  double nEdTot = 0.0;
  for (const auto& bolt : bolts->FList) {
    const double nedh = std::fabs(bolt->FNedh.GetValueIn(TForceUnit::fu_kN));
    if (nedh > 1e-6) nEdTot += nedh;
  }
  proof.FNEd_tot = TForceRecord(nEdTot, TForceUnit::fu_kN);
  const double fyd = proof.Ffykre.GetValueIn(TStressUnit::su_N_mm2) / proof.FGammaMsre;
  const double asreTot = nEdTot * 1000.0 * proof.Fk4 / fyd;
  proof.FAsre_tot = StirrupMm2(asreTot);
  // Without holes there are no bars and no bolt force to split.
  const double phiReq = proof.FAnzahl > 0 ? std::sqrt(4.0 * asreTot / (proof.FAnzahl * std::numbers::pi)) : 0.0;
  proof.FPhi_req = Millimetres(phiReq);
  // The next even millimetre, at least 6 mm.
  proof.FPhi_gew = Millimetres(std::max(6.0, 2.0 * std::ceil(phiReq / 2.0)));
  proof.FRequirement = asreTot;
}

void TColumnCalc::CalcStirrupsColumn(TCustomColumnCalcResult& aCase) const {
  Reinforcement().CalcStirrupsColumn(aCase);
}
void TColumnCalc::CalcStirrupsBase(TCustomColumnCalcResult& aCase) const {
  Reinforcement().CalcStirrupsBase(aCase);
}
void TColumnCalc::CalcSplittingReinforcement(TCustomColumnCalcResult& aCase) const {
  Reinforcement().CalcSplittingReinforcement(aCase);
}

}  // namespace korvant
