/*
 * Builds the interaction records as a grid of four load cases (static, fire, seismic, dynamic) by
 * two failure kinds, and the displacement records as a short-term and a long-term leaf. In the
 * interaction part the intermediate classes fix the load type, and the eight leaves fix
 * FNachweisKind and the failure kind. They inherit a single UpdateReport, which relies on those
 * constructor values. In the displacement part the report is shared as well, and the leaves supply
 * the period and the symbol through virtual functions.
 */
#pragma once
// Interaction and displacement proof records. The interaction records carry the failure kind of
// the resistances they combine (steel or concrete); the displacement records name their period.

#include <string>

#include "design/proofs/NachweisClassDeclare.h"

namespace korvant {

// ---- interaction of tension and shear ----

#define KORVANT_FIELDS_TCustomNachweisInteraktion(X)                                    \
  X(double, FBetaV) X(double, FBetaN) X(double, FAlpha) X(bool, FInteraktion120Prozent)
// The values and the report live here alone; the classes derived from it add no fields and differ
// only in what their constructors set.
class TCustomNachweisInteraktion : public TCustomNachweis {
 public:
  // fkNone is a placeholder until a leaf constructor runs afterwards and sets fkSteel or
  // fkConcrete. A new leaf that omits this step would reach the shared report without a failure
  // kind to choose symbols by.
  TCustomNachweisInteraktion() {
    FNachweisType = TNachweisType::nwtInteraktion;
    FFailureKind = TFailureKind::fkNone;
  }
  // Steel and concrete records return the same symbol, so the short name alone does not identify
  // an interaction record.
  std::string ShortName() const override { return "β_NV"; }
  // The tension, shear and interaction utilisations with the symbols of the failure kind
  // (steel or concrete, fatigue marked), and the exponent or the linear 1.2 form.
  void UpdateReport(TReportFormat aReportFormat) override;

  KORVANT_PROOF_FIELDS(TCustomNachweisInteraktion)
};
KORVANT_PROOF_CLASS(CustomCalcNachweise, TCustomNachweisInteraktion, TCustomNachweis);

// Changes the load type only; proof type and fkNone come unchanged from the base constructor.
class TCustomNachweisInteraktionFire : public TCustomNachweisInteraktion {
 public:
  TCustomNachweisInteraktionFire() {
    FLoadType = DuebelTypes::TLoadType::ltFire;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEC, TCustomNachweisInteraktionFire, TCustomNachweisInteraktion);

class TCustomNachweisInteraktionSeismic : public TCustomNachweisInteraktion {
 public:
  TCustomNachweisInteraktionSeismic() {
    FLoadType = DuebelTypes::TLoadType::ltSeismic;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEC, TCustomNachweisInteraktionSeismic, TCustomNachweisInteraktion);

class TCustomNachweisInteraktionDynamic : public TCustomNachweisInteraktion {
 public:
  TCustomNachweisInteraktionDynamic() {
    FLoadType = DuebelTypes::TLoadType::ltDynamic;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEC, TCustomNachweisInteraktionDynamic, TCustomNachweisInteraktion);

// Empty on purpose of type alone: it gives the static EN 1992-4 records a common class of their
// own. No load type is set, so FLoadType stays as TCustomNachweis leaves it.
class TCustomNachweisInteraktionEN1992_4 : public TCustomNachweisInteraktion {
 public:
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TCustomNachweisInteraktionEN1992_4, TCustomNachweisInteraktion);

// Sits below the fire variant and not below TCustomNachweisInteraktionEN1992_4, so that ltFire is
// inherited. The seismic and dynamic counterparts follow the same pattern, and a cast to
// TCustomNachweisInteraktionEN1992_4 therefore finds static records only.
class TCustomNachweisInteraktionFireEN1992_4 : public TCustomNachweisInteraktionFire {
 public:
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TCustomNachweisInteraktionFireEN1992_4, TCustomNachweisInteraktionFire);

class TCustomNachweisInteraktionSeismicEN1992_4 : public TCustomNachweisInteraktionSeismic {
 public:
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TCustomNachweisInteraktionSeismicEN1992_4, TCustomNachweisInteraktionSeismic);

class TCustomNachweisInteraktionDynamicEN1992_4 : public TCustomNachweisInteraktionDynamic {
 public:
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TCustomNachweisInteraktionDynamicEN1992_4, TCustomNachweisInteraktionDynamic);

// Kind and failure kind are set as a pair and have to agree: the kind ending in Stahl goes with
// fkSteel, the one ending in Beton with fkConcrete.
class TNachweisInteraktionSteelEN1992_4 : public TCustomNachweisInteraktionEN1992_4 {
 public:
  TNachweisInteraktionSteelEN1992_4() {
    FNachweisKind = TNachweisKind::nkInteraktionEN1992_4Stahl;
    FFailureKind = TFailureKind::fkSteel;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisInteraktionSteelEN1992_4, TCustomNachweisInteraktionEN1992_4);

class TNachweisInteraktionConcreteEN1992_4 : public TCustomNachweisInteraktionEN1992_4 {
 public:
  TNachweisInteraktionConcreteEN1992_4() {
    FNachweisKind = TNachweisKind::nkInteraktionEN1992_4Beton;
    FFailureKind = TFailureKind::fkConcrete;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisInteraktionConcreteEN1992_4, TCustomNachweisInteraktionEN1992_4);

// Traced through the constructors: the base sets nwtInteraktion and fkNone, the fire variant sets
// ltFire, the EN 1992-4 class adds nothing, and this leaf replaces fkNone with fkSteel.
class TNachweisInteraktionSteelFireEN1992_4 : public TCustomNachweisInteraktionFireEN1992_4 {
 public:
  TNachweisInteraktionSteelFireEN1992_4() {
    FNachweisKind = TNachweisKind::nkInteraktionFireEN1992_4Stahl;
    FFailureKind = TFailureKind::fkSteel;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisInteraktionSteelFireEN1992_4, TCustomNachweisInteraktionFireEN1992_4);

class TNachweisInteraktionConcreteFireEN1992_4 : public TCustomNachweisInteraktionFireEN1992_4 {
 public:
  TNachweisInteraktionConcreteFireEN1992_4() {
    FNachweisKind = TNachweisKind::nkInteraktionFireEN1992_4Beton;
    FFailureKind = TFailureKind::fkConcrete;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisInteraktionConcreteFireEN1992_4, TCustomNachweisInteraktionFireEN1992_4);

// Not related by inheritance to the static steel leaf, so a change made there does not reach the
// seismic one.
class TNachweisInteraktionSteelSeismicEN1992_4 : public TCustomNachweisInteraktionSeismicEN1992_4 {
 public:
  TNachweisInteraktionSteelSeismicEN1992_4() {
    FNachweisKind = TNachweisKind::nkInteraktionSeismicEN1992_4Stahl;
    FFailureKind = TFailureKind::fkSteel;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisInteraktionSteelSeismicEN1992_4, TCustomNachweisInteraktionSeismicEN1992_4);

class TNachweisInteraktionConcreteSeismicEN1992_4 : public TCustomNachweisInteraktionSeismicEN1992_4 {
 public:
  TNachweisInteraktionConcreteSeismicEN1992_4() {
    FNachweisKind = TNachweisKind::nkInteraktionSeismicEN1992_4Beton;
    FFailureKind = TFailureKind::fkConcrete;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisInteraktionConcreteSeismicEN1992_4, TCustomNachweisInteraktionSeismicEN1992_4);

// Fatigue marking in the report has to come from the inherited ltDynamic or the kind, since this
// class does not override UpdateReport.
class TNachweisInteraktionSteelDynamicEN1992_4 : public TCustomNachweisInteraktionDynamicEN1992_4 {
 public:
  TNachweisInteraktionSteelDynamicEN1992_4() {
    FNachweisKind = TNachweisKind::nkInteraktionDynamicEN1992_4Stahl;
    FFailureKind = TFailureKind::fkSteel;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisInteraktionSteelDynamicEN1992_4, TCustomNachweisInteraktionDynamicEN1992_4);

class TNachweisInteraktionConcreteDynamicEN1992_4 : public TCustomNachweisInteraktionDynamicEN1992_4 {
 public:
  TNachweisInteraktionConcreteDynamicEN1992_4() {
    FNachweisKind = TNachweisKind::nkInteraktionDynamicEN1992_4Beton;
    FFailureKind = TFailureKind::fkConcrete;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisInteraktionConcreteDynamicEN1992_4, TCustomNachweisInteraktionDynamicEN1992_4);

// ---- displacements ----

#define KORVANT_FIELDS_TCustomNachweisVerschiebungenEN1992_4(X)                                           \
  X(double, FVerschiebungV) X(double, FDeltaV) X(double, FVerschiebungN) X(double, FDeltaN) X(double, FV) \
  X(double, FN) X(int, FDuebelIndex)
// Holds the values common to both periods. FDuebelIndex ties a record to one anchor, so the values
// are per anchor and not per group.
class TCustomNachweisVerschiebungenEN1992_4 : public TCustomNachweisVerschiebungen {
 public:
  // Sets neither failure kind nor load type; both stay as the base classes leave them.
  TCustomNachweisVerschiebungenEN1992_4() {
    FNachweisType = TNachweisType::nwtVerschiebung;
  }

  KORVANT_PROOF_FIELDS(TCustomNachweisVerschiebungenEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisVerschiebungenEN1992_4, TCustomNachweisVerschiebungen);

#define KORVANT_FIELDS_TCustomNachweisVerschiebungenEN1992_4_Mech(X) X(double, FVRk) X(double, FNRk)
// One report serves both periods. It can tell them apart through the virtual GetPeriodType, which
// each leaf below overrides.
class TCustomNachweisVerschiebungenEN1992_4_Mech : public TCustomNachweisVerschiebungenEN1992_4 {
 public:
  // The anchor, δ_N and δ_V from the approval's displacements of the period, and δ_NV.
  void UpdateReport(TReportFormat aReportFormat) override;

  KORVANT_PROOF_FIELDS(TCustomNachweisVerschiebungenEN1992_4_Mech)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisVerschiebungenEN1992_4_Mech, TCustomNachweisVerschiebungenEN1992_4);

// Kind, symbol and period have to describe the same period: here the Kurzzeit kind, the index 0
// and ptShort.
class TNachweisKurzzeitVerschiebungenEN1992_4_Mech : public TCustomNachweisVerschiebungenEN1992_4_Mech {
 public:
  TNachweisKurzzeitVerschiebungenEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkKurzzeitVerschiebungEN1992_4_Mech;
  }
  std::string ShortName() const override { return "δ_NV,0"; }
  TPeriodType GetPeriodType() const override { return TPeriodType::ptShort; }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisKurzzeitVerschiebungenEN1992_4_Mech, TCustomNachweisVerschiebungenEN1992_4_Mech);

// Long-term counterpart with the Langzeit kind, the index ∞ and ptLong. It adds no fields, so both
// leaves carry the same set of values.
class TNachweisLangzeitVerschiebungenEN1992_4_Mech : public TCustomNachweisVerschiebungenEN1992_4_Mech {
 public:
  TNachweisLangzeitVerschiebungenEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkLangzeitVerschiebungEN1992_4_Mech;
  }
  std::string ShortName() const override { return "δ_NV,∞"; }
  TPeriodType GetPeriodType() const override { return TPeriodType::ptLong; }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisLangzeitVerschiebungenEN1992_4_Mech, TCustomNachweisVerschiebungenEN1992_4_Mech);

}  // namespace korvant
