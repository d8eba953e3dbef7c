// KORVANT.UpdateService: the update daemon. Runs in the foreground until SIGTERM or SIGINT;
// SIGUSR1 pauses it, SIGUSR2 lets it continue. Takes no arguments; "--help" prints the usage.

#include <iostream>
#include <string>
#include <vector>

#include "persist/SettingsStore.h"
#include "update/common/FileVersion.h"
#include "update/common/ProgramCommandLine.h"
#include "update/common/RegistryHelpers.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateLog.h"
#include "update/service/ServiceHost.h"
#include "update/service/DownloadManager.h"
#include "update/service/UpdateManager.h"

KORVANT_VERSION_NOTE(1, 0, 0, 0)

int main(int argc, char** argv) {
  using namespace korvant;
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (const int code = AnswerProgramCommandLine(args, UpdateServiceCommandLineAccepted(args), cUpdateServiceUsage, std::cout, std::cerr);
      code >= 0)
    return code;
  try {
    // The daemon runs as root and records the installed version and times in the machine
    // settings; a client's store keeps them read-only.
    TUpdateSettingsStoreScope store(TSettingsStore::CreateWithWritableMachine());
    TKORVANTSuiteUpdateSvc service([](TServiceEventLoop& aLoop) -> std::unique_ptr<IUpdateManager> {
      return std::make_unique<TUpdateManager>(aLoop, EngineDownloadManagerFactory());
    });
    const int code = service.Run();
    if (code == TKORVANTSuiteUpdateSvc::cExitOtherInstance) std::cerr << "KORVANT.UpdateService: another instance runs\n";
    if (code == TKORVANTSuiteUpdateSvc::cExitStartFailed)
      std::cerr << "KORVANT.UpdateService: the service's socket could not be opened\n";
    return code;
  } catch (const std::exception& e) {
    Log_Error(ExceptionText(e));
    std::cerr << ExceptionText(e) << '\n';
    return 2;
  }
}
