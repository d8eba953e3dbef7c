/*
 * Builds the client's settings from a JSON file beside the executable and hands them out through
 * two shared objects created on first use. Loading happens inside the TKorvantAppConfig
 * constructor: texts from the tree, or their fallbacks, pass through ResolvePath or
 * ResolveRegistryKey into fPaths, fFiles and fRegistry. TUpdateAppConfig then resolves its
 * application list against those finished paths, and TUpdateClientConfig copies that list into a
 * TAppInfoList. One mutex in ClientGlobals guards both shared objects and the factory, and
 * references to the objects hold only until UpdateClientConfig_Free.
 */
#include "update/client/ClientConfig.h"

#include <stdlib.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <mutex>

#include "persist/KorvantUtils.h"
#include "persist/TranslationProvider.h"
#include "persist/xPersBackendJson.h"
#include "persist/xPersistence.h"
#include "update/client/ClientTexts.h"
#include "update/common/RegistryHelpers.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateUtils.h"

namespace fs = std::filesystem;

namespace korvant {

namespace {

// Changes only A to Z and ignores the locale, so the bytes of multi-byte UTF-8 characters stay as
// they are.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Replaces every occurrence of aPattern, ASCII case ignored.
std::string ReplaceAllIgnoringCase(const std::string& aText, std::string_view aPattern, const std::string& aBy) {
  // An empty pattern would match everywhere without moving i, and the loop below would never end.
  if (aPattern.empty()) return aText;
  std::string result;
  std::size_t i = 0;
  while (i < aText.size()) {
    // The length test comes first, so std::equal never reads past the end of aText. Inserted text
    // goes straight to result and is not searched again, so a replacement that contains the
    // pattern cannot loop.
    const bool match = aText.size() - i >= aPattern.size() &&
                       std::equal(aPattern.begin(), aPattern.end(), aText.begin() + static_cast<std::ptrdiff_t>(i),
                                  [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
    if (match) {
      result += aBy;
      i += aPattern.size();
    } else {
      result += aText[i++];
    }
  }
  return result;
}

// An empty text becomes the delimiter alone.
std::string WithTrailing(std::string aText, char aDelimiter) {
  if (aText.empty() || aText.back() != aDelimiter) aText += aDelimiter;
  return aText;
}

// The default stands in for a missing section or key only. A key that is present with an empty
// string yields that empty string, which the resolvers pass on as empty.
std::string StringOf(const TPersistValue_Object* aSection, std::string_view aKey, const std::string& aDefault) {
  if (aSection == nullptr) return aDefault;
  const TPersistValue_String* value = aSection->Get_String(aKey);
  return value != nullptr ? value->Value() : aDefault;
}

}  // namespace

// Defined here, so the unique_ptr that owns it can only be destroyed where this definition is
// visible; that is why the destructor is defaulted in this source file. Members are destroyed in
// reverse order, root before persist.
struct TKorvantAppConfig::TTree {
  TPersist persist;
  std::unique_ptr<TPersistValue_Object> root;
};

// Members are initialised in the order of their declaration in the class, so fExecutable has to be
// declared before fConfigFile, which is computed from it.
TKorvantAppConfig::TKorvantAppConfig(const fs::path& aExecutable)
    : fExecutable(aExecutable.empty() ? CurrentPlatformFolders().ExecutableFile : aExecutable),
      fConfigFile(ConfigFileOf(fExecutable)),
      fTree(std::make_unique<TTree>()) {
  Load();
}

TKorvantAppConfig::~TKorvantAppConfig() = default;

fs::path TKorvantAppConfig::ConfigFileOf(const fs::path& aExecutable) {
  fs::path file = aExecutable;
  // Appends to the whole name and keeps any extension: /opt/korvant/bin/app gives
  // /opt/korvant/bin/app.config.
  file += ".config";
  return file;
}

const TPersistValue_Object& TKorvantAppConfig::Root() const { return *fTree->root; }

void TKorvantAppConfig::Load() {
  bool loaded = false;
  try {
    // A load that succeeds but leaves root null counts as failed, because everything after this
    // dereferences root. Exceptions from the parser are turned into the same EClientConfigError,
    // so no object exists without a tree.
    loaded = TPersist_Json().PersistObject_LoadFromFile(fConfigFile, &fTree->persist, fTree->root) && fTree->root;
  } catch (const std::exception&) {
    loaded = false;
  }
  if (!loaded) throw EClientConfigError("TKorvantAppConfig.Load: Unable to load " + fConfigFile.string());

  // In this order: a placeholder sees the values resolved before it, a later key's is "".
  const TPersistValue_Object* paths = fTree->root->Get_Object("paths");
  // With the executable /opt/korvant/bin/app and no "paths" section, InstallDir becomes
  // /opt/korvant/, CommonDir /opt/korvant/Common/ and ProgramDir /opt/korvant/bin/. LanguageDir,
  // which builds on CommonDir, becomes /opt/korvant/Common/data/.
  const struct {
    const char* key;
    const char* fallback;
    std::string TPaths::*field;
  } pathKeys[] = {
      {"InstallDir", "..", &TPaths::InstallDir},
      {"CommonDir", "..\\Common", &TPaths::CommonDir},
      {"ProgramDir", ".", &TPaths::ProgramDir},
      {"KorvantAppDataDir", "%AppData%\\Korvant Suite", &TPaths::KorvantAppDataDir},
      {"AppDataDir", "%KorvantAppDataDir%", &TPaths::AppDataDir},
      {"KorvantProgramDataDir", "%ProgramData%\\Korvant Suite", &TPaths::KorvantProgramDataDir},
      {"ProgramDataDir", "%KorvantProgramDataDir%", &TPaths::ProgramDataDir},
      {"LanguageDir", "%CommonDir%\\data", &TPaths::LanguageDir},
  };
  for (const auto& k : pathKeys) fPaths.*k.field = ResolvePath(StringOf(paths, k.key, k.fallback), true);

  const TPersistValue_Object* files = fTree->root->Get_Object("files");
  fFiles.RibbonState = ResolvePath(StringOf(files, "RibbonState", "%AppDataDir%\\ribbon.state"), false);
  fFiles.RecentFiles = ResolvePath(StringOf(files, "RecentFiles", "%AppDataDir%\\recent.files"), false);

  const TPersistValue_Object* registry = fTree->root->Get_Object("registry");
  // KorvantKey must be resolved before ProgramKey, whose fallback is nothing but a reference to
  // it.
  fRegistry.KorvantKey = ResolveRegistryKey(StringOf(registry, "KorvantKey", "Software\\Korvant Suite"), true);
  fRegistry.ProgramKey = ResolveRegistryKey(StringOf(registry, "ProgramKey", "%KorvantKey%"), true);

  const TPersistValue_Object* flags = fTree->root->Get_Object("flags");
  const TPersistValue_Boolean* testVersion = flags != nullptr ? flags->Get_Boolean("IsTestVersion") : nullptr;
  // A missing section or a missing value means false.
  fFlags.IsTestVersion = testVersion != nullptr && testVersion->Value();
}

std::string TKorvantAppConfig::ResolvePath(const std::string& aPath, bool aIncludeTrailingPathDelimiter) const {
  // An empty setting stays empty. Without this return it would count as a relative path and turn
  // into the executable's folder.
  if (aPath.empty()) return {};
  const TPlatformFolders folders = CurrentPlatformFolders();
  std::string text = aPath;
  // Linux has no common-files folder.
  text = ReplaceAllIgnoringCase(text, "%CommonFiles%", "");
  // Both percent signs belong to the pattern, so %AppData% does not match inside %AppDataDir% or
  // %KorvantAppDataDir%.
  text = ReplaceAllIgnoringCase(text, "%AppData%", WithTrailing(folders.UserDataHome.string(), '/'));
  text = ReplaceAllIgnoringCase(text, "%ProgramData%", WithTrailing(folders.MachineDataHome.string(), '/'));
  const std::pair<const char*, const std::string*> own[] = {
      {"%InstallDir%", &fPaths.InstallDir},
      {"%CommonDir%", &fPaths.CommonDir},
      {"%ProgramDir%", &fPaths.ProgramDir},
      {"%KorvantAppDataDir%", &fPaths.KorvantAppDataDir},
      {"%AppDataDir%", &fPaths.AppDataDir},
      {"%KorvantProgramDataDir%", &fPaths.KorvantProgramDataDir},
      {"%ProgramDataDir%", &fPaths.ProgramDataDir},
      {"%LanguageDir%", &fPaths.LanguageDir},
  };
  // The directory values end in a slash and the text after a placeholder often starts with a
  // backslash, so doubled separators arise here. lexically_normal collapses them below:
  // "/opt/korvant/Common/" with "\data" ends as /opt/korvant/Common/data.
  for (const auto& [placeholder, value] : own) text = ReplaceAllIgnoringCase(text, placeholder, *value);
  std::replace(text.begin(), text.end(), '\\', '/');

  // Relative parts against the executable's folder; the process's current folder is not touched.
  fs::path path(text);
  if (path.is_relative()) path = fExecutable.parent_path() / path;
  // Purely textual: ".." is removed without looking at the disk, so symbolic links are not
  // followed and the path need not exist.
  std::string result = path.lexically_normal().string();
  if (aIncludeTrailingPathDelimiter) return WithTrailing(result, '/');
  // The size test keeps the root "/" from becoming an empty string.
  if (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

std::string TKorvantAppConfig::ResolveRegistryKey(const std::string& aKey, bool aIncludeTrailingPathDelimiter) const {
  if (aKey.empty()) return {};
  std::string text = ReplaceAllIgnoringCase(aKey, "%KorvantKey%", fRegistry.KorvantKey);
  text = ReplaceAllIgnoringCase(text, "%ProgramKey%", fRegistry.ProgramKey);
  // Removes one backslash at a time until no pair is left, so runs of any length shrink to one.
  // "%KorvantKey%\App" first expands to "Software\Korvant Suite\\App" and ends as
  // "Software\Korvant Suite\App".
  for (std::size_t at; (at = text.find("\\\\")) != std::string::npos;) text.erase(at, 1);
  return aIncludeTrailingPathDelimiter ? WithTrailing(text, '\\') : text;
}

std::filesystem::path TKorvantAppConfig::ShowConfigReport(bool aExcludeSensitiveData,
                                                         const std::function<bool(const std::string&)>& aOpen) const {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  if (ec) folder = "/tmp";
  std::string name = (folder / "korvant-config-XXXXXX.txt").string();
  // A new file of its own (mkstemps makes it 0600), never one somebody placed there.
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) throw std::runtime_error("ShowConfigReport: cannot create a file in " + folder.string());
  const std::string text = "\xEF\xBB\xBF" + GetConfigReport(aExcludeSensitiveData);
  std::size_t written = 0;
  // write may accept fewer bytes than asked, so the loop goes on from where it stopped. After an
  // error the descriptor is still closed before the exception is thrown.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (written != text.size()) throw std::runtime_error("ShowConfigReport: cannot write " + name);
  // The file is left in place, since the viewer may read it after this method has returned.
  if (aOpen) aOpen(name);
  else QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(name)));
  return name;
}

std::string TKorvantAppConfig::GetConfigReport(bool /*aExcludeSensitiveData*/) const {
  std::string r;
  auto line = [&r](const std::string& aText) { r += aText + "\r\n"; };
  if (const TPersistValue_String* comment = fTree->root->Get_String("comment")) {
    line(comment->Value());
    line("");
  }
  line("TKorvantAppConfig");
  line("\tpaths");
  line("\t\tInstallDir: " + fPaths.InstallDir);
  line("\t\tCommonDir: " + fPaths.CommonDir);
  line("\t\tProgramDir: " + fPaths.ProgramDir);
  line("\t\tKorvantAppDataDir: " + fPaths.KorvantAppDataDir);
  line("\t\tAppDataDir: " + fPaths.AppDataDir);
  line("\t\tKorvantProgramDataDir: " + fPaths.KorvantProgramDataDir);
  line("\t\tProgramDataDir: " + fPaths.ProgramDataDir);
  line("\t\tLanguageDir: " + fPaths.LanguageDir);
  line("\tfiles");
  line("\t\tRibbonState: " + fFiles.RibbonState);
  line("\t\tRecentFiles: " + fFiles.RecentFiles);
  line("\tregistry");
  line("\t\tKorvantKey: " + fRegistry.KorvantKey);
  line("\t\tProgramKey: " + fRegistry.ProgramKey);
  line("\tflags");
  // The last line gets no line break, so TUpdateAppConfig's report can put its own "\r\n" in front
  // of what it appends.
  r += std::string("\t\tIsTestVersion: ") + (fFlags.IsTestVersion ? "True" : "False");
  return r;
}

// The base constructor has finished loading by now, so filePath may use any of the path
// placeholders. Without an "appInfo" array the list stays empty.
TUpdateAppConfig::TUpdateAppConfig(const fs::path& aExecutable) : TKorvantAppConfig(aExecutable) {
  const TPersistValue_Array* items = Root().Get_Array("appInfo");
  if (items == nullptr) return;
  for (std::size_t i = 0; i < items->Count(); ++i) {
    const TPersistValue_Object* item = items->Get<TPersistValue_Object>(static_cast<std::ptrdiff_t>(i));
    if (item == nullptr) continue;
    TAppInfoItem entry;
    entry.Name = StringOf(item, "name", "");
    if (const TPersistValue_Number* id = item->Get_Number("nameResId")) entry.NameResId = id->AsInteger();
    // An entry without filePath keeps an empty path rather than the executable's folder.
    entry.FilePath = ResolvePath(StringOf(item, "filePath", ""), false);
    fAppInfoList.push_back(std::move(entry));
  }
}

std::string TUpdateAppConfig::GetConfigReport(bool aExcludeSensitiveData) const {
  std::string r = TKorvantAppConfig::GetConfigReport(aExcludeSensitiveData) + "\r\nTUpdateAppConfig\r\n\tappInfo";
  for (const TAppInfoItem& item : fAppInfoList)
    r += "\r\n\t\t" + item.Name + ", " + std::to_string(item.NameResId) + ", " + item.FilePath;
  return r;
}

void TAppInfoList::New(std::string aDisplayName, std::string aExePath) {
  fItems.push_back(TAppInfo::Create(std::move(aDisplayName), std::move(aExePath)));
}

// Holds one entry per running instance: an application running three times appears three times,
// one that is not running does not appear.
std::vector<TAppInfo> TAppInfoList::GetRunningApps() const {
  std::vector<TAppInfo> result;
  for (const TAppInfo& item : fItems) {
    const int count = TUpdateUtils::CountAppInstances(item.ExePath);
    for (int i = 0; i < count; ++i) result.push_back(item);
  }
  return result;
}

bool TAppInfoList::HasRunningApps() const {
  return std::any_of(fItems.begin(), fItems.end(),
                     [](const TAppInfo& item) { return TUpdateUtils::IsAppRunning(item.ExePath); });
}

bool TCustomUpdateClientConfig::GetSupportRequestInfo(std::string& aRecipientAddress, std::string& aRecipientName,
                                                      std::string& aSubject, std::string& aContent) const {
  aRecipientAddress.clear();
  aRecipientName.clear();
  aSubject.clear();
  aContent.clear();
  return false;
}

void TUpdateClientConfig::FillAppInfoList(TAppInfoList& aAppInfoList) const {
  for (const TAppInfoItem& item : ClientAppConfig().AppInfoList()) aAppInfoList.New(item.Name, item.FilePath);
}

// The base call clears all four outputs first, so no text from the caller survives. The result
// depends on the address alone: a name without an address gives false, though aSubject is set even
// then.
bool TUpdateClientConfig::GetSupportRequestInfo(std::string& aRecipientAddress, std::string& aRecipientName,
                                                std::string& aSubject, std::string& aContent) const {
  TCustomUpdateClientConfig::GetSupportRequestInfo(aRecipientAddress, aRecipientName, aSubject, aContent);
  const std::string key = UpdateConfig().RegKey_Update();
  RegistryReadString(TSettingsRoot::LocalMachine, key, aRecipientAddress, cRegValue_SupportAddress);
  RegistryReadString(TSettingsRoot::LocalMachine, key, aRecipientName, cRegValue_SupportName);
  aSubject = cSupportSubject;
  return !aRecipientAddress.empty();
}

bool TUpdateClientConfig::GetRes_UpdateCurrentLanguage() const {
  ResProvider().UpdateCurrentResPairs();
  return true;
}

void TUpdateClientConfig::GetRes_ChangeResStrings() const { ChangeClientResStrings(); }

namespace {

struct TClientConfigGlobals {
  std::mutex mutex;
  // The default factory, used until SetUpdateClientConfigClass replaces it.
  TUpdateClientConfigClass cls = [] { return std::make_unique<TUpdateClientConfig>(); };
  std::unique_ptr<TCustomUpdateClientConfig> config;
  std::unique_ptr<TUpdateAppConfig> appConfig;
};

TClientConfigGlobals& ClientGlobals() {
  static TClientConfigGlobals globals;
  return globals;
}

}  // namespace

// Affects only the next creation. A config that already exists stays in use until
// UpdateClientConfig_Free drops it.
void SetUpdateClientConfigClass(TUpdateClientConfigClass aClass) {
  std::lock_guard lock(ClientGlobals().mutex);
  ClientGlobals().cls = std::move(aClass);
}

const TCustomUpdateClientConfig& UpdateClientConfig() {
  TClientConfigGlobals& g = ClientGlobals();
  std::lock_guard lock(g.mutex);
  // The factory runs with the mutex held, and std::mutex is not recursive, so neither it nor the
  // constructor it calls may use UpdateClientConfig, ClientAppConfig or the other functions that
  // take this lock.
  if (!g.config) g.config = g.cls();
  return *g.config;
}

const TUpdateAppConfig& ClientAppConfig() {
  TClientConfigGlobals& g = ClientGlobals();
  std::lock_guard lock(g.mutex);
  // If the constructor throws, appConfig stays null and the lock is released, so the next call
  // tries to load again.
  if (!g.appConfig) g.appConfig = std::make_unique<TUpdateAppConfig>();
  return *g.appConfig;
}

// Ends the life of both objects, so references obtained earlier must no longer be used. The
// factory is kept, and the next access builds a new object, reading the configuration file again
// for appConfig.
void UpdateClientConfig_Free() {
  TClientConfigGlobals& g = ClientGlobals();
  std::lock_guard lock(g.mutex);
  g.config.reset();
  g.appConfig.reset();
}

}  // namespace korvant
