// The settings files: user scope written atomically below the temporary root, machine scope only
// read, damaged files reading as empty, and two programs sharing one "Language".
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "persist/KorvantRegistry.h"
#include "persist/KorvantUtils.h"
#include "persist/SettingsStore.h"

using namespace korvant;
namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(SettingsFile, RegistryOnTheFilesOfThePlatformFolders) {
  TTempFolder tmp("korvant-settings");
  const TPlatformFolders folders = TPlatformFolders::BelowRoot(tmp.Root);
  TPlatformFoldersScope scope(folders);
  WriteText(folders.MachineConfigHome / "KORVANT" / "settings.json",
            R"({"SOFTWARE\\Korvant": {"language": 1031}})");
  const fs::path userFile = folders.UserConfigHome / "KORVANT" / "settings.json";

  TKorvantRegistry reg;  // the process's store, on the overridden folders
  EXPECT_EQ(reg.GetLanguage(), 1031);
  EXPECT_EQ(reg.GetWindowWidth(), 1024);
  // Reading created the keys, without values.
  const auto created = TFileSettingsScope(userFile, true).Read();
  ASSERT_NE(created.FindKey("Software\\KORVANT\\Column"), nullptr);
  EXPECT_TRUE(created.FindKey("Software\\KORVANT\\Column")->Values.empty());

  reg.SetLanguage(1045);
  reg.SetWindowWidth(1280);
  EXPECT_EQ(TKorvantRegistry().GetLanguage(), 1045);  // another program on the same store
  EXPECT_EQ(TKorvantRegistry().GetWindowWidth(), 1280);
  EXPECT_NE(ReadText(userFile).find("\"Language\" : 1045"), std::string::npos);

  // Nothing beside the settings file is left in its folder (no temporary files).
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(userFile.parent_path())) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"settings.json"});
}

TEST(SettingsFile, DamagedOrForeignContentReadsAsEmptyOrIsSkipped) {
  struct Case { const char* text; std::optional<std::int32_t> language; const char* why; };
  const Case cases[] = {
      {"", std::nullopt, "empty file"},
      {"{\"Software\\\\KORVANT\": {\"Language\": ", std::nullopt, "truncated"},
      {"[1, 2]", std::nullopt, "array root"},
      {R"({"Software\\KORVANT": {"Language": 1.5}})", std::nullopt, "fraction is no integer"},
      {R"({"Software\\KORVANT": {"Language": 4294967296}})", std::nullopt, "beyond 32 bits"},
      {R"({"Software\\KORVANT": 7, "x": {"Language": 1}})", std::nullopt, "key that is no object"},
      {R"({"\\Software\\KORVANT\\": {"Language": 1045}})", 1045, "key written with stray backslashes"},
  };
  for (const auto& c : cases) {
    const auto data = TFileSettingsScope::FromJsonText(c.text);
    const TSettingsValue* v = data ? data->FindValue("Software\\KORVANT", "Language") : nullptr;
    if (c.language) {
      ASSERT_NE(v, nullptr) << c.why;
      EXPECT_EQ(std::get<std::int32_t>(*v), *c.language) << c.why;
    } else {
      EXPECT_EQ(v, nullptr) << c.why;
    }
  }
  TTempFolder tmp("korvant-settings");
  const fs::path file = tmp.Root / "settings.json";
  WriteText(file, "{ not json");
  TFileSettingsScope scope(file, false);
  EXPECT_TRUE(scope.Read().Keys().empty());
  scope.Change([](TSettingsData& d) { d.SetValue("Software\\KORVANT", "Language", 2057); });
  EXPECT_NE(scope.Read().FindValue("software\\korvant", "language"), nullptr);
  EXPECT_EQ(ReadText(fs::path(file) += ".damaged"), "{ not json");  // kept for recovery
}

// A file is parsed again only when it changed: with inode, size and time as before the values
// read before hold (a program asking many times a second costs no reading), and a file replaced
// the way every write replaces it is read at once.
TEST(SettingsFile, AFileIsReadAgainOnlyWhenItChanged) {
  TTempFolder tmp("korvant-settings");
  const fs::path file = tmp.Root / "settings.json";
  WriteText(file, R"({"K": {"V": 1}})");
  const TFileSettingsScope scope(file, true);
  const auto text = [&] { return TFileSettingsScope::ToJsonText(scope.Read()); };
  ASSERT_NE(text().find("\"V\" : 1"), std::string::npos) << text();
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  {
    std::fstream inPlace(file, std::ios::binary | std::ios::in | std::ios::out);
    inPlace << R"({"K": {"V": 2}})";
  }
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  EXPECT_NE(text().find("\"V\" : 1"), std::string::npos) << "an unchanged file was read again: " << text();

  WriteText(tmp.Root / "settings.json.new", R"({"K": {"V": 3}})");
  fs::rename(tmp.Root / "settings.json.new", file);
  EXPECT_NE(text().find("\"V\" : 3"), std::string::npos) << text();
  fs::remove(file);
  EXPECT_EQ(text().find("\"V\""), std::string::npos) << text();
}

TEST(SettingsFile, TextRoundTripKeepsKindsAndOrder) {
  TSettingsData data;
  data.SetValue("Software\\KORVANT", "Language", 1031);
  data.SetValue("Software\\KORVANT\\Update", "Channel", std::string("stable \"beta\""));
  const std::string text = TFileSettingsScope::ToJsonText(data);
  const auto back = TFileSettingsScope::FromJsonText(text);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->Keys().size(), 3u);  // Software, Software\KORVANT, Software\KORVANT\Update
  EXPECT_EQ(back->Keys()[2].Name, "Software\\KORVANT\\Update");
  EXPECT_EQ(std::get<std::string>(*back->FindValue("Software\\KORVANT\\Update", "channel")), "stable \"beta\"");
  EXPECT_EQ(std::get<std::int32_t>(*back->FindValue("Software\\KORVANT", "Language")), 1031);
}

TEST(SettingsFile, MachineScopeIsNeverWritten) {
  TTempFolder tmp("korvant-settings");
  TFileSettingsScope machine(tmp.Root / "etc" / "settings.json", true);
  EXPECT_THROW(machine.Change([](TSettingsData&) {}), ESettingsError);
  EXPECT_FALSE(fs::exists(tmp.Root / "etc"));
}
