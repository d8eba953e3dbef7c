#pragma once
// The process of the update daemon: it owns the service controller and hands it the life-cycle
// events and the run steps, all on the one thread of the service's event loop.
//
// Platform stand-in for the service application: the daemon runs in the foreground (systemd
// or the service registry's detached start), SIGTERM and SIGINT stop it, SIGUSR1 pauses and
// SIGUSR2 continues; its pid and state are in the service state file while it lives.

#include <atomic>
#include <memory>
#include <string>

#include "update/common/ServiceStateFile.h"
#include "update/service/ServiceEventLoop.h"
#include "update/service/UpdateServiceController.h"

namespace korvant {

class TKORVANTSuiteUpdateSvc {
 public:
  static constexpr const char* cDisplayName = "KORVANT Suite Update Service";
  // The run steps: 100 ms apart while nothing arrives, at once after handled messages.
  static constexpr std::uint32_t cRunStepMs = 100;

  explicit TKORVANTSuiteUpdateSvc(TdmUpdateServiceController::TManagerFactory aManagerFactory);
  ~TKORVANTSuiteUpdateSvc();
  TKORVANTSuiteUpdateSvc(const TKORVANTSuiteUpdateSvc&) = delete;
  TKORVANTSuiteUpdateSvc& operator=(const TKORVANTSuiteUpdateSvc&) = delete;

  static constexpr int cExitOtherInstance = 1;
  static constexpr int cExitStartFailed = 3;

  // Runs the daemon until it is told to stop; the exit code (cExitOtherInstance when another
  // instance holds the instance lock, cExitStartFailed when the service's socket could not be
  // opened).
  // Blocks the four signals in the calling thread first: call it before other threads start.
  int Run();

  // The control requests, as the signals deliver them (also for tests).
  void ServiceStop();
  void ServicePause();
  void ServiceContinue();
  TServiceEventLoop& Loop() { return fLoop; }
  bool Paused() const { return fPaused; }

 private:
  void ServiceCreate();
  // False when the controller could not start (its socket is not open).
  bool ServiceStart();
  void ServiceExecute();
  void SetState(int aStateCode);

  TServiceInstanceLock fInstanceLock;
  TdmUpdateServiceController::TManagerFactory fManagerFactory;
  TServiceEventLoop fLoop;
  std::unique_ptr<TdmUpdateServiceController> fController;
  std::string fServiceName;
  bool fPaused = false;
  bool fStopped = false;
};

}  // namespace korvant
