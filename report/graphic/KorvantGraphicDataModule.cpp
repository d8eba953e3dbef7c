/*
 * Supplies what the connection graphics share: materials, the reset picture, a font manager and a
 * way to add free forms to an entity list. Each TdmKorvantGraphic fills its own material library
 * on construction, while the rebar image behind it is decoded once and shared. The font manager is
 * looked up per thread first and falls back to one for the whole process.
 */
#include "report/graphic/KorvantGraphicDataModule.h"

#include <cstring>
#include <cmath>
#include <numbers>
#include <utility>

#include "cad/entities/CADEntityList.h"
#include "cad/fonts/FreeTypeFontManager.h"

namespace korvant {

namespace {
// Front and back faces get the same three colours, so a surface has them from either side.
void SetFaces(TGLLibMaterial& m, const TVectorf& aAmbient, const TVectorf& aDiffuse, const TVectorf& aEmission) {
  for (TGLQJXFaceProperties* f : {&m.FrontProperties, &m.BackProperties}) {
    f->SetAmbient(TGLQJXColor(nullptr, aAmbient, nullptr));
    f->SetDiffuse(TGLQJXColor(nullptr, aDiffuse, nullptr));
    f->SetEmission(TGLQJXColor(nullptr, aEmission, nullptr));
  }
}
}  // namespace

// The first call decodes the picture and later calls return the same image, so it must stay
// unchanged.
std::shared_ptr<const TGLTextureImage> RebarTextureImage() {
  static const std::shared_ptr<const TGLTextureImage> image = [] {
    // Rendered at build time from the checked-in SVG and built into the library.
    const QImage picture =
        QImage(QStringLiteral(":/korvantgraphic/RebarTexture.png")).convertToFormat(QImage::Format_RGBA8888);
    auto img = std::make_shared<TGLTextureImage>();
    img->Width = picture.width();
    img->Height = picture.height();
    img->Pixels.resize(static_cast<std::size_t>(img->Width) * img->Height * 4);
    // Copied row by row, so Pixels is packed without gaps whatever the line stride of the QImage:
    // at 103 pixels a row takes 412 bytes and row 2 starts at byte 824.
    for (int y = 0; y < img->Height; ++y)
      std::memcpy(&img->Pixels[static_cast<std::size_t>(y) * img->Width * 4], picture.constScanLine(y),
                  static_cast<std::size_t>(img->Width) * 4);
    return std::shared_ptr<const TGLTextureImage>(img);
  }();
  return image;
}

TdmKorvantGraphic::TdmKorvantGraphic() {
  TGLLibMaterial& concrete = FMaterialLibrary.Add("Concrete");
  SetFaces(concrete, {0.5f, 0.5f, 0.5f, 1.0f}, {0.75f, 0.75f, 0.75f, 0.5f}, {0, 0, 0, 1});
  concrete.BlendingMode = TBlendingMode::bmTransparency;
  TGLLibMaterial& mortar = FMaterialLibrary.Add("Mortar");
  SetFaces(mortar, {166 / 255.0f, 145 / 255.0f, 83 / 255.0f, 1.0f}, {1.0f, 0.875f, 0.5f, 0.5f}, {0, 0, 0, 1});
  mortar.BlendingMode = TBlendingMode::bmTransparency;
  TGLLibMaterial& rebar = FMaterialLibrary.Add("Rebar");
  // Ambient and diffuse are black, so the base colour comes from emission and does not depend on
  // the lights.
  SetFaces(rebar, {0, 0, 0, 1}, {0, 0, 0, 1}, {189 / 255.0f, 152 / 255.0f, 130 / 255.0f, 1.0f});
  rebar.Texture.Enabled = true;
  rebar.Texture.Image = RebarTextureImage();
  rebar.Texture.Scale = {2, 3, 1};
  TGLLibMaterial& print = FMaterialLibrary.Add("ConcreteForPrintOut");
  SetFaces(print, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f}, {191 / 255.0f, 191 / 255.0f, 191 / 255.0f, 0.5f},
           {0, 0, 0, 1});
  // The greys nearly match Concrete (128/255 is about 0.502); the blending mode is what sets this
  // material apart.
  print.BlendingMode = TBlendingMode::bmOpaque;
}

QImage TdmKorvantGraphic::ResetViewGlyph() { return QImage(QStringLiteral(":/korvantgraphic/ResetView.png")); }

namespace {
// The manager a TGraphicFontManagerScope gives the graphics made on its thread meanwhile.
thread_local std::shared_ptr<TTextFontManager> tScopedFontManager;
}  // namespace

std::shared_ptr<TTextFontManager> GraphicFontManager() {
  if (tScopedFontManager) return tScopedFontManager;
  static const std::shared_ptr<TTextFontManager> manager = std::make_shared<TFreeTypeFontManager>();
  return manager;
}

// Keeping the previous manager lets scopes nest: an inner scope gives the outer one's manager back
// when it ends. Scopes must therefore end in reverse order, on the thread that opened them.
TGraphicFontManagerScope::TGraphicFontManagerScope(std::shared_ptr<TTextFontManager> aManager)
    : FPrevious(std::exchange(tScopedFontManager, std::move(aManager))) {}

TGraphicFontManagerScope::~TGraphicFontManagerScope() { tScopedFontManager = std::move(FPrevious); }

TFreeForm_* AddFreeForm(TCAD_EntityList& aEntityList, bool aInvisible, const TPoint3D& aPoint,
                        const TPoint3D& aExtrusion) {
  aEntityList.BeginWrite();
  // Closes the write bracket on every way out, also when creating or adding the entity throws.
  struct TEndWrite {
    TCAD_EntityList& l;
    ~TEndWrite() { l.EndWrite(); }
  } endWrite{aEntityList};
  std::int16_t colour = 0;
  std::int32_t layer = 0;
  std::int32_t ltype = 0;
  std::string handle;
  aEntityList.GetCurrentIndexValues(colour, layer, ltype, handle);
  auto entity = std::make_unique<TFreeForm_>(!aInvisible, aExtrusion, aPoint, 0.0, colour, layer, ltype, &aEntityList,
                                             EntityKindFreeForm, handle);
  // The list takes ownership; the caller gets a borrowed pointer.
  return static_cast<TFreeForm_*>(aEntityList.AddEntity(std::move(entity)));
}

}  // namespace korvant
