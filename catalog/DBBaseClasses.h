#pragma once
// The root of every catalogue object (TDBObject, keyed by its database row) and the first
// family built on it: unit systems, languages, countries and documents with their typed lists.
// Objects belong to the mappers that read them; references and lists between them never own.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "catalog/CatalogImage.h"
#include "catalog/DBBaseLists.h"
#include "core/EnumSet.h"

namespace korvant {

class TDBObject {
 public:
  TDBObject() = default;
  virtual ~TDBObject() = default;
  TDBObject(const TDBObject&) = delete;
  TDBObject& operator=(const TDBObject&) = delete;

  // Copies the fields of `aSource`. Descendants copy their own fields only from a source of
  // their own class (or a descendant); other fields stay as they are.
  virtual void Assign(const TDBObject& aSource);

  // The key of the database row; -1 while not stored.
  std::int32_t ID = -1;
};

#define KORVANT_TEINHEITENTYPE(X) X(et1) X(et2) X(et3) X(et4)
KORVANT_DEFINE_ENUM(TEinheitenType, std::uint8_t, KORVANT_TEINHEITENTYPE);

#define KORVANT_TDOKUMENTTYPE(X)                                                              \
  X(dtZulassung) X(dtSteckbrief) X(dtZeugnis) X(dtVideo) X(dtPruefbericht)                    \
  X(dtLeistungsnachweis) X(dtZertifikat) X(dtFlyer) X(dtKatalog) X(dtInstallationsAnleitung) \
  X(dtProduktDatenblatt) X(dtSicherheitsDatenblatt) X(dtTechnischesDatenblatt)                \
  X(dtHaftungsausschluss) X(dtLizenz) X(dtDXF) X(dtHilfe) X(dtWinkelscheibe) X(dtSenkscheibe) \
  X(dtFTVerbinder) X(dtBewertungHBV)
KORVANT_DEFINE_ENUM(TDokumentType, std::uint8_t, KORVANT_TDOKUMENTTYPE);
using TDokumentTypeSet = TEnumSet<TDokumentType>;

class TEinheit;
class TSprachFamilie;
class TSprache;
class TLand;
class TDokumentNummer;
class TDokumentDatei;

class TEinheitList : public TExtendedList<TEinheit> {
 public:
  using TExtendedList::TExtendedList;
  TEinheit* GetByTyp(TEinheitenType aEinheitenTyp) const;
};
using IEinheitList = std::shared_ptr<TEinheitList>;

class TSprachFamilieList : public TExtendedList<TSprachFamilie> {
 public:
  using TExtendedList::TExtendedList;
};
using ISprachFamilieList = std::shared_ptr<TSprachFamilieList>;

class TSprachList : public TExtendedList<TSprache> {
 public:
  using TExtendedList::TExtendedList;
  // Nil selects the languages without country.
  std::shared_ptr<TSprachList> GetByLand(const TLand* aLand) const;
  TSprache* GetByLCID(std::int32_t aLCID) const;
  // Exact, case-sensitive.
  std::shared_ptr<TSprachList> GetBySprachDllName(std::string_view aSprachDllName) const;
  std::shared_ptr<TSprachList> GetBySprachfamilie(const TSprachFamilie* aSprachfamilie) const;
  std::shared_ptr<TSprachList> SortByNameTranslated() const;
};
using ISprachList = std::shared_ptr<TSprachList>;

class TLandList : public TExtendedList<TLand> {
 public:
  using TExtendedList::TExtendedList;
  // The codes compare ignoring letter case (A to Z).
  TLand* GetByISO2Code(std::string_view aISO2Code) const;
  TLand* GetByISO3Code(std::string_view aISO3Code) const;
  TLand* GetByISONumber(std::int32_t aISONumber) const;
  std::shared_ptr<TLandList> SortByName() const;
  std::shared_ptr<TLandList> SortByNameTranslated() const;
};
using ILandList = std::shared_ptr<TLandList>;

// A file belongs to a language family when it has a language whose family is that one
// (identity; a nil family selects the files whose language has none).
class TDokumentDateiList : public TExtendedList<TDokumentDatei> {
 public:
  using TExtendedList::TExtendedList;
  std::shared_ptr<TDokumentDateiList> GetBySprache(const TSprache* aSprache) const;
  std::shared_ptr<TDokumentDateiList> GetBySpracheOrDefaultSprache(const TSprache* aSprache) const;
  std::shared_ptr<TDokumentDateiList> GetBySpracheAndDefaultSprache(const TSprache* aSprache) const;
  std::shared_ptr<TDokumentDateiList> GetBySprachFamilie(const TSprachFamilie* aSprachFamilie) const;
  // The family's files when there are any; otherwise the files in their document's standard
  // language family.
  std::shared_ptr<TDokumentDateiList> GetBySprachFamilieOrDefaultSprachFamilie(
      const TSprachFamilie* aSprachFamilie) const;
  // The files of the family together with those in their document's standard language family.
  std::shared_ptr<TDokumentDateiList> GetBySprachFamilieAndDefaultSprachFamilie(
      const TSprachFamilie* aSprachFamilie) const;
};
using IDokumentDateiList = std::shared_ptr<TDokumentDateiList>;

class TDokumentNummerList : public TExtendedList<TDokumentNummer> {
 public:
  using TExtendedList::TExtendedList;
  std::shared_ptr<TDokumentNummerList> GetBySprache(const TSprache* aSprache) const;
  std::shared_ptr<TDokumentNummerList> GetBySprachFamilie(const TSprachFamilie* aSprachFamilie) const;
  std::shared_ptr<TDokumentNummerList> GetByTyp(TDokumentType aDokumentTyp) const;
  std::shared_ptr<TDokumentNummerList> GetByTyp(TDokumentTypeSet aDokumentTypen) const;
};
using IDokumentNummerList = std::shared_ptr<TDokumentNummerList>;

// A unit system.
class TEinheit : public TDBObject {
 public:
  std::string Name;
  TEinheitenType Value = TEinheitenType::et1;
};

// A language family (all variants of one language).
class TSprachFamilie : public TDBObject {
 public:
  std::string ISO2Code;
  std::string ISO3Code;
  std::string Name;
};

class TSprache : public TDBObject {
 public:
  std::int32_t LCID = 0;
  TSprachFamilie* Sprachfamilie = nullptr;

  TLand* Land() const { return FLand; }
  // Moves the language from the old country's language list to the new one's.
  void SetLand(TLand* aLand);

  std::string SubTyp;
  std::string Name;
  std::string NameTranslated;
  std::int32_t ANSICodepage = 0;
  std::int32_t OEMCodepage = 0;
  std::string SprachDllName;

 private:
  TLand* FLand = nullptr;
};

class TLand : public TDBObject {
 public:
  TLand();

  std::int32_t ISONumber = 0;
  std::string Name;
  // When no translated name is stored, the name in title case (A to Z only), kept from then on.
  const std::string& NameTranslated() const;
  void SetNameTranslated(std::string aValue) { FNameTranslated = std::move(aValue); }
  TEinheit* Einheit = nullptr;
  std::string ISO2Code;
  std::string ISO3Code;

  const TCatalogImage* Flagge16() const { return FFlagge16.get(); }
  const TCatalogImage* Flagge32() const { return FFlagge32.get(); }
  void SetFlagge16(std::unique_ptr<TCatalogImage> aImage) { FFlagge16 = std::move(aImage); }
  void SetFlagge32(std::unique_ptr<TCatalogImage> aImage) { FFlagge32 = std::move(aImage); }

  const ISprachList& Sprachen() const { return FSprachen; }
  const ISprachFamilieList& SprachFamilien() const { return FSprachFamilien; }
  TSprache* StandardSprache = nullptr;

  void AddSprache(TSprache* aSprache);
  void AddSprachFamilie(TSprachFamilie* aSprachFamilie);
  void RemoveSprache(const TSprache* aSprache);
  void RemoveSprachfamilie(const TSprachFamilie* aSprachFamilie);
  // Empties the identity and the language links; the translated name and unit system stay.
  void Clear();

 private:
  mutable std::string FNameTranslated;
  std::unique_ptr<TCatalogImage> FFlagge16;
  std::unique_ptr<TCatalogImage> FFlagge32;
  ISprachList FSprachen;
  ISprachFamilieList FSprachFamilien;
};

// A document (approval, data sheet ...) in all its language versions.
class TDokumentNummer : public TDBObject {
 public:
  TDokumentNummer();

  std::string Name;
  TSprache* StandardSprache = nullptr;
  TDokumentType DokumentTyp = TDokumentType::dtZulassung;
  const IDokumentDateiList& DokumentDateien() const { return FDokumentDateien; }
  double GueltigBis = 0;  // days since 1899-12-30
  double GueltigVon = 0;
  std::int32_t MoertelfamilieID = 0;

  void AddDokumentDatei(TDokumentDatei* aDokumentDatei);
  void RemoveDokumentDatei(const TDokumentDatei* aDokumentDatei);

 private:
  IDokumentDateiList FDokumentDateien;
};

// One file of a document.
class TDokumentDatei : public TDBObject {
 public:
  TDokumentDatei() { ID = 0; }

  std::string Name;
  TSprache* Sprache = nullptr;
  TDokumentNummer* DokumentNummer() const { return FDokumentNummer; }
  // Moves the file from the old document's file list to the new one's.
  void SetDokumentNummer(TDokumentNummer* aDokumentNummer);
  std::string Pfad;
  bool IsDownloaded = false;
  std::string Version;

 private:
  TDokumentNummer* FDokumentNummer = nullptr;
};

}  // namespace korvant
