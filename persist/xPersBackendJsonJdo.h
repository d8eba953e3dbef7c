#pragma once
// The tolerant-reader JSON backend (project files, calculation records as text): a text must
// start with "{" (or "[", which parses but gives no object) after leading bytes up to the blank;
// a byte-order mark is a syntax error; integer literals above the signed 64-bit range are left
// out of the tree (unless the caller keeps them); a syntax error raises EJsonParseError from
// TryParseJsonObject (the load functions turn it into "not loaded" with the parser's message).

#include "persist/xPersBackendJsonAbstract.h"

namespace korvant {

class TPersist_Json_Jdo final : public TPersist_Json_Abstract {
 public:
  // With aKeepUnsigned64 those integers stay in the tree as numbers, so that a member they do not
  // fit refuses them (naming its key) instead of keeping its value as if the key were absent.
  explicit TPersist_Json_Jdo(bool aKeepUnsigned64 = false) : fKeepUnsigned64(aKeepUnsigned64) {}
  TJsonParseRules ParseRules() const override;
  std::unique_ptr<TPersistValue_Object> TryParseJsonObject(std::string_view aText,
                                                           TPersistValueContext* aPersist) const override;

 private:
  bool fKeepUnsigned64;
};

}  // namespace korvant
