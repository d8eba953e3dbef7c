/*
 * Converts text between UTF-8, UTF-16 and Windows-1252 and compares it without regard to case.
 * Everything that reads UTF-8 by code point steps through DecodeUtf8, so conversion, length count
 * and validity check agree on where characters begin and which bytes are bad. UTF-8 output is
 * built by AppendUtf8, and one table serves both directions of Windows-1252. Input that cannot be
 * represented is replaced, not reported as an error.
 */
#include "core/TextUtils.h"

#include <array>
#include <algorithm>
#include <cstdint>

namespace korvant {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Decodes one code point at text[i], advancing i; invalid input yields U+FFFD and skips a byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  // Requires i < text.size(); the callers' loop conditions ensure it.
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int length = 0;
  char32_t cp = 0, minimum = 0;
  // The lead byte fixes the length, its payload bits and the smallest code point that needs this
  // length. For C3 A4 the payload is 3, and the loop below gives (3 << 6) | 0x24 = 0xE4.
  if ((b0 & 0xE0) == 0xC0) { length = 2; cp = b0 & 0x1F; minimum = 0x80; }
  else if ((b0 & 0xF0) == 0xE0) { length = 3; cp = b0 & 0x0F; minimum = 0x800; }
  else if ((b0 & 0xF8) == 0xF0) { length = 4; cp = b0 & 0x07; minimum = 0x10000; }
  else { ++i; return Replacement; }
  // A sequence cut off by the end of the text skips only its lead byte, so a final E2 82 yields
  // two replacements.
  if (i + length > text.size()) { ++i; return Replacement; }
  for (int k = 1; k < length; ++k) {
    const unsigned char b = byte(i + k);
    // The offending byte is not consumed, since it may start a valid character of its own.
    if ((b & 0xC0) != 0x80) { ++i; return Replacement; }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms (C0 80 would decode to 0), values past the Unicode range, which lead
  // bytes from F4 up can reach, and encoded surrogates.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return Replacement; }
  i += length;
  return cp;
}

// Does not check cp: callers must pass no surrogate and nothing above 0x10FFFF.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Bytes of multi-byte UTF-8 characters are all 0x80 or higher, so the case changes leave them
// intact.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // An upper bound: no sequence gives more units than it has bytes (four bytes give two units, a
  // bad byte gives one).
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = DecodeUtf8(text, i);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 after the subtraction, which splits into 0x3D and 0x200 and gives
      // D83D DE00.
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    // The size check must precede the look at text[i + 1]; a high half at the very end falls
    // through to the replacement branch.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      // The low half is already used up; without this step it would be written again as a
      // replacement.
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, Replacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::size_t Utf16Length(std::string_view text) {
  std::size_t n = 0;
  // A bad byte counts as one unit, which keeps the result equal to Utf8ToUtf16(text).size().
  for (std::size_t i = 0; i < text.size();) n += DecodeUtf8(text, i) >= 0x10000 ? 2 : 1;
  return n;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    // A properly encoded U+FFFD decodes to the same value as an error, but consumes three bytes
    // where an error consumes one.
    if (DecodeUtf8(text, i) == Replacement && !(i - start == 3 && text.substr(start, 3) == "\xEF\xBF\xBD"))
      return false;
  }
  return true;
}

namespace {

// 0x80..0x9F of Windows-1252 differ from Latin-1; undefined positions map to U+FFFD.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

char16_t Cp1252Unit(char c) {
  const auto b = static_cast<unsigned char>(c);
  // Outside 0x80..0x9F the byte value is already the code point.
  return b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : b;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, Cp1252Unit(c));
  return out;
}

std::u16string Cp1252ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) out += Cp1252Unit(c);
  return out;
}

std::string Utf16ToCp1252(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t u : text) {
    char byte = '?';
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      byte = static_cast<char>(u);
    } else {
      // Reverse lookup: U+20AC sits at index 0 and becomes byte 0x80. U+FFFD is excluded because
      // it marks the undefined positions and would otherwise match one of them.
      for (std::size_t i = 0; i < Cp1252High.size(); ++i)
        if (Cp1252High[i] == u && u != 0xFFFD) byte = static_cast<char>(0x80 + i);
    }
    out += byte;
  }
  return out;
}

std::string UpperCaseAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

std::string LowerCaseAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

bool SameTextAscii(std::string_view a, std::string_view b) { return CompareTextAscii(a, b) == 0; }

char16_t LowerCaseLatin1Unit(char16_t aUnit) {
  // Without the exception for 0xD7, the multiplication sign would map to 0xF7, the division sign,
  // and the two would compare equal.
  if ((aUnit >= u'A' && aUnit <= u'Z') || (aUnit >= 0xC0 && aUnit <= 0xDE && aUnit != 0xD7))
    return static_cast<char16_t>(aUnit + 0x20);
  return aUnit;
}

bool SameTextLatin1(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const std::u16string x = Utf8ToUtf16(a);
  const std::u16string y = Utf8ToUtf16(b);
  // Lower-casing maps one unit to one unit, so texts of different length cannot match.
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (LowerCaseLatin1Unit(x[i]) != LowerCaseLatin1Unit(y[i])) return false;
  return true;
}

int CompareTextAscii(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so non-ASCII bytes sort after ASCII. Folding to upper case also places
    // "_" (0x5F) after the letters.
    const auto x = static_cast<unsigned char>(AsciiUpper(a[i]));
    const auto y = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // When one text is a prefix of the other, the shorter sorts first: "ab" before "ABC".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string Trim(std::string_view text) {
  // The cast matters where char is signed: bytes from 0x80 up would be negative, count as blank
  // and be cut off the ends.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace korvant
