// The running daemon against a loopback feed: a fake installation tree, a feed served over
// loopback HTTP, and a test node commanding check, download and install over the socket.
#pragma once

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "DaemonTestSupport.h"
#include "FeedFixture.h"
#include "LoopbackServer.h"
#include "persist/SettingsStore.h"
#include "update/common/Mailslot.h"
#include "update/common/RegistryHelpers.h"
#include "update/common/UpdateSettings.h"

namespace korvant {

using TTree = std::map<std::string, std::string>;  // relative path -> content


// The daemon's installation and feed without a node of its own on the client's socket (the
// update client's tests bind it themselves).
class DaemonFeedFixture : public DaemonFixture {
 protected:
  DaemonFeedFixture() {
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

  static void Write(const std::filesystem::path& aRoot, const TTree& aTree) {
    for (const auto& [rel, content] : aTree) {
      std::filesystem::create_directories((aRoot / rel).parent_path());
      WriteAll(aRoot / rel, content);
    }
  }
  // Every file below the installation folder but the service's own programs.
  TTree Snapshot() const {
    TTree tree;
    for (const auto& e : std::filesystem::recursive_directory_iterator(install)) {
      if (!e.is_regular_file()) continue;
      const std::string rel = std::filesystem::relative(e.path(), install).generic_string();
      if (rel.rfind("Update/", 0) == 0) continue;
      tree[rel] = ReadAll(e.path());
    }
    return tree;
  }
  // The files in which aFound differs from aExpected, for a failure's message.
  static std::string TreeDifference(const TTree& aFound, const TTree& aExpected) {
    std::string text;
    for (const auto& [path, content] : aFound) {
      const auto it = aExpected.find(path);
      if (it == aExpected.end()) text += " extra " + path + ";";
      else if (it->second != content) text += " changed " + path + ";";
    }
    for (const auto& [path, content] : aExpected)
      if (aFound.find(path) == aFound.end()) text += " missing " + path + ";";
    return text;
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
    for (const auto& e : std::filesystem::recursive_directory_iterator(feed.Feed))
      if (e.is_regular_file())
        server.Add(std::filesystem::relative(e.path(), feed.Feed).generic_string(), TServedFile(ReadAll(e.path())));
    ASSERT_TRUE(RegistryWriteString(TSettingsRoot::LocalMachine, UpdateConfig().RegKey_Update(), server.Url(""),
                                    cRegValue_UpdateFeed));
    UpdateConfig().SetUpdateVersion(TFileVersion::Create(1, 0, 0, 0));
  }
  // The service's start returns once the daemon runs; it binds its socket a moment later, and a
  // datagram sent before that is lost. True once the socket is there.
  static bool WaitForServiceSocket() {
    const std::string socket = MailslotSocketPath(UpdateConfig().Mailslot_ServerName_Service());
    return WaitFor([&] { return std::filesystem::exists(socket); });
  }
  // Installs and starts the daemon and waits for its socket.
  void StartService() {
    TServiceAdmin admin = Admin();
    ASSERT_TRUE(admin.Install());
    ASSERT_TRUE(admin.Start()) << admin.LastErrorMessageFull();
    ASSERT_TRUE(WaitForServiceSocket()) << DaemonLog();
  }
  std::string DaemonLogPath() const { return UpdateConfig().Paths().UpdateLogDir + "update.service.log"; }
  std::string DaemonLog() const { return ReadAll(DaemonLogPath()); }

  TUpdateSettingsStoreScope machineStore{TSettingsStore::CreateWithWritableMachine()};
  std::string install;
  TFeedFixture feed;
  TLoopbackServer server;
};

// The running daemon commanded by a test node on the client's socket.
class DaemonUpdateFixture : public DaemonFeedFixture {
 protected:
  // Starts the daemon and lets it act only on command.
  void StartDaemon() {
    StartService();
    node.SetDefaultRecipient(UpdateConfig().Mailslot_ServerName_Service());
    TUpdateSettings settings;
    settings.AllowCheckForUpdates = TSettings_AllowCheckForUpdates::acOnRequest;
    settings.AllowDownload = TSettings_AllowDownload::adOnRequest;
    node.SendText(MSG_Set_Settings, settings.SaveToJson(false));
  }
  // Sends aCommand and gathers the replies until one of aEnds arrives (at most cEventLimit);
  // repeated progress reports count once.
  std::vector<std::int32_t> Command(std::int32_t aCommand, const std::vector<std::int32_t>& aEnds) {
    std::vector<std::int32_t> replies;
    node.Send(aCommand);
    std::vector<TIPCMessage> received;
    const bool ended = WaitFor(
        [&] {
          node.GetMessages(received);
          for (const TIPCMessage& m : received) {
            if (m.MessageType == MSG_Progress && !replies.empty() && replies.back() == MSG_Progress) continue;
            replies.push_back(m.MessageType);
            if (std::find(aEnds.begin(), aEnds.end(), m.MessageType) != aEnds.end()) return true;
          }
          received.clear();
          return false;
        },
        cEventLimit, std::chrono::milliseconds(50));
    if (!ended) replies.push_back(0);  // no end within the limit
    return replies;
  }
  // Runs check, download and install as far as each step lets it and returns the last reply.
  std::int32_t RunAsFarAsItGoes() {
    std::int32_t last =
        Command(MSG_Start_FileCheck, {MSG_UpdateDownloadable, MSG_NoUpdateDownloadable, MSG_Error_FileCheck}).back();
    if (last != MSG_UpdateDownloadable) return last;
    last = Command(MSG_Start_DownloadForeground, {MSG_UpdateInstallable, MSG_Error_Download}).back();
    if (last != MSG_UpdateInstallable) return last;
    return Command(MSG_Start_Install, {MSG_Complete_Install, MSG_Error_Install}).back();
  }
  // Runs aBody in a child as uid and gid 65534 (nobody; its group may be made the update group)
  // and returns its exit code, -1 when it did not exit. aBody may make system calls only: the
  // parent has threads.
  static int AsNobody(const std::function<int()>& aBody) {
    const pid_t child = ::fork();
    if (child == 0) {
      const gid_t group = cNobody;
      if (::setgroups(1, &group) != 0 || ::setgid(cNobody) != 0 || ::setuid(cNobody) != 0) ::_exit(100);
      ::_exit(aBody());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Lets other users pass through every folder from the test's root down to aPath.
  void OpenWayTo(const std::filesystem::path& aPath) const {
    for (std::filesystem::path p = aPath; p.string().size() >= temp.Root.string().size(); p = p.parent_path())
      std::filesystem::permissions(p, std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
  }
  TUpdateIPCNode node{UpdateConfig().Mailslot_ServerName_Client(), false};
};

inline const TTree cNewFiles = {{"readme.txt", "new readme, second edition"},
                                {"bin/tool.cfg", "new tool configuration"},
                                {"bin/tool.cfg.version", "7.1.0.3"},
                                {"plugins/keep.plg", "new plugin"}};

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

}  // namespace korvant
