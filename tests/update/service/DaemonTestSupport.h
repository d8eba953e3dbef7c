// The daemon as a child process of a test: the built service and helper copied into a
// temporary installation tree, the machine folders moved below the test's root.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ServiceTestSupport.h"
#include "update/common/IPCNode.h"
#include "update/common/ServiceStateFile.h"
#include "update/common/UpdateUtils.h"
#include "update/helper/ServiceInfo.h"

namespace korvant {

// How long an end-to-end wait may take at most: far above what a loaded two-core machine under
// the sanitizers needs, since a passing test never waits it out (each wait ends with its event).
inline constexpr std::chrono::seconds cEventLimit{180};

// Looks every aStep whether aDone holds, for at most aLimit; answers aDone's last answer.
inline bool WaitFor(const std::function<bool()>& aDone, std::chrono::milliseconds aLimit = cEventLimit,
                    std::chrono::milliseconds aStep = std::chrono::milliseconds(20)) {
  const auto end = std::chrono::steady_clock::now() + aLimit;
  while (!aDone()) {
    if (std::chrono::steady_clock::now() > end) return aDone();
    std::this_thread::sleep_for(aStep);
  }
  return true;
}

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
    admin.SetWaitLimit(std::chrono::seconds(120));
    return admin;
  }
  // Asks for the state; true when the daemon answered within aLimit.
  bool Answers(std::chrono::milliseconds aLimit = cEventLimit) {
    TUpdateIPCNode client(UpdateConfig().Mailslot_ServerName_Client(), false);
    client.SetDefaultRecipient(UpdateConfig().Mailslot_ServerName_Service());
    client.Send(MSG_Query_State);
    std::vector<TIPCMessage> received;
    return WaitFor(
        [&] {
          client.GetMessages(received);
          for (const TIPCMessage& m : received)
            if (m.MessageType == MSG_State) return true;
          received.clear();
          return false;
        },
        aLimit, std::chrono::milliseconds(50));
  }
  bool WaitState(int aCode) {
    return WaitFor([&] {
      const auto record = ReadServiceState(name);
      return (record ? record->StateCode : SERVICE_STOPPED) == aCode;
    });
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
