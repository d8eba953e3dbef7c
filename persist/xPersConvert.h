#pragma once
// Text, date and Base64 routines of the persistence, and the interceptors the framework
// registers for itself: GUIDs as "{8-4-4-4-12}" text and images as an object with one binary
// entry "ImageData".

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTimeUtils.h"
#include "persist/PersistDeclare.h"
#include "persist/xPers.h"

namespace korvant {

class TPersist::TUtils {
 public:
  static std::string String_FromBoolean(bool aValue) { return aValue ? "true" : "false"; }
  // True only for the exact text "true".
  static bool String_ToBoolean(std::string_view aText) { return aText == "true"; }
  // 15 significant digits, "." as decimal separator.
  static std::string String_FromDouble(double aValue);
  // NaN when the text is no number ("." decimal separator, no thousands separator); raises with
  // Diag_NumberConvertError. aPersist may be null (the global options then apply).
  static double String_ToDouble(std::string_view aText, const TPersist* aPersist);

  // Dates and times as "yyyy-mm-dd", "hh:nn:ss.zzz" and "yyyy-mm-dd hh:nn:ss.zzz" (the time left
  // out at midnight), or ISO 8601 in UTC ("yyyy-mm-ddThh:nn:ss.zzzZ") when the option
  // PersistDateTimeAsIsoString is set.
  static std::string String_FromDate(double aValue, const TPersist* aPersist);
  static std::string String_FromTime(double aValue, const TPersist* aPersist);
  static std::string String_FromDateTime(double aValue, const TPersist* aPersist);
  // 0 (30 December 1899) for a text that is no date; raises with Diag_DateTimeConvertError.
  static double String_ToDate(std::string_view aText, const TPersist* aPersist);
  static double String_ToTime(std::string_view aText, const TPersist* aPersist);
  static double String_ToDateTime(std::string_view aText, const TPersist* aPersist);
  // The same without the fallback: false for a text that is no date, time or date-time.
  static bool TryString_ToDate(std::string_view aText, bool aIso, double& aValue);
  static bool TryString_ToTime(std::string_view aText, double& aValue);
  static bool TryString_ToDateTime(std::string_view aText, bool aIso, double& aValue);

  // True exactly when the text begins with "data:;base64,".
  static bool IsBase64String(std::string_view aText);
  // Standard Base64 with CR LF after every 76 characters; with the preamble
  // "data:" + aMediaType + ";base64," in front.
  static std::string SaveStreamToBase64String(const std::vector<std::uint8_t>* aSourceStream,
                                              bool aIncludeDataUriPreamble, std::string_view aMediaType = {});
  // Drops a leading "data:;base64,", decodes the rest (line breaks ignored) and appends the bytes;
  // false for a null target. Raises EConvertError on text that is no Base64.
  static bool LoadStreamFromBase64String(std::string_view aSourceBase64String, std::vector<std::uint8_t>* aTargetStream);
};


// GUID records as text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (registered for TGUID).
class TGuidInterceptor : public TRecordInterceptor {
 public:
  using TRecordInterceptor::TRecordInterceptor;
  std::unique_ptr<TPersistValue> FromRecord(const TValue& aRecord, const TRttiMember* aFieldOrProperty) override;
  // An empty text gives the all-zero GUID; a node of another kind gives nothing.
  TValue ToRecord(const TPersistValue* aSource, const TTypeInfo& aType, const TRttiMember* aFieldOrProperty) override;
};
std::string GUIDToString(const TGUID& aGuid);
// Raises EConvertError for a text that is no GUID.
TGUID StringToGUID(std::string_view aText);

// ----- Images: encoded bytes with their format -----

enum class TGraphicFormat : std::uint8_t { gfNone, gfBitmap, gfPng, gfJpeg, gfGif, gfIcon, gfMetafile, gfOther };
// The format by the leading bytes of the data.
TGraphicFormat DetectGraphicFormat(const std::vector<std::uint8_t>& aData);

// A graphic kept in its own stream format (the encoded file bytes).
class TGraphic {
 public:
  TGraphic() = default;
  explicit TGraphic(std::vector<std::uint8_t> aData) : fData(std::move(aData)) {}
  virtual ~TGraphic() = default;
  const std::vector<std::uint8_t>& SaveToBytes() const { return fData; }
  void LoadFromBytes(std::vector<std::uint8_t> aData) { fData = std::move(aData); }
  TGraphicFormat Format() const { return DetectGraphicFormat(fData); }
  bool Empty() const { return fData.empty(); }

 private:
  std::vector<std::uint8_t> fData;
};
KORVANT_PERSIST_CLASS(Vcl.Graphics, TGraphic, void);

// Holds one graphic or nothing.
class TPicture {
 public:
  virtual ~TPicture() = default;
  TGraphic* Graphic() const { return fGraphic.get(); }
  void SetGraphic(std::unique_ptr<TGraphic> aGraphic) { fGraphic = std::move(aGraphic); }

 private:
  std::unique_ptr<TGraphic> fGraphic;
};
KORVANT_PERSIST_CLASS(Vcl.Graphics, TPicture, void);

// An image control's persisted part: its picture.
class TImage {
 public:
  virtual ~TImage() = default;
  TPicture& Picture() { return fPicture; }
  const TPicture& Picture() const { return fPicture; }

 private:
  TPicture fPicture;
};
KORVANT_PERSIST_CLASS(Vcl.ExtCtrls, TImage, void);

// Images (TGraphic, TPicture, TImage) as an object with the binary entry "ImageData".
class TImageInterceptor : public TInstanceInterceptor {
 public:
  using TInstanceInterceptor::TInstanceInterceptor;
  void Persist_InstanceValues(TPersistValue_Object* aParent, const std::string& aName, TObjectRef aInstance,
                              const TRttiMember* aFieldOrProperty, TPersistInstanceOptions aInstanceOptions) override;
  void Load_InstanceValues(TPersistValue_Object* aParent, const std::string& aName, TObjectRef aInstance,
                           const TRttiMember* aFieldOrProperty, TPersistInstanceOptions aInstanceOptions) override;
};

// Fills the process-wide registries with the interceptors above (called once at start).
void RegisterBuiltinInterceptors(std::map<std::string, TRecordInterceptorClass>& aRecordInterceptors,
                                 std::map<std::string, TInstanceInterceptorClass>& aInstanceInterceptors);

}  // namespace korvant
