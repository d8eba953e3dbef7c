// The supplementary reinforcement of head-stud anchors: the required splitting reinforcement,
// sketches of the stirrup arrangement, the chosen stirrups and the resistance of the stirrup
// series around the anchor group against the anchor tension, in a foundation or a base column.
#include <QFileInfo>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "catalog/CustomDuebel.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "core/FloatCompare.h"
#include "core/FormatText.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/results/ColumnCalcResult.h"
#include "report/column/ColumnReportChapters.h"

namespace korvant {

namespace {

// Each stirrup series holds 4 stirrups of two legs each.
constexpr int cLegsPerSeries = 8;
// Design yield strength of the stirrup steel, N/mm².
constexpr double cStirrupSteel_fyd = 435.0;
// The row is 5000 units higher than the sketch in it, which keeps stacked sketches apart. Change
// both values together.
constexpr TReportUnits cSketchRowHeight = 50000;
constexpr TReportUnits cSketchHeight = 45000;

// Brings a length to millimetres whatever unit it is held in, so that areas and bond forces can be
// computed from plain numbers.
double HeadStudMm(const TLengthRecord& aLength) { return aLength.GetValueIn(TLengthUnit::lu_mm); }

// One series of stirrups with the anchorage lengths of its legs inside and outside the breakout
// body.
struct THeadStudSeries {
  // The two lengths are set when the series is created; the resistance starts empty and is filled
  // in by AddStirrupSeries before the table is written.
  TLengthRecord FInside, FOutside;
  TForceRecord FResistance;
};

}  // namespace

// Page and heading come before the check for a position, so without one the chapter consists of
// its heading alone. After that the parts drop out one by one: the splitting line without a
// required area, everything after the sketches without stirrups, and the series without a
// supplementary length.
void THeadStudReinforcementChapter::Write() {
  FReport.NewPage();
  FReport.AddHeading2(FReport.Res(FBaseColumn ? "TResColumn.SupplementaryReinforcementBaseColumnAnchor"
                                              : "TResColumn.SupplementaryReinforcementFoundationAnchor"),
                      5000);
  FReport.SetBottomGap(5000);
  const TAnchorParameterPosition* position = FIn.Position;
  if (position == nullptr) return;
  const TReinforcementResult result = FIn.Reinforcement;

  const TSurfaceRecord& splitting = result.HeadAnchor_ReinforcementSplittimgCrossSection;
  // The line appears only for a positive required area; zero means that there is nothing to state.
  if (splitting.GetValueInGlobalUnit() > 0) {
    FReport.AddLabelValue(FReport.Res("TResColumn.SplittingReinforcement"),
                          "A_s,req = " + FReport.Numbers().ValueWithUnit(splitting), true, 0, TFontStyles{}, 0, 25);
    FReport.SetBottomGap(5000);
  }
  // Called before the stirrup count is checked, so the sketches also appear when no stirrups are
  // chosen.
  AddSketches(*position);

  const TBaseReinforcement& stirrups = position->FBase.FReinforcement;
  if (stirrups.FStirrupCount <= 0) return;
  const double diameter = HeadStudMm(stirrups.FStirrupDiameter);
  // Cross-section of one leg in mm²: a diameter of 10 mm gives π/4 · 10² = 78.54 mm².
  // AddStirrupSeries multiplies it by the legs of a series.
  const double legArea = std::numbers::pi / 4.0 * diameter * diameter;
  FReport.SetCurrentShifter(FReport.AddMemo(
      FReport.CurrentBand(), FReport.CurrentShifter(), FReport.Res("TResColumn.HintClosedStirrups"),
      TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(), TFontStyles{}, FReport.DefaultFontName()));
  FReport.SetBottomGap(5000);

  TReportTableGrid* grid = FReport.AddTable(5, 2, 5000, 600);
  grid->SetCellBorders(TReportCellBorders{false, false, false, false});
  const TDuebel_EN1992_4Mechanical* anchor = FIn.Anchor;
  const TFamilie* family = anchor != nullptr ? anchor->Familie() : nullptr;
  // The first row holds the headings, the second the values, and the bounds must match the table
  // of 5 columns and 2 rows above. The spacing a comes from the input, while b is derived as six
  // stirrup diameters, so 10 mm stirrups give 60 mm. Without an anchor the type and size stay
  // blank.
  const std::string cells[2][5] = {
      {FReport.Res("TResCommon.&Type"), FReport.Res("TResCommon.Size"), "a [mm]", "b [mm]",
       FReport.Res("TResCommon.Selected")},
      {family != nullptr ? family->NameTranslated : std::string(), anchor != nullptr ? anchor->Durchmesser : "",
       FReport.Numbers().Value(stirrups.FStirrupSpacing),
       FReport.Numbers().Value(TLengthRecord(6.0 * diameter, TLengthUnit::lu_mm)),
       std::to_string(stirrups.FStirrupCount) + "Ø" + FReport.Numbers().Value(stirrups.FStirrupDiameter)}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 5; ++c)
      FReport.AddMemo(grid->Rows(r).Cells(c), nullptr, cells[r][c],
                      c == 0 ? TReportTextAlign::taLeftJustified : TReportTextAlign::taCentered,
                      FReport.DefaultFontSize(), TFontStyles{TFontStyle::fsBold}, FReport.DefaultFontName());

  // The supplementary length only decides whether the series are shown; its value is not printed
  // here.
  if (result.HeadAnchor_SupplementaryReiforcementLength.GetValueInGlobalUnit() > 0)
    AddStirrupSeries(result, *position, legArea);
}

// First collects the file names as a grid of rows and columns, then draws them in a borderless
// table of the same shape. An empty name leaves its cell blank, so the other sketches keep their
// places.
void THeadStudReinforcementChapter::AddSketches(const TAnchorParameterPosition& aPosition) {
  const TStirrupType type = aPosition.FBase.FReinforcement.FStirrupType;
  const std::string stirrupSketch = type == TStirrupType::closed   ? "SupplementaryReinforcementBase2.png"
                                    : type == TStirrupType::opened ? "SupplementaryReinforcementBase5.png"
                                                                   : "";
  std::vector<std::vector<std::string>> rows;
  // A base column has a fixed set of sketches that depends neither on the stirrup type nor on the
  // plate shape. The second row is padded with empty names because the column count is read from
  // the first row and every row is indexed up to it.
  if (FBaseColumn) {
    rows = {{"SupplementaryReinforcementBase1.png", "SupplementaryReinforcementBase3.png",
             "SupplementaryReinforcementBase4.png"},
            {"SupplementaryReinforcementBase5.png", "", ""}};
  } else if (aPosition.FFixture.FShape == TAnchorPlateShape::apsViereck) {
    rows = {{stirrupSketch, "SupplementaryReinforcementBase3.png", "SupplementaryReinforcementBase4.png"}};
  } else if (aPosition.FFixture.FShape == TAnchorPlateShape::apsKreis) {
    const std::size_t holes = aPosition.FFixture.FHoles.size();
    // Only plates with 4, 6 or 8 holes have a circle sketch: 6 holes give
    // SupplementaryReinforcementCircleBase6.png. Any other number leaves the cell blank instead of
    // asking for a file by a made-up name.
    const std::string circle = holes == 4 || holes == 6 || holes == 8
                                   ? "SupplementaryReinforcementCircleBase" + std::to_string(holes) + ".png"
                                   : "";
    rows = {{stirrupSketch, circle}};
  } else {
    // Other plate shapes have no sketches, and returning here avoids an empty table.
    return;
  }
  const int columns = static_cast<int>(rows.front().size());
  TReportTableGrid* grid = FReport.AddTable(columns, static_cast<int>(rows.size()), 5000, 600);
  grid->SetCellBorders(TReportCellBorders{false, false, false, false});
  for (std::size_t r = 0; r < rows.size(); ++r) {
    TReportTableRow& row = grid->Rows(r);
    row.Height = cSketchRowHeight;
    for (int c = 0; c < columns; ++c)
      if (!rows[r][c].empty()) AddCommonPicture(row.Cells(c), rows[r][c], cSketchHeight, false);
  }
}

// Builds the series from the stirrup count, gives each its resistance, adds these up and then
// prints table, total and proof. The leg area must be in mm², since it is multiplied directly by a
// strength in N/mm².
void THeadStudReinforcementChapter::AddStirrupSeries(const TReinforcementResult& aResult,
                                                     const TAnchorParameterPosition& aPosition, double aLegArea_mm2) {
  const TBaseReinforcement& stirrups = aPosition.FBase.FReinforcement;
  std::vector<THeadStudSeries> series;
  // Four stirrups form the inner series only, eight form the inner and the outer one. Any other
  // count gives no series: the table then has just its header row, the total stays 0 and the proof
  // is not met.
  if (stirrups.FStirrupCount == 4 || stirrups.FStirrupCount == 8)
    series.push_back({aResult.lin_oben, aResult.lin_unten, {}});
  if (stirrups.FStirrupCount == 8) series.push_back({aResult.lout_oben, aResult.lout_unten, {}});

  // F_Rd of a series: the smaller of the bond of its shorter anchorage and the steel of its legs.
  TForceRecord total(0.0, TForceUnit::fu_kN);
  for (THeadStudSeries& s : series) {
    // The anchorage is only as good as its shorter side; at equal lengths the inside one is taken,
    // with the same result.
    const TLengthRecord& shorter = HeadStudMm(s.FOutside) < HeadStudMm(s.FInside) ? s.FOutside : s.FInside;
    // FRd0 enters as a force in kN per mm of length and per leg, so length times FRd0 times 8 legs
    // is the bond force of the whole series.
    const TForceRecord bond(HeadStudMm(shorter) * aResult.FRd0 * cLegsPerSeries, TForceUnit::fu_kN);
    // For 10 mm legs: 78.54 mm² · 8 · 435 N/mm² = 273319 N, about 273.3 kN.
    const TForceRecord steel(aLegArea_mm2 * cLegsPerSeries * cStirrupSteel_fyd, TForceUnit::fu_N);
    // Both sides are compared in kN because the steel force is held in N and the bond force in kN;
    // raw values would differ by a factor of 1000.
    s.FResistance = steel.GetValueIn(TForceUnit::fu_kN) < bond.GetValueIn(TForceUnit::fu_kN) ? steel : bond;
    total = TForceRecord(total.GetValueIn(TForceUnit::fu_kN) + s.FResistance.GetValueIn(TForceUnit::fu_kN),
                         TForceUnit::fu_kN);
  }

  TReportTableGrid* grid = FReport.AddTable(5, static_cast<int>(series.size()) + 1, 5000, 600);
  const TFontStyles bold{TFontStyle::fsBold};
  auto memo = [&](TReportTableCell& aCell, const std::string& aText, TFontStyles aStyle) {
    FReport.AddMemo(aCell, nullptr, aText, TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(), aStyle,
                    FReport.DefaultFontName());
  };
  auto rich = [&](TReportTableCell& aCell, const std::string& aText) {
    FReport.AddRichText(aCell, nullptr, aText, TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(), bold,
                        FReport.DefaultFontName());
  };
  // The first column speaks of pins for opened stirrups and of stirrups otherwise; the calculation
  // is the same for both.
  const TReportTableRow& head = grid->Rows(0);
  memo(head.Cells(0),
       FReport.Res(stirrups.FStirrupType == TStirrupType::opened ? "TResColumn.PinSeries" : "TResColumn.StirrupSeries"),
       bold);
  rich(head.Cells(1), "A_s,total  [mm²]");
  memo(head.Cells(2), FReport.Res("TResColumn.AnchorageLengthInBreakoutBody") + " [mm]", bold);
  memo(head.Cells(3), FReport.Res("TResColumn.AnchorageLengthOutsideBreakoutBody") + " [mm]", bold);
  rich(head.Cells(4), "F_Rd," + FReport.Res("TResColumn.RowSubscript") + " [kN]");
  // Two decimals more than the unit's own, so that a series of 10 mm legs reads 628.32 mm².
  const std::string seriesArea =
      FReport.Numbers().Value(TSurfaceRecord(cLegsPerSeries * aLegArea_mm2, TSurfaceUnit::su_mm2), 2);
  for (std::size_t i = 0; i < series.size(); ++i) {
    // Row 0 is the header, so series i goes into row i + 1, which is also the number shown to the
    // reader.
    const TReportTableRow& row = grid->Rows(i + 1);
    memo(row.Cells(0), std::to_string(i + 1), bold);
    memo(row.Cells(1), seriesArea, TFontStyles{});
    memo(row.Cells(2), FReport.Numbers().Value(series[i].FInside), TFontStyles{});
    memo(row.Cells(3), FReport.Numbers().Value(series[i].FOutside), TFontStyles{});
    memo(row.Cells(4), FReport.Numbers().Value(series[i].FResistance), TFontStyles{});
  }
  FReport.AddFormulaRow("F_Rd,total ", "=", FReport.Numbers().ValueWithUnit(total), "", "");
  FReport.SetBottomGap(5000);

  // Without a resistance (no series, or none that carries) nothing is proven: no division.
  const double resistance = total.GetValueIn(aResult.FEd.FUnit);
  bool proven = false;
  if (resistance > 0 && FReport.Numbers().NonFinite(aResult.FEd.FValue).empty()) {
    const double ratio = aResult.FEd.FValue / resistance;
    // A base column compares the magnitude, so the sign of the force does not matter. In a
    // foundation the sign counts: a negative FEd gives a negative ratio and passes. Example: 200
    // kN against 273.3 kN gives 0.73, which is proven.
    proven = CompareValue(FBaseColumn ? std::abs(ratio) : ratio, 1.0) <= 0;
  }
  // The force is printed as it was compared, as a magnitude for the base column and with its sign
  // for the foundation, so that the line agrees with the proof.
  FReport.AddLabelValue(FReport.Res("TResCommon.Proof") + ":",
                        "F_Rd = " + FReport.Numbers().ValueWithUnit(total) + (proven ? "  > " : "  < ") + "F_Ed = " +
                            FReport.Numbers().ValueWithUnit(FBaseColumn ? aResult.FEd.Abs() : aResult.FEd),
                        true, 0, TFontStyles{}, 0, 25);
}

}  // namespace korvant
