#pragma once
// The command line of the update programs, answered before a program creates any file or
// socket: "--help" (or "-h") prints the usage and ends the program with 0; an argument list the
// program does not take is refused with a line naming it and the usage line on the error
// stream, and exit code 2.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korvant {

// What a program's usage says: the first line of aUsage is the usage line, the rest explains.
struct TProgramUsage {
  std::string_view Program;
  std::string_view Usage;
};

// Returns -1 when the program goes on with its work (aAccepted and no call for help), otherwise
// the exit code it ends with after the answer is written.
int AnswerProgramCommandLine(const std::vector<std::string>& aArgs, bool aAccepted, const TProgramUsage& aUsage,
                             std::ostream& aOut, std::ostream& aErr);

// The update daemon takes no arguments: its unit and the update helper start it without any.
bool UpdateServiceCommandLineAccepted(const std::vector<std::string>& aArgs);
inline constexpr TProgramUsage cUpdateServiceUsage{
    "KORVANT.UpdateService",
    "Usage: KORVANT.UpdateService [--help]\n"
    "Runs the KORVANT Suite Update Service in the foreground until SIGTERM or SIGINT;\n"
    "SIGUSR1 pauses it, SIGUSR2 lets it continue. Its systemd unit and the update helper\n"
    "start it without arguments.\n"};

// The update helper: nothing (it does nothing), "-service" with three values, or "-client" with
// two values and "-user" when the user started the client.
bool UpdateHelperCommandLineAccepted(const std::vector<std::string>& aArgs);
inline constexpr TProgramUsage cUpdateHelperUsage{
    "KORVANT.UpdateUpdater",
    "Usage: KORVANT.UpdateUpdater -service <service name> <service executable> <new executable> | "
    "-client <client executable> <client's temporary file> [-user]\n"
    "  -service  stops the update service, puts the new executable in place of the installed\n"
    "            one, installs the service when needed and starts it (the update service\n"
    "            starts this).\n"
    "  -client   waits until the update service has replaced the client's executable, then\n"
    "            starts the client again, with -user when the user had started it (the update\n"
    "            client starts this).\n"
    "Without arguments it does nothing.\n"};

// The update client: its parameters come from the design program, the helper and a second
// start; any of them it does not know it ignores, so only "--help" is answered.
inline constexpr TProgramUsage cUpdateClientUsage{
    "KORVANT.Update",
    "Usage: KORVANT.Update [--help] [-user] [-started | -closed | -optfeat] [-uacrestart]\n"
    "The tray client of the KORVANT Suite update service; one runs per user and desktop.\n"
    "  -user        started by the user: the window shows (also without any argument)\n"
    "  -started     the design program has started: install or check as the settings say\n"
    "  -closed      the design program has ended: offer a downloaded update\n"
    "  -optfeat     show the optional features\n"
    "  -uacrestart  started again without root rights (set by the client itself)\n"
    "A second start hands its arguments to the client already running.\n"};

}  // namespace korvant
