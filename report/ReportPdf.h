#pragma once
// Prints a report document to PDF in memory: QPainter on a QPdfWriter (A4 as the document sets
// it, fonts embedded), measured on the same writer, then the outline (a report node with one
// node per page) and a small thumbnail per page added to the finished bytes.

#include <QByteArray>
#include <QImage>

#include <functional>
#include <string>

#include "report/ReportLayout.h"

class QPainter;

namespace korvant {

struct TReportPdfOptions {
  bool Outline = true;
  bool Thumbnails = true;
  // Width of a page thumbnail in pixels; the height follows the page.
  int ThumbnailWidth = 106;
  // Title of a page's outline node; "Page N" when unset.
  std::function<std::string(int aPageNo)> PageNodeTitle;
};

// Writes the report into aTarget, which the caller owns; the buffer is emptied first, so each
// job starts from nothing. Returns the layout that was printed.
TReportLayout PrintReportToPdf(const TReportDocument& aDocument, QByteArray& aTarget,
                               const TReportPdfOptions& aOptions = {});

// Paints one page of a layout; the painter works in pixels of the layout's measuring device
// (scale it to paint elsewhere, as the thumbnails do).
void PaintReportPage(QPainter& aPainter, const TReportLayout& aLayout, int aPage);

// A page painted small, white background.
QImage PaintReportThumbnail(const TReportDocument& aDocument, const TReportLayout& aLayout, int aPage, int aWidth);

// Checks that the fonts the report resolves "Arial", "Times New Roman" and the symbol fallback
// to are installed; throws EReportError naming the missing family.
void CheckReportFonts();

}  // namespace korvant
