/*
 * Arranges the pry-out records in two parallel branches below one base, for a single anchor and
 * for the group, each with fire, seismic, dynamic and EN 1992-4 variants and leaves that set
 * FNachweisKind. A cone is made in the base constructor, and a constructor further down may
 * replace it with a more specific one. Afterwards Betonausbruch() hands out the cone, typed
 * according to the class through which it is called, and Assign copies into it without exchanging
 * it. The branches share only the base and KORVANT_PRYOUT_CONE, so a change to one variant does
 * not reach its counterpart.
 */
#pragma once
// Pry-out proof records of one anchor and of the anchor group. Every pry-out record owns the
// concrete cone record on which its resistance is built; the class of that record follows the
// variant (fire, fatigue, EN 1992-4 static and seismic).

#include <memory>
#include <string>

#include "design/model/InvalidCast.h"
#include "design/proofs/NachweisClassesConcrete.h"

namespace korvant {

// FBetonausbruch is a std::unique_ptr, so it cannot be copied member by member like the doubles
// beside it; Assign therefore handles the cone in a step of its own.
#define KORVANT_FIELDS_TCustomNachweisPryout(X)                                                           \
  X(double, FVrkcp) X(double, FGammaMcp) X(std::unique_ptr<TCustomNachweisBetonausbruch>, FBetonausbruch) \
  X(double, Fk)
class TCustomNachweisPryout : public TCustomNachweis {
 public:
  // The factory call resolves to this class's own version here, so every pry-out record starts
  // with a plain TCustomNachweisBetonausbruch. From this point on a cone exists, which Assign
  // asserts.
  TCustomNachweisPryout() {
    FFailureKind = TFailureKind::fkConcrete;
    FNachweisType = TNachweisType::nwtShear;
    FBetonausbruch = CreateBetonausbruch();
  }
  ~TCustomNachweisPryout() override;
  // Creates the owned cone record. C++ calls the override of the class under construction, so
  // every class that overrides this creates its cone again in its own constructor: the most
  // derived override decides the cone's class.
  virtual std::unique_ptr<TCustomNachweisBetonausbruch> CreateBetonausbruch() const;
  // Copies the values and the source's cone values into this record's own cone record; the two
  // records never share one.
  void Assign(const TCustomNachweis& Source) override;
  // Ownership stays with the record, so the pointer must not be deleted or kept longer than the
  // record. It survives Assign, which writes into the existing cone. The function is not virtual:
  // through a base pointer this version is called and gives the base type, even if a subclass
  // hides it with a typed one.
  TCustomNachweisBetonausbruch* Betonausbruch() const { return FBetonausbruch.get(); }
  // k_8 of the pry-out resistance V_Rk,cp = k_8 · N_Rk,c.
  double k8() const { return Fk; }
  // Writes the same Fk that k8() reads; the factor has no other storage here.
  void Setk8(double aValue) { Fk = aValue; }

 protected:
  // The owned cone record as the class a subclass creates; EInvalidCast when it is another.
  template <class T>
  T* BetonausbruchAs() const;

 public:

  KORVANT_PROOF_FIELDS(TCustomNachweisPryout)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisPryout, TCustomNachweis);

// ---- pry-out of one anchor ----

#define KORVANT_FIELDS_TCustomNachweisPryoutDuebel(X) X(int, FDuebelNummer) X(double, FVsdh)
// Identifies its anchor by the integer FDuebelNummer, where the group branch keeps a string,
// FMassgebendeDuebel.
class TCustomNachweisPryoutDuebel : public TCustomNachweisPryout {
 public:
  TCustomNachweisPryoutDuebel() {
    FNachweisType = TNachweisType::nwtShear;
  }
  // The group branch returns the same symbol, so the short name does not say whether one anchor or
  // the group was checked.
  std::string ShortName() const override { return "β_V,cp"; }

  KORVANT_PROOF_FIELDS(TCustomNachweisPryoutDuebel)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisPryoutDuebel, TCustomNachweisPryout);

// Inside a pry-out record that owns a cone record of its own class: the factory slot's override
// and the typed accessor. The constructor still creates the cone again (see CreateBetonausbruch).
#define KORVANT_PRYOUT_CONE(TCone)                                                  \
  std::unique_ptr<TCustomNachweisBetonausbruch> CreateBetonausbruch() const override { \
    return std::make_unique<TCone>();                                               \
  }                                                                                 \
  TCone* Betonausbruch() const { return BetonausbruchAs<TCone>(); }

#define KORVANT_FIELDS_TCustomNachweisPryoutDuebelFire(X) X(bool, FfwtR120)
// Example of the cone exchange: the base constructor makes a plain cone, then this constructor
// replaces it with a TCustomNachweisBetonausbruchFire. The Mech leaf below does not override the
// factory and so keeps the fire cone.
class TCustomNachweisPryoutDuebelFire : public TCustomNachweisPryoutDuebel {
 public:
  TCustomNachweisPryoutDuebelFire() {
    FNachweisType = TNachweisType::nwtShear;
    FLoadType = DuebelTypes::TLoadType::ltFire;
    // The move assignment destroys the plain cone made by the base constructor. Without this line
    // the plain cone would stay, and the typed Betonausbruch() would raise EInvalidCast when
    // called.
    FBetonausbruch = CreateBetonausbruch();
  }
  // Defines the override that the constructor above calls, and hides the base accessor with one
  // returning TCustomNachweisBetonausbruchFire. Factory and accessor take their class from the
  // same argument, so they cannot disagree.
  KORVANT_PRYOUT_CONE(TCustomNachweisBetonausbruchFire)

  KORVANT_PROOF_FIELDS(TCustomNachweisPryoutDuebelFire)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisPryoutDuebelFire, TCustomNachweisPryoutDuebel);

#define KORVANT_FIELDS_TCustomNachweisPryoutDuebelSeismic(X)                                             \
  X(double, FAlphaGap) X(double, FDeltaVReq) X(double, FDeltaVSeis) X(double, FAlphaSeis) X(bool, FIsC2)
// Neither overrides the factory nor renews the cone, so a record of exactly this class keeps the
// plain cone; the EN 1992-4 class below it brings the specific one.
class TCustomNachweisPryoutDuebelSeismic : public TCustomNachweisPryoutDuebel {
 public:
  TCustomNachweisPryoutDuebelSeismic() {
    FLoadType = DuebelTypes::TLoadType::ltSeismic;
  }

  KORVANT_PROOF_FIELDS(TCustomNachweisPryoutDuebelSeismic)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisPryoutDuebelSeismic, TCustomNachweisPryoutDuebel);

// Brings its own cone class but no fields. The additional dynamic values are listed in the EN
// 1992-4 leaf.
class TCustomNachweisPryoutDuebelDynamic : public TCustomNachweisPryoutDuebel {
 public:
  TCustomNachweisPryoutDuebelDynamic() {
    FNachweisType = TNachweisType::nwtShear;
    FLoadType = DuebelTypes::TLoadType::ltDynamic;
    FBetonausbruch = CreateBetonausbruch();
  }
  KORVANT_PRYOUT_CONE(TCustomNachweisBetonausbruchDynamic)
};
KORVANT_PERSIST_CLASS(CalcNachweiseEC, TCustomNachweisPryoutDuebelDynamic, TCustomNachweisPryoutDuebel);

#define KORVANT_FIELDS_TCustomNachweisPryoutDuebelEN1992_4(X)          \
  X(double, FGammaVInst) X(double, FGammaC) X(bool, FIsCalcedGammaMcp)
// Sets no load type; what distinguishes it from its base is the cone class and the three listed
// fields.
class TCustomNachweisPryoutDuebelEN1992_4 : public TCustomNachweisPryoutDuebel {
 public:
  TCustomNachweisPryoutDuebelEN1992_4() {
    FBetonausbruch = CreateBetonausbruch();
  }
  KORVANT_PRYOUT_CONE(TCustomNachweisBetonausbruchEN1992_4)

  KORVANT_PROOF_FIELDS(TCustomNachweisPryoutDuebelEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisPryoutDuebelEN1992_4, TCustomNachweisPryoutDuebel);

#define KORVANT_FIELDS_TCustomNachweisPryoutDuebelSeismicEN1992_4(X)                                           \
  X(double, FGammaInst) X(double, FGammaC) X(bool, FIsCalcedGammaMcp) X(double, FVrkcpeq) X(double, FVrkcpred)
// Inherits ltSeismic and the seismic values, not the static EN 1992-4 class, which is why the
// partial factor fields are listed again. The first is named FGammaInst here but FGammaVInst in
// the static class.
class TCustomNachweisPryoutDuebelSeismicEN1992_4 : public TCustomNachweisPryoutDuebelSeismic {
 public:
  TCustomNachweisPryoutDuebelSeismicEN1992_4() {
    FBetonausbruch = CreateBetonausbruch();
  }
  // Uses the same cone class as the static EN 1992-4 record; the seismic part of the proof is held
  // in the pry-out record itself.
  KORVANT_PRYOUT_CONE(TCustomNachweisBetonausbruchEN1992_4)

  KORVANT_PROOF_FIELDS(TCustomNachweisPryoutDuebelSeismicEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisPryoutDuebelSeismicEN1992_4, TCustomNachweisPryoutDuebelSeismic);

// Only the kind and the report are added. The cone was already exchanged in the base constructor
// and needs no further call here.
class TNachweisPryoutDuebelEN1992_4_Mech : public TCustomNachweisPryoutDuebelEN1992_4 {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisPryoutDuebelEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkPryoutDuebelEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisPryoutDuebelEN1992_4_Mech, TCustomNachweisPryoutDuebelEN1992_4);

#define KORVANT_FIELDS_TNachweisPryoutDuebelFireEN1992_4_Mech(X) X(double, FPsiMn)
class TNachweisPryoutDuebelFireEN1992_4_Mech : public TCustomNachweisPryoutDuebelFire {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisPryoutDuebelFireEN1992_4_Mech() {
    // This enumerator has no _Mech at its end, unlike those of the static, seismic and dynamic
    // leaves, so it cannot be derived from the class name.
    FNachweisKind = TNachweisKind::nkPryoutDuebelFireEN1992_4;
  }

  KORVANT_PROOF_FIELDS(TNachweisPryoutDuebelFireEN1992_4_Mech)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TNachweisPryoutDuebelFireEN1992_4_Mech, TCustomNachweisPryoutDuebelFire);

class TNachweisPryoutDuebelSeismicEN1992_4_Mech : public TCustomNachweisPryoutDuebelSeismicEN1992_4 {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisPryoutDuebelSeismicEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkPryoutDuebelSeismicEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisPryoutDuebelSeismicEN1992_4_Mech, TCustomNachweisPryoutDuebelSeismicEN1992_4);

#define KORVANT_FIELDS_TNachweisPryoutDuebelDynamicEN1992_4_Mech(X)                                           \
  X(double, FPsiMn) X(double, FFactorVrkcp) X(double, FDeltaVrkcp) X(double, FDeltaVek) X(double, FGammaFfat)
// Derives straight from the dynamic variant and therefore owns a
// TCustomNachweisBetonausbruchDynamic. With no EN 1992-4 class between, the fields of
// TCustomNachweisPryoutDuebelEN1992_4 are not available here.
class TNachweisPryoutDuebelDynamicEN1992_4_Mech : public TCustomNachweisPryoutDuebelDynamic {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisPryoutDuebelDynamicEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkPryoutDuebelDynamicEN1992_4_Mech;
  }

  KORVANT_PROOF_FIELDS(TNachweisPryoutDuebelDynamicEN1992_4_Mech)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TNachweisPryoutDuebelDynamicEN1992_4_Mech, TCustomNachweisPryoutDuebelDynamic);

// ---- pry-out of the anchor group ----

#define KORVANT_FIELDS_TCustomNachweisPryoutGruppe(X)                \
  X(double, FeV) X(double, FVsdg) X(std::string, FMassgebendeDuebel)
// Has no constructor of its own: fkConcrete, nwtShear and the plain cone all come from
// TCustomNachweisPryout.
class TCustomNachweisPryoutGruppe : public TCustomNachweisPryout {
 public:
  std::string ShortName() const override { return "β_V,cp"; }

  KORVANT_PROOF_FIELDS(TCustomNachweisPryoutGruppe)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisPryoutGruppe, TCustomNachweisPryout);

#define KORVANT_FIELDS_TCustomNachweisPryoutGruppeFire(X) X(bool, FfwtR120)
// A sibling of the single-anchor fire record, not a relative by inheritance. FfwtR120 exists in
// both as a separate field, so code for both cannot reach it through their common base.
class TCustomNachweisPryoutGruppeFire : public TCustomNachweisPryoutGruppe {
 public:
  TCustomNachweisPryoutGruppeFire() {
    FNachweisType = TNachweisType::nwtShear;
    FLoadType = DuebelTypes::TLoadType::ltFire;
    // Needed here as in the single-anchor branch, because the base constructor could not yet see
    // this class's override.
    FBetonausbruch = CreateBetonausbruch();
  }
  KORVANT_PRYOUT_CONE(TCustomNachweisBetonausbruchFire)

  KORVANT_PROOF_FIELDS(TCustomNachweisPryoutGruppeFire)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisPryoutGruppeFire, TCustomNachweisPryoutGruppe);

#define KORVANT_FIELDS_TCustomNachweisPryoutGruppeSeismic(X)                                             \
  X(double, FAlphaGap) X(double, FDeltaVReq) X(double, FDeltaVSeis) X(double, FAlphaSeis) X(bool, FIsC2)
// As in the single-anchor branch, the plain cone is kept at this level and exchanged only in the
// EN 1992-4 class.
class TCustomNachweisPryoutGruppeSeismic : public TCustomNachweisPryoutGruppe {
 public:
  TCustomNachweisPryoutGruppeSeismic() {
    FLoadType = DuebelTypes::TLoadType::ltSeismic;
  }

  KORVANT_PROOF_FIELDS(TCustomNachweisPryoutGruppeSeismic)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisPryoutGruppeSeismic, TCustomNachweisPryoutGruppe);

class TCustomNachweisPryoutGruppeDynamic : public TCustomNachweisPryoutGruppe {
 public:
  TCustomNachweisPryoutGruppeDynamic() {
    FNachweisType = TNachweisType::nwtShear;
    FLoadType = DuebelTypes::TLoadType::ltDynamic;
    // Runs after the base constructor, so the dynamic cone is the one that remains.
    FBetonausbruch = CreateBetonausbruch();
  }
  KORVANT_PRYOUT_CONE(TCustomNachweisBetonausbruchDynamic)
};
KORVANT_PERSIST_CLASS(CalcNachweiseEC, TCustomNachweisPryoutGruppeDynamic, TCustomNachweisPryoutGruppe);

#define KORVANT_FIELDS_TCustomNachweisPryoutGruppeEN1992_4(X)          \
  X(double, FGammaVInst) X(double, FGammaC) X(bool, FIsCalcedGammaMcp)
class TCustomNachweisPryoutGruppeEN1992_4 : public TCustomNachweisPryoutGruppe {
 public:
  TCustomNachweisPryoutGruppeEN1992_4() {
    FBetonausbruch = CreateBetonausbruch();
  }
  KORVANT_PRYOUT_CONE(TCustomNachweisBetonausbruchEN1992_4)

  KORVANT_PROOF_FIELDS(TCustomNachweisPryoutGruppeEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisPryoutGruppeEN1992_4, TCustomNachweisPryoutGruppe);

#define KORVANT_FIELDS_TCustomNachweisPryoutGruppeSeismicEN1992_4(X)                                            \
  X(double, FGammaInst) X(double, FGammaC) X(bool, FIsCalcedGammaMc) X(double, FVrkcpeq) X(double, FVrkcpeqred)
// Two field names differ from the single-anchor class: FIsCalcedGammaMc stands for
// FIsCalcedGammaMcp, and FVrkcpeqred for FVrkcpred. Code copied from one branch to the other has
// to be adapted.
class TCustomNachweisPryoutGruppeSeismicEN1992_4 : public TCustomNachweisPryoutGruppeSeismic {
 public:
  TCustomNachweisPryoutGruppeSeismicEN1992_4() {
    FBetonausbruch = CreateBetonausbruch();
  }
  KORVANT_PRYOUT_CONE(TCustomNachweisBetonausbruchEN1992_4)

  KORVANT_PROOF_FIELDS(TCustomNachweisPryoutGruppeSeismicEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisPryoutGruppeSeismicEN1992_4, TCustomNachweisPryoutGruppeSeismic);

class TNachweisPryoutGruppeEN1992_4_Mech : public TCustomNachweisPryoutGruppeEN1992_4 {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisPryoutGruppeEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkPryoutGruppeEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisPryoutGruppeEN1992_4_Mech, TCustomNachweisPryoutGruppeEN1992_4);

#define KORVANT_FIELDS_TNachweisPryoutGruppeFireEN1992_4_Mech(X) X(double, FPsiMn)
class TNachweisPryoutGruppeFireEN1992_4_Mech : public TCustomNachweisPryoutGruppeFire {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisPryoutGruppeFireEN1992_4_Mech() {
    // As with the single anchor, the fire enumerator has no _Mech ending.
    FNachweisKind = TNachweisKind::nkPryoutGruppeFireEN1992_4;
  }

  KORVANT_PROOF_FIELDS(TNachweisPryoutGruppeFireEN1992_4_Mech)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TNachweisPryoutGruppeFireEN1992_4_Mech, TCustomNachweisPryoutGruppeFire);

class TNachweisPryoutGruppeSeismicEN1992_4_Mech : public TCustomNachweisPryoutGruppeSeismicEN1992_4 {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisPryoutGruppeSeismicEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkPryoutGruppeSeismicEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisPryoutGruppeSeismicEN1992_4_Mech, TCustomNachweisPryoutGruppeSeismicEN1992_4);

#define KORVANT_FIELDS_TNachweisPryoutGruppeDynamicEN1992_4_Mech(X)                                           \
  X(double, FPsiMn) X(double, FFactorVrkcp) X(double, FDeltaVrkcp) X(double, FDeltaVek) X(double, FGammaFfat)
// Carries the same five additional fields as the single-anchor dynamic leaf, declared anew because
// the two have no common dynamic base.
class TNachweisPryoutGruppeDynamicEN1992_4_Mech : public TCustomNachweisPryoutGruppeDynamic {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisPryoutGruppeDynamicEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkPryoutGruppeDynamicEN1992_4_Mech;
  }

  KORVANT_PROOF_FIELDS(TNachweisPryoutGruppeDynamicEN1992_4_Mech)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TNachweisPryoutGruppeDynamicEN1992_4_Mech, TCustomNachweisPryoutGruppeDynamic);

// The body has to be in the header, since each accessor made by KORVANT_PRYOUT_CONE instantiates
// it for its own cone class. It can stand after those classes because the declaration in
// TCustomNachweisPryout is enough for them to compile.
template <class T>
T* TCustomNachweisPryout::BetonausbruchAs() const {
  // FBetonausbruch is typed as the base cone in every variant, so only a run-time check shows
  // which cone was made. A cone of class T, or of a class derived from T, passes. A plain
  // TCustomNachweisBetonausbruch asked for as TCustomNachweisBetonausbruchFire gives null and
  // takes the error branch.
  auto* cone = dynamic_cast<T*>(FBetonausbruch.get());
  if (!cone) {
    // typeid applied to a reference to a polymorphic object yields its run-time class, so the
    // error receives the cone class really held together with the class that was asked for.
    const TCustomNachweis& held = *FBetonausbruch;
    RaiseInvalidCast(typeid(held), TypeOf<T>().QualifiedName().c_str());
  }
  return cone;
}

}  // namespace korvant
