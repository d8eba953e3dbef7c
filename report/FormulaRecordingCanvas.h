#pragma once
// A canvas that draws nothing and keeps every call with its arguments, measuring with a
// table-driven fake font: design units of 100 per em, scaled to the font's pixel height.
// Tests check layout call by call against hand-worked values; benchmarks use it to time the
// renderer without a text engine.

#include <map>
#include <string>
#include <vector>

#include "report/FormulaCanvas.h"

namespace korvant {

// One glyph of the fake font in design units (100 per em), y upwards.
struct TFakeGlyph {
  int Advance = 50;
  int Left = 5, Bottom = 0, Right = 45, Top = 65;  // the ink box; Left == Right: no ink
};

struct TFakeFontTable {
  int UnitsPerEm = 100;
  int WinAscent = 90, WinDescent = 25;
  int TypoAscender = 70, TypoDescender = -20, TypoLineGap = 10;
  int XHeight = 45, CapHeight = 65, AvgCharWidth = 50;
  int SubscriptX = 5, SubscriptY = 15, SuperscriptX = 5, SuperscriptY = 35;
  TFakeGlyph DefaultGlyph;
  std::map<char16_t, TFakeGlyph> Glyphs;

  // The table the tests are worked against (see the .cpp for its glyphs).
  static const TFakeFontTable& Standard();
};

class TRecordingCanvas : public TFormulaCanvas {
 public:
  explicit TRecordingCanvas(const TFakeFontTable& table = TFakeFontTable::Standard());

  void SetFont(const TFormulaFont& font) override;
  const TFormulaFont& Font() const override { return FFont; }
  int TextWidth(std::string_view text) override;
  void TextOut(int x, int y, std::string_view text) override;
  TFontMetrics GetFontMetrics() override;
  std::optional<TGlyphMetrics> GetGlyphMetrics(char16_t character) override;
  std::optional<TFormulaGlyphOutline> GetGlyphOutline(char16_t character) override;
  void Line(TPointF from, TPointF to, double width, TColor color) override;
  void StrokePath(const TFormulaPath& path, double width, TColor color) override;
  void FillPath(const TFormulaPath& path, TColor color) override;
  void DebugFrame(const TFormulaRect& frame, TFormulaPoint baselineStart) override;

  // Every call in order, one line each.
  const std::vector<std::string>& Calls() const { return FCalls; }
  // Only the drawing calls (text, lines, paths, frames).
  std::vector<std::string> PaintCalls() const;
  void Clear() { FCalls.clear(); FFilledPaths.clear(); }
  // The filled paths in order, for geometric checks.
  const std::vector<TFormulaPath>& FilledPaths() const { return FFilledPaths; }

 private:
  const TFakeGlyph& Glyph(char16_t character) const;
  int Scaled(int units) const;
  std::string FontText() const;

  const TFakeFontTable& FTable;
  TFormulaFont FFont;
  std::vector<std::string> FCalls;
  std::vector<TFormulaPath> FFilledPaths;
};

// Locale-free short text of a number for call lists ("12", "-0.5", "3.25").
std::string FormulaNumberText(double value);

}  // namespace korvant
