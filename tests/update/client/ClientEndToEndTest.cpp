// The client, off-screen with a fake tray and scripted dialogs, drives the real daemon against a
// loopback feed: check, download, then install while a watched dummy program runs. The
// close-programs dialog comes, the dummy ends, the install runs, and the success page shows the
// new version.
#include "../service/DaemonUpdateFixture.h"
#include "ControllerTestSupport.h"
#include "update/client/UpdateMainForm.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

class TClientEndToEndTest : public DaemonFeedFixture {
 protected:
  TClientEndToEndTest() : clientFolders(ClientFolders()) {
    TestApp();
    UpdateClientConfig_Free();
    dummy = fs::path(install) / "bin" / "Dummy";
    fs::copy_file("/bin/sleep", dummy);
    WriteAll(TKorvantAppConfig::ConfigFileOf(CurrentPlatformFolders().ExecutableFile),
             R"({"appInfo": [{"name": "Dummy", "filePath": "..\\bin\\Dummy"}]})");
  }
  ~TClientEndToEndTest() override {
    controller.reset();
    if (dummyPid > 0) ::kill(dummyPid, SIGKILL), ::waitpid(dummyPid, nullptr, 0);
    UpdateClientConfig_Free();
  }
  TPlatformFolders ClientFolders() const {
    TPlatformFolders folders = CurrentPlatformFolders();
    folders.ExecutableFile = fs::path(install) / "Update" / "KORVANT.Update";
    return folders;
  }
  bool Pump(const std::function<bool()>& aDone) { return PumpUntil(aDone, cEventLimit); }
  // The service and the client running: the user checks, and starts the download then offered.
  void CheckAndStartTheDownload() {
    StartService();
    ASSERT_NO_FATAL_FAILURE(StartClient());
    controller->FileCheck_Start();
    ASSERT_TRUE(Pump([&] { return controller->Interop().State().CanDownload(); })) << DaemonLog();
    controller->DownloadOrInstall_Start();
  }
  // Until the download ended and the service offers the install (once the download ended).
  bool PumpUntilInstallable() {
    return Pump([&] {
      const TUpdateState& state = controller->Interop().State();
      return state.Download().IsFinished() && state.CanInstall() && !state.CanDownload();
    });
  }
  // The client with its main window, talking to the running daemon; checks and downloads only
  // when asked.
  void StartClient() {
    ui.makeWindow = [this](TUpdateClientController& aController) {
      auto window = std::make_unique<TUpdateMainForm>(aController);
      form = window.get();
      return window;
    };
    TUpdateClientOptions options;
    options.Parameters = {"-user"};
    options.CheckRetryDelay = std::chrono::milliseconds(100);
    options.MessagePollInterval = std::chrono::milliseconds(10);
    options.OpenPath = [](const std::string&) { return true; };
    controller = std::make_unique<TUpdateClientController>(tray, ui, options);
    controller->FormCreate();
    ASSERT_TRUE(controller->Interop().NodeStarted());
    ASSERT_NE(form, nullptr);
    TUpdateSettings onRequest;
    onRequest.AllowCheckForUpdates = TSettings_AllowCheckForUpdates::acOnRequest;
    onRequest.AllowDownload = TSettings_AllowDownload::adOnRequest;
    controller->Interop().Set_Settings(onRequest);
  }

  TPlatformFoldersScope clientFolders;
  fs::path dummy;
  pid_t dummyPid = 0;
  TFakeTray tray;
  TFakeUi ui;
  TUpdateMainForm* form = nullptr;
  std::unique_ptr<TUpdateClientController> controller;
};

TEST_F(TClientEndToEndTest, CheckDownloadAndInstallWhileAWatchedProgramRuns) {
  ServeFeed(cNewFiles);
  ASSERT_NO_FATAL_FAILURE(CheckAndStartTheDownload());
  ASSERT_TRUE(PumpUntilInstallable()) << DaemonLog();

  dummyPid = ::fork();
  if (dummyPid == 0) {
    ::execl(dummy.c_str(), dummy.c_str(), "60", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_TRUE(Pump([&] {
    TAppInfoList apps;
    UpdateClientConfig().FillAppInfoList(apps);
    return apps.HasRunningApps();
  }));
  // The dialog shows the dummy; it ends while the dialog is open, and OK goes on to the install.
  ui.closeApps = {TCloseAppsResult::carOk};
  ui.duringCloseApps = [this] {
    ::kill(dummyPid, SIGTERM);
    ::waitpid(dummyPid, nullptr, 0);
    dummyPid = 0;
  };
  controller->DownloadOrInstall_Start();
  EXPECT_EQ(ui.closeAppsShown, (std::vector<std::size_t>{1}));
  ASSERT_TRUE(Pump([&] { return form->ActivePage() == TClientPage::cpSuccess; }))
      << DaemonLog() << "\npage " << static_cast<int>(form->ActivePage()) << ": " << form->InfoText(form->ActivePage());
  EXPECT_NE(form->InfoText(TClientPage::cpSuccess).find("Installierte Version: 2026-12-01"), std::string::npos)
      << form->InfoText(TClientPage::cpSuccess);
  EXPECT_EQ(ReadAll(fs::path(install) / "readme.txt"), "new readme, second edition");
  EXPECT_EQ(UpdateConfig().UpdateVersion(), TFileVersion::Create(2, 0, 0, 7));
}

// A check marks the files installable before their download ran; while the download runs the
// service still cannot start an install (it refuses one as busy), so it offers none: the start
// page shows no "Install updates" that would do nothing when clicked. Once the download ended,
// the install is offered.
TEST_F(TClientEndToEndTest, NoInstallIsOfferedWhileTheDownloadRuns) {
  ServeFeed(cNewFiles);
  // One packed file is held back until the test lets it go: the download runs until then.
  const std::string held = "stable/Main/readme.txt.z";
  server.Add(held, TServedFile(ReadAll(feed.Feed / held), TServedFault::Held));
  ASSERT_NO_FATAL_FAILURE(CheckAndStartTheDownload());
  const TUpdateServiceInterop& interop = controller->Interop();
  // The state asked for after the download's start: the download has begun and cannot end.
  ASSERT_TRUE(Pump([&] {
    const TUpdateState& state = interop.State();
    return state.Download().IsStarted() && !state.CanDownload();
  })) << DaemonLog();
  EXPECT_FALSE(interop.State().Download().IsFinished());
  EXPECT_FALSE(interop.State().CanInstall()) << "an install is offered while the download runs";
  form->Update_Start();
  EXPECT_NE(form->InfoText(TClientPage::cpStart), "Neue Updates können jetzt installiert werden.");

  server.Release();
  ASSERT_TRUE(PumpUntilInstallable()) << DaemonLog();
  form->Update_Start();
  EXPECT_EQ(form->InfoText(TClientPage::cpStart), "Neue Updates können jetzt installiert werden.");
}

}  // namespace
}  // namespace korvant
