/*
 * Holds a formula font as plain values and tells a single watcher when they change: a setter
 * stores its field and then sends the notice. Copying and comparing deal with the values and leave
 * the watcher out. The point size is not stored but converted from and to the pixel height on each
 * call. Snapshot packs the values into a byte string that can be compared or used as a lookup key.
 */
#include "report/FormulaFont.h"

#include <cstring>

namespace korvant {

namespace {

// Multiplies and divides with the result rounded half away from zero.
int MulDivFont(int number, int numerator, int denominator) {
  // The product is formed in 64 bits, so two large int factors cannot overflow. Half the divisor
  // is then moved away from zero: 10 points give 960, plus 36 is 996, and 996 / 72 is 13 pixels.
  long long product = static_cast<long long>(number) * numerator;
  long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : (product - half) / denominator);
}

template <typename T>
void AppendBytes(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

}  // namespace

TColor ColorToRgb(TColor color) {
  return (ColorBits(color) & 0xFF000000u) != 0 ? clBlack : color;
}

TFormulaFont::TFormulaFont(const TFormulaFont& other)
    : FName(other.FName), FHeight(other.FHeight), FStyle(other.FStyle), FColor(other.FColor),
      FOrientation(other.FOrientation), FPitch(other.FPitch), FCharset(other.FCharset),
      FQuality(other.FQuality) {}

TFormulaFont& TFormulaFont::operator=(const TFormulaFont& other) {
  if (this == &other) return *this;
  FName = other.FName;
  FHeight = other.FHeight;
  FStyle = other.FStyle;
  FColor = other.FColor;
  FOrientation = other.FOrientation;
  FPitch = other.FPitch;
  FCharset = other.FCharset;
  FQuality = other.FQuality;
  // One notice follows after the last field, so the watcher sees the finished font. It goes to
  // this font's own watcher, which assignment does not replace.
  Changed();
  return *this;
}

bool TFormulaFont::operator==(const TFormulaFont& other) const {
  return FName == other.FName && FHeight == other.FHeight && FStyle == other.FStyle &&
         FColor == other.FColor && FOrientation == other.FOrientation &&
         FPitch == other.FPitch && FCharset == other.FCharset && FQuality == other.FQuality;
}

void TFormulaFont::SetName(const std::string& value) { FName = value; Changed(); }
void TFormulaFont::SetHeight(int value) { FHeight = value; Changed(); }
// The sign flips because a size in points stands for a negative height: height -13 gives size 10.
// A positive height therefore yields a negative size, 16 giving -12.
int TFormulaFont::Size() const { return -MulDivFont(FHeight, 72, FontPixelsPerInch); }
void TFormulaFont::SetSize(int points) { SetHeight(-MulDivFont(points, FontPixelsPerInch, 72)); }
void TFormulaFont::SetStyle(TFontStyles value) { FStyle = value; Changed(); }
void TFormulaFont::SetColor(TColor value) { FColor = value; Changed(); }
void TFormulaFont::SetOrientation(int value) { FOrientation = value; Changed(); }
void TFormulaFont::SetPitch(TFontPitch value) { FPitch = value; Changed(); }
void TFormulaFont::SetCharset(int value) { FCharset = value; Changed(); }
void TFormulaFont::SetQuality(TFontQuality value) { FQuality = value; Changed(); }

std::string TFormulaFont::Snapshot() const {
  std::string bytes;
  AppendBytes<std::int32_t>(bytes, FHeight);
  AppendBytes<std::int32_t>(bytes, FOrientation);
  AppendBytes<std::int32_t>(bytes, HasStyle(TFontStyle::fsBold) ? 700 : 400);
  AppendBytes<std::uint8_t>(bytes, HasStyle(TFontStyle::fsItalic));
  AppendBytes<std::uint8_t>(bytes, HasStyle(TFontStyle::fsUnderline));
  AppendBytes<std::uint8_t>(bytes, HasStyle(TFontStyle::fsStrikeOut));
  AppendBytes<std::uint8_t>(bytes, static_cast<std::uint8_t>(FCharset));
  AppendBytes<std::uint8_t>(bytes, static_cast<std::uint8_t>(FQuality));
  AppendBytes<std::uint8_t>(bytes, static_cast<std::uint8_t>(FPitch));
  // The length goes before the name, so the end of the name cannot be confused with the colour
  // bytes after it.
  AppendBytes<std::uint32_t>(bytes, static_cast<std::uint32_t>(FName.size()));
  bytes += FName;
  AppendBytes<std::uint32_t>(bytes, ColorBits(FColor));
  return bytes;
}

void TFormulaFont::Changed() {
  if (FNotifier) FNotifier->Changed();
}

}  // namespace korvant
