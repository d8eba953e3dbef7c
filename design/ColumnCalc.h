#pragma once
// The design run of the current column position: global checks, load cases, and per load case
// the bending of joint and column followed by the proof steps in a fixed order. The steps are
// members so that each reads the proofs its predecessors appended to the case.

#include <memory>

#include "design/ColumnCalcResult.h"

namespace korvant {

class Tdm;
class TCustomColumnCalcEN1992;

class TColumnCalc {
 public:
  explicit TColumnCalc(Tdm& aDm);
  ~TColumnCalc();
  TColumnCalc(const TColumnCalc&) = delete;
  TColumnCalc& operator=(const TColumnCalc&) = delete;

  // ---- the driver -------------------------------------------------------------------------

  // ---- bending of a load case and its safety factors --------------------------------------

  // ---- proofs of the shoe, the bolts and the joint ----------------------------------------

  // ---- stirrups and splitting reinforcement -------------------------------------------------
 private:
  // The bodies are TColumnCalcReinforcement's, on the run's position, column shoe and anchor.
  void CalcStirrupsColumn(TCustomColumnCalcResult& aCase) const;
  void CalcStirrupsBase(TCustomColumnCalcResult& aCase) const;
  void CalcSplittingReinforcement(TCustomColumnCalcResult& aCase) const;

  // ---- lap lengths ----------------------------------------------------------------------------
  void CalcOverlapJointColumn(TCustomColumnCalcResult& aCase) const;
  void CalcOverlapJointBase(TCustomColumnCalcResult& aCase) const;

  // ---- base stirrups and the supplementary-reinforcement proofs -----------------------------
  void CalcBaseStirrup(TCustomColumnCalcResult& aCase) const;
  void CalcStirrupSteelTension(TCustomColumnCalcResult& aCase) const;
  void CalcStirrupSteelCompression(TCustomColumnCalcResult& aCase) const;
  void CheckStirrupSteel(TCustomColumnCalcResult& aCase) const;
  void CalcStirrupBond(TCustomColumnCalcResult& aCase) const;
  void CheckStirrupBond(TCustomColumnCalcResult& aCase) const;

 private:
  // Tests run single steps on cases from the test builders.
  friend class TColumnCalcTestAccess;

  Tdm& FDm;
  // The calculation object of the current run; none between runs.
  std::unique_ptr<TCustomColumnCalcEN1992> FCalc;
};

}  // namespace korvant
