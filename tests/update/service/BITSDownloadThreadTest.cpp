// The engine download threads against a real loopback server: one job for the marked records,
// a job left behind and already done, 404 with the file's names, folders that cannot be made,
// priority changes, cancelling, and the time limit of file-check jobs on a fake clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineTestSupport.h"
#include "update/service/BITSDownloadThread.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using enum TUpdateFileStatus;

class BITSThreadFixture : public EngineFixture {
 protected:
  void AddRecord(TDownloadThread& aThread, const std::string& aName, TServedFile aServed,
                 TUpdateFileStatus aStatus = fsDownload_Active) {
    server.Add(aName, std::move(aServed));
    aThread.Files().push_back(TUpdateFile::Create(server.Url(aName), (temp.Root / "App" / aName).string(),
                                                  Download(aName).string(), aStatus));
  }
  static void Run(TDownloadThread& aThread) {
    aThread.Start();
    aThread.WaitFor();
  }
  std::vector<TGUID> Jobs() const { return TTransferEngine::Open(TTransferEngine::DefaultStoreDir())->EnumJobs(); }
  static BG_JOB_PRIORITY PriorityOf(const TGUID& aJob) {
    BG_JOB_PRIORITY priority{};
    TTransferEngine::Open(TTransferEngine::DefaultStoreDir())->GetPriority(aJob, priority);
    return priority;
  }
};

TEST_F(BITSThreadFixture, OneJobFetchesTheMarkedRecords) {
  const std::string a = EngineBody(250000, 1);
  const std::string b = EngineBody(5, 2);
  TBITSDownloadThread_New thread("Download", "");
  AddRecord(thread, "a.bin", {a});
  AddRecord(thread, "done.bin", {"never"}, fsDownload_Complete);
  AddRecord(thread, "b.bin", {b});
  thread.JobType = TJobType::jtDownload;
  Run(thread);

  EXPECT_EQ(thread.ErrorType(), TUpdateError::ueNone);
  EXPECT_EQ(thread.Files()[0].Status, fsDownload_Complete);
  EXPECT_EQ(thread.Files()[1].Status, fsDownload_Complete);
  EXPECT_EQ(thread.Files()[2].Status, fsDownload_Complete);
  EXPECT_EQ(ReadAll(Download("a.bin")), a);
  EXPECT_EQ(ReadAll(Download("b.bin")), b);
  EXPECT_FALSE(fs::exists(Download("done.bin")));
  EXPECT_FALSE(thread.JobGUID().IsEmpty());
  EXPECT_TRUE(Jobs().empty());  // completed at the engine
  const std::string log = ServiceLog();
  EXPECT_NE(log.find("\tBITS job created"), std::string::npos);
  EXPECT_NE(log.find("\tBG_JOB_PROXY_USAGE_AUTODETECT"), std::string::npos);
  EXPECT_NE(log.find("\tAll jobs done"), std::string::npos);
}

TEST_F(BITSThreadFixture, RunsThatEndWithoutAJobOrInError) {
  {
    SCOPED_TRACE("no active record: no job");
    TBITSDownloadThread_New thread("Download", "");
    AddRecord(thread, "x.bin", {"x"}, fsDownload_Complete);
    Run(thread);
    EXPECT_EQ(thread.ErrorType(), TUpdateError::ueNone);
    EXPECT_TRUE(thread.JobGUID().IsEmpty());
    EXPECT_TRUE(Jobs().empty());
  }
  {
    SCOPED_TRACE("404 names the file");
    TBITSDownloadThread_New thread("Download", "");
    AddRecord(thread, "good.bin", {"fine"});
    AddRecord(thread, "gone.bin", {"x", TServedFault::Status, 404});
    Run(thread);
    EXPECT_EQ(thread.ErrorType(), TUpdateError::ueNotFound);
    // The URL as sent, with the cache-busting query of the product's configuration.
    const std::string info = thread.ErrorInfo();
    EXPECT_EQ(info.rfind("RemoteName: " + server.Url("gone.bin") + "?", 0), 0u) << info;
    EXPECT_TRUE(info.ends_with("\r\nLocalName: " + Download("gone.bin").string())) << info;
    EXPECT_EQ(thread.Files()[1].Status, fsDownload_Error);
    EXPECT_FALSE(fs::exists(Download("gone.bin")));
    EXPECT_FALSE(fs::exists(Part(Download("good.bin"))));
    EXPECT_TRUE(Jobs().empty());  // cancelled
  }
  {
    SCOPED_TRACE("no folder can be made: the empty job cannot run");
    const fs::path blocker = temp.Root / "blocker";
    std::ofstream(blocker) << "x";
    TBITSDownloadThread_New thread("Download", "");
    thread.Files().push_back(
        TUpdateFile::Create(server.Url("x.bin"), "", (blocker / "x.bin").string(), fsDownload_Active));
    Run(thread);
    EXPECT_EQ(thread.ErrorType(), TUpdateError::ueExceptionInThread);
    EXPECT_EQ(thread.Files()[0].Status, fsDownload_Error);
    EXPECT_NE(ServiceLog().find("\tError ForceDirectories: " + blocker.string()), std::string::npos);
  }
}

TEST_F(BITSThreadFixture, AResumedJobThatIsDoneEndsAtOnce) {
  const std::string body = EngineBody(1234, 3);
  server.Add("r.bin", {body});
  TGUID guid;
  {
    auto manager = std::make_shared<TBITSManager>();
    IBITSJob job = manager->CreateJob("left behind");
    ASSERT_TRUE(job->AddFile(server.Url("r.bin"), Download("r.bin").string()));
    ASSERT_TRUE(job->Resume());
    ASSERT_TRUE(WaitUntil([&] {
      BG_JOB_STATE state{};
      return job->GetState(state) && state == BG_JOB_STATE::BG_JOB_STATE_TRANSFERRED;
    }));
    guid = job->GetJob();
  }
  TBITSDownloadThread_Resumed thread(guid);
  Run(thread);
  EXPECT_EQ(thread.ErrorType(), TUpdateError::ueNone) << ServiceLog();
  ASSERT_EQ(thread.Files().size(), 1u);
  EXPECT_EQ(thread.Files()[0].RemoteURL, server.Url("r.bin"));
  EXPECT_EQ(thread.Files()[0].TempFile, Download("r.bin").string());
  EXPECT_EQ(thread.Files()[0].Status, fsDownload_Complete);
  EXPECT_EQ(ReadAll(Download("r.bin")), body);

  TBITSDownloadThread_Resumed vanished(guid);
  Run(vanished);
  EXPECT_EQ(vanished.ErrorType(), TUpdateError::ueExceptionInThread);
}

TEST_F(BITSThreadFixture, ForegroundChangesThePriorityAndCancelDiscardsTheJob) {
  TServedFile slow{EngineBody(4 << 20), TServedFault::Slow, 200, "\"s\""};
  slow.ChunkDelay = std::chrono::milliseconds(20);
  auto thread = std::make_shared<TBITSDownloadThread_New>("Download", "");
  AddRecord(*thread, "slow.bin", slow);
  thread->Start();
  ASSERT_TRUE(WaitUntil([&] { return SizeOf(Part(Download("slow.bin"))) > 0; }));
  const TGUID guid = thread->JobGUID();
  EXPECT_EQ(PriorityOf(guid), BG_JOB_PRIORITY::BG_JOB_PRIORITY_NORMAL);
  thread->Foreground = true;
  EXPECT_TRUE(WaitUntil([&] { return PriorityOf(guid) == BG_JOB_PRIORITY::BG_JOB_PRIORITY_FOREGROUND; }));

  thread->Canceled = true;
  thread->WaitFor();
  EXPECT_TRUE(Jobs().empty());
  EXPECT_FALSE(fs::exists(Part(Download("slow.bin"))));
  EXPECT_FALSE(fs::exists(Download("slow.bin")));
  EXPECT_EQ(thread->Files()[0].Status, fsDownload_Active);
}

TEST_F(BITSThreadFixture, OnlyFileCheckJobsWithoutAByteTimeOut) {
  for (const TJobType type : {TJobType::jtFileCheck, TJobType::jtDownload, TJobType::jtMetaManifest}) {
    SCOPED_TRACE(static_cast<int>(type));
    TManualClock clock;
    TBITSDownloadThread_New thread("FileCheck", "");
    AddRecord(thread, "stall.bin", {"x", TServedFault::StallFirst});
    thread.JobType = type;
    thread.Start();
    // The job runs (and its start time is taken) once the server is asked.
    const int asked = server.Requests();
    ASSERT_TRUE(WaitUntil([&] { return server.Requests() > asked; }));
    clock.Advance(181);
    if (type == TJobType::jtFileCheck) {
      thread.WaitFor();
      EXPECT_EQ(thread.ErrorType(), TUpdateError::ueNoInternetConnection);
      EXPECT_EQ(thread.ErrorInfo(), "Timeout after 180 seconds");
      EXPECT_EQ(thread.Files()[0].Status, fsDownload_Error);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));  // several rounds of the loop
      EXPECT_FALSE(thread.Finished());
      thread.Canceled = true;
      thread.WaitFor();
      EXPECT_EQ(thread.ErrorType(), TUpdateError::ueNone);
    }
    EXPECT_TRUE(Jobs().empty());
  }
}

}  // namespace
}  // namespace korvant
