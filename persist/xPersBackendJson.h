#pragma once
// The strict JSON backend (translation files, update programs' files): exactly one JSON value
// with white space around it; a leading UTF-8 byte-order mark is skipped; a syntax error makes
// the text "no object" (null) rather than raising.

#include "persist/xPersBackendJsonAbstract.h"

namespace korvant {

class TPersist_Json final : public TPersist_Json_Abstract {
 public:
  TJsonParseRules ParseRules() const override;
  std::unique_ptr<TPersistValue_Object> TryParseJsonObject(std::string_view aText,
                                                           TPersistValueContext* aPersist) const override;
};

}  // namespace korvant
