// KORVANT.UpdateService: the update daemon. Runs in the foreground until SIGTERM or SIGINT;
// SIGUSR1 pauses it, SIGUSR2 lets it continue.

#include <iostream>

#include "update/common/FileVersion.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateLog.h"
#include "update/service/ServiceHost.h"
#include "update/service/DownloadManager.h"
#include "update/service/UpdateManager.h"

KORVANT_VERSION_NOTE(1, 0, 0, 0)

int main() {
  using namespace korvant;
  try {
    TKORVANTSuiteUpdateSvc service([](TServiceEventLoop& aLoop) -> std::unique_ptr<IUpdateManager> {
      return std::make_unique<TUpdateManager>(aLoop, EngineDownloadManagerFactory());
    });
    const int code = service.Run();
    if (code != 0) std::cerr << "KORVANT.UpdateService: another instance runs\n";
    return code;
  } catch (const std::exception& e) {
    Log_Error(ExceptionText(e));
    std::cerr << ExceptionText(e) << '\n';
    return 2;
  }
}
