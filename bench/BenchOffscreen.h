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

}  // namespace
