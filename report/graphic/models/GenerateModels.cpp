// Writes the product models of a catalogue as OBJ meshes into a folder, each drawn from its
// product's catalogue values (ProductModels.h) under the name the connection graphic loads it by:
// a column shoe's ModelFile, an anchor's GetAnchorModelFileName (one model per family and size,
// from the size's first anchor and its first article). Usage: korvant_product_models <catalogue>
// <folder>. Exit codes: 0 written, 1 the catalogue names a model this step cannot write or a file
// could not be written, 2 wrong arguments.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalog/CustomDuebel.h"
#include "design/column/ColumnCalcAnchorParameters.h"
#include "design/datamodule/CustomDataModule.h"
#include "persist/KorvantUtils.h"
#include "persist/PersistFile.h"
#include "report/graphic/ColumnGraphic.h"
#include "report/graphic/GraphicInputs.h"
#include "report/graphic/models/ProductModels.h"

namespace {

using namespace korvant;
using namespace korvant::models;

struct TNamedShoe {
  std::string ModelFile;
  TShoeModelValues Values;
};

// The column shoes as the catalogue file holds them, with the width that only the models read.
std::vector<TNamedShoe> CatalogueShoeRows(const std::string& aCatalogue) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(aCatalogue.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
  if (opened != SQLITE_OK) throw std::runtime_error("cannot open " + aCatalogue);
  sqlite3_stmt* rawStatement = nullptr;
  const char* sql =
      "SELECT ModelFile, Width, Thickness, Height, ThreadSize, FrontBarDiameter, FrontBarTop, RearBarDiameter, "
      "RearBarDistance FROM ColumnShoe ORDER BY id";
  if (sqlite3_prepare_v2(db.get(), sql, -1, &rawStatement, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("cannot read the column shoes: ") + sqlite3_errmsg(db.get()));
  std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(rawStatement, &sqlite3_finalize);
  std::vector<TNamedShoe> shoes;
  while (sqlite3_step(statement.get()) == SQLITE_ROW) {
    const auto* name = sqlite3_column_text(statement.get(), 0);
    const auto value = [&](int i) { return sqlite3_column_double(statement.get(), i); };
    shoes.push_back({name != nullptr ? reinterpret_cast<const char*>(name) : "",
                     {value(1), value(2), value(3), value(4), value(5), value(6), value(7), value(8)}});
  }
  return shoes;
}

TAnchorModelValues AnchorValues(const TCustomDuebelEU& aAnchor) {
  TAnchorModelValues v;
  v.Diameter = aAnchor.DurchmesserAsFloat();
  v.CoreDiameter = aAnchor.Kerndurchmesser;
  v.Embedment = aAnchor.hef;
  const TDuebelArtikel* article =
      aAnchor.DuebelArtikel && !aAnchor.DuebelArtikel->IsEmpty() ? aAnchor.DuebelArtikel->First() : nullptr;
  v.Length = article != nullptr ? article->l : aAnchor.hef;
  const TFamilie* family = aAnchor.Familie();
  const TKrafteinleitungType transfer = family != nullptr ? family->Krafteinleitung : TKrafteinleitungType::None;
  if (transfer == TKrafteinleitungType::Kopfbolzen) {
    v.End = TAnchorEnd::Head;
    v.HeadDiameter = article != nullptr ? article->dh : 0;
    v.HeadDepth = aAnchor.hnom;
  } else if (transfer == TKrafteinleitungType::Verbundanker && GetAnchorFamilyNumber(&aAnchor) >= 2) {
    v.End = TAnchorEnd::BarsBelow;
  }
  return v;
}

// Only OBJ names are made here; a model of another format would be missing from the installation.
void WriteModel(const std::filesystem::path& aFolder, const std::string& aName, const TModelMesh& aMesh) {
  const std::filesystem::path name(aName);
  if (aName.empty() || name.has_parent_path() || name.extension() != ".obj")
    throw std::runtime_error("the catalogue names the model \"" + aName + "\", which this step cannot write as OBJ");
  SaveBytesToFileAtomic(aFolder / name, aMesh.Obj(aName + ", drawn from its catalogue values"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: korvant_product_models <catalogue> <folder>\n");
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[2];
    std::set<std::string> written;
    for (const TNamedShoe& shoe : CatalogueShoeRows(argv[1]))
      if (written.insert(shoe.ModelFile).second) WriteModel(folder, shoe.ModelFile, ShoeModel(shoe.Values));
    // The data module reads settings; keep them in a scratch tree, not the user's.
    const std::filesystem::path scratch = std::filesystem::path(argv[2]).concat(".settings");
    TPlatformFoldersScope scope(TPlatformFolders::BelowRoot(scratch));
    {
      Tdm dm({"korvant_product_models"}, argv[1]);
      TDataModuleInputs inputs(dm);
      for (const TCustomDuebel* anchor : inputs.CatalogueAnchors()) {
        const auto* eu = dynamic_cast<const TCustomDuebelEU*>(anchor);
        const std::string name = TColumnGraphic::GetAnchorModelFileName(anchor);
        if (eu == nullptr || name.empty() || !written.insert(name).second) continue;
        WriteModel(folder, name, AnchorModel(AnchorValues(*eu)));
      }
    }
    std::filesystem::remove_all(scratch);
    std::printf("%zu product models\n", written.size());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvant_product_models: %s\n", e.what());
    return 1;
  }
}
