// A process that runs the transfer engine is killed with SIGKILL in the middle of a file: only
// the temporary file is left, and the next process continues the job with Range to a file
// equal to the served one.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "EngineTestSupport.h"
#include "update/service/BitsWrapper.h"

extern char** environ;

namespace korvant {
namespace {

namespace fs = std::filesystem;

const char* const cChildStore = "KORVANT_ENGINE_CHILD_STORE";
const char* const cChildUrl = "KORVANT_ENGINE_CHILD_URL";
const char* const cChildLocal = "KORVANT_ENGINE_CHILD_LOCAL";

// The child's side: starts the job, notes its GUID and transfers until it is killed.
TEST(EngineChildProcess, DISABLED_TransfersUntilKilled) {
  const char* store = std::getenv(cChildStore);
  if (store == nullptr) GTEST_SKIP() << "run by EngineKill only";
  auto manager = std::make_shared<TBITSManager>(store);
  IBITSJob job = manager->CreateJob("killed");
  ASSERT_TRUE(job->AddFile(std::getenv(cChildUrl), std::getenv(cChildLocal)));
  ASSERT_TRUE(job->Resume());
  std::ofstream(fs::path(store).parent_path() / "child.guid") << job->GetJob().ToString();
  std::this_thread::sleep_for(std::chrono::seconds(120));
}

TEST_F(EngineFixture, AKilledProcessLeavesOnlyThePartAndTheNextOneFinishesTheFile) {
  const std::string body = EngineBody(8 << 20, 9);
  TServedFile slow{body, TServedFault::Slow, 200, "\"killed\""};
  slow.ChunkDelay = std::chrono::milliseconds(10);
  server.Add("k.bin", slow);
  const fs::path store = temp.Root / "ChildJobs";
  const fs::path local = Download("k.bin");

  const std::string exe = fs::read_symlink("/proc/self/exe").string();
  std::vector<std::string> env;
  // The child runs one named test: a shard of ours would hand it to another shard and run nothing.
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string_view(*e).rfind("GTEST_", 0) != 0) env.emplace_back(*e);
  env.push_back(std::string(cChildStore) + "=" + store.string());
  env.push_back(std::string(cChildUrl) + "=" + server.Url("k.bin"));
  env.push_back(std::string(cChildLocal) + "=" + local.string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string filter = "--gtest_filter=EngineChildProcess.DISABLED_TransfersUntilKilled";
  std::string disabled = "--gtest_also_run_disabled_tests";
  std::string exeArg = exe;
  char* argv[] = {exeArg.data(), filter.data(), disabled.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);

  const bool started = WaitUntil([&] { return SizeOf(Part(local)) >= 512 * 1024; }, std::chrono::seconds(60));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(started);
  ASSERT_TRUE(WIFSIGNALED(status));

  EXPECT_FALSE(fs::exists(local));
  EXPECT_LT(SizeOf(Part(local)), body.size());
  const auto guid = TGUID::FromString(ReadAll(store.parent_path() / "child.guid"));
  ASSERT_TRUE(guid.has_value());

  auto manager = std::make_shared<TBITSManager>(store.string());
  IBITSJob job = manager->GetJob(*guid);
  ASSERT_NE(job, nullptr);
  ASSERT_TRUE(WaitUntil([&] {
    BG_JOB_STATE state{};
    return job->GetState(state) && state == BG_JOB_STATE::BG_JOB_STATE_TRANSFERRED;
  }));
  EXPECT_EQ(server.LastRange().rfind("bytes=", 0), 0u);
  EXPECT_EQ(server.LastIfRange(), "\"killed\"");
  ASSERT_TRUE(job->Complete());
  EXPECT_TRUE(ReadAll(local) == body);
}

}  // namespace
}  // namespace korvant
