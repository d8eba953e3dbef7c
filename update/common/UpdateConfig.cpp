/*
 * Builds the one configuration object the process shares and answers questions about folders, file
 * names, the feed address, channels and modules. The first UpdateConfig() call runs the installed
 * factory and publishes the result through an atomic pointer, which UpdateConfig_Free empties
 * again. Folder paths are computed once, right after construction, while settings are read from
 * the store on each access, so a changed setting shows without a new object. The feed address is
 * put together from the settings and a separate credentials file, and MoveFeedCredentials splits
 * an address that still holds both. An empty value name from a product's override switches most of
 * the optional settings off.
 */
#include "update/common/UpdateConfig.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>

#include <filesystem>

#include "core/TextUtils.h"
#include "persist/KorvantUtils.h"
#include "persist/PersistFile.h"
#include "update/common/RegistryHelpers.h"
#include "update/common/UpdateLog.h"
#include "update/common/UpdateManifest.h"
#include "update/common/UpdateUtils.h"

namespace korvant {

namespace {

constexpr auto cMachine = TSettingsRoot::LocalMachine;
constexpr auto cUser = TSettingsRoot::CurrentUser;

std::unique_ptr<TCustomUpdateConfig> CreateProductConfig() { return TCustomUpdateConfig::Create<TUpdateConfig>(); }

// A static inside a function is initialised on first use, so the factory can be read or replaced
// from another file's static initialiser, whatever the order of initialisation.
std::atomic<TUpdateConfigClass>& ConfigClass() {
  static std::atomic<TUpdateConfigClass> cls{&CreateProductConfig};
  return cls;
}

// Null means not created yet. The pointer owns the object: UpdateConfig hands ownership over when
// it publishes, and UpdateConfig_Free takes it back.
std::atomic<TCustomUpdateConfig*>& GlobalConfig() {
  static std::atomic<TCustomUpdateConfig*> config{nullptr};
  return config;
}

// Frees the configuration when the program ends.
struct TConfigFinalizer {
  ~TConfigFinalizer() { UpdateConfig_Free(); }
};

}  // namespace

// ---- creation

TUpdateConfigClass GetUpdateConfigClass() { return ConfigClass().load(); }
void SetUpdateConfigClass(TUpdateConfigClass aClass) { ConfigClass().store(aClass); }

TCustomUpdateConfig& UpdateConfig() {
  // Being static, it is set up by the first call and destroyed at normal program end; a program
  // that never asks for the configuration has nothing to free.
  static TConfigFinalizer finalizer;
  // The acquire load pairs with the releasing exchange below: a thread that sees the pointer also
  // sees the paths filled in before it was published.
  if (TCustomUpdateConfig* existing = GlobalConfig().load(std::memory_order_acquire)) return *existing;
  // Threads that arrive together may each run the factory, so a factory must tolerate running more
  // than once. If it throws, nothing is published and the next call tries again.
  std::unique_ptr<TCustomUpdateConfig> created = ConfigClass().load()();
  TCustomUpdateConfig* expected = nullptr;
  // When the exchange fails, it stores the winner's pointer in expected, which is then returned.
  // The unique_ptr gives up ownership only after a successful exchange.
  if (GlobalConfig().compare_exchange_strong(expected, created.get(), std::memory_order_acq_rel))
    return *created.release();
  return *expected;  // another thread published first; ours is freed
}

// Throws std::logic_error when SetUpdateConfigClass has installed a factory whose class does not
// derive from TUpdateConfig.
const TUpdateConfig& ProductUpdateConfig() {
  const auto* product = dynamic_cast<const TUpdateConfig*>(&UpdateConfig());
  if (product == nullptr) throw std::logic_error("The update configuration is not the product's TUpdateConfig");
  return *product;
}

// The pointer is swapped for null before the delete, so a repeated or simultaneous call deletes
// null, which does nothing. References obtained from UpdateConfig() earlier dangle afterwards.
void UpdateConfig_Free() { delete GlobalConfig().exchange(nullptr, std::memory_order_acq_rel); }

// Creates the configuration if need be, since both the log folder and the group come from it.
void Log_Init() { Log_InitIn(UpdateConfig().Paths().UpdateLogDir, SystemGroupId(UpdateConfig().UpdateGroup())); }

// ---- base class

void TCustomUpdateConfig::InitPaths() {
  // Order matters: the product's configuration folder lies below ProgramDataDir.
  fPaths.Clear();
  fPaths.CommonFilesDir = "";  // no Linux counterpart
  fPaths.ProgramFilesDir = "";
  fPaths.ProgramDataDir = IncludeTrailingDelimiter(CurrentPlatformFolders().MachineDataHome.string());
  fPaths.WindowsDir = "";
  fPaths.SystemDir = "";
  fPaths.InstallDir = IncludeTrailingDelimiter(Dir_Install());
  fPaths.UpdateDownloadDir = IncludeTrailingDelimiter(Dir_UpdateDownload());
  fPaths.UpdateLogDir = IncludeTrailingDelimiter(Dir_UpdateLog());
  fPaths.UpdateConfigDir = IncludeTrailingDelimiter(Dir_UpdateConfig());
}

std::string TCustomUpdateConfig::Dir_UpdateLog() const { return IncludeTrailingDelimiter(Dir_Update()) + "Log"; }
std::string TCustomUpdateConfig::Dir_UpdateDownload() const {
  return IncludeTrailingDelimiter(Dir_Update()) + "Download";
}

// Compares the whole text with each name: "[installdir]" matches, but "[InstallDir]/bin" does not
// and gives "". The last name comes from a virtual method, so a product may call its installation
// folder something else.
std::string TCustomUpdateConfig::ResolveSpecialDir(std::string_view aSpecialDir) const {
  const std::pair<std::string, const std::string*> table[] = {
      {"[WinDir]", &fPaths.WindowsDir},
      {"[WinSysDir]", &fPaths.SystemDir},
      {"[CommonFilesDir]", &fPaths.CommonFilesDir},
      {"[ProgramsDir]", &fPaths.ProgramFilesDir},
      {"[ProgramDataDir]", &fPaths.ProgramDataDir},
      {SpecialDir_InstallDir(), &fPaths.InstallDir},
  };
  for (const auto& [name, folder] : table)
    if (SameTextAscii(aSpecialDir, name)) return IncludeTrailingDelimiter(*folder);
  return "";
}

TUpdateChannel* TCustomUpdateConfig::GetUpdateChannel(const TUpdateMetaManifest* aMetaManifest) const {
  return aMetaManifest != nullptr ? aMetaManifest->Channels().FirstOrNil() : nullptr;
}

bool TCustomUpdateConfig::ShouldUpdateModule(const TUpdateMetaManifest*, const TUpdateChannel*,
                                             const TUpdateModule*) const {
  return true;
}

// The values are given by position, so their order must follow that of TUpdateSettings.
TUpdateSettings TCustomUpdateConfig::DefaultSettings() const {
  return {TSettings_AllowCheckForUpdates::acAutoOnSystemStart, TSettings_IntervalCheckForUpdates::icDaily,
          TSettings_AllowDownload::adAutoAlways, TSettings_TrayVisible::tvOnUserInteractionRequired};
}

std::string TCustomUpdateConfig::File_UpdateClient() const {
  return IncludeTrailingDelimiter(Dir_Update()) + FileName_UpdateClient();
}
std::string TCustomUpdateConfig::File_UpdateHelper() const {
  return IncludeTrailingDelimiter(Dir_Update()) + FileName_UpdateHelper();
}
std::string TCustomUpdateConfig::File_FeaturesToAdd() const {
  return IncludeTrailingDelimiter(Dir_UpdateConfig()) + FileName_FeaturesToAdd();
}
std::string TCustomUpdateConfig::File_FeaturesToRemove() const {
  return IncludeTrailingDelimiter(Dir_UpdateConfig()) + FileName_FeaturesToRemove();
}
// Takes the effective user id, so a program running under another identity uses that identity's
// socket name.
std::string TCustomUpdateConfig::Mailslot_ServerName_Client() const {
  return Mailslot_ServerName_ClientOf(static_cast<unsigned>(::geteuid()));
}

// For uid 1000 and the prefix "KORVANTSuite\" this gives "KORVANTSuite\UpdateClient\1000\Main".
// Mailslot_ClientUid takes the same form apart, so the two must change together.
std::string TCustomUpdateConfig::Mailslot_ServerName_ClientOf(unsigned aUid) const {
  return Mailslot_Prefix() + "UpdateClient\\" + std::to_string(aUid) + "\\Main";
}

std::optional<unsigned> TCustomUpdateConfig::Mailslot_ClientUid(const std::string& aName) const {
  const std::string head = Mailslot_Prefix() + "UpdateClient\\";
  const std::string tail = "\\Main";
  // The name must be longer than head and tail together, leaving at least one character for the
  // uid. Without the length test "KORVANTSuite\UpdateClient\Main" would pass, as head and tail
  // would both match on the same backslash.
  if (aName.size() <= head.size() + tail.size() || aName.compare(0, head.size(), head) != 0 ||
      aName.compare(aName.size() - tail.size(), tail.size(), tail) != 0)
    return std::nullopt;
  const std::string digits = aName.substr(head.size(), aName.size() - head.size() - tail.size());
  unsigned uid = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), uid);
  // The whole middle part must be one number: "12a" stops before its end, "-1" does not parse as
  // unsigned, and a number too large for unsigned reports an error.
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return uid;
}

std::string TCustomUpdateConfig::Url_UpdateFeed() const {
  return TUpdateUtils::GetUrl(UpdateFeed(), FileName_MetaManifest(), true);
}

std::string TCustomUpdateConfig::FormatBitsJobName(std::string_view aJobName, TDateTime aJobData) {
  return "V&N Update - " + std::string(aJobName) + " (" + TUpdateUtils::DateTimeToStr(aJobData) + ")";
}

// ---- settings-store properties

TDateTime TCustomUpdateConfig::LastUpdateCheck() const {
  double value = 0;
  RegistryReadDateTime(cMachine, RegKey_Update(), value, RegValue_LastUpdateCheck());
  return {value};
}
void TCustomUpdateConfig::SetLastUpdateCheck(TDateTime aValue) const {
  // A virtual step that does nothing in the base class; the product uses it to take user and
  // password out of the feed setting before the settings are written.
  MoveFeedCredentials();
  RegistryWriteDateTime(cMachine, RegKey_Update(), aValue.Value, RegValue_LastUpdateCheck());
}
TDateTime TCustomUpdateConfig::LastUpdateInstall() const {
  double value = 0;
  RegistryReadDateTime(cMachine, RegKey_Update(), value, RegValue_LastUpdateInstall());
  return {value};
}
void TCustomUpdateConfig::SetLastUpdateInstall(TDateTime aValue) const {
  RegistryWriteDateTime(cMachine, RegKey_Update(), aValue.Value, RegValue_LastUpdateInstall());
}

std::int32_t TCustomUpdateConfig::EulaVersion() const {
  std::int32_t value = 0;
  RegistryReadInteger(cMachine, RegKey_Update(), value, RegValue_EulaVersion());
  return value;
}
void TCustomUpdateConfig::SetEulaVersion(std::int32_t aValue) const {
  // An empty value name means the product keeps no EULA version, so nothing is written.
  if (!RegValue_EulaVersion().empty()) RegistryWriteInteger(cMachine, RegKey_Update(), aValue, RegValue_EulaVersion());
}
std::int32_t TCustomUpdateConfig::AcceptedEulaVersion() const {
  // Starts at -1, not 0 as the machine's EulaVersion does, so a user without a stored acceptance
  // differs from one who accepted version 0.
  std::int32_t value = -1;
  RegistryReadInteger(cUser, RegKey_Update(), value, RegValue_EulaVersion());
  return value;
}
void TCustomUpdateConfig::SetAcceptedEulaVersion(std::int32_t aValue) const {
  if (!RegValue_EulaVersion().empty()) RegistryWriteInteger(cUser, RegKey_Update(), aValue, RegValue_EulaVersion());
}

namespace {

// An empty value name or a failed read gives a default-constructed version.
TFileVersion ReadVersion(const std::string& aKey, const std::string& aName) {
  std::string text;
  if (aName.empty() || !RegistryReadString(cMachine, aKey, text, aName)) return {};
  return TFileVersion::Create(text);
}

std::string ReadText(TSettingsRoot aRoot, const std::string& aKey, const std::string& aName) {
  std::string text;
  if (!aName.empty()) RegistryReadString(aRoot, aKey, text, aName);
  return text;
}

void WriteText(const std::string& aKey, const std::string& aName, std::string_view aValue) {
  if (!aName.empty()) RegistryWriteString(cMachine, aKey, aValue, aName);
}

}  // namespace

TFileVersion TCustomUpdateConfig::UpdateVersion() const { return ReadVersion(RegKey_Update(), RegValue_UpdateVersion()); }
TFileVersion TCustomUpdateConfig::UpdateVersionPrev() const {
  return ReadVersion(RegKey_Update(), RegValue_UpdateVersionPrev());
}
void TCustomUpdateConfig::SetUpdateVersion(const TFileVersion& aValue) const {
  // The old version must be saved first, because UpdateVersion() reads the store: after the next
  // write it would already return the new one. Setting the same version twice makes both values
  // equal, and the older version is lost.
  WriteText(RegKey_Update(), RegValue_UpdateVersionPrev(), UpdateVersion().AsString());
  WriteText(RegKey_Update(), RegValue_UpdateVersion(), aValue.AsString());
}

std::string TCustomUpdateConfig::UpdateTimestamp() const {
  return ReadText(cMachine, RegKey_Update(), RegValue_UpdateTimestamp());
}
std::string TCustomUpdateConfig::UpdateTimestampPrev() const {
  return ReadText(cMachine, RegKey_Update(), RegValue_UpdateTimestampPrev());
}
void TCustomUpdateConfig::SetUpdateTimestamp(std::string_view aValue) const {
  // As with the version, the current timestamp is copied before it is overwritten.
  WriteText(RegKey_Update(), RegValue_UpdateTimestampPrev(), UpdateTimestamp());
  WriteText(RegKey_Update(), RegValue_UpdateTimestamp(), aValue);
}

std::string TCustomUpdateConfig::UpdateChannelName() const {
  return ReadText(cMachine, RegKey_Update(), RegValue_UpdateChannel());
}
void TCustomUpdateConfig::SetUpdateChannelName(std::string_view aValue) const {
  WriteText(RegKey_Update(), RegValue_UpdateChannel(), aValue);
}

bool TCustomUpdateConfig::UpdateChannelSwitchPending() const {
  const std::string name = RegValue_UpdateChannelSwitchPending();
  return !name.empty() && RegistryReadBoolDef(cMachine, RegKey_Update(), false, name);
}
void TCustomUpdateConfig::SetUpdateChannelSwitchPending(bool aValue) const {
  const std::string name = RegValue_UpdateChannelSwitchPending();
  if (!name.empty()) RegistryWriteBool(cMachine, RegKey_Update(), aValue, name);
}

bool TCustomUpdateConfig::ApplyOptionalFeaturesPending() const {
  // With an error code, exists() reports a failed check as false instead of throwing, so an
  // unreachable folder counts as nothing pending.
  std::error_code ec;
  return std::filesystem::exists(File_FeaturesToAdd(), ec) || std::filesystem::exists(File_FeaturesToRemove(), ec);
}

std::string TCustomUpdateConfig::ReadMachineString(std::string_view aName, std::string_view aDefault) const {
  std::string text;
  // The default replaces only a failed read. A read that succeeds with an empty text returns it
  // empty, so UpdateGroup and DefaultUpdateFeed test for that themselves.
  if (!RegistryReadString(cMachine, RegKey_Update(), text, aName)) return std::string(aDefault);
  return text;
}

// ---- product class

std::string TUpdateConfig::Dir_Install() const { return TKorvantUtils::InstallPath(); }
std::string TUpdateConfig::Dir_Update() const { return IncludeTrailingDelimiter(Dir_Install()) + "Update/"; }
// Reads the stored ProgramDataDir, so it is complete only once InitPaths has set that field. With
// "/var/lib/" it gives "/var/lib/KORVANT Suite/Update/".
std::string TUpdateConfig::Dir_UpdateConfig() const {
  return Paths().ProgramDataDir + IncludeTrailingDelimiter("KORVANT Suite") + "Update/";
}

std::string TUpdateConfig::DefaultUpdateFeed() const {
  std::string host = ReadMachineString(cRegValue_UpdateFeedHost, cDefaultUpdateFeedHost);
  // A stored but empty host would otherwise give an address without a host.
  if (host.empty()) host = cDefaultUpdateFeedHost;
  return "https://" + host + "/update/release/channels/";
}

namespace {

// Where the user information of an address sits: [begin, end) before the "@", npos without.
std::pair<std::size_t, std::size_t> UrlUserInfoRange(std::string_view aUrl) {
  const std::size_t scheme = aUrl.find("://");
  if (scheme == std::string_view::npos) return {std::string_view::npos, 0};
  const std::size_t start = scheme + 3;
  // The search stops at the first "/", "?" or "#", so an "@" in a path or query is not taken for
  // user information. The minimum covers an address that ends with its host.
  const std::size_t end = std::min(aUrl.find_first_of("/?#", start), aUrl.size());
  // Takes the last "@" before that point, so an unescaped "@" in a password stays part of the user
  // information.
  const std::size_t at = aUrl.substr(start, end - start).rfind('@');
  if (at == std::string_view::npos) return {std::string_view::npos, 0};
  return {start, start + at};
}

}  // namespace

std::string TUpdateConfig::UpdateFeed() const {
  // An empty value is no address: it means the default feed.
  const std::string stored = ReadMachineString(cRegValue_UpdateFeed, "");
  std::string feed = stored.empty() ? DefaultUpdateFeed() : stored;
  // User information already in the address wins, and the credentials file is not read.
  if (UrlUserInfoRange(feed).first != std::string::npos) return feed;
  // Users outside the update group cannot read the file: they get the address alone.
  std::string credentials;
  try {
    // Trimming removes the line break that MoveFeedCredentials writes after the credentials; left
    // in, it would end up inside the address.
    credentials = std::string(Trim(LoadStringFromFile(FeedCredentialsFile())));
  } catch (const std::exception&) {
  }
  if (!credentials.empty())
    if (const std::size_t scheme = feed.find("://"); scheme != std::string::npos)
      feed.insert(scheme + 3, credentials + "@");
  return feed;
}

std::string TUpdateConfig::FeedCredentialsFile() const {
  return IncludeTrailingDelimiter(Dir_UpdateConfig()) + "update.feed.credentials";
}

void TUpdateConfig::MoveFeedCredentials() const {
  // Reads the raw setting, not UpdateFeed(), whose result may already contain the credentials from
  // the file.
  std::string stored = ReadMachineString(cRegValue_UpdateFeed, "");
  const auto [begin, end] = UrlUserInfoRange(stored);
  if (begin == std::string::npos) return;
  const std::optional<unsigned> group = SystemGroupId(UpdateGroup());
  // The file first: a failure leaves the address as it was, and the feed still reachable.
  try {
    // With a group id the file is readable by owner and group (0640); without one it is for the
    // owner alone (0600).
    SaveBytesToFileAtomic(FeedCredentialsFile(), stored.substr(begin, end - begin) + "\n", group ? 0640u : 0600u,
                          group);
  } catch (const std::exception& e) {
    Log_Write(std::string("\tThe feed's user and password stay in the settings: ") + e.what());
    return;
  }
  stored.erase(begin, end - begin + 1);
  WriteText(RegKey_Update(), cRegValue_UpdateFeed, stored);
  Log_Write("\tThe feed's user and password moved to " + FeedCredentialsFile());
}

TUpdateChannel* TUpdateConfig::GetUpdateChannel(const TUpdateMetaManifest* aMetaManifest) const {
  const std::string name = UpdateChannelName();
  if (aMetaManifest != nullptr && !name.empty())
    if (TUpdateChannel* channel = aMetaManifest->Channels().GetByName(name)) return channel;
  // Reached without a manifest, without a stored name, or when the manifest has no channel of that
  // name; the base then picks the first channel.
  return TCustomUpdateConfig::GetUpdateChannel(aMetaManifest);
}

bool TUpdateConfig::ShouldUpdateModule(const TUpdateMetaManifest* aMetaManifest, const TUpdateChannel* aChannel,
                                       const TUpdateModule* aModule) const {
  const bool named = aModule != nullptr && !aModule->Name.empty();
  // "optional" is compared exactly: "Optional" is an ordinary module.
  bool result = named && aModule->Typ == "optional"
                    ? IsModuleInstalled(aModule->Name)
                    : TCustomUpdateConfig::ShouldUpdateModule(aMetaManifest, aChannel, aModule);
  // A module without a name cannot appear in either list, so the base class's answer stands.
  if (!named) return result;
  TFeatureList features;
  if (features.LoadFromFile(File_FeaturesToAdd()) && features.ContainsModule(aModule->Name)) result = true;
  features.Clear();
  // Checked last, so removal wins: a module listed in both files is first set to true, then to
  // false.
  if (features.LoadFromFile(File_FeaturesToRemove()) && features.ContainsModule(aModule->Name)) result = false;
  return result;
}

bool TUpdateConfig::IsModuleInstalled(std::string_view aModuleName) const {
  if (aModuleName.empty()) return false;
  // A module without a stored flag counts as not installed.
  return RegistryReadBoolDef(cMachine, RegKey_Modules(), false, aModuleName);
}

void TUpdateConfig::SetModuleInstalled(std::string_view aModuleName, bool aInstalled) const {
  if (!aModuleName.empty()) RegistryWriteBool(cMachine, RegKey_Modules(), aInstalled, aModuleName);
}

std::string TUpdateConfig::ProxyKey() const {
  const std::string key = ReadMachineString(cRegValue_ProxyKey, cDefaultProxyKey);
  // The length is counted in bytes, so a non-ASCII character in UTF-8 counts more than once. A
  // missing setting yields the default, which has the right length and is therefore not logged.
  if (key.size() == 16) return key;
  Log_Write(std::string("The setting \"") + cRegValue_ProxyKey + "\" is not 16 characters long; the default key is used");
  return cDefaultProxyKey;
}

std::string TUpdateConfig::UpdateGroup() const {
  const std::string group = ReadMachineString(cRegValue_UpdateGroup, cDefaultUpdateGroup);
  return group.empty() ? std::string(cDefaultUpdateGroup) : group;
}

int TUpdateConfig::FileCheckTimeoutSeconds() const {
  const std::string text = ReadMachineString(cRegValue_FileCheckTimeout, "");
  int seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // Accepts only a whole number in range: "30" gives 30, while "", "30s", "0" and "121" all give
  // 120. The setting can thus shorten the limit but never lift it.
  if (error != std::errc() || end != text.data() + text.size() || seconds < 1 || seconds > cMaxFileCheckSeconds)
    return cMaxFileCheckSeconds;
  return seconds;
}

}  // namespace korvant
