#pragma once
// The texts of the toolkit's own widgets in the interface language. The table holds an English
// ("en-gb") and a German ("de-de") row; a row is chosen by culture name, two-letter language
// code or Windows language identifier (any other language gets English) and applied to the
// process-wide text store that our ribbon, PDF-viewer and print widgets read. Applying a German
// row also loads Qt's own German catalogue for the standard dialogs.

#include <stdexcept>
#include <string>
#include <string_view>

#include "app/framework/dxtexts/DxTextTable.h"

namespace korvant {

// A programming error in the caller: a culture or language code of the wrong form.
class EDxAssertion : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class TDevExpressLanguageHelper {
 public:
  struct TDxResourceStrings {
    std::string_view Culture;
#define KORVANT_DX_FIELD(aField, aEnglish, aGerman) std::string_view aField;
    KORVANT_DX_TEXTS(KORVANT_DX_FIELD)
#undef KORVANT_DX_FIELD
  };

  static constexpr int cTextCount = 141;

  static void SetDxResourceStringsByLCID(int aLanguage);
  // aCulture such as "de-DE"; its third character must be "-".
  static void SetDxResourceStringsByCulture(std::string_view aCulture);
  // aLanguage such as "de": exactly two characters.
  static void SetDxResourceStringsByLanguageCode(std::string_view aLanguage);

  // The rows, English first.
  static const TDxResourceStrings& Row(int aIndex);
  static int RowCount();
  // The row a culture or a language code selects (the assertions as above).
  static const TDxResourceStrings& RowForCulture(std::string_view aCulture);
  static const TDxResourceStrings& RowForLanguageCode(std::string_view aLanguage);
  // The culture name of a Windows language identifier; empty when it is not known.
  static std::string CultureOfLCID(int aLanguage);
};

// The current text of a toolkit text by its identifier (the field name without "irs"), such as
// "sdxPreviewNoPages"; the English text until a row is applied, the identifier when unknown.
std::string DxResourceString(std::string_view aIdentifier);
// The culture of the row applied last ("en-gb" at start).
std::string DxResourceCulture();

}  // namespace korvant
