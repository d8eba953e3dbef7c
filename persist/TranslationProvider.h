#pragma once
// Texts of the user interface by name ("Section.Key"), loaded from the language file of the
// user's language in the installation's Common folder. The language lives in the settings
// store, so the next start and the update client use the same one. A language switch rebuilds
// the table and redirects the registered built-in strings to the new texts.

#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "persist/KorvantRegistry.h"

namespace korvant {

// The name of a text: section, ".", key; compared exactly (case matters).
using TResName = std::string;

class TResProvider {
 public:
  // On the settings store of the current platform folders.
  TResProvider();
  explicit TResProvider(std::unique_ptr<TKorvantRegistry> aRegistry);
  TResProvider(const TResProvider&) = delete;
  TResProvider& operator=(const TResProvider&) = delete;

  // The text of aResName; aFallBackString when the table lacks it.
  std::string GetRes(const TResName& aResName, const std::string& aFallBackString) const;
  // Read afresh from the settings on every call.
  TLanguageId GetLanguage();
  // Stores the language and rebuilds the table, unless it is the current one already.
  void SetLanguage(TLanguageId aLanguage);
  // Rebuilds the table from the current language's file (empty when the file is missing or
  // does not load as a JSON object) and redirects the registered built-in strings.
  void UpdateCurrentResPairs();

  // "KORVANT.de-DE.lng" for 1031, "KORVANT.pl.lng" for 1045, else "KORVANT.en-GB.lng".
  static std::string LanguageFileName(TLanguageId aLanguage);
  // A copy of the table, ordered by name.
  std::map<TResName, std::string> CurrentResPairs() const;

 private:
  std::unique_ptr<TKorvantRegistry> FRegistry;
  mutable std::shared_mutex FMutex;
  std::unordered_map<TResName, std::string> FCurrentResPairs;
};

// The process-wide provider, created on first use (the program touches it at start).
TResProvider& ResProvider();

// The process-wide provider's text; every caller passes an empty fallback.
std::string GetResText(const TResName& aResName, const std::string& aFallBackString = {});
// The name itself, untranslated.
std::string ResNameAsString(const TResName& aResName);

}  // namespace korvant
