// The installation worker on a fixture installation: files swapped in and verified, a failing
// file that rolls the whole run back, the service's and client's executables left for the
// self-update, a journal left by a killed run, and the confinement of setup actions.

#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "update/common/CalcStreamCRC.h"
#include "update/service/InstallJournal.h"
#include "update/service/InstallManager.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

class InstallFixture : public ServiceFixture {
 protected:
  InstallFixture() {
    install = UpdateConfig().Paths().InstallDir;
    download = UpdateConfig().Paths().UpdateDownloadDir;
    fs::create_directories(install);
    programs.SetCrc(&crc);
    programs.SetZip(&zip);
    main = programs.MergedItems().AddMain();
    main->Name = "Main";
    main->SpecialDir = "[InstallDir]";
    manager.SetOnDone([this](TInstallManager&) { ++done; });
    manager.SetOnError([this](TInstallManager&) { ++errors; });
  }
  // A file to install: its packed download and its script entry (size and checksum of aContent
  // unless aScriptContent says what the script claims).
  TStructItem* AddFile(const std::string& aRelative, const std::string& aContent,
                       std::optional<std::string> aScriptContent = std::nullopt) {
    const fs::path source = temp.Root / "src" / aRelative;
    WriteAll(source, aContent);
    const fs::path packed = fs::path(download) / (aRelative + ".z");
    PackFixtureFile(source, packed);
    TStructItem* item = main->Dir()->Items().Add();
    item->Name = aRelative;
    item->Url = "https://feed/" + aRelative;
    const std::string& claimed = aScriptContent ? *aScriptContent : aContent;
    item->FileInfo()->Size = static_cast<std::int32_t>(claimed.size());
    item->FileInfo()->CRC = static_cast<std::int32_t>(TCalcStreamCRC::Of(claimed));
    auto inst = std::make_unique<TInstallInfo>();
    inst->Target = install + aRelative;
    inst->SourceFile = packed.string();
    item->SetInst(std::move(inst));
    return item;
  }
  bool Run() {
    EXPECT_TRUE(programs.CollectFiles());
    manager.Install();
    return loop.RunUntil([&] { return done + errors > 0; }, std::chrono::seconds(120));
  }
  std::string Installed(const std::string& aRelative) const { return ReadAll(fs::path(install) / aRelative); }

  std::string install;
  std::string download;
  TCalcStreamCRC crc;
  TZlibHandler zip;
  TProgramCollection programs;
  TMainStructItem* main = nullptr;
  TUpdateFileList files;
  TServiceEventLoop loop;
  TInstallManager manager{files, programs, loop};
  int done = 0;
  int errors = 0;
};

TEST_F(InstallFixture, InstallsVerifiesAndClearsDownloadsAndBackups) {
  WriteAll(fs::path(install) / "a.dll", "old a");
  AddFile("a.dll", "new a");
  AddFile("sub/b.dll", "new b");
  ASSERT_TRUE(Run());
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(manager.Success());
  EXPECT_EQ(Installed("a.dll"), "new a");
  EXPECT_EQ(Installed("sub/b.dll"), "new b");
  ASSERT_EQ(files.size(), 2u);
  for (const TUpdateFile& f : files) EXPECT_EQ(f.Status, TUpdateFileStatus::fsInstall_Complete) << f.LocalFile;
  EXPECT_FALSE(fs::exists(download));
  EXPECT_FALSE(fs::exists(TInstallJournal::DefaultBackupDir()));
  EXPECT_NE(ServiceLog().find("\tDLCSInstall: Success"), std::string::npos);
}

// A failing file undoes the files already swapped in: the old installation stays whole, and
// the downloads stay for another attempt.
TEST_F(InstallFixture, FailingFileRollsBackTheRun) {
  struct TCase {
    const char* Name;
    std::function<void(TStructItem*)> Spoil;
    TUpdateFileStatus Status;
    const char* LogLine;
  } cases[] = {
      {"missing download", [](TStructItem* i) { fs::remove(i->Inst()->SourceFile); }, TUpdateFileStatus::fsInstall_Error,
       "\tInstallDownload Error: STG_E_FILENOTFOUND, "},
      {"damaged download", [](TStructItem* i) { WriteAll(i->Inst()->SourceFile, std::string(400, 'x')); },
       TUpdateFileStatus::fsInstall_ErrorUncompress, "\tInstallDownload Error: STG_E_ACCESSDENIED, "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    main->Dir()->Items().Clear();
    files.clear();
    done = errors = 0;
    WriteAll(fs::path(install) / "a.dll", "old a");
    fs::remove(fs::path(install) / "c.dll");
    AddFile("a.dll", "new a");
    c.Spoil(AddFile("b.dll", "new b"));
    AddFile("c.dll", "new c");
    ASSERT_TRUE(Run());
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(manager.Success());
    EXPECT_EQ(Installed("a.dll"), "old a");
    EXPECT_FALSE(fs::exists(fs::path(install) / "b.dll"));
    EXPECT_FALSE(fs::exists(fs::path(install) / "c.dll"));
    ASSERT_EQ(files.size(), 3u);
    // Items are collected last first.
    std::map<std::string, TUpdateFileStatus> status;
    for (const TUpdateFile& f : files) status[fs::path(f.TempFile).filename().string()] = f.Status;
    EXPECT_EQ(status["b.dll.z"], c.Status);
    EXPECT_EQ(status["a.dll.z"], TUpdateFileStatus::fsInstall_Error);
    EXPECT_EQ(status["c.dll.z"], TUpdateFileStatus::fsInstall_Error);
    EXPECT_NE(ServiceLog().find(c.LogLine + install + "b.dll"), std::string::npos);
    EXPECT_NE(ServiceLog().find("\tDLCSInstall: Failure"), std::string::npos);
    EXPECT_TRUE(fs::exists(fs::path(download) / "a.dll.z"));
    EXPECT_FALSE(fs::exists(TInstallJournal::DefaultBackupDir() + "install.journal"));
  }
}

TEST_F(InstallFixture, FileThatDiffersFromItsScriptEntryRollsBack) {
  WriteAll(fs::path(install) / "a.dll", "old a");
  AddFile("a.dll", "new a", "other content");
  ASSERT_TRUE(Run());
  EXPECT_FALSE(manager.Success());
  EXPECT_EQ(Installed("a.dll"), "old a");
  EXPECT_NE(ServiceLog().find("\tVerify Error: " + install + "a.dll"), std::string::npos);
  EXPECT_NE(ServiceLog().find("\tRolled back: " + install + "a.dll"), std::string::npos);
}

TEST_F(InstallFixture, OwnExecutablesAreLeftForTheSelfUpdate) {
  // The running service is <install>/bin/KORVANT.Plinthos below the fixture root; the client
  // is the configuration's.
  const std::string service = CurrentPlatformFolders().ExecutableFile.string();
  const std::string client = UpdateConfig().File_UpdateClient();
  TStructItem* s = AddFile("bin/KORVANT.Plinthos", "service");
  TStructItem* c = AddFile("Update/KORVANT.Update", "client");
  s->Inst()->Target = service;
  // Letter case does not matter.
  c->Inst()->Target = install + "UPDATE/korvant.update";
  ASSERT_TRUE(Run());
  EXPECT_TRUE(manager.Success());
  EXPECT_TRUE(files.empty());
  const TInstallMetaData& meta = manager.InstallMetaData();
  EXPECT_TRUE(meta.ServiceNeedsUpdate);
  EXPECT_TRUE(meta.ClientNeedsUpdate);
  EXPECT_EQ(meta.ServiceDestPath, service);
  EXPECT_EQ(meta.ServiceTempPathPacked, s->Inst()->SourceFile);
  EXPECT_EQ(meta.ClientTempPathPacked, c->Inst()->SourceFile);
  EXPECT_TRUE(fs::exists(s->Inst()->SourceFile));
  EXPECT_TRUE(fs::exists(download));
  (void)client;
}

// A process killed between two swaps leaves a journal; the next run (or start) undoes it.
TEST_F(InstallFixture, JournalOfAKilledRunIsUndone) {
  const fs::path dir = fs::path(install);
  WriteAll(dir / "replaced.dll", "old");
  WriteAll(dir / "removed.dll", "kept");
  WriteAll(dir / "folder/x.txt", "x");
  const std::string backups = TInstallJournal::DefaultBackupDir();
  {
    TInstallJournal journal(backups);
    WriteAll(dir / ".replaced.dll.install", "new");
    WriteAll(dir / ".added.dll.install", "added");
    ASSERT_TRUE(journal.Replace((dir / ".replaced.dll.install").string(), (dir / "replaced.dll").string()));
    ASSERT_TRUE(journal.Replace((dir / ".added.dll.install").string(), (dir / "added.dll").string()));
    ASSERT_TRUE(journal.Remove((dir / "removed.dll").string()));
    ASSERT_TRUE(journal.Remove((dir / "folder").string()));
    // The next file is being unpacked: the unpacker's own file beside its staged name is half
    // written (a name of the unpacker's pattern with another length is not its file).
    ASSERT_TRUE(journal.Stage((dir / ".next.dll.install").string()));
    WriteAll(dir / "..next.dll.install.Ab12Cd", "half");
    WriteAll(dir / "..next.dll.install.notes", "not the unpacker's");
    // The process dies here: no commit, no rollback.
  }
  EXPECT_EQ(ReadAll(dir / "replaced.dll"), "new");
  TInstallJournal next(backups);
  EXPECT_TRUE(next.RecoverPending());
  EXPECT_EQ(ReadAll(dir / "replaced.dll"), "old");
  EXPECT_EQ(ReadAll(dir / "removed.dll"), "kept");
  EXPECT_EQ(ReadAll(dir / "folder/x.txt"), "x");
  EXPECT_FALSE(fs::exists(dir / "added.dll"));
  EXPECT_FALSE(fs::exists(dir / "..next.dll.install.Ab12Cd"));
  EXPECT_TRUE(fs::exists(dir / "..next.dll.install.notes"));
  EXPECT_FALSE(fs::exists(backups));
  EXPECT_FALSE(next.RecoverPending());
}

// Killed after the backup folder was made but before the journal's first line: nothing was
// swapped, the empty folder goes. Killed after the journal went, while the backups were
// deleted: the backups left are a finished run's and go as well.
TEST_F(InstallFixture, BackupFolderWithoutJournalIsCleared) {
  const fs::path backups = TInstallJournal::DefaultBackupDir();
  fs::create_directories(backups);
  EXPECT_FALSE(TInstallJournal(backups.string()).RecoverPending());
  EXPECT_FALSE(fs::exists(backups));

  WriteAll(backups / "1.bak", "an old file");
  WriteAll(backups / "sub" / "2.bak", "another old file");
  EXPECT_FALSE(TInstallJournal(backups.string()).RecoverPending());
  EXPECT_FALSE(fs::exists(backups));
}

TEST_F(InstallFixture, SetupActionsStayInsideTheInstallation) {
  const fs::path dir = fs::path(install);
  const fs::path outside = temp.Root / "outside";
  WriteAll(outside / "keep.txt", "keep");
  fs::create_directories(dir / "links");
  fs::create_directory_symlink(outside, dir / "links" / "out");
  struct TCase {
    TSetupActionType Typ;
    std::string Target;
    bool Result;
    const char* Gone;  // relative to the installation, or nullptr
  } cases[] = {
      {TSetupActionType::None, "", true, nullptr},
      {TSetupActionType::DeleteFile, "", false, nullptr},
      {TSetupActionType::DeleteFile, "plugins/a.dll", true, "plugins/a.dll"},
      {TSetupActionType::DeleteFile, "plugins/missing.dll", true, nullptr},
      {TSetupActionType::DeleteFile, "/", false, nullptr},
      {TSetupActionType::DeleteFile, "../../outside/keep.txt", false, nullptr},
      {TSetupActionType::DeleteFile, (outside / "keep.txt").string(), false, nullptr},
      {TSetupActionType::DeleteFile, "links/out/keep.txt", false, nullptr},
      {TSetupActionType::DeleteFolder, "..", false, nullptr},
      {TSetupActionType::DeleteFolder, ".", false, nullptr},
      {TSetupActionType::DeleteFolder, "../..", false, nullptr},
      {TSetupActionType::DeleteFolder, "plugins/extra", true, "plugins/extra"},
      {TSetupActionType::DeleteFolder, install + "old/", true, "old"},
      // A link inside is removed itself, never what it points to.
      {TSetupActionType::DeleteFolder, "links/out", true, "links/out"},
      {TSetupActionType::DeleteRegistryValue, "x", false, nullptr},
      {TSetupActionType::DeleteRegistryKey, "x", false, nullptr},
      {TSetupActionType::SetRegistryValue, "x", false, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Target);
    WriteAll(dir / "plugins/a.dll", "a");
    WriteAll(dir / "plugins/extra/e.dll", "e");
    WriteAll(dir / "old/o.dll", "o");
    TSetupAction action;
    action.Typ = c.Typ;
    action.Target = c.Target;
    EXPECT_EQ(TInstallManager::PerformSetupAction(action), c.Result);
    if (c.Gone != nullptr) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(dir / c.Gone)));
    }
    EXPECT_EQ(ReadAll(outside / "keep.txt"), "keep");
    EXPECT_TRUE(fs::exists(dir));
  }
  const std::string log = ServiceLog();
  EXPECT_NE(log.find("\tRefused: target outside the installation folder: /"), std::string::npos);
  EXPECT_NE(log.find("Setup Action SetRegistryValue is not implemented"), std::string::npos);
}

TEST_F(InstallFixture, FeatureFilesRunTheirActionsAndAreDeleted) {
  WriteAll(fs::path(install) / "plugins/a.dll", "a");
  TFeatureList added;
  TFeature* feature = added.New();
  feature->Name = "Plugins";
  TSetupAction* action = feature->SetupActions().New();
  action->Typ = TSetupActionType::DeleteFile;
  action->Target = "plugins/a.dll";
  // Only registry actions: still recorded.
  TFeatureList removed;
  removed.New()->Name = "Registry";
  removed.Items(0)->CleanupActions().New()->Typ = TSetupActionType::SetRegistryValue;
  added.SaveToFile(UpdateConfig().File_FeaturesToAdd());
  removed.SaveToFile(UpdateConfig().File_FeaturesToRemove());
  ASSERT_TRUE(Run());
  EXPECT_TRUE(manager.Success());
  EXPECT_FALSE(fs::exists(fs::path(install) / "plugins/a.dll"));
  EXPECT_FALSE(fs::exists(UpdateConfig().File_FeaturesToAdd()));
  EXPECT_FALSE(fs::exists(UpdateConfig().File_FeaturesToRemove()));
  const std::string log = ServiceLog();
  EXPECT_NE(log.find("\tAdded Plugins"), std::string::npos);
  EXPECT_NE(log.find("\tRemoved Registry"), std::string::npos);
}

}  // namespace
}  // namespace korvant
