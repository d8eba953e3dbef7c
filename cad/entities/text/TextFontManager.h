#pragma once
// The glyph source of the 3-D texts: font entries shared by name (case-insensitive), style,
// extrusion, deviation and GL context, each with per-character metrics in em units and a display
// list per glyph that draws it and advances the pen by its cell width. Stands in for the scene
// library's space-text font manager; TTextFontManager keeps the sharing and the lists, a
// concrete manager (FreeType in cad/fonts/, a fixed-metric fake in tests) supplies outlines and
// the 50-pixel measuring metrics.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "cad/GLFacade.h"
#include "core/EnumSet.h"

namespace korvant {

enum class TGLTextStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TGLTextStyles = TSet<TGLTextStyle>;

// Metrics of one glyph in units of the font's em (the shape of GLYPHMETRICSFLOAT).
struct TGlyphMetricsFloat {
  double gmfBlackBoxX = 0.0;
  double gmfBlackBoxY = 0.0;
  double gmfptGlyphOriginX = 0.0;
  // Top of the black box above the baseline.
  double gmfptGlyphOriginY = 0.0;
  double gmfCellIncX = 0.0;
  double gmfCellIncY = 0.0;
};

// Metrics of one glyph in whole pixels at a size of 50 pixels (the shape of GLYPHMETRICS).
struct TGlyphPixelMetrics {
  int gmBlackBoxX = 0;
  int gmBlackBoxY = 0;
  int gmptGlyphOriginX = 0;
  int gmptGlyphOriginY = 0;
  int gmCellIncX = 0;
  int gmCellIncY = 0;
};

// The pixel size the measuring metrics are given for.
inline constexpr int MeasureCellHeight = 50;

struct TGlyphData {
  // The display list of the glyph in the entry's context; 0 where the entry has no context (the
  // manager then draws the glyph directly).
  GLuint Base = 0;
  TGlyphMetricsFloat GlyphMetricsFloat;
  // Index of the glyph's shape in the manager's cache.
  std::int32_t Shape = -1;
};

class TFontEntry;

// A user of font entries: told when an entry it holds goes away, so that it forgets it.
class ITextFontClient {
 public:
  virtual ~ITextFontClient() = default;
  virtual void FontEntryGone(const TFontEntry* aEntry) = 0;
};

class TFontEntry {
 public:
  std::string Name;
  TGLTextStyles Styles;
  double Extrusion = 0.0;
  int RefCount = 0;
  double allowedDeviation = 0.0;
  // Marks that the context has the entry's lists; 0 for an entry without context.
  GLuint FVirtualHandle = 0;
  // The context the lists live in (not owned); nullptr for metrics and direct drawing only.
  IGLFacade* Context = nullptr;
  std::unordered_map<char32_t, TGlyphData> glyphMetricsDict;
  std::vector<ITextFontClient*> FClients;

  // The glyph data of a character, nullptr when the entry has none.
  const TGlyphData* Find(char32_t aCode) const;
};

// A glyph in em units: flattened closed outlines (non-zero winding) and its metrics.
struct TGlyphOutline {
  TGlyphMetricsFloat Metrics;
  std::vector<std::vector<std::array<double, 2>>> Contours;
};

class TTextFontManager {
 public:
  TTextFontManager() = default;
  // Tells the clients of every entry still held that it goes, and frees the lists.
  virtual ~TTextFontManager();
  TTextFontManager(const TTextFontManager&) = delete;
  TTextFontManager& operator=(const TTextFontManager&) = delete;

  // The shared entry for the font, with glyph data for every character of aText (UTF-8); the
  // client is counted. aContext nullptr gives an entry without lists (metrics, direct drawing).
  TFontEntry* GetFontBase(const std::string& aFontName, std::string_view aText, ITextFontClient* aClient,
                          double aAllowedDeviation, double aExtrusion, TGLTextStyles aStyles, IGLFacade* aContext);
  // Adds glyph data for the characters of aText to an entry.
  void EnsureGlyphs(TFontEntry& aEntry, std::u32string_view aText);
  // Gives the client's reference back; the last one frees the entry and its lists. An entry this
  // manager does not hold is ignored.
  void Release(const TFontEntry* aEntry, ITextFontClient* aClient);
  // Frees every entry of a context that is going away; their clients are told.
  void DropContext(const IGLFacade* aContext);
  // Draws a glyph of the entry and advances the pen: its list, or directly where it has none.
  void CallGlyph(IGLFacade& gl, const TFontEntry& aEntry, const TGlyphData& aGlyph);
  int EntryCount() const { return static_cast<int>(FEntries.size()); }

  // Metrics at a size of 50 pixels; false when the font cannot be had (the character
  // then counts with zero metrics).
  virtual bool MeasureGlyph(const std::string& aFontName, TGLTextStyles aStyles, char32_t aCode,
                            TGlyphPixelMetrics& aMetrics) = 0;

 protected:
  // The outline of a character (the missing-glyph symbol or an empty glyph with zero advance for
  // one the font lacks); false when the font cannot be had at all.
  virtual bool LoadGlyph(const std::string& aFontName, TGLTextStyles aStyles, double aAllowedDeviation,
                         char32_t aCode, TGlyphOutline& aGlyph) = 0;

 private:
  struct TShape {
    TGlyphOutline Outline;
    // Triangles, made by the first context that draws the glyph.
    bool Tessellated = false;
    std::vector<TGLUTessPrimitive> Triangles;
  };
  using TShapeKey = std::tuple<std::string, std::uint64_t, double, char32_t>;

  std::int32_t ShapeOf(const TFontEntry& aEntry, char32_t aCode);
  void Tessellate(IGLFacade& gl, TShape& aShape);
  void DrawShape(IGLFacade& gl, TShape& aShape);
  void FreeEntry(std::unique_ptr<TFontEntry>& aEntry, const ITextFontClient* aExcept);

  std::vector<std::unique_ptr<TFontEntry>> FEntries;
  std::map<TShapeKey, std::int32_t> FShapeIndex;
  std::vector<TShape> FShapes;
};

// The characters of a UTF-8 text as code points (invalid sequences and unpaired surrogates become
// U+FFFD).
std::u32string TextCodePoints(std::string_view aText);

}  // namespace korvant
