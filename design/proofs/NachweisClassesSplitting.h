/*
 * Declares data records for concrete splitting and for its reinforcement, as chains running from
 * general classes to EN 1992-4 ones. Constructing a record runs the constructors from base to
 * derived, so failure kind and proof type are in place before a subclass sets the load type or a
 * concrete class the proof kind. The seismic and fatigue branches leave the static one above the
 * EN 1992-4 level, so fields they have in common there are declared once per branch. The inline
 * code only classifies a record and returns a label; report output goes through the UpdateReport
 * overrides.
 */
#pragma once
// Splitting and splitting reinforcement proof records. The abstract classes hold the fields of
// each mode and set its classification; the seismic and fatigue subclasses set their load type;
// the EN 1992-4 classes add that standard's fields and the concrete classes set their proof kind.

#include <string>

#include "design/proofs/NachweisClassesConcrete.h"

namespace korvant {

// ---- splitting ----

#define KORVANT_FIELDS_TCustomNachweisSpalten(X)                                                            \
  X(double, FGammaMsp) X(double, FPsihsp) X(double, FNsdg) X(double, Fh) X(double, Fhmin) X(double, FNrksp) \
  X(double, Fccr_sp) X(double, Fscr_sp) X(bool, FMaxTragfaehigkeit) X(std::string, FMassgebendeDuebel)
// Root of the three splitting branches. Its constructor touches neither load type nor proof kind,
// so a static record keeps the load type its base classes gave it.
class TCustomNachweisSpalten : public TCustomNachweisBeton {
 public:
  TCustomNachweisSpalten() {
    FFailureKind = TFailureKind::fkConcrete;
    FNachweisType = TNachweisType::nwtTension;
  }
  // Inherited by the static, seismic and fatigue records alike, so the label alone does not tell
  // the load cases apart. The β is not ASCII: in UTF-8 the text is 6 characters but 7 bytes, which
  // matters for padding by size().
  std::string ShortName() const override { return "β_N,sp"; }

  KORVANT_PROOF_FIELDS(TCustomNachweisSpalten)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisSpalten, TCustomNachweisBeton);

#define KORVANT_FIELDS_TCustomNachweisSpaltenSeismic(X)                                                  \
  X(double, FAlphaGap) X(double, FDeltaNReq) X(double, FDeltaNSeis) X(double, FAlphaSeis) X(bool, FIsC2)
class TCustomNachweisSpaltenSeismic : public TCustomNachweisSpalten {
 public:
  // Only the load type changes here; the concrete failure kind and the tension type were already
  // set by the base constructor.
  TCustomNachweisSpaltenSeismic() {
    FLoadType = DuebelTypes::TLoadType::ltSeismic;
  }

  KORVANT_PROOF_FIELDS(TCustomNachweisSpaltenSeismic)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisSpaltenSeismic, TCustomNachweisSpalten);

// Adds no fields, hence no field list, and it is registered with KORVANT_PERSIST_CLASS. A class
// with a list uses KORVANT_PROOF_FIELDS and KORVANT_PROOF_CLASS instead, so giving this one a
// field means changing both places.
class TCustomNachweisSpaltenDynamic : public TCustomNachweisSpalten {
 public:
  TCustomNachweisSpaltenDynamic() {
    // Repeats the value the base constructor has just set, so the type stays tension even if this
    // line goes.
    FNachweisType = TNachweisType::nwtTension;
    FLoadType = DuebelTypes::TLoadType::ltDynamic;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEC, TCustomNachweisSpaltenDynamic, TCustomNachweisSpalten);

// Each X entry is one type and name pair. The trailing backslashes join the lines into one macro,
// so a line comment inside the list would swallow the entries after it.
#define KORVANT_FIELDS_TCustomNachweisSpaltenEN1992_4(X)                                          \
  X(double, FPsiBeton) X(double, FNrkp) X(double, FNrk0) X(double, FGammaInst) X(double, FGammac) \
  X(bool, FIsCalcedGammaMsp)
class TCustomNachweisSpaltenEN1992_4 : public TCustomNachweisSpalten {
 public:

  KORVANT_PROOF_FIELDS(TCustomNachweisSpaltenEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisSpaltenEN1992_4, TCustomNachweisSpalten);

// FPsiBeton, FNrkp, FGammaInst, FGammac and FIsCalcedGammaMsp also stand in the static list above.
// The two classes meet only in TCustomNachweisSpalten, so code handling both cannot reach these
// fields through a common base.
#define KORVANT_FIELDS_TCustomNachweisSpaltenSeismicEN1992_4(X)                                     \
  X(double, FPsiBeton) X(double, FNrksp0) X(double, FNrkp) X(double, FGammaInst) X(double, FGammac) \
  X(bool, FIsCalcedGammaMsp) X(double, FNrkspeq) X(double, FNrkspred)
class TCustomNachweisSpaltenSeismicEN1992_4 : public TCustomNachweisSpaltenSeismic {
 public:

  KORVANT_PROOF_FIELDS(TCustomNachweisSpaltenSeismicEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisSpaltenSeismicEN1992_4, TCustomNachweisSpaltenSeismic);

#define KORVANT_FIELDS_TCustomNachweisSpaltenDynamicEN1992_4(X)                                                \
  X(double, FNrksp0) X(double, FFactorNrksp) X(double, FDeltaNrksp) X(double, FDeltaNEk) X(double, FGammaFfat)
class TCustomNachweisSpaltenDynamicEN1992_4 : public TCustomNachweisSpaltenDynamic {
 public:

  KORVANT_PROOF_FIELDS(TCustomNachweisSpaltenDynamicEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisSpaltenDynamicEN1992_4, TCustomNachweisSpaltenDynamic);

// The _Formel entries are texts and sit beside numbers: Fscr_sp_Formel and Fccr_sp_Formel belong
// with the inherited doubles Fscr_sp and Fccr_sp, FA_sp_Formel with FAsp and Fh_sp_Formel with
// Fhsp. Nothing here keeps a text and its number in step.
#define KORVANT_FIELDS_TNachweisSpaltenEN1992_4_Mech(X)                                       \
  X(bool, FIsCalcedNrksp0) X(std::string, FA_sp_Formel) X(std::string, Fscr_sp_Formel)        \
  X(std::string, Fh_sp_Formel) X(std::string, Fccr_sp_Formel) X(double, FAsp) X(double, Fhsp)
class TNachweisSpaltenEN1992_4_Mech : public TCustomNachweisSpaltenEN1992_4 {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  // A catalogue formula text as the report shows it: blanks around "*", "-", "+" and "/",
  // the report's symbols for the names (in any case), and the process decimal separator.
  static std::string FormulaDisplay(const std::string& aFormel);
  TNachweisSpaltenEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkSpaltenEN1992_4_Mech;
  }

  KORVANT_PROOF_FIELDS(TNachweisSpaltenEN1992_4_Mech)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TNachweisSpaltenEN1992_4_Mech, TCustomNachweisSpaltenEN1992_4);

// Differs from its base only in the report. The inherited constructor leaves the proof kind at
// nkSpaltenEN1992_4_Mech, so code that must recognise this special case has to look at the class,
// not at the kind.
class TNachweisSpaltenSonderfallW_FAZ_EN1992_4_Mech : public TNachweisSpaltenEN1992_4_Mech {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisSpaltenSonderfallW_FAZ_EN1992_4_Mech, TNachweisSpaltenEN1992_4_Mech);

// Shares its proof kind with the ordinary record in the same way; only UpdateReport is replaced.
class TNachweisSpaltenSonderfallW_VIZ_EN1992_4_Mech : public TNachweisSpaltenEN1992_4_Mech {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisSpaltenSonderfallW_VIZ_EN1992_4_Mech, TNachweisSpaltenEN1992_4_Mech);

#define KORVANT_FIELDS_TNachweisSpaltenSeismicEN1992_4_Mech(X) X(bool, FIsCalcedNrksp0)
class TNachweisSpaltenSeismicEN1992_4_Mech : public TCustomNachweisSpaltenSeismicEN1992_4 {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisSpaltenSeismicEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkSpaltenSeismicEN1992_4_Mech;
  }

  KORVANT_PROOF_FIELDS(TNachweisSpaltenSeismicEN1992_4_Mech)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TNachweisSpaltenSeismicEN1992_4_Mech, TCustomNachweisSpaltenSeismicEN1992_4);

// FPsiBeton and FNrkp enter the fatigue branch only at this level, whereas the static and seismic
// branches have them one class higher.
#define KORVANT_FIELDS_TNachweisSpaltenDynamicEN1992_4_Mech(X)                         \
  X(bool, FIsCalcedNrksp0) X(std::string, Fscr_sp_Formel) X(std::string, Fh_sp_Formel) \
  X(std::string, Fccr_sp_Formel) X(double, FPsiBeton) X(double, FNrkp)
class TNachweisSpaltenDynamicEN1992_4_Mech : public TCustomNachweisSpaltenDynamicEN1992_4 {
 public:
  TNachweisSpaltenDynamicEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkSpaltenDynamicEN1992_4_Mech;
  }

  KORVANT_PROOF_FIELDS(TNachweisSpaltenDynamicEN1992_4_Mech)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TNachweisSpaltenDynamicEN1992_4_Mech, TCustomNachweisSpaltenDynamicEN1992_4);

// Takes kind, load type and fields from the fatigue record and overrides just the report.
class TNachweisSpaltenDynamicSonderfallW_VIZ_EN1992_4_Mech : public TNachweisSpaltenDynamicEN1992_4_Mech {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisSpaltenDynamicSonderfallW_VIZ_EN1992_4_Mech, TNachweisSpaltenDynamicEN1992_4_Mech);

// ---- splitting reinforcement ----

#define KORVANT_FIELDS_TCustomNachweisSpaltZugbewehrung(X)        \
  X(double, Ffsy) X(double, Fk4) X(double, FNsdg) X(double, FA_s)
// Derives from TCustomNachweis directly, not from the splitting classes, because steel fails here
// and not concrete. It therefore has its own FNsdg and does not inherit the β_N,sp label.
class TCustomNachweisSpaltZugbewehrung : public TCustomNachweis {
 public:
  TCustomNachweisSpaltZugbewehrung() {
    FNachweisType = TNachweisType::nwtSpaltzugbewehrung;
    FFailureKind = TFailureKind::fkSteel;
  }

  KORVANT_PROOF_FIELDS(TCustomNachweisSpaltZugbewehrung)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisSpaltZugbewehrung, TCustomNachweis);

#define KORVANT_FIELDS_TNachweisSpaltZugbewehrungEN1992_4(X) X(double, FGammaMsre)
class TNachweisSpaltZugbewehrungEN1992_4 : public TCustomNachweisSpaltZugbewehrung {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisSpaltZugbewehrungEN1992_4() {
    FNachweisKind = TNachweisKind::nkSpaltzugbewehrungEN1992_4;
  }

  KORVANT_PROOF_FIELDS(TNachweisSpaltZugbewehrungEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TNachweisSpaltZugbewehrungEN1992_4, TCustomNachweisSpaltZugbewehrung);

// The fire record keeps the static load type: the splitting reinforcement is checked as in the
// static case.
class TNachweisSpaltZugbewehrungFireEN1992_4 : public TNachweisSpaltZugbewehrungEN1992_4 {
 public:
};
// With no constructor of its own, the fire record also keeps the proof kind
// nkSpaltzugbewehrungEN1992_4. Neither kind nor load type separates it from the static record;
// only its class does.
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisSpaltZugbewehrungFireEN1992_4, TNachweisSpaltZugbewehrungEN1992_4);

}  // namespace korvant
