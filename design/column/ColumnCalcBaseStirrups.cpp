// The base stirrups as supplementary reinforcement of head anchors: whether they reach far
// enough into the concrete cone to count, their anchorage per bolt and the length they need in
// the member, then the proofs of their steel and their bond.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "catalog/CalcFormula.h"
#include "core/FormatText.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/column/ColumnCalc.h"
#include "design/column/ColumnCalcReinforcement.h"
#include "design/model/LengthValues.h"
#include "persist/TranslationProvider.h"

namespace korvant {

namespace {

// One absolute tolerance serves three quantities: lengths in display units, utilisations in per
// cent and the bolt force FNedh in kN. It keeps rounding from turning a value that lies exactly on
// its limit into a failure.
constexpr double cBaseStirrupTolerance = 1e-6;

// The stirrups' share of the depth of the member: thickness without top and bottom cover, mm.
double BaseStirrupAvailableDepth(const TAnchorParameterBase& aBase) {
  return InMm(aBase.TotalThickness()) - InMm(aBase.FReinforcement.FCoverTop) - InMm(aBase.FReinforcement.FCoverBottom);
}

// a > b beyond the tolerance, both lengths in mm compared in the unit the engineer sees.
bool BaseStirrupLonger(double aMm, double bMm) {
  return MmToDisplayLength(aMm) > MmToDisplayLength(bMm) + cBaseStirrupTolerance;
}

std::string BaseStirrupLengthText(double aMm) { return Millimetres(aMm).AsString(true, true, false); }

// The utilisation in per cent of a load on a resistance: +∞ when a load meets no resistance.
double BaseStirrupUtilisation(double aLoad, double aResistance) {
  // The zero load is tested first, so no load on no resistance gives 0 and not infinity or NaN.
  // The sign of the load does not matter: 50 or -50 on a resistance of 200 gives 25 %.
  if (aLoad == 0.0) return 0.0;
  if (aResistance == 0.0) return std::numeric_limits<double>::infinity();
  return std::fabs(aLoad / aResistance) * 100.0;
}

// Returns null when the bolt proof is absent and also when its utilisation is not finite. The
// callers then skip whatever depends on bolt forces and add no steel or bond proof.
const TNachweisBolzen* BaseStirrupBoltProof(const TCustomColumnCalcResult& aCase) {
  const TNachweisBolzen* bolts = aCase.ColumnShoeProofs.GetProof<TNachweisBolzen>();
  return bolts && std::isfinite(bolts->FUtilisation) ? bolts : nullptr;
}

std::string BaseStirrupSuffix(const TCustomColumnCalcResult& aCase) {
  return dynamic_cast<const TColumnCalcResultS1*>(&aCase) ? " (S1)" : " (S2)";
}

}  // namespace

// Reads the bolt, concrete cone and punching proofs from the case, so these must have been added
// before. The steel and bond steps in turn read FCountre and Fl1 from the proof added here and
// must follow it. The proof is added even if the stirrups turn out not to count; without an anchor
// there is none.
void TColumnCalcReinforcement::CalcBaseStirrup(TCustomColumnCalcResult& aCase) const {
  if (!FAnchor) return;
  const std::string suffix = BaseStirrupSuffix(aCase);
  auto& proof = static_cast<TNachweisBaseStirrup&>(
      *aCase.ColumnReinforcement.Add(std::make_unique<TNachweisBaseStirrup>(FPosition)));
  // A base concrete without strength class has no bond strength: no anchorage length can be
  // derived from it (the bond proof then fails on its zero resistance).
  if (!(proof.Ffbd.GetValueIn(TStressUnit::su_N_mm2) > 0.0)) proof.Flbrqd_min = Millimetres(0.0);
  const double hef = FAnchor->hef;
  double ccrN = 0.0;
  // A failure is recorded as an error and leaves ccrN at 0. The calculation then goes on with a
  // cone of no width, in which every stirrup length is -cnom.
  try {
    ccrN = TCalcFormula::ccrn(FAnchor->ccrn, hef);
  } catch (const std::exception& e) {
    aCase.LocalPlausibilities.AddError(FAnchor->Bezeichnung + ": " + e.what());
  }
  proof.FCcr_N = Millimetres(ccrN);
  proof.Fhef = Millimetres(hef);
  const double cnom = InMm(proof.Fcnom), ain = InMm(proof.Fain), aout = InMm(proof.Faout);
  const double l1Min = InMm(proof.Fl1_min);
  // The length of a stirrup at distance a from the bolt inside the cone; a cone of no width
  // holds none of it.
  const auto lengthInCone = [&](double a) { return ccrN > 0.0 ? hef * (ccrN - a) / ccrN - cnom : -cnom; };
  // Whether stirrups at a reach deep enough: not beyond 0.75 h_ef and l1_min inside the cone.
  const auto reaches = [&](double a, double l1) {
    return !BaseStirrupLonger(a, 0.75 * hef) && !BaseStirrupLonger(l1Min, l1);
  };

  // These values also stand for any stirrup count other than 8 and 16: no length and not active.
  double l1 = 0.0;
  bool active = false;
  if (proof.FCountre == 8) {
    // The cone's depth falls linearly from h_ef at the bolt to 0 at ccrN, and the cover is taken
    // off. With h_ef 200, ccrN 300, ain 75 and cnom 30 mm this gives 200 · 225 / 300 - 30 = 120
    // mm. As 75 does not exceed 0.75 · 200 = 150, the stirrups count if l1_min is at most 120 mm.
    l1 = lengthInCone(ain);
    active = reaches(ain, l1);
  } else if (proof.FCountre == 16) {
    // With 16 stirrups the outer ones at aout decide first. If they reach, all 16 count, Fl1 holds
    // the length of the inner ones and Fl1_out that of the outer ones. If not, the inner ones are
    // judged alone and the count drops to 8, which lowers the resistance in the later proofs.
    l1 = lengthInCone(aout);
    if (reaches(aout, l1)) {
      active = true;
      l1 = lengthInCone(ain);
      proof.Fl1_out = Millimetres(lengthInCone(aout));
    } else {
      l1 = lengthInCone(ain);
      active = reaches(ain, l1);
      // Only the inner stirrups count.
      if (active) proof.FCountre = 8;
    }
  }
  // Stored even when negative; CalcStirrupBond clamps the anchorage it derives from this.
  proof.Fl1 = Millimetres(l1);
  proof.FActivity = active;

  const TNachweisBolzen* bolts = BaseStirrupBoltProof(aCase);
  const double fbd = proof.Ffbd.GetValueIn(TStressUnit::su_N_mm2);
  // The anchorage is worked out only for stirrups that count and with usable bolt results. The
  // test of fbd also protects the division in the required length.
  if (active && bolts && fbd > 0.0) {
    const double phire = InMm(proof.Fphire), lbrqdMin = InMm(proof.Flbrqd_min);
    const auto& holes = FPosition.FFixture.FHoles;
    // Starts from the value already in the proof, so that one acts as a lower bound and the bolt
    // with the longest requirement governs.
    double lbdErf = InMm(proof.Flbd_erf);
    // Bolt result i belongs to hole i, so both lists must have the same order; the loop ends with
    // the shorter one.
    for (std::size_t i = 0; i < bolts->FList.size() && i < holes.size(); ++i) {
      const TNachweisBolzenItem& bolt = *bolts->FList[i];
      auto& item = *proof.FList.Add(std::make_unique<TNachweisBaseStirrupItem>());
      // The bolt's stress is divided evenly among the counting stirrups: 1600 N/mm² on 8 gives
      // 200. FCountre is 8 or 16 here, never 0.
      const double sigmaSd = bolt.FStressEd.GetValueIn(TStressUnit::su_N_mm2) / proof.FCountre;
      const double nedh = bolt.FNedh.GetValueIn(TForceUnit::fu_kN);
      item.FSigmaSd = TStressRecord(sigmaSd, TStressUnit::su_N_mm2);
      item.FNedh = bolt.FNedh;
      // A positive FNedh takes 0.3 with the factors α1 and α4, a zero or negative one takes 0.6
      // without them. With Flbrqd_min 400 mm, both factors 1.0 and a 10 mm stirrup, the minimum is
      // 120 or 240 mm; ten diameters, here 100 mm, is the floor in both cases.
      const double lbMin = nedh > cBaseStirrupTolerance
                               ? std::max(0.3 * proof.FAlpha1 * proof.FAlpha4 * lbrqdMin, 10.0 * phire)
                               : std::max(0.6 * lbrqdMin, 10.0 * phire);
      // The length over which bond balances the bar stress: 12 mm, 200 N/mm² and fbd 3 N/mm² give
      // 12 / 4 · 200 / 3 = 200 mm.
      const double lbrqd = phire / 4.0 * sigmaSd / fbd;
      item.Flb_min = Millimetres(lbMin);
      item.Flbrqd = Millimetres(lbrqd);
      item.FAlpha5 = Alpha5AtHole(phire, bolt.FMinSpaceToAnother, holes[i]->AsPoint2D());
      const double itemLbd =
          std::max(proof.FAlpha1 * proof.FAlpha3 * proof.FAlpha4 * item.FAlpha5 * lbrqd, lbMin);
      item.Flbd_erf = Millimetres(itemLbd);
      lbdErf = std::max(lbdErf, itemLbd);
    }
    proof.Flbd_erf = Millimetres(lbdErf);
    proof.FRequirement = lbdErf;
    const TBaseColumn& column = FPosition.FBase.FColumn;
    // On a base column the part above the anchorage is at least the column's height. With lbdErf
    // 300, l1 120 and a column of 500 mm the total is 800 mm, without the column 420 mm.
    proof.Fl_total = Millimetres(column.FUse ? lbdErf + std::max(l1, InMm(column.FHeight)) : lbdErf + l1);
  }

  if (active) {
    const double available = BaseStirrupAvailableDepth(FPosition.FBase);
    const double total = InMm(proof.Fl_total);
    if (BaseStirrupLonger(total, available)) {
      // The message depends on whether the concrete needs the stirrups. If the cone or punching
      // proof exceeds 100 %, a stirrup too long for the member is an error; if those present are
      // met, it is a warning; if neither proof exists, nothing is reported.
      const auto* cone = aCase.ColumnShoeProofs.GetProof<TNachweisBetonausbruchZug>();
      const auto* punching = aCase.ColumnShoeProofs.GetProof<TNachweisBetonDurchstanzen>();
      if (cone || punching) {
        const bool failed = (cone && cone->FUtilisation > 100.0 + cBaseStirrupTolerance) ||
                            (punching && punching->FUtilisation > 100.0 + cBaseStirrupTolerance);
        const std::string text = Format(GetResText("TResColumn.ReinforcementTooLongForFoundation") + suffix,
                                        {BaseStirrupLengthText(total), BaseStirrupLengthText(available)});
        if (failed)
          aCase.LocalPlausibilities.AddError(text);
        else
          aCase.LocalPlausibilities.AddWarning(text);
      }
    }
  } else if (proof.FCountre > 0) {
    // Names the conditions of the reach test that failed, always with the values of the inner
    // stirrups, since l1 was set to their length in both branches above. The two checks are
    // independent, so both messages can appear. A count of 0 means no stirrups and gives no
    // message.
    if (BaseStirrupLonger(l1Min, l1))
      aCase.LocalPlausibilities.AddError(Format(GetResText("TResColumn.AnchorageLengthTooSmall") + suffix,
                                                {BaseStirrupLengthText(l1), BaseStirrupLengthText(l1Min)}));
    if (BaseStirrupLonger(ain, 0.75 * hef))
      aCase.LocalPlausibilities.AddError(GetResText("TResColumn.ReinforcementDistanceTooLarge") + suffix);
  }
}

// Shared body of the tension and compression proofs, which differ only in the proof class and in
// which bolt force is used. It adds nothing to the case when the bolt results are unusable.
template <class TProof>
void TColumnCalcReinforcement::CalcStirrupSteel(TCustomColumnCalcResult& aCase, bool aTension) const {
  const TNachweisBolzen* bolts = BaseStirrupBoltProof(aCase);
  if (!bolts) return;
  auto& proof = *aCase.ColumnShoeProofs.New<TProof>();
  const double phire = InMm(FPosition.FBase.FReinforcement.FStirrupDiameter);
  const double asre = std::numbers::pi / 4.0 * phire * phire;
  const auto* stirrups = aCase.ColumnReinforcement.GetProof<TNachweisBaseStirrup>();
  proof.Fphire = Millimetres(phire);
  proof.FAsre = TSurfaceRecord(asre, TSurfaceUnit::su_mm2);
  // Without a stirrup proof in the case the count is 0, so the resistance is 0 and any force gives
  // an infinite utilisation.
  proof.FCountre = stirrups ? stirrups->FCountre : 0;
  proof.Ffykre = TStressRecord(500.0, TStressUnit::su_N_mm2);
  proof.FGammaMsre = 1.15;
  // Example: 8 stirrups of 10 mm have 78.54 mm² each, so the characteristic resistance is about
  // 314.2 kN and the design value, divided by 1.15, about 273.2 kN.
  const double nrkre = asre * proof.FCountre * 500.0;
  const double nrdre = nrkre / proof.FGammaMsre;
  proof.FNRkre = TForceRecord(nrkre, TForceUnit::fu_N);
  proof.FNRdre = TForceRecord(nrdre, TForceUnit::fu_N);
  proof.FNEdreh = aTension ? bolts->GetMaxTensionForce() : bolts->GetMaxCompressForce();
  proof.FUtilisation = BaseStirrupUtilisation(proof.FNEdreh.GetValueIn(TForceUnit::fu_N), nrdre);
}

void TColumnCalcReinforcement::CalcStirrupSteelTension(TCustomColumnCalcResult& aCase) const {
  CalcStirrupSteel<TNachweisZugStahlbruch>(aCase, true);
}

void TColumnCalcReinforcement::CalcStirrupSteelCompression(TCustomColumnCalcResult& aCase) const {
  CalcStirrupSteel<TNachweisDruckStahlbruch>(aCase, false);
}

// Runs after both steel proofs and takes the larger utilisation, so the case gets one error even
// if both fail. A missing proof counts as 0, and an infinite utilisation is reported as well.
void TColumnCalcReinforcement::CheckStirrupSteel(TCustomColumnCalcResult& aCase) const {
  double u = 0.0;
  if (const auto* tension = aCase.ColumnShoeProofs.GetProof<TNachweisZugStahlbruch>())
    u = std::max(u, tension->FUtilisation);
  if (const auto* compression = aCase.ColumnShoeProofs.GetProof<TNachweisDruckStahlbruch>())
    u = std::max(u, compression->FUtilisation);
  if (u > 100.0 + cBaseStirrupTolerance)
    aCase.LocalPlausibilities.AddError(GetResText("TResColumn.SupplementaryReinforcementTooSmall"));
}

void TColumnCalcReinforcement::CalcStirrupBond(TCustomColumnCalcResult& aCase) const {
  const TNachweisBolzen* bolts = BaseStirrupBoltProof(aCase);
  const auto* stirrups = aCase.ColumnReinforcement.GetProof<TNachweisBaseStirrup>();
  if (!bolts || !stirrups) return;
  // The stirrup diameter, bond strength, shape factors and upper limit FNRdah0_max are not set in
  // this method; they have to be in the proof once it is constructed from the position.
  auto& proof = static_cast<TNachweisVerbundversagen&>(
      *aCase.ColumnShoeProofs.Add(std::make_unique<TNachweisVerbundversagen>(FPosition)));
  // The stirrup is anchored on the shorter side of the cone's surface within the member; a
  // cone surface outside the member leaves no anchorage, never a negative one.
  const double l1 = InMm(stirrups->Fl1);
  // For an available depth of 300 mm, l1 of 120 leaves 120 mm, l1 of 200 leaves 100 mm, and l1 of
  // 350 leaves 0.
  const double anchorage = std::max(0.0, std::min(l1, BaseStirrupAvailableDepth(FPosition.FBase) - l1));
  proof.Fl1 = Millimetres(anchorage);
  proof.FCountre = stirrups->FCountre;
  // A stirrup of no stated shape takes α1 = 1.0, the shape factor of the longer anchorage.
  const double alpha = proof.Falpha1 * proof.Falpha2 > 0.0 ? proof.Falpha1 * proof.Falpha2 : 1.0;
  // Bond on the bar's surface, capped per stirrup before the count is applied. With 120 mm
  // anchorage, 10 mm diameter, 3 N/mm² and alpha 1.0 one stirrup carries about 11.3 kN, and 8
  // carry about 90.5 kN if the cap is not lower.
  const double nrdah0 = std::min(anchorage * std::numbers::pi * InMm(proof.Fphire) *
                                     proof.Ffbd.GetValueIn(TStressUnit::su_N_mm2) / alpha,
                                 proof.FNRdah0_max.GetValueIn(TForceUnit::fu_N));
  const double nrda = nrdah0 * proof.FCountre;
  proof.FNRdah0 = TForceRecord(nrdah0, TForceUnit::fu_N);
  proof.FNRda = TForceRecord(nrda, TForceUnit::fu_N);
  proof.FNEdreh = bolts->GetMaxForce();
  proof.FUtilisation = BaseStirrupUtilisation(proof.FNEdreh.GetValueIn(TForceUnit::fu_N), nrda);
}

// A case without bond proof passes silently, which happens when the bolt results are unusable or
// no stirrup proof exists.
void TColumnCalcReinforcement::CheckStirrupBond(TCustomColumnCalcResult& aCase) const {
  const auto* bond = aCase.ColumnShoeProofs.GetProof<TNachweisVerbundversagen>();
  if (bond && bond->FUtilisation > 100.0 + cBaseStirrupTolerance)
    aCase.LocalPlausibilities.AddError(GetResText("TResColumn.SupplementaryReinforcementTooShort"));
}

// This and the following members only forward. Reinforcement() returns an object by value on each
// call, so the steps pass their results on through the proofs stored in aCase.
void TColumnCalc::CalcBaseStirrup(TCustomColumnCalcResult& aCase) const {
  Reinforcement().CalcBaseStirrup(aCase);
}
void TColumnCalc::CalcStirrupSteelTension(TCustomColumnCalcResult& aCase) const {
  Reinforcement().CalcStirrupSteelTension(aCase);
}
void TColumnCalc::CalcStirrupSteelCompression(TCustomColumnCalcResult& aCase) const {
  Reinforcement().CalcStirrupSteelCompression(aCase);
}
void TColumnCalc::CheckStirrupSteel(TCustomColumnCalcResult& aCase) const {
  Reinforcement().CheckStirrupSteel(aCase);
}
void TColumnCalc::CalcStirrupBond(TCustomColumnCalcResult& aCase) const {
  Reinforcement().CalcStirrupBond(aCase);
}
void TColumnCalc::CheckStirrupBond(TCustomColumnCalcResult& aCase) const {
  Reinforcement().CheckStirrupBond(aCase);
}

}  // namespace korvant
