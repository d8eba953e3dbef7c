// The daemon's command line: it runs only without arguments; "--help" answers with the usage and
// anything else is refused with exit code 2, before a log, state file or socket exists.

#include <gtest/gtest.h>

#include <cstdlib>

#include "../common/ProgramRunSupport.h"
#include "persist/KorvantUtils.h"
#include "persist/TempFolder.h"

namespace korvant {
namespace {

TEST(ServiceCommandLine, HelpAndRefusedArgumentsStartNothing) {
  TTempFolder work, machine;
  ::setenv(cMachineRootVariable, machine.Root.c_str(), 1);

  const TProgramRun help = RunProgram({KORVANT_UPDATE_SERVICE_EXE, "--help"}, work.Root);
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_EQ(help.Out.rfind("Usage: KORVANT.UpdateService [--help]\n", 0), 0u) << help.Out;
  EXPECT_EQ(help.Err, "");
  EXPECT_EQ(RunProgram({KORVANT_UPDATE_SERVICE_EXE, "-h"}, work.Root).ExitCode, 0);

  for (const std::vector<std::string>& params : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"-service"}, {"run", "now"}, {"--help", "--bogus"}, {""}})
    ExpectRefused(KORVANT_UPDATE_SERVICE_EXE, params, "KORVANT.UpdateService", "Usage: KORVANT.UpdateService [--help]\n",
                  work.Root);
  // Neither the answer nor the refusal opened the logs or the machine settings.
  EXPECT_EQ(TreeBelow(machine.Root), std::vector<std::string>{});
  ::unsetenv(cMachineRootVariable);
}

}  // namespace
}  // namespace korvant
