/*
 * Keeps dates, times and date-times as a double: days since 30 December 1899, with the time of day
 * as the fraction. Full kinds carry their own limits, while short kinds hold a value alone and
 * take limits and defaults from their source property through MatchingSource. AssignValue passes
 * values between kinds by asking the source for its point in time and cutting it to the part that
 * fits. The present time is read through UniClock, so a TUniClockScope can replace it for all of
 * them.
 */
#include "uniobject/PropertyDateKinds.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <typeinfo>

#include "core/DateTimeUtils.h"
#include "core/TextUtils.h"
#include "core/UnitFormat.h"
#include "uniobject/UniStreamRecords.h"

namespace korvant {

namespace {

// The local wall clock as a day count.
class TSystemUniClock final : public TUniClock {
 public:
  // Adds the seconds since local midnight, divided by 86400, to the count of calendar days: 1
  // January 1900 at 18:00 gives 2 + 64800 / 86400 = 2.75.
  double Now() const override {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    const double day = static_cast<double>(DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                                         static_cast<unsigned>(local.tm_mday)) -
                                           DaysFromCivil(1899, 12, 30));
    const double time = (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ms / 1000.0) / 86400.0;
    return day + time;
  }
};

const TSystemUniClock gSystemUniClock;
const TUniClock* gUniClock = &gSystemUniClock;

// The default limits of dates and date-times: 1 January 1753 and 31 December 9999.
constexpr double cDateMin = -53688.0;
constexpr double cDateMax = 2958465.0;
// Just short of a full day: 0.99999999 x 86400 is 86399.999136 seconds. A limit of 1.0 would
// already admit the next midnight.
constexpr double cTimeMax = 0.99999999;

// The kind of a transfer source that holds a point in time, or nullptr.
const TPointInTimeSource* PointInTimeOf(const TCustomPropertyObject* aSource, TPropertyKind& aKind) {
  // A null aSource also ends up as nullptr, so callers need one test only. aKind is written on
  // success alone.
  const auto* source = dynamic_cast<const TPointInTimeSource*>(aSource);
  if (source) aKind = aSource->PropertyKind();
  return source;
}

// Both helpers cut toward zero: 45000.75 splits into 45000 and 0.75, and -1.25 into -1 and -0.25,
// so the fraction keeps the sign of the value.
double WholeDays(double aValue) { return std::trunc(aValue); }
double DayFraction(double aValue) { return aValue - std::trunc(aValue); }

}  // namespace

const TUniClock& UniClock() { return *gUniClock; }

// Only the address is kept, so aClock must outlive the scope. Scopes may nest as long as they end
// in reverse order, since each one puts back the pointer it found.
TUniClockScope::TUniClockScope(const TUniClock& aClock) : FSaved(gUniClock) { gUniClock = &aClock; }
TUniClockScope::~TUniClockScope() { gUniClock = FSaved; }

double ClockToday() { return std::trunc(UniClock().Now()); }

double ClockTimeWithoutMSec() {
  TDateTime value{UniClock().Now()};
  TimeWithoutMSec(value);
  return value.Value;
}

double ClockNowWithoutMSec() {
  TDateTime value{UniClock().Now()};
  DateTimeWithoutMSec(value);
  return value.Value;
}

std::u16string PointInTimeText(int aValueKind, double aValue) {
  // A value that the date functions cannot show as a date is given as a plain number instead.
  if (!IsDateTextRange(aValue))
    return Utf8ToUtf16(FormatGeneral(aValue));
  switch (aValueKind) {
    case 1: return Utf8ToUtf16(DateToStr(aValue));
    case 2: return Utf8ToUtf16(TimeToStr(aValue));
    default: return Utf8ToUtf16(DateTimeToStr(aValue));
  }
}

// ----- Full kinds -------------------------------------------------------------------------------------

bool TPr_CustomDateTime::SetCheckedValue(double aValue) {
  // Both limits are tested before anything is stored, so a refused value leaves the old value and
  // the status as they were.
  if (!CheckMinValue(MessageKind(), aValue, FMinValue)) return false;
  if (!CheckMaxValue(MessageKind(), aValue, FMaxValue)) return false;
  StoreValue(aValue);
  return true;
}

// Stores without looking at the limits; TPr_DateTime calls it directly for its types other than 4.
void TPr_CustomDateTime::StoreValue(double aValue) {
  FValue = aValue;
  SetStatus_Changed(true);
}

bool TPr_CustomDateTime::SetMinValue(double aValue) {
  // The limit may equal the present value but not pass it. To go from 100 within 50 to 150 to 200
  // within 180 to 220, a new minimum of 180 is refused here, as 180 > 100; SetAllValues takes all
  // three at once.
  if (aValue > FValue) {
    ReportLimitRefusal(cMinAboveValueText);
    return false;
  }
  FMinValue = aValue;
  SetStatus_Changed(true);
  return true;
}

bool TPr_CustomDateTime::SetMaxValue(double aValue) {
  if (aValue < FValue) {
    ReportLimitRefusal(cMaxBelowValueText);
    return false;
  }
  FMaxValue = aValue;
  SetStatus_Changed(true);
  return true;
}

bool TPr_CustomDateTime::SetAllValues(double aNewValue, double aNewMinValue, double aNewMaxValue) {
  if (aNewMaxValue < aNewMinValue) {
    ReportLimitRefusal(cMaxBelowMinText);
    return false;
  }
  // The new value is measured against the new limits, not the present ones, and all tests come
  // before the first write.
  if (!CheckMinValue(MessageKind(), aNewValue, aNewMinValue)) return false;
  if (!CheckMaxValue(MessageKind(), aNewValue, aNewMaxValue)) return false;
  FValue = aNewValue;
  FMinValue = aNewMinValue;
  FMaxValue = aNewMaxValue;
  SetStatus_Changed(true);
  return true;
}

void TPr_CustomDateTime::AssignPointInTime(const TPr_CustomDateTime& aSource) {
  if (&aSource == this) return;
  SetAllValues(aSource.FValue, aSource.FMinValue, aSource.FMaxValue);
  CopyNumDefinition(aSource);
  TPropertyObject::Assign(aSource);
}

void TPr_CustomDateTime::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPr_CustomNum::SaveTo_Stream(aStream, aVersion);
  for (double v : {FValue, FMinValue, FMaxValue}) aStream.WriteDouble(v);
}

void TPr_CustomDateTime::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPr_CustomNum::LoadFrom_Stream(aStream, aVersion);
  // The order must match SaveTo_Stream: value, minimum, maximum. The fields are set directly,
  // without a check of the limits.
  FValue = aStream.ReadDouble();
  FMinValue = aStream.ReadDouble();
  FMaxValue = aStream.ReadDouble();
}

TPr_Date::TPr_Date(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
    : TPr_CustomDateTime(aID, aName, aParent, TPropertyKind::pkDate, ClockToday(), cDateMin, cDateMax) {}

std::u16string TPr_Date::GetValueAsString() const { return ReportValueText(PointInTimeText(1, FValue)); }

bool TPr_Date::AssignValue(const TCustomPropertyObject* aSource) {
  TPropertyKind kind{};
  const TPointInTimeSource* source = PointInTimeOf(aSource, kind);
  if (!source) return false;
  // A date is taken as it is, a date-time loses its time (45000.75 becomes 45000), and a pure time
  // is refused because it names no day. The result true only says that the kind was suitable.
  if (kind == TPropertyKind::pkDate) {
    SetValue_Date(source->PointInTime());
  } else if (kind == TPropertyKind::pkDateTime) {
    SetValue_Date(WholeDays(source->PointInTime()));
  } else {
    return false;
  }
  return true;
}

// The cast to a reference throws std::bad_cast for a property of another kind, before anything is
// changed.
void TPr_Date::Assign(const TPropertyObject& aSource) { AssignPointInTime(dynamic_cast<const TPr_Date&>(aSource)); }

TPr_Time::TPr_Time(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
    : TPr_CustomDateTime(aID, aName, aParent, TPropertyKind::pkTime, ClockTimeWithoutMSec(), 0.0, cTimeMax) {}

std::u16string TPr_Time::GetValueAsString() const { return ReportValueText(PointInTimeText(2, FValue)); }

bool TPr_Time::AssignValue(const TCustomPropertyObject* aSource) {
  TPropertyKind kind{};
  const TPointInTimeSource* source = PointInTimeOf(aSource, kind);
  if (!source) return false;
  if (kind == TPropertyKind::pkTime) {
    SetValue_Time(source->PointInTime());
  } else if (kind == TPropertyKind::pkDateTime) {
    // Only the part behind the day count is passed on: 45000.75 becomes 0.75, which is 18:00.
    SetValue_Time(DayFraction(source->PointInTime()));
  } else {
    return false;
  }
  return true;
}

void TPr_Time::Assign(const TPropertyObject& aSource) { AssignPointInTime(dynamic_cast<const TPr_Time&>(aSource)); }

TPr_DateTime::TPr_DateTime(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
    : TPr_CustomDateTime(aID, aName, aParent, TPropertyKind::pkDateTime, 0.0, 0.0, 0.0) {
  SetStartValuesDateTime();
}

bool TPr_DateTime::SetValue_DateTime(double aValue) {
  // Type 4, the date difference, is the one type whose values are held to the limits.
  if (FDateTimeTyp == 4) return SetCheckedValue(aValue);
  StoreValue(aValue);
  return true;
}

void TPr_DateTime::SetDateTimeTyp(std::uint8_t aValue) {
  // The old type must be looked at before it is overwritten. Only the step from 0 to 4 resets
  // value and limits; a change from 1 to 4, for example, keeps them.
  if (FDateTimeTyp == 0 && aValue == 4) SetStartValuesDateDiff();
  FDateTimeTyp = aValue;
}

void TPr_DateTime::SetStartValuesDateTime() {
  FMinValue = cDateMin;
  FMaxValue = cDateMax;
  FValue = ClockNowWithoutMSec();
}

void TPr_DateTime::SetStartValuesDateDiff() {
  FMinValue = 0.0;
  // The largest difference is 50000 days, about 137 years.
  FMaxValue = 50000.0;
  FValue = 0.0;
  SetUnitDefID(4);
}

// Every type, the date difference included, shows a date and a time.
std::u16string TPr_DateTime::GetValueAsString() const { return ReportValueText(PointInTimeText(3, FValue)); }

bool TPr_DateTime::AssignValue(const TCustomPropertyObject* aSource) {
  TPropertyKind kind{};
  const TPointInTimeSource* source = PointInTimeOf(aSource, kind);
  if (!source) return false;
  // Every point in time is accepted uncut: a date arrives as midnight, and a pure time of 0.5 as
  // noon on day 0, 30 December 1899.
  SetValue_DateTime(source->PointInTime());
  return true;
}

void TPr_DateTime::Assign(const TPropertyObject& aSource) {
  const auto& source = dynamic_cast<const TPr_DateTime&>(aSource);
  AssignPointInTime(source);
  // The type is copied directly. SetDateTimeTyp would reset the value and limits just copied when
  // this object has type 0 and the source type 4.
  FDateTimeTyp = source.FDateTimeTyp;
}

void TPr_DateTime::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPr_CustomDateTime::SaveTo_Stream(aStream, aVersion);
  aStream.WriteByte(FDateTimeTyp);
}

void TPr_DateTime::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPr_CustomDateTime::LoadFrom_Stream(aStream, aVersion);
  // The width depends on the record version: one byte from 11 on, four bytes before. Reading the
  // wrong width would shift everything that follows in the stream.
  if (aVersion >= 11) {
    FDateTimeTyp = aStream.ReadByte();
  } else {
    // Older records hold an Integer; what no byte holds becomes "neither".
    const std::int32_t typ = aStream.ReadInt32();
    // Without the range test a stored 300 would be cut to 300 - 256 = 44 and pass for a type.
    FDateTimeTyp = typ >= 0 && typ <= 255 ? static_cast<std::uint8_t>(typ) : 0;
  }
}

// ----- Short values -----------------------------------------------------------------------------------

bool TPr_CustomDateTime_Short::SetCheckedValue(double aValue) {
  // Limits belong to the source property, so the value is stored untested when the test is
  // switched off or no source is set.
  if (ValueTest_BySourceProperty()) {
    if (const TPr_CustomDateTime* source = MatchingSource()) {
      if (!CheckMinValue(source->MessageKind(), aValue, source->MinValue())) return false;
      if (!CheckMaxValue(source->MessageKind(), aValue, source->MaxValue())) return false;
    }
  }
  FValue = aValue;
  SetStatus_Changed(true);
  return true;
}

// Status bit 3 of the source chooses the default: when clear, the source's value is copied; when
// set, the clock is read and brought within the source's limits. A clock value of 45000 with a
// maximum of 44000 gives 44000. Without a source the value stays as it is.
void TPr_CustomDateTime_Short::SetStandardValue() {
  const TPr_CustomDateTime* source = MatchingSource();
  if (!source) return;
  if (!source->GetPropStatusBit(3)) {
    FValue = source->PointInTime();
    return;
  }
  double value = ClockDefault(*source);
  if (value > source->MaxValue())
    value = source->MaxValue();
  else if (value < source->MinValue())
    value = source->MinValue();
  FValue = FinishClockDefault(value, *source);
}

int TPr_CustomDateTime_Short::CompareValue(const TCustomPropertyObject* aValueToCompare) const {
  // -2 stands for "not comparable": nothing given or another class. The exact type match is also
  // what makes the static_cast below valid.
  if (!aValueToCompare || typeid(*aValueToCompare) != typeid(*this)) return -2;
  return CompareDoubleValues(FValue, static_cast<const TPr_CustomDateTime_Short*>(aValueToCompare)->FValue);
}

void TPr_CustomDateTime_Short::Assign(const TPropertyObject_Short& aSource) {
  const auto& source = dynamic_cast<const TPr_CustomDateTime_Short&>(aSource);
  // The cast above accepts any short date or time kind; this test narrows it to the same class, so
  // a time never lands in a date.
  if (typeid(source) != typeid(*this)) throw std::bad_cast();
  FValue = source.FValue;
  TPropertyObject_Short::Assign(source);
}

void TPr_CustomDateTime_Short::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPr_CustomNum_Short::SaveTo_Stream(aStream, aVersion);
  aStream.WriteDouble(FValue);
}

void TPr_CustomDateTime_Short::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPr_CustomNum_Short::LoadFrom_Stream(aStream, aVersion);
  FValue = aStream.ReadDouble();
}

TPr_Date_Short::TPr_Date_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent, TPropertyKind aKind)
    : TPr_CustomDateTime_Short(aSourceProperty, aParent, aKind, ClockToday()) {}

const TPr_CustomDateTime* TPr_Date_Short::MatchingSource() const {
  // No source gives nullptr, but a source of another kind is an error and makes the reference cast
  // throw std::bad_cast.
  return SourceProperty() ? &dynamic_cast<const TPr_Date&>(*SourceProperty()) : nullptr;
}

std::u16string TPr_Date_Short::GetValueAsString() const { return ReportValueText(PointInTimeText(1, FValue)); }

bool TPr_Date_Short::AssignValue(const TCustomPropertyObject* aSource) {
  TPropertyKind kind{};
  const TPointInTimeSource* source = PointInTimeOf(aSource, kind);
  if (!source) return false;
  if (kind == TPropertyKind::pkDate) {
    SetValue_Date(source->PointInTime());
  } else if (kind == TPropertyKind::pkDateTime) {
    SetValue_Date(WholeDays(source->PointInTime()));
  } else {
    return false;
  }
  return true;
}

TPr_Time_Short::TPr_Time_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent, TPropertyKind aKind)
    : TPr_CustomDateTime_Short(aSourceProperty, aParent, aKind, ClockTimeWithoutMSec()) {}

const TPr_CustomDateTime* TPr_Time_Short::MatchingSource() const {
  return SourceProperty() ? &dynamic_cast<const TPr_Time&>(*SourceProperty()) : nullptr;
}

// The milliseconds are still included here; FinishClockDefault cuts them after SetStandardValue
// has applied the limits.
double TPr_Time_Short::ClockDefault(const TPr_CustomDateTime&) const { return DayFraction(UniClock().Now()); }

double TPr_Time_Short::FinishClockDefault(double aValue, const TPr_CustomDateTime&) const {
  TDateTime value{aValue};
  TimeWithoutMSec(value);
  return value.Value;
}

std::u16string TPr_Time_Short::GetValueAsString() const { return ReportValueText(PointInTimeText(2, FValue)); }

bool TPr_Time_Short::AssignValue(const TCustomPropertyObject* aSource) {
  TPropertyKind kind{};
  const TPointInTimeSource* source = PointInTimeOf(aSource, kind);
  if (!source) return false;
  if (kind == TPropertyKind::pkTime) {
    SetValue_Time(source->PointInTime());
  } else if (kind == TPropertyKind::pkDateTime) {
    SetValue_Time(DayFraction(source->PointInTime()));
  } else {
    return false;
  }
  return true;
}

TPr_DateTime_Short::TPr_DateTime_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent,
                                       TPropertyKind aKind)
    : TPr_CustomDateTime_Short(aSourceProperty, aParent, aKind, ClockNowWithoutMSec()) {}

const TPr_CustomDateTime* TPr_DateTime_Short::MatchingSource() const {
  return SourceProperty() ? &dynamic_cast<const TPr_DateTime&>(*SourceProperty()) : nullptr;
}

double TPr_DateTime_Short::ClockDefault(const TPr_CustomDateTime& aSource) const {
  // The source's kind decides how much of the clock is used: 1 the day alone, 2 the time of day
  // alone, anything else both without milliseconds.
  switch (aSource.MessageKind()) {
    case 1: return ClockToday();
    case 2: return DayFraction(UniClock().Now());
    default: return ClockNowWithoutMSec();
  }
}

std::u16string TPr_DateTime_Short::GetValueAsString() const { return ReportValueText(PointInTimeText(3, FValue)); }

bool TPr_DateTime_Short::AssignValue(const TCustomPropertyObject* aSource) {
  TPropertyKind kind{};
  const TPointInTimeSource* source = PointInTimeOf(aSource, kind);
  if (!source) return false;
  // No kind is turned away and nothing is cut, unlike in the short date and the short time.
  SetValue_DateTime(source->PointInTime());
  return true;
}

}  // namespace korvant
