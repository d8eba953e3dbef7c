// Text, date, Base64 and GUID routines of the persistence and the built-in interceptors.

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "core/DateTimeUtils.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "persist/xPersConvert.h"

namespace korvant {

namespace {

// Without a persist, the global defaults are copied into the caller's aGlobal and the result
// refers to that copy, so aGlobal must live as long as the result is used.
const TPersistOptions& OptionsOf(const TPersist* aPersist, TPersistOptions& aGlobal) {
  if (aPersist) return aPersist->Options();
  aGlobal = TPersistOptions::GlobalDefaults();
  return aGlobal;
}

std::string PathOf(const TPersist* aPersist) { return aPersist ? aPersist->Path_Print() : std::string(); }

// A small scanner over the text of a date or time.
class TScanner {
 public:
  // Keeps a view of the text, not a copy, so the text must outlive the scanner.
  explicit TScanner(std::string_view text) : fText(text) {}
  bool AtEnd() const { return fPos >= fText.size(); }
  char Peek() const { return AtEnd() ? '\0' : fText[fPos]; }
  bool Skip(char c) {
    if (Peek() != c) return false;
    ++fPos;
    return true;
  }
  void SkipBlanks() {
    while (Peek() == ' ') ++fPos;
  }
  // 1..maxDigits decimal digits; the count read in digits.
  bool Number(int maxDigits, int& value, int* digits = nullptr) {
    int count = 0;
    value = 0;
    // Stops after maxDigits and leaves further digits unread: with a limit of 4, "20240-01" yields
    // 2024, and the next Skip('-') meets the 0 and fails.
    while (count < maxDigits && Peek() >= '0' && Peek() <= '9') {
      value = value * 10 + (fText[fPos++] - '0');
      ++count;
    }
    if (digits) *digits = count;
    return count > 0;
  }

 private:
  std::string_view fText;
  std::size_t fPos = 0;
};

// The digit counts are upper limits, so "2024-1-5" passes too. Only the shape is checked here;
// whether the numbers form a real date is left to TryEncodeDateTime.
bool ScanDate(TScanner& s, int& y, int& m, int& d) {
  return s.Number(4, y) && s.Skip('-') && s.Number(2, m) && s.Skip('-') && s.Number(2, d);
}

// h:n[:s[.z]]; the milliseconds as written (at most three digits).
bool ScanTime(TScanner& s, int& h, int& n, int& sec, int& ms) {
  sec = ms = 0;
  if (!s.Number(2, h) || !s.Skip(':') || !s.Number(2, n)) return false;
  if (s.Skip(':')) {
    if (!s.Number(2, sec)) return false;
    // The digits count as milliseconds, not as a decimal fraction: ".5" gives 5, where ScanIsoTime
    // gives 500. A point with no digit after it fails.
    if (s.Skip('.') && !s.Number(3, ms)) return false;
  }
  return true;
}

// hh:nn[:ss[.fraction]] of ISO 8601; the fraction rounded to milliseconds.
bool ScanIsoTime(TScanner& s, int& h, int& n, int& sec, int& ms) {
  sec = ms = 0;
  if (!s.Number(2, h) || !s.Skip(':') || !s.Number(2, n)) return false;
  if (!s.Skip(':')) return true;
  if (!s.Number(2, sec)) return false;
  if (s.Skip('.') || s.Skip(',')) {
    int digits = 0, fraction = 0;
    if (!s.Number(3, fraction, &digits)) return false;
    // Scales a short fraction to thousandths: "5" becomes 500, "25" becomes 250, and three digits
    // stay as read.
    for (int i = digits; i < 3; ++i) fraction *= 10;
    ms = fraction;
    int more = 0;
    while (s.Peek() >= '0' && s.Peek() <= '9') s.Number(1, more);  // finer digits are dropped
  }
  return true;
}

std::string FormatDate(const TDateTimeParts& p) { return fmt::format("{:04}-{:02}-{:02}", p.Year, p.Month, p.Day); }
std::string FormatTime(const TDateTimeParts& p) {
  return fmt::format("{:02}:{:02}:{:02}.{:03}", p.Hour, p.Minute, p.Second, p.MilliSecond);
}
// The Z is appended with no zone shift, so the value is taken to be UTC already, in step with
// TryIsoToDateTime.
std::string FormatIso(double aValue) {
  const TDateTimeParts p = DecodeDateTime(aValue);
  return FormatDate(p) + "T" + FormatTime(p) + "Z";
}

// Reads a date, then an optional time, then an optional zone, and demands the end of the text.
// Nothing is trimmed, so a leading or trailing blank fails; aValue is written only on success.
bool TryIsoToDateTime(std::string_view aText, double& aValue) {
  TScanner s(aText);
  int y = 0, m = 0, d = 0, h = 0, n = 0, sec = 0, ms = 0;
  if (!ScanDate(s, y, m, d)) return false;
  if (s.Skip('T') || s.Skip('t') || s.Skip(' ')) {
    if (!ScanIsoTime(s, h, n, sec, ms)) return false;
  }
  int offsetMinutes = 0;
  if (s.Skip('Z') || s.Skip('z')) {
  } else if (s.Peek() == '+' || s.Peek() == '-') {
    const int sign = s.Peek() == '-' ? -1 : 1;
    s.Skip(s.Peek());
    int oh = 0, om = 0;
    if (!s.Number(2, oh)) return false;
    // Colon and minutes may be missing, so neither result is tested: "+02:30" and "+0230" both
    // give 2 and 30, "+02" gives 2 and 0.
    s.Skip(':');
    s.Number(2, om);
    if (oh > 23 || om > 59) return false;
    // The sign covers hours and minutes alike: "-03:30" gives -210. As the offset is subtracted
    // below, 01:00 at +02:00 becomes 23:00 of the day before.
    offsetMinutes = sign * (oh * 60 + om);
  }
  // A time without a zone is taken as UTC, so the value does not depend on the machine.
  if (!s.AtEnd()) return false;
  // Encoded only to turn down impossible dates and times; the value itself is dropped, since the
  // offset is not in it.
  double check = 0;
  if (!TryEncodeDateTime(y, m, d, h, n, sec, ms, check)) return false;
  // The offset moves the instant; counted in linear milliseconds so that dates before
  // 30 December 1899 (negative values with a positive time fraction) come out right.
  const std::int64_t linear = (DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) + cDateDelta) *
                                  cMSecsPerDay +
                              ((h * 60 + n) * 60 + sec) * 1000 + ms - static_cast<std::int64_t>(offsetMinutes) * 60'000;
  // Division truncates toward zero, so a moment before day 0 needs a borrowed day. 06:00 on 29
  // December 1899 is -64,800,000 ms: the quotient is 0 and the remainder negative, and the
  // correction makes them day -1 and 21,600,000 ms.
  std::int64_t days = linear / cMSecsPerDay;
  std::int64_t time = linear % cMSecsPerDay;
  if (time < 0) {
    --days;
    time += cMSecsPerDay;
  }
  const double fraction = static_cast<double>(time) / static_cast<double>(cMSecsPerDay);
  // The time counts away from zero on negative days: day -1 with a quarter of a day gives -1.25,
  // not -0.75.
  aValue = days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
  return true;
}

[[noreturn]] void RaiseDateError(const char* aFunction, const char* aWhat, std::string_view aText,
                                 const TPersist* aPersist) {
  throw EConvertError(fmt::format("TPersist.TUtils.{}: String could not be converted to {} ({}){}", aFunction, aWhat,
                                  aText, PathOf(aPersist)));
}

}  // namespace

// ----- TUtils ---------------------------------------------------------------------------------------

std::string TPersist::TUtils::String_FromDouble(double aValue) {
  if (std::isnan(aValue)) return "NAN";
  if (std::isinf(aValue)) return aValue > 0 ? "INF" : "-INF";
  // Fifteen significant digits hide binary noise, so 0.1 + 0.2 is written as "0.3"; a value that
  // needs 16 or 17 digits does not come back bit for bit.
  std::string text = fmt::format("{:.15G}", aValue);
  // C's exponent ("1E+20", "1.5E-07") becomes the platform's ("1E20", "1.5E-7").
  if (const auto e = text.find('E'); e != std::string::npos) {
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e + 1);
    const bool negative = !exponent.empty() && exponent[0] == '-';
    // The sign goes first so that the zeros behind it can be stripped, and a minus is put back at
    // the end: "-07" turns into "07", "7", then "-7". The loop keeps the last digit.
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.erase(0, 1);
    while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
    text = mantissa + "E" + (negative ? "-" : "") + exponent;
  }
  return text;
}

double TPersist::TUtils::String_ToDouble(std::string_view aText, const TPersist* aPersist) {
  const TFormatSettings settings{'.', '\0'};
  if (auto value = TryStrToFloat(aText, settings)) return *value;
  TPersistOptions global;
  if (OptionsOf(aPersist, global).Diag_NumberConvertError)
    throw EConvertError(fmt::format("TPersist.TUtils.String_ToDouble: String could not be converted to float ({}){}",
                                    aText, PathOf(aPersist)));
  // With the diagnostic off, a bad text becomes NaN, which compares unequal even to itself, so a
  // caller has to test with isnan. The date routines give 0 in the same case.
  return std::numeric_limits<double>::quiet_NaN();
}

std::string TPersist::TUtils::String_FromDate(double aValue, const TPersist* aPersist) {
  TPersistOptions global;
  // In ISO mode even a pure date is written with its time and Z: "2024-01-05T00:00:00.000Z".
  if (OptionsOf(aPersist, global).PersistDateTimeAsIsoString) return FormatIso(aValue);
  return FormatDate(DecodeDateTime(aValue));
}

// The persist is ignored, as a time has one format in both modes; TryString_ToTime accordingly
// takes no ISO flag.
std::string TPersist::TUtils::String_FromTime(double aValue, const TPersist*) {
  return FormatTime(DecodeDateTime(aValue));
}

std::string TPersist::TUtils::String_FromDateTime(double aValue, const TPersist* aPersist) {
  TPersistOptions global;
  if (OptionsOf(aPersist, global).PersistDateTimeAsIsoString) return FormatIso(aValue);
  const TDateTimeParts p = DecodeDateTime(aValue);
  // A time of midnight is left out, giving "2024-01-05" alone; TryString_ToDateTime reads a
  // missing time as zeros, which keeps the round trip.
  if (p.Hour == 0 && p.Minute == 0 && p.Second == 0 && p.MilliSecond == 0) return FormatDate(p);
  return FormatDate(p) + " " + FormatTime(p);
}

bool TPersist::TUtils::TryString_ToDate(std::string_view aText, bool aIso, double& aValue) {
  if (aIso) return TryIsoToDateTime(aText, aValue);
  TScanner s(Trim(aText));
  int y = 0, m = 0, d = 0;
  return ScanDate(s, y, m, d) && s.AtEnd() && TryEncodeDateTime(y, m, d, 0, 0, 0, 0, aValue);
}

bool TPersist::TUtils::TryString_ToTime(std::string_view aText, double& aValue) {
  const std::string text = Trim(aText);
  TScanner s(text);
  int h = 0, n = 0, sec = 0, ms = 0;
  if (!ScanTime(s, h, n, sec, ms) || !s.AtEnd()) return false;
  // 30 December 1899 is day 0, so the result is the bare fraction of a day: "06:00" gives 0.25.
  return TryEncodeDateTime(1899, 12, 30, h, n, sec, ms, aValue);
}

bool TPersist::TUtils::TryString_ToDateTime(std::string_view aText, bool aIso, double& aValue) {
  if (aIso) return TryIsoToDateTime(aText, aValue);
  const std::string text = Trim(aText);
  TScanner s(text);
  int y = 0, m = 0, d = 0, h = 0, n = 0, sec = 0, ms = 0;
  if (!ScanDate(s, y, m, d)) return false;
  s.SkipBlanks();
  if (!s.AtEnd() && !ScanTime(s, h, n, sec, ms)) return false;
  return s.AtEnd() && TryEncodeDateTime(y, m, d, h, n, sec, ms, aValue);
}

// On failure the Diag_DateTimeConvertError option picks between an exception and 0. That 0 is also
// the valid value of 30 December 1899, so with the option off a caller cannot tell the two apart.
double TPersist::TUtils::String_ToDate(std::string_view aText, const TPersist* aPersist) {
  TPersistOptions global;
  const TPersistOptions& options = OptionsOf(aPersist, global);
  double value = 0;
  if (TryString_ToDate(aText, options.PersistDateTimeAsIsoString, value)) return value;
  if (options.Diag_DateTimeConvertError) RaiseDateError("String_ToDate", "date", aText, aPersist);
  return 0;
}

double TPersist::TUtils::String_ToTime(std::string_view aText, const TPersist* aPersist) {
  TPersistOptions global;
  double value = 0;
  if (TryString_ToTime(aText, value)) return value;
  if (OptionsOf(aPersist, global).Diag_DateTimeConvertError) RaiseDateError("String_ToTime", "time", aText, aPersist);
  return 0;
}

double TPersist::TUtils::String_ToDateTime(std::string_view aText, const TPersist* aPersist) {
  TPersistOptions global;
  const TPersistOptions& options = OptionsOf(aPersist, global);
  double value = 0;
  if (TryString_ToDateTime(aText, options.PersistDateTimeAsIsoString, value)) return value;
  if (options.Diag_DateTimeConvertError) RaiseDateError("String_ToDateTime", "datetime", aText, aPersist);
  return 0;
}

// The namespace must be spelled out: inside the class the bare name finds this method, which would
// call itself without end.
bool TPersist::TUtils::IsBase64String(std::string_view aText) { return korvant::IsBase64String(aText); }

std::string TPersist::TUtils::SaveStreamToBase64String(const std::vector<std::uint8_t>* aSourceStream,
                                                      bool aIncludeDataUriPreamble, std::string_view aMediaType) {
  if (!aSourceStream) return {};
  std::string text = Base64Encode(*aSourceStream, true);
  if (aIncludeDataUriPreamble) text = "data:" + std::string(aMediaType) + ";base64," + text;
  return text;
}

bool TPersist::TUtils::LoadStreamFromBase64String(std::string_view aSourceBase64String,
                                                  std::vector<std::uint8_t>* aTargetStream) {
  if (!aTargetStream) return false;
  try {
    // Decoding finishes before the target is touched, so bad input leaves it unchanged. Good input
    // is appended to what the target already holds.
    const auto bytes = Base64Decode(aSourceBase64String);
    aTargetStream->insert(aTargetStream->end(), bytes.begin(), bytes.end());
  } catch (const EBase64Error& e) {
    throw EConvertError(e.what());
  }
  return true;
}

// ----- GUID -----------------------------------------------------------------------------------------

std::string GUIDToString(const TGUID& g) { return g.ToString(); }

// Stored GUIDs always carry their braces.
TGUID StringToGUID(std::string_view aText) {
  std::optional<TGUID> g;
  // 32 hex digits, 4 hyphens and 2 braces make 38 characters. The length is tested first, as front
  // and back need a text that is not empty.
  if (aText.size() == 38 && aText.front() == '{' && aText.back() == '}') g = TGUID::FromString(aText);
  if (!g) throw EConvertError(fmt::format("'{}' is not a valid GUID value", aText));
  return *g;
}

std::unique_ptr<TPersistValue> TGuidInterceptor::FromRecord(const TValue& aRecord, const TRttiMember*) {
  if (aRecord.IsEmpty() || aRecord.Type()->Identity() != TTypeIdentity::tiGuid) return fPersist->FromNull();
  return fPersist->FromString(GUIDToString(*static_cast<const TGUID*>(aRecord.Data())));
}

TValue TGuidInterceptor::ToRecord(const TPersistValue* aSource, const TTypeInfo& aType,
                                  const TRttiMember* aFieldOrProperty) {
  if (const auto* text = PersistValueAs<TPersistValue_String>(aSource)) {
    if (text->Value().empty()) return TValue(aType);
    const TGUID guid = StringToGUID(text->Value());
    return TValue(aType, &guid);
  }
  if (fPersist->Options().Validation_AllFieldsOrPropsRequired)
    fPersist->Validation_RequiredFieldOrPropMissing(nullptr, std::string(), aFieldOrProperty);
  return {};
}

// ----- Images --------------------------------------------------------------------------------------

TGraphicFormat DetectGraphicFormat(const std::vector<std::uint8_t>& d) {
  auto starts = [&](std::initializer_list<std::uint8_t> magic) {
    if (d.size() < magic.size()) return false;
    std::size_t i = 0;
    for (auto b : magic)
      if (d[i++] != b) return false;
    return true;
  };
  if (d.empty()) return TGraphicFormat::gfNone;
  if (starts({'B', 'M'})) return TGraphicFormat::gfBitmap;
  if (starts({0x89, 'P', 'N', 'G'})) return TGraphicFormat::gfPng;
  if (starts({0xFF, 0xD8, 0xFF})) return TGraphicFormat::gfJpeg;
  if (starts({'G', 'I', 'F', '8'})) return TGraphicFormat::gfGif;
  if (starts({0x00, 0x00, 0x01, 0x00})) return TGraphicFormat::gfIcon;
  // The bytes 01 00 00 00 alone are too weak a mark, so the text " EMF" at offset 40 is required
  // as well; the size test of 44 covers the read of d[43].
  if (starts({0xD7, 0xCD, 0xC6, 0x9A}) ||
      (starts({0x01, 0x00, 0x00, 0x00}) && d.size() >= 44 && d[40] == ' ' && d[41] == 'E' && d[42] == 'M' && d[43] == 'F'))
    return TGraphicFormat::gfMetafile;
  return TGraphicFormat::gfOther;
}

namespace {

// The picture of an image, or the picture itself; nullptr for a graphic.
TPicture* PictureOf(const TObjectRef& instance) {
  if (auto* image = instance.As<TImage>()) return &image->Picture();
  return instance.As<TPicture>();
}

}  // namespace

void TImageInterceptor::Persist_InstanceValues(TPersistValue_Object* aParent, const std::string& aName,
                                               TObjectRef aInstance, const TRttiMember*, TPersistInstanceOptions) {
  if (!aParent || !aInstance || aName.empty()) return;
  // Stays empty for a picture without a graphic, yet the node and its ImageData are still written.
  std::vector<std::uint8_t> data;
  if (auto* graphic = aInstance.As<TGraphic>()) data = graphic->SaveToBytes();
  else if (TPicture* picture = PictureOf(aInstance); picture && picture->Graphic())
    data = picture->Graphic()->SaveToBytes();
  aParent->Add_Object(aName)->Add_Binary("ImageData", std::move(data));
}

// An empty name means that aParent itself holds ImageData, whereas saving does nothing without a
// name. If the node, the entry or its bytes are missing, the image stays as it is.
void TImageInterceptor::Load_InstanceValues(TPersistValue_Object* aParent, const std::string& aName,
                                            TObjectRef aInstance, const TRttiMember*, TPersistInstanceOptions) {
  if (!aParent || !aInstance) return;
  TPersistValue_Object* node = aName.empty() ? aParent : aParent->Get_Object(aName);
  if (!node) return;
  const TPersistValue* imageData = node->Get_Value("ImageData");
  std::vector<std::uint8_t> bytes;
  if (!imageData || !fPersist->ToBytesDirect(imageData, bytes)) return;
  if (auto* graphic = aInstance.As<TGraphic>()) {
    graphic->LoadFromBytes(std::move(bytes));
  } else if (TPicture* picture = PictureOf(aInstance)) {
    // A graphic already in place is refilled, so pointers to it stay valid; only an empty picture
    // gets a new one, which it then owns.
    if (picture->Graphic()) picture->Graphic()->LoadFromBytes(std::move(bytes));
    else picture->SetGraphic(std::make_unique<TGraphic>(std::move(bytes)));
  }
}

void RegisterBuiltinInterceptors(std::map<std::string, TRecordInterceptorClass>& aRecordInterceptors,
                                 std::map<std::string, TInstanceInterceptorClass>& aInstanceInterceptors) {
  aRecordInterceptors[TypeOf<TGUID>().QualifiedName()] = RecordInterceptorClassOf<TGuidInterceptor>();
  for (const char* name : {"Vcl.Graphics.TGraphic", "Vcl.Graphics.TPicture", "Vcl.ExtCtrls.TImage"})
    aInstanceInterceptors[name] = InstanceInterceptorClassOf<TImageInterceptor>();
}

}  // namespace korvant
