#pragma once
// Stands in for the platform's image classes (PNG flags, format-detecting catalogue pictures):
// holds a picture as the catalogue stores it, with its detected format. Decoding for display
// belongs to the drawing layers, which keep the catalogue free of a GUI toolkit.

#include <cstdint>
#include <vector>

namespace korvant {

enum class TImageFormat { Unknown, Png, Jpeg, Gif, Bmp, Tiff };

class TCatalogImage {
 public:
  explicit TCatalogImage(std::vector<std::uint8_t> data);

  const std::vector<std::uint8_t>& Data() const { return FData; }
  TImageFormat Format() const { return FFormat; }
  bool IsEmpty() const { return FData.empty(); }

  // The format by the file signature at the start of the data.
  static TImageFormat DetectFormat(const std::vector<std::uint8_t>& data);

 private:
  std::vector<std::uint8_t> FData;
  TImageFormat FFormat;
};

}  // namespace korvant
