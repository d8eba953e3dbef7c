#pragma once
// The banded layout engine: places the components of a report document on pages.
//
// Pass 1 flows the detail band: each component sits below its shifter plus the shifter's bottom
// offset (or at its own top in its container) and stretches with its content; text splits between
// lines at a page end, a keep-together block that does not fit moves to the next page, a table
// row moves whole, and anything taller than a page starts on a new page and continues over the
// following ones, so layout always ends. Pass 2 knows the page count: it fills the header band
// (on every page but the first unless told otherwise), the footer band and every text computed
// from page number and page count.
//
// Text is measured on the device that paints it (the PDF writer), so that what was measured is
// what prints. The layout's items are the test surface: Dump() lists page, position, size, kind
// and text of every placed piece.

#include <QTextDocument>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/ReportComponents.h"

class QPaintDevice;

namespace korvant {

class EReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One placed piece of a component on one page. A component split over pages gives one piece per
// page; ContentOffset is the part of its content that lies above the piece.
struct TLayoutItem {
  int Page = 0;  // from 0
  TReportUnits X = 0, Y = 0, Width = 0, Height = 0;
  TReportUnits ContentOffset = 0;
  TReportUnits ContentHeight = 0;
  const TReportComponent* Component = nullptr;
  // Table cells: the row and the column; Component is then the grid.
  const TReportTableRow* Row = nullptr;
  int Cell = -1;
  std::string Text;
  const QTextDocument* Document = nullptr;  // memos and rich texts
  std::string KindName() const;
};

class TReportLayout {
 public:
  TReportLayout() = default;
  TReportLayout(TReportLayout&&) = default;
  TReportLayout& operator=(TReportLayout&&) = default;

  int PageCount() const { return static_cast<int>(FPages.size()); }
  const std::vector<TLayoutItem>& Page(int aIndex) const { return FPages.at(aIndex); }
  // One line per item: "page x y width height kind text" (page from 1, whitespace of the text
  // folded to single blanks).
  std::string Dump() const;
  // Device pixels per thousandth of a millimetre of the measuring device.
  double PixelsPerUnit() const { return FPixelsPerUnit; }
  // The device the text was measured on; painting shapes text for it.
  QPaintDevice* MeasureDevice() const { return FMeasureDevice; }
  // Drops the text documents (and the device they measure on) once the device goes away; the
  // items stay for reading.
  void ReleaseDevice();

 private:
  friend class TReportFlow;
  friend class TReportLayoutEngine;
  friend TReportLayout LayoutReport(const TReportDocument&);
  std::shared_ptr<void> FDevice;  // a measuring device the layout owns (before the documents)
  std::vector<std::vector<TLayoutItem>> FPages;
  std::map<const TReportComponent*, std::unique_ptr<QTextDocument>> FDocuments;
  double FPixelsPerUnit = 0;
  QPaintDevice* FMeasureDevice = nullptr;
};

class TReportLayoutEngine {
 public:
  // aDevice measures the text; it must outlive the layout's documents being painted.
  TReportLayoutEngine(const TReportDocument& aDocument, QPaintDevice& aDevice)
      : FDocument(aDocument), FDevice(aDevice) {}
  TReportLayout Run();

 private:
  const TReportDocument& FDocument;
  QPaintDevice& FDevice;
};

// Lays the report out on a scratch PDF writer of the same resolution as the PDF output.
TReportLayout LayoutReport(const TReportDocument& aDocument);

// Resolution of the PDF writer: measuring and painting use it alike.
inline constexpr int kReportResolution = 1200;

// The font of a report text as a Qt font.
QFont MakeReportFont(const TReportFont& aFont);

}  // namespace korvant
