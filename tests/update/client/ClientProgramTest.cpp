// The built client, two real processes: a later start hands over and ends, and the running
// client acts on it.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "ClientProcess.h"
#include "persist/TempFolder.h"

namespace korvant {
namespace {

using namespace std::chrono_literals;

bool Has(const std::vector<std::string>& aLines, const std::string& aLine) {
  return std::find(aLines.begin(), aLines.end(), aLine) != aLines.end();
}

TEST(ClientProgram, ASecondStartEndsAndTheFirstShowsItsWindow) {
  TTempFolder temp;
  PrepareClientRoot(temp.Root);
  // Not started by the user: no window at start.
  TClientProcess first(KORVANT_UPDATE_CLIENT_EXE, temp.Root, {"-uacrestart"});
  ASSERT_TRUE(first.WaitForLine("Ready", 20s)) << "first client did not start";
  EXPECT_FALSE(Has(first.Lines(), "ShowClient"));

  TClientProcess second(KORVANT_UPDATE_CLIENT_EXE, temp.Root, {});
  EXPECT_EQ(second.WaitForExit(20s), 0);
  EXPECT_TRUE(first.WaitForLine("ShowClient", 10s));

  // An option in capitals with "-uacrestart" is no user start: acted on, no show request.
  TClientProcess third(KORVANT_UPDATE_CLIENT_EXE, temp.Root, {"-OPTFEAT", "-uacrestart"});
  EXPECT_EQ(third.WaitForExit(20s), 0);
  EXPECT_TRUE(first.WaitForLine("ShowOptionalFeatures", 10s));
  first.Terminate();
  EXPECT_EQ(std::count(first.Lines().begin(), first.Lines().end(), "ShowClient"), 1);
}

// Without a runtime folder the instance folder is in the temporary folder; one there that
// belongs to somebody else keeps the client from starting, and the client says why on its error
// stream instead of ending silently.
TEST(ClientProgram, AForeignInstanceFolderIsNamedWhenTheClientRefusesToStart) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a folder of another user";
  TTempFolder temp;
  std::filesystem::create_directories(temp.Root / "tmp");
  PrepareClientRoot(temp.Root);
  const std::filesystem::path foreign = temp.Root / "tmp" / ("KORVANT-" + std::to_string(cNobody));
  ASSERT_EQ(::mkdir(foreign.c_str(), 0700), 0);  // root's
  TClientProcessExtras extras;
  extras.Environment = {"XDG_RUNTIME_DIR", "TMPDIR=" + (temp.Root / "tmp").string()};
  extras.MergeErrors = true;
  TClientProcess client(KORVANT_UPDATE_CLIENT_EXE, temp.Root, {"-uacrestart"}, "offscreen", extras);
  EXPECT_FALSE(client.WaitForLine("Ready", 30s)) << "the client started in a foreign folder";
  EXPECT_EQ(client.WaitForExit(30s), 1);
  const auto named = std::find_if(client.Lines().begin(), client.Lines().end(), [&](const std::string& aLine) {
    return aLine.find(foreign.string()) != std::string::npos;
  });
  EXPECT_NE(named, client.Lines().end()) << "no line names " << foreign;
}

// "--help" is answered before the client needs a display: with an X display that is not there,
// the usage still comes, and the exit code is 0.
TEST(ClientProgram, HelpNeedsNoDisplay) {
  TTempFolder temp;
  PrepareClientRoot(temp.Root);
  TClientProcessExtras extras;
  extras.Environment = {"DISPLAY=:97", "WAYLAND_DISPLAY"};
  extras.MergeErrors = true;
  TClientProcess client(KORVANT_UPDATE_CLIENT_EXE, temp.Root, {"--help"}, "xcb", extras);
  EXPECT_FALSE(client.WaitForLine("Ready", 30s));
  EXPECT_EQ(client.WaitForExit(30s), 0);
  ASSERT_FALSE(client.Lines().empty());
  EXPECT_EQ(client.Lines().front().rfind("Usage: KORVANT.Update", 0), 0u) << client.Lines().front();
}

// Why no window comes, said on the error stream instead of the toolkit's abort: an X display
// that refuses the connection (here one that is not there), and a start as root with no user to
// restart as. Either ends with exit code 1 and one line naming the reason, in the client's language:
// the build tree has no Common/ beside the client, so its built-in German texts.
TEST(ClientProgram, AClientThatCannotShowItsWindowSaysWhy) {
  TTempFolder temp;
  PrepareClientRoot(temp.Root);
  {
    TClientProcessExtras extras;
    extras.Environment = {"DISPLAY=:97", "WAYLAND_DISPLAY", "XAUTHORITY"};
    extras.MergeErrors = true;
    TClientProcess client(KORVANT_UPDATE_CLIENT_EXE, temp.Root, {"-uacrestart"}, "xcb", extras);
    EXPECT_FALSE(client.WaitForLine("Ready", 30s));
    EXPECT_EQ(client.WaitForExit(30s), 1);
    EXPECT_TRUE(Has(client.Lines(),
                    "KORVANT.Update: die X-Anzeige :97 verweigert die Verbindung (XAUTHORITY ist nicht gesetzt), "
                    "daher kann das Fenster des Update-Clients nicht angezeigt werden."));
  }
  if (::geteuid() != 0) GTEST_SKIP() << "starting as root needs root";
  TClientProcessExtras extras;
  extras.KeepRoot = true;
  extras.MergeErrors = true;
  TClientProcess client(KORVANT_UPDATE_CLIENT_EXE, temp.Root, {}, "offscreen", extras);
  EXPECT_FALSE(client.WaitForLine("Ready", 30s));
  EXPECT_EQ(client.WaitForExit(30s), 1);
  ASSERT_FALSE(client.Lines().empty());
  EXPECT_EQ(client.Lines().front().rfind("KORVANT.Update: als root gestartet, und es gibt keinen Benutzer", 0), 0u)
      << client.Lines().front();
}

// The idle client keeps its settings without opening their files again and again: over three
// seconds of a running client with its main window open and nothing to do, neither the
// machine's nor the user's settings file is opened (a client that parsed them on every look, as
// its window refreshes, opened them a dozen times).
TEST(ClientProgram, TheIdleClientDoesNotReopenItsSettingsFiles) {
  TTempFolder temp;
  // The client's settings files below its root: the machine's and, with HOME at the root, the
  // user's (both present, as on an installed machine).
  const std::vector<std::filesystem::path> files{temp.Root / "etc-xdg" / "KORVANT" / "settings.json",
                                                 temp.Root / ".config" / "KORVANT" / "settings.json"};
  for (const std::filesystem::path& file : files) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"Software\\KORVANT\\Update": {"UpdateFeedHost": "update.example"}})";
  }
  PrepareClientRoot(temp.Root);
  // A user's start: the main window shows, and follows the service and the settings.
  TClientProcess client(KORVANT_UPDATE_CLIENT_EXE, temp.Root, {});
  ASSERT_TRUE(client.WaitForLine("Ready", 30s)) << "the client did not start";
  ASSERT_TRUE(Has(client.Lines(), "ShowClient"));
  const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  for (const std::filesystem::path& file : files) ASSERT_GE(::inotify_add_watch(watch, file.c_str(), IN_OPEN), 0);
  int opens = 0;
  const auto end = std::chrono::steady_clock::now() + 3s;
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{watch, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->mask & IN_OPEN) ++opens;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
  }
  ::close(watch);
  EXPECT_EQ(client.WaitForExit(0s), -1) << "the client ended";
  client.Terminate();
  EXPECT_EQ(opens, 0) << "the idle client opened its settings files " << opens << " times in three seconds";
}

// The real window on an X server without a tray host (its CTest entry runs it under xvfb-run
// with QT_QPA_PLATFORM=xcb): a user start shows the window and the client keeps running.
TEST(ClientProgram, UnderXWithoutTrayHostAUserStartShowsTheWindow) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr || std::string(platform) != "xcb" || std::getenv("DISPLAY") == nullptr)
    GTEST_SKIP() << "runs under xvfb-run only";
  TTempFolder temp;
  PrepareClientRoot(temp.Root);
  TClientProcess client(KORVANT_UPDATE_CLIENT_EXE, temp.Root, {}, "xcb");
  ASSERT_TRUE(client.WaitForLine("Ready", 30s)) << "the client did not start on the X server";
  EXPECT_TRUE(Has(client.Lines(), "ShowClient"));
  EXPECT_EQ(client.WaitForExit(2s), -1);  // still running
  client.Terminate();
}

}  // namespace
}  // namespace korvant
