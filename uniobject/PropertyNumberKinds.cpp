/*
 * Converts, prints, copies and stores number and truth values, both as full properties and as
 * short values that take default and limits from their source property. Values cross between kinds
 * through the integer, real and truth source interfaces: AssignValue asks the other object for one
 * of them and hands the result to its own setter. The setters written out here mark the value
 * changed, while Assign, the default and loading put the fields in place directly. Saving and
 * loading run the base class first and then the own fields, so each pair must keep the same order
 * and widths.
 */
#include "uniobject/PropertyNumberKinds.h"

#include <cmath>
#include <string>

#include "core/TextUtils.h"
#include "core/UnitFormat.h"

namespace korvant {

// Without UniListAskQuestions the refusal stays silent, and nothing tells the caller whether the
// text was shown.
void ReportLimitRefusal(const char* aText) {
  if (UniListSettings().UniListAskQuestions) ShowUniListError(aText);
}

// The width of T picks the record width: 1, 2 or otherwise 4 bytes. Signed values go out as the
// unsigned pattern of the same width, so a 16-bit -1 is written as 65535, and an unsigned 32-bit
// 4294967295 as -1. An 8-byte type would land in the last branch and lose its upper half.
template <class T>
void TIntegerNumberPolicy<T>::Write(TUniMemoryStream& aStream, T aValue) {
  if constexpr (sizeof(T) == 1)
    aStream.WriteByte(static_cast<std::uint8_t>(aValue));
  else if constexpr (sizeof(T) == 2)
    aStream.WriteWord(static_cast<std::uint16_t>(aValue));
  else
    aStream.WriteInt32(static_cast<std::int32_t>(aValue));
}

// Mirrors the branches of Write; the cast back to T restores the sign, so the word 65535 becomes
// -1 again for a 16-bit signed type.
template <class T>
T TIntegerNumberPolicy<T>::Read(TUniMemoryStream& aStream) {
  if constexpr (sizeof(T) == 1)
    return static_cast<T>(aStream.ReadByte());
  else if constexpr (sizeof(T) == 2)
    return static_cast<T>(aStream.ReadWord());
  else
    return static_cast<T>(aStream.ReadInt32());
}

// The bodies of Write and Read stand in this source file, so other files can link only against the
// types instantiated here. A policy for a further integer type needs its own line.
template struct TIntegerNumberPolicy<std::uint8_t>;
template struct TIntegerNumberPolicy<std::int16_t>;
template struct TIntegerNumberPolicy<std::int32_t>;
template struct TIntegerNumberPolicy<std::uint32_t>;

// The range test must come before the cast, because converting a double that float cannot
// represent is undefined. Within the range the value is rounded to single precision.
std::optional<float> TSingleNumberPolicy::Convert(double aValue) {
  if (!IsSingleRange(aValue)) return std::nullopt;
  return static_cast<float>(aValue);
}

// Gives the amount as a count of ten-thousandths, or nothing when it does not fit. 0.03125 times
// 10000 is 312.5 and becomes 312, while 0.09375 gives 937.5 and becomes 938. The second check is
// written as a negation so that NaN, for which both comparisons are false, is turned away too.
std::optional<std::int64_t> TMoneyNumberPolicy::Convert(double aValue) {
  if (!IsCurrencyRange(aValue)) return std::nullopt;
  // The default rounding mode rounds halves to even.
  const double count = std::nearbyint(aValue * 10000.0);
  // The top of the currency range times 10000 rounds to 2^63, which no count holds.
  if (!(count >= -9223372036854775808.0 && count < 9223372036854775808.0)) return std::nullopt;
  // Defined only because the check above has confined the count to the 64-bit range.
  return static_cast<std::int64_t>(count);
}

// ----- TPr_CustomNum ----------------------------------------------------------------------------------

void TPr_CustomNum::SetUnitDefID(std::int32_t aValue) {
  // There is no comparison with the old value, so setting the same unit again also marks the
  // property changed.
  FUnitDefID = aValue;
  SetStatus_Changed(true);
}

void TPr_CustomNum::SetFormatDef(std::int32_t aValue) {
  FFormatDef = aValue;
  SetStatus_Changed(true);
}

void TPr_CustomNum::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject::SaveTo_Stream(aStream, aVersion);
  aStream.WriteInt32(FUnitDefID);
  aStream.WriteInt32(FFormatDef);
}

// Fills the fields without the setters, which would mark a freshly loaded property as changed.
void TPr_CustomNum::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject::LoadFrom_Stream(aStream, aVersion);
  FUnitDefID = aStream.ReadInt32();
  FFormatDef = aStream.ReadInt32();
}

// ----- Integer and real families ----------------------------------------------------------------------

double TPr_CustomNumInteger::GetValueAsDouble(bool& aSuccess) const {
  // An integer kind can always answer as a number, so the flag is true without a test.
  aSuccess = true;
  return GetValueAsInteger();
}
double TPr_CustomNumInteger::GetMinValueAsDouble(bool& aSuccess) const {
  aSuccess = true;
  return GetMinValueAsInteger();
}
double TPr_CustomNumInteger::GetMaxValueAsDouble(bool& aSuccess) const {
  aSuccess = true;
  return GetMaxValueAsInteger();
}

std::u16string TPr_CustomNumInteger::GetValueAsString() const {
  return ReportValueText(Utf8ToUtf16(std::to_string(GetValueAsInteger())));
}

// A null source or one without an integer value leaves this value untouched and answers false.
// True says only that the source was of a fitting kind; what the setter did with the number is not
// passed on.
bool TPr_CustomNumInteger::AssignValue(const TCustomPropertyObject* aSource) {
  const auto* source = dynamic_cast<const TIntegerValueSource*>(aSource);
  if (!source) return false;
  SetValueWithInteger(source->GetValueAsInteger());
  return true;
}

// Prints the field itself instead of going through GetValueAsInteger.
std::u16string TPr_Cardinal::GetValueAsString() const { return ReportValueText(Utf8ToUtf16(std::to_string(FValue))); }

double TPr_CustomNumReal::GetValueAsDouble(bool& aSuccess) const {
  aSuccess = true;
  return GetValueAsDouble();
}
double TPr_CustomNumReal::GetMinValueAsDouble(bool& aSuccess) const {
  aSuccess = true;
  return GetMinValueAsDouble();
}
double TPr_CustomNumReal::GetMaxValueAsDouble(bool& aSuccess) const {
  aSuccess = true;
  return GetMaxValueAsDouble();
}

std::u16string TPr_CustomNumReal::GetValueAsString() const {
  return ReportValueText(Utf8ToUtf16(FormatGeneral(GetValueAsDouble())));
}

// The real interface is asked first, so a source that offers both is read as a real. Integers are
// accepted as well, whereas the integer kinds take nothing but an integer source.
bool TPr_CustomNumReal::AssignValue(const TCustomPropertyObject* aSource) {
  if (const auto* real = dynamic_cast<const TRealValueSource*>(aSource)) {
    SetValueWithDouble(real->GetValueAsDouble());
    return true;
  }
  if (const auto* integer = dynamic_cast<const TIntegerValueSource*>(aSource)) {
    SetValueWithDouble(integer->GetValueAsInteger());
    return true;
  }
  return false;
}

// ----- Truth values ---------------------------------------------------------------------------------

namespace {

// Shared by the full and short truth values, so their texts agree.
std::u16string JaNein(bool aValue) { return Utf8ToUtf16(BoolToJaNein(aValue)); }

}  // namespace

void TPr_Boolean::SetValue_Boolean(bool aValue) {
  FValue = aValue;
  SetStatus_Changed(true);
}

std::u16string TPr_Boolean::GetValueAsString() const { return ReportValueText(JaNein(FValue)); }

bool TPr_Boolean::AssignValue(const TCustomPropertyObject* aSource) {
  const auto* source = dynamic_cast<const TTruthValueSource*>(aSource);
  if (!source) return false;
  SetValue_Boolean(source->TruthValue());
  return true;
}

// The reference cast throws std::bad_cast for an object of another class, before any field is
// written. Unlike AssignValue, this copies the complete property of the same class and does not go
// through the setter.
void TPr_Boolean::Assign(const TPropertyObject& aSource) {
  const auto& source = dynamic_cast<const TPr_Boolean&>(aSource);
  FValue = source.FValue;
  TPropertyObject::Assign(source);
}

void TPr_Boolean::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject::SaveTo_Stream(aStream, aVersion);
  aStream.WriteByte(FValue ? 1 : 0);
}

// Saving writes 1 or 0, but any byte other than 0 is read as true.
void TPr_Boolean::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject::LoadFrom_Stream(aStream, aVersion);
  FValue = aStream.ReadByte() != 0;
}

void TPr_Condition::SetValue_Condition(bool aValue) {
  FConditionValue = aValue;
  SetStatus_Changed(true);
}

void TPr_Condition::SetConditionTyp(std::uint8_t aValue) {
  FConditionTyp = aValue;
  SetStatus_Changed(true);
}

void TPr_Condition::SetConditionFormat(std::int32_t aValue) {
  FConditionFormat = aValue;
  SetStatus_Changed(true);
}

std::u16string TPr_Condition::GetValueAsString() const { return ReportValueText(JaNein(FConditionValue)); }

bool TPr_Condition::AssignValue(const TCustomPropertyObject* aSource) {
  const auto* source = dynamic_cast<const TTruthValueSource*>(aSource);
  if (!source) return false;
  SetValue_Condition(source->TruthValue());
  return true;
}

void TPr_Condition::Assign(const TPropertyObject& aSource) {
  const auto& source = dynamic_cast<const TPr_Condition&>(aSource);
  TPropertyObject::Assign(source);
  FConditionValue = source.FConditionValue;
  FConditionTyp = source.FConditionTyp;
  FConditionFormat = source.FConditionFormat;
}

// After the common fields come the truth byte, the type byte and the 32-bit format, 6 bytes in
// all.
void TPr_Condition::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject::SaveTo_Stream(aStream, aVersion);
  aStream.WriteByte(FConditionValue ? 1 : 0);
  aStream.WriteByte(FConditionTyp);
  aStream.WriteInt32(FConditionFormat);
}

void TPr_Condition::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject::LoadFrom_Stream(aStream, aVersion);
  FConditionValue = aStream.ReadByte() != 0;
  FConditionTyp = aStream.ReadByte();
  FConditionFormat = aStream.ReadInt32();
}

// ----- Short values ---------------------------------------------------------------------------------

bool TPr_CustomNum_Short::PassesSourceLimits(double aAmount) const {
  // The short value keeps no limits of its own; they are fetched from the source property at each
  // call. With the test switched off, or with no source or one that is not a number, every amount
  // passes. Otherwise the amount must pass both the minimum and the maximum check.
  if (!FValueTest_BySourceProperty) return true;
  const auto* source = dynamic_cast<const TPr_CustomNum*>(SourceProperty());
  if (!source) return true;
  double minValue = 0.0;
  double maxValue = 0.0;
  source->GetLimitAmounts(minValue, maxValue);
  return CheckMinValue(0, aAmount, minValue) && CheckMaxValue(0, aAmount, maxValue);
}

double TPr_CustomNumInteger_Short::GetValueAsDouble(bool& aSuccess) const {
  aSuccess = true;
  return GetValueAsInteger();
}

std::u16string TPr_CustomNumInteger_Short::GetValueAsString() const {
  return ReportValueText(Utf8ToUtf16(std::to_string(GetValueAsInteger())));
}

bool TPr_CustomNumInteger_Short::AssignValue(const TCustomPropertyObject* aSource) {
  const auto* source = dynamic_cast<const TIntegerValueSource*>(aSource);
  if (!source) return false;
  SetValueWithInteger(source->GetValueAsInteger());
  return true;
}

double TPr_CustomNumReal_Short::GetValueAsDouble(bool& aSuccess) const {
  aSuccess = true;
  return GetValueAsDouble();
}

std::u16string TPr_CustomNumReal_Short::GetValueAsString() const {
  return ReportValueText(Utf8ToUtf16(FormatGeneral(GetValueAsDouble())));
}

// Same order as in the full real kind: real source first, integer second, false for the rest.
bool TPr_CustomNumReal_Short::AssignValue(const TCustomPropertyObject* aSource) {
  if (const auto* real = dynamic_cast<const TRealValueSource*>(aSource)) {
    SetValueWithDouble(real->GetValueAsDouble());
    return true;
  }
  if (const auto* integer = dynamic_cast<const TIntegerValueSource*>(aSource)) {
    SetValueWithDouble(integer->GetValueAsInteger());
    return true;
  }
  return false;
}

std::u16string TPr_Cardinal_Short::GetValueAsString() const {
  return ReportValueText(Utf8ToUtf16(std::to_string(FValue)));
}

namespace {

// 0 equal, 1 when this value is true, -1 otherwise.
int CompareTruth(bool aThis, bool aOther) { return aThis == aOther ? 0 : (aThis ? 1 : -1); }

}  // namespace

void TPr_Boolean_Short::SetValue_Boolean(bool aValue) {
  FValue = aValue;
  SetStatus_Changed(true);
}

// Writes the field directly, so taking the default does not mark the value changed here. Without a
// source, or with one of another kind, the old value stays.
void TPr_Boolean_Short::SetStandardValue() {
  if (const auto* source = dynamic_cast<const TPr_Boolean*>(SourceProperty())) FValue = source->Value_Boolean();
}

// True against false gives 1, false against true -1, equal values 0. The -2 stands for null or
// another class, so a caller must not read every negative answer as "less".
int TPr_Boolean_Short::CompareValue(const TCustomPropertyObject* aValueToCompare) const {
  const auto* other = dynamic_cast<const TPr_Boolean_Short*>(aValueToCompare);
  return other ? CompareTruth(FValue, other->FValue) : -2;
}

std::u16string TPr_Boolean_Short::GetValueAsString() const { return ReportValueText(JaNein(FValue)); }

bool TPr_Boolean_Short::AssignValue(const TCustomPropertyObject* aSource) {
  const auto* source = dynamic_cast<const TTruthValueSource*>(aSource);
  if (!source) return false;
  SetValue_Boolean(source->TruthValue());
  return true;
}

// A source of another class throws std::bad_cast before anything is copied.
void TPr_Boolean_Short::Assign(const TPropertyObject_Short& aSource) {
  const auto& source = dynamic_cast<const TPr_Boolean_Short&>(aSource);
  FValue = source.FValue;
  TPropertyObject_Short::Assign(source);
}

void TPr_Boolean_Short::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject_Short::SaveTo_Stream(aStream, aVersion);
  aStream.WriteByte(FValue ? 1 : 0);
}

void TPr_Boolean_Short::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject_Short::LoadFrom_Stream(aStream, aVersion);
  FValue = aStream.ReadByte() != 0;
}

void TPr_Condition_Short::SetValue_Condition(bool aValue) {
  FConditionValue = aValue;
  SetStatus_Changed(true);
}

// Only the truth value is taken over; type and format stay with the source property.
void TPr_Condition_Short::SetStandardValue() {
  if (const auto* source = dynamic_cast<const TPr_Condition*>(SourceProperty()))
    FConditionValue = source->Value_Condition();
}

// Compares only with another short condition, although AssignValue accepts any source of a truth
// value.
int TPr_Condition_Short::CompareValue(const TCustomPropertyObject* aValueToCompare) const {
  const auto* other = dynamic_cast<const TPr_Condition_Short*>(aValueToCompare);
  return other ? CompareTruth(FConditionValue, other->FConditionValue) : -2;
}

std::u16string TPr_Condition_Short::GetValueAsString() const { return ReportValueText(JaNein(FConditionValue)); }

bool TPr_Condition_Short::AssignValue(const TCustomPropertyObject* aSource) {
  const auto* source = dynamic_cast<const TTruthValueSource*>(aSource);
  if (!source) return false;
  SetValue_Condition(source->TruthValue());
  return true;
}

void TPr_Condition_Short::Assign(const TPropertyObject_Short& aSource) {
  const auto& source = dynamic_cast<const TPr_Condition_Short&>(aSource);
  FConditionValue = source.FConditionValue;
  TPropertyObject_Short::Assign(source);
}

// A single byte follows the common fields, without the type and format that the full condition
// stores, so the two records cannot be read in place of each other.
void TPr_Condition_Short::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject_Short::SaveTo_Stream(aStream, aVersion);
  aStream.WriteByte(FConditionValue ? 1 : 0);
}

void TPr_Condition_Short::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject_Short::LoadFrom_Stream(aStream, aVersion);
  FConditionValue = aStream.ReadByte() != 0;
}

}  // namespace korvant
