// The download manager against a real loopback server: engine downloads, a busy manager, the
// fallback from the direct download to the engine, the three cancel modes, and the resume file
// across a stop and a new manager.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "EngineTestSupport.h"
#include "persist/PersistFile.h"
#include "update/service/BitsWrapper.h"
#include "update/service/DownloadManager.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using enum TUpdateFileStatus;

// Drives a download manager through whole runs and watches its callbacks, the record list, the
// engine's jobs and the files on disk. Records go into the server and the shared list, then
// Download hands them to the transfer engine or, in foreground, first to the direct download. The
// outcome comes back as an event on the loop, so a test must run that loop before it can see a
// done or error count. A stop for shutdown leaves a resume file naming the engine job, from which
// another manager continues; a cancel by the user discards the job.
class DownloadManagerFixture : public EngineFixture {
 protected:
  // The manager works on this same list, not on a copy: records added after construction are
  // downloaded and get their status here. List and loop are declared before the manager, so they
  // outlive it.
  DownloadManagerFixture() {
    manager = std::make_unique<TDownloadManager>(files, &loop);
    Bind(*manager);
  }
  // The handlers belong to one manager object, so every newly built manager has to be bound again
  // before it starts, or its outcome goes unseen.
  void Bind(TDownloadManager& aManager) {
    aManager.SetOnDone([this](IDownloadManager&) { ++done; });
    aManager.SetOnError([this](TUpdateError aError, const std::string& aInfo) {
      std::lock_guard lock(errorLock);
      errors.emplace_back(aError, aInfo);
    });
  }
  // The default status marks the file as needing an update, which makes the manager fetch it. A
  // record passed as complete stays in the list but is left out of the run.
  void AddRecord(const std::string& aName, TServedFile aServed, TUpdateFileStatus aStatus = fsCheck_NeedsUpdate) {
    server.Add(aName, std::move(aServed));
    files.push_back(TUpdateFile::Create(server.Url(aName), (temp.Root / "App" / aName).string(),
                                        Download(aName).string(), aStatus));
  }
  // True after either outcome. The counts are not reset by a new run, so a test with several
  // rounds must clear them itself.
  bool Ended() {
    std::lock_guard lock(errorLock);
    return done > 0 || !errors.empty();
  }
  std::vector<std::pair<TUpdateError, std::string>> Errors() {
    std::lock_guard lock(errorLock);
    return errors;
  }
  // Asks the engine directly, past the manager, so a test can tell whether a job really exists or
  // has gone.
  static std::vector<TGUID> EngineJobs() {
    return TTransferEngine::Open(TTransferEngine::DefaultStoreDir())->EnumJobs();
  }
  // The delay between chunks stretches the transfer, giving a test time to look at it or stop it
  // halfway.
  static TServedFile SlowFile(const std::string& aBody) {
    TServedFile slow{aBody, TServedFault::Slow, 200, "\"slow\""};
    slow.ChunkDelay = std::chrono::milliseconds(10);
    return slow;
  }

  // The events arrive on the service's loop, run here by the test.
  bool RunUntilEnded() { return loop.RunUntil([&] { return Ended(); }, std::chrono::seconds(120)); }

  TServiceEventLoop loop;
  TUpdateFileList files;
  std::unique_ptr<TDownloadManager> manager;
  std::atomic<int> done{0};
  std::mutex errorLock;
  std::vector<std::pair<TUpdateError, std::string>> errors;
};

// The second Download comes while the first is under way and differs in size, type and name, so
// any effect it had would show in the job type or in the number of engine jobs.
TEST_F(DownloadManagerFixture, AnEngineDownloadTakesItsRecordsBackAndIgnoresASecondStart) {
  const std::string body = EngineBody(2 << 20, 1);
  AddRecord("slow.bin", SlowFile(body));
  AddRecord("kept.bin", {"x"}, fsDownload_Complete);
  manager->Download(body.size(), TJobType::jtDownload, "Download", "");
  ASSERT_TRUE(manager->Busy());
  // Waits for the first bytes, so the totals below are read from a transfer that is really
  // running.
  ASSERT_TRUE(WaitUntil([&] { return manager->BytesDone() > 0; }));
  EXPECT_EQ(manager->FilesTotal(), 1);
  EXPECT_EQ(manager->BytesTotal(), static_cast<std::int64_t>(body.size()));

  manager->Download(1, TJobType::jtFileCheck, "FileCheck", "");  // busy: nothing happens
  EXPECT_EQ(manager->JobType(), TJobType::jtDownload);
  EXPECT_EQ(EngineJobs().size(), 1u);

  ASSERT_TRUE(RunUntilEnded());
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(Errors().empty());
  EXPECT_FALSE(manager->Busy());
  EXPECT_EQ(files[0].Status, fsDownload_Complete);
  EXPECT_EQ(files[1].Status, fsDownload_Complete);
  // Compared inside EXPECT_TRUE: on a mismatch EXPECT_EQ would print both bodies, 2 MiB each.
  EXPECT_TRUE(ReadAll(Download("slow.bin")) == body);
  const std::string log = ServiceLog();
  EXPECT_NE(log.find("\tDownload " + std::string(50, '-')), std::string::npos);
  EXPECT_NE(log.find("\tForeground = False"), std::string::npos);
  EXPECT_NE(log.find("\tThread terminated: ueNone"), std::string::npos);
}

TEST_F(DownloadManagerFixture, AFailedDirectDownloadGoesOnWithTheEngine) {
  struct TCase {
    TServedFile Served;
    TUpdateError Error;  // ueNone: the engine gets the file
  };
  // In the first case HEAD fails but GET works: the direct download gives up and the engine still
  // gets the file. In the second both requests fail, so the engine fails too and its error is the
  // outcome.
  const TCase cases[] = {{{"engine only", TServedFault::HeadStatus, 404}, TUpdateError::ueNone},
                         {{"x", TServedFault::Status, 404}, TUpdateError::ueNotFound}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Error));
    files.clear();
    // Without this reset the second round would find done at 1 from the first, and RunUntilEnded
    // would return before anything was downloaded.
    done = 0;
    errors.clear();
    manager = std::make_unique<TDownloadManager>(files, &loop);
    Bind(*manager);
    AddRecord("f.bin", c.Served);
    // Foreground selects the direct download as the first attempt; without it the engine is used
    // from the start.
    manager->SetForeground(true);
    manager->Download(0, TJobType::jtMetaManifest, "MetaManifest", "");
    ASSERT_TRUE(RunUntilEnded());
    loop.RunUntil([] { return false; }, std::chrono::milliseconds(100));  // no second event follows
    const std::string log = ServiceLog();
    EXPECT_NE(log.find("\tDirect Download failed"), std::string::npos);
    if (c.Error == TUpdateError::ueNone) {
      EXPECT_EQ(done, 1);
      EXPECT_TRUE(Errors().empty());
      EXPECT_EQ(files[0].Status, fsDownload_Complete);
      EXPECT_EQ(ReadAll(Download("f.bin")), "engine only");
    } else {
      EXPECT_EQ(done, 0);
      // One error although two attempts failed: the direct failure goes to the log and is not
      // reported by itself. The assertion also guards the index accesses below.
      ASSERT_EQ(Errors().size(), 1u);
      EXPECT_EQ(Errors()[0].first, TUpdateError::ueNotFound);
      EXPECT_NE(Errors()[0].second.find("LocalName: " + Download("f.bin").string()), std::string::npos);
      EXPECT_EQ(files[0].Status, fsDownload_Error);
      EXPECT_FALSE(fs::exists(Download("f.bin")));
    }
  }
}

// Two managers stand for two runs of the service. The first stops midway, and the second starts
// with an empty list and must get its record back from the stored job.
TEST_F(DownloadManagerFixture, AStopDuringAnEngineDownloadIsResumedByTheNextManager) {
  const std::string body = EngineBody(4 << 20, 2);
  AddRecord("big.bin", SlowFile(body));
  manager->Download(body.size(), TJobType::jtDownload, "Download", "");
  // Stops after at least 262144 of 4194304 bytes, a sixteenth of the file, so there is a partial
  // file worth continuing.
  ASSERT_TRUE(WaitUntil([&] { return SizeOf(Part(Download("big.bin"))) >= 256 * 1024; }));

  manager->Cancel_Shutdown();
  manager.reset();
  // The service process ends here; with it the engine stops.
  ASSERT_TRUE(WaitUntil([] { return !TTransferEngine::IsOpen(TTransferEngine::DefaultStoreDir()); }));
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(fs::exists(Download("big.bin")));
  // Indented, the GUID in registry form.
  const std::string resume = ReadAll(TDownloadManager::ResumeFileName());
  EXPECT_NE(resume.find("\n"), std::string::npos) << resume;
  EXPECT_NE(resume.find("\"Guid\""), std::string::npos) << resume;

  // Declared before the manager that fills it, so it is destroyed after it.
  TUpdateFileList later;
  TDownloadManager next(later, &loop);
  Bind(next);
  bool previous = false;
  bool resumed = false;
  next.ResumePreviousDownload(previous, resumed);
  EXPECT_TRUE(previous);
  EXPECT_TRUE(resumed);
  // The resume file is used up as soon as the job is taken over, not when the download ends.
  EXPECT_FALSE(fs::exists(TDownloadManager::ResumeFileName()));
  ASSERT_TRUE(RunUntilEnded());
  EXPECT_EQ(done, 1);
  // A Range header shows that the engine asked for part of the file instead of fetching it plainly
  // from the start.
  EXPECT_EQ(server.LastRange().rfind("bytes=", 0), 0u);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].Status, fsDownload_Complete);
  EXPECT_EQ(later[0].TempFile, Download("big.bin").string());
  EXPECT_TRUE(ReadAll(Download("big.bin")) == body);
}

// The three files are in three states when the stop comes: finished, in progress and not yet
// begun. The slow second file holds the run at that point, and the leftover third file makes the
// cleanup visible.
TEST_F(DownloadManagerFixture, AStopDuringADirectDownloadKeepsFinishedFiles) {
  AddRecord("first.bin", {"finished"});
  AddRecord("second.bin", SlowFile(EngineBody(1 << 20, 3)));
  AddRecord("third.bin", {"never fetched"});
  std::ofstream(Download("third.bin")) << "an unfinished file of an earlier run";
  manager->SetForeground(true);
  manager->Download(0, TJobType::jtDownload, "Download", "");
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Download("first.bin")); }));

  manager->Cancel_Shutdown();
  // The detached thread stops after the file in progress and removes the unfinished ones.
  ASSERT_TRUE(WaitUntil([&] { return !fs::exists(Download("third.bin")); }));
  EXPECT_EQ(ReadAll(Download("first.bin")), "finished");
  // A direct download has no engine job, so there is nothing for a later manager to take over.
  EXPECT_FALSE(fs::exists(TDownloadManager::ResumeFileName()));
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(Errors().empty());
}

// The manager is idle with its counter at zero as soon as the call returns. The engine drops the
// job and its partial file in its own time, so those two are waited for.
TEST_F(DownloadManagerFixture, CancelByTheUserDiscardsTheEngineJob) {
  AddRecord("big.bin", SlowFile(EngineBody(4 << 20, 4)));
  manager->Download(0, TJobType::jtDownload, "Download", "");
  ASSERT_TRUE(WaitUntil([&] { return SizeOf(Part(Download("big.bin"))) > 0; }));
  manager->Cancel_User();
  EXPECT_FALSE(manager->Busy());
  EXPECT_EQ(manager->BytesDone(), 0);
  ASSERT_TRUE(WaitUntil([&] { return EngineJobs().empty(); }));
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(Part(Download("big.bin"))); }));
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DownloadManagerFixture, AResumeFileWithAVanishedOrExpiredJobResumesNothing) {
  // Writes the resume file by hand with nothing set but the GUID, which is enough for the manager
  // to look the job up.
  const auto writeResume = [](const TGUID& aGuid) {
    TBitsJob job;
    job.Guid = aGuid;
    SaveBytesToFileAtomic(TDownloadManager::ResumeFileName(), job.SaveToJson());
  };
  // Both start as true, so the manager has to clear them itself; leaving them untouched would fail
  // the test.
  bool previous = true;
  bool resumed = true;
  {
    SCOPED_TRACE("vanished");
    // A well-formed GUID for which the engine holds no job. The manager then reports no previous
    // download and still removes the file.
    writeResume(*TGUID::FromString("{11111111-2222-3333-4444-555555555555}"));
    manager->ResumePreviousDownload(previous, resumed);
    EXPECT_FALSE(previous);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(fs::exists(TDownloadManager::ResumeFileName()));
    EXPECT_FALSE(manager->Busy());
  }
  {
    SCOPED_TRACE("created 37 hours ago");
    TManualClock clock;
    server.Add("old.bin", {"transferred long ago"});
    TGUID guid;
    {
      auto bits = std::make_shared<TBITSManager>();
      IBITSJob job = bits->CreateJob("old");
      ASSERT_TRUE(job->AddFile(server.Url("old.bin"), Download("old.bin").string()));
      ASSERT_TRUE(job->Resume());
      // Waits until all bytes are there but does not complete the job, so it stays in the engine
      // as a finished transfer nobody has collected.
      ASSERT_TRUE(WaitUntil([&] {
        BG_JOB_STATE state{};
        return job->GetState(state) && state == BG_JOB_STATE::BG_JOB_STATE_TRANSFERRED;
      }));
      // The GUID is all that leaves this block. The job's handles are released here, and the
      // manager must find the job again through the engine.
      guid = job->GetJob();
    }
    writeResume(guid);
    // 37 * 3600 = 133200 seconds pass between creating the job and trying to resume it, which is
    // beyond the age the manager accepts.
    clock.Advance(37 * 3600);
    manager->ResumePreviousDownload(previous, resumed);
    // A job was found but is not continued, hence true and false. It is gone from the engine
    // afterwards, yet its file stands under the final name: an expired job that had finished is
    // not thrown away.
    EXPECT_TRUE(previous);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(TDownloadManager::JobExists(guid));
    EXPECT_EQ(ReadAll(Download("old.bin")), "transferred long ago");
  }
}

}  // namespace
}  // namespace korvant
