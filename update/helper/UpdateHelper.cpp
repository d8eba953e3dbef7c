/*
 * Runs one of two jobs, picked by the first parameter. The service job replaces the executable
 * through TServiceAdmin, registers the service if needed, starts it and rolls back on failure; the
 * client job polls until the temporary file is gone and then spawns the client. RunUpdateHelper
 * ignores the result of both.
 */
#include "update/helper/UpdateHelper.h"

#include <filesystem>
#include <thread>

#include "update/common/UpdateLog.h"
#include "update/common/UpdateUtils.h"
#include "update/helper/ServiceInfo.h"

namespace korvant {

namespace fs = std::filesystem;

bool TServiceUpdater::Update() {
  TLogScope scope("TServiceUpdater.Update");
  std::error_code ec;
  if (!fs::exists(fServiceExePathTemp, ec)) return false;
  TServiceAdmin admin(fServiceName, fServiceExePath);
  admin.SetWaitLimit(fWaitLimit);
  if (!admin.ReplaceExe(fServiceExePathTemp)) {
    Log_Write("\tReplaceExe failed: " + admin.LastErrorMessageFull());
    return false;
  }
  // ReplaceExe copies this file and leaves the source, so it is removed here.
  fs::remove(fServiceExePathTemp, ec);
  if (!admin.IsInstalled() && !admin.Install()) {
    Log_Write("\tInstall failed: " + admin.LastErrorMessageFull());
    admin.RestoreBackup();
    return false;
  }
  if (admin.Start()) {
    admin.DropBackup();
    return true;
  }
  // The new program did not come up: the old one goes back and is started again.
  Log_Write("\tStart failed: " + admin.LastErrorMessageFull());
  // Start also fails when the limit passes before the service reports running; one that came up
  // just afterwards is stopped before the old program returns.
  if (admin.IsRunning()) admin.Stop();
  if (admin.RestoreBackup()) admin.Start();
  return false;
}

bool TClientUpdater::Update() {
  TLogScope scope("TClientUpdater.Update");
  std::error_code ec;
  const auto end = std::chrono::steady_clock::now() + fMaxWait;
  while (fs::exists(fClientPathTemp, ec) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(fPollInterval);
  std::vector<std::string> argv{fClientPath};
  if (!fStartedByUserParam.empty()) argv.push_back(fStartedByUserParam);
  return TUpdateUtils::SpawnDetached(argv) > 0;
}

int RunUpdateHelper(const std::vector<std::string>& aParams, std::ostream& aOut) {
  // Missing parameters read as empty text, so a short command line never indexes past the end.
  const auto param = [&aParams](std::size_t aIndex) { return aIndex < aParams.size() ? aParams[aIndex] : std::string(); };
  try {
    if (param(0) == "-service") {
      TServiceUpdater updater;
      updater.fServiceName = param(1);
      updater.fServiceExePath = param(2);
      updater.fServiceExePathTemp = param(3);
      updater.Update();
    } else if (param(0) == "-client") {
      TClientUpdater updater;
      updater.fClientPath = param(1);
      updater.fClientPathTemp = param(2);
      updater.fStartedByUserParam = param(3);
      updater.Update();
    }
  } catch (const std::exception& e) {
    aOut << ExceptionText(e) << '\n';
  }
  return 0;
}

}  // namespace korvant
