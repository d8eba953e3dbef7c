/*
 * Builds the concrete proof records as chains of small classes, split by failure mode, load type
 * and standard. Constructors run from the base down, so a value set in a subclass, such as
 * FNachweisKind, replaces the one its parent set. The field lists expand into public members and
 * again into the declarations that Assign and Clone walk. The queries of TNachweisList then select
 * records by the classification set here. No constructor in these classes sets a calculated value;
 * those start at zero, false or empty.
 */
#pragma once
// Concrete proof records in tension: pull-out, concrete cone (also the cone record that every
// pry-out record owns) and local blow-out. The abstract classes hold the fields of each mode and
// set its classification; the fire, seismic and fatigue subclasses set their load type; the
// EN 1992-4 classes add that standard's fields and the concrete classes set their proof kind.

#include <cstdint>
#include <string>

#include "core/EnumSet.h"
#include "design/proofs/NachweisClassDeclare.h"

namespace korvant {

// Why ψ_M,N is 1: a when c < 1.5 hef, b when C/N < 0.8, c when z/hef ≥ 1.5.
#define KORVANT_TPSIMNCONDITION(X) X(a) X(b) X(c)
// More than one condition can hold at a time, so the records store a TPsiMnConditions set and not
// a single value.
KORVANT_DEFINE_ENUM(TPsiMnCondition, std::uint8_t, KORVANT_TPSIMNCONDITION);
// The unit name given here differs from those of the record classes. It is part of the stored type
// name, so changing it changes what stored data refers to.
KORVANT_PERSIST_ENUM(CustomCalcBetonEC, TPsiMnCondition);
using TPsiMnConditions = TSet<TPsiMnCondition>;

// ---- pull-out ----

#define KORVANT_FIELDS_TCustomNachweisHerausziehen(X)                                                  \
  X(double, FNsdh) X(double, FGammaMp) X(double, FpsiBeton) X(double, FNrkp) X(bool, FIsCalcedGammaMp)
// A performed pull-out record with an eta above 0 enters betaN through nwtTension, and
// GetNachweisMaxEta finds it when the set passed contains fkConcrete. FNachweisKind stays nkNone
// at this level.
class TCustomNachweisHerausziehen : public TCustomNachweis {
 public:
  TCustomNachweisHerausziehen() {
    FFailureKind = TFailureKind::fkConcrete;
    FNachweisType = TNachweisType::nwtTension;
  }
  // The fire, seismic and EN 1992-4 pull-out classes below inherit this symbol, so it does not
  // tell the load types apart.
  std::string ShortName() const override { return "β_N,p"; }

  KORVANT_PROOF_FIELDS(TCustomNachweisHerausziehen)
};
// Takes its fields from the same list as the class body. A member written into the class by hand,
// outside that list, would be left out by Assign and Clone.
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisHerausziehen, TCustomNachweis);

#define KORVANT_FIELDS_TCustomNachweisHerausziehenFire(X) X(bool, FfwtR120)
// The tension type repeats what the base constructor already set; the load type is the real change
// and makes IsFire true.
class TCustomNachweisHerausziehenFire : public TCustomNachweisHerausziehen {
 public:
  TCustomNachweisHerausziehenFire() {
    FNachweisType = TNachweisType::nwtTension;
    FLoadType = DuebelTypes::TLoadType::ltFire;
  }

  KORVANT_PROOF_FIELDS(TCustomNachweisHerausziehenFire)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisHerausziehenFire, TCustomNachweisHerausziehen);

#define KORVANT_FIELDS_TCustomNachweisHerausziehenSeismic(X)                                             \
  X(double, FAlphaGap) X(double, FDeltaNReq) X(double, FDeltaNSeis) X(double, FAlphaSeis) X(bool, FIsC2) \
  X(double, FNRkp0Seis)
// The type and failure kind come from the pull-out base, so a seismic record competes with static
// ones in betaN. Code that wants a single load type must look at FLoadType.
class TCustomNachweisHerausziehenSeismic : public TCustomNachweisHerausziehen {
 public:
  TCustomNachweisHerausziehenSeismic() {
    FLoadType = DuebelTypes::TLoadType::ltSeismic;
  }

  KORVANT_PROOF_FIELDS(TCustomNachweisHerausziehenSeismic)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisHerausziehenSeismic, TCustomNachweisHerausziehen);

// The seismic EN 1992-4 class lists these two fields again because it descends from the seismic
// branch and not from this class. Assign between the two stops at TCustomNachweisHerausziehen and
// copies neither of them.
#define KORVANT_FIELDS_TNachweisHerausziehenEN1992_4(X) X(double, FGammaInst) X(double, FGammaC)
class TNachweisHerausziehenEN1992_4 : public TCustomNachweisHerausziehen {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisHerausziehenEN1992_4() {
    FNachweisKind = TNachweisKind::nkHerausziehenEN1992_4_Mech;
  }

  KORVANT_PROOF_FIELDS(TNachweisHerausziehenEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TNachweisHerausziehenEN1992_4, TCustomNachweisHerausziehen);

// As a subclass it also answers IsClass for TNachweisHerausziehenEN1992_4, so GetNachweiseOfClass
// called with the parent returns both. FNachweisKind tells them apart.
class TNachweisHerausziehenGerissenEN1992_4 : public TNachweisHerausziehenEN1992_4 {
 public:
  TNachweisHerausziehenGerissenEN1992_4() {
    // The parent constructor has already set nkHerausziehenEN1992_4_Mech; this assignment runs
    // later and wins.
    FNachweisKind = TNachweisKind::nkHerausziehenGerissenEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisHerausziehenGerissenEN1992_4, TNachweisHerausziehenEN1992_4);

class TNachweisHerausziehenFireEN1992_4 : public TCustomNachweisHerausziehenFire {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisHerausziehenFireEN1992_4() {
    FNachweisKind = TNachweisKind::nkHerausziehenFireEN1992_4;
  }
};
// With no fields of its own the class needs no field list. FfwtR120 and the pull-out fields are
// still copied, because copying also walks the ancestors.
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisHerausziehenFireEN1992_4, TCustomNachweisHerausziehenFire);

#define KORVANT_FIELDS_TNachweisHerausziehenSeismicEN1992_Mech(X) \
  X(double, FGammaInst) X(double, FGammaC) X(double, FNrkpeq)
// The load type comes from the seismic parent and only the kind is set here. FNrkpeq is a member
// of its own beside the inherited FNrkp and FNRkp0Seis; setting one does not change the others.
class TNachweisHerausziehenSeismicEN1992_Mech : public TCustomNachweisHerausziehenSeismic {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisHerausziehenSeismicEN1992_Mech() {
    FNachweisKind = TNachweisKind::nkHerausziehenSeismicEN1992_4_Mech;
  }

  KORVANT_PROOF_FIELDS(TNachweisHerausziehenSeismicEN1992_Mech)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TNachweisHerausziehenSeismicEN1992_Mech, TCustomNachweisHerausziehenSeismic);

// ---- concrete cone ----

#define KORVANT_FIELDS_TCustomNachweisBeton(X)                                                                 \
  X(double, FAcn) X(double, FAcn0) X(double, FCmin) X(double, FeNx) X(double, FeNy) X(double, Ffck)            \
  X(double, Ffck_cube) X(double, Fhef) X(double, Fk1) X(double, FNrkc0) X(double, FPsiecn) X(double, FPsiecnx) \
  X(double, FPsiecny) X(double, FPsiren) X(double, FPsisn)
// Holds the values shared by the cone records. It does not override ShortName, so a record of
// exactly this class has an empty symbol.
class TCustomNachweisBeton : public TCustomNachweis {
 public:
  TCustomNachweisBeton() {
    FFailureKind = TFailureKind::fkConcrete;
    FNachweisType = TNachweisType::nwtTension;
  }

  KORVANT_PROOF_FIELDS(TCustomNachweisBeton)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisBeton, TCustomNachweis);

#define KORVANT_FIELDS_TCustomNachweisBetonausbruch(X)                                                    \
  X(double, FGammaMc) X(double, FNrkc) X(double, FNsdg) X(double, Fscr_N) X(double, Fccr_N)               \
  X(bool, FSchmalesBauteil) X(double, FSmax) X(double, FCmax) X(double, Fscr_N_ETA) X(double, Fccr_N_ETA) \
  X(std::string, FMassgebendeDuebel)
// The constructor repeats the classification of TCustomNachweisBeton, so a change made only there
// would not reach the cone records.
class TCustomNachweisBetonausbruch : public TCustomNachweisBeton {
 public:
  TCustomNachweisBetonausbruch() {
    FFailureKind = TFailureKind::fkConcrete;
    FNachweisType = TNachweisType::nwtTension;
  }
  std::string ShortName() const override { return "β_N,c"; }

  KORVANT_PROOF_FIELDS(TCustomNachweisBetonausbruch)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisBetonausbruch, TCustomNachweisBeton);

#define KORVANT_FIELDS_TCustomNachweisBetonausbruchFire(X) X(bool, FfwtR120) X(double, FNrkc0fi)
// Only the load type differs from the cone base after construction; ShortName remains "β_N,c".
class TCustomNachweisBetonausbruchFire : public TCustomNachweisBetonausbruch {
 public:
  TCustomNachweisBetonausbruchFire() {
    FNachweisType = TNachweisType::nwtTension;
    FLoadType = DuebelTypes::TLoadType::ltFire;
  }

  KORVANT_PROOF_FIELDS(TCustomNachweisBetonausbruchFire)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisBetonausbruchFire, TCustomNachweisBetonausbruch);

#define KORVANT_FIELDS_TCustomNachweisBetonausbruchSeismic(X)                                            \
  X(double, FAlphaGap) X(double, FDeltaNReq) X(double, FDeltaNSeis) X(double, FAlphaSeis) X(bool, FIsC2)
// The five fields match the first five of the pull-out seismic class by name only. The two
// branches meet in TCustomNachweis, so Assign from one to the other does not carry them over.
class TCustomNachweisBetonausbruchSeismic : public TCustomNachweisBetonausbruch {
 public:
  TCustomNachweisBetonausbruchSeismic() {
    FLoadType = DuebelTypes::TLoadType::ltSeismic;
  }

  KORVANT_PROOF_FIELDS(TCustomNachweisBetonausbruchSeismic)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisBetonausbruchSeismic, TCustomNachweisBetonausbruch);

// Makes IsDynamic true and adds no fields; the additional values of this load type are declared in
// the EN 1992-4 subclass.
class TCustomNachweisBetonausbruchDynamic : public TCustomNachweisBetonausbruch {
 public:
  TCustomNachweisBetonausbruchDynamic() {
    FNachweisType = TNachweisType::nwtTension;
    FLoadType = DuebelTypes::TLoadType::ltDynamic;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEC, TCustomNachweisBetonausbruchDynamic, TCustomNachweisBetonausbruch);

// Here the members are spelled fz and FPsiMNConditions, in the seismic, fire and dynamic classes
// Fz and FPsiMnConditions. Names are case-sensitive, so a template reading one spelling does not
// compile for the other.
#define KORVANT_FIELDS_TCustomNachweisBetonausbruchEN1992_4(X)                                       \
  X(double, FPsiMN) X(bool, FIsCalcedGammaMc) X(double, FGammac) X(double, FGammaInst) X(double, fz) \
  X(TPsiMnConditions, FPsiMNConditions)
// Sets no kind, so a record of exactly this class keeps nkNone and GetNachweis cannot find it by a
// specific kind. The classes derived from it set one.
class TCustomNachweisBetonausbruchEN1992_4 : public TCustomNachweisBetonausbruch {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;

  KORVANT_PROOF_FIELDS(TCustomNachweisBetonausbruchEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisBetonausbruchEN1992_4, TCustomNachweisBetonausbruch);

#define KORVANT_FIELDS_TCustomNachweisBetonausbruchSeismicEN1992_4(X)                                \
  X(double, FGammaInst) X(double, FGammac) X(bool, FIsCalcedGammaMc) X(double, Fz) X(double, FPsiMN) \
  X(double, FNrkceq) X(double, FNrkcred) X(TPsiMnConditions, FPsiMnConditions)
// Descends from the seismic cone class and not from TCustomNachweisBetonausbruchEN1992_4. IsClass
// with that class is therefore false for seismic records, and the EN 1992-4 fields are declared
// anew.
class TCustomNachweisBetonausbruchSeismicEN1992_4 : public TCustomNachweisBetonausbruchSeismic {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;

  KORVANT_PROOF_FIELDS(TCustomNachweisBetonausbruchSeismicEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisBetonausbruchSeismicEN1992_4, TCustomNachweisBetonausbruchSeismic);

class TNachweisBetonausbruchEN1992_4_mech : public TCustomNachweisBetonausbruchEN1992_4 {
 public:
  TNachweisBetonausbruchEN1992_4_mech() {
    FNachweisKind = TNachweisKind::nkBetonausbruchEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisBetonausbruchEN1992_4_mech, TCustomNachweisBetonausbruchEN1992_4);

// The kind passes through three states during construction: nkNone from the base,
// nkBetonausbruchEN1992_4_Mech from the parent, then the value set here. IsClass for the parent is
// true as well.
class TNachweisBetonausbruchGerissenEN1992_4_Mech : public TNachweisBetonausbruchEN1992_4_mech {
 public:
  TNachweisBetonausbruchGerissenEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkBetonausbruchGerissenEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisBetonausbruchGerissenEN1992_4_Mech, TNachweisBetonausbruchEN1992_4_mech);

#define KORVANT_FIELDS_TNachweisBetonausbruchFireEN1992_4_mech(X)       \
  X(double, FPsiMN) X(double, Fz) X(TPsiMnConditions, FPsiMnConditions)
// Brings FPsiMN, Fz and the condition set itself, because the fire branch does not pass through
// the EN 1992-4 cone class.
class TNachweisBetonausbruchFireEN1992_4_mech : public TCustomNachweisBetonausbruchFire {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisBetonausbruchFireEN1992_4_mech() {
    FNachweisKind = TNachweisKind::nkBetonausbruchFireEN1992_4_mech;
  }

  KORVANT_PROOF_FIELDS(TNachweisBetonausbruchFireEN1992_4_mech)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TNachweisBetonausbruchFireEN1992_4_mech, TCustomNachweisBetonausbruchFire);

class TNachweisBetonausbruchSeismicEN1992_4_Mech : public TCustomNachweisBetonausbruchSeismicEN1992_4 {
 public:
  TNachweisBetonausbruchSeismicEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkBetonausbruchSeismicEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisBetonausbruchSeismicEN1992_4_Mech, TCustomNachweisBetonausbruchSeismicEN1992_4);

// Unlike the static pair, this class is a sibling of TNachweisBetonausbruchSeismicEN1992_4_Mech
// and not its subclass. A query for that class misses these records; to get both, ask for
// TCustomNachweisBetonausbruchSeismicEN1992_4.
class TNachweisBetonausbruchGerissenSeismicEN1992_4_Mech : public TCustomNachweisBetonausbruchSeismicEN1992_4 {
 public:
  TNachweisBetonausbruchGerissenSeismicEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkBetonausbruchGerissenSeismicEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisBetonausbruchGerissenSeismicEN1992_4_Mech, TCustomNachweisBetonausbruchSeismicEN1992_4);

#define KORVANT_FIELDS_TNachweisBetonausbruchDynamicEN1992_4_mech(X)                           \
  X(double, FPsiMN) X(double, Fz) X(TPsiMnConditions, FPsiMnConditions) X(double, FFactorNrkc) \
  X(double, FDeltaNRkc) X(double, FDeltaNek) X(double, FGammaFfat)
// Load type and tension classification come from the dynamic parent. The four fields from
// FFactorNrkc on exist only in this branch of the cone records.
class TNachweisBetonausbruchDynamicEN1992_4_mech : public TCustomNachweisBetonausbruchDynamic {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisBetonausbruchDynamicEN1992_4_mech() {
    FNachweisKind = TNachweisKind::nkBetonausbruchDynamicEN1992_4_mech;
  }

  KORVANT_PROOF_FIELDS(TNachweisBetonausbruchDynamicEN1992_4_mech)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TNachweisBetonausbruchDynamicEN1992_4_mech, TCustomNachweisBetonausbruchDynamic);

// Derived from the other dynamic record, so it shares its fields and its UpdateReport, and a class
// query for the parent returns it too.
class TNachweisBetonausbruchGerissenDynamicEN1992_4_mech : public TNachweisBetonausbruchDynamicEN1992_4_mech {
 public:
  TNachweisBetonausbruchGerissenDynamicEN1992_4_mech() {
    FNachweisKind = TNachweisKind::nkBetonausbruchGerissenDynamicEN1992_4_mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisBetonausbruchGerissenDynamicEN1992_4_mech, TNachweisBetonausbruchDynamicEN1992_4_mech);

// ---- local blow-out ----

#define KORVANT_FIELDS_TCustomNachweisBetonausbruchLokal(X)                                                   \
  X(double, FNSdg) X(double, FNRkcb) X(double, FGammaInst) X(double, FGammaMc) X(double, FGammac)             \
  X(bool, FIsCalcedGammaMc) X(std::string, FMassgebendeDuebel) X(double, Fc1) X(double, Fc2) X(double, FAcNb) \
  X(double, FAcNb0) X(double, FpsisNb) X(double, FpsigNb) X(double, FpsiecNb) X(double, FeNx) X(double, FeNy) \
  X(double, FPsiecnx) X(double, FPsiecny) X(double, Ffck) X(double, Fk5) X(double, FNRkcb0) X(double, FAh)    \
  X(std::uint8_t, Fn) X(double, Fs2)
// Derives directly from TCustomNachweis. Members such as FeNx, Ffck and FPsiecnx are therefore
// separate from those of TCustomNachweisBeton despite equal names, and a class query for the cone
// records does not return this one. Fn is an eight-bit value: it holds 0 to 255, a larger number
// wraps on assignment, and a stream would print it as a character.
class TCustomNachweisBetonausbruchLokal : public TCustomNachweis {
 public:
  TCustomNachweisBetonausbruchLokal() {
    FNachweisType = TNachweisType::nwtTension;
    FFailureKind = TFailureKind::fkConcrete;
  }
  std::string ShortName() const override { return "β_N,cb"; }

  KORVANT_PROOF_FIELDS(TCustomNachweisBetonausbruchLokal)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisBetonausbruchLokal, TCustomNachweis);

// The kind is already set at this level, so the derived class needs no constructor. Both classes
// carry the same kind, and a search by kind does not distinguish them.
class TCustomNachweisBetonausbruchZugLokalEN1992_4 : public TCustomNachweisBetonausbruchLokal {
 public:
  TCustomNachweisBetonausbruchZugLokalEN1992_4() {
    FNachweisKind = TNachweisKind::nkBetonausbruchLokalEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TCustomNachweisBetonausbruchZugLokalEN1992_4, TCustomNachweisBetonausbruchLokal);

class TNachweisBetonausbruchZugLokalEN1992_4_Mech : public TCustomNachweisBetonausbruchZugLokalEN1992_4 {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
};
// The declaration is needed even without fields: ClassType asserts on an unregistered class, so
// Clone and Assign would fail for these records.
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisBetonausbruchZugLokalEN1992_4_Mech, TCustomNachweisBetonausbruchZugLokalEN1992_4);

}  // namespace korvant
