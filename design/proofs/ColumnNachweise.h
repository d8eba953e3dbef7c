#pragma once
// The proof records of a column-shoe connection, per load case: the column-shoe proofs (bolts,
// column and joint concrete, shear transfer, the anchorage failure modes in the base, the
// supplementary reinforcement) and their list with the queries of the result views. The proof
// steps compute and write the values; a record computes only its presets and what it copies
// from an anchor proof record. Each class names its fields once (NachweisClassDeclare.h) and
// is registered with the persistence under "Column.Calc.Nachweise".
//
// Units as the steps write them: forces kN, lengths mm, areas mm², stresses N/mm²,
// utilisations in per cent; the presets of the punching proof are in N.

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/proofs/ColumnCalcTypes.h"
#include "design/proofs/NachweisClassDeclare.h"
#include "design/proofs/NachweisClasses.h"
#include "design/model/PersistedValues.h"

namespace korvant {

// ---- bases ----

#define KORVANT_FIELDS_TCustomNachweisColumnShoe(X) X(double, FUtilisation) X(std::string, FProofName)
class TCustomNachweisColumnShoe {
 public:
  TCustomNachweisColumnShoe() = default;
  virtual ~TCustomNachweisColumnShoe() = default;
  TCustomNachweisColumnShoe(const TCustomNachweisColumnShoe&) = delete;
  TCustomNachweisColumnShoe& operator=(const TCustomNachweisColumnShoe&) = delete;

  // The class name without unit ("TNachweisBolzen"), as the decisive-proof overview stores it.
  std::string ClassName() const;

  KORVANT_PROOF_FIELDS(TCustomNachweisColumnShoe)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TCustomNachweisColumnShoe, void);

// The reinforcement proofs compare by their requirement: the larger, the more decisive.
#define KORVANT_FIELDS_TCustomNachweisColumnReinforcement(X) X(double, FRequirement)
class TCustomNachweisColumnReinforcement {
 public:
  TCustomNachweisColumnReinforcement() = default;
  virtual ~TCustomNachweisColumnReinforcement() = default;
  TCustomNachweisColumnReinforcement(const TCustomNachweisColumnReinforcement&) = delete;
  TCustomNachweisColumnReinforcement& operator=(const TCustomNachweisColumnReinforcement&) = delete;

  std::string ClassName() const;

  KORVANT_PROOF_FIELDS(TCustomNachweisColumnReinforcement)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TCustomNachweisColumnReinforcement, void);

// ---- bolts and column bars ----

#define KORVANT_FIELDS_TNachweisBolzenItem(X)                                                                  \
  X(TForceRecord, FNedh) X(TForceRecord, FVedh) X(bool, FActivity) X(TStressRecord, FStressEd)               \
  X(TStressRecord, FStressRd) X(TStressRecord, Ffyd) X(double, FStrainEd) X(double, FUtilisation)            \
  X(double, FGammaMsN) X(double, FMinSpaceToAnother) X(TForceRecord, FNrks) X(TForceRecord, FNrds)           \
  X(TSurfaceRecord, FSq) X(TLengthRecord, Ftgrout) X(TLengthRecord, Fhnut) X(TLengthRecord, Fdb)             \
  X(TLengthRecord, FtR)
// One bolt; FNedh is its normal force, positive in tension.
class TNachweisBolzenItem {
 public:
  virtual ~TNachweisBolzenItem() = default;
  KORVANT_PROOF_FIELDS(TNachweisBolzenItem)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisBolzenItem, void);

#define KORVANT_FIELDS_TNachweisBolzen(X) X(TObjectList<TNachweisBolzenItem>, FList)
class TNachweisBolzen : public TCustomNachweisColumnShoe {
 public:
  TNachweisBolzen();
  // The bolt of the highest utilisation, the later of equals; nullptr without bolts.
  TNachweisBolzenItem* GetDecisiveBolzenItem() const;
  // The normal force of largest magnitude, sign kept, the later of equal magnitudes.
  TForceRecord GetMaxForce() const;
  // The largest force >= 0 and the smallest force <= 0 (the later of equals); a zero force
  // when no bolt qualifies.
  TForceRecord GetMaxTensionForce() const;
  TForceRecord GetMaxCompressForce() const;

  KORVANT_PROOF_FIELDS(TNachweisBolzen)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisBolzen, TCustomNachweisColumnShoe);

#define KORVANT_FIELDS_TNachweisReinforcementItem(X)                                                      \
  X(TSurfaceRecord, FArea) X(double, FStrain) X(double, FUtilisation) X(TStressRecord, FStress)         \
  X(TStressRecord, Ffyd) X(TForceRecord, FNEd) X(TForceRecord, FNrd)
class TNachweisReinforcementItem {
 public:
  virtual ~TNachweisReinforcementItem() = default;
  KORVANT_PROOF_FIELDS(TNachweisReinforcementItem)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisReinforcementItem, void);

#define KORVANT_FIELDS_TNachweisReinforcement(X) X(TObjectList<TNachweisReinforcementItem>, FList)
class TNachweisReinforcement : public TCustomNachweisColumnShoe {
 public:
  TNachweisReinforcement();
  KORVANT_PROOF_FIELDS(TNachweisReinforcement)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisReinforcement, TCustomNachweisColumnShoe);

// ---- concrete in bending ----

#define KORVANT_FIELDS_TCustomNachweisConcrete(X) \
  X(double, FAlphacc) X(double, FGammaMc) X(TStressRecord, Ffck) X(TStressRecord, Ffcd) X(TStressRecord, FSigmaEd)
class TCustomNachweisConcrete : public TCustomNachweisColumnShoe {
 public:
  KORVANT_PROOF_FIELDS(TCustomNachweisConcrete)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TCustomNachweisConcrete, TCustomNachweisColumnShoe);

class TNachweisConcrete : public TCustomNachweisConcrete {
 public:
  TNachweisConcrete();
};
KORVANT_PERSIST_CLASS(Column.Calc.Nachweise, TNachweisConcrete, TCustomNachweisConcrete);

class TNachweisConcreteJoint : public TCustomNachweisConcrete {
 public:
  TNachweisConcreteJoint();
};
KORVANT_PERSIST_CLASS(Column.Calc.Nachweise, TNachweisConcreteJoint, TCustomNachweisConcrete);

// ---- shear ----

#define KORVANT_FIELDS_TNachweisQuerkraftUebertragung(X)                                      \
  X(double, Fmue) X(TForceRecord, FVEd) X(TForceRecord, FVrd) X(TForceRecord, FFcd)         \
  X(std::vector<TForceRecord>, FNormalForceList)
class TNachweisQuerkraftUebertragung : public TCustomNachweisColumnShoe {
 public:
  TNachweisQuerkraftUebertragung();
  KORVANT_PROOF_FIELDS(TNachweisQuerkraftUebertragung)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisQuerkraftUebertragung, TCustomNachweisColumnShoe);

#define KORVANT_FIELDS_TNachweisStahlbetonquerkraftbemessung(X) \
  X(TForceRecord, FVed) X(TForceRecord, FFcd) X(TForceRecord, FVRdiMax) X(double, Fmue)
class TNachweisStahlbetonquerkraftbemessung : public TCustomNachweisColumnShoe {
 public:
  TNachweisStahlbetonquerkraftbemessung();
  KORVANT_PROOF_FIELDS(TNachweisStahlbetonquerkraftbemessung)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisStahlbetonquerkraftbemessung, TCustomNachweisColumnShoe);

#define KORVANT_FIELDS_TNachweisQmHItem(X)                                                                   \
  X(TForceRecord, FVRksM) X(TForceRecord, FVRdsM) X(TForceRecord, FVedh) X(TForceRecord, FNedh)            \
  X(TForceRecord, FNRks) X(TForceRecord, FNrds) X(double, FGammaMsV) X(double, FGammaMs) X(double, FAlphaM) \
  X(double, FUtilisation) X(TMomentRecord, FMrks0) X(TMomentRecord, FMrks) X(TLengthRecord, Fla)           \
  X(TLengthRecord, Fa3) X(TLengthRecord, Fe1)
class TNachweisQmHItem {
 public:
  virtual ~TNachweisQmHItem() = default;
  KORVANT_PROOF_FIELDS(TNachweisQmHItem)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisQmHItem, void);

#define KORVANT_FIELDS_TNachweisQmH(X) X(TObjectList<TNachweisQmHItem>, FList)
// Anchor steel under shear with lever arm, one item per case.
class TNachweisQmH : public TCustomNachweisColumnShoe {
 public:
  TNachweisQmH();
  // The case of the highest utilisation, the later of equals; nullptr when none is >= 0.
  TNachweisQmHItem* GetDecisiveCase() const;
  KORVANT_PROOF_FIELDS(TNachweisQmH)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisQmH, TCustomNachweisColumnShoe);

// ---- anchorage in the base: values copied from the anchor proof records ----

#define KORVANT_FIELDS_TNachweisBetonausbruchZug(X)                                                         \
  X(TForceRecord, FNRkc) X(TForceRecord, FNRkc0) X(TForceRecord, FNRdc) X(TForceRecord, FNEdg)            \
  X(TSurfaceRecord, FAcN) X(TSurfaceRecord, FAcN0) X(double, FPsisN) X(double, FPsireN) X(double, FPsiecN) \
  X(double, FPsiMN) X(double, FGammaMc) X(std::string, FFormel)
class TNachweisBetonausbruchZug : public TCustomNachweisColumnShoe {
 public:
  TNachweisBetonausbruchZug();
  void CopyResult(const TNachweisBetonausbruchEN1992_4_mech& aSource);
  KORVANT_PROOF_FIELDS(TNachweisBetonausbruchZug)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisBetonausbruchZug, TCustomNachweisColumnShoe);

// The cone under compression: the tension cone's values and queries, its own name. The
// queries that ask for a tension cone by kind ("is a") count it too.
class TNachweisBetonausbruchDruck : public TNachweisBetonausbruchZug {
 public:
  TNachweisBetonausbruchDruck();
};
KORVANT_PERSIST_CLASS(Column.Calc.Nachweise, TNachweisBetonausbruchDruck, TNachweisBetonausbruchZug);

#define KORVANT_FIELDS_TNachweisHerausziehen(X) \
  X(TForceRecord, FNRkp) X(TForceRecord, FNRdp) X(TForceRecord, FNEdh) X(double, FGammaMp)
class TNachweisHerausziehen : public TCustomNachweisColumnShoe {
 public:
  TNachweisHerausziehen();
  void CopyResult(const TNachweisHerausziehenEN1992_4& aSource);
  KORVANT_PROOF_FIELDS(TNachweisHerausziehen)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisHerausziehen, TCustomNachweisColumnShoe);

#define KORVANT_FIELDS_TNachweisBetonSpalten(X)                                                              \
  X(TForceRecord, FNRksp0) X(TForceRecord, FNRksp) X(TForceRecord, FNRdsp) X(TForceRecord, FNEdg)          \
  X(TSurfaceRecord, FAcN) X(TSurfaceRecord, FAcN0) X(double, FPsisN) X(double, FPsireN) X(double, FPsiecN) \
  X(double, FPsihsp) X(double, FGammaMsp) X(std::string, FFormel)
class TNachweisBetonSpalten : public TCustomNachweisColumnShoe {
 public:
  TNachweisBetonSpalten();
  void CopyResult(const TNachweisSpaltenEN1992_4_Mech& aSource);
  KORVANT_PROOF_FIELDS(TNachweisBetonSpalten)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisBetonSpalten, TCustomNachweisColumnShoe);

#define KORVANT_FIELDS_TNachweisLokalerBetonausbruch(X)                                                        \
  X(TForceRecord, FNRkcb) X(TForceRecord, FNRkcb0) X(TForceRecord, FNRdcb) X(TForceRecord, FNEdg)             \
  X(TSurfaceRecord, FAcNb) X(TSurfaceRecord, FAcNb0) X(double, FPsisNb) X(double, FPsigNb) X(double, FPsiecNb) \
  X(double, FGammaMc) X(std::string, Fformel)
class TNachweisLokalerBetonausbruch : public TCustomNachweisColumnShoe {
 public:
  TNachweisLokalerBetonausbruch();
  void CopyResult(const TNachweisBetonausbruchZugLokalEN1992_4_Mech& aSource);
  KORVANT_PROOF_FIELDS(TNachweisLokalerBetonausbruch)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisLokalerBetonausbruch, TCustomNachweisColumnShoe);

#define KORVANT_FIELDS_TNachweisPryoutGruppe(X)                                                        \
  X(TForceRecord, FVrkcp) X(TForceRecord, FVedg) X(TForceRecord, FVrdcp) X(TForceRecord, FNRkc)       \
  X(double, FGammaMcp) X(double, Fk)
class TNachweisPryoutGruppe : public TCustomNachweisColumnShoe {
 public:
  TNachweisPryoutGruppe();
  void CopyResult(const TCustomNachweisPryoutGruppeEN1992_4& aSource);
  KORVANT_PROOF_FIELDS(TNachweisPryoutGruppe)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisPryoutGruppe, TCustomNachweisColumnShoe);

#define KORVANT_FIELDS_TNachweisBetonkantenbruchItem(X)                                                       \
  X(TForceRecord, FVrkc0) X(TForceRecord, FVrkc) X(TForceRecord, FVedg) X(TForceRecord, FVRdc)              \
  X(TSurfaceRecord, FAcv) X(TSurfaceRecord, FAcv0) X(double, FPsisv) X(double, FPsihv) X(double, FPsiecv)   \
  X(double, FPsiav) X(double, FPsirev) X(double, FGammaMc) X(double, FUtilisation) X(double, FAngriffswinkel) \
  X(std::string, FFormel) X(std::string, FMassgebendeDuebel) X(std::string, FVollTragendeDuebel)            \
  X(int, FEdgeIndex)
// One edge case.
class TNachweisBetonkantenbruchItem {
 public:
  virtual ~TNachweisBetonkantenbruchItem() = default;
  void CopyResult(const TCustomNachweisBetonkantenbruch& aSource);
  KORVANT_PROOF_FIELDS(TNachweisBetonkantenbruchItem)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisBetonkantenbruchItem, void);

#define KORVANT_FIELDS_TNachweisBetonkantenbruch(X) X(TObjectList<TNachweisBetonkantenbruchItem>, FList)
class TNachweisBetonkantenbruch : public TCustomNachweisColumnShoe {
 public:
  TNachweisBetonkantenbruch();
  // One new item per edge-failure record of aSourceList, in list order; the proof's own
  // utilisation is left to GetUtilisation.
  void CopyResult(const TNachweisList& aSourceList);
  // The case of the highest utilisation, the later of equals; nullptr when none is >= 0.
  TNachweisBetonkantenbruchItem* GetDecisiveCase() const;
  // Sets and returns the proof's utilisation: the largest of the items (0 without items).
  double GetUtilisation();
  KORVANT_PROOF_FIELDS(TNachweisBetonkantenbruch)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisBetonkantenbruch, TCustomNachweisColumnShoe);

#define KORVANT_FIELDS_TNachweisBetonInteraktion(X) \
  X(double, FUtilisationN) X(double, FUtilisationV) X(TNachweisForm, FNachweisForm)
class TNachweisBetonInteraktion : public TCustomNachweisColumnShoe {
 public:
  TNachweisBetonInteraktion();
  KORVANT_PROOF_FIELDS(TNachweisBetonInteraktion)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisBetonInteraktion, TCustomNachweisColumnShoe);

// ---- supplementary reinforcement and punching ----

#define KORVANT_FIELDS_TNachweisZugStahlbruch(X)                                                      \
  X(TForceRecord, FNEdreh) X(TForceRecord, FNRdre) X(TForceRecord, FNRkre) X(TStressRecord, Ffykre) \
  X(TLengthRecord, Fphire) X(TSurfaceRecord, FAsre) X(int, FCountre) X(double, FGammaMsre)
class TNachweisZugStahlbruch : public TCustomNachweisColumnShoe {
 public:
  TNachweisZugStahlbruch();
  KORVANT_PROOF_FIELDS(TNachweisZugStahlbruch)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisZugStahlbruch, TCustomNachweisColumnShoe);

// The same values in compression; no kind of the tension record.
#define KORVANT_FIELDS_TNachweisDruckStahlbruch(X) KORVANT_FIELDS_TNachweisZugStahlbruch(X)
class TNachweisDruckStahlbruch : public TCustomNachweisColumnShoe {
 public:
  TNachweisDruckStahlbruch();
  KORVANT_PROOF_FIELDS(TNachweisDruckStahlbruch)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisDruckStahlbruch, TCustomNachweisColumnShoe);

#define KORVANT_FIELDS_TNachweisVerbundversagen(X)                                                             \
  X(double, FEta1) X(double, FEta2) X(double, Falpha1) X(double, Falpha2) X(double, FGammaMsre)              \
  X(TStressRecord, Ffck) X(TStressRecord, FFfctd) X(TStressRecord, Ffykre) X(TStressRecord, Ffbd)            \
  X(TLengthRecord, Fphire) X(TLengthRecord, Fl1) X(TSurfaceRecord, FAsre) X(int, FCountre)                    \
  X(TForceRecord, FNRdah0) X(TForceRecord, FNRdah0_max) X(TForceRecord, FNRda) X(TForceRecord, FNEdreh)      \
  X(TStirrupType, FStirrupType)
// Bond failure of the supplementary reinforcement (the base stirrups).
class TNachweisVerbundversagen : public TCustomNachweisColumnShoe {
 public:
  TNachweisVerbundversagen();
  // Presets from the base member of the position.
  explicit TNachweisVerbundversagen(const TAnchorParameterPosition& aPosition);
  KORVANT_PROOF_FIELDS(TNachweisVerbundversagen)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisVerbundversagen, TCustomNachweisColumnShoe);

#define KORVANT_FIELDS_TNachweisBetonDurchstanzen(X)                                                          \
  X(TLengthRecord, Flv) X(TLengthRecord, Fphi) X(TLengthRecord, Fhu) X(TStressRecord, Ffck_cube)            \
  X(TStressRecord, Ffbd) X(TForceRecord, FFlvrd) X(TForceRecord, FFcrd) X(TForceRecord, FFRd)               \
  X(TForceRecord, FFEdg) X(bool, FNachweisGefuehrt)
// Punching of the head anchor through the base.
class TNachweisBetonDurchstanzen : public TCustomNachweisColumnShoe {
 public:
  TNachweisBetonDurchstanzen();
  // Presets from the base member of the position and the anchor (forces in N).
  TNachweisBetonDurchstanzen(const TAnchorParameterPosition& aPosition, const TDuebel_EN1992_4Mechanical& aAnchor);
  KORVANT_PROOF_FIELDS(TNachweisBetonDurchstanzen)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisBetonDurchstanzen, TCustomNachweisColumnShoe);

// ---- the list of a load case ----

class TNachweisListColumnShoe : public TObjectList<TCustomNachweisColumnShoe> {
 public:
  template <class T>
  T* New() {
    return static_cast<T*>(Add(std::make_unique<T>()));
  }
  // The largest utilisation; 0 when empty.
  double Utilisation() const;
  // The smallest utilisation above 100 (the later of equals); 0 when none is above 100.
  double GetWarningProofUtilisation() const;
  // The name of the proof with the smallest utilisation above 100 and below 1000 (the first
  // of equals); empty when there is none.
  std::string GetWarningProofName() const;
  // Whether a proof of non-zero utilisation is of these kinds.
  bool HasCombinedProof() const;
  bool HasShearProof() const;
  bool HasTensionProof() const;
  // The proof of the highest utilisation (>= 0, the later of equals) among the kinds of the
  // query; nullptr when none.
  TCustomNachweisColumnShoe* GetDecisiveConcreteProof_Concrete() const;
  TCustomNachweisColumnShoe* GetDecisiveConcreteProof_N(bool aConsideration) const;
  TCustomNachweisColumnShoe* GetDecisiveConcreteProof_Steel() const;
  TCustomNachweisColumnShoe* GetDecisiveConcreteProof_V() const;
  // The first proof of exactly the class T (a descendant does not count); nullptr when none.
  template <class T>
  T* GetProof() const {
    for (const auto& item : *this)
      if (const auto& record = *item; typeid(record) == typeid(T)) return static_cast<T*>(item.get());
    return nullptr;
  }
};
KORVANT_PERSIST_CLASS(Column.Calc.Nachweise, TNachweisListColumnShoe, TObjectList<TCustomNachweisColumnShoe>);

}  // namespace korvant
