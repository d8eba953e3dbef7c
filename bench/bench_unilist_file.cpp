// Saving and loading a universal list of 10,000 objects packed with the fast method (goal: each
// within twice the baseline of writing or reading the same bytes with plain file I/O plus the
// packer alone), and the throughput of both packing methods on 1 and 10 MiB.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyNumberKinds.h"
#include "uniobject/PropertyTextKinds.h"
#include "uniobject/StreamPacker.h"
#include "uniobject/UniversalList.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Builds one list of 10,000 objects, keeps it with its plain and packed bytes in a shared static,
// and times saving and loading it beside loops that do only the packing or unpacking and the file
// I/O. The file benchmarks each work in a temporary folder that goes with its owner. The packer
// benchmark stands apart: it generates its own data and stays in memory, varying method, size and
// direction.
struct TUniBenchFolder {
  fs::path Root;
  TUniBenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "korvant-unibench-XXXXXX").string();
    // mkdtemp writes the final name over the six X characters, so it needs a writable buffer; Root
    // copies the result before pattern goes out of scope.
    Root = mkdtemp(pattern.data());
  }
  ~TUniBenchFolder() { fs::remove_all(Root); }
};

// 1,000 objects with names, two properties, three short values and a reference, each with nine
// children: 10,000 objects in all.
void FillBenchList(TUniversalList& aList) {
  for (int i = 0; i < 1000; ++i) {
    // The last letter cycles through A to Z: i = 27 gives "Position B".
    TUniversalObject* o = aList.NewItem(i + 1, 0, 7, u"Position " + std::u16string(1, char16_t(u'A' + i % 26)));
    auto* text = dynamic_cast<TPr_Text*>(o->PreparePropertyList().NewItem(1, u"Bemerkung", TPropertyKind::pkText));
    text->SetValue_Text(u"Stütze im Köcher, Achse " + std::u16string(1, char16_t(u'0' + i % 10)));
    o->Props()->NewItem(2, u"Länge", TPropertyKind::pkDouble);
    for (TPropertyKind kind : {TPropertyKind::pkLongInt, TPropertyKind::pkDouble, TPropertyKind::pkBoolean})
      o->PreparePropertyListShort().NewItem(nullptr, kind);
    // The reference list is filled first and then moved into the object, so refs must not be used
    // after SetRefs.
    auto refs = std::make_unique<TPropertyList_Short>(o);
    refs->NewItem(nullptr, TPropertyKind::pkLongInt);
    o->SetRefs(std::move(refs));
    // The first argument is negative and differs for each child, apart from the 1 to 1000 of the
    // parents: i = 0 gives -1 to -9, i = 1 gives -10 to -18, and i = 999 ends at -9000.
    for (int k = 0; k < 9; ++k) o->PrepareChildList().NewItem(-(i * 9 + k + 1), 0, 8, u"Teil");
  }
}

// The three members depend on each other in order: List is filled, Plain is its image in memory,
// and Packed is Plain run through the packer with the fast method.
struct TUniBenchData {
  TUniversalList List;
  std::string Plain;
  std::string Packed;
  TUniBenchData() {
    FillBenchList(List);
    TUniMemoryStream image;
    List.SaveTo_ExternMemoryStream(image, false, u"", 0);
    Plain = image.AsString();
    TUniMemoryStream in(Plain);
    TUniMemoryStream out;
    Tlzrw1 packer;
    packer.SetCompressMode(TCompressMode::Fast);
    packer.SetInputStream(&in);
    packer.SetOutputStream(&out);
    packer.Compress();
    Packed = out.AsString();
  }
};

// Built on the first call and reused by later ones, so the first caller pays for filling,
// serialising and packing. The reference stays valid until the program ends.
const TUniBenchData& BenchData() {
  static TUniBenchData data;
  return data;
}

// Starts from the default settings and changes only the packer mode; callers put the result in
// force through a TUniListSettingsScope.
TUniListSettings FastSettings() {
  TUniListSettings s;
  s.UniListPackerMode = TCompressMode::Fast;
  return s;
}

void BM_UniList_SaveTo_File(benchmark::State& state) {
  TUniListSettingsScope scope(FastSettings());
  TUniBenchFolder folder;
  const std::string file = (folder.Root / "liste.unl").string();
  // The static behind BenchData() is not itself const, so casting the const away is legal. The
  // list is shared with the load benchmarks.
  auto& list = const_cast<TUniversalList&>(BenchData().List);
  for (auto _ : state) benchmark::DoNotOptimize(list.SaveTo_File(file, true, u"", false, 0));
}
BENCHMARK(BM_UniList_SaveTo_File)->Unit(benchmark::kMillisecond);

// The baseline: packing the same image and writing the bytes with plain file I/O.
void BM_UniList_SaveBaseline(benchmark::State& state) {
  TUniBenchFolder folder;
  const fs::path file = folder.Root / "liste.bin";
  for (auto _ : state) {
    TUniMemoryStream in(BenchData().Plain);
    TUniMemoryStream out;
    Tlzrw1 packer;
    packer.SetCompressMode(TCompressMode::Fast);
    packer.SetInputStream(&in);
    packer.SetOutputStream(&out);
    packer.Compress();
    // The temporary stream dies at the end of this statement, so flushing and closing the file
    // falls within the timed part.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.Bytes().data()),
                                                 static_cast<std::streamsize>(out.Size()));
  }
}
BENCHMARK(BM_UniList_SaveBaseline)->Unit(benchmark::kMillisecond);

// Loads the saved list again and again; with aTimeFree false the loaded list is freed outside
// the timed part (the baseline frees nothing of comparable size).
void RunUniListLoad(benchmark::State& state, bool aTimeFree) {
  TUniListSettingsScope scope(FastSettings());
  TUniBenchFolder folder;
  const std::string file = (folder.Root / "liste.unl").string();
  // Written once before the loop, so the passes time loading alone.
  const_cast<TUniversalList&>(BenchData().List).SaveTo_File(file, true, u"", false, 0);
  for (auto _ : state) {
    // Held by pointer so that the moment of freeing can be chosen: inside the timing or between
    // pause and resume.
    auto list = std::make_unique<TUniversalList>();
    benchmark::DoNotOptimize(list->LoadFrom_File(file, u"", false));
    if (aTimeFree) {
      list.reset();
    } else {
      state.PauseTiming();
      list.reset();
      state.ResumeTiming();
    }
  }
}

void BM_UniList_LoadFrom_File(benchmark::State& state) { RunUniListLoad(state, true); }
BENCHMARK(BM_UniList_LoadFrom_File)->Unit(benchmark::kMillisecond);

void BM_UniList_LoadFrom_FileWithoutFree(benchmark::State& state) { RunUniListLoad(state, false); }
BENCHMARK(BM_UniList_LoadFrom_FileWithoutFree)->Unit(benchmark::kMillisecond);

// The baseline: reading the packed bytes with plain file I/O and unpacking them.
void BM_UniList_LoadBaseline(benchmark::State& state) {
  TUniBenchFolder folder;
  const fs::path file = folder.Root / "liste.bin";
  // The temporary stream closes the file at the end of the statement, so all bytes are written
  // before the loop opens it.
  std::ofstream(file, std::ios::binary).write(BenchData().Packed.data(),
                                               static_cast<std::streamsize>(BenchData().Packed.size()));
  for (auto _ : state) {
    std::ifstream stream(file, std::ios::binary);
    // istreambuf_iterator reads raw characters and skips no whitespace, which packed data needs;
    // the empty braces are the end iterator.
    TUniMemoryStream in(std::string(std::istreambuf_iterator<char>(stream), {}));
    TUniMemoryStream out;
    Tlzrw1 packer;
    packer.SetInputStream(&in);
    packer.SetOutputStream(&out);
    benchmark::DoNotOptimize(packer.Decompress());
  }
}
BENCHMARK(BM_UniList_LoadBaseline)->Unit(benchmark::kMillisecond);

// The fixed seed makes the data the same on every run. The generator relies on unsigned
// wrap-around, and six bits of its state give bytes from 0 to 63.
std::string PackerPayload(std::size_t aSize) {
  std::string data(aSize, '\0');
  std::uint32_t x = 12345;
  for (auto& c : data) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>((x >> 16) & 0x3F);
  }
  // Lays a run of 48 equal bytes at the start of each 128-byte block, so there is something to
  // pack: 1 MiB gets 8,192 runs, 37.5% of the data. The bound keeps a run from passing the end, as
  // 48 is less than 64.
  for (std::size_t i = 0; i + 64 < aSize; i += 128) std::fill_n(data.begin() + static_cast<std::ptrdiff_t>(i), 48, 'x');
  return data;
}

void BM_UniPacker(benchmark::State& state) {
  const auto mode = static_cast<TCompressMode>(state.range(0));
  const std::string data = PackerPayload(static_cast<std::size_t>(state.range(1)) << 20);
  const bool unpack = state.range(2) != 0;
  TUniMemoryStream source(data);
  TUniMemoryStream packed;
  Tlzrw1 packer;
  packer.SetCompressMode(mode);
  packer.SetInputStream(&source);
  packer.SetOutputStream(&packed);
  // Packs once outside the timing; the unpack runs read this result in every pass.
  packer.Compress();
  for (auto _ : state) {
    TUniMemoryStream in(unpack ? packed.AsString() : data);
    TUniMemoryStream out;
    // The packer outlives the streams of a pass, so both pointers must be set again before each
    // use.
    packer.SetInputStream(&in);
    packer.SetOutputStream(&out);
    benchmark::DoNotOptimize(unpack ? packer.Decompress() : packer.Compress());
  }
  // Counts the unpacked size in both directions, so packing and unpacking rates can be compared
  // directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(data.size()));
}
// Method (0 LZH, 1 LZRW1/KH), MiB, unpack.
BENCHMARK(BM_UniPacker)
    ->ArgsProduct({{0, 1}, {1, 10}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvant
