// The daemon as a process in a temporary installation: started through the service registry,
// commanded over its socket, paused and continued by signal, stopped, killed and started
// again, and replaced through the update helper.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <thread>

#include "ServiceTestSupport.h"
#include "update/common/IPCNode.h"
#include "update/common/ServiceStateFile.h"
#include "update/common/UpdateUtils.h"
#include "update/helper/ServiceInfo.h"
#include "update/service/InstallJournal.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

class DaemonFixture : public ServiceFixture {
 protected:
  DaemonFixture() {
    ::setenv(cMachineRootVariable, temp.Root.c_str(), 1);
    const fs::path update = fs::path(UpdateConfig().Paths().InstallDir) / "Update";
    fs::create_directories(update);
    exe = (update / "KORVANT.UpdateService").string();
    helper = UpdateConfig().File_UpdateHelper();
    fs::copy_file(KORVANT_UPDATE_SERVICE_EXE, exe);
    fs::copy_file(KORVANT_UPDATE_HELPER_EXE, helper);
    name = UpdateConfig().ServiceName();
  }
  ~DaemonFixture() override {
    if (const auto record = ReadServiceState(name)) ::kill(record->Pid, SIGKILL);
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    ::unsetenv(cMachineRootVariable);
  }
  TServiceAdmin Admin() {
    TServiceAdmin admin(name, exe);
    admin.SetWaitLimit(std::chrono::seconds(30));
    return admin;
  }
  // Asks for the state; true when the daemon answered within a few seconds.
  bool Answers() {
    TUpdateIPCNode client(UpdateConfig().Mailslot_ServerName_Client(), false);
    client.SetDefaultRecipient(UpdateConfig().Mailslot_ServerName_Service());
    client.Send(MSG_Query_State);
    std::vector<TIPCMessage> received;
    for (int i = 0; i < 100; ++i) {
      client.GetMessages(received);
      for (const TIPCMessage& m : received)
        if (m.MessageType == MSG_State) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool WaitState(int aCode) {
    for (int i = 0; i < 200; ++i) {
      const auto record = ReadServiceState(name);
      if ((record ? record->StateCode : SERVICE_STOPPED) == aCode) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  pid_t Pid() {
    const auto record = ReadServiceState(name);
    return record ? record->Pid : 0;
  }

  std::string exe;
  std::string helper;
  std::string name;
};

TEST_F(DaemonFixture, StartPauseContinueStop) {
  TServiceAdmin admin = Admin();
  ASSERT_TRUE(admin.Install());
  ASSERT_TRUE(admin.Start()) << admin.LastErrorMessageFull();
  EXPECT_TRUE(admin.IsRunning());
  EXPECT_TRUE(Answers());
  const pid_t pid = Pid();
  ::kill(pid, SIGUSR1);
  ASSERT_TRUE(WaitState(SERVICE_PAUSED));
  EXPECT_FALSE(Answers());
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
  for (int i = 0; i < 400 && (Pid() == before || Pid() == 0 || fs::exists(fresh)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(WaitState(SERVICE_RUNNING));
  EXPECT_NE(Pid(), before);
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_TRUE(Answers());
}

}  // namespace
}  // namespace korvant
