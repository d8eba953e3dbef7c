#pragma once
// The user's language and the main window's state and size, kept in the settings store.
// Holds no cached values: every read goes to the store and every write is immediate, so the
// design program and the update client see each other's "Language" at once.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "persist/SettingsStore.h"

namespace korvant {

// The main window's state, stored by ordinal.
enum class TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };

using TLanguageId = std::uint16_t;

inline constexpr TLanguageId LANG_GERMAN = 1031;
inline constexpr TLanguageId LANG_ENGLISH_UK = 2057;
inline constexpr TLanguageId LANG_POLISH = 1045;

class TKorvantRegistry {
 public:
  // On the settings store of the current platform folders.
  TKorvantRegistry();
  explicit TKorvantRegistry(std::shared_ptr<TSettingsStore> store);

  static std::string BaseKey() { return "Software\\KORVANT"; }
  static std::string ColumnKey() { return BaseKey() + "\\Column"; }

  // The user's language; when its low 16 bits are 0 (or it is missing), the machine's.
  TLanguageId GetLanguage();
  void SetLanguage(TLanguageId aLanguage);
  // The machine-wide language, 2057 when missing; never written.
  TLanguageId GetMachineLanguage();

  // Opens Key in the user scope (creating it when missing) and returns Name, else Default.
  std::int32_t ReadIntegerDef(std::string_view Key, std::string_view Name, std::int32_t Default);
  void WriteIntegerValue(std::string_view Key, std::string_view Name, std::int32_t Value);

  // A stored ordinal outside the enumeration reads as wsNormal.
  TWindowState GetWindowState();
  void SetWindowState(TWindowState Value);
  std::int32_t GetWindowHeight();
  void SetWindowHeight(std::int32_t Value);
  std::int32_t GetWindowWidth();
  void SetWindowWidth(std::int32_t Value);

 private:
  TSettingsAccessor FRegistry;
};

}  // namespace korvant
