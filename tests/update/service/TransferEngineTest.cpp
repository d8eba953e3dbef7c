// The transfer engine and its wrapper classes against a real loopback server: temporary names
// until Complete, Range resume after a drop and after a restart, errors of the server and the
// transport, refused URLs, the wrapper's results and the subscriber's sums.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <utility>

#include "EngineTestSupport.h"
#include "update/service/BitsWrapper.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using enum BG_JOB_STATE;

class TransferEngineFixture : public EngineFixture {
 protected:
  IBITSJob NewJob(const std::vector<std::pair<std::string, TServedFile>>& aFiles) {
    IBITSJob job = manager->CreateJob("test job");
    TBITSFileList list;
    for (const auto& [name, served] : aFiles) {
      server.Add(name, served);
      list.AddFile(server.Url(name), Download(name).string());
    }
    EXPECT_TRUE(job->AddFiles(list));
    return job;
  }
  static BG_JOB_STATE StateOf(const IBITSJob& aJob) {
    BG_JOB_STATE state{};
    aJob->GetState(state);
    return state;
  }
  static bool WaitForState(const IBITSJob& aJob, BG_JOB_STATE aState) {
    return WaitUntil([&] { return StateOf(aJob) == aState; });
  }

  IBITSManager manager = std::make_shared<TBITSManager>();
};

TEST_F(TransferEngineFixture, FilesKeepTheirTemporaryNamesUntilTheJobIsCompleted) {
  const std::string a = EngineBody(300000, 1);
  const std::string b = EngineBody(10, 2);
  IBITSJob job = NewJob({{"a.bin", {a}}, {"sub/b.bin", {b}}});
  TBITSsubscriber subscriber(manager);
  std::atomic<int> transferred{0};
  subscriber.OnJobTransferred = [&](const IBITSJob&) { ++transferred; };
  EXPECT_EQ(subscriber.Subscribe(job, BG_NOTIFY_JOB_TRANSFERRED | BG_NOTIFY_JOB_ERROR),
            TBITSSubscriberResults{TBITSSubscriberResult::srSuccess});
  ASSERT_TRUE(job->Resume());
  ASSERT_TRUE(WaitForState(job, BG_JOB_STATE_TRANSFERRED));
  ASSERT_TRUE(WaitUntil([&] { return transferred == 1; }));

  EXPECT_FALSE(fs::exists(Download("a.bin")));
  EXPECT_EQ(ReadAll(Part(Download("a.bin"))), a);
  EXPECT_EQ(subscriber.GetBytesDownloaded(), 300010);
  EXPECT_EQ(subscriber.GetTotalBytes(), 300010);
  EXPECT_EQ(subscriber.GetCompletedFileCount(), 2u);
  EXPECT_TRUE(subscriber.AllFilesDone());

  EXPECT_TRUE(job->Complete());
  EXPECT_EQ(ReadAll(Download("a.bin")), a);
  EXPECT_EQ(ReadAll(Download("sub/b.bin")), b);
  EXPECT_FALSE(fs::exists(Part(Download("a.bin"))));
  EXPECT_EQ(manager->GetJob(job->GetJob()), nullptr);
  EXPECT_EQ(manager->GetLastResult(), BG_E_NOT_FOUND);
  // The job's record is gone with it; the store is the service's alone.
  EXPECT_TRUE(fs::is_empty(TTransferEngine::DefaultStoreDir()));
  EXPECT_EQ(fs::status(TTransferEngine::DefaultStoreDir()).permissions(), fs::perms::owner_all);
}

TEST_F(TransferEngineFixture, ADroppedTransferContinuesWithRangeAfterTheRetryDelay) {
  TManualClock clock;
  const std::string body = EngineBody(200000, 3);
  IBITSJob job = NewJob({{"f.bin", {body, TServedFault::DropMidBody, 200, "\"v1\""}}});
  ASSERT_TRUE(job->SetMinimumRetryDelay(600));
  ASSERT_TRUE(job->Resume());
  ASSERT_TRUE(WaitForState(job, BG_JOB_STATE_TRANSIENT_ERROR));
  // Half the body is kept; nothing carries the final name.
  EXPECT_EQ(SizeOf(Part(Download("f.bin"))), 100000u);
  EXPECT_FALSE(fs::exists(Download("f.bin")));

  server.Add("f.bin", {body, TServedFault::None, 200, "\"v1\""});
  clock.Advance(601);
  ASSERT_TRUE(WaitForState(job, BG_JOB_STATE_TRANSFERRED));
  EXPECT_EQ(server.LastRange(), "bytes=100000-");
  EXPECT_EQ(server.LastIfRange(), "\"v1\"");
  ASSERT_TRUE(job->Complete());
  EXPECT_EQ(ReadAll(Download("f.bin")), body);
}

TEST_F(TransferEngineFixture, AFileChangedOnTheServerStartsAgainFromZero) {
  TManualClock clock;
  IBITSJob job = NewJob({{"f.bin", {EngineBody(200000, 4), TServedFault::DropMidBody, 200, "\"v1\""}}});
  ASSERT_TRUE(job->SetMinimumRetryDelay(600));
  ASSERT_TRUE(job->Resume());
  ASSERT_TRUE(WaitForState(job, BG_JOB_STATE_TRANSIENT_ERROR));

  const std::string changed = EngineBody(150000, 5);
  server.Add("f.bin", {changed, TServedFault::None, 200, "\"v2\""});
  clock.Advance(601);
  ASSERT_TRUE(WaitForState(job, BG_JOB_STATE_TRANSFERRED));
  EXPECT_EQ(server.LastIfRange(), "\"v1\"");
  ASSERT_TRUE(job->Complete());
  EXPECT_EQ(ReadAll(Download("f.bin")), changed);
}

TEST_F(TransferEngineFixture, ARestartedEngineContinuesTheJobFromItsRecord) {
  const std::string body = EngineBody(4 << 20, 6);
  TServedFile slow{body, TServedFault::Slow, 200, "\"big\""};
  slow.ChunkDelay = std::chrono::milliseconds(10);
  IBITSJob job = NewJob({{"big.bin", slow}});
  const TGUID guid = job->GetJob();
  ASSERT_TRUE(job->Resume());
  ASSERT_TRUE(WaitUntil([&] { return SizeOf(Part(Download("big.bin"))) >= 256 * 1024; }));

  // The last holder lets go: the engine stops as with a stopped service.
  job.reset();
  manager.reset();
  const std::uint64_t kept = SizeOf(Part(Download("big.bin")));
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, body.size());
  EXPECT_FALSE(fs::exists(Download("big.bin")));

  manager = std::make_shared<TBITSManager>();
  job = manager->GetJob(guid);
  ASSERT_NE(job, nullptr);
  ASSERT_TRUE(WaitForState(job, BG_JOB_STATE_TRANSFERRED));
  EXPECT_NE(server.LastRange(), "");
  ASSERT_TRUE(job->Complete());
  EXPECT_TRUE(ReadAll(Download("big.bin")) == body);
}

TEST_F(TransferEngineFixture, ServerErrorsEndTheJobWithTheirCode) {
  struct TCase {
    int Status;
    HRESULT Code;
  };
  for (const TCase& c : {TCase{404, BG_E_HTTP_ERROR_404}, TCase{407, BG_E_HTTP_ERROR_407},
                         TCase{403, static_cast<HRESULT>(0x80190193)}}) {
    SCOPED_TRACE(c.Status);
    const std::string name = "e" + std::to_string(c.Status);
    IBITSJob job = NewJob({{"ok.bin", {"fine"}}, {name, {"x", TServedFault::Status, c.Status}}});
    TBITSsubscriber subscriber(manager);
    std::atomic<HRESULT> reported{S_OK};
    std::string fileLog;
    subscriber.OnJobError = [&](const IBITSJob&, const IBITSError& aError) {
      BG_ERROR_CONTEXT context;
      HRESULT code = S_OK;
      aError->GetError(context, code);
      fileLog = aError->GetFile()->GetLogString(true);
      reported = code;
    };
    subscriber.Subscribe(job, BG_NOTIFY_JOB_TRANSFERRED | BG_NOTIFY_JOB_ERROR);
    ASSERT_TRUE(job->Resume());
    ASSERT_TRUE(WaitUntil([&] { return reported != S_OK; }));
    EXPECT_EQ(reported, c.Code);
    EXPECT_EQ(fileLog, "RemoteName: " + server.Url(name) + "\r\nLocalName: " + Download(name).string());
    EXPECT_EQ(StateOf(job), BG_JOB_STATE_ERROR);
    // The good file is not put in place: the job failed.
    EXPECT_TRUE(job->Cancel());
    EXPECT_FALSE(fs::exists(Download("ok.bin")));
    EXPECT_FALSE(fs::exists(Part(Download("ok.bin"))));
  }
}

TEST_F(TransferEngineFixture, AStallIsTransientUntilTheNoProgressTimeout) {
  TManualClock clock;
  IBITSJob job = NewJob({{"stall.bin", {"x", TServedFault::StallFirst}}});
  ASSERT_TRUE(job->SetMinimumRetryDelay(600));
  ASSERT_TRUE(job->SetNoProgressTimeout(3600));
  ASSERT_TRUE(job->Resume());
  ASSERT_TRUE(WaitForState(job, BG_JOB_STATE_TRANSIENT_ERROR));
  IBITSError error = job->GetError();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetIError().Code, BG_E_NETWORK_DISCONNECTED);

  clock.Advance(7200);  // past the retry delay and the no-progress limit
  ASSERT_TRUE(WaitForState(job, BG_JOB_STATE_ERROR));
  job->Cancel();
}

TEST_F(TransferEngineFixture, URLsTheServiceDoesNotTrustAreRefused) {
  // A forged feed must not lead the service anywhere but over verified https.
  const fs::path cert = temp.Root / "cert.pem";
  const fs::path key = temp.Root / "key.pem";
  const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" +
                              key.string() + "' -out '" + cert.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  httplib::SSLServer tls(cert.c_str(), key.c_str());
  tls.Get("/f", [](const httplib::Request&, httplib::Response& aResponse) { aResponse.set_content("x", "text/plain"); });
  const int port = tls.bind_to_any_port("127.0.0.1");
  std::thread loop([&] { tls.listen_after_bind(); });
  while (!tls.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  struct TCase {
    std::string Url;
    HRESULT Code;
  };
  for (const TCase& c : {TCase{"https://127.0.0.1:" + std::to_string(port) + "/f", E_CERTIFICATE},
                         TCase{"http://example.invalid/f", E_ACCESSDENIED},
                         TCase{"ftp://127.0.0.1/f", E_ACCESSDENIED}}) {
    SCOPED_TRACE(c.Url);
    IBITSJob job = manager->CreateJob("refused");
    ASSERT_TRUE(job->AddFile(c.Url, Download("refused.bin").string()));
    ASSERT_TRUE(job->Resume());
    ASSERT_TRUE(WaitForState(job, BG_JOB_STATE_ERROR));
    EXPECT_EQ(job->GetError()->GetIError().Code, c.Code);
    EXPECT_FALSE(fs::exists(Download("refused.bin")));
    job->Cancel();
  }
  tls.stop();
  loop.join();
}

TEST_F(TransferEngineFixture, WrapperResultsAndMessages) {
  IBITSJob job = manager->CreateJob("edge");
  // An empty list is refused without asking the engine.
  EXPECT_FALSE(job->AddFiles(TBITSFileList{}));
  EXPECT_EQ(job->GetLastResult(), S_OK);
  EXPECT_EQ(job->GetLastErrorMessage(), "");
  // Nothing to do is all done, but an empty job cannot run.
  EXPECT_TRUE(job->AllFilesDone());
  EXPECT_FALSE(job->Resume());
  EXPECT_EQ(job->GetLastResult(), BG_E_EMPTY);

  // A file of unknown size never counts as transferred.
  ASSERT_TRUE(job->AddFile(server.Url("never.bin"), Download("never.bin").string()));
  auto files = job->GetEnumerator();
  ASSERT_TRUE(files.MoveNext());
  EXPECT_FALSE(files.Current()->GetIsFileTransfered());
  EXPECT_FALSE(job->AllFilesDone());
  const std::string log = job->GetLogString();
  EXPECT_EQ(log.rfind("edge (" + job->GetJob().ToString() + ") \r\nType: 0, State: 3, Priority: 2\r\nCreated: ", 0), 0u)
      << log;
  EXPECT_NE(log.find("\r\nBytes: 0 / -1, Files: 0 / 1"), std::string::npos) << log;

  // Completing with a file left behind is a failure, raised on request.
  IBITSJob second = manager->CreateJob("partial");
  ASSERT_TRUE(second->AddFile(server.Url("never.bin"), Download("other.bin").string()));
  second->SetRaiseExceptions(true);
  try {
    second->Complete();
    ADD_FAILURE() << "no exception";
  } catch (const EBITSException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("TBITSJob.Complete(): Complete (2097175, ", 0), 0u) << e.what();
  }
  EXPECT_FALSE(job->Complete());
  EXPECT_EQ(job->GetLastResult(), BG_S_PARTIAL_COMPLETE);

  // An unknown job is an empty result, raised only on request.
  const TGUID unknown = *TGUID::FromString("{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(manager->GetJob(unknown), nullptr);
  EXPECT_EQ(manager->GetLastResult(), BG_E_NOT_FOUND);
  manager->SetRaiseExceptions(true);
  EXPECT_THROW(manager->GetJob(unknown), EBITSException);
}

TEST_F(TransferEngineFixture, AJobStoreThatCannotBeOpenedRaises) {
  const fs::path blocker = temp.Root / "file";
  std::ofstream(blocker) << "x";
  try {
    TBITSManager broken((blocker / "Jobs").string());
    ADD_FAILURE() << "no exception";
  } catch (const EBITSException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Konnte keine Verbindung zu BITS herstellen\r\nTBITSManager.Create(): OpenJobStore (", 0),
              0u)
        << e.what();
  }
}

TEST_F(TransferEngineFixture, SubscriberResultSetsAndSums) {
  using enum TBITSSubscriberResult;
  TBITSsubscriber subscriber(manager);
  EXPECT_EQ(subscriber.GetBytesDownloaded(), 0);
  EXPECT_EQ(subscriber.GetTotalBytes(), 0);
  EXPECT_EQ(subscriber.GetTotalFileCount(), 0u);
  EXPECT_TRUE(subscriber.AllFilesDone());

  const TGUID unknown = *TGUID::FromString("{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(subscriber.Subscribe(unknown, 3), (TBITSSubscriberResults{srBITSError, srJobNotFound}));
  EXPECT_EQ(subscriber.Unsubscribe(unknown), TBITSSubscriberResults{srJobNotSubscribed});

  // One job of known size, done; one whose chunked body has no size yet.
  IBITSJob known = NewJob({{"known.bin", {EngineBody(1000)}}});
  ASSERT_TRUE(known->Resume());
  ASSERT_TRUE(WaitForState(known, BG_JOB_STATE_TRANSFERRED));
  TServedFile chunked{EngineBody(400000), TServedFault::Chunked};
  chunked.ChunkDelay = std::chrono::milliseconds(20);
  IBITSJob unknownSize = NewJob({{"chunked.bin", chunked}});
  ASSERT_TRUE(unknownSize->Resume());

  EXPECT_EQ(subscriber.Subscribe(known, 3), TBITSSubscriberResults{srSuccess});
  EXPECT_EQ(subscriber.Subscribe(known, 3), (TBITSSubscriberResults{srJobAlreadySubscribed, srSuccess}));
  EXPECT_EQ(subscriber.Jobs().size(), 1u);
  EXPECT_EQ(subscriber.Subscribe(unknownSize, 3), TBITSSubscriberResults{srSuccess});
  ASSERT_TRUE(WaitUntil([&] { return subscriber.GetBytesDownloaded() > 1000; }));
  EXPECT_EQ(subscriber.GetTotalBytes(), 1000);
  EXPECT_EQ(subscriber.GetCompletedFileCount(), 1u);
  EXPECT_FALSE(subscriber.AllFilesDone());

  EXPECT_EQ(subscriber.Unsubscribe(unknownSize), TBITSSubscriberResults{srSuccess});
  unknownSize->Cancel();
  known->Cancel();
}

// Counts the notifications of the transferred jobs; a gate can hold the engine's worker inside one.
class TGatedCallback : public ITransferCallback {
 public:
  explicit TGatedCallback(std::shared_future<void> aGate = {}) : fGate(std::move(aGate)) {}
  void JobTransferred(const TGUID&) override {
    ++Transferred;
    if (fGate.valid()) fGate.wait();
  }
  void JobError(const TGUID&, const TTransferError&) override {}
  void JobModification(const TGUID&) override {}
  std::atomic<int> Transferred{0};

 private:
  std::shared_future<void> fGate;
};

TEST_F(TransferEngineFixture, ALateRegistrationIsNotifiedOnlyWhileItStands) {
  IBITSJob first = NewJob({{"first.bin", {EngineBody(10, 1)}}});
  IBITSJob second = NewJob({{"second.bin", {EngineBody(10, 2)}}});
  ASSERT_TRUE(first->Resume());
  ASSERT_TRUE(second->Resume());
  ASSERT_TRUE(WaitForState(first, BG_JOB_STATE_TRANSFERRED));
  ASSERT_TRUE(WaitForState(second, BG_JOB_STATE_TRANSFERRED));
  const auto engine = manager->GetManager();

  // The worker is held inside the first job's notification, so the second job's wait in order.
  struct TGate {  // opened at the latest when the test ends, so the worker never stays held
    std::promise<void> Promise;
    bool Opened = false;
    void Open() {
      if (!std::exchange(Opened, true)) Promise.set_value();
    }
    ~TGate() { Open(); }
  } gate;
  auto held = std::make_shared<TGatedCallback>(gate.Promise.get_future().share());
  ASSERT_EQ(engine->SetNotifyInterface(first->GetJob(), held), S_OK);
  ASSERT_TRUE(WaitUntil([&] { return held->Transferred == 1; }));

  // A client that registers and lets go again before the worker gets to it hears nothing: its
  // handler may already be gone. One that stays registered hears about the job once.
  auto withdrawn = std::make_shared<TGatedCallback>();
  auto kept = std::make_shared<TGatedCallback>();
  ASSERT_EQ(engine->SetNotifyInterface(second->GetJob(), withdrawn), S_OK);
  ASSERT_EQ(engine->SetNotifyInterface(second->GetJob(), nullptr), S_OK);
  ASSERT_EQ(engine->SetNotifyInterface(second->GetJob(), kept), S_OK);
  gate.Open();
  ASSERT_TRUE(WaitUntil([&] { return kept->Transferred == 1; }));
  EXPECT_EQ(withdrawn->Transferred, 0);
  first->Cancel();
  second->Cancel();
}

}  // namespace
}  // namespace korvant
