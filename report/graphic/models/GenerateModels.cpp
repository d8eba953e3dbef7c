// Writes the product models of a catalogue as OBJ meshes into a folder, each drawn from its
// product's catalogue values (ProductModels.h) under the name the connection graphic loads it by:
// a column shoe's ModelFile, an anchor's GetAnchorModelFileName (one model per family and size,
// from the size's first anchor and its first article). Then writes the catalogue again with the
// pictures of its anchor families (product and installation pictures of the family and its
// groups) drawn from the model of the family's first anchor (ProductPictures.h).
// Usage: korvant_product_models <catalogue> <folder> <catalogue with pictures>. Exit codes: 0
// written, 1 the catalogue names a model this step cannot write, or a file could not be read or
// written, 2 wrong arguments.
#include <sqlite3.h>

#include <QBuffer>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <map>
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
#include "report/graphic/models/ProductPictures.h"

namespace {

using namespace korvant;
using namespace korvant::models;

struct TNamedShoe {
  std::string ModelFile;
  TShoeModelValues Values;
};

using TDatabase = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using TStatement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

TDatabase OpenCatalogue(const std::string& aFile, int aFlags) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(aFile.c_str(), &raw, aFlags, nullptr);
  TDatabase db(raw, &sqlite3_close);
  if (opened != SQLITE_OK) throw std::runtime_error("cannot open " + aFile);
  return db;
}

TStatement Prepare(sqlite3* aDb, const char* aSql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(aDb, aSql, -1, &raw, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("catalogue: ") + sqlite3_errmsg(aDb));
  return TStatement(raw, &sqlite3_finalize);
}

// The column shoes as the catalogue file holds them, with the width that only the models read.
std::vector<TNamedShoe> CatalogueShoeRows(const std::string& aCatalogue) {
  TDatabase db = OpenCatalogue(aCatalogue, SQLITE_OPEN_READONLY);
  TStatement statement = Prepare(db.get(),
                                 "SELECT ModelFile, Width, Thickness, Height, ThreadSize, FrontBarDiameter, FrontBarTop, "
                                 "RearBarDiameter, RearBarDistance FROM ColumnShoe ORDER BY id");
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

QByteArray Png(const QImage& aImage) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !aImage.save(&buffer, "PNG"))
    throw std::runtime_error("cannot encode a product picture");
  return bytes;
}

// The catalogue again, with the pictures of each family (by family key: the model drawn) in
// place of the stand-ins: written beside the target and renamed over it, so that a failure leaves
// no half-written catalogue.
void WriteCatalogueWithPictures(const std::filesystem::path& aSource, const std::filesystem::path& aTarget,
                                const std::map<std::int32_t, std::string>& aFamilyModels) {
  constexpr int cPictureSize = 240, cSmallSize = 32;
  const std::filesystem::path scratch = std::filesystem::path(aTarget).concat(".tmp");
  std::filesystem::copy_file(aSource, scratch, std::filesystem::copy_options::overwrite_existing);
  {
    TDatabase db = OpenCatalogue(scratch.string(), SQLITE_OPEN_READWRITE);
    TStatement pictures = Prepare(db.get(),
                                  "SELECT Bild_ID FROM Familie WHERE ID = ?1 "
                                  "UNION SELECT Bild_ID FROM Familie_Bild WHERE Familie_ID = ?1 "
                                  "UNION SELECT Bild_ID FROM Gruppe WHERE Familie_ID = ?1 "
                                  "UNION SELECT gb.Bild_ID FROM Gruppe_Bild gb JOIN Gruppe g ON g.ID = gb.Gruppe_ID "
                                  "WHERE g.Familie_ID = ?1");
    TStatement update = Prepare(db.get(), "UPDATE Bild SET Data = ?1, Data_Klein = ?2 WHERE ID = ?3");
    for (const auto& [family, model] : aFamilyModels) {
      const QImage picture = DrawProductPicture(model, cPictureSize);
      if (picture.isNull()) throw std::runtime_error("the model " + model + " does not draw");
      const QByteArray large = Png(picture);
      const QByteArray small = Png(picture.scaled(cSmallSize, cSmallSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
      sqlite3_reset(pictures.get());
      sqlite3_bind_int(pictures.get(), 1, family);
      while (sqlite3_step(pictures.get()) == SQLITE_ROW) {
        sqlite3_reset(update.get());
        sqlite3_bind_blob(update.get(), 1, large.constData(), static_cast<int>(large.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(update.get(), 2, small.constData(), static_cast<int>(small.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(update.get(), 3, sqlite3_column_int(pictures.get(), 0));
        if (sqlite3_step(update.get()) != SQLITE_DONE)
          throw std::runtime_error(std::string("cannot store a picture: ") + sqlite3_errmsg(db.get()));
      }
    }
  }
  std::filesystem::rename(scratch, aTarget);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: korvant_product_models <catalogue> <folder> <catalogue with pictures>\n");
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
    std::map<std::int32_t, std::string> familyModels;
    {
      Tdm dm({"korvant_product_models"}, argv[1]);
      TDataModuleInputs inputs(dm);
      for (const TCustomDuebel* anchor : inputs.CatalogueAnchors()) {
        const auto* eu = dynamic_cast<const TCustomDuebelEU*>(anchor);
        const std::string name = TColumnGraphic::GetAnchorModelFileName(anchor);
        if (eu == nullptr || name.empty()) continue;
        familyModels.emplace(eu->Familie()->ID, name);
        if (written.insert(name).second) WriteModel(folder, name, AnchorModel(AnchorValues(*eu)));
      }
    }
    // The pictures draw the models as the program loads them: from the Common folder.
    std::filesystem::create_directories(TKorvantUtils::CommonPath());
    for (const auto& [family, model] : familyModels)
      std::filesystem::copy_file(folder / model, std::filesystem::path(TKorvantUtils::CommonPath()) / model,
                                 std::filesystem::copy_options::overwrite_existing);
    WriteCatalogueWithPictures(argv[1], argv[3], familyModels);
    std::filesystem::remove_all(scratch);
    std::printf("%zu product models\n", written.size());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvant_product_models: %s\n", e.what());
    return 1;
  }
}
