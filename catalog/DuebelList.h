#pragma once
// The anchor lists: the catalogue hands out its anchors in lists that know the catalogue's
// filters and sorts. Every filter and sort returns a new list in the order of its source
// (sorts excepted) and leaves the source as it is, so the design program chains them on each
// edit: concrete state, then diameter, then family order, then family. The lists never own
// their anchors; those belong to the anchor loader and die with the next load.
//
// TDuebelListOf<T> serves any anchor class, TDuebelEUListOf<T> the European anchors with their
// geometry, base material and partner data. The operations are compiled once, for the anchor
// classes of the catalogue (see the aliases at the end).

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "catalog/DuebelDBLists.h"
#include "core/EnumSet.h"

namespace korvant {

class TDBBaseMaterial;
class TDBBaseMaterialStrength;
class TDBBaseMaterialList;
class TSiebhuelseList;
enum class TFestigkeitsklasseType : std::uint8_t;
enum class TMemberCategoryType : std::uint8_t;
enum class TVerankerungsgrundFormatType : std::uint8_t;
enum class TVerankerungsgrundMaterialType : std::uint8_t;
enum class TErdbebenLeistungskategorieType : std::uint8_t;
enum class TFeuerwiderstand : std::uint8_t;
enum class TVerfahrenSelect : std::uint8_t;

// The state of the concrete the anchor is set in.
#define KORVANT_TBETONTYPE(X) X(btGerissen) X(btUngerissen)
KORVANT_DEFINE_ENUM(TBetonType, std::uint8_t, KORVANT_TBETONTYPE);

// The state of the drill hole: dry, wet, water-filled, flooded.
#define KORVANT_TBOHRLOCHTYPE(X) X(bltTrocken) X(bltFeucht) X(bltWassergefuellt) X(bltUnterWasser)
KORVANT_DEFINE_ENUM(TBohrlochType, std::uint8_t, KORVANT_TBOHRLOCHTYPE);
using TBohrlochTypeSet = TEnumSet<TBohrlochType>;

// How the fixture sits on the member: no case, on a grout layer, stand-off without or with
// clamping, without grout layer, with bending, stand-off without bending.
#define KORVANT_TDUEBELBIEGUNGTYPE(X)                                                  \
  X(dbtNone) X(dbtUnterfuetterung) X(dbtAbstandOhneKlemmung) X(dbtAbstandMitKlemmung) \
  X(dbtOhneUnterfuetterung) X(dbtBiegung) X(dbtAbstandOhneBiegung)
KORVANT_DEFINE_ENUM(TDuebelBiegungType, std::uint8_t, KORVANT_TDUEBELBIEGUNGTYPE);

// Mechanical or bonded anchor.
#define KORVANT_TMONTAGETYPE(X) X(mtMechanisch) X(mtVerbund)
KORVANT_DEFINE_ENUM(TMontageType, std::uint8_t, KORVANT_TMONTAGETYPE);
using TMontageTypeSet = TEnumSet<TMontageType>;

// Failures of the anchor lists' operations (a missing sort order where one is required, a
// cracked-concrete anchor without partner).
class EDuebelListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An invalid regular expression; the text is the expression engine's message.
class ERegularExpressionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// TSelf: the list class that the selections return (a descendant that adds queries of its
// own passes itself, so its selections keep its type); void for this class itself.
template <typename T, typename TSelf = void>
class TDuebelListOf : public TExtendedList<T> {
 public:
  using TExtendedList<T>::TExtendedList;
  using TPredicate = std::function<bool(T*)>;
  using TResult = std::conditional_t<std::is_void_v<TSelf>, TDuebelListOf, TSelf>;
  using IList = std::shared_ptr<TResult>;

  IList Where(const TPredicate& aPredicate) const;
  // The distinct groups (families, mortar families, sieve sleeves) of the anchors in order of
  // first occurrence; with aIsTestversionOnly false, those marked for the test version only
  // are left out.
  IGruppeList GetGruppen() const;
  IGruppeList GetGruppen(bool aIsTestversionOnly) const;
  IDuebelKopfformList GetDuebelkopfformen() const;
  IDuebelKopfformList GetDuebelkopfformen(bool aStandardKopfform) const;
  IFamilieList GetFamilien() const;
  IFamilieList GetFamilien(bool aIsTestversionOnly) const;
  IMoertelFamilieList GetMoertelfamilien() const;
  IMoertelFamilieList GetMoertelfamilien(bool aIsTestversionOnly) const;
  ISchraubenfamilieList GetSchraubenFamilien() const;
  std::shared_ptr<TSiebhuelseList> GetSiebhuelsen() const;
  T* GetDuebelByID(std::int32_t aID) const;
  IList GetDuebelByDuebelkopfform(const TDuebelKopfform* aDuebelkopfform) const;
  IList GetDuebelByNotSupervisorOnly() const;
  // Leaves out the anchors of supervisor groups and supervisor mortar families.
  IList GetDuebelByNotSupervisor() const;
  // Exact, case-sensitive.
  IList GetDuebelByProgrammeignung(std::string_view aProgrammeignung) const;
  IList GetVisible() const;
};

template <typename T>
class TDuebelEUListOf : public TDuebelListOf<T, TDuebelEUListOf<T>> {
 public:
  using TBase = TDuebelListOf<T, TDuebelEUListOf<T>>;
  using TBase::TBase;
  using typename TBase::TPredicate;
  using IList = std::shared_ptr<TDuebelEUListOf>;

  std::shared_ptr<TDBBaseMaterialList> GetBaseMaterials() const;
  // The distinct diameter texts, in natural order (M8 before M10).
  IDurchmesserList GetDurchmesser() const;
  // Leaves out the anchors whose designation the expression matches anywhere (Perl syntax,
  // case-sensitive). Throws ERegularExpressionError for an invalid expression.
  IList ExcludeByName(std::string_view aRegexString) const;
  // Leaves out the designations of A followed by a capital letter.
  IList ExcludeQuenarDuebel() const;

  // The anchors that fit a fixture hole of that diameter, pre-positioned or through the
  // fixture; an anchor that fits both ways is in the result twice. With aVerfuellt (the
  // annular gap is filled) the admissible clearance hole no longer limits the hole.
  IList GetDuebelByAnbauteilLochDurchmesser(double aAnbauteilLochDurchmesser,
                                            TEnumSet<TMontageArt> aMontageArten,
                                            bool aVerfuellt) const;
  // Anchor articles (and mortar articles, for bonded anchors) are sold in the range.
  IList GetDuebelByArtikelVerfuegbarkeit(const TProduktpalette* aPalette) const;
  IList GetDuebelByBaseMaterialCategories(
      TEnumSet<TMemberCategoryType> aBaseMaterialCategories) const;
  IList GetDuebelByBaseMaterial(const TDBBaseMaterial* aBaseMaterial) const;
  IList GetDuebelByBaseMaterialStrength(const TDBBaseMaterialStrength* aBaseMaterialStrength) const;
  IList GetDuebelByBaseMaterialFormat(TVerankerungsgrundFormatType aVerankerungsgrundFormat) const;
  IList GetDuebelByBaseMaterialMaterial(
      TVerankerungsgrundMaterialType aVerankerungsgrundMaterial) const;
  IList GetDuebelByBetonType(TBetonType BetonType) const;
  // A water-filled hole needs an anchor assessed for it; other holes take every anchor.
  IList GetDuebelByBohrlochType(TBohrlochTypeSet BohrlochTypen) const;
  IList GetDuebelByBohrverfahren(TBohrverfahrenType aBohrverfahren) const;
  IList GetDuebelByDuebelbiegungType(TDuebelBiegungType Duebelbiegungtype) const;
  // By the number of the designation, tolerant comparison.
  IList GetDuebelByDurchmesser(double Durchmesser) const;
  // By the designation itself, exact.
  IList GetDuebelByDurchmesser(std::string_view Durchmesser) const;
  // "0" in the list stands for every diameter.
  IList GetDuebelByDurchmesserList(const TProgramList& aDurchmesserList) const;
  IList GetDuebelByDurchmesserList(const std::vector<std::string>& aDurchmesserList) const;
  // The anchor's family (nil without group) is that object.
  IList GetDuebelByFamilie(const TFamilie* Familie) const;
  IList GetDuebelByFamilie(std::int32_t FamilieId) const;
  IList GetDuebelByFamilienName(const TStringList& aFamilien) const;
  IList GetDuebelByFestigkeitsklasse(TFestigkeitsklasseType aFestigkeitsklasse) const;
  // Anchors without strength class (fktNone) pass every set.
  IList GetDuebelByFestigkeitsklasse(TEnumSet<TFestigkeitsklasseType> Festigkeitsklassen) const;
  IList GetDuebelByFeuerwiderstand(TFeuerwiderstand aFeuerwiderstand) const;
  IList GetDuebelByGruppe(const TGruppe* Gruppe) const;
  IList GetDuebelByHef(double aHef) const;
  // matOther stands for every material.
  IList GetDuebelByMaterial(TMaterialType Materialtyp) const;
  IList GetDuebelByMaterial(TEnumSet<TMaterialType> Materialtypen) const;
  IList GetDuebelByMaxShortTimeTemperature(std::int32_t MaxTemperature) const;
  IList GetDuebelByMoertelfamilie(const TMoertelFamilie* aMoertelfamilie) const;
  // Anchors without mortar family pass.
  IList GetDuebelByMoertelfamilieName(const TStringList& aFamilien) const;
  IList GetDuebelByMontageArt(TMontageArt aMontageArt) const;
  IList GetDuebelByMontageArten(TEnumSet<TMontageArt> aMontageArten) const;
  IList GetDuebelByMontagetyp(TMontageTypeSet aMontageTypen) const;
  // Exact, case-sensitive.
  IList GetDuebelByName(std::string_view aName) const;
  IList GetDuebelByProduktpalette(const TProduktpalette* aPalette) const;
  IList GetDuebelByAnkerstangenProduktpalette(const TProduktpalette* aPalette) const;
  IList GetDuebelByReinigungsTyp(TReinigungsType aReinigungsTyp) const;
  IList GetDuebelBySchraubenfamilie(const TSchraubenFamilie* aSchraubenFamilie) const;
  IList GetDuebelByDynamic() const;
  IList GetDuebelBySeismic() const;
  IList GetDuebelBySeismicKategorie(TErdbebenLeistungskategorieType aErdbebentyp) const;
  IList GetDuebelBySeismicBohrverfahren(TBohrverfahrenType aBohrverfahren) const;
  IList GetDuebelByUseForAutoCalculation(const TProduktpalette* aProduktpalette) const;
  IList GetDuebelByVerfahren(TEnumSet<TVerfahrenSelect> aVerfahrenSet) const;
  IList GetDuebelBySiebhuelse(const TSiebhuelse* aSiebhuelse) const;
  IList GetDuebelByMehrfachbefestigung(bool aIsMehrfachbefestigung) const;
  IList GetDuebelByBohrverfahrenReinigungstyp(TBohrverfahrenType aBohrverfahren,
                                              TReinigungsType aReinigungsTyp) const;
  IList GetDuebelByDemontierbar(bool aIsDemontierbar) const;
  // With false, leaves out the products still under test: an anchor needs a family, and
  // neither family, group nor mortar family may be marked for the test version only.
  IList GetDuebelByIsTestversion(bool aIsTestversion) const;

  // Sorts. Anchors that compare equal keep their source order.
  IList SortByDurchmesser(bool aAscending) const;
  // Anchors whose family has no sort order in the range have no preference.
  IList SortByFamilySortorder(const TProduktpalette* aProduktpalette, bool aAscending) const;
  // Throws EDuebelListError when an anchor's family has no sort order in the range.
  IList SortByFamilySortorderAndDurchmesser(const TProduktpalette* aProduktpalette,
                                            bool aAscending) const;
  IList SortByMaterial(bool aAscending) const;
  IList SortByMaterialAndFestigkeitsklasse(bool aAscending) const;
  IList SortByHef(bool aAscending) const;
  // The preset order: diameter, family order, mortar-family order, material, strength class,
  // embedment depth.
  IList SortByWVorgabe(const TProduktpalette* aProduktpalette, bool aAscending) const;
  // Designations beginning with A (either case) last, otherwise by character codes.
  IList SortByWAlphabet(bool aAscending) const;

  // Pairs each cracked-concrete anchor with its uncracked twin (PartnerDuebel) and gives every
  // concrete anchor the anchors that differ from it only in embedment depth
  // (PartnerDuebelVerankerungstiefe). Changes the anchors, not the list. Throws
  // EDuebelListError for a cracked-concrete anchor without twin; pairs made before stay.
  void UpdatePartnerDuebel() const;
};

using TDuebelList = TDuebelListOf<TCustomDuebel>;
using IDuebelList = std::shared_ptr<TDuebelList>;
using TDuebelEUList = TDuebelEUListOf<TCustomDuebelEU>;
using IDuebelEUList = std::shared_ptr<TDuebelEUList>;

}  // namespace korvant
