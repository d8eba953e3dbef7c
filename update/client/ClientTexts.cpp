/*
 * Defines the text records from the header's table, lists their addresses in table order and
 * writes translations into them.
 */
#include "update/client/ClientTexts.h"

#include "persist/TranslationProvider.h"

namespace korvant {

namespace TResUpdate {
#define KORVANT_CLIENT_TEXT_DEFINE(name, text) TResStringRec name("TResUpdate." #name, text);
KORVANT_CLIENT_TEXTS(KORVANT_CLIENT_TEXT_DEFINE)
#undef KORVANT_CLIENT_TEXT_DEFINE

const std::array<TResStringRec*, cCount>& All() {
#define KORVANT_CLIENT_TEXT_ADDRESS(name, text) &name,
  // Built on the first call; it stores only addresses, so it does not depend on the records being
  // constructed yet.
  static const std::array<TResStringRec*, cCount> all{KORVANT_CLIENT_TEXTS(KORVANT_CLIENT_TEXT_ADDRESS)};
#undef KORVANT_CLIENT_TEXT_ADDRESS
  return all;
}
}  // namespace TResUpdate

void ChangeClientResStrings(const TResLookup& aLookup) {
  for (TResStringRec* text : TResUpdate::All()) {
    const std::string current = LoadResString(text);
    TResStringUtils::ChangeResString(text, aLookup ? aLookup(text->Name(), current) : GetResText(text->Name(), current));
  }
}

}  // namespace korvant
