#pragma once
// The formula canvas on a QPainter: images, PDF pages, pictures and SVG. Glyph metrics come
// from QRawFont and the font's OS/2 and hhea tables (the fields of the outline text metrics
// the layout needs), glyph outlines from QRawFont at em-square size. Fonts are resolved by
// the platform's font configuration ("Times New Roman" becomes a metric-compatible face).

#include <map>
#include <memory>
#include <string>

#include <QFont>
#include <QRawFont>

#include "report/FormulaCanvas.h"

class QPainter;

namespace korvant {

// A font made concrete: the Qt font, its raw font and its metrics in pixels.
struct TQtResolvedFont {
  QFont Font;
  QRawFont Raw;
  TFontMetrics Metrics;
};

class TQtFormulaCanvas : public TFormulaCanvas {
 public:
  // Paints on `painter` (which must be active for painting); without a painter the canvas
  // only measures.
  explicit TQtFormulaCanvas(QPainter* painter);
  ~TQtFormulaCanvas() override;

  void SetFont(const TFormulaFont& font) override;
  const TFormulaFont& Font() const override { return FFont; }
  int TextWidth(std::string_view text) override;
  void TextOut(int x, int y, std::string_view text) override;
  TFontMetrics GetFontMetrics() override { return Resolved().Metrics; }
  std::optional<TGlyphMetrics> GetGlyphMetrics(char16_t character) override;
  std::optional<TFormulaGlyphOutline> GetGlyphOutline(char16_t character) override;
  void Line(TPointF from, TPointF to, double width, TColor color) override;
  void StrokePath(const TFormulaPath& path, double width, TColor color) override;
  void FillPath(const TFormulaPath& path, TColor color) override;
  void DebugFrame(const TFormulaRect& frame, TFormulaPoint baselineStart) override;

  // The Qt font a formula font resolves to (pixel size = em height).
  static QFont ToQFont(const TFormulaFont& font);

 private:
  const TQtResolvedFont& Resolved();

  QPainter* FPainter;
  TFormulaFont FFont;
  std::map<std::string, std::unique_ptr<TQtResolvedFont>> FResolved;  // by font snapshot
  const TQtResolvedFont* FCurrent = nullptr;
};

}  // namespace korvant
