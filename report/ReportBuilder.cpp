/*
 * Builds report components inside bands, regions and table cells, and prepares the texts, pictures
 * and formulas they show. The public Add forms differ mainly in how the component gets its width:
 * band and region forms copy a number at creation, while cell forms mostly follow the cell through
 * ParentWidth. The private helpers do the shared setup and the container adds the component, so
 * callers receive plain pointers to it. Components that cannot shift by themselves (labels,
 * images, lines, formulas) are wrapped in a new region when a shifter is given. One rich-text
 * builder and one formula renderer are reused by all calls of a TReportBuilder, so each conversion
 * starts by loading its own input.
 */
#include "report/ReportBuilder.h"

#include <QFile>
#include <QPainter>

#include "core/TextUtils.h"

namespace korvant {

// --- rich text

TRtfBuilder& TRichTextBuilder::Parse(std::string_view aText) {
  // The scan runs on UTF-16 because find_first_of compares single units: "²" is one unit here but
  // two bytes in UTF-8, and its first byte also begins characters such as "°". None of the
  // searched characters is half of a surrogate pair, so no cut splits a character.
  const std::u16string text = Utf8ToUtf16(aText);
  const std::size_t n = text.size();
  const auto piece = [&](std::size_t from, std::size_t to) { return Utf16ToUtf8(text.substr(from, to - from)); };
  std::size_t pos = 0;
  // Each pass writes the plain text before a marker and then the script run after it. "x_1^2 m"
  // gives plain "x", subscript "1", empty plain text, superscript "2" and plain " m". The end lies
  // at least one unit behind the marker, so the loop moves forward even when a run is empty.
  while (pos < n) {
    std::size_t marker = text.find_first_of(u"_^", pos);
    if (marker == std::u16string::npos) marker = n;
    S(piece(pos, marker));
    if (marker >= n) break;
    const std::size_t start = marker + 1;
    std::size_t end = text.find_first_of(u"_^ \t\r)\u00B2", start);
    if (end == std::u16string::npos) end = n;
    // A marker that is the last character has no run: it is dropped and nothing is written for it.
    if (start < n) {
      if (text[marker] == u'_') Sub(piece(start, end));
      else Sup(piece(start, end));
    }
    // Scanning resumes on the character that ended the run, so a "^" right after a subscript is
    // found as the next marker, and a blank or ")" is written as plain text.
    pos = end;
  }
  return *this;
}

// Works in two steps: the picture is painted over a white canvas of the same size, then the
// bounding box of the pixels that differ from white is cut out. A null image comes back null,
// which SetPicture() relies on.
QImage AdjustReportImage(const QImage& aImage) {
  if (aImage.isNull()) return {};
  QImage white(aImage.size(), QImage::Format_RGB32);
  white.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels are read, so the drawing is finished and
    // the image is no longer in use as a paint device.
    QPainter painter(&white);
    painter.drawImage(0, 0, aImage);
  }
  // The box starts inside out, so the first coloured pixel sets all four sides. Right and bottom
  // are exclusive: coloured pixels at (2,3) and (5,3) give left 2, right 6, top 3, bottom 4, hence
  // a cut of 4 by 1 pixels.
  int left = white.width(), top = white.height(), right = 0, bottom = 0;
  for (int y = 0; y < white.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(white.constScanLine(y));
    for (int x = 0; x < white.width(); ++x) {
      // The comparison is exact: a pixel one step off white, such as 0xFEFFFF, counts as content
      // and widens the box.
      if ((line[x] & 0x00FFFFFF) == 0x00FFFFFF) continue;  // alpha is not looked at
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  // With no coloured pixel the box is still inside out, for example left 100 and right 0 in an
  // image 100 pixels wide.
  if (right <= left || bottom <= top) return white;
  return white.copy(left, top, right - left, bottom - top);
}

// --- builder

TReportBuilder::TReportBuilder()
    : FRichTextBuilder(std::make_unique<TRichTextBuilder>()), FFormulaBuilder(std::make_unique<TEquationViewer>()) {
  // Report formulas are written in the strict form; the loose rewrites ("a/b" as a fraction,
  // "f (x)" as stretched brackets) would change what a formula says.
  FFormulaBuilder->Settings().SetStrictSyntax(true);
}
TReportBuilder::~TReportBuilder() = default;

// Prepares the text and drives the shared rich-text builder; RichText() puts the result into a
// component and adds the font there, since none is set here.
std::string TReportBuilder::TextToRtf(const std::string& aText, TReportTextAlign aTextAlign) {
  if (aText.empty()) return " ";
  TRichTextBuilder& rtf = *FRichTextBuilder;
  // The builder still serves from the previous call, so a new document is begun before the
  // alignment and the text go in.
  rtf.New();
  switch (aTextAlign) {
    case TReportTextAlign::taRightJustified: rtf.Justify_Block(TRtfJustify::juRight); break;
    case TReportTextAlign::taCentered: rtf.Justify_Block(TRtfJustify::juCenter); break;
    case TReportTextAlign::taFullJustified: rtf.Justify_Block(TRtfJustify::juFull); break;
    case TReportTextAlign::taLeftJustified: break;
  }
  std::string text = aText;
  // "∞" takes three bytes in UTF-8, the same as "INF", so the search goes on just behind the
  // inserted sign. The match is case-sensitive. It runs before Parse(), so "x_INF" ends up with
  // "∞" as the subscript.
  for (std::size_t at = text.find("INF"); at != std::string::npos; at = text.find("INF", at + 3))
    text.replace(at, 3, "∞");
  rtf.Parse(text);
  return rtf.ToString();
}

// Common start of the components that can shift and grow: the container creates the component,
// aShifter becomes the one it is placed relative to, and its height may follow its content. Width
// is left to the caller, as it depends on the kind of container.
template <class T>
T* TReportBuilder::Stretchable(TReportContainer& aContainer, TReportStretchable* aShifter) {
  T* c = aContainer.Add<T>();
  c->ShiftRelativeTo = aShifter;
  c->Stretch = true;
  return c;
}

// ParentWidth is switched off together with setting the number, so that the fixed width is the one
// that counts and not the container's.
void TReportBuilder::Width(TReportComponent& aComponent, TReportUnits aWidth) {
  aComponent.ParentWidth = false;
  aComponent.Width = aWidth;
}

// The width is a copy of the band's container width at this moment; a later change there does not
// reach the region.
TReportRegion* TReportBuilder::AddRegion(TReportBand& aBand, TReportStretchable* aShifter) {
  auto* region = Stretchable<TReportRegion>(aBand, aShifter);
  Width(*region, aBand.ContainerWidth());
  return region;
}
// The nested region takes the outer region's present width, so an outer region should have its
// final width before anything is nested in it.
TReportRegion* TReportBuilder::AddRegion(TReportRegion& aRegion, TReportStretchable* aShifter) {
  auto* region = Stretchable<TReportRegion>(aRegion, aShifter);
  Width(*region, aRegion.Width);
  return region;
}
// Following the cell instead of copying a number keeps the region right when the cell's width is
// set after this call.
TReportRegion* TReportBuilder::AddRegion(TReportTableCell& aCell, TReportStretchable* aShifter) {
  auto* region = Stretchable<TReportRegion>(aCell, aShifter);
  region->ParentWidth = true;  // the cell's width
  return region;
}

// Base of the label forms. It sets neither a shifter nor stretching, which is why a label that has
// to move down with other content needs a region around it.
TReportLabel* TReportBuilder::Label(TReportContainer& aContainer, const std::string& aText, TReportTextAlign aTextAlign,
                                    int aFontSize, TFontStyles aFontStyle, const std::string& aFontName) {
  auto* label = aContainer.Add<TReportLabel>();
  label->Caption = aText;  // plain text, never markup
  label->Font = {aFontName, static_cast<double>(aFontSize), aFontStyle, clBlack};
  label->AutoSize = true;
  label->TextAlignment = aTextAlign;
  return label;
}

// The new region carries the shifter and the band's width, and the label goes inside through the
// region form. The result is the label, so the next component has to shift relative to
// RegionOf(label), not to the label itself.
TReportLabel* TReportBuilder::AddLabel(TReportBand& aBand, TReportStretchable* aShifter, const std::string& aText,
                                       TReportTextAlign aTextAlign, int aFontSize, TFontStyles aFontStyle,
                                       const std::string& aFontName) {
  return AddLabel(*AddRegion(aBand, aShifter), aText, aTextAlign, aFontSize, aFontStyle, aFontName);
}
// Puts the label straight into the band. No width is set here for any alignment, so a caller that
// needs a certain width sets it afterwards with SetWidth().
TReportLabel* TReportBuilder::AddLabel(TReportBand& aBand, const std::string& aText, TReportTextAlign aTextAlign,
                                       int aFontSize, TFontStyles aFontStyle, const std::string& aFontName) {
  return Label(aBand, aText, aTextAlign, aFontSize, aFontStyle, aFontName);
}
TReportLabel* TReportBuilder::AddLabel(TReportRegion& aRegion, const std::string& aText, TReportTextAlign aTextAlign,
                                       int aFontSize, TFontStyles aFontStyle, const std::string& aFontName) {
  auto* label = Label(aRegion, aText, aTextAlign, aFontSize, aFontStyle, aFontName);
  if (aTextAlign != TReportTextAlign::taLeftJustified) Width(*label, aRegion.Width);
  return label;
}
TReportLabel* TReportBuilder::AddLabel(TReportTableCell& aCell, const std::string& aText, TReportTextAlign aTextAlign,
                                       int aFontSize, TFontStyles aFontStyle, const std::string& aFontName) {
  // The cell is allowed to grow with the label. The other cell forms here leave the cell's Stretch
  // as it was.
  aCell.Stretch = true;
  auto* label = Label(aCell, aText, aTextAlign, aFontSize, aFontStyle, aFontName);
  // A left-justified label keeps its automatic size; the other alignments need the full cell width
  // to align within.
  if (aTextAlign != TReportTextAlign::taLeftJustified) label->ParentWidth = true;
  return label;
}

// Unlike a label, a memo takes the shifter itself, so the band form needs no region around it. The
// three public forms differ in the width they add afterwards.
TReportMemo* TReportBuilder::Memo(TReportContainer& aContainer, TReportStretchable* aShifter, const std::string& aText,
                                  TReportTextAlign aTextAlign, int aFontSize, TFontStyles aFontStyle,
                                  const std::string& aFontName) {
  auto* memo = Stretchable<TReportMemo>(aContainer, aShifter);
  memo->Lines = aText;  // plain text, never markup
  memo->Font = {aFontName, static_cast<double>(aFontSize), aFontStyle, clBlack};
  memo->TextAlignment = aTextAlign;
  return memo;
}

TReportMemo* TReportBuilder::AddMemo(TReportBand& aBand, TReportStretchable* aShifter, const std::string& aText,
                                     TReportTextAlign aTextAlign, int aFontSize, TFontStyles aFontStyle,
                                     const std::string& aFontName) {
  auto* memo = Memo(aBand, aShifter, aText, aTextAlign, aFontSize, aFontStyle, aFontName);
  Width(*memo, aBand.ContainerWidth());
  return memo;
}
TReportMemo* TReportBuilder::AddMemo(TReportRegion& aRegion, TReportStretchable* aShifter, const std::string& aText,
                                     TReportTextAlign aTextAlign, int aFontSize, TFontStyles aFontStyle,
                                     const std::string& aFontName) {
  auto* memo = Memo(aRegion, aShifter, aText, aTextAlign, aFontSize, aFontStyle, aFontName);
  Width(*memo, aRegion.Width);
  return memo;
}
TReportMemo* TReportBuilder::AddMemo(TReportTableCell& aCell, TReportStretchable* aShifter, const std::string& aText,
                                     TReportTextAlign aTextAlign, int aFontSize, TFontStyles aFontStyle,
                                     const std::string& aFontName) {
  auto* memo = Memo(aCell, aShifter, aText, aTextAlign, aFontSize, aFontStyle, aFontName);
  memo->ParentWidth = true;  // the cell's width
  return memo;
}

// Leaves the component's own font settings untouched, so that raw RTF is not given a font from
// here; RichText() builds on this and sets one.
TReportRichText* TReportBuilder::RawRichText(TReportContainer& aContainer, TReportStretchable* aShifter,
                                             const std::string& aRichText) {
  auto* rich = Stretchable<TReportRichText>(aContainer, aShifter);
  rich->RichText = aRichText;
  return rich;
}

TReportRichText* TReportBuilder::RichText(TReportContainer& aContainer, TReportStretchable* aShifter,
                                          const std::string& aText, TReportTextAlign aTextAlign, double aFontSize,
                                          TFontStyles aFontStyle, const std::string& aFontName) {
  auto* rich = RawRichText(aContainer, aShifter, TextToRtf(aText, aTextAlign));
  rich->HasFont = true;
  // The size goes through int, so the fraction is cut and not rounded: 9.8 becomes 9.
  rich->Font = {aFontName, static_cast<double>(static_cast<int>(aFontSize)), aFontStyle, clBlack};
  // The alignment is set on the component as well as in the RTF. For an empty text TextToRtf()
  // returns a plain blank without alignment, and this setting is then the one that holds it.
  rich->TextAlignment = aTextAlign;
  return rich;
}

TReportRichText* TReportBuilder::AddRichText(TReportBand& aBand, TReportStretchable* aShifter, const std::string& aRichText) {
  auto* rich = RawRichText(aBand, aShifter, aRichText);
  Width(*rich, aBand.ContainerWidth());
  return rich;
}
TReportRichText* TReportBuilder::AddRichText(TReportRegion& aRegion, TReportStretchable* aShifter,
                                             const std::string& aRichText) {
  auto* rich = RawRichText(aRegion, aShifter, aRichText);
  Width(*rich, aRegion.Width);
  return rich;
}
TReportRichText* TReportBuilder::AddRichText(TReportTableCell& aCell, TReportStretchable* aShifter,
                                             const std::string& aRichText) {
  auto* rich = RawRichText(aCell, aShifter, aRichText);
  rich->ParentWidth = true;
  return rich;
}
TReportRichText* TReportBuilder::AddRichText(TReportBand& aBand, TReportStretchable* aShifter, const std::string& aText,
                                             TReportTextAlign aTextAlign, double aFontSize, TFontStyles aFontStyle,
                                             const std::string& aFontName) {
  auto* rich = RichText(aBand, aShifter, aText, aTextAlign, aFontSize, aFontStyle, aFontName);
  Width(*rich, aBand.ContainerWidth());
  return rich;
}
TReportRichText* TReportBuilder::AddRichText(TReportRegion& aRegion, TReportStretchable* aShifter,
                                             const std::string& aText, TReportTextAlign aTextAlign, double aFontSize,
                                             TFontStyles aFontStyle, const std::string& aFontName) {
  auto* rich = RichText(aRegion, aShifter, aText, aTextAlign, aFontSize, aFontStyle, aFontName);
  Width(*rich, aRegion.Width);
  return rich;
}
TReportRichText* TReportBuilder::AddRichText(TReportTableCell& aCell, TReportStretchable* aShifter,
                                             const std::string& aText, TReportTextAlign aTextAlign, double aFontSize,
                                             TFontStyles aFontStyle, const std::string& aFontName) {
  auto* rich = RichText(aCell, aShifter, aText, aTextAlign, aFontSize, aFontStyle, aFontName);
  rich->ParentWidth = true;
  return rich;
}

// Standard setup for raster pictures: scaled into the component's area with proportions kept and
// placed at the top. Formula() does not use it, because a formula keeps its measured size.
TReportImage* TReportBuilder::Image(TReportContainer& aContainer) {
  auto* image = aContainer.Add<TReportImage>();
  image->Stretch = true;
  image->DirectDraw = true;
  image->MaintainAspectRatio = true;
  image->AlignTop = true;
  return image;
}

// An image gets no shifter of its own; the region around it does the shifting.
TReportImage* TReportBuilder::AddImage(TReportBand& aBand, TReportStretchable* aShifter) {
  return AddImage(*AddRegion(aBand, aShifter));
}
TReportImage* TReportBuilder::AddImage(TReportBand& aBand) { return Image(aBand); }
TReportImage* TReportBuilder::AddImage(TReportRegion& aRegion) { return Image(aRegion); }
// This is the one image form without a picture argument that sets a width; in a band or region the
// caller sizes the image.
TReportImage* TReportBuilder::AddImage(TReportTableCell& aCell) {
  auto* image = Image(aCell);
  image->ParentWidth = true;
  return image;
}

// The null check comes after the adjustment, so it covers both paths. An empty picture is stored
// as monostate, which leaves one form of "no picture" instead of a null QImage beside it.
void TReportBuilder::SetPicture(TReportImage& aImage, const QImage& aPicture, bool aAdjustImage) {
  const QImage picture = aAdjustImage ? AdjustReportImage(aPicture) : aPicture;
  if (picture.isNull()) aImage.Picture = std::monostate{};
  else aImage.Picture = picture;
}

namespace {
// A file that is missing or does not decode gives a null image.
QImage ReadImageFile(const std::string& aPath) {
  // A temporary component does the loading, so a file is read the same way with and without
  // adjustment. Content that is not held as a QImage also gives a null image, as the adjustment
  // needs pixels.
  TReportImage probe;
  probe.LoadFromFile(aPath);
  if (const auto* image = std::get_if<QImage>(&probe.Picture)) return *image;
  return {};
}
}  // namespace

TReportImage* TReportBuilder::AddImage(TReportBand& aBand, TReportStretchable* aShifter, const std::string& aImagePath,
                                       bool aAdjustImage) {
  // Adjustment needs the decoded pixels, so the file is read first and handed to the QImage form.
  // Otherwise the component loads the file itself and keeps whatever form of picture that yields.
  if (aAdjustImage) return AddImage(aBand, aShifter, ReadImageFile(aImagePath), true);
  auto* image = AddImage(aBand, aShifter);
  image->LoadFromFile(aImagePath);
  return image;
}
TReportImage* TReportBuilder::AddImage(TReportBand& aBand, TReportStretchable* aShifter, const QImage& aImage,
                                       bool aAdjustImage) {
  auto* image = AddImage(aBand, aShifter);
  SetPicture(*image, aImage, aAdjustImage);
  return image;
}
TReportImage* TReportBuilder::AddImage(TReportTableCell& aCell, const std::string& aImagePath, bool aAdjustImage) {
  // A file that cannot be read still leaves an image component in the cell: the null image passes
  // through the adjustment and ends as an empty picture.
  if (aAdjustImage) return AddImage(aCell, ReadImageFile(aImagePath), true);
  auto* image = AddImage(aCell);
  image->LoadFromFile(aImagePath);
  return image;
}
TReportImage* TReportBuilder::AddImage(TReportTableCell& aCell, const QImage& aImage, bool aAdjustImage) {
  auto* image = AddImage(aCell);
  SetPicture(*image, aImage, aAdjustImage);
  return image;
}

// Sets weight and position but neither width nor shifter; the public forms add the width that
// suits their container.
TReportLine* TReportBuilder::Line(TReportContainer& aContainer, double aWeight, TReportLinePosition aPosition) {
  auto* line = aContainer.Add<TReportLine>();
  line->Weight = aWeight;
  line->Position = aPosition;
  return line;
}
// The region takes the band's width and the line then takes the region's, so the line spans the
// band while the region does the shifting.
TReportLine* TReportBuilder::AddLine(TReportBand& aBand, TReportStretchable* aShifter, double aWeight,
                                     TReportLinePosition aPosition) {
  return AddLine(*AddRegion(aBand, aShifter), aWeight, aPosition);
}
TReportLine* TReportBuilder::AddLine(TReportBand& aBand, double aWeight, TReportLinePosition aPosition) {
  auto* line = Line(aBand, aWeight, aPosition);
  Width(*line, aBand.ContainerWidth());
  return line;
}
TReportLine* TReportBuilder::AddLine(TReportRegion& aRegion, double aWeight, TReportLinePosition aPosition) {
  auto* line = Line(aRegion, aWeight, aPosition);
  Width(*line, aRegion.Width);
  return line;
}
TReportLine* TReportBuilder::AddLine(TReportTableCell& aCell, double aWeight, TReportLinePosition aPosition) {
  auto* line = Line(aCell, aWeight, aPosition);
  line->ParentWidth = true;
  return line;
}

// The spacer's height is the gap it makes. The forms for regions and cells work the same way, and
// none sets a width.
TReportSpacer* TReportBuilder::AddSpacer(TReportBand& aBand, TReportStretchable* aShifter, TReportUnits aHeight) {
  auto* spacer = Stretchable<TReportSpacer>(aBand, aShifter);
  spacer->Height = aHeight;
  return spacer;
}
TReportSpacer* TReportBuilder::AddSpacer(TReportRegion& aRegion, TReportStretchable* aShifter, TReportUnits aHeight) {
  auto* spacer = Stretchable<TReportSpacer>(aRegion, aShifter);
  spacer->Height = aHeight;
  return spacer;
}
TReportSpacer* TReportBuilder::AddSpacer(TReportTableCell& aCell, TReportStretchable* aShifter, TReportUnits aHeight) {
  auto* spacer = Stretchable<TReportSpacer>(aCell, aShifter);
  spacer->Height = aHeight;
  return spacer;
}

// The shifter ties the break to the content before it, so it moves down when that content grows.
TReportPageBreak* TReportBuilder::AddPageBreak(TReportBand& aBand, TReportStretchable* aShifter) {
  return Stretchable<TReportPageBreak>(aBand, aShifter);
}

TReportSubReport* TReportBuilder::AddSubReport(TReportBand& aBand, TReportStretchable* aShifter, bool aKeepTogether) {
  // The sub-report needs its width when it is constructed, so it is made here and moved into the
  // band instead of going through Stretchable(). The shifter and Stretch are therefore set by
  // hand, in step with that helper.
  auto* sub = aBand.Add(std::make_unique<TReportSubReport>(aBand.ContainerWidth()));
  sub->ShiftRelativeTo = aShifter;
  sub->Stretch = true;
  sub->KeepTogether = aKeepTogether;
  return sub;
}

// Shared by the three grid forms, none of which sets a width. The row count goes last, so that
// columns, border weight and padding are already settled in the grid when its rows are requested.
TReportTableGrid* TReportBuilder::TableGrid(TReportContainer& aContainer, TReportStretchable* aShifter, int aColCount,
                                            int aRowCount, double aWeight, TReportUnits aPadding) {
  auto* grid = Stretchable<TReportTableGrid>(aContainer, aShifter);
  grid->SetColCount(aColCount);
  grid->SetCellBorderWeight(aWeight);
  grid->SetCellPadding(aPadding);
  // A negative count is raised to 0 before the cast; -1 would otherwise turn into the largest
  // size_t. A grid made with 0 rows can be filled through AddTableRow().
  grid->SetRowCount(static_cast<std::size_t>(std::max(0, aRowCount)));
  return grid;
}
TReportTableGrid* TReportBuilder::AddTableGrid(TReportBand& aBand, TReportStretchable* aShifter, int aColCount,
                                               int aRowCount, double aWeight, TReportUnits aPadding) {
  return TableGrid(aBand, aShifter, aColCount, aRowCount, aWeight, aPadding);
}
TReportTableGrid* TReportBuilder::AddTableGrid(TReportRegion& aRegion, TReportStretchable* aShifter, int aColCount,
                                               int aRowCount, double aWeight, TReportUnits aPadding) {
  return TableGrid(aRegion, aShifter, aColCount, aRowCount, aWeight, aPadding);
}
TReportTableGrid* TReportBuilder::AddTableGrid(TReportTableCell& aCell, TReportStretchable* aShifter, int aColCount,
                                               int aRowCount, double aWeight, TReportUnits aPadding) {
  return TableGrid(aCell, aShifter, aColCount, aRowCount, aWeight, aPadding);
}

TReportTableRow& TReportBuilder::AddTableRow(TReportTableGrid& aTableGrid) { return aTableGrid.AddRow(); }

// Like Width(), it drops the link to the parent so that the fixed height counts. This and the
// other setters return their argument, so calls can be nested; they use the pointer unchecked, so
// it must not be null.
TReportComponent* TReportBuilder::SetHeight(TReportComponent* aComponent, TReportUnits aHeight) {
  aComponent->ParentHeight = false;
  aComponent->Height = aHeight;
  return aComponent;
}
TReportComponent* TReportBuilder::SetWidth(TReportComponent* aComponent, TReportUnits aWidth) {
  Width(*aComponent, aWidth);
  return aComponent;
}
TReportComponent* TReportBuilder::SetLeft(TReportComponent* aComponent, TReportUnits aLeft) {
  aComponent->Left = aLeft;
  return aComponent;
}
TReportComponent* TReportBuilder::SetTop(TReportComponent* aComponent, TReportUnits aTop) {
  aComponent->Top = aTop;
  return aComponent;
}
TReportStretchable* TReportBuilder::SetBottomOffset(TReportStretchable* aShifter, TReportUnits aBottomOffset) {
  aShifter->BottomOffset = aBottomOffset;
  return aShifter;
}

// Pointers obtained earlier for components of this band, including those kept as shifters, must
// not be used after this call.
void TReportBuilder::ClearBand(TReportBand& aBand) { aBand.Clear(); }

TReportRegion* TReportBuilder::RegionOf(const TReportComponent* aComponent) {
  // Gives null for a null component, for one without a parent and for one whose parent is not a
  // region, such as a label placed straight into a band. A component added to the caller's own
  // region gives back that region.
  return aComponent ? dynamic_cast<TReportRegion*>(aComponent->Parent()) : nullptr;
}

// --- formulas

// Parses the formula (a syntax error passes out here) and records its picture; each call makes
// a new picture, so later formulas leave earlier images as they are.
QPicture TReportBuilder::FormulaPicture(const std::string& aFormula) {
  FFormulaBuilder->Settings().SetFormula(aFormula);
  // The shared pointer keeps the container alive until its picture has been returned by value, so
  // the result does not depend on the container afterwards.
  const std::shared_ptr<IPictureContainer> container = FFormulaBuilder->GetMetafilePicture();
  return container->GetPicture().Metafile();
}

// AutoSize replaces the stretching of Image(), so the component takes the size of the picture. The
// picture is moved in, as the caller has no further use for it.
TReportImage* TReportBuilder::Formula(TReportContainer& aContainer, QPicture aPicture) {
  auto* image = aContainer.Add<TReportImage>();
  image->AutoSize = true;
  image->Picture = std::move(aPicture);
  return image;
}

TReportImage* TReportBuilder::AddFormula(TReportBand& aBand, TReportStretchable* aShifter, const std::string& aFormula) {
  // A separate statement fixes the order: the formula is parsed before the region is added, so a
  // syntax error leaves the band unchanged. As two arguments of one call their order would be
  // open, and an empty region could stay behind.
  QPicture picture = FormulaPicture(aFormula);
  return Formula(*AddRegion(aBand, aShifter), std::move(picture));
}
TReportImage* TReportBuilder::AddFormula(TReportBand& aBand, const std::string& aFormula) {
  // The picture is an argument, so it is complete before Formula() adds the image; a syntax error
  // leaves the band as it was. The region and cell forms rely on the same order.
  return Formula(aBand, FormulaPicture(aFormula));
}
TReportImage* TReportBuilder::AddFormula(TReportRegion& aRegion, const std::string& aFormula) {
  return Formula(aRegion, FormulaPicture(aFormula));
}
TReportImage* TReportBuilder::AddFormula(TReportTableCell& aCell, const std::string& aFormula) {
  return Formula(aCell, FormulaPicture(aFormula));
}

}  // namespace korvant
