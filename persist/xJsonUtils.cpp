#include "persist/xJsonUtils.h"

#include "persist/xPersBackendJsonAbstract.h"

namespace korvant {

namespace {

// The older persistence escapes "/" in strings, writes keys as they are (only a backslash or a
// double quote in a key is escaped, so that the text stays valid JSON) and prints every object in
// its node's key order.
constexpr TJsonPrintStyle cOldPersistStyle{.EscapeSlash = true, .MinimalKeyEscapes = true,
                                           .SortObjectKeysByMeta = false};

}  // namespace

std::string TJsonUtils::EscapeString(std::string_view aText) { return EscapeJsonText(aText, true); }

std::string TJsonUtils::ToCompactString(const TPersistValue* aValue) {
  return TCompactPrinter(aValue, cOldPersistStyle).Print();
}

std::string TJsonUtils::ToIndentedString(const TPersistValue* aValue) {
  return TPrettyPrinter(aValue, cOldPersistStyle).Print();
}

}  // namespace korvant
