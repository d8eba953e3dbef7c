/*
 * Sets up the fixed page design once, in the constructor, and renders it to a PDF in memory on
 * each Print. The label pointers are public so that the report can write captions and values into
 * header and footer between building the body and printing. Page numbers and outline titles are
 * not stored but asked for through callbacks while rendering, when page number and count are
 * known.
 */
#include "report/column/KorvantReportDataModule.h"

#include <QImage>

namespace korvant {

namespace {

// The height is one line of text: at about 352.8 microns per point, 9 pt give about 3810, which
// fits the 4500 between the header's rows.
TReportLabel* HeaderFooterLabel(TReportBand& aBand, const std::string& aName, TReportUnits aLeft, TReportUnits aTop,
                                TReportUnits aWidth, int aFontSize, TReportTextAlign aAlign) {
  auto* label = aBand.Add<TReportLabel>();
  label->Name = aName;
  label->Left = aLeft;
  label->Top = aTop;
  label->Width = aWidth;
  label->Height = static_cast<TReportUnits>(aFontSize * kMicronsPerPoint * 1.2);
  label->Font.Name = "Arial";
  label->Font.Size = aFontSize;
  label->Font.Color = clBlack;
  label->TextAlignment = aAlign;
  return label;
}

// aPosition picks the edge of the box that carries the stroke. The header's box runs from 0 to
// 15000 with the stroke at the bottom; the footer's starts at 5000 with the stroke on top, just
// above the labels at 6000.
TReportLine* BandLine(TReportBand& aBand, const std::string& aName, TReportUnits aTop, TReportUnits aWidth,
                      TReportUnits aHeight, TReportLinePosition aPosition) {
  auto* line = aBand.Add<TReportLine>();
  line->Name = aName;
  line->Top = aTop;
  line->Width = aWidth;
  line->Height = aHeight;
  line->Weight = 0.75;
  line->Position = aPosition;
  return line;
}

}  // namespace

// Loaded at the first call and shared by all reports afterwards. QImage reports no error: if the
// resource cannot be read, the image is null.
const QImage& TdmKorvantReport::Logo() {
  // The suite's mark, rendered from its SVG when the program was built.
  static const QImage logo(QStringLiteral(":/korvantreport/KorvantMark-144.png"));
  return logo;
}

// aTexts is kept by reference and must outlive this object.
TdmKorvantReport::TdmKorvantReport(const TReportTexts& aTexts) : FTexts(aTexts) {
  FReport.SetPage(210000, 297000, 15000, 10000, 10000, 10000);
  const TReportUnits width = FReport.PrintableWidth();

  TReportBand& header = FReport.Header();
  header.Height = 15000;
  header.BottomOffset = 5000;
  // The first page gets its logo and rule from the body.
  header.PrintOnFirstPage = false;
  imgLogo = header.Add<TReportImage>();
  imgLogo->Name = "imgLogo";
  // 114885 + 70115 = 185000, the printable width left by the side margins of 15 and 10 mm, so the
  // box ends at the right margin.
  imgLogo->Left = 114885;
  imgLogo->Width = 70115;
  imgLogo->Height = 9525;
  imgLogo->Center = true;
  imgLogo->Stretch = true;
  imgLogo->MaintainAspectRatio = true;
  lnHeader = BandLine(header, "lnHeader", 0, width, 15000, TReportLinePosition::lpBottom);
  const TReportUnits tops[] = {0, 4500, 9000};
  // The values stand right of the longest caption ("Construction project:" needs some 31 mm in
  // Arial 9) and end where the logo starts.
  constexpr TReportUnits valueLeft = 33000;
  // 114885 - 33000 leaves 81885 for a value.
  const TReportUnits valueWidth = imgLogo->Left - valueLeft;
  lblProjectName = HeaderFooterLabel(header, "lblProjectName", 0, tops[0], valueLeft, 9, TReportTextAlign::taLeftJustified);
  lblPositionName = HeaderFooterLabel(header, "lblPositionName", 0, tops[1], valueLeft, 9, TReportTextAlign::taLeftJustified);
  lblContractorCompany =
      HeaderFooterLabel(header, "lblContractorCompany", 0, tops[2], valueLeft, 9, TReportTextAlign::taLeftJustified);
  lblProjectNameValue =
      HeaderFooterLabel(header, "lblProjectNameValue", valueLeft, tops[0], valueWidth, 9, TReportTextAlign::taLeftJustified);
  lblPositionNameValue = HeaderFooterLabel(header, "lblPositionNameValue", valueLeft, tops[1], valueWidth, 9,
                                           TReportTextAlign::taLeftJustified);
  lblContractorCompanyValue = HeaderFooterLabel(header, "lblContractorCompanyValue", valueLeft, tops[2], valueWidth, 9,
                                                TReportTextAlign::taLeftJustified);

  FReport.Detail().Height = 13229;

  TReportBand& footer = FReport.Footer();
  footer.Height = 10000;
  lnFooter = BandLine(footer, "lnFooter", 5000, width, 5000, TReportLinePosition::lpTop);
  // The three labels share one box over the full width and are kept apart by their alignment
  // alone.
  lblDate = HeaderFooterLabel(footer, "lblDate", 0, 6000, width, 8, TReportTextAlign::taLeftJustified);
  lblVersion = HeaderFooterLabel(footer, "lblVersion", 0, 6000, width, 8, TReportTextAlign::taCentered);
  lblPage = HeaderFooterLabel(footer, "lblPage", 0, 6000, width, 8, TReportTextAlign::taRightJustified);
  // The callback holds this, as does the outline title below, so the object must stay at its
  // address; copying is disabled. svPageNo and svPageCount are created only after this line, which
  // is fine because the callback runs while rendering.
  lblPage->OnGetText = [this](const TReportPageInfo& aPage) { return lblPageGetText(aPage); };
  svPageNo = footer.Add<TReportSystemVariable>();
  svPageNo->Name = "svPageNo";
  svPageNo->VarType = TReportSystemVariable::TVariable::PageNo;
  // The two variables never print themselves; they only supply the text of lblPage.
  svPageNo->Visible = false;
  svPageCount = footer.Add<TReportSystemVariable>();
  svPageCount->Name = "svPageCount";
  svPageCount->VarType = TReportSystemVariable::TVariable::PageCount;
  svPageCount->Visible = false;

  FPdfOptions.Outline = true;
  FPdfOptions.Thumbnails = true;
  FPdfOptions.PageNodeTitle = [this](int aPageNo) {
    return FTexts.Format("TResCommon.PageNode", "Page %d", {aPageNo});
  };
}

std::string TdmKorvantReport::lblPageGetText(const TReportPageInfo& aPage) const {
  return FTexts.Format("TResCommon.PageOf", "Page %s of %s",
                       {svPageNo->Text(aPage), svPageCount->Text(aPage)});
}

const QByteArray& TdmKorvantReport::Print() {
  FPDFStream.clear();
  try {
    // An image that is already set is kept.
    if (imgLogo->Empty()) imgLogo->Picture = Logo();
    FLastLayout = PrintReportToPdf(FReport, FPDFStream, FPdfOptions);
  } catch (...) {
    // The renderer may have written part of the file before failing. FLastLayout keeps the layout
    // of the last successful print.
    FPDFStream.clear();
    throw;
  }
  return FPDFStream;
}

}  // namespace korvant
