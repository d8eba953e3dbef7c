// The client's side of the service conversation, against a node posing as the service: what
// each message does, untrusted payloads, the availability check and its end.
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "ClientTestSupport.h"
#include "update/client/ServiceInterop.h"
#include "update/common/UpdateUtils.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Writes down each call as one line of text, with the argument after a space, so that a test can
// compare a whole sequence at once. The list is only borrowed: the interop owns this notifier, and
// the test reads the list after it.
class TRecordingNotifier final : public IUpdateNotifier {
 public:
  explicit TRecordingNotifier(std::vector<std::string>& aCalls) : fCalls(aCalls) {}
  void Complete_FileCheck() override { fCalls.push_back("Complete_FileCheck"); }
  void Complete_Install() override { fCalls.push_back("Complete_Install"); }
  void UpdateInstallable() override { fCalls.push_back("UpdateInstallable"); }
  void ServiceAvailable() override { fCalls.push_back("ServiceAvailable"); }
  void Error_FileCheck(const std::string& aText) override { fCalls.push_back("Error_FileCheck " + aText); }
  void Error_NoInternetConnection() override { fCalls.push_back("Error_NoInternetConnection"); }
  void Error_NotFound(const std::string& aText) override { fCalls.push_back("Error_NotFound " + aText); }
  void Error_ServiceUnavailable() override { fCalls.push_back("Error_ServiceUnavailable"); }

 private:
  std::vector<std::string>& fCalls;
};

class TRecordingController final : public IUpdateInteropController {
 public:
  // Counts the status updates. Deliver() waits for this number to rise, so it also serves as the
  // sign that a message has been handled.
  int updateStatus = 0;
  int autoDetect = 0;
  bool autoDetectAnswer = true;
  std::vector<std::string> newClients;
  void UpdateStatus() override { ++updateStatus; }
  void Install_ClientNeedsUpdate(const std::string& aPath) override { newClients.push_back(aPath); }
  // The comma operator counts the call first and then gives the preset answer.
  bool Proxy_AutoDetect() override { return ++autoDetect, autoDetectAnswer; }
};

class TServiceInteropTest : public TClientRootFixture {
 protected:
  TServiceInteropTest() {
    TestApp();
    // The variable belongs to the whole process, so the destructor removes it again before a later
    // test can pick up this fixture's folder.
    setenv(cMachineRootVariable, temp.Root.c_str(), 1);
  }
  ~TServiceInteropTest() override { unsetenv(cMachineRootVariable); }

  std::unique_ptr<TUpdateServiceInterop> MakeInterop() {
    // The interop takes over the notifier but keeps using calls, controller and serviceRunning of
    // this fixture. It therefore has to be destroyed before the fixture, which holds because the
    // tests keep it in a local variable.
    auto interop = std::make_unique<TUpdateServiceInterop>(std::make_unique<TRecordingNotifier>(calls), controller,
                                                           [this] { return serviceRunning.load(); });
    interop->SetCheckRetryDelay(std::chrono::milliseconds(20));
    interop->SetMessagePollInterval(std::chrono::milliseconds(10));
    return interop;
  }
  std::unique_ptr<TUpdateIPCNode> MakeService() {
    return std::make_unique<TUpdateIPCNode>(UpdateConfig().Mailslot_ServerName_Service(), true);
  }
  // Sends and waits until the client's main thread has handled it.
  void Deliver(TUpdateIPCNode& aService, std::int32_t aType, const std::string& aText) {
    // Read before sending. Taken afterwards, the number could already include this message, and
    // the wait would run out. The wait works for dropped payloads and unknown types too, because
    // they also raise the counter.
    const int before = controller.updateStatus;
    ASSERT_TRUE(aService.SendText(UpdateConfig().Mailslot_ServerName_Client(), aType, aText));
    ASSERT_TRUE(PumpUntil([&] { return controller.updateStatus > before; }));
  }

  std::vector<std::string> calls;
  TRecordingController controller;
  std::atomic<bool> serviceRunning{true};
};

using InteropCalls = std::vector<std::string>;

TEST_F(TServiceInteropTest, MessagesBecomeNotificationsAndStatus) {
  auto service = MakeService();
  auto interop = MakeInterop();
  ASSERT_TRUE(interop->NodeStarted());

  Deliver(*service, MSG_State, R"({"fCanInstall": true})");
  EXPECT_TRUE(interop->State().CanInstall());
  Deliver(*service, MSG_Error_MetaManifest, "feed broken");
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usError);
  // With the critical flag an idle report keeps the error.
  interop->SetCriticalError(true);
  // The critical flag holds back only the action. The other fields of the same report are still
  // taken, so FilesDone becomes 3 while CurrentAction stays usError.
  Deliver(*service, MSG_Progress, R"({"CurrentAction": "usIdle", "FilesDone": 3})");
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usError);
  EXPECT_EQ(interop->Progress().FilesDone, 3);
  interop->SetCriticalError(false);
  // Without the flag the error gives way to the reported action. This also sets known values,
  // usDownloading and 4, which the unreadable payloads that follow must leave alone.
  Deliver(*service, MSG_Progress, R"({"CurrentAction": "usDownloading", "FilesDone": 4})");
  // Not JSON, or HTML: dropped, the last progress and state stay.
  Deliver(*service, MSG_Progress, "<html><body>502</body></html>");
  // Starts like a valid state but breaks off before the value. CanInstall() must still be true
  // from the first message.
  Deliver(*service, MSG_State, "{\"fCanInstall\": ");
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usDownloading);
  EXPECT_EQ(interop->Progress().FilesDone, 4);
  EXPECT_TRUE(interop->State().CanInstall());
  // Two no-internet reports try the proxy detection once, and check again after it.
  Deliver(*service, MSG_Error_NoInternetConnection, "");
  Deliver(*service, MSG_Error_NoInternetConnection, "");
  // Both reports reach the notifier, as the list below shows. Only the detection is limited to one
  // run.
  EXPECT_EQ(controller.autoDetect, 1);
  Deliver(*service, MSG_Error_NotFound, "a.dll");
  Deliver(*service, 123456, "unknown");
  Deliver(*service, MSG_Complete_FileCheck, "");
  // Of the eleven messages delivered only these five leave an entry. State and progress reports go
  // to the getters alone, the unknown type 123456 changes no more than the status count, and a
  // broken manifest is announced as a file check error.
  EXPECT_EQ(calls, (InteropCalls{"Error_FileCheck feed broken", "Error_NoInternetConnection", "Error_NoInternetConnection",
                          "Error_NotFound a.dll", "Complete_FileCheck"}));
  // The service received the file check the detection asked for, then the queries.
  std::vector<TIPCMessage> received;
  // GetMessages adds to the vector, so the rounds of the wait build up one list in order of
  // arrival.
  ASSERT_TRUE(PumpUntil([&] { return service->GetMessages(received), received.size() >= 3; }));
  EXPECT_EQ(received[0].MessageType, MSG_Start_FileCheck);
  EXPECT_EQ(received[1].MessageType, MSG_Query_State);
  EXPECT_EQ(received[2].MessageType, MSG_Query_Progress);
}

TEST_F(TServiceInteropTest, ANewClientIsTakenOnlyFromARegularFileInTheDownloadFolder) {
  auto service = MakeService();
  auto interop = MakeInterop();
  const fs::path download = UpdateConfig().Dir_UpdateDownload();
  fs::create_directories(download / "sub");
  WriteAll(download / "sub" / "KORVANT.Update", "new");
  // Has the same file name as the genuine download, so its place is the only thing that can get it
  // refused.
  WriteAll(temp.Root / "outside" / "KORVANT.Update", "evil");
  fs::create_symlink(temp.Root / "outside" / "KORVANT.Update", download / "link");
  // With a linked folder the last part of the path is a regular file. Only resolving the whole
  // path shows that it lies outside.
  fs::create_directory_symlink(temp.Root / "outside", download / "linkdir");
  // In turn: a link to a file, a file behind a linked folder, a path plainly outside, one that
  // climbs out (download/sub/../../x is a sibling of the download folder), a missing file, a
  // folder, and a relative path.
  for (const fs::path& path : {download / "link", download / "linkdir" / "KORVANT.Update",
                               temp.Root / "outside" / "KORVANT.Update", download / "sub" / ".." / ".." / "x",
                               download / "missing", download / "sub", fs::path("sub/KORVANT.Update")}) {
    Deliver(*service, MSG_ClientNeedsUpdate, path.string());
  }
  // Meaningful only because Deliver() has waited for each of the seven messages to be handled.
  EXPECT_TRUE(controller.newClients.empty());
  Deliver(*service, MSG_ClientNeedsUpdate, (download / "sub" / "KORVANT.Update").string());
  EXPECT_EQ(controller.newClients, (InteropCalls{(download / "sub" / "KORVANT.Update").string()}));
}

TEST_F(TServiceInteropTest, AForeignSenderIsNotHeard) {
  // Only root may change to another user, which the child does below.
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  auto service = MakeService();
  auto interop = MakeInterop();
  const std::string clientSocket = MailslotSocketPath(UpdateConfig().Mailslot_ServerName_Client());
  // Sending to a Unix socket needs write permission on its file and search permission on the
  // folders above. Both are opened here so that the sender's identity, not the file rights,
  // decides.
  fs::permissions(clientSocket, fs::perms::all);
  for (fs::path p = fs::path(clientSocket).parent_path(); p != temp.Root; p = p.parent_path())
    fs::permissions(p, fs::perms::all);
  // Everything the child needs is made before the fork: the interop's thread may hold the
  // allocator's lock at that moment, and in the child nobody would let go of it.
  TIPCMessage m;
  m.MessageType = MSG_Error_NotFound;
  // One UTF-16 code unit, low byte first. If the message were acted on, calls would contain
  // "Error_NotFound x".
  m.Data = TBytes{'x', 0};
  const TBytes bytes = m.ToBuffer();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // At most one byte less than the field is copied. The address was zeroed before, so the path
  // stays terminated.
  std::memcpy(address.sun_path, clientSocket.c_str(), std::min(clientSocket.size(), sizeof address.sun_path - 1));
  const pid_t child = fork();
  if (child == 0) {
    // The group has to change first, because after setuid the process no longer has the right to
    // do it. _exit leaves without running the exit handlers and destructors copied from the
    // parent.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const ssize_t sent =
        ::sendto(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    _exit(sent == static_cast<ssize_t>(bytes.size()) ? 0 : 1);
  }
  int status = 0;
  // The child has finished before the next message is sent, so a foreign datagram that got through
  // is ahead of it in the socket. Once Complete_FileCheck has been handled, the foreign one has
  // had its turn.
  waitpid(child, &status, 0);
  // Whether or not it got through the socket's rights, it must not be acted on.
  Deliver(*service, MSG_Complete_FileCheck, "");
  EXPECT_EQ(calls, InteropCalls{"Complete_FileCheck"});
}

TEST_F(TServiceInteropTest, AnUnreachableServiceIsReportedAfterTheThirdTryByOneChecker) {
  auto service = MakeService();
  // The service's socket exists all the same, so it is the probe alone that makes the service
  // count as unavailable.
  serviceRunning = false;
  auto interop = MakeInterop();
  // The first call starts a check that waits 20 ms between its tries. The other two must join it:
  // checkers of their own would add further entries to the list below.
  interop->CheckServiceAvailable();
  interop->CheckServiceAvailable();
  interop->CheckServiceAvailable();
  ASSERT_TRUE(PumpUntil([&] { return !interop->CheckRunning(); }));
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usErrorTransient);
  EXPECT_EQ(calls, InteropCalls{"Error_ServiceUnavailable"});
  // Back: idle again, state and progress asked for.
  serviceRunning = true;
  // The results are read without pumping in between, so a successful check has to finish within
  // the call itself.
  interop->CheckServiceAvailable();
  EXPECT_EQ(interop->Progress().CurrentAction, TUpdateStatus::usIdle);
  EXPECT_EQ(calls.back(), "ServiceAvailable");
  std::vector<TIPCMessage> received;
  ASSERT_TRUE(PumpUntil([&] { return service->GetMessages(received), received.size() >= 2; }));
  EXPECT_EQ(received[0].MessageType, MSG_Query_State);
}

TEST_F(TServiceInteropTest, ASecondUsersClientFindsTheSocketTakenAndReportsTheServiceUnavailable) {
  auto service = MakeService();
  auto firstClient = MakeInterop();  // holds the client socket, as another user's client would
  std::vector<std::string> secondCalls;
  TRecordingController secondController;
  // This probe says yes, so the failure below can only come from the client's own node, which
  // could not take the socket name.
  TUpdateServiceInterop second(std::make_unique<TRecordingNotifier>(secondCalls), secondController, [] { return true; });
  second.SetCheckRetryDelay(std::chrono::milliseconds(10));
  EXPECT_FALSE(second.NodeStarted());
  // Being available takes both a running service and a started node of one's own, since without
  // the node no answer could arrive.
  EXPECT_FALSE(second.IsServiceAvailable());
  second.CheckServiceAvailable();
  ASSERT_TRUE(PumpUntil([&] { return !second.CheckRunning(); }));
  EXPECT_EQ(secondCalls, InteropCalls{"Error_ServiceUnavailable"});
}

TEST_F(TServiceInteropTest, DestructionDuringACheckEndsPromptly) {
  serviceRunning = false;
  auto interop = MakeInterop();
  // Far longer than the 5 seconds allowed below. A destructor that sat out the delay instead of
  // interrupting it would fail the test.
  interop->SetCheckRetryDelay(std::chrono::seconds(30));
  interop->CheckServiceAvailable();
  // Makes sure that a check is under way, as otherwise the destruction would have nothing to
  // interrupt.
  ASSERT_TRUE(interop->CheckRunning());
  const auto start = std::chrono::steady_clock::now();
  interop.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // The condition never becomes true, so this pumps for the full 50 ms and its result does not
  // matter.
  PumpUntil([] { return false; }, std::chrono::milliseconds(50));  // a late queued call finds nothing
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace korvant
