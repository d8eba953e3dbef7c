// File decisions on a fixture installation: merging modules, the two-pass reduction with its
// compare modes, the download folder as a cache, synchronised folders, packed-file checks,
// hostile scripts, installing one file and the delete list.

#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "update/common/CalcStreamCRC.h"
#include "update/service/ProgramCollection.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using M = TFileCompareMode;

// Builds small update scripts in memory, lays out matching or differing files in a temporary
// installation, and checks what the collection decides to download, install or delete. The
// decision tests run Merge, Reduce and CollectFiles in that order, because the result lists are
// read from the merged tree after its reduction. Script rejection is checked on a single module
// through CheckScript, without merging. Some tests share the fixture's collection; those that loop
// over cases build a fresh one per round, so that no module carries over.
const char* const cFeedUrl = "https://update.korvant.example/update/release/channels/stable/";

// A fixture installation with one collection whose single module holds the main item "Main".
class ProgramFixture : public ServiceFixture {
 protected:
  ProgramFixture() {
    install = UpdateConfig().Paths().InstallDir;
    download = UpdateConfig().Paths().UpdateDownloadDir;
    fs::create_directories(install);
    programs.SetMainUrl(cFeedUrl);
    programs.SetCrc(&crc);
    programs.SetZip(&zip);
  }

  // Adds a new main item on every call, so call it once per module and keep the result. The item's
  // name shows up in the URL and the cache path but not in the install target: diff.dll is fetched
  // from "Main/diff.dll.z" and installed directly below the installation folder.
  static TMainStructItem* MainOf(TProgramItem& aModule) {
    TMainStructItem* main = aModule.Items().AddMain();
    main->Name = "Main";
    main->SpecialDir = "[InstallDir]";
    return main;
  }
  // A file entry whose data describe aContent.
  static TStructItem* AddFile(TStructCollection& aItems, const std::string& aName, const std::string& aContent,
                              M aMode = M::fcmCheckSum) {
    TStructItem* item = aItems.Add();
    item->Name = aName;
    item->FileInfo()->PName = aName + ".z";
    item->FileInfo()->Size = static_cast<std::int32_t>(aContent.size());
    // The entry's checksum is a signed 32-bit field, so expectations have to apply the same cast
    // before they compare.
    item->FileInfo()->CRC = static_cast<std::int32_t>(TCalcStreamCRC::Of(aContent));
    item->FileInfo()->CompareMode = aMode;
    return item;
  }
  // With aSync set, whatever lies in the folder on disk without being listed in the script ends up
  // on the delete list.
  static TStructItem* AddDir(TStructCollection& aItems, const std::string& aName, bool aSync = false) {
    TStructItem* item = aItems.Add();
    item->Name = aName;
    item->IsDirectory = true;
    item->Dir()->Sync = aSync;
    return item;
  }
  // Packs aContent under the download folder as the packed file of aName below "Main/".
  void Cache(const std::string& aName, const std::string& aContent) {
    // The unpacked source lies in its own "src" folder, apart from the path where the package is
    // written. aContent need not match the script entry, which lets a test plant a package with
    // the wrong content.
    const fs::path source = temp.Root / "src" / aName;
    WriteAll(source, aContent);
    PackFixtureFile(source, fs::path(download) / "Main" / (aName + ".z"));
  }
  // Returns false without collecting when Reduce fails, so callers assert on the result before
  // they read the lists. The merge count is checked with EXPECT because ASSERT macros cannot be
  // used in a function that returns a value.
  bool MergeAndReduce() {
    EXPECT_EQ(programs.Merge(), static_cast<int>(programs.Count()));
    if (!programs.Reduce()) return false;
    programs.MergedItems().CleanRedundantObjects();
    return programs.CollectFiles();
  }
  // Sorted, so that the expectations do not depend on the order in which files were collected.
  std::vector<std::string> Names(const std::vector<TStructItem*>& aItems) const {
    std::vector<std::string> names;
    for (const TStructItem* i : aItems) names.push_back(i->Name);
    std::sort(names.begin(), names.end());
    return names;
  }

  // Both end in a path separator: the tests append names directly, as in install + "diff.dll".
  std::string install, download;
  TCalcStreamCRC crc;
  TZlibHandler zip;
  // Declared after crc and zip, whose addresses it is given, so it is destroyed before them.
  TProgramCollection programs;
};

TEST_F(ProgramFixture, MergeWinnersAcrossModules) {
  // Table: mode, first module's (version, content), second's; the content the merged entry keeps.
  struct Case {
    M mode;
    int firstMajor;
    const char* first;
    int secondMajor;
    const char* second;
    const char* kept;
  } cases[] = {
      {M::fcmVersion, 2, "v2", 1, "v1", "v2"},  // the higher version wins whichever comes first
      {M::fcmVersion, 1, "v1", 2, "v2", "v2"},
      {M::fcmCheckSum, 1, "old", 1, "new", "new"},  // the later module wins when checksums differ
      {M::fcmCheckSum, 2, "same", 1, "same", "same"},
  };
  for (const Case& c : cases) {
    TProgramCollection merged;
    // The braces fix the merge order: the first pair becomes the earlier module. In the "old" and
    // "new" row both versions are 1, so only the order of the modules can decide.
    for (auto [major, content] : {std::pair{c.firstMajor, c.first}, {c.secondMajor, c.second}}) {
      TProgramItem* module = merged.Add();
      TStructItem* bin = AddDir(MainOf(*module)->Dir()->Items(), "bin");
      TStructItem* file = AddFile(bin->Dir()->Items(), "a.dll", content, c.mode);
      file->FileInfo()->SetVersion(TFileVersion::Create(major, 0, 0, 0));
    }
    // Merge returns the number of modules, here 2, while their main items of the same name become
    // one.
    ASSERT_EQ(merged.Merge(), 2);
    ASSERT_EQ(merged.MergedItems().Count(), 1u);
    // Looking up "BIN" finds the folder added as "bin", so this also checks that folder names are
    // matched without regard to case.
    const TStructItem* a = merged.MergedItems().Items(0)->Dir()->Items().GetDirByName("BIN")->Dir()->Items().Items(0);
    EXPECT_EQ(a->FileInfo()->Size, static_cast<std::int32_t>(std::string(c.kept).size()));
    // The checksum identifies the winner; the two contents of each row have the same length, so
    // the size alone would not.
    EXPECT_EQ(a->FileInfo()->CRC, static_cast<std::int32_t>(TCalcStreamCRC::Of(c.kept))) << c.kept;
    EXPECT_EQ(merged.CountMergedFiles(), 1);
  }
}

TEST_F(ProgramFixture, FileDecisionsOnAFixtureTree) {
  WriteAll(fs::path(install) / "same.dll", "same");
  WriteAll(fs::path(install) / "diff.dll", "local");
  WriteAll(fs::path(install) / "default.dll", "local");
  WriteAll(fs::path(install) / "cached.dll", "local");
  WriteAll(fs::path(install) / "truncated.dll", "local");
  WriteAll(fs::path(install) / "foreign.dll", "local");
  // Differs from the script like diff.dll, but fcmNever leaves an existing file alone, so it must
  // appear in neither list.
  WriteAll(fs::path(install) / "never.dll", "local");
  WriteAll(fs::path(install) / "data.bin", "local data");
  // The version note acts as the proxy: 7 here and 7 in the script, so data.bin is skipped
  // although its own content differs. For lib.so the notes are 1 and 2, so it is fetched although
  // its content is equal.
  WriteAll(fs::path(install) / "data.bin.version", "7");
  WriteAll(fs::path(install) / "lib.so", "local lib");
  WriteAll(fs::path(install) / "lib.so.version", "1");
  TStructCollection& items = MainOf(*programs.Add())->Dir()->Items();
  AddFile(items, "same.dll", "same");
  AddFile(items, "diff.dll", "remote");
  AddFile(items, "default.dll", "remote", M::fcmDefault);  // no version note: size and checksum decide
  AddFile(items, "missing.dll", "remote", M::fcmNever);    // never, but missing: downloaded
  AddFile(items, "never.dll", "remote", M::fcmNever);
  AddFile(items, "cached.dll", "remote");
  Cache("cached.dll", "remote");
  AddFile(items, "truncated.dll", "remote");
  Cache("truncated.dll", "remote");
  const fs::path cut = fs::path(download) / "Main" / "truncated.dll.z";
  // One missing byte at the end is enough for the package to count as incomplete.
  fs::resize_file(cut, fs::file_size(cut) - 1);
  AddFile(items, "foreign.dll", "remote");
  Cache("foreign.dll", "other content");  // a sound package, but not the one the script names
  AddFile(items, "data.bin", "remote data", M::fcmProxy);  // its proxy is up to date
  AddFile(items, "data.bin.version", "7");
  AddFile(items, "lib.so", "local lib", M::fcmProxy);  // equal locally, but its proxy changed
  AddFile(items, "lib.so.version", "2");

  ASSERT_TRUE(MergeAndReduce());
  EXPECT_EQ(Names(programs.FilesToDownload()),
            (std::vector<std::string>{"default.dll", "diff.dll", "foreign.dll", "lib.so", "lib.so.version",
                                      "missing.dll", "truncated.dll"}));
  // The same seven files plus cached.dll, whose valid package is already in the download folder:
  // it needs installing but no download.
  EXPECT_EQ(Names(programs.FilesToInstall()),
            (std::vector<std::string>{"cached.dll", "default.dll", "diff.dll", "foreign.dll", "lib.so",
                                      "lib.so.version", "missing.dll", "truncated.dll"}));
  TStructItem* diff = programs.MergedItems().Items(0)->Dir()->Items().GetFileByName("diff.dll");
  EXPECT_EQ(diff->Url, std::string(cFeedUrl) + "Main/diff.dll.z");
  EXPECT_EQ(diff->Inst()->Target, install + "diff.dll");
  EXPECT_EQ(diff->Inst()->SourceFile, download + "Main/diff.dll.z");
  // 7 files to download: their sizes and their packed sizes plus a header each.
  std::int64_t unpacked = 0;
  // With these contents the sum is 40: five files of 6 bytes ("remote"), 9 for lib.so and 1 for
  // its version note.
  for (const TStructItem* i : programs.FilesToDownload()) unpacked += i->FileInfo()->Size;
  EXPECT_EQ(programs.UnpackedSize(), unpacked);
  // The unset packed size is added as it stands, so each file contributes 351 and the total is
  // 2457.
  EXPECT_EQ(programs.PackedSize(), 7 * (352 - 1));  // PSize is -1 in these scripts

  // A cut package and one that disagrees with its entry do not count as downloaded.
  TStructItem* truncated = programs.MergedItems().Items(0)->Dir()->Items().GetFileByName("truncated.dll");
  EXPECT_EQ(programs.VerifyDownloadedFile(truncated), pfrIncomplete);
  TStructItem* foreign = programs.MergedItems().Items(0)->Dir()->Items().GetFileByName("foreign.dll");
  EXPECT_EQ(programs.VerifyDownloadedFile(foreign), pfrIncomplete);
  TStructItem* cached = programs.MergedItems().Items(0)->Dir()->Items().GetFileByName("cached.dll");
  EXPECT_EQ(programs.VerifyDownloadedFile(cached), pfrOK);
  // No package was ever cached for diff.dll, which is reported differently from a package that is
  // present but unusable.
  EXPECT_EQ(programs.VerifyDownloadedFile(diff), pfrFileNotFound);
  // The log shows that data.bin was left out because of its proxy and not for some other reason.
  EXPECT_NE(ServiceLog().find("CompareProxy: Proxy is up to date for " + install + "data.bin"), std::string::npos);

  // Installing the cached file puts it in place.
  std::string output;
  TZlibResult result = TZlibResult::zrOK;
  EXPECT_EQ(programs.InstallFile(cached, output, result), pfrOK);
  EXPECT_EQ(ReadAll(fs::path(install) / "cached.dll"), "remote");
  // The cut package is refused and the installed file keeps its old content: a failed install must
  // not touch the target.
  EXPECT_EQ(programs.InstallFile(truncated, output, result), pfrAccessDenied);
  EXPECT_EQ(ReadAll(fs::path(install) / "truncated.dll"), "local");
}

TEST_F(ProgramFixture, PendingChannelSwitchForcesChecksum) {
  WriteAll(fs::path(install) / "v.dll", "local");
  // The first round is the control: compared by date the file passes as current and nothing is
  // downloaded. With the switch pending, the same entry gives one download.
  for (bool pending : {false, true}) {
    UpdateConfig().SetUpdateChannelSwitchPending(pending);
    TProgramCollection p;
    p.SetMainUrl(cFeedUrl);
    p.SetCrc(&crc);
    // Same date, different content: only a checksum comparison notices.
    AddFile(MainOf(*p.Add())->Dir()->Items(), "v.dll", "remote", M::fcmDate)->FileInfo()->Time = 0;
    ASSERT_EQ(p.Merge(), 1);
    ASSERT_TRUE(p.Reduce());
    ASSERT_TRUE(p.CollectFiles());
    EXPECT_EQ(p.FilesToDownload().size(), pending ? 1u : 0u) << pending;
  }
}

TEST_F(ProgramFixture, SyncFolderExtrasGoToTheDeleteList) {
  WriteAll(fs::path(install) / "plug" / "keep.dll", "keep");
  WriteAll(fs::path(install) / "plug" / "extra.dll", "x");
  // Needs a case-sensitive file system; elsewhere this would overwrite keep.dll instead of
  // creating a second file.
  WriteAll(fs::path(install) / "plug" / "Keep.DLL", "differs only in case");
  // An unlisted folder is expected as one directory entry, without a separate entry for inner.dll.
  WriteAll(fs::path(install) / "plug" / "old" / "inner.dll", "x");
  WriteAll(fs::path(install) / "outside.dll", "not in a synchronised folder");
  TStructCollection& items = MainOf(*programs.Add())->Dir()->Items();
  TStructItem* plug = AddDir(items, "plug", true);
  AddFile(plug->Dir()->Items(), "keep.dll", "keep");
  TStructItem* gone = AddFile(items, "gone.dll", "");
  // Marks a listed file for deletion, which works outside synchronised folders too.
  gone->DeleteMe = true;
  WriteAll(fs::path(install) / "gone.dll", "to delete");
  ASSERT_TRUE(MergeAndReduce());
  std::vector<std::pair<std::string, TDeleteMeItem::TType>> entries;
  for (const TDeleteMeItem& e : programs.DeleteMeList().Items()) entries.emplace_back(e.Path, e.Typ);
  // Sorting goes by byte value, so "Keep.DLL" comes before "extra.dll" in the expected list.
  std::sort(entries.begin(), entries.end());
  using T = TDeleteMeItem::TType;
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, T>>{{install + "gone.dll", T::dmFile},
                                                             {install + "plug/Keep.DLL", T::dmFile},
                                                             {install + "plug/extra.dll", T::dmFile},
                                                             {install + "plug/old", T::dmDirectory}}));
  // The up-to-date file of a synchronised folder stays in the tree, downloading nothing.
  EXPECT_TRUE(programs.FilesToDownload().empty());
  programs.HandleDeleteMe();
  EXPECT_FALSE(fs::exists(fs::path(install) / "plug" / "old"));
  EXPECT_FALSE(fs::exists(fs::path(install) / "gone.dll"));
  EXPECT_TRUE(fs::exists(fs::path(install) / "plug" / "keep.dll"));
  EXPECT_TRUE(fs::exists(fs::path(install) / "outside.dll"));
  // Handling the deletions also empties the list.
  EXPECT_TRUE(programs.DeleteMeList().Items().empty());
}

TEST_F(ProgramFixture, HostileScriptsAreRejected) {
  struct Case {
    const char* what;
    std::function<void(TMainStructItem&)> spoil;
    const char* rule;
  } cases[] = {
      {"dot-dot name", [](TMainStructItem& m) { AddFile(m.Dir()->Items(), "..", "x"); }, "Name is no plain"},
      {"slash in name", [](TMainStructItem& m) { AddFile(m.Dir()->Items(), "a/b", "x"); }, "Name is no plain"},
      {"backslash in name", [](TMainStructItem& m) { AddFile(m.Dir()->Items(), "a\\b", "x"); }, "Name is no plain"},
      {"absolute PName",
       [](TMainStructItem& m) { AddFile(m.Dir()->Items(), "a", "x")->FileInfo()->PName = "/etc/passwd"; }, "PName"},
      {"PName climbing out",
       [](TMainStructItem& m) { AddFile(m.Dir()->Items(), "a", "x")->FileInfo()->PName = "x/../../a.z"; }, "PName"},
      {"Windows folder", [](TMainStructItem& m) { m.SpecialDir = "[WinDir]"; }, "SpecialDir"},
      {"unknown folder", [](TMainStructItem& m) { m.SpecialDir = "[Elsewhere]"; }, "SpecialDir"},
      {"foreign host",
       [](TMainStructItem& m) { AddFile(m.Dir()->Items(), "a", "x")->Url = "https://evil.example/a.z"; }, "Url"},
      {"other scheme",
       [](TMainStructItem& m) { AddFile(m.Dir()->Items(), "a", "x")->Url = "file://update.korvant.example/a"; },
       "Url"},
  };
  // Each case spoils one thing only. The foreign host keeps the https scheme, and the file URL
  // keeps the right host, so each must fail by its own rule.
  for (const Case& c : cases) {
    TProgramCollection p;
    p.SetMainUrl(cFeedUrl);
    TProgramItem* module = p.Add();
    module->Name = "Tools";
    TMainStructItem* main = MainOf(*module);
    // A valid entry beside the bad one: a single bad entry rejects the whole module.
    AddFile(main->Dir()->Items(), "fine.dll", "x");
    c.spoil(*main);
    EXPECT_FALSE(p.CheckScript(*module)) << c.what;
    EXPECT_NE(ServiceLog().find("\tScript rejected: module Tools, entry "), std::string::npos) << c.what;
    EXPECT_NE(ServiceLog().rfind(c.rule), std::string::npos) << c.what;
  }
  TProgramCollection fine;
  fine.SetMainUrl(cFeedUrl);
  TProgramItem* module = fine.Add();
  // The counterpart that must pass: the host is compared without regard to case, and the path may
  // lie outside the feed's own folder.
  AddFile(MainOf(*module)->Dir()->Items(), "a.dll", "x")->Url = "https://UPDATE.korvant.example/elsewhere/a.z";
  EXPECT_TRUE(fine.CheckScript(*module));
}

TEST_F(ProgramFixture, SymbolicLinksAreNeverFollowed) {
  const fs::path outside = temp.Root / "outside";
  WriteAll(outside / "secret", "secret");
  fs::create_directories(fs::path(install) / "plug");
  fs::create_directory_symlink(outside, fs::path(install) / "plug" / "link");
  fs::create_directory_symlink(outside, fs::path(install) / "linked");
  // Two positions of a link: "plug" is a real folder containing an unlisted link, while "linked"
  // is itself the link that the script names as a folder.
  for (const char* folder : {"plug", "linked"}) {
    TProgramCollection p;
    p.SetMainUrl(cFeedUrl);
    p.SetCrc(&crc);
    TStructItem* dir = AddDir(MainOf(*p.Add())->Dir()->Items(), folder, true);
    AddFile(dir->Dir()->Items(), "secret", "changed");
    ASSERT_EQ(p.Merge(), 1);
    // Merging still succeeds; the error comes from Reduce, which throws instead of returning
    // false.
    EXPECT_THROW(p.Reduce(), EUpdateConfinementError) << folder;
  }
  EXPECT_EQ(ReadAll(outside / "secret"), "secret");
}

}  // namespace
}  // namespace korvant
