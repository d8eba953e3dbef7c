/*
 * Converts the update settings record to and from JSON, keeps it and the proxy record as files in
 * the update configuration folder, and decides when the next update check is due. Load hands the
 * file's text through Create to LoadFromJson, which takes the configured defaults first and lets a
 * readable record replace them. Folder, defaults and last check time are fetched from the shared
 * UpdateConfig at each call, so that configuration has to be usable before these methods run.
 */
#include "update/common/UpdateSettings.h"

#include <cmath>

#include "core/DateTimeUtils.h"
#include "persist/PersistFile.h"
#include "persist/xPers.h"
#include "persist/xPersBackendJson.h"
#include "update/common/UpdateClock.h"
#include "update/common/UpdateConfig.h"

namespace korvant {

namespace {

constexpr double cMSecsPerWeek = 604'800'000.0;
constexpr double cMSecsPerAverageMonth = 2'629'800'000.0;  // 30.4375 days

std::filesystem::path SettingsFile() {
  return UpdateConfig().Paths().UpdateConfigDir + TCustomUpdateConfig::FileName_UpdateSettings();
}

}  // namespace

TUpdateSettings TUpdateSettings::Create(std::string_view aJson) {
  TUpdateSettings settings;
  settings.LoadFromJson(aJson);
  return settings;
}

void TUpdateSettings::Reset() { *this = UpdateConfig().DefaultSettings(); }

bool TUpdateSettings::ClientStartOnProgramLaunchRequired() const {
  return AllowCheckForUpdates == TSettings_AllowCheckForUpdates::acAutoOnProgramStart;
}

// Both automatic check modes count, but without automatic download the result is still false.
bool TUpdateSettings::AutoUpdateEnabled() const {
  return AllowCheckForUpdates != TSettings_AllowCheckForUpdates::acOnRequest &&
         AllowDownload == TSettings_AllowDownload::adAutoAlways;
}

bool IntervalExpired(TSettings_IntervalCheckForUpdates aInterval, double aLastCheck, double aNow) {
  // A last check of 0 is due whatever the interval.
  if (aLastCheck == 0) return true;
  // Whole milliseconds between the two times, as the day counts give them.
  const double msecs = std::fabs(std::round((aNow - aLastCheck) * static_cast<double>(cMSecsPerDay)));
  switch (aInterval) {
    // Day counts are compared by their whole part: from 10.9 to 11.1 is due after 0.2 days, from
    // 10.1 to 10.9 is not.
    case TSettings_IntervalCheckForUpdates::icDaily:
      // A new calendar day; a last check in the future never counts.
      return std::floor(aNow) > std::floor(aLastCheck);
    // The difference is absolute, so a last check 8 days in the future is due as well; 6.9 days
    // either way floor to 0 weeks and are not.
    case TSettings_IntervalCheckForUpdates::icWeekly: return std::floor(msecs / cMSecsPerWeek) >= 1;
    case TSettings_IntervalCheckForUpdates::icMonthly: return std::floor(msecs / cMSecsPerAverageMonth) >= 1;
    // icAlways ends here.
    default: return true;
  }
}

bool TUpdateSettings::CheckForUpdatesIntervalExpired() const {
  return IntervalExpired(IntervalCheckForUpdates, UpdateConfig().LastUpdateCheck().Value, UpdateNow().Value);
}

std::string TUpdateSettings::SaveToJson(bool aPretty) const {
  TPersist persist;
  std::unique_ptr<TPersistValue> node = persist.FromRecord(this, TypeOf<TUpdateSettings>(), nullptr);
  return TPersist_Json::PrintValue(node.get(), aPretty ? psoPrettyPrint : psoCompact);
}

void TUpdateSettings::LoadFromJson(std::string_view aJson) {
  Reset();
  if (aJson.empty()) return;
  TPersist persist;
  std::unique_ptr<TPersistValue_Object> root = TPersist_Json().TryParseJsonObject(aJson, &persist);
  if (!root) return;
  // Reading into a separate record keeps the defaults from Reset when the conversion fails
  // part-way.
  TUpdateSettings loaded;  // every field at its first member
  if (persist.TryToRecord(root.get(), TypeOf<TUpdateSettings>(), nullptr, &loaded)) *this = loaded;
}

void TUpdateSettings::Save(const TUpdateSettings& aSettings) {
  SaveStringToFile(SettingsFile(), aSettings.SaveToJson(true));
}

TUpdateSettings TUpdateSettings::Load() { return Create(LoadStringFromFile(SettingsFile())); }

void TUpdateSettings::SaveProxySettings(const TProxySettings& aProxySettings) {
  TProxySettings::Save(aProxySettings, UpdateConfig().Paths().UpdateConfigDir + TCustomUpdateConfig::FileName_ProxySettings());
}

TProxySettings TUpdateSettings::LoadProxySettings() {
  return TProxySettings::Load(UpdateConfig().Paths().UpdateConfigDir + TCustomUpdateConfig::FileName_ProxySettings());
}

std::optional<TProxySettings> TUpdateSettings::TryLoadProxySettings() {
  return TProxySettings::TryLoad(UpdateConfig().Paths().UpdateConfigDir + TCustomUpdateConfig::FileName_ProxySettings());
}

}  // namespace korvant
