#pragma once
// The suite's one formatter for texts written with format patterns ("%s", "%d", "%.2f", "%%",
// indexed "%0:s"). Numbers follow the process-wide number settings; the C library's printf is
// never used because it follows the C locale.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/FormatSettings.h"

namespace korvant {

// One argument of a pattern: a text, a whole number or a floating-point number.
class TFormatArg {
 public:
  TFormatArg(const char* text) : FValue(std::string(text)) {}
  TFormatArg(std::string text) : FValue(std::move(text)) {}
  TFormatArg(std::string_view text) : FValue(std::string(text)) {}
  TFormatArg(int value) : FValue(static_cast<long long>(value)) {}
  TFormatArg(unsigned value) : FValue(static_cast<long long>(value)) {}
  TFormatArg(long value) : FValue(static_cast<long long>(value)) {}
  TFormatArg(long long value) : FValue(value) {}
  TFormatArg(double value) : FValue(value) {}

  const std::variant<std::string, long long, double>& Value() const { return FValue; }

 private:
  std::variant<std::string, long long, double> FValue;
};

// Replaces each conversion of the pattern by the next argument (or by the argument an index
// names, "%1:s"; later conversions continue after it):
//   %s  a text;  %d  a whole number;  %f / %.Nf  a floating-point number with N decimals
//   (2 without ".N"), rounded half away from zero;  %g  a number in its shortest exact form
//   (1 -> "1", 1.2 -> "1.2");  %%  a percent sign.
// A conversion that does not match its argument, a missing argument or an unknown conversion
// throws std::invalid_argument naming the pattern, so that a wrong pattern never prints a
// plausible but wrong text.
std::string Format(std::string_view pattern, std::span<const TFormatArg> args,
                   const TFormatSettings& settings = FormatSettings());
std::string Format(std::string_view pattern, std::initializer_list<TFormatArg> args,
                   const TFormatSettings& settings = FormatSettings());

}  // namespace korvant
