// The bolt proofs of a mounting load case: the steel proof of every bolt, the transfer of the
// horizontal force by friction, and the interaction of bending and tension in the decisive
// bolt, whose stress is the sum of the bending term and the axial term.
#include "core/FormatText.h"
#include "design/proofs/ColumnNachweise.h"
#include "design/results/ColumnCalcResult.h"
#include "report/column/ColumnReport.h"

namespace korvant {

// Each section is written only when the result holds its proof. The interaction needs a decisive
// bolt as well, so a bolt proof without one still gets its steel table.
void TColumnReport::AddBoltProofs(const TCustomColumnCalcResult& aResult) {
  const TNachweisBolzen* bolts = aResult.ColumnShoeProofs.GetProof<TNachweisBolzen>();
  if (bolts != nullptr) AddBoltSteelTable(*bolts);
  if (const auto* transfer = aResult.ColumnShoeProofs.GetProof<TNachweisQuerkraftUebertragung>())
    AddBoltShearTransfer(*transfer);
  if (bolts != nullptr)
    if (const TNachweisBolzenItem* decisive = bolts->GetDecisiveBolzenItem()) AddBoltInteraction(*decisive);
}

void TColumnReport::AddBoltSteelTable(const TNachweisBolzen& aProof) {
  AddHeading2(Res("TResAnchor.FailureAnchorSteel"), 5000);
  // The seven headings match a table row: the bolt number and six values. The units stand in the
  // headings because the cells are filled with Value and Number, not with ValueWithUnit.
  TReportTableGrid* grid = AddBoltTable(
      aProof.FList.size(),
      {Res("TResColumn.BoltNo"), "N^h_Ed [" + TForceRecord::GetUnitSuffix() + "]",
       "V^h_Ed [" + TForceRecord::GetUnitSuffix() + "]", Res("TResCommon.Efficiency"),
       "σ^h [" + TStressRecord::GetUnitSuffix() + "]", "f_bolt,yd [" + TStressRecord::GetUnitSuffix() + "]",
       Res("TResCommon.Utilisation") + " [%]"});
  // Every bolt of the list gets a row, also an inactive one; FActivity is only shown as yes or no.
  for (std::size_t i = 0; i < aProof.FList.size(); ++i) {
    const TNachweisBolzenItem& item = *aProof.FList[i];
    AddBoltTableRow(*grid, i, {Numbers().Value(item.FNedh), Numbers().Value(item.FVedh),
                               Res(item.FActivity ? "TResCommon.Yes" : "TResCommon.No"),
                               Numbers().Value(item.FStressEd), Numbers().Value(item.FStressRd),
                               Numbers().Number(item.FUtilisation, 1)});
  }
}

TReportTableGrid* TColumnReport::AddBoltTable(std::size_t aBoltCount, const std::array<std::string, 7>& aHeads) {
  // One row more than there are bolts makes room for the headings: 8 bolts give 9 rows.
  TReportTableGrid* grid = AddTable(7, static_cast<int>(aBoltCount) + 1, 5000, 600);
  grid->SetCellBorders(TReportCellBorders{true, true, false, false});
  const TFontStyles bold{TFontStyle::fsBold};
  for (std::size_t c = 0; c < aHeads.size(); ++c) {
    TReportTableCell& cell = grid->Rows(0).Cells(c);
    // An underscore or caret marks a subscript or superscript, so "V^h_Ed" is added as rich text,
    // while a heading without either goes in as a plain memo.
    if (aHeads[c].find_first_of("_^") != std::string::npos)
      AddRichText(cell, nullptr, aHeads[c], TReportTextAlign::taLeftJustified, FDefaultFontSize, bold,
                  FDefaultFontName);
    else
      AddMemo(cell, nullptr, aHeads[c], TReportTextAlign::taLeftJustified, FDefaultFontSize, bold, FDefaultFontName);
  }
  return grid;
}

void TColumnReport::AddBoltTableRow(TReportTableGrid& aGrid, std::size_t aBolt,
                                    const std::array<std::string, 6>& aCells) {
  // Row 0 holds the headings, so the bolt with index 0 stands in row 1 and is labelled 1.
  const TReportTableRow& row = aGrid.Rows(aBolt + 1);
  AddLabel(row.Cells(0), Format("%d", {static_cast<int>(aBolt) + 1}), TReportTextAlign::taLeftJustified,
           FDefaultFontSize, TFontStyles{TFontStyle::fsBold}, FDefaultFontName);
  // Column 0 is taken by the number, so the values move one column to the right: aCells[5], the
  // utilisation, lands in column 6.
  for (std::size_t c = 0; c < aCells.size(); ++c)
    AddLabel(row.Cells(c + 1), aCells[c], TReportTextAlign::taLeftJustified, FDefaultFontSize, TFontStyles{},
             FDefaultFontName);
}

// Prints the friction proof from the stored results and calculates nothing itself. FFcd appears
// twice, first as the sum of the normal forces and then as a factor: with μ = 0.2 and 200 kN the
// resistance is 40 kN. The closing relation is chosen by comparing FVrd with FVEd, and equal
// forces print "≤", so 40 kN against 40 kN does not read as proven.
void TColumnReport::AddBoltShearTransfer(const TNachweisQuerkraftUebertragung& aProof) {
  const TFontStyles regular;
  AddTextLine(Res("TResColumn.ResultingForceSumBolts"), 0, regular);
  AddFormulaRow("∑|N_Ed | ", "=", Numbers().ValueWithUnit(aProof.FFcd), "", "");
  SetBottomGap(2000);
  AddTextLine(Res("TResColumn.ShearResistanceFriction"), 0, regular);
  AddFormulaRow("V_Rd", "=",
                Format("μ * ∑|N_Ed | = %s * %s = %s", {Numbers().Number(aProof.Fmue, 2),
                                                       Numbers().ValueWithUnit(aProof.FFcd),
                                                       Numbers().ValueWithUnit(aProof.FVrd)}),
                "", "");
  SetBottomGap(2000);
  AddFormulaRow("V_Ed", "=", Format("√(V^2_x,Ed + V^2_y,Ed ) = %s", {Numbers().ValueWithUnit(aProof.FVEd)}), "", "");
  // The line states the relation that holds; the transfer is proven when it reads ">".
  AddFormulaRow("V_Rd", aProof.FVrd <= aProof.FVEd ? "≤" : ">", "V_Ed", "", "");
  SetBottomGap(5000);
}

void TColumnReport::AddBoltInteraction(const TNachweisBolzenItem& aDecisive) {
  AddBoldText(Res("TResColumn.ProofInteractionTR068") + ":", 3000);
  AddBandRichText("V^1_Ed  " + Res("TResColumn.DecisiveBolt") + ":");
  SetBottomGap(2000);
  // The decisive bolt takes the share of the shear force that matches its share of the tension or
  // compression: with V_Ed = 40 kN and 50 kN of 200 kN, that is 10 kN. The next row leaves its
  // left side empty to continue this equation with the stored value.
  AddFormulaRow("V^1_Ed ", "=", "V_Ed  * (N^1_Ed  / ∑N_Ed,aktiv )", "", "");
  SetBottomGap(2000);
  AddFormulaRow("", "=", Numbers().ValueWithUnit(aDecisive.FVedh), "", "");
  SetBottomGap(3000);
  // The bending term is the moment V * t_R / 2 over the section modulus π * d^3 / 32, which gives
  // the factor 16. For 10 kN, t_R = 50 mm and d_b = 30 mm it is about 94 N/mm², and 100 kN of
  // axial force adds about 141 N/mm².
  AddTextLine(Res("TResCommon.Proof") + ":", 0, TFontStyles{});
  SetBottomGap(2000);
  // The stress of the calculation: the bending term and the axial term added.
  AddFormulaRow("f_bolt,yd ", "≥", "σ = 16 * V^1_Ed * t_R / (π * d^3_b) + 4 * N^1_Ed / (π * d^2_b)", "=",
                Numbers().ValueWithUnit(aDecisive.FStressEd));
  SetBottomGap(2000);
  // The remaining rows give the values of the symbols in the stress formula; V^1_Ed already stands
  // above.
  AddFormulaRow("t_R ", "=", Numbers().ValueWithUnit(aDecisive.FtR), "", "");
  SetBottomGap(2000);
  AddFormulaRow("d_b ", "=", Numbers().ValueWithUnit(aDecisive.Fdb), "", "");
  SetBottomGap(2000);
  AddFormulaRow("N^1_Ed ", "=", Numbers().ValueWithUnit(aDecisive.FNedh), "", "");
  SetBottomGap(5000);
}

}  // namespace korvant
