// The column shoe's supplementary reinforcement: the chosen shoe, sketches of its bars and
// stirrups, the stirrup area at positions 1/2 and the shoe's overlap length, and the required
// overlap length l_0 of the shoe's bars with the column reinforcement (EN 1992-1-1, 8.7.3).
#include <string>

#include "catalog/ColumnDbProvider.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/TypeHelpers.h"
#include "report/column/ColumnReportChapters.h"
#include "report/column/SketchLabels.h"

namespace korvant {

namespace {

// Used for the row and for the pictures inside it; changing one without the other would leave them
// out of step.
constexpr TReportUnits cShoeSketchHeight = 60000;

// The shoe's two front bars with their diameter in mm, as the sketch and the text name them.
std::string ShoeBars(const TDbColumnShoe& aShoe, TReportNumbers& aNumbers) {
  // The diameter is written without decimals, so 16 mm becomes "2 x Ø16". The sketch label and the
  // text row both call this function, which keeps their wording identical.
  return "2 x Ø" + aNumbers.Number(aShoe.FrontBarDiameter(), 0);
}

}  // namespace

// Writes the whole chapter through FReport from the values in FIn: shoe, position, selected
// overlap length and reinforcement result. The l_0 part only displays finished results, with
// formula rows that explain them; those rows must be kept in step with the calculation behind
// FIn.Reinforcement.
void TColumnShoeReinforcementChapter::Write() {
  const TDbColumnShoe* shoe = FIn.Shoe;
  const TAnchorParameterPosition* position = FIn.Position;
  // Without a shoe there is nothing the chapter could describe.
  if (shoe == nullptr || position == nullptr) return;
  const TFontStyles regular;
  const TFontStyles bold{TFontStyle::fsBold};

  // Starts the page after the checks, so that a chapter without content does not cost a blank
  // page.
  FReport.NewPage();
  FReport.AddHeading2(FReport.Res("TResColumn.SupplementaryReinforcementColumnShoe") + ":", 5000);
  FReport.AddLabelValue(FReport.Res("TResColumn.SelectedColumnShoe") + " :", shoe->Name(), true, 0, regular, 0, 25);
  FReport.SetBottomGap(5000);

  {
    // The table has no borders and serves purely to place the three sketches next to each other.
    TReportTableGrid* grid = FReport.AddTable(3, 1, 5000, 0);
    grid->SetCellBorders(TReportCellBorders{false, false, false, false});
    // A non-const reference, unlike the rows of the table further down, because the row height is
    // set through it.
    TReportTableRow& row = grid->Rows(0);
    row.Height = cShoeSketchHeight;
    // The sketches' captions in the report's language; the plan names the shoe's bars with their
    // diameter.
    for (int c = 0; c < 2; ++c)
      AddLabelledCommonPicture(row.Cells(c), "SupplementaryReinforcementColumn" + std::to_string(c + 1) + ".png",
                               cShoeSketchHeight, true);
    // The third sketch stands outside the loop because it needs an extra replacement: the label
    // under cShoeBarLabelKey receives the bars of the chosen shoe.
    AddLabelledCommonPicture(row.Cells(2), "SupplementaryReinforcementColumn3.png", cShoeSketchHeight, true,
                             {{cShoeBarLabelKey, ShoeBars(*shoe, FReport.Numbers())}});
  }
  // AddMemo returns the new element, and the report has to be told that it is now the current one.
  // Without this the following table would be attached to the element above the hints.
  FReport.SetCurrentShifter(FReport.AddMemo(
      FReport.CurrentBand(), FReport.CurrentShifter(),
      FReport.Res("TResColumn.HintSupplementaryReinforcementBarDirect") + " " +
          FReport.Res("TResColumn.HintSupplementaryReinforcementMoreShoes") + " " +
          FReport.Res("TResColumn.HintSupplementaryReinforcementFurtherDetails"),
      TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(), regular, FReport.DefaultFontName()));
  FReport.SetBottomGap(5000);

  // The length chosen for the design, as opposed to the required length r.l0Column; it appears in
  // the table and again in the last line of the chapter.
  const TLengthRecord selected = FIn.OverlapLength;
  {
    // Two rows: heads, then the values of the one chosen shoe.
    TReportTableGrid* grid = FReport.AddTable(3, 2, 5000, 600);
    grid->SetCellBorders(TReportCellBorders{false, false, false, false});
    const TReportTableRow& head = grid->Rows(0);
    const TReportTableRow& values = grid->Rows(1);
    FReport.AddMemo(head.Cells(0), nullptr, FReport.Res("TResCommon.&Type"), TReportTextAlign::taLeftJustified,
                    FReport.DefaultFontSize(), bold, FReport.DefaultFontName());
    FReport.AddMemo(head.Cells(1), nullptr, "Pos. 1/2 [cm²]", TReportTextAlign::taCentered, FReport.DefaultFontSize(),
                    bold, FReport.DefaultFontName());
    FReport.AddRichText(head.Cells(2), nullptr, FReport.Res("TResColumn.OverlapLength") + " l_0 [mm]",
                        TReportTextAlign::taCentered, FReport.DefaultFontSize(), bold, FReport.DefaultFontName());
    FReport.AddMemo(values.Cells(0), nullptr, shoe->Name(), TReportTextAlign::taLeftJustified,
                    FReport.DefaultFontSize(), bold, FReport.DefaultFontName());
    // The stirrup area is a plain number with two decimals, as the head already names cm².
    FReport.AddMemo(values.Cells(1), nullptr, FReport.Numbers().Number(shoe->StirrupPos1_2(), 2),
                    TReportTextAlign::taCentered, FReport.DefaultFontSize(), bold, FReport.DefaultFontName());
    FReport.AddMemo(values.Cells(2), nullptr, FReport.Numbers().Value(selected), TReportTextAlign::taCentered,
                    FReport.DefaultFontSize(), bold, FReport.DefaultFontName());
  }

  const TReinforcementResult r = FIn.Reinforcement;
  FReport.AddBoldText(FReport.Res("TResColumn.OverlapLengthColumnShoe"), 3000);
  FReport.AddLabelValue(FReport.Res("TResColumn.ConcreteStrength"),
                        TMemberStrengthClassTypeHelper::ToString(position->FFixture.FConcrete.Strength()), true, 0,
                        regular, 0, 25);
  FReport.SetBottomGap(2000);
  FReport.AddLabelValue(FReport.Res("TResColumn.BondCondition"),
                        TBondConditionTypeHelper::ToString(position->FFixture.FReinforcement.FStirrupBond), true, 0,
                        regular, 0, 25);
  FReport.SetBottomGap(5000);
  FReport.AddTextLine(FReport.Res("TResColumn.AssumptionReinforcingSteelColumnShoeReinforcement"), 0, regular);
  FReport.SetBottomGap(2000);
  FReport.AddLabelValue(shoe->Name() + ":", ShoeBars(*shoe, FReport.Numbers()), true, 0, regular, 0, 25);
  FReport.SetBottomGap(5000);

  // The required overlap length from the bar's stress and bond.
  TReportNumbers& n = FReport.Numbers();
  // Formatted once with its unit, because the diameter appears both in the formula and in the
  // minimum of 15 bar diameters.
  const std::string phi = n.ValueWithUnit(r.phiColumn);
  // Symbols first, numbers next, result last. The first two stages have to keep the same factors
  // in the same order for a reader to follow them.
  FReport.AddFormulaRow("l_0 ", "=", std::string("α_5  * α_6  * (Ø/4) * ") + cLapStressTerm, "", "");
  FReport.SetBottomGap(2000);
  // The trailing multiplication sign leads over to the stress term, which stands in a row of its
  // own with no equals sign.
  FReport.AddFormulaRow(
      "", "=", n.Number(r.Alpha5Column, 2) + " * " + n.Number(r.Alpha6Column, 2) + " * (" + phi + " / 4) * ", "", "");
  // The absolute value makes the row valid for tension and compression. Example: 400 / 2.5 N/mm²
  // is 160; with Ø = 16 mm, α_5 = 1 and α_6 = 1.5 the length is 1.5 * 4 * 160 = 960 mm.
  FReport.AddFormulaRow(
      "", "", "(" + n.ValueWithUnit(r.SigmasdColumn.Abs()) + " / " + n.ValueWithUnit(r.fbdColumn) + ")", "", "");
  FReport.SetBottomGap(2000);
  // An intermediate value, not yet compared with l_0,min.
  FReport.AddFormulaRow("", "=", n.ValueWithUnit(r.l0_tempColumn), "", "");
  FReport.SetBottomGap(5000);

  FReport.AddTextLine(FReport.Res("TResCommon.Check") + ":", 0, regular);
  FReport.SetBottomGap(2000);
  // The lap's minimum factor is 0.3 in tension and compression alike, as the calculation takes it.
  FReport.AddFormulaRow(
      "l_0,min ", "≥",
      n.Number(cLapMinimumFactor, 1) + " * " + n.Number(r.Alpha6Column, 2) + " * " + n.ValueWithUnit(r.lbrqdminColumn),
      "", "");
  FReport.SetBottomGap(2000);
  // Together with the row above and the 200 mm below this bounds l_0,min. For Ø = 16 mm, α_6 = 1.5
  // and a basic length of 640 mm the bounds are 288, 240 and 200 mm, so the first one governs.
  FReport.AddFormulaRow("", "≥", "15 * " + phi, "", "");
  FReport.SetBottomGap(2000);
  FReport.AddFormulaRow("", "≥", "200 mm", "", "");
  // Printed from the result; the chapter itself does not pick the largest bound.
  FReport.AddFormulaRow("", "=", n.ValueWithUnit(r.l0minColumn), "", "");
  FReport.SetBottomGap(5000);
  FReport.AddFormulaRow("l_0 ", "≥", "l_0,min ", "", "");
  FReport.SetBottomGap(2000);
  // The required length after the check. In the example 960 mm exceeds the minimum of 288 mm and
  // stays unchanged; a shorter value would be raised to the minimum.
  FReport.AddFormulaRow("", "=", n.ValueWithUnit(r.l0Column), "", "");
  FReport.SetBottomGap(5000);

  // Shared beginning of both closing lines, so that required and selected length read as a pair.
  // The padding before the equals signs is fixed and does not adapt to the length of the
  // translated words.
  const std::string lap = FReport.Res("TResColumn.OverlapLengthColumnShoeShort") + " ";
  FReport.AddTextLine(lap + FReport.Res("TResCommon.RequiredShort") + "          = " + n.ValueWithUnit(r.l0Column), 0,
                      regular);
  FReport.SetBottomGap(2000);
  // The selected length is shown as it was passed in; the chapter prints no verdict on whether it
  // reaches the required one.
  FReport.AddTextLine(lap + FReport.Res("TResCommon.SelectedShort") + "        = " + n.ValueWithUnit(selected), 0,
                      regular);
  FReport.SetBottomGap(5000);
}

}  // namespace korvant
