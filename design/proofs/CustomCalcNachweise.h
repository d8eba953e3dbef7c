#pragma once
// The proof records of the anchor design: every proof (steel, pull-out, cone, splitting,
// pry-out, edge, interaction, displacement, in each of its load types) is one record derived
// from TCustomNachweis; a load case keeps them in TNachweisList and the result views read them
// through its queries. Each record class declares itself once to the persistence; that one
// declaration is also the class registry of the records (qualified name, ancestors, factory)
// and the field list that Assign and Clone copy, so copies cannot drift from what is stored.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumNames.h"
#include "core/EnumSet.h"
#include "core/FormatText.h"
#include "core/UnitTables.h"
#include "design/proofs/NachweisKind.h"
#include "design/proofs/ProofReportResult.h"
#include "persist/PersistDeclare.h"

namespace korvant {

#define KORVANT_TNACHWEISTYPE(X)                                                                   \
  X(nwtNone) X(nwtTension) X(nwtShear) X(nwtInteraktion) X(nwtVerschiebung) X(nwtTensionShear) \
  X(nwtMultipleFastenings) X(nwtAnkerplattendicke) X(nwtSpaltzugbewehrung)
KORVANT_DEFINE_ENUM(TNachweisType, std::uint8_t, KORVANT_TNACHWEISTYPE);
KORVANT_PERSIST_ENUM(CustomCalcNachweise, TNachweisType);

#define KORVANT_TFAILUREKIND(X) X(fkNone) X(fkSteel) X(fkConcrete) X(fkReinforcement) X(fkTimber)
KORVANT_DEFINE_ENUM(TFailureKind, std::uint8_t, KORVANT_TFAILUREKIND);
KORVANT_PERSIST_ENUM(CustomCalcNachweise, TFailureKind);
using TFailureKindSet = TSet<TFailureKind>;

#define KORVANT_TREPORTFORMAT(X) X(rfDefault) X(rfTR054)
KORVANT_DEFINE_ENUM(TReportFormat, std::uint8_t, KORVANT_TREPORTFORMAT);
KORVANT_PERSIST_ENUM(CustomCalcNachweise, TReportFormat);

#define KORVANT_TPERIODTYPE(X) X(ptLong) X(ptShort)
KORVANT_DEFINE_ENUM(TPeriodType, std::uint8_t, KORVANT_TPERIODTYPE);
KORVANT_PERSIST_ENUM(CustomCalcNachweise, TPeriodType);

// The load type of a proof. The input model has a TLoadType of its own (the value type of a
// load), so this one lives in the namespace of its unit and is stored as "DuebelTypes.TLoadType".
namespace DuebelTypes {
#define KORVANT_TPROOFLOADTYPE(X) X(ltNormal) X(ltStaendig) X(ltVeraenderlich) X(ltFire) X(ltSeismic) X(ltDynamic)
KORVANT_DEFINE_ENUM(TLoadType, std::uint8_t, KORVANT_TPROOFLOADTYPE);
KORVANT_PERSIST_ENUM(DuebelTypes, TLoadType);
}  // namespace DuebelTypes

class TClassType;
class TCustomNachweisBetonkantenbruch;

// The base of every proof record.
class TCustomNachweis {
 public:
  TCustomNachweis() = default;
  virtual ~TCustomNachweis() = default;
  TCustomNachweis(const TCustomNachweis&) = delete;
  TCustomNachweis& operator=(const TCustomNachweis&) = delete;

  // Rebuilds the report lines: creates the list on first use, clears it otherwise. Overrides
  // call this first and then add their lines.
  virtual void UpdateReport(TReportFormat aReportFormat);
  // The short utilisation symbol ("β_N,s"); empty in the base.
  virtual std::string ShortName() const { return {}; }
  // Copies every declared field of the class the two records share (for the decisive copy,
  // the same class); never the report lines. Classes that own records override it, call this
  // first and then copy what they own.
  virtual void Assign(const TCustomNachweis& Source);

  bool IsFire() const { return FLoadType == DuebelTypes::TLoadType::ltFire; }
  bool IsSeismic() const { return FLoadType == DuebelTypes::TLoadType::ltSeismic; }
  bool IsDynamic() const { return FLoadType == DuebelTypes::TLoadType::ltDynamic; }
  // The capacity is greater than 0 by more than the comparison tolerance.
  bool HasCapacity() const;

  // Whether this record's class or one of its ancestors has the qualified name of aClass
  // ("Unit.TClass", compared case-sensitively): names, not class identities.
  bool IsClass(const TClassType& aClass) const;
  template <class T>
  bool IsClass() const;

  // The registered description of this record's own class; an unregistered class is a
  // programming error.
  const TClassType& ClassType() const;
  // A new record of this record's own class, filled by Assign.
  std::unique_ptr<TCustomNachweis> Clone() const;
  // A new record of the class aClass describes (which must derive from TCustomNachweis).
  static std::unique_ptr<TCustomNachweis> CreateByClass(const TClassType& aClass);
  // The class registry of the records: every registered proof record class (this one and its
  // descendants) in registration order, and a proof record class by its qualified name
  // ("Unit.TClass"; nullptr when there is none or it is no proof record class).
  static std::vector<const TClassType*> RegisteredClasses();
  static const TClassType* FindClass(std::string_view aQualifiedName);

  // "%v" (any case) becomes "%.2f", then the values are formatted with the process settings.
  static std::string ValueStr(const std::string& FormatStr, std::initializer_list<TFormatArg> Values);
  // Each value, shown in the display unit of its quantity, fills the next "%v" (any case);
  // values beyond the placeholders are dropped, placeholders beyond the values stay.
  static std::string ValueStr(const std::string& FormatStr, const std::vector<double>& Values,
                              const std::vector<TFormatUnit>& Units,
                              const std::vector<int>& AdditionalDecimalPlaces = {});

  const TProofReportResult* ReportResult() const { return FReportResult.get(); }

  double FEta = 0;  // utilisation in percent; negative (-1) when the proof was impossible
  bool FNachweisGefuehrt = false;
  TNachweisType FNachweisType = TNachweisType::nwtNone;
  TNachweisKind FNachweisKind = TNachweisKind::nkNone;
  std::unique_ptr<TProofReportResult> FReportResult;  // built on demand, never copied or stored
  double FLoad = 0;      // governing action, kN
  double FCapacity = 0;  // design resistance, kN
  TFailureKind FFailureKind = TFailureKind::fkNone;
  DuebelTypes::TLoadType FLoadType = DuebelTypes::TLoadType::ltNormal;
};
KORVANT_PERSIST_CLASS(CustomCalcNachweise, TCustomNachweis, void, FEta, FNachweisGefuehrt, FNachweisType,
                      FNachweisKind, FLoad, FCapacity, FFailureKind, FLoadType);

template <class T>
bool TCustomNachweis::IsClass() const {
  return IsClass(*TypeOf<T>().AsClass());
}

// The base of the displacement proofs: the resulting displacement and its period.
class TCustomNachweisVerschiebungen : public TCustomNachweis {
 public:
  virtual TPeriodType GetPeriodType() const = 0;

  double FVerschiebungNV = 0;  // resulting displacement δ_NV, mm
};
KORVANT_PERSIST_CLASS(CustomCalcNachweise, TCustomNachweisVerschiebungen, TCustomNachweis, FVerschiebungNV);

// A list of proof records. A result list owns its records; a list made with aOwnsObjects false
// only refers to records owned elsewhere (the selections the queries fill).
class TNachweisList {
 public:
  explicit TNachweisList(bool aOwnsObjects = true) : FOwnsObjects(aOwnsObjects) {}
  ~TNachweisList() { Clear(); }
  TNachweisList(const TNachweisList&) = delete;
  TNachweisList& operator=(const TNachweisList&) = delete;

  bool OwnsObjects() const { return FOwnsObjects; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TCustomNachweis* operator[](int aIndex) const;
  const std::vector<TCustomNachweis*>& Items() const { return FItems; }
  void Clear();
  // Appends a record; an owning list takes it over.
  void Add(std::unique_ptr<TCustomNachweis> aNachweis);
  void Add(TCustomNachweis* aNachweis);  // non-owning lists only
  // Inserts a record of an owning list at aIndex (0: first).
  void Insert(int aIndex, std::unique_ptr<TCustomNachweis> aNachweis);
  // Takes the record out of the list, freeing it when the list owns it; a record that is not
  // in the list is left alone.
  void Remove(TCustomNachweis* aNachweis);
  // A new record of the class aClass describes, appended and returned.
  TCustomNachweis* AddNew(const TClassType& aCustomNachweisClass);
  template <class T>
  T* AddNew() {
    return static_cast<T*>(AddNew(*TypeOf<T>().AsClass()));
  }
  // Clears this (owning) list and appends a clone of every record of aSource, in order.
  void Assign(const TNachweisList& aSource);
  // Sorts with a three-way comparer that need not be a strict weak ordering; equal records
  // keep their order.
  template <class C>
  void Sort(const C& aComparer) {
    SortItems([&](const TCustomNachweis* l, const TCustomNachweis* r) { return aComparer.Compare(l, r); });
  }

  // The largest eta among the performed records of one type (0 and nil when none is > 0;
  // the first of equal values).
  double betaN(TCustomNachweis** aNachweis = nullptr) const;
  double betaV(TCustomNachweis** aNachweis = nullptr) const;
  double betaTensionShear(TCustomNachweis** aNachweis = nullptr) const;
  double betaMultipleFastening(TCustomNachweis** aNachweis = nullptr) const;
  double betaNV() const;

  // The first record of that kind / type, performed or not.
  TCustomNachweis* GetNachweis(TNachweisKind aNachweisKind) const;
  TCustomNachweis* GetNachweis(TNachweisType aNachweisType) const;
  TCustomNachweis* GetNachweisMaxEta(TNachweisType aNachweisType, TFailureKindSet aFailureKindSet) const;
  TCustomNachweis* GetNachweisByFailureKind(TNachweisType aNachweistype, TFailureKind aFailureKind) const;
  int GetNachweisGefuehrtCount() const;
  TCustomNachweis* GetNachweisByClass(const TClassType& aNachweisClass) const;
  template <class T>
  T* GetNachweisByClass() const {
    return dynamic_cast<T*>(GetNachweisByClass(*TypeOf<T>().AsClass()));
  }
  // Fills the non-owning aList with the records of class aClass or its descendants.
  void GetNachweiseOfClass(const TClassType& aClass, TNachweisList& aList) const;
  // The concrete edge records, in list order, into the non-owning aList or as an array; they
  // stay owned by this list.
  void GetNachweiseBetonkantenbruch(TNachweisList& aList) const;
  std::vector<TCustomNachweisBetonkantenbruch*> GetNachweiseBetonkantenbruch() const;

  double MaxEta() const;
  double MaxAuslastung() const;
  double MinEta() const;
  double MaxVerschiebung() const;
  bool NachweisNichtMoeglich() const;
  void UpdateReport(TReportFormat aReportFormat);

 private:
  template <class F>
  void SortItems(F compare);
  double LargestEta(TNachweisType aType, TCustomNachweis** aNachweis) const;

  bool FOwnsObjects;
  std::vector<TCustomNachweis*> FItems;
};

// Orders records by tolerant comparison of their utilisation: smallest first.
class TNachweisComparer {
 public:
  int Compare(const TCustomNachweis* Left, const TCustomNachweis* Right) const;
};

// Orders displacement records by their resulting displacement.
class TNachweisVerschiebungComparer {
 public:
  int Compare(const TCustomNachweis* Left, const TCustomNachweis* Right) const;
};

}  // namespace korvant

#include "core/MergeSort.h"

namespace korvant {
template <class F>
void TNachweisList::SortItems(F compare) {
  StableMergeSort(FItems, compare);
}
}  // namespace korvant
