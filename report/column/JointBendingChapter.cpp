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
#include "report/column/ColumnReportChapters.h"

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

void TJointBendingChapter::Write() {
  if (FFire) {
    FReport.AddHeading2(FReport.Res("TResColumn.ReinforcedConcreteBendingDesignJointFire"), 5000);
    AddBandRichText(FReport.Res("TResColumn.AssumptionBendingDesignJoint"));
    FReport.SetBottomGap(5000);
    AddStrainPlane("ε_c,max");
  } else {
    AddFinalStateIntro();
    AddStrainPlane("ε_c,min");
  }
  AddConcrete();
  // Friction acts in the joint: the compression force is the joint's, as the calculation's
  // shear-transfer proof takes it, so the printed V_Rd is the resistance that was checked.
  AddShearTransfer(FResult.BendingResultJoint);
  AddBolts();
}

void TJointBendingChapter::AddFinalStateIntro() {
  const TFontStyles regular;
  FReport.AddHeading2(FReport.Res("TResColumn.ReinforcedConcreteBendingDesignJoint"), 5000);
  AddBandRichText(FReport.Res("TResColumn.AssumptionBendingDesignJoint"));
  const TAnchorParameterPosition* position = FIn.Position;
  if (position != nullptr && position->FBase.FConcrete.fck_cyl() < position->FFixture.FMortar.fck_cyl()) {
    FReport.SetBottomGap(2000);
    FReport.SetCurrentShifter(FReport.AddMemo(FReport.CurrentBand(), FReport.CurrentShifter(),
                                              FReport.Res("TResColumn.AttentionStrengthMortarHigherFoundation"),
                                              TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(),
                                              TFontStyles{TFontStyle::fsItalic}, FReport.DefaultFontName()));
  }
  FReport.SetBottomGap(5000);

  FReport.AddBoldText(FReport.Res("TResColumn.CrossSectionUtilisation"), 3000);
  AddBandRichText(FReport.Res("TResColumn.InternalForcesIncreased"));
  FReport.SetBottomGap(1000);
  const double factor = FResult.SaftyFactorJoint;
  const TLoad& loads = FResult.Loads;
  const auto increased = [&](const auto& aValue) {
    auto value = aValue;
    value.FValue *= factor;
    return "= " + FReport.Numbers().ValueWithUnit(value);
  };
  FReport.AddLabelValue("M_x,u ", increased(loads.FMomentX), true, 0, regular, 1000, cJointLabelWidth);
  FReport.AddLabelValue("M_y,u ", increased(loads.FMomentY), true, 0, regular, 1000, cJointLabelWidth);
  FReport.AddLabelValue("N_u ", increased(loads.FForceZ), true, 0, regular, 1000, cJointLabelWidth);
  FReport.AddLabelValue(FReport.Res("TResCommon.SafetyFactor") + ":", FReport.Numbers().Number(factor, 2), true, 0,
                        TFontStyles{TFontStyle::fsBold}, 5000, cJointLabelWidth);
}

void TJointBendingChapter::AddStrainPlane(const std::string& aConcreteLabel) {
  const TFontStyles regular;
  const TCalcBendingResult& joint = FResult.BendingResultJoint;
  FReport.AddBoldText(FReport.Res("TResColumn.StrainPlane"), 3000);
  const auto strain = [this](double aStrain) { return "= " + FReport.Numbers().Number(aStrain, 2) + " mm/m"; };
  FReport.AddLabelValue(aConcreteLabel, strain(joint.ConcreteResult().MaxStrain), true, 0, regular, 1000,
                        cJointLabelWidth);
  FReport.AddLabelValue("ε_s,min", strain(JointSteelStrain(joint.SteelResults(), false)), true, 0, regular, 1000,
                        cJointLabelWidth);
  FReport.AddLabelValue("ε_s,max", strain(JointSteelStrain(joint.SteelResults(), true)), true, 0, regular, 5000,
                        cJointLabelWidth);
}

void TJointBendingChapter::AddConcrete() {
  const TNachweisConcreteJoint* proof = FResult.ColumnShoeProofs.GetProof<TNachweisConcreteJoint>();
  if (proof == nullptr) return;
  const TAnchorParameterPosition* position = FIn.Position;
  const std::string strengthClass =
      position != nullptr ? TMemberStrengthClassTypeHelper::ToString(JointConcrete(position->FFixture).Strength()) : "";
  FReport.AddBoldText(FReport.Res("TResAnchor.Concrete") + " (" + strengthClass + ")", 3000);
  FReport.AddFormulaRow("σ_c,Ed ", "=", FReport.Numbers().ValueWithUnit(proof->FSigmaEd), "", "");
  FReport.SetBottomGap(1000);
  FReport.AddFormulaRow(
      "σ_c,Rd", "=",
      Format("f_cd = α_cc * f_ck / γ_Mc = %s * %s / %s",
             {FReport.Numbers().Number(proof->FAlphacc, 2), FReport.Numbers().ValueWithUnit(proof->Ffck),
              FReport.Numbers().Number(proof->FGammaMc, 2)}),
      "=", FReport.Numbers().ValueWithUnit(proof->Ffcd));
  FReport.SetBottomGap(1000);
  // The line states the relation that holds; the proof is met when it reads ">".
  FReport.AddFormulaRow("f_cd", proof->Ffcd <= proof->FSigmaEd ? "≤" : ">", "σ_Ed", "", "");
  FReport.SetBottomGap(5000);
}

void TJointBendingChapter::AddShearTransfer(const TCalcBendingResult& aCompression) {
  FReport.AddBoldText(FReport.Res("TResColumn.ProofShearTransfer"), 3000);
  // The bending result holds its compression force in kN.
  const TForceRecord fcd(std::abs(aCompression.ConcreteResult().TotalCompressionForce), TForceUnit::fu_kN);
  const TForceRecord vrd(cJointFrictionMue * fcd.FValue, TForceUnit::fu_kN);
  const double vx = FResult.Loads.FForceX.GetValueIn(TForceUnit::fu_kN);
  const double vy = FResult.Loads.FForceY.GetValueIn(TForceUnit::fu_kN);
  const TForceRecord ved(std::sqrt(vx * vx + vy * vy), TForceUnit::fu_kN);
  FReport.AddFormulaRow("F_cd", "=", FReport.Numbers().ValueWithUnit(fcd), "", "");
  FReport.SetBottomGap(1000);
  FReport.AddFormulaRow(
      "V_Rd", "=",
      Format("μ * F_cd  = %s * %s = %s", {FReport.Numbers().Number(cJointFrictionMue, 2),
                                          FReport.Numbers().ValueWithUnit(fcd), FReport.Numbers().ValueWithUnit(vrd)}),
      "", "");
  FReport.SetBottomGap(1000);
  FReport.AddFormulaRow("V_Ed", "=", Format("√(V^2_x,Ed + V^2_y,Ed ) = %s", {FReport.Numbers().ValueWithUnit(ved)}), "",
                        "");
  FReport.AddFormulaRow("V_Rd", vrd <= ved ? "≤" : ">", "V_Ed", "", "");
  FReport.SetBottomGap(5000);
}

void TJointBendingChapter::AddBolts() {
  const TNachweisBolzen* proof = FResult.ColumnShoeProofs.GetProof<TNachweisBolzen>();
  if (proof == nullptr) return;
  const TFontStyles regular;
  // The header lines that read the first bolt are left out when the proof has none.
  const TNachweisBolzenItem* first = proof->FList.empty() ? nullptr : proof->FList.front().get();
  FReport.AddBoldText(FReport.Res("TResAnchor.Anchor"), 3000);
  if (!FFire) {
    FReport.AddLabelValue("E", "= 200000 N/mm^2 ", true, 0, regular, 0, cJointLabelWidth);
    FReport.AddLabelValue("ε_min,max ", "= 25 mm/m", true, 0, regular, 0, cJointLabelWidth);
    if (first != nullptr)
      FReport.AddLabelValue("σ_s,max ", "= " + FReport.Numbers().ValueWithUnit(first->Ffyd), true, 0, regular, 0,
                            cJointLabelWidth);
  } else {
    FReport.AddFormulaRow("E_fi ", "=", "E * k_s,fi ", "", "");
    FReport.AddFormulaRow("", "=", FReport.Numbers().Number(FIn.FireFactorE * cJointSteelModulus, 2) + " N/mm^2 ", "",
                          "");
    FReport.SetBottomGap(2000);
    FReport.AddLabelValue("ε_min,max ", "= 25 mm/m", true, 0, regular, 0, cJointLabelWidth);
    FReport.SetBottomGap(2000);
    // The bar's strength in fire is the shoe's or the bolt's characteristic resistance, whichever
    // is lower, times μ_fi, over the stress area: not the cold σ_s,max (which holds γ_Ms) times
    // μ_fi. The line names what the calculation took, so formula and value agree.
    FReport.AddFormulaRow("σ_s,max,fi ", "=", "μ_fi  * min(N_R,shoe ; N_Rk,s ) / A_s ", "", "");
    if (first != nullptr)
      FReport.AddFormulaRow(
          "", "=", FReport.Numbers().Number(first->Ffyd.GetValueIn(TStressUnit::su_N_mm2), 1) + " N/mm^2 ", "", "");
  }
  FReport.SetBottomGap(3000);

  TReportTableGrid* grid =
      AddBoltTable(FReport, proof->FList.size(),
                   {FReport.Res("TResColumn.BoltNo"), FReport.Res("TResColumn.StressArea") + " [cm²]", "ε [mm/m]",
                    "σ_Ed  [" + TStressRecord::GetUnitSuffix() + "]", "N_Ed [" + TForceRecord::GetUnitSuffix() + "]",
                    "N_Rd [" + TForceRecord::GetUnitSuffix() + "]", FReport.Res("TResCommon.Utilisation") + " [%]"});
  // The stress area of the current anchor, the same in every row; empty without an anchor.
  const TDuebel_EN1992_4Mechanical* anchor = FIn.Anchor;
  const std::string area = anchor != nullptr ? FReport.Numbers().Number(anchor->Spannungsquerschnitt / 100.0, 2) : "";
  for (std::size_t i = 0; i < proof->FList.size(); ++i) {
    const TNachweisBolzenItem& item = *proof->FList[i];
    AddBoltTableRow(FReport, *grid, i,
                    {area, FReport.Numbers().Number(item.FStrainEd, 2), FReport.Numbers().Value(item.FStressEd),
                     FReport.Numbers().Value(item.FNedh), FReport.Numbers().Value(item.FNrds),
                     FReport.Numbers().Number(item.FUtilisation, 1)});
  }
}

}  // namespace korvant
