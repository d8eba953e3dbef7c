// The nine registry helpers on a store held in memory, and on the client's platform store
// whose machine scope cannot be written.

#include <gtest/gtest.h>

#include "persist/KorvantUtils.h"
#include "persist/TempFolder.h"
#include "update/common/RegistryHelpers.h"
#include "UpdateTestSupport.h"

namespace korvant {
namespace {


// The helpers take no store argument, so the scope object has to install the in-memory store
// before the first call and keep it in place until the test ends.
TEST(RegistryHelpers, ReadWhatWasWritten) {
  TUpdateSettingsStoreScope store(TSettingsStore::CreateInMemory());
  const auto hklm = TSettingsRoot::LocalMachine;
  ASSERT_TRUE(RegistryWriteBool(hklm, cUpdateKey, true, "Flag"));
  // The value is a day count with a fraction, so .25 is 06:00. A quarter has an exact binary form,
  // which is why the exact comparison of doubles below holds.
  ASSERT_TRUE(RegistryWriteDateTime(hklm, cUpdateKey, 45356.25, "LastUpdateCheck"));
  ASSERT_TRUE(RegistryWriteInteger(hklm, cUpdateKey, -7, "EulaVersion"));
  ASSERT_TRUE(RegistryWriteString(hklm, cUpdateKey, "1.2.3.4", "UpdateVersion"));
  bool flag = false;
  double when = 0;
  std::int32_t number = 0;
  std::string text;
  // The flag starts as false, so the second operand proves that the read stored true and did not
  // merely report success.
  EXPECT_TRUE(RegistryReadBool(hklm, cUpdateKey, flag, "Flag") && flag);
  EXPECT_TRUE(RegistryReadDateTime(hklm, cUpdateKey, when, "LastUpdateCheck"));
  EXPECT_EQ(when, 45356.25);
  EXPECT_TRUE(RegistryReadInteger(hklm, cUpdateKey, number, "EulaVersion"));
  EXPECT_EQ(number, -7);
  EXPECT_TRUE(RegistryReadString(hklm, cUpdateKey, text, "UpdateVersion"));
  EXPECT_EQ(text, "1.2.3.4");
  // The user scope is another hive.
  EXPECT_FALSE(RegistryReadInteger(TSettingsRoot::CurrentUser, cUpdateKey, number, "EulaVersion"));
}

TEST(RegistryHelpers, MissingAndMistypedValues) {
  TUpdateSettingsStoreScope store(TSettingsStore::CreateInMemory());
  const auto hkcu = TSettingsRoot::CurrentUser;
  // Both defaults are tried because a helper with a constant result would pass one of the two
  // checks.
  EXPECT_TRUE(RegistryReadBoolDef(hkcu, "Software\\Missing", true, "Flag"));
  EXPECT_FALSE(RegistryReadBoolDef(hkcu, "Software\\Missing", false, "Flag"));
  ASSERT_TRUE(RegistryWriteString(hkcu, cUpdateKey, "text", "Number"));
  // A failed read must leave the output parameter alone, so the text is preset to something that
  // an overwrite would destroy.
  std::string text = "unchanged";
  EXPECT_FALSE(RegistryReadString(hkcu, cUpdateKey, text, "Other"));
  EXPECT_EQ(text, "unchanged");
  // A value of another type raises, as the registry layer does.
  std::int32_t number = 0;
  EXPECT_THROW(RegistryReadInteger(hkcu, cUpdateKey, number, "Number"), ESettingsError);
  double when = 0;
  EXPECT_THROW(RegistryReadDateTime(hkcu, cUpdateKey, when, "Number"), ESettingsError);
}

// The folder scope comes before the store, so the default store is created while the platform
// folders already point below the temporary root.
TEST(RegistryHelpers, MachineWritesOfTheClientReturnFalse) {
  TTempFolder temp;
  TPlatformFoldersScope folders(TPlatformFolders::BelowRoot(temp.Root));
  TUpdateSettingsStoreScope store(TSettingsStore::CreateDefault());
  EXPECT_FALSE(RegistryWriteInteger(TSettingsRoot::LocalMachine, cUpdateKey, 1, "EulaVersion"));
  // A refused machine write must also leave no trace, not even an empty configuration folder.
  EXPECT_FALSE(std::filesystem::exists(temp.Root / "etc-xdg"));
  EXPECT_TRUE(RegistryWriteInteger(TSettingsRoot::CurrentUser, cUpdateKey, 1, "EulaVersion"));
}

}  // namespace
}  // namespace korvant
