#include "cad/GLMaterials.h"

namespace korvant {

void TGLLibMaterial::ApplyBlendingMode(TRenderContextInfo& rci) const {
  switch (BlendingMode) {
    case TBlendingMode::bmOpaque:
      rci.GLStates.Disable(gl::BLEND);
      rci.GLStates.Disable(gl::ALPHA_TEST);
      break;
    case TBlendingMode::bmTransparency:
      rci.GLStates.Enable(gl::BLEND);
      rci.GLStates.Enable(gl::ALPHA_TEST);
      rci.GL->BlendFunc(gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA);
      break;
    case TBlendingMode::bmAdditive:
      rci.GLStates.Enable(gl::BLEND);
      rci.GLStates.Enable(gl::ALPHA_TEST);
      rci.GL->BlendFunc(gl::SRC_ALPHA, gl::ONE);
      break;
    default:
      break;  // the other modes leave the blending as it is
  }
}

void TGLLibMaterial::Apply(TRenderContextInfo& rci) const {
  if (!rci.ignoreBlendingRequests) ApplyBlendingMode(rci);
  if (!rci.ignoreMaterials) {
    FrontProperties.Apply(rci, TGLFace::fFront);
    BackProperties.Apply(rci, TGLFace::fBack);
  }
  if (Texture.Enabled && Texture.Handle != 0) {
    rci.GLStates.Enable(gl::TEXTURE_2D);
    rci.GL->BindTexture(gl::TEXTURE_2D, Texture.Handle);
  }
}

bool TGLLibMaterial::UnApply(TRenderContextInfo& rci) const {
  if (Texture.Enabled && Texture.Handle != 0) rci.GLStates.Disable(gl::TEXTURE_2D);
  return false;
}

bool TGLLibMaterial::Blended() const {
  return BlendingMode == TBlendingMode::bmTransparency || BlendingMode == TBlendingMode::bmAdditive ||
         BlendingMode == TBlendingMode::bmModulate;
}

TGLLibMaterial& TGLMaterialLibrary::Add(const std::string& aName) {
  FMaterials.push_back(std::make_unique<TGLLibMaterial>(aName));
  return *FMaterials.back();
}

TGLLibMaterial* TGLMaterialLibrary::LibMaterialByName(const std::string& aName) const {
  for (const auto& m : FMaterials)
    if (m->Name == aName) return m.get();
  return nullptr;
}

}  // namespace korvant
