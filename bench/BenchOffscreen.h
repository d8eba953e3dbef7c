#pragma once
// What the window benchmarks share: the widget application on the offscreen platform (made once
// and kept for the process, since Qt's statics outlive a local one) and a temporary root folder.

#include <QApplication>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

inline void RequireOffscreenApplication() {
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "korvant_bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// A new folder below the temporary folder, named after aPrefix.
inline std::filesystem::path MakeBenchRoot(const std::string& aPrefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (aPrefix + "-XXXXXX")).string();
  return mkdtemp(pattern.data());
}

// The build's placeholder product models (beside the sample catalogue) copied where the program
// finds them: the common folder of the platform folders in force.
inline void InstallPlaceholderModels(const std::filesystem::path& aCommonFolder) {
  std::filesystem::create_directories(aCommonFolder);
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(KORVANT_SAMPLE_DB).parent_path()))
    if (entry.path().extension() == ".obj") std::filesystem::copy_file(entry.path(), aCommonFolder / entry.path().filename());
}

}  // namespace
