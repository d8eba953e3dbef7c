#pragma once
// Texture images of mesh materials: PNG (libpng) and JPEG (libjpeg) files decoded into RGBA pixels,
// with their size bounded before any pixel memory is taken.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cad/GLMaterials.h"

namespace korvant {

// Wider or higher textures are refused: 4096 × 4096 RGBA pixels take 64 MiB, more than any
// product model's texture needs.
inline constexpr int MaxTextureSide = 4096;

// A texture that is missing, too large, of an unknown kind or damaged.
class ETextureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes a PNG or JPEG image (told apart by their signatures); aName names it in messages. A
// truncated image is refused, not completed in grey.
std::shared_ptr<const TGLTextureImage> DecodeTextureImage(std::string_view aBytes, const std::string& aName);
// Reads and decodes a texture file (at most the mesh file size limit).
std::shared_ptr<const TGLTextureImage> LoadTextureImage(const std::string& aFileName);

}  // namespace korvant
