#include "persist/xPersBackendJsonAbstract.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <limits>
#include <new>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/TextUtils.h"
#include "persist/PersistFile.h"

namespace korvant {

// ===== Numbers ==================================================================================

namespace {

// Significant digits of a magnitude, without trailing zeros, and the exponent of the first one.
// Fixed-size so that printing a number allocates nothing.
struct TDecimal {
  std::array<char, 32> Digits{};
  int Count = 0;
  int Exponent = 0;
};

// |aValue| in scientific form: with aPrecision digits after the point, or the shortest digits
// that read back to the same double when aPrecision is negative. Fills the digits and exponent.
void ScientificDigits(double aValue, int aPrecision, TDecimal& aOut) {
  std::array<char, 64> buffer{};
  const auto result = aPrecision < 0
                          ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), aValue, std::chars_format::scientific)
                          : std::to_chars(buffer.data(), buffer.data() + buffer.size(), aValue,
                                          std::chars_format::scientific, aPrecision);
  const char* p = buffer.data();
  aOut.Count = 0;
  for (; p != result.ptr && *p != 'e'; ++p)
    if (*p != '.') aOut.Digits[static_cast<std::size_t>(aOut.Count++)] = *p;
  const char* expBegin = p + 1;
  if (*expBegin == '+') ++expBegin;
  aOut.Exponent = 0;
  std::from_chars(expBegin, result.ptr, aOut.Exponent);
}

// Whether the digits after the 15th make the exact value round away from zero.
bool RoundsUp(double aMagnitude, const TDecimal& aDigits25) {
  const char first = aDigits25.Digits[15];
  if (first != '5') return first > '5';
  for (int k = 16; k < aDigits25.Count; ++k)
    if (aDigits25.Digits[static_cast<std::size_t>(k)] != '0') return true;
  // Looks like a tie after rounding to 25 digits: decide on the exact expansion (a double has at
  // most 767 significant digits, so 800 are exact). Rare enough to take a heap buffer.
  std::string exact(900, '\0');
  const auto result = std::to_chars(exact.data(), exact.data() + exact.size(), aMagnitude,
                                    std::chars_format::scientific, 800);
  exact.resize(static_cast<std::size_t>(result.ptr - exact.data()));
  exact.erase(std::remove(exact.begin(), exact.end(), '.'), exact.end());
  return exact[15] >= '5';
}

void DropTrailingZeros(TDecimal& d) {
  while (d.Count > 1 && d.Digits[static_cast<std::size_t>(d.Count - 1)] == '0') --d.Count;
}

TDecimal RoundTo15Digits(double aMagnitude) {
  TDecimal d;
  // For normal doubles, shortest digits of at most 15 are already the rounded ones: the 15-digit
  // grid is coarser than the spacing of doubles, so the exact value lies nearer to them than half
  // a step. Subnormals are spaced more coarsely and take the long way.
  if (aMagnitude >= std::numeric_limits<double>::min()) {
    ScientificDigits(aMagnitude, -1, d);
    if (d.Count <= 15) {
      DropTrailingZeros(d);
      return d;
    }
  }
  ScientificDigits(aMagnitude, 24, d);
  const bool up = RoundsUp(aMagnitude, d);
  d.Count = 15;
  if (up) {
    int k = 14;
    while (k >= 0 && d.Digits[static_cast<std::size_t>(k)] == '9') d.Digits[static_cast<std::size_t>(k--)] = '0';
    if (k < 0) {  // 999...9 rounds to 1000...0 with the next exponent
      d.Digits[0] = '1';
      ++d.Exponent;
    } else {
      ++d.Digits[static_cast<std::size_t>(k)];
    }
  }
  DropTrailingZeros(d);
  return d;
}

// Appends the 15-digit text of a finite number (see FormatNumber).
void AppendNumber(std::string& aOut, double aValue) {
  if (!std::isfinite(aValue))
    throw EPersistJsonError("xPersistence: a non-finite number cannot be written as JSON");
  if (aValue == 0.0) {
    aOut.push_back('0');
    return;
  }
  const TDecimal d = RoundTo15Digits(std::fabs(aValue));
  const char* digits = d.Digits.data();
  const auto count = static_cast<std::size_t>(d.Count);
  if (aValue < 0) aOut.push_back('-');
  if (d.Exponent < -5 || d.Exponent > 14) {  // scientific: 1.5E-7, 1E20
    aOut.push_back(digits[0]);
    if (count > 1) {
      aOut.push_back('.');
      aOut.append(digits + 1, count - 1);
    }
    aOut.push_back('E');
    std::array<char, 8> exponent{};
    const auto result = std::to_chars(exponent.data(), exponent.data() + exponent.size(), d.Exponent);
    aOut.append(exponent.data(), static_cast<std::size_t>(result.ptr - exponent.data()));
  } else if (d.Exponent < 0) {  // 0.000123
    aOut.append("0.");
    aOut.append(static_cast<std::size_t>(-d.Exponent - 1), '0');
    aOut.append(digits, count);
  } else if (count <= static_cast<std::size_t>(d.Exponent) + 1) {  // 1200
    aOut.append(digits, count);
    aOut.append(static_cast<std::size_t>(d.Exponent) + 1 - count, '0');
  } else {  // 12.34
    const auto whole = static_cast<std::size_t>(d.Exponent) + 1;
    aOut.append(digits, whole);
    aOut.push_back('.');
    aOut.append(digits + whole, count - whole);
  }
}

}  // namespace

std::string TPersist_Json_Abstract::FormatNumber(double aValue) {
  std::string text;
  AppendNumber(text, aValue);
  return text;
}

// ===== Escaping and printing ====================================================================

namespace {

// The two-character escape of a byte, or 0 when the byte is written as it is.
constexpr std::array<char, 256> MakeEscapeTable() {
  std::array<char, 256> table{};
  table[static_cast<unsigned char>('\\')] = '\\';
  table[static_cast<unsigned char>('"')] = '"';
  table[static_cast<unsigned char>('\b')] = 'b';
  table[static_cast<unsigned char>('\f')] = 'f';
  table[static_cast<unsigned char>('\n')] = 'n';
  table[static_cast<unsigned char>('\r')] = 'r';
  table[static_cast<unsigned char>('\t')] = 't';
  return table;
}

constexpr std::array<char, 256> cEscapes = MakeEscapeTable();

// Appends the escaped text straight to aOut; runs that need no escape are copied in one go.
// With aCheckUtf8, false (and aOut partly written) when the text is no valid UTF-8.
bool AppendEscaped(std::string& aOut, std::string_view aText, bool aEscapeSlash, bool aCheckUtf8) {
  const char* const end = aText.data() + aText.size();
  const char* run = aText.data();
  for (const char* p = run; p != end;) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte >= 0x80 && aCheckUtf8) {
      const char* q = p;
      while (q != end && static_cast<unsigned char>(*q) >= 0x80) ++q;
      if (!IsValidUtf8(std::string_view(p, static_cast<std::size_t>(q - p)))) return false;
      p = q;
      continue;
    }
    const char escape = byte == '/' && aEscapeSlash ? '/' : cEscapes[byte];
    if (escape == 0) {
      ++p;
      continue;
    }
    aOut.append(run, static_cast<std::size_t>(p - run));
    aOut.push_back('\\');
    aOut.push_back(escape);
    run = ++p;
  }
  aOut.append(run, static_cast<std::size_t>(end - run));
  return true;
}

}  // namespace

std::string EscapeJsonText(std::string_view aText, bool aEscapeSlash) {
  std::string out;
  out.reserve(aText.size() + 8);
  AppendEscaped(out, aText, aEscapeSlash, false);
  return out;
}

std::string TPersist_Json_Abstract::EscapeString(std::string_view aString) { return EscapeJsonText(aString, false); }

std::string TCustomPrinter::Print() {
  if (fValue == nullptr) return {};
  fStringBuilder.clear();
  fStringBuilder.reserve(4096);
  fIndentString.clear();
  fDepth = 0;
  fCurrentKey = {};
  WriteValue(*fValue, false);
  std::string result = std::move(fStringBuilder);
  fStringBuilder.clear();
  return result;
}

void TCustomPrinter::WriteQuoted(std::string_view aText) {
  fStringBuilder.push_back('"');
  if (!AppendEscaped(fStringBuilder, aText, fStyle.EscapeSlash, true))
    throw EPersistJsonError(fmt::format(
        "xPersistence: the text under the key \"{}\" is not valid UTF-8 and cannot be saved",
        EscapeJsonText(fCurrentKey, false)));
  fStringBuilder.push_back('"');
}

void TCustomPrinter::WriteKey(std::string_view aKey) {
  if (!IsValidUtf8(aKey))
    throw EPersistJsonError("xPersistence: a key is not valid UTF-8 and cannot be saved");
  if (!fStyle.MinimalKeyEscapes) {
    WriteQuoted(aKey);
    return;
  }
  fStringBuilder.push_back('"');
  for (char c : aKey) {
    if (c == '\\' || c == '"') fStringBuilder.push_back('\\');
    fStringBuilder.push_back(c);
  }
  fStringBuilder.push_back('"');
}

void TCustomPrinter::EnterContainer() {
  // The loaders refuse deeper nesting, so such a file could never be read back.
  if (++fDepth > cMaxJsonNesting)
    throw EPersistJsonError(fmt::format("xPersistence: JSON nested deeper than {} levels cannot be saved",
                                        cMaxJsonNesting));
}

void TCustomPrinter::WriteValue(const TPersistValue& aValue, bool aIndentFirst) {
  if (aIndentFirst) WriteIndent();
  switch (aValue.Kind()) {
    case TPersistValueKind::Object: WriteObject(static_cast<const TPersistValue_Object&>(aValue)); break;
    case TPersistValueKind::Array: WriteArray(static_cast<const TPersistValue_Array&>(aValue)); break;
    case TPersistValueKind::String: WriteQuoted(static_cast<const TPersistValue_String&>(aValue).Value()); break;
    case TPersistValueKind::Number:
      AppendNumber(fStringBuilder, static_cast<const TPersistValue_Number&>(aValue).Value());
      break;
    case TPersistValueKind::Boolean:
      fStringBuilder += static_cast<const TPersistValue_Boolean&>(aValue).Value() ? "true" : "false";
      break;
    case TPersistValueKind::Null: fStringBuilder += "null"; break;
    case TPersistValueKind::Binary: WriteQuoted(static_cast<const TPersistValue_Binary&>(aValue).ToBase64Text()); break;
  }
}

void TCustomPrinter::WriteArray(const TPersistValue_Array& aArray) {
  EnterContainer();
  fStringBuilder.push_back('[');
  IncIndent();
  const std::size_t count = aArray.Count();
  if (count > 0) WriteLineBreak();
  std::size_t k = 0;
  for (const auto& element : aArray) {
    WriteValue(*element, true);
    if (++k < count) fStringBuilder.push_back(',');
    WriteLineBreak();
  }
  DecIndent();
  if (count > 0) WriteIndent();
  fStringBuilder.push_back(']');
  --fDepth;
}

void TCustomPrinter::WriteObject(const TPersistValue_Object& aObject) {
  EnterContainer();
  fStringBuilder.push_back('{');
  IncIndent();
  const auto& entries = aObject.Entries();
  if (!entries.empty()) WriteLineBreak();
  if (fStyle.SortObjectKeysByMeta && aObject.HasMeta() && aObject.Meta_HasKey("SortObjectKeys")) {
    const auto pairs = aObject.GetAllPairs_Value(true);
    for (std::size_t k = 0; k < pairs.size(); ++k) WritePair(pairs[k].first, *pairs[k].second, k + 1 == pairs.size());
  } else {
    for (std::size_t k = 0; k < entries.size(); ++k)
      WritePair(entries[k].Key, *entries[k].Value, k + 1 == entries.size());
  }
  DecIndent();
  if (!entries.empty()) WriteIndent();
  fStringBuilder.push_back('}');
  --fDepth;
}

void TCustomPrinter::WritePair(std::string_view aKey, const TPersistValue& aValue, bool aLast) {
  WriteIndent();
  WriteKey(aKey);
  WriteSpace();
  fStringBuilder.push_back(':');
  WriteSpace();
  const std::string_view outerKey = fCurrentKey;
  fCurrentKey = aKey;
  WriteValue(aValue, false);
  fCurrentKey = outerKey;
  if (!aLast) fStringBuilder.push_back(',');
  WriteLineBreak();
}

// ===== Saving ===================================================================================

std::string TPersist_Json_Abstract::PrintValue(const TPersistValue* aValue, TPersistSaveOutput aText) {
  switch (aText) {
    case psoCompact: return TCompactPrinter(aValue).Print();
    case psoPrettyPrint: return TPrettyPrinter(aValue).Print();
  }
  return {};
}

std::string TPersist_Json_Abstract::PersistObject_SaveToJsonString(const TPersistValue_Object* aSourcePersistObject,
                                                                    TPersistSaveOptions aSaveOptions) {
  return PrintValue(aSourcePersistObject, aSaveOptions.Text);
}

std::string TPersist_Json_Abstract::PersistObject_SaveToBytes(const TPersistValue_Object* aSourcePersistObject,
                                                               TPersistSaveOptions aSaveOptions) {
  if (aSaveOptions.Text != psoCompact && aSaveOptions.Text != psoPrettyPrint)
    throw std::invalid_argument(fmt::format("xPersistence: unknown text output option {}", +aSaveOptions.Text));
  const std::string text = PersistObject_SaveToJsonString(aSourcePersistObject, aSaveOptions);
  switch (aSaveOptions.Compression) {
    case pscCompressed: {
      std::string bytes(cCompressedMarker.begin(), cCompressedMarker.end());
      return bytes + DeflateZlib(text);
    }
    case pscUncompressed: return text;
  }
  throw std::invalid_argument(fmt::format("xPersistence: unknown compression option {}", +aSaveOptions.Compression));
}

void TPersist_Json_Abstract::PersistObject_SaveToStream(const TPersistValue_Object* aSourcePersistObject,
                                                         std::ostream* aStream, TPersistSaveOptions aSaveOptions) {
  if (aSourcePersistObject == nullptr || aStream == nullptr) return;
  const std::string bytes = PersistObject_SaveToBytes(aSourcePersistObject, aSaveOptions);
  aStream->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!*aStream) throw EPersistJsonError("xPersistence: writing to the stream failed");
}

void TPersist_Json_Abstract::PersistObject_SaveToFile(const TPersistValue_Object* aSourcePersistObject,
                                                       const std::filesystem::path& aFile,
                                                       TPersistSaveOptions aSaveOptions) {
  if (aSourcePersistObject == nullptr) return;
  SaveBytesToFileAtomic(aFile, PersistObject_SaveToBytes(aSourcePersistObject, aSaveOptions));
}

bool TPersist_Json_Abstract::IsCompressed(std::istream& aStream, bool aResetPosition) {
  aStream.clear();
  const std::streampos start = aStream.tellg();
  if (start < 0) return false;
  aStream.seekg(0, std::ios::end);
  const std::streampos end = aStream.tellg();
  aStream.seekg(start);
  if (end - start < 4) return false;
  std::array<char, 4> head{};
  aStream.read(head.data(), head.size());
  const bool marker = aStream.gcount() == 4 && HasCompressedMarker(std::string_view(head.data(), head.size()));
  if (aResetPosition) {
    aStream.clear();
    aStream.seekg(start);
  }
  return marker;
}

bool TPersist_Json_Abstract::IsCompressed(const std::filesystem::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  return in && IsCompressed(in, true);
}

// ===== Parsing ==================================================================================

namespace {

// nlohmann's lexer hands us each number's text; long double keeps values just beyond the
// double range from being rejected as overflow before we see them.
using TJsonLexerTypes =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, long double>;
using TJsonLexer = nlohmann::detail::lexer<
    TJsonLexerTypes, decltype(nlohmann::detail::input_adapter(std::declval<std::string_view::const_iterator>(),
                                                               std::declval<std::string_view::const_iterator>()))>;

}  // namespace
}  // namespace korvant

// The lexer of our number type reads numbers as JSON writes them, whatever the C library's locale
// says: the program's toolkit takes the desktop's locale at start, and a decimal comma there would
// reach the number texts and the C library's conversion.
template <>
inline char korvant::TJsonLexer::get_decimal_point() noexcept {
  return '.';
}

// Numbers convert with the double-precision std::from_chars (a fraction of the cost of strtold);
// only a text beyond the double range is read again in long double (the C library's conversion
// under a "C" locale object), whose value tells a printed maximum or a vanishing number from an
// overflow.
// GCC wants the declaration's non-null attribute repeated on an explicit specialization (it warns
// otherwise); clang counts the parameters of this out-of-class definition differently and would
// put it on the reference, which is an error there.
#if defined(__clang__)
#define KORVANT_STRTOF_NONNULL
#else
#define KORVANT_STRTOF_NONNULL __attribute__((nonnull(2)))
#endif
template <>
KORVANT_STRTOF_NONNULL inline void korvant::TJsonLexer::strtof(long double& f, const char* str, char** endptr) noexcept {
  const char* const end = str + std::char_traits<char>::length(str);
  double value = 0;
  const auto result = std::from_chars(str, end, value);
  if (result.ec == std::errc::result_out_of_range) {
    static const locale_t cClassic = newlocale(LC_ALL_MASK, "C", locale_t{});
    f = strtold_l(str, endptr, cClassic);
    return;
  }
  f = value;
  *endptr = const_cast<char*>(result.ptr);
}

namespace korvant {
namespace {

// The largest double printed with 15 significant digits lies just above DBL_MAX.
constexpr long double cPrintedDoubleMax = 1.79769313486232E308L;

std::string StripExceptionId(std::string_view aWhat) {
  // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
  if (aWhat.starts_with("[json.exception.")) {
    const std::size_t close = aWhat.find("] ");
    if (close != std::string_view::npos) aWhat.remove_prefix(close + 2);
  }
  return std::string(aWhat);
}

// What the tree's allocations are counted as: each node with the allocator's own bytes, each
// child's entry in its container, texts beyond the string's inline buffer, and every buffer of the
// list the children wait in until their container closes.
constexpr std::size_t cAllocationOverhead = 16;
constexpr std::size_t cInlineTextSize = 15;
constexpr std::size_t cChildEntryBytes = sizeof(TPersistValueEntry) + sizeof(void*);
template <class TNode>
constexpr std::size_t cNodeBytes = sizeof(TNode) + cAllocationOverhead;

std::size_t HeapTextBytes(const std::string& aText) {
  return aText.size() > cInlineTextSize ? aText.size() + 1 + cAllocationOverhead : 0;
}

// Builds the tree straight from the parser's events, within the tree budget of the text.
class TTreeBuilder {
 public:
  TTreeBuilder(const TJsonParseRules& aRules, TPersistValueContext* aPersist, std::size_t aTextSize)
      : fRules(aRules), fPersist(aPersist), fTextSize(aTextSize), fBudget(JsonTreeBudget(aTextSize)) {}

  std::unique_ptr<TPersistValue> TakeRoot() { return std::move(fRoot); }
  std::size_t TreeBytes() const { return fTreeBytes; }

  bool null() {
    Charge(cNodeBytes<TPersistValue_Null>);
    return Add(std::make_unique<TPersistValue_Null>(fPersist));
  }
  bool boolean(bool v) {
    Charge(cNodeBytes<TPersistValue_Boolean>);
    return Add(std::make_unique<TPersistValue_Boolean>(fPersist, v));
  }
  bool number_integer(std::int64_t v) { return AddNumber(static_cast<double>(v)); }
  bool number_unsigned(std::uint64_t v) {
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) && fRules.SkipUnsigned64) {
      fPendingKey.clear();
      return true;
    }
    return AddNumber(static_cast<double>(v));
  }
  bool number_float(long double v, const std::string& text) { return AddNumber(ToDouble(v, text)); }
  // Every JSON string is text, also one beginning with "data:;base64,": a string member must
  // read back what it saved (a pasted data URL in the remarks), and a binary member decodes the
  // text itself (TPersist::ToBytesDirect), so binary data written as such still loads.
  bool string(std::string& v) {
    Charge(cNodeBytes<TPersistValue_String> + HeapTextBytes(v));
    return Add(std::make_unique<TPersistValue_String>(fPersist, std::move(v)));
  }
  bool binary(std::vector<std::uint8_t>&) { return true; }  // not produced by JSON text
  bool key(std::string& k) {
    Charge(HeapTextBytes(k), false);
    fPendingKey = std::move(k);
    return true;
  }
  bool start_object(std::size_t) {
    Charge(cNodeBytes<TPersistValue_Object>);
    return Open(std::make_unique<TPersistValue_Object>(fPersist));
  }
  bool start_array(std::size_t) {
    Charge(cNodeBytes<TPersistValue_Array>);
    return Open(std::make_unique<TPersistValue_Array>(fPersist));
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    throw EJsonParseError("xPersistence: JSON " + StripExceptionId(e.what()));
  }

 private:
  static double ToDouble(long double aParsed, const std::string& aText) {
    // The lexer's double conversion already gave the value (see its strtof above); only a text
    // read in long double is looked at again.
    if (const double narrow = static_cast<double>(aParsed);
        std::isfinite(narrow) && static_cast<long double>(narrow) == aParsed)
      return narrow;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
    if (ec == std::errc() && ptr == aText.data() + aText.size()) return value;
    if (ec == std::errc::result_out_of_range) {
      const long double magnitude = std::fabs(aParsed);
      if (magnitude < 1) return aParsed < 0 ? -0.0 : 0.0;  // below the smallest subnormal
      if (magnitude <= cPrintedDoubleMax)
        return std::copysign(std::numeric_limits<double>::max(), static_cast<double>(aParsed));
    }
    throw EJsonParseError(fmt::format("xPersistence: JSON number out of range: {}", aText));
  }

  bool AddNumber(double v) {
    Charge(cNodeBytes<TPersistValue_Number>);
    return Add(std::make_unique<TPersistValue_Number>(fPersist, v));
  }

  // Counts bytes the tree is about to take (with aNode, the node's entry in its container) before
  // they are taken.
  void Charge(std::size_t aBytes, bool aNode = true) {
    fTreeBytes += aBytes + (aNode && !fStack.empty() ? cChildEntryBytes : 0);
    if (fTreeBytes > fBudget)
      throw EJsonParseError(fmt::format(
          "xPersistence: the JSON text of {} bytes would make a tree of more than {} MiB (at most {} bytes per "
          "byte of text and {} MiB in all); the file is damaged or no file of this program",
          fTextSize, fBudget >> 20, cJsonTreeBytesPerTextByte, cMaxJsonTreeBytes >> 20));
  }

  // The children of the open containers wait in one shared list and move into their container
  // when it closes, so each container is sized once instead of growing child by child.
  TPersistValue* Attach(std::unique_ptr<TPersistValue> aValue) {
    TPersistValue* raw = aValue.get();
    if (fStack.empty()) {
      fRoot = std::move(aValue);
      return raw;
    }
    if (fPending.size() == fPending.capacity()) {
      // The list's next buffer is taken while the old one still holds every waiting child.
      const std::size_t grown = std::max<std::size_t>(16, fPending.capacity() * 2);
      Charge(grown * sizeof(TPersistValueEntry) + cAllocationOverhead, false);
      fPending.reserve(grown);
    }
    if (fStack.back().Container->Kind() == TPersistValueKind::Object) {
      fPending.push_back({std::move(fPendingKey), std::move(aValue)});
    } else {
      fPending.push_back({std::string(), std::move(aValue)});
    }
    return raw;
  }

  bool Add(std::unique_ptr<TPersistValue> aValue) {
    Attach(std::move(aValue));
    return true;
  }

  bool Open(std::unique_ptr<TPersistValue> aContainer) {
    if (fStack.size() >= cMaxJsonNesting)
      throw EJsonParseError(fmt::format("xPersistence: JSON nested deeper than {} levels", cMaxJsonNesting));
    TPersistValue* container = Attach(std::move(aContainer));
    fStack.push_back({container, fPending.size()});
    return true;
  }

  bool Close() {
    const TOpenContainer open = fStack.back();
    fStack.pop_back();
    const auto first = fPending.begin() + static_cast<std::ptrdiff_t>(open.FirstChild);
    const std::size_t count = fPending.size() - open.FirstChild;
    if (open.Container->Kind() == TPersistValueKind::Object) {
      auto* object = static_cast<TPersistValue_Object*>(open.Container);
      object->Reserve(count);
      // A key given twice keeps its last value at the end of the key order.
      for (auto it = first; it != fPending.end(); ++it) object->Add_PersistValueKey(std::move(it->Key), std::move(it->Value));
    } else {
      auto* array = static_cast<TPersistValue_Array*>(open.Container);
      array->Reserve(count);
      for (auto it = first; it != fPending.end(); ++it) array->Add_PersistValue(std::move(it->Value));
    }
    fPending.erase(first, fPending.end());
    return true;
  }

  struct TOpenContainer {
    TPersistValue* Container;
    std::size_t FirstChild;  // its first child's position in fPending
  };

  const TJsonParseRules& fRules;
  TPersistValueContext* fPersist;
  std::size_t fTextSize;
  std::size_t fBudget;
  std::size_t fTreeBytes = 0;
  std::unique_ptr<TPersistValue> fRoot;
  std::vector<TOpenContainer> fStack;
  std::vector<TPersistValueEntry> fPending;
  std::string fPendingKey;
};

// The printers write control characters other than the five escaped ones as they are; the
// lexer wants them escaped, so they are escaped here first. Only text inside strings changes.
// Returns an empty optional when nothing needed changing. A NUL byte outside strings is refused
// here: the lexer would take it for the end of the text and ignore whatever follows.
std::optional<std::string> EscapeRawControls(std::string_view aText) {
  std::optional<std::string> out;
  // Compact files hold no control bytes at all: one quick pass settles it for them.
  unsigned char lowest = 0xFF;
  for (char c : aText) lowest = std::min(lowest, static_cast<unsigned char>(c));
  if (lowest >= 0x20) return out;
  bool inString = false;
  for (std::size_t k = 0; k < aText.size(); ++k) {
    const char c = aText[k];
    if (c == '\0' && !inString)
      throw EJsonParseError(fmt::format("xPersistence: JSON parse error at byte {}: NUL byte outside a string", k + 1));
    if (inString && c == '\\' && k + 1 < aText.size()) {
      if (out) *out += aText.substr(k, 2);
      ++k;
      continue;
    }
    if (c == '"') inString = !inString;
    if (inString && static_cast<unsigned char>(c) < 0x20) {
      if (!out) out.emplace(aText.substr(0, k));
      *out += fmt::format("\\u{:04X}", static_cast<unsigned>(c));
      continue;
    }
    if (out) out->push_back(c);
  }
  return out;
}

bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 0x20; }

TJsonParseOutcome SyntaxOutcome(std::string aMessage) {
  TJsonParseOutcome outcome;
  outcome.Error = std::move(aMessage);
  outcome.SyntaxError = true;
  return outcome;
}

}  // namespace

TJsonParseOutcome ParseJsonText(std::string_view aText, const TJsonParseRules& aRules,
                                TPersistValueContext* aPersist) {
  if (aRules.ObjectOrArrayStart) {
    const auto first = std::find_if_not(aText.begin(), aText.end(), IsBlankByte);
    if (first == aText.end()) return {nullptr, "xPersistence: empty JSON text", false};
    if (*first != '{' && *first != '[')
      return SyntaxOutcome(fmt::format("xPersistence: JSON parse error at byte {}: '{{' expected",
                                       first - aText.begin() + 1));
    // Every leading byte up to the blank counts as white space here, not only the four of JSON.
    aText.remove_prefix(static_cast<std::size_t>(first - aText.begin()));
  }
  static constexpr std::string_view cBom = "\xEF\xBB\xBF";
  if (aText.starts_with(cBom)) {
    if (!aRules.SkipByteOrderMark || aText.size() == cBom.size())
      return SyntaxOutcome("xPersistence: JSON parse error at byte 1: byte-order mark not allowed here");
    aText.remove_prefix(cBom.size());
    if (aText.starts_with(cBom))  // the lexer would skip a second one as well
      return SyntaxOutcome("xPersistence: JSON parse error at byte 4: unexpected byte-order mark");
  }
  TTreeBuilder builder(aRules, aPersist, aText.size());
  try {
    const std::optional<std::string> escaped = EscapeRawControls(aText);
    const std::string_view input = escaped ? std::string_view(*escaped) : aText;
    TJsonLexerTypes::sax_parse(input.begin(), input.end(), &builder);
  } catch (const EJsonParseError& e) {
    return SyntaxOutcome(e.what());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    return SyntaxOutcome("xPersistence: JSON " + StripExceptionId(e.what()));
  }
  TJsonParseOutcome outcome;
  outcome.Root = builder.TakeRoot();
  outcome.TreeBytes = builder.TreeBytes();
  return outcome;
}

// ===== Loading ==================================================================================

std::unique_ptr<TPersistValue_Object> TPersist_Json_Abstract::ParseObject(std::string_view aText,
                                                                          TPersistValueContext* aPersist,
                                                                          std::string& aError,
                                                                          bool& aSyntaxError) const {
  aSyntaxError = false;
  if (aText.empty()) {
    aError = "xPersistence: empty JSON text";
    return nullptr;
  }
  TJsonParseOutcome outcome = ParseJsonText(aText, ParseRules(), aPersist);
  aSyntaxError = outcome.SyntaxError;
  if (!outcome.Root) {
    aError = outcome.Error.empty() ? "xPersistence: empty JSON text" : outcome.Error;
    return nullptr;
  }
  if (outcome.Root->Kind() != TPersistValueKind::Object) {
    aError = "xPersistence: the JSON root is not an object";
    return nullptr;
  }
  return std::unique_ptr<TPersistValue_Object>(static_cast<TPersistValue_Object*>(outcome.Root.release()));
}

namespace {

bool Fail(std::string* aError, std::string aMessage) {
  if (aError != nullptr) *aError = std::move(aMessage);
  return false;
}

}  // namespace

bool TPersist_Json_Abstract::PersistObject_LoadFromJsonString(std::string_view aSourceJsonString,
                                                               TPersistValueContext* aPersist,
                                                               std::unique_ptr<TPersistValue_Object>& aTargetPersistObject,
                                                               std::string* aError) const {
  aTargetPersistObject.reset();
  std::string error;
  bool syntax = false;
  aTargetPersistObject = ParseObject(aSourceJsonString, aPersist, error, syntax);
  return aTargetPersistObject ? true : Fail(aError, error);
}

bool TPersist_Json_Abstract::LoadAttempts(std::string_view aFromPosition, std::string_view aWhole,
                                           TPersistValueContext* aPersist,
                                           std::unique_ptr<TPersistValue_Object>& aTarget,
                                           std::string* aError) const {
  aTarget.reset();
  std::string firstError;
  bool syntax = false;
  if (HasCompressedMarker(aFromPosition)) {
    try {
      const std::string_view stream = aFromPosition.substr(cCompressedMarker.size());
      const std::string text = InflateZlib(stream, MaxInflatedSizeFor(stream.size()));
      if (!IsValidUtf8(text)) {
        firstError = "xPersistence: the compressed text is not valid UTF-8";
      } else {
        aTarget = ParseObject(text, aPersist, firstError, syntax);
        if (aTarget) return true;
        if (syntax && ParseRules().SyntaxErrorEndsLoad) return Fail(aError, firstError);
      }
    } catch (const EPersistFileError& e) {
      firstError = e.what();
    }
  }
  // The plain attempt; after a marker it fails on the marker bytes, which are no UTF-8.
  std::string plainError;
  if (!IsValidUtf8(aWhole)) {
    plainError = "xPersistence: the text is not valid UTF-8";
  } else {
    aTarget = ParseObject(aWhole, aPersist, plainError, syntax);
    if (aTarget) return true;
  }
  return Fail(aError, firstError.empty() ? plainError : firstError);
}

bool TPersist_Json_Abstract::PersistObject_LoadFromBytes(std::string_view aBytes, TPersistValueContext* aPersist,
                                                          std::unique_ptr<TPersistValue_Object>& aTargetPersistObject,
                                                          std::string* aError) const {
  return LoadAttempts(aBytes, aBytes, aPersist, aTargetPersistObject, aError);
}

bool TPersist_Json_Abstract::PersistObject_LoadFromStream(std::istream* aStream, TPersistValueContext* aPersist,
                                                           std::unique_ptr<TPersistValue_Object>& aTargetPersistObject,
                                                           std::string* aError) const {
  aTargetPersistObject.reset();
  if (aStream == nullptr) return Fail(aError, "xPersistence: no stream to load from");
  aStream->clear();
  std::streamoff start = aStream->tellg();
  if (start < 0) start = 0;
  aStream->seekg(0, std::ios::beg);
  // In blocks, sized once where the stream knows its end: character by character the copy costs
  // a tenth of the whole load.
  std::string whole;
  std::streambuf& buffer = *aStream->rdbuf();
  const std::streamoff end = buffer.pubseekoff(0, std::ios::end, std::ios::in);
  buffer.pubseekpos(0, std::ios::in);
  if (end > 0) whole.reserve(static_cast<std::size_t>(end));
  std::array<char, 64 * 1024> block;
  for (std::streamsize n; (n = buffer.sgetn(block.data(), block.size())) > 0;)
    whole.append(block.data(), static_cast<std::size_t>(n));
  if (aStream->bad()) return Fail(aError, "xPersistence: reading the stream failed");
  const std::string_view view(whole);
  const std::size_t offset = std::min(static_cast<std::size_t>(start), whole.size());
  return LoadAttempts(view.substr(offset), view, aPersist, aTargetPersistObject, aError);
}

bool TPersist_Json_Abstract::PersistObject_LoadFromFile(const std::filesystem::path& aFile,
                                                         TPersistValueContext* aPersist,
                                                         std::unique_ptr<TPersistValue_Object>& aTargetPersistObject,
                                                         std::string* aError) const {
  aTargetPersistObject.reset();
  std::optional<std::string> bytes;
  try {
    bytes = ReadFileBytes(aFile);
  } catch (const EPersistFileError& e) {
    return Fail(aError, e.what());
  }
  if (!bytes) return Fail(aError, {});
  if (!PersistObject_LoadFromBytes(*bytes, aPersist, aTargetPersistObject, aError)) {
    if (aError != nullptr) *aError = fmt::format("{} (\"{}\")", *aError, aFile.string());
    return false;
  }
  return true;
}

}  // namespace korvant
