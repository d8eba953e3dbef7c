/*
 * Starts a program with the rights of the user who called sudo or pkexec, from a process running
 * as root. StartAsInvokingUser reads that user's id from the environment, collects groups,
 * environment and argument pointers in the parent, then forks; the child gives up root step by
 * step and executes the program. A pipe tells the parent whether it got that far.
 */
#include "update/client/UacUtils.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace korvant {

namespace {

// The whole text must be a number in range: "1000" passes, while "1000x", "-1", an empty text and
// an absent variable fail.
bool ParseId(const char* aText, unsigned& aId) {
  if (aText == nullptr || *aText == '\0') return false;
  const char* end = aText + std::strlen(aText);
  auto [ptr, ec] = std::from_chars(aText, end, aId);
  return ec == std::errc() && ptr == end;
}

extern "C" char** environ;

}  // namespace

bool TUacUtils::GetPrivilegeLevel(std::uint16_t& aLevel) {
  aLevel = geteuid() == 0 ? cHighLevel : cMediumLevel;
  return true;
}

bool TUacUtils::StartAsInvokingUser(const std::vector<std::string>& aArgv) {
  if (aArgv.empty() || aArgv[0].empty()) return false;
  unsigned uid = 0;
  if (!ParseId(std::getenv("SUDO_UID"), uid) && !ParseId(std::getenv("PKEXEC_UID"), uid)) return false;
  if (uid == 0) return false;  // the invoking user is root itself: nothing to drop to

  // Everything the child needs is looked up before the fork: after it only async-signal-safe
  // calls are allowed.
  std::vector<char> buffer(16384);
  // pw's strings point into buffer, so buffer must outlive the uses of pw_name and pw_dir below.
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return false;
  unsigned gid = pw.pw_gid;
  if (const char* sudoGid = std::getenv("SUDO_GID"); sudoGid != nullptr && !ParseId(sudoGid, gid)) return false;
  std::vector<gid_t> groups(64);
  int groupCount = static_cast<int>(groups.size());
  // When 64 entries are too few, the call fails and stores the needed count in groupCount, which
  // sizes the second try; on success groupCount is the number filled in.
  if (getgrouplist(pw.pw_name, gid, groups.data(), &groupCount) < 0) {
    groups.resize(static_cast<std::size_t>(groupCount));
    if (getgrouplist(pw.pw_name, gid, groups.data(), &groupCount) < 0) return false;
  }
  groups.resize(static_cast<std::size_t>(groupCount));

  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (entry.starts_with("HOME=") || entry.starts_with("XDG_RUNTIME_DIR=") || entry.starts_with("USER=") ||
        entry.starts_with("LOGNAME=") || entry.starts_with("SUDO_") || entry.starts_with("PKEXEC_UID="))
      continue;
    env.emplace_back(entry);
  }
  env.push_back(std::string("HOME=") + pw.pw_dir);
  env.push_back(std::string("USER=") + pw.pw_name);
  env.push_back(std::string("LOGNAME=") + pw.pw_name);
  env.push_back("XDG_RUNTIME_DIR=/run/user/" + std::to_string(uid));
  // Pointers are taken only once env is complete: a later push_back could move the strings and
  // leave envp pointing at freed memory. The same holds for args and argv.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = aArgv;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The child reports a failed step through the pipe; exec closes it, so an empty read means
  // the program runs.
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return false;
  }
  if (child == 0) {
    close(pipeFds[0]);
    int step = 0;
    auto fail = [&]() {
      [[maybe_unused]] ssize_t written = write(pipeFds[1], &step, sizeof step);
      _exit(127);
    };
    step = 1;
    // Groups go first and the uid last, because after setuid the process no longer has the right
    // to change its groups.
    if (setgroups(groups.size(), groups.data()) != 0) fail();
    step = 2;
    if (setgid(static_cast<gid_t>(gid)) != 0) fail();
    step = 3;
    if (setuid(static_cast<uid_t>(uid)) != 0) fail();
    step = 4;
    if (setuid(0) == 0 || geteuid() == 0) fail();  // root must be gone for good
    step = 5;
    // execve does not search PATH, so argv[0] has to be a path.
    execve(argv[0], argv.data(), envp.data());
    fail();
  }
  // The parent must close its own write end, or the read below would never see the end of the pipe
  // once the program runs.
  close(pipeFds[1]);
  int step = 0;
  ssize_t got;
  do {
    got = read(pipeFds[0], &step, sizeof step);
  } while (got < 0 && errno == EINTR);
  close(pipeFds[0]);
  if (got == 0) return true;
  int status = 0;
  waitpid(child, &status, 0);  // the child has ended: no zombie left behind
  return false;
}

}  // namespace korvant
