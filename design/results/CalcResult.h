#pragma once
// The result of an anchor calculation: per calculated anchor product its messages, anchorage
// depths and load combinations; per combination its load cases and per load-case result the
// proof records and anchor forces. The queries below pick the decisive combination, load case
// and product; their tie rules decide which proof the engineer sees, so they are kept exact.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CustomUnitsRecords.h"
#include "core/EnumNames.h"
#include "core/EnumSet.h"
#include "design/results/BaustellenTestResult.h"
#include "design/proofs/CustomCalcNachweise.h"
#include "design/model/PersistedValues.h"
#include "design/results/PlausibilityList.h"
#include "design/results/Schnittkraefte.h"
#include "persist/PersistDeclare.h"
#include "persist/xPersTypes.h"

namespace korvant {

class TCustomDuebel;
class TDuebelArtikel;

// The proof list as the result stores it: its records as an item array with their classes.
void KorvantRegisterNachweisListItems(TypeRegistry::TClassBuilder<TNachweisList, void>& c);
KORVANT_PERSIST_CLASS_WITH(CustomCalcNachweise, TNachweisList, void) { KorvantRegisterNachweisListItems(c); }

using TLoadTypes = TSet<DuebelTypes::TLoadType>;

#define KORVANT_TGRENZZUSTANDTYPE(X) X(gzNone) X(gzTragfaehigkeit) X(gzGebrauchKurz) X(gzGebrauchLang)
KORVANT_DEFINE_ENUM(TGrenzZustandType, std::uint8_t, KORVANT_TGRENZZUSTANDTYPE);
KORVANT_PERSIST_ENUM(DuebelTypes, TGrenzZustandType);
using TGrenzZustandTypes = TSet<TGrenzZustandType>;

#define KORVANT_TLOADKIND(X)                                                                                 \
  X(lkNone) X(lkEigengewicht) X(lkZusatzlast) X(lkWind) X(lkSchneeUnter1000) X(lkSchneeUeber1000) X(lkSonstige) \
  X(lkA) X(lkB) X(lkC) X(lkD) X(lkE) X(lkF) X(lkG) X(lkH) X(lkBlumenkastenlast) X(lkAuflehnlast)                \
  X(lkHolmachslastPositiv) X(lkHolmachslastNegativ) X(lkHorizontaleNutzlastNachAussen)                          \
  X(lkHorizontaleNutzlastNachInnen) X(lkWinddruckD) X(lkWindsogE) X(lkWindsogAB)                               \
  X(lkWinddruckDWindsogEPositive) X(lkWinddruckDWindsogENegative)
KORVANT_DEFINE_ENUM(TLoadKind, std::uint8_t, KORVANT_TLOADKIND);
KORVANT_PERSIST_ENUM(DuebelTypes, TLoadKind);

#define KORVANT_TLASTFALLITEMTYPE(X) \
  X(litNone) X(litN) X(litN_sus) X(litVy) X(litVz) X(litMx) X(litMy) X(litMy_sus) X(litMz) X(litMz_sus)
KORVANT_DEFINE_ENUM(TLastfallItemType, std::uint8_t, KORVANT_TLASTFALLITEMTYPE);

// Loads of one load case: kN and kNm in the axes of the anchor plate.
class TCustomLastfalLoad {
 public:
  virtual ~TCustomLastfalLoad() = default;
  void Assign(const TCustomLastfalLoad& aSource);
  bool HasShear() const;
  bool HasTension() const;
  double Value(TLastfallItemType aType) const;

  double FN = 0, FN_sus = 0, FVz = 0, FVy = 0, FMx = 0, FMy = 0, FMy_sus = 0, FMz = 0, FMz_sus = 0;
};
KORVANT_PERSIST_CLASS(CalcResult, TCustomLastfalLoad, void, FN, FN_sus, FVz, FVy, FMx, FMy, FMy_sus, FMz, FMz_sus);

// One load case of a combination with its factors.
class TLastfallItem : public TCustomLastfalLoad {
 public:
  void Assign(const TLastfallItem& aSource);
  // The selected load times γ and the three ψ (the flags only govern the texts).
  double CalcLoad(TLastfallItemType aType) const;
  std::string GammaAsString(bool aAsRTFString) const;
  std::string LoadAliasAsFormulaStringDefault(bool aAsRTFString) const;
  std::string LoadAliasAsValueString(bool aAsRTFString) const;

  double FGamma = 1.0;
  TLoadKind FLoadKind = TLoadKind::lkNone;
  DuebelTypes::TLoadType FLoadType = DuebelTypes::TLoadType::ltNormal;
  double FPsi0 = 1.0, FPsi1 = 1.0, FPsi2 = 1.0;
  bool FHasPsi0 = false, FHasPsi1 = false, FHasPsi2 = false;
  bool FHasGamma = false;
  int FLF = 0;  // load-case number
};
KORVANT_PERSIST_CLASS(CalcResult, TLastfallItem, TCustomLastfalLoad, FGamma, FLoadKind, FLoadType, FPsi0, FPsi1,
                      FPsi2, FHasPsi0, FHasPsi1, FHasPsi2, FHasGamma, FLF);

// An owning list of its item class, stored as an item array.
template <class T>
class TResultObjectList {
 public:
  TResultObjectList() = default;
  virtual ~TResultObjectList() = default;
  TResultObjectList(const TResultObjectList&) = delete;
  TResultObjectList& operator=(const TResultObjectList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  T& operator[](int aIndex) const { return *FItems.at(static_cast<std::size_t>(aIndex)); }
  T* NewItem() {
    FItems.push_back(std::make_unique<T>());
    return FItems.back().get();
  }
  void Assign(const TResultObjectList& aSource) {
    if (&aSource == this) return;
    FItems.clear();
    for (const auto& item : aSource.FItems) NewItem()->Assign(*item);
  }

  std::vector<std::unique_ptr<T>> FItems;
};

class TLastfallItemList : public TResultObjectList<TLastfallItem> {
 public:
  bool HasShear() const;
  bool HasTension() const;
};
KORVANT_PERSIST_CLASS_WITH(CalcResult, TLastfallItemList, void) {
  c.template ObjectList<TLastfallItem>(static_cast<std::vector<std::unique_ptr<TLastfallItem>> TLastfallItemList::*>(
      &TLastfallItemList::FItems));
  c.TypeAttr(PersistObjectList({.ClearBeforeLoad = true, .Compact = false}));
}

// The result of one load case.
class TLastfallResult {
 public:
  virtual ~TLastfallResult() = default;
  void Assign(const TLastfallResult& aSource);
  TSchnittkraefte* SchnittkraefteDefault() const { return FSchnittkraftList.GetDefaultSchnittkraft(); }
  // Each fills the non-owning aTarget with the proofs of one type, in order.
  void GetNachweiseTension(TNachweisList& aTarget) const { GetNachweiseOfType(TNachweisType::nwtTension, aTarget); }
  void GetNachweiseShear(TNachweisList& aTarget) const { GetNachweiseOfType(TNachweisType::nwtShear, aTarget); }
  void GetNachweiseInteraktion(TNachweisList& aTarget) const {
    GetNachweiseOfType(TNachweisType::nwtInteraktion, aTarget);
  }
  void GetNachweiseVerschiebung(TNachweisList& aTarget) const {
    GetNachweiseOfType(TNachweisType::nwtVerschiebung, aTarget);
  }
  void GetNachweiseSchraegzug(TNachweisList& aTarget) const {
    GetNachweiseOfType(TNachweisType::nwtTensionShear, aTarget);
  }
  void GetNachweiseMehrfachbefestigung(TNachweisList& aTarget) const {
    GetNachweiseOfType(TNachweisType::nwtMultipleFastenings, aTarget);
  }
  // The displacement record of that period with the largest displacement (the first of equals).
  TCustomNachweisVerschiebungen* GetNachweisMaxVerschiebungKurz() const { return MaxVerschiebung(TPeriodType::ptShort); }
  TCustomNachweisVerschiebungen* GetNachweisMaxVerschiebungLang() const { return MaxVerschiebung(TPeriodType::ptLong); }

  TSchnittkraftList FSchnittkraftList;
  TNachweisList FNachweise;
  TNachweisList FBetonkantenNachweise;  // ordered by the eta comparer where it is sorted
  int FKombinationsindex = 0;

 private:
  void GetNachweiseOfType(TNachweisType aType, TNachweisList& aTarget) const;
  TCustomNachweisVerschiebungen* MaxVerschiebung(TPeriodType aPeriod) const;
};
KORVANT_PERSIST_CLASS(CalcResult, TLastfallResult, void, FSchnittkraftList, FNachweise, FBetonkantenNachweise,
                      FKombinationsindex);

class TLastfallResultList : public TResultObjectList<TLastfallResult> {
 public:
  // The result with the largest MaxEta; the first of equal maxima; nullptr only when empty.
  TLastfallResult* GetLastfallResultMaxEta() const;
  bool HasShearHorizontal() const;
  bool HasShearVertikal() const;
};
KORVANT_PERSIST_CLASS_WITH(CalcResult, TLastfallResultList, void) {
  c.template ObjectList<TLastfallResult>(static_cast<std::vector<std::unique_ptr<TLastfallResult>> TLastfallResultList::*>(
      &TLastfallResultList::FItems));
  c.TypeAttr(PersistObjectList({.ClearBeforeLoad = true, .Compact = false}));
}

// A load combination.
class TLastKombination {
 public:
  TLastKombination() { FLastfallResultList.NewItem(); }
  virtual ~TLastKombination() = default;
  void Assign(const TLastKombination& aSource);
  TLastfallResult* LastfallResult() const { return FLastfallResultList.GetLastfallResultMaxEta(); }
  bool IsLoadTypeNormal() const;
  double CalcLoad(TLastfallItemType aType) const;
  // Appends a load case; its sustained parts equal N, My and Mz.
  void Init(double aN, double aVy, double aVz, double aMx, double aMy, double aMz, TLoadKind aLoadKind,
            DuebelTypes::TLoadType aLoadType, int aLF, double agamma, bool aHasGamma, double aPsi0, bool aHasPsi0, double aPsi1,
            bool aHasPsi1, double aPsi2, bool aHasPsi2);

  // "E_d = " and the terms of the load cases (RTF form with aAsRTFString).
  std::string AsFormulaStringDefault(bool aAsRTFString) const;
  std::string AsValueString(bool aAsRTFString) const;
  std::string AsValueStringDefault(bool aAsRTFString) const;
  std::string AsFormulaString(bool aAsRTFString) const;

  TLastfallResultList FLastfallResultList;
  TLastfallItemList FLastfallItemList;
  DuebelTypes::TLoadType FLoadType = DuebelTypes::TLoadType::ltNormal;
  TGrenzZustandType FGrenzZustand = TGrenzZustandType::gzNone;
  int FLastkombinationsnummer = 0;
  bool FLastanteilKleiner20Prozent = false;

 private:
  enum class TTermText { FormulaDefault, Value, ValueDefault, Formula };
  std::string Text(TTermText aText, bool aAsRTFString) const;
  std::string Term(const TLastfallItem& aItem, TTermText aText, bool aAsRTFString) const;
};
KORVANT_PERSIST_CLASS(CalcResult, TLastKombination, void, FLastfallResultList, FLastfallItemList, FLoadType,
                      FGrenzZustand, FLastkombinationsnummer, FLastanteilKleiner20Prozent);

class TLastKombinationList : public TResultObjectList<TLastKombination> {
 public:
  TLastKombination* NewLastkombination() { return NewItem(); }
  // Largest utilisation with -1 as infinity; ties: more executed proofs, then the earlier.
  TLastKombination* GetLastKombinationMaxEta() const;
  TLastKombination* GetLastKombinationMaxAuslastung() const;
  // Among the combinations of these load types, from (0, no proofs): plain MaxEta resp. MaxAuslastung.
  TLastKombination* GetLastKombinationMaxEta(TLoadTypes aLoadTypes) const;
  TLastKombination* GetLastKombinationMaxAuslastung(TLoadTypes aLoadTypes) const;
  TLastKombination* GetLastKombinationMinEta() const;
  TLastKombination* GetLastkombinationMaxVerschiebung(TGrenzZustandType aGrenzZustand) const;
  // The combinations of these limit states; the list refers to them and owns none.
  std::vector<TLastKombination*> GetByGrenzzustand(TGrenzZustandTypes aGrenzZustaende) const;
  double GetMaxNsdg() const;
  double GetMaxNsdh() const;
  bool HasShear() const;
  bool HasTension() const;
  bool HasShearHorizontal() const;
  bool HasShearVertikal() const;
  // Keeps only the combinations the queries above pick (at most five), in their order.
  void Minimize();
};
KORVANT_PERSIST_CLASS_WITH(CalcResult, TLastKombinationList, void) {
  c.template ObjectList<TLastKombination>(static_cast<std::vector<std::unique_ptr<TLastKombination>> TLastKombinationList::*>(
      &TLastKombinationList::FItems));
  c.TypeAttr(PersistObjectList({.ClearBeforeLoad = true, .Compact = false}));
}

// The result of one anchor product.
class TDuebelResult {
 public:
  TDuebelResult() = default;
  virtual ~TDuebelResult() = default;
  TDuebelResult(const TDuebelResult&) = delete;
  TDuebelResult& operator=(const TDuebelResult&) = delete;

  void Assign(const TDuebelResult& aSource);
  int SelectedAnchorID() const;
  TLastKombination* LastKombinationMax() const { return FLastkombinationen.GetLastKombinationMaxEta(); }
  double MaxAuslastung() const;
  bool HasResult() const;
  bool IsAcceptable() const;
  std::string ToJson() const;
  // Loads this result from such a text; throws std::runtime_error for a text that is no object.
  void FromJson(const std::string& aValue);

  TLastKombinationList FLastkombinationen;
  TCustomDuebel* FCustomDuebel = nullptr;  // the catalogue anchor; not owned, not stored
  int FSelectedAnchorID = 0;
  int FSelectedAnchorArticleID = 0;
  int FSelectedSrewArticleID = 0;
  int FSelectedKopfformID = 0;
  TDuebelPlausibilityList FPlausibilityList;
  TLengthRecord FHefOptimiert = TLengthRecord(0, TLengthUnit::lu_mm);
  TLengthRecord fHefNutzerdefiniert = TLengthRecord(0, TLengthUnit::lu_mm);
  std::unique_ptr<TCustomBaustellenTestResult> FBaustellenTestResult;
};
KORVANT_PERSIST_CLASS(CalcResult, TDuebelResult, void, FLastkombinationen, FSelectedAnchorID, FSelectedAnchorArticleID,
                      FSelectedSrewArticleID, FSelectedKopfformID, FPlausibilityList, FHefOptimiert,
                      fHefNutzerdefiniert, FBaustellenTestResult);

class TDuebelResultList : public TResultObjectList<TDuebelResult> {
 public:
  bool IsResult() const { return !FItems.empty(); }
  TDuebelResult* GetBestPossibleResult() const;
  TDuebelResult* GetBestOverloadResult() const;
  TDuebelResult* GetFirstPossibleResult() const;
  std::vector<TDuebelResult*> GetAllPossibleResults() const;
  TDuebelResult* GetByAnchorId(int aID) const;
  TDuebelResult* GetResultForDuebel(int aID) const { return GetByAnchorId(aID); }
  TDuebelResult* GetResultForDuebel(const TCustomDuebel* aDuebel) const;
  TDuebelResult* GetResultForDuebel(const TCustomDuebel* aDuebel, const TDuebelArtikel* aArtikel) const;
};
KORVANT_PERSIST_CLASS_WITH(CalcResult, TDuebelResultList, void) {
  c.template ObjectList<TDuebelResult>(static_cast<std::vector<std::unique_ptr<TDuebelResult>> TDuebelResultList::*>(
      &TDuebelResultList::FItems));
  c.TypeAttr(PersistObjectList({.ClearBeforeLoad = true, .Compact = false}));
}

// The result of a whole anchor calculation.
class TResult {
 public:
  virtual ~TResult() = default;
  void Assign(const TResult& aSource);
  TDuebelResult* NewDuebelResult() { return FDuebelResultList.NewItem(); }
  // The best possible product, else the least overloaded, else the first; nullptr when empty.
  TDuebelResult* GetCurrentDuebelResult() const;

  TDuebelResultList FDuebelResultList;
  TDuebelPlausibilityList FPlausibilityList;  // messages of the whole calculation
};

// Short names with an underscore ("F_G") in their RTF and short forms.
class TLoadShortCut {
 public:
  TLoadShortCut() = delete;
  static std::string SchortcutAsRTF(const std::string& s);
  static std::string SchortcutShort(const std::string& s);
};

}  // namespace korvant
