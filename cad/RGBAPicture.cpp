/*
 * Reads single pixels from a packed RGBA buffer, with bounds checking.
 */
#include "cad/RGBAPicture.h"

#include <stdexcept>

namespace korvant {

std::array<std::uint8_t, 4> TRGBAPicture::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) throw std::out_of_range("The pixel lies outside the picture.");
  // Widened before multiplying to avoid int overflow; at width 10, pixel (3, 2) starts at byte 92.
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
  return {Pixels[i], Pixels[i + 1], Pixels[i + 2], Pixels[i + 3]};
}

}  // namespace korvant
