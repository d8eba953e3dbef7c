#pragma once
// The mappers of what is sold with an anchor: head forms, articles and the four specialised
// article tables (accessories, anchor articles, screw and mortar articles), connection-thread
// diameters, screw and mortar families. Their rows are those of the loaded product ranges.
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
#include "catalog/DuebelDBTableMappers.BaseTables.h"

namespace korvant {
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

}  // namespace korvant
