// The file check end to end on a fixture installation: scripts on disk, the worker, its end on
// the event loop, busy and cancel, a missing script, malformed and hostile scripts.

#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "update/common/CalcStreamCRC.h"
#include "update/service/FileManager.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Every file's path and bytes below a folder, for "unchanged byte for byte".
std::map<std::string, std::string> SnapshotTree(const fs::path& aRoot) {
  // A map sorts by path, so two snapshots compare equal whatever order the directory was read in.
  std::map<std::string, std::string> files;
  // The iterator does not follow links to directories: such a link gets one "<dir>" entry and the
  // files behind it are not recorded. A folder reached only through a link needs a snapshot of its
  // own.
  for (const auto& entry : fs::recursive_directory_iterator(aRoot))
    files[entry.path().string()] = entry.is_regular_file() ? ReadAll(entry.path()) : "<dir>";
  return files;
}

// A test writes scripts with WriteScript, registers them with AddModule, calls CheckFiles and then
// runs the loop through WaitForEnd. The handlers run from that loop and only count, so a test can
// demand exactly one end of the right kind.
class FileCheckFixture : public ServiceFixture {
 protected:
  FileCheckFixture() {
    install = UpdateConfig().Paths().InstallDir;
    fs::create_directories(install);
    programs.SetMainUrl("https://update.korvant.example/update/release/channels/stable/");
    programs.SetCrc(&crc);
    manager.SetOnDone([this](TFileManager&) { ++done; });
    manager.SetOnError([this](TFileManager&) { ++errors; });
  }
  // Writes a module script with one main item holding files name → content.
  std::string WriteScript(const std::string& aModule, const std::vector<std::pair<std::string, std::string>>& aFiles) {
    TMainStructCollection script;
    TMainStructItem* main = script.AddMain();
    main->Name = "Main";
    main->SpecialDir = "[InstallDir]";
    for (const auto& [name, content] : aFiles) {
      TStructItem* item = main->Dir()->Items().Add();
      item->Name = name;
      item->FileInfo()->PName = name + ".z";
      // Size and checksum describe the content the script wants installed. An installed file with
      // the same bytes is current; other bytes or no file make it an update. The package named by
      // PName is not created.
      item->FileInfo()->Size = static_cast<std::int32_t>(content.size());
      // The entry stores the checksum as a signed number, so one above 0x7FFFFFFF turns negative
      // with its bits unchanged: 0xFFFFFFFF becomes -1.
      item->FileInfo()->CRC = static_cast<std::int32_t>(TCalcStreamCRC::Of(content));
      item->FileInfo()->CompareMode = TFileCompareMode::fcmCheckSum;
    }
    const std::string file = (temp.Root / "scripts" / (aModule + ".xml")).string();
    EXPECT_TRUE(script.SaveToFile(file));
    return file;
  }
  void AddModule(const std::string& aName, const std::string& aFile) {
    TProgramItem* module = programs.Add();
    module->Name = aName;
    module->FileName = aFile;
  }
  bool WaitForEnd() {
    // Either end stops the wait, so a check that fails does not run into the time limit. The
    // counters are not reset, so a second call in the same test would return at once.
    return loop.RunUntil([&] { return done + errors > 0; }, std::chrono::seconds(120));
  }

  std::string install;
  TCalcStreamCRC crc;
  TProgramCollection programs;
  TUpdateFileList files;
  TServiceEventLoop loop;
  // Takes references to files, programs and loop, so it must stay declared after them: it is then
  // built last and destroyed before them.
  TFileManager manager{files, programs, loop};
  int done = 0;
  int errors = 0;
};

TEST_F(FileCheckFixture, FindsFilesAcrossModulesAndSkipsMissingScript) {
  WriteAll(fs::path(install) / "a.dll", "current");
  AddModule("Base", WriteScript("base", {{"a.dll", "current"}, {"b.dll", "new b"}}));
  AddModule("Gone", (temp.Root / "scripts" / "missing.xml").string());
  AddModule("Tools", WriteScript("tools", {{"t.exe", "tool"}}));
  // A leftover of an earlier check; the new check must replace the list, not add to it.
  files.push_back(TUpdateFile::Create("old", "old", "old", TUpdateFileStatus::fsNA));
  ASSERT_TRUE(manager.CheckFiles());
  // The loop has not run since the start, so the end of the check is not delivered yet and the
  // manager is still busy, however quick the worker was.
  EXPECT_TRUE(manager.Busy());
  EXPECT_FALSE(manager.CheckFiles());
  EXPECT_NE(ServiceLog().find("\tError: Busy"), std::string::npos);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_FALSE(manager.Busy());
  EXPECT_EQ(manager.FilesTotal(), 0u);
  // a.dll is already current, the old entry is gone and the missing script adds nothing, which
  // leaves b.dll and t.exe.
  ASSERT_EQ(files.size(), 2u);
  std::vector<std::string> locals{files[0].LocalFile, files[1].LocalFile};
  // Sorted because the order in which the check lists the files is not part of what is tested.
  std::sort(locals.begin(), locals.end());
  EXPECT_EQ(locals, (std::vector<std::string>{install + "b.dll", install + "t.exe"}));
  for (const TUpdateFile& f : files) EXPECT_EQ(f.Status, TUpdateFileStatus::fsCheck_NeedsUpdate);
  // A script that cannot be found is only logged: the other modules are still checked and the run
  // ends with OnDone.
  EXPECT_NE(ServiceLog().find("\tLoadFromFile UpdateScript failed: " + (temp.Root / "scripts" / "missing.xml").string()),
            std::string::npos);
  EXPECT_NE(ServiceLog().find("\tThread terminated: Success"), std::string::npos);
}

TEST_F(FileCheckFixture, NothingToDownloadEndsDoneWithEmptyList) {
  WriteAll(fs::path(install) / "a.dll", "current");
  AddModule("Base", WriteScript("base", {{"a.dll", "current"}}));
  files.push_back(TUpdateFile::Create("old", "old", "old", TUpdateFileStatus::fsNA));
  ASSERT_TRUE(manager.CheckFiles());
  ASSERT_TRUE(WaitForEnd());
  // Nothing to update is a normal end, told from a failure by OnDone and from a pending update by
  // the empty list.
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(files.empty());
}

TEST_F(FileCheckFixture, CancelEndsWithoutAnyEvent) {
  std::vector<std::pair<std::string, std::string>> many;
  for (int i = 0; i < 300; ++i) {
    const std::string name = "f" + std::to_string(i) + ".dll";
    WriteAll(fs::path(install) / name, std::string(4096, 'a'));
    // Both contents are 4096 bytes long, so size cannot tell them apart and the checksum has to be
    // taken. With 300 such files the worker has work left when Cancel arrives.
    many.emplace_back(name, std::string(4096, 'b'));
  }
  AddModule("Base", WriteScript("base", many));
  ASSERT_TRUE(manager.CheckFiles());
  manager.Cancel();
  EXPECT_FALSE(manager.Busy());
  // The condition is never true, so the loop runs for the full 100 ms. An event posted before the
  // cancel would be delivered in that time and counted.
  loop.RunUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(done + errors, 0);
  EXPECT_TRUE(files.empty());
}

TEST_F(FileCheckFixture, MalformedScriptFailsTheCheck) {
  WriteAll(temp.Root / "scripts" / "bad.xml", "<STRUCT><STRUCTUREITEM><Name>x</Name></STRUCT>");
  AddModule("Bad", (temp.Root / "scripts" / "bad.xml").string());
  // A malformed script raises in the caller, before any worker's end could reach the handlers; a
  // missing script is logged and a rejected one makes CheckFiles return false.
  EXPECT_THROW(manager.CheckFiles(), EUpdateScriptError);
  EXPECT_FALSE(manager.Busy());
  // The module still names this file, so the next call reads the new text. This time the XML is
  // well formed, but Size holds 1e3 instead of plain digits.
  WriteAll(temp.Root / "scripts" / "bad.xml",
           "<STRUCT><STRUCTUREITEM><Dir><Items><STRUCTITEM><Name>a</Name><FileInfo><Size>1e3</Size></FileInfo>"
           "</STRUCTITEM></Items></Dir></STRUCTUREITEM></STRUCT>");
  EXPECT_THROW(manager.CheckFiles(), EUpdateScriptError);
}

TEST_F(FileCheckFixture, HostileFeedsLeaveTheTreeUnchanged) {
  WriteAll(fs::path(install) / "a.dll", "installed");
  WriteAll(temp.Root / "outside" / "secret", "secret");
  // The link is made before the snapshots, so it belongs to the state that must survive.
  fs::create_directory_symlink(temp.Root / "outside", fs::path(install) / "plug");
  const auto before = SnapshotTree(temp.Root / "install");
  const auto outsideBefore = SnapshotTree(temp.Root / "outside");
  // The head leaves Items open and the tail closes it, so each case supplies only its own item.
  // The Windows folder case writes its own head for the other SpecialDir but shares the tail.
  const std::string xmlHead =
      "<STRUCT><STRUCTUREITEM><Name>Main</Name><SpecialDir>[InstallDir]</SpecialDir><Dir><Items>";
  const std::string xmlTail = "</Items></Dir></STRUCTUREITEM></STRUCT>";
  const std::string file = "<FileInfo><PName>a.z</PName><Size>1</Size><CompareMode>fcmAlways</CompareMode></FileInfo>";
  struct Case {
    const char* what;
    std::string xml;
    bool raises;  // rejected while merging (false) or while reducing (raises in the worker: OnError)
  } cases[] = {
      {"dot-dot", xmlHead + "<STRUCTITEM><Name>..</Name>" + file + "</STRUCTITEM>" + xmlTail, false},
      {"slash in Name", xmlHead + "<STRUCTITEM><Name>../a.dll</Name>" + file + "</STRUCTITEM>" + xmlTail, false},
      {"absolute PName",
       xmlHead + "<STRUCTITEM><Name>a.dll</Name><FileInfo><PName>/etc/passwd</PName></FileInfo></STRUCTITEM>" + xmlTail,
       false},
      {"Windows folder",
       "<STRUCT><STRUCTUREITEM><Name>Main</Name><SpecialDir>[WinDir]</SpecialDir><Dir><Items><STRUCTITEM><Name>a.dll"
       "</Name>" + file + "</STRUCTITEM>" + xmlTail,
       false},
      {"symlink out of a sync folder",
       xmlHead + "<STRUCTITEM><Name>plug</Name><IsDirectory>True</IsDirectory><Dir><Sync>True</Sync><Items>"
                 "<STRUCTITEM><Name>secret</Name>" + file + "</STRUCTITEM></Items></Dir></STRUCTITEM>" + xmlTail,
       true},
  };
  for (const Case& c : cases) {
    // Each case gets its own collection, list and manager, so no module, entry or event count
    // carries over to the next. Only the loop and the checksum object are shared.
    TProgramCollection p;
    p.SetMainUrl("https://update.korvant.example/update/release/channels/stable/");
    p.SetCrc(&crc);
    TUpdateFileList list;
    TFileManager m(list, p, loop);
    int ended = 0, failed = 0;
    m.SetOnDone([&](TFileManager&) { ++ended; });
    m.SetOnError([&](TFileManager&) { ++failed; });
    WriteAll(temp.Root / "scripts" / "hostile.xml", c.xml);
    TProgramItem* module = p.Add();
    module->Name = "Hostile";
    module->FileName = (temp.Root / "scripts" / "hostile.xml").string();
    if (!c.raises) {
      // Rejected while merging, the check never starts, so there is no end to wait for.
      EXPECT_FALSE(m.CheckFiles()) << c.what;
    } else {
      ASSERT_TRUE(m.CheckFiles()) << c.what;
      ASSERT_TRUE(loop.RunUntil([&] { return ended + failed > 0; }, std::chrono::seconds(120)));
      EXPECT_EQ(failed, 1) << c.what;
    }
    EXPECT_TRUE(list.empty()) << c.what;
    // Nothing below the installation changed; the download folder may have been prepared.
    // (An item's Url is no part of a script's text; foreign hosts are refused by CheckScript.)
    auto after = SnapshotTree(temp.Root / "install");
    // Only the later snapshot is filtered, so the first must hold no path starting with
    // install/Update; a test file put there beforehand would make the comparison fail.
    std::erase_if(after, [](const auto& e) { return e.first.find("/install/Update") != std::string::npos; });
    EXPECT_EQ(after, before) << c.what;
    // The installation's snapshot stops at the link, so a change to the file behind it shows only
    // here.
    EXPECT_EQ(SnapshotTree(temp.Root / "outside"), outsideBefore) << c.what;
  }
  EXPECT_NE(ServiceLog().find("\tScript rejected: module Hostile, entry "), std::string::npos);
}

TEST(ServiceLoop, PostedCallsAndTimersRunOnTheLoopThread) {
  TServiceEventLoop loop;
  std::vector<int> order;
  std::thread poster([&] { loop.Post([&] { order.push_back(1); }); });
  // The posting thread has ended before the loop first runs, so the call must wait in the queue,
  // and order is touched by one thread at a time.
  poster.join();
  int ticks = 0;
  const std::uint32_t timer = loop.SetTimer(1, [&] { ++ticks; });
  // Waiting for a second tick shows that the timer repeats and does not fire just once.
  EXPECT_TRUE(loop.RunUntil([&] { return ticks >= 2; }, std::chrono::seconds(10)));
  loop.KillTimer(timer);
  EXPECT_EQ(order, std::vector<int>{1});
  // Posted before Run because Run blocks this thread; a call placed after it could not end it.
  loop.Post([&] { loop.Terminate(); });
  loop.Run();  // returns once the posted call asked it to
}

}  // namespace
}  // namespace korvant
