/*
 * Turns rows of the catalogue's base tables into objects and then links those objects to each
 * other. Each generic mapper works in two stages: LoadFromDataSet fills one object from its row
 * and puts it in FList, and LoadZuordnungen later reads the link tables and connects objects that
 * are already loaded, looking them up by ID. Some references are resolved in the first stage, so
 * the mappers they point to must be loaded earlier. ClearZuordnungen drops what the second stage
 * built, while UnlinkItems drops references made from the rows themselves. Links to anchors are
 * kept as maps from the anchor's ID to a list, which the GetByDuebelID methods answer from.
 */
#include "catalog/DuebelDBTableMappers.h"

#include "catalog/DuebelDBTableMappers.Rows.h"
#include "core/KorvantAssert.h"

namespace korvant {

using namespace tablerows;

// ---------------------------------------------------------------------------------------------

TFamilieMapper::TFamilieMapper(TDuebelDB& aDB, TDBMapper& aDBMapper)
    : TGenericMapper(std::make_shared<TFamilieList>(), aDB, "Familie", "Name", "", "ID"), FDBMapper(aDBMapper) {}

// The picture data comes through a subquery, so a family without a matching picture still yields a
// row, with DATA null; an inner join would drop it. The rows arrive by name, and LoadFromDataSet
// adds them in that order.
std::string TFamilieMapper::SelectSQL() const {
  return "SELECT Familie.*, (SELECT Bild.Data FROM Bild  WHERE (Bild_ID=ID)) AS DATA FROM Familie ORDER BY Name;";
}

// Fills the family from its own row and resolves one reference, Krafteinleitung_ID, through the
// shared mapper. Krafteinleitungen must therefore be loaded before the families.
std::int32_t TFamilieMapper::LoadFromDataSet(TFamilie& obj, const TDBQuery& query) {
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  obj.SetName(Text(query, "Name"));
  obj.IsVerbund = Bool(query, "IsVerbund");
  obj.IsInnengewinde = Bool(query, "IsInnengewinde");
  // FindField gives null when the column does not exist, where FieldByName would be the choice for
  // a required one. If the column, the list or the ID is missing, obj.Krafteinleitung keeps the
  // value it had before.
  if (const TDBField* kraft = query.FindField("Krafteinleitung_ID")) {
    const IKrafteinleitungList list = FDBMapper.Krafteinleitungen();
    if (const TKrafteinleitung* item = list ? list->GetByID(kraft->AsInteger()) : nullptr)
      obj.Krafteinleitung = CheckedMember<TKrafteinleitungType>(item->Value, "Krafteinleitung");
  }
  obj.DisplayName = OptText(query, "DisplayName");
  obj.IsTestversionOnly = OptBool(query, "OnlyForTestversion", false);
  // The list receives the address of obj, so the object must stay at its place in memory for as
  // long as the list is used.
  FList->Add(&obj);
  return key;
}

// Empties the links but keeps the families and their column values. LoadZuordnungen only adds, so
// this must have run before the links are read a second time; otherwise links that are gone from
// the tables would remain.
void TFamilieMapper::ClearZuordnungen() {
  for (auto& [key, familie] : FIDMap) {
    familie->ClearProduktpaletten();
    familie->Zubehoerartikel->Clear();
    familie->Bilder()->Clear();
  }
}

// Reads three link tables. The pictures, product ranges and accessories must be loaded by now, and
// the two lists fetched from FDBMapper must exist, since they are used without a test for none.
void TFamilieMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  const IBildList bilder = FDBMapper.Bilder();
  // Fields are read by position, so the callback depends on the column order of the SELECT. A row
  // counts only if both ends are loaded: a link from picture 7 to family 3 is skipped when family
  // 3 is not in this mapper.
  ForEachRow(FDB, "SELECT Bild_ID,Familie_ID FROM Familie_Bild", [&](const TDBQuery& row) {
    TBild* bild = bilder->GetByID(row.Fields(0).AsInteger());
    TFamilie* familie = GetItem(row.Fields(1).AsInteger());
    if (bild != nullptr && familie != nullptr) familie->AddBild(bild);
  });
  const IProduktpaletteList paletten = FDBMapper.Produktpaletten();
  // The columns are read by name here, and SELECT * keeps UseForAutoCalculation out of the
  // statement, because naming a column that the table lacks would make the whole query fail. Its
  // fallback is true, unlike the test version flag above, which falls back to false.
  ForEachRow(FDB, "SELECT * FROM Familie_Produktpalette", [&](const TDBQuery& row) {
    TFamilie* familie = GetItem(Int(row, "Familie_ID"));
    TProduktpalette* palette = paletten->GetByID(Int(row, "Produktpalette_ID"));
    if (familie != nullptr && palette != nullptr)
      familie->AddProduktpalette(palette, Int(row, "Sortorder"), OptBool(row, "UseForAutoCalculation", true));
  });
  TZubehoerartikelMapper& zubehoerMapper = FDBMapper.ZubehoerArtikelMapper();
  // Artikel_ID can also denote an article that is not an accessory. The accessory mapper then
  // finds nothing and the row is passed over.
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
  return "SELECT Gruppe.*, (SELECT Bild.Data FROM Bild  WHERE (Bild_ID=ID)) AS DATA FROM Gruppe ORDER BY Name;";
}

// A group cannot exist without a loaded family, so the families must be loaded first. The check
// comes before FList->Add, which keeps a rejected group out of the list.
std::int32_t TGruppeMapper::LoadFromDataSet(TGruppe& obj, const TDBQuery& query) {
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  obj.SetName(Text(query, "Name"));
  obj.IsSupervisor = OptBool(query, "IsSupervisor", false);
  obj.DisplayName = OptText(query, "DisplayName");
  // The field itself is kept, not just its number, so that the error can show the stored text: an
  // unknown family 42 gives "DB Error - unknown Family (42)".
  const TDBField& familieID = query.FieldByName("Familie_ID");
  TFamilie* familie = FFamilieMapper.GetItem(familieID.AsInteger());
  if (familie == nullptr) throw EDuebelDBError("DB Error - unknown Family (" + familieID.AsString() + ")");
  obj.IsTestversionOnly = OptBool(query, "OnlyForTestversion", false);
  FList->Add(&obj);
  obj.SetFamilie(familie);
  return key;
}

// Takes back the SetFamilie call of LoadFromDataSet. This is not part of ClearZuordnungen because
// the family comes from the group's own row, and LoadZuordnungen would not restore it.
void TGruppeMapper::UnlinkItems() {
  for (auto& [key, gruppe] : FIDMap) gruppe->SetFamilie(nullptr);
}

void TGruppeMapper::ClearZuordnungen() {
  for (auto& [key, gruppe] : FIDMap) {
    gruppe->Dokumente->Clear();
    gruppe->Bilder()->Clear();
  }
}

// Mind the column order when changing these queries: the group is the second field in the picture
// query but the first one in the document query.
void TGruppeMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  ForEachRow(FDB, "SELECT Bild_ID,Gruppe_ID FROM Gruppe_Bild", [this](const TDBQuery& row) {
    TBild* bild = FBildMapper.GetItem(row.Fields(0).AsInteger());
    TGruppe* gruppe = GetItem(row.Fields(1).AsInteger());
    if (bild != nullptr && gruppe != nullptr) gruppe->AddBild(bild);
  });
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

// The rod is stored only as the number AnkerstangeID. TAnkerstangenMapper compares that number
// with its own IDs while its rows load, so the diameters must be loaded before the rods.
std::int32_t TAnkerstangeDurchmesserMapper::LoadFromDataSet(TAnkerstangeDurchmesser& obj, const TDBQuery& query) {
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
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
  for (auto& [key, durchmesser] : FIDMap) {
    durchmesser->DuebelArtikel->Clear();
    durchmesser->Zubehoerartikel->Clear();
  }
}

// Artikel_ID may name an anchor article or an accessory, and the table does not say which. The
// same query therefore runs twice, each pass asking a different article mapper. For a row (15, 4)
// where 15 is an accessory, the first pass finds no anchor article and skips it, and the second
// adds the accessory to diameter 4.
void TAnkerstangeDurchmesserMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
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

// Material and strength class are required: GetItemStrict returns a reference, so there is no null
// case to handle. Only their enumeration values are copied into the rod, not pointers to the
// looked-up objects.
std::int32_t TAnkerstangenMapper::LoadFromDataSet(TAnkerstange& obj, const TDBQuery& query) {
  const TDBMaterial& material = GetItemStrict(FMaterialMapper, Int(query, "Material_ID"), "Ankerstange");
  obj.Material = CheckedMember<TMaterialType>(material.Value, "Material");
  const TDBFestigkeitsklasse& klasse =
      GetItemStrict(FFestigkeitsklasseMapper, Int(query, "Festigkeitsklasse_ID"), "Ankerstange");
  obj.Festigkeitsklasse = CheckedMember<TFestigkeitsklasseType>(klasse.Value, "Festigkeitsklasse");
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  obj.Name = Text(query, "Bezeichnung");
  // The group is optional. An ID that the group mapper does not know leaves a null pointer here,
  // so users of Gruppe must test it.
  obj.Gruppe = FGruppeMapper.GetItem(Int(query, "DuebelGruppe_ID"));
  obj.Durchmesser->Clear();
  // Collects the diameters that name this rod, by a scan over the whole diameter list. With
  // AnkerstangeID values 5, 5 and 8, rod 5 gets the first two. The comparison needs obj.ID, so it
  // must stay after the base class call that reads the key.
  for (TAnkerstangeDurchmesser* durchmesser : *FDurchmesserMapper.ItemList())
    if (durchmesser->AnkerstangeID == obj.ID) obj.Durchmesser->Add(durchmesser);
  FList->Add(&obj);
  return key;
}

// The diameters are left alone, because they are collected while the rods load and LoadZuordnungen
// would not bring them back.
void TAnkerstangenMapper::ClearZuordnungen() {
  FDuebelID_ItemMap.clear();
  for (auto& [key, stange] : FIDMap) {
    stange->Bilder()->Clear();
    stange->Produktpaletten->Clear();
  }
}

void TAnkerstangenMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  // The table is optional. Querying it when absent would fail the load, so the check comes first;
  // the rods then simply have no product ranges.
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
  // Only the rod is looked up. The anchor ID is used as a plain key, so the map can hold entries
  // for anchors that are never loaded.
  ForEachRow(FDB, "SELECT Duebel_ID,Ankerstange_ID FROM Duebel_Ankerstange", [this](const TDBQuery& row) {
    if (TAnkerstange* stange = GetItem(row.Fields(1).AsInteger()))
      ListOf(FDuebelID_ItemMap, row.Fields(0).AsInteger())->Add(stange);
  });
}

IAnkerstangeList TAnkerstangenMapper::GetByDuebelID(std::int32_t aDuebelID) const {
  return FindList(FDuebelID_ItemMap, aDuebelID);
}

// ---------------------------------------------------------------------------------------------

const TBaseMaterialStrengthInfo& TBaseMaterialStrengthInfoList::operator[](int aIndex) const {
  // Valid indexes run from 0 to Count() - 1, so an empty list accepts none. The test must precede
  // the cast, which would turn -1 into a huge unsigned number.
  KORVANT_ASSERT(aIndex >= 0 && aIndex < Count(), "TBaseMaterialStrengthInfoList: index out of range");
  return FItems[static_cast<std::size_t>(aIndex)];
}

// Builds a new list on each call, in the order of the entries. It shares the strength objects and
// leaves out the anchor-specific value stored beside them.
IDBBaseMaterialStrengthList TBaseMaterialStrengthInfoList::GetBaseMaterialStrengthList() const {
  auto list = std::make_shared<TDBBaseMaterialStrengthList>();
  for (const TBaseMaterialStrengthInfo& info : FItems) list->Add(info.FBaseMaterialStrength);
  return list;
}

TBaseMaterialStrengthMapper::TBaseMaterialStrengthMapper(TDuebelDB& aDB)
    : TGenericMapper(std::make_shared<TDBBaseMaterialStrengthList>(), aDB, "BaseMaterial_Strength", "ID", "", "ID",
                     {{"BaseMaterial_Strength", "StrengthClass_ID", "StrengthClass", "StrengthClassID"}}) {}

void TBaseMaterialStrengthMapper::CheckEnumerations() {
  CheckEnumeration<TMemberStrengthClassType>("StrengthClassValue", "StrengthClassName", "StrengthClass");
}

// Also indexes the strength by its base material straight from the row. TBaseMaterialMapper reads
// that index while its own rows load, before the link tables come into play.
std::int32_t TBaseMaterialStrengthMapper::LoadFromDataSet(TDBBaseMaterialStrength& obj, const TDBQuery& query) {
  obj.BaseMaterial_ID = Int(query, "BaseMaterial_ID");
  obj.StrengthClass =
      ReadEnumeration<TMemberStrengthClassType>(query.FieldByName("StrengthClassValue"), "StrengthClass");
  obj.Density = Float(query, "Density");
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  FList->Add(&obj);
  ListOf(FMaterialID_ItemMap, obj.BaseMaterial_ID)->Add(&obj);
  return key;
}

// The two maps are cleared at different moments because they are filled in different stages.
// Emptying the material map in ClearZuordnungen would lose it, since LoadZuordnungen rebuilds only
// the anchor map.
void TBaseMaterialStrengthMapper::UnlinkItems() { FMaterialID_ItemMap.clear(); }

void TBaseMaterialStrengthMapper::ClearZuordnungen() { FDuebelID_ItemMap.clear(); }

void TBaseMaterialStrengthMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  // PsiValue belongs to the pair of anchor and strength, so it is stored in the list entry and not
  // in the shared strength object. The rows (10, 3, 1.0) and (11, 3, 1.4) give anchors 10 and 11
  // one entry each, both pointing to strength 3 but with different values.
  ForEachRow(FDB, "SELECT Duebel_ID,BaseMaterial_Strength_ID,PsiValue FROM Duebel_BaseMaterial_Strength",
             [this](const TDBQuery& row) {
               if (TDBBaseMaterialStrength* strength = GetItem(row.Fields(1).AsInteger()))
                 ListOf(FDuebelID_ItemMap, row.Fields(0).AsInteger())
                     ->Add({strength, row.Fields(2).AsFloat()});
             });
}

IBaseMaterialStrengthInfoList TBaseMaterialStrengthMapper::GetByDuebelID(std::int32_t aDuebelID) const {
  return FindList(FDuebelID_ItemMap, aDuebelID);
}

// The result can be none, which is why TBaseMaterialMapper tests it before copying.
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
  CheckEnumeration<TMemberMaterialType>("MaterialTypeValue", "MaterialTypeName", "MaterialType");
}

// Three required IDs are resolved first, and only the enumeration values are kept. The lookup
// tables must be loaded before this one, but the material holds no pointer into them afterwards.
std::int32_t TBaseMaterialMapper::LoadFromDataSet(TDBBaseMaterial& obj, const TDBQuery& query) {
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
  // Needs obj.ID from the base class call above, and the strengths must already be loaded. A
  // material without strengths gets none from the mapper and ends up with an empty list.
  if (const IDBBaseMaterialStrengthList strengths = FStrengthMapper.GetByMaterialID(obj.ID))
    obj.Strengths()->AddRange(*strengths);
  FList->Add(&obj);
  return key;
}

// Only the pictures are link data. The strengths were copied in while the rows loaded and must
// survive this call.
void TBaseMaterialMapper::ClearZuordnungen() {
  for (auto& [key, material] : FIDMap) material->Bilder()->Clear();
}

void TBaseMaterialMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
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

// Must run before the rows of this mapper load, because LoadFromDataSet takes the drilling method
// from this map. The key is the ID of the Duebel_Bohrverfahren row, not the anchor's ID as the
// map's name suggests.
void TBohrverfahren_ReinigungstypMapper::LoadBohrverfahrenTypen() {
  FDuebelID_BohrverfahrenTypItemMap.clear();
  ForEachRow(FDB,
             "SELECT DB.ID, B.Value FROM Bohrverfahren B, Duebel_Bohrverfahren DB, Duebel_Bohrverfahren_Reinigung "
             "DBR WHERE DB.Bohrverfahren_ID = B.ID and DBR.Duebel_Bohrverfahren_ID = DB.ID",
             [this](const TDBQuery& row) {
               const TBohrverfahrenType typ = ReadEnumeration<TBohrverfahrenType>(row.Fields(1), "Bohrverfahren");
               // The join returns a Duebel_Bohrverfahren row once for each cleaning row that
               // refers to it. If row 7 has three of them, it arrives three times with the same
               // value, and emplace keeps the first.
               FDuebelID_BohrverfahrenTypItemMap.emplace(row.Fields(0).AsInteger(), typ);
             });
}

std::int32_t TBohrverfahren_ReinigungstypMapper::LoadFromDataSet(TBohrverfahren_Reinigungstyp& obj,
                                                                 const TDBQuery& query) {
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  const auto typ = FDuebelID_BohrverfahrenTypItemMap.find(Int(query, "Duebel_Bohrverfahren_ID"));
  // A row whose drilling method is not in the map counts as hammer drilling, without an error.
  obj.BohrverfahrenTyp =
      typ == FDuebelID_BohrverfahrenTypItemMap.end() ? TBohrverfahrenType::bvtHammerbohren : typ->second;
  const std::string reinigungSQL =
      "SELECT R.Value FROM Reinigungstyp R, Duebel_Bohrverfahren_Reinigung DBR WHERE DBR.Reinigungstyp_ID = R.ID "
      "and R.ID = " +
      std::to_string(Int(query, "Reinigungstyp_ID"));
  obj.ReinigungsTyp = TReinigungsType::rtStandard;
  // Three outcomes are told apart. No row leaves the preset rtStandard, a valid number replaces
  // it, and a number outside the enumeration leaves the optional empty and raises the error below.
  // With an enumeration of four members, a stored 4 would be reported as outside the range 0 to 3.
  std::optional<TReinigungsType> value = TReinigungsType::rtStandard;
  std::int64_t raw = 0;
  {
    // The inner block ends the cursor's life before the result is judged, so the query is no
    // longer held when the error is raised. The join may return the same value several times; only
    // the first row is read.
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
  // Loaded objects hold their own copy of the drilling method and are not affected. Rows loaded
  // after this need LoadBohrverfahrenTypen to run again first.
  FDuebelID_BohrverfahrenTypItemMap.clear();
}

void TBohrverfahren_ReinigungstypMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  // The item's own row leads to the anchor only through Duebel_Bohrverfahren. If item 21 refers to
  // row 7 there, and row 7 belongs to anchor 3, item 21 goes into the list of anchor 3.
  ForEachRow(FDB,
             "SELECT db.Duebel_ID, dbr.ID FROM Duebel_Bohrverfahren_Reinigung dbr, Duebel_Bohrverfahren db WHERE  "
             "dbr.Duebel_Bohrverfahren_ID = db.ID",
             [this](const TDBQuery& row) {
               if (TBohrverfahren_Reinigungstyp* item = GetItem(row.Fields(1).AsInteger()))
                 ListOf(FDuebelID_ItemMap, row.Fields(0).AsInteger())->Add(item);
             });
}

IBohrverfahren_ReinigungstypList TBohrverfahren_ReinigungstypMapper::GetByDuebelID(std::int32_t aDuebelID) const {
  return FindList(FDuebelID_ItemMap, aDuebelID);
}

// ---------------------------------------------------------------------------------------------

void TProgrammeignungMapper::LoadFromDB() {
  // Clearing first makes a repeated load replace the old names. If the query then fails, the map
  // does not fall back to its former content.
  FDuebelID_ProgramMap.clear();
  ForEachRow(FDB, "SELECT DP.Duebel_ID, P.Name FROM Duebel_Programm AS DP JOIN Programm AS P on DP.Programm_ID = P.ID",
             [this](const TDBQuery& row) {
               auto& list = FDuebelID_ProgramMap[row.Fields(0).AsInteger()];
               // The index operator creates an empty pointer for a new anchor ID, so the first row
               // of an anchor has to create its list. The rows (5, A) and (5, B) end up in one
               // list for anchor 5.
               if (!list) list = std::make_shared<TProgramList>();
               list->Add(row.Fields(1).AsString());
             });
}

IProgrammList TProgrammeignungMapper::GetByDuebelID(std::int32_t aDuebelID) const {
  return FindList(FDuebelID_ProgramMap, aDuebelID);
}

}  // namespace korvant
