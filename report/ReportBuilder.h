#pragma once
// The factory of the report body: each operation creates one report component, places it into a
// band, a region or a table cell, applies the program's standard settings and returns it. Report
// texts with "_" and "^" markers become rich text with subscripts and superscripts through the
// rich-text builder; "INF" prints as "∞". Formulas of the LaTeX subset become vector pictures
// through the builder's own formula renderer.

#include <QImage>

#include <memory>
#include <string>
#include <string_view>

#include "report/FormulaViewer.h"
#include "report/ReportComponents.h"
#include "report/RtfBuilder.h"

namespace korvant {

// Turns report texts with "_" (subscript) and "^" (superscript) markers into RTF; subscripts are
// lowered by one point only, so that indices stay close to their symbol.
class TRichTextBuilder : public TRtfBuilder {
 public:
  int SubOffset() const override { return 2; }
  // Appends the text with its markers resolved: a marker starts a script run that ends before the
  // next "_", "^", blank, tab, carriage return, ")" or "²", which is not consumed.
  TRtfBuilder& Parse(std::string_view aText);
};

// White behind the picture (transparency lands on white), then cut to the rectangle of pixels
// that are not white; a picture with no such pixel is left at its full size.
QImage AdjustReportImage(const QImage& aImage);

class TReportBuilder {
 public:
  TReportBuilder();
  virtual ~TReportBuilder();
  TReportBuilder(const TReportBuilder&) = delete;
  TReportBuilder& operator=(const TReportBuilder&) = delete;

  TRichTextBuilder& RichTextBuilder() { return *FRichTextBuilder; }
  // The formula renderer behind AddFormula; its syntax is strict, so that a report formula is
  // drawn as written ("a/b" stays a slash).
  TEquationViewer& FormulaBuilder() { return *FFormulaBuilder; }

  // The conversion of a report text into a rich text: an empty text gives a single blank
  // (stored as it is, no RTF document); else an RTF document with the alignment, "INF" as "∞"
  // and the markers resolved.
  std::string TextToRtf(const std::string& aText, TReportTextAlign aTextAlign);

  TReportRegion* AddRegion(TReportBand& aBand, TReportStretchable* aShifter);
  TReportRegion* AddRegion(TReportRegion& aRegion, TReportStretchable* aShifter);
  TReportRegion* AddRegion(TReportTableCell& aCell, TReportStretchable* aShifter);

  // Band form with a shifter: the label inside a new region, which the caller takes as the next
  // shifter (RegionOf).
  TReportLabel* AddLabel(TReportBand& aBand, TReportStretchable* aShifter, const std::string& aText,
                         TReportTextAlign aTextAlign, int aFontSize, TFontStyles aFontStyle, const std::string& aFontName);
  TReportLabel* AddLabel(TReportBand& aBand, const std::string& aText, TReportTextAlign aTextAlign, int aFontSize,
                         TFontStyles aFontStyle, const std::string& aFontName);
  // Centred or right-justified labels span the region, so that the alignment has room.
  TReportLabel* AddLabel(TReportRegion& aRegion, const std::string& aText, TReportTextAlign aTextAlign, int aFontSize,
                         TFontStyles aFontStyle, const std::string& aFontName);
  TReportLabel* AddLabel(TReportTableCell& aCell, const std::string& aText, TReportTextAlign aTextAlign, int aFontSize,
                         TFontStyles aFontStyle, const std::string& aFontName);

  TReportMemo* AddMemo(TReportBand& aBand, TReportStretchable* aShifter, const std::string& aText,
                       TReportTextAlign aTextAlign, int aFontSize, TFontStyles aFontStyle, const std::string& aFontName);
  TReportMemo* AddMemo(TReportRegion& aRegion, TReportStretchable* aShifter, const std::string& aText,
                       TReportTextAlign aTextAlign, int aFontSize, TFontStyles aFontStyle, const std::string& aFontName);
  TReportMemo* AddMemo(TReportTableCell& aCell, TReportStretchable* aShifter, const std::string& aText,
                       TReportTextAlign aTextAlign, int aFontSize, TFontStyles aFontStyle, const std::string& aFontName);

  // Raw rich text: the RTF as given.
  TReportRichText* AddRichText(TReportBand& aBand, TReportStretchable* aShifter, const std::string& aRichText);
  TReportRichText* AddRichText(TReportRegion& aRegion, TReportStretchable* aShifter, const std::string& aRichText);
  TReportRichText* AddRichText(TReportTableCell& aCell, TReportStretchable* aShifter, const std::string& aRichText);
  // Rich text from a report text; the font (size truncated to whole points) reaches the whole text.
  TReportRichText* AddRichText(TReportBand& aBand, TReportStretchable* aShifter, const std::string& aText,
                               TReportTextAlign aTextAlign, double aFontSize, TFontStyles aFontStyle,
                               const std::string& aFontName);
  TReportRichText* AddRichText(TReportRegion& aRegion, TReportStretchable* aShifter, const std::string& aText,
                               TReportTextAlign aTextAlign, double aFontSize, TFontStyles aFontStyle,
                               const std::string& aFontName);
  TReportRichText* AddRichText(TReportTableCell& aCell, TReportStretchable* aShifter, const std::string& aText,
                               TReportTextAlign aTextAlign, double aFontSize, TFontStyles aFontStyle,
                               const std::string& aFontName);

  TReportImage* AddImage(TReportBand& aBand, TReportStretchable* aShifter);
  TReportImage* AddImage(TReportBand& aBand);
  TReportImage* AddImage(TReportRegion& aRegion);
  TReportImage* AddImage(TReportTableCell& aCell);
  // From a file (missing or undecodable: the picture stays empty) or an image; with aAdjustImage
  // the picture is adjusted (AdjustReportImage).
  TReportImage* AddImage(TReportBand& aBand, TReportStretchable* aShifter, const std::string& aImagePath, bool aAdjustImage);
  TReportImage* AddImage(TReportBand& aBand, TReportStretchable* aShifter, const QImage& aImage, bool aAdjustImage);
  TReportImage* AddImage(TReportTableCell& aCell, const std::string& aImagePath, bool aAdjustImage);
  TReportImage* AddImage(TReportTableCell& aCell, const QImage& aImage, bool aAdjustImage);

  TReportLine* AddLine(TReportBand& aBand, TReportStretchable* aShifter, double aWeight, TReportLinePosition aPosition);
  TReportLine* AddLine(TReportBand& aBand, double aWeight, TReportLinePosition aPosition);
  TReportLine* AddLine(TReportRegion& aRegion, double aWeight, TReportLinePosition aPosition);
  TReportLine* AddLine(TReportTableCell& aCell, double aWeight, TReportLinePosition aPosition);

  TReportSpacer* AddSpacer(TReportBand& aBand, TReportStretchable* aShifter, TReportUnits aHeight);
  TReportSpacer* AddSpacer(TReportRegion& aRegion, TReportStretchable* aShifter, TReportUnits aHeight);
  TReportSpacer* AddSpacer(TReportTableCell& aCell, TReportStretchable* aShifter, TReportUnits aHeight);

  TReportPageBreak* AddPageBreak(TReportBand& aBand, TReportStretchable* aShifter);
  TReportSubReport* AddSubReport(TReportBand& aBand, TReportStretchable* aShifter, bool aKeepTogether);

  TReportTableGrid* AddTableGrid(TReportBand& aBand, TReportStretchable* aShifter, int aColCount, int aRowCount,
                                 double aWeight, TReportUnits aPadding);
  TReportTableGrid* AddTableGrid(TReportRegion& aRegion, TReportStretchable* aShifter, int aColCount, int aRowCount,
                                 double aWeight, TReportUnits aPadding);
  TReportTableGrid* AddTableGrid(TReportTableCell& aCell, TReportStretchable* aShifter, int aColCount, int aRowCount,
                                 double aWeight, TReportUnits aPadding);
  // Appends a row with the grid's cell border positions, border weight and padding.
  TReportTableRow& AddTableRow(TReportTableGrid& aTableGrid);

  // A formula as a vector picture of its measured size (auto size, no image setup). The band
  // form with a shifter places it inside a new region and returns the image. A formula that
  // does not parse raises the renderer's ESyntaxError before anything is placed.
  TReportImage* AddFormula(TReportBand& aBand, TReportStretchable* aShifter, const std::string& aFormula);
  TReportImage* AddFormula(TReportBand& aBand, const std::string& aFormula);
  TReportImage* AddFormula(TReportRegion& aRegion, const std::string& aFormula);
  TReportImage* AddFormula(TReportTableCell& aCell, const std::string& aFormula);

  static TReportComponent* SetHeight(TReportComponent* aComponent, TReportUnits aHeight);
  static TReportComponent* SetWidth(TReportComponent* aComponent, TReportUnits aWidth);
  static TReportComponent* SetLeft(TReportComponent* aComponent, TReportUnits aLeft);
  static TReportComponent* SetTop(TReportComponent* aComponent, TReportUnits aTop);
  // The gap below the component before the next one that shifts relative to it.
  static TReportStretchable* SetBottomOffset(TReportStretchable* aShifter, TReportUnits aBottomOffset);

  // Removes every component of a band, the last one first.
  static void ClearBand(TReportBand& aBand);
  // The region a band form with a shifter created around its component.
  static TReportRegion* RegionOf(const TReportComponent* aComponent);

 private:
  template <class T>
  T* Stretchable(TReportContainer& aContainer, TReportStretchable* aShifter);
  static void Width(TReportComponent& aComponent, TReportUnits aWidth);
  TReportLabel* Label(TReportContainer& aContainer, const std::string& aText, TReportTextAlign aTextAlign,
                      int aFontSize, TFontStyles aFontStyle, const std::string& aFontName);
  TReportMemo* Memo(TReportContainer& aContainer, TReportStretchable* aShifter, const std::string& aText,
                    TReportTextAlign aTextAlign, int aFontSize, TFontStyles aFontStyle, const std::string& aFontName);
  TReportRichText* RawRichText(TReportContainer& aContainer, TReportStretchable* aShifter, const std::string& aRichText);
  TReportRichText* RichText(TReportContainer& aContainer, TReportStretchable* aShifter, const std::string& aText,
                            TReportTextAlign aTextAlign, double aFontSize, TFontStyles aFontStyle,
                            const std::string& aFontName);
  TReportImage* Image(TReportContainer& aContainer);
  TReportLine* Line(TReportContainer& aContainer, double aWeight, TReportLinePosition aPosition);
  TReportTableGrid* TableGrid(TReportContainer& aContainer, TReportStretchable* aShifter, int aColCount,
                              int aRowCount, double aWeight, TReportUnits aPadding);
  static void SetPicture(TReportImage& aImage, const QImage& aPicture, bool aAdjustImage);
  QPicture FormulaPicture(const std::string& aFormula);
  TReportImage* Formula(TReportContainer& aContainer, QPicture aPicture);

  std::unique_ptr<TRichTextBuilder> FRichTextBuilder;
  // Declared after the rich-text builder: created after it and freed before it.
  std::unique_ptr<TEquationViewer> FFormulaBuilder;
};

}  // namespace korvant
