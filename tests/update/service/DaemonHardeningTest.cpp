// The running daemon against what a member of the update group, a stale record or a hostile
// feed can do: its socket, its pid file, its replies, its journal, its logs and its feed.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "DaemonUpdateFixture.h"
#include "update/common/Mailslot.h"
#include "update/common/ProxySettings.h"
#include "update/common/UpdateFeatures.h"
#include "update/common/UpdateLog.h"
#include "update/service/InstallJournal.h"
#include "update/service/ServiceHost.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

sockaddr_un HardeningAddress(const std::string& aPath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, aPath.data(), std::min(aPath.size(), sizeof address.sun_path - 1));
  return address;
}

class DaemonHardeningFixture : public DaemonUpdateFixture {
 protected:
  // Makes nobody's group the update group, so that uid 65534 acts as one of its members.
  void NobodyIsInTheUpdateGroup() {
    const group* nobody = ::getgrgid(cNobody);
    ASSERT_NE(nobody, nullptr);
    ASSERT_TRUE(RegistryWriteString(TSettingsRoot::LocalMachine, UpdateConfig().RegKey_Update(), nobody->gr_name,
                                    cRegValue_UpdateGroup));
  }
  std::string ServiceSocket() const { return MailslotSocketPath(UpdateConfig().Mailslot_ServerName_Service()); }
};

// A member of the update group cannot take the service's socket over: its folder belongs to the
// service alone and the shared folders above are sticky. Every attempt fails and the daemon keeps
// answering the root client.
TEST_F(DaemonHardeningFixture, UpdateGroupMemberCannotTakeTheSocketOver) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  NobodyIsInTheUpdateGroup();
  StartDaemon();
  ASSERT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State) << DaemonLog();
  const std::string socket = ServiceSocket();
  const fs::path folder = fs::path(socket).parent_path();
  OpenWayTo(folder);
  const std::string moved = folder.string() + ".moved";
  const std::string squatter = socket + ".new";
  struct Case {
    const char* what;
    std::function<int()> attempt;  // 0 when the member got through
  } cases[] = {
      {"unlink the socket", [&] { return ::unlink(socket.c_str()); }},
      {"move the service's folder away", [&] { return ::rename(folder.c_str(), moved.c_str()); }},
      {"bind a socket in the service's folder",
       [&] {
         const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
         const sockaddr_un address = HardeningAddress(squatter);
         return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
       }},
      {"move a shared folder away",
       [&] {
         const std::string shared = folder.parent_path().string();
         return ::rename(shared.c_str(), (shared + ".moved").c_str());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(AsNobody(c.attempt), 0);
    EXPECT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State) << DaemonLog();
  }
  struct stat info {};
  ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0755u);
  ASSERT_EQ(::lstat(folder.parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 01000, 01000u) << "the shared folder is sticky";
  // The members may still create their own sockets in the shared folders.
  const std::string own = (folder.parent_path() / "nobody.sock").string();
  EXPECT_EQ(AsNobody([&] {
              const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
              const sockaddr_un address = HardeningAddress(own);
              return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            }),
            0);
}

// A socket at the service's name owned by somebody else (left by a takeover while the service
// was down) gets nothing from the client, and its owner's replies are not heard. The daemon,
// started again, replaces it and answers.
TEST_F(DaemonHardeningFixture, ClientTalksOnlyToTheServiceUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  NobodyIsInTheUpdateGroup();
  StartDaemon();
  ASSERT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State) << DaemonLog();
  ::kill(Pid(), SIGKILL);
  ASSERT_TRUE(WaitState(SERVICE_STOPPED));
  const std::string socket = ServiceSocket();
  fs::remove(socket);
  const int squatter = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  const sockaddr_un address = HardeningAddress(socket);
  ASSERT_EQ(::bind(squatter, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::lchown(socket.c_str(), cNobody, cNobody), 0);

  TProxySettings proxy;
  proxy.Manual_Username = "someone";
  proxy.Manual_Password = "secret";
  EXPECT_FALSE(node.SendText(MSG_Set_ProxySettings, proxy.SaveToJson(false)));
  char buffer[16];
  EXPECT_LT(::recv(squatter, buffer, sizeof buffer, MSG_DONTWAIT), 0) << "the squatter got a datagram";

  // A "reply" from the squatter's user to the client's socket is dropped.
  const std::string clientSocket = MailslotSocketPath(UpdateConfig().Mailslot_ServerName_Client());
  OpenWayTo(fs::path(clientSocket).parent_path());
  fs::permissions(clientSocket, fs::perms::all, fs::perm_options::add);
  TIPCMessage reply;
  reply.ID = 1;
  reply.Sender = UpdateConfig().Mailslot_ServerName_Service();
  reply.Recipient = UpdateConfig().Mailslot_ServerName_Client();
  reply.MessageType = MSG_Complete_Install;
  const TBytes bytes = reply.ToBuffer();
  const sockaddr_un clientAddress = HardeningAddress(clientSocket);
  ASSERT_EQ(AsNobody([&] {
              const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
              return ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&clientAddress),
                              sizeof clientAddress) == static_cast<ssize_t>(bytes.size())
                         ? 0
                         : 1;
            }),
            0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::vector<TIPCMessage> received;
  node.GetMessages(received);
  EXPECT_TRUE(received.empty());
  ::close(squatter);

  StartDaemon();
  EXPECT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State) << DaemonLog();
  struct stat info {};
  ASSERT_EQ(::lstat(socket.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, ::geteuid());
}

// The pid file is trusted only with the instance lock held by the registered program: a stale
// record naming another live process neither keeps the daemon from starting nor gets that
// process signalled, and a record rewritten to name another process while the daemon runs does
// not either.
TEST_F(DaemonHardeningFixture, StalePidFilesAreNotTrusted) {
  const int bystander = TUpdateUtils::SpawnDetached({"/bin/sleep", "60"});
  ASSERT_GT(bystander, 0);
  const auto nameBystander = [&] {
    fs::create_directories(fs::path(ServiceStateFile(name)).parent_path());
    WriteAll(ServiceStateFile(name), std::to_string(bystander) + " 4\n");
  };
  TServiceAdmin admin = Admin();
  ASSERT_TRUE(admin.Install());
  // Left by a daemon killed long ago.
  nameBystander();
  EXPECT_FALSE(ReadServiceState(name));
  EXPECT_FALSE(admin.Stop());
  EXPECT_FALSE(admin.IsRunning());
  ASSERT_TRUE(admin.Start()) << admin.LastErrorMessageFull();
  ASSERT_TRUE(WaitForServiceSocket()) << DaemonLog();
  node.SetDefaultRecipient(UpdateConfig().Mailslot_ServerName_Service());
  ASSERT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State) << DaemonLog();
  const pid_t daemon = Pid();
  // Rewritten while the daemon runs: the lock is held, but not by the process named.
  nameBystander();
  EXPECT_FALSE(admin.Stop());
  EXPECT_TRUE(TUpdateUtils::IsProcessAlive(bystander)) << "a process that is no daemon was signalled";
  EXPECT_TRUE(TUpdateUtils::IsProcessAlive(daemon));
  ::kill(bystander, SIGKILL);
  ::kill(daemon, SIGKILL);
  ::waitpid(bystander, nullptr, 0);
}

// Two daemons started together: one runs, the other ends with the other-instance code. A daemon
// whose socket's name is taken by something that is no socket ends with a log line and a code
// that is not zero, instead of running deaf.
TEST_F(DaemonHardeningFixture, OneDaemonAtATimeAndOnlyWithItsSocket) {
  const int first = TUpdateUtils::SpawnDetached({exe});
  const int second = TUpdateUtils::SpawnDetached({exe});
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  ASSERT_TRUE(WaitState(SERVICE_RUNNING));
  int status = 0;
  pid_t ended = 0;
  WaitFor([&] {
    for (const int child : {first, second})
      if (ended == 0 && ::waitpid(child, &status, WNOHANG) == child) ended = child;
    return ended != 0;
  });
  ASSERT_TRUE(ended == first || ended == second);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(Pid(), ended == first ? second : first);
  node.SetDefaultRecipient(UpdateConfig().Mailslot_ServerName_Service());
  EXPECT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State) << DaemonLog();
  ::kill(Pid(), SIGTERM);
  ASSERT_EQ(::waitpid(ended == first ? second : first, &status, 0), ended == first ? second : first);

  const std::string socket = ServiceSocket();
  fs::remove(socket);
  fs::create_directory(socket);
  const int deaf = TUpdateUtils::SpawnDetached({exe});
  ASSERT_EQ(::waitpid(deaf, &status, 0), deaf);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == TKORVANTSuiteUpdateSvc::cExitStartFailed) << status;
  EXPECT_NE(DaemonLog().find("\tService socket not opened: "), std::string::npos) << DaemonLog();
  EXPECT_NE(DaemonLog().find("Service start failed"), std::string::npos) << DaemonLog();
  EXPECT_FALSE(ReadServiceState(name));
}

// A reply that could not be delivered (nobody listened) must not silence the replies to later
// commands: the client's next command makes it reachable again.
TEST_F(DaemonHardeningFixture, RepliesResumeAfterAnUndeliverableOne) {
  ServeFeed(cNewFiles);
  StartDaemon();
  ASSERT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State) << DaemonLog();
  const std::string clientSocket = MailslotSocketPath(UpdateConfig().Mailslot_ServerName_Client());
  fs::rename(clientSocket, clientSocket + ".away");
  node.Send(MSG_Start_FileCheck);
  WaitFor([&] { return DaemonLog().find("\tUpdateDownloadable") != std::string::npos; });
  ASSERT_NE(DaemonLog().find("\tUpdateDownloadable"), std::string::npos) << DaemonLog();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  fs::rename(clientSocket + ".away", clientSocket);
  EXPECT_EQ(Command(MSG_Start_DownloadForeground, {MSG_UpdateInstallable, MSG_Error_Download}),
            (std::vector<std::int32_t>{MSG_Progress, MSG_Complete_Download, MSG_UpdateInstallable}))
      << DaemonLog();
  EXPECT_EQ(Command(MSG_Start_Install, {MSG_Complete_Install, MSG_Error_Install}).back(), MSG_Complete_Install)
      << DaemonLog();
}

// A daemon killed after an installation's commit record reached the journal, but before the
// version was recorded: the next start finishes the run (new tree, new version, backups gone).
// Killed before the record: the next start rolls back and the version stays.
TEST_F(DaemonHardeningFixture, CommitRecordDecidesTheRecovery) {
  const fs::path dir = install;
  struct Case {
    const char* what;
    bool committed;
    const char* readme;  // after the start
    TFileVersion version;
  } cases[] = {
      {"killed after the commit record", true, "new readme", TFileVersion::Create(2, 0, 0, 7)},
      {"killed before the commit record", false, "old readme", TFileVersion::Create(1, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(dir / "readme.txt", "old readme");
    UpdateConfig().SetUpdateVersion(TFileVersion::Create(1, 0, 0, 0));
    UpdateConfig().SetUpdateTimestamp("2026-01-01");
    {
      TInstallJournal journal(TInstallJournal::DefaultBackupDir());
      WriteAll(dir / ".readme.txt.install", "new readme");
      ASSERT_TRUE(journal.Replace((dir / ".readme.txt.install").string(), (dir / "readme.txt").string()));
      if (c.committed) {
        TInstallCommitRecord record;
        record.InstallTime = TDateTime{46000.5};
        record.UpdateVersion = TFileVersion::Create(2, 0, 0, 7);
        record.UpdateTimestamp = "2026-12-01";
        ASSERT_TRUE(journal.WriteCommitRecord(record));
      }
    }
    StartDaemon();
    ASSERT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State) << DaemonLog();
    EXPECT_EQ(ReadAll(dir / "readme.txt"), c.readme);
    EXPECT_EQ(UpdateConfig().UpdateVersion(), c.version);
    EXPECT_EQ(UpdateConfig().UpdateTimestamp(), c.committed ? "2026-12-01" : "2026-01-01");
    if (c.committed) {
      EXPECT_EQ(UpdateConfig().LastUpdateInstall().Value, 46000.5);
    }
    EXPECT_FALSE(fs::exists(TInstallJournal::DefaultBackupDir()));
    ::kill(Pid(), SIGKILL);
    ASSERT_TRUE(WaitState(SERVICE_STOPPED));
  }
}

// The start after a kill late in an installation leaves the tree and the recorded versions as a
// whole run does: killed while the backups were deleted (the journal gone), the backups left
// go; killed after the version was recorded but before the journal went, recording it again
// keeps the previous version as it was.
TEST_F(DaemonHardeningFixture, RecoveryAfterALateKillIsIdempotent) {
  const fs::path backups = TInstallJournal::DefaultBackupDir();
  for (int i = 0; i < 3; ++i) WriteAll(backups / (std::to_string(i) + ".bak"), "an old file");
  StartDaemon();
  ASSERT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State) << DaemonLog();
  EXPECT_FALSE(fs::exists(backups)) << DaemonLog();
  ::kill(Pid(), SIGKILL);
  ASSERT_TRUE(WaitState(SERVICE_STOPPED));

  const fs::path dir = install;
  UpdateConfig().SetUpdateVersion(TFileVersion::Create(1, 0, 0, 0));
  UpdateConfig().SetUpdateTimestamp("2026-01-01");
  TInstallCommitRecord record;
  record.InstallTime = TDateTime{46000.5};
  record.UpdateVersion = TFileVersion::Create(2, 0, 0, 7);
  record.UpdateTimestamp = "2026-12-01";
  {
    TInstallJournal journal(TInstallJournal::DefaultBackupDir());
    WriteAll(dir / ".readme.txt.install", "new readme");
    ASSERT_TRUE(journal.Replace((dir / ".readme.txt.install").string(), (dir / "readme.txt").string()));
    ASSERT_TRUE(journal.WriteCommitRecord(record));
  }
  record.Record();  // the values went in; the kill came before the journal's removal
  StartDaemon();
  ASSERT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State) << DaemonLog();
  EXPECT_EQ(ReadAll(dir / "readme.txt"), "new readme");
  EXPECT_EQ(UpdateConfig().UpdateVersion(), TFileVersion::Create(2, 0, 0, 7));
  EXPECT_EQ(UpdateConfig().UpdateVersionPrev(), TFileVersion::Create(1, 0, 0, 0));
  EXPECT_EQ(UpdateConfig().UpdateTimestamp(), "2026-12-01");
  EXPECT_EQ(UpdateConfig().UpdateTimestampPrev(), "2026-01-01");
  EXPECT_FALSE(fs::exists(TInstallJournal::DefaultBackupDir()));
}

// An admitted sender cannot grow the log without bound: texts from datagrams are cut, repeated
// malformed or unknown datagrams write a line a minute, and a log that passes the trim size
// while the daemon runs is trimmed at once.
TEST_F(DaemonHardeningFixture, LogsStayBounded) {
  StartDaemon();
  ASSERT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State) << DaemonLog();
  const std::string huge(20000, 'x');
  TFeatureList features;
  features.New()->Name = huge;
  const TBytes malformed = [] {
    TIPCMessage m;
    m.MessageType = MSG_Query_State;
    TBytes bytes = m.ToBuffer();
    bytes[16] = 0x7F;  // a payload length far past the datagram's end
    return bytes;
  }();
  struct Case {
    const char* what;
    std::function<void()> send;
  } cases[] = {
      {"channel names", [&] { node.SendText(MSG_Set_UpdateChannel, huge); }},
      {"special actions", [&] { node.SendText(MSG_ExecuteSpecialAction, huge); }},
      {"feature names", [&] { node.SendText(MSG_Set_FeaturesToAdd, features.SaveToJson()); }},
      {"unknown messages", [&] { node.Send(UpdateConfig().Mailslot_ServerName_Service(), 123456789); }},
      {"malformed datagrams",
       [&] {
         TMailslotClient client(UpdateConfig().Mailslot_ServerName_Service());
         ASSERT_TRUE(client.Connect());
         ASSERT_TRUE(client.Send(malformed));
       }},
  };
  constexpr int cDatagrams = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = fs::file_size(DaemonLogPath());
    for (int i = 0; i < cDatagrams; ++i) c.send();
    // The daemon has handled everything sent before the answer to this query.
    ASSERT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State);
    const auto grown = fs::file_size(DaemonLogPath()) - before;
    // A cut text is 256 bytes and its note; with the method's entry and exit lines that is
    // under 600 bytes a datagram (the whole texts would be 20,000).
    EXPECT_LT(grown, cDatagrams * 600u) << DaemonLog().substr(0, 4000);
  }
  EXPECT_NE(DaemonLog().find("... (20000 bytes)"), std::string::npos);
  EXPECT_NE(DaemonLog().find("more since the last such line"), std::string::npos);

  // Grown past the trim size while the daemon runs: the next line trims it.
  {
    std::ofstream out(DaemonLogPath(), std::ios::binary | std::ios::app);
    const std::string line = std::string(98, 'f') + "\r\n";
    for (std::uintmax_t written = 0; written <= cLogTrimSize; written += line.size()) out << line;
  }
  const auto filled = fs::file_size(DaemonLogPath());
  ASSERT_GT(filled, cLogTrimSize);
  node.SendText(MSG_Set_UpdateChannel, "");  // a command that writes a line
  ASSERT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State);
  // Trimmed as at the start: the oldest 20,000 lines went, the file was written anew.
  EXPECT_LT(fs::file_size(DaemonLogPath()), filled);
  EXPECT_EQ(DaemonLog().rfind("\xEF\xBB\xBF", 0), 0u);
}

// A feed address with a user and password and a proxy with credentials: no log line and no
// reply carries them, and the logs and the proxy file are readable by the update group only.
TEST_F(DaemonHardeningFixture, NoCredentialsInLogs) {
  NobodyIsInTheUpdateGroup();
  ServeFeed(cNewFiles);
  std::string feedUrl = server.Url("");
  feedUrl.insert(feedUrl.find("://") + 3, "feeduser:feedsecret@");
  ASSERT_TRUE(RegistryWriteString(TSettingsRoot::LocalMachine, UpdateConfig().RegKey_Update(), feedUrl,
                                  cRegValue_UpdateFeed));
  // A package the feed lists but does not serve: the download fails with its address.
  server.Add("stable/Main/readme.txt.z", TServedFile("", TServedFault::Status, 404));
  StartDaemon();
  TProxySettings proxy;
  proxy.Manual_Username = "proxyuser";
  proxy.Manual_Password = "proxysecret";
  node.SendText(MSG_Set_ProxySettings, proxy.SaveToJson(false));
  std::string replies;
  node.Send(MSG_Start_FileCheck);
  const auto gather = [&](std::int32_t aEnd) {
    std::vector<TIPCMessage> received;
    return WaitFor(
        [&] {
          node.GetMessages(received);
          for (const TIPCMessage& m : received) {
            replies += TUpdateUtils::GetStringFromBuffer(m.Data) + "\n";
            if (m.MessageType == aEnd) return true;
          }
          received.clear();
          return false;
        },
        cEventLimit, std::chrono::milliseconds(50));
  };
  ASSERT_TRUE(gather(MSG_UpdateDownloadable)) << DaemonLog();
  node.Send(MSG_Start_DownloadForeground);
  ASSERT_TRUE(gather(MSG_Error_Download)) << DaemonLog();
  const std::string log = DaemonLog() + ReadAll(UpdateConfig().Paths().UpdateLogDir + "update.log");
  EXPECT_NE(log.find("127.0.0.1"), std::string::npos) << "the addresses are still logged";
  for (const char* secret : {"feeduser", "feedsecret", "proxyuser", "proxysecret"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;
    EXPECT_EQ(replies.find(secret), std::string::npos) << secret << "\n" << replies;
  }
  const gid_t updateGroup = ::getgrgid(cNobody)->gr_gid;
  for (const std::string& file : {DaemonLogPath(), UpdateConfig().Paths().UpdateLogDir + "update.log",
                                 UpdateConfig().Paths().UpdateConfigDir + "update.proxy.json"}) {
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
    EXPECT_EQ(info.st_mode & 0777, 0640u) << file;
    if (::geteuid() == 0) {
      EXPECT_EQ(info.st_gid, updateGroup) << file;
    }
  }
}

// A loopback feed whose package redirects elsewhere: the next hop is checked before anything
// is sent to it, so the host it names never sees a connection.
TEST_F(DaemonHardeningFixture, RedirectsAreCheckedBeforeTheyAreFollowed) {
  // "Elsewhere": a listener that only counts who connects; "localhost" is a name, and only
  // loopback addresses may be spoken to over plain http.
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 16), 0);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string port = std::to_string(ntohs(address.sin_port));
  const std::string targets[] = {"http://localhost:" + port + "/readme.txt.z", "ftp://127.0.0.1:" + port + "/x",
                                 "http://127.0.0.1:" + port + "@localhost:" + port + "/x"};
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    fs::remove_all(UpdateConfig().Paths().UpdateDownloadDir);
    ServeFeed(cNewFiles);
    server.Add("stable/Main/readme.txt.z", TServedFile(target, TServedFault::Redirect));
    StartDaemon();
    EXPECT_EQ(RunAsFarAsItGoes(), MSG_Error_Download) << DaemonLog();
    const int connection = ::accept(listener, nullptr, nullptr);
    EXPECT_LT(connection, 0) << "a request went to the redirect's target";
    if (connection >= 0) ::close(connection);
    ::kill(Pid(), SIGKILL);
    ASSERT_TRUE(WaitState(SERVICE_STOPPED));
  }
  ::close(listener);
}

// Scripts the collection never writes are refused before anything is decided from them: a
// document type (whose entity once became a file name), an undefined entity, another root
// element, and a script without one item the service knows (which read as "nothing to do").
TEST_F(DaemonHardeningFixture, ForeignScriptsAreRefused) {
  const auto replaceAll = [](std::string& aText, const std::string& aFrom, const std::string& aTo) {
    for (std::size_t at = aText.find(aFrom); at != std::string::npos; at = aText.find(aFrom, at + aTo.size()))
      aText.replace(at, aFrom.size(), aTo);
  };
  struct Case {
    const char* what;
    std::function<void(std::string&)> spoil;
    const char* line;
  } cases[] = {
      {"document type with an entity",
       [&](std::string& t) {
         t.insert(t.find("<STRUCT"), "<!DOCTYPE STRUCT [<!ENTITY e \"evil.txt\">]>\n");
         replaceAll(t, "<Name>readme.txt<", "<Name>&e;<");
       },
       "The update script has a DOCTYPE"},
      {"undefined entity", [&](std::string& t) { replaceAll(t, "<Name>readme.txt<", "<Name>&e;<"); },
       "The update script refers to an undefined entity: &e"},
      {"other root element",
       [&](std::string& t) {
         replaceAll(t, "<STRUCT>", "<CATALOG>");
         replaceAll(t, "</STRUCT>", "</CATALOG>");
       },
       "The update script's root element is <CATALOG>, not <STRUCT>"},
      {"only unknown elements", [&](std::string& t) { replaceAll(t, "STRUCTUREITEM", "THING"); },
       "The update script has no <STRUCTUREITEM> element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(feed.Feed);
    fs::remove_all(temp.Root / "feed-source");
    fs::remove_all(UpdateConfig().Paths().UpdateDownloadDir);
    feed.SpoilText = c.spoil;
    ServeFeed(cNewFiles);
    fs::remove(DaemonLogPath());
    StartDaemon();
    EXPECT_EQ(RunAsFarAsItGoes(), MSG_Error_FileCheck) << DaemonLog();
    EXPECT_NE(DaemonLog().find(c.line), std::string::npos) << c.line << "\n" << DaemonLog();
    EXPECT_FALSE(fs::exists(fs::path(install) / "evil.txt"));
    ::kill(Pid(), SIGKILL);
    ASSERT_TRUE(WaitState(SERVICE_STOPPED));
  }
}

// A channel name is short and printable, or it is refused and the channel stays; the empty
// name (the default channel) is taken.
TEST_F(DaemonHardeningFixture, ChannelNamesAreShortAndPrintable) {
  StartDaemon();
  const struct {
    std::string name;
    bool taken;
  } cases[] = {
      {std::string(64, 'c'), true},
      {std::string(65, 'c'), false},
      {"beta\nUpdateFeed = http://elsewhere/", false},
      {std::string("be\0ta", 5), false},
      {"beta", true},
      {"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateConfig().SetUpdateChannelName("before");
    node.SendText(MSG_Set_UpdateChannel, c.name);
    ASSERT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State);
    EXPECT_EQ(UpdateConfig().UpdateChannelName(), c.taken ? c.name : "before");
  }
  EXPECT_NE(DaemonLog().find("\tUpdate channel refused (at most 64 characters, no control characters): "),
            std::string::npos);
}

// A file check whose proxy takes the connection and never answers is given up at the configured
// limit (here 2 of the at most 120 seconds) with its error; the next command finds the service
// free, not busy.
TEST_F(DaemonHardeningFixture, FileCheckThroughADeadProxyIsGivenUp) {
  const int proxy = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(proxy, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(proxy, 64), 0);  // connections wait in the backlog, unanswered
  socklen_t length = sizeof address;
  ::getsockname(proxy, reinterpret_cast<sockaddr*>(&address), &length);
  ASSERT_TRUE(RegistryWriteString(TSettingsRoot::LocalMachine, UpdateConfig().RegKey_Update(), "2",
                                  cRegValue_FileCheckTimeout));
  ServeFeed(cNewFiles);
  StartDaemon();
  TProxySettings settings;
  settings.Manual = true;
  settings.Manual_Address = "127.0.0.1";
  settings.Manual_Port = ntohs(address.sin_port);
  node.SendText(MSG_Set_ProxySettings, settings.SaveToJson(false));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Command(MSG_Start_FileCheck, {MSG_UpdateDownloadable, MSG_NoUpdateDownloadable, MSG_Error_FileCheck,
                                          MSG_Error_NoInternetConnection})
                .back(),
            MSG_Error_FileCheck)
      << DaemonLog();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  EXPECT_NE(DaemonLog().find("\tFile check given up after 2 seconds"), std::string::npos) << DaemonLog();
  // Without the proxy the next check runs at once.
  node.SendText(MSG_Set_ProxySettings, TProxySettings().SaveToJson(false));
  EXPECT_EQ(Command(MSG_Start_FileCheck, {MSG_UpdateDownloadable, MSG_Error_Busy, MSG_Error_FileCheck}).back(),
            MSG_UpdateDownloadable)
      << DaemonLog();
  ::close(proxy);
}

// The feed's user and password do not stay in the machine settings, which every user reads:
// the daemon moves them from an older file into one of their own (root and the update group
// only), still reaches the feed with them, and the settings file keeps the mode an
// administrator gave it through the writes of a check.
TEST_F(DaemonHardeningFixture, FeedCredentialsLeaveTheSharedSettingsFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to the update group";
  NobodyIsInTheUpdateGroup();
  ServeFeed(cNewFiles);
  // "feeder:s3cret" in Base64, as curl sends it for the address's user information.
  server.RequireAuthorization("Basic ZmVlZGVyOnMzY3JldA==");
  const std::string plain = server.Url("");
  const std::string withUser = "http://feeder:s3cret@" + plain.substr(std::string("http://").size());
  ASSERT_TRUE(RegistryWriteString(TSettingsRoot::LocalMachine, UpdateConfig().RegKey_Update(), withUser,
                                  cRegValue_UpdateFeed));
  const fs::path settings = CurrentPlatformFolders().MachineConfigHome / "KORVANT" / "settings.json";
  fs::permissions(settings, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  StartDaemon();
  EXPECT_EQ(Command(MSG_Start_FileCheck, {MSG_UpdateDownloadable, MSG_NoUpdateDownloadable, MSG_Error_FileCheck})
                .back(),
            MSG_UpdateDownloadable)
      << DaemonLog();
  struct stat info {};
  ASSERT_EQ(::stat(settings.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u) << "the settings file lost the mode it was given";
  EXPECT_EQ(ReadAll(settings).find("s3cret"), std::string::npos) << ReadAll(settings);
  EXPECT_EQ(ReadAll(settings).find("feeder"), std::string::npos) << ReadAll(settings);
  const std::string credentials = ProductUpdateConfig().FeedCredentialsFile();
  ASSERT_EQ(::stat(credentials.c_str(), &info), 0) << credentials;
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(info.st_gid, cNobody);
  EXPECT_EQ(ReadAll(credentials), "feeder:s3cret\n");
  EXPECT_EQ(UpdateConfig().UpdateFeed(), withUser);
  // A member of the update group may read them (the client's channel list asks the feed).
  OpenWayTo(fs::path(credentials).parent_path());
  EXPECT_EQ(AsNobody([&] { return ::access(credentials.c_str(), R_OK); }), 0);
}

// A client of another user, in a child process: binds its reply socket in its own folder, sends
// one datagram to the service and returns the type of the first datagram that arrives (within a
// minute), 0 for none, a code above 100 for a failed call. Made of system calls only: the test
// process has threads.
struct TForeignClient {
  std::string Folder;  // where its socket goes
  std::string Service;
  TBytes Datagram;
  bool WaitForReply = true;  // false: ends (with 0) once the datagram is sent

  int Run() const {
    const std::string own = Folder + "/Main";
    if (::mkdir(Folder.c_str(), 0755) != 0 && errno != EEXIST) return 101;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    const sockaddr_un address = HardeningAddress(own);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return 102;
    const sockaddr_un service = HardeningAddress(Service);
    if (::sendto(fd, Datagram.data(), Datagram.size(), 0, reinterpret_cast<const sockaddr*>(&service),
                 sizeof service) != static_cast<ssize_t>(Datagram.size()))
      return 103;
    if (!WaitForReply) return 0;
    int type = 0;
    pollfd wait{fd, POLLIN, 0};
    if (::poll(&wait, 1, 60000) == 1) {
      unsigned char buffer[4096];
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      type = got > 0 ? DatagramType(buffer, static_cast<std::size_t>(got)) : 104;
    }
    return type;  // the socket stays, as after a client ended by a signal
  }
  // Exit codes are eight bits: the message types are told apart by their last two digits.
  static int DatagramType(const unsigned char* aBytes, std::size_t aSize) {
    const auto at = [&](std::size_t aPos) {
      return aPos + 4 > aSize ? 0u
                              : static_cast<unsigned>(aBytes[aPos] | aBytes[aPos + 1] << 8 | aBytes[aPos + 2] << 16 |
                                                      aBytes[aPos + 3] << 24);
    };
    std::size_t pos = 4;
    pos += 4 + at(pos);
    pos += 4 + at(pos);
    return static_cast<int>(at(pos) % 100);
  }
};

// Runs aBody in a child as aUid with nobody's group (the update group here).
int AsUser(unsigned aUid, const std::function<int()>& aBody) {
  const pid_t child = ::fork();
  if (child == 0) {
    const gid_t group = cNobody;
    if (::setgroups(1, &group) != 0 || ::setgid(cNobody) != 0 || ::setuid(aUid) != 0) ::_exit(100);
    ::_exit(aBody());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class DaemonUsersFixture : public DaemonHardeningFixture {
 protected:
  TForeignClient ClientOf(unsigned aUid, std::int32_t aCommand) const {
    TForeignClient client;
    client.Folder = fs::path(MailslotSocketPath(UpdateConfig().Mailslot_ServerName_ClientOf(aUid))).parent_path();
    client.Service = ServiceSocket();
    TIPCMessage message;
    message.ID = 1;
    message.Sender = UpdateConfig().Mailslot_ServerName_ClientOf(aUid);
    message.Recipient = UpdateConfig().Mailslot_ServerName_Service();
    message.MessageType = aCommand;
    client.Datagram = message.ToBuffer();
    return client;
  }
  void StartForUsers() {
    NobodyIsInTheUpdateGroup();
    StartDaemon();
    ASSERT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State) << DaemonLog();
    // The folder of the clients' folders, which the service made.
    OpenWayTo(fs::path(ClientOf(cNobody, MSG_Query_State).Folder).parent_path());
  }
  static constexpr unsigned cOtherUser = 65533;
  static constexpr unsigned cThirdUser = 65532;
};

// Two users of the update group ask the running daemon in turn: each gets the answer on its
// own socket, also after the first ended without removing its socket, as a client ended by a
// signal does.
TEST_F(DaemonUsersFixture, EachUserGetsTheRepliesToItsOwnCommands) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
  StartForUsers();
  const int state = MSG_State % 100;
  TForeignClient nobody = ClientOf(cNobody, MSG_Query_State);
  TForeignClient other = ClientOf(cOtherUser, MSG_Query_State);
  EXPECT_EQ(AsUser(cNobody, [&] { return nobody.Run(); }), state) << DaemonLog();
  EXPECT_EQ(AsUser(cOtherUser, [&] { return other.Run(); }), state) << DaemonLog();
  // The root test node got only its own answer: nothing meant for the others.
  std::vector<TIPCMessage> received;
  node.GetMessages(received);
  EXPECT_TRUE(received.empty()) << received.size() << " datagrams reached the root client";
  EXPECT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State) << DaemonLog();

  // A member who makes a third user's folder and binds a socket there hears nothing meant for
  // that user: the service sends only to a socket in a folder of the user it answers.
  const std::string folder = ClientOf(cThirdUser, MSG_Query_State).Folder;
  int toParent[2];
  int toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  const pid_t squatter = ::fork();
  if (squatter == 0) {
    const gid_t group = cNobody;
    if (::setgroups(1, &group) != 0 || ::setgid(cNobody) != 0 || ::setuid(cOtherUser) != 0) ::_exit(100);
    if (::mkdir(folder.c_str(), 0755) != 0) ::_exit(101);
    const std::string own = folder + "/Main";
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    const sockaddr_un address = HardeningAddress(own);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) ::_exit(102);
    char word = 'r';
    if (::write(toParent[1], &word, 1) != 1) ::_exit(103);
    // Waits for the word that the service has handled the third user's question.
    if (::read(toChild[0], &word, 1) != 1) ::_exit(104);
    char buffer[64];
    ::_exit(::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) < 0 ? 0 : 1);
  }
  // The parent keeps only its own ends: a squatter that ends early ends the wait.
  ::close(toParent[1]);
  ::close(toChild[0]);
  char word = 0;
  const bool squatting = ::read(toParent[0], &word, 1) == 1;
  if (!squatting) ::waitpid(squatter, nullptr, 0);
  ASSERT_TRUE(squatting) << "the squatter could not bind";
  // The third user asks from a socket elsewhere and does not wait; the root node's answer comes
  // after the service has handled that question.
  TForeignClient asking = ClientOf(cThirdUser, MSG_Query_State);
  asking.Folder = (temp.Root / "third-elsewhere").string();
  asking.WaitForReply = false;
  fs::create_directories(asking.Folder);
  ASSERT_EQ(::chown(asking.Folder.c_str(), cThirdUser, cNobody), 0);
  OpenWayTo(asking.Folder);
  EXPECT_EQ(AsUser(cThirdUser, [&] { return asking.Run(); }), 0);
  EXPECT_EQ(Command(MSG_Query_State, {MSG_State}).back(), MSG_State) << DaemonLog();
  ASSERT_EQ(::write(toChild[1], &word, 1), 1);
  int status = 0;
  ::waitpid(squatter, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the squatter received a datagram meant for the third user";
  ::close(toParent[0]);
  ::close(toChild[1]);
}

// A daemon killed during a background download before it could write its resume record: the
// next start adopts the stored job instead of running it beside a new one, so no file is asked
// for from its first byte twice, and the update completes.
TEST_F(DaemonHardeningFixture, StoredJobIsAdoptedNotRunBesideANewOne) {
  ServeFeed(cNewFiles);
  // One package trickles in, so that the kill lands while the job runs.
  const std::string slow = "stable/Main/readme.txt.z";
  TServedFile trickle(ReadAll(feed.Feed / slow), TServedFault::Slow);
  trickle.ChunkSize = 16;
  trickle.ChunkDelay = std::chrono::milliseconds(50);
  server.Add(slow, trickle);
  StartDaemon();
  node.Send(MSG_Start_FileCheckAutoDownload);
  const auto asked = [&](const std::string& aPath) {
    for (const auto& get : server.Gets())
      if (get.first == aPath) return true;
    return false;
  };
  WaitFor([&] { return asked(slow); });
  ASSERT_TRUE(asked(slow)) << DaemonLog();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(Pid(), SIGKILL);
  ASSERT_TRUE(WaitState(SERVICE_STOPPED));
  server.Add(slow, TServedFile(ReadAll(feed.Feed / slow)));
  const std::size_t before = server.Gets().size();

  StartDaemon();
  // The adopted job ends, and the check the daemon runs after a resumed download ends too.
  const auto checkedAfterResume = [&] {
    const std::string log = DaemonLog();
    const std::size_t resumed = log.find("Download_ResumedDownloadDone");
    return resumed != std::string::npos && log.find("-TdmUpdateServiceController.DoOnFileCHeck_Done", resumed) != std::string::npos;
  };
  // Only then is the daemon idle again: a check asked for before would find it still busy.
  ASSERT_TRUE(WaitFor(checkedAfterResume)) << DaemonLog();
  EXPECT_NE(DaemonLog().find("\tStored job adopted: "), std::string::npos) << DaemonLog();
  EXPECT_EQ(RunAsFarAsItGoes(), MSG_Complete_Install) << DaemonLog();
  TTree expected = cNewFiles;
  expected["notes.txt"] = "the engineer's notes";
  EXPECT_EQ(Snapshot(), expected);
  // The packages (the download job's files; every check fetches its manifest and script anew).
  std::map<std::string, int> fromTheStart;
  const auto gets = server.Gets();
  for (std::size_t g = before; g < gets.size(); ++g)
    if (gets[g].second.empty() && gets[g].first.ends_with(".z")) ++fromTheStart[gets[g].first];
  for (const auto& [path, count] : fromTheStart) EXPECT_LE(count, 1) << path << "\n" << DaemonLog();
}

}  // namespace
}  // namespace korvant
