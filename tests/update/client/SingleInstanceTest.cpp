// One client per user: the hand-over's bytes, the instance socket between two instances (one
// of them a real second process), and what the running client does with the options.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "ClientTestSupport.h"
#include "update/client/ClientStartup.h"
#include "update/client/InstanceHandOver.h"
#include "update/client/SingleInstance.h"
#include "update/common/UpdateClock.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

TEST(InstanceHandOver, TheCommandLineTravelsAsUtf16LinesAndTheShowRequestAsKind3) {
  // A hand-over is a plain run of messages, which is why two encoded ones can simply be joined.
  // Each starts with 12 bytes: kind, parameter and payload length, 32 bits each with the low byte
  // first.
  const std::string bytes = EncodeCommandLineHandOver({"-started", "Ä€😀"}) + EncodeShowRequest();
  // Kind 1, parameter 0, (8 + 2) × 2 + (1 + 1 + 2 + 2) × 2 = 32 bytes of UTF-16: "-started"
  // CR LF, then Ä, €, the surrogate pair of 😀, CR LF.
  EXPECT_EQ(bytes.substr(0, 12), std::string("\1\0\0\0\0\0\0\0\x20\0\0\0", 12));
  // The eight characters of "-started" take 16 bytes, so the line end follows at 12 + 16.
  EXPECT_EQ(bytes.substr(12 + 16, 4), std::string("\r\0\n\0", 4));
  // Ten units with the line end and two for Ä and € make 24 bytes. 😀 is U+1F600: less 0x10000 that
  // leaves 0xF600, whose upper ten bits give 0xD83D and whose lower ten give 0xDE00.
  EXPECT_EQ(bytes.substr(12 + 24, 4), std::string("\x3d\xd8\x00\xde", 4));
  // The show request begins right after the 32 payload bytes. 0x64 is its parameter 100, and the
  // length is zero because it carries no text.
  EXPECT_EQ(bytes.substr(12 + 32), std::string("\3\0\0\0\x64\0\0\0\0\0\0\0", 12));
  std::vector<TInstanceMessage> messages;
  ASSERT_TRUE(DecodeHandOver(bytes, messages));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], (TInstanceMessage{1, 0, {"-started", "Ä€😀"}}));
  EXPECT_EQ(messages[1], (TInstanceMessage{3, 100, {}}));
  // The vector still holds the two messages from above. A single entry afterwards shows that
  // decoding replaces the contents, and that an empty command line is still a message.
  ASSERT_TRUE(DecodeHandOver(EncodeCommandLineHandOver({}), messages));
  EXPECT_EQ(messages, (std::vector<TInstanceMessage>{{1, 0, {}}}));
}

TEST(InstanceHandOver, MalformedHandOversAreDroppedWhole) {
  // Put in front of most of the broken parts, so that a decoder which kept the messages before the
  // error would be noticed.
  const std::string good = EncodeShowRequest();
  // Builds a message of kind 1 with a matching length, so that the short texts below fail for
  // their content and not for their header.
  const auto frame = [](std::string aPayload) {
    std::string out("\1\0\0\0\0\0\0\0", 8);
    const auto n = static_cast<std::uint32_t>(aPayload.size());
    out += std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF), 0, 0};
    return out + aPayload;
  };
  // The strings are made with an explicit length because they contain zero bytes, at which a plain
  // literal would end. In the surrogate cases 0xDC00 has no high half before it, and 0xD800 is
  // followed by CR instead of a low half. The last payload alone fills the size limit, so its
  // header takes it over.
  const std::pair<const char*, std::string> cases[] = {
      {"cut header", good + good.substr(0, 7)},
      {"length past the end", good + std::string("\1\0\0\0\0\0\0\0\xff\0\0\0", 12)},
      {"odd text", good + frame(std::string("a\0\r", 3))},
      {"lone low surrogate", good + frame(std::string("\0\xdc\r\0\n\0", 6))},
      {"high surrogate at the end", good + frame(std::string("\0\xd8\r\0\n\0", 6))},
      {"last line without CR LF", good + frame(std::string("a\0", 2))},
      {"CR without LF", good + frame(std::string("a\0\r\0b\0", 6))},
      {"NUL inside", good + frame(std::string("\0\0\r\0\n\0", 6))},
      {"over 64 KiB", frame(std::string(cMaxHandOverSize, 'a'))},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // The made-up entry must be gone afterwards: a failed decode also empties the list it was
    // given.
    std::vector<TInstanceMessage> messages{{9, 9, {}}};
    EXPECT_FALSE(DecodeHandOver(bytes, messages));
    EXPECT_TRUE(messages.empty());
  }
}

class TSingleInstanceTest : public ::testing::Test {
 protected:
  TTempFolder temp;
  // The folder is not created here, so Register() has to make it unless a test does so first.
  fs::path Folder() const { return temp.Root / "run" / "KORVANT"; }
};

TEST_F(TSingleInstanceTest, ASecondInstanceHandsOverToTheFirst) {
  TSingleInstance first("{guid}", Folder());
  ASSERT_TRUE(first.Register());
  EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);
  // The same identifier and folder lead to the same socket. FolderRefused() tells the two reasons
  // for a failed Register() apart: another instance is running, or the folder was not accepted.
  TSingleInstance second("{guid}", Folder());
  EXPECT_FALSE(second.Register());
  EXPECT_FALSE(second.FolderRefused());
  // The program name is left out of the hand-over. Both calls return before the first instance has
  // read anything, since the messages wait at its socket until ProcessPending().
  EXPECT_EQ(CheckInstances({"exe", "-started", "-uacrestart"}, second, {[](std::uint16_t& l) { return l = 0x2000, true; }, {}, {}}),
            TStartupOutcome::ExitSuccess);
  EXPECT_EQ(CheckInstances({"exe"}, second, {[](std::uint16_t& l) { return l = 0x2000, true; }, {}, {}}),
            TStartupOutcome::ExitSuccess);
  std::vector<TInstanceMessage> got;
  // The result counts messages, not connections: one from the restart, and two from the plain
  // start, which also asks for the window.
  EXPECT_EQ(first.ProcessPending([&](const TInstanceMessage& m) { got.push_back(m); }), 3);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], (TInstanceMessage{1, 0, {"-started", "-uacrestart"}}));  // no show request
  EXPECT_EQ(got[1], (TInstanceMessage{1, 0, {}}));
  EXPECT_EQ(got[2], (TInstanceMessage{3, 100, {}}));
}

TEST_F(TSingleInstanceTest, AFolderOfAnotherUserOrWithOpenRightsIsNotTrusted) {
  fs::create_directories(Folder());
  fs::permissions(Folder(), fs::perms::all);
  TSingleInstance instance("{guid}", Folder());
  ASSERT_TRUE(instance.Register());  // our own folder: its rights are tightened
  EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);
  // The part above runs for any user. From here on a folder must be given away with chown, which
  // takes root.
  if (geteuid() != 0) GTEST_SKIP() << "another user's folder needs root";
  const fs::path foreign = temp.Root / "foreign";
  fs::create_directories(foreign);
  // Root could write to this folder regardless of its owner, so the refusal has to come from
  // comparing the owner and not from a failed access.
  ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
  TSingleInstance refused("{guid}", foreign);
  EXPECT_FALSE(refused.Register());
  EXPECT_TRUE(refused.FolderRefused());
  std::vector<std::pair<std::string, bool>> said;
  TStartupHooks hooks{[](std::uint16_t& l) { return l = 0x2000, true; }, {}, {}};
  hooks.Say = [&](const std::string& aText, bool aToUser) { said.emplace_back(aText, aToUser); };
  // Ends with failure, unlike a successful hand-over, because no running instance has been
  // reached.
  EXPECT_EQ(CheckInstances({"exe"}, refused, hooks), TStartupOutcome::ExitFailure);
  // Said to the user too: a message box where a display exists (in the built-in German text here).
  ASSERT_EQ(said.size(), 1u);
  // rfind with position 0 tests for a beginning, so the text may go on after these words.
  EXPECT_EQ(said[0].first.rfind("der Ordner " + foreign.string() + " ist kein Ordner dieses Benutzers", 0), 0u)
      << said[0].first;
  EXPECT_TRUE(said[0].second);
}

TEST_F(TSingleInstanceTest, AnotherUsersConnectionIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  TSingleInstance first("{guid}", Folder());
  ASSERT_TRUE(first.Register());
  // Open the way so that the foreign process can reach the socket at all.
  for (fs::path p = Folder(); p != temp.Root.parent_path(); p = p.parent_path()) fs::permissions(p, fs::perms::all);
  // Connecting to a Unix socket needs write permission on the socket file itself, besides the way
  // through the folders.
  fs::permissions(first.SocketPath(), fs::perms::all);
  const pid_t child = fork();
  if (child == 0) {
    // Group before user, since the right to change the group is lost with the user. The code 2
    // keeps this failure apart from a failed send, which gives 1.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    TSingleInstance foreign("{guid}", Folder());
    _exit(foreign.SendToRunning(EncodeShowRequest()) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);  // it was sent, and must not be acted on
  // The child has ended, so its hand-over is already waiting. The count of 0 and the handler that
  // was not called together show that it was discarded.
  EXPECT_EQ(first.ProcessPending([](const TInstanceMessage&) { ADD_FAILURE() << "foreign hand-over handled"; }), 0);
  // A malformed hand-over of our own user is dropped too.
  TSingleInstance self("{guid}", Folder());
  // Four bytes are only a third of a message header. Sending works without Register(), as it does
  // for the foreign process above.
  ASSERT_TRUE(self.SendToRunning(std::string("\1\0\0\0", 4)));
  EXPECT_EQ(first.ProcessPending([](const TInstanceMessage&) { ADD_FAILURE() << "malformed hand-over handled"; }), 0);
}

// A controller that records what the options make it do.
class TFakeHost final : public IClientCommandHost {
 public:
  TUpdateStatus action = TUpdateStatus::usIdle;
  bool canInstall = false;
  TUpdateSettings settings;
  bool visible = false;
  bool askAnswer = true;
  bool startedByUser = false;
  std::vector<std::string> calls;

  TUpdateStatus CurrentAction() const override { return action; }
  bool CanInstall() const override { return canInstall; }
  TUpdateSettings Settings() const override { return settings; }
  bool MainWindowVisible() const override { return visible; }
  // Notes the question first, then gives the preset answer.
  bool AskInstall() override { return calls.push_back("AskInstall"), askAnswer; }
  void ShowClient() override { calls.push_back("ShowClient"); }
  void Start_FileCheck() override { calls.push_back("Start_FileCheck"); }
  void ShowOptionalFeatures() override { calls.push_back("ShowOptionalFeatures"); }
  // Only noted, so that the tests can check a pause of two seconds without spending it.
  void Sleep(std::chrono::milliseconds aDuration) override {
    calls.push_back("Sleep " + std::to_string(aDuration.count()));
  }
  void SetStartedByUser(bool aValue) override { startedByUser = aValue; }
};

using HostCalls = std::vector<std::string>;

TEST_F(TSingleInstanceTest, OptionsActInTheirOrderIgnoringCase) {
  struct Case {
    std::vector<std::string> params;
    bool canInstall;
    HostCalls calls;
  };
  // The pause appears only where -started stands beside -closed; -CLOSED alone asks at once.
  // ShowClient follows because askAnswer is true. An update that can be installed is not enough by
  // itself, as the last two cases show.
  const Case cases[] = {
      {{"-closed", "-started"}, true, {"Sleep 2000", "AskInstall", "ShowClient"}},
      {{"-CLOSED"}, true, {"AskInstall", "ShowClient"}},
      {{"-OptFeat"}, false, {"ShowOptionalFeatures"}},
      {{"-uacrestart", "other"}, true, {}},
      {{}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.empty() ? "(none)" : c.params.front());
    TFakeHost host;
    host.canInstall = c.canInstall;
    HandleCommandLineParams(host, c.params);
    EXPECT_EQ(host.calls, c.calls);
  }
  // No options at all count as a start by the user. Otherwise -user has to be among them, at any
  // position and in any case.
  EXPECT_TRUE(IsStartedByUser({}));
  EXPECT_TRUE(IsStartedByUser({"-started", "-USER"}));
  EXPECT_FALSE(IsStartedByUser({"-uacrestart"}));
  EXPECT_TRUE(IsUacRestart({"-UacRestart"}));

  TFakeHost host;
  EXPECT_TRUE(HandleInstanceMessage(host, {3, 100, {}}));
  EXPECT_TRUE(host.startedByUser);
  EXPECT_EQ(host.calls, HostCalls{"ShowClient"});
  // The kind alone does not decide: with a parameter other than 100 the message is reported as not
  // handled.
  EXPECT_FALSE(HandleInstanceMessage(host, {3, 99, {}}));
}

TEST_F(TSingleInstanceTest, AProgramStartChecksOnlyWhenIdleAutomaticAndDue) {
  TTempFolder root;
  const TPlatformFoldersScope folders(TPlatformFolders::BelowRoot(root.Root));
  const TUpdateSettingsStoreScope store(TSettingsStore::CreateInMemory());
  // Drops a configuration that an earlier test may have left, so that the next use builds one on
  // the folders and the store set just above. The same call at the end keeps this one from
  // reaching later tests.
  UpdateConfig_Free();
  TUpdateSettings automatic;
  automatic.AllowCheckForUpdates = TSettings_AllowCheckForUpdates::acAutoOnProgramStart;
  automatic.IntervalCheckForUpdates = TSettings_IntervalCheckForUpdates::icDaily;
  // Differs from the automatic settings in one value, so only that value can hold back the check.
  TUpdateSettings onRequest = automatic;
  onRequest.AllowCheckForUpdates = TSettings_AllowCheckForUpdates::acOnRequest;
  struct Case {
    const char* name;
    TUpdateStatus action;
    TUpdateSettings settings;
    bool checkedJustNow;
    bool visible;
    bool canInstall;
    HostCalls calls;
  };
  // The first case meets all conditions, and the next three each break one of them. In the last
  // one the question about installing takes the place of the check.
  const Case cases[] = {
      {"due", TUpdateStatus::usIdle, automatic, false, false, false, {"Start_FileCheck"}},
      {"downloading", TUpdateStatus::usDownloading, automatic, false, false, false, {}},
      {"on request", TUpdateStatus::usIdle, onRequest, false, false, false, {}},
      {"before the interval", TUpdateStatus::usIdle, automatic, true, false, false, {}},
      {"installable, window shown", TUpdateStatus::usIdle, automatic, false, true, true, {"AskInstall", "ShowClient"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A default time counts as long past, so the daily interval has run out. With the current time
    // it has only just begun.
    UpdateConfig().SetLastUpdateCheck(c.checkedJustNow ? UpdateNow() : TDateTime{});
    TFakeHost host;
    host.action = c.action;
    host.settings = c.settings;
    host.visible = c.visible;
    host.canInstall = c.canInstall;
    DoOnProgramStarted(host);
    EXPECT_EQ(host.calls, c.calls);
  }
  UpdateConfig_Free();
}

}  // namespace
}  // namespace korvant
