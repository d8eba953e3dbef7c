// The fire design of the joint to EN 1992-1-2: assumptions, the column cross-section reduced by
// the zone method with the damaged zone a_z, and the fire factor of the selected column shoe.
#include <algorithm>
#include <cmath>
#include <limits>

#include "catalog/ColumnDbProvider.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/LengthValues.h"
#include "design/model/TypeHelpers.h"
#include "report/column/ColumnReport.h"

namespace korvant {

// Writes the fire chapter from top to bottom: the assumptions, the sketch of the reduced
// cross-section, the reduction itself with the remaining sides, and the fire factor beside the
// selected shoe. Each block is hung below FCurrentShifter and then takes its place, so the order
// of the calls is the order on paper. The calculation result passed in is not read; the numbers
// come from the position, the column shoe and the report's own getters. Without a position nothing
// is printed.
void TColumnReport::AddFireDesign(const TCustomColumnCalcResult& /*aResult*/) {
  const TAnchorParameterPosition* position = Position();
  if (position == nullptr) return;
  const TFontStyles regular;
  const TFontStyles bold{TFontStyle::fsBold};
  // The new memo has to become FCurrentShifter, or the next block would hang on the region before
  // it and not below this text.
  auto memo = [&](const std::string& aText, TFontStyles aStyle, TReportUnits aGap) {
    FCurrentShifter = AddMemo(*FCurrentBand, FCurrentShifter, aText, TReportTextAlign::taLeftJustified,
                              FDefaultFontSize, aStyle, FDefaultFontName);
    SetBottomGap(aGap);
  };
  // The damaged zone: the larger of both directions, x on a tie.
  const double azX = InMm(Calcaz_x());
  const double azY = InMm(Calcaz_y());
  // A comparison with NaN is false, so a NaN in x alone would let the value of y through as if
  // both were known. With either one NaN the zone is NaN, and the sides derived from it below are
  // NaN too.
  const double a = std::isnan(azX) || std::isnan(azY) ? std::numeric_limits<double>::quiet_NaN()
                   : azX >= azY                       ? azX
                                                      : azY;
  const double bX = position->FFixture.FOutline.DiffX();
  const double bY = position->FFixture.FOutline.DiffY();
  const double w = std::min(bX, bY);
  auto mm = [&](double aValue) { return Numbers().Number(aValue, 1) + " mm"; };

  AddHeading2(Res("TResColumn.FireDesignEN1992"), 5000);
  AddBoldText(Res("TResCommon.Assumption") + ":", 3000);
  memo(Res("TResColumn.FireDesignAssumptionInternalForces"), regular, 3000);
  memo(Res("TResColumn.FireDesignAssumptionAnchorDesign"), bold, 3000);
  if (position->FDesignStandard == TDesignStandardType::EN1992_DEU)
    memo(Res("TResColumn.FireDesignAssumptionZoneMethod"), regular, 3000);
  AddBoldText(Res("TResColumn.CalculationOfReductions") + ":", 3000);
  memo(Res("TResColumn.FireDesignAssumptionReduction"), regular, 3000);
  {
    const TReportUnits bandWidth = FCurrentBand->ContainerWidth();
    TReportImage* picture =
        AddImage(*FCurrentBand, FCurrentShifter, CommonFolder() + "/ReducedCrossSectionFire.png", true);
    SetLeft(picture, 0);
    SetTop(picture, 0);
    SetWidth(picture, bandWidth);
    SetHeight(picture, bandWidth / 3);
    // The picture's region becomes the shifter, so the caption lands below the sketch and not
    // beside it.
    FCurrentShifter = RegionOf(picture);
    SetBottomGap(1000);
  }
  {
    TReportRegion* caption = AddRegion(*FCurrentBand, FCurrentShifter);
    AddLabel(*caption, Res("TResColumn.ReducedCrossSectionEN1992"), TReportTextAlign::taCentered, FDefaultFontSize,
             regular, FDefaultFontName);
    FCurrentShifter = caption;
    SetBottomGap(5000);
  }
  memo(Res("TResColumn.ReducedEdgeNoReducedStrength"), regular, 2000);
  // The source's place in the report's language: "Annex B.2, Fig. B.5a" in English.
  const std::string annex = "(DIN EN 1992-1-2, " + Res("TResColumn.AnnexShort") + " B.2, " + Res("TResColumn.FigureShort");
  AddFormulaRow("k_c  = 1", "", "", "", annex + " B.5a)");
  SetBottomGap(3000);
  AddFormulaRow("w = " + mm(w), "", "a_z1  = " + mm(a), "", annex + " B.5c)");
  SetBottomGap(3000);
  AddTextLine(Res("TResColumn.DimensionReducedCrossSection") + ":", 2000, regular);
  // The zone is lost on two opposite sides, hence twice: an outline of 400 x 300 mm with a = 30 mm
  // leaves x_st = 340 mm and y_st = 240 mm. The larger zone is taken off in both directions.
  AddLabelValue("x_st", "= " + mm(bX - 2 * a), true, 0, regular, 0, 25);
  AddLabelValue("y_st", "= " + mm(bY - 2 * a), true, 0, regular, 3000, 25);
  FCurrentShifter = AddRichText(*FCurrentBand, FCurrentShifter, Res("TResColumn.FireFactorFromApproval") + ":",
                                TReportTextAlign::taLeftJustified, FDefaultFontSize, regular, FDefaultFontName);
  SetBottomGap(2000);
  const TDbColumnShoe* shoe = CurrentColumnShoe();
  // Without a selected shoe the row stays, with an empty name.
  AddLabelValue(Res("TResColumn.SelectedColumnShoe") + ":", shoe != nullptr ? shoe->Name() : std::string(), true, 0,
                regular, 2000, 25);
  AddFormulaRow("μ_fi " + TFireResistanceClassTypeHelper::ToString(position->FLoad.FFire.FResistanceClass), "=",
                Numbers().Number(FireFactor(), 2), "(" + Res("TResColumn.CalculatedWithoutReducedDimension") + ")", "");
  SetBottomGap(3000);
  AddTextLine(Res("TResColumn.FireBendingDesignLikeColdCase"), 5000, regular);
}

}  // namespace korvant
