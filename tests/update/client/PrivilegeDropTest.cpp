// Dropping root before the client runs: the restarted program runs as the invoking user for
// good, with "-uacrestart"; without an invoking user nothing starts and the start fails.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "ClientTestSupport.h"
#include "update/client/ClientStartup.h"
#include "update/client/SingleInstance.h"
#include "update/client/UacUtils.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// The invoking user's variables, cleared for the test.
class TInvokingUser : public TEnvironmentScope {
 public:
  TInvokingUser() : TEnvironmentScope({"SUDO_UID", "SUDO_GID", "PKEXEC_UID"}) {}
};

TEST(PrivilegeDrop, RootIsTheElevatedLevel) {
  std::uint16_t level = 0;
  ASSERT_TRUE(TUacUtils::GetPrivilegeLevel(level));
  EXPECT_EQ(level, geteuid() == 0 ? 0x3000 : 0x2000);
  EXPECT_TRUE(TUacUtils::IsUacEnabled());
}

TEST(PrivilegeDrop, TheRestartRunsAsTheInvokingUserForGood) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  const TInvokingUser user;
  TTempFolder temp;
  fs::permissions(temp.Root, fs::perms::all);
  const fs::path out = temp.Root / "ids";
  // The child writes its uid lines and its arguments; Uid/Gid lines show real, effective,
  // saved and file-system ids, so a saved root id would show.
  const std::string script =
      "grep -E '^(Uid|Gid|Groups):' /proc/self/status > '" + out.string() + ".part'; echo \"args:$*\" >> '" +
      out.string() + ".part'; echo \"home:$HOME\" >> '" + out.string() + ".part'; mv '" + out.string() + ".part' '" +
      out.string() + "'";
  setenv("SUDO_UID", "65534", 1);
  setenv("SUDO_GID", "65534", 1);
  ASSERT_TRUE(TUacUtils::StartAsInvokingUser({"/bin/sh", "-c", script, "sh", "-started", "-uacrestart"}));
  // A long limit: the started shell may be slow on a loaded machine.
  for (int i = 0; i < 6000 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const std::string ids = ReadAll(out);
  EXPECT_NE(ids.find("Uid:\t65534\t65534\t65534\t65534"), std::string::npos) << ids;
  EXPECT_NE(ids.find("Gid:\t65534\t65534\t65534\t65534"), std::string::npos) << ids;
  EXPECT_EQ(ids.find("Groups:\t0"), std::string::npos) << ids;
  EXPECT_NE(ids.find("args:-started -uacrestart"), std::string::npos) << ids;
  EXPECT_EQ(ids.find("home:/root"), std::string::npos) << ids;

  // A program the user may not run: the child ends before exec and the call says so.
  const fs::path locked = temp.Root / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_all);
  fs::copy_file("/bin/true", locked / "true");
  EXPECT_FALSE(TUacUtils::StartAsInvokingUser({(locked / "true").string()}));
}

TEST(PrivilegeDrop, WithoutAnInvokingUserNothingStartsAndTheStartFails) {
  const TInvokingUser user;
  EXPECT_FALSE(TUacUtils::StartAsInvokingUser({"/bin/true"}));
  setenv("SUDO_UID", "0", 1);  // root invoking root: nothing to drop to
  EXPECT_FALSE(TUacUtils::StartAsInvokingUser({"/bin/true"}));
  setenv("SUDO_UID", "12x", 1);
  EXPECT_FALSE(TUacUtils::StartAsInvokingUser({"/bin/true"}));

  // Elevated start: the restart is asked for with "-uacrestart" appended; its failure is the
  // client's failure, never a client running as root.
  TTempFolder temp;
  TSingleInstance instance("{start}", temp.Root / "run");
  if (geteuid() == 0) {
    unsetenv("SUDO_UID");
    // The real drop, with nobody to drop to: the start fails instead of running as root.
    EXPECT_EQ(CheckInstances({"/bin/true"}, instance), TStartupOutcome::ExitFailure);
    EXPECT_FALSE(instance.IsFirst());
  }
  std::vector<std::string> asked;
  bool succeed = false;
  const TStartupHooks hooks{[](std::uint16_t& aLevel) { return aLevel = TUacUtils::cHighLevel, true; },
                            [&](const std::vector<std::string>& aArgv) { return asked = aArgv, succeed; },
                            {}};
  EXPECT_EQ(CheckInstances({"/opt/Update/KORVANT.Update", "-Started"}, instance, hooks), TStartupOutcome::ExitFailure);
  EXPECT_EQ(asked, (std::vector<std::string>{"/opt/Update/KORVANT.Update", "-Started", "-uacrestart"}));
  succeed = true;
  EXPECT_EQ(CheckInstances({"/opt/Update/KORVANT.Update"}, instance, hooks), TStartupOutcome::ExitSuccess);
  EXPECT_FALSE(instance.IsFirst());
  // The restarted process does not restart again.
  asked.clear();
  EXPECT_EQ(CheckInstances({"/opt/Update/KORVANT.Update", "-UACRESTART"}, instance, hooks), TStartupOutcome::Run);
  EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace korvant
