/*
 * Keeps one settings object for the whole process and converts between numbers and text with its
 * separators. Formatting goes through std::to_chars, which writes a plain '.', and puts in the
 * configured separator afterwards; fixed notation asks for spare digits and does the decimal
 * rounding itself on the digit string. Reading a floating-point number runs the other way: the
 * separator is mapped to '.' before std::from_chars, and the text counts as a number only if it is
 * consumed to its end.
 */
#include "core/FormatSettings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace korvant {

// Built on the first call and returned by reference, so an assignment through it reaches later
// callers that rely on the default argument.
TFormatSettings& FormatSettings() {
  static TFormatSettings settings;
  return settings;
}

// FSaved is copied before the body overwrites the global object, so nested scopes put back the
// right settings when they end in reverse order.
TFormatSettingsScope::TFormatSettingsScope(const TFormatSettings& settings)
    : FSaved(FormatSettings()) {
  FormatSettings() = settings;
}

TFormatSettingsScope::~TFormatSettingsScope() { FormatSettings() = FSaved; }

namespace {

// Rounds the digit string "ddd.ddddd" (no sign) half away from zero to `decimals` places.
std::string RoundDigits(const std::string& digits, int decimals) {
  const auto dot = digits.find('.');
  std::string intPart = dot == std::string::npos ? digits : digits.substr(0, dot);
  std::string frac = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
  // The first dropped digit alone decides, because the string is a magnitude without sign. The
  // size test keeps the index inside frac; decimals must not be negative here.
  const bool roundUp = static_cast<int>(frac.size()) > decimals && frac[decimals] >= '5';
  frac.resize(decimals, '0');
  std::string all = intPart + frac;
  // The carry runs through trailing nines and across the point. "9.996" at 2 places: "999" becomes
  // "000", a leading 1 makes "1000", and intLen 2 puts the point back as "10.00".
  if (roundUp) {
    int i = static_cast<int>(all.size()) - 1;
    while (i >= 0 && all[i] == '9') all[i--] = '0';
    if (i < 0)
      all.insert(all.begin(), '1');
    else
      ++all[i];
  }
  const std::size_t intLen = all.size() - decimals;
  return decimals > 0 ? all.substr(0, intLen) + '.' + all.substr(intLen) : all;
}

std::string GroupThousands(const std::string& intDigits, char separator) {
  std::string out;
  const std::size_t n = intDigits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Counts the digits still to come, so groups line up from the right: "1234567" gets separators
    // before indexes 1 and 4.
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += intDigits[i];
  }
  return out;
}

}  // namespace

std::string FormatFixed(double value, int decimals, bool thousands, const TFormatSettings& settings) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "∞" : "-∞";
  if (decimals < 0) decimals = 0;
  // A double lies at least 10^-(2d+18) away from any tie at d decimals, so 2d+20 exact digits
  // decide the rounding correctly.
  const int precision = 2 * decimals + 20;
  // The largest finite double has 309 digits before the point, so to_chars cannot run out of room.
  std::string buffer(512 + precision, '\0');
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                 std::chars_format::fixed, precision);
  (void)ec;
  buffer.resize(end - buffer.data());
  std::string rounded = RoundDigits(buffer, decimals);

  const auto dot = rounded.find('.');
  std::string intPart = dot == std::string::npos ? rounded : rounded.substr(0, dot);
  std::string frac = dot == std::string::npos ? std::string() : rounded.substr(dot + 1);
  // Tested on the rounded digits, not on value: -0.004 at 2 decimals has become "0.00" by now.
  const bool isZero = rounded.find_first_not_of("0.") == std::string::npos;

  std::string out;
  if (std::signbit(value) && !isZero) out += '-';
  out += thousands ? GroupThousands(intPart, settings.ThousandSeparator) : intPart;
  if (decimals > 0) {
    out += settings.DecimalSeparator;
    out += frac;
  }
  return out;
}

std::string FormatShortest(double value, const TFormatSettings& settings) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "∞" : "-∞";
  std::array<char, 64> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  (void)ec;
  std::string out(buffer.data(), end);
  for (char& c : out)
    if (c == '.') c = settings.DecimalSeparator;
  return out;
}

std::optional<double> TryStrToFloat(std::string_view text, const TFormatSettings& settings) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  std::string normal(text);
  // std::from_chars takes a minus sign but no plus sign.
  if (normal.front() == '+') normal.erase(normal.begin());
  for (char& c : normal) {
    if (c == settings.DecimalSeparator)
      c = '.';
    else if (c == '.')
      return std::nullopt;  // a point that is not the decimal separator
  }
  double value = 0;
  auto [ptr, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  // ec catches text that is no number or out of range, such as "1e999"; the ptr test catches
  // leftovers, such as the "abc" of "12abc".
  if (ec != std::errc() || ptr != normal.data() + normal.size()) return std::nullopt;
  return value;
}

std::optional<long long> TryStrToInt(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace korvant
