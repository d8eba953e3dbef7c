// The client's controller and notifier, off-screen against a fake tray, scripted windows and
// dialogs and a node posing as the service: the tray rule, the page the main window shows,
// the balloons of a run of errors, the install confirmation and the update dates.
#include "ControllerTestSupport.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// The tray rule against the state and progress (one row per rule and situation).
TEST(TClientTrayRule, IconFollowsTheRule) {
  using TV = TSettings_TrayVisible;
  TUpdateState installable;
  installable.SetCanInstall(true);
  TUpdateState installing = installable;
  installing.Install().Start();
  const TUpdateState nothing;
  TUpdateProgress idle, busy, error, transient;
  busy.CurrentAction = TUpdateStatus::usDownloading;
  error.CurrentAction = TUpdateStatus::usError;
  transient.CurrentAction = TUpdateStatus::usErrorTransient;
  struct Row {
    TV rule;
    const TUpdateState& state;
    const TUpdateProgress& progress;
    bool shown;
  };
  const Row rows[] = {
      {TV::tvAlways, nothing, idle, true},
      {TV::tvOnActivity, nothing, idle, false},
      {TV::tvOnActivity, nothing, busy, true},
      {TV::tvOnUserInteractionRequired, installable, idle, true},
      {TV::tvOnUserInteractionRequired, installing, idle, false},
      {TV::tvOnUserInteractionRequired, installable, busy, false},
      {TV::tvOnUserInteractionRequired, nothing, idle, false},
      {TV::tvOnError, nothing, error, true},
      {TV::tvOnError, nothing, transient, true},
      {TV::tvOnError, nothing, busy, false},
      {TV::tvNever, nothing, error, false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(TUpdateClientController::TrayIconShown(row.rule, row.state, row.progress), row.shown)
        << static_cast<int>(row.rule);
}

TEST_F(TClientControllerTest, HiddenWindowOnlyChangesTheTray) {
  auto& c = Start({"-closed"});
  c.SetTrayVisible(TSettings_TrayVisible::tvOnActivity);
  EXPECT_FALSE(tray.visible);
  Progress("usDownloading", 1, 3);
  EXPECT_TRUE(tray.visible);
  // The window stays hidden on its first page, and no progress query runs.
  ASSERT_NE(ui.mainWindow, nullptr);
  EXPECT_FALSE(ui.mainWindow->visible);
  EXPECT_EQ(ui.mainWindow->page, TClientPage::cpStart);
  EXPECT_EQ(ui.mainWindow->progressUpdates, 0);
  EXPECT_FALSE(c.QueryProgressTimer().isActive());
  EXPECT_FALSE(c.QueryStatusTimer().isActive());
}

TEST_F(TClientControllerTest, ShownWindowFollowsTheServiceAndTheSuccessPageSticks) {
  auto& c = Start({"-user"});
  ASSERT_NE(ui.mainWindow, nullptr);
  EXPECT_TRUE(ui.mainWindow->visible);
  EXPECT_TRUE(c.QueryStatusTimer().isActive());
  EXPECT_TRUE(c.HandleCmdLineTimer().isActive());
  Progress("usDownloading", 1, 3);
  EXPECT_EQ(ui.mainWindow->page, TClientPage::cpDownload);
  EXPECT_TRUE(c.QueryProgressTimer().isActive());
  Progress("usIdle");
  Deliver(MSG_Complete_Install);
  EXPECT_EQ(ui.mainWindow->page, TClientPage::cpSuccess);
  Progress("usIdle");
  Deliver(MSG_State, R"({"fCanInstall": false})");
  EXPECT_EQ(ui.mainWindow->page, TClientPage::cpSuccess);
  EXPECT_FALSE(c.QueryProgressTimer().isActive());
  // A new file check moves it on.
  Progress("usFileChecking", 0, 0);
  EXPECT_EQ(ui.mainWindow->page, TClientPage::cpFileCheck);
  EXPECT_FALSE(c.QueryProgressTimer().isActive());
  // Hiding stops the polling.
  ui.mainWindow->Hide();
  EXPECT_FALSE(c.QueryStatusTimer().isActive());
  EXPECT_FALSE(c.QueryProgressTimer().isActive());
  EXPECT_TRUE(ServiceGot(MSG_Set_DownloadForeground));
}

TEST_F(TClientControllerTest, OptionsFromTheMainWindowHideAndRestoreIt) {
  auto& c = Start({"-user"});
  c.ShowOptions();
  ASSERT_NE(ui.options, nullptr);
  EXPECT_TRUE(ui.options->visible);
  EXPECT_TRUE(ui.options->restore);
  EXPECT_FALSE(ui.mainWindow->visible);
  // While the options show, a show request leaves the main window hidden.
  c.ShowClient();
  EXPECT_FALSE(ui.mainWindow->visible);
  c.Exit();
  EXPECT_FALSE(tray.visible);
  EXPECT_FALSE(ui.options->visible);
  EXPECT_EQ(ui.quits, 1);
}

// Two watched dummy programs: the dialog shows them, cancelling sends no install; OK after
// they ended installs.
TEST_F(TClientControllerTest, InstallWaitsForWatchedPrograms) {
  const fs::path program = temp.Root / "install" / "bin" / "Dummy";
  fs::create_directories(program.parent_path());
  fs::copy_file("/bin/sleep", program);
  WriteConfig(R"({"appInfo": [{"name": "Dummy", "filePath": "..\\bin\\Dummy"}]})");
  const pid_t child = fork();
  if (child == 0) {
    execl(program.c_str(), program.c_str(), "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_TRUE(WaitUntilRunning(child, program));
  auto& c = Start({"-user"});
  Deliver(MSG_State, R"({"fCanInstall": true})");

  ui.closeApps = {TCloseAppsResult::carCancel};
  c.DownloadOrInstall_Start();
  ASSERT_EQ(ui.closeAppsShown, (std::vector<std::size_t>{1}));
  EXPECT_FALSE(ServiceGotSoFar(MSG_Start_Install));

  // The dummy ends while the dialog is open; its OK leads to a fresh check and the install.
  ui.closeAppsShown.clear();
  ui.closeApps = {TCloseAppsResult::carOk};
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(c.AskInstall());
  EXPECT_EQ(ui.closeAppsShown.size(), 0u);
  EXPECT_TRUE(ServiceGot(MSG_Start_Install));
}

TEST_F(TClientControllerTest, SecondInstallQuestionIsRefused) {
  auto& c = Start();
  bool inner = true;
  ui.duringQuestion = [&] { inner = c.AskInstall(); };
  EXPECT_TRUE(c.AskInstall());
  EXPECT_FALSE(inner);
  EXPECT_EQ(ui.questions, 1);
  ui.duringQuestion = nullptr;
  ui.answerYes = false;
  EXPECT_FALSE(c.AskInstall());
  EXPECT_EQ(ui.questions, 2);
}

TEST_F(TClientControllerTest, UpdateDatesNeverTodayYesterdayDaysAgo) {
  // 17 Dec 2026 is day 46373 since 30 Dec 1899; 14:30 is 0.6041667 of a day.
  const TDateTime now{46373.6041667};
  TUpdateClockScope clock(now);
  auto& c = Start();
  std::string check, install;
  c.GetUpdateDates(check, install);
  EXPECT_EQ(check, "Nie");
  EXPECT_EQ(install, "Nie");
  const std::string time = QLocale::system().toString(QTime(9, 15), QLocale::ShortFormat).toStdString();
  const double at0915 = 9.25 / 24.0;
  EXPECT_EQ(TUpdateClientController::FormatUpdateDate(TDateTime{46373 + at0915}, now), "Heute, " + time);
  EXPECT_EQ(TUpdateClientController::FormatUpdateDate(TDateTime{46372 + at0915}, now), "Gestern, " + time);
  const std::string date = QLocale::system().toString(QDate(2026, 12, 12), QLocale::ShortFormat).toStdString();
  EXPECT_EQ(TUpdateClientController::FormatUpdateDate(TDateTime{46368 + at0915}, now),
            date + ", " + time + " (vor 5 Tagen)");
  UpdateConfig().SetLastUpdateCheck(TDateTime{46372 + at0915});
  c.GetUpdateDates(check, install);
  EXPECT_EQ(check, "Gestern, " + time);
}

// ---- the notifier

TEST_F(TClientControllerTest, OneErrorBalloonPerRunOfErrors) {
  Start({"-user"});
  Deliver(MSG_Error_Download, "first");
  Deliver(MSG_Error_Download, "second");
  ASSERT_EQ(tray.balloons.size(), 1u);
  EXPECT_EQ(tray.balloons[0].Flags, TBalloonFlags::bfError);
  EXPECT_EQ(tray.balloons[0].Timeout, 3000);
  EXPECT_EQ(tray.balloons[0].Heading, "KORVANT Suite Update");
  EXPECT_EQ(ui.mainWindow->errorText,
            "Es ist ein Fehler aufgetreten.\r\n\r\nBeim Download ist ein Fehler aufgetreten.\r\nsecond");
  EXPECT_EQ(ui.mainWindow->page, TClientPage::cpError);
  // An installable update clears the flag: the next error balloons again.
  Deliver(MSG_UpdateInstallable);
  EXPECT_EQ(tray.balloons.back().Flags, TBalloonFlags::bfInfo);
  EXPECT_EQ(tray.balloons.back().Heading, "Updates verfügbar");
  Deliver(MSG_Error_FileCheck, "");
  EXPECT_EQ(tray.balloons.size(), 3u);
  // No info: the message ends the text.
  EXPECT_EQ(ui.mainWindow->errorText, "Es ist ein Fehler aufgetreten.\r\n\r\nBeim Versionsvergleich ist ein Fehler aufgetreten.");
}

TEST_F(TClientControllerTest, CriticalErrorKeepsTheBalloonFlag) {
  auto& c = Start({"-user"});
  Deliver(MSG_Error_BITSUnavailabe);
  EXPECT_TRUE(c.Interop().CriticalError());
  EXPECT_NE(ui.mainWindow->errorText.find("aufgetreten. Solange der Fehler besteht"), std::string::npos);
  Deliver(MSG_UpdateInstallable);
  Deliver(MSG_Error_Download, "x");
  ASSERT_EQ(tray.balloons.size(), 2u);
  EXPECT_EQ(tray.balloons[1].Flags, TBalloonFlags::bfInfo);
  // A new file check clears the critical mark; the next info notice then clears the flag.
  c.FileCheck_Start();
  EXPECT_FALSE(c.Interop().CriticalError());
}

TEST_F(TClientControllerTest, HiddenTrayShowsNoBalloonButRemembersTheError) {
  auto& c = Start({"-user"});
  c.SetTrayVisible(TSettings_TrayVisible::tvNever);
  Deliver(MSG_Error_Install, "disk full");
  EXPECT_TRUE(tray.balloons.empty());
  c.SetTrayVisible(TSettings_TrayVisible::tvAlways);
  Deliver(MSG_Error_Install, "disk full");
  EXPECT_TRUE(tray.balloons.empty());
}

TEST_F(TClientControllerTest, UnreachableServiceDisablesOptionsUntilItAnswers) {
  serviceRunning = false;
  auto& c = Start({"-user"});
  ASSERT_TRUE(PumpUntil([&] { return !c.OptionsEnabled(); }));
  EXPECT_FALSE(tray.optionsEnabled);
  EXPECT_FALSE(ui.mainWindow->optionsEnabled);
  EXPECT_EQ(c.CurrentAction(), TUpdateStatus::usErrorTransient);
  EXPECT_EQ(ui.mainWindow->page, TClientPage::cpError);
  serviceRunning = true;
  c.Interop().CheckServiceAvailable();
  ASSERT_TRUE(PumpUntil([&] { return c.OptionsEnabled(); }));
  EXPECT_TRUE(ui.mainWindow->optionsEnabled);
  EXPECT_EQ(ui.mainWindow->page, TClientPage::cpStart);
}

}  // namespace
}  // namespace korvant
