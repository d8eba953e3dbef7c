// The update helper on a temporary machine: a stand-in daemon (a shell script that reports its
// state like the update daemon) installed, started, stopped and replaced; the client restart;
// the command line.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <sstream>
#include <thread>

#include "../common/UpdateTestSupport.h"
#include "update/common/ServiceStateFile.h"
#include "update/common/UpdateUtils.h"
#include "update/helper/ServiceInfo.h"
#include "update/helper/UpdateHelper.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

constexpr const char* cService = "KORVANTSuiteUpdateSvc";

class HelperFixture : public TUpdateRootFixture {
 protected:
  HelperFixture() {
    // The children find the same machine folders as this process.
    ::setenv(cMachineRootVariable, temp.Root.c_str(), 1);
    exe = (temp.Root / "install/Update/KORVANT.UpdateService").string();
    fs::create_directories(fs::path(exe).parent_path());
  }
  ~HelperFixture() override {
    if (const auto record = ReadServiceState(cService)) ::kill(record->Pid, SIGKILL);
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    ::unsetenv(cMachineRootVariable);
  }
  // A stand-in daemon: reports "running" under its pid, notes its version, ends on SIGTERM.
  // A broken one ends at once without reporting.
  std::string WriteDaemon(const fs::path& aPath, const std::string& aVersion, bool aBroken = false) {
    const std::string state = ServiceStateFile(cService);
    const std::string marker = (temp.Root / "running.version").string();
    std::string script = "#!/bin/sh\n";
    if (aBroken) {
      script += "exit 1\n";
    } else {
      script += "mkdir -p '" + fs::path(state).parent_path().string() + "'\n";
      // Like the daemon: the instance lock first, held for the process's life.
      script += "exec 9>>'" + ServiceLockFile(cService) + "'\n";
      script += "flock -n 9 || exit 1\n";
      script += "echo " + aVersion + " > '" + marker + "'\n";
      script += "trap \"rm -f '" + state + "'; exit 0\" TERM\n";
      script += "echo \"$$ 4\" > '" + state + "'\n";
      script += "while true; do sleep 0.05; done\n";
    }
    WriteAll(aPath, script);
    fs::permissions(aPath, fs::perms(0755));
    return aPath.string();
  }
  std::string RunningVersion() const {
    std::string v = ReadAll(temp.Root / "running.version");
    while (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
  }
  TServiceAdmin Admin() {
    TServiceAdmin admin(cService, exe);
    admin.SetWaitLimit(std::chrono::seconds(10));
    return admin;
  }

  std::string exe;
};

TEST_F(HelperFixture, ServiceInformationWithoutAService) {
  for (const std::string name : {"", "   "}) {
    TServiceAdmin admin(name, exe);
    EXPECT_EQ(admin.GetState(), TServiceState::ssUnknown);
    EXPECT_EQ(admin.GetStateString(), "UNKNOWN");
    EXPECT_EQ(admin.GetStateCode(), -1);
    EXPECT_FALSE(admin.IsInstalled());
    EXPECT_FALSE(admin.Install());
    EXPECT_FALSE(admin.Start());
    EXPECT_FALSE(TServiceRegistry::Find(name));
  }
  TServiceInfo missing("NoSuchService");
  EXPECT_FALSE(missing.IsInstalled());
  EXPECT_EQ(missing.GetStateCode(), -1);
  EXPECT_EQ(missing.GetState(), TServiceState::ssNotInstalled);
  EXPECT_EQ(missing.GetStateString(), "NOT INSTALLED");
  EXPECT_FALSE(missing.IsRunning());
  // An executable that does not exist cannot be installed.
  TServiceAdmin noFile(cService, exe);
  EXPECT_TRUE(noFile.ErrorState().Contains(TServiceError::seFileNotFound));
  EXPECT_FALSE(noFile.Install());
  EXPECT_FALSE(TServiceRegistry::Find(cService));
}

TEST_F(HelperFixture, InstallStartStopUninstall) {
  WriteDaemon(exe, "A");
  TServiceAdmin admin = Admin();
  EXPECT_EQ(admin.GetState(), TServiceState::ssNotInstalled);
  ASSERT_TRUE(admin.Install());
  EXPECT_EQ(admin.GetState(), TServiceState::ssStopped);
  EXPECT_EQ(admin.GetStateCode(), SERVICE_STOPPED);
  ASSERT_TRUE(admin.Start());
  EXPECT_TRUE(admin.IsRunning());
  EXPECT_EQ(admin.GetStateString(), "SERVICE_RUNNING");
  EXPECT_EQ(RunningVersion(), "A");
  // A running service refuses a second start.
  EXPECT_FALSE(admin.Start());
  EXPECT_NE(admin.LastErrorMessageFull().find("TServiceAdmin.Start(): ServiceStatus"), std::string::npos);
  ASSERT_TRUE(admin.Stop());
  EXPECT_EQ(admin.GetState(), TServiceState::ssStopped);
  EXPECT_FALSE(admin.Stop());
  ASSERT_TRUE(admin.Start());
  ASSERT_TRUE(admin.Uninstall());
  EXPECT_FALSE(ReadServiceState(cService));
  EXPECT_EQ(admin.GetState(), TServiceState::ssNotInstalled);
  EXPECT_EQ(fs::status(TServiceRegistry::FileName()).permissions() & fs::perms::others_read, fs::perms::others_read);
}

// "-service": the new executable runs afterwards whatever state the service was in; one that
// does not come up is replaced by the old one again.
TEST_F(HelperFixture, ServiceReplacement) {
  struct TCase {
    const char* Name;
    bool Installed;
    bool Running;
    bool Broken;
    const char* Expected;
  } cases[] = {
      {"not installed", false, false, false, "B"},
      {"installed, stopped", true, false, false, "B"},
      {"installed, running", true, true, false, "B"},
      {"new one broken", true, true, true, "A"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TServiceRegistry::Remove(cService);
    fs::remove(temp.Root / "running.version");
    WriteDaemon(exe, "A");
    TServiceAdmin admin = Admin();
    pid_t oldPid = 0;
    if (c.Installed) {
      ASSERT_TRUE(admin.Install());
    }
    if (c.Running) {
      ASSERT_TRUE(admin.Start());
      oldPid = ReadServiceState(cService)->Pid;
    }
    const std::string temp = WriteDaemon(fs::path(exe).parent_path() / "new.tmp", "B", c.Broken);
    TServiceUpdater updater;
    updater.fServiceName = cService;
    updater.fServiceExePath = exe;
    updater.fServiceExePathTemp = temp;
    updater.fWaitLimit = std::chrono::seconds(10);
    EXPECT_EQ(updater.Update(), !c.Broken);
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_FALSE(fs::exists(admin.BackupPath()));
    // This object saw the service before the helper installed it.
    EXPECT_TRUE(admin.IsInstalled());
    ASSERT_TRUE(admin.IsRunning());
    EXPECT_NE(ReadServiceState(cService)->Pid, oldPid);
    EXPECT_EQ(RunningVersion(), c.Expected);
    EXPECT_TRUE(admin.Stop());
  }
}

TEST_F(HelperFixture, MissingTemporaryExecutableChangesNothing) {
  WriteDaemon(exe, "A");
  const std::string before = ReadAll(exe);
  TServiceUpdater updater;
  updater.fServiceName = cService;
  updater.fServiceExePath = exe;
  updater.fServiceExePathTemp = exe + ".missing";
  EXPECT_FALSE(updater.Update());
  EXPECT_EQ(ReadAll(exe), before);
  EXPECT_FALSE(TServiceRegistry::Find(cService));
}

TEST_F(HelperFixture, ClientRestartAndCommandLine) {
  const fs::path args = temp.Root / "client.args";
  const fs::path client = temp.Root / "install/Update/KORVANT.Update";
  // Written aside and renamed: the test must never read the file between its creation and the line.
  WriteAll(client, "#!/bin/sh\necho \"[$#] $*\" > '" + args.string() + ".part' && mv '" + args.string() +
                       ".part' '" + args.string() + "'\n");
  fs::permissions(client, fs::perms(0755));
  const fs::path pending = temp.Root / "client.new";
  const auto started = [&] {
    for (int i = 0; i < 200 && !fs::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::string text = ReadAll(args);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    fs::remove(args);
    return text;
  };
  struct TCase {
    std::vector<std::string> Params;
    const char* Expected;  // nullptr: the client is not started
  } cases[] = {
      {{"-client", client.string(), pending.string()}, "[0] "},
      {{"-client", client.string(), pending.string(), "-user"}, "[1] -user"},
      {{"-Client", client.string(), pending.string()}, nullptr},
      {{"-SERVICE", cService, exe, pending.string()}, nullptr},
      {{}, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Params.empty() ? "none" : c.Params[0]);
    std::ostringstream out;
    EXPECT_EQ(RunUpdateHelper(c.Params, out), 0);
    EXPECT_EQ(out.str(), "");
    if (c.Expected != nullptr) {
      EXPECT_EQ(started(), c.Expected);
    } else {
      EXPECT_FALSE(fs::exists(args));
    }
  }
  // The client starts once its temporary file is gone, or when the wait bound passes.
  TClientUpdater updater;
  updater.fClientPath = client.string();
  updater.fClientPathTemp = pending.string();
  updater.fPollInterval = std::chrono::milliseconds(10);
  WriteAll(pending, "x");
  std::thread remover([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    fs::remove(pending);
  });
  EXPECT_TRUE(updater.Update());
  remover.join();
  EXPECT_EQ(started(), "[0] ");
  WriteAll(pending, "x");
  updater.fMaxWait = std::chrono::milliseconds(100);
  EXPECT_TRUE(updater.Update());
  EXPECT_EQ(started(), "[0] ");
}

// The program itself: whatever a command line it takes asks, it ends with 0 (the refused ones
// are in HelperCommandLineTest.cpp).
TEST_F(HelperFixture, ProgramExitsWithZero) {
  const fs::path args = temp.Root / "client.args";
  const fs::path client = temp.Root / "client.sh";
  WriteAll(client, "#!/bin/sh\necho \"$*\" > '" + args.string() + "'\n");
  fs::permissions(client, fs::perms(0755));
  const std::vector<std::vector<std::string>> runs = {
      {}, {"-service", cService, exe, exe + ".missing"},
      {"-client", client.string(), (temp.Root / "none").string(), "-user"}};
  for (const auto& params : runs) {
    std::vector<std::string> argv{KORVANT_UPDATE_HELPER_EXE};
    argv.insert(argv.end(), params.begin(), params.end());
    const int pid = TUpdateUtils::SpawnDetached(argv);
    ASSERT_GT(pid, 0);
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  for (int i = 0; i < 200 && !fs::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_EQ(ReadAll(args), "-user\n");
}

}  // namespace
}  // namespace korvant
