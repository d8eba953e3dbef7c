#pragma once
// The mappers of the tables around the anchors: families and groups, anchor rods and their
// diameters, base materials with their strengths, drilling-and-cleaning combinations and the
// program eligibility of each anchor.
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
#include "catalog/DuebelDBTableMappers.Articles.h"

namespace korvant {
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

}  // namespace korvant
