// The wind-load chapter: the derivation of the characteristic wind actions on the free-standing
// column in the mounting state after EN 1991-1-4 with the German national annex, beside the map
// of the wind zones. Table, figure and equation references are those of the annex: their numbers
// read the same in every report language, the word for a figure is the report language's.
#include <QImage>

#include <cmath>
#include <string>

#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/TypeHelpers.h"
#include "design/results/ColumnCalcResult.h"
#include "design/results/ColumnCalcWindLoads.h"
#include "report/column/ColumnReportChapters.h"

namespace korvant {

namespace {

constexpr TReportUnits cWindMapWidth = 85000;
// The text beside the map keeps this far from the band's right edge.
constexpr TReportUnits cWindTextRightMargin = 95000;

// "_st)" would run the parenthesis into the subscript.
std::string WindSubscriptEnd(std::string aText) {
  const std::string from = "_st)";
  for (std::size_t at = aText.find(from); at != std::string::npos; at = aText.find(from, at + from.size() + 1))
    aText.replace(at, from.size(), "_st )");
  return aText;
}

}  // namespace

bool TWindLoadsChapter::Applies() const {
  return FIn.Position != nullptr && FIn.Position->FLoad.FWind.FConsider &&
         FIn.Position->FDesignStandard == TDesignStandardType::EN1992_DEU;
}

void TWindLoadsChapter::Write() {
  FReport.AddHeading1(FReport.Res("TResCommon.Calculation") + " " + FReport.Res("TResColumn.MountingStateEN1991_NAD"),
                      5000);
  const TColumnCalcResultItem* item = FIn.Item;
  const TAnchorParameterPosition* position = FIn.Position;
  // Without a calculated wind object there are no values to show.
  if (item == nullptr || item->Windloads == nullptr || position == nullptr) return;
  const TCustomWindLoadsColumn& wind = *item->Windloads;
  const TWindLoad& input = position->FLoad.FWind;

  // The map stands at the right; the lines below start at its top and run beside it.
  TReportImage* map = FReport.AddImage(FReport.CurrentBand(), FReport.CurrentShifter(),
                                       FReport.CommonFolder() + "/WindZonesDE.jpg", true);
  if (const QImage* picture = std::get_if<QImage>(&map->Picture); picture != nullptr && picture->width() > 0) {
    map->ParentWidth = false;
    FReport.SetLeft(map, FReport.CurrentBand().ContainerWidth() - cWindMapWidth);
    FReport.SetTop(map, 0);
    FReport.SetWidth(map, cWindMapWidth);
    FReport.SetHeight(
        map, static_cast<TReportUnits>(static_cast<long long>(picture->height()) * cWindMapWidth / picture->width()));
  }

  const TFontStyles regular;
  auto row = [&](const std::string& aLabel, const std::string& aValue) {
    FReport.AddLabelValue(aLabel, aValue, true, 0, regular, 0, 25);
  };
  row(FReport.Res("TResCommon.InputData"), "(NA.A) " + FReport.Res("TResColumn.OrAlternatively") + "\r\n(NA.B.5)");
  row(FReport.Res("TResColumn.WindZone"), TWindZoneTypeHelper::ToString(input.FZone));
  row(FReport.Res("TResColumn.TerrainCategory"), TTerrainCategoryTypeHelper::ToString(input.FCategory));
  row(FReport.Res("TResColumn.WindLoad"),
      "q_b  = " + FReport.Numbers().ValueWithUnit(TStressRecord_Large(wind.FQb, TStressUnit_Large::su_kN_m2)));
  row(FReport.Res("TResCommon.ReductionFactor"), FReport.Numbers().Number(input.FReductionFactor, 2) + " * q (NA.B.5)");
  FReport.SetBottomGap(2500);

  TReportMemo* hint = FReport.AddMemo(
      FReport.CurrentBand(), FReport.CurrentShifter(), FReport.Res("TResColumn.HintWindLoadCalculation"),
      TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(), regular, FReport.DefaultFontName());
  hint->ParentWidth = false;
  FReport.SetWidth(hint, FReport.CurrentBand().ContainerWidth() - cWindTextRightMargin);
  FReport.SetCurrentShifter(hint);
  FReport.SetBottomGap(5000);

  if (const auto* rect = dynamic_cast<const TWindLoadsColumnRect*>(&wind))
    AddRect(*rect);
  else if (const auto* circ = dynamic_cast<const TWindLoadsColumnCirc*>(&wind))
    AddCirc(*circ);

  // The map can reach below the text beside it: what follows starts below both.
  TReportSpacer* end = FReport.AddSpacer(FReport.CurrentBand(), FReport.CurrentShifter(), 0);
  end->AlsoBelow = map;
  end->AlsoBelowGap = 5000;
  FReport.SetCurrentShifter(end);
}

void TWindLoadsChapter::AddRect(const TWindLoadsColumnRect& aWind) {
  const TFontStyles regular;
  auto factor = [&](const std::string& aLabel, double aValue) {
    FReport.AddLabelValue(aLabel, "= " + FReport.Numbers().Number(aValue, 2), true, 0, regular, 0, 25);
  };
  const std::string figure = FReport.Res("TResColumn.FigureShort");
  auto action = [&](const std::string& aLabel, const std::string& aValue) {
    FReport.AddLabelValue(aLabel, "= " + aValue, true, 0, regular, 0, 25);
  };
  auto direction = [&](const char* aKey) {
    FReport.SetCurrentShifter(FReport.AddRichText(
        FReport.CurrentBand(), FReport.CurrentShifter(), WindSubscriptEnd(FReport.Res(aKey)),
        TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(), regular, FReport.DefaultFontName()));
  };
  FReport.AddBoldText(FReport.Res("TResCommon.Coefficients"), 3000);
  // Each direction shows the coefficients its own force is made with: wind in x acts on the
  // face b_y wide, with λ_x = 2 l / b_y and c_f0 of the depth ratio b_x / b_y (and y the reverse).
  direction("TResColumn.WindFromXDirection");
  factor("λ_x (Tab.7.16)", aWind.LambdaX);
  factor("ψ_λx (" + figure + " 7.36)", aWind.PsiLambdaX);
  factor("c_f0 (" + figure + " 7.23)", aWind.Cf0X);
  direction("TResColumn.WindFromYDirection");
  factor("λ_y (Tab.7.16)", aWind.LambdaY);
  factor("ψ_λy (" + figure + " 7.36)", aWind.PsiLambdaY);
  factor("c_f0 (" + figure + " 7.23)", aWind.Cf0Y);
  FReport.SetBottomGap(5000);

  FReport.AddBoldText(FReport.Res("TResColumn.CharacteristicActionsWind"), 3000);
  TReportNumbers& n = FReport.Numbers();
  action("M_yk", n.ValueWithUnit(TMomentRecord(std::abs(aWind.Myk), TMomentUnit::mu_kNm)));
  action("V_yk", n.ValueWithUnit(TForceRecord(std::abs(aWind.Vyk), TForceUnit::fu_kN)));
  action("M_xk", n.ValueWithUnit(TMomentRecord(std::abs(aWind.Mxk), TMomentUnit::mu_kNm)));
  action("V_xk", n.ValueWithUnit(TForceRecord(std::abs(aWind.Vxk), TForceUnit::fu_kN)));
  FReport.SetBottomGap(5000);
}

void TWindLoadsChapter::AddCirc(const TWindLoadsColumnCirc& aWind) {
  const TFontStyles regular;
  auto factor = [&](const std::string& aLabel, double aValue) {
    FReport.AddLabelValue(aLabel, "= " + FReport.Numbers().Number(aValue, 2), true, 0, regular, 0, 25);
  };
  const std::string figure = FReport.Res("TResColumn.FigureShort");
  FReport.AddBoldText(FReport.Res("TResCommon.Coefficients"), 3000);
  FReport.SetCurrentShifter(FReport.AddRichText(
      FReport.CurrentBand(), FReport.CurrentShifter(), FReport.Res("TResColumn.WindFromXDirection"),
      TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(), regular, FReport.DefaultFontName()));
  factor("λ (Tab.7.16)", aWind.Lambda);
  factor("ψ_λ (" + figure + " 7.36)", aWind.PsiLambdaR);
  factor("c_f0,m (" + figure + " 7.28)", aWind.Cf);
  factor("R_em (7.18)", aWind.Reynold);
  factor(FReport.Res("TResCommon.Roughness") + " k (7.13)", aWind.k);
  FReport.SetBottomGap(5000);

  FReport.AddBoldText(FReport.Res("TResColumn.CharacteristicActionsWind"), 3000);
  TReportNumbers& n = FReport.Numbers();
  FReport.AddLabelValue("M_k", "= " + n.ValueWithUnit(TMomentRecord(std::abs(aWind.Mk), TMomentUnit::mu_kNm)), true, 0,
                        regular, 0, 25);
  FReport.AddLabelValue("V_k", "= " + n.ValueWithUnit(TForceRecord(std::abs(aWind.Vk), TForceUnit::fu_kN)), true, 0,
                        regular, 0, 25);
  FReport.SetBottomGap(5000);
}

}  // namespace korvant
