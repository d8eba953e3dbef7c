#pragma once
// Texts of the windows: a translation key's text, and a translated pattern formatted with
// arguments (the English pattern when the translation's placeholders differ from it).

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/FormatText.h"
#include "persist/TranslationProvider.h"

namespace korvant {

inline std::string ResText(const TResName& aKey) { return GetResText(aKey); }

std::string ResFormat(const TResName& aKey, std::string_view aEnglishPattern, std::initializer_list<TFormatArg> aArgs);

}  // namespace korvant
