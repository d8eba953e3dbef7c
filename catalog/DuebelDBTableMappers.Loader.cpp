// TDBMapper: creation of the base-table mappers in the order of their constructor needs,
// loading in the order of their links, clearing dependants first, and the lookups that the
// anchor mappers use.
#include "catalog/DuebelDBTableMappers.h"

namespace korvant {

TDBMapper::TDBMapper(TDuebelDB& aDB, std::vector<std::string> aProgrammeignungen, bool aUseLandFilter)
    : FDB(aDB), FProgrammeignungen(std::move(aProgrammeignungen)) {
  FMaterialMapper = std::make_unique<TMaterialMapper>(FDB);
  FFestigkeitsklasseMapper = std::make_unique<TFestigkeitsklasseMapper>(FDB);
  FProfilMapper = std::make_unique<TProfilMapper>(FDB);
  FBildMapper = std::make_unique<TBildMapper>(FDB, *FMaterialMapper);

  FEinheitMapper = std::make_unique<TEinheitMapper>(FDB);
  FSprachFamilieMapper = std::make_unique<TSprachFamilieMapper>(FDB, FProgrammeignungen);
  FLandMapper = std::make_unique<TLandMapper>(FDB, FProgrammeignungen, *FEinheitMapper, *FSprachFamilieMapper,
                                              aUseLandFilter);
  FSprachMapper = std::make_unique<TSprachMapper>(FDB, *FLandMapper, FProgrammeignungen, *FSprachFamilieMapper);

  FDokumentNummerMapper = std::make_unique<TDokumentNummerMapper>(FDB, *FSprachMapper);
  FDokumentDateiMapper = std::make_unique<TDokumentDateiMapper>(FDB, *FSprachMapper, *FDokumentNummerMapper);

  FProduktPaletteMapper = std::make_unique<TProduktpaletteMapper>(FDB, *FLandMapper, FProgrammeignungen);

  FDuebelKopfformMapper = std::make_unique<TDuebelKopfformMapper>(FDB, *FProduktPaletteMapper, *FBildMapper);
  FArtikelMapper = std::make_unique<TArtikelMapper>(FDB, *FProduktPaletteMapper);
  FZubehoerArtikelMapper =
      std::make_unique<TZubehoerartikelMapper>(FDB, *FProduktPaletteMapper, *FBildMapper, *FArtikelMapper);

  if (TableExists(FDB, "AnschlussgewindeDurchmesser"))
    FAnschlussgewindeDurchmesserMapper = std::make_unique<TAnschlussgewindeDurchmesserMapper>(FDB);
  FDuebelArtikelMapper = std::make_unique<TDuebelartikelMapper>(
      FDB, FAnschlussgewindeDurchmesserMapper.get(), *FZubehoerArtikelMapper, *FProduktPaletteMapper,
      *FDuebelKopfformMapper, *FArtikelMapper);

  FMoertelFamilieMapper =
      std::make_unique<TMoertelfamilieMapper>(FDB, *FZubehoerArtikelMapper, *FProduktPaletteMapper, *FBildMapper);
  FSchraubenFamilieMapper = std::make_unique<TSchraubenfamilieMapper>(FDB, *FProduktPaletteMapper, *FBildMapper);
  FSchraubenArtikelMapper = std::make_unique<TSchraubenartikelMapper>(FDB, *FProduktPaletteMapper,
                                                                      *FSchraubenFamilieMapper, *FArtikelMapper);
  FMoertelArtikelMapper = std::make_unique<TMoertelartikelMapper>(FDB, *FProduktPaletteMapper,
                                                                  *FMoertelFamilieMapper, *FArtikelMapper);

  FFamilieMapper = std::make_unique<TFamilieMapper>(FDB, *this);
  FGruppeMapper = std::make_unique<TGruppeMapper>(FDB, *FSprachMapper, *FDokumentNummerMapper, *FFamilieMapper,
                                                  *FBildMapper);

  FAnkerstangeDurchmesserMapper =
      std::make_unique<TAnkerstangeDurchmesserMapper>(FDB, *FZubehoerArtikelMapper, *FDuebelArtikelMapper);
  FAnkerstangenMapper = std::make_unique<TAnkerstangenMapper>(FDB, *FProduktPaletteMapper, *FFestigkeitsklasseMapper,
                                                              *FMaterialMapper, *FAnkerstangeDurchmesserMapper,
                                                              *FBildMapper, *FGruppeMapper);

  FVerankerungsgrundMaterialMapper = std::make_unique<TVerankerungsgrundMaterialMapper>(FDB);
  FVerankerungsgrundTypMapper = std::make_unique<TVerankerungsgrundTypMapper>(FDB);
  FMaterialTypeMapper = std::make_unique<TMaterialTypeMapper>(FDB);
  FBaseMaterialStrengthMapper = std::make_unique<TBaseMaterialStrengthMapper>(FDB);
  FBaseMaterialMapper = std::make_unique<TBaseMaterialMapper>(FDB, *FMaterialTypeMapper, *FVerankerungsgrundTypMapper,
                                                              *FVerankerungsgrundMaterialMapper,
                                                              *FBaseMaterialStrengthMapper, *FBildMapper);

  FProgrammeignungMapper = std::make_unique<TProgrammeignungMapper>(FDB);
  FKrafteinleitungMapper = std::make_unique<TKrafteinleitungMapper>(FDB);

  if (TableExists(FDB, "Duebel_Bohrverfahren_Reinigung"))
    FBohrverfahren_ReinigungstypMapper = std::make_unique<TBohrverfahren_ReinigungstypMapper>(FDB);
}

TDBMapper::~TDBMapper() {
  // Objects link to objects of other mappers (groups in their family, articles in their
  // family, languages in their country): unlink everything before any mapper goes.
  Clear();
}

void TDBMapper::Clear() {
  FProgrammeignungMapper->Clear();
  FGruppeMapper->Clear();
  FFamilieMapper->Clear();
  FMoertelArtikelMapper->Clear();
  FSchraubenArtikelMapper->Clear();
  FSchraubenFamilieMapper->Clear();
  FMoertelFamilieMapper->Clear();
  FAnkerstangenMapper->Clear();
  FAnkerstangeDurchmesserMapper->Clear();
  FDuebelArtikelMapper->Clear();
  FZubehoerArtikelMapper->Clear();
  if (FAnschlussgewindeDurchmesserMapper) FAnschlussgewindeDurchmesserMapper->Clear();
  FArtikelMapper->Clear();
  FDuebelKopfformMapper->Clear();
  FProduktPaletteMapper->Clear();
  FDokumentDateiMapper->Clear();
  FDokumentNummerMapper->Clear();
  FSprachMapper->Clear();
  FLandMapper->Clear();
  FSprachFamilieMapper->Clear();
  FEinheitMapper->Clear();
  FBaseMaterialMapper->Clear();
  FBaseMaterialStrengthMapper->Clear();
  FBildMapper->Clear();
  FProfilMapper->Clear();
  FVerankerungsgrundMaterialMapper->Clear();
  FVerankerungsgrundTypMapper->Clear();
  FMaterialTypeMapper->Clear();
  FMaterialMapper->Clear();
  FFestigkeitsklasseMapper->Clear();
  FKrafteinleitungMapper->Clear();
  if (FBohrverfahren_ReinigungstypMapper) FBohrverfahren_ReinigungstypMapper->Clear();
}

void TDBMapper::LoadFromDB() {
  Clear();
  try {
    FKrafteinleitungMapper->LoadFromDB();
    FMaterialMapper->LoadFromDB();
    FFestigkeitsklasseMapper->LoadFromDB();
    FProfilMapper->LoadFromDB();
    FBildMapper->LoadFromDB();

    FEinheitMapper->LoadFromDB();
    FSprachFamilieMapper->LoadFromDB();
    FLandMapper->LoadFromDB();
    FSprachMapper->LoadFromDB();

    FDokumentNummerMapper->LoadFromDB();
    FDokumentDateiMapper->LoadFromDB();

    FProduktPaletteMapper->LoadFromDB();

    FDuebelKopfformMapper->LoadFromDB();
    FArtikelMapper->LoadFromDB();
    FZubehoerArtikelMapper->LoadFromDB();
    if (FAnschlussgewindeDurchmesserMapper) FAnschlussgewindeDurchmesserMapper->LoadFromDB();
    FDuebelArtikelMapper->LoadFromDB();

    FMoertelFamilieMapper->LoadFromDB();
    FSchraubenFamilieMapper->LoadFromDB();
    FSchraubenArtikelMapper->LoadFromDB();
    FMoertelArtikelMapper->LoadFromDB();

    FFamilieMapper->LoadFromDB();
    FGruppeMapper->LoadFromDB();

    FAnkerstangeDurchmesserMapper->LoadFromDB();
    FAnkerstangenMapper->LoadFromDB();

    FVerankerungsgrundMaterialMapper->LoadFromDB();
    FVerankerungsgrundTypMapper->LoadFromDB();
    FMaterialTypeMapper->LoadFromDB();
    FBaseMaterialStrengthMapper->LoadFromDB();
    FBaseMaterialMapper->LoadFromDB();

    FProgrammeignungMapper->LoadFromDB();

    if (FBohrverfahren_ReinigungstypMapper) {
      FBohrverfahren_ReinigungstypMapper->LoadBohrverfahrenTypen();
      FBohrverfahren_ReinigungstypMapper->LoadFromDB();
    }

    FLandMapper->SetStandardsprachen(*FSprachMapper->ItemList());
  } catch (...) {
    // Nothing half linked stays behind: every list handed out refers to live objects only.
    Clear();
    throw;
  }
}

IProfilList TDBMapper::AllProfiles() const { return FProfilMapper->ItemList(); }
IArtikelList TDBMapper::Artikel() const { return FArtikelMapper->ItemList(); }
IDokumentNummerList TDBMapper::Dokumente() const { return FDokumentNummerMapper->ItemList(); }
IEinheitList TDBMapper::Einheiten() const { return FEinheitMapper->ItemList(); }
IFamilieList TDBMapper::Familien() const { return FFamilieMapper->ItemList(); }
IGruppeList TDBMapper::Gruppen() const { return FGruppeMapper->ItemList(); }
IDuebelKopfformList TDBMapper::DuebelKopfformen() const { return FDuebelKopfformMapper->ItemList(); }
ILandList TDBMapper::Laender() const { return FLandMapper->ItemList(); }
IMoertelArtikelList TDBMapper::MoertelArtikel() const { return FMoertelArtikelMapper->ItemList(); }
IMoertelFamilieList TDBMapper::MoertelFamilien() const { return FMoertelFamilieMapper->ItemList(); }
IProduktpaletteList TDBMapper::Produktpaletten() const { return FProduktPaletteMapper->ItemList(); }
ISprachList TDBMapper::Sprachen() const { return FSprachMapper->ItemList(); }
IBildList TDBMapper::Bilder() const { return FBildMapper->ItemList(); }
IKrafteinleitungList TDBMapper::Krafteinleitungen() const { return FKrafteinleitungMapper->ItemList(); }
IZubehoerArtikelList TDBMapper::ZubehoerArtikel() const { return FZubehoerArtikelMapper->ItemList(); }
IDBBaseMaterialList TDBMapper::BaseMaterials() const { return FBaseMaterialMapper->ItemList(); }
IAnkerstangeList TDBMapper::Ankerstangen() const { return FAnkerstangenMapper->ItemList(); }

IAnkerstangeList TDBMapper::GetAnkerstangenByDuebelID(std::int32_t aDuebelID) const {
  return FAnkerstangenMapper->GetByDuebelID(aDuebelID);
}

IBaseMaterialStrengthInfoList TDBMapper::GetBaseMaterialStrengthByDuebelID(std::int32_t aDuebelID) const {
  IBaseMaterialStrengthInfoList list = FBaseMaterialStrengthMapper->GetByDuebelID(aDuebelID);
  return list ? list : std::make_shared<TBaseMaterialStrengthInfoList>();
}

IBohrverfahren_ReinigungstypList TDBMapper::GetBohrverfahren_ReinigungstypByDuebelID(std::int32_t aDuebelID) const {
  return FBohrverfahren_ReinigungstypMapper ? FBohrverfahren_ReinigungstypMapper->GetByDuebelID(aDuebelID) : nullptr;
}

TDuebelArtikelLists TDBMapper::GetDuebelartikelByDuebelID(std::int32_t aDuebelID) const {
  return FDuebelArtikelMapper->GetByDuebelID(aDuebelID);
}

IDuebelKopfformList TDBMapper::GetDuebelKopfformByDuebelID(std::int32_t aDuebelID) const {
  return FDuebelKopfformMapper->GetByDuebelID(aDuebelID);
}

ISchraubenfamilieList TDBMapper::GetSchraubenFamilienByDuebelID(std::int32_t aDuebelID) const {
  return FSchraubenFamilieMapper->GetByDuebelID(aDuebelID);
}

IProgrammList TDBMapper::GetProgrammeByDuebelID(std::int32_t aDuebelID) const {
  return FProgrammeignungMapper->GetByDuebelID(aDuebelID);
}

TDBBaseMaterial* TDBMapper::GetBaseMaterialByID(std::int32_t aBaseMaterialID) const {
  return FBaseMaterialMapper->GetItem(aBaseMaterialID);
}

TGruppe* TDBMapper::GetGruppeByID(std::int32_t aID) const { return FGruppeMapper->GetItem(aID); }

TMoertelFamilie* TDBMapper::GetMoertelfamilieByID(std::int32_t aID) const {
  return FMoertelFamilieMapper->GetItem(aID);
}

}  // namespace korvant
