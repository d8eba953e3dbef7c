/*
 * Formats a translated pattern, but falls back on the English one when their placeholders differ,
 * since aArgs are written to fit the English pattern.
 */
#include "app/framework/ResText.h"

#include "persist/xResStringUtils.h"

namespace korvant {

std::string ResFormat(const TResName& aKey, std::string_view aEnglishPattern, std::initializer_list<TFormatArg> aArgs) {
  std::string pattern = GetResText(aKey, std::string(aEnglishPattern));
  if (!TResStringUtils::SamePlaceholders(aEnglishPattern, pattern)) pattern = aEnglishPattern;
  return Format(pattern, aArgs);
}

}  // namespace korvant
