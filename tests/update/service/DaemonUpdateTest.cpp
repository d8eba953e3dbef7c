// A whole update through the running daemon: a fake installation tree, a feed served over
// loopback HTTP, and a test node commanding check, download and install over the socket.

#include <grp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "DaemonUpdateFixture.h"
#include "update/common/Mailslot.h"
#include "update/common/UpdateFeatures.h"
#include "update/service/InstallJournal.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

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
  WaitFor([&] { return !server.LastRange().empty() || server.Requests() > requests + 1; }, cEventLimit,
          std::chrono::milliseconds(10));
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
      // The run is committed, the version not yet recorded.
      [&] { return ReadAll(journal / "install.journal").find("#commit") != std::string::npos; },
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
    EXPECT_TRUE(found == before || found == after)
        << "against the old tree:" << TreeDifference(found, before) << "\nagainst the new tree:"
        << TreeDifference(found, after) << "\n" << DaemonLog();
    // The recorded version goes with the tree.
    EXPECT_EQ(UpdateConfig().UpdateVersion(),
              found == after ? TFileVersion::Create(2, 0, 0, 7) : TFileVersion::Create(1, 0, 0, 0))
        << DaemonLog();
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


// Hostile feeds served to the running daemon: scripts whose entries try to leave the
// installation, an installation whose folders link out of it, and packages that are cut short,
// padded or damaged. Each is refused with its log line, the tree stays whole and nothing outside
// it changes.
TEST_F(DaemonUpdateFixture, HostileFeedsAreRefused) {
  const fs::path outside = temp.Root / "outside";
  const std::string outsideFile = (outside / "keep.txt").string();
  const std::function<void(TMainStructCollection&)> syncPlugins = feed.Spoil;
  const auto file = [](TMainStructCollection& aScript, const char* aName) {
    return aScript.Items(0)->Dir()->Items().GetFileByName(aName);
  };
  const auto alterPackage = [this](const std::function<void(std::string&)>& aChange) {
    const std::string name = "stable/Main/readme.txt.z";
    std::string body = ReadAll(feed.Feed / name);
    aChange(body);
    server.Add(name, TServedFile(body));
  };
  struct Case {
    const char* what;
    std::function<void(TMainStructCollection&)> spoil;  // the script
    std::function<void()> serve;                         // the packages, after the feed is served
    std::function<void()> prepare;                       // the installation, before the daemon starts
    std::int32_t reply;
    std::string line;
  } cases[] = {
      {"dot-dot name",
       [&](TMainStructCollection& s) { file(s, "readme.txt")->Name = ".."; }, {}, {}, MSG_Error_FileCheck,
       "\tScript rejected: module Base, entry Main/..: Name is no plain"},
      {"absolute name",
       [&](TMainStructCollection& s) { file(s, "readme.txt")->Name = outsideFile; }, {}, {}, MSG_Error_FileCheck,
       "\tScript rejected: module Base, entry Main/" + outsideFile + ": Name is no plain"},
      {"packed name climbing out",
       [&](TMainStructCollection& s) { file(s, "readme.txt")->FileInfo()->PName = "../../../outside/keep.txt"; },
       {}, {}, MSG_Error_FileCheck, "\tScript rejected: module Base, entry Main/readme.txt: PName"},
      {"absolute packed name",
       [&](TMainStructCollection& s) { file(s, "readme.txt")->FileInfo()->PName = outsideFile; }, {}, {},
       MSG_Error_FileCheck, "\tScript rejected: module Base, entry Main/readme.txt: PName"},
      {"other installation folder", [](TMainStructCollection& s) { s.Items(0)->SpecialDir = "[WinDir]"; }, {}, {},
       MSG_Error_FileCheck, "\tScript rejected: module Base, entry [WinDir]: SpecialDir is not the installation folder"},
      {"folder linked out", {}, {},
       [&] {
         fs::remove_all(fs::path(install) / "plugins");
         fs::create_directory_symlink(outside, fs::path(install) / "plugins");
       },
       MSG_Error_FileCheck, "is a symbolic link"},
      {"file linked out", {}, {},
       [&] {
         fs::remove(fs::path(install) / "readme.txt");
         fs::create_symlink(outside / "keep.txt", fs::path(install) / "readme.txt");
       },
       MSG_Error_FileCheck, "is a symbolic link"},
      {"package cut in its body", {}, [&] { alterPackage([](std::string& b) { b.resize(b.size() - 16); }); }, {},
       MSG_Error_Download, "\tToo many DownloadRetries"},
      // A package too short for its header is damaged like any other: fetched again, then given up.
      {"package cut in its header", {}, [&] { alterPackage([](std::string& b) { b.resize(100); }); }, {},
       MSG_Error_Download, "\tToo many DownloadRetries"},
      {"empty package", {}, [&] { alterPackage([](std::string& b) { b.clear(); }); }, {}, MSG_Error_Download,
       "\tError: STG_E_INVALIDHEADER, "},
      {"oversize package", {}, [&] { alterPackage([](std::string& b) { b += std::string(4096, 'x'); }); }, {},
       MSG_Error_Download, "\tToo many DownloadRetries"},
      {"damaged package", {}, [&] { alterPackage([](std::string& b) { b.back() ^= 0x55; }); }, {},
       MSG_Error_Download, "\tToo many DownloadRetries"},
      {"checksum of the entry differs",
       [&](TMainStructCollection& s) { file(s, "readme.txt")->FileInfo()->CRC ^= 0x1000; }, {}, {},
       MSG_Error_Download, "\tToo many DownloadRetries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh feed, download folder, installation and outside folder for every case.
    for (const fs::path& p : {feed.Feed, temp.Root / "feed-source", fs::path(UpdateConfig().Paths().UpdateDownloadDir),
                              fs::path(install) / "plugins", fs::path(install) / "readme.txt", outside})
      fs::remove_all(p);
    WriteAll(outside / "keep.txt", "keep");
    WriteAll(outside / "keep.plg", "a plugin outside");
    WriteAll(outside / "stale.plg", "another plugin outside");
    Write(install, {{"readme.txt", "old readme"},
                    {"plugins/keep.plg", "old plugin"},
                    {"plugins/stale.plg", "a plugin the feed dropped"}});
    if (c.prepare) c.prepare();
    const TTree before = Snapshot();
    feed.Spoil = [&](TMainStructCollection& aScript) {
      syncPlugins(aScript);
      if (c.spoil) c.spoil(aScript);
    };
    ServeFeed(cNewFiles);
    if (c.serve) c.serve();
    fs::remove(DaemonLogPath());
    StartDaemon();
    EXPECT_EQ(RunAsFarAsItGoes(), c.reply) << DaemonLog();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(ReadAll(outside / "keep.txt"), "keep");
    EXPECT_EQ(ReadAll(outside / "keep.plg"), "a plugin outside");
    EXPECT_EQ(ReadAll(outside / "stale.plg"), "another plugin outside");
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 3);
    EXPECT_NE(DaemonLog().find(c.line), std::string::npos) << c.line << "\n" << DaemonLog();
    EXPECT_EQ(UpdateConfig().UpdateVersion(), TFileVersion::Create(1, 0, 0, 0));
    ::kill(Pid(), SIGKILL);
    ASSERT_TRUE(WaitState(SERVICE_STOPPED));
  }
}

// A command from a user who is neither root, the service's user nor in the update group is
// dropped by the running daemon, even when the socket's mode would let anyone write to it: the
// sender's credentials decide, not the file mode.
TEST_F(DaemonUpdateFixture, CommandFromAForeignUserIsDropped) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to send as a second user";
  constexpr uid_t cForeign = 65534;
  StartDaemon();
  ASSERT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State) << DaemonLog();
  const std::string socket = MailslotSocketPath(UpdateConfig().Mailslot_ServerName_Service());
  ASSERT_TRUE(fs::exists(fs::symlink_status(socket)));
  // Open the way to the socket for everyone.
  fs::permissions(socket, fs::perms::all, fs::perm_options::add);
  for (fs::path p = fs::path(socket).parent_path(); p.string().size() >= temp.Root.string().size();
       p = p.parent_path())
    fs::permissions(p, fs::perms::others_exec, fs::perm_options::add);

  TIPCMessage message;
  message.ID = 1;
  message.Sender = UpdateConfig().Mailslot_ServerName_Client();
  message.Recipient = UpdateConfig().Mailslot_ServerName_Service();
  const auto sendAs = [&](std::int32_t aType, uid_t aUid) {
    message.MessageType = aType;
    const TBytes bytes = message.ToBuffer();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socket.data(), std::min(socket.size(), sizeof address.sun_path - 1));
    const pid_t child = ::fork();
    if (child == 0) {
      // Only system calls between fork and _exit: the parent has threads.
      const gid_t group = aUid;
      if (aUid != 0 && (::setgroups(1, &group) != 0 || ::setgid(aUid) != 0 || ::setuid(aUid) != 0)) ::_exit(2);
      const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
      const ssize_t sent = ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address),
                                    sizeof address);
      ::_exit(sent == static_cast<ssize_t>(bytes.size()) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const auto replies = [&] {
    std::vector<std::int32_t> found;
    std::vector<TIPCMessage> received;
    for (int i = 0; i < 40; ++i) {
      node.GetMessages(received);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (const TIPCMessage& m : received) found.push_back(m.MessageType);
    return found;
  };
  for (const std::int32_t command : {MSG_Query_State, MSG_Start_FileCheck}) {
    ASSERT_EQ(sendAs(command, cForeign), 0) << "the foreign datagram was not sent";
    EXPECT_TRUE(replies().empty()) << DaemonLog();
  }
  EXPECT_NE(DaemonLog().find(": sender not admitted (pid "), std::string::npos) << DaemonLog();
  EXPECT_NE(DaemonLog().find(", uid 65534, gid 65534)"), std::string::npos) << DaemonLog();
  EXPECT_EQ(DaemonLog().find("CheckFiles"), std::string::npos) << DaemonLog();
  // The same datagram from root is answered.
  ASSERT_EQ(sendAs(MSG_Query_State, 0), 0);
  EXPECT_EQ(replies(), (std::vector<std::int32_t>{MSG_State})) << DaemonLog();
}
}  // namespace
}  // namespace korvant
