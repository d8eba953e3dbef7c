/*
 * Turns a report document into positioned items per page, measured on a PDF writer that is not
 * painted on here. The detail band is flowed first, over as many pages as it needs; once the page
 * count is known, label texts are filled in and header and footer are flowed page by page on
 * endless strips. A flow records where its components end, so later ones can start below them.
 * Text documents are cached in the layout and shared by the flows, which is why measuring and
 * placing must use the same width.
 */
#include "report/ReportLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

#include "report/RtfReader.h"

namespace korvant {
namespace {

// A point in the flow: page counted from 0 and distance from the top edge of that page. The page
// decides first, so page 1 at 10000 is later than page 0 at 280000.
struct TPos {
  int Page = 0;
  TReportUnits Y = 0;
};

bool Before(const TPos& a, const TPos& b) { return a.Page < b.Page || (a.Page == b.Page && a.Y < b.Y); }
TPos Later(const TPos& a, const TPos& b) { return Before(a, b) ? b : a; }

Qt::Alignment QtAlign(TReportTextAlign a) {
  switch (a) {
    case TReportTextAlign::taRightJustified: return Qt::AlignRight;
    case TReportTextAlign::taCentered: return Qt::AlignHCenter;
    case TReportTextAlign::taFullJustified: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
  }
}

// A blank is held back until the next visible character arrives, so runs shrink to one and blanks
// at both ends vanish: "  a \n b " gives "a b". The text of a memo or rich text thus stays on one
// line in Dump.
std::string FoldWhitespace(const QString& text) {
  QString folded;
  bool blank = false;
  for (QChar c : text) {
    if (c.isSpace() || c == QChar(0x2028) || c == QChar(0x2029)) {
      blank = true;
      continue;
    }
    if (blank && !folded.isEmpty()) folded += ' ';
    blank = false;
    folded += c;
  }
  return folded.toStdString();
}

}  // namespace

QFont MakeReportFont(const TReportFont& aFont) {
  QFont font(QString::fromStdString(aFont.Name));
  // Qt accepts only point sizes above zero; others fall back to 10.
  font.setPointSizeF(aFont.Size > 0 ? aFont.Size : 10);
  font.setBold(aFont.Style.Contains(TFontStyle::fsBold));
  font.setItalic(aFont.Style.Contains(TFontStyle::fsItalic));
  font.setUnderline(aFont.Style.Contains(TFontStyle::fsUnderline));
  font.setStrikeOut(aFont.Style.Contains(TFontStyle::fsStrikeOut));
  return font;
}

std::string TLayoutItem::KindName() const {
  // Cell frames carry the grid as their component, so the cell index has to be tested before the
  // component's kind.
  if (Cell >= 0) return "cell";
  return Component ? ReportComponentKindName(Component->Kind()) : "?";
}

// Items point into documents owned by FDocuments, so their pointers are cleared before the
// documents are freed. Positions and texts stay, and Dump still works afterwards.
void TReportLayout::ReleaseDevice() {
  for (auto& page : FPages)
    for (auto& item : page) item.Document = nullptr;
  FDocuments.clear();
  FMeasureDevice = nullptr;
}

std::string TReportLayout::Dump() const {
  std::string out;
  for (std::size_t p = 0; p < FPages.size(); ++p)
    for (const TLayoutItem& item : FPages[p]) {
      out += std::to_string(p + 1) + ' ' + std::to_string(item.X) + ' ' + std::to_string(item.Y) + ' ' +
             std::to_string(item.Width) + ' ' + std::to_string(item.Height) + ' ' + item.KindName();
      if (!item.Text.empty()) out += ' ' + item.Text;
      out += '\n';
    }
  return out;
}

// Flows the components of containers from a position onwards. A strip flow has one endless page
// (for measuring the height of content, and for header and footer bands).
class TReportFlow {
 public:
  // Only references are kept: document, device, layout and output list must outlive the flow.
  // Items are appended to the list, and text documents go into the layout's cache.
  TReportFlow(const TReportDocument& doc, QPaintDevice& device, TReportLayout& layout, std::vector<TLayoutItem>& out)
      : D(doc), Device(device), L(layout), Out(out) {}

  // The page is the real one the items are meant for; the top is where the strip begins on it.
  void SetStrip(TReportUnits top, int page) {
    Strip = true;
    StripTop = top;
    StripPage = page;
  }
  TReportPageInfo PageInfo;

  // Uses the header's declared Height, not the height of its content. With a margin of 10000, a
  // header of 20000 and an offset of 5000 the body starts at 35000, or at 10000 on a first page
  // without header.
  TReportUnits BodyTop(int page) const {
    if (Strip) return StripTop;
    TReportUnits top = D.MarginTop;
    if (HeaderPrints(page)) top += D.Header().Height + D.Header().BottomOffset;
    return top;
  }
  TReportUnits BodyBottom(int) const {
    // About 537 metres: far beyond ordinary content, yet small enough that adding a height to it
    // does not overflow an int.
    if (Strip) return INT_MAX / 4;
    return D.PageHeight - D.MarginBottom - D.Footer().Height;
  }
  bool HeaderPrints(int page) const {
    return (page > 0 || D.Header().PrintOnFirstPage) && (D.Header().Height > 0 || D.Header().ObjectCount() > 0);
  }

  TPos NextPage(const TPos& pos) const { return {pos.Page + 1, BodyTop(pos.Page + 1)}; }

  // A gap: when it reaches beyond the page, the flow continues at the top of the next page.
  TPos Gap(TPos pos, TReportUnits dy) const {
    // What reaches over the page end is dropped, unlike in Across. With a bottom of 287000, a gap
    // of 5000 from 285000 leads to the exact top of the next page; Across would go 3000 below it.
    // Landing on the bottom itself stays on the page.
    pos.Y += dy;
    return pos.Y > BodyBottom(pos.Page) ? NextPage(pos) : pos;
  }
  // An extent that continues over the following pages.
  TPos Across(TPos pos, TReportUnits dy) const {
    // Zero and negative extents do not move the position, so a negative Top does not pull a
    // component upwards.
    if (dy <= 0) return pos;
    // Ends only because a page has room between body top and bottom, which Run checks before it
    // starts the flow.
    while (pos.Y + dy > BodyBottom(pos.Page)) {
      dy -= BodyBottom(pos.Page) - pos.Y;
      pos = NextPage(pos);
    }
    pos.Y += dy;
    return pos;
  }

  // Places the visible components in the order they were added and returns the latest end among
  // them, or the start when there are none. A shifter must be placed before the components that
  // refer to it.
  TPos Children(const TReportContainer& container, TReportUnits x, TReportUnits width, TPos start) {
    TPos end = start;
    for (std::size_t i = 0; i < container.ObjectCount(); ++i) {
      const TReportComponent& c = *container.Objects(i);
      if (!c.Visible) continue;
      TPos from = Across(start, c.Top);
      const auto* stretchable = dynamic_cast<const TReportStretchable*>(&c);
      // A shifter that is hidden or not yet placed in this flow has no entry, and the component
      // keeps its place relative to the container's start. Otherwise a shifter ending at 50000
      // with a BottomOffset of 2000 puts a component with Top 1000 at 53000.
      if (stretchable && stretchable->ShiftRelativeTo) {
        const auto found = Ends.find(stretchable->ShiftRelativeTo);
        if (found != Ends.end())
          from = Across(Gap(found->second, stretchable->ShiftRelativeTo->BottomOffset), c.Top);
      }
      if (stretchable && stretchable->AlsoBelow) {
        const auto beside = Ends.find(stretchable->AlsoBelow);
        if (beside != Ends.end())
          from = Later(from, Across(Gap(beside->second, stretchable->AlsoBelowGap), c.Top));
      }
      // Based on the width passed in, not on ContainerWidth: table cells are created with width 0
      // and get their resolved width this way.
      const TReportUnits w = c.ParentWidth ? std::max(0, width - c.Left) : c.Width;
      const TPos to = Component(c, x + c.Left, w, from);
      // Recorded without the BottomOffset, which counts only when another component shifts
      // relative to this one and so adds nothing at the end of a container.
      Ends[&c] = to;
      end = Later(end, to);
    }
    return end;
  }

  // The height of a container's content at a width, on an endless page.
  TReportUnits StripHeight(const TReportContainer& container, TReportUnits width) {
    // The items are thrown away, but the text documents stay in the shared cache and are reused
    // when the content is placed at the same width. Starting at 0 makes the end position the
    // height.
    std::vector<TLayoutItem> scratch;
    TReportFlow strip(D, Device, L, scratch);
    strip.SetStrip(0, 0);
    strip.PageInfo = PageInfo;
    return strip.Children(container, 0, width, {0, 0}).Y;
  }

 private:
  TPos Component(const TReportComponent& c, TReportUnits x, TReportUnits w, TPos from) {
    switch (c.Kind()) {
      case TReportComponentKind::PageBreak:
        // A break has no effect in a strip or at the top of a later page, so a break placed there
        // adds no blank page. At the top of page 0 it does lead to the next page.
        if (Strip || (from.Page > 0 && from.Y == BodyTop(from.Page))) return from;  // already at a page top
        return NextPage(from);
      case TReportComponentKind::Region: {
        const auto& region = static_cast<const TReportRegion&>(c);
        return Box(region, region, x, w, from);
      }
      case TReportComponentKind::SubReport: {
        // A region is its own container, while a subreport keeps its components in its detail
        // band; hence Box takes box and content separately.
        const auto& sub = static_cast<const TReportSubReport&>(c);
        return Box(sub, sub.DetailBand(), x, w, from);
      }
      case TReportComponentKind::TableGrid:
        return Table(static_cast<const TReportTableGrid&>(c), x, w, from);
      case TReportComponentKind::Memo:
      case TReportComponentKind::RichText:
        return Text(static_cast<const TReportStretchable&>(c), x, w, from);
      case TReportComponentKind::Label:
      case TReportComponentKind::SystemVariable:
        return Label(static_cast<const TReportLabel&>(c), x, w, from);
      case TReportComponentKind::Image: {
        const auto& image = static_cast<const TReportImage&>(c);
        TReportUnits width = w, height = c.Height;
        // The natural size replaces both the given height and a width taken from the parent.
        if (image.AutoSize && !image.Empty()) std::tie(width, height) = image.NaturalSize();
        return Pieces(Item(c, x, width, ""), from, height, {});
      }
      case TReportComponentKind::Line:
      case TReportComponentKind::Spacer:
        return Pieces(Item(c, x, w, ""), from, c.Height, {});
    }
    return from;
  }

  // Page, vertical position and height are left to Pieces and InsertSegments. The item points to
  // the component, so the report document must outlive the layout.
  TLayoutItem Item(const TReportComponent& c, TReportUnits x, TReportUnits w, std::string text) const {
    TLayoutItem item;
    item.Component = &c;
    item.X = x;
    item.Width = w;
    item.Text = std::move(text);
    return item;
  }

  // Places content of a height from a position: whole on this page when it fits, else at the top
  // of the next page; content taller than the room is cut between lines (cuts) where it has them,
  // else at the page end.
  TPos Pieces(TLayoutItem item, TPos pos, TReportUnits height, const std::vector<TReportUnits>& cuts) {
    if (Strip) pos.Page = StripPage;
    // Content without cuts that does not fit moves to the next page, unless it already stands at
    // the body top: there moving gains nothing, and it is cut at the page end.
    const TReportUnits room = BodyBottom(pos.Page) - pos.Y;
    const bool splittable = !cuts.empty();
    // Not even the first line fits here: the whole content starts on the next page.
    if (height > room && pos.Y > BodyTop(pos.Page) && (!splittable || !FitsSomeLine(cuts, 0, room)))
      pos = NextPage(pos);
    // Each piece carries the full height as well as its own offset into it, which tells what part
    // of the content it shows.
    item.ContentHeight = height;
    TReportUnits offset = 0;
    for (;;) {
      const TReportUnits avail = BodyBottom(pos.Page) - pos.Y;
      TReportUnits piece = height - offset;
      if (piece > avail) {
        piece = avail;
        // Searched from the back to get the last line end that fits. With cuts at 400, 800, 1200
        // and 1600 and 1000 available, the first piece is 800 and the next page goes on from
        // offset 800. A line taller than the room finds no cut and is split at the page end.
        for (auto it = cuts.rbegin(); it != cuts.rend(); ++it)
          if (*it > offset && *it - offset <= avail) {
            piece = *it - offset;
            break;
          }
        // No room is left here, so the flow moves on without adding an empty item.
        if (piece <= 0) {
          pos = NextPage(pos);
          continue;
        }
      }
      TLayoutItem part = item;
      part.Page = pos.Page;
      part.Y = pos.Y;
      part.Height = piece;
      part.ContentOffset = offset;
      Out.push_back(std::move(part));
      offset += piece;
      // Tested after the item is added: content of height 0 still yields one item and ends where
      // it began.
      if (offset >= height) return {pos.Page, pos.Y + piece};
      pos = NextPage(pos);
    }
  }

  static bool FitsSomeLine(const std::vector<TReportUnits>& cuts, TReportUnits offset, TReportUnits room) {
    return std::any_of(cuts.begin(), cuts.end(), [&](TReportUnits c) { return c > offset && c - offset <= room; });
  }

  TPos Label(const TReportLabel& label, TReportUnits x, TReportUnits w, TPos from) {
    // In the body flow PageInfo still says page 1 of 1. Run replaces the text once the count is
    // known and leaves the box as measured here.
    const std::string text = LabelText(label, PageInfo);
    const QFont font = MakeReportFont(label.Font);
    QTextLayout layout(QString::fromStdString(text), font, &Device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough that the text does not wrap; the natural width is read back below.
    if (line.isValid()) line.setLineWidth(1e9);
    layout.endLayout();
    const TReportUnits textWidth = ToUnits(line.isValid() ? line.naturalTextWidth() : 0);
    const TReportUnits textHeight = ToUnits(line.isValid() ? line.height() : QFontMetricsF(font, &Device).height());
    // An auto-sized label takes the width of its text; one aligned right or centred keeps the
    // width it was given, so that the alignment spans it.
    TReportUnits width = w;
    if ((label.AutoSize && label.TextAlignment == TReportTextAlign::taLeftJustified) || w <= 0) width = textWidth;
    // An auto-sized label takes the height of its text, even if Height is larger. Without AutoSize
    // a positive Height wins, and 0 falls back to the text.
    const TReportUnits height = label.AutoSize || label.Height <= 0 ? std::max(textHeight, label.AutoSize ? 0 : label.Height)
                                                                    : label.Height;
    return Pieces(Item(label, x, width, text), from, height, {});
  }

  TPos Text(const TReportStretchable& c, TReportUnits x, TReportUnits w, TPos from) {
    const QTextDocument& doc = Document(c, w);
    std::vector<TReportUnits> cuts;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
      const QTextLayout* layout = block.layout();
      for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        // The block's place in the document plus the line's place in the block gives the line's
        // bottom edge, where a page may cut.
        cuts.push_back(ToUnits(layout->position().y() + line.y() + line.height()));
      }
    }
    const TReportUnits contentHeight = ToUnits(doc.size().height());
    const TReportUnits height = c.Stretch ? contentHeight : c.Height;
    // A fixed height is treated as one block that moves whole, so the line ends must not serve as
    // cuts.
    if (!c.Stretch) cuts.clear();
    TLayoutItem item = Item(c, x, w, FoldWhitespace(doc.toPlainText()));
    item.Document = &doc;
    return Pieces(std::move(item), from, height, cuts);
  }

  const QTextDocument& Document(const TReportStretchable& c, TReportUnits w) {
    // Keyed by the component's address. A request at another width replaces the document, and
    // items already pointing to the old one would dangle; Table therefore measures and places a
    // cell's content at the same width.
    auto& slot = L.FDocuments[&c];
    const double widthPx = w * L.FPixelsPerUnit;
    if (slot && std::abs(slot->textWidth() - widthPx) < 1e-6) return *slot;
    slot = std::make_unique<QTextDocument>();
    QTextDocument& doc = *slot;
    // Text must be measured with the metrics of the report's device, not the screen's, or line
    // breaks and heights would not match the layout's scale.
    doc.documentLayout()->setPaintDevice(&Device);
    // Qt's default margin would narrow the lines and shift the text within its box.
    doc.setDocumentMargin(0);
    doc.setUndoRedoEnabled(false);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    if (c.Kind() == TReportComponentKind::Memo) {
      const auto& memo = static_cast<const TReportMemo&>(c);
      doc.setDefaultFont(MakeReportFont(memo.Font));
      option.setAlignment(QtAlign(memo.TextAlignment));
      doc.setDefaultTextOption(option);
      doc.setPlainText(QString::fromStdString(memo.Lines));
      if (memo.Font.Color != clBlack) ApplyColor(doc, memo.Font.Color);
    } else {
      const auto& rich = static_cast<const TReportRichText&>(c);
      if (rich.HasFont) doc.setDefaultFont(MakeReportFont(rich.Font));
      doc.setDefaultTextOption(option);
      // Searching backwards from position 0 can match only at the very start, so a text that
      // merely contains the marker further on is shown plain.
      if (rich.RichText.rfind("{\\rtf", 0) == 0) ReadRtf(rich.RichText, doc);
      else doc.setPlainText(QString::fromStdString(rich.RichText));
      // Has to follow the filling of the document: it merges into the characters already there.
      if (rich.HasFont) ApplyFont(doc, rich.Font);
    }
    doc.setTextWidth(widthPx);
    return doc;
  }

  // Name, size and the styles of the component's font reach the whole text; scripts and the
  // styles of the markup stay.
  static void ApplyFont(QTextDocument& doc, const TReportFont& font) {
    // Only properties set here are merged. A style missing from the font is left unset, so bold
    // from the markup survives a font that is not bold.
    QTextCharFormat format;
    format.setFontFamilies({QString::fromStdString(font.Name)});
    format.setFontPointSize(font.Size);
    if (font.Style.Contains(TFontStyle::fsBold)) format.setFontWeight(QFont::Bold);
    if (font.Style.Contains(TFontStyle::fsItalic)) format.setFontItalic(true);
    if (font.Style.Contains(TFontStyle::fsUnderline)) format.setFontUnderline(true);
    if (font.Style.Contains(TFontStyle::fsStrikeOut)) format.setFontStrikeOut(true);
    QTextCursor cursor(&doc);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    if (font.Color != clBlack) ApplyColor(doc, font.Color);
  }

  static void ApplyColor(QTextDocument& doc, TColor color) {
    QTextCharFormat format;
    // TColor holds red in the low byte, so the channels are passed one by one: 0x000000FF is red.
    format.setForeground(QColor(ColorRed(color), ColorGreen(color), ColorBlue(color)));
    QTextCursor cursor(&doc);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
  }

  // Rounds up so that a box is not smaller than its text: 10 pixels at 1200 dpi are 211.67 units
  // and become 212. The small subtraction keeps floating-point noise from adding a unit to a whole
  // number.
  TReportUnits ToUnits(double pixels) const { return static_cast<TReportUnits>(std::ceil(pixels / L.FPixelsPerUnit - 1e-6)); }

  // A region or subreport: its content flows from its place; a keep-together box that would
  // cross a page end starts again at the top of the next page (where it may still run on).
  TPos Box(const TReportStretchable& box, const TReportContainer& content, TReportUnits x, TReportUnits w, TPos from) {
    if (Strip) from.Page = StripPage;
    // Marks where this box's items begin, both for taking them back on a second try and for
    // putting the frames in front of them.
    const std::size_t mark = Out.size();
    TPos end = Layout(box, content, x, w, from);
    if (!Strip && box.KeepTogether && end.Page != from.Page && from.Y > BodyTop(from.Page) &&
        !(end.Page == from.Page + 1 && end.Y == BodyTop(end.Page))) {
      // Discards the first try. Its recorded ends need no clean-up, as placing the children again
      // overwrites them. An end exactly at the top of the following page was not counted as
      // crossing, because no content lies there.
      Out.resize(mark);
      from = NextPage(from);
      end = Layout(box, content, x, w, from);
    }
    InsertSegments(mark, box, nullptr, -1, x, w, from, end);
    return end;
  }

  TPos Layout(const TReportStretchable& box, const TReportContainer& content, TReportUnits x, TReportUnits w, TPos from) {
    const TPos end = Children(content, x, w, from);
    // Height is a minimum: content of 12000 in a box of 20000 ends 20000 below the start, while
    // longer content pushes the end down.
    return Later(end, Across(from, box.Height));
  }

  // Frames of a box, one piece per page it covers, placed before its content's items.
  void InsertSegments(std::size_t at, const TReportComponent& c, const TReportTableRow* row, int cell, TReportUnits x,
                      TReportUnits w, TPos from, TPos to) {
    std::vector<TLayoutItem> segments;
    for (int page = from.Page; page <= to.Page; ++page) {
      // With a body from 10000 to 287000, a box from 250000 on page 0 to 40000 on page 2 gives
      // pieces of 37000, 277000 and 30000.
      const TReportUnits y0 = page == from.Page ? from.Y : BodyTop(page);
      const TReportUnits y1 = page == to.Page ? to.Y : BodyBottom(page);
      // Skips an empty piece on a later page, as when the box ends right at the page top. The
      // first page keeps its piece even at height 0.
      if (page > from.Page && y1 <= y0) continue;
      TLayoutItem item = Item(c, x, w, "");
      item.Page = page;
      item.Y = y0;
      item.Height = y1 - y0;
      item.Row = row;
      item.Cell = cell;
      segments.push_back(std::move(item));
    }
    // Inserting moves the items behind this index, so marks at or before it stay valid and later
    // ones do not.
    Out.insert(Out.begin() + static_cast<std::ptrdiff_t>(at), segments.begin(), segments.end());
  }

  // Rows move whole to the next page; a row taller than a page starts on a new one and runs on.
  TPos Table(const TReportTableGrid& grid, TReportUnits x, TReportUnits w, TPos from) {
    if (Strip) from.Page = StripPage;
    const std::size_t gridMark = Out.size();
    // Holds one width per cell, because the grid keeps the cell count of its rows equal to its
    // column count.
    const std::vector<TReportUnits> widths = grid.ResolvedColumnWidths(w);
    TPos pos = from;
    for (std::size_t r = 0; r < grid.RowCount(); ++r) {
      const TReportTableRow& row = grid.Rows(r);
      const TReportUnits pad = row.CellAttributes.Padding;
      std::vector<TReportUnits> contentHeights(row.CellCount(), 0);
      TReportUnits inner = row.Height;
      for (std::size_t i = 0; i < row.CellCount(); ++i) {
        contentHeights[i] = StripHeight(row.Cells(i), std::max(0, widths[i] - 2 * pad));
        // A cell that does not stretch leaves the row height alone, even when its content is
        // taller.
        if (row.Cells(i).Stretch) inner = std::max(inner, contentHeights[i]);
      }
      // A Height of 5000, content of 8000 and a padding of 1000 make a row of 10000.
      const TReportUnits rowHeight = inner + 2 * pad;
      if (!Strip && pos.Y + rowHeight > BodyBottom(pos.Page) && pos.Y > BodyTop(pos.Page)) pos = NextPage(pos);
      const std::size_t rowMark = Out.size();
      TPos rowEnd = Across(pos, rowHeight);
      TReportUnits cellX = x;
      for (std::size_t i = 0; i < row.CellCount(); ++i) {
        const TReportTableCell& cell = row.Cells(i);
        // Centring uses the measured height: content of 5000 in an inner height of 8000 starts
        // 1500 lower.
        const TReportUnits shift = cell.VerticalAlignment == TReportVerticalAlign::vaCenter
                                       ? std::max(0, (inner - contentHeights[i]) / 2) : 0;
        const TPos contentEnd = Children(cell, cellX + pad, std::max(0, widths[i] - 2 * pad), Across(pos, pad + shift));
        // Content that breaks over pages can end later than its measured height suggests; the row
        // then grows to the latest cell.
        rowEnd = Later(rowEnd, Gap(contentEnd, pad));
        cellX += widths[i];
      }
      cellX = x;
      std::size_t at = rowMark;
      // Frames wait until every cell is placed, since they share the row's final end. The
      // insertion point advances by the number of pieces added, two per cell for a row on two
      // pages, so frames run left to right ahead of the row's content.
      for (std::size_t i = 0; i < row.CellCount(); ++i) {
        const std::size_t before = Out.size();
        InsertSegments(at, grid, &row, static_cast<int>(i), cellX, widths[i], pos, rowEnd);
        at += Out.size() - before;
        cellX += widths[i];
      }
      pos = rowEnd;
    }
    const TPos end = Later(pos, Across(from, grid.Height));
    // The grid's own frame goes before the rows; no row and cell -1 tell it from the cell frames.
    InsertSegments(gridMark, grid, nullptr, -1, x, w, from, end);
    return end;
  }

 public:
  // A system variable ignores callback and caption, and a callback goes before the caption. The
  // callback can run several times for one label, while measuring, placing and in the second pass,
  // so it should return the same text for the same page.
  static std::string LabelText(const TReportLabel& label, const TReportPageInfo& page) {
    if (label.Kind() == TReportComponentKind::SystemVariable)
      return static_cast<const TReportSystemVariable&>(label).Text(page);
    if (label.OnGetText) return label.OnGetText(page);
    return label.Caption;
  }

 private:
  const TReportDocument& D;
  QPaintDevice& Device;
  TReportLayout& L;
  std::vector<TLayoutItem>& Out;
  bool Strip = false;
  TReportUnits StripTop = 0;
  int StripPage = 0;
  std::map<const TReportComponent*, TPos> Ends;
};

TReportLayout TReportLayoutEngine::Run() {
  TReportLayout layout;
  layout.FPixelsPerUnit = FDevice.logicalDpiY() / 25400.0;
  layout.FMeasureDevice = &FDevice;
  std::vector<TLayoutItem> detail;
  TReportFlow flow(FDocument, FDevice, layout, detail);
  // Two pages are enough: page 0 may lack the header, and from page 1 on the body area is the
  // same. Without room, the loops that move on to the next page would not end.
  for (int page : {0, 1})
    if (flow.BodyBottom(page) - flow.BodyTop(page) <= 0)
      throw EReportError("The page leaves no room for the report body between header and footer");

  // Pass 1: the body.
  const TReportBand& body = FDocument.Detail();
  const TPos end = flow.Children(body, FDocument.MarginLeft, FDocument.PrintableWidth(), {0, flow.BodyTop(0)});
  // The end position counts even where no item lies, so a page break at the very end adds a page
  // with no body items.
  int pageCount = end.Page + 1;
  for (const TLayoutItem& item : detail) pageCount = std::max(pageCount, item.Page + 1);

  // Pass 2: texts from page number and count, header and footer on every page.
  layout.FPages.assign(pageCount, {});
  std::vector<std::vector<TLayoutItem>> bodyItems(pageCount);
  for (TLayoutItem& item : detail) {
    const TReportComponent* c = item.Component;
    if (c && item.Cell < 0 &&
        (c->Kind() == TReportComponentKind::Label || c->Kind() == TReportComponentKind::SystemVariable))
      item.Text = TReportFlow::LabelText(static_cast<const TReportLabel&>(*c), {item.Page + 1, pageCount});
    bodyItems[item.Page].push_back(std::move(item));
  }
  for (int page = 0; page < pageCount; ++page) {
    auto& items = layout.FPages[page];
    // A fresh strip per band and page, now with the real page number and count. Content taller
    // than the band runs on past it instead of moving to another page.
    const auto band = [&](const TReportBand& b, TReportUnits top) {
      std::vector<TLayoutItem> out;
      TReportFlow strip(FDocument, FDevice, layout, out);
      strip.SetStrip(top, page);
      strip.PageInfo = {page + 1, pageCount};
      strip.Children(b, FDocument.MarginLeft, FDocument.PrintableWidth(), {page, top});
      items.insert(items.end(), out.begin(), out.end());
    };
    if (flow.HeaderPrints(page)) band(FDocument.Header(), FDocument.MarginTop);
    items.insert(items.end(), bodyItems[page].begin(), bodyItems[page].end());
    // The same height at which BodyBottom ends the body: 297000 - 10000 - 15000 = 272000 for a
    // footer of 15000.
    band(FDocument.Footer(), FDocument.PageHeight - FDocument.MarginBottom - FDocument.Footer().Height);
  }
  return layout;
}

TReportLayout LayoutReport(const TReportDocument& aDocument) {
  // The writer stays with the layout: its text documents keep measuring on it.
  struct TScratch {
    // Declared before the writer, which is built on it and must be destroyed first.
    QBuffer Buffer;
    QPdfWriter Writer{&Buffer};
  };
  auto scratch = std::make_shared<TScratch>();
  scratch->Buffer.open(QIODevice::WriteOnly);
  // Set before the engine runs, because Run reads its scale from the device's resolution.
  scratch->Writer.setResolution(kReportResolution);
  TReportLayout layout = TReportLayoutEngine(aDocument, scratch->Writer).Run();
  layout.FDevice = scratch;
  return layout;
}

}  // namespace korvant
