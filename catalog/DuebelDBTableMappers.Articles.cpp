/*
 * Reads head forms, articles, accessories, anchor, screw and mortar articles and their families
 * from the catalogue tables and links them into one object graph. LoadFromDataSet turns a row into
 * an object, puts it in FList and returns the key it is found by. LoadZuordnungen then walks the
 * link tables and connects objects that are already loaded; a link row naming an object that is
 * not loaded is skipped. Specialised articles copy their common data from TArtikelMapper, so
 * articles are loaded first, and families before the screw and mortar articles that join them.
 * ClearZuordnungen drops links but keeps the objects.
 */
#include "catalog/DuebelDBTableMappers.Articles.h"

#include "catalog/DuebelDBTableMappers.Rows.h"
#include "core/KorvantAssert.h"

namespace korvant {

using namespace tablerows;

// ---------------------------------------------------------------------------------------------

TDuebelKopfformMapper::TDuebelKopfformMapper(TDuebelDB& aDB, TProduktpaletteMapper& aProduktpaletteMapper,
                                             TBildMapper& aBildMapper)
    : TGenericMapper(std::make_shared<TDuebelKopfformList>(), aDB, "DuebelKopfform", "ID", "", "ID",
                     {{"DuebelKopfform", "WasherUsageType_ID", "WasherUsageType", "ID"},
                      {"DuebelKopfform", "DuebelKopfformTyp_ID", "DuebelKopfformTyp", "ID"}}),
      FProduktpaletteMapper(aProduktpaletteMapper),
      FBildMapper(aBildMapper) {}

// The two enumerations are taken from the tables joined in the constructor, not from the foreign
// keys in the row itself.
std::int32_t TDuebelKopfformMapper::LoadFromDataSet(TDuebelKopfform& obj, const TDBQuery& query) {
  obj.Name = Text(query, "StandardBezeichnung");
  obj.WasherUsage = ReadEnumeration<TWasherUsageType>(query.FieldByName("Value"), "WasherUsageType");
  // Both joined tables bring a column called Value. The first join, WasherUsageType, keeps the
  // plain name and the second, DuebelKopfformTyp, becomes Value_1, so swapping the joins in the
  // constructor would swap the two enumerations.
  obj.Typ = ReadEnumeration<THeadVersions>(query.FieldByName("Value_1"), "DuebelKopfformTyp");
  obj.IsStandard = OptBool(query, "IsStandard", false);
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  FList->Add(&obj);
  return key;
}

// Undoes what LoadZuordnungen adds: the lists per anchor and the range and picture links inside
// the head forms. Without it a second LoadZuordnungen would add to the old links.
void TDuebelKopfformMapper::ClearZuordnungen() {
  FDuebelID_ItemMap.clear();
  for (auto& [key, kopfform] : FIDMap) {
    kopfform->ClearProduktpaletten();
    kopfform->Bilder()->Clear();
  }
}

void TDuebelKopfformMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  // Selects * because naming a SortOrder column that the table lacks would make the whole
  // statement fail, whereas FindField can answer nullptr for it.
  ForEachRow(FDB, "SELECT * FROM DuebelKopfform_Produktpalette", [this](const TDBQuery& row) {
    // Without a sort order the table says nothing usable about the ranges.
    const TDBField* sortOrder = row.FindField("SortOrder");
    // Leaves the lambda, not the method: the range rows are passed over, and the picture and
    // anchor links below are still read.
    if (sortOrder == nullptr) return;
    TDuebelKopfform* kopfform = GetItem(Int(row, "DuebelKopfform_ID"));
    TProduktpalette* palette = FProduktpaletteMapper.GetItem(Int(row, "Produktpalette_ID"));
    if (kopfform != nullptr && palette != nullptr) kopfform->AddProduktpalette(palette, sortOrder->AsInteger());
  });
  // Columns are read by position here, so the order in the SELECT and the indexes in Fields() have
  // to change together.
  ForEachRow(FDB, "SELECT Bild_ID,DuebelKopfform_ID FROM DuebelKopfform_Bild", [this](const TDBQuery& row) {
    TBild* bild = FBildMapper.GetItem(row.Fields(0).AsInteger());
    TDuebelKopfform* kopfform = GetItem(row.Fields(1).AsInteger());
    if (bild != nullptr && kopfform != nullptr) kopfform->AddBild(bild);
  });
  ForEachRow(FDB, "SELECT Duebel_ID,DuebelKopfform_ID FROM Duebel_DuebelKopfform", [this](const TDBQuery& row) {
    // The anchor's list is asked for only once the head form is found, so an anchor whose head
    // forms are not loaded gets no empty list in the map.
    if (TDuebelKopfform* kopfform = GetItem(row.Fields(1).AsInteger()))
      ListOf(FDuebelID_ItemMap, row.Fields(0).AsInteger())->Add(kopfform);
  });
}

// Answers from the map that LoadZuordnungen fills, so it finds nothing before that call or after
// ClearZuordnungen.
IDuebelKopfformList TDuebelKopfformMapper::GetByDuebelID(std::int32_t aDuebelID) const {
  return FindList(FDuebelID_ItemMap, aDuebelID);
}

// ---------------------------------------------------------------------------------------------

TArtikelMapper::TArtikelMapper(TDuebelDB& aDB, TProduktpaletteMapper& aProduktpaletteMapper)
    : TGenericMapper(std::make_shared<TArtikelList>(), aDB, "Artikel", "ArtikelID", "", "ArtikelID"),
      FProduktpaletteMapper(aProduktpaletteMapper) {}

// Limits the SELECT to articles of the loaded product ranges; the range mapper therefore has to be
// filled before this one loads.
std::string TArtikelMapper::GetFilterCondition() const {
  return ArtikelRangeFilter("Artikel", "ArtikelID", FProduktpaletteMapper);
}

std::int32_t TArtikelMapper::LoadFromDataSet(TArtikel& obj, const TDBQuery& query) {
  obj.ArtikelID = Int(query, "ArtikelID");
  // Unlike the enumerations read through a join, this takes the foreign key itself as the value,
  // so the enumerators of TArtikelType are tied to the numbers stored in ArtikelTyp_ID.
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

// Empties the range lists in place instead of replacing them, because AdoptArtikel hands the same
// list to the specialised articles. A fresh list here would leave those holding the old one.
void TArtikelMapper::ClearZuordnungen() {
  for (auto& [key, artikel] : FIDMap) artikel->Produktpaletten->Clear();
}

// Fills the range lists that are shared with the specialised articles. An article adopted earlier
// therefore sees the ranges added here, and the specialised mappers load no range links of their
// own.
void TArtikelMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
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
  // The accessory-to-accessory table is optional. Its presence is tested once, here, and
  // remembered for LoadZuordnungen.
  FHasZubehoerLinks = TableExists(FDB, "ZubehoerArtikel_ZubehoerArtikel");
}

// Covers the table joined in the constructor, whose Value column LoadFromDataSet turns into
// TZubehoerartikelType.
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
  // Returns the article key, not ZubehoerArtikelID. An accessory with ZubehoerArtikelID 7 and
  // Artikel_ID 120 gets ID 7 but is found with GetItem(120).
  return AdoptArtikel(obj, query);
}

// Leaves the product ranges alone: that list belongs to the underlying article too and is emptied
// by TArtikelMapper.
void TZubehoerartikelMapper::ClearZuordnungen() {
  for (auto& [key, artikel] : FIDMap) {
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
  // The same statement serves the screw articles. Rows that belong to another kind of article find
  // no accessory under their key and are passed over, as are rows for which MontageArtOf gives no
  // value.
  ForEachRow(FDB, kMontageartSQL, [this](const TDBQuery& row) {
    TZubehoerArtikel* artikel = GetItem(row.Fields(0).AsInteger());
    const auto montageart = MontageArtOf(row.Fields(1));
    if (artikel != nullptr && montageart) artikel->MontageArten.Include(*montageart);
  });
  // Ends the whole method, so links that do not depend on this optional table have to be loaded
  // above this line.
  if (!FHasZubehoerLinks) return;
  ForEachRow(FDB, "SELECT ZubehoerArtikelFrom_ID,ZubehoerArtikelTo_ID FROM ZubehoerArtikel_ZubehoerArtikel",
             [this](const TDBQuery& row) {
               // The link has a direction: a row from 120 to 135 adds accessory 135 to accessory
               // 120, and the way back needs a row of its own.
               TZubehoerArtikel* from = FList->GetByArtikelID(row.Fields(0).AsInteger());
               TZubehoerArtikel* to = FList->GetByArtikelID(row.Fields(1).AsInteger());
               if (from != nullptr && to != nullptr) from->AddZubehoerArtikel(to);
             });
}

// ---------------------------------------------------------------------------------------------

TAnschlussgewindeDurchmesserMapper::TAnschlussgewindeDurchmesserMapper(TDuebelDB& aDB)
    : TGenericMapper(std::make_shared<TAnschlussgewindeDurchmesserList>(), aDB, "AnschlussgewindeDurchmesser", "ID",
                     "", "ID") {}

// Keeps just the diameter text. The DuebelArtikelID in the same table is resolved later, by
// TDuebelartikelMapper::LoadZuordnungen, when the anchor articles exist.
std::int32_t TAnschlussgewindeDurchmesserMapper::LoadFromDataSet(TAnschlussgewindeDurchmesser& obj,
                                                                 const TDBQuery& query) {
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
  const TDBField& kopfform = query.FieldByName("DuebelKopfform_ID");
  // A null column means the article has no head form. A key that is set must name a loaded one, so
  // the head forms have to be loaded before the anchor articles.
  obj.Kopfform = kopfform.IsNull() ? nullptr : &GetItemStrict(FKopfformMapper, kopfform.AsInteger(), "DuebelArtikel");
  return AdoptArtikel(obj, query);
}

// Creates both lists together on first use, which is why testing one of them is enough. Callers
// can add to either list without a check; setting up just one would break that.
TDuebelArtikelLists& TDuebelartikelMapper::ListsOf(std::int32_t aDuebelID) {
  TDuebelArtikelLists& lists = FDuebelID_ArtikelMap[aDuebelID];
  if (!lists.DuebelArtikel) {
    lists.DuebelArtikel = std::make_shared<TDuebelartikelList>();
    lists.SpezialZubehoerArtikel = std::make_shared<TZubehoerartikelList>();
  }
  return lists;
}

// Drops the lists per anchor as well as the links in the articles. Lists handed out earlier by
// GetByDuebelID stay alive through their shared pointers, with their old contents.
void TDuebelartikelMapper::ClearZuordnungen() {
  FDuebelID_ArtikelMap.clear();
  for (auto& [key, artikel] : FIDMap) {
    artikel->ZubehoerArtikelList->Clear();
    artikel->AnschlussgewindeDurchmesserList->Clear();
  }
}

void TDuebelartikelMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  // Artikel_Duebel mixes kinds of article, so it is read twice, each time joined with one
  // specialised table. This pass picks the anchor articles.
  ForEachRow(FDB,
             "SELECT A.Artikel_ID, A.Duebel_ID FROM Artikel_Duebel AS A, DuebelArtikel AS D WHERE A.Artikel_ID = "
             "D.Artikel_ID;",
             [this](const TDBQuery& row) {
               if (TDuebelArtikel* artikel = GetItem(row.Fields(0).AsInteger()))
                 ListsOf(row.Fields(1).AsInteger()).DuebelArtikel->Add(artikel);
             });
  // The second pass picks the accessories. If article 120 is in ZubehoerArtikel, the row (120, 5)
  // puts it in the special accessories of anchor 5, and the first pass does not meet it unless
  // DuebelArtikel has it too.
  ForEachRow(FDB,
             "SELECT A.Artikel_ID, A.Duebel_ID FROM Artikel_Duebel AS A, ZubehoerArtikel AS Z WHERE A.Artikel_ID = "
             "Z.Artikel_ID;",
             [this](const TDBQuery& row) {
               // Asks the accessory mapper, so its rows must be loaded before these links are
               // read.
               if (TZubehoerArtikel* zubehoer = FZubehoerartikelMapper.GetItem(row.Fields(0).AsInteger()))
                 ListsOf(row.Fields(1).AsInteger()).SpezialZubehoerArtikel->Add(zubehoer);
             });
  ForEachRow(FDB, "SELECT ZubehoerArtikel_ID,DuebelArtikel_ID FROM DuebelArtikel_ZubehoerArtikel",
             [this](const TDBQuery& row) {
               // Both mappers are keyed by article key, so despite their names these two columns
               // are matched against Artikel_ID values, not against the tables' own IDs.
               TZubehoerArtikel* zubehoer = FZubehoerartikelMapper.GetItem(row.Fields(0).AsInteger());
               TDuebelArtikel* artikel = GetItem(row.Fields(1).AsInteger());
               if (zubehoer != nullptr && artikel != nullptr) artikel->AddZubehoerArtikel(zubehoer);
             });
  // No mapper means the catalogue has no connection-thread table, and the query below would fail.
  // Being a return, it also skips whatever is added after it.
  if (FAnschlussgewindeMapper == nullptr) return;
  ForEachRow(FDB, "SELECT ID,DuebelArtikelID FROM AnschlussgewindeDurchmesser", [this](const TDBQuery& row) {
    TAnschlussgewindeDurchmesser* durchmesser = FAnschlussgewindeMapper->GetItem(row.Fields(0).AsInteger());
    TDuebelArtikel* artikel = GetItem(row.Fields(1).AsInteger());
    if (durchmesser != nullptr && artikel != nullptr) artikel->AddAnschlussgewindeDurchmesser(durchmesser);
  });
}

// Returns a copy of the pair, which still shares the lists with the map. For an unknown anchor
// both pointers are null, so the caller has to test before using them; find is used because
// operator[] would insert an entry.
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

// IsSupervisor and OnlyForTestversion fall back to false, so a family counts as neither unless the
// catalogue says so.
std::int32_t TMoertelfamilieMapper::LoadFromDataSet(TMoertelFamilie& obj, const TDBQuery& query) {
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  obj.Name = Text(query, "Name");
  obj.IsSupervisor = OptBool(query, "IsSupervisor", false);
  obj.DisplayName = OptText(query, "DisplayName");
  obj.IsTestversionOnly = OptBool(query, "OnlyForTestversion", false);
  FList->Add(&obj);
  return key;
}

// The mortar articles are cleared here although LoadZuordnungen does not add them: they arrive
// through SetMoertelFamilie while the mortar article rows are read.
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
  ForEachRow(FDB, "SELECT * FROM MoertelFamilie_Produktpalette", [this](const TDBQuery& row) {
    TMoertelFamilie* familie = GetItem(Int(row, "MoertelFamilie_ID"));
    TProduktpalette* palette = FProduktpaletteMapper.GetItem(Int(row, "Produktpalette_ID"));
    // UseForAutoCalculation falls back to true, the opposite of the flags on the family itself, so
    // a range takes part unless the table rules it out.
    if (familie != nullptr && palette != nullptr)
      familie->AddProduktpalette(palette, Int(row, "SortOrder"), OptBool(row, "UseForAutoCalculation", true));
  });
  ForEachRow(FDB, "SELECT Artikel_ID,Moertelfamilie_ID FROM Artikel_Moertelfamilie", [this](const TDBQuery& row) {
    // Artikel_ID is the key the accessory mapper uses, so no translation is needed. Articles of
    // another kind in this table find no accessory and are passed over.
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
  const std::int32_t key = TGenericMapper::LoadFromDataSet(obj, query);
  obj.Name = Text(query, "StandardBezeichnung");
  FList->Add(&obj);
  return key;
}

// The screw articles enter their family while their own rows are read, not in LoadZuordnungen
// below, which restores just the pictures and the lists per anchor.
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
  // Builds the reverse index from anchor to screw families that GetByDuebelID reads; the family
  // objects themselves do not record their anchors.
  ForEachRow(FDB, "SELECT Duebel_ID,Schraubenfamilie_ID FROM Duebel_Schraubenfamilie", [this](const TDBQuery& row) {
    if (TSchraubenFamilie* familie = GetItem(row.Fields(1).AsInteger()))
      ListOf(FDuebelID_ItemMap, row.Fields(0).AsInteger())->Add(familie);
  });
}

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
  const TDBField& familie = query.FieldByName("Schraubenfamilie_ID");
  // Copies the common fields and enters the article in FList, so the family joined next gets an
  // article with its number and name already set.
  const std::int32_t key = AdoptArtikel(obj, query);
  // Set last: the family then lists an article that is complete.
  if (!familie.IsNull()) obj.SetSchraubenFamilie(FSchraubenfamilieMapper.GetItem(familie.AsInteger()));
  return key;
}

// Setting the family to null takes the article out of the family's list. The families belong to
// another mapper and can outlive the articles, so a skipped step would leave them pointing at
// freed objects.
void TSchraubenartikelMapper::UnlinkItems() {
  for (auto& [key, artikel] : FIDMap) artikel->SetSchraubenFamilie(nullptr);
}

// Include only ever adds to the set, so without this reset a reload would keep mounting types that
// the table no longer names.
void TSchraubenartikelMapper::ClearZuordnungen() {
  for (auto& [key, artikel] : FIDMap) artikel->MontageArten = {};
}

void TSchraubenartikelMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  // Rows for accessories come along in this shared statement; GetItem finds no screw article for
  // them and they have no effect.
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

// Covers the joined table whose Value column gives MoertelTyp in LoadFromDataSet.
void TMoertelartikelMapper::CheckEnumerations() {
  CheckEnumeration<TMoertelartikelType>("Value", "Name", "MoertelArtikelTyp");
}

std::int32_t TMoertelartikelMapper::LoadFromDataSet(TMoertelArtikel& obj, const TDBQuery& query) {
  obj.Durchmesser = Float(query, "Durchmesser");
  obj.DurchmesserPrefix = Text(query, "DurchmesserPrefix");
  obj.Volumen = Float(query, "Volumen");
  obj.MoertelTyp = ReadEnumeration<TMoertelartikelType>(query.FieldByName("Value"), "MoertelArtikelTyp");
  obj.hef = OptFloat(query, "hef");
  const TDBField& familie = query.FieldByName("Moertelfamilie_ID");
  const std::int32_t key = AdoptArtikel(obj, query);
  // The family is looked up leniently: a key that names no loaded family leaves the article
  // without one, whereas AdoptArtikel requires its article to be loaded. The mortar families must
  // therefore be loaded before these rows, or the articles would end up in no family.
  if (!familie.IsNull()) obj.SetMoertelFamilie(FMoertelfamilieMapper.GetItem(familie.AsInteger()));
  return key;
}

// Detaches the mortar articles from their families before they are freed, for the same reason as
// with the screw articles.
void TMoertelartikelMapper::UnlinkItems() {
  for (auto& [key, artikel] : FIDMap) artikel->SetMoertelFamilie(nullptr);
}

}  // namespace korvant
