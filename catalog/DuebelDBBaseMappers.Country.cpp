/*
 * Reads unit systems, language families, countries and languages and links them by pointer. A
 * country row looks up its unit system through the other mapper's GetItem, and a language row its
 * family and country, so the mappers looked up must already be loaded. Both language mappers share
 * one program filter; the country mapper has its own. SetStandardsprachen is a separate later
 * pass, because it needs the languages already attached to the countries and the complete language
 * list.
 */
#include "catalog/DuebelDBBaseMappers.Country.h"

#include "core/KorvantAssert.h"

namespace korvant {

namespace {

// The language resource files of the programs: the families and languages they serve.
std::string LanguageFilter(const std::vector<std::string>& programme) {
  // Names Programm_SprachDLL without selecting from it, so the condition works only for a mapper
  // whose foreign-key chain joins that table.
  return " Programm_SprachDLL.Programm_ID in (SELECT ID FROM Programm WHERE Name in " +
         QuoteStringList(programme, true) + ")";
}

// The programs' keys, for the relation queries.
std::string ProgrammeKeys(const std::vector<std::string>& programme) {
  // Two programs A and B give Name in ('A', 'B'). An empty program list gives Name in (), which
  // SQLite accepts and which matches no row.
  return "(SELECT ID FROM Programm WHERE Name in " + QuoteStringList(programme, true) + ")";
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TEinheitMapper::TEinheitMapper(TDuebelDB& aDB)
    : TGenericMapper(std::make_shared<TEinheitList>(), aDB, "Einheit", "ID", "", "ID") {}

std::int32_t TEinheitMapper::LoadFromDataSet(TEinheit& obj, const TDBQuery& query) {
  obj.Value = ReadEnumeration<TEinheitenType>(query.FieldByName("Value"), FDBTableName);
  obj.Name = query.FieldByName("Name").AsString();
  FList->Add(&obj);
  return TGenericMapper::LoadFromDataSet(obj, query);
}

// ---------------------------------------------------------------------------------------------

TSprachFamilieMapper::TSprachFamilieMapper(TDuebelDB& aDB, std::vector<std::string> aProgrammeignungen)
    : TGenericMapper(std::make_shared<TSprachFamilieList>(), aDB, "Sprachfamilie", "Name", "ID", "ID",
                     {{"Sprachfamilie", "ID", "Land_Sprachfamilie", "Sprachfamilie_ID"},
                      {"Land_Sprachfamilie", "ID", "Land_Sprachfamilie_SprachDLL", "Land_Sprachfamilie_ID"},
                      {"Land_Sprachfamilie_SprachDLL", "SprachDLL_ID", "SprachDLL", "ID"},
                      {"SprachDLL", "ID", "Programm_SprachDLL", "SprachDLL_ID"}}),
      FProgrammeignungen(std::move(aProgrammeignungen)) {}

// The joins yield one row for each language and resource file that leads to a family. Grouping by
// Sprachfamilie.ID, set in the constructor, reduces them to one row per family.
std::string TSprachFamilieMapper::GetFilterCondition() const { return LanguageFilter(FProgrammeignungen); }

std::int32_t TSprachFamilieMapper::LoadFromDataSet(TSprachFamilie& obj, const TDBQuery& query) {
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  obj.ISO2Code = query.FieldByName("ISO2Code").AsString();
  obj.ISO3Code = query.FieldByName("ISO3Code").AsString();
  obj.Name = query.FieldByName("Name").AsString();
  FList->Add(&obj);
  return key;
}

// ---------------------------------------------------------------------------------------------

TLandMapper::TLandMapper(TDuebelDB& aDB, std::vector<std::string> aProgrammeignungen,
                         TEinheitMapper& aEinheitMapper, TSprachFamilieMapper& aSprachFamilieMapper,
                         bool aUseFilter)
    : TGenericMapper(std::make_shared<TLandList>(), aDB, "Land", "ID", "", "ID"),
      FProgrammeignungen(std::move(aProgrammeignungen)),
      FEinheitMapper(aEinheitMapper),
      FSprachFamilieMapper(aSprachFamilieMapper),
      FUseFilter(aUseFilter) {}

// Without the filter the condition is empty and every country is read. With it, the text is an OR
// without outer brackets, which is correct only as long as this mapper has no foreign-key
// descriptions: SelectSQL would append its join conditions with AND, and they would then bind to
// the second branch alone.
std::string TLandMapper::GetFilterCondition() const {
  if (!FUseFilter) return {};
  const std::string programme = ProgrammeKeys(FProgrammeignungen);
  // Offered in the program, or speaking a language that has a resource file of the program.
  return "(ID in (SELECT Land_ID FROM LAND_PROGRAMM WHERE PROGRAMM_ID in " + programme +
         "))  OR (ID in (SELECT Land_ID FROM Programm_SprachDLL, Land_Sprachfamilie_SprachDLL, "
         "Land_Sprachfamilie WHERE  Programm_SprachDLL.Programm_ID in " +
         programme +
         " AND Land_Sprachfamilie_SprachDLL.SprachDLL_ID = Programm_SprachDLL.SprachDLL_ID AND  "
         "Land_Sprachfamilie.ID = Land_Sprachfamilie_SprachDLL.Land_Sprachfamilie_ID))";
}

std::int32_t TLandMapper::LoadFromDataSet(TLand& obj, const TDBQuery& query) {
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  obj.Name = query.FieldByName("Name").AsString();
  obj.SetNameTranslated(query.FieldByName("Name2").AsString());
  obj.ISONumber = query.FieldByName("ISONumber").AsInteger();
  obj.ISO2Code = query.FieldByName("ISO2Code").AsString();
  obj.ISO3Code = query.FieldByName("ISO3Code").AsString();
  // BlobToPngImage returns null for data that is not PNG, so a country can be without a flag.
  obj.SetFlagge16(BlobToPngImage(query.FieldByName("Flagge16")));
  obj.SetFlagge32(BlobToPngImage(query.FieldByName("Flagge32")));
  if (FStandardEinheit == nullptr) {
    FStandardEinheit = FEinheitMapper.GetItem(1);
    if (FStandardEinheit == nullptr)
      throw EDuebelDBError("Einheit: the standard unit system (ID 1) is not in the catalogue");
  }
  // Every country starts with unit system 1; LoadFromDB replaces it where a Land_Programm row
  // names another.
  obj.Einheit = FStandardEinheit;
  // With the filter on, the country can be found only by key for now. LoadFromDB puts it in the
  // list once a Land_Programm row shows that one of the programs offers it.
  if (!FUseFilter) FList->Add(&obj);
  return key;
}

void TLandMapper::ClearZuordnungen() {
  TGenericMapper::ClearZuordnungen();
  // Runs over the key map and not over FList, because with the filter on the list lacks the
  // countries reached only through a language.
  for (const auto& [id, land] : FIDMap) land->SprachFamilien()->Clear();
}

void TLandMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  TDBQuery& query = FDB.GetQuery("SELECT Sprachfamilie_ID,Land_ID FROM Land_Sprachfamilie");
  for (TDBCursor rows(query); !rows.Eof(); rows.Next()) {
    TSprachFamilie* familie = FSprachFamilieMapper.GetItem(query.FieldByName("Sprachfamilie_ID").AsInteger());
    TLand* land = GetItem(query.FieldByName("Land_ID").AsInteger());
    // The query reads the whole link table while families and countries may be filtered, so pairs
    // with a side that is not loaded are normal and are skipped.
    if (familie != nullptr && land != nullptr) land->AddSprachFamilie(familie);
  }
}

void TLandMapper::LoadFromDB() {
  // The unit systems of an earlier load may be gone.
  FStandardEinheit = nullptr;
  // Has to run before the Land_Programm loop, which finds its countries through GetItem.
  TGenericMapper::LoadFromDB();
  // A failure part of the way through would leave some countries with their own unit system and
  // others with the standard one. The handler therefore empties the mapper before it passes the
  // exception on.
  try {
    TDBQuery& query = FDB.GetQuery("SELECT * FROM Land_Programm WHERE Programm_ID in " +
                                   ProgrammeKeys(FProgrammeignungen) + ";");
    for (TDBCursor rows(query); !rows.Eof(); rows.Next()) {
      const std::int32_t landID = query.FieldByName("Land_ID").AsInteger();
      TLand* land = GetItem(landID);
      if (land == nullptr)
        throw EDuebelDBError("Land_Programm: the country " + std::to_string(landID) + " is not loaded");
      // A country offered in two of the programs has two rows; the check keeps it from being
      // listed twice.
      if (FUseFilter && !FList->Contains(land)) FList->Add(land);
      const TDBField& einheitID = query.FieldByName("Einheit_ID");
      // A null leaves the unit system as it is, either the standard one or that of an earlier row
      // for the same country.
      if (!einheitID.IsNull()) {
        TEinheit* einheit = FEinheitMapper.GetItem(einheitID.AsInteger());
        if (einheit == nullptr)
          throw EDuebelDBError("Land_Programm: the unit system " + std::to_string(einheitID.AsInteger()) +
                               " of country " + std::to_string(landID) + " is not loaded");
        land->Einheit = einheit;
      }
    }
  } catch (...) {
    Clear();
    throw;
  }
  // The select orders by ID, and with the filter on the list was filled in the order of the
  // Land_Programm rows, so the order by name has to be made here, after the last addition.
  FList = FList->SortByName();
}

// Works in two passes: first the standard families recorded in the catalogue, then the fallback
// for countries still without a language. Languages must be loaded and attached to their countries
// beforehand, or the first lookup finds nothing.
void TLandMapper::SetStandardsprachen(const TSprachList& aAllSprachen) {
  TDBQuery& query = FDB.GetQuery("SELECT Sprachfamilie_ID,Land_ID FROM Land_StandardSprachfamilie");
  for (TDBCursor rows(query); !rows.Eof(); rows.Next()) {
    TSprachFamilie* familie = FSprachFamilieMapper.GetItem(query.FieldByName("Sprachfamilie_ID").AsInteger());
    TLand* land = GetItem(query.FieldByName("Land_ID").AsInteger());
    if (familie == nullptr || land == nullptr) continue;
    // The country's own language of its standard family, else any language of that family.
    TSprache* sprache = land->Sprachen()->GetBySprachfamilie(familie)->FirstOrDefault();
    if (sprache == nullptr) sprache = aAllSprachen.GetBySprachfamilie(familie)->FirstOrDefault();
    // May still be null when no loaded language belongs to the family; the second pass then treats
    // the country like one without an entry.
    land->StandardSprache = sprache;
    land->AddSprachFamilie(familie);
  }

  // English (family 41) stands in for the countries still without a standard language.
  constexpr std::int32_t DefaultSprachFamilieID = 41;
  TSprachFamilie* defaultFamilie = FSprachFamilieMapper.GetItem(DefaultSprachFamilieID);
  // The family is missing when no resource file of the programs serves it. Countries without a
  // standard language then keep a null pointer, and no exception is raised.
  if (defaultFamilie == nullptr) return;
  // Covers the listed countries only, whereas the first pass also reaches those held just in the
  // key map.
  for (TLand* land : *FList) {
    if (land->StandardSprache != nullptr) continue;
    land->StandardSprache = aAllSprachen.GetBySprachfamilie(defaultFamilie)->FirstOrDefault();
    // Reached when the default family is loaded but no language in the given list belongs to it.
    if (land->StandardSprache == nullptr) throw EDuebelDBError("Standardlanguage not available.");
  }
}

// ---------------------------------------------------------------------------------------------

TSprachMapper::TSprachMapper(TDuebelDB& aDB, TLandMapper& aLandMapper, std::vector<std::string> aProgrammeignungen,
                             TSprachFamilieMapper& aSprachFamilieMapper)
    : TGenericMapper(std::make_shared<TSprachList>(), aDB, "Land_Sprachfamilie", "Name", "ID", "ID",
                     {{"Land_Sprachfamilie", "ID", "Land_Sprachfamilie_SprachDLL", "Land_Sprachfamilie_ID"},
                      {"Land_Sprachfamilie_SprachDLL", "SprachDLL_ID", "SprachDLL", "ID"},
                      {"SprachDLL", "ID", "Programm_SprachDLL", "SprachDLL_ID"}}),
      FProgrammeignungen(std::move(aProgrammeignungen)),
      FLandMapper(aLandMapper),
      FSprachFamilieMapper(aSprachFamilieMapper) {}

// The same filter as for the families, so the family of each selected language is selected too.
// Grouping by Land_Sprachfamilie.ID leaves one row for a language with several resource files.
std::string TSprachMapper::GetFilterCondition() const { return LanguageFilter(FProgrammeignungen); }

std::int32_t TSprachMapper::LoadFromDataSet(TSprache& obj, const TDBQuery& query) {
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  obj.Name = query.FieldByName("Name").AsString();
  obj.NameTranslated = query.FieldByName("Name2").AsString();
  obj.SubTyp = query.FieldByName("Subtyp").AsString();
  obj.LCID = query.FieldByName("lcid").AsInteger();
  obj.ANSICodepage = query.FieldByName("ANSICodepage").AsInteger();
  obj.OEMCodepage = query.FieldByName("OEMCodepage").AsInteger();
  obj.SprachDllName = query.FieldByName("Filename").AsString();
  obj.Sprachfamilie = FSprachFamilieMapper.GetItem(query.FieldByName("Sprachfamilie_ID").AsInteger());
  KORVANT_ASSERT(obj.Sprachfamilie != nullptr, "aTSprachMapper.LoadFromDataSet: Sprachfamilie not assigned");
  TLand* land = FLandMapper.GetItem(query.FieldByName("Land_ID").AsInteger());
  // The second branch of the country filter admits the countries of exactly these languages, so a
  // miss here means that the two mappers were not loaded from the same state or program list.
  if (land == nullptr) throw EDuebelDBError("DB Error - Country not assigned");
  obj.SetLand(land);
  FList->Add(&obj);
  return key;
}

// Takes this mapper's languages out of the countries that still refer to them, so that no country
// keeps a pointer to a language about to go.
void TSprachMapper::UnlinkItems() {
  // Only the countries the country mapper holds now are touched: after a country reload the
  // languages' own country references point to freed objects and must not be followed.
  if (FIDMap.empty()) return;
  for (const auto& [landID, land] : FLandMapper.IDMap()) {
    for (const auto& [id, sprache] : FIDMap) {
      // Called for every pair of country and language, whether linked or not.
      land->RemoveSprache(sprache.get());
      // Standard languages are not restored by loading the languages again; SetStandardsprachen
      // has to run once more.
      if (land->StandardSprache == sprache.get()) land->StandardSprache = nullptr;
    }
  }
}

}  // namespace korvant
