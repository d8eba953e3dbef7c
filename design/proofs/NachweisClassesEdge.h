/*
 * Models the concrete edge proof as one inheritance tree: a base with the shared values, a variant
 * each for fire, seismic and dynamic loading, and EN 1992-4 leaves that write their own report.
 * Constructors run from the base down, so the base settles failure kind and proof type, a variant
 * adds its load type, and the leaf sets FNachweisKind last. Values are declared through X-macro
 * lists named after their class. A class with such a list is closed by KORVANT_PROOF_CLASS, one
 * without by KORVANT_PERSIST_CLASS.
 */
#pragma once
// Concrete edge proof records. FNumberOfAlternatingLoadAnchor starts at -1, "no anchor under
// alternating load".

#include <string>

#include "design/proofs/NachweisClassDeclare.h"

namespace korvant {

// An entry is just X(type, name), so a start value cannot be given here and has to be set in the
// constructor. A type containing a comma, such as a std::map, would be split into two macro
// arguments.
#define KORVANT_FIELDS_TCustomNachweisBetonkantenbruch(X)                                                       \
  X(double, FPsiecv) X(double, FPsisv) X(double, FAcv0) X(double, FVsd) X(double, FAcv) X(double, FPsihv)       \
  X(double, Falpha) X(double, FPsirev) X(double, FVrkc0) X(double, FPsiav) X(double, FGammaMc) X(double, FVrkc) \
  X(double, Fbeta) X(std::string, FMassgebendeDuebel) X(double, Fdnom) X(double, Fc1) X(double, Fhef)           \
  X(double, Flf) X(double, Ffck) X(double, Ffck_cube) X(double, FalphaV) X(double, Fh) X(int, FEdgeIndex)       \
  X(std::string, FVollTragendeDuebel) X(double, FeV) X(double, Fc2) X(bool, FIsSchmalesBauteil) X(double, Fc1_) \
  X(bool, FConsiderFactorInteraction) X(int, FNumberOfAlternatingLoadAnchor) X(double, Fk1)
class TCustomNachweisBetonkantenbruch : public TCustomNachweis {
 public:
  TCustomNachweisBetonkantenbruch() {
    FFailureKind = TFailureKind::fkConcrete;
    FNachweisType = TNachweisType::nwtShear;
    FConsiderFactorInteraction = false;
    FNumberOfAlternatingLoadAnchor = -1;
  }
  // No class below overrides this, so static, fire, seismic and dynamic edge records share one
  // symbol; tell them apart by kind or load type instead.
  std::string ShortName() const override { return "β_V,c"; }
  // k_9 of V^0_Rk,c, kept in Fk1.
  double k9() const { return Fk1; }
  // Writes Fk1 directly; there is no second k_9 field, so whoever reads Fk1 sees the change too.
  void Setk9(double aValue) { Fk1 = aValue; }

  KORVANT_PROOF_FIELDS(TCustomNachweisBetonkantenbruch)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisBetonkantenbruch, TCustomNachweis);

#define KORVANT_FIELDS_TCustomNachweisBetonkantenbruchFire(X) X(bool, FfwtR120) X(double, FVrkc0fi)
class TCustomNachweisBetonkantenbruchFire : public TCustomNachweisBetonkantenbruch {
 public:
  // nwtShear and fkConcrete are already in place from the base constructor; the load type is what
  // this variant changes.
  TCustomNachweisBetonkantenbruchFire() {
    FNachweisType = TNachweisType::nwtShear;
    FLoadType = DuebelTypes::TLoadType::ltFire;
  }

  KORVANT_PROOF_FIELDS(TCustomNachweisBetonkantenbruchFire)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisBetonkantenbruchFire, TCustomNachweisBetonkantenbruch);

#define KORVANT_FIELDS_TCustomNachweisBetonkantenbruchSeismic(X)                                         \
  X(double, FAlphaGap) X(double, FDeltaVReq) X(double, FDeltaVSeis) X(double, FAlphaSeis) X(bool, FIsC2)
class TCustomNachweisBetonkantenbruchSeismic : public TCustomNachweisBetonkantenbruch {
 public:
  TCustomNachweisBetonkantenbruchSeismic() {
    FLoadType = DuebelTypes::TLoadType::ltSeismic;
  }

  KORVANT_PROOF_FIELDS(TCustomNachweisBetonkantenbruchSeismic)
};
KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisBetonkantenbruchSeismic, TCustomNachweisBetonkantenbruch);

// Adds no values of its own, so a pointer to this class reaches only the fields of the edge base;
// the additional dynamic values sit in the EN 1992-4 leaf.
class TCustomNachweisBetonkantenbruchDynamic : public TCustomNachweisBetonkantenbruch {
 public:
  TCustomNachweisBetonkantenbruchDynamic() {
    FNachweisType = TNachweisType::nwtShear;
    FLoadType = DuebelTypes::TLoadType::ltDynamic;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEC, TCustomNachweisBetonkantenbruchDynamic, TCustomNachweisBetonkantenbruch);

#define KORVANT_FIELDS_TCustomNachweisBetonkantenbruchEN1992_4(X)     \
  X(double, FGammaInst) X(double, FGammac) X(bool, FIsCalcedGammaMcV)
class TCustomNachweisBetonkantenbruchEN1992_4 : public TCustomNachweisBetonkantenbruch {
 public:

  KORVANT_PROOF_FIELDS(TCustomNachweisBetonkantenbruchEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisBetonkantenbruchEN1992_4, TCustomNachweisBetonkantenbruch);

#define KORVANT_FIELDS_TCustomNachweisBetonkantenbruchSeismicEN1992_4(X)                                    \
  X(double, FGammaInst) X(double, FGammac) X(bool, FIsCalcedGammaMc) X(double, FVrkceq) X(double, FVRkcred)
// Derives from the seismic variant, not from TCustomNachweisBetonkantenbruchEN1992_4. A
// dynamic_cast to that class therefore gives null for a seismic record, and FGammaInst and FGammac
// have to be listed again here.
class TCustomNachweisBetonkantenbruchSeismicEN1992_4 : public TCustomNachweisBetonkantenbruchSeismic {
 public:

  KORVANT_PROOF_FIELDS(TCustomNachweisBetonkantenbruchSeismicEN1992_4)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TCustomNachweisBetonkantenbruchSeismicEN1992_4, TCustomNachweisBetonkantenbruchSeismic);

class TNachweisBetonkantenbruchEN1992_4_Mech : public TCustomNachweisBetonkantenbruchEN1992_4 {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisBetonkantenbruchEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkBetonkantenbruchEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisBetonkantenbruchEN1992_4_Mech, TCustomNachweisBetonkantenbruchEN1992_4);

// Hangs directly below the fire variant, with no EN 1992-4 class between. A new record ends up
// with fkConcrete, nwtShear, ltFire and the kind set here.
class TNachweisBetonkantenbruchFireEN1992_4_Mech : public TCustomNachweisBetonkantenbruchFire {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisBetonkantenbruchFireEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkBetonkantenbruchFireEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisBetonkantenbruchFireEN1992_4_Mech, TCustomNachweisBetonkantenbruchFire);

class TNachweisBetonkantenbruchSeismicEN1992_4_Mech : public TCustomNachweisBetonkantenbruchSeismicEN1992_4 {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisBetonkantenbruchSeismicEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkBetonkantenbruchSeismicEN1992_4_Mech;
  }
};
KORVANT_PERSIST_CLASS(CalcNachweiseEN1992_4, TNachweisBetonkantenbruchSeismicEN1992_4_Mech, TCustomNachweisBetonkantenbruchSeismicEN1992_4);

#define KORVANT_FIELDS_TNachweisBetonkantenbruchDynamicEN1992_4_Mech(X)                   \
  X(double, FDeltaVRkc) X(double, FFactorVRkc) X(double, FDeltaVek) X(double, FGammaFfat)
// The only leaf here with a field list, because its dynamic base has none.
class TNachweisBetonkantenbruchDynamicEN1992_4_Mech : public TCustomNachweisBetonkantenbruchDynamic {
 public:
  void UpdateReport(TReportFormat aReportFormat) override;
  TNachweisBetonkantenbruchDynamicEN1992_4_Mech() {
    FNachweisKind = TNachweisKind::nkBetonkantenbruchDynamicEN1992_4_Mech;
  }

  KORVANT_PROOF_FIELDS(TNachweisBetonkantenbruchDynamicEN1992_4_Mech)
};
KORVANT_PROOF_CLASS(CalcNachweiseEN1992_4, TNachweisBetonkantenbruchDynamicEN1992_4_Mech, TCustomNachweisBetonkantenbruchDynamic);

}  // namespace korvant
