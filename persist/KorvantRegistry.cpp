/*
 * Reads and writes the language and window settings through one accessor that starts at the
 * current user's root. The typed getters and setters all pass through ReadIntegerDef and
 * WriteIntegerValue, which open a key, do one operation and close it again. GetMachineLanguage
 * alone switches the accessor to the machine root. Because root and open key are shared by all
 * calls, each method has to leave the key closed and the user root in force for the next one.
 */
#include "persist/KorvantRegistry.h"

namespace korvant {

namespace {

// Scoped open key: every operation closes its key before returning, also on an error.
class TOpenKey {
 public:
  // Opens nothing itself: it is created before OpenKey, so the key is closed even when opening
  // raises.
  explicit TOpenKey(TSettingsAccessor& accessor) : FAccessor(accessor) {}
  ~TOpenKey() { FAccessor.CloseKey(); }
  TOpenKey(const TOpenKey&) = delete;
  TOpenKey& operator=(const TOpenKey&) = delete;

 private:
  TSettingsAccessor& FAccessor;
};

}  // namespace

TKorvantRegistry::TKorvantRegistry() : TKorvantRegistry(TSettingsStore::CreateDefault()) {}

TKorvantRegistry::TKorvantRegistry(std::shared_ptr<TSettingsStore> store)
    : FRegistry(std::move(store), TSettingsRoot::CurrentUser) {}

TLanguageId TKorvantRegistry::GetLanguage() {
  // Only the low 16 bits count, so a stored 65536 reads as 0 and falls through to the machine's
  // language.
  const auto language = static_cast<TLanguageId>(ReadIntegerDef(BaseKey(), "Language", 0) & 0xFFFF);
  return language != 0 ? language : GetMachineLanguage();
}

void TKorvantRegistry::SetLanguage(TLanguageId aLanguage) {
  WriteIntegerValue(BaseKey(), "Language", aLanguage);
}

TLanguageId TKorvantRegistry::GetMachineLanguage() {
  const TSettingsRoot oldRoot = FRegistry.RootKey();
  TLanguageId result = LANG_ENGLISH_UK;
  // Root and access rights go back to what they were, also when the read raises.
  struct TRestore {
    TSettingsAccessor& r;
    TSettingsRoot root;
    ~TRestore() {
      // The key is closed while the machine root is still set, before the root changes under it.
      r.CloseKey();
      r.SetRootKey(root);
      // The earlier access is not saved; full access is taken as the normal state, which
      // WriteIntegerValue relies on.
      r.SetAccess(TSettingsAccess::Full);
    }
  } restore{FRegistry, oldRoot};
  FRegistry.SetRootKey(TSettingsRoot::LocalMachine);
  if (FRegistry.OpenKeyReadOnly(BaseKey()) && FRegistry.ValueExists("Language"))
    result = static_cast<TLanguageId>(FRegistry.ReadInteger("Language") & 0xFFFF);
  return result;
}

std::int32_t TKorvantRegistry::ReadIntegerDef(std::string_view Key, std::string_view Name,
                                              std::int32_t Default) {
  TOpenKey closer(FRegistry);
  FRegistry.OpenKey(Key, true);
  return FRegistry.ValueExists(Name) ? FRegistry.ReadInteger(Name) : Default;
}

void TKorvantRegistry::WriteIntegerValue(std::string_view Key, std::string_view Name,
                                         std::int32_t Value) {
  TOpenKey closer(FRegistry);
  FRegistry.OpenKey(Key, true);
  FRegistry.WriteInteger(Name, Value);
}

TWindowState TKorvantRegistry::GetWindowState() {
  const std::int32_t v = ReadIntegerDef(ColumnKey(), "WindowState", 0);
  // The range is checked before the cast: 2 gives wsMaximized, while 3 or -1 gives wsNormal.
  return v >= 0 && v <= static_cast<std::int32_t>(TWindowState::wsMaximized)
             ? static_cast<TWindowState>(v)
             : TWindowState::wsNormal;
}

void TKorvantRegistry::SetWindowState(TWindowState Value) {
  WriteIntegerValue(ColumnKey(), "WindowState", static_cast<std::int32_t>(Value));
}

// The default covers only a missing value; a stored 0 or negative height is returned unchanged,
// and the width behaves alike.
std::int32_t TKorvantRegistry::GetWindowHeight() { return ReadIntegerDef(ColumnKey(), "WindowHeight", 768); }

void TKorvantRegistry::SetWindowHeight(std::int32_t Value) { WriteIntegerValue(ColumnKey(), "WindowHeight", Value); }

std::int32_t TKorvantRegistry::GetWindowWidth() { return ReadIntegerDef(ColumnKey(), "WindowWidth", 1024); }

void TKorvantRegistry::SetWindowWidth(std::int32_t Value) { WriteIntegerValue(ColumnKey(), "WindowWidth", Value); }

}  // namespace korvant
