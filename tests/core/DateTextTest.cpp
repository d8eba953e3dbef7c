// Date and time texts by the process-wide patterns, and the Windows-1252 encoder.
#include <gtest/gtest.h>

#include <cmath>

#include "core/DateTimeUtils.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"

namespace korvant {
namespace {

TEST(DateText, GermanShortDateAndLongTime) {
  double value = 0;
  // 5 March 2024, 07:08:09.250; the milliseconds are not part of the long-time pattern.
  ASSERT_TRUE(TryEncodeDateTime(2024, 3, 5, 7, 8, 9, 250, value));
  const TFormatSettings german = TFormatSettings::German();
  EXPECT_EQ(DateToStr(value, german), "05.03.2024");
  EXPECT_EQ(TimeToStr(value, german), "07:08:09");
  EXPECT_EQ(DateTimeToStr(value, german), "05.03.2024 07:08:09");
  // Midnight leaves the time out.
  EXPECT_EQ(DateTimeToStr(std::trunc(value), german), "05.03.2024");
  EXPECT_EQ(FormatDateTimePattern("yy-m-d h:n:s.zzz", value), "24-3-5 7:8:9.250");
}

TEST(DateText, DayCountsRoundTrip) {
  // Day 0 is 30 December 1899; 1 January 1900 is day 2; -1 is 29 December 1899.
  double value = -5;
  ASSERT_TRUE(TryEncodeDateTime(1900, 1, 1, 0, 0, 0, 0, value));
  EXPECT_EQ(value, 2.0);
  const TDateTimeParts p = DecodeDateTime(-1.0);
  EXPECT_EQ(p.Year, 1899);
  EXPECT_EQ(p.Month, 12);
  EXPECT_EQ(p.Day, 29);
  EXPECT_FALSE(TryEncodeDateTime(2023, 2, 29, 0, 0, 0, 0, value));
}

TEST(Cp1252, EncoderKeepsOneBytePerCodeUnit) {
  // € is 0x80, ä is 0xE4; a lone surrogate and CJK have no place and become "?".
  const std::u16string text = {u'a', 0x20AC, 0xE4, 0xD800, 0x4E2D, 0x0178};
  const std::string bytes = Utf16ToCp1252(text);
  EXPECT_EQ(bytes, std::string("a\x80\xE4??\x9F"));
  EXPECT_EQ(Cp1252ToUtf16("a\x80\xE4\x9F"), (std::u16string{u'a', 0x20AC, 0xE4, 0x0178}));
  // Undefined 0x81 is not produced by the encoder for U+FFFD.
  EXPECT_EQ(Utf16ToCp1252(std::u16string(1, 0xFFFD)), "?");
}

}  // namespace
}  // namespace korvant
