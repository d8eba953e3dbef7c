#include "core/UnitFormat.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/KorvantAssert.h"

namespace korvant {

TCustomUnitFormatSettings TCustomUnitFormatSettings::Create(bool aWithUnit, bool aShortest,
                                                            bool aAbsoluteValue,
                                                            bool aWithSeparator) {
  return Create(aWithUnit, aShortest, aAbsoluteValue, aWithSeparator, FormatSettings());
}

TCustomUnitFormatSettings TCustomUnitFormatSettings::Create(
    bool aWithUnit, bool aShortest, bool aAbsoluteValue, bool aWithSeparator,
    const TFormatSettings& aFormatSettings) {
  TCustomUnitFormatSettings result;
  result.WithUnit = aWithUnit;
  result.Shortest = aShortest;
  result.AbsoluteValue = aAbsoluteValue;
  result.WithSeparator = aWithSeparator;
  result.FFormatSettings = aFormatSettings;
  return result;
}

TFormatSettings TCustomUnitFormatSettings::GetFormatSettings() const {
  return FFormatSettings.DecimalSeparator != '\0' ? FFormatSettings : FormatSettings();
}

namespace {

// Exact powers of ten up to 1e20 (every one of them is a double without rounding).
constexpr std::array<double, 21> kPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10,
    1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};

constexpr double kWholeAbove = 4503599627370496.0;  // 2^52: every double beyond is whole

// The 15 significant digits of |v| (trailing zeros removed) and the decimal exponent of the
// first one, correctly rounded from the exact binary value.
struct TDecimalDigits {
  std::string Digits;
  int Exponent = 0;
};

TDecimalDigits SignificantDigits(double v) {
  std::array<char, 64> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(v),
                                 std::chars_format::scientific, 14);
  (void)ec;
  const std::string text(buffer.data(), end);  // d.dddddddddddddde±XX
  const auto e = text.find('e');
  TDecimalDigits result;
  result.Digits = text.substr(0, 1) + text.substr(2, e - 2);
  result.Exponent = std::atoi(text.c_str() + e + 1);
  while (result.Digits.size() > 1 && result.Digits.back() == '0') result.Digits.pop_back();
  return result;
}

// Digits laid out in plain notation: "123.45", "0.00012".
std::string PlainNotation(const TDecimalDigits& d, char decimalSeparator) {
  std::string intPart;
  std::string fraction;
  if (d.Exponent >= 0) {
    const auto intLen = static_cast<std::size_t>(d.Exponent) + 1;
    intPart = d.Digits.substr(0, std::min(intLen, d.Digits.size()));
    intPart.resize(intLen, '0');
    if (d.Digits.size() > intLen) fraction = d.Digits.substr(intLen);
  } else {
    intPart = "0";
    fraction = std::string(static_cast<std::size_t>(-d.Exponent - 1), '0') + d.Digits;
  }
  return fraction.empty() ? intPart : intPart + decimalSeparator + fraction;
}

// The fraction of FormatShortestWithSeparator: every significant decimal of f (0 <= f < 1)
// from the separator on, or "" when there is none. Sets carry when f shows as a whole 1.
std::string FractionText(double f, const TFormatSettings& settings, bool& carry) {
  carry = false;
  if (f == 0) return {};
  const TDecimalDigits digits = SignificantDigits(f);
  if (digits.Exponent >= 0) {
    carry = true;
    return {};
  }
  const std::string plain = PlainNotation(digits, settings.DecimalSeparator);
  return plain.substr(1);  // drop the leading "0"
}

}  // namespace

double RoundToDigit(double aValue, int aDigit) {
  if (aDigit < -20 || aDigit > 20)
    throw ERangeError(fmt::format("RoundTo: the digit {} lies outside -20..20", aDigit));
  if (!std::isfinite(aValue)) return aValue;
  const double factor = kPowersOfTen[static_cast<std::size_t>(std::abs(aDigit))];
  if (aDigit < 0) {
    const double scaled = aValue * factor;
    // Beyond 2^52 the scaled value has no fraction left (and might have overflowed).
    if (!(std::fabs(scaled) < kWholeAbove)) return aValue;
    return std::nearbyint(scaled) / factor;
  }
  return std::nearbyint(aValue / factor) * factor;
}

double RoundingBias(double x) {
  if (x == 0 || std::isnan(x)) return 0;
  return std::copysign(std::fmin(std::fabs(x) * 1e-12, 1e-12), x);
}

// The bias moves a value that lies on or just below a half away from zero, but it is lost where
// it is smaller than half a unit in the last place: above 2^14 (16384.5 with 0 decimals) or when
// scaling rounds it away (0.125 * 100 is exactly 12.5). Rounding the remaining exact halves away
// from zero keeps the display rule "halves round away from zero" true for every magnitude.
static double RoundForDisplay(double aValue, int aDecimals) {
  if (!std::isfinite(aValue) || aDecimals > 20) return RoundToDigit(aValue, -aDecimals);
  const double factor = kPowersOfTen[static_cast<std::size_t>(aDecimals)];
  const double scaled = aValue * factor;
  if (!(std::fabs(scaled) < kWholeAbove)) return aValue;
  return std::round(scaled) / factor;
}

std::string FormatGeneral(double aValue, const TFormatSettings& aSettings) {
  if (std::isnan(aValue)) return "NaN";
  if (std::isinf(aValue)) return aValue > 0 ? "∞" : "-∞";
  if (aValue == 0) return "0";
  const TDecimalDigits d = SignificantDigits(aValue);
  std::string text = aValue < 0 ? "-" : "";
  if (d.Exponent < -5 || d.Exponent >= 15) {
    text += d.Digits.substr(0, 1);
    if (d.Digits.size() > 1) text += aSettings.DecimalSeparator + d.Digits.substr(1);
    text += fmt::format("E{}", d.Exponent);
  } else {
    text += PlainNotation(d, aSettings.DecimalSeparator);
  }
  return text;
}

std::string FormatShortestWithSeparator(double x, int aDecimals,
                                        const TFormatSettings& aSettings) {
  KORVANT_ASSERT(-aDecimals <= 0, "RountToRange must be less or equal zero");
  if (!std::isfinite(x)) return FormatGeneral(x, aSettings);
  double i = std::trunc(x);
  const double s = x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
  const double f = RoundToDigit(std::fabs(x - i), -aDecimals);
  bool carry = f >= 1;
  // Written in plain notation, not "%g": a fraction below 1e-5 would otherwise come out in
  // scientific notation and be dropped or garbled behind the integer digits.
  const std::string fraction = carry ? std::string() : FractionText(f, aSettings, carry);
  if (carry) i += s;
  std::string text = FormatFixed(i, 0, true, aSettings);
  if (x < 0 && i == 0) text.insert(text.begin(), '-');
  return text + fraction;
}

std::string FormatUnitNumber(double aValue, int aDecimals, const std::string& aSuffix,
                             const TCustomUnitFormatSettings& aFormatOptions) {
  std::string text;
  if (std::isinf(aValue)) {
    text = "∞";
  } else {
    double x = aFormatOptions.AbsoluteValue ? std::fabs(aValue) : aValue;
    KORVANT_ASSERT(aDecimals >= 0,
                   fmt::format("Sum of decimal places must not be less than 0 (is {})", aDecimals));
    x = RoundForDisplay(x + RoundingBias(x), aDecimals);
    const TFormatSettings settings = aFormatOptions.GetFormatSettings();
    if (aFormatOptions.WithSeparator && aFormatOptions.Shortest)
      text = FormatShortestWithSeparator(x, aDecimals, settings);
    else if (aFormatOptions.WithSeparator)
      text = FormatFixed(x, aDecimals, true, settings);
    else if (aFormatOptions.Shortest)
      text = FormatGeneral(x, settings);
    else
      text = FormatFixed(x, aDecimals, false, settings);
  }
  if (aFormatOptions.WithUnit) text += " " + aSuffix;
  return text;
}

}  // namespace korvant
