// The proxy record: its cipher texts, JSON form, server strings and the file that only the
// owner and the update group may read.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "UpdateTestSupport.h"
#include "update/common/PC1Cipher.h"
#include "update/common/ProxySettings.h"
#include "update/common/UpdateLog.h"
#include "update/common/UpdateSettings.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

constexpr const char* cProxyTestKey = cDefaultProxyKey;  // "SleepyOtterPurr!"
constexpr auto cProxyMachine = TSettingsRoot::LocalMachine;

// Cipher texts worked with an independent implementation of the published algorithm.
TEST(ProxyCipher, KnownTexts) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"proxy", "90051AE3C0"},
      {"proxy.example.com", "90051AE3C040818B0C4018D2AEA00F8392"},  // same start: the stream restarts
      {"secret", "93F639267185"},
      {"Gr\xC3\xBC\xC3\x9F" "e", "A711CD0639B226"},  // UTF-8 bytes, 2 digits each
  };
  for (const auto& [plain, hex] : cases) {
    EXPECT_EQ(EncipherProxyText(cProxyTestKey, plain), hex) << plain;
    EXPECT_EQ(DecipherProxyText(cProxyTestKey, hex), plain) << hex;
  }
  // A file written from ANSI text reads back as the same characters.
  EXPECT_EQ(DecipherProxyText(cProxyTestKey, "A711F26043"), "Gr\xC3\xBC\xC3\x9F" "e");
  // An odd last digit is ignored; a pair that is no hex number is a byte, not a failure.
  EXPECT_EQ(DecipherProxyText(cProxyTestKey, "90051AE3C04"), "proxy");
  const std::string damaged = DecipherProxyText(cProxyTestKey, "9005ZZE3C0");
  EXPECT_EQ(damaged.substr(0, 2), "pr");
  EXPECT_NE(damaged, "proxy");
  EXPECT_THROW(TPC1Cipher("short"), std::invalid_argument);
}

TProxySettings SampleProxy() {
  TProxySettings s;
  s.Manual = true;
  s.Manual_Address = "Proxy.Example.com";
  s.Manual_Port = 3128;
  s.Manual_Auth = true;
  s.Manual_Username = "user";
  s.Manual_Password = "Pa55word";
  s.Auto_Address = "wpad.example.com";
  s.Auto_Port = 8080;
  return s;
}

using ProxyRecord = TUpdateRootFixture;

TEST_F(ProxyRecord, JsonHidesTheTexts) {
  EXPECT_EQ(TProxySettings().SaveToJson(false),
            R"({"Manual":false,"Manual_Address":"","Manual_Port":0,"Manual_Auth":false,)"
            R"("Manual_Username":"","Manual_Password":"","Auto_Address":"","Auto_Port":0})");
  const TProxySettings s = SampleProxy();
  const std::string json = s.SaveToJson(false);
  EXPECT_EQ(json, R"({"Manual":true,"Manual_Address":")" + EncipherProxyText(cProxyTestKey, "Proxy.Example.com") +
                      R"(","Manual_Port":3128,"Manual_Auth":true,"Manual_Username":"9592938F",)"
                      R"("Manual_Password":"B0767080D78C536B","Auto_Address":")" +
                      EncipherProxyText(cProxyTestKey, "wpad.example.com") + R"(","Auto_Port":8080})");
  for (const char* clear : {"Pa55word", "user", "xample"}) EXPECT_EQ(json.find(clear), std::string::npos) << clear;
  EXPECT_EQ(s.SaveToJson(false), json);  // repeatable digits
  EXPECT_EQ(s.Manual_Password, "Pa55word");  // the record stays in clear
  EXPECT_TRUE(TProxySettings::Create(json).Equals(s));
  EXPECT_TRUE(TProxySettings::Create(s.SaveToJson(true)).Equals(s));

  TProxySettings other = s;
  other.Manual_Password = "pa55word";
  EXPECT_FALSE(other.Equals(s));  // texts compare with case
  for (const char* text : {"", "[1,2]", "not json", "{\"Manual\":"})
    EXPECT_TRUE(TProxySettings::Create(text).Equals(TProxySettings())) << text;
  // Missing keys take their reset values.
  const TProxySettings partial = TProxySettings::Create(R"({"Manual_Port":81,"Manual_Username":"9592938F"})");
  EXPECT_EQ(partial.Manual_Port, 81);
  EXPECT_EQ(partial.Manual_Username, "user");
  EXPECT_FALSE(partial.Manual);

  // Another key cannot read the texts back.
  RegistryWriteString(cProxyMachine, cUpdateKey, "0123456789abcdef", "ProxyKey");
  EXPECT_NE(TProxySettings::Create(json).Manual_Password, "Pa55word");
  EXPECT_TRUE(TProxySettings::Create(s.SaveToJson(false)).Equals(s));
}

TEST(ProxySettings, ServerStrings) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"  HTTP://Proxy.Example.COM  ", 8080, "proxy.example.com:8080"},
      {"  HTTP://Proxy.Example.COM  ", 0, "proxy.example.com"},
      {"https://secure.example.com", 443, "secure.example.com:443"},
      {"proxy", -1, "proxy"},
      {"", 0, ""}};
  for (const auto& [address, port, expected] : cases) {
    TProxySettings s;
    s.Manual_Address = address;
    s.Manual_Port = port;
    s.Auto_Address = address;
    s.Auto_Port = port;
    EXPECT_EQ(s.GetManualProxyServer(), expected) << address;
    EXPECT_EQ(s.GetAutoProxyServer(), expected) << address;
  }
}

std::string CurrentGroupName() {
  const group* g = ::getgrgid(::getegid());
  return g != nullptr ? g->gr_name : "";
}

class ProxyFile : public TUpdateRootFixture {
 protected:
  ProxyFile() { Log_InitIn(temp.Root / "log"); }
  ~ProxyFile() override { Log_Done(); }

  fs::path File() const { return UpdateConfig().Paths().UpdateConfigDir + "update.proxy.json"; }
  struct stat Stat() const {
    struct stat st {};
    EXPECT_EQ(::stat(File().c_str(), &st), 0);
    return st;
  }
  std::string Log() const { return ReadAll(temp.Root / "log" / "update.service.log"); }
};

TEST_F(ProxyFile, ReadableByTheUpdateGroupOnly) {
  EXPECT_EQ(TUpdateSettings::LoadProxySettings(), TProxySettings());  // no file
  const std::string groupName = CurrentGroupName();
  ASSERT_FALSE(groupName.empty());
  RegistryWriteString(cProxyMachine, cUpdateKey, groupName, "UpdateGroup");
  TUpdateSettings::SaveProxySettings(SampleProxy());
  EXPECT_EQ(Stat().st_mode & 07777, 0640u);
  EXPECT_EQ(Stat().st_gid, ::getegid());
  EXPECT_EQ(TUpdateSettings::LoadProxySettings(), SampleProxy());
  const std::string text = ReadAll(File());
  EXPECT_EQ(text.substr(0, 1), "{");  // no byte-order mark
  EXPECT_EQ(text.find("Pa55word"), std::string::npos);

  // Without the group nobody but the owner reads it.
  RegistryWriteString(cProxyMachine, cUpdateKey, "no-such-group-korvant", "UpdateGroup");
  TUpdateSettings::SaveProxySettings(SampleProxy());
  EXPECT_EQ(Stat().st_mode & 07777, 0600u);
  EXPECT_NE(Log().find("no-such-group-korvant"), std::string::npos);
  EXPECT_EQ(Log().find("Pa55word"), std::string::npos);
}

TEST_F(ProxyFile, AFailedSaveKeepsTheOldFileAndNamesNoSecret) {
  TUpdateSettings::SaveProxySettings(SampleProxy());
  const std::string before = ReadAll(File());
  TProxySettings changed = SampleProxy();
  changed.Manual_Password = "N3wSecret";
  // A folder in the way of the file: the save fails.
  const fs::path blocked = temp.Root / "blocked" / "update.proxy.json";
  fs::create_directories(blocked);
  try {
    TProxySettings::Save(changed, blocked);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).find("N3wSecret"), std::string::npos);
  }
  EXPECT_EQ(ReadAll(File()), before);
  EXPECT_EQ(Log().find("N3wSecret"), std::string::npos);
  // A file that is not readable as JSON gives the reset record.
  WriteAll(File(), "\x01\x02garbage");
  EXPECT_EQ(TUpdateSettings::LoadProxySettings(), TProxySettings());
}

// A record that exists but cannot be read is unknown, not the reset record: a caller sending a
// record built from it would overwrite the stored manual proxy.
TEST_F(ProxyFile, TryLoadTellsAMissingFileFromAnUnreadableOne) {
  EXPECT_EQ(TUpdateSettings::TryLoadProxySettings(), TProxySettings());  // missing: the reset record
  TUpdateSettings::SaveProxySettings(SampleProxy());
  EXPECT_EQ(TUpdateSettings::TryLoadProxySettings(), SampleProxy());
  const std::string good = ReadAll(File());
  WriteAll(File(), "\x01\x02garbage");
  EXPECT_EQ(TUpdateSettings::TryLoadProxySettings(), std::nullopt);
  WriteAll(File(), good);
  if (::geteuid() != 0) GTEST_SKIP() << "the unreadable case needs root to drop to another user";
  // Another user: the way to the file is open, the file (0600 without the group) is not.
  fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
  for (fs::path p = File().parent_path(); p.string().size() >= temp.Root.string().size(); p = p.parent_path())
    fs::permissions(p, fs::perms::others_exec, fs::perm_options::add);
  const fs::path file = File();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 3: could not drop root, 0: unknown as it should be, 1: a record.
    if (::setgroups(0, nullptr) != 0 || ::setgid(cNobody) != 0 || ::setuid(cNobody) != 0) ::_exit(3);
    ::_exit(TProxySettings::TryLoad(file) ? 1 : 0);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: could not drop root, 1: a record";
  EXPECT_EQ(TProxySettings::Load(file), SampleProxy());  // the owner still reads it
}

}  // namespace
}  // namespace korvant
