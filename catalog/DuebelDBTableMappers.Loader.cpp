// TDBMapper: creation of the base-table mappers in the order of their constructor needs,
// loading in the order of their links, clearing dependants first, and the lookups that the
// anchor mappers use.
#include "catalog/DuebelDBTableMappers.h"

namespace korvant {

// The sequence of the Add calls is the creation order and the load order at once. A mapper pointer
// has to be set before a later line dereferences it, and LoadFromDB walks FMappers from front to
// back. Moving a line above a mapper that it names would use an unset pointer. The parameter
// aProgrammeignungen has already been moved from, so the body must pass the member
// FProgrammeignungen.
TDBMapper::TDBMapper(TDuebelDB& aDB, std::vector<std::string> aProgrammeignungen, bool aUseLandFilter)
    : FDB(aDB), FProgrammeignungen(std::move(aProgrammeignungen)) {
  // Created in load order; each mapper gets the mappers whose objects it links to.
  FKrafteinleitungMapper = Add(std::make_unique<TKrafteinleitungMapper>(FDB));
  FMaterialMapper = Add(std::make_unique<TMaterialMapper>(FDB));
  FFestigkeitsklasseMapper = Add(std::make_unique<TFestigkeitsklasseMapper>(FDB));
  FProfilMapper = Add(std::make_unique<TProfilMapper>(FDB));
  FBildMapper = Add(std::make_unique<TBildMapper>(FDB, *FMaterialMapper));

  FEinheitMapper = Add(std::make_unique<TEinheitMapper>(FDB));
  FSprachFamilieMapper = Add(std::make_unique<TSprachFamilieMapper>(FDB, FProgrammeignungen));
  FLandMapper = Add(
      std::make_unique<TLandMapper>(FDB, FProgrammeignungen, *FEinheitMapper, *FSprachFamilieMapper, aUseLandFilter));
  // Languages come after the countries they refer to. The opposite link, from a country to its
  // standard language, therefore cannot be made during the row loads and is added at the end of
  // LoadFromDB.
  FSprachMapper = Add(std::make_unique<TSprachMapper>(FDB, *FLandMapper, FProgrammeignungen, *FSprachFamilieMapper));

  FDokumentNummerMapper = Add(std::make_unique<TDokumentNummerMapper>(FDB, *FSprachMapper));
  FDokumentDateiMapper = Add(std::make_unique<TDokumentDateiMapper>(FDB, *FSprachMapper, *FDokumentNummerMapper));

  FProduktPaletteMapper = Add(std::make_unique<TProduktpaletteMapper>(FDB, *FLandMapper, FProgrammeignungen));

  FDuebelKopfformMapper = Add(std::make_unique<TDuebelKopfformMapper>(FDB, *FProduktPaletteMapper, *FBildMapper));
  FArtikelMapper = Add(std::make_unique<TArtikelMapper>(FDB, *FProduktPaletteMapper));
  FZubehoerArtikelMapper =
      Add(std::make_unique<TZubehoerartikelMapper>(FDB, *FProduktPaletteMapper, *FBildMapper, *FArtikelMapper));

  // The table is optional. Without it the member stays null, which is why the next mapper takes
  // this one as a pointer and the others as references.
  if (TableExists(FDB, "AnschlussgewindeDurchmesser"))
    FAnschlussgewindeDurchmesserMapper = Add(std::make_unique<TAnschlussgewindeDurchmesserMapper>(FDB));
  FDuebelArtikelMapper =
      Add(std::make_unique<TDuebelartikelMapper>(FDB, FAnschlussgewindeDurchmesserMapper, *FZubehoerArtikelMapper,
                                                 *FProduktPaletteMapper, *FDuebelKopfformMapper, *FArtikelMapper));

  FMoertelFamilieMapper =
      Add(std::make_unique<TMoertelfamilieMapper>(FDB, *FZubehoerArtikelMapper, *FProduktPaletteMapper, *FBildMapper));
  FSchraubenFamilieMapper = Add(std::make_unique<TSchraubenfamilieMapper>(FDB, *FProduktPaletteMapper, *FBildMapper));
  FSchraubenArtikelMapper = Add(std::make_unique<TSchraubenartikelMapper>(FDB, *FProduktPaletteMapper,
                                                                          *FSchraubenFamilieMapper, *FArtikelMapper));
  FMoertelArtikelMapper = Add(
      std::make_unique<TMoertelartikelMapper>(FDB, *FProduktPaletteMapper, *FMoertelFamilieMapper, *FArtikelMapper));

  // Receives the whole TDBMapper and fetches its lists through the accessors while loading. This
  // object is still under construction here, so the constructor of TFamilieMapper may store the
  // reference but must not call through it.
  FFamilieMapper = Add(std::make_unique<TFamilieMapper>(FDB, *this));
  FGruppeMapper =
      Add(std::make_unique<TGruppeMapper>(FDB, *FSprachMapper, *FDokumentNummerMapper, *FFamilieMapper, *FBildMapper));

  // The diameters precede the rods, because a rod collects its diameters while its own row is
  // read.
  FAnkerstangeDurchmesserMapper =
      Add(std::make_unique<TAnkerstangeDurchmesserMapper>(FDB, *FZubehoerArtikelMapper, *FDuebelArtikelMapper));
  FAnkerstangenMapper = Add(
      std::make_unique<TAnkerstangenMapper>(FDB, *FProduktPaletteMapper, *FFestigkeitsklasseMapper, *FMaterialMapper,
                                            *FAnkerstangeDurchmesserMapper, *FBildMapper, *FGruppeMapper));

  FVerankerungsgrundMaterialMapper = Add(std::make_unique<TVerankerungsgrundMaterialMapper>(FDB));
  FVerankerungsgrundTypMapper = Add(std::make_unique<TVerankerungsgrundTypMapper>(FDB));
  FMaterialTypeMapper = Add(std::make_unique<TMaterialTypeMapper>(FDB));
  // Must stay ahead of the base materials: these copy their strengths out of this mapper during
  // their row load.
  FBaseMaterialStrengthMapper = Add(std::make_unique<TBaseMaterialStrengthMapper>(FDB));
  FBaseMaterialMapper = Add(std::make_unique<TBaseMaterialMapper>(
      FDB, *FMaterialTypeMapper, *FVerankerungsgrundTypMapper, *FVerankerungsgrundMaterialMapper,
      *FBaseMaterialStrengthMapper, *FBildMapper));

  FProgrammeignungMapper = Add(std::make_unique<TProgrammeignungMapper>(FDB));

  // If the table is missing the member stays null, and LoadFromDB as well as the lookup by anchor
  // have to cope with that.
  if (TableExists(FDB, "Duebel_Bohrverfahren_Reinigung"))
    FBohrverfahren_ReinigungstypMapper = Add(std::make_unique<TBohrverfahren_ReinigungstypMapper>(FDB));
}

// The explicit pop_back loop fixes the order of destruction from last to first; the destructor of
// a vector does not promise one.
TDBMapper::~TDBMapper() {
  // Objects link to objects of other mappers (groups in their family, articles in their
  // family, languages in their country): unlink everything before any mapper goes, and free
  // the mappers dependants first.
  Clear();
  while (!FMappers.empty()) FMappers.pop_back();
}

// Runs against the load order, so that a mapper can undo its links while the objects they point to
// still exist.
void TDBMapper::Clear() {
  for (auto mapper = FMappers.rbegin(); mapper != FMappers.rend(); ++mapper) (*mapper)->Clear();
}

// Starts from an empty state, so it can be called again for a reload. Pointers taken from an
// earlier load are invalid from the first line on.
void TDBMapper::LoadFromDB() {
  Clear();
  try {
    for (const auto& mapper : FMappers) {
      // The drilling-and-cleaning rows take their drilling kind from a pass of their own.
      if (mapper.get() == FBohrverfahren_ReinigungstypMapper)
        FBohrverfahren_ReinigungstypMapper->LoadBohrverfahrenTypen();
      mapper->LoadFromDB();
    }
    // Needs countries and languages together, so it waits until the loop is through; it stands
    // inside the try block so that a failure here also empties everything.
    FLandMapper->SetStandardsprachen(*FSprachMapper->ItemList());
  } catch (...) {
    // Nothing half linked stays behind: every list handed out refers to live objects only.
    Clear();
    throw;
  }
}

// The objects in the lists returned by these accessors belong to the mappers. Pointers taken from
// them end with the next Clear, LoadFromDB or the destruction of this object.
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

// Gives null, not an empty list, for an anchor without rods.
IAnkerstangeList TDBMapper::GetAnkerstangenByDuebelID(std::int32_t aDuebelID) const {
  return FAnkerstangenMapper->GetByDuebelID(aDuebelID);
}

// Replaces the null that the mapper returns for an unknown anchor with a new empty list, so the
// caller can loop over the result without a test.
IBaseMaterialStrengthInfoList TDBMapper::GetBaseMaterialStrengthByDuebelID(std::int32_t aDuebelID) const {
  IBaseMaterialStrengthInfoList list = FBaseMaterialStrengthMapper->GetByDuebelID(aDuebelID);
  return list ? list : std::make_shared<TBaseMaterialStrengthInfoList>();
}

// Null has two causes here: the optional table is missing, or the anchor has no rows in it.
IBohrverfahren_ReinigungstypList TDBMapper::GetBohrverfahren_ReinigungstypByDuebelID(std::int32_t aDuebelID) const {
  return FBohrverfahren_ReinigungstypMapper ? FBohrverfahren_ReinigungstypMapper->GetByDuebelID(aDuebelID) : nullptr;
}

// For an unknown anchor the result is a default-constructed pair of lists, so test its members
// before use.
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

// Null when the key is not loaded; the object stays with its mapper and must not be deleted by the
// caller.
TDBBaseMaterial* TDBMapper::GetBaseMaterialByID(std::int32_t aBaseMaterialID) const {
  return FBaseMaterialMapper->GetItem(aBaseMaterialID);
}

TGruppe* TDBMapper::GetGruppeByID(std::int32_t aID) const { return FGruppeMapper->GetItem(aID); }

TMoertelFamilie* TDBMapper::GetMoertelfamilieByID(std::int32_t aID) const {
  return FMoertelFamilieMapper->GetItem(aID);
}

}  // namespace korvant
