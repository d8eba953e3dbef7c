#pragma once
// The abstract canvas the formula renderer measures and paints on. It holds what a
// text device context gives: a current font, text width and output, the
// outline text metrics and glyph metrics of the current font, glyph outlines at em size, and
// the few vector primitives the formula needs. A Qt canvas paints on images, PDF pages,
// pictures and SVG; a recording canvas keeps every call for tests.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/FormulaFont.h"

namespace korvant {

struct TFormulaPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TFormulaPoint&) const = default;
};

struct TFormulaSize {
  int cx = 0;
  int cy = 0;
  bool operator==(const TFormulaSize&) const = default;
};

struct TFormulaRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TFormulaRect&) const = default;
};

struct TPointF {
  double X = 0;
  double Y = 0;
  bool operator==(const TPointF&) const = default;
};

// Outline text metrics of a font on the device, in device pixels except the em square
// (design units). Descent is negative below the baseline; script offsets keep the font
// table's signs (subscript y down, superscript y up).
struct TFontMetrics {
  int tmHeight = 0;           // cell height
  int tmAscent = 0;           // cell ascent
  int tmInternalLeading = 0;  // cell height less the em height
  int tmAveCharWidth = 0;
  int otmEMSquare = 0;
  int otmAscent = 0;
  int otmDescent = 0;
  unsigned otmLineGap = 0;
  int otmsCapEmHeight = 0;
  int otmsXHeight = 0;
  TFormulaPoint otmptSubscriptOffset;
  TFormulaPoint otmptSuperscriptOffset;
};

// The inked box of one glyph and its top-left corner relative to the character origin on
// the baseline, y upwards.
struct TGlyphMetrics {
  int gmBlackBoxX = 0;
  int gmBlackBoxY = 0;
  TFormulaPoint gmptGlyphOrigin;
  int gmCellIncX = 0;
};

// One closed contour of a glyph outline or one figure of a path: a start point followed by
// lines and cubic Bézier curves.
struct TPathSegment {
  enum TKind { skLine, skCubic } Kind = skLine;
  TPointF P1;  // control point 1 (cubic)
  TPointF P2;  // control point 2 (cubic)
  TPointF To;
};

struct TPathFigure {
  TPointF Start;
  std::vector<TPathSegment> Segments;
  bool Closed = false;
};

using TFormulaPath = std::vector<TPathFigure>;

// A glyph outline in em-square design units, y upwards, with the glyph metrics at that size.
struct TFormulaGlyphOutline {
  TGlyphMetrics Metrics;
  std::vector<TPathFigure> Contours;
};

class TFormulaCanvas {
 public:
  virtual ~TFormulaCanvas() = default;

  virtual void SetFont(const TFormulaFont& font) = 0;
  virtual const TFormulaFont& Font() const = 0;

  virtual int TextWidth(std::string_view text) = 0;
  // Writes `text` in the current font with the top of the character cell at y.
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  virtual TFontMetrics GetFontMetrics() = 0;
  // Nothing for a character the font cannot measure.
  virtual std::optional<TGlyphMetrics> GetGlyphMetrics(char16_t character) = 0;
  // The outline at em-square size; nothing when the glyph has no outline.
  virtual std::optional<TFormulaGlyphOutline> GetGlyphOutline(char16_t character) = 0;

  // A straight line with flat ends.
  virtual void Line(TPointF from, TPointF to, double width, TColor color) = 0;
  // Strokes the figures with flat ends and mitred joins (closed figures close their line).
  virtual void StrokePath(const TFormulaPath& path, double width, TColor color) = 0;
  // Fills the figures (even-odd rule), each figure taken as closed.
  virtual void FillPath(const TFormulaPath& path, TColor color) = 0;
  // The debug frame of a token: an unfilled red rectangle and a 5-pixel baseline tick.
  virtual void DebugFrame(const TFormulaRect& frame, TFormulaPoint baselineStart) = 0;
};

// Sets the canvas font for the lifetime of the scope and restores the previous one, also
// when an exception passes.
class TFontScope {
 public:
  TFontScope(TFormulaCanvas& canvas, const TFormulaFont& font)
      : FCanvas(canvas), FSaved(canvas.Font()) {
    FCanvas.SetFont(font);
  }
  ~TFontScope() { FCanvas.SetFont(FSaved); }
  TFontScope(const TFontScope&) = delete;
  TFontScope& operator=(const TFontScope&) = delete;

 private:
  TFormulaCanvas& FCanvas;
  TFormulaFont FSaved;
};

}  // namespace korvant
