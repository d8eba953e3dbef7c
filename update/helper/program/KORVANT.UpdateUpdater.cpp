// KORVANT.UpdateUpdater: replaces and restarts the update daemon ("-service") or restarts the
// update client once its new executable is in place ("-client"). "--help" prints the usage;
// other arguments are refused with exit code 2.

#include <iostream>
#include <string>
#include <vector>

#include "update/common/FileVersion.h"
#include "update/common/ProgramCommandLine.h"
#include "update/helper/UpdateHelper.h"

KORVANT_VERSION_NOTE(1, 0, 0, 0)

int main(int argc, char** argv) {
  std::vector<std::string> params(argv + (argc > 0 ? 1 : 0), argv + argc);
  using namespace korvant;
  if (const int code = AnswerProgramCommandLine(params, UpdateHelperCommandLineAccepted(params), cUpdateHelperUsage,
                                                std::cout, std::cerr);
      code >= 0)
    return code;
  return RunUpdateHelper(params, std::cout);
}
