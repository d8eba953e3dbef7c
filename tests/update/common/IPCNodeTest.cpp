// The datagram transport and the IPC nodes: wire bytes, hostile datagrams, sender admission,
// the send and receive rules of a node, and the socket's life, below a temporary runtime root.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstring>
#include <thread>

#include "persist/KorvantUtils.h"
#include "update/common/IPCNode.h"
#include "update/common/RegistryHelpers.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateLog.h"
#include "update/common/UpdateUtils.h"
#include "UpdateTestSupport.h"

namespace korvant {
namespace {

// A forked child of these threaded tests may only make plain system calls on data prepared before
// the fork: another thread may hold the allocator's lock at that moment, and in the child it never
// lets go.
struct TPreparedDatagram {
  // Zeroed from the start, so a shorter path copied into it stays terminated.
  sockaddr_un Address{};
  TBytes Bytes;
};

// Does everything that allocates memory, and so has to run in the parent before the fork.
TPreparedDatagram PrepareDatagram(const std::string& aRecipient, const TIPCMessage& aMessage) {
  TPreparedDatagram d;
  d.Address.sun_family = AF_UNIX;
  const std::string path = MailslotSocketPath(aRecipient);
  // Copies the terminating zero along with the path if there is room, and never more than the
  // field holds.
  std::memcpy(d.Address.sun_path, path.c_str(), std::min(path.size() + 1, sizeof d.Address.sun_path));
  d.Bytes = aMessage.ToBuffer();
  return d;
}

// Uses system calls only and returns an exit code for the child: 0 if the whole datagram was
// taken, otherwise 1. The socket is not bound, so the receiver gets no sender address and has to
// judge by the process's credentials.
int SendPrepared(const TPreparedDatagram& aDatagram) {
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 1;
  const ssize_t sent = ::sendto(fd, aDatagram.Bytes.data(), aDatagram.Bytes.size(), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&aDatagram.Address), sizeof aDatagram.Address);
  ::close(fd);
  return sent == static_cast<ssize_t>(aDatagram.Bytes.size()) ? 0 : 1;
}

namespace fs = std::filesystem;

// Backslashes separate the parts of a name, and each part but the last becomes a folder below the
// runtime folder.
const std::string cIpcService = "KORVANTSuite\\UpdateService\\Main";
const std::string cIpcClient = "KORVANTSuite\\UpdateClient\\Main";

TBytes IpcBytes(std::initializer_list<int> aValues) {
  TBytes bytes;
  for (int v : aValues) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

class IpcFixture : public ::testing::Test {
 protected:
  // folders is built from temp.Root, so temp has to stay declared before it. The configuration is
  // dropped afterwards, so that the next use builds it on the temporary folders and not on those
  // of an earlier test.
  IpcFixture() : folders(TPlatformFolders::BelowRoot(temp.Root)), store(TSettingsStore::CreateInMemory()) {
    UpdateConfig_Free();
    Log_InitIn(temp.Root / "Log");
  }
  ~IpcFixture() override {
    // Runs before the members are destroyed, so the log is closed while its folder still exists
    // and the configuration goes while the replaced folders and store are still in place.
    Log_Done();
    UpdateConfig_Free();
  }

  // Waits (bounded) until the node has delivered aCount messages in all.
  static std::vector<TIPCMessage> Collect(TIPCNode& aNode, std::size_t aCount) {
    // Gathers over up to 1000 rounds of 5 ms, about five seconds. When time runs out the list is
    // simply shorter, so callers have to check its size before using an index.
    std::vector<TIPCMessage> list;
    for (int i = 0; i < 1000 && list.size() < aCount; ++i) {
      aNode.GetMessages(list);
      if (list.size() < aCount) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return list;
  }
  // The same wait for a bare server, which hands out the bytes as received, without the parsing
  // and admission of a node.
  static std::vector<TBytes> CollectRaw(TMailslotServer& aServer, std::size_t aCount) {
    std::vector<TBytes> list;
    for (int i = 0; i < 1000 && list.size() < aCount; ++i) {
      aServer.GetMessages(list);
      if (list.size() < aCount) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return list;
  }
  // Reads the file afresh on each call, so it can be polled while the server's thread is still
  // writing.
  std::string ServiceLog() const { return ReadAll(temp.Root / "Log" / "update.service.log"); }

  TTempFolder temp;
  TPlatformFoldersScope folders;
  TUpdateSettingsStoreScope store;
};

// ---- wire format

TEST(IpcMessage, GoldenBytesAndRoundTrip) {
  TIPCMessage m;
  m.ID = 1;
  m.Sender = "A\\b";
  m.Recipient = "";
  m.MessageType = MSG_Set_DownloadForeground;  // 100400000 = 0x05FBFB80
  m.Data = IpcBytes({1});
  // In order: ID, sender length and text, recipient length and text, type, data length and data.
  // Lengths count bytes, so the three characters of the sender give 6. The type 0x05FBFB80 is
  // stored low byte first as 80 FB FB 05, and the whole comes to 27 bytes.
  const TBytes expected = IpcBytes({1, 0, 0, 0, 6, 0, 0, 0, 'A', 0, '\\', 0, 'b', 0, 0, 0, 0, 0,
                                    0x80, 0xFB, 0xFB, 0x05, 1, 0, 0, 0, 1});
  EXPECT_EQ(m.ToBuffer(), expected);
  const TIPCMessage back = TIPCMessage::Create(expected);
  EXPECT_EQ(back.ID, 1u);
  EXPECT_EQ(back.Sender, "A\\b");
  EXPECT_EQ(back.Recipient, "");
  EXPECT_EQ(back.MessageType, 100400000);
  EXPECT_EQ(back.Data, IpcBytes({1}));
  EXPECT_EQ(back.ToString(), "ID = 1, Sender = A\\b, Recipient = , Type = 100400000, 1 Bytes Data");
}

TEST(IpcMessage, NegativeLengthsReadAsEmpty) {
  // S = -1, R = 0, D = -5: 20 bytes, all fields empty.
  const TBytes bytes = IpcBytes({7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF});
  // A negative length takes up no bytes, so the next field starts directly after it. That is how
  // the type 1 is still found behind the two lengths, and the 20 bytes come out even.
  const TIPCMessage m = TIPCMessage::Create(bytes);
  EXPECT_EQ(m.ID, 7u);
  EXPECT_TRUE(m.Sender.empty());
  EXPECT_TRUE(m.Recipient.empty());
  EXPECT_EQ(m.MessageType, 1);
  EXPECT_TRUE(m.Data.empty());
}

TEST(IpcMessage, MalformedDatagramsAreRefused) {
  const TBytes good = IpcBytes({1, 0, 0, 0, 2, 0, 0, 0, 'x', 0, 0, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 9});
  // Proves the starting point valid, so that the cases derived from it fail for their one change.
  ASSERT_NO_THROW(TIPCMessage::Create(good));
  TBytes oversized(cMaxDatagramSize + 1, 0);
  // 0x7FFFFFFF is the largest positive length, where adding it to a position could overflow 32
  // bits. The odd lengths have all their bytes present and fail only because UTF-16 needs two per
  // unit. A leftover byte is refused just like a missing one.
  struct Case {
    const char* what;
    TBytes bytes;
  } cases[] = {
      {"empty", {}},
      {"truncated header", IpcBytes({1, 0, 0})},
      {"truncated payload", TBytes(good.begin(), good.end() - 1)},
      {"trailing byte", [&] { TBytes b = good; b.push_back(0); return b; }()},
      {"sender length past the end", IpcBytes({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0})},
      {"payload length past the end", IpcBytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 100, 0, 0, 0})},
      {"odd sender length", IpcBytes({1, 0, 0, 0, 1, 0, 0, 0, 'x', 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0})},
      {"odd recipient length", IpcBytes({1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 'a', 0, 'b', 5, 0, 0, 0, 0, 0, 0, 0})},
      {"over 64 KiB", oversized},
  };
  for (const Case& c : cases) EXPECT_THROW(TIPCMessage::Create(c.bytes), EIPCMessageError) << c.what;
}

// ---- error reporting

class IpcErrorProbe : public TWinAPIConsumerPublic {
 public:
  // Appears at the front of the message texts, as in "TProbe.Open()".
  std::string ClassName() const override { return "TProbe"; }
  void Fail(int aCode, std::string_view aPrefix, bool aApi) {
    // Set directly before the handlers are called, because they take the error code from errno and
    // another library call in between could change it.
    errno = aCode;
    if (aApi) HandleLastAPIError("Open", "open", aPrefix);
    else HandleLastError(aPrefix);
  }
};

TEST(IpcErrors, MessageFormsAndRaising) {
  IpcErrorProbe probe;
  // Switched off so that a failure returns and its message can be read. The last step switches it
  // on again to see the exception.
  probe.SetRaiseExceptions(false);
  // The wording comes from the system, so it is fetched in the same way as the code under test
  // does and not written out here.
  const std::string text = SystemErrorText(ENOENT);
  // A prefix of blanks counts as none. The next one loses its outer blanks and gets a line of its
  // own, ended by CR LF.
  probe.Fail(ENOENT, "   ", true);
  EXPECT_EQ(probe.LastErrorMessageFull(), "TProbe.Open(): open (2, " + text + ")");
  probe.Fail(ENOENT, " while loading ", true);
  EXPECT_EQ(probe.LastErrorMessageFull(), "while loading\r\nTProbe.Open(): open (2, " + text + ")");
  probe.Fail(EACCES, "", false);
  EXPECT_EQ(probe.LastError(), EACCES);
  EXPECT_EQ(probe.LastErrorMessageFull(), "Error: 13, " + SystemErrorText(EACCES));
  probe.SetRaiseExceptions(true);
  EXPECT_THROW(probe.Fail(ENOENT, "", true), EWinAPIException);
}

// ---- sockets

TEST_F(IpcFixture, NameBecomesSocketPathBelowRuntimeFolder) {
  EXPECT_EQ(MailslotSocketPath(cIpcService), temp.Root.string() + "/run/KORVANT/KORVANTSuite/UpdateService/Main");
  // A name with an empty part, "." or ".." yields an empty string instead of a path, so no name
  // can lead out of the runtime folder. The slash form is covered as well, since backslashes turn
  // into slashes.
  for (const char* bad : {"", "\\abs", "a\\..\\b", "a\\\\b", "a\\", ".", "a/./b"})
    EXPECT_EQ(MailslotSocketPath(bad), "") << bad;
}

TEST_F(IpcFixture, ConnectToMissingServerFailsWithoutRaising) {
  TMailslotClient client("KORVANTSuite\\Nobody");
  // A missing server is an ordinary result: Connect() returns false and keeps the code, here
  // ENOENT because there is no socket file.
  EXPECT_FALSE(client.Connect());
  EXPECT_FALSE(client.Ready());
  EXPECT_EQ(client.LastError(), ENOENT);
  EXPECT_EQ(client.LastErrorMessageFull(), "TMailslotClient.Connect(): connect (2, " + SystemErrorText(ENOENT) + ")");
}

TEST_F(IpcFixture, StaleSocketReplacedLiveOneRefusedLongNameRefused) {
  const std::string path = MailslotSocketPath(cIpcService);
  {
    // A socket file left behind: bound, then its owner is gone without unlinking.
    fs::create_directories(fs::path(path).parent_path());
    // Made with plain system calls because closing a descriptor leaves the socket file in place,
    // whereas a server object would remove it.
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  TMailslotServerNonBlocking first(cIpcService, 0);
  // bind fails with EADDRINUSE as long as the file exists, whether or not anyone still listens.
  // Start() therefore has to recognise the dead socket and clear it away.
  EXPECT_TRUE(first.Start());
  TMailslotServerNonBlocking second(cIpcService, 0);
  EXPECT_FALSE(second.Start());
  EXPECT_EQ(second.LastError(), EADDRINUSE);
  EXPECT_EQ(second.LastErrorMessageFull(),
            "TMailslotServerNonBlocking.StartServer(): bind (98, " + SystemErrorText(EADDRINUSE) + ")");
  // The live server still receives.
  TMailslotClient client(cIpcService);
  // Reaching the first server through the name also shows that the failed second start did not
  // remove its socket file.
  ASSERT_TRUE(client.Connect());
  EXPECT_TRUE(client.Send(IpcBytes({1, 2})));
  EXPECT_EQ(CollectRaw(first, 1), std::vector<TBytes>{IpcBytes({1, 2})});

  // On Linux a socket path has room for 108 bytes, which the 120 characters alone exceed. The name
  // has to be refused, since a shortened path would be a different socket.
  TMailslotServer longName("KORVANTSuite\\" + std::string(120, 'x'), 0);
  EXPECT_FALSE(longName.Start());
  EXPECT_EQ(longName.LastError(), ENAMETOOLONG);
}

TEST_F(IpcFixture, EmptyDatagramArrivesAndBurstDrainsInOrder) {
  TMailslotServerNonBlocking server(cIpcService, 0);
  server.SetSleepIntervall(10000);  // a burst must not wait for the interval
  ASSERT_TRUE(server.Start());
  TMailslotClient client(cIpcService);
  ASSERT_TRUE(client.Connect());
  // A datagram of zero bytes is a message of its own and must not be taken for the end of the
  // data.
  EXPECT_TRUE(client.Send(TBytes{}));
  for (int i = 1; i <= 50; ++i) ASSERT_TRUE(client.Send(IpcBytes({i})));
  const std::vector<TBytes> got = CollectRaw(server, 51);
  // Stops the test on a short list, since the lines below access it by index.
  ASSERT_EQ(got.size(), 51u);
  EXPECT_TRUE(got[0].empty());
  for (int i = 1; i <= 50; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)], IpcBytes({i}));
  std::vector<TBytes> none;
  EXPECT_FALSE(server.GetMessages(none));
  EXPECT_TRUE(none.empty());
}

TEST_F(IpcFixture, BlockingServerReadsAndFailedStartReadsNothing) {
  TMailslotServer server(cIpcService, 0);
  std::vector<TBytes> list;
  EXPECT_FALSE(server.GetMessages(list));  // not started
  ASSERT_TRUE(server.Start());
  TMailslotClient client(cIpcService);
  ASSERT_TRUE(client.Connect());
  ASSERT_TRUE(client.Send(IpcBytes({4, 5})));
  ASSERT_TRUE(client.Send(TBytes{}));
  // One call without a wait is enough: a Unix datagram is in the receiver's queue as soon as the
  // send returns, and the call takes everything that is waiting.
  EXPECT_TRUE(server.GetMessages(list));
  EXPECT_EQ(list, (std::vector<TBytes>{IpcBytes({4, 5}), TBytes{}}));
}

TEST_F(IpcFixture, DestroyingServerWithQueuedDataAndFloodIsBounded) {
  Log_Write("start");
  {
    TMailslotServerNonBlocking server(cIpcService, 0);
    ASSERT_TRUE(server.Start());
    TMailslotClient client(cIpcService);
    ASSERT_TRUE(client.Connect());
    const TBytes big(cMaxDatagramSize + 1, 7);
    EXPECT_TRUE(client.Send(big));  // accepted by the system, dropped unread by the server
    // Each datagram carries its number, low byte first. The server has to go on emptying the
    // socket when its own queue is full, otherwise these sends would get stuck.
    for (int i = 0; i < 1100; ++i) {
      TBytes item = IpcBytes({i & 0xFF, i >> 8});
      ASSERT_TRUE(client.Send(item)) << i;
    }
    // The log entry is the sign that the queue has reached its limit. Only then does the count
    // below say anything.
    for (int i = 0; i < 1000 && ServiceLog().find("receive queue full") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_NE(ServiceLog().find("datagram too large"), std::string::npos);
    EXPECT_NE(ServiceLog().find("receive queue full"), std::string::npos);
    std::vector<TBytes> list;
    EXPECT_TRUE(server.GetMessages(list));
    ASSERT_EQ(list.size(), cMaxQueuedDatagrams);
    // What comes after the limit is dropped, not what is oldest: the list runs from 0 to 999, the
    // last as E7 03, and the numbers from 1000 on are missing.
    EXPECT_EQ(list.front(), IpcBytes({0, 0}));
    EXPECT_EQ(list.back(), IpcBytes({999 & 0xFF, 999 >> 8}));
    ASSERT_TRUE(client.Send(IpcBytes({1})));
    ASSERT_TRUE(client.Send(IpcBytes({2})));
    // Leaving the scope with datagrams queued or waiting discards them.
  }
  // Destroying the server also removes its socket file, so the next start finds the name free.
  EXPECT_FALSE(fs::exists(MailslotSocketPath(cIpcService)));
}

// ---- admission

TEST(IpcAdmission, ServiceRule) {
  // Invented numbers: the rule works only on the values passed in, so the test needs neither these
  // users nor root.
  const uid_t own = 500;
  const gid_t group = 900;
  // The credentials are process, user and group. The group 901 is a near miss of 900. In the last
  // row the sender has group 900 both ways, but without a known update group that counts for
  // nothing.
  struct Case {
    TSenderCredentials sender;
    std::optional<gid_t> updateGroup;
    std::vector<gid_t> groups;
    bool admitted;
  } cases[] = {
      {{1, 0, 0}, group, {}, true},              // root
      {{1, 500, 100}, group, {}, true},          // the service's own user
      {{1, 1000, 900}, group, {}, true},         // primary group is the update group
      {{1, 1000, 100}, group, {100, 900}, true}, // supplementary member
      {{1, 1000, 100}, group, {100, 901}, false},
      {{1, 65534, 65534}, group, {65534}, false},
      {{1, 1000, 900}, std::nullopt, {900}, false},  // no such group on this machine
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsAdmittedToService(c.sender, own, c.updateGroup, c.groups), c.admitted) << c.sender.Uid;
}

TEST_F(IpcFixture, ForeignSenderIsDroppedAndLogged) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
  // Others may pass through the root folder but not list it. The folders below it and the socket
  // are opened in the loop further down, once the node has created them.
  fs::permissions(temp.Root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  TUpdateIPCNode service(cIpcService, true);
  const std::string path = MailslotSocketPath(cIpcService);
  for (fs::path p = path; p != temp.Root; p = p.parent_path()) ::chmod(p.c_str(), 0777);  // openable by anyone
  TIPCMessage m;
  m.ID = 1;
  // The message claims to come from the real client. Names inside a datagram prove nothing, so it
  // has to be refused on the credentials of the sending process.
  m.Sender = cIpcClient;
  m.Recipient = cIpcService;
  m.MessageType = MSG_Start_Install;
  const TPreparedDatagram datagram = PrepareDatagram(cIpcService, m);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first because the right to change it is lost with the user. The code 2
    // separates this from a failed send.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(SendPrepared(datagram));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // Requires that the datagram was really sent. Had the file rights stopped it, the rest would
  // pass without testing the admission.
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // Root itself is admitted; its datagram comes after the foreign one.
  TUpdateIPCNode client(cIpcClient, false);
  ASSERT_TRUE(client.Send(cIpcService, MSG_Query_State));
  const std::vector<TIPCMessage> got = Collect(service, 1);
  // The foreign datagram was queued first, so a single message that is the later query shows that
  // the other one was dropped.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].MessageType, MSG_Query_State);
  EXPECT_NE(ServiceLog().find("sender not admitted (pid " + std::to_string(child) + ", uid 65534, gid 65534)"),
            std::string::npos);
}

// ---- nodes

TEST_F(IpcFixture, TwoProcessesExchangeDatagrams) {
  TUpdateIPCNode service(cIpcService, true);
  service.SetDefaultRecipient(cIpcClient);
  TIPCMessage m;
  m.ID = 1;
  m.Sender = cIpcClient;
  m.Recipient = cIpcService;
  m.MessageType = MSG_Set_UpdateChannel;
  // "beta" as UTF-16 with the low byte first and no terminating zero, the form in which texts
  // travel as payload.
  m.Data = IpcBytes({'b', 0, 'e', 0, 't', 0, 'a', 0});
  const TPreparedDatagram datagram = PrepareDatagram(cIpcService, m);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child keeps the user of the service, so its datagram is admitted.
  if (child == 0) ::_exit(SendPrepared(datagram));
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const std::vector<TIPCMessage> got = Collect(service, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Sender, cIpcClient);
  EXPECT_EQ(got[0].MessageType, MSG_Set_UpdateChannel);
  EXPECT_EQ(TUpdateUtils::GetStringFromBuffer(got[0].Data), "beta");
}

TEST_F(IpcFixture, IdsPayloadsAndTypedSends) {
  TUpdateIPCNode service(cIpcService, true);
  TUpdateIPCNode client(cIpcClient, false);
  client.SetDefaultRecipient(cIpcService);
  EXPECT_EQ(client.LastError(), 0);

  // A failed connect keeps the ID.
  EXPECT_FALSE(client.Send("KORVANTSuite\\Nobody", MSG_Start_FileCheck));
  EXPECT_EQ(client.LastError(), ENOENT);
  // The first ID that gets used. The four sends from here take 1 to 4, the oversized one takes 5
  // although it fails, and the last takes 6.
  EXPECT_TRUE(client.Send(MSG_Start_FileCheck));
  EXPECT_TRUE(client.SendBool(MSG_Set_DownloadForeground, true));
  EXPECT_TRUE(client.SendInt(MSG_Set_DownloadForeground, 100));
  EXPECT_TRUE(client.SendText(MSG_Set_UpdateChannel, "abc"));
  // A failed write uses its ID: far larger than any datagram the system takes.
  EXPECT_FALSE(client.Send(cIpcService, MSG_Set_Settings, TBytes(4 * 1024 * 1024, 0)));
  // The system refuses the write after the connection has been made, which is why this failure
  // uses up an ID and the failed connect did not.
  EXPECT_EQ(client.LastError(), EMSGSIZE);
  EXPECT_TRUE(client.SendText(MSG_Set_UpdateChannel, ""));

  const std::vector<TIPCMessage> got = Collect(service, 5);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].ID, 1u);
  EXPECT_EQ(got[0].Sender, cIpcClient);
  EXPECT_EQ(got[0].Recipient, cIpcService);
  EXPECT_TRUE(got[0].Data.empty());
  // A bool travels as one byte, an int as four with the low byte first, and a text as UTF-16
  // without a terminator, so that an empty text has no data at all.
  EXPECT_EQ(got[1].Data, IpcBytes({1}));
  EXPECT_EQ(got[2].Data, IpcBytes({100, 0, 0, 0}));
  EXPECT_EQ(got[3].Data, IpcBytes({97, 0, 98, 0, 99, 0}));
  EXPECT_EQ(got[4].ID, 6u);
  EXPECT_TRUE(got[4].Data.empty());

  // The service answers; the client's rule admits the owner of the service's socket.
  service.SetDefaultRecipient(cIpcClient);
  EXPECT_TRUE(service.Send(MSG_Complete_FileCheck));
  const std::vector<TIPCMessage> answer = Collect(client, 1);
  ASSERT_EQ(answer.size(), 1u);
  // Each node numbers its own messages, so the service starts at 1 whatever the client has sent.
  EXPECT_EQ(answer[0].ID, 1u);
  EXPECT_EQ(answer[0].MessageType, MSG_Complete_FileCheck);

  // Nothing queued: false, list untouched.
  std::vector<TIPCMessage> none;
  EXPECT_FALSE(client.GetMessages(none));
  EXPECT_TRUE(none.empty());
}

TEST_F(IpcFixture, UnavailableFlagAndSendError) {
  TUpdateIPCNode client(cIpcClient, false);
  int errors = 0;
  client.SetOnSendError([&](TUpdateIPCNode&) { ++errors; });
  // An empty default recipient fails every default send.
  EXPECT_FALSE(client.Send(MSG_Query_State));
  // The failed send above sets the flag and reports through the callback. Setting a default
  // recipient clears the flag, as the next block shows.
  EXPECT_TRUE(client.DefaultRecipientUnavailable());
  EXPECT_EQ(errors, 1);

  client.SetDefaultRecipient(cIpcService);
  EXPECT_FALSE(client.DefaultRecipientUnavailable());
  EXPECT_FALSE(client.Send(MSG_Query_State));  // no service yet
  EXPECT_EQ(errors, 2);
  // The service is there now, but the flag from the failed send still stands, so the next default
  // send is turned away. The callback is called for that as well.
  TUpdateIPCNode service(cIpcService, true);
  EXPECT_FALSE(client.Send(MSG_Query_State));  // refused without trying
  EXPECT_EQ(errors, 3);
  EXPECT_TRUE(client.SendBool(MSG_Set_DownloadForeground, false));  // typed sends ignore the flag
  EXPECT_EQ(errors, 3);
  client.SetDefaultRecipient(cIpcService);  // the same value clears the flag
  EXPECT_TRUE(client.Send(MSG_Query_Progress));
  const std::vector<TIPCMessage> got = Collect(service, 2);
  ASSERT_EQ(got.size(), 2u);
  // Three default sends have failed by now, and the first message to get through still has ID 1.
  EXPECT_EQ(got[0].ID, 1u);  // the failed connects used no ID
  EXPECT_EQ(got[0].MessageType, MSG_Set_DownloadForeground);
  EXPECT_EQ(got[1].ID, 2u);

  // Unlike the flag, this switch also stops the typed sends. CheckForServer() belongs to no node
  // and is not affected by it.
  client.SetSendMessages(false);
  EXPECT_FALSE(client.SendInt(MSG_Set_DownloadForeground, 1));
  EXPECT_TRUE(TUpdateIPCNode::CheckForServer(cIpcService));
  EXPECT_FALSE(TUpdateIPCNode::CheckForServer("KORVANTSuite\\Nobody"));
}

TEST_F(IpcFixture, MalformedDatagramsAreDroppedByTheNode) {
  TUpdateIPCNode service(cIpcService, true);
  // Goes around the node's own sending so that bytes in no valid message form can reach the
  // service.
  TMailslotClient raw(cIpcService);
  ASSERT_TRUE(raw.Connect());
  ASSERT_TRUE(raw.Send(TBytes{}));
  // Contains an ID and a sender length of 0x7FFFFFFF with nothing behind it.
  ASSERT_TRUE(raw.Send(IpcBytes({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F})));
  TIPCMessage m;
  m.ID = 3;
  // Sender and recipient stay empty, and the message is delivered all the same: a well-formed
  // datagram does not need the names.
  m.MessageType = MSG_Cancel_All;
  ASSERT_TRUE(raw.Send(m.ToBuffer()));
  // The valid message was sent last, so once it arrives the two broken ones have been dealt with
  // and their log entries can be checked.
  const std::vector<TIPCMessage> got = Collect(service, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].ID, 3u);
  EXPECT_NE(ServiceLog().find("Malformed datagram of 0 bytes"), std::string::npos);
  EXPECT_NE(ServiceLog().find("length past the end of the datagram"), std::string::npos);
}

}  // namespace
}  // namespace korvant
