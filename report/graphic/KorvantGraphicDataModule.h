#pragma once
// What every connection graphic shares: its material library with the four named materials
// ("Concrete", "Mortar", "Rebar" with its ribbed-bar texture, "ConcreteForPrintOut"), the reset
// button's glyph and the free form routine that puts a product model into a block.

#include <QImage>

#include <memory>
#include <string>

#include "cad/GLMaterials.h"
#include "cad/entities/text/TextFontManager.h"
#include "cad/entities/mesh/FreeForm.h"

namespace korvant {

class TdmKorvantGraphic {
 public:
  TdmKorvantGraphic();
  TGLMaterialLibrary& MaterialLibrary() { return FMaterialLibrary; }
  // The reset button's 32 x 32 glyph (rendered from its SVG when the program was built).
  static QImage ResetViewGlyph();

 private:
  TGLMaterialLibrary FMaterialLibrary;
};

// The ribbed-bar surface (103 × 95 pixels) of the "Rebar" material.
std::shared_ptr<const TGLTextureImage> RebarTextureImage();

// The font manager of the graphics' documents (FreeType through fontconfig), shared by all
// unless a TGraphicFontManagerScope of the calling thread gives another.
std::shared_ptr<TTextFontManager> GraphicFontManager();

// While it lives, the graphics made on this thread take aManager for their texts. A manager is
// not safe for two threads at once: graphics drawn on another thread than the screen's (the
// report's pictures) are made under a scope with a manager of their own.
class TGraphicFontManagerScope {
 public:
  explicit TGraphicFontManagerScope(std::shared_ptr<TTextFontManager> aManager);
  ~TGraphicFontManagerScope();
  TGraphicFontManagerScope(const TGraphicFontManagerScope&) = delete;
  TGraphicFontManagerScope& operator=(const TGraphicFontManagerScope&) = delete;

 private:
  std::shared_ptr<TTextFontManager> FPrevious;
};

// A free form in aEntityList under its write bracket, with the list's current values.
TFreeForm_* AddFreeForm(TCAD_EntityList& aEntityList, bool aInvisible, const TPoint3D& aPoint,
                        const TPoint3D& aExtrusion);

}  // namespace korvant
