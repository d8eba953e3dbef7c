// The settings store standing in for the registry and the language, window and path settings on it.
#include <gtest/gtest.h>

#include "persist/KorvantRegistry.h"
#include "persist/KorvantUtils.h"
#include "persist/SettingsStore.h"

using namespace korvant;

namespace {

// Sets up user and machine settings in memory and checks what TKorvantRegistry reads from them and
// writes back. Tests that need stored values make a fresh Fixture, so nothing carries over between
// them; they seed raw values through User() and Machine() and read them through registry objects
// sharing the store. The path tests check folders derived from the executable and the data home,
// and the last test compares colour channels with numbers worked out by hand.
struct Fixture {
  std::shared_ptr<TSettingsStore> store = TSettingsStore::CreateInMemory();
  TSettingsData& User() { return store->MemoryScope(TSettingsRoot::CurrentUser)->Data(); }
  TSettingsData& Machine() { return store->MemoryScope(TSettingsRoot::LocalMachine)->Data(); }
};

}  // namespace

TEST(SettingsRegistry, EmptyStoreGivesDefaultsAndCreatesKeysWithoutValues) {
  Fixture f;
  TKorvantRegistry reg(f.store);
  EXPECT_EQ(reg.GetLanguage(), 2057);
  EXPECT_EQ(reg.GetWindowState(), TWindowState::wsNormal);
  EXPECT_EQ(reg.GetWindowHeight(), 768);
  EXPECT_EQ(reg.GetWindowWidth(), 1024);
  // The second spelling differs in case on purpose: both must find keys that exist merely because
  // settings were read.
  for (const char* key : {"Software\\KORVANT", "software\\korvant\\COLUMN"}) {
    const auto* k = f.User().FindKey(key);
    ASSERT_NE(k, nullptr) << key;
    EXPECT_TRUE(k->Values.empty()) << key;
  }
  EXPECT_TRUE(f.Machine().Keys().empty());  // the machine scope is only read
}

TEST(SettingsRegistry, LanguageFallsBackFromUserToMachineToEnglish) {
  struct Case { std::optional<std::int32_t> user, machine; TLanguageId expected; const char* why; };
  // The low 16 bits are taken before the test for zero: 65536 is 0x10000, which leaves 0, so the
  // machine value 1045 is used. In the same way 0x10000 + 1031 leaves 1031.
  const Case cases[] = {
      {std::nullopt, std::nullopt, 2057, "nothing stored"},
      {0, 1031, 1031, "user 0 counts as missing"},
      {65536, 1045, 1045, "only the low 16 bits of the user value count"},
      {1045, 1031, 1045, "user value wins"},
      {1033, std::nullopt, 1033, "any language is passed on"},
      {std::nullopt, 0x10000 + 1031, 1031, "machine value low 16 bits"},
      {0, std::nullopt, 2057, "neither"},
  };
  for (const auto& c : cases) {
    Fixture f;
    // An empty optional stores no value at all, which is a different case from a stored 0.
    if (c.user) f.User().SetValue("Software\\KORVANT", "Language", *c.user);
    if (c.machine) f.Machine().SetValue("SOFTWARE\\korvant", "language", *c.machine);
    EXPECT_EQ(TKorvantRegistry(f.store).GetLanguage(), c.expected) << c.why;
  }
}

TEST(SettingsRegistry, SetLanguageWritesOnlyTheUserScope) {
  Fixture f;
  // The stored 0 lets the machine value show through first, so the change to 1045 proves that the
  // write landed in the user scope.
  f.User().SetValue("Software\\KORVANT", "Language", 0);
  f.Machine().SetValue("Software\\KORVANT", "Language", 1031);
  TKorvantRegistry reg(f.store);
  EXPECT_EQ(reg.GetLanguage(), 1031);
  reg.SetLanguage(1045);
  EXPECT_EQ(reg.GetLanguage(), 1045);
  EXPECT_EQ(std::get<std::int32_t>(*f.Machine().FindValue("Software\\KORVANT", "Language")), 1031);
  // A second registry object on the same store sees the write at once: nothing is cached.
  EXPECT_EQ(TKorvantRegistry(f.store).GetLanguage(), 1045);
}

TEST(SettingsRegistry, WindowValuesRoundTripAndBadOrdinalsReadAsNormal) {
  Fixture f;
  TKorvantRegistry reg(f.store);
  reg.SetWindowState(TWindowState::wsMaximized);
  reg.SetWindowHeight(600);
  reg.SetWindowWidth(800);
  EXPECT_EQ(reg.GetWindowState(), TWindowState::wsMaximized);
  EXPECT_EQ(reg.GetWindowHeight(), 600);
  EXPECT_EQ(reg.GetWindowWidth(), 800);
  EXPECT_EQ(std::get<std::int32_t>(*f.User().FindValue("Software\\KORVANT\\Column", "WindowState")), 2);
  // No window state has the ordinal 7, so it reads as wsNormal and does not raise.
  f.User().SetValue("Software\\KORVANT\\Column", "WindowState", 7);
  EXPECT_EQ(reg.GetWindowState(), TWindowState::wsNormal);
}

TEST(SettingsRegistry, ValueOfAnotherTypeRaisesWhenRead) {
  Fixture f;
  f.User().SetValue("Software\\KORVANT\\Column", "WindowHeight", std::string("tall"));
  // With no user language stored, the fallback reaches this text. A value of the wrong type
  // raises, whereas a missing one gives the default.
  f.Machine().SetValue("Software\\KORVANT", "Language", std::string("de"));
  TKorvantRegistry reg(f.store);
  EXPECT_THROW(reg.GetWindowHeight(), ESettingsError);
  EXPECT_THROW(reg.GetLanguage(), ESettingsError);
  EXPECT_EQ(reg.GetWindowWidth(), 1024);  // the accessor is usable again afterwards
}

TEST(SettingsRegistry, KeysAreCaseInsensitivePathsAndReadOnlyScopesRefuseWrites) {
  TSettingsData d;
  // Leading, doubled and trailing backslashes are dropped, leaving Software\KORVANT.
  d.SetValue("\\Software\\\\KORVANT\\", "Language", 1031);
  ASSERT_NE(d.FindValue("software\\korvant", "LANGUAGE"), nullptr);
  EXPECT_EQ(d.Keys().front().Name, "Software");  // parents are created too
  // With the backslashes gone no key name is left, which is an error.
  EXPECT_THROW(TSettingsData::NormaliseKey("\\\\"), ESettingsError);

  // Both scopes are read-only. Opening a missing key without creating it just returns false;
  // asking to create it raises.
  auto store = std::make_shared<TSettingsStore>(std::make_unique<TMemorySettingsScope>(true),
                                                std::make_unique<TMemorySettingsScope>(true));
  TSettingsAccessor acc(store);
  EXPECT_FALSE(acc.OpenKey("Software\\KORVANT", false));
  EXPECT_THROW(acc.OpenKey("Software\\KORVANT", true), ESettingsError);
}

TEST(SettingsPaths, FoldersDeriveFromTheExecutableAndTheDataHome) {
  TPlatformFolders folders;
  folders.ExecutableFile = "/opt/P/Bin/App";
  folders.UserDataHome = "/home/u/.local/share";
  TPlatformFoldersScope scope(folders);
  // The install path is the folder above the executable's own: /opt/P/Bin/App gives /opt/P/, with
  // a closing slash because the other paths are built by appending to it.
  EXPECT_EQ(TKorvantUtils::InstallPath(), "/opt/P/");
  EXPECT_EQ(TKorvantUtils::CommonPath(), "/opt/P/Common/");
  EXPECT_EQ(TKorvantUtils::DbFile(), "/opt/P/Common/KORVANT.db");
  EXPECT_EQ(TKorvantUtils::TranslationPath(), "/opt/P/Common/");
  EXPECT_EQ(TKorvantUtils::UpdateClient(), "/opt/P/Update/KORVANT.Update");
  EXPECT_EQ(TKorvantUtils::AppDataPath(), "/home/u/.local/share/KORVANT/");
}

TEST(SettingsPaths, WithoutOverrideTheRunningExecutableCounts) {
  const auto exe = TPlatformFolders::FromEnvironment().ExecutableFile;
  EXPECT_EQ(TKorvantUtils::InstallPath(), exe.parent_path().parent_path().string() + "/");
}

TEST(SettingsPaths, StressColor) {
  // Expected channels by hand: red = trunc(v/50*255) below the middle, green =
  // trunc((1-(v-50)/50)*255) from the middle on.
  struct Case { double value, min, max; int red, green; };
  // Values are first scaled to a percentage of the range and held within 0 to 100. For 25,
  // 25/50*255 = 127.5 is cut to red 127 with green full; for 75, (1-25/50)*255 is cut to green 127
  // with red full. 35 in 10 to 110 lies 25 above the minimum and so equals the first case.
  const Case cases[] = {
      {0, 0, 100, 0, 255},      {25, 0, 100, 127, 255},  {49.9, 0, 100, 254, 255},
      {50, 0, 100, 255, 255},   {75, 0, 100, 255, 127},  {100, 0, 100, 255, 0},
      {-10, 0, 100, 0, 255},    {150, 0, 100, 255, 0},
      {5, 5, 5, 255, 0},        {4, 5, 5, 0, 255},       {6, 5, 5, 255, 0},  // no scale: side colour
      {35, 10, 110, 127, 255},  // measured from the minimum
  };
  for (const auto& c : cases) {
    const auto color = static_cast<std::int32_t>(TKorvantUtils::StressColor(c.value, c.min, c.max));
    // Red sits in the lowest byte and green in the next; the check for zero above them covers blue
    // and the top byte.
    EXPECT_EQ(color & 0xFF, c.red) << c.value;
    EXPECT_EQ((color >> 8) & 0xFF, c.green) << c.value;
    EXPECT_EQ(color >> 16, 0) << c.value;
  }
}
