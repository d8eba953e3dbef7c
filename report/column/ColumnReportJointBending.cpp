// The joint bending chapters of the column report: in the final state and in fire the joint
// between column and foundation is a reinforced-concrete section in bending whose
// reinforcement are the column-shoe bolts. Each chapter shows the strain plane, the joint
// concrete, the shear transfer by friction and the stresses and forces of the bolts.
#include <cmath>
#include <limits>

#include "core/FormatText.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/TypeHelpers.h"
#include "design/proofs/ColumnNachweise.h"
#include "design/results/ColumnCalcResult.h"
#include "report/column/ColumnReport.h"

namespace korvant {

namespace {

// Friction coefficient of the joint's shear transfer.
constexpr double cJointFrictionMue = 0.2;
// Modulus of the bolt steel, N/mm².
constexpr double cJointSteelModulus = 200000.0;
constexpr int cJointLabelWidth = 25;

// The extreme steel strains; NaN (shown as "—") when the joint has no bolt results.
double JointSteelStrain(const TSteelResultList& aSteel, bool aMax) {
  if (aSteel.empty()) return std::numeric_limits<double>::quiet_NaN();
  return aMax ? aSteel.MaxStrain() : aSteel.MinStrain();
}

// The concrete the joint proof is made with: the grout where it is weaker than the column, as
// the calculation takes the lower f_ck of the two; the heading names that class.
const TConcreteMaterial& JointConcrete(const TAnchorParameterFixture& aFixture) {
  return aFixture.FMortar.fck_cyl() < aFixture.FConcrete.fck_cyl() ? aFixture.FMortar : aFixture.FConcrete;
}

}  // namespace

double TColumnReport::JointFireFactorE() const { return Dm().GetFireFactorE(); }

void TColumnReport::AddBandRichText(const std::string& aText) {
  FCurrentShifter = AddRichText(*FCurrentBand, FCurrentShifter, aText, TReportTextAlign::taLeftJustified,
                                FDefaultFontSize, TFontStyles{}, FDefaultFontName);
}

void TColumnReport::AddJointBendingDesign(const TCustomColumnCalcResult& aResult) {
  const TFontStyles regular;
  AddHeading2(Res("TResColumn.ReinforcedConcreteBendingDesignJoint"), 5000);
  AddBandRichText(Res("TResColumn.AssumptionBendingDesignJoint"));
  const TAnchorParameterPosition* position = Position();
  if (position != nullptr && position->FBase.FConcrete.fck_cyl() < position->FFixture.FMortar.fck_cyl()) {
    SetBottomGap(2000);
    FCurrentShifter = AddMemo(*FCurrentBand, FCurrentShifter, Res("TResColumn.AttentionStrengthMortarHigherFoundation"),
                              TReportTextAlign::taLeftJustified, FDefaultFontSize, TFontStyles{TFontStyle::fsItalic},
                              FDefaultFontName);
  }
  SetBottomGap(5000);

  AddBoldText(Res("TResColumn.CrossSectionUtilisation"), 3000);
  AddBandRichText(Res("TResColumn.InternalForcesIncreased"));
  SetBottomGap(1000);
  const double factor = aResult.SaftyFactorJoint;
  const TLoad& loads = aResult.Loads;
  const auto increased = [&](const auto& aValue) {
    auto value = aValue;
    value.FValue *= factor;
    return "= " + Numbers().ValueWithUnit(value);
  };
  AddLabelValue("M_x,u ", increased(loads.FMomentX), true, 0, regular, 1000, cJointLabelWidth);
  AddLabelValue("M_y,u ", increased(loads.FMomentY), true, 0, regular, 1000, cJointLabelWidth);
  AddLabelValue("N_u ", increased(loads.FForceZ), true, 0, regular, 1000, cJointLabelWidth);
  AddLabelValue(Res("TResCommon.SafetyFactor") + ":", Numbers().Number(factor, 2), true, 0,
                TFontStyles{TFontStyle::fsBold}, 5000, cJointLabelWidth);

  AddJointStrainPlane(aResult, "ε_c,min");
  AddJointConcrete(aResult);
  // Friction acts in the joint: the compression force is the joint's, as the calculation's
  // shear-transfer proof takes it, so the printed V_Rd is the resistance that was checked.
  AddJointShearTransfer(aResult, aResult.BendingResultJoint);
  AddJointBoltTable(aResult, false);
}

void TColumnReport::AddJointBendingDesignFire(const TCustomColumnCalcResult& aResult) {
  AddHeading2(Res("TResColumn.ReinforcedConcreteBendingDesignJointFire"), 5000);
  AddBandRichText(Res("TResColumn.AssumptionBendingDesignJoint"));
  SetBottomGap(5000);
  AddJointStrainPlane(aResult, "ε_c,max");
  AddJointConcrete(aResult);
  AddJointShearTransfer(aResult, aResult.BendingResultJoint);
  AddJointBoltTable(aResult, true);
}

void TColumnReport::AddJointStrainPlane(const TCustomColumnCalcResult& aResult, const std::string& aConcreteLabel) {
  const TFontStyles regular;
  const TCalcBendingResult& joint = aResult.BendingResultJoint;
  AddBoldText(Res("TResColumn.StrainPlane"), 3000);
  const auto strain = [this](double aStrain) { return "= " + Numbers().Number(aStrain, 2) + " mm/m"; };
  AddLabelValue(aConcreteLabel, strain(joint.ConcreteResult().MaxStrain), true, 0, regular, 1000, cJointLabelWidth);
  AddLabelValue("ε_s,min", strain(JointSteelStrain(joint.SteelResults(), false)), true, 0, regular, 1000,
                cJointLabelWidth);
  AddLabelValue("ε_s,max", strain(JointSteelStrain(joint.SteelResults(), true)), true, 0, regular, 5000,
                cJointLabelWidth);
}

void TColumnReport::AddJointConcrete(const TCustomColumnCalcResult& aResult) {
  const TNachweisConcreteJoint* proof = aResult.ColumnShoeProofs.GetProof<TNachweisConcreteJoint>();
  if (proof == nullptr) return;
  const TAnchorParameterPosition* position = Position();
  const std::string strengthClass =
      position != nullptr ? TMemberStrengthClassTypeHelper::ToString(JointConcrete(position->FFixture).Strength()) : "";
  AddBoldText(Res("TResAnchor.Concrete") + " (" + strengthClass + ")", 3000);
  AddFormulaRow("σ_c,Ed ", "=", Numbers().ValueWithUnit(proof->FSigmaEd), "", "");
  SetBottomGap(1000);
  AddFormulaRow("σ_c,Rd", "=",
                Format("f_cd = α_cc * f_ck / γ_Mc = %s * %s / %s",
                       {Numbers().Number(proof->FAlphacc, 2), Numbers().ValueWithUnit(proof->Ffck),
                        Numbers().Number(proof->FGammaMc, 2)}),
                "=", Numbers().ValueWithUnit(proof->Ffcd));
  SetBottomGap(1000);
  // The line states the relation that holds; the proof is met when it reads ">".
  AddFormulaRow("f_cd", proof->Ffcd <= proof->FSigmaEd ? "≤" : ">", "σ_Ed", "", "");
  SetBottomGap(5000);
}

void TColumnReport::AddJointShearTransfer(const TCustomColumnCalcResult& aResult,
                                          const TCalcBendingResult& aCompression) {
  AddBoldText(Res("TResColumn.ProofShearTransfer"), 3000);
  // The bending result holds its compression force in kN.
  const TForceRecord fcd(std::abs(aCompression.ConcreteResult().TotalCompressionForce), TForceUnit::fu_kN);
  const TForceRecord vrd(cJointFrictionMue * fcd.FValue, TForceUnit::fu_kN);
  const double vx = aResult.Loads.FForceX.GetValueIn(TForceUnit::fu_kN);
  const double vy = aResult.Loads.FForceY.GetValueIn(TForceUnit::fu_kN);
  const TForceRecord ved(std::sqrt(vx * vx + vy * vy), TForceUnit::fu_kN);
  AddFormulaRow("F_cd", "=", Numbers().ValueWithUnit(fcd), "", "");
  SetBottomGap(1000);
  AddFormulaRow("V_Rd", "=",
                Format("μ * F_cd  = %s * %s = %s", {Numbers().Number(cJointFrictionMue, 2), Numbers().ValueWithUnit(fcd),
                                                    Numbers().ValueWithUnit(vrd)}),
                "", "");
  SetBottomGap(1000);
  AddFormulaRow("V_Ed", "=", Format("√(V^2_x,Ed + V^2_y,Ed ) = %s", {Numbers().ValueWithUnit(ved)}), "", "");
  AddFormulaRow("V_Rd", vrd <= ved ? "≤" : ">", "V_Ed", "", "");
  SetBottomGap(5000);
}

void TColumnReport::AddJointBoltTable(const TCustomColumnCalcResult& aResult, bool aFire) {
  const TNachweisBolzen* proof = aResult.ColumnShoeProofs.GetProof<TNachweisBolzen>();
  if (proof == nullptr) return;
  const TFontStyles regular;
  // The header lines that read the first bolt are left out when the proof has none.
  const TNachweisBolzenItem* first = proof->FList.empty() ? nullptr : proof->FList.front().get();
  AddBoldText(Res("TResAnchor.Anchor"), 3000);
  if (!aFire) {
    AddLabelValue("E", "= 200000 N/mm^2 ", true, 0, regular, 0, cJointLabelWidth);
    AddLabelValue("ε_min,max ", "= 25 mm/m", true, 0, regular, 0, cJointLabelWidth);
    if (first != nullptr)
      AddLabelValue("σ_s,max ", "= " + Numbers().ValueWithUnit(first->Ffyd), true, 0, regular, 0, cJointLabelWidth);
  } else {
    AddFormulaRow("E_fi ", "=", "E * k_s,fi ", "", "");
    AddFormulaRow("", "=", Numbers().Number(JointFireFactorE() * cJointSteelModulus, 2) + " N/mm^2 ", "", "");
    SetBottomGap(2000);
    AddLabelValue("ε_min,max ", "= 25 mm/m", true, 0, regular, 0, cJointLabelWidth);
    SetBottomGap(2000);
    // The bar's strength in fire is the shoe's or the bolt's characteristic resistance, whichever
    // is lower, times μ_fi, over the stress area: not the cold σ_s,max (which holds γ_Ms) times
    // μ_fi. The line names what the calculation took, so formula and value agree.
    AddFormulaRow("σ_s,max,fi ", "=", "μ_fi  * min(N_R,shoe ; N_Rk,s ) / A_s ", "", "");
    if (first != nullptr)
      AddFormulaRow("", "=", Numbers().Number(first->Ffyd.GetValueIn(TStressUnit::su_N_mm2), 1) + " N/mm^2 ", "", "");
  }
  SetBottomGap(3000);

  TReportTableGrid* grid = AddBoltTable(
      proof->FList.size(),
      {Res("TResColumn.BoltNo"), Res("TResColumn.StressArea") + " [cm²]", "ε [mm/m]",
       "σ_Ed  [" + TStressRecord::GetUnitSuffix() + "]", "N_Ed [" + TForceRecord::GetUnitSuffix() + "]",
       "N_Rd [" + TForceRecord::GetUnitSuffix() + "]", Res("TResCommon.Utilisation") + " [%]"});
  // The stress area of the current anchor, the same in every row; empty without an anchor.
  const TDuebel_EN1992_4Mechanical* anchor = Dm().CurrentAnchor();
  const std::string area = anchor != nullptr ? Numbers().Number(anchor->Spannungsquerschnitt / 100.0, 2) : "";
  for (std::size_t i = 0; i < proof->FList.size(); ++i) {
    const TNachweisBolzenItem& item = *proof->FList[i];
    AddBoltTableRow(*grid, i, {area, Numbers().Number(item.FStrainEd, 2), Numbers().Value(item.FStressEd),
                               Numbers().Value(item.FNedh), Numbers().Value(item.FNrds),
                               Numbers().Number(item.FUtilisation, 1)});
  }
}

}  // namespace korvant
