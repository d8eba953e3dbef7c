// Day counts since 30 December 1899 from calendar values and back.

#include "core/DateTimeUtils.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "core/FormatSettings.h"

namespace korvant {

// Counts in years that begin on 1 March, which puts the leap day last and keeps month lengths
// regular. For 1 January 1970, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097
// + 135080 - 719468 gives 0.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  // Rounds down for negative years too, so yoe stays in 0..399; plain division would send year -1
  // to era 0 and wrap the unsigned yoe.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // March counts as month 0 and February as 11. The -3 works through unsigned wrap-around. For 1
  // April, (153 * 1 + 2) / 5 gives the 31 days of March.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. The last term matters on the final day of an
  // era: doe 146096 gives 145999 / 365 = 399, where without it the result would be 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next calendar year.
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

int DaysInMonth(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 1900 is not a leap year, 2000 is.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}

bool TryEncodeDateTime(int aYear, int aMonth, int aDay, int aHour, int aMinute, int aSecond, int aMilliSecond,
                       double& aValue) {
  // The month is tested before DaysInMonth runs, because that function indexes its table with the
  // month unchecked.
  if (aYear < 1 || aYear > 9999 || aMonth < 1 || aMonth > 12 || aDay < 1 || aDay > DaysInMonth(aYear, aMonth))
    return false;
  if (aHour < 0 || aHour > 23 || aMinute < 0 || aMinute > 59 || aSecond < 0 || aSecond > 59 || aMilliSecond < 0 ||
      aMilliSecond > 999)
    return false;
  const auto date = static_cast<double>(DaysFromCivil(aYear, static_cast<unsigned>(aMonth), static_cast<unsigned>(aDay)) +
                                        cDateDelta);
  const double time =
      static_cast<double>(((aHour * 60 + aMinute) * 60 + aSecond) * 1000 + aMilliSecond) / static_cast<double>(cMSecsPerDay);
  // The fraction is a magnitude even before the base date: 29 December 1899 at 06:00 is -1.25, not
  // -0.75.
  aValue = date >= 0 ? date + time : date - time;
  return true;
}

TDateTimeParts DecodeDateTime(double aValue) {
  TDateTimeParts p;
  if (!std::isfinite(aValue) || std::fabs(aValue) > 3.0e6) return p;
  // Rounding the whole value before splitting it lets a time that rounds up to midnight carry into
  // the next day, so the hour never reads 24.
  const auto total = static_cast<std::int64_t>(std::nearbyint(aValue * static_cast<double>(cMSecsPerDay)));
  // Division truncates toward zero and the time uses the absolute value, mirroring the encoding:
  // -1.25 gives day -1 and 06:00.
  const std::int64_t days = total / cMSecsPerDay;
  const std::int64_t time = std::llabs(total) % cMSecsPerDay;
  CivilFromDays(days - cDateDelta, p.Year, p.Month, p.Day);
  p.Hour = static_cast<int>(time / 3'600'000);
  p.Minute = static_cast<int>(time / 60'000 % 60);
  p.Second = static_cast<int>(time / 1000 % 60);
  p.MilliSecond = static_cast<int>(time % 1000);
  return p;
}

namespace {

// Length of the run of the letter at aPos (case-insensitive).
std::size_t RunLength(std::string_view aFormat, std::size_t aPos) {
  // Setting bit 0x20 folds ASCII capitals to lower case, so "Yy" is one run. The caller passes
  // letter positions only.
  const char c = static_cast<char>(aFormat[aPos] | 0x20);
  std::size_t n = 0;
  while (aPos + n < aFormat.size() && static_cast<char>(aFormat[aPos + n] | 0x20) == c) ++n;
  return n;
}

std::string Padded(int aValue, std::size_t aWidth) { return fmt::format("{:0{}}", aValue, aWidth); }

}  // namespace

// Walks the pattern run by run, the run length choosing the padding. The letter m is always the
// month; minutes need n.
std::string FormatDateTimePattern(std::string_view aFormat, double aValue) {
  const TDateTimeParts p = DecodeDateTime(aValue);
  std::string out;
  for (std::size_t i = 0; i < aFormat.size();) {
    const char c = static_cast<char>(aFormat[i] | 0x20);
    const std::size_t n = (c >= 'a' && c <= 'z') ? RunLength(aFormat, i) : 1;
    switch (c) {
      // Three letters already give the four-digit year.
      case 'y': out += n <= 2 ? Padded(p.Year % 100, 2) : Padded(p.Year, 4); break;
      case 'm': out += Padded(p.Month, n >= 2 ? 2 : 1); break;
      case 'd': out += Padded(p.Day, n >= 2 ? 2 : 1); break;
      case 'h': out += Padded(p.Hour, n >= 2 ? 2 : 1); break;
      case 'n': out += Padded(p.Minute, n >= 2 ? 2 : 1); break;
      case 's': out += Padded(p.Second, n >= 2 ? 2 : 1); break;
      case 'z': out += Padded(p.MilliSecond, n >= 3 ? 3 : 1); break;
      // Copied from the pattern itself, not from the folded c, so letters without a meaning keep
      // their case.
      default: out.append(aFormat.substr(i, n)); break;
    }
    i += n;
  }
  return out;
}

std::string DateToStr(double aValue, const TFormatSettings& aSettings) {
  return FormatDateTimePattern(aSettings.ShortDateFormat, aValue);
}

std::string TimeToStr(double aValue, const TFormatSettings& aSettings) {
  return FormatDateTimePattern(aSettings.LongTimeFormat, aValue);
}

std::string DateTimeToStr(double aValue, const TFormatSettings& aSettings) {
  const TDateTimeParts p = DecodeDateTime(aValue);
  // Tests the decoded, rounded parts, so a value within half a millisecond of midnight also loses
  // its time.
  const bool midnight = p.Hour == 0 && p.Minute == 0 && p.Second == 0 && p.MilliSecond == 0;
  return midnight ? DateToStr(aValue, aSettings) : DateToStr(aValue, aSettings) + ' ' + TimeToStr(aValue, aSettings);
}

}  // namespace korvant
