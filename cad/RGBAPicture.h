#pragma once
// A picture as plain pixels: what off-screen rendering produces and the report and tests read.

#include <array>
#include <cstdint>
#include <vector>

namespace korvant {

struct TRGBAPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // RGBA, top row first, as images store them
  // The resolution the picture was drawn for (report pictures: 300).
  int DotsPerInch = 96;

  // x from the left, y from the top.
  std::array<std::uint8_t, 4> Pixel(int x, int y) const;
};

}  // namespace korvant
