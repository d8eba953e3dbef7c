#pragma once
// Colours of the report and the formula renderer are core's TColor (0x00BBGGRR). A value with a
// non-zero top byte is no RGB value: 0x80 marks a system colour by its index (the formula
// renderer's default text colour), 0xFF the system colours an RTF colour table resolves.

#include <cstdint>

#include "core/ValueTypes.h"

namespace korvant {

constexpr std::uint32_t ColorBits(TColor aColor) { return static_cast<std::uint32_t>(aColor); }
constexpr TColor ColorFromBits(std::uint32_t aBits) { return static_cast<TColor>(static_cast<std::int32_t>(aBits)); }
constexpr int ColorRed(TColor aColor) { return static_cast<int>(ColorBits(aColor) & 0xFF); }
constexpr int ColorGreen(TColor aColor) { return static_cast<int>((ColorBits(aColor) >> 8) & 0xFF); }
constexpr int ColorBlue(TColor aColor) { return static_cast<int>((ColorBits(aColor) >> 16) & 0xFF); }

constexpr TColor clBlack = ColorFromRGB(0, 0, 0);
constexpr TColor clWhite = ColorFromRGB(255, 255, 255);
constexpr TColor clRed = ColorFromRGB(255, 0, 0);
constexpr TColor clWindowText = ColorFromBits(0x80000008);

}  // namespace korvant
