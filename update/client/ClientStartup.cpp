/*
 * Decides before any window exists whether this process goes on, and turns command-line options
 * into calls on the running client. StartClient loads the configuration, then CheckInstances drops
 * root, registers the instance or hands its parameters to the one already running. On the
 * receiving side HandleInstanceMessage feeds those parameters to the same option handling. The
 * steps return outcomes instead of exiting, so the caller must end the process on anything but
 * Run.
 */
#include "update/client/ClientStartup.h"

#include <algorithm>
#include <iostream>

#include "core/FormatText.h"
#include "update/client/ClientConfig.h"
#include "update/client/ClientTexts.h"
#include "update/client/SingleInstance.h"
#include "update/client/UacUtils.h"

namespace korvant {

namespace {

// The sizes are compared first because std::equal takes its length from aParameter alone and could
// otherwise read past aOption. Only ASCII letters fold.
bool SameOption(const std::string& aParameter, std::string_view aOption) {
  return aParameter.size() == aOption.size() &&
         std::equal(aParameter.begin(), aParameter.end(), aOption.begin(), [](char a, char b) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
           return lower(a) == lower(b);
         });
}

bool HasOption(const std::vector<std::string>& aParameters, std::string_view aOption) {
  return std::any_of(aParameters.begin(), aParameters.end(),
                     [&](const std::string& p) { return SameOption(p, aOption); });
}

}  // namespace

bool IsStartedByUser(const std::vector<std::string>& aParameters) {
  // An unknown parameter alone makes the list non-empty, so such a start does not count as the
  // user's.
  return aParameters.empty() || HasOption(aParameters, "-user");
}

bool IsUacRestart(const std::vector<std::string>& aParameters) { return HasOption(aParameters, "-uacrestart"); }

// At most one reaction runs: "-closed -started" acts as a program start only.
void HandleCommandLineParams(IClientCommandHost& aHost, const std::vector<std::string>& aParameters) {
  if (HasOption(aParameters, "-started")) {
    DoOnProgramStarted(aHost);
  } else if (HasOption(aParameters, "-closed")) {
    DoOnProgramClosed(aHost);
  } else if (HasOption(aParameters, "-optfeat")) {
    aHost.ShowOptionalFeatures();
  }
}

void DoOnProgramStarted(IClientCommandHost& aHost) {
  if (aHost.CurrentAction() != TUpdateStatus::usIdle) return;
  if (aHost.CanInstall()) {
    if (!aHost.MainWindowVisible()) aHost.Sleep(cProgramStartedWait);
    if (aHost.AskInstall()) aHost.ShowClient();
    // An installable update ends the reaction here even when the user declines, so no file check
    // follows.
    return;
  }
  const TUpdateSettings settings = aHost.Settings();
  if (settings.AllowCheckForUpdates == TSettings_AllowCheckForUpdates::acAutoOnProgramStart &&
      settings.CheckForUpdatesIntervalExpired())
    aHost.Start_FileCheck();
}

void DoOnProgramClosed(IClientCommandHost& aHost) {
  // The question stands last so that it appears only when the client is idle, can install and has
  // no visible window.
  if (aHost.CurrentAction() == TUpdateStatus::usIdle && aHost.CanInstall() && !aHost.MainWindowVisible() &&
      aHost.AskInstall())
    aHost.ShowClient();
}

bool HandleInstanceMessage(IClientCommandHost& aHost, const TInstanceMessage& aMessage) {
  if (aMessage.Kind == cHandOverCommandLine) {
    HandleCommandLineParams(aHost, aMessage.Parameters);
    return true;
  }
  // A user message with another Param falls through to false, whereas a command line counts as
  // handled even without a known option.
  if (aMessage.Kind == cHandOverUserMessage && aMessage.Param == cHandOverShowRequest) {
    aHost.SetStartedByUser(true);
    aHost.ShowClient();
    return true;
  }
  return false;
}

namespace {

void SayWhy(const TStartupHooks& aHooks, const std::string& aText, bool aToUser) {
  if (aHooks.Say) return aHooks.Say(aText, aToUser);
  // The error stream, which a desktop session keeps in the user's journal: a silent exit would
  // leave the user with no tray icon and no hint why.
  std::cerr << "KORVANT.Update: " << aText << '\n';
  std::cerr.flush();
}

}  // namespace

std::optional<TStartupOutcome> DropRoot(const std::vector<std::string>& aArgv, const TStartupHooks& aHooks) {
  const std::vector<std::string> parameters(aArgv.size() > 1 ? aArgv.begin() + 1 : aArgv.end(), aArgv.end());
  std::uint16_t level = 0;
  const bool levelRead = aHooks.PrivilegeLevel ? aHooks.PrivilegeLevel(level)
                                               : TUacUtils::GetPrivilegeLevel(level);
  // The "-uacrestart" test stops an endless chain of restarts, and a level that could not be read
  // counts as not elevated.
  if (IsUacRestart(parameters) || !TUacUtils::IsUacEnabled() || !levelRead || level != TUacUtils::cHighLevel)
    return std::nullopt;
  // The whole argv is kept, so "-started" reaches the restarted process as "-started -uacrestart".
  std::vector<std::string> argv = aArgv;
  argv.push_back("-uacrestart");
  const bool restarted = aHooks.RestartWithoutRoot ? aHooks.RestartWithoutRoot(argv)
                                                   : TUacUtils::StartAsInvokingUser(argv);
  if (restarted) return TStartupOutcome::ExitSuccess;
  // Never go on as root: a failed restart ends this process too, and says so.
  SayWhy(aHooks, LoadResString(&TResUpdate::Start_RootNoUser), true);
  return TStartupOutcome::ExitFailure;
}

TStartupOutcome CheckInstances(const std::vector<std::string>& aArgv, TSingleInstance& aInstance,
                               const TStartupHooks& aHooks) {
  // Runs before Register, so an elevated process that is about to end never claims the instance.
  if (const std::optional<TStartupOutcome> dropped = DropRoot(aArgv, aHooks)) return *dropped;
  const std::vector<std::string> parameters(aArgv.size() > 1 ? aArgv.begin() + 1 : aArgv.end(), aArgv.end());
  if (aInstance.Register()) return TStartupOutcome::Run;
  // Register also fails when its folder is refused; without this test that case would be reported
  // as a running client.
  if (aInstance.FolderRefused()) {
    SayWhy(aHooks, Format(LoadResString(&TResUpdate::Start_FolderRefused), {aInstance.Folder().string()}), true);
    return TStartupOutcome::ExitFailure;
  }
  const bool byUser = IsStartedByUser(parameters);
  // Both messages travel in one send, the parameters ahead of the show request.
  std::string handOver = EncodeCommandLineHandOver(parameters);
  if (byUser) handOver += EncodeShowRequest();
  if (aInstance.SendToRunning(handOver)) {
    SayWhy(aHooks, LoadResString(byUser ? &TResUpdate::Start_RunningShows : &TResUpdate::Start_RunningTakesOver),
           false);
  } else {
    // An instance that has gone away loses the hand-over; the user who started it sees nothing else.
    SayWhy(aHooks,
           Format(LoadResString(&TResUpdate::Start_RunningUnreachable),
                  {aInstance.LockPath().string(), aInstance.SocketPath().string()}),
           byUser);
  }
  return TStartupOutcome::ExitSuccess;
}

TStartupOutcome StartClient(const std::vector<std::string>& aArgv, TSingleInstance& aInstance,
                            const std::function<void(const std::string&)>& aShowError,
                            const TStartupHooks& aHooks) {
  // Only EClientConfigError is turned into an outcome; other exceptions pass to the caller.
  try {
    ClientAppConfig();
  } catch (const EClientConfigError& e) {
    if (aShowError) aShowError(e.what());
    return TStartupOutcome::ExitFailure;
  }
  return CheckInstances(aArgv, aInstance, aHooks);
}

}  // namespace korvant
