// The built client, two real processes: a later start hands over and ends, and the running
// client acts on it.
#include <gtest/gtest.h>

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
