/*
 * Supplies the parse rules that the inherited ParseObject asks for through ParseRules, and calls
 * it for text already in memory.
 */
#include "persist/xPersBackendJson.h"

namespace korvant {

TJsonParseRules TPersist_Json::ParseRules() const {
  TJsonParseRules rules;
  rules.SkipByteOrderMark = true;
  return rules;
}

std::unique_ptr<TPersistValue_Object> TPersist_Json::TryParseJsonObject(std::string_view aText,
                                                                        TPersistValueContext* aPersist) const {
  // The reason is dropped: empty text and a non-object root give null too.
  std::string error;
  bool syntax = false;
  return ParseObject(aText, aPersist, error, syntax);
}

}  // namespace korvant
