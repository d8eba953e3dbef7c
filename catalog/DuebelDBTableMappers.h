#pragma once
// The mappers of the catalogue's base tables (programs and product ranges, pictures, documents,
// profiles, families and groups, articles with head forms, accessories, screws and mortars,
// anchor rods, base materials with their strengths, drilling and cleaning, lookup rows) and
// TDBMapper, which owns them, loads them in an order in which every mapper finds the objects
// it links to, and answers the anchor mappers with the lists and per-anchor relations.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CustomDuebel.h"
#include "catalog/DBBaseMaterial.h"
#include "catalog/DuebelBaseClasses.h"
#include "catalog/DuebelDBBaseMappers.Country.h"
#include "catalog/DuebelDBBaseMappers.h"
#include "catalog/DuebelDBBaseTypes.h"
#include "catalog/DuebelDBLists.h"

namespace korvant {

class TDBMapper;

// The object with that key; a missing one fails the load with a message naming the table.
template <typename M>
auto& GetItemStrict(const M& aMapper, std::int32_t aID, std::string_view aReferencedBy) {
  auto* item = aMapper.GetItem(aID);
  if (item == nullptr)
    throw EDuebelDBError(std::string(aReferencedBy) + ": no row with the key " + std::to_string(aID) + " in " +
                         aMapper.DBTableName());
  return *item;
}

// A lookup table whose Value column holds the ordinal of a member of E; the ordinal is
// checked against E when it is read.
template <typename T, typename TList, typename E>
class TLookupMapper : public TGenericMapper<T, TList> {
 public:
  TLookupMapper(TDuebelDB& aDB, std::string aTable, std::string aIDField, std::string aValueField,
                std::string aNameField)
      : TGenericMapper<T, TList>(std::make_shared<TList>(), aDB, std::move(aTable), aIDField, "", aIDField),
        FValueField(std::move(aValueField)),
        FNameField(std::move(aNameField)) {}

 protected:
  std::int32_t LoadFromDataSet(T& obj, const TDBQuery& query) override {
    obj.Value = EnumOrdinal(ReadEnumeration<E>(query.FieldByName(FValueField), this->FDBTableName));
    obj.Name = query.FieldByName(FNameField).AsString();
    const std::int32_t key = TGenericMapper<T, TList>::LoadFromDataSet(obj, query);
    this->FList->Add(&obj);
    return key;
  }

 private:
  std::string FValueField;
  std::string FNameField;
};

class TKrafteinleitungMapper
    : public TLookupMapper<TKrafteinleitung, TKrafteinleitungList, TKrafteinleitungType> {
 public:
  explicit TKrafteinleitungMapper(TDuebelDB& aDB) : TLookupMapper(aDB, "Krafteinleitung", "ID", "Value", "Name") {}
};

class TMaterialMapper : public TLookupMapper<TDBMaterial, TDBMaterialList, TMaterialType> {
 public:
  explicit TMaterialMapper(TDuebelDB& aDB) : TLookupMapper(aDB, "Material", "ID", "Value", "Name") {}
};

class TFestigkeitsklasseMapper
    : public TLookupMapper<TDBFestigkeitsklasse, TDBFestigkeitsklasseList, TFestigkeitsklasseType> {
 public:
  explicit TFestigkeitsklasseMapper(TDuebelDB& aDB)
      : TLookupMapper(aDB, "Festigkeitsklasse", "ID", "Value", "Name") {}
};

class TVerankerungsgrundMaterialMapper
    : public TLookupMapper<TDBVerankerungsgrundMaterial, TVerankerungsgrundMaterialList,
                           TVerankerungsgrundMaterialType> {
 public:
  explicit TVerankerungsgrundMaterialMapper(TDuebelDB& aDB)
      : TLookupMapper(aDB, "VerankerungsgrundMaterial", "ID", "Value", "Name") {}
};

class TVerankerungsgrundTypMapper
    : public TLookupMapper<TDBVerankerungsgrundTyp, TVerankerungsgrundTypList, TVerankerungsgrundFormatType> {
 public:
  explicit TVerankerungsgrundTypMapper(TDuebelDB& aDB)
      : TLookupMapper(aDB, "VerankerungsgrundTyp", "ID", "Value", "Name") {}
};

class TMaterialTypeMapper : public TLookupMapper<TDBMaterialType, TDBMaterialTypeList, TMemberMaterialType> {
 public:
  explicit TMaterialTypeMapper(TDuebelDB& aDB)
      : TLookupMapper(aDB, "MaterialType", "MaterialTypeID", "MaterialTypeValue", "MaterialTypeName") {}
};

class TProfilMapper : public TGenericMapper<TDBProfil, TProfilList> {
 public:
  explicit TProfilMapper(TDuebelDB& aDB);
  void CheckEnumerations() override;

 protected:
  std::int32_t LoadFromDataSet(TDBProfil& obj, const TDBQuery& query) override;
};

class TBildMapper : public TGenericMapper<TBild, TBildList> {
 public:
  TBildMapper(TDuebelDB& aDB, TMaterialMapper& aMaterialMapper);

 protected:
  std::int32_t LoadFromDataSet(TBild& obj, const TDBQuery& query) override;

 private:
  TMaterialMapper& FMaterialMapper;
};

class TDokumentNummerMapper : public TGenericMapper<TDokumentNummer, TDokumentNummerList> {
 public:
  TDokumentNummerMapper(TDuebelDB& aDB, TSprachMapper& aSprachMapper);

 protected:
  std::int32_t LoadFromDataSet(TDokumentNummer& obj, const TDBQuery& query) override;

 private:
  TSprachMapper& FSprachMapper;
};

class TDokumentDateiMapper : public TGenericMapper<TDokumentDatei, TDokumentDateiList> {
 public:
  TDokumentDateiMapper(TDuebelDB& aDB, TSprachMapper& aSprachMapper, TDokumentNummerMapper& aDokumentNummerMapper);

 protected:
  std::int32_t LoadFromDataSet(TDokumentDatei& obj, const TDBQuery& query) override;
  // The document numbers list their files: take the files out before they are freed.
  void UnlinkItems() override;

 private:
  TSprachMapper& FSprachMapper;
  TDokumentNummerMapper& FDokumentNummerMapper;
};

class TProduktpaletteMapper : public TGenericMapper<TProduktpalette, TProduktPaletteList> {
 public:
  TProduktpaletteMapper(TDuebelDB& aDB, TLandMapper& aLandMapper, std::vector<std::string> aProgrammeignungen);

  // " Programm_Produktpalette.Programm_ID in (SELECT ID FROM Programm WHERE Name in (...))".
  std::string GetFilterCondition() const override;
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;
  // A range offered in several of the programs comes once per program out of the joined
  // statement; it is loaded once and is the standard range when one of them says so.
  void LoadFromDB() override;

 private:
  TLandMapper& FLandMapper;
  std::vector<std::string> FProgrammeignungen;
};

// The articles of the loaded product ranges only: " table.column in (SELECT Artikel_ID FROM
// Artikel_Produktpalette WHERE Produktpalette_ID in (keys))".
std::string ArtikelRangeFilter(const std::string& aTable, const std::string& aColumn,
                               const TProduktpaletteMapper& aProduktpaletteMapper);

class TDuebelKopfformMapper : public TGenericMapper<TDuebelKopfform, TDuebelKopfformList> {
 public:
  TDuebelKopfformMapper(TDuebelDB& aDB, TProduktpaletteMapper& aProduktpaletteMapper, TBildMapper& aBildMapper);

  void ClearZuordnungen() override;
  void LoadZuordnungen() override;
  // The anchor's head forms, or none.
  IDuebelKopfformList GetByDuebelID(std::int32_t aDuebelID) const;

 protected:
  std::int32_t LoadFromDataSet(TDuebelKopfform& obj, const TDBQuery& query) override;

 private:
  TProduktpaletteMapper& FProduktpaletteMapper;
  TBildMapper& FBildMapper;
  std::map<std::int32_t, IDuebelKopfformList> FDuebelID_ItemMap;
};

class TArtikelMapper : public TGenericMapper<TArtikel, TArtikelList> {
 public:
  TArtikelMapper(TDuebelDB& aDB, TProduktpaletteMapper& aProduktpaletteMapper);

  std::string GetFilterCondition() const override;
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

 protected:
  std::int32_t LoadFromDataSet(TArtikel& obj, const TDBQuery& query) override;

 private:
  TProduktpaletteMapper& FProduktpaletteMapper;
};

// Base of the four mappers of specialised articles: the object's ID is the row's own key, the
// map key is the article key; the article's fields are copied and its range list is shared.
template <typename T, typename TList>
class TSpecialArtikelMapper : public TGenericMapper<T, TList> {
 public:
  TSpecialArtikelMapper(std::shared_ptr<TList> aList, TDuebelDB& aDB, std::string aTable, std::string aIDField,
                        TForeignKeyDescriptions aJoins, TProduktpaletteMapper& aProduktpaletteMapper,
                        TArtikelMapper& aArtikelMapper)
      : TGenericMapper<T, TList>(std::move(aList), aDB, aTable, aIDField, "", aIDField, std::move(aJoins)),
        FProduktpaletteMapper(aProduktpaletteMapper),
        FArtikelMapper(aArtikelMapper) {}

  std::string GetFilterCondition() const override {
    return ArtikelRangeFilter(this->FDBTableName, "Artikel_ID", FProduktpaletteMapper);
  }

 protected:
  // Copies the article named by Artikel_ID (which must be loaded), sets the ID, adds the
  // object to the list and returns the article key.
  std::int32_t AdoptArtikel(T& obj, const TDBQuery& query) {
    const TArtikel& artikel =
        GetItemStrict(FArtikelMapper, query.FieldByName("Artikel_ID").AsInteger(), this->FDBTableName);
    obj.ArtikelID = artikel.ArtikelID;
    obj.ArtikelNummer = artikel.ArtikelNummer;
    obj.Name = artikel.Name;
    obj.VE = artikel.VE;
    obj.ResID = artikel.ResID;
    obj.Produktpaletten = artikel.Produktpaletten;
    obj.ID = query.FieldByName(this->FIDFieldname).AsInteger();
    this->FList->Add(&obj);
    return artikel.ArtikelID;
  }

  TProduktpaletteMapper& FProduktpaletteMapper;
  TArtikelMapper& FArtikelMapper;
};

class TZubehoerartikelMapper : public TSpecialArtikelMapper<TZubehoerArtikel, TZubehoerartikelList> {
 public:
  TZubehoerartikelMapper(TDuebelDB& aDB, TProduktpaletteMapper& aProduktpaletteMapper, TBildMapper& aBildMapper,
                         TArtikelMapper& aArtikelMapper);

  void CheckEnumerations() override;
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

 protected:
  std::int32_t LoadFromDataSet(TZubehoerArtikel& obj, const TDBQuery& query) override;

 private:
  TBildMapper& FBildMapper;
  bool FHasZubehoerLinks = false;
};

class TAnschlussgewindeDurchmesserMapper
    : public TGenericMapper<TAnschlussgewindeDurchmesser, TAnschlussgewindeDurchmesserList> {
 public:
  explicit TAnschlussgewindeDurchmesserMapper(TDuebelDB& aDB);

 protected:
  std::int32_t LoadFromDataSet(TAnschlussgewindeDurchmesser& obj, const TDBQuery& query) override;
};

// The articles of one anchor: its anchor articles and its special accessories, both none when
// the anchor has no article.
struct TDuebelArtikelLists {
  IDuebelArtikelList DuebelArtikel;
  IZubehoerArtikelList SpezialZubehoerArtikel;
};

class TDuebelartikelMapper : public TSpecialArtikelMapper<TDuebelArtikel, TDuebelartikelList> {
 public:
  // aAnschlussgewindeMapper is none when the catalogue has no connection-thread table.
  TDuebelartikelMapper(TDuebelDB& aDB, TAnschlussgewindeDurchmesserMapper* aAnschlussgewindeMapper,
                       TZubehoerartikelMapper& aZubehoerartikelMapper, TProduktpaletteMapper& aProduktpaletteMapper,
                       TDuebelKopfformMapper& aKopfformMapper, TArtikelMapper& aArtikelMapper);

  void ClearZuordnungen() override;
  void LoadZuordnungen() override;
  TDuebelArtikelLists GetByDuebelID(std::int32_t aDuebelID) const;

 protected:
  std::int32_t LoadFromDataSet(TDuebelArtikel& obj, const TDBQuery& query) override;

 private:
  TDuebelArtikelLists& ListsOf(std::int32_t aDuebelID);

  TAnschlussgewindeDurchmesserMapper* FAnschlussgewindeMapper;
  TZubehoerartikelMapper& FZubehoerartikelMapper;
  TDuebelKopfformMapper& FKopfformMapper;
  std::map<std::int32_t, TDuebelArtikelLists> FDuebelID_ArtikelMap;
};

class TMoertelfamilieMapper : public TGenericMapper<TMoertelFamilie, TMoertelFamilieList> {
 public:
  TMoertelfamilieMapper(TDuebelDB& aDB, TZubehoerartikelMapper& aZubehoerartikelMapper,
                        TProduktpaletteMapper& aProduktpaletteMapper, TBildMapper& aBildMapper);

  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

 protected:
  std::int32_t LoadFromDataSet(TMoertelFamilie& obj, const TDBQuery& query) override;

 private:
  TZubehoerartikelMapper& FZubehoerartikelMapper;
  TProduktpaletteMapper& FProduktpaletteMapper;
  TBildMapper& FBildMapper;
};

class TSchraubenfamilieMapper : public TGenericMapper<TSchraubenFamilie, TSchraubenfamilieList> {
 public:
  TSchraubenfamilieMapper(TDuebelDB& aDB, TProduktpaletteMapper& aProduktpaletteMapper, TBildMapper& aBildMapper);

  void ClearZuordnungen() override;
  void LoadZuordnungen() override;
  // The anchor's screw families, or none.
  ISchraubenfamilieList GetByDuebelID(std::int32_t aDuebelID) const;

 protected:
  std::int32_t LoadFromDataSet(TSchraubenFamilie& obj, const TDBQuery& query) override;

 private:
  TBildMapper& FBildMapper;
  std::map<std::int32_t, ISchraubenfamilieList> FDuebelID_ItemMap;
};

class TSchraubenartikelMapper : public TSpecialArtikelMapper<TSchraubenArtikel, TSchraubenartikelList> {
 public:
  TSchraubenartikelMapper(TDuebelDB& aDB, TProduktpaletteMapper& aProduktpaletteMapper,
                          TSchraubenfamilieMapper& aSchraubenfamilieMapper, TArtikelMapper& aArtikelMapper);

  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

 protected:
  std::int32_t LoadFromDataSet(TSchraubenArtikel& obj, const TDBQuery& query) override;
  // The families list their articles: take the articles out before they are freed.
  void UnlinkItems() override;

 private:
  TSchraubenfamilieMapper& FSchraubenfamilieMapper;
};

class TMoertelartikelMapper : public TSpecialArtikelMapper<TMoertelArtikel, TMoertelartikelList> {
 public:
  TMoertelartikelMapper(TDuebelDB& aDB, TProduktpaletteMapper& aProduktpaletteMapper,
                        TMoertelfamilieMapper& aMoertelfamilieMapper, TArtikelMapper& aArtikelMapper);

  void CheckEnumerations() override;

 protected:
  std::int32_t LoadFromDataSet(TMoertelArtikel& obj, const TDBQuery& query) override;
  void UnlinkItems() override;

 private:
  TMoertelfamilieMapper& FMoertelfamilieMapper;
};

class TFamilieMapper : public TGenericMapper<TFamilie, TFamilieList> {
 public:
  TFamilieMapper(TDuebelDB& aDB, TDBMapper& aDBMapper);

  std::string SelectSQL() const override;
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

 protected:
  std::int32_t LoadFromDataSet(TFamilie& obj, const TDBQuery& query) override;

 private:
  TDBMapper& FDBMapper;
};

class TGruppeMapper : public TGenericMapper<TGruppe, TGruppeList> {
 public:
  TGruppeMapper(TDuebelDB& aDB, TSprachMapper& aSprachMapper, TDokumentNummerMapper& aDokumentNummerMapper,
                TFamilieMapper& aFamilieMapper, TBildMapper& aBildMapper);

  std::string SelectSQL() const override;
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

 protected:
  std::int32_t LoadFromDataSet(TGruppe& obj, const TDBQuery& query) override;
  // The families list their groups: take the groups out before they are freed.
  void UnlinkItems() override;

 private:
  TDokumentNummerMapper& FDokumentNummerMapper;
  TFamilieMapper& FFamilieMapper;
  TBildMapper& FBildMapper;
};

class TAnkerstangeDurchmesserMapper : public TGenericMapper<TAnkerstangeDurchmesser, TAnkerstangeDurchmesserList> {
 public:
  TAnkerstangeDurchmesserMapper(TDuebelDB& aDB, TZubehoerartikelMapper& aZubehoerartikelMapper,
                                TDuebelartikelMapper& aDuebelartikelMapper);

  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

 protected:
  std::int32_t LoadFromDataSet(TAnkerstangeDurchmesser& obj, const TDBQuery& query) override;

 private:
  TZubehoerartikelMapper& FZubehoerartikelMapper;
  TDuebelartikelMapper& FDuebelartikelMapper;
};

class TAnkerstangenMapper : public TGenericMapper<TAnkerstange, TAnkerstangeList> {
 public:
  TAnkerstangenMapper(TDuebelDB& aDB, TProduktpaletteMapper& aProduktpaletteMapper,
                      TFestigkeitsklasseMapper& aFestigkeitsklasseMapper, TMaterialMapper& aMaterialMapper,
                      TAnkerstangeDurchmesserMapper& aDurchmesserMapper, TBildMapper& aBildMapper,
                      TGruppeMapper& aGruppeMapper);

  void ClearZuordnungen() override;
  void LoadZuordnungen() override;
  // The anchor's rods, or none.
  IAnkerstangeList GetByDuebelID(std::int32_t aDuebelID) const;

 protected:
  std::int32_t LoadFromDataSet(TAnkerstange& obj, const TDBQuery& query) override;

 private:
  TProduktpaletteMapper& FProduktpaletteMapper;
  TFestigkeitsklasseMapper& FFestigkeitsklasseMapper;
  TMaterialMapper& FMaterialMapper;
  TAnkerstangeDurchmesserMapper& FDurchmesserMapper;
  TBildMapper& FBildMapper;
  TGruppeMapper& FGruppeMapper;
  std::map<std::int32_t, IAnkerstangeList> FDuebelID_ItemMap;
};

// One admissible strength of an anchor with the factor ψ that goes with it.
struct TBaseMaterialStrengthInfo {
  TDBBaseMaterialStrength* FBaseMaterialStrength = nullptr;
  double FPsiValue = 0;
};

class TBaseMaterialStrengthInfoList {
 public:
  void Add(const TBaseMaterialStrengthInfo& aInfo) { FItems.push_back(aInfo); }
  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  const TBaseMaterialStrengthInfo& operator[](int aIndex) const;
  std::vector<TBaseMaterialStrengthInfo>::const_iterator begin() const { return FItems.begin(); }
  std::vector<TBaseMaterialStrengthInfo>::const_iterator end() const { return FItems.end(); }
  // A new strength list with the strength of every entry, in order.
  IDBBaseMaterialStrengthList GetBaseMaterialStrengthList() const;

 private:
  std::vector<TBaseMaterialStrengthInfo> FItems;
};
using IBaseMaterialStrengthInfoList = std::shared_ptr<TBaseMaterialStrengthInfoList>;

class TBaseMaterialStrengthMapper : public TGenericMapper<TDBBaseMaterialStrength, TDBBaseMaterialStrengthList> {
 public:
  explicit TBaseMaterialStrengthMapper(TDuebelDB& aDB);

  void CheckEnumerations() override;
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;
  // The anchor's strengths with their ψ; none when it has none.
  IBaseMaterialStrengthInfoList GetByDuebelID(std::int32_t aDuebelID) const;
  // The strengths of a base material; none when it has none.
  IDBBaseMaterialStrengthList GetByMaterialID(std::int32_t aBaseMaterialID) const;

 protected:
  std::int32_t LoadFromDataSet(TDBBaseMaterialStrength& obj, const TDBQuery& query) override;
  void UnlinkItems() override;

 private:
  std::map<std::int32_t, IBaseMaterialStrengthInfoList> FDuebelID_ItemMap;
  std::map<std::int32_t, IDBBaseMaterialStrengthList> FMaterialID_ItemMap;
};

class TBaseMaterialMapper : public TGenericMapper<TDBBaseMaterial, TDBBaseMaterialList> {
 public:
  TBaseMaterialMapper(TDuebelDB& aDB, TMaterialTypeMapper& aMaterialTypeMapper,
                      TVerankerungsgrundTypMapper& aVerankerungsgrundTypMapper,
                      TVerankerungsgrundMaterialMapper& aVerankerungsgrundMaterialMapper,
                      TBaseMaterialStrengthMapper& aStrengthMapper, TBildMapper& aBildMapper);

  void CheckEnumerations() override;
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;

 protected:
  std::int32_t LoadFromDataSet(TDBBaseMaterial& obj, const TDBQuery& query) override;

 private:
  TMaterialTypeMapper& FMaterialTypeMapper;
  TVerankerungsgrundTypMapper& FVerankerungsgrundTypMapper;
  TVerankerungsgrundMaterialMapper& FVerankerungsgrundMaterialMapper;
  TBaseMaterialStrengthMapper& FStrengthMapper;
  TBildMapper& FBildMapper;
};

class TBohrverfahren_ReinigungstypMapper
    : public TGenericMapper<TBohrverfahren_Reinigungstyp, TBohrverfahren_ReinigungstypList> {
 public:
  explicit TBohrverfahren_ReinigungstypMapper(TDuebelDB& aDB);

  // The drilling kind of every anchor drilling method that has combinations; run before the
  // rows, which look their kind up in it.
  void LoadBohrverfahrenTypen();
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;
  IBohrverfahren_ReinigungstypList GetByDuebelID(std::int32_t aDuebelID) const;

 protected:
  std::int32_t LoadFromDataSet(TBohrverfahren_Reinigungstyp& obj, const TDBQuery& query) override;

 private:
  std::map<std::int32_t, IBohrverfahren_ReinigungstypList> FDuebelID_ItemMap;
  std::map<std::int32_t, TBohrverfahrenType> FDuebelID_BohrverfahrenTypItemMap;
};

// The programs in which each anchor may be used (one pass, no objects of its own).
class TProgrammeignungMapper : public TLoadableMapper {
 public:
  explicit TProgrammeignungMapper(TDuebelDB& aDB) : FDB(aDB) {}
  void LoadFromDB() override;
  void Clear() override { FDuebelID_ProgramMap.clear(); }
  // The anchor's program names, or none.
  IProgrammList GetByDuebelID(std::int32_t aDuebelID) const;

 private:
  TDuebelDB& FDB;
  std::map<std::int32_t, IProgrammList> FDuebelID_ProgramMap;
};

// Owner of every base-table mapper.
class TDBMapper {
 public:
  TDBMapper(TDuebelDB& aDB, std::vector<std::string> aProgrammeignungen, bool aUseLandFilter);
  TDBMapper(TDuebelDB& aDB, const std::string& aProgrammeignung, bool aUseLandFilter)
      : TDBMapper(aDB, std::vector<std::string>{aProgrammeignung}, aUseLandFilter) {}
  virtual ~TDBMapper();
  TDBMapper(const TDBMapper&) = delete;
  TDBMapper& operator=(const TDBMapper&) = delete;

  // Loads every base table. A second call first empties everything of the first one. Any
  // failure passes to the caller; the mappers then hold nothing.
  virtual void LoadFromDB();
  // Frees every loaded object, dependants first.
  void Clear();

  TDuebelDB& DB() const { return FDB; }
  const std::vector<std::string>& Programmeignungen() const { return FProgrammeignungen; }

  IProfilList AllProfiles() const;
  IArtikelList Artikel() const;
  IDokumentNummerList Dokumente() const;
  IEinheitList Einheiten() const;
  IFamilieList Familien() const;
  IGruppeList Gruppen() const;
  IDuebelKopfformList DuebelKopfformen() const;
  ILandList Laender() const;
  IMoertelArtikelList MoertelArtikel() const;
  IMoertelFamilieList MoertelFamilien() const;
  IProduktpaletteList Produktpaletten() const;
  ISprachList Sprachen() const;
  IBildList Bilder() const;
  IKrafteinleitungList Krafteinleitungen() const;
  IZubehoerArtikelList ZubehoerArtikel() const;
  IDBBaseMaterialList BaseMaterials() const;
  IAnkerstangeList Ankerstangen() const;

  TZubehoerartikelMapper& ZubehoerArtikelMapper() const { return *FZubehoerArtikelMapper; }
  TAnschlussgewindeDurchmesserMapper* AnschlussgewindeDurchmesserMapper() const {
    return FAnschlussgewindeDurchmesserMapper;
  }
  TBohrverfahren_ReinigungstypMapper* Bohrverfahren_ReinigungstypMapper() const {
    return FBohrverfahren_ReinigungstypMapper;
  }

  // Per-anchor relations, by anchor ID.
  IAnkerstangeList GetAnkerstangenByDuebelID(std::int32_t aDuebelID) const;
  // Never none: an anchor without strengths gets a new empty list.
  IBaseMaterialStrengthInfoList GetBaseMaterialStrengthByDuebelID(std::int32_t aDuebelID) const;
  IBohrverfahren_ReinigungstypList GetBohrverfahren_ReinigungstypByDuebelID(std::int32_t aDuebelID) const;
  TDuebelArtikelLists GetDuebelartikelByDuebelID(std::int32_t aDuebelID) const;
  IDuebelKopfformList GetDuebelKopfformByDuebelID(std::int32_t aDuebelID) const;
  ISchraubenfamilieList GetSchraubenFamilienByDuebelID(std::int32_t aDuebelID) const;
  IProgrammList GetProgrammeByDuebelID(std::int32_t aDuebelID) const;

  // By object ID; none when not loaded.
  TDBBaseMaterial* GetBaseMaterialByID(std::int32_t aBaseMaterialID) const;
  TGruppe* GetGruppeByID(std::int32_t aID) const;
  TMoertelFamilie* GetMoertelfamilieByID(std::int32_t aID) const;

 private:
  // Takes the mapper into the load order (after all added before) and returns it.
  template <typename M>
  M* Add(std::unique_ptr<M> aMapper) {
    M* mapper = aMapper.get();
    FMappers.push_back(std::move(aMapper));
    return mapper;
  }

  TDuebelDB& FDB;
  std::vector<std::string> FProgrammeignungen;
  // Every mapper, owned, in load order: a mapper comes after every mapper whose objects it
  // links to. Loading walks the list forward, clearing and freeing walk it backward, so an
  // object is always unlinked before what it links to goes.
  std::vector<std::unique_ptr<TLoadableMapper>> FMappers;
  // Typed views of the mappers in FMappers (not owned).
  TProfilMapper* FProfilMapper = nullptr;
  TBildMapper* FBildMapper = nullptr;
  TEinheitMapper* FEinheitMapper = nullptr;
  TSprachFamilieMapper* FSprachFamilieMapper = nullptr;
  TLandMapper* FLandMapper = nullptr;
  TSprachMapper* FSprachMapper = nullptr;
  TDokumentNummerMapper* FDokumentNummerMapper = nullptr;
  TDokumentDateiMapper* FDokumentDateiMapper = nullptr;
  TProduktpaletteMapper* FProduktPaletteMapper = nullptr;
  TDuebelKopfformMapper* FDuebelKopfformMapper = nullptr;
  TArtikelMapper* FArtikelMapper = nullptr;
  TZubehoerartikelMapper* FZubehoerArtikelMapper = nullptr;
  TDuebelartikelMapper* FDuebelArtikelMapper = nullptr;
  TMoertelfamilieMapper* FMoertelFamilieMapper = nullptr;
  TSchraubenfamilieMapper* FSchraubenFamilieMapper = nullptr;
  TSchraubenartikelMapper* FSchraubenArtikelMapper = nullptr;
  TMoertelartikelMapper* FMoertelArtikelMapper = nullptr;
  TFamilieMapper* FFamilieMapper = nullptr;
  TGruppeMapper* FGruppeMapper = nullptr;
  TBaseMaterialStrengthMapper* FBaseMaterialStrengthMapper = nullptr;
  TBaseMaterialMapper* FBaseMaterialMapper = nullptr;
  TProgrammeignungMapper* FProgrammeignungMapper = nullptr;
  TAnkerstangenMapper* FAnkerstangenMapper = nullptr;
  TAnkerstangeDurchmesserMapper* FAnkerstangeDurchmesserMapper = nullptr;
  TVerankerungsgrundMaterialMapper* FVerankerungsgrundMaterialMapper = nullptr;
  TMaterialTypeMapper* FMaterialTypeMapper = nullptr;
  TVerankerungsgrundTypMapper* FVerankerungsgrundTypMapper = nullptr;
  TMaterialMapper* FMaterialMapper = nullptr;
  TFestigkeitsklasseMapper* FFestigkeitsklasseMapper = nullptr;
  TKrafteinleitungMapper* FKrafteinleitungMapper = nullptr;
  TAnschlussgewindeDurchmesserMapper* FAnschlussgewindeDurchmesserMapper = nullptr;
  TBohrverfahren_ReinigungstypMapper* FBohrverfahren_ReinigungstypMapper = nullptr;
};

}  // namespace korvant
