// Date, time and date-time kinds: clock start values, limit warnings with date texts, the
// date-difference switch, value transfer, clock defaults of short values and the records.
#include <gtest/gtest.h>

#include "core/FormatSettings.h"
#include "uniobject/PropertyDateKinds.h"
#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

// 15 March 2023 (day 45000), 14:30:15.250.
constexpr double cClockTime = (14 * 3600 + 30 * 60 + 15.25) / 86400.0;
// Stands still at day 45000 plus 52215.25 / 86400, about 0.60434 of a day, so expected values can
// be written as constants. The quarter second is there to show which kinds cut the clock to whole
// seconds.
class TFixedClock final : public TUniClock {
 public:
  double Now() const override { return 45000.0 + cClockTime; }
};

// Each test runs with the fixed clock and German formats. The date texts, the decimal commas and
// the clock defaults below depend on both.
class DateKinds : public ::testing::Test {
 protected:
  TFixedClock FClock;
  // The scope refers to FClock and must be declared after it: members are destroyed in reverse
  // order, so the scope ends while the clock still exists.
  TUniClockScope FClockScope{FClock};
  TFormatSettingsScope FGerman{TFormatSettings::German()};
};

// A date takes the whole day from the clock, while time and date-time drop the fraction of a
// second, 15.25 becoming 15.
TEST_F(DateKinds, StartValuesTakeTheClock) {
  TPr_Date date(1, u"d", nullptr);
  EXPECT_EQ(date.Value_Date(), 45000.0);
  EXPECT_EQ(date.MinValue(), -53688.0);
  EXPECT_EQ(date.MaxValue(), 2958465.0);
  TPr_Time time(2, u"t", nullptr);
  EXPECT_DOUBLE_EQ(time.Value_Time(), (14 * 3600 + 30 * 60 + 15) / 86400.0);
  // The maximum stays just under 1, so a time cannot reach the next midnight.
  EXPECT_EQ(time.MaxValue(), 0.99999999);
  TPr_DateTime dateTime(3, u"dt", nullptr);
  EXPECT_DOUBLE_EQ(dateTime.Value_DateTime(), 45000.0 + (14 * 3600 + 30 * 60 + 15) / 86400.0);
  EXPECT_EQ(dateTime.DateTimeTyp(), 0);
  EXPECT_EQ(dateTime.GetValueAsString(), u"15.03.2023 14:30:15");
  EXPECT_EQ(date.GetValueAsString(), u"15.03.2023");
  EXPECT_EQ(time.GetValueAsString(), u"14:30:15");
  dateTime.SetValue_DateTime(45000.0);
  EXPECT_EQ(dateTime.GetValueAsString(), u"15.03.2023");  // midnight leaves the time out
  // Values no calendar text holds show the number.
  dateTime.SetValue_DateTime(1E300);
  EXPECT_EQ(dateTime.GetValueAsString(), u"1E300");
}

TEST_F(DateKinds, RefusalsShowDatesOrNumbers) {
  TRecordingHook hook;
  TPr_Date date(1, u"d", nullptr);
  // -73046 lies below the minimum of -53688, which the message shows as 01.01.1753. A refused
  // setter returns false and leaves the old value in place.
  EXPECT_FALSE(date.SetValue_Date(-73046.0));  // 1 January 1700
  EXPECT_EQ(date.Value_Date(), 45000.0);
  EXPECT_EQ(hook.LastText(),
            "Der neue Wert (01.01.1700) ist kleiner als der minimal erforderliche Wert von 01.01.1753. Der Wert wird "
            "nicht übernommen.");
  EXPECT_TRUE(date.SetValue_Date(45000.5));  // not cut to whole days
  EXPECT_EQ(date.Value_Date(), 45000.5);

  TPr_DateTime dateTime(2, u"dt", nullptr);
  EXPECT_TRUE(dateTime.SetValue_DateTime(-109571.0));  // 1 January 1600, type 0: no check
  EXPECT_EQ(dateTime.Value_DateTime(), -109571.0);
  hook.Clear();
  // Unlike the plain setter, SetAllValues checks the value against the limits even for type 0, so
  // the number just accepted is refused here. The message shows it as a number, not as a date.
  EXPECT_FALSE(dateTime.SetAllValues(-109571.0, -53688.0, 2958465.0));
  EXPECT_NE(hook.LastText().find("(-109571,000)"), std::string::npos) << hook.LastText();
  // A maximum of -200000 would fall below the current value of -109571, so it is refused and the
  // limits stay consistent with the value.
  EXPECT_FALSE(dateTime.SetMaxValue(-200000.0));
  EXPECT_EQ(hook.LastText(), cMaxBelowValueText);
}

TEST_F(DateKinds, DateDifferenceSwitch) {
  TRecordingHook hook;
  TPr_DateTime diff(1, u"", nullptr);
  diff.SetStatus_Changed(false);
  // Going from type 0 to 4 sets the limits to 0 and 50000, the value to 0 and the unit to 4. The
  // clock's start value of about 45000.6 does not survive the switch.
  diff.SetDateTimeTyp(4);
  EXPECT_EQ(diff.MinValue(), 0.0);
  EXPECT_EQ(diff.MaxValue(), 50000.0);
  EXPECT_EQ(diff.Value_DateTime(), 0.0);
  EXPECT_EQ(diff.UnitDefID(), 4);
  // With type 4 the plain setter does check the limits, where type 0 let values outside them
  // through.
  EXPECT_FALSE(diff.SetValue_DateTime(60000.0));
  EXPECT_EQ(hook.LastText(),
            "Der neue Wert (60000,000) ist größer als der maximal zulässige Wert von 50000,000. Der Wert wird nicht "
            "übernommen.");
  TPr_DateTime other(2, u"", nullptr);
  other.SetDateTimeTyp(1);
  other.SetDateTimeTyp(4);  // from 1: nothing is reset
  EXPECT_EQ(other.MaxValue(), 2958465.0);
  EXPECT_EQ(other.UnitDefID(), 0);
  EXPECT_EQ(other.DateTimeTyp(), 4);
}

TEST_F(DateKinds, AssignValueCutsDateTimes) {
  TRecordingHook hook;
  TPr_DateTime source(1, u"", nullptr);
  source.SetValue_DateTime(2.75);  // 1 January 1900, 18:00
  TPr_Date date(2, u"", nullptr);
  TPr_Time time(3, u"", nullptr);
  // The date takes the whole part of 2.75 and the time takes the fraction, so one source yields
  // 2.0 and 0.75.
  EXPECT_TRUE(date.AssignValue(&source));
  EXPECT_EQ(date.Value_Date(), 2.0);
  EXPECT_TRUE(time.AssignValue(&source));
  EXPECT_EQ(time.Value_Time(), 0.75);
  source.SetValue_DateTime(-1.25);
  EXPECT_TRUE(time.AssignValue(&source));  // -0.25 is refused by the minimum, still true
  EXPECT_EQ(time.Value_Time(), 0.75);
  // Exactly one message shows that the refused -0.25 was reported and that the transfers before it
  // were silent. The return value alone would not reveal the refusal.
  EXPECT_EQ(hook.Messages().size(), 1u);
  EXPECT_FALSE(date.AssignValue(&time));  // a time is no date
  TPr_DateTime_Short shortValue(nullptr, nullptr);
  EXPECT_TRUE(shortValue.AssignValue(&time));
  EXPECT_EQ(shortValue.Value_DateTime(), 0.75);
  TPropertyList list;
  // A double is refused although its value is also a floating-point number: the kind decides, not
  // the storage.
  EXPECT_FALSE(shortValue.AssignValue(list.NewItem(4, u"", TPropertyKind::pkDouble)));
}

TEST_F(DateKinds, ShortDefaultsFromTheClockStayInsideTheLimits) {
  TPr_Time source(1, u"", nullptr);
  ASSERT_TRUE(source.SetValue_Time(10.0 / 24));
  // The limits become 8:00 and 12:00 around a value of 10:00, which leaves the clock's 14:30
  // outside them for the default taken below.
  ASSERT_TRUE(source.SetAllValues(10.0 / 24, 8.0 / 24, 12.0 / 24));
  TPr_Time_Short value(&source, nullptr);
  value.SetStatus_Changed(false);
  value.SetStandardValue();  // bit 3 clear: the source's value
  EXPECT_EQ(value.Value_Time(), 10.0 / 24);
  source.SetPropStatusBit(3, true);
  value.SetStandardValue();  // the clock's 14:30:15.250 lies above 12:00
  // The clock's 0.60434 is cut to the maximum, 12 / 24 = 0.5, instead of being refused. Taking a
  // default does not mark the value as changed.
  EXPECT_EQ(value.Value_Time(), 0.5);
  EXPECT_FALSE(value.Status_Changed());

  TPr_DateTime dtSource(2, u"", nullptr);
  dtSource.SetPropStatusBit(3, true);
  TPr_DateTime_Short dt(&dtSource, nullptr);
  struct Case {
    std::uint8_t Typ;
    double Expected;
  };
  // Type 1 takes the day, type 2 the time with its quarter second, and type 3 both, cut to whole
  // seconds. A quarter second is about 2.9E-6 of a day, so the tolerance of 1E-9 still tells a cut
  // time from an uncut one.
  const Case cases[] = {{1, 45000.0}, {2, cClockTime}, {3, 45000.0 + (14 * 3600 + 30 * 60 + 15) / 86400.0}};
  for (const Case& c : cases) {
    dtSource.SetDateTimeTyp(c.Typ);
    dt.SetStandardValue();
    EXPECT_NEAR(dt.Value_DateTime(), c.Expected, 1E-9) << int(c.Typ);
  }
  // The short date-time checks against its source whatever the type.
  TRecordingHook hook;
  // The source still has type 3 from the loop, and 3000000 lies above its maximum of 2958465.
  EXPECT_FALSE(dt.SetValue_DateTime(3E6));
  TPr_Date wrong(3, u"", nullptr);
  // A source of the wrong kind passes the constructor and shows only when a method needs its
  // limits or its default, as std::bad_cast.
  TPr_Time_Short mismatched(&wrong, nullptr);
  EXPECT_THROW(mismatched.SetValue_Time(0.5), std::bad_cast);
  EXPECT_THROW(mismatched.SetStandardValue(), std::bad_cast);
}

// CompareValue returns 0, -1 or 1 for two values of the same kind, and -2 when they cannot be
// compared, be it another kind or a full property against a short one.
TEST_F(DateKinds, CompareAndCopyShortValues) {
  TPr_Date_Short a(nullptr, nullptr);
  TPr_Date_Short b(nullptr, nullptr);
  EXPECT_EQ(a.CompareValue(&b), 0);
  a.SetValue_Date(0.5);
  // The value has to be small for this check: near 0.5 a double can hold a difference of 5E-16,
  // while near 45000 it would be rounded away and both values would be identical.
  b.SetValue_Date(0.5 + 5E-16);  // within the tolerance of 1E-15
  EXPECT_EQ(a.CompareValue(&b), 0);
  b.SetValue_Date(45001.0);
  EXPECT_EQ(a.CompareValue(&b), -1);
  EXPECT_EQ(b.CompareValue(&a), 1);
  TPr_DateTime_Short c(nullptr, nullptr);
  EXPECT_EQ(a.CompareValue(&c), -2);
  a.Assign(b);
  EXPECT_EQ(a.Value_Date(), 45001.0);
  EXPECT_THROW(a.Assign(c), std::bad_cast);
  TPr_Date full(1, u"", nullptr);
  EXPECT_EQ(full.CompareValue(&a), -2);
}

TEST_F(DateKinds, RecordsOfTheVersions) {
  TPropertyList list;
  auto* dt = dynamic_cast<TPr_DateTime*>(list.NewItem(1, u"", TPropertyKind::pkDateTime));
  dt->SetDateTimeTyp(3);
  dt->SetUnitDefID(7);
  // The date-time record takes 86 bytes and the date record 85, one byte less.
  EXPECT_EQ(dt->GetSaveSize(), 53 + 8 + 25);
  auto* d = list.NewItem(2, u"", TPropertyKind::pkDate);
  EXPECT_EQ(d->GetSaveSize(), 53 + 8 + 24);
  TUniMemoryStream stream;
  list.SaveTo_Stream(stream, 17);
  // LoadFrom_Stream starts behind the first byte that SaveTo_Stream wrote. Starting at 0 would
  // shift every field that follows.
  stream.SetPosition(1);
  TPropertyList back;
  ASSERT_TRUE(back.LoadFrom_Stream(stream, 17));
  auto* dtBack = dynamic_cast<TPr_DateTime*>(back[0]);
  ASSERT_NE(dtBack, nullptr);
  EXPECT_EQ(dtBack->DateTimeTyp(), 3);
  EXPECT_EQ(dtBack->UnitDefID(), 7);
  EXPECT_EQ(dtBack->Value_DateTime(), dt->Value_DateTime());
  ASSERT_NE(dynamic_cast<TPr_Date*>(back[1]), nullptr);

  // Before version 11 the type is an Integer; what no byte holds becomes 0.
  struct Case {
    const char* TypHex;
    std::uint8_t Typ;
  };
  // The Integers are little-endian: 2C010000 is 300 and FFFFFFFF is -1. Keeping only the low byte
  // of 300 would give 44, so the loader must test the range before it narrows.
  for (const Case& c : {Case{"2C010000", 0}, Case{"FFFFFFFF", 0}, Case{"04000000", 4}}) {
    TUniMemoryStream record(BytesFromHex(
        std::string("01000000 00 00 0000000000000000 0000 00 0000 00000000 00000000 00000000 08 "
                    "00000000 00000000 0000000000000040 0000000000000000 000000000000F03F ") +
        c.TypHex));
    TPr_DateTime loaded(0, u"", nullptr);
    loaded.LoadFrom_Stream(record, 10);
    // No bytes left over shows that the old format consumed the whole four-byte type and not just
    // one byte of it.
    EXPECT_EQ(record.BytesLeft(), 0u);
    EXPECT_EQ(loaded.DateTimeTyp(), c.Typ) << c.TypHex;
    EXPECT_EQ(loaded.Value_DateTime(), 2.0);  // taken unchecked above the maximum 1
  }
}

}  // namespace
}  // namespace korvant
