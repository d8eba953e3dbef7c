#include "persist/TranslationProvider.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include "persist/KorvantUtils.h"
#include "persist/xPersBackendJson.h"
#include "persist/xResStringUtils.h"

namespace korvant {

namespace {

// The texts of a language file: for each object member of the root (a section), each string
// member (a text). Other kinds are skipped. Empty when the file is missing or does not load.
std::unordered_map<TResName, std::string> ReadLanguageFile(const std::filesystem::path& file);

}  // namespace

TResProvider::TResProvider() : TResProvider(std::make_unique<TKorvantRegistry>()) {}

TResProvider::TResProvider(std::unique_ptr<TKorvantRegistry> aRegistry)
    : FRegistry(std::move(aRegistry)) {
  UpdateCurrentResPairs();
}

std::string TResProvider::GetRes(const TResName& aResName, const std::string& aFallBackString) const {
  std::shared_lock lock(FMutex);
  const auto it = FCurrentResPairs.find(aResName);
  return it == FCurrentResPairs.end() ? aFallBackString : it->second;
}

TLanguageId TResProvider::GetLanguage() { return FRegistry->GetLanguage(); }

void TResProvider::SetLanguage(TLanguageId aLanguage) {
  if (aLanguage == GetLanguage()) return;
  FRegistry->SetLanguage(aLanguage);
  UpdateCurrentResPairs();
}

void TResProvider::UpdateCurrentResPairs() {
  {
    std::unique_lock lock(FMutex);
    FCurrentResPairs.clear();
  }
  const std::filesystem::path file =
      std::filesystem::path(TKorvantUtils::TranslationPath()) / LanguageFileName(GetLanguage());
  auto table = ReadLanguageFile(file);
  {
    std::unique_lock lock(FMutex);
    FCurrentResPairs = std::move(table);
  }
  TResStringUtils::ChangeRegisteredResStrings(
      [this](const std::string& name) { return GetRes(name, std::string()); });
}

std::string TResProvider::LanguageFileName(TLanguageId aLanguage) {
  switch (aLanguage) {
    case LANG_GERMAN: return "KORVANT.de-DE.lng";
    case LANG_POLISH: return "KORVANT.pl.lng";
    default: return "KORVANT.en-GB.lng";
  }
}

std::map<TResName, std::string> TResProvider::CurrentResPairs() const {
  std::shared_lock lock(FMutex);
  return {FCurrentResPairs.begin(), FCurrentResPairs.end()};
}

TResProvider& ResProvider() {
  static TResProvider provider;
  return provider;
}

std::string GetResText(const TResName& aResName, const std::string& aFallBackString) {
  return ResProvider().GetRes(aResName, aFallBackString);
}

std::string ResNameAsString(const TResName& aResName) { return aResName; }

namespace {

std::unordered_map<TResName, std::string> ReadLanguageFile(const std::filesystem::path& file) {
  std::unordered_map<TResName, std::string> table;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return table;
  std::unique_ptr<TPersistValue_Object> root;
  try {
    if (!TPersist_Json().PersistObject_LoadFromFile(file, nullptr, root)) return table;
  } catch (const std::exception&) {
    return table;  // unreadable: no texts, as for a missing file
  }
  for (const auto& [section, sectionNode] : root->GetAllPairs_Object(false)) {
    const auto* texts = static_cast<const TPersistValue_Object*>(sectionNode);
    for (const auto& [key, textNode] : texts->GetAllPairs_String(false))
      // Names joined from different sections and keys may coincide ("A.B"+"C", "A"+"B.C"):
      // the later entry wins instead of the rebuild stopping halfway.
      table.insert_or_assign(section + "." + key, static_cast<const TPersistValue_String*>(textNode)->Value());
  }
  return table;
}

}  // namespace

}  // namespace korvant
