// Binary values (the 8-byte date-time) and the machine scope that the update service writes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "persist/KorvantUtils.h"
#include "persist/SettingsStore.h"
#include "persist/TempFolder.h"

namespace korvant {
namespace {

TEST(SettingsBinary, DateTimeIsEightLittleEndianBytes) {
  auto store = TSettingsStore::CreateInMemory();
  TSettingsAccessor reg(store, TSettingsRoot::LocalMachine);
  ASSERT_TRUE(reg.OpenKey("Software\\KORVANT\\Update", true));
  reg.WriteDateTime("LastUpdateCheck", 45356.5);  // 2024-03-05 12:00
  // 45356.5 as an IEEE double is 0x40E6259000000000, stored lowest byte first.
  EXPECT_EQ(reg.ReadBinaryData("LastUpdateCheck"),
            (TSettingsBinary{0x00, 0x00, 0x00, 0x00, 0x90, 0x25, 0xE6, 0x40}));
  EXPECT_EQ(reg.ReadDateTime("LastUpdateCheck"), 45356.5);
  // Another type, or binary data of another size, is an error as for any other value.
  reg.WriteInteger("Number", 1);
  reg.WriteBinaryData("Short", {1, 2, 3});
  EXPECT_THROW(reg.ReadDateTime("Number"), ESettingsError);
  EXPECT_THROW(reg.ReadDateTime("Short"), ESettingsError);
  EXPECT_THROW(reg.ReadInteger("LastUpdateCheck"), ESettingsError);
}

TEST(SettingsBinary, FileKeepsBinaryValues) {
  TTempFolder temp;
  TFileSettingsScope scope(temp.Root / "settings.json", false);
  scope.Change([](TSettingsData& d) {
    d.SetValue("Software\\KORVANT\\Update", "LastUpdateCheck", TSettingsBinary{0x00, 0xFF, 0x10});
  });
  const TSettingsData read = scope.Read();
  const TSettingsValue* v = read.FindValue("Software\\KORVANT\\Update", "LastUpdateCheck");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(std::get<TSettingsBinary>(*v), (TSettingsBinary{0x00, 0xFF, 0x10}));
  EXPECT_NE(TFileSettingsScope::ToJsonText(scope.Read()).find("\"Binary\" : \"00FF10\""), std::string::npos);
  // Digits that are no hexadecimal are left out like any other damaged member.
  const auto data = TFileSettingsScope::FromJsonText(R"({"K": {"V": {"Binary": "0G"}, "W": 2}})");
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->FindValue("K", "V"), nullptr);
  EXPECT_NE(data->FindValue("K", "W"), nullptr);
}

TEST(SettingsBinary, MachineScopeWritableOnlyForTheService) {
  TTempFolder temp;
  TPlatformFoldersScope folders(TPlatformFolders::BelowRoot(temp.Root));
  {
    TSettingsAccessor client(TSettingsStore::CreateDefault(), TSettingsRoot::LocalMachine);
    EXPECT_THROW(client.OpenKey("Software\\KORVANT\\Update", true), ESettingsError);
  }
  TSettingsAccessor service(TSettingsStore::CreateWithWritableMachine(), TSettingsRoot::LocalMachine);
  ASSERT_TRUE(service.OpenKey("Software\\KORVANT\\Update", true));
  service.WriteDateTime("LastUpdateCheck", 1.25);
  const auto file = temp.Root / "etc-xdg" / "KORVANT" / "settings.json";
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);  // every user reads the update dates
  TSettingsAccessor reader(TSettingsStore::CreateDefault(), TSettingsRoot::LocalMachine);
  ASSERT_TRUE(reader.OpenKeyReadOnly("Software\\KORVANT\\Update"));
  EXPECT_EQ(reader.ReadDateTime("LastUpdateCheck"), 1.25);
}

}  // namespace
}  // namespace korvant
