#pragma once
// UTF-8 <-> UTF-16 conversion for the places where lengths and comparisons are defined on UTF-16
// code units (stored files, cuts and limits), Windows-1252 decoding for old text files, and ASCII-only case handling.

#include <string>
#include <string_view>

namespace korvant {

// Invalid UTF-8 sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// Number of UTF-16 code units the text occupies (the length stored files and limits count in).
std::size_t Utf16Length(std::string_view text);
bool IsValidUtf8(std::string_view text);
std::string Cp1252ToUtf8(std::string_view text);
// One UTF-16 code unit per byte (undefined bytes become U+FFFD).
std::u16string Cp1252ToUtf16(std::string_view text);
// One byte per UTF-16 code unit, so the byte count always equals the unit count: units that
// Windows-1252 cannot hold (surrogate halves too) become "?".
std::string Utf16ToCp1252(std::u16string_view text);

// ASCII-only case changes and comparisons; other characters are left as they are.
std::string UpperCaseAscii(std::string_view text);
std::string LowerCaseAscii(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);
// Latin-1 lower case of one UTF-16 code unit: A-Z and À-Þ without the multiplication sign.
char16_t LowerCaseLatin1Unit(char16_t aUnit);
// Equality of two UTF-8 texts ignoring letter case by the Latin-1 rule above ("Ä" equals "ä");
// other characters compare exactly.
bool SameTextLatin1(std::string_view a, std::string_view b);
// <0, 0, >0 ignoring ASCII case, by byte value otherwise.
int CompareTextAscii(std::string_view a, std::string_view b);
// Removes control characters and blanks (everything up to U+0020) at both ends.
std::string Trim(std::string_view text);

}  // namespace korvant
