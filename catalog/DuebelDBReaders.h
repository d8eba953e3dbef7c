#pragma once
// The entry into the anchor catalogue: a reader sits on the catalogue connection, owns the
// base-table mapper and the anchor loader, reads everything inside transactions that are
// always rolled back, and hands out the loaded lists. TBaseDBReader reads the base tables only;
// TDuebelDBReader adds the anchors of its registered anchor mappers and tells observers when
// they have been loaded.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "catalog/DuebelDBConnector.h"
#include "catalog/DuebelDBDuebelMapper.h"
#include "catalog/DuebelDBTableMappers.h"

namespace korvant {

// Creates the base-table mapper of a reader; a test or a program variant passes its own.
using TBaseMapperClass =
    std::function<std::unique_ptr<TDBMapper>(TDuebelDB& aDB, std::vector<std::string> aProgrammeignungen,
                                             bool aUseLandFilter)>;
// Stands for the class reference of the anchor loader.
using TAllDuebelDBMapperClass = std::function<std::unique_ptr<TAllDuebelDBMapper>(
    TDuebelDB& aDB, TProduktpalette* aProduktpalette, IDuebelBaseLookup* aBaseMapper,
    std::span<const TDuebelDBMapperClass> aDuebelMapperClasses)>;

// The plain TDBMapper and TAllDuebelDBMapper.
TBaseMapperClass DefaultBaseMapperClass();
TAllDuebelDBMapperClass DefaultAllDuebelDBMapperClass();

// Is told after each successful anchor load, with the visible anchors.
class IDuebelDBObserver {
 public:
  virtual ~IDuebelDBObserver() = default;
  virtual void DuebelDBLoaded(const IDuebelList& aDuebelList) = 0;
};
using IDuebelDBObserverRef = std::shared_ptr<IDuebelDBObserver>;

class IBaseDBReader {
 public:
  virtual ~IBaseDBReader() = default;
  virtual IProfilList AllProfiles() const = 0;
  virtual ILandList Laender() const = 0;
  virtual ISprachList Sprachen() const = 0;
  virtual IEinheitList Einheiten() const = 0;
  virtual IProduktpaletteList Produktpaletten() const = 0;
  virtual IDokumentNummerList Dokumente() const = 0;
  virtual IMoertelArtikelList MoertelArtikel() const = 0;
  virtual IArtikelList Artikel() const = 0;
  virtual IMoertelFamilieList MoertelFamilien() const = 0;
  virtual IGruppeList Gruppen() const = 0;
  virtual IFamilieList Familien() const = 0;
};

class IDuebelDBReader : public IBaseDBReader {
 public:
  virtual IDuebelList AllDuebelList() const = 0;
  virtual IDuebelEUList AllDuebelListEU() const = 0;
  virtual IDuebelKopfformList Duebelkopfformen() const = 0;
  virtual IDBBaseMaterialList GetBaseMaterials() const = 0;
  virtual bool LoadFromSQLiteDB() = 0;
  virtual bool LoadAnchorTables(TProduktpalette* aProduktpalette) = 0;
  virtual bool LoadBaseTables() = 0;
  virtual void SetMapperClasses(std::span<const TDuebelDBMapperClass> aDuebelMapperClasses) = 0;
};

class IObserableDuebelDBReader : public IDuebelDBReader {
 public:
  virtual void ClearObservers() = 0;
  virtual void RegisterObserver(IDuebelDBObserverRef aObserver) = 0;
  virtual bool UnregisterObserver(const IDuebelDBObserverRef& aObserver) = 0;
};

// Reads the base tables.
class TBaseDBReader : public TDuebelDB {
 public:
  // Raises the connection wrapper's errors (missing file, failed connection).
  TBaseDBReader(TDBConnection& aConnection, const std::string& aProgrammeignung, bool aUseLandFilter);
  TBaseDBReader(TDBConnection& aConnection, bool aUseLandFilter, const TBaseMapperClass& aBaseMapperClass,
                std::span<const std::string> aProgrammeignungen);
  ~TBaseDBReader() override;

  // Loads every base table inside a rolled-back transaction and closes the connection. False
  // when anything failed; LastError then says why.
  virtual bool LoadBaseTables();
  // The cause of the last failed load; empty after a successful one.
  const std::string& LastError() const { return FLastError; }

  TDBMapper* DBMapper() const { return FDBMapper.get(); }

  IProfilList GetAllProfiles() const;
  IArtikelList GetArtikel() const;
  IBildList GetBilder() const;
  ILandList GetLaender() const;
  ISprachList GetSprachen() const;
  IDokumentNummerList GetDokumente() const;
  IEinheitList GetEinheiten() const;
  IMoertelArtikelList GetMoertelArtikel() const;
  IMoertelFamilieList GetMoertelFamilien() const;
  IGruppeList GetGruppen() const;
  IFamilieList GetFamilien() const;
  IProduktpaletteList GetProduktpaletten() const;
  IDBBaseMaterialList GetBaseMaterialList() const;

 protected:
  std::unique_ptr<TDBMapper> FDBMapper;
  std::string FLastError;
};

// Reads the base tables and the anchors.
class TDuebelDBReader : public TBaseDBReader, public IObserableDuebelDBReader {
 public:
  TDuebelDBReader(TDBConnection& aConnection, const std::string& aProgrammeignung,
                  std::span<const TDuebelDBMapperClass> aDuebelMapperClasses, bool aUseLandFilter);
  TDuebelDBReader(TDBConnection& aConnection, std::span<const std::string> aProgrammeignungen,
                  std::span<const TDuebelDBMapperClass> aDuebelMapperClasses, bool aUseLandFilter);
  TDuebelDBReader(TDBConnection& aConnection, const std::string& aProgrammeignung,
                  const TBaseMapperClass& aBaseMapperClass, const TAllDuebelDBMapperClass& aDuebelDBLoaderClass,
                  std::span<const TDuebelDBMapperClass> aDuebelMapperClasses, bool aUseLandFilter);
  TDuebelDBReader(TDBConnection& aConnection, std::span<const std::string> aProgrammeignungen,
                  const TBaseMapperClass& aBaseMapperClass, const TAllDuebelDBMapperClass& aDuebelDBLoaderClass,
                  std::span<const TDuebelDBMapperClass> aDuebelMapperClasses, bool aUseLandFilter);
  ~TDuebelDBReader() override;

  // IBaseDBReader
  IProfilList AllProfiles() const override { return GetAllProfiles(); }
  ILandList Laender() const override { return GetLaender(); }
  ISprachList Sprachen() const override { return GetSprachen(); }
  IEinheitList Einheiten() const override { return GetEinheiten(); }
  IProduktpaletteList Produktpaletten() const override { return GetProduktpaletten(); }
  IDokumentNummerList Dokumente() const override { return GetDokumente(); }
  IMoertelArtikelList MoertelArtikel() const override { return GetMoertelArtikel(); }
  IArtikelList Artikel() const override { return GetArtikel(); }
  IMoertelFamilieList MoertelFamilien() const override { return GetMoertelFamilien(); }
  IGruppeList Gruppen() const override { return GetGruppen(); }
  IFamilieList Familien() const override { return GetFamilien(); }

  // IDuebelDBReader
  // The visible anchors of the last successful load; none before it.
  IDuebelList AllDuebelList() const override { return FAllDuebelList; }
  // A new list of the European anchors of AllDuebelList, in its order; empty before a load.
  IDuebelEUList AllDuebelListEU() const override;
  IDuebelKopfformList Duebelkopfformen() const override;
  IDBBaseMaterialList GetBaseMaterials() const override { return GetBaseMaterialList(); }
  // The base tables, and only when they loaded, the anchors of all product ranges.
  bool LoadFromSQLiteDB() override;
  // Loads the anchors (of the range, when one is given) inside a rolled-back transaction. A
  // failure raises the assertion "Fehler beim Laden der DübelDB: <cause>" once the transaction
  // is rolled back and the connection closed; AllDuebelList then stays none.
  bool LoadAnchorTables(TProduktpalette* aProduktpalette) override;
  // A reload of the base tables first frees the anchors, which link to base objects.
  bool LoadBaseTables() override;
  void SetMapperClasses(std::span<const TDuebelDBMapperClass> aDuebelMapperClasses) override;

  // IObserableDuebelDBReader
  void ClearObservers() override { FDBLoadObservers.clear(); }
  // A second registration of one observer calls it twice.
  void RegisterObserver(IDuebelDBObserverRef aObserver) override;
  // Removes the first registration; false when the observer is not registered.
  bool UnregisterObserver(const IDuebelDBObserverRef& aObserver) override;

  TAllDuebelDBMapper& DuebelMapper() const { return *FDuebelMapper; }

 private:
  void CreateDuebelMapper();

  std::vector<IDuebelDBObserverRef> FDBLoadObservers;
  TAllDuebelDBMapperClass FDuebelDBLoaderClass;
  std::vector<TDuebelDBMapperClass> FDuebelMapperClasses;
  bool FAnchorsLoaded = false;
  // Answers the anchor mappers from FDBMapper; lives as long as the loader.
  std::unique_ptr<IDuebelBaseLookup> FBaseLookup;
  std::unique_ptr<TAllDuebelDBMapper> FDuebelMapper;
  IDuebelList FAllDuebelList;
};

}  // namespace korvant
