/*
 * Puts a material's blending, colours, lighting, texture mapping and texture into the render
 * context before drawing, and takes part of that back afterwards. Apply and UnApply form a pair:
 * Apply stores the previous lighting and mapping in the material itself and UnApply reads them, so
 * applying the same material twice without an UnApply between loses the first values. An image is
 * uploaded on first use and its texture name cached with the facade it belongs to. The library
 * owns its materials and finds them through an index by name.
 */
#include "cad/GLMaterials.h"

#include <algorithm>

namespace korvant {

// UnApply does not reset the blending, so what is chosen here stays until another material or
// caller changes it.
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

namespace {
// The texture name to bind in the context of rci: the given handle, or the image uploaded there.
GLuint MaterialTextureName(const TGLMaterialTexture& aTexture, TRenderContextInfo& rci) {
  if (!aTexture.Enabled) return 0;
  if (!aTexture.Image) return aTexture.Handle;
  // A texture name is only good in the context that made it, so the cached one counts only for the
  // same facade; another facade gets its own upload.
  if (aTexture.UploadedTo == rci.GL && aTexture.UploadedHandle != 0) return aTexture.UploadedHandle;
  const TGLTextureImage& image = *aTexture.Image;
  // TexImage2D cannot check the buffer's length and would read past a short one. Four bytes per
  // pixel are required exactly: a 2 x 2 image must hold 16. Otherwise 0 is returned and the
  // material draws untextured.
  if (image.Width <= 0 || image.Height <= 0 ||
      image.Pixels.size() != static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 4)
    return 0;
  GLuint name = 0;
  rci.GL->GenTextures(1, &name);
  if (name == 0) return 0;
  rci.GL->BindTexture(gl::TEXTURE_2D, name);
  // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, without which the
  // texture would count as incomplete.
  rci.GL->TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, static_cast<GLint>(gl::LINEAR));
  rci.GL->TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, static_cast<GLint>(gl::LINEAR));
  rci.GL->TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, static_cast<GLint>(gl::REPEAT));
  rci.GL->TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, static_cast<GLint>(gl::REPEAT));
  // Images are stored top row first; texture coordinates count t up from the bottom row.
  std::vector<std::uint8_t> flipped(image.Pixels.size());
  const std::size_t row = static_cast<std::size_t>(image.Width) * 4;
  // With a height of 3, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
  for (int y = 0; y < image.Height; ++y)
    std::copy_n(image.Pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(image.Height - 1 - y)));
  rci.GL->TexImage2D(gl::TEXTURE_2D, 0, static_cast<GLint>(gl::RGBA), image.Width, image.Height, gl::RGBA,
                     gl::UNSIGNED_BYTE, flipped.data());
  aTexture.UploadedTo = rci.GL;
  aTexture.UploadedHandle = name;
  return name;
}
}  // namespace

void TGLLibMaterial::Apply(TRenderContextInfo& rci) const {
  if (!rci.ignoreBlendingRequests) ApplyBlendingMode(rci);
  if (!rci.ignoreMaterials) {
    FrontProperties.Apply(rci, TGLFace::fFront);
    BackProperties.Apply(rci, TGLFace::fBack);
  }
  // With lighting off GL ignores the material colours, so the front diffuse colour is sent as the
  // current colour. The old state must be read before the Disable.
  if (NoLighting) {
    FLightingWasOn = rci.GLStates.CachedState(gl::LIGHTING) != 0;
    rci.GLStates.Disable(gl::LIGHTING);
    const TGLQJXColor& diffuse = FrontProperties.Diffuse();
    rci.GL->Color4f(diffuse.Red(), diffuse.Green(), diffuse.Blue(), diffuse.Alpha());
  }
  if (TexCoordUnits != 0) {
    FMappingBefore = rci.TexCoordMapper.BitWiseMapping();
    rci.TexCoordMapper.MapToArbitrary(TexCoordUnits);
  }
  if (const GLuint name = MaterialTextureName(Texture, rci); name != 0) {
    rci.GLStates.Enable(gl::TEXTURE_2D);
    rci.GL->BindTexture(gl::TEXTURE_2D, name);
    // MODULATE multiplies the image with the surface colour. A texture given by handle keeps
    // whatever environment mode is set.
    if (Texture.Image) rci.GL->TexEnvi(gl::TEXTURE_ENV, gl::TEXTURE_ENV_MODE, static_cast<GLint>(gl::MODULATE));
    if (Texture.Scaled()) {
      // Entities draw in the model-view mode, which is left current again.
      rci.GL->MatrixMode(gl::TEXTURE);
      rci.GL->LoadIdentity();
      rci.GL->Scalef(Texture.Scale[0], Texture.Scale[1], Texture.Scale[2]);
      rci.GL->MatrixMode(gl::MODELVIEW);
    }
  }
}

bool TGLLibMaterial::UnApply(TRenderContextInfo& rci) const {
  // Tests the texture's settings rather than a name, so they must not change between Apply and
  // UnApply, or the texture matrix could stay scaled.
  if (Texture.Enabled && (Texture.Handle != 0 || Texture.Image)) {
    rci.GLStates.Disable(gl::TEXTURE_2D);
    if (Texture.Scaled()) {
      rci.GL->MatrixMode(gl::TEXTURE);
      rci.GL->LoadIdentity();
      rci.GL->MatrixMode(gl::MODELVIEW);
    }
  }
  if (NoLighting && FLightingWasOn) rci.GLStates.Enable(gl::LIGHTING);
  if (TexCoordUnits != 0) rci.TexCoordMapper.MapToArbitrary(FMappingBefore);
  return false;
}

// Uploads ahead of drawing, so that a later Apply in this context finds the cached name. Inside an
// open display list the upload calls would be recorded into the list.
void TGLLibMaterial::PrepareBuildList(TRenderContextInfo& rci) const {
  if (Texture.Image) MaterialTextureName(Texture, rci);
}

bool TGLLibMaterial::Blended() const {
  return BlendingMode == TBlendingMode::bmTransparency || BlendingMode == TBlendingMode::bmAdditive ||
         BlendingMode == TBlendingMode::bmModulate;
}

TGLLibMaterial& TGLMaterialLibrary::Add(const std::string& aName) {
  return Add(std::make_unique<TGLLibMaterial>(aName));
}

// The material must not be null and must already carry its name, since the index takes it here.
// The returned reference stays good as the library grows, because only the owning pointers move.
TGLLibMaterial& TGLMaterialLibrary::Add(std::unique_ptr<TGLLibMaterial> aMaterial) {
  FMaterials.push_back(std::move(aMaterial));
  TGLLibMaterial& added = *FMaterials.back();
  FByName.emplace(added.Name, &added);
  return added;
}

TGLLibMaterial* TGLMaterialLibrary::LibMaterialByName(const std::string& aName) const {
  const auto it = FByName.find(aName);
  return it == FByName.end() ? nullptr : it->second;
}

}  // namespace korvant
