#pragma once
// The typed lists of the anchor catalogue's objects, each a TExtendedList of its element class
// handed out as std::shared_ptr (the I... name). Only the queries that the object model itself
// needs are here; the selections and orderings for the design program join them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/DBBaseLists.h"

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
class TAnkerstange;
class TAnkerstangeDurchmesser;
class TBohrverfahren_Reinigungstyp;
class TCustomDuebel;
class TCustomDuebelEU;
enum class TBildType : std::uint8_t;
enum class TMaterialType : std::uint8_t;
template <typename E>
class TEnumSet;

#define KORVANT_PLAIN_LIST_(ListClass, Interface, Element) \
  class ListClass : public TExtendedList<Element> {        \
   public:                                                 \
    using TExtendedList::TExtendedList;                    \
  };                                                       \
  using Interface = std::shared_ptr<ListClass>

KORVANT_PLAIN_LIST_(TArtikelList, IArtikelList, TArtikel);
KORVANT_PLAIN_LIST_(TDuebelartikelList, IDuebelArtikelList, TDuebelArtikel);
KORVANT_PLAIN_LIST_(TFamilieList, IFamilieList, TFamilie);
KORVANT_PLAIN_LIST_(TGruppeList, IGruppeList, TGruppe);
KORVANT_PLAIN_LIST_(TMoertelartikelList, IMoertelArtikelList, TMoertelArtikel);
KORVANT_PLAIN_LIST_(TMoertelFamilieList, IMoertelFamilieList, TMoertelFamilie);
KORVANT_PLAIN_LIST_(TProduktPaletteList, IProduktpaletteList, TProduktpalette);
KORVANT_PLAIN_LIST_(TProfilList, IProfilList, TDBProfil);
KORVANT_PLAIN_LIST_(TSchraubenartikelList, ISchraubenArtikelList, TSchraubenArtikel);
KORVANT_PLAIN_LIST_(TSchraubenfamilieList, ISchraubenfamilieList, TSchraubenFamilie);
KORVANT_PLAIN_LIST_(TZubehoerartikelList, IZubehoerArtikelList, TZubehoerArtikel);
KORVANT_PLAIN_LIST_(TAnkerstangeList, IAnkerstangeList, TAnkerstange);
KORVANT_PLAIN_LIST_(TAnkerstangeDurchmesserList, IAnkerstangeDurchmesserList,
                    TAnkerstangeDurchmesser);
KORVANT_PLAIN_LIST_(TDBMaterialList, IDBMaterialList, TDBMaterial);
KORVANT_PLAIN_LIST_(TDBFestigkeitsklasseList, IDBFestigkeitsklasseList, TDBFestigkeitsklasse);
KORVANT_PLAIN_LIST_(TBohrverfahren_ReinigungstypList, IBohrverfahren_ReinigungstypList,
                    TBohrverfahren_Reinigungstyp);
KORVANT_PLAIN_LIST_(TDuebelList, IDuebelList, TCustomDuebel);
KORVANT_PLAIN_LIST_(TDuebelEUList, IDuebelEUList, TCustomDuebelEU);

#undef KORVANT_PLAIN_LIST_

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

class TDuebelKopfformList : public TExtendedList<TDuebelKopfform> {
 public:
  using TExtendedList::TExtendedList;
  TDuebelKopfform* GetDuebelKopfformByID(std::int32_t aID) const;
};
using IDuebelKopfformList = std::shared_ptr<TDuebelKopfformList>;

// A list of texts: the names of the programs in which an anchor may be used.
class TProgramList {
 public:
  TProgramList() = default;
  TProgramList(std::initializer_list<std::string> items) : FItems(items) {}

  void Add(std::string aValue) { FItems.push_back(std::move(aValue)); }
  bool Contains(std::string_view aValue) const { return IndexOf(aValue) >= 0; }
  // Exact, case-sensitive.
  int IndexOf(std::string_view aValue) const;
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  const std::string& operator[](int index) const;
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

}  // namespace korvant
