// The helper program's command line: "--help" answers with the usage, and an argument list the
// helper does not take is refused with exit code 2 before anything is started or written.

#include <gtest/gtest.h>

#include <cstdlib>

#include "../common/ProgramRunSupport.h"
#include "persist/KorvantUtils.h"
#include "persist/TempFolder.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

TEST(HelperCommandLine, HelpAndRefusedArguments) {
  TTempFolder work, machine;
  ::setenv(cMachineRootVariable, machine.Root.c_str(), 1);
  // A client that leaves a mark when the helper starts it.
  const fs::path mark = work.Root / "client.started";
  const fs::path client = work.Root / "client.sh";
  WriteAll(client, "#!/bin/sh\ntouch '" + mark.string() + "'\n");
  fs::permissions(client, fs::perms(0755));
  const std::string missing = (work.Root / "none").string();

  const TProgramRun help = RunProgram({KORVANT_UPDATE_HELPER_EXE, "--help"}, work.Root);
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_EQ(help.Out.rfind("Usage: KORVANT.UpdateUpdater -service <service name>", 0), 0u) << help.Out;
  EXPECT_NE(help.Out.find("-client <client executable>"), std::string::npos);
  EXPECT_EQ(help.Err, "");

  const std::vector<std::vector<std::string>> refused = {
      {"--bogus"},
      {"-Client", client.string(), missing},  // letter case counts
      {"-client", client.string()},
      {"-client", client.string(), missing, "-User"},
      {"-client", client.string(), missing, "-user", "more"},
      {"-service"},
      {"-service", "KORVANTSuiteUpdateSvc", "/nowhere/KORVANT.UpdateService"},
      {"-service", "KORVANTSuiteUpdateSvc", "/nowhere/a", "/nowhere/b", "more"},
      {"--help", "-client"},
  };
  for (const auto& params : refused)
    ExpectRefused(KORVANT_UPDATE_HELPER_EXE, params, "KORVANT.UpdateUpdater", "Usage: KORVANT.UpdateUpdater -service", work.Root);
  // A valid client line still starts the client; none of the refused ones did.
  EXPECT_FALSE(fs::exists(mark));
  EXPECT_EQ(RunProgram({KORVANT_UPDATE_HELPER_EXE, "-client", client.string(), missing}, work.Root).ExitCode, 0);
  for (int i = 0; i < 200 && !fs::exists(mark); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_TRUE(fs::exists(mark));
  EXPECT_EQ(TreeBelow(machine.Root), std::vector<std::string>{});
  ::unsetenv(cMachineRootVariable);
}

}  // namespace
}  // namespace korvant
