#pragma once
// The fast block method of the stream packer: each block of at most 32768 bytes is packed on its
// own, self-contained, into at most 32784 bytes. The first byte says whether the rest is coded
// (0) or the block's bytes copied as they are (1, for blocks that would not shrink); coded data
// are groups of sixteen items under a 16-bit control word, each item a literal byte or a copy of
// 3 to 18 earlier bytes of the same block, at most 4095 back.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvant {

inline constexpr std::size_t cLzrwBlockSize = 32768;
// A block that does not shrink needs its flag byte on top; the rest is margin.
inline constexpr std::size_t cLzrwPackedBlockMax = cLzrwBlockSize + 16;

// Packs up to cLzrwBlockSize bytes; the answer holds at most cLzrwPackedBlockMax bytes.
std::vector<std::uint8_t> LzrwCompressBlock(std::span<const std::uint8_t> aSource);
// Expands one packed block into aDestination (cleared first). False for a block that is longer
// than cLzrwPackedBlockMax, expands beyond cLzrwBlockSize, refers before its start or ends inside
// an item; nothing is read or written outside the buffers.
bool LzrwExpandBlock(std::span<const std::uint8_t> aPacked, std::vector<std::uint8_t>& aDestination);

}  // namespace korvant
