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

// The font manager of the graphics' documents (FreeType through fontconfig), shared by all.
std::shared_ptr<TTextFontManager> GraphicFontManager();

// A free form in aEntityList under its write bracket, with the list's current values.
TFreeForm_* AddFreeForm(TCAD_EntityList& aEntityList, bool aInvisible, const TPoint3D& aPoint,
                        const TPoint3D& aExtrusion);

}  // namespace korvant
