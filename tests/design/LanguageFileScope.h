// Test support: one language file for the process-wide translation provider, below a temporary
// installation; the provider's texts and the redirected built-in strings are reset afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "persist/KorvantUtils.h"
#include "persist/TempFolder.h"
#include "persist/TranslationProvider.h"
#include "persist/xResStringUtils.h"

namespace korvant {

class TLanguageFileScope {
 public:
  // aJson is written under every language's file name, so the stored language does not matter.
  explicit TLanguageFileScope(const std::string& aJson)
      : FTemp("korvant-language"), FFolders(TPlatformFolders::BelowRoot(FTemp.Root)), FScope(FFolders) {
    std::filesystem::create_directories(FFolders.ExecutableFile.parent_path());
    const std::filesystem::path common = TKorvantUtils::TranslationPath();
    std::filesystem::create_directories(common);
    for (const char* name : {"KORVANT.de-DE.lng", "KORVANT.en-GB.lng", "KORVANT.pl.lng"})
      std::ofstream(common / name, std::ios::binary) << aJson;
    ResProvider().UpdateCurrentResPairs();
  }
  ~TLanguageFileScope() {
    std::filesystem::remove_all(TKorvantUtils::TranslationPath());
    ResProvider().UpdateCurrentResPairs();
    for (TResStringRec* rec : TResStringUtils::RegisteredResStrings())
      TResStringUtils::ChangeResString(rec, rec->DefaultText());
  }
  TLanguageFileScope(const TLanguageFileScope&) = delete;
  TLanguageFileScope& operator=(const TLanguageFileScope&) = delete;

 private:
  TTempFolder FTemp;
  TPlatformFolders FFolders;
  TPlatformFoldersScope FScope;
};

}  // namespace korvant
