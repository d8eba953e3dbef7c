// A whole update through the running daemon: a fake installation tree, a feed served over
// loopback HTTP, and a test node commanding check, download and install over the socket.

#include <gtest/gtest.h>

#include <map>

#include "DaemonTestSupport.h"
#include "FeedFixture.h"
#include "LoopbackServer.h"
#include "persist/SettingsStore.h"
#include "update/common/RegistryHelpers.h"
#include "update/common/UpdateFeatures.h"
#include "update/common/UpdateSettings.h"
#include "update/service/InstallJournal.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

using TTree = std::map<std::string, std::string>;  // relative path -> content

class DaemonUpdateFixture : public DaemonFixture {
 protected:
  DaemonUpdateFixture() {
    install = UpdateConfig().Paths().InstallDir;
    feed.Feed = temp.Root / "feed";
    // The sync folder: files there that the feed does not list go.
    feed.Spoil = [](TMainStructCollection& aScript) {
      for (TStructItem* item : aScript.Items(0)->Dir()->Items())
        if (item->Name == "plugins") item->Dir()->Sync = true;
    };
    Write(install, {{"readme.txt", "old readme"},
                    {"bin/tool.cfg", "old tool"},
                    {"bin/tool.cfg.version", "7.0.0.1"},
                    {"plugins/keep.plg", "old plugin"},
                    {"plugins/stale.plg", "a plugin the feed dropped"},
                    {"notes.txt", "the engineer's notes"}});
  }

  static void Write(const fs::path& aRoot, const TTree& aTree) {
    for (const auto& [rel, content] : aTree) {
      fs::create_directories((aRoot / rel).parent_path());
      WriteAll(aRoot / rel, content);
    }
  }
  // Every file below the installation folder but the service's own programs.
  TTree Snapshot() const {
    TTree tree;
    for (const auto& e : fs::recursive_directory_iterator(install)) {
      if (!e.is_regular_file()) continue;
      const std::string rel = fs::relative(e.path(), install).generic_string();
      if (rel.rfind("Update/", 0) == 0) continue;
      tree[rel] = ReadAll(e.path());
    }
    return tree;
  }
  // Writes the feed from aSource and serves all of it; the daemon reads its address from the
  // machine settings.
  void ServeFeed(const TTree& aSource) {
    Write(temp.Root / "feed-source" / "Main", aSource);
    feed.WriteModule("Base", temp.Root / "feed-source");
    TUpdateMetaManifest meta;
    ASSERT_TRUE(meta.LoadFromFile(feed.Feed / "meta.json"));
    TUpdateChannel* channel = meta.Channels().Items(0);
    channel->Version = TFileVersion::Create(2, 0, 0, 7);
    channel->Timestamp = "2026-12-01";
    meta.SaveToFile(feed.Feed / "meta.json");
    for (const auto& e : fs::recursive_directory_iterator(feed.Feed))
      if (e.is_regular_file())
        server.Add(fs::relative(e.path(), feed.Feed).generic_string(), TServedFile(ReadAll(e.path())));
    ASSERT_TRUE(RegistryWriteString(TSettingsRoot::LocalMachine, UpdateConfig().RegKey_Update(), server.Url(""),
                                    cRegValue_UpdateFeed));
    UpdateConfig().SetUpdateVersion(TFileVersion::Create(1, 0, 0, 0));
  }
  // Starts the daemon and lets it act only on command.
  void StartDaemon() {
    TServiceAdmin admin = Admin();
    ASSERT_TRUE(admin.Install());
    ASSERT_TRUE(admin.Start()) << admin.LastErrorMessageFull();
    node.SetDefaultRecipient(UpdateConfig().Mailslot_ServerName_Service());
    TUpdateSettings settings;
    settings.AllowCheckForUpdates = TSettings_AllowCheckForUpdates::acOnRequest;
    settings.AllowDownload = TSettings_AllowDownload::adOnRequest;
    node.SendText(MSG_Set_Settings, settings.SaveToJson(false));
  }
  // Sends aCommand and gathers the replies until one of aEnds arrives (bounded); repeated
  // progress reports count once.
  std::vector<std::int32_t> Command(std::int32_t aCommand, const std::vector<std::int32_t>& aEnds) {
    std::vector<std::int32_t> replies;
    node.Send(aCommand);
    std::vector<TIPCMessage> received;
    for (int i = 0; i < 1200; ++i) {
      node.GetMessages(received);
      for (const TIPCMessage& m : received) {
        if (m.MessageType == MSG_Progress && !replies.empty() && replies.back() == MSG_Progress) continue;
        replies.push_back(m.MessageType);
        if (std::find(aEnds.begin(), aEnds.end(), m.MessageType) != aEnds.end()) return replies;
      }
      received.clear();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    replies.push_back(0);  // no end within a minute
    return replies;
  }
  std::string DaemonLog() const { return ReadAll(UpdateConfig().Paths().UpdateLogDir + "update.service.log"); }

  TUpdateSettingsStoreScope machineStore{TSettingsStore::CreateWithWritableMachine()};
  std::string install;
  TFeedFixture feed;
  TLoopbackServer server;
  TUpdateIPCNode node{UpdateConfig().Mailslot_ServerName_Client(), false};
};

const TTree cNewFiles = {{"readme.txt", "new readme, second edition"},
                         {"bin/tool.cfg", "new tool configuration"},
                         {"bin/tool.cfg.version", "7.1.0.3"},
                         {"plugins/keep.plg", "new plugin"}};

TEST_F(DaemonUpdateFixture, CheckDownloadInstallThroughTheDaemon) {
  ServeFeed(cNewFiles);
  StartDaemon();
  EXPECT_EQ(Command(MSG_Start_FileCheck, {MSG_UpdateDownloadable, MSG_NoUpdateDownloadable, MSG_Error_FileCheck}),
            (std::vector<std::int32_t>{MSG_Progress, MSG_Complete_FileCheck, MSG_UpdateDownloadable}))
      << DaemonLog();
  EXPECT_EQ(Command(MSG_Start_DownloadForeground, {MSG_UpdateInstallable, MSG_Error_Download}),
            (std::vector<std::int32_t>{MSG_Progress, MSG_Complete_Download, MSG_UpdateInstallable}))
      << DaemonLog();
  EXPECT_EQ(Command(MSG_Start_Install, {MSG_Complete_Install, MSG_Error_Install}),
            (std::vector<std::int32_t>{MSG_Progress, MSG_Complete_Install}))
      << DaemonLog();

  TTree expected = cNewFiles;
  expected["notes.txt"] = "the engineer's notes";
  EXPECT_EQ(Snapshot(), expected);
  EXPECT_EQ(UpdateConfig().UpdateVersion(), TFileVersion::Create(2, 0, 0, 7));
  EXPECT_EQ(UpdateConfig().UpdateVersionPrev(), TFileVersion::Create(1, 0, 0, 0));
  EXPECT_GT(UpdateConfig().LastUpdateInstall().Value, 0);
}

// Runs check, download and install and expects every step to succeed.
#define KORVANT_EXPECT_FULL_RUN()                                                                             \
  do {                                                                                                        \
    EXPECT_EQ(Command(MSG_Start_FileCheck, {MSG_UpdateDownloadable, MSG_NoUpdateDownloadable, MSG_Error_FileCheck}) \
                  .back(),                                                                                    \
              MSG_UpdateDownloadable)                                                                         \
        << DaemonLog();                                                                                       \
    EXPECT_EQ(Command(MSG_Start_DownloadForeground, {MSG_UpdateInstallable, MSG_Error_Download}).back(),      \
              MSG_UpdateInstallable)                                                                          \
        << DaemonLog();                                                                                       \
    EXPECT_EQ(Command(MSG_Start_Install, {MSG_Complete_Install, MSG_Error_Install}).back(), MSG_Complete_Install) \
        << DaemonLog();                                                                                       \
  } while (false)

// A daemon killed while it fetches leaves the installation untouched; started again, it updates
// it whole.
TEST_F(DaemonUpdateFixture, KilledDuringTheDownload) {
  ServeFeed(cNewFiles);
  const TTree before = Snapshot();
  // One packed file stalls until the daemon is gone.
  const std::string stalled = "stable/Main/readme.txt.z";
  const std::string body = ReadAll(feed.Feed / stalled);
  server.Add(stalled, TServedFile(body, TServedFault::StallFirst));
  StartDaemon();
  EXPECT_EQ(Command(MSG_Start_FileCheck, {MSG_UpdateDownloadable}).back(), MSG_UpdateDownloadable) << DaemonLog();
  const int requests = server.Requests();
  node.Send(MSG_Start_DownloadForeground);
  for (int i = 0; i < 1200 && server.LastRange().empty() && server.Requests() <= requests + 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GT(server.Requests(), requests) << DaemonLog();
  ::kill(Pid(), SIGKILL);
  ASSERT_TRUE(WaitState(SERVICE_STOPPED));
  server.Add(stalled, TServedFile(body));
  server.Release();
  EXPECT_EQ(Snapshot(), before);

  StartDaemon();
  EXPECT_EQ(Snapshot(), before);
  KORVANT_EXPECT_FULL_RUN();
  TTree expected = cNewFiles;
  expected["notes.txt"] = "the engineer's notes";
  EXPECT_EQ(Snapshot(), expected);
}

// A daemon killed while it installs: started again, the tree is the old one whole or, when the
// run had ended, the new one whole; never a mix. The kill lands once the install began, once its
// journal appeared and once some file of the run was swapped.
// A file unpacked under its staged name but not yet swapped is in the journal too: a kill while
// unpacking once left it behind beside its target.
TEST_F(DaemonUpdateFixture, KilledDuringTheInstall) {
  ServeFeed(cNewFiles);
  const TTree before = Snapshot();
  TTree after = cNewFiles;
  after["notes.txt"] = "the engineer's notes";
  const fs::path journal = TInstallJournal::DefaultBackupDir();
  const std::function<bool()> points[] = {
      [] { return true; },
      [&] { return fs::exists(journal); },
      [&] { return ReadAll(fs::path(install) / "readme.txt") != before.at("readme.txt") ||
                   !fs::exists(fs::path(install) / "plugins/stale.plg"); },
  };
  for (const auto& point : points) {
    fs::remove_all(fs::path(install) / "plugins");
    Write(install, before);
    UpdateConfig().SetUpdateVersion(TFileVersion::Create(1, 0, 0, 0));
    StartDaemon();
    // The files fetched in an earlier round are still whole: then the check finds them installable.
    const std::int32_t checked = Command(MSG_Start_FileCheck, {MSG_UpdateDownloadable, MSG_UpdateInstallable}).back();
    if (checked == MSG_UpdateDownloadable)
      EXPECT_EQ(Command(MSG_Start_DownloadForeground, {MSG_UpdateInstallable}).back(), MSG_UpdateInstallable);
    else
      ASSERT_EQ(checked, MSG_UpdateInstallable) << DaemonLog();
    node.Send(MSG_Start_Install);
    for (int i = 0; i < 100000 && !point(); ++i) std::this_thread::sleep_for(std::chrono::microseconds(100));
    ::kill(Pid(), SIGKILL);
    ASSERT_TRUE(WaitState(SERVICE_STOPPED));
    StartDaemon();
    EXPECT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State);
    const TTree found = Snapshot();
    EXPECT_TRUE(found == before || found == after) << DaemonLog();
    EXPECT_FALSE(fs::exists(journal));
    ::kill(Pid(), SIGKILL);
    ASSERT_TRUE(WaitState(SERVICE_STOPPED));
  }
}

// A feature list sent to the daemon whose actions aim at the root or above the installation:
// the daemon refuses each with its log line and the run installs only what the feed holds.
TEST_F(DaemonUpdateFixture, HostileFeatureActionsAreRefused) {
  ServeFeed(cNewFiles);
  WriteAll(temp.Root / "outside/keep.txt", "keep");
  StartDaemon();
  TFeatureList features;
  TFeature* feature = features.New();
  feature->Name = "Hostile";
  for (const char* target : {"/", "../..", "../../outside"}) {
    TSetupAction* action = feature->SetupActions().New();
    action->Typ = TSetupActionType::DeleteFolder;
    action->Target = target;
  }
  node.SendText(MSG_Set_FeaturesToAdd, features.SaveToJson());
  KORVANT_EXPECT_FULL_RUN();
  TTree expected = cNewFiles;
  expected["notes.txt"] = "the engineer's notes";
  EXPECT_EQ(Snapshot(), expected);
  EXPECT_EQ(ReadAll(temp.Root / "outside/keep.txt"), "keep");
  const std::string log = DaemonLog();
  for (const char* line : {"\tRefused: target outside the installation folder: /", "../.."})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

}  // namespace
}  // namespace korvant
