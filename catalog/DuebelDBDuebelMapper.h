#pragma once
// The anchor mappers: they turn the rows of the catalogue's anchor table, with its relation
// tables and the property records of the property mappers, into anchor objects linked to the
// base tables (groups, mortar families, articles, head forms, rods, base materials, drilling
// and cleaning combinations). TAllDuebelDBMapper is the anchor loader: it keeps one anchor
// mapper per anchor class, lets each register its property mappers, loads the property tables
// and collects the anchors of every mapper in one list that owns them.
//
// The loader links anchors into their groups; it must be destroyed (or reloaded) while the
// base tables it was given are still alive, because it takes its anchors out of their groups
// again before it frees them.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalog/CustomDuebel.h"
#include "catalog/DBBaseMaterial.h"
#include "catalog/DuebelBaseClasses.h"
#include "catalog/DuebelDBBaseMappers.h"
#include "catalog/DuebelDBConnector.h"
#include "catalog/DuebelDBLists.h"
#include "catalog/DuebelDBPropertyMappers.h"

namespace korvant {

// One admissible base-material strength of an anchor with its ψc factor.
struct TDuebelStrengthPsi {
  TDBBaseMaterialStrength* Strength = nullptr;
  double PsiValue = 0;
};

// What the anchor mappers need from the loaded base tables, all by key. The lists returned
// are shared with the base tables, not copied; none (nullptr) means the anchor has none. The
// defaults answer "nothing loaded", so a partial implementation serves for a partial load.
class IDuebelBaseLookup {
 public:
  virtual ~IDuebelBaseLookup() = default;
  // The program names the anchors are loaded for ("Column" in the design program).
  virtual std::vector<std::string> Programmeignungen() const { return {}; }
  virtual TGruppe* GetGruppeByID(std::int32_t) const { return nullptr; }
  virtual TMoertelFamilie* GetMoertelfamilieByID(std::int32_t) const { return nullptr; }
  virtual TDBBaseMaterial* GetBaseMaterialByID(std::int32_t) const { return nullptr; }
  // A loaded accessory by its article key (Artikel.ArtikelID).
  virtual TZubehoerArtikel* GetZubehoerArtikelByArtikelID(std::int32_t) const { return nullptr; }
  // The two article lists of an anchor: its anchor articles and its special accessories.
  virtual IDuebelArtikelList GetDuebelArtikelByDuebelID(std::int32_t) const { return nullptr; }
  virtual IZubehoerArtikelList GetSpezialZubehoerArtikelByDuebelID(std::int32_t) const { return nullptr; }
  virtual IDuebelKopfformList GetDuebelKopfformByDuebelID(std::int32_t) const { return nullptr; }
  virtual ISchraubenfamilieList GetSchraubenFamilienByDuebelID(std::int32_t) const { return nullptr; }
  virtual IProgrammList GetProgrammeByDuebelID(std::int32_t) const { return nullptr; }
  virtual IAnkerstangeList GetAnkerstangenByDuebelID(std::int32_t) const { return nullptr; }
  virtual IBohrverfahren_ReinigungstypList GetBohrverfahren_ReinigungstypByDuebelID(std::int32_t) const {
    return nullptr;
  }
  // The anchor's admissible strengths in reading order; empty when it has none.
  virtual std::vector<TDuebelStrengthPsi> GetBaseMaterialStrengthByDuebelID(std::int32_t) const { return {}; }
};

class TAllDuebelDBMapper;
class TDBMapper;

// The anchors a mapper read; the caller owns them.
using TDuebelObjects = std::vector<std::unique_ptr<TCustomDuebel>>;

// Base of all anchor mappers: the anchor statement, the mounting kinds and the anchors' own
// accessories. Created through a mapper class (a factory) and held by the loader's registry.
class TCustomDuebelMapper : public std::enable_shared_from_this<TCustomDuebelMapper> {
 public:
  TCustomDuebelMapper() = default;
  virtual ~TCustomDuebelMapper() = default;
  TCustomDuebelMapper(const TCustomDuebelMapper&) = delete;
  TCustomDuebelMapper& operator=(const TCustomDuebelMapper&) = delete;

  // Compares the lookup tables Festigkeitsklasse, Material and Montageart with their
  // enumerations.
  virtual void CheckEnumerations();
  // Runs after all rows are read; the anchors are handed out only when it returns true.
  virtual bool AfterLoadDuebel() { return true; }
  // The relation pre-pass, run before the anchor statement.
  virtual void LoadZuordnungen();
  virtual std::string GetAdditionalFields() const { return {}; }
  virtual std::string GetDuebelTableName() const { return "Duebel"; }
  virtual std::string GetForeignKeyConditions() const;
  virtual std::string GetForeignKeyTables() const;
  virtual void RegisterMapper(TAllDuebelDBMapper& aDuebelDBLoader) = 0;
  virtual void RegisterOptionMappers(TDuebelOptionMappers& aDuebelOptionMappers) = 0;
  // Empties the ID map and the relation dictionaries.
  virtual void Clear();
  // Reads the anchors; the result owns them and passes them to the caller.
  virtual TDuebelObjects LoadDuebel() = 0;

  // The anchor statement: explicit columns first, so that the unqualified ID, Name and
  // Gruppe_ID of the result are the anchor's own.
  std::string GetSelectStatement() const;

  // The anchors of the last load by ID, and in load order. They belong to the loader.
  TCustomDuebel* GetDuebelByID(std::int32_t aID) const;
  const std::vector<TCustomDuebel*>& IDMapInOrder() const { return FIDOrder; }

  TDuebelDB* DuebelDBReader() const { return FDB; }
  void SetDuebelDBReader(TDuebelDB* aDB) { FDB = aDB; }
  IDuebelBaseLookup* BaseMapper() const { return FBaseMapper; }
  void SetBaseMapper(IDuebelBaseLookup* aBaseMapper) { FBaseMapper = aBaseMapper; }
  TDuebelOptionMappers* DuebelOptionMappers() const { return FDuebelOptionMappers; }
  void SetDuebelOptionMappers(TDuebelOptionMappers* aMappers) { FDuebelOptionMappers = aMappers; }
  TProduktpalette* Produktpalette() const { return FProduktpalette; }
  void SetProduktpalette(TProduktpalette* aProduktpalette) { FProduktpalette = aProduktpalette; }

 protected:
  TDuebelDB& DB() const;
  TDuebelOptionMappers& OptionMappers() const;
  // Adds the anchor to the ID map; an ID met twice fails the load.
  void AddToIDMap(TCustomDuebel& aDuebel);
  // Puts anchors of equal designation in ID order, so that the order does not depend on how
  // the database resolves ties of the statement's ORDER BY Name.
  void OrderIDMap();

  void LoadMontagearten();
  void LoadZubehoerartikel();

  TDuebelDB* FDB = nullptr;
  IDuebelBaseLookup* FBaseMapper = nullptr;
  TDuebelOptionMappers* FDuebelOptionMappers = nullptr;
  std::unordered_map<std::int32_t, TCustomDuebel*> FIDMap;
  std::vector<TCustomDuebel*> FIDOrder;
  std::unordered_map<std::int32_t, TMontageArten> FMontagearten;
  std::unordered_map<std::int32_t, IZubehoerArtikelList> FZubehoerartikel;
  TProduktpalette* FProduktpalette = nullptr;
};

// A mapper class: creates a mapper through its parameterless constructor.
using TDuebelDBMapperClass = std::shared_ptr<TCustomDuebelMapper> (*)();

template <typename M>
std::shared_ptr<TCustomDuebelMapper> CreateDuebelMapper() {
  return std::make_shared<M>();
}

// The row loop for the anchor class T with the general anchor columns and relations.
template <typename T>
class TCustomDuebelMapperOf : public TCustomDuebelMapper {
 public:
  void RegisterMapper(TAllDuebelDBMapper& aDuebelDBLoader) override;
  TDuebelObjects LoadDuebel() override;

 protected:
  virtual void ReadDuebel(T& aDuebel, const TDBQuery& aQuery);
  virtual void ReadDuebelRelations(T& aDuebel, const TDBQuery& aQuery);
  virtual void AfterReadDuebel(T&) {}
  // The anchors of the ID map in its order, typed.
  std::vector<T*> TypedIDMap() const;
};

// The European anchor columns, fire classes, drilling methods, cleaning kind and the partner
// anchors.
template <typename T>
class TCustomDuebelEUMapper : public TCustomDuebelMapperOf<T> {
 public:
  bool AfterLoadDuebel() override;
  void LoadZuordnungen() override;
  std::string GetAdditionalFields() const override;
  std::string GetForeignKeyConditions() const override;
  std::string GetForeignKeyTables() const override;
  void Clear() override;

  // Whether B is the twin of A in the other concrete state.
  static bool IsPartnerDuebel(const T& A, const T& B);
  // Whether A and B differ at most in their embedment depth.
  static bool IsPartnerDuebelVerankerungstiefe(const T& A, const T& B);

 protected:
  void ReadDuebel(T& aDuebel, const TDBQuery& aQuery) override;
  void ReadDuebelRelations(T& aDuebel, const TDBQuery& aQuery) override;
  void AssignPartnerDuebel();
  void LoadFeuerwiderstaende();
  void LoadBohrverfahren();

  std::unordered_map<std::int32_t, TFeuerwiderstaende> FFeuerwiderstaende;
  std::unordered_map<std::int32_t, TBohrverfahrenTypeSet> FBohrverfahrenTypeSets;
};

// The anchor loader.
class TAllDuebelDBMapper {
 public:
  TAllDuebelDBMapper(TDuebelDB& aDB, TProduktpalette* aProduktpalette, IDuebelBaseLookup* aBaseMapper,
                     std::span<const TDuebelDBMapperClass> aDuebelMapperClasses);
  TAllDuebelDBMapper(TDuebelDB& aDB, TProduktpalette* aProduktpalette, IDuebelBaseLookup* aBaseMapper,
                     std::initializer_list<TDuebelDBMapperClass> aDuebelMapperClasses)
      : TAllDuebelDBMapper(aDB, aProduktpalette, aBaseMapper,
                           std::span<const TDuebelDBMapperClass>(aDuebelMapperClasses.begin(),
                                                                 aDuebelMapperClasses.size())) {}
  // On the loaded base tables of the catalogue (defined with the lookup over TDBMapper).
  TAllDuebelDBMapper(TDuebelDB& aDB, TProduktpalette* aProduktpalette, const TDBMapper& aBaseMapper,
                     std::span<const TDuebelDBMapperClass> aDuebelMapperClasses);
  TAllDuebelDBMapper(TDuebelDB& aDB, TProduktpalette* aProduktpalette, const TDBMapper& aBaseMapper,
                     std::initializer_list<TDuebelDBMapperClass> aDuebelMapperClasses)
      : TAllDuebelDBMapper(aDB, aProduktpalette, aBaseMapper,
                           std::span<const TDuebelDBMapperClass>(aDuebelMapperClasses.begin(),
                                                                 aDuebelMapperClasses.size())) {}
  // With a lookup that the loader keeps.
  TAllDuebelDBMapper(TDuebelDB& aDB, TProduktpalette* aProduktpalette, std::unique_ptr<IDuebelBaseLookup> aBaseMapper,
                     std::span<const TDuebelDBMapperClass> aDuebelMapperClasses);
  ~TAllDuebelDBMapper();
  TAllDuebelDBMapper(const TAllDuebelDBMapper&) = delete;
  TAllDuebelDBMapper& operator=(const TAllDuebelDBMapper&) = delete;

  // Replaces the anchor mappers by new ones of these classes, in this order.
  void SetMapperClasses(std::span<const TDuebelDBMapperClass> aDuebelMapperClasses);
  // Registers the mapper for the anchor class, replacing one registered before for it.
  void RegisterDuebelMapping(TCustomDuebelClass aCustomDuebelClass, std::shared_ptr<TCustomDuebelMapper> aMapper);

  // Loads every anchor, restricted to the product range when one is given; the previous
  // load's anchors are taken out of their groups and freed first. A new list of the anchors.
  IDuebelList LoadAllFromDB(TProduktpalette* aProduktpalette);
  IDuebelList LoadAllFromDB();
  // A new list of the anchors of the last load.
  IDuebelList AllDuebelList() const;

  TProduktpalette* Produktpalette() const { return FProduktpalette; }
  void SetProduktpalette(TProduktpalette* aProduktpalette) { FProduktpalette = aProduktpalette; }
  TDuebelDB& DuebelDB() const { return FDB; }
  IDuebelBaseLookup* BaseMapper() const { return FBaseMapper; }
  TDuebelOptionMappers& DuebelOptionMappers() const { return *FDuebelOptionMappers; }
  // The registered mappers in registration order.
  std::vector<std::shared_ptr<TCustomDuebelMapper>> Mappers() const;

 private:
  void ReleaseAnchors();

  TProduktpalette* FProduktpalette;
  TDuebelDB& FDB;
  std::unique_ptr<IDuebelBaseLookup> FOwnedBaseMapper;
  IDuebelBaseLookup* FBaseMapper;
  std::unique_ptr<TDuebelOptionMappers> FDuebelOptionMappers;
  std::vector<std::pair<TCustomDuebelClass, std::shared_ptr<TCustomDuebelMapper>>> FDuebelMapperDict;
  TDuebelObjects FAllDuebelObjectList;
};

}  // namespace korvant
