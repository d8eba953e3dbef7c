#pragma once
// The font manager of the texts on FreeType 2 and fontconfig (stands in for the scene library's
// space-text font manager and GDI's glyph metrics): a font name and style resolve through
// fontconfig, faces are cached, glyph outlines are flattened in em units. Fonts are outside data: faces over 64 MiB are refused, a
// glyph over 10,000 outline points or 1,000 contours becomes the missing-glyph symbol. Measuring
// metrics come at an em of 50 pixels.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "cad/entities/text/TextFontManager.h"

namespace korvant {

inline constexpr std::size_t MaxFontFaceBytes = 64u * 1024u * 1024u;
inline constexpr int MaxGlyphOutlinePoints = 10000;
inline constexpr int MaxGlyphContours = 1000;

// One loaded face (FreeType's library and face, over the font file's bytes held in memory).
class TFreeTypeFace {
 public:
  // Throws std::runtime_error for more than MaxFontFaceBytes or bytes FreeType cannot read.
  explicit TFreeTypeFace(std::string aBytes);
  // Reads a font file (refused above MaxFontFaceBytes without reading it whole).
  static std::unique_ptr<TFreeTypeFace> FromFile(const std::string& aPath);
  ~TFreeTypeFace();
  TFreeTypeFace(const TFreeTypeFace&) = delete;
  TFreeTypeFace& operator=(const TFreeTypeFace&) = delete;

  // The outline of a character in em units, flattened (curves cut into chords no further than
  // aDeviation em from the curve, 1/500 em for 0); a character the face lacks, or whose outline
  // is over the limits, gives the missing-glyph symbol, and an empty glyph with zero advance when
  // that fails too. aEmbolden and aOblique synthesise a style the face does not have.
  void Outline(char32_t aCode, double aDeviation, bool aEmbolden, bool aOblique, TGlyphOutline& aGlyph);
  // Metrics at an em of 50 pixels (those of the missing-glyph symbol for a character the face
  // lacks).
  TGlyphPixelMetrics Measure(char32_t aCode);
  // The face's own style.
  bool IsBold() const;
  bool IsItalic() const;

 private:
  bool LoadOutline(unsigned aGlyphIndex, double aDeviation, bool aEmbolden, bool aOblique, TGlyphOutline& aGlyph);
  struct TImpl;
  std::string FBytes;
  std::unique_ptr<TImpl> F;
};

class TFreeTypeFontManager : public TTextFontManager {
 public:
  TFreeTypeFontManager();
  ~TFreeTypeFontManager() override;

  // The font file fontconfig chooses for a family and style ("" when there is none).
  static std::string ResolveFontFile(const std::string& aFamily, TGLTextStyles aStyles);
  // The family name of the file fontconfig chooses ("" when there is none).
  static std::string ResolveFontFamily(const std::string& aFamily, TGLTextStyles aStyles);

  bool MeasureGlyph(const std::string& aFontName, TGLTextStyles aStyles, char32_t aCode,
                    TGlyphPixelMetrics& aMetrics) override;

 protected:
  bool LoadGlyph(const std::string& aFontName, TGLTextStyles aStyles, double aAllowedDeviation, char32_t aCode,
                 TGlyphOutline& aGlyph) override;

 private:
  // The cached face of a name and style; nullptr when none can be loaded.
  TFreeTypeFace* Face(const std::string& aFontName, TGLTextStyles aStyles);

  using TFaceKey = std::tuple<std::string, bool, bool>;
  std::map<TFaceKey, std::unique_ptr<TFreeTypeFace>> FFaces;
  std::map<std::tuple<std::string, bool, bool, char32_t>, TGlyphPixelMetrics> FMeasured;
};

}  // namespace korvant
