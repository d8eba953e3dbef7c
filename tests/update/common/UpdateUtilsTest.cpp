// File versions, sizes, URLs, paths, buffers and processes of the update utilities.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "UpdateTestSupport.h"
#include "core/FormatSettings.h"
#include "update/common/UpdateUtils.h"

// The test program carries a version note like every program of the suite.
KORVANT_VERSION_NOTE(7, 10, 3, 42)

namespace korvant {
namespace {

namespace fs = std::filesystem;

TEST(FileVersion, ParsesText) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.2", "1.2.0.0"},     {"1..3.4", "1.3.4.0"}, {"1.x.3.4", "1.0.3.4"},
      {"1.2.3.4.5", "1.2.3.4"}, {"", "0.0.0.0"},     {"99999999999.1", "0.1.0.0"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(TFileVersion::Create(text).AsString(), expected) << text;
  EXPECT_TRUE(TFileVersion::Create("").IsEmpty());
}

TEST(FileVersion, ComparesNumerically) {
  const auto v = [](const char* t) { return TFileVersion::Create(t); };
  EXPECT_EQ(TUpdateUtils::CompareFileVersion(v("1.10.0.0"), v("1.9.0.0")), 1);
  EXPECT_EQ(TUpdateUtils::CompareFileVersion(v("1.9.0.0"), v("1.10.0.0")), -1);
  EXPECT_EQ(TUpdateUtils::CompareFileVersion(v("1.2.3.4"), v("1.2.3.4")), 0);
  EXPECT_EQ(TUpdateUtils::CompareFileVersion(v("1.2.3.5"), v("1.2.3.4")), 1);
}

TEST(FileVersion, ReadsTheVersionNoteOfAProgram) {
  TFileVersion version;
  ASSERT_TRUE(TUpdateUtils::GetFileVersion("/proc/self/exe", version));
  EXPECT_EQ(version.AsString(), "7.10.3.42");
  TTempFolder temp;
  WriteAll(temp.Root / "plain.txt", "no program");
  EXPECT_FALSE(TUpdateUtils::GetFileVersion((temp.Root / "plain.txt").string(), version));
  EXPECT_TRUE(version.IsEmpty());
  EXPECT_EQ(TUpdateUtils::GetFileVersion_AsString((temp.Root / "missing").string()), "");
}

TEST(UpdateUtils, FormatFileSize) {
  struct Case {
    std::int64_t Bytes;
    bool Long;
    const char* English;
    const char* German;
  };
  const Case cases[] = {
      {0, false, "0 Bytes", "0 Bytes"},
      {1023, false, "1,023 Bytes", "1.023 Bytes"},
      {1536, false, "1.50 KB", "1,50 KB"},
      {1536, true, "1.50 KB (1,536 Bytes)", "1,50 KB (1.536 Bytes)"},
      {10 * 1024 * 1024, false, "10.0 MB", "10,0 MB"},
      {500 * 1024, false, "500 KB", "500 KB"},
      {std::int64_t{150} * 1024 * 1024 * 1024, false, "150 GB", "150 GB"},
  };
  for (const Case& c : cases) {
    {
      TFormatSettingsScope english(TFormatSettings::English());
      EXPECT_EQ(TUpdateUtils::FormatFileSize(c.Bytes, c.Long), c.English);
    }
    TFormatSettingsScope german(TFormatSettings::German());
    EXPECT_EQ(TUpdateUtils::FormatFileSize(c.Bytes, c.Long), c.German);
  }
}

TEST(UpdateUtils, Urls) {
  struct Case {
    const char* Base;
    const char* Path;
    bool IsFile;
    const char* Expected;
  };
  const Case cases[] = {
      {"example.com/feed", "meta.json", true, "http://example.com/feed/meta.json"},
      {"https://example.com/feed/", "meta.json", true, "https://example.com/feed/meta.json"},
      {"https://example.com/feed/", "release", false, "https://example.com/feed/release/"},
      {"https://example.com/feed", "release/", true, "https://example.com/feed/release"},
  };
  for (const Case& c : cases) EXPECT_EQ(TUpdateUtils::GetUrl(c.Base, c.Path, c.IsFile), c.Expected);
  EXPECT_TRUE(TUpdateUtils::IsAbsoluteUrl("https://x/y"));
  EXPECT_FALSE(TUpdateUtils::IsAbsoluteUrl("a/b://c"));
  EXPECT_FALSE(TUpdateUtils::IsAbsoluteUrl("://c"));
  EXPECT_EQ(TUpdateUtils::CorrectUrl("", true), "");
  const std::string busted = TUpdateUtils::GetUrlWithCacheBusting("https://x/meta.json");
  ASSERT_EQ(busted.size(), std::string("https://x/meta.json?").size() + 32);
  EXPECT_EQ(busted.find_first_not_of("0123456789abcdef", 20), std::string::npos);
  EXPECT_NE(busted, TUpdateUtils::GetUrlWithCacheBusting("https://x/meta.json"));
}

TEST(UpdateUtils, Paths) {
  EXPECT_EQ(TUpdateUtils::MakePathAbsolute("/opt/korvant", "Update/../Common/a.db"), "/opt/korvant/Common/a.db");
  EXPECT_EQ(TUpdateUtils::MakePathAbsolute("/opt/korvant", "/etc/x"), "/etc/x");
  EXPECT_EQ(TUpdateUtils::MakePathAbsolute("/opt/korvant", ""), "");
  EXPECT_EQ(TUpdateUtils::MakePathRelative("/opt/korvant/", "/opt/korvant/Common/a.db"), "Common/a.db");
  EXPECT_EQ(TUpdateUtils::GetDirectoryName("/opt/korvant/Update/"), "Update");
  EXPECT_EQ(IncludeTrailingDelimiter(""), "");
}

TEST(UpdateUtils, Buffers) {
  EXPECT_EQ(TUpdateUtils::GetStringFromBuffer({0x61, 0, 0x62, 0, 0x63, 0}), "abc");
  EXPECT_EQ(TUpdateUtils::GetStringFromBuffer({0x61, 0, 0x62, 0, 0x63, 0, 0x64}), "abc");
  EXPECT_EQ(TUpdateUtils::GetStringFromBuffer({}), "");
  EXPECT_TRUE(TUpdateUtils::GetBoolFromBuffer({2}));
  EXPECT_FALSE(TUpdateUtils::GetBoolFromBuffer({}));
}

TEST(UpdateUtils, FilesFoldersAndProcesses) {
  TTempFolder temp;
  EXPECT_TRUE(TUpdateUtils::DeleteDirectory((temp.Root / "missing").string()));
  WriteAll(temp.Root / "dir" / "sub" / "f", "12345");
  WriteAll(temp.Root / "keep" / "g", "kept");
  fs::create_directory_symlink(temp.Root / "keep", temp.Root / "dir" / "link");
  EXPECT_EQ(TUpdateUtils::GetFileSize((temp.Root / "dir" / "sub" / "f").string()), 5);
  EXPECT_EQ(TUpdateUtils::GetFileSize((temp.Root / "none").string()), -1);
  EXPECT_TRUE(TUpdateUtils::DeleteDirectory((temp.Root / "dir").string() + "/"));
  EXPECT_FALSE(fs::exists(temp.Root / "dir"));
  EXPECT_EQ(ReadAll(temp.Root / "keep" / "g"), "kept");  // links are removed, never followed

  const std::string self = fs::read_symlink("/proc/self/exe").string();
  EXPECT_TRUE(TUpdateUtils::IsAppRunning(self));
  // The same file name in another folder is not this process.
  EXPECT_FALSE(TUpdateUtils::IsAppRunning((temp.Root / fs::path(self).filename()).string()));
  EXPECT_FALSE(TUpdateUtils::IsAppRunning(""));
}

// A program started for a caller that does not wait for it (the design program's update client)
// leaves no zombie once it ends: its process entry goes. The loop only bounds a broken reaper.
TEST(UpdateUtils, ASpawnedProgramThatEndsIsReaped) {
  const int pid = TUpdateUtils::SpawnDetachedAndReap({"/bin/true"});
  ASSERT_GT(pid, 0);
  const fs::path entry = fs::path("/proc") / std::to_string(pid);
  bool gone = false;
  for (int i = 0; i < 2000 && !gone; ++i) {
    gone = !fs::exists(entry);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(gone) << "pid " << pid << " stayed as a zombie";
  EXPECT_EQ(TUpdateUtils::SpawnDetachedAndReap({"/no/such/program"}), -1);
}

}  // namespace
}  // namespace korvant

namespace korvant {
namespace {

TEST(UrlUserInfo, RemovedFromEveryUrlOfAText) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"http://user:pass@host/a", "http://host/a"},
      {"DDL Error: https://u@h:8080/x?y=1\r\nHTTP 404", "DDL Error: https://h:8080/x?y=1\r\nHTTP 404"},
      {"two http://a:b@one/ and ftp://c:d@two", "two http://one/ and ftp://two"},
      {"p@ss in a path http://host/p@ss", "p@ss in a path http://host/p@ss"},
      {"no url at all: user@example", "no url at all: user@example"},
      {"http://us@er:p@ss@host", "http://host"},
      {"://", "://"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutUrlUserInfo(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace korvant
