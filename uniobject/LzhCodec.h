#pragma once
// The tight method of the stream packer: LZSS over a 4096-byte window (matches of 3 to 60 bytes)
// whose literals and match lengths are coded with one adaptive Huffman tree and whose distances
// with a second one for the upper six bits, the lower six bits following plainly. Both sides
// build the same trees as they go, so the code carries no tables.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvant {

std::vector<std::uint8_t> LzhEncode(std::span<const std::uint8_t> aSource);
// Decodes exactly aLength bytes. False when the code ends early, goes on after them, or refers before the start of the
// data; nothing is read or written outside the buffers.
bool LzhDecode(std::span<const std::uint8_t> aCode, std::size_t aLength, std::vector<std::uint8_t>& aDestination);

}  // namespace korvant
