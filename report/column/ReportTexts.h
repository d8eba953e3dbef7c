#pragma once
// The report's texts and numbers. Texts come by key from the translation lookup; a translated
// pattern is used only when it takes the same arguments as the built-in English one, so that
// formatting never fails on a translation. Every number goes through Number/Value: NaN prints
// "—" and marks the report incomplete, infinities print "∞".

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/FormatText.h"

namespace korvant {

// (key, fallback) → text; the program's lookup is the translation provider.
using TReportTextLookup = std::function<std::string(const std::string& aKey, const std::string& aFallback)>;

class TReportTexts {
 public:
  // The translation provider of the process.
  TReportTexts();
  explicit TReportTexts(TReportTextLookup aLookup) : FLookup(std::move(aLookup)) {}

  void SetLookup(TReportTextLookup aLookup) { FLookup = std::move(aLookup); }
  // The translation of the key; the key's own text ("Section.Key") when the lookup has none.
  std::string Text(const std::string& aKey) const;
  // The translated pattern when it takes the arguments aEnglishPattern takes, else aEnglishPattern.
  std::string Pattern(const std::string& aKey, std::string_view aEnglishPattern) const;
  std::string Format(const std::string& aKey, std::string_view aEnglishPattern,
                     std::initializer_list<TFormatArg> aArgs) const;

 private:
  TReportTextLookup FLookup;
};

// Numbers of one report build; remembers whether a number could not be shown.
class TReportNumbers {
 public:
  // Fixed notation with the decimals in the process-wide number settings.
  std::string Number(double aValue, int aDecimals);
  // The shortest form ("12.5"), for counts and values without fixed decimals.
  std::string Shortest(double aValue);
  // A physical value in its global unit, without the unit, shortest form, signed; optionally
  // with decimals beyond the unit's own.
  template <class TRecord>
  std::string Value(const TRecord& aRecord, int aAdditionalDecimalPlaces = 0) {
    std::string text = NonFinite(aRecord.GetValueInGlobalUnit());
    return text.empty() ? aRecord.AsString(false, true, false, aAdditionalDecimalPlaces) : text;
  }
  // The same with the unit of the global display unit ("12.5 kN").
  template <class TRecord>
  std::string ValueWithUnit(const TRecord& aRecord) {
    std::string text = NonFinite(aRecord.GetValueInGlobalUnit());
    return text.empty() ? aRecord.AsString(true, true, false) : text;
  }
  // The text of a non-finite value ("—" for NaN, which marks the build), or empty for a finite one.
  std::string NonFinite(double aValue);
  bool HadInvalidNumber() const { return FHadInvalidNumber; }
  void MarkInvalid() { FHadInvalidNumber = true; }
  void Reset() { FHadInvalidNumber = false; }

 private:
  bool FHadInvalidNumber = false;
};

}  // namespace korvant
