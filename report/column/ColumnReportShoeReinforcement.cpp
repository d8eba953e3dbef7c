// The column shoe's supplementary reinforcement: the chosen shoe, sketches of its bars and
// stirrups, the stirrup area at positions 1/2 and the shoe's overlap length, and the required
// overlap length l_0 of the shoe's bars with the column reinforcement (EN 1992-1-1, 8.7.3).
#include <string>

#include "catalog/ColumnDbProvider.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/TypeHelpers.h"
#include "report/column/ColumnReport.h"

namespace korvant {

namespace {

// Serves both as the height of the table row and as the height passed for the pictures in it, so
// the two change together.
constexpr TReportUnits cShoeSketchHeight = 60000;

}  // namespace

// Writes the chapter from top to bottom: shoe name, three sketches, hints, a small table of the
// shoe's values, then the derivation of the overlap length. Nothing is calculated here; the
// formula rows spell out how the figures in ReinforcementResult() come about, so a change to the
// calculation has to be repeated in these rows.
void TColumnReport::AddColumnShoeReinforcement() {
  const TDbColumnShoe* shoe = Dm().CurrentColumnShoe();
  const TAnchorParameterPosition* position = Position();
  // Without a shoe there is nothing the chapter could describe.
  if (shoe == nullptr || position == nullptr) return;
  const TFontStyles regular;
  const TFontStyles bold{TFontStyle::fsBold};

  // The page break comes after the checks, so a missing shoe or position leaves no empty page
  // behind.
  NewPage();
  AddHeading2(Res("TResColumn.SupplementaryReinforcementColumnShoe") + ":", 5000);
  AddLabelValue(Res("TResColumn.SelectedColumnShoe") + " :", shoe->Name(), true, 0, regular, 0, 25);
  SetBottomGap(5000);

  {
    // A borderless table of one row serves as layout to set the three sketches side by side.
    TReportTableGrid* grid = AddTable(3, 1, 5000, 0);
    grid->SetCellBorders(TReportCellBorders{false, false, false, false});
    TReportTableRow& row = grid->Rows(0);
    row.Height = cShoeSketchHeight;
    for (int c = 0; c < 3; ++c)
      AddCommonPicture(row.Cells(c), "SupplementaryReinforcementColumn" + std::to_string(c + 1) + ".png",
                       cShoeSketchHeight, true);
  }
  // The memo is placed directly in the band, below the current element, and has to become the
  // current element itself; otherwise the next block would be attached to the one above the hints.
  FCurrentShifter = AddMemo(*FCurrentBand, FCurrentShifter,
                            Res("TResColumn.HintSupplementaryReinforcementBarDirect") + " " +
                                Res("TResColumn.HintSupplementaryReinforcementMoreShoes") + " " +
                                Res("TResColumn.HintSupplementaryReinforcementFurtherDetails"),
                            TReportTextAlign::taLeftJustified, FDefaultFontSize, regular, FDefaultFontName);
  SetBottomGap(5000);

  // Read once and shown twice, in the table and in the closing comparison, so both places show the
  // same length.
  const TLengthRecord selected = Dm().GetSelectedOverlapLength();
  {
    TReportTableGrid* grid = AddTable(3, 2, 5000, 600);
    grid->SetCellBorders(TReportCellBorders{false, false, false, false});
    const TReportTableRow& head = grid->Rows(0);
    const TReportTableRow& values = grid->Rows(1);
    AddMemo(head.Cells(0), nullptr, Res("TResCommon.&Type"), TReportTextAlign::taLeftJustified, FDefaultFontSize, bold,
            FDefaultFontName);
    AddMemo(head.Cells(1), nullptr, "Pos. 1/2 [cm²]", TReportTextAlign::taCentered, FDefaultFontSize, bold,
            FDefaultFontName);
    AddRichText(head.Cells(2), nullptr, Res("TResColumn.OverlapLength") + " l_0 [mm]", TReportTextAlign::taCentered,
                FDefaultFontSize, bold, FDefaultFontName);
    AddMemo(values.Cells(0), nullptr, shoe->Name(), TReportTextAlign::taLeftJustified, FDefaultFontSize, bold,
            FDefaultFontName);
    // The bare number with two decimals; the unit cm² stands in the head cell above.
    AddMemo(values.Cells(1), nullptr, Numbers().Number(shoe->StirrupPos1_2(), 2), TReportTextAlign::taCentered,
            FDefaultFontSize, bold, FDefaultFontName);
    AddMemo(values.Cells(2), nullptr, Numbers().Value(selected), TReportTextAlign::taCentered, FDefaultFontSize, bold,
            FDefaultFontName);
  }

  const TReinforcementResult r = ReinforcementResult();
  AddBoldText(Res("TResColumn.OverlapLengthColumnShoe"), 3000);
  AddLabelValue(Res("TResColumn.ConcreteStrength"),
                TMemberStrengthClassTypeHelper::ToString(position->FFixture.FConcrete.Strength()), true, 0, regular, 0,
                25);
  SetBottomGap(2000);
  AddLabelValue(Res("TResColumn.BondCondition"),
                TBondConditionTypeHelper::ToString(position->FFixture.FReinforcement.FStirrupBond), true, 0, regular,
                0, 25);
  SetBottomGap(5000);
  AddTextLine(Res("TResColumn.AssumptionReinforcingSteelColumnShoeReinforcement"), 0, regular);
  SetBottomGap(2000);
  AddLabelValue(shoe->Name() + ":", "2 x Ø" + Numbers().Number(shoe->FrontBarDiameter(), 0), true, 0, regular, 0,
                25);
  SetBottomGap(5000);

  // The required overlap length from the bar's stress and bond.
  TReportNumbers& n = Numbers();
  const std::string phi = n.ValueWithUnit(r.phiColumn);
  // The derivation runs in three stages: the formula in symbols, the same formula with numbers,
  // then the result. The symbolic stress term comes from the shared constant cLapStressTerm.
  AddFormulaRow("l_0 ", "=", std::string("α_5  * α_6  * (Ø/4) * ") + cLapStressTerm, "", "");
  SetBottomGap(2000);
  // The row ends with an open multiplication sign because the product continues in the next row,
  // which therefore carries no equals sign.
  AddFormulaRow("", "=", n.Number(r.Alpha5Column, 2) + " * " + n.Number(r.Alpha6Column, 2) + " * (" + phi + " / 4) * ",
                "", "");
  // The stress is shown without its sign, so a compressive bar also yields a positive length. With
  // α_5 = 1, α_6 = 1.5, Ø = 20 mm and 60 / 3 N/mm² the formula gives 1.5 * 5 * 20 = 150 mm.
  AddFormulaRow("", "", "(" + n.ValueWithUnit(r.SigmasdColumn.Abs()) + " / " + n.ValueWithUnit(r.fbdColumn) + ")", "", "");
  SetBottomGap(2000);
  // This is the length before the minimum is applied; the final value follows after the check.
  AddFormulaRow("", "=", n.ValueWithUnit(r.l0_tempColumn), "", "");
  SetBottomGap(5000);

  AddTextLine(Res("TResCommon.Check") + ":", 0, regular);
  SetBottomGap(2000);
  // The lap's minimum factor is 0.3 in tension and compression alike, as the calculation takes it.
  AddFormulaRow("l_0,min ", "≥",
                n.Number(cLapMinimumFactor, 1) + " * " + n.Number(r.Alpha6Column, 2) + " * " + n.ValueWithUnit(r.lbrqdminColumn),
                "", "");
  SetBottomGap(2000);
  // The second of three lower bounds. With α_6 = 1.5, Ø = 20 mm and a basic length of 600 mm they
  // are 0.3 * 1.5 * 600 = 270 mm, 15 * 20 = 300 mm and 200 mm, so 300 mm governs.
  AddFormulaRow("", "≥", "15 * " + phi, "", "");
  SetBottomGap(2000);
  AddFormulaRow("", "≥", "200 mm", "", "");
  // The governing minimum is taken from the result; the three bounds above are not compared here.
  AddFormulaRow("", "=", n.ValueWithUnit(r.l0minColumn), "", "");
  SetBottomGap(5000);
  AddFormulaRow("l_0 ", "≥", "l_0,min ", "", "");
  SetBottomGap(2000);
  // The final length respects both the formula and the minimum: 150 mm from the formula against a
  // minimum of 300 mm gives 300 mm.
  AddFormulaRow("", "=", n.ValueWithUnit(r.l0Column), "", "");
  SetBottomGap(5000);

  // Common start of the two closing lines, which set the required length against the selected one.
  // The blanks before the equals signs are fixed, so how well the signs line up depends on the
  // translated words.
  const std::string lap = Res("TResColumn.OverlapLengthColumnShoeShort") + " ";
  AddTextLine(lap + Res("TResCommon.RequiredShort") + "          = " + n.ValueWithUnit(r.l0Column), 0, regular);
  SetBottomGap(2000);
  AddTextLine(lap + Res("TResCommon.SelectedShort") + "        = " + n.ValueWithUnit(selected), 0, regular);
  SetBottomGap(5000);
}

}  // namespace korvant
