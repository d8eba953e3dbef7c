// The update client's two hand-overs: a second start until the running client shows its
// window (goal: under 300 ms), and a service message until the client's main thread has
// handled it (goal: under 150 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdlib>
#include <thread>

#include "persist/KorvantUtils.h"
#include "persist/SettingsStore.h"
#include "tests/persist/TempFolder.h"
#include "tests/update/client/ClientProcess.h"
#include "update/client/ServiceInterop.h"
#include "update/common/RegistryHelpers.h"
#include "update/common/UpdateConfig.h"

namespace korvant {
namespace {

using namespace std::chrono_literals;

// Times each hand-over by waiting for its visible effect. One benchmark keeps a first client
// process running, starts a second in each pass and waits for the first to print a line. The other
// holds both ends of the message channel in this process and pumps Qt events until a controller's
// counter moves. Both work below a temporary root.
void BM_ClientSecondStartShowsTheFirst(benchmark::State& state) {
  TTempFolder temp;
  PrepareClientRoot(temp.Root);
  TClientProcess first(KORVANT_UPDATE_CLIENT_EXE, temp.Root, {"-uacrestart"});
  if (!first.WaitForLine("Ready", 30s)) {
    state.SkipWithError("the client did not start");
    return;
  }
  for (auto _ : state) {
    TClientProcess second(KORVANT_UPDATE_CLIENT_EXE, temp.Root, {});
    if (!first.WaitForLine("ShowClient", 10s)) {
      // Leaves the loop instead of returning, so that the first client is still terminated below.
      state.SkipWithError("no window shown");
      break;
    }
    second.WaitForExit(10s);
  }
  first.Terminate();
}
BENCHMARK(BM_ClientSecondStartShowsTheFirst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Turns the arrival of a message into a number the loop can poll. The counter is a plain int, so
// UpdateStatus has to run on the thread that pumps the events.
class TCountingController final : public IUpdateInteropController {
 public:
  int updates = 0;
  void UpdateStatus() override { ++updates; }
  void Install_ClientNeedsUpdate(const std::string&) override {}
  bool Proxy_AutoDetect() override { return false; }
};

void BM_ClientServiceMessageReachesTheMainThread(benchmark::State& state) {
  // QCoreApplication keeps references to argc and argv, so they must live as long as it does. The
  // benchmark function can be entered several times, hence the check for an existing instance.
  static int argc = 1;
  static char name[] = "korvant_bench";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  TTempFolder temp;
  const TPlatformFoldersScope folders(TPlatformFolders::BelowRoot(temp.Root));
  const TUpdateSettingsStoreScope store(TSettingsStore::CreateInMemory());
  setenv(cMachineRootVariable, temp.Root.c_str(), 1);
  UpdateConfig_Free();
  {
    TUpdateIPCNode service(UpdateConfig().Mailslot_ServerName_Service(), true);
    TCountingController controller;
    TUpdateServiceInterop interop(nullptr, controller, [] { return true; });
    const std::string client = UpdateConfig().Mailslot_ServerName_Client();
    for (auto _ : state) {
      // Read before sending, so that a message handled at once still counts as a change.
      const int before = controller.updates;
      service.SendText(client, MSG_State, "{}");
      // Bounds the wait: if no message arrives, the pass ends after 5 s instead of hanging.
      const auto end = std::chrono::steady_clock::now() + 5s;
      while (controller.updates == before && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
  }
  UpdateConfig_Free();
  unsetenv(cMachineRootVariable);
}
BENCHMARK(BM_ClientServiceMessageReachesTheMainThread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace korvant
