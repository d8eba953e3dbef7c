#pragma once
// The date, time and date-time kinds. Values are day counts since 30 December 1899 (the integer
// part the day, the fraction the time of day). They belong to the number branch and follow its
// limit rules, but their warnings show dates and times, their short values can default to the
// clock, and a full date-time checks a plain set only while it holds a date difference.

#include <cstdint>
#include <string>

#include "uniobject/PropertyNumberKinds.h"

namespace korvant {

// The clock the kinds read at creation and for clock defaults. Process-wide, replaced in tests.
class TUniClock {
 public:
  virtual ~TUniClock() = default;
  // The current local date and time as a day count.
  virtual double Now() const = 0;
};
const TUniClock& UniClock();
// Installs a clock for its lifetime; the former one comes back afterwards.
class TUniClockScope {
 public:
  explicit TUniClockScope(const TUniClock& aClock);
  ~TUniClockScope();
  TUniClockScope(const TUniClockScope&) = delete;
  TUniClockScope& operator=(const TUniClockScope&) = delete;

 private:
  const TUniClock* FSaved;
};
// Today as whole days, the time of day and the date-time, both without their milliseconds.
double ClockToday();
double ClockTimeWithoutMSec();
double ClockNowWithoutMSec();

// The text of a point in time of the value kind (1 date, 2 time, 3 or any other date and time);
// values outside the years 1 to 9999 or not finite show the number.
std::u16string PointInTimeText(int aValueKind, double aValue);

// What every point-in-time kind offers a value transfer, full or short.
class TPointInTimeSource {
 public:
  virtual ~TPointInTimeSource() = default;
  virtual double PointInTime() const = 0;
};

class TPr_CustomDateTime : public TPr_CustomNum, public TPointInTimeSource {
 public:
  double MinValue() const { return FMinValue; }
  double MaxValue() const { return FMaxValue; }
  bool SetMinValue(double aValue);
  bool SetMaxValue(double aValue);
  // True when all three were stored; the value is checked against the new limits.
  bool SetAllValues(double aNewValue, double aNewMinValue, double aNewMaxValue);
  double PointInTime() const override { return FValue; }
  void GetLimitAmounts(double& aMin, double& aMax) const override {
    aMin = FMinValue;
    aMax = FMaxValue;
  }
  // How the warnings write the numbers: 1 date, 2 time, 3 date and time, other three decimals.
  virtual int MessageKind() const = 0;

  int GetSaveSize() const override { return TPr_CustomNum::GetSaveSize() + 24; }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 protected:
  TPr_CustomDateTime(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent, TPropertyKind aKind,
                     double aValue, double aMin, double aMax)
      : TPr_CustomNum(aID, aName, aParent, aKind), FValue(aValue), FMinValue(aMin), FMaxValue(aMax) {}
  // Both limit checks, then store and mark changed.
  bool SetCheckedValue(double aValue);
  void StoreValue(double aValue);
  // Value and limits through SetAllValues, then unit, format and the property part.
  void AssignPointInTime(const TPr_CustomDateTime& aSource);

  double FValue;
  double FMinValue;
  double FMaxValue;
};

class TPr_Date final : public TPr_CustomDateTime {
 public:
  TPr_Date(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent);
  double Value_Date() const { return FValue; }
  // Not cut to whole days.
  bool SetValue_Date(double aValue) { return SetCheckedValue(aValue); }
  int MessageKind() const override { return 1; }
  std::u16string GetValueAsString() const override;
  bool AssignValue(const TCustomPropertyObject* aSource) override;
  void Assign(const TPropertyObject& aSource) override;
};

class TPr_Time final : public TPr_CustomDateTime {
 public:
  TPr_Time(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent);
  double Value_Time() const { return FValue; }
  bool SetValue_Time(double aValue) { return SetCheckedValue(aValue); }
  int MessageKind() const override { return 2; }
  std::u16string GetValueAsString() const override;
  bool AssignValue(const TCustomPropertyObject* aSource) override;
  void Assign(const TPropertyObject& aSource) override;
};

// DateTimeTyp: 1 date, 2 time, 3 date and time, 4 date difference (0 to 50000 days).
class TPr_DateTime final : public TPr_CustomDateTime {
 public:
  TPr_DateTime(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent);
  double Value_DateTime() const { return FValue; }
  // Checked only while the type is 4.
  bool SetValue_DateTime(double aValue);
  std::uint8_t DateTimeTyp() const { return FDateTimeTyp; }
  // From 0 to 4 the date-difference start values come first; no change mark.
  void SetDateTimeTyp(std::uint8_t aValue);
  void SetStartValuesDateTime();
  void SetStartValuesDateDiff();
  int MessageKind() const override { return FDateTimeTyp; }
  std::u16string GetValueAsString() const override;
  bool AssignValue(const TCustomPropertyObject* aSource) override;
  void Assign(const TPropertyObject& aSource) override;
  int GetSaveSize() const override { return TPr_CustomDateTime::GetSaveSize() + 1; }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 private:
  std::uint8_t FDateTimeTyp = 0;
};

class TPr_CustomDateTime_Short : public TPr_CustomNum_Short, public TPointInTimeSource {
 public:
  double PointInTime() const override { return FValue; }
  // Bit 3 of the source's status selects the clock over the source's value; no change mark.
  void SetStandardValue() override;
  int CompareValue(const TCustomPropertyObject* aValueToCompare) const override;
  void Assign(const TPropertyObject_Short& aSource) override;
  int GetSaveSize() const override { return TPr_CustomNum_Short::GetSaveSize() + 8; }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 protected:
  TPr_CustomDateTime_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent, TPropertyKind aKind,
                           double aValue)
      : TPr_CustomNum_Short(aSourceProperty, aParent, aKind), FValue(aValue) {}
  // The source of the matching full class (a type error otherwise), nullptr without a source.
  virtual const TPr_CustomDateTime* MatchingSource() const = 0;
  // The clock's value for the default, and its last adjustment after the limits.
  virtual double ClockDefault(const TPr_CustomDateTime& aSource) const = 0;
  virtual double FinishClockDefault(double aValue, const TPr_CustomDateTime&) const { return aValue; }
  bool SetCheckedValue(double aValue);

  double FValue;
};

class TPr_Date_Short final : public TPr_CustomDateTime_Short {
 public:
  TPr_Date_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent,
                 TPropertyKind aKind = TPropertyKind::pkDate);
  double Value_Date() const { return FValue; }
  bool SetValue_Date(double aValue) { return SetCheckedValue(aValue); }
  std::u16string GetValueAsString() const override;
  bool AssignValue(const TCustomPropertyObject* aSource) override;

 protected:
  const TPr_CustomDateTime* MatchingSource() const override;
  double ClockDefault(const TPr_CustomDateTime&) const override { return ClockToday(); }
};

class TPr_Time_Short final : public TPr_CustomDateTime_Short {
 public:
  TPr_Time_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent,
                 TPropertyKind aKind = TPropertyKind::pkTime);
  double Value_Time() const { return FValue; }
  bool SetValue_Time(double aValue) { return SetCheckedValue(aValue); }
  std::u16string GetValueAsString() const override;
  bool AssignValue(const TCustomPropertyObject* aSource) override;

 protected:
  const TPr_CustomDateTime* MatchingSource() const override;
  double ClockDefault(const TPr_CustomDateTime&) const override;
  double FinishClockDefault(double aValue, const TPr_CustomDateTime&) const override;
};

class TPr_DateTime_Short final : public TPr_CustomDateTime_Short {
 public:
  TPr_DateTime_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent,
                     TPropertyKind aKind = TPropertyKind::pkDateTime);
  double Value_DateTime() const { return FValue; }
  // Checked against the source's limits whatever the source's type.
  bool SetValue_DateTime(double aValue) { return SetCheckedValue(aValue); }
  std::u16string GetValueAsString() const override;
  bool AssignValue(const TCustomPropertyObject* aSource) override;

 protected:
  const TPr_CustomDateTime* MatchingSource() const override;
  double ClockDefault(const TPr_CustomDateTime& aSource) const override;
};

}  // namespace korvant
