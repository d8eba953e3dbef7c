/*
 * Converts a TGUID to text and back, both directions taking D1, D2, D3 and then the D4 bytes in
 * order. FromString parses a string_view that ReadHex and ReadDash shorten from the front on
 * success, so their calls must follow the layout of the text.
 */
#include "core/ValueTypes.h"

#include <charconv>

namespace korvant {

namespace {

void AppendHex(std::string& out, std::uint64_t value, int digits) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  // Starts at the highest nibble, so leading zeros are kept: 0x1A with 4 digits uses shifts 12, 8,
  // 4 and 0 and gives 001A.
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += Hex[(value >> shift) & 0xF];
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Reads exactly `digits` hex digits (no sign, no prefix) from the front of text.
bool ReadHex(std::string_view& text, int digits, std::uint64_t& value) {
  const auto count = static_cast<std::size_t>(digits);
  if (text.size() < count) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (!IsHexDigit(text[i])) return false;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + count, value, 16);
  if (ec != std::errc() || ptr != text.data() + count) return false;
  text.remove_prefix(count);
  return true;
}

bool ReadDash(std::string_view& text) {
  if (text.empty() || text.front() != '-') return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::string TGUID::ToString() const {
  std::string s = "{";
  AppendHex(s, D1, 8);
  s += '-';
  AppendHex(s, D2, 4);
  s += '-';
  AppendHex(s, D3, 4);
  s += '-';
  AppendHex(s, D4[0], 2);
  AppendHex(s, D4[1], 2);
  s += '-';
  for (std::size_t i = 2; i < 8; ++i) AppendHex(s, D4[i], 2);
  s += '}';
  return s;
}

std::optional<TGUID> TGUID::FromString(std::string_view aText) {
  // Braces are dropped only as a pair; text with a single brace has 37 characters and fails the
  // next test.
  if (aText.size() == 38 && aText.front() == '{' && aText.back() == '}') aText = aText.substr(1, 36);
  if (aText.size() != 36) return std::nullopt;
  TGUID g;
  std::uint64_t v = 0;
  if (!ReadHex(aText, 8, v)) return std::nullopt;
  g.D1 = static_cast<std::uint32_t>(v);
  if (!ReadDash(aText) || !ReadHex(aText, 4, v)) return std::nullopt;
  g.D2 = static_cast<std::uint16_t>(v);
  if (!ReadDash(aText) || !ReadHex(aText, 4, v)) return std::nullopt;
  g.D3 = static_cast<std::uint16_t>(v);
  if (!ReadDash(aText)) return std::nullopt;
  for (std::size_t i = 0; i < 8; ++i) {
    // The last dash stands between D4[1] and D4[2]. The 32 digits and 4 dashes use up all 36
    // characters, so nothing can be left over after the loop.
    if (i == 2 && !ReadDash(aText)) return std::nullopt;
    if (!ReadHex(aText, 2, v)) return std::nullopt;
    g.D4[i] = static_cast<std::uint8_t>(v);
  }
  return g;
}

}  // namespace korvant
