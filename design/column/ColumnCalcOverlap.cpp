// Lap lengths of EN 1992-1-1 8.7.3: the shoe's front bars with the column's corner bars, and
// for bonded anchor bars the anchor bars with themselves in the foundation, which must also
// fit into the foundation's depth. The German national annex sets its own α5 and α6.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "catalog/ColumnDbProvider.h"
#include "core/FormatText.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/column/ColumnCalcAnchorParameters.h"
#include "design/column/ColumnCalc.h"
#include "design/column/ColumnCalcReinforcement.h"
#include "design/model/ConcreteClassValues.h"
#include "design/model/LengthValues.h"
#include "persist/TranslationProvider.h"

namespace korvant {

namespace {

// Lengths and stresses are compared in the unit the engineer sees, with this tolerance.
constexpr double cOverlapTolerance = 1e-6;

// The design yield stress the laps take, a fixed value of the program (not exactly 500 / 1.15).
constexpr double cOverlapFyd = 434.8451086956522;

double OverlapDisplayLength(double aMm) { return MmToDisplayLength(aMm); }
double OverlapDisplayStress(double aNmm2) {
  return TStressRecord(aNmm2, TStressUnit::su_N_mm2).GetValueInGlobalUnit();
}

// η1 of 8.4.2(2): 1.0 in good bond; a poor or unstated bond condition takes 0.7, the cautious
// value, so that f_bd never vanishes.
double OverlapEta1(TBondConditionType aBond) { return aBond == TBondConditionType::good ? 1.0 : 0.7; }

// η2 of 8.4.2(2) for bars thicker than 32 mm.
double OverlapEta2(double aPhi) { return aPhi > 32.0 + cOverlapTolerance ? (132.0 - aPhi) / 100.0 : 1.0; }

double OverlapBarArea(double aPhi) { return std::numbers::pi / 4.0 * aPhi * aPhi; }

// σ_sd of a bar of aArea carrying aForce (N); a bar of no area carries nothing.
double OverlapStress(double aForceN, double aArea) { return aArea > 0.0 ? aForceN / aArea : 0.0; }

TStressRecord OverlapNmm2(double aValue) { return TStressRecord(aValue, TStressUnit::su_N_mm2); }

// The values of one bar of a lap.
struct TOverlapBar {
  double Phi = 0, Eta2 = 0, Fbd = 0, Area = 0, SigmaSd = 0, Lbrqd = 0, LbrqdFyd = 0, Alpha5 = 0, Alpha6 = 0,
         L0min = 0, L0 = 0;
};

// Basic anchorage lengths, minimum lap and lap length of one bar; α5 and α6 already set, the
// bond strength positive.
void OverlapLengths(TOverlapBar& aBar, double aAlpha1, double aAlpha3) {
  aBar.Lbrqd = std::fabs(aBar.Phi / 4.0 * aBar.SigmaSd / aBar.Fbd);
  aBar.LbrqdFyd = std::fabs(aBar.Phi / 4.0 * cOverlapFyd / aBar.Fbd);
  aBar.L0min = std::max({0.3 * aAlpha1 * aBar.Alpha6 * aBar.LbrqdFyd, 15.0 * aBar.Phi, 200.0});
  aBar.L0 = std::max(aAlpha1 * aAlpha3 * aBar.Alpha5 * aBar.Alpha6 * aBar.Lbrqd, aBar.L0min);
}

// Writes the shared values and both bars into an item.
void OverlapStoreItem(TNachweisOverlapJointItem& aItem, const TOverlapBar& aBar, const TOverlapBar& aAnchorBar) {
  aItem.Ffyd = OverlapNmm2(cOverlapFyd);
  aItem.FAlpha1 = 1.0;
  aItem.FAlpha3 = 1.0;
  aItem.Fphi_Reinforcement = Millimetres(aBar.Phi);
  aItem.Feta2_Reinforcement = aBar.Eta2;
  aItem.Ffbd_Reinforcement = OverlapNmm2(aBar.Fbd);
  aItem.FA_Reinforcement = TSurfaceRecord(aBar.Area, TSurfaceUnit::su_mm2);
  aItem.FSigma_sd_Reinforcement = OverlapNmm2(aBar.SigmaSd);
  aItem.Fl_brqd_Reinforcement = Millimetres(aBar.Lbrqd);
  aItem.Fl_brqd_Reinforcement_l0min = Millimetres(aBar.LbrqdFyd);
  aItem.FAlpha5_Reinforcement = aBar.Alpha5;
  aItem.FAlpha6_Reinforcement = aBar.Alpha6;
  aItem.FL0min_Reinforcement = Millimetres(aBar.L0min);
  aItem.FL0_Reinforcement = Millimetres(aBar.L0);
  aItem.Fphi_AnchorBar = Millimetres(aAnchorBar.Phi);
  aItem.Feta2_AnchorBar = aAnchorBar.Eta2;
  aItem.Ffbd_AnchorBar = OverlapNmm2(aAnchorBar.Fbd);
  aItem.FA_AnchorBar = TSurfaceRecord(aAnchorBar.Area, TSurfaceUnit::su_mm2);
  aItem.FSigma_sd_AnchorBar = OverlapNmm2(aAnchorBar.SigmaSd);
  aItem.Fl_brqd_AnchorBar = Millimetres(aAnchorBar.Lbrqd);
  aItem.Fl_brqd_AnchorBar_l0min = Millimetres(aAnchorBar.LbrqdFyd);
  aItem.FAlpha5_AnchorBar = aAnchorBar.Alpha5;
  aItem.FAlpha6_AnchorBar = aAnchorBar.Alpha6;
  aItem.Fl0min_AnchorBar = Millimetres(aAnchorBar.L0min);
  aItem.FL0_AnchorBar = Millimetres(aAnchorBar.L0);
}

const TNachweisBolzen* OverlapBoltProof(const TCustomColumnCalcResult& aCase) {
  const TNachweisBolzen* bolts = aCase.ColumnShoeProofs.GetProof<TNachweisBolzen>();
  return bolts && std::isfinite(bolts->FUtilisation) ? bolts : nullptr;
}

// f_ctd for bond (f_ctk,0.05 held at C60/75 above it) of a concrete; 0 for a concrete without
// strength class, which the steps refuse.
double OverlapFctd(const TConcreteMaterial& aConcrete) {
  const double fck = aConcrete.fck_cyl().GetValueIn(TStressUnit::su_N_mm2);
  return fck > 0.0 ? TConcreteClassValues::fctdBond(fck, 1.5) : 0.0;
}

}  // namespace

double TColumnCalcReinforcement::Alpha5ByDistance(double aPhi, double aMinSpacing, double aCover) const {
  if (FPosition.FDesignStandard != TDesignStandardType::EN1992_DEU) return 1.0;
  const double tenPhi = OverlapDisplayLength(10.0 * aPhi);
  if (OverlapDisplayLength(aCover) < tenPhi - cOverlapTolerance) return 1.0;
  return OverlapDisplayLength(aMinSpacing) > tenPhi + cOverlapTolerance ? 2.0 / 3.0 : 1.0;
}

double TColumnCalcReinforcement::Alpha5AtHole(double aPhi, double aMinSpacing, const TPoint2D& aHole) const {
  if (FPosition.FDesignStandard != TDesignStandardType::EN1992_DEU) return 1.0;
  // The edge distance comes in the display unit already; +∞ without a real edge.
  return Alpha5ByDistance(aPhi, aMinSpacing, DisplayLengthToMm(FPosition.GetEdgeDistAnchor(aHole)));
}

double TColumnCalcReinforcement::Alpha6(double aPhi, double aSigmaSd) const {
  if (FPosition.FDesignStandard != TDesignStandardType::EN1992_DEU) return 1.5;
  if (OverlapDisplayStress(aSigmaSd) <= cOverlapTolerance) return 1.0;  // compression
  return aPhi < 16.0 - cOverlapTolerance ? 1.4 : 2.0;
}

void TColumnCalcReinforcement::CalcOverlapJointColumn(TCustomColumnCalcResult& aCase) const {
  const TNachweisBolzen* bolts = OverlapBoltProof(aCase);
  if (!bolts) return;
  const TFixtureReinforcement& r = FPosition.FFixture.FReinforcement;
  const double fctd = OverlapFctd(FPosition.FFixture.FConcrete);
  if (fctd <= 0.0) {
    aCase.LocalPlausibilities.AddError(GetResText("TResColumn.BondStrengthUnknown"));
    return;
  }
  const double eta1 = OverlapEta1(r.FStirrupBond);
  auto& proof = *aCase.ColumnReinforcement.New<TNachweisOverlapJointColumn>();
  for (const auto& bolt : bolts->FList) {
    auto& item = *proof.FList.Add(std::make_unique<TNachweisOverlapJointItem>());
    const double nEdh = bolt->FNedh.GetValueIn(TForceUnit::fu_kN);
    TOverlapBar bar, anchorBar;
    bar.Phi = InMm(r.FCornerDiameter);
    anchorBar.Phi = FShoe ? FShoe->FrontBarDiameter() : 0.0;
    // The shoe's front bars come in pairs: each anchor bar carries half the bolt force.
    const double forces[2] = {nEdh * 1000.0, 0.5 * nEdh * 1000.0};
    int index = 0;
    for (TOverlapBar* b : {&bar, &anchorBar}) {
      b->Eta2 = OverlapEta2(b->Phi);
      b->Fbd = 2.25 * eta1 * b->Eta2 * fctd;
      b->Area = OverlapBarArea(b->Phi);
      b->SigmaSd = OverlapStress(forces[index++], b->Area);
      b->Alpha5 = Alpha5ByDistance(b->Phi, bolt->FMinSpaceToAnother, InMm(r.FCover));
      b->Alpha6 = Alpha6(b->Phi, b->SigmaSd);
      OverlapLengths(*b, 1.0, 1.0);
    }
    OverlapStoreItem(item, bar, anchorBar);
    item.Feta1 = eta1;
    item.Ffck = FPosition.FFixture.FConcrete.fck_cyl();
    item.Ffctd = OverlapNmm2(fctd);
    item.FNEdh = TForceRecord(nEdh, TForceUnit::fu_kN);
    item.FMinCover = r.FCover;
    item.FMinSpaceToAnother = Millimetres(bolt->FMinSpaceToAnother);
  }
  proof.FRequirement = InMm(proof.l0());
}

void TColumnCalcReinforcement::CalcOverlapJointBase(TCustomColumnCalcResult& aCase) const {
  const TNachweisBolzen* bolts = OverlapBoltProof(aCase);
  if (!bolts) return;
  // The family name tells the number and the size of the anchor bars; without them there is
  // no bar stress and no lap to prove.
  const int nRebar = GetAnchorFamilyNumber(FAnchor);
  const double phi = GetAnchorBarDiameter(FAnchor);
  if (nRebar <= 0 || phi <= 0.0) {
    aCase.LocalPlausibilities.AddError(GetResText("TResColumn.AnchorBarsUnknown"));
    return;
  }
  const TAnchorParameterBase& base = FPosition.FBase;
  const double fctd = OverlapFctd(base.FConcrete);
  if (fctd <= 0.0) {
    aCase.LocalPlausibilities.AddError(GetResText("TResColumn.BondStrengthUnknown"));
    return;
  }
  const double eta1 = OverlapEta1(base.FReinforcement.FStirrupBond);
  const auto& holes = FPosition.FFixture.FHoles;
  auto& proof = *aCase.ColumnReinforcement.New<TNachweisOverlapJointBase>();
  for (std::size_t i = 0; i < bolts->FList.size() && i < holes.size(); ++i) {
    const TNachweisBolzenItem& bolt = *bolts->FList[i];
    auto& item = *proof.FList.Add(std::make_unique<TNachweisOverlapJointItem>());
    const double nEdh = std::fabs(bolt.FNedh.GetValueIn(TForceUnit::fu_kN));
    TOverlapBar bar;
    bar.Phi = phi;
    bar.Eta2 = OverlapEta2(phi);
    bar.Fbd = 2.25 * eta1 * bar.Eta2 * fctd;
    bar.Area = OverlapBarArea(phi);
    bar.SigmaSd = nEdh * 1000.0 / nRebar / bar.Area;
    bar.Alpha5 = Alpha5AtHole(phi, bolt.FMinSpaceToAnother, holes[i]->AsPoint2D());
    bar.Alpha6 = Alpha6(phi, bar.SigmaSd);
    OverlapLengths(bar, 1.0, 1.0);
    OverlapStoreItem(item, bar, bar);
    item.Feta1 = eta1;
    item.Ffck = base.FConcrete.fck_cyl();
    item.Ffctd = OverlapNmm2(fctd);
    item.FNEdh = TForceRecord(nEdh, TForceUnit::fu_kN);
    item.FnRebar = static_cast<std::uint8_t>(nRebar);
    item.FMinSpaceToAnother = Millimetres(bolt.FMinSpaceToAnother);
  }
  const double l0 = InMm(proof.l0());
  proof.FRequirement = l0;

  const TBaseReinforcement& r = base.FReinforcement;
  const TLengthRecord needed = Millimetres(l0 + InMm(r.FCoverTop) + InMm(r.FCoverBottom));
  const TLengthRecord available = base.TotalThickness();
  if (needed.GetValueInGlobalUnit() > available.GetValueInGlobalUnit() + cOverlapTolerance)
    aCase.LocalPlausibilities.AddError(Format(GetResText("TResColumn.OberlapLengthTooLongForFoundation"),
                                              {needed.AsString(true, true, false), available.AsString(true, true, false)}));
}

void TColumnCalc::CalcOverlapJointColumn(TCustomColumnCalcResult& aCase) const {
  Reinforcement().CalcOverlapJointColumn(aCase);
}
void TColumnCalc::CalcOverlapJointBase(TCustomColumnCalcResult& aCase) const {
  Reinforcement().CalcOverlapJointBase(aCase);
}

}  // namespace korvant
