// Runs a built program as a child process with its standard output and error caught in files,
// for the tests of the programs' command lines.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "UpdateTestSupport.h"

namespace korvant {

struct TProgramRun {
  int ExitCode = -1;  // -1: it did not end normally
  std::string Out;
  std::string Err;
};

// aArgv[0] is the program; the output files go to aOutputDir. A program that has not ended after
// 20 s is killed (a daemon that ran instead of answering).
inline TProgramRun RunProgram(const std::vector<std::string>& aArgv, const std::filesystem::path& aOutputDir) {
  const std::filesystem::path out = aOutputDir / "program.out", err = aOutputDir / "program.err";
  std::vector<char*> argv;
  for (const std::string& arg : aArgv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  TProgramRun run;
  if (rc != 0) return run;
  int status = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  pid_t ended = 0;
  while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      ::kill(pid, SIGKILL);
      ended = ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == pid && WIFEXITED(status)) run.ExitCode = WEXITSTATUS(status);
  run.Out = ReadAll(out);
  run.Err = ReadAll(err);
  return run;
}

// Runs aExe with aParams and expects it refused: exit code 2, nothing on standard output, and on
// the error stream a line naming the arguments from the first one on, then the usage line.
inline void ExpectRefused(const std::string& aExe, const std::vector<std::string>& aParams, const std::string& aProgram,
                          const std::string& aUsageLine, const std::filesystem::path& aOutputDir) {
  SCOPED_TRACE(aParams.empty() ? "none" : aParams[0] + " with " + std::to_string(aParams.size() - 1) + " more");
  std::vector<std::string> argv{aExe};
  argv.insert(argv.end(), aParams.begin(), aParams.end());
  const TProgramRun run = RunProgram(argv, aOutputDir);
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Out, "");
  const std::string first = aParams.empty() ? "" : aParams[0];
  EXPECT_EQ(run.Err.rfind(aProgram + ": unknown or incomplete arguments: \"" + first + "\"", 0), 0u) << run.Err;
  EXPECT_NE(run.Err.find("\n" + aUsageLine), std::string::npos) << run.Err;
}

// Every entry below aRoot, for "the program created nothing" checks.
inline std::vector<std::string> TreeBelow(const std::filesystem::path& aRoot) {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(aRoot))
    entries.push_back(entry.path().lexically_relative(aRoot).string());
  return entries;
}

}  // namespace korvant
