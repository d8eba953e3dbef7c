#pragma once
// Day counts since 30 December 1899 (the fraction being the time of day) from calendar values
// and back, on the proleptic Gregorian calendar. Shared by the persistence and every text that
// shows a date or a time.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/FormatSettings.h"

namespace korvant {

inline constexpr std::int64_t cMSecsPerDay = 86'400'000;
// Days from 30 December 1899 to 1 January 1970.
inline constexpr std::int64_t cDateDelta = 25'569;

// Days since 1 January 1970 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t aYear, unsigned aMonth, unsigned aDay);
// The calendar date of a day count since 1 January 1970.
void CivilFromDays(std::int64_t aDays, int& aYear, int& aMonth, int& aDay);
// 28 to 31; aMonth must lie in 1..12.
int DaysInMonth(int aYear, int aMonth);

// False (aValue untouched) for a value outside the calendar (years 1..9999) or the clock.
bool TryEncodeDateTime(int aYear, int aMonth, int aDay, int aHour, int aMinute, int aSecond, int aMilliSecond,
                       double& aValue);
struct TDateTimeParts {
  int Year = 1899, Month = 12, Day = 30, Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};
// Milliseconds rounded; a non-finite or far-off value gives 30 December 1899, midnight.
TDateTimeParts DecodeDateTime(double aValue);

// Date and time texts by a pattern: y/yy (two digits), yyyy, m/mm, d/dd, h/hh, n/nn (minutes),
// s/ss, z/zzz (letters in either case); every other character stands as it is.
std::string FormatDateTimePattern(std::string_view aFormat, double aValue);
// The date by the short-date format, the time by the long-time format of the settings.
std::string DateToStr(double aValue, const TFormatSettings& aSettings = FormatSettings());
std::string TimeToStr(double aValue, const TFormatSettings& aSettings = FormatSettings());
// Date and time, the time left out at midnight.
std::string DateTimeToStr(double aValue, const TFormatSettings& aSettings = FormatSettings());

}  // namespace korvant
