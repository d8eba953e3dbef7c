// Test support: a fresh folder below the temporary folder, removed with all it holds.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace korvant {

struct TTempFolder {
  std::filesystem::path Root;
  explicit TTempFolder(const std::string& aPrefix = "korvant") {
    std::string pattern = (std::filesystem::temp_directory_path() / (aPrefix + "-XXXXXX")).string();
    Root = mkdtemp(pattern.data());
  }
  ~TTempFolder() { std::filesystem::remove_all(Root); }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
};

}  // namespace korvant
