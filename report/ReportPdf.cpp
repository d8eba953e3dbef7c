/*
 * Paints the placed pieces of a layout with QPainter and turns a whole report document into PDF
 * bytes. PrintReportToPdf sets up the writer, measures the text on it and paints on the same
 * writer, so an item's position times PixelsPerUnit is directly a writer pixel. Thumbnails go
 * through the same painting code under a scaled painter. They are made while the writer still
 * exists, because text is shaped for it; then the layout drops its documents, and outline and
 * thumbnails are added to the finished bytes.
 */
#include "report/ReportPdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>

#include "core/FormatText.h"
#include "report/ReportPdfOutline.h"

namespace korvant {
namespace {

QColor PdfQColor(TColor color) { return QColor(ColorRed(color), ColorGreen(color), ColorBlue(color)); }

// Paints items in the order they are given, later ones over earlier ones. It keeps references
// only, so painter and layout must outlive it; K turns thousandths of a millimetre into pixels of
// the measuring device.
class TPagePainter {
 public:
  TPagePainter(QPainter& painter, const TReportLayout& layout) : P(painter), L(layout), K(layout.PixelsPerUnit()) {}

  void Item(const TLayoutItem& item) {
    const TReportComponent& c = *item.Component;
    // Cells are caught before the switch: their Component is the grid, which would end in the
    // default branch and leave the cell borders undrawn.
    if (item.Cell >= 0) return Cell(item);
    switch (c.Kind()) {
      case TReportComponentKind::Region:
        return Frame(item, static_cast<const TReportRegion&>(c).Frame);
      case TReportComponentKind::SubReport:
        return Frame(item, static_cast<const TReportSubReport&>(c).DetailBand().Border);
      case TReportComponentKind::Label:
      case TReportComponentKind::SystemVariable:
        return Label(item, static_cast<const TReportLabel&>(c));
      case TReportComponentKind::Memo:
      case TReportComponentKind::RichText:
        return Text(item);
      case TReportComponentKind::Image:
        return Image(item, static_cast<const TReportImage&>(c));
      case TReportComponentKind::Line:
        return Line(item, static_cast<const TReportLine&>(c));
      default:
        return;  // spacers, page breaks and grids print nothing themselves
    }
  }

 private:
  QRectF Rect(const TLayoutItem& item) const { return QRectF(item.X * K, item.Y * K, item.Width * K, item.Height * K); }
  // Points to microns to pixels: at 1200 dpi a weight of 1 point gives 1200 / 72, about 16.7
  // pixels.
  double PenWidth(double points) const { return points * kMicronsPerPoint * K; }

  void Frame(const TLayoutItem& item, const TReportBorder& border) {
    if (!border.Visible) return;
    const double w = PenWidth(border.Weight);
    P.setPen(QPen(PdfQColor(border.Color), w));
    P.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the box shrinks by half a pen width per side to keep the
    // stroke inside the item: a 16 pixel pen moves each edge in by 8.
    P.drawRect(Rect(item).adjusted(w / 2, w / 2, -w / 2, -w / 2));
  }

  void Cell(const TLayoutItem& item) {
    const TReportCellAttributes& a = item.Row->CellAttributes;
    const double w = PenWidth(a.BorderWeight);
    // Cell lines run on the cell's edge itself, so touching cells draw their common border over
    // each other. The square cap extends each line by half its width, which closes the corners
    // where two borders meet.
    P.setPen(QPen(Qt::black, w, Qt::SolidLine, Qt::SquareCap));
    const QRectF r = Rect(item);
    if (a.Borders.Top) P.drawLine(r.topLeft(), r.topRight());
    if (a.Borders.Bottom) P.drawLine(r.bottomLeft(), r.bottomRight());
    if (a.Borders.Left) P.drawLine(r.topLeft(), r.bottomLeft());
    if (a.Borders.Right) P.drawLine(r.topRight(), r.bottomRight());
  }

  void Label(const TLayoutItem& item, const TReportLabel& label) {
    // Shaping for the measuring device keeps the measured widths even when the painter works on a
    // thumbnail image of another resolution.
    QTextLayout layout(QString::fromStdString(item.Text), MakeReportFont(label.Font), L.MeasureDevice());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) return;
    // A practically endless width keeps the label on one line; the natural width then gives the
    // real extent for the alignment below.
    line.setLineWidth(1e9);
    layout.endLayout();
    const double width = item.Width * K, natural = line.naturalTextWidth();
    // The offset turns negative when the text is wider than its box. With width 100 and natural
    // width 140, centred text starts 20 to the left and right-justified text 40.
    double dx = 0;
    if (label.TextAlignment == TReportTextAlign::taRightJustified) dx = width - natural;
    else if (label.TextAlignment == TReportTextAlign::taCentered) dx = (width - natural) / 2;
    P.setPen(PdfQColor(label.Font.Color));
    layout.draw(&P, QPointF(item.X * K + dx, item.Y * K));
  }

  void Text(const TLayoutItem& item) {
    if (!item.Document) return;
    const QRectF r = Rect(item);
    P.save();
    // Only the piece's lines: clip above and below, never at the sides (italic overhang).
    P.setClipRect(QRectF(r.left() - r.width(), r.top(), 3 * r.width(), r.height()), Qt::IntersectClip);
    // Moves the document up by what earlier pieces have shown, so this piece's first line lands on
    // the top of its box.
    P.translate(r.left(), r.top() - item.ContentOffset * K);
    QAbstractTextDocumentLayout::PaintContext context;
    // Text without a colour of its own takes the palette's text colour; fixing it to black keeps
    // the print independent of the application's palette.
    context.palette.setColor(QPalette::Text, Qt::black);
    // The same strip as the painter's clip, but in document coordinates, hence ContentOffset as
    // its top.
    context.clip = QRectF(-r.width(), item.ContentOffset * K, 3 * r.width(), r.height());
    item.Document->documentLayout()->draw(&P, context);
    P.restore();
  }

  // Stretch fills the box (keeping the aspect ratio when asked); the picture is centred both ways
  // or sits at the top left.
  void Image(const TLayoutItem& item, const TReportImage& image) {
    if (image.Empty()) return;
    const auto [nw, nh] = image.NaturalSize();
    if (nw <= 0 || nh <= 0) return;
    // The height is that of the whole content, not of this piece: an image split over pages is
    // scaled and centred once, and each piece shows its own slice through the clip.
    const double boxW = item.Width, boxH = item.ContentHeight;
    double w = nw, h = nh;
    if (image.Stretch && !image.AutoSize) {
      if (image.MaintainAspectRatio) {
        // The smaller ratio makes both sides fit: a 200 x 100 picture in a 100 x 100 box gets
        // scale 0.5 and becomes 100 x 50; centring then moves it down by 25.
        const double scale = std::min(boxW / nw, boxH / nh);
        w = nw * scale;
        h = nh * scale;
      } else {
        w = boxW;
        h = boxH;
      }
    }
    double x = item.X, y = item.Y - item.ContentOffset;
    if (image.Center) {
      x += (boxW - w) / 2;
      y += (boxH - h) / 2;
    }
    const QRectF target(x * K, y * K, w * K, h * K);
    P.save();
    P.setClipRect(Rect(item), Qt::IntersectClip);
    if (const auto* raster = std::get_if<QImage>(&image.Picture)) {
      P.drawImage(target, *raster);
    } else if (const auto* picture = std::get_if<QPicture>(&image.Picture)) {
      // A picture replays itself enlarged by the device's resolution over its own; that factor
      // is taken out, or a picture would print 12.5 times too large on the 1200 dpi writer.
      const QRect bounds = picture->boundingRect();
      // Taken from the device being painted on, not from the measuring device, since thumbnails
      // replay the picture on an image with its own resolution.
      const double dpiX = double(picture->logicalDpiX()) / P.device()->logicalDpiX();
      const double dpiY = double(picture->logicalDpiY()) / P.device()->logicalDpiY();
      P.translate(target.topLeft());
      P.scale(target.width() / bounds.width() * dpiX, target.height() / bounds.height() * dpiY);
      // The position is scaled as well, so it is divided by the ratio: with 0.08, a left bound of
      // 10 gives -125, which cancels the enlarged 10 * 12.5.
      P.drawPicture(QPointF(-bounds.left() / dpiX, -bounds.top() / dpiY), *picture);
    }
    P.restore();
  }

  void Line(const TLayoutItem& item, const TReportLine& line) {
    const double w = PenWidth(line.Weight);
    P.setPen(QPen(PdfQColor(line.Color), w, Qt::SolidLine, Qt::FlatCap));
    const QRectF r = Rect(item);
    // The line runs along one edge of its box, moved inwards by half its weight so that the full
    // stroke stays inside.
    switch (line.Position) {
      case TReportLinePosition::lpTop: P.drawLine(QPointF(r.left(), r.top() + w / 2), QPointF(r.right(), r.top() + w / 2)); break;
      case TReportLinePosition::lpBottom:
        P.drawLine(QPointF(r.left(), r.bottom() - w / 2), QPointF(r.right(), r.bottom() - w / 2));
        break;
      case TReportLinePosition::lpLeft: P.drawLine(QPointF(r.left() + w / 2, r.top()), QPointF(r.left() + w / 2, r.bottom())); break;
      case TReportLinePosition::lpRight:
        P.drawLine(QPointF(r.right() - w / 2, r.top()), QPointF(r.right() - w / 2, r.bottom()));
        break;
    }
  }

  QPainter& P;
  const TReportLayout& L;
  double K;
};

}  // namespace

void PaintReportPage(QPainter& aPainter, const TReportLayout& aLayout, int aPage) {
  TPagePainter painter(aPainter, aLayout);
  for (const TLayoutItem& item : aLayout.Page(aPage)) painter.Item(item);
}

QImage PaintReportThumbnail(const TReportDocument& aDocument, const TReportLayout& aLayout, int aPage, int aWidth) {
  // Rounds to the nearest pixel, at least 1: 106 pixels for a 210 x 297 mm page give 149.9, so
  // 150.
  const int height = std::max(1, static_cast<int>(aWidth * double(aDocument.PageHeight) / aDocument.PageWidth + 0.5));
  QImage image(aWidth, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Thumbnail width over page width in measuring pixels; one factor serves both axes.
  const double scale = aWidth / (aDocument.PageWidth * aLayout.PixelsPerUnit());
  painter.scale(scale, scale);
  PaintReportPage(painter, aLayout, aPage);
  painter.end();
  return image;
}

void CheckReportFonts() {
  const QStringList families = QFontDatabase::families();
  for (const char* family : {"Liberation Sans", "Liberation Serif", "DejaVu Sans"})
    if (!families.contains(QString::fromLatin1(family)))
      throw EReportError(std::string("The report needs the font \"") + family +
                         "\"; install fonts-liberation2 and fonts-dejavu-core");
}

TReportLayout PrintReportToPdf(const TReportDocument& aDocument, QByteArray& aTarget, const TReportPdfOptions& aOptions) {
  CheckReportFonts();
  aTarget.clear();
  TReportLayout layout;
  std::vector<QImage> thumbnails;
  {
    QBuffer buffer(&aTarget);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Resolution, page size and margins must be set before the layout runs, as it measures on this
    // writer. Zero margins put the painter's origin at the paper's corner, where item coordinates
    // start.
    writer.setResolution(kReportResolution);
    writer.setPageSize(QPageSize(QSizeF(aDocument.PageWidth / 1000.0, aDocument.PageHeight / 1000.0),
                                 QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QString::fromStdString(aDocument.Title));
    writer.setCreator(QStringLiteral("KORVANT"));
    layout = TReportLayoutEngine(aDocument, writer).Run();
    QPainter painter;
    if (!painter.begin(&writer)) throw EReportError("The PDF writer could not be started");
    for (int page = 0; page < layout.PageCount(); ++page) {
      // Beginning to paint already opens the first page, so a new one is started only between
      // pages.
      if (page > 0) writer.newPage();
      PaintReportPage(painter, layout, page);
    }
    painter.end();
    if (aOptions.Thumbnails)
      for (int page = 0; page < layout.PageCount(); ++page)
        thumbnails.push_back(PaintReportThumbnail(aDocument, layout, page, aOptions.ThumbnailWidth));
    // Must come after the thumbnails, which still need the text documents, and before the block
    // ends and destroys the writer they measure on.
    layout.ReleaseDevice();
  }
  std::vector<std::string> titles;
  if (aOptions.Outline)
    for (int page = 1; page <= layout.PageCount(); ++page)
      titles.push_back(aOptions.PageNodeTitle ? aOptions.PageNodeTitle(page) : Format("Page %d", {page}));
  // The target is replaced only once the call has returned; if it throws, the plain PDF stays in
  // aTarget.
  if (!titles.empty() || !thumbnails.empty())
    aTarget = AddPdfOutlineAndThumbnails(aTarget, aDocument.Title, titles, thumbnails);
  return layout;
}

}  // namespace korvant
