#pragma once
// The layout cursor on top of the component builder: every operation places its component in the
// current band below the last one placed (the shifter) and makes it the new shifter, so a report
// body is written top to bottom like a text.

#include <string>
#include <vector>

#include "report/ReportBuilder.h"

namespace korvant {

class TReportBuilderWizard : public TReportBuilder {
 public:
  TReportBuilderWizard();

  // Empties the document's detail band and writes the body into it anew.
  void BuildReport(TReportDocument& aReport);

  void NewPage();
  void AddSpace(TReportUnits aHeight);
  void AddTextLine(const std::string& aText, TReportUnits aBottomGap, TFontStyles aFontStyle);
  // A row of two texts in a new region; a font size of 0 is the default size. With
  // aAllowRichText a text holding "_" or "^" becomes rich text with its scripts.
  void AddLabelValue(const std::string& aLabel, const std::string& aValue, bool aAllowRichText, int aFontSize,
                     TFontStyles aFontStyle, TReportUnits aBottomGap, int aLabelWidthPercent);
  // Opens a block whose components flow in a subreport; EndSubReport returns to the band around it.
  void BeginSubReport(bool aKeepTogether, bool aShowBorder);
  void EndSubReport(TReportUnits aBottomGap);
  void SetBottomGap(TReportUnits aBottomGap);

  TReportBand& CurrentBand() const { return *FCurrentBand; }
  TReportStretchable* CurrentShifter() const { return FCurrentShifter; }
  void SetCurrentShifter(TReportStretchable* aShifter) { FCurrentShifter = aShifter; }
  int DefaultFontSize() const { return FDefaultFontSize; }
  void SetDefaultFontSize(int aSize) { FDefaultFontSize = aSize; }
  const std::string& DefaultFontName() const { return FDefaultFontName; }

 protected:
  // Writes the report body.
  virtual void CreateContent() = 0;

  int FDefaultFontSize = 11;
  std::string FDefaultFontName = "Arial";
  TReportBand* FCurrentBand = nullptr;
  TReportStretchable* FCurrentShifter = nullptr;

 private:
  // The subreports whose bands take components now, innermost last.
  std::vector<TReportSubReport*> FOpenSubReports;
  // A memo, or a rich text where it is allowed and the text holds script markers.
  void AddLabelValueText(TReportRegion& aRegion, const std::string& aText, bool aAllowRichText, int aFontSize,
                         TFontStyles aFontStyle, TReportUnits aLeft, TReportUnits aWidth);
};

}  // namespace korvant
