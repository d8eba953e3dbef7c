/*
 * Turns the rows of the catalogue's anchor table into linked anchor objects. TAllDuebelDBMapper
 * drives a load: it frees the previous anchors, loads the property tables, then has the registered
 * mappers read their anchors one after the other and keeps the results in one owning list. A
 * mapper first reads the relation tables into dictionaries keyed by anchor ID, then runs one
 * SELECT assembled from virtual methods, so a derived mapper can add columns, tables and joins.
 * After the last row the anchors are sorted, and the European mapper links partner anchors across
 * the whole set. Groups point back to their anchors, so every path that frees anchors unlinks them
 * first.
 */
#include "catalog/DuebelDBDuebelMapper.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "catalog/DuebelDBDuebelMapper.EN1992_4Mechanical.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"

namespace korvant {

namespace {

// Takes anchors out of their groups before they are freed: a group lists its anchors and the
// anchor's destructor does not tell it.
template <typename P>
void UnlinkFromGroups(const std::vector<P>& aDuebel) {
  // Needs the groups to be alive still, since SetGruppe works on the anchor's current group. Null
  // entries are skipped.
  for (const auto& duebel : aDuebel)
    if (duebel) duebel->SetGruppe(nullptr);
}

// No list and an empty list count alike as "no combinations", because the base lookup answers
// nullptr for an anchor without any.
bool HasCombinations(const TCustomDuebel& aDuebel) {
  return aDuebel.Bohrverfahren_Reinigungstyp != nullptr && !aDuebel.Bohrverfahren_Reinigungstyp->IsEmpty();
}

}  // namespace

// ---- base ---------------------------------------------------------------------------------------

TDuebelDB& TCustomDuebelMapper::DB() const {
  // The pointer is set by SetDuebelDBReader after construction, so a mapper created outside the
  // loader fails here with a clear message instead of dereferencing null.
  if (FDB == nullptr) throw EDuebelDBError("Anchor mapper without catalogue connection");
  return *FDB;
}

TDuebelOptionMappers& TCustomDuebelMapper::OptionMappers() const {
  if (FDuebelOptionMappers == nullptr) throw EDuebelDBError("Anchor mapper without property-mapper registry");
  return *FDuebelOptionMappers;
}

void TCustomDuebelMapper::CheckEnumerations() {
  CheckEnumerationTable<TFestigkeitsklasseType>(DB(), "Value", "Name", "Festigkeitsklasse");
  CheckEnumerationTable<TMaterialType>(DB(), "Value", "Name", "Material");
  CheckEnumerationTable<TMontageArt>(DB(), "Value", "Name", "Montageart");
}

// Each relation is read once for all anchors and looked up per anchor in ReadDuebelRelations,
// which avoids a query per anchor row. It must therefore run before the anchor statement.
void TCustomDuebelMapper::LoadZuordnungen() {
  CheckEnumerations();
  LoadMontagearten();
  LoadZubehoerartikel();
}

void TCustomDuebelMapper::LoadMontagearten() {
  TDBQuery& query = DB().GetQuery(
      "SELECT DM.Duebel_ID, M.Value FROM Montageart AS M, Duebel_Montageart AS DM WHERE DM.Montageart_ID = M.ID;");
  for (TDBCursor rows(query); !rows.Eof(); rows.Next()) {
    // operator[] creates the entry on the anchor's first row, and later rows add to the same set.
    // An anchor with rows for two kinds ends with both in its set.
    TMontageArten& set = FMontagearten[query.Fields(0).AsInteger()];
    // A value the program does not know adds nothing; the anchor keeps its other kinds.
    if (const auto member = EnumFromOrdinal<TMontageArt>(query.Fields(1).AsLargeInt())) set.Include(*member);
  }
}

void TCustomDuebelMapper::LoadZubehoerartikel() {
  TDBQuery& query = DB().GetQuery("SELECT Artikel_ID,Duebel_ID FROM Artikel_Duebel");
  for (TDBCursor rows(query); !rows.Eof(); rows.Next()) {
    // Rows of anchor articles name no loaded accessory and are skipped here.
    TZubehoerArtikel* zubehoer =
        FBaseMapper ? FBaseMapper->GetZubehoerArtikelByArtikelID(query.Fields(0).AsInteger()) : nullptr;
    if (zubehoer == nullptr) continue;
    // The list is created only with the first accessory, so an anchor without accessories has no
    // entry and ReadDuebelRelations attaches nothing to it.
    IZubehoerArtikelList& list = FZubehoerartikel[query.Fields(1).AsInteger()];
    if (!list) list = std::make_shared<TZubehoerartikelList>();
    list->Add(zubehoer);
  }
}

std::string TCustomDuebelMapper::GetForeignKeyTables() const {
  return AppendWithComma(AppendWithComma("Duebel_Gruppe", "Material"), "Festigkeitsklasse");
}

// An anchor qualifies in two ways at once: it is linked to the program itself, and its group
// belongs to a family in one of the program's product ranges. These conditions name the table
// Duebel literally, so a mapper that returns another GetDuebelTableName has to bring Duebel into
// the FROM list through GetForeignKeyTables.
std::string TCustomDuebelMapper::GetForeignKeyConditions() const {
  std::vector<std::string> programs;
  if (FBaseMapper != nullptr) programs = FBaseMapper->Programmeignungen();
  const std::string programList = QuoteStringList(programs, true);
  // The filter lands in the innermost product-range subquery, next to the program condition. With
  // a range of ID 7 only families of range 7 remain, and only if the program has that range;
  // without a range the text is empty and all ranges of the program count.
  const std::string rangeFilter =
      FProduktpalette ? " AND \"Produktpalette_ID\" = " + std::to_string(FProduktpalette->ID) + " " : std::string();

  std::string where = "Duebel.\"ID\" in (SELECT Duebel_ID FROM Duebel_Programm WHERE Programm_ID = "
                      "(SELECT ID FROM Programm WHERE Name in " +
                      programList + "))";
  where += " AND Duebel_Gruppe.\"Gruppe_ID\" IN(SELECT \"ID\" FROM Gruppe WHERE \"Familie_ID\" IN "
           "(SELECT \"Familie_ID\" FROM Familie_Produktpalette WHERE \"Produktpalette_ID\" IN "
           "(SELECT \"Produktpalette_ID\" FROM Programm_Produktpalette WHERE \"Programm_ID\" = "
           "(SELECT \"ID\" FROM Programm WHERE Name in " +
           programList + ") " + rangeFilter + " )))";
  where = AppendJoinCondition(where, "Duebel", "ID", "Duebel_Gruppe", "Duebel_ID");
  where = AppendJoinCondition(where, "Duebel", "Material_ID", "Material", "ID");
  where = AppendJoinCondition(where, "Duebel", "Festigkeitsklasse_ID", "Festigkeitsklasse", "ID");
  return where;
}

// The three lookup tables each have a column called Value, hence the aliases such as
// Material_Value that ReadDuebel asks for. The table, field and condition parts come from virtual
// calls, so an override that adds a table must add its join condition as well.
std::string TCustomDuebelMapper::GetSelectStatement() const {
  return "SELECT Duebel.ID,  Duebel.Name,  Duebel_Gruppe.Gruppe_ID,  Material.Value AS Material_Value,  "
         "Festigkeitsklasse.Value AS Fkl_Value,   * " +
         GetAdditionalFields() + " " + " FROM " + AppendWithComma(GetForeignKeyTables(), GetDuebelTableName()) +
         " WHERE " + GetForeignKeyConditions() + " ORDER BY Name";
}

// The ID map does not own the anchors, so emptying it frees none. Overrides must call this one and
// then empty their own dictionaries.
void TCustomDuebelMapper::Clear() {
  FIDMap.clear();
  FIDOrder.clear();
  FMontagearten.clear();
  FZubehoerartikel.clear();
}

TCustomDuebel* TCustomDuebelMapper::GetDuebelByID(std::int32_t aID) const {
  const auto it = FIDMap.find(aID);
  return it == FIDMap.end() ? nullptr : it->second;
}

// Both containers must hold the same anchors. The duplicate test comes first, so a refused anchor
// enters neither. An anchor with ID 12 in two qualifying groups comes back as two rows, and the
// second one fails here.
void TCustomDuebelMapper::AddToIDMap(TCustomDuebel& aDuebel) {
  if (!FIDMap.emplace(aDuebel.ID, &aDuebel).second)
    throw EDuebelDBError("Duplicate key " + std::to_string(aDuebel.ID) + " in the anchors of " + GetDuebelTableName() +
                         " (an anchor linked twice to the program's groups?)");
  FIDOrder.push_back(&aDuebel);
}

// Sorts by designation as the program compares strings, not by the database's collation, then by
// ID: two anchors of equal designation with IDs 9 and 4 end as 4, 9. This order also decides which
// partner is found first in AssignPartnerDuebel.
void TCustomDuebelMapper::OrderIDMap() {
  std::stable_sort(FIDOrder.begin(), FIDOrder.end(), [](const TCustomDuebel* a, const TCustomDuebel* b) {
    if (a->Bezeichnung != b->Bezeichnung) return a->Bezeichnung < b->Bezeichnung;
    return a->ID < b->ID;
  });
}

// ---- generic row loop ---------------------------------------------------------------------------

template <typename T>
void TCustomDuebelMapperOf<T>::RegisterMapper(TAllDuebelDBMapper& aDuebelDBLoader) {
  // shared_from_this requires that the mapper is already held by a shared_ptr, as it is when it
  // comes from a mapper class. The factory's address serves as the key for the anchor class.
  aDuebelDBLoader.RegisterDuebelMapping(&CreateDuebel<T>, this->shared_from_this());
}

template <typename T>
std::vector<T*> TCustomDuebelMapperOf<T>::TypedIDMap() const {
  std::vector<T*> result;
  result.reserve(this->FIDOrder.size());
  // The downcast holds because LoadDuebel of this same template fills the order list, and it
  // creates nothing but T.
  for (TCustomDuebel* duebel : this->FIDOrder) result.push_back(static_cast<T*>(duebel));
  return result;
}

// Either all anchors are handed over or none. On an exception, or when AfterLoadDuebel refuses,
// the anchors are taken out of their groups, the ID map is emptied, and the objects are freed as
// the local vector goes out of scope.
template <typename T>
TDuebelObjects TCustomDuebelMapperOf<T>::LoadDuebel() {
  this->Clear();
  std::vector<std::unique_ptr<T>> read;
  try {
    this->LoadZuordnungen();
    for (TDBCursor rows(this->DB().GetQuery(this->GetSelectStatement())); !rows.Eof(); rows.Next()) {
      // The anchor lives on the heap and stays at its address while its unique_ptr moves between
      // containers. The ID map, the groups and the partner links rely on that.
      auto duebel = std::make_unique<T>();
      try {
        ReadDuebel(*duebel, *rows);
        ReadDuebelRelations(*duebel, *rows);
        AfterReadDuebel(*duebel);
        this->AddToIDMap(*duebel);
      } catch (...) {
        // This anchor is not in the list of read anchors yet, so the outer handler would miss it.
        // ReadDuebel may already have linked it to its group.
        duebel->SetGruppe(nullptr);
        throw;
      }
      read.push_back(std::move(duebel));
    }
    // Sorting has to come before AfterLoadDuebel, which searches for partners in this order.
    this->OrderIDMap();
    // With no rows AfterLoadDuebel is not called at all, and the result is an empty list rather
    // than an error.
    if (read.empty() || !this->AfterLoadDuebel()) {
      UnlinkFromGroups(read);
      this->Clear();
      return {};
    }
  } catch (...) {
    // The anchors read so far belong to no list: free them, after taking them out of their
    // groups, and forget them in the ID map.
    UnlinkFromGroups(read);
    this->Clear();
    throw;
  }

  // Hand the anchors over in the order of the ID map.
  std::unordered_map<const TCustomDuebel*, std::unique_ptr<T>> byAddress;
  for (auto& duebel : read) byAddress.emplace(duebel.get(), std::move(duebel));
  TDuebelObjects result;
  result.reserve(this->FIDOrder.size());
  // Every address in the order list is found, because each anchor added to the ID map was also put
  // in the list of read anchors. The ID map keeps its plain pointers after ownership has passed to
  // the caller.
  for (TCustomDuebel* duebel : this->FIDOrder) result.push_back(std::move(byAddress.at(duebel)));
  return result;
}

template <typename T>
void TCustomDuebelMapperOf<T>::ReadDuebel(T& aDuebel, const TDBQuery& aQuery) {
  IDuebelBaseLookup* base = this->FBaseMapper;
  // The ID is read first because the lookups below, and later ReadDuebelRelations, use it as their
  // key.
  aDuebel.ID = aQuery.FieldByName("ID").AsInteger();
  aDuebel.Bezeichnung = aQuery.FieldByName("Name").AsString();
  aDuebel.SupervisorOnly = aQuery.FieldByName("IsSupervisorOnly").AsBoolean();
  // The column says "hidden": 1 hides the anchor, 0 and NULL show it.
  aDuebel.Visible = !aQuery.FieldByName("Visible").AsBoolean();
  aDuebel.Material = ReadEnumeration<TMaterialType>(aQuery.FieldByName("Material_Value"), "Material");
  aDuebel.Festigkeitsklasse =
      ReadEnumeration<TFestigkeitsklasseType>(aQuery.FieldByName("Fkl_Value"), "Festigkeitsklasse");
  const std::int32_t gruppeID = aQuery.FieldByName("Gruppe_ID").AsInteger();
  aDuebel.SetGruppe(base ? base->GetGruppeByID(gruppeID) : nullptr);
  const std::int32_t moertelFamilieID = aQuery.FieldByName("MoerteFamilie_ID").AsInteger();
  aDuebel.MoertelFamilie = base ? base->GetMoertelfamilieByID(moertelFamilieID) : nullptr;
  // Without base tables the anchor keeps its default lists, and its group and mortar family are
  // null.
  if (base != nullptr) {
    aDuebel.DuebelArtikel = base->GetDuebelArtikelByDuebelID(aDuebel.ID);
    aDuebel.DuebelKopfformen = base->GetDuebelKopfformByDuebelID(aDuebel.ID);
    aDuebel.SchraubenFamilien = base->GetSchraubenFamilienByDuebelID(aDuebel.ID);
    aDuebel.Programmeignungen = base->GetProgrammeByDuebelID(aDuebel.ID);
    aDuebel.Ankerstangen = base->GetAnkerstangenByDuebelID(aDuebel.ID);
    aDuebel.Bohrverfahren_Reinigungstyp = base->GetBohrverfahren_ReinigungstypByDuebelID(aDuebel.ID);
  }
  aDuebel.WassergefuelltesBohrloch = aQuery.FieldByName("IsWassergefuelltesBohrloch").AsBoolean();
  // A column fetched with FindField may be absent from the anchor table; the anchor then keeps its
  // default value.
  if (const TDBField* field = aQuery.FindField("IsDemontierbar")) aDuebel.IsDemontierbar = field->AsBoolean();
}

template <typename T>
void TCustomDuebelMapperOf<T>::ReadDuebelRelations(T& aDuebel, const TDBQuery&) {
  const auto montage = this->FMontagearten.find(aDuebel.ID);
  // An anchor without relation rows gets an empty set.
  aDuebel.Montagearten = montage == this->FMontagearten.end() ? TMontageArten{} : montage->second;
  if (const auto zubehoer = this->FZubehoerartikel.find(aDuebel.ID); zubehoer != this->FZubehoerartikel.end())
    aDuebel.AddDuebelZubehoerArtikelList(zubehoer->second);
  // The GUID comes from the property-mapper registry, which the loader must have filled before any
  // mapper reads its anchors.
  aDuebel.GUID = this->OptionMappers().GetGUID(aDuebel.ID);
}

// ---- European anchors ---------------------------------------------------------------------------

template <typename T>
void TCustomDuebelEUMapper<T>::LoadZuordnungen() {
  // The general relations come first, including the enumeration checks, then the two dictionaries
  // that only European anchors have.
  TCustomDuebelMapperOf<T>::LoadZuordnungen();
  LoadFeuerwiderstaende();
  LoadBohrverfahren();
}

template <typename T>
void TCustomDuebelEUMapper<T>::LoadFeuerwiderstaende() {
  TDBQuery& query = this->DB().GetQuery(
      "SELECT DF.Duebel_ID, F.Value FROM Feuerwiderstand AS F, Duebel_Feuerwiderstand AS DF WHERE  "
      "DF.Feuerwiderstand_ID = F.ID;");
  for (TDBCursor rows(query); !rows.Eof(); rows.Next()) {
    TFeuerwiderstaende& set = FFeuerwiderstaende[query.Fields(0).AsInteger()];
    // An unknown value is skipped, as with the mounting kinds, but the anchor's entry already
    // exists and may stay empty.
    if (const auto member = EnumFromOrdinal<TFeuerwiderstand>(query.Fields(1).AsLargeInt())) set.Include(*member);
  }
}

template <typename T>
void TCustomDuebelEUMapper<T>::LoadBohrverfahren() {
  TDBQuery& query = this->DB().GetQuery(
      "SELECT DM.Duebel_ID, M.Value FROM Bohrverfahren AS M, Duebel_Bohrverfahren AS DM WHERE DM.Bohrverfahren_ID = "
      "M.ID;");
  for (TDBCursor rows(query); !rows.Eof(); rows.Next()) {
    TBohrverfahrenTypeSet& set = FBohrverfahrenTypeSets[query.Fields(0).AsInteger()];
    if (const auto member = EnumFromOrdinal<TBohrverfahrenType>(query.Fields(1).AsLargeInt())) set.Include(*member);
  }
}

// The text starts with a comma because GetSelectStatement places it directly behind the "*". The
// alias keeps this Value column apart from those of the other lookup tables.
template <typename T>
std::string TCustomDuebelEUMapper<T>::GetAdditionalFields() const {
  return TCustomDuebelMapperOf<T>::GetAdditionalFields() + ", " + "Reinigungstyp" + "." + "Value" + " AS " +
         "Reinigungstyp_Value";
}

template <typename T>
std::string TCustomDuebelEUMapper<T>::GetForeignKeyTables() const {
  return AppendWithComma(TCustomDuebelMapperOf<T>::GetForeignKeyTables(), "Reinigungstyp");
}

// Belongs with the table added in GetForeignKeyTables. Without this join every anchor would be
// combined with every cleaning kind: with four kinds each anchor would come four times, and the
// second row would fail as a duplicate ID.
template <typename T>
std::string TCustomDuebelEUMapper<T>::GetForeignKeyConditions() const {
  return AppendJoinCondition(TCustomDuebelMapperOf<T>::GetForeignKeyConditions(), "Duebel", "Reinigungstyp_ID",
                             "Reinigungstyp", "ID");
}

template <typename T>
void TCustomDuebelEUMapper<T>::Clear() {
  TCustomDuebelMapperOf<T>::Clear();
  FFeuerwiderstaende.clear();
  FBohrverfahrenTypeSets.clear();
}

template <typename T>
void TCustomDuebelEUMapper<T>::ReadDuebel(T& aDuebel, const TDBQuery& aQuery) {
  // The general part must run first: it sets the ID that the lookups below use.
  TCustomDuebelMapperOf<T>::ReadDuebel(aDuebel, aQuery);
  auto real = [&aQuery](const char* name) { return aQuery.FieldByName(name).AsFloat(); };
  auto flag = [&aQuery](const char* name) { return aQuery.FieldByName(name).AsBoolean(); };
  aDuebel.Durchmesser = aQuery.FieldByName("Durchmesser").AsString();
  aDuebel.Kerndurchmesser = real("Kerndurchmesser");
  aDuebel.TInst = real("Tinst");
  aDuebel.Bohrernenndurchmesser = real("Bohrernenndurchmesser");
  aDuebel.Spannungsquerschnitt = real("Spannungsquerschnitt");
  aDuebel.hef = real("hef");
  aDuebel.SetdfVorsteck(real("df"));
  aDuebel.SetdfDurchsteck(real("df_durchsteck"));
  aDuebel.IsMehrfachbefestigung = flag("IsMehrfachbefestigung");
  aDuebel.GeeignetFuerAbstandsMontage = flag("IsAbstandsMontage");
  aDuebel.IsKlemmung = flag("IsKlemmung");
  aDuebel.GeeignetFuerSeismic = flag("IsSeismic");
  aDuebel.ReinigungsTyp =
      ReadEnumeration<TReinigungsType>(aQuery.FieldByName("Reinigungstyp_Value"), "Reinigungstyp");
  if (const TDBField* field = aQuery.FindField("IsDynamic")) aDuebel.GeeignetFuerDynamic = field->AsBoolean();
  if (const TDBField* field = aQuery.FindField("hnom")) aDuebel.hnom = field->AsFloat();
  if (const TDBField* field = aQuery.FindField("le")) aDuebel.le = field->AsFloat();
  if (const TDBField* field = aQuery.FindField("Tmax")) aDuebel.Tmax = field->AsFloat();
  IDuebelBaseLookup* base = this->FBaseMapper;
  if (base != nullptr) aDuebel.SpezialZubehoerartikel = base->GetSpezialZubehoerArtikelByDuebelID(aDuebel.ID);
  const std::int32_t baseMaterialID = aQuery.FieldByName("BaseMaterial_ID").AsInteger();
  // A base material that was not loaded leaves none: such an anchor counts as not in cracked
  // concrete in the partner search.
  aDuebel.BaseMaterial = base ? base->GetBaseMaterialByID(baseMaterialID) : nullptr;
  // The list is emptied and refilled in the lookup's reading order. Only the strength is taken
  // over here, not its PsiValue, and entries without a strength are left out.
  const IDBBaseMaterialStrengthList& strengths = aDuebel.BaseMaterialStrengths();
  strengths->Clear();
  if (base != nullptr)
    for (const TDuebelStrengthPsi& info : base->GetBaseMaterialStrengthByDuebelID(aDuebel.ID))
      if (info.Strength != nullptr) strengths->Add(info.Strength);
}

template <typename T>
void TCustomDuebelEUMapper<T>::ReadDuebelRelations(T& aDuebel, const TDBQuery& aQuery) {
  TCustomDuebelMapperOf<T>::ReadDuebelRelations(aDuebel, aQuery);
  const auto fire = FFeuerwiderstaende.find(aDuebel.ID);
  aDuebel.Feuerwiderstaende = fire == FFeuerwiderstaende.end() ? TFeuerwiderstaende{} : fire->second;
  const auto drilling = FBohrverfahrenTypeSets.find(aDuebel.ID);
  aDuebel.BohrverfahrenTypeSet = drilling == FBohrverfahrenTypeSets.end() ? TBohrverfahrenTypeSet{} : drilling->second;
}

template <typename T>
bool TCustomDuebelEUMapper<T>::AfterLoadDuebel() {
  // Partners can be linked only now, when all anchors of this mapper are read and sorted. An
  // exception from here makes LoadDuebel discard the whole load.
  AssignPartnerDuebel();
  return TCustomDuebelMapperOf<T>::AfterLoadDuebel();
}

// Everything compared must be equal except the concrete state, which must differ. The embedment
// depth is compared exactly, so 60 and 60.5 are no twins.
template <typename T>
bool TCustomDuebelEUMapper<T>::IsPartnerDuebel(const T& A, const T& B) {
  const bool combinationsA = HasCombinations(A);
  const bool combinationsB = HasCombinations(B);
  if (combinationsA != combinationsB) return false;
  const bool same = A.Bezeichnung == B.Bezeichnung && A.Durchmesser == B.Durchmesser &&
                    A.Festigkeitsklasse == B.Festigkeitsklasse && A.hef == B.hef && A.Material == B.Material &&
                    A.GetVerfahren() == B.GetVerfahren();
  if (!same) return false;
  // Drilling methods and cleaning kind of the anchor itself count only when neither anchor has a
  // combination list.
  if (!combinationsA && (A.BohrverfahrenTypeSet != B.BohrverfahrenTypeSet || A.ReinigungsTyp != B.ReinigungsTyp))
    return false;
  if (A.IsBetonGerissen() == B.IsBetonGerissen()) return false;
  // Without a head-form list A places no restriction on B; otherwise the list decides whether the
  // two sets of head forms are compatible.
  return A.DuebelKopfformen == nullptr || A.DuebelKopfformen->IntersectionOrEmpty(B.DuebelKopfformen);
}

// The embedment depth is deliberately absent from the comparison. The base material must be the
// same object, so unlike the twin search this one stays within one base material.
template <typename T>
bool TCustomDuebelEUMapper<T>::IsPartnerDuebelVerankerungstiefe(const T& A, const T& B) {
  if (A.Gruppe() != B.Gruppe() || A.MoertelFamilie != B.MoertelFamilie || A.Durchmesser != B.Durchmesser ||
      A.Festigkeitsklasse != B.Festigkeitsklasse || A.GetVerfahren() != B.GetVerfahren() ||
      A.BaseMaterial != B.BaseMaterial)
    return false;
  return HasCombinations(A) || A.ReinigungsTyp == B.ReinigungsTyp;
}

template <typename T>
void TCustomDuebelEUMapper<T>::AssignPartnerDuebel() {
  const std::vector<T*> duebel = this->TypedIDMap();
  // Candidates are only anchors that share what both partner tests require to be equal:
  // the designation and diameter for the twin in the other concrete state, the group and
  // diameter for the anchors that differ in embedment depth. Each bucket keeps the anchors
  // in the order of the ID map, so the pairs found are those of a search over all anchors.
  std::map<std::pair<std::string_view, std::string_view>, std::vector<std::size_t>> byBezeichnung;
  std::map<std::pair<const TGruppe*, std::string_view>, std::vector<std::size_t>> byGruppe;
  for (std::size_t i = 0; i < duebel.size(); ++i) {
    // Indices are pushed in rising order, so each bucket is sorted, which the binary search below
    // depends on.
    byBezeichnung[{duebel[i]->Bezeichnung, duebel[i]->Durchmesser}].push_back(i);
    byGruppe[{duebel[i]->Gruppe(), duebel[i]->Durchmesser}].push_back(i);
  }
  for (std::size_t i = 0; i < duebel.size(); ++i) {
    T& a = *duebel[i];
    if (a.IsBetonGerissen()) {
      // The lookup cannot fail, since each anchor was entered in its own bucket above. The first
      // match in ID-map order wins.
      for (const std::size_t j : byBezeichnung.at({a.Bezeichnung, a.Durchmesser})) {
        if (j == i || !IsPartnerDuebel(a, *duebel[j])) continue;
        a.PartnerDuebel = duebel[j];
        // The link is set on both sides, so the search runs for cracked-concrete anchors only. An
        // anchor for uncracked concrete may stay without a partner.
        duebel[j]->PartnerDuebel = &a;
        break;
      }
      // A cracked-concrete anchor without its twin fails the whole load; the catalogue must
      // contain both.
      if (a.PartnerDuebel == nullptr) throw EDuebelDBError("Partnerduebel for " + a.Bezeichnung + " not assigned");
    }
    const std::vector<std::size_t>& sameGruppe = byGruppe.at({a.Gruppe(), a.Durchmesser});
    // Starts behind the anchor itself, so each pair is tested once and then entered on both sides.
    // In a bucket 2, 5, 9 the pass for 5 tests only 9, because the pair 2 and 5 was handled in the
    // pass for 2.
    for (auto j = std::upper_bound(sameGruppe.begin(), sameGruppe.end(), i); j != sameGruppe.end(); ++j) {
      if (!IsPartnerDuebelVerankerungstiefe(a, *duebel[*j])) continue;
      a.PartnerDuebelVerankerungstiefe.push_back(duebel[*j]);
      duebel[*j]->PartnerDuebelVerankerungstiefe.push_back(&a);
    }
  }
}

// The anchor classes of the catalogue.
template class TCustomDuebelMapperOf<TDuebel_EN1992_4Mechanical>;
// The template bodies are in this source file, so a further anchor class needs both instantiations
// here, or mappers built on it will not link.
template class TCustomDuebelEUMapper<TDuebel_EN1992_4Mechanical>;

// ---- loader -------------------------------------------------------------------------------------

TAllDuebelDBMapper::TAllDuebelDBMapper(TDuebelDB& aDB, TProduktpalette* aProduktpalette,
                                       IDuebelBaseLookup* aBaseMapper,
                                       std::span<const TDuebelDBMapperClass> aDuebelMapperClasses)
    : FProduktpalette(aProduktpalette),
      FDB(aDB),
      FBaseMapper(aBaseMapper),
      FDuebelOptionMappers(std::make_unique<TDuebelOptionMappers>()) {
  // Registers the mappers but loads nothing. The property-mapper registry must exist by now,
  // because SetMapperClasses clears it and passes its address to each mapper.
  SetMapperClasses(aDuebelMapperClasses);
}

TAllDuebelDBMapper::TAllDuebelDBMapper(TDuebelDB& aDB, TProduktpalette* aProduktpalette,
                                       std::unique_ptr<IDuebelBaseLookup> aBaseMapper,
                                       std::span<const TDuebelDBMapperClass> aDuebelMapperClasses)
    : FProduktpalette(aProduktpalette),
      FDB(aDB),
      FOwnedBaseMapper(std::move(aBaseMapper)),
      FBaseMapper(FOwnedBaseMapper.get()),
      FDuebelOptionMappers(std::make_unique<TDuebelOptionMappers>()) {
  // FBaseMapper is taken from FOwnedBaseMapper, which works because the class declares the owning
  // member first. Swapping the two declarations would read the pointer before it is set.
  SetMapperClasses(aDuebelMapperClasses);
}

// Destroying the list alone would free the anchors but leave their addresses in the groups, so the
// unlinking has to happen here.
TAllDuebelDBMapper::~TAllDuebelDBMapper() { ReleaseAnchors(); }

void TAllDuebelDBMapper::ReleaseAnchors() {
  // The mappers' ID maps refer to the anchors: forget them first.
  for (auto& entry : FDuebelMapperDict) entry.second->Clear();
  UnlinkFromGroups(FAllDuebelObjectList);
  FAllDuebelObjectList.clear();
}

void TAllDuebelDBMapper::SetMapperClasses(std::span<const TDuebelDBMapperClass> aDuebelMapperClasses) {
  // A caller may still hold a mapper obtained from Mappers(), so its ID map is emptied before the
  // registry lets go of it.
  for (auto& entry : FDuebelMapperDict) entry.second->Clear();
  FDuebelMapperDict.clear();
  FDuebelOptionMappers->Clear();
  for (const TDuebelDBMapperClass mapperClass : aDuebelMapperClasses) {
    std::shared_ptr<TCustomDuebelMapper> mapper = mapperClass();
    mapper->SetDuebelDBReader(&FDB);
    mapper->SetBaseMapper(FBaseMapper);
    mapper->SetProduktpalette(FProduktpalette);
    mapper->SetDuebelOptionMappers(FDuebelOptionMappers.get());
    // The mapper enters the registry itself through RegisterDuebelMapping, whose shared_ptr keeps
    // it alive after this loop. If two classes serve the same anchor class, the later one takes
    // the place of the earlier.
    mapper->RegisterMapper(*this);
  }
}

void TAllDuebelDBMapper::RegisterDuebelMapping(TCustomDuebelClass aCustomDuebelClass,
                                               std::shared_ptr<TCustomDuebelMapper> aMapper) {
  // A vector searched in sequence keeps the registration order, which is also the order of loading
  // and of the anchors in the result. A replacement takes over the position of its predecessor.
  for (auto& entry : FDuebelMapperDict)
    if (entry.first == aCustomDuebelClass) {
      entry.second = std::move(aMapper);
      return;
    }
  FDuebelMapperDict.emplace_back(aCustomDuebelClass, std::move(aMapper));
}

std::vector<std::shared_ptr<TCustomDuebelMapper>> TAllDuebelDBMapper::Mappers() const {
  std::vector<std::shared_ptr<TCustomDuebelMapper>> result;
  for (const auto& entry : FDuebelMapperDict) result.push_back(entry.second);
  return result;
}

IDuebelList TAllDuebelDBMapper::LoadAllFromDB(TProduktpalette* aProduktpalette) {
  // The range is kept and applies to later calls without an argument too; nullptr lifts the
  // restriction.
  FProduktpalette = aProduktpalette;
  return LoadAllFromDB();
}

IDuebelList TAllDuebelDBMapper::LoadAllFromDB() {
  // The order matters: old anchors go first, then the old property records. The mappers register
  // their property mappers before LoadFromDB fills them, and only then are anchors read, since
  // reading looks up those records.
  ReleaseAnchors();
  FDuebelOptionMappers->Clear();
  for (auto& entry : FDuebelMapperDict) entry.second->RegisterOptionMappers(*FDuebelOptionMappers);
  FDuebelOptionMappers->LoadFromDB(FDB);
  for (auto& entry : FDuebelMapperDict) {
    // Passed on again because SetProduktpalette of the loader changes only the loader's own
    // pointer.
    entry.second->SetProduktpalette(FProduktpalette);
    TDuebelObjects read = entry.second->LoadDuebel();
    for (auto& duebel : read) FAllDuebelObjectList.push_back(std::move(duebel));
  }
  return AllDuebelList();
}

// The list refers to anchors that the loader still owns. Its entries become invalid with the next
// load or when the loader is destroyed, even if the list itself is kept.
IDuebelList TAllDuebelDBMapper::AllDuebelList() const {
  auto result = std::make_shared<TDuebelList>();
  for (const auto& duebel : FAllDuebelObjectList) result->Add(duebel.get());
  return result;
}

}  // namespace korvant
