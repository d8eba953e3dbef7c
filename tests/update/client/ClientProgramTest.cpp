// The built client, two real processes: a later start hands over and ends, and the running
// client acts on it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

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
