#pragma once
// Named materials of a document: face colours, a blending mode and an optional texture, applied
// before an entity's geometry and taken back afterwards (UnApply answers whether one more pass
// is wanted; these materials need one).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cad/GLQJXObjects.h"
#include "cad/TexCoordMapper.h"

namespace korvant {

enum class TBlendingMode : std::uint8_t { bmOpaque, bmTransparency, bmAdditive, bmAlphaTest50, bmAlphaTest100, bmModulate };

// Decoded pixels of a texture: RGBA, top row first, Width × Height × 4 bytes.
struct TGLTextureImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;
};

// A texture already uploaded to the context (the name comes from GenTextures), or an image that
// Apply uploads (linear filters, repeat, modulate) into the context it first draws in.
struct TGLMaterialTexture {
  bool Enabled = false;
  GLuint Handle = 0;
  std::shared_ptr<const TGLTextureImage> Image{};
  // The context Handle was uploaded to from Image (nullptr: none yet, or given by the caller).
  mutable const IGLFacade* UploadedTo = nullptr;
  mutable GLuint UploadedHandle = 0;
  // Factors of the texture coordinates (s, t, r), set on the texture matrix while the material is
  // applied; 1, 1, 1 leaves the matrix alone.
  std::array<float, 3> Scale{1.0f, 1.0f, 1.0f};
  bool Scaled() const { return Scale != std::array<float, 3>{1.0f, 1.0f, 1.0f}; }
};

class TGLLibMaterial {
 public:
  explicit TGLLibMaterial(std::string aName) : Name(std::move(aName)) {}

  std::string Name;
  TGLQJXFaceProperties FrontProperties;
  TGLQJXFaceProperties BackProperties;
  TBlendingMode BlendingMode = TBlendingMode::bmOpaque;
  TGLMaterialTexture Texture;
  // Drawn unlit in its diffuse colour (lighting off while applied).
  bool NoLighting = false;
  // The texture units the drawing's texture coordinates go to while the material is applied
  // (bit i: unit i; a material layering a second texture on unit 1 takes 3); 0 leaves the
  // mapping as it is.
  std::uint32_t TexCoordUnits = 0;

  // Blending (unless the context ignores blending requests), both faces' colours (unless it
  // ignores materials) and the texture.
  void Apply(TRenderContextInfo& rci) const;
  // Takes the texture and the mapping back; false: no further pass.
  bool UnApply(TRenderContextInfo& rci) const;
  // Uploads the texture into the context of rci now, before a display list is compiled that
  // then only binds it (a list being compiled would keep the upload itself).
  void PrepareBuildList(TRenderContextInfo& rci) const;
  // Drawn in the transparent pass.
  bool Blended() const;
  // Applies only the blending mode, as the entities do before their own colours.
  void ApplyBlendingMode(TRenderContextInfo& rci) const;

 private:
  mutable bool FLightingWasOn = false;
  mutable std::uint32_t FMappingBefore = TTexCoordMapper::MainUnit;
};

class TGLMaterialLibrary {
 public:
  TGLLibMaterial& Add(const std::string& aName);
  // Takes over a material made elsewhere.
  TGLLibMaterial& Add(std::unique_ptr<TGLLibMaterial> aMaterial);
  // nullptr when there is none of that name (names compare exactly); the first of equal names.
  TGLLibMaterial* LibMaterialByName(const std::string& aName) const;
  int Count() const { return static_cast<int>(FMaterials.size()); }
  TGLLibMaterial& Items(int aIndex) const { return *FMaterials.at(static_cast<std::size_t>(aIndex)); }

 private:
  std::vector<std::unique_ptr<TGLLibMaterial>> FMaterials;
  // The first material of each name: a model naming thousands of materials looks each up at once.
  std::unordered_map<std::string, TGLLibMaterial*> FByName;
};

}  // namespace korvant
