// Start of the design program as the engineer starts it, in a child process on the offscreen
// platform: catalogue load, the sample project, tag 0 with its column calculation, the first
// shown window. The child closes its window as soon as it is shown (KORVANT_QUIT_AFTER_SHOW),
// so the time is start to first shown window plus the close. Goal: under one second.

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

void BM_ProgramStartToFirstWindow(benchmark::State& state) {
  const std::filesystem::path project =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "design" / "data" / "column_headed_studs.kvl";
  std::string root = (std::filesystem::temp_directory_path() / "korvant-bench-start-XXXXXX").string();
  if (!mkdtemp(root.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) {
    const std::string entry = *variable;
    if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("XDG_", 0) != 0) variables.push_back(entry);
  }
  for (const char* extra : {"QT_QPA_PLATFORM=offscreen", "KORVANT_QUIT_AFTER_SHOW=1"}) variables.emplace_back(extra);
  for (const char* folder : {"XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_RUNTIME_DIR="}) variables.push_back(folder + root);
  std::vector<char*> envp;
  for (std::string& entry : variables) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = KORVANT_PLINTHOS_EXE;
  std::string file = project.string();
  char* argv[] = {program.data(), file.data(), nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) != 0) {
      state.SkipWithError("the program did not start");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program failed");
      break;
    }
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_ProgramStartToFirstWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
