#pragma once
// The built-in (German) texts of the anchor plausibility messages and their table: which code
// is raised with which severity and which text. A check loads the text when it raises the
// message, so a language switch changes only messages raised afterwards.

#include <string>
#include <utility>
#include <vector>

#include "design/results/PlausibilityList.h"
#include "persist/xResStringUtils.h"

namespace korvant {

struct TPlausibilityMessage {
  TDuebelPlausibilityType Type;
  TSeverityType Severity;
  int Id;           // number of the built-in string
  const char* Key;  // translation key that replaces the built-in text
};

// Every row of the message table, in code order (a code may have two rows).
const std::vector<TPlausibilityMessage>& PlausibilityMessages();
// The translation key of every built-in text, with the text's number.
std::vector<std::pair<std::string, int>> PlausibilityTextKeys();
// The built-in string of that number; an unknown number is a programming error.
TResStringRec& PlausibilityResString(int aId);
// The current text of the string of that number.
std::string PlausibilityText(int aId);
// A length given in mm, as a message shows it: in the display unit, shortest, with its suffix.
std::string PlausibilityLengthText(double aValueMm, int aAdditionalDecimalPlaces = 0);

// The untyped messages of the anchor checks and the column calculation.
inline constexpr int cResSeismicBohrverfahren = 60265;
inline constexpr int cResWassergefuelltesBohrloch = 60251;
inline constexpr int cResCalculationError = 60252;

}  // namespace korvant
