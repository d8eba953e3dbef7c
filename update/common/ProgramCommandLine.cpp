/*
 * Answers a call for help or a refused argument list, and judges argument lists by their count and
 * option words alone; the values are not looked at.
 */
#include "update/common/ProgramCommandLine.h"

namespace korvant {

namespace {

std::string_view UsageLine(std::string_view aUsage) { return aUsage.substr(0, aUsage.find('\n')); }

}  // namespace

int AnswerProgramCommandLine(const std::vector<std::string>& aArgs, bool aAccepted, const TProgramUsage& aUsage,
                             std::ostream& aOut, std::ostream& aErr) {
  // Tested before aAccepted, so help is also answered when the program's own check refuses
  // "--help".
  if (aArgs.size() == 1 && (aArgs[0] == "--help" || aArgs[0] == "-h")) {
    aOut << aUsage.Usage;
    aOut.flush();
    return 0;
  }
  if (aAccepted) return -1;
  std::string shown;
  // The quotes keep an empty argument visible and show where one with blanks ends.
  for (const std::string& arg : aArgs) shown += (shown.empty() ? "" : " ") + ("\"" + arg + "\"");
  aErr << aUsage.Program << ": unknown or incomplete arguments: " << shown << '\n' << UsageLine(aUsage.Usage) << '\n';
  aErr.flush();
  return 2;
}

bool UpdateServiceCommandLineAccepted(const std::vector<std::string>& aArgs) { return aArgs.empty(); }

bool UpdateHelperCommandLineAccepted(const std::vector<std::string>& aArgs) {
  if (aArgs.empty()) return true;
  if (aArgs[0] == "-service") return aArgs.size() == 4;
  if (aArgs[0] == "-client") return aArgs.size() == 3 || (aArgs.size() == 4 && aArgs[3] == "-user");
  return false;
}

}  // namespace korvant
