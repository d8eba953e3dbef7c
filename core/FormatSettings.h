#pragma once
// The one process-wide number format of the suite (decimal and thousands separator) and the
// locale-free conversions between numbers and text built on it. Nothing in the suite uses the
// C locale for numbers; tests switch the separators with TFormatSettingsScope.

#include <optional>
#include <string>
#include <string_view>

namespace korvant {

struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  // Patterns of the date and time texts (see core/DateTimeUtils.h).
  std::string ShortDateFormat = "m/d/yyyy";
  std::string LongTimeFormat = "hh:nn:ss";

  static TFormatSettings English() { return {'.', ','}; }
  static TFormatSettings German() { return {',', '.', "dd.mm.yyyy", "hh:nn:ss"}; }
};

// The process-wide settings. Set at program start or on a language switch, read everywhere.
TFormatSettings& FormatSettings();

// Replaces the process-wide settings for the lifetime of the scope (tests, report runs).
class TFormatSettingsScope {
 public:
  explicit TFormatSettingsScope(const TFormatSettings& settings);
  ~TFormatSettingsScope();
  TFormatSettingsScope(const TFormatSettingsScope&) = delete;
  TFormatSettingsScope& operator=(const TFormatSettingsScope&) = delete;

 private:
  TFormatSettings FSaved;
};

// Fixed notation with `decimals` digits after the separator, rounded half away from zero on
// the exact binary value (2.5 -> "3", -1234.567 -> "-1234.57"); with `thousands` the integer
// digits are grouped by three. A result that rounds to zero carries no minus sign.
// Infinities give "∞" / "-∞", NaN gives "NaN".
std::string FormatFixed(double value, int decimals, bool thousands = false,
                        const TFormatSettings& settings = FormatSettings());

// The shortest text that reads back to the same double, with the given decimal separator.
std::string FormatShortest(double value, const TFormatSettings& settings = FormatSettings());

// Reads a number in plain or scientific notation with the given decimal separator (thousands
// separators are not accepted). Leading and trailing blanks are ignored. nullopt when the text
// is not a complete number.
std::optional<double> TryStrToFloat(std::string_view text,
                                    const TFormatSettings& settings = FormatSettings());

// Whole-number parsing without locale; nullopt on anything but an optional sign and digits.
std::optional<long long> TryStrToInt(std::string_view text);

}  // namespace korvant
