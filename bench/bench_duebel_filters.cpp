// The filter chain that the design program runs on every edit: concrete state, diameter,
// family order in the first product range, family; over a catalogue of a few thousand anchors.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "catalog/DuebelList.h"

namespace {

using namespace korvant;

// Builds a synthetic anchor catalogue in memory and times four chained list queries on it, each
// working on the list the one before returned. The catalogue owns its materials, palette,
// families, groups and anchors, while the links between them are plain pointers. It is built once
// per run, outside the timed loop, so only the queries count.
struct TBenchCatalog {
  TDBBaseMaterial cracked;
  TDBBaseMaterial uncracked;
  TProduktpalette palette;
  std::vector<std::unique_ptr<TFamilie>> familien;
  std::vector<std::unique_ptr<TGruppe>> gruppen;
  std::vector<std::unique_ptr<TDuebel_EN1992_4Mechanical>> anchors;
  IDuebelEUList list = std::make_shared<TDuebelEUList>();

  // Anchors keep the addresses of the two material members, so the catalogue must stay where it
  // was built.
  explicit TBenchCatalog(int aCount) {
    cracked.MaterialType = TMemberMaterialType::mmt_ConcreteNormalCr;
    cracked.VerankerungsgrundFormat = TVerankerungsgrundFormatType::Gerissen;
    uncracked.MaterialType = TMemberMaterialType::mmt_ConcreteNormalUcr;
    uncracked.VerankerungsgrundFormat = TVerankerungsgrundFormatType::Ungerissen;
    const char* diameters[] = {"M8", "M10", "M12", "M16", "M20", "M24"};
    for (int f = 0; f < 40; ++f) {
      familien.push_back(std::make_unique<TFamilie>());
      familien.back()->ID = f + 1;
      // Every fifth family is not sold in the range: no sort order there.
      if (f % 5 != 4) familien.back()->AddProduktpalette(&palette, (f * 7) % 40, true);
      gruppen.push_back(std::make_unique<TGruppe>());
      gruppen.back()->SetFamilie(familien.back().get());
    }
    for (int i = 0; i < aCount; ++i) {
      auto anchor = std::make_unique<TDuebel_EN1992_4Mechanical>();
      anchor->ID = i + 1;
      anchor->Bezeichnung = "Anchor " + std::to_string(i);
      // Diameter changes with every anchor and concrete state every six, so twelve in a row cover
      // each pairing once: anchor 8 is M12, uncracked, in group 8.
      anchor->Durchmesser = diameters[i % 6];
      anchor->BaseMaterial = (i / 6) % 2 == 0 ? &cracked : &uncracked;
      anchor->SetGruppe(gruppen[static_cast<std::size_t>(i % 40)].get());
      list->Add(anchor.get());
      // Moving the owner leaves the anchor at the same address, so the pointer already added to
      // the list still holds.
      anchors.push_back(std::move(anchor));
    }
  }
};

void BM_DuebelFilterChain(benchmark::State& state) {
  const TBenchCatalog catalog(static_cast<int>(state.range(0)));
  const TFamilie* familie = catalog.familien[3].get();
  for (auto _ : state) {
    const IDuebelEUList result = catalog.list->GetDuebelByBetonType(TBetonType::btGerissen)
                                     ->GetDuebelByDurchmesser(12.0)
                                     ->SortByFamilySortorder(&catalog.palette, true)
                                     ->GetDuebelByFamilie(familie);
    benchmark::DoNotOptimize(result->Count());
  }
  // Counts the anchors fed into the chain, not those left at its end.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_DuebelFilterChain)->Arg(1000)->Arg(5000);
