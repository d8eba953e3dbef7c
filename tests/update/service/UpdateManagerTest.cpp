// The update manager on a generated feed, with a download manager that copies from the feed
// folder: the whole run from the channel manifest to the installed files and the registry
// records, the channel and module selection, the retries of an incomplete download, and the
// client's replacement after the client closed.

#include <gtest/gtest.h>

#include <thread>

#include "FeedFixture.h"
#include "ServiceTestSupport.h"
#include "update/common/UpdateClock.h"
#include "update/service/UpdateManager.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Taken from this source's own path, so the tests need the source tree at run time whatever the
// working directory is. The comparisons after an install read the same files the feed was packed
// from.
const fs::path cManagerFeedSource = fs::path(__FILE__).parent_path() / "feed-source";
// Download cuts this many characters off each RemoteURL without comparing them, so the addresses
// the manager builds must begin with exactly this root, including its last slash.
constexpr const char* cFeedRootUrl = "https://update.korvant.example/update/release/channels/";

// Fetches by copying the feed folder's file behind each address; a missing one fails the run
// with ueNotFound. The end arrives on the loop, unless cancelled first.
class TFeedDownloadManager : public IDownloadManager {
 public:
  // The file list and the loop are held by reference and must outlive this object. The feed path
  // and aDrop are its own copies, and an empty aDrop means that each file is copied whole.
  TFeedDownloadManager(TUpdateFileList& aFiles, TServiceEventLoop& aLoop, fs::path aFeed,
                       std::function<bool(const std::string&)> aDrop)
      : fFiles(aFiles), fLoop(aLoop), fFeed(std::move(aFeed)), fDrop(std::move(aDrop)) {}
  ~TFeedDownloadManager() override { *fAlive = false; }

  // All copying happens here, inside the call and under the list's lock; only the end is reported
  // later. Entries with a status other than fsCheck_NeedsUpdate are passed over, so a download
  // started again doesn't fetch completed files twice.
  void Download(std::int64_t, TJobType aJobType, const std::string&, const std::string&) override {
    fJobType = aJobType;
    std::string missing;
    {
      std::lock_guard lock(fFiles.Monitor());
      for (TUpdateFile& f : fFiles) {
        if (f.Status != TUpdateFileStatus::fsCheck_NeedsUpdate) continue;
        // Turns the address into a path below the feed folder: the root followed by "a/b.z?x=1"
        // gives "a/b.z". Without a question mark, find returns npos and the whole rest is kept.
        std::string rel = f.RemoteURL.substr(std::string(cFeedRootUrl).size());
        rel = rel.substr(0, rel.find('?'));
        const fs::path source = fFeed / rel;
        if (!fs::exists(source)) {
          // The loop goes on with the remaining files, and a later missing one overwrites this, so
          // the error carries the last missing address.
          missing = f.RemoteURL;
          f.Status = TUpdateFileStatus::fsDownload_Error;
          continue;
        }
        // The copy doesn't create folders itself, so the target's parent has to exist first.
        fs::create_directories(fs::path(f.TempFile).parent_path());
        if (fDrop && fDrop(f.TempFile)) {
          // A transfer that ends short: the packed file is incomplete.
          WriteAll(f.TempFile, ReadAll(source).substr(0, cPackedHeaderSize + 2));
        } else {
          fs::copy_file(source, f.TempFile, fs::copy_options::overwrite_existing);
        }
        // Also set after a shortened copy: the transfer counts as complete, and the shortfall can
        // only be noticed later from the packed file itself.
        f.Status = TUpdateFileStatus::fsDownload_Complete;
      }
    }
    // Posted once the list's lock is released, so the handlers run from the loop and not inside
    // Download. The flag is captured as a shared pointer of its own, because this callback can run
    // after the object is gone; it must be tested before any member is touched.
    fLoop.Post([this, alive = fAlive, missing] {
      if (!*alive) return;
      if (missing.empty()) {
        // The handler is called through a local copy, which stays intact even if the handler
        // replaces fOnDone while it runs.
        if (auto e = fOnDone) e(*this);
      } else if (auto e = fOnError) {
        e(TUpdateError::ueNotFound, missing);
      }
    });
  }
  void ResumePreviousDownload(bool& aPreviousJob, bool& aJobResumed) override { aPreviousJob = aJobResumed = false; }
  // The three cancels do the same here: they silence a posted end and leave the copied files where
  // they are. Nothing sets the flag back to true, so a cancelled instance reports no end for a
  // later Download either.
  void Cancel_User() override { *fAlive = false; }
  void Cancel_KeepFiles() override { *fAlive = false; }
  void Cancel_Shutdown() override { *fAlive = false; }
  bool Foreground() const override { return fForeground; }
  void SetForeground(bool aValue) override { fForeground = aValue; }
  TJobType JobType() const override { return fJobType; }
  std::int32_t FilesDone() const override { return 0; }
  std::int32_t FilesTotal() const override { return 0; }
  std::int64_t BytesDone() const override { return 0; }
  std::int64_t BytesTotal() const override { return 0; }
  void SetOnDone(TNotifyEvent aEvent) override { fOnDone = std::move(aEvent); }
  void SetOnError(TOnUpdateError aEvent) override { fOnError = std::move(aEvent); }

 private:
  TUpdateFileList& fFiles;
  TServiceEventLoop& fLoop;
  fs::path fFeed;
  std::function<bool(const std::string&)> fDrop;
  // Shared with the posted callbacks; false once the object was cancelled or destroyed.
  std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
  TJobType fJobType = TJobType::jtUnknown;
  bool fForeground = false;
  TNotifyEvent fOnDone;
  TOnUpdateError fOnError;
};

class ManagerFixture : public ServiceFixture {
 protected:
  ManagerFixture() {
    install = UpdateConfig().Paths().InstallDir;
    download = UpdateConfig().Paths().UpdateDownloadDir;
    fs::create_directories(install);
    feed.Feed = temp.Root / "feed";
  }
  // WriteModule has to come first, since it leaves the meta.json that is loaded here. aEdit runs
  // after the default values are set and can therefore override them. A failed ASSERT_TRUE ends
  // only this helper, not the test that called it.
  void WriteFeed(const std::function<void(TUpdateMetaManifest&)>& aEdit = {}) {
    feed.WriteModule("Base", cManagerFeedSource);
    TUpdateMetaManifest meta;
    ASSERT_TRUE(meta.LoadFromFile(feed.Feed / "meta.json"));
    TUpdateChannel* channel = meta.Channels().Items(0);
    // CheckDownloadInstallAndRecords expects this version and timestamp in the configuration after
    // the install.
    channel->Version = TFileVersion::Create(2, 0, 0, 7);
    channel->Timestamp = "2026-12-01";
    channel->EulaVersion = 3;
    if (aEdit) aEdit(meta);
    meta.SaveToFile(feed.Feed / "meta.json");
  }
  // Builds a manager whose events are appended to the list as short texts, in the order they
  // arrive. The factory copies drop at the moment it is called, so a test that shortens files sets
  // drop before it makes the manager.
  std::unique_ptr<TUpdateManager> MakeManager() {
    auto m = std::make_unique<TUpdateManager>(loop, [this](TUpdateFileList& aFiles, TServiceEventLoop& aLoop) {
      return std::make_unique<TFeedDownloadManager>(aFiles, aLoop, feed.Feed, drop);
    });
    m->SetOnFileCheck_Done([this](bool e, bool d, bool i) { events.push_back(Format3("check", e, d, i)); });
    m->SetOnDownload_Done([this](bool e, bool i, bool again) { events.push_back(Format3("download", e, i, again)); });
    m->SetOnInstall_Done([this](bool e) { events.push_back(std::string("install ") + (e ? "error" : "ok")); });
    m->SetOnError([this](TUpdateError t, const std::string&) { events.push_back("error " + std::string(EnumToName(t))); });
    m->SetOnClientNeedsUpdate([this](const std::string& p) { events.push_back("client " + fs::path(p).filename().string()); });
    return m;
  }
  // Writes the flags as digits in argument order: "download" with false, true, false gives
  // "download 010".
  static std::string Format3(const char* aName, bool a, bool b, bool c) {
    return std::string(aName) + " " + (a ? "1" : "0") + (b ? "1" : "0") + (c ? "1" : "0");
  }
  // aEvents counts everything recorded since events was last cleared, not just new entries, so
  // check, download and install in a row wait for 1, 2 and 3. The count alone wouldn't do: while a
  // client waits to be replaced, the manager is still busy after its last event.
  bool WaitIdle(TUpdateManager& aManager, std::size_t aEvents) {
    return loop.RunUntil([&] { return !aManager.IsBusy() && events.size() >= aEvents; }, std::chrono::seconds(120));
  }

  std::string install;
  std::string download;
  TFeedFixture feed;
  // The managers are locals of the tests, so they are destroyed before this loop.
  TServiceEventLoop loop;
  std::function<bool(const std::string&)> drop;
  std::vector<std::string> events;
};

TEST_F(ManagerFixture, CheckDownloadInstallAndRecords) {
  WriteFeed();
  UpdateConfig().SetUpdateVersion(TFileVersion::Create(1, 0, 0, 0));
  UpdateConfig().SetUpdateChannelSwitchPending(true);
  auto manager = MakeManager();
  ASSERT_TRUE(manager->FileCheck_Start());
  EXPECT_FALSE(manager->FileCheck_Start());
  ASSERT_TRUE(WaitIdle(*manager, 1));
  EXPECT_EQ(events, (std::vector<std::string>{"check 011"})) << ServiceLog();
  EXPECT_TRUE(manager->State().CanDownload());
  EXPECT_TRUE(manager->State().FileCheck().IsFinished());
  EXPECT_GT(UpdateConfig().LastUpdateCheck().Value, 0);

  ASSERT_TRUE(manager->Download_Start());
  ASSERT_TRUE(WaitIdle(*manager, 2));
  EXPECT_EQ(events.back(), "download 010");
  // Once the files are fetched, a second download is refused.
  EXPECT_FALSE(manager->Download_Start());

  ASSERT_TRUE(manager->Install_Start());
  ASSERT_TRUE(WaitIdle(*manager, 3));
  EXPECT_EQ(events.back(), "install ok");
  // The main item stands for the installation folder.
  EXPECT_EQ(ReadAll(fs::path(install) / "readme.txt"), ReadAll(cManagerFeedSource / "Main/readme.txt"));
  EXPECT_EQ(ReadAll(fs::path(install) / "bin/tool.cfg"), ReadAll(cManagerFeedSource / "Main/bin/tool.cfg"));
  EXPECT_EQ(UpdateConfig().UpdateVersion(), TFileVersion::Create(2, 0, 0, 7));
  EXPECT_EQ(UpdateConfig().UpdateVersionPrev(), TFileVersion::Create(1, 0, 0, 0));
  EXPECT_EQ(UpdateConfig().UpdateTimestamp(), "2026-12-01");
  EXPECT_GT(UpdateConfig().LastUpdateInstall().Value, 0);
  EXPECT_FALSE(UpdateConfig().UpdateChannelSwitchPending());
  EXPECT_FALSE(fs::exists(download));
  manager.reset();
  // The state is saved when the manager goes.
  TUpdateState saved;
  TUpdateState::Load(saved);
  EXPECT_TRUE(saved.Install().IsFinished());
  // Compared for equality, so one additional permission bit for group or others fails the test.
  EXPECT_EQ(fs::status(UpdateConfig().Paths().UpdateConfigDir + "update.state.json").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);

  // Once installed, a new check finds nothing: the download folder goes, the check is recorded.
  UpdateConfig().SetLastUpdateCheck(TDateTime{});
  events.clear();
  manager = MakeManager();
  ASSERT_TRUE(manager->FileCheck_Start());
  ASSERT_TRUE(WaitIdle(*manager, 1));
  EXPECT_EQ(events, (std::vector<std::string>{"check 000"}));
  EXPECT_FALSE(fs::exists(download));
  EXPECT_GT(UpdateConfig().LastUpdateCheck().Value, 0);
}

// What the channel manifest selects, and the check's end.
TEST_F(ManagerFixture, ChannelAndModuleSelection) {
  struct TCase {
    const char* Name;
    std::function<void(TUpdateMetaManifest&)> Edit;
    // Events in order; their number is also what WaitIdle waits for.
    std::vector<std::string> Expected;
    const char* LogLine;
  } cases[] = {
      {"all modules skipped",
       [](TUpdateMetaManifest& m) { m.Channels().Items(0)->Modules().Items(0)->Typ = "optional"; },
       {"check 100", "error ueMetaManifestError"}, "\tSkipping Module: "},
      {"duplicate manifest",
       [](TUpdateMetaManifest& m) {
         TUpdateModule* copy = m.Channels().Items(0)->Modules().New();
         copy->Name = "Again";
         // Differs from the Base module's script name only in case, so the duplicate has to be
         // found without regard to case. The check then ends as it does for one module.
         copy->ManifestFile = "BASE.zml";
       },
       {"check 011"}, "\tSkipping Module Duplicate: "},
      {"no channel", [](TUpdateMetaManifest& m) { m.Channels().Clear(); }, {"check 100", "error ueMetaManifestError"},
       "\tError No Channel"},
      {"script missing", [](TUpdateMetaManifest& m) { m.Channels().Items(0)->SubPath = "elsewhere/"; },
       {"check 100", "error ueNotFound"}, "FileCheck_DownloadError: Download (Error)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Removes the manifest edited by the previous case, so each case starts from a fresh feed.
    fs::remove_all(feed.Feed);
    events.clear();
    WriteFeed(c.Edit);
    auto manager = MakeManager();
    ASSERT_TRUE(manager->FileCheck_Start());
    ASSERT_TRUE(WaitIdle(*manager, c.Expected.size()));
    EXPECT_EQ(events, c.Expected);
    // Nothing here clears the log between cases, so each LogLine must be a text that the earlier
    // cases don't write. "Skipping Module: " is not part of "Skipping Module Duplicate: ".
    EXPECT_NE(ServiceLog().find(c.LogLine), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::path(install) / "readme.txt"));
  }
}

// A channel without a sub-folder takes the module scripts from directly under the feed.
TEST_F(ManagerFixture, EmptySubpathReadsScriptsFromTheFeed) {
  WriteFeed([](TUpdateMetaManifest& m) { m.Channels().Items(0)->SubPath = ""; });
  fs::copy_file(feed.ChannelDir() / "Base.zml", feed.Feed / "Base.zml");
  // With the script gone from the channel's folder, a check that still looked there would end with
  // ueNotFound.
  fs::remove(feed.ChannelDir() / "Base.zml");
  auto manager = MakeManager();
  ASSERT_TRUE(manager->FileCheck_Start());
  ASSERT_TRUE(WaitIdle(*manager, 1));
  // Only the first digit matters here: "check 0" is seven characters long and means that the check
  // ended without an error.
  EXPECT_EQ(events.front().substr(0, 7), "check 0");
}

// Downloads that end with packed files incomplete are fetched again through new checks; the
// fourth is an error.
TEST_F(ManagerFixture, IncompleteDownloadsAreRetriedThreeTimes) {
  WriteFeed();
  // Matches the temporary file's path and holds for every round, so the same file comes out short
  // each time.
  drop = [](const std::string& aFile) { return aFile.ends_with("readme.txt.z"); };
  auto manager = MakeManager();
  std::vector<std::string> downloads;
  for (int round = 0; round < 4; ++round) {
    // The manager is kept across the rounds; only the events are cleared, so the counts 1 and 2
    // fit each round.
    events.clear();
    ASSERT_TRUE(manager->FileCheck_Start());
    ASSERT_TRUE(WaitIdle(*manager, 1));
    ASSERT_TRUE(manager->Download_Start());
    ASSERT_TRUE(WaitIdle(*manager, 2));
    downloads.push_back(events.back());
  }
  // The last digit asks for another try. Three rounds set it without an error; the fourth sets the
  // error digit instead.
  EXPECT_EQ(downloads, (std::vector<std::string>{"download 001", "download 001", "download 001", "download 100"}));
  EXPECT_NE(ServiceLog().find("\tToo many DownloadRetries"), std::string::npos);
  EXPECT_NE(ServiceLog().find("\tError: STG_E_INCOMPLETE, "), std::string::npos);
}

// New proxy settings during a module download: the download starts again under them, keeping
// what it fetched, and ends as a download; during a check the check ends without an event.
TEST_F(ManagerFixture, ProxySettingsDuringWork) {
  WriteFeed();
  auto manager = MakeManager();
  ASSERT_TRUE(manager->FileCheck_Start());
  // The loop hasn't run since FileCheck_Start, so the check's end can't have been delivered yet.
  manager->UpdateProxySettings(TProxySettings{});
  EXPECT_FALSE(manager->IsBusy());
  // The condition is never true, so the loop runs for the full 200 milliseconds and a stray end
  // would get its chance to show up.
  loop.RunUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(fs::exists(UpdateConfig().Paths().UpdateConfigDir + "update.proxy.json"));

  ASSERT_TRUE(manager->FileCheck_Start());
  ASSERT_TRUE(WaitIdle(*manager, 1));
  ASSERT_TRUE(manager->Download_Start());
  manager->UpdateProxySettings(TProxySettings{});
  EXPECT_TRUE(manager->IsBusy());
  ASSERT_TRUE(WaitIdle(*manager, 2));
  // A single download event: the interrupted attempt adds none of its own.
  EXPECT_EQ(events, (std::vector<std::string>{"check 011", "download 010"}));
}

TEST_F(ManagerFixture, StartsRefusedWithoutTheirFlags) {
  auto manager = MakeManager();
  EXPECT_FALSE(manager->Download_Start());
  EXPECT_FALSE(manager->Install_Start());
  const std::string log = ServiceLog();
  EXPECT_NE(log.find("TUpdateManager.Download_Start: fState.CanDownload = false"), std::string::npos);
  EXPECT_NE(log.find("TUpdateManager.Install_Start: fState.CanInstall = false"), std::string::npos);
  // Only a feature request: nothing to download or install, yet the install is accepted.
  WriteFeed();
  // A complete run first, so that the later check finds the installation up to date and the
  // feature request is the only thing left to do.
  ASSERT_TRUE(manager->FileCheck_Start());
  ASSERT_TRUE(WaitIdle(*manager, 1));
  ASSERT_TRUE(manager->Download_Start());
  ASSERT_TRUE(WaitIdle(*manager, 2));
  ASSERT_TRUE(manager->Install_Start());
  ASSERT_TRUE(WaitIdle(*manager, 3));
  events.clear();
  TFeatureList request;
  request.New()->Name = "Extra";
  request.SaveToFile(UpdateConfig().File_FeaturesToAdd());
  ASSERT_TRUE(manager->FileCheck_Start());
  ASSERT_TRUE(WaitIdle(*manager, 1));
  // All three digits are 0, yet Install_Start is accepted below because of the request file, which
  // the install then removes.
  EXPECT_EQ(events, (std::vector<std::string>{"check 000"}));
  EXPECT_TRUE(manager->Install_Start());
  ASSERT_TRUE(WaitIdle(*manager, 2));
  EXPECT_FALSE(fs::exists(UpdateConfig().File_FeaturesToAdd()));
}

// An installation that brings a new client: the install's end comes first, then the client is
// told, and its program is replaced only after it has closed.
TEST_F(ManagerFixture, ClientReplacedAfterItClosed) {
  const fs::path clientSource = temp.Root / "client-tree";
  const std::string clientName = UpdateConfig().FileName_UpdateClient();
  // The sleep time differs from the old client's, which lets the final comparison tell the two
  // programs apart. Files below Main go to the installation folder, so this one goes to Update
  // inside it.
  WriteAll(clientSource / "Main/Update" / clientName, "#!/bin/sh\nsleep 1.5\n");
  fs::permissions(clientSource / "Main/Update" / clientName, fs::perms(0755));
  feed.WriteModule("Client", clientSource);
  // The running old client.
  const std::string client = UpdateConfig().File_UpdateClient();
  WriteAll(client, "#!/bin/sh\nsleep 2\n");
  fs::permissions(client, fs::perms(0755));
  // The old client sleeps for 2 seconds so that it is still running when the install ends and the
  // busy checks are made.
  const int pid = TUpdateUtils::SpawnDetached({"/bin/sh", client});
  ASSERT_GT(pid, 0);
  auto manager = MakeManager();
  ASSERT_TRUE(manager->FileCheck_Start());
  ASSERT_TRUE(WaitIdle(*manager, 1));
  ASSERT_TRUE(manager->Download_Start());
  ASSERT_TRUE(WaitIdle(*manager, 2));
  ASSERT_TRUE(manager->Install_Start());
  // Waits for the events only. WaitIdle would return after the client had closed, too late to see
  // the manager busy.
  ASSERT_TRUE(loop.RunUntil([&] { return events.size() >= 4; }, std::chrono::seconds(120))) << ::testing::PrintToString(events);
  EXPECT_EQ(events[2], "install ok");
  EXPECT_EQ(events[3], "client " + clientName);
  // Still busy while the client runs.
  EXPECT_TRUE(manager->IsBusy());
  EXPECT_FALSE(manager->FileCheck_Start());
  ASSERT_TRUE(WaitIdle(*manager, 4));
  EXPECT_EQ(ReadAll(client), "#!/bin/sh\nsleep 1.5\n");
  EXPECT_NE(ServiceLog().find("\tCopyFile Success"), std::string::npos);
  // The old program's copy must not remain after a successful replacement.
  EXPECT_FALSE(fs::exists(client + ".previous"));
}

}  // namespace
}  // namespace korvant
