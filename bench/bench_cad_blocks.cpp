// A 5 MB block file of point entities, loaded as a block beside the same entities loaded as a
// plain entity list file. Goal: the block file loads within twice the entity list's time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADXml.h"
#include "cad/entities/tables/CADBlocks.h"
#include "tests/cad_entities/EntityTestSupport.h"

namespace {

using namespace korvant;

constexpr std::size_t BlockFileBytes = 5u * 1024u * 1024u;

// Writes both files once per process: the points as one block and as one entity list.
struct TBlockFiles {
  TBlockFiles() : Folder(std::filesystem::temp_directory_path() / ("bench_cad_blocks_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(Folder);
    entitytest::TFixtureDocument doc;
    TCAD_BlockList blocks(&doc);
    TCAD_Block* block = blocks.NewItem();
    block->SetBlockName("points");
    TCAD_EntityList& list = block->EntityList();
    // Grow the list until its text reaches the size.
    for (int i = 0;; ++i) {
      list.AddPoint(1, 0, UnitZ3D, 0, 0, {static_cast<double>(i % 100), static_cast<double>(i / 100), 0});
      if (i % 1000 != 999) continue;
      std::ostringstream text;
      pugi::xml_document probe;
      block->SaveToXML(probe, "");
      probe.save(text);
      if (text.str().size() >= BlockFileBytes) break;
    }
    Entities = list.Count();
    pugi::xml_document blockDoc;
    block->SaveToXML(blockDoc, "");
    blockDoc.save_file((Folder / "block.xml").c_str());
    pugi::xml_document listDoc;
    list.SaveToXML(listDoc, "points");
    listDoc.save_file((Folder / "list.xml").c_str());
  }
  ~TBlockFiles() { std::filesystem::remove_all(Folder); }
  std::filesystem::path Folder;
  int Entities = 0;
};

TBlockFiles& Files() {
  static TBlockFiles files;
  return files;
}

void BM_PointsLoadedAsEntityList(benchmark::State& state) {
  const std::string file = (Files().Folder / "list.xml").string();
  for (auto _ : state) {
    entitytest::TFixtureDocument doc;
    TCADXmlDocument xml;
    pugi::xml_node element;
    xml.XMLLoadDocumentElement(file, element);
    TCAD_EntityList list(&doc, TEntityListType::eltStandard);
    list.LoadFromXML(element);
    benchmark::DoNotOptimize(list.Count());
  }
  state.counters["entities"] = Files().Entities;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_PointsLoadedAsEntityList)->Unit(benchmark::kMillisecond);

void BM_PointsLoadedAsBlockFile(benchmark::State& state) {
  const std::string file = (Files().Folder / "block.xml").string();
  for (auto _ : state) {
    entitytest::TFixtureDocument doc;
    TCAD_BlockList blocks(&doc);
    TCAD_Block* block = blocks.NewItemFromXMLFile(file);
    benchmark::DoNotOptimize(block != nullptr ? block->EntityList().Count() : 0);
  }
  state.counters["entities"] = Files().Entities;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_PointsLoadedAsBlockFile)->Unit(benchmark::kMillisecond);

}  // namespace
