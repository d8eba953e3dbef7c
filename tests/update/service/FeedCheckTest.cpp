// A generated feed end to end: the packed script unpacked and checked, packages already in the
// download folder reused and installed, and a package whose header disagrees with its script
// entry fetched again.

#include <gtest/gtest.h>

#include "FeedFixture.h"
#include "ServiceTestSupport.h"
#include "update/service/FileManager.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// The tree is found beside this source file through the path the compiler recorded, so it must
// still lie there when the tests run.
const fs::path cFeedSource = fs::path(__FILE__).parent_path() / "feed-source";

// A test writes the feed with WriteModule, puts packages in place with FetchPackages and hands the
// script unpacked by FetchScript to RunCheck. No transfer takes place: copying within the
// temporary folder stands for it.
class FeedCheckFixture : public ServiceFixture {
 protected:
  FeedCheckFixture() {
    install = UpdateConfig().Paths().InstallDir;
    download = UpdateConfig().Paths().UpdateDownloadDir;
    fs::create_directories(install);
    feed.Feed = temp.Root / "feed";
  }
  // Unpacks the module's script into the download folder, as after its transfer.
  std::string FetchScript(const fs::path& aPacked) {
    TZlibHandler zip;
    zip.SetInput(aPacked.string());
    // Here the output is a folder, unlike in PackEntry, which names a file; the path of the
    // unpacked script comes back in the argument of UnCompress.
    zip.SetOutput(download);
    fs::create_directories(download);
    std::string script;
    EXPECT_EQ(zip.UnCompress(script), TZlibResult::zrOK);
    return script;
  }
  // Copies every package of the channel's "Main" folder into the download folder.
  void FetchPackages() {
    fs::create_directories(download);
    // The "Main" level is kept, so a package has the same relative path here as below the
    // channel's URL, for example Main/readme.txt.z.
    fs::copy(feed.ChannelDir() / "Main", fs::path(download) / "Main",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  void RunCheck(const std::string& aScript) {
    TServiceEventLoop loop;
    // The list, the loop and the manager end with this call, so the result is copied to downloads
    // at the end. What the tests use afterwards, programs with its crc and zip, are members.
    TUpdateFileList files;
    programs.SetMainUrl("https://update.korvant.example/update/release/channels/" + feed.Channel + "/");
    programs.SetCrc(&crc);
    programs.SetZip(&zip);
    TProgramItem* module = programs.Add();
    module->Name = "Base";
    module->FileName = aScript;
    TFileManager manager(files, programs, loop);
    int ended = 0;
    manager.SetOnDone([&](TFileManager&) { ++ended; });
    // Adding 100 keeps the two ends apart in one counter: exactly 1 means a single OnDone and no
    // OnError.
    manager.SetOnError([&](TFileManager&) { ended += 100; });
    ASSERT_TRUE(manager.CheckFiles());
    ASSERT_TRUE(loop.RunUntil([&] { return ended > 0; }, std::chrono::seconds(120)));
    ASSERT_EQ(ended, 1);
    downloads = files;
  }

  std::string install, download;
  TFeedFixture feed;
  TCalcStreamCRC crc;
  TZlibHandler zip;
  TProgramCollection programs;
  TUpdateFileList downloads;
};

TEST_F(FeedCheckFixture, CachedPackagesInstallTheSourceTree) {
  const fs::path packed = feed.WriteModule("Base", cFeedSource);
  EXPECT_TRUE(fs::exists(feed.Feed / "meta.json"));
  FetchPackages();
  RunCheck(FetchScript(packed));
  EXPECT_TRUE(downloads.empty());
  // The three are readme.txt, bin/tool.cfg and bin/tool.cfg.version; with their packages present
  // they are ready to install and none is listed for download.
  ASSERT_EQ(programs.FilesToInstall().size(), 3u);
  for (TStructItem* item : programs.FilesToInstall()) {
    EXPECT_EQ(programs.VerifyDownloadedFile(item), pfrOK) << item->Name;
    std::string output;
    TZlibResult result = TZlibResult::zrOK;
    EXPECT_EQ(programs.InstallFile(item, output, result), pfrOK) << item->Name;
  }
  // "Main" is a main item that maps to the installation folder, so its name is missing from the
  // installed path: Main/bin/tool.cfg becomes bin/tool.cfg.
  for (const char* file : {"readme.txt", "bin/tool.cfg", "bin/tool.cfg.version"})
    EXPECT_EQ(ReadAll(fs::path(install) / file), ReadAll(cFeedSource / "Main" / file)) << file;
}

TEST_F(FeedCheckFixture, PackageDisagreeingWithItsEntryIsFetchedAgain) {
  const fs::path packed = feed.WriteModule("Base", cFeedSource);
  FetchPackages();
  // A sound package of other content under the name the script gives the read-me.
  WriteAll(temp.Root / "other" / "readme.txt", "not the read-me the script describes");
  TFileInfo ignored;
  // The new size and checksum go to ignored, not to the script, so only a comparison of the
  // package with its script entry can show the difference.
  TFeedFixture::PackEntry(temp.Root / "other" / "readme.txt", fs::path(download) / "Main" / "readme.txt.z", ignored);
  RunCheck(FetchScript(packed));
  ASSERT_EQ(downloads.size(), 1u);
  EXPECT_EQ(downloads[0].LocalFile, install + "readme.txt");
  EXPECT_EQ(downloads[0].RemoteURL,
            "https://update.korvant.example/update/release/channels/stable/Main/readme.txt.z");
  EXPECT_EQ(programs.VerifyDownloadedFile(programs.FilesToDownload()[0]), pfrIncomplete);
  EXPECT_FALSE(fs::exists(fs::path(install) / "readme.txt"));
}

TEST_F(FeedCheckFixture, SpoiledScriptFailsBeforeAnythingIsFetched) {
  // The hook runs after the packages are written and before the script is saved, so only the
  // script carries the bad name.
  feed.Spoil = [](TMainStructCollection& aScript) {
    aScript.Items(0)->Dir()->Items().GetFileByName("readme.txt")->FileInfo()->PName = "../../../escape.z";
  };
  const fs::path packed = feed.WriteModule("Base", cFeedSource);
  TServiceEventLoop loop;
  TUpdateFileList files;
  programs.SetMainUrl("https://update.korvant.example/update/release/channels/stable/");
  TProgramItem* module = programs.Add();
  module->Name = "Base";
  module->FileName = FetchScript(packed);
  TFileManager manager(files, programs, loop);
  // The rejection is the return value of CheckFiles itself, so the loop need not run and no
  // handlers are set.
  EXPECT_FALSE(manager.CheckFiles());
  EXPECT_NE(ServiceLog().find("\tScript rejected: module Base, entry Main/readme.txt: PName"), std::string::npos);
  // FetchPackages was not called, so a Main folder here could only come from the check.
  EXPECT_FALSE(fs::exists(fs::path(download) / "Main"));
}

}  // namespace
}  // namespace korvant
