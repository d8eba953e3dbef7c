// The bolt proofs of a mounting load case: the steel proof of every bolt, the transfer of the
// horizontal force by friction, and the interaction of bending and tension in the decisive
// bolt, whose stress is the sum of the bending term and the axial term.
#include "core/FormatText.h"
#include "design/proofs/ColumnNachweise.h"
#include "design/results/ColumnCalcResult.h"
#include "report/column/ColumnReportChapters.h"

namespace korvant {

// The three parts are independent of each other except that the steel table and the interaction
// read the same bolt proof. A missing proof drops its part without affecting the rest.
void TBoltProofsChapter::Write() {
  const TNachweisBolzen* bolts = FResult.ColumnShoeProofs.GetProof<TNachweisBolzen>();
  if (bolts != nullptr) AddSteelTable(*bolts);
  if (const auto* transfer = FResult.ColumnShoeProofs.GetProof<TNachweisQuerkraftUebertragung>())
    AddShearTransfer(*transfer);
  // The interaction is written for one bolt only, and not at all when the proof names no decisive
  // one.
  if (bolts != nullptr)
    if (const TNachweisBolzenItem* decisive = bolts->GetDecisiveBolzenItem()) AddInteraction(*decisive);
}

void TBoltProofsChapter::AddSteelTable(const TNachweisBolzen& aProof) {
  FReport.AddHeading2(FReport.Res("TResAnchor.FailureAnchorSteel"), 5000);
  // Seven heads for seven columns: the bolt number, which AddBoltTableRow writes itself, and the
  // six values handed to it per bolt. Their order must match that of the cells in the loop.
  TReportTableGrid* grid = AddBoltTable(
      FReport, aProof.FList.size(),
      {FReport.Res("TResColumn.BoltNo"), "N^h_Ed [" + TForceRecord::GetUnitSuffix() + "]",
       "V^h_Ed [" + TForceRecord::GetUnitSuffix() + "]", FReport.Res("TResCommon.Efficiency"),
       "σ^h [" + TStressRecord::GetUnitSuffix() + "]", "f_bolt,yd [" + TStressRecord::GetUnitSuffix() + "]",
       FReport.Res("TResCommon.Utilisation") + " [%]"});
  for (std::size_t i = 0; i < aProof.FList.size(); ++i) {
    // The list holds pointers, and its order fixes the bolt numbers in the table.
    const TNachweisBolzenItem& item = *aProof.FList[i];
    // Forces and stresses are printed without units because the heads carry them. The utilisation
    // has one decimal here, against two in the anchor proof tables.
    AddBoltTableRow(
        FReport, *grid, i,
        {FReport.Numbers().Value(item.FNedh), FReport.Numbers().Value(item.FVedh),
         FReport.Res(item.FActivity ? "TResCommon.Yes" : "TResCommon.No"), FReport.Numbers().Value(item.FStressEd),
         FReport.Numbers().Value(item.FStressRd), FReport.Numbers().Number(item.FUtilisation, 1)});
  }
}

// Compares the friction resistance with the resulting horizontal force. Equality does not count as
// proven: 100 kN against 100 kN prints "≤".
void TBoltProofsChapter::AddShearTransfer(const TNachweisQuerkraftUebertragung& aProof) {
  const TFontStyles regular;
  FReport.AddTextLine(FReport.Res("TResColumn.ResultingForceSumBolts"), 0, regular);
  FReport.AddFormulaRow("∑|N_Ed | ", "=", FReport.Numbers().ValueWithUnit(aProof.FFcd), "", "");
  FReport.SetBottomGap(2000);
  FReport.AddTextLine(FReport.Res("TResColumn.ShearResistanceFriction"), 0, regular);
  // The product is shown, not calculated: V_Rd comes from the proof. With μ = 0.2 and a force sum
  // of 500 kN it is 100 kN.
  FReport.AddFormulaRow("V_Rd", "=",
                        Format("μ * ∑|N_Ed | = %s * %s = %s",
                               {FReport.Numbers().Number(aProof.Fmue, 2), FReport.Numbers().ValueWithUnit(aProof.FFcd),
                                FReport.Numbers().ValueWithUnit(aProof.FVrd)}),
                        "", "");
  FReport.SetBottomGap(2000);
  // Only the formula and its result are shown, without the two components, whose squares add up
  // under the root: 30 and 40 kN give 50 kN.
  FReport.AddFormulaRow("V_Ed", "=",
                        Format("√(V^2_x,Ed + V^2_y,Ed ) = %s", {FReport.Numbers().ValueWithUnit(aProof.FVEd)}), "", "");
  // The line states the relation that holds; the transfer is proven when it reads ">".
  FReport.AddFormulaRow("V_Rd", aProof.FVrd <= aProof.FVEd ? "≤" : ">", "V_Ed", "", "");
  FReport.SetBottomGap(5000);
}

// Shows first the decisive bolt's share of the horizontal force, then the stress formula, and last
// the values that go into it. The numbers are read from the bolt's item.
void TBoltProofsChapter::AddInteraction(const TNachweisBolzenItem& aDecisive) {
  FReport.AddBoldText(FReport.Res("TResColumn.ProofInteractionTR068") + ":", 3000);
  AddBandRichText("V^1_Ed  " + FReport.Res("TResColumn.DecisiveBolt") + ":");
  FReport.SetBottomGap(2000);
  // The horizontal force is shared out in proportion to the bolt's axial force: with V_Ed = 40 kN,
  // a bolt at 100 kN and an active sum of 400 kN the bolt takes 10 kN.
  FReport.AddFormulaRow("V^1_Ed ", "=", "V_Ed  * (N^1_Ed  / ∑N_Ed,aktiv )", "", "");
  FReport.SetBottomGap(2000);
  FReport.AddFormulaRow("", "=", FReport.Numbers().ValueWithUnit(aDecisive.FVedh), "", "");
  FReport.SetBottomGap(3000);
  // Worked example for the formula below: 10 kN shear, t_R = 30 mm, d_b = 20 mm and 100 kN axial
  // force give 191.0 + 318.3 = 509.3 N/mm². The factor 16 corresponds to a moment of V * t_R / 2
  // on a round section. The row prints the stress; the limit f_bolt,yd has its number in the steel
  // table.
  FReport.AddTextLine(FReport.Res("TResCommon.Proof") + ":", 0, TFontStyles{});
  FReport.SetBottomGap(2000);
  // The stress of the calculation: the bending term and the axial term added.
  FReport.AddFormulaRow("f_bolt,yd ", "≥", "σ = 16 * V^1_Ed * t_R / (π * d^3_b) + 4 * N^1_Ed / (π * d^2_b)", "=",
                        FReport.Numbers().ValueWithUnit(aDecisive.FStressEd));
  FReport.SetBottomGap(2000);
  // From here on the inputs of the stress formula are listed, so that a reader can recalculate it.
  FReport.AddFormulaRow("t_R ", "=", FReport.Numbers().ValueWithUnit(aDecisive.FtR), "", "");
  FReport.SetBottomGap(2000);
  FReport.AddFormulaRow("d_b ", "=", FReport.Numbers().ValueWithUnit(aDecisive.Fdb), "", "");
  FReport.SetBottomGap(2000);
  FReport.AddFormulaRow("N^1_Ed ", "=", FReport.Numbers().ValueWithUnit(aDecisive.FNedh), "", "");
  FReport.SetBottomGap(5000);
}

// Creates the head and the empty rows for the bolts in one go; AddBoltTableRow later fills them by
// index. The array type ties the number of heads to the number of columns.
TReportTableGrid* AddBoltTable(TKorvantReport& aReport, std::size_t aBoltCount,
                               const std::array<std::string, 7>& aHeads) {
  // The extra row is the head, so 8 bolts give 9 rows and an empty list gives the head alone.
  TReportTableGrid* grid = aReport.AddTable(7, static_cast<int>(aBoltCount) + 1, 5000, 600);
  grid->SetCellBorders(TReportCellBorders{true, true, false, false});
  const TFontStyles bold{TFontStyle::fsBold};
  for (std::size_t c = 0; c < aHeads.size(); ++c) {
    TReportTableCell& cell = grid->Rows(0).Cells(c);
    // A head with a script mark needs rich text: "N^h_Ed" takes this branch, while a plain word
    // goes into a memo. The test looks at the finished text, so a translated head with "_" or "^"
    // would be set as rich text too.
    if (aHeads[c].find_first_of("_^") != std::string::npos)
      aReport.AddRichText(cell, nullptr, aHeads[c], TReportTextAlign::taLeftJustified, aReport.DefaultFontSize(), bold,
                          aReport.DefaultFontName());
    else
      aReport.AddMemo(cell, nullptr, aHeads[c], TReportTextAlign::taLeftJustified, aReport.DefaultFontSize(), bold,
                      aReport.DefaultFontName());
  }
  return grid;
}

// aBolt counts from 0 and must be below the bolt count given to AddBoltTable, because no row is
// added here.
void AddBoltTableRow(TKorvantReport& aReport, TReportTableGrid& aGrid, std::size_t aBolt,
                     const std::array<std::string, 6>& aCells) {
  // Skips the head: bolt 0 goes into row 1.
  const TReportTableRow& row = aGrid.Rows(aBolt + 1);
  // The printed number counts from 1, so it equals the row index.
  aReport.AddLabel(row.Cells(0), Format("%d", {static_cast<int>(aBolt) + 1}), TReportTextAlign::taLeftJustified,
                   aReport.DefaultFontSize(), TFontStyles{TFontStyle::fsBold}, aReport.DefaultFontName());
  // Shifted by one column because the number occupies the first: aCells[0] goes into column 1 and
  // aCells[5] into column 6.
  for (std::size_t c = 0; c < aCells.size(); ++c)
    aReport.AddLabel(row.Cells(c + 1), aCells[c], TReportTextAlign::taLeftJustified, aReport.DefaultFontSize(),
                     TFontStyles{}, aReport.DefaultFontName());
}

}  // namespace korvant
