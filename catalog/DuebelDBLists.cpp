/*
 * Answers catalogue queries by filtering, searching and ordering lists of pointers to catalogue
 * objects. Filters pass a predicate to Select, single-object lookups pass one to FirstOrDefault,
 * and orderings pass a three-way comparison to Sorted, so what differs between the methods is
 * mostly the predicate or comparison. The predicates dereference each element without a null test,
 * so the lists must hold no null entries. Lengths are compared in three ways: with the tolerant
 * CompareValue and SameValue, with a fixed tolerance, or exactly. The string lists at the end work
 * on their own vector of texts, and their sort changes that vector in place.
 */
#include "catalog/DuebelDBLists.h"

#include <cmath>
#include <limits>

#include "catalog/CustomDuebel.h"
#include "catalog/DuebelBaseClasses.h"
#include "catalog/DuebelDBBaseTypes.h"
#include "catalog/TextCompare.h"
#include "core/FloatCompare.h"
#include "core/MergeSort.h"
#include "core/TextUtils.h"

namespace korvant {

namespace {

// "Zero" in the catalogue: an absolute value of at most 1e-12.
bool IsCatalogZero(double aValue) { return IsZero(aValue); }

// Membership test shared by the product range and country filters. An object whose list pointer is
// null counts as belonging to nothing, so those filters leave it out.
template <typename L, typename E>
bool ContainsItem(const std::shared_ptr<L>& aList, const E* aItem) {
  // The null test has to come first, because the right-hand side dereferences the pointer.
  return aList != nullptr && aList->Contains(aItem);
}

// Sort orders within a range: an object without one has no preference against any other, so
// the comparison is not a strict weak ordering; the lists sort with StableMergeSort.
template <typename E>
int CompareSortOrders(const E* a, const E* b, const TProduktpalette* aProduktpalette,
                      bool aAscending) {
  // Both results are tested before being dereferenced, since an object may have no sort order in
  // this range.
  const auto sa = a->GetSortorder(aProduktpalette);
  const auto sb = b->GetSortorder(aProduktpalette);
  // With the orders 2, none, 1 the first pair and the second pair both compare equal, yet 2 sorts
  // after 1. The result therefore depends on the input order, and handing this comparison to
  // std::sort or std::stable_sort would be undefined behaviour.
  if (!sa || !sb) return 0;
  const int result = CompareOrdinal(*sa, *sb);
  return aAscending ? result : -result;
}

}  // namespace

// ---- articles ---------------------------------------------------------------------------

IArtikelList TArtikelList::GetByProduktpalette(const TProduktpalette* aPalette) const {
  return Select<TArtikelList>(
      [&](const TArtikel* a) { return ContainsItem(a->Produktpaletten, aPalette); });
}

// ---- pictures ---------------------------------------------------------------------------

IBildList TBildList::GetByTyp(TBildType aBildTyp) const { return GetByTyp(TBildTypeSet{aBildTyp}); }

// An empty type set selects nothing. The overload for a single type wraps it in a set and ends up
// here, so both share one rule.
IBildList TBildList::GetByTyp(TBildTypeSet aBildTypen) const {
  return Select<TBildList>([&](const TBild* b) { return aBildTypen.Contains(b->BildTyp); });
}

// When several pictures carry the material, the first in list order wins, so sorting or filtering
// the list beforehand can change the answer.
TBild* TBildList::GetBildByMaterial(TMaterialType aMaterial) const {
  return FirstOrDefault([&](const TBild* b) { return b->Material == aMaterial; });
}

TBild* TBildList::GetFirstByTyp(TBildType aBildTyp) const {
  return FirstOrDefault([&](const TBild* b) { return b->BildTyp == aBildTyp; });
}

// ---- anchor articles --------------------------------------------------------------------

IDuebelArtikelList TDuebelartikelList::GetByKopfform(const TDuebelKopfform* aDuebelKopfform) const {
  // Without this exit a null argument would equal the null Kopfform of articles that have no head
  // form, and exactly those would be selected.
  if (aDuebelKopfform == nullptr) return std::make_shared<TDuebelartikelList>();
  return Select<TDuebelartikelList>(
      [&](const TDuebelArtikel* a) { return a->Kopfform == aDuebelKopfform; });
}

IDuebelArtikelList TDuebelartikelList::GetByKopfform(
    const IDuebelKopfformList& aDuebelKopfformen) const {
  if (aDuebelKopfformen == nullptr) return std::make_shared<TDuebelartikelList>();
  return Select<TDuebelartikelList>([&](const TDuebelArtikel* a) {
    // An article without a head form is rejected before the lookup, so Contains is never asked
    // about a null pointer here.
    return a->Kopfform != nullptr && aDuebelKopfformen->Contains(a->Kopfform);
  });
}

// The thickness limit is computed per article from aHef, so the same list can give different
// selections for different embedment depths.
IDuebelArtikelList TDuebelartikelList::GetByTfix(double aTfix, double aHef) const {
  return Select<TDuebelartikelList>([&](const TDuebelArtikel* a) {
    const double tfixMax = a->GetTfixmax(aHef);
    // A limit equal to aTfix is enough. For aTfix 20, limits of 20 and 35 pass and 10 fails. A
    // limit of 0 is not read as unlimited here, unlike in GetBestArtikelByTFix, so for a positive
    // aTfix such an article passes only through its head form.
    if (CompareValue(tfixMax, aTfix) >= 0) return true;
    return a->Kopfform != nullptr && a->Kopfform->Typ == THeadVersions::hv_I;
  });
}

IDuebelArtikelList TDuebelartikelList::GetByProduktpalette(const TProduktpalette* aPalette) const {
  return Select<TDuebelartikelList>(
      [&](const TDuebelArtikel* a) { return ContainsItem(a->Produktpaletten, aPalette); });
}

IDuebelArtikelList TDuebelartikelList::GetByErdbeben(bool aIsErdbeben) const {
  // Without the seismic condition the length is not looked at and all articles pass. With it, a
  // length of 200 still passes and 201 does not.
  return Select<TDuebelartikelList>(
      [&](const TDuebelArtikel* a) { return !aIsErdbeben || a->l <= 200; });
}

// One pass keeps the tightest covering article so far. For aTfix 20 and limits 0, 50, 30, 10 in
// that order, the 0 becomes the fallback, 50 replaces it, 30 replaces 50, and 10 does not cover
// 20, so the article with 30 is returned.
TDuebelArtikel* TDuebelartikelList::GetBestArtikelByTFix(double aTfix, double aHef) const {
  TDuebelArtikel* best = nullptr;
  // Choosing the fallback leaves this at infinity, so the first covering article with a finite
  // limit still beats it.
  double bestValue = std::numeric_limits<double>::infinity();
  for (TDuebelArtikel* artikel : *this) {
    const double tfixMax = artikel->GetTfixmax(aHef);
    // The test for an empty best keeps the first unlimited article as the fallback and stops a
    // later one from displacing a covering article through this branch.
    if (IsCatalogZero(tfixMax) && best == nullptr) {
      best = artikel;  // no thickness limit: the fallback when no article covers aTfix
    } else if (CompareValue(tfixMax, aTfix) >= 0 && CompareValue(tfixMax, bestValue) < 0) {
      // Both values must change together, since the next comparison is made against bestValue and
      // not against the article. The strict comparison above means that of two equal limits the
      // earlier article stays.
      best = artikel;
      bestValue = tfixMax;
    }
  }
  return best;
}

IDuebelArtikelList TDuebelartikelList::SortByName() const {
  return Sorted<TDuebelartikelList>([](const TDuebelArtikel* a, const TDuebelArtikel* b) {
    return TDuebelDBUtils::CompareNatural(a->Name, b->Name);
  });
}

IDuebelArtikelList TDuebelartikelList::SortByTfixLaenge(double aHef) const {
  return Sorted<TDuebelartikelList>([aHef](const TDuebelArtikel* a, const TDuebelArtikel* b) {
    // The length decides only when the limits compare equal: with limits 20, 20 and 30 and lengths
    // 120, 100 and 80, the order becomes 100, 120, 80.
    const int result = CompareValue(a->GetTfixmax(aHef), b->GetTfixmax(aHef));
    return result != 0 ? result : CompareValue(a->l, b->l);
  });
}

// ---- head forms -------------------------------------------------------------------------

TDuebelKopfform* TDuebelKopfformList::GetDuebelKopfformByID(std::int32_t aID) const {
  return GetByID(aID);
}

TDuebelKopfform* TDuebelKopfformList::GetByName(std::string_view aName) const {
  return FirstOrDefault([&](const TDuebelKopfform* k) { return k->Name == aName; });
}

bool TDuebelKopfformList::IntersectionOrEmpty(const IDuebelKopfformList& aList) const {
  // A null shared pointer yields a null raw pointer, so the null case is handled once, in the
  // other overload.
  return IntersectionOrEmpty(aList.get());
}

bool TDuebelKopfformList::IntersectionOrEmpty(const TDuebelKopfformList* aList) const {
  // A null list is compatible only with an empty one; if this list has entries, the answer is
  // false.
  if (aList == nullptr) return IsEmpty();
  // Needed because the loop below finds nothing in an empty list. If just one of the two lists is
  // empty, the result is false.
  if (IsEmpty() && aList->IsEmpty()) return true;
  for (const TDuebelKopfform* kopfform : *this)
    if (aList->Contains(kopfform)) return true;
  return false;
}

IDuebelKopfformList TDuebelKopfformList::SortByName() const {
  return Sorted<TDuebelKopfformList>([](const TDuebelKopfform* a, const TDuebelKopfform* b) {
    return TDuebelDBUtils::CompareNatural(a->Name, b->Name);
  });
}

IDuebelKopfformList TDuebelKopfformList::SortBySortOrder(const TProduktpalette* aProduktpalette,
                                                         bool aAscending) const {
  // Head forms without an order can land in different places depending on the incoming sequence,
  // so sort by name first if a reproducible result is wanted.
  return Sorted<TDuebelKopfformList>([&](const TDuebelKopfform* a, const TDuebelKopfform* b) {
    return CompareSortOrders(a, b, aProduktpalette, aAscending);
  });
}

// ---- families and groups ----------------------------------------------------------------

IFamilieList TFamilieList::SortByName() const {
  return Sorted<TFamilieList>([](const TFamilie* a, const TFamilie* b) {
    return TDuebelDBUtils::CompareNatural(a->Name(), b->Name());
  });
}

IFamilieList TFamilieList::SortByNameTranslated() const {
  return Sorted<TFamilieList>([](const TFamilie* a, const TFamilie* b) {
    return TDuebelDBUtils::CompareNatural(a->NameTranslated, b->NameTranslated);
  });
}

IDuebelKopfformList TGruppeList::GetDuebelKopfformList() const {
  // The result is created up front, so an empty group list gives an empty list and not a null
  // pointer.
  auto result = std::make_shared<TDuebelKopfformList>();
  for (const TGruppe* gruppe : *this) result->AddAllNew(gruppe->DuebelKopfformen());
  return result;
}

ISchraubenfamilieList TGruppeList::GetSchraubenfamilien() const {
  auto result = std::make_shared<TSchraubenfamilieList>();
  for (const TGruppe* gruppe : *this) result->AddAllNew(gruppe->SchraubenFamilien());
  return result;
}

IGruppeList TGruppeList::SortByName() const {
  return Sorted<TGruppeList>([](const TGruppe* a, const TGruppe* b) {
    return TDuebelDBUtils::CompareNatural(a->Name(), b->Name());
  });
}

IGruppeList TGruppeList::SortByNameTranslated() const {
  return Sorted<TGruppeList>([](const TGruppe* a, const TGruppe* b) {
    return TDuebelDBUtils::CompareNatural(a->NameTranslated, b->NameTranslated);
  });
}

IGruppeList TGruppeList::SortByDisplayName() const {
  return Sorted<TGruppeList>([](const TGruppe* a, const TGruppe* b) {
    return TDuebelDBUtils::CompareNatural(a->DisplayName, b->DisplayName);
  });
}

// ---- mortar -----------------------------------------------------------------------------

IMoertelArtikelList TMoertelartikelList::GetByDurchmesser(double aDurchmesser) const {
  return Select<TMoertelartikelList>([&](const TMoertelArtikel* a) {
    // Zero acts as a wildcard: asking for 12 selects articles with 0 and 12 but not 10.
    return IsCatalogZero(a->Durchmesser) || SameValue(a->Durchmesser, aDurchmesser);
  });
}

TMoertelArtikel* TMoertelartikelList::GetByName(std::string_view aName) const {
  return FirstOrDefault([&](const TMoertelArtikel* a) { return a->Name == aName; });
}

IMoertelArtikelList TMoertelartikelList::GetByVolumen(double aVolumen) const {
  // A volume of 0 is no wildcard here, unlike a diameter or depth of 0 in the neighbouring
  // filters.
  return Select<TMoertelartikelList>(
      [&](const TMoertelArtikel* a) { return SameValue(a->Volumen, aVolumen); });
}

IMoertelArtikelList TMoertelartikelList::GetByProduktpalette(const TProduktpalette* aPalette) const {
  return Select<TMoertelartikelList>(
      [&](const TMoertelArtikel* a) { return ContainsItem(a->Produktpaletten, aPalette); });
}

IMoertelArtikelList TMoertelartikelList::GetByHef(double aHef) const {
  // The zero test is needed because an unlimited article would fail the comparison: for aHef 100,
  // the values 0 and 120 pass and 80 fails. The depth comparison itself has no tolerance.
  return Select<TMoertelartikelList>(
      [&](const TMoertelArtikel* a) { return IsCatalogZero(a->hef) || a->hef >= aHef; });
}

IMoertelArtikelList TMoertelartikelList::SortByVolumen(bool aAscending) const {
  return Sorted<TMoertelartikelList>([aAscending](const TMoertelArtikel* a, const TMoertelArtikel* b) {
    const int result = CompareValue(a->Volumen, b->Volumen);
    // Negating keeps 0 at 0, so articles of equal volume stay in their incoming order in both
    // directions. Descending is therefore not simply the ascending list reversed.
    return aAscending ? result : -result;
  });
}

TMoertelFamilie* TMoertelFamilieList::GetMoertelFamilieByID(std::int32_t aID) const {
  return GetByID(aID);
}

TMoertelFamilie* TMoertelFamilieList::GetMoertelFamilieByName(std::string_view aName) const {
  return FirstOrDefault([&](const TMoertelFamilie* f) { return f->Name == aName; });
}

IMoertelFamilieList TMoertelFamilieList::GetMoertelFamilieByProduktpalette(
    const TProduktpalette* aPalette) const {
  return Select<TMoertelFamilieList>(
      [&](const TMoertelFamilie* f) { return ContainsItem(f->Produktpaletten(), aPalette); });
}

IMoertelFamilieList TMoertelFamilieList::SortBySortOrder(const TProduktpalette* aProduktpalette,
                                                         bool aAscending) const {
  return Sorted<TMoertelFamilieList>([&](const TMoertelFamilie* a, const TMoertelFamilie* b) {
    return CompareSortOrders(a, b, aProduktpalette, aAscending);
  });
}

// ---- product ranges and profiles --------------------------------------------------------

IProduktpaletteList TProduktPaletteList::GetByLand(const TLand* aLand) const {
  return Select<TProduktPaletteList>(
      [&](const TProduktpalette* p) { return ContainsItem(p->Laender, aLand); });
}

TProduktpalette* TProduktPaletteList::GetStandardPalette() const {
  // If several ranges carry the flag, the first in list order is returned.
  return FirstOrDefault([](const TProduktpalette* p) { return p->IsStandard; });
}

IProfilList TProfilList::GetBySize(double aBreite, double aHoehe, double aDicke) const {
  return Select<TProfilList>([&](const TDBProfil* p) {
    // Each dimension is checked on its own and the bound is inclusive: for a width of 100, 100.5
    // passes and 100.6 fails. Width and height are not interchangeable, so a 100 by 200 profile is
    // not found as 200 by 100.
    return std::fabs(p->Breite - aBreite) <= 0.5 && std::fabs(p->Hoehe - aHoehe) <= 0.5 &&
           std::fabs(p->Dicke - aDicke) <= 0.5;
  });
}

IProfilList TProfilList::GetByTyp(TProfilTypes aProfilTypes) const {
  return Select<TProfilList>([&](const TDBProfil* p) { return aProfilTypes.Contains(p->Typ); });
}

IProfilList TProfilList::GetByTyp(TProfilType aProfilType) const {
  return GetByTyp(TProfilTypes{aProfilType});
}

IProfilList TProfilList::SortByName(bool aAscending) const {
  return Sorted<TProfilList>([aAscending](const TDBProfil* a, const TDBProfil* b) {
    const int result = TDuebelDBUtils::CompareNatural(a->Name, b->Name);
    return aAscending ? result : -result;
  });
}

// ---- screws -----------------------------------------------------------------------------

ISchraubenArtikelList TSchraubenartikelList::GetByDurchmesser(double aDurchmesser) const {
  // There is neither a tolerance nor a wildcard for 0 as in the mortar filter, so pass a diameter
  // taken from the catalogue rather than one computed by arithmetic that may round.
  return Select<TSchraubenartikelList>(
      [&](const TSchraubenArtikel* a) { return a->Durchmesser == aDurchmesser; });
}

ISchraubenArtikelList TSchraubenartikelList::GetByMontageart(TMontageArten aMontagearten) const {
  // An empty request is contained in any set, so it selects all screws. A request for two kinds
  // rejects a screw that supports only one of them.
  return Select<TSchraubenartikelList>(
      [&](const TSchraubenArtikel* a) { return a->MontageArten.ContainsAll(aMontagearten); });
}

ISchraubenArtikelList TSchraubenartikelList::GetByProduktpalette(
    const TProduktpalette* aPalette) const {
  return Select<TSchraubenartikelList>(
      [&](const TSchraubenArtikel* a) { return ContainsItem(a->Produktpaletten, aPalette); });
}

ISchraubenArtikelList TSchraubenartikelList::GetBySelectedSchraubenfamilie(
    const TSchraubenFamilie* aSchraubenfamilie) const {
  // Keeps a null argument from matching articles whose SchraubenFamilie() is null.
  if (aSchraubenfamilie == nullptr) return std::make_shared<TSchraubenartikelList>();
  return Select<TSchraubenartikelList>(
      [&](const TSchraubenArtikel* a) { return a->SchraubenFamilie() == aSchraubenfamilie; });
}

TSchraubenFamilie* TSchraubenfamilieList::GetSchraubenfamilieByID(std::int32_t aID) const {
  return GetByID(aID);
}

ISchraubenArtikelList TSchraubenfamilieList::SchraubenArtikel() const {
  auto result = std::make_shared<TSchraubenartikelList>();
  for (const TSchraubenFamilie* familie : *this) result->AddAllNew(familie->SchraubenArtikel);
  return result;
}

// ---- accessories ------------------------------------------------------------------------

IZubehoerArtikelList TZubehoerartikelList::GetByDurchmesser(double aDurchmesser) const {
  return Select<TZubehoerartikelList>([&](const TZubehoerArtikel* a) {
    // Both ends are included, so a range of 10 to 12 accepts 10 and 12. The comparison is exact,
    // and a value barely above the maximum fails.
    return a->DurchmesserMin <= aDurchmesser && aDurchmesser <= a->DurchmesserMax;
  });
}

IZubehoerArtikelList TZubehoerartikelList::GetByDurchmesserPrefix(
    std::string_view aDurchmesserPrefix) const {
  return Select<TZubehoerartikelList>(
      [&](const TZubehoerArtikel* a) { return a->DurchmesserPrefix == aDurchmesserPrefix; });
}

IZubehoerArtikelList TZubehoerartikelList::GetByMontageart(TMontageArten aMontagearten) const {
  // Requesting two kinds accepts an accessory that lists just one of them, where the screw filter
  // would reject such a screw. An empty request leaves only accessories that list no kinds.
  return Select<TZubehoerartikelList>(
      [&](const TZubehoerArtikel* a) { return aMontagearten.ContainsAll(a->MontageArten); });
}

IZubehoerArtikelList TZubehoerartikelList::GetByProduktpalette(
    const TProduktpalette* aPalette) const {
  return Select<TZubehoerartikelList>(
      [&](const TZubehoerArtikel* a) { return ContainsItem(a->Produktpaletten, aPalette); });
}

IZubehoerArtikelList TZubehoerartikelList::GetByZubehoerTyp(
    TZubehoerartikelType aZubehoerArtikelTyp) const {
  return Select<TZubehoerartikelList>(
      [&](const TZubehoerArtikel* a) { return a->ZubehoerTyp == aZubehoerArtikelTyp; });
}

TZubehoerArtikel* TZubehoerartikelList::GetFirstByZubehoerTyp(
    TZubehoerartikelType aZubehoerArtikelTyp) const {
  return FirstOrDefault(
      [&](const TZubehoerArtikel* a) { return a->ZubehoerTyp == aZubehoerArtikelTyp; });
}

TZubehoerArtikel* TZubehoerartikelList::GetByArtikelID(std::int32_t aArtikelID) const {
  return FirstOrDefault([&](const TZubehoerArtikel* a) { return a->ArtikelID == aArtikelID; });
}

// ---- anchor rods, drilling and cleaning -------------------------------------------------

TAnkerstangeDurchmesser* TAnkerstangeDurchmesserList::GetItemByDiameter(double aDiameter) const {
  return FirstOrDefault([&](const TAnkerstangeDurchmesser* d) {
    // The tolerance absorbs rounding in the converted diameter, which an equality test would not.
    return std::fabs(d->DurchmesserAsFloat() - aDiameter) <= 0.001;
  });
}

bool TBohrverfahren_ReinigungstypList::IntersectionOrEmpty(
    const IBohrverfahren_ReinigungstypList& aList) const {
  return IntersectionOrEmpty(aList.get());
}

// The test is not symmetric. An rtAuto entry in this list matches any entry in aList with the same
// drilling method, but an rtAuto entry in aList is matched only by an rtAuto entry here. Swapping
// the two lists can change the answer.
bool TBohrverfahren_ReinigungstypList::IntersectionOrEmpty(
    const TBohrverfahren_ReinigungstypList* aList) const {
  if (aList == nullptr) return IsEmpty();
  if (IsEmpty() && aList->IsEmpty()) return true;
  for (const TBohrverfahren_Reinigungstyp* item : *this)
    if (aList->GetItemByBohrverfahrenReinigungstyp(item->BohrverfahrenTyp, item->ReinigungsTyp) !=
        nullptr)
      return true;
  return false;
}

IBohrverfahren_ReinigungstypList TBohrverfahren_ReinigungstypList::GetItemListByBohrverfahren(
    TBohrverfahrenType aBohrverfahren) const {
  return Select<TBohrverfahren_ReinigungstypList>(
      [&](const TBohrverfahren_Reinigungstyp* i) { return i->BohrverfahrenTyp == aBohrverfahren; });
}

IBohrverfahren_ReinigungstypList TBohrverfahren_ReinigungstypList::GetItemListByReinigungstyp(
    TReinigungsType aReinigungstyp) const {
  // rtAuto is no wildcard in this filter; it selects only entries whose own cleaning type is
  // rtAuto.
  return Select<TBohrverfahren_ReinigungstypList>(
      [&](const TBohrverfahren_Reinigungstyp* i) { return i->ReinigungsTyp == aReinigungstyp; });
}

TBohrverfahren_Reinigungstyp* TBohrverfahren_ReinigungstypList::GetItemByBohrverfahrenReinigungstyp(
    TBohrverfahrenType aBohrverfahren, TReinigungsType aReinigungstyp) const {
  return FirstOrDefault([&](const TBohrverfahren_Reinigungstyp* i) {
    // The drilling method must match in either case. With rtAuto the first entry of that method is
    // returned, so list order decides which cleaning the caller gets.
    return i->BohrverfahrenTyp == aBohrverfahren &&
           (aReinigungstyp == TReinigungsType::rtAuto || i->ReinigungsTyp == aReinigungstyp);
  });
}

// ---- string lists -----------------------------------------------------------------------

int TProgramList::IndexOf(std::string_view aValue) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == aValue) return static_cast<int>(i);
  // Contains relies on a negative value meaning absent. With duplicates, the position of the first
  // one is returned.
  return -1;
}

const std::string& TProgramList::operator[](int index) const {
  // The check precedes the cast, which would turn a negative index into a huge unsigned one.
  KORVANT_ASSERT(index >= 0 && index < Count(), "TProgramList: index out of range");
  return FItems[static_cast<std::size_t>(index)];
}

// Reorders this list itself, so positions obtained earlier from IndexOf may no longer fit, and
// references from operator[] may show a different text.
void TDurchmesserList::Sort() {
  StableMergeSort(FItems, [](const std::string& a, const std::string& b) {
    return TDurchmesserComparer::CompareResult(a, b);
  });
}

int TStringList::IndexOf(std::string_view aValue) const {
  // The qualified call bypasses virtual dispatch; an unqualified one would call this method again
  // without end. Contains reaches this override through the virtual IndexOf, so it follows
  // CaseSensitive too, with the value the flag has at the time of the call.
  if (CaseSensitive) return TProgramList::IndexOf(aValue);
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (SameTextAscii(FItems[i], aValue)) return static_cast<int>(i);
  return -1;
}

}  // namespace korvant
