/*
 * Adapts TDBMapper to IDuebelBaseLookup, so that the anchor mappers depend on the interface alone.
 * Calls are forwarded when they are made and nothing is cached here, so the answers reflect the
 * state of the base mapper at that moment. Only the strength lookup converts its result, which is
 * why it is defined in the source file.
 */
#pragma once
// The anchor mappers' view of the loaded base tables: answers their lookups from TDBMapper.

#include "catalog/DuebelDBDuebelMapper.h"
#include "catalog/DuebelDBTableMappers.h"

namespace korvant {

class TDBMapperDuebelLookup : public IDuebelBaseLookup {
 public:
  // The base mapper must outlive the lookup and every anchor loaded through it.
  explicit TDBMapperDuebelLookup(const TDBMapper& aBaseMapper) : FBaseMapper(aBaseMapper) {}

  std::vector<std::string> Programmeignungen() const override { return FBaseMapper.Programmeignungen(); }
  TGruppe* GetGruppeByID(std::int32_t aID) const override { return FBaseMapper.GetGruppeByID(aID); }
  TMoertelFamilie* GetMoertelfamilieByID(std::int32_t aID) const override {
    return FBaseMapper.GetMoertelfamilieByID(aID);
  }
  TDBBaseMaterial* GetBaseMaterialByID(std::int32_t aID) const override { return FBaseMapper.GetBaseMaterialByID(aID); }
  // The key is the article's ID; the accessory mapper is asked directly because the lookup is by
  // item and not by anchor.
  TZubehoerArtikel* GetZubehoerArtikelByArtikelID(std::int32_t aArtikelID) const override {
    return FBaseMapper.ZubehoerArtikelMapper().GetItem(aArtikelID);
  }
  // The base mapper answers with anchor articles and special accessories together; this method
  // takes one part and the next method the other, each with its own call.
  IDuebelArtikelList GetDuebelArtikelByDuebelID(std::int32_t aDuebelID) const override {
    return FBaseMapper.GetDuebelartikelByDuebelID(aDuebelID).DuebelArtikel;
  }
  IZubehoerArtikelList GetSpezialZubehoerArtikelByDuebelID(std::int32_t aDuebelID) const override {
    return FBaseMapper.GetDuebelartikelByDuebelID(aDuebelID).SpezialZubehoerArtikel;
  }
  IDuebelKopfformList GetDuebelKopfformByDuebelID(std::int32_t aDuebelID) const override {
    return FBaseMapper.GetDuebelKopfformByDuebelID(aDuebelID);
  }
  ISchraubenfamilieList GetSchraubenFamilienByDuebelID(std::int32_t aDuebelID) const override {
    return FBaseMapper.GetSchraubenFamilienByDuebelID(aDuebelID);
  }
  IProgrammList GetProgrammeByDuebelID(std::int32_t aDuebelID) const override {
    return FBaseMapper.GetProgrammeByDuebelID(aDuebelID);
  }
  IAnkerstangeList GetAnkerstangenByDuebelID(std::int32_t aDuebelID) const override {
    return FBaseMapper.GetAnkerstangenByDuebelID(aDuebelID);
  }
  IBohrverfahren_ReinigungstypList GetBohrverfahren_ReinigungstypByDuebelID(std::int32_t aDuebelID) const override {
    return FBaseMapper.GetBohrverfahren_ReinigungstypByDuebelID(aDuebelID);
  }
  std::vector<TDuebelStrengthPsi> GetBaseMaterialStrengthByDuebelID(std::int32_t aDuebelID) const override;

 private:
  // Not owned. As a reference it cannot be re-seated, so a lookup stays tied to one base mapper.
  const TDBMapper& FBaseMapper;
};

}  // namespace korvant
