// The service's file list (counts, unpacking into place), its texts, the job expiry rule,
// folder creation, the files log and the job record.

#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "core/DateTimeUtils.h"
#include "update/common/UpdateClock.h"
#include "update/service/UpdateServiceUtils.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

TEST(ServiceTexts, StatusAndErrorTexts) {
  const std::pair<TUpdateFileStatus, const char*> statuses[] = {
      {TUpdateFileStatus::fsNA, "NA"},
      {TUpdateFileStatus::fsCheck_NeedsUpdate, "Check_NeedsUpdate"},
      {TUpdateFileStatus::fsDownload_Active, "Download_Active"},
      {TUpdateFileStatus::fsDownload_Complete, "Download_Complete"},
      {TUpdateFileStatus::fsDownload_Error, "Download_Error"},
      {TUpdateFileStatus::fsInstall_Active, "Install_Active"},
      {TUpdateFileStatus::fsInstall_Complete, "Install_Complete"},
      {TUpdateFileStatus::fsInstall_Error, "Install_Error"},
      {TUpdateFileStatus::fsInstall_ErrorUncompress, ""},
  };
  // The texts are compared exactly. fsInstall_ErrorUncompress has an empty text, which the files
  // log test relies on too.
  for (auto [status, text] : statuses) EXPECT_EQ(TUpdateServiceUtils::FileStatusToString(status), text);
  // The line is the status text, three tabs and the target path. With an empty status only the
  // tabs and the path remain; the address and the temporary file don't appear.
  EXPECT_EQ(TUpdateFile::Create("u", "/x/a.dll", "t", TUpdateFileStatus::fsInstall_ErrorUncompress).ToString(),
            "\t\t\t/x/a.dll");
  EXPECT_EQ(TUpdateServiceUtils::UpdateErrorToString(TUpdateError::ueBITSUnavailabe), "BITS Unavailabe");
  EXPECT_EQ(TUpdateServiceUtils::UpdateErrorToString(TUpdateError::ueProxyAuthRequired), "HTTP 407 Proxy Auth Required");
  EXPECT_EQ(TUpdateServiceUtils::UpdateErrorToString(TUpdateError::ueExceptionInThread), "Exception in Thread");
}

TEST(ServiceTexts, JobExpiresAfterThirtySixHours) {
  double now = 0;
  ASSERT_TRUE(TryEncodeDateTime(2024, 3, 5, 12, 0, 0, 0, now));
  // Fixes the clock until the end of the test, so the age of a job depends only on the value
  // passed in.
  TUpdateClockScope clock(TDateTime{now});
  // Date values count in days, so hours are divided by 24. The limit of 36 hours is 1.5 days; 35
  // hours are about 1.458 and 37 hours about 1.542, one on each side.
  EXPECT_FALSE(TUpdateServiceUtils::IsBITSJobExpired(TDateTime{now - 35.0 / 24}));
  EXPECT_TRUE(TUpdateServiceUtils::IsBITSJobExpired(TDateTime{now - 37.0 / 24}));
}

TEST(ServiceTexts, JobRecordJson) {
  TBitsJob job;
  job.Guid = *TGUID::FromString("{01234567-89AB-CDEF-0123-456789ABCDEF}");
  const std::string json = job.SaveToJson();
  EXPECT_EQ(TBitsJob::Create(json).Guid, job.Guid);
  // JSON that isn't an object, like a text without any JSON, yields a record with an empty Guid
  // instead of a failure.
  EXPECT_TRUE(TBitsJob::Create("[1]").Guid.IsEmpty());
  EXPECT_TRUE(TBitsJob::Create("").Guid.IsEmpty());
}

// Five entries take the different ways through UnCompress: unpacked in place, unpacked and moved,
// failed, and two that are passed over.
TEST_F(ServiceFixture, UnCompressPutsFilesInPlace) {
  const fs::path down = temp.Root / "down";
  const fs::path install = temp.Root / "install";
  WriteAll(temp.Root / "src" / "a.dll", "new a");
  WriteAll(temp.Root / "src" / "b.dll", "new b");
  PackFixtureFile(temp.Root / "src" / "a.dll", down / "a.dll.z");
  PackFixtureFile(temp.Root / "src" / "b.dll", down / "b.dll.z");
  WriteAll(down / "c.dll.z", "not a packed file");
  // An existing target, to show that the move replaces it.
  WriteAll(install / "b.dll", "old b");
  WriteAll(down / "same.z", "left alone");

  TUpdateFileList list;
  using S = TUpdateFileStatus;
  // The target is the packed file's path without ".z", which is where unpacking puts the result.
  list.push_back(TUpdateFile::Create("u", (down / "a.dll").string(), (down / "a.dll.z").string(), S::fsDownload_Complete));
  // An entry already marked fsInstall_Active is unpacked just like a completed download.
  list.push_back(TUpdateFile::Create("u", (install / "b.dll").string(), (down / "b.dll.z").string(), S::fsInstall_Active));
  list.push_back(TUpdateFile::Create("u", (install / "c.dll").string(), (down / "c.dll.z").string(), S::fsDownload_Complete));
  // Target and temporary file are the same path, so there is nothing to unpack; the entry keeps
  // its status and its file.
  list.push_back(TUpdateFile::Create("u", (down / "same.z").string(), (down / "same.z").string(), S::fsDownload_Complete));
  list.push_back(TUpdateFile::Create("u", (install / "d.dll").string(), (down / "d.dll.z").string(), S::fsDownload_Error));

  TZlibHandler handler;
  // One failed entry makes the whole result false, although the two before it are installed.
  EXPECT_FALSE(list.UnCompress(handler));
  // Unpacked exactly where it belongs: complete without a move.
  EXPECT_EQ(list[0].Status, S::fsInstall_Complete);
  EXPECT_EQ(ReadAll(down / "a.dll"), "new a");
  // Unpacked elsewhere: renamed over the old file.
  EXPECT_EQ(list[1].Status, S::fsInstall_Complete);
  EXPECT_EQ(ReadAll(install / "b.dll"), "new b");
  // The unpacked file was first written beside its packed one; after the rename nothing of it may
  // stay there.
  EXPECT_FALSE(fs::exists(down / "b.dll"));
  // Not a packed file: marked, logged, and nothing put in place.
  EXPECT_EQ(list[2].Status, S::fsInstall_ErrorUncompress);
  EXPECT_FALSE(fs::exists(install / "c.dll"));
  EXPECT_NE(ServiceLog().find("\tUnCompress failed: "), std::string::npos);
  EXPECT_NE(ServiceLog().find(", " + (install / "c.dll").string()), std::string::npos);
  // Packed files are gone, also after the failure; untouched entries keep everything.
  EXPECT_FALSE(fs::exists(down / "a.dll.z"));
  EXPECT_FALSE(fs::exists(down / "b.dll.z"));
  EXPECT_FALSE(fs::exists(down / "c.dll.z"));
  EXPECT_EQ(list[3].Status, S::fsDownload_Complete);
  EXPECT_EQ(ReadAll(down / "same.z"), "left alone");
  EXPECT_EQ(list[4].Status, S::fsDownload_Error);

  // The entries a and b make 2, and d with its download error makes 3. The failed c and the
  // untouched one have statuses outside the set.
  EXPECT_EQ(list.GetCount(S::fsInstall_Complete), 2u);
  EXPECT_EQ(list.GetCount(TUpdateFileStatusSet{S::fsInstall_Complete, S::fsDownload_Error}), 3u);
}

TEST_F(ServiceFixture, ForceDirectoriesAndFilesLog) {
  EXPECT_TRUE(TUpdateServiceUtils::ForceDirectories((temp.Root / "x" / "y").string()));
  EXPECT_TRUE(fs::is_directory(temp.Root / "x" / "y"));
  // A folder that already exists counts as success.
  EXPECT_TRUE(TUpdateServiceUtils::ForceDirectories((temp.Root / "x").string()));
  // A plain file where a parent folder is needed, so the creation below it can't succeed.
  WriteAll(temp.Root / "file", "a file");
  EXPECT_FALSE(TUpdateServiceUtils::ForceDirectories((temp.Root / "file" / "sub").string()));
  EXPECT_NE(ServiceLog().find("\tDirectory doesn't exist and couldn't be created: " + (temp.Root / "file" / "sub").string()),
            std::string::npos);
  EXPECT_NE(ServiceLog().find("--\r\n"), std::string::npos);

  double at = 0;
  ASSERT_TRUE(TryEncodeDateTime(2024, 3, 5, 0, 0, 0, 0, at));  // midnight still shows its time
  TUpdateClockScope clock(TDateTime{at});
  TUpdateFileList list;
  list.push_back(TUpdateFile::Create("u", "/i/a", "/d/a", TUpdateFileStatus::fsCheck_NeedsUpdate));
  list.push_back(TUpdateFile::Create("u", "/i/b", "/d/b", TUpdateFileStatus::fsInstall_ErrorUncompress));
  TUpdateServiceUtils::LogFiles(list, "Download");
  const std::string rule(50, '-');
  // The heading holds the time, the number of entries and the title between two rules of 50
  // dashes. Each entry follows as a tab and its ToString text, so the second one, whose status
  // text is empty, starts with four tabs: one from the log and three from ToString.
  EXPECT_EQ(FilesLog(), rule + "\r\n2024-03-05 00:00:00\t(2)\tDownload\r\n" + rule +
                            "\r\n\tCheck_NeedsUpdate\t\t\t/i/a\r\n\t\t\t\t/i/b\r\n");
}

TEST_F(ServiceFixture, DeleteTempFilesRemovesDownloadFolder) {
  const std::string down = UpdateConfig().Paths().UpdateDownloadDir;
  // With an empty path the next line would write "sub/x.z" relative to the working directory, so
  // the test stops here instead.
  ASSERT_FALSE(down.empty());
  // Placed in a sub-folder, so the test passes only if the folder is removed with everything below
  // it.
  WriteAll(fs::path(down) / "sub" / "x.z", "x");
  TUpdateServiceUtils::DeleteTempFiles();
  EXPECT_FALSE(fs::exists(down));
}

}  // namespace
}  // namespace korvant
