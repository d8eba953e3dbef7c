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

  TPlatformFoldersScope clientFolders;
  fs::path dummy;
  pid_t dummyPid = 0;
  TFakeTray tray;
  TFakeUi ui;
  std::unique_ptr<TUpdateClientController> controller;
};

TEST_F(TClientEndToEndTest, CheckDownloadAndInstallWhileAWatchedProgramRuns) {
  ServeFeed(cNewFiles);
  StartService();
  TUpdateMainForm* form = nullptr;
  ui.makeWindow = [&form](TUpdateClientController& aController) {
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
  const TUpdateServiceInterop& interop = controller->Interop();

  controller->FileCheck_Start();
  ASSERT_TRUE(Pump([&] { return interop.State().CanDownload(); })) << DaemonLog();
  controller->DownloadOrInstall_Start();
  // The download's end, not "installable": the check already marks the files installable, and
  // an install asked for while the download still runs is refused as busy.
  ASSERT_TRUE(Pump([&] {
    const TUpdateState& state = interop.State();
    return state.Download().IsFinished() && state.CanInstall() && !state.CanDownload();
  })) << DaemonLog();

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

}  // namespace
}  // namespace korvant
