#pragma once
// The user's choices about automatic updating, kept in "update.settings.json" in the update
// configuration folder and carried as compact JSON in the settings message. Enumerations are
// stored by their member names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/EnumNames.h"
#include "persist/PersistDeclare.h"
#include "update/common/ProxySettings.h"

namespace korvant {

#define KORVANT_TSETTINGS_ALLOWCHECKFORUPDATES(X) X(acOnRequest) X(acAutoOnProgramStart) X(acAutoOnSystemStart)
KORVANT_DEFINE_ENUM(TSettings_AllowCheckForUpdates, std::uint8_t, KORVANT_TSETTINGS_ALLOWCHECKFORUPDATES);
KORVANT_PERSIST_ENUM(UpdateSettings, TSettings_AllowCheckForUpdates);

#define KORVANT_TSETTINGS_INTERVALCHECKFORUPDATES(X) X(icDaily) X(icWeekly) X(icMonthly) X(icAlways)
KORVANT_DEFINE_ENUM(TSettings_IntervalCheckForUpdates, std::uint8_t, KORVANT_TSETTINGS_INTERVALCHECKFORUPDATES);
KORVANT_PERSIST_ENUM(UpdateSettings, TSettings_IntervalCheckForUpdates);

#define KORVANT_TSETTINGS_ALLOWDOWNLOAD(X) X(adOnRequest) X(adAutoAlways)
KORVANT_DEFINE_ENUM(TSettings_AllowDownload, std::uint8_t, KORVANT_TSETTINGS_ALLOWDOWNLOAD);
KORVANT_PERSIST_ENUM(UpdateSettings, TSettings_AllowDownload);

#define KORVANT_TSETTINGS_TRAYVISIBLE(X) \
  X(tvAlways) X(tvOnActivity) X(tvOnUserInteractionRequired) X(tvOnError) X(tvNever)
KORVANT_DEFINE_ENUM(TSettings_TrayVisible, std::uint8_t, KORVANT_TSETTINGS_TRAYVISIBLE);
KORVANT_PERSIST_ENUM(UpdateSettings, TSettings_TrayVisible);

// A default-constructed record has every field at its first member, the state a record read
// from JSON starts in; Reset gives the product's defaults.
struct TUpdateSettings {
  TSettings_AllowCheckForUpdates AllowCheckForUpdates = TSettings_AllowCheckForUpdates::acOnRequest;
  TSettings_IntervalCheckForUpdates IntervalCheckForUpdates = TSettings_IntervalCheckForUpdates::icDaily;
  TSettings_AllowDownload AllowDownload = TSettings_AllowDownload::adOnRequest;
  TSettings_TrayVisible TrayVisible = TSettings_TrayVisible::tvAlways;

  static TUpdateSettings Create(std::string_view aJson);
  void Reset();
  bool ClientStartOnProgramLaunchRequired() const;
  bool AutoUpdateEnabled() const;
  // Whether the interval since the last file check (LastUpdateCheck) has passed at UpdateNow.
  bool CheckForUpdatesIntervalExpired() const;
  std::string SaveToJson(bool aPretty) const;
  // Defaults first; a text that is a JSON object then replaces the whole record, each key that
  // is missing or names no member leaving its field at the first member.
  void LoadFromJson(std::string_view aJson);

  // The settings file of the update configuration folder; Save raises when it cannot be written.
  static void Save(const TUpdateSettings& aSettings);
  static TUpdateSettings Load();
  // The proxy file "update.proxy.json" of the same folder.
  static void SaveProxySettings(const TProxySettings& aProxySettings);
  static TProxySettings LoadProxySettings();
  // Nothing when the proxy file exists but cannot be read or holds no record (see
  // TProxySettings::TryLoad): a caller must then not send a record built from the reset one.
  static std::optional<TProxySettings> TryLoadProxySettings();

  friend bool operator==(const TUpdateSettings&, const TUpdateSettings&) = default;
};
KORVANT_PERSIST_RECORD(UpdateSettings, TUpdateSettings, AllowCheckForUpdates, IntervalCheckForUpdates,
                       AllowDownload, TrayVisible);

// The interval rule on explicit times (day counts): the part CheckForUpdatesIntervalExpired
// decides with the stored last check and the clock.
bool IntervalExpired(TSettings_IntervalCheckForUpdates aInterval, double aLastCheck, double aNow);

}  // namespace korvant
