// The built update client as a child process (tests and benchmarks): its own runtime and
// machine folders below a root, standard output read line by line. Under root the child runs
// as nobody, because the client refuses to run as root.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/NobodyUser.h"

namespace korvant {

// Makes aRoot usable by the child's user.
inline void PrepareClientRoot(const std::filesystem::path& aRoot) {
  std::filesystem::create_directories(aRoot / "run-user");
  std::filesystem::permissions(aRoot / "run-user", std::filesystem::perms::owner_all);
  if (geteuid() != 0) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(aRoot))
    if (lchown(entry.path().c_str(), cNobody, cNobody) != 0) return;
  if (chown(aRoot.c_str(), cNobody, cNobody) != 0) return;
}

// Changes to the child's start beyond the usual.
struct TClientProcessExtras {
  // "NAME=value" sets a variable, "NAME" alone removes it (after the usual ones are set).
  std::vector<std::string> Environment;
  // The error stream goes where standard output goes, so that its lines are read as well.
  bool MergeErrors = false;
  // Under root the child stays root (the client's own refusal of root is what is tested).
  bool KeepRoot = false;
};

class TClientProcess {
 public:
  // aPlatform is Qt's platform of the child ("xcb" needs an X server that admits every user).
  TClientProcess(const std::string& aExe, const std::filesystem::path& aRoot, const std::vector<std::string>& aParams,
                 const char* aPlatform = "offscreen", const TClientProcessExtras& aExtras = {}) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    std::vector<std::string> args{aExe};
    args.insert(args.end(), aParams.begin(), aParams.end());
    const std::string runtime = (aRoot / "run-user").string();
    const std::string machine = aRoot.string();
    fPid = fork();
    if (fPid == 0) {
      dup2(out[1], STDOUT_FILENO);
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      setenv("KORVANT_MACHINE_ROOT", machine.c_str(), 1);
      setenv("HOME", machine.c_str(), 1);
      setenv("QT_QPA_PLATFORM", aPlatform, 1);
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      unsetenv("SUDO_UID");
      unsetenv("PKEXEC_UID");
      for (const std::string& change : aExtras.Environment) {
        const std::size_t equals = change.find('=');
        if (equals == std::string::npos) unsetenv(change.c_str());
        else setenv(change.substr(0, equals).c_str(), change.substr(equals + 1).c_str(), 1);
      }
      if (aExtras.MergeErrors) dup2(out[1], STDERR_FILENO);
      if (geteuid() == 0 && !aExtras.KeepRoot && (setgid(cNobody) != 0 || setuid(cNobody) != 0)) _exit(126);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    fOut = out[0];
  }
  ~TClientProcess() {
    if (fPid > 0 && !fEnded) {
      kill(fPid, SIGKILL);
      waitpid(fPid, nullptr, 0);
    }
    if (fOut >= 0) close(fOut);
  }
  TClientProcess(const TClientProcess&) = delete;
  TClientProcess& operator=(const TClientProcess&) = delete;

  // Reads standard output until a line equal to aLine arrives; false after aLimit or at its end.
  bool WaitForLine(const std::string& aLine, std::chrono::milliseconds aLimit) {
    const auto end = std::chrono::steady_clock::now() + aLimit;
    for (;;) {
      for (std::size_t nl; (nl = fBuffer.find('\n')) != std::string::npos;) {
        const std::string line = fBuffer.substr(0, nl);
        fBuffer.erase(0, nl + 1);
        fLines.push_back(line);
        if (line == aLine) return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{fOut, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[512];
      const ssize_t got = read(fOut, chunk, sizeof chunk);
      if (got <= 0) return false;
      fBuffer.append(chunk, static_cast<std::size_t>(got));
    }
  }
  // The exit code, or -1 when it did not end within aLimit (or ended by a signal).
  int WaitForExit(std::chrono::milliseconds aLimit) {
    const auto end = std::chrono::steady_clock::now() + aLimit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(fPid, &status, WNOHANG) == fPid) {
        fEnded = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(2000);
    }
    return -1;
  }
  void Terminate() {
    if (fPid > 0 && !fEnded) kill(fPid, SIGTERM);
    WaitForExit(std::chrono::seconds(5));
  }
  const std::vector<std::string>& Lines() const { return fLines; }

 private:
  pid_t fPid = -1;
  int fOut = -1;
  bool fEnded = false;
  std::string fBuffer;
  std::vector<std::string> fLines;
};

}  // namespace korvant
