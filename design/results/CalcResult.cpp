/*
 * Evaluates a tree of calculated anchor results, words its load combinations as formulas, and
 * copies or stores it. A question about a product runs downward: its combinations yield the one
 * with the largest utilisation, that one yields the load-case result with the largest MaxEta, and
 * the proof list found there supplies the numbers. Picks are worked out anew on each call and
 * returned as raw pointers into lists that own the objects, so they end when such a list is
 * cleared, assigned to or minimised. Where a combination has no load-case result, the queries
 * count 0 or skip the product. The formula texts are built term by term from one shared table of
 * short names.
 */
#include "design/results/CalcResult.h"

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>

#include "catalog/CustomDuebel.h"
#include "catalog/DuebelDBBaseTypes.h"
#include "core/FloatCompare.h"
#include "core/FormatText.h"
#include "core/TextUtils.h"
#include "persist/PersistObjectFile.h"
#include "persist/xPersBackendJsonJdo.h"
#include "persist/xResStringUtils.h"

namespace korvant {

// ---- the proof list as stored ----

void KorvantRegisterNachweisListItems(TypeRegistry::TClassBuilder<TNachweisList, void>& c) {
  TListTraits traits;
  traits.IsObjectList = true;
  traits.ItemType = &TypeOf<TCustomNachweis>;
  traits.Count = [](const void* p) { return static_cast<const TNachweisList*>(p)->Items().size(); };
  traits.Clear = [](void* p) { static_cast<TNachweisList*>(p)->Clear(); };
  traits.ObjectAt = [](void* p, std::size_t i) -> void* { return static_cast<TNachweisList*>(p)->Items()[i]; };
  traits.Append = [](void* p, void* object) {
    // The list takes ownership here: the raw object handed in by the loader is wrapped at once, so
    // the loader must not delete it or add it a second time.
    static_cast<TNachweisList*>(p)->Add(std::unique_ptr<TCustomNachweis>(static_cast<TCustomNachweis*>(object)));
  };
  // The registry hands out its types as const, hence the cast. The lookup result is used without a
  // null test, so TNachweisList has to be known to the registry before this runs.
  const_cast<TClassType*>(TypeRegistry::FindCppType(typeid(TNachweisList))->AsClass())->SetListTraits(traits);
  c.TypeAttr(PersistObjectList({.ClearBeforeLoad = true, .Compact = false}));
}

namespace {

// Equal infinities are equal here: two impossible proofs tie, and the earlier one stays.
int CompareUtilisation(double a, double b) { return a == b ? 0 : CompareValue(a, b); }

const char* const cNoBreakSpace = "\u00A0";
const char* const cMiddleDot = "\u00B7";

// The search resumes behind the inserted text, so a replacement that contains aFrom is not
// replaced again. aFrom must not be empty: an empty pattern matches at every position and the loop
// would not end.
std::string ReplaceAllInTerm(std::string aText, const std::string& aFrom, const std::string& aTo) {
  for (std::size_t pos = aText.find(aFrom); pos != std::string::npos; pos = aText.find(aFrom, pos + aTo.size()))
    aText.replace(pos, aFrom.size(), aTo);
  return aText;
}

// The built-in short names of load kinds and load types; each a redirectable string.
const TResStringRec& AliasString(int aId) {
  // Built once on first use and kept for the rest of the program. The records are held by pointer,
  // so the address passed to LoadResString stays the same from call to call.
  static const auto strings = [] {
    const std::pair<int, const char*> texts[] = {
        {62349, "S_d"}, {62320, "G"},    {62321, "Q"},    {62350, "A_d"},  {62351, "A_Ed"},  {62363, "F_n"},
        {62341, "F_G"}, {62364, "F_Add"}, {62365, "F_W"}, {62366, "F_S"},  {62367, "F_A"},   {62336, "F_B"},
        {62337, "F_C"}, {62338, "F_D"},  {62339, "F_E"},  {62340, "F_F"},  {62342, "F_H"},   {62343, "F_Bk"},
        {62344, "F_ax"}, {62345, "F_Ha"}, {62346, "F_Hi"}, {62347, "F_Wd"}, {62348, "F_Ws"}};
    std::map<int, std::unique_ptr<TResStringRec>> result;
    // The name of the string is made from its number, so 62320 becomes "DuebelTypes.S62320".
    // Changing a number therefore also changes the name under which the text is registered.
    for (const auto& [id, text] : texts)
      result.emplace(id, std::make_unique<TResStringRec>("DuebelTypes.S" + std::to_string(id), text));
    return result;
  }();
  // A number without an entry throws std::out_of_range. Each number returned by LoadKindAliasId
  // needs a row in the table above, except 0, which callers must sort out first.
  return *strings.at(aId);
}

// The RTF form is derived from the text after loading, so a redirected name has to keep the shape
// of one symbol, one separator and the index: "F_Add" gives F with the subscript "Add".
std::string LoadAlias(int aId, bool aAsRTFString) {
  const std::string text = LoadResString(&AliasString(aId));
  return aAsRTFString ? TLoadShortCut::SchortcutAsRTF(text) : text;
}

// Maps a load kind to the number of its short name. Several kinds share one name, for example all
// wind kinds without a name of their own use 62365, "F_W". The result 0 means that there is no
// name.
int LoadKindAliasId(TLoadKind aKind) {
  switch (aKind) {
    case TLoadKind::lkNone: return 62363;
    case TLoadKind::lkEigengewicht:
    case TLoadKind::lkG: return 62341;
    case TLoadKind::lkZusatzlast: return 62364;
    case TLoadKind::lkWind:
    case TLoadKind::lkWinddruckDWindsogEPositive:
    case TLoadKind::lkWinddruckDWindsogENegative: return 62365;
    case TLoadKind::lkSchneeUnter1000:
    case TLoadKind::lkSchneeUeber1000: return 62366;
    case TLoadKind::lkA:
    case TLoadKind::lkAuflehnlast: return 62367;
    case TLoadKind::lkB: return 62336;
    case TLoadKind::lkC: return 62337;
    case TLoadKind::lkD: return 62338;
    case TLoadKind::lkE: return 62339;
    case TLoadKind::lkF: return 62340;
    case TLoadKind::lkH: return 62342;
    case TLoadKind::lkBlumenkastenlast: return 62343;
    case TLoadKind::lkHolmachslastPositiv:
    case TLoadKind::lkHolmachslastNegativ: return 62344;
    case TLoadKind::lkHorizontaleNutzlastNachAussen: return 62345;
    case TLoadKind::lkHorizontaleNutzlastNachInnen: return 62346;
    case TLoadKind::lkWinddruckD: return 62347;
    case TLoadKind::lkWindsogE:
    case TLoadKind::lkWindsogAB: return 62348;
    case TLoadKind::lkSonstige: break;
  }
  return 0;
}

// G and Q skip the RTF conversion because they have no index; SchortcutAsRTF would append an empty
// subscript group to them. A dynamic load has no name and yields an empty text.
std::string LoadTypeAlias(DuebelTypes::TLoadType aType, bool aAsRTFString) {
  switch (aType) {
    case DuebelTypes::TLoadType::ltNormal: return LoadAlias(62349, aAsRTFString);
    case DuebelTypes::TLoadType::ltStaendig: return LoadResString(&AliasString(62320));
    case DuebelTypes::TLoadType::ltVeraenderlich: return LoadResString(&AliasString(62321));
    case DuebelTypes::TLoadType::ltFire: return LoadAlias(62350, aAsRTFString);
    case DuebelTypes::TLoadType::ltSeismic: return LoadAlias(62351, aAsRTFString);
    case DuebelTypes::TLoadType::ltDynamic: break;
  }
  return {};
}

// Appends the load-case number as an index: alias "Q" and load case 3 give "Q_3", or Q with a
// subscript 3 in RTF.
std::string WithLoadCase(const std::string& aAlias, int aLF, bool aAsRTFString) {
  const std::string lf = std::to_string(aLF);
  return aAsRTFString ? aAlias + "{\\sub\\dn5 " + lf + "}" : aAlias + "_" + lf;
}

bool HasErrorMessage(const TDuebelResult& aResult) { return aResult.FPlausibilityList.HasError(); }

// MaxEta of the decisive load case of the decisive combination; false when there is none.
bool DecisiveMaxEta(const TDuebelResult& aResult, double& aMaxEta) {
  // Two different measures are at work: the combination is chosen by utilisation, the load case
  // within it by MaxEta. The value delivered is thus not necessarily the largest MaxEta of the
  // whole product. When the function returns false, aMaxEta is left untouched.
  const TLastKombination* kombination = aResult.FLastkombinationen.GetLastKombinationMaxEta();
  const TLastfallResult* lastfall = kombination ? kombination->LastfallResult() : nullptr;
  if (!lastfall) return false;
  aMaxEta = lastfall->FNachweise.MaxEta();
  return true;
}

// Eta is a percentage here, with 100 as the limit. The comparison is a plain one, while
// IsAcceptable goes through CompareValue, so the two need not agree for values right at 100.
bool IsPossible(const TDuebelResult& aResult) {
  double eta = 0;
  return !HasErrorMessage(aResult) && DecisiveMaxEta(aResult, eta) && eta <= 100;
}

const TNachweisList* DecisiveProofs(const TLastKombination& aKombination) {
  const TLastfallResult* result = aKombination.LastfallResult();
  return result ? &result->FNachweise : nullptr;
}

// A combination without a load-case result counts as 0, so the ranking functions can compare it
// like the others.
double KombinationValue(const TLastKombination& aKombination, bool aAuslastung) {
  const TNachweisList* proofs = DecisiveProofs(aKombination);
  if (!proofs) return 0;
  return aAuslastung ? proofs->MaxAuslastung() : proofs->MaxEta();
}

int KombinationCount(const TLastKombination& aKombination) {
  const TNachweisList* proofs = DecisiveProofs(aKombination);
  return proofs ? proofs->GetNachweisGefuehrtCount() : 0;
}

}  // namespace

// ---- loads ----

void TCustomLastfalLoad::Assign(const TCustomLastfalLoad& aSource) {
  FN = aSource.FN;
  FN_sus = aSource.FN_sus;
  FVz = aSource.FVz;
  FVy = aSource.FVy;
  FMx = aSource.FMx;
  FMy = aSource.FMy;
  FMy_sus = aSource.FMy_sus;
  FMz = aSource.FMz;
  FMz_sus = aSource.FMz_sus;
}

// Torsion Mx counts as shear, together with the two transverse forces.
bool TCustomLastfalLoad::HasShear() const { return !IsZero(FVy) || !IsZero(FVz) || !IsZero(FMx); }

// The bending moments My and Mz count as tension, as do the sustained parts. Only the difference
// from zero matters, not the sign, so a negative N also gives true.
bool TCustomLastfalLoad::HasTension() const {
  return !IsZero(FN) || !IsZero(FN_sus) || !IsZero(FMy) || !IsZero(FMy_sus) || !IsZero(FMz) || !IsZero(FMz_sus);
}

double TCustomLastfalLoad::Value(TLastfallItemType aType) const {
  switch (aType) {
    case TLastfallItemType::litN: return FN;
    case TLastfallItemType::litN_sus: return FN_sus;
    case TLastfallItemType::litVy: return FVy;
    case TLastfallItemType::litVz: return FVz;
    case TLastfallItemType::litMx: return FMx;
    case TLastfallItemType::litMy: return FMy;
    case TLastfallItemType::litMy_sus: return FMy_sus;
    case TLastfallItemType::litMz: return FMz;
    case TLastfallItemType::litMz_sus: return FMz_sus;
    case TLastfallItemType::litNone: break;
  }
  return 0;
}

void TLastfallItem::Assign(const TLastfallItem& aSource) {
  // List copies are made by creating an empty item and calling its Assign, so a field added to
  // this class or its base must be added to the matching Assign, or copies silently keep the
  // default.
  TCustomLastfalLoad::Assign(aSource);
  FGamma = aSource.FGamma;
  FLoadKind = aSource.FLoadKind;
  FLoadType = aSource.FLoadType;
  FPsi0 = aSource.FPsi0;
  FPsi1 = aSource.FPsi1;
  FPsi2 = aSource.FPsi2;
  FHasPsi0 = aSource.FHasPsi0;
  FHasPsi1 = aSource.FHasPsi1;
  FHasPsi2 = aSource.FHasPsi2;
  FHasGamma = aSource.FHasGamma;
  FLF = aSource.FLF;
}

double TLastfallItem::CalcLoad(TLastfallItemType aType) const {
  if (aType == TLastfallItemType::litNone) return 0;
  // Factors that do not apply stay at their default of 1.0 and drop out of the product. With N =
  // 10, γ = 1.5, ψ0 = 0.7 and the other two at 1.0 the result is 10.5.
  return Value(aType) * FGamma * FPsi0 * FPsi1 * FPsi2;
}

std::string TLastfallItem::GammaAsString(bool aAsRTFString) const {
  switch (FLoadType) {
    case DuebelTypes::TLoadType::ltStaendig: return aAsRTFString ? "γ{\\sub\\dn5 G}" : "γ_G";
    case DuebelTypes::TLoadType::ltVeraenderlich: return aAsRTFString ? "γ{\\sub\\dn5 Q}" : "γ_Q";
    default: return {};
  }
}

std::string TLastfallItem::LoadAliasAsFormulaStringDefault(bool aAsRTFString) const {
  const int id = LoadKindAliasId(FLoadKind);
  return id == 0 ? std::string() : LoadAlias(id, aAsRTFString);
}

// These names are fixed texts, whereas LoadTypeAlias reads its names from the redirectable
// strings. A redirected name therefore shows up in AsFormulaString but not in AsValueString.
std::string TLastfallItem::LoadAliasAsValueString(bool aAsRTFString) const {
  switch (FLoadType) {
    case DuebelTypes::TLoadType::ltNormal: return aAsRTFString ? "S{\\sub\\dn5 d}" : "S_d";
    case DuebelTypes::TLoadType::ltStaendig: return "G";
    case DuebelTypes::TLoadType::ltVeraenderlich: return "Q";
    case DuebelTypes::TLoadType::ltFire: return aAsRTFString ? "A{\\sub\\dn5 d}" : "A_d";
    case DuebelTypes::TLoadType::ltSeismic: return aAsRTFString ? "A{\\sub\\dn5 Ed}" : "A_Ed";
    case DuebelTypes::TLoadType::ltDynamic: break;
  }
  return {};
}

bool TLastfallItemList::HasShear() const {
  return std::any_of(FItems.begin(), FItems.end(), [](const auto& item) { return item->HasShear(); });
}

bool TLastfallItemList::HasTension() const {
  return std::any_of(FItems.begin(), FItems.end(), [](const auto& item) { return item->HasTension(); });
}

// ---- load-case results ----

void TLastfallResult::Assign(const TLastfallResult& aSource) {
  if (&aSource == this) return;
  FSchnittkraftList.Assign(aSource.FSchnittkraftList);
  FNachweise.Assign(aSource.FNachweise);
  FBetonkantenNachweise.Assign(aSource.FBetonkantenNachweise);
  FKombinationsindex = aSource.FKombinationsindex;
}

void TLastfallResult::GetNachweiseOfType(TNachweisType aType, TNachweisList& aTarget) const {
  // The target is emptied before the proofs are read, so it must not be this result's own
  // FNachweise. It receives plain pointers, which are valid only as long as this result keeps its
  // proofs.
  aTarget.Clear();
  for (TCustomNachweis* nachweis : FNachweise.Items())
    if (nachweis->FNachweisType == aType) aTarget.Add(nachweis);
}

TCustomNachweisVerschiebungen* TLastfallResult::MaxVerschiebung(TPeriodType aPeriod) const {
  TCustomNachweisVerschiebungen* result = nullptr;
  for (TCustomNachweis* nachweis : FNachweise.Items()) {
    auto* verschiebung = dynamic_cast<TCustomNachweisVerschiebungen*>(nachweis);
    // Records of other proof classes and of the other period are passed over; if none is left, the
    // result is nullptr. The first match is taken whatever its displacement, so a value of 0 is
    // found too.
    if (!verschiebung || verschiebung->GetPeriodType() != aPeriod) continue;
    if (!result || verschiebung->FVerschiebungNV > result->FVerschiebungNV) result = verschiebung;
  }
  return result;
}

TLastfallResult* TLastfallResultList::GetLastfallResultMaxEta() const {
  TLastfallResult* result = nullptr;
  // Starting at the lowest double instead of 0 lets a result be picked even if its MaxEta is 0 or
  // negative.
  double best = std::numeric_limits<double>::lowest();
  for (const auto& item : FItems) {
    const double eta = item->FNachweise.MaxEta();
    if (CompareValue(eta, best) > 0) {
      result = item.get();
      best = eta;
    }
  }
  return result;
}

bool TLastfallResultList::HasShearHorizontal() const {
  return std::any_of(FItems.begin(), FItems.end(),
                     [](const auto& item) { return item->FSchnittkraftList.HasShearHorizontal(); });
}

bool TLastfallResultList::HasShearVertikal() const {
  return std::any_of(FItems.begin(), FItems.end(),
                     [](const auto& item) { return item->FSchnittkraftList.HasShearVertikal(); });
}

// ---- combinations ----

void TLastKombination::Assign(const TLastKombination& aSource) {
  if (&aSource == this) return;
  // The constructor has already placed one empty load-case result in the list. The list's Assign
  // clears it first, so the copy ends up with exactly the results of the source.
  FLastfallResultList.Assign(aSource.FLastfallResultList);
  FLastfallItemList.Assign(aSource.FLastfallItemList);
  FLoadType = aSource.FLoadType;
  FGrenzZustand = aSource.FGrenzZustand;
  FLastkombinationsnummer = aSource.FLastkombinationsnummer;
  FLastanteilKleiner20Prozent = aSource.FLastanteilKleiner20Prozent;
}

// Looks at the load type of the combination, not at those of its load cases. Term uses it to
// decide whether a load case without γ is shown with a factor of 1.0.
bool TLastKombination::IsLoadTypeNormal() const {
  return FLoadType == DuebelTypes::TLoadType::ltNormal || FLoadType == DuebelTypes::TLoadType::ltStaendig ||
         FLoadType == DuebelTypes::TLoadType::ltVeraenderlich;
}

// Adds up the factored loads of all load cases. A permanent N of 10 with γ = 1.35 and a variable N
// of 4 with γ = 1.5 give 13.5 + 6 = 19.5. An empty combination gives 0.
double TLastKombination::CalcLoad(TLastfallItemType aType) const {
  double sum = 0;
  for (const auto& item : FLastfallItemList.FItems) sum += item->CalcLoad(aType);
  return sum;
}

void TLastKombination::Init(double aN, double aVy, double aVz, double aMx, double aMy, double aMz,
                            TLoadKind aLoadKind, DuebelTypes::TLoadType aLoadType, int aLF, double agamma, bool aHasGamma,
                            double aPsi0, bool aHasPsi0, double aPsi1, bool aHasPsi1, double aPsi2, bool aHasPsi2) {
  // Each call adds one more load case and leaves the combination's own FLoadType alone. CalcLoad
  // multiplies by the factors even when their flags are false, so a factor that is not to apply
  // must be passed as 1.0.
  TLastfallItem* item = FLastfallItemList.NewItem();
  item->FN = aN;
  item->FN_sus = aN;
  item->FVy = aVy;
  item->FVz = aVz;
  item->FMx = aMx;
  item->FMy = aMy;
  item->FMy_sus = aMy;
  item->FMz = aMz;
  item->FMz_sus = aMz;
  item->FLoadKind = aLoadKind;
  item->FLoadType = aLoadType;
  item->FLF = aLF;
  item->FGamma = agamma;
  item->FHasGamma = aHasGamma;
  item->FPsi0 = aPsi0;
  item->FHasPsi0 = aHasPsi0;
  item->FPsi1 = aPsi1;
  item->FHasPsi1 = aHasPsi1;
  item->FPsi2 = aPsi2;
  item->FHasPsi2 = aHasPsi2;
}

std::string TLastKombination::Term(const TLastfallItem& aItem, TTermText aText, bool aAsRTFString) const {
  // The two formula texts show the factors as symbols, the two value texts as numbers. For a
  // variable load with γ, ψ0 and load case 2, the plain Formula text with the built-in names reads
  // "γ_Q · ψ_0 · Q_2".
  const bool symbols = aText == TTermText::FormulaDefault || aText == TTermText::Formula;
  std::string term;
  if (aItem.FHasGamma) {
    if (symbols)
      term += aItem.GammaAsString(aAsRTFString);
    else if (aItem.FLoadType == DuebelTypes::TLoadType::ltStaendig || aItem.FLoadType == DuebelTypes::TLoadType::ltVeraenderlich)
      term += Format("%.2f", {aItem.FGamma});
    term += " * ";
  } else if (IsLoadTypeNormal()) {
    // In a normal combination a load case without γ still shows a factor, so its term lines up
    // with the others. In fire, seismic and dynamic combinations the factor is left out.
    term += Format("%.1f * ", {1.0});
  }
  const struct {
    bool Has;
    double Value;
    const char* Symbol;
    const char* RtfSymbol;
  } psis[] = {{aItem.FHasPsi0, aItem.FPsi0, "ψ_0", "ψ{\\sub\\dn5 0}"},
              {aItem.FHasPsi1, aItem.FPsi1, "ψ_1", "ψ{\\sub\\dn5 1}"},
              {aItem.FHasPsi2, aItem.FPsi2, "ψ_2", "ψ{\\sub\\dn5 2}"}};
  // Every factor brings its own trailing multiplication sign, which is why the load name has to be
  // appended after this loop.
  for (const auto& psi : psis) {
    if (!psi.Has) continue;
    term += symbols ? std::string(aAsRTFString ? psi.RtfSymbol : psi.Symbol) + " * " : Format("%.2f * ", {psi.Value});
  }
  // The two default texts name the load by its kind, such as F_G, and carry no load-case number.
  // The other two name it by its load type and append the number.
  switch (aText) {
    case TTermText::FormulaDefault:
    case TTermText::ValueDefault: term += aItem.LoadAliasAsFormulaStringDefault(aAsRTFString); break;
    case TTermText::Value: term += WithLoadCase(aItem.LoadAliasAsValueString(aAsRTFString), aItem.FLF, aAsRTFString); break;
    case TTermText::Formula: term += WithLoadCase(LoadTypeAlias(aItem.FLoadType, aAsRTFString), aItem.FLF, aAsRTFString); break;
  }
  // Replacing in the finished term also reaches spaces and asterisks that came in with a loaded
  // name.
  return ReplaceAllInTerm(ReplaceAllInTerm(term, " ", cNoBreakSpace), "*", cMiddleDot);
}

std::string TLastKombination::Text(TTermText aText, bool aAsRTFString) const {
  std::string result = aAsRTFString ? "E{\\sub\\dn5d} = " : "E_d = ";
  bool first = true;
  for (const auto& item : FLastfallItemList.FItems) {
    // The plus sign keeps ordinary spaces, unlike the inside of a term, so a long formula can wrap
    // between two load cases but not within one.
    if (!first) result += " + ";
    first = false;
    result += Term(*item, aText, aAsRTFString);
  }
  return result;
}

std::string TLastKombination::AsFormulaStringDefault(bool aAsRTFString) const {
  return Text(TTermText::FormulaDefault, aAsRTFString);
}
std::string TLastKombination::AsValueString(bool aAsRTFString) const { return Text(TTermText::Value, aAsRTFString); }
std::string TLastKombination::AsValueStringDefault(bool aAsRTFString) const {
  return Text(TTermText::ValueDefault, aAsRTFString);
}
std::string TLastKombination::AsFormulaString(bool aAsRTFString) const {
  return Text(TTermText::Formula, aAsRTFString);
}

// ---- combination queries ----

TLastKombination* TLastKombinationList::GetLastKombinationMaxEta() const {
  if (FItems.empty()) return nullptr;
  // Starting from the first combination rather than from 0 means that a list with entries yields a
  // combination even if none of them has executed proofs.
  TLastKombination* best = FItems.front().get();
  double bestValue = KombinationValue(*best, true);
  int bestCount = KombinationCount(*best);
  for (std::size_t i = 1; i < FItems.size(); ++i) {
    const double value = KombinationValue(*FItems[i], true);
    const int count = KombinationCount(*FItems[i]);
    const int cmp = CompareUtilisation(value, bestValue);
    // With utilisations of 80 from 3 proofs, 80 from 5 and 80 from 5, the second combination wins:
    // more proofs break the tie, and the third is not better in either respect.
    if (cmp > 0 || (cmp == 0 && count > bestCount)) {
      best = FItems[i].get();
      bestValue = value;
      bestCount = count;
    }
  }
  return best;
}

// The query without a filter already ranks by MaxAuslastung, so both names give the same
// combination. Only the overloads with load types rank by two different values.
TLastKombination* TLastKombinationList::GetLastKombinationMaxAuslastung() const { return GetLastKombinationMaxEta(); }

namespace {

TLastKombination* FilteredMax(const std::vector<std::unique_ptr<TLastKombination>>& aItems, TLoadTypes aLoadTypes,
                              bool aAuslastung) {
  // Unlike the query without a filter, this one starts with nothing chosen, a value of 0 and no
  // proofs. A combination at 0 needs at least one executed proof to be picked, and a negative
  // value is not picked at all, so callers must expect nullptr even when load types match.
  TLastKombination* best = nullptr;
  double bestValue = 0;
  int bestCount = 0;
  for (const auto& item : aItems) {
    if (!aLoadTypes.Contains(item->FLoadType)) continue;
    const double value = KombinationValue(*item, aAuslastung);
    const int count = KombinationCount(*item);
    const int cmp = CompareUtilisation(value, bestValue);
    if (cmp > 0 || (cmp == 0 && count > bestCount)) {
      best = item.get();
      bestValue = value;
      bestCount = count;
    }
  }
  return best;
}

}  // namespace

TLastKombination* TLastKombinationList::GetLastKombinationMaxEta(TLoadTypes aLoadTypes) const {
  return FilteredMax(FItems, aLoadTypes, false);
}

TLastKombination* TLastKombinationList::GetLastKombinationMaxAuslastung(TLoadTypes aLoadTypes) const {
  return FilteredMax(FItems, aLoadTypes, true);
}

TLastKombination* TLastKombinationList::GetLastKombinationMinEta() const {
  TLastKombination* best = nullptr;
  double bestValue = kInfinity;
  for (const auto& item : FItems) {
    const TNachweisList* proofs = DecisiveProofs(*item);
    // A combination without a load-case result counts as 0 and can thus be the minimum. Of equal
    // values the earlier combination stays.
    const double value = proofs ? proofs->MinEta() : 0;
    if (value < bestValue) {
      best = item.get();
      bestValue = value;
    }
  }
  return best;
}

TLastKombination* TLastKombinationList::GetLastkombinationMaxVerschiebung(TGrenzZustandType aGrenzZustand) const {
  TLastKombination* best = nullptr;
  double bestValue = 0;
  for (const auto& item : FItems) {
    if (item->FGrenzZustand != aGrenzZustand) continue;
    const TNachweisList* proofs = DecisiveProofs(*item);
    const double value = proofs ? proofs->MaxVerschiebung() : 0;
    // Only a displacement above 0 is picked, so the result is nullptr when the limit state is
    // absent or its combinations show no displacement. The value is read from the decisive load
    // case of each combination.
    if (value > bestValue) {
      best = item.get();
      bestValue = value;
    }
  }
  return best;
}

std::vector<TLastKombination*> TLastKombinationList::GetByGrenzzustand(TGrenzZustandTypes aGrenzZustaende) const {
  std::vector<TLastKombination*> result;
  for (const auto& item : FItems)
    if (aGrenzZustaende.Contains(item->FGrenzZustand)) result.push_back(item.get());
  return result;
}

double TLastKombinationList::GetMaxNsdg() const {
  double result = 0;
  for (const auto& item : FItems) {
    const TLastfallResult* lastfall = item->LastfallResult();
    const TSchnittkraefte* set = lastfall ? lastfall->SchnittkraefteDefault() : nullptr;
    // The maximum starts at 0, so negative forces do not show, and a combination without a default
    // set of forces adds nothing.
    if (set) result = std::max(result, set->Nsdg());
  }
  return result;
}

double TLastKombinationList::GetMaxNsdh() const {
  double result = 0;
  for (const auto& item : FItems) {
    const TLastfallResult* lastfall = item->LastfallResult();
    const TSchnittkraefte* set = lastfall ? lastfall->SchnittkraefteDefault() : nullptr;
    if (set) result = std::max(result, set->Nsdh());
  }
  return result;
}

bool TLastKombinationList::HasShear() const {
  // This asks the applied loads of the combinations, whereas HasShearHorizontal and
  // HasShearVertikal ask the anchor forces in the load-case results. Before such results are
  // filled in, the answers can differ.
  return std::any_of(FItems.begin(), FItems.end(), [](const auto& k) { return k->FLastfallItemList.HasShear(); });
}

bool TLastKombinationList::HasTension() const {
  return std::any_of(FItems.begin(), FItems.end(), [](const auto& k) { return k->FLastfallItemList.HasTension(); });
}

bool TLastKombinationList::HasShearHorizontal() const {
  return std::any_of(FItems.begin(), FItems.end(),
                     [](const auto& k) { return k->FLastfallResultList.HasShearHorizontal(); });
}

bool TLastKombinationList::HasShearVertikal() const {
  return std::any_of(FItems.begin(), FItems.end(),
                     [](const auto& k) { return k->FLastfallResultList.HasShearVertikal(); });
}

void TLastKombinationList::Minimize() {
  // All picks are made before the first removal, since each query looks at the whole list. An
  // entry may be nullptr or occur twice without harm. The picks of the overloads with load types
  // are not kept for their own sake, so they have to be asked for beforehand.
  const TLastKombination* keep[] = {GetLastKombinationMaxEta(), GetLastKombinationMinEta(),
                                    GetLastKombinationMaxAuslastung(),
                                    GetLastkombinationMaxVerschiebung(TGrenzZustandType::gzGebrauchKurz),
                                    GetLastkombinationMaxVerschiebung(TGrenzZustandType::gzGebrauchLang)};
  // Running from the back keeps the indices still to be visited valid after an erase. Erasing
  // destroys the combination, so pointers to it from earlier queries must not be used afterwards.
  for (std::size_t i = FItems.size(); i-- > 0;)
    if (std::find(std::begin(keep), std::end(keep), FItems[i].get()) == std::end(keep))
      FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
}

// ---- anchor products ----

void TDuebelResult::Assign(const TDuebelResult& aSource) {
  if (&aSource == this) return;
  // Only the pointer is copied; both results then refer to the same catalogue anchor.
  FCustomDuebel = aSource.FCustomDuebel;
  FHefOptimiert = aSource.FHefOptimiert;
  fHefNutzerdefiniert = aSource.fHefNutzerdefiniert;
  // The number is taken through SelectedAnchorID, so the copy holds the ID of the catalogue anchor
  // even where the source's own field was not set.
  FSelectedAnchorID = aSource.SelectedAnchorID();
  FSelectedAnchorArticleID = aSource.FSelectedAnchorArticleID;
  FSelectedSrewArticleID = aSource.FSelectedSrewArticleID;
  FSelectedKopfformID = aSource.FSelectedKopfformID;
  // An evaluation that exists already stays as it is.
  if (!FBaustellenTestResult && aSource.FBaustellenTestResult)
    FBaustellenTestResult = aSource.FBaustellenTestResult->Clone();
  FPlausibilityList.Assign(aSource.FPlausibilityList);
  FLastkombinationen.Assign(aSource.FLastkombinationen);
}

// The catalogue anchor, when there is one, takes precedence over the stored number.
int TDuebelResult::SelectedAnchorID() const { return FCustomDuebel ? FCustomDuebel->ID : FSelectedAnchorID; }

double TDuebelResult::MaxAuslastung() const {
  const TLastKombination* kombination = LastKombinationMax();
  const TNachweisList* proofs = kombination ? DecisiveProofs(*kombination) : nullptr;
  return proofs ? proofs->MaxAuslastung() : 0;
}

bool TDuebelResult::HasResult() const {
  if (HasErrorMessage(*this)) return false;
  const TLastKombination* kombination = FLastkombinationen.GetLastKombinationMaxAuslastung();
  const TNachweisList* proofs = kombination ? DecisiveProofs(*kombination) : nullptr;
  // A MaxEta of 0 does not count as a result: proofs must exist in the decisive load case and at
  // least one must show a load.
  return proofs && proofs->MaxEta() > 0;
}

bool TDuebelResult::IsAcceptable() const {
  double eta = 0;
  return !HasErrorMessage(*this) && DecisiveMaxEta(*this, eta) && CompareValue(eta, 100.0) <= 0;
}

// Uses the same cProjectInstanceOptions as FromJson; the two must stay in step for a text to be
// read back.
std::string TDuebelResult::ToJson() const {
  return Object_SaveToJsonString(*this, cProjectInstanceOptions, {pscUncompressed, psoCompact});
}

void TDuebelResult::FromJson(const std::string& aValue) {
  std::string error;
  // The catalogue pointer is not among the stored fields. One that was set before loading stays
  // and goes on deciding SelectedAnchorID, whatever number the text contains.
  if (!Object_LoadFromJsonString(TPersist_Json_Jdo(), aValue, *this, cProjectInstanceOptions, &error))
    throw std::runtime_error("Anchor result: " + error);
}

TDuebelResult* TDuebelResultList::GetBestPossibleResult() const {
  TDuebelResult* best = nullptr;
  // The best product is the one used most fully within the limit: of 60, 95 and 120 it is the one
  // with 95. Starting at -1 lets a product with an eta of 0 qualify.
  double bestEta = -1;
  for (const auto& item : FItems) {
    double eta = 0;
    if (!IsPossible(*item) || !DecisiveMaxEta(*item, eta)) continue;
    if (eta > bestEta) {
      best = item.get();
      bestEta = eta;
    }
  }
  return best;
}

TDuebelResult* TDuebelResultList::GetBestOverloadResult() const {
  TDuebelResult* best = nullptr;
  double bestEta = kInfinity;
  for (const auto& item : FItems) {
    double eta = 0;
    if (HasErrorMessage(*item) || !DecisiveMaxEta(*item, eta) || !(eta > 100)) continue;
    // Here the smallest excess wins, and of equal values the later product, unlike in
    // GetBestPossibleResult: for 130, 110 and 110 it is the third. The "or equal" also allows a
    // product with an infinite eta to be chosen when there is no better one.
    if (eta <= bestEta) {
      best = item.get();
      bestEta = eta;
    }
  }
  return best;
}

TDuebelResult* TDuebelResultList::GetFirstPossibleResult() const {
  // Goes by the order of the list, not by eta, so it can differ from GetBestPossibleResult.
  for (const auto& item : FItems)
    if (IsPossible(*item)) return item.get();
  return nullptr;
}

std::vector<TDuebelResult*> TDuebelResultList::GetAllPossibleResults() const {
  std::vector<TDuebelResult*> result;
  for (const auto& item : FItems)
    if (IsPossible(*item)) result.push_back(item.get());
  return result;
}

TDuebelResult* TDuebelResultList::GetByAnchorId(int aID) const {
  // Returns the first match. Where the list holds several articles of one anchor, only the
  // overload with an article tells them apart.
  for (const auto& item : FItems)
    if (item->SelectedAnchorID() == aID) return item.get();
  return nullptr;
}

TDuebelResult* TDuebelResultList::GetResultForDuebel(const TCustomDuebel* aDuebel) const {
  return aDuebel ? GetByAnchorId(aDuebel->ID) : nullptr;
}

TDuebelResult* TDuebelResultList::GetResultForDuebel(const TCustomDuebel* aDuebel,
                                                     const TDuebelArtikel* aArtikel) const {
  if (!aDuebel || !aArtikel) return nullptr;
  for (const auto& item : FItems)
    if (item->SelectedAnchorID() == aDuebel->ID && item->FSelectedAnchorArticleID == aArtikel->ID) return item.get();
  return nullptr;
}

// ---- the whole result ----

void TResult::Assign(const TResult& aSource) {
  if (&aSource == this) return;
  FDuebelResultList.Assign(aSource.FDuebelResultList);
  FPlausibilityList.Assign(aSource.FPlausibilityList);
}

TDuebelResult* TResult::GetCurrentDuebelResult() const {
  if (FDuebelResultList.FItems.empty()) return nullptr;
  // The order of these steps is the ranking. The final fallback reaches products that both queries
  // refuse, such as those with error messages or without a decisive load case, so a caller must
  // not take the returned product for a usable one.
  if (TDuebelResult* result = FDuebelResultList.GetBestPossibleResult()) return result;
  if (TDuebelResult* result = FDuebelResultList.GetBestOverloadResult()) return result;
  return FDuebelResultList.FItems.front().get();
}

// ---- short names ----

std::string TLoadShortCut::SchortcutAsRTF(const std::string& s) {
  // The work is done in UTF-16 so that a symbol such as γ, two bytes in UTF-8, counts as one
  // character and is not cut apart.
  const std::u16string text = Utf8ToUtf16(s);
  if (text.empty()) return "{\\sub\\dn5 }";
  // The second character is dropped without a look at what it is, so the input must have its
  // separator there. "F_G" leaves "G" as the index; one or two characters leave an empty index.
  const std::u16string rest = text.size() > 2 ? text.substr(2) : std::u16string();
  return Utf16ToUtf8(text.substr(0, 1)) + "{\\sub\\dn5 " + Utf16ToUtf8(rest) + "}";
}

std::string TLoadShortCut::SchortcutShort(const std::string& s) {
  std::u16string text = Utf8ToUtf16(s);
  // Removes the separator, again purely by position: "F_G" becomes "FG", and a single character
  // stays as it is.
  if (text.size() >= 2) text.erase(1, 1);
  return Utf16ToUtf8(text);
}

}  // namespace korvant
