/*
 * Supplies report texts and printed numbers with a substitute for whatever cannot be used. Text
 * falls back to the key and Pattern to the English pattern, which Format then fills. Number and
 * Shortest ask NonFinite first and format the value only when it returns an empty string.
 */
#include "report/column/ReportTexts.h"

#include <cmath>

#include "core/FormatSettings.h"
#include "persist/TranslationProvider.h"
#include "persist/xResStringUtils.h"

namespace korvant {

TReportTexts::TReportTexts()
    : FLookup([](const std::string& aKey, const std::string& aFallback) { return GetResText(aKey, aFallback); }) {}

std::string TReportTexts::Text(const std::string& aKey) const {
  std::string text = FLookup ? FLookup(aKey, aKey) : aKey;
  return text.empty() ? aKey : text;
}

std::string TReportTexts::Pattern(const std::string& aKey, std::string_view aEnglishPattern) const {
  const std::string english(aEnglishPattern);
  std::string text = FLookup ? FLookup(aKey, english) : english;
  // A translation that dropped or changed a placeholder would not fit the arguments passed to
  // Format, so the English pattern replaces it.
  if (text.empty() || !TResStringUtils::SamePlaceholders(aEnglishPattern, text)) return english;
  return text;
}

std::string TReportTexts::Format(const std::string& aKey, std::string_view aEnglishPattern,
                                 std::initializer_list<TFormatArg> aArgs) const {
  return korvant::Format(Pattern(aKey, aEnglishPattern), aArgs);
}

std::string TReportNumbers::NonFinite(double aValue) {
  if (std::isnan(aValue)) {
    FHadInvalidNumber = true;
    return "—";
  }
  // Infinity is a printable result and, unlike NaN, does not set the flag.
  if (std::isinf(aValue)) return aValue > 0 ? "∞" : "-∞";
  return {};
}

std::string TReportNumbers::Number(double aValue, int aDecimals) {
  std::string text = NonFinite(aValue);
  return text.empty() ? FormatFixed(aValue, aDecimals) : text;
}

std::string TReportNumbers::Shortest(double aValue) {
  std::string text = NonFinite(aValue);
  return text.empty() ? FormatShortest(aValue) : text;
}

}  // namespace korvant
