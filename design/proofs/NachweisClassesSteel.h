/*
 * Declares the steel failure records as three separate trees, one each for tension, shear without
 * lever arm and shear with lever arm, all rooted in TCustomNachweis. Within a tree the load case
 * branches off before the EN 1992-4 fields are added, so a seismic record is no subclass of the
 * static EN 1992-4 record and repeats the fields it needs. Constructors run from base to derived
 * and each adds or repeats a part of the classification: failure kind and type first, then load
 * type, then proof kind. The two fatigue records reuse the static resistance field through a pair
 * of accessors. Reports are produced by the UpdateReport overrides of the concrete classes.
 */
#pragma once
// Steel failure proof records: tension, shear without and with lever arm. The abstract classes
// hold the fields of each mode and set its classification; the fire, seismic and fatigue
// subclasses set their load type; the EN 1992-4 classes add that standard's fields and the
// concrete classes, which the calculation creates, set their proof kind.

#include <cstdint>
#include <string>

#include "design/proofs/NachweisClassDeclare.h"

namespace korvant {

// ---- steel failure in tension ----

#define KORVANT_FIELDS_TCustomNachweisStahlVersagen(X) X(double, FNsdh) X(double, FGammaMs) X(double, FNrks)
// Base of the steel tension records. The constructor sets no load type, so the static records
// below keep the value from TCustomNachweis, while fire, seismic and fatigue overwrite it.
class TCustomNachweisStahlVersagen : public TCustomNachweis {
 public:
  TCustomNachweisStahlVersagen() {
    FFailureKind = TFailureKind::fkSteel;
    FNachweisType = TNachweisType::nwtTension;
  }
  // Not overridden further down in this tree, so static, fire, seismic and fatigue records share
  // the label.
  std::string ShortName() const override { return "β_N,s"; }

  KORVANT_PROOF_FIELDS(TCustomNachweisStahlVersagen)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisStahlVersagen, TCustomNachweis);

// Has no fields beyond the static ones, so there is no field list and the class is registered with
// KORVANT_PERSIST_CLASS.
class TCustomNachweisStahlVersagenFire : public TCustomNachweisStahlVersagen {
 public:
  TCustomNachweisStahlVersagenFire() {
    // The base constructor has already set tension; the line that makes this a fire record is the
    // next one.
    FNachweisType = TNachweisType::nwtTension;
    FLoadType = DuebelTypes::TLoadType::ltFire;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEC, TCustomNachweisStahlVersagenFire, TCustomNachweisStahlVersagen);

// These seismic fields are independent of any one standard; the values particular to EN 1992-4
// follow in TCustomNachweisStahlVersagenSeismicEN1992_4.
#define KORVANT_FIELDS_TCustomNachweisStahlVersagenSeismic(X)                                            \
  X(double, FAlphaGap) X(double, FDeltaNReq) X(double, FDeltaNSeis) X(double, FAlphaSeis) X(bool, FIsC2) \
  X(double, FRkconcSeis) X(double, FNRks0Seis)
class TCustomNachweisStahlVersagenSeismic : public TCustomNachweisStahlVersagen {
 public:
  TCustomNachweisStahlVersagenSeismic() {
    FLoadType = DuebelTypes::TLoadType::ltSeismic;
  }

  KORVANT_PROOF_FIELDS(TCustomNachweisStahlVersagenSeismic)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisStahlVersagenSeismic, TCustomNachweisStahlVersagen);

class TCustomNachweisStahlVersagenDynamic : public TCustomNachweisStahlVersagen {
 public:
  TCustomNachweisStahlVersagenDynamic() {
    // Same value as in the base constructor, so only the load type below sets this record apart.
    FNachweisType = TNachweisType::nwtTension;
    FLoadType = DuebelTypes::TLoadType::ltDynamic;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEC, TCustomNachweisStahlVersagenDynamic, TCustomNachweisStahlVersagen);

#define KORVANT_FIELDS_TCustomNachweisStahlversagenEN1992_4(X) X(bool, FIsCalcedGammaMs)
// Note the lower-case v in "versagen": this name and that of its base differ in case, and C++
// treats the two spellings as different identifiers. The name of the field list repeats the
// spelling of its class exactly.
class TCustomNachweisStahlversagenEN1992_4 : public TCustomNachweisStahlVersagen {
 public:

  KORVANT_PROOF_FIELDS(TCustomNachweisStahlversagenEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisStahlversagenEN1992_4, TCustomNachweisStahlVersagen);

// FIsCalcedGammaMs is declared here as well as in the static EN 1992-4 class, since the two do not
// inherit from each other. FAnzahlZugkraefte is an 8-bit unsigned value: it holds 0 to 255,
// assigning 256 would store 0, and writing it to a stream prints a character unless it is
// converted to int first.
#define KORVANT_FIELDS_TCustomNachweisStahlVersagenSeismicEN1992_4(X)                                       \
  X(double, FNrkseq) X(bool, FIsCalcedGammaMs) X(double, FNRkseqred) X(bool, FDeckelungBetontragfaehigkeit) \
  X(double, FGammaInst) X(double, FNsdg) X(std::uint8_t, FAnzahlZugkraefte)
class TCustomNachweisStahlVersagenSeismicEN1992_4 : public TCustomNachweisStahlVersagenSeismic {
 public:

  KORVANT_PROOF_FIELDS(TCustomNachweisStahlVersagenSeismicEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisStahlVersagenSeismicEN1992_4, TCustomNachweisStahlVersagenSeismic);

// Complete static record: it adds a kind and a report to the inherited fields, and the load type
// is whatever TCustomNachweis provides.
class TNachweisStahlversagenEN1992_4_Mech : public TCustomNachweisStahlversagenEN1992_4 {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisStahlversagenEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkStahlversagenEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisStahlversagenEN1992_4_Mech, TCustomNachweisStahlversagenEN1992_4);

// Derives from the fire class, not from the EN 1992-4 tension class, so FIsCalcedGammaMs is not
// available on this record. Its kind carries no _Mech ending.
class TNachweisStahlVersagenFireEN1992_4 : public TCustomNachweisStahlVersagenFire {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisStahlVersagenFireEN1992_4() {
    FNachweisKind = TNachweisKind::nkStahlversagenFireEN1992_4;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisStahlVersagenFireEN1992_4, TCustomNachweisStahlVersagenFire);

// Gets ltSeismic from two levels up and the EN 1992-4 seismic fields from its direct base; only
// kind and report are its own.
class TNachweisStahlversagenSeismicEN1992_4_Mech : public TCustomNachweisStahlVersagenSeismicEN1992_4 {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisStahlversagenSeismicEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkStahlversagenSeismicEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisStahlversagenSeismicEN1992_4_Mech, TCustomNachweisStahlVersagenSeismicEN1992_4);

// The fatigue fields are declared on the concrete class itself, because the tension tree has no
// intermediate fatigue class for EN 1992-4. The shear tree does have one.
#define KORVANT_FIELDS_TNachweisStahlversagenDynamicEN1992_4_Mech(X)                   \
  X(double, FDeltaNek) X(double, FGammaFfat) X(bool, FConsiderPsiFn) X(double, FpsiFn)
class TNachweisStahlversagenDynamicEN1992_4_Mech : public TCustomNachweisStahlVersagenDynamic {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisStahlversagenDynamicEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkStahlversagenDynamicEN1992_4_Mech;
  }
  // The fatigue resistance ΔN_Rk,s is kept where the static record keeps N_Rk,s.
  double DeltaNRks() const { return FNrks; }
  // Overwrites FNrks, so a record holds either a static or a fatigue resistance and never both.
  // After SetDeltaNRks(12.5), for example, FNrks and DeltaNRks() both read 12.5. Code that reads
  // FNrks through the base class must check the load type to know which of the two it has.
  void SetDeltaNRks(double aValue) { FNrks = aValue; }

  KORVANT_PROOF_FIELDS(TNachweisStahlversagenDynamicEN1992_4_Mech)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TNachweisStahlversagenDynamicEN1992_4_Mech, TCustomNachweisStahlVersagenDynamic);

// ---- steel failure in shear without lever arm ----

#define KORVANT_FIELDS_TCustomNachweisStahlVersagenV(X)                       \
  X(double, FVsdh) X(double, FGammaMs) X(double, FVrks) X(bool, FAbminderung)
// Base of the records for shear without lever arm. It has the same layout as the tension base, but
// shear values and type nwtShear.
class TCustomNachweisStahlVersagenV : public TCustomNachweis {
 public:
  TCustomNachweisStahlVersagenV() {
    FFailureKind = TFailureKind::fkSteel;
    FNachweisType = TNachweisType::nwtShear;
    // The reduction flag starts as false, so a record shows no reduction until the flag is set
    // explicitly.
    FAbminderung = false;
  }
  std::string ShortName() const override { return "β_V,s"; }

  KORVANT_PROOF_FIELDS(TCustomNachweisStahlVersagenV)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisStahlVersagenV, TCustomNachweis);

// Follows the pattern of the tension fire class: no new fields, only another load type.
class TCustomNachweisStahlVersagenVFire : public TCustomNachweisStahlVersagenV {
 public:
  TCustomNachweisStahlVersagenVFire() {
    FNachweisType = TNachweisType::nwtShear;
    FLoadType = DuebelTypes::TLoadType::ltFire;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEC, TCustomNachweisStahlVersagenVFire, TCustomNachweisStahlVersagenV);

#define KORVANT_FIELDS_TCustomNachweisStahlVersagenVSeismic(X)                                           \
  X(double, FAlphaGap) X(double, FDeltaVReq) X(double, FDeltaVSeis) X(double, FAlphaSeis) X(bool, FIsC2)
// Repeats FAlphaGap, FAlphaSeis and FIsC2 from the seismic tension class, with DeltaV in place of
// DeltaN fields. The classes are unrelated below TCustomNachweis, so a change to one does not
// reach the other.
class TCustomNachweisStahlVersagenVSeismic : public TCustomNachweisStahlVersagenV {
 public:
  TCustomNachweisStahlVersagenVSeismic() {
    FLoadType = DuebelTypes::TLoadType::ltSeismic;
  }

  KORVANT_PROOF_FIELDS(TCustomNachweisStahlVersagenVSeismic)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisStahlVersagenVSeismic, TCustomNachweisStahlVersagenV);

// Fatigue counterpart without fields of its own; the EN 1992-4 values come in the class derived
// from it.
class TCustomNachweisStahlVersagenVDynamic : public TCustomNachweisStahlVersagenV {
 public:
  TCustomNachweisStahlVersagenVDynamic() {
    FNachweisType = TNachweisType::nwtShear;
    FLoadType = DuebelTypes::TLoadType::ltDynamic;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEC, TCustomNachweisStahlVersagenVDynamic, TCustomNachweisStahlVersagenV);

// The three FAbminderung flags with a suffix are fields separate from the inherited FAbminderung.
// Setting one of them does not set the general flag, so the code that fills the record has to keep
// them consistent.
#define KORVANT_FIELDS_TCustomNachweisStahlversagenVEN1992_4(X)                                        \
  X(double, Fk7) X(bool, FAbminderungEinschraubtiefe) X(bool, FAbminderungDuktilitaet)                 \
  X(bool, FAbminderungUnterfuetterung) X(bool, FIsCalcedGammaMs) X(double, Ft_grout) X(double, FVrks0)
class TCustomNachweisStahlversagenVEN1992_4 : public TCustomNachweisStahlVersagenV {
 public:

  KORVANT_PROOF_FIELDS(TCustomNachweisStahlversagenVEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisStahlversagenVEN1992_4, TCustomNachweisStahlVersagenV);

// Holds every field of the static list above, in another order, plus FVRkseq and FVrkseqred. A
// field added to the static list does not appear here by itself.
#define KORVANT_FIELDS_TCustomNachweisStahlversagenVSeismicEN1992_4(X)                                    \
  X(double, FVRkseq) X(bool, FAbminderungEinschraubtiefe) X(double, Fk7) X(bool, FAbminderungDuktilitaet) \
  X(bool, FAbminderungUnterfuetterung) X(double, Ft_grout) X(double, FVrkseqred) X(double, FVrks0)        \
  X(bool, FIsCalcedGammaMs)
class TCustomNachweisStahlversagenVSeismicEN1992_4 : public TCustomNachweisStahlVersagenVSeismic {
 public:

  KORVANT_PROOF_FIELDS(TCustomNachweisStahlversagenVSeismicEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisStahlversagenVSeismicEN1992_4, TCustomNachweisStahlVersagenVSeismic);

#define KORVANT_FIELDS_TCustomNachweisStahlVersagenVDynamicEN1992_4(X)                         \
  X(double, FVrks0) X(bool, FAbminderungDuktilitaet) X(bool, FAbminderungEinschraubtiefe)      \
  X(bool, FAbminderungUnterfuetterung) X(double, Fk7) X(double, Ft_grout) X(double, FDeltaVek) \
  X(double, FGammaFfat) X(double, FpsiFV) X(bool, FConsiderPsiFV)
// Unlike the other abstract classes in these trees, this one already sets the proof kind, and
// TNachweisStahlVersagenVDynamicEN1992_4_Mech has no constructor and relies on that. A further
// subclass for another kind must therefore overwrite FNachweisKind in its own constructor.
class TCustomNachweisStahlVersagenVDynamicEN1992_4 : public TCustomNachweisStahlVersagenVDynamic {
 public:
  TCustomNachweisStahlVersagenVDynamicEN1992_4() {
    FNachweisKind = TNachweisKind::nkStahlversagenVDynamicEN1992_4_Mech;
  }
  // The fatigue resistance ΔV_Rk,s is kept where the static record keeps V_Rk,s.
  double DeltaVRks() const { return FVrks; }
  // Shares storage with the static shear resistance: the value written here replaces FVrks. FVrks0
  // is a separate field and is left unchanged.
  void SetDeltaVRks(double aValue) { FVrks = aValue; }

  KORVANT_PROOF_FIELDS(TCustomNachweisStahlVersagenVDynamicEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisStahlVersagenVDynamicEN1992_4, TCustomNachweisStahlVersagenVDynamic);

class TNachweisStahlVersagenVEN1992_4_Mech : public TCustomNachweisStahlversagenVEN1992_4 {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisStahlVersagenVEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkStahlversagenVEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisStahlVersagenVEN1992_4_Mech, TCustomNachweisStahlversagenVEN1992_4);

// The class name ends in _Mech but its kind, nkStahlversagenVFireEN1992_4, does not. Class and
// kind names cannot be derived from each other by a rule.
class TNachweisStahlversagenVFireEN1992_4_Mech : public TCustomNachweisStahlVersagenVFire {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisStahlversagenVFireEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkStahlversagenVFireEN1992_4;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisStahlversagenVFireEN1992_4_Mech, TCustomNachweisStahlVersagenVFire);

// Load type, shear type and steel failure kind all come from the base constructors, which have
// finished by the time the kind is set here.
class TNachweisStahlversagenVSeismicEN1992_4_Mech : public TCustomNachweisStahlversagenVSeismicEN1992_4 {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisStahlversagenVSeismicEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkStahlversagenVSeismicEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisStahlversagenVSeismicEN1992_4_Mech, TCustomNachweisStahlversagenVSeismicEN1992_4);

// Contributes only the report. Kind, fatigue load type and the resistance accessors are inherited.
class TNachweisStahlVersagenVDynamicEN1992_4_Mech : public TCustomNachweisStahlVersagenVDynamicEN1992_4 {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisStahlVersagenVDynamicEN1992_4_Mech, TCustomNachweisStahlVersagenVDynamicEN1992_4);

// ---- steel failure in shear with lever arm ----

#define KORVANT_FIELDS_TCustomNachweisStahlVersagenVH(X)                                                  \
  X(double, FVsdh) X(double, FGammaMs) X(double, FVrksh) X(double, Fe) X(double, FMrks0) X(double, FMrks) \
  X(double, FAlphaM) X(double, FBetaN_s) X(double, FNsd) X(double, FNrds)
// Starts a tree of its own instead of extending the shear class without lever arm, so there is no
// FVrks or FAbminderung here; the shear resistance is FVrksh. Values for moment (FMrks0, FMrks)
// and tension (FBetaN_s, FNsd, FNrds) stand beside those for shear.
class TCustomNachweisStahlVersagenVH : public TCustomNachweis {
 public:
  TCustomNachweisStahlVersagenVH() {
    FFailureKind = TFailureKind::fkSteel;
    FNachweisType = TNachweisType::nwtShear;
  }
  // The same text as for shear without lever arm. Where both records can occur, the class or the
  // proof kind has to tell them apart.
  std::string ShortName() const override { return "β_V,s"; }

  KORVANT_PROOF_FIELDS(TCustomNachweisStahlVersagenVH)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisStahlVersagenVH, TCustomNachweis);

class TCustomNachweisStahlVersagenVHFire : public TCustomNachweisStahlVersagenVH {
 public:
  TCustomNachweisStahlVersagenVHFire() {
    // The type is not repeated here, unlike in the two fire classes above; nwtShear from the base
    // constructor still holds.
    FLoadType = DuebelTypes::TLoadType::ltFire;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEC, TCustomNachweisStahlVersagenVHFire, TCustomNachweisStahlVersagenVH);

// The partial factor flags are split in two, one for FGammaMsN and one for the inherited FGammaMs
// of the lever arm proof. FNRks, with a capital R, is a field of this tree and not the FNrks of
// the tension records.
#define KORVANT_FIELDS_TCustomNachweisStahlversagenVHEN1992_4(X)                               \
  X(double, FNRks) X(double, FGammaMsN) X(bool, FIsCalcedGammaMsN) X(bool, FIsCalcedGammaMsVH)
class TCustomNachweisStahlversagenVHEN1992_4 : public TCustomNachweisStahlVersagenVH {
 public:

  KORVANT_PROOF_FIELDS(TCustomNachweisStahlversagenVHEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisStahlversagenVHEN1992_4, TCustomNachweisStahlVersagenVH);

// Static lever arm record; the load type is not set at any level of this tree above it.
class TNachweisStahlversagenVHEN1992_4_Mech : public TCustomNachweisStahlversagenVHEN1992_4 {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisStahlversagenVHEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkStahlversagenVHEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisStahlversagenVHEN1992_4_Mech, TCustomNachweisStahlversagenVHEN1992_4);

// Built on the fire class directly, so FNRks, FGammaMsN and the two flags of the static EN 1992-4
// class are absent.
class TNachweisStahlversagenVHFireEN1992_4 : public TCustomNachweisStahlVersagenVHFire {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisStahlversagenVHFireEN1992_4() {
    FNachweisKind = TNachweisKind::nkStahlversagenVHFireEN1992_4;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisStahlversagenVHFireEN1992_4, TCustomNachweisStahlVersagenVHFire);

}  // namespace korvant
