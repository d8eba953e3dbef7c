#pragma once
// Built-in texts (German defaults, such as the anchor calculation's plausibility messages) that
// the program redirects to translated texts at run time. Code reads a string through its record
// and gets the current text; the replacement texts belong to one process-wide dictionary, so a
// redirection lasts until the same string is redirected again or the program ends.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvant {

// One built-in string. Records are meant to live as long as the program (namespace-scope
// objects); each registers itself under its name so that a language switch can redirect it.
class TResStringRec {
 public:
  // aName is the text's name in the language files ("Section.Key").
  TResStringRec(std::string aName, std::string aDefaultText);
  ~TResStringRec();
  TResStringRec(const TResStringRec&) = delete;
  TResStringRec& operator=(const TResStringRec&) = delete;

  const std::string& Name() const { return FName; }
  const std::string& DefaultText() const { return FDefaultText; }
  // The replacement of the latest redirection, else the built-in text.
  std::string Text() const;

 private:
  std::string FName;
  std::string FDefaultText;
};

// Reads a resource string; empty for a missing record.
std::string LoadResString(const TResStringRec* aResString);

class TResStringUtils {
 public:
  TResStringUtils() = delete;

  // Redirects the string to aValue. False, and the string keeps its current text, for a
  // missing record, an empty text, or a text whose format placeholders differ from the
  // built-in text's (later formatting could not fail on the kept text).
  static bool ChangeResString(TResStringRec* aResString, std::string_view aValue);

  // Redirects every registered string to lookup(name); the rules of ChangeResString apply,
  // so a string the lookup has no text for keeps the text it had. Returns how many changed.
  static int ChangeRegisteredResStrings(const std::function<std::string(const std::string&)>& lookup);

  // The registered records, in registration order.
  static std::vector<TResStringRec*> RegisteredResStrings();

  // True when aText can be formatted with the arguments aBuiltIn takes: the same argument
  // indices with the same kinds (integer, floating, string, pointer) in "%[index:][-][width]
  // [.prec]type" specifiers; "%%" is a literal percent sign.
  static bool SamePlaceholders(std::string_view aBuiltIn, std::string_view aText);
};

}  // namespace korvant
