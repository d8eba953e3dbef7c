#include "update/service/ServiceHost.h"

#include <signal.h>

#include <thread>

#include "update/common/ServiceStateFile.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateLog.h"

namespace korvant {

namespace {

sigset_t ControlSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGTERM, SIGINT, SIGUSR1, SIGUSR2}) sigaddset(&set, s);
  return set;
}

}  // namespace

TKORVANTSuiteUpdateSvc::TKORVANTSuiteUpdateSvc(TdmUpdateServiceController::TManagerFactory aManagerFactory)
    : fManagerFactory(std::move(aManagerFactory)), fServiceName(UpdateConfig().ServiceName()) {}

TKORVANTSuiteUpdateSvc::~TKORVANTSuiteUpdateSvc() {
  // The controller's end writes the state and what a running download needs to resume, also
  // when the run ended without a stop request.
  fController.reset();
  RemoveServiceState(fServiceName);
}

void TKORVANTSuiteUpdateSvc::SetState(int aStateCode) { WriteServiceState(fServiceName, aStateCode); }

void TKORVANTSuiteUpdateSvc::ServiceCreate() {
  fController = std::make_unique<TdmUpdateServiceController>(fLoop, fManagerFactory);
}

bool TKORVANTSuiteUpdateSvc::ServiceStart() {
  SetState(SERVICE_START_PENDING);
  bool started = false;
  fController->ServiceStart(started);
  if (!started) return false;
  SetState(SERVICE_RUNNING);
  return true;
}

void TKORVANTSuiteUpdateSvc::ServiceStop() {
  if (fStopped) return;
  fStopped = true;
  SetState(SERVICE_STOP_PENDING);
  bool stopped = false;
  fController->ServiceStop(stopped);
  fLoop.Terminate();
}

void TKORVANTSuiteUpdateSvc::ServicePause() {
  if (fPaused || fStopped) return;
  SetState(SERVICE_PAUSE_PENDING);
  bool paused = false;
  fController->ServicePause(paused);
  fPaused = true;
  SetState(SERVICE_PAUSED);
}

void TKORVANTSuiteUpdateSvc::ServiceContinue() {
  if (!fPaused || fStopped) return;
  SetState(SERVICE_CONTINUE_PENDING);
  bool continued = false;
  fController->ServiceContinue(continued);
  fPaused = false;
  SetState(SERVICE_RUNNING);
}

void TKORVANTSuiteUpdateSvc::ServiceExecute() {
  if (fPaused || fStopped) return;
  try {
    // Handled messages may have more behind them: the next step follows at once.
    if (fController->Execute()) fLoop.Post([this] { ServiceExecute(); });
  } catch (const std::exception& e) {
    Log_Error(ExceptionText(e));
  }
}

int TKORVANTSuiteUpdateSvc::Run() {
  const sigset_t signals = ControlSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // One instance: the lock is taken before anything else and held until the process ends.
  if (!fInstanceLock.Acquire(fServiceName)) return cExitOtherInstance;

  ServiceCreate();
  if (!ServiceStart()) {
    Log_Write("Service start failed: the service's socket could not be opened");
    fController.reset();
    return cExitStartFailed;
  }
  const std::uint32_t stepTimer = fLoop.SetTimer(cRunStepMs, [this] { ServiceExecute(); });

  // The signals arrive on a thread of their own and become calls on the loop, so the
  // controller never runs on two threads.
  std::atomic<bool> ending{false};
  std::thread signalThread([this, &ending, signals] {
    const timespec wait{0, 200'000'000};
    while (!ending) {
      siginfo_t info;
      const int s = sigtimedwait(&signals, &info, &wait);
      if (s == SIGTERM || s == SIGINT) fLoop.Post([this] { ServiceStop(); });
      else if (s == SIGUSR1) fLoop.Post([this] { ServicePause(); });
      else if (s == SIGUSR2) fLoop.Post([this] { ServiceContinue(); });
    }
  });
  fLoop.Run();
  fLoop.KillTimer(stepTimer);
  ending = true;
  signalThread.join();
  return 0;
}

}  // namespace korvant
