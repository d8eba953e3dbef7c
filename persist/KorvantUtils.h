#pragma once
// Where the design program finds its installed files and keeps its per-user files, and the
// colour of a utilisation. Replaces the shell's special folders and the module file name:
// the executable comes from /proc/self/exe, the user's folders from the XDG variables, and
// tests redirect all of them below one temporary root with TPlatformFoldersScope.

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/ValueTypes.h"

namespace korvant {

// The base folders the program's paths derive from. The folders are the XDG base folders
// themselves; "KORVANT" is appended by the users of each.
// The environment variable that moves the machine folders below a root (see FromEnvironment).
inline constexpr const char* cMachineRootVariable = "KORVANT_MACHINE_ROOT";

struct TPlatformFolders {
  std::filesystem::path ExecutableFile;     // the running program
  std::filesystem::path UserConfigHome;     // $XDG_CONFIG_HOME, else ~/.config
  std::filesystem::path MachineConfigHome;  // /etc/xdg
  std::filesystem::path UserDataHome;       // $XDG_DATA_HOME, else ~/.local/share
  std::filesystem::path MachineDataHome;    // /var/lib: data shared by all users (update files)
  std::filesystem::path RuntimeHome;        // /run: sockets of the running programs

  // The real folders of this process.
  static TPlatformFolders FromEnvironment();
  // Everything below one root: the executable at <root>/install/bin/KORVANT.Plinthos, the
  // installation folder thus <root>/install/, the XDG folders <root>/config, <root>/etc-xdg,
  // <root>/data, the machine data folder <root>/var-lib and the runtime folder <root>/run. Tests move the executable
  // elsewhere when they need to.
  static TPlatformFolders BelowRoot(const std::filesystem::path& root);
};

// The folders in force: an active override, else the process's own.
TPlatformFolders CurrentPlatformFolders();

// Redirects CurrentPlatformFolders for its lifetime (tests); scopes nest.
class TPlatformFoldersScope {
 public:
  explicit TPlatformFoldersScope(const TPlatformFolders& folders);
  ~TPlatformFoldersScope();
  TPlatformFoldersScope(const TPlatformFoldersScope&) = delete;
  TPlatformFoldersScope& operator=(const TPlatformFoldersScope&) = delete;

 private:
  bool FHadPrevious;
  TPlatformFolders FPrevious;
};

// Class-level functions only. Every folder ends with '/'; the paths are computed afresh on
// each call and nothing checks that the folders exist.
class TKorvantUtils {
 public:
  TKorvantUtils() = delete;

  // The parent of the folder that holds the running executable.
  static std::string InstallPath();
  static std::string CommonPath();
  // The catalogue database.
  static std::string DbFile();
  // The language files lie beside the database.
  static std::string TranslationPath();
  // The update client's executable, "Update/KORVANT.Update" below the installation.
  static std::string UpdateClient();
  // The user's application-data folder of the suite.
  static std::string AppDataPath();

  // Green at aMin through yellow at the middle to red at aMax; the value is measured from
  // aMin. With aMax equal to aMin the value gets the colour of the side it lies on.
  static TColor StressColor(double aValue, double aMin, double aMax);
};

}  // namespace korvant
