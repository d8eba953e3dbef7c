// The daemon as a process in a temporary installation: started through the service registry,
// commanded over its socket, paused and continued by signal, stopped, killed and started
// again, and replaced through the update helper.

#include <gtest/gtest.h>

#include "DaemonTestSupport.h"
#include "update/service/InstallJournal.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

TEST_F(DaemonFixture, StartPauseContinueStop) {
  TServiceAdmin admin = Admin();
  ASSERT_TRUE(admin.Install());
  ASSERT_TRUE(admin.Start()) << admin.LastErrorMessageFull();
  EXPECT_TRUE(admin.IsRunning());
  EXPECT_TRUE(Answers());
  const pid_t pid = Pid();
  ::kill(pid, SIGUSR1);
  ASSERT_TRUE(WaitState(SERVICE_PAUSED));
  // Silence is looked for a few seconds only: any answer in that time is the fault.
  EXPECT_FALSE(Answers(std::chrono::seconds(5)));
  ::kill(pid, SIGUSR2);
  ASSERT_TRUE(WaitState(SERVICE_RUNNING));
  EXPECT_TRUE(Answers());
  ASSERT_TRUE(admin.Stop());
  EXPECT_FALSE(fs::exists(ServiceStateFile(name)));
  // The end wrote the state; the log has the banner and the stop.
  EXPECT_TRUE(fs::exists(UpdateConfig().Paths().UpdateConfigDir + "update.state.json"));
  const std::string log = ReadAll(UpdateConfig().Paths().UpdateLogDir + "update.service.log");
  EXPECT_NE(log.find(std::string(100, '*')), std::string::npos);
  EXPECT_NE(log.find("-TdmUpdateServiceController.Stop"), std::string::npos);
}

TEST_F(DaemonFixture, KilledDaemonStartsAgainAndRunsOnce) {
  TServiceAdmin admin = Admin();
  ASSERT_TRUE(admin.Install());
  ASSERT_TRUE(admin.Start());
  const pid_t first = Pid();
  ::kill(first, SIGKILL);
  ASSERT_TRUE(WaitState(SERVICE_STOPPED));
  EXPECT_EQ(admin.GetState(), TServiceState::ssStopped);
  ASSERT_TRUE(admin.Start()) << admin.LastErrorMessageFull();
  EXPECT_NE(Pid(), first);
  EXPECT_TRUE(Answers());
  // A second instance started by hand leaves at once.
  const int second = TUpdateUtils::SpawnDetached({exe});
  ASSERT_GT(second, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(second, &status, 0), second);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_TRUE(Answers());
}

// A daemon killed in the middle of an installation left a journal: the next start puts the old
// files back before it does anything else.
TEST_F(DaemonFixture, StartUndoesAnInterruptedInstallation) {
  const fs::path dir = UpdateConfig().Paths().InstallDir;
  WriteAll(dir / "a.dll", "old a");
  WriteAll(dir / "gone.dll", "old gone");
  {
    TInstallJournal journal(TInstallJournal::DefaultBackupDir());
    WriteAll(dir / ".a.dll.install", "new a");
    WriteAll(dir / ".b.dll.install", "new b");
    ASSERT_TRUE(journal.Replace((dir / ".a.dll.install").string(), (dir / "a.dll").string()));
    ASSERT_TRUE(journal.Replace((dir / ".b.dll.install").string(), (dir / "b.dll").string()));
    ASSERT_TRUE(journal.Remove((dir / "gone.dll").string()));
  }
  TServiceAdmin admin = Admin();
  ASSERT_TRUE(admin.Install());
  ASSERT_TRUE(admin.Start());
  EXPECT_TRUE(Answers());
  EXPECT_EQ(ReadAll(dir / "a.dll"), "old a");
  EXPECT_EQ(ReadAll(dir / "gone.dll"), "old gone");
  EXPECT_FALSE(fs::exists(dir / "b.dll"));
  EXPECT_FALSE(fs::exists(TInstallJournal::DefaultBackupDir()));
}

// The daemon's replacement as the daemon starts it: the helper in a session of its own stops
// the daemon, puts the new program in place and starts it.
TEST_F(DaemonFixture, ReplacedThroughTheHelper) {
  TServiceAdmin admin = Admin();
  ASSERT_TRUE(admin.Install());
  ASSERT_TRUE(admin.Start());
  const pid_t before = Pid();
  const std::string fresh = (fs::path(UpdateConfig().Paths().UpdateDownloadDir) / "KORVANT.UpdateService").string();
  fs::create_directories(fs::path(fresh).parent_path());
  fs::copy_file(KORVANT_UPDATE_SERVICE_EXE, fresh);
  ASSERT_GT(TUpdateUtils::SpawnDetached({helper, "-service", name, exe, fresh}), 0);
  WaitFor([&] { return Pid() != before && Pid() != 0 && !fs::exists(fresh); });
  ASSERT_TRUE(WaitState(SERVICE_RUNNING));
  EXPECT_NE(Pid(), before);
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_TRUE(Answers());
}

}  // namespace
}  // namespace korvant
