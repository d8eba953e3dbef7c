// Test support of the update service: a configuration below a temporary root with an
// in-memory settings store and both logs, and packing of fixture files.
#pragma once

#include <gtest/gtest.h>

#include "../common/UpdateTestSupport.h"
#include "persist/KorvantUtils.h"
#include "update/common/RegistryHelpers.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateLog.h"
#include "update/common/ZlibHandler.h"

namespace korvant {

class ServiceFixture : public ::testing::Test {
 protected:
  ServiceFixture() : folders(TPlatformFolders::BelowRoot(temp.Root)), store(TSettingsStore::CreateInMemory()) {
    UpdateConfig_Free();
    Log_InitIn(temp.Root / "Log");
  }
  ~ServiceFixture() override {
    Log_Done();
    UpdateConfig_Free();
  }
  std::string ServiceLog() const { return ReadAll(temp.Root / "Log" / "update.service.log"); }
  std::string FilesLog() const { return ReadAll(temp.Root / "Log" / "update.log"); }

  TTempFolder temp;
  TPlatformFoldersScope folders;
  TUpdateSettingsStoreScope store;
};

// Packs aSource into the container file aPacked.
inline void PackFixtureFile(const std::filesystem::path& aSource, const std::filesystem::path& aPacked) {
  std::filesystem::create_directories(aPacked.parent_path());
  TZlibHandler handler;
  handler.SetInput(aSource.string());
  handler.SetOutput(aPacked.string());
  ASSERT_EQ(handler.Compress(), TZlibResult::zrOK);
}

}  // namespace korvant
