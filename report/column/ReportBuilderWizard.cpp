/*
 * Keeps a write position, made of a band and the component placed last, and moves it down as parts
 * are added. BuildReport sets it to the start of the detail band and then lets CreateContent fill
 * the band. BeginSubReport moves the position into a nested band and EndSubReport takes it back
 * out, so the two must be called in pairs. FCurrentBand is null until BuildReport has run, so
 * nothing may be placed earlier.
 */
#include "report/column/ReportBuilderWizard.h"

#include <stdexcept>

namespace korvant {

TReportBuilderWizard::TReportBuilderWizard() = default;

void TReportBuilderWizard::BuildReport(TReportDocument& aReport) {
  FCurrentBand = &aReport.Detail();
  FCurrentShifter = nullptr;
  // A build that ended in an exception can leave entries here that point into the content about to
  // be cleared.
  FOpenSubReports.clear();
  ClearBand(aReport.Detail());
  CreateContent();
}

void TReportBuilderWizard::NewPage() { FCurrentShifter = AddPageBreak(*FCurrentBand, FCurrentShifter); }

void TReportBuilderWizard::AddSpace(TReportUnits aHeight) {
  FCurrentShifter = AddSpacer(*FCurrentBand, FCurrentShifter, aHeight);
}

void TReportBuilderWizard::AddTextLine(const std::string& aText, TReportUnits aBottomGap, TFontStyles aFontStyle) {
  TReportLabel* label = AddLabel(*FCurrentBand, FCurrentShifter, aText, TReportTextAlign::taLeftJustified,
                                 FDefaultFontSize, aFontStyle, FDefaultFontName);
  FCurrentShifter = RegionOf(label);
  SetBottomGap(aBottomGap);
}

void TReportBuilderWizard::AddLabelValueText(TReportRegion& aRegion, const std::string& aText, bool aAllowRichText,
                                             int aFontSize, TFontStyles aFontStyle, TReportUnits aLeft,
                                             TReportUnits aWidth) {
  TReportComponent* text = nullptr;
  if (aAllowRichText && aText.find_first_of("_^") != std::string::npos)
    text = AddRichText(aRegion, nullptr, aText, TReportTextAlign::taLeftJustified, aFontSize, aFontStyle,
                       FDefaultFontName);
  else
    text = AddMemo(aRegion, nullptr, aText, TReportTextAlign::taLeftJustified, aFontSize, aFontStyle,
                   FDefaultFontName);
  text->ParentWidth = false;
  SetLeft(text, aLeft);
  SetWidth(text, aWidth);
}

void TReportBuilderWizard::AddLabelValue(const std::string& aLabel, const std::string& aValue, bool aAllowRichText,
                                         int aFontSize, TFontStyles aFontStyle, TReportUnits aBottomGap,
                                         int aLabelWidthPercent) {
  TReportRegion* region = AddRegion(*FCurrentBand, FCurrentShifter);
  FCurrentShifter = region;
  const int size = aFontSize == 0 ? FDefaultFontSize : aFontSize;
  const TReportUnits width = region->ContainerWidth();
  // The product is formed in long long so that a large width cannot overflow: 25 percent of 180000
  // gives 45000. The value text gets width - labelWidth, so nothing is lost to the rounding down.
  const TReportUnits labelWidth = static_cast<TReportUnits>(static_cast<long long>(width) * aLabelWidthPercent / 100);
  AddLabelValueText(*region, aLabel, aAllowRichText, size, aFontStyle, 0, labelWidth);
  AddLabelValueText(*region, aValue, aAllowRichText, size, aFontStyle, labelWidth, width - labelWidth);
  SetBottomGap(aBottomGap);
}

void TReportBuilderWizard::BeginSubReport(bool aKeepTogether, bool aShowBorder) {
  TReportSubReport* sub = AddSubReport(*FCurrentBand, FCurrentShifter, aKeepTogether);
  FOpenSubReports.push_back(sub);
  FCurrentBand = &sub->DetailBand();
  // The new band is still empty, so its first component has nothing above it.
  FCurrentShifter = nullptr;
  FCurrentBand->Border.Visible = aShowBorder;
}

void TReportBuilderWizard::EndSubReport(TReportUnits aBottomGap) {
  if (FOpenSubReports.empty()) throw std::logic_error("EndSubReport without an open subreport");
  TReportSubReport* sub = FOpenSubReports.back();
  FOpenSubReports.pop_back();
  // The whole subreport becomes the shifter, so the gap and the next component go below the block
  // and not below its last inner part.
  FCurrentShifter = sub;
  FCurrentBand = dynamic_cast<TReportBand*>(sub->Parent());
  SetBottomGap(aBottomGap);
}

void TReportBuilderWizard::SetBottomGap(TReportUnits aBottomGap) {
  // A gap of 0 leaves an offset that was set earlier as it is; it does not reset it.
  if (aBottomGap > 0 && FCurrentShifter != nullptr) SetBottomOffset(FCurrentShifter, aBottomGap);
}

}  // namespace korvant
