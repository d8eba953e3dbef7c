// The daemon as a child process of a test: the built service and helper copied into a
// temporary installation tree, the machine folders moved below the test's root.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <thread>

#include "ServiceTestSupport.h"
#include "update/common/IPCNode.h"
#include "update/common/ServiceStateFile.h"
#include "update/common/UpdateUtils.h"
#include "update/helper/ServiceInfo.h"

namespace korvant {

class DaemonFixture : public ServiceFixture {
 protected:
  DaemonFixture() {
    namespace fs = std::filesystem;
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

}  // namespace korvant
