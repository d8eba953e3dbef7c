#pragma once
// The reinforcement proof records of a column-shoe connection: laps of the shoe's anchor bars
// with the column and the base bars, the stirrups beside them, the base stirrups as
// supplementary reinforcement and the splitting reinforcement of head anchors, with their list.

#include <memory>
#include <string>
#include <typeinfo>

#include "design/proofs/ColumnNachweise.h"

namespace korvant {

// ---- laps ----

#define KORVANT_FIELDS_TNachweisOverlapJointItem(X)                                                             \
  X(double, Feta1) X(double, Feta2_Reinforcement) X(double, Feta2_AnchorBar) X(double, FAlpha1)               \
  X(double, FAlpha3) X(double, FAlpha5_Reinforcement) X(double, FAlpha5_AnchorBar)                            \
  X(double, FAlpha6_Reinforcement) X(double, FAlpha6_AnchorBar) X(TStressRecord, Ffctd)                       \
  X(TStressRecord, Ffbd_Reinforcement) X(TStressRecord, Ffbd_AnchorBar) X(TStressRecord, FSigma_sd_Reinforcement) \
  X(TStressRecord, FSigma_sd_AnchorBar) X(TStressRecord, Ffck) X(TStressRecord, Ffyd)                         \
  X(TLengthRecord, Fphi_Reinforcement) X(TLengthRecord, Fphi_AnchorBar) X(TLengthRecord, Fl_brqd_Reinforcement) \
  X(TLengthRecord, Fl_brqd_Reinforcement_l0min) X(TLengthRecord, FL0min_Reinforcement)                        \
  X(TLengthRecord, FL0_Reinforcement) X(TLengthRecord, Fl_brqd_AnchorBar) X(TLengthRecord, Fl_brqd_AnchorBar_l0min) \
  X(TLengthRecord, Fl0min_AnchorBar) X(TLengthRecord, FL0_AnchorBar) X(TLengthRecord, FMinCover)              \
  X(TLengthRecord, FMinSpaceToAnother) X(TSurfaceRecord, FA_Reinforcement) X(TSurfaceRecord, FA_AnchorBar)    \
  X(TForceRecord, FNEdh) X(std::uint8_t, FnRebar)
// One lap: the Reinforcement values belong to the column or base bar, the AnchorBar values to
// the shoe's anchor bar.
class TNachweisOverlapJointItem {
 public:
  virtual ~TNachweisOverlapJointItem() = default;
  // The larger of the two lap lengths, the bar's on a tie.
  TLengthRecord l0() const;
  KORVANT_PROOF_FIELDS(TNachweisOverlapJointItem)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisOverlapJointItem, void);

#define KORVANT_FIELDS_TCustomNachweisOverlapJoint(X) X(TObjectList<TNachweisOverlapJointItem>, FList) X(double, FOverlapGrade)
class TCustomNachweisOverlapJoint : public TCustomNachweisColumnReinforcement {
 public:
  // The largest lap length and basic anchorage length over the items, mm; 0 without items.
  TLengthRecord l0() const;
  TLengthRecord lbrqd() const;
  // The item of the longest lap, the later of equals; nullptr without items.
  TNachweisOverlapJointItem* GetCriticalOverlapJointItem() const;
  // The item of the longest lap, the first of equals; an item with no lap is never taken.
  TNachweisOverlapJointItem* GetDecisiveReinforcement() const;
  KORVANT_PROOF_FIELDS(TCustomNachweisOverlapJoint)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TCustomNachweisOverlapJoint, TCustomNachweisColumnReinforcement);

class TNachweisOverlapJointColumn : public TCustomNachweisOverlapJoint {};
KORVANT_PERSIST_CLASS(Column.Calc.Nachweise, TNachweisOverlapJointColumn, TCustomNachweisOverlapJoint);
class TNachweisOverlapJointBase : public TCustomNachweisOverlapJoint {};
KORVANT_PERSIST_CLASS(Column.Calc.Nachweise, TNachweisOverlapJointBase, TCustomNachweisOverlapJoint);

// ---- stirrups ----

#define KORVANT_FIELDS_TCustomNachweisStirrup(X)                                                     \
  X(TLengthRecord, Fphi_stirrup) X(TLengthRecord, Fphi_Reinforcement) X(TLengthRecord, Fphi_AnchorBar) \
  X(TSurfaceRecord, FA_stirrup)
class TCustomNachweisStirrup : public TCustomNachweisColumnReinforcement {
 public:
  KORVANT_PROOF_FIELDS(TCustomNachweisStirrup)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TCustomNachweisStirrup, TCustomNachweisColumnReinforcement);

// Vertical stirrups: required and chosen area and number.
#define KORVANT_FIELDS_TCustomNachweisAsv(X)                                                            \
  X(TSurfaceRecord, FAsv_erf) X(TSurfaceRecord, FAsv_gew) X(double, FNsv_erf) X(int, FNsv_gew)        \
  X(TStressRecord, Ffyd) X(TForceRecord, FVed)
class TCustomNachweisAsv : public TCustomNachweisStirrup {
 public:
  KORVANT_PROOF_FIELDS(TCustomNachweisAsv)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TCustomNachweisAsv, TCustomNachweisStirrup);
class TNachweisAsvColumn : public TCustomNachweisAsv {};
KORVANT_PERSIST_CLASS(Column.Calc.Nachweise, TNachweisAsvColumn, TCustomNachweisAsv);
class TNachweisAsvBase : public TCustomNachweisAsv {};
KORVANT_PERSIST_CLASS(Column.Calc.Nachweise, TNachweisAsvBase, TCustomNachweisAsv);

// Horizontal stirrups.
#define KORVANT_FIELDS_TCustomNachweisAsw(X)                                                            \
  X(TSurfaceRecord, FAsw_erf) X(TSurfaceRecord, FAsw_gew) X(double, FNsw_erf) X(int, FNsw_gew)        \
  X(TForceRecord, FMaxForce) X(TStressRecord, Ffyd)
class TCustomNachweisAsw : public TCustomNachweisStirrup {
 public:
  KORVANT_PROOF_FIELDS(TCustomNachweisAsw)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TCustomNachweisAsw, TCustomNachweisStirrup);
class TNachweisAswColumn : public TCustomNachweisAsw {};
KORVANT_PERSIST_CLASS(Column.Calc.Nachweise, TNachweisAswColumn, TCustomNachweisAsw);
class TNachweisAswBase : public TCustomNachweisAsw {};
KORVANT_PERSIST_CLASS(Column.Calc.Nachweise, TNachweisAswBase, TCustomNachweisAsw);

// ---- base stirrups as supplementary reinforcement ----

#define KORVANT_FIELDS_TNachweisBaseStirrupItem(X)                                                        \
  X(TLengthRecord, Flbrqd) X(TLengthRecord, Flb_min) X(TLengthRecord, Flbd_erf) X(TStressRecord, FSigmaSd) \
  X(TForceRecord, FNedh) X(double, FAlpha5)
class TNachweisBaseStirrupItem {
 public:
  virtual ~TNachweisBaseStirrupItem() = default;
  KORVANT_PROOF_FIELDS(TNachweisBaseStirrupItem)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisBaseStirrupItem, void);

#define KORVANT_FIELDS_TNachweisBaseStirrup(X)                                                               \
  X(TLengthRecord, Fl1_min) X(TLengthRecord, Flbd_erf) X(TLengthRecord, Fhef) X(TLengthRecord, Fcnom)        \
  X(TLengthRecord, Fain) X(TLengthRecord, Faout) X(TLengthRecord, Fl1) X(TLengthRecord, Fl1_out)            \
  X(TLengthRecord, FCcr_N) X(TLengthRecord, FminDistance) X(TLengthRecord, Fl_total)                        \
  X(TLengthRecord, Flbrqd_min) X(TLengthRecord, Fphire) X(double, FAlpha1) X(double, FAlpha2)               \
  X(double, FAlpha3) X(double, FAlpha4) X(TStressRecord, FSigmasd) X(TStressRecord, Ffbd)                   \
  X(TObjectList<TNachweisBaseStirrupItem>, FList) X(int, FCountre) X(bool, FActivity)                       \
  X(TStirrupType, FStirrupType)
class TNachweisBaseStirrup : public TCustomNachweisColumnReinforcement {
 public:
  TNachweisBaseStirrup() = default;
  // Presets from the base member and the holes of the position.
  explicit TNachweisBaseStirrup(const TAnchorParameterPosition& aPosition);
  // The case of the longest required anchorage, the later of equals; nullptr when none.
  TNachweisBaseStirrupItem* GetDecisivelbdCase() const;
  KORVANT_PROOF_FIELDS(TNachweisBaseStirrup)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisBaseStirrup, TCustomNachweisColumnReinforcement);

// ---- splitting reinforcement of head anchors ----

#define KORVANT_FIELDS_TNachweisSpaltZugBewehrung(X)                                                  \
  X(double, Fk4) X(double, FGammaMsre) X(TForceRecord, FNEd_tot) X(TStressRecord, Ffykre)           \
  X(TSurfaceRecord, FAsre_tot) X(int, FAnzahl) X(TLengthRecord, FPhi_req) X(TLengthRecord, FPhi_gew)
class TNachweisSpaltZugBewehrung : public TCustomNachweisColumnReinforcement {
 public:
  TNachweisSpaltZugBewehrung() = default;
  // Presets; the number of bars follows from the distinct hole rows and columns.
  explicit TNachweisSpaltZugBewehrung(const TAnchorParameterPosition& aPosition);
  KORVANT_PROOF_FIELDS(TNachweisSpaltZugBewehrung)
};
KORVANT_PROOF_CLASS(Column.Calc.Nachweise, TNachweisSpaltZugBewehrung, TCustomNachweisColumnReinforcement);

// ---- the list of a load case ----

class TNachweisListColumnReinforcement : public TObjectList<TCustomNachweisColumnReinforcement> {
 public:
  template <class T>
  T* New() {
    return static_cast<T*>(Add(std::make_unique<T>()));
  }
  // Whether the list holds a splitting reinforcement proof, whatever its values.
  bool HasTensionProof() const;
  // The first proof of exactly the class T (a descendant does not count); nullptr when none.
  template <class T>
  T* GetProof() const {
    for (const auto& item : *this)
      if (const auto& record = *item; typeid(record) == typeid(T)) return static_cast<T*>(item.get());
    return nullptr;
  }
};
KORVANT_PERSIST_CLASS(Column.Calc.Nachweise, TNachweisListColumnReinforcement,
                      TObjectList<TCustomNachweisColumnReinforcement>);

}  // namespace korvant
