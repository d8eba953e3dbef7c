// The transfer engine fetching one file of 64 and 256 MiB from a loopback server into its part
// file and putting it in place (goal: at least 200 MB/s; the peak resident memory, reported as a
// counter after each size, must not grow with the file size).

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <thread>

#include "update/service/BitsWrapper.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;


// Serves aSize bytes from one 1 MiB pattern, so the server holds no copy of the file.
class TBenchServer {
 public:
  explicit TBenchServer(std::size_t aSize) : fPattern(std::size_t{1} << 20, '\0') {
    for (std::size_t i = 0; i < fPattern.size(); ++i) fPattern[i] = static_cast<char>(i * 31 + 7);
    fServer.Get("/big.bin", [this, aSize](const httplib::Request&, httplib::Response& aResponse) {
      aResponse.set_content_provider(aSize, "application/octet-stream",
                                     [this](std::size_t aOffset, std::size_t aLength, httplib::DataSink& aSink) {
                                       const std::size_t at = aOffset % fPattern.size();
                                       aSink.write(fPattern.data() + at, std::min(aLength, fPattern.size() - at));
                                       return true;
                                     });
    });
    fPort = fServer.bind_to_any_port("127.0.0.1");
    fThread = std::thread([this] { fServer.listen_after_bind(); });
    while (!fServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TBenchServer() {
    fServer.stop();
    fThread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(fPort) + "/big.bin"; }

 private:
  std::string fPattern;
  httplib::Server fServer;
  int fPort = 0;
  std::thread fThread;
};

void BM_EngineDownload(benchmark::State& aState) {
  const std::size_t size = static_cast<std::size_t>(aState.range(0)) << 20;
  std::string pattern = (fs::temp_directory_path() / "korvant-bench-dl-XXXXXX").string();
  const fs::path root = mkdtemp(pattern.data());
  TBenchServer server(size);
  auto manager = std::make_shared<TBITSManager>((root / "Jobs").string());
  const std::string local = (root / "big.bin").string();
  for (auto _ : aState) {
    IBITSJob job = manager->CreateJob("bench");
    job->AddFile(server.Url(), local);
    job->Resume();
    BG_JOB_STATE state = BG_JOB_STATE::BG_JOB_STATE_QUEUED;
    while (job->GetState(state) && state != BG_JOB_STATE::BG_JOB_STATE_TRANSFERRED &&
           state != BG_JOB_STATE::BG_JOB_STATE_ERROR)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (state != BG_JOB_STATE::BG_JOB_STATE_TRANSFERRED || !job->Complete()) aState.SkipWithError("download failed");
    fs::remove(local);
  }
  aState.SetBytesProcessed(static_cast<std::int64_t>(aState.iterations() * size));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  aState.counters["PeakRSS_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  manager.reset();
  fs::remove_all(root);
}
BENCHMARK(BM_EngineDownload)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace korvant
