// The file check's cost: merging, reducing and collecting a 1,000-file script against 1,000
// installed files of 64 KiB in checksum mode (goal: under half a second, warm cache), and
// loading a 10,000-item script (goal: under 200 ms).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "persist/KorvantUtils.h"
#include "persist/SettingsStore.h"
#include "update/common/CalcStreamCRC.h"
#include "update/common/RegistryHelpers.h"
#include "update/common/UpdateConfig.h"
#include "update/service/ProgramCollection.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Times the file check and the script load on scripts generated by one helper. For the check, the
// installed files hold the same bytes the script's checksum is computed from, so names, sizes and
// checksums agree. Each pass fills a fresh collection and runs merge, reduce and collect in that
// order. Temporary folders hold the files and are removed at the end.
struct TServiceBenchRoot {
  fs::path Root;
  TServiceBenchRoot() {
    std::string pattern = (fs::temp_directory_path() / "korvant-bench-svc-XXXXXX").string();
    Root = mkdtemp(pattern.data());
  }
  ~TServiceBenchRoot() { fs::remove_all(Root); }
};

// Puts aFiles entries below one main item. They share one content, so the checksum is computed
// once; entry 7 is file7.dll with the packed name file7.dll.z.
void FillBenchScript(TMainStructCollection& aScript, int aFiles, const std::string& aContent) {
  TMainStructItem* main = aScript.AddMain();
  main->Name = "Main";
  main->SpecialDir = "[InstallDir]";
  // The field is signed, so a checksum with its top bit set is stored as a negative number:
  // 0xFFFFFFFF becomes -1.
  const auto crc = static_cast<std::int32_t>(TCalcStreamCRC::Of(aContent));
  for (int i = 0; i < aFiles; ++i) {
    TStructItem* item = main->Dir()->Items().Add();
    item->Name = "file" + std::to_string(i) + ".dll";
    item->FileInfo()->PName = item->Name + ".z";
    item->FileInfo()->Size = static_cast<std::int32_t>(aContent.size());
    item->FileInfo()->CRC = crc;
    item->FileInfo()->CompareMode = TFileCompareMode::fcmCheckSum;
  }
}

void BM_UpdateFileCheckChecksum(benchmark::State& state) {
  TServiceBenchRoot root;
  TPlatformFoldersScope folders(TPlatformFolders::BelowRoot(root.Root));
  TUpdateSettingsStoreScope store(TSettingsStore::CreateInMemory());
  // Comes after the folder and store scopes and before the first UpdateConfig() call, which reads
  // the install folder.
  UpdateConfig_Free();
  const std::string install = UpdateConfig().Paths().InstallDir;
  fs::create_directories(install);
  const std::string content(64 * 1024, 'k');
  for (int i = 0; i < 1000; ++i) {
    // The name is appended without a separator, so InstallDir has to end with one.
    std::ofstream out(install + "file" + std::to_string(i) + ".dll", std::ios::binary);
    out << content;
  }
  TMainStructCollection script;
  FillBenchScript(script, 1000, content);
  // Every pass hands the address of this one object to its collection, so it must outlive the
  // loop.
  TCalcStreamCRC crc;
  for (auto _ : state) {
    TProgramCollection programs;
    programs.SetMainUrl("https://update.korvant.example/update/release/channels/stable/");
    programs.SetCrc(&crc);
    programs.Add()->Items().Assign(script);
    programs.Merge();
    programs.Reduce();
    programs.CollectFiles();
    benchmark::DoNotOptimize(programs.FilesToDownload().size());
  }
  UpdateConfig_Free();
}
BENCHMARK(BM_UpdateFileCheckChecksum)->Unit(benchmark::kMillisecond);

void BM_UpdateScriptLoad(benchmark::State& state) {
  TServiceBenchRoot root;
  TMainStructCollection script;
  // The one-byte content only supplies a size and a checksum; no installed files are created here.
  FillBenchScript(script, 10000, "x");
  const std::string file = (root.Root / "script.xml").string();
  // Saved once ahead of the loop, so the passes time only loading.
  script.SaveToFile(file);
  for (auto _ : state) {
    TMainStructCollection loaded;
    loaded.LoadFromFile(file);
    benchmark::DoNotOptimize(loaded.Count());
  }
}
BENCHMARK(BM_UpdateScriptLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvant
