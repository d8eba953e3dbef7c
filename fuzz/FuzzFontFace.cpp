// Font faces from arbitrary bytes: loading, outlines of a few characters (flattened, with the
// synthesised styles), the measuring metrics, and the tessellation of the outlines by GLU.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "cad/fonts/FreeTypeFontManager.h"
#include "cad/offscreen/GLULibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvant;
  std::unique_ptr<TFreeTypeFace> face;
  try {
    face = std::make_unique<TFreeTypeFace>(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const std::runtime_error&) {
    return 0;
  }
  for (const char32_t code : {U'A', U'g', U' ', U'\x4E2D', U'\xFFFD'}) {
    for (const bool styled : {false, true}) {
      TGlyphOutline glyph;
      face->Outline(code, 0.0, styled, styled, glyph);
      TGLUTessRequest request;
      request.WindingRule = gl::TESS_WINDING_NONZERO;
      for (const auto& contour : glyph.Contours) {
        TGLUContour c;
        for (const auto& p : contour) c.push_back({p[0], p[1], 0.0});
        request.Contours.push_back(std::move(c));
      }
      try {
        if (!request.Contours.empty()) (void)TGLULibrary::Instance().TessPolygon(request);
      } catch (const std::runtime_error&) {
      }
    }
    (void)face->Measure(code);
  }
  return 0;
}
