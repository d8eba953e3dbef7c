/*
 * Measures and draws formula parts through Qt. SetFont only stores the font; the first call that
 * needs it resolves it into a QFont, a raw font and metrics, which are cached under the font's
 * snapshot. Measuring uses the resolved font and needs no painter, while the drawing methods
 * return at once without one. Coordinates are y down as in Qt, except glyph origins and outlines,
 * which are y up.
 */
#include "report/FormulaQtCanvas.h"

#include <cmath>

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace korvant {

namespace {

// Font tables store numbers with the high byte first. The cast to 16 bits restores the sign, so FF
// 38 reads as -200. An offset past the end, or an absent table, gives 0.
int Int16At(const QByteArray& table, int offset) {
  if (offset + 2 > table.size()) return 0;
  auto hi = static_cast<unsigned char>(table[offset]);
  auto lo = static_cast<unsigned char>(table[offset + 1]);
  return static_cast<std::int16_t>((hi << 8) | lo);
}

// The mask removes the sign extension, turning -200 back into 65336.
int UInt16At(const QByteArray& table, int offset) { return Int16At(table, offset) & 0xFFFF; }

QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRgb(color);
  return QColor(ColorRed(rgb), ColorGreen(rgb), ColorBlue(rgb));
}

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The outline text metrics of a raw font at its pixel size, from the OS/2 and hhea tables.
TFontMetrics ReadMetrics(const QRawFont& raw, int emPixels) {
  TFontMetrics m;
  // The fallback keeps the division below away from zero. At 16 pixels and 2048 units per em, 1024
  // units become 8 pixels.
  double unitsPerEm = raw.unitsPerEm() > 0 ? raw.unitsPerEm() : 2048;
  double scale = emPixels / unitsPerEm;
  auto px = [scale](double units) { return static_cast<int>(std::lround(units * scale)); };
  QByteArray os2 = raw.fontTable("OS/2");
  QByteArray hhea = raw.fontTable("hhea");
  m.otmEMSquare = static_cast<int>(unitsPerEm);
  // The last field read in this branch starts at byte 76 and is two bytes long, so a shorter table
  // goes to the hhea fallback.
  if (os2.size() >= 78) {
    m.tmAveCharWidth = px(Int16At(os2, 2));
    m.otmptSubscriptOffset = {px(Int16At(os2, 14)), px(Int16At(os2, 16))};
    m.otmptSuperscriptOffset = {px(Int16At(os2, 22)), px(Int16At(os2, 24))};
    m.otmAscent = px(Int16At(os2, 68));
    m.otmDescent = px(Int16At(os2, 70));
    // A negative gap is raised to zero before the cast, since as an unsigned value it would become
    // huge.
    m.otmLineGap = static_cast<unsigned>(std::max(0, px(Int16At(os2, 72))));
    m.tmAscent = px(UInt16At(os2, 74));
    // The descent in this field counts downwards as a positive number, so it is added. The hhea
    // descender below is normally negative and is subtracted: 15 and -4 give a height of 19.
    m.tmHeight = m.tmAscent + px(UInt16At(os2, 76));
  } else {
    int ascender = Int16At(hhea, 4), descender = Int16At(hhea, 6);
    m.tmAveCharWidth = static_cast<int>(std::lround(raw.averageCharWidth()));
    m.otmAscent = m.tmAscent = px(ascender);
    m.otmDescent = px(descender);
    m.otmLineGap = static_cast<unsigned>(std::max(0, px(Int16At(hhea, 8))));
    m.tmHeight = m.tmAscent - m.otmDescent;
    // The hhea table has no script offsets, so fixed shares of the em stand in: at 100 pixels, 14
    // for subscripts and 48 for superscripts.
    m.otmptSubscriptOffset = {0, static_cast<int>(std::lround(emPixels * 0.14))};
    m.otmptSuperscriptOffset = {0, static_cast<int>(std::lround(emPixels * 0.48))};
  }
  // The x-height and cap height fields exist only from version 2 of the table on; otherwise Qt's
  // own values are used.
  bool hasVersion2 = os2.size() >= 90 && UInt16At(os2, 0) >= 2;
  m.otmsXHeight = hasVersion2 ? px(Int16At(os2, 86)) : static_cast<int>(std::lround(raw.xHeight()));
  m.otmsCapEmHeight = hasVersion2 ? px(Int16At(os2, 88)) : static_cast<int>(std::lround(raw.capHeight()));
  m.tmInternalLeading = m.tmHeight - emPixels;
  return m;
}

// Ink box of a rectangle in pixels (y down) as glyph metrics (origin y up).
TGlyphMetrics InkMetrics(const QRectF& box, double advance) {
  TGlyphMetrics gm;
  // A glyph without ink, such as a space, still has to move the pen, so its advance is kept.
  if (box.isEmpty()) {
    gm.gmCellIncX = static_cast<int>(std::lround(advance));
    return gm;
  }
  // Rounding goes outwards so that the box covers all the ink. A top of -9.3 and a bottom of 0.2
  // become -10 and 1, which gives a height of 11 and an origin 10 above the baseline.
  int left = static_cast<int>(std::floor(box.left()));
  int right = static_cast<int>(std::ceil(box.right()));
  int top = static_cast<int>(std::floor(box.top()));
  int bottom = static_cast<int>(std::ceil(box.bottom()));
  gm.gmBlackBoxX = right - left;
  gm.gmBlackBoxY = bottom - top;
  gm.gmptGlyphOrigin = {left, -top};
  gm.gmCellIncX = static_cast<int>(std::lround(advance));
  return gm;
}

quint32 GlyphIndex(const QRawFont& raw, char16_t character) {
  QChar ch(character);
  quint32 index = 0;
  int count = 1;
  // Index 0 is the font's glyph for missing characters, so a failed lookup still gives something
  // measurable.
  if (!raw.glyphIndexesForChars(&ch, 1, &index, &count) || count != 1) return 0;
  return index;
}

QPainterPath ToQPath(const TFormulaPath& path) {
  QPainterPath q;
  // With this rule an inner contour cuts a hole whichever way it runs.
  q.setFillRule(Qt::OddEvenFill);
  for (const auto& figure : path) {
    q.moveTo(figure.Start.X, figure.Start.Y);
    for (const auto& s : figure.Segments) {
      if (s.Kind == TPathSegment::skLine)
        q.lineTo(s.To.X, s.To.Y);
      else
        q.cubicTo(s.P1.X, s.P1.Y, s.P2.X, s.P2.Y, s.To.X, s.To.Y);
    }
    if (figure.Closed) q.closeSubpath();
  }
  return q;
}

}  // namespace

TQtFormulaCanvas::TQtFormulaCanvas(QPainter* painter) : FPainter(painter) {
  // The painter is not owned and must outlive the drawing calls. It may be null for a canvas that
  // only measures.
  if (FPainter) FPainter->setRenderHint(QPainter::Antialiasing, true);
}

TQtFormulaCanvas::~TQtFormulaCanvas() = default;

QFont TQtFormulaCanvas::ToQFont(const TFormulaFont& font) {
  QFont q(QString::fromStdString(font.Name()));
  // Qt accepts only pixel sizes above zero, so a height of 0 becomes 1.
  q.setPixelSize(std::max(1, font.EmPixels()));
  q.setItalic(font.HasStyle(TFontStyle::fsItalic));
  q.setBold(font.HasStyle(TFontStyle::fsBold));
  q.setUnderline(font.HasStyle(TFontStyle::fsUnderline));
  q.setStrikeOut(font.HasStyle(TFontStyle::fsStrikeOut));
  q.setHintingPreference(QFont::PreferNoHinting);
  // Without kerning a letter keeps the same advance whatever stands next to it.
  q.setKerning(false);
  return q;
}

void TQtFormulaCanvas::SetFont(const TFormulaFont& font) {
  FFont = font;
  // Dropping the pointer makes the next use look the font up again; without this the old font
  // would still be measured.
  FCurrent = nullptr;
}

const TQtResolvedFont& TQtFormulaCanvas::Resolved() {
  if (FCurrent) return *FCurrent;
  std::string key = FFont.Snapshot();
  // The slot holds a pointer to a separately allocated object, so FCurrent stays valid while the
  // map grows. Colour is part of the key, so one face in two colours takes two entries.
  auto& slot = FResolved[key];
  if (!slot) {
    slot = std::make_unique<TQtResolvedFont>();
    slot->Font = ToQFont(FFont);
    slot->Raw = QRawFont::fromFont(slot->Font);
    slot->Metrics = ReadMetrics(slot->Raw, std::max(1, FFont.EmPixels()));
  }
  FCurrent = slot.get();
  return *FCurrent;
}

int TQtFormulaCanvas::TextWidth(std::string_view text) {
  if (text.empty()) return 0;
  QFontMetricsF metrics(Resolved().Font);
  // The sum is rounded once, so the width of a text can differ from the sum of its rounded letter
  // widths.
  return static_cast<int>(std::lround(metrics.horizontalAdvance(ToQString(text))));
}

void TQtFormulaCanvas::TextOut(int x, int y, std::string_view text) {
  if (!FPainter || text.empty()) return;
  const TQtResolvedFont& font = Resolved();
  FPainter->setFont(font.Font);
  FPainter->setPen(ToQColor(FFont.Color()));
  // Qt draws from the baseline while y is the top of the character cell, so the ascent is added.
  FPainter->drawText(QPointF(x, y + font.Metrics.tmAscent), ToQString(text));
}

std::optional<TGlyphMetrics> TQtFormulaCanvas::GetGlyphMetrics(char16_t character) {
  const QRawFont& raw = Resolved().Raw;
  if (!raw.isValid()) return std::nullopt;
  quint32 glyph = GlyphIndex(raw, character);
  QPointF advance;
  raw.advancesForGlyphIndexes(&glyph, &advance, 1);
  return InkMetrics(raw.boundingRect(glyph), advance.x());
}

std::optional<TFormulaGlyphOutline> TQtFormulaCanvas::GetGlyphOutline(char16_t character) {
  // This is a copy on purpose: the size is changed below, and the cached raw font must keep its
  // own.
  QRawFont raw = Resolved().Raw;
  if (!raw.isValid() || raw.unitsPerEm() <= 0) return std::nullopt;
  // At a pixel size equal to the units per em, one pixel is one design unit, so the outline comes
  // out in the font's own units.
  raw.setPixelSize(raw.unitsPerEm());
  quint32 glyph = GlyphIndex(raw, character);
  QPainterPath path = raw.pathForGlyph(glyph);
  if (path.isEmpty()) return std::nullopt;
  TFormulaGlyphOutline outline;
  QPointF advance;
  raw.advancesForGlyphIndexes(&glyph, &advance, 1);
  outline.Metrics = InkMetrics(raw.boundingRect(glyph), advance.x());
  // Qt paths are y down; outlines are y up like the font's design space.
  for (int i = 0; i < path.elementCount(); ++i) {
    QPainterPath::Element e = path.elementAt(i);
    TPointF p{e.x, -e.y};
    if (e.isMoveTo()) {
      outline.Contours.push_back({p, {}, true});
    } else if (e.isLineTo() && !outline.Contours.empty()) {
      outline.Contours.back().Segments.push_back({TPathSegment::skLine, {}, {}, p});
    } else if (e.isCurveTo() && i + 2 < path.elementCount() && !outline.Contours.empty()) {
      QPainterPath::Element c2 = path.elementAt(i + 1), to = path.elementAt(i + 2);
      outline.Contours.back().Segments.push_back(
          {TPathSegment::skCubic, p, {c2.x, -c2.y}, {to.x, -to.y}});
      i += 2;
    }
  }
  return outline;
}

void TQtFormulaCanvas::Line(TPointF from, TPointF to, double width, TColor color) {
  if (!FPainter) return;
  FPainter->setPen(QPen(ToQColor(color), width, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
  FPainter->drawLine(QPointF(from.X, from.Y), QPointF(to.X, to.Y));
}

void TQtFormulaCanvas::StrokePath(const TFormulaPath& path, double width, TColor color) {
  if (!FPainter) return;
  // Mitred joins keep the corners of a stroked shape sharp, and flat caps keep an open end from
  // reaching past its point.
  FPainter->strokePath(ToQPath(path), QPen(ToQColor(color), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

void TQtFormulaCanvas::FillPath(const TFormulaPath& path, TColor color) {
  if (!FPainter) return;
  QPainterPath q = ToQPath(path);
  q.closeSubpath();
  FPainter->fillPath(q, QBrush(ToQColor(color)));
}

void TQtFormulaCanvas::DebugFrame(const TFormulaRect& frame, TFormulaPoint baselineStart) {
  if (!FPainter) return;
  // A pen of width 0 is cosmetic in Qt: it stays one pixel wide at any painter scale.
  FPainter->setPen(QPen(Qt::red, 0));
  FPainter->setBrush(Qt::NoBrush);
  FPainter->drawRect(QRect(frame.Left, frame.Top, frame.Width(), frame.Height()));
  FPainter->drawLine(QPoint(baselineStart.X, baselineStart.Y),
                     QPoint(baselineStart.X + 5, baselineStart.Y));
}

}  // namespace korvant
