#pragma once
// Test support: the process-wide texts taken from a small English language file in a temporary
// installation tree; the table is emptied again when the scope ends, and the built-in strings
// the language redirected get their built-in texts back.

#include <filesystem>
#include <fstream>
#include <string>

#include "persist/KorvantRegistry.h"
#include "persist/KorvantUtils.h"
#include "persist/TempFolder.h"
#include "persist/TranslationProvider.h"
#include "persist/xResStringUtils.h"

namespace korvant::designtest {

class TLanguageScope {
 public:
  explicit TLanguageScope(const std::string& aEnglishJson)
      : FTemp("korvant-lang"), FFolders(TPlatformFolders::BelowRoot(FTemp.Root)), FScope(FFolders) {
    std::filesystem::create_directories(Common());
    Write(aEnglishJson);
    TKorvantRegistry().WriteIntegerValue(TKorvantRegistry::BaseKey(), "Language", 2057);
    ResProvider().UpdateCurrentResPairs();
  }
  ~TLanguageScope() {
    Write("{}");
    ResProvider().UpdateCurrentResPairs();
    for (TResStringRec* rec : TResStringUtils::RegisteredResStrings())
      TResStringUtils::ChangeResString(rec, rec->DefaultText());
  }
  TLanguageScope(const TLanguageScope&) = delete;
  TLanguageScope& operator=(const TLanguageScope&) = delete;

  const TPlatformFolders& Folders() const { return FFolders; }
  std::filesystem::path Common() const { return FTemp.Root / "install" / "Common"; }

 private:
  void Write(const std::string& aJson) const {
    std::ofstream(Common() / "KORVANT.en-GB.lng", std::ios::binary) << aJson;
  }

  TTempFolder FTemp;
  TPlatformFolders FFolders;
  TPlatformFoldersScope FScope;
};

}  // namespace korvant::designtest
