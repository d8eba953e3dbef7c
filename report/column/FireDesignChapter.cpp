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
#include "report/column/ColumnReportChapters.h"

namespace korvant {

// Needs a position and returns before anything is written without one, so no lone heading appears.
// A missing shoe does not stop the chapter; it only leaves the shoe's name blank.
void TFireDesignChapter::Write() {
  const TAnchorParameterPosition* position = FIn.Position;
  if (position == nullptr) return;
  const TFontStyles regular;
  const TFontStyles bold{TFontStyle::fsBold};
  // Makes each new paragraph the current shifter, so the next element is placed relative to it,
  // and only then sets the gap. The gap is set last so that it belongs to the paragraph just added
  // and not to the one before.
  auto memo = [&](const std::string& aText, TFontStyles aStyle, TReportUnits aGap) {
    FReport.SetCurrentShifter(FReport.AddMemo(FReport.CurrentBand(), FReport.CurrentShifter(), aText,
                                              TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(), aStyle,
                                              FReport.DefaultFontName()));
    FReport.SetBottomGap(aGap);
  };
  // The damaged zone: the larger of both directions, x on a tie.
  const double azX = InMm(FIn.Az_x);
  const double azY = InMm(FIn.Az_y);
  // NaN has to be tested first, because a comparison with NaN is false: with azX NaN and azY 20
  // the plain choice would yield 20 and hide the missing value. As it stands, NaN in either
  // direction carries on into a_z1, x_st and y_st.
  const double a = std::isnan(azX) || std::isnan(azY) ? std::numeric_limits<double>::quiet_NaN()
                   : azX >= azY                       ? azX
                                                      : azY;
  const double bX = position->FFixture.FOutline.DiffX();
  const double bY = position->FFixture.FOutline.DiffY();
  // The width printed as w is the shorter side of the fixture outline: 300 x 400 gives 300. The
  // reduced dimensions further down use bX and bY, not w.
  const double w = std::min(bX, bY);
  // Only formats: the value must already be in millimetres, as no conversion takes place, and it
  // is shown with one decimal.
  auto mm = [&](double aValue) { return FReport.Numbers().Number(aValue, 1) + " mm"; };

  FReport.AddHeading2(FReport.Res("TResColumn.FireDesignEN1992"), 5000);
  FReport.AddBoldText(FReport.Res("TResCommon.Assumption") + ":", 3000);
  memo(FReport.Res("TResColumn.FireDesignAssumptionInternalForces"), regular, 3000);
  memo(FReport.Res("TResColumn.FireDesignAssumptionAnchorDesign"), bold, 3000);
  // Only this sentence depends on the design standard. The reduction, its picture and the reduced
  // dimensions follow for every standard.
  if (position->FDesignStandard == TDesignStandardType::EN1992_DEU)
    memo(FReport.Res("TResColumn.FireDesignAssumptionZoneMethod"), regular, 3000);
  FReport.AddBoldText(FReport.Res("TResColumn.CalculationOfReductions") + ":", 3000);
  memo(FReport.Res("TResColumn.FireDesignAssumptionReduction"), regular, 3000);
  {
    const TReportUnits bandWidth = FReport.CurrentBand().ContainerWidth();
    TReportImage* picture = FReport.AddImage(FReport.CurrentBand(), FReport.CurrentShifter(),
                                             FReport.CommonFolder() + "/ReducedCrossSectionFire.png", true);
    FReport.SetLeft(picture, 0);
    FReport.SetTop(picture, 0);
    FReport.SetWidth(picture, bandWidth);
    // The height follows from the band width at a fixed 3:1 ratio, so the picture fills the band
    // whatever the page size.
    FReport.SetHeight(picture, bandWidth / 3);
    // The picture's region becomes the shifter, so the caption is placed relative to the picture;
    // without this it would still refer to the paragraph above.
    FReport.SetCurrentShifter(FReport.RegionOf(picture));
    FReport.SetBottomGap(1000);
  }
  {
    TReportRegion* caption = FReport.AddRegion(FReport.CurrentBand(), FReport.CurrentShifter());
    FReport.AddLabel(*caption, FReport.Res("TResColumn.ReducedCrossSectionEN1992"), TReportTextAlign::taCentered,
                     FReport.DefaultFontSize(), regular, FReport.DefaultFontName());
    FReport.SetCurrentShifter(caption);
    FReport.SetBottomGap(5000);
  }
  memo(FReport.Res("TResColumn.ReducedEdgeNoReducedStrength"), regular, 2000);
  // The source's place in the report's language: "Annex B.2, Fig. B.5a" in English.
  const std::string annex =
      "(DIN EN 1992-1-2, " + FReport.Res("TResColumn.AnnexShort") + " B.2, " + FReport.Res("TResColumn.FigureShort");
  // k_c is printed as fixed text and does not enter any calculation in this chapter. The annex
  // string is left without its closing bracket so that each row can add its own figure number.
  FReport.AddFormulaRow("k_c  = 1", "", "", "", annex + " B.5a)");
  FReport.SetBottomGap(3000);
  FReport.AddFormulaRow("w = " + mm(w), "", "a_z1  = " + mm(a), "", annex + " B.5c)");
  FReport.SetBottomGap(3000);
  FReport.AddTextLine(FReport.Res("TResColumn.DimensionReducedCrossSection") + ":", 2000, regular);
  // The damaged zone is lost on both opposite faces, hence twice a: a side of 300 mm with a = 25
  // mm leaves 250.0 mm. The same a, the larger of the two directions, is taken off both sides.
  FReport.AddLabelValue("x_st", "= " + mm(bX - 2 * a), true, 0, regular, 0, 25);
  FReport.AddLabelValue("y_st", "= " + mm(bY - 2 * a), true, 0, regular, 3000, 25);
  FReport.SetCurrentShifter(FReport.AddRichText(
      FReport.CurrentBand(), FReport.CurrentShifter(), FReport.Res("TResColumn.FireFactorFromApproval") + ":",
      TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(), regular, FReport.DefaultFontName()));
  FReport.SetBottomGap(2000);
  const TDbColumnShoe* shoe = FIn.Shoe;
  FReport.AddLabelValue(FReport.Res("TResColumn.SelectedColumnShoe") + ":",
                        shoe != nullptr ? shoe->Name() : std::string(), true, 0, regular, 2000, 25);
  // The factor is taken ready from the input and shown with two decimals. It does not depend on w,
  // a or the reduced dimensions printed above, which is what the bracketed note tells the reader.
  FReport.AddFormulaRow("μ_fi " + TFireResistanceClassTypeHelper::ToString(position->FLoad.FFire.FResistanceClass), "=",
                        FReport.Numbers().Number(FIn.FireFactor, 2),
                        "(" + FReport.Res("TResColumn.CalculatedWithoutReducedDimension") + ")", "");
  FReport.SetBottomGap(3000);
  FReport.AddTextLine(FReport.Res("TResColumn.FireBendingDesignLikeColdCase"), 5000, regular);
}

}  // namespace korvant
