// The proofs of a load case's column-shoe connection: shear transfer through the joint, the
// bolts, the bars and the concrete of column and joint, and for headed studs the shear with
// lever arm, punching and the concrete interaction.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "design/column/ColumnCalc.h"
#include "design/column/ColumnCalcEN1992.h"
#include "design/column/ColumnCalcUtils.h"

namespace korvant {

namespace {

// Serves both as the utilisation of a proof that cannot be met and as the neutral start value when
// a minimum is sought.
constexpr double cShoeInfinity = std::numeric_limits<double>::infinity();
// Used for forces in kN, to tell tension and compression from zero, and for the unitless
// comparison of the two interaction formulas.
constexpr double cShoeTolerance = 1e-6;
// The value for a fixture that cannot rotate, so that the bolt bends in double curvature and
// resists twice the shear of a free cantilever.
constexpr double cLeverArmAlphaM = 2.0;
constexpr double cConcreteGammaMc = 1.5;

// Much tighter than cShoeTolerance, because it only guards divisions and detects values that are
// zero in effect.
bool ShoeIsZero(double aValue) { return std::abs(aValue) <= 1e-12; }

// |aLoad / aResistance| · 100; a zero resistance cannot carry anything: +∞, never NaN.
double ShoeUtilisation(double aLoad, double aResistance) {
  // A zero load on a zero resistance also gives +∞ here, so callers that want 0 % without load
  // test the load first.
  if (ShoeIsZero(aResistance) || std::isnan(aResistance)) return cShoeInfinity;
  return std::abs(aLoad / aResistance) * 100.0;
}

// A resistance per area; none without an area, so that the proof fails rather than passes.
double ShoeResistanceStress(double aForceN, double aArea) { return aArea > 0 ? aForceN / aArea : 0.0; }

// A stress term force / area that stays finite for a bolt without a diameter and no force.
double ShoeStressOf(double aNumerator, double aDenominator) {
  // The numerator is tested first, so that 0 / 0 yields 0; a real force on no area keeps its sign
  // as ±∞.
  if (ShoeIsZero(aNumerator)) return 0.0;
  if (ShoeIsZero(aDenominator)) return std::copysign(cShoeInfinity, aNumerator);
  return aNumerator / aDenominator;
}

// Resultant of both shear components in kN; 3 kN in x and 4 kN in y give 5 kN.
double ShoeHorizontalForce(const TCustomColumnCalcResult& aCase) {
  return std::hypot(aCase.Loads.FForceX.GetValueIn(TForceUnit::fu_kN), aCase.Loads.FForceY.GetValueIn(TForceUnit::fu_kN));
}

TForceRecord ShoeKn(double aValue) { return TForceRecord(aValue, TForceUnit::fu_kN); }
TForceRecord ShoeNewtons(double aValue) { return TForceRecord(aValue, TForceUnit::fu_N); }
TStressRecord ShoeStress(double aValue) { return TStressRecord(aValue, TStressUnit::su_N_mm2); }
TLengthRecord ShoeMm(double aValue) { return TLengthRecord(aValue, TLengthUnit::lu_mm); }
TSurfaceRecord ShoeMm2(double aValue) { return TSurfaceRecord(aValue, TSurfaceUnit::su_mm2); }
double ShoeKnOf(const TForceRecord& aValue) { return aValue.GetValueIn(TForceUnit::fu_kN); }
double ShoeMmOf(const TLengthRecord& aValue) { return aValue.GetValueIn(TLengthUnit::lu_mm); }
double ShoeFckOf(const TConcreteMaterial& aClass) { return aClass.fck_cyl().GetValueIn(TStressUnit::su_N_mm2); }

// The concrete proofs of column and joint: |σ_Ed| against α_cc · f_ck / γ_Mc.
void FillShoeConcreteProof(TCustomNachweisConcrete& aNachweis, double aSigmaEd, double aFck, double aAlphacc,
                       double aGammaMc) {
  // With f_ck = 40, α_cc = 0.85 and γ_Mc = 1.5 this is 22.67 N/mm², so a stress of -17 N/mm² is
  // used to 75 %. Without a strength f_cd is 0 and the utilisation becomes +∞, even for a stress
  // of zero.
  const double fcd = aAlphacc * aFck / aGammaMc;
  aNachweis.FSigmaEd = ShoeStress(std::abs(aSigmaEd));
  aNachweis.Ffck = ShoeStress(aFck);
  aNachweis.FAlphacc = aAlphacc;
  aNachweis.FGammaMc = aGammaMc;
  aNachweis.Ffcd = ShoeStress(fcd);
  aNachweis.FUtilisation = ShoeUtilisation(aSigmaEd, fcd);
}

}  // namespace

// Design steel resistance of one bolt in kN, the smaller of shoe and anchor: a shoe of 120 kN and
// an anchor of 200 / 1.4 = 142.9 kN give 120 kN. Without an anchor the shoe decides alone; without
// a shoe the result is 0, which makes the utilisations based on it infinite.
double TColumnCalc::BoltNrds() const {
  const double shoe = FInputs.Shoe ? FInputs.Shoe->ResistanceSteel() : 0.0;
  if (!FInputs.Anchor) return shoe;
  const TDuebel_EN1992_4Mechanical& anchor = *FInputs.Anchor;
  // Without a partial factor the anchor's steel does not limit the bolt.
  const double design = anchor.GammaMsN > 0 ? anchor.Nrks / anchor.GammaMsN : cShoeInfinity;
  return std::min(shoe, design);
}

// Distance in mm from one bar to its nearest neighbour. Positions are in metres, hence the factor
// 1000: bars at the corners of a 0.3 m square give 300. A single bar gives +∞, and aIndex must be
// a valid index as soon as there are other bars.
double TColumnCalc::MinSpaceToAnother(const TCalcBendingResult& aJoint, std::size_t aIndex) {
  const TSteelResultList& steel = aJoint.SteelResults();
  double result = cShoeInfinity;
  for (std::size_t j = 0; j < steel.size(); ++j) {
    if (j == aIndex) continue;
    const TPoint2D& a = steel[aIndex]->Position;
    const TPoint2D& b = steel[j]->Position;
    result = std::min(result, std::hypot(a.x - b.x, a.y - b.y) * 1000.0);
  }
  return result;
}

// Collects the bars that take part in the shear transfer and leaves their sum in the case, where
// CalcShearTransfer turns it into friction and CalcBoltsMounting uses it to share out the shear.
void TColumnCalc::CalcTotalActiveForce(TColumnCalcResultS1& aCase, TNachweisQuerkraftUebertragung& aNachweis) const {
  const double shearAngle = aCase.CalcShearAngle();
  const TSteelResultList& steel = aCase.BendingResultJoint.SteelResults();
  double total = 0;
  for (std::size_t i = 0; i < steel.size(); ++i) {
    if (!IsHoleWirksam(i, shearAngle)) continue;
    const double force = steel[i]->Force;
    aNachweis.FNormalForceList.push_back(ShoeKn(force));
    // Magnitudes are added so that tension and compression do not cancel: +50 and -80 kN count as
    // 130 kN. The list of the proof keeps the signs.
    total += std::abs(force);
  }
  aCase.TotalActiveForce = ShoeKn(total);
}

// Relies on holes and steel results having the same order, since one index addresses both. Without
// a position, or for a bar beyond the last hole, the bar counts as effective.
bool TColumnCalc::IsHoleWirksam(std::size_t aIndex, double aShearAngle) const {
  if (!FInputs.Position) return true;
  const auto& holes = FInputs.Position->FFixture.FHoles;
  if (aIndex >= holes.size()) return true;
  return TColumnCalcUtils::IsPositionWirksam(holes[aIndex]->Angle(), aShearAngle);
}

void TColumnCalc::CalcShearTransfer(TColumnCalcResultS1& aCase) const {
  auto* nachweis = aCase.ColumnShoeProofs.New<TNachweisQuerkraftUebertragung>();
  // Has to come first, as the friction force below is read from the TotalActiveForce it stores.
  CalcTotalActiveForce(aCase, *nachweis);
  nachweis->Fmue = cFrictionMue;
  const double fcd = ShoeKnOf(aCase.TotalActiveForce);
  const double vrd = cFrictionMue * fcd;
  const double ved = ShoeHorizontalForce(aCase);
  nachweis->FFcd = ShoeKn(fcd);
  nachweis->FVrd = ShoeKn(vrd);
  nachweis->FVEd = ShoeKn(ved);
  // Without shear the proof is met even when no bar is effective and the friction resistance is 0.
  nachweis->FUtilisation = ShoeIsZero(ved) ? 0.0 : ShoeUtilisation(ved, vrd);
}

void TColumnCalc::CalcBoltsMounting(TColumnCalcResultS1& aCase) const {
  auto* nachweis = aCase.ColumnShoeProofs.New<TNachweisBolzen>();
  // CalcShearTransfer must have run on this case already. A missing or infinite transfer leaves
  // the bolt list empty and the utilisation infinite, which CalcShearLeverArm and CalcPunching
  // check before they read the bolts.
  const auto* transfer = aCase.ColumnShoeProofs.GetProof<TNachweisQuerkraftUebertragung>();
  if (!transfer || std::isinf(transfer->FUtilisation)) {
    nachweis->FUtilisation = cShoeInfinity;
    return;
  }
  nachweis->FUtilisation = 0;
  const double nrds = BoltNrds();
  const double sq = FInputs.Anchor ? FInputs.Anchor->Spannungsquerschnitt : 0.0;
  const double db = FInputs.Anchor ? FInputs.Anchor->Kerndurchmesser : 0.0;
  // kN to N over mm²: 120 kN on 245 mm² give 489.8 N/mm². Without an anchor the area is 0, the
  // resistance is 0 and each bolt's utilisation becomes infinite.
  const double stressRd = std::abs(ShoeResistanceStress(nrds * 1000.0, sq));
  const double joint = FInputs.Position ? ShoeMmOf(FInputs.Position->FFixture.FMountingDistance) : 0.0;
  const double shoeThickness = FInputs.Shoe ? FInputs.Shoe->Thickness() : 0.0;
  const double hnut = FInputs.Position ? ShoeMmOf(FInputs.Position->FProduct.ThicknessNut()) : 0.0;
  const double totalActive = ShoeKnOf(aCase.TotalActiveForce);
  const double horizontal = ShoeHorizontalForce(aCase);
  const double shearAngle = aCase.CalcShearAngle();
  const TSteelResultList& steel = aCase.BendingResultJoint.SteelResults();
  for (std::size_t i = 0; i < steel.size(); ++i) {
    auto* item = nachweis->FList.Add(std::make_unique<TNachweisBolzenItem>());
    const double nedh = steel[i]->Force;
    // A bolt in tension bends over the shoe's base plate as well.
    const double tgrout = joint + (nedh > cShoeTolerance ? shoeThickness : 0.0);
    // Lever arm in mm. With a joint of 50, a plate of 30, a nut of 20 and a core diameter of 24, a
    // bolt in tension gets 80 - 20 + 12 = 72 and one in compression 50 - 20 + 12 = 42.
    const double tR = tgrout - hnut + 0.5 * db;
    // Each bolt takes shear in proportion to its normal force: 80 kN out of 130 kN active force
    // carries 16 kN of a 26 kN shear.
    double vedh = ShoeIsZero(totalActive) ? 0.0 : std::abs(nedh / totalActive) * horizontal;
    const double axial = ShoeStressOf(4.0 * std::abs(nedh * 1000.0), std::numbers::pi * db * db);
    double stressEd = axial;
    const bool active = IsHoleWirksam(i, shearAngle);
    // The bending term is the moment V · t_R / 2 of a bolt clamped at both ends, divided by the
    // section modulus π · d³ / 32, which gives 16 · V · t_R / (π · d³).
    if (active) {
      // Bending and axial stress add up in the outer fibre of the bolt.
      stressEd = std::abs(ShoeStressOf(16.0 * vedh * 1000.0 * tR, std::numbers::pi * db * db * db)) + axial;
    } else {
      // The force of an ineffective bolt is not part of the total, so its computed share would be
      // shear counted twice; it keeps only its axial stress.
      vedh = 0;
    }
    item->FNedh = ShoeKn(nedh);
    item->FVedh = ShoeKn(vedh);
    item->FActivity = active;
    item->FNrks = ShoeKn(FInputs.Anchor ? FInputs.Anchor->Nrks : 0.0);
    item->FGammaMsN = FInputs.Anchor ? FInputs.Anchor->GammaMsN : 0.0;
    item->FNrds = ShoeKn(nrds);
    item->FSq = ShoeMm2(sq);
    item->Fdb = ShoeMm(db);
    item->Ftgrout = ShoeMm(tgrout);
    item->Fhnut = ShoeMm(hnut);
    item->FtR = ShoeMm(tR);
    item->FStressRd = ShoeStress(stressRd);
    item->FStressEd = ShoeStress(stressEd);
    item->FStrainEd = steel[i]->Strain;
    item->FUtilisation = ShoeUtilisation(stressEd, stressRd);
    // Stored for the lap proofs, which read the spacing from the bolt items when they choose α5.
    item->FMinSpaceToAnother = MinSpaceToAnother(aCase.BendingResultJoint, i);
    // The worst bolt decides the whole proof, and one infinite item makes it infinite.
    if (item->FUtilisation > nachweis->FUtilisation) nachweis->FUtilisation = item->FUtilisation;
  }
}

void TColumnCalc::CalcShearDesign(TColumnCalcResultS2& aCase) const {
  auto* nachweis = aCase.ColumnShoeProofs.New<TNachweisStahlbetonquerkraftbemessung>();
  const double ved = ShoeHorizontalForce(aCase);
  // In the final state friction comes from the compression of the joint's concrete, not from the
  // bar forces as in mounting. The signed force is stored, its magnitude used.
  const double fcd = aCase.BendingResultJoint.ConcreteResult().TotalCompressionForce;
  const double vrdiMax = std::abs(fcd) * cFrictionMue;
  nachweis->FVed = ShoeKn(ved);
  nachweis->FFcd = ShoeKn(fcd);
  nachweis->Fmue = cFrictionMue;
  nachweis->FVRdiMax = ShoeKn(vrdiMax);
  // Without shear there is nothing to transfer, whatever the friction could take (as in the
  // mounting state); shear on a joint without compression cannot be transferred at all.
  nachweis->FUtilisation = ShoeIsZero(ved) ? 0.0 : ShoeIsZero(vrdiMax) ? cShoeInfinity : 100.0 * ved / vrdiMax;
}

// Appends four proofs: bars, column concrete, bolts and joint concrete. Bars and bolts are both
// checked against the steel forces of the joint section, whereas the column concrete takes its
// stress from the column's own bending result.
void TColumnCalc::CalcJointFinal(TColumnCalcResultS2& aCase) const {
  const TSteelResultList& steel = aCase.BendingResultJoint.SteelResults();
  const double alphacc = CurrentAlphacc();

  auto* bars = aCase.ColumnShoeProofs.New<TNachweisReinforcement>();
  const double corner = FInputs.Position ? ShoeMmOf(FInputs.Position->FFixture.FReinforcement.FCornerDiameter) : 0.0;
  // Area of one corner bar, the same for every steel result; a diameter of 25 mm gives 490.9 mm².
  // Without a position it is 0 and the bars' utilisation is infinite.
  const double area = std::numbers::pi / 4.0 * corner * corner;
  const double nrd = cBarFyd * area;  // N
  for (const auto& result : steel) {
    auto* item = bars->FList.Add(std::make_unique<TNachweisReinforcementItem>());
    item->FArea = ShoeMm2(area);
    item->Ffyd = ShoeStress(cBarFyd);
    item->FStrain = result->Strain;
    item->FStress = ShoeStress(result->Stress);
    item->FNEd = ShoeKn(result->Force);
    item->FNrd = ShoeNewtons(nrd);
    // N_Rd was computed in N, while the forces of the steel results are in kN.
    item->FUtilisation = ShoeUtilisation(result->Force, nrd / 1000.0);
  }

  auto* column = aCase.ColumnShoeProofs.New<TNachweisConcrete>();
  const double columnFck = FInputs.Position ? ShoeFckOf(FInputs.Position->FFixture.FConcrete) : 0.0;
  FillShoeConcreteProof(*column, aCase.BendingResult.ConcreteResult().MaxStress, columnFck, alphacc, cConcreteGammaMc);

  auto* bolts = aCase.ColumnShoeProofs.New<TNachweisBolzen>();
  const double nrds = BoltNrds();
  const double sq = FInputs.Anchor ? FInputs.Anchor->Spannungsquerschnitt : 0.0;
  // No shear is assigned to the bolts here, unlike in mounting, so force against N_Rd,s is the
  // whole check.
  for (std::size_t i = 0; i < steel.size(); ++i) {
    auto* item = bolts->FList.Add(std::make_unique<TNachweisBolzenItem>());
    item->FNedh = ShoeKn(steel[i]->Force);
    item->FNrds = ShoeKn(nrds);
    item->FNrks = ShoeKn(FInputs.Anchor ? FInputs.Anchor->Nrks : 0.0);
    item->FGammaMsN = FInputs.Anchor ? FInputs.Anchor->GammaMsN : 0.0;
    item->FSq = ShoeMm2(sq);
    // Worked back from the resistance: the stress in the stressed area at which the bolt reaches
    // N_Rd,s, whether shoe or anchor limits it.
    item->Ffyd = ShoeStress(std::abs(ShoeResistanceStress(nrds * 1000.0, sq)));
    item->FUtilisation = ShoeUtilisation(steel[i]->Force, nrds);
    item->FStressEd = ShoeStress(steel[i]->Stress);
    item->FStrainEd = steel[i]->Strain;
    // CalcOverlapJointColumn and CalcOverlapJointBase take their bar spacing from here.
    item->FMinSpaceToAnother = MinSpaceToAnother(aCase.BendingResultJoint, i);
    if (item->FUtilisation > bolts->FUtilisation) bolts->FUtilisation = item->FUtilisation;
  }

  auto* joint = aCase.ColumnShoeProofs.New<TNachweisConcreteJoint>();
  // The weaker material governs the joint: mortar of 50 on a column concrete of 40 N/mm² counts as
  // 40.
  const double jointFck = FInputs.Position ? std::min(ShoeFckOf(FInputs.Position->FFixture.FMortar), columnFck) : 0.0;
  FillShoeConcreteProof(*joint, aCase.BendingResultJoint.ConcreteResult().MaxStress, jointFck, alphacc, cConcreteGammaMc);
}

void TColumnCalc::CalcJointFire(TColumnCalcResultFire& aCase) const {
  const TSteelResultList& steel = aCase.BendingResultJoint.SteelResults();
  auto* bolts = aCase.ColumnShoeProofs.New<TNachweisBolzen>();
  const double shoe = FInputs.Shoe ? FInputs.Shoe->ResistanceSteel() : 0.0;
  // Without an anchor this is 0 and so is the fire resistance, unlike in BoltNrds, where the shoe
  // would then decide alone.
  const double nrks = FInputs.Anchor ? FInputs.Anchor->Nrks : 0.0;
  // Under fire the characteristic steel resistance, reduced by the temperature, without γ_Ms.
  const double nrds = FInputs.Fire.Strength * std::min(shoe, nrks);
  const double sq = FInputs.Anchor ? FInputs.Anchor->Spannungsquerschnitt : 0.0;
  for (const auto& result : steel) {
    auto* item = bolts->FList.Add(std::make_unique<TNachweisBolzenItem>());
    item->FNedh = ShoeKn(result->Force);
    item->FNrds = ShoeKn(nrds);
    item->FNrks = ShoeKn(nrks);
    item->FSq = ShoeMm2(sq);
    // Taken from the force and the stressed area instead of the section's stress, so that it
    // compares directly with FStressRd. The sign is kept, and no force gives 0 even without an
    // area.
    item->FStressEd = ShoeStress(ShoeStressOf(result->Force * 1000.0, sq));
    item->FStressRd = ShoeStress(ShoeResistanceStress(nrds * 1000.0, sq));
    item->Ffyd = item->FStressRd;
    item->FUtilisation = ShoeUtilisation(result->Force, nrds);
    item->FStrainEd = result->Strain;
    if (item->FUtilisation > bolts->FUtilisation) bolts->FUtilisation = item->FUtilisation;
  }

  auto* joint = aCase.ColumnShoeProofs.New<TNachweisConcreteJoint>();
  const double fck = FInputs.Position ? std::min(ShoeFckOf(FInputs.Position->FFixture.FMortar),
                                                 ShoeFckOf(FInputs.Position->FFixture.FConcrete))
                                      : 0.0;
  // Both factors are 1.0, so the full f_ck is available under fire: 17 N/mm² against 40 N/mm² is
  // 42.5 %.
  FillShoeConcreteProof(*joint, aCase.BendingResultJoint.ConcreteResult().MaxStress, fck, 1.0, 1.0);
}

void TColumnCalc::CalcShearLeverArm(TColumnCalcResultS1& aCase) const {
  // A case without shear gets no lever-arm proof at all, not one with 0 %.
  if (ShoeIsZero(ShoeKnOf(aCase.Loads.FForceX)) && ShoeIsZero(ShoeKnOf(aCase.Loads.FForceY))) return;
  const auto* bolts = aCase.ColumnShoeProofs.GetProof<TNachweisBolzen>();
  // Needs the item list of CalcBoltsMounting, which supplies normal force, shear and N_Rd,s of
  // each bolt.
  if (!bolts || std::isinf(bolts->FUtilisation)) return;
  auto* nachweis = aCase.ColumnShoeProofs.New<TNachweisQmH>();
  nachweis->FUtilisation = 0;
  const double mrks0 = FInputs.Anchor ? FInputs.Anchor->Mrks0 : 0.0;  // N·m
  const double gammaMsV = FInputs.Anchor ? FInputs.Anchor->GammaMsV : 0.0;
  // Distance from the concrete to the middle of the shoe plate. A joint of 50 and a plate of 30
  // give 65 mm; half a nominal diameter of 24 is added below, so the lever arm is 77 mm.
  const double e1 = (FInputs.Position ? ShoeMmOf(FInputs.Position->FFixture.FMountingDistance) : 0.0) +
                    0.5 * (FInputs.Shoe ? FInputs.Shoe->Thickness() : 0.0);
  const double a3 = 0.5 * (FInputs.Anchor ? FInputs.Anchor->dnom : 0.0);
  const double la = a3 + e1;
  for (const auto& bolt : bolts->FList) {
    auto* item = nachweis->FList.Add(std::make_unique<TNachweisQmHItem>());
    const double nedh = ShoeKnOf(bolt->FNedh);
    const double vedh = ShoeKnOf(bolt->FVedh);
    const double nrds = ShoeKnOf(bolt->FNrds);
    // The normal force uses up the bending resistance; none is left once it reaches N_Rd,s.
    const double used = ShoeIsZero(nrds) ? 1.0 : std::abs(nedh / nrds);
    // A bolt at 60 of 120 kN keeps half of its bending resistance, so 900 N·m fall to 450 N·m. The
    // lower bound of 0 stops an overloaded bolt from getting a negative resistance, whose
    // magnitude would count as capacity.
    const double mrks = mrks0 * std::max(0.0, 1.0 - used);
    // The factor 1000 turns N·m into N·mm: 2 · 450 · 1000 / 77 gives 11688 N, and a γ_Ms,V of 1.25
    // leaves 9350 N.
    const double vrksM = ShoeIsZero(la) ? 0.0 : cLeverArmAlphaM * mrks * 1000.0 / la;  // N
    const double vrdsM = gammaMsV > 0 ? vrksM / gammaMsV : 0.0;
    item->FNedh = ShoeKn(nedh);
    item->FVedh = ShoeKn(vedh);
    item->FNrds = ShoeKn(nrds);
    item->FNRks = ShoeKn(FInputs.Anchor ? FInputs.Anchor->Nrks : 0.0);
    item->FGammaMs = FInputs.Anchor ? FInputs.Anchor->GammaMsN : 0.0;
    item->FMrks0 = TMomentRecord(mrks0, TMomentUnit::mu_Nm);
    item->FMrks = TMomentRecord(mrks, TMomentUnit::mu_Nm);
    item->FAlphaM = cLeverArmAlphaM;
    item->Fe1 = ShoeMm(e1);
    item->Fa3 = ShoeMm(a3);
    item->Fla = ShoeMm(la);
    item->FVRksM = ShoeNewtons(vrksM);
    item->FGammaMsV = gammaMsV;
    item->FVRdsM = ShoeNewtons(vrdsM);
    // Ineffective bolts carry no shear and stay at 0 % even where no resistance is left.
    item->FUtilisation = ShoeIsZero(vedh) ? 0.0 : ShoeUtilisation(vedh * 1000.0, vrdsM);
    if (item->FUtilisation > nachweis->FUtilisation) nachweis->FUtilisation = item->FUtilisation;
  }
}

void TColumnCalc::CalcPunching(TCustomColumnCalcResult& aCase) const {
  if (!FInputs.Position || !FInputs.Anchor) return;
  auto* nachweis = aCase.ColumnShoeProofs.Add(
      std::make_unique<TNachweisBetonDurchstanzen>(*FInputs.Position, *FInputs.Anchor));
  // The cast is valid because the object added just above has exactly this type.
  auto& punching = static_cast<TNachweisBetonDurchstanzen&>(*nachweis);
  // Ends as the largest compression of a single bolt, kept negative: forces of +50, -80 and -30 kN
  // give -80. If no bolt is compressed it stays 0, and so does the utilisation for a non-zero
  // resistance.
  double fedg = 0;
  const auto* bolts = aCase.ColumnShoeProofs.GetProof<TNachweisBolzen>();
  if (bolts && !std::isinf(bolts->FUtilisation))
    for (const auto& bolt : bolts->FList)
      if (const double nedh = ShoeKnOf(bolt->FNedh); nedh < -cShoeTolerance) fedg = std::min(fedg, nedh);
  punching.FFEdg = ShoeKn(fedg);
  const double frd = ShoeKnOf(punching.FFRd);
  // Tested separately because 0 / 0 would be NaN; the flag tells this infinite result apart from a
  // computed one.
  if (ShoeIsZero(frd)) {
    punching.FUtilisation = cShoeInfinity;
    punching.FNachweisGefuehrt = false;
  } else {
    punching.FUtilisation = std::abs(fedg / frd) * 100.0;
    punching.FNachweisGefuehrt = true;
  }
}

// Has to run after the concrete proofs of the case, since it only combines utilisations that are
// already in the list.
void TColumnCalc::CalcInteraction(TColumnCalcResultS1& aCase) const {
  auto* nachweis = aCase.ColumnShoeProofs.New<TNachweisBetonInteraktion>();
  // The tension cone is left out only when the stirrups of a known position are rated Enough.
  const bool withTensionCone =
      !FInputs.Position || aCase.IsStirrupActive(*FInputs.Position) != TStirrupActivity::Enough;
  const TCustomNachweisColumnShoe* tension = aCase.ColumnShoeProofs.GetDecisiveConcreteProof_N(withTensionCone);
  // β_N is the largest ratio of the concrete modes in tension (EN 1992-4, 7.2.3), pull-out among
  // them: it fails in the concrete at the head whether or not stirrups take the cone's part.
  if (const auto* pullOut = aCase.ColumnShoeProofs.GetProof<TNachweisHerausziehen>();
      pullOut != nullptr && pullOut->FUtilisation >= (tension ? tension->FUtilisation : 0.0))
    tension = pullOut;
  const TCustomNachweisColumnShoe* shear = aCase.ColumnShoeProofs.GetDecisiveConcreteProof_V();
  // A side without any concrete proof counts as 0 %, so the other side decides alone.
  nachweis->FUtilisationN = tension ? tension->FUtilisation : 0.0;
  nachweis->FUtilisationV = shear ? shear->FUtilisation : 0.0;
  const double betaN = nachweis->FUtilisationN / 100.0;
  const double betaV = nachweis->FUtilisationV / 100.0;
  // Both formulas are evaluated and the larger one is reported. For 0.8 and 0.6 the linear one
  // gives 1.4 / 1.2 = 1.167 and the power one 0.716 + 0.465 = 1.180, hence Form1 with 118 %. For
  // 0.5 and 0.5 it is 0.833 against 0.707, hence Form2 with 83.3 %.
  const double a = (betaN + betaV) / 1.2;
  const double b = std::pow(betaN, 1.5) + std::pow(betaV, 1.5);
  if (b - a > cShoeTolerance) {
    nachweis->FUtilisation = b * 100.0;
    nachweis->FNachweisForm = TNachweisForm::Form1;
  } else {
    // Also taken when the two are equal within the tolerance. An infinite utilisation lands here
    // as well, because ∞ - ∞ is NaN and fails the comparison, and the result stays infinite.
    nachweis->FUtilisation = (nachweis->FUtilisationN + nachweis->FUtilisationV) / 1.2;
    nachweis->FNachweisForm = TNachweisForm::Form2;
  }
}

}  // namespace korvant
