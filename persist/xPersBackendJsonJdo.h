#pragma once
// The tolerant-reader JSON backend (project files, calculation records as text): a text must
// start with "{" (or "[", which parses but gives no object) after leading bytes up to the blank;
// a byte-order mark is a syntax error; integer literals above the signed 64-bit range are left
// out of the tree; a syntax error raises EJsonParseError from TryParseJsonObject (the load
// functions turn it into "not loaded" with the parser's message).

#include "persist/xPersBackendJsonAbstract.h"

namespace korvant {

class TPersist_Json_Jdo final : public TPersist_Json_Abstract {
 public:
  TJsonParseRules ParseRules() const override;
  std::unique_ptr<TPersistValue_Object> TryParseJsonObject(std::string_view aText,
                                                           TPersistValueContext* aPersist) const override;
};

}  // namespace korvant
