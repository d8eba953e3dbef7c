// The anchorage of the foundation anchors below the joint: for bonded anchors the supplementary
// stirrups, the overlap length l_0 with its minimum and the required and selected anchor length,
// in the foundation or in a base column; headed studs have chapters of their own.
#include <cmath>

#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/LengthValues.h"
#include "design/model/TypeHelpers.h"
#include "report/column/ColumnReportChapters.h"

namespace korvant {

// The bound type decides what is written: head studs hand over to their own chapter, bonded
// anchors get the text below, other types nothing. The lengths and areas come finished from the
// calculation; the chapter lays out their formulas and only adds up the anchor length at the end.
void TAnchorageChapter::Write() {
  const TAnchorParameterPosition* position = FIn.Position;
  // Cover, stirrups and concrete are read from the position, so without one there is nothing to
  // show.
  if (position == nullptr) return;
  const TReinforcementResult r = FIn.Reinforcement;
  const TBaseReinforcement& reinforcement = position->FBase.FReinforcement;
  // Returns in either case; with a stirrup count of 0 the head stud anchor gets no text at all.
  if (r.BoundType == TKrafteinleitungType::Kopfbolzen) {
    if (reinforcement.FStirrupCount > 0) THeadStudReinforcementChapter(FReport, FIn, FBaseColumn).Write();
    return;
  }
  if (r.BoundType != TKrafteinleitungType::Verbundanker) return;

  const TFontStyles regular;
  const TFontStyles bold{TFontStyle::fsBold};
  // A label and value line in regular type; only the gap below it varies.
  auto row = [&](const std::string& aLabel, const std::string& aValue, TReportUnits aGap) {
    FReport.AddLabelValue(aLabel, aValue, true, 0, regular, aGap, 25);
  };
  // Each memo becomes the current shifter, so the next one is placed relative to it. The calls
  // must therefore stay in reading order.
  auto memo = [&](const std::string& aText, int aFontSize, TFontStyles aStyle, TReportUnits aGap) {
    FReport.SetCurrentShifter(FReport.AddMemo(FReport.CurrentBand(), FReport.CurrentShifter(), aText,
                                              TReportTextAlign::taLeftJustified, aFontSize, aStyle,
                                              FReport.DefaultFontName()));
    FReport.SetBottomGap(aGap);
  };
  const std::string stirrupDiameter = FReport.Numbers().Number(InMm(reinforcement.FStirrupDiameter), 0);
  // Begins with a space because it is appended to an area: 4 stirrups of 10 mm give " (4 x Ø10)".
  auto stirrups = [&](int aCount) { return " (" + std::to_string(aCount) + " x Ø" + stirrupDiameter + ")"; };

  FReport.NewPage();
  FReport.AddHeading2(FReport.Res(FBaseColumn ? "TResColumn.SupplementaryReinforcementBaseColumnAnchor"
                                              : "TResColumn.SupplementaryReinforcementFoundationAnchor"),
                      5000);
  memo(FReport.Res(FBaseColumn ? "TResColumn.BaseColumnSupplementaryReinforcementStirrup"
                               : "TResColumn.FoundationSupplementaryReinforcementStirrup"),
       9, bold, 3000);
  memo(FReport.Res("TResColumn.EdgeDistanceStandOffReinforcement"), FReport.DefaultFontSize(),
       TFontStyles{TFontStyle::fsItalic}, 2000);
  row("A_sv,req", FReport.Numbers().ValueWithUnit(r.Base_Asv_req), 0);
  // The provided area with the number of stirrups behind it, to be compared with the required area
  // in the row above.
  row("A_sv", FReport.Numbers().ValueWithUnit(r.Base_Asv) + stirrups(r.Base_nsv), 3000);
  FReport.AddTextLine(FReport.Res("TResColumn.AttentionDirectStirrupAnchor"), 5000, bold);

  // The sketch stands on the right half; the rows below flow beside it.
  {
    // Left edge and width are both half the band, and the height is 1.2 times that half. A band of
    // 170000 units puts the sketch at 85000 with a width of 85000 and a height of 102000.
    const TReportUnits bandWidth = FReport.CurrentBand().ContainerWidth();
    const auto half = static_cast<TReportUnits>(std::lround(bandWidth * 0.5));
    TReportImage* picture = FReport.AddImage(
        FReport.CurrentBand(), FReport.CurrentShifter(),
        FReport.CommonFolder() + "/" + (FBaseColumn ? "BaseColumnJointAnchor.png" : "BaseAnchor.png"), true);
    FReport.SetLeft(picture, half);
    FReport.SetWidth(picture, half);
    FReport.SetHeight(picture, static_cast<TReportUnits>(std::lround(half * 1.2)));
  }

  FReport.AddBoldText(FReport.Res("TResColumn.SupplementaryReinforcementOverlapArea"), 3000);
  row("A_sw,req", FReport.Numbers().ValueWithUnit(r.Base_Asw_req), 2000);
  row("A_sw", FReport.Numbers().ValueWithUnit(r.Base_Asw) + stirrups(r.Base_nsw), 5000);

  FReport.AddBoldText(FReport.Res("TResColumn.OverlapLengthFoundationAnchor"), 3000);
  row(FReport.Res("TResColumn.ConcreteStrength"),
      TMemberStrengthClassTypeHelper::ToString(position->FBase.FConcrete.FStrength), 2000);
  // The bond condition is listed for the foundation only; a base column leaves the row out, just
  // as its formula below leaves out α_5.
  if (!FBaseColumn)
    row(FReport.Res("TResColumn.BondCondition"), TBondConditionTypeHelper::ToString(reinforcement.FStirrupBond), 2000);
  row(FReport.Res("TResAnchor.ReinforcingSteel") + ":", "Ø" + FReport.Numbers().Number(InMm(r.phi), 0), 5000);

  const std::string phi = Length(r.phi);
  const std::string alpha6 = FReport.Numbers().Number(r.Alpha6, 2);
  // The formula in symbols. The rows after it repeat it with numbers, so both must keep the same
  // order of factors and both drop α_5 for a base column.
  FReport.AddFormulaRow(
      "l_0 ", "=", std::string(FBaseColumn ? "α_6  * (Ø/4) * " : "α_5  * α_6  * (Ø/4) * ") + cLapStressTerm, "", "");
  FReport.SetBottomGap(2000);
  FReport.AddFormulaRow("", "=",
                        (FBaseColumn ? std::string() : FReport.Numbers().Number(r.Alpha5, 2) + " * ") + alpha6 +
                            " * (" + phi + " / 4) * ",
                        "", "");
  // Second half of the product, on a row of its own. The absolute value lets a compressive stress
  // with a negative sign still appear as a positive factor. With α_5 = 1.0, α_6 = 1.5, Ø 20 mm and
  // 435 / 3.0 N/mm² the length is 1.5 * 5 * 145 = 1087.5 mm.
  FReport.AddFormulaRow(
      "", "",
      "(" + FReport.Numbers().ValueWithUnit(r.Sigmasd.Abs()) + " / " + FReport.Numbers().ValueWithUnit(r.fbd) + ")", "",
      "");
  FReport.SetBottomGap(2000);
  // The length before the minimum is applied, taken from the calculation and not worked out from
  // the rounded figures printed above.
  FReport.AddFormulaRow("", "=", Length(r.l0_temp), "", "");
  FReport.SetBottomGap(5000);
  FReport.AddTextLine(FReport.Res("TResCommon.Check") + ":", 2000, regular);

  // A lap's minimum takes 0.3 of the basic anchorage length at f_yd in tension and in
  // compression alike; the calculation's l_0,min below is made with it.
  FReport.AddFormulaRow("l_0,min ", "≥",
                        FReport.Numbers().Number(cLapMinimumFactor, 1) + " * " + alpha6 + " * " + Length(r.lbrqdmin),
                        "", "");
  // The minimum is the largest of three limits. With a factor of 0.3, α_6 = 1.5, a basic length of
  // 800 mm and Ø 20 mm they are 360, 300 and 200 mm, so 360 mm governs.
  FReport.SetBottomGap(2000);
  FReport.AddFormulaRow("", "≥", "15 * " + phi, "", "");
  FReport.SetBottomGap(2000);
  FReport.AddFormulaRow("", "≥", "200 mm", "", "");
  FReport.AddFormulaRow("", "=", Length(r.l0min), "", "");
  FReport.SetBottomGap(5000);
  FReport.AddFormulaRow("l_0 ", "≥", "l_0,min ", "", "");
  FReport.SetBottomGap(2000);
  // The final overlap length after the check against the minimum, as opposed to l0_temp above.
  FReport.AddFormulaRow("", "=", Length(r.l0), "", "");
  FReport.SetBottomGap(5000);

  // e: the height below the washer of the anchor's first article; c_top: the top cover.
  const TDuebel_EN1992_4Mechanical* anchor = FIn.Anchor;
  // Without an article the height e counts as 0, and the length rows are still written.
  const TDuebelArtikel* article = FirstArticle(anchor);
  const double e = article != nullptr ? article->HoeheUScheibe : 0.0;
  const double cTop = InMm(reinforcement.FCoverTop);
  const TLengthRecord selected = FIn.AnchorLength;
  const std::string lengthLabel = FReport.Res("TResColumn.LengthFoundationAnchor") + " ";
  // Required length as a sum: an overlap of 600 mm with e = 50 mm and c_top = 40 mm gives 690 mm.
  FReport.AddFormulaRow(lengthLabel + FReport.Res("TResCommon.RequiredShort"), "=",
                        Length(r.Base_OverlapLength) + " + e + c_top", "=",
                        LengthMm(InMm(r.Base_OverlapLength) + e + cTop));
  if (FBaseColumn) FReport.SetBottomGap(2000);
  // Works backwards from the selected total, so that its first term can be compared with the
  // required overlap: 750 mm selected less 50 and 40 leaves 660 mm against the 600 mm required.
  FReport.AddFormulaRow(lengthLabel + FReport.Res("TResCommon.SelectedShort"), "=",
                        LengthMm(InMm(selected) - e - cTop) + " + e + c_top", "=", Length(selected));
  FReport.SetBottomGap(5000);
  // Without an anchor the designation is left empty and the line shows the selected length alone.
  FReport.AddTextLine(FReport.Res("TResAnchor.AnchorType") + ":  " +
                          (anchor != nullptr ? anchor->Bezeichnung : std::string()) + " L = " + Length(selected),
                      5000, bold);
}

}  // namespace korvant
