#pragma once
// Printers of the older JSON persistence (the recent-files list): the layout of the newer
// printers (compact, or indented by two spaces with CR LF and " : "), but with this format's
// string escapes, which include "\/". Keys are written as they are, except that a backslash or a
// double quote in a key is escaped, so that such a key still yields valid JSON.

#include <string>
#include <string_view>

#include "persist/xPersValue.h"

namespace korvant {

class TJsonUtils {
 public:
  TJsonUtils() = delete;

  // Backslash, double quote, "/", backspace, form feed, line feed, carriage return, tab.
  static std::string EscapeString(std::string_view aText);
  // Empty for a missing value. Keys keep the node's order.
  static std::string ToCompactString(const TPersistValue* aValue);
  static std::string ToIndentedString(const TPersistValue* aValue);
};

}  // namespace korvant
