/*
 * Reads the catalogue tables into objects and ties these together. Each mapper covers one table:
 * LoadFromDataSet fills an object from a row and resolves the links stored in that row, then
 * LoadZuordnungen runs over the relation tables and connects objects that are already loaded.
 * Links to other tables go through the mappers passed to the constructors, so those have to be
 * loaded earlier. UnlinkItems and ClearZuordnungen take the links apart again and must run while
 * both ends exist, since lists and links are plain pointers. Several mappers also keep a map from
 * anchor key to list, which GetByDuebelID reads.
 */
#include "catalog/DuebelDBTableMappers.h"

#include "core/KorvantAssert.h"

namespace korvant {

namespace {

// Runs a relation query from the cache and hands every row to `row`; the query is closed
// afterwards, also when a row fails.
template <typename F>
void ForEachRow(TDuebelDB& db, const std::string& sql, F row) {
  // The cursor lives in the loop header, so both the end of the rows and an exception destroy it.
  // A return inside a callback ends the current row alone, like a continue. The callback gets the
  // cursor's current row by reference and has to take its values out before the cursor moves on.
  for (TDBCursor rows(db.GetQuery(sql)); !rows.Eof(); rows.Next()) row(*rows);
}

std::int32_t Int(const TDBQuery& query, std::string_view name) { return query.FieldByName(name).AsInteger(); }
double Float(const TDBQuery& query, std::string_view name) { return query.FieldByName(name).AsFloat(); }
std::string Text(const TDBQuery& query, std::string_view name) { return query.FieldByName(name).AsString(); }
bool Bool(const TDBQuery& query, std::string_view name) { return query.FieldByName(name).AsBoolean(); }

// The default stands in for a column that does not exist. A column that exists is converted by
// AsFloat whatever it holds, so the default is not a substitute for an empty value.
double OptFloat(const TDBQuery& query, std::string_view name, double aDefault = 0) {
  const TDBField* field = query.FindField(name);
  return field != nullptr ? field->AsFloat() : aDefault;
}
std::string OptText(const TDBQuery& query, std::string_view name) {
  const TDBField* field = query.FindField(name);
  return field != nullptr ? field->AsString() : std::string();
}
// The default has no preset here, because the callers need different ones: false for IsSupervisor,
// for example, but true for UseForAutoCalculation.
bool OptBool(const TDBQuery& query, std::string_view name, bool aDefault) {
  const TDBField* field = query.FindField(name);
  return field != nullptr ? field->AsBoolean() : aDefault;
}

// An ordinal that a lookup mapper has already checked against its enumeration.
template <typename E>
E CheckedMember(std::int32_t aOrdinal, std::string_view aTable) {
  // Turns the stored integer back into the enumeration type. Example: for an enumeration of four
  // members, ordinal 3 gives the last member, while 4 throws "Material: 4 is outside the range 0
  // to 3" when aTable is "Material".
  const auto member = EnumFromOrdinal<E>(aOrdinal);
  if (!member)
    throw EDuebelDBError(std::string(aTable) + ": " + std::to_string(aOrdinal) + " is outside the range 0 to " +
                         std::to_string(EnumCount<E>() - 1));
  return *member;
}

// The mounting kind of an Artikel_Montageart row; values outside the enumeration add nothing.
std::optional<TMontageArt> MontageArtOf(const TDBField& value) {
  // The mask keeps the low eight bits before the member is looked up: 3 stays 3, 259 is looked up
  // as 3 and -1 as 255. An ordinal without a member gives an empty optional, which the callers
  // test before they use it.
  const std::int64_t ordinal = value.AsLargeInt() & 0xFF;
  return EnumFromOrdinal<TMontageArt>(ordinal);
}

// Shared by the accessory and the screw mapper. The rows cover articles of other kinds too, so
// both callers must drop the ones that their own GetItem does not know. They read the columns by
// position, so Artikel_ID has to stay first and Value second.
const std::string kMontageartSQL =
    "SELECT Artikel_ID, Value FROM Artikel_Montageart, Montageart WHERE Artikel_Montageart.Montageart_ID = "
    "Montageart.ID";

template <typename L>
L& ListOf(std::map<std::int32_t, L>& aMap, std::int32_t aKey) {
  // The index operator creates an empty pointer for a new key, and the next line gives it a list,
  // so callers can add at once. The reference stays valid when further keys are inserted, as
  // references into a std::map do.
  auto& list = aMap[aKey];
  if (!list) list = std::make_shared<typename L::element_type>();
  return list;
}

template <typename L>
L FindList(const std::map<std::int32_t, L>& aMap, std::int32_t aKey) {
  // Uses find, not the index operator, so that asking for an unknown key does not create an entry.
  // The answer is then a null pointer; otherwise it is the stored list itself and not a copy, so a
  // change made through it shows up in the mapper.
  const auto it = aMap.find(aKey);
  return it == aMap.end() ? L() : it->second;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TProfilMapper::TProfilMapper(TDuebelDB& aDB)
    : TGenericMapper(std::make_shared<TProfilList>(), aDB, "Profil", "Name", "", "ID",
                     {{"Profil", "Profiltyp_ID", "Profiltyp", "ID"}}) {}

// The Value column of Profiltyp holds ordinals of TProfilType. Table and enumeration therefore
// have to be extended together.
void TProfilMapper::CheckEnumerations() { CheckEnumeration<TProfilType>("Value", "Name", "Profiltyp"); }

std::int32_t TProfilMapper::LoadFromDataSet(TDBProfil& obj, const TDBQuery& query) {
  // The key is kept until the end because the caller needs it, although the object enters FList as
  // the last step, after the required columns have been read.
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  obj.Typ = ReadEnumeration<TProfilType>(query.FieldByName("Value"), "Profiltyp");
  obj.Breite = Float(query, "Breite");
  obj.Hoehe = Float(query, "Hoehe");
  obj.Dicke = Float(query, "Dicke");
  obj.Name = Text(query, "Name");
  // From here on the columns are optional, in contrast to those above. A database without them
  // loads normally and leaves 0 in the fields, which a user of the values cannot tell from a
  // stored 0.
  obj.A = OptFloat(query, "A");
  obj.Wy = OptFloat(query, "Wy");
  obj.Wz = OptFloat(query, "Wz");
  obj.Iy = OptFloat(query, "Iy");
  obj.Iz = OptFloat(query, "Iz");
  obj.ey = OptFloat(query, "ey");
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
  // Two gaps are tolerated: the column may be missing and its key may be unknown, and in both
  // cases obj.Material keeps its initial value. Only a row that is found gets converted, and an
  // ordinal outside TMaterialType then throws.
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
  // A null in the column means no standard language. Otherwise the language is looked up by its
  // key, which requires the languages to be loaded before the document numbers.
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
  // A set key that has no document number is an error in the data and stops the load: key 7 would
  // give "Dokument: no row with the key 7 in" followed by the table name. A null key is allowed
  // and leaves the link unset.
  if (!nummer.IsNull()) obj.SetDokumentNummer(&GetItemStrict(FDokumentNummerMapper, nummer.AsInteger(), "Dokument"));
  obj.Version = OptText(query, "Version");
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  FList->Add(&obj);
  return key;
}

void TDokumentDateiMapper::UnlinkItems() {
  // Clearing the link from the file's side also serves the number, whose list would otherwise keep
  // the address of a freed file. The files must therefore be cleared before the numbers.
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

// Selects the programs by name through a subquery. The text refers to Programm_Produktpalette, so
// a statement that uses it has to join that table, and it starts with a space because
// LoadZuordnungen puts it straight after WHERE.
std::string TProduktpaletteMapper::GetFilterCondition() const {
  return " Programm_Produktpalette.Programm_ID in (SELECT ID FROM Programm WHERE Name in " +
         QuoteStringList(FProgrammeignungen, true) + ")";
}

// Brings its own loop, since the joins to the programs yield a row per range and program. A range
// met for the first time becomes an object; later rows with the same key can only raise its
// standard flag. The relations follow once the rows are through, because they look the ranges up
// by key.
void TProduktpaletteMapper::LoadFromDB() {
  Clear();
  try {
    CheckEnumerations();
    TDBQuery* query = CreateSelectQuery();
    // Gives the query back when the try block is left, also by an exception. It is declared ahead
    // of the cursor and is therefore destroyed after it.
    const TQueryRelease release(FDB, query);
    for (TDBCursor rows(*query); !rows.Eof(); rows.Next()) {
      const std::int32_t id = Int(*query, FIDFieldname);
      // The row carries the key of the program's standard range. For range 5 the rows (5, standard
      // 3) and (5, standard 5) give false and true; joined by the or below, the range ends up as
      // standard whichever row comes first.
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
      // The list gets the plain address before the map takes ownership in the next line. Reversing
      // the two would read obj after it has been moved from and add a null pointer.
      FList->Add(obj.get());
      FIDMap.emplace(id, std::move(obj));
    }
    LoadZuordnungen();
  } catch (...) {
    // A failure in the rows or in the relations must not leave some of the ranges behind, so the
    // mapper is emptied before the error goes on to the caller.
    Clear();
    throw;
  }
}

// Undoes what LoadZuordnungen adds and leaves the ranges themselves in place.
void TProduktpaletteMapper::ClearZuordnungen() {
  for (auto& [key, palette] : FIDMap) palette->Laender->Clear();
}

void TProduktpaletteMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  const std::string sql =
      "SELECT LP.Produktpalette_ID, LP.Land_ID FROM Land_Produktpalette AS LP JOIN Programm_Produktpalette ON "
      "LP.Produktpalette_ID = Programm_Produktpalette.Produktpalette_ID WHERE" +
      GetFilterCondition();
  // The statement repeats the program filter of the main query, so it concerns the same ranges. A
  // row whose range or country is not loaded is passed over without an error; a country can be
  // missing here when its own mapper has filtered it out.
  ForEachRow(FDB, sql, [this](const TDBQuery& row) {
    TProduktpalette* palette = GetItem(row.Fields(0).AsInteger());
    TLand* land = FLandMapper.GetItem(row.Fields(1).AsInteger());
    // A range offered in several programs joins once per program: list each country once.
    if (palette != nullptr && land != nullptr && !palette->Laender->Contains(land)) palette->Laender->Add(land);
  });
}

std::string ArtikelRangeFilter(const std::string& aTable, const std::string& aColumn,
                               const TProduktpaletteMapper& aProduktpaletteMapper) {
  // The condition consists of text with the current range keys in it. With the ranges 3 and 7
  // loaded it accepts the articles that Artikel_Produktpalette assigns to 3 or 7. Build it after
  // the ranges are loaded and again after a reload.
  return " " + aTable + "." + aColumn +
         " in (SELECT Artikel_ID FROM Artikel_Produktpalette WHERE Produktpalette_ID in (" +
         JoinIntegerKeys(aProduktpaletteMapper.IDMap()) + "))";
}

// ---------------------------------------------------------------------------------------------

TDuebelKopfformMapper::TDuebelKopfformMapper(TDuebelDB& aDB, TProduktpaletteMapper& aProduktpaletteMapper,
                                             TBildMapper& aBildMapper)
    : TGenericMapper(std::make_shared<TDuebelKopfformList>(), aDB, "DuebelKopfform", "ID", "", "ID",
                     {{"DuebelKopfform", "WasherUsageType_ID", "WasherUsageType", "ID"},
                      {"DuebelKopfform", "DuebelKopfformTyp_ID", "DuebelKopfformTyp", "ID"}}),
      FProduktpaletteMapper(aProduktpaletteMapper),
      FBildMapper(aBildMapper) {}

std::int32_t TDuebelKopfformMapper::LoadFromDataSet(TDuebelKopfform& obj, const TDBQuery& query) {
  obj.Name = Text(query, "StandardBezeichnung");
  // Both joined lookup tables supply a column called Value. The query names the second one
  // Value_1, so the two reads depend on the order of the joins in the constructor: WasherUsageType
  // first, DuebelKopfformTyp second. Swapping the joins would exchange the two ordinals.
  obj.WasherUsage = ReadEnumeration<TWasherUsageType>(query.FieldByName("Value"), "WasherUsageType");
  obj.Typ = ReadEnumeration<THeadVersions>(query.FieldByName("Value_1"), "DuebelKopfformTyp");
  obj.IsStandard = OptBool(query, "IsStandard", false);
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  FList->Add(&obj);
  return key;
}

// Removes the relations but keeps the head shapes. The map by anchor must go along with them,
// since LoadZuordnungen appends to its lists and a second run would otherwise enter the same
// shapes twice.
void TDuebelKopfformMapper::ClearZuordnungen() {
  FDuebelID_ItemMap.clear();
  for (auto& [key, kopfform] : FIDMap) {
    kopfform->ClearProduktpaletten();
    kopfform->Bilder()->Clear();
  }
}

void TDuebelKopfformMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  ForEachRow(FDB, "SELECT * FROM DuebelKopfform_Produktpalette", [this](const TDBQuery& row) {
    // Without a sort order the table says nothing usable about the ranges.
    const TDBField* sortOrder = row.FindField("SortOrder");
    // Leaves the callback for this row. As the column is missing for the whole result, the
    // remaining rows end here as well and the shapes stay without ranges.
    if (sortOrder == nullptr) return;
    TDuebelKopfform* kopfform = GetItem(Int(row, "DuebelKopfform_ID"));
    TProduktpalette* palette = FProduktpaletteMapper.GetItem(Int(row, "Produktpalette_ID"));
    if (kopfform != nullptr && palette != nullptr) kopfform->AddProduktpalette(palette, sortOrder->AsInteger());
  });
  // The columns are read by position, here the picture first and the owner second. Changing the
  // SELECT list means changing the indexes in the callback too.
  ForEachRow(FDB, "SELECT Bild_ID,DuebelKopfform_ID FROM DuebelKopfform_Bild", [this](const TDBQuery& row) {
    TBild* bild = FBildMapper.GetItem(row.Fields(0).AsInteger());
    TDuebelKopfform* kopfform = GetItem(row.Fields(1).AsInteger());
    if (bild != nullptr && kopfform != nullptr) kopfform->AddBild(bild);
  });
  // A list for an anchor comes into being with its first known head shape. An anchor whose rows
  // name unknown shapes therefore has no entry, the same as an anchor without rows.
  ForEachRow(FDB, "SELECT Duebel_ID,DuebelKopfform_ID FROM Duebel_DuebelKopfform", [this](const TDBQuery& row) {
    if (TDuebelKopfform* kopfform = GetItem(row.Fields(1).AsInteger()))
      ListOf(FDuebelID_ItemMap, row.Fields(0).AsInteger())->Add(kopfform);
  });
}

// Null when no loaded head shape belongs to the anchor.
IDuebelKopfformList TDuebelKopfformMapper::GetByDuebelID(std::int32_t aDuebelID) const {
  return FindList(FDuebelID_ItemMap, aDuebelID);
}

// ---------------------------------------------------------------------------------------------

TArtikelMapper::TArtikelMapper(TDuebelDB& aDB, TProduktpaletteMapper& aProduktpaletteMapper)
    : TGenericMapper(std::make_shared<TArtikelList>(), aDB, "Artikel", "ArtikelID", "", "ArtikelID"),
      FProduktpaletteMapper(aProduktpaletteMapper) {}

// Restricts the load to articles of the loaded ranges. The range mapper must have been filled
// before this condition is requested.
std::string TArtikelMapper::GetFilterCondition() const {
  return ArtikelRangeFilter("Artikel", "ArtikelID", FProduktpaletteMapper);
}

std::int32_t TArtikelMapper::LoadFromDataSet(TArtikel& obj, const TDBQuery& query) {
  obj.ArtikelID = Int(query, "ArtikelID");
  // No lookup table is joined for the type: the key column itself is read as the ordinal of
  // TArtikelType, so the keys in the database have to agree with the enumeration.
  obj.ArtikelTyp = ReadEnumeration<TArtikelType>(query.FieldByName("ArtikelTyp_ID"), "Artikel");
  obj.ArtikelNummer = Text(query, "Artikelnummer");
  obj.Name = Text(query, "Name");
  obj.VE = Int(query, "VE");
  obj.ResID = Int(query, "ResID");
  obj.Gewicht = OptFloat(query, "Gewicht");
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  FList->Add(&obj);
  return key;
}

void TArtikelMapper::ClearZuordnungen() {
  for (auto& [key, artikel] : FIDMap) artikel->Produktpaletten->Clear();
}

void TArtikelMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  // The table is read without the filter of the main query. Rows for articles or ranges that were
  // not loaded are sorted out by the two lookups.
  ForEachRow(FDB, "SELECT Artikel_ID, Produktpalette_ID FROM Artikel_Produktpalette", [this](const TDBQuery& row) {
    TArtikel* artikel = GetItem(row.Fields(0).AsInteger());
    TProduktpalette* palette = FProduktpaletteMapper.GetItem(row.Fields(1).AsInteger());
    if (artikel != nullptr && palette != nullptr) artikel->Produktpaletten->Add(palette);
  });
}

// ---------------------------------------------------------------------------------------------

TZubehoerartikelMapper::TZubehoerartikelMapper(TDuebelDB& aDB, TProduktpaletteMapper& aProduktpaletteMapper,
                                               TBildMapper& aBildMapper, TArtikelMapper& aArtikelMapper)
    : TSpecialArtikelMapper(std::make_shared<TZubehoerartikelList>(), aDB, "ZubehoerArtikel", "ZubehoerArtikelID",
                            {{"ZubehoerArtikel", "Zubehoertyp_ID", "Zubehoertyp", "ZubehoerTypID"}},
                            aProduktpaletteMapper, aArtikelMapper),
      FBildMapper(aBildMapper) {
  // The presence of the link table is determined once, at construction, and remembered for later
  // loads. LoadZuordnungen relies on this flag to avoid a query on a table that does not exist.
  FHasZubehoerLinks = TableExists(FDB, "ZubehoerArtikel_ZubehoerArtikel");
}

void TZubehoerartikelMapper::CheckEnumerations() {
  CheckEnumeration<TZubehoerartikelType>("Value", "Name", "Zubehoertyp");
}

std::int32_t TZubehoerartikelMapper::LoadFromDataSet(TZubehoerArtikel& obj, const TDBQuery& query) {
  obj.DurchmesserMin = Float(query, "DurchmesserMin");
  obj.DurchmesserMax = Float(query, "DurchmesserMax");
  obj.DurchmesserPrefix = Text(query, "DurchmesserPrefix");
  obj.ZubehoerTyp = ReadEnumeration<TZubehoerartikelType>(query.FieldByName("Value"), "Zubehoertyp");
  obj.Groesse = Float(query, "Groesse");
  obj.ScheibenDicke = OptFloat(query, "ScheibenDicke");
  // The article part is left to AdoptArtikel, which also supplies the key. The accessory's own
  // fields are read before it, so a faulty column throws before the article is taken over.
  return AdoptArtikel(obj, query);
}

void TZubehoerartikelMapper::ClearZuordnungen() {
  for (auto& [key, artikel] : FIDMap) {
    // The set is emptied explicitly because LoadZuordnungen adds members one at a time. Without
    // the reset, kinds from an earlier run would remain.
    artikel->MontageArten = {};
    artikel->ZubehoerartikelList->Clear();
    artikel->Bilder()->Clear();
  }
}

void TZubehoerartikelMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  ForEachRow(FDB, "SELECT Bild_ID,ZubehoerArtikel_ID FROM ZubehoerArtikel_Bild", [this](const TDBQuery& row) {
    TBild* bild = FBildMapper.GetItem(row.Fields(0).AsInteger());
    TZubehoerArtikel* artikel = GetItem(row.Fields(1).AsInteger());
    if (bild != nullptr && artikel != nullptr) artikel->AddBild(bild);
  });
  // An article with several mounting kinds comes in several rows, and Include gathers them in one
  // set. Articles unknown to this mapper and values without a member contribute nothing.
  ForEachRow(FDB, kMontageartSQL, [this](const TDBQuery& row) {
    TZubehoerArtikel* artikel = GetItem(row.Fields(0).AsInteger());
    const auto montageart = MontageArtOf(row.Fields(1));
    if (artikel != nullptr && montageart) artikel->MontageArten.Include(*montageart);
  });
  // Accessory links are the last step for this reason: whatever is placed below this line is
  // skipped in a database without the link table.
  if (!FHasZubehoerLinks) return;
  ForEachRow(FDB, "SELECT ZubehoerArtikelFrom_ID,ZubehoerArtikelTo_ID FROM ZubehoerArtikel_ZubehoerArtikel",
             [this](const TDBQuery& row) {
               // Looks both ends up by their article id through the list instead of using GetItem.
               // The link has a direction: a row with 10 and 20 enters article 20 under article
               // 10, but not the reverse. The reverse needs a row of its own.
               TZubehoerArtikel* from = FList->GetByArtikelID(row.Fields(0).AsInteger());
               TZubehoerArtikel* to = FList->GetByArtikelID(row.Fields(1).AsInteger());
               if (from != nullptr && to != nullptr) from->AddZubehoerArtikel(to);
             });
}

// ---------------------------------------------------------------------------------------------

TAnschlussgewindeDurchmesserMapper::TAnschlussgewindeDurchmesserMapper(TDuebelDB& aDB)
    : TGenericMapper(std::make_shared<TAnschlussgewindeDurchmesserList>(), aDB, "AnschlussgewindeDurchmesser", "ID",
                     "", "ID") {}

std::int32_t TAnschlussgewindeDurchmesserMapper::LoadFromDataSet(TAnschlussgewindeDurchmesser& obj,
                                                                 const TDBQuery& query) {
  // This row supplies the text of the diameter alone. The article that it belongs to is connected
  // later by TDuebelartikelMapper, because the articles are loaded after this table.
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  obj.Durchmesser = Text(query, "Durchmesser");
  FList->Add(&obj);
  return key;
}

// ---------------------------------------------------------------------------------------------

TDuebelartikelMapper::TDuebelartikelMapper(TDuebelDB& aDB, TAnschlussgewindeDurchmesserMapper* aAnschlussgewindeMapper,
                                           TZubehoerartikelMapper& aZubehoerartikelMapper,
                                           TProduktpaletteMapper& aProduktpaletteMapper,
                                           TDuebelKopfformMapper& aKopfformMapper, TArtikelMapper& aArtikelMapper)
    : TSpecialArtikelMapper(std::make_shared<TDuebelartikelList>(), aDB, "DuebelArtikel", "DuebelArtikelID", {},
                            aProduktpaletteMapper, aArtikelMapper),
      FAnschlussgewindeMapper(aAnschlussgewindeMapper),
      FZubehoerartikelMapper(aZubehoerartikelMapper),
      FKopfformMapper(aKopfformMapper) {}

std::int32_t TDuebelartikelMapper::LoadFromDataSet(TDuebelArtikel& obj, const TDBQuery& query) {
  obj.tfix = Float(query, "tfix");
  obj.l = Float(query, "l");
  obj.MSU = Float(query, "MSU");
  obj.AnforderungErfuelltAb = Float(query, "AnforderungErfuelltAb");
  obj.DurchmesserUScheibe = OptFloat(query, "DurchmesserUScheibe");
  obj.HoeheUScheibe = OptFloat(query, "HoeheUScheibe");
  obj.dh = OptFloat(query, "dh");
  // The head shape may be null, but a key that is present must be known. GetItemStrict throws
  // otherwise, so an article does not silently lose its head shape.
  const TDBField& kopfform = query.FieldByName("DuebelKopfform_ID");
  obj.Kopfform = kopfform.IsNull() ? nullptr : &GetItemStrict(FKopfformMapper, kopfform.AsInteger(), "DuebelArtikel");
  return AdoptArtikel(obj, query);
}

// Creates both lists together, and so the test of DuebelArtikel is enough for the pair. An anchor
// that has special accessories but no articles of its own thus gets an empty article list and not
// a null one.
TDuebelArtikelLists& TDuebelartikelMapper::ListsOf(std::int32_t aDuebelID) {
  TDuebelArtikelLists& lists = FDuebelID_ArtikelMap[aDuebelID];
  if (!lists.DuebelArtikel) {
    lists.DuebelArtikel = std::make_shared<TDuebelartikelList>();
    lists.SpezialZubehoerArtikel = std::make_shared<TZubehoerartikelList>();
  }
  return lists;
}

// The map is dropped as a whole, since its lists are filled by appending. The articles survive,
// and their accessory and thread lists are emptied in place.
void TDuebelartikelMapper::ClearZuordnungen() {
  FDuebelID_ArtikelMap.clear();
  for (auto& [key, artikel] : FIDMap) {
    artikel->ZubehoerArtikelList->Clear();
    artikel->AnschlussgewindeDurchmesserList->Clear();
  }
}

void TDuebelartikelMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  // Artikel_Duebel mixes articles of different kinds. This statement picks the rows that belong to
  // DuebelArtikel and the next one those of ZubehoerArtikel; the results go into the two separate
  // lists of the same anchor, whichever of them creates the entry.
  ForEachRow(FDB,
             "SELECT A.Artikel_ID, A.Duebel_ID FROM Artikel_Duebel AS A, DuebelArtikel AS D WHERE A.Artikel_ID = "
             "D.Artikel_ID;",
             [this](const TDBQuery& row) {
               if (TDuebelArtikel* artikel = GetItem(row.Fields(0).AsInteger()))
                 ListsOf(row.Fields(1).AsInteger()).DuebelArtikel->Add(artikel);
             });
  ForEachRow(FDB,
             "SELECT A.Artikel_ID, A.Duebel_ID FROM Artikel_Duebel AS A, ZubehoerArtikel AS Z WHERE A.Artikel_ID = "
             "Z.Artikel_ID;",
             [this](const TDBQuery& row) {
               if (TZubehoerArtikel* zubehoer = FZubehoerartikelMapper.GetItem(row.Fields(0).AsInteger()))
                 ListsOf(row.Fields(1).AsInteger()).SpezialZubehoerArtikel->Add(zubehoer);
             });
  // This relation concerns accessories of a single article, while the statement before collects
  // accessories for a whole anchor. They are stored in different places.
  ForEachRow(FDB, "SELECT ZubehoerArtikel_ID,DuebelArtikel_ID FROM DuebelArtikel_ZubehoerArtikel",
             [this](const TDBQuery& row) {
               TZubehoerArtikel* zubehoer = FZubehoerartikelMapper.GetItem(row.Fields(0).AsInteger());
               TDuebelArtikel* artikel = GetItem(row.Fields(1).AsInteger());
               if (zubehoer != nullptr && artikel != nullptr) artikel->AddZubehoerArtikel(zubehoer);
             });
  // The mapper is null when the thread table is missing, and the query below reads that very
  // table. Steps that do not depend on it belong above this line.
  if (FAnschlussgewindeMapper == nullptr) return;
  // The thread table serves as its own relation: ID names the diameter and DuebelArtikelID the
  // article that receives it. One article can appear in several rows and then collects several
  // diameters.
  ForEachRow(FDB, "SELECT ID,DuebelArtikelID FROM AnschlussgewindeDurchmesser", [this](const TDBQuery& row) {
    TAnschlussgewindeDurchmesser* durchmesser = FAnschlussgewindeMapper->GetItem(row.Fields(0).AsInteger());
    TDuebelArtikel* artikel = GetItem(row.Fields(1).AsInteger());
    if (durchmesser != nullptr && artikel != nullptr) artikel->AddAnschlussgewindeDurchmesser(durchmesser);
  });
}

// Returns the pair by value, but its members share the stored lists. For an anchor without an
// entry the members are default-constructed, so DuebelArtikel is null.
TDuebelArtikelLists TDuebelartikelMapper::GetByDuebelID(std::int32_t aDuebelID) const {
  const auto it = FDuebelID_ArtikelMap.find(aDuebelID);
  return it == FDuebelID_ArtikelMap.end() ? TDuebelArtikelLists{} : it->second;
}

// ---------------------------------------------------------------------------------------------

TMoertelfamilieMapper::TMoertelfamilieMapper(TDuebelDB& aDB, TZubehoerartikelMapper& aZubehoerartikelMapper,
                                             TProduktpaletteMapper& aProduktpaletteMapper, TBildMapper& aBildMapper)
    : TGenericMapper(std::make_shared<TMoertelFamilieList>(), aDB, "MoertelFamilie", "ID", "", "ID"),
      FZubehoerartikelMapper(aZubehoerartikelMapper),
      FProduktpaletteMapper(aProduktpaletteMapper),
      FBildMapper(aBildMapper) {}

std::int32_t TMoertelfamilieMapper::LoadFromDataSet(TMoertelFamilie& obj, const TDBQuery& query) {
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  obj.Name = Text(query, "Name");
  // The three columns read with a default may be missing from the database. The family then counts
  // as an ordinary one with an empty display name, and the load goes on.
  obj.IsSupervisor = OptBool(query, "IsSupervisor", false);
  obj.DisplayName = OptText(query, "DisplayName");
  obj.IsTestversionOnly = OptBool(query, "OnlyForTestversion", false);
  FList->Add(&obj);
  return key;
}

// MoertelArtikel is emptied as well, although LoadZuordnungen below does not fill it: the articles
// are tied to their family by TMoertelartikelMapper. Calling this after those articles are loaded
// therefore takes away entries that a new LoadZuordnungen does not restore.
void TMoertelfamilieMapper::ClearZuordnungen() {
  for (auto& [key, familie] : FIDMap) {
    familie->ClearProduktpaletten();
    familie->MoertelArtikel->Clear();
    familie->ZubehoerArtikel->Clear();
    familie->Bilder()->Clear();
  }
}

void TMoertelfamilieMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  ForEachRow(FDB, "SELECT Bild_ID,MoertelFamilie_ID FROM MoertelFamilie_Bild", [this](const TDBQuery& row) {
    TBild* bild = FBildMapper.GetItem(row.Fields(0).AsInteger());
    TMoertelFamilie* familie = GetItem(row.Fields(1).AsInteger());
    if (bild != nullptr && familie != nullptr) familie->AddBild(bild);
  });
  // Selects all columns because UseForAutoCalculation may be missing and is then taken as true.
  // SortOrder, in contrast, is read as a required column.
  ForEachRow(FDB, "SELECT * FROM MoertelFamilie_Produktpalette", [this](const TDBQuery& row) {
    TMoertelFamilie* familie = GetItem(Int(row, "MoertelFamilie_ID"));
    TProduktpalette* palette = FProduktpaletteMapper.GetItem(Int(row, "Produktpalette_ID"));
    if (familie != nullptr && palette != nullptr)
      familie->AddProduktpalette(palette, Int(row, "SortOrder"), OptBool(row, "UseForAutoCalculation", true));
  });
  // The row carries a general article id. Looking it up in the accessory mapper leaves out
  // articles of other kinds.
  ForEachRow(FDB, "SELECT Artikel_ID,Moertelfamilie_ID FROM Artikel_Moertelfamilie", [this](const TDBQuery& row) {
    TZubehoerArtikel* zubehoer = FZubehoerartikelMapper.GetItem(row.Fields(0).AsInteger());
    TMoertelFamilie* familie = GetItem(row.Fields(1).AsInteger());
    if (zubehoer != nullptr && familie != nullptr) familie->AddZubehoerArtikel(zubehoer);
  });
}

// ---------------------------------------------------------------------------------------------

TSchraubenfamilieMapper::TSchraubenfamilieMapper(TDuebelDB& aDB, TProduktpaletteMapper&, TBildMapper& aBildMapper)
    : TGenericMapper(std::make_shared<TSchraubenfamilieList>(), aDB, "SchraubenFamilie", "ID", "", "ID"),
      FBildMapper(aBildMapper) {}

std::int32_t TSchraubenfamilieMapper::LoadFromDataSet(TSchraubenFamilie& obj, const TDBQuery& query) {
  // The base call supplies the key; the name comes from the column StandardBezeichnung, not from
  // one called Name.
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  obj.Name = Text(query, "StandardBezeichnung");
  FList->Add(&obj);
  return key;
}

// The articles of a family are not part of the relations that LoadZuordnungen reads; they come
// from TSchraubenartikelMapper. Emptying them here means that the articles have to be linked again
// afterwards.
void TSchraubenfamilieMapper::ClearZuordnungen() {
  for (auto& [key, familie] : FIDMap) {
    familie->SchraubenArtikel->Clear();
    familie->Bilder()->Clear();
  }
  FDuebelID_ItemMap.clear();
}

void TSchraubenfamilieMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  ForEachRow(FDB, "SELECT Bild_ID,SchraubenFamilie_ID FROM SchraubenFamilie_Bild", [this](const TDBQuery& row) {
    TBild* bild = FBildMapper.GetItem(row.Fields(0).AsInteger());
    TSchraubenFamilie* familie = GetItem(row.Fields(1).AsInteger());
    if (bild != nullptr && familie != nullptr) familie->AddBild(bild);
  });
  // Builds the map from anchor to screw families. The list is requested only after the family has
  // been found, so rows with an unknown family leave no empty list behind.
  ForEachRow(FDB, "SELECT Duebel_ID,Schraubenfamilie_ID FROM Duebel_Schraubenfamilie", [this](const TDBQuery& row) {
    if (TSchraubenFamilie* familie = GetItem(row.Fields(1).AsInteger()))
      ListOf(FDuebelID_ItemMap, row.Fields(0).AsInteger())->Add(familie);
  });
}

// Null for an anchor that no loaded screw family is assigned to.
ISchraubenfamilieList TSchraubenfamilieMapper::GetByDuebelID(std::int32_t aDuebelID) const {
  return FindList(FDuebelID_ItemMap, aDuebelID);
}

// ---------------------------------------------------------------------------------------------

TSchraubenartikelMapper::TSchraubenartikelMapper(TDuebelDB& aDB, TProduktpaletteMapper& aProduktpaletteMapper,
                                                 TSchraubenfamilieMapper& aSchraubenfamilieMapper,
                                                 TArtikelMapper& aArtikelMapper)
    : TSpecialArtikelMapper(std::make_shared<TSchraubenartikelList>(), aDB, "SchraubenArtikel", "SchraubenArtikelID",
                            {{"SchraubenArtikel", "Material_ID", "Material", "ID"}}, aProduktpaletteMapper,
                            aArtikelMapper),
      FSchraubenfamilieMapper(aSchraubenfamilieMapper) {}

std::int32_t TSchraubenartikelMapper::LoadFromDataSet(TSchraubenArtikel& obj, const TDBQuery& query) {
  obj.Durchmesser = Float(query, "Durchmesser");
  obj.DurchmesserPrefix = Text(query, "DurchmesserPrefix");
  obj.Material = ReadEnumeration<TMaterialType>(query.FieldByName("Value"), "Material");
  obj.tfix = Float(query, "tfix");
  obj.TInst = Float(query, "Tinst");
  // The field is looked up early, so that a missing column throws before the article is adopted,
  // while its value is used after adoption. A null key leaves the article without a family, and a
  // key unknown to the family mapper passes a null pointer on.
  const TDBField& familie = query.FieldByName("Schraubenfamilie_ID");
  const std::int32_t key = AdoptArtikel(obj, query);
  // Set last: the family then lists an article that is complete.
  if (!familie.IsNull()) obj.SetSchraubenFamilie(FSchraubenfamilieMapper.GetItem(familie.AsInteger()));
  return key;
}

void TSchraubenartikelMapper::UnlinkItems() {
  // Takes the articles out of the lists of their families before they are freed. The families must
  // still exist, so this mapper has to be cleared ahead of TSchraubenfamilieMapper.
  for (auto& [key, artikel] : FIDMap) artikel->SetSchraubenFamilie(nullptr);
}

void TSchraubenartikelMapper::ClearZuordnungen() {
  // Resets the sets, because the loader adds to whatever is already in them.
  for (auto& [key, artikel] : FIDMap) artikel->MontageArten = {};
}

void TSchraubenartikelMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  // Runs the same statement as the accessory mapper but keeps the rows of screws. An article
  // listed with two mounting kinds ends up with both in its set.
  ForEachRow(FDB, kMontageartSQL, [this](const TDBQuery& row) {
    TSchraubenArtikel* artikel = GetItem(row.Fields(0).AsInteger());
    const auto montageart = MontageArtOf(row.Fields(1));
    if (artikel != nullptr && montageart) artikel->MontageArten.Include(*montageart);
  });
}

// ---------------------------------------------------------------------------------------------

TMoertelartikelMapper::TMoertelartikelMapper(TDuebelDB& aDB, TProduktpaletteMapper& aProduktpaletteMapper,
                                             TMoertelfamilieMapper& aMoertelfamilieMapper,
                                             TArtikelMapper& aArtikelMapper)
    : TSpecialArtikelMapper(std::make_shared<TMoertelartikelList>(), aDB, "MoertelArtikel", "MoertelArtikelID",
                            {{"MoertelArtikel", "MoertelArtikelTyp_ID", "MoertelArtikelTyp", "ID"}},
                            aProduktpaletteMapper, aArtikelMapper),
      FMoertelfamilieMapper(aMoertelfamilieMapper) {}

void TMoertelartikelMapper::CheckEnumerations() {
  // Value holds ordinals of TMoertelartikelType, so a new type needs a row in the table and a
  // member in the enumeration.
  CheckEnumeration<TMoertelartikelType>("Value", "Name", "MoertelArtikelTyp");
}

std::int32_t TMoertelartikelMapper::LoadFromDataSet(TMoertelArtikel& obj, const TDBQuery& query) {
  obj.Durchmesser = Float(query, "Durchmesser");
  obj.DurchmesserPrefix = Text(query, "DurchmesserPrefix");
  obj.Volumen = Float(query, "Volumen");
  obj.MoertelTyp = ReadEnumeration<TMoertelartikelType>(query.FieldByName("Value"), "MoertelArtikelTyp");
  // Optional column: without it hef is 0, not an error.
  obj.hef = OptFloat(query, "hef");
  const TDBField& familie = query.FieldByName("Moertelfamilie_ID");
  // The family link is made after adoption, so that the family is given an article whose fields
  // and key are in place. An unknown family key sets a null link and does not stop the load.
  const std::int32_t key = AdoptArtikel(obj, query);
  if (!familie.IsNull()) obj.SetMoertelFamilie(FMoertelfamilieMapper.GetItem(familie.AsInteger()));
  return key;
}

void TMoertelartikelMapper::UnlinkItems() {
  // Setting the family to null detaches the article while the family is still alive; afterwards
  // the articles can be freed without leaving their addresses in the family.
  for (auto& [key, artikel] : FIDMap) artikel->SetMoertelFamilie(nullptr);
}

// ---------------------------------------------------------------------------------------------

TFamilieMapper::TFamilieMapper(TDuebelDB& aDB, TDBMapper& aDBMapper)
    : TGenericMapper(std::make_shared<TFamilieList>(), aDB, "Familie", "Name", "", "ID"), FDBMapper(aDBMapper) {}

std::string TFamilieMapper::SelectSQL() const {
  // Replaces the generated statement by one that fetches picture data along with the family. In
  // the subquery ID belongs to Bild, the inner table, while Bild_ID comes from the family row.
  // ORDER BY Name sets the order in which the families reach FList.
  return "SELECT Familie.*, (SELECT Bild.Data FROM Bild  WHERE (Bild_ID=ID)) AS DATA FROM Familie ORDER BY Name;";
}

std::int32_t TFamilieMapper::LoadFromDataSet(TFamilie& obj, const TDBQuery& query) {
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  obj.SetName(Text(query, "Name"));
  obj.IsVerbund = Bool(query, "IsVerbund");
  obj.IsInnengewinde = Bool(query, "IsInnengewinde");
  // Optional in several ways: without the column, the list or a matching row the field keeps its
  // initial value. The list is fetched through FDBMapper, whose force-transfer mapper must already
  // be loaded. An ordinal outside TKrafteinleitungType throws.
  if (const TDBField* kraft = query.FindField("Krafteinleitung_ID")) {
    const IKrafteinleitungList list = FDBMapper.Krafteinleitungen();
    if (const TKrafteinleitung* item = list ? list->GetByID(kraft->AsInteger()) : nullptr)
      obj.Krafteinleitung = CheckedMember<TKrafteinleitungType>(item->Value, "Krafteinleitung");
  }
  obj.DisplayName = OptText(query, "DisplayName");
  obj.IsTestversionOnly = OptBool(query, "OnlyForTestversion", false);
  FList->Add(&obj);
  return key;
}

// Empties what LoadZuordnungen fills, so that it can run again without duplicates. The links to
// the groups are not touched; those are handled by TGruppeMapper.
void TFamilieMapper::ClearZuordnungen() {
  for (auto& [key, familie] : FIDMap) {
    familie->ClearProduktpaletten();
    familie->Zubehoerartikel->Clear();
    familie->Bilder()->Clear();
  }
}

void TFamilieMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  // Fetched once before the loop and held by a local pointer, so the callback can use it by
  // reference: ForEachRow finishes before this method returns. The pictures must have been loaded
  // earlier.
  const IBildList bilder = FDBMapper.Bilder();
  ForEachRow(FDB, "SELECT Bild_ID,Familie_ID FROM Familie_Bild", [&](const TDBQuery& row) {
    TBild* bild = bilder->GetByID(row.Fields(0).AsInteger());
    TFamilie* familie = GetItem(row.Fields(1).AsInteger());
    if (bild != nullptr && familie != nullptr) familie->AddBild(bild);
  });
  const IProduktpaletteList paletten = FDBMapper.Produktpaletten();
  ForEachRow(FDB, "SELECT * FROM Familie_Produktpalette", [&](const TDBQuery& row) {
    TFamilie* familie = GetItem(Int(row, "Familie_ID"));
    TProduktpalette* palette = paletten->GetByID(Int(row, "Produktpalette_ID"));
    // Both ends must be loaded. The sort order is required, while a missing UseForAutoCalculation
    // counts as true, so older tables without that column keep their ranges in the automatic
    // calculation.
    if (familie != nullptr && palette != nullptr)
      familie->AddProduktpalette(palette, Int(row, "Sortorder"), OptBool(row, "UseForAutoCalculation", true));
  });
  TZubehoerartikelMapper& zubehoerMapper = FDBMapper.ZubehoerArtikelMapper();
  // Artikel_Familie names articles by their general id, and the accessory mapper decides which of
  // them count. Rows for other kinds of article find nothing there.
  ForEachRow(FDB, "SELECT Artikel_ID,Familie_ID FROM Artikel_Familie", [&](const TDBQuery& row) {
    TZubehoerArtikel* zubehoer = zubehoerMapper.GetItem(row.Fields(0).AsInteger());
    TFamilie* familie = GetItem(row.Fields(1).AsInteger());
    if (zubehoer != nullptr && familie != nullptr) familie->AddZubehoerArtikel(zubehoer);
  });
}

// ---------------------------------------------------------------------------------------------

TGruppeMapper::TGruppeMapper(TDuebelDB& aDB, TSprachMapper&, TDokumentNummerMapper& aDokumentNummerMapper,
                             TFamilieMapper& aFamilieMapper, TBildMapper& aBildMapper)
    : TGenericMapper(std::make_shared<TGruppeList>(), aDB, "Gruppe", "Name", "", "ID"),
      FDokumentNummerMapper(aDokumentNummerMapper),
      FFamilieMapper(aFamilieMapper),
      FBildMapper(aBildMapper) {}

std::string TGruppeMapper::SelectSQL() const {
  // Works like the statement for the families: one picture per group through the subquery, with
  // Bild_ID taken from the group row. The groups come sorted by name.
  return "SELECT Gruppe.*, (SELECT Bild.Data FROM Bild  WHERE (Bild_ID=ID)) AS DATA FROM Gruppe ORDER BY Name;";
}

std::int32_t TGruppeMapper::LoadFromDataSet(TGruppe& obj, const TDBQuery& query) {
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  obj.SetName(Text(query, "Name"));
  obj.IsSupervisor = OptBool(query, "IsSupervisor", false);
  obj.DisplayName = OptText(query, "DisplayName");
  const TDBField& familieID = query.FieldByName("Familie_ID");
  // A group cannot exist without its family, unlike an article, whose family may be missing. An
  // unknown key such as 12 throws "DB Error - unknown Family (12)", and it does so before the
  // group enters FList.
  TFamilie* familie = FFamilieMapper.GetItem(familieID.AsInteger());
  if (familie == nullptr) throw EDuebelDBError("DB Error - unknown Family (" + familieID.AsString() + ")");
  obj.IsTestversionOnly = OptBool(query, "OnlyForTestversion", false);
  FList->Add(&obj);
  // The last step, after the remaining columns have been read: an error in one of them then cannot
  // leave the family with a link to a group that is not completed.
  obj.SetFamilie(familie);
  return key;
}

void TGruppeMapper::UnlinkItems() {
  // The families hold links to their groups. Detaching them here, while the families still exist,
  // keeps freed groups out of those lists; this mapper therefore has to be cleared first.
  for (auto& [key, gruppe] : FIDMap) gruppe->SetFamilie(nullptr);
}

void TGruppeMapper::ClearZuordnungen() {
  // Documents and pictures are relations and go here. The family link comes from the group's own
  // row and is left alone, because LoadZuordnungen could not restore it.
  for (auto& [key, gruppe] : FIDMap) {
    gruppe->Dokumente->Clear();
    gruppe->Bilder()->Clear();
  }
}

void TGruppeMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  ForEachRow(FDB, "SELECT Bild_ID,Gruppe_ID FROM Gruppe_Bild", [this](const TDBQuery& row) {
    TBild* bild = FBildMapper.GetItem(row.Fields(0).AsInteger());
    TGruppe* gruppe = GetItem(row.Fields(1).AsInteger());
    if (bild != nullptr && gruppe != nullptr) gruppe->AddBild(bild);
  });
  // Here the group stands in the first column and the document in the second, the other way round
  // from the picture statement above.
  ForEachRow(FDB, "SELECT Gruppe_ID, DokumentNummer_ID FROM DokumentNummer_Gruppe", [this](const TDBQuery& row) {
    TGruppe* gruppe = GetItem(row.Fields(0).AsInteger());
    TDokumentNummer* dokument = FDokumentNummerMapper.GetItem(row.Fields(1).AsInteger());
    if (gruppe != nullptr && dokument != nullptr) gruppe->Dokumente->Add(dokument);
  });
}

// ---------------------------------------------------------------------------------------------

TAnkerstangeDurchmesserMapper::TAnkerstangeDurchmesserMapper(TDuebelDB& aDB,
                                                             TZubehoerartikelMapper& aZubehoerartikelMapper,
                                                             TDuebelartikelMapper& aDuebelartikelMapper)
    : TGenericMapper(std::make_shared<TAnkerstangeDurchmesserList>(), aDB, "AnkerstangeDurchmesser", "ID", "", "ID"),
      FZubehoerartikelMapper(aZubehoerartikelMapper),
      FDuebelartikelMapper(aDuebelartikelMapper) {}

std::int32_t TAnkerstangeDurchmesserMapper::LoadFromDataSet(TAnkerstangeDurchmesser& obj, const TDBQuery& query) {
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  // Kept as a plain key, because the rods are loaded after their diameters and no rod object
  // exists yet. TAnkerstangenMapper later compares this key with the id of its rods.
  obj.AnkerstangeID = Int(query, "Ankerstange_ID");
  obj.dnom = Float(query, "d_nom");
  obj.Durchmesser = Text(query, "Durchmesser");
  obj.Kerndurchmesser = Float(query, "Kerndurchmesser");
  obj.Spannungsquerschnitt = Float(query, "Spannungsquerschnitt");
  obj.NRks = Float(query, "NRk_s");
  obj.VRks = Float(query, "VRk_s");
  obj.MRks = Float(query, "MRk_s");
  FList->Add(&obj);
  return key;
}

void TAnkerstangeDurchmesserMapper::ClearZuordnungen() {
  // The lists are emptied in place, and the diameters remain together with their key to the rod.
  for (auto& [key, durchmesser] : FIDMap) {
    durchmesser->DuebelArtikel->Clear();
    durchmesser->Zubehoerartikel->Clear();
  }
}

void TAnkerstangeDurchmesserMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  // The same relation is read twice, since an article id alone does not tell the kind. The first
  // pass keeps ids known as anchor articles, the second those known as accessories; an id unknown
  // to both has no effect. The cursor of the first pass is gone before the second asks for the
  // statement again.
  const std::string sql = "SELECT Artikel_ID,AnkerstangeDurchmesser_ID FROM Artikel_AnkerstangeDurchmesser";
  ForEachRow(FDB, sql, [this](const TDBQuery& row) {
    TDuebelArtikel* artikel = FDuebelartikelMapper.GetItem(row.Fields(0).AsInteger());
    TAnkerstangeDurchmesser* durchmesser = GetItem(row.Fields(1).AsInteger());
    if (artikel != nullptr && durchmesser != nullptr) durchmesser->DuebelArtikel->Add(artikel);
  });
  ForEachRow(FDB, sql, [this](const TDBQuery& row) {
    TZubehoerArtikel* zubehoer = FZubehoerartikelMapper.GetItem(row.Fields(0).AsInteger());
    TAnkerstangeDurchmesser* durchmesser = GetItem(row.Fields(1).AsInteger());
    if (zubehoer != nullptr && durchmesser != nullptr) durchmesser->AddZubehoerArtikel(zubehoer);
  });
}

// ---------------------------------------------------------------------------------------------

TAnkerstangenMapper::TAnkerstangenMapper(TDuebelDB& aDB, TProduktpaletteMapper& aProduktpaletteMapper,
                                         TFestigkeitsklasseMapper& aFestigkeitsklasseMapper,
                                         TMaterialMapper& aMaterialMapper,
                                         TAnkerstangeDurchmesserMapper& aDurchmesserMapper, TBildMapper& aBildMapper,
                                         TGruppeMapper& aGruppeMapper)
    : TGenericMapper(std::make_shared<TAnkerstangeList>(), aDB, "Ankerstange", "ID", "", "ID"),
      FProduktpaletteMapper(aProduktpaletteMapper),
      FFestigkeitsklasseMapper(aFestigkeitsklasseMapper),
      FMaterialMapper(aMaterialMapper),
      FDurchmesserMapper(aDurchmesserMapper),
      FBildMapper(aBildMapper),
      FGruppeMapper(aGruppeMapper) {}

std::int32_t TAnkerstangenMapper::LoadFromDataSet(TAnkerstange& obj, const TDBQuery& query) {
  // Material and strength class are mandatory: a missing row throws and ends the load. Both are
  // read from lookup objects loaded earlier, which hold the ordinal that CheckedMember converts.
  const TDBMaterial& material = GetItemStrict(FMaterialMapper, Int(query, "Material_ID"), "Ankerstange");
  obj.Material = CheckedMember<TMaterialType>(material.Value, "Material");
  const TDBFestigkeitsklasse& klasse =
      GetItemStrict(FFestigkeitsklasseMapper, Int(query, "Festigkeitsklasse_ID"), "Ankerstange");
  obj.Festigkeitsklasse = CheckedMember<TFestigkeitsklasseType>(klasse.Value, "Festigkeitsklasse");
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  obj.Name = Text(query, "Bezeichnung");
  // In contrast to material and strength class, an unknown group is accepted and leaves a null
  // pointer, so users of Gruppe have to test it.
  obj.Gruppe = FGruppeMapper.GetItem(Int(query, "DuebelGruppe_ID"));
  obj.Durchmesser->Clear();
  // Goes through the complete diameter list for this rod and picks the entries whose AnkerstangeID
  // matches. Diameters with the keys 4, 4 and 9 give the rod with ID 4 two entries. The base call
  // has to come before this, since obj.ID is not set in this method. The diameters must be loaded
  // before the rods.
  for (TAnkerstangeDurchmesser* durchmesser : *FDurchmesserMapper.ItemList())
    if (durchmesser->AnkerstangeID == obj.ID) obj.Durchmesser->Add(durchmesser);
  FList->Add(&obj);
  return key;
}

// Durchmesser is missing here on purpose of order: it is filled with the rod's row, so clearing it
// would lose entries that LoadZuordnungen does not read again.
void TAnkerstangenMapper::ClearZuordnungen() {
  FDuebelID_ItemMap.clear();
  for (auto& [key, stange] : FIDMap) {
    stange->Bilder()->Clear();
    stange->Produktpaletten->Clear();
  }
}

void TAnkerstangenMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  // The table is optional and is tested at every load. Without it the rods have no ranges, but the
  // pictures and anchors below are still read, so this must remain a block and not an early
  // return.
  if (TableExists(FDB, "Ankerstange_Produktpalette")) {
    ForEachRow(FDB, "SELECT * FROM Ankerstange_Produktpalette", [this](const TDBQuery& row) {
      TProduktpalette* palette = FProduktpaletteMapper.GetItem(Int(row, "Produktpalette_ID"));
      TAnkerstange* stange = GetItem(Int(row, "Ankerstange_ID"));
      if (palette != nullptr && stange != nullptr) stange->Produktpaletten->Add(palette);
    });
  }
  ForEachRow(FDB, "SELECT Bild_ID,Ankerstange_ID FROM Ankerstange_Bild", [this](const TDBQuery& row) {
    TBild* bild = FBildMapper.GetItem(row.Fields(0).AsInteger());
    TAnkerstange* stange = GetItem(row.Fields(1).AsInteger());
    if (bild != nullptr && stange != nullptr) stange->Bilder()->Add(bild);
  });
  // Inverts the relation into a map from anchor to rods. The same rod object can stand in the
  // lists of several anchors.
  ForEachRow(FDB, "SELECT Duebel_ID,Ankerstange_ID FROM Duebel_Ankerstange", [this](const TDBQuery& row) {
    if (TAnkerstange* stange = GetItem(row.Fields(1).AsInteger()))
      ListOf(FDuebelID_ItemMap, row.Fields(0).AsInteger())->Add(stange);
  });
}

// Null if the anchor has no loaded rod; the list otherwise is the one held in the map and shared
// with the caller.
IAnkerstangeList TAnkerstangenMapper::GetByDuebelID(std::int32_t aDuebelID) const {
  return FindList(FDuebelID_ItemMap, aDuebelID);
}

// ---------------------------------------------------------------------------------------------

const TBaseMaterialStrengthInfo& TBaseMaterialStrengthInfoList::operator[](int aIndex) const {
  // With three entries the indexes 0 to 2 are accepted. The test for a negative index has to come
  // before the cast, which would turn -1 into a huge unsigned number.
  KORVANT_ASSERT(aIndex >= 0 && aIndex < Count(), "TBaseMaterialStrengthInfoList: index out of range");
  return FItems[static_cast<std::size_t>(aIndex)];
}

// Builds a new list with the strengths alone and leaves out the value stored beside them. The
// order stays the same, and the strength objects still belong to their mapper, so the result must
// not outlive them.
IDBBaseMaterialStrengthList TBaseMaterialStrengthInfoList::GetBaseMaterialStrengthList() const {
  auto list = std::make_shared<TDBBaseMaterialStrengthList>();
  for (const TBaseMaterialStrengthInfo& info : FItems) list->Add(info.FBaseMaterialStrength);
  return list;
}

TBaseMaterialStrengthMapper::TBaseMaterialStrengthMapper(TDuebelDB& aDB)
    : TGenericMapper(std::make_shared<TDBBaseMaterialStrengthList>(), aDB, "BaseMaterial_Strength", "ID", "", "ID",
                     {{"BaseMaterial_Strength", "StrengthClass_ID", "StrengthClass", "StrengthClassID"}}) {}

void TBaseMaterialStrengthMapper::CheckEnumerations() {
  // The columns of this lookup table carry the table name as a prefix, so the usual Value and Name
  // do not work here.
  CheckEnumeration<TMemberStrengthClassType>("StrengthClassValue", "StrengthClassName", "StrengthClass");
}

std::int32_t TBaseMaterialStrengthMapper::LoadFromDataSet(TDBBaseMaterialStrength& obj, const TDBQuery& query) {
  obj.BaseMaterial_ID = Int(query, "BaseMaterial_ID");
  obj.StrengthClass =
      ReadEnumeration<TMemberStrengthClassType>(query.FieldByName("StrengthClassValue"), "StrengthClass");
  obj.Density = Float(query, "Density");
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  FList->Add(&obj);
  // Files the strength under its base material while the rows are read, and not in
  // LoadZuordnungen. The key is a plain integer because the materials are loaded later; they fetch
  // their list by it during their own row load.
  ListOf(FMaterialID_ItemMap, obj.BaseMaterial_ID)->Add(&obj);
  return key;
}

// This index is built along with the objects and so disappears with them. It does not belong in
// ClearZuordnungen, because LoadZuordnungen does not build it again.
void TBaseMaterialStrengthMapper::UnlinkItems() { FMaterialID_ItemMap.clear(); }

// Drops the entries by anchor, which LoadZuordnungen appends anew. The index by material stays.
void TBaseMaterialStrengthMapper::ClearZuordnungen() { FDuebelID_ItemMap.clear(); }

void TBaseMaterialStrengthMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  // The relation carries a value of its own: PsiValue belongs to the pair of anchor and strength.
  // One strength object can therefore appear under two anchors with different values, which is why
  // the list stores pairs and not just pointers.
  ForEachRow(FDB, "SELECT Duebel_ID,BaseMaterial_Strength_ID,PsiValue FROM Duebel_BaseMaterial_Strength",
             [this](const TDBQuery& row) {
               if (TDBBaseMaterialStrength* strength = GetItem(row.Fields(1).AsInteger()))
                 ListOf(FDuebelID_ItemMap, row.Fields(0).AsInteger())
                     ->Add({strength, row.Fields(2).AsFloat()});
             });
}

// Null for an anchor without strengths; TDBMapper turns that into an empty list for its callers.
IBaseMaterialStrengthInfoList TBaseMaterialStrengthMapper::GetByDuebelID(std::int32_t aDuebelID) const {
  return FindList(FDuebelID_ItemMap, aDuebelID);
}

// Usable as soon as the rows of this mapper are read. Null means that no strength refers to the
// material.
IDBBaseMaterialStrengthList TBaseMaterialStrengthMapper::GetByMaterialID(std::int32_t aBaseMaterialID) const {
  return FindList(FMaterialID_ItemMap, aBaseMaterialID);
}

// ---------------------------------------------------------------------------------------------

TBaseMaterialMapper::TBaseMaterialMapper(TDuebelDB& aDB, TMaterialTypeMapper& aMaterialTypeMapper,
                                         TVerankerungsgrundTypMapper& aVerankerungsgrundTypMapper,
                                         TVerankerungsgrundMaterialMapper& aVerankerungsgrundMaterialMapper,
                                         TBaseMaterialStrengthMapper& aStrengthMapper, TBildMapper& aBildMapper)
    : TGenericMapper(std::make_shared<TDBBaseMaterialList>(), aDB, "BaseMaterial", "ID", "", "ID"),
      FMaterialTypeMapper(aMaterialTypeMapper),
      FVerankerungsgrundTypMapper(aVerankerungsgrundTypMapper),
      FVerankerungsgrundMaterialMapper(aVerankerungsgrundMaterialMapper),
      FStrengthMapper(aStrengthMapper),
      FBildMapper(aBildMapper) {}

void TBaseMaterialMapper::CheckEnumerations() {
  // The table uses MaterialTypeValue and MaterialTypeName, the same columns that
  // TMaterialTypeMapper reads.
  CheckEnumeration<TMemberMaterialType>("MaterialTypeValue", "MaterialTypeName", "MaterialType");
}

std::int32_t TBaseMaterialMapper::LoadFromDataSet(TDBBaseMaterial& obj, const TDBQuery& query) {
  // The three classifications are mandatory. Each takes two steps: GetItemStrict finds the lookup
  // row or throws, and CheckedMember converts its ordinal or throws. Both errors occur before the
  // material enters FList.
  const TDBMaterialType& type = GetItemStrict(FMaterialTypeMapper, Int(query, "MaterialType_ID"), "BaseMaterial");
  obj.MaterialType = CheckedMember<TMemberMaterialType>(type.Value, "MaterialType");
  const TDBVerankerungsgrundMaterial& material =
      GetItemStrict(FVerankerungsgrundMaterialMapper, Int(query, "VerankerungsgrundMaterial_ID"), "BaseMaterial");
  obj.VerankerungsgrundMaterial =
      CheckedMember<TVerankerungsgrundMaterialType>(material.Value, "VerankerungsgrundMaterial");
  const TDBVerankerungsgrundTyp& format =
      GetItemStrict(FVerankerungsgrundTypMapper, Int(query, "VerankerungsgrundTyp_ID"), "BaseMaterial");
  obj.VerankerungsgrundFormat = CheckedMember<TVerankerungsgrundFormatType>(format.Value, "VerankerungsgrundTyp");
  obj.Name = Text(query, "Name");
  obj.ResID = Int(query, "ResID");
  obj.Standard = Text(query, "Standard");
  obj.BrickLength = Float(query, "BrickLength");
  obj.BrickWidth = Float(query, "BrickWidth");
  obj.BrickHeight = Float(query, "BrickHeight");
  obj.IsBrickSizeMinimum = Bool(query, "IsBrickSizeMinimum");
  obj.IsStrengthAndDensityMinimum = Bool(query, "IsStrengthAndDensityMinimum");
  obj.IsOnlyStretcherBond = Bool(query, "IsOnlyStretcherBond");
  obj.StandardStossfugenBreite = Float(query, "StandardStossfugenBreite");
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  // The material keeps its own list of the strengths (the objects stay the strength mapper's).
  obj.Strengths()->Clear();
  // The lookup needs obj.ID, which the base call has to provide first, and a filled strength
  // mapper. A material without strengths gets null here and keeps the list that was just emptied.
  if (const IDBBaseMaterialStrengthList strengths = FStrengthMapper.GetByMaterialID(obj.ID))
    obj.Strengths()->AddRange(*strengths);
  FList->Add(&obj);
  return key;
}

void TBaseMaterialMapper::ClearZuordnungen() {
  // Strengths are not cleared here, since they come with the material's row and LoadZuordnungen
  // would not bring them back.
  for (auto& [key, material] : FIDMap) material->Bilder()->Clear();
}

void TBaseMaterialMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  // Unlike the other picture relations, this table names its column Picture_ID; the values are
  // still keys of TBildMapper.
  ForEachRow(FDB, "SELECT Picture_ID,BaseMaterial_ID FROM BaseMaterial_Picture", [this](const TDBQuery& row) {
    TBild* bild = FBildMapper.GetItem(row.Fields(0).AsInteger());
    TDBBaseMaterial* material = GetItem(row.Fields(1).AsInteger());
    if (bild != nullptr && material != nullptr) material->AddBild(bild);
  });
}

// ---------------------------------------------------------------------------------------------

TBohrverfahren_ReinigungstypMapper::TBohrverfahren_ReinigungstypMapper(TDuebelDB& aDB)
    : TGenericMapper(std::make_shared<TBohrverfahren_ReinigungstypList>(), aDB, "Duebel_Bohrverfahren_Reinigung",
                     "ID", "", "ID") {}

void TBohrverfahren_ReinigungstypMapper::LoadBohrverfahrenTypen() {
  FDuebelID_BohrverfahrenTypItemMap.clear();
  // The key of the map is DB.ID, the row of Duebel_Bohrverfahren, and not the id of an anchor. The
  // join returns a drilling row once per cleaning row that refers to it; emplace keeps the first
  // and ignores the repeats, which carry the same value. An ordinal outside TBohrverfahrenType
  // throws.
  ForEachRow(FDB,
             "SELECT DB.ID, B.Value FROM Bohrverfahren B, Duebel_Bohrverfahren DB, Duebel_Bohrverfahren_Reinigung "
             "DBR WHERE DB.Bohrverfahren_ID = B.ID and DBR.Duebel_Bohrverfahren_ID = DB.ID",
             [this](const TDBQuery& row) {
               const TBohrverfahrenType typ = ReadEnumeration<TBohrverfahrenType>(row.Fields(1), "Bohrverfahren");
               FDuebelID_BohrverfahrenTypItemMap.emplace(row.Fields(0).AsInteger(), typ);
             });
}

std::int32_t TBohrverfahren_ReinigungstypMapper::LoadFromDataSet(TBohrverfahren_Reinigungstyp& obj,
                                                                 const TDBQuery& query) {
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  // Looks the drilling kind up under the drilling row that this row refers to. A key without an
  // entry in the map gives bvtHammerbohren.
  const auto typ = FDuebelID_BohrverfahrenTypItemMap.find(Int(query, "Duebel_Bohrverfahren_ID"));
  obj.BohrverfahrenTyp =
      typ == FDuebelID_BohrverfahrenTypItemMap.end() ? TBohrverfahrenType::bvtHammerbohren : typ->second;
  // The id is part of the text, so rows with different cleaning types run different statements.
  // The join can return the same value several times, and reading the first row is enough.
  const std::string reinigungSQL =
      "SELECT R.Value FROM Reinigungstyp R, Duebel_Bohrverfahren_Reinigung DBR WHERE DBR.Reinigungstyp_ID = R.ID "
      "and R.ID = " +
      std::to_string(Int(query, "Reinigungstyp_ID"));
  obj.ReinigungsTyp = TReinigungsType::rtStandard;
  // Starts with a value on purpose, so that two cases stay apart: no row found leaves rtStandard
  // in place, whereas a row with an ordinal outside the enumeration empties the optional and
  // throws below.
  std::optional<TReinigungsType> value = TReinigungsType::rtStandard;
  std::int64_t raw = 0;
  {
    // The inner block ends the cursor before the check that may throw and before a later row asks
    // for the same statement again.
    const TDBCursor reinigung(FDB.GetQuery(reinigungSQL));
    if (!reinigung.Eof()) {
      raw = reinigung->Fields(0).AsLargeInt();
      value = EnumFromOrdinal<TReinigungsType>(raw);
    }
  }
  if (!value)
    throw EDuebelDBError("Reinigungstyp.Value: " + std::to_string(raw) + " is outside the range 0 to " +
                         std::to_string(EnumCount<TReinigungsType>() - 1));
  obj.ReinigungsTyp = *value;
  // The factors are read as required columns, in contrast to optional ones elsewhere: a value that
  // defaulted to 0 would be indistinguishable from a real one.
  obj.Gamma_instN = Float(query, "Gamma_instN");
  obj.Gamma_Mc = Float(query, "Gamma_Mc");
  obj.Gamma_Mp = Float(query, "Gamma_Mp");
  obj.Gamma_Msp = Float(query, "Gamma_Msp");
  obj.Gamma_instNWaterfilled = Float(query, "Gamma_instNWaterfilled");
  obj.Gamma_McWaterfilled = Float(query, "Gamma_McWaterfilled");
  obj.Gamma_MpWaterfilled = Float(query, "Gamma_MpWaterfilled");
  obj.Gamma_MspWaterfilled = Float(query, "Gamma_MspWaterfilled");
  FList->Add(&obj);
  return key;
}

void TBohrverfahren_ReinigungstypMapper::ClearZuordnungen() {
  FDuebelID_ItemMap.clear();
  FDuebelID_BohrverfahrenTypItemMap.clear();
}

void TBohrverfahren_ReinigungstypMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  // A cleaning row does not name its anchor itself; the way leads through Duebel_Bohrverfahren. An
  // anchor with two drilling rows and one cleaning row on each gets a list of two items.
  ForEachRow(FDB,
             "SELECT db.Duebel_ID, dbr.ID FROM Duebel_Bohrverfahren_Reinigung dbr, Duebel_Bohrverfahren db WHERE  "
             "dbr.Duebel_Bohrverfahren_ID = db.ID",
             [this](const TDBQuery& row) {
               if (TBohrverfahren_Reinigungstyp* item = GetItem(row.Fields(1).AsInteger()))
                 ListOf(FDuebelID_ItemMap, row.Fields(0).AsInteger())->Add(item);
             });
}

// Null for an anchor without cleaning rows.
IBohrverfahren_ReinigungstypList TBohrverfahren_ReinigungstypMapper::GetByDuebelID(std::int32_t aDuebelID) const {
  return FindList(FDuebelID_ItemMap, aDuebelID);
}

// ---------------------------------------------------------------------------------------------

void TProgrammeignungMapper::LoadFromDB() {
  // This mapper creates no objects from rows. Its whole load is this one map from anchor to
  // program names, emptied first because the names are appended.
  FDuebelID_ProgramMap.clear();
  ForEachRow(FDB, "SELECT DP.Duebel_ID, P.Name FROM Duebel_Programm AS DP JOIN Programm AS P on DP.Programm_ID = P.ID",
             [this](const TDBQuery& row) {
               // The first row of an anchor creates its list and later rows extend it, so an
               // anchor offered in two programs gets two names.
               auto& list = FDuebelID_ProgramMap[row.Fields(0).AsInteger()];
               if (!list) list = std::make_shared<TProgramList>();
               list->Add(row.Fields(1).AsString());
             });
}

// Null if the anchor is assigned to no program; otherwise the caller shares the stored list of
// names.
IProgrammList TProgrammeignungMapper::GetByDuebelID(std::int32_t aDuebelID) const {
  return FindList(FDuebelID_ProgramMap, aDuebelID);
}

}  // namespace korvant
