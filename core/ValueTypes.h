#pragma once
// Small value types shared by the catalogue, the persistence and the report: dates, GUIDs,
// colours, raw bytes and enumeration sets. Each is defined here and nowhere else.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumSet.h"

namespace korvant {

// Days since 30 December 1899, the fraction being the time of day.
struct TDateTime {
  double Value = 0.0;
  friend bool operator==(const TDateTime&, const TDateTime&) = default;
};
struct TDate {
  double Value = 0.0;
  friend bool operator==(const TDate&, const TDate&) = default;
};
struct TTime {
  double Value = 0.0;
  friend bool operator==(const TTime&, const TTime&) = default;
};

// A 128-bit GUID in the usual field layout.
struct TGUID {
  std::uint32_t D1 = 0;
  std::uint16_t D2 = 0;
  std::uint16_t D3 = 0;
  std::array<std::uint8_t, 8> D4{};

  friend bool operator==(const TGUID&, const TGUID&) = default;
  bool IsEmpty() const { return *this == TGUID{}; }
  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex.
  std::string ToString() const;
  // Accepts the form above, with or without braces, in either letter case.
  static std::optional<TGUID> FromString(std::string_view aText);
};

// A colour as 0x00BBGGRR; values with the top byte 0x80 name a system colour by its index.
enum class TColor : std::int32_t {};
constexpr TColor ColorFromRGB(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Raw bytes; the persistence saves them as a binary (Base64) value.
using TBytes = std::vector<std::uint8_t>;

}  // namespace korvant
