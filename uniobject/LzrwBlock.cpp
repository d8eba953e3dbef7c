/*
 * Packs one block against itself and expands it again. The packer remembers the latest position
 * for each hash of three bytes, compares the bytes there with the current ones and writes a
 * two-byte copy item or a literal; once the result outgrows the source, it gives that up for a
 * plain copy. The expander replays the items in order, refusing those that would leave the block.
 */
#include "uniobject/LzrwBlock.h"

#include <algorithm>
#include <array>

namespace korvant {

namespace {

constexpr std::uint8_t cBlockCoded = 0;
constexpr std::uint8_t cBlockCopied = 1;
constexpr std::size_t cLzrwMinMatch = 3;
// A copy item holds length - 3 in four bits, so 15 + 3 = 18 is the longest, and the offset in
// twelve bits, which end at 4095.
constexpr std::size_t cLzrwMaxMatch = 18;
constexpr std::size_t cLzrwMaxOffset = 4095;
constexpr std::size_t cLzrwHashSize = 4096;

// Reads three bytes, so aPos + 2 must lie inside the source. Different triples may share a slot;
// the packer's byte comparison settles that.
std::size_t LzrwHashAt(std::span<const std::uint8_t> aSource, std::size_t aPos) {
  const std::uint32_t v = (std::uint32_t{aSource[aPos]} << 8 ^ std::uint32_t{aSource[aPos + 1]} << 4 ^ aSource[aPos + 2]);
  return ((40543u * v) >> 4) & (cLzrwHashSize - 1);
}

std::vector<std::uint8_t> LzrwCopiedBlock(std::span<const std::uint8_t> aSource) {
  std::vector<std::uint8_t> out;
  out.reserve(aSource.size() + 1);
  out.push_back(cBlockCopied);
  out.insert(out.end(), aSource.begin(), aSource.end());
  return out;
}

}  // namespace

std::vector<std::uint8_t> LzrwCompressBlock(std::span<const std::uint8_t> aSource) {
  if (aSource.size() > cLzrwBlockSize) aSource = aSource.first(cLzrwBlockSize);
  std::vector<std::uint8_t> out;
  out.reserve(aSource.size() + aSource.size() / 8 + 4);
  out.push_back(cBlockCoded);
  // Positions + 1, so that 0 marks an empty slot.
  std::array<std::uint32_t, cLzrwHashSize> table{};
  // 0 means that no group is open yet: out[0] is the flag byte, so no control word can start
  // there. controlBits at 16 makes the first item open a group.
  std::size_t controlPos = 0;
  unsigned controlBits = 16;
  std::uint16_t control = 0;
  std::size_t pos = 0;
  const auto flushControl = [&] {
    out[controlPos] = static_cast<std::uint8_t>(control & 0xFF);
    out[controlPos + 1] = static_cast<std::uint8_t>(control >> 8);
  };
  while (pos < aSource.size()) {
    if (controlBits == 16) {
      if (controlPos != 0) flushControl();
      controlPos = out.size();
      out.push_back(0);
      out.push_back(0);
      control = 0;
      controlBits = 0;
    }
    std::size_t length = 0;
    std::size_t offset = 0;
    if (aSource.size() - pos >= cLzrwMinMatch) {
      const std::size_t h = LzrwHashAt(aSource, pos);
      const std::uint32_t candidate = table[h];
      table[h] = static_cast<std::uint32_t>(pos + 1);
      if (candidate != 0) {
        const std::size_t from = candidate - 1;
        offset = pos - from;
        if (offset <= cLzrwMaxOffset) {
          const std::size_t limit = std::min(cLzrwMaxMatch, aSource.size() - pos);
          while (length < limit && aSource[from + length] == aSource[pos + length]) ++length;
        }
      }
    }
    if (length >= cLzrwMinMatch) {
      control = static_cast<std::uint16_t>(control | (1u << controlBits));
      // Length 5 at offset 300 gives (2 << 4) | 1 = 0x21, then 44; the expander gets back 2 + 3
      // and 256 + 44.
      out.push_back(static_cast<std::uint8_t>(((length - cLzrwMinMatch) << 4) | (offset >> 8)));
      out.push_back(static_cast<std::uint8_t>(offset & 0xFF));
      pos += length;
    } else {
      out.push_back(aSource[pos]);
      ++pos;
    }
    ++controlBits;
    if (out.size() > aSource.size()) return LzrwCopiedBlock(aSource);
  }
  if (controlPos != 0) flushControl();
  return out;
}

bool LzrwExpandBlock(std::span<const std::uint8_t> aPacked, std::vector<std::uint8_t>& aDestination) {
  aDestination.clear();
  if (aPacked.empty() || aPacked.size() > cLzrwPackedBlockMax) return false;
  const std::span<const std::uint8_t> body = aPacked.subspan(1);
  if (aPacked[0] == cBlockCopied) {
    // The packed limit alone would let through 32783 body bytes, more than a block holds.
    if (body.size() > cLzrwBlockSize) return false;
    aDestination.assign(body.begin(), body.end());
    return true;
  }
  if (aPacked[0] != cBlockCoded) return false;
  // Written by index into a full-size buffer and cut to the length at the end.
  aDestination.resize(cLzrwBlockSize);
  std::uint8_t* out = aDestination.data();
  std::size_t size = 0;
  std::size_t in = 0;
  while (in < body.size()) {
    if (body.size() - in < 2) return false;
    const unsigned control = body[in] | (unsigned{body[in + 1]} << 8);
    in += 2;
    // The last group may hold fewer than sixteen items; the end of the body closes it, and its
    // spare control bits are not looked at.
    for (unsigned bit = 0; bit < 16 && in < body.size(); ++bit) {
      if ((control >> bit) & 1u) {
        if (body.size() - in < 2) return false;
        const std::size_t length = (body[in] >> 4) + cLzrwMinMatch;
        const std::size_t offset = (std::size_t{body[in] & 0x0Fu} << 8) | body[in + 1];
        in += 2;
        // An offset of 0 would copy a byte not yet written. The length test keeps the indexed
        // writes inside the buffer.
        if (offset == 0 || offset > size || size + length > cLzrwBlockSize) return false;
        // Byte by byte: a copy may overlap the bytes it produces.
        for (std::size_t k = 0; k < length; ++k, ++size) out[size] = out[size - offset];
      } else {
        if (size >= cLzrwBlockSize) return false;
        out[size++] = body[in++];
      }
    }
  }
  aDestination.resize(size);
  return true;
}

}  // namespace korvant
