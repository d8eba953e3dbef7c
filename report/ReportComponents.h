#pragma once
// The components of a banded report built in code: a document with header, detail and footer
// bands; regions, labels, memos, rich texts, images, lines, spacers, page breaks, subreports and
// table grids placed into bands, regions and table cells. Every position and size is an integer
// in thousandths of a millimetre. Containers own their components; a component flows below its
// shifter (ShiftRelativeTo) and stretches with its content. These are the banded report
// components; the layout engine (ReportLayout.h) places and the
// PDF output (ReportPdf.h) paints them.

#include <QImage>
#include <QPicture>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "report/FontStyles.h"
#include "report/ReportColors.h"

namespace korvant {

// Thousandths of a millimetre.
using TReportUnits = int;

inline constexpr double kMicronsPerPoint = 25400.0 / 72.0;

struct TReportFont {
  std::string Name = "Arial";
  double Size = 10;  // points
  TFontStyles Style;
  TColor Color = clBlack;
};

enum class TReportTextAlign { taLeftJustified, taRightJustified, taCentered, taFullJustified };
enum class TReportLinePosition { lpTop, lpBottom, lpLeft, lpRight };
enum class TReportVerticalAlign { vaTop, vaCenter };
enum class TReportComponentKind {
  Region, Label, Memo, RichText, Image, Line, Spacer, PageBreak, SubReport, TableGrid, SystemVariable
};
const char* ReportComponentKindName(TReportComponentKind aKind);

class TReportContainer;

// Page number and page count of the page being filled; known in the second pass.
struct TReportPageInfo {
  int PageNo = 1;
  int PageCount = 1;
};

class TReportComponent {
 public:
  virtual ~TReportComponent() = default;
  virtual TReportComponentKind Kind() const = 0;

  std::string Name;
  TReportUnits Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  bool Transparent = true;
  // The component takes its container's width (less its left) or height.
  bool ParentWidth = false;
  bool ParentHeight = false;

  TReportContainer* Parent() const { return FParent; }

 private:
  friend class TReportContainer;
  TReportContainer* FParent = nullptr;
};

// A component that flows below its shifter and can grow with its content.
class TReportStretchable : public TReportComponent {
 public:
  TReportStretchable* ShiftRelativeTo = nullptr;
  bool Stretch = false;
  // Gap below the component before the next one that shifts relative to it.
  TReportUnits BottomOffset = 0;
  // The whole component moves to the next page when it does not fit on the current one.
  bool KeepTogether = false;
  // A component beside the shifter (a picture next to text) that the flow must also have
  // passed: the component starts below the later of the two ends, the picture's with this gap.
  const TReportComponent* AlsoBelow = nullptr;
  TReportUnits AlsoBelowGap = 0;
};

// Owner of components: bands, regions and table cells.
class TReportContainer {
 public:
  virtual ~TReportContainer() = default;
  template <class T>
  T* Add(std::unique_ptr<T> aComponent) {
    T* raw = aComponent.get();
    raw->FParent = this;
    FObjects.push_back(std::move(aComponent));
    return raw;
  }
  template <class T>
  T* Add() { return Add(std::make_unique<T>()); }
  std::size_t ObjectCount() const { return FObjects.size(); }
  TReportComponent* Objects(std::size_t aIndex) const { return FObjects.at(aIndex).get(); }
  // Frees every component, the last one first.
  void Clear() {
    while (!FObjects.empty()) FObjects.pop_back();
  }
  // The width a component with the parent-width flag takes.
  virtual TReportUnits ContainerWidth() const = 0;

 private:
  std::vector<std::unique_ptr<TReportComponent>> FObjects;
};

struct TReportBorder {
  bool Visible = false;
  double Weight = 0.75;  // points
  TColor Color = clBlack;
};

enum class TReportBandKind { Header, Detail, Footer };

class TReportDocument;

class TReportBand : public TReportContainer {
 public:
  TReportBand(TReportBandKind aKind, TReportUnits aWidth) : FKind(aKind), FWidth(aWidth) {}
  TReportBandKind Kind() const { return FKind; }
  TReportUnits ContainerWidth() const override { return FWidth; }
  void SetWidth(TReportUnits aWidth) { FWidth = aWidth; }

  TReportUnits Height = 0;
  TReportUnits BottomOffset = 0;
  bool PrintOnFirstPage = true;
  TReportBorder Border;  // drawn around the band's content (subreport detail bands)

 private:
  TReportBandKind FKind;
  TReportUnits FWidth;
};

class TReportRegion : public TReportStretchable, public TReportContainer {
 public:
  TReportComponentKind Kind() const override { return TReportComponentKind::Region; }
  TReportUnits ContainerWidth() const override { return Width; }
  TReportBorder Frame;  // the region's pen; off by default
};

class TReportSpacer : public TReportStretchable {
 public:
  TReportComponentKind Kind() const override { return TReportComponentKind::Spacer; }
};

class TReportPageBreak : public TReportStretchable {
 public:
  TReportComponentKind Kind() const override { return TReportComponentKind::PageBreak; }
};

// One line of text, set as plain text; its text may be computed per page.
class TReportLabel : public TReportComponent {
 public:
  TReportComponentKind Kind() const override { return TReportComponentKind::Label; }
  std::string Caption;
  TReportFont Font;
  TReportTextAlign TextAlignment = TReportTextAlign::taLeftJustified;
  bool AutoSize = false;
  // When set, the label's text on each page (second pass).
  std::function<std::string(const TReportPageInfo&)> OnGetText;
};

// The page number or the page count, filled in the second pass.
class TReportSystemVariable : public TReportLabel {
 public:
  enum class TVariable { PageNo, PageCount };
  TReportComponentKind Kind() const override { return TReportComponentKind::SystemVariable; }
  TVariable VarType = TVariable::PageNo;
  std::string Text(const TReportPageInfo& aPage) const;
};

// Word-wrapped plain text; lines are joined with line breaks.
class TReportMemo : public TReportStretchable {
 public:
  TReportComponentKind Kind() const override { return TReportComponentKind::Memo; }
  std::string Lines;
  TReportFont Font;
  TReportTextAlign TextAlignment = TReportTextAlign::taLeftJustified;
  TReportVerticalAlign VerticalAlignment = TReportVerticalAlign::vaTop;
};

// Formatted text from an RTF document; a text that is not RTF is shown as plain text.
// A font, when set, reaches the whole text (name, size and the styles it holds).
class TReportRichText : public TReportStretchable {
 public:
  TReportComponentKind Kind() const override { return TReportComponentKind::RichText; }
  std::string RichText;
  bool HasFont = false;
  TReportFont Font;
  TReportTextAlign TextAlignment = TReportTextAlign::taLeftJustified;
};

class TReportImage : public TReportComponent {
 public:
  TReportComponentKind Kind() const override { return TReportComponentKind::Image; }
  // Empty, a raster image or a vector picture.
  std::variant<std::monostate, QImage, QPicture> Picture;
  bool Stretch = false;
  bool MaintainAspectRatio = true;
  bool Center = false;      // centred both ways in its box
  bool AlignTop = true;     // vertically at the top (when not centred)
  bool AutoSize = false;    // the box takes the picture's natural size
  bool DirectDraw = true;
  bool Empty() const { return std::holds_alternative<std::monostate>(Picture); }
  // Natural size in thousandths of a millimetre (0 × 0 when empty).
  std::pair<TReportUnits, TReportUnits> NaturalSize() const;
  // Loads a picture from a file or bytes; one that is missing or does not decode leaves the
  // picture empty.
  void LoadFromFile(const std::string& aPath);
  void LoadFromBytes(const QByteArray& aBytes);
};

class TReportLine : public TReportComponent {
 public:
  TReportComponentKind Kind() const override { return TReportComponentKind::Line; }
  double Weight = 0.75;  // points
  TReportLinePosition Position = TReportLinePosition::lpTop;
  TColor Color = clBlack;
};

// A report of its own inside a band: its own detail band flows at the subreport's place.
class TReportSubReport : public TReportStretchable {
 public:
  explicit TReportSubReport(TReportUnits aWidth) : FBand(TReportBandKind::Detail, aWidth) { ParentWidth = true; }
  TReportComponentKind Kind() const override { return TReportComponentKind::SubReport; }
  TReportBand& DetailBand() { return FBand; }
  const TReportBand& DetailBand() const { return FBand; }

 private:
  TReportBand FBand;
};

struct TReportCellBorders {
  bool Top = true, Bottom = true, Left = true, Right = true;
  bool operator==(const TReportCellBorders&) const = default;
};

// Border positions, weight (points) and padding of the cells of a row.
struct TReportCellAttributes {
  TReportCellBorders Borders;
  double BorderWeight = 0.75;
  TReportUnits Padding = 0;
};

class TReportTableGrid;

class TReportTableCell : public TReportContainer {
 public:
  explicit TReportTableCell(TReportUnits aWidth) : FWidth(aWidth) {}
  TReportUnits ContainerWidth() const override { return FWidth; }
  void SetWidth(TReportUnits aWidth) { FWidth = aWidth; }
  bool Stretch = true;
  TReportVerticalAlign VerticalAlignment = TReportVerticalAlign::vaTop;

 private:
  TReportUnits FWidth;
};

class TReportTableRow {
 public:
  TReportUnits Height = 0;  // inner height; the padding comes above and below
  TReportCellAttributes CellAttributes;
  std::size_t CellCount() const { return FCells.size(); }
  TReportTableCell& Cells(std::size_t aIndex) const { return *FCells.at(aIndex); }

 private:
  friend class TReportTableGrid;
  std::vector<std::unique_ptr<TReportTableCell>> FCells;
};

class TReportTableGrid : public TReportStretchable {
 public:
  TReportTableGrid() { ParentWidth = true; }
  TReportComponentKind Kind() const override { return TReportComponentKind::TableGrid; }

  int ColCount() const { return FColCount; }
  void SetColCount(int aCount);
  // Width of a column; 0 shares what the fixed columns leave equally.
  TReportUnits ColumnWidth(int aColumn) const { return FColumnWidths.at(aColumn); }
  void SetColumnWidth(int aColumn, TReportUnits aWidth) { FColumnWidths.at(aColumn) = aWidth; }
  std::vector<TReportUnits> ResolvedColumnWidths(TReportUnits aGridWidth) const;

  std::size_t RowCount() const { return FRows.size(); }
  void SetRowCount(std::size_t aCount);
  TReportTableRow& Rows(std::size_t aIndex) const { return *FRows.at(aIndex); }
  // Appends a row whose cells take the grid's border positions, weight and padding.
  TReportTableRow& AddRow();

  // The cell attributes of the grid; setting them reaches every existing row as well.
  const TReportCellAttributes& CellAttributes() const { return FCellAttributes; }
  void SetCellBorders(const TReportCellBorders& aBorders);
  void SetCellBorderWeight(double aWeight);
  void SetCellPadding(TReportUnits aPadding);

 private:
  int FColCount = 0;
  std::vector<TReportUnits> FColumnWidths;
  std::vector<std::unique_ptr<TReportTableRow>> FRows;
  TReportCellAttributes FCellAttributes;
};

// The report: A4 page with margins, the three bands and document properties.
class TReportDocument {
 public:
  TReportDocument();
  TReportUnits PageWidth = 210000, PageHeight = 297000;
  TReportUnits MarginTop = 10000, MarginBottom = 10000, MarginLeft = 15000, MarginRight = 10000;
  std::string Title;

  TReportUnits PrintableWidth() const { return PageWidth - MarginLeft - MarginRight; }
  TReportBand& Header() { return FHeader; }
  TReportBand& Detail() { return FDetail; }
  TReportBand& Footer() { return FFooter; }
  const TReportBand& Header() const { return FHeader; }
  const TReportBand& Detail() const { return FDetail; }
  const TReportBand& Footer() const { return FFooter; }
  // Sets the page and margins and gives the bands the printable width.
  void SetPage(TReportUnits aWidth, TReportUnits aHeight, TReportUnits aLeft, TReportUnits aTop,
               TReportUnits aRight, TReportUnits aBottom);

 private:
  TReportBand FHeader, FDetail, FFooter;
};

}  // namespace korvant
