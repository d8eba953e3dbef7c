/*
 * Supplies the parse rules that ParseObject applies, and surfaces syntax errors as exceptions.
 */
#include "persist/xPersBackendJsonJdo.h"

namespace korvant {

TJsonParseRules TPersist_Json_Jdo::ParseRules() const {
  TJsonParseRules rules;
  rules.ObjectOrArrayStart = true;
  // When kept, 9223372036854775808 (one above the signed maximum) enters the tree as a double.
  rules.SkipUnsigned64 = !fKeepUnsigned64;
  rules.SyntaxErrorEndsLoad = true;
  return rules;
}

std::unique_ptr<TPersistValue_Object> TPersist_Json_Jdo::TryParseJsonObject(std::string_view aText,
                                                                            TPersistValueContext* aPersist) const {
  std::string error;
  bool syntax = false;
  auto root = ParseObject(aText, aPersist, error, syntax);
  // Valid JSON without an object root returns null instead.
  if (syntax) throw EJsonParseError(error);
  return root;
}

}  // namespace korvant
