// The update client's two hand-overs: a second start until the running client shows its
// window (goal: under 300 ms), and a service message until the client's main thread has
// handled it (goal: under 150 ms); and 1,000 progress messages through the controller into the
// shown main window (goal: under 100 ms, so that a fast download never stalls the window).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "persist/KorvantUtils.h"
#include "persist/SettingsStore.h"
#include "tests/persist/TempFolder.h"
#include "tests/update/client/ClientProcess.h"
#include "update/client/ServiceInterop.h"
#include "update/client/UpdateClientController.h"
#include "update/client/UpdateClientUi.h"
#include "update/client/ClientConfig.h"
#include "update/common/RegistryHelpers.h"
#include "update/common/UpdateConfig.h"

namespace korvant {
namespace {

using namespace std::chrono_literals;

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
      state.SkipWithError("no window shown");
      break;
    }
    second.WaitForExit(10s);
  }
  first.Terminate();
}
BENCHMARK(BM_ClientSecondStartShowsTheFirst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

class TCountingController final : public IUpdateInteropController {
 public:
  int updates = 0;
  void UpdateStatus() override { ++updates; }
  void Install_ClientNeedsUpdate(const std::string&) override {}
  bool Proxy_AutoDetect() override { return false; }
};

// One widget application for the client benchmarks, off-screen.
void ClientBenchApp() {
  static int argc = 1;
  static char name[] = "korvant_bench";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() != nullptr) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  new QApplication(argc, argv);
}

void BM_ClientServiceMessageReachesTheMainThread(benchmark::State& state) {
  ClientBenchApp();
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
      const int before = controller.updates;
      service.SendText(client, MSG_State, "{}");
      const auto end = std::chrono::steady_clock::now() + 5s;
      while (controller.updates == before && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
  }
  UpdateConfig_Free();
  unsetenv(cMachineRootVariable);
}
BENCHMARK(BM_ClientServiceMessageReachesTheMainThread)->Unit(benchmark::kMillisecond)->UseRealTime();

class TBenchTray final : public IUpdateTrayIcon {
 public:
  void SetVisible(bool aVisible) override { fVisible = aVisible; }
  bool IsVisible() const override { return fVisible; }
  void SetTexts(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void SetOptionsEnabled(bool) override {}
  void ShowBalloon(const std::string&, const std::string&, TBalloonFlags, int) override {}

 private:
  bool fVisible = false;
};

std::vector<std::uint8_t> BenchUtf16(const std::string& aText) {
  std::vector<std::uint8_t> buffer;
  for (const char c : aText) buffer.insert(buffer.end(), {static_cast<std::uint8_t>(c), 0});
  return buffer;
}

void BM_ClientThousandProgressMessagesIntoTheWindow(benchmark::State& state) {
  ClientBenchApp();
  TTempFolder temp;
  TPlatformFolders platform = TPlatformFolders::BelowRoot(temp.Root);
  platform.ExecutableFile = temp.Root / "install" / "Update" / "KORVANT.Update";
  const TPlatformFoldersScope folders(platform);
  const TUpdateSettingsStoreScope store(TSettingsStore::CreateInMemory());
  setenv(cMachineRootVariable, temp.Root.c_str(), 1);
  std::filesystem::create_directories(platform.ExecutableFile.parent_path());
  std::ofstream(platform.ExecutableFile.string() + ".config") << R"({"comment": "bench"})";
  UpdateConfig_Free();
  UpdateClientConfig_Free();
  {
    TBenchTray tray;
    TQtClientUi ui;
    TUpdateClientOptions options;
    options.Parameters = {"-user"};
    options.ServiceRunning = [] { return true; };
    TUpdateClientController controller(tray, ui, options);
    controller.FormCreate();
    std::vector<TIPCMessage> messages(1000);
    for (std::size_t i = 0; i < messages.size(); ++i) {
      messages[i].MessageType = MSG_Progress;
      messages[i].Data = BenchUtf16(R"({"CurrentAction": "usDownloading", "FilesDone": 1, "FilesTotal": 3, "BytesDone": )" +
                                    std::to_string(i * 2048) + R"(, "BytesTotal": 2048000})");
    }
    for (auto _ : state) {
      for (const TIPCMessage& m : messages) {
        controller.Interop().HandleMessage(m);
        controller.UpdateStatus();
      }
    }
  }
  UpdateClientConfig_Free();
  UpdateConfig_Free();
  unsetenv(cMachineRootVariable);
}
BENCHMARK(BM_ClientThousandProgressMessagesIntoTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace korvant
