// Test support of the update library: a temporary root with a fresh configuration and an
// in-memory settings store, whole-file reads and writes.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "NobodyUser.h"
#include "persist/KorvantUtils.h"
#include "persist/TempFolder.h"
#include "update/common/RegistryHelpers.h"
#include "update/common/UpdateConfig.h"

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

// A fresh configuration below a temporary root with an empty in-memory store.
class TUpdateRootFixture : public ::testing::Test {
 protected:
  TUpdateRootFixture()
      : folders(TPlatformFolders::BelowRoot(temp.Root)), store(TSettingsStore::CreateInMemory()) {
    UpdateConfig_Free();
  }
  ~TUpdateRootFixture() override { UpdateConfig_Free(); }

  std::string Root() const { return temp.Root.string() + "/"; }

  TTempFolder temp;
  TPlatformFoldersScope folders;
  TUpdateSettingsStoreScope store;
};

}  // namespace korvant
