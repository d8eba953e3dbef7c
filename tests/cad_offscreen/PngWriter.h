/*
 * Builds a whole PNG in memory and writes it chunk by chunk. WritePng turns the frame into
 * filtered rows, wraps them as a zlib stream with its own checksum, and passes header, data and
 * end marker to Chunk, which frames each with length and CRC. The order of the chunks is fixed by
 * the format.
 */
#pragma once
// Writes an RGBA frame as read from GL (rows from the bottom) to a PNG file that image viewers
// open: 8-bit RGB, zlib data in stored (uncompressed) blocks, so no library is needed.

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace korvant::testsupport {

namespace pngdetail {

// Returns the running value without the final inversion, so the caller has to apply it, as Chunk
// does.
inline std::uint32_t Crc32(const std::uint8_t* aData, std::size_t aSize, std::uint32_t aCrc = 0xFFFFFFFFu) {
  for (std::size_t i = 0; i < aSize; ++i) {
    aCrc ^= aData[i];
    // The subtraction yields all ones when the low bit is set and zero otherwise, which applies
    // the polynomial without a branch.
    for (int k = 0; k < 8; ++k) aCrc = (aCrc >> 1) ^ (0xEDB88320u & (0u - (aCrc & 1u)));
  }
  return aCrc;
}

inline void PutBE32(std::vector<std::uint8_t>& aOut, std::uint32_t aValue) {
  for (int shift = 24; shift >= 0; shift -= 8) aOut.push_back(static_cast<std::uint8_t>(aValue >> shift));
}

inline void Chunk(std::ofstream& aFile, const char* aType, const std::vector<std::uint8_t>& aData) {
  std::vector<std::uint8_t> block;
  PutBE32(block, static_cast<std::uint32_t>(aData.size()));
  block.insert(block.end(), aType, aType + 4);
  block.insert(block.end(), aData.begin(), aData.end());
  // The CRC covers type and data but not the four length bytes, so those are skipped.
  const std::uint32_t crc = Crc32(block.data() + 4, block.size() - 4) ^ 0xFFFFFFFFu;
  PutBE32(block, crc);
  aFile.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
}

}  // namespace pngdetail

// False when the file cannot be written.
inline bool WritePng(const std::string& aPath, int aWidth, int aHeight, const std::vector<std::uint8_t>& aRgbaBottomUp) {
  using namespace pngdetail;
  std::vector<std::uint8_t> raw;  // filter byte 0, then RGB, top row first
  for (int y = aHeight - 1; y >= 0; --y) {
    raw.push_back(0);
    for (int x = 0; x < aWidth; ++x)
      for (int c = 0; c < 3; ++c)
        raw.push_back(aRgbaBottomUp[(static_cast<std::size_t>(y) * static_cast<std::size_t>(aWidth) + x) * 4 + c]);
  }
  std::vector<std::uint8_t> z = {0x78, 0x01};
  // Adler-32 over the uncompressed rows, not over the block headers; a starts at 1.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : raw) {
    a = (a + v) % 65521u;
    b = (b + a) % 65521u;
  }
  // The test for position 0 gives empty input its one final block as well.
  for (std::size_t pos = 0; pos < raw.size() || pos == 0;) {
    // A stored block has a 16-bit length: 150000 bytes become blocks of 65535, 65535 and 18930.
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    const bool last = pos + n >= raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n & 0xFF));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    // The length is repeated as its complement, low byte first, unlike the big-endian checksum
    // below.
    z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos), raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
    if (last) break;
  }
  PutBE32(z, (b << 16) | a);
  std::ofstream file(aPath, std::ios::binary);
  if (!file) return false;
  const std::array<std::uint8_t, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  file.write(reinterpret_cast<const char*>(signature.data()), signature.size());
  std::vector<std::uint8_t> header;
  PutBE32(header, static_cast<std::uint32_t>(aWidth));
  PutBE32(header, static_cast<std::uint32_t>(aHeight));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", z);
  Chunk(file, "IEND", {});
  return static_cast<bool>(file);
}

}  // namespace korvant::testsupport
