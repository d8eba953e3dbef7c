/*
 * Resolves a TColor to plain RGB, by table lookup when its top byte is 0x80 and by masking that
 * byte off otherwise.
 */
#include "core/WinColors.h"

#include <array>

namespace korvant {

namespace {
// Indices 0-30 of the classic system-colour scheme (scroll bar … menu bar).
constexpr std::array<std::uint32_t, 31> SystemColorTable{
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};
}  // namespace

TColor ColorToRGB(TColor aColor) {
  const std::uint32_t bits = ColorBits(aColor);
  if ((bits & 0xFF000000u) == 0x80000000u) {
    const std::uint32_t index = bits & 0xFFu;
    // An index beyond the 31 entries gives black. clWindow, 0x80000005, has index 5 and gives
    // 0xFFFFFF.
    return ColorFromBits(index < SystemColorTable.size() ? SystemColorTable[index] : 0u);
  }
  return ColorFromBits(bits & 0x00FFFFFFu);
}

}  // namespace korvant
