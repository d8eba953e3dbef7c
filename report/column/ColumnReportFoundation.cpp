// The anchorage of the foundation anchors below the joint: for bonded anchors the supplementary
// stirrups, the overlap length l_0 with its minimum and the required and selected anchor length,
// in the foundation or in a base column; headed studs have chapters of their own.
#include <cmath>

#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/LengthValues.h"
#include "design/model/TypeHelpers.h"
#include "report/column/ColumnReport.h"

namespace korvant {

// Prints the anchorage of the joint's anchors, once for a foundation and once for a base column;
// both entries run the same chapter and differ by a flag that picks texts, sketch and formula
// terms. The bound type in the reinforcement result decides the path: headed studs go to their own
// chapters, bonded anchors get the full chapter here, and other types print nothing. The lap
// lengths and steel areas come ready from that result; here they are set beside their formulas,
// and only the sums with e and c_top are worked out.
void TColumnReport::AddFoundationChapter() { AddAnchorageChapter(false); }

void TColumnReport::AddBaseColumnChapter() { AddAnchorageChapter(true); }

void TColumnReport::AddAnchorageChapter(bool aBaseColumn) {
  const TAnchorParameterPosition* position = Position();
  if (position == nullptr) return;
  const TReinforcementResult r = ReinforcementResult();
  const TBaseReinforcement& reinforcement = position->FBase.FReinforcement;
  // Headed studs leave here in either case; their chapter is written only when the position has
  // stirrups, so a count of 0 prints nothing.
  if (r.BoundType == TKrafteinleitungType::Kopfbolzen) {
    if (reinforcement.FStirrupCount > 0) {
      if (aBaseColumn)
        AddHeadStudReinforcementBaseColumn();
      else
        AddHeadStudReinforcementFoundation();
    }
    return;
  }
  // This return has to stand before NewPage, or a bond type without a chapter would leave an empty
  // page.
  if (r.BoundType != TKrafteinleitungType::Verbundanker) return;

  const TFontStyles regular;
  const TFontStyles bold{TFontStyle::fsBold};
  auto row = [&](const std::string& aLabel, const std::string& aValue, TReportUnits aGap) {
    AddLabelValue(aLabel, aValue, true, 0, regular, aGap, 25);
  };
  auto memo = [&](const std::string& aText, int aFontSize, TFontStyles aStyle, TReportUnits aGap) {
    FCurrentShifter = AddMemo(*FCurrentBand, FCurrentShifter, aText, TReportTextAlign::taLeftJustified, aFontSize,
                              aStyle, FDefaultFontName);
    SetBottomGap(aGap);
  };
  const std::string stirrupDiameter = Numbers().Number(InMm(reinforcement.FStirrupDiameter), 0);
  // Both stirrup groups below, A_sv and A_sw, share the one diameter entered in the position and
  // differ in their count: 4 stirrups of 10 mm read " (4 x Ø10)".
  auto stirrups = [&](int aCount) { return " (" + std::to_string(aCount) + " x Ø" + stirrupDiameter + ")"; };

  NewPage();
  AddHeading2(Res(aBaseColumn ? "TResColumn.SupplementaryReinforcementBaseColumnAnchor"
                              : "TResColumn.SupplementaryReinforcementFoundationAnchor"),
              5000);
  memo(Res(aBaseColumn ? "TResColumn.BaseColumnSupplementaryReinforcementStirrup"
                       : "TResColumn.FoundationSupplementaryReinforcementStirrup"),
       9, bold, 3000);
  memo(Res("TResColumn.EdgeDistanceStandOffReinforcement"), FDefaultFontSize, TFontStyles{TFontStyle::fsItalic}, 2000);
  row("A_sv,req", Numbers().ValueWithUnit(r.Base_Asv_req), 0);
  row("A_sv", Numbers().ValueWithUnit(r.Base_Asv) + stirrups(r.Base_nsv), 3000);
  AddTextLine(Res("TResColumn.AttentionDirectStirrupAnchor"), 5000, bold);

  // The sketch stands on the right half; the rows below flow beside it.
  {
    const TReportUnits bandWidth = FCurrentBand->ContainerWidth();
    // FCurrentShifter is left as it was after the picture is added; making the picture the shifter
    // would push the rows below it. A band 170000 wide gives a picture 85000 wide and 102000 high.
    const auto half = static_cast<TReportUnits>(std::lround(bandWidth * 0.5));
    TReportImage* picture =
        AddImage(*FCurrentBand, FCurrentShifter,
                 CommonFolder() + "/" + (aBaseColumn ? "BaseColumnJointAnchor.png" : "BaseAnchor.png"), true);
    SetLeft(picture, half);
    SetWidth(picture, half);
    SetHeight(picture, static_cast<TReportUnits>(std::lround(half * 1.2)));
  }

  AddBoldText(Res("TResColumn.SupplementaryReinforcementOverlapArea"), 3000);
  row("A_sw,req", Numbers().ValueWithUnit(r.Base_Asw_req), 2000);
  row("A_sw", Numbers().ValueWithUnit(r.Base_Asw) + stirrups(r.Base_nsw), 5000);

  AddBoldText(Res("TResColumn.OverlapLengthFoundationAnchor"), 3000);
  row(Res("TResColumn.ConcreteStrength"), TMemberStrengthClassTypeHelper::ToString(position->FBase.FConcrete.FStrength),
      2000);
  // The base column chapter has no row for the bond condition, just as its formula below shows no
  // α_5.
  if (!aBaseColumn)
    row(Res("TResColumn.BondCondition"), TBondConditionTypeHelper::ToString(reinforcement.FStirrupBond), 2000);
  row(Res("TResAnchor.ReinforcingSteel") + ":", "Ø" + Numbers().Number(InMm(r.phi), 0), 5000);

  const std::string phi = Length(r.phi);
  const std::string alpha6 = Numbers().Number(r.Alpha6, 2);
  // One formula over several rows: the symbols, then the same terms with numbers, then the result.
  // With α_5 = 1, α_6 = 1.5, Ø = 20 mm, a stress of 435 N/mm² and a bond strength of 3 N/mm² it
  // reads 1.5 * 5 * 145 = 1087.5 mm.
  AddFormulaRow("l_0 ", "=", std::string(aBaseColumn ? "α_6  * (Ø/4) * " : "α_5  * α_6  * (Ø/4) * ") + cLapStressTerm,
                "", "");
  SetBottomGap(2000);
  AddFormulaRow(
      "", "=",
      (aBaseColumn ? std::string() : Numbers().Number(r.Alpha5, 2) + " * ") + alpha6 + " * (" + phi + " / 4) * ", "",
      "");
  // The stress is printed without its sign, so a bar in compression gives a positive length as
  // well.
  AddFormulaRow("", "", "(" + Numbers().ValueWithUnit(r.Sigmasd.Abs()) + " / " + Numbers().ValueWithUnit(r.fbd) + ")", "", "");
  SetBottomGap(2000);
  // This is l_0 before the minimum is applied; the final length follows after the check.
  AddFormulaRow("", "=", Length(r.l0_temp), "", "");
  SetBottomGap(5000);
  AddTextLine(Res("TResCommon.Check") + ":", 2000, regular);

  // A lap's minimum takes 0.3 of the basic anchorage length at f_yd in tension and in
  // compression alike; the calculation's l_0,min below is made with it.
  AddFormulaRow("l_0,min ", "≥", Numbers().Number(cLapMinimumFactor, 1) + " * " + alpha6 + " * " + Length(r.lbrqdmin), "", "");
  SetBottomGap(2000);
  // Which bound governs depends on the bar: Ø 12 gives 15 * 12 = 180 mm, less than the fixed 200
  // mm, while Ø 20 gives 300 mm.
  AddFormulaRow("", "≥", "15 * " + phi, "", "");
  SetBottomGap(2000);
  AddFormulaRow("", "≥", "200 mm", "", "");
  AddFormulaRow("", "=", Length(r.l0min), "", "");
  SetBottomGap(5000);
  // The minimum is not applied here: the row states the condition, and the value below it is the
  // result's finished l_0.
  AddFormulaRow("l_0 ", "≥", "l_0,min ", "", "");
  SetBottomGap(2000);
  AddFormulaRow("", "=", Length(r.l0), "", "");
  SetBottomGap(5000);

  // e: the height below the washer of the anchor's first article; c_top: the top cover.
  const TDuebel_EN1992_4Mechanical* anchor = CurrentAnchor();
  const TDuebelArtikel* article = FirstArticle(anchor);
  // Without an anchor or article e counts as 0, while the rows below still name it in their text.
  const double e = article != nullptr ? article->HoeheUScheibe : 0.0;
  const double cTop = InMm(reinforcement.FCoverTop);
  const TLengthRecord selected = SelectedAnchorLength();
  const std::string lengthLabel = Res("TResColumn.LengthFoundationAnchor") + " ";
  // The lap alone is not the length of the anchor: e and the top cover are added to it. A lap of
  // 800 mm with e = 60 mm and c_top = 35 mm requires 895 mm.
  AddFormulaRow(lengthLabel + Res("TResCommon.RequiredShort"), "=", Length(r.Base_OverlapLength) + " + e + c_top", "=",
                LengthMm(InMm(r.Base_OverlapLength) + e + cTop));
  if (aBaseColumn) SetBottomGap(2000);
  // Here the sum runs backwards: the selected length is given, and the part left for the lap is
  // what remains without e and c_top. With the same 95 mm, a selected anchor of 1000 mm reads 905
  // mm + e + c_top.
  AddFormulaRow(lengthLabel + Res("TResCommon.SelectedShort"), "=",
                LengthMm(InMm(selected) - e - cTop) + " + e + c_top", "=", Length(selected));
  SetBottomGap(5000);
  AddTextLine(Res("TResAnchor.AnchorType") + ":  " + (anchor != nullptr ? anchor->Bezeichnung : std::string()) +
                  " L = " + Length(selected),
              5000, bold);
}

}  // namespace korvant
