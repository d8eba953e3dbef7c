#pragma once
// Writes a test picture as PNG, so that a developer can look at what a test drew. Link PNG::PNG.

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/offscreen/OffscreenPicture.h"

namespace korvant::testsupport {

// Writes aPicture (RGBA, top row first) to aPath as an opaque RGB image, as a screen shows it (the
// band and other overlays draw with alpha 0), creating the folder; false when it cannot.
inline bool WritePicturePng(const TRGBAPicture& aPicture, const std::filesystem::path& aPath) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(aPicture.Pixels.size() / 4 * 3);
  for (std::size_t i = 0; i + 3 < aPicture.Pixels.size(); i += 4)
    rgb.insert(rgb.end(), aPicture.Pixels.begin() + std::ptrdiff_t(i), aPicture.Pixels.begin() + std::ptrdiff_t(i + 3));
  std::error_code ec;
  std::filesystem::create_directories(aPath.parent_path(), ec);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(aPicture.Width);
  image.height = static_cast<png_uint_32>(aPicture.Height);
  image.format = PNG_FORMAT_RGB;
  const bool ok = png_image_write_to_file(&image, aPath.string().c_str(), 0, rgb.data(),
                                          static_cast<png_int_32>(aPicture.Width * 3), nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace korvant::testsupport
