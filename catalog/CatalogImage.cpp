/*
 * Keeps a picture's bytes and tells its format from the first few of them, without decoding
 * anything.
 */
#include "catalog/CatalogImage.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace korvant {

namespace {

bool StartsWith(const std::vector<std::uint8_t>& data, std::initializer_list<std::uint8_t> sig) {
  // The size test comes first, since std::equal would otherwise read past the end of short data.
  return data.size() >= sig.size() && std::equal(sig.begin(), sig.end(), data.begin());
}

}  // namespace

// FFormat reads FData, not the emptied parameter, and relies on FData being declared first.
TCatalogImage::TCatalogImage(std::vector<std::uint8_t> data)
    : FData(std::move(data)), FFormat(DetectFormat(FData)) {}

TImageFormat TCatalogImage::DetectFormat(const std::vector<std::uint8_t>& data) {
  if (StartsWith(data, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return TImageFormat::Png;
  if (StartsWith(data, {0xFF, 0xD8, 0xFF})) return TImageFormat::Jpeg;
  if (StartsWith(data, {'G', 'I', 'F', '8'})) return TImageFormat::Gif;
  if (StartsWith(data, {'B', 'M'})) return TImageFormat::Bmp;
  // TIFF has two signatures, one for each byte order.
  if (StartsWith(data, {'I', 'I', 0x2A, 0x00}) || StartsWith(data, {'M', 'M', 0x00, 0x2A}))
    return TImageFormat::Tiff;
  return TImageFormat::Unknown;
}

}  // namespace korvant
