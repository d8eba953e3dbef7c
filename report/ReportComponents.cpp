/*
 * Holds the working parts of the report model: the text of page variables, the loading and sizing
 * of pictures, the upkeep of table grids and the page set-up. Sizes come out in thousandths of a
 * millimetre. A grid keeps one width per column and the same number of cells in each row,
 * whichever of columns or rows is set first. The document passes its printable width on to its
 * three bands when the page is set.
 */
#include "report/ReportComponents.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>

namespace korvant {

const char* ReportComponentKindName(TReportComponentKind aKind) {
  switch (aKind) {
    case TReportComponentKind::Region: return "region";
    case TReportComponentKind::Label: return "label";
    case TReportComponentKind::Memo: return "memo";
    case TReportComponentKind::RichText: return "richtext";
    case TReportComponentKind::Image: return "image";
    case TReportComponentKind::Line: return "line";
    case TReportComponentKind::Spacer: return "spacer";
    case TReportComponentKind::PageBreak: return "pagebreak";
    case TReportComponentKind::SubReport: return "subreport";
    case TReportComponentKind::TableGrid: return "table";
    case TReportComponentKind::SystemVariable: return "variable";
  }
  return "?";
}

std::string TReportSystemVariable::Text(const TReportPageInfo& aPage) const {
  return std::to_string(VarType == TVariable::PageNo ? aPage.PageNo : aPage.PageCount);
}

// Metres times 1e6 give the unit, and adding 0.5 before the cast rounds to the nearest: 96 pixels
// without a resolution become 25400.
std::pair<TReportUnits, TReportUnits> TReportImage::NaturalSize() const {
  if (const auto* image = std::get_if<QImage>(&Picture)) {
    // Pictures without a resolution count as 96 dpi, the screen resolution they were drawn for.
    const double dpmX = image->dotsPerMeterX() > 0 ? image->dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image->dotsPerMeterY() > 0 ? image->dotsPerMeterY() : 96 / 0.0254;
    return {static_cast<TReportUnits>(image->width() / dpmX * 1e6 + 0.5),
            static_cast<TReportUnits>(image->height() / dpmY * 1e6 + 0.5)};
  }
  if (const auto* picture = std::get_if<QPicture>(&Picture)) {
    // The size of the bounding rectangle counts; its offset from the origin does not enter here.
    const QRect r = picture->boundingRect();
    const double dpi = picture->logicalDpiX() > 0 ? picture->logicalDpiX() : 96;
    return {static_cast<TReportUnits>(r.width() * 25400.0 / dpi + 0.5),
            static_cast<TReportUnits>(r.height() * 25400.0 / dpi + 0.5)};
  }
  return {0, 0};
}

namespace {

// Decodes with Qt's readers under their allocation limit; failure gives an empty picture.
QImage Decode(QIODevice& device) {
  QImageReader reader(&device);
  // Applies the orientation stored in the file, so width and height are those of the upright
  // picture.
  reader.setAutoTransform(true);
  QImage image = reader.read();
  return image;
}

}  // namespace

void TReportImage::LoadFromFile(const std::string& aPath) {
  // Cleared first, so that the early return below cannot leave the previous picture in place.
  Picture = std::monostate{};
  QFile file(QString::fromStdString(aPath));
  if (!file.open(QIODevice::ReadOnly)) return;
  QImage image = Decode(file);
  if (!image.isNull()) Picture = std::move(image);
}

void TReportImage::LoadFromBytes(const QByteArray& aBytes) {
  Picture = std::monostate{};
  // QBuffer wants a non-const array and keeps a pointer to it, so the copy must outlive the
  // buffer.
  QByteArray copy = aBytes;
  QBuffer buffer(&copy);
  if (!buffer.open(QIODevice::ReadOnly)) return;
  QImage image = Decode(buffer);
  if (!image.isNull()) Picture = std::move(image);
}

// A negative count becomes 0. New columns start with width 0, the shared kind; dropped columns
// take their cells and the components in them along, from the right.
void TReportTableGrid::SetColCount(int aCount) {
  FColCount = std::max(0, aCount);
  FColumnWidths.resize(FColCount, 0);
  for (auto& row : FRows) {
    while (static_cast<int>(row->FCells.size()) < FColCount) row->FCells.push_back(std::make_unique<TReportTableCell>(0));
    while (static_cast<int>(row->FCells.size()) > FColCount) row->FCells.pop_back();
  }
}

// With a grid of 100 and columns 30, 0, 0, 0 the rest is 70, handed out as 23, 23 and 24, so the
// sum is exactly 100.
std::vector<TReportUnits> TReportTableGrid::ResolvedColumnWidths(TReportUnits aGridWidth) const {
  std::vector<TReportUnits> widths = FColumnWidths;
  TReportUnits fixed = 0;
  int shared = 0;
  for (TReportUnits w : widths) {
    fixed += w;
    if (w == 0) ++shared;
  }
  if (shared > 0) {
    // Fixed columns wider than the grid leave the shared ones at 0 and are not scaled down.
    const TReportUnits rest = std::max(0, aGridWidth - fixed);
    int left = shared;
    TReportUnits remaining = rest;
    for (TReportUnits& w : widths) {
      if (w != 0) continue;
      w = remaining / left;  // the last shared column takes the remainder of the division
      remaining -= w;
      --left;
    }
  }
  return widths;
}

void TReportTableGrid::SetRowCount(std::size_t aCount) {
  while (FRows.size() < aCount) AddRow();
  while (FRows.size() > aCount) FRows.pop_back();
}

TReportTableRow& TReportTableGrid::AddRow() {
  auto row = std::make_unique<TReportTableRow>();
  // A copy: the row can then differ from the grid until one of the grid's setters overwrites that
  // attribute.
  row->CellAttributes = FCellAttributes;
  for (int i = 0; i < FColCount; ++i) row->FCells.push_back(std::make_unique<TReportTableCell>(0));
  FRows.push_back(std::move(row));
  return *FRows.back();
}

void TReportTableGrid::SetCellBorders(const TReportCellBorders& aBorders) {
  FCellAttributes.Borders = aBorders;
  for (auto& row : FRows) row->CellAttributes.Borders = aBorders;
}

void TReportTableGrid::SetCellBorderWeight(double aWeight) {
  FCellAttributes.BorderWeight = aWeight;
  for (auto& row : FRows) row->CellAttributes.BorderWeight = aWeight;
}

void TReportTableGrid::SetCellPadding(TReportUnits aPadding) {
  FCellAttributes.Padding = aPadding;
  for (auto& row : FRows) row->CellAttributes.Padding = aPadding;
}

TReportDocument::TReportDocument()
    : FHeader(TReportBandKind::Header, 0), FDetail(TReportBandKind::Detail, 0), FFooter(TReportBandKind::Footer, 0) {
  SetPage(PageWidth, PageHeight, MarginLeft, MarginTop, MarginRight, MarginBottom);
}

void TReportDocument::SetPage(TReportUnits aWidth, TReportUnits aHeight, TReportUnits aLeft, TReportUnits aTop,
                              TReportUnits aRight, TReportUnits aBottom) {
  PageWidth = aWidth;
  PageHeight = aHeight;
  MarginLeft = aLeft;
  MarginTop = aTop;
  MarginRight = aRight;
  MarginBottom = aBottom;
  // Has to follow the assignments above, since the width is computed from them: 210000 - 15000 -
  // 10000 = 185000 by default.
  for (TReportBand* band : {&FHeader, &FDetail, &FFooter}) band->SetWidth(PrintableWidth());
}

}  // namespace korvant
