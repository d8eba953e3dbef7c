/*
 * Supplies glyph outlines and pixel metrics from installed font files. A name and style go through
 * Face, which asks fontconfig for a file, loads it into a TFreeTypeFace and caches the result,
 * failures included. LoadGlyph has that face decompose a glyph through the TFlattener callbacks
 * and scale it to em units; MeasureGlyph has it load the glyph at 50 pixels and caches the
 * numbers. Both paths share the face's one glyph slot, which the next load overwrites, so values
 * are copied out at once.
 */
#include "cad/fonts/FreeTypeFontManager.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "core/TextUtils.h"

namespace korvant {

struct TFreeTypeFace::TImpl {
  FT_Library Library = nullptr;
  FT_Face Face = nullptr;
};

TFreeTypeFace::TFreeTypeFace(std::string aBytes) : FBytes(std::move(aBytes)), F(std::make_unique<TImpl>()) {
  if (FBytes.size() > MaxFontFaceBytes) throw std::runtime_error("font face is larger than 64 MiB");
  if (FT_Init_FreeType(&F->Library) != 0) throw std::runtime_error("FreeType could not be initialised");
  // FreeType reads from FBytes without copying it, so the string must stay unchanged until
  // FT_Done_Face. A zero em is refused because outlines are divided by it. The destructor does not
  // run when the constructor throws, hence the cleanup by hand.
  if (FT_New_Memory_Face(F->Library, reinterpret_cast<const FT_Byte*>(FBytes.data()),
                         static_cast<FT_Long>(FBytes.size()), 0, &F->Face) != 0 ||
      F->Face->units_per_EM == 0) {
    if (F->Face != nullptr) FT_Done_Face(F->Face);
    FT_Done_FreeType(F->Library);
    throw std::runtime_error("font face cannot be read");
  }
}

TFreeTypeFace::~TFreeTypeFace() {
  // The face goes before the library that made it, and both before FBytes, which is destroyed
  // after this body.
  FT_Done_Face(F->Face);
  FT_Done_FreeType(F->Library);
}

std::unique_ptr<TFreeTypeFace> TFreeTypeFace::FromFile(const std::string& aPath) {
  // Opening at the end makes tellg give the size, so an oversized file is refused before memory is
  // taken for it.
  std::ifstream in(aPath, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("font file cannot be opened: " + aPath);
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::uint64_t>(size) > MaxFontFaceBytes)
    throw std::runtime_error("font face is larger than 64 MiB: " + aPath);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) throw std::runtime_error("font file cannot be read: " + aPath);
  return std::make_unique<TFreeTypeFace>(std::move(bytes));
}

bool TFreeTypeFace::IsBold() const { return (F->Face->style_flags & FT_STYLE_FLAG_BOLD) != 0; }
bool TFreeTypeFace::IsItalic() const { return (F->Face->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }

namespace {

// Collects the flattened contours of an outline in font units.
struct TFlattener {
  double Tolerance;  // font units
  std::vector<std::vector<std::array<double, 2>>> Contours;
  // The end of the last segment, kept because a curve callback receives its control and end points
  // but not its start.
  std::array<double, 2> Last{};

  void Add(double x, double y) {
    Last = {x, y};
    if (!Contours.empty()) Contours.back().push_back(Last);
  }
  // Chords for a curve whose control polygon deviates aSpan from its chord.
  int Pieces(double aSpan) const {
    // The count follows the square root because n chords cut a curve's error by n squared. With an
    // em of 1000 and a tolerance of 2 units, a conic with a span of 50 gets sqrt(25) = 5 chords:
    // one chord would be off by half the span, 25 units, five are off by 25 / 25 = 1. Sixteen is
    // the ceiling, however large the span.
    if (!(aSpan > Tolerance)) return 1;
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(aSpan / Tolerance))), 1, 16);
  }
};

double Span(const std::array<double, 2>& a, const std::array<double, 2>& c, const std::array<double, 2>& b) {
  const double mx = (a[0] + b[0]) / 2, my = (a[1] + b[1]) / 2;
  return std::hypot(c[0] - mx, c[1] - my);
}

int MoveTo(const FT_Vector* to, void* user) {
  auto& f = *static_cast<TFlattener*>(user);
  f.Contours.emplace_back();
  f.Add(static_cast<double>(to->x), static_cast<double>(to->y));
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  static_cast<TFlattener*>(user)->Add(static_cast<double>(to->x), static_cast<double>(to->y));
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto& f = *static_cast<TFlattener*>(user);
  const std::array<double, 2> a = f.Last, c{double(control->x), double(control->y)}, b{double(to->x), double(to->y)};
  const int n = f.Pieces(Span(a, c, b));
  // Starts at 1, as the start point is already in the contour; at i = n, t is exactly 1 and the
  // point lands on b.
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / n, u = 1 - t;
    f.Add(u * u * a[0] + 2 * u * t * c[0] + t * t * b[0], u * u * a[1] + 2 * u * t * c[1] + t * t * b[1]);
  }
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto& f = *static_cast<TFlattener*>(user);
  const std::array<double, 2> a = f.Last, p{double(c1->x), double(c1->y)}, q{double(c2->x), double(c2->y)},
                              b{double(to->x), double(to->y)};
  const int n = f.Pieces(std::max(Span(a, p, b), Span(a, q, b)));
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / n, u = 1 - t;
    const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    f.Add(w0 * a[0] + w1 * p[0] + w2 * q[0] + w3 * b[0], w0 * a[1] + w1 * p[1] + w2 * q[1] + w3 * b[1]);
  }
  return 0;
}

}  // namespace

bool TFreeTypeFace::LoadOutline(unsigned aGlyphIndex, double aDeviation, bool aEmbolden, bool aOblique,
                                TGlyphOutline& aGlyph) {
  FT_Face face = F->Face;
  // Without scaling, coordinates come in font units, so a pixel size set by Measure has no effect
  // here.
  if (FT_Load_Glyph(face, aGlyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  const double em = face->units_per_EM;
  aGlyph = TGlyphOutline();
  TGlyphMetricsFloat& m = aGlyph.Metrics;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
    // A glyph without outline (a bitmap-only face) draws nothing but keeps its advance.
    m.gmfCellIncX = static_cast<double>(slot->metrics.horiAdvance) / em;
    return true;
  }
  FT_Outline& outline = slot->outline;
  if (outline.n_points > MaxGlyphOutlinePoints || outline.n_contours > MaxGlyphContours) return false;
  // The strength is in font units: an em of 1000 gives 41. This changes the outline alone; the
  // horiAdvance read further down stays that of the plain glyph.
  if (aEmbolden) FT_Outline_Embolden(&outline, static_cast<FT_Pos>(em / 24));
  if (aOblique) {
    // The matrix is in FreeType's 16.16 fixed point: 0x366A / 0x10000 is about 0.2126, so a point
    // 1000 units above the baseline moves right by about 213, while the baseline stays put.
    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
    FT_Outline_Transform(&outline, &shear);
  }
  // A deviation of 0 or less becomes 0.002, and the floor of 1e-5 keeps the divisor in Pieces
  // above zero. An em of 2048 with deviation 0 gives about 4.1 units.
  TFlattener flat{std::max(aDeviation > 0 ? aDeviation : 0.002, 1e-5) * em, {}, {}};
  FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  if (FT_Outline_Decompose(&outline, &funcs, &flat) != 0) return false;
  for (auto& contour : flat.Contours) {
    for (auto& p : contour) p = {p[0] / em, p[1] / em};
    if (contour.size() >= 3) aGlyph.Contours.push_back(std::move(contour));
  }
  FT_BBox box;
  // The control box also covers off-curve points, so it can be larger than the ink. Taken after
  // the style changes, it includes them.
  FT_Outline_Get_CBox(&outline, &box);
  if (outline.n_points > 0) {
    m.gmfBlackBoxX = static_cast<double>(box.xMax - box.xMin) / em;
    m.gmfBlackBoxY = static_cast<double>(box.yMax - box.yMin) / em;
    m.gmfptGlyphOriginX = static_cast<double>(box.xMin) / em;
    m.gmfptGlyphOriginY = static_cast<double>(box.yMax) / em;
  }
  m.gmfCellIncX = static_cast<double>(slot->metrics.horiAdvance) / em;
  return true;
}

void TFreeTypeFace::Outline(char32_t aCode, double aDeviation, bool aEmbolden, bool aOblique, TGlyphOutline& aGlyph) {
  // Index 0 means that the face lacks the character, and glyph 0 is the missing-glyph symbol, so
  // that case goes straight to the fallback.
  const FT_UInt index = FT_Get_Char_Index(F->Face, aCode);
  if (index != 0 && LoadOutline(index, aDeviation, aEmbolden, aOblique, aGlyph)) return;
  // The missing-glyph symbol, else nothing.
  if (!LoadOutline(0, aDeviation, aEmbolden, aOblique, aGlyph)) aGlyph = TGlyphOutline();
}

TGlyphPixelMetrics TFreeTypeFace::Measure(char32_t aCode) {
  TGlyphPixelMetrics result;
  FT_Face face = F->Face;
  if (!FT_IS_SCALABLE(face)) return result;
  // An em of 50 pixels: the drawn glyphs are scaled by the em as well, so the measured box
  // holds them (a cell of 50 pixels would make it about a tenth too small).
  if (FT_Set_Pixel_Sizes(face, 0, MeasureCellHeight) != 0) return result;
  FT_UInt index = FT_Get_Char_Index(face, aCode);
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0) return result;
  const FT_Glyph_Metrics& m = face->glyph->metrics;
  // Turns 1/64 pixels into whole ones, rounding halves away from zero: 96 gives 128 / 64 = 2 and
  // -96 gives -2. Integer division truncates towards zero, so adding 32 to a negative value as
  // well would turn -96 into -1.
  const auto px = [](FT_Pos v) { return static_cast<int>((v + (v >= 0 ? 32 : -32)) / 64); };
  result.gmBlackBoxX = px(m.width);
  result.gmBlackBoxY = px(m.height);
  result.gmptGlyphOriginX = px(m.horiBearingX);
  result.gmptGlyphOriginY = px(m.horiBearingY);
  result.gmCellIncX = px(face->glyph->advance.x);
  result.gmCellIncY = px(face->glyph->advance.y);
  return result;
}

// ---- manager ----

TFreeTypeFontManager::TFreeTypeFontManager() {
  if (FcInit() == FcFalse) throw std::runtime_error("fontconfig could not be initialised");
}

TFreeTypeFontManager::~TFreeTypeFontManager() = default;

namespace {

std::string FontconfigMatch(const std::string& aFamily, TGLTextStyles aStyles, const char* aObject) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return {};
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(aFamily.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, aStyles.Contains(TGLTextStyle::fsBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, aStyles.Contains(TGLTextStyle::fsItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // fontconfig needs both substitutions before a match. It answers with the closest font it has,
  // so an unknown family can still yield a file of another family.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string value;
  if (match != nullptr) {
    FcChar8* text = nullptr;
    // The string belongs to match, so it is copied before that pattern is destroyed.
    if (FcPatternGetString(match, aObject, 0, &text) == FcResultMatch && text != nullptr)
      value = reinterpret_cast<const char*>(text);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return value;
}

}  // namespace

std::string TFreeTypeFontManager::ResolveFontFile(const std::string& aFamily, TGLTextStyles aStyles) {
  return FontconfigMatch(aFamily, aStyles, FC_FILE);
}

std::string TFreeTypeFontManager::ResolveFontFamily(const std::string& aFamily, TGLTextStyles aStyles) {
  return FontconfigMatch(aFamily, aStyles, FC_FAMILY);
}

TFreeTypeFace* TFreeTypeFontManager::Face(const std::string& aFontName, TGLTextStyles aStyles) {
  const TFaceKey key{LowerCaseAscii(aFontName), aStyles.Contains(TGLTextStyle::fsBold),
                     aStyles.Contains(TGLTextStyle::fsItalic)};
  auto it = FFaces.find(key);
  if (it != FFaces.end()) return it->second.get();
  std::unique_ptr<TFreeTypeFace> face;
  // The name asked for, then DejaVu Sans where fontconfig finds nothing usable.
  for (const std::string& family : {aFontName, std::string("DejaVu Sans")}) {
    const std::string file = ResolveFontFile(family, aStyles);
    if (file.empty()) continue;
    try {
      face = TFreeTypeFace::FromFile(file);
      break;
    } catch (const std::runtime_error&) {
      face.reset();
    }
  }
  // A name that cannot be had is remembered as such.
  return FFaces.emplace(key, std::move(face)).first->second.get();
}

bool TFreeTypeFontManager::LoadGlyph(const std::string& aFontName, TGLTextStyles aStyles, double aAllowedDeviation,
                                     char32_t aCode, TGlyphOutline& aGlyph) {
  TFreeTypeFace* face = Face(aFontName, aStyles);
  if (face == nullptr) return false;
  // A style is synthesised when it was asked for and the face found lacks it: bold answered by a
  // regular face is emboldened, a true bold face is left as it is.
  face->Outline(aCode, aAllowedDeviation, aStyles.Contains(TGLTextStyle::fsBold) && !face->IsBold(),
                aStyles.Contains(TGLTextStyle::fsItalic) && !face->IsItalic(), aGlyph);
  return true;
}

bool TFreeTypeFontManager::MeasureGlyph(const std::string& aFontName, TGLTextStyles aStyles, char32_t aCode,
                                        TGlyphPixelMetrics& aMetrics) {
  const auto key = std::make_tuple(LowerCaseAscii(aFontName), aStyles.Contains(TGLTextStyle::fsBold),
                                   aStyles.Contains(TGLTextStyle::fsItalic), aCode);
  const auto it = FMeasured.find(key);
  if (it != FMeasured.end()) {
    aMetrics = it->second;
    return true;
  }
  TFreeTypeFace* face = Face(aFontName, aStyles);
  // aMetrics stays untouched here. The failure is not stored in FMeasured, but Face remembers it,
  // so a repeated call does not search for the font again.
  if (face == nullptr) return false;
  aMetrics = face->Measure(aCode);
  FMeasured.emplace(key, aMetrics);
  return true;
}

}  // namespace korvant
