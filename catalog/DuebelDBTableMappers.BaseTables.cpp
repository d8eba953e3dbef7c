/*
 * Turns rows of the profile, picture, document and product-range tables into linked catalogue
 * objects. Except for the product ranges, which bring their own loop, the generic base passes a
 * row to LoadFromDataSet, which fills the object, adds its address to FList and returns its key.
 * Objects belong to FIDMap, while lists and links hold plain pointers. Links are resolved through
 * the mappers given to the constructors, so those must be loaded first: materials before pictures,
 * languages before document numbers, numbers before files, countries before ranges. The loaded
 * range keys then shape article queries through ArtikelRangeFilter.
 */
#include "catalog/DuebelDBTableMappers.BaseTables.h"

#include "catalog/DuebelDBTableMappers.Rows.h"
#include "core/KorvantAssert.h"

namespace korvant {

using namespace tablerows;

// ---------------------------------------------------------------------------------------------

TProfilMapper::TProfilMapper(TDuebelDB& aDB)
    : TGenericMapper(std::make_shared<TProfilList>(), aDB, "Profil", "Name", "", "ID",
                     {{"Profil", "Profiltyp_ID", "Profiltyp", "ID"}}) {}

void TProfilMapper::CheckEnumerations() { CheckEnumeration<TProfilType>("Value", "Name", "Profiltyp"); }

std::int32_t TProfilMapper::LoadFromDataSet(TDBProfil& obj, const TDBQuery& query) {
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  obj.Typ = ReadEnumeration<TProfilType>(query.FieldByName("Value"), "Profiltyp");
  obj.Breite = Float(query, "Breite");
  obj.Hoehe = Float(query, "Hoehe");
  obj.Dicke = Float(query, "Dicke");
  obj.Name = Text(query, "Name");
  // These columns may be absent from the database; the field is then 0, so a 0 here can also mean
  // that no value was supplied.
  obj.A = OptFloat(query, "A");
  obj.Wy = OptFloat(query, "Wy");
  obj.Wz = OptFloat(query, "Wz");
  obj.Iy = OptFloat(query, "Iy");
  obj.Iz = OptFloat(query, "Iz");
  obj.ey = OptFloat(query, "ey");
  // Added last: a required column that fails to read throws before this point, and the list does
  // not receive a half-filled profile.
  FList->Add(&obj);
  return key;
}

// ---------------------------------------------------------------------------------------------

TBildMapper::TBildMapper(TDuebelDB& aDB, TMaterialMapper& aMaterialMapper)
    : TGenericMapper(std::make_shared<TBildList>(), aDB, "Bild", "ID", "", "ID",
                     {{"Bild", "BildTyp_ID", "BildTyp", "ID"}}),
      FMaterialMapper(aMaterialMapper) {}

std::int32_t TBildMapper::LoadFromDataSet(TBild& obj, const TDBQuery& query) {
  obj.Name = Text(query, "Name");
  obj.BildTyp = ReadEnumeration<TBildType>(query.FieldByName("Value"), "BildTyp");
  obj.SetImage(BlobToSmartImage(query.FieldByName("Data")));
  obj.SetImageSmall(BlobToSmartImage(query.FieldByName("Data_Klein")));
  // A missing column or a key unknown to FMaterialMapper leaves obj.Material as it was
  // constructed; a known row with an ordinal outside TMaterialType makes CheckedMember throw.
  if (const TDBField* material = query.FindField("Material_ID")) {
    if (const TDBMaterial* item = FMaterialMapper.GetItem(material->AsInteger()))
      obj.Material = CheckedMember<TMaterialType>(item->Value, "Material");
  }
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  FList->Add(&obj);
  return key;
}

// ---------------------------------------------------------------------------------------------

TDokumentNummerMapper::TDokumentNummerMapper(TDuebelDB& aDB, TSprachMapper& aSprachMapper)
    : TGenericMapper(std::make_shared<TDokumentNummerList>(), aDB, "DokumentNummer", "ID", "", "ID",
                     {{"DokumentNummer", "Typ_ID", "DokumentTyp", "ID"}}),
      FSprachMapper(aSprachMapper) {}

std::int32_t TDokumentNummerMapper::LoadFromDataSet(TDokumentNummer& obj, const TDBQuery& query) {
  obj.Name = Text(query, "Name");
  obj.GueltigBis = query.FieldByName("GueltigBis").AsDateTime();
  obj.GueltigVon = query.FieldByName("GueltigVon").AsDateTime();
  obj.DokumentTyp = ReadEnumeration<TDokumentType>(query.FieldByName("Value"), "DokumentTyp");
  obj.MoertelfamilieID = Int(query, "MoertelFamilie_ID");
  const TDBField& sprache = query.FieldByName("Standard_Land_Sprachfamilie_ID");
  obj.StandardSprache = sprache.IsNull() ? nullptr : FSprachMapper.GetSpracheById(sprache.AsInteger());
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  FList->Add(&obj);
  return key;
}

// ---------------------------------------------------------------------------------------------

TDokumentDateiMapper::TDokumentDateiMapper(TDuebelDB& aDB, TSprachMapper& aSprachMapper,
                                           TDokumentNummerMapper& aDokumentNummerMapper)
    : TGenericMapper(std::make_shared<TDokumentDateiList>(), aDB, "Dokument", "ID", "", "ID"),
      FSprachMapper(aSprachMapper),
      FDokumentNummerMapper(aDokumentNummerMapper) {}

std::int32_t TDokumentDateiMapper::LoadFromDataSet(TDokumentDatei& obj, const TDBQuery& query) {
  obj.Name = Text(query, "Name");
  obj.Pfad = Text(query, "Pfad");
  const TDBField& sprache = query.FieldByName("Land_Sprachfamilie_ID");
  obj.Sprache = sprache.IsNull() ? nullptr : FSprachMapper.GetSpracheById(sprache.AsInteger());
  const TDBField& nummer = query.FieldByName("DokumentNummer_ID");
  // A null key leaves the file without a number, but a key that is set has to exist: GetItemStrict
  // throws and so fails the load.
  if (!nummer.IsNull()) obj.SetDokumentNummer(&GetItemStrict(FDokumentNummerMapper, nummer.AsInteger(), "Dokument"));
  obj.Version = OptText(query, "Version");
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  FList->Add(&obj);
  return key;
}

// Has to run while the files and their document numbers are both alive, since SetDokumentNummer
// reaches into the number that is being left.
void TDokumentDateiMapper::UnlinkItems() {
  for (auto& [key, datei] : FIDMap) datei->SetDokumentNummer(nullptr);
}

// ---------------------------------------------------------------------------------------------

TProduktpaletteMapper::TProduktpaletteMapper(TDuebelDB& aDB, TLandMapper& aLandMapper,
                                             std::vector<std::string> aProgrammeignungen)
    : TGenericMapper(std::make_shared<TProduktPaletteList>(), aDB, "Produktpalette", "ID", "", "ID",
                     {{"Produktpalette", "ID", "Programm_Produktpalette", "Produktpalette_ID"},
                      {"Programm_Produktpalette", "Programm_ID", "Programm", "ID"}}),
      FLandMapper(aLandMapper),
      FProgrammeignungen(std::move(aProgrammeignungen)) {}

// The leading space matters, because LoadZuordnungen appends this text directly behind the word
// WHERE.
std::string TProduktpaletteMapper::GetFilterCondition() const {
  return " Programm_Produktpalette.Programm_ID in (SELECT ID FROM Programm WHERE Name in " +
         QuoteStringList(FProgrammeignungen, true) + ")";
}

// Replaces the generic loop because the join with the programs can return the same range several
// times. Example: range 5 comes first with Standard_Produktpalette_ID 3 and then with 5. The first
// row creates the object with IsStandard false, the second finds it through GetItem and turns the
// flag to true without adding a second object.
void TProduktpaletteMapper::LoadFromDB() {
  Clear();
  try {
    CheckEnumerations();
    TDBQuery* query = CreateSelectQuery();
    // Declared before the cursor, so the cursor is gone by the time the query is released, on the
    // normal way out as well as after an exception.
    const TQueryRelease release(FDB, query);
    for (TDBCursor rows(*query); !rows.Eof(); rows.Next()) {
      const std::int32_t id = Int(*query, FIDFieldname);
      const bool isStandard = Int(*query, "Standard_Produktpalette_ID") == id;
      if (TProduktpalette* known = GetItem(id)) {
        known->IsStandard = known->IsStandard || isStandard;
        continue;
      }
      auto obj = std::make_unique<TProduktpalette>();
      obj->ID = id;
      obj->Name = Text(*query, "Name");
      obj->ResID = Int(*query, "ResID");
      obj->IsStandard = isStandard;
      FList->Add(obj.get());
      FIDMap.emplace(id, std::move(obj));
    }
    LoadZuordnungen();
  } catch (...) {
    // Drops the ranges read so far, so that a failed load leaves an empty mapper, and then passes
    // the error on.
    Clear();
    throw;
  }
}

void TProduktpaletteMapper::ClearZuordnungen() {
  for (auto& [key, palette] : FIDMap) palette->Laender->Clear();
}

void TProduktpaletteMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  const std::string sql =
      "SELECT LP.Produktpalette_ID, LP.Land_ID FROM Land_Produktpalette AS LP JOIN Programm_Produktpalette ON "
      "LP.Produktpalette_ID = Programm_Produktpalette.Produktpalette_ID WHERE" +
      GetFilterCondition();
  // Rows naming a range or a country that is not loaded are skipped, which is why the countries
  // must be there before this runs.
  ForEachRow(FDB, sql, [this](const TDBQuery& row) {
    TProduktpalette* palette = GetItem(row.Fields(0).AsInteger());
    TLand* land = FLandMapper.GetItem(row.Fields(1).AsInteger());
    // A range offered in several programs joins once per program: list each country once.
    if (palette != nullptr && land != nullptr && !palette->Laender->Contains(land)) palette->Laender->Add(land);
  });
}

// The keys are written into the text at the time of the call, so the ranges must be loaded before
// the filter is built; a string kept from before a reload still names the old keys.
std::string ArtikelRangeFilter(const std::string& aTable, const std::string& aColumn,
                               const TProduktpaletteMapper& aProduktpaletteMapper) {
  return " " + aTable + "." + aColumn +
         " in (SELECT Artikel_ID FROM Artikel_Produktpalette WHERE Produktpalette_ID in (" +
         JoinIntegerKeys(aProduktpaletteMapper.IDMap()) + "))";
}

}  // namespace korvant
