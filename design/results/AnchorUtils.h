#pragma once
// Helpers of the anchor design that the program shell and the report call: the translated
// plausibility texts after a language switch, and the display name of a proof record.

#include <string>

namespace korvant {

class TCustomNachweis;

class TAnchorUtils {
 public:
  TAnchorUtils() = delete;

  // Redirects the keyed built-in plausibility texts to the current language. A key the language
  // lacks, or a text whose placeholders differ from the built-in one, leaves the text as it was.
  static void SetPlausibilityResourceStrings();

  // The short name of the record's failure mode in the user's language; the class name for
  // records of no listed failure mode.
  static std::string ProofName(const TCustomNachweis& aNachweis);
};

}  // namespace korvant
