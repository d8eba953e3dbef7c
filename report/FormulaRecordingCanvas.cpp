/*
 * Answers measuring calls by arithmetic on a glyph table and appends a text line to the call list
 * for each font, measuring or drawing call. The font last passed to SetFont is shared state: its
 * pixel height scales the metrics and its description ends up in the text lines, so it has to be
 * set before measuring or drawing. Pixel results go through Scaled or InkMetrics, while glyph
 * outlines stay in design units. The line formats are what callers compare against, so changing a
 * separator or the rounding changes expected results.
 */
#include "report/FormulaRecordingCanvas.h"

#include <charconv>
#include <cmath>

#include "core/TextUtils.h"

namespace korvant {

const TFakeFontTable& TFakeFontTable::Standard() {
  static const TFakeFontTable table = [] {
    TFakeFontTable t;
    auto& g = t.Glyphs;
    g[u' '] = {25, 0, 0, 0, 0};
    g[u'\u2000'] = {50, 0, 0, 0, 0};  // EN QUAD
    // The initialisers follow the field order of TFakeGlyph: advance, left, bottom, right, top.
    // These letters therefore advance 50 units and have ink from 5 to 45 across and 0 to 45 up.
    for (char16_t c : std::u16string(u"acemnorsuvwxz")) g[c] = {50, 5, 0, 45, 45};
    for (char16_t c : std::u16string(u"bdhkl")) g[c] = {50, 5, 0, 45, 70};
    for (char16_t c : std::u16string(u"gpqy")) g[c] = {50, 5, -20, 45, 45};
    for (char16_t c : std::u16string(u"fitj")) g[c] = {30, 5, 0, 25, 70};
    for (char16_t c : std::u16string(u"0123456789")) g[c] = {50, 5, 0, 45, 65};
    g[u'+'] = {60, 5, 10, 55, 50};
    g[u'='] = {60, 5, 20, 55, 40};
    g[u'\u2212'] = {60, 5, 25, 55, 30};  // MINUS SIGN: the fraction rule
    g[u'\u2219'] = {40, 15, 25, 25, 35};
    g[u'-'] = {35, 5, 25, 30, 30};
    g[u'('] = {35, 5, -20, 30, 70};
    g[u')'] = {35, 5, -20, 30, 70};
    g[u'['] = {35, 10, -20, 30, 70};
    g[u']'] = {35, 5, -20, 25, 70};
    g[u'{'] = {40, 5, -20, 35, 70};
    g[u'}'] = {40, 5, -20, 35, 70};
    g[u','] = {25, 5, -15, 20, 10};
    g[u'\\'] = {30, 0, 0, 30, 70};
    return t;
  }();
  return table;
}

std::string FormulaNumberText(double value) {
  if (value == 0) value = 0;  // no "-0"
  char buffer[32];
  // Rounds to thousandths first, so that small floating-point noise does not reach the call list,
  // then writes the shortest text that reads back as the same number: 3.14159 becomes 3142 / 1000
  // and prints as "3.142".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::round(value * 1000) / 1000);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Keeps a reference to the table, not a copy, so a table passed in must outlive the canvas. The
// default one is a function-local static and meets this.
TRecordingCanvas::TRecordingCanvas(const TFakeFontTable& table) : FTable(table) {}

// A character without an entry gets the default glyph, so measuring any text succeeds. The
// reference points into the table.
const TFakeGlyph& TRecordingCanvas::Glyph(char16_t character) const {
  auto found = FTable.Glyphs.find(character);
  return found != FTable.Glyphs.end() ? found->second : FTable.DefaultGlyph;
}

// Design units to pixels, rounded half away from zero.
int TRecordingCanvas::Scaled(int units) const {
  // With 13 pixels per em, 90 units give 11.7 and so 12, 50 units give 6.5 and so 7, and -20 units
  // give -2.6 and so -3.
  return static_cast<int>(std::lround(static_cast<double>(units) * FFont.EmPixels() / FTable.UnitsPerEm));
}

// Builds text such as "Arial 13px bi". The style letters come in the fixed order b, i, u, and a
// font without these styles gets no trailing space.
std::string TRecordingCanvas::FontText() const {
  std::string style;
  if (FFont.HasStyle(TFontStyle::fsBold)) style += "b";
  if (FFont.HasStyle(TFontStyle::fsItalic)) style += "i";
  if (FFont.HasStyle(TFontStyle::fsUnderline)) style += "u";
  return FFont.Name() + " " + std::to_string(FFont.EmPixels()) + "px" + (style.empty() ? "" : " " + style);
}

void TRecordingCanvas::SetFont(const TFormulaFont& font) {
  // Stored before the line is written, because FontText reads the current font.
  FFont = font;
  FCalls.push_back("SetFont " + FontText());
}

int TRecordingCanvas::TextWidth(std::string_view text) {
  int advance = 0;
  // Sums design units and scales once, so rounding errors do not add up: "ab" at 13 pixels is 100
  // units and 13 pixels wide, whereas scaling each letter would give 7 + 7 = 14.
  for (char16_t c : Utf8ToUtf16(text)) advance += Glyph(c).Advance;
  int width = Scaled(advance);
  FCalls.push_back("TextWidth \"" + std::string(text) + "\" = " + std::to_string(width));
  return width;
}

void TRecordingCanvas::TextOut(int x, int y, std::string_view text) {
  FCalls.push_back("TextOut " + std::to_string(x) + "," + std::to_string(y) + " \"" +
                   std::string(text) + "\" " + FontText());
}

TFontMetrics TRecordingCanvas::GetFontMetrics() {
  TFontMetrics m;
  m.tmAscent = Scaled(FTable.WinAscent);
  // Adds two values that are already rounded, so ascent plus descent matches the height exactly.
  // At 13 pixels this is 12 + 3 = 15, which leaves an internal leading of 2.
  m.tmHeight = m.tmAscent + Scaled(FTable.WinDescent);
  m.tmInternalLeading = m.tmHeight - FFont.EmPixels();
  m.tmAveCharWidth = Scaled(FTable.AvgCharWidth);
  // Stays in design units, unlike the fields around it, which are scaled to pixels.
  m.otmEMSquare = FTable.UnitsPerEm;
  m.otmAscent = Scaled(FTable.TypoAscender);
  // Keeps the sign of the table: a descender below the baseline comes out negative, -3 at 13
  // pixels.
  m.otmDescent = Scaled(FTable.TypoDescender);
  m.otmLineGap = static_cast<unsigned>(Scaled(FTable.TypoLineGap));
  m.otmsCapEmHeight = Scaled(FTable.CapHeight);
  m.otmsXHeight = Scaled(FTable.XHeight);
  m.otmptSubscriptOffset = {Scaled(FTable.SubscriptX), Scaled(FTable.SubscriptY)};
  m.otmptSuperscriptOffset = {Scaled(FTable.SuperscriptX), Scaled(FTable.SuperscriptY)};
  FCalls.push_back("GetFontMetrics");
  return m;
}

namespace {
// Rounds the ink box outwards to whole pixels, so it never cuts off ink; only the advance is
// rounded to nearest. For "g" at 13 pixels the edges 0.65, 5.85, -2.6 and 5.85 (left, right,
// bottom, top) become 0, 6, -3 and 6, giving a box of 6 by 9 with origin (0, 6) and advance 7.
TGlyphMetrics InkMetrics(const TFakeGlyph& g, double scale) {
  TGlyphMetrics gm;
  int left = static_cast<int>(std::floor(g.Left * scale));
  int right = static_cast<int>(std::ceil(g.Right * scale));
  int bottom = static_cast<int>(std::floor(g.Bottom * scale));
  int top = static_cast<int>(std::ceil(g.Top * scale));
  gm.gmBlackBoxX = right - left;
  gm.gmBlackBoxY = top - bottom;
  gm.gmptGlyphOrigin = {left, top};
  gm.gmCellIncX = static_cast<int>(std::lround(g.Advance * scale));
  return gm;
}
}  // namespace

std::optional<TGlyphMetrics> TRecordingCanvas::GetGlyphMetrics(char16_t character) {
  FCalls.push_back("GetGlyphMetrics U+" + std::to_string(static_cast<int>(character)));
  return InkMetrics(Glyph(character), static_cast<double>(FFont.EmPixels()) / FTable.UnitsPerEm);
}

// The fake outline is the ink box as one closed contour, in design units.
std::optional<TFormulaGlyphOutline> TRecordingCanvas::GetGlyphOutline(char16_t character) {
  FCalls.push_back("GetGlyphOutline U+" + std::to_string(static_cast<int>(character)));
  const TFakeGlyph& g = Glyph(character);
  // Glyphs without ink, such as the space, have no outline. The request has been recorded by then,
  // so it shows in the call list all the same.
  if (g.Left == g.Right) return std::nullopt;
  TFormulaGlyphOutline outline;
  // Scale 1.0 leaves the metrics in design units, the same units as the contour points below.
  outline.Metrics = InkMetrics(g, 1.0);
  TPathFigure contour;
  // Runs from the bottom left to the bottom right, top right and top left; the fourth side is not
  // a segment but follows from Closed.
  contour.Start = {double(g.Left), double(g.Bottom)};
  contour.Segments = {{TPathSegment::skLine, {}, {}, {double(g.Right), double(g.Bottom)}},
                      {TPathSegment::skLine, {}, {}, {double(g.Right), double(g.Top)}},
                      {TPathSegment::skLine, {}, {}, {double(g.Left), double(g.Top)}}};
  contour.Closed = true;
  outline.Contours.push_back(contour);
  return outline;
}

void TRecordingCanvas::Line(TPointF from, TPointF to, double width, TColor color) {
  FCalls.push_back("Line " + FormulaNumberText(from.X) + "," + FormulaNumberText(from.Y) + " " +
                   FormulaNumberText(to.X) + "," + FormulaNumberText(to.Y) + " width " +
                   FormulaNumberText(width) + " color " + std::to_string(ColorBits(color)));
}

namespace {
// Writes a figure as "M" with its start, "L" or "C" for each segment and "Z" if closed. Each part
// brings its own leading space, so the result can be appended directly to a call line, and an
// empty path adds nothing.
std::string PathText(const TFormulaPath& path) {
  std::string text;
  auto point = [](TPointF p) { return FormulaNumberText(p.X) + "," + FormulaNumberText(p.Y); };
  for (const auto& figure : path) {
    text += " M " + point(figure.Start);
    for (const auto& s : figure.Segments)
      text += s.Kind == TPathSegment::skLine ? " L " + point(s.To)
                                             : " C " + point(s.P1) + " " + point(s.P2) + " " + point(s.To);
    if (figure.Closed) text += " Z";
  }
  return text;
}
}  // namespace

void TRecordingCanvas::StrokePath(const TFormulaPath& path, double width, TColor color) {
  FCalls.push_back("StrokePath width " + FormulaNumberText(width) + " color " +
                   std::to_string(ColorBits(color)) + PathText(path));
}

void TRecordingCanvas::FillPath(const TFormulaPath& path, TColor color) {
  FCalls.push_back("FillPath color " + std::to_string(ColorBits(color)) + PathText(path));
  // Keeps the path itself as well, since the text line holds coordinates rounded to thousandths.
  FFilledPaths.push_back(path);
}

void TRecordingCanvas::DebugFrame(const TFormulaRect& frame, TFormulaPoint baselineStart) {
  FCalls.push_back("DebugFrame " + std::to_string(frame.Left) + "," + std::to_string(frame.Top) +
                   " " + std::to_string(frame.Width()) + "x" + std::to_string(frame.Height()) +
                   " tick " + std::to_string(baselineStart.X) + "," + std::to_string(baselineStart.Y));
}

// Selects lines by their first word: rfind with position 0 matches only at the start, so a drawing
// word inside quoted text does not count. A new drawing method needs its prefix added here, or its
// calls are left out.
std::vector<std::string> TRecordingCanvas::PaintCalls() const {
  std::vector<std::string> result;
  for (const auto& call : FCalls)
    if (call.rfind("TextOut", 0) == 0 || call.rfind("Line", 0) == 0 ||
        call.rfind("StrokePath", 0) == 0 || call.rfind("FillPath", 0) == 0 ||
        call.rfind("DebugFrame", 0) == 0)
      result.push_back(call);
  return result;
}

}  // namespace korvant
