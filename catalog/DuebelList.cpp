/*
 * Answers queries on lists of catalogue anchors and links anchors that belong together. Filters
 * hand a condition to Select and get back a list, so that calls can be chained; collectors walk
 * the anchors and gather the distinct objects they refer to; sorts hand a three-way comparison to
 * Sorted. The rules used by several of them stand as small helpers in the unnamed namespaces,
 * which also hold the regular expression wrapper and the bucket keys. UpdatePartnerDuebel differs
 * from the queries: it writes links into the anchors themselves, and it needs a list in which the
 * twins of the cracked-concrete anchors are present.
 */
#include "catalog/DuebelList.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <unordered_set>

// Must stand before the include: pcre2.h uses it to map the generic names, such as pcre2_compile,
// to the functions for 8-bit code units, which fit the UTF-8 bytes of std::string_view.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "catalog/CustomDuebel.h"
#include "catalog/DBBaseMaterial.h"
#include "catalog/DuebelBaseClasses.h"
#include "catalog/DuebelDBBaseTypes.h"
#include "catalog/TextCompare.h"
#include "core/FloatCompare.h"
#include "core/TextUtils.h"

namespace korvant {

namespace {

// A missing list and an empty one mean the same. When this is true, the combination list decides
// about drilling and cleaning, and the anchor's own BohrverfahrenTypeSet and ReinigungsTyp are
// ignored by the filters that ask here and by UpdatePartnerDuebel.
bool HasCombinations(const TCustomDuebel* aDuebel) {
  return aDuebel->Bohrverfahren_Reinigungstyp != nullptr &&
         !aDuebel->Bohrverfahren_Reinigungstyp->IsEmpty();
}

// A missing list counts as one that contains nothing, so callers may pass an anchor's optional
// list without testing it first.
template <typename L, typename E>
bool DuebelHasItem(const std::shared_ptr<L>& aList, const E* aItem) {
  return aList != nullptr && aList->Contains(aItem);
}

// The rules that both list classes share.
bool HasKopfform(const TCustomDuebel* d, const TDuebelKopfform* aKopfform) {
  return DuebelHasItem(d->DuebelKopfformen, aKopfform);
}

// Either owner can rule an anchor out: its Gruppe or its MoertelFamilie. A missing one rules
// nothing out, so an anchor with neither passes.
bool IsNotSupervisor(const TCustomDuebel* d) {
  const TGruppe* gruppe = d->Gruppe();
  if (gruppe != nullptr && gruppe->IsSupervisor) return false;
  return d->MoertelFamilie == nullptr || !d->MoertelFamilie->IsSupervisor;
}

// An anchor without a list of Programmeignungen is suitable for no program, so the filter built on
// this drops it.
bool HasProgrammeignung(const TCustomDuebel* d, std::string_view aProgrammeignung) {
  return d->Programmeignungen != nullptr && d->Programmeignungen->Contains(aProgrammeignung);
}

// Ordinal comparison by UTF-16 code units, as the catalogue's designations were ordered.
int CompareOrdinalText(std::string_view a, std::string_view b) {
  // The conversion matters only beyond the basic plane. U+1F600 starts with the unit D83D in
  // UTF-16 and so sorts before U+FF5E, while its UTF-8 bytes start with F0 and would sort after
  // EF. Comparing the strings directly would therefore change the order.
  const std::u16string ua = Utf8ToUtf16(a);
  const std::u16string ub = Utf8ToUtf16(b);
  const int result = ua.compare(ub);
  // Reduced to -1, 0 or 1, so that Directed can negate the result without overflow.
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Looks at the first byte only, which is enough in UTF-8: an accented capital A starts with a byte
// above 127 and does not count as A here.
bool BeginsWithA(std::string_view aText) {
  return !aText.empty() && (aText.front() == 'A' || aText.front() == 'a');
}

// Turns the comparison round for a descending sort. A tie stays 0 either way, so anchors that
// compare equal keep their present order in both directions; a descending result is not simply the
// ascending one read backwards.
int Directed(int aResult, bool aAscending) { return aAscending ? aResult : -aResult; }

// A compiled regular expression, freed with its owner.
class TRegex {
 public:
  // Compiles once for many matches. The length is passed along, so the pattern needs no
  // terminating zero. A pattern that does not compile, including one that is not valid UTF-8, ends
  // in ERegularExpressionError with the offset in bytes.
  explicit TRegex(std::string_view aPattern) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // UTF mode only declares the encoding of the designations; matching stays case-sensitive.
    FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(aPattern.data()), aPattern.size(),
                          PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &errorCode, &errorOffset, nullptr);
    if (FCode == nullptr)
      throw ERegularExpressionError("Error in regular expression at offset " +
                                    std::to_string(errorOffset) + ": " + ErrorText(errorCode));
    // Sized from the pattern, so the match block has room for every capture group and can be used
    // again by each IsMatch call.
    FMatchData = pcre2_match_data_create_from_pattern(FCode, nullptr);
  }
  // Both PCRE2 functions accept null. If the constructor throws on a bad pattern, this destructor
  // does not run, and there is nothing to free because FCode is null then.
  ~TRegex() {
    pcre2_match_data_free(FMatchData);
    pcre2_code_free(FCode);
  }
  // A copy would free the same two PCRE2 blocks a second time.
  TRegex(const TRegex&) = delete;
  TRegex& operator=(const TRegex&) = delete;

  // Searches anywhere in the subject, so a pattern that should hold for the start needs its own ^.
  // Although const, the call writes to the block behind FMatchData; one TRegex must not be used by
  // two threads at once.
  bool IsMatch(std::string_view aSubject) const {
    const int rc = pcre2_match(FCode, reinterpret_cast<PCRE2_SPTR>(aSubject.data()),
                               aSubject.size(), 0, 0, FMatchData, nullptr);
    if (rc >= 0) return true;
    // No match is an ordinary answer; other negative codes, such as an exceeded match limit, are
    // real failures and must not be taken for "does not match", which would keep an anchor in
    // ExcludeByName.
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    throw ERegularExpressionError(ErrorText(rc));
  }

 private:
  static std::string ErrorText(int aErrorCode) {
    PCRE2_UCHAR buffer[256];
    // The length is negative when PCRE2 does not know the code or the text does not fit the
    // buffer. The number itself is then reported instead of a cut text.
    const int length = pcre2_get_error_message(aErrorCode, buffer, sizeof buffer);
    if (length < 0) return "unknown error " + std::to_string(aErrorCode);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
  }

  pcre2_code* FCode = nullptr;
  pcre2_match_data* FMatchData = nullptr;
};

// The designations of the quenar anchors: A followed by a capital letter.
constexpr std::string_view QuenarPattern = "^A[A-Z]";

// The properties in which a cracked-concrete anchor and its uncracked twin agree. The texts
// themselves are compared, so two different anchors are never paired by a hash collision.
struct TDuebelPartnerKey {
  // The concrete state is left out on purpose of this key, since twins differ in it: both must
  // land in one bucket, where UpdatePartnerDuebel then looks for the opposite state.
  std::string Bezeichnung;
  std::string Durchmesser;
  TFestigkeitsklasseType Festigkeitsklasse{};
  double hef = 0;
  TMaterialType Material{};
  TVerfahrenSelect Verfahren{};
  TBohrverfahrenTypeSet BohrverfahrenTypeSet;
  TReinigungsType Reinigungstyp{};

  // hef by its bits: keys are equal exactly when every field is, as in the loader's pairing.
  bool operator==(const TDuebelPartnerKey& o) const {
    // Comparing bits makes 0.0 and -0.0 different and lets a NaN equal itself.
    // TDuebelPartnerKeyHash hashes the same bits, so equal keys have equal hashes, as the
    // unordered map demands. A field added here belongs in the key's construction too.
    return Bezeichnung == o.Bezeichnung && Durchmesser == o.Durchmesser &&
           Festigkeitsklasse == o.Festigkeitsklasse &&
           std::bit_cast<std::uint64_t>(hef) == std::bit_cast<std::uint64_t>(o.hef) &&
           Material == o.Material && Verfahren == o.Verfahren &&
           BohrverfahrenTypeSet == o.BohrverfahrenTypeSet && Reinigungstyp == o.Reinigungstyp;
  }
};

// The properties in which anchors differing only in embedment depth agree.
struct TGruppenPartnerKey {
  // Neither hef nor Bezeichnung is part of this key, so anchors of different depth and name can
  // meet in one bucket. The value -1 stands for a missing Gruppe, MoertelFamilie or BaseMaterial,
  // and anchors that lack the same one agree in it.
  std::int32_t GruppenId = -1;
  std::int32_t MoertelfamilieId = -1;
  std::string Durchmesser;
  TFestigkeitsklasseType Festigkeitsklasse{};
  TVerfahrenSelect Verfahren{};
  std::int32_t BaseMaterialId = -1;
  TReinigungsType Reinigungstyp{};

  bool operator==(const TGruppenPartnerKey&) const = default;
};

// Mixes one more field into the seed. The result depends on the order of the calls, so the same
// two values in swapped fields usually give different hashes.
void HashCombine(std::size_t& aSeed, std::size_t aValue) {
  aSeed ^= aValue + 0x9e3779b97f4a7c15ULL + (aSeed << 6) + (aSeed >> 2);
}

// Collisions cost only time here: the map still compares the full keys with operator==, and
// unequal keys stay in separate buckets.
struct TDuebelPartnerKeyHash {
  std::size_t operator()(const TDuebelPartnerKey& k) const {
    std::size_t seed = std::hash<std::string>{}(k.Bezeichnung);
    HashCombine(seed, std::hash<std::string>{}(k.Durchmesser));
    HashCombine(seed, static_cast<std::size_t>(k.Festigkeitsklasse));
    HashCombine(seed, std::hash<std::uint64_t>{}(std::bit_cast<std::uint64_t>(k.hef)));
    HashCombine(seed, static_cast<std::size_t>(k.Material));
    HashCombine(seed, static_cast<std::size_t>(k.Verfahren));
    HashCombine(seed, static_cast<std::size_t>(k.BohrverfahrenTypeSet.Bits()));
    HashCombine(seed, static_cast<std::size_t>(k.Reinigungstyp));
    return seed;
  }
};

struct TGruppenPartnerKeyHash {
  std::size_t operator()(const TGruppenPartnerKey& k) const {
    std::size_t seed = std::hash<std::string>{}(k.Durchmesser);
    // The step through uint32_t makes the -1 of a missing object 4294967295 instead of a
    // sign-extended number where size_t has 64 bits. It affects only the hash; equality compares
    // the signed IDs.
    HashCombine(seed, static_cast<std::size_t>(static_cast<std::uint32_t>(k.GruppenId)));
    HashCombine(seed, static_cast<std::size_t>(static_cast<std::uint32_t>(k.MoertelfamilieId)));
    HashCombine(seed, static_cast<std::size_t>(k.Festigkeitsklasse));
    HashCombine(seed, static_cast<std::size_t>(k.Verfahren));
    HashCombine(seed, static_cast<std::size_t>(static_cast<std::uint32_t>(k.BaseMaterialId)));
    HashCombine(seed, static_cast<std::size_t>(k.Reinigungstyp));
    return seed;
  }
};

// Anchors grouped by key; the buckets keep the order in which their keys first came.
template <typename Key, typename Hash, typename T>
class TBuckets {
 public:
  void Add(Key aKey, T* aDuebel) {
    // The present bucket count is the index the key gets if it is new. With keys K1, K2, K1 the
    // first anchor opens bucket 0, the second bucket 1, and the third finds K1 and joins bucket 0.
    const auto [it, isNew] = FIndex.try_emplace(std::move(aKey), FBuckets.size());
    // Must follow directly for a new key: its stored index points one past the end until this
    // bucket exists.
    if (isNew) FBuckets.emplace_back();
    FBuckets[it->second].push_back(aDuebel);
  }
  const std::vector<std::vector<T*>>& Buckets() const { return FBuckets; }

 private:
  // Only maps a key to its place in FBuckets. Walking this map instead would give an unspecified
  // order, and with it the choice of partners could vary.
  std::unordered_map<Key, std::size_t, Hash> FIndex;
  std::vector<std::vector<T*>> FBuckets;
};

// The family's sort order in the range, required.
std::int32_t RequiredSortorder(const TCustomDuebel* d, const TProduktpalette* aProduktpalette) {
  // An anchor without a family is treated like a family without a sort order in the range: both
  // throw EDuebelListError. The sorts that tolerate a gap ask GetSortorder themselves.
  const TFamilie* familie = d->Familie();
  const auto sortorder = familie ? familie->GetSortorder(aProduktpalette) : std::nullopt;
  if (!sortorder) throw EDuebelListError("Item not found");
  return *sortorder;
}

}  // namespace

namespace {

// The distinct objects that `aOf` gives for the anchors, in the order they first occur, none
// and the objects that `aKeep` refuses left out. Every "distinct groups / families / ..."
// query of the lists is one call of it.
template <typename TList, typename TDuebelRange, typename TOf, typename TKeep>
std::shared_ptr<TList> DistinctOf(const TDuebelRange& aDuebel, TOf aOf, TKeep aKeep) {
  auto result = std::make_shared<TList>();
  // Objects are told apart by address, not by ID or name. Two separate objects with equal contents
  // would both be listed.
  std::unordered_set<const void*> seen;
  for (const auto* d : aDuebel) {
    auto* item = aOf(d);
    // The order of the tests counts: null is ruled out before aKeep dereferences the object, and
    // only an object that was kept is entered in seen.
    if (item != nullptr && aKeep(*item) && seen.insert(item).second) result->Add(item);
  }
  return result;
}

constexpr auto kEvery = [](const auto&) { return true; };

// With aIsTestversionOnly false, the objects marked for the test version only are left out.
auto TestversionFilter(bool aIsTestversionOnly) {
  // With true nothing is filtered, so the result holds the ordinary objects as well as those for
  // the test version. The flag is captured by value because the returned lambda outlives this
  // call.
  return [aIsTestversionOnly](const auto& item) { return aIsTestversionOnly || !item.IsTestversionOnly; };
}

constexpr auto kGruppeOf = [](const auto* d) { return d->Gruppe(); };
constexpr auto kFamilieOf = [](const auto* d) { return d->Familie(); };
constexpr auto kMoertelFamilieOf = [](const auto* d) { return d->MoertelFamilie; };

}  // namespace

// ---- any anchor -------------------------------------------------------------------------

template <typename T, typename TSelf>
auto TDuebelListOf<T, TSelf>::Where(const TPredicate& aPredicate) const -> IList {
  // The words "this->template" are needed here and below because Select is a member template of a
  // base class that depends on the template parameters; without them the compiler would not parse
  // the call as a template.
  return this->template Select<TResult>([&](T* d) { return aPredicate(d); });
}

template <typename T, typename TSelf>
IGruppeList TDuebelListOf<T, TSelf>::GetGruppen() const {
  return DistinctOf<TGruppeList>(*this, kGruppeOf, kEvery);
}

template <typename T, typename TSelf>
IGruppeList TDuebelListOf<T, TSelf>::GetGruppen(bool aIsTestversionOnly) const {
  return DistinctOf<TGruppeList>(*this, kGruppeOf, TestversionFilter(aIsTestversionOnly));
}

template <typename T, typename TSelf>
IDuebelKopfformList TDuebelListOf<T, TSelf>::GetDuebelkopfformen() const {
  auto result = std::make_shared<TDuebelKopfformList>();
  for (const T* d : *this) result->AddAllNew(d->DuebelKopfformen);
  return result;
}

template <typename T, typename TSelf>
IDuebelKopfformList TDuebelListOf<T, TSelf>::GetDuebelkopfformen(bool aStandardKopfform) const {
  auto result = std::make_shared<TDuebelKopfformList>();
  for (const T* d : *this) {
    // This overload walks the list of each anchor itself, so a missing one has to be skipped
    // before it is dereferenced. Contains keeps a DuebelKopfform shared by several anchors from
    // being added twice.
    if (d->DuebelKopfformen == nullptr) continue;
    for (TDuebelKopfform* kopfform : *d->DuebelKopfformen)
      if (kopfform->IsStandard == aStandardKopfform && !result->Contains(kopfform))
        result->Add(kopfform);
  }
  return result;
}

template <typename T, typename TSelf>
IFamilieList TDuebelListOf<T, TSelf>::GetFamilien() const {
  return DistinctOf<TFamilieList>(*this, kFamilieOf, kEvery);
}

template <typename T, typename TSelf>
IFamilieList TDuebelListOf<T, TSelf>::GetFamilien(bool aIsTestversionOnly) const {
  return DistinctOf<TFamilieList>(*this, kFamilieOf, TestversionFilter(aIsTestversionOnly));
}

template <typename T, typename TSelf>
IMoertelFamilieList TDuebelListOf<T, TSelf>::GetMoertelfamilien() const {
  return DistinctOf<TMoertelFamilieList>(*this, kMoertelFamilieOf, kEvery);
}

template <typename T, typename TSelf>
IMoertelFamilieList TDuebelListOf<T, TSelf>::GetMoertelfamilien(bool aIsTestversionOnly) const {
  return DistinctOf<TMoertelFamilieList>(*this, kMoertelFamilieOf, TestversionFilter(aIsTestversionOnly));
}

template <typename T, typename TSelf>
ISchraubenfamilieList TDuebelListOf<T, TSelf>::GetSchraubenFamilien() const {
  auto result = std::make_shared<TSchraubenfamilieList>();
  for (const T* d : *this) result->AddAllNew(d->SchraubenFamilien);
  return result;
}

template <typename T, typename TSelf>
std::shared_ptr<TSiebhuelseList> TDuebelListOf<T, TSelf>::GetSiebhuelsen() const {
  return DistinctOf<TSiebhuelseList>(*this, [](const T* d) { return d->Siebhuelse; }, kEvery);
}

template <typename T, typename TSelf>
T* TDuebelListOf<T, TSelf>::GetDuebelByID(std::int32_t aID) const {
  return this->GetByID(aID);
}

template <typename T, typename TSelf>
auto TDuebelListOf<T, TSelf>::GetDuebelByDuebelkopfform(const TDuebelKopfform* aDuebelkopfform) const
    -> IList {
  return this->template Select<TResult>(
      [&](const T* d) { return HasKopfform(d, aDuebelkopfform); });
}

template <typename T, typename TSelf>
auto TDuebelListOf<T, TSelf>::GetDuebelByNotSupervisorOnly() const -> IList {
  return this->template Select<TResult>([](const T* d) { return !d->SupervisorOnly; });
}

template <typename T, typename TSelf>
auto TDuebelListOf<T, TSelf>::GetDuebelByNotSupervisor() const -> IList {
  return this->template Select<TResult>([](const T* d) { return IsNotSupervisor(d); });
}

template <typename T, typename TSelf>
auto TDuebelListOf<T, TSelf>::GetDuebelByProgrammeignung(std::string_view aProgrammeignung) const
    -> IList {
  return this->template Select<TResult>(
      [&](const T* d) { return HasProgrammeignung(d, aProgrammeignung); });
}

template <typename T, typename TSelf>
auto TDuebelListOf<T, TSelf>::GetVisible() const -> IList {
  return this->template Select<TResult>([](const T* d) { return d->Visible; });
}

// ---- European anchors: collectors -------------------------------------------------------

template <typename T>
std::shared_ptr<TDBBaseMaterialList> TDuebelEUListOf<T>::GetBaseMaterials() const {
  return DistinctOf<TDBBaseMaterialList>(*this, [](const T* d) { return d->BaseMaterial; }, kEvery);
}

template <typename T>
IDurchmesserList TDuebelEUListOf<T>::GetDurchmesser() const {
  auto result = std::make_shared<TDurchmesserList>();
  // The diameters are compared as texts, so two spellings of one size would both stay. They are
  // gathered in list order and sorted once at the end.
  for (const T* d : *this)
    if (!result->Contains(d->Durchmesser)) result->Add(d->Durchmesser);
  result->Sort();
  return result;
}

template <typename T>
auto TDuebelEUListOf<T>::ExcludeByName(std::string_view aRegexString) const -> IList {
  // Compiled once, before the anchors are visited, so a bad pattern throws whether or not the list
  // holds any anchors.
  const TRegex regex(aRegexString);
  return this->template Select<TDuebelEUListOf>(
      [&](const T* d) { return !regex.IsMatch(d->Bezeichnung); });
}

// Drops designations that start with a capital A and a further capital letter. "AB 10" goes, while
// "Ab 10", "A4" and "XAB" stay, because the match is case-sensitive and tied to the start.
template <typename T>
auto TDuebelEUListOf<T>::ExcludeQuenarDuebel() const -> IList {
  return ExcludeByName(QuenarPattern);
}

// ---- European anchors: filters ----------------------------------------------------------

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByAnbauteilLochDurchmesser(double aAnbauteilLochDurchmesser,
                                                             TMontageArten aMontageArten,
                                                             bool aVerfuellt) const -> IList {
  using MA = TMontageArt;
  const double hole = aAnbauteilLochDurchmesser;
  // An empty set or maAuto asks for both ways of mounting, so vorsteck and durchsteck are then
  // both true. Otherwise only the ways named in the set are tested.
  const bool vorsteck = aMontageArten.IsEmpty() || aMontageArten.Contains(MA::maVorsteck) ||
                        aMontageArten.Contains(MA::maAuto);
  const bool durchsteck = aMontageArten.IsEmpty() || aMontageArten.Contains(MA::maDurchsteck) ||
                          aMontageArten.Contains(MA::maAuto);
  auto result = std::make_shared<TDuebelEUListOf>();
  // The hole has a lower and an upper bound in both ways. With a diameter of 10 and a dfVorsteck
  // of 12, a hole of 9 is too narrow, 12 fits, and 14 fits only with aVerfuellt, which lifts the
  // upper bound. A clearance of zero rules that way out even when the gap is filled.
  for (T* d : *this) {
    // Pre-positioned: the anchor goes through the hole; the hole must not exceed the
    // admissible clearance unless the gap is filled.
    if (vorsteck && !IsZero(d->dfVorsteck) && d->DurchmesserAsFloat() <= hole &&
        (aVerfuellt || hole <= d->dfVorsteck))
      result->Add(d);
    // Through the fixture: the drill goes through the hole.
    if (durchsteck && !IsZero(d->dfDurchsteck) && d->Bohrernenndurchmesser <= hole &&
        (aVerfuellt || hole <= d->dfDurchsteck))
      result->Add(d);
  }
  return result;
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByArtikelVerfuegbarkeit(const TProduktpalette* aPalette) const
    -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    // Both parts must be obtainable in the range: an article of the anchor itself and, if it has a
    // MoertelFamilie, one of its MoertelArtikel. A MoertelFamilie without an article list fails
    // the anchor, while an anchor without a MoertelFamilie needs only its own article.
    if (d->DuebelArtikel == nullptr || d->DuebelArtikel->GetByProduktpalette(aPalette)->IsEmpty())
      return false;
    const TMoertelFamilie* moertel = d->MoertelFamilie;
    return moertel == nullptr || (moertel->MoertelArtikel != nullptr &&
                                  !moertel->MoertelArtikel->GetByProduktpalette(aPalette)->IsEmpty());
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByBaseMaterialCategories(
    TMemberCategoryTypeSet aBaseMaterialCategories) const -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    return d->BaseMaterial != nullptr &&
           aBaseMaterialCategories.Contains(d->BaseMaterial->GetCategory());
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByBaseMaterial(const TDBBaseMaterial* aBaseMaterial) const
    -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    // The first test makes a null argument select nothing, instead of the anchors that have no
    // BaseMaterial. The filters by Gruppe, MoertelFamilie and Siebhuelse follow the same rule.
    return d->BaseMaterial != nullptr && d->BaseMaterial == aBaseMaterial;
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByBaseMaterialStrength(
    const TDBBaseMaterialStrength* aBaseMaterialStrength) const -> IList {
  return this->template Select<TDuebelEUListOf>(
      [&](const T* d) { return DuebelHasItem(d->BaseMaterialStrengths(), aBaseMaterialStrength); });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByBaseMaterialFormat(
    TVerankerungsgrundFormatType aVerankerungsgrundFormat) const -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    return d->BaseMaterial != nullptr &&
           d->BaseMaterial->VerankerungsgrundFormat == aVerankerungsgrundFormat;
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByBaseMaterialMaterial(
    TVerankerungsgrundMaterialType aVerankerungsgrundMaterial) const -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    return d->BaseMaterial != nullptr &&
           d->BaseMaterial->VerankerungsgrundMaterial == aVerankerungsgrundMaterial;
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByBetonType(TBetonType BetonType) const -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    // Every value other than btGerissen is answered as uncracked.
    return BetonType == TBetonType::btGerissen ? d->IsBetonGerissen() : d->IsBetonUngerissen();
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByBohrlochType(TBohrlochTypeSet BohrlochTypen) const -> IList {
  // Only bltWassergefuellt narrows the result. Without it in the set, whatever else the set holds,
  // all anchors pass.
  const bool wassergefuellt = BohrlochTypen.Contains(TBohrlochType::bltWassergefuellt);
  return this->template Select<TDuebelEUListOf>(
      [&](const T* d) { return d->WassergefuelltesBohrloch || !wassergefuellt; });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByBohrverfahren(TBohrverfahrenType aBohrverfahren) const
    -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    // The combinations take precedence: if an anchor has any, its BohrverfahrenTypeSet is not
    // consulted, even when no combination uses the wanted drilling method.
    if (HasCombinations(d))
      return !d->Bohrverfahren_Reinigungstyp->GetItemListByBohrverfahren(aBohrverfahren)->IsEmpty();
    return d->BohrverfahrenTypeSet.Contains(aBohrverfahren);
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByDuebelbiegungType(TDuebelBiegungType Duebelbiegungtype) const
    -> IList {
  using DB = TDuebelBiegungType;
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    // Clamping asks for IsKlemmung and the three distance and bending kinds for
    // GeeignetFuerAbstandsMontage. The remaining kinds make no demand, so they break out of the
    // switch and keep every anchor.
    switch (Duebelbiegungtype) {
      case DB::dbtAbstandMitKlemmung:
        return d->IsKlemmung;
      case DB::dbtAbstandOhneKlemmung:
      case DB::dbtBiegung:
      case DB::dbtAbstandOhneBiegung:
        return d->GeeignetFuerAbstandsMontage;
      case DB::dbtNone:
      case DB::dbtUnterfuetterung:
      case DB::dbtOhneUnterfuetterung:
        break;
    }
    return true;
  });
}

// Compares the diameter as a number through SameValue, unlike the overload for text below, which
// wants the identical spelling.
template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByDurchmesser(double Durchmesser) const -> IList {
  return this->template Select<TDuebelEUListOf>(
      [&](const T* d) { return SameValue(d->DurchmesserAsFloat(), Durchmesser); });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByDurchmesser(std::string_view Durchmesser) const -> IList {
  return this->template Select<TDuebelEUListOf>(
      [&](const T* d) { return d->Durchmesser == Durchmesser; });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByDurchmesserList(const TProgramList& aDurchmesserList) const
    -> IList {
  // An entry "0" means any diameter: {"0", "12"} keeps every anchor, {"10", "12"} only those whose
  // Durchmesser is in the list. Naming TProgramList in the call fixes the lookup to that class and
  // switches off virtual dispatch.
  const bool all = aDurchmesserList.TProgramList::Contains("0");
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    return all || aDurchmesserList.TProgramList::IndexOf(d->Durchmesser) >= 0;
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByDurchmesserList(
    const std::vector<std::string>& aDurchmesserList) const -> IList {
  return GetDuebelByDurchmesserList(TProgramList(aDurchmesserList));
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByFamilie(const TFamilie* Familie) const -> IList {
  // There is no null test here, in contrast to the filter by Gruppe: passing null selects the
  // anchors that have no family.
  return this->template Select<TDuebelEUListOf>([&](const T* d) { return d->Familie() == Familie; });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByFamilie(std::int32_t FamilieId) const -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    const TFamilie* familie = d->Familie();
    return familie != nullptr && familie->ID == FamilieId;
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByFamilienName(const TStringList& aFamilien) const -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    const TFamilie* familie = d->Familie();
    return familie != nullptr && aFamilien.IndexOf(familie->Name()) >= 0;
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByFestigkeitsklasse(
    TFestigkeitsklasseType aFestigkeitsklasse) const -> IList {
  return this->template Select<TDuebelEUListOf>(
      [&](const T* d) { return d->Festigkeitsklasse == aFestigkeitsklasse; });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByFestigkeitsklasse(
    TFestigkeitsklasseTypeSet Festigkeitsklassen) const -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    // Anchors with fktNone always pass, since they have no strength class that could contradict
    // the choice. The overload for a single class compares strictly and keeps them only when asked
    // for fktNone.
    return Festigkeitsklassen.Contains(d->Festigkeitsklasse) ||
           d->Festigkeitsklasse == TFestigkeitsklasseType::fktNone;
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByFeuerwiderstand(TFeuerwiderstand aFeuerwiderstand) const
    -> IList {
  return this->template Select<TDuebelEUListOf>(
      [&](const T* d) { return d->Feuerwiderstaende.Contains(aFeuerwiderstand); });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByGruppe(const TGruppe* Gruppe) const -> IList {
  return this->template Select<TDuebelEUListOf>(
      [&](const T* d) { return d->Gruppe() != nullptr && d->Gruppe() == Gruppe; });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByHef(double aHef) const -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) { return SameValue(d->hef, aHef); });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByMaterial(TMaterialType Materialtyp) const -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    // matOther serves as a wildcard in this overload and keeps every material. In the overload for
    // a set it is an ordinary member.
    return Materialtyp == TMaterialType::matOther || d->Material == Materialtyp;
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByMaterial(TMaterialTypeSet Materialtypen) const -> IList {
  return this->template Select<TDuebelEUListOf>(
      [&](const T* d) { return Materialtypen.Contains(d->Material); });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByMaxShortTimeTemperature(std::int32_t MaxTemperature) const
    -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    return d->GetTemperaturbereich(static_cast<double>(MaxTemperature)) != nullptr;
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByMoertelfamilie(const TMoertelFamilie* aMoertelfamilie) const
    -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    return d->MoertelFamilie != nullptr && d->MoertelFamilie == aMoertelfamilie;
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByMoertelfamilieName(const TStringList& aFamilien) const
    -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    // An anchor without a MoertelFamilie passes, because the names restrict only anchors that use
    // one. In GetDuebelByFamilienName a missing family drops the anchor instead.
    return d->MoertelFamilie == nullptr || aFamilien.IndexOf(d->MoertelFamilie->Name) >= 0;
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByMontageArt(TMontageArt aMontageArt) const -> IList {
  return GetDuebelByMontageArten(TMontageArten{aMontageArt});
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByMontageArten(TMontageArten aMontageArten) const -> IList {
  return this->template Select<TDuebelEUListOf>(
      [&](const T* d) { return d->Montagearten.Intersects(aMontageArten); });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByMontagetyp(TMontageTypeSet aMontageTypen) const -> IList {
  // Each anchor falls on exactly one side, by the IsVerbund of its family. With both types in the
  // set every anchor that has a family stays; one without a family cannot be assigned and is
  // dropped.
  const bool verbund = aMontageTypen.Contains(TMontageType::mtVerbund);
  const bool mechanisch = aMontageTypen.Contains(TMontageType::mtMechanisch);
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    const TFamilie* familie = d->Familie();
    if (familie == nullptr) return false;
    return familie->IsVerbund ? verbund : mechanisch;
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByName(std::string_view aName) const -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) { return d->Bezeichnung == aName; });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByProduktpalette(const TProduktpalette* aPalette) const
    -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    // The anchor has to belong to the range and, where it has one, its MoertelFamilie too, as the
    // two are used together.
    if (!DuebelHasItem(d->Produktpaletten(), aPalette)) return false;
    return d->MoertelFamilie == nullptr ||
           DuebelHasItem(d->MoertelFamilie->Produktpaletten(), aPalette);
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByAnkerstangenProduktpalette(
    const TProduktpalette* aPalette) const -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    // Only the first Ankerstange is asked. An anchor without any, or whose first one names no
    // Produktpaletten, is not restricted and stays.
    if (d->Ankerstangen == nullptr || d->Ankerstangen->IsEmpty()) return true;
    const TAnkerstange* stange = d->Ankerstangen->First();
    if (stange->Produktpaletten == nullptr || stange->Produktpaletten->IsEmpty()) return true;
    return stange->Produktpaletten->Contains(aPalette);
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByReinigungsTyp(TReinigungsType aReinigungsTyp) const -> IList {
  return this->template Select<TDuebelEUListOf>(
      [&](const T* d) { return d->ReinigungsTyp == aReinigungsTyp; });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelBySchraubenfamilie(
    const TSchraubenFamilie* aSchraubenFamilie) const -> IList {
  return this->template Select<TDuebelEUListOf>(
      [&](const T* d) { return DuebelHasItem(d->SchraubenFamilien, aSchraubenFamilie); });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByDynamic() const -> IList {
  return this->template Select<TDuebelEUListOf>([](const T* d) { return d->GeeignetFuerDynamic; });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelBySeismic() const -> IList {
  return this->template Select<TDuebelEUListOf>([](const T* d) { return d->GeeignetFuerSeismic; });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelBySeismicKategorie(
    TErdbebenLeistungskategorieType aErdbebentyp) const -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    // The general flag comes first: an anchor not marked as suitable is dropped without its
    // category being asked.
    return d->GeeignetFuerSeismic && d->GetIsGeeignetFuerSeismicKategorie(aErdbebentyp);
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelBySeismicBohrverfahren(TBohrverfahrenType aBohrverfahren) const
    -> IList {
  // Asks the set of drilling methods for the seismic case, not BohrverfahrenTypeSet.
  // GeeignetFuerSeismic is not tested here; chain GetDuebelBySeismic if it matters.
  return this->template Select<TDuebelEUListOf>(
      [&](const T* d) { return d->GetSeismicBohrverfahren().Contains(aBohrverfahren); });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByUseForAutoCalculation(
    const TProduktpalette* aProduktpalette) const -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    const TFamilie* familie = d->Familie();
    if (familie == nullptr || !familie->GetUseForAutoCalculation(aProduktpalette)) return false;
    return d->MoertelFamilie == nullptr ||
           d->MoertelFamilie->GetUseForAutoCalculation(aProduktpalette);
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByVerfahren(TVerfahrenSet aVerfahrenSet) const -> IList {
  return this->template Select<TDuebelEUListOf>(
      [&](const T* d) { return aVerfahrenSet.Contains(d->GetVerfahren()); });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelBySiebhuelse(const TSiebhuelse* aSiebhuelse) const -> IList {
  return this->template Select<TDuebelEUListOf>(
      [&](const T* d) { return d->Siebhuelse != nullptr && d->Siebhuelse == aSiebhuelse; });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByMehrfachbefestigung(bool aIsMehrfachbefestigung) const
    -> IList {
  return this->template Select<TDuebelEUListOf>(
      [&](const T* d) { return d->IsMehrfachbefestigung == aIsMehrfachbefestigung; });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByBohrverfahrenReinigungstyp(
    TBohrverfahrenType aBohrverfahren, TReinigungsType aReinigungsTyp) const -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    if (HasCombinations(d)) {
      // Method and cleaning must occur in the same combination, so the list is narrowed by one and
      // then the other. With the combinations (m1, r1) and (m2, r2), asking for m1 with r2 finds
      // nothing, although both occur.
      const auto byMethod = d->Bohrverfahren_Reinigungstyp->GetItemListByBohrverfahren(aBohrverfahren);
      return !byMethod->IsEmpty() && !byMethod->GetItemListByReinigungstyp(aReinigungsTyp)->IsEmpty();
    }
    return d->BohrverfahrenTypeSet.Contains(aBohrverfahren) && d->ReinigungsTyp == aReinigungsTyp;
  });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByDemontierbar(bool aIsDemontierbar) const -> IList {
  return this->template Select<TDuebelEUListOf>(
      [&](const T* d) { return d->IsDemontierbar == aIsDemontierbar; });
}

template <typename T>
auto TDuebelEUListOf<T>::GetDuebelByIsTestversion(bool aIsTestversion) const -> IList {
  return this->template Select<TDuebelEUListOf>([&](const T* d) {
    // With true the list passes unchanged. With false a single owner marked IsTestversionOnly
    // drops the anchor, and so does a missing family, whereas a missing Gruppe or MoertelFamilie
    // does no harm.
    if (aIsTestversion) return true;
    const TFamilie* familie = d->Familie();
    if (familie == nullptr || familie->IsTestversionOnly) return false;
    if (d->Gruppe() != nullptr && d->Gruppe()->IsTestversionOnly) return false;
    return d->MoertelFamilie == nullptr || !d->MoertelFamilie->IsTestversionOnly;
  });
}

// ---- European anchors: sorts ------------------------------------------------------------
// Several comparisons are not strict weak orderings (tolerant equality, "no preference"
// without sort order); Sorted uses StableMergeSort, which stays in bounds with them.

template <typename T>
auto TDuebelEUListOf<T>::SortByDurchmesser(bool aAscending) const -> IList {
  return this->template Sorted<TDuebelEUListOf>([aAscending](const T* a, const T* b) {
    return Directed(TDurchmesserComparer::CompareResult(a->Durchmesser, b->Durchmesser),
                    aAscending);
  });
}

template <typename T>
auto TDuebelEUListOf<T>::SortByFamilySortorder(const TProduktpalette* aProduktpalette,
                                               bool aAscending) const -> IList {
  return this->template Sorted<TDuebelEUListOf>([&](const T* a, const T* b) {
    const TFamilie* fa = a->Familie();
    const TFamilie* fb = b->Familie();
    // A pair in which either sort order is missing counts as equal, so the sort gives it no
    // preference. Such anchors have no fixed place in the result; it depends on where they stood
    // before.
    if (fa == nullptr || fb == nullptr) return 0;
    const auto sa = fa->GetSortorder(aProduktpalette);
    const auto sb = fb->GetSortorder(aProduktpalette);
    if (!sa || !sb) return 0;
    return Directed(CompareOrdinal(*sa, *sb), aAscending);
  });
}

template <typename T>
auto TDuebelEUListOf<T>::SortByFamilySortorderAndDurchmesser(
    const TProduktpalette* aProduktpalette, bool aAscending) const -> IList {
  return this->template Sorted<TDuebelEUListOf>([&](const T* a, const T* b) {
    // Unlike SortByFamilySortorder, this sort insists on the orders: comparing an anchor that
    // lacks one throws, and the caller gets no list.
    const std::int32_t sa = RequiredSortorder(a, aProduktpalette);
    const std::int32_t sb = RequiredSortorder(b, aProduktpalette);
    const int result = sa == sb
                           ? TDurchmesserComparer::CompareResult(a->Durchmesser, b->Durchmesser)
                           : CompareOrdinal(sa, sb);
    // The direction is applied to the combined result, so a descending sort turns both the family
    // order and the diameters within a family.
    return Directed(result, aAscending);
  });
}

template <typename T>
auto TDuebelEUListOf<T>::SortByMaterial(bool aAscending) const -> IList {
  return this->template Sorted<TDuebelEUListOf>([aAscending](const T* a, const T* b) {
    return Directed(TMaterialComparer::CompareResult(a->MaterialToString(), b->MaterialToString()),
                    aAscending);
  });
}

template <typename T>
auto TDuebelEUListOf<T>::SortByMaterialAndFestigkeitsklasse(bool aAscending) const -> IList {
  return this->template Sorted<TDuebelEUListOf>([aAscending](const T* a, const T* b) {
    int result = TMaterialComparer::CompareResult(a->MaterialToString(), b->MaterialToString());
    // The strength class is compared by its text, not by its enum position, and only decides
    // between anchors of equal material.
    if (result == 0)
      result = CompareOrdinalText(a->FestigkeitsklasseToString(), b->FestigkeitsklasseToString());
    return Directed(result, aAscending);
  });
}

template <typename T>
auto TDuebelEUListOf<T>::SortByHef(bool aAscending) const -> IList {
  return this->template Sorted<TDuebelEUListOf>([aAscending](const T* a, const T* b) {
    return Directed(CompareValue(a->hef, b->hef), aAscending);
  });
}

template <typename T>
auto TDuebelEUListOf<T>::SortByWVorgabe(const TProduktpalette* aProduktpalette,
                                        bool aAscending) const -> IList {
  return this->template Sorted<TDuebelEUListOf>([&](const T* a, const T* b) {
    // A chain of criteria, each used only while the ones before are level: diameter, family order,
    // MoertelFamilie order, material, strength class, hef. Two anchors of equal diameter with
    // family orders 3 and 5 are settled at once; if one order is missing, that step is passed over
    // and the next decides.
    int result = CompareValue(a->DurchmesserAsFloat(), b->DurchmesserAsFloat());
    if (result == 0) {
      const TFamilie* fa = a->Familie();
      const TFamilie* fb = b->Familie();
      const auto sa = fa ? fa->GetSortorder(aProduktpalette) : std::nullopt;
      const auto sb = fb ? fb->GetSortorder(aProduktpalette) : std::nullopt;
      if (sa && sb) result = CompareOrdinal(*sa, *sb);
    }
    if (result == 0 && a->MoertelFamilie != nullptr && b->MoertelFamilie != nullptr) {
      const auto sa = a->MoertelFamilie->GetSortorder(aProduktpalette);
      const auto sb = b->MoertelFamilie->GetSortorder(aProduktpalette);
      if (sa && sb) result = CompareOrdinal(*sa, *sb);
    }
    if (result == 0)
      result = TMaterialComparer::CompareResult(a->MaterialToString(), b->MaterialToString());
    if (result == 0)
      result = CompareOrdinal(EnumOrdinal(a->Festigkeitsklasse), EnumOrdinal(b->Festigkeitsklasse));
    if (result == 0) result = CompareValue(a->hef, b->hef);
    return Directed(result, aAscending);
  });
}

template <typename T>
auto TDuebelEUListOf<T>::SortByWAlphabet(bool aAscending) const -> IList {
  return this->template Sorted<TDuebelEUListOf>([aAscending](const T* a, const T* b) {
    const bool aA = BeginsWithA(a->Bezeichnung);
    const bool bA = BeginsWithA(b->Bezeichnung);
    // Designations starting with A go behind all others when ascending: "Bolt", "Anker", "Clip"
    // become "Bolt", "Clip", "Anker", and descending gives "Anker", "Clip", "Bolt". Within the two
    // groups the UTF-16 order applies, in which capitals come before small letters.
    const int result = aA != bA ? (aA ? 1 : -1) : CompareOrdinalText(a->Bezeichnung, b->Bezeichnung);
    return Directed(result, aAscending);
  });
}

// ---- partners ---------------------------------------------------------------------------

template <typename T>
void TDuebelEUListOf<T>::UpdatePartnerDuebel() const {
  // Works in two stages. The first loop clears the old links and files the concrete anchors under
  // both keys; only then are the buckets linked. The pairing takes a null PartnerDuebel to mean
  // "still free", so every anchor has to be cleared before the first pair is made.
  TBuckets<TDuebelPartnerKey, TDuebelPartnerKeyHash, T> partnerBuckets;
  TBuckets<TGruppenPartnerKey, TGruppenPartnerKeyHash, T> gruppenBuckets;

  for (T* d : *this) {
    d->PartnerDuebel = nullptr;
    d->PartnerDuebelVerankerungstiefe.clear();
    // Anchors on other base materials, or on none, are cleared but not filed, so they end without
    // partners of either kind.
    if (d->BaseMaterial == nullptr || !d->BaseMaterial->IsBeton()) continue;
    // With combinations the drilling and cleaning are the combinations' business.
    const bool combinations = HasCombinations(d);
    // Neutral values take the place of the single fields when there are combinations. Two such
    // anchors can then share a bucket even if their BohrverfahrenTypeSet or ReinigungsTyp differ.
    const TReinigungsType reinigung = combinations ? TReinigungsType::rtNone : d->ReinigungsTyp;
    partnerBuckets.Add(
        TDuebelPartnerKey{d->Bezeichnung, d->Durchmesser, d->Festigkeitsklasse, d->hef, d->Material,
                          d->GetVerfahren(),
                          combinations ? TBohrverfahrenTypeSet{} : d->BohrverfahrenTypeSet,
                          reinigung},
        d);
    // The BaseMaterial is part of this key, so depth partners always share one, while the key for
    // twins above leaves it out.
    gruppenBuckets.Add(
        TGruppenPartnerKey{d->Gruppe() ? d->Gruppe()->ID : -1,
                           d->MoertelFamilie ? d->MoertelFamilie->ID : -1, d->Durchmesser,
                           d->Festigkeitsklasse, d->GetVerfahren(),
                           d->BaseMaterial ? d->BaseMaterial->ID : -1, reinigung},
        d);
  }

  for (const auto& bucket : partnerBuckets.Buckets()) {
    for (T* a : bucket) {
      // Cracked anchors do the searching. An uncracked one is passed over here and gets its link
      // when a cracked anchor picks it, so an uncracked anchor without a counterpart simply keeps
      // null.
      if (a->PartnerDuebel != nullptr || !a->IsBetonGerissen()) continue;
      T* partner = nullptr;
      // The first free anchor of the opposite state wins, in list order. With cracked c1, c2 and
      // uncracked u1, u2 and no DuebelKopfformen, c1 takes u1 and c2 takes u2, since u1 is no
      // longer free. A third cracked anchor would find none.
      for (T* b : bucket) {
        if (b == a || b->PartnerDuebel != nullptr || a->IsBetonGerissen() == b->IsBetonGerissen())
          continue;
        // The DuebelKopfformen matter only if the searching anchor has a list of them; without
        // one, any free candidate of the opposite state will do.
        if (a->DuebelKopfformen == nullptr ||
            a->DuebelKopfformen->IntersectionOrEmpty(b->DuebelKopfformen)) {
          partner = b;
          break;
        }
      }
      // A cracked anchor must have a twin, so calling this on a filtered list without the
      // uncracked anchors fails. Pairs linked before the throw stay linked, and the depth lists
      // are still empty because they are filled afterwards.
      if (partner == nullptr)
        throw EDuebelListError("Partnerduebel for " + a->Bezeichnung + " not assigned");
      a->PartnerDuebel = partner;
      partner->PartnerDuebel = a;
    }
  }

  // Every anchor gets all the others of its bucket, in list order and never itself: a bucket of
  // three gives each anchor two entries. hef is not compared, so anchors of equal depth are
  // entered too. The lists hold plain pointers to the anchors.
  for (const auto& bucket : gruppenBuckets.Buckets())
    for (T* a : bucket)
      for (T* b : bucket)
        if (b != a) a->PartnerDuebelVerankerungstiefe.push_back(b);
}

// The anchor classes of the catalogue.
template class TDuebelListOf<TCustomDuebel>;
// The member bodies exist only in this source file, so the classes have to be instantiated here. A
// further anchor class, or another second argument, needs its own line, or its users will not
// link.
template class TDuebelListOf<TCustomDuebelEU>;
template class TDuebelListOf<TCustomDuebelEU, TDuebelEUListOf<TCustomDuebelEU>>;
template class TDuebelEUListOf<TCustomDuebelEU>;

}  // namespace korvant
