/*
 * Holds numbers and truth values as streamable properties in two forms: a full property, whose
 * number carries its own minimum and maximum, and a short value, which stores the value alone and
 * looks to its source property for limits and default. The storage logic sits in templates over a
 * storage type and a policy; the policy turns the stored form into the double that the checks
 * compare and writes and reads it. Calls with a foreign number type are first converted to the
 * storage type, then go through the same checked setters as native calls, and finally compare the
 * stored result with the argument. Streams hold the base class data first, so saving and loading
 * must keep one order at each level and GetSaveSize must grow with them.
 */
#pragma once
// The number kinds (byte, small and long integers, cardinal, single, double, money) and the
// truth-value kinds (boolean, condition) of the full property. Values and limits go through the
// framework's minimum and maximum checks; the conversion setters answer whether the stored number
// equals the argument exactly.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyObject.h"

namespace korvant {

// Sources of a value transfer between kinds, full or short.
class TIntegerValueSource {
 public:
  virtual ~TIntegerValueSource() = default;
  // The result is a signed 32-bit number, which holds each byte, small and long integer. Cardinals
  // do not implement this interface, since their top value 4294967295 would not fit.
  virtual std::int32_t GetValueAsInteger() const = 0;
};
class TRealValueSource {
 public:
  virtual ~TRealValueSource() = default;
  // For money this is the amount in currency units, not the stored count, so a transfer between
  // real kinds works on comparable numbers.
  virtual double GetValueAsDouble() const = 0;
};
class TTruthValueSource {
 public:
  virtual ~TTruthValueSource() = default;
  // Shared by the boolean and condition kinds, full and short, so that a reader needs no knowledge
  // of which of them it holds.
  virtual bool TruthValue() const = 0;
};

// Reports a refused limit as an error while the framework's warnings are on.
void ReportLimitRefusal(const char* aText);
// Tells the user that the new minimum is above the current value and that the value has to be
// changed first. SetMinValue reports it before it returns false.
inline constexpr const char* cMinAboveValueText =
    "Der neue Minimalwert ist größer als der aktuelle Wert. Bitte ändern Sie zuerst den aktuellen Wert, bevor der "
    "Minimalwert auf den gewünschten Wert gesetzt werden kann.";
// The second sentence speaks of the minimum: that is the text the users know.
inline constexpr const char* cMaxBelowValueText =
    "Der neue Maximalwert ist kleiner als der aktuelle Wert. Bitte ändern Sie zuerst den aktuellen Wert, bevor der "
    "Minimalwert auf den gewünschten Wert gesetzt werden kann.";
// Used by SetAll alone, where both limits are new and are compared with each other rather than
// with the current value.
inline constexpr const char* cMaxBelowMinText = "Der neue Maximalwert ist kleiner als der neue Minimalwert!";

// Common base of the numeric full properties. It adds two 32-bit definition numbers, for unit and
// format, and leaves the number and its limits to the template below, because their storage type
// differs by kind.
class TPr_CustomNum : public TPropertyObject {
 public:
  std::int32_t UnitDefID() const { return FUnitDefID; }
  void SetUnitDefID(std::int32_t aValue);
  std::int32_t FormatDef() const { return FFormatDef; }
  void SetFormatDef(std::int32_t aValue);
  // Zero, the initial value, does not count as negative, so a new property answers false.
  bool HasProperty_NegativeUnitID() const override { return FUnitDefID < 0; }
  // The limits as the checks compare them (money as amounts), for the short values it defines.
  virtual void GetLimitAmounts(double& aMin, double& aMax) const = 0;

  // The 8 bytes are the two 32-bit definition fields. A field added to the stream has to be added
  // to this sum as well.
  int GetSaveSize() const override { return TPropertyObject::GetSaveSize() + 8; }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 protected:
  using TPropertyObject::TPropertyObject;
  // Copies the fields directly instead of through the setters. The template's Assign calls it
  // after the numbers have been taken over.
  void CopyNumDefinition(const TPr_CustomNum& aSource) {
    FUnitDefID = aSource.FUnitDefID;
    FFormatDef = aSource.FFormatDef;
  }

 private:
  std::int32_t FUnitDefID = 0;
  std::int32_t FFormatDef = 0;
};

// Value, minimum and maximum of one storage type. Policy::Amount gives the number the checks
// compare (money: the count divided by 10000).
template <class Base, class T, class Policy>
class TPr_NumberOf : public Base {
 public:
  // These three return the storage form, which for money is the count of 1/10000; GetLimitAmounts
  // and the double getters give amounts instead.
  T Value() const { return FValue; }
  T MinValue() const { return FMinValue; }
  T MaxValue() const { return FMaxValue; }

  // Checked against both limits; a refused value changes nothing.
  bool SetValue(T aValue) {
    // Both checks run before the first assignment, so a refusal leaves the number and the change
    // mark as they were. The policy turns both sides into amounts, which keeps the comparison in
    // one unit.
    if (!CheckMinValue(0, Policy::Amount(aValue), Policy::Amount(FMinValue))) return false;
    if (!CheckMaxValue(0, Policy::Amount(aValue), Policy::Amount(FMaxValue))) return false;
    FValue = aValue;
    // The base class depends on a template parameter, so the member is found only through this->.
    this->SetStatus_Changed(true);
    return true;
  }
  // Compares the new minimum with the current value, not with the maximum; as long as the value
  // lies within its limits, the order of the limits follows from that. With value 5 in 0 to 10,
  // moving the range to 20 to 30 therefore needs steps in order: maximum 30, then value 20, then
  // minimum 20. SetAll does it in one call.
  bool SetMinValue(T aValue) {
    if (Policy::Amount(aValue) > Policy::Amount(FValue)) {
      ReportLimitRefusal(cMinAboveValueText);
      return false;
    }
    FMinValue = aValue;
    this->SetStatus_Changed(true);
    return true;
  }
  bool SetMaxValue(T aValue) {
    // A maximum equal to the current value is accepted: with value 5 the new maximum 5 passes and
    // 4 is refused.
    if (Policy::Amount(aValue) < Policy::Amount(FValue)) {
      ReportLimitRefusal(cMaxBelowValueText);
      return false;
    }
    FMaxValue = aValue;
    this->SetStatus_Changed(true);
    return true;
  }
  // The domain test of the set-all routines lies with the callers.
  bool SetAll(T aValue, T aMin, T aMax) {
    // The limits are compared first, because the value tests below mean little for a reversed
    // range. Equal limits pass and then leave exactly one permitted value.
    if (Policy::Amount(aMax) < Policy::Amount(aMin)) {
      ReportLimitRefusal(cMaxBelowMinText);
      return false;
    }
    if (!CheckMinValue(0, Policy::Amount(aValue), Policy::Amount(aMin))) return false;
    if (!CheckMaxValue(0, Policy::Amount(aValue), Policy::Amount(aMax))) return false;
    // Reached only when all three numbers fit together, so a refusal cannot leave a new value
    // beside old limits.
    FValue = aValue;
    FMinValue = aMin;
    FMaxValue = aMax;
    this->SetStatus_Changed(true);
    return true;
  }

  // Gives the short values, which know only the numeric base class, a common unit for the test
  // against their source. Money limits arrive divided by 10000, as the short value's own amount
  // does.
  void GetLimitAmounts(double& aMin, double& aMax) const override {
    aMin = Policy::Amount(FMinValue);
    aMax = Policy::Amount(FMaxValue);
  }

  // Three numbers of the storage type follow the base data: 3 bytes for a byte property, 12 for a
  // long integer, 24 for money. The policy must write exactly sizeof(T) bytes per number for this
  // sum to hold.
  int GetSaveSize() const override { return Base::GetSaveSize() + 3 * static_cast<int>(sizeof(T)); }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override {
    Base::SaveTo_Stream(aStream, aVersion);
    // The order is value, minimum, maximum, and LoadFrom_Stream reads in the same order. Changing
    // one side alone would swap the numbers without any error.
    for (T v : {FValue, FMinValue, FMaxValue}) Policy::Write(aStream, v);
  }
  // Stored as read: no checks, no change mark.
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override {
    // The base part comes first, as in saving. Going through the setters here would test the
    // stored value against the limits the object happened to have before loading.
    Base::LoadFrom_Stream(aStream, aVersion);
    FValue = Policy::Read(aStream);
    FMinValue = Policy::Read(aStream);
    FMaxValue = Policy::Read(aStream);
  }
  // Only from the same class; another class is a type error before anything changes.
  void Assign(const TPropertyObject& aSource) override {
    // The cast to a reference throws std::bad_cast when the source is of another kind.
    const auto& source = dynamic_cast<const TPr_NumberOf&>(aSource);
    // Assigning an object to itself ends here, without a change mark and without the base class's
    // Assign.
    if (&source == this) return;
    // Value and limits go over in one step, since a value valid in the source may lie outside the
    // limits this object still has.
    SetAll(source.FValue, source.FMinValue, source.FMaxValue);
    this->CopyNumDefinition(source);
    TPropertyObject::Assign(source);
  }

 protected:
  // Only the limits are passed in; the value starts at zero and is not checked here. A derived
  // class must therefore choose limits that include zero, as all the kinds below do.
  TPr_NumberOf(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent, TPropertyKind aKind, T aMin,
               T aMax)
      : Base(aID, aName, aParent, aKind), FMinValue(aMin), FMaxValue(aMax) {}

  T FValue{};
  T FMinValue{};
  T FMaxValue{};
};

// Policy of the whole-number kinds. Amounts are exact, because a double represents every integer
// of up to 32 bits without rounding.
template <class T>
struct TIntegerNumberPolicy {
  static double Amount(T aValue) { return static_cast<double>(aValue); }
  static void Write(TUniMemoryStream& aStream, T aValue);
  static T Read(TUniMemoryStream& aStream);
  // The 64-bit argument can hold the limits of every storage type used here, including unsigned 32
  // bits, so the comparison stays signed. For a byte, 255 fits, while 256 and -1 do not.
  static bool Fits(std::int64_t aValue) {
    return aValue >= std::numeric_limits<T>::min() && aValue <= std::numeric_limits<T>::max();
  }
};

// Lets callers handle byte, small and long integers through 32-bit numbers without knowing the
// storage type. The functions that depend on it stay pure here and are filled in by TPr_IntegerOf.
class TPr_CustomNumInteger : public TPr_CustomNum, public TIntegerValueSource {
 public:
  using TPropertyObject::GetValueAsDouble;
  virtual bool SetValueWithInteger(std::int32_t aNewValue) = 0;
  virtual std::int32_t GetMaxValueAsInteger() const = 0;
  virtual bool SetMaxValueWithInteger(std::int32_t aNewMaxValue) = 0;
  virtual std::int32_t GetMinValueAsInteger() const = 0;
  virtual bool SetMinValueWithInteger(std::int32_t aNewMinValue) = 0;
  virtual bool SetAllValuesWithInteger(std::int32_t aNewValue, std::int32_t aNewMinValue,
                                       std::int32_t aNewMaxValue) = 0;

  double GetValueAsDouble(bool& aSuccess) const override;
  double GetMinValueAsDouble(bool& aSuccess) const override;
  double GetMaxValueAsDouble(bool& aSuccess) const override;
  std::u16string GetValueAsString() const override;
  // Takes the integer of any integer kind through SetValueWithInteger; true also when refused.
  bool AssignValue(const TCustomPropertyObject* aSource) override;

 protected:
  using TPr_CustomNum::TPr_CustomNum;
};

// Byte, SmallInt and LongInt: the integer operations over one storage type.
template <class T>
class TPr_IntegerOf : public TPr_NumberOf<TPr_CustomNumInteger, T, TIntegerNumberPolicy<T>> {
  using Number = TPr_NumberOf<TPr_CustomNumInteger, T, TIntegerNumberPolicy<T>>;
  using Policy = TIntegerNumberPolicy<T>;

 public:
  std::int32_t GetValueAsInteger() const override { return this->FValue; }
  std::int32_t GetMinValueAsInteger() const override { return this->FMinValue; }
  std::int32_t GetMaxValueAsInteger() const override { return this->FMaxValue; }
  bool SetValueWithInteger(std::int32_t aNewValue) override {
    // The range test has to come before the cast, which would otherwise wrap: 300 cast to a byte
    // would become 44 and could then pass the limits.
    if (!Policy::Fits(aNewValue)) return false;
    this->SetValue(static_cast<T>(aNewValue));
    // The answer comes from the stored number, not from SetValue. With limits 0 to 100 and 7
    // stored, 120 fits a byte but is refused, 7 differs from 120, and the result is false.
    return this->FValue == aNewValue;
  }
  bool SetMinValueWithInteger(std::int32_t aNewMinValue) override {
    // A number outside the storage type returns false silently; the German message appears only
    // for one that fits but lies above the current value.
    if (!Policy::Fits(aNewMinValue)) return false;
    this->SetMinValue(static_cast<T>(aNewMinValue));
    return this->FMinValue == aNewMinValue;
  }
  bool SetMaxValueWithInteger(std::int32_t aNewMaxValue) override {
    if (!Policy::Fits(aNewMaxValue)) return false;
    this->SetMaxValue(static_cast<T>(aNewMaxValue));
    return this->FMaxValue == aNewMaxValue;
  }
  bool SetAllValuesWithInteger(std::int32_t aNewValue, std::int32_t aNewMinValue, std::int32_t aNewMaxValue) override {
    // All three numbers are tested before any is used, so one that does not fit leaves the whole
    // property unchanged. Unlike the single setters, the answer is SetAll's own result.
    if (!Policy::Fits(aNewValue) || !Policy::Fits(aNewMinValue) || !Policy::Fits(aNewMaxValue)) return false;
    return this->SetAll(static_cast<T>(aNewValue), static_cast<T>(aNewMinValue), static_cast<T>(aNewMaxValue));
  }

 protected:
  using Number::Number;
};

class TPr_Byte final : public TPr_IntegerOf<std::uint8_t> {
 public:
  // The default limits span the whole storage type, so until they are narrowed no byte is refused.
  TPr_Byte(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
      : TPr_IntegerOf(aID, aName, aParent, TPropertyKind::pkByte, 0, 255) {}
  std::uint8_t Value_Byte() const { return Value(); }
  bool SetValue_Byte(std::uint8_t aValue) { return SetValue(aValue); }
};

class TPr_SmallInt final : public TPr_IntegerOf<std::int16_t> {
 public:
  TPr_SmallInt(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
      : TPr_IntegerOf(aID, aName, aParent, TPropertyKind::pkSmallInt, -32768, 32767) {}
  std::int16_t Value_SmallInt() const { return Value(); }
  bool SetValue_SmallInt(std::int16_t aValue) { return SetValue(aValue); }
};

class TPr_LongInt final : public TPr_IntegerOf<std::int32_t> {
 public:
  // The default minimum is one above the type's smallest number.
  TPr_LongInt(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
      : TPr_IntegerOf(aID, aName, aParent, TPropertyKind::pkLongInt, -2147483647, 2147483647) {}
  std::int32_t Value_LongInt() const { return Value(); }
  // Under the default limits -2147483648 is refused although the type can hold it. It becomes
  // permitted once SetMinValue has lowered the minimum to that number.
  bool SetValue_LongInt(std::int32_t aValue) { return SetValue(aValue); }
};

// Unsigned 32-bit numbers: no integer access and no transfer between kinds.
class TPr_Cardinal final : public TPr_NumberOf<TPr_CustomNum, std::uint32_t, TIntegerNumberPolicy<std::uint32_t>> {
 public:
  // The base is TPr_CustomNum itself, so the 32-bit integer functions do not exist for this kind;
  // the upper limit 4294967295 is beyond a signed 32-bit number.
  TPr_Cardinal(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
      : TPr_NumberOf(aID, aName, aParent, TPropertyKind::pkCardinal, 0, 4294967295u) {}
  std::uint32_t Value_Cardinal() const { return Value(); }
  bool SetValue_Cardinal(std::uint32_t aValue) { return SetValue(aValue); }
  bool SetAllValues(std::uint32_t aNewValue, std::uint32_t aNewMinValue, std::uint32_t aNewMaxValue) {
    return SetAll(aNewValue, aNewMinValue, aNewMaxValue);
  }
  std::u16string GetValueAsString() const override;
};

// Counterpart of the integer base for single, double and money, with double as the common number.
// Each getter exists twice: the plain one is filled in by TPr_RealOf, the one with a success flag
// is implemented once for all three kinds.
class TPr_CustomNumReal : public TPr_CustomNum, public TRealValueSource {
 public:
  double GetValueAsDouble() const override = 0;
  double GetValueAsDouble(bool& aSuccess) const override;
  virtual bool SetValueWithDouble(double aNewValue) = 0;
  virtual double GetMaxValueAsDouble() const = 0;
  double GetMaxValueAsDouble(bool& aSuccess) const override;
  virtual bool SetMaxValueWithDouble(double aNewMaxValue) = 0;
  virtual double GetMinValueAsDouble() const = 0;
  double GetMinValueAsDouble(bool& aSuccess) const override;
  virtual bool SetMinValueWithDouble(double aNewMinValue) = 0;
  virtual bool SetAllValuesWithDouble(double aNewValue, double aNewMinValue, double aNewMaxValue) = 0;

  std::u16string GetValueAsString() const override;
  // Takes a real or integer kind's number through SetValueWithDouble; true also when refused.
  bool AssignValue(const TCustomPropertyObject* aSource) override;

 protected:
  using TPr_CustomNum::TPr_CustomNum;
};

struct TSingleNumberPolicy {
  static double Amount(float aValue) { return aValue; }
  static void Write(TUniMemoryStream& aStream, float aValue) { aStream.WriteSingle(aValue); }
  static float Read(TUniMemoryStream& aStream) { return aStream.ReadSingle(); }
  // An empty result means that the number has no storage form. The setters then return false
  // before they touch the property.
  static std::optional<float> Convert(double aValue);
  // Compares as double, so rounding to single shows. 0.5 is exact and matches; 0.1 has no exact
  // single, so the answer for it is false even when the rounded number has been stored.
  static bool Matches(float aStored, double aValue) { return static_cast<double>(aStored) == aValue; }
};
struct TDoubleNumberPolicy {
  static double Amount(double aValue) { return aValue; }
  static void Write(TUniMemoryStream& aStream, double aValue) { aStream.WriteDouble(aValue); }
  static double Read(TUniMemoryStream& aStream) { return aStream.ReadDouble(); }
  // Nothing to convert, so a result is present for every argument and a refusal can come only from
  // the limit checks.
  static std::optional<double> Convert(double aValue) { return aValue; }
  static bool Matches(double aStored, double aValue) { return aStored == aValue; }
};
// Money: a 64-bit count of 1/10000 of the currency unit.
struct TMoneyNumberPolicy {
  // A count of 12345 gives the amount 1.2345.
  static double Amount(std::int64_t aCount) { return static_cast<double>(aCount) / 10000.0; }
  static void Write(TUniMemoryStream& aStream, std::int64_t aValue) { aStream.WriteInt64(aValue); }
  static std::int64_t Read(TUniMemoryStream& aStream) { return aStream.ReadInt64(); }
  // × 10000, halves to even; nothing outside the currency range or beyond the 64-bit counts.
  static std::optional<std::int64_t> Convert(double aValue);
  // Scales the argument up rather than the count down, so the comparison is made in counts. 1.5
  // gives 15000 and matches; 1.23456 gives 12345.6, which no whole count equals, so the answer is
  // false although 12346 may have been stored.
  static bool Matches(std::int64_t aStored, double aValue) { return static_cast<double>(aStored) == aValue * 10000.0; }
};

template <class T, class Policy>
class TPr_RealOf : public TPr_NumberOf<TPr_CustomNumReal, T, Policy> {
  using Number = TPr_NumberOf<TPr_CustomNumReal, T, Policy>;

 public:
  using TPr_CustomNumReal::GetMaxValueAsDouble;
  using TPr_CustomNumReal::GetMinValueAsDouble;
  using TPr_CustomNumReal::GetValueAsDouble;
  // Declaring the plain getters here would hide the versions with a success flag; the using
  // declarations above keep both callable.
  double GetValueAsDouble() const override { return Policy::Amount(this->FValue); }
  double GetMinValueAsDouble() const override { return Policy::Amount(this->FMinValue); }
  double GetMaxValueAsDouble() const override { return Policy::Amount(this->FMaxValue); }
  bool SetValueWithDouble(double aNewValue) override {
    const std::optional<T> value = Policy::Convert(aNewValue);
    // No storage form means no change and no check. Past this point the limits are tested with the
    // converted number, not with the argument.
    if (!value) return false;
    this->SetValue(*value);
    // False can thus mean two things: the number was refused and the old one stands, or it was
    // stored after rounding. A caller that must tell them apart has to read the value back.
    return Policy::Matches(this->FValue, aNewValue);
  }
  bool SetMinValueWithDouble(double aNewMinValue) override {
    const std::optional<T> value = Policy::Convert(aNewMinValue);
    if (!value) return false;
    this->SetMinValue(*value);
    // When SetMinValue refuses, the old minimum is still stored and is what gets compared here.
    return Policy::Matches(this->FMinValue, aNewMinValue);
  }
  bool SetMaxValueWithDouble(double aNewMaxValue) override {
    const std::optional<T> value = Policy::Convert(aNewMaxValue);
    if (!value) return false;
    this->SetMaxValue(*value);
    return Policy::Matches(this->FMaxValue, aNewMaxValue);
  }
  bool SetAllValuesWithDouble(double aNewValue, double aNewMinValue, double aNewMaxValue) override {
    const std::optional<T> value = Policy::Convert(aNewValue);
    const std::optional<T> minValue = Policy::Convert(aNewMinValue);
    const std::optional<T> maxValue = Policy::Convert(aNewMaxValue);
    // All three conversions must succeed before anything is set. The result is SetAll's, so true
    // says that the numbers were accepted, not that they were stored without rounding.
    if (!value || !minValue || !maxValue) return false;
    return this->SetAll(*value, *minValue, *maxValue);
  }

 protected:
  using Number::Number;
};

class TPr_Single final : public TPr_RealOf<float, TSingleNumberPolicy> {
 public:
  // The limits are the singles nearest to -3.3E37 and 3.4E37.
  TPr_Single(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
      : TPr_RealOf(aID, aName, aParent, TPropertyKind::pkSingle, -3.3E37f, 3.4E37f) {}
  float Value_Single() const { return Value(); }
  // Under the default limits 1.0E38 is refused although a single can hold it.
  bool SetValue_Single(float aValue) { return SetValue(aValue); }
};

class TPr_Double final : public TPr_RealOf<double, TDoubleNumberPolicy> {
 public:
  // The default limits lie inside the range of the type and are not symmetrical: the lower one is
  // -1.6E307, the upper one 1.7E307.
  TPr_Double(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
      : TPr_RealOf(aID, aName, aParent, TPropertyKind::pkDouble, -1.6E307, 1.7E307) {}
  double Value_Double() const { return Value(); }
  bool SetValue_Double(double aValue) { return SetValue(aValue); }
};

class TPr_Money final : public TPr_RealOf<std::int64_t, TMoneyNumberPolicy> {
 public:
  // The limits are counts, not amounts: 9.1E18 counts are 910,000,000,000,000 currency units,
  // slightly inside the range of a signed 64-bit number.
  TPr_Money(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
      : TPr_RealOf(aID, aName, aParent, TPropertyKind::pkMoney, -9'100'000'000'000'000'000LL,
                   9'100'000'000'000'000'000LL) {}
  // The count of 1/10000.
  std::int64_t Value_Money() const { return Value(); }
  // Takes the count, so 15000 stores 1.50. An amount belongs in SetValueWithDouble, which scales
  // it.
  bool SetValue_Money(std::int64_t aCount) { return SetValue(aCount); }
};

// Has no limits, unit or format, so it derives from the general property directly and its setter
// returns no answer.
class TPr_Boolean final : public TPropertyObject, public TTruthValueSource {
 public:
  TPr_Boolean(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
      : TPropertyObject(aID, aName, aParent, TPropertyKind::pkBoolean) {}
  bool Value_Boolean() const { return FValue; }
  void SetValue_Boolean(bool aValue);
  bool TruthValue() const override { return FValue; }

  std::u16string GetValueAsString() const override;
  bool AssignValue(const TCustomPropertyObject* aSource) override;
  void Assign(const TPropertyObject& aSource) override;
  // The truth value takes one byte in the stream.
  int GetSaveSize() const override { return TPropertyObject::GetSaveSize() + 1; }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 private:
  bool FValue = false;
};

// A truth value with two further numbers of its own, a type and a format, which are streamed with
// it.
class TPr_Condition final : public TPropertyObject, public TTruthValueSource {
 public:
  TPr_Condition(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
      : TPropertyObject(aID, aName, aParent, TPropertyKind::pkCondition) {}
  bool Value_Condition() const { return FConditionValue; }
  void SetValue_Condition(bool aValue);
  std::uint8_t ConditionTyp() const { return FConditionTyp; }
  void SetConditionTyp(std::uint8_t aValue);
  std::int32_t ConditionFormat() const { return FConditionFormat; }
  void SetConditionFormat(std::int32_t aValue);
  bool TruthValue() const override { return FConditionValue; }

  std::u16string GetValueAsString() const override;
  bool AssignValue(const TCustomPropertyObject* aSource) override;
  void Assign(const TPropertyObject& aSource) override;
  // One byte for the truth value, one for the type and four for the format.
  int GetSaveSize() const override { return TPropertyObject::GetSaveSize() + 6; }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 private:
  bool FConditionValue = false;
  // A new condition starts with type 1, not 0.
  std::uint8_t FConditionTyp = 1;
  std::int32_t FConditionFormat = 0;
};

// ----- Short values ---------------------------------------------------------------------------------

class TPr_CustomNum_Short : public TPropertyObject_Short {
 public:
  // Whether new values are tested against the source property's limits; not streamed, no mark.
  bool ValueTest_BySourceProperty() const { return FValueTest_BySourceProperty; }
  void SetValueTest_BySourceProperty(bool aValue) { FValueTest_BySourceProperty = aValue; }

 protected:
  using TPropertyObject_Short::TPropertyObject_Short;
  // The minimum and maximum checks against the source's limits, when the test is on and a number
  // source is set.
  bool PassesSourceLimits(double aAmount) const;

 private:
  // On from the start, so a short value obeys its source's limits unless a caller switches the
  // test off. As the switch is not streamed, a newly created object that is then loaded has it on
  // again.
  bool FValueTest_BySourceProperty = true;
};

// Integer short values have a value setter but no limit setters, because the limits belong to the
// source property.
class TPr_CustomNumInteger_Short : public TPr_CustomNum_Short, public TIntegerValueSource {
 public:
  virtual bool SetValueWithInteger(std::int32_t aNewValue) = 0;
  double GetValueAsDouble(bool& aSuccess) const override;
  std::u16string GetValueAsString() const override;
  bool AssignValue(const TCustomPropertyObject* aSource) override;

 protected:
  using TPr_CustomNum_Short::TPr_CustomNum_Short;
};

// Real short values follow the same pattern: the plain getter and the setter depend on the storage
// type and stay pure, while text, flag getter and transfer are implemented once.
class TPr_CustomNumReal_Short : public TPr_CustomNum_Short, public TRealValueSource {
 public:
  double GetValueAsDouble() const override = 0;
  double GetValueAsDouble(bool& aSuccess) const override;
  virtual bool SetValueWithDouble(double aNewValue) = 0;
  std::u16string GetValueAsString() const override;
  bool AssignValue(const TCustomPropertyObject* aSource) override;

 protected:
  using TPr_CustomNum_Short::TPr_CustomNum_Short;
};

// The value of one storage type; Full is the class that defines it (for the default value).
template <class Base, class T, class Policy, class Full>
class TPr_ShortNumberOf : public Base {
 public:
  T Value() const { return FValue; }
  // Tested against the source's limits while ValueTest_BySourceProperty is on; stored bit for bit.
  bool SetValue(T aValue) {
    // The amount is passed on, not the stored form, because the source delivers its limits as
    // amounts too. A refusal returns before the value or the change mark is touched.
    if (!this->PassesSourceLimits(Policy::Amount(aValue))) return false;
    FValue = aValue;
    this->SetStatus_Changed(true);
    return true;
  }
  void SetStandardValue() override {
    // Takes the source's current value as the default, without a limit test and without setting
    // the change mark. With no source, or one of another class than Full, the cast gives null and
    // the value stays as it is.
    if (const auto* source = dynamic_cast<const Full*>(this->SourceProperty())) FValue = source->Value();
  }
  // Numbers of the same class within 1E-15 are equal; another class cannot be compared.
  int CompareValue(const TCustomPropertyObject* aValueToCompare) const override {
    const auto* other = dynamic_cast<const TPr_ShortNumberOf*>(aValueToCompare);
    // A null pointer ends here too, as the cast then gives null. Callers must treat -2 as "not
    // comparable" and not as "smaller".
    if (!other) return -2;
    return CompareDoubleValues(Policy::Amount(FValue), Policy::Amount(other->FValue));
  }
  void Assign(const TPropertyObject_Short& aSource) override {
    const auto& source = dynamic_cast<const TPr_ShortNumberOf&>(aSource);
    // The value is copied without testing it against this object's source limits. An object of
    // another class throws std::bad_cast in the line above, before anything has changed.
    FValue = source.FValue;
    TPropertyObject_Short::Assign(source);
  }
  // One number only, where the full property streams three: 8 bytes for money instead of 24.
  int GetSaveSize() const override { return Base::GetSaveSize() + static_cast<int>(sizeof(T)); }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override {
    Base::SaveTo_Stream(aStream, aVersion);
    Policy::Write(aStream, FValue);
  }
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override {
    Base::LoadFrom_Stream(aStream, aVersion);
    // Read past the limit test, so a value that lies outside the source's present limits still
    // loads.
    FValue = Policy::Read(aStream);
  }

 protected:
  using Base::Base;
  T FValue{};
};

template <class T, class Full>
class TPr_ShortIntegerOf : public TPr_ShortNumberOf<TPr_CustomNumInteger_Short, T, TIntegerNumberPolicy<T>, Full> {
  using Number = TPr_ShortNumberOf<TPr_CustomNumInteger_Short, T, TIntegerNumberPolicy<T>, Full>;

 public:
  std::int32_t GetValueAsInteger() const override { return this->FValue; }
  bool SetValueWithInteger(std::int32_t aNewValue) override {
    // This test holds even while the source test is off, because a number outside the storage type
    // would wrap in the cast.
    if (!TIntegerNumberPolicy<T>::Fits(aNewValue)) return false;
    this->SetValue(static_cast<T>(aNewValue));
    // With a byte source limited to 0 to 10 and 3 stored, 12 fits the type but fails the source's
    // limits; 3 remains and the answer is false.
    return this->FValue == aNewValue;
  }

 protected:
  using Number::Number;
};

template <class T, class Policy, class Full>
class TPr_ShortRealOf : public TPr_ShortNumberOf<TPr_CustomNumReal_Short, T, Policy, Full> {
  using Number = TPr_ShortNumberOf<TPr_CustomNumReal_Short, T, Policy, Full>;

 public:
  using TPr_CustomNumReal_Short::GetValueAsDouble;
  double GetValueAsDouble() const override { return Policy::Amount(this->FValue); }
  bool SetValueWithDouble(double aNewValue) override {
    const std::optional<T> value = Policy::Convert(aNewValue);
    if (!value) return false;
    this->SetValue(*value);
    // As in the full property, false covers both a refused number and one that was rounded when
    // stored.
    return Policy::Matches(this->FValue, aNewValue);
  }

 protected:
  using Number::Number;
};

class TPr_Byte_Short final : public TPr_ShortIntegerOf<std::uint8_t, TPr_Byte> {
 public:
  // The kind is a parameter with a default, whereas the full classes fix theirs. The source may be
  // any property, but only a TPr_Byte can supply the default value.
  TPr_Byte_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent, TPropertyKind aKind = TPropertyKind::pkByte)
      : TPr_ShortIntegerOf(aSourceProperty, aParent, aKind) {}
  std::uint8_t Value_Byte() const { return Value(); }
  bool SetValue_Byte(std::uint8_t aValue) { return SetValue(aValue); }
};

class TPr_SmallInt_Short final : public TPr_ShortIntegerOf<std::int16_t, TPr_SmallInt> {
 public:
  TPr_SmallInt_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent, TPropertyKind aKind = TPropertyKind::pkSmallInt)
      : TPr_ShortIntegerOf(aSourceProperty, aParent, aKind) {}
  std::int16_t Value_SmallInt() const { return Value(); }
  bool SetValue_SmallInt(std::int16_t aValue) { return SetValue(aValue); }
};

class TPr_LongInt_Short final : public TPr_ShortIntegerOf<std::int32_t, TPr_LongInt> {
 public:
  TPr_LongInt_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent, TPropertyKind aKind = TPropertyKind::pkLongInt)
      : TPr_ShortIntegerOf(aSourceProperty, aParent, aKind) {}
  std::int32_t Value_LongInt() const { return Value(); }
  // This class has no limits of its own: with the source test off, every 32-bit number is
  // accepted, including -2147483648.
  bool SetValue_LongInt(std::int32_t aValue) { return SetValue(aValue); }
};

class TPr_Single_Short final : public TPr_ShortRealOf<float, TSingleNumberPolicy, TPr_Single> {
 public:
  TPr_Single_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent, TPropertyKind aKind = TPropertyKind::pkSingle)
      : TPr_ShortRealOf(aSourceProperty, aParent, aKind) {}
  float Value_Single() const { return Value(); }
  bool SetValue_Single(float aValue) { return SetValue(aValue); }
};

class TPr_Double_Short final : public TPr_ShortRealOf<double, TDoubleNumberPolicy, TPr_Double> {
 public:
  TPr_Double_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent, TPropertyKind aKind = TPropertyKind::pkDouble)
      : TPr_ShortRealOf(aSourceProperty, aParent, aKind) {}
  double Value_Double() const { return Value(); }
  bool SetValue_Double(double aValue) { return SetValue(aValue); }
};

class TPr_Money_Short final : public TPr_ShortRealOf<std::int64_t, TMoneyNumberPolicy, TPr_Money> {
 public:
  TPr_Money_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent, TPropertyKind aKind = TPropertyKind::pkMoney)
      : TPr_ShortRealOf(aSourceProperty, aParent, aKind) {}
  std::int64_t Value_Money() const { return Value(); }
  // The argument is a count of 1/10000 here as well; the source test divides it before comparing.
  bool SetValue_Money(std::int64_t aValue) { return SetValue(aValue); }
};


// Unsigned 32-bit values: no integer access and no transfer between kinds.
class TPr_Cardinal_Short final
    : public TPr_ShortNumberOf<TPr_CustomNum_Short, std::uint32_t, TIntegerNumberPolicy<std::uint32_t>, TPr_Cardinal> {
 public:
  TPr_Cardinal_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent,
                     TPropertyKind aKind = TPropertyKind::pkCardinal)
      : TPr_ShortNumberOf(aSourceProperty, aParent, aKind) {}
  std::uint32_t Value_Cardinal() const { return Value(); }
  bool SetValue_Cardinal(std::uint32_t aValue) { return SetValue(aValue); }
  double GetValueAsDouble(bool& aSuccess) const override {
    // Success is certain, since a double represents every unsigned 32-bit number exactly.
    aSuccess = true;
    return FValue;
  }
  std::u16string GetValueAsString() const override;
};

// Derives from the general short value, not from the numeric one, as there are no limits to test a
// truth value against.
class TPr_Boolean_Short final : public TPropertyObject_Short, public TTruthValueSource {
 public:
  TPr_Boolean_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent,
                    TPropertyKind aKind = TPropertyKind::pkBoolean)
      : TPropertyObject_Short(aSourceProperty, aParent, aKind) {}
  bool Value_Boolean() const { return FValue; }
  void SetValue_Boolean(bool aValue);
  bool TruthValue() const override { return FValue; }
  void SetStandardValue() override;
  int CompareValue(const TCustomPropertyObject* aValueToCompare) const override;
  std::u16string GetValueAsString() const override;
  bool AssignValue(const TCustomPropertyObject* aSource) override;
  void Assign(const TPropertyObject_Short& aSource) override;
  int GetSaveSize() const override { return TPropertyObject_Short::GetSaveSize() + 1; }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 private:
  bool FValue = false;
};

// Keeps the truth value alone; the type and format numbers exist only in the full condition.
class TPr_Condition_Short final : public TPropertyObject_Short, public TTruthValueSource {
 public:
  TPr_Condition_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent,
                      TPropertyKind aKind = TPropertyKind::pkCondition)
      : TPropertyObject_Short(aSourceProperty, aParent, aKind) {}
  bool Value_Condition() const { return FConditionValue; }
  void SetValue_Condition(bool aValue);
  bool TruthValue() const override { return FConditionValue; }
  void SetStandardValue() override;
  int CompareValue(const TCustomPropertyObject* aValueToCompare) const override;
  std::u16string GetValueAsString() const override;
  bool AssignValue(const TCustomPropertyObject* aSource) override;
  void Assign(const TPropertyObject_Short& aSource) override;
  // One byte for the truth value, against six in the full condition, so the two stream forms
  // cannot be exchanged.
  int GetSaveSize() const override { return TPropertyObject_Short::GetSaveSize() + 1; }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 private:
  bool FConditionValue = false;
};

}  // namespace korvant
