#pragma once
// Small types of the column calculation that its load cases, proofs, results and report
// share: load direction, proof form, stage, stirrup activity, the reinforcement summary, the
// overview of decisive proofs, and the order in which edge-failure proofs are copied.

#include <cstdint>
#include <string>

#include "catalog/DuebelDBBaseTypes.h"
#include "core/CustomUnitsRecords.h"
#include "core/EnumNames.h"
#include "design/proofs/CustomCalcNachweise.h"
#include "persist/PersistDeclare.h"
#include "persist/TypeDescriptions.h"

namespace korvant {

// The direction of a load case's horizontal load: x only, y only, both, any.
#define KORVANT_TLOADDIRECTION(X) X(dix) X(diy) X(dixy) X(diall)
KORVANT_DEFINE_ENUM(TLoadDirection, std::uint8_t, KORVANT_TLOADDIRECTION);
KORVANT_PERSIST_ENUM(Column.Calc.Types, TLoadDirection);

#define KORVANT_TNACHWEISFORM(X) X(Form1) X(Form2)
KORVANT_DEFINE_ENUM(TNachweisForm, std::uint8_t, KORVANT_TNACHWEISFORM);
KORVANT_PERSIST_ENUM(Column.Calc.Types, TNachweisForm);

// Mounting state, final state, fire.
#define KORVANT_TSTAGE(X) X(stage1) X(stage2) X(StageFire)
KORVANT_DEFINE_ENUM(TStage, std::uint8_t, KORVANT_TSTAGE);
KORVANT_PERSIST_ENUM(Column.Calc.Types, TStage);

// Null: the stirrups take no part.
#define KORVANT_TSTIRRUPACTIVITY(X) X(Null) X(Enough) X(NotEnough)
KORVANT_DEFINE_ENUM(TStirrupActivity, std::uint8_t, KORVANT_TSTIRRUPACTIVITY);
KORVANT_PERSIST_ENUM(Column.Calc.Types, TStirrupActivity);

// The reinforcement summary of a column result: laps, stirrups and the supplementary and
// splitting reinforcement of head anchors. The misspelt names are the ones the report reads.
struct TReinforcementResult {
  TKrafteinleitungType BoundType = TKrafteinleitungType::None;
  TLengthRecord Column_OverlapLength, Base_OverlapLength;
  std::uint8_t Column_nsv = 0, Column_nsw = 0, Base_nsv = 0, Base_nsw = 0;
  TSurfaceRecord Base_Asv, Base_Asw, Base_Asv_req, Base_Asw_req;
  TLengthRecord HeadAnchor_SupplementaryReiforcementLength, HeadAnchor_SupplementaryReinforcement_l1,
      HeadAnchor_SupplementaryReinforcement_l1_out, HeadAnchor_SupplementaryReinforcement_lbd_erf;
  TLengthRecord HeadAnchor_ReinforcementSplittimgDiameter;
  TSurfaceRecord HeadAnchor_ReinforcementSplittimgCrossSection;
  TLengthRecord HeadAnchor_SupplementaryReiforcementDistance;
  // The decisive lap in the base.
  double Alpha5 = 0, Alpha6 = 0;
  TLengthRecord lbrqd, lbrqdmin, l0min, l0, l0_temp, phi;
  TStressRecord Sigmasd, fbd;
  // The decisive lap in the column.
  double Alpha5Column = 0, Alpha6Column = 0;
  TLengthRecord lbrqdColumn, lbrqdminColumn, l0minColumn, l0Column, l0_tempColumn, phiColumn;
  TStressRecord SigmasdColumn, fbdColumn;
  TForceRecord FEd;
  double FRd0 = 0;  // kN/mm
  TLengthRecord lin_oben, lin_unten, lout_oben, lout_unten;
  TStressRecord fbd_verbund;
};

// One line of the decisive-proof overview.
class TProofInfo {
 public:
  std::string ProofClassName;
  double Utilisation = 0;
  int LoadCase = 0;
  TStage Stage = TStage::stage1;
};

using TProofInfoList = TObjectList<TProofInfo>;

// Orders edge-failure proof records by their edge index, ascending; other records compare
// equal, so a stable sort leaves them where they are.
class TNachweisBetonkantenbruchComparer {
 public:
  int Compare(const TCustomNachweis* Left, const TCustomNachweis* Right) const;
};

}  // namespace korvant
