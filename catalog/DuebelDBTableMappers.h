#pragma once
// TDBMapper owns every mapper of the catalogue's base tables, loads them in an order in which
// every mapper finds the objects it links to, and answers the anchor mappers with the lists
// and per-anchor relations. The mappers themselves are in DuebelDBTableMappers.BaseTables.h,
// .Articles.h and .AnchorTables.h.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/DuebelDBTableMappers.AnchorTables.h"

namespace korvant {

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
