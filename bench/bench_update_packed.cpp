// The update checksum's throughput (goal: at least 400 MB/s on one core) and packing and
// unpacking a 64 MiB file through the packed-file container.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "update/common/CalcStreamCRC.h"
#include "update/common/ZlibHandler.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Runs the checksum over a block in memory, and the container over files, both on generated bytes
// that repeat exactly from a fixed seed. The container benchmark writes its source once into a
// temporary folder; each pass then packs it to source.z and unpacks that same file to out.bin, so
// the two steps must stay in this order.
std::string Payload(std::size_t size) {
  std::string data(size, '\0');
  std::uint32_t x = 12345;
  for (auto& c : data) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>((x >> 16) & 0x3F);  // compressible, not trivial
  }
  return data;
}

void BM_UpdateCRC(benchmark::State& state) {
  const std::string data = Payload(16 << 20);
  for (auto _ : state) benchmark::DoNotOptimize(TCalcStreamCRC::Of(data));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(data.size()));
}
BENCHMARK(BM_UpdateCRC)->Unit(benchmark::kMillisecond);

struct TBenchFolder {
  fs::path Root;
  TBenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "korvant-bench-XXXXXX").string();
    // mkdtemp fills in the name inside pattern, which therefore cannot be const.
    Root = mkdtemp(pattern.data());
  }
  ~TBenchFolder() { fs::remove_all(Root); }
};

void BM_PackUnpack64MiB(benchmark::State& state) {
  TBenchFolder folder;
  {
    // The inner block closes the file and frees the 64 MiB string before timing starts.
    std::ofstream out(folder.Root / "source.bin", std::ios::binary);
    const std::string data = Payload(64 << 20);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
  }
  for (auto _ : state) {
    TZlibHandler pack;
    pack.SetInput((folder.Root / "source.bin").string());
    pack.SetOutput((folder.Root / "source.z").string());
    if (pack.Compress() != TZlibResult::zrOK) state.SkipWithError("pack failed");
    TZlibHandler unpack;
    unpack.SetInput((folder.Root / "source.z").string());
    unpack.SetOutput((folder.Root / "out.bin").string());
    std::string name;
    if (unpack.UnCompress(name) != TZlibResult::zrOK) state.SkipWithError("unpack failed");
  }
  // Counts 64 MiB for packing and unpacking together: a pass of 2 s of CPU time reports 32 MiB/s.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (std::int64_t{64} << 20));
}
BENCHMARK(BM_PackUnpack64MiB)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace korvant
