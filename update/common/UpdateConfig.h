#pragma once
// The one configuration object of every update program: where things live, what they are
// called, and the product's choices (channel, modules, default settings, hooks).
//
// TCustomUpdateConfig holds the logic and names all products share; TUpdateConfig supplies
// this product's. UpdateConfig() creates the object of UpdateConfigClass on first use,
// lock-free; it then never changes, so every thread reads it without locks. The properties
// backed by the settings store (the registry stand-in) go to the store on every access.
//
// Linux folders: the installation is the parent of the executable's folder; the common
// application-data folder is the machine data folder (/var/lib). The Windows-only folders
// (Windows, system, common files, program files) have no counterpart and stay empty.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ValueTypes.h"
#include "update/common/FileVersion.h"
#include "update/common/UpdateFeatures.h"
#include "update/common/UpdateSettings.h"

namespace korvant {

class TUpdateMetaManifest;
class TUpdateChannel;
class TUpdateModule;

struct TUpdatePaths {
  std::string CommonFilesDir;
  std::string ProgramFilesDir;
  std::string ProgramDataDir;
  std::string WindowsDir;
  std::string SystemDir;
  std::string InstallDir;
  std::string UpdateDownloadDir;
  std::string UpdateLogDir;
  std::string UpdateConfigDir;

  void Clear() { *this = {}; }
};

// The product's machine settings under RegKey_Update besides the registry-backed properties.
inline constexpr const char* cRegValue_UpdateFeed = "UpdateFeed";
inline constexpr const char* cRegValue_UpdateFeedHost = "UpdateFeedHost";
inline constexpr const char* cRegValue_ProxyKey = "ProxyKey";
inline constexpr const char* cRegValue_UpdateGroup = "UpdateGroup";
inline constexpr const char* cDefaultUpdateFeedHost = "update.korvant.example";
inline constexpr const char* cDefaultProxyKey = "SleepyOtterPurr!";
inline constexpr const char* cDefaultUpdateGroup = "korvant";
// The longest a file check may run before it is given up (seconds); the machine setting
// "FileCheckTimeout" may shorten it.
inline constexpr const char* cRegValue_FileCheckTimeout = "FileCheckTimeout";
inline constexpr int cMaxFileCheckSeconds = 120;
// The longest update channel name a client may select.
inline constexpr std::size_t cMaxUpdateChannelName = 64;

class TCustomUpdateConfig {
 public:
  virtual ~TCustomUpdateConfig() = default;
  TCustomUpdateConfig(const TCustomUpdateConfig&) = delete;
  TCustomUpdateConfig& operator=(const TCustomUpdateConfig&) = delete;

  // Constructs a configuration of class T with its paths filled (the paths use virtual
  // operations, which a C++ constructor cannot dispatch, so they are filled after it).
  template <class T>
  static std::unique_ptr<TCustomUpdateConfig> Create() {
    std::unique_ptr<TCustomUpdateConfig> config(new T());
    config->InitPaths();
    return config;
  }

  const TUpdatePaths& Paths() const { return fPaths; }

  // ---- folders and names
  virtual std::string Dir_Install() const = 0;
  virtual std::string Dir_Update() const = 0;
  virtual std::string Dir_UpdateLog() const;
  virtual std::string Dir_UpdateConfig() const = 0;
  virtual std::string FileName_UpdateClient() const = 0;
  virtual std::string FileName_UpdateHelper() const = 0;
  virtual std::string RegValue_EulaVersion() const { return "EulaVersion"; }
  virtual std::string RegValue_UpdateVersion() const { return "UpdateVersion"; }
  virtual std::string RegValue_UpdateVersionPrev() const { return "UpdateVersionPrev"; }
  virtual std::string RegValue_UpdateTimestamp() const { return "UpdateTimestamp"; }
  virtual std::string RegValue_UpdateTimestampPrev() const { return "UpdateTimestampPrev"; }
  virtual std::string RegValue_UpdateChannel() const { return "UpdateChannel"; }
  virtual std::string RegValue_UpdateChannelSwitchPending() const { return "UpdateChannelSwitchPending"; }
  virtual std::string SpecialDir_InstallDir() const { return "[InstallDir]"; }
  virtual std::string RegKey_Update() const = 0;
  virtual std::string FileName_MetaManifest() const { return "meta.json"; }
  virtual std::string ServiceName() const = 0;
  virtual std::string UpdateFeed() const = 0;
  // The folder a placeholder such as "[InstallDir]" stands for (ASCII case ignored); "" for
  // anything else and for the folders Linux does not have.
  virtual std::string ResolveSpecialDir(std::string_view aSpecialDir) const;
  virtual bool UseCacheBusting() const { return false; }
  virtual std::string Mailslot_Prefix() const = 0;
  virtual bool IsUpdateEnabled() const { return true; }
  // The manifest's first channel; nullptr without manifest or channels.
  virtual TUpdateChannel* GetUpdateChannel(const TUpdateMetaManifest* aMetaManifest) const;
  virtual bool ShouldUpdateModule(const TUpdateMetaManifest* aMetaManifest, const TUpdateChannel* aChannel,
                                  const TUpdateModule* aModule) const;
  virtual TUpdateSettings DefaultSettings() const;
  virtual void Hook_ServiceCreated() const {}
  virtual void Hook_InstallDoneShown() const {}
  virtual bool Stats_IsUploadEnabled() const { return false; }
  virtual bool Stats_Upload() const { return false; }
  virtual bool IsFeatureInstalled(const TFeature& /*aFeature*/) const { return false; }
  virtual void SetOptionalFeatureInstalled(const TFeature& /*aFeature*/, bool /*aInstalled*/) const {}
  virtual bool SpecialActions_IsEnabled() const { return false; }
  // The action classes the client asks the service to run, in order.
  virtual std::vector<TSpecialActionClass> SpecialActions_GetActionsToExecute() const { return {}; }
  // The service's factory: an action for a qualified class name, or nullptr.
  virtual std::unique_ptr<TCustomSpecialAction> SpecialActions_MakeAction(std::string_view /*aActionClassName*/) const {
    return nullptr;
  }
  // The key that hides the proxy record's texts (16 characters) and the group whose members may
  // command the service and read the proxy file.
  virtual std::string ProxyKey() const { return cDefaultProxyKey; }
  virtual std::string UpdateGroup() const { return cDefaultUpdateGroup; }
  virtual int FileCheckTimeoutSeconds() const { return cMaxFileCheckSeconds; }
  // Takes secrets out of the machine settings before they are written again; see the product's.
  virtual void MoveFeedCredentials() const {}

  std::string Dir_UpdateDownload() const;
  static std::string RegValue_LastUpdateCheck() { return "LastUpdateCheck"; }
  static std::string RegValue_LastUpdateInstall() { return "LastUpdateInstall"; }
  static std::string FileName_UpdateSettings() { return "update.settings.json"; }
  static std::string FileName_ProxySettings() { return "update.proxy.json"; }
  static std::string FileName_LastBitsJob() { return "update.resume.json"; }
  static std::string FileName_UpdateState() { return "update.state.json"; }
  static std::string FileName_FeaturesToAdd() { return "update.features.add.json"; }
  static std::string FileName_FeaturesToRemove() { return "update.features.remove.json"; }
  static std::string FileName_ServiceLog() { return "update.service.log"; }
  static std::string FileName_FilesLog() { return "update.log"; }
  std::string File_UpdateClient() const;
  std::string File_UpdateHelper() const;
  std::string File_FeaturesToAdd() const;
  std::string File_FeaturesToRemove() const;
  std::string Url_UpdateFeed() const;
  std::string Mailslot_ServerName_Service() const { return Mailslot_Prefix() + "UpdateService\\Main"; }
  // Every user's client has a socket of its own in a folder named by its uid, below a folder
  // the service owns: replies go to the user who asked, and no user can take another's place.
  std::string Mailslot_ServerName_Client() const;
  std::string Mailslot_ServerName_ClientOf(unsigned aUid) const;
  // The uid whose client socket aName is; empty for any other name.
  std::optional<unsigned> Mailslot_ClientUid(const std::string& aName) const;
  // A name inside the folder holding the clients' folders (the service prepares that folder).
  std::string Mailslot_ClientsFolderEntry() const { return Mailslot_Prefix() + "UpdateClient\\Clients"; }
  static std::string FormatBitsJobName(std::string_view aJobName, TDateTime aJobData);

  // ---- properties kept in the settings store under RegKey_Update (machine scope, except the
  // per-user AcceptedEulaVersion); a write that cannot be stored is lost without a word, as
  // for a client without rights; a value of another type raises ESettingsError.
  TDateTime LastUpdateCheck() const;
  void SetLastUpdateCheck(TDateTime aValue) const;
  TDateTime LastUpdateInstall() const;
  void SetLastUpdateInstall(TDateTime aValue) const;
  virtual std::int32_t EulaVersion() const;
  virtual void SetEulaVersion(std::int32_t aValue) const;
  virtual std::int32_t AcceptedEulaVersion() const;
  virtual void SetAcceptedEulaVersion(std::int32_t aValue) const;
  TFileVersion UpdateVersion() const;
  TFileVersion UpdateVersionPrev() const;
  // Keeps the version it replaces as UpdateVersionPrev.
  void SetUpdateVersion(const TFileVersion& aValue) const;
  std::string UpdateTimestamp() const;
  std::string UpdateTimestampPrev() const;
  // Keeps the timestamp it replaces as UpdateTimestampPrev.
  void SetUpdateTimestamp(std::string_view aValue) const;
  std::string UpdateChannelName() const;
  void SetUpdateChannelName(std::string_view aValue) const;
  bool UpdateChannelSwitchPending() const;
  void SetUpdateChannelSwitchPending(bool aValue) const;
  bool ApplyOptionalFeaturesPending() const;

 protected:
  TCustomUpdateConfig() = default;

  std::string ReadMachineString(std::string_view aName, std::string_view aDefault) const;

 private:
  void InitPaths();

  TUpdatePaths fPaths;
};

// This product's configuration.
class TUpdateConfig : public TCustomUpdateConfig {
 public:
  std::string Dir_Install() const override;
  std::string Dir_Update() const override;
  std::string Dir_UpdateConfig() const override;
  std::string FileName_UpdateClient() const override { return "KORVANT.Update"; }
  std::string FileName_UpdateHelper() const override { return "KORVANT.UpdateUpdater"; }
  std::string RegKey_Update() const override { return "Software\\KORVANT\\Update"; }
  std::string ServiceName() const override { return "KORVANTSuiteUpdateSvc"; }
  // The machine setting "UpdateFeed"; missing or empty, the default feed: "https://", the
  // host of the machine setting "UpdateFeedHost" and "/update/release/channels/". The feed's
  // user and password come from the credentials file (FeedCredentialsFile); an older setting
  // whose address carries them keeps working until MoveFeedCredentials takes them out.
  std::string UpdateFeed() const override;
  std::string DefaultUpdateFeed() const;
  // The file holding the feed's "user:password" (as in an address, percent-encoded): readable by
  // its owner and the update group only, as the proxy file, never by every user of the machine.
  std::string FeedCredentialsFile() const;
  // Moves user and password out of the machine setting "UpdateFeed" into the credentials file
  // (the service's step before it writes the machine settings); nothing to move does nothing.
  void MoveFeedCredentials() const override;
  bool UseCacheBusting() const override { return true; }
  std::string Mailslot_Prefix() const override { return "KORVANTSuite\\"; }
  TUpdateChannel* GetUpdateChannel(const TUpdateMetaManifest* aMetaManifest) const override;
  // An "optional" module by its installed flag, others as the base says; then a module listed
  // in the features-to-add file is wanted and one in the features-to-remove file is not (both
  // files are read for every module; a file that does not load changes nothing).
  bool ShouldUpdateModule(const TUpdateMetaManifest* aMetaManifest, const TUpdateChannel* aChannel,
                          const TUpdateModule* aModule) const override;

  static std::string RegKey_Modules() { return "Software\\KORVANT\\Modules"; }
  bool IsModuleInstalled(std::string_view aModuleName) const;
  void SetModuleInstalled(std::string_view aModuleName, bool aInstalled) const;

  // The key that hides the proxy record's texts: the machine setting "ProxyKey" when it is
  // exactly 16 characters long, else the built-in default (a wrong value is logged).
  std::string ProxyKey() const override;
  // The group whose members may command the service (machine setting "UpdateGroup").
  std::string UpdateGroup() const override;
  // The machine setting "FileCheckTimeout" when it is a number from 1 to 120, else 120.
  int FileCheckTimeoutSeconds() const override;

 protected:
  friend class TCustomUpdateConfig;
  TUpdateConfig() = default;
};

// Creates the configuration of the class installed in UpdateConfigClass.
using TUpdateConfigClass = std::unique_ptr<TCustomUpdateConfig> (*)();

// The class UpdateConfig() instantiates; this product's TUpdateConfig unless changed before
// the first call.
TUpdateConfigClass GetUpdateConfigClass();
void SetUpdateConfigClass(TUpdateConfigClass aClass);

// The process-wide configuration, created on the first call; safe for concurrent first calls
// (exactly one instance survives).
TCustomUpdateConfig& UpdateConfig();
// The product view of it (every program of the suite uses TUpdateConfig).
const TUpdateConfig& ProductUpdateConfig();

// Frees the configuration so that the next call creates it anew (program end; tests that move
// the platform folders). Not safe while another thread uses the configuration.
void UpdateConfig_Free();

}  // namespace korvant
