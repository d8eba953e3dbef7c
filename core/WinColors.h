#pragma once
// Windows colours (core's TColor, 0x00BBGGRR) and the system colours they may name. A value with
// the top byte 0x80 names a system colour by its index in the low byte; 0xFF marks the system
// colours an RTF colour table resolves.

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
constexpr TColor clBlue = ColorFromRGB(0, 0, 255);
constexpr TColor clGray = ColorFromRGB(128, 128, 128);
constexpr TColor clWindowText = ColorFromBits(0x80000008);
constexpr TColor clWindow = ColorFromBits(0x80000005);
constexpr TColor clBtnFace = ColorFromBits(0x8000000F);
constexpr TColor clHighlight = ColorFromBits(0x8000000D);
constexpr TColor clHighlightText = ColorFromBits(0x8000000E);
constexpr TColor cl3DLight = ColorFromBits(0x80000016);

// The RGB value of a colour: system colours (top byte 0x80) come from a fixed light desktop
// scheme, so drawings look the same on every machine; any other value keeps its low three bytes.
TColor ColorToRGB(TColor aColor);

}  // namespace korvant
