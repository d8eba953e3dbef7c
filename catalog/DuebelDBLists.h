#pragma once
// The typed lists of the anchor catalogue's objects, each a TExtendedList of its element class
// handed out as std::shared_ptr (the I... name), with the selections, lookups and orderings
// that the catalogue and the design program run on them. Selections and orderings build new
// lists and leave their source as it is, so callers chain them. The lists never own their
// elements: those belong to the mappers that read them.
//
// The element classes are only declared here, because the catalogue objects hold these lists
// as members; the operations are defined where the element classes are complete.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/DBBaseLists.h"
#include "core/EnumSet.h"

namespace korvant {

class TArtikel;
class TBild;
class TDuebelArtikel;
class TDuebelKopfform;
class TMoertelArtikel;
class TMoertelFamilie;
class TProduktpalette;
class TDBProfil;
class TSchraubenArtikel;
class TSchraubenFamilie;
class TZubehoerArtikel;
class TDBMaterial;
class TDBFestigkeitsklasse;
class TAnschlussgewindeDurchmesser;
class TSiebhuelse;
class TKrafteinleitung;
class TFamilie;
class TGruppe;
class TLand;
class TAnkerstange;
class TAnkerstangeDurchmesser;
class TBohrverfahren_Reinigungstyp;
class TCustomDuebel;
class TCustomDuebelEU;
enum class TBildType : std::uint8_t;
enum class TMaterialType : std::uint8_t;
enum class TProfilType : std::uint8_t;
enum class TMontageArt : std::uint8_t;
enum class TZubehoerartikelType : std::uint8_t;
enum class TBohrverfahrenType : std::uint8_t;
enum class TReinigungsType : std::uint8_t;

#define KORVANT_PLAIN_LIST_(ListClass, Interface, Element) \
  class ListClass : public TExtendedList<Element> {        \
   public:                                                 \
    using TExtendedList::TExtendedList;                    \
  };                                                       \
  using Interface = std::shared_ptr<ListClass>

KORVANT_PLAIN_LIST_(TAnkerstangeList, IAnkerstangeList, TAnkerstange);
KORVANT_PLAIN_LIST_(TDBMaterialList, IDBMaterialList, TDBMaterial);
KORVANT_PLAIN_LIST_(TDBFestigkeitsklasseList, IDBFestigkeitsklasseList, TDBFestigkeitsklasse);

#undef KORVANT_PLAIN_LIST_

class TDuebelKopfformList;
using IDuebelKopfformList = std::shared_ptr<TDuebelKopfformList>;
class TSchraubenfamilieList;
using ISchraubenfamilieList = std::shared_ptr<TSchraubenfamilieList>;
class TSchraubenartikelList;
using ISchraubenArtikelList = std::shared_ptr<TSchraubenartikelList>;

class TArtikelList : public TExtendedList<TArtikel> {
 public:
  using TExtendedList::TExtendedList;
  // The articles whose product ranges exist and contain the range.
  std::shared_ptr<TArtikelList> GetByProduktpalette(const TProduktpalette* aPalette) const;
};
using IArtikelList = std::shared_ptr<TArtikelList>;

class TBildList : public TExtendedList<TBild> {
 public:
  using TExtendedList::TExtendedList;
  std::shared_ptr<TBildList> GetByTyp(TBildType aBildTyp) const;
  std::shared_ptr<TBildList> GetByTyp(TEnumSet<TBildType> aBildTypen) const;
  TBild* GetBildByMaterial(TMaterialType aMaterial) const;
  // The first picture of that type, nil when there is none.
  TBild* GetFirstByTyp(TBildType aBildTyp) const;
};
using IBildList = std::shared_ptr<TBildList>;

class TDuebelartikelList : public TExtendedList<TDuebelArtikel> {
 public:
  using TExtendedList::TExtendedList;
  // Nil selects nothing.
  std::shared_ptr<TDuebelartikelList> GetByKopfform(const TDuebelKopfform* aDuebelKopfform) const;
  // The articles whose head form is in the list; nil selects nothing.
  std::shared_ptr<TDuebelartikelList> GetByKopfform(
      const IDuebelKopfformList& aDuebelKopfformen) const;
  // The articles that take a fixture of thickness aTfix at embedment depth aHef; internally
  // threaded heads (hv_I) take any fixture, the screw decides.
  std::shared_ptr<TDuebelartikelList> GetByTfix(double aTfix, double aHef) const;
  std::shared_ptr<TDuebelartikelList> GetByProduktpalette(const TProduktpalette* aPalette) const;
  // Seismic assessments cover articles up to 200 long only.
  std::shared_ptr<TDuebelartikelList> GetByErdbeben(bool aIsErdbeben) const;
  // The article with the smallest admissible fixture thickness that still covers aTfix; else
  // the first article without a thickness limit; else nil.
  TDuebelArtikel* GetBestArtikelByTFix(double aTfix, double aHef) const;
  std::shared_ptr<TDuebelartikelList> SortByName() const;
  // Ascending greatest fixture thickness at aHef, then ascending length.
  std::shared_ptr<TDuebelartikelList> SortByTfixLaenge(double aHef) const;
};
using IDuebelArtikelList = std::shared_ptr<TDuebelartikelList>;

class TDuebelKopfformList : public TExtendedList<TDuebelKopfform> {
 public:
  using TExtendedList::TExtendedList;
  TDuebelKopfform* GetDuebelKopfformByID(std::int32_t aID) const;
  // Exact, case-sensitive.
  TDuebelKopfform* GetByName(std::string_view aName) const;
  // True when the two lists share a head form, when both are empty, or when this list is
  // empty and aList is nil.
  bool IntersectionOrEmpty(const IDuebelKopfformList& aList) const;
  bool IntersectionOrEmpty(const TDuebelKopfformList* aList) const;
  std::shared_ptr<TDuebelKopfformList> SortByName() const;
  // A head form without sort order in the range has no preference against any other.
  std::shared_ptr<TDuebelKopfformList> SortBySortOrder(const TProduktpalette* aProduktpalette,
                                                       bool aAscending) const;
};

class TFamilieList : public TExtendedList<TFamilie> {
 public:
  using TExtendedList::TExtendedList;
  std::shared_ptr<TFamilieList> SortByName() const;
  std::shared_ptr<TFamilieList> SortByNameTranslated() const;
};
using IFamilieList = std::shared_ptr<TFamilieList>;

class TGruppeList : public TExtendedList<TGruppe> {
 public:
  using TExtendedList::TExtendedList;
  // The head forms (screw families) of all groups, without repetition, in order of first
  // occurrence.
  IDuebelKopfformList GetDuebelKopfformList() const;
  ISchraubenfamilieList GetSchraubenfamilien() const;
  std::shared_ptr<TGruppeList> SortByName() const;
  std::shared_ptr<TGruppeList> SortByNameTranslated() const;
  std::shared_ptr<TGruppeList> SortByDisplayName() const;
};
using IGruppeList = std::shared_ptr<TGruppeList>;

class TMoertelartikelList : public TExtendedList<TMoertelArtikel> {
 public:
  using TExtendedList::TExtendedList;
  // An article without diameter (0) fits every diameter.
  std::shared_ptr<TMoertelartikelList> GetByDurchmesser(double aDurchmesser) const;
  // Exact, case-sensitive.
  TMoertelArtikel* GetByName(std::string_view aName) const;
  std::shared_ptr<TMoertelartikelList> GetByVolumen(double aVolumen) const;
  std::shared_ptr<TMoertelartikelList> GetByProduktpalette(const TProduktpalette* aPalette) const;
  // The articles for an embedment depth: no depth limit (0) or a limit of at least aHef.
  std::shared_ptr<TMoertelartikelList> GetByHef(double aHef) const;
  std::shared_ptr<TMoertelartikelList> SortByVolumen(bool aAscending) const;
};
using IMoertelArtikelList = std::shared_ptr<TMoertelartikelList>;

class TMoertelFamilieList : public TExtendedList<TMoertelFamilie> {
 public:
  using TExtendedList::TExtendedList;
  TMoertelFamilie* GetMoertelFamilieByID(std::int32_t aID) const;
  // Exact, case-sensitive.
  TMoertelFamilie* GetMoertelFamilieByName(std::string_view aName) const;
  std::shared_ptr<TMoertelFamilieList> GetMoertelFamilieByProduktpalette(
      const TProduktpalette* aPalette) const;
  // A mortar family without sort order in the range has no preference against any other.
  std::shared_ptr<TMoertelFamilieList> SortBySortOrder(const TProduktpalette* aProduktpalette,
                                                       bool aAscending) const;
};
using IMoertelFamilieList = std::shared_ptr<TMoertelFamilieList>;

class TProduktPaletteList : public TExtendedList<TProduktpalette> {
 public:
  using TExtendedList::TExtendedList;
  std::shared_ptr<TProduktPaletteList> GetByLand(const TLand* aLand) const;
  TProduktpalette* GetStandardPalette() const;
};
using IProduktpaletteList = std::shared_ptr<TProduktPaletteList>;

class TProfilList : public TExtendedList<TDBProfil> {
 public:
  using TExtendedList::TExtendedList;
  // Rolled sizes vary by a few tenths between tables: each dimension may differ by 0.5.
  std::shared_ptr<TProfilList> GetBySize(double aBreite, double aHoehe, double aDicke) const;
  std::shared_ptr<TProfilList> GetByTyp(TEnumSet<TProfilType> aProfilTypes) const;
  std::shared_ptr<TProfilList> GetByTyp(TProfilType aProfilType) const;
  std::shared_ptr<TProfilList> SortByName(bool aAscending) const;
};
using IProfilList = std::shared_ptr<TProfilList>;

class TSchraubenartikelList : public TExtendedList<TSchraubenArtikel> {
 public:
  using TExtendedList::TExtendedList;
  // Exact comparison: screw diameters are catalogue keys.
  std::shared_ptr<TSchraubenartikelList> GetByDurchmesser(double aDurchmesser) const;
  // A screw must support every asked mounting kind.
  std::shared_ptr<TSchraubenartikelList> GetByMontageart(TEnumSet<TMontageArt> aMontagearten) const;
  std::shared_ptr<TSchraubenartikelList> GetByProduktpalette(const TProduktpalette* aPalette) const;
  // Nil selects nothing.
  std::shared_ptr<TSchraubenartikelList> GetBySelectedSchraubenfamilie(
      const TSchraubenFamilie* aSchraubenfamilie) const;
};

class TSchraubenfamilieList : public TExtendedList<TSchraubenFamilie> {
 public:
  using TExtendedList::TExtendedList;
  TSchraubenFamilie* GetSchraubenfamilieByID(std::int32_t aID) const;
  // The screw articles of all families, without repetition, in order.
  ISchraubenArtikelList SchraubenArtikel() const;
};

class TZubehoerartikelList : public TExtendedList<TZubehoerArtikel> {
 public:
  using TExtendedList::TExtendedList;
  // DurchmesserMin <= aDurchmesser <= DurchmesserMax.
  std::shared_ptr<TZubehoerartikelList> GetByDurchmesser(double aDurchmesser) const;
  // Exact, case-sensitive.
  std::shared_ptr<TZubehoerartikelList> GetByDurchmesserPrefix(
      std::string_view aDurchmesserPrefix) const;
  // An accessory must not need a mounting kind outside the asked ones (the opposite inclusion
  // to the screws'): its kinds are a subset of aMontagearten; no kinds fits every mounting.
  std::shared_ptr<TZubehoerartikelList> GetByMontageart(TEnumSet<TMontageArt> aMontagearten) const;
  std::shared_ptr<TZubehoerartikelList> GetByProduktpalette(const TProduktpalette* aPalette) const;
  std::shared_ptr<TZubehoerartikelList> GetByZubehoerTyp(
      TZubehoerartikelType aZubehoerArtikelTyp) const;
  TZubehoerArtikel* GetFirstByZubehoerTyp(TZubehoerartikelType aZubehoerArtikelTyp) const;
  TZubehoerArtikel* GetByArtikelID(std::int32_t aArtikelID) const;
};
using IZubehoerArtikelList = std::shared_ptr<TZubehoerartikelList>;

class TAnkerstangeDurchmesserList : public TExtendedList<TAnkerstangeDurchmesser> {
 public:
  using TExtendedList::TExtendedList;
  // The first diameter within 0.001 of aDiameter.
  TAnkerstangeDurchmesser* GetItemByDiameter(double aDiameter) const;
};
using IAnkerstangeDurchmesserList = std::shared_ptr<TAnkerstangeDurchmesserList>;

class TBohrverfahren_ReinigungstypList;
using IBohrverfahren_ReinigungstypList = std::shared_ptr<TBohrverfahren_ReinigungstypList>;

// The admissible combinations of drilling method and cleaning of an anchor.
class TBohrverfahren_ReinigungstypList : public TExtendedList<TBohrverfahren_Reinigungstyp> {
 public:
  using TExtendedList::TExtendedList;
  // True when an entry of this list is admitted by aList, when both are empty, or when this
  // list is empty and aList is nil.
  bool IntersectionOrEmpty(const IBohrverfahren_ReinigungstypList& aList) const;
  bool IntersectionOrEmpty(const TBohrverfahren_ReinigungstypList* aList) const;
  IBohrverfahren_ReinigungstypList GetItemListByBohrverfahren(
      TBohrverfahrenType aBohrverfahren) const;
  IBohrverfahren_ReinigungstypList GetItemListByReinigungstyp(
      TReinigungsType aReinigungstyp) const;
  // rtAuto leaves the cleaning to the program: any entry of the method will do.
  TBohrverfahren_Reinigungstyp* GetItemByBohrverfahrenReinigungstyp(
      TBohrverfahrenType aBohrverfahren, TReinigungsType aReinigungstyp) const;
};

// A list of texts: the names of the programs in which an anchor may be used.
class TProgramList {
 public:
  TProgramList() = default;
  TProgramList(std::initializer_list<std::string> items) : FItems(items) {}
  explicit TProgramList(std::vector<std::string> items) : FItems(std::move(items)) {}
  virtual ~TProgramList() = default;

  void Add(std::string aValue) { FItems.push_back(std::move(aValue)); }
  bool Contains(std::string_view aValue) const { return IndexOf(aValue) >= 0; }
  // Exact, case-sensitive.
  virtual int IndexOf(std::string_view aValue) const;
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  const std::string& operator[](int index) const;
  const std::vector<std::string>& Items() const { return FItems; }
  std::vector<std::string>::const_iterator begin() const { return FItems.begin(); }
  std::vector<std::string>::const_iterator end() const { return FItems.end(); }

 protected:
  std::vector<std::string> FItems;
};
using IProgrammList = std::shared_ptr<TProgramList>;

// Diameter designations; Sort orders them naturally (M8 before M10).
class TDurchmesserList : public TProgramList {
 public:
  using TProgramList::TProgramList;
  void Sort();
};
using IDurchmesserList = std::shared_ptr<TDurchmesserList>;

// A list of names that the caller sets up to compare either exactly or ignoring letter case
// (the default, A to Z only); the name filters look names up through its IndexOf.
class TStringList : public TProgramList {
 public:
  using TProgramList::TProgramList;
  bool CaseSensitive = false;
  int IndexOf(std::string_view aValue) const override;
};

}  // namespace korvant
