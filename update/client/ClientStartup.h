#pragma once
// The client's start-up before any window exists, and what its command-line options make the
// running client do. Options compare without regard to case; other parameters are ignored.
//   (none), "-user"  started by the user: the main window is shown
//   "-started"       the design program started            → DoOnProgramStarted
//   "-closed"        the design program ended              → DoOnProgramClosed
//   "-optfeat"       the optional features                 → ShowOptionalFeatures
//   "-uacrestart"    the client's own restart without root → no second drop

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "update/client/InstanceHandOver.h"
#include "update/common/UpdateSettings.h"
#include "update/common/UpdateState.h"

namespace korvant {

class TSingleInstance;

// aParameters are the parameters without the program (argv[1..]).
bool IsStartedByUser(const std::vector<std::string>& aParameters);
bool IsUacRestart(const std::vector<std::string>& aParameters);

// What the command-line reactions need of the controller.
class IClientCommandHost {
 public:
  virtual ~IClientCommandHost() = default;
  // The service's last reported action, the last state's CanInstall, the settings held.
  virtual TUpdateStatus CurrentAction() const = 0;
  virtual bool CanInstall() const = 0;
  virtual TUpdateSettings Settings() const = 0;
  virtual bool MainWindowVisible() const = 0;
  virtual bool AskInstall() = 0;
  virtual void ShowClient() = 0;
  virtual void Start_FileCheck() = 0;
  virtual void ShowOptionalFeatures() = 0;
  // The main thread's plain wait before asking after a program start.
  virtual void Sleep(std::chrono::milliseconds aDuration) = 0;
  // Set when a later start asks the running client to show its window.
  virtual void SetStartedByUser(bool aValue) = 0;
};

inline constexpr std::chrono::milliseconds cProgramStartedWait{2000};

// The first of "-started", "-closed", "-optfeat" that the list holds, tested in that order.
void HandleCommandLineParams(IClientCommandHost& aHost, const std::vector<std::string>& aParameters);
void DoOnProgramStarted(IClientCommandHost& aHost);
void DoOnProgramClosed(IClientCommandHost& aHost);
// A hand-over from a later start: its parameters, or the show request. False for other kinds.
bool HandleInstanceMessage(IClientCommandHost& aHost, const TInstanceMessage& aMessage);

enum class TStartupOutcome { Run, ExitSuccess, ExitFailure };

// What CheckInstances needs of the platform; the defaults are the real ones.
struct TStartupHooks {
  std::function<bool(std::uint16_t&)> PrivilegeLevel;
  std::function<bool(const std::vector<std::string>&)> RestartWithoutRoot;
  // Says why the start ends without a window of its own: one line on the error stream by
  // default; the program adds a message box where a display can be reached. aToUser is false
  // for a line only the error stream needs (a hand-over the running client acts on).
  std::function<void(const std::string& aText, bool aToUser)> Say;
};

// The elevated start only: restarts as the invoking user with "-uacrestart" appended (unless it
// is already such a restart) and gives the outcome that ends this process; nothing for a start
// that is not elevated. Runs before anything needs a display.
std::optional<TStartupOutcome> DropRoot(const std::vector<std::string>& aArgv, const TStartupHooks& aHooks = {});

// Before anything else: an elevated start (unless "-uacrestart") restarts itself as the
// invoking user with "-uacrestart" appended and ends (ExitFailure when that restart fails);
// a later start hands its parameters (and, when started by the user, the show request) to
// the running instance and ends with ExitSuccess; the first instance runs. aArgv holds the
// program (the executable's full path) first.
TStartupOutcome CheckInstances(const std::vector<std::string>& aArgv, TSingleInstance& aInstance,
                               const TStartupHooks& aHooks = {});

// The whole start before the event loop: the client's ".config" (a file that does not load is
// shown through aShowError and ends the client with ExitFailure), then CheckInstances.
TStartupOutcome StartClient(const std::vector<std::string>& aArgv, TSingleInstance& aInstance,
                            const std::function<void(const std::string&)>& aShowError,
                            const TStartupHooks& aHooks = {});

}  // namespace korvant
