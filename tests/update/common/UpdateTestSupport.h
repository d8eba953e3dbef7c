// Test support of the update library: a temporary root, whole-file reads and writes.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "persist/TempFolder.h"

namespace korvant {

// The update programs' settings key.
inline constexpr const char* cUpdateKey = "Software\\KORVANT\\Update";

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace korvant
