#pragma once
// The update client's configuration: the ".config" file beside its executable (folders, files,
// settings keys and flags with placeholders, and the suite's programs that must not run while
// an update installs), the product's client configuration (caption, instance identifier,
// programs to watch, support mail data, texts), and the list of watched programs.
//
// The file is the executable's name with ".config" appended ("KORVANT.Update.config"); a "\"
// in a path counts as "/", and relative paths resolve against the executable's folder.

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvant {

class TPersistValue_Object;

// The ".config" file does not load (missing, not JSON, not an object).
class EClientConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TKorvantAppConfig {
 public:
  struct TPaths {
    std::string InstallDir;
    std::string CommonDir;
    std::string ProgramDir;
    std::string KorvantAppDataDir;
    std::string AppDataDir;
    std::string KorvantProgramDataDir;
    std::string ProgramDataDir;
    std::string LanguageDir;
  };
  struct TFiles {
    std::string RibbonState;
    std::string RecentFiles;
  };
  struct TRegistry {
    std::string KorvantKey;
    std::string ProgramKey;
  };
  struct TFlags {
    bool IsTestVersion = false;
  };

  // Loads the ".config" file of aExecutable (the running program by default); raises
  // EClientConfigError with "TKorvantAppConfig.Load: Unable to load <file>" when it does not load.
  explicit TKorvantAppConfig(const std::filesystem::path& aExecutable = {});
  virtual ~TKorvantAppConfig();
  TKorvantAppConfig(const TKorvantAppConfig&) = delete;
  TKorvantAppConfig& operator=(const TKorvantAppConfig&) = delete;

  // The configuration file of an executable: its full name with ".config" appended.
  static std::filesystem::path ConfigFileOf(const std::filesystem::path& aExecutable);

  const TPaths& KorvantPaths() const { return fPaths; }
  const TFiles& KorvantFiles() const { return fFiles; }
  const TRegistry& KorvantRegistry() const { return fRegistry; }
  const TFlags& KorvantFlags() const { return fFlags; }
  const std::filesystem::path& ConfigFile() const { return fConfigFile; }

  // Placeholders (ASCII case ignored) replaced by the values resolved so far, "\" as "/",
  // made absolute against the executable's folder and normalised; "" stays "".
  std::string ResolvePath(const std::string& aPath, bool aIncludeTrailingPathDelimiter) const;
  // "%KorvantKey%" and "%ProgramKey%" replaced, doubled backslashes made single.
  std::string ResolveRegistryKey(const std::string& aKey, bool aIncludeTrailingPathDelimiter) const;

  // Lines separated by CR LF; aExcludeSensitiveData is accepted and not used.
  virtual std::string GetConfigReport(bool aExcludeSensitiveData) const;
  // Writes GetConfigReport into a new temporary file "korvant-config-*.txt" (UTF-8 with a
  // byte-order mark, readable by the user alone) and opens it with the desktop's handler
  // (aOpen when given); returns the file. A support tool: nothing in the client calls it.
  std::filesystem::path ShowConfigReport(bool aExcludeSensitiveData,
                                         const std::function<bool(const std::string&)>& aOpen = {}) const;

 protected:
  const TPersistValue_Object& Root() const;

 private:
  struct TTree;
  void Load();

  std::filesystem::path fExecutable;
  std::filesystem::path fConfigFile;
  std::unique_ptr<TTree> fTree;
  TPaths fPaths;
  TFiles fFiles;
  TRegistry fRegistry;
  TFlags fFlags;
};

struct TAppInfoItem {
  std::string Name;
  int NameResId = 0;
  std::string FilePath;
};

class TUpdateAppConfig : public TKorvantAppConfig {
 public:
  explicit TUpdateAppConfig(const std::filesystem::path& aExecutable = {});

  // The "appInfo" entries in file order, FilePath resolved; empty when the key is missing or
  // is not an array (elements that are not objects are skipped).
  const std::vector<TAppInfoItem>& AppInfoList() const { return fAppInfoList; }

  std::string GetConfigReport(bool aExcludeSensitiveData) const override;

 private:
  std::vector<TAppInfoItem> fAppInfoList;
};

struct TAppInfo {
  std::string DisplayName;
  std::string ExePath;
  static TAppInfo Create(std::string aDisplayName, std::string aExePath) {
    return {std::move(aDisplayName), std::move(aExePath)};
  }
  bool operator==(const TAppInfo&) const = default;
};

class TAppInfoList {
 public:
  void New(std::string aDisplayName, std::string aExePath);
  const std::vector<TAppInfo>& Items() const { return fItems; }
  // One result entry per running process of an entry's exact executable path.
  std::vector<TAppInfo> GetRunningApps() const;
  bool HasRunningApps() const;

 private:
  std::vector<TAppInfo> fItems;
};

// The abstract client configuration; the product class fills it in.
class TCustomUpdateClientConfig {
 public:
  virtual ~TCustomUpdateClientConfig() = default;
  virtual std::string ClientCaption() const { return "Update"; }
  virtual std::string ClientGuid() const = 0;
  virtual void FillAppInfoList(TAppInfoList& /*aAppInfoList*/) const {}
  // False and all four empty: no mail support.
  virtual bool GetSupportRequestInfo(std::string& aRecipientAddress, std::string& aRecipientName,
                                     std::string& aSubject, std::string& aContent) const;
  virtual void ReleaseFileHandles() const {}
  virtual void ReloadFileHandles() const {}
  virtual bool GetRes_UpdateCurrentLanguage() const { return false; }
  virtual void GetRes_ChangeResStrings() const {}
};

// This suite's client configuration.
class TUpdateClientConfig final : public TCustomUpdateClientConfig {
 public:
  // The settings (machine scope, below the update key) naming the support mail's recipient.
  static constexpr const char* cRegValue_SupportAddress = "SupportRecipientAddress";
  static constexpr const char* cRegValue_SupportName = "SupportRecipientName";
  static constexpr const char* cSupportSubject = "Update Error Report";

  std::string ClientCaption() const override { return "KORVANT Suite Update"; }
  std::string ClientGuid() const override { return "{B6C120C0-431B-40EB-A974-23BEDDAE9F1C}"; }
  // The entries of the ".config" file's "appInfo" list, read once per process.
  void FillAppInfoList(TAppInfoList& aAppInfoList) const override;
  // The recipient is a setting without default: false while no address is set.
  bool GetSupportRequestInfo(std::string& aRecipientAddress, std::string& aRecipientName,
                             std::string& aSubject, std::string& aContent) const override;
  bool GetRes_UpdateCurrentLanguage() const override;
  void GetRes_ChangeResStrings() const override;
};

// The process-wide client configuration, created on first use from the installed class.
using TUpdateClientConfigClass = std::function<std::unique_ptr<TCustomUpdateClientConfig>()>;
void SetUpdateClientConfigClass(TUpdateClientConfigClass aClass);
const TCustomUpdateClientConfig& UpdateClientConfig();
// Frees the object and the loaded ".config" (tests).
void UpdateClientConfig_Free();

// The ".config" of the running client as TUpdateAppConfig, loaded on first use; raises
// EClientConfigError when it does not load.
const TUpdateAppConfig& ClientAppConfig();

}  // namespace korvant
