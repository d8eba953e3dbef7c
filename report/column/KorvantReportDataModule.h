#pragma once
// The report's page design and its PDF: an A4 document whose header (logo, rule, project,
// position and contractor) prints from the second page on and whose footer (date, version, "page
// x of y") prints on every page; the detail band takes the body each build writes. The PDF lives
// in a buffer the data module owns, written from empty by every print.

#include <QByteArray>
#include <QImage>

#include "report/ReportPdf.h"
#include "report/column/ReportTexts.h"

namespace korvant {

class TdmKorvantReport {
 public:
  explicit TdmKorvantReport(const TReportTexts& aTexts);
  TdmKorvantReport(const TdmKorvantReport&) = delete;
  TdmKorvantReport& operator=(const TdmKorvantReport&) = delete;

  TReportDocument& Report() { return FReport; }
  const QByteArray& PDFStream() const { return FPDFStream; }
  const TReportPdfOptions& PdfOptions() const { return FPdfOptions; }
  // The header's logo: the suite's mark (144 × 144), shown centred in the logo's box.
  static const QImage& Logo();

  // The page label's text: "TResCommon.PageOf" with page number and count.
  std::string lblPageGetText(const TReportPageInfo& aPage) const;
  // Renders the report into the buffer and returns it; the buffer is emptied first and stays
  // empty when rendering fails (the error goes on to the caller).
  const QByteArray& Print();
  // Empties the buffer (a build that failed before rendering).
  void ClearPDF() { FPDFStream.clear(); }
  // The layout of the last print, for tests and the outline.
  const TReportLayout& LastLayout() const { return FLastLayout; }

  TReportImage* imgLogo = nullptr;
  TReportLine* lnHeader = nullptr;
  TReportLabel* lblProjectName = nullptr;
  TReportLabel* lblPositionName = nullptr;
  TReportLabel* lblContractorCompany = nullptr;
  TReportLabel* lblProjectNameValue = nullptr;
  TReportLabel* lblPositionNameValue = nullptr;
  TReportLabel* lblContractorCompanyValue = nullptr;
  TReportLine* lnFooter = nullptr;
  TReportLabel* lblDate = nullptr;
  TReportLabel* lblVersion = nullptr;
  TReportLabel* lblPage = nullptr;
  TReportSystemVariable* svPageNo = nullptr;
  TReportSystemVariable* svPageCount = nullptr;

 private:
  const TReportTexts& FTexts;
  TReportDocument FReport;
  TReportPdfOptions FPdfOptions;
  QByteArray FPDFStream;
  TReportLayout FLastLayout;
};

}  // namespace korvant
