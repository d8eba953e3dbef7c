// Conversions of single values between typed values and value nodes.

#include "persist/xPersConvert.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "core/FormatSettings.h"
#include "core/TextUtils.h"

namespace korvant {

namespace {

// Callers test the result for null and take null to mean that the node is of another kind, so a
// chain of these calls works as a switch over node kinds.
template <class T>
const T* NodeAs(const TPersistValue* node) {
  return PersistValueAs<T>(node);
}

// The RGB value of the standard system colours (index = the low byte of a system colour).
constexpr std::uint32_t cSystemColorsRGB[] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
    0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969,
    0xE3E3E3, 0x000000, 0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x0078D7, 0xF0F0F0};

// 0x00BBGGRR of a colour, system colours resolved.
std::uint32_t ColorToBGR(std::int32_t color) {
  // A negative number has its top bit set, which marks a system colour. Its low byte picks the
  // table entry, and an index past the table gives black. The table holds RGB, so red and blue
  // change places on the way out: 0xFF00000D picks entry 13, 0x0078D7, and returns 0xD77800.
  if (color < 0) {
    const std::uint32_t index = static_cast<std::uint32_t>(color) & 0xFF;
    const std::uint32_t rgb = index < std::size(cSystemColorsRGB) ? cSystemColorsRGB[index] : 0;
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
  }
  // An ordinary colour is in BGR order already; only its top byte is dropped.
  return static_cast<std::uint32_t>(color) & 0xFFFFFF;
}

// Red sits in the low byte, so the bytes are printed from the lowest up: 0xD77800 becomes
// "#0078D7". A system colour is written as the RGB value it resolves to, so it loads back as a
// plain colour and no longer as a system colour.
std::string ColorToText(std::int32_t color) {
  const std::uint32_t bgr = ColorToBGR(color);
  return fmt::format("#{:02X}{:02X}{:02X}", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Reads "#RRGGBB" or "RRGGBB" in either letter case and raises EConvertError for other texts, so
// callers get no false result to handle. "#0078D7" gives 0xD77800, the reverse of ColorToText.
std::int32_t TextToColor(const std::string& text) {
  auto invalid = [&]() -> std::int32_t { throw EConvertError(fmt::format("'{}' is not a valid color value", text)); };
  if (text.size() != 6 && text.size() != 7) return invalid();
  // This pass lets "#" through at any position; where it may stand is settled below. The cast
  // matters because isxdigit is undefined for negative char values.
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '#') return invalid();
  const std::string digits = text.size() == 7 && text[0] == '#' ? text.substr(1) : text;
  // Catches what the first checks let pass: seven digits without "#" are still seven here, and
  // "#12345" has the right length but keeps its "#". After this the six characters are hex digits,
  // so from_chars cannot fail.
  if (digits.size() != 6 || digits.find('#') != std::string::npos) return invalid();
  std::uint32_t rgb = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), rgb, 16);
  return static_cast<std::int32_t>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// A double truncated toward zero into [lo, hi]; false outside or for NaN, and with aWholeOnly
// also for a number with a fraction (0.4 is no count of anything, and must not load as 0).
bool TruncateInto(double value, std::int64_t lo, std::int64_t hi, std::int64_t& out, bool aWholeOnly) {
  // NaN and the infinities must go first, since the comparisons and the integer cast below need a
  // finite number.
  if (!std::isfinite(value)) return false;
  const double t = std::trunc(value);
  if (aWholeOnly && t != value) return false;
  // The range is tested on the truncated number, while it is still a double, because casting a
  // double outside the int64 range is undefined. With 0 to 255, 255.9 passes as 255 and 256 is
  // refused; with the full int64 range the upper limit is 2^63, which is itself refused.
  if (t < static_cast<double>(lo) || t >= static_cast<double>(hi) + 1.0) return false;
  out = t >= 9.2233720368547758e18 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(t);
  // Large bounds can be rounded when turned into double, so the exact test is repeated on
  // integers. As out is already written at this point, callers may use it only when the result is
  // true.
  return out >= lo && out <= hi;
}

// Code points from 0x10000 up need a surrogate pair in UTF-16. For 0x1F600 the remainder is
// 0xF600; its upper bits give 0xD83D and its lower ten bits 0xDE00.
void AppendUtf8(std::string& out, char32_t cp) {
  out += Utf16ToUtf8(cp < 0x10000 ? std::u16string(1, static_cast<char16_t>(cp))
                                  : std::u16string{static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)),
                                                   static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))});
}

// The one character of a text, as a code unit that fits aType; false for other texts.
bool SingleCharacter(const std::string& text, const TOrdinalType& aType, std::int64_t& out) {
  // Characters are counted in UTF-16 units, so an empty text fails, and so does a character beyond
  // 0xFFFF, which takes two units.
  const std::u16string units = Utf8ToUtf16(text);
  if (units.size() != 1) return false;
  out = units[0];
  return out <= aType.MaxValue();
}

// For a tkChar type of one byte, codes from 0x80 up are characters of code page 1252 and are
// converted as such. Lower codes are the same in ASCII and Unicode and take the general path, as
// do wide characters.
std::string CharacterText(const void* aData, const TOrdinalType& aType) {
  const std::int64_t code = aType.Read(aData);
  std::string out;
  if (aType.Kind() == TTypeKind::tkChar && code >= 0x80 && aType.MaxValue() <= 0xFF)
    return Cp1252ToUtf8(std::string(1, static_cast<char>(code)));
  // The mask keeps 21 bits, which is enough for every Unicode code point, and also keeps a
  // negative code from reaching the conversion.
  AppendUtf8(out, static_cast<char32_t>(code & 0x1FFFFF));
  return out;
}

}  // namespace

// ----- To nodes -----------------------------------------------------------------------------------

std::unique_ptr<TPersistValue> TPersist::FromDouble(double aValue) {
  // JSON has no number for infinity or NaN, so they become a text or null, each under its own
  // option. ToFloatDirect reads null as NaN, so an infinity written as null does not come back as
  // infinity, while a NaN does come back as NaN (unless Diag_NumberConvertError makes null an
  // error).
  if (std::isinf(aValue)) {
    if (fOptions->PersistInfinityAsString) return FromString(aValue > 0 ? "Infinity" : "-Infinity");
    return FromNull();
  }
  if (std::isnan(aValue)) return fOptions->PersistNanAsString ? FromString("NaN") : FromNull();
  return std::make_unique<TPersistValue_Number>(this, aValue);
}

std::unique_ptr<TPersistValue> TPersist::FromInt64(std::int64_t aInteger) {
  // The number node is built from a double, which holds integers exactly up to 2^53 in size.
  return std::make_unique<TPersistValue_Number>(this, static_cast<double>(aInteger));
}

std::unique_ptr<TPersistValue> TPersist::FromInteger(const void* aData, const TOrdinalType& aType) {
  // A colour is recognised by the identity of its type, not by its value; ToIntegerDirect makes
  // the same test when it loads the text.
  if (aType.Identity() == TTypeIdentity::tiColor) return FromString(ColorToText(static_cast<std::int32_t>(aType.Read(aData))));
  return FromInt64(aType.Read(aData));
}

std::unique_ptr<TPersistValue> TPersist::FromFloat(const void* aData, const TFloatType& aType) {
  const double value = aType.Read(aData);
  // The declared type decides the form: the same double is written as a date, a time, both, or a
  // plain number. Passing this lets the text routines follow the options of this instance.
  switch (aType.Identity()) {
    case TTypeIdentity::tiDate: return FromString(TUtils::String_FromDate(value, this));
    case TTypeIdentity::tiTime: return FromString(TUtils::String_FromTime(value, this));
    case TTypeIdentity::tiDateTime: return FromString(TUtils::String_FromDateTime(value, this));
    default: return FromDouble(value);
  }
}

std::unique_ptr<TPersistValue> TPersist::FromEnumeration(const void* aData, const TOrdinalType& aType) {
  const std::int64_t ordinal = aType.Read(aData);
  // Booleans are enumerations here, so they are taken out before PersistEnumAsString is looked at
  // and are written as true or false under either setting.
  if (aType.Identity() == TTypeIdentity::tiBoolean) return FromBoolean(ordinal != 0);
  if (!fOptions->PersistEnumAsString) return FromInt64(ordinal);
  const auto* enumeration = aType.AsEnumeration();
  std::string alias;
  // An alias takes precedence over the declared name. Testing for empty alias maps first saves the
  // lookup when no aliases exist.
  if (!AliasMapsEmpty() && TryGetAlias(aType, ordinal, alias)) return FromString(alias);
  // Without an enumeration description there are no names, so the ordinal is written as a text of
  // digits.
  return FromString(enumeration ? enumeration->NameOf(ordinal) : std::to_string(ordinal));
}

std::unique_ptr<TPersistValue> TPersist::FromSet(const void* aData, const TSetType& aType, bool aEmptyAsEmptyText) {
  const TSetBits& bits = TSetType::Bits(aData);
  const auto& names = aType.ElementType().Names();
  std::vector<std::string> items;
  // The position of a name in the list is its bit number in the set, so items come out in
  // declaration order.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!bits.Has(static_cast<int>(i))) continue;
    std::string alias;
    items.push_back(TryGetAliasForSet(aType, names[i], alias) ? alias : names[i]);
  }
  // In array form an empty set is an empty array, and aEmptyAsEmptyText has no effect.
  if (fOptions->PersistSetAsArray) {
    auto array = std::make_unique<TPersistValue_Array>(this);
    for (auto& item : items) array->Add_String(std::move(item));
    return array;
  }
  // ToSetElements reads both forms back as an empty set. This case must be left before the text is
  // built, because replacing the last character below would otherwise overwrite the opening
  // bracket.
  if (items.empty()) return FromString(aEmptyAsEmptyText ? "" : "[]");
  std::string text = "[";
  for (const auto& item : items) text += item + ",";
  // Each item was followed by a comma, so the last comma turns into the closing bracket: "[a,b,"
  // becomes "[a,b]".
  text.back() = ']';
  return FromString(std::move(text));
}

std::unique_ptr<TPersistValue> TPersist::FromBytes(const std::vector<std::uint8_t>& aBytes) {
  return std::make_unique<TPersistValue_Binary>(this, aBytes);
}

std::unique_ptr<TPersistValue> TPersist::FromArray(const void* aData, const TTypeInfo& aType,
                                                   const TRttiMember* aFieldOrProperty) {
  // Byte data becomes one binary node instead of an array with a number for each byte.
  // TryToDynamicArray makes the same distinction on loading.
  if (aType.Identity() == TTypeIdentity::tiBinary) return FromBytes(*static_cast<const TBytes*>(aData));
  auto array = std::make_unique<TPersistValue_Array>(this);
  auto add = [&](std::size_t index, const void* element, const TTypeInfo& elementType) {
    // The guard lives as long as one element is converted, so the path names the index only during
    // that time.
    TPathGuard path(*this, index);
    // Elements are passed on without a member, so the conversion of an element does not see the
    // attributes of the field that holds the array.
    array->Add_PersistValue(FromValue(element, elementType, nullptr));
  };
  (void)aFieldOrProperty;
  if (const TArrayType* a = aType.AsArray()) {
    for (std::size_t i = 0; i < a->Count(); ++i) add(i, a->At(aData, i), a->ElementType());
  } else if (const TDynArrayType* d = aType.AsDynArray()) {
    for (std::size_t i = 0; i < d->Length(aData); ++i) add(i, d->At(aData, i), d->ElementType());
  }
  return array;
}

std::unique_ptr<TPersistValue> TPersist::FromRecord(const void* aData, const TTypeInfo& aType,
                                                    const TRttiMember* aFieldOrProperty) {
  // An interceptor replaces the field-by-field conversion entirely, so it has to be asked before a
  // node is made. GUID records become text this way.
  if (auto interceptorClass = GetRecordInterceptorClass(&aType, aFieldOrProperty))
    return MakeRecordInterceptor(interceptorClass)->FromRecord(TValue(aType, aData), aFieldOrProperty);
  const TStructuredType* record = aType.AsStructured();
  auto node = std::make_unique<TPersistValue_Object>(this);
  if (!record) return node;
  for (const auto& field : record->DeclaredFields()) {
    // TryToRecord skips the same fields, and both sides take the key from KeyOf; a change to
    // either rule has to be made in both places.
    if (FindAttribute<DoNotPersistAttribute>(field->Attributes())) continue;
    TPathGuard path(*this, field->Name());
    // Address takes a non-const pointer, hence the cast; the data is only read here.
    const void* data = field->Address(const_cast<void*>(aData));
    if (!data) continue;
    // FromValue gives null for a type it does not handle. Such a field gets no key at all, which
    // is not the same as a key with a null value.
    if (auto value = FromValue(data, field->Type(), field.get())) node->Add_PersistValue(KeyOf(*field), std::move(value));
  }
  return node;
}

// Dispatches on the kind of the type, which must match the real layout behind aData: both string
// kinds are read as std::string. Arrays and records come back here for their elements and fields,
// so nesting is handled by recursion. A null result means that the kind is not handled and the
// caller writes nothing.
std::unique_ptr<TPersistValue> TPersist::FromValue(const void* aData, const TTypeInfo& aType,
                                                   const TRttiMember* aFieldOrProperty) {
  switch (aType.Kind()) {
    case TTypeKind::tkInteger: return FromInteger(aData, *aType.AsOrdinal());
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar: return FromString(CharacterText(aData, *aType.AsOrdinal()));
    case TTypeKind::tkString:
    case TTypeKind::tkWString: return FromString(*static_cast<const std::string*>(aData));
    case TTypeKind::tkEnumeration: return FromEnumeration(aData, *aType.AsOrdinal());
    case TTypeKind::tkFloat: return FromFloat(aData, *aType.AsFloat());
    case TTypeKind::tkSet: return FromSet(aData, *aType.AsSet());
    case TTypeKind::tkArray:
    case TTypeKind::tkDynArray: return FromArray(aData, aType, aFieldOrProperty);
    case TTypeKind::tkRecord: return FromRecord(aData, aType, aFieldOrProperty);
    case TTypeKind::tkInt64: return FromInt64(aType.AsOrdinal()->Read(aData));
    default:
      if (fOptions->Diag_UnhandledFieldOrPropType)
        Diag_UnhandledFieldOrPropType("TPersist.FromValue", aType.Name(), aFieldOrProperty);
      return nullptr;
  }
}

std::unique_ptr<TPersistValue> TPersist::FromValue(const TValue& aValue, const TRttiMember* aFieldOrProperty) {
  if (aValue.IsEmpty()) return nullptr;
  return FromValue(aValue.Data(), *aValue.Type(), aFieldOrProperty);
}

std::unique_ptr<TPersistValue> TPersist::FromValue_Property(const void* aInstance, const TRttiMember& aProperty) {
  const TTypeInfo& type = aProperty.Type();
  // A property is read through its getter into a temporary value, so types that cannot be created
  // here are turned away first, as are classes, variants and unknown types.
  if (type.Kind() == TTypeKind::tkClass || type.Kind() == TTypeKind::tkUnknown ||
      type.Kind() == TTypeKind::tkVariant || !type.Ops().New) {
    if (fOptions->Diag_UnhandledFieldOrPropType)
      Diag_UnhandledFieldOrPropType("TPersist.FromValue_Property", type.QualifiedName(), &aProperty);
    return nullptr;
  }
  // The temporary must exist before GetValue, which writes into its storage; the conversion then
  // reads from the temporary and not from the instance.
  TValue value(type);
  aProperty.GetValue(aInstance, value.Data());
  // A property's empty set is written as an empty text.
  if (type.Kind() == TTypeKind::tkSet) return FromSet(value.Data(), *type.AsSet(), true);
  return FromValue(value.Data(), type, &aProperty);
}

// ----- From nodes ---------------------------------------------------------------------------------

bool TPersist::ToBooleanDirect(const TPersistValue* aSource, bool& aValue) {
  // Numbers and null are not accepted as booleans. With AllowLoadFromUntyped a text always counts
  // as converted, and "true" alone gives true, so "yes" loads as false.
  if (const auto* b = NodeAs<TPersistValue_Boolean>(aSource)) {
    aValue = b->Value();
    return true;
  }
  if (const auto* s = NodeAs<TPersistValue_String>(aSource); s && fOptions->AllowLoadFromUntyped) {
    aValue = TUtils::String_ToBoolean(s->Value());
    return true;
  }
  return false;
}

bool TPersist::ToIntegerDirect(const TPersistValue* aSource, const TOrdinalType& aType, std::int64_t& aValue) {
  const auto* text = NodeAs<TPersistValue_String>(aSource);
  // Colour text is accepted without AllowLoadFromUntyped, since it is the normal stored form. Text
  // that is no colour raises in TextToColor instead of returning false.
  if (text && aType.Identity() == TTypeIdentity::tiColor) {
    aValue = TextToColor(text->Value());
    return true;
  }
  // The type's own range applies. With Validation_ValueFitsMember a stored 2.7 is refused; without
  // it, 2.7 loads as 2.
  if (const auto* n = NodeAs<TPersistValue_Number>(aSource))
    return TruncateInto(n->Value(), aType.MinValue(), aType.MaxValue(), aValue, fOptions->Validation_ValueFitsMember);
  // Null counts as a converted 0 unless the diagnostic asks for an error, so it overwrites the
  // member, unlike a missing key.
  if (NodeAs<TPersistValue_Null>(aSource)) {
    if (fOptions->Diag_NumberConvertError)
      throw EConvertError("TPersist.ToIntegerDirect: null could not be converted to Integer" + Path_Print());
    aValue = 0;
    return true;
  }
  // String_ToDouble gives NaN for a text that is no number, and TruncateInto refuses NaN. "abc"
  // therefore returns false and the member keeps its value.
  if (text && fOptions->AllowLoadFromUntyped)
    return TruncateInto(TUtils::String_ToDouble(text->Value(), this), aType.MinValue(), aType.MaxValue(), aValue,
                        fOptions->Validation_ValueFitsMember);
  return false;
}

// Works like ToIntegerDirect but knows only the full 64-bit range; TryToValue checks the narrower
// range of the type afterwards.
bool TPersist::ToInt64Direct(const TPersistValue* aSource, std::int64_t& aValue) {
  constexpr auto lo = std::numeric_limits<std::int64_t>::min();
  constexpr auto hi = std::numeric_limits<std::int64_t>::max();
  if (const auto* n = NodeAs<TPersistValue_Number>(aSource))
    return TruncateInto(n->Value(), lo, hi, aValue, fOptions->Validation_ValueFitsMember);
  if (NodeAs<TPersistValue_Null>(aSource)) {
    if (fOptions->Diag_NumberConvertError)
      throw EConvertError("TPersist.ToInt64Direct: null could not be converted to Int64" + Path_Print());
    aValue = 0;
    return true;
  }
  if (const auto* s = NodeAs<TPersistValue_String>(aSource); s && fOptions->AllowLoadFromUntyped)
    return TruncateInto(TUtils::String_ToDouble(s->Value(), this), lo, hi, aValue, fOptions->Validation_ValueFitsMember);
  return false;
}

bool TPersist::ToFloatDirect(const TPersistValue* aSource, const TFloatType& aType, double& aValue) {
  const auto* text = NodeAs<TPersistValue_String>(aSource);
  const TTypeIdentity identity = aType.Identity();
  // Date and time types take their text here and do not reach the number parsing further down.
  // AllowLoadFromUntyped is not needed, because text is their normal stored form.
  if (text && (identity == TTypeIdentity::tiDate || identity == TTypeIdentity::tiTime ||
               identity == TTypeIdentity::tiDateTime)) {
    // A text that is no date leaves the member as it is (or raises with the diagnostic).
    const bool iso = fOptions->PersistDateTimeAsIsoString;
    double value = 0;
    const bool ok = identity == TTypeIdentity::tiDate   ? TUtils::TryString_ToDate(text->Value(), iso, value)
                    : identity == TTypeIdentity::tiTime ? TUtils::TryString_ToTime(text->Value(), value)
                                                        : TUtils::TryString_ToDateTime(text->Value(), iso, value);
    if (!ok) {
      // These calls are made for their exception only: they raise when Diag_DateTimeConvertError
      // is set. Otherwise they return a fallback of 0, which is dropped so that it does not end up
      // in the member.
      if (identity == TTypeIdentity::tiDate) TUtils::String_ToDate(text->Value(), this);
      else if (identity == TTypeIdentity::tiTime) TUtils::String_ToTime(text->Value(), this);
      else TUtils::String_ToDateTime(text->Value(), this);
      return false;
    }
    aValue = value;
    return true;
  }
  // This also serves date and time members: a stored number is taken as the raw value.
  if (const auto* n = NodeAs<TPersistValue_Number>(aSource)) {
    aValue = n->Value();
    return true;
  }
  if (NodeAs<TPersistValue_Null>(aSource)) {
    if (fOptions->Diag_NumberConvertError)
      throw EConvertError("TPersist.ToFloatDirect: null could not be converted to Double" + Path_Print());
    // The counterpart of FromDouble, which writes NaN as null when the text form is switched off.
    aValue = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (!text) return false;
  const std::string& s = text->Value();
  // These words are read under the same option that writes them, whether or not
  // AllowLoadFromUntyped is set.
  if (fOptions->PersistInfinityAsString && (s == "Infinity" || s == "-Infinity")) {
    aValue = s == "Infinity" ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    return true;
  }
  if (fOptions->PersistNanAsString && s == "NaN") {
    aValue = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (!fOptions->AllowLoadFromUntyped) return false;
  // A text that is no number fails rather than overwriting the member with NaN.
  const double value = TUtils::String_ToDouble(s, this);
  // NaN alone does not tell an unreadable text from one that stands for NaN, so the text is parsed
  // a second time, and a NaN is stored only if that parse succeeds.
  if (std::isnan(value) && !TryStrToFloat(s, TFormatSettings{'.', '\0'})) return false;
  aValue = value;
  return true;
}

// Numbers, booleans and null are not turned into text. aValue is written only on success, so
// TryToValue can pass the member itself.
bool TPersist::ToStringDirect(const TPersistValue* aSource, std::string& aValue) {
  if (const auto* s = NodeAs<TPersistValue_String>(aSource)) {
    aValue = s->Value();
    return true;
  }
  return false;
}

// Works in two stages. A number, or a text of digits when untyped loading is allowed, is treated
// as an ordinal; other texts are treated as a name. The enumeration mapping may replace the value
// in either stage. A node that is neither number nor text returns false without raising, even with
// Diag_EnumConvertError.
bool TPersist::ToEnumerationDirect(const TPersistValue* aSource, const TEnumerationType& aType, std::int64_t& aValue) {
  auto invalid = [&](std::int64_t value) {
    if (fOptions->Diag_EnumConvertError)
      throw EConvertError(
          fmt::format("TPersist.ToEnumerationDirect: Invalid value {} for {}{}", value, aType.Name(), Path_Print()));
    return false;
  };
  const auto* text = NodeAs<TPersistValue_String>(aSource);
  std::optional<std::int64_t> ordinal;
  if (const auto* n = NodeAs<TPersistValue_Number>(aSource)) {
    std::int64_t value = 0;
    // The 32-bit limits are needed because the mapping below receives the ordinal as an int. A
    // number that fails here is reported as -1, as there is no usable ordinal to show.
    if (!TruncateInto(n->Value(), std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                      value, fOptions->Validation_ValueFitsMember))
      return invalid(-1);
    ordinal = value;
  } else if (text && fOptions->AllowLoadFromUntyped) {
    // A text that is no integer leaves ordinal empty and goes on to the lookup by name.
    if (auto value = TryStrToInt(text->Value())) ordinal = *value;
  }
  if (ordinal) {
    std::string newName;
    // The mapping answers with a name, which is turned back into an ordinal. The range check comes
    // after it, so an old ordinal outside the present range can still load if it is mapped.
    if (TryMapEnumeration(TEnumerationInfo::Create(&aType, "", static_cast<int>(*ordinal)), newName))
      ordinal = aType.IndexOfName(newName);
    if (*ordinal >= aType.MinValue() && *ordinal <= aType.MaxValue()) {
      aValue = *ordinal;
      return true;
    }
    return invalid(*ordinal);
  }
  if (!text) return false;
  // The order matters: the alias is resolved first, so the mapping sees the declared name, and the
  // index is looked up last. The -1 passed to the mapping stands for no ordinal.
  std::string name = NameFromAlias(aType, text->Value());
  std::string newName;
  if (TryMapEnumeration(TEnumerationInfo::Create(&aType, name, -1), newName)) name = newName;
  const int index = aType.IndexOfName(name);
  if (index < 0) return invalid(-1);
  aValue = index;
  return true;
}

// Collects the names from a text, an array or an object, then resolves them one by one. The two
// result lists run in parallel: the same position holds the ordinal and the declared name of one
// element.
bool TPersist::ToSetElements(const TPersistValue* aSource, const TSetType& aType, bool aAllowBigSets,
                             std::vector<int>& aElementsInt, std::vector<std::string>& aElementsString) {
  aElementsInt.clear();
  aElementsString.clear();
  std::vector<std::string> names;
  // An item that is not text becomes an empty name and goes through the same lookup as the others.
  auto textOf = [](const TPersistValue* v) {
    const auto* s = NodeAs<TPersistValue_String>(v);
    return s ? s->Value() : std::string();
  };
  if (const auto* s = NodeAs<TPersistValue_String>(aSource)) {
    std::string_view text = s->Value();
    // The brackets are optional: "[a,b]" and "a,b" give the same two names, and both "[]" and an
    // empty text give none.
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
    for (std::size_t start = 0; !text.empty();) {
      const std::size_t comma = text.find(',', start);
      // Names are taken exactly as they stand between the commas, without trimming, so "a, b"
      // gives "a" and " b". A comma at the end adds one empty name.
      names.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  } else if (const auto* a = NodeAs<TPersistValue_Array>(aSource)) {
    for (const auto& item : *a) names.push_back(textOf(item.get()));
  } else if (const auto* o = NodeAs<TPersistValue_Object>(aSource); o && fOptions->AllowLoadFromUntyped) {
    // Only the values of an object count as names; its keys are ignored.
    for (auto* value : o->Values()) names.push_back(textOf(value));
  } else {
    return false;
  }
  const TEnumerationType& element = aType.ElementType();
  for (const auto& stored : names) {
    // The same order as for a single enumeration value: alias, mapping, index.
    std::string name = NameFromAliasForSet(aType, stored);
    std::string newName;
    if (TryMapEnumeration(TEnumerationInfo::Create(&element, name, -1), newName)) name = newName;
    const int ordinal = element.IndexOfName(name);
    // Without the diagnostic an unknown name is dropped on its own and the other elements still
    // load.
    if (ordinal < 0) {
      if (fOptions->Diag_EnumConvertError)
        throw EConvertError(
            fmt::format("TPersist.ToSetInternal: Invalid value {} for {}{}", -1, aType.Name(), Path_Print()));
      continue;
    }
    // Callers that cannot take big sets get ordinals up to 31; a higher one is dropped or raises,
    // like an unknown name.
    if (ordinal >= 32 && !aAllowBigSets) {
      if (fOptions->Diag_EnumConvertError)
        throw EConvertError(fmt::format("TPersist.ToSetInternal: Value {} for {} is >= 32, not supported in sets{}",
                                        ordinal, aType.Name(), Path_Print()));
      continue;
    }
    aElementsInt.push_back(ordinal);
    aElementsString.push_back(element.Names()[static_cast<std::size_t>(ordinal)]);
  }
  return true;
}

bool TPersist::ToSetDirect(const TPersistValue* aSource, const TSetType& aType, TSetBits& aValue) {
  std::vector<int> ordinals;
  std::vector<std::string> names;
  // Our sets hold up to 256 elements, so every element a save writes loads back.
  if (!ToSetElements(aSource, aType, true, ordinals, names)) return false;
  TSetBits bits;
  // A name stored twice sets the same bit twice, so duplicates do no harm. The target is assigned
  // after the loop, and an exception on the way leaves it as it was.
  for (int ordinal : ordinals) bits.Put(ordinal, true);
  aValue = bits;
  return true;
}

bool TPersist::ToBytesDirect(const TPersistValue* aSource, std::vector<std::uint8_t>& aValue) {
  if (const auto* b = NodeAs<TPersistValue_Binary>(aSource)) {
    aValue = b->Value();
    return true;
  }
  if (const auto* s = NodeAs<TPersistValue_String>(aSource)) {
    // Decoding appends to its target and may raise partway, so it works on a local buffer; aValue
    // is replaced only by a complete result.
    std::vector<std::uint8_t> bytes;
    try {
      TUtils::LoadStreamFromBase64String(s->Value(), &bytes);
    } catch (const EConvertError&) {
      return false;
    }
    aValue = std::move(bytes);
    return true;
  }
  // Byte arrays written as arrays of numbers.
  if (const auto* a = NodeAs<TPersistValue_Array>(aSource)) {
    std::vector<std::uint8_t> bytes;
    for (const auto& item : *a) {
      const auto* n = NodeAs<TPersistValue_Number>(item.get());
      std::int64_t b = 0;
      // One item that is no number or lies outside 0 to 255 refuses the whole array, so the bytes
      // cannot shift position.
      if (!n || !TruncateInto(n->Value(), 0, 255, b, fOptions->Validation_ValueFitsMember)) return false;
      bytes.push_back(static_cast<std::uint8_t>(b));
    }
    aValue = std::move(bytes);
    return true;
  }
  return false;
}

namespace {

// The source elements of an array: the array's elements, or an object's values in logical key
// order when loading from untyped data is allowed.
bool ArraySource(const TPersistValue* aSource, bool aAllowUntyped, std::vector<TPersistValue*>& aItems) {
  // The items are plain pointers to children that still belong to the source node, so they must
  // not outlive it.
  if (const auto* a = NodeAs<TPersistValue_Array>(aSource)) {
    aItems = a->GetAll_Value();
    return true;
  }
  if (const auto* o = NodeAs<TPersistValue_Object>(aSource); o && aAllowUntyped) {
    aItems = o->GetAll_Value(true);
    return true;
  }
  return false;
}

}  // namespace

bool TPersist::TryToArray(const TPersistValue* aSource, const TTypeInfo& aType, void* aTarget) {
  const TArrayType* array = aType.AsArray();
  std::vector<TPersistValue*> items;
  if (!array || !ArraySource(aSource, fOptions->AllowLoadFromUntyped, items)) return false;
  // Elements are loaded into a fresh value. Source items beyond the fixed length are ignored, and
  // when there are fewer items, the remaining elements keep their initial value. The same holds
  // for an element that does not convert, as its result is not checked.
  TValue result(aType);
  for (std::size_t i = 0; i < items.size() && i < array->Count(); ++i) {
    TPathGuard path(*this, i);
    TryToValue(items[i], array->ElementType(), nullptr, array->At(result.Data(), i));
  }
  // Copied in one step at the end, so an exception from an element leaves the target untouched.
  aType.Ops().Copy(aTarget, result.Data());
  return true;
}

bool TPersist::TryToDynamicArray(const TPersistValue* aSource, const TTypeInfo& aType, void* aTarget) {
  const TDynArrayType* array = aType.AsDynArray();
  if (!array) return false;
  // Byte data must branch off before ArraySource, because its usual source is a binary node or
  // Base64 text, not an array. ToBytesDirect writes to the target only on success, so no temporary
  // is needed.
  if (aType.Identity() == TTypeIdentity::tiBinary) return ToBytesDirect(aSource, *static_cast<TBytes*>(aTarget));
  std::vector<TPersistValue*> items;
  if (!ArraySource(aSource, fOptions->AllowLoadFromUntyped, items)) return false;
  TValue result(aType);
  // The length is set before any element address is taken, since resizing can move the storage.
  array->SetLength(result.Data(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    TPathGuard path(*this, i);
    TryToValue(items[i], array->ElementType(), nullptr, array->At(result.Data(), i));
  }
  aType.Ops().Copy(aTarget, result.Data());
  return true;
}

bool TPersist::TryToRecord(const TPersistValue* aSource, const TTypeInfo& aType, const TRttiMember* aFieldOrProperty,
                           void* aTarget) {
  // The interceptor comes before the test for an object node, because it may expect another kind,
  // such as the text of a GUID, or no source at all.
  if (auto interceptorClass = GetRecordInterceptorClass(&aType, aFieldOrProperty)) {
    const TValue value = MakeRecordInterceptor(interceptorClass)->ToRecord(aSource, aType, aFieldOrProperty);
    // An interceptor that gives nothing leaves the member as it is.
    if (value.IsEmpty() || value.Type() != &aType) return false;
    aType.Ops().Copy(aTarget, value.Data());
    return true;
  }
  const auto* node = PersistValueAs<TPersistValue_Object>(aSource);
  const TStructuredType* record = aType.AsStructured();
  if (!node || !record || aType.Kind() != TTypeKind::tkRecord) return false;
  // The record is built anew, so a field without a key in the node ends up with its initial value,
  // not with what the target held before.
  TValue result(aType);
  const bool validate = fOptions->Validation_NoUnusedData;
  std::vector<std::string> unused;
  // Starts with the keys to be validated and strikes out each one that a field claims; what
  // remains belongs to no field. Keys named by DoNotValidateKeysAttribute are handed over to be
  // treated separately.
  if (validate) {
    const auto* keys = FindAttribute<DoNotValidateKeysAttribute>(aType.Attributes());
    node->GetKeysForValidation(keys ? keys->Keys() : std::vector<std::string>{}, &unused);
  }
  for (const auto& field : record->DeclaredFields()) {
    if (FindAttribute<DoNotPersistAttribute>(field->Attributes())) continue;
    const std::string key = KeyOf(*field);
    // The key is struck out before the conversion, so a value that does not fit is not reported as
    // unused as well. Fields marked DoNotPersist have been skipped by now, so a key stored for one
    // of them stays on the list.
    if (auto it = std::find(unused.begin(), unused.end(), key); it != unused.end()) unused.erase(it);
    TPathGuard path(*this, field->Name());
    const TPersistValue* child = node->Get_Value(key);
    void* data = field->Address(result.Data());
    const bool converted = child && data && TryToValue(child, field->Type(), field.get(), data);
    // A field of a record is a member like any other: a present value that does not fit it
    // is not skipped in silence where the caller asks for exact content.
    if (!converted && child && fOptions->Validation_ValueFitsMember)
      throw EConvertError(
          fmt::format("the stored value does not fit the type {}{}", field->Type().Name(), Path_Print()));
    // This depends on the conversion, not on the key: without Validation_ValueFitsMember, a value
    // that is present but does not fit is reported here as missing.
    if (!converted && fOptions->Validation_AllFieldsOrPropsRequired)
      Validation_RequiredFieldOrPropMissing(nullptr, key, field.get());
  }
  node->UpdateKeysForValidation(&unused);
  if (validate && !unused.empty()) Validation_UnusedData(unused, nullptr);
  // The last step, after the validations, so one that raises leaves the target as it was.
  aType.Ops().Copy(aTarget, result.Data());
  return true;
}

// The central dispatch for loading, the counterpart of FromValue. A false result means that
// aTarget was not written, and callers rely on this to keep a member's old value. Text, set, array
// and record branches pass aTarget on because the methods they call keep the same rule.
bool TPersist::TryToValue(const TPersistValue* aSource, const TTypeInfo& aType, const TRttiMember* aFieldOrProperty,
                          void* aTarget) {
  const bool isRecord = aType.Kind() == TTypeKind::tkRecord;
  // A missing source normally ends here; only a record with an interceptor goes on, since the
  // interceptor may supply a value by itself.
  if (!aSource && !(isRecord && GetRecordInterceptorClass(&aType, aFieldOrProperty))) return false;
  std::int64_t ordinal = 0;
  switch (aType.Kind()) {
    // Each type description is looked up as its class once: every member of a load passes here.
    case TTypeKind::tkInteger: {
      const TOrdinalType& ordinalType = *aType.AsOrdinal();
      if (!ToIntegerDirect(aSource, ordinalType, ordinal)) return false;
      ordinalType.Write(aTarget, ordinal);
      return true;
    }
    case TTypeKind::tkInt64: {
      const TOrdinalType& ordinalType = *aType.AsOrdinal();
      // ToInt64Direct does not know the type, so its bounds are applied here, before the write.
      if (!ToInt64Direct(aSource, ordinal) || ordinal < ordinalType.MinValue() || ordinal > ordinalType.MaxValue())
        return false;
      ordinalType.Write(aTarget, ordinal);
      return true;
    }
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar: {
      std::string text;
      if (!ToStringDirect(aSource, text) || !SingleCharacter(text, *aType.AsOrdinal(), ordinal)) return false;
      aType.AsOrdinal()->Write(aTarget, ordinal);
      return true;
    }
    case TTypeKind::tkString:
    case TTypeKind::tkWString:
      return ToStringDirect(aSource, *static_cast<std::string*>(aTarget));
    case TTypeKind::tkEnumeration:
      // Booleans have their own node kind and do not go through the name and alias lookup of other
      // enumerations.
      if (aType.Identity() == TTypeIdentity::tiBoolean) {
        bool value = false;
        if (!ToBooleanDirect(aSource, value)) return false;
        aType.AsOrdinal()->Write(aTarget, value ? 1 : 0);
        return true;
      }
      {
        const TEnumerationType& enumerationType = *aType.AsEnumeration();
        if (!ToEnumerationDirect(aSource, enumerationType, ordinal)) return false;
        enumerationType.Write(aTarget, ordinal);
      }
      return true;
    case TTypeKind::tkFloat: {
      const TFloatType& floatType = *aType.AsFloat();
      double value = 0;
      if (!ToFloatDirect(aSource, floatType, value)) return false;
      floatType.Write(aTarget, value);
      return true;
    }
    case TTypeKind::tkSet: return ToSetDirect(aSource, *aType.AsSet(), TSetType::Bits(aTarget));
    case TTypeKind::tkArray: return TryToArray(aSource, aType, aTarget);
    case TTypeKind::tkDynArray: return TryToDynamicArray(aSource, aType, aTarget);
    case TTypeKind::tkRecord: return TryToRecord(aSource, aType, aFieldOrProperty, aTarget);
    default:
      if (fOptions->Diag_UnhandledFieldOrPropType)
        Diag_UnhandledFieldOrPropType("TPersist.TryToValue", aType.QualifiedName(), aFieldOrProperty);
      return false;
  }
}

bool TPersist::TryToValue(const TPersistValue* aSource, const TTypeInfo& aType, const TRttiMember* aFieldOrProperty,
                          TValue& aValue) {
  if (!aType.Ops().New) return false;
  TValue value(aType);
  if (!TryToValue(aSource, aType, aFieldOrProperty, value.Data())) {
    // Clears whatever the caller passed in, so that an earlier value is not taken for the result.
    aValue = TValue();
    return false;
  }
  aValue = std::move(value);
  return true;
}

TValue TPersist::ToValue(const TPersistValue* aSource, const TTypeInfo& aType, const TRttiMember* aFieldOrProperty) {
  // Starts empty and stays empty on failure, so callers test IsEmpty instead of a separate flag.
  TValue value;
  TryToValue(aSource, aType, aFieldOrProperty, value);
  return value;
}

// ----- Typed access to children --------------------------------------------------------------------

bool TPersist::GetValue(const TPersistValue_Object& aNode, std::string_view aKey, const TTypeInfo& aType,
                        const TRttiMember* aFieldOrProperty, TValue& aValue) {
  aValue = TValue();
  const TPersistValue* child = aNode.Get_Value(aKey);
  if (!child) return false;
  // The result of this method says whether the key exists, not whether its value converted. A
  // child that does not fit gives true with an empty aValue.
  aValue = ToValue(child, aType, aFieldOrProperty);
  return true;
}

bool TPersist::GetValue(const TPersistValue_Array& aNode, std::ptrdiff_t aIndex, const TTypeInfo& aType,
                        TValue& aValue) {
  // The result is true whatever the conversion gave; only aValue.IsEmpty() shows a failure.
  aValue = ToValue(aNode.GetValueByIndex(aIndex), aType, nullptr);
  return true;
}

TValue TPersist::GetValueOrDefault(const TPersistValue_Object& aNode, std::string_view aKey, const TTypeInfo& aType,
                                   const TValue* aDefaultValue) {
  TValue value;
  // aDefaultValue stands in for a missing key only. A key whose value does not fit gives the
  // initial value of the type instead.
  if (GetValue(aNode, aKey, aType, nullptr, value)) return value.IsEmpty() ? TValue(aType) : value;
  return aDefaultValue ? *aDefaultValue : TValue(aType);
}

std::vector<TValue> TPersist::GetAllValues(const TPersistValue_Object& aNode, const TTypeInfo& aType,
                                           bool aSortByKey) {
  std::vector<TValue> result;
  // Children that do not convert are left out, so the result can be shorter than the node, and its
  // positions need not match those of the children.
  for (TPersistValue* child : aNode.GetAll_Value(aSortByKey))
    if (TValue value = ToValue(child, aType, nullptr); !value.IsEmpty()) result.push_back(std::move(value));
  return result;
}

std::vector<std::pair<std::string, TValue>> TPersist::GetAllPairs(const TPersistValue_Object& aNode,
                                                                  const TTypeInfo& aType, bool aSortByKey) {
  std::vector<std::pair<std::string, TValue>> result;
  // Follows the same rule as GetAllValues, but each key stays with its value, so a caller can tell
  // which entries were left out.
  for (const auto& [key, child] : aNode.GetAllPairs_Value(aSortByKey))
    if (TValue value = ToValue(child, aType, nullptr); !value.IsEmpty()) result.emplace_back(key, std::move(value));
  return result;
}

}  // namespace korvant
