/*
 * Derives the program's file locations from a set of base folders and computes the colour of a
 * utilisation. Each path function asks CurrentPlatformFolders anew, which returns the process-wide
 * override if one is set and otherwise reads the environment. TPlatformFoldersScope installs and
 * restores that override under the same mutex the readers share.
 */
#include "persist/KorvantUtils.h"

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <system_error>

#include "core/FloatCompare.h"

namespace korvant {

namespace fs = std::filesystem;

namespace {

std::shared_mutex& OverrideMutex() {
  static std::shared_mutex m;
  return m;
}

std::optional<TPlatformFolders>& OverrideFolders() {
  static std::optional<TPlatformFolders> folders;
  return folders;
}

// With HOME=/home/u and no usable variable, ".config" gives /home/u/.config; an unset or empty
// HOME gives /tmp/.config.
fs::path EnvFolder(const char* variable, const char* fallbackBelowHome) {
  // XDG: an unset or relative value is to be ignored.
  if (const char* v = std::getenv(variable); v != nullptr && v[0] == '/') return fs::path(v);
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr && home[0] != '\0' ? home : "/tmp") / fallbackBelowHome;
}

// Normalises by text alone, without touching the disk; an empty path becomes "/".
std::string AsFolder(const fs::path& p) {
  std::string s = p.lexically_normal().string();
  if (s.empty() || s.back() != '/') s.push_back('/');
  return s;
}

}  // namespace

TPlatformFolders TPlatformFolders::FromEnvironment() {
  TPlatformFolders f;
  std::error_code ec;
  // With the error code a failed read does not throw but leaves the path empty, and InstallPath
  // then yields "/".
  f.ExecutableFile = fs::read_symlink("/proc/self/exe", ec);
  f.UserConfigHome = EnvFolder("XDG_CONFIG_HOME", ".config");
  f.MachineConfigHome = "/etc/xdg";
  f.UserDataHome = EnvFolder("XDG_DATA_HOME", ".local/share");
  f.MachineDataHome = "/var/lib";
  f.RuntimeHome = "/run";
  // One variable moves the machine folders (settings, data, runtime) below a root, so that the
  // update programs can run as child processes of a test in a temporary tree.
  if (const char* root = std::getenv(cMachineRootVariable); root != nullptr && root[0] == '/') {
    // These three names match BelowRoot, so a child process given the same root shares the machine
    // folders of a test's scope.
    f.MachineConfigHome = fs::path(root) / "etc-xdg";
    f.MachineDataHome = fs::path(root) / "var-lib";
    f.RuntimeHome = fs::path(root) / "run";
  }
  return f;
}

TPlatformFolders TPlatformFolders::BelowRoot(const fs::path& root) {
  TPlatformFolders f;
  f.ExecutableFile = root / "install" / "bin" / "KORVANT.Plinthos";
  f.UserConfigHome = root / "config";
  f.MachineConfigHome = root / "etc-xdg";
  f.UserDataHome = root / "data";
  f.MachineDataHome = root / "var-lib";
  f.RuntimeHome = root / "run";
  return f;
}

TPlatformFolders CurrentPlatformFolders() {
  {
    std::shared_lock lock(OverrideMutex());
    // The copy is made while the lock is held, so a scope ending later cannot change what the
    // caller received.
    if (OverrideFolders()) return *OverrideFolders();
  }
  return TPlatformFolders::FromEnvironment();
}

// Keeps the override it replaces, so nested scopes must end in reverse order of creation for each
// to restore the right one.
TPlatformFoldersScope::TPlatformFoldersScope(const TPlatformFolders& folders) {
  std::unique_lock lock(OverrideMutex());
  FHadPrevious = OverrideFolders().has_value();
  if (FHadPrevious) FPrevious = *OverrideFolders();
  OverrideFolders() = folders;
}

TPlatformFoldersScope::~TPlatformFoldersScope() {
  std::unique_lock lock(OverrideMutex());
  if (FHadPrevious)
    OverrideFolders() = FPrevious;
  else
    OverrideFolders().reset();
}

std::string TKorvantUtils::InstallPath() {
  const fs::path exe = CurrentPlatformFolders().ExecutableFile;
  // Two steps up: /opt/k/bin/prog gives /opt/k/bin, then /opt/k/.
  return AsFolder(exe.parent_path().parent_path());
}

std::string TKorvantUtils::CommonPath() { return InstallPath() + "Common/"; }

std::string TKorvantUtils::DbFile() { return CommonPath() + "KORVANT.db"; }

std::string TKorvantUtils::TranslationPath() { return CommonPath(); }

std::string TKorvantUtils::UpdateClient() { return InstallPath() + "Update/KORVANT.Update"; }

std::string TKorvantUtils::AppDataPath() {
  return AsFolder(CurrentPlatformFolders().UserDataHome / "KORVANT");
}

TColor TKorvantUtils::StressColor(double aValue, double aMin, double aMax) {
  auto rgb = [](int red, int green) { return ColorFromRGB(red, green, 0); };
  // Truncation of a fraction in [0, 1]; NaN and negatives count as 0.
  auto scale = [](double f) { return f > 0.0 ? static_cast<int>(std::trunc(std::fmin(f, 1.0) * 255.0)) : 0; };
  const double half = (aMax - aMin) / 2.0;
  const double value = aValue - aMin;
  // For 0 to 100, half is 50: 25 gives (127, 255, 0), 50 gives yellow and 75 gives (255, 127, 0).
  const bool lowSide = CompareValue(value, half) < 0;
  // Also taken when aMax lies below aMin; with equal limits, a value on the limit itself is red.
  if (half <= 0.0) return lowSide ? rgb(0, 255) : rgb(255, 0);  // no scale to divide by
  if (lowSide) return rgb(scale(value / half), 255);
  // Beyond aMax the fraction turns negative and scales to 0, so the colour stays pure red.
  return rgb(255, scale(1.0 - (value - half) / half));
}

}  // namespace korvant
