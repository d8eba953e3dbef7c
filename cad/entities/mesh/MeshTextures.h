#pragma once
// Texture images of mesh materials: PNG (libpng) and JPEG (libjpeg) files decoded into RGBA pixels,
// with their size bounded before any pixel memory is taken.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cad/GLMaterials.h"

namespace korvant {

// Wider or higher textures are refused.
inline constexpr int MaxTextureSide = 8192;

// A texture that is missing, too large, of an unknown kind or damaged.
class ETextureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes a PNG or JPEG image (told apart by their signatures); aName names it in messages.
std::shared_ptr<const TGLTextureImage> DecodeTextureImage(std::string_view aBytes, const std::string& aName);
// Reads and decodes a texture file (at most the mesh file size limit).
std::shared_ptr<const TGLTextureImage> LoadTextureImage(const std::string& aFileName);

}  // namespace korvant
